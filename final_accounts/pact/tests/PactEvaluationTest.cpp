// The client's pass over the calculated items of a run, on the engine of the run: the values that
// feed it are those of the run before the pass, the session's own; an error stops it at its row; and
// the small rules the pact forms check before they call the server.

#include "database/engine/Call.h"
#include "database/engine/Sql.h"
#include "database/expenditure/ExpenditureDatabase.h"
#include "database/final_accounts/pact/PactDatabase.h"
#include "database/movements/MovementsDatabase.h"
#include "database/revenue/RevenueDatabase.h"
#include "expressions/ExprErrors.h"
#include "final_accounts/pact/PactEvaluation.h"
#include "final_accounts/pact/PactRules.h"
#include "testing/BodyFixture.h"
#include "testing/SqlRows.h"

#include <gtest/gtest.h>
#include <memory>

using namespace corvan;
using namespace corvan::final_accounts::pact;

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

TEST(PactRules, AnnexListsQuarterEndsAndDays)
{
    EXPECT_EQ(AnnexList({L("12"), L("15")}), L("12") + QChar(0x00A7) + L("15") + QChar(0x00A7));
    // The server's own splitter must give back what AnnexList joined; the "§" after the last
    // identifier must not yield an extra empty entry.
    EXPECT_EQ(db::pact::AnnexesOfList(AnnexList({L("12"), L("15")})), (QStringList{L("12"), L("15")}));
    const struct {
        int quarter;
        const char* end;
    } ends[] = {{1, "31/03/2031"}, {2, "30/06/2031"}, {3, "30/09/2031"}, {4, "31/12/2031"}};
    for (const auto& e : ends)
        EXPECT_EQ(QuarterEnd(e.quarter, 2031).toString(L("dd/MM/yyyy")), L(e.end)) << e.quarter;
    EXPECT_FALSE(QuarterEnd(5, 2031).isValid());
    // The days sit on both sides of a quarter's edge: March gives (3 - 1) / 3 + 1 = 1, April gives
    // (4 - 1) / 3 + 1 = 2. The last one is in quarter 4 and fails on the year alone.
    const struct {
        const char* day;
        int quarter;
        bool fits;
    } days[] = {{"31/03/2031", 1, true}, {"31/03/2031", 2, false}, {"01/04/2031", 2, true}, {"01/04/2031", 1, false}, {"31/12/2030", 4, false}};
    for (const auto& d : days)
        EXPECT_EQ(DayFitsQuarter(QDate::fromString(L(d.day), L("dd/MM/yyyy")), d.quarter, 2031), d.fits) << d.day << " " << d.quarter;
}

// Each test gets a body of its own, prepares an annex through the server functions, types amounts
// into the run and then calls the pass directly, without a form.
class PactEvaluation : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        db::RegisterMovementsDatabase();
        db::RegisterExpenditureDatabase();
        db::RegisterRevenueDatabase();
        db::RegisterPactDatabase();
    }
    void SetUp() override { body = std::make_unique<corvan::testing::BodyFixture>(); }
    // The "@" in the arguments marks where the session goes, so one list can serve several
    // sessions. Every list passed here must contain it, since indexOf gives -1 otherwise and the
    // assignment needs a valid index.
    db::CallResult call(const char* fn, QStringList args, qint64 session)
    {
        const qsizetype at = args.indexOf(L("@"));
        args[at] = QString::number(session);
        return db::ExecuteCall(body->connection(), body->bodyUser(), L("pkPattoStab"), L(fn), args);
    }
    // An annex with items {code, kind, formula}, prepared for the first quarter in `session`.
    QString annex(const char* code, std::initializer_list<std::array<const char*, 3>> items)
    {
        // The "?" holds the place of the new identifier, which comes back as the last of the
        // returned values.
        const db::CallResult a = call("fnCFAllegPatStabIns", {L(code), L("Allegato"), L("2031"), L("@"), L("?")}, body->sessionCode());
        EXPECT_EQ(a.result, 1) << a.errDiag.toStdString();
        for (const auto& i : items)
            EXPECT_EQ(call("fnCFVociPatStabIns", {L(i[0]), L("Voce"), QString(), a.values.last(), L("E"), L(i[1]), L("S"), L(i[2]), L("@"), L("?")},
                           body->sessionCode())
                          .result,
                      1)
                << i[0];
        return a.values.last();
    }
    void prepare(const QString& annex, qint64 session)
    {
        ASSERT_EQ(call("fnCFStampaPatStabIniz", {annex + QChar(0x00A7), L("31/03/2031"), QString(), L("2031"), L("2030"), L("1"), L("@")}, session).result, 1);
    }
    // The row is found by annex, code and session, because two sessions can hold a run of the same
    // annex. The amount is typed with a decimal comma: "10,00" is read back as 1000 cents.
    void type(const QString& annex, const char* code, const char* amount, qint64 session)
    {
        const QString id = corvan::testing::RowTexts(body->connection(),
                                                     L("SELECT IDSTAMPA FROM VWPRNCFSTAMPAPATSTAB WHERE IDALLEGATO = ? AND INDVOCE = ? AND CODSES = ?"),
                                                     {annex.toLongLong(), L(code), session})
                               .value(0);
        ASSERT_EQ(call("fnCFStampaPatStabInsUpd", {id, QString(), L("31/03/2031"), QString(), L("2031"), L("2030"), L(amount), QString(), L("1"), L("N"),
                                                   QString(), L("S"), L("@"), L("?")},
                       session)
                      .result,
                  1);
    }
    // One "code|cents" text for each row of the session's run, in code order; a null amount would
    // read "null" and so differs from 0.
    QStringList amounts(const QString& annex, qint64 session)
    {
        return corvan::testing::RowTexts(body->connection(),
                                         L("SELECT INDVOCE, COALESCE(CAST(IMPESER AS VARCHAR(20)), 'null') FROM VWPRNCFSTAMPAPATSTAB WHERE IDALLEGATO = ? "
                                           "AND CODSES = ? ORDER BY INDVOCE"),
                                         {annex.toLongLong(), session});
    }
    // Must name the same year, quarter and day as prepare(), or the pass finds no rows. The day is
    // ISO here, while the server functions take day/month/year.
    const RunKey run{2031, 1, L("2031-03-31")};
    std::unique_ptr<corvan::testing::BodyFixture> body;
};

// With A = 1000 and B = 500 cents the first pass gives C = 1500, while D = C * 2 still reads C as
// 0. The second pass reads C as 1500 and gives D = 3000.
TEST_F(PactEvaluation, FormulasReadTheRunBeforeThePassAndOnlyTheSessionsOwnRows)
{
    const QString a = annex("A", {{"A", "I", ""}, {"B", "I", ""}, {"C", "S", "A + B"}, {"D", "S", "C * 2"}});
    const qint64 mine = body->sessionCode();
    const qint64 other = body->openSession();
    prepare(a, mine);
    type(a, "A", "10,00", mine);
    type(a, "B", "5,00", mine);
    // another user's run of the same annex and quarter, with amounts of its own
    prepare(a, other);
    type(a, "A", "1000,00", other);

    CalcolaVociCalcolate(body->connection(), mine, a.toLongLong(), run);
    // D doubles what C held before the pass
    EXPECT_EQ(amounts(a, mine), (QStringList{L("A|1000"), L("B|500"), L("C|1500"), L("D|0")}));
    // The other session's C stays 0 although its A holds 100000, so its rows were neither read nor
    // computed.
    EXPECT_EQ(amounts(a, other), (QStringList{L("A|100000"), L("B|0"), L("C|0"), L("D|0")}));
    // a second pass sees the first one's results
    CalcolaVociCalcolate(body->connection(), mine, a.toLongLong(), run);
    EXPECT_EQ(amounts(a, mine).value(3), L("D|3000"));
}

// Rows are evaluated in code order: P = 10,00 + 1 is written as 1100, Q divides by Y, which is 0,
// and throws, and R is never reached, so it keeps 0 where X * 3 would have given 3000.
TEST_F(PactEvaluation, ADivisionByZeroStopsThePassAtItsRow)
{
    const QString a = annex("B", {{"X", "I", ""}, {"Y", "I", ""}, {"P", "S", "X + 1"}, {"Q", "S", "X / Y"}, {"R", "S", "X * 3"}});
    const qint64 mine = body->sessionCode();
    prepare(a, mine);
    type(a, "X", "10,00", mine);
    try {
        CalcolaVociCalcolate(body->connection(), mine, a.toLongLong(), run);
        // Without this line a pass that threw nothing would go on to the amounts with no word
        // about the missing exception.
        ADD_FAILURE() << "no error";
    } catch (const expr::EEngineException& e) {
        EXPECT_EQ(e.message().toStdString(), expr::msg::FloatDivByZero);
    }
    EXPECT_EQ(amounts(a, mine), (QStringList{L("P|1100"), L("Q|0"), L("R|0"), L("X|1000"), L("Y|0")}));
}

} // namespace
