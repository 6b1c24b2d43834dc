// Fifty sessions, each on a connection of its own, add one to the same amount many times at once.
// Without the lock every update is refused (a read-then-update never overwrites another session's
// change unseen); with the lock protocol every increment lands. Not timed: it counts.

#include "database/engine/Connection.h"
#include "database/engine/Database.h"
#include "testing/TestDatabase.h"

#include <QRandomGenerator>
#include <QSqlQuery>
#include <QThread>
#include <atomic>
#include <barrier>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

using namespace corvan;
using namespace corvan::db;

namespace {

// Many threads add one to the same row, each through its own connection and session, and the
// tallied outcomes are then compared with the amount left in the table. SetUp declares the module,
// creates the schema, opens the sessions and inserts the single row, whose generated key the
// threads then use. inEverySession releases the work on all connections together, and the outcomes
// are collected in atomic counters. The first test updates without a lock and expects refusals;
// the second obtains the row lock before each update and expects each one to land.
const QString Pkg = QStringLiteral("pkContesa");

void RegisterContentionModule()
{
    // SetUp runs once per test but the declaration must happen once per process, so std::exchange
    // reads the old flag and sets it in the same step.
    static bool done = false;
    if (std::exchange(done, true))
        return;
    Module& m = DeclareModule(QStringLiteral("contentiontest"), 1);
    m.table(QStringLiteral("TTCONTATORI"))
        .integer(QStringLiteral("IDCONTATORE"), Required)
        .text(QStringLiteral("DESCONTATORE"), 40)
        .amount(QStringLiteral("IMPORTO"))
        .primaryKey({ QStringLiteral("IDCONTATORE") })
        .lockStamp();
    m.entity(Pkg, QStringLiteral("TTContatore"), QStringLiteral("TTCONTATORI")).generatedKey();
}

constexpr int Sessions = 50;
constexpr int Increments = 4;

struct Tally {
    std::atomic<int> written { 0 };
    std::atomic<int> refused { 0 };
    std::atomic<int> failed { 0 }; // anything else: an exception, a refusal of the wrong kind
};

class LockContentionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterContentionModule();
        db = tdb.connection();
        CreateSchema(db, SchemaKind::Body);
        // Ids are kept in loop order, so thread i later finds its own session at index i;
        // sessions[0] belongs to UTENTE1 on PC1.
        for (int i = 0; i < Sessions; ++i)
            sessions.push_back(BeginSession(db, i + 1, QStringLiteral("UTENTE%1").arg(i + 1), QStringLiteral("PC%1").arg(i + 1)));
        const CallResult r = ExecuteCall(db, tdb.schemaUser(), Pkg, QStringLiteral("fnTTContatoreIns"),
            { QStringLiteral("Contatore"), QStringLiteral("0,00"), QString::number(sessions[0]), QString() });
        ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
        // The key argument went in empty as the fourth one, and the generated id comes back at the
        // same position, index 3.
        id = r.values.value(3);
        settings = ServerSettings::fromEnvironment();
        // Engine and data folder are overridden after reading the environment, so that the threads
        // open the database that tdb created.
        settings.engine = corvan::testing::IsPostgresRun() ? EngineKind::PostgreSQL : EngineKind::SQLite;
        settings.dataFolder = tdb.dataFolder();
    }

    qint64 amount() { return SqlRunner(db).scalar(QStringLiteral("SELECT IMPORTO FROM TTCONTATORI WHERE IDCONTATORE = ?"), { id.toLongLong() }).toLongLong(); }

    // Runs `work` in every session at once, each on its own connection.
    void inEverySession(const std::function<void(QSqlDatabase&, SqlRunner&, const QString& session)>& work)
    {
        // The count must equal the number of threads: nobody is released until all of them have
        // arrived.
        std::barrier start(Sessions);
        std::vector<std::thread> threads;
        for (int i = 0; i < Sessions; ++i)
            threads.emplace_back([&, i] {
                // Qt keeps connections in a process-wide registry by name and ties each to the
                // thread that opened it, so every thread needs a name of its own.
                const QString conn = QStringLiteral("contesa_%1_%2").arg(i).arg(quintptr(QThread::currentThreadId()));
                {
                    QSqlDatabase c = OpenBodyConnection(settings, tdb.schemaName(), conn);
                    SqlRunner sql(c);
                    start.arrive_and_wait();
                    work(c, sql, QString::number(sessions[size_t(i)]));
                }
                // Called outside the inner block, once the handle and the runner are destroyed,
                // because Qt wants no live handle on a connection that is being removed.
                CloseConnection(conn);
            });
        // Joining before returning keeps the barrier, the work and the caller's counters alive for
        // the threads, which hold them by reference.
        for (std::thread& t : threads)
            t.join();
    }

    CallResult exec(QSqlDatabase& c, const QString& fn, const QStringList& args) { return ExecuteCall(c, tdb.schemaUser(), Pkg, fn, args); }
    CallResult update(QSqlDatabase& c, SqlRunner& sql, const QString& session)
    {
        // Read and write are two separate statements: 3 cents read means 4 cents sent, whatever
        // happened in between. Only a lock already held by the caller makes the pair act as one.
        const qint64 cents = sql.scalar(QStringLiteral("SELECT IMPORTO FROM TTCONTATORI WHERE IDCONTATORE = ?"), { id.toLongLong() }).toLongLong();
        return exec(c, QStringLiteral("fnTTContatoreUpd"), { id, QStringLiteral("Contatore"), Amount::fromCents(cents + 1).toWireText(), session });
    }

    corvan::testing::TestDatabase tdb;
    QSqlDatabase db;
    ServerSettings settings;
    std::vector<qint64> sessions;
    QString id;
};

TEST_F(LockContentionTest, ReadThenUpdateWithoutTheLockIsRefusedNeverLost)
{
    Tally tally;
    inEverySession([&](QSqlDatabase& c, SqlRunner& sql, const QString& session) {
        for (int i = 0; i < Increments; ++i) {
            // Caught inside the thread, since an exception leaving a thread function would
            // terminate the whole process.
            try {
                const CallResult r = update(c, sql, session);
                if (r.result == 1)
                    ++tally.written;
                else if (r.errDiag.contains(QStringLiteral("non è bloccato da questa sessione")))
                    ++tally.refused;
                else if (++tally.failed == 1)
                    std::printf("refused as: %s\n", qPrintable(r.errDiag));
            } catch (const std::exception& e) {
                // The atomic increment returns 1 to exactly one thread, so only the first failure
                // is printed.
                if (++tally.failed == 1)
                    std::printf("failed as: %s\n", e.what());
            }
        }
    });
    std::printf("[ contention ] without the lock: %d updates written, %d refused, %d failed; amount %lld\n", tally.written.load(),
        tally.refused.load(), tally.failed.load(), amount());
    EXPECT_EQ(tally.failed.load(), 0);
    // 50 sessions by 4 increments make 200 refusals, which leaves no update written and the amount
    // at 0.
    EXPECT_EQ(tally.refused.load(), Sessions * Increments);
    // every update reported as written is in the amount: none overwrote another unseen
    EXPECT_EQ(amount(), tally.written.load());
}

TEST_F(LockContentionTest, TheLockProtocolLosesNoUpdate)
{
    Tally tally;
    std::atomic<int> waits { 0 };
    inEverySession([&](QSqlDatabase& c, SqlRunner& sql, const QString& session) {
        for (int i = 0; i < Increments; ++i) {
            try {
                // Retries without a cap until the lock is granted, so a refused attempt costs a
                // wait and never an increment.
                for (;;) {
                    const QString stamp = sql.scalar(QStringLiteral("SELECT TMSLOCK FROM TTCONTATORI WHERE IDCONTATORE = ?"), { id.toLongLong() }).toString();
                    const CallResult l = exec(c, QStringLiteral("fnTTContatoreRLkDph"), { id, session, stamp, QString() });
                    if (l.result == 1)
                        break;
                    // held by another, or changed since it was read: read again a moment later
                    ++waits;
                    // Sleeps 200 to 999 microseconds; the random part keeps the waiting threads
                    // from retrying in step.
                    QThread::usleep(200 + QRandomGenerator::global()->bounded(800));
                }
                // The amount is read inside update, after the lock is granted; a value read
                // earlier could already be stale.
                const CallResult r = update(c, sql, session);
                if (r.result == 1)
                    ++tally.written;
                else
                    ++tally.failed;
            } catch (const std::exception&) {
                ++tally.failed;
            }
        }
    });
    std::printf("[ contention ] with the lock: %d updates written, %d failed, %d lock attempts refused; amount %lld\n", tally.written.load(),
        tally.failed.load(), waits.load(), amount());
    EXPECT_EQ(tally.failed.load(), 0);
    EXPECT_EQ(tally.written.load(), Sessions * Increments);
    // The row starts at 0,00 and each update adds one cent, so the end value is 200 cents.
    EXPECT_EQ(amount(), Sessions * Increments) << "no increment lost";
    // The test never calls an unlock, so the count of zero shows that no lock row outlives the
    // updates.
    EXPECT_EQ(SqlRunner(db).scalar(QStringLiteral("SELECT COUNT(*) FROM CFLOCKS")).toInt(), 0);
}

} // namespace
