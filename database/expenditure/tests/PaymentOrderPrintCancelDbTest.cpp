// The removal of the print date of payment orders: one order, or a numbered range of a year, only
// for orders printed and in no treasury list, and nothing when another session holds one of them.

#include "database/expenditure/tests/MovementsDbFixture.h"
#include "testing/DemoRows.h"

namespace corvan::db::testing {
namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// Numbers 1-6 of 2026: 1, 2, 4 printed; 3 never printed; 5 printed and in a treasury list; 6 printed.
// Number 2 of 2025 printed.
class PaymentOrderPrintCancelDb : public MovementsDb {
protected:
    void SetUp() override
    {
        MovementsDb::SetUp();
        // the test's own movements take numbers the demo's hold
        corvan::testing::ClearDemoMovements(body->connection());
        const QVariant printed = S("2026-04-01");
        order(401, 2026, 1, printed);
        order(402, 2026, 2, printed);
        order(403, 2026, 3, QVariant());
        order(404, 2026, 4, printed);
        order(405, 2026, 5, printed, {{S("NUMDISTINTA"), 7}, {S("DTADISTINTA"), S("2026-04-02")}});
        order(406, 2026, 6, printed);
        order(407, 2025, 2, printed);
    }
    void order(qint64 id, int year, int number, const QVariant& printed, QVariantHash values = {})
    {
        values.insert(S("IDMAND"), id);
        values.insert(S("ESER"), year);
        values.insert(S("NUMMAND"), number);
        values.insert(S("DTASTAMPA"), printed);
        insert(S("CFMANDATI"), values);
    }
    CallResult one(const char* id) { return call(S("pkGestSpeseMand"), S("fnCFMandatiDtaStampaUpd"), {S(id), QString(), kSes}); }
    CallResult range(const char* first, const char* last)
    {
        return call(S("pkGestSpeseMand"), S("fnCFMandAnnullaDtaStampaUpd"), {S("2026"), S(first), S(last), QString(), kSes, S("?")});
    }
};

TEST_F(PaymentOrderPrintCancelDb, OneOrderLosesItsPrintDateOnlyWhenPrintedAndInNoList)
{
    const struct {
        const char* id;
        bool done;
        const char* message;
    } cases[] = {
        {"403", false, "non è stato stampato"},
        {"405", false, "distinta di tesoreria"},
        {"499", false, "non esiste"},
        {"402", true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const CallResult r = one(c.id);
        EXPECT_EQ(r.result == 1, c.done) << r.errDiag.toStdString();
        EXPECT_TRUE(r.errDiag.contains(S(c.message))) << r.errDiag.toStdString();
    }
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFMANDATI WHERE DTASTAMPA IS NOT NULL AND IDMAND BETWEEN 401 AND 407")), S("5"));
    EXPECT_EQ(value(S("SELECT DTASTAMPA FROM CFMANDATI WHERE IDMAND = 402")), S("<null>"));
    // a date is not a cancellation
    EXPECT_NE(call(S("pkGestSpeseMand"), S("fnCFMandatiDtaStampaUpd"), {S("401"), S("01/05/2026"), kSes}).result, 1);
}

TEST_F(PaymentOrderPrintCancelDb, ARangeCancelsThePrintedOrdersOfItsYearAndNumbers)
{
    const CallResult r = range("2", "5");
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    EXPECT_EQ(r.values.value(5), S("2"));
    // 2 and 4 lose the date; 1 and 6 lie outside, 5 is in a list, 2025's number 2 is of another year
    for (const auto& [id, kept] : {std::pair{401, true}, {402, false}, {404, false}, {405, true}, {406, true}, {407, true}})
        EXPECT_EQ(value(S("SELECT DTASTAMPA FROM CFMANDATI WHERE IDMAND = ?"), {id}) != S("<null>"), kept) << id;

    const CallResult backwards = range("6", "1");
    EXPECT_NE(backwards.result, 1);
    EXPECT_TRUE(backwards.errDiag.contains(S("oltre"))) << backwards.errDiag.toStdString();
    EXPECT_EQ(value(S("SELECT DTASTAMPA FROM CFMANDATI WHERE IDMAND = 406")), S("2026-04-01"));
}

TEST_F(PaymentOrderPrintCancelDb, AnOrderHeldByAnotherSessionStopsTheWholeRange)
{
    const qint64 other = body->openSession();
    lock(S("pkGestSpeseMand"), S("CfMandati"), S("CFMANDATI"), S("IDMAND"), 404, other);
    EXPECT_NE(range("1", "6").result, 1);
    EXPECT_NE(one("404").result, 1);
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFMANDATI WHERE DTASTAMPA IS NOT NULL AND IDMAND BETWEEN 401 AND 407")), S("6"));
}

} // namespace
} // namespace corvan::db::testing
