// The order records for the treasurer on both sides (fnTracMand, fnTracRev): the orders of the lists
// or of the numbers chosen, one record per detail with its subject and how it is paid, annulled orders
// marked and left out of the total, the header last; a selection the server cannot take is refused
// with nothing staged, and a second run replaces the first.

#include "database/treasury/OrderRecords.h"
#include "database/treasury/Staging.h"
#include "database/treasury/tests/OrderRecordsFixture.h"

namespace corvan::db::testing {
namespace {

class OrderRecordsDbTest : public OrderRecordsDb, public ::testing::WithParamInterface<CashNames> {
protected:
    void SetUp() override
    {
        OrderRecordsDb::SetUp();
        recordOrders(GetParam());
    }
    const char* function() const { return payments() ? "fnTracMand" : "fnTracRev"; }
    CallResult stage(const QStringList& args, qint64 session = 0)
    {
        QStringList all = args;
        all << kSes;
        return call(S("pkTracTesor"), S(function()), all, session);
    }
    QList<StagedLine> staged(const QString& kind, qint64 session = 0)
    {
        SqlRunner sql(body->connection());
        return ReadStagedLines(sql, kind, session ? session : body->sessionCode());
    }
    QStringList texts(const QString& kind, qint64 session = 0)
    {
        QStringList out;
        for (const StagedLine& l : staged(kind, session))
            out << l.text;
        return out;
    }
};

TEST_P(OrderRecordsDbTest, TheListsChosenGiveOneRecordPerDetailAndTheHeaderLast)
{
    const CallResult r = stage({S("01/01/2025"), S("31/12/2025"), S("3"), S("3"), QString(), QString()});
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    const QList<StagedLine> lines = staged(kind());
    QStringList keys;
    for (const StagedLine& l : lines) {
        keys << S("%1/%2/%3").arg(l.num).arg(l.numDett).arg(l.codOrd);
        EXPECT_EQ(l.text.size(), OrderRecordLength);
    }
    // the header is the one line with CODORD 0, after the orders
    EXPECT_EQ(keys, (QStringList{S("1/1/1"), S("2/1/1"), S("3/2/1"), S("4/1/1"), S("5/1/1"), S("6/0/0")}));
    EXPECT_EQ(texts(kind()), listThreeRecords());
}

TEST_P(OrderRecordsDbTest, OrderNumbersChooseWithinTheDatesOfTheOrders)
{
    // n. 13 has no list and n. 11 of 2024 is dated in 2024: neither is sent
    const CallResult r = stage({S("01/01/2025"), S("31/12/2025"), QString(), QString(), S("10"), S("13")});
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    const QStringList all = listThreeRecords();
    EXPECT_EQ(texts(kind()), (QStringList{all.at(1), all.at(2), all.at(3), all.at(4), header("O", "0000010", "0000013", "0000004", "000000000034000")}));
}

TEST_P(OrderRecordsDbTest, ASecondRunReplacesTheFirstAndLeavesOtherLinesAlone)
{
    const qint64 other = body->openSession();
    RunInTransaction(body->connection(), [&](SqlRunner& sql) {
        StageLines(sql, S("X"), body->sessionCode(), {{1, 0, 0, S("ritorno"), QString()}});
        StageLines(sql, kind(), other, {{1, 0, 0, S("altra sessione"), QString()}});
    });
    ASSERT_EQ(stage({S("01/01/2025"), S("31/12/2025"), S("3"), S("3"), QString(), QString()}).result, 1);
    // the list's orders go from 410,00 to 510,00
    execSql(S("UPDATE %1 SET IMPINI = 30000 WHERE %2 = 511").arg(S(side->details), S(side->key)));
    ASSERT_EQ(stage({S("01/01/2025"), S("31/12/2025"), S("3"), S("3"), QString(), QString()}).result, 1);
    const QStringList lines = texts(kind());
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines.last(), header("D", "0000003", "0000003", "0000005", "000000000051000"));
    EXPECT_EQ(texts(S("X")), QStringList{S("ritorno")});
    EXPECT_EQ(texts(kind(), other), QStringList{S("altra sessione")});
}

TEST_P(OrderRecordsDbTest, ASelectionTheServerCannotTakeStagesNothing)
{
    const struct {
        const char* name;
        QStringList args;
        const char* message;
    } cases[] = {
        {"no end date", {S("01/01/2025"), QString(), S("3"), S("3"), QString(), QString()}, "sono obbligatorie"},
        {"end before start", {S("02/01/2025"), S("01/01/2025"), S("3"), S("3"), QString(), QString()}, "La data finale 01/01/2025 precede"},
        {"half a list range", {S("01/01/2025"), S("31/12/2025"), S("3"), QString(), QString(), QString()}, "primo sia l'ultimo numero di distinta"},
        {"lists reversed", {S("01/01/2025"), S("31/12/2025"), S("4"), S("3"), QString(), QString()}, "di distinta (4) è oltre l'ultimo (3)"},
        {"numbers reversed", {S("01/01/2025"), S("31/12/2025"), QString(), QString(), S("11"), S("10")}, "di ordinativo (11) è oltre"},
        {"both ranges", {S("01/01/2025"), S("31/12/2025"), S("3"), S("3"), S("10"), S("11")}, "non entrambi"},
        {"no range", {S("01/01/2025"), S("31/12/2025"), QString(), QString(), QString(), QString()}, "da trasmettere"},
        {"no order in the range", {S("11/03/2025"), S("31/12/2025"), S("3"), S("3"), QString(), QString()}, "trasmess"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CallResult r = stage(c.args);
        EXPECT_EQ(r.result, 0);
        EXPECT_TRUE(r.errDiag.contains(S(c.message))) << r.errDiag.toStdString();
        EXPECT_TRUE(staged(kind()).isEmpty());
    }
}

// An order reaches the treasurer on its list: n. 13, printed and in no list yet, is never sent, and a
// selection that finds nothing says how many printed orders of its dates (and numbers) still wait for
// their list; n. 14, not printed, and the orders of other dates are not counted.
TEST_P(OrderRecordsDbTest, APrintedOrderInNoListIsNotSentAndTheRefusalSaysItWaitsForItsList)
{
    const QString waiting = payments() ? S("Mandati stampati e non ancora in distinta: ") : S("Reversali stampate e non ancora in distinta: ");
    const struct {
        const char* name;
        QStringList args;
        const char* count; // of the orders waiting, "" when none is told
    } cases[] = {
        {"by its number", {S("01/01/2025"), S("31/12/2025"), QString(), QString(), S("13"), S("14")}, "1"},
        {"by a list not made yet", {S("01/01/2025"), S("31/12/2025"), S("4"), S("9"), QString(), QString()}, "1"},
        {"other dates", {S("05/03/2025"), S("31/12/2025"), QString(), QString(), S("13"), S("14")}, ""},
        {"other numbers", {S("01/01/2025"), S("31/12/2025"), QString(), QString(), S("14"), S("20")}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CallResult r = stage(c.args);
        EXPECT_EQ(r.result, 0);
        EXPECT_TRUE(r.errDiag.startsWith(payments() ? S("Nessun mandato trasmesso in distinta") : S("Nessuna reversale trasmessa in distinta")))
            << r.errDiag.toStdString();
        if (*c.count)
            EXPECT_TRUE(r.errDiag.contains(waiting + S(c.count) + S("."))) << r.errDiag.toStdString();
        else
            EXPECT_FALSE(r.errDiag.contains(waiting)) << r.errDiag.toStdString();
        EXPECT_TRUE(staged(kind()).isEmpty());
    }
}

TEST_P(OrderRecordsDbTest, AValueThatDoesNotFitRefusesTheFile)
{
    // nine digits of list number in a field of seven
    execSql(S("UPDATE %1 SET NUMDISTINTA = 123456789 WHERE %2 = 510").arg(S(side->orders), S(side->key)));
    const CallResult r = stage({S("01/01/2025"), S("31/12/2025"), S("3"), S("123456789"), QString(), QString()});
    EXPECT_EQ(r.result, 0);
    EXPECT_TRUE(r.errDiag.contains(S("n. 10/2025, dettaglio 1: la distinta di 123456789 non sta nelle 7 cifre"))) << r.errDiag.toStdString();
    EXPECT_TRUE(staged(kind()).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Sides, OrderRecordsDbTest, ::testing::Values(kPayments, kCollections),
                         [](const ::testing::TestParamInfo<CashNames>& i) { return std::string(i.param.name); });

} // namespace
} // namespace corvan::db::testing
