// The life of a movable asset on the server: a new row for the card or for an invoice, its save and
// state, its disposals, the custodian check, the locks, and the delivery reports' numbers and print rows.

#include "database/engine/Call.h"
#include "database/engine/Entity.h"
#include "database/engine/Schema.h"
#include "database/engine/Sql.h"
#include "database/inventory/assets/InventoryAssetsDatabase.h"
#include "testing/BodyFixture.h"

#include <QSqlQuery>
#include <gtest/gtest.h>
#include <memory>

using namespace corvan;
using namespace corvan::db;

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

class AssetsDb : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterInventoryAssetsDatabase(); }
    void SetUp() override
    {
        body = std::make_unique<corvan::testing::BodyFixture>();
        insert(L("CIFATTURE"), { { L("IDFATT"), 9701 }, { L("NUMFAT"), L("7") }, { L("DTAFAT"), L("2012-03-15") }, { L("ESER"), 2012 } });
    }
    void insert(const QString& table, const QVariantHash& v)
    {
        RunInTransaction(body->connection(), [&](SqlRunner& sql) { InsertRow(sql, *FindTable(table), v); });
    }
    QVariant scalar(const QString& sql, const QVariantList& v = {}) { return SqlRunner(body->connection()).scalar(sql, v); }
    CallResult call(const char* fn, const QStringList& args, const char* package = "PkInventario")
    {
        return ExecuteCall(body->connection(), body->bodyUser(), L(package), L(fn), args);
    }
    QString session() const { return body->sessionText(); }
    QString newAsset()
    {
        const CallResult r = call("fnPIBeniMobiliChiave", { session(), L("?") });
        EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
        return r.values.value(1);
    }
    // The card's 25 values with a number, quantity and unit amount; the rest as a card fills them.
    QStringList card(const QString& key, const QString& number, const QString& quantity, const QString& unit) const
    {
        return { key, QString(), number, L("M-'1"), L("1"), L("Scrivania‡Schreibtisch"), L("1"), QString(), L("1"), L("1"),
            L("01/02/2026"), QString(), L("1"), QString(), L("0,00"), L("2026"), QString(), L("100"), quantity, unit, QString(),
            QString(), QString(), QString(), QString(), session(), L("?") };
    }
    QString stateOf(const QString& key) { return scalar(L("SELECT CODSTATO FROM PIBENIMOBILI WHERE IDBENEMOBILE = ?"), { key }).toString(); }
    QString stamp(const QString& key) { return scalar(L("SELECT TMSLOCK FROM PIBENIMOBILI WHERE IDBENEMOBILE = ?"), { key }).toString(); }
    // An asset saved in the inventory, unlocked.
    QString saved(const QString& number, const QString& quantity)
    {
        const QString key = newAsset();
        const CallResult r = call("fnPIBeniMobiliUpd", card(key, number, quantity, L("10,00")));
        EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
        return key;
    }
    CallResult lock(const QString& key, const QString& sessionCode)
    {
        return call("fnPIBeniMobiliRLkDph", { key, sessionCode, stamp(key), L("?") });
    }
    CallResult dispose(const QString& key, const QString& quantity, const char* kind, const QString& date = L("10/06/2026"))
    {
        return call("fnPIBeniMobCessazIns", { key, quantity, L(kind), L("1"), date, L("9701"), QString(), QString(), QString(), QString(),
                                                session(), L("?"), L("?") });
    }

    std::unique_ptr<corvan::testing::BodyFixture> body;
};

TEST_F(AssetsDb, ANewRowIsSavedFromTheCardIntoTheInventoryWithItsTotalAndAbandoningDeletesIt)
{
    const QString key = newAsset();
    ASSERT_FALSE(key.isEmpty());
    EXPECT_EQ(scalar(L("SELECT COUNT(*) FROM PIBENIMOBILI WHERE IDBENEMOBILE = ?"), { key }).toInt(), 1);
    EXPECT_TRUE(stateOf(key).isEmpty());

    const QStringList values = card(key, L("41"), L("3"), L("100,00"));
    ASSERT_EQ(values.size(), 27);
    const CallResult r = call("fnPIBeniMobiliUpd", values);
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    EXPECT_EQ(r.values.last(), L("I"));
    const auto row = SqlRunner(body->connection()).firstRow(
        L("SELECT IMPUNITA, IMPTOTALE, IMPTOTATTUALE, MATRICOLA, DESBENEMOBILE__1, PROGRINVENT FROM PIBENIMOBILI WHERE IDBENEMOBILE = ?"), { key });
    ASSERT_TRUE(row);
    EXPECT_EQ(row->at(0).toLongLong(), 10000);
    EXPECT_EQ(row->at(1).toLongLong(), 30000) << "unit 100,00 × 3";
    EXPECT_EQ(row->at(2).toLongLong(), 30000) << "a new asset's current total is its total";
    EXPECT_EQ(row->at(3).toString(), L("M-'1"));
    EXPECT_EQ(row->at(4).toString(), L("Schreibtisch"));
    // the save released the lock: the next change needs one of its own
    EXPECT_EQ(call("fnPIBeniMobiliUpd", card(key, L("41"), L("3"), L("100,00"))).result, 0);
    EXPECT_EQ(call("fnPIBeniMobiliProgrInv", { session(), L("?") }).values.value(1), L("42"));

    const QString other = newAsset();
    EXPECT_EQ(call("fnPIBeniMobiliDel", { other, session() }).result, 1);
    EXPECT_EQ(scalar(L("SELECT COUNT(*) FROM PIBENIMOBILI WHERE IDBENEMOBILE = ?"), { other }).toInt(), 0);
}

TEST_F(AssetsDb, ARefusedSaveChangesNothingAndKeepsTheLock)
{
    saved(L("5"), L("1"));
    const QString key = newAsset();
    const struct {
        const char* name;
        QStringList values;
    } cases[] = {
        { "a number another asset has", card(key, L("5"), L("1"), L("1,00")) },
        { "no number", card(key, QString(), L("1"), L("1,00")) },
        { "no quantity", card(key, L("6"), QString(), L("1,00")) },
        { "a class that does not exist", [&] { QStringList v = card(key, L("6"), L("1"), L("1,00")); v[6] = L("999"); return v; }() },
        { "no description", [&] { QStringList v = card(key, L("6"), L("1"), L("1,00")); v[5] = L("‡"); return v; }() },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(call("fnPIBeniMobiliUpd", c.values).result, 0);
        EXPECT_TRUE(stateOf(key).isEmpty());
    }
    EXPECT_EQ(call("fnPIBeniMobiliUpd", card(key, L("6"), L("1"), L("1,00"))).result, 1) << "the lock was kept";
}

TEST_F(AssetsDb, ASecondSessionIsRefusedWhileTheCardHoldsTheAssetAndMayLockAfter)
{
    const QString key = saved(L("8"), L("2"));
    const QString second = QString::number(body->openSession());
    ASSERT_EQ(lock(key, session()).result, 1);
    const CallResult refused = lock(key, second);
    EXPECT_EQ(refused.result, 0);
    EXPECT_TRUE(refused.errDiag.contains(L("ADMIN"))) << refused.errDiag.toStdString();
    EXPECT_EQ(call("fnPIBeniMobiliRls", { key, session() }).result, 1);
    EXPECT_EQ(lock(key, second).result, 1);
    EXPECT_EQ(call("fnPIBeniMobiliRLkDph", { key, session(), QString(), L("?") }).result, 0) << "never on an empty stamp";
}

TEST_F(AssetsDb, AnInvoicePreparesAnAssetWithItsOriginAndDisposalsLeaveItsState)
{
    const QString key = newAsset();
    const CallResult p = call("fnPIBeniMobiliPredisp",
        { key, L("X1"), L("1"), L("Sedia"), L("1"), QString(), L("1"), L("1"), L("9701"), L("Fattura N° 7"), L("1"), QString(), L("4"),
            L("25,50"), L("0,00"), QString(), QString(), QString(), session() });
    ASSERT_EQ(p.result, 1) << p.errDiag.toStdString();
    EXPECT_EQ(stateOf(key), L("P"));
    EXPECT_EQ(scalar(L("SELECT IMPTOTALE FROM PIBENIMOBILI WHERE IDBENEMOBILE = ?"), { key }).toLongLong(), 10200);
    EXPECT_EQ(scalar(L("SELECT IDFATT FROM PIBENIMOBPROVEN WHERE IDBENEMOBILE = ?"), { key }).toInt(), 9701);
    EXPECT_EQ(scalar(L("SELECT COUNT(*) FROM PIBENIMOBPROVEN WHERE IDBENEMOBILE = ? AND IDCREDDEB = 1"), { key }).toInt(), 1);
    ASSERT_EQ(lock(key, session()).result, 1);
    EXPECT_EQ(dispose(key, L("1"), "F").result, 0) << "a prepared asset is not in the inventory yet";

    // (quantity of the asset, disposals as (quantity, kind), state after the last, refused last)
    const struct {
        const char* name;
        const char* quantity;
        std::vector<std::pair<const char*, const char*>> disposals;
        const char* state;
        bool refused;
    } cases[] = {
        { "all of it out", "3", { { "3", "F" } }, "F", false },
        { "part of it out", "3", { { "1", "F" } }, "A", false },
        { "awaiting disposal", "3", { { "3", "A" } }, "A", false },
        { "out in two steps", "3", { { "1", "F" }, { "2", "F" } }, "F", false },
        { "more than what is left", "3", { { "2", "A" }, { "2", "F" } }, "A", true },
    };
    int number = 100;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString asset = saved(QString::number(++number), L(c.quantity));
        ASSERT_EQ(lock(asset, session()).result, 1);
        for (size_t i = 0; i < c.disposals.size(); ++i) {
            const CallResult r = dispose(asset, L(c.disposals[i].first), c.disposals[i].second);
            EXPECT_EQ(r.result, c.refused && i + 1 == c.disposals.size() ? 0 : 1) << r.errDiag.toStdString();
        }
        EXPECT_EQ(stateOf(asset), L(c.state));
    }
    const QString undated = saved(L("200"), L("1"));
    ASSERT_EQ(lock(undated, session()).result, 1);
    EXPECT_EQ(dispose(undated, L("1"), "F", QString()).result, 0);
    EXPECT_EQ(call("fnPIBeniMobCessazIns", { QString(), L("1"), L("F"), L("1"), L("10/06/2026"), L("9701"), QString(), QString(), QString(),
                                               QString(), session(), L("?"), L("?") })
                  .result,
        0)
        << "no asset chosen";
}

TEST_F(AssetsDb, TheCustodianCheckPassesWithAnEmptyOutputUnlessTheOpenCustodiansHoldMoreThanIsLeft)
{
    const QString key = saved(L("9"), L("2"));
    const auto check = [&] { return call("fnPIBeniMobiliContrConsegn", { key, session(), L("?") }); };
    CallResult r = check();
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    EXPECT_TRUE(r.values.value(2).trimmed().isEmpty());
    insert(L("PICONSEGNATARI"), { { L("IDCONSEGN"), 9801 }, { L("IDBENEMOBILE"), key }, { L("FLSUBCONSEGN"), L("N") }, { L("PERCAPPARTEN"), 100 },
                                    { L("QUANTITA"), 3 }, { L("IDCREDDEB"), 1 } });
    r = check();
    ASSERT_EQ(r.result, 1);
    EXPECT_FALSE(r.values.value(2).trimmed().isEmpty());
    EXPECT_EQ(call("fnPIBeniMobiliContrConsegn", { L("987654"), session(), L("?") }).result, 0);
}

TEST_F(AssetsDb, DeliveryReportsProposeTheFirstFreeNumberAndPrintTheirCustodiansRows)
{
    for (auto [id, number, date] : { std::tuple { 9901, 1, "2026-01-10" }, { 9902, 2, "2026-02-10" }, { 9903, 4, "2026-03-10" },
             { 9904, 3, "2025-03-10" } })
        insert(L("PIVERBALI"), { { L("IDVERBALE"), id }, { L("NUMVERBALE"), number }, { L("DTAVERBALE"), L(date) }, { L("IDTIPOVERBALE"), 1 } });
    EXPECT_EQ(call("fnPIVerbaliMax", { L("1"), L("01/05/2026"), L("?") }, "PkInventarioBis").values.value(2), L("3"));
    EXPECT_EQ(call("fnPIVerbaliMax", { L("1"), L("01/05/2024"), L("?") }, "PkInventarioBis").values.value(2), L("1"));
    EXPECT_EQ(call("fnPIVerbaliMax", { L("1"), QString(), L("?") }, "PkInventarioBis").result, 0);

    const QString key = saved(L("11"), L("4"));
    // a custodian and a sub-custodian on report 9901, a custodian on 9903
    for (auto [id, sub, report] : { std::tuple { 9811, "N", 9901 }, { 9812, "S", 9901 }, { 9813, "N", 9903 } }) {
        insert(L("PICONSEGNATARI"), { { L("IDCONSEGN"), id }, { L("IDBENEMOBILE"), key }, { L("FLSUBCONSEGN"), L(sub) },
                                        { L("PERCAPPARTEN"), 100 }, { L("QUANTITA"), 2 }, { L("IDCREDDEB"), 1 } });
        insert(L("PICONSEGNVERB"), { { L("IDCONSEGN"), id }, { L("IDVERBALE"), report } });
    }
    const struct {
        const char* name;
        QStringList selection; // kind, numbers, dates, who
        int rows;
    } cases[] = {
        { "everything, custodians", { QString(), QString(), QString(), QString(), QString(), L("1") }, 2 },
        { "everything, sub-custodians", { QString(), QString(), QString(), QString(), QString(), L("2") }, 1 },
        { "everything, both", { QString(), QString(), QString(), QString(), QString(), L("3") }, 3 },
        { "one number", { L("1"), L("1"), L("1"), QString(), QString(), L("3") }, 2 },
        { "a date range", { QString(), QString(), QString(), L("01/03/2026"), L("31/03/2026"), L("3") }, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CallResult r = call("fnVwPRNVerbale", c.selection + QStringList { session(), L("?") }, "pkInventStampe");
        ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
        const QString view = r.values.value(7);
        ASSERT_FALSE(view.isEmpty());
        EXPECT_EQ(scalar(L("SELECT COUNT(*) FROM ") + view).toInt(), c.rows);
        EXPECT_EQ(scalar(L("SELECT MIN(IMPTOTALECONSEGNA) FROM ") + view).toLongLong(), 2000);
    }
    EXPECT_EQ(call("fnVwPRNVerbale", { QString(), QString(), QString(), QString(), QString(), QString(), session(), L("?") }, "pkInventStampe").errDiag,
        L("Dati obbligatori non inseriti o errati"));
}

TEST_F(AssetsDb, TheDemoBodysAssetsStandInTheInventoryUnderItsClassesWithCustodiansThatPassTheCheck)
{
    // what the register's tree and list show: classified assets in the inventory
    const int listed = scalar(L("SELECT COUNT(*) FROM PIBENIMOBILI b JOIN PIBMCLASSI cl ON cl.IDBMCLASSE = b.IDBMCLASSE "
                                "JOIN PIBMCATEGORIE cg ON cg.IDBMCATEGORIA = cl.IDBMCATEGORIA WHERE b.CODSTATO = 'I'"))
                           .toInt();
    ASSERT_GE(listed, 3);
    EXPECT_EQ(scalar(L("SELECT COUNT(*) FROM PIBENIMOBILI b WHERE b.IMPTOTALE <> b.IMPUNITA * b.QUANTITA")).toInt(), 0);
    EXPECT_EQ(scalar(L("SELECT COUNT(*) FROM PIBENIMOBILI b WHERE NOT EXISTS (SELECT 1 FROM PICONSEGNATARI k JOIN CFANAGRCREDDEB c ON "
                       "c.IDCREDDEB = k.IDCREDDEB WHERE k.IDBENEMOBILE = b.IDBENEMOBILE AND c.FLCONSEGNAT = 'S')"))
                  .toInt(),
        0)
        << "each with a custodian the search offers";
    QStringList keys;
    for (QSqlQuery q = SqlRunner(body->connection()).query(L("SELECT IDBENEMOBILE FROM PIBENIMOBILI")); q.next();)
        keys << q.value(0).toString();
    for (const QString& key : keys) {
        SCOPED_TRACE(key.toStdString());
        const CallResult r = call("fnPIBeniMobiliContrConsegn", { key, session(), L("?") });
        ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
        EXPECT_TRUE(r.values.value(2).trimmed().isEmpty()) << r.values.value(2).toStdString();
    }
}

} // namespace
