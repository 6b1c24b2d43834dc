// Entity calls through CallStoredFunction, as a form makes them, each beside the bare statement that
// writes the same row on the same connection and table: on SQLite in a temporary data folder, and on
// PostgreSQL when CORVAN_PG_HOST names a server (a schema of its own, dropped at the end).
//
//   Ins: fnBenchVoceIns against a prepared INSERT in its own transaction (autocommit); on SQLite
//        through the C interface (the baseline) and through the Qt driver.
//   Bare: SQLite's bare INSERT into the body's table through the C interface, against the same
//        INSERT into a table made here keyed by the row id: what the body's shape costs a write.
//   Upd: fnBenchVoceUpd (checks the lock, writes, releases) on a row this session locked just before,
//        against a prepared UPDATE in its own transaction; the lock (fnBenchVoceRLkDph) is timed apart
//        and shown as lock_us, with the ratio of the whole cycle.
//   Sessions<N> (PostgreSQL): N sessions, each on a connection of its own, insert into the one table
//        at once; the time is that of one insert of all (the run's time over its inserts, the best of
//        three runs), against one session alone inserting just before (bare_us); ins_per_s the
//        throughput of all, speedup the throughput over one session's; bare_speedup the same of N
//        connections writing the bare INSERT at once (the server's own limit, its commits included)
//        and of_bare the one over the other.
// Call and bare statement alternate within each iteration, so that both meet the same load. The
// time is the call's; the counters: bare_us, ratio (call / bare) and rt, the round trips of one
// call (SqlRoundTrips).

#include "bench/BenchTiming.h"
#include "values/Password.h"
#include "core/data/StoredCall.h"
#include "database/core/CoreDatabase.h"
#include "database/engine/Connection.h"
#include "database/engine/Database.h"

#include <QCoreApplication>
#include <QSqlDriver>
#include <QTemporaryDir>
#include <QUuid>
#include <benchmark/benchmark.h>

#include <atomic>
#include <barrier>
#include <chrono>
#include <functional>
#include <limits>
#include <sqlite3.h>
#include <thread>

using namespace corvan;
using namespace corvan::db;

int Calls = 10000; // --size: the calls of each benchmark

namespace {

using Clock = std::chrono::steady_clock;

double micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

const QString Desc = QStringLiteral("Voce %1‡Posten %1");

void RegisterBenchModule()
{
    static bool done = false;
    if (std::exchange(done, true))
        return;
    RegisterCoreDatabase();
    Module& m = DeclareModule(QStringLiteral("bench"), 1);
    m.table(QStringLiteral("BENCHVOCI"))
        .integer(QStringLiteral("IDVOCE"), Required)
        .text(QStringLiteral("DESVOCE"), 100, Required | MultiLang)
        .amount(QStringLiteral("IMPORTO"))
        .date(QStringLiteral("DTAVOCE"))
        .flag(QStringLiteral("INDATTIVO"))
        .primaryKey({ QStringLiteral("IDVOCE") })
        .lockStamp();
    m.entity(QStringLiteral("pkBench"), QStringLiteral("BenchVoce"), QStringLiteral("BENCHVOCI")).generatedKey();
}

// A body's schema with the demo rows and an open session.
class BenchBody {
public:
    explicit BenchBody(ServerSettings settings)
        : m_settings(std::move(settings))
    {
        RegisterBenchModule();
        UseCheapestPasswordHashForTests(true);
        m_settings.dataFolder = m_dir.path();
        if (m_settings.engine == EngineKind::PostgreSQL) {
            m_user = QStringLiteral("CORVANBENCH_") + QUuid::createUuid().toString(QUuid::Id128).left(8);
            server(QStringLiteral("CREATE SCHEMA %1").arg(m_user.toLower()));
        }
        QSqlDatabase db = OpenBodyConnection(m_settings, m_user, Conn, OpenMode::Create);
        CreateSchema(db, SchemaKind::Body);
        DemoOptions options;
        options.bodyUser = m_user;
        options.adminPassword = QStringLiteral("bench");
        LoadDemoRows(db, SchemaKind::Body, options);
        m_session = QString::number(OpenUserSession(db, QStringLiteral("ADMIN"), QStringLiteral("BENCH")));
    }

    ~BenchBody()
    {
        CloseConnection(Conn);
        if (m_settings.engine == EngineKind::PostgreSQL)
            server(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(m_user.toLower()));
    }

    QSqlDatabase db() const { return QSqlDatabase::database(Conn, false); }
    const ServerSettings& settings() const { return m_settings; }
    const QString& user() const { return m_user; }
    const QString& session() const { return m_session; }
    TCVStoredProc proc() const { return TCVStoredProc(Conn, m_user); }

    bool call(TCVStoredProc& proc, const QString& function, QStringList& args) const
    {
        return CallStoredFunction(proc, QStringLiteral("pkBench"), function, args);
    }

private:
    void server(const QString& sql)
    {
        {
            QSqlDatabase db = OpenServerConnection(m_settings, QStringLiteral("bench_server"));
            SqlRunner(db).execDirect(sql);
        }
        CloseConnection(QStringLiteral("bench_server"));
    }

    static inline const QString Conn = QStringLiteral("bench_body");
    ServerSettings m_settings;
    QTemporaryDir m_dir;
    QString m_user = QStringLiteral("CORVAN021008");
    QString m_session;
};

// The row as the entity writes it: the language versions split, the session and a stamp.
QVariantList bareRow(qint64 n, const QString& session)
{
    return { QStringLiteral("Voce %1").arg(n), QStringLiteral("Posten %1").arg(n), QVariant(), QVariant(), qint64(123456),
        QStringLiteral("2024-12-31"), QStringLiteral("S"), session.toLongLong(), NewLockStamp() };
}

const QString BareInsert = QStringLiteral(
    "INSERT INTO BENCHVOCI (DESVOCE, DESVOCE__1, DESVOCE__2, DESVOCE__3, IMPORTO, DTAVOCE, INDATTIVO, CODSESSIONE, "
    "TMSLOCK, IDVOCE) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
// The same columns keyed by the row id, made by the bench whatever the body's own shape.
const QString RowIdTable = QStringLiteral("CREATE TABLE BENCHROWID (IDVOCE INTEGER NOT NULL, DESVOCE "
                                          "VARCHAR(100) NOT NULL, DESVOCE__1 VARCHAR(100), "
                                          "DESVOCE__2 VARCHAR(100), DESVOCE__3 VARCHAR(100), IMPORTO BIGINT, "
                                          "DTAVOCE VARCHAR(10), INDATTIVO VARCHAR(1), "
                                          "CODSESSIONE BIGINT, TMSLOCK VARCHAR(25), PRIMARY KEY (IDVOCE))");
const QString RowIdInsert
    = QString(BareInsert).replace(QStringLiteral("INTO BENCHVOCI"), QStringLiteral("INTO BENCHROWID"));
const QString BareUpdate = QStringLiteral(
    "UPDATE BENCHVOCI SET DESVOCE = ?, DESVOCE__1 = ?, DESVOCE__2 = ?, DESVOCE__3 = ?, IMPORTO = ?, DTAVOCE = ?, "
    "INDATTIVO = ?, CODSESSIONE = ?, TMSLOCK = ? WHERE IDVOCE = ?");

// The bare statement of one iteration, timed; its row is made before the clock starts.
Clock::duration bareOnce(const SqlRunner& sql, const QString& statement, qint64 n, qint64 key, const QString& session)
{
    QVariantList v = bareRow(n, session);
    v << key;
    const auto t0 = Clock::now();
    sql.exec(statement, v);
    return Clock::now() - t0;
}

// SQLite's own handle of the connection, null on another engine.
sqlite3* liteHandle(const QSqlDatabase& db)
{
    const QVariant h = db.driver()->handle();
    return h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0 ? *static_cast<sqlite3* const*>(h.data())
                                                                 : nullptr;
}

// The same INSERT through SQLite's C interface on the connection's own handle, prepared once, each
// row committed on its own as the call commits it: the floor under any driver.
class CInsert {
public:
    explicit CInsert(const QSqlDatabase& db, const QString& statement = BareInsert)
        : m_db(liteHandle(db))
    {
        if (!m_db)
            return;
        const QByteArray sql = statement.toUtf8();
        if (sqlite3_prepare_v2(m_db, sql.constData(), int(sql.size()), &m_st, nullptr) != SQLITE_OK)
            m_st = nullptr;
    }
    ~CInsert() { sqlite3_finalize(m_st); }
    explicit operator bool() const { return m_st != nullptr; }

    // The row as the entity writes it, bound and stepped; the time of the statement and its commit.
    Clock::duration once(qint64 n, qint64 key, const QString& session)
    {
        const QByteArray d0 = QStringLiteral("Voce %1").arg(n).toUtf8(), d1 = QStringLiteral("Posten %1").arg(n).toUtf8();
        const QByteArray stamp = NewLockStamp().toUtf8();
        const qint64 ses = session.toLongLong();
        const auto t0 = Clock::now();
        sqlite3_bind_text(m_st, 1, d0.constData(), int(d0.size()), SQLITE_STATIC);
        sqlite3_bind_text(m_st, 2, d1.constData(), int(d1.size()), SQLITE_STATIC);
        sqlite3_bind_null(m_st, 3);
        sqlite3_bind_null(m_st, 4);
        sqlite3_bind_int64(m_st, 5, 123456);
        sqlite3_bind_text(m_st, 6, "2024-12-31", 10, SQLITE_STATIC);
        sqlite3_bind_text(m_st, 7, "S", 1, SQLITE_STATIC);
        sqlite3_bind_int64(m_st, 8, ses);
        sqlite3_bind_text(m_st, 9, stamp.constData(), int(stamp.size()), SQLITE_STATIC);
        sqlite3_bind_int64(m_st, 10, key);
        const int rc = sqlite3_step(m_st);
        sqlite3_reset(m_st);
        const auto took = Clock::now() - t0;
        if (rc != SQLITE_DONE)
            m_failed = true;
        return took;
    }
    bool failed() const { return m_failed; }

private:
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_st = nullptr;
    bool m_failed = false;
};

// Each iteration makes the call and, right after it, the bare statements, so that all meet the
// same load of the machine. On SQLite the baseline (bare_us) is the C interface's INSERT and the
// Qt driver's prepared INSERT is shown beside it (qt_us, qt_ratio); on PostgreSQL it is the
// driver's prepared INSERT.
void runIns(benchmark::State& state, ServerSettings settings)
{
    BenchBody body(std::move(settings));
    TCVStoredProc proc = body.proc();
    const SqlRunner sql(body.db());
    CInsert c(body.db());
    Clock::duration cTime {};
    qint64 n = 0;
    quint64 trips = 0;
    Clock::duration callTime {}, bareTime {};
    for (auto _ : state) {
        QStringList args { Desc.arg(++n), QStringLiteral("1234,56"), QStringLiteral("31/12/2024"), QStringLiteral("S"),
            body.session(), QStringLiteral("?") };
        const quint64 before = SqlRoundTrips();
        const auto t0 = Clock::now();
        const bool ok = body.call(proc, QStringLiteral("fnBenchVoceIns"), args);
        const auto took = Clock::now() - t0;
        trips += SqlRoundTrips() - before;
        if (!ok) {
            state.SkipWithError("the call failed");
            return;
        }
        callTime += took;
        state.SetIterationTime(std::chrono::duration<double>(took).count());
        // keys below the call's: the next key is one above the highest in the table
        bareTime += bareOnce(sql, BareInsert, n, -n, body.session());
        if (c)
            cTime += c.once(n, -n - 1000000000, body.session());
    }
    if (c.failed()) {
        state.SkipWithError("the C interface's insert failed");
        return;
    }
    const double callUs = micros(callTime) / double(n);
    const double bareUs = micros(bareTime) / double(n);
    if (c) {
        const double cUs = micros(cTime) / double(n);
        state.counters["bare_us"] = cUs;
        state.counters["ratio"] = callUs / cUs;
        state.counters["qt_us"] = bareUs;
        state.counters["qt_ratio"] = callUs / bareUs;
    } else {
        state.counters["bare_us"] = bareUs;
        state.counters["ratio"] = callUs / bareUs;
    }
    state.counters["rt"] = double(trips) / double(n);
    state.SetItemsProcessed(state.iterations());
}

// SQLite: the pages that commits on the connection write to the log, and the log checkpointed by the
// bench, untimed. Left to SQLite, the checkpoint of every thousand pages falls on the commit that
// crosses the mark, the same one of two alternating inserts at every turn; its cost follows the
// pages, which are counted instead.
class LogPages
{
public:
    explicit LogPages(const QSqlDatabase& db)
        : m_db(liteHandle(db))
    {
        if (m_db)
            sqlite3_wal_hook(m_db, &LogPages::written, this);
    }
    ~LogPages()
    {
        if (m_db)
            sqlite3_wal_autocheckpoint(m_db, 1000);
    }
    // The pages written since the last call.
    qint64 take() { return std::exchange(m_pages, 0); }
    bool checkpoint()
    {
        return m_db
            && sqlite3_wal_checkpoint_v2(m_db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr)
            == SQLITE_OK;
    }

private:
    static int written(void* self, sqlite3*, const char*, int frames)
    {
        auto* p = static_cast<LogPages*>(self);
        // a log begun again after a checkpoint counts from its start
        p->m_pages += frames >= p->m_frames ? frames - p->m_frames : frames;
        p->m_frames = frames;
        return SQLITE_OK;
    }
    sqlite3* m_db;
    int m_frames = 0;
    qint64 m_pages = 0;
};

// The insert into the body's table and the same into the row-id table, each row committed on its
// own and keyed one above the last, as generated keys come; bare_us is the row-id table's, pages
// and rowid_pages what each commit wrote to the log.
void runBareIns(benchmark::State& state, ServerSettings settings)
{
    BenchBody body(std::move(settings));
    SqlRunner(body.db()).execDirect(RowIdTable);
    CInsert table(body.db()), rowId(body.db(), RowIdInsert);
    LogPages log(body.db());
    if (!table || !rowId || !log.checkpoint()) {
        state.SkipWithError("the inserts could not be prepared");
        return;
    }
    log.take();
    qint64 n = 0, tablePages = 0, rowIdPages = 0;
    Clock::duration tableTime {}, rowIdTime {};
    const auto intoRowId = [&] {
        rowIdTime += rowId.once(n, n, body.session());
        rowIdPages += log.take();
    };
    for (auto _ : state) {
        // each goes first every other time: the first of two commits in a row costs more
        ++n;
        if (n % 2 == 0)
            intoRowId();
        const auto took = table.once(n, n, body.session());
        tablePages += log.take();
        tableTime += took;
        state.SetIterationTime(std::chrono::duration<double>(took).count());
        if (n % 2 != 0)
            intoRowId();
        // the commit after a checkpoint begins the log again, which costs: an odd period gives it
        // to each insert in turn
        if (n % 199 == 0 && !log.checkpoint()) {
            state.SkipWithError("the checkpoint failed");
            return;
        }
    }
    if (table.failed() || rowId.failed()) {
        state.SkipWithError("an insert failed");
        return;
    }
    state.counters["bare_us"] = micros(rowIdTime) / double(n);
    state.counters["ratio"] = micros(tableTime) / micros(rowIdTime);
    state.counters["pages"] = double(tablePages) / double(n);
    state.counters["rowid_pages"] = double(rowIdPages) / double(n);
    state.SetItemsProcessed(state.iterations());
}

void runUpd(benchmark::State& state, ServerSettings settings)
{
    BenchBody body(std::move(settings));
    TCVStoredProc proc = body.proc();
    constexpr int Rows = 500;
    std::vector<QString> keys;
    for (int i = 0; i < 2 * Rows; ++i) {
        QStringList args { Desc.arg(i), QStringLiteral("1,00"), QStringLiteral("01/01/2024"), QStringLiteral("N"),
            body.session(), QStringLiteral("?") };
        if (!body.call(proc, QStringLiteral("fnBenchVoceIns"), args)) {
            state.SkipWithError("the insert failed");
            return;
        }
        keys.push_back(args.last());
    }
    const SqlRunner sql(body.db());
    Clock::duration lockTime {}, updTime {}, bareTime {};
    quint64 lockTrips = 0, updTrips = 0;
    qint64 n = 0;
    for (auto _ : state) {
        // the calls on the first half of the rows, the bare statement on the second
        const QString& key = keys[size_t(n % Rows)];
        const qint64 bareKey = keys[size_t(Rows + n % Rows)].toLongLong();
        ++n;
        // what the form read
        const QString stamp = sql.scalar(QStringLiteral("SELECT TMSLOCK FROM BENCHVOCI WHERE IDVOCE = ?"), { key }).toString();
        QStringList lock { key, body.session(), stamp, QStringLiteral("?") };
        quint64 trips = SqlRoundTrips();
        const auto t0 = Clock::now();
        const bool locked = body.call(proc, QStringLiteral("fnBenchVoceRLkDph"), lock);
        const auto t1 = Clock::now();
        lockTrips += SqlRoundTrips() - trips;
        QStringList upd { key, Desc.arg(n), QStringLiteral("4321,00"), QStringLiteral("30/06/2024"), QStringLiteral("S"),
            body.session() };
        trips = SqlRoundTrips();
        const bool written = locked && body.call(proc, QStringLiteral("fnBenchVoceUpd"), upd);
        const auto t2 = Clock::now();
        updTrips += SqlRoundTrips() - trips;
        if (!written) {
            state.SkipWithError("the lock or the update failed");
            return;
        }
        lockTime += t1 - t0;
        updTime += t2 - t1;
        state.SetIterationTime(std::chrono::duration<double>(t2 - t1).count());
        bareTime += bareOnce(sql, BareUpdate, n, bareKey, body.session());
    }
    const double updUs = micros(updTime) / double(n);
    const double lockUs = micros(lockTime) / double(n);
    const double bareUs = micros(bareTime) / double(n);
    state.counters["bare_us"] = bareUs;
    state.counters["ratio"] = updUs / bareUs;
    state.counters["rt"] = double(updTrips) / double(n);
    state.counters["lock_us"] = lockUs;
    state.counters["lock_rt"] = double(lockTrips) / double(n);
    state.counters["cycle_ratio"] = (lockUs + updUs) / bareUs;
    state.SetItemsProcessed(state.iterations());
}

// `sessions` connections to the body, each running `work(db, i)` in a thread of its own, all begun
// at once; the wall time of all, or nothing when one's work failed (false or a database error).
std::optional<Clock::duration> atOnce(
    const BenchBody& body, int sessions, const std::function<bool(const QSqlDatabase&, int)>& work)
{
    std::barrier start(sessions + 1);
    std::atomic<bool> failed { false };
    std::vector<std::thread> threads;
    for (int i = 0; i < sessions; ++i)
        threads.emplace_back([&, i] {
            const QString conn = QStringLiteral("bench_session_%1").arg(i);
            {
                QSqlDatabase db = OpenBodyConnection(body.settings(), body.user(), conn);
                start.arrive_and_wait();
                try {
                    if (!work(db, i))
                        failed = true;
                } catch (const DbError&) {
                    failed = true;
                }
            }
            CloseConnection(conn);
        });
    start.arrive_and_wait();
    const auto t0 = Clock::now();
    for (std::thread& t : threads)
        t.join();
    const auto took = Clock::now() - t0;
    if (failed)
        return std::nullopt;
    return took;
}

// `sessions` connections writing the bare INSERT `each` times each at once, each row committed on its
// own under a key of its own (below the calls').
std::optional<Clock::duration> bareAtOnce(const BenchBody& body, int sessions, int each, qint64& lastKey)
{
    const qint64 first = lastKey;
    lastKey -= qint64(sessions) * each;
    return atOnce(body, sessions, [&](const QSqlDatabase& db, int i) {
        const SqlRunner sql(db);
        for (int n = 0; n < each; ++n) {
            QVariantList v = bareRow(n, body.session());
            v << first - qint64(i) * each - n;
            sql.exec(BareInsert, v);
        }
        return true;
    });
}

// `sessions` sessions inserting `each` rows each at once, each on a connection of its own.
std::optional<Clock::duration> insertAtOnce(const BenchBody& body, int sessions, int each)
{
    std::vector<QString> codes;
    for (int i = 0; i < sessions; ++i)
        codes.push_back(QString::number(
            OpenUserSession(body.db(), QStringLiteral("ADMIN"), QStringLiteral("BENCH%1").arg(i))));
    const auto took = atOnce(body, sessions, [&](const QSqlDatabase& db, int i) {
        for (int n = 0; n < each; ++n) {
            const CallResult r = ExecuteCall(db, body.user(), QStringLiteral("pkBench"),
                QStringLiteral("fnBenchVoceIns"),
                { Desc.arg(n), QStringLiteral("1234,56"), QStringLiteral("31/12/2024"), QStringLiteral("S"),
                    codes[size_t(i)], QString() });
            if (r.result != 1)
                return false;
        }
        return true;
    });
    for (const QString& code : codes)
        CloseUserSession(body.db(), code.toLongLong());
    return took;
}

void runSessions(benchmark::State& state, ServerSettings settings, int sessions)
{
    BenchBody body(std::move(settings));
    const int each = std::max(1, Calls / sessions);
    double figureUs = 0, aloneUs = 0, bareAloneUs = 0, bareAllUs = 0;
    qint64 bareKey = -1;
    for (auto _ : state) {
        // one session alone, then all of them, under the same load of the machine; the same for the
        // bare statement, whose commits the server makes as it makes the calls'. The best of a few
        // rounds: the other work of a shared machine lengthens a single run at random.
        const auto best = [](double& kept, const std::optional<Clock::duration>& took, int rows) {
            if (took)
                kept = std::min(kept, micros(*took) / double(rows));
            return took.has_value();
        };
        aloneUs = figureUs = bareAloneUs = bareAllUs = std::numeric_limits<double>::max();
        for (int round = 0; round < 3; ++round) {
            if (!best(aloneUs, insertAtOnce(body, 1, each), each)
                || !best(figureUs, insertAtOnce(body, sessions, each), each * sessions)
                || !best(bareAloneUs, bareAtOnce(body, 1, each, bareKey), each)
                || !best(bareAllUs, bareAtOnce(body, sessions, each, bareKey), each * sessions)) {
                state.SkipWithError("an insert failed");
                return;
            }
        }
        state.SetIterationTime(figureUs / 1e6);
    }
    state.counters["bare_us"] = aloneUs;
    state.counters["ratio"] = figureUs / aloneUs;
    state.counters["ins_per_s"] = 1e6 / figureUs;
    state.counters["speedup"] = aloneUs / figureUs;
    // what the server itself gives as many sessions commit at once, and the calls' share of it
    state.counters["bare_speedup"] = bareAloneUs / bareAllUs;
    state.counters["of_bare"] = (aloneUs / figureUs) / (bareAloneUs / bareAllUs);
}

ServerSettings sqlite()
{
    ServerSettings s;
    s.engine = EngineKind::SQLite;
    return s;
}

ServerSettings postgres()
{
    ServerSettings s = ServerSettings::fromEnvironment();
    s.engine = EngineKind::PostgreSQL;
    return s;
}

void BM_EntityInsSqlite(benchmark::State& state) { runIns(state, sqlite()); }
void BM_BareInsSqlite(benchmark::State& state)
{
    runBareIns(state, sqlite());
}
void BM_EntityUpdSqlite(benchmark::State& state) { runUpd(state, sqlite()); }
void BM_EntityInsPostgres(benchmark::State& state) { runIns(state, postgres()); }
void BM_EntityUpdPostgres(benchmark::State& state) { runUpd(state, postgres()); }
void BM_EntityInsSessionsPostgres(benchmark::State& state)
{
    runSessions(state, postgres(), int(state.range(0)));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return bench::RunBenchmarks(argc, argv, Calls, [] {
        const auto add = [](const char* name, void (*f)(benchmark::State&)) {
            benchmark::RegisterBenchmark(name, f)->Unit(benchmark::kMicrosecond)->Iterations(Calls)->UseManualTime();
        };
        add("BM_EntityInsSqlite", BM_EntityInsSqlite);
        add("BM_BareInsSqlite", BM_BareInsSqlite);
        add("BM_EntityUpdSqlite", BM_EntityUpdSqlite);
        if (!qEnvironmentVariableIsEmpty("CORVAN_PG_HOST")) {
            add("BM_EntityInsPostgres", BM_EntityInsPostgres);
            add("BM_EntityUpdPostgres", BM_EntityUpdPostgres);
            for (const int sessions : { 1, 4, 8 })
                benchmark::RegisterBenchmark("BM_EntityInsSessionsPostgres", BM_EntityInsSessionsPostgres)
                    ->Arg(sessions)
                    ->Unit(benchmark::kMicrosecond)
                    ->Iterations(1)
                    ->UseManualTime();
        }
    });
}
