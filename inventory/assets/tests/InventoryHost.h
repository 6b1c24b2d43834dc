#pragma once
// The test host of the inventory's forms: the movement host's body, session and shared look-ups with
// the inventory's tables, an invoice to tie assets to, and assets saved through the server's own
// functions.

#include "database/inventory/assets/InventoryAssetsDatabase.h"
#include "database/inventory/real_estate/RealEstateDatabase.h"
#include "movements/tests/MovementHost.h"

namespace corvan::inventory::testing {

class InventoryHost : public corvan::movements::testing::MovementHost {
protected:
    static void SetUpTestSuite()
    {
        MovementHost::SetUpTestSuite();
        db::RegisterInventoryAssetsDatabase();
    }
    void SetUp() override
    {
        MovementHost::SetUp();
        // the demo's assets out of the way: each test counts and numbers its own
        for (const char* table : { "PICONSEGNATARI", "PIBENIMOBILI" })
            exec(S("DELETE FROM %1").arg(S(table)), {});
        insert(S("CIFATTURE"), { { S("IDFATT"), 9701 }, { S("NUMFAT"), S("7") }, { S("DTAFAT"), S("2012-03-15") }, { S("ESER"), 2012 },
                                   { S("FLACQVEN"), S("V") }, { S("IMPFATT"), qint64(123456) }, { S("IDCREDDEB"), subject.toLongLong() } });
    }
    void exec(const QString& sql, const QVariantList& values) { db::SqlRunner(body->connection()).exec(sql, values); }
    db::CallResult inv(const char* fn, const QStringList& args) { return call(S("PkInventario"), S(fn), args); }
    // An asset in the inventory: quantity and unit amount, the rest as the card fills them.
    QString savedAsset(int number, int quantity, const char* unit = "100,00")
    {
        const QString key = inv("fnPIBeniMobiliChiave", { body->sessionText(), S("?") }).values.value(1);
        const db::CallResult r = inv("fnPIBeniMobiliUpd",
            { key, QString(), QString::number(number), S("M%1").arg(number), S("1"), S("Bene %1").arg(number), S("1"), QString(), S("1"), S("1"),
                S("01/02/2026"), QString(), S("1"), QString(), S("0,00"), S("2026"), QString(), S("100"), QString::number(quantity), S(unit),
                QString(), QString(), QString(), QString(), QString(), body->sessionText(), S("?") });
        EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
        return key;
    }
    QString stateOf(const QString& key) { return value(S("SELECT CODSTATO FROM PIBENIMOBILI WHERE IDBENEMOBILE = ?"), { key.toLongLong() }); }
    int locksOf(const QString& key)
    {
        return value(S("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = 'PIBENIMOBILI' AND CHIAVE = ?"), { key }).toInt();
    }
};

// The host with the real-estate registers' tables and functions too.
class RealEstateHost : public InventoryHost {
protected:
    static void SetUpTestSuite()
    {
        InventoryHost::SetUpTestSuite();
        db::RegisterRealEstateDatabase();
    }
};

} // namespace corvan::inventory::testing
