// The budget variations form (VARBIL) opened on a year of 2,000 variations with 40,000 chapter rows
// over 5,000 chapters: the form set up and shown as its open procedure does (the year's views, the
// trees, the header list read to its end). Beside it, the bare statements that read the same
// headers and tree rows from the row table on the same connection. Counters: bare_ms and ratio
// (open / bare). On SQLite by default, on PostgreSQL with CORVAN_TEST_ENGINE.

#include "bench/BenchTiming.h"
#include "bench/ChaptersPlan.h"
#include "budget/structure/DMTabBase.h"
#include "budget_variations/DMVariazioni.h"
#include "budget_variations/FrmVariazioni.h"
#include "core/data/CVOraQuery.h"
#include "core/main/FrmDMMain.h"
#include "database/budget/preparation/BudgetPreparationDatabase.h"
#include "database/budget/structure/BudgetStructureDatabase.h"
#include "database/budget/variations/BudgetVariationsDatabase.h"
#include "database/economic/EconomicDatabase.h"
#include "database/expenditure/ExpenditureDatabase.h"
#include "database/movements/MovementsDatabase.h"
#include "database/revenue/RevenueDatabase.h"
#include "movements/DMGestGenerale.h"

#include <QApplication>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

using namespace corvan;
using namespace corvan::budget;
using namespace corvan::bench;

namespace {

int Variations = 2000; // --size
int Listed = 0;          // the year's variations with those the plan body already holds
constexpr int RowsPerVariation = 20;

// Deleting first and inserting afterwards leaves one row per option, whether or not the body
// already had it. Only the stored name is put in upper case for the match, so name must be passed
// in upper case or the old row stays beside the new one.
void Option(QSqlDatabase& db, const char* name, const QString& value)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("DELETE FROM CFOPZIONI WHERE UPPER(DESOPZIONE) = ?"));
    q.addBindValue(QString::fromLatin1(name));
    q.exec();
    q.prepare(QStringLiteral("INSERT INTO CFOPZIONI (DESOPZIONE, OPZIONE, FLOMOGEN, FLVISIBIL) VALUES (?, ?, 0, 1)"));
    q.addBindValue(QString::fromLatin1(name));
    q.addBindValue(value);
    q.exec();
}

// The year's variations: 20 rows each over chapters spread through the year, every other one posted.
void MakeVariations(Plan& p)
{
    QSqlDatabase db = p.body.connection();
    Option(db, "ESERCORSO", QString::number(p.year));
    Option(db, "ANNOAPPBIL", QString::number(p.year));
    Option(db, "ESERCONSCHIUSO", QString::number(p.year - 1));
    // Three parallel lists: index k in each belongs to the same chapter, so they must be filled
    // together. The ORDER BY keeps the choice of chapters the same from run to run.
    QList<qint64> chapters;
    QList<QString> sides, units;
    QSqlQuery c(db);
    c.prepare(QStringLiteral("SELECT IDCAPITOLO, APP, UEB FROM CFCAPITOLIPEG WHERE ESER = ? ORDER BY IDCAPITOLO"));
    c.addBindValue(p.year);
    c.exec();
    while (c.next()) {
        chapters << c.value(0).toLongLong();
        sides << c.value(1).toString();
        units << c.value(2).toString();
    }
    // One transaction around all the inserts; otherwise each row would be a commit of its own,
    // which is slow on SQLite.
    db.transaction();
    QSqlQuery row(db);
    row.prepare(QStringLiteral("INSERT INTO CFVARBIL (IDVARBIL, ESER, NUMVARBIL, DTAVARBIL, APP, UEB, IDCAPITOLO, VARAUM, VARDIM, VARAUMCAS, "
                               "VARDIMCAS, NUMDELIBERA, DTADELIBERA, FLPROVV, TMSLOCK) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, ?, ?, 'N', 'T')"));
    qint64 id = 500000;
    for (int v = 1; v <= Variations; ++v) {
        const bool posted = v % 2 == 0;
        // Month and day follow from v, the day stopping at 28 so that it exists in every month: v
        // = 1 gives 02-02, v = 12 gives 01-13. All rows of a variation share the date, so they
        // collapse into one header under DISTINCT.
        const QString date = QStringLiteral("%1-%2-%3").arg(p.year).arg(1 + v % 12, 2, 10, QLatin1Char('0')).arg(1 + v % 28, 2, 10, QLatin1Char('0'));
        for (int r = 0; r < RowsPerVariation; ++r) {
            // With 5,000 chapters, v = 1 takes 37, 288, 539 and so on, and v = 200 starts at 7400
            // % 5000 = 2400. The steps of 251 reach 4769 at r = 19, so a variation's 20 rows fall
            // on different chapters. The list must not be empty, since the remainder divides by
            // its size.
            const int k = int((qint64(v) * 37 + r * 251) % chapters.size());
            // Values are bound by position: these eleven calls must keep the order of the question
            // marks in the INSERT. The id is raised before use, so the first row gets 500001.
            row.addBindValue(++id);
            row.addBindValue(p.year);
            row.addBindValue(v);
            row.addBindValue(date);
            row.addBindValue(sides.at(k));
            row.addBindValue(units.at(k));
            row.addBindValue(chapters.at(k));
            // Even rows raise their chapter by 10000 and odd rows lower theirs by as much, so each
            // variation balances to zero.
            row.addBindValue(r % 2 == 0 ? qint64(10000) : qint64(0));
            row.addBindValue(r % 2 == 0 ? qint64(0) : qint64(10000));
            // An unposted variation gets a typed null for the resolution's number and date, stored
            // as NULL and not as empty text.
            row.addBindValue(posted ? QVariant(QString::number(v)) : QVariant(QMetaType(QMetaType::QString)));
            row.addBindValue(posted ? QVariant(date) : QVariant(QMetaType(QMetaType::QString)));
            row.exec();
        }
    }
    bench::CommitAndAnalyse(db);
    // Counted from the table and not taken from Variations, because the body may hold variations
    // of its own for the year. A failed count gives -1, which can't pass for an empty year.
    QSqlQuery n(db);
    n.prepare(QStringLiteral("SELECT COUNT(*) FROM (SELECT DISTINCT ESER, NUMVARBIL, DTAVARBIL FROM CFVARBIL WHERE ESER = ?) v"));
    n.addBindValue(p.year);
    Listed = n.exec() && n.next() ? n.value(0).toInt() : -1;
}

void BM_OpenBudgetVariations(benchmark::State& state)
{
    Plan& p = plan();
    // The library may enter this function again, for repetitions for instance, and the rows have
    // fixed ids, so they are inserted once per process.
    static bool made = false;
    if (!made) {
        MakeVariations(p);
        made = true;
    }
    SetBudgetConnection(&p.session, &p.proc);
    TDMMain main;
    main.Connection->setConnectionName(p.body.connectionName());
    main.Connection->setUserName(p.body.bodyUser());
    main.Connection->setConnected(true);
    // The global points at a local object, so it is cleared at the end of the function, before
    // main is destroyed.
    DMMain = &main;
    main.WorkDate = QStringLiteral("15/03/") + QString::number(p.year);
    movements::TDMGestGenerale gestGenerale;
    gestGenerale.SetSession(&p.session, &p.proc);
    double open = 0, bare = 0;
    for (auto _ : state) {
        // Done before the clock starts, so its cost is not part of the opening.
        gestGenerale.RipristinaQuery();
        const auto t0 = Clock::now();
        // Data module and form are built anew in every iteration, so their construction is timed.
        // The form is declared second and therefore destroyed first, while the module handed to it
        // still exists; both destructions fall after t1.
        TDMVariazioni dm;
        TFormVariazioni form;
        form.Setup(&dm, QStringLiteral("Variazioni al Bilancio"), QStringLiteral("ADMIN"), TFormVariazioni::KindBil,
                   QStringLiteral("1111110000000000000"));
        form.show();
        dm.CfVarBil->last();
        const auto t1 = Clock::now();
        // SkipWithError marks the run as failed but does not leave the loop body, so the rest of
        // this iteration still runs.
        if (dm.CfVarBil->recordCount() != Listed)
            state.SkipWithError(QStringLiteral("the year's variations were not listed: %1 of %2")
                                    .arg(dm.CfVarBil->recordCount())
                                    .arg(Listed)
                                    .toStdString()
                                    .c_str());
        open += millis(t1 - t0);
        // The library wants seconds while open adds up milliseconds: an opening of 1.5 s is passed
        // as 1.5 here and added as 1500 above.
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        const QVariantList year{p.year};
        // Run once per iteration, like the opening, so the two sums cover the same number of
        // rounds and can be compared.
        bare += bareMs(QStringLiteral("SELECT DISTINCT ESER, NUMVARBIL, DTAVARBIL, NUMDELIBERA, DTADELIBERA, ORGDELIBERA, DTASTORNO, NUMDELIBCOR, "
                                      "DTADELIBCOR, IDATTOCAP, IDATTOUEB, FLPROVV FROM CFVARBIL WHERE ESER = ? ORDER BY ESER, NUMVARBIL, DTAVARBIL"),
                       year) +
            bareMs(QStringLiteral("SELECT DISTINCT c.CODCDR, v.ESER FROM CFVARBIL v JOIN CFCAPITOLIPEG c ON c.IDCAPITOLO = v.IDCAPITOLO WHERE v.ESER = ?"),
                   year) +
            bareMs(QStringLiteral("SELECT DISTINCT c.APP, c.IDCAPITOLO, c.UEB, c.CAP, c.ART, v.ESER FROM CFVARBIL v "
                                  "JOIN CFCAPITOLIPEG c ON c.IDCAPITOLO = v.IDCAPITOLO WHERE v.ESER = ? ORDER BY c.APP, c.UEB, c.CAP, c.ART"),
                   year);
        form.hide();
    }
    SetBaselineCounters(state, open, bare);
    DMMain = nullptr;
}
// Manual time makes the reported figure the one set in the loop, which keeps the bare statements
// and the clean-up out of it.
BENCHMARK(BM_OpenBudgetVariations)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin when the QApplication is constructed, so this must come first;
    // offscreen lets the form be shown without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Registration comes before the run because the body is first asked for inside the benchmark.
    db::RegisterEconomicDatabase();
    db::RegisterBudgetStructureDatabase();
    db::RegisterBudgetPreparationDatabase();
    db::RegisterMovementsDatabase();
    db::RegisterExpenditureDatabase();
    db::RegisterRevenueDatabase();
    db::RegisterBudgetVariationsDatabase();
    return bench::RunBenchmarks(argc, argv, Variations);
}
