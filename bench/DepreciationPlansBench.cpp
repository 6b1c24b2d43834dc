// Constant depreciation plans of 10,000 movable assets (five yearly instalments each), one stored call
// per asset as the register's command makes it, beside the bare statements that write the same rows
// (the unbooked instalments dropped, five inserted, the plan amounts set) on the same connection, one
// transaction per asset. Counters: bare_ms and ratio (figure / bare), assets. On SQLite by default, on
// PostgreSQL with CORVAN_TEST_ENGINE.

#include "bench/BenchBody.h"
#include "core/data/StoredCall.h"
#include "database/inventory/assets/InventoryAssetsDatabase.h"
#include "database/movements/MovementsDatabase.h"

#include <QSqlQuery>
#include <benchmark/benchmark.h>

using namespace corvan;

namespace {

int Assets = 10000; // --size
// Numbering starts at n = 1, so the first asset inserted is 8000002; check() relies on this with
// its strict "greater than".
constexpr qint64 FirstAsset = 8000001;

QString S(const char* s) { return QString::fromUtf8(s); }

// Holds the assets that both sides work on: calculate() makes the plans through the stored
// function, check() verifies them, and bare() writes equivalent rows with plain statements.
struct Plans10k : bench::SessionBody {
    corvan::testing::ScriptedResponder boxes;

    Plans10k()
    {
        QSqlDatabase db = body.connection();
        db.transaction();
        bench::Exec(db, S("INSERT INTO PIAMMCOEFF (IDAMMCOEFF, PERCAMMCOEFF, DESAMMCOEFF) VALUES (9191, 20, '20 %')"));
        QSqlQuery asset(db);
        // Every asset is worth 100000 and points to coefficient 9191 at 20 per cent from 2012,
        // which gives five instalments of 20000, the figures check() and bare() count on.
        asset.prepare(S("INSERT INTO PIBENIMOBILI (IDBENEMOBILE, PROGRINVENT, CODSTATO, IDTIPOBENE, IDBMCLASSE, QUANTITA, IMPUNITA, IMPTOTALE, "
                        "IMPTOTATTUALE, IMPAMMORT, IDAMMCOEFF, ANNOINIZIOAMM, PERCPRIMOANNO, DESBENEMOBILE) "
                        "VALUES (?, ?, 'I', 1, 1, 1, 100000, 100000, 100000, 0, 9191, 2012, 100, ?)"));
        for (int n = 1; n <= Assets; ++n)
            bench::ExecWith(asset, { FirstAsset + n, 500000 + n, S("Bene %1").arg(n) });
        bench::CommitAndAnalyse(db);
    }
    // Returns an empty string on success. The first refused call ends the run with an error built
    // from the message boxes gathered so far.
    QString calculate()
    {
        for (int n = 1; n <= Assets; ++n) {
            QStringList args { QString(), QString(), QString(), QString(), QString::number(FirstAsset + n), GetSessionCode() };
            if (!CallStoredFunction(proc, S("PkInventarioBis"), S("fnPIPianiAmmortCalcRateCost"), args))
                return bench::Refused(S("the plan was refused"), boxes);
        }
        return QString();
    }
    QString check()
    {
        QSqlQuery q(body.connection());
        q.exec(S("SELECT COUNT(*), SUM(IMPAMMORT) FROM PIPIANIAMMORT WHERE IDBENEMOBILE > %1").arg(FirstAsset));
        q.next();
        // For 10000 assets this expects 50000 rows adding up to 1000000000. The LL constants force
        // 64-bit products: from 21475 assets the sum would overflow a 32-bit int.
        return q.value(0).toLongLong() == 5LL * Assets && q.value(1).toLongLong() == 100000LL * Assets ? QString()
                                                                                                       : S("the plans are not whole");
    }
    double bare()
    {
        QSqlDatabase db = body.connection();
        QSqlQuery drop(db), add(db), mark(db);
        // A NULL flag needs its own test, since NULL <> 'S' is not true in SQL and such rows would
        // stay.
        drop.prepare(S("DELETE FROM PIPIANIAMMORT WHERE IDBENEMOBILE = ? AND (FLCONTABIL IS NULL OR FLCONTABIL <> 'S')"));
        add.prepare(S("INSERT INTO PIPIANIAMMORT (IDPIANOAMMORT, IDBENEMOBILE, ANNOAMMORT, PERCAMMCOEFF, IMPAMMORT, FLCONTABIL, CODSES, TMSLOCK) "
                      "VALUES (?, ?, ?, 20, 20000, 'N', ?, ?)"));
        mark.prepare(S("UPDATE PIBENIMOBILI SET FLTIPOPIANO = 'A', IMPAMMPIANO = 100000, IMPVARPIANO = 0 WHERE IDBENEMOBILE = ?"));
        // Keys restart here on each run, so an asset gets the same five again: the first takes
        // 900000001 to 900000005. Dropping its unbooked rows before inserting keeps a repeated run
        // from colliding with its own earlier keys.
        qint64 key = 900000000;
        // The statements were prepared above, outside the timing. Each transaction holds one
        // delete, five inserts for 2012 to 2016 and one update, so the cost of 10000 commits is
        // part of the figure.
        return bench::TimedMs([&] {
            for (int n = 1; n <= Assets; ++n) {
                db.transaction();
                bench::ExecWith(drop, { FirstAsset + n });
                for (int year = 2012; year < 2017; ++year)
                    bench::ExecWith(add, { ++key, FirstAsset + n, year, body.sessionCode(), S("20261220120000000BENCHSTM") });
                bench::ExecWith(mark, { FirstAsset + n });
                db.commit();
            }
        });
    }
};

void BM_ConstantPlans(benchmark::State& state)
{
    auto& r = bench::Kept<Plans10k>();
    bench::RunBesideBaseline(state, { .figure = [&] { return r.calculate(); }, .check = [&] { return r.check(); },
                                        .baseline = [&] { return r.bare(); } });
    state.counters["assets"] = Assets;
}
// Two iterations are fixed because one already covers the whole set of assets.
BENCHMARK(BM_ConstantPlans)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char** argv)
{
    return bench::RunFormBenchmarks(argc, argv, Assets, { db::RegisterMovementsDatabase, db::RegisterInventoryAssetsDatabase });
}
