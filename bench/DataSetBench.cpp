// Opening a 100,000-row query into a data set: the first rows (what a form waits for), the whole
// result (what a total or an export waits for) and the memory that scrolling to the end takes beside
// the rows the data set keeps. Runs on the engine of CORVAN_TEST_ENGINE.

#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "testing/TestDatabase.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <malloc.h>
#include <memory>

using namespace corvan;

namespace {

constexpr int Rows = 100000;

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
        const QString fill = QStringLiteral(
            "INSERT INTO MOVIMENTI (IDMOV, ANNO, DESMOV, IMPORTO, DTAMOV, FLAG) "
            "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < %1) "
            "SELECT n, 2024, 'Movimento numero ' || n, n * 137, '2024-06-15', 'S' FROM c").arg(Rows);
        if (!q.exec(fill))
            std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
        session.setConnectionName(db.connectionName());
        session.setConnected(true);
    }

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
    static BigTable t;
    return t;
}

// Bytes the process holds from the heap now.
double heapBytes()
{
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks) + double(m.hblkhd);
}

// Until open() returns with the first block, current on the first row; closing is not counted, nor
// the server's keeping the rest of the previous opening (on PostgreSQL the next list on the reader
// waits for it: a one-row list between the openings waits here, untimed).
void BM_OpenFirstRows(benchmark::State& state)
{
    for (auto _ : state) {
        {
            TCVOraQuery settle(&table().session, QStringLiteral("SELECT 1 AS UNO"));
            settle.open();
        }
        auto ds = table().query();
        const auto start = std::chrono::steady_clock::now();
        ds->open();
        benchmark::DoNotOptimize(ds->fieldByName(QStringLiteral("IMPORTO"))->asAmount());
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (ds->fetchedRecordCount() != 100)
            state.SkipWithError("the first block is not 100 rows");
    }
}
BENCHMARK(BM_OpenFirstRows)->Unit(benchmark::kMillisecond)->UseManualTime();

// Scrolling block by block to the end as a grid does (the time includes the looks at the heap). held_MB: what the data set keeps at the end;
// peak_MB: the most the heap grew on the way; extra_MB = peak - held: what was held beside the rows
// (a second copy of the result would show here).
void BM_ScrollToEnd(benchmark::State& state)
{
    double held = 0, peak = 0;
    for (auto _ : state) {
        const double before = heapBytes();
        double top = before;
        auto ds = table().query();
        ds->open();
        // a look every ten blocks: a copy of the result lives the whole way, so it cannot slip by
        for (int block = 0; !ds->allFetched(); ++block) {
            ds->fetchMore();
            if (block % 10 == 0)
                top = std::max(top, heapBytes());
        }
        if (ds->fetchedRecordCount() != Rows)
            state.SkipWithError("wrong row count");
        held = heapBytes() - before;
        peak = top - before;
    }
    state.counters["held_MB"] = held / 1e6;
    state.counters["peak_MB"] = peak / 1e6;
    state.counters["extra_MB"] = (peak - held) / 1e6;
    state.SetItemsProcessed(state.iterations() * Rows);
}
BENCHMARK(BM_ScrollToEnd)->Unit(benchmark::kMillisecond);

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
    auto ds = table().query();
    ds->open();
    ds->fetchAll();
    for (auto _ : state) {
        Amount total;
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
