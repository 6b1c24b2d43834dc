/*
 * Leads the user through making an assessment and, for one kind, the collection order that goes
 * with it. TAssessmentRun holds the steps on header, debtor rows, generation and lock, while
 * TFormNewAcc adds the kinds, the two modes and the order of the pages. ShowForm is the way in:
 * Setup picks the first page, FormShow prepares the lists, then nextFrom and leaveBackwards do the
 * work of leaving a page and PageChange that of entering one. These steps share the id and lock
 * stamp in m_hold, so the header must be inserted and held before the rows can be edited.
 */
#include "revenue/FrmNewAcc.h"
#include "revenue/FrameGeneraRev.h"

#include "budget/structure/FramCapArt.h"
#include "base/MsgDlg.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/forms/ChildWidgets.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/main/FrmDMMain.h"
#include "core/menu/CommandDispatcher.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/DialogHelpers.h"
#include "core/table/FormTable.h"
#include "expenditure/FrameDettImp.h"
#include "expenditure/data/MovementQueries.h"
#include "movements/DMGestGenerale.h"
#include "movements/FrmDlgAtti.h"
#include "movements/MovementFormTools.h"
#include "movements/MovementLabels.h"
#include "movements/WizardParts.h"
#include "revenue/FrameTestataAcc.h"
#include "revenue/FrmGestEntr.h"
#include "revenue/FrmNewAccPanel.h"
#include "revenue/data/DMGestEntrata.h"
#include "revenue/data/RevenueQueries.h"

#include <QApplication>
#include <QBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>

namespace corvan::revenue {

using namespace table;
using movements::TDMGestGenerale;

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }


// The last year whose final account is closed (option ESERCONSCHIUSO), 0 when none is given.
int ClosedYear(TCVOraSession* session)
{
    // Without a session the answer is 0, which FormShow takes as no closed year.
    if (!session)
        return 0;
    // Only the column is upper-cased, so the name bound below must itself be in capitals.
    TCVOraQuery q(session, QStringLiteral("SELECT OPZIONE FROM CFOPZIONI WHERE UPPER(DESOPZIONE) = :NOME"));
    q.paramByName(QStringLiteral("NOME")).setAsString(QStringLiteral("ESERCONSCHIUSO"));
    q.open();
    if (!q.active() || q.isEmpty())
        return 0;
    // Text that is not a whole number gives 0 as well, the same as a missing option.
    return q.fieldByName(QStringLiteral("OPZIONE"))->asString().trimmed().toInt();
}

} // namespace


// --- the run of a new assessment -------------------------------------------------------------------

TCVOraQuery* TAssessmentRun::addRowsQuery(const char* name, TDataSource* head, TDataSource** source)
{
    // The parameter :IDACC bears the name of the head's key column, so the rows can follow the
    // assessment on which the head stands. Without the data module the query is built with no
    // session.
    TDMGestGenerale* dm = TDMGestGenerale::instance();
    return TypedRevenue(expenditure::AddMovementQuery(
        this, dm ? dm->Session() : nullptr, L(name), L("SELECT * FROM VWFRMCFDETTACC WHERE IDACC = :IDACC ORDER BY DENOMINAZIONE"), source,
        {L("DESTIPOATTO"), L("OGGETTO"), L("DESCDC")}, head, L("IDACC;NUMDETTACC")));
}

const QString& TAssessmentRun::DetailMode() const { return FrameDettAcc->Mode(); }

void TAssessmentRun::startRun(bool cyclic)
{
    m_cyclic = cyclic;
    m_path.restart();
    m_hold.Clear();
    m_idRev.clear();
    FrameDettAcc->SetMovement(QString(), QString());
    // UpdateButtons allows going back, and PageValid accepts the rows, in this mode only, so a run
    // has to start in it.
    FrameDettAcc->SetMode(table::ModeRicerca);
    if (TFormGestEntr* f = TFormGestEntr::instance())
        FrameDettAcc->SetRegisterCaller(f->windowTitle(), QString(), QString());
}

void TAssessmentRun::connectRun()
{
    connectWizardButtons();
    connect(Testata, &TFrameTestataAcc::changed, this, [this] { UpdateButtons(); });
    connect(FrameDettAcc, &expenditure::TFrameDettImp::modeChanged, this, [this] { UpdateButtons(); });
    connect(FrameDettAcc, &expenditure::TFrameDettImp::detailsChanged, this, [this] { UpdateButtons(); });
    connect(FrameGenera, &expenditure::TFrameGenera::stateChanged, this, [this] { UpdateButtons(); });
    // A confirmed collection order ends the run by itself, as if "Fine" had been pressed. The
    // buttons are brought up to date before the finishing starts.
    connect(FrameGenera, &expenditure::TFrameGenera::confirmationSucceeded, this, [this] {
        UpdateButtons();
        BtnFineClick();
    });
}

QString TAssessmentRun::workingYear() const
{
    TFormGestEntr* f = TFormGestEntr::instance();
    return movements::WizardYear(f ? f->ChosenYear() : QString());
}

void TAssessmentRun::placePanel(bool onDetails)
{
    PCastelletto->PlaceOn(onDetails ? m_detailColumn : m_headerPage, onDetails);
    // The panel's width and height follow from the same flag inside PlaceOn; only the header's
    // destined amount is left to hide here.
    if (!onDetails) {
        Testata->LblImpDest->hide();
        Testata->EdtImpDest->hide();
    }
}

void TAssessmentRun::followHeaderDestinations()
{
    // closeRun reads this flag to know that the shared query was moved onto the wizard's header
    // and has to be moved back.
    m_destinationsFollowHeader = true;
    if (TDMGestGenerale* dm = TDMGestGenerale::instance()) {
        // The query is closed before its master changes and refreshed afterwards, so its rows are
        // read for the new chapter and not for the old one.
        dm->VwFrmCfDestUso->close();
        dm->VwFrmCfDestUso->setMasterSource(Testata->FramCapArt->GetDSCapitoliPeg());
        table::RefreshKeepingPosition(dm->VwFrmCfDestUso);
    }
}

void TAssessmentRun::enterDetails()
{
    placePanel(true);
    FrameDettAcc->SetMode(table::ModeRicerca);
    // Coming back from the generation, the rows are already there and stay as the user left them.
    // Only a forward entry reads the chapter again and loads the rows from the header.
    if (!m_path.back) {
        Testata->RefreshChapterFigures();
        FrameDettAcc->ApplyChapterCostCentres(Testata->IdCapitolo());
        FrameDettAcc->CaricaDaDettaglio();
    }
}

bool TAssessmentRun::insertHeader()
{
    // An empty id means that nothing was inserted; the hold is then left as it was.
    const QString id = Testata->Insert();
    if (id.isEmpty())
        return false;
    // The hold must carry the new id before showAssessment, which reads the queries by it. The
    // lock flag is reset because a cyclic run may have held another assessment before this one.
    m_hold.idAcc = id;
    m_hold.locked = false;
    showAssessment();
    return true;
}

bool TAssessmentRun::holdHeader()
{
    if (!insertHeader())
        return false;
    // The lock comes after the insert because it needs the id and the stamp that showAssessment
    // has just read. When it fails, the new assessment is deleted and false keeps the user on the
    // header page.
    if (!m_hold.Lock()) {
        deleteAssessment();
        return false;
    }
    // The initial amount is taken from the header, since the stored call behind the panel gives
    // back only the other totals.
    PCastelletto->RefreshAssessment(m_hold.idAcc, Testata->EdtImp->GetAmount());
    // The chapter is read again after the insert, because the new assessment can change its
    // figures.
    Testata->RefreshChapterFigures();
    return true;
}

// After the rows page the hold is already locked; in mode 1 only the stamp has been read, and the
// flag passed tells the two cases apart.
bool TAssessmentRun::enterGeneration() { return FrameGenera->Enter(m_hold.idAcc, m_hold.lockStamp, m_hold.locked); }

// Returns true also when there is nothing to delete, so callers need not check first. False means
// that the deletion itself failed, and the lists are then not read again.
bool TAssessmentRun::deleteAssessment()
{
    // only the assessment this run made and still holds
    if (m_hold.idAcc.isEmpty() || !madeHere())
        return true;
    if (!m_hold.Delete())
        return false;
    // Both lists are read again so that the deleted assessment no longer stands in them.
    showAssessment();
    return true;
}

// The assessment made is the wizard's current one, with its debtor rows.
void TAssessmentRun::showAssessment() { ReadAssessment(m_head, m_rows, m_hold, FrameDettAcc, Testata->IdCapitolo()); }

void TAssessmentRun::closeRun(int result)
{
    // nothing the run took outlives the window: the session rows and invoice locks of the
    // generation, the lock on the assessment
    if (!FrameGenera->Confirmed())
        FrameGenera->Leave();
    m_hold.Release();
    FrameDettAcc->Close();
    closeOwn();
    TDMGestGenerale* dm = TDMGestGenerale::instance();
    // The shared query goes back to the data module's own chapters before the wizard and its
    // header are freed; otherwise it would keep following a source taken from this window.
    if (dm && m_destinationsFollowHeader) {
        dm->VwFrmCfDestUso->close();
        dm->VwFrmCfDestUso->setMasterSource(dm->DSCapitoliPeg);
        table::RefreshKeepingPosition(dm->VwFrmCfDestUso);
    }
    // After "Annulla" the revenue form returns to the movement it was showing. After "Fine" it
    // stays on the assessment where showAssessment put it.
    if (result != 1)
        if (TFormGestEntr* f = TFormGestEntr::instance())
            f->PositionOnShownMovement();
    // The rows follow the head, so they are closed first.
    m_rows->close();
    m_head->close();
}

// --- the assessment wizard --------------------------------------------------------------------------

TFormNewAcc::TFormNewAcc(QWidget* parent) : TMovementWizardOf(parent, "FormNewAcc")
{
    TDMGestGenerale* dm = TDMGestGenerale::instance();
    TCVOraSession* session = dm ? dm->Session() : nullptr;
    // The wizard's own assessment and its details: the revenue form's list may stand on another year
    // or follow a collection order, where the new assessment is not found.
    CfAccertamenti = TypedRevenue(expenditure::AddMovementQuery(
        this, session, L("CfAccertamenti"), L("SELECT ") + AssessmentHeadColumns() + L(" FROM VWFRMCFACC WHERE IDACC = :IDACC"),
        &DSAccertamenti, {L("DESESTESA"), L("OGGETTO")}, nullptr, L("IDACC")));
    CFDettAcc = addRowsQuery("CFDettAcc", DSAccertamenti, &DSDettAcc);
    // The shared steps of TAssessmentRun know the two queries only by these pointers, so they must
    // be set before any run starts.
    m_head = CfAccertamenti;
    m_rows = CFDettAcc;
    // The lines below use the rows frame and the buttons, which exist only after this call.
    buildUi();
    FrameDettAcc->SetDetails(CFDettAcc, DSDettAcc);
    // a new detail starts from the header; the acts offered are those of the chapter's centre
    FrameDettAcc->SetDefaults([this] {
        // The values are read when the frame asks for them, not now, so a new detail gets the
        // header as it stands at that moment.
        return expenditure::TFrameDettImp::Defaults{EdtIdAtto->GetText().trimmed(), Field(CfAccertamenti, "OGGETTO"),
                                                    FramCapArt->GetNumCdr(), FramCapArt->GetCodResp()};
    });
    FrameDettAcc->SetActCentre([this] { return FramCapArt->EdtCdrImp1->LookupValue(); });
    FrameDettAcc->SetConfirmFocus(BtnAnnulla);
    // The signals are connected before the texts are set, which is why retranslateUi has to guard
    // its changes to the kind.
    connectControls();
    retranslateUi();
    resize(1000, 660);
    forms::ApplySessionLanguage(this);
}

TFormNewAcc::~TFormNewAcc()
{
    // the widgets go before the data sets they are bound to
    forms::DeleteChildWidgets(this);
}

void TFormNewAcc::retranslateUi()
{
    retranslateFrame();
    fcLabel10->setText(tr("Accertamenti"));
    LblTipoAcc->setText(tr("Inserimento guidato per l'accertamento : Specificare la tipologia e andare avanti"));
    RGTipoAcc->setTitle(tr(" Tipologia Accertamento "));
    // The choice is saved before the items are replaced and set again afterwards. An index of 2
    // stays 2, while -1, no choice yet, becomes KindAccertamento.
    const int kind = RGTipoAcc->ItemIndex();
    m_kindGuard = true;
    RGTipoAcc->SetItems({tr("Accertamento"), tr("Accertamento con generazione reversale"), tr("Accertamento prenotato"),
                         tr("Accertamento su residuo")});
    RGTipoAcc->SetItemIndex(kind < 0 ? KindAccertamento : kind);
    m_kindGuard = false;
    setCaption();
}

void TFormNewAcc::setCaption()
{
    // Page indexes start at 0, so the header page, index 1, is titled step 2. Mode 1 has a single
    // page and shows no step.
    setWindowTitle(m_mode == 1 ? tr("Generazione reversali")
                               : tr("Autocomposizione Accertamenti Passo - ") + QString::number(WizardPages->currentIndex() + 1));
}

void TFormNewAcc::connectControls()
{
    connectRun();
    connect(RGTipoAcc, &controls::TCVRadioGroup::OnChange, this, [this] { RGTipoAccChange(); });
}

// --- opening ----------------------------------------------------------------------------------------

int TFormNewAcc::Kind() const { return RGTipoAcc->ItemIndex(); }

void TFormNewAcc::Setup(int mode, bool cyclic)
{
    m_mode = mode;
    startRun(cyclic);
    // Mode 1 stays on the generation page, so it has no use for the two navigation buttons.
    BtnNext->setVisible(m_mode == 0);
    BtnPrior->setVisible(m_mode == 0);
    WizardPages->setCurrentWidget(TS1);
}

void TFormNewAcc::FormShow()
{
    TDMGestGenerale* dm = TDMGestGenerale::instance();
    FrameDettAcc->Open();
    // in a year whose final account is closed only the assessment on residues is offered
    const int closed = ClosedYear(dm ? dm->Session() : nullptr);
    // With 2023 as the last closed year, a work date in 2023 or earlier gives true and one in 2024
    // gives false. A result of 0 never restricts the kinds.
    m_residueYear = closed > 0 && closed >= CurrentWorkDate().year();
    m_kindGuard = true;
    RGTipoAcc->SetItemIndex(m_residueYear ? KindResiduo : KindAccertamento);
    m_kindGuard = false;
    if (TDMGestEntrata* data = TDMGestEntrata::instance()) {
        // the new assessment must be found in the revenue form's list
        m_listFiltered = data->CfAccertamenti->filtered();
        data->CfAccertamenti->setFiltered(false);
    }
    // This must come before PageChange, whose header step works with the chapter that the
    // destinations follow.
    followHeaderDestinations();
    if (m_mode == 1)
        showAssessment(); // the stamp to lock it on
    // The first page was chosen before the show, so its entry step is run here. In mode 1 it needs
    // the stamp read just above.
    PageChange();
}

int TFormNewAcc::ShowForm(QString& IdAcc, QString& IdRev, int Mode, bool Cyclic)
{
    IdRev.clear();
    int result = 2;
    {
        // The inner block frees the form before the function returns, so the ids are copied out
        // while it still exists.
        TFormNewAcc form;
        form.Setup(Mode == 1 ? 1 : 0, Cyclic);
        if (Mode == 1) {
            // The id is set after Setup, because startRun clears the hold.
            form.m_hold.idAcc = IdAcc.trimmed();
            form.WizardPages->setCurrentWidget(form.TS4);
        }
        form.run();
        // Any result other than 1, however the window was closed, counts as "Annulla".
        result = form.result() == 1 ? 1 : 2;
        IdAcc = form.m_hold.idAcc;
        IdRev = form.m_idRev;
    }
    return result;
}

// --- navigation -------------------------------------------------------------------------------------

int TFormNewAcc::LastPage() const
{
    if (m_mode == 1)
        return PageGeneration;
    // Booked assessments and those on residues end with the header and never get debtor rows here.
    switch (Kind()) {
    case KindPrenotato:
    case KindResiduo: return PageHeader;
    case KindConReversale: return PageGeneration;
    default: return PageDetails;
    }
}

bool TFormNewAcc::PageValid(int page) const
{
    switch (page) {
    case PageKind: return true;
    // on residues the header has no amount
    case PageHeader: return Testata->Complete(Kind() == KindResiduo);
    // At least one row is needed, and none may be in the course of editing.
    case PageDetails: return FrameDettAcc->HasDetails() && FrameDettAcc->Mode() == table::ModeRicerca;
    case PageGeneration: return FrameGenera->Complete();
    default: return false;
    }
}

void TFormNewAcc::UpdateButtons()
{
    const int page = CurrentPage();
    const bool valid = PageValid(page);
    // Next goes off on the last page of the kind, and that is what lets "Fine" come on below, so
    // this order matters. On a valid details page, KindAccertamento gives "Fine" and
    // KindConReversale gives Next.
    BtnNext->setEnabled(m_mode == 0 && valid && page != LastPage());
    const bool generating = page == PageGeneration;
    // Once a collection order has been generated there is no way back, and an open edit of rows
    // blocks it too.
    BtnPrior->setEnabled(m_mode == 0 && !m_path.history.isEmpty() && FrameDettAcc->Mode() == table::ModeRicerca &&
                         (!generating || (!FrameGenera->Generated() && FrameGenera->DetailMode() == table::ModeRicerca)));
    BtnFine->setEnabled(valid && (!BtnNext->isEnabled() || m_mode == 1));
    // A confirmed collection order can no longer be cancelled from here.
    BtnAnnulla->setEnabled(!(generating && FrameGenera->Confirmed()));
}

void TFormNewAcc::RGTipoAccChange()
{
    // The corrections below change the index themselves and would come back into this handler
    // without the guard.
    if (m_kindGuard)
        return;
    const int kind = Kind();
    m_kindGuard = true;
    if (kind == KindResiduo && !m_residueYear) {
        ShowMsgDlg(windowTitle(), tr("Opzione disponibile solo per esercizi per i quali è stato chiuso il consuntivo"), IconInfo, BtnOk);
        RGTipoAcc->SetItemIndex(KindAccertamento);
    } else if (kind != KindResiduo && kind >= 0 && m_residueYear) {
        ShowMsgDlg(windowTitle(), tr("Opzione non disponibile per esercizi precedenti o uguali all'ultimo consuntivo chiuso"), IconInfo, BtnOk);
        RGTipoAcc->SetItemIndex(KindResiduo);
    }
    m_kindGuard = false;
    UpdateButtons();
}

void TFormNewAcc::PageChange()
{
    const int page = CurrentPage();
    setCaption();
    switch (page) {
    case PageKind:
        FrameDettAcc->Svuota();
        PCastelletto->ClearHarmonised();
        break;
    case PageHeader: {
        placePanel(false);
        // The two amount fields are closed on residues, in line with PageValid, which then asks
        // for no amount.
        const bool amount = Kind() != KindResiduo;
        EdtImpAcc->setEnabled(amount);
        EdtImpDest->setEnabled(amount);
        const QString year = workingYear();
        EdtEserAcc->SetText(year);
        PCastelletto->SetYear(year);
        if (!m_path.back) {
            // the chapter chosen in the form's tree is proposed
            TFormGestEntr* f = TFormGestEntr::instance();
            Testata->Initialize(year, f ? f->ChosenChapter() : QString());
        } else {
            // back over the header: the assessment that leaving it made goes
            deleteAssessment();
            // The chapter's change step runs after the deletion, so what it reads no longer counts
            // the deleted assessment.
            Testata->FramCapArtIdCapitoloChange();
        }
        break;
    }
    case PageDetails:
        enterDetails();
        break;
    case PageGeneration:
        if (!enterGeneration()) {
            // held by someone else: back where the run came from, or nothing to do in mode 1
            if (m_mode == 1) {
                done(2);
                return;
            }
            // Stepping back only changes the page, so its entry step is run by a second call. That
            // call also sets the buttons, hence the return.
            if (m_path.stepBack(WizardPages)) {
                PageChange();
                return;
            }
        }
        break;
    default:
        break;
    }
    UpdateButtons();
}

void TFormNewAcc::nextFrom(int page)
{
    switch (page) {
    case PageKind:
        goForward(PageHeader);
        break;
    case PageDetails:
        goForward(PageGeneration);
        break;
    case PageHeader:
        // Another control that has the focus gets its focus-out event before the insert reads the
        // header.
        EdtImpAcc->setFocus();
        if (holdHeader())
            goForward(PageDetails);
        break;
    default:
        break;
    }
}

void TFormNewAcc::leaveBackwards(int page)
{
    // leaving the generation backwards: its rows and invoice locks go, the assessment stays held
    if (page == PageGeneration)
        FrameGenera->Leave();
}

// On the header page there is nothing to delete yet, since the assessment is made only on leaving
// it. The generation is left first because its rows belong to the assessment.
void TFormNewAcc::cancelOn(int page)
{
    if (page == PageGeneration)
        FrameGenera->Leave();
    // the assessment this run made goes with it; mode 1's was there before
    if (m_mode == 0 && (page == PageDetails || page == PageGeneration))
        deleteAssessment();
}

bool TFormNewAcc::finishRun()
{
    if (CurrentPage() == PageGeneration) {
        // The id is kept here because ShowForm hands it to the caller after the run.
        m_idRev = FrameGenera->ResultId();
        return m_hold.Release();
    }
    if (m_mode == 1)
        return true;
    if (CurrentPage() == PageHeader)
        return insertHeader(); // booked or on residues: the header alone, without a lock
    return m_hold.Release();
}

void TFormNewAcc::nextRun()
{
    if (m_mode == 1) {
        // another generation on the same assessment
        FrameGenera->ClearFlags();
        goTo(PageGeneration);
        return;
    }
    // the next assessment, from its header
    FrameGenera->ClearFlags();
    // The path is restarted before the header is entered, because PageChange deletes the held
    // assessment when it gets there backwards.
    m_path.restart();
    goTo(PageHeader);
}

// --- the assessment ---------------------------------------------------------------------------------

// The assessment made is the wizard's current one, and the revenue form's list stands on it.
void TFormNewAcc::showAssessment()
{
    if (TDMGestEntrata* data = TDMGestEntrata::instance()) {
        // The list is refreshed before the search, or a row just inserted could not be found in
        // it.
        table::RefreshKeepingPosition(data->CfAccertamenti);
        if (data->CfAccertamenti->active())
            data->CfAccertamenti->locate(L("IDACC"), m_hold.idAcc.toLongLong());
    }
    TAssessmentRun::showAssessment();
}

void TFormNewAcc::closeOwn()
{
    // The filter returns to the state that FormShow found and saved.
    if (TDMGestEntrata* data = TDMGestEntrata::instance())
        data->CfAccertamenti->setFiltered(m_listFiltered);
    CFCodGestCap->close();
}

} // namespace corvan::revenue
