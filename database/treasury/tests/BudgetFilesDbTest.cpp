// The budget files as the server stages them from the budget of 2031 (BudgetFilesFixture.h): which
// rows each file is made of, their order, their records field by field, and the refusals that leave
// nothing staged.

#include "database/budget/variations/BudgetVariationsDatabase.h"
#include "database/engine/Call.h"
#include "database/treasury/BudgetFileCalls.h"
#include "database/treasury/BudgetFiles.h"
#include "database/treasury/Staging.h"
#include "database/treasury/TreasuryDatabase.h"
#include "database/treasury/tests/BudgetFilesFixture.h"
#include "testing/BodyFixture.h"
#include "testing/DeclaredCalls.h"

#include <gtest/gtest.h>
#include <memory>

namespace corvan::db {
namespace {

using namespace testing;

// Runs the declared calls that stage the budget files and compares the staged records, whole and
// in order, with those the fixture spells out. Every test gets its own body with the 2031 rows,
// and the calls and the reading share that body's session. Lines staged by one call stay for the
// rest of the test, which the checks on replacement and refusal rely on. The record builder is
// tested apart, without a database.
class BudgetFilesDbTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // InsertBudgetFilesRows dereferences FindTable for each table it fills, so the modules
        // must be registered before SetUp runs.
        RegisterBudgetVariationsDatabase();
        RegisterTreasuryDatabase();
    }
    void SetUp() override
    {
        body = std::make_unique<corvan::testing::BodyFixture>();
        InsertBudgetFilesRows(body->connection());
    }
    template <class Fn> CallResult call(const typename Fn::In& in)
    {
        return corvan::testing::CallDeclared<Fn>(
            body->connection(), body->bodyUser(), in, body->sessionCode());
    }
    // the variations' file for the range as typed
    CallResult variations(const QStringList& args)
    {
        // The arguments are year, first and last number, passed as typed text so that an empty
        // string can stand for a field left blank.
        return call<sf::fnTracVarBil>({ .ESER = sf::Integer::entered(args.at(0)),
            .DANUMVAR = sf::Integer::entered(args.at(1)),
            .ANUMVAR = sf::Integer::entered(args.at(2)) });
    }
    QStringList staged(const QString& kind)
    {
        // Lines are read by kind and session code; the code must be the one call() passes, or the
        // list would not be that of the run under test.
        SqlRunner sql(body->connection());
        QStringList out;
        for (const StagedLine& l : ReadStagedLines(sql, kind, body->sessionCode()))
            out << l.text;
        return out;
    }

    std::unique_ptr<corvan::testing::BodyFixture> body;
};

TEST_F(BudgetFilesDbTest, TheVariationsFileCarriesTheRecordedVariationsOfTheRange)
{
    // Two variations give three records: n. 1 has a row on E 10/1 and one on S 1040/1, n. 2 one on
    // S 2000/1. The revenue record comes first although its row has the higher IDVARBIL.
    const CallResult r = variations({ BfS("2031"), BfS("1"), BfS("4") });
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    // n. 3 has no act and n. 4 was reversed
    EXPECT_EQ(staged(BfS("V")), ExpectedVariationRecords());

    // a second run replaces the first: only n. 2 is left
    ASSERT_EQ(variations({ BfS("2031"), BfS("2"), BfS("2") }).result, 1);
    EXPECT_EQ(staged(BfS("V")), QStringList { ExpectedVariationRecords().at(2) });
}

TEST_F(BudgetFilesDbTest, AWrongRangeOrAnEmptyOneIsRefusedAndLeavesTheStagedLines)
{
    // Stages exactly one line as a witness: after each refusal the count must still be 1, neither
    // emptied nor added to.
    ASSERT_EQ(variations({ BfS("2031"), BfS("2"), BfS("2") }).result, 1);
    const struct {
        const char* name;
        QStringList args;
        const char* diagnostic;
    } cases[] = {
        { "reversed", { BfS("2031"), BfS("3"), BfS("1") }, "Dati errati o incompleti" },
        { "only the first", { BfS("2031"), BfS("1"), QString() }, "Dati errati o incompleti" },
        { "only the last", { BfS("2031"), QString(), BfS("4") }, "Dati errati o incompleti" },
        { "no recorded variation", { BfS("2031"), BfS("3"), BfS("4") }, "Nessuna variazione di bilancio approvata" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CallResult r = variations(c.args);
        EXPECT_EQ(r.result, 0);
        EXPECT_TRUE(r.errDiag.startsWith(BfS(c.diagnostic))) << r.errDiag.toStdString();
        EXPECT_EQ(staged(BfS("V")).size(), 1);
    }
}

TEST_F(BudgetFilesDbTest, TheItemsAndAmountsFilesFollowTheBudgetPart)
{
    // On S 1040/1 the increase of 600000 cents is 500000 from budget variation n. 1 plus 100000
    // from the plan variation; only the first moves cash, from 2500000 to 3000000.
    const QStringList items = ExpectedItemRecords(), amounts = ExpectedAmountRecords();
    // Part C takes the competence records (0, 2, 3) and part R the residues ones (1, 4). S 1040/1
    // has no residues, so R drops it from the items too.
    const struct {
        const char* part;
        QStringList items, amounts;
    } cases[] = {
        { "C", items, { amounts[0], amounts[2], amounts[3] } },
        { "R", { items[0], items[2] }, { amounts[1], amounts[4] } },
        { "E", items, amounts },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.part);
        const CallResult v = call<sf::fnTracBilVoci>({ .ESER = 2031, .PARTE = BfS(c.part) });
        ASSERT_EQ(v.result, 1) << v.errDiag.toStdString();
        const CallResult i = call<sf::fnTracBilImpo>({ .ESER = 2031, .PARTE = BfS(c.part) });
        ASSERT_EQ(i.result, 1) << i.errDiag.toStdString();
        EXPECT_EQ(staged(BfS("V")), c.items);
        EXPECT_EQ(staged(BfS("I")), c.amounts);
    }
    const CallResult wrong = call<sf::fnTracBilImpo>({ .ESER = 2031, .PARTE = BfS("X") });
    EXPECT_EQ(wrong.result, 0);
    EXPECT_EQ(call<sf::fnTracBilVoci>({ .ESER = 2040, .PARTE = BfS("C") }).result, 0);
    // The last pass was part E, so its five amounts must outlive the refusal of part X.
    EXPECT_EQ(staged(BfS("I")), amounts);
}

TEST_F(BudgetFilesDbTest, ThePublicFinanceFileTotalsTheChaptersBySideAndTitle)
{
    const auto A = BfA;
    const auto N = BfN;
    // Only kind V carries the date in its heading, 30/04/2031 as 20310430; B and C have eight
    // blanks there, B even when a date is passed.
    const QString b = BfS("FP0210082031B") + A("", 8);
    const QString v = BfS("FP0210082031V20310430");
    const QString c = BfS("FP0210082031C") + A("", 8);
    // For S title 2 the act of 10/06/2031 counts only without a date: 1000000 less 200000 gives
    // 800000, and cash goes from 800000 to 700000. The residues are 200000 either way.
    const struct {
        const char* name;
        const char* kind;
        const char* date;
        QStringList lines;
    } cases[] = {
        // the forecast of the year and the two after it, then the cash; a date is no part of it
        { "forecast", "B", "30/04/2031",
            { b + BfS("E1") + N(150000000) + N(160000000) + N(0) + N(150000000), b + BfS("S1") + N(2500000) + N(2600000) + N(2700000) + N(2500000),
                b + BfS("S2") + N(1000000) + N(0) + N(0) + N(800000) } },
        // by 30/04 the variation n. 2 of June has no act yet
        { "closing report at a date", "V", "30/04/2031",
            { v + BfS("E1") + N(150000000) + N(500000) + N(0) + N(150500000) + N(150000000) + N(2000000) + N(2050000),
                v + BfS("S1") + N(2500000) + N(600000) + N(0) + N(3100000) + N(3000000) + N(0) + N(0),
                v + BfS("S2") + N(1000000) + N(0) + N(0) + N(1000000) + N(800000) + N(300000) + N(200000) } },
        { "final account without a date", "C", "",
            { c + BfS("E1") + N(150000000) + N(500000) + N(0) + N(150500000) + N(150000000) + N(2000000) + N(2050000),
                c + BfS("S1") + N(2500000) + N(600000) + N(0) + N(3100000) + N(3000000) + N(0) + N(0),
                c + BfS("S2") + N(1000000) + N(0) + N(200000) + N(800000) + N(700000) + N(300000) + N(200000) } },
    };
    for (const auto& x : cases) {
        SCOPED_TRACE(x.name);
        const CallResult r = call<sf::fnTracFinPub>(
            { .ESER = 2031, .TIPOFILE = BfS(x.kind), .DTARIF = sf::Date::entered(BfS(x.date)) });
        ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
        // The three files share one staging kind, so each pass must replace the lines of the one
        // before.
        EXPECT_EQ(staged(PublicFinanceKind), x.lines);
    }
    EXPECT_EQ(
        call<sf::fnTracFinPub>({ .ESER = 2031, .TIPOFILE = BfS("Z"), .DTARIF = sf::Date::entered(QString()) })
            .result,
        0);
    EXPECT_EQ(
        call<sf::fnTracFinPub>({ .ESER = 2040, .TIPOFILE = BfS("B"), .DTARIF = sf::Date::entered(QString()) })
            .result,
        0);
}

TEST(FixedRecord, PlacesEachFieldAndRefusesWhatWouldBeCut)
{
    FixedRecord r(BfS("Capitolo S 1/1"));
    // The text is trimmed and CR and LF become a blank each, giving ten characters padded to 12.
    // The null date fills eight blanks, and the last text is cut to six characters without a
    // refusal.
    r.text(BfS("  Due\r\nrighe "), 12).number(42, 5, BfS("il numero")).date(QVariant()).date(BfS("2031-03-05")).text(BfS("troppo lungo"), 6);
    EXPECT_EQ(r.line(), BfS("Due  righe  00042        20310305troppo"));
    // Five digits hold 0 to 99999, so these are the nearest values outside on either side; unlike
    // a text, a number is refused rather than cut.
    for (const qint64 bad : { qint64(-1), qint64(100000) }) {
        try {
            r.number(bad, 5, BfS("l'importo"));
            ADD_FAILURE() << bad;
        } catch (const Refusal& e) {
            // The message opens with the name given to the record and then the field's, so the
            // user can tell which chapter and amount to look at.
            EXPECT_TRUE(e.message().startsWith(BfS("Capitolo S 1/1: l'importo di "))) << e.message().toStdString();
        }
    }
}

} // namespace
} // namespace corvan::db
