// What a test pays for its body: a BodyFixture made and dropped, as every test of the database and
// of the forms makes one. The figure is the copy of the body prepared once per run (the first,
// which prepares it, is made before timing); the baseline (from_nothing_ms) is the same body made by
// the creation path, every table, view and demo row, as each test made it before. Both alternate in
// every iteration. Every database module is registered, so the body is the largest a test gets.
// The engine is the tests' own: CORVAN_TEST_ENGINE=postgres with the CORVAN_PG_* settings of a
// server, else SQLite in a temporary folder.
//
//   build/bench/corvan_bench_test_body
//   CORVAN_TEST_ENGINE=postgres CORVAN_PG_PORT=5432 build/bench/corvan_bench_test_body

#include "bench/BenchTiming.h"
#include "database/tool/AllDatabases.h"
#include "testing/BodyFixture.h"

#include <QCoreApplication>
#include <QTemporaryDir>

using namespace corvan;

namespace {

void BM_TestBody(benchmark::State& state)
{
    const bool demo = state.range(0) != 0;
    QTemporaryDir prepared;
    qputenv("CORVAN_TEST_BODIES", prepared.path().toLocal8Bit());
    const double preparing = bench::TimedMs([&] { testing::BodyFixture first(demo); });
    double copies = 0, fromNothing = 0;
    for (auto _ : state) {
        const double ms = bench::TimedMs([&] {
            testing::BodyFixture body(demo);
            if (!body.database().preparedCopy())
                state.SkipWithError("the body was not a copy");
        });
        copies += ms;
        state.SetIterationTime(ms / 1000.0);
        fromNothing += bench::TimedMs([&] { testing::BodyFixture body(demo, testing::BodyFixture::FromNothing); });
    }
    state.counters["from_nothing_ms"] = fromNothing / double(state.iterations());
    state.counters["ratio"] = copies > 0 ? fromNothing / copies : 0;
    state.counters["prepare_ms"] = preparing;
    state.SetLabel(testing::IsPostgresRun() ? "PostgreSQL" : "SQLite");
}
BENCHMARK(BM_TestBody)->Arg(1)->Arg(0)->ArgName("demo")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    db::RegisterAllDatabases();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
