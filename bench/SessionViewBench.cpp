// The list of the orders a session generated last from receipts, opened 100 times one after the other
// as the form opens it after each generation: the call that fills the session's work rows and gives the
// view over them (fnVwCTRevGenerate, no orders generated: what the call costs of its own), then the
// view's first block read. Beside it the bare statements of the same work on the same connection: the
// session's rows deleted, the last group read, and the work rows read without a view. Counters: bare_ms
// and ratio (figure / bare), calls. On SQLite by default, on PostgreSQL with CORVAN_TEST_ENGINE.

#include "bench/BenchTiming.h"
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

namespace
{

int Calls = 100; // --size

QString S(const char* s)
{
    return QString::fromUtf8(s);
}

struct Body {
    corvan::testing::BodyFixture body;

    // The calls one after the other, each view's first block read; empty when all went well.
    QString open()
    {
        for (int n = 0; n < Calls; ++n) {
            const db::CallResult r = db::ExecuteCall(body.connection(), body.bodyUser(), S("pkRilevRegolTes"),
                S("fnVwCTRevGenerate"), { QString(), body.sessionText(), QString() });
            if (r.result != 1)
                return r.errDiag.isEmpty() ? S("the view was not made") : r.errDiag;
            bench::ReadListRows(
                body.connection(), S("SELECT * FROM %1 ORDER BY NUMREV").arg(r.values.value(2)), {}, 100);
        }
        return QString();
    }
    double bare()
    {
        QSqlDatabase db = body.connection();
        return bench::TimedMs([&] {
            for (int n = 0; n < Calls; ++n) {
                db.transaction();
                db::SqlRunner sql(db);
                sql.scalar(S("SELECT MAX(NUMGRUPPOGENERATO) FROM CTRILEVREGOL021 WHERE CODSES = ? AND "
                             "FLCONTAB = 'S'"),
                    { body.sessionCode() });
                sql.exec(S("DELETE FROM CTREVGENERATE WHERE CODSES = ?"), { body.sessionCode() });
                db.commit();
                bench::ReadListRows(db,
                    S("SELECT IDREV AS ID, t.* FROM CTREVGENERATE t WHERE t.CODSES = ? ORDER BY NUMREV"),
                    { body.sessionCode() }, 100);
            }
        });
    }
};

void BM_GeneratedOrdersViewOpened(benchmark::State& state)
{
    static Body b;
    bench::RunBesideBaseline(
        state, { .figure = [&] { return b.open(); }, .baseline = [&] { return b.bare(); } });
    state.counters["calls"] = Calls;
}
BENCHMARK(BM_GeneratedOrdersViewOpened)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    db::RegisterMovementsDatabase();
    db::RegisterExpenditureDatabase();
    db::RegisterRevenueDatabase();
    db::RegisterInvoicesDatabase();
    return bench::RunBenchmarks(argc, argv, Calls);
}
