#include "budget/structure/FrmDlgAssestato.h"

#include <QEvent>

namespace corvan::budget {

TFormDlgAssestato::TFormDlgAssestato(TDMPEG* peg, const QString& caption, const QString&, const QString&, QWidget* parent)
    : QDialog(parent), m_peg(peg), m_caption(caption)
{
    setObjectName(QStringLiteral("FormDlgAssestato"));
    setWindowTitle(caption);
}

TFormDlgAssestato::~TFormDlgAssestato() = default;

int TFormDlgAssestato::ShowForm(TDMPEG* peg, const QString& caption, const QString& user, const QString& rights, QWidget* parent)
{
    TFormDlgAssestato dlg(peg, caption, user, rights, parent);
    return dlg.exec() == 1 ? 1 : 2;
}

void TFormDlgAssestato::changeEvent(QEvent* e) { QDialog::changeEvent(e); }
void TFormDlgAssestato::showEvent(QShowEvent* e) { QDialog::showEvent(e); }
void TFormDlgAssestato::retranslateUi() {}
void TFormDlgAssestato::Confirm() {}

} // namespace corvan::budget
