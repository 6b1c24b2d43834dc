/*
 * Runs stored calls against a test database and checks four things: the value returned, the
 * message box shown, the argument list afterwards and the rows left behind. A small module of
 * tables and functions is registered before the fixture's database is built, and a
 * ScriptedResponder answers the boxes. Arguments travel as text in a QStringList, where a bare "?"
 * marks a slot that the call fills. The tests with two sessions work through heldWrite() and
 * g_rowChecked, which the whole process shares and which are therefore reset before use.
 */
#include "core/data/StoredCall.h"

#include "base/MsgDlg.h"
#include "database/engine/Connection.h"
#include "database/engine/Database.h"
#include "testing/BodyFixture.h"
#include "testing/ScriptedResponder.h"

#include "database/engine/Session.h"
#include "testing/RacingCalls.h"

#include <QSqlQuery>
#include <QThread>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

using namespace corvan;
using corvan::testing::BodyFixture;
using corvan::testing::ScriptedResponder;

namespace {

const QString Pkg = QStringLiteral("pkTestCall");

// The long write of another session: it holds its transaction open until the test lets it end.
struct HeldWrite {
    // Guards both flags. Each side sets its flag under it and then notifies `changed`, so no
    // wake-up is lost.
    std::mutex mutex;
    std::condition_variable changed;
    // Set by the writer once its write is in place, or once it has ended; `release` is set by the
    // test.
    bool started = false;
    bool release = false;
};
// One instance for the registered function, the writer's thread and the test, made on first use.
HeldWrite& heldWrite()
{
    static HeldWrite h;
    return h;
}

// A long call that has checked a row's lock, as a generation checks its commitment's.
std::atomic<bool> g_rowChecked { false };

// Each test's fixture calls this, but the registration is done once per process: std::exchange
// gives false the first time and true afterwards.
void RegisterCallTestModule()
{
    static bool done = false;
    if (std::exchange(done, true))
        return;
    using namespace corvan::db;
    Module& m = DeclareModule(QStringLiteral("calltest"), 1);
    // The arguments of the generated calls follow this column order. The lock stamp is the TMSLOCK
    // column, which a caller has to hand back to lock a row.
    m.table(QStringLiteral("TCVOCI"))
        .integer(QStringLiteral("IDVOCE"), Required)
        .text(QStringLiteral("DESVOCE"), 40, Required)
        .amount(QStringLiteral("IMPORTO"))
        .date(QStringLiteral("DTAVOCE"))
        .primaryKey({ QStringLiteral("IDVOCE") })
        .lockStamp();
    // Declaring the entity is what makes fnTCVoceIns, fnTCVoceUpd, fnTCVoceDel and fnTCVoceRLkDph
    // callable; none of them is registered by hand here. As the key is generated, the insert takes
    // no IDVOCE and returns it in its last slot.
    m.entity(Pkg, QStringLiteral("TCVoce"), QStringLiteral("TCVOCI")).generatedKey();
    // The tests count these rows to see whether a call's work was kept or rolled back.
    m.table(QStringLiteral("TCLOG")).text(QStringLiteral("TESTO"), 100);

    // Writes a row and answers with the Result it is given.
    RegisterFunction(Pkg, QStringLiteral("fnRisultato"),
        { In(QStringLiteral("RISULTATO"), ParamType::Integer), SessionParam(), Out(QStringLiteral("ESITO")) }, [](CallContext& c) {
            // Written before the Result is known, so a Result below 1 has something to roll back.
            c.sql().exec(QStringLiteral("INSERT INTO TCLOG (TESTO) VALUES (?)"), { c.text(QStringLiteral("RISULTATO")) });
            c.setOutput(QStringLiteral("ESITO"), QStringLiteral("fatto"));
            // All three messages are set whatever the Result, so the text in the box shows which
            // one the caller chose. The value of fail() is dropped here, because the Result comes
            // from the argument.
            c.fail(QStringLiteral("Impegno insufficiente (disponibilità 0,00)"));
            c.warn(QStringLiteral("Capitolo quasi esaurito"));
            c.ask(QStringLiteral("Procedere comunque?"));
            return int(*c.integer(QStringLiteral("RISULTATO")));
        });
    // Shows what reached it: each input in brackets, or "null".
    RegisterFunction(Pkg, QStringLiteral("fnEco"),
        { In(QStringLiteral("A")), In(QStringLiteral("B")), In(QStringLiteral("C")), Out(QStringLiteral("ECO")) }, [](CallContext& c) {
            QStringList parts;
            for (const char* n : { "A", "B", "C" }) {
                // The brackets tell an empty text, "[]", from a null.
                const QVariant v = c.value(QString::fromLatin1(n));
                parts << (v.isNull() ? QStringLiteral("null") : QLatin1Char('[') + v.toString() + QLatin1Char(']'));
            }
            c.setOutput(QStringLiteral("ECO"), parts.join(QLatin1Char('|')));
            c.sql().exec(QStringLiteral("INSERT INTO TCLOG (TESTO) VALUES (?)"), { parts.join(QLatin1Char('|')) });
            return 1;
        });
    // A voce inserted under the whole table's lock, taken and let go (no other insert of the table
    // goes in until the transaction ends), then the transaction kept open until the test releases it.
    RegisterFunction(Pkg, QStringLiteral("fnScritturaLunga"), { SessionParam() }, [](CallContext& c) {
        const QStringList table { QStringLiteral("TCVOCI"), QString::number(c.sessionCode()) };
        // The inner calls run on this call's own connection, so their work belongs to the
        // transaction that is held open below.
        CallResult r = ExecuteCall(c.sql().database(), c.bodyUser(), QStringLiteral("pkUtilityCont"),
            QStringLiteral("fnRLkTab"), table);
        // Each step runs only if the one before succeeded; otherwise the first failure stays in
        // `r` and is reported after the last step.
        if (r.result >= 1)
            r = ExecuteCall(c.sql().database(), c.bodyUser(), Pkg, QStringLiteral("fnTCVoceIns"),
                { QStringLiteral("Lunga"), QStringLiteral("1,00"), QString(),
                    QString::number(c.sessionCode()), QString() });
        if (r.result >= 1)
            r = ExecuteCall(c.sql().database(), c.bodyUser(), QStringLiteral("pkUtilityCont"),
                QStringLiteral("fnRlsTab"), table);
        if (r.result < 1)
            return c.fail(r.errDiag);
        // Flushed before `started` is set, because the test counts on the write being in the way
        // from that moment.
        c.sql().flush();
        HeldWrite& h = heldWrite();
        std::unique_lock lock(h.mutex);
        h.started = true;
        h.changed.notify_all();
        // The wait gives up the mutex, so the test can set `release`. The limit of 60 seconds
        // keeps a broken test from hanging, and the call returns 1 in either case.
        h.changed.wait_for(lock, std::chrono::seconds(60), [&] { return h.release; });
        return 1;
    });
    // Checks the lock of a voce it holds, then works on until another session's voce "Intanto" is
    // there (five seconds at most).
    RegisterFunction(Pkg, QStringLiteral("fnControlloLungo"),
        { In(QStringLiteral("IDVOCE"), ParamType::Integer), SessionParam() }, [](CallContext& c) {
            RequireHeldLock(
                c.sql(), QStringLiteral("TCVOCI"), { *c.integer(QStringLiteral("IDVOCE")) }, c.sessionCode());
            c.sql().flush();
            // Raised only after the lock check, so that the other session's insert comes while
            // this call is past the check and still running.
            g_rowChecked = true;
            for (int i = 0; i < 100; ++i) {
                // The query has to see a row that another session committed after this transaction
                // began, so each statement must read the latest committed data.
                if (c.sql()
                        .scalar(QStringLiteral("SELECT COUNT(*) FROM TCVOCI WHERE DESVOCE = 'Intanto'"))
                        .toInt()
                    > 0)
                    return 1;
                QThread::msleep(50);
            }
            return c.fail(QStringLiteral("La voce dell'altra sessione non è arrivata"));
        });
    // Once the long call has checked its row: a voce "Intanto" inserted as the form inserts one.
    RegisterFunction(Pkg, QStringLiteral("fnInserimentoDopo"), { SessionParam() }, [](CallContext& c) {
        // Waits up to 100 times 50 ms, then inserts even if the flag never came; the test checks
        // the flag itself.
        for (int i = 0; i < 100 && !g_rowChecked; ++i)
            QThread::msleep(50);
        // ExecuteCall is used directly here, so the place of the new key is an empty text and not
        // "?".
        const CallResult r = ExecuteCall(c.sql().database(), c.bodyUser(), Pkg, QStringLiteral("fnTCVoceIns"),
            { QStringLiteral("Intanto"), QStringLiteral("2,00"), QString(), QString::number(c.sessionCode()),
                QString() });
        return r.result >= 1 ? 1 : c.fail(r.errDiag);
    });
    RegisterFunction(Pkg, QStringLiteral("fnErroreSql"), { SessionParam() }, [](CallContext& c) {
        // This row goes in before the failing statement, so the test can see that it is rolled
        // back with the rest.
        c.sql().exec(QStringLiteral("INSERT INTO TCLOG (TESTO) VALUES ('prima')"));
        c.sql().exec(QStringLiteral("UPDATE TABELLA_INESISTENTE SET X = 1"));
        return 1;
    });
}

class StoredCallTest : public ::testing::Test {
protected:
    // The comma expression registers the module before BodyFixture is constructed and then passes
    // true. `body` is declared before `proc` and so is built first, which `proc` needs for its
    // connection name and user.
    StoredCallTest()
        : body((RegisterCallTestModule(), true))
        , proc(body.connectionName(), body.bodyUser())
    {
        SetSessionCode(body.sessionText());
    }
    // The session code is global, so it is cleared to keep it from reaching the next test.
    ~StoredCallTest() override { SetSessionCode(QString()); }

    qint64 logRows() { return db::SqlRunner(body.connection()).scalar(QStringLiteral("SELECT COUNT(*) FROM TCLOG")).toLongLong(); }

    BodyFixture body;
    TCVStoredProc proc;
};

TEST_F(StoredCallTest, TheResultDecidesTheBoxAndTheAnswer)
{
    struct Case {
        int result;
        int answer; // of the box, when one is shown
        bool returns;
        int icon; // -1: no box
        int buttons;
        const char* text;
    };
    // The values next to 500 and 600 show that only these two exact Results bring a box among the
    // successes. Both 0 and a negative Result count as errors.
    const Case cases[] = {
        { 0, ResultOk, false, IconError, BtnOk | BtnDettagli, "Impegno insufficiente (disponibilità 0,00)" },
        { -4, ResultOk, false, IconError, BtnOk | BtnDettagli, "Impegno insufficiente (disponibilità 0,00)" },
        { 1, 0, true, -1, 0, "" },
        { 2, 0, true, -1, 0, "" },
        { 499, 0, true, -1, 0, "" },
        { 501, 0, true, -1, 0, "" },
        { 599, 0, true, -1, 0, "" },
        { 500, ResultOk, true, IconWarning, BtnOk, "Capitolo quasi esaurito" },
        { 600, ResultYes, true, IconWarning, BtnSi | BtnNo, "Procedere comunque?" },
        { 600, ResultNo, false, IconWarning, BtnSi | BtnNo, "Procedere comunque?" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "Result " << c.result << " answer " << c.answer);
        ScriptedResponder boxes({ c.answer });
        // In the order declared for fnRisultato: the Result to give, the session, and the slot for
        // ESITO.
        QStringList args { QString::number(c.result), GetSessionCode(), QStringLiteral("?") };
        EXPECT_EQ(CallStoredFunction(proc, Pkg, QStringLiteral("fnRisultato"), args), c.returns);
        EXPECT_EQ(args[2], QStringLiteral("fatto")) << "output slots are filled whatever the Result";
        if (c.icon < 0) {
            EXPECT_EQ(boxes.count(), 0);
            continue;
        }
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.last().caption, QStringLiteral("Servizio Finanziario"));
        EXPECT_EQ(boxes.last().icon, c.icon);
        EXPECT_EQ(boxes.last().buttons, c.buttons);
        EXPECT_EQ(boxes.last().text, QString::fromUtf8(c.text));
    }
    // Only the Results of 1 or more kept their row.
    EXPECT_EQ(logRows(), 8);
}

TEST_F(StoredCallTest, AFailedCallIsShownAsACallErrorWithTheServersMessageInTheDetails)
{
    struct Case {
        const char* function;
        QStringList args;
        const char* serverWords;
    };
    // The first function is not registered at all; the second one exists and fails inside its SQL.
    const Case cases[] = {
        { "fnNonEsiste", { GetSessionCode(), QStringLiteral("?") }, "pkTestCall.fnNonEsiste" },
        { "fnErroreSql", { GetSessionCode() }, "TABELLA_INESISTENTE" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.function);
        ScriptedResponder boxes;
        // A copy, since a call may write into the list; the original is compared with it at the
        // end.
        QStringList args = c.args;
        EXPECT_FALSE(CallStoredFunction(proc, Pkg, QString::fromLatin1(c.function), args));
        ASSERT_EQ(boxes.count(), 1);
        const MsgRequest& box = boxes.last();
        EXPECT_EQ(box.caption, QStringLiteral("Servizio Finanziario"));
        EXPECT_EQ(box.icon, IconException);
        EXPECT_EQ(box.buttons, BtnOk | BtnDettagli);
        const QString fixed = QStringLiteral("Errore di Chiamata di Funzione \n\rContattare il centro assistenza (");
        ASSERT_TRUE(box.text.startsWith(fixed)) << box.text.toStdString();
        EXPECT_TRUE(box.text.endsWith(QLatin1Char(')')));
        // The fixed text ends with the first bracket of the message, so cutting there leaves just
        // the server's part.
        const QString details = box.text.mid(box.text.indexOf(QLatin1Char('(')));
        EXPECT_TRUE(details.contains(QString::fromLatin1(c.serverWords), Qt::CaseInsensitive)) << details.toStdString();
        EXPECT_EQ(args, c.args) << "nothing is filled back after a failure";
    }
    EXPECT_EQ(logRows(), 0) << "the row written before the SQL error is rolled back";
}

TEST_F(StoredCallTest, AWrongArgumentCountIsShownAndTheCallStillRuns)
{
    {
        ScriptedResponder boxes;
        QStringList args { QStringLiteral("uno") }; // three inputs and an output declared
        EXPECT_TRUE(CallStoredFunction(proc, Pkg, QStringLiteral("fnEco"), args));
        ASSERT_EQ(boxes.count(), 1);
        // The caption is "Stored" followed directly by package and function.
        EXPECT_EQ(boxes.last().caption, QStringLiteral("StoredpkTestCall.fnEco"));
        EXPECT_EQ(boxes.last().text, QStringLiteral("Parametri Insufficenti"));
        EXPECT_EQ(boxes.last().icon, IconError);
        EXPECT_EQ(boxes.last().buttons, BtnOk);
        // The logged row proves that the call ran after the box was closed; the three arguments
        // not given do not stop it.
        EXPECT_EQ(logRows(), 1);
    }
    {
        ScriptedResponder boxes;
        // Five arguments for four parameters. The first box has the same text as for too few, but
        // this time the server refuses the call.
        QStringList args { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("?"), QStringLiteral("in più") };
        EXPECT_FALSE(CallStoredFunction(proc, Pkg, QStringLiteral("fnEco"), args));
        ASSERT_EQ(boxes.count(), 2) << "the count box, then the server refuses the surplus argument";
        EXPECT_EQ(boxes.boxes()[0].text, QStringLiteral("Parametri Insufficenti"));
        EXPECT_EQ(boxes.boxes()[1].icon, IconException);
        // Still the one row from the block above.
        EXPECT_EQ(logRows(), 1);
    }
}

TEST_F(StoredCallTest, InputsAreTrimmedAndOnlyABareQuestionMarkIsAnOutputSlot)
{
    ScriptedResponder boxes;
    // Surrounding blanks, tabs and line ends are cut and the apostrophe is kept. " ? " has blanks
    // around it, so it is sent as the text "?", while blanks alone become null.
    QStringList args { QStringLiteral(" \t O'Brien \n"), QStringLiteral(" ? "), QStringLiteral("   "), QStringLiteral("?") };
    ASSERT_TRUE(CallStoredFunction(proc, Pkg, QStringLiteral("fnEco"), args));
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_EQ(args[3], QStringLiteral("[O'Brien]|[?]|null"));
    EXPECT_EQ(args[0], QStringLiteral(" \t O'Brien \n")) << "inputs are not changed in the array";

    // The first "?" is at the place of an input, so null is sent for it. The second text is three
    // characters long, since x is no hex digit and ends the escape; the control characters at both
    // ends are cut like blanks.
    QStringList slotInInput { QStringLiteral("?"), QStringLiteral("\x01x\x02"), QString(), QStringLiteral("?") };
    ASSERT_TRUE(CallStoredFunction(proc, Pkg, QStringLiteral("fnEco"), slotInInput));
    EXPECT_EQ(slotInInput[3], QStringLiteral("null|[x]|null"));
    EXPECT_EQ(slotInInput[0], QString()) << "a slot over an input gets its (null) value";
    // Finding the row by its full text shows that the apostrophe reached the table unchanged.
    EXPECT_EQ(db::SqlRunner(body.connection()).scalar(QStringLiteral("SELECT COUNT(*) FROM TCLOG WHERE TESTO = ?"), { QStringLiteral("[O'Brien]|[?]|null") }).toInt(), 1);
}

TEST_F(StoredCallTest, EntityCallsLockWriteAndReleaseThroughTheirNames)
{
    ScriptedResponder boxes;
    // Values as a form has them: decimal comma, day before month, then the session and the slot
    // for the new key.
    QStringList ins { QStringLiteral("Cancelleria"), QStringLiteral("1234,56"), QStringLiteral("31/12/2024"), GetSessionCode(), QStringLiteral("?") };
    ASSERT_TRUE(CallStoredIns(proc, Pkg, QStringLiteral("TCVoce"), ins));
    const QString id = ins[4];
    EXPECT_EQ(id, QStringLiteral("1"));

    db::SqlRunner sql(body.connection());
    // Locking needs the stamp as it was read with the row; it shows whether the row has changed
    // since.
    const QString stamp = sql.scalar(QStringLiteral("SELECT TMSLOCK FROM TCVOCI WHERE IDVOCE = ?"), { id.toLongLong() }).toString();
    QStringList lock { id, GetSessionCode(), stamp, QStringLiteral("?") };
    ASSERT_TRUE(CallStoredFunction(proc, Pkg, QStringLiteral("fnTCVoceRLkDph"), lock));
    // An update takes the key first and has no output slot. The empty text clears the date.
    QStringList upd { id, QStringLiteral("Cancelleria varia"), QStringLiteral("-0,50"), QString(), GetSessionCode() };
    ASSERT_TRUE(CallStoredUpd(proc, Pkg, QStringLiteral("TCVoce"), upd));
    // Amounts are stored as whole hundredths, so "-0,50" becomes -50.
    EXPECT_EQ(sql.scalar(QStringLiteral("SELECT IMPORTO FROM TCVOCI")).toLongLong(), -50);
    // The update has let the row's lock go, so no lock is left.
    EXPECT_EQ(sql.scalar(QStringLiteral("SELECT COUNT(*) FROM CFLOCKS")).toInt(), 0);

    // The old stamp no longer locks: the form is told to read the row again.
    ASSERT_FALSE(CallStoredFunction(proc, Pkg, QStringLiteral("fnTCVoceRLkDph"), lock));
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(boxes.last().text.contains(QStringLiteral("modificato da un altro utente")));

    // A delete needs the lock as well: the update let it go.
    QStringList del { id, GetSessionCode() };
    ASSERT_FALSE(CallStoredDel(proc, Pkg, QStringLiteral("TCVoce"), del));
    EXPECT_TRUE(boxes.last().text.contains(QStringLiteral("non è bloccato da questa sessione"))) << boxes.last().text.toStdString();
    // The update gave the row a new stamp, so it is read again before locking.
    QStringList relock { id, GetSessionCode(), sql.scalar(QStringLiteral("SELECT TMSLOCK FROM TCVOCI")).toString(), QStringLiteral("?") };
    ASSERT_TRUE(CallStoredFunction(proc, Pkg, QStringLiteral("fnTCVoceRLkDph"), relock));
    // The same list serves again, because a delete has no slot that the refused call could have
    // filled.
    ASSERT_TRUE(CallStoredDel(proc, Pkg, QStringLiteral("TCVoce"), del));
    EXPECT_EQ(sql.scalar(QStringLiteral("SELECT COUNT(*) FROM TCVOCI")).toInt(), 0);
    // The name is put together from package, "fn", entity and operation, and the procedure keeps
    // that of its last call.
    EXPECT_EQ(proc.storedProcName(), QStringLiteral("pkTestCall.fnTCVoceDel"));
}

TEST_F(StoredCallTest, MalformedValuesAreRefusedInItalianAndNothingIsWritten)
{
    struct Case {
        QStringList args;
        const char* diag;
    };
    // Each case spoils a single argument. 31/02/2024 is well formed but no such day exists, so the
    // form of a date alone is not enough.
    const Case cases[] = {
        { { QStringLiteral("A"), QStringLiteral("abc"), QString(), GetSessionCode(), QStringLiteral("?") }, "Importo non valido per IMPORTO: 'abc'" },
        { { QStringLiteral("A"), QString(), QStringLiteral("31/02/2024"), GetSessionCode(), QStringLiteral("?") }, "Data non valida per DTAVOCE: '31/02/2024'" },
        { { QStringLiteral("A"), QString(), QString(), QStringLiteral("sessione"), QStringLiteral("?") }, "Codice di sessione non valido: 'sessione'" },
    };
    for (const Case& c : cases) {
        ScriptedResponder boxes;
        QStringList args = c.args;
        EXPECT_FALSE(CallStoredIns(proc, Pkg, QStringLiteral("TCVoce"), args));
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.last().text, QString::fromUtf8(c.diag));
        EXPECT_EQ(boxes.last().icon, IconError);
    }
    // The key of a delete goes through the same kind of check, here for a whole number.
    ScriptedResponder boxes;
    QStringList del { QStringLiteral("uno"), GetSessionCode() };
    EXPECT_FALSE(CallStoredDel(proc, Pkg, QStringLiteral("TCVoce"), del));
    EXPECT_EQ(boxes.last().text, QStringLiteral("Numero non valido per IDVOCE: 'uno'"));
    EXPECT_EQ(db::SqlRunner(body.connection()).scalar(QStringLiteral("SELECT COUNT(*) FROM TCVOCI")).toInt(), 0);
}

// What the user is told when the database itself stands in the way: a connection the server ended, a
// database another session's write holds. Neither is a fault of the function, and neither is empty.
TEST_F(StoredCallTest, ALostConnectionOrABusyDatabaseIsSaidAsSuch)
{
    // Settings for a second connection to the very database of the fixture: same engine, data
    // folder and schema.
    db::ServerSettings settings = db::ServerSettings::fromEnvironment();
    settings.engine = corvan::testing::IsPostgresRun() ? db::EngineKind::PostgreSQL : db::EngineKind::SQLite;
    settings.dataFolder = body.database().dataFolder();
    const QString name = QStringLiteral("storedcall_own");
    {
        // The inner block ends this handle and the procedure before CloseConnection, since Qt
        // expects no copy of a QSqlDatabase to be in use when its connection is removed.
        QSqlDatabase own = db::OpenBodyConnection(settings, body.database().schemaName(), name);
        TCVStoredProc ownProc(name, body.bodyUser());
        QStringList args { QStringLiteral("1"), GetSessionCode(), QStringLiteral("?") };
        ScriptedResponder boxes;
        if (corvan::testing::IsPostgresRun()) {
            // Asks for the server process behind the second connection, then ends it from the
            // fixture's connection. The 5000 lets the server wait up to five seconds for that
            // process to be gone, so the call below meets a dead connection.
            const QVariant pid = db::SqlRunner(own).scalar(QStringLiteral("SELECT pg_backend_pid()"));
            db::SqlRunner(body.connection()).scalar(QStringLiteral("SELECT pg_terminate_backend(?, 5000)"), { pid });
            EXPECT_FALSE(CallStoredFunction(ownProc, Pkg, QStringLiteral("fnRisultato"), args));
            ASSERT_EQ(boxes.count(), 1);
            EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("Connessione al database interrotta: l'operazione non è stata registrata, riprovare")))
                << boxes.last().text.toStdString();
            EXPECT_EQ(boxes.last().icon, IconError);
        } else {
            // The timeout holds for the whole process, so the old value is put back afterwards;
            // 300 ms keeps the test short.
            const int saved = db::BusyTimeoutMs();
            db::SetBusyTimeoutMs(300);
            // SQLite has one writer at a time. The insert makes this transaction the writer, and
            // the call is made inside the lambda, so it cannot get through before the commit.
            db::RunInTransaction(body.connection(), [&](db::SqlRunner& sql) {
                sql.exec(QStringLiteral("INSERT INTO TCLOG (TESTO) VALUES ('lunga')"));
                EXPECT_FALSE(CallStoredFunction(ownProc, Pkg, QStringLiteral("fnRisultato"), args));
            });
            db::SetBusyTimeoutMs(saved);
            ASSERT_EQ(boxes.count(), 1);
            EXPECT_EQ(boxes.last().text,
                QStringLiteral("Il database è occupato da un'altra operazione: l'operazione non è stata "
                               "registrata.\nRiprovare ora?"));
            EXPECT_EQ(boxes.last().buttons, BtnSi | BtnNo) << "given up at Enter";
        }
        EXPECT_EQ(logRows(), corvan::testing::IsPostgresRun() ? 0 : 1) << "only the other session's write";
        // The slot still holds "?", so the same list can be used for the next call.
        EXPECT_EQ(args.value(2), QStringLiteral("?"));
        boxes.clear();
        // The same procedure object is used, so a connection that was cut has to be opened again
        // by the call itself.
        EXPECT_TRUE(CallStoredFunction(ownProc, Pkg, QStringLiteral("fnRisultato"), args)) << "the next call works";
        EXPECT_EQ(args.value(2), QStringLiteral("fatto"));
    }
    db::CloseConnection(name);
}

namespace
{
// Does `atFirstBox` when the first box comes, then lets the responder installed before it answer.
class ActingResponder final : public IMsgResponder
{
public:
    // Installing this responder returns the one before it, which is kept to give the answers. The
    // action is already stored by then, as the members are initialised in the order they are
    // declared.
    explicit ActingResponder(std::function<void()> atFirstBox)
        : m_action(std::move(atFirstBox))
        , m_previous(SetMsgResponder(this))
    {
    }
    // Puts the earlier responder back, so an object of this class has to be destroyed before the
    // one it forwards to.
    ~ActingResponder() override { SetMsgResponder(m_previous); }
    int answer(const MsgRequest& request) override
    {
        // The action is taken out before it runs, so it happens once: a second box, or one raised
        // by the action itself, goes straight to the earlier responder.
        if (auto action = std::exchange(m_action, {}))
            action();
        return m_previous->answer(request);
    }

private:
    std::function<void()> m_action;
    IMsgResponder* m_previous;
};

// fnScritturaLunga of `session` on a connection of its own, in a thread, started when made.
class LongWriter
{
public:
    LongWriter(
        const db::ServerSettings& settings, const QString& schema, const QString& bodyUser, qint64 session)
    {
        // Flags left over from an earlier writer would let both waits end at once.
        HeldWrite& h = heldWrite();
        h.started = h.release = false;
        // Captures by value, because the parameters are references and the thread outlives the
        // constructor.
        m_thread = std::thread([=, this] {
            const QString name = QStringLiteral("storedcall_writer");
            try {
                // Opened and closed inside the thread, since a Qt database connection belongs to
                // the thread that made it.
                QSqlDatabase c = db::OpenBodyConnection(settings, schema, name);
                m_result = db::ExecuteCall(
                    c, bodyUser, Pkg, QStringLiteral("fnScritturaLunga"), { QString::number(session) });
            } catch (const db::DbError& e) {
                // An exception leaving the thread's function would end the program, so a database
                // error is kept as the text of the result.
                m_result.errDiag = e.message();
            }
            db::CloseConnection(name);
            HeldWrite& done = heldWrite();
            std::lock_guard lock(done.mutex);
            done.started = true; // a writer that failed at once is not waited for
            done.changed.notify_all();
        });
        // The constructor returns once the write is in place or has failed, or after 30 seconds,
        // so the test can go on knowing that the other session is in the way.
        std::unique_lock lock(h.mutex);
        h.changed.wait_for(lock, std::chrono::seconds(30), [&] { return h.started; });
    }
    // Destroying a thread that is still joinable would end the program, and a test that stops
    // early would otherwise leave the writer waiting.
    ~LongWriter() { finish(); }
    // Lets the write commit and waits for it.
    const db::CallResult& finish()
    {
        // May be called twice, by the test and then by the destructor: the second call finds
        // nothing to join. The result is read only after the join, when the thread no longer
        // writes to it.
        HeldWrite& h = heldWrite();
        {
            std::lock_guard lock(h.mutex);
            h.release = true;
        }
        h.changed.notify_all();
        if (m_thread.joinable())
            m_thread.join();
        return m_result;
    }

private:
    std::thread m_thread;
    db::CallResult m_result;
};
} // namespace

// A clerk's insert behind another session's write that holds on: after the wait it gives up, naming
// on PostgreSQL the other session's user, computer and work, with nothing written and the clerk's
// values as typed; waiting again once the other write is over, it goes through.
TEST_F(StoredCallTest, ACallBehindAnotherSessionsLongWriteGivesUpNamingItOrWaitsAgain)
{
    db::ServerSettings settings = db::ServerSettings::fromEnvironment();
    settings.engine = corvan::testing::IsPostgresRun() ? db::EngineKind::PostgreSQL : db::EngineKind::SQLite;
    settings.dataFolder = body.database().dataFolder();
    // A session with a user and computer name of its own, which the box is expected to quote on
    // PostgreSQL.
    const qint64 other
        = db::BeginSession(body.connection(), 2, QStringLiteral("ROSSI"), QStringLiteral("PC-RAGIONERIA"));
    // Both waits are settings of the whole process. They are shortened to 400 ms here and put back
    // at the end.
    const int lockWait = db::LockTimeoutMs(), busyWait = db::BusyTimeoutMs();
    db::SetLockTimeoutMs(400);
    db::SetBusyTimeoutMs(400);
    std::atomic<int> told { 0 };
    // The observer refers to a local variable, so it has to be removed before the test returns.
    db::SetBusyWaitObserver([&] { ++told; });
    const QString name = QStringLiteral("storedcall_clerk");
    {
        QSqlDatabase clerk = db::OpenBodyConnection(settings, body.database().schemaName(), name);
        TCVStoredProc clerkProc(name, body.bodyUser());
        // From here on the other write is open. The writer is declared last in the block, so it is
        // finished first when the block ends.
        LongWriter writer(settings, body.database().schemaName(), body.bodyUser(), other);
        const QStringList typed { QStringLiteral("Cancelleria"), QStringLiteral("12,50"),
            QStringLiteral("31/12/2024"), GetSessionCode(), QStringLiteral("?") };
        {
            // No to the question whether to try again: the call returns false and the typed values
            // stay.
            ScriptedResponder boxes({ ResultNo });
            QStringList ins = typed;
            EXPECT_FALSE(CallStoredIns(clerkProc, Pkg, QStringLiteral("TCVoce"), ins));
            ASSERT_EQ(boxes.count(), 1);
            EXPECT_EQ(boxes.last().text,
                corvan::testing::IsPostgresRun()
                    ? QStringLiteral(
                        "Il database è occupato da un'altra operazione dell'utente ROSSI sulla postazione "
                        "PC-RAGIONERIA "
                        "(pkTestCall.fnScritturaLunga): l'operazione non è stata registrata.\nRiprovare ora?")
                    : QStringLiteral("Il database è occupato da un'altra operazione: l'operazione non è "
                                     "stata registrata.\nRiprovare ora?"));
            EXPECT_EQ(boxes.last().icon, IconWarning);
            EXPECT_EQ(boxes.last().buttons, BtnSi | BtnNo);
            EXPECT_EQ(ins, typed) << "what the clerk typed is kept";
            EXPECT_GE(told.load(), 1) << "the wait was shown";
        }
        {
            // The box comes after the first wait. The action ends the other write before Yes is
            // given, so the second try finds the way free.
            ScriptedResponder boxes({ ResultYes });
            ActingResponder endWriter(
                [&] { EXPECT_EQ(writer.finish().result, 1) << "the other session's write is kept"; });
            QStringList ins = typed;
            EXPECT_TRUE(CallStoredIns(clerkProc, Pkg, QStringLiteral("TCVoce"), ins));
            EXPECT_EQ(boxes.count(), 1) << "waited once, then through";
            // The slot now holds the generated key.
            EXPECT_NE(ins.value(4), QStringLiteral("?"));
        }
    }
    db::CloseConnection(name);
    db::SetBusyWaitObserver({});
    db::SetLockTimeoutMs(lockWait);
    db::SetBusyTimeoutMs(busyWait);
    EXPECT_EQ(db::SqlRunner(body.connection())
                  .scalar(QStringLiteral("SELECT COUNT(*) FROM TCVOCI WHERE DESVOCE = 'Cancelleria'"))
                  .toInt(),
        1)
        << "the first try wrote nothing";
    // The clerk's row and the writer's row "Lunga".
    EXPECT_EQ(
        db::SqlRunner(body.connection()).scalar(QStringLiteral("SELECT COUNT(*) FROM TCVOCI")).toInt(), 2);
}

// A long call that has checked the lock of one row (a generation and its commitment) keeps no
// table-wide key: another session's insert into the same table goes on meanwhile.
TEST_F(StoredCallTest, ALongCallThatChecksARowsLockDoesNotHoldUpAnotherSessionsInsert)
{
    if (!corvan::testing::IsPostgresRun())
        GTEST_SKIP() << "SQLite has one writer at a time";
    ScriptedResponder boxes;
    // The row is inserted and locked before the race, because fnControlloLungo requires this
    // session to hold its lock.
    QStringList ins { QStringLiteral("Impegno"), QStringLiteral("100,00"), QString(), GetSessionCode(),
        QStringLiteral("?") };
    ASSERT_TRUE(CallStoredIns(proc, Pkg, QStringLiteral("TCVoce"), ins));
    const QString stamp
        = db::SqlRunner(body.connection()).scalar(QStringLiteral("SELECT TMSLOCK FROM TCVOCI")).toString();
    QStringList lock { ins[4], GetSessionCode(), stamp, QStringLiteral("?") };
    ASSERT_TRUE(CallStoredFunction(proc, Pkg, QStringLiteral("fnTCVoceRLkDph"), lock));
    const QString other = QString::number(
        db::BeginSession(body.connection(), 2, QStringLiteral("ROSSI"), QStringLiteral("PC-RAGIONERIA")));
    // May still be set from an earlier run in the same process, and the insert would then not wait
    // for the check.
    g_rowChecked = false;
    // The results come in the order of the calls. If the insert were held up until the long call
    // ended, the long call would never see "Intanto" and would fail after its five seconds.
    const auto results = corvan::testing::RaceCalls(body,
        { { Pkg, QStringLiteral("fnControlloLungo"), { ins[4], GetSessionCode() } },
            { Pkg, QStringLiteral("fnInserimentoDopo"), { other } } });
    EXPECT_EQ(results[0].result, 1) << results[0].errDiag.toStdString();
    EXPECT_EQ(results[1].result, 1) << results[1].errDiag.toStdString();
    EXPECT_TRUE(g_rowChecked);
    // the row's lock is still this session's, and the update under it goes through
    QStringList upd { ins[4], QStringLiteral("Impegno variato"), QStringLiteral("90,00"), QString(),
        GetSessionCode() };
    EXPECT_TRUE(CallStoredUpd(proc, Pkg, QStringLiteral("TCVoce"), upd));
    EXPECT_EQ(boxes.count(), 0);
}

// fnValidOper as a budget module would answer it: the first further value names the objection.
class ValidOperTest : public StoredCallTest {
protected:
    // Keeps a copy of the registered function, body included, so that the destructor can put it
    // back.
    ValidOperTest()
        : original(*db::FindFunction(QStringLiteral("PkUtilityCont"), QStringLiteral("fnValidOper")))
    {
        // Name and parameters stay as registered and only the body changes, so callers pass the
        // same arguments. The registry outlasts the test, hence the destructor.
        db::ReplaceFunction(original.package, original.name, original.params, [](db::CallContext& c) {
            const QString what = c.text(QStringLiteral("VALORE1"));
            if (what == QLatin1String("ECCEZIONE"))
                c.sql().exec(QStringLiteral("SELECT X FROM TABELLA_INESISTENTE"));
            // "L2" gives level "2" and a failed call whose text quotes VALORE2, so a test can see
            // how that value arrived.
            if (what.startsWith(QLatin1Char('L'))) {
                c.setOutput(QStringLiteral("LIVELLO"), what.mid(1));
                return c.fail(QStringLiteral("Obiezione [%1]").arg(c.text(QStringLiteral("VALORE2"))));
            }
            // Fails without setting a level.
            if (what == QLatin1String("NESSUNO"))
                return c.fail(QStringLiteral("Controllo non eseguito"));
            return 1;
        });
    }
    ~ValidOperTest() override
    {
        db::ReplaceFunction(original.package, original.name, original.params, original.impl);
    }

    // `what` becomes VALORE1 and " a " becomes VALORE2, whose blanks are there on purpose. The
    // slot for LIVELLO is the ninth entry, index 8.
    QStringList args(const QString& what) const
    {
        return { QStringLiteral("2"), QStringLiteral("2024"), what, QStringLiteral(" a "), QString(), QString(), QString(), GetSessionCode(), QStringLiteral("?") };
    }

    db::StoredFunction original;
};

TEST_F(ValidOperTest, TheLevelOfTheObjectionDecides)
{
    struct Case {
        const char* what;
        int answer;
        int returns;
        int icon; // -1: no box
        int buttons;
    };
    // Level 2 leaves the choice to the user: OK gives 1 and Cancel gives 2. Level 3 is an error
    // and gives 2, while level 1 passes with 1 and no box although the call failed. A failure
    // without a level is treated like level 3.
    const Case cases[] = {
        { "OK", 0, 1, -1, 0 },
        { "L2", ResultOk, 1, IconWarning, BtnOk | BtnAnnulla },
        { "L2", ResultCancel, 2, IconWarning, BtnOk | BtnAnnulla },
        { "L3", ResultOk, 2, IconError, BtnOk | BtnDettagli },
        { "L1", 0, 1, -1, 0 },
        { "NESSUNO", ResultOk, 2, IconError, BtnOk | BtnDettagli },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedResponder boxes({ c.answer });
        QStringList a = args(QString::fromLatin1(c.what));
        EXPECT_EQ(CallValidOper(proc, a), c.returns);
        if (c.icon < 0) {
            EXPECT_EQ(boxes.count(), 0);
            continue;
        }
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.last().caption, QStringLiteral("Servizio Finanziario"));
        EXPECT_EQ(boxes.last().icon, c.icon);
        EXPECT_EQ(boxes.last().buttons, c.buttons);
    }
    ScriptedResponder boxes({ ResultOk });
    QStringList a = args(QStringLiteral("L2"));
    // The returned value was checked in the loop; this call is made for the text of the box and
    // the level in the list.
    CallValidOper(proc, a);
    EXPECT_EQ(boxes.last().text, QStringLiteral("Obiezione [ a ]")) << "the elements are sent untrimmed";
    EXPECT_EQ(a[8], QStringLiteral("2"));
}

TEST_F(ValidOperTest, ExceptionsReachTheCaller)
{
    ScriptedResponder boxes;
    QStringList a = args(QStringLiteral("ECCEZIONE"));
    // CallStoredFunction turns an SQL error into a box and returns false; here the error goes on
    // to the caller and no box is shown.
    EXPECT_THROW(CallValidOper(proc, a), db::SqlError);
    EXPECT_EQ(boxes.count(), 0);
}

} // namespace
