// The plan's copy form: the calls "Esegui" makes on each page (the check first for the plan, none for
// the destinations), a refused check that copies nothing, the year list from the approved year on,
// a copy run through the real server functions, and the economic items shown after the copy of 2002.

#include "budget/preparation/FrmDuplicaPeg.h"
#include "budget/preparation/FrmDlgVociEconomiche.h"
#include "budget/preparation/tests/CycleFormsFixture.h"
#include "budget/structure/tests/BudgetFormsFixture.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVStatusBar.h"
#include "core/data/CVOraQuery.h"
#include "database/budget/preparation/BudgetPreparationDatabase.h"
#include "database/engine/Function.h"
#include "database/expenditure/ExpenditureDatabase.h"
#include "database/movements/MovementsDatabase.h"
#include "database/revenue/RevenueDatabase.h"
#include "testing/PlanChapter.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QSqlError>
#include <QStackedWidget>

using namespace corvan;
using namespace corvan::budget;

namespace {

// Turns a UTF-8 literal into the QString that the controls and queries take.
QString L(const char* s) { return QString::fromUtf8(s); }

using corvan::budget::testing::CallSpy;

// Registers the real server functions of the modules the copy works on. Tests that look at
// arguments put spies over them, while the others let the copy run against the database.
class FrmDuplicaPegTest : public corvan::budget::testing::BudgetBodyTest {
protected:
    // The base's set-up is called explicitly because this static method hides it, and it goes
    // first so that the other modules are added to a prepared database.
    static void SetUpTestSuite()
    {
        BudgetBodyTest::SetUpTestSuite();
        db::RegisterMovementsDatabase();
        db::RegisterExpenditureDatabase();
        db::RegisterRevenueDatabase();
        db::RegisterBudgetPreparationDatabase();
    }
    // Binds the values to the question marks in order. The ASSERT leaves this helper only: a
    // failed statement marks the test as failed, but the test goes on with its next line.
    void exec(const QString& sql, const QVariantList& values = {})
    {
        QSqlQuery q(body->connection());
        q.prepare(sql);
        for (const QVariant& v : values)
            q.addBindValue(v);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    }
    // Gives the revenue boxes distinct rates, 1 to 6, so that swapped slots would show. One
    // expenditure rate is typed with a decimal comma, "-2,5", and must reach the server as -2.5;
    // the other boxes stay blank and send empty slots.
    void fill(TFormDuplicaPeg& f)
    {
        f.EdtAnno->SetText(QString::number(start));
        f.CBArrotonda->setChecked(true);
        f.CBCancellaVar->setChecked(true);
        for (int i = 0; i < f.EdtEntrata.size(); ++i)
            f.EdtEntrata[i]->SetText(QString::number(i + 1));
        f.EdtSpesa[1]->SetText(L("-2,5"));
    }
    // Ten years after the current one. Run in 2030, the copy goes from 2040 to 2041.
    const int start = QDate::currentDate().year() + 10;
};

// The same filled form is run from both pages, so the difference between the calls comes from the
// page alone.
TEST_F(FrmDuplicaPegTest, EseguiCallsTheServerAsThePageAsks)
{
    const QString ses = body->sessionText(), y = QString::number(start);
    const struct {
        const char* what;
        bool destinations;
        int checkResult;
        bool ok;
        // Expected calls with their arguments separated by semicolons; two semicolons in a row
        // stand for an empty slot.
        QStringList calls;
    } cases[] = {
        {"the plan: the check, then the copy with its options and rates", false, 1, true,
         {L("fnValidOper: 1;") + y + L(";;;;;;") + ses + L(";"),
          L("fnDuplicaPEG: ") + y + L(";S;N;S;1;2;3;4;5;6;;-2.5;;;") + ses}},
        {"the plan, check refused: nothing copied", false, 0, false, {L("fnValidOper: 1;") + y + L(";;;;;;") + ses + L(";")}},
        {"the destinations: only the year and the session, no check", true, 1, true, {L("fnDuplicaDestUso: ") + y + L(";") + ses}},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.what);
        // The check's result is set by the case: 1 lets the copy go on, 0 must end the run before
        // it.
        CallSpy check({{"PkUtilityCont", "fnValidOper"}}, t.checkResult);
        // Watches both copy functions in every case, so calling the wrong one for the page would
        // appear in the list.
        CallSpy copy({{"PkContPeg", "fnDuplicaPEG"}, {"PkContPeg", "fnDuplicaDestUso"}});
        TFormDuplicaPeg f;
        f.Setup(L("Duplicazione PEG"), L("ADMIN"), L("11111"), false);
        f.Open();
        // Filled before the page is chosen: the destinations case therefore has options and rates
        // set as well, and shows that they are not sent.
        fill(f);
        if (t.destinations)
            f.RBDuplicaDest->setChecked(true);
        EXPECT_EQ(f.Pages->currentWidget(), t.destinations ? f.TabDest : f.TabPeg);
        EXPECT_EQ(f.Esegui(), t.ok);
        // The lists are joined check first, so an unwanted check from the destinations page would
        // show up at the front.
        EXPECT_EQ((check.calls + copy.calls).join(L("\n")).toStdString(), t.calls.join(L("\n")).toStdString());
    }
}

// Takes the approved year from the database as it stands and puts a chapter before it, in it and
// after it. The approved year itself must be offered, since the copy may start from it.
TEST_F(FrmDuplicaPegTest, TheYearsOfferedStartFromTheApprovedOne)
{
    const int approved = value(L("SELECT OPZIONE FROM CFOPZIONI WHERE DESOPZIONE = 'ANNOAPPBIL'")).toInt();
    const QString centre = value(L("SELECT MIN(CODCDR) FROM CFCENTRIRESPONSABILITA"));
    // If the approved year is 2030, the chapters fall in 2029, 2030 and 2033.
    for (const int year : {approved - 1, approved, approved + 3})
        corvan::testing::NewChapter(*body,
            { { "ESER", QString::number(year) }, { "APP", L("E") }, { "CAP", L("1") }, { "ART", L("1") },
                { "UEB", L("1010010") }, { "CODVOCE", L("101") }, { "CODCDR", centre } });
    TFormDuplicaPeg f;
    f.Open();
    QStringList years;
    // Walks the dataset that holds the years, which needs an opened form but not a visible one.
    for (f.CFAnno->first(); !f.CFAnno->eof(); f.CFAnno->next())
        years << f.CFAnno->fieldByName(L("ESER"))->asString();
    EXPECT_FALSE(years.contains(QString::number(approved - 1)));
    EXPECT_TRUE(years.contains(QString::number(approved)));
    EXPECT_TRUE(years.contains(QString::number(approved + 3)));
}

// Lets the real check and copy run, first on a year with a plan and then, on the same form, on one
// without.
TEST_F(FrmDuplicaPegTest, ACopyThroughTheServerRevaluesAndRounds)
{
    // A chapter of title 1, to which the rate in the first revenue box applies.
    exec(L("INSERT INTO CFCAPITOLIPEG (IDCAPITOLO, ESER, APP, CAP, ART, CODTIT, STANZINI, TMSLOCK) VALUES (9801, ?, 'E', 7, 1, '1', 123456, 'T')"),
         {start});
    TFormDuplicaPeg f;
    f.Setup(L("Duplicazione PEG"), L("ADMIN"), L("11111"), false);
    f.Open();
    f.EdtAnno->SetText(QString::number(start));
    f.EdtEntrata[0]->SetText(L("10"));
    f.CBArrotonda->setChecked(true);
    ASSERT_TRUE(f.Esegui()) << lastText().toStdString();
    // 123456 raised by 10 per cent is 135801.6, and rounding to whole hundreds gives 135800. The
    // row is looked up by chapter 7 in the year after the starting one, where the copy writes.
    EXPECT_EQ(value(L("SELECT STANZINI FROM CFCAPITOLIPEG WHERE ESER = ? AND CAP = 7"), {start + 1}), L("135800"));
    EXPECT_EQ(f.StatusBar->Panel(1)->text(), L("UTENTE : ADMIN")) << "the wait frame gives the user's panel back";

    // a starting year without a plan: the server's diagnostic, nothing written
    f.EdtAnno->SetText(QString::number(start + 5));
    EXPECT_FALSE(f.Esegui());
    EXPECT_FALSE(lastText().isEmpty());
    // The copy would have written to the year after its start, hence start + 6.
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM CFCAPITOLIPEG WHERE ESER = ?"), {start + 6}), L("0"));
}

// The form with the economic-items dialog counted instead of shown.
class CountingForm : public TFormDuplicaPeg {
public:
    // Counts the calls during one Esegui; each case builds a new form, so it starts from 0.
    int shown = 0;

protected:
    // Replaces the step that opens the dialog, so Esegui can finish without a window waiting for
    // the user.
    void ShowVociEconomiche() override { ++shown; }
};

// The dialog depends on three things together: the year 2002, the plan page and a passed check.
// Each zero row breaks one of them.
TEST_F(FrmDuplicaPegTest, OnlyTheCopyOf2002ShowsTheEconomicItems)
{
    const struct {
        const char* year;
        bool destinations;
        int checkResult, copyResult;
        int shown;
    } cases[] = {
        {"2002", false, 1, 1, 1}, {"2002", false, 1, 0, 1}, // whatever the copy's outcome
        {"2002", false, 0, 1, 0},                           // no copy without the check
        {"2003", false, 1, 1, 0}, {"2002", true, 1, 1, 0},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(std::string(t.year) + (t.destinations ? " destinations" : " plan") + " check " + std::to_string(t.checkResult) +
                     " copy " + std::to_string(t.copyResult));
        CallSpy check({{"PkUtilityCont", "fnValidOper"}}, t.checkResult);
        // The copy's result is set apart from the check's, so a copy that fails after a passed
        // check can be told from one never started.
        CallSpy copy({{"PkContPeg", "fnDuplicaPEG"}, {"PkContPeg", "fnDuplicaDestUso"}}, t.copyResult);
        CountingForm f;
        f.Open();
        f.EdtAnno->SetText(L(t.year));
        f.RBDuplicaDest->setChecked(t.destinations);
        // The result is ignored on purpose, since some cases are meant to fail; only the dialog
        // count matters here.
        f.Esegui();
        EXPECT_EQ(f.shown, t.shown);
    }
}

// Inserts chapters on both sides of each condition and compares the whole list, so a row too many
// fails as surely as a missing one.
TEST_F(FrmDuplicaPegTest, TheEconomicItemsListTheReclassifiedChaptersFrom2003)
{
    // Picks a centre whose CODRESP is found in CFRESPONSABILI, so that the chapters have a
    // complete chain of responsibility behind them.
    const QString cdr = value(L("SELECT MIN(a.CODCDR) FROM CFCENTRIRESPONSABILITA a JOIN CFRESPONSABILI r ON r.CODRESP = a.CODRESP"));
    // Three of the six must be listed: 9901, 9904 and 9906. Category is written both as "01" and
    // as "4", so the two spellings are covered.
    const struct {
        int id, year;
        const char *app, *tit, *cat, *intv;
    } chapters[] = {
        {9901, 2003, "E", "1", "01", nullptr}, {9902, 2003, "E", "1", "03", nullptr}, // category 3 is not reclassified
        {9903, 2002, "E", "1", "02", nullptr},                                       // before 2003
        {9904, 2004, "S", "2", nullptr, "05"}, {9905, 2004, "S", "2", nullptr, "04"},
        {9906, 2004, "E", "5", "4", nullptr},
    };
    // The id doubles as the chapter number, which makes the listed rows recognisable. A category
    // or intervention missing from the table is stored as null, not as empty text.
    for (const auto& c : chapters)
        exec(L("INSERT INTO CFCAPITOLIPEG (IDCAPITOLO, ESER, APP, CAP, ART, CODTIT, CODCAT, CODINT, CODVOCE, CODCDR, PROPOSTA, STANZINI, TMSLOCK) "
               "VALUES (?, ?, ?, ?, 1, ?, ?, ?, '10345', ?, 100, 200, 'T')"),
             {c.id, c.year, L(c.app), c.id, L(c.tit), c.cat ? QVariant(L(c.cat)) : QVariant(), c.intv ? QVariant(L(c.intv)) : QVariant(), cdr});
    TFormDlgVociEconomiche d;
    d.Open();
    QStringList listed;
    for (d.QVociEc->first(); !d.QVociEc->eof(); d.QVociEc->next()) {
        QStringList cells;
        for (const char* f : {"ESERCIZIO", "APP", "CAP", "VOCE_VECCHIA", "VOCE_NUOVA", "PROPOSTO", "STANZIATO"})
            cells << d.QVociEc->fieldByName(L(f))->asString();
        // Leaves out chapters already in the database, whose numbers are below the range used
        // here.
        if (cells.at(2).toInt() >= 9901)
            listed << cells.join(L("|"));
    }
    // The item code 10345 is listed as old item 0 and new item 45. The order is by year and then
    // by E before S, which puts 9906 ahead of 9904.
    EXPECT_EQ(listed, (QStringList{L("2003|E|9901|0|45|100|200"), L("2004|E|9906|0|45|100|200"), L("2004|S|9904|0|45|100|200")}));
}

} // namespace
