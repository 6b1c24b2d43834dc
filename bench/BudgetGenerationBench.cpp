// The yearly budget cycle over a plan of 20,000 chapters (400 units, both sides): the copy of the
// plan into the next year (fnDuplicaPEG) and the generation of that year's budget from it with its
// checks (fnGenerazioneBilancioDaPEG). Beside each figure the bare statement that writes the same
// rows in one INSERT ... SELECT on the same connection: the copied chapters, the budget rows summed
// by unit. Counters: bare_ms and ratio (figure / bare). On SQLite by default, on PostgreSQL with
// CORVAN_TEST_ENGINE.

#include "database/budget/preparation/BudgetPreparationDatabase.h"
#include "database/budget/structure/BudgetStructureDatabase.h"
#include "database/economic/EconomicDatabase.h"
#include "database/engine/Call.h"
#include "database/engine/Sql.h"
#include "database/expenditure/ExpenditureDatabase.h"
#include "database/movements/MovementsDatabase.h"
#include "database/revenue/RevenueDatabase.h"
#include "bench/BenchTiming.h"
#include "testing/BodyFixture.h"

#include <QCoreApplication>
#include <QDate>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

using namespace corvan;

namespace {

using bench::TimedMs;

// Not const because RunBenchmarks overwrites it from --size before any benchmark runs. Plan and
// the checks read it afterwards.
int Chapters = 20000; // --size
// Chapter n belongs to unit n % Units: 20,000 chapters give each unit 50, and the second run at a
// tenth of the size gives each 5. A --size of 4000 or more leaves no unit without chapters in
// either run.
constexpr int Units = 400;
constexpr qint64 FirstId = 50000000;

QString L(const char* s) { return QString::fromUtf8(s); }

// The data both benchmarks share, in three years kept apart so that clearing a target year leaves
// the source plan whole.
struct Plan {
    corvan::testing::BodyFixture body;
    // The years are initialised in the order they are declared, so from must stay ahead of to and
    // bare, which are computed from it. Run in 2026, they are 2046, 2047 and 2056.
    const int from = QDate::currentDate().year() + 20; // the plan copied
    const int to = from + 1;                           // the year generated
    const int bare = from + 10;                        // the baselines' rows

    Plan()
    {
        db::SqlRunner sql(body.connection());
        db::RunInTransaction(body.connection(), [&](db::SqlRunner& s) {
            // Removed first, in any letter case, so that the row inserted next is the only one for
            // this option.
            s.exec(L("DELETE FROM CFOPZIONI WHERE UPPER(DESOPZIONE) = 'ANNOAPPBIL'"));
            s.exec(L("INSERT INTO CFOPZIONI (DESOPZIONE, OPZIONE, FLOMOGEN, FLVISIBIL) VALUES ('ANNOAPPBIL', ?, 0, 1)"), {QString::number(from)});
            for (int u = 0; u < Units; ++u) {
                // Even units are revenue (E) and carry CODRIS; odd ones are S and carry CODSER and
                // CODINT. The codes of the other side stay null.
                const bool revenue = u % 2 == 0;
                s.later(L("INSERT INTO CFANAGRAFICAUEB (UEB, APP, CODTIT, CODCAT, CODRIS, CODSER, CODINT) VALUES (?, ?, '1', '01', ?, ?, ?)"),
                        {L("B%1").arg(u), revenue ? L("E") : L("S"), revenue ? QVariant(L("0010")) : QVariant(),
                         revenue ? QVariant() : QVariant(L("02")), revenue ? QVariant() : QVariant(L("03"))});
            }
            for (int n = 0; n < Chapters; ++n) {
                // The side follows from the unit, so a chapter agrees with its unit's row. Chapter
                // n = 401 falls on unit B1, side S, with CAP 1401, STANZINI 100401, VARAUM 200
                // (401 % 7 = 2) and IMPCASSA 90401.
                const int u = n % Units;
                const bool revenue = u % 2 == 0;
                s.later(L("INSERT INTO CFCAPITOLIPEG (IDCAPITOLO, ESER, APP, CAP, ART, UEB, CODTIT, CODCAT, CODRIS, CODSER, CODINT, PROPOSTA, "
                          "STANZINI, VARAUM, VARDIM, IMPCASSA, TMSLOCK) VALUES (?, ?, ?, ?, 1, ?, '1', '01', ?, ?, ?, ?, ?, ?, 0, ?, 'X')"),
                        {FirstId + n, from, revenue ? L("E") : L("S"), 1000 + n, L("B%1").arg(u), revenue ? QVariant(L("0010")) : QVariant(),
                         revenue ? QVariant() : QVariant(L("02")), revenue ? QVariant() : QVariant(L("03")), qint64(100000 + n),
                         qint64(100000 + n), qint64(n % 7 * 100), qint64(90000 + n)});
            }
        });
        // Statistics are taken once the rows are in, so that the engine plans the timed statements
        // for the filled tables.
        bench::Exec(body.connection(), L("ANALYZE"));
    }

    db::CallResult call(const char* function, const QStringList& args)
    {
        return db::ExecuteCall(body.connection(), body.bodyUser(), L("PkContPeg"), L(function), args);
    }
    bool duplicate()
    {
        // The arguments are positional: the source year, three flags, ten equal texts and the
        // session last, fifteen in all.
        QStringList args{QString::number(from), L("N"), L("N"), L("N")};
        for (int i = 0; i < 10; ++i)
            args << L("2,5");
        args << body.sessionText();
        return call("fnDuplicaPEG", args).result == 1;
    }
    // Empties one year of both chapters and budget rows, in one transaction. Callers pass to or
    // bare; passing from would destroy the plan that every copy starts from.
    void clear(int year)
    {
        db::RunInTransaction(body.connection(), [&](db::SqlRunner& s) {
            s.exec(L("DELETE FROM CFCAPITOLIPEG WHERE ESER = ?"), {year});
            s.exec(L("DELETE FROM CFBILANCIOPREVISIONE WHERE ESER = ?"), {year});
        });
    }
    qint64 count(const QString& sql, int year)
    {
        return db::SqlRunner(body.connection()).scalar(sql, {year}).toLongLong();
    }
};

// Built on the first call, which comes from inside a benchmark: by then the size is read and main
// has registered the database modules. Later calls get the same data, including what an earlier
// benchmark left in it.
Plan& plan()
{
    static Plan p;
    return p;
}

// Clearing and counting stay outside the timed parts. The copy made by the last iteration is left
// in place, and BM_GenerateBudget starts from it.
void BM_DuplicatePeg(benchmark::State& state)
{
    Plan& p = plan();
    double measured = 0, bareMs = 0;
    for (auto _ : state) {
        // Each copy must start from an empty year, or the count below would include rows of the
        // previous iteration.
        p.clear(p.to);
        const double ms = TimedMs([&] {
            if (!p.duplicate())
                state.SkipWithError("the plan was not copied");
        });
        if (p.count(L("SELECT COUNT(*) FROM CFCAPITOLIPEG WHERE ESER = ?"), p.to) != Chapters)
            state.SkipWithError("the copy does not have every chapter");
        measured += ms;
        // The manual time is given in seconds, while TimedMs measures milliseconds.
        state.SetIterationTime(ms / 1000.0);
        p.clear(p.bare);
        bareMs += TimedMs([&] {
            db::RunInTransaction(p.body.connection(), [&](db::SqlRunner& s) {
                // The offset keeps the new ids clear of the plan's for up to 1,000,000 chapters:
                // 50000000 becomes 51000000. STANZINI fills three columns, so chapter 3 gets
                // 100003 in PROPOSTA, STANZINI and ASSESTANNPREC.
                s.exec(L("INSERT INTO CFCAPITOLIPEG (IDCAPITOLO, ESER, APP, CAP, ART, UEB, CODTIT, CODCAT, CODRIS, CODSER, CODINT, PROPOSTA, "
                         "STANZINI, ASSESTANNPREC, VARAUM, VARDIM, IMPCASSA, TMSLOCK) SELECT IDCAPITOLO + 1000000, ?, APP, CAP, ART, UEB, "
                         "CODTIT, CODCAT, CODRIS, CODSER, CODINT, STANZINI, STANZINI, STANZINI, 0, 0, 0, 'X' FROM CFCAPITOLIPEG WHERE ESER = ?"),
                       {p.bare, p.from});
            });
        });
    }
    // The body is shared, so the baseline's last rows are removed before another benchmark reads
    // the same tables.
    p.clear(p.bare);
    bench::SetBaselineCounters(state, measured, bareMs);
}
BENCHMARK(BM_DuplicatePeg)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_GenerateBudget(benchmark::State& state)
{
    Plan& p = plan();
    // A complete copy from BM_DuplicatePeg is reused. When this benchmark runs alone, or the copy
    // is partial, the year is cleared and copied again, outside the time.
    if (p.count(L("SELECT COUNT(*) FROM CFCAPITOLIPEG WHERE ESER = ?"), p.to) != Chapters) {
        p.clear(p.to);
        p.duplicate();
    }
    const QStringList args{QString::number(p.to), L("N"), L("E"), p.body.sessionText()};
    double measured = 0, bareMs = 0;
    for (auto _ : state) {
        const double ms = TimedMs([&] {
            const db::CallResult r = p.call("fnGenerazioneBilancioDaPEG", args);
            if (r.result != 1)
                state.SkipWithError(r.errDiag.toUtf8().constData());
        });
        // The year is not cleared between iterations, so this count also shows that generating
        // again did not add a second set of rows.
        if (p.count(L("SELECT COUNT(*) FROM CFBILANCIOPREVISIONE WHERE ESER = ?"), p.to) != Units)
            state.SkipWithError("the budget does not have every unit");
        measured += ms;
        state.SetIterationTime(ms / 1000.0);
        bareMs += TimedMs([&] {
            db::RunInTransaction(p.body.connection(), [&](db::SqlRunner& s) {
                // The delete is part of the timed baseline: like the figure, it meets the rows of
                // the previous iteration from the second one on.
                s.exec(L("DELETE FROM CFBILANCIOPREVISIONE WHERE ESER = ?"), {p.bare});
                s.exec(L("INSERT INTO CFBILANCIOPREVISIONE (ESER, APP, UEB, PREV1, IMPCASSA, TMSLOCK) SELECT ?, APP, UEB, SUM(STANZINI), "
                         "SUM(IMPCASSA), 'X' FROM CFCAPITOLIPEG WHERE ESER = ? GROUP BY APP, UEB"),
                       {p.bare, p.to});
            });
        });
    }
    p.clear(p.bare);
    bench::SetBaselineCounters(state, measured, bareMs);
}
BENCHMARK(BM_GenerateBudget)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    // The application object must exist before the SQL drivers and the child process that
    // RunBenchmarks starts for the smaller size.
    QCoreApplication app(argc, argv);
    db::RegisterEconomicDatabase();
    db::RegisterBudgetStructureDatabase();
    db::RegisterMovementsDatabase();
    db::RegisterExpenditureDatabase();
    db::RegisterRevenueDatabase();
    db::RegisterBudgetPreparationDatabase();
    return bench::RunBenchmarks(argc, argv, Chapters);
}
