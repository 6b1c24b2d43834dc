// The budget generation wizard: the caption each legislation and kind gives it, the page "Avanti"
// opens and the buttons' states, the recalculation that follows the kind of forecast, the slots each
// generation button sends (check first, in the order the page wants against the wait frame), the
// check tree of this session's results with its pictures, and the refusals and missing data that stop
// a button.

#include "budget/preparation/FrmGeneraBilancio.h"
#include "budget/preparation/FrQuadroConsuntivo.h"
#include "budget/preparation/tests/CycleFormsFixture.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVDBTreeView.h"
#include "core/controls/CVRadioGroup.h"
#include "core/data/CVOraQuery.h"
#include "core/forms/FrameGestAttesa.h"
#include "database/engine/Sql.h"
#include "testing/PlanChapter.h"

#include <QDate>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidgetItem>

using namespace corvan;
using namespace corvan::budget;
using corvan::budget::testing::CallSpy;
using corvan::budget::testing::StandIn;

namespace {

// Keeps accented captions and check texts intact by reading the literals as UTF-8.
QString L(const char* s) { return QString::fromUtf8(s); }

// The slots of the budget generation in call order. The spy's text follows them: year, kind,
// recalculation, session.
const std::vector<db::Param> kBudgetParams{db::In(L("ESER"), db::ParamType::Integer), db::In(L("TIPO")), db::In(L("RICALCOLO")),
                                           db::SessionParam(L("CODSES"))};
// The prints have no slot for the kind of forecast, so their call goes from the year straight to
// the recalculation.
const std::vector<db::Param> kPrintParams{db::In(L("ESER"), db::ParamType::Integer), db::In(L("RICALCOLO")), db::SessionParam(L("CODSES"))};

class FrmGeneraBilancioTest : public corvan::budget::testing::BudgetCycleTest {
protected:
    void SetUp() override
    {
        // Must run before the options and chapters are written, since they go through the session
        // and database it prepares.
        BudgetCycleTest::SetUp();
        option("ANNOAPPBIL", QString::number(plan - 1));
        option("DTACONFPEGPREV", L("15/01/") + QString::number(plan - 1)); // the plan is confirmed
        // Removes the plan from the approved year on, so the years the wizard can offer come from
        // the loop below.
        exec(L("DELETE FROM CFCAPITOLIPEG WHERE ESER >= ?"), {plan - 1});
        const QString centre = value(L("SELECT MIN(CODCDR) FROM CFCENTRIRESPONSABILITA"));
        // Chapters before, in and after the expected year: a list of one year then proves a
        // filter, not a lack of data. No chapter exists for plan + 2, which the missing-data test
        // relies on.
        for (const int year : {plan - 1, plan, plan + 1})
            corvan::testing::NewChapter(*body,
                { { "ESER", QString::number(year) }, { "APP", L("E") }, { "CAP", L("1") }, { "ART", L("1") },
                    { "UEB", L("1010010") }, { "CODVOCE", L("101") }, { "CODCDR", centre } });
        // another user's results, never shown here
        exec(L("INSERT INTO CFCONTROLLOBILPREV (CODSES, IDCONTROLLO, ESITO, DESVERIFICA) VALUES (-7, 1, 'P', 'Verifica di un altro utente')"));
    }
    // The wizard shown, on the page of the legislation and kind given.
    std::unique_ptr<TFormGeneraBilancio> wizard(int legislation = 0, int kind = 0)
    {
        auto f = std::make_unique<TFormGeneraBilancio>();
        // The caption given here stays in the title until a kind is chosen, and is then replaced
        // by that kind's own caption.
        f->Setup(L("Comune di Prova - Generazione Bilancio"), L("ADMIN"), L("11111"));
        f->show();
        // The legislation goes first because it enables the group of kinds that belongs to it; the
        // kind is then set in that group.
        f->RGDL->SetItemIndex(legislation);
        (legislation ? f->RGTipo118 : f->RGTipo)->SetItemIndex(kind);
        // Moves from the first page to the one chosen, so the caller can press that page's button
        // straight away.
        f->BtnNextClick();
        return f;
    }
    // Each top-level node as "text:image", its details after it as "  text:image".
    static QStringList Tree(const TFormGeneraBilancio& f)
    {
        QStringList out;
        for (int i = 0; i < f.DBTContBilPrev->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* top = f.DBTContBilPrev->topLevelItem(i);
            out << QStringLiteral("%1:%2").arg(top->text(0)).arg(f.DBTContBilPrev->NodeImage(top));
            for (int k = 0; k < top->childCount(); ++k)
                out << QStringLiteral("  %1:%2").arg(top->child(k)->text(0)).arg(f.DBTContBilPrev->NodeImage(top->child(k)));
        }
        return out;
    }

    // Nine years after the current one. Run in 2030, the approved year is 2038, the wizard offers
    // 2039 and a further chapter waits in 2040.
    const int plan = QDate::currentDate().year() + 9;
    // the generations the schema does not have here: they write a few results of this session
    int runs = 0;
    // Stands in for the budget generation and writes six results for the calling session. It
    // counts its runs and puts the number in the first text, so a test can tell a refreshed tree
    // from an old one.
    StandIn budget{"PkContPeg", "fnGenerazioneBilancioDaPEG", kBudgetParams, [this](db::CallContext& c) {
                       ++runs;
                       // Limited to the calling session, so a new run replaces its own results and
                       // the row of session -7 stays to test the filter.
                       c.sql().exec(L("DELETE FROM CFCONTROLLOBILPREV WHERE CODSES = ?"), {c.sessionCode()});
                       // A parent of 0 is stored as null and makes a top-level node. The outcomes
                       // cover each picture the tree test expects: P gives 0, N gives 1, while B
                       // and a null outcome both give 2.
                       const struct {
                           int id;
                           int parent;
                           const char* esito;
                           QString text;
                       } rows[] = {
                           {1, 0, "P", QStringLiteral("Generazione n. %1").arg(runs)},
                           {2, 1, "P", L("Entrate e spese in pareggio")},
                           {3, 0, "N", L("Capitoli senza centro di responsabilità")},
                           {4, 3, "N", L("Capitolo E 1/1")},
                           {5, 3, nullptr, L("Capitolo S 2/1")},
                           {6, 0, "B", L("Fondo pluriennale vincolato")},
                       };
                       for (const auto& r : rows)
                           c.sql().exec(L("INSERT INTO CFCONTROLLOBILPREV (CODSES, IDCONTROLLO, LIVELLO, ESITO, DESVERIFICA) VALUES (?, ?, ?, ?, ?)"),
                                        {c.sessionCode(), r.id, r.parent ? QVariant(r.parent) : QVariant(), r.esito ? QVariant(L(r.esito)) : QVariant(),
                                         r.text});
                       // A result of 1 tells the form that the generation succeeded, so it goes on
                       // to refresh the tree.
                       return 1;
                   }};
    // Succeeds without writing anything.
    StandIn prints{"PkContPeg", "fnGenerazPrnProg", kPrintParams, [](db::CallContext&) { return 1; }};
};

// Checks the wizard as it opens, before a kind is chosen: the first page, one year in each combo,
// and the first legislation's group enabled.
TEST_F(FrmGeneraBilancioTest, OpeningOffersOnlyTheYearAfterTheApprovedOneAndShowsBothDates)
{
    TFormGeneraBilancio f;
    f.Setup(L("Comune di Prova - Generazione Bilancio"), L("ADMIN"), L("11111"));
    f.show();
    EXPECT_EQ(f.PageControl->currentWidget(), f.TS1);
    EXPECT_EQ(f.windowTitle(), L("Comune di Prova - Generazione Bilancio")) << "the menu's caption until a kind is chosen";
    // Chapters exist for three years, from plan - 1 to plan + 1, and just the one after the
    // approved year may remain.
    EXPECT_EQ(f.CFAnno->recordCount(), 1);
    // The combos sit on different pages but must all offer the same single year and have it
    // selected already.
    for (controls::TCVDBLookupCombo* combo : {f.EdtAnno, f.EdtAnnoStampa, f.EdtAnno118, f.CBAnnoFdel}) {
        SCOPED_TRACE(combo->objectName().toStdString());
        EXPECT_EQ(combo->count(), 1);
        EXPECT_EQ(combo->LookupValue(), QString::number(plan));
    }
    EXPECT_EQ(f.FrQuadroConsuntivo->LblBilApp->text(), QString::number(plan - 1));
    EXPECT_TRUE(f.FrQuadroConsuntivo->LblDate->text().contains(L("PLURIENNALE"))) << "kind 0 shows both dates";
    EXPECT_TRUE(f.RGTipo->isEnabled());
    EXPECT_FALSE(f.RGTipo118->isEnabled());
    EXPECT_EQ(forms::CurrentWaitFrame(), nullptr);
}

// Goes through the four combinations, forward to the page and back again, and closes the wizard at
// the end of each one.
TEST_F(FrmGeneraBilancioTest, TheLegislationAndKindChooseTheCaptionAndThePage)
{
    const struct {
        int legislation, kind;
        const char* caption;
        // Object name of the page expected, compared as text so that a failure names the page that
        // opened instead.
        const char* page;
    } cases[] = {
        {0, 0, "Generazione del Bilancio di Previsione o Pluriennale DL 194/96", "TS2"},
        {0, 1, "Generazione delle Stampe Spese per Programmi e Riepilogo", "TS3"},
        {1, 0, "Generazione del Bilancio di Previsione o Pluriennale DLgs 118/2011", "TS4"},
        {1, 1, "Generazione Stampe Funz. del. dalle Reg. e Contrib/Trasf. da org. Comun. e Internaz.", "TS5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        TFormGeneraBilancio f;
        f.Setup(L("Generazione"), L("ADMIN"), L("11111"));
        f.show();
        // the other legislation's kind is chosen too: only the enabled group counts
        f.RGTipo->SetItemIndex(1 - c.kind);
        // With legislation 0 and kind 0, for example, both groups are first set to 1, and only the
        // enabled one is then set to 0. A caption taken from the disabled group would be the wrong
        // one.
        f.RGTipo118->SetItemIndex(1 - c.kind);
        f.RGDL->SetItemIndex(c.legislation);
        (c.legislation ? f.RGTipo118 : f.RGTipo)->SetItemIndex(c.kind);
        EXPECT_EQ(f.RGTipo->isEnabled(), c.legislation == 0);
        EXPECT_EQ(f.RGTipo118->isEnabled(), c.legislation == 1);
        EXPECT_EQ(f.windowTitle(), L(c.caption));
        // On the first page one can only go forward; on a generation page, only back or to the
        // end.
        EXPECT_TRUE(f.BtnNext->isEnabled());
        EXPECT_FALSE(f.BtnPrior->isEnabled());
        EXPECT_FALSE(f.BtnFine->isEnabled());

        f.BtnNextClick();
        EXPECT_EQ(f.PageControl->currentWidget()->objectName(), L(c.page));
        EXPECT_FALSE(f.BtnNext->isEnabled());
        EXPECT_TRUE(f.BtnPrior->isEnabled());
        EXPECT_TRUE(f.BtnFine->isEnabled());

        // Going back must restore the buttons exactly, or the wizard could not be taken forward a
        // second time.
        f.BtnPriorClick();
        EXPECT_EQ(f.PageControl->currentWidget(), f.TS1);
        EXPECT_TRUE(f.BtnNext->isEnabled());
        EXPECT_FALSE(f.BtnPrior->isEnabled());
        EXPECT_FALSE(f.BtnFine->isEnabled());

        // "&Fine" ends with the ok result, "Annulla" with the cancel one; both close the years
        f.BtnNextClick();
        // Kind 1 ends with BtnFine and kind 0 with BtnAnnulla, so both ways out are covered
        // without doubling the table.
        QPushButton* end = c.kind ? f.BtnFine : f.BtnAnnulla;
        end->click();
        EXPECT_EQ(f.result(), c.kind ? QDialog::Accepted : QDialog::Rejected);
        // Closing must release the dataset of the years as well, whichever button was used.
        EXPECT_FALSE(f.CFAnno->active());
    }
}

// Checks the same link on four pairs of groups: the kind of forecast drives the recalculation
// group beside it.
TEST_F(FrmGeneraBilancioTest, AMultiYearForecastIsNotRecalculatedAndTheAnnualOneStartsFromBoth)
{
    auto f = wizard();
    // Each pair is the group of the kind followed by the recalculation group it controls. All four
    // are reachable from one wizard, whatever page is shown.
    const std::pair<controls::TCVRadioGroup*, controls::TCVRadioGroup*> pages[] = {
        {f->RgAnno, f->RGRicalcolo}, {f->RgAnno118, f->RGBil118}, {f->RGAnnoFdel, f->RGTipoFDel}, {f->RGContr, f->RGTipoContr}};
    for (const auto& [kind, recalculation] : pages) {
        SCOPED_TRACE(kind->objectName().toStdString());
        EXPECT_EQ(kind->GetValue(), L("N"));
        EXPECT_TRUE(recalculation->isEnabled());
        EXPECT_EQ(recalculation->GetValue(), L("E"));
        // A choice other than the initial E, made so that the last check can tell a reset from a
        // restored value.
        recalculation->SetValue(L("P"));
        // S is the multi-year forecast: it forces the recalculation to N and locks it, so no other
        // value can be sent with it.
        kind->SetValue(L("S"));
        EXPECT_FALSE(recalculation->isEnabled());
        EXPECT_EQ(recalculation->GetValue(), L("N"));
        kind->SetValue(L("N"));
        EXPECT_TRUE(recalculation->isEnabled());
        EXPECT_EQ(recalculation->GetValue(), L("E")) << "back to both, not to the user's earlier choice";
    }
    EXPECT_TRUE(f->RGTipoRicalcolo->isEnabled()) << "the prints' recalculation has no kind to follow";
}

// Presses each generation button with choices that differ from the defaults and compares the
// complete list of calls. The kind chosen appears both in the check's third slot and in the
// generation's second.
TEST_F(FrmGeneraBilancioTest, EachButtonSendsItsCheckThenItsGeneration)
{
    // The year is the single one the wizard offers, already selected, so no case has to choose it.
    const QString y = QString::number(plan), ses = body->sessionText();
    const struct {
        const char* what;
        int legislation, kind;
        // Sets the page's groups before the press. Where two sections share a page, the other
        // section is set too, to show that its values do not leak into the call.
        std::function<void(TFormGeneraBilancio&)> choose;
        std::function<bool(TFormGeneraBilancio&)> press;
        QStringList calls; // [wait] marks a call made under the wait frame
    } cases[] = {
        {"budget 194, multi-year: checked before the wait frame", 0, 0, [](TFormGeneraBilancio& f) { f.RgAnno->SetValue(L("S")); },
         [](TFormGeneraBilancio& f) { return f.btnGeneraBilancioClick(); },
         {L("fnValidOper: 3;") + y + L(";S;;;;;") + ses + L("; [idle]"), L("fnGenerazioneBilancioDaPEG: ") + y + L(";S;N;") + ses + L(" [wait]")}},
        {"prints 194: no kind sent", 0, 1, [](TFormGeneraBilancio& f) { f.RGTipoRicalcolo->SetValue(L("S")); },
         [](TFormGeneraBilancio& f) { return f.BtnGeneraStampaClick(); },
         {L("fnValidOper: 3;") + y + L(";;;;;;") + ses + L("; [wait]"), L("fnGenerazPrnProg: ") + y + L(";S;") + ses + L(" [wait]")}},
        {"budget 118, annual", 1, 0, [](TFormGeneraBilancio& f) { f.RGBil118->SetValue(L("P")); },
         [](TFormGeneraBilancio& f) { return f.btnBil118Click(); },
         {L("fnValidOper: 3;") + y + L(";N;;;;;") + ses + L("; [wait]"), L("fnGenerazBil118: ") + y + L(";N;P;") + ses + L(" [wait]")}},
        {"delegated functions, multi-year", 1, 1,
         [](TFormGeneraBilancio& f) {
             // Multi-year for this section, which brings its own recalculation to N; the expected
             // call therefore ends its choices with S;N.
             f.RGAnnoFdel->SetValue(L("S"));
             f.RGTipoContr->SetValue(L("S")); // the other section's choice is not sent
         },
         [](TFormGeneraBilancio& f) { return f.BtnGen118FDelClick(); },
         {L("fnValidOper: 3;") + y + L(";S;;;;;") + ses + L("; [wait]"), L("fnGenerazBilFDel118: ") + y + L(";S;N;") + ses + L(" [wait]")}},
        {"community funds, annual", 1, 1,
         [](TFormGeneraBilancio& f) {
             // Set to multi-year in the delegated functions' section, while the expected call
             // carries N, the kind of the community funds' own group.
             f.RGAnnoFdel->SetValue(L("S"));
             f.RGTipoContr->SetValue(L("S"));
         },
         [](TFormGeneraBilancio& f) { return f.BtnGenTrasfClick(); },
         {L("fnValidOper: 3;") + y + L(";N;;;;;") + ses + L("; [wait]"), L("fnGenerazBilFondiUE118: ") + y + L(";N;S;") + ses + L(" [wait]")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // One spy watches all six functions, so its list keeps the true order of the calls, and a
        // generation belonging to another button would be seen.
        CallSpy spy({{"PkUtilityCont", "fnValidOper"},
                     {"PkContPeg", "fnGenerazioneBilancioDaPEG"},
                     {"PkContPeg", "fnGenerazPrnProg"},
                     {"PkContPeg", "fnGenerazBil118"},
                     {"PkContPeg", "fnGenerazBilFDel118"},
                     {"PkContPeg", "fnGenerazBilFondiUE118"}});
        // Evaluated for each call, it records whether the wait frame was up at that moment. The
        // first case needs this: its check must come before the frame and its generation under it.
        spy.mark = [] { return forms::CurrentWaitFrame() ? L("wait") : L("idle"); };
        auto f = wizard(c.legislation, c.kind);
        c.choose(*f);
        // Pressed through the table's function, because each page has its own handler; the last
        // box's text explains a failure.
        EXPECT_TRUE(c.press(*f)) << lastText().toStdString();
        EXPECT_EQ(spy.calls.join(L("\n")).toStdString(), c.calls.join(L("\n")).toStdString());
        EXPECT_EQ(forms::CurrentWaitFrame(), nullptr) << "the wait frame is gone";
        // A successful run asks and reports nothing, so the count stays at 0 through all the
        // cases.
        EXPECT_EQ(boxes.count(), 0);
    }
}

// Generates twice on one form and then goes back, following the tree from empty to filled,
// replaced and empty again.
TEST_F(FrmGeneraBilancioTest, TheCheckTreeShowsThisSessionsResultsWithTheirPicturesUntilGoingBack)
{
    auto f = wizard();
    // The other session's result is already in the table at this point, so an empty tree also
    // shows that the session filter works.
    EXPECT_EQ(f->DBTContBilPrev->topLevelItemCount(), 0) << "no results before a generation";
    ASSERT_TRUE(f->btnGeneraBilancioClick()) << lastText().toStdString();
    // Parents come before their details, which are indented by two spaces. The row with no outcome
    // has picture 2 although its parent has picture 1, so a detail does not inherit its parent's
    // picture.
    const QStringList expected{L("Generazione n. 1:0"),
                               L("  Entrate e spese in pareggio:0"),
                               L("Capitoli senza centro di responsabilità:1"),
                               L("  Capitolo E 1/1:1"),
                               L("  Capitolo S 2/1:2"),
                               L("Fondo pluriennale vincolato:2")};
    EXPECT_EQ(Tree(*f), expected);

    // a second run replaces the results
    ASSERT_TRUE(f->btnGeneraBilancioClick());
    EXPECT_EQ(Tree(*f).value(0), L("Generazione n. 2:0"));
    // The size must still be six: results added to the old ones would give twelve.
    EXPECT_EQ(Tree(*f).size(), expected.size());

    // Going back closes both result datasets, the top level's and the details', and empties the
    // tree with them.
    f->BtnPriorClick();
    EXPECT_EQ(f->DBTContBilPrev->topLevelItemCount(), 0);
    EXPECT_FALSE(f->CfContrBilPrev->active());
    EXPECT_FALSE(f->CfContrBilPrev1->active());
}

// Refuses first at the check and then at the generation, and checks that neither leaves results, a
// changed tree or a wait frame behind.
TEST_F(FrmGeneraBilancioTest, ARefusalStopsTheButtonAndLeavesTheTreeAsItWas)
{
    const struct {
        const char* what;
        const char* package;
        const char* function;
        const char* level; // of the check's refusal
    } cases[] = {
        {"the operation check refuses", "PkUtilityCont", "fnValidOper", "3"},
        {"the generation refuses", "PkContPeg", "fnGenerazioneBilancioDaPEG", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        // Reset for each case, as the counter belongs to the fixture and is shared by the whole
        // test.
        runs = 0;
        auto f = wizard();
        // Put in place after the wizard has opened, so the button is the first to meet it.
        corvan::budget::testing::RefusingFunction refusal(c.package, c.function, "Rifiutato dal server", c.level);
        EXPECT_FALSE(f->btnGeneraBilancioClick());
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_TRUE(lastText().contains(L("Rifiutato dal server"))) << lastText().toStdString();
        EXPECT_EQ(runs, 0);
        EXPECT_EQ(f->DBTContBilPrev->topLevelItemCount(), 0) << "the tree is not refreshed";
        EXPECT_EQ(forms::CurrentWaitFrame(), nullptr);
    }
    // a check refused under the wait frame takes it away too, and so does a check that fails
    const std::vector<db::Param> checkParams = db::FindFunction(L("PkUtilityCont"), L("fnValidOper"))->params;
    // Two ways to stop: a refusal the function returns in good order, and an exception from the
    // database in the middle of the call. The form must show either text and take the frame down.
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "the check fails" : "the check refuses");
        boxes.clear();
        // The return type is written out because the throwing branch gives no value. `fails` is
        // copied into the lambda, so each pass keeps its own behaviour.
        StandIn check("PkUtilityCont", "fnValidOper", checkParams, [fails](db::CallContext& c) -> int {
            if (fails)
                throw db::DbError(L("connessione interrotta"));
            // The level is set before the refusal is returned, since the form receives both from
            // the same call.
            c.setOutput(L("LIVELLO"), L("3"));
            return c.fail(L("Rifiutato dal server"));
        });
        // This page runs its check under the wait frame, unlike the budget page of the first
        // legislation, so the frame is up when the check stops.
        auto f = wizard(1, 0);
        EXPECT_FALSE(f->btnBil118Click());
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_TRUE(lastText().contains(fails ? L("connessione interrotta") : L("Rifiutato dal server"))) << lastText().toStdString();
        EXPECT_EQ(forms::CurrentWaitFrame(), nullptr);
    }
}

// Tests two kinds of missing data, the year and the kind of forecast. In both the form must warn
// before it calls even the check.
TEST_F(FrmGeneraBilancioTest, MissingDataWarnAndCallNothing)
{
    using Press = std::function<bool(TFormGeneraBilancio&)>;
    // The later table refers to these rows by position, so inserting or reordering rows here means
    // correcting the numbers there.
    const struct {
        const char* button;
        int legislation, kind;
        Press press;
    } buttons[] = {
        {"btnGeneraBilancio", 0, 0, [](TFormGeneraBilancio& f) { return f.btnGeneraBilancioClick(); }},
        {"BtnGeneraStampa", 0, 1, [](TFormGeneraBilancio& f) { return f.BtnGeneraStampaClick(); }},
        {"btnBil118", 1, 0, [](TFormGeneraBilancio& f) { return f.btnBil118Click(); }},
        {"BtnGen118FDel", 1, 1, [](TFormGeneraBilancio& f) { return f.BtnGen118FDelClick(); }},
        {"BtnGenTrasf", 1, 1, [](TFormGeneraBilancio& f) { return f.BtnGenTrasfClick(); }},
    };
    // Shared by both loops. Its ASSERT leaves just this lambda, which protects the reads of the
    // last box when none was shown; the calling loop goes on to its next case.
    const auto expectWarning = [this](TFormGeneraBilancio& f, const CallSpy& spy) {
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.last().text, L("Dati obbligatori non inseriti o errati"));
        EXPECT_EQ(boxes.last().caption, f.windowTitle());
        EXPECT_EQ(boxes.last().icon, int(IconWarning));
        // The spy watches the operation check, which precedes the generation on each page, so an
        // empty list means the form stopped at its own control of the data.
        EXPECT_EQ(spy.calls, QStringList());
    };
    // the approved year moved on: the year after it has no plan, so no year is offered
    option("ANNOAPPBIL", QString::number(plan + 1));
    for (const auto& b : buttons) {
        SCOPED_TRACE(std::string(b.button) + ", no year offered");
        boxes.clear();
        CallSpy spy({{"PkUtilityCont", "fnValidOper"}});
        auto f = wizard(b.legislation, b.kind);
        // With plan + 1 approved, the wizard looks for plan + 2, for which SetUp created no
        // chapter.
        EXPECT_EQ(f->CFAnno->recordCount(), 0);
        EXPECT_FALSE(b.press(*f));
        expectWarning(*f, spy);
    }
    // Puts the approved year back so that a year is offered again; otherwise the next loop would
    // get its warning for the missing year and prove nothing about the kind.
    option("ANNOAPPBIL", QString::number(plan - 1));
    // a page without a kind chosen; the prints take the budget page's kind
    const struct {
        const char* what;
        // Position in `buttons`, counted from 0: 4 is the community funds' button.
        int button;
        // A function and not a pointer, because the group belongs to a wizard that is only built
        // inside the loop.
        std::function<controls::TCVRadioGroup*(TFormGeneraBilancio&)> kind;
    } kinds[] = {
        {"budget 194", 0, [](TFormGeneraBilancio& f) { return f.RgAnno; }},
        {"prints 194", 1, [](TFormGeneraBilancio& f) { return f.RgAnno; }},
        {"budget 118", 2, [](TFormGeneraBilancio& f) { return f.RgAnno118; }},
        {"community funds", 4, [](TFormGeneraBilancio& f) { return f.RGContr; }},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(std::string(k.what) + ", no kind");
        boxes.clear();
        CallSpy spy({{"PkUtilityCont", "fnValidOper"}});
        const auto& b = buttons[k.button];
        auto f = wizard(b.legislation, b.kind);
        // An index of -1 clears the choice. The groups start on N, so this state has to be brought
        // about by hand.
        k.kind(*f)->SetItemIndex(-1);
        EXPECT_FALSE(b.press(*f));
        expectWarning(*f, spy);
    }
}

} // namespace
