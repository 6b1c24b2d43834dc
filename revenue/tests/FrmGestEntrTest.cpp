// The revenue form: its opening from the menu, from the chapter form and from the invoice form, what
// the rights and the year allow in each state, the lock of "MODIFICA" and its release, the closing
// question, the year check of a new assessment, the search group and the residual management.

#include "GestEntrFormFixture.h"

#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVStatusBar.h"
#include "core/menu/CommandDispatcher.h"
#include "core/table/Permissions.h"
#include "creditors/FramCredDeb.h"
#include "revenue/PanelAccertamento.h"
#include "revenue/PanelReversale.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTimer>
#include <QToolBox>
#include <QToolButton>

#include <stdexcept>

namespace corvan::revenue::testing {

namespace {

// One menu code with what the form must look like when opened by it: the mode, the grid in use,
// and the page and captions of its own movements and of the linked ones.
struct MenuCase {
    const char* code;
    int mode;
    const char* grid;
    const char* ownPage;
    const char* ownCaption;
    const char* linkedCaption;
};

} // namespace

// The menu's two codes reach the form through the command dispatcher, as the main window sends them.
TEST_F(GestEntrFormTest, TheMenuOpensTheFormThroughTheDispatcherInEitherMode)
{
    // The codes have to be registered before Dispatch is called, because the dispatcher finds the
    // form through its registrations.
    RegisterRevenueForms();
    const MenuCase cases[] = {
        {"ACCERT", 2, "DBGridAcc", "TSAccertamenti", "Accertamenti", "Gestione Reversali Collegate"},
        {"RISCOSS", 3, "DBGridRev", "TSReversali", "Reversali", "Gestione Accertamenti Collegati"},
    };
    for (const MenuCase& c : cases) {
        SCOPED_TRACE(c.code);
        // The form no longer exists once Dispatch returns, so what the test needs is copied here
        // while it is open and compared afterwards.
        struct Seen {
            bool opened = false;
            int mode = 0;
            QString state, rights, ownCaption, linkedCaption, grid;
            bool ownPage = false;
        } seen;
        // Dispatch returns only after the form has closed. The zero timer is queued beforehand and
        // fires when the form's event loop starts to run; it reads the form and closes it, which
        // lets Dispatch go on. Without the close the test would hang.
        QTimer::singleShot(0, [&] {
            TFormGestEntr* f = TFormGestEntr::instance();
            // With no form open the function leaves opened at false, and the ASSERT after Dispatch
            // reports it instead of the timer using a null pointer.
            if (!f)
                return;
            seen.opened = true;
            seen.mode = f->FormMode;
            seen.state = f->State;
            seen.rights = f->FormRights;
            seen.ownPage = f->PCAccRev->currentWidget()->objectName() == L(c.ownPage);
            const int own = f->PCAccRev->currentIndex();
            seen.ownCaption = f->PCAccRev->tabText(own);
            // The page control has two pages, 0 and 1, so 1 - own is the index of the other one.
            seen.linkedCaption = f->PCAccRev->tabText(1 - own);
            seen.grid = f->ModeGrid()->objectName();
            f->close();
        });
        DispatchContext context;
        context.workDate = QDate::currentDate().toString(L("dd/MM/yyyy"));
        const DispatchResult r = CommandDispatcher::instance().Dispatch(L(c.code), L("Accertamenti"), L("0111111"), context);
        EXPECT_EQ(r.outcome, DispatchOutcome::Opened);
        ASSERT_TRUE(seen.opened);
        EXPECT_EQ(seen.mode, c.mode);
        EXPECT_EQ(seen.state, L("VISTE"));
        EXPECT_EQ(seen.rights, L("111111")) << "the leaf's rights without their first character";
        EXPECT_TRUE(seen.ownPage);
        EXPECT_EQ(seen.ownCaption, L(c.ownCaption));
        EXPECT_EQ(seen.linkedCaption, L(c.linkedCaption));
        EXPECT_EQ(seen.grid, L(c.grid));
        EXPECT_EQ(TFormGestEntr::instance(), nullptr) << "the form is freed on return";
    }
}

// Opens the form in both modes and checks which grid and filters are shown and which movements are
// listed: assessments 71 and 72 in mode 2, orders 71, 72 and 73 in mode 3. The numbers are sorted
// first, so the order of the grid is not part of the check.
TEST_F(GestEntrFormTest, EachModeListsItsMovementsOfTheChapterInItsOwnGrid)
{
    const struct {
        int mode;
        const char* number;
        QStringList listed;
    } cases[] = {{2, "NUMACC", {L("71"), L("72")}}, {3, "NUMREV", {L("71"), L("72"), L("73")}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        TFormGestEntr* f = open(c.mode);
        EXPECT_EQ(f->DBGridAcc->isVisibleTo(f), c.mode == 2);
        EXPECT_EQ(f->DBGridRev->isVisibleTo(f), c.mode == 3);
        EXPECT_EQ(f->RGPrenotati->isVisibleTo(f), c.mode == 2);
        for (QWidget* w : std::initializer_list<QWidget*>{f->RGFlt, f->RGDistFlt, f->RGStampaFlt})
            EXPECT_EQ(w->isVisibleTo(f), c.mode == 3) << w->objectName().toStdString();
        EXPECT_EQ(f->ChkFiltroCollegati->isVisibleTo(f), c.mode == 2);
        chooseChapter();
        QStringList numbers = shown(f->ModeGrid(), c.number);
        numbers.sort();
        EXPECT_EQ(numbers, c.listed) << "the chapter's movements of the year, no other";
        QStringList titles;
        for (int i = 0; i < 3; ++i)
            titles << f->ModeGrid()->model()->headerData(i, Qt::Horizontal).toString();
        EXPECT_EQ(titles, (QStringList{L("Eser."), L("N°"), L("Data")}));
        // while the lists are shown the movement face keeps its page
        const int page = f->CurrentPage();
        f->PCAccRev->setCurrentIndex(1 - page);
        EXPECT_EQ(f->CurrentPage(), page);
        EXPECT_EQ(page, c.mode == 2 ? 0 : 1);
        // The form is released before the next case, so each mode starts from a newly opened form
        // and not from the state the previous one left.
        form.reset();
    }
}

// With a year and a number given, the form skips the lists and starts in "RICERCA" on that
// movement. The grid then holds this one number, and "Abbandona" has nothing to go back to, so the
// state stays the same.
TEST_F(GestEntrFormTest, TheChapterFormOpensTheGivenMovementAtOnceAndListsOnlyIt)
{
    const struct {
        int mode;
        const char* number;
        const char* page;
    } cases[] = {{2, "71", "TSAccertamenti"}, {3, "73", "TSReversali"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        TFormGestEntr* f = open(c.mode, L("111111"), false, QString::number(year), L(c.number));
        EXPECT_EQ(f->State, L("RICERCA"));
        EXPECT_EQ(f->PCAccRev->currentWidget()->objectName(), L(c.page));
        const QString shownNumber = c.mode == 2 ? f->PanelAcc->EdtNumAcc->GetText() : f->PanelRev->EdtNumRev->GetText();
        EXPECT_EQ(shownNumber, L(c.number));
        EXPECT_EQ(shown(f->ModeGrid(), c.mode == 2 ? "NUMACC" : "NUMREV"), QStringList{L(c.number)});
        // a year and number given: no way back to the lists
        EXPECT_FALSE(f->btnRicerche->isEnabled());
        f->BtnAnnullaClick();
        EXPECT_EQ(f->State, L("RICERCA"));
        form.reset();
    }
}

TEST_F(GestEntrFormTest, FromTheInvoiceFormTheOneAssessmentIsChangedAtOnceWithReadModifyAndPrintRights)
{
    // Mode 3 and full rights are passed on purpose: opened from the invoice form, the form must
    // replace them with mode 2 and "10101", as the next two checks show.
    TFormGestEntr* f = open(3, L("111111"), true, QString::number(year), L("71"));
    EXPECT_EQ(f->FormMode, 2);
    EXPECT_EQ(f->FormRights, L("10101"));
    EXPECT_EQ(f->State, L("MODIFICA"));
    EXPECT_EQ(f->PanelAcc->EdtNumAcc->GetText(), L("71"));
    EXPECT_FALSE(f->btnRicerche->isEnabled());
    EXPECT_FALSE(f->BtnAnnulla->isEnabled());
    EXPECT_LT(f->MainBar->indexOf(f->MFuncSpec), 0) << "no special functions";
    EXPECT_FALSE(f->PCAccRev->isTabVisible(f->PCAccRev->indexOf(f->TSReversali)));
    EXPECT_EQ(f->StatusBar->Panel(0)->text(), table::PermissionsToText(L("10101")).text);
    // otherSessionLocks tries to take the lock as another session and gives back the refusal, so
    // an empty text means that the movement is free. Its first argument is the page, 0 for
    // assessments and 1 for orders.
    EXPECT_FALSE(otherSessionLocks(0, kAcc).isEmpty()) << "the assessment is locked";
    // any other state asked comes back to "MODIFICA", and the lock stays
    f->SetRevenueState(L("RICERCA"));
    EXPECT_EQ(f->State, L("MODIFICA"));
    EXPECT_FALSE(otherSessionLocks(0, kAcc).isEmpty());
    // The answer is queued before close() because the closing question is asked inside that call.
    // The test reads the text of the question afterwards from the recorded boxes.
    boxes.push(ResultYes);
    f->close();
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(boxes.last().text, L("Sicuro di voler abbandonare?"));
    EXPECT_TRUE(otherSessionLocks(0, kAcc).isEmpty()) << "closing gave the lock back";
}

namespace {

// What the commands of the form are in one state.
struct StateCase {
    // Used as the name of the generated test, so it has to be unique in the table and made of
    // letters, digits and underscores.
    const char* name;
    int mode;
    const char* rights;
    const char* state; // reached from the grid: "VISTE", "RICERCA", "MODIFICA"
    int page;          // the page shown outside "VISTE"
    // These flags are filled by position from the table below, whose header row gives the same
    // order. As they are all bool, a value put in the wrong column still compiles, so a new flag
    // needs its column in each row.
    bool inserimento, modifica, cancella, annulla, primaNota, genRev, stampa, movimentoPers, navigation, specialGroup, annRev,
        filtra, cambioAcc;
};

// Read in pairs, the rows show what one change does. From shown_assessment to changed_assessment,
// inserting, modifying and the journal entries go off and "Cancella" comes on. Printing goes off
// as well for an assessment, but stays on for an order. Rights "11111" instead of "111111" take
// away the special functions and the cancelling of an order.
const StateCase kStates[] = {
    // name               mode rights    state      page ins   mod    canc   annu   pnota  genrev stampa mpers  nav    spec   annrev filtra cambioacc
    {"views_assessments", 2, "111111", "VISTE", 0, true, true, false, false, true, false, false, false, false, false, false, true, false},
    {"views_orders", 3, "111111", "VISTE", 1, true, true, false, false, true, false, true, false, false, false, true, false, true},
    {"shown_assessment", 2, "111111", "RICERCA", 0, true, true, false, true, true, true, true, true, true, true, false, true, false},
    {"changed_assessment", 2, "111111", "MODIFICA", 0, false, false, true, true, false, false, false, false, false, true, false, true, false},
    {"shown_order", 3, "111111", "RICERCA", 1, true, true, false, true, true, true, true, false, true, true, true, false, true},
    {"changed_order", 3, "111111", "MODIFICA", 1, false, false, true, true, false, false, true, false, false, true, true, false, true},
    {"read_only", 2, "10001", "RICERCA", 0, false, false, false, true, true, true, true, true, true, false, false, true, false},
    {"no_special", 3, "11111", "RICERCA", 1, true, true, false, true, true, true, true, false, true, false, false, false, true},
};

class RevenueButtonStates : public GestEntrFormTest, public ::testing::WithParamInterface<StateCase> {};

} // namespace

TEST_P(RevenueButtonStates, FollowRightsStateAndPage)
{
    const StateCase& c = GetParam();
    TFormGestEntr* f = open(c.mode, L(c.rights));
    // The state is reached as a user would reach it: the form opens in "VISTE", showing a movement
    // from the grid leads to "RICERCA", and the modify command leads from there to "MODIFICA". The
    // ASSERT below stops the case if a step did not work, since the flags would then be compared
    // with the wrong state.
    if (QLatin1String(c.state) != QLatin1String("VISTE")) {
        showMovement(c.mode == 2 ? "IDACC" : "IDREV", c.mode == 2 ? kAcc : kLastOrder);
        if (QLatin1String(c.state) == QLatin1String("MODIFICA"))
            f->BtnModificaClick();
    }
    ASSERT_EQ(f->State, L(c.state));
    EXPECT_EQ(f->CurrentPage(), c.page);
    // Pairs each command with its expected flag, so a failure names the widget. BtnAnagrDeb has no
    // column in the table because in these cases it depends on the state alone: it is off in
    // "MODIFICA" and on otherwise.
    const struct {
        QWidget* w;
        bool on;
    } enabled[] = {{f->BtnInserimento, c.inserimento}, {f->BtnModifica, c.modifica},       {f->BtnCancella, c.cancella},
                   {f->BtnAnnulla, c.annulla},         {f->BtnPrimaNota, c.primaNota},     {f->BtnGenRev, c.genRev},
                   {f->btnStampa, c.stampa},           {f->BtnMovimentoPers, c.movimentoPers}, {f->BtnAnagrDeb, QLatin1String(c.state) != QLatin1String("MODIFICA")},
                   {f->BtnAnnRev, c.annRev},           {f->BtnFiltraPerDettaglio, c.filtra}, {f->BtnCambioAccertamento, c.cambioAcc}};
    for (const auto& e : enabled)
        EXPECT_EQ(e.w->isEnabled(), e.on) << e.w->objectName().toStdString();
    EXPECT_EQ(f->MainBar->indexOf(f->MFuncSpec) >= 0, c.specialGroup) << "\"Funzioni Speciali\"";
    // the navigation only while a movement is shown, on a list of several
    EXPECT_EQ(f->btnFirst->isEnabled() || f->btnLast->isEnabled(), c.navigation);
    EXPECT_EQ(f->btnRicerche->text(), QLatin1String(c.state) == QLatin1String("VISTE") ? L("Visualizza") : L("Ricerche"));
    EXPECT_EQ(f->StatusBar->Panel(2)->text(), L(c.state));
    EXPECT_EQ(f->PView->isVisibleTo(f), QLatin1String(c.state) == QLatin1String("VISTE"));
    EXPECT_EQ(f->PCAccRev->isVisibleTo(f), QLatin1String(c.state) != QLatin1String("VISTE"));
}

// The last argument names each test after its row instead of its index, so a failure reads as
// "views_orders" and not as a number.
INSTANTIATE_TEST_SUITE_P(Table, RevenueButtonStates, ::testing::ValuesIn(kStates),
                         [](const ::testing::TestParamInfo<StateCase>& info) { return std::string(info.param.name); });

// Compares an earlier order of the year with the last one. The delete command is hidden for the
// first, not just disabled, and shown for the second, although the rights and the state are the
// same.
TEST_F(GestEntrFormTest, OnlyTheLastOrderOfItsYearHasTheDeleteCommand)
{
    TFormGestEntr* f = open(3);
    const struct {
        qint64 order;
        bool visible;
    } cases[] = {{kOrder, false}, {kLastOrder, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order);
        showMovement("IDREV", c.order);
        ASSERT_EQ(f->State, L("RICERCA"));
        EXPECT_EQ(f->BtnCancella->isVisibleTo(f), c.visible);
        // Goes back to the lists, because the next showMovement picks its order from the grid.
        f->BtnRicercheClick();
    }
}

// The reduced rights apply when the chosen year is not later than the closed one. With the current
// year closed, the current year gets "11110" and the next year keeps "111111"; with the previous
// year closed, the current one keeps its full rights. The title depends on the chosen year alone.
TEST_F(GestEntrFormTest, AYearWhoseFinalAccountIsClosedShowsItsOwnRightsAndTheTitleFollowsTheYear)
{
    const struct {
        int offset; // the chosen year against the current one
        const char* closed; // ESERCONSCHIUSO against the current year: "" none
        const char* title;
        const char* rights;
    } cases[] = {{0, "", "esercizio di competenza", "111111"},
                 {0, "0", "esercizio di competenza", "11110"},
                 {0, "-1", "esercizio di competenza", "111111"},
                 {-1, "-1", "su residui", "11110"},
                 {1, "0", "su pluriennale", "111111"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.offset) + " " + c.closed);
        // A row without a closed year deletes the option instead of skipping it, so that no value
        // set earlier can take part. Either way the option is settled before the form opens.
        if (*c.closed)
            option("ESERCONSCHIUSO", QString::number(year + QString::fromLatin1(c.closed).toInt()));
        else
            exec(L("DELETE FROM CFOPZIONI WHERE UPPER(DESOPZIONE) = 'ESERCONSCHIUSO'"));
        TFormGestEntr* f = open(2);
        f->DBLKEser->SetLookupValue(QString::number(year + c.offset));
        f->SetRevenueButtonStates();
        EXPECT_EQ(f->LTitle->text(), L(c.title));
        EXPECT_TRUE(f->LTitle->isVisibleTo(f));
        EXPECT_EQ(f->YearRights(), L(c.rights));
        EXPECT_EQ(f->StatusBar->Panel(0)->text(), table::PermissionsToText(L(c.rights)).text);
        form.reset();
    }
    // the collection orders have no year title and keep the form's rights
    option("ESERCONSCHIUSO", QString::number(year));
    TFormGestEntr* f = open(3);
    EXPECT_FALSE(f->LTitle->isVisibleTo(f));
    EXPECT_EQ(f->YearRights(), L("111111"));
}

TEST_F(GestEntrFormTest, ANewAssessmentOfAYearBeforeTheWorkingDateIsRefusedBeforeAnyWizard)
{
    // Fixes the working date in the current year, so the offsets in the table have a known
    // meaning: -1 is before the year of the working date and is refused, while 0 and 1 are
    // accepted.
    workingDate(L("15/03/") + QString::number(year));
    int wizards = 0;
    // Stands in for the real wizard. It counts its calls, checks the arguments of a plain new
    // assessment and hands back an existing one through idAcc; the result 1 reports that a
    // movement was made.
    TFormGestEntr::SetAssessmentWizard([&](QString& idAcc, QString&, int mode, bool cyclic) {
        ++wizards;
        EXPECT_EQ(mode, 0);
        EXPECT_FALSE(cyclic);
        idAcc = QString::number(kReserved);
        return 1;
    });
    TFormGestEntr* f = open(2);
    const struct {
        int offset;
        bool refused;
    } cases[] = {{-1, true}, {0, false}, {1, false}};
    // The refused year has to come first. The form is still in "VISTE" then, which is what the
    // refusal must leave unchanged, whereas an accepted wizard moves it on to the movement made.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        // Both counters are read before the click and compared as differences, because wizard
        // calls and boxes add up over the loop.
        const int before = wizards, asked = boxes.count();
        f->DBLKEser->SetLookupValue(QString::number(year + c.offset));
        f->NewAccClick();
        EXPECT_EQ(wizards - before, c.refused ? 0 : 1);
        if (c.refused) {
            ASSERT_EQ(boxes.count(), asked + 1);
            EXPECT_EQ(boxes.last().text, L("L'anno della data di lavoro è maggiore di quello dell'accertamento che si vuole inserire"));
            EXPECT_EQ(boxes.last().caption, L("Gestione Entrate"));
            EXPECT_EQ(f->State, L("VISTE"));
        }
    }
    // the wizard's new assessment of this year is shown at once
    f->DBLKEser->SetLookupValue(QString::number(year));
    f->NewAccClick();
    EXPECT_EQ(f->State, L("RICERCA"));
    EXPECT_EQ(f->CurrentPage(), 0);
    EXPECT_EQ(f->PanelAcc->EdtNumAcc->GetText(), L("72"));
}

TEST_F(GestEntrFormTest, TheCollectionOrderWizardIsOpenedForANewOrderAndItsOrderShown)
{
    QString given;
    // Keeps the id it receives, then answers with an existing order. The check that the id was
    // empty would also hold if the wizard were never called; the state and the number 71 checked
    // after it show that it was.
    TFormGestEntr::SetCollectionOrderWizard([&](QString& idRev, bool) {
        given = idRev;
        idRev = QString::number(kOrder);
        return 1;
    });
    TFormGestEntr* f = open(3);
    f->BtnInserimentoClick();
    EXPECT_TRUE(given.isEmpty()) << "a new order starts from none";
    EXPECT_EQ(f->State, L("RICERCA"));
    EXPECT_EQ(f->PanelRev->EdtNumRev->GetText(), L("71"));
    EXPECT_TRUE(f->BtnViewAll->isChecked());
}

// A movement a wizard made opens its journal entries, as a commitment does on the expenditure side.
TEST_F(GestEntrFormTest, AMovementAWizardMadeOpensItsJournalEntries)
{
    const QString journal = L("TFormGestPrimaNota.ShowForm");
    // Removes a handler that may already be registered under this name, so that the recording one
    // below takes its place.
    CommandDispatcher::instance().Unregister(journal);
    // The recording handler refers to a local of this test. The guard removes it on every way out,
    // so that a later test cannot reach it through the shared dispatcher.
    const auto unregister = qScopeGuard([&journal] { CommandDispatcher::instance().Unregister(journal); });
    QStringList opened;
    // Records each opening as constant 2, a colon and constant 1. A new assessment gives "2:" and
    // its id, a new order "3:" and its id, so one text checks both the kind and the movement.
    CommandDispatcher::instance().RegisterShowForm(journal, [&opened](const ShowFormArgs& a) {
        opened << a.constants.value(2).toString() + L(":") + a.constants.value(1).toString();
        return QVariant();
    });
    TFormGestEntr::SetAssessmentWizard([](QString& idAcc, QString&, int, bool) {
        idAcc = QString::number(kReserved);
        return 1;
    });
    TFormGestEntr::SetCollectionOrderWizard([](QString& idRev, bool) {
        idRev = QString::number(kOrder);
        return 1;
    });
    open(2)->NewAccClick();
    EXPECT_EQ(opened, QStringList { L("2:") + QString::number(kReserved) });
    form.reset();
    opened.clear();
    open(3)->NewRevClick();
    EXPECT_EQ(opened, QStringList { L("3:") + QString::number(kOrder) });

    // a wizard left without a movement opens nothing
    form.reset();
    opened.clear();
    // Result 0 means that the wizard was left without making a movement. The list was cleared
    // before, so any entry in it would come from this click.
    TFormGestEntr::SetAssessmentWizard([](QString&, QString&, int, bool) { return 0; });
    open(2)->NewAccClick();
    EXPECT_TRUE(opened.isEmpty());
}

// The chapter chosen in the tree is the one the assessment wizard proposes; by manager there is none.
TEST_F(GestEntrFormTest, TheChapterChosenInTheTreeIsTheOneProposedToTheAssessmentWizard)
{
    TFormGestEntr* f = open(2);
    chooseChapter();
    EXPECT_EQ(f->ChosenChapter(), QString::number(kChapter));
    // On the page by manager there is no chapter to propose, so the choice made before in the
    // chapter tree must no longer be returned.
    f->PGGestEntr->setCurrentWidget(f->TSResponsabili);
    EXPECT_TRUE(f->ChosenChapter().isEmpty());
    form.reset();
    f = open(3);
    chooseChapter();
    EXPECT_TRUE(f->ChosenChapter().isEmpty()) << "a collection order takes its chapter from its assessment";
}

// Both wizards are made to throw. The form has to catch the exception, show its text in a single
// error box, switch off the cyclic insertion and stay in "VISTE"; an exception that got out of the
// click would end the test.
TEST_F(GestEntrFormTest, AWizardThatFailsIsSaidEndsTheCyclicInsertionAndLeavesTheFormAsItWas)
{
    errorsExpected = true;
    TFormGestEntr::SetAssessmentWizard([](QString&, QString&, int, bool) -> int { throw std::runtime_error("Accertamento non registrato"); });
    TFormGestEntr::SetCollectionOrderWizard([](QString&, bool) -> int { throw std::runtime_error("Reversale non registrata"); });
    TFormGestEntr* f = open(2);
    const struct {
        const char* name;
        // A pointer to the click method lets both commands run through the same checks.
        void (TFormGestEntr::*click)();
        const char* said;
    } cases[] = {{"assessment", &TFormGestEntr::NewAccClick, "Accertamento non registrato"},
                 {"collection order", &TFormGestEntr::NewRevClick, "Reversale non registrata"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cyclic insertion is switched on first, since it would otherwise ask for another
        // movement after each one. Finding exactly one new box afterwards shows that the loop
        // stopped at the first failure.
        f->LoopIns->setChecked(true);
        const int asked = boxes.count();
        (f->*c.click)();
        ASSERT_EQ(boxes.count(), asked + 1);
        EXPECT_EQ(boxes.last().text, L(c.said));
        EXPECT_EQ(boxes.last().caption, L("Gestione Entrate"));
        EXPECT_EQ(boxes.last().icon, int(IconError));
        EXPECT_FALSE(f->LoopIns->isChecked());
        EXPECT_EQ(f->State, L("VISTE"));
    }
}

namespace {

// One search: fill sets the fields on the open form, present lists the numbers that must be found
// and absent those that must not. Numbers in neither list are not checked.
struct SearchCase {
    const char* name;
    int mode;
    std::function<void(TFormGestEntr*)> fill;
    QStringList present, absent; // numbers of the fixture's movements
};

class RevenueSearchGroup : public GestEntrFormTest, public ::testing::WithParamInterface<SearchCase> {};

// Each row makes one condition tell the fixture's movements apart; for example 5000 cents, 50,00,
// finds assessment 72 and not 71. The quote in "dell'ente" has to reach the query as part of the
// text. The last row sets two fields at once, which must both hold.
const SearchCase kSearches[] = {
    {"number", 2, [](TFormGestEntr* f) { f->EdtNumFlt->SetText(QStringLiteral("71")); }, {QStringLiteral("71")}, {QStringLiteral("72")}},
    {"subject_with_a_quote", 2, [](TFormGestEntr* f) { f->EdtNote->SetText(QStringLiteral("dell'ente")); }, {QStringLiteral("71")},
     {QStringLiteral("72")}},
    {"amount", 2, [](TFormGestEntr* f) { f->EdtImporto->SetAmount(Amount::fromCents(5000)); }, {QStringLiteral("72")},
     {QStringLiteral("71")}},
    {"reserved", 2, [](TFormGestEntr* f) { f->RGPrenotati->SetItemIndex(1); }, {QStringLiteral("72")}, {QStringLiteral("71")}},
    {"cancelled_orders", 3, [](TFormGestEntr* f) { f->RGFlt->SetItemIndex(1); }, {QStringLiteral("72")},
     {QStringLiteral("71"), QStringLiteral("73")}},
    {"debtor_of_a_detail", 3, [](TFormGestEntr* f) { f->FramCredDebGestEntr->EdtIdCredDeb->SetText(f->property("debtor").toString()); },
     {QStringLiteral("71"), QStringLiteral("72"), QStringLiteral("73")}, {}},
    {"number_and_no_list", 3,
     [](TFormGestEntr* f) {
         f->EdtNumFlt->SetText(QStringLiteral("73"));
         f->RGDistFlt->SetItemIndex(2);
     },
     {QStringLiteral("73")}, {QStringLiteral("71"), QStringLiteral("72")}},
};

} // namespace

TEST_P(RevenueSearchGroup, FindsTheMovementsOfTheFieldsTyped)
{
    const SearchCase& c = GetParam();
    TFormGestEntr* f = open(c.mode);
    // The table is built before any fixture exists and cannot know the debtor's id. It is handed
    // over as a property of the form, where the action of the debtor row reads it.
    f->setProperty("debtor", subject);
    // setChecked() changes the button without emitting clicked, so the handler is called directly
    // after it.
    f->BtnViewAll->setChecked(true);
    f->BtnViewAllClick();
    c.fill(f);
    f->BtnRicercaClick();
    const QStringList numbers = shown(f->ModeGrid(), c.mode == 2 ? "NUMACC" : "NUMREV");
    const QStringList ids = shown(f->ModeGrid(), c.mode == 2 ? "IDACC" : "IDREV");
    // the fixture's movements by their numbers; the demo's have ids of their own
    QStringList ours;
    // Numbers and ids come from two columns of the same rows, so the same index gives the same
    // movement. Filtering by id is needed because a movement of the demo data may carry the same
    // number as one of the fixture.
    for (int i = 0; i < ids.size(); ++i)
        if (ids.at(i).toLongLong() >= kAcc)
            ours << numbers.at(i);
    for (const QString& n : c.present)
        EXPECT_TRUE(ours.contains(n)) << n.toStdString();
    for (const QString& n : c.absent)
        EXPECT_FALSE(ours.contains(n)) << n.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Table, RevenueSearchGroup, ::testing::ValuesIn(kSearches),
                         [](const ::testing::TestParamInfo<SearchCase>& info) { return std::string(info.param.name); });

// Choice 1 of the list group opens the number field, and choice 2 has to close it and also empty
// it, so that the 5 typed before does not stay behind in a disabled field. The print date follows
// its own group in the same way.
TEST_F(GestEntrFormTest, TheListAndPrintFieldsOfTheOrdersOpenOnlyOnTheirGivenChoice)
{
    TFormGestEntr* f = open(3);
    f->RGDistFlt->SetItemIndex(1);
    EXPECT_TRUE(f->EdtNumDistFlt->isEnabled());
    f->EdtNumDistFlt->SetText(L("5"));
    f->RGDistFlt->SetItemIndex(2);
    EXPECT_FALSE(f->EdtNumDistFlt->isEnabled());
    EXPECT_TRUE(f->EdtNumDistFlt->GetText().trimmed().isEmpty());
    f->RGStampaFlt->SetItemIndex(1);
    EXPECT_TRUE(f->EdtDataStampaFlt->isEnabled());
    f->RGStampaFlt->SetItemIndex(0);
    EXPECT_FALSE(f->EdtDataStampaFlt->isEnabled());
}

namespace {

// One kind of movement to lock: key is the id column by which the grid finds it, and page is both
// the page that shows it and the argument that tells otherSessionLocks which kind to try.
struct LockCase {
    const char* name;
    int mode;
    const char* key;
    qint64 id;
    int page;
};

class RevenueModifyLock : public GestEntrFormTest, public ::testing::WithParamInterface<LockCase> {};

const LockCase kLocks[] = {{"assessment", 2, "IDACC", 910001, 0}, {"collection_order", 3, "IDREV", 910013, 1}};

} // namespace

// "MODIFICA" locks the movement of the page shown against other sessions; "Abbandona" gives that
// movement back, the order as well as the assessment.
TEST_P(RevenueModifyLock, ModificaLocksTheMovementShownUntilAbbandona)
{
    const LockCase& c = GetParam();
    TFormGestEntr* f = open(c.mode);
    showMovement(c.key, c.id);
    ASSERT_EQ(f->State, L("RICERCA"));
    // Shows that the movement is free while it is merely displayed, so the refusal found later can
    // come only from "MODIFICA".
    EXPECT_TRUE(otherSessionLocks(c.page, c.id).isEmpty());
    // click() on the button does nothing when it is disabled, so unlike a call of the handler this
    // also needs the command to be available.
    f->BtnModifica->click();
    ASSERT_EQ(f->State, L("MODIFICA"));
    EXPECT_EQ(f->StatusBar->Panel(2)->text(), L("MODIFICA"));
    const QString refused = otherSessionLocks(c.page, c.id);
    EXPECT_TRUE(refused.contains(L("ADMIN"))) << refused.toStdString();
    // the page does not change while the movement is locked
    f->PCAccRev->setCurrentIndex(1 - c.page);
    EXPECT_EQ(f->CurrentPage(), c.page);
    f->BtnAnnulla->click();
    EXPECT_EQ(f->State, L("RICERCA"));
    EXPECT_TRUE(otherSessionLocks(c.page, c.id).isEmpty()) << "Abbandona gave the lock back";
    // in "RICERCA" the other page may be shown
    if (c.mode == 2) {
        f->PCAccRev->setCurrentIndex(1);
        EXPECT_EQ(f->CurrentPage(), 1);
        EXPECT_EQ(f->PanelRev->EdtNumRev->GetText().isEmpty(), false);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, RevenueModifyLock, ::testing::ValuesIn(kLocks),
                         [](const ::testing::TestParamInfo<LockCase>& info) { return std::string(info.param.name); });

TEST_F(GestEntrFormTest, ALockRefusedByTheServerLeavesTheStateAsItWas)
{
    TFormGestEntr* f = open(2);
    showMovement("IDACC", kAcc);
    ASSERT_EQ(f->State, L("RICERCA"));
    // another session holds the assessment
    const qint64 other = body->openSession();
    // The lock function takes the row's current lock stamp, so it is read just before the call.
    const QString stamp = value(L("SELECT TMSLOCK FROM CFACCERTAMENTI WHERE IDACC = ?"), {kAcc});
    // Takes the lock for the second session through the server function itself. The ASSERT is
    // needed because without this lock the click below would succeed and the test would prove
    // nothing.
    ASSERT_EQ(call(L("pkGestEntrateAcc"), L("fnCFAccCFRevRlkDph"), {QString::number(kAcc), QString::number(other), stamp, L("?")}).result, 1);
    errorsExpected = true;
    const int before = boxes.count();
    f->BtnModifica->click();
    EXPECT_EQ(f->State, L("RICERCA"));
    ASSERT_GT(boxes.count(), before) << "the server's diagnostic is shown";
    EXPECT_EQ(boxes.last().icon, int(IconError));
    // the lock of the other session is not ours to give back: it stays
    f->BtnAnnulla->click();
    // "Abbandona" was pressed while the form held no lock of its own. The assessment must still be
    // refused to others, which shows that the form did not release what the second session holds.
    EXPECT_FALSE(otherSessionLocks(0, kAcc).isEmpty());
}

TEST_F(GestEntrFormTest, WithoutModifyOrDeleteRightsModificaIsNotEntered)
{
    TFormGestEntr* f = open(2, L("110010"));
    showMovement("IDACC", kAcc);
    // Asks for the state directly and not through the button, so the check of the rights inside
    // SetRevenueState is what is tested. The state stays "RICERCA" and no lock is taken.
    f->SetRevenueState(L("MODIFICA"));
    EXPECT_EQ(f->State, L("RICERCA"));
    EXPECT_TRUE(otherSessionLocks(0, kAcc).isEmpty()) << "nothing was locked";
}

TEST_F(GestEntrFormTest, ClosingInModificaAsksAndStaysOpenUnlessConfirmedThenGivesTheLockBack)
{
    TFormGestEntr* f = open(3);
    showMovement("IDREV", kLastOrder);
    f->BtnModifica->click();
    ASSERT_EQ(f->State, L("MODIFICA"));
    // The first answer is No: the form has to stay visible, in "MODIFICA" and with its lock. The
    // same close() is then repeated with Yes, which must close it and release the order.
    boxes.push(ResultNo);
    f->close();
    ASSERT_GE(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, L("Sicuro di voler abbandonare?"));
    EXPECT_EQ(boxes.last().caption, L("Gestione Entrate"));
    EXPECT_EQ(boxes.last().icon, int(IconWarning));
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->State, L("MODIFICA"));
    EXPECT_FALSE(otherSessionLocks(1, kLastOrder).isEmpty());

    boxes.push(ResultYes);
    f->close();
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(otherSessionLocks(1, kLastOrder).isEmpty());
}

TEST_F(GestEntrFormTest, ClosingOutsideModificaAsksNothing)
{
    TFormGestEntr* f = open(2);
    showMovement("IDACC", kAcc);
    // The count is taken after the movement is shown and just before closing, so a box from an
    // earlier step cannot be mistaken for a closing question.
    const int asked = boxes.count();
    f->close();
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(boxes.count(), asked);
}

// With the filter on, moving to a detail in the tree reduces the orders to those of that detail:
// 72 for detail 2, 71 and 73 for detail 1. The label still says "/3", the number of orders of the
// whole assessment, and disappears when the filter is taken off.
TEST_F(GestEntrFormTest, TheDetailFilterListsTheOrdersOfTheChosenDetailAndCountsThemAll)
{
    TFormGestEntr* f = open(2);
    showMovement("IDACC", kAcc);
    ASSERT_TRUE(f->BtnFiltraPerDettaglio->isEnabled());
    f->BtnFiltraPerDettaglio->setChecked(true);
    f->BtnFiltraPerDettaglioClick();
    controls::TCVDBTreeView* tree = f->PanelAcc->DbTreeDebAcc;
    const struct {
        int detail;
        QStringList orders;
    } cases[] = {{2, {L("72")}}, {1, {L("71"), L("73")}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.detail);
        ASSERT_TRUE(tree->LocateNode(L("NUMDETTACC"), c.detail));
        QStringList numbers;
        TDataSet* orders = data->CfReversali;
        // The loop below counts the rows already fetched, so the remaining ones have to be fetched
        // first or an order could be missed.
        orders->fetchAll();
        for (int row = 0; row < orders->fetchedRecordCount(); ++row)
            numbers << orders->valueAt(row, orders->fieldByName(L("NUMREV"))->index()).toString();
        numbers.sort();
        EXPECT_EQ(numbers, c.orders);
        EXPECT_TRUE(f->PanelRev->LConTotRev->isVisibleTo(f->PanelRev));
        EXPECT_EQ(f->PanelRev->LConTotRev->text(), L("/3"));
    }
    f->BtnFiltraPerDettaglio->setChecked(false);
    f->BtnFiltraPerDettaglioClick();
    EXPECT_EQ(data->CfReversali->recordCount(), 3);
    EXPECT_FALSE(f->PanelRev->LConTotRev->isVisibleTo(f->PanelRev));
}

// Switches the residual management on and off again. While it is on, the year, the linked filter,
// inserting and the page by manager are not available, and the list comes from another view.
// Switching it off must restore the view, the title, the commands and the year's assessments.
TEST_F(GestEntrFormTest, ResidualManagementShowsTheResiduesAtTheEndOfThePreviousYearAndComesBack)
{
    TFormGestEntr* f = open(2);
    ASSERT_TRUE(f->BtnResidui->isVisibleTo(f));
    f->BtnResidui->setChecked(true);
    f->BtnResiduiClick();
    // The handler has run by now, so this checks that it accepted the change and left the button
    // down before the rest is compared.
    ASSERT_TRUE(f->BtnResidui->isChecked());
    EXPECT_EQ(f->LTitle->text(), L("residui al 31/12/") + QString::number(year - 1));
    EXPECT_FALSE(f->DBLKEser->isEnabled());
    EXPECT_FALSE(f->ChkFiltroCollegati->isEnabled());
    EXPECT_FALSE(f->BtnInserimento->isEnabled());
    EXPECT_FALSE(f->PGGestEntr->isTabVisible(f->PGGestEntr->indexOf(f->TSResponsabili)));
    EXPECT_NE(f->HeadView, L("VWFRMCFACC"));
    // Index of the grid column whose title depends on the management: "Acc. Residuo" while it is
    // on, "Accertato" after it is off.
    const int amount = 5;
    EXPECT_EQ(f->DBGridAcc->model()->headerData(amount, Qt::Horizontal).toString(), L("Acc. Residuo"));

    f->BtnResidui->setChecked(false);
    f->BtnResiduiClick();
    EXPECT_EQ(f->HeadView, L("VWFRMCFACC"));
    EXPECT_TRUE(f->DBLKEser->isEnabled());
    EXPECT_TRUE(f->BtnInserimento->isEnabled());
    EXPECT_EQ(f->LTitle->text(), L("esercizio di competenza"));
    EXPECT_EQ(f->DBGridAcc->model()->headerData(amount, Qt::Horizontal).toString(), L("Accertato"));
    chooseChapter();
    QStringList numbers = shown(f->DBGridAcc, "NUMACC");
    numbers.sort();
    EXPECT_EQ(numbers, (QStringList{L("71"), L("72")})) << "the year's assessments again";
}

TEST_F(GestEntrFormTest, AnEmptyGridIsNotExported)
{
    TFormGestEntr* f = open(2);
    f->EdtNumFlt->SetText(L("999999"));
    f->BtnViewAll->setChecked(true);
    f->BtnViewAllClick();
    // The number searched must match nothing. If it ever did, the export below would go ahead
    // instead of showing the message, so the test stops here.
    ASSERT_EQ(f->DBGridAcc->model()->rowCount(), 0);
    f->ExportGrid(TFormGestEntr::ExportFormat::Html);
    ASSERT_GE(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, L("Dati non trovati"));
    EXPECT_EQ(boxes.last().caption, L("Gestione Entrate"));
}

// At the first movement there is no way back, so both the first and the prior button are off; at
// the last one the next button is off and the prior one on. The two numbers must differ, which
// shows that the panel followed the list and not just the buttons.
TEST_F(GestEntrFormTest, NavigationMovesThroughTheListAndShowsEachMovement)
{
    TFormGestEntr* f = open(3);
    showMovement("IDREV", kOrder);
    ASSERT_EQ(f->State, L("RICERCA"));
    f->BtnFirstClick();
    EXPECT_FALSE(f->btnFirst->isEnabled());
    EXPECT_FALSE(f->btnPrior->isEnabled());
    const QString first = f->PanelRev->EdtNumRev->GetText();
    f->BtnLastClick();
    EXPECT_FALSE(f->btnNext->isEnabled());
    EXPECT_TRUE(f->btnPrior->isEnabled());
    EXPECT_NE(f->PanelRev->EdtNumRev->GetText(), first);
}

} // namespace corvan::revenue::testing
