// Payment slips per second to PDF (layout, OCR line, PDF417 and drawing, one core), 500 slips on the
// slip template; beside it the same slips whose line and barcode text were composed beforehand (the
// plain way: rows that already hold every text), and the ratio of the two.

#include "corvan_paths.h"
#include "invoices/FrecciaSlip.h"
#include "platform/report/Render.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/TemplateReader.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace corvan;
using namespace corvan::invoices;
using report::ValueType;

namespace {

constexpr int Slips = 500;
// Rows fills its values by position in this same order, so a name added or moved here needs the
// same change there.
const char* const Names[] = {"CODSIA", "CODFATT", "IMPFATT", "CODIBAN", "RIFFATT", "DEBITORE", "CINIMP", "CININT", "CINCOMPL",
                             "CODESENZ", "CODDIVISA", "DEBCODBAR", "NOTE", "DTASCAD", "AFAVORE", "INDIRIZZO", "CODCAP", "DESCITTA"};

std::unique_ptr<report::MemoryPipeline> Rows(bool composed)
{
    std::vector<report::MemoryPipeline::Field> fields;
    // Wrapping one side in std::string compares the text; two plain char pointers would compare
    // addresses.
    for (const char* n : Names)
        fields.push_back({QString::fromLatin1(n), n == std::string("IMPFATT") ? ValueType::Amount : n == std::string("DTASCAD") ? ValueType::Date : ValueType::Text});
    if (composed)
        for (const char* n : {"IBANSPAZI", "IBAN", "CIFREIMPORTO", "LINEAOCR", "BARCODE"})
            fields.push_back({QString::fromLatin1(n), ValueType::Text});
    auto p = std::make_unique<report::MemoryPipeline>(QStringLiteral("DBFatFreccia"), fields);
    for (int i = 0; i < Slips; ++i) {
        DatiFreccia d;
        // The amount differs from slip to slip: 100.00 for the first, and 10000 + 499 * 37 = 28463
        // cents, or 284.63, for the last.
        d.importo = Amount::fromCents(10000 + i * 37);
        d.codSia = QStringLiteral("A1B2C");
        d.codFattura = QStringLiteral("SE%1").arg(i, 14, 10, QLatin1Char('0'));
        d.iban = QStringLiteral("IT60X0542811101000000123456");
        d.cinImporto = QStringLiteral("12");
        d.cinIntermedio = QStringLiteral("34");
        d.cinComplessivo = QStringLiteral("56");
        d.codEsenzione = QStringLiteral("0");
        d.codDivisa = QStringLiteral("1");
        const QString debtor = QStringLiteral("%1").arg(i, 10, 10, QLatin1Char('0'));
        std::vector<report::Value> row{d.codSia, d.codFattura, d.importo, d.iban, QStringLiteral("Fattura n. %1").arg(i), QStringLiteral("Debitore %1").arg(i),
                                       d.cinImporto, d.cinIntermedio, d.cinComplessivo, d.codEsenzione, d.codDivisa, debtor,
                                       QStringLiteral("Canone"), QDate(2026, 3, 31), QStringLiteral("Comune di Prova"),
                                       QStringLiteral("Via Roma 1"), QStringLiteral("39100"), QStringLiteral("Bolzano")};
        // The five texts follow the 18 plain values in the order their fields were declared above.
        // The barcode text is the OCR line with the ten-digit debtor code appended.
        if (composed) {
            const QString line = LineaOcr(d);
            for (const QString& v : {IbanConSpazi(d.iban), d.iban, CifreImporto(d.importo), line, line + debtor})
                row.push_back(v);
        }
        p->addRow(std::move(row));
    }
    return p;
}

double SlipsPerSecond(const std::shared_ptr<report::ReportDefinition>& t, report::DataPipeline& rows, const QString& pdf, bool* ok)
{
    QElapsedTimer clock;
    clock.start();
    report::ReportRunner r(t);
    r.setPipeline(&rows);
    const report::RunResult res = r.run();
    *ok = res && report::exportPdf(*res.document, pdf);
    // Pages are what is counted, so the figure means slips as long as the template gives each slip
    // one page: 500 pages in 2.5 seconds make 200. A failed run gives 0.
    return *ok ? res.document->pageCount() / (clock.nsecsElapsed() / 1e9) : 0;
}

void BM_SlipsToPdf(benchmark::State& state)
{
    const report::TemplateResult t = report::loadTemplate(CorvanPath(CORVAN_SOURCE_DIR, "/reports/Report/RptFatturaFreccia.rtm"));
    if (!t) {
        state.SkipWithError("template not read");
        return;
    }
    InstallaFontOCR(QString());
    ImpostaPassoOcr(*t.report);
    auto raw = Rows(false), composed = Rows(true);
    // The measured side starts from rows without the five composed texts and gets its further
    // fields from CampiFreccia.
    PipelineEstesa slips(*raw, CampiFreccia(*raw));
    QTemporaryDir dir;
    // Both are overwritten in each iteration, so the counters show the last one and not an
    // average.
    double figure = 0, baseline = 0;
    for (auto _ : state) {
        bool ok1 = false, ok2 = false;
        figure = SlipsPerSecond(t.report, slips, dir.filePath(QStringLiteral("a.pdf")), &ok1);
        baseline = SlipsPerSecond(t.report, *composed, dir.filePath(QStringLiteral("b.pdf")), &ok2);
        if (!ok1 || !ok2) {
            // SkipWithError only marks the run as failed; leaving the function takes the return.
            state.SkipWithError("report failed");
            return;
        }
    }
    state.counters["slips_per_s"] = figure;
    state.counters["baseline_slips_per_s"] = baseline;
    // 180 slips per second against a baseline of 200 give 0.9. A baseline of 0 gives 0 instead of
    // a division by zero.
    state.counters["ratio"] = baseline > 0 ? figure / baseline : 0;
}
// One iteration renders both sides, so the library's own time covers 1000 slips; the separate
// speeds are in the counters.
BENCHMARK(BM_SlipsToPdf)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // This must come before QApplication, which picks its platform when constructed. A value
    // already set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // QApplication has by now removed the arguments it recognises from argc and argv, so the
    // benchmark library sees only the rest.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
