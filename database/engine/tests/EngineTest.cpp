/*
 * Drives the database engine the way a program does, by calling functions with texts, and then
 * reads the tables directly to see what was stored. RegisterTestModule declares the tables,
 * entities and hand-written functions once for the process; the EngineTest fixture then gives each
 * test its own database, a schema made from those declarations and two open sessions, mario and
 * luigi. Tests change a row by the path stamp, lock, update or delete, since a write needs the
 * session's lock. Those that use a second connection close its handle in an inner scope before
 * removing it by name, and restore the timeouts and observers they set.
 */
#include "database/engine/Connection.h"
#include "database/engine/Database.h"
#include "database/engine/LockChecks.h"
#include "testing/KeysAsBefore.h"
#include "testing/SqlRows.h"
#include "testing/TestDatabase.h"

#include <QElapsedTimer>
#include <QSet>
#include <QSqlQuery>
#include <QThread>
#include <atomic>
#include <barrier>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

using namespace corvan;
using namespace corvan::db;
using corvan::testing::TestDatabase;

namespace {

const QString Pkg = QStringLiteral("pkTest");

void RegisterTestModule()
{
    // std::exchange sets the flag and gives back its old value in one step, so the first test
    // declares the module and the SetUp of later ones returns here.
    static bool done = false;
    if (std::exchange(done, true))
        return;
    Module& m = DeclareModule(QStringLiteral("enginetest"), 1);
    // The order of the columns is the order of the arguments of the generated functions.
    // fnTTVoceIns takes DESVOCE, IMPORTO, DTAINIZIO, INDATTIVO, CODICE, then the session and the
    // place where the new key comes back; fnTTVoceUpd takes IDVOCE first and the session last. A
    // column added here moves the arguments in the tests below.
    m.table(QStringLiteral("TTVOCI"))
        .integer(QStringLiteral("IDVOCE"), Required)
        .text(QStringLiteral("DESVOCE"), 40, Required | MultiLang)
        .amount(QStringLiteral("IMPORTO"))
        .date(QStringLiteral("DTAINIZIO"))
        .flag(QStringLiteral("INDATTIVO"))
        .text(QStringLiteral("CODICE"), 10)
        .primaryKey({ QStringLiteral("IDVOCE") })
        .lockStamp();
    m.entity(Pkg, QStringLiteral("TTVoce"), QStringLiteral("TTVOCI")).generatedKey();

    // The key is a text given by the caller, so duplicates are possible here and have to be
    // refused. The lock stamp keeps its session in CODSES, where TTVOCI, declared without a name
    // for it, has CODSESSIONE.
    m.table(QStringLiteral("TTCODICI"))
        .text(QStringLiteral("CODICE"), 5, Required)
        .text(QStringLiteral("DESCODICE"), 30)
        .primaryKey({ QStringLiteral("CODICE") })
        .lockStamp(QStringLiteral("CODSES"));
    // Runs within the writes of the entity. Since the key is changed to upper case before the row
    // is stored, an insert of "ab" stores and returns AB, and a later insert of AB is a duplicate.
    // The refused description gives the tests a write that fails on the entity's own rule and not
    // on a declared one.
    m.entity(Pkg, QStringLiteral("TTCodice"), QStringLiteral("TTCODICI")).check([](EntityWrite& w) {
        if (w.op() != EntityOp::Delete)
            w.set(QStringLiteral("CODICE"), w.text(QStringLiteral("CODICE")).toUpper());
        if (w.text(QStringLiteral("DESCODICE")) == QLatin1String("VIETATO"))
            w.refuse(QStringLiteral("Descrizione non ammessa"));
    });

    // a key the caller gives
    m.table(QStringLiteral("TTNUMERI"))
        .integer(QStringLiteral("IDNUMERO"), Required)
        .text(QStringLiteral("TESTO"), 20)
        .primaryKey({ QStringLiteral("IDNUMERO") })
        .index({ QStringLiteral("TESTO") });
    m.entity(Pkg, QStringLiteral("TTNumero"), QStringLiteral("TTNUMERI"));

    // The witness of what was committed: the hand-written functions below write a row here before
    // they fail, throw or lose their connection, and the tests count what is left. It has no
    // primary key; its numbers come from nextId.
    m.table(QStringLiteral("TTLOG")).integer(QStringLiteral("IDLOG"), Required).text(QStringLiteral("TESTO"), 100);
    // rows that name a number and a code
    m.table(QStringLiteral("TTRIFERIMENTI"))
        .integer(QStringLiteral("IDRIF"), Required)
        .integer(QStringLiteral("IDNUMERO"))
        .text(QStringLiteral("CODICE"), 5)
        .primaryKey({ QStringLiteral("IDRIF") })
        .references(QStringLiteral("IDNUMERO"), QStringLiteral("TTNUMERI"))
        .references(QStringLiteral("CODICE"), QStringLiteral("TTCODICI"));
    m.entity(Pkg, QStringLiteral("TTRif"), QStringLiteral("TTRIFERIMENTI")).generatedKey();
    m.table(QStringLiteral("TTRIGHE"))
        .integer(QStringLiteral("IDRIGA"), Required)
        .text(QStringLiteral("CODICE"), 5, Required)
        .integer(QStringLiteral("CODSES"), Required)
        .text(QStringLiteral("TESTO"), 100)
        .primaryKey({ QStringLiteral("IDRIGA"), QStringLiteral("CODICE"), QStringLiteral("CODSES") });
    // Rows of a session's own work, told apart by CODSESSIONE. The session views below select from
    // it, and ending a session must empty it of that session's rows.
    m.table(QStringLiteral("TTLAVORO"))
        .integer(QStringLiteral("CODSESSIONE"), Required)
        .text(QStringLiteral("TESTO"), 100);
    // The view puts the language versions of DESVOCE back into one text, as a caller gave them,
    // while the table keeps them in columns of their own.
    m.view(QStringLiteral("VWTTVOCI"),
        QStringLiteral("SELECT IDVOCE, ") + MlJoinSql(QStringLiteral("DESVOCE"), QStringLiteral("v")) + QStringLiteral(" AS DESVOCE FROM TTVOCI v"));

    // Captured by value in the functions below: they run long after this function has returned,
    // when a reference to the local would point at nothing.
    auto log = [](CallContext& c, const QString& text) {
        c.sql().exec(QStringLiteral("INSERT INTO TTLOG (IDLOG, TESTO) VALUES (?, ?)"), { c.nextId(QStringLiteral("TTLOG")), text });
    };
    // Writes a row, then answers with the Result it was given and the three diagnostics.
    RegisterFunction(Pkg, QStringLiteral("fnEsito"),
        { In(QStringLiteral("RISULTATO"), ParamType::Integer), In(QStringLiteral("TESTO")), Out(QStringLiteral("ECO")) },
        [log](CallContext& c) {
            log(c, c.text(QStringLiteral("TESTO")));
            c.setOutput(QStringLiteral("ECO"), QStringLiteral("eco:") + c.text(QStringLiteral("TESTO")));
            // The three diagnostics are set whatever the result will be. What fail() returns is
            // ignored here, so the number given by the caller alone decides whether the row
            // written above is kept.
            c.fail(QStringLiteral("diagnostica"));
            c.warn(QStringLiteral("avviso"));
            c.ask(QStringLiteral("domanda"));
            return int(c.integer(QStringLiteral("RISULTATO")).value_or(0));
        });
    RegisterFunction(Pkg, QStringLiteral("fnEccezione"), { In(QStringLiteral("TESTO")) }, [log](CallContext& c) -> int {
        log(c, c.text(QStringLiteral("TESTO")));
        // Thrown after the row was written: an exception that is not one of the engine's own must
        // still undo the write on its way out.
        throw std::runtime_error("guasto");
    });
    RegisterFunction(Pkg, QStringLiteral("fnErroreSql"), { In(QStringLiteral("TESTO")) }, [log](CallContext& c) {
        log(c, c.text(QStringLiteral("TESTO")));
        // The table does not exist, so the statement fails in the database after a good one. On
        // PostgreSQL that aborts the transaction, which the engine has to clear before the
        // connection can be used again.
        c.sql().exec(QStringLiteral("INSERT INTO TABELLA_INESISTENTE (X) VALUES (?)"), { 1 });
        return 1;
    });
    // The outer row stays, the inner call's row goes with its savepoint.
    RegisterFunction(Pkg, QStringLiteral("fnAnnidata"), {}, [log](CallContext& c) {
        log(c, QStringLiteral("esterna"));
        // The inner call is told to answer 0, so its row "interna" is undone, and the function
        // then answers 1, which commits "esterna". Had the inner call answered anything else, the
        // outer one would answer 0 and nothing would be kept.
        const CallResult inner = c.call(Pkg, QStringLiteral("fnEsito"), { QStringLiteral("0"), QStringLiteral("interna") });
        return inner.result == 0 ? 1 : 0;
    });
    // Writes a row, then works on for a while (PostgreSQL), as a long generation does.
    RegisterFunction(
        Pkg, QStringLiteral("fnLavoroLungo"), { In(QStringLiteral("TESTO")) }, [log](CallContext& c) {
            log(c, c.text(QStringLiteral("TESTO")));
            // The wait is 0.6 seconds, twice the lock timeout of 300 ms that the test sets, and it
            // is spent inside one statement.
            c.sql().scalar(QStringLiteral("SELECT pg_sleep(0.6)"));
            return 1;
        });
    // Takes the whole of TTVOCI and, with ESITO 1, holds it for a while (PostgreSQL); refused either way.
    RegisterFunction(Pkg, QStringLiteral("fnTabellaTenuta"),
        { In(QStringLiteral("ESITO"), ParamType::Integer), SessionParam() }, [](CallContext& c) {
            // The whole-table lock is taken by a nested call, within this call's transaction. The
            // database keeps other writers of TTVOCI waiting until the outer call ends, even
            // though that call fails and its lock is undone.
            const CallResult r = c.call(QStringLiteral("pkUtilityCont"), QStringLiteral("fnRLkTab"),
                { QStringLiteral("TTVOCI"), QString::number(c.sessionCode()) });
            // 0.8 seconds have to outlast the waiting side of the test: 200 ms before its insert
            // starts and 300 ms of lock timeout, 500 ms together.
            if (r.result == 1 && c.integer(QStringLiteral("ESITO")).value_or(0) == 1)
                c.sql().scalar(QStringLiteral("SELECT pg_sleep(0.8)"));
            return c.fail(QStringLiteral("tenuta"));
        });
    // Writes a row and then loses its own connection, as when the server ends the backend mid-call.
    RegisterFunction(Pkg, QStringLiteral("fnInterrotta"), { In(QStringLiteral("TESTO")) }, [log](CallContext& c) {
        log(c, c.text(QStringLiteral("TESTO")));
        // The statement ends the backend that runs it, so the connection is gone before the
        // function returns its 1 and before anything is committed.
        c.sql().execDirect(QStringLiteral("SELECT pg_terminate_backend(pg_backend_pid())"));
        return 1;
    });
    // Takes or lets go, within a call, the locks of three keys of two columns.
    static const QStringList twoColumnKeys{LockKey({7, 1}), LockKey({7, 2}), LockKey({8, 1})};
    RegisterFunction(Pkg, QStringLiteral("fnBloccaChiavi"), { SessionParam() }, [](CallContext& c) {
        // Three separate locks on one table. Two keys share their first column and two share their
        // second, so a release that compared one column alone would take the wrong ones or leave
        // some.
        for (const QString& k : twoColumnKeys)
            TakeLock(c.sql(), QStringLiteral("TTVOCI"), k, c.sessionCode());
        return 1;
    });
    RegisterFunction(Pkg, QStringLiteral("fnRilasciaChiavi"), { SessionParam() }, [](CallContext& c) {
        // the keys read by a query still open, as a caller reads them from its own rows
        QSqlQuery q = c.sql().query(QStringLiteral("SELECT TABELLA FROM CFLOCKS"));
        // The rows are stepped through without being used. The query object stays alive until the
        // function returns, so the release below runs while it still exists.
        while (q.next()) {
        }
        // One release for the three keys together; the test counts that none is left.
        ReleaseLocks(c.sql(), QStringLiteral("TTVOCI"), twoColumnKeys, c.sessionCode());
        return 1;
    });
    RegisterFunction(Pkg, QStringLiteral("fnVistaSessione"), { SessionParam(), Out(QStringLiteral("VISTA")) }, [](CallContext& c) {
        c.sql().exec(QStringLiteral("INSERT INTO TTLAVORO (CODSESSIONE, TESTO) VALUES (?, ?)"), { c.sessionCode(), QStringLiteral("riga") });
        // Registering the table is what lets the engine delete the session's rows when the session
        // ends or asks for its objects to be dropped. Each call adds one row first, so the number
        // of rows in the view tells how many times the function has run since.
        c.registerWorkTable(QStringLiteral("TTLAVORO"));
        c.setOutput(QStringLiteral("VISTA"),
            c.createSessionView(QStringLiteral("VWTTLAVORO"), QStringLiteral("SELECT TESTO FROM TTLAVORO WHERE CODSESSIONE = :CODSESSIONE")));
        return 1;
    });
    // The same view of a session's rows in one of two forms: "T" the text alone, "C" with the session.
    RegisterFunction(Pkg, QStringLiteral("fnVistaForma"),
        { In(QStringLiteral("FORMA")), SessionParam(), Out(QStringLiteral("VISTA")) }, [](CallContext& c) {
            c.sql().exec(QStringLiteral("INSERT INTO TTLAVORO (CODSESSIONE, TESTO) VALUES (?, ?)"),
                { c.sessionCode(), QStringLiteral("riga") });
            // The two forms give the view different columns under the same name, so a view kept
            // from an earlier call with the other form would show in its column list.
            const QString columns = c.text(QStringLiteral("FORMA")) == QLatin1String("C")
                ? QStringLiteral("TESTO, CODSESSIONE")
                : QStringLiteral("TESTO");
            c.setOutput(QStringLiteral("VISTA"),
                c.createSessionView(QStringLiteral("VWTTFORMA"),
                    QStringLiteral("SELECT %1 FROM TTLAVORO WHERE CODSESSIONE = :CODSESSIONE").arg(columns)));
            return 1;
        });
}

// Each test runs on a database of its own with two open sessions. The helpers call the generated
// functions with arguments in their wire order, while desOf, stampOf and count read the tables
// directly, so a check does not rest on the function it is checking.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The declarations come before CreateSchema, which makes the tables from them. The
        // sessions come last, because they are rows of that schema.
        RegisterTestModule();
        db = tdb.connection();
        EnableStatementCache(db); // as the program's own connections have it
        CreateSchema(db, SchemaKind::Body);
        mario = BeginSession(db, 1, QStringLiteral("MARIO"), QStringLiteral("PC01"));
        luigi = BeginSession(db, 2, QStringLiteral("LUIGI"), QStringLiteral("PC02"));
    }

    // The statements prepared for this connection are let go while the connection is still there;
    // the members, the database among them, are destroyed only after this.
    void TearDown() override { ReleaseStatementCache(db.connectionName()); }

    // Runs a function of the test package as the schema's user. The functions of the engine's own
    // package, such as the whole-table locks, are not reachable through this helper; tests call
    // ExecuteCall for those.
    CallResult call(const QString& fn, const QStringList& args) { return ExecuteCall(db, tdb.schemaUser(), Pkg, fn, args); }
    QString s(qint64 session) const { return QString::number(session); }

    // A new voce: the "?" slot comes back with its key.
    QString insVoce(const QString& des = QStringLiteral("Voce‡Posten"), const QString& importo = QStringLiteral("10,00"))
    {
        // DTAINIZIO and INDATTIVO are fixed, CODICE is left empty and the session is mario's. The
        // last, empty argument is the place of the key, which comes back as the seventh value.
        const CallResult r = call(QStringLiteral("fnTTVoceIns"),
            { des, importo, QStringLiteral("01/01/2024"), QStringLiteral("S"), QString(), s(mario), QString() });
        EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
        // value() gives an empty text when the call returned fewer values, so a failed insert
        // shows in the test's checks and does not end the program.
        return r.values.value(6);
    }
    QString stampOf(const QString& id)
    {
        // The stamp as it stands in the row now. A lock asks for the stamp the caller read, so
        // tests read it here just before locking, or keep an old one to play a caller whose data
        // are stale.
        return SqlRunner(db).scalar(QStringLiteral("SELECT TMSLOCK FROM TTVOCI WHERE IDVOCE = ?"), { id.toLongLong() }).toString();
    }
    qint64 count(const QString& table) { return SqlRunner(db).scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toLongLong(); }
    CallResult lock(const QString& id, qint64 session, const QString& stamp)
    {
        // Asks for the lock on the condition that the row still carries the given stamp. The
        // fourth place is an output, where the stamp comes back.
        return call(QStringLiteral("fnTTVoceRLkDph"), { id, s(session), stamp, QString() });
    }
    CallResult upd(const QString& id, qint64 session, const QString& des = QStringLiteral("Nuova"), const QString& importo = QStringLiteral("5,00"))
    {
        // Writes every column of the row and not only the changed ones: CODICE is sent empty and
        // so becomes null. The session must hold the lock of the row, which the update lets go of
        // when it succeeds.
        return call(QStringLiteral("fnTTVoceUpd"), { id, des, importo, QStringLiteral("02/02/2024"), QStringLiteral("N"), QString(), s(session) });
    }

    // What the program opens connections to the test's schema with.
    ServerSettings runSettings()
    {
        // Starts from the environment, for the server's address and user, then forces the engine
        // and the folder of this run so that further connections reach the same test database.
        ServerSettings settings = ServerSettings::fromEnvironment();
        settings.engine = corvan::testing::IsPostgresRun() ? EngineKind::PostgreSQL : EngineKind::SQLite;
        settings.dataFolder = tdb.dataFolder();
        return settings;
    }
    // A connection of its own to the test's schema, opened as the program opens one.
    QSqlDatabase ownConnection(const QString& name)
    {
        // Takes the schema's name, where the calls take the schema's user. The caller closes the
        // connection by the name given here once its last handle is gone.
        return OpenBodyConnection(runSettings(), tdb.schemaName(), name);
    }
    QString desOf(const QString& id)
    {
        return SqlRunner(db).scalar(QStringLiteral("SELECT DESVOCE FROM TTVOCI WHERE IDVOCE = ?"), { id.toLongLong() }).toString();
    }
    void expectKeysWithoutGapsOrReuse();
    // The rows TTRIFERIMENTI names: the numbers 1 to `numbers` and the codes AB and CD.
    void namedRows(int numbers)
    {
        // The numbers are keys given by the caller, TTNUMERI having no generated ones, so the rows
        // named later are known beforehand.
        for (int n = 1; n <= numbers; ++n)
            EXPECT_EQ(call(QStringLiteral("fnTTNumeroIns"),
                          { QString::number(n), QStringLiteral("N"), s(mario), QString() })
                          .result,
                1);
        for (const char* code : { "AB", "CD" })
            EXPECT_EQ(call(QStringLiteral("fnTTCodiceIns"),
                          { QString::fromLatin1(code), QStringLiteral("C"), s(mario), QString() })
                          .result,
                1);
    }
    void backdate(qint64 session, int minutes) { seenAgo(session, minutes * 60); }
    void seenAgo(qint64 session, int seconds)
    {
        // Moves the session's last sign of life into the past instead of waiting for the time to
        // go by. The write is direct, so it does not itself count as a sign of life of the
        // session.
        SqlRunner(db).exec(QStringLiteral("UPDATE CFSESSIONI SET DTAULTIMO = ? WHERE CODSESSIONE = ?"),
            { UtcTimestamp(-seconds), session });
    }

    TestDatabase tdb;
    QSqlDatabase db;
    // Not constant: tests that need fresh sessions for each of their cases assign new ones here,
    // and the helpers then use those.
    qint64 mario = 0, luigi = 0;
};

TEST(ConvertInputTest, TextsConvertToTheirTypesOrAreRefusedInItalian)
{
    struct Case {
        ParamType type;
        const char* text;
        QVariant expected; // null QVariant with `error` set: refused
        const char* error;
    };
    // The limits are tested on both sides: eighteen digits are a valid integer and nineteen are
    // not, 999999999999,99 is the largest amount and 1000000000000 is beyond it. "12,0" passes as
    // an integer because its decimals are zero, "12,5" does not.
    const Case cases[] = {
        { ParamType::Amount, "1234,56", QVariant::fromValue<qint64>(123456), nullptr },
        { ParamType::Amount, "-0,50", QVariant::fromValue<qint64>(-50), nullptr },
        { ParamType::Amount, "abc", {}, "Importo non valido per X: 'abc'" },
        { ParamType::Amount, "12,345", {}, "Importo non valido per X: '12,345'" },
        // the program's one limit, either sign; sixteen digits pass the reading, not the limit
        { ParamType::Amount, "999999999999,99", QVariant::fromValue<qint64>(99999999999999), nullptr },
        { ParamType::Amount, "-999.999.999.999,99", QVariant::fromValue<qint64>(-99999999999999), nullptr },
        { ParamType::Amount, "1000000000000",
            {}, "Importo fuori dal limite per X: 1.000.000.000.000,00 (al massimo 999.999.999.999,99 in valore assoluto)." },
        { ParamType::Amount, "-1000000000000,00",
            {}, "Importo fuori dal limite per X: -1.000.000.000.000,00 (al massimo 999.999.999.999,99 in valore assoluto)." },
        { ParamType::Amount, "9999999999999999",
            {}, "Importo fuori dal limite per X: 9.999.999.999.999.999,00 (al massimo 999.999.999.999,99 in valore assoluto)." },
        { ParamType::Date, "31/12/2024", QStringLiteral("2024-12-31"), nullptr },
        { ParamType::Date, "29/02/2024", QStringLiteral("2024-02-29"), nullptr },
        { ParamType::Date, "31/02/2024", {}, "Data non valida per X: '31/02/2024'" },
        { ParamType::Date, "2024-12-31", {}, "Data non valida per X: '2024-12-31'" },
        { ParamType::Integer, "12", QVariant::fromValue<qint64>(12), nullptr },
        { ParamType::Integer, "12,0", QVariant::fromValue<qint64>(12), nullptr },
        { ParamType::Integer, "-12", QVariant::fromValue<qint64>(-12), nullptr },
        { ParamType::Integer, "+7", QVariant::fromValue<qint64>(7), nullptr },
        { ParamType::Integer, " 12 ", QVariant::fromValue<qint64>(12), nullptr },
        { ParamType::Integer, "123456789012345678", QVariant::fromValue<qint64>(123456789012345678), nullptr },
        { ParamType::Integer, "1234567890123456789", {}, "Numero non valido per X: '1234567890123456789'" },
        { ParamType::Integer, "-", {}, "Numero non valido per X: '-'" },
        { ParamType::Date, "5/3/2024", QStringLiteral("2024-03-05"), nullptr },
        { ParamType::Date, "01/02/0999", QStringLiteral("0999-02-01"), nullptr },
        { ParamType::Integer, "12,5", {}, "Numero non valido per X: '12,5'" },
        { ParamType::Integer, "1e3", {}, "Numero non valido per X: '1e3'" },
        { ParamType::Flag, "S", QStringLiteral("S"), nullptr },
        { ParamType::Flag, "SI", {}, "Valore non valido per X: 'SI'" },
        { ParamType::Rate, "22,5", QStringLiteral("22.5"), nullptr },
        { ParamType::Rate, "22,12345", {}, "Percentuale non valida per X: '22,12345'" },
        { ParamType::Text, "O'Brien", QStringLiteral("O'Brien"), nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The parameter is called X in each case, which is why the expected messages name X.
        const Param p = In(QStringLiteral("X"), c.type);
        if (c.error) {
            try {
                ConvertInput(p, QString::fromUtf8(c.text));
                ADD_FAILURE() << "accepted";
            } catch (const Refusal& r) {
                EXPECT_EQ(r.message(), QString::fromUtf8(c.error));
            }
        } else {
            // Compared as texts, so that one column of expected values serves numbers, dates and
            // rates. An amount is held in cents, so "1234,56" gives 123456; a date is held year
            // first; a rate has its comma turned into a point.
            EXPECT_EQ(ConvertInput(p, QString::fromUtf8(c.text)).toString(), c.expected.toString());
        }
    }
    // An empty text is no malformed amount but a missing one: it converts to null, and whether
    // null is allowed is for the column to say.
    EXPECT_TRUE(ConvertInput(In(QStringLiteral("X"), ParamType::Amount), QString()).isNull());
}

TEST_F(EngineTest, InsReturnsTheNewKeyAndSplitsTheLanguageVersions)
{
    // The keys of a new schema start at 1 and go up by one.
    EXPECT_EQ(insVoce(), QStringLiteral("1"));
    EXPECT_EQ(insVoce(QStringLiteral("Altra")), QStringLiteral("2"));

    QSqlQuery q = SqlRunner(db).query(QStringLiteral("SELECT DESVOCE, DESVOCE__1, DESVOCE__2, IMPORTO, DTAINIZIO, "
                                                     "CODICE, CODSESSIONE, TMSLOCK FROM TTVOCI WHERE IDVOCE = 1"));
    // Read column by column from the table, so that the split into versions, the conversions and
    // the session are seen as stored and not as a call would return them.
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("Voce"));
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("Posten"));
    // The text held two versions, "Voce" and "Posten": the second went into DESVOCE__1 and a
    // version that was not given is null, not an empty text.
    EXPECT_TRUE(q.value(2).isNull());
    EXPECT_EQ(q.value(3).toLongLong(), 1000);
    EXPECT_EQ(q.value(4).toString(), QStringLiteral("2024-01-01"));
    EXPECT_TRUE(q.value(5).isNull()) << "an empty text is stored as null";
    EXPECT_EQ(q.value(6).toLongLong(), mario);
    // The lock stamp is a text of 25 characters; its length shows that the insert filled it
    // although no argument carried it.
    EXPECT_EQ(q.value(7).toString().size(), 25);

    // Views join the versions back, always four of them.
    EXPECT_EQ(SqlRunner(db).scalar(QStringLiteral("SELECT DESVOCE FROM VWTTVOCI WHERE IDVOCE = 1")).toString(),
        QStringLiteral("Voce‡Posten‡‡"));
    // The separator between language versions can be asked of the database too, and must be the
    // one the engine splits on.
    EXPECT_EQ(SqlRunner(db).scalar(QStringLiteral("SELECT SEPARAT FROM VWSELSEPARAT")).toString(), QStringLiteral("‡"));
}

TEST_F(EngineTest, BoundValuesStoreAndFindOBrien)
{
    // The quote would end a literal and let the rest be read as a statement if the text were
    // pasted into the SQL. Since it is bound, the same text is stored whole and finds its row
    // again.
    const QString id = insVoce(QStringLiteral("O'Brien; DROP TABLE TTVOCI"));
    EXPECT_EQ(SqlRunner(db).scalar(QStringLiteral("SELECT IDVOCE FROM TTVOCI WHERE DESVOCE = ?"), { QStringLiteral("O'Brien; DROP TABLE TTVOCI") }).toString(), id);
}

TEST_F(EngineTest, MalformedInputIsRefusedInItalianAndWritesNothing)
{
    const QString id = insVoce();
    const QString before = stampOf(id);
    // Each case calls a function with one thing wrong and gives the exact diagnostic, which names
    // the column and quotes the text as it was sent.
    struct Case {
        const char* fn;
        QStringList args;
        QString diag;
    };
    const QString sm = s(mario);
    // One character more than DESVOCE may hold, which is declared with 40.
    const QString long41(41, QLatin1Char('x'));
    const Case cases[] = {
        { "fnTTVoceIns", { "V", "abc", "", "", "", sm, "" }, "Importo non valido per IMPORTO: 'abc'" },
        { "fnTTVoceIns", { "V", "1,00", "31/02/2024", "", "", sm, "" }, "Data non valida per DTAINIZIO: '31/02/2024'" },
        { "fnTTVoceIns", { "V", "1,00", "", "SI", "", sm, "" }, "Valore non valido per INDATTIVO: 'SI'" },
        { "fnTTVoceIns", { "", "1,00", "", "", "", sm, "" }, "Campo obbligatorio non valorizzato: DESVOCE" },
        { "fnTTVoceIns", { long41, "1,00", "", "", "", sm, "" }, "Valore troppo lungo per DESVOCE: al massimo 40 caratteri" },
        { "fnTTVoceIns", { "a‡b‡c‡d‡e", "1,00", "", "", "", sm, "" }, "Troppe versioni linguistiche per DESVOCE: al massimo quattro" },
        { "fnTTVoceIns", { "V", "1,00", "", "", "", "abc", "" }, "Codice di sessione non valido: 'abc'" },
        { "fnTTVoceIns", { "V", "1,00", "", "", "", "", "" }, "Codice di sessione mancante: rientrare nel programma" },
        { "fnTTVoceUpd", { "x1", "V", "1,00", "", "", "", sm }, "Numero non valido per IDVOCE: 'x1'" },
        { "fnTTVoceUpd", { id, "V", "1.2.3", "", "", "", sm }, "Importo non valido per IMPORTO: '1.2.3'" },
        { "fnTTVoceUpd", { id, "V", "1234567890123456", "", "", "", sm },
            "Importo fuori dal limite per IMPORTO: 1.234.567.890.123.456,00 (al massimo 999.999.999.999,99 in valore assoluto)." },
        { "fnTTVoceDel", { "1;2", sm }, "Numero non valido per IDVOCE: '1;2'" },
        { "fnTTVoceUpd", { "999", "V", "1,00", "", "", "", sm }, "Il record da modificare 999 non esiste più" },
    };
    // The calls run one after another on the same database, so the checks after the loop cover
    // them together: still one row, with the stamp and the text it had before the first.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.diag.toStdString());
        const CallResult r = call(QString::fromLatin1(c.fn), c.args);
        EXPECT_EQ(r.result, 0);
        EXPECT_EQ(r.errDiag, c.diag);
    }
    EXPECT_EQ(count(QStringLiteral("TTVOCI")), 1);
    EXPECT_EQ(stampOf(id), before);
    EXPECT_EQ(SqlRunner(db).scalar(QStringLiteral("SELECT DESVOCE FROM TTVOCI")).toString(), QStringLiteral("Voce"));
}

TEST_F(EngineTest, UpdAfterLockWritesANewStampAndReleases)
{
    const QString id = insVoce();
    // The stamp as a user would have read it together with the row. It is what the lock compares,
    // and it must have changed once the update is done.
    const QString stamp = stampOf(id);
    const CallResult l = lock(id, mario, stamp);
    ASSERT_EQ(l.result, 1) << l.errDiag.toStdString();
    // The lock returns the stamp in its fourth place, unchanged: locking a row does not write a
    // new stamp, the update does.
    EXPECT_EQ(l.values.value(3), stamp);
    EXPECT_EQ(count(QStringLiteral("CFLOCKS")), 1);
    // Asking again under the same session is granted, so a caller need not remember whether it has
    // the row already.
    EXPECT_EQ(lock(id, mario, stamp).result, 1) << "the holder may ask again";

    const CallResult u = upd(id, mario, QStringLiteral("Nuova‡Neu"));
    ASSERT_EQ(u.result, 1) << u.errDiag.toStdString();
    // The update let the lock go in the same call; a caller does not release after a successful
    // write.
    EXPECT_EQ(count(QStringLiteral("CFLOCKS")), 0);
    EXPECT_NE(stampOf(id), stamp);
    QSqlQuery q = SqlRunner(db).query(QStringLiteral("SELECT DESVOCE, DESVOCE__1, IMPORTO, DTAINIZIO, INDATTIVO FROM TTVOCI"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("Nuova"));
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("Neu"));
    // "5,00" is stored as 500 cents, and the date and flag are those of the upd helper, not of the
    // insert.
    EXPECT_EQ(q.value(2).toLongLong(), 500);
    EXPECT_EQ(q.value(3).toString(), QStringLiteral("2024-02-02"));
    EXPECT_EQ(q.value(4).toString(), QStringLiteral("N"));
}

TEST_F(EngineTest, LockWithAStaleOrEmptyStampIsRefused)
{
    const QString id = insVoce();
    const QString old = stampOf(id);
    // Luigi locks and writes first, which gives the row a new stamp and leaves the one kept in old
    // stale.
    ASSERT_EQ(lock(id, luigi, old).result, 1);
    ASSERT_EQ(upd(id, luigi).result, 1);

    CallResult r = lock(id, mario, old);
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.errDiag, QStringLiteral("Il record è stato modificato da un altro utente: aggiornare i dati e riprovare"));
    // For a table that keeps stamps an empty one is refused, naming the column, and not taken as a
    // wish to lock without comparing.
    r = lock(id, mario, QString());
    EXPECT_EQ(r.result, 0);
    EXPECT_TRUE(r.errDiag.contains(QStringLiteral("TMSLOCK")));
    r = lock(QStringLiteral("77"), mario, old);
    EXPECT_EQ(r.result, 0);
    EXPECT_TRUE(r.errDiag.contains(QStringLiteral("non esiste")));
    // Luigi's lock went with his update, and none of the three refused requests left one behind.
    EXPECT_EQ(count(QStringLiteral("CFLOCKS")), 0);
}

TEST_F(EngineTest, ARowHeldByAnotherSessionIsRefusedNamingItsUserUntilThatSessionEnds)
{
    const QString id = insVoce();
    const QString stamp = stampOf(id);
    ASSERT_EQ(lock(id, mario, stamp).result, 1);

    const QString held = QStringLiteral("Record in uso dall'utente MARIO sulla postazione PC01");
    // The same refusal is expected three times: from the lock, from the update and from the
    // delete. A write checks who holds the row by itself and does not rely on the caller having
    // been refused earlier.
    CallResult r = lock(id, luigi, stamp);
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.errDiag, held);
    r = upd(id, luigi);
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.errDiag, held);
    r = call(QStringLiteral("fnTTVoceDel"), { id, s(luigi) });
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.errDiag, held);
    // A release answers 1 even though the lock is not luigi's. The next line shows that it let go
    // of nothing.
    EXPECT_EQ(call(QStringLiteral("fnTTVoceRls"), { id, s(luigi) }).result, 1);
    EXPECT_EQ(lock(id, luigi, stamp).result, 0) << "a release by another session leaves the lock where it is";
    EXPECT_EQ(stampOf(id), stamp);

    // Ending the session frees its locks, so the stamp luigi has known from the start is good for
    // a lock now.
    EndSession(db, mario);
    r = lock(id, luigi, stamp);
    EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
    r = call(QStringLiteral("fnTTVoceIns"), { QStringLiteral("V"), QString(), QString(), QString(), QString(), s(mario), QString() });
    EXPECT_EQ(r.result, 0) << "an ended session cannot call any more";
    EXPECT_TRUE(r.errDiag.contains(QStringLiteral("non è aperta")));
}

// The session is asked together with the function's first questions: its verdict still comes
// first, whatever the function would have said, and nothing of the call is written.
TEST_F(EngineTest, AnEndedSessionIsRefusedBeforeTheFunctionsOwnVerdict)
{
    // The row is locked by mario, so that luigi's calls would meet a refusal of their own, or
    // change something, if his ended session were not judged first.
    const QString id = insVoce();
    const QString stamp = stampOf(id);
    ASSERT_EQ(lock(id, mario, stamp).result, 1);
    EndSession(db, luigi);
    struct Case {
        const char* what; // what the function itself would refuse, or do
        QString fn;
        QStringList args;
    };
    // Each case would have another outcome under an open session: a new row, a stale stamp, a
    // missing row, a foreign lock twice, and a release that answers 1. With the session ended, the
    // answer must be the same one for all.
    const Case cases[] = {
        { "a new row", QStringLiteral("fnTTVoceIns"), { QStringLiteral("V"), QString(), QString(), QString(), QString(), s(luigi), QString() } },
        { "a stale stamp", QStringLiteral("fnTTVoceRLkDph"), { id, s(luigi), NewLockStamp(), QString() } },
        { "a row that does not exist", QStringLiteral("fnTTVoceRLkDph"), { QStringLiteral("77"), s(luigi), stamp, QString() } },
        { "a row locked by another session", QStringLiteral("fnTTVoceUpd"),
            { id, QStringLiteral("Nuova"), QStringLiteral("5,00"), QStringLiteral("02/02/2024"), QStringLiteral("N"), QString(), s(luigi) } },
        { "a delete of a row locked by another session", QStringLiteral("fnTTVoceDel"), { id, s(luigi) } },
        { "a release", QStringLiteral("fnTTVoceRls"), { id, s(luigi) } },
    };
    const QString refused = QStringLiteral("La sessione %1 non è aperta: rientrare nel programma").arg(luigi);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CallResult r = call(c.fn, c.args);
        EXPECT_EQ(r.result, 0);
        EXPECT_EQ(r.errDiag, refused);
        // Checked after each case, so that a write is pinned on the call that made it: one row,
        // its old stamp and the one lock, still mario's.
        EXPECT_EQ(count(QStringLiteral("TTVOCI")), 1);
        EXPECT_EQ(stampOf(id), stamp);
        EXPECT_EQ(SqlRunner(db).scalar(QStringLiteral("SELECT CODSESSIONE FROM CFLOCKS")).toLongLong(), mario);
    }
}

// On PostgreSQL each exchange with the server costs a round trip of the network: a plain entity
// write takes at most three, its lock and its release included.
TEST_F(EngineTest, APlainEntityWriteTakesAtMostThreeExchangesOnPostgres)
{
    if (!corvan::testing::IsPostgresRun())
        GTEST_SKIP() << "SQLite runs in the process";
    insVoce(); // the statements prepared once
    // Counts the exchanges made while work runs, as the difference of a running total. Anything a
    // test does not mean to measure has to stay outside the lambda.
    auto trips = [](const std::function<void()>& work) {
        const quint64 before = SqlRoundTrips();
        work();
        return SqlRoundTrips() - before;
    };
    QString id;
    EXPECT_LE(trips([&] { id = insVoce(); }), 3u) << "Ins";
    // One row goes through the list in this order: it is updated, then locked and released, then
    // locked and deleted. The delete has to come last.
    for (const char* then : { "fnTTVoceUpd", "fnTTVoceRls", "fnTTVoceDel" }) {
        SCOPED_TRACE(then);
        // Read anew each round, since the update has changed it, and read outside the measured
        // part, where it would add an exchange of its own.
        const QString stamp = stampOf(id);
        EXPECT_LE(trips([&] { EXPECT_EQ(lock(id, mario, stamp).result, 1); }), 3u) << "RLkDph";
        const QString fn = QString::fromLatin1(then);
        EXPECT_LE(trips([&] { EXPECT_EQ((fn.endsWith(QLatin1String("Upd")) ? upd(id, mario) : call(fn, { id, s(mario) })).result, 1); }), 3u);
    }
    // The row left is the one inserted first to prepare the statements; the measured one was
    // deleted in the last round, and its lock is gone too.
    EXPECT_EQ(count(QStringLiteral("TTVOCI")), 1);
    EXPECT_EQ(count(QStringLiteral("CFLOCKS")), 0);
}

TEST_F(EngineTest, ALockOfASessionNotSeenForTheTimeoutCountsAsFree)
{
    const QString id = insVoce();
    const QString stamp = stampOf(id);
    ASSERT_EQ(lock(id, mario, stamp).result, 1);
    // Ten minutes back: longer than the timeout that holds without a reader and shorter than the
    // hour the reader below gives, so that one value serves both checks.
    SqlRunner(db).exec(QStringLiteral("UPDATE CFSESSIONI SET DTAULTIMO = ? WHERE CODSESSIONE = ?"), { UtcTimestamp(-10 * 60), mario });

    SetSessionTimeoutReader([](SqlRunner&) { return 60; });
    EXPECT_EQ(lock(id, luigi, stamp).result, 0) << "ten minutes is within a one-hour timeout";
    // An empty reader brings the usual timeout back, for this test and for those after it. The
    // same request by luigi is now granted, and the lock passes to him though mario's session
    // never released it.
    SetSessionTimeoutReader({});
    const CallResult r = lock(id, luigi, stamp);
    EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
    EXPECT_EQ(SqlRunner(db).scalar(QStringLiteral("SELECT CODSESSIONE FROM CFLOCKS")).toLongLong(), luigi);
}

// Upd and Del write only under this session's own lock of the row, granted on the stamp still in the
// row: every other way is refused and leaves the row as it was.
TEST_F(EngineTest, UpdAndDelWriteOnlyUnderThisSessionsLockOfTheRowAsItWasRead)
{
    struct Case {
        const char* name;
        std::function<void(const QString& id)> before; // what happened since mario read the row
        QString diag;
    };
    // %1 stands for the key, known only once the case has inserted its row; the loop below fills
    // it in.
    const QString notLocked = QStringLiteral("Il record %1 non è bloccato da questa sessione: aggiornare i dati e riprovare");
    const QString changed = QStringLiteral("Il record è stato modificato da un altro utente: aggiornare i dati e riprovare");
    // Mario is the one who writes in each case, and before() is what happened to the row first.
    // The cases part the reasons a write is refused: no lock, a lock of another session, a lock
    // already let go of by a release or by a write, a stamp that no longer agrees, and a session
    // that has lapsed.
    const Case cases[] = {
        { "never locked", [](const QString&) {}, notLocked },
        { "locked by another session", [&](const QString& id) { ASSERT_EQ(lock(id, luigi, stampOf(id)).result, 1); },
            QStringLiteral("Record in uso dall'utente LUIGI sulla postazione PC02") },
        { "released", [&](const QString& id) {
              ASSERT_EQ(lock(id, mario, stampOf(id)).result, 1);
              ASSERT_EQ(call(QStringLiteral("fnTTVoceRls"), { id, s(mario) }).result, 1);
          },
            notLocked },
        { "already written once under it", [&](const QString& id) {
              ASSERT_EQ(lock(id, mario, stampOf(id)).result, 1);
              ASSERT_EQ(upd(id, mario, QStringLiteral("Prima")).result, 1);
          },
            notLocked },
        { "row changed without a lock since it was locked", [&](const QString& id) {
              ASSERT_EQ(lock(id, mario, stampOf(id)).result, 1);
              // Changes the stamp behind the engine's back while the lock stays with mario:
              // holding the lock is not enough, the row must still be as it was when the lock was
              // granted.
              SqlRunner(db).exec(QStringLiteral("UPDATE TTVOCI SET TMSLOCK = ? WHERE IDVOCE = ?"), { NewLockStamp(), id.toLongLong() });
          },
            changed },
        // mario's program stopped: luigi took the lapsed lock over, wrote and let it go; mario's
        // session is over
        { "lapsed, taken over and written by another", [&](const QString& id) {
              ASSERT_EQ(lock(id, mario, stampOf(id)).result, 1);
              // Ten minutes are beyond the usual timeout, so luigi's request below finds a lock
              // that counts as free.
              backdate(mario, 10);
              ASSERT_EQ(lock(id, luigi, stampOf(id)).result, 1);
              ASSERT_EQ(upd(id, luigi, QStringLiteral("Di Luigi")).result, 1);
          },
            QStringLiteral("Sessione scaduta: accedere di nuovo") },
    };
    for (const Case& c : cases) {
        // The update and the delete run through the same cases, each on a row and sessions of its
        // own, because before() leaves locks and changed rows behind.
        for (const char* fn : { "fnTTVoceUpd", "fnTTVoceDel" }) {
            SCOPED_TRACE(std::string(c.name) + " / " + fn);
            // a row and two sessions of their own for each case
            mario = BeginSession(db, 1, QStringLiteral("MARIO"), QStringLiteral("PC01"));
            luigi = BeginSession(db, 2, QStringLiteral("LUIGI"), QStringLiteral("PC02"));
            const QString id = insVoce();
            c.before(id);
            // Taken after before(), so that luigi's writes in some cases belong to the state that
            // has to be left alone.
            const QString des = desOf(id), stamp = stampOf(id);
            const CallResult r = QString::fromLatin1(fn).endsWith(QLatin1String("Upd")) ? upd(id, mario)
                                                                                          : call(QString::fromLatin1(fn), { id, s(mario) });
            EXPECT_EQ(r.result, 0);
            // The key is filled in where the message has a place for it; the other messages are
            // compared as they are.
            EXPECT_EQ(r.errDiag, c.diag.contains(QLatin1String("%1")) ? c.diag.arg(id) : c.diag);
            EXPECT_EQ(desOf(id), des) << "the row is as it was";
            EXPECT_EQ(stampOf(id), stamp);
        }
    }
}

// A program that stopped (killed, crashed) sends no call and no sign of life: once the timeout has
// passed the engine ends its session at the next log-in or sign of life of anyone, or at its own next
// call, which is refused; its locks, views and work rows go either way.
TEST_F(EngineTest, ASessionSilentForTheTimeoutIsEndedAndItsCodeRefused)
{
    // Adds up what a session can leave behind: its locks, its work rows and its registered views.
    // Zero means that all three are gone, and more than zero before the timeout shows there was
    // something to clear.
    auto leftOf = [&](qint64 session) {
        SqlRunner sql(db);
        return sql.scalar(QStringLiteral("SELECT COUNT(*) FROM CFLOCKS WHERE CODSESSIONE = ?"), { session }).toInt()
            + sql.scalar(QStringLiteral("SELECT COUNT(*) FROM TTLAVORO WHERE CODSESSIONE = ?"), { session }).toInt()
            + sql.scalar(QStringLiteral("SELECT COUNT(*) FROM CFOGGETTISESSIONE WHERE CODSESSIONE = ?"), { session }).toInt();
    };
    const QString id = insVoce();
    for (const bool byAnother : { true, false }) {
        // The loop runs both ways in which a silent session is ended, with a new dead session each
        // time on the same row.
        SCOPED_TRACE(byAnother ? "ended by another session's log-in" : "ended by its own next call");
        const qint64 dead = BeginSession(db, 1, QStringLiteral("MARIO"), QStringLiteral("PC01"));
        ASSERT_EQ(lock(id, dead, stampOf(id)).result, 1);
        const CallResult v = call(QStringLiteral("fnVistaSessione"), { s(dead), QString() });
        ASSERT_EQ(v.result, 1);
        ASSERT_GT(leftOf(dead), 0);

        // Four minutes back is within the timeout: neither another session's log-in nor the
        // session's own call may end it.
        backdate(dead, 4);
        EXPECT_EQ(BeginSession(db, 2, QStringLiteral("LUIGI"), QStringLiteral("PC02")) > 0, true);
        EXPECT_EQ(call(QStringLiteral("fnVistaSessione"), { s(dead), QString() }).result, 1) << "four minutes are within the timeout";
        // Set back again, since the call just made counted as a sign of life. Six minutes are past
        // the timeout, so the limit lies between the two values tested.
        backdate(dead, 6);
        if (byAnother)
            BeginSession(db, 2, QStringLiteral("LUIGI"), QStringLiteral("PC02"));
        // In the second round nobody has logged in since, so this call itself finds the session
        // expired, ends it and is refused.
        const CallResult r = call(QStringLiteral("fnVistaSessione"), { s(dead), QString() });
        EXPECT_EQ(r.result, 0);
        EXPECT_EQ(r.errDiag, QStringLiteral("Sessione scaduta: accedere di nuovo"));
        // A refused call writes nothing as a rule. The ending of the session is the exception, and
        // has to be kept apart from the call that was undone.
        EXPECT_EQ(leftOf(dead), 0) << "the ending stays although the call was refused";
        EXPECT_FALSE(SqlRunner(db).viewExists(v.values.value(1)));
        // The second call finds a session already ended and must still say that it expired: the
        // reason is kept with the session.
        EXPECT_EQ(call(QStringLiteral("fnVistaSessione"), { s(dead), QString() }).errDiag, QStringLiteral("Sessione scaduta: accedere di nuovo"))
            << "and so every call after it";
        EXPECT_EQ(lock(id, luigi, stampOf(id)).result, 1) << "the row is free";
        // Released again so that the next round can lock the row for its own dead session.
        ASSERT_EQ(call(QStringLiteral("fnTTVoceRls"), { id, s(luigi) }).result, 1);
    }
    // The two dead sessions of the two rounds. The sessions of the fixture and the log-ins made on
    // the way are not marked as expired.
    EXPECT_EQ(SqlRunner(db).scalar(QStringLiteral("SELECT COUNT(*) FROM CFSESSIONI WHERE FLSCADUTA = 'S'")).toInt(), 2);
    // The marker tells the two endings apart: a log-out leads to the message that the session is
    // not open, even though the session code is refused in both cases.
    EndSession(db, mario);
    EXPECT_TRUE(call(QStringLiteral("fnVistaSessione"), { s(mario), QString() }).errDiag.contains(QStringLiteral("non è aperta")))
        << "a session ended by log-out is not said to have expired";
}

// On PostgreSQL a session whose call is running is never ended under it, however long the call.
TEST_F(EngineTest, ASessionInARunningCallIsNotEnded)
{
    if (!corvan::testing::IsPostgresRun())
        GTEST_SKIP() << "on SQLite a running call holds the whole database";
    // A second connection is needed, because the running call and the ending of expired sessions
    // have to be two transactions at once.
    QSqlDatabase other = ownConnection(QStringLiteral("engine_running"));
    int ended = -1;
    RunInTransaction(other, [&](SqlRunner& sql) {
        // mario's call has started on the other connection, and goes on past the timeout
        ASSERT_TRUE(CheckSession(sql, mario).has_value());
        // The session is made to look silent while its call is under way. Its time alone would
        // have it ended; what protects it is that the other transaction has checked it and is
        // still open.
        backdate(mario, 10);
        RunInTransaction(db, [&](SqlRunner& mine) { ended = EndExpiredSessions(mine); });
    });
    // The handle is emptied before the connection is removed by its name, since Qt warns about a
    // connection removed while a handle to it is still in use.
    other = QSqlDatabase();
    CloseConnection(QStringLiteral("engine_running"));
    // None was ended. The starting value of -1 tells this from the inner transaction not having
    // run.
    EXPECT_EQ(ended, 0);
}

// The server ends the connection's backend, between two calls or inside one: the call that meets it
// fails saying so and having written nothing, and the next call on the same connection opens it again
// (on the body's schema) and works. Nothing is repeated on its own.
TEST_F(EngineTest, ALostConnectionIsSaidAndTheNextCallWorksOnTheSameSchema)
{
    if (!corvan::testing::IsPostgresRun())
        GTEST_SKIP() << "a connection to a server is PostgreSQL's";
    const QString name = QStringLiteral("engine_lost");
    {
        // The tested connection is not the fixture's: db stays whole, to end the other's backend
        // and to count rows while the tested one is down.
        QSqlDatabase conn = ownConnection(name);
        EnableStatementCache(conn);
        // The number of the server process behind the connection. It changes when the connection
        // is opened again, which is how the test sees that this has happened.
        auto backend = [&] { return SqlRunner(conn).scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong(); };
        auto ins = [&](const QString& des) {
            return ExecuteCall(conn, tdb.schemaUser(), Pkg, QStringLiteral("fnTTVoceIns"),
                { des, QStringLiteral("1,00"), QString(), QString(), QString(), s(mario), QString() });
        };
        // A good call first, so that there are prepared statements on the connection which the
        // loss takes away with it.
        ASSERT_EQ(ins(QStringLiteral("Prima")).result, 1);

        struct Case {
            const char* name;
            std::function<void()> lose;
            std::function<CallResult()> call;
        };
        // In the first case the loss is brought about from db before the call starts; 5000 is the
        // time in milliseconds the server may wait for the backend to be gone, so the call does
        // not meet it half alive. In the second the function ends its own backend after writing a
        // row.
        const Case cases[] = {
            { "ended between two calls", [&] { SqlRunner(db).scalar(QStringLiteral("SELECT pg_terminate_backend(?, 5000)"), { backend() }); },
                [&] { return ins(QStringLiteral("Persa")); } },
            { "ended inside the call", [] {},
                [&] { return ExecuteCall(conn, tdb.schemaUser(), Pkg, QStringLiteral("fnInterrotta"), { QStringLiteral("persa") }); } },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // Both tables together, since one case writes to TTVOCI and the other to TTLOG.
            const qint64 before = count(QStringLiteral("TTVOCI")) + count(QStringLiteral("TTLOG"));
            const qint64 pid = backend();
            c.lose();
            try {
                c.call();
                ADD_FAILURE() << "the loss went unnoticed";
            } catch (const ConnectionLostError& e) {
                // The moment of the loss decides what can be promised: before the commit, it is
                // certain that nothing was stored, and the message says so.
                EXPECT_EQ(e.when(), ConnectionLostError::When::BeforeCommit);
                EXPECT_TRUE(e.message().startsWith(QStringLiteral("Connessione al database interrotta: l'operazione non è stata registrata")))
                    << e.what();
            }
            EXPECT_EQ(count(QStringLiteral("TTVOCI")) + count(QStringLiteral("TTLOG")), before) << "nothing of the failed call";
            const CallResult r = ins(QStringLiteral("Dopo"));
            ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
            EXPECT_NE(backend(), pid) << "a new backend";
            // Reading the new row through db shows that the reopened connection writes into the
            // same schema, and not into the server's default one.
            EXPECT_EQ(desOf(r.values.value(6)), QStringLiteral("Dopo")) << "written in the test's schema";
            EXPECT_EQ(count(QStringLiteral("TTVOCI")) + count(QStringLiteral("TTLOG")), before + 1) << "the failed call was not repeated";
        }
    }
    CloseConnection(name);
}

// SQLite: a call waits, telling the program meanwhile, for another session's write to end; past the
// timeout it fails as busy without writing, the other write is kept, and a call after it works.
TEST_F(EngineTest, ACallWaitingTooLongForAnotherWriteFailsAsBusyAndLosesNothing)
{
    if (corvan::testing::IsPostgresRun())
        GTEST_SKIP() << "PostgreSQL writers wait on rows, not on the database";
    const QString name = QStringLiteral("engine_busy");
    const int saved = BusyTimeoutMs();
    // Short enough for a test, and long enough to see the observer called more than once. The old
    // value is put back at the end, with an empty observer.
    SetBusyTimeoutMs(600);
    int told = 0;
    SetBusyWaitObserver([&] { ++told; });
    {
        QSqlDatabase waiter = ownConnection(name);
        auto ins = [&] {
            return ExecuteCall(waiter, tdb.schemaUser(), Pkg, QStringLiteral("fnTTVoceIns"),
                { QStringLiteral("Voce"), QStringLiteral("1,00"), QString(), QString(), QString(), s(mario), QString() });
        };
        QElapsedTimer waited;
        // The row written in this transaction keeps SQLite's one place for a writer taken. The
        // second connection is called from within it, on the same thread, so the wait cannot end
        // by itself and must run into the timeout.
        RunInTransaction(db, [&](SqlRunner& sql) {
            sql.exec(QStringLiteral("INSERT INTO TTLOG (IDLOG, TESTO) VALUES (?, ?)"), { 1, QStringLiteral("lunga") });
            waited.start();
            try {
                ins();
                ADD_FAILURE() << "no wait";
            } catch (const BusyError& e) {
                EXPECT_EQ(e.message(), QStringLiteral("Il database è occupato da un'altra operazione: riprovare più tardi"));
            }
            // A little under the 600 ms set, to allow for the coarseness of the clocks.
            EXPECT_GE(waited.elapsed(), 550);
        });
        EXPECT_GE(told, 2) << "told while it waited";
        EXPECT_EQ(count(QStringLiteral("TTLOG")), 1) << "the long write is kept";
        EXPECT_EQ(count(QStringLiteral("TTVOCI")), 0);
        // The transaction has ended by now, so the connection that failed as busy works again
        // without being opened anew.
        const CallResult after = ins();
        EXPECT_EQ(after.result, 1) << after.errDiag.toStdString();
    }
    CloseConnection(name);
    SetBusyWaitObserver({});
    SetBusyTimeoutMs(saved);
}

// PostgreSQL: a call waits for another session's lock no longer than the lock timeout, told meanwhile,
// then fails as busy naming the session whose call holds it, without writing; the session's own long
// work is never cut short by it.
TEST_F(EngineTest, ACallGivesUpWaitingForAnotherSessionsLockNamingItButNotItsOwnLongWork)
{
    if (!corvan::testing::IsPostgresRun())
        GTEST_SKIP() << "SQLite waits for the database, not for a lock";
    const QString name = QStringLiteral("engine_lockwait");
    const int saved = LockTimeoutMs();
    SetLockTimeoutMs(300);
    // Atomic, so that the count stays right should the observer be called from another thread than
    // the one that waits.
    std::atomic<int> told { 0 };
    SetBusyWaitObserver([&] { ++told; });
    {
        QSqlDatabase waiter = ownConnection(name);
        // Runs for 600 ms with a lock timeout of 300 ms and no one in its way: the limit is on
        // waiting for a lock, not on how long a statement may take.
        const CallResult own = ExecuteCall(
            waiter, tdb.schemaUser(), Pkg, QStringLiteral("fnLavoroLungo"), { QStringLiteral("lungo") });
        EXPECT_EQ(own.result, 1) << "a statement of its own that runs longer than the lock timeout";
        auto ins = [&](QSqlDatabase c, qint64 session) {
            return ExecuteCall(c, tdb.schemaUser(), Pkg, QStringLiteral("fnTTVoceIns"),
                { QStringLiteral("Voce"), QStringLiteral("1,00"), QString(), QString(), QString(), s(session),
                    QString() });
        };
        auto tab = [&](const char* fn, qint64 session) {
            return ExecuteCall(db, tdb.schemaUser(), QStringLiteral("pkUtilityCont"), QString::fromLatin1(fn),
                { QStringLiteral("TTVOCI"), s(session) });
        };
        // Counted from here, so that what the long work may have told is not mistaken for the wait
        // below.
        told = 0;
        QElapsedTimer waited;
        RunInTransaction(db, [&](SqlRunner&) {
            // All of this happens in one open transaction of luigi's: an insert, then the table
            // locked and released. The release does not let waiting inserts go on, because the
            // database holds them back until the transaction ends.
            ASSERT_EQ(ins(db, luigi).result, 1);
            // the whole table taken and let go: no insert of it until this transaction ends
            ASSERT_EQ(tab("fnRLkTab", luigi).result, 1);
            ASSERT_EQ(tab("fnRlsTab", luigi).result, 1);
            waited.start();
            try {
                ins(waiter, mario);
                ADD_FAILURE() << "no wait";
            } catch (const BusyError& e) {
                // A fatal check, because front() below needs a holder to be there.
                ASSERT_EQ(e.holders().size(), 1u);
                EXPECT_EQ(e.holders().front().userName, QStringLiteral("LUIGI"));
                EXPECT_EQ(e.message(),
                    QStringLiteral("Il database è occupato da un'altra operazione dell'utente LUIGI sulla "
                                   "postazione PC02: "
                                   "riprovare più tardi"));
            }
            // Under the 300 ms set, again with some room for the clocks.
            EXPECT_GE(waited.elapsed(), 250);
        });
        EXPECT_GE(told.load(), 1) << "told while it waited";
        // Luigi's insert was committed when the transaction ended; the call of mario that gave up
        // left nothing.
        EXPECT_EQ(count(QStringLiteral("TTVOCI")), 1) << "only the other session's voce";
        EXPECT_EQ(ins(waiter, mario).result, 1) << "the next call works";
    }
    CloseConnection(name);
    SetBusyWaitObserver({});
    SetLockTimeoutMs(saved);
}

// PostgreSQL: a call that gives up waiting names the function the other session's call runs, whatever
// that connection ran before (another function, the same one refused), and none for work that is no
// call.
TEST_F(EngineTest, ACallGivingUpNamesTheFunctionTheOtherCallRunsNow)
{
    if (!corvan::testing::IsPostgresRun())
        GTEST_SKIP() << "SQLite waits for the database, not for a lock";
    const int saved = LockTimeoutMs();
    SetLockTimeoutMs(300);
    // With esito 1 the function keeps the table for a while, with 0 it is refused at once. It
    // fails either way, so no whole-table lock is left behind for the next case.
    auto held = [&](QSqlDatabase& holder, int esito) {
        return ExecuteCall(holder, tdb.schemaUser(), Pkg, QStringLiteral("fnTabellaTenuta"),
            { QString::number(esito), s(luigi) });
    };
    auto ins = [&](QSqlDatabase& holder) {
        EXPECT_EQ(
            ExecuteCall(holder, tdb.schemaUser(), Pkg, QStringLiteral("fnTTVoceIns"),
                { QStringLiteral("Voce"), QString(), QString(), QString(), QString(), s(luigi), QString() })
                .result,
            1);
    };
    struct Case {
        const char* what;
        std::function<void(QSqlDatabase&)> before; // on the holder's connection
        std::function<void(QSqlDatabase&)> holding; // the same, while the waiter waits
        QString work;
    };
    // The first two cases must name the function that runs now, whatever ran on that connection
    // before. In the third the same function runs inside a transaction opened by hand, which
    // belongs to no call from outside, so no name is expected.
    const Case cases[] = {
        { "a call after another function's", ins, [&](QSqlDatabase& h) { held(h, 1); },
            QStringLiteral("pkTest.fnTabellaTenuta") },
        { "a call after the same function refused",
            [&](QSqlDatabase& h) {
                ins(h);
                EXPECT_EQ(held(h, 0).result, 0);
            },
            [&](QSqlDatabase& h) { held(h, 1); }, QStringLiteral("pkTest.fnTabellaTenuta") },
        { "work that is no call, after a call", ins,
            [&](QSqlDatabase& h) { RunInTransaction(h, [&](SqlRunner&) { held(h, 1); }); }, QString() },
    };
    {
        QSqlDatabase waiter = ownConnection(QStringLiteral("engine_waiter"));
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            // Two parties: the holder arrives once its preparation is done, and the waiter starts
            // counting from there.
            std::barrier ready(2);
            // The holder's connection is opened, used and closed inside the thread, since Qt lets
            // a connection be used only by the thread that made it.
            std::thread holding([&] {
                const QString name = QStringLiteral("engine_holder");
                {
                    QSqlDatabase holder = ownConnection(name);
                    c.before(holder);
                    ready.arrive_and_wait();
                    c.holding(holder);
                }
                CloseConnection(name);
            });
            ready.arrive_and_wait();
            // Time for the holder to take the table after both have left the barrier. It holds for
            // 800 ms, so after these 200 ms and a timeout of 300 ms it is still in the way.
            QThread::msleep(200);
            try {
                ExecuteCall(waiter, tdb.schemaUser(), Pkg, QStringLiteral("fnTTVoceIns"),
                    { QStringLiteral("Voce"), QString(), QString(), QString(), QString(), s(mario),
                        QString() });
                ADD_FAILURE() << "no wait";
            } catch (const BusyError& e) {
                // These checks do not leave the function when they fail, and must not: the thread
                // below has to be joined, and destroying it unjoined would end the program.
                EXPECT_EQ(e.holders().size(), 1u);
                if (!e.holders().empty()) {
                    EXPECT_EQ(e.holders().front().userName, QStringLiteral("LUIGI"));
                    // Compared as standard strings so that a failure prints readable text.
                    EXPECT_EQ(e.holders().front().work.toStdString(), c.work.toStdString());
                }
            }
            holding.join();
        }
    }
    CloseConnection(QStringLiteral("engine_waiter"));
    SetLockTimeoutMs(saved);
}

TEST_F(EngineTest, DelRemovesTheRowAndItsLock)
{
    const QString id = insVoce();
    ASSERT_EQ(lock(id, mario, stampOf(id)).result, 1);
    // The delete removes the lock together with the row; otherwise a lock would remain on a key
    // that no longer exists.
    const CallResult r = call(QStringLiteral("fnTTVoceDel"), { id, s(mario) });
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    EXPECT_EQ(count(QStringLiteral("TTVOCI")), 0);
    EXPECT_EQ(count(QStringLiteral("CFLOCKS")), 0);
}

// What may happen to the rows between two inserts, and the key the insert after it must get: one
// above the last key ever given, with no gap and never one given before.
void EngineTest::expectKeysWithoutGapsOrReuse()
{
    SqlRunner sql(db);
    // Locks with the row's present stamp and deletes it through the entity. The ASSERT checks are
    // possible here because the lambda returns nothing.
    auto delVoce = [&](const QString& id) {
        ASSERT_EQ(lock(id, mario, stampOf(id)).result, 1);
        const CallResult r = call(QStringLiteral("fnTTVoceDel"), { id, s(mario) });
        ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    };
    struct Step {
        const char* what;
        std::function<void()> before;
        const char* key;
    };
    // The steps build on each other and each names the key its insert must get. A number is used
    // up by a committed insert or a committed NextId, such as the 6 taken without a row, and not
    // by a refused insert. Deleting the newest row, or all rows, does not give a number back, and
    // neither does changing key 7 to -7.
    const Step steps[] = {
        { "the first", {}, "1" },
        { "the second", {}, "2" },
        { "after the newest row was deleted", [&] { delVoce(QStringLiteral("2")); }, "3" },
        { "after an insert was refused",
            [&] {
                const CallResult r = call(QStringLiteral("fnTTVoceIns"), { QString(), QString(), QString(), QString(), QString(), s(mario), QString() });
                EXPECT_EQ(r.errDiag, QStringLiteral("Campo obbligatorio non valorizzato: DESVOCE"));
            },
            "4" },
        { "after every row was deleted by hand", [&] { sql.exec(QStringLiteral("DELETE FROM TTVOCI")); }, "5" },
        { "after a hand-written function took a number",
            [&] { RunInTransaction(db, [](SqlRunner& tx) { EXPECT_EQ(NextId(tx, QStringLiteral("TTVOCI")), 6); }); }, "7" },
        { "after the newest key was changed to a lower one",
            [&] { sql.exec(QStringLiteral("UPDATE TTVOCI SET IDVOCE = -7 WHERE IDVOCE = 7")); }, "8" },
        { "after a refused insert and a deleted row in one go",
            [&] {
                delVoce(QStringLiteral("8"));
                EXPECT_EQ(call(QStringLiteral("fnTTVoceIns"), { QString(), QString(), QString(), QString(), QString(), s(mario), QString() }).result, 0);
            },
            "9" },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // The first two steps have nothing to do beforehand: their function is empty, and calling
        // an empty one would throw.
        if (step.before)
            step.before();
        EXPECT_EQ(insVoce(), QLatin1String(step.key));
    }
}

TEST_F(EngineTest, GeneratedKeysHaveNoGapsAndAreNeverGivenTwice) { expectKeysWithoutGapsOrReuse(); }

// Rows written many to a statement are those InsertRow writes, under keys taken at once; a refused row
// among them leaves none written.
TEST_F(EngineTest, RowsWrittenManyToAStatementAreThoseOfOneInsertEach)
{
    // Uses up key 1, so the run of keys taken below must start at 2.
    insVoce();
    const Table& voci = *FindTable(QStringLiteral("TTVOCI"));
    constexpr int Rows = 300; // more than one statement holds, and a rest of odd size
    RunInTransaction(db, [&](SqlRunner& tx) {
        // Gives the first of 300 consecutive keys, 2 to 301; the loop counts on from it by itself.
        qint64 key = ReserveIds(tx, QStringLiteral("TTVOCI"), Rows);
        EXPECT_EQ(key, 2);
        RowInserts rows(tx, voci);
        for (int n = 0; n < Rows; ++n) {
            QVariantHash v{ { QStringLiteral("IDVOCE"), key++ }, { QStringLiteral("DESVOCE"), QStringLiteral("Voce %1‡Posten %1").arg(n) },
                { QStringLiteral("IMPORTO"), qint64(n) } };
            // Rows with one column more stand among the others, so the writer has to cope with
            // column sets that change from row to row. They are n = 0, 7, 14 and so on up to 294,
            // which makes 43.
            if (n % 7 == 0) // another set of columns now and then
                v.insert(QStringLiteral("CODICE"), QStringLiteral("C%1").arg(n));
            rows.add(v);
        }
        // Rows added are held back until a statement is full, so without the flush the rest would
        // not be written.
        rows.flush();
    });
    SqlRunner sql(db);
    EXPECT_EQ(count(QStringLiteral("TTVOCI")), Rows + 1);
    // The sum of 0 to 299 is 44850: a row lost, doubled or given another's amount would change it,
    // save for errors that cancel out.
    EXPECT_EQ(sql.scalar(QStringLiteral("SELECT SUM(IMPORTO) FROM TTVOCI WHERE IDVOCE > 1")).toLongLong(), qint64(Rows) * (Rows - 1) / 2);
    EXPECT_EQ(sql.scalar(QStringLiteral("SELECT COUNT(*) FROM TTVOCI WHERE CODICE IS NOT NULL")).toInt(), (Rows + 6) / 7);
    EXPECT_EQ(sql.scalar(QStringLiteral("SELECT COUNT(*) FROM TTVOCI WHERE TMSLOCK IS NULL")).toInt(), 0);
    // The last row has key 301 and n = 299. It falls into the incomplete last statement, and since
    // 299 is no multiple of 7 its CODICE is null, which reads here as an empty text.
    const auto last = sql.firstRow(QStringLiteral("SELECT DESVOCE, DESVOCE__1, IMPORTO, CODICE FROM TTVOCI WHERE IDVOCE = ?"), { Rows + 1 });
    ASSERT_TRUE(last);
    EXPECT_EQ(last->at(0).toString() + QLatin1Char('|') + last->at(1).toString() + QLatin1Char('|') + last->at(2).toString() + QLatin1Char('|')
            + last->at(3).toString(),
        QStringLiteral("Voce 299|Posten 299|299|"));
    EXPECT_EQ(insVoce(), QString::number(Rows + 2)) << "the keys taken count for the next insert";

    // a row refused halfway: nothing of the batch stays
    EXPECT_THROW(RunInTransaction(db,
                     [&](SqlRunner& tx) {
                         // Row 1100 carries a date in the year 1200, outside the years a date may
                         // have. By then several statements have gone to the database, so it is
                         // the transaction that must undo them, not the batch.
                         RowInserts rows(tx, voci);
                         // statements already written before it (a statement holds a few hundred of these rows)
                         for (int n = 0; n < 1200; ++n)
                             rows.add({ { QStringLiteral("IDVOCE"), 1000 + n }, { QStringLiteral("DESVOCE"), QStringLiteral("Nuova") },
                                 { QStringLiteral("DTAINIZIO"), n == 1100 ? QStringLiteral("1200-01-01") : QStringLiteral("2024-01-01") } });
                         rows.flush();
                     }),
        Refusal);
    // The 300 rows of the batch and the two single inserts, one before and one after it.
    EXPECT_EQ(count(QStringLiteral("TTVOCI")), Rows + 2);
}

// Rows inserted one at a time into one table with changing columns: each statement writes the columns
// of its own row, whatever the row before it wrote; a table is found by its name in any case, and only
// among the tables of its kind.
TEST_F(EngineTest, RowsInsertedOneByOneWithOtherColumnsEachWriteTheirOwn)
{
    const Table* voci = FindTable(QStringLiteral("ttVoci"));
    ASSERT_EQ(voci, FindTable(QStringLiteral("TTVOCI")));
    // The table exists, but among the tables of a body, so a search in the common ones finds
    // nothing.
    EXPECT_EQ(FindTable(QStringLiteral("TTVOCI"), SchemaKind::Common), nullptr);
    EXPECT_EQ(FindTable(QStringLiteral("TTNESSUNA")), nullptr);
    RunInTransaction(db, [&](SqlRunner& tx) {
        // The remainders by 2 and 3 give each of the four column sets: rows 1 and 5 have neither
        // extra column, 2 and 4 have CODICE, 3 has IMPORTO, and 6 has both. Neighbouring rows
        // differ, so a statement kept from the row before would show as a shifted or missing
        // value.
        for (int n = 1; n <= 6; ++n) {
            QVariantHash v{ { QStringLiteral("IDVOCE"), n }, { QStringLiteral("DESVOCE"), QStringLiteral("Voce %1").arg(n) } };
            if (n % 2 == 0)
                v.insert(QStringLiteral("CODICE"), QStringLiteral("C%1").arg(n));
            if (n % 3 == 0)
                v.insert(QStringLiteral("IMPORTO"), qint64(n * 100));
            InsertRow(tx, *voci, v);
        }
    });
    QStringList rows;
    QSqlQuery q = SqlRunner(db).query(QStringLiteral("SELECT IDVOCE, DESVOCE, CODICE, IMPORTO FROM TTVOCI ORDER BY IDVOCE"));
    const auto text = [&q](int i) { return q.value(i).isNull() ? QString() : q.value(i).toString(); }; // a null number reads as 0
    while (q.next())
        rows << QStringList { text(0), text(1), text(2), text(3) }.join(QLatin1Char('|'));
    EXPECT_EQ(rows,
        QStringList({ QStringLiteral("1|Voce 1||"), QStringLiteral("2|Voce 2|C2|"), QStringLiteral("3|Voce 3||300"),
            QStringLiteral("4|Voce 4|C4|"), QStringLiteral("5|Voce 5||"), QStringLiteral("6|Voce 6|C6|600") }));
}

// Rows updated many to a statement take the values UpdateRow gives each: by their own key, in the
// order they were added (a key added again takes its later values), multi-language values split, a
// new stamp each; a refused row among them leaves none changed.
TEST_F(EngineTest, RowsUpdatedManyToAStatementAreThoseOfOneUpdateEach)
{
    const Table& voci = *FindTable(QStringLiteral("TTVOCI"));
    constexpr int Rows = 300; // more than one statement holds, and a rest of odd size
    RunInTransaction(db, [&](SqlRunner& tx) {
        RowInserts rows(tx, voci);
        for (int n = 1; n <= Rows; ++n)
            rows.add({ { QStringLiteral("IDVOCE"), n }, { QStringLiteral("DESVOCE"), QStringLiteral("Voce %1").arg(n) },
                { QStringLiteral("CODICE"), QStringLiteral("C%1").arg(n) }, { QStringLiteral("IMPORTO"), qint64(n) } });
        rows.flush();
    });
    SqlRunner sql(db);
    // With the smallest stamp kept from before the update, the check further down can tell that no
    // row still carries it.
    const QString before = sql.scalar(QStringLiteral("SELECT MIN(TMSLOCK) FROM TTVOCI")).toString();
    RunInTransaction(db, [&](SqlRunner& tx) {
        RowUpdates rows(tx, voci, QStringLiteral("IDVOCE"));
        // Added from the highest key down, so that the values can reach the right rows only by key
        // and not by position.
        for (int n = Rows; n >= 1; --n) {
            QVariantHash v{ { QStringLiteral("IDVOCE"), n }, { QStringLiteral("IMPORTO"), qint64(n) * 3 } };
            if (n % 2 == 0) // another set of columns now and then
                v.insert(QStringLiteral("DESVOCE"), QStringLiteral("Nuova %1‡Neu %1").arg(n));
            if (n % 5 == 0)
                v.insert(QStringLiteral("CODICE"), QString()); // empty text stored as null
            rows.add(v);
        }
        // Key 7 was added before with 21; the later value must win, even if both fall into
        // different statements or into the same one.
        rows.add({ { QStringLiteral("IDVOCE"), 7 }, { QStringLiteral("IMPORTO"), qint64(-1) } });
        rows.flush();
    });
    struct Case {
        int key;
        const char* expected; // DESVOCE|DESVOCE__1|CODICE|IMPORTO
    };
    // The cases cover the column sets: 1 takes the amount alone, 2 a new description in two
    // versions, 15 an emptied code, 10 and 300 both of these, and 7 the amount given twice. A
    // column that was not given keeps its old value.
    const Case cases[] = {
        { 1, "Voce 1||C1|3" },
        { 2, "Nuova 2|Neu 2|C2|6" },
        { 7, "Voce 7||C7|-1" },
        { 10, "Nuova 10|Neu 10||30" },
        { 15, "Voce 15|||45" },
        { Rows, "Nuova 300|Neu 300||900" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const auto row = sql.firstRow(QStringLiteral("SELECT DESVOCE, DESVOCE__1, CODICE, IMPORTO FROM TTVOCI WHERE IDVOCE = ?"), { c.key });
        ASSERT_TRUE(row);
        EXPECT_EQ(row->at(0).toString() + QLatin1Char('|') + row->at(1).toString() + QLatin1Char('|') + row->at(2).toString() + QLatin1Char('|')
                + row->at(3).toString(),
            QLatin1String(c.expected));
    }
    // Three times the sum of 1 to 300 is 135450. Row 7 has -1 in place of 21, so 22 less are
    // expected: 135428.
    EXPECT_EQ(sql.scalar(QStringLiteral("SELECT SUM(IMPORTO) FROM TTVOCI")).toLongLong(), qint64(Rows) * (Rows + 1) / 2 * 3 - 21 - 1);
    EXPECT_EQ(sql.scalar(QStringLiteral("SELECT COUNT(*) FROM TTVOCI WHERE TMSLOCK IS NULL OR TMSLOCK = ?"), { before }).toInt(), 0);

    // a row refused halfway: nothing of the batch stays
    EXPECT_THROW(RunInTransaction(db,
                     [&](SqlRunner& tx) {
                         RowUpdates rows(tx, voci, QStringLiteral("IDVOCE"));
                         // The date of row 250 is outside the years allowed, so the batch is
                         // refused after many rows have been given. The rows would have taken the
                         // amount 0 and a date, two things no row has so far, and the check below
                         // looks for either.
                         for (int n = 1; n <= Rows; ++n)
                             rows.add({ { QStringLiteral("IDVOCE"), n }, { QStringLiteral("IMPORTO"), qint64(0) },
                                 { QStringLiteral("DTAINIZIO"), n == 250 ? QStringLiteral("1200-01-01") : QStringLiteral("2024-01-01") } });
                         rows.flush();
                     }),
        Refusal);
    EXPECT_EQ(sql.scalar(QStringLiteral("SELECT COUNT(*) FROM TTVOCI WHERE IMPORTO = 0 OR DTAINIZIO IS NOT NULL")).toInt(), 0);
}

// Rows written many at once check their references to other tables' rows together, a question per
// referenced table and not per row; a row that names a row that does not exist is refused naming the
// column and the value, and nothing of the batch stays.
TEST_F(EngineTest, ReferencesOfRowsWrittenManyAtOnceAreCheckedTogether)
{
    // Numbers 1 to 3 and the codes AB and CD are the only rows there are to be named.
    namedRows(3);
    const Table& refs = *FindTable(QStringLiteral("TTRIFERIMENTI"));
    constexpr int Rows = 400;
    const QString codes[] = { QStringLiteral("AB"), QStringLiteral("CD") };
    // the values of row n, with what `wrong` names instead at row `at`
    auto values = [&](int n, int at, const QString& wrong) {
        // Number and code go round by the remainders of n: row 350 gets number 1 + 2 = 3 and code
        // AB. A wrong value that begins with 9 replaces the number, another one the code.
        QVariantHash v { { QStringLiteral("IDRIF"), n }, { QStringLiteral("IDNUMERO"), qint64(1 + n % 3) },
            { QStringLiteral("CODICE"), codes[n % 2] } };
        if (n == at)
            v.insert(
                wrong.startsWith(QLatin1Char('9')) ? QStringLiteral("IDNUMERO") : QStringLiteral("CODICE"),
                wrong);
        return v;
    };
    const quint64 before = SqlRoundTrips();
    RunInTransaction(db, [&](SqlRunner& tx) {
        // at is 0 here and n starts at 1, so no row gets a wrong value in this first round.
        RowInserts rows(tx, refs);
        for (int n = 1; n <= Rows; ++n)
            rows.add(values(n, 0, {}));
        rows.flush();
    });
    // Taken after the commit, so the commit's own exchange is counted.
    const quint64 trips = SqlRoundTrips() - before;
    EXPECT_EQ(count(QStringLiteral("TTRIFERIMENTI")), Rows);
    // PostgreSQL: the questions, the rows with the commit; SQLite counts its statements, a row each
    EXPECT_LE(trips, corvan::testing::IsPostgresRun() ? 3u : quint64(Rows) + 10);

    struct Case {
        const char* what;
        const char* wrong;
        const char* refused;
    };
    const Case cases[] = {
        { "a number that does not exist", "9", "Riferimento inesistente: IDNUMERO 9 non esiste in TTNUMERI" },
        { "a code that does not exist", "ZZ", "Riferimento inesistente: CODICE ZZ non esiste in TTCODICI" },
    };
    for (const Case& c : cases) {
        for (const bool update : { false, true }) {
            SCOPED_TRACE(std::string(c.what) + (update ? " / updated" : " / inserted"));
            QString refused;
            try {
                RunInTransaction(db, [&](SqlRunner& tx) {
                    // Both writers are made in either round and one stays empty; flushing an empty
                    // one writes nothing.
                    RowInserts added(tx, refs);
                    RowUpdates changed(tx, refs, QStringLiteral("IDRIF"));
                    for (int n = 1; n <= Rows; ++n) {
                        if (update)
                            changed.add(values(n, 350, QString::fromLatin1(c.wrong)));
                        else
                            added.add(values(Rows + n, Rows + 350, QString::fromLatin1(c.wrong)));
                    }
                    // The refusal may come while rows are being added or as late as here: the rows
                    // are checked in groups and not one by one. Either way it leaves
                    // RunInTransaction, which undoes the batch.
                    added.flush();
                    changed.flush();
                });
            } catch (const Refusal& e) {
                refused = e.message();
            }
            EXPECT_EQ(refused, QString::fromUtf8(c.refused));
            EXPECT_EQ(count(QStringLiteral("TTRIFERIMENTI")), Rows);
            // Row 350 is the one whose update named the wrong value; it must still have its number
            // 3 and code AB.
            EXPECT_EQ(SqlRunner(db)
                          .scalar(QStringLiteral(
                              "SELECT COUNT(*) FROM TTRIFERIMENTI WHERE IDRIF = 350 AND IDNUMERO = 3 "
                              "AND CODICE = 'AB'"))
                          .toInt(),
                1);
        }
    }
}

// A SQLite schema made before its tables kept their own sequences has no triggers for them: its keys
// come from the sequence alone until the upgrade adds the triggers, and none is given twice either way.
TEST_F(EngineTest, KeysOfASchemaWithoutTheirTriggersAreNeverGivenTwiceBeforeOrAfterTheUpgrade)
{
    if (corvan::testing::IsPostgresRun())
        GTEST_SKIP() << "the triggers are SQLite's: PostgreSQL writes the sequence on every insert";
    SqlRunner sql(db);
    const QString triggers = QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger' AND tbl_name = 'TTVOCI'");
    // The table starts with two triggers. If their number or names change, the two DROP statements
    // below no longer bring about the old state.
    ASSERT_EQ(sql.scalar(triggers).toInt(), 2);
    sql.execDirect(QStringLiteral("DROP TRIGGER SQ_TTVOCI_D"));
    sql.execDirect(QStringLiteral("DROP TRIGGER SQ_TTVOCI_U"));
    // The triggers were dropped by direct statements, so the engine is told to forget what it
    // knows of the schema.
    sql.schemaChanged();
    // The whole series of steps runs without the triggers and ends with key 9.
    expectKeysWithoutGapsOrReuse();

    UpgradeSchema(db, SchemaKind::Body);
    EXPECT_EQ(sql.scalar(triggers).toInt(), 2);
    // The newest row is deleted by hand, not by a function, so nothing but a trigger or the
    // sequence can remember its key. The next insert gets 10, and the same again gives 11.
    sql.exec(QStringLiteral("DELETE FROM TTVOCI WHERE IDVOCE = 9"));
    EXPECT_EQ(insVoce(), QStringLiteral("10"));
    sql.exec(QStringLiteral("DELETE FROM TTVOCI WHERE IDVOCE = 10"));
    EXPECT_EQ(insVoce(), QStringLiteral("11"));
}

// Two connections inserting at once: every key from 1 up once, none twice, none left out.
TEST_F(EngineTest, InsertsFromTwoConnectionsAtOnceShareOneRunOfKeys)
{
    ServerSettings settings = ServerSettings::fromEnvironment();
    settings.engine = corvan::testing::IsPostgresRun() ? EngineKind::PostgreSQL : EngineKind::SQLite;
    settings.dataFolder = tdb.dataFolder();
    const QString user = tdb.schemaName();
    constexpr int Each = 25;
    // Both threads wait for each other after opening their connections, so that the inserts
    // overlap and do not run one after the other.
    std::barrier sync(2);
    std::atomic<int> failures { 0 };
    auto worker = [&](int me) {
        // The thread's own number is part of the name because Qt keeps connections by name for the
        // whole process.
        const QString conn = QStringLiteral("keys_%1_%2").arg(me).arg(quintptr(QThread::currentThreadId()));
        {
            QSqlDatabase c = OpenBodyConnection(settings, user, conn);
            const QString session = QString::number(me == 0 ? mario : luigi);
            sync.arrive_and_wait();
            for (int i = 0; i < Each; ++i) {
                const CallResult r = ExecuteCall(c, user, Pkg, QStringLiteral("fnTTVoceIns"),
                    { QStringLiteral("Voce %1 %2").arg(me).arg(i), QString(), QString(), QString(), QString(), session, QString() });
                if (r.result != 1)
                    ++failures;
            }
        }
        CloseConnection(conn);
    };
    std::thread a(worker, 0), b(worker, 1);
    a.join();
    b.join();
    EXPECT_EQ(failures.load(), 0);
    SqlRunner sql(db);
    // Fifty rows, fifty different keys, the lowest 1 and the highest 50: together these leave no
    // room for a gap.
    EXPECT_EQ(count(QStringLiteral("TTVOCI")), 2 * Each);
    EXPECT_EQ(sql.scalar(QStringLiteral("SELECT COUNT(DISTINCT IDVOCE) FROM TTVOCI")).toInt(), 2 * Each);
    EXPECT_EQ(sql.scalar(QStringLiteral("SELECT MIN(IDVOCE) FROM TTVOCI")).toInt(), 1);
    EXPECT_EQ(sql.scalar(QStringLiteral("SELECT MAX(IDVOCE) FROM TTVOCI")).toInt(), 2 * Each);
}

// A new row goes in one exchange on PostgreSQL when the call's checks would pass; otherwise the call
// is judged the usual way, with the same outcome on both engines: the same refusals, nothing written
// by a refused insert, the session touched or ended as any call does.
TEST_F(EngineTest, ANewRowIsOneExchangeOrJudgedAsAnyCallWhenItsChecksWouldNotPass)
{
    const bool pg = corvan::testing::IsPostgresRun();
    insVoce(); // the statements prepared once
    auto tab = [&](const char* fn, qint64 session) {
        return ExecuteCall(db, tdb.schemaUser(), QStringLiteral("pkUtilityCont"), QString::fromLatin1(fn),
            { QStringLiteral("TTVOCI"), s(session) });
    };
    // The time the engine last saw the session, as stored. The stamps are texts that sort by time,
    // so they can be compared directly.
    auto seen = [&](qint64 session) {
        return SqlRunner(db)
            .scalar(QStringLiteral("SELECT DTAULTIMO FROM CFSESSIONI WHERE CODSESSIONE = ?"), { session })
            .toString();
    };
    struct Case {
        const char* what;
        std::function<qint64()> session; // the inserting session, after what happened before
        const char* refused; // nullptr: inserted; %1 the session
        bool oneExchange; // PostgreSQL
        std::function<void(qint64)> after;
    };
    // session() brings about the state and returns the session that will insert; it runs before
    // counting starts, so its own exchanges do not weigh. oneExchange says whether the short way
    // is open: it is not when the session must be touched or ended, when the table is held by
    // another, or when a lapsed holder has to be judged.
    const Case cases[] = {
        { "a session seen just now",
            [&] { return BeginSession(db, 3, QStringLiteral("ANNA"), QStringLiteral("PC03")); }, nullptr,
            true, {} },
        // a call judged the usual way would not touch it yet
        { "a session seen a little less than the touch interval ago",
            [&] {
                const qint64 anna = BeginSession(db, 3, QStringLiteral("ANNA"), QStringLiteral("PC03"));
                // Three seconds short of the interval leave the test time to reach its insert
                // before the session would have to be touched.
                seenAgo(anna, SessionTouchSeconds - 3);
                return anna;
            },
            nullptr, true, {} },
        { "a session seen a minute ago, touched by the call",
            [&] {
                const qint64 anna = BeginSession(db, 3, QStringLiteral("ANNA"), QStringLiteral("PC03"));
                // A minute is past the touch interval and well within the timeout, so the call
                // goes on but has to write the session's time, which takes the longer way.
                backdate(anna, 1);
                return anna;
            },
            nullptr, false, [&](qint64 anna) { EXPECT_GE(seen(anna), UtcTimestamp(-5)); } },
        { "the whole table held by another session",
            [&] {
                EXPECT_EQ(tab("fnRLkTab", luigi).result, 1);
                return mario;
            },
            "La tabella TTVOCI è in uso dall'utente LUIGI sulla postazione PC02", false,
            [&](qint64) { EXPECT_EQ(tab("fnRlsTab", luigi).result, 1); } },
        { "the whole table held by this session",
            [&] {
                EXPECT_EQ(tab("fnRLkTab", mario).result, 1);
                return mario;
            },
            nullptr, true, [&](qint64) { EXPECT_EQ(tab("fnRlsTab", mario).result, 1); } },
        { "the whole table held by a session silent for the timeout",
            [&] {
                const qint64 anna = BeginSession(db, 3, QStringLiteral("ANNA"), QStringLiteral("PC03"));
                EXPECT_EQ(tab("fnRLkTab", anna).result, 1);
                // The holder's lock counts as free after ten minutes of silence, so mario's insert
                // is granted, though not in a single exchange.
                backdate(anna, 10);
                return mario;
            },
            nullptr, false, {} },
        { "a session ended by log-out",
            [&] {
                const qint64 anna = BeginSession(db, 3, QStringLiteral("ANNA"), QStringLiteral("PC03"));
                EndSession(db, anna);
                return anna;
            },
            "La sessione %1 non è aperta: rientrare nel programma", false, {} },
        { "a session silent for the timeout, ended by the call",
            [&] {
                const qint64 anna = BeginSession(db, 3, QStringLiteral("ANNA"), QStringLiteral("PC03"));
                backdate(anna, 10);
                return anna;
            },
            "Sessione scaduta: accedere di nuovo", false,
            [&](qint64 anna) {
                EXPECT_FALSE(
                    SqlRunner(db)
                        .scalar(
                            QStringLiteral("SELECT DTAFINE FROM CFSESSIONI WHERE CODSESSIONE = ?"), { anna })
                        .isNull());
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const qint64 session = c.session();
        const qint64 rows = count(QStringLiteral("TTVOCI"));
        // Read after session() and after the count, with nothing but the call itself between the
        // two readings.
        const quint64 before = SqlRoundTrips();
        const CallResult r = call(QStringLiteral("fnTTVoceIns"),
            { QStringLiteral("Nuova"), QStringLiteral("1,00"), QString(), QString(), QString(), s(session),
                QString() });
        const quint64 trips = SqlRoundTrips() - before;
        if (c.refused) {
            EXPECT_EQ(r.result, 0);
            EXPECT_EQ(r.errDiag, QString::fromUtf8(c.refused).arg(session));
            EXPECT_EQ(count(QStringLiteral("TTVOCI")), rows);
        } else {
            EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
            EXPECT_EQ(count(QStringLiteral("TTVOCI")), rows + 1);
            // The new row must carry the session that inserted it, in the one-exchange way as in
            // the usual one.
            EXPECT_EQ(SqlRunner(db)
                          .scalar(QStringLiteral("SELECT CODSESSIONE FROM TTVOCI WHERE IDVOCE = ?"),
                              { r.values.value(6).toLongLong() })
                          .toLongLong(),
                session);
        }
        // SQLite runs in the process and counts statements, so the number is compared on
        // PostgreSQL only.
        if (pg && c.oneExchange) {
            EXPECT_EQ(trips, 1u);
        }
        // Frees the table where a case locked it, which the next case needs, and in others checks
        // what became of the session.
        if (c.after)
            c.after(session);
    }
}

// An update of a locked row goes in one exchange on PostgreSQL when its lock's checks would pass, the
// lock let go with it; otherwise the call is judged the usual way, with the same outcome on both
// engines: the same refusals, the row and its lock as they were after a refusal.
TEST_F(EngineTest, AnUpdateIsOneExchangeOrJudgedAsAnyCallWhenItsChecksWouldNotPass)
{
    const bool pg = corvan::testing::IsPostgresRun();
    auto tab = [&](const char* fn, qint64 session) {
        return ExecuteCall(db, tdb.schemaUser(), QStringLiteral("pkUtilityCont"), QString::fromLatin1(fn),
            { QStringLiteral("TTVOCI"), s(session) });
    };
    const QString changed
        = QStringLiteral("Il record è stato modificato da un altro utente: aggiornare i dati e riprovare");
    const QString notLocked
        = QStringLiteral("Il record %1 non è bloccato da questa sessione: aggiornare i dati e riprovare");
    struct Case {
        const char* what;
        std::function<qint64(const QString& id)> before; // the updating session, after what happened
        QString refused; // empty: written; %1 the key
        bool oneExchange; // PostgreSQL
    };
    // before() prepares the row and returns the session that updates. The short way is expected
    // where the lock is the session's own, the stamp agrees, the session needs no touch and no
    // other session's lock of the table has to be judged.
    const Case cases[] = {
        { "locked by a session seen just now",
            [&](const QString& id) {
                EXPECT_EQ(lock(id, mario, stampOf(id)).result, 1);
                return mario;
            },
            {}, true },
        { "locked by a session seen a little less than the touch interval ago",
            [&](const QString& id) {
                EXPECT_EQ(lock(id, mario, stampOf(id)).result, 1);
                seenAgo(mario, SessionTouchSeconds - 3);
                return mario;
            },
            {}, true },
        { "locked by a session seen a minute ago",
            [&](const QString& id) {
                EXPECT_EQ(lock(id, mario, stampOf(id)).result, 1);
                backdate(mario, 1);
                return mario;
            },
            {}, false },
        { "locked while the whole table is held by the same session",
            [&](const QString& id) {
                // The row is locked first and the table after it, by the same session. A
                // whole-table lock of one's own does not stand in the way.
                EXPECT_EQ(lock(id, mario, stampOf(id)).result, 1);
                EXPECT_EQ(tab("fnRLkTab", mario).result, 1);
                return mario;
            },
            {}, true },
        { "locked after the whole table's holder went silent for the timeout",
            [&](const QString& id) {
                // The lapsed holder's lock is still recorded when mario updates. It does not stop
                // him, but its age has to be judged, so the call takes the longer way.
                const qint64 anna = BeginSession(db, 3, QStringLiteral("ANNA"), QStringLiteral("PC03"));
                EXPECT_EQ(tab("fnRLkTab", anna).result, 1);
                backdate(anna, 10);
                EXPECT_EQ(lock(id, mario, stampOf(id)).result, 1);
                return mario;
            },
            {}, false },
        { "never locked", [&](const QString&) { return mario; }, notLocked, false },
        { "locked by another session",
            [&](const QString& id) {
                EXPECT_EQ(lock(id, luigi, stampOf(id)).result, 1);
                return mario;
            },
            QStringLiteral("Record in uso dall'utente LUIGI sulla postazione PC02"), false },
        { "changed without a lock since it was locked",
            [&](const QString& id) {
                EXPECT_EQ(lock(id, mario, stampOf(id)).result, 1);
                SqlRunner(db).exec(QStringLiteral("UPDATE TTVOCI SET TMSLOCK = ? WHERE IDVOCE = ?"),
                    { NewLockStamp(), id.toLongLong() });
                return mario;
            },
            changed, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // a row and two sessions of their own for each case
        mario = BeginSession(db, 1, QStringLiteral("MARIO"), QStringLiteral("PC01"));
        luigi = BeginSession(db, 2, QStringLiteral("LUIGI"), QStringLiteral("PC02"));
        const QString id = insVoce();
        const qint64 session = c.before(id);
        const QString stamp = stampOf(id);
        // Counted after before(), which may have left a lock of the row, one of the table, both or
        // none. A refused update must leave this number as it is.
        const qint64 locks = count(QStringLiteral("CFLOCKS"));
        const quint64 before = SqlRoundTrips();
        const CallResult r = upd(id, session, QStringLiteral("Cambiata‡Geändert"), QStringLiteral("7,00"));
        const quint64 trips = SqlRoundTrips() - before;
        if (c.refused.isEmpty()) {
            EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
            EXPECT_EQ(desOf(id), QStringLiteral("Cambiata"));
            EXPECT_NE(stampOf(id), stamp);
            // Looks for the row's own key and not for an empty table, because a lock of the whole
            // table held by mario or by the silent session stays.
            EXPECT_EQ(SqlRunner(db)
                          .scalar(QStringLiteral("SELECT COUNT(*) FROM CFLOCKS WHERE CHIAVE = ?"), { id })
                          .toInt(),
                0)
                << "the row's lock is let go";
            // Whether the call touched the session or found it fresh enough, the time stored must
            // lie within the touch interval afterwards.
            EXPECT_GE(SqlRunner(db)
                          .scalar(QStringLiteral("SELECT DTAULTIMO FROM CFSESSIONI WHERE CODSESSIONE = ?"),
                              { session })
                          .toString(),
                UtcTimestamp(-SessionTouchSeconds));
        } else {
            EXPECT_EQ(r.result, 0);
            EXPECT_EQ(r.errDiag, c.refused.contains(QLatin1String("%1")) ? c.refused.arg(id) : c.refused);
            EXPECT_EQ(desOf(id), QStringLiteral("Voce"));
            EXPECT_EQ(stampOf(id), stamp);
            EXPECT_EQ(count(QStringLiteral("CFLOCKS")), locks);
        }
        if (pg && c.oneExchange) {
            EXPECT_EQ(trips, 1u);
        }
        // Frees the table for the next case. Where mario does not hold it the call changes
        // nothing.
        tab("fnRlsTab", mario);
    }
}

// An entity row that names other tables' rows goes in one exchange on PostgreSQL too, the rows it
// names asked by its own statement; one naming a row that does not exist is refused naming the column
// and the value, and nothing is written.
TEST_F(EngineTest, AnEntityWriteNamingOtherRowsIsOneExchangeOrRefusedNamingTheMissingOne)
{
    const bool pg = corvan::testing::IsPostgresRun();
    namedRows(2);
    // The arguments are the number, the code, the session and the place of the new key, so the key
    // comes back as the fourth value.
    auto ins = [&](const QString& number, const QString& code) {
        return call(QStringLiteral("fnTTRifIns"), { number, code, s(mario), QString() });
    };
    auto rowOf = [&](const QString& id) {
        // The lambda reaches into the row without asking whether there is one; it is called only
        // when there is, and a missing row gives an empty text.
        const auto row = SqlRunner(db).firstRow(
            QStringLiteral("SELECT IDNUMERO, CODICE FROM TTRIFERIMENTI WHERE IDRIF = ?"),
            { id.toLongLong() });
        // a null number reads as 0
        const auto text
            = [&](int i) { return row->value(i).isNull() ? QString() : row->value(i).toString(); };
        return row ? text(0) + QLatin1Char('|') + text(1) : QString();
    };
    // This first row, number 2 and code CD, is the one updated in the cases below. The insert
    // after it leaves its statements prepared, so that preparing them is not counted.
    const QString id = ins(QStringLiteral("2"), QStringLiteral("CD")).values.value(3);
    ins(QStringLiteral("1"), QStringLiteral("AB")); // the statements prepared once
    struct Case {
        const char* what;
        const char* number;
        const char* code;
        const char* refused; // nullptr: written
    };
    // An empty number and code become null, and null names no row, so that case passes without
    // anything to look up.
    const Case cases[] = {
        { "both rows named exist", "1", "AB", nullptr },
        { "none named", "", "", nullptr },
        { "a number that does not exist", "9", "AB",
            "Riferimento inesistente: IDNUMERO 9 non esiste in TTNUMERI" },
        { "a code that does not exist", "1", "ZZ",
            "Riferimento inesistente: CODICE ZZ non esiste in TTCODICI" },
    };
    for (const Case& c : cases) {
        const QString number = QString::fromLatin1(c.number), code = QString::fromLatin1(c.code);
        for (const bool update : { false, true }) {
            SCOPED_TRACE(std::string(c.what) + (update ? " / updated" : " / inserted"));
            const QString before = rowOf(id);
            const qint64 rows = count(QStringLiteral("TTRIFERIMENTI"));
            if (update) {
                // The stamp is sent empty and accepted, because TTRIFERIMENTI is declared without
                // a lock stamp.
                ASSERT_EQ(
                    call(QStringLiteral("fnTTRifRLkDph"), { id, s(mario), QString(), QString() }).result, 1);
            }
            const quint64 trips = SqlRoundTrips();
            const CallResult r = update ? call(QStringLiteral("fnTTRifUpd"), { id, number, code, s(mario) })
                                        : ins(number, code);
            const quint64 took = SqlRoundTrips() - trips;
            if (c.refused) {
                EXPECT_EQ(r.result, 0);
                EXPECT_EQ(r.errDiag, QString::fromUtf8(c.refused));
                EXPECT_EQ(rowOf(id), before);
                EXPECT_EQ(count(QStringLiteral("TTRIFERIMENTI")), rows);
                // A refused update leaves the lock with its session, so it has to be released here
                // or it would still count at the end of the test.
                if (update) {
                    ASSERT_EQ(call(QStringLiteral("fnTTRifRls"), { id, s(mario) }).result, 1);
                }
                continue;
            }
            EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
            EXPECT_EQ(update ? rowOf(id) : rowOf(r.values.value(3)), number + QLatin1Char('|') + code);
            EXPECT_EQ(count(QStringLiteral("TTRIFERIMENTI")), rows + (update ? 0 : 1));
            // Whether a number and a code are named or neither, an insert and an update each take
            // one exchange, the look-up of the named rows included.
            if (pg) {
                EXPECT_EQ(took, 1u);
            }
        }
    }
    EXPECT_EQ(count(QStringLiteral("CFLOCKS")), 0);
}

// A body made before its tables had sequences of their own on PostgreSQL: its keys came from
// CFSEQUENZE, and after the upgrade the table's sequence goes on above them and above the rows
// written with keys of their own, never giving one twice (on SQLite the same keys, with no sequence).
TEST_F(EngineTest, KeysGoOnAboveTheRowsOfABodyUpgradedToSequences)
{
    SqlRunner sql(db);
    if (corvan::testing::IsPostgresRun()) {
        // PostgreSQL keeps the sequence under a name in lower case, since the name was given
        // unquoted.
        EXPECT_TRUE(sql.exists(
            QStringLiteral("SELECT 1 FROM pg_class WHERE relname = 'sq_ttvoci' AND relkind = 'S'")));
        // Without its sequence the table is as in a body made earlier, and the keys up to the
        // upgrade come from the engine's own table.
        sql.execDirect(QStringLiteral("DROP SEQUENCE SQ_TTVOCI"));
        sql.schemaChanged();
    }
    EXPECT_EQ(insVoce(), QStringLiteral("1"));
    EXPECT_EQ(insVoce(), QStringLiteral("2"));
    // Takes key 3 without a row for it. The upgrade must therefore go by the last number given and
    // not by the highest key among the rows, which is 2.
    RunInTransaction(db, [](SqlRunner& tx) { EXPECT_EQ(NextId(tx, QStringLiteral("TTVOCI")), 3); });
    UpgradeSchema(db, SchemaKind::Body);
    EXPECT_EQ(insVoce(), QStringLiteral("4")) << "above the value taken last";
    // rows written with keys of their own, as an import writes them, then the sequence raised
    RunInTransaction(db, [](SqlRunner& tx) {
        InsertRow(tx, *FindTable(QStringLiteral("TTVOCI")),
            { { QStringLiteral("IDVOCE"), 40 }, { QStringLiteral("DESVOCE"), QStringLiteral("Importata") } });
        // InsertRow with a key of its own does not move the sequence, so an import has to raise it
        // by hand, or the numbers up to 40 would be given again.
        RaiseSequence(tx, QStringLiteral("TTVOCI"), 40);
        RaiseSequence(tx, QStringLiteral("TTVOCI"), 12); // never lowered
    });
    EXPECT_EQ(insVoce(), QStringLiteral("41"));
    UpgradeSchema(db, SchemaKind::Body);
    EXPECT_EQ(insVoce(), QStringLiteral("42")) << "an upgrade of a body that has its sequence keeps it";
    // The five keys 43 to 47 are taken at once, though no rows are written under them, and the
    // next insert gets 48.
    RunInTransaction(db, [](SqlRunner& tx) { EXPECT_EQ(ReserveIds(tx, QStringLiteral("TTVOCI"), 5), 43); });
    EXPECT_EQ(insVoce(), QStringLiteral("48"));
}

// Keys taken many at once while other sessions insert into the table: each run of keys is
// consecutive and none of its keys is given to another row.
TEST_F(EngineTest, KeysTakenManyAtOnceStayConsecutiveWhileOthersInsert)
{
    const ServerSettings settings = runSettings();
    const QString user = tdb.schemaName();
    // Two threads insert 60 rows each while the main one takes 15 runs of 40 keys: 120 single keys
    // and 600 in runs, 720 in all.
    constexpr int Inserts = 60, Runs = 15, Each = 40;
    std::barrier sync(3);
    std::atomic<int> failures { 0 };
    // One list for each inserting thread and a third used by the main thread alone, so none of
    // them needs a lock; they are read after the threads are joined.
    std::vector<qint64> inserted[2];
    std::vector<qint64> firsts;
    auto inserter = [&](int me) {
        const QString conn = QStringLiteral("ins_%1_%2").arg(me).arg(quintptr(QThread::currentThreadId()));
        {
            QSqlDatabase c = OpenBodyConnection(settings, user, conn);
            sync.arrive_and_wait();
            for (int i = 0; i < Inserts; ++i) {
                const CallResult r = ExecuteCall(c, user, Pkg, QStringLiteral("fnTTVoceIns"),
                    { QStringLiteral("Voce"), QString(), QString(), QString(), QString(),
                        s(me == 0 ? mario : luigi), QString() });
                if (r.result != 1)
                    ++failures;
                else
                    inserted[me].push_back(r.values.value(6).toLongLong());
            }
        }
        CloseConnection(conn);
    };
    std::thread a(inserter, 0), b(inserter, 1);
    {
        const QString conn = QStringLiteral("reserve_%1").arg(quintptr(QThread::currentThreadId()));
        {
            QSqlDatabase c = OpenBodyConnection(settings, user, conn);
            sync.arrive_and_wait();
            // Each run is taken in a transaction of its own, which lets the inserts of the other
            // connections in between two runs.
            for (int i = 0; i < Runs; ++i)
                RunInTransaction(c,
                    [&](SqlRunner& tx) { firsts.push_back(ReserveIds(tx, QStringLiteral("TTVOCI"), Each)); });
        }
        CloseConnection(conn);
    }
    a.join();
    b.join();
    EXPECT_EQ(failures.load(), 0);
    QSet<qint64> given;
    for (const auto& keys : inserted)
        for (const qint64 k : keys)
            given.insert(k);
    EXPECT_EQ(given.size(), 2 * Inserts);
    // Goes through the 40 keys of each run from its first: a key already seen belongs to an insert
    // or to an earlier run.
    for (const qint64 first : firsts)
        for (qint64 k = first; k < first + Each; ++k) {
            EXPECT_FALSE(given.contains(k)) << "key " << k << " of the run from " << first;
            given.insert(k);
        }
    EXPECT_EQ(given.size(), 2 * Inserts + Runs * Each) << "no two runs share a key";
}

// A lock of the whole table taken while other sessions insert into it: every insert either went in
// before the lock was granted or is refused naming its holder; none lands under the lock.
TEST_F(EngineTest, InsertsRacingAWholeTableLockLandBeforeItOrAreRefused)
{
    const ServerSettings settings = runSettings();
    const QString user = tdb.schemaName();
    constexpr int Inserters = 4;
    std::vector<qint64> sessions;
    for (int i = 0; i < Inserters; ++i)
        sessions.push_back(
            BeginSession(db, 10 + i, QStringLiteral("UTENTE%1").arg(i), QStringLiteral("PC1%1").arg(i)));
    // The inserters and the thread that takes the lock, which is the main one, hence one more.
    std::barrier sync(Inserters + 1);
    std::atomic<bool> granted { false }, stop { false };
    std::atomic<int> failures { 0 }, refusedAfter { 0 };
    // -1 until the lock is granted, so that a lock never granted cannot pass for a count of rows.
    std::atomic<qint64> rowsAtGrant { -1 };
    std::vector<std::thread> threads;
    for (int me = 0; me < Inserters; ++me)
        threads.emplace_back([&, me] {
            const QString conn
                = QStringLiteral("race_%1_%2").arg(me).arg(quintptr(QThread::currentThreadId()));
            {
                QSqlDatabase c = OpenBodyConnection(settings, user, conn);
                sync.arrive_and_wait();
                // Inserts without a pause until told to stop, so that the request for the lock
                // falls among inserts under way.
                while (!stop) {
                    const CallResult r = ExecuteCall(c, user, Pkg, QStringLiteral("fnTTVoceIns"),
                        { QStringLiteral("Voce"), QString(), QString(), QString(), QString(),
                            s(sessions[size_t(me)]), QString() });
                    if (r.result == 1)
                        continue;
                    // One refusal is allowed, the one naming mario as holder of the table;
                    // anything else counts as a failure. Refusals are counted only once the lock
                    // is known to be granted.
                    if (!r.errDiag.startsWith(QStringLiteral("La tabella TTVOCI è in uso dall'utente MARIO")))
                        ++failures;
                    else if (granted)
                        ++refusedAfter;
                }
            }
            CloseConnection(conn);
        });
    {
        const QString conn = QStringLiteral("holder_%1").arg(quintptr(QThread::currentThreadId()));
        {
            QSqlDatabase c = OpenBodyConnection(settings, user, conn);
            sync.arrive_and_wait();
            // A head start for the inserters, without which the check that rows were written
            // before the lock could fail.
            QThread::msleep(50);
            const CallResult r = ExecuteCall(c, user, QStringLiteral("pkUtilityCont"),
                QStringLiteral("fnRLkTab"), { QStringLiteral("TTVOCI"), s(mario) });
            EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
            // Counted under the lock, before the flag is set. An insert still on its way at that
            // moment would raise the number later, and the last check would find it.
            rowsAtGrant = SqlRunner(c).scalar(QStringLiteral("SELECT COUNT(*) FROM TTVOCI")).toLongLong();
            granted = true;
            QThread::msleep(150);
        }
        CloseConnection(conn);
    }
    // Waits until at least as many refusals as there are inserters have been seen under the lock.
    // A failure ends the wait as well, since an inserter that meets other errors might never add
    // to the count.
    while (refusedAfter.load() < Inserters && failures.load() == 0)
        QThread::msleep(10);
    stop = true;
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_GT(rowsAtGrant.load(), 0) << "the inserts ran before the lock";
    // The count at the end must be the one made under the lock, as mario never let the table go.
    EXPECT_EQ(count(QStringLiteral("TTVOCI")), rowsAtGrant.load()) << "none under the lock";
}

TEST_F(EngineTest, TypedKeysAreCheckedForDuplicatesAndRunTheEntityChecks)
{
    // Sent in lower case and returned as AB: the entity's check changes the key before it is
    // stored, and the caller is told the key as it is in the table.
    CallResult r = call(QStringLiteral("fnTTCodiceIns"), { QStringLiteral("ab"), QStringLiteral("Prima"), s(mario), QString() });
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    EXPECT_EQ(r.values.value(3), QStringLiteral("AB"));
    r = call(QStringLiteral("fnTTCodiceIns"), { QStringLiteral("AB"), QStringLiteral("Seconda"), s(mario), QString() });
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.errDiag, QStringLiteral("Esiste già un record con la chiave AB in TTCODICI"));
    // Read directly because the helper for stamps reads TTVOCI.
    const QString stamp = SqlRunner(db).scalar(QStringLiteral("SELECT TMSLOCK FROM TTCODICI WHERE CODICE = 'AB'")).toString();
    ASSERT_EQ(call(QStringLiteral("fnTTCodiceRLkDph"), { QStringLiteral("AB"), s(luigi), stamp, QString() }).result, 1);
    // The refusal of the entity's check leaves luigi's lock in place, so the good update further
    // down needs no new lock.
    r = call(QStringLiteral("fnTTCodiceUpd"), { QStringLiteral("AB"), QStringLiteral("VIETATO"), s(luigi) });
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.errDiag, QStringLiteral("Descrizione non ammessa"));
    r = call(QStringLiteral("fnTTCodiceUpd"), { QStringLiteral("AB"), QStringLiteral("Cambiata"), s(luigi) });
    EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
    QSqlQuery q = SqlRunner(db).query(QStringLiteral("SELECT DESCODICE, CODSES FROM TTCODICI"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("Cambiata"));
    // The update records its session in CODSES, the column named in the declaration of this
    // table's stamp; the insert had left mario there.
    EXPECT_EQ(q.value(1).toLongLong(), luigi);
}

TEST_F(EngineTest, OnlyAResultOfOneOrMoreCommits)
{
    struct Case {
        int result;
        bool committed;
    };
    // The numbers on both sides of the line between 0 and 1, and larger ones that callers may use
    // as codes: from 1 up the row is kept, whatever the number.
    const Case cases[] = { { -1, false }, { 0, false }, { 1, true }, { 2, true }, { 499, true }, { 500, true }, { 501, true }, { 600, true } };
    qint64 rows = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        // The place of the output is left off: fewer arguments than parameters are accepted, and
        // the output still comes back.
        const CallResult r = call(QStringLiteral("fnEsito"), { QString::number(c.result), QStringLiteral("t") });
        EXPECT_EQ(r.result, c.result);
        EXPECT_EQ(r.errDiag, QStringLiteral("diagnostica"));
        EXPECT_EQ(r.warning, QStringLiteral("avviso"));
        EXPECT_EQ(r.alert, QStringLiteral("domanda"));
        EXPECT_EQ(r.values.value(2), QStringLiteral("eco:t"));
        EXPECT_EQ(r.values.value(0), QString::number(c.result)) << "inputs come back as sent";
        // committed adds 1 or 0, so rows is the number of log rows expected after this call.
        rows += c.committed;
        EXPECT_EQ(count(QStringLiteral("TTLOG")), rows);
    }
}

TEST_F(EngineTest, AFailureLeavesNoPartialWrite)
{
    // The exception comes out of the call as it was thrown, not turned into a result, and the row
    // written before it is gone.
    EXPECT_THROW(call(QStringLiteral("fnEccezione"), { QStringLiteral("x") }), std::runtime_error);
    EXPECT_EQ(count(QStringLiteral("TTLOG")), 0);
    try {
        call(QStringLiteral("fnErroreSql"), { QStringLiteral("x") });
        ADD_FAILURE() << "no SqlError";
    } catch (const SqlError& e) {
        // The case is ignored because PostgreSQL reports names in lower case.
        EXPECT_TRUE(e.message().contains(QStringLiteral("TABELLA_INESISTENTE"), Qt::CaseInsensitive)) << e.what();
    }
    EXPECT_EQ(count(QStringLiteral("TTLOG")), 0);
    // The connection works on after the failures (PostgreSQL's aborted transaction is gone).
    EXPECT_EQ(call(QStringLiteral("fnEsito"), { QStringLiteral("1"), QStringLiteral("ok") }).result, 1);
    EXPECT_EQ(count(QStringLiteral("TTLOG")), 1);

    // The outer call succeeds and keeps its row, while the row of the failed inner one is gone: a
    // nested call is undone on its own.
    const CallResult nested = call(QStringLiteral("fnAnnidata"), {});
    EXPECT_EQ(nested.result, 1);
    EXPECT_EQ(SqlRunner(db).scalar(QStringLiteral("SELECT COUNT(*) FROM TTLOG WHERE TESTO = 'interna'")).toInt(), 0);
    EXPECT_EQ(SqlRunner(db).scalar(QStringLiteral("SELECT COUNT(*) FROM TTLOG WHERE TESTO = 'esterna'")).toInt(), 1);
}

TEST_F(EngineTest, UnknownFunctionsAndSurplusArgumentsThrow)
{
    EXPECT_THROW(call(QStringLiteral("fnNonEsiste"), {}), UnknownFunction);
    // Four arguments for three parameters. A surplus one is an error of the program and throws,
    // where a wrong value would be a refusal with a diagnostic.
    EXPECT_THROW(call(QStringLiteral("fnEsito"), { QStringLiteral("1"), QStringLiteral("a"), QString(), QStringLiteral("extra") }), DbError);
    ASSERT_NE(FindFunction(QStringLiteral("PKTEST"), QStringLiteral("FNTTVOCEINS")), nullptr) << "names ignore case";
    EXPECT_EQ(FindFunction(QStringLiteral("pkTest.fnTTVoceIns"))->parameterCount(), 9);
    EXPECT_EQ(count(QStringLiteral("TTLOG")), 0);
}

TEST_F(EngineTest, WholeTableLocksBelongToOneSession)
{
    const QString id = insVoce();
    const QString stamp = stampOf(id);
    auto tab = [&](const char* fn, const QString& table, qint64 session) {
        return ExecuteCall(db, tdb.schemaUser(), QStringLiteral("pkUtilityCont"), QString::fromLatin1(fn), { table, s(session) });
    };
    // The table's name is given in lower case here and in upper case below: both must mean the
    // same lock.
    ASSERT_EQ(tab("fnRLkTab", QStringLiteral("ttvoci"), mario).result, 1);
    CallResult r = tab("fnRLkTab", QStringLiteral("TTVOCI"), luigi);
    EXPECT_EQ(r.result, 0);
    EXPECT_TRUE(r.errDiag.contains(QStringLiteral("MARIO"))) << r.errDiag.toStdString();
    // A lock of the whole table stands in the way of its single rows too, with a message that
    // names the table and not the record.
    r = lock(id, luigi, stamp);
    EXPECT_EQ(r.result, 0);
    EXPECT_TRUE(r.errDiag.startsWith(QStringLiteral("La tabella TTVOCI è in uso dall'utente MARIO")));
    EXPECT_EQ(lock(id, mario, stamp).result, 1) << "the holder of the table may lock its rows";
    // Answers 1 without letting go of anything, as a release of a row's lock by a stranger does.
    EXPECT_EQ(tab("fnRlsTab", QStringLiteral("TTVOCI"), luigi).result, 1);
    EXPECT_EQ(tab("fnRLkTab", QStringLiteral("TTVOCI"), luigi).result, 0) << "only the holder releases";
    EXPECT_EQ(tab("fnRlsTab", QStringLiteral("TTVOCI"), mario).result, 1);
    // The table is free now, but mario still has the row he locked under it. A lock of the whole
    // table needs every row of it free of other sessions.
    r = tab("fnRLkTab", QStringLiteral("TTVOCI"), luigi);
    EXPECT_EQ(r.result, 0) << "a row of it is still held by MARIO";
    EXPECT_TRUE(r.errDiag.contains(QStringLiteral("MARIO")));
    EXPECT_EQ(tab("fnRLkTab", QStringLiteral("NONESISTE"), luigi).result, 0);
}

// The locks of many rows read a few hundred keys to a statement: every row's holder is found whichever
// statement asked for it, a lock of the whole table covers every key, a session no longer seen holds
// nothing, and the release lets go of this session's and the dead sessions' locks only.
TEST_F(EngineTest, LocksOfManyRowsAreCheckedAndReleasedInBatches)
{
    const qint64 gone = BeginSession(db, 3, QStringLiteral("GINO"), QStringLiteral("PC03"));
    // A day of silence is far beyond the timeout, so this session's lock below is one of the dead.
    backdate(gone, 24 * 60);
    const QString table = QStringLiteral("TTVOCI");
    QStringList keys;
    // 1200 keys need several statements, and the rows examined lie at the start, around 500,
    // around 1000 and at the very end, where a fault in cutting the list would show.
    for (int k = 1; k <= 1200; ++k)
        keys << LockKey({k});
    const struct {
        int key;
        qint64 holder; // 0: nobody
        bool refusedToMario;
    } rows[] = {
        {1, 0, false},      {2, 0, false},    {499, luigi, true}, {500, mario, false}, {501, luigi, true},
        {999, gone, false}, {1001, luigi, true}, {1200, mario, false},
    };
    RunInTransaction(db, [&](SqlRunner& sql) {
        for (const auto& r : rows)
            if (r.holder != 0)
                RecordLock(sql, table, LockKey({r.key}), r.holder);
    });
    RunInTransaction(db, [&](SqlRunner& sql) {
        // Made once for the whole list, after which the questions below are answered from what it
        // has read.
        const LockChecks locks(sql, table, keys);
        for (const auto& r : rows) {
            SCOPED_TRACE(r.key);
            const auto held = locks.rowLock(LockKey({r.key}));
            // The lock of the dead session is found and named here; it is refuseHeldByOthers that
            // does not count it. A missing lock stands as 0.
            EXPECT_EQ(held ? held->session : 0, r.holder);
            bool refused = false;
            try {
                locks.refuseHeldByOthers(LockKey({r.key}), mario);
            } catch (const Refusal& e) {
                refused = true;
                EXPECT_TRUE(e.message().contains(QStringLiteral("LUIGI"))) << e.message().toStdString();
            }
            EXPECT_EQ(refused, r.refusedToMario);
        }
    });
    RunInTransaction(db, [&](SqlRunner& sql) {
        // The key "*" stands for the whole table. The check finds it although it is not among the
        // keys asked for: key 1 has no lock of its own and key 1200 is mario's, and he is refused
        // both.
        RecordLock(sql, table, QStringLiteral("*"), luigi);
        const LockChecks locks(sql, table, {LockKey({1}), LockKey({1200})});
        for (int key : {1, 1200})
            EXPECT_THROW(locks.refuseHeldByOthers(LockKey({key}), mario), Refusal) << "the whole table is Luigi's";
        EXPECT_NO_THROW(locks.refuseHeldByOthers(LockKey({1}), luigi));
        // Removed by hand, so that the release tested next deals with the locks of rows alone.
        sql.exec(QStringLiteral("DELETE FROM CFLOCKS WHERE CHIAVE = '*'"));
    });
    RunInTransaction(db, [&](SqlRunner& sql) { ReleaseLocks(sql, table, keys, mario); });
    SqlRunner sql(db);
    for (const auto& r : rows) {
        SCOPED_TRACE(r.key);
        // Of the holders only luigi is both alive and another session, so his locks are the ones
        // that stay; mario's and those of the silent session go.
        const bool kept = r.holder == luigi;
        EXPECT_EQ(sql.exists(QStringLiteral("SELECT 1 FROM CFLOCKS WHERE TABELLA = ? AND CHIAVE = ?"), { table, LockKey({r.key}) }), kept);
    }
}

// Two bodies side by side (two schemas of one PostgreSQL database): a lock check running in one body
// does not hold up the same check in the other.
TEST_F(EngineTest, LockChecksOfOneBodyDoNotWaitForAnother)
{
    // A second database with its schema beside the fixture's, holding tables and sessions of its
    // own.
    TestDatabase other(QStringLiteral("ALTRO"));
    QSqlDatabase otherDb = other.connection();
    CreateSchema(otherDb, SchemaKind::Body);
    const qint64 anna = BeginSession(otherDb, 3, QStringLiteral("ANNA"), QStringLiteral("PC03"));
    if (corvan::testing::IsPostgresRun())
        ASSERT_TRUE(QSqlQuery(otherDb).exec(QStringLiteral("SET lock_timeout = '3s'")));
    CallResult theirs;
    RunInTransaction(db, [&](SqlRunner& sql) {
        // TTVOCI is locked in the fixture's body; the other body then asks for the whole table of
        // the same name and must get it.
        TakeLock(sql, QStringLiteral("TTVOCI"), QStringLiteral("*"), mario); // held until this transaction ends
        theirs = ExecuteCall(otherDb, other.schemaUser(), QStringLiteral("pkUtilityCont"), QStringLiteral("fnRLkTab"),
            { QStringLiteral("TTVOCI"), s(anna) });
    });
    EXPECT_EQ(theirs.result, 1) << theirs.errDiag.toStdString();
}

TEST_F(EngineTest, SessionViewsAndWorkRowsAreDroppedForTheirSessionOnly)
{
    const CallResult a = call(QStringLiteral("fnVistaSessione"), { s(mario), QString() });
    const CallResult b = call(QStringLiteral("fnVistaSessione"), { s(luigi), QString() });
    ASSERT_EQ(a.result, 1) << a.errDiag.toStdString();
    ASSERT_EQ(b.result, 1);
    // The name of the view is the declared one with the session's code behind it, so two sessions
    // have their views side by side.
    const QString va = a.values.value(1), vb = b.values.value(1);
    EXPECT_EQ(va, QStringLiteral("VWTTLAVORO_%1").arg(mario));
    SqlRunner sql(db);
    EXPECT_EQ(sql.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + va).toInt(), 1);
    // The second call adds a row of mario's to the work table, which then has two of his and one
    // of luigi's.
    EXPECT_EQ(call(QStringLiteral("fnVistaSessione"), { s(mario), QString() }).result, 1) << "made again over the old one";

    auto drop = [&](const QString& arg) {
        return ExecuteCall(db, tdb.schemaUser(), QStringLiteral("PkUtilityCont"), QStringLiteral("fnDropVw"), { arg });
    };
    // fnDropVw takes a session's code or a view's name. With the code it drops the views of that
    // session and its work rows, so one row, luigi's, is left.
    EXPECT_EQ(drop(s(mario)).result, 1);
    EXPECT_FALSE(sql.viewExists(va));
    EXPECT_TRUE(sql.viewExists(vb));
    EXPECT_EQ(sql.scalar(QStringLiteral("SELECT COUNT(*) FROM TTLAVORO")).toInt(), 1);
    // The answer is 1 although the view stays: a name that is not a session's view is passed over
    // without an error.
    EXPECT_EQ(drop(QStringLiteral("VWSELSEPARAT")).result, 1);
    EXPECT_TRUE(sql.viewExists(QStringLiteral("VWSELSEPARAT"))) << "a declared view is never dropped";
    EXPECT_EQ(drop(vb).result, 1);
    EXPECT_FALSE(sql.viewExists(vb));

    ASSERT_EQ(call(QStringLiteral("fnVistaSessione"), { s(luigi), QString() }).result, 1);
    // Ending the session does the same as the drop by its code, both for the view and for the rows
    // made since.
    EndSession(db, luigi);
    EXPECT_FALSE(sql.viewExists(vb));
    EXPECT_EQ(sql.scalar(QStringLiteral("SELECT COUNT(*) FROM TTLAVORO")).toInt(), 0);
}

// A session's view made again with the same text serves as it is, showing the rows as they are now;
// made with another text (other columns) it is that text's, also after a drop.
TEST_F(EngineTest, ASessionViewMadeAgainShowsItsRowsByTheTextOfItsLastCall)
{
    const auto drop = [&](const QString& view) {
        return ExecuteCall(
            db, tdb.schemaUser(), QStringLiteral("PkUtilityCont"), QStringLiteral("fnDropVw"), { view })
            .result;
    };
    struct Case {
        const char* form;
        bool dropFirst;
        int rows;
        QStringList columns;
    };
    // The function adds a row at each call, so the number of rows goes up by one whatever becomes
    // of the view. The forms are repeated, changed, changed back and made again after a drop,
    // which does not touch the rows when it is asked for by the view's name.
    const Case cases[] = {
        { "T", false, 1, { QStringLiteral("TESTO") } },
        { "T", false, 2, { QStringLiteral("TESTO") } },
        { "C", false, 3, { QStringLiteral("TESTO"), QStringLiteral("CODSESSIONE") } },
        { "C", false, 4, { QStringLiteral("TESTO"), QStringLiteral("CODSESSIONE") } },
        { "T", false, 5, { QStringLiteral("TESTO") } },
        { "T", true, 6, { QStringLiteral("TESTO") } },
    };
    SqlRunner sql(db);
    const QString view = QStringLiteral("VWTTFORMA_%1").arg(mario);
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.form) + " with " + std::to_string(k.rows) + " rows");
        if (k.dropFirst) {
            ASSERT_EQ(drop(view), 1);
            ASSERT_FALSE(sql.viewExists(view));
        }
        const CallResult r
            = call(QStringLiteral("fnVistaForma"), { QString::fromLatin1(k.form), s(mario), QString() });
        ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
        EXPECT_EQ(r.values.value(2), view);
        EXPECT_EQ(sql.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + view).toInt(), k.rows);
        // The columns tell which text the view has now; the name stays the same throughout.
        EXPECT_EQ(sql.columnsOf(view), k.columns);
        // However many times the view is made, it is registered once, and this one entry is what
        // the end of the session goes by.
        EXPECT_EQ(
            sql.scalar(
                   QStringLiteral(
                       "SELECT COUNT(*) FROM CFOGGETTISESSIONE WHERE CODSESSIONE = ? AND NOMEOGGETTO = ?"),
                   { mario, view })
                .toInt(),
            1);
    }
    EndSession(db, mario);
    EXPECT_FALSE(sql.viewExists(view));
}

// A report of another user that reads a session's print view holds it until it ends: the session's
// next print, its drop of the view and its log-out go on at once, and the view read is dropped once
// nobody reads it any more.
TEST_F(EngineTest, AReaderOfASessionsViewDoesNotHoldUpItsNextPrintOrItsLogOut)
{
    if (!corvan::testing::IsPostgresRun())
        GTEST_SKIP() << "SQLite drops a view that another connection reads";
    const CallResult first = call(QStringLiteral("fnVistaSessione"), { s(mario), QString() });
    ASSERT_EQ(first.result, 1) << first.errDiag.toStdString();
    const QString read = first.values.value(1);
    // a wait for the reader fails the test instead of hanging it
    SqlRunner(db).execDirect(QStringLiteral("SET lock_timeout = '3s'"));
    QSqlDatabase reader = tdb.connection(QStringLiteral("reader"));
    SqlRunner theirs(reader);
    // The open transaction is what holds the view: PostgreSQL keeps the lock of a table or view
    // that was read until the transaction ends, and a drop would have to wait for it.
    theirs.execDirect(QStringLiteral("BEGIN"));
    EXPECT_EQ(theirs.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + read).toInt(), 1);

    QElapsedTimer clock;
    clock.start();
    const CallResult next = call(QStringLiteral("fnVistaSessione"), { s(mario), QString() });
    ASSERT_EQ(next.result, 1) << next.errDiag.toStdString();
    const QString made = next.values.value(1);
    // The name in use could not be replaced without waiting, so the new print gets another one. A
    // caller must use the name it is given and not build it from the session's code.
    EXPECT_NE(made, read) << "a view of its own for the print";
    SqlRunner sql(db);
    EXPECT_EQ(sql.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + made).toInt(), 2);
    // The answer is 1 even though the view cannot be dropped yet; it stays registered, for later.
    EXPECT_EQ(ExecuteCall(db, tdb.schemaUser(), QStringLiteral("PkUtilityCont"), QStringLiteral("fnDropVw"), { read }).result, 1);
    EndSession(db, mario);
    // Drop and log-out come under this limit too, as the clock has run since before the second
    // print.
    EXPECT_LT(clock.elapsed(), 5000) << "waited for the reader";
    EXPECT_FALSE(sql.viewExists(made));
    EXPECT_TRUE(sql.viewExists(read)) << "still read";
    EXPECT_NO_THROW(theirs.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + read)) << "the reader reads on";
    theirs.execDirect(QStringLiteral("COMMIT"));

    // The session has long ended, yet its view was still there. The clearing of expired sessions
    // also drops what such sessions left behind, now that the reader is done.
    RunInTransaction(db, [](SqlRunner& sql) { EndExpiredSessions(sql); });
    EXPECT_FALSE(sql.viewExists(read));
    EXPECT_EQ(sql.scalar(QStringLiteral("SELECT COUNT(*) FROM CFOGGETTISESSIONE WHERE CODSESSIONE = ?"), { mario }).toInt(), 0);
}

TEST_F(EngineTest, ValidOperLetsTheOperationGoOnByDefault)
{
    const CallResult r = ExecuteCall(db, tdb.schemaUser(), QStringLiteral("PkUtilityCont"), QStringLiteral("fnValidOper"),
        { QStringLiteral("1"), QStringLiteral("2024"), QString(), QString(), QString(), QString(), QString(), s(mario), QString() });
    // The function is called with nine arguments and answers in the last one, where 1 means that
    // the operation may go on.
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(r.values.value(8), QStringLiteral("1"));
}

TEST_F(EngineTest, UpgradeRestoresWhatTheDeclarationsSay)
{
    // Making a schema where there is one already is an error, and not a silent upgrade.
    EXPECT_THROW(CreateSchema(db, SchemaKind::Body), DbError);
    SqlRunner sql(db);
    // Three kinds of damage: a view, a column and a table are missing. The upgrade compares the
    // schema with the declarations and must put back all three.
    sql.execDirect(QStringLiteral("DROP VIEW VWTTVOCI"));
    sql.execDirect(QStringLiteral("ALTER TABLE TTCODICI DROP COLUMN DESCODICE"));
    sql.execDirect(QStringLiteral("DROP TABLE TTLOG"));
    UpgradeSchema(db, SchemaKind::Body);
    EXPECT_TRUE(sql.viewExists(QStringLiteral("VWTTVOCI")));
    EXPECT_TRUE(sql.columnsOf(QStringLiteral("TTCODICI")).contains(QStringLiteral("DESCODICE")));
    EXPECT_TRUE(sql.tableExists(QStringLiteral("TTLOG")));
    // One row from the creation and one from the upgrade; the newest gives the present version.
    EXPECT_EQ(sql.scalar(QStringLiteral("SELECT COUNT(*) FROM CFVERSIONI")).toInt(), 2);
    EXPECT_EQ(sql.scalar(QStringLiteral("SELECT NUMVERAD FROM CFVERSIONI ORDER BY IDVERSIONE DESC")).toString(), SchemaVersionDigits());
    EXPECT_EQ(sql.scalar(QStringLiteral("SELECT VERSIONE FROM CFVERSIONIMODULI WHERE MODULO = 'ENGINETEST'")).toInt(), 1);
}

// A table whose key changed is made again with every row: a new key column of numbers counts the
// rows in the order of the old key (and its sequence goes on after them), one that was optional
// takes 0; a column no longer declared is left behind. On PostgreSQL a text declared longer grows.
TEST_F(EngineTest, UpgradeMakesATableWhoseKeyChangedAgainWithEveryRow)
{
    const bool pg = corvan::testing::IsPostgresRun();
    RunInTransaction(db, [&](SqlRunner& sql) {
        // Puts an older form of the table in place: a key of CODICE alone, an optional CODSES, no
        // IDRIGA, a shorter TESTO and a column the declaration does not know.
        sql.execDirect(QStringLiteral("DROP TABLE TTRIGHE"));
        sql.execDirect(QStringLiteral("CREATE TABLE TTRIGHE (CODICE VARCHAR(5) NOT NULL, CODSES BIGINT, TESTO VARCHAR(10), VECCHIA VARCHAR(5), "
                                      "PRIMARY KEY (CODICE))"));
        // Written in the order B, A, C, so that numbering by the old key can be told from
        // numbering by the order of insertion.
        sql.execDirect(QStringLiteral("INSERT INTO TTRIGHE (CODICE, CODSES, TESTO, VECCHIA) VALUES ('B', 7, 'due', 'x'), ('A', NULL, 'uno', 'y'), "
                                      "('C', 7, NULL, NULL)"));
        if (pg)
            sql.execDirect(QStringLiteral("ALTER TABLE TTCODICI ALTER COLUMN DESCODICE TYPE VARCHAR(10)"));
    });
    UpgradeSchema(db, SchemaKind::Body);
    SqlRunner sql(db);
    QStringList rows;
    QSqlQuery q = sql.query(QStringLiteral("SELECT IDRIGA, CODICE, CODSES, COALESCE(TESTO, '-') FROM TTRIGHE ORDER BY IDRIGA"));
    while (q.next())
        rows << QStringLiteral("%1 %2 %3 %4").arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString());
    // By the old key A, B, C the rows are numbered 1, 2, 3. The null CODSES of A has become 0,
    // because a column of the new key may not be null; the null TESTO of C is still null and shows
    // as "-".
    EXPECT_EQ(rows.join(QLatin1Char(',')).toStdString(), "1 A 0 uno,2 B 7 due,3 C 7 -");
    EXPECT_FALSE(sql.columnsOf(QStringLiteral("TTRIGHE")).contains(QStringLiteral("VECCHIA")));
    // The sequence goes on after the three numbers given by the upgrade.
    RunInTransaction(db, [](SqlRunner& inner) { EXPECT_EQ(NextId(inner, QStringLiteral("TTRIGHE")), 4); });
    // the new key tells apart what the old one could not
    sql.exec(QStringLiteral("INSERT INTO TTRIGHE (IDRIGA, CODICE, CODSES) VALUES (4, 'A', 7)"));
    EXPECT_EQ(count(QStringLiteral("TTRIGHE")), 4);
    // Thirty characters, the length declared. The column had been cut to ten on PostgreSQL, where
    // the row would be refused if it had not grown; SQLite does not enforce the length.
    sql.exec(QStringLiteral("INSERT INTO TTCODICI (CODICE, DESCODICE) VALUES ('K', ?)"), { QString(30, QLatin1Char('d')) });
    EXPECT_EQ(sql.scalar(QStringLiteral("SELECT LENGTH(DESCODICE) FROM TTCODICI WHERE CODICE = 'K'")).toInt(), 30);
}

// A key left empty or not a whole number is refused by the entity's function and by the write that
// hand-written functions make, with nothing written: on SQLite an integer key is the row id, which
// would give an empty key one of its own.
TEST_F(EngineTest, AnEmptyOrTextKeyIsRefusedAndNoKeyIsMadeUp)
{
    const struct {
        const char* key;
        const char* refusal;
    } calls[] = {
        { "", "Campo obbligatorio non valorizzato: IDNUMERO" },
        { "abc", "Numero non valido per IDNUMERO: 'abc'" },
        { "1,5", "Numero non valido per IDNUMERO: '1,5'" },
        { "7", nullptr },
    };
    for (const auto& c : calls) {
        SCOPED_TRACE(c.key);
        const CallResult r = call(QStringLiteral("fnTTNumeroIns"),
            { QString::fromUtf8(c.key), QStringLiteral("chiamata"), s(mario), QString() });
        EXPECT_EQ(r.result, c.refusal ? 0 : 1) << r.errDiag.toStdString();
        EXPECT_EQ(r.errDiag, c.refusal ? QString::fromUtf8(c.refusal) : QString());
    }
    const QString empty = QStringLiteral("Campo obbligatorio non valorizzato: IDNUMERO");
    // The second group calls InsertRow directly, as hand-written functions do, with values that no
    // conversion has looked at: a missing key, a null, an empty text, a text and a fraction must
    // all be caught there. A text made of digits is a whole number and passes.
    const struct {
        const char* what;
        QVariantHash values;
        QString refusal;
    } writes[] = {
        { "no key", { { QStringLiteral("TESTO"), QStringLiteral("scritta") } }, empty },
        { "null",
            { { QStringLiteral("IDNUMERO"), QVariant() },
                { QStringLiteral("TESTO"), QStringLiteral("scritta") } },
            empty },
        { "empty text",
            { { QStringLiteral("IDNUMERO"), QString() },
                { QStringLiteral("TESTO"), QStringLiteral("scritta") } },
            empty },
        { "text", { { QStringLiteral("IDNUMERO"), QStringLiteral("abc") } },
            QStringLiteral("Numero non valido per IDNUMERO: 'abc'") },
        { "fraction", { { QStringLiteral("IDNUMERO"), 2.5 } },
            QStringLiteral("Numero non valido per IDNUMERO: '2.5'") },
        { "number",
            { { QStringLiteral("IDNUMERO"), qint64(8) },
                { QStringLiteral("TESTO"), QStringLiteral("scritta") } },
            QString() },
        { "digits",
            { { QStringLiteral("IDNUMERO"), QStringLiteral("9") },
                { QStringLiteral("TESTO"), QStringLiteral("scritta") } },
            QString() },
    };
    const Table& numeri = *FindTable(QStringLiteral("TTNUMERI"));
    for (const auto& w : writes) {
        SCOPED_TRACE(w.what);
        try {
            RunInTransaction(db, [&](SqlRunner& sql) { InsertRow(sql, numeri, w.values); });
            // Reached when the row was written, so a case that expected a refusal fails here.
            EXPECT_TRUE(w.refusal.isEmpty());
        } catch (const Refusal& r) {
            EXPECT_EQ(r.message(), w.refusal);
        }
    }
    // Three rows in all: 7 from the function, and 8 and 9 from InsertRow. A refused write that had
    // left a row under a made-up key would show in this list.
    EXPECT_EQ(corvan::testing::RowTexts(
                  db, QStringLiteral("SELECT IDNUMERO, TESTO FROM TTNUMERI ORDER BY IDNUMERO")),
        QStringList(
            { QStringLiteral("7|chiamata"), QStringLiteral("8|scritta"), QStringLiteral("9|scritta") }));
    if (!corvan::testing::IsPostgresRun()) {
        // SQLite stores a value as it comes where the column allows it, so the key given as the
        // text "9" is checked to have ended as an integer.
        EXPECT_EQ(
            SqlRunner(db)
                .scalar(QStringLiteral("SELECT COUNT(*) FROM TTNUMERI WHERE typeof(IDNUMERO) <> 'integer'"))
                .toInt(),
            0);
    }
}

// A SQLite body made when integer keys were declared BIGINT beside the row id, each with an index of
// its own: the upgrade makes each such table again on the row id with every row, its indexes and
// triggers, the body's own too, and the views on it; a table whose key holds a text, which only that
// shape could store, is left as it was. The write after takes the next key and fires the triggers.
TEST_F(EngineTest, UpgradePutsAnIntegerKeyOnTheRowIdWithEveryRowIndexTriggerAndView)
{
    if (corvan::testing::IsPostgresRun())
        GTEST_SKIP() << "PostgreSQL has no row id: its tables are made as they were";
    // Texts with and without a second language version, so that the rows carried over have both
    // filled and null columns.
    for (const char* des : { "Prima‡Erste", "Seconda", "Terza‡Dritte" })
        insVoce(QString::fromUtf8(des));
    ASSERT_EQ(call(QStringLiteral("fnTTNumeroIns"),
                  { QStringLiteral("7"), QStringLiteral("sette"), s(mario), QString() })
                  .result,
        1);
    // Answers with the tables it has changed: TTCODICI is asked for but not among them, its key
    // being a text that has no row id to sit on.
    ASSERT_EQ(corvan::testing::MakeKeysAsBefore(
                  db, { QStringLiteral("TTVOCI"), QStringLiteral("TTNUMERI"), QStringLiteral("TTCODICI") }),
        QStringList({ QStringLiteral("TTVOCI"), QStringLiteral("TTNUMERI") }));
    SqlRunner sql(db);
    RunInTransaction(db, [](SqlRunner& tx) {
        // An index, a trigger and a view the declarations do not know, as a body may have gained
        // by hand. The upgrade cannot make them again from the declarations and has to carry them
        // over.
        tx.execDirect(QStringLiteral("CREATE INDEX IX_PROPRIO ON TTVOCI (CODICE, IMPORTO)"));
        tx.execDirect(QStringLiteral("CREATE TRIGGER TR_PROPRIO AFTER INSERT ON TTVOCI BEGIN "
                                     "INSERT INTO TTLOG (IDLOG, TESTO) VALUES (NEW.IDVOCE, 'nuova'); END"));
        tx.execDirect(QStringLiteral("CREATE VIEW VWPROPRIA AS SELECT IDVOCE, IMPORTO FROM TTVOCI"));
        tx.execDirect(QStringLiteral(
            "CREATE TABLE TTVECCHI (IDVECCHIO BIGINT NOT NULL, TESTO VARCHAR(20), PRIMARY KEY (IDVECCHIO))"));
        tx.execDirect(
            QStringLiteral("INSERT INTO TTVECCHI (IDVECCHIO, TESTO) VALUES (1, 'uno'), ('x', 'testo')"));
    });
    // Gives the declared type of the key and the number of indexes that serve it: "BIGINT 1" is a
    // key beside the row id with its own index, "INTEGER 0" a key that is the row id.
    const auto keyShape = [&](const QString& table) {
        return sql.scalar(QStringLiteral("SELECT type FROM pragma_table_info(?) WHERE pk = 1"), { table })
                   .toString()
            + QLatin1Char(' ')
            + sql.scalar(QStringLiteral("SELECT COUNT(*) FROM pragma_index_list(?) WHERE origin = 'pk'"),
                     { table })
                  .toString();
    };
    ASSERT_EQ(keyShape(QStringLiteral("TTVOCI")), QStringLiteral("BIGINT 1"));
    // The automatic indexes are left out, since the one behind a BIGINT key has to disappear with
    // the upgrade. Everything else must be the same before and after.
    const QString everything = QStringLiteral("SELECT type, name, tbl_name FROM sqlite_master WHERE type <> "
                                              "'table' AND name NOT LIKE 'sqlite_autoindex%' ORDER BY 1, 2");
    const QStringList objects = corvan::testing::RowTexts(db, everything);
    const QStringList voci
        = corvan::testing::RowTexts(db, QStringLiteral("SELECT * FROM TTVOCI ORDER BY IDVOCE"));
    const QStringList numeri
        = corvan::testing::RowTexts(db, QStringLiteral("SELECT * FROM TTNUMERI ORDER BY IDNUMERO"));
    // Ordered by the type of the key, the integer before the text, and with the type shown, so
    // that a key changed from one to the other would be seen.
    const QStringList vecchi = corvan::testing::RowTexts(
        db, QStringLiteral("SELECT IDVECCHIO, typeof(IDVECCHIO), TESTO FROM TTVECCHI ORDER BY 2"));
    ASSERT_EQ(voci.size(), 3);

    UpgradeSchema(db, SchemaKind::Body);
    EXPECT_EQ(keyShape(QStringLiteral("TTVOCI")), QStringLiteral("INTEGER 0"));
    EXPECT_EQ(keyShape(QStringLiteral("TTNUMERI")), QStringLiteral("INTEGER 0"));
    // Its key 'x' cannot be a row id, so the table stays in the old shape with both of its rows.
    EXPECT_EQ(keyShape(QStringLiteral("TTVECCHI")), QStringLiteral("BIGINT 1"));
    EXPECT_EQ(corvan::testing::RowTexts(db, everything), objects);
    EXPECT_EQ(corvan::testing::RowTexts(db, QStringLiteral("SELECT * FROM TTVOCI ORDER BY IDVOCE")), voci);
    EXPECT_EQ(
        corvan::testing::RowTexts(db, QStringLiteral("SELECT * FROM TTNUMERI ORDER BY IDNUMERO")), numeri);
    EXPECT_EQ(corvan::testing::RowTexts(
                  db, QStringLiteral("SELECT IDVECCHIO, typeof(IDVECCHIO), TESTO FROM TTVECCHI ORDER BY 2")),
        vecchi);
    // The index is compared by its columns in their order as well; the list of objects above has
    // its name alone.
    EXPECT_EQ(corvan::testing::RowTexts(
                  db, QStringLiteral("SELECT name FROM pragma_index_info('IX_PROPRIO') ORDER BY seqno")),
        QStringList({ QStringLiteral("CODICE"), QStringLiteral("IMPORTO") }));

    // the write after: the next key, the body's trigger, the views
    sql.exec(QStringLiteral("DELETE FROM TTVOCI WHERE IDVOCE = 3"));
    // Row 3, the newest, was deleted just before and its number is not given again: the sequence
    // and its triggers came through the upgrade.
    EXPECT_EQ(insVoce(QStringLiteral("Quarta")), QStringLiteral("4"));
    // One row only: the trigger fired for the new insert and not for the rows copied while the
    // table was being made again.
    EXPECT_EQ(corvan::testing::RowTexts(db, QStringLiteral("SELECT IDLOG, TESTO FROM TTLOG")),
        QStringList { QStringLiteral("4|nuova") });
    // Rows 1, 2 and 4, seen both through the body's own view and through the declared one.
    EXPECT_EQ(sql.scalar(QStringLiteral("SELECT COUNT(*) FROM VWPROPRIA")).toInt(), 3);
    EXPECT_EQ(sql.scalar(QStringLiteral("SELECT COUNT(*) FROM VWTTVOCI")).toInt(), 3);

    // an upgrade of today's shape changes nothing
    const QString made = QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY 1, 2");
    // The text of each object is compared here and not only its name, so a table made again
    // needlessly in another form would show.
    const QStringList upgraded = corvan::testing::RowTexts(db, made);
    UpgradeSchema(db, SchemaKind::Body);
    EXPECT_EQ(corvan::testing::RowTexts(db, made), upgraded);
}

// Two connections, each with its own session, ask for the same row at the same moment, many times:
// exactly one holds it each time and the other is told who; then both keep incrementing one amount
// through lock and update, and no increment is lost.
TEST_F(EngineTest, TwoConnectionsContendForOneRow)
{
    // The amount starts at zero and serves as the counter of the second half.
    const QString id = insVoce(QStringLiteral("Contatore"), QStringLiteral("0,00"));
    ServerSettings settings = ServerSettings::fromEnvironment();
    settings.engine = corvan::testing::IsPostgresRun() ? EngineKind::PostgreSQL : EngineKind::SQLite;
    settings.dataFolder = tdb.dataFolder();
    const QString user = tdb.schemaName();
    const qint64 sessions[2] = { mario, luigi };
    const QString names[2] = { QStringLiteral("MARIO"), QStringLiteral("LUIGI") };
    constexpr int Rounds = 15;
    constexpr int Increments = 20;

    // Used three times in each round: before the request, after it and after the release.
    std::barrier sync(2);
    std::atomic<int> winners[Rounds] = {};
    std::atomic<int> failures { 0 };
    std::atomic<int> lost { 0 };

    auto worker = [&](int me) {
        // Each thread has its own connection under its own name, as Qt requires, and its own
        // session.
        const QString conn = QStringLiteral("contend_%1_%2").arg(me).arg(quintptr(QThread::currentThreadId()));
        {
            QSqlDatabase c = OpenBodyConnection(settings, user, conn);
            SqlRunner sql(c);
            auto exec = [&](const QString& fn, const QStringList& args) { return ExecuteCall(c, user, Pkg, fn, args); };
            auto stamp = [&] { return sql.scalar(QStringLiteral("SELECT TMSLOCK FROM TTVOCI WHERE IDVOCE = ?"), { id.toLongLong() }).toString(); };
            for (int round = 0; round < Rounds; ++round) {
                // Read by both before they ask, so they ask with the same stamp. It stays valid
                // because a lock that is released without an update does not change the row.
                const QString st = stamp();
                sync.arrive_and_wait();
                const CallResult r = exec(QStringLiteral("fnTTVoceRLkDph"), { id, QString::number(sessions[me]), st, QString() });
                // For thread 0 the other is LUIGI on PC02, for thread 1 it is MARIO on PC01: the
                // loser must be told exactly that, and any other diagnostic counts as a failure.
                if (r.result == 1)
                    ++winners[round];
                else if (r.errDiag != QStringLiteral("Record in uso dall'utente %1 sulla postazione PC0%2").arg(names[1 - me]).arg(2 - me))
                    ++failures;
                // The winner may not release before the loser has had its answer, or both could
                // win one after the other in the same round.
                sync.arrive_and_wait();
                if (r.result == 1)
                    exec(QStringLiteral("fnTTVoceRls"), { id, QString::number(sessions[me]) });
                // Without this third meeting the loser could begin the next round while the winner
                // still holds the lock of this one.
                sync.arrive_and_wait();
            }
            for (int i = 0; i < Increments; ++i) {
                // Asks again until it gets the lock. The limit keeps the test from hanging when a
                // lock is never let go, and counts such an increment as lost.
                for (int attempt = 0;; ++attempt) {
                    if (attempt > 2000) {
                        ++lost;
                        break;
                    }
                    // Read anew at each attempt: the other thread's update changes the stamp, and
                    // a request with the old one would be refused for ever.
                    const QString st = stamp();
                    if (exec(QStringLiteral("fnTTVoceRLkDph"), { id, QString::number(sessions[me]), st, QString() }).result != 1)
                        continue;
                    // Read only once the lock is held, so the amount cannot change before the
                    // update. Read earlier, both threads could add 1 to the same amount.
                    const qint64 cents = sql.scalar(QStringLiteral("SELECT IMPORTO FROM TTVOCI WHERE IDVOCE = ?"), { id.toLongLong() }).toLongLong();
                    const CallResult u = exec(QStringLiteral("fnTTVoceUpd"),
                        { id, QStringLiteral("Contatore"), Amount::fromCents(cents + 1).toWireText(), QString(), QString(), QString(), QString::number(sessions[me]) });
                    if (u.result != 1)
                        ++failures;
                    break;
                }
            }
        }
        CloseConnection(conn);
    };
    std::thread a(worker, 0), b(worker, 1);
    a.join();
    b.join();
    for (int round = 0; round < Rounds; ++round)
        EXPECT_EQ(winners[round].load(), 1) << "round " << round;
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(lost.load(), 0);
    // Twenty increments from each of two threads make 40 cents, provided each was written on top
    // of the one before.
    EXPECT_EQ(SqlRunner(db).scalar(QStringLiteral("SELECT IMPORTO FROM TTVOCI WHERE IDVOCE = ?"), { id.toLongLong() }).toLongLong(), 2 * Increments);
    // Each update let its lock go, and so did the winners of the first half.
    EXPECT_EQ(count(QStringLiteral("CFLOCKS")), 0);
}

} // namespace

// Keys of more than one column are let go together as they were taken, by the engine's statements
// and within a call: one release of several keys leaves none of them locked.
TEST_F(EngineTest, ReleasingSeveralKeysOfTwoColumnsLetsGoOfEveryOne)
{
    const QString table = QStringLiteral("TTVOCI");
    const QStringList keys{LockKey({7, 1}), LockKey({7, 2}), LockKey({8, 1})};
    const auto held = [&] {
        return SqlRunner(db).scalar(QStringLiteral("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = ?"), {table}).toInt();
    };
    // First by the engine's own statements: the locks are recorded in one transaction and released
    // in another, with no call around either.
    RunInTransaction(db, [&](SqlRunner& sql) {
        for (const QString& k : keys)
            RecordLock(sql, table, k, mario);
    });
    RunInTransaction(db, [&](SqlRunner& sql) { ReleaseLocks(sql, table, keys, mario); });
    EXPECT_EQ(held(), 0);

    // Then the same three keys through two calls, where the release runs while a query over the
    // lock table is still at hand.
    ASSERT_EQ(call(QStringLiteral("fnBloccaChiavi"), {s(mario)}).result, 1);
    EXPECT_EQ(held(), 3);
    ASSERT_EQ(call(QStringLiteral("fnRilasciaChiavi"), {s(mario)}).result, 1);
    EXPECT_EQ(held(), 0) << "a release within a call";
}
