// The real-estate register over 20,000 buildings, a tenth of them with value variations and booked
// instalments: the window opened with every building listed (the full list and its worked-out
// values: residual value, booked depreciation, contributions) up to the first page the grid shows,
// and a search by part of the name. Beside each the bare statement of the same list with its values
// on the same connection, first block fetched. Counters: bare_ms and ratio (figure / bare), rows. On
// SQLite by default, on PostgreSQL with CORVAN_TEST_ENGINE.

#include "bench/BenchBody.h"
#include "core/controls/CVEdit.h"
#include "database/inventory/real_estate/RealEstateDatabase.h"
#include "database/movements/MovementsDatabase.h"
#include "inventory/real_estate/FrmGestBI.h"

#include <QPushButton>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <memory>

using namespace corvan;

namespace {

int Buildings = 20000; // --size
constexpr qint64 First = 9000001;

QString S(const char* s) { return QString::fromUtf8(s); }

struct Register20k : bench::ConnectedBody {
    corvan::testing::ScriptedResponder boxes;
    std::unique_ptr<inventory::TFormGestBI> form;
    int rows = 0;

    Register20k()
    {
        QSqlDatabase db = body.connection();
        db.transaction();
        QSqlQuery building(db), variation(db), instalment(db);
        building.prepare(S("INSERT INTO PIFABBRICATI (IDFABBRICATO, PROGRINVENT, CODSTATO, MATRICOLA, IDTIPOBENE, DENOMINAZ, DTAPROVEN, "
                           "IMPACQUCOSTR, IMPAMMORT, PERCPRIMOANNO) VALUES (?, ?, 'I', ?, 1, ?, '2020-01-15', 10000000, 10000000, 100)"));
        variation.prepare(S("INSERT INTO PIVARIAZBENI (IDVARIAZBENE, IDFABBRICATO, IMPVARVALORE, IMPVARAMMORT, FLTIPOVARIAZ) VALUES (?, ?, 500000, 0, 'F')"));
        instalment.prepare(S("INSERT INTO PIPIANIAMMORT (IDPIANOAMMORT, IDFABBRICATO, ANNOAMMORT, IMPAMMORT, FLCONTABIL) VALUES (?, ?, ?, 300000, ?)"));
        for (int n = 1; n <= Buildings; ++n) {
            bench::ExecWith(building, { First + n, n, S("F%1").arg(n, 6, 10, QLatin1Char('0')), S(n % 10 == 0 ? "Scuola %1" : "Edificio %1").arg(n) });
            if (n % 10 != 0)
                continue;
            bench::ExecWith(variation, { First + n, First + n });
            bench::ExecWith(instalment, { 2 * (First + n), First + n, 2021, S("S") });
            bench::ExecWith(instalment, { 2 * (First + n) + 1, First + n, 2022, S("N") });
        }
        bench::CommitAndAnalyse(db);
    }
    inventory::TFormGestBI& open()
    {
        form.reset();
        form = std::make_unique<inventory::TFormGestBI>(S("Beni Immobili"), S("ADMIN"), S("11111"));
        form->BtnViewAll->setChecked(true);
        return *form;
    }
    QString firstPage()
    {
        TCVOraQuery* list = form->ListaCorrente();
        rows = list->active() ? list->fetchedRecordCount() : 0;
        return rows > 0 ? QString() : bench::Refused(S("the list is empty"), boxes);
    }
    double bare()
    {
        const bench::Statement s = bench::BareOf(form->ListaCorrente());
        return bench::TimedMs([&] { bench::ReadListRows(body.connection(), s.sql, s.values, 100); });
    }
};

void BM_RealEstateRegisterOpen(benchmark::State& state)
{
    auto& r = bench::Kept<Register20k>();
    bench::RunBesideBaseline(state, { .figure = [&] {
                                         r.open();
                                         return r.firstPage();
                                     },
                                        .baseline = [&] { return r.bare(); } });
    state.counters["rows"] = r.rows;
    state.counters["buildings"] = Buildings;
}
BENCHMARK(BM_RealEstateRegisterOpen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RealEstateRegisterSearch(benchmark::State& state)
{
    auto& r = bench::Kept<Register20k>();
    r.open();
    bench::RunBesideBaseline(state, { .figure = [&] {
                                         r.form->EdtDenominazione->SetText(S("scuola"));
                                         r.form->ApplicaRicerca();
                                         return r.firstPage();
                                     },
                                        .baseline = [&] { return r.bare(); } });
    state.counters["rows"] = r.rows;
    state.counters["buildings"] = Buildings;
}
BENCHMARK(BM_RealEstateRegisterSearch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return bench::RunFormBenchmarks(argc, argv, Buildings, { db::RegisterMovementsDatabase, db::RegisterRealEstateDatabase });
}
