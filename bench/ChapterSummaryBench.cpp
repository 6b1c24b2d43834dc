// The availability summary of a commitment's chapter that holds 20,000 commitments with two details
// each, in a year where 20,000 more stand on other chapters: the window filled for the kind
// (classification, totals, harmonised page, heading), beside the bare statements that read the same
// figures on the same connection. The time is the window's; the counters: bare_ms and ratio
// (window / bare). On SQLite by default, on PostgreSQL with CORVAN_TEST_ENGINE.

#include "core/controls/CVCurrencyEdit.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "database/budget/structure/BudgetStructureDatabase.h"
#include "database/creditors/CreditorsDatabase.h"
#include "database/expenditure/ExpenditureDatabase.h"
#include "database/movements/MovementsDatabase.h"
#include "movements/DMGestGenerale.h"
#include "movements/FrmCastellettoCap.h"
#include "bench/BenchTiming.h"
#include "bench/SessionBody.h"

#include <QApplication>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

#include <chrono>

using namespace corvan;
using namespace corvan::movements;

namespace {

using bench::Clock;
using bench::millis;

// Body inserts twice this many commitments, half of them on Chapter. Its constructor reads the
// value, so a changed size must be in place before body() is first called.
int Commitments = 20000; // --size
constexpr qint64 Chapter = 9500001;


struct Body : bench::SessionBody {
    TDMGestGenerale dm;

    Body()
    {
        dm.SetSession(&session, &proc);
        QSqlDatabase db = body.connection();
        db.transaction();
        bench::Exec(db, QStringLiteral("INSERT INTO CFANAGRAFICAUEB (UEB, APP, CODTIT, CODCAT, CODSER, CODINT, CODVOCE) "
                                          "VALUES ('S9501', 'S', '1', '01', '02', '03', '120')"));
        bench::Exec(db, QStringLiteral("INSERT INTO CFANAGRAFICACAPITOLI (APP, CAP, ART, ID, DESANAGRCAP) "
                                          "VALUES ('S', 9501, 1, 'S00009501001', 'Manutenzioni‡Instandhaltung')"));
        QSqlQuery cap(db);
        cap.prepare(QStringLiteral("INSERT INTO CFCAPITOLIPEG (IDCAPITOLO, ESER, APP, CAP, ART, UEB, STANZINI, VARAUM, VARDIM, IMPCASSA) "
                                   "VALUES (?, 2026, 'S', 9501, 1, 'S9501', 900000000, 1000, 500, 700000000)"));
        // Two budget rows share the register chapter 9501/1 and differ in IDCAPITOLO alone, so a
        // filter on that key has to separate the measured chapter from its neighbour.
        for (qint64 id : { Chapter, Chapter + 1 }) {
            cap.addBindValue(id);
            cap.exec();
        }
        QSqlQuery imp(db), det(db);
        imp.prepare(QStringLiteral("INSERT INTO CFIMPEGNI (IDIMP, ESER, NUMIMP, IDCAPITOLO, IMPINI, DTAANN) VALUES (?, 2026, ?, ?, ?, ?)"));
        det.prepare(QStringLiteral("INSERT INTO CFDETTIMPEGNI (IDIMP, NUMDETTIMP, IMPINI) VALUES (?, ?, ?)"));
        // With 20000 this makes 40000 commitments and 80000 details, inside one transaction so
        // that the rows are not committed one by one.
        for (int n = 0; n < 2 * Commitments; ++n) {
            const qint64 id = 9600000 + n;
            imp.addBindValue(id);
            imp.addBindValue(n + 1);
            // Even n goes to the measured chapter and odd n to the neighbour: n = 0 gives id
            // 9600000 on 9500001, n = 1 gives 9600001 on 9500002.
            imp.addBindValue(n % 2 == 0 ? Chapter : Chapter + 1);
            imp.addBindValue(qint64(10000 + n));
            // Multiples of 50 are even, so the dated rows fall on the measured chapter: 800 of its
            // 20000 at the default size. The others bind NULL, which is what the bare sum's DTAANN
            // IS NULL keeps.
            imp.addBindValue(n % 50 == 0 ? QVariant(QStringLiteral("2026-06-30")) : QVariant());
            imp.exec();
            for (int d = 1; d <= 2; ++d) {
                det.addBindValue(id);
                det.addBindValue(d);
                det.addBindValue(qint64(5000 + n));
                det.exec();
            }
        }
        bench::CommitAndAnalyse(db);
    }
};

// Built on the first call and kept until the program ends, so repeated runs of the benchmark
// function share one filled database.
Body& body()
{
    static Body b;
    return b;
}

// Runs three statements for Chapter and returns their total milliseconds, with prepare, execution
// and reading to the last row inside the measured span. The row count goes to DoNotOptimize so
// that the reading has a visible result.
double bareMs()
{
    QSqlDatabase db = body().body.connection();
    const auto t0 = Clock::now();
    int rows = 0;
    for (const char* sql : { "SELECT * FROM CFCAPITOLIPEG c LEFT JOIN CFANAGRAFICAUEB u ON u.UEB = c.UEB WHERE c.IDCAPITOLO = ?",
             "SELECT SUM(IMPINI) FROM CFIMPEGNI WHERE IDCAPITOLO = ? AND DTAANN IS NULL",
             "SELECT * FROM VWFRMCFCAPITOLIPEG WHERE IDCAPITOLO = ?" }) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.prepare(QString::fromLatin1(sql));
        q.addBindValue(Chapter);
        q.exec();
        while (q.next())
            ++rows;
    }
    benchmark::DoNotOptimize(rows);
    return millis(Clock::now() - t0);
}

void BM_SummaryOfACommitmentsChapter(benchmark::State& state)
{
    // Taken before the loop so that filling the tables stays outside the measured intervals.
    Body& b = body();
    double window = 0, bare = 0;
    for (auto _ : state) {
        // A new form for each iteration, constructed before t0: the time covers Fill alone, and no
        // figures remain from the previous pass.
        TFormCastellettoCap f;
        const auto t0 = Clock::now();
        f.Fill(QString::number(Chapter), QString(), QString(), QString(), QString(), TFormCastellettoCap::Impegno);
        const auto t1 = Clock::now();
        // An empty summary would look very fast, so a total still at zero marks the run as failed.
        // The text is compared with its decimal comma.
        if (f.EdtTot->GetText() == QLatin1String("0,00"))
            state.SkipWithError("the summary was not filled");
        window += millis(t1 - t0);
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        // Runs after the iteration time is set, so it adds to the bare total but not to the
        // reported time. Both totals grow over the same number of iterations, which keeps their
        // ratio meaningful.
        bare += bareMs();
    }
    bench::SetBaselineCounters(state, window, bare);
    (void)b;
}
BENCHMARK(BM_SummaryOfACommitmentsChapter)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin while QApplication is constructed, so the variable has to be
    // set first; offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The registrations come before the run because the database body is created later, inside the
    // benchmark function.
    db::RegisterCreditorsDatabase();
    db::RegisterBudgetStructureDatabase();
    db::RegisterMovementsDatabase();
    db::RegisterExpenditureDatabase();
    return bench::RunBenchmarks(argc, argv, Commitments);
}
