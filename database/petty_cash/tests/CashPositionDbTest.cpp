// The cash position of a spending box in a year: draws less deposits, the voucher lines refunded by
// an order that stands and those still to refund, and what the box holds.

#include "database/engine/Call.h"
#include "database/engine/Entity.h"
#include "database/engine/Schema.h"
#include "database/engine/Sql.h"
#include "database/petty_cash/PettyCashDatabase.h"
#include "testing/BodyFixture.h"

#include <QDate>
#include <gtest/gtest.h>
#include <memory>

using namespace corvan;
using namespace corvan::db;

namespace {

// Checks the figures that fnCastECCasseS returns for a box and a year. The fixture gives each test
// a new BodyFixture and fills it with boxes, movements and their shares, two payment orders and
// voucher lines. Amounts go in as whole cents and come back as text such as 800,00. The tests call
// position() and look at its result, so changing a row in SetUp changes the figures expected
// further down.
QString L(const char* s) { return QString::fromUtf8(s); }

class CashPositionDb : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterPettyCashDatabase(); }
    void SetUp() override
    {
        body = std::make_unique<corvan::testing::BodyFixture>();
        // Box 9503 gets no movement and no voucher, for the case that expects four zeros.
        for (int box : { 9501, 9502, 9503 })
            insert(L("ECCASSE"), { { L("IDCASSA"), box }, { L("DESCASSA"), L("Cassa %1").arg(box) } });
        // draws and deposits: (id, side, box, year, share)
        for (auto [id, app, box, year, share] : { std::tuple { 9511, "S", 9501, 2026, 100000 }, { 9512, "E", 9501, 2026, 20000 },
                 { 9513, "S", 9501, 2025, 50000 }, { 9514, "S", 9502, 2026, 30000 } }) {
            // Each movement goes whole to one box, so IMPPREL and IMPASS carry the same cents.
            insert(L("ECPRELMAND"), { { L("IDPRELMAND"), id }, { L("APP"), L(app) }, { L("IMPPREL"), share } });
            insert(L("ECPRELMANDCAS"), { { L("IDPRELMAND"), id }, { L("IDCASSA"), box }, { L("ESER"), year }, { L("IMPASS"), share } });
        }
        insert(L("CFMANDATI"), { { L("IDMAND"), 9521 }, { L("ESER"), 2026 } });
        insert(L("CFMANDATI"), { { L("IDMAND"), 9522 }, { L("ESER"), 2026 }, { L("DTAANN"), QDate(2026, 6, 1) } });
        // voucher lines: (voucher, box, year, line, amount, refunding order or 0)
        for (auto [voucher, box, year, line, amount, order] : { std::tuple { 9531, 9501, 2026, 1, 10000, 9521 },
                 { 9531, 9501, 2026, 2, 5000, 9522 }, { 9532, 9501, 2026, 1, 3000, 0 }, { 9533, 9501, 2025, 1, 7000, 0 },
                 { 9534, 9502, 2026, 1, 1000, 0 } }) {
            if (line == 1)
                insert(L("ECBECSPESA"), { { L("IDBECSPESA"), voucher }, { L("IDCASSA"), box }, { L("ESER"), year } });
            insert(L("ECDETTBECSPESA"), { { L("IDBECSPESA"), voucher }, { L("NUMDETTBEC"), line }, { L("IMPORTO"), amount } });
            // With order 0 the line gets no link row and counts as still to refund.
            if (order)
                insert(L("ECDETTBECSPESAMAND"), { { L("IDBECSPESA"), voucher }, { L("NUMDETTBEC"), line }, { L("IDMAND"), order },
                                                    { L("NUMDETTMAND"), 1 } });
        }
    }
    void insert(const QString& table, const QVariantHash& v)
    {
        RunInTransaction(body->connection(), [&](SqlRunner& sql) { InsertRow(sql, *FindTable(table), v); });
    }
    CallResult position(const QString& box, const QString& year)
    {
        // The first three values are the inputs and each "?" holds the place of an output, so the
        // figures start at index 3.
        return ExecuteCall(body->connection(), body->bodyUser(), L("pkGestCassaEcon"), L("fnCastECCasseS"),
            { box, year, body->sessionText(), L("?"), L("?"), L("?"), L("?") });
    }

    std::unique_ptr<corvan::testing::BodyFixture> body;
};

TEST_F(CashPositionDb, DrawsLessDepositsAndTheVouchersRefundedOrNotOfTheBoxAndYear)
{
    // For 9501 in 2026, 1.000,00 drawn less 200,00 deposited is 800,00. Lines of 50,00 and 30,00
    // are open, so 720,00 is available; the refunded 100,00 is not taken off.
    const struct {
        const char* name;
        QString box, year;
        QStringList figures; // drawn, refunded, not refunded, available
    } cases[] = {
        // an annulled order refunds nothing: its line still counts as open
        { "the box and year with all kinds", L("9501"), L("2026"), { L("800,00"), L("100,00"), L("80,00"), L("720,00") } },
        { "another year of the box", L("9501"), L("2025"), { L("500,00"), L("0,00"), L("70,00"), L("430,00") } },
        { "another box", L("9502"), L("2026"), { L("300,00"), L("0,00"), L("10,00"), L("290,00") } },
        { "a box with nothing yet", L("9503"), L("2026"), { L("0,00"), L("0,00"), L("0,00"), L("0,00") } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CallResult r = position(c.box, c.year);
        ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
        EXPECT_EQ(r.values.mid(3), c.figures);
    }
}

TEST_F(CashPositionDb, AnUnknownBoxOrAMissingYearIsRefused)
{
    // 9599 is not among the boxes inserted, while 9501 exists and lacks only the year, so each
    // pair has a single reason to fail.
    for (auto [box, year] : { std::pair { L("9599"), L("2026") }, { L("9501"), QString() } }) {
        const CallResult r = position(box, year);
        EXPECT_NE(r.result, 1) << box.toStdString();
        EXPECT_FALSE(r.errDiag.isEmpty());
    }
}

} // namespace
