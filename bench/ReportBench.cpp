// Pages per second of a list of 1,000 pages (--size) to PDF: layout and drawing, the pages drawn on
// the cores the process may use. Beside it, when LibreOffice (soffice) is installed, its PDF export of
// the same rows from a CSV file, timed in the same iteration: bare_ms, ratio (print / LibreOffice),
// lo_pages_per_s and times_lo (the print's pages per second over LibreOffice's). The layout alone and
// the PDF of the laid-out pages on one core are timed apart.

#include "bench/BenchTiming.h"
#include "platform/report/Render.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/TemplateReader.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <benchmark/benchmark.h>

using namespace corvan;
using namespace corvan::report;

namespace {

const char* ListTemplate = R"RTM(
report title="Elenco dei capitoli" pipeline=main
page size=A4 margins=12,12,12,15
font Tahoma size=8.5
band pageHeader height=16
  label x=0 y=0 w=120 h=6 text="Comune di Valdoria" font="Tahoma,12,bold"
  label x=0 y=6 w=120 h=5 text="Elenco dei capitoli di spesa" bold
  shape x=0 y=11 w=183 h=5 fill=#e4e4e4
  label x=1 y=11 w=15 h=5 text="Cap." bold right
  label x=20 y=11 w=100 h=5 text="Descrizione" bold
  label x=140 y=11 w=42 h=5 text="Stanziamento" bold right
band detail height=4.6
  field x=1 y=0 w=15 h=4.6 field=CAP right
  field x=20 y=0 w=115 h=4.6 field=DES
  field x=140 y=0 w=42 h=4.6 field=IMP format=currency right
band summary height=8
  calc x=140 y=2 w=42 h=5 field=IMP format=currency bold right
band pageFooter height=8
  line x=0 y=1 w=183 h=0 pen=0.3
  pagenumber x=120 y=2 w=63 h=4.5 right
)RTM";

int Pages = 1000; // --size

// the body holds 54 rows of 4,6 mm
int rowsForPages() { return 54 * Pages - 1; }

std::unique_ptr<MemoryPipeline> makeRows(int n)
{
    auto p = std::make_unique<MemoryPipeline>(QStringLiteral("main"),
        std::vector<MemoryPipeline::Field>{{QStringLiteral("CAP"), ValueType::Integer}, {QStringLiteral("DES"), ValueType::Text},
                                           {QStringLiteral("IMP"), ValueType::Amount}});
    p->reserve(n);
    for (int i = 0; i < n; ++i)
        p->addRow({Value(1000 + i), Value(QStringLiteral("Spese per prestazioni di servizi, articolo %1").arg(i % 97)),
                   Value(Amount::fromCents(std::int64_t(i) * 7919 % 9000000))});
    return p;
}

// LibreOffice's export of the same rows to PDF, from a CSV file, in a profile of its own.
class LibreOffice {
public:
    explicit LibreOffice(DataPipeline& rows)
    {
        m_program = QStandardPaths::findExecutable(QStringLiteral("soffice"));
        if (m_program.isEmpty()) return;
        QFile f(m_dir.filePath(QStringLiteral("rows.csv")));
        f.open(QIODevice::WriteOnly);
        QTextStream out(&f);
        for (bool more = rows.first(); more; more = rows.next())
            out << rows.value(0).toText() << ';' << rows.value(1).toText() << ';' << formatValue(rows.value(2), QStringLiteral("currency")) << '\n';
        f.close();
        QFile small(m_dir.filePath(QStringLiteral("warm.csv")));
        small.open(QIODevice::WriteOnly);
        small.write("1;a;1\n");
        small.close();
        convert(QStringLiteral("warm.csv")); // the first start makes the profile
    }
    bool installed() const { return !m_program.isEmpty(); }
    // The time of one export in ms, its pages in `pages`; negative when it failed.
    double exportRows(int& pages)
    {
        QFile::remove(m_dir.filePath(QStringLiteral("rows.pdf")));
        const auto t0 = bench::Clock::now();
        const bool ok = convert(QStringLiteral("rows.csv"));
        const double ms = bench::millis(bench::Clock::now() - t0);
        pages = ok ? bench::PdfPages(m_dir.filePath(QStringLiteral("rows.pdf"))) : 0;
        return pages > 0 ? ms : -1;
    }

private:
    bool convert(const QString& file)
    {
        QProcess p;
        p.setWorkingDirectory(m_dir.path());
        p.start(m_program, {QStringLiteral("-env:UserInstallation=file://") + m_dir.filePath(QStringLiteral("profile")), QStringLiteral("--headless"),
                            QStringLiteral("--infilter=CSV:59,34,76,1"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                            QStringLiteral("--outdir"), m_dir.path(), m_dir.filePath(file)});
        return p.waitForFinished(600000) && p.exitCode() == 0;
    }
    QString m_program;
    QTemporaryDir m_dir;
};

void BM_ListToPdf(benchmark::State& state)
{
    auto tmpl = parseTemplate(QString::fromUtf8(ListTemplate), QStringLiteral("RptBench.rtm"));
    auto rows = makeRows(rowsForPages());
    QTemporaryDir dir;
    LibreOffice office(*rows);
    if (!office.installed()) std::printf("LibreOffice (soffice) is not installed: the print is timed without its baseline\n");
    long pages = 0, officePages = 0;
    double measured = 0, officeMs = 0;
    for (auto _ : state) {
        const auto t0 = bench::Clock::now();
        ReportRunner r(tmpl.report);
        r.setPipeline(rows.get());
        RunResult res = r.run();
        if (!res || !exportPdf(*res.document, dir.filePath(QStringLiteral("bench.pdf")))) {
            state.SkipWithError("report failed");
            return;
        }
        const double ms = bench::millis(bench::Clock::now() - t0);
        state.SetIterationTime(ms / 1000.0);
        measured += ms;
        pages += res.document->pageCount();
        state.counters["pages"] = double(res.document->pageCount());
        if (office.installed()) {
            int n = 0;
            const double lo = office.exportRows(n);
            if (lo < 0) {
                state.SkipWithError("LibreOffice's export failed");
                return;
            }
            officeMs += lo;
            officePages += n;
        }
    }
    state.counters["pages_per_s"] = measured > 0 ? double(pages) * 1000.0 / measured : 0;
    if (officeMs > 0) {
        state.counters["bare_ms"] = officeMs / double(state.iterations());
        state.counters["ratio"] = measured / officeMs;
        state.counters["lo_pages_per_s"] = double(officePages) * 1000.0 / officeMs;
        state.counters["lo_pages"] = double(officePages) / double(state.iterations());
        // how many times LibreOffice's pace the print keeps, page for page
        state.counters["times_lo"] = officePages > 0 ? (double(pages) / measured) / (double(officePages) / officeMs) : 0;
    }
}
BENCHMARK(BM_ListToPdf)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

// The same document drawn to PDF on one core: what the runs drawn side by side divide.
void BM_PdfOnOneCore(benchmark::State& state)
{
    auto tmpl = parseTemplate(QString::fromUtf8(ListTemplate), QStringLiteral("RptBench.rtm"));
    auto rows = makeRows(rowsForPages());
    ReportRunner r(tmpl.report);
    r.setPipeline(rows.get());
    RunResult res = r.run();
    QTemporaryDir dir;
    long pages = 0;
    for (auto _ : state) {
        if (!exportPdf(*res.document, dir.filePath(QStringLiteral("one.pdf")), nullptr, 1)) {
            state.SkipWithError("report failed");
            return;
        }
        pages += res.document->pageCount();
    }
    state.counters["pages_per_s"] = benchmark::Counter(double(pages), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PdfOnOneCore)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_LayoutOnly(benchmark::State& state)
{
    auto tmpl = parseTemplate(QString::fromUtf8(ListTemplate), QStringLiteral("RptBench.rtm"));
    auto rows = makeRows(rowsForPages());
    long pages = 0;
    for (auto _ : state) {
        ReportRunner r(tmpl.report);
        r.setPipeline(rows.get());
        RunResult res = r.run();
        pages += res.document->pageCount();
    }
    state.counters["pages_per_s"] = benchmark::Counter(double(pages), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LayoutOnly)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return bench::RunBenchmarks(argc, argv, Pages);
}
