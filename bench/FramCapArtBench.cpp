// The chapter frame of the movement forms over a year of 5,000 chapters: opening it (Inizializza)
// and placing it on a chapter of an existing movement (PosizionaCapitolo) on either page, each beside
// the bare statement that reads the same rows on the same connection: the year's chapters read to the
// end for the opening, the one chapter's row for the placing. The time is the frame's; the counters:
// bare_ms and ratio (frame / bare). On SQLite by default, on PostgreSQL with CORVAN_TEST_ENGINE.

#include "budget/structure/FramCapArt.h"
#include "bench/BenchTiming.h"
#include "bench/ChaptersPlan.h"
#include "core/controls/CVEdit.h"
#include "database/budget/structure/BudgetStructureDatabase.h"
#include "database/economic/EconomicDatabase.h"

#include <QApplication>
#include <QTabWidget>
#include <benchmark/benchmark.h>

using namespace corvan;
using namespace corvan::budget;
using namespace corvan::bench;

namespace {

// Opening the frame on the year (the host's Inizializza when it is shown).
void BM_FrameOpens(benchmark::State& state)
{
    Plan& p = plan();
    double frame = 0, bare = 0;
    for (auto _ : state) {
        TFramCapArt f(&p.session, &p.proc);
        const auto t0 = Clock::now();
        f.Inizializza(QStringLiteral("S"), QString::number(p.year));
        const auto t1 = Clock::now();
        frame += millis(t1 - t0);
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        bare += bareMs(QStringLiteral("SELECT * FROM VWFRMCFCAPITOLIPEG WHERE ESER = ? AND APP = ?"), {p.year, QStringLiteral("S")});
        f.ChiudiDataset();
    }
    SetBaselineCounters(state, frame, bare);
}
BENCHMARK(BM_FrameOpens)->UseManualTime()->Unit(benchmark::kMillisecond);

// Placing the open frame on a chapter, on the page by centre (0) or by chapter (1).
void BM_FramePlacesAChapter(benchmark::State& state)
{
    Plan& p = plan();
    TFramCapArt f(&p.session, &p.proc);
    f.Inizializza(QStringLiteral("S"), QString::number(p.year));
    f.PCCapitolo->setCurrentIndex(int(state.range(0)));
    double frame = 0, bare = 0;
    for (auto _ : state) {
        f.PosizionaCapitolo(QString());
        const auto t0 = Clock::now();
        f.PosizionaCapitolo(p.middle);
        const auto t1 = Clock::now();
        if (f.IdCapitolo->GetText() != p.middle)
            state.SkipWithError("the frame was not placed");
        frame += millis(t1 - t0);
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        bare += bareMs(QStringLiteral("SELECT * FROM VWFRMCFCAPITOLIPEG WHERE IDCAPITOLO = ?"), {p.middle.toLongLong()});
    }
    SetBaselineCounters(state, frame, bare);
    f.ChiudiDataset();
}
BENCHMARK(BM_FramePlacesAChapter)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    db::RegisterEconomicDatabase();
    db::RegisterBudgetStructureDatabase();
    return bench::RunBenchmarks(argc, argv, bench::Chapters);
}
