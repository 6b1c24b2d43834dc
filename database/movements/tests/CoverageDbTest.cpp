// The provisionals covered by payment and collection orders, on the engine of the run: numbering within
// the order, the checks of a row, update and delete of one row, delete-all leaving other orders alone.

#include "database/engine/Call.h"
#include "database/engine/Sql.h"
#include "database/movements/MovementsDatabase.h"
#include "testing/BodyFixture.h"

#include <QSqlQuery>
#include <gtest/gtest.h>
#include <memory>

using namespace corvan;
using namespace corvan::db;

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

// The names that differ between the two kinds of order. The tests are written once and build
// function names and SQL from these fields.
struct Side {
    const char* package;
    const char* entity;
    const char* table;
    const char* key;
    const char* orders;
};
const Side kSides[] = {
    {"pkGestSpeseMand", "CFMandProvvCopert", "CFMANDPROVVCOPERT", "IDMAND", "CFMANDATI"},
    {"pkGestEntrateRev", "CFRevProvvCopert", "CFREVPROVVCOPERT", "IDREV", "CFREVERSALI"},
};

// Each test runs once per entry of kSides, on a new fixture holding the orders 701 and 702 without
// coverage rows. Writes go through the package functions, while rows() reads the table itself, so
// a result is checked against what was stored.
class CoverageDb : public ::testing::TestWithParam<Side> {
protected:
    static void SetUpTestSuite() { RegisterMovementsDatabase(); }
    void SetUp() override
    {
        body = std::make_unique<corvan::testing::BodyFixture>();
        // Both orders must exist before a coverage row is inserted: the case with order 799 shows
        // that an unknown order is refused.
        for (int id : {701, 702})
            SqlRunner(body->connection())
                .exec(QStringLiteral("INSERT INTO %1 (%2, ESER, IMPINI) VALUES (?, 2024, 0)").arg(L(side().orders), L(side().key)), {id});
    }
    const Side& side() const { return GetParam(); }
    // Appends the session text as the last input and, for an insert, one more "?" that receives
    // the new row's number. With the four inputs of an insert the session sits at index 4 and the
    // number comes back at index 5.
    CallResult call(const char* op, QStringList args)
    {
        args << body->sessionText();
        if (QLatin1String(op) == QLatin1String("Ins"))
            args << L("?");
        return ExecuteCall(body->connection(), body->bodyUser(), L(side().package),
                           QStringLiteral("fn%1%2").arg(L(side().entity), L(op)), args);
    }
    QStringList rows(int order)
    {
        QStringList out;
        // A missing date reads as "-", and the amount is the stored figure in cents, so 100,00
        // shows as 10000. Sorting by NUMPROGR makes the list comparable as a whole.
        QSqlQuery q = SqlRunner(body->connection())
                          .query(QStringLiteral("SELECT NUMPROGR, NUMPROVVCOPERT, COALESCE(DATA, '-'), IMPORTO FROM %1 "
                                                "WHERE %2 = ? ORDER BY NUMPROGR").arg(L(side().table), L(side().key)),
                                 {order});
        while (q.next())
            out << QStringLiteral("%1 %2 %3 %4").arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                                     q.value(3).toString());
        return out;
    }

    std::unique_ptr<corvan::testing::BodyFixture> body;
};

TEST_P(CoverageDb, RowsAreNumberedWithinTheirOrderAndARowNeedsANumberAndAnAmountOtherThanZero)
{
    struct Case {
        QString order, number, date, amount;
        int result;
        QString progr;
    };
    // The cases run in sequence on the same data: the numbers expected for 701 and 702 depend on
    // the accepted rows above them, so moving or adding an accepted case shifts the later ones.
    const Case cases[] = {
        {L("701"), L(" 12 "), L("05/03/2024"), L("100,00"), 1, L("1")},
        {L("701"), L("13"), QString(), L("-10"), 1, L("2")},   // a negative amount and no date pass
        {L("702"), L("14"), QString(), L("50,25"), 1, L("1")}, // another order counts from 1
        {L("701"), L("15"), QString(), L("0"), 0, QString()},
        {L("701"), L("15"), QString(), QString(), 0, QString()},
        {L("701"), L("  "), QString(), L("5"), 0, QString()},
        {L("799"), L("16"), QString(), L("5"), 0, QString()}, // no such order
    };
    for (const Case& c : cases) {
        const CallResult r = call("Ins", {c.order, c.number, c.date, c.amount});
        EXPECT_EQ(r.result, c.result) << c.number.toStdString() << " " << r.errDiag.toStdString();
        if (c.result == 1) {
            EXPECT_EQ(r.values.value(5), c.progr);
        }
    }
    EXPECT_EQ(call("Ins", {L("701"), L("15"), QString(), L("0")}).errDiag, L("Errore : campi obbligatori errati o non inseriti"));
    // The blanks round 12 are gone and the day-first date is stored as 2024-03-05. The refused
    // cases left no row behind.
    EXPECT_EQ(rows(701), (QStringList{L("1 12 2024-03-05 10000"), L("2 13 - -1000")}));
    EXPECT_EQ(rows(702), QStringList{L("1 14 - 5025")});
}

TEST_P(CoverageDb, AnUpdateAndADeleteTouchOneRowAndDeleteAllEmptiesOnlyItsOrder)
{
    for (const char* n : {"1", "2", "3"})
        ASSERT_EQ(call("Ins", {L("701"), L(n), QString(), L("10")}).result, 1);
    ASSERT_EQ(call("Ins", {L("702"), L("9"), QString(), L("10")}).result, 1);

    // The second argument picks the row by its number in the order; the third is the new
    // provisional number. 20,5 is read as 20,50 and stored as 2050.
    EXPECT_EQ(call("Upd", {L("701"), L("2"), L("2b"), L("31/12/2024"), L("20,5")}).result, 1);
    EXPECT_EQ(call("Upd", {L("701"), L("2"), L("2b"), QString(), L("0")}).result, 0);
    EXPECT_EQ(call("Del", {L("701"), L("1")}).result, 1);
    EXPECT_EQ(call("Del", {L("701"), L("1")}).result, 0); // already gone
    EXPECT_EQ(rows(701), (QStringList{L("2 2b 2024-12-31 2050"), L("3 3 - 1000")}));
    // a number once given is not given again after a deletion below it
    EXPECT_EQ(call("Ins", {L("701"), L("4"), QString(), L("1")}).values.value(5), L("4"));

    EXPECT_EQ(call("DelAll", {L("701")}).result, 1);
    EXPECT_TRUE(rows(701).isEmpty());
    EXPECT_EQ(rows(702), QStringList{L("1 9 - 1000")});
}

// The table name becomes the suffix of the test name; GoogleTest requires these suffixes to be
// unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Sides, CoverageDb, ::testing::ValuesIn(kSides),
                         [](const ::testing::TestParamInfo<Side>& i) { return std::string(i.param.table); });

} // namespace
