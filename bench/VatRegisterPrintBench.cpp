// A definitive VAT register of purchases for one quarter over 50,000 VAT lines (40,000 invoices of
// the quarter in two sections, one in four with a second rate, a rate in seven partly non-deductible),
// as the register print form makes it: the stored call that stages the rows, the form's summaries by
// rate, the progressive view, the layout of every page with the sections' page numbers and the PDF
// written to its last page; the pages and the frozen period are recorded and, outside the timing,
// cancelled again so that the next run stamps the same quarter. Beside it the same rows read by one
// plain statement and rendered with the same template into the same PDF. Counters: bare_ms and ratio
// (figure / baseline), pages. On SQLite by default, on PostgreSQL with CORVAN_TEST_ENGINE; wanted
// under 20 s on SQLite.

#include "bench/PrintBench.h"
#include "core/controls/CVRadioGroup.h"
#include "database/engine/Call.h"
#include "database/expenditure/ExpenditureDatabase.h"
#include "database/invoices/InvoicesDatabase.h"
#include "database/movements/MovementsDatabase.h"
#include "database/print/FirmeDatabase.h"
#include "database/revenue/RevenueDatabase.h"
#include "invoices/FrmStampaRegistriIVA.h"
#include "print/DataSetPipeline.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/TemplateReader.h"

#include <QComboBox>
#include <QRadioButton>
#include <QSqlError>
#include <benchmark/benchmark.h>

using namespace corvan;

namespace {

int Invoices = 40000; // --size, with the second rates: 50,000 lines
constexpr int Year = 2045;      // a year the demo rows leave alone

QString S(const char* s) { return QString::fromUtf8(s); }

struct Body : bench::ConnectedBody {
    bench::PrintConnection prints{*this};

    Body()
    {
        db::SqlRunner sql(body.connection());
        sql.exec(S("DELETE FROM CFOPZIONI WHERE UPPER(DESOPZIONE) IN ('FLLIQIVA', 'ESERCORSO')"));
        sql.exec(S("INSERT INTO CFOPZIONI (DESOPZIONE, OPZIONE) VALUES ('FLLIQIVA', 'T')"));
        sql.exec(S("INSERT INTO CFOPZIONI (DESOPZIONE, OPZIONE) VALUES ('ESERCORSO', '%1')").arg(Year));
        sql.exec(S("UPDATE CIREGIVA SET FLPERIODO = 'T'"));
        sql.exec(S("INSERT INTO CISEZIVA (IDSEZIVA, IDREGIVA, DESSEZ, FLRILIVA, CODAERARIA) VALUES (9701, 1, 'Acquisti commerciali', 'S', 'ACO')"));
        sql.exec(S("INSERT INTO CIALIQUOTE (IDALIQ, CODAERARIA, DESIVA, ALIQ, FLESEN, FLINDET, PERCINDET, FLCOMP, PERCCOMP) "
                   "VALUES (9740, '9740', 'Aliquota 22% indetraibile al 40%', 22, 'N', 'S', 40, 'N', 0)"));
        const QString numbers = S("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ").arg(Invoices);
        const QString month = S("(1 + i % 3)"), day = S("(1 + i % 28)");
        const auto two = [](const QString& v) { return S("CASE WHEN %1 < 10 THEN '0' ELSE '' END || CAST(%1 AS VARCHAR(2))").arg(v); };
        const QString date = S("'%1-' || %2 || '-' || %3").arg(Year).arg(two(month), two(day));
        sql.exec(S("INSERT INTO CIFATTURE (IDFATT, IDSEZIVA, IDTIPDOC, ESER, NUMPROT, DTAREG, DTAFAT, NUMFAT, IDCREDDEB, FLACQVEN, IMPFATT) ") + numbers +
                 S("SELECT 71000000 + i, CASE WHEN i % 2 = 0 THEN 1 ELSE 9701 END, 1, %1, i, %2, %2, 'F-' || CAST(i AS VARCHAR(10)), "
                   "(SELECT MIN(IDCREDDEB) FROM CFANAGRCREDDEB), 'A', 0 FROM n")
                     .arg(Year)
                     .arg(date));
        const QString rate = S("(CASE WHEN i % 7 = 0 THEN 9740 WHEN i % 5 = 0 THEN 10 ELSE 22 END)");
        sql.exec(S("INSERT INTO CIFATTALIQ (IDFATT, IDALIQ, IMPONIBILE, IMPOSTA) ") + numbers +
                 S("SELECT 71000000 + i, %1, 10000 + (i % 1000) * 100, ((10000 + (i % 1000) * 100) * CASE WHEN %1 = 10 THEN 10 ELSE 22 END) / 100 "
                   "FROM n")
                     .arg(rate));
        sql.exec(S("INSERT INTO CIFATTALIQ (IDFATT, IDALIQ, IMPONIBILE, IMPOSTA) ") + numbers +
                 S("SELECT 71000000 + i, 4, 5000, 200 FROM n WHERE i % 4 = 0 AND %1 <> 4").arg(rate));
        if (sql.isPostgres())
            sql.execDirect(S("ANALYZE"));
    }
};

// The same lines as one plain statement, in the register's order.
const char* const kPlain =
    "SELECT f.ESER, f.IDSEZIVA, s.DESSEZ, s.CODAERARIA, s.FLRILIVA, 1 AS PERIODO, 'Trimestre' AS DESPERIODO, f.IDFATT, f.DTAFAT AS DATA, "
    "f.NUMFAT AS NUMDOC, 'Fattura' AS TIPO, c.RAGSOC AS DESCREDDEB, f.NUMPROT, f.NUMREGDEF, NULL AS DTAPAG, CAST(r.IDALIQ AS VARCHAR(9)) AS CODALIQ, "
    "a.DESIVA, a.ALIQ AS VOCEIVA, r.IMPONIBILE, r.IMPOSTA, a.FLINDET, a.PERCINDET, 0 AS IMPPAG, '' AS NOTEPAG, f.IMPFATT "
    "FROM CIFATTURE f JOIN CIFATTALIQ r ON r.IDFATT = f.IDFATT JOIN CISEZIVA s ON s.IDSEZIVA = f.IDSEZIVA "
    "JOIN CIALIQUOTE a ON a.IDALIQ = r.IDALIQ LEFT JOIN CFANAGRCREDDEB c ON c.IDCREDDEB = f.IDCREDDEB "
    "WHERE f.ESER = ? AND f.DTAREG >= ? AND f.DTAREG < ? AND s.IDREGIVA = 1 ORDER BY s.CODAERARIA, f.IDSEZIVA, f.NUMREGDEF, f.NUMPROT";

// The template over the plain statement's rows (its summaries empty) into a PDF; the pages.
int PlainRender(const QString& pdf)
{
    QSqlQuery q(bench::Kept<Body>().body.connection());
    q.prepare(S(kPlain));
    for (const QVariant& v : {QVariant(Year), QVariant(S("%1-01-01").arg(Year)), QVariant(S("%1-04-01").arg(Year))})
        q.addBindValue(v);
    if (!q.exec())
        qFatal("plain: %s", qPrintable(q.lastError().text()));
    std::unique_ptr<report::MemoryPipeline> main =
        report::pipelineFromQuery(S("DBTestata"), q, {S("IMPONIBILE"), S("IMPOSTA"), S("IMPPAG"), S("IMPFATT")}, {S("DATA"), S("DTAPAG")});
    report::TemplateResult t = report::loadTemplate(CorvanPath(CORVAN_SOURCE_DIR, "/reports/Report/RptRegIVAAcVe.rtm"));
    if (!t)
        qFatal("%s", qPrintable(t.error));
    const std::vector<report::MemoryPipeline::Field> fields{
        {S("IDSEZIVA"), report::ValueType::Integer}, {S("CODALIQ"), report::ValueType::Text},  {S("FLINDET"), report::ValueType::Text},
        {S("IMPONIBILE"), report::ValueType::Amount}, {S("IMPOSTA"), report::ValueType::Amount}, {S("TOTIMPIMP"), report::ValueType::Amount},
        {S("DESIVA"), report::ValueType::Text},      {S("VOCEIVA"), report::ValueType::Number}, {S("IDALIQ"), report::ValueType::Integer}};
    report::MemoryPipeline summary(S("DBRiepilogo"), fields), final(S("DBRiepFinale"), fields), progressive(S("DBProgressivo"), fields);
    report::ReportRunner runner(t.report);
    for (report::DataPipeline* p : std::initializer_list<report::DataPipeline*>{main.get(), &summary, &final, &progressive})
        runner.setPipeline(p);
    report::RunResult r = runner.run();
    if (!r)
        qFatal("%s", qPrintable(r.error));
    QString error;
    if (!report::exportPdf(*r.document, pdf, &error))
        qFatal("%s", qPrintable(error));
    return r.document->pageCount();
}

void BM_DefinitiveRegister(benchmark::State& state)
{
    auto& b = bench::Kept<Body>();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(S("register.pdf"));
    bench::PrintInto(pdf);
    corvan::testing::ScriptedResponder boxes;
    int pages = 0, plainPages = 0;
    invoices::TFormStampaRegistriIVA::SetDriver([&](invoices::TFormStampaRegistriIVA& f) {
        bench::RunBesideBaseline(state, {.before =
                                             [&] {
                                                 f.RGTipoStampa->SetValue(S("B"));
                                                 f.RB[0]->setChecked(true);
                                                 QFile::remove(pdf);
                                                 boxes.push(ResultYes);
                                             },
                                         .figure = [&] { return f.Stampa() && QFile::exists(pdf) ? QString() : S("no PDF"); },
                                         .check =
                                             [&] {
                                                 pages = f.LastDocument() ? f.LastDocument()->pageCount() : 0;
                                                 // the quarter open again for the next run
                                                 db::ExecuteCall(b.body.connection(), b.body.bodyUser(), S("pkStampeIVA"), S("fnStpIvaAnnul"),
                                                                 {QString::number(Year), S("1"), b.body.sessionText()});
                                                 return QString();
                                             },
                                         .baseline = [&] { return bench::TimedMs([&] { plainPages = PlainRender(dir.filePath(S("plain.pdf"))); }); }});
        return 0;
    });
    invoices::TFormStampaRegistriIVA::ShowForm(S("Registri IVA"), S("ADMIN"));
    invoices::TFormStampaRegistriIVA::SetDriver({});
    bench::PrintInto(QString());
    state.counters["pages"] = pages;
    state.counters["plain_pages"] = plainPages;
}
BENCHMARK(BM_DefinitiveRegister)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char** argv)
{
    return bench::RunFormBenchmarks(argc, argv, Invoices,
                                    {db::RegisterMovementsDatabase, db::RegisterExpenditureDatabase, db::RegisterRevenueDatabase,
                                     db::RegisterInvoicesDatabase, db::RegisterPrintDatabase});
}
