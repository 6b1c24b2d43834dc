// The plan confirmation form: what opening shows, a run that fills the check tree, and the two
// refusals (the operation check's, the server's) that leave the form ready for another try.

#include "budget/preparation/FrmConfPeg.h"
#include "budget/structure/tests/BudgetFormsFixture.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVDBTreeView.h"
#include "core/controls/CVStatusBar.h"
#include "core/data/CVOraQuery.h"
#include "core/forms/FrameGestAttesa.h"
#include "database/budget/preparation/BudgetPreparationDatabase.h"
#include "database/engine/Function.h"

#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QPushButton>
#include <QSqlError>
#include <QTreeWidgetItem>

using namespace corvan;
using namespace corvan::budget;

namespace {

// Decodes the literal as UTF-8, like the server and form texts it is compared with.
QString L(const char* s) { return QString::fromUtf8(s); }

// Sets up an approved year, plan - 1, and a plan for the two years after it. Each chapter starts
// with STANZINI at 7 and a different PROPOSTA, so a confirmation is visible as 7 turning into the
// proposal, and a refusal as the 7 still there.
class FrmConfPegTest : public corvan::budget::testing::BudgetBodyTest {
protected:
    // Hides the base's static method of the same name, so the base has to be called by hand. The
    // preparation functions are registered once for the whole suite.
    static void SetUpTestSuite()
    {
        BudgetBodyTest::SetUpTestSuite();
        db::RegisterBudgetPreparationDatabase();
    }
    void SetUp() override
    {
        BudgetBodyTest::SetUp();
        // Removes the approved year, the last opened year and the confirmation dates, annual and
        // multi-year, so that no earlier confirmation influences a run and the insert below is the
        // only ANNOAPPBIL row.
        exec(L("DELETE FROM CFOPZIONI WHERE DESOPZIONE IN ('ANNOAPPBIL', 'ULTIMOESERAPERTO', 'DTACONFPEGPREV') OR DESOPZIONE LIKE 'DTACONFPEGPLUR%'"));
        exec(L("INSERT INTO CFOPZIONI (DESOPZIONE, OPZIONE, FLOMOGEN, FLVISIBIL) VALUES ('ANNOAPPBIL', ?, 0, 1)"), {QString::number(plan - 1)});
        // Starts at the approved year itself, so the year list is decided by the four chapters
        // below.
        exec(L("DELETE FROM CFCAPITOLIPEG WHERE ESER >= ?"), {plan - 1});
        chapter(9801, plan - 1, "E", 10); // the approved year: not offered
        chapter(9802, plan, "E", 5000);
        // Revenue of 5000 against expenditure of 3000 in the same year is meant not to balance,
        // which the run test looks for in the tree.
        chapter(9803, plan, "S", 3000);
        chapter(9804, plan + 1, "E", 100);
    }
    // Uses the id as the chapter number too, which keeps the rows distinct although the article is
    // always 1. The proposal is in cents: 5000 is 50,00.
    void chapter(int id, int eser, const char* app, qint64 proposal)
    {
        exec(L("INSERT INTO CFCAPITOLIPEG (IDCAPITOLO, ESER, APP, CAP, ART, PROPOSTA, STANZINI, TMSLOCK) VALUES (?, ?, ?, ?, 1, ?, 7, 'T')"),
             {id, eser, L(app), id, proposal});
    }
    // Reads the combo's own items in their order, so a test checks the list as offered and not the
    // query behind it.
    QStringList years(TFrmConfPeg& f)
    {
        QStringList out;
        for (int i = 0; i < f.EdtAnno->count(); ++i)
            out << f.EdtAnno->itemText(i);
        return out;
    }
    // The form as the run leaves it: the tree, the title, the legend, the wait label, the wait frame, the cursor.
    static void ExpectReady(TFrmConfPeg& f, bool tree)
    {
        // Visibility is asked relative to the form, so the answer does not depend on the form
        // itself being on screen.
        EXPECT_EQ(f.TreeControllo->isVisibleTo(&f), tree);
        EXPECT_TRUE(f.PTitle->isVisibleTo(&f));
        EXPECT_TRUE(f.PLegend->isVisibleTo(&f));
        EXPECT_FALSE(f.LAttesa->isVisibleTo(&f));
        EXPECT_EQ(forms::CurrentWaitFrame(), nullptr) << "the wait frame is gone";
        EXPECT_EQ(f.cursor().shape(), Qt::ArrowCursor) << "the default cursor is back";
    }

    // Seven years after the current one. Run in 2030, the plan is 2037, the approved year 2036 and
    // the last chapter falls in 2038.
    const int plan = QDate::currentDate().year() + 7;
};

// A first form runs a confirmation and is destroyed at the end of its block, leaving results in
// the database. The second form must read them and still keep the tree hidden until its own run.
TEST_F(FrmConfPegTest, OpeningOffersTheYearsAfterTheApprovedOneAndShowsNoEarlierResults)
{
    {
        TFrmConfPeg first;
        first.Setup(L("Conferma PEG"), L("ADMIN"), L("11111"), false);
        first.show();
        ASSERT_TRUE(first.btnEseguiClick());
        // The tree has just become visible, so the layout must settle before the positions are
        // compared.
        QApplication::processEvents();
        EXPECT_LE(first.TreeControllo->geometry().bottom(), first.PLegend->geometry().top()) << "the tree does not cover the legend";
    }
    TFrmConfPeg f;
    f.Setup(L("Conferma PEG"), L("ADMIN"), L("11111"), false);
    f.show();
    // The approved year has a chapter as well, 9801, so its absence shows that the list is
    // filtered and not merely short of data.
    EXPECT_EQ(years(f), (QStringList{QString::number(plan), QString::number(plan + 1)}));
    EXPECT_EQ(f.EdtAnno->LookupValue(), QString::number(plan));
    EXPECT_GT(f.CfControlloConfPeg->recordCount(), 0) << "the last run's results are read";
    EXPECT_FALSE(f.TreeControllo->isVisibleTo(&f));
    EXPECT_FALSE(f.LAttesa->isVisibleTo(&f));
    EXPECT_EQ(f.windowTitle(), L("Conferma PEG"));
    EXPECT_TRUE(f.StatusBar->Panel(1)->text().endsWith(L("ADMIN")));
}

// A blank option sets no lower limit, so the year of chapter 9801, left out in the previous test,
// appears.
TEST_F(FrmConfPegTest, ABlankApprovedYearOffersEveryYearOfThePlan)
{
    // A single space, not null: the text that has to be taken as "no approved year".
    exec(L("UPDATE CFOPZIONI SET OPZIONE = ' ' WHERE DESOPZIONE = 'ANNOAPPBIL'"));
    TFrmConfPeg f;
    f.Setup(L("Conferma PEG"), L("ADMIN"), L("11111"), false);
    f.show();
    const QStringList offered = years(f);
    EXPECT_TRUE(offered.contains(QString::number(plan - 1))) << offered.join(L(" ")).toStdString();
    EXPECT_TRUE(offered.contains(QString::number(plan + 1))) << offered.join(L(" ")).toStdString();
}

// Runs the real functions for the year preselected on opening, which is `plan`, as no other is
// chosen here.
TEST_F(FrmConfPegTest, ARunConfirmsTheChosenYearAndShowsItsChecksWithTheirPictures)
{
    TFrmConfPeg f;
    f.Setup(L("Conferma PEG"), L("ADMIN"), L("11111"), false);
    f.show();
    ASSERT_TRUE(f.btnEseguiClick()) << lastText().toStdString();
    EXPECT_EQ(boxes.count(), 0);
    // 9802 belongs to the confirmed year and takes its proposal. 9804, a year later, keeps its 7
    // although its proposal is 100, so the confirmation is limited to the chosen year.
    EXPECT_EQ(value(L("SELECT STANZINI FROM CFCAPITOLIPEG WHERE IDCAPITOLO = 9802")), L("5000"));
    EXPECT_EQ(value(L("SELECT STANZINI FROM CFCAPITOLIPEG WHERE IDCAPITOLO = 9804")), L("7"));
    ExpectReady(f, true);
    // revenue 50,00 against expenditure 30,00: the balance is a non-blocking error
    QStringList nodes;
    for (int i = 0; i < f.TreeControllo->topLevelItemCount(); ++i) {
        // Pairs each text with its picture number, so one string checks both: picture 1 for the
        // failed balance, 0 for the step that succeeded.
        const QTreeWidgetItem* item = f.TreeControllo->topLevelItem(i);
        nodes << QStringLiteral("%1:%2").arg(item->text(0)).arg(f.TreeControllo->NodeImage(item));
    }
    EXPECT_TRUE(nodes.contains(L("Pareggio tra entrate e spese:1"))) << nodes.join(L(" | ")).toStdString();
    EXPECT_TRUE(nodes.contains(L("Proposte riportate negli stanziamenti iniziali:0"))) << nodes.join(L(" | ")).toStdString();
}

// The two refusals come at different points, before the confirmation and from it, yet must look
// the same to the user: one box with the server's text, no tree, and the controls restored.
TEST_F(FrmConfPegTest, ARefusalShowsItsDiagnosticAndLeavesTheFormReadyAgain)
{
    const struct {
        const char* what;
        const char* package;
        const char* function;
        // Only the operation check reports a level with its refusal; the confirmation's row passes
        // null.
        const char* level;
        bool confirmationRan;
    } cases[] = {
        {"the operation check refuses", "PkUtilityCont", "fnValidOper", "3", false},
        {"the confirmation refuses", "PkContPeg", "fnConfPEG", nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        // Created before the form, so it is in force when the button is pressed and is destroyed
        // after the form at the end of the pass.
        corvan::budget::testing::RefusingFunction refusal(c.package, c.function, "Rifiutato dal server", c.level);
        TFrmConfPeg f;
        f.Setup(L("Conferma PEG"), L("ADMIN"), L("11111"), false);
        f.show();
        EXPECT_FALSE(f.btnEseguiClick());
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_TRUE(lastText().contains(L("Rifiutato dal server"))) << lastText().toStdString();
        // The starting 7 proves that neither refusal left the proposal copied.
        EXPECT_EQ(value(L("SELECT STANZINI FROM CFCAPITOLIPEG WHERE IDCAPITOLO = 9802")), L("7"));
        ExpectReady(f, false);
    }
}

} // namespace
