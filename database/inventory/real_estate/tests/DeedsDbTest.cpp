// The property deeds on the server: their numbers, the save under the deed's lock, the parties with
// their own locks, the deletion while an asset names the deed, the card print's two views, and the
// cadastre prints narrowed by their bound filters.

#include "database/engine/Call.h"
#include "database/engine/Entity.h"
#include "database/engine/Schema.h"
#include "database/engine/Session.h"
#include "database/engine/Sql.h"
#include "database/inventory/real_estate/RealEstateDatabase.h"
#include "testing/BodyFixture.h"

#include <QSqlQuery>
#include <gtest/gtest.h>
#include <memory>

using namespace corvan;
using namespace corvan::db;

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

class DeedsDb : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterRealEstateDatabase(); }
    void SetUp() override
    {
        body = std::make_unique<corvan::testing::BodyFixture>();
        city = scalar(L("SELECT MIN(IDRCITTA) FROM CPCITTA")).toString();
        subjects = { scalar(L("SELECT MIN(IDCREDDEB) FROM CFANAGRCREDDEB")).toString(), scalar(L("SELECT MAX(IDCREDDEB) FROM CFANAGRCREDDEB")).toString() };
        insert("PITIPIATTOPR", { { L("IDTIPOATTOPR"), 901 }, { L("DESTIPOATTOPR"), L("Compravendita‡Kaufvertrag") } });
        insert("PITIPIATTOPR", { { L("IDTIPOATTOPR"), 902 }, { L("DESTIPOATTOPR"), L("Donazione‡Schenkung") } });
        insert("PITIPITRANS", { { L("IDTIPOTRANS"), 901 }, { L("DESTIPOTRANS"), L("Acquisto‡Erwerb") } });
    }
    void insert(const char* table, const QVariantHash& v)
    {
        RunInTransaction(body->connection(), [&](SqlRunner& sql) { InsertRow(sql, *FindTable(L(table)), v); });
    }
    QVariant scalar(const QString& sql, const QVariantList& v = {}) { return SqlRunner(body->connection()).scalar(sql, v); }
    CallResult call(const char* package, const char* fn, const QStringList& args)
    {
        return ExecuteCall(body->connection(), body->bodyUser(), L(package), L(fn), args);
    }
    CallResult base(const char* fn, const QStringList& args) { return call("PkInventTabBase", fn, args); }
    QString session() const { return body->sessionText(); }
    // The card's sixteen values after the proposed number, as the form sends them.
    QStringList card(const QString& number, const QString& date, const QString& type, const QString& progr = L("1"))
    {
        return { progr, progr, number, date, L("901"), type, L("Terreno in via Roma‡Grundstück"), L(""), L("Delibera 12‡Beschluss 12"), L(""),
            L("44"), L("03/02/2024"), city, L("Notaio Rossi"), L("55"), L("04/02/2024"), city };
    }
    QString insertDeed(const QString& number, const QString& date, const QString& type, const QString& progr = L("1"))
    {
        const CallResult r = base("fnPIAttiProprIns", card(number, date, type, progr) << session() << L("?") << L("?"));
        EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
        return r.values.value(r.values.size() - 2);
    }
    QString stamp(const char* table, const QString& where, const QVariantList& keys)
    {
        return scalar(L("SELECT TMSLOCK FROM %1 WHERE %2").arg(L(table), where), keys).toString();
    }
    CallResult lockDeed(const QString& deed, const QString& sessionCode)
    {
        return base("fnPIAttiProprRLkDph", { deed, sessionCode, stamp("PIATTIPROPR", L("IDATTOPROPR = ?"), { deed }), L("?") });
    }
    QString party(const QString& deed, const QString& subject, const char* flag)
    {
        const CallResult r = base("fnPIAttoriAttoPrIns", { deed, subject, L(flag), session(), L("?") });
        EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
        return r.values.constLast();
    }

    std::unique_ptr<corvan::testing::BodyFixture> body;
    QString city;
    QStringList subjects;
};

TEST_F(DeedsDb, ADeedIsNumberedWithinItsTypeAndYearAndSavedOnlyUnderItsLock)
{
    EXPECT_EQ(base("fnPIAttiProprProgrInv", { session(), L("?") }).values.constLast(), L("1"));
    const QString first = insertDeed(L("7"), L("10/03/2024"), L("901"), L("1"));
    insertDeed(L("3"), L("10/03/2023"), L("901"), L("2"));
    insertDeed(L("9"), L("10/03/2024"), L("902"), L("3"));
    EXPECT_EQ(base("fnPIAttiProprProgrInv", { session(), L("?") }).values.constLast(), L("4"));

    struct Case {
        const char *type, *date, *number;
    };
    for (const Case& k : { Case { "901", "01/12/2024", "8" }, Case { "901", "01/01/2023", "4" }, Case { "902", "31/12/2024", "10" },
             Case { "902", "01/01/2025", "1" } }) {
        SCOPED_TRACE(k.date);
        const CallResult r = base("fnPIAttiProprMax", { L(k.type), L(k.date), L("?") });
        ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
        EXPECT_EQ(r.values.constLast(), L(k.number));
    }
    EXPECT_EQ(base("fnPIAttiProprMax", { L(""), L("01/01/2024"), L("?") }).errDiag, L("Specificare tipo e data dell'Atto di Proprietà."));

    const auto row = SqlRunner(body->connection()).firstRow(
        L("SELECT NUMATTOPROPR, DTAATTOPROPR, OGGETTO, OGGETTO__1, DTATRASCR, IDRCITTATR FROM PIATTIPROPR WHERE IDATTOPROPR = ?"), { first });
    ASSERT_TRUE(row);
    EXPECT_EQ(row->at(0).toInt(), 7);
    EXPECT_EQ(row->at(1).toString(), L("2024-03-10"));
    EXPECT_EQ(row->at(2).toString(), L("Terreno in via Roma"));
    EXPECT_EQ(row->at(3).toString(), L("Grundstück"));
    EXPECT_EQ(row->at(4).toString(), L("2024-02-04"));
    EXPECT_EQ(row->at(5).toString(), city);

    // refused saves: what is missing, what does not exist, another deed's inventory number, no lock
    struct Refused {
        int column; // in the card's values
        const char *value, *diagnostic;
    } refused[] = { { 2, "", "Dati obbligatori non inseriti o errati." }, { 5, "", "Dati obbligatori non inseriti o errati." },
        { 5, "77", "Il tipo di atto 77 non esiste." }, { 1, "2", "Il progressivo di inventario 2 è già di un altro atto di proprietà." } };
    for (const Refused& f : refused) {
        SCOPED_TRACE(f.diagnostic);
        QStringList values = card(L("7"), L("10/03/2024"), L("901"));
        values[f.column] = L(f.value);
        ASSERT_EQ(lockDeed(first, session()).result, 1);
        const CallResult r = base("fnPIAttiProprUpd", QStringList { first } + values + QStringList { session(), L("?") });
        EXPECT_EQ(r.result, 0);
        EXPECT_EQ(r.errDiag, L(f.diagnostic));
        base("fnPIAttiProprRls", { first, session() });
    }
    const QStringList changed = card(L("12"), L("11/03/2024"), L("902"));
    EXPECT_EQ(base("fnPIAttiProprUpd", QStringList { first } + changed + QStringList { session(), L("?") }).result, 0) << "not locked";
    const QString other = QString::number(body->openSession());
    ASSERT_EQ(lockDeed(first, other).result, 1);
    EXPECT_EQ(lockDeed(first, session()).result, 0) << "another session holds it";
    base("fnPIAttiProprRls", { first, other });
    ASSERT_EQ(lockDeed(first, session()).result, 1);
    const CallResult saved = base("fnPIAttiProprUpd", QStringList { first } + changed + QStringList { session(), L("?") });
    ASSERT_EQ(saved.result, 1) << saved.errDiag.toStdString();
    EXPECT_EQ(scalar(L("SELECT NUMATTOPROPR FROM PIATTIPROPR WHERE IDATTOPROPR = ?"), { first }).toInt(), 12);
    EXPECT_EQ(base("fnPIAttiProprUpd", QStringList { first } + changed + QStringList { session(), L("?") }).result, 0) << "the save ended the lock";
}

TEST_F(DeedsDb, PartiesHaveTheirOwnLocksAndGoWithTheirDeedOnceNoAssetNamesIt)
{
    const QString deed = insertDeed(L("1"), L("01/02/2024"), L("901"));
    EXPECT_EQ(party(deed, subjects[0], "A"), L("1"));
    EXPECT_EQ(party(deed, subjects[1], "p"), L("2"));
    EXPECT_EQ(scalar(L("SELECT FLATTIVOPASS FROM PIATTORIATTOPR WHERE IDATTOPROPR = ? AND PROGRATTOREATTOPR = 2"), { deed }).toString(), L("P"));
    struct Refused {
        const char *deed, *subject, *flag, *diagnostic;
    } refused[] = { { nullptr, "", "A", "Dati obbligatori non inseriti o errati" }, { nullptr, nullptr, "X", "Dati obbligatori non inseriti o errati" },
        { nullptr, "99999991", "A", "Il soggetto 99999991 non esiste." }, { "99999991", nullptr, "A", "L'atto di proprietà 99999991 non esiste più: aggiornare i dati" } };
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.diagnostic);
        const CallResult c = base("fnPIAttoriAttoPrIns", { r.deed ? L(r.deed) : deed, r.subject ? L(r.subject) : subjects[0], L(r.flag), session(), L("?") });
        EXPECT_EQ(c.result, 0);
        EXPECT_EQ(c.errDiag, L(r.diagnostic));
    }
    EXPECT_EQ(base("fnPIAttoriAttoPrIns", { deed, subjects[0], L("P"), session(), L("?") }).result, 0) << "a subject is party once";

    // a party changes under its own lock, the deed's not taken
    const QString other = QString::number(body->openSession());
    const auto partyStamp = [&] { return stamp("PIATTORIATTOPR", L("IDATTOPROPR = ? AND PROGRATTOREATTOPR = 1"), { deed }); };
    ASSERT_EQ(base("fnPIAttoriAttoPrRLkDph", { deed, L("1"), other, partyStamp(), L("?") }).result, 1);
    EXPECT_EQ(base("fnPIAttoriAttoPrRLkDph", { deed, L("1"), session(), partyStamp(), L("?") }).result, 0);
    EXPECT_EQ(base("fnPIAttoriAttoPrUpd", { deed, L("1"), subjects[0], L("P"), session() }).result, 0);
    ASSERT_EQ(lockDeed(deed, session()).result, 1);
    EXPECT_EQ(base("fnPIAttiProprDel", { deed, session() }).result, 0) << "a party is being changed elsewhere";
    base("fnPIAttoriAttoPrRls", { deed, L("1"), other });
    ASSERT_EQ(base("fnPIAttoriAttoPrRLkDph", { deed, L("1"), session(), partyStamp(), L("?") }).result, 1);
    ASSERT_EQ(base("fnPIAttoriAttoPrUpd", { deed, L("1"), subjects[0], L("P"), session() }).result, 1);
    EXPECT_EQ(scalar(L("SELECT FLATTIVOPASS FROM PIATTORIATTOPR WHERE IDATTOPROPR = ? AND PROGRATTOREATTOPR = 1"), { deed }).toString(), L("P"));

    // a building acquired by the deed keeps it
    insert("PIFABBRICATI", { { L("IDFABBRICATO"), 901 }, { L("CODSTATO"), L("I") }, { L("IDATTOPRPROVEN"), deed } });
    const CallResult kept = base("fnPIAttiProprDel", { deed, session() });
    EXPECT_EQ(kept.result, 0);
    EXPECT_TRUE(kept.errDiag.contains(L("PIFABBRICATI"))) << kept.errDiag.toStdString();
    RunInTransaction(body->connection(), [](SqlRunner& sql) { sql.exec(L("DELETE FROM PIFABBRICATI WHERE IDFABBRICATO = 901")); });
    const CallResult gone = base("fnPIAttiProprDel", { deed, session() });
    ASSERT_EQ(gone.result, 1) << gone.errDiag.toStdString();
    EXPECT_EQ(scalar(L("SELECT COUNT(*) FROM PIATTORIATTOPR WHERE IDATTOPROPR = ?"), { deed }).toInt(), 0);
}

TEST_F(DeedsDb, TheCardPrintShowsTheDeedAndEachPartyOfTheCallingSession)
{
    const QString deed = insertDeed(L("5"), L("01/02/2024"), L("901")), other = insertDeed(L("6"), L("01/02/2024"), L("901"), L("2"));
    party(deed, subjects[0], "P");
    party(deed, subjects[1], "A");
    party(other, subjects[0], "A");
    const CallResult r = call("pkInventStampe", "fnVwPRNAttoPropr", { deed, session(), L("?"), L("?") });
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    const QString deedView = r.values.value(2), partiesView = r.values.value(3);
    EXPECT_TRUE(deedView.endsWith(session())) << deedView.toStdString();
    const auto row = SqlRunner(body->connection()).firstRow(
        L("SELECT NUMATTOPROPR, DESTIPOATTOPR, DESTIPOTRANS, OGGETTO, DESCITTAREG, DESCITTATR, CODCAPREG FROM %1").arg(deedView));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->at(0).toInt(), 5);
    EXPECT_EQ(row->at(1).toString(), L("Compravendita‡Kaufvertrag‡‡"));
    EXPECT_EQ(row->at(2).toString(), L("Acquisto‡Erwerb‡‡"));
    EXPECT_TRUE(row->at(3).toString().startsWith(L("Terreno in via Roma‡Grundstück")));
    const QString cityName = scalar(L("SELECT DESCITTA FROM VWFRMCPCITTA WHERE IDRCITTA = ?"), { city }).toString();
    EXPECT_EQ(row->at(4).toString(), cityName);
    EXPECT_EQ(row->at(5).toString(), cityName);
    QSqlQuery q = SqlRunner(body->connection()).query(L("SELECT IDCREDDEB, FLATTIVOPASS, DESFLATTPASS, DESATTORE FROM %1 ORDER BY FLATTIVOPASS").arg(partiesView));
    QStringList seen;
    while (q.next())
        seen << q.value(0).toString() + L(" ") + q.value(1).toString() + L(" ") + q.value(2).toString();
    EXPECT_EQ(seen, QStringList({ subjects[1] + L(" A Attivo‡Aktiv"), subjects[0] + L(" P Passivo‡Passiv") }));
    EXPECT_EQ(call("pkInventStampe", "fnVwPRNAttoPropr", { L("99999991"), session(), L("?"), L("?") }).result, 0);
}

TEST_F(DeedsDb, TheCadastrePrintsTakeTheRecordsOfTheirFiltersAndRefuseNone)
{
    insert("PICATCATEGORIE", { { L("IDCATCATEGORIA"), 901 }, { L("DESCATCATEGORIA"), L("Uffici‡Büros") }, { L("CODCATGRUPPO"), L("B") },
                                 { L("NUMCATCATEGORIA"), L("4") } });
    insert("PICATQUALTERRENI", { { L("IDCATQUALTERRENI"), 901 }, { L("DESCATQUALTERRENI"), L("Seminativo‡Acker") } });
    insert("PIZONECENSUARIE", { { L("IDZONACENSUARIA"), 901 }, { L("CODZONACENSUARIA"), L("Z7") }, { L("DESZONACENSUARIA"), L("Centro") } });
    const struct {
        int id;
        const char *foglio, *particella;
        QVariant zone;
    } rows[] = { { 901, "12", "100", 901 }, { 902, "12", "O'1", QVariant() }, { 903, "13", "100", QVariant() } };
    for (const auto& r : rows) {
        insert("PICATASTOURBANO", { { L("IDCATASTOURBANO"), r.id }, { L("IDRCITTA"), city }, { L("IDCATCATEGORIA"), 901 }, { L("FOGLIO"), L(r.foglio) },
                                      { L("PARTICELLA"), L(r.particella) }, { L("IDZONACENSUARIA"), r.zone }, { L("IMPRENDITA"), 123456 }, { L("UNITACONSIST"), L("Q") } });
        insert("PICATASTOTERRENI", { { L("IDCATASTOTERRENI"), r.id }, { L("IDRCITTA"), city }, { L("IDCATQUALTERRENI"), 901 }, { L("FOGLIO"), L(r.foglio) },
                                       { L("PARTICELLA"), L(r.particella) }, { L("IDZONACENSUARIA"), r.zone }, { L("UNITACONSIST"), L("Q") } });
    }
    struct Case {
        const char* name;
        int column; // among municipality, cadastral municipality, zone code, partita, foglio, particella, classification
        QString value;
        QStringList records;
    };
    const Case cases[] = {
        { "only the sheet", 4, L("12"), { L("901"), L("902") } },
        { "the zone by its code", 2, L("Z7"), { L("901") } },
        { "a quote travels as a value", 5, L("O'1"), { L("902") } },
        { "the municipality", 0, city, { L("901"), L("902"), L("903") } },
        { "the classification", 6, L("901"), { L("901"), L("902"), L("903") } },
        { "nothing matching", 5, L("' OR '1'='1"), {} },
    };
    for (const char* fn : { "fnVwPRNCatastoUrbano", "fnVwPRNCatastoTerreni" }) {
        const bool urban = QByteArray(fn).endsWith("Urbano");
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(fn) + " " + c.name);
            QStringList args(7);
            args[c.column] = c.value;
            const CallResult r = call("pkInventStampe", fn, args << session() << L("?"));
            ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
            QSqlQuery q = SqlRunner(body->connection())
                              .query(L("SELECT %1, DESCITTA, %2 FROM %3 ORDER BY 1")
                                         .arg(urban ? L("IDCATASTOURBANO") : L("IDCATASTOTERRENI"), urban ? L("DESCATCATEGORIA") : L("DESCATQUALTERRENI"),
                                             r.values.constLast()));
            QStringList seen;
            while (q.next()) {
                seen << q.value(0).toString();
                EXPECT_TRUE(q.value(2).toString().startsWith(urban ? L("Uffici‡Büros") : L("Seminativo‡Acker")));
            }
            EXPECT_EQ(seen, c.records);
        }
        const CallResult none = call("pkInventStampe", fn, QStringList(7) << session() << L("?"));
        EXPECT_EQ(none.result, 0);
        EXPECT_EQ(none.errDiag, L("Dati obbligatori non inseriti o errati"));
    }
}

} // namespace
