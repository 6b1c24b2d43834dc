// The definitive VAT register of a month with 50,000 VAT lines (40,000 purchase invoices of one
// section, one in four with a second rate line, and as many in the other months): the stored call that
// stages the register under the session with the numbers the invoices would take, the read of the
// print view (apart, not in the figure), and the recording of the period after the print (the invoices
// numbered, the staged rows kept as the frozen copy). Beside it the bare INSERT ... SELECT of the same
// rows into the staging table, with no numbering, descriptions or payments. Counters: bare_ms, ratio
// (figure / bare), stage_ms, record_ms and read_ms. After each run the period is cancelled again (not timed). On SQLite by
// default, on PostgreSQL with CORVAN_TEST_ENGINE.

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

int Invoices = 40000; // --size, in the month; lines: one more for every fourth
constexpr int Year = 2046;      // a year the demo rows leave alone

QString S(const char* s) { return QString::fromUtf8(s); }

struct Body {
    corvan::testing::BodyFixture body;

    Body()
    {
        SetSessionCode(body.sessionText());
        db::SqlRunner sql(body.connection());
        // invoice i in March when i <= Invoices, else in another month of the year
        const QString numbers = S("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ").arg(2 * Invoices);
        const QString month = S("(CASE WHEN i <= %1 THEN 3 ELSE 4 + i % 9 END)").arg(Invoices);
        const QString two = S("CASE WHEN %1 < 10 THEN '0' ELSE '' END || CAST(%1 AS VARCHAR(2))");
        sql.exec(S("INSERT INTO CIFATTURE (IDFATT, IDSEZIVA, IDTIPDOC, ESER, NUMPROT, DTAREG, DTAFAT, NUMFAT, FLACQVEN, IMPFATT) ") + numbers +
                 S("SELECT 80000000 + i, 1, 1, %1, i, '%1-' || %2 || '-' || %3, '%1-' || %2 || '-01', 'F' || CAST(i AS VARCHAR(10)), 'A', 12200 FROM n")
                     .arg(Year)
                     .arg(two.arg(month), two.arg(S("(1 + i % 28)"))));
        sql.exec(S("INSERT INTO CIFATTALIQ (IDFATT, IDALIQ, IMPONIBILE, IMPOSTA) ") + numbers + S("SELECT 80000000 + i, 22, 10000, 2200 FROM n"));
        sql.exec(S("INSERT INTO CIFATTALIQ (IDFATT, IDALIQ, IMPONIBILE, IMPOSTA) ") + numbers +
                 S("SELECT 80000000 + i, 104, 5000, 0 FROM n WHERE i % 4 = 0"));
        if (sql.isPostgres())
            sql.execDirect(S("ANALYZE"));
    }
};

Body& TheBody()
{
    static Body b;
    return b;
}

db::CallResult Call(Body& b, const char* function, const QStringList& args)
{
    const db::CallResult r = db::ExecuteCall(b.body.connection(), b.body.bodyUser(), S("pkStampeIVA"), S(function), args);
    if (r.result != 1)
        qFatal("%s: %s", function, qPrintable(r.errDiag));
    return r;
}

// The same lines staged the plain way.
const char* const kBare =
    "INSERT INTO CISTPREGIVA (CODSES, FLREG, TIPOSTAMPA, IDREGIVA, ESER, IDSEZIVA, CODAERARIA, FLRILIVA, PERIODO, IDFATT, DATA, NUMDOC, "
    "NUMPROT, CODALIQ, IMPONIBILE, IMPOSTA, IMPFATT) SELECT -1, 'F', 'B', s.IDREGIVA, %1, f.IDSEZIVA, s.CODAERARIA, s.FLRILIVA, 3, f.IDFATT, "
    "f.DTAFAT, f.NUMFAT, f.NUMPROT, r.IDALIQ, r.IMPONIBILE, r.IMPOSTA, f.IMPFATT FROM CIFATTURE f JOIN CIFATTALIQ r ON r.IDFATT = f.IDFATT "
    "JOIN CISEZIVA s ON s.IDSEZIVA = f.IDSEZIVA WHERE f.IDSEZIVA = 1 AND f.DTAANN IS NULL AND f.NUMREGDEF IS NULL AND f.DTAREG >= ? AND f.DTAREG < ?";

void BM_DefinitiveRegister(benchmark::State& state)
{
    Body& b = TheBody();
    QSqlDatabase db = b.body.connection();
    db::SqlRunner sql(db);
    const QString year = QString::number(Year), session = b.body.sessionText();
    // the months before March stamped, so that March is the next
    for (int m = 1; m <= 2; ++m) {
        Call(b, "fnVwPrnRegFatt", {S("1"), S("1"), year, QString::number(m), S("B"), S("N"), session, S("?")});
        Call(b, "fnStpRegIvaDef", {session});
        Call(b, "fnDelRegIvaSes", {session});
    }
    double measured = 0, bare = 0, stage = 0, record = 0, read = 0;
    int rows = 0;
    for (auto _ : state) {
        QString view;
        const double staged = bench::TimedMs([&] { view = Call(b, "fnVwPrnRegFatt", {S("1"), S("1"), year, S("3"), S("B"), S("N"), session, S("?")}).values.value(7); });
        // the form's read of the print view, shown apart: the print's, not the staging's
        read += bench::TimedMs([&] { rows = bench::ReadRows(db, S("SELECT * FROM %1 WHERE FLRILIVA = 'S' ORDER BY CODAERARIA, NUMREGDEF, DTAPAG, NUMPROT").arg(view)); });
        const double recorded = bench::TimedMs([&] {
            Call(b, "fnCIRegIvaNumPagIns", {year, S("3"), S("1"), S("900"), session});
            Call(b, "fnStpRegIvaDef", {session});
            Call(b, "fnDelRegIvaSes", {session});
        });
        stage += staged;
        record += recorded;
        measured += staged + recorded;
        state.SetIterationTime((staged + recorded) / 1000.0);
        Call(b, "fnStpIvaAnnul", {year, S("1"), session});
        bare += bench::TimedMs([&] { sql.exec(S(kBare).arg(Year), {S("%1-03-01").arg(Year), S("%1-04-01").arg(Year)}); });
        sql.exec(S("DELETE FROM CISTPREGIVA WHERE CODSES = -1"));
    }
    const double n = double(state.iterations());
    bench::SetBaselineCounters(state, measured, bare);
    state.counters["stage_ms"] = stage / n;
    state.counters["record_ms"] = record / n;
    state.counters["read_ms"] = read / n;
    state.counters["lines"] = rows;
}
BENCHMARK(BM_DefinitiveRegister)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    db::RegisterMovementsDatabase();
    db::RegisterExpenditureDatabase();
    db::RegisterRevenueDatabase();
    db::RegisterInvoicesDatabase();
    return bench::RunBenchmarks(argc, argv, Invoices);
}
