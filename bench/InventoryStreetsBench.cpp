// The streets form over 50,000 streets: opened up to the first page its grid shows. Beside it the
// bare statement of the same list on the same connection, first block fetched. Counters: bare_ms and
// ratio (figure / bare), rows. On SQLite by default, on PostgreSQL with CORVAN_TEST_ENGINE.

#include "bench/BenchBody.h"
#include "core/data/CVOraQuery.h"
#include "database/inventory/tables/InventoryTablesDatabase.h"
#include "database/movements/MovementsDatabase.h"
#include "inventory/tables/FrmTabelleInv.h"

#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <memory>

using namespace corvan;

namespace {

int Streets = 50000; // --size
constexpr qint64 FirstStreet = 9000001;

QString S(const char* s) { return QString::fromUtf8(s); }

struct Streets50k : bench::ConnectedBody {
    corvan::testing::ScriptedResponder boxes;
    std::unique_ptr<inventory::TFormTabInv> form;
    int rows = 0;

    Streets50k()
    {
        QSqlDatabase db = body.connection();
        db.transaction();
        QSqlQuery name(db);
        name.prepare(S("INSERT INTO PITOPONIMI (IDTOPONIMO, DESTOPONIMO) VALUES (?, ?)"));
        for (int n = 1; n <= 5; ++n)
            bench::ExecWith(name, { n, S("Via %1").arg(n) });
        QSqlQuery street(db);
        // as the streets' writes keep them: the toponym's name beside its key
        street.prepare(S("INSERT INTO PISTRADE (IDSTRADA, IDTOPONIMO, ORDTOPONIMO, DESSTRADA) VALUES (?, ?, ?, ?)"));
        for (int n = 1; n <= Streets; ++n)
            bench::ExecWith(street, { FirstStreet + n, 1 + n % 5, S("Via %1").arg(1 + n % 5), S("Strada %1").arg(n) });
        bench::CommitAndAnalyse(db);
    }
    QString open()
    {
        form.reset();
        form = std::make_unique<inventory::TFormTabInv>(*inventory::FindList(S("TFormStrade")), &session, &proc);
        TCVOraQuery* list = form->Query();
        rows = list->active() ? list->fetchedRecordCount() : 0;
        return rows > 0 ? QString() : bench::Refused(S("the list is empty"), boxes);
    }
    double bare()
    {
        const bench::Statement s = bench::BareOf(form->Query());
        return bench::TimedMs([&] { bench::ReadListRows(body.connection(), s.sql, s.values, 100); });
    }
};

void BM_StreetsOpen(benchmark::State& state)
{
    auto& r = bench::Kept<Streets50k>();
    bench::RunBesideBaseline(state, { .figure = [&] { return r.open(); }, .baseline = [&] { return r.bare(); } });
    state.counters["rows"] = r.rows;
    state.counters["streets"] = Streets;
}
BENCHMARK(BM_StreetsOpen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return bench::RunFormBenchmarks(argc, argv, Streets, { db::RegisterMovementsDatabase, db::RegisterInventoryTablesDatabase });
}
