/*
 * Collects the date and reason of a cancellation for a caller that does the cancelling itself.
 * ShowForm loads the controls, runs the dialog and copies the values back only on result 1. Two
 * paths lead to 1: confirming, once a date is present, and the undo button, which calls a stored
 * function and empties the hidden key before closing. The kind given to the constructor chooses
 * the texts, whether undo is offered and which function it calls.
 */
#include "invoices/FrmAnnullamento.h"

#include "base/MsgDlg.h"
#include "values/TextHelpers.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvan::invoices {

namespace {
QString L(const char* s) { return QString::fromUtf8(s); }
}

TFormAnnullamento::TFormAnnullamento(int kind, QWidget* parent) : TAttributeDialog(L("FormAnnullamento"), parent), m_kind(kind)
{
    auto* outer = new QVBoxLayout(this);
    GrpAnnullamento = new QGroupBox(this);
    GrpAnnullamento->setObjectName(L("GrpAnnullamento"));
    auto* fields = new QFormLayout(GrpAnnullamento);
    EdtDataAnn = new controls::TCVDBDateTime(GrpAnnullamento);
    EdtDataAnn->setObjectName(L("EdtDataAnn"));
    EdtDataAnn->SetMandatory(true);
    MMotivAnn = new controls::TCVMemo(GrpAnnullamento);
    MMotivAnn->setObjectName(L("MMotivAnn"));
    MMotivAnn->SetMultiLanguage(true);
    EdtIdMov = new controls::TCVEdit(GrpAnnullamento);
    EdtIdMov->setObjectName(L("EdtIdMov"));
    // Stays hidden because it only carries the key: ShowForm puts it in, the undo reads it and
    // then empties it, and ShowForm hands back what is left.
    EdtIdMov->hide();
    m_dateLabel = new QLabel(GrpAnnullamento);
    m_reasonLabel = new QLabel(GrpAnnullamento);
    fields->addRow(m_dateLabel, EdtDataAnn);
    fields->addRow(m_reasonLabel, MMotivAnn);
    outer->addWidget(GrpAnnullamento);

    auto* bar = new QHBoxLayout;
    BtnRipristino = new QPushButton(this);
    BtnRipristino->setObjectName(L("BtnRipristino"));
    BtnRipristino->setAutoDefault(false);
    BtnRipristino->setVisible(kind == KindReversale || kind == KindMandato);
    bar->addWidget(BtnRipristino);
    outer->addLayout(bar);
    addButtons(bar);
    // "Conferma" checks the date first
    disconnect(BtnConferma, nullptr, this, nullptr);
    // The handlers already tied to the button are cut off first, so that a click runs the date
    // check and nothing else closes the dialog.
    connect(BtnConferma, &QPushButton::clicked, this, [this] { BtnConfermaClick(); });
    connect(BtnRipristino, &QPushButton::clicked, this, [this] { BtnRipristinoClick(); });

    forms::ApplySessionLanguage(this);
    retranslateUi();
}

QString TFormAnnullamento::groupCaption() const
{
    switch (m_kind) {
    case KindReversale: return tr("Annullamento Reversale");
    case KindMandato: return tr("Annullamento Mandato");
    case KindFattura: return tr("Annullamento Fattura");
    }
    return QString();
}

void TFormAnnullamento::retranslateUi()
{
    BtnConferma->setText(tr("&Conferma"));
    BtnAnnulla->setText(tr("&Annulla"));
    GrpAnnullamento->setTitle(groupCaption());
    setWindowTitle(tr("Gestione %1").arg(groupCaption()));
    m_dateLabel->setText(tr("Data :"));
    m_reasonLabel->setText(tr("Motivazione :"));
    BtnRipristino->setText(m_kind == KindMandato ? tr("Ripristino Mand.") : tr("Ripristino Rev."));
}

void TFormAnnullamento::BtnConfermaClick()
{
    // The test is on the result of BlankEmptyDate, not on the raw text of the control. With no
    // date left the dialog stays open; a missing reason does not hold it back.
    if (BlankEmptyDate(EdtDataAnn->GetText()).isEmpty()) {
        ShowMsgDlg(windowTitle(), tr("Attenzione: Dati obbligatori non inseriti o errati"), IconWarning, BtnOk);
        return;
    }
    done(1);
}

void TFormAnnullamento::BtnRipristinoClick()
{
    if (m_kind != KindReversale && m_kind != KindMandato)
        return;
    // Nothing may be edited or confirmed while the undo runs. The controls are not enabled again,
    // since the dialog closes at the end of this method.
    for (QWidget* w : {static_cast<QWidget*>(BtnConferma), static_cast<QWidget*>(BtnAnnulla), static_cast<QWidget*>(EdtDataAnn),
                       static_cast<QWidget*>(MMotivAnn)})
        w->setEnabled(false);
    // The key is taken here, before it is emptied below. The "?" holds the third place in the
    // argument list.
    QStringList args{EdtIdMov->GetText().trimmed(), GetSessionCode(), L("?")};
    // a refused undo has shown its diagnostics: the caller reads the order again all the same
    if (m_kind == KindReversale)
        CallStoredFunction(proc(), L("pkGestEntrateRev"), L("fnCFReversaliAnnDel"), args);
    else
        CallStoredFunction(proc(), L("PkGestSpeseMand"), L("fnCfMandatiAnnDel"), args);
    EdtIdMov->SetText(QString());
    done(1);
}

int TFormAnnullamento::ShowForm(int kind, QString& id, QString& date, QString& reason)
{
    TFormAnnullamento dialog(kind);
    dialog.EdtIdMov->SetText(id);
    dialog.EdtDataAnn->SetText(date);
    dialog.MMotivAnn->SetMLText(reason);
    const int result = dialog.run();
    if (result == 1) {
        id = dialog.EdtIdMov->GetText();
        date = dialog.EdtDataAnn->GetText();
        reason = dialog.MMotivAnn->GetMLText();
    } else {
        date.clear();
        reason.clear();
    }
    return result;
}

} // namespace corvan::invoices
