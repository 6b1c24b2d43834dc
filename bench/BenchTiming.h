#pragma once
// What the benchmarks share: the rows of a large year written into a body, the clock, the bare read of
// a statement's rows (the baseline beside each figure), the read of a list as the forms' data sets
// read it, the time a piece of work takes beside its baseline, and the size of the work (`--size N`)
// with the run at two sizes.

#include "database/engine/Rows.h"

#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryFile>
#include <QTextStream>
#include <QVariantList>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace corvan::bench {

using Clock = std::chrono::steady_clock;

inline double millis(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The date of the n-th of `count` movements spread over the months of `year` ("YYYY-MM-DD"), on the
// day `day` of its month or, without one, on a day that moves with n.
inline QString SpreadDate(int year, int n, int count, int day = 0)
{
    return QStringLiteral("%1-%2-%3")
        .arg(year)
        .arg(1 + (n - 1) * 12 / count, 2, 10, QLatin1Char('0'))
        .arg(day > 0 ? day : 1 + n % 28, 2, 10, QLatin1Char('0'));
}

// A statement of a bench's fixture or baseline that the engine refused: the bench stops there, non-zero,
// rather than time work that was not done.
[[noreturn]] inline void FixtureFailed(const QSqlQuery& q)
{
    qFatal("bench statement failed: %s\n%s", qPrintable(q.lastQuery()), qPrintable(q.lastError().text()));
}

// Runs the prepared statement `q` with `values` bound in their order; a refusal stops the bench.
inline void ExecWith(QSqlQuery& q, const QVariantList& values)
{
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec())
        FixtureFailed(q);
}

// Runs a statement of a fixture on `db`; a refusal stops the bench.
inline void Exec(const QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        FixtureFailed(q);
}

// Commits the rows written and has the engine take its statistics of them.
inline void CommitAndAnalyse(QSqlDatabase db)
{
    db.commit();
    Exec(db, QStringLiteral("ANALYZE"));
}

// Reads the statement's rows on `db`, to the end or up to `limit`; the number read.
inline int ReadRows(const QSqlDatabase& db, const QString& sql, const QVariantList& values = {}, int limit = -1)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(sql);
    ExecWith(q, values);
    int rows = 0;
    while ((limit < 0 || rows < limit) && q.next())
        ++rows;
    benchmark::DoNotOptimize(rows);
    return rows;
}

// The pages of a PDF file, as pdfinfo counts them; 0 when it cannot tell.
inline int PdfPages(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    p.waitForFinished(30000);
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    const qsizetype at = out.indexOf(QLatin1String("Pages:"));
    return at < 0 ? 0 : out.mid(at + 6).section(QLatin1Char('\n'), 0, 0).trimmed().toInt();
}

// Reads the statement's rows on `db` as a list does (the first block of `block` rows, the rest as it
// is scrolled), to the end or up to `limit`; the number read.
inline int ReadListRows(const QSqlDatabase& db, const QString& sql, const QVariantList& values = {}, int limit = -1, int block = 100)
{
    auto rows = db::OpenRows(db, sql, values, block);
    int read = 0;
    while ((limit < 0 || read < limit) && rows->next())
        ++read;
    benchmark::DoNotOptimize(read);
    return read;
}

inline double TimedMs(const std::function<void()>& f)
{
    const auto t0 = Clock::now();
    f();
    return millis(Clock::now() - t0);
}

// The counters of a figure beside its baseline, from their times summed over the iterations: bare_ms
// (the baseline's mean) and ratio (figure / baseline).
inline void SetBaselineCounters(benchmark::State& state, double figureMs, double baselineMs)
{
    state.counters["bare_ms"] = baselineMs / double(state.iterations());
    state.counters["ratio"] = baselineMs > 0 ? figureMs / baselineMs : 0;
}

// The counter of the rows a benchmark's work read, and its check: fewer than `least` is the `missing` text.
inline QString CountRows(benchmark::State& state, int rows, int least, const QString& missing)
{
    state.counters["rows"] = double(rows);
    return rows < least ? missing : QString();
}

// One iteration of a benchmark, step by step; only `figure` is timed as the benchmark's time. A text
// that `figure` or a check gives stops the benchmark with it.
struct Iteration {
    std::function<void()> before;          // outside the time: what the work starts from
    std::function<QString()> figure;       // what the user waits for
    std::function<double()> leftOut;       // milliseconds of the figure's own time that it does not count
    std::function<QString()> check;        // that the work was done; it may set counters
    std::function<double()> baseline;      // its own time in milliseconds
    std::function<QString()> checkBaseline; // that the baseline did the same work
    std::function<void()> after;           // outside both: the data put back for the next iteration
};

// Runs the iterations of `step` with the figure as the manual time and the baseline's counters; the
// figure's mean time in milliseconds.
inline double RunBesideBaseline(benchmark::State& state, const Iteration& step)
{
    double measured = 0, bare = 0;
    const auto stop = [&](const QString& error) {
        if (error.isEmpty())
            return false;
        state.SkipWithError(error.toStdString().c_str());
        return true;
    };
    for (auto _ : state) {
        if (step.before)
            step.before();
        const auto t0 = Clock::now();
        const QString error = step.figure();
        auto t1 = Clock::now();
        if (step.leftOut)
            t1 -= std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::milli>(step.leftOut()));
        if (stop(error) || (step.check && stop(step.check())))
            break;
        measured += millis(t1 - t0);
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        if (step.baseline)
            bare += step.baseline();
        if (step.checkBaseline && stop(step.checkBaseline()))
            break;
        if (step.after)
            step.after();
    }
    SetBaselineCounters(state, measured, bare);
    return state.iterations() > 0 ? measured / double(state.iterations()) : 0;
}

namespace detail {

// What one run of a benchmark gave: its time, its baseline (the counter bare_*) and the ratio.
struct SizedRun {
    std::string name, unit, baselineName;
    double time = 0, baseline = 0, ratio = 0;
    bool failed = false;
};

class SizedReporter : public benchmark::ConsoleReporter {
public:
    std::vector<SizedRun> runs;

    void ReportRuns(const std::vector<Run>& report) override
    {
        ConsoleReporter::ReportRuns(report);
        for (const Run& r : report) {
            if (r.run_type != Run::RT_Iteration)
                continue;
            SizedRun s;
            // the name without the iterations, which may follow the size
            benchmark::BenchmarkName name = r.run_name;
            name.iterations.clear();
            s.name = name.str();
            s.unit = benchmark::GetTimeUnitString(r.time_unit);
            s.failed = r.error_occurred;
            s.time = r.GetAdjustedRealTime();
            for (const auto& [key, counter] : r.counters) {
                if (key.rfind("bare_", 0) == 0) {
                    s.baselineName = key;
                    s.baseline = counter.value;
                } else if (key == "ratio") {
                    s.ratio = counter.value;
                }
            }
            runs.push_back(s);
        }
    }
};

inline bool AnyFailed(const std::vector<SizedRun>& runs)
{
    return std::any_of(runs.begin(), runs.end(), [](const SizedRun& r) { return r.failed; });
}

inline const char* ResultsVariable = "CORVAN_BENCH_SIZED_RESULTS";

inline void WriteRuns(const QString& path, const std::vector<SizedRun>& runs)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    QTextStream out(&f);
    for (const SizedRun& r : runs)
        out << QString::fromStdString(r.name) << '\t' << QString::fromStdString(r.unit) << '\t'
            << QString::fromStdString(r.baselineName) << '\t' << r.time << '\t' << r.baseline << '\t' << r.ratio << '\t'
            << (r.failed ? 1 : 0) << '\n';
}

inline std::vector<SizedRun> ReadRuns(const QString& path)
{
    std::vector<SizedRun> runs;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return runs;
    while (!f.atEnd()) {
        const QStringList v = QString::fromUtf8(f.readLine()).trimmed().split(QLatin1Char('\t'));
        if (v.size() < 7)
            continue;
        runs.push_back({v[0].toStdString(), v[1].toStdString(), v[2].toStdString(), v[3].toDouble(), v[4].toDouble(), v[5].toDouble(),
                        v[6] == QLatin1String("1")});
    }
    return runs;
}

inline void PrintGrowth(int size, const std::vector<SizedRun>& big, int small, const std::vector<SizedRun>& little)
{
    std::map<std::string, const SizedRun*> bySmall;
    for (const SizedRun& r : little)
        bySmall[r.name] = &r;
    std::printf("\nGrowth with the size of the work (figure, baseline, ratio figure/baseline):\n");
    std::printf("%-44s %10s %12s %12s %8s   %10s %12s %12s %8s   %7s\n", "benchmark", "size", "figure", "baseline", "ratio",
                "size", "figure", "baseline", "ratio", "growth");
    for (const SizedRun& r : big) {
        const auto found = bySmall.find(r.name);
        const SizedRun* s = found == bySmall.end() ? nullptr : found->second;
        const std::string base = r.baselineName.empty() ? std::string("-") : r.baselineName;
        std::printf("%-44s %10d %9.3f %-2s %9.3f %-2s %8.2f", r.name.c_str(), size, r.time, r.unit.c_str(), r.baseline,
                    base.size() > 5 ? base.substr(5).c_str() : "", r.ratio);
        if (s)
            std::printf("   %10d %9.3f %-2s %9.3f %-2s %8.2f   %6.1fx", small, s->time, s->unit.c_str(), s->baseline,
                        s->baselineName.size() > 5 ? s->baselineName.substr(5).c_str() : "", s->ratio, s->time > 0 ? r.time / s->time : 0.0);
        std::printf("%s\n", r.failed || (s && s->failed) ? "  (failed)" : "");
    }
    std::fflush(stdout);
}

} // namespace detail

// Runs the benchmarks of the program at the size `--size N` gives (else at `size`, the bench's own),
// then once more in a process of its own at a tenth of it (a bench builds its data once per process),
// and ends with a table of each figure, its baseline and their ratio at both sizes. `size` holds the
// size of this process's run while its benchmarks run; registerSized, when given, registers the
// benchmarks whose settings follow the size. The other arguments go to Google Benchmark.
inline int RunBenchmarks(int& argc, char** argv, int& size, const std::function<void()>& registerSized = {})
{
    QStringList passOn;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a == QLatin1String("--size") && i + 1 < argc) {
            size = QString::fromLocal8Bit(argv[++i]).toInt();
            continue;
        }
        if (a.startsWith(QLatin1String("--size="))) {
            size = a.mid(7).toInt();
            continue;
        }
        passOn << a;
        argv[kept++] = argv[i];
    }
    argc = kept;
    if (size < 1) {
        std::fprintf(stderr, "--size needs a whole number above 0\n");
        return 2;
    }
    const QString resultsOfChild = qEnvironmentVariable(detail::ResultsVariable);
    if (registerSized)
        registerSized();
    benchmark::Initialize(&argc, argv);
    std::printf("size %d\n", size);
    std::fflush(stdout);
    detail::SizedReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // a case that failed is no figure: the run ends non-zero, whatever else it printed
    const bool failed = detail::AnyFailed(reporter.runs);
    if (!resultsOfChild.isEmpty()) {
        detail::WriteRuns(resultsOfChild, reporter.runs);
        return failed ? 1 : 0;
    }
    const int small = std::max(1, size / 10);
    QTemporaryFile results;
    if (small == size || !results.open()) {
        if (failed)
            std::fprintf(stderr, "a benchmark failed\n");
        return failed ? 1 : 0;
    }
    std::fflush(stdout);
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(detail::ResultsVariable), results.fileName());
    child.setProcessEnvironment(env);
    child.start(QString::fromLocal8Bit(argv[0]), passOn << QStringLiteral("--size") << QString::number(small));
    const bool childRan = child.waitForFinished(-1) && child.exitStatus() == QProcess::NormalExit;
    const std::vector<detail::SizedRun> little = detail::ReadRuns(results.fileName());
    if (!childRan || little.empty()) {
        std::fprintf(stderr, "the run at size %d failed\n", small);
        return 1;
    }
    detail::PrintGrowth(size, reporter.runs, small, little);
    if (failed || child.exitCode() != 0 || detail::AnyFailed(little)) {
        std::fprintf(stderr, "a benchmark failed\n");
        return 1;
    }
    return 0;
}

} // namespace corvan::bench
