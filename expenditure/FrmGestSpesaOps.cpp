// The expenditure form's locks, deletions and single-attribute updates, and the delete commands that
// stand on them.

#include "core/table/DataSetHelpers.h"
#include "expenditure/FrmGestSpesa.h"

#include "core/table/FormTable.h"

#include "base/MsgDlg.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "expenditure/GestSpesaCalls.h"
#include "expenditure/data/DMGestSpese.h"

#include <QTabWidget>

namespace corvan::expenditure {

using table::ModeModifica;
using table::ModeRicerca;

// the form's stored calls and the fields of its lists
using namespace calls;
using table::Field;
using table::TrimmedField;

namespace {

// Decodes a Latin-1 literal. Here it serves package and function names, field values and the "?"
// marker, while text the user reads goes through tr() instead.
QString L(const char* s) { return QString::fromLatin1(s); }

// The form mode that BeginPaymentOrderEdit and EndPaymentOrderEdit treat apart: they keep the form
// in it and handle the order's lock themselves instead of switching to "MODIFICA" and back.
const QString kViste = QStringLiteral("VISTE");

// Any answer other than ResultYes counts as a refusal, so callers can chain this with && in front
// of the deletion.
bool AskDelete()
{
    return ShowMsgDlg(TFormGestSpesa::tr("Gestione Spese"), TFormGestSpesa::tr("Confermi la cancellazione ?"), IconDel,
                      BtnSi | BtnNo) == ResultYes;
}

// A lock call: the held stamp goes in (the row's own when the form holds none: a lock is never
// asked with an empty stamp), the returned one replaces it only on success.
bool Lock(const char* package, const char* function, const QString& id, QString& stamp, TDataSet* row, bool withFlag, int slot)
{
    // stamp is a reference to the form's own member, so the value seeded from the row stays there
    // even when the call below is refused.
    if (stamp.isEmpty())
        stamp = TrimmedField(row, "TMSLOCK");
    // The order of the arguments is fixed by position: without the flag they are id, session,
    // stamp, "?" and the returned stamp is at index 3; with it "S" takes index 3 and "?" moves to
    // 4. The slot passed by the caller must agree with withFlag.
    QStringList args{id, GetSessionCode(), stamp};
    if (withFlag)
        args << L("S");
    args << L("?");
    if (!Call(L(package), L(function), args))
        return false;
    // The returned stamp is read from the place where "?" stood. QStringList::value gives an empty
    // string for an index past the end, so a wrong slot would not assert but would empty the held
    // stamp.
    stamp = args.value(slot);
    return true;
}

// The result is false on every path, so a lock method can tell the user and refuse in a single
// return statement.
bool NoSelection(const QString& caption, const QString& text)
{
    ShowMsgDlg(caption, text, IconInfo, BtnOk);
    return false;
}

} // namespace

// --- locks ----------------------------------------------------------------------------------------

bool TFormGestSpesa::LockCommitment()
{
    // An empty id ends here with a message and no server call. The release methods meet the same
    // case silently, since they also run as clean-up where a message would only disturb.
    const QString id = CurrentIdImp();
    if (id.isEmpty())
        return NoSelection(tr("Gestione Impegni"), tr("Nessun impegno selezionato"));
    return Lock("pkGestSpeseImp", "fnCFImpCFLiqCfMandRlkDph", id, LockStampImp, m_data ? m_data->CfImpegni : nullptr, false, 3);
}

bool TFormGestSpesa::ReleaseCommitment()
{
    const QString id = CurrentIdImp();
    if (id.isEmpty()) // nothing of ours to give back
        return false;
    // A release sends the id and the session but no stamp, and LockStampImp keeps its value. The
    // next LockCommitment sends that value again unless something has emptied it in between.
    QStringList args{id, GetSessionCode()};
    return Call(L("pkGestSpeseImp"), L("fnCfImpCfLiqCfMandRls"), args);
}

bool TFormGestSpesa::LockLiquidation()
{
    const QString id = CurrentIdLiq();
    if (id.isEmpty())
        return NoSelection(tr("Gestione Liquidazioni"), tr("Nessuna liquidazione selezionata"));
    return Lock("pkGestSpeseLiq", "fnCFLiqCFImpCFMandRLkDph", id, LockStampLiq, m_data ? m_data->CfLiquidazioni : nullptr, false, 3);
}

bool TFormGestSpesa::ReleaseLiquidation()
{
    const QString id = CurrentIdLiq();
    if (id.isEmpty())
        return false;
    QStringList args{id, GetSessionCode()};
    return Call(L("pkGestSpeseLiq"), L("fnCFLiqCFImpCFMandRls"), args);
}

bool TFormGestSpesa::LockPaymentOrder()
{
    const QString id = CurrentIdMand();
    if (id.isEmpty())
        return NoSelection(tr("Gestione Mandati"), tr("Nessun mandato selezionato"));
    // The payment order is the one movement lock that carries the "S" flag, hence withFlag true
    // and slot 4 where the other two pass false and 3. ReleasePaymentOrder sends the same "S".
    return Lock("pkGestSpeseMand", "fnCFMandCFLiqCFImpRLkDph", id, LockStampMand, m_data ? m_data->CfMandati : nullptr, true, 4);
}

bool TFormGestSpesa::ReleasePaymentOrder()
{
    const QString id = CurrentIdMand();
    if (id.isEmpty())
        return false;
    QStringList args{id, GetSessionCode(), L("S")};
    return Call(L("pkGestSpeseMand"), L("fnCFMandCFLiqCFImpRls"), args);
}

bool TFormGestSpesa::LockPaymentOrderUEB()
{
    const QString id = CurrentIdMand();
    if (id.isEmpty())
        return NoSelection(tr("Gestione Mandati"), tr("Nessun Dettaglio di mandato selezionato"));
    // No stamp goes in here: indexes 2 and 3 are both outputs, and only the one at 2 is kept.
    QStringList args{id, GetSessionCode(), L("?"), L("?")};
    if (!Call(L("pkGestSpeseMand"), L("fnCFMandCFLiqCFImpUEBRLkDph"), args))
        return false;
    // LockPaymentOrder and this method share LockStampMand, so the stamp returned here is the one
    // the next LockPaymentOrder sends. After a refusal the earlier stamp stays.
    LockStampMand = args.value(2);
    return true;
}

bool TFormGestSpesa::ReleasePaymentOrderUEB()
{
    const QString id = CurrentIdMand();
    if (id.isEmpty())
        return false;
    QStringList args{id, GetSessionCode()};
    return Call(L("pkGestSpeseMand"), L("fnCFMandCFLiqCFImpUEBRls"), args);
}

bool TFormGestSpesa::LockPurchaseOrder()
{
    TDataSet* orders = m_data ? m_data->CMOrdini : nullptr;
    // The form holds no stamp for purchase orders: each call sends TMSLOCK from the current
    // CMOrdini row, so the stamp is only as recent as the last read of that list.
    QStringList args { TrimmedField(orders, "IDORDINE"), GetSessionCode(), TrimmedField(orders, "TMSLOCK"),
        L("?") };
    return Call(L("pkMagazzino"), L("fnCMOrdiniRlkDph"), args);
}

bool TFormGestSpesa::ReleasePurchaseOrder()
{
    // The id comes from the row current now, not from the one that was locked. The release must
    // therefore run before the list is reread or moved.
    const QString id = TrimmedField(m_data ? m_data->CMOrdini : nullptr, "IDORDINE");
    if (id.isEmpty())
        return false;
    QStringList args{id, GetSessionCode()};
    return Call(L("pkMagazzino"), L("fnCMOrdiniRls"), args);
}

bool TFormGestSpesa::LockCurrentMovement()
{
    // Any kind other than liquidation or payment order is handled as a commitment.
    // ReleaseCurrentMovement makes the same choice, so the two pair up only while CurrentKind()
    // stays the same between them.
    switch (CurrentKind()) {
    case KindLiquidation: return LockLiquidation();
    case KindPaymentOrder: return LockPaymentOrder();
    default: return LockCommitment();
    }
}

bool TFormGestSpesa::ReleaseCurrentMovement()
{
    switch (CurrentKind()) {
    case KindLiquidation: return ReleaseLiquidation();
    case KindPaymentOrder: return ReleasePaymentOrder();
    default: return ReleaseCommitment();
    }
}

// Takes two locks in order, the payment order first and then its UEB details. On true the caller
// must finish with EndPaymentOrderEdit; on false whatever was taken here has already been undone
// and EndPaymentOrderEdit must not be called.
bool TFormGestSpesa::BeginPaymentOrderEdit()
{
    const bool inViews = FormMode == kViste;
    // Read before SetFormMode changes the mode, because the undo below has to know whether
    // "MODIFICA" was entered here or was already on.
    const bool wasModifying = FormMode == ModeModifica;
    if (inViews) {
        if (!LockPaymentOrder())
            return false;
        // Remembers which order was locked, since the current row may be another one, or gone, by
        // the time the edit ends.
        m_viewLockedOrder = CurrentIdMand();
    } else {
        SetFormMode(ModeModifica);
        // SetFormMode returns nothing that is checked here; a refused change shows only in
        // FormMode, so the mode is read back before going on.
        if (FormMode != ModeModifica)
            return false;
    }
    if (LockPaymentOrderUEB())
        return true;
    // the order's lock taken here goes back with the refusal
    if (inViews) {
        // Nothing has moved the current row since the lock a few lines above, so the ordinary
        // release by current id still addresses the right order.
        ReleasePaymentOrder();
        m_viewLockedOrder.clear();
    } else if (!wasModifying) {
        // Only a "MODIFICA" entered by this call is left again. A user who was already modifying
        // stays in that mode when the second lock is refused.
        SetFormMode(ModeRicerca);
    }
    return false;
}

bool TFormGestSpesa::EndPaymentOrderEdit()
{
    // The locks go back in the reverse order of taking. If the UEB release fails, the method stops
    // with the form mode and the remembered order unchanged.
    if (!ReleasePaymentOrderUEB())
        return false;
    if (FormMode != kViste) {
        // Unlike the undo in BeginPaymentOrderEdit, a normal end goes to "RICERCA" even if the
        // form was already in "MODIFICA" when the edit began.
        SetFormMode(ModeRicerca);
        return true;
    }
    // In "VISTE" the order's lock was taken directly: it goes back here, for the order that was
    // locked whatever row is current now (a deleted order's lock went with it, and the release
    // finds nothing to give back).
    const QString order = m_viewLockedOrder;
    // Cleared before the call, with the id kept in the local copy, so a failed release leaves no
    // old id behind for a later edit to give back.
    m_viewLockedOrder.clear();
    // Only an edit begun in "VISTE" records an id. A form that reached this mode in the middle of
    // an edit has none to send.
    if (!order.isEmpty()) {
        QStringList args{order, GetSessionCode(), L("S")};
        // The result is not looked at: from here on the edit counts as ended and the method
        // returns true even if the server refuses this release.
        Call(L("pkGestSpeseMand"), L("fnCFMandCFLiqCFImpRls"), args);
    }
    return true;
}

// --- deletions ------------------------------------------------------------------------------------

bool TFormGestSpesa::DeleteMovement()
{
    // Both modules are needed, because each branch picks two data sets: the one in m_data that the
    // form works on and the matching list in m_views.
    if (!m_data || !m_views)
        return false;
    // The server's answer is held until both data sets have been reread, so callers can test them
    // with IsEmpty as soon as this returns.
    bool ok = false;
    TDataSet *head = nullptr, *list = nullptr;
    switch (CurrentKind()) {
    case KindLiquidation: {
        QStringList args{CurrentIdLiq(), GetSessionCode()};
        ok = Call(L("pkGestSpeseLiq"), L("fnCfLiquidazioniDel"), args);
        head = m_data->CfLiquidazioni;
        list = m_views->CfLiquidazioni;
        break;
    }
    case KindPaymentOrder: {
        QStringList args{CurrentIdMand(), GetSessionCode()};
        ok = Call(L("pkGestSpeseMand"), L("fnCFMandatiDel"), args);
        head = m_data->CfMandati;
        list = m_views->CfMandati;
        break;
    }
    default: {
        QStringList args{CurrentIdImp(), GetSessionCode()};
        ok = Call(L("pkGestSpeseImp"), L("fnCfImpegniDel"), args);
        head = m_data->CfImpegni;
        list = m_views->CfImpegni;
        break;
    }
    }
    // both lists follow the server whether the deletion went through or not
    Reread(head);
    Reread(list);
    return ok;
}

// Deletes one detail of the movement shown and rereads nothing: which lists depend on it differs
// by page, so each button handler refreshes its own after a true result.
bool TFormGestSpesa::DeleteDetail()
{
    switch (CurrentKind()) {
    case KindLiquidation: {
        QStringList args{CurrentIdLiq(), NumDettLiq, GetSessionCode(), L("S")};
        return Call(L("pkGestSpeseLiq"), L("fnCfDettLiquidDel"), args);
    }
    case KindPaymentOrder: {
        // For payment orders both keys come from the same CfDettMan row, so id and detail number
        // always belong together. The other two kinds combine the current movement's id with the
        // detail number held by the form.
        TDataSet* details = m_data ? m_data->CfDettMan : nullptr;
        QStringList args { TrimmedField(details, "IDMAND"), TrimmedField(details, "NUMDETTMAND"),
            GetSessionCode(), L("S") };
        return Call(L("pkGestSpeseMand"), L("fnCFDettMandatiDel"), args);
    }
    default: {
        QStringList args{CurrentIdImp(), NumDettImp, GetSessionCode(), L("S")};
        return Call(L("pkGestSpeseImp"), L("fnCfDettImpDel"), args);
    }
    }
}

// A variation is addressed by three keys: movement, detail and variation number. The form's Num...
// members must therefore stand on the row the user chose before this is called.
bool TFormGestSpesa::DeleteVariation()
{
    switch (CurrentKind()) {
    case KindLiquidation: return false; // liquidations have no variations
    case KindPaymentOrder: {
        QStringList args{CurrentIdMand(), NumDettMand, NumStornoMand, GetSessionCode(), L("S")};
        return Call(L("pkGestSpeseMand"), L("fnCFStorniMandDel"), args);
    }
    default: {
        // The commitment call ends with the session code, while the payment order's also takes a
        // final "S". The two argument lists are not interchangeable.
        QStringList args{CurrentIdImp(), NumDettImp, NumStornoImp, GetSessionCode()};
        return Call(L("pkGestSpeseImp"), L("fnCFStorniImpDel"), args);
    }
    }
}

bool TFormGestSpesa::DeletePaymentOrderCompacting()
{
    // The arguments have the same shape as in the payment-order branch of DeleteMovement, but the
    // id is read straight from the CfMandati row and the rereading is left to
    // BtnCancellaCompClick.
    QStringList args { TrimmedField(m_data ? m_data->CfMandati : nullptr, "IDMAND"), GetSessionCode() };
    return Call(L("PkGestSpeseMand"), L("fnCFMandatiDel"), args);
}

bool TFormGestSpesa::UnlinkInvoice()
{
    // One server function serves all three kinds. The letter tells it which kind of movement the
    // invoice hangs on, so list and letter must be chosen together.
    TDataSet* invoices = nullptr;
    QString letter;
    switch (CurrentKind()) {
    case KindLiquidation: invoices = m_data ? m_data->CFFattLiq : nullptr; letter = L("L"); break;
    case KindPaymentOrder: invoices = m_data ? m_data->CFFattMan : nullptr; letter = L("M"); break;
    default: invoices = m_data ? m_data->CFFattImp : nullptr; letter = L("I"); break;
    }
    QStringList args { TrimmedField(invoices, "IDFATFIN"), letter, GetSessionCode() };
    return Call(L("pkIVAFatt"), L("fnCFFatFinDel"), args);
}

bool TFormGestSpesa::DeletePurchaseOrder()
{
    QStringList args { TrimmedField(m_data ? m_data->CMOrdini : nullptr, "IDORDINE"), GetSessionCode() };
    return Call(L("pkMagazzino"), L("fnCMOrdiniDel"), args);
}

// --- single-attribute updates ---------------------------------------------------------------------

namespace {
// Adds the session code as the last argument: {id, code} goes out as id, code, session. Calls that
// need something after the session, such as a "?" output, cannot use it and build their own list.
// args is taken by value, so callers can pass a braced list.
bool Update(const char* package, const char* function, QStringList args)
{
    args << GetSessionCode();
    return Call(L(package), L(function), args);
}
} // namespace

// Sends the change and returns the server's answer without rereading anything, as most of the
// updates below do. The caller has to refresh what the form shows.
bool TFormGestSpesa::UpdateObjectAndAct(const QString& idAtto, const QString& object)
{
    switch (CurrentKind()) {
    case KindLiquidation: return Update("pkGestSpeseLiq", "fnCFLiquidazioniOggAttUpd", {CurrentIdLiq(), idAtto, object});
    case KindPaymentOrder: return Update("pkGestSpeseMand", "fnCFMandatiOggAttUpd", {CurrentIdMand(), idAtto, object});
    default: return Update("pkGestSpeseImp", "fnCFImpegniOggAttUpd", {CurrentIdImp(), idAtto, object});
    }
}

bool TFormGestSpesa::UpdateDestination(const QString& idDestUso)
{
    // Addresses the commitment whatever kind of movement is shown, as UpdateCommitmentCodGest
    // does; CurrentKind() is not consulted.
    return Update("pkGestSpeseImp", "fnCFImpegniDestUsoUpd", {CurrentIdImp(), idDestUso});
}

bool TFormGestSpesa::UpdateCommitmentCodGest(const QString& code)
{
    return Update("pkGestSpeseImp", "fnCFImpCodGestUpd", {CurrentIdImp(), code});
}

bool TFormGestSpesa::UpdatePaymentOrderCodGest(const QString& code)
{
    return Update("pkGestSpeseMand", "fnCFMandCodGestUpd", {CurrentIdMand(), code});
}

bool TFormGestSpesa::UpdateCoverageFlag(const QString& flag)
{
    return Update("PkGestSpeseMand", "fnCFMandFlagCopUpd", {CurrentIdMand(), flag});
}

bool TFormGestSpesa::UpdateTreasuryAccount(const QString& account)
{
    return Update("PkGestSpeseMand", "fnCFMandContoTesor", {CurrentIdMand(), account});
}

bool TFormGestSpesa::UpdateAttachment(const QString& idAllegPag, const QString& flSommelex)
{
    // The order id comes from the form and the detail number from the current CfDettMan row, so
    // that list must be showing the details of the current order. UpdatePaymentCode and
    // UpdateFinancialPlanCofog rely on the same agreement.
    return Update("PkGestSpeseMand", "fnCFDettMandIdAllegUpd",
        { CurrentIdMand(), TrimmedField(m_data ? m_data->CfDettMan : nullptr, "NUMDETTMAND"), idAllegPag,
            flSommelex });
}

bool TFormGestSpesa::UpdatePaymentCode(const QString& codVers)
{
    return Update("PkGestSpeseMand", "fnCFDettMandCodVersUpd",
        { CurrentIdMand(), TrimmedField(m_data ? m_data->CfDettMan : nullptr, "NUMDETTMAND"), codVers });
}

bool TFormGestSpesa::UpdateCupCig(const QString& kind, const QString& codCup, const QString& codCig)
{
    // The comparison ignores surrounding blanks and case, so " m " selects the payment order.
    // Anything else, an empty string included, selects the commitment.
    const bool order = kind.trimmed().toUpper() == QLatin1String("M");
    const QString id = order ? CurrentIdMand() : CurrentIdImp();
    const QString detail = order ? TrimmedField(m_data ? m_data->CfDettMan : nullptr, "NUMDETTMAND")
                                 : TrimmedField(m_data ? m_data->CFDettImp : nullptr, "NUMDETTIMP");
    // Both kinds go through the payment-order package. The normalised letter is sent rather than
    // the caller's text, so the server receives exactly "M" or "I", in step with the id and detail
    // chosen above.
    return Update("PkGestSpeseMand", "fnCFDettMICUPCIGUpd", {id, detail, order ? L("M") : L("I"), codCup, codCig});
}

bool TFormGestSpesa::CopyZorakCentres()
{
    TDataSet* details = m_data ? m_data->CFDettImp : nullptr;
    // Both keys come from the current commitment detail row. The "?" after the session is why this
    // does not go through Update().
    QStringList args { TrimmedField(details, "IDIMP"), TrimmedField(details, "NUMDETTIMP"), GetSessionCode(),
        L("?") };
    return Call(L("pkFinPerCdC"), L("fnCopiaDettCdcZorak"), args);
}

bool TFormGestSpesa::UpdateStampDuty(const QString& bollo, const QString& codSpese, const QString& codTipoImp)
{
    return Update("PkGestSpeseMand", "fnCFMandBolloSpeImputazUpd", {CurrentIdMand(), bollo, codSpese, codTipoImp});
}

bool TFormGestSpesa::UpdateFinancialPlanCofog(const QString& pianoFin, const QString& cofog)
{
    return Update("pkGestSpeseMand", "fnCFDettMandPFinCofogUpd",
        { CurrentIdMand(), TrimmedField(m_data ? m_data->CfDettMan : nullptr, "NUMDETTMAND"), pianoFin,
            cofog });
}

bool TFormGestSpesa::UpdatePaymentData(const QString& paymentMethod)
{
    TDataSet* details = m_data ? m_data->CfDettMan : nullptr;
    // The three keys are read from the detail row while the list is built, before the reread below
    // can move or replace that row.
    const bool ok = Update("PkGestSpeseMand", "fnDatiPagamUpd",
        { TrimmedField(details, "IDMAND"), TrimmedField(details, "NUMDETTMAND"),
            TrimmedField(details, "IDCREDDEB"), paymentMethod });
    // Done after a failure too, so the row shows what the server holds and not what the user asked
    // for.
    Reread(details);
    return ok;
}

bool TFormGestSpesa::ChangeCommitment(const QString& idImp)
{
    // Moves the current liquidation to the commitment idImp. The liquidation's own id stays the
    // key, and nothing is reread here although both movements are involved.
    QStringList args{CurrentIdLiq(), idImp, GetSessionCode(), L("?")};
    return Call(L("pkGestSpeseLiq"), L("fnCambioImp"), args);
}

bool TFormGestSpesa::CancelPaymentOrder(const QString& date, const QString& reason)
{
    // the order locked for it, also in "VISTE" where the list of the view stands on it
    QStringList args{CurrentIdMand(), date, reason, GetSessionCode(), L("?")};
    return Call(L("PkGestSpeseMand"), L("fnCfMandatiAnn"), args);
}

// --- delete commands ------------------------------------------------------------------------------

void TFormGestSpesa::BtnCancellaClick()
{
    // The order of the tests matters: nothing is sent before the user agrees, and the pages move
    // only after a successful deletion, when DeleteMovement has already reread the lists.
    if (AskDelete() && DeleteMovement() && m_data) {
        const int function = FormFunction;
        switch (CurrentKind()) {
        case KindLiquidation:
            if (IsEmpty(m_data->CfLiquidazioni)) {
                // With nothing left to show, the form falls back one page: payment orders to
                // liquidations, liquidations to commitments. That holds only when it was opened
                // for commitments; for other functions, and when the commitments themselves run
                // out, it returns to "VISTE".
                if (function == FunctionCommitments)
                    PCImpLiqMan->setCurrentWidget(TSImpegni);
                else
                    SetFormMode(kViste);
            }
            // Tested again because the branch above may just have switched to "VISTE", where no
            // single movement is to be shown.
            if (FormMode != kViste)
                ShowCurrentMovement();
            break;
        case KindPaymentOrder:
            if (IsEmpty(m_data->CfMandati)) {
                if (function == FunctionCommitments)
                    PCImpLiqMan->setCurrentWidget(TSLiquidazioni);
                else
                    SetFormMode(kViste);
            }
            if (FormMode != kViste)
                ShowCurrentMovement();
            break;
        default:
            if (!IsEmpty(m_data->CfImpegni))
                ShowCurrentMovement();
            else
                SetFormMode(kViste);
            break;
        }
    }
    // Reached also when the user declines or the server refuses, so the command ends in "RICERCA"
    // unless the form is in "VISTE".
    if (FormMode != kViste)
        SetFormMode(ModeRicerca);
}

void TFormGestSpesa::BtnDelImpImpClick()
{
    SetFormMode(ModeModifica);
    // The mode is entered before the question, so answering No or a refused deletion returns with
    // "MODIFICA" still on. Deletion comes last in the chain because it is the step that cannot be
    // taken back.
    if (FormMode != ModeModifica || !AskDelete() || !DeleteDetail() || !m_data)
        return;
    // the commitment stays locked: the user leaves "MODIFICA" with Abbandona
    Reread(m_data->CFDettImp);
    Reread(m_data->CfInsDettLiq);
    Reread(m_data->CfInsDettMan);
    ShowDetailPage();
    ShowMovementTotals();
}

void TFormGestSpesa::BtnDelImpVarClick()
{
    // Here the question comes first, so answering No leaves the form mode untouched.
    // BtnDelImpImpClick asks only after entering "MODIFICA".
    if (!AskDelete())
        return;
    SetFormMode(ModeModifica);
    if (FormMode == ModeModifica && DeleteVariation() && m_data) {
        Reread(m_data->CFDettImp);
        Reread(m_data->CFVarImp);
        ShowVariationPage();
        ShowMovementTotals();
        UpdateDetailButtons();
    }
    // Runs after success, refusal or a failed mode change alike; unlike the detail deletion, this
    // command does not leave the user in "MODIFICA".
    SetFormMode(ModeRicerca);
}

void TFormGestSpesa::BtnDelLiqImpClick()
{
    if (!m_data)
        return;
    // A list that is absent or closed counts as holding the last detail, so in doubt the user gets
    // the stronger warning. With one row 1 < 2 gives true; with three rows the plain question is
    // asked.
    const bool last = !m_data->CFDettLiq || !m_data->CFDettLiq->active() || m_data->CFDettLiq->recordCount() < 2;
    const bool go = last ? ShowMsgDlg(tr("Gestione Spese"),
                                      tr("Cancellando l`ultimo dettaglio sara` cancellata l`intera liquidazione. Continuare ? "),
                                      IconWarning, BtnSi | BtnNo) == ResultYes
                         : AskDelete();
    if (!go)
        return;
    SetFormMode(ModeModifica);
    if (FormMode == ModeModifica && DeleteDetail()) {
        // CfLiquidazioni is reread along with the details because the emptiness test that follows
        // depends on it.
        for (TDataSet* d : std::initializer_list<TDataSet*>{m_data->CFDettLiq, m_data->CFDettImp, m_data->CfInsDettLiq,
                                                             m_data->CfInsDettMan, m_data->CfLiquidazioni})
            Reread(d);
        if (IsEmpty(m_data->CfLiquidazioni)) {
            // the last detail took the liquidation with it
            PCImpLiqMan->setCurrentWidget(TSImpegni);
            UpdatePageTabs();
        } else {
            ShowCurrentMovement();
            ShowMovementTotals();
        }
    }
    SetFormMode(ModeRicerca);
}

void TFormGestSpesa::BtnDelManImpClick()
{
    // The locks are taken before the question, so the row the user confirms is already held. When
    // they are refused there is nothing to end, hence the plain return.
    if (!m_data || !BeginPaymentOrderEdit())
        return;
    // the only detail of an order is never deleted from here
    if (m_data->CfDettMan && m_data->CfDettMan->active() && m_data->CfDettMan->recordCount() > 1 && AskDelete() && DeleteDetail()) {
        for (TDataSet* d : std::initializer_list<TDataSet*>{m_data->CfDettMan, m_data->CFDettLiq, m_data->CFDettImp,
                                                             m_data->CfInsDettLiq, m_data->CfInsDettMan})
            Reread(d);
        ShowCurrentMovement();
        ShowMovementTotals();
    }
    // Runs on every path once the locks are held: after a deletion, a refusal, a No, or an order
    // with a single detail.
    EndPaymentOrderEdit();
}

void TFormGestSpesa::BtnDelManVarClick()
{
    if (!m_data || !BeginPaymentOrderEdit())
        return;
    if (AskDelete() && DeleteVariation()) {
        // Liquidation and commitment details are reread with the order's own, since their amounts
        // are shown by the same form and totals.
        for (TDataSet* d : std::initializer_list<TDataSet*>{m_data->CfDettMan, m_data->CFDettLiq, m_data->CFDettImp, m_data->CfVarMan})
            Reread(d);
        ShowVariationPage();
        ShowMovementTotals();
    }
    EndPaymentOrderEdit();
}

void TFormGestSpesa::BtnCancellaCompClick()
{
    if (!m_data || !BeginPaymentOrderEdit())
        return;
    // This dialog offers Ok and Annulla, so the answer is compared with ResultOk; ResultYes, which
    // AskDelete tests, does not apply.
    if (ShowMsgDlg(tr("Gestione Spesa"), tr("Cancellazione con Compattazione automatica"), IconWarning, BtnOk | corvan::BtnAnnulla) ==
            ResultOk &&
        DeletePaymentOrderCompacting()) {
        Reread(m_data->CfMandati);
        Reread(m_views ? m_views->CfMandati : nullptr);
        if (IsEmpty(m_data->CfMandati)) {
            if (FormFunction == FunctionCommitments)
                PCImpLiqMan->setCurrentWidget(TSLiquidazioni);
            else if (FormMode != kViste)
                SetFormMode(kViste);
        }
        if (FormMode != kViste)
            ShowCurrentMovement();
    }
    EndPaymentOrderEdit();
}

void TFormGestSpesa::BtnDelFatClick()
{
    SetFormMode(ModeModifica);
    if (FormMode == ModeModifica && m_data) {
        // Only a successful unlink rereads the lists, but the invoice page is redrawn in both
        // cases. No confirmation is asked by this command.
        if (UnlinkInvoice()) {
            switch (CurrentKind()) {
            case KindLiquidation: Reread(m_data->CFFattLiq); break;
            case KindPaymentOrder:
                Reread(m_data->CFFattMan);
                Reread(m_data->CFDettRit); // withholdings that came from the invoices
                break;
            default: Reread(m_data->CFFattImp); break;
            }
        }
        ShowInvoicePage();
    }
    SetFormMode(ModeRicerca);
}

void TFormGestSpesa::BtnDelImpOrdClick()
{
    SetFormMode(ModeModifica);
    // The purchase order has its own lock, separate from the form's mode, and it is asked for only
    // once "MODIFICA" is on. If it is refused, only the mode has to be put back.
    if (FormMode == ModeModifica && m_data && LockPurchaseOrder()) {
        // a refused deletion leaves the order as it was, and its lock is given back
        if (DeletePurchaseOrder()) {
            // No release follows a successful deletion: after this reread the current row is no
            // longer the deleted order, and ReleasePurchaseOrder would take its id from whatever
            // row is there.
            Reread(m_data->CMOrdini);
            ShowOrderTotals();
        } else {
            ReleasePurchaseOrder();
        }
    }
    SetFormMode(ModeRicerca);
}

} // namespace corvan::expenditure
