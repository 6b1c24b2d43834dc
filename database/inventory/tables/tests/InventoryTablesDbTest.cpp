// The writes of the inventory's code lists: each list's round under its lock, the codes kept in
// capitals, the class code unique within its category, rooms numbered per building, and the rows
// that others still name kept from deletion.

#include "database/engine/Call.h"
#include "database/engine/Entity.h"
#include "database/engine/Schema.h"
#include "database/engine/Sql.h"
#include "database/inventory/tables/InventoryTablesDatabase.h"
#include "testing/BodyFixture.h"

#include <gtest/gtest.h>
#include <memory>

using namespace corvan;
using namespace corvan::db;

namespace {

// Decodes as UTF-8, because the literals hold characters outside ASCII: the ‡ between the two
// language texts, the ß of "Straße".
QString L(const char* s) { return QString::fromUtf8(s); }

// gtest builds a new object of this class for each test, so keys, sessions and locks are held in
// the test's own variables and not shared through members other than the body.
class InventoryTablesDb : public ::testing::Test {
protected:
    // Runs once, before the first SetUp, so the module is declared by the time a BodyFixture is
    // constructed.
    static void SetUpTestSuite() { RegisterInventoryTablesDatabase(); }
    void SetUp() override { body = std::make_unique<corvan::testing::BodyFixture>(); }
    // Reads the table directly through a SqlRunner, past the packages, so a test checks what was
    // stored and not what a call reports.
    QVariant scalar(const QString& sql, const QVariantList& v = {}) { return SqlRunner(body->connection()).scalar(sql, v); }
    // Arguments go as texts in the order the function takes them. The session is one of them, not
    // implied by the connection, which lets a test act as a second session over the same
    // connection.
    CallResult call(const QString& package, const QString& fn, const QStringList& args)
    {
        return ExecuteCall(body->connection(), body->bodyUser(), package, fn, args);
    }
    QString session() const { return body->sessionText(); }
    // Reads the row's present TMSLOCK, which the RLkDph calls take as an argument. The condition
    // needs as many placeholders as the key has values; a condition with the key written into it
    // goes with an empty list.
    QString stampOf(const QString& table, const QString& where, const QVariantList& key)
    {
        return scalar(L("SELECT TMSLOCK FROM %1 WHERE %2").arg(table, where), key).toString();
    }
    // Insert returning the new key, or an empty text when refused (with the diagnostic in `diag`).
    QString ins(const QString& package, const QString& entity, QStringList values, QString* diag = nullptr)
    {
        // The insert takes its own values first, then the session, then a "?" holding the place of
        // the new key. Functions without that last slot are therefore called through call()
        // instead.
        values << session() << L("?");
        const CallResult r = call(package, L("fn%1Ins").arg(entity), values);
        // Set on success as well, so one variable can serve several inserts without keeping an
        // older message.
        if (diag)
            *diag = r.errDiag;
        // The new key is the last value handed back. It is read after a result of 1 only, since
        // constLast() needs a list that is not empty.
        return r.result == 1 ? r.values.constLast() : QString();
    }
    std::unique_ptr<corvan::testing::BodyFixture> body;
};

// One list of the table-driven round. The arguments are built as before + description + after, so
// lists with further fields share the same steps; the key is a single column.
struct ListCase {
    const char* package;
    const char* entity;
    const char* table;
    const char* key;
    const char* description;
    QStringList before; // values sent before the description
    QStringList after;  // and after it
};

// Every list goes through insert, lock, a second session's refusal, update and delete; a blank
// description is refused in either write.
TEST_F(InventoryTablesDb, EachListIsWrittenUnderItsLock)
{
    // For PIRilevCompil the insert sends "R", the description, "nota", the session and "?"; a list
    // with both parts empty sends the description, the session and "?".
    const ListCase cases[] = {
        { "PkInventTabBaseBis", "PIMansioni", "PIMANSIONI", "IDMANSIONE", "DESMANSIONE", {}, {} },
        { "PkInventTabBaseBis", "PITipiTrans", "PITIPITRANS", "IDTIPOTRANS", "DESTIPOTRANS", {}, {} },
        { "PkInventTabBaseBis", "PITipiManut", "PITIPIMANUT", "IDTIPOMANUT", "DESTIPOMANUT", {}, {} },
        { "PkInventTabBaseBis", "PITipiAttoPr", "PITIPIATTOPR", "IDTIPOATTOPR", "DESTIPOATTOPR", {}, {} },
        { "PkInventTabBaseBis", "PIMotiviCessaz", "PIMOTIVICESSAZ", "IDMOTIVOCESSAZ", "DESMOTIVOCESSAZ", {}, {} },
        { "PkInventTabBaseBis", "PITipiVariaz", "PITIPIVARIAZ", "IDTIPOVARIAZ", "DESTIPOVARIAZ", {}, {} },
        { "PkInventTabBaseBis", "PITitoliPropr", "PITITOLIPROPR", "IDTITOLOPROPR", "DESTITOLOPROPR", {}, {} },
        { "PkInventTabBaseBis", "PITipiVerbale", "PITIPIVERBALE", "IDTIPOVERBALE", "DESTIPOVERBALE", {}, {} },
        { "PkInventTabBaseBis", "PIToponimi", "PITOPONIMI", "IDTOPONIMO", "DESTOPONIMO", {}, {} },
        { "PkInventTabBaseBis", "PIRilevCompil", "PIRILEVCOMPIL", "IDRILEVCOMPIL", "DESRILEVCOMPIL", { L("R") }, { L("nota") } },
        { "PkInventTabBaseBis", "PIProvenienze", "PIPROVENIENZE", "IDPROVENIENZA", "DESPROVENIENZA", {}, { L("A") } },
        { "PkInventTabBaseBis", "PITipiVincolo", "PITIPIVINCOLO", "IDTIPOVINCOLO", "DESTIPOVINCOLO", { L("C") }, {} },
        { "PkInventTabBase", "PIAccessori", "PIACCESSORI", "IDACCESSORIO", "DESACCESSORIO", {}, {} },
        { "PkInventTabBase", "PIConservaz", "PICONSERVAZ", "IDCONSERVAZ", "DESCONSERVAZ", {}, {} },
        { "PkInventTabBase", "PIFrazioni", "PIFRAZIONI", "IDFRAZIONE", "DESFRAZIONE", {}, {} },
        { "PkInventTabBase", "PICatQualTerreni", "PICATQUALTERRENI", "IDCATQUALTERRENI", "DESCATQUALTERRENI", {}, {} },
        { "PkInventTabBase", "PICatQuartieri", "PICATQUARTIERI", "IDCATQUARTIERE", "DESCATQUARTIERE", {}, {} },
        { "PkInventTabBase", "PICarattTecn", "PICARATTTECN", "IDCARATTTECN", "DESCARATTTECN", {}, { L("kg"), L("I") } },
        { "PkInventTabBase", "PIEdifici", "PIEDIFICI", "IDEDIFICIO", "DESEDIFICIO", {}, {} },
    };
    // Opened once for the whole loop: it must be refused while the first session holds a row, and
    // later takes over the same row.
    const QString other = QString::number(body->openSession(L("ADMIN"), L("ALTRO")));
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.entity);
        const QString package = L(c.package), entity = L(c.entity), table = L(c.table), where = L("%1 = ?").arg(L(c.key));
        QString diag;
        // Two blank language texts around the separator count as no description, so the ‡ alone
        // does not satisfy the required field.
        EXPECT_TRUE(ins(package, entity, c.before + QStringList { L("  ‡ ") } + c.after, &diag).isEmpty());
        EXPECT_TRUE(diag.contains(L("Campi obbligatori"))) << diag.toStdString();
        // The rest of the round works on this row, so a missing key stops the test here.
        const QString key = ins(package, entity, c.before + QStringList { L("Uno‡Eins") } + c.after, &diag);
        ASSERT_FALSE(key.isEmpty()) << diag.toStdString();
        // The second language has its own column with the suffix __1: "Uno‡Eins" leaves "Eins"
        // there, and the column without suffix holds the first text.
        EXPECT_EQ(scalar(L("SELECT %1__1 FROM %2 WHERE %3").arg(L(c.description), table, where), { key }).toString(), L("Eins"));

        // Read once and given by both sessions. The message must then speak of the row being in
        // use, which ties the refusal to the first session's lock.
        const QString stamp = stampOf(table, where, { key });
        ASSERT_EQ(call(package, L("fn%1RLkDph").arg(entity), { key, session(), stamp, L("?") }).result, 1);
        const CallResult refused = call(package, L("fn%1RLkDph").arg(entity), { key, other, stamp, L("?") });
        EXPECT_EQ(refused.result, 0);
        EXPECT_TRUE(refused.errDiag.contains(L("in uso"))) << refused.errDiag.toStdString();
        // The refused write must leave the lock in place, because the valid update that follows is
        // made without locking again. An update takes the key first and has no output slot.
        EXPECT_NE(call(package, L("fn%1Upd").arg(entity), QStringList { key } + c.before + QStringList { L(" ") } + c.after + QStringList { session() }).result, 1);
        const CallResult updated = call(package, L("fn%1Upd").arg(entity), QStringList { key } + c.before + QStringList { L("Due‡Zwei") } + c.after + QStringList { session() });
        ASSERT_EQ(updated.result, 1) << updated.errDiag.toStdString();
        // "Due‡Zwei" is split as on insert, so the column without suffix reads "Due".
        EXPECT_EQ(scalar(L("SELECT %1 FROM %2 WHERE %3").arg(L(c.description), table, where), { key }).toString(), L("Due"));
        // A deletion needs the lock. The accepted update has released it, so the session that held
        // it is refused until it locks again.
        EXPECT_EQ(call(package, L("fn%1Del").arg(entity), { key, session() }).result, 0) << "the update ended the lock";
        // The stamp is read again because the update has written the row since the first reading.
        ASSERT_EQ(call(package, L("fn%1RLkDph").arg(entity), { key, other, stampOf(table, where, { key }), L("?") }).result, 1)
            << "free for the other session";
        // Deleted by the session that now holds the lock, not by the one that inserted the row.
        ASSERT_EQ(call(package, L("fn%1Del").arg(entity), { key, other }).result, 1);
        EXPECT_EQ(scalar(L("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where), { key }).toInt(), 0);
    }
}

// Codes typed through a mask reach the table in capitals; typed keys are refused twice.
TEST_F(InventoryTablesDb, CodesAndTypedKeys)
{
    // "ab12" is typed in small letters and must be stored as "AB12".
    const QString zone = ins(L("PkInventTabBaseBis"), L("PIZoneCensuarie"), { L("ab12"), L("Centro") });
    ASSERT_FALSE(zone.isEmpty());
    EXPECT_EQ(scalar(L("SELECT CODZONACENSUARIA FROM PIZONECENSUARIE WHERE IDZONACENSUARIA = ?"), { zone }).toString(), L("AB12"));
    // The letter and the number are kept in two columns; joined in the query they give "A7" from
    // "a" and "7".
    const QString category = ins(L("PkInventTabBase"), L("PICatCategorie"), { L("a"), L("7"), L("Abitazioni") });
    ASSERT_FALSE(category.isEmpty());
    EXPECT_EQ(scalar(L("SELECT CODCATGRUPPO || NUMCATCATEGORIA FROM PICATCATEGORIE WHERE IDCATCATEGORIA = ?"), { category }).toString(), L("A7"));

    // Lists whose key the user types: the first value is the key, so the insert has none to hand
    // back and only the result tells whether it was accepted.
    struct Typed {
        const char* entity;
        QStringList values;
        bool accepted;
    };
    // The order matters: the second row with key 12, 2026 or 3 is refused because the one before
    // it was stored. 2027 is a new key, so its refusal comes from the 140,00. Amounts are typed
    // with the decimal comma.
    const Typed typed[] = {
        { "PIAmmCoeff", { L("12"), L("Mobili"), L("15,00") }, true },
        { "PIAmmCoeff", { L("12"), L("Altri mobili"), L("10,00") }, false },
        { "PIAmmGradi", { L("2026"), L("50,00") }, true },
        { "PIAmmGradi", { L("2026"), L("40,00") }, false },
        { "PIAmmGradi", { L("2027"), L("140,00") }, false },
        { "PIBMCategorie", { L("3"), L("Arredi") }, true },
        { "PIBMCategorie", { L("3"), L("Arredi bis") }, false },
    };
    for (const Typed& t : typed) {
        SCOPED_TRACE(t.entity);
        QStringList args = t.values;
        args << session(); // no output slot
        const CallResult r = call(L("PkInventTabBase"), L("fn%1Ins").arg(L(t.entity)), args);
        EXPECT_EQ(r.result == 1, t.accepted) << t.values.join(L("|")).toStdString() << " " << r.errDiag.toStdString();
    }
}

// A class code is unique within its category, not across categories; a used category stays.
TEST_F(InventoryTablesDb, ClassCodesWithinTheirCategory)
{
    const QString pk = L("PkInventTabBase");
    for (const char* category : { "1", "2" })
        ASSERT_EQ(call(pk, L("fnPIBMCategorieIns"), { L(category), L("Categoria"), session() }).result, 1);
    // Each case is one insert into PIBMClassi; the rows accepted earlier stay and decide the later
    // ones.
    struct Case {
        const char* category;
        const char* code;
        bool accepted;
    };
    // "arr" is stored as "ARR", so "ARR " with its trailing blank is the same code in category 1
    // and is refused, while category 2 may have its own. Category 9 does not exist, and an empty
    // code is refused.
    const Case cases[] = { { "1", "arr", true }, { "1", "ARR ", false }, { "2", "ARR", true }, { "9", "NEW", false }, { "1", "", false } };
    for (const Case& c : cases) {
        QString diag;
        const QString key = ins(pk, L("PIBMClassi"), { L(c.category), L(c.code), L("Classe") }, &diag);
        EXPECT_EQ(!key.isEmpty(), c.accepted) << c.category << "/" << c.code << " " << diag.toStdString();
    }
    // Counts the capitals exactly: the "arr" of category 1 and the "ARR" of category 2 make two,
    // and the refused "ARR " has left no row.
    EXPECT_EQ(scalar(L("SELECT COUNT(*) FROM PIBMCLASSI WHERE CODBMCLASSE = 'ARR'")).toInt(), 2);
    const QString stamp = stampOf(L("PIBMCATEGORIE"), L("IDBMCATEGORIA = 1"), {});
    // The lock is taken first so that the deletion is refused for the classes under the category
    // and not for a missing lock.
    ASSERT_EQ(call(pk, L("fnPIBMCategorieRLkDph"), { L("1"), session(), stamp, L("?") }).result, 1);
    const CallResult kept = call(pk, L("fnPIBMCategorieDel"), { L("1"), session() });
    EXPECT_EQ(kept.result, 0);
    // The diagnostic must name the classes, which tells this refusal from one about the lock.
    EXPECT_TRUE(kept.errDiag.contains(L("classi"))) << kept.errDiag.toStdString();
}

// Rooms are numbered within their building; a street names a toponym and a hamlet that exist; what
// a location names is kept.
TEST_F(InventoryTablesDb, StreetsBuildingsAndRooms)
{
    const QString base = L("PkInventTabBase"), bis = L("PkInventTabBaseBis");
    const QString town = ins(base, L("PIEdifici"), { L("Municipio") });
    const QString school = ins(base, L("PIEdifici"), { L("Scuola") });
    ASSERT_FALSE(town.isEmpty());
    // The key handed back for a room is its number within the building, not a number unique in the
    // table.
    QStringList numbers;
    for (const QString& building : { town, town, school })
        numbers << ins(base, L("PILocali"), { building, L("Ufficio") });
    // The two rooms of the first building get 1 and 2; the first room of the second building
    // starts again at 1.
    EXPECT_EQ(numbers, (QStringList { L("1"), L("2"), L("1") }));
    // A room needs a building that exists.
    EXPECT_TRUE(ins(base, L("PILocali"), { L("999"), L("Nessuno") }).isEmpty());

    const QString via = ins(bis, L("PIToponimi"), { L("Via‡Straße") });
    const QString hamlet = ins(base, L("PIFrazioni"), { L("Centro") });
    // The toponym and the hamlet are given by their keys, around the street's own name; the last
    // value stays empty here.
    const QString street = ins(bis, L("PIStrade"), { via, L("Roma"), hamlet, QString() });
    ASSERT_FALSE(street.isEmpty());
    EXPECT_FALSE(ins(bis, L("PIStrade"), { QString(), L("Senza"), QString(), QString() }).isEmpty()) << "toponym and hamlet are optional";
    // Leaving the toponym out is accepted, but a key that is given must exist.
    EXPECT_TRUE(ins(bis, L("PIStrade"), { L("999"), L("Ignota"), QString(), QString() }).isEmpty());


    // Written straight to the table, past the package. This one row names the street, the building
    // and its room 2, and so holds all three against deletion.
    RunInTransaction(body->connection(), [&](SqlRunner& sql) {
        InsertRow(sql, *FindTable(L("PILOCALIZZAZ")),
            { { L("IDLOCALIZZAZ"), 7301 }, { L("IDSTRADA"), street }, { L("IDEDIFICIO"), town }, { L("NUMLOCALE"), 2 } });
    });
    // The key is a list because a room is identified by two columns, its building and its number.
    struct Kept {
        const char* package;
        const char* entity;
        const char* table;
        const char* where;
        QStringList key;
    };
    // The toponym is not named by the location itself: it is the street made above that keeps it.
    // The other three are named by location 7301.
    const Kept kept[] = {
        { "PkInventTabBaseBis", "PIStrade", "PISTRADE", "IDSTRADA = ?", { street } },
        { "PkInventTabBaseBis", "PIToponimi", "PITOPONIMI", "IDTOPONIMO = ?", { via } },
        { "PkInventTabBase", "PIEdifici", "PIEDIFICI", "IDEDIFICIO = ?", { town } },
        { "PkInventTabBase", "PILocali", "PILOCALI", "IDEDIFICIO = ? AND NUMLOCALE = ?", { town, L("2") } },
    };
    for (const Kept& k : kept) {
        SCOPED_TRACE(k.entity);
        // The same key in two forms: variants to bind in the query for the stamp, texts for the
        // calls.
        QVariantList key;
        for (const QString& v : k.key)
            key << v;
        // Locking must succeed for each row, so that the refusal below can only concern what still
        // names it.
        ASSERT_EQ(call(L(k.package), L("fn%1RLkDph").arg(L(k.entity)), k.key + QStringList { session(), stampOf(L(k.table), L(k.where), key), L("?") }).result, 1);
        const CallResult r = call(L(k.package), L("fn%1Del").arg(L(k.entity)), k.key + QStringList { session() });
        EXPECT_EQ(r.result, 0);
        EXPECT_TRUE(r.errDiag.contains(L("non si può cancellare"))) << r.errDiag.toStdString();
    }
}

// A link names an account of a ledger of the property side of the chart.
TEST_F(InventoryTablesDb, EconomicLinksNameAPropertyAccount)
{
    // Two ledgers, one of TIPO "P" and one of TIPO "E", written directly as data for the links.
    RunInTransaction(body->connection(), [](SqlRunner& sql) {
        InsertRow(sql, *FindTable(L("CFMASTRICONTABECONOMICA")), { { L("MASTRO"), L("ZP1") }, { L("TIPO"), L("P") }, { L("NATURA"), L("A") }, { L("DESMASTRO"), L("Attivo") } });
        InsertRow(sql, *FindTable(L("CFMASTRICONTABECONOMICA")), { { L("MASTRO"), L("ZE1") }, { L("TIPO"), L("E") }, { L("NATURA"), L("C") }, { L("DESMASTRO"), L("Costi") } });
        // Both ledgers get an account 12, so the refusal of ZE1/12 below cannot be put down to a
        // missing account.
        for (const char* ledger : { "ZP1", "ZE1" })
            InsertRow(sql, *FindTable(L("CFCONTICONTABECONOMICA")), { { L("MASTRO"), L(ledger) }, { L("CONTO"), L("12") }, { L("DESCONTO"), L("Conto") } });
    });
    struct Case {
        const char* ledger;
        const char* account;
        bool accepted;
    };
    // ZP1/12 is the one valid pair. ZE1/12 exists but in the wrong type of ledger, ZP1/13 has the
    // right ledger and no such account, and the last case has no ledger.
    const Case cases[] = { { "ZP1", "12", true }, { "ZE1", "12", false }, { "ZP1", "13", false }, { "", "12", false } };
    for (const Case& c : cases) {
        QString diag;
        const QString key = ins(L("PkInventTabBase"), L("PIBMCollContEc"), { L(c.ledger), L(c.account) }, &diag);
        EXPECT_EQ(!key.isEmpty(), c.accepted) << c.ledger << "/" << c.account << " " << diag.toStdString();
    }
}

// A fixed characteristic keeps its description and stays; its unit and kind may change. The ones
// users add are modifiable.
TEST_F(InventoryTablesDb, FixedCharacteristics)
{
    const QString pk = L("PkInventTabBase");
    const QString added = ins(pk, L("PICarattTecn"), { L("Larghezza"), L("m"), L("D") });
    ASSERT_FALSE(added.isEmpty());
    // The insert is not given this flag; it sets "S" itself, which marks the row as modifiable.
    EXPECT_EQ(scalar(L("SELECT FLMODIFICA FROM PICARATTTECN WHERE IDCARATTTECN = ?"), { added }).toString(), L("S"));
    EXPECT_TRUE(ins(pk, L("PICarattTecn"), { L("Colore"), QString(), L("X") }).isEmpty()) << "a kind of value that is none";
    // Written directly because the insert function yields modifiable rows, and a fixed one needs
    // FLMODIFICA "N".
    RunInTransaction(body->connection(), [](SqlRunner& sql) {
        InsertRow(sql, *FindTable(L("PICARATTTECN")),
            { { L("IDCARATTTECN"), 9401 }, { L("DESCARATTTECN"), L("Lunghezza‡Länge") }, { L("TIPOMISURA"), L("D") }, { L("FLMODIFICA"), L("N") } });
    });
    // Empty args stand for the deletion; otherwise they are the values of an update.
    struct Case {
        const char* what;
        QStringList args; // after the key: description, unit, kind
        bool accepted;
    };
    // "Lunghezza ‡Länge" is accepted although it has a blank before the separator: blanks at the
    // end of a language's text do not count as a change. "Lunghezza totale" is a different text
    // and is refused.
    const Case cases[] = {
        { "unit and kind", { L("Lunghezza ‡Länge"), L("km"), L("I") }, true },
        { "description", { L("Lunghezza totale‡Länge"), L("km"), L("I") }, false },
        { "deletion", {}, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Read in each round, since the accepted update of the first case has written the row.
        const QString stamp = stampOf(L("PICARATTTECN"), L("IDCARATTTECN = 9401"), {});
        ASSERT_EQ(call(pk, L("fnPICarattTecnRLkDph"), { L("9401"), session(), stamp, L("?") }).result, 1);
        const CallResult r = c.args.isEmpty() ? call(pk, L("fnPICarattTecnDel"), { L("9401"), session() })
                                              : call(pk, L("fnPICarattTecnUpd"), QStringList { L("9401") } + c.args + QStringList { session() });
        EXPECT_EQ(r.result == 1, c.accepted) << r.errDiag.toStdString();
        // A refused write leaves the row locked, which would get in the way of the next round. The
        // result is not checked, because after an accepted update the lock has already ended.
        call(pk, L("fnPICarattTecnRls"), { L("9401"), session() });
    }
    // The unit was empty and the kind "D" before the loop, so "km/I" shows that the accepted
    // update reached the row.
    EXPECT_EQ(scalar(L("SELECT DESUNITAMISURA || '/' || TIPOMISURA FROM PICARATTTECN WHERE IDCARATTTECN = 9401")).toString(), L("km/I"));
    const QString stamp = stampOf(L("PICARATTTECN"), L("IDCARATTTECN = ?"), { added });
    ASSERT_EQ(call(pk, L("fnPICarattTecnRLkDph"), { added, session(), stamp, L("?") }).result, 1);
    // The same call as the refused deletion above, on a row whose flag is "S".
    EXPECT_EQ(call(pk, L("fnPICarattTecnDel"), { added, session() }).result, 1) << "a modifiable one is deleted";
}

// The locations print: those of a street, a building or a room of it, for the session's own view;
// no filter, or a room without its building, is refused.
TEST_F(InventoryTablesDb, TheLocationsOfAStreetABuildingOrARoom)
{
    const QString base = L("PkInventTabBase"), bis = L("PkInventTabBaseBis");
    const QString via = ins(bis, L("PIToponimi"), { L("Via‡Straße") });
    const QString street = ins(bis, L("PIStrade"), { via, L("Roma"), QString(), QString() });
    const QString town = ins(base, L("PIEdifici"), { L("Municipio") });
    // The numbers are asserted because the locations and filters below name the rooms as 1 and 2.
    ASSERT_EQ(ins(base, L("PILocali"), { town, L("Ufficio") }), L("1"));
    ASSERT_EQ(ins(base, L("PILocali"), { town, L("Archivio") }), L("2"));
    // locations: the street alone, the street with the building's room 1, the building's room 2
    for (const QStringList& values : { QStringList { street, L("3"), QString(), QString(), QString(), QString(), QString(), QString() },
             QStringList { street, L("5"), QString(), QString(), QString(), QString(), town, L("1") },
             QStringList { QString(), QString(), QString(), QString(), QString(), QString(), town, L("2") } })
        ASSERT_FALSE(ins(base, L("PILocalizzaz"), values).isEmpty());
    // The filter is sent as it stands, with empty texts for the parts not asked for.
    struct Case {
        QStringList filter; // street, building, room
        int rows;           // -1: refused
    };
    // The street is in the first two locations and the building in the last two, hence 2 and 2.
    // Room 2 is in the third alone. Street, building and room 2 together give 0, because the parts
    // must all match and the third location names no street.
    const Case cases[] = {
        { { street, QString(), QString() }, 2 },
        { { QString(), town, QString() }, 2 },
        { { QString(), town, L("2") }, 1 },
        { { street, town, L("2") }, 0 },
        { { QString(), QString(), L("1") }, -1 },
        { { QString(), QString(), QString() }, -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter.join(L("/")).toStdString());
        const CallResult r = call(L("pkInventStampe"), L("fnVwPRNLocalizzazioni"), c.filter + QStringList { session(), L("?") });
        if (c.rows < 0) {
            EXPECT_EQ(r.result, 0);
            // The whole text is compared, as both refused filters must give this same message.
            EXPECT_EQ(r.errDiag, L("Dati obbligatori non inseriti o errati"));
            continue;
        }
        ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
        // The call hands back the name of the view to read, which goes into the FROM clause. An
        // accepted filter that matches nothing still gives a view, with no rows.
        EXPECT_EQ(scalar(L("SELECT COUNT(*) FROM %1").arg(r.values.constLast())).toInt(), c.rows);
    }
    // Room 1 belongs to the second location, the one that also names the street, so the row has a
    // toponym to print.
    const CallResult one = call(L("pkInventStampe"), L("fnVwPRNLocalizzazioni"), { QString(), town, L("1"), session(), L("?") });
    ASSERT_EQ(one.result, 1);
    // The view gives the toponym in both languages; with the separators removed "Via‡Straße" reads
    // "ViaStraße".
    EXPECT_EQ(scalar(L("SELECT DESTOPONIMO || '|' || DESLOCALE FROM %1").arg(one.values.constLast())).toString().remove(LangSeparator),
        L("ViaStraße|Ufficio"));
}

// Streets kept before their toponym's name was kept beside them take it with the upgrade, and keep
// none without a toponym.
TEST_F(InventoryTablesDb, TheUpgradeGivesOlderStreetsTheirToponymsName)
{
    // The streets are written directly and without ORDTOPONIMO, as older rows would be: 7411 has a
    // toponym and 7412 has none.
    RunInTransaction(body->connection(), [&](SqlRunner& sql) {
        InsertRow(sql, *FindTable(L("PITOPONIMI")), { { L("IDTOPONIMO"), 7401 }, { L("DESTOPONIMO"), L("Piazza‡Platz") } });
        for (const auto& [street, toponym] : { std::pair { 7411, QVariant(7401) }, { 7412, QVariant() } })
            InsertRow(sql, *FindTable(L("PISTRADE")), { { L("IDSTRADA"), street }, { L("IDTOPONIMO"), toponym }, { L("DESSTRADA"), L("Dante") } });
    });
    // Puts the module's recorded version back to 2, so that the upgrade has its later steps to run
    // again on these rows.
    SqlRunner(body->connection()).exec(L("UPDATE CFVERSIONIMODULI SET VERSIONE = 2 WHERE MODULO = 'INVENTORY_TABLES'"));
    UpgradeSchema(body->connection(), SchemaKind::Body);
    // Only the first language's text is taken: "Piazza" out of "Piazza‡Platz".
    EXPECT_EQ(scalar(L("SELECT ORDTOPONIMO FROM PISTRADE WHERE IDSTRADA = 7411")).toString(), L("Piazza"));
    // Without a toponym the column must stay null.
    EXPECT_TRUE(scalar(L("SELECT ORDTOPONIMO FROM PISTRADE WHERE IDSTRADA = 7412")).isNull());
}

} // namespace
