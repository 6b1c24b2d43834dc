/*
 * Guides the user through making a collection order, either from an assessment already stored or
 * from one made during the run. The first kind goes from the kind page to the choice of an
 * assessment and then to the generation; the second passes through the header and the debtor rows
 * instead. PageChange prepares the page being entered, nextFrom does the work of leaving it
 * forwards, and leaveBackwards and cancelOn undo what a page has done. m_path keeps the pages
 * passed and the direction, m_hold the assessment in use with its lock stamp. UpdateButtons
 * derives the buttons from PageValid and must run after whatever changes a page's state.
 */
#include "revenue/FrmNewRev.h"

#include "budget/structure/FramCapArt.h"
#include "base/MsgDlg.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVDBTreeView.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/forms/ChildWidgets.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/main/FrmDMMain.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/DialogHelpers.h"
#include "core/table/FormTable.h"
#include "core/table/GridColours.h"
#include "expenditure/FrameDettImp.h"
#include "expenditure/data/MovementQueries.h"
#include "movements/DMGestGenerale.h"
#include "movements/MovementChoicePage.h"
#include "movements/MovementFormTools.h"
#include "movements/WizardParts.h"
#include "revenue/FrameGeneraRev.h"
#include "revenue/FrameTestataAcc.h"
#include "revenue/FrmGestEntr.h"
#include "revenue/FrmNewAccPanel.h"
#include "revenue/data/DMGestEntrata.h"
#include "revenue/data/RevenueQueries.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>

namespace corvan::revenue {

using namespace table;
using movements::TDMGestGenerale;

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }


// Null when the general movements module has no instance, so the queries can be created without a
// session.
TCVOraSession* Session()
{
    TDMGestGenerale* g = TDMGestGenerale::instance();
    return g ? g->Session() : nullptr;
}

// The list of kind 0 (what is still to collect, by year) and the assessment that kind 1 makes.
const QString kToCollectSql = QStringLiteral("SELECT * FROM VWFRMCFACCDISPREV WHERE ESER = :ESER ORDER BY NUMACC");
const QString kMadeSql = QStringLiteral("SELECT * FROM VWFRMCFACC WHERE IDACC = :IDACC");

} // namespace

TFormNewRev::TFormNewRev(QWidget* parent) : TMovementWizardOf(parent, "FormNewRev")
{
    // The queries come before buildUi, because the choice page connects to the signals of
    // DSAccertamenti while it is built.
    CFAccertamenti = TypedRevenue(expenditure::AddMovementQuery(this, Session(), L("CFAccertamenti"), kToCollectSql, &DSAccertamenti,
                                                                {L("DESESTESA"), L("OGGETTO")}, nullptr, L("IDACC")));
    CfDettAcc = addRowsQuery("CfDettAcc", DSAccertamenti, &DSDettAcc);
    // The shared part of the wizard reaches the same two data sets through these names; nothing is
    // duplicated, so closing one closes the other.
    m_head = CFAccertamenti;
    m_rows = CfDettAcc;
    buildUi();
    FrameDettAcc->SetDetails(CfDettAcc, DSDettAcc);
    // a new debtor row starts from the header of TS3 and the chapter's centre and manager
    FrameDettAcc->SetDefaults([this] {
        // The header is read when the frame asks for defaults, not when this function is set, so a
        // new row gets the act, text, centre and manager as they stand at that moment.
        return expenditure::TFrameDettImp::Defaults{Testata->EdtIdAtto->GetText().trimmed(), Testata->MOggetto->GetMLText(),
                                                    Testata->FramCapArt->GetNumCdr(), Testata->FramCapArt->GetCodResp()};
    });
    FrameDettAcc->SetConfirmFocus(BtnPrior);
    forms::ApplySessionLanguage(this);
    retranslateUi();
}

TFormNewRev::~TFormNewRev()
{
    // the widgets go before the data sets they are bound to
    forms::DeleteChildWidgets(this);
}


// --- layout -----------------------------------------------------------------------------------------

void TFormNewRev::buildUi()
{
    auto* top = new QVBoxLayout(this);
    WizardPages = Named(new QStackedWidget(this), "WizardPages");
    TS1 = addKindPage("LblTipoRev", "RGTipoRev", LblTipoRev, RGTipoRev);
    TS2 = buildAssessmentPage();
    TS3 = addHeaderPage("TS3", TFrameTestataAcc::Host::CollectionOrderWizard);
    TS4 = addDetailPage("TS4", "P4", expenditure::TFrameDettImp::Host::CollectionOrderWizard);
    P4 = m_detailColumn;
    TS5 = addGenerationPage("TS5");
    // The position in this list is the page index: setCaption looks it up in its table of steps
    // and PageChange returns to it from the history. A page added or moved here changes both.
    for (QWidget* p : {TS1, TS2, TS3, TS4, TS5})
        WizardPages->addWidget(p);
    top->addWidget(WizardPages, 1);

    movements::AddWizardButtons(this, top, BtnInfo, BtnAnnulla, BtnPrior, BtnNext, BtnFine);
    connectRun();
    resize(1000, 660);
}

QWidget* TFormNewRev::buildAssessmentPage()
{
    auto* page = Named(new QWidget(WizardPages), "TS2");
    auto* box = new QVBoxLayout(page);
    // Without the views module the page is still built, but the year combo and the chapter tree
    // stay without data.
    TDMVwGestEntrata* views = TDMVwGestEntrata::instance();
    movements::TMovementChoicePage::Names names{"PGGestEntrate", "TSCapitoli", "DBTreePEG", "EdtNumAccFlt", "DBGridAcc",
                                               "LCdR",          "LResp",      "LCap",      "Acc"};
    names.destined = true;
    PSceltaAcc = new movements::TMovementChoicePage(names, views ? views->DSEser : nullptr, page);
    box->addWidget(PSceltaAcc);
    // the act of the row, read by the generation
    EdtIdAtto = Named(new controls::TCVEdit(page), "EdtIdAtto");
    EdtIdAtto->hide();
    box->addWidget(EdtIdAtto);

    movements::TMovementChoicePage* p = PSceltaAcc;
    if (views)
        p->Tree->SetDataSource(views->DSAccPEG, {L("'U.E.B.'"), L("UEB"), L("'- Capitolo ('"), L("CAP"), L("'/'"), L("ART"), L("')'"),
                                                 L("DESANAGRCAP")});
    DBGridAcc = p->Grid;
    movements::form::SetColumnTitles(DBGridAcc, {{"ESER", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Eser.")},
                                                 {"NUMACC", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "N° Acc.")},
                                                 {"CODRESP", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Cod. Resp.")},
                                                 {"DTAACC", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data")},
                                                 {"DESESTESA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Descrizione")}});
    DBGridAcc->SetColumns({L("ESER"), L("NUMACC"), L("CODRESP"), L("DTAACC"), L("DESESTESA")}, {5, 7, 6, 10, 50});
    // the description takes what the other columns leave: it is what tells the assessments apart
    DBGridAcc->horizontalHeader()->setStretchLastSection(true);
    table::ApplyGridColours(DBGridAcc);

    // PageChange sets m_syncing while it puts the year in the combo, then loads the list itself.
    // Without the test the list would be loaded twice.
    connect(p->DBLKEser, &controls::TCVDBLookupCombo::OnChange, this, [this] {
        if (!m_syncing)
            DBLKEserCloseUp();
    });
    // a chapter chosen, also the one the tree shows current
    connect(p->Tree, &QTreeWidget::currentItemChanged, this, [this] { DBTreePEGChange(); });
    // A click on another node can reach the handler through both signals. It rebuilds the
    // condition from nothing each time, so the second call gives the same result.
    connect(p->Tree, &QTreeWidget::itemClicked, this, [this] { DBTreePEGChange(); });
    connect(p->EdtNumFlt, &QLineEdit::textChanged, this, [this] { ApplyGridFilter(); });
    connect(p->EdtDataFlt, &QDateTimeEdit::dateChanged, this, [this] { ApplyGridFilter(); });
    connect(p->BtnViewAll, &QToolButton::toggled, this, [this] { ApplyGridFilter(); });
    connect(DSAccertamenti, &TDataSource::scrolled, this, [this] { CFAccertamentiRowChange(); });
    // Opening or closing the list changes the current row without a scroll, so this signal is
    // needed as well.
    connect(DSAccertamenti, &TDataSource::activeChanged, this, [this] { CFAccertamentiRowChange(); });
    return page;
}

void TFormNewRev::retranslateUi()
{
    retranslateFrame();
    fcLabel10->setText(tr("Inserimento Reversale"));
    LblTipoRev->setText(tr("Inserimento guidato per la reversale : Specificare la tipologia e andare avanti"));
    RGTipoRev->setTitle(tr(" Tipologia Reversale "));
    // The choice is read before the options are replaced and set again afterwards, so a change of
    // language doesn't lose it. A negative index, nothing chosen yet, becomes KindExisting.
    const int kind = RGTipoRev->ItemIndex();
    RGTipoRev->SetItems({tr("Reversale da accertamento esistente"), tr("Reversale con generazione accertamento automatico")});
    RGTipoRev->SetItemIndex(kind < 0 ? KindExisting : kind);
    PSceltaAcc->SetMovementCaptions(tr("Testata Accertamento"), tr(" Accertamento dell' anno : "), tr("Capitoli P.E.G."), tr("Accertamento"),
                                    tr("non selezionato"));
    setCaption();
}

void TFormNewRev::setCaption()
{
    // the step of each page: the header and the choice are both the second, details and generation the third
    static const char* steps[] = {"1", "2", "2", "3", "3"};
    // The bound keeps the index inside the table: -1, a stack with no current page, shows step 1,
    // and index 3, the debtor rows, shows step 3.
    setWindowTitle(tr("Autocomposizione Reversali Passo - ") + L(steps[qBound(0, CurrentPage(), 4)]));
}

// --- opening ----------------------------------------------------------------------------------------

int TFormNewRev::Kind() const { return RGTipoRev->ItemIndex(); }

void TFormNewRev::Setup(bool cyclic)
{
    startRun(cyclic);
    m_chapterCondition.clear();
    m_chapter.clear();
    FrameGenera->ClearFlags();
    WizardPages->setCurrentWidget(TS1);
    // On a new form TS1 is already the current page and the stack signals no change, so the page
    // has to be prepared by this call.
    PageChange();
}

void TFormNewRev::FormShow()
{
    FrameDettAcc->Open();
    if (TDMVwGestEntrata* views = TDMVwGestEntrata::instance()) {
        OpenIfClosed(views->CFEser);
        OpenIfClosed(views->CFAccPEG);
    }
    // Emptied after the data sets are opened, since a node that becomes current while the tree
    // fills would set both through DBTreePEGChange.
    m_chapterCondition.clear();
    m_chapter.clear();
    PSceltaAcc->EdtDataFlt->SetText(QString());
    PageChange();
}

// Returns 1 with IdRev filled when the run ended with an order, otherwise 2 with IdRev untouched.
// The inner block copies the id out and destroys the form, with its data sets, before the caller's
// variable is written.
int TFormNewRev::ShowForm(QString& IdRev, bool Cyclic)
{
    int result = 2;
    QString idRev;
    {
        TFormNewRev form;
        form.Setup(Cyclic);
        form.run();
        result = form.result();
        idRev = form.m_idRev;
    }
    if (result != 1)
        return 2;
    IdRev = idRev;
    return 1;
}

// --- navigation -------------------------------------------------------------------------------------

bool TFormNewRev::PageValid(int page) const
{
    switch (page) {
    case PageKind: return true;
    case PageAssessment: return CFAccertamenti->active() && !CFAccertamenti->isEmpty();
    case PageHeader: return Testata->Complete();
    // One row at least is needed, and the frame must be out of inserting or editing, so that an
    // unconfirmed row isn't left behind.
    case PageDetails: return FrameDettAcc->HasDetails() && FrameDettAcc->Mode() == table::ModeRicerca;
    case PageGeneration: return FrameGenera->Complete();
    default: return false;
    }
}

// Next and Fine exclude each other: Fine belongs to the generation page alone. Example on that
// page: once the order is generated, Prior goes off while Annulla stays on; once it is confirmed,
// Annulla goes off too and Fine is the way out.
void TFormNewRev::UpdateButtons()
{
    const int page = CurrentPage();
    const bool valid = PageValid(page);
    const bool generating = page == PageGeneration;
    BtnNext->setEnabled(valid && !generating);
    BtnFine->setEnabled(generating && valid);
    BtnPrior->setEnabled(!m_path.history.isEmpty() && FrameDettAcc->Mode() == table::ModeRicerca &&
                         (!generating || (!FrameGenera->Generated() && FrameGenera->DetailMode() == table::ModeRicerca)));
    BtnAnnulla->setEnabled(!FrameGenera->Confirmed());
}

// One data set serves both kinds, so its SQL is changed while it is closed. The filter is dropped
// first, or a chapter or number searched in an earlier run would still narrow the new query. For a
// new assessment the grid is detached as well, which also makes ApplyGridFilter do nothing.
void TFormNewRev::startKind()
{
    CFAccertamenti->close();
    CFAccertamenti->setFilterSql(QString());
    if (Kind() == KindNewAssessment) {
        CFAccertamenti->setSql(kMadeSql);
        DBGridAcc->SetDataSource(nullptr);
        goForward(PageHeader);
        return;
    }
    CFAccertamenti->setSql(kToCollectSql);
    DBGridAcc->SetDataSource(DSAccertamenti);
    goForward(PageAssessment);
}

// Called each time a page is entered. m_path.back tells a return from a first entry, which matters
// on the header and on the debtor rows.
void TFormNewRev::PageChange()
{
    setCaption();
    switch (CurrentPage()) {
    case PageAssessment: {
        // the year the management form stands on, as if chosen here
        m_syncing = true;
        PSceltaAcc->DBLKEser->SetLookupValue(workingYear());
        m_syncing = false;
        DBLKEserCloseUp();
        break;
    }
    case PageHeader:
        placePanel(false);
        if (m_path.back) {
            // back over the header: the assessment that leaving it made goes
            CfDettAcc->close();
            deleteAssessment();
            Testata->FramCapArtIdCapitoloChange();
        } else {
            // Only a forward entry empties the header; going back keeps what was typed, so it can
            // be corrected and stored again.
            enterHeader();
        }
        break;
    case PageDetails:
        enterDetails();
        if (m_path.back)
            table::RefreshKeepingPosition(CfDettAcc);
        break;
    case PageGeneration:
        if (!enterGeneration()) {
            // held by someone else: back where the run came from
            m_path.back = true;
            // takeLast removes the page it returns to. Example: with kind and choice in the
            // history, the choice page opens and only kind remains. The inner PageChange has
            // already set the buttons for that page, hence the return.
            WizardPages->setCurrentIndex(m_path.history.isEmpty() ? int(PageKind) : m_path.history.takeLast());
            PageChange();
            return;
        }
        break;
    default:
        break;
    }
    UpdateButtons();
}

void TFormNewRev::nextFrom(int page)
{
    switch (page) {
    case PageKind:
        startKind();
        break;
    case PageAssessment:
        // The row is read again so that the id in m_hold and the lock stamp taken next come from
        // the same assessment. No lock is held at this point; enterGeneration may still refuse the
        // page if someone else has it.
        CFAccertamentiRowChange();
        m_hold.lockStamp = Field(CFAccertamenti, "TMSLOCK");
        m_hold.locked = false;
        goForward(PageGeneration);
        break;
    case PageHeader:
        // When the assessment can't be stored the wizard stays on the header.
        if (createAssessment())
            goForward(PageDetails);
        break;
    case PageDetails:
        goForward(PageGeneration);
        break;
    default:
        break;
    }
}

void TFormNewRev::leaveBackwards(int page)
{
    if (page == PageGeneration) {
        // the generation's rows go; the list of kind 0 gives the assessment back too
        FrameGenera->Leave();
        // The last entry of the history is the page the generation was reached from, so this has
        // to run before that entry is removed. An assessment made in this run stays held, because
        // the user returns to its debtor rows.
        if (m_path.history.last() == PageAssessment)
            m_hold.Release();
    }
}

// The first three pages need nothing undone here: an assessment is stored only on leaving the
// header forwards, and PageChange deletes it again on the way back.
void TFormNewRev::cancelOn(int page)
{
    if (page == PageDetails) {
        // the assessment this run made goes with it
        deleteAssessment();
    } else if (page == PageGeneration) {
        FrameGenera->Leave();
        m_hold.Release();
    }
}

bool TFormNewRev::finishAllowed() const { return BtnFine->isEnabled() && CurrentPage() == PageGeneration; }

bool TFormNewRev::finishRun()
{
    // This is the id ShowForm hands to its caller. In a cyclic run each finished order overwrites
    // it, so the last one is returned.
    m_idRev = FrameGenera->ResultId();
    m_hold.Release();
    return true;
}

void TFormNewRev::nextRun()
{
    // the next order, of the same kind, from an empty history
    FrameGenera->ClearFlags();
    m_hold.idAcc.clear();
    m_hold.lockStamp.clear();
    startKind();
    // Cleared after startKind, whose step forward records the finished generation page. Left in
    // place, that entry would let Prior lead back to it. The buttons were set while it was still
    // there, so they are worked out again.
    m_path.history.clear();
    UpdateButtons();
}

// --- TS2: the choice of an existing assessment ------------------------------------------------------

void TFormNewRev::DBLKEserCloseUp()
{
    // A blank year leaves the list as it is.
    const QString year = PSceltaAcc->DBLKEser->LookupValue().trimmed();
    if (year.isEmpty())
        return;
    // the chapters of the tree follow the year's row
    if (TDMVwGestEntrata* views = TDMVwGestEntrata::instance())
        if (views->CFEser->active())
            views->CFEser->locate(L("ESER"), year.toLongLong());
    // The year is a parameter of the query, so the list is closed, given the new value and opened
    // again.
    CFAccertamenti->close();
    CFAccertamenti->paramByName(L("ESER")).setValue(year.toLongLong());
    try {
        CFAccertamenti->open();
    } catch (const EDatabaseError& e) {
        // After a failed open the list stays closed. PageValid then refuses the page, and the call
        // to ApplyGridFilter below brings the buttons into line.
        ShowMsgDlg(windowTitle(), e.message(), IconError, BtnOk);
    }
    // The management form follows the year chosen here, and PageChange starts from that form's
    // year when the page is entered again.
    if (TFormGestEntr* f = TFormGestEntr::instance())
        f->DBLKEser->SetLookupValue(year);
    ApplyGridFilter();
}

void TFormNewRev::DBTreePEGChange()
{
    QTreeWidgetItem* node = PSceltaAcc->Tree->currentItem();
    m_chapterCondition.clear();
    m_chapter.clear();
    if (node) {
        const QVariantHash values = PSceltaAcc->Tree->NodeOf(node).values;
        // Example: year 2024 and chapter 57 give "ESER = 2024 AND IDCAPITOLO = '57'".
        // ApplyGridFilter only tests whether this text is empty; the values it filters by are
        // bound from m_chapter.
        m_chapterCondition = L("ESER = %1 AND IDCAPITOLO = '%2'")
                                 .arg(values.value(L("ESER")).toString(), values.value(L("IDCAPITOLO")).toString());
        m_chapter = values;
    }
    ApplyGridFilter();
}

void TFormNewRev::ApplyGridFilter()
{
    // The signals of the search fields can arrive on other pages, or when the grid is detached for
    // a new assessment. The data set then holds another query, which must not be filtered.
    if (!DBGridAcc->DataSource() || CurrentPage() != PageAssessment)
        return;
    movements::BoundCondition condition = PSceltaAcc->SearchCondition(L("NUMACC"), L("DTAACC"));
    // the chapter of the tree, unless every chapter is asked for
    if (!PSceltaAcc->BtnViewAll->isChecked() && !m_chapterCondition.isEmpty()) {
        // The parameters have names of their own because the list's SQL already uses :ESER for the
        // year chosen in the combo.
        condition.add(L("ESER = :FLTESERCAP AND IDCAPITOLO = :FLTIDCAP"));
        condition.bind(L("FLTESERCAP"), m_chapter.value(L("ESER")));
        condition.bind(L("FLTIDCAP"), m_chapter.value(L("IDCAPITOLO")));
    }
    movements::ApplyBoundCondition(CFAccertamenti, condition);
    // The filter can leave another row current, or none, so the row's data and the buttons are
    // brought up to date.
    CFAccertamentiRowChange();
}

void TFormNewRev::CFAccertamentiRowChange()
{
    // The same data set later holds the assessment made in the run. Without this test its signals
    // would overwrite m_hold and the act from pages where they are already settled.
    if (CurrentPage() != PageAssessment)
        return;
    const bool rows = PSceltaAcc->ShowRow(CFAccertamenti, {"ESER", "NUMACC", "DTAACC", "IMPINI", "IMPDEST"});
    // With no row to show, m_hold keeps the earlier id, but PageValid refuses an empty list, so
    // Next can't carry it on.
    if (rows) {
        m_hold.idAcc = Field(CFAccertamenti, "IDACC");
        EdtIdAtto->SetText(Field(CFAccertamenti, "IDATTO"));
    }
    UpdateButtons();
}

// --- TS3 and TS4: the new assessment ----------------------------------------------------------------

void TFormNewRev::enterHeader()
{
    const QString year = workingYear();
    // Clear leaves the harmonised page and "Assestato di Cassa" alone, so both calls are needed to
    // empty the panel. They come before Initialize, so whatever it makes the panel show isn't
    // wiped.
    PCastelletto->Clear();
    PCastelletto->ClearHarmonised();
    PCastelletto->SetYear(year);
    followHeaderDestinations();
    Testata->Initialize(year);
}

bool TFormNewRev::createAssessment()
{
    // The id of an assessment from an earlier pass must not reach holdHeader, which is to store a
    // new one. Its result decides whether nextFrom moves on.
    m_hold.idAcc.clear();
    return holdHeader();
}

// An assessment picked from the list existed before the run; only the other kind makes its own,
// which deleteAssessment may remove.
bool TFormNewRev::madeHere() const { return Kind() == KindNewAssessment; }

// --- closing ----------------------------------------------------------------------------------------

void TFormNewRev::closeOwn() { Testata->FramCapArt->ChiudiDataset(); }

} // namespace corvan::revenue
