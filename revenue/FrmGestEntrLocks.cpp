// The revenue form's locks: the assessment and the collection order shown are locked on entering
// "MODIFICA" and given back when the form leaves it or closes; and the commands of the movement
// pages, which wait for their operations.

#include "revenue/FrmGestEntr.h"

#include "base/MsgDlg.h"
#include "core/data/CVOraSession.h"
#include "core/data/CVOraQuery.h"
#include "core/data/StoredCall.h"
#include "core/table/DataSetHelpers.h"
#include "creditors/FrmDebCred.h"
#include "creditors/FrmDettCredDeb.h"
#include "movements/DMGestGenerale.h"
#include "revenue/PanelAccertamento.h"
#include "revenue/PanelReversale.h"
#include "revenue/data/DMGestEntrata.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace corvan::revenue {

namespace {

// Takes and gives back the server's locks through stored functions, and ties the buttons, menu
// items and panel signals to their handlers. A successful lock is remembered in m_lockedPage (0
// for the assessment, 1 for the order, -1 after a release) and m_lockedId, and the release goes by
// that memory rather than by the row shown. The lock's new stamp is stored on the movement's panel
// and serves for the next request. The panels and buttons must exist before connectOperations
// runs.
QString L(const char* s) { return QString::fromLatin1(s); }

// The row of `list` whose `key` is `id`, its lock stamp; the list does not move.
QString RowStamp(TDataSet* list, const char* key, const QString& id)
{
    // A list that is closed, empty or lacks one of the two fields gives an empty stamp.
    if (!list || !list->active() || list->isEmpty())
        return QString();
    const TField* k = list->findField(L(key));
    const TField* stamp = list->findField(L("TMSLOCK"));
    if (!k || !stamp)
        return QString();
    // The search covers the rows fetched so far and compares keys as trimmed text. A movement
    // whose row has not been fetched gives an empty stamp.
    for (int row = 0; row < list->fetchedRecordCount(); ++row)
        if (list->valueAt(row, k->index()).toString().trimmed() == id)
            return list->valueAt(row, stamp->index()).toString().trimmed();
    return QString();
}

} // namespace

// A lock is asked with the stamp read with the movement shown (never an empty one); the stamp the
// server gives back replaces it.
bool TFormGestEntr::LockAssessment()
{
    const QString id = CurrentAssessmentId();
    if (id.isEmpty()) {
        ShowMsgDlg(tr("Gestione Accertamenti"), tr("Nessun accertamento selezionato"), IconInfo, BtnOk);
        return false;
    }
    // the stamp of the assessment the page shows, else the one its list read
    QString stamp
        = table::Field(m_data->CfAccertamenti, "IDACC").trimmed() == id ? PanelAcc->LockStampAcc : QString();
    // The panel's stamp counts only if its list stands on the movement to lock. If the list stands
    // on IDACC 120 and the current id is 125, the panel's stamp is dropped and the one in row 125
    // is looked up.
    if (stamp.isEmpty())
        stamp = RowStamp(m_data->CfAccertamenti, "IDACC", id);
    // The "?" marks the place where the call puts its result, so args is read again after it.
    QStringList args{id, GetSessionCode(), stamp, L("?")};
    if (!CallStoredFunction(proc(), L("pkGestEntrateAcc"), L("fnCFAccCFRevRlkDph"), args))
        return false;
    // The stamp and the memory of the lock change only after success; a refused call leaves both
    // as they were.
    PanelAcc->LockStampAcc = args.value(3);
    m_lockedPage = 0;
    m_lockedId = id;
    return true;
}

bool TFormGestEntr::ReleaseAssessment()
{
    // An id is taken only when the remembered lock is an assessment's, so a lock on an order is
    // not released through this function.
    const QString id = m_lockedPage == 0 ? m_lockedId : QString();
    if (id.isEmpty()) // nothing of ours to give back
        return false;
    QStringList args{id, GetSessionCode()};
    const bool done = CallStoredFunction(proc(), L("pkGestEntrateAcc"), L("fnCfAccCfRevRls"), args);
    // The memory is cleared even when the call fails. A second release then returns false without
    // going to the server.
    m_lockedPage = -1;
    m_lockedId.clear();
    return done;
}

bool TFormGestEntr::LockCollectionOrder()
{
    const QString id = CurrentCollectionOrderId();
    if (id.isEmpty()) {
        ShowMsgDlg(tr("Gestione Reversali"), tr("Nessuna reversale selezionata"), IconInfo, BtnOk);
        return false;
    }
    QString stamp
        = table::Field(m_data->CfReversali, "IDREV").trimmed() == id ? PanelRev->LockStampRev : QString();
    // The same fallback as for the assessment, with IDREV as the key.
    if (stamp.isEmpty())
        stamp = RowStamp(m_data->CfReversali, "IDREV", id);
    QStringList args{id, GetSessionCode(), stamp, L("S"), L("?"), L("?")};
    if (!CallStoredFunction(proc(), L("pkGestEntrateRev"), L("fnCFRevCFAccRlkDph"), args))
        return false;
    // This function has two result places, at 4 and 5; the stamp is taken from 5.
    PanelRev->LockStampRev = args.value(5);
    m_lockedPage = 1;
    m_lockedId = id;
    return true;
}

bool TFormGestEntr::ReleaseCollectionOrder()
{
    // The counterpart of ReleaseAssessment for page 1, with the same clearing of the memory
    // whatever the call returns.
    const QString id = m_lockedPage == 1 ? m_lockedId : QString();
    if (id.isEmpty())
        return false;
    QStringList args{id, GetSessionCode(), L("S")};
    const bool done = CallStoredFunction(proc(), L("pkGestEntrateRev"), L("fnCfRevCfAccRls"), args);
    m_lockedPage = -1;
    m_lockedId.clear();
    return done;
}

// Page 1 locks the order and any other page the assessment.
bool TFormGestEntr::LockRevenueMovement() { return CurrentPage() == 1 ? LockCollectionOrder() : LockAssessment(); }

// The movement locked on entering "MODIFICA", whichever page is shown now.
bool TFormGestEntr::ReleaseRevenueMovement()
{
    // The page may have changed since the lock was taken, as in BtnGenRevClick, so the choice
    // rests on m_lockedPage. With -1 there is nothing to release and the result is false.
    switch (m_lockedPage) {
    case 0: return ReleaseAssessment();
    case 1: return ReleaseCollectionOrder();
    default: return false;
    }
}

// --- the register of debtors and a detail's debtor ------------------------------------------------------

void TFormGestEntr::BtnAnagrDebClick()
{
    // A register that is already open, or a disabled button, stops the command before anything
    // changes.
    if (creditors::TFormDebCred::OpenInstance() || !BtnAnagrDeb->isEnabled())
        return;
    BtnAnagrDeb->setEnabled(false);
    creditors::TFormDebCred::ShowForm(FormCaption, FormUser, FormRights);
    movements::TDMGestGenerale* g = movements::TDMGestGenerale::instance();
    // The register may have been edited in the form just shown, so its list is reread, but only if
    // it was open.
    if (g && g->CfAnagrDebNoOrd && g->CfAnagrDebNoOrd->active())
        refreshKeep(g->CfAnagrDebNoOrd);
    BtnAnagrDeb->setEnabled(true);
}

void TFormGestEntr::BtnDettCredClick(int page)
{
    // The debtor's id is read from the text shown on the page's panel; with no text there is no
    // form to open.
    const QString id = (page == 1 ? PanelRev->DBTextDebRev : PanelAcc->DBTextDebAcc)->text().trimmed();
    if (id.isEmpty())
        return;
    creditors::TFormDettCredDeb::ShowForm(session(), proc(), id, this);
}

// --- the commands of the operations ------------------------------------------------------------------------

void TFormGestEntr::connectOperations()
{
    // This must run once per form: Qt adds a further connection at each connect with a lambda, and
    // a second run would fire each command twice. The form is the context object, so the
    // connections end with it.
    connect(PanelAcc, &TPanelAccertamento::nodeChosen, this, [this] { DbTreeDebAccChange(); });
    connect(PanelRev, &TPanelReversale::nodeChosen, this, [this] { DBTreeDebRevChange(); });
    connect(PanelAcc->BtnDettCredAcc, &QPushButton::clicked, this, [this] { BtnDettCredClick(0); });
    connect(PanelRev->BtnDettCredRev, &QPushButton::clicked, this, [this] { BtnDettCredClick(1); });
    // The two helpers differ in the signal alone: clicked for buttons, triggered for menu actions.
    const auto on = [this](QAbstractButton* b, std::function<void()> handler) { connect(b, &QAbstractButton::clicked, this, handler); };
    const auto item = [this](QAction* a, std::function<void()> handler) { connect(a, &QAction::triggered, this, handler); };
    on(BtnCancella, [this] { BtnCancellaClick(); });
    // The menu item and the button share one handler, so checks on the command belong in the
    // handler, as BtnGenRevClick does with its button's enabled state.
    item(Cancella1, [this] { BtnCancellaClick(); });
    on(BtnAnnRev, [this] { BtnAnnRevClick(); });
    on(BtnCancellaComp, [this] { BtnCancellaCompClick(); });
    on(BtnAnnStampa, [this] { BtnAnnStampaClick(); });
    on(BtnCambioCap, [this] { BtnCambioCapClick(); });
    on(BtnCambioAccertamento, [this] { BtnCambioAccertamentoClick(); });
    on(BtnGenRev, [this] { BtnGenRevClick(); });
    item(GeneraNuovaReversale1, [this] { BtnGenRevClick(); });
    on(BtnEC, [this] { BtnECClick(); });
    on(PanelAcc->btnInsAccImp, [this] { BtnInsAccImpClick(); });
    on(PanelAcc->BtnUpdAccImp, [this] { BtnUpdAccImpClick(); });
    on(PanelAcc->BtnDelAccImp, [this] { BtnDelAccImpClick(); });
    // The flag tells the shared handler whether to insert (false) or modify (true); the order's
    // reductions below use it the same way.
    on(PanelAcc->BtnInsAccVar, [this] { AccVariationClick(false); });
    on(PanelAcc->BtnUpdAccVar, [this] { AccVariationClick(true); });
    on(PanelAcc->BtnDelAccVar, [this] { BtnDelAccVarClick(); });
    on(PanelAcc->BtnStornaTest, [this] { BtnStornaTestClick(); });
    on(PanelAcc->BtnUpdCorvan, [this] { CostCentresClick(true); });
    on(PanelAcc->BtnUpdZorak, [this] { CostCentresClick(false); });
    // The number is the page: 0 for the assessment, 1 for the order. Here the handler relies on it
    // and not on the page in front.
    on(PanelAcc->BtnModificaOggetto, [this] { BtnModificaOggettoClick(0); });
    on(PanelRev->BtnModificaOggettoRev, [this] { BtnModificaOggettoClick(1); });
    on(PanelAcc->BtnLkAttoAcc, [this] { BtnLkAttoClick(0); });
    on(PanelRev->BtnLkAttoRev, [this] { BtnLkAttoClick(1); });
    // The invoice buttons of both panels lead to one handler without a page number; it finds its
    // page through CurrentPage().
    for (QPushButton* b : {PanelAcc->BtnInsAccFat, PanelRev->BtnInsRevFat})
        on(b, [this] { InvoiceInsertClick(); });
    for (QPushButton* b : {PanelAcc->BtnUpdAccFat, PanelRev->BtnUpdRevFat})
        on(b, [this] { InvoiceUpdateClick(); });
    for (QPushButton* b : {PanelAcc->BtnDelAccFat, PanelRev->BtnDelRevFat})
        on(b, [this] { InvoiceDeleteClick(); });
    on(PanelRev->BtnInsRevImp, [this] { BtnInsRevImpClick(); });
    on(PanelRev->BtnUpdRevImp, [this] { BtnUpdRevImpClick(); });
    on(PanelRev->BtnDelRevImp, [this] { BtnDelRevImpClick(); });
    on(PanelRev->BtnNoteManImp, [this] { BtnNoteManImpClick(); });
    on(PanelRev->BtnReversaleSost, [this] { BtnReversaleSostClick(); });
    on(PanelRev->BtnBollo, [this] { BtnBolloClick(); });
    // These commands come from the panels' own signals instead of buttons.
    connect(PanelAcc, &TPanelAccertamento::destinedAmountClicked, this, [this] { AssessmentDestinedAmountClick(); });
    connect(PanelAcc, &TPanelAccertamento::managementCodeClicked, this, [this] { AssessmentCodGestClick(); });
    connect(PanelRev, &TPanelReversale::destinationClicked, this, [this] { DestinationClick(); });
    connect(PanelRev, &TPanelReversale::managementCodeClicked, this, [this] { OrderCodGestClick(); });
    connect(PanelRev, &TPanelReversale::financialPlanClicked, this, [this] { FinancialPlanClick(); });
    connect(PanelRev, &TPanelReversale::coverageClicked, this, [this] { CoverageClick(); });
    connect(PanelRev, &TPanelReversale::treasuryAccountClicked, this, [this] { TreasuryAccountClick(); });
    connect(PanelRev, &TPanelReversale::collectionTypeClicked, this, [this] { CollectionTypeClick(); });
    on(PanelRev->BtnInsRevVar, [this] { RevVariationClick(false); });
    on(PanelRev->BtnUpdRevVar, [this] { RevVariationClick(true); });
    on(PanelRev->BtnDelRevVar, [this] { BtnDelRevVarClick(); });
    on(PanelRev->BtnGeneraMand, [this] { BtnGeneraMandClick(); });
    // the print of the movement of the page, and the assessment's layout
    item(StampaStd, [this] { StampaStdClick(); });
    item(StampaPers, [this] { StampaPersClick(); });
    item(ModificaReport, [this] { ModificaReportClick(); });
    // The page is asked for at the click, not when the connection is made, so one button prints
    // from either page.
    on(btnStampa, [this] {
        if (CurrentPage() == 1)
            OrderPrintClick();
        else
            AssessmentPrintClick();
    });
}

} // namespace corvan::revenue
