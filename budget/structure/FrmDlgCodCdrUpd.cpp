#include "budget/structure/FrmDlgCodCdrUpd.h"

#include <QEvent>

namespace corvan::budget {

TFormDlgCodCdrUpd::TFormDlgCodCdrUpd(const QString& chapterId, QWidget* parent) : QDialog(parent), m_chapter(chapterId)
{
    setObjectName(QStringLiteral("FormDlgCodCdrUpd"));
}

TFormDlgCodCdrUpd::~TFormDlgCodCdrUpd() = default;

int TFormDlgCodCdrUpd::ShowForm(const QString& chapterId, QWidget* parent)
{
    TFormDlgCodCdrUpd dlg(chapterId, parent);
    return dlg.exec() == 1 ? 1 : 2;
}

void TFormDlgCodCdrUpd::changeEvent(QEvent* e) { QDialog::changeEvent(e); }
void TFormDlgCodCdrUpd::showEvent(QShowEvent* e) { QDialog::showEvent(e); }
void TFormDlgCodCdrUpd::done(int r) { QDialog::done(r == 1 ? 1 : 2); }
void TFormDlgCodCdrUpd::retranslateUi() {}
void TFormDlgCodCdrUpd::Confirm() {}

} // namespace corvan::budget
