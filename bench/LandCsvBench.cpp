// The land's CSV file of 10,000 parcels, as the user gets it from "Tracciato Inventario": the lines
// composed and staged on the server, read back and joined into the file in Windows-1252. Beside it
// the engine's bare INSERT ... SELECT that stages one plain line per parcel on the same connection,
// with the same lines read back and written. The time is the dialog's; the counters: bare_ms and
// ratio (dialog / bare). On SQLite by default, on PostgreSQL with CORVAN_TEST_ENGINE.

#include "bench/BenchBody.h"
#include "bench/StagedFileBaseline.h"
#include "base/MsgDlg.h"
#include "core/controls/CVRadioGroup.h"
#include "database/engine/Sql.h"
#include "database/inventory/real_estate/RealEstateDatabase.h"
#include "database/treasury/TreasuryDatabase.h"
#include "inventory/tables/FrmExpTracInv.h"

#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace corvan;

namespace {

int Parcels = 10000; // --size

QString S(const char* s) { return QString::fromUtf8(s); }

struct Land10k : bench::SessionBody {
    movements::TDMGestGenerale general;
    QTemporaryDir dir;

    Land10k()
    {
        general.SetSession(&session, &proc);
        db::SqlRunner sql(body.connection());
        sql.exec(S("DELETE FROM PITERRENI"));
        sql.exec(S("INSERT INTO PITERRENI (IDTERRENO, PROGRINVENT, CODSTATO, DENOMINAZ, DESTERRENO, DESINTESTATARIO, DTAPROVEN, IMPACQUISTO, "
                   "IMPVALMERCATO, RENDITAPATRIM) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                   "SELECT 900000 + i, i, 'I', 'Particella ' || i, 'Terreno agricolo; foglio ' || (i % 90), 'Comune', '2020-03-01', i * 100, "
                   "i * 150, i FROM n"),
            { Parcels });
        bench::Exec(body.connection(), S("ANALYZE"));
        inventory::TFormExpTracInv::SetSaveName([this](QWidget*, const QString&) { return path(); });
    }
    QString path() const { return dir.filePath(S("TERRENI.csv")); }

    QString run()
    {
        // the file of the last round is replaced
        corvan::testing::ScriptedResponder boxes({ ResultYes });
        inventory::TFormExpTracInv dialog(S("Tracciato Inventario"), S("ADMIN"));
        dialog.RGTipoTrac->SetItemIndex(1);
        if (!dialog.Conferma())
            return bench::Refused(S("not written"), boxes);
        dialog.done(QDialog::Accepted);
        return QString();
    }
    double bare()
    {
        return bench::BareStagedFileMs(body.connection(),
            S("INSERT INTO CTTRACCIATI (CODSES, INDTRAC, NUM, NUMDETT, CODORD, TRACCIATO) SELECT 0, 'T', PROGRINVENT, 0, 0, "
              "PROGRINVENT || ';' || DENOMINAZ || ';' || DESTERRENO || ';' || DESINTESTATARIO || ';' || CODSTATO || ';' || DTAPROVEN || ';' || "
              "IMPACQUISTO || ';' || IMPVALMERCATO || ';' || RENDITAPATRIM FROM PITERRENI WHERE PROGRINVENT IS NOT NULL"),
            {}, dir.filePath(S("bare.csv")));
    }
};

void BM_LandCsvWritten(benchmark::State& state)
{
    auto& land = bench::Kept<Land10k>();
    bench::RunBesideBaseline(state, { .figure = [&] { return land.run(); },
                                        .check =
                                            [&] {
                                                state.counters["parcels"] = Parcels;
                                                state.counters["file_kb"] = double(QFileInfo(land.path()).size()) / 1024.0;
                                                return QString();
                                            },
                                        .baseline = [&] { return land.bare(); } });
}
BENCHMARK(BM_LandCsvWritten)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return bench::RunFormBenchmarks(argc, argv, Parcels, { db::RegisterTreasuryDatabase, db::RegisterRealEstateDatabase });
}
