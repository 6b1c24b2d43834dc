#pragma once
// What the print benchmarks share: the budget forms' connection and print options, the pages of a
// printed PDF, and the timing of a print to PDF beside its bare statement.

#include "corvan_paths.h"
#include "bench/BenchTiming.h"
#include "budget/structure/DMTabBase.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"

#include <QFile>

namespace corvan::bench {

// Set before a print form is made: the form reads them when it is built.
inline bool ConnectPrints(TCVOraSession* session, TCVStoredProc* proc, print::DataSetOptionSource& source)
{
    budget::SetBudgetConnection(session, proc);
    print::SetPrintOptions(&source);
    print::setProgramFolder(QStringLiteral(CORVAN_SOURCE_DIR "/reports"));
    return true;
}

// Runs `print` once per iteration into `pdf`, timed, and `bare` beside it; sets bare_ms and ratio and
// gives the print's mean time in milliseconds.
inline double TimePrintToPdf(benchmark::State& state, const QString& pdf, const std::function<bool()>& print,
                             const std::function<void()>& bare)
{
    double measured = 0, bareMs = 0;
    for (auto _ : state) {
        QFile::remove(pdf);
        const auto t0 = Clock::now();
        const bool printed = print();
        const auto t1 = Clock::now();
        if (!printed || !QFile::exists(pdf))
            state.SkipWithError("no PDF");
        measured += millis(t1 - t0);
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        bareMs += TimedMs(bare);
    }
    state.counters["bare_ms"] = bareMs / double(state.iterations());
    state.counters["ratio"] = bareMs > 0 ? measured / bareMs : 0;
    return measured / double(state.iterations());
}

} // namespace corvan::bench
