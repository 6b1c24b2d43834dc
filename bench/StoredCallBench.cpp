// Entity Ins calls per second through CallStoredFunction, as a form makes them: on SQLite in a
// temporary data folder, and on PostgreSQL when CORVAN_PG_HOST names a server (a schema of its own,
// dropped at the end).

#include "core/base/Password.h"
#include "core/data/StoredCall.h"
#include "database/core/CoreDatabase.h"
#include "database/engine/Connection.h"
#include "database/engine/Database.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QUuid>
#include <benchmark/benchmark.h>

using namespace corvan;
using namespace corvan::db;

namespace {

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

void runIns(benchmark::State& state, ServerSettings settings)
{
    RegisterBenchModule();
    corvan::UseCheapestPasswordHashForTests(true);
    QTemporaryDir dir;
    settings.dataFolder = dir.path();
    QString user = QStringLiteral("CORVAN021008");
    const bool pg = settings.engine == EngineKind::PostgreSQL;
    auto server = [&](const QString& sql) {
        {
            QSqlDatabase db = OpenServerConnection(settings, QStringLiteral("bench_server"));
            SqlRunner(db).execDirect(sql);
        }
        CloseConnection(QStringLiteral("bench_server"));
    };
    if (pg) {
        user = QStringLiteral("CORVANBENCH_") + QUuid::createUuid().toString(QUuid::Id128).left(8);
        server(QStringLiteral("CREATE SCHEMA %1").arg(user.toLower()));
    }
    const QString conn = QStringLiteral("bench_body");
    {
        QSqlDatabase db = OpenBodyConnection(settings, user, conn, OpenMode::Create);
        CreateSchema(db, SchemaKind::Body);
        DemoOptions options;
        options.bodyUser = user;
        options.adminPassword = QStringLiteral("bench");
        LoadDemoRows(db, SchemaKind::Body, options);
        const QString session = QString::number(OpenUserSession(db, QStringLiteral("ADMIN"), QStringLiteral("BENCH")));
        TCVStoredProc proc(conn, user);
        qint64 n = 0;
        for (auto _ : state) {
            QStringList args { QStringLiteral("Voce %1‡Posten %1").arg(++n), QStringLiteral("1234,56"), QStringLiteral("31/12/2024"),
                QStringLiteral("S"), session, QStringLiteral("?") };
            if (!CallStoredFunction(proc, QStringLiteral("pkBench"), QStringLiteral("fnBenchVoceIns"), args)) {
                state.SkipWithError("the call failed");
                break;
            }
        }
        state.SetItemsProcessed(state.iterations());
    }
    CloseConnection(conn);
    if (pg)
        server(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(user.toLower()));
}

void BM_EntityInsSqlite(benchmark::State& state)
{
    ServerSettings s;
    s.engine = EngineKind::SQLite;
    runIns(state, s);
}

void BM_EntityInsPostgres(benchmark::State& state)
{
    ServerSettings s = ServerSettings::fromEnvironment();
    s.engine = EngineKind::PostgreSQL;
    runIns(state, s);
}

} // namespace

BENCHMARK(BM_EntityInsSqlite)->Unit(benchmark::kMicrosecond)->MinTime(2.0)->UseRealTime();

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (!qEnvironmentVariableIsEmpty("CORVAN_PG_HOST"))
        benchmark::RegisterBenchmark("BM_EntityInsPostgres", BM_EntityInsPostgres)->Unit(benchmark::kMicrosecond)->MinTime(2.0)->UseRealTime();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
