// The movable-assets register over 100,000 assets: the window opened on its list (the classification
// tree and the first page of the list) and a search by part of the description and by state, each up
// to the first page the grid shows. Beside each the bare statement of the same list with its values
// on the same connection, first block fetched. Counters: bare_ms and ratio (figure / bare), rows. On
// SQLite by default, on PostgreSQL with CORVAN_TEST_ENGINE.

#include "bench/BenchBody.h"
#include "core/controls/CVEdit.h"
#include "database/inventory/assets/InventoryAssetsDatabase.h"
#include "database/movements/MovementsDatabase.h"
#include "inventory/assets/FrmDMVwInventario.h"
#include "inventory/assets/FrmGestBM.h"

#include <QButtonGroup>
#include <QAbstractButton>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <memory>

using namespace corvan;

namespace {

int Assets = 100000; // --size
constexpr qint64 FirstAsset = 9000001;

QString S(const char* s) { return QString::fromUtf8(s); }

struct Register100k : bench::ConnectedBody {
    corvan::testing::ScriptedResponder boxes;
    std::unique_ptr<inventory::TFormGestBM> form;
    int rows = 0;

    Register100k()
    {
        QSqlDatabase db = body.connection();
        db.transaction();
        QSqlQuery asset(db);
        asset.prepare(S("INSERT INTO PIBENIMOBILI (IDBENEMOBILE, PROGRINVENT, CODSTATO, MATRICOLA, IDTIPOBENE, IDBMCLASSE, QUANTITA, IMPUNITA, "
                        "IMPTOTALE, IMPTOTATTUALE, IMPAMMORT, PERCPRIMOANNO, DTAPROVEN, DESBENEMOBILE) "
                        "VALUES (?, ?, ?, ?, 1, ?, 2, 5000, 10000, 10000, 0, 100, '2026-01-15', ?)"));
        const char* states[] = { "I", "I", "I", "P", "F" };
        for (int n = 1; n <= Assets; ++n)
            bench::ExecWith(asset, { FirstAsset + n, n, S(states[n % 5]), S("M%1").arg(n), 1 + n % 2,
                                       S(n % 10 == 0 ? "Sedia ergonomica %1" : "Scrivania %1").arg(n) });
        bench::CommitAndAnalyse(db);
    }
    inventory::TFormGestBM& open()
    {
        form.reset();
        form = std::make_unique<inventory::TFormGestBM>(S("Beni Mobili"), S("ADMIN"), S("11111"));
        return *form;
    }
    // The first page the grid shows: the first block of the list.
    QString firstPage()
    {
        TCVOraQuery* list = form->Lista();
        rows = list->active() ? list->fetchedRecordCount() : 0;
        return rows > 0 ? QString() : bench::Refused(S("the list is empty"), boxes);
    }
    double bare()
    {
        const bench::Statement s = bench::BareOf(form->Lista());
        // outside the time: the server keeps the rest of the form's list before another list opens
        bench::ReadListRows(body.connection(), S("SELECT 1"));
        return bench::TimedMs([&] { bench::ReadListRows(body.connection(), s.sql, s.values, 100); });
    }
};

void BM_AssetsRegisterOpen(benchmark::State& state)
{
    auto& r = bench::Kept<Register100k>();
    bench::RunBesideBaseline(state, { .figure = [&] {
                                         r.open();
                                         return r.firstPage();
                                     },
                                        .baseline = [&] { return r.bare(); } });
    state.counters["rows"] = r.rows;
    state.counters["assets"] = Assets;
}
BENCHMARK(BM_AssetsRegisterOpen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_AssetsRegisterSearch(benchmark::State& state)
{
    auto& r = bench::Kept<Register100k>();
    r.open();
    bench::RunBesideBaseline(state, { .figure = [&] {
                                         r.form->EdtDescr->SetText(S("ergonomica"));
                                         r.form->RGStatoFlt->button(1)->setChecked(true);
                                         r.form->ApplicaRicerca();
                                         return r.firstPage();
                                     },
                                        .baseline = [&] { return r.bare(); } });
    state.counters["rows"] = r.rows;
    state.counters["assets"] = Assets;
}
BENCHMARK(BM_AssetsRegisterSearch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return bench::RunFormBenchmarks(argc, argv, Assets, { db::RegisterMovementsDatabase, db::RegisterInventoryAssetsDatabase });
}
