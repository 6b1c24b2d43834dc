// The revenue form's operations on the assessment and the collection order shown: each runs in its
// bracket (the modify state, or for the special functions of an order the edit bracket that adds the
// chapter lock) and gives it back on every path, cancel and failure included.

#include "core/table/DataSetHelpers.h"
#include "revenue/FrmGestEntr.h"

#include "core/forms/GestErr.h"
#include "base/MsgDlg.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/main/FrmDMMain.h"
#include "core/table/FormTable.h"
#include "expenditure/GestSpesaCalls.h"
#include "revenue/PanelAccertamento.h"
#include "revenue/PanelReversale.h"
#include "revenue/data/DMGestEntrata.h"

#include <QAction>
#include <QDate>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace corvan::revenue {

namespace form = corvan::movements::form;
using expenditure::calls::IsEmpty;
using table::Field;
using table::TrimmedField;

namespace {

// Carries out the commands of the two movement pages. A typical command enters the modify state,
// puts the current values in a QStringList, lets OpenDialog edit that list, and on result 1 passes
// values from it to a stored function. It then rereads the queries concerned, shows the movement
// again and leaves the state. The lists are positional, so an index such as io[1] depends on the
// order in which the list was built. A few commands depart from this and either work without a
// state change or leave the modify state open for the user.
QString L(const char* s) { return QString::fromLatin1(s); }

// In this state the order's lock is taken and returned directly, without passing through
// SetRevenueState.
const QString kViste = QStringLiteral("VISTE");

} // namespace

// --- shared steps ---------------------------------------------------------------------------------------

bool TFormGestEntr::call(const char* package, const char* function, QStringList& args)
{
    // args goes in and comes out: places holding "?" are filled by the call, and callers read them
    // by position. Without a procedure object the result is false and nothing is sent.
    return proc() && CallStoredFunction(proc(), L(package), L(function), args);
}

void TFormGestEntr::reread(std::initializer_list<TDataSet*> sets)
{
    // Closed queries are passed over, so a reread does not open one. Callers name the head before
    // its details, because the details follow the head's current row.
    for (TDataSet* d : sets)
        if (d && d->active())
            refreshKeep(d);
}

bool TFormGestEntr::askDelete()
{
    // Only an explicit yes counts; closing the question in another way is taken as a no.
    return ShowMsgDlg(tr("Gestione Entrate"), tr("Confermi la cancellazione ?"), IconDel, BtnSi | BtnNo) == ResultYes;
}

bool TFormGestEntr::enterModifica()
{
    // SetRevenueState gives no result that is used here, so success is read from State afterwards.
    // A caller that gets false must not go on to change data.
    SetRevenueState(table::ModeModifica);
    return State == table::ModeModifica;
}

bool TFormGestEntr::beginButtonBracket()
{
    // This enters the state through the handler of the modify button, unless the form is already
    // in it. As above, State tells whether it worked.
    if (State != table::ModeModifica)
        BtnModificaClick();
    return State == table::ModeModifica;
}

// Leaves through the cancel button's handler, where other commands call SetRevenueState directly.
void TFormGestEntr::endAbbandona() { BtnAnnullaClick(); }

// After a detail or a variation was saved: the journal entries of the movement, unless they load by
// themselves.
void TFormGestEntr::afterDetailSaved() { BtnPrimaNotaClick(JournalCall::AfterSave); }

// --- the order's edit bracket ------------------------------------------------------------------------------

bool TFormGestEntr::LockCollectionOrderUEB()
{
    const QString id = CurrentCollectionOrderId();
    if (id.isEmpty()) {
        ShowMsgDlg(tr("Gestione Reversali"), tr("Nessun Dettaglio di reversale selezionato"), IconInfo, BtnOk);
        return false;
    }
    QStringList args{id, GetSessionCode(), L("?")};
    if (!call("pkGestEntrateRev", "fnCFRevCFAccUEBRlkDph", args))
        return false;
    // The panel's stamp is replaced only when the server returned one. An empty result keeps the
    // stamp stored by LockCollectionOrder.
    if (!args.value(2).isEmpty())
        PanelRev->LockStampRev = args.value(2);
    return true;
}

bool TFormGestEntr::ReleaseCollectionOrderUEB()
{
    // The id is that of the order current now; unlike ReleaseCollectionOrder, no remembered id is
    // used. With no current order nothing is sent and the result is false.
    const QString id = CurrentCollectionOrderId();
    if (id.isEmpty())
        return false;
    QStringList args{id, GetSessionCode()};
    return call("pkGestEntrateRev", "fnCFRevCFAccUEBRls", args);
}

// A lock taken here that the chapter lock then refuses goes back at once.
bool TFormGestEntr::BeginCollectionOrderEdit()
{
    // From "VISTE" the order's lock comes first and the chapter lock second, with no change of
    // state. EndCollectionOrderEdit relies on State to know which of the two ways was taken.
    if (State == kViste) {
        if (!LockCollectionOrder())
            return false;
        if (LockCollectionOrderUEB())
            return true;
        ReleaseCollectionOrder();
        return false;
    }
    // Remembering the earlier state lets a refusal undo only what was done here: a form already in
    // the modify state stays in it when the chapter lock is refused.
    const bool wasModifying = State == table::ModeModifica;
    if (!enterModifica())
        return false;
    if (LockCollectionOrderUEB())
        return true;
    if (!wasModifying)
        SetRevenueState(table::ModeRicerca);
    return false;
}

bool TFormGestEntr::EndCollectionOrderEdit()
{
    // The chapter lock goes back before the order's own, the reverse of the order in which they
    // were taken. The result reports the chapter lock alone.
    const bool released = ReleaseCollectionOrderUEB();
    if (State == kViste) {
        // the order's own lock was taken directly
        ReleaseCollectionOrder();
        return released;
    }
    // an order that is gone has no chapter lock left to give back: the state still goes
    SetRevenueState(table::ModeRicerca);
    return released;
}

bool TFormGestEntr::CheckDestinedAmount(const QString& amount, const QString& kind)
{
    const QString text = amount.trimmed();
    // With kind "N" an amount of exactly "0" passes without asking the server. Any other text,
    // "250" or "0,00" for example, makes it ask with "0"; with kind "S" the amount itself is sent,
    // so "250" goes as "250".
    if (kind == QLatin1String("N") && text == QLatin1String("0"))
        return true;
    QStringList args{CurrentCollectionOrderId(), kind == QLatin1String("N") ? L("0") : text, GetSessionCode()};
    return call("PkGestEntrateRev", "fnContrImpDestRev", args);
}

// --- assessment: details and variations ----------------------------------------------------------------------

void TFormGestEntr::BtnInsAccImpClick()
{
    if (!enterModifica())
        return;
    // The last value is "0" for an assessment's detail and "1" for an order's. After the dialog
    // io[1] holds the number of the detail to show.
    QStringList io{CurrentAssessmentId(), PanelAcc->NumDettAcc, table::ModeInserimento, L("0")};
    if (OpenDialog(Dialog::Imputazioni, io) == 1) {
        reread({m_data->CfAccertamenti, m_data->CFDettAcc});
        // The reread can leave another detail current, so the saved one is located before the
        // panel is drawn. If it is not found, the panel and the journal entries are left alone.
        if (m_data->CFDettAcc->locate(L("NUMDETTACC"), io[1].toLongLong())) {
            PanelAcc->ShowCurrent();
            updateDetailButtons();
            afterDetailSaved();
        }
    }
    // Reached after a cancelled dialog too, so the state does not stay open.
    SetRevenueState(table::ModeRicerca);
}

void TFormGestEntr::BtnUpdAccImpClick()
{
    if (!enterModifica())
        return;
    QStringList io{CurrentAssessmentId(), PanelAcc->NumDettAcc, table::ModeModifica, L("0")};
    if (OpenDialog(Dialog::Imputazioni, io) == 1) {
        reread({m_data->CfAccertamenti, m_data->CFDettAcc});
        if (m_data->CFDettAcc->locate(L("NUMDETTACC"), io[1].toLongLong())) {
            // The cost splits are reread after the locate, because they belong to the detail that
            // is then current.
            reread({m_data->CfDettFinPerCdC, m_data->CfDettFinPerCdCZorak});
            PanelAcc->ShowCurrent();
            updateDetailButtons();
            afterDetailSaved();
        }
    }
    SetRevenueState(table::ModeRicerca);
}

// The assessment stays locked afterwards: the user leaves "MODIFICA" with "Abbandona".
void TFormGestEntr::BtnDelAccImpClick()
{
    // The state is entered before the question, so the assessment is already held while the user
    // decides.
    if (!enterModifica() || !askDelete())
        return;
    QStringList args{CurrentAssessmentId(), PanelAcc->NumDettAcc, GetSessionCode(), L("S")};
    if (!call("pkGestEntrateAcc", "fnCfDettAccDel", args))
        return;
    // CfInsDettRev is reread along with the details, so that the deleted detail does not linger
    // there.
    reread({m_data->CfAccertamenti, m_data->CFDettAcc, m_data->CfInsDettRev});
    PanelAcc->ShowCurrent();
    updateDetailButtons();
}

void TFormGestEntr::AccVariationClick(bool modify)
{
    if (!enterModifica())
        return;
    // For an insertion the variation number starts empty. In both cases io[2] is read after the
    // dialog to find the variation.
    QStringList io{CurrentAssessmentId(), PanelAcc->NumDettAcc, modify ? PanelAcc->NumVarAcc : QString(), modify ? table::ModeModifica : table::ModeInserimento,
                   L("0")};
    if (OpenDialog(Dialog::Variazioni, io) == 1) {
        reread({m_data->CfAccertamenti, m_data->CFDettAcc});
        // The detail is located first, because CFVarAcc lists the variations of the current
        // detail. The panel's number is still the one from before the reread, as ShowCurrent has
        // not run yet.
        if (m_data->CFDettAcc->locate(L("NUMDETTACC"), PanelAcc->NumDettAcc.toLongLong()))
            reread({m_data->CFVarAcc});
        const bool found = m_data->CFVarAcc->active() && m_data->CFVarAcc->locate(L("NUMVARACC"), io[2].toLongLong());
        // A new variation refreshes the page even when its row is not found; a modified one must
        // be found.
        if (found || !modify) {
            PanelAcc->ShowCurrent();
            updateDetailButtons();
            afterDetailSaved();
        }
    }
    SetRevenueState(table::ModeRicerca);
}

void TFormGestEntr::BtnDelAccVarClick()
{
    // Here the question comes before the state, so a "No" costs no lock.
    if (!askDelete())
        return;
    if (enterModifica()) {
        QStringList args{CurrentAssessmentId(), PanelAcc->NumDettAcc, PanelAcc->NumVarAcc, GetSessionCode()};
        if (call("pkGestEntrateAcc", "fnCfVarAccDel", args)) {
            // The window is repainted at once, before the rereads.
            repaint();
            reread({m_data->CfAccertamenti, m_data->CFDettAcc, m_data->CFVarAcc});
            PanelAcc->ShowCurrent();
            updateDetailButtons();
        }
    }
    SetRevenueState(table::ModeRicerca);
}

void TFormGestEntr::BtnStornaTestClick()
{
    if (!beginButtonBracket())
        return;
    QStringList io{L("0")};
    // The dialog's result is not looked at: the refresh and redraw below happen however it was
    // closed.
    OpenDialog(Dialog::StornoImp, io);
    BtnRefreshClick();
    ShowCurrentRevenueMovement();
    SetRevenueState(table::ModeRicerca);
}

// --- invoices of either page ----------------------------------------------------------------------------------

namespace {
QStringList InvoiceKeys(TDMGestEntrata* d, int page, const QString& mode)
{
    // Both pages build the same eight places, so the dialog can read them alike. The assessment
    // leaves the two order keys empty, and the seventh place tells the pages apart: "3" for the
    // order, "2" for the assessment.
    if (page == 1) {
        TDataSet* r = d->CFDettRev;
        return { TrimmedField(r, "IDCREDDEB"), TrimmedField(r, "NUMCDR"), TrimmedField(r, "IDACC"),
            TrimmedField(r, "NUMDETTACC"), TrimmedField(r, "IDREV"), TrimmedField(r, "NUMDETTREV"), L("3"),
            mode };
    }
    TDataSet* a = d->CFDettAcc;
    return { TrimmedField(a, "IDCREDDEB"), TrimmedField(a, "NUMCDR"), TrimmedField(a, "IDACC"),
        TrimmedField(a, "NUMDETTACC"), QString(), QString(), L("2"), mode };
}
} // namespace

void TFormGestEntr::InvoiceInsertClick()
{
    if (!enterModifica())
        return;
    // The page is fixed before the dialog opens, so the keys, the reread and the redraw concern
    // the same movement.
    const int page = CurrentPage();
    QStringList io = InvoiceKeys(m_data, page, table::ModeInserimento);
    OpenDialog(Dialog::CollegaFat, io);
    reread({page == 1 ? m_data->CFFattRev : m_data->CFFattAcc});
    (page == 1 ? PanelRev->ShowDetailPanels() : PanelAcc->ShowDetailPanels());
    updateDetailButtons();
    SetRevenueState(table::ModeRicerca);
}

void TFormGestEntr::InvoiceUpdateClick()
{
    if (!enterModifica())
        return;
    const int page = CurrentPage();
    QStringList io = InvoiceKeys(m_data, page, table::ModeModifica);
    OpenDialog(Dialog::CollegaFat, io);
    // An update leaves the number of links as it was, so the list is reread without redrawing the
    // detail panels as an insertion does.
    reread({page == 1 ? m_data->CFFattRev : m_data->CFFattAcc});
    SetRevenueState(table::ModeRicerca);
}

// An invoice link goes without a question.
void TFormGestEntr::InvoiceDeleteClick()
{
    if (!enterModifica())
        return;
    const int page = CurrentPage();
    TDataSet* invoices = page == 1 ? m_data->CFFattRev : m_data->CFFattAcc;
    // The key is read from the current invoice row before the reread moves or removes it. The
    // letter follows the page: "R" for the order, "A" for the assessment.
    QStringList args { TrimmedField(invoices, "IDFATFIN"), page == 1 ? L("R") : L("A"), GetSessionCode() };
    if (call("pkIVAFatt", "fnCFFatFinDel", args)) {
        reread({invoices});
        updateDetailButtons();
    }
    SetRevenueState(table::ModeRicerca);
}

// --- object and act -------------------------------------------------------------------------------------------------

void TFormGestEntr::BtnModificaOggettoClick(int page)
{
    if (!beginButtonBracket())
        return;
    TDataSet* head = page == 1 ? m_data->CfReversali : m_data->CfAccertamenti;
    // OGGETTO is read with Field, so its text is not trimmed as the keys are. The closing "0"
    // opens the dialog for editing; BtnLkAttoClick passes "1" to show the same data for reading.
    QStringList io { TrimmedField(head, "IDATTO"), Field(head, "OGGETTO"), TrimmedField(head, "NUMCDR"),
        L("0") };
    if (OpenDialog(Dialog::Oggetto, io) == 1) {
        // io[0] and io[1] are the act and the object as the dialog left them. Both updates take
        // the same list of arguments, so only the id and the function depend on the page.
        QStringList args{page == 1 ? CurrentCollectionOrderId() : CurrentAssessmentId(), io[0], io[1], GetSessionCode()};
        const bool done = page == 1 ? call("pkGestEntrateRev", "fnCFReversaliOggAttUpd", args)
                                    : call("pkGestEntrateAcc", "fnCFAccertamentiOggAttUpd", args);
        if (done) {
            BtnRefreshClick();
            ShowCurrentRevenueMovement();
        }
    }
    SetRevenueState(table::ModeRicerca);
}

// The object and act of the detail shown, to read: no state change.
void TFormGestEntr::BtnLkAttoClick(int page)
{
    // The values come from the detail, not from the head as in BtnModificaOggettoClick, and
    // nothing is written back whatever the dialog returns.
    TDataSet* detail = page == 1 ? m_data->CFDettRev : m_data->CFDettAcc;
    QStringList io { TrimmedField(detail, "IDATTO"), Field(detail, "OGGETTO"), TrimmedField(detail, "NUMCDR"),
        L("1") };
    OpenDialog(Dialog::Oggetto, io);
}

// --- cost centres, destined amount, management code, chapter ----------------------------------------------------

void TFormGestEntr::CostCentresClick(bool own)
{
    // The state is left at the end only if it was entered here; a form that was already modifying
    // goes on doing so. From a state other than these two the dialog does not open.
    const bool wasSearching = State == table::ModeRicerca;
    if (wasSearching)
        SetRevenueState(table::ModeModifica);
    if (State == table::ModeModifica) {
        if (own)
            PanelAcc->PCDettagliAcc->setCurrentIndex(PanelAcc->PCDettagliAcc->currentIndex()); // the split tab stays
        QStringList io{own ? L("1") : L("0"), CurrentAssessmentId(), PanelAcc->NumDettAcc, L("2")};
        OpenDialog(Dialog::DettCdC, io);
        // The flag picks one of the two splits, and only that one is reread.
        reread({own ? m_data->CfDettFinPerCdC : m_data->CfDettFinPerCdCZorak});
        PanelAcc->ShowDetailPanels();
    }
    if (wasSearching)
        SetRevenueState(table::ModeRicerca);
}

void TFormGestEntr::AssessmentDestinedAmountClick()
{
    if (!beginButtonBracket())
        return;
    // The amount sits in the last place, io[5], on the way in and on the way out. DestinationClick
    // uses the same six places with "R" in the fourth.
    QStringList io { QString(), QString(), QString(), L("A"), QString(),
        TrimmedField(m_data->CfAccertamenti, "IMPDEST") };
    if (OpenDialog(Dialog::ImpDest, io) == 1) {
        QStringList args{CurrentAssessmentId(), io[5], GetSessionCode(), L("?")};
        if (call("pkGestEntrateAcc", "fnCFAccertamentiImpDestUpd", args)) {
            reread({m_data->CfAccertamenti});
            PanelAcc->ShowCurrent();
        }
    }
    endAbbandona();
}

void TFormGestEntr::AssessmentCodGestClick()
{
    if (!beginButtonBracket())
        return;
    // The code travels in io[4], both here and in OrderCodGestClick, which puts "REV" in place of
    // "ACC" and fills the second place with the assessment's id.
    QStringList io { TrimmedField(m_data->CfAccertamenti, "IDCAPITOLO"), QString(), L("E"), L("ACC"),
        TrimmedField(m_data->CfAccertamenti, "CODGEST"), QString() };
    if (OpenDialog(Dialog::CodGest, io) == 1) {
        QStringList args{CurrentAssessmentId(), io[4], GetSessionCode()};
        if (call("pkGestEntrateAcc", "fnCFAccCodGestUpd", args)) {
            reread({m_data->CFCodGestAcc, m_data->CfAccertamenti});
            PanelAcc->ShowCurrent();
        }
    }
    endAbbandona();
}

void TFormGestEntr::BtnCambioCapClick()
{
    if (!beginButtonBracket())
        return;
    // The id is kept before the dialog because the refresh may leave the list on another
    // assessment; it is then used to return to this one.
    const QString id = CurrentAssessmentId();
    QStringList io{id, State, ChosenYear(), L("E")};
    if (OpenDialog(Dialog::CambioCap, io) == 1) {
        BtnRefreshClick();
        if (form::HasRows(m_data->CfAccertamenti))
            m_data->CfAccertamenti->locate(L("IDACC"), id.toLongLong());
        ShowCurrentRevenueMovement();
    }
    SetRevenueState(table::ModeRicerca);
}

// --- deletion ------------------------------------------------------------------------------------------------------

void TFormGestEntr::BtnCancellaClick()
{
    // Deletion does not enter the modify state by itself: the user must be in it already, and so
    // hold the lock.
    if (!m_data || State != table::ModeModifica)
        return;
    if (CurrentPage() == 0) {
        if (askDelete()) {
            QStringList args{CurrentAssessmentId(), GetSessionCode(), L("?")};
            if (call("pkGestEntrateAcc", "fnCfAccertamentiDel", args)) {
                // its lock went with it
                reread({m_data->CfAccertamenti, m_views->CfAccertamenti});
                // With no assessment left there is nothing to show, and the form goes to "VISTE";
                // the test on State below then keeps it from being moved to the search state.
                if (form::HasRows(m_data->CfAccertamenti))
                    ShowCurrentRevenueMovement();
                else
                    SetRevenueState(kViste);
            }
        }
        if (State != kViste)
            SetRevenueState(table::ModeRicerca);
        return;
    }
    // the last order of its year goes; any other is cancelled
    refreshKeep(m_data->CfReversali);
    // The orders were reread just above, so whether this is the last one is judged on fresh rows.
    // No bracket is asked for, since the form is already in the modify state.
    if (!CurrentOrderIsLast()) {
        cancelOrder(false);
    } else if (CheckDestinedAmount(PanelRev->LImpDestRev->text(), L("N")) && askDelete()) {
        QStringList args{CurrentCollectionOrderId(), GetSessionCode()};
        if (call("PkGestEntrateRev", "fnCFReversaliDel", args))
            reread({m_data->CfReversali, m_views->CfReversali});
    }
    // When the last order in the list is gone the form falls back to the assessment page if it has
    // rows, and otherwise to "VISTE".
    if (IsEmpty(m_data->CfReversali)) {
        if (form::HasRows(m_data->CfAccertamenti))
            setPage(0);
        else
            SetRevenueState(kViste);
    }
    if (State != kViste) {
        ShowCurrentRevenueMovement();
        SetRevenueState(table::ModeRicerca);
    }
}

// --- generation of a collection order --------------------------------------------------------------------------------

void TFormGestEntr::BtnGenRevClick()
{
    // The menu item leads here as well, hence the test of the button. The lock stands last in the
    // condition, so it is not taken when an earlier test has failed and there would be no one to
    // return it.
    if (!BtnGenRev->isEnabled() || !form::HasRows(m_data->CFDettAcc) || !LockRevenueMovement())
        return;
    QString idAcc = CurrentAssessmentId(), idRev = CurrentCollectionOrderId();
    int result = 2;
    // FailureOf turns a failure of the wizard into a text, so the method carries on and reaches
    // the release at its end. A failure sets the result to 2, and only 1 counts as an order made.
    if (const QString failed = forms::FailureOf([&] { result = runAssessmentWizard(idAcc, idRev, 1, false); }); !failed.isEmpty()) {
        result = 2;
        ShowMsgDlg(FormCaption, failed, IconError, BtnOk);
    }
    if (result == 1) {
        // The filter works from the assessment's current detail, so the assessment page comes to
        // the front before the filter is switched on and the lists are reread.
        if (CurrentPage() == 1)
            setPage(0);
        BtnFiltraPerDettaglio->setChecked(true);
        BtnFiltraPerDettaglioClick();
        repaint();
        reread({m_data->CfAccertamenti, m_data->CFDettAcc, m_data->CFVarAcc, m_data->CfReversali, m_data->CFDettRev, m_data->CfVarRev});
        setPage(1);
        // idRev is used as the wizard left it, to stand on the order that was generated.
        if (form::HasRows(m_data->CfReversali))
            m_data->CfReversali->locate(L("IDREV"), idRev.toLongLong());
        ShowCurrentRevenueMovement();
        SetRevenueButtonStates();
    }
    // The page may by now be 1 although the assessment was locked. The release goes by the
    // remembered lock and so still finds the right movement.
    ReleaseRevenueMovement();
}

// --- collection order: details -------------------------------------------------------------------------------------

void TFormGestEntr::BtnInsRevImpClick()
{
    // The order's own conditions are tested before the state is entered, so a cancelled, printed
    // or listed order costs no lock.
    if (CurrentOrderCancelled() || CurrentOrderPrinted() || CurrentOrderListed() || !enterModifica())
        return;
    QStringList io{CurrentCollectionOrderId(), PanelRev->NumDettRev, table::ModeInserimento, L("1")};
    if (OpenDialog(Dialog::Imputazioni, io) == 1) {
        // CFDettAcc is reread too, because a detail of the order refers to a detail of the
        // assessment through NUMDETTACC.
        reread({m_data->CfReversali, m_data->CFDettRev, m_data->CFDettAcc});
        if (m_data->CFDettRev->locate(L("NUMDETTREV"), io[1].toLongLong())) {
            ShowCurrentRevenueMovement();
            afterDetailSaved();
        }
    }
    SetRevenueState(table::ModeRicerca);
}

void TFormGestEntr::BtnUpdRevImpClick()
{
    if (!enterModifica())
        return;
    // The chapter lock is added inside the modify state, which already holds the order's own.
    // Without it the dialog does not open and the state is left at once.
    if (LockCollectionOrderUEB()) {
        QStringList io{CurrentCollectionOrderId(), PanelRev->NumDettRev, table::ModeModifica, L("1")};
        if (OpenDialog(Dialog::Imputazioni, io) == 1) {
            reread({m_data->CfReversali, m_data->CFDettRev, m_data->CFDettAcc});
            if (m_data->CFDettRev->locate(L("NUMDETTREV"), io[1].toLongLong())) {
                ShowCurrentRevenueMovement();
                afterDetailSaved();
            }
        }
        // The chapter lock goes back before the state is left, again in the reverse of the order
        // of taking.
        if (!ReleaseCollectionOrderUEB())
            return;
    }
    SetRevenueState(table::ModeRicerca);
}

// The only detail of an order cannot simply go: it is set to 0 and a replacement row asked for; a
// replacement not made puts the old amount back.
void TFormGestEntr::BtnDelRevImpClick()
{
    // a printed, listed or cancelled order keeps its details
    if (CurrentOrderCancelled() || CurrentOrderPrinted() || CurrentOrderListed() || !enterModifica())
        return;
    TDataSet* d = m_data->CFDettRev;
    const QString id = CurrentCollectionOrderId(), numDett = TrimmedField(d, "NUMDETTREV");
    // Having rows but fewer than 2 means exactly one detail.
    if (form::HasRows(d) && d->recordCount() < 2) {
        // The amount is read before the first rewrite. With an amount of 150, the row is set to 0,
        // the dialog opens, and if it is not confirmed the row is set back to 150.
        const QString oldAmount = TrimmedField(d, "IMPINI");
        const auto rewrite = [&](const QString& amount) {
            // These fields are read at each call. The details are not reread between the two
            // rewrites, so the second one sends the same values as the first, apart from the
            // amount.
            QStringList args { id, numDett, TrimmedField(d, "IDACC"), TrimmedField(d, "NUMDETTACC"),
                TrimmedField(d, "DTAMOV"), TrimmedField(d, "IDATTO"), Field(d, "OGGETTO"),
                TrimmedField(d, "CODCDR"), amount, QString(), QString(), GetSessionCode() };
            return call("pkGestEntrateRev", "fnCFDettRevUpd", args);
        };
        // If the server refuses the zero, no replacement is asked for and nothing has changed.
        if (rewrite(L("0"))) {
            QStringList io{id, numDett, table::ModeInserimento, L("1")};
            if (OpenDialog(Dialog::Imputazioni, io) == 1) {
                reread({m_data->CfReversali, m_data->CFDettRev, m_data->CFDettAcc, m_data->CfInsDettRev});
                m_data->CFDettRev->locate(L("NUMDETTREV"), io[1].toLongLong());
            } else if (!rewrite(oldAmount)) {
                ShowMsgDlg(tr("Gestione Entrate"),
                           tr("L'importo originale del dettaglio (%1) non è stato ripristinato: correggerlo con \"Modifica\".").arg(oldAmount),
                           IconError, BtnOk);
            }
            // Reached with or without a replacement, so the page shows what the server holds after
            // either outcome.
            reread({m_data->CfReversali, m_data->CFDettRev, m_data->CFDettAcc});
            ShowCurrentRevenueMovement();
        }
    } else if (form::HasRows(d) && askDelete()) {
        // the check's refusal (or a "No" to its question) stops the deletion
        QStringList check { id, numDett, TrimmedField(d, "IDACC"), TrimmedField(d, "NUMDETTACC"),
            TrimmedField(d, "IMPINI"), L("D"), GetSessionCode(), L("?") };
        if (call("PKGestEntrateRev", "fnContrMaggEntr", check)) {
            // The deletion is sent only after the user's yes and the server's check, in that
            // order.
            QStringList args{id, numDett, L("S"), GetSessionCode(), L("S")};
            if (call("pkGestEntrateRev", "fnCFDettRevDel", args)) {
                reread({m_data->CfReversali, m_data->CFDettRev, m_data->CFDettAcc, m_data->CfInsDettRev});
                ShowCurrentRevenueMovement();
            }
        }
    }
    SetRevenueState(table::ModeRicerca);
}

void TFormGestEntr::BtnNoteManImpClick()
{
    // The note is edited without a state or a lock; with any result but 1 it stays as it was.
    QStringList io { TrimmedField(m_data->CFDettRev, "NOTE") };
    if (OpenDialog(Dialog::Note, io) != 1)
        return;
    QStringList args{CurrentCollectionOrderId(), PanelRev->NumDettRev, io[0], GetSessionCode()};
    if (call("PkGestEntrateRev", "fnCFDettRevNoteUpd", args))
        reread({m_data->CFDettRev});
}

void TFormGestEntr::CollectionTypeClick()
{
    if (!beginButtonBracket())
        return;
    TDataSet* d = m_data->CFDettRev;
    const QString flag = TrimmedField(d, "FLTIPORISC");
    // An empty flag is passed to the dialog as "N".
    QStringList io { flag.isEmpty() ? L("N") : flag, TrimmedField(d, "IDTIPORISC"),
        TrimmedField(d, "CODTIPORISC"), TrimmedField(d, "NOTERISC") };
    if (OpenDialog(Dialog::TipiRisc, io) == 1) {
        // Of the four values the id of the type (io[1]) and the note (io[3]) are saved; the flag
        // and the code serve the dialog alone.
        QStringList args{CurrentCollectionOrderId(), PanelRev->NumDettRev, io[1], io[3], GetSessionCode()};
        if (call("pkGestEntrateRev", "fnCFDettRevTipiRiscUpd", args)) {
            BtnRefreshClick();
            ShowCurrentRevenueMovement();
        }
    }
    SetRevenueState(table::ModeRicerca);
}

void TFormGestEntr::FinancialPlanClick()
{
    if (!beginButtonBracket())
        return;
    // The chapter comes from the assessment linked to the order, and the present code from the
    // text shown on the panel. The chosen code returns in the same place, io[2].
    QStringList io { TrimmedField(m_data->CfAccertamenti, "IDCAPITOLO"), L("REV"),
        PanelRev->lCodPFinR->text().trimmed(), QString() };
    if (OpenDialog(Dialog::PianoFin, io) == 1) {
        QStringList args{CurrentCollectionOrderId(), PanelRev->NumDettRev, io[2], GetSessionCode()};
        if (call("pkGestEntrateRev", "fnCFDettRevPFinUpd", args)) {
            reread({m_data->CFDettRev});
            PanelRev->ShowDetailPanels();
        }
    }
    endAbbandona();
}

void TFormGestEntr::DestinationClick()
{
    if (!beginButtonBracket())
        return;
    TDataSet* o = m_data->CfReversali;
    QStringList io { TrimmedField(o, "IMPDESTACC"), TrimmedField(o, "DISPIMPDESTACC"),
        TrimmedField(o, "IDCAPITOLO"), L("R"), TrimmedField(o, "IDDEST"), TrimmedField(o, "IMPDESTREV") };
    // The amount is checked with "S", so the server sees the figure just entered. The check runs
    // only after the dialog is confirmed, and a refusal leaves the order as it was.
    if (OpenDialog(Dialog::ImpDest, io) == 1 && CheckDestinedAmount(io[5], L("S"))) {
        QStringList args{CurrentCollectionOrderId(), io[4], io[5], GetSessionCode()};
        if (call("pkGestEntrateRev", "fnCFReversaliDestUpd", args)) {
            reread({o});
            PanelRev->ShowCurrent();
        }
    }
    endAbbandona();
}

void TFormGestEntr::BtnReversaleSostClick()
{
    TDataSet* o = m_data->CfReversali;
    const bool cancelled = CurrentOrderCancelled();
    // For a cancelled order the dialog is a list to read: the stamp and the substitute's id are
    // held back and the fifth place is "1". Otherwise it gets the order's stamp and works on the
    // order itself.
    QStringList io { TrimmedField(o, "ESER"), CurrentCollectionOrderId(),
        cancelled ? QString() : PanelRev->LockStampRev, cancelled ? QString() : TrimmedField(o, "IDREVSOST"),
        cancelled ? L("1") : L("0"),
        cancelled ? tr("Elenco Reversali Sostitutive") : tr("Gestione Reversale Sotituita"), FormUser,
        FormRights };
    OpenDialog(Dialog::RevSostitutiva, io);
    // Only the editing variant can have altered the order, so only then are the lists reread.
    if (!cancelled) {
        reread({o, m_data->CFRevSost});
        PanelRev->ShowCurrent();
    }
    PanelRev->BtnReversaleSost->setToolTip(cancelled ? tr("Elenco Reversali Sostitutive") : tr("Gestione Reversale Sostitutiva"));
}

void TFormGestEntr::CoverageClick()
{
    if (!beginButtonBracket())
        return;
    // This list is needed by the dialog alone. It is opened just before it and closed below
    // whether or not the dialog was confirmed.
    openSafe(m_data->CFRevProvvCopert);
    QStringList io { CurrentCollectionOrderId(), L("E"), TrimmedField(m_data->CfReversali, "FLACOPERTURA") };
    if (OpenDialog(Dialog::FlagCopertura, io) == 1) {
        QStringList args{CurrentCollectionOrderId(), io[2], GetSessionCode()};
        if (call("PkGestEntrateRev", "fnCFRevFlagCopUpd", args)) {
            BtnRefreshClick();
            ShowCurrentRevenueMovement();
        }
    }
    if (m_data->CFRevProvvCopert)
        m_data->CFRevProvvCopert->close();
    SetRevenueState(table::ModeRicerca);
}

void TFormGestEntr::TreasuryAccountClick()
{
    if (!beginButtonBracket())
        return;
    // The account goes in and comes back in the first place, io[0].
    QStringList io { TrimmedField(m_data->CfReversali, "CODCONTOTESOR"), L("E") };
    if (OpenDialog(Dialog::ContoTesor, io) == 1) {
        QStringList args{CurrentCollectionOrderId(), io[0], GetSessionCode()};
        if (call("PkGestEntrateRev", "fnCFRevContoTesor", args)) {
            BtnRefreshClick();
            ShowCurrentRevenueMovement();
        }
    }
    SetRevenueState(table::ModeRicerca);
}

void TFormGestEntr::BtnBolloClick()
{
    if (!beginButtonBracket())
        return;
    TDataSet* o = m_data->CfReversali;
    // The three values being edited fill places 1 to 3 and are sent on in that order.
    QStringList io { L("E"), TrimmedField(o, "BOLLO"), TrimmedField(o, "CODSPESE"),
        TrimmedField(o, "CODTIPOIMP") };
    if (OpenDialog(Dialog::BolloMand, io) == 1) {
        QStringList args{CurrentCollectionOrderId(), io[1], io[2], io[3], GetSessionCode()};
        if (call("PkGestEntrateRev", "fnCFRevBolloSpeImputazUpd", args)) {
            reread({o});
            ShowCurrentRevenueMovement();
        }
    }
    SetRevenueState(table::ModeRicerca);
}

void TFormGestEntr::OrderCodGestClick()
{
    if (!beginButtonBracket())
        return;
    TDataSet* o = m_data->CfReversali;
    QStringList io { TrimmedField(o, "IDCAPITOLO"), TrimmedField(o, "IDACC"), L("E"), L("REV"),
        TrimmedField(o, "CODGEST"), QString() };
    if (OpenDialog(Dialog::CodGest, io) == 1) {
        QStringList args{CurrentCollectionOrderId(), io[4], GetSessionCode()};
        if (call("pkGestEntrateRev", "fnCFRevCodGestUpd", args)) {
            // The list of codes is reread as well as the order, since both hold the management
            // code.
            reread({m_data->CfCodGestRev, o});
            PanelRev->ShowCurrent();
        }
    }
    endAbbandona();
}

void TFormGestEntr::BtnECClick()
{
    BtnModificaClick();
    if (State == table::ModeModifica) {
        TDataSet* o = m_data->CfReversali;
        QStringList io { CurrentCollectionOrderId(), TrimmedField(o, "DTAINIZIO"), TrimmedField(o, "DTAFINE"),
            L("0") };
        // No stored function is called here after the dialog; a confirmed result leads straight to
        // the refresh.
        if (OpenDialog(Dialog::DateEC, io) == 1) {
            BtnRefreshClick();
            ShowCurrentRevenueMovement();
        }
    }
    SetRevenueState(table::ModeRicerca);
}

void TFormGestEntr::BtnCambioAccertamentoClick()
{
    if (!beginButtonBracket())
        return;
    // The first place starts empty and comes back with the assessment that the order is to be
    // moved to.
    QStringList io{QString(), L("R")};
    if (OpenDialog(Dialog::AccBEc, io) == 1) {
        QStringList args{CurrentCollectionOrderId(), io[0], GetSessionCode(), L("?")};
        if (call("pkGestEntrateRev", "fnCambioAcc", args)) {
            // In the assessments mode the orders listed are those of the assessment shown. An
            // order moved to another one drops out of that list, so the assessment page is brought
            // to the front first.
            if (FormMode == ModeAssessments)
                setPage(0);
            BtnRefreshClick();
            ShowCurrentRevenueMovement();
        }
    }
    SetRevenueState(table::ModeRicerca);
}

// --- cancellation, deletion with compaction, print date ------------------------------------------------------------

// The check, the dialog and the cancellation; inside the edit bracket when `bracket`.
void TFormGestEntr::cancelOrder(bool bracket)
{
    // The bracket is asked for by BtnAnnRevClick. BtnCancellaClick is already in the modify state,
    // passes false and leaves the state itself.
    if (bracket && !BeginCollectionOrderEdit())
        return;
    if (CheckDestinedAmount(PanelRev->LImpDestRev->text(), L("N"))) {
        const QDate shown = PanelRev->EdtDataAnn->Date();
        // A date already on the panel is offered in ISO form, 5 March 2024 as "2024-03-05"; an
        // invalid one becomes an empty text.
        QStringList io{L("1"), CurrentCollectionOrderId(), shown.isValid() ? shown.toString(Qt::ISODate) : QString(),
                       PanelRev->MMotivAnn->toPlainText()};
        if (OpenDialog(Dialog::Annullamento, io) == 1 && !io[1].trimmed().isEmpty()) {
            // The order's id is taken from the dialog's list and not asked for again, so an id
            // emptied there stops the cancellation.
            QStringList args{io[1].trimmed(), io[2], io[3], GetSessionCode(), L("?")};
            call("PkGestEntrateRev", "fnCFReversaliAnn", args);
        }
        // The order is reread even when the dialog was not confirmed or the call was refused.
        reread({m_data->CfReversali});
        ShowCurrentRevenueMovement();
    }
    // The bracket closes here also when the destined amount check refused the cancellation.
    if (bracket)
        EndCollectionOrderEdit();
}

void TFormGestEntr::BtnAnnRevClick() { cancelOrder(true); }

// Not confirmed or refused, the edit bracket stays open: the user leaves it with "Abbandona".
void TFormGestEntr::BtnCancellaCompClick()
{
    // The check precedes the bracket, so a refusal leaves no lock behind.
    if (!CheckDestinedAmount(PanelRev->LImpDestRev->text(), L("N")) || !BeginCollectionOrderEdit())
        return;
    if (ShowMsgDlg(tr("Gestione Entrata"), tr("Cancellazione con Compattazione automatica"), IconWarning, BtnOk | corvan::BtnAnnulla) !=
        ResultOk)
        return;
    QStringList args{CurrentCollectionOrderId(), GetSessionCode()};
    if (!call("PkGestEntrateRev", "fnCFReversaliDel", args))
        return;
    reread({m_data->CfReversali, m_views->CfReversali});
    // In the assessments mode an empty list of orders still leaves an assessment to show; in the
    // other mode the form goes to "VISTE", where there is no movement to draw.
    if (IsEmpty(m_data->CfReversali)) {
        if (FormMode == ModeAssessments)
            setPage(0);
        else if (State != kViste)
            SetRevenueState(kViste);
    }
    if (State != kViste)
        ShowCurrentRevenueMovement();
    EndCollectionOrderEdit();
}

void TFormGestEntr::BtnAnnStampaClick()
{
    if (!enterModifica())
        return;
    QStringList io { CurrentCollectionOrderId(), ChosenYear(),
        TrimmedField(m_data->CfReversali, "DTASTAMPA") };
    if (OpenDialog(Dialog::AnnullaStampa, io) == 1) {
        // The dialog does its own work and no stored function is called from here, so the order is
        // reread to bring in the new print date.
        reread({m_data->CfReversali});
        ShowCurrentRevenueMovement();
    }
    SetRevenueState(table::ModeRicerca);
}

void TFormGestEntr::OrderPrintClick()
{
    // The panel is disabled while the print dialog is open and enabled again after it. The reread
    // then brings in what the print changed on the order.
    PanelRev->setEnabled(false);
    QStringList io{FormCaption, FormUser, L("R")};
    OpenDialog(Dialog::StampaRevMand, io);
    PanelRev->setEnabled(true);
    reread({m_data->CfReversali});
    ShowCurrentRevenueMovement();
}

// --- reductions of the order's detail ----------------------------------------------------------------------------------

void TFormGestEntr::RevVariationClick(bool modify)
{
    TDataSet* reductions = m_data->CfVarRev;
    // A reduction needs a detail, and modifying one needs an existing reduction. The state is
    // entered last, once the rest holds.
    if (!form::HasRows(m_data->CFDettRev) || (modify && !form::HasRows(reductions)) || CurrentOrderCancelled() || !enterModifica())
        return;
    // The detail's number is copied now, because the rereads below may change the row from which
    // the panel takes it.
    const QString numDett = PanelRev->NumDettRev;
    QStringList io{CurrentCollectionOrderId(), numDett, modify ? PanelRev->NumStornoRev : QString(), modify ? table::ModeModifica : table::ModeInserimento,
                   L("1")};
    if (OpenDialog(Dialog::Variazioni, io) == 1) {
        reread({m_data->CfReversali, m_data->CFDettRev});
        // The reductions are reread after their detail has been found again, since they belong to
        // the current one.
        if (m_data->CFDettRev->locate(L("NUMDETTREV"), numDett.toLongLong()))
            reread({reductions});
        const bool found = reductions->active() && reductions->locate(L("NUMSTORNOREV"), io[2].toLongLong());
        // The same rule as for the assessment's variations: a new one refreshes the page even if
        // not found, a modified one has to be found.
        if (found || !modify) {
            ShowCurrentRevenueMovement();
            afterDetailSaved();
        }
    }
    SetRevenueState(table::ModeRicerca);
}

void TFormGestEntr::BtnDelRevVarClick()
{
    if (!form::HasRows(m_data->CfVarRev) || CurrentOrderCancelled())
        return;
    // The state is entered before the question here, and a "No" still reaches the return to the
    // search state below.
    if (enterModifica() && askDelete()) {
        QStringList args{CurrentCollectionOrderId(), PanelRev->NumDettRev, PanelRev->NumStornoRev, GetSessionCode(), L("S")};
        if (call("pkGestEntrateRev", "fnCFStorniRevDel", args)) {
            reread({m_data->CfReversali, m_data->CFDettRev, m_data->CfVarRev, m_data->CFDettAcc});
            ShowCurrentRevenueMovement();
        }
    }
    SetRevenueState(table::ModeRicerca);
}

// --- the payment order that pays a withholding over ---------------------------------------------------------------------

// No lock and no state change: the server refuses what another session holds.
void TFormGestEntr::BtnGeneraMandClick()
{
    TDataSet* d = m_data->CFDettRev;
    // The detail must have an IDMAND and no IDMANDDAREV yet. Once the payment order exists and the
    // details are reread, IDMANDDAREV is filled and a second click stops here.
    if (!form::HasRows(d) || TrimmedField(d, "IDMAND").isEmpty() || !TrimmedField(d, "IDMANDDAREV").isEmpty()
        || CurrentOrderCancelled())
        return;
    QStringList args{CurrentCollectionOrderId(), PanelRev->NumDettRev, form::WorkingDateText(), GetSessionCode()};
    if (!call("pkRitenute", "fnMandDaRev", args))
        return;
    // The order, its details and the two lists of linked payment orders are reread, so that the
    // panels and the buttons below see the new link.
    reread({m_data->CfReversali, m_data->CFDettRev, m_data->CfDettRevMand, m_data->CFMandDaRev});
    PanelRev->ShowDetailPanels();
    updateDetailButtons();
    ShowMsgDlg(FormCaption, tr("Generazione effettuata con successo"), IconInfo, BtnOk);
}

} // namespace corvan::revenue
