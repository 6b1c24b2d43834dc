// Pages per second of a 1,000-page list to PDF: layout and drawing, one core.

#include "platform/report/Render.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/TemplateReader.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace corvan;
using namespace corvan::report;

namespace {

// Heights and widths add up with the margins. The 183 mm footer line is A4's 210 mm less 12 and
// 15, and 297 mm less two margins of 12, the 16 mm header and the 8 mm footer leaves 249 mm, room
// for 54 rows of 4.6 mm. Changing a band height changes the rows per page, so the row count below
// has to follow.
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

// the body holds 54 rows of 4,6 mm: a thousand pages
constexpr int RowsFor1000Pages = 54 * 1000 - 1;

std::unique_ptr<MemoryPipeline> makeRows(int n)
{
    // The field order here is the order of the values in each addRow call below.
    auto p = std::make_unique<MemoryPipeline>(QStringLiteral("main"),
        std::vector<MemoryPipeline::Field>{{QStringLiteral("CAP"), ValueType::Integer}, {QStringLiteral("DES"), ValueType::Text},
                                           {QStringLiteral("IMP"), ValueType::Amount}});
    p->reserve(n);
    // The modulus keeps amounts below 90.000,00, narrow enough for the column: row 2000 gives
    // 15838000 % 9000000 = 6838000 cents. Descriptions repeat after 97 rows.
    for (int i = 0; i < n; ++i)
        p->addRow({Value(1000 + i), Value(QStringLiteral("Spese per prestazioni di servizi, articolo %1").arg(i % 97)),
                   Value(Amount::fromCents(std::int64_t(i) * 7919 % 9000000))});
    return p;
}

void BM_ListToPdf(benchmark::State& state)
{
    // Template and rows are built once, before the timed loop, so the figure covers the run and
    // the export alone.
    auto tmpl = parseTemplate(QString::fromUtf8(ListTemplate), QStringLiteral("RptBench.rtm"));
    auto rows = makeRows(RowsFor1000Pages);
    QTemporaryDir dir;
    long pages = 0;
    for (auto _ : state) {
        ReportRunner r(tmpl.report);
        r.setPipeline(rows.get());
        RunResult res = r.run();
        // The result is tested first because the document is dereferenced only after a successful
        // run.
        if (!res || !exportPdf(*res.document, dir.filePath(QStringLiteral("bench.pdf")))) {
            state.SkipWithError("report failed");
            return;
        }
        // The sum over all passes feeds the rate, while the "pages" counter is overwritten and
        // keeps the last pass.
        pages += res.document->pageCount();
        state.counters["pages"] = double(res.document->pageCount());
    }
    state.counters["pages_per_s"] = benchmark::Counter(double(pages), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ListToPdf)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Same template and rows without the export, so the gap between the two figures is the cost of
// writing the PDF.
void BM_LayoutOnly(benchmark::State& state)
{
    auto tmpl = parseTemplate(QString::fromUtf8(ListTemplate), QStringLiteral("RptBench.rtm"));
    auto rows = makeRows(RowsFor1000Pages);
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
    // The platform plugin is chosen while QApplication is constructed, so the variable must be set
    // before it; a value given by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
