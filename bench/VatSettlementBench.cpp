// The VAT settlement of a quarter by registers as the settlement print asks it, over 50,000 invoices
// registered in the quarter (three in four purchases, one in three with a second rate row) and as many
// in the other quarters of the year: the stored call that computes the settlement into the session's
// views, the read of both views and the removal of the run's rows. Beside it the bare statement of the
// same sums (the rate rows of the quarter grouped by section, document type and rate) on the same
// connection; and the annual summary of the whole year beside the same statement over the year.
// Counters: bare_ms and ratio (figure / bare); the settlement is wanted under 2 s. On
// SQLite by default, on PostgreSQL with CORVAN_TEST_ENGINE.

#include "bench/BenchTiming.h"
#include "core/data/StoredCall.h"
#include "database/engine/Call.h"
#include "database/engine/Sql.h"
#include "database/expenditure/ExpenditureDatabase.h"
#include "database/invoices/InvoicesDatabase.h"
#include "database/movements/MovementsDatabase.h"
#include "database/revenue/RevenueDatabase.h"
#include "testing/BodyFixture.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

using namespace corvan;

namespace {

int InQuarter = 50000; // --size
constexpr int Year = 2045; // a year the demo rows leave alone

QString S(const char* s) { return QString::fromUtf8(s); }

// An ISO date of the year from SQL integers: month and day.
QString IsoDate(const QString& month, const QString& day)
{
    const auto two = [](const QString& v) {
        return S("CASE WHEN %1 < 10 THEN '0' ELSE '' END || CAST(%1 AS VARCHAR(2))").arg(v);
    };
    return S("'%1-' || %2 || '-' || %3").arg(Year).arg(two(month), two(day));
}

struct Body {
    corvan::testing::BodyFixture body;

    Body()
    {
        SetSessionCode(body.sessionText());
        db::SqlRunner sql(body.connection());
        sql.exec(S("UPDATE CIREGIVA SET FLPERIODO = 'T'"));
        // the numbers, counted by the engine: invoice i of the quarter when i <= InQuarter, else of the
        // rest of the year; section 2 (sales) one in four
        const QString numbers = S("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ").arg(2 * InQuarter);
        const QString month = S("(CASE WHEN i <= %1 THEN 1 + i % 3 ELSE 4 + i % 9 END)").arg(InQuarter);
        sql.exec(S("INSERT INTO CIFATTURE (IDFATT, IDSEZIVA, IDTIPDOC, ESER, NUMPROT, DTAREG, FLACQVEN, IMPFATT) ") + numbers +
                 S("SELECT 70000000 + i, CASE WHEN i % 4 = 0 THEN 2 ELSE 1 END, CASE WHEN i % 4 = 0 THEN 2 ELSE 1 END, %1, i, ")
                     .arg(Year) +
                 IsoDate(month, S("(1 + i % 28)")) + S(", CASE WHEN i % 4 = 0 THEN 'V' ELSE 'A' END, 0 FROM n"));
        const QString rate = S("(CASE WHEN i % 5 = 0 THEN 10 WHEN i % 7 = 0 THEN 104 WHEN i % 11 = 0 THEN 4 ELSE 22 END)");
        sql.exec(S("INSERT INTO CIFATTALIQ (IDFATT, IDALIQ, IMPONIBILE, IMPOSTA) ") + numbers +
                 S("SELECT 70000000 + i, %1, 10000 + (i % 1000) * 100, ((10000 + (i % 1000) * 100) * CASE WHEN %1 = 104 THEN 0 ELSE %1 END) / 100 "
                   "FROM n")
                     .arg(rate));
        sql.exec(S("INSERT INTO CIFATTALIQ (IDFATT, IDALIQ, IMPONIBILE, IMPOSTA) ") + numbers +
                 S("SELECT 70000000 + i, 5, 5000, 250 FROM n WHERE i % 3 = 0 AND %1 <> 5").arg(rate));
        if (sql.isPostgres())
            sql.execDirect(S("ANALYZE"));
    }
};

Body& TheBody()
{
    static Body b;
    return b;
}

// The sums the settlement is made of, as one bare statement.
const char* const kBare =
    "SELECT f.IDSEZIVA, g.FLACQVEN, f.IDTIPDOC, r.IDALIQ, SUM(r.IMPONIBILE), SUM(r.IMPOSTA) FROM CIFATTURE f "
    "JOIN CIFATTALIQ r ON r.IDFATT = f.IDFATT JOIN CISEZIVA s ON s.IDSEZIVA = f.IDSEZIVA JOIN CIREGIVA g ON g.IDREGIVA = s.IDREGIVA "
    "WHERE f.DTAREG >= ? AND f.DTAREG < ? AND f.DTAANN IS NULL AND s.FLRILIVA = 'S' GROUP BY f.IDSEZIVA, g.FLACQVEN, f.IDTIPDOC, r.IDALIQ";

void BM_QuarterSettlement(benchmark::State& state)
{
    Body& b = TheBody();
    QSqlDatabase db = b.body.connection();
    double measured = 0, bare = 0;
    int rows = 0;
    for (auto _ : state) {
        const double ms = bench::TimedMs([&] {
            const db::CallResult r = db::ExecuteCall(db, b.body.bodyUser(), S("pkStampeIVA"), S("fnVwPrnLiqIva"),
                                                     {QString::number(Year), S("1"), S("2"), S(""), S("1"), S(""), S(""), S("0"), S("0"), S(""),
                                                      S("P"), b.body.sessionText(), S("?"), S("?")});
            if (r.result != 1)
                qFatal("fnVwPrnLiqIva: %s", qPrintable(r.errDiag));
            rows = bench::ReadRows(db, S("SELECT * FROM %1 ORDER BY ESENZIONE, TIPDOC DESC").arg(r.values.value(12)));
            bench::ReadRows(db, S("SELECT * FROM %1").arg(r.values.value(13)));
            db::ExecuteCall(db, b.body.bodyUser(), S("pkStampeIVA"), S("fnDelLiqIvaSes"), {b.body.sessionText()});
        });
        measured += ms;
        state.SetIterationTime(ms / 1000.0);
        bare += bench::TimedMs([&] { bench::ReadRows(db, S(kBare), {S("%1-01-01").arg(Year), S("%1-04-01").arg(Year)}); });
    }
    bench::SetBaselineCounters(state, measured, bare);
    state.counters["detail_rows"] = rows;
}
BENCHMARK(BM_QuarterSettlement)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The annual summary of the two registers over the whole year (100,000 invoices), as its print asks
// it, beside the bare statement of the year's sums.
void BM_AnnualSummary(benchmark::State& state)
{
    Body& b = TheBody();
    QSqlDatabase db = b.body.connection();
    double measured = 0, bare = 0;
    for (auto _ : state) {
        const double ms = bench::TimedMs([&] {
            const db::CallResult r = db::ExecuteCall(db, b.body.bodyUser(), S("pkStampeIVA"), S("fnVwPrnLiqIvaAnnuale"),
                                                     {QString::number(Year), S("1"), S("2"), S(""), S(""), S(""), S("0"), S("0"), S(""),
                                                      b.body.sessionText(), S("?"), S("?")});
            if (r.result != 1)
                qFatal("fnVwPrnLiqIvaAnnuale: %s", qPrintable(r.errDiag));
            bench::ReadRows(db, S("SELECT * FROM %1 ORDER BY ESENZIONE, TIPDOC DESC").arg(r.values.value(10)));
            bench::ReadRows(db, S("SELECT * FROM %1").arg(r.values.value(11)));
            db::ExecuteCall(db, b.body.bodyUser(), S("pkStampeIVA"), S("fnDelLiqIvaRegTSes"), {b.body.sessionText()});
        });
        measured += ms;
        state.SetIterationTime(ms / 1000.0);
        bare += bench::TimedMs([&] { bench::ReadRows(db, S(kBare), {S("%1-01-01").arg(Year), S("%1-01-01").arg(Year + 1)}); });
    }
    bench::SetBaselineCounters(state, measured, bare);
}
BENCHMARK(BM_AnnualSummary)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    db::RegisterMovementsDatabase();
    db::RegisterExpenditureDatabase();
    db::RegisterRevenueDatabase();
    db::RegisterInvoicesDatabase();
    return bench::RunBenchmarks(argc, argv, InQuarter);
}
