// Opening a 100,000-row query into a data set: the first rows (what a form waits for) and the whole
// result (what a total or an export waits for). Runs on the engine of CORVAN_TEST_ENGINE.

#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "testing/TestDatabase.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace corvan;

namespace {

// One number drives the fill, the row count check and the items processed, so a change here keeps
// the three in step.
constexpr int Rows = 100000;

// Owns the test database and the session over it. tdb is declared first, so it is destroyed last,
// after the session that names its connection.
struct BigTable {
    corvan::testing::TestDatabase tdb;
    TCVOraSession session;

    BigTable()
    {
        QSqlDatabase db = tdb.connection();
        QSqlQuery q(db);
        const char* ddl = "CREATE TABLE MOVIMENTI (IDMOV INTEGER NOT NULL PRIMARY KEY, ANNO INTEGER, DESMOV VARCHAR(255), "
                          "IMPORTO BIGINT, DTAMOV VARCHAR(10), FLAG VARCHAR(1))";
        if (!q.exec(QString::fromLatin1(ddl)))
            std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
        // A single recursive statement makes the rows, n running from 1 to Rows. ANNO is 2024 in
        // each of them, so the query's parameter selects the whole table.
        const QString fill = QStringLiteral(
            "INSERT INTO MOVIMENTI (IDMOV, ANNO, DESMOV, IMPORTO, DTAMOV, FLAG) "
            "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < %1) "
            "SELECT n, 2024, 'Movimento numero ' || n, n * 137, '2024-06-15', 'S' FROM c").arg(Rows);
        if (!q.exec(fill))
            std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
        session.setConnectionName(db.connectionName());
        session.setConnected(true);
    }

    // Gives a new, unopened data set each time, so no rows read by an earlier iteration are
    // reused. It is built on the address of this object's session and must not outlive it.
    std::unique_ptr<TCVOraQuery> query()
    {
        auto ds = std::make_unique<TCVOraQuery>(&session, QStringLiteral("SELECT * FROM MOVIMENTI WHERE ANNO = :ANNO ORDER BY IDMOV"));
        ds->setObjectName(QStringLiteral("QMovimenti"));
        ds->setColumnType(QStringLiteral("IMPORTO"), FieldType::Amount);
        ds->setColumnType(QStringLiteral("DTAMOV"), FieldType::Date);
        ds->paramByName(QStringLiteral("ANNO")).setAsInteger(2024);
        return ds;
    }
};

BigTable& table()
{
    // Built on the first call and not at program start, because Qt's SQL drivers need the
    // QCoreApplication that main creates first.
    static BigTable t;
    return t;
}

void BM_OpenFirstRows(benchmark::State& state)
{
    for (auto _ : state) {
        auto ds = table().query();
        ds->open();
        // Reading a field makes sure the first record is really there, and DoNotOptimize keeps the
        // compiler from dropping the read.
        benchmark::DoNotOptimize(ds->fieldByName(QStringLiteral("IMPORTO"))->asAmount());
    }
}
BENCHMARK(BM_OpenFirstRows)->Unit(benchmark::kMillisecond);

void BM_OpenAndFetchAll(benchmark::State& state)
{
    for (auto _ : state) {
        auto ds = table().query();
        ds->open();
        ds->fetchAll();
        if (ds->fetchedRecordCount() != Rows)
            state.SkipWithError("wrong row count");
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}
BENCHMARK(BM_OpenAndFetchAll)->Unit(benchmark::kMillisecond);

void BM_SumAllAmounts(benchmark::State& state)
{
    // Opening and fetching stay outside the timed loop: only the walk over rows already in memory
    // is measured.
    auto ds = table().query();
    ds->open();
    ds->fetchAll();
    for (auto _ : state) {
        Amount total;
        // The field is looked up once per pass, since it reads whichever record is current as the
        // cursor moves.
        TField* f = ds->fieldByName(QStringLiteral("IMPORTO"));
        ds->disableControls();
        for (ds->first(); !ds->eof(); ds->next())
            total += f->asAmount();
        ds->enableControls();
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}
BENCHMARK(BM_SumAllAmounts)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
