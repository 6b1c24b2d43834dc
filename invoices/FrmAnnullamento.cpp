#include "invoices/FrmAnnullamento.h"

#include "core/base/MsgDlg.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVMemo.h"
#include "core/forms/FrameGestAttesa.h"

#include <QDate>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvan::invoices {

TFormAnnullamento::TFormAnnullamento(const QString& date, const QString& reason, QWidget* parent)
    : TAttributeDialog(QStringLiteral("FormAnnullamento"), parent)
{
    auto* outer = new QVBoxLayout(this);
    auto* fields = new QFormLayout;
    EdtDataAnn = new controls::TCVDBDateTime(this);
    EdtDataAnn->setObjectName(QStringLiteral("EdtDataAnn"));
    EdtDataAnn->SetMandatory(true);
    MMotivAnn = new controls::TCVMemo(this);
    MMotivAnn->setObjectName(QStringLiteral("MMotivAnn"));
    m_dateLabel = new QLabel(this);
    m_reasonLabel = new QLabel(this);
    fields->addRow(m_dateLabel, EdtDataAnn);
    fields->addRow(m_reasonLabel, MMotivAnn);
    outer->addLayout(fields);
    addButtons(outer);
    forms::ApplySessionLanguage(this);
    retranslateUi();
    EdtDataAnn->SetText(date.isEmpty() ? QDate::currentDate().toString(Qt::ISODate) : date);
    MMotivAnn->setPlainText(reason);
    // both are required before the dialog closes with 1
    disconnect(BtnConferma, nullptr, this, nullptr);
    connect(BtnConferma, &QPushButton::clicked, this, [this] {
        if (EdtDataAnn->IsEmpty() || MMotivAnn->toPlainText().trimmed().isEmpty()) {
            ShowMsgDlg(windowTitle(), tr("Indicare la data e la motivazione dell'annullamento."), IconWarning, BtnOk);
            return;
        }
        done(1);
    });
}

void TFormAnnullamento::retranslateUi()
{
    TAttributeDialog::retranslateUi();
    setWindowTitle(tr("Annullamento"));
    m_dateLabel->setText(tr("Data annullamento :"));
    m_reasonLabel->setText(tr("Motivazione :"));
}

int TFormAnnullamento::ShowForm(int, QString& id, QString& date, QString& reason)
{
    TFormAnnullamento dialog(date, reason);
    const int result = dialog.run();
    if (result == 1) {
        date = dialog.EdtDataAnn->GetText();
        reason = dialog.MMotivAnn->toPlainText().trimmed();
    }
    return result;
}

} // namespace corvan::invoices
