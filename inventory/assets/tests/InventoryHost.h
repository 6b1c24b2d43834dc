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
    // One unit of the asset disposed of ("F", reason 1) on `date` under this session's lock; the
    // disposal's answer in `out`.
    void disposeOfOne(const QString& key, const char* date, db::CallResult& out)
    {
        const QString stamp = value(S("SELECT TMSLOCK FROM PIBENIMOBILI WHERE IDBENEMOBILE = ?"), { key.toLongLong() });
        ASSERT_EQ(inv("fnPIBeniMobiliRLkDph", { key, body->sessionText(), stamp, S("?") }).result, 1);
        out = inv("fnPIBeniMobCessazIns", { key, S("1"), S("F"), S("1"), S(date), QString(), QString(), QString(), QString(), QString(),
                                            body->sessionText(), S("?"), S("?") });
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
    // The buildings' type 901 ("Fabbricato") and the street 901 ("Via Roma") the registers' rows stand on.
    void insertBuildingTypeAndStreet()
    {
        insert(S("PITIPIBENE"), { { S("IDTIPOBENE"), 901 }, { S("GRUPPOTIPOBENE"), S("BI") }, { S("DESTIPOBENE"), S("Fabbricato") } });
        insert(S("PITOPONIMI"), { { S("IDTOPONIMO"), 901 }, { S("DESTOPONIMO"), S("Via") } });
        insert(S("PISTRADE"), { { S("IDSTRADA"), 901 }, { S("IDTOPONIMO"), 901 }, { S("DESSTRADA"), S("Roma") } });
    }
};

} // namespace corvan::inventory::testing
