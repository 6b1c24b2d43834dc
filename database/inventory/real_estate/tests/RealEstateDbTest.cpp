// The real estate on the server: a new asset as its session's draft, the card's save of each kind with
// its checks and numbers, the locks, the deletion with what hangs on the asset, the full lists'
// computed values, the cadastre records and links, the plans of a building, the disposal and the
// passage into the inventory under the asset's lock, and the views of the card print.

#include "database/engine/Call.h"
#include "database/engine/Entity.h"
#include "database/engine/Function.h"
#include "database/engine/Schema.h"
#include "database/engine/Session.h"
#include "database/engine/Sql.h"
#include "database/inventory/real_estate/RealEstateDatabase.h"
#include "testing/BodyFixture.h"

#include <gtest/gtest.h>
#include <memory>

using namespace corvan;
using namespace corvan::db;

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

struct KindCase {
    const char* stem;
    const char* package;
    const char* table;
    const char* key;
    int arguments; // of the save, session and "?" included
};

const KindCase kKinds[] = {
    { "Fabbricati", "PkInventario", "PIFABBRICATI", "IDFABBRICATO", 42 },
    { "Terreni", "PkInventarioBis", "PITERRENI", "IDTERRENO", 42 },
    { "ReteViaria", "PkInventarioBis", "PIRETEVIARIA", "IDRETEVIARIA", 38 },
    { "OperePubbl", "PkInventarioBis", "PIOPEREPUBBL", "IDOPERAPUBBL", 38 },
};

class RealEstateDb : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterRealEstateDatabase(); }
    void SetUp() override
    {
        body = std::make_unique<corvan::testing::BodyFixture>();
        city = scalar(L("SELECT MIN(IDRCITTA) FROM CPCITTA")).toString();
        insert("PIAMMCOEFF", { { L("IDAMMCOEFF"), 901 }, { L("DESAMMCOEFF"), L("Fabbricati") }, { L("PERCAMMCOEFF"), 10 } });
        insert("PITIPIBENE", { { L("IDTIPOBENE"), 901 }, { L("GRUPPOTIPOBENE"), L("BI") }, { L("DESTIPOBENE"), L("Fabbricato") },
                                 { L("IDAMMCOEFF"), 901 } });
        for (int a : { 903, 907, 908 })
            insert("PIACCESSORI", { { L("IDACCESSORIO"), a }, { L("DESACCESSORIO"), L("Accessorio %1").arg(a) } });
        insert("PITOPONIMI", { { L("IDTOPONIMO"), 901 }, { L("DESTOPONIMO"), L("Via‡Straße") } });
        insert("PISTRADE", { { L("IDSTRADA"), 901 }, { L("IDTOPONIMO"), 901 }, { L("DESSTRADA"), L("D'Annunzio‡D'Annunzio") },
                               { L("IDRCITTA"), city } });
    }
    void insert(const char* table, const QVariantHash& v)
    {
        RunInTransaction(body->connection(), [&](SqlRunner& sql) { InsertRow(sql, *FindTable(L(table)), v); });
    }
    QVariant scalar(const QString& sql, const QVariantList& v = {}) { return SqlRunner(body->connection()).scalar(sql, v); }
    int count(const QString& table, const QString& where, const QVariantList& v)
    {
        return scalar(L("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where), v).toInt();
    }
    CallResult call(const QString& package, const QString& fn, const QStringList& args)
    {
        return ExecuteCall(body->connection(), body->bodyUser(), package, fn, args);
    }
    QString session() const { return body->sessionText(); }
    QString create(const KindCase& k, const QString& sessionCode = QString())
    {
        const CallResult r = call(L(k.package), L("fnPI%1Chiave").arg(L(k.stem)), { sessionCode.isEmpty() ? session() : sessionCode, L("?") });
        EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
        return r.values.value(1);
    }
    // The save's arguments by the names of its parameters: a card as the register fills it.
    QStringList card(const KindCase& k, QVariantHash values, const QString& sessionCode = QString())
    {
        const StoredFunction* fn = FindFunction(L(k.package), L("fnPI%1Upd").arg(L(k.stem)));
        const QVariantHash defaults { { L("PROGRINVENT"), L("1") }, { L("PROGRREGISTROVIE"), L("1") }, { L("IDTIPOBENE"), L("901") },
            { L("DENOMINAZ"), L("Municipio‡Rathaus") }, { L("IDSTRADA"), L("901") }, { L("DTAPROVEN"), L("01/02/2020") },
            { L("PERCPRIMOANNO"), L("100") } };
        QStringList out;
        for (const Param& p : fn->params) {
            if (p.dir == ParamDir::Out)
                out << L("?");
            else if (p.type == ParamType::Session)
                out << (sessionCode.isEmpty() ? session() : sessionCode);
            else
                out << values.value(p.name, defaults.value(p.name)).toString();
        }
        return out;
    }
    CallResult save(const KindCase& k, const QString& key, QVariantHash values = {})
    {
        values.insert(L(k.key), key);
        return call(L(k.package), L("fnPI%1Upd").arg(L(k.stem)), card(k, values));
    }
    QString stamp(const KindCase& k, const QString& key)
    {
        return scalar(L("SELECT TMSLOCK FROM %1 WHERE %2 = ?").arg(L(k.table), L(k.key)), { key }).toString();
    }
    CallResult lock(const KindCase& k, const QString& key, const QString& sessionCode)
    {
        return call(L(k.package), L("fnPI%1RLkDph").arg(L(k.stem)), { key, sessionCode, stamp(k, key), L("?") });
    }
    QString savedBuilding(QVariantHash values = {})
    {
        const QString key = create(kKinds[0]);
        const CallResult r = save(kKinds[0], key, values);
        EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
        return key;
    }

    std::unique_ptr<corvan::testing::BodyFixture> body;
    QString city;
};

TEST_F(RealEstateDb, EachKindIsCreatedAsADraftSavedFromItsCardAndDeletedUnderItsLock)
{
    for (const KindCase& k : kKinds) {
        SCOPED_TRACE(k.stem);
        EXPECT_EQ(FindFunction(L(k.package), L("fnPI%1Upd").arg(L(k.stem)))->params.size(), std::size_t(k.arguments));
        const QString key = create(k);
        ASSERT_FALSE(key.isEmpty());
        const QString table = L(k.table), column = L(k.key);
        EXPECT_EQ(scalar(L("SELECT CODSESBOZZA FROM %1 WHERE %2 = ?").arg(table, column), { key }).toString(), session());
        // the draft is nobody else's to lock
        const qint64 other = body->openSession();
        EXPECT_EQ(lock(k, key, QString::number(other)).result, 0);

        const CallResult saved = save(k, key, { { L("PROGRINVENT"), L("7") }, { L("MATRICOLA"), L(" F-'1 ") } });
        ASSERT_EQ(saved.result, 1) << saved.errDiag.toStdString();
        const auto row = SqlRunner(body->connection()).firstRow(
            L("SELECT CODSESBOZZA, CODSTATO, MATRICOLA, PROGRINVENT FROM %1 WHERE %2 = ?").arg(table, column), { key });
        ASSERT_TRUE(row);
        EXPECT_TRUE(row->at(0).isNull()) << "saved, it is everybody's";
        EXPECT_EQ(row->at(1).toString(), L("I"));
        EXPECT_EQ(row->at(2).toString(), L("F-'1"));
        EXPECT_EQ(row->at(3).toInt(), 7);
        // the save ended the lock: a second save needs a new one
        EXPECT_EQ(save(k, key).result, 0);

        ASSERT_EQ(lock(k, key, session()).result, 1);
        const CallResult refused = lock(k, key, QString::number(other));
        EXPECT_EQ(refused.result, 0);
        EXPECT_TRUE(refused.errDiag.contains(L("ADMIN"))) << refused.errDiag.toStdString();
        ASSERT_EQ(call(L(k.package), L("fnPI%1Del").arg(L(k.stem)), { key, session() }).result, 1);
        EXPECT_EQ(count(table, column + L(" = ?"), { key }), 0);
    }
}

TEST_F(RealEstateDb, ARefusedSaveChangesNothingAndKeepsTheLock)
{
    savedBuilding({ { L("PROGRINVENT"), L("5") } });
    const KindCase& building = kKinds[0];
    const KindCase& road = kKinds[2];
    const QString key = create(building), roadKey = create(road);
    const struct {
        const char* name;
        const KindCase& kind;
        QVariantHash values;
        const char* says;
    } cases[] = {
        { "a number taken meanwhile", building, { { L("PROGRINVENT"), L("5") } }, "5" },
        { "no number", building, { { L("PROGRINVENT"), L("") } }, "progressivo" },
        { "no name", building, { { L("DENOMINAZ"), L("‡ ‡") } }, "denominazione" },
        { "no type", building, { { L("IDTIPOBENE"), L("") } }, "tipo" },
        { "no provenance date", building, { { L("DTAPROVEN"), L("") } }, "provenienza" },
        { "disposed of without a disposal date", building, { { L("CODSTATO"), L("F") } }, "cessazione" },
        { "a type that does not exist", building, { { L("IDTIPOBENE"), L("999") } }, "999" },
        { "an accessory that does not exist", building, { { L("ACCESSORI"), L("903§999§") } }, "999" },
        { "a road without a street", road, { { L("IDSTRADA"), L("") } }, "Specificare la Denominazione." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString asset = &c.kind == &road ? roadKey : key;
        const CallResult r = save(c.kind, asset, c.values);
        EXPECT_EQ(r.result, 0);
        EXPECT_TRUE(r.errDiag.contains(L(c.says))) << r.errDiag.toStdString();
        EXPECT_FALSE(scalar(L("SELECT CODSESBOZZA FROM %1 WHERE %2 = ?").arg(L(c.kind.table), L(c.kind.key)), { asset }).isNull());
    }
    // still this session's draft, under its lock
    EXPECT_EQ(save(building, key, { { L("PROGRINVENT"), L("6") } }).result, 1);
}

TEST_F(RealEstateDb, AnImmobilisedAssetNeedsNeitherNumberNorProvenanceDate)
{
    const QString key = create(kKinds[0]);
    const CallResult r = save(kKinds[0], key, { { L("CODSTATO"), L("C") }, { L("PROGRINVENT"), L("") }, { L("DTAPROVEN"), L("") } });
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    EXPECT_EQ(scalar(L("SELECT CODSTATO FROM PIFABBRICATI WHERE IDFABBRICATO = ?"), { key }).toString(), L("C"));
}

TEST_F(RealEstateDb, TheNumbersProposedAreTheNextFreeAndNotReserved)
{
    savedBuilding({ { L("PROGRINVENT"), L("41") } });
    const CallResult none = call(L("PkInventario"), L("fnPIBeniImmobiliProgrInv"), { L(""), session(), L("?") });
    EXPECT_EQ(none.result, 0);
    EXPECT_EQ(none.errDiag, L("Non è stato specificato il tipo di bene."));
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(call(L("PkInventario"), L("fnPIBeniImmobiliProgrInv"), { L("901"), session(), L("?") }).values.value(2), L("42"));
    const QString road = create(kKinds[2]);
    ASSERT_EQ(save(kKinds[2], road, { { L("PROGRREGISTROVIE"), L("12") } }).result, 1);
    EXPECT_EQ(call(L("PkInventario"), L("fnPIReteViariaProgrRegVie"), { L(""), session(), L("?") }).values.value(2), L("13"));
    // the land asks the same numbering of the type: the building's 41 is taken for it too
    const QString land = create(kKinds[1]);
    EXPECT_EQ(save(kKinds[1], land, { { L("PROGRINVENT"), L("41") } }).result, 0);
}

TEST_F(RealEstateDb, TheAccessoriesTickedAreTheAssetsOnly)
{
    const QString key = savedBuilding({ { L("ACCESSORI"), L("903§907§") } });
    EXPECT_EQ(count(L("PIACCESSORIBENI"), L("IDFABBRICATO = ?"), { key }), 2);
    ASSERT_EQ(lock(kKinds[0], key, session()).result, 1);
    ASSERT_EQ(save(kKinds[0], key, { { L("ACCESSORI"), L("908§") } }).result, 1);
    EXPECT_EQ(scalar(L("SELECT IDACCESSORIO FROM PIACCESSORIBENI WHERE IDFABBRICATO = ?"), { key }).toInt(), 908);
    ASSERT_EQ(lock(kKinds[0], key, session()).result, 1);
    ASSERT_EQ(save(kKinds[0], key, { { L("ACCESSORI"), L("") } }).result, 1);
    EXPECT_EQ(count(L("PIACCESSORIBENI"), L("IDFABBRICATO = ?"), { key }), 0);
}

TEST_F(RealEstateDb, ADeadSessionsDraftsGoWithItsLocks)
{
    const qint64 other = body->openSession();
    const QString lost = create(kKinds[0], QString::number(other));
    const QString kept = create(kKinds[0], QString::number(body->openSession()));
    EndSession(body->connection(), other);
    create(kKinds[0]);
    EXPECT_EQ(count(L("PIFABBRICATI"), L("IDFABBRICATO = ?"), { lost }), 0);
    EXPECT_EQ(count(L("PIFABBRICATI"), L("IDFABBRICATO = ?"), { kept }), 1) << "a live session keeps its draft";
}

TEST_F(RealEstateDb, TheFullListWorksOutTheResidualValueFromVariationsAndBookedInstalments)
{
    const QString key = savedBuilding({ { L("IMPACQUCOSTR"), L("100000,00") } });
    const QString bare = savedBuilding({ { L("PROGRINVENT"), L("2") }, { L("IMPACQUCOSTR"), L("100000,00") } });
    const QString empty = savedBuilding({ { L("PROGRINVENT"), L("3") } });
    insert("PITIPIVARIAZ", { { L("IDTIPOVARIAZ"), 901 }, { L("DESTIPOVARIAZ"), L("Ampliamento") } });
    insert("PIVARIAZBENI", { { L("IDVARIAZBENE"), 901 }, { L("IDFABBRICATO"), key }, { L("IDTIPOVARIAZ"), 901 }, { L("IMPVARVALORE"), 500000 },
                               { L("IMPVARAMMORT"), 0 }, { L("FLTIPOVARIAZ"), L("F") } });
    for (const auto& [id, cents, booked] : { std::tuple { 901, 300000, "S" }, std::tuple { 902, 100000, "N" } })
        insert("PIPIANIAMMORT", { { L("IDPIANOAMMORT"), id }, { L("IDFABBRICATO"), key }, { L("ANNOAMMORT"), 2020 + id - 901 },
                                    { L("IMPAMMORT"), cents }, { L("FLCONTABIL"), L(booked) } });
    insert("PICONTRIBUTI", { { L("IDCONTRIBUTO"), 901 }, { L("IDFABBRICATO"), key }, { L("DTACONTR"), L("2021-01-01") }, { L("IMPORTO"), 700000 },
                               { L("ANNOINIAMMORT"), 2022 } });
    insert("PICONTRIBUTI", { { L("IDCONTRIBUTO"), 902 }, { L("IDFABBRICATO"), key }, { L("DTACONTR"), L("2021-01-01") }, { L("IMPORTO"), 50000 } });
    const struct {
        const char* name;
        QString key;
        QVariant actual, booked, contributions, firstYear;
    } cases[] = {
        { "variations and booked instalments", key, 10200000, 300000, 700000, 2022 },
        { "nothing booked", bare, 10000000, QVariant(), QVariant(), QVariant() },
        { "no purchase amount", empty, QVariant(), QVariant(), QVariant(), QVariant() },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto row = SqlRunner(body->connection()).firstRow(
            L("SELECT IMPATTUALE, IMPAMMCONTAB, TOTIMPAMMCONTR, ANNOINIAMMCONTR FROM VWPIALLFABBR WHERE IDFABBRICATO = ?"), { c.key });
        ASSERT_TRUE(row);
        const QVariant expected[] = { c.actual, c.booked, c.contributions, c.firstYear };
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(row->at(i).isNull(), expected[i].isNull()) << i;
            if (!expected[i].isNull())
                EXPECT_EQ(row->at(i).toLongLong(), expected[i].toLongLong()) << i;
        }
    }
}

TEST_F(RealEstateDb, ARoadsStreetIsSpelledOutInEachLanguageWithItsMissingPartsEmpty)
{
    const QString road = create(kKinds[2]);
    ASSERT_EQ(save(kKinds[2], road).result, 1);
    const auto row = SqlRunner(body->connection()).firstRow(
        L("SELECT DESCRVIAESTESA, DESCRVIAESTESA__1, c.DESCITTA FROM VWPIALLRETE r CROSS JOIN CPCITTA c WHERE r.IDRETEVIARIA = ? AND "
          "c.IDRCITTA = ?"),
        { road, city });
    ASSERT_TRUE(row);
    EXPECT_EQ(row->at(0).toString(), L("Via D'Annunzio  ") + row->at(2).toString()) << "no hamlet";
    EXPECT_TRUE(row->at(1).toString().startsWith(L("Straße D'Annunzio  ")));
}

TEST_F(RealEstateDb, ACadastreRecordIsLinkedToAnAssetOfEachKindForAShareAndAPeriod)
{
    insert("PICATCATEGORIE", { { L("IDCATCATEGORIA"), 901 }, { L("DESCATCATEGORIA"), L("Uffici") }, { L("CODCATGRUPPO"), L("B") } });
    insert("PICATQUALTERRENI", { { L("IDCATQUALTERRENI"), 901 }, { L("DESCATQUALTERRENI"), L("Seminativo") } });
    const auto record = [&](const char* entity, const char* classification) {
        QStringList v(entity == QLatin1String("PICatastoUrbano") ? 21 : 22);
        v[0] = city;
        v[7] = L(classification);
        v[9] = L("");
        v << session() << L("?");
        const CallResult r = call(L("PkInventTabBase"), L("fn%1Ins").arg(L(entity)), v);
        EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
        return r.values.constLast();
    };
    EXPECT_EQ(call(L("PkInventTabBase"), L("fnPICatastoUrbanoIns"), QStringList(21) << session() << L("?")).errDiag,
        L("Attenzione.Dati obbligatori non inseriti o errati"));
    const QString urban = record("PICatastoUrbano", "901"), land = record("PICatastoTerreni", "901");
    EXPECT_EQ(scalar(L("SELECT UNITACONSIST FROM PICATASTOURBANO WHERE IDCATASTOURBANO = ?"), { urban }).toString(), L("Q"));

    const QString building = savedBuilding(), road = create(kKinds[2]);
    ASSERT_EQ(save(kKinds[2], road).result, 1);
    const CallResult noStart = call(L("PkInventarioBis"), L("fnPIReteViarCatTerrIns"), { road, land, L("100"), L(""), L(""), session() });
    EXPECT_EQ(noStart.result, 0);
    EXPECT_EQ(noStart.errDiag, L("Errore : dati obbligatori non inseriti o errati"));
    ASSERT_EQ(call(L("PkInventarioBis"), L("fnPIReteViarCatTerrIns"), { road, land, L("100"), L("01/01/2021"), L(""), session() }).result, 1);
    EXPECT_EQ(count(L("PIRETEVIARCATTERR"), L("IDRETEVIARIA = ? AND IDCATASTOTERRENI = ?"), { road, land }), 1);
    ASSERT_EQ(call(L("PkInventario"), L("fnPIFabbrCatUrbIns"), { building, urban, L("50"), L("01/01/2021"), L(""), session() }).result, 1);
    EXPECT_DOUBLE_EQ(scalar(L("SELECT PERCAPPARTEN FROM PIFABBRCATURB WHERE IDFABBRICATO = ?"), { building }).toDouble(), 50.0);
    EXPECT_EQ(call(L("PkInventario"), L("fnPIFabbrCatUrbIns"), { building, urban, L("50"), L("01/01/2021"), L(""), session() }).result, 0)
        << "linked once";
    EXPECT_EQ(call(L("PkInventario"), L("fnPIFabbrCatUrbIns"), { building, urban, L("150"), L("01/01/2021"), L(""), session() }).result, 0);

    // a linked record stays; the link changes under its lock and goes with its asset
    const QString recordStamp = scalar(L("SELECT TMSLOCK FROM PICATASTOURBANO WHERE IDCATASTOURBANO = ?"), { urban }).toString();
    ASSERT_EQ(call(L("PkInventTabBase"), L("fnPICatastoUrbanoRLkDph"), { urban, session(), recordStamp, L("?") }).result, 1);
    EXPECT_EQ(call(L("PkInventTabBase"), L("fnPICatastoUrbanoDel"), { urban, session() }).result, 0);
    const QString linkStamp = scalar(L("SELECT TMSLOCK FROM PIFABBRCATURB WHERE IDFABBRICATO = ?"), { building }).toString();
    ASSERT_EQ(call(L("PkInventario"), L("fnPIFabbrCatUrbRLkDph"), { building, urban, session(), linkStamp, L("?") }).result, 1);
    ASSERT_EQ(call(L("PkInventario"), L("fnPIFabbrCatUrbUpd"), { building, urban, L("40"), L("01/01/2021"), L("31/12/2022"), session() }).result, 1);
    EXPECT_EQ(scalar(L("SELECT DTAFINE FROM PIFABBRCATURB WHERE IDFABBRICATO = ?"), { building }).toString(), L("2022-12-31"));
    // a disposal ends the open links on its date; not before the asset is out of the inventory
    EXPECT_EQ(call(L("PkInventario"), L("fnImpostaDataFine"), { L(""), L(""), L(""), road, L(""), L("30/06/2025"), session() }).result, 0);
    ASSERT_EQ(lock(kKinds[2], road, session()).result, 1);
    const CallResult out = call(L("PkInventario"), L("fnPIBeniImmobiliCessaz"),
        { L(""), L(""), L(""), road, L("F"), L(""), L("30/06/2025"), L(""), L(""), session() });
    ASSERT_EQ(out.result, 1) << out.errDiag.toStdString();
    ASSERT_EQ(call(L("PkInventario"), L("fnImpostaDataFine"), { L(""), L(""), L(""), road, L(""), L("30/06/2025"), session() }).result, 1);
    EXPECT_EQ(scalar(L("SELECT DTAFINE FROM PIRETEVIARCATTERR WHERE IDRETEVIARIA = ?"), { road }).toString(), L("2025-06-30"));
    EXPECT_EQ(scalar(L("SELECT DTAFINE FROM PIFABBRCATURB WHERE IDFABBRICATO = ?"), { building }).toString(), L("2022-12-31"));
    ASSERT_EQ(lock(kKinds[0], building, session()).result, 1);
    ASSERT_EQ(call(L("PkInventario"), L("fnPIFabbricatiDel"), { building, session() }).result, 1);
    EXPECT_EQ(count(L("PIFABBRCATURB"), L("IDFABBRICATO = ?"), { building }), 0);
}

TEST_F(RealEstateDb, ABuildingsConstantAndVariablePlansSumToItsDepreciableAmount)
{
    const QString key = savedBuilding({ { L("IMPAMMORT"), L("100000,00") }, { L("ANNOINIZIOAMM"), L("2020") }, { L("IDAMMCOEFF"), L("901") },
        { L("PERCPRIMOANNO"), L("50") } });
    insert("PITIPIVARIAZ", { { L("IDTIPOVARIAZ"), 901 }, { L("DESTIPOVARIAZ"), L("Ampliamento") } });
    insert("PIVARIAZBENI", { { L("IDVARIAZBENE"), 901 }, { L("IDFABBRICATO"), key }, { L("IDTIPOVARIAZ"), 901 }, { L("IMPVARVALORE"), 500000 },
                               { L("IMPVARAMMORT"), 500000 }, { L("ANNOINIAMMORT"), 2023 }, { L("FLTIPOVARIAZ"), L("F") } });
    for (const char* fn : { "fnPIPianiAmmortCalcRateCost", "fnPIPianiAmmortCalcRateVar" }) {
        SCOPED_TRACE(fn);
        const CallResult r = call(L("PkInventarioBis"), L(fn), { key, L(""), L(""), L(""), L(""), session() });
        ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
        EXPECT_EQ(scalar(L("SELECT SUM(IMPAMMORT) FROM PIPIANIAMMORT WHERE IDFABBRICATO = ?"), { key }).toLongLong(), 10500000);
        const auto plan = SqlRunner(body->connection()).firstRow(
            L("SELECT FLTIPOPIANO, IMPAMMPIANO, IMPVARPIANO FROM PIFABBRICATI WHERE IDFABBRICATO = ?"), { key });
        EXPECT_EQ(plan->at(0).toString(), L("A"));
        EXPECT_EQ(plan->at(1).toLongLong() + plan->at(2).toLongLong(), 10500000);
    }
}

// The owner slots of the disposal: building, land, public work, road.
int DisposalSlot(const KindCase& k)
{
    const QString key = L(k.key);
    return key == L("IDFABBRICATO") ? 0 : key == L("IDTERRENO") ? 1 : key == L("IDOPERAPUBBL") ? 2 : 3;
}

TEST_F(RealEstateDb, EachKindIsDisposedUnderItsLockOnlyFromAStateThatMayLeaveTheInventory)
{
    insert("PIMOTIVICESSAZ", { { L("IDMOTIVOCESSAZ"), 901 }, { L("DESMOTIVOCESSAZ"), L("Vendita") } });
    const auto dispose = [&](const KindCase& k, const QString& key, const char* state, const char* motive = "901") {
        QStringList args(4);
        args[DisposalSlot(k)] = key;
        args << L(state) << L(motive) << L("30/06/2025") << L("Ceduto all'asta") << L("") << session();
        return call(L("PkInventario"), L("fnPIBeniImmobiliCessaz"), args);
    };
    const auto stateOf = [&](const KindCase& k, const QString& key) {
        return scalar(L("SELECT CODSTATO FROM %1 WHERE %2 = ?").arg(L(k.table), L(k.key)), { key }).toString();
    };
    const auto locks = [&](const KindCase& k, const QString& key) { return count(L("CFLOCKS"), L("TABELLA = ? AND CHIAVE = ?"), { L(k.table), key }); };
    for (const KindCase& k : kKinds) {
        SCOPED_TRACE(k.stem);
        const QString key = create(k);
        ASSERT_EQ(save(k, key, { { L("PROGRINVENT"), L("%1").arg(DisposalSlot(k) + 10) } }).result, 1);
        EXPECT_EQ(dispose(k, key, "F").result, 0) << "not without the lock";
        ASSERT_EQ(lock(k, key, session()).result, 1);
        EXPECT_EQ(dispose(k, key, "F", "999").result, 0) << "no such motive";
        const CallResult done = dispose(k, key, "F");
        ASSERT_EQ(done.result, 1) << done.errDiag.toStdString();
        EXPECT_EQ(stateOf(k, key), L("F"));
        const auto row = SqlRunner(body->connection())
                             .firstRow(L("SELECT IDMOTIVOCESSAZ, DTACESSAZ, NOTECESSAZ FROM %1 WHERE %2 = ?").arg(L(k.table), L(k.key)), { key });
        EXPECT_EQ(row->at(0).toInt(), 901);
        EXPECT_EQ(row->at(1).toString(), L("2025-06-30"));
        EXPECT_EQ(row->at(2).toString(), L("Ceduto all'asta"));
        EXPECT_EQ(locks(k, key), 0) << "the disposal ends the lock";
    }

    // the states the register lets go: waiting for disposal goes out, the rest stays as it was
    const struct {
        const char *from, *to;
        int result;
    } states[] = { { "A", "F", 1 }, { "I", "A", 1 }, { "F", "F", 0 }, { "C", "F", 0 }, { "X", "F", 0 }, { "I", "X", 0 } };
    int number = 40;
    for (const auto& c : states) {
        SCOPED_TRACE(std::string(c.from) + "->" + c.to);
        const QString key = savedBuilding({ { L("PROGRINVENT"), QString::number(++number) }, { L("CODSTATO"), L(c.from) }, { L("DTACESSAZ"), L("01/01/2025") } });
        ASSERT_EQ(stateOf(kKinds[0], key), L(c.from));
        ASSERT_EQ(lock(kKinds[0], key, session()).result, 1);
        EXPECT_EQ(dispose(kKinds[0], key, c.to).result, c.result);
        EXPECT_EQ(stateOf(kKinds[0], key), c.result ? L(c.to) : L(c.from));
        EXPECT_EQ(locks(kKinds[0], key), c.result ? 0 : 1) << "a refusal leaves the lock to the caller";
    }
    QStringList two { L("1"), L("2"), L(""), L(""), L("F"), L(""), L("30/06/2025"), L(""), L(""), session() };
    EXPECT_EQ(call(L("PkInventario"), L("fnPIBeniImmobiliCessaz"), two).errDiag, L("Indicare un solo bene."));
}

TEST_F(RealEstateDb, OnlyAnAssetUnderConstructionPassesIntoTheInventoryAndItsLockEnds)
{
    const struct {
        const char* state;
        int result;
        const char* after;
    } cases[] = { { "C", 1, "I" }, { "X", 0, "X" }, { "I", 0, "I" } };
    int number = 20;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        const QString key = savedBuilding({ { L("PROGRINVENT"), QString::number(++number) }, { L("CODSTATO"), L(c.state) } });
        EXPECT_EQ(call(L("PkInventario"), L("fnBeneInInventario"), { key, L(""), L(""), session() }).result, 0) << "not without the lock";
        ASSERT_EQ(lock(kKinds[0], key, session()).result, 1);
        const CallResult r = call(L("PkInventario"), L("fnBeneInInventario"), { key, L(""), L(""), session() });
        EXPECT_EQ(r.result, c.result) << r.errDiag.toStdString();
        EXPECT_EQ(scalar(L("SELECT CODSTATO FROM PIFABBRICATI WHERE IDFABBRICATO = ?"), { key }).toString(), L(c.after));
        EXPECT_EQ(count(L("CFLOCKS"), L("TABELLA = 'PIFABBRICATI' AND CHIAVE = ?"), { key }), c.result ? 0 : 1);
    }
    // the road's slot is the third
    const QString road = create(kKinds[2]);
    ASSERT_EQ(save(kKinds[2], road, { { L("CODSTATO"), L("C") } }).result, 1);
    ASSERT_EQ(lock(kKinds[2], road, session()).result, 1);
    ASSERT_EQ(call(L("PkInventario"), L("fnBeneInInventario"), { L(""), L(""), road, session() }).result, 1);
    EXPECT_EQ(scalar(L("SELECT CODSTATO FROM PIRETEVIARIA WHERE IDRETEVIARIA = ?"), { road }).toString(), L("I"));
}

TEST_F(RealEstateDb, TheCardPrintsViewsDescribeTheAssetsCodesAndListItsAccessories)
{
    insert("PIMOTIVICESSAZ", { { L("IDMOTIVOCESSAZ"), 901 }, { L("DESMOTIVOCESSAZ"), L("Vendita‡Verkauf") } });
    const struct {
        const KindCase& kind;
        const char* function;
        bool accessories;
    } cases[] = { { kKinds[0], "fnVwPRNFabbricato", true }, { kKinds[1], "fnVwPRNTerreno", true }, { kKinds[2], "fnVwPRNReteViaria", false },
        { kKinds[3], "fnVwPRNOperaPubbl", true } };
    int number = 30;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.function);
        const QString key = create(c.kind);
        QVariantHash card { { L("PROGRINVENT"), QString::number(++number) }, { L("CODSTATO"), L("F") }, { L("DTACESSAZ"), L("01/01/2025") },
            { L("IDMOTIVOCESSAZ"), L("901") }, { L("IDAMMCOEFF"), L("901") } };
        if (c.accessories)
            card.insert(L("ACCESSORI"), L("903§907§"));
        ASSERT_EQ(save(c.kind, key, card).result, 1);
        QStringList args { key, session(), L("?") };
        if (c.accessories)
            args << L("?");
        const CallResult r = call(L("pkInventStampe"), L(c.function), args);
        ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
        const QString view = r.values.value(2);
        ASSERT_FALSE(view.isEmpty());
        const auto row = SqlRunner(body->connection())
                             .firstRow(L("SELECT CODSTATO, DESAMMCOEFF, DESMOTIVOCESSAZ FROM %1 WHERE %2 = ?").arg(view, L(c.kind.key)), { key });
        ASSERT_TRUE(row);
        EXPECT_EQ(row->at(0).toString(), L("F"));
        // the descriptions in every language, the view's reader splits them
        EXPECT_TRUE(row->at(1).toString().startsWith(L("Fabbricati‡")));
        EXPECT_TRUE(row->at(2).toString().startsWith(L("Vendita"))) << row->at(2).toString().toStdString();
        if (c.accessories) {
            EXPECT_EQ(count(r.values.value(3), L("%1 = ?").arg(L(c.kind.key)), { key }), 2);
        } else {
            EXPECT_TRUE(scalar(L("SELECT DESCRIZIONE FROM %1").arg(view)).toString().startsWith(L("D'Annunzio")));
        }
        QStringList gone { L("987654"), session(), L("?") };
        if (c.accessories)
            gone << L("?");
        EXPECT_EQ(call(L("pkInventStampe"), L(c.function), gone).result, 0);
    }
}

} // namespace

namespace {

// A row of a card that only real estate has, as its insert takes it after the owner slots.
struct SatelliteCase {
    const char* entity;
    const char* package;
    const char* table;
    int owners; // building, [land,] public work, road
    std::vector<const char*> values; // "$party" and "$type" stand for the fixture's keys
    int required;                    // the value left empty to be refused
    const char* refused;
};

const SatelliteCase kSatellites[] = {
    { "PIConcessioni", "PkInventario", "PICONCESSIONI", 4,
        { "A", "", "", "$party", "", "", "G", "P", "01/01/2020", "", "100,00", "", "Nota‡Notiz‡‡" }, 3,
        "Attenzione. Dati obbligatori non inseriti o errati" },
    { "PIVincoli", "PkInventarioBis", "PIVINCOLI", 4, { "$type", "$party", "", "", "", "", "01/01/2020", "", "" }, 0,
        "Dati obbligatori non inseriti o errati: specificare il tipo di vincolo." },
    { "PIUtenze", "PkInventarioBis", "PIUTENZE", 4, { "$party", "Comune", "C-1", "K-1", "M-1", "01/01/2020", "", "" }, 0,
        "Dati obbligatori non inseriti o errati: specificare l'ente erogatore." },
    { "PIStatiAvanzLav", "PkInventarioBis", "PISTATIAVANZLAV", 3, { "", "01/05/2024", "10,00", "", "" }, 1,
        "Dati obbligatori non inseriti o errati." },
};

} // namespace

TEST_F(RealEstateDb, ACardsOwnRowNamesOneExistingAssetIsCheckedAndGoesWithTheAsset)
{
    const QString party = scalar(L("SELECT MIN(IDCREDDEB) FROM CFANAGRCREDDEB")).toString();
    insert("PITIPIVINCOLO", { { L("IDTIPOVINCOLO"), 901 }, { L("DESTIPOVINCOLO"), L("Passaggio") }, { L("FLCATEGORIA"), L("S") } });
    const QString building = savedBuilding();
    for (const SatelliteCase& c : kSatellites) {
        SCOPED_TRACE(c.entity);
        const auto args = [&](const QString& owner, int empty) {
            QStringList a { owner };
            while (a.size() < c.owners)
                a << QString();
            for (int i = 0; i < int(c.values.size()); ++i) {
                const QString v = L(c.values[i]);
                a << (i == empty ? QString() : v == QLatin1String("$party") ? party : v == QLatin1String("$type") ? L("901") : v);
            }
            return a << session() << L("?");
        };
        const QString ins = L("fn%1Ins").arg(L(c.entity));
        EXPECT_EQ(call(L(c.package), ins, args(QString(), -1)).errDiag, L("Indicare il bene a cui appartiene il dato."));
        EXPECT_EQ(call(L(c.package), ins, args(L("999999"), -1)).result, 0) << "an asset that is not there";
        EXPECT_EQ(call(L(c.package), ins, args(building, c.required)).errDiag, L(c.refused));
        const CallResult added = call(L(c.package), ins, args(building, -1));
        ASSERT_EQ(added.result, 1) << added.errDiag.toStdString();
        EXPECT_EQ(count(L(c.table), L("IDFABBRICATO = ?"), { building }), 1);
    }
    // a permanent concession has no dates, whatever was sent
    EXPECT_TRUE(scalar(L("SELECT DTAINIZIO FROM PICONCESSIONI WHERE IDFABBRICATO = ?"), { building }).isNull());
    EXPECT_EQ(scalar(L("SELECT NOTE__1 FROM PICONCESSIONI WHERE IDFABBRICATO = ?"), { building }).toString(), L("Notiz"));

    ASSERT_EQ(lock(kKinds[0], building, session()).result, 1);
    ASSERT_EQ(call(L("PkInventario"), L("fnPIFabbricatiDel"), { building, session() }).result, 1);
    for (const SatelliteCase& c : kSatellites)
        EXPECT_EQ(count(L(c.table), L("IDFABBRICATO = ?"), { building }), 0) << c.table;
}

namespace {

// A new clerk on the demo body: the body's own types let a building with its cadastral data, a piece
// of land and a title be saved.
TEST_F(RealEstateDb, TheBodysOwnTypesAndCadastralTablesLetABuildingAndLandWithTheirCadastreAndATitleBeSaved)
{
    const auto type = [&](const char* description) {
        return scalar(L("SELECT IDTIPOBENE FROM PITIPIBENE WHERE DESTIPOBENE = ? AND GRUPPOTIPOBENE IN ('BI', 'TPO')"), { L(description) }).toString();
    };
    const QString buildings = type("Fabbricati"), land = type("Terreni"), titles = type("Titoli, partecipazioni e obbligazioni");
    ASSERT_FALSE(buildings.isEmpty() || land.isEmpty() || titles.isEmpty());

    const QString building = savedBuilding({ { L("IDTIPOBENE"), buildings }, { L("IDAMMCOEFF"), L("1") }, { L("PROGRINVENT"), L("11") } });
    // the body's own cadastral categories and land qualities: none made here
    const QString category = scalar(L("SELECT IDCATCATEGORIA FROM PICATCATEGORIE WHERE CODCATGRUPPO = 'B' AND NUMCATCATEGORIA = '4'")).toString();
    const QString quality = scalar(L("SELECT IDCATQUALTERRENI FROM PICATQUALTERRENI WHERE DESCATQUALTERRENI = 'Seminativo'")).toString();
    ASSERT_FALSE(category.isEmpty() || quality.isEmpty());
    QStringList record(21);
    record[0] = city;
    record[7] = category;
    record << session() << L("?");
    const CallResult urban = call(L("PkInventTabBase"), L("fnPICatastoUrbanoIns"), record);
    ASSERT_EQ(urban.result, 1) << urban.errDiag.toStdString();
    ASSERT_EQ(call(L("PkInventario"), L("fnPIFabbrCatUrbIns"), { building, urban.values.constLast(), L("100"), L("01/02/2020"), L(""), session() }).result, 1);
    EXPECT_EQ(scalar(L("SELECT COUNT(*) FROM PIFABBRICATI f JOIN PIFABBRCATURB u ON u.IDFABBRICATO = f.IDFABBRICATO WHERE f.IDFABBRICATO = ? AND "
                       "f.IDTIPOBENE = ? AND f.IDAMMCOEFF = 1"),
                  { building, buildings })
                  .toInt(),
        1);

    const QString plot = create(kKinds[1]);
    const CallResult savedLand = save(kKinds[1], plot, { { L("IDTIPOBENE"), land }, { L("PROGRINVENT"), L("12") }, { L("DENOMINAZ"), L("Prato") } });
    ASSERT_EQ(savedLand.result, 1) << savedLand.errDiag.toStdString();
    QStringList parcel(22);
    parcel[0] = city;
    parcel[7] = quality;
    parcel << session() << L("?");
    const CallResult landRecord = call(L("PkInventTabBase"), L("fnPICatastoTerreniIns"), parcel);
    ASSERT_EQ(landRecord.result, 1) << landRecord.errDiag.toStdString();
    ASSERT_EQ(call(L("PkInventarioBis"), L("fnPITerreniCatTerrIns"), { plot, landRecord.values.constLast(), L("100"), L("15/04/2026"), L(""), session() }).result, 1);
    EXPECT_EQ(scalar(L("SELECT r.IDCATQUALTERRENI FROM PITERRENICATTERR l JOIN PICATASTOTERRENI r ON r.IDCATASTOTERRENI = l.IDCATASTOTERRENI "
                       "WHERE l.IDTERRENO = ?"),
                  { plot })
                  .toString(),
        quality);

    const CallResult title = call(L("pkInventImmat"), L("fnPITitPartObbIns"),
        { titles, L("1"), L("I"), L("1"), L("10/01/2026"), QString(), QString(), L("10"), L("5,00"), QString(), L("Azioni"), QString(), session(), L("?") });
    ASSERT_EQ(title.result, 1) << title.errDiag.toStdString();
    EXPECT_EQ(scalar(L("SELECT QTAORI * IMPORIUNIT FROM PITITPARTOBB WHERE IDTIPOBENE = ?"), { titles }).toLongLong(), 5000);
}

} // namespace
