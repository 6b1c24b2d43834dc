// The formation of the conto economico (FORMCONTECON) of a year of 300,000 journal lines: the stored
// call forms every account of the chart's economic ledgers from the year's lines and builds the print
// rows of the statement. Beside it the bare statement that sums the same lines by account. The time
// is the formation's; the counters: bare_ms and ratio (formation / bare), the lines. On SQLite by
// default, on PostgreSQL with CORVAN_TEST_ENGINE.

#include "bench/BenchBody.h"
#include "database/economic/journal/JournalFigures.h"
#include "database/economic/statements/StatementsDatabase.h"
#include "database/engine/Call.h"
#include "database/movements/MovementsDatabase.h"

#include <QSqlQuery>
#include <benchmark/benchmark.h>

using namespace corvan;

namespace {

int Lines = 300000; // --size
constexpr int Year = 2034; // a year the demo leaves alone
constexpr qint64 FirstEntry = 9700001;

QString S(const char* s) { return QString::fromUtf8(s); }

const QString kBare = S("SELECT COALESCE(r.MASTRODARE, r.MASTROAVERE), COALESCE(r.CONTODARE, r.CONTOAVERE), SUM(") +
                      db::journal::LineBalance(S("r")) + S(") FROM CERIGHEPRINOT r "
                        "JOIN CEPRIMANOTA p ON p.IDPRIMANOTA = r.IDPRIMANOTA WHERE p.ESER = ? "
                        "GROUP BY COALESCE(r.MASTRODARE, r.MASTROAVERE), COALESCE(r.CONTODARE, r.CONTOAVERE)");

struct Journal300k : bench::SessionBody {
    Journal300k()
    {
        QSqlDatabase db = body.connection();
        db.transaction();
        QSqlQuery head(db), line(db);
        head.prepare(S("INSERT INTO CEPRIMANOTA (IDPRIMANOTA, ESER, NUMREG, DATAREG, IDFASEBILFIN, FLTIPOREG, TMSLOCK) VALUES (?, ?, ?, ?, ?, '0', 'x')"));
        line.prepare(S("INSERT INTO CERIGHEPRINOT (IDRIGHEPRINOT, IDPRIMANOTA, NUMELEM, MASTRODARE, CONTODARE, IMPORTODARE, MASTROAVERE, "
                       "CONTOAVERE, IMPORTOAVERE, TMSLOCK) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 'x')"));
        // costs and revenues in turn, each against an accrual
        const int entries = Lines / 2;
        for (int n = 1; n <= entries; ++n) {
            bench::ExecWith(head, {FirstEntry + n, Year, n, bench::SpreadDate(Year, n, entries), n % 3 == 0 ? 1 : 11});
            const bool cost = n % 2 == 0;
            const qint64 cents = 100 + n % 5000;
            const QVariant none;
            bench::ExecWith(line, {(FirstEntry + n) * 2, FirstEntry + n, 1, cost ? QVariant(S("E1")) : S("RATA"), cost ? QVariant(S("10")) : S("100"),
                                   cents, none, none, 0});
            bench::ExecWith(line, {(FirstEntry + n) * 2 + 1, FirstEntry + n, 2, none, none, 0, cost ? QVariant(S("RATP")) : S("A1"),
                                   cost ? QVariant(S("100")) : S("1"), cents});
        }
        bench::CommitAndAnalyse(db);
    }
    QString form()
    {
        const db::CallResult r =
            db::ExecuteCall(body.connection(), body.bodyUser(), S("pkEcon"), S("fnCEStampaContoEconomico"), {QString::number(Year), QString(), S("S"), S("?")});
        return r.result >= 1 ? QString() : S("not formed: ") + r.errDiag;
    }
    QString check()
    {
        const QVariant cost = db::SqlRunner(body.connection()).scalar(S("SELECT TOTALE FROM CESTAMPACONTOEC WHERE ESER = ? AND IDCESTCONTOEC = 21 AND CODCDC IS NULL"), {Year});
        return cost.toLongLong() > 0 ? QString() : S("the costs were not formed");
    }
};

void BM_FormIncomeStatement(benchmark::State& state)
{
    Journal300k& j = bench::Kept<Journal300k>();
    int rows = 0;
    bench::RunBesideBaseline(state, {.figure = [&] { return j.form(); },
                                     .check = [&] { return j.check(); },
                                     .baseline = [&] { return bench::TimedMs([&] { rows = bench::ReadRows(j.body.connection(), kBare, {Year}); }); },
                                     .checkBaseline = [&] { return bench::CountRows(state, rows, 4, S("the bare statement read no accounts")); }});
    state.counters["lines"] = Lines;
}
BENCHMARK(BM_FormIncomeStatement)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return bench::RunFormBenchmarks(argc, argv, Lines, {&db::RegisterMovementsDatabase, &db::RegisterEconomicStatementsDatabase});
}
