// The expenditure form's operations on liquidations and payment orders, and generation from the form.
// Each opens its dialog through the seam, writes through a stored call inside its bracket, re-reads
// what the write changed and closes the bracket on every path.

#include "core/table/DataSetHelpers.h"
#include "expenditure/FrmGestSpesa.h"

#include "core/forms/GestErr.h"
#include "core/table/FormTable.h"

#include "base/MsgDlg.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraQuery.h"
#include "core/data/StoredCall.h"
#include "core/table/FrmLookUp.h"
#include "expenditure/GestSpesaCalls.h"
#include "expenditure/data/DMGestSpese.h"
#include "movements/MovementFormTools.h"
#include "movements/PagePairs.h"

#include <QAction>
#include <QDate>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QToolButton>

namespace corvan::expenditure {

using table::ModeInserimento;
using table::ModeModifica;
using table::ModeRicerca;

// the form's stored calls and the fields of its lists
using namespace calls;
using table::Field;
using table::TrimmedField;

namespace {

QString L(const char* s) { return QString::fromLatin1(s); }


// Anything but an explicit yes, including a dialog closed some other way, counts as a refusal, so
// callers can return on false without having written anything.
bool Ask(const QString& text)
{
    return ShowMsgDlg(TFormGestSpesa::tr("Gestione Spese"), text, IconWarning, BtnSi | BtnNo) == ResultYes;
}

// A date typed or shown as "dd/mm/yyyy"; the empty mask is no date.
QDate DateOf(const QString& text) { return QDate::fromString(text.trimmed(), QStringLiteral("dd/MM/yyyy")); }
// The test looks for a digit, not for a valid date: "  /  /    " is no date, while a half-typed
// "12/  /    " counts as one here although DateOf turns it into an invalid QDate. Callers that
// compare dates must therefore still check isValid().
bool NoDate(const QString& text) { return !text.contains(QRegularExpression(QStringLiteral("\\d"))); }

} // namespace

// --- brackets ----------------------------------------------------------------------------------------------

// The id, not the row now current: after the re-reads the list may stand elsewhere.
void TFormGestSpesa::releaseKind(int kind, const QString& id)
{
    // An empty id means there was no row to lock, so there is nothing to give back and no call to
    // make.
    if (id.isEmpty())
        return;
    // The session code goes with the id, so the release names both the movement and the session
    // giving it up. Payment orders take a third argument, appended in their case below.
    QStringList args{id, GetSessionCode()};
    switch (kind) {
    case KindLiquidation: Call(L("pkGestSpeseLiq"), L("fnCFLiqCFImpCFMandRls"), args); break;
    case KindPaymentOrder:
        args << L("S");
        Call(L("pkGestSpeseMand"), L("fnCFMandCFLiqCFImpRls"), args);
        break;
    // The default covers commitments, and also any kind value not handled above.
    default: Call(L("pkGestSpeseImp"), L("fnCfImpCfLiqCfMandRls"), args); break;
    }
}

// The note and withholding buttons follow the row counts of their detail lists, so this has to run
// after those lists are re-read; rereadWithholdings relies on that order.
void TFormGestSpesa::UpdateOrderOpsControls()
{
    // The data module may not exist yet when the controls are updated.
    if (!m_data)
        return;
    // The due-date label is disabled during an edit; its handler, CVLabel1Click, takes no bracket
    // of its own and writes straight away.
    CVLabel1->setEnabled(FormMode != ModeModifica);
    BtnNoteLiq->setEnabled(hasRows(m_data->CFDettLiq));
    BtnNoteManImp->setEnabled(hasRows(m_data->CfDettMan));
    BtnScolllegaRev->setEnabled(hasRows(m_data->CFDettRitRev));
    BtnCollegaRev->setEnabled(hasRows(m_data->CFDettRit));
}

// --- liquidation page --------------------------------------------------------------------------------------

void TFormGestSpesa::LiqDetailClick(bool modify)
{
    // Entering the mode can be refused, and SetFormMode reports this only through FormMode. On
    // refusal the method leaves at once, without the switch back to ModeRicerca that closes the
    // bracket further down.
    SetFormMode(ModeModifica);
    if (FormMode != ModeModifica)
        return;
    // The list works in both directions: position 1 goes in as the current detail number and comes
    // back as the number of the row saved. Inserting while standing on detail 2 may return 3, and
    // 3 is then the row located below.
    QStringList io{CurrentIdLiq(), NumDettLiq, modify ? ModeModifica : ModeInserimento, L("3")};
    if (OpenDialog(Dialog::Imputazioni, io) == 1) {
        NumDettLiq = io[1];
        // the new or changed row is the server's: read it before standing on it
        Reread(m_data->CfLiquidazioni);
        Reread(m_data->CFDettLiq);
        // If the list is empty or the saved row is not found, the display is left as it was
        // instead of being redrawn from some other row.
        if (hasRows(m_data->CFDettLiq) && m_data->CFDettLiq->locate(L("NUMDETTLIQ"), io[1].toLongLong())) {
            ShowCurrentMovement();
            ShowMovementTotals();
        }
    }
    // Reached after a save, a cancelled dialog or a row not found, so an edit mode that was
    // entered is left again in all three cases.
    SetFormMode(ModeRicerca);
}

// The notes of the current row of a detail list, written by `function` of `package` with the row's
// two keys; no lock of the form's: the server refuses a movement another session holds.
void TFormGestSpesa::detailNote(TDataSet* details, const char* package, const char* function, const char* key, const char* number)
{
    // Without a current row there are no keys to write by, so the dialog is not opened.
    if (IsEmpty(details))
        return;
    QStringList io { Field(details, "NOTE") };
    if (OpenDialog(Dialog::Note, io) != 1)
        return;
    // The stored note functions take their arguments in this order: movement key, detail number,
    // new text, session. A package added through this helper has to accept the same four.
    QStringList args { TrimmedField(details, key), TrimmedField(details, number), io[0], GetSessionCode() };
    // The list is re-read only after a successful write; after a refusal it keeps showing the old
    // note.
    if (Call(L(package), L(function), args))
        Reread(details);
}

void TFormGestSpesa::BtnNoteLiqClick() { detailNote(m_data->CFDettLiq, "PkGestSpeseLiq", "fnCFDettLiqNoteUpd", "IDLIQ", "NUMDETTLIQ"); }

void TFormGestSpesa::BtnCambioImpegnoClick()
{
    if (!ModifyButtonBracket())
        return;
    QStringList io{L("S"), L("L"), QString()};
    // Position 2 goes in empty and brings back the commitment chosen. ChangeCommitment runs only
    // if the dialog was confirmed, and its own failure leads to the same exit as a cancel.
    if (OpenDialog(Dialog::ImpBEc, io) == 1 && ChangeCommitment(io[2])) {
        // the liquidation's lock goes before the page changes: leaving "MODIFICA" gives back the
        // kind of the page shown
        SetFormMode(ModeRicerca);
        if (FormFunction == FunctionCommitments)
            PCImpLiqMan->setCurrentIndex(0);
        // The refresh comes after the mode and page changes, so that ShowCurrentMovement draws the
        // page finally shown with fresh rows.
        BtnRefreshClick();
        ShowCurrentMovement();
        return;
    }
    SetFormMode(ModeRicerca);
}

// --- payment-order page: details and variations ---------------------------------------------------------------

void TFormGestSpesa::ManDetailClick(bool modify)
{
    // A successful Begin must be matched by EndPaymentOrderEdit. There is no return between the
    // two, and one added later would have to close the bracket itself.
    if (!BeginPaymentOrderEdit())
        return;
    // Remembers the outcome past the end of the bracket, because the journal entry is opened only
    // after EndPaymentOrderEdit.
    bool saved = false;
    QStringList io{CurrentIdMand(), NumDettMand, modify ? ModeModifica : ModeInserimento, L("4")};
    if (OpenDialog(Dialog::Imputazioni, io) == 1) {
        NumDettMand = io[1];
        Reread(m_data->CfMandati);
        Reread(m_data->CfDettMan);
        // A modification counts as saved once the dialog confirms it. An insertion counts only if
        // the new number is found in the re-read list, so no journal entry is opened for a detail
        // that cannot be shown.
        if (modify) {
            Reread(m_data->CfDettFinPerCdC);
            saved = true;
        } else {
            saved = hasRows(m_data->CfDettMan) && m_data->CfDettMan->locate(L("NUMDETTMAND"), io[1].toLongLong());
        }
        if (saved) {
            ShowCurrentMovement();
            ShowMovementTotals();
        }
    }
    EndPaymentOrderEdit();
    // the journal entry opens once the order is free again
    if (saved)
        BtnPrimaNotaClick(true);
}

void TFormGestSpesa::ManVariationClick(bool modify)
{
    if (!BeginPaymentOrderEdit())
        return;
    bool saved = false;
    // The variation number sits at position 2, after the order and detail numbers, so the saved
    // number is read from io[2] here and not from io[1] as in ManDetailClick.
    QStringList io{CurrentIdMand(), NumDettMand, NumStornoMand, modify ? ModeModifica : ModeInserimento, L("4")};
    if (OpenDialog(Dialog::Variazioni, io) == 1) {
        // Confirmation alone is enough here: the journal entry follows even if the variation is
        // not found when the list is re-read.
        saved = true;
        NumStornoMand = io[2];
        Reread(m_data->CfDettMan);
        Reread(m_data->CfVarMan);
        if (hasRows(m_data->CfVarMan))
            m_data->CfVarMan->locate(L("NUMSTORNOMAND"), io[2].toLongLong());
        ShowDetailPage();
        ShowMovementTotals();
    }
    EndPaymentOrderEdit();
    if (saved)
        BtnPrimaNotaClick(true);
}

void TFormGestSpesa::BtnCambiaPagClick()
{
    SetFormMode(ModeModifica);
    if (FormMode == ModeModifica) {
        TDataSet* d = m_data->CfDettMan;
        // The last position is empty on entry and is filled by the dialog; it is the only one
        // handed to UpdatePaymentData. The row's TMSLOCK stamp travels along with the payee's id.
        QStringList io { FormUser, FormRights, TrimmedField(d, "IDCREDDEB"), TrimmedField(d, "TMSLOCK"),
            QString() };
        if (OpenDialog(Dialog::DettCredDeb, io) == 1 && UpdatePaymentData(io[4])) {
            ShowCurrentMovement();
            ShowMovementTotals();
        }
    }
    SetFormMode(ModeRicerca);
}

void TFormGestSpesa::BtnNoteManImpClick()
{
    detailNote(m_data->CfDettMan, "PkGestSpeseMand", "fnCFDettMandNoteUpd", "IDMAND", "NUMDETTMAND");
}

void TFormGestSpesa::BtnImpRitClick()
{
    SetFormMode(ModeModifica);
    if (FormMode == ModeModifica) {
        QStringList io{CurrentIdMand(), NumDettMand};
        // No update call follows the dialog: a result of 1 means its changes are made, and the
        // form only has to re-read the detail and its withholdings.
        if (OpenDialog(Dialog::DettManRit, io) == 1) {
            Reread(m_data->CfDettMan);
            Reread(m_data->CFDettRit);
            ShowCurrentMovement();
        }
    }
    SetFormMode(ModeRicerca);
}

// --- payment-order page: attributes of the order and of its detail ------------------------------------------

void TFormGestSpesa::BtnBolloClick()
{
    if (!ModifyButtonBracket())
        return;
    TDataSet* o = m_data->CfMandati;
    // Positions 1 to 3 carry the current values in and the chosen ones out, in the same order
    // UpdateStampDuty expects them. Position 0 is not read back.
    QStringList io { L("S"), TrimmedField(o, "BOLLO"), TrimmedField(o, "CODSPESE"),
        TrimmedField(o, "CODTIPOIMP") };
    if (OpenDialog(Dialog::BolloMand, io) == 1 && UpdateStampDuty(io[1], io[2], io[3])) {
        Reread(o);
        ShowCurrentMovement();
    }
    SetFormMode(ModeRicerca);
}

void TFormGestSpesa::CVLabel1Click()
{
    QStringList io{EdtDtaScad->GetText()};
    if (OpenDialog(Dialog::Data, io) != 1)
        return;
    // An answer without digits becomes an empty string, which is still sent to the stored
    // function: this is how a due date is removed.
    const QString chosen = NoDate(io[0]) ? QString() : io[0].trimmed();
    const QDate due = DateOf(chosen), order = DateOf(EdtDataMan->GetText());
    // The question is asked only when both dates parse and the due date is strictly earlier. With
    // an order dated 10/03/2024, 09/03/2024 asks and 10/03/2024 does not; a cleared date or an
    // order without a date passes without asking.
    if (!chosen.isEmpty() && due.isValid() && order.isValid() && due < order
        && !Ask(tr("Attenzione! La data di scadenza scelta è precedente alla data del mandato.") + L("\n\r") +
                tr("Siete sicuri di voler continuare?")))
        return;
    QStringList args{CurrentIdMand(), chosen};
    if (Call(L("PkGestSpeseMand"), L("fnDtaScadMandUpd"), args)) {
        Reread(m_data->CfMandati);
        // the order has a new stamp: the next lock presents it
        LockStampMand = TrimmedField(m_data->CfMandati, "TMSLOCK");
    }
    // Filled from the row whether or not the call succeeded, so after a refusal the field shows
    // the date the order holds and not the one chosen.
    EdtDtaScad->SetText(TrimmedField(m_data->CfMandati, "DTASCAD"));
}

void TFormGestSpesa::LblCodGestClick()
{
    if (!ModifyButtonBracket())
        return;
    TDataSet* o = m_data->CfMandati;
    // Position 4 brings the current code in and the chosen one out. The chapter and commitment ids
    // come from the order's own row.
    QStringList io { TrimmedField(o, "IDCAPITOLO"), TrimmedField(o, "IDIMP"), L("S"), L("MAN"),
        TrimmedField(m_data->CfCodGestMand, "CODGESTMAND"), QString() };
    if (OpenDialog(Dialog::CodGest, io) == 1 && UpdatePaymentOrderCodGest(io[4])) {
        Reread(m_data->CfCodGestMand);
        Reread(o);
        ShowPaymentOrderHeader();
    }
    // This bracket is closed through the form's cancel handler, not by setting the mode directly,
    // and that happens after a successful update too.
    BtnAnnullaClick();
}

void TFormGestSpesa::LblMandCoperturaClick()
{
    if (!ModifyButtonBracket())
        return;
    // Opened for the length of the dialog only and closed at the end of the method, after a cancel
    // as well as after an update.
    openSafe(m_data->CFMandProvvCopert);
    // Taken before the re-read, because afterwards the list may stand on another order; the locate
    // below returns to this one.
    const QString id = CurrentIdMand();
    QStringList io { id, L("S"), TrimmedField(m_data->CfMandati, "FLACOPERTURA") };
    if (OpenDialog(Dialog::FlagCopertura, io) == 1 && UpdateCoverageFlag(io[2])) {
        Reread(m_data->CfMandati);
        if (hasRows(m_data->CfMandati))
            m_data->CfMandati->locate(L("IDMAND"), id.toLongLong());
        ShowCurrentMovement();
    }
    SetFormMode(ModeRicerca);
    m_data->CFMandProvvCopert->close();
}

void TFormGestSpesa::LblContoTesorClick()
{
    if (!ModifyButtonBracket())
        return;
    QStringList io { TrimmedField(m_data->CfMandati, "CODCONTOTESOR"), L("S") };
    if (OpenDialog(Dialog::ContoTesor, io) == 1 && UpdateTreasuryAccount(io[0])) {
        BtnRefreshClick();
        ShowCurrentMovement();
    }
    SetFormMode(ModeRicerca);
}

void TFormGestSpesa::LblCodVersamentoClick()
{
    if (!BeginPaymentOrderEdit())
        return;
    // The payment code belongs to the order's detail row, yet the edit bracket is the one of the
    // whole order.
    QStringList io { TrimmedField(m_data->CfDettMan, "CODVERS") };
    if (OpenDialog(Dialog::CodVers, io) == 1 && UpdatePaymentCode(io[0])) {
        BtnRefreshClick();
        ShowCurrentMovement();
    }
    EndPaymentOrderEdit();
}

void TFormGestSpesa::LblAllegatiPagClick()
{
    if (!BeginPaymentOrderEdit())
        return;
    TDataSet* d = m_data->CfDettMan;
    // Both values come back from the dialog and are written together. This handler also serves
    // CVLabel27, which is connected to it below.
    QStringList io { TrimmedField(d, "IDALLEGPAG"), TrimmedField(d, "FLSOMMELEX") };
    if (OpenDialog(Dialog::AllegPag, io) == 1 && UpdateAttachment(io[0], io[1])) {
        Reread(m_data->CfMandati);
        Reread(d);
        ShowCurrentMovement();
    }
    EndPaymentOrderEdit();
}

void TFormGestSpesa::LBPFinManClick()
{
    if (!ModifyButtonBracket())
        return;
    // The inputs come from three places: the chapter from the commitment row, the plan code from
    // the label as displayed, and the COFOG code from the order's detail. The label must therefore
    // be up to date before the click. Positions 2 and 3 return the new pair.
    QStringList io { TrimmedField(m_data->CfImpegni, "IDCAPITOLO"), L("MAN"), lCodPFinM->text().trimmed(),
        TrimmedField(m_data->CfDettMan, "SIGLACOFOG") };
    if (OpenDialog(Dialog::PianoFin, io) == 1 && UpdateFinancialPlanCofog(io[2], io[3])) {
        Reread(m_data->CfDettMan);
        ShowDetailPage();
    }
    BtnAnnullaClick();
}

void TFormGestSpesa::BtnECClick()
{
    BtnModificaClick();
    // The edit starts through the form's own modify handler, which returns no result here, so
    // success is read from FormMode. The final switch to ModeRicerca runs even if the edit never
    // started.
    if (FormMode == ModeModifica) {
        TDataSet* d = CurrentDataSet();
        QStringList io { TrimmedField(d, "IDMAND"), TrimmedField(d, "DTAINIZIO"), TrimmedField(d, "DTAFINE"),
            L("1") };
        if (OpenDialog(Dialog::DateEC, io) == 1) {
            BtnRefreshClick();
            ShowCurrentMovement();
        }
    }
    SetFormMode(ModeRicerca);
}

// --- payment-order special functions ----------------------------------------------------------------------------

void TFormGestSpesa::BtnAnnManClick()
{
    if (!BeginPaymentOrderEdit())
        return;
    const QDate shown = EdtDataAnn->Date();
    // The date travels in ISO form, for instance 2024-03-15, or as an empty string if the field
    // holds no valid date. Positions 2 and 3 come back as the date and reason passed to
    // CancelPaymentOrder.
    QStringList io{L("4"), CurrentIdMand(), shown.isValid() ? shown.toString(Qt::ISODate) : QString(), MMotivAnn->GetMLText()};
    // Confirmation is not enough: the order id in position 1 must also still be filled in,
    // otherwise nothing is cancelled.
    if (OpenDialog(Dialog::Annullamento, io) == 1 && !io[1].trimmed().isEmpty())
        CancelPaymentOrder(io[2], io[3]);
    // The re-reads run after a cancelled dialog too, so the page shows the server's row whatever
    // happened.
    Reread(m_data->CfMandati);
    if (FormMode == QLatin1String("VISTE"))
        Reread(m_views ? m_views->CfMandati : nullptr);
    ShowCurrentMovement();
    EndPaymentOrderEdit();
}

void TFormGestSpesa::BtnAnnStampaClick()
{
    SetFormMode(ModeModifica);
    if (FormMode == ModeModifica) {
        QStringList io { CurrentIdMand(), ChosenYear(), TrimmedField(m_data->CfMandati, "DTASTAMPA") };
        // The dialog does the writing; the form only re-reads the order, whose print date was
        // passed in at position 2.
        if (OpenDialog(Dialog::AnnullaStampa, io) == 1) {
            Reread(m_data->CfMandati);
            ShowCurrentMovement();
        }
    }
    SetFormMode(ModeRicerca);
}

// No lock and no mode change: the dialog locks what it changes.
void TFormGestSpesa::BtnMandatoSostClick()
{
    TDataSet* o = m_data->CfMandati;
    // An order with a cancellation date gets the list of its substitutes, and nothing is re-read
    // afterwards. An order without one gets the management dialog, which also receives the lock
    // stamp and the current substitute.
    if (!TrimmedField(o, "DTAANN").isEmpty()) {
        QStringList io { TrimmedField(o, "ESER"), TrimmedField(o, "IDMAND"), QString(), QString(), L("1"),
            tr("Elenco Mandati Sostitutivi"), FormUser, FormRights };
        OpenDialog(Dialog::MandSostitutivo, io);
        return;
    }
    QStringList io { TrimmedField(o, "ESER"), TrimmedField(o, "IDMAND"), TrimmedField(o, "TMSLOCK"),
        TrimmedField(o, "IDMANDSOST"), L("0"), tr("Gestione Mandato Sotituito"), FormUser, FormRights };
    // The result is ignored on purpose of the re-reads that follow: they run after a cancel as
    // well, since the dialog may have changed the order before it was closed.
    OpenDialog(Dialog::MandSostitutivo, io);
    Reread(o);
    Reread(m_data->CFMandSost);
    ShowPaymentOrderHeader();
    // Chosen again from the re-read row by the same test as at the top, so the tooltip matches
    // what the next click will open.
    BtnMandatoSost->setToolTip(TrimmedField(o, "DTAANN").isEmpty() ? tr("Gestione Mandato Sostitutivo")
                                                                   : tr("Elenco Mandati Sostitutivi"));
}

// --- withholdings page: none takes a lock; the stored functions refuse what another session holds --------------

void TFormGestSpesa::rereadWithholdings()
{
    // Both lists are read before the controls are updated, because linking or unlinking changes
    // the row counts that enable the two buttons.
    Reread(m_data->CFDettRit);
    Reread(m_data->CFDettRitRev);
    UpdateOrderOpsControls();
}

void TFormGestSpesa::BtnGenRevClick()
{
    if (!Ask(tr("Confermi la generazione delle reversali?")))
        return;
    QStringList args { CurrentIdMand(), TrimmedField(m_data->CfDettMan, "NUMDETTMAND"),
        movements::form::WorkingDateText(), GetSessionCode() };
    if (Call(L("PkRitenute"), L("fnRevDaRit"), args))
        rereadWithholdings();
}

void TFormGestSpesa::BtnCollegaRevClick()
{
    TCVOraQuery* source = m_data->CFCollegaReversali;
    // the collection orders of the year chosen, bound as a value
    if (TParam* year = source->findParam(L("ESER")); year && year->asString() != ChosenYear()) {
        // A changed parameter does not affect rows already fetched, so an open query is closed and
        // has to be opened again with the new year. If the year is the same, the query is left as
        // it is.
        year->setAsInteger(ChosenYear().toLongLong());
        if (source->active())
            source->close();
    }
    // The lookup writes the chosen row's two keys into the edits named here; they are read back
    // from those edits afterwards.
    table::TPar par;
    par.AddParam(L("EdtIdRev"), L("IDREV"), EdtIdRev->GetText(), L("OUT"));
    par.AddParam(L("EdtNumDettRev"), L("NUMDETTREV"), EdtNumDettRev->GetText(), L("OUT"));
    if (!table::ShowLookUp(this, par, m_data->DSCollegaReversali, FormCaption, FormUser))
        return;
    const QString idRev = EdtIdRev->GetText().trimmed(), numDettRev = EdtNumDettRev->GetText().trimmed();
    // A collection order's detail is identified by both keys, so a choice lacking either one is
    // dropped before the call.
    if (idRev.isEmpty() || numDettRev.isEmpty())
        return;
    QStringList args { CurrentIdMand(), TrimmedField(m_data->CfDettMan, "NUMDETTMAND"), idRev, numDettRev,
        TrimmedField(m_data->CFDettRit, "IDTIPORIT"), GetSessionCode() };
    if (Call(L("pkRitenute"), L("fnCollDettMandRev"), args))
        rereadWithholdings();
}

void TFormGestSpesa::BtnScolllegaRevClick()
{
    // The lists are tested before the question, so the user is not asked to confirm an unlink that
    // has no rows to work on.
    if (IsEmpty(m_data->CFDettRitRev) || IsEmpty(m_data->CFDettRit) || !Ask(tr("Sicuri di vole continuare?")))
        return;
    QStringList args { CurrentIdMand(), TrimmedField(m_data->CfDettMan, "NUMDETTMAND"),
        TrimmedField(m_data->CFDettRitRev, "IDREV"), TrimmedField(m_data->CFDettRitRev, "NUMDETTREV"),
        TrimmedField(m_data->CFDettRit, "IDTIPORIT"), GetSessionCode() };
    if (Call(L("pkRitenute"), L("fnScollDettMandRev"), args))
        rereadWithholdings();
}

// --- generation from the form ------------------------------------------------------------------------------------

// "Genera Liquidazione" from the current commitment, "Genera Mandato" from the current liquidation:
// the movement of the page shown stays locked while the wizard runs and is given back whatever the
// wizard did; what it made is then shown on its own page.
void TFormGestSpesa::GenerateClick(bool paymentOrders)
{
    if (!m_data->CFDettImp->active())
        openSafe(m_data->CFDettImp);
    // Checked before the lock is taken, so this exit has nothing to release.
    if (!hasRows(m_data->CFDettImp))
        return;
    const int kind = CurrentKind();
    // Kind and id are fixed now, because the page and the current rows change before the release.
    // Starting from liquidation 120, it is 120 that is released even if the list has moved to 121
    // by then.
    const QString locked = kind == KindLiquidation ? CurrentIdLiq() : kind == KindPaymentOrder ? CurrentIdMand() : CurrentIdImp();
    if (!LockCurrentMovement())
        return;
    // The wizard reports the movement it made in call.resultId, which is used below to find the
    // new row and, for orders, to open its journal entry.
    WizardCall call;
    call.id = paymentOrders ? QString() : CurrentIdImp();
    call.generation = 1;
    call.mode = paymentOrders ? 6 : 4;
    bool done = false;
    // a wizard that fails gives back its staging rows and locks on its way out; what failed is said
    if (const QString failed = forms::FailureOf([&] {
            done = openWizard(L("TFormNewImp.ShowForm"), paymentOrders ? QT_TR_NOOP("Genera Mandato") : QT_TR_NOOP("Genera Liquidazione"), call);
        });
        !failed.isEmpty())
        ShowMsgDlg(FormCaption, failed, IconError, BtnOk);
    // A cancelled wizard and one that threw both end here: the lock is given back, and lists,
    // filter and page stay as they were.
    if (!done) {
        releaseKind(kind, locked);
        return;
    }
    const auto showPage = [this](QWidget* page) {
        // The flag is up only during the switch and marks it as made by code. The work of a page
        // change is done once at the end, by the explicit PCImpLiqManChange call.
        m_changingPage = true;
        PCImpLiqMan->setCurrentWidget(page);
        m_changingPage = false;
    };
    if (PCImpLiqMan->currentWidget() != TSImpegni)
        showPage(TSImpegni);
    BtnFiltraPerDettaglio->setChecked(false);
    // setChecked does not emit clicked, so the handler is called by hand to apply the filter's new
    // state before the lists are refreshed.
    BtnFiltraPerDettaglioClick();
    repaint();
    if (paymentOrders) {
        // Read before the refreshes, which may move the list, so that the liquidation the order
        // was made from can be found again.
        const QString idLiq = TrimmedField(m_data->CfLiquidazioni, "IDLIQ");
        refreshKeep(m_data->CfImpegni);
        refreshKeep(m_data->CfLiquidazioni);
        if (hasRows(m_data->CfLiquidazioni))
            m_data->CfLiquidazioni->locate(L("IDLIQ"), idLiq.toLongLong());
        // The lists are refreshed from parent to child: the liquidation is located before the
        // orders are read, and the new order before its details.
        refreshKeep(m_data->CfMandati);
        if (hasRows(m_data->CfMandati))
            m_data->CfMandati->locate(L("IDMAND"), call.resultId.toLongLong());
        refreshKeep(m_data->CfDettMan);
    } else {
        for (TDataSet* d : std::initializer_list<TDataSet*>{m_data->CfImpegni, m_data->CFDettImp, m_data->CFVarImp, m_data->CfLiquidazioni,
                                                            m_data->CFDettLiq})
            refreshKeep(d);
        if (hasRows(m_data->CfLiquidazioni))
            m_data->CfLiquidazioni->locate(L("IDLIQ"), call.resultId.toLongLong());
    }
    // The lock is released after the lists are refreshed but before the new page is shown, by the
    // kind and id saved at the start.
    releaseKind(kind, locked);
    showPage(paymentOrders ? TSMandati : TSLiquidazioni);
    PCImpLiqManChange();
    ShowCurrentMovement();
    UpdateControls();
    // the order made, not the movement the page happens to show
    if (paymentOrders)
        FollowUpJournal(6, call.resultId);
}

// --- connections -------------------------------------------------------------------------------------------------

void TFormGestSpesa::connectOrderOps()
{
    // The lambdas take no argument, so the checked flag of clicked is dropped and cannot end up as
    // the modify parameter of the detail handlers. Run this once per form: a second run would
    // connect the lambdas again and one click would open its dialog twice.
    const auto on = [this](QPushButton* b, auto handler) { connect(b, &QPushButton::clicked, this, handler); };
    on(BtnInsLiqImp, [this] { LiqDetailClick(false); });
    on(BtnUpdLiqImp, [this] { LiqDetailClick(true); });
    on(BtnNoteLiq, [this] { BtnNoteLiqClick(); });
    on(BtnCambioImpegno, [this] { BtnCambioImpegnoClick(); });
    on(BtnInsManImp, [this] { ManDetailClick(false); });
    on(BtnUpdManImp, [this] { ManDetailClick(true); });
    on(BtnInsManVar, [this] { ManVariationClick(false); });
    on(BtnUpdManVar, [this] { ManVariationClick(true); });
    on(BtnCambiaPag, [this] { BtnCambiaPagClick(); });
    on(BtnNoteManImp, [this] { BtnNoteManImpClick(); });
    on(BtnImpRit, [this] { BtnImpRitClick(); });
    on(BtnBollo, [this] { BtnBolloClick(); });
    on(BtnAnnMan, [this] { BtnAnnManClick(); });
    on(BtnAnnStampa, [this] { BtnAnnStampaClick(); });
    on(BtnMandatoSost, [this] { BtnMandatoSostClick(); });
    on(BtnGenRev, [this] { BtnGenRevClick(); });
    on(BtnCollegaRev, [this] { BtnCollegaRevClick(); });
    on(BtnScolllegaRev, [this] { BtnScolllegaRevClick(); });
    // BtnEC is a QToolButton, which the helper above does not accept, so it is connected directly.
    connect(BtnEC, &QToolButton::clicked, this, [this] { BtnECClick(); });
    using movements::form::OnLabelClick;
    OnLabelClick(CVLabel1, [this] { CVLabel1Click(); });
    OnLabelClick(LblCodGest, [this] { LblCodGestClick(); });
    OnLabelClick(LblMandCopertura, [this] { LblMandCoperturaClick(); });
    OnLabelClick(LblContoTesor, [this] { LblContoTesorClick(); });
    OnLabelClick(LblCodVersamento, [this] { LblCodVersamentoClick(); });
    OnLabelClick(LblAllegatiPag, [this] { LblAllegatiPagClick(); });
    OnLabelClick(CVLabel27, [this] { LblAllegatiPagClick(); });
    OnLabelClick(LBPFinMan, [this] { LBPFinManClick(); });
    // The plan code and the COFOG code are edited in one dialog and written together, so both
    // labels lead to the same handler.
    OnLabelClick(LbCofog, [this] { LBPFinManClick(); });
}

} // namespace corvan::expenditure
