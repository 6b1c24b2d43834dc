// The renumbering of inventory numbers on the server: the movable assets in order and without gaps,
// each real-estate group per asset type around the numbers held outside the group, a row another
// session holds stopping the group untouched, and stamps renewed so that a card read before cannot
// save its old number back.

#include "database/engine/Call.h"
#include "database/engine/Entity.h"
#include "database/engine/Schema.h"
#include "database/engine/Sql.h"
#include "database/inventory/real_estate/RealEstateDatabase.h"
#include "testing/BodyFixture.h"

#include <gtest/gtest.h>
#include <memory>

using namespace corvan;
using namespace corvan::db;

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

class RenumberingDb : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterRealEstateDatabase(); }
    void SetUp() override
    {
        body = std::make_unique<corvan::testing::BodyFixture>();
        clear();
    }
    // The demo's assets out of the way: each test numbers its own.
    void clear()
    {
        for (const char* t : { "PICONSEGNATARI", "PIBENIMOBILI", "PIFABBRICATI", "PITERRENI", "PIRETEVIARIA", "PIOPEREPUBBL" })
            SqlRunner(body->connection()).exec(L("DELETE FROM %1").arg(L(t)));
    }
    void insert(const char* table, const QVariantHash& v)
    {
        RunInTransaction(body->connection(), [&](SqlRunner& sql) { InsertRow(sql, *FindTable(L(table)), v); });
    }
    // Rows of `table` keyed `key` from 1 with the numbers given, of type `type` and state `state`.
    void rows(const char* table, const char* key, int firstKey, std::initializer_list<int> numbers, int type = 1, const char* state = "I")
    {
        int k = firstKey;
        for (int n : numbers) {
            QVariantHash v { { L(key), k++ }, { L("PROGRINVENT"), n }, { L("IDTIPOBENE"), type }, { L("CODSTATO"), L(state) } };
            if (qstrcmp(table, "PIBENIMOBILI") == 0)
                v.insert(movable());
            insert(table, v);
        }
    }
    // What a movable asset's row must hold besides its number.
    static QVariantHash movable()
    {
        return { { L("QUANTITA"), 1 }, { L("IMPUNITA"), 0 }, { L("IMPTOTALE"), 0 }, { L("IMPTOTATTUALE"), 0 }, { L("IMPAMMORT"), 0 },
            { L("PERCPRIMOANNO"), 100 } };
    }
    QString numbers(const char* table, const char* key)
    {
        QStringList out;
        for (const QVariantList& r : SqlRunner(body->connection()).ask(L("SELECT %1, PROGRINVENT FROM %2 ORDER BY %1").arg(L(key), L(table))).rows())
            out << r.at(0).toString() + L(":") + (r.at(1).isNull() ? QString() : r.at(1).toString());
        return out.join(L(" "));
    }
    CallResult compact(const char* fn, const QStringList& args)
    {
        return ExecuteCall(body->connection(), body->bodyUser(), L("PkInventario"), L(fn), args);
    }

    std::unique_ptr<corvan::testing::BodyFixture> body;
};

TEST_F(RenumberingDb, MovableNumbersCloseTheirGapsInOrderWithNewStamps)
{
    rows("PIBENIMOBILI", "IDBENEMOBILE", 1, { 9, 3, 7 });
    QVariantHash prepared = movable(); // prepared, no number yet
    prepared.insert({ { L("IDBENEMOBILE"), 4 }, { L("CODSTATO"), L("P") } });
    insert("PIBENIMOBILI", prepared);
    const QString before = SqlRunner(body->connection()).scalar(L("SELECT TMSLOCK FROM PIBENIMOBILI WHERE IDBENEMOBILE = 1")).toString();
    const CallResult r = compact("fnPIBeniMobiliCompatta", { body->sessionText() });
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    EXPECT_EQ(numbers("PIBENIMOBILI", "IDBENEMOBILE"), L("1:3 2:1 3:2 4:"));
    EXPECT_NE(SqlRunner(body->connection()).scalar(L("SELECT TMSLOCK FROM PIBENIMOBILI WHERE IDBENEMOBILE = 1")).toString(), before);
    // done again, nothing moves
    ASSERT_EQ(compact("fnPIBeniMobiliCompatta", { body->sessionText() }).result, 1);
    EXPECT_EQ(numbers("PIBENIMOBILI", "IDBENEMOBILE"), L("1:3 2:1 3:2 4:"));
}

TEST_F(RenumberingDb, ARowHeldByAnotherSessionStopsTheGroupBeforeAnyChange)
{
    rows("PIBENIMOBILI", "IDBENEMOBILE", 1, { 3, 7, 9 });
    const qint64 other = body->openSession();
    const QString stamp = SqlRunner(body->connection()).scalar(L("SELECT TMSLOCK FROM PIBENIMOBILI WHERE IDBENEMOBILE = 3")).toString();
    ASSERT_EQ(compact("fnPIBeniMobiliRLkDph", { L("3"), QString::number(other), stamp, L("?") }).result, 1);
    const CallResult r = compact("fnPIBeniMobiliCompatta", { body->sessionText() });
    EXPECT_EQ(r.result, 0);
    EXPECT_FALSE(r.errDiag.isEmpty());
    EXPECT_EQ(numbers("PIBENIMOBILI", "IDBENEMOBILE"), L("1:3 2:7 3:9"));
    // this session's own lock does not stop it
    ASSERT_EQ(compact("fnPIBeniMobiliRls", { L("3"), QString::number(other) }).result, 1);
    ASSERT_EQ(compact("fnPIBeniMobiliCompatta", { body->sessionText() }).result, 1);
    EXPECT_EQ(numbers("PIBENIMOBILI", "IDBENEMOBILE"), L("1:1 2:2 3:3"));
}

// Type 1 is shared: a public work 2 (group 1), buildings 4 and 6 and land 8 (group 2), a building
// passed to the available assets 10 (group 3), a road 3 (its own call). Type 2 holds building 5 alone.
TEST_F(RenumberingDb, EachRealEstateGroupRenumbersPerTypeAroundWhatOthersHold)
{
    struct Case {
        const char* call;
        const char* group;
        const char* buildings;
        const char* land;
        const char* works;
        const char* roads;
    };
    const Case cases[] = {
        { "fnPIBeniImmobiliCompatta", "1", "1:4 2:6 3:10 4:5", "1:8", "1:1", "1:3" },
        { "fnPIBeniImmobiliCompatta", "2", "1:1 2:4 3:10 4:1", "1:5", "1:2", "1:3" },
        { "fnPIBeniImmobiliCompatta", "3", "1:4 2:6 3:1 4:5", "1:8", "1:2", "1:3" },
        { "fnPIReteViariaCompatta", "", "1:4 2:6 3:10 4:5", "1:8", "1:2", "1:1" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.call) + " " + c.group);
        clear();
        rows("PIOPEREPUBBL", "IDOPERAPUBBL", 1, { 2 });
        rows("PIFABBRICATI", "IDFABBRICATO", 1, { 4, 6 });
        rows("PIFABBRICATI", "IDFABBRICATO", 3, { 10 }, 1, "D");
        rows("PIFABBRICATI", "IDFABBRICATO", 4, { 5 }, 2);
        rows("PITERRENI", "IDTERRENO", 1, { 8 });
        rows("PIRETEVIARIA", "IDRETEVIARIA", 1, { 3 });
        const CallResult r = compact(c.call, { L(c.group), body->sessionText() });
        ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
        EXPECT_EQ(numbers("PIFABBRICATI", "IDFABBRICATO"), L(c.buildings));
        EXPECT_EQ(numbers("PITERRENI", "IDTERRENO"), L(c.land));
        EXPECT_EQ(numbers("PIOPEREPUBBL", "IDOPERAPUBBL"), L(c.works));
        EXPECT_EQ(numbers("PIRETEVIARIA", "IDRETEVIARIA"), L(c.roads));
    }
    EXPECT_EQ(compact("fnPIBeniImmobiliCompatta", { L("4"), body->sessionText() }).result, 0) << "no such group";
}

} // namespace
