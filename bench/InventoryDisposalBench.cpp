// The disposal wizard over 5,000 ticked movable assets (a twentieth of the size) (each locked, disposed of, its periods closed
// on the date and its lock given back, then one summary), and the renumbering of 100,000 movable
// assets whose numbers have gaps. Beside each the bare statements of the same writes on the same
// connection in one transaction. Counters: bare_ms and ratio (figure / bare), assets. On SQLite by
// default, on PostgreSQL with CORVAN_TEST_ENGINE.

#include "bench/BenchBody.h"
#include "core/controls/CVDBDateTime.h"
#include "database/inventory/assets/InventoryAssetsDatabase.h"
#include "database/movements/MovementsDatabase.h"
#include "inventory/assets/FrmCessazione.h"
#include "inventory/assets/FrmCompattaInv.h"

#include <QCheckBox>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <memory>

using namespace corvan;

namespace {

// Ticked() is worked out from this at each call: 100000 / 20 = 5000, at a tenth of the size 500,
// and never below one even for a size under 20.
int Assets = 100000; // --size: the assets renumbered
// the assets ticked for disposal follow the size, so that the run at a tenth of it shows the wizard's growth
int Ticked() { return std::max(1, Assets / 20); }
// Assets count from 1, so the first id is 9000002 and an asset's n is its id less FirstAsset. The
// updates that restore the gaps rely on this.
constexpr qint64 FirstAsset = 9000001;

QString S(const char* s) { return QString::fromUtf8(s); }

// `count` assets in the inventory, numbered 2, 4, 6 ...
struct AssetsBody : bench::ConnectedBody {
    corvan::testing::ScriptedResponder boxes;
    // Disposal loads Ticked() assets and Renumbering loads Assets, each into a body of its own.
    const int count;

    explicit AssetsBody(int n) : count(n)
    {
        QSqlDatabase db = body.connection();
        // Only the rows written below may remain, because the checks count the whole table and
        // take its highest number.
        bench::Exec(db, S("DELETE FROM PIBENIMOBILI"));
        db.transaction();
        QSqlQuery asset(db);
        asset.prepare(S("INSERT INTO PIBENIMOBILI (IDBENEMOBILE, PROGRINVENT, CODSTATO, MATRICOLA, IDTIPOBENE, IDBMCLASSE, QUANTITA, IMPUNITA, "
                        "IMPTOTALE, IMPTOTATTUALE, IMPAMMORT, PERCPRIMOANNO, DTAPROVEN, DESBENEMOBILE, TMSLOCK) "
                        "VALUES (?, ?, 'I', ?, 1, 1, 1, 5000, 5000, 5000, 0, 100, '2026-01-15', ?, ?)"));
        // Asset 3 gets id 9000004, inventory number 6 and serial M3; every odd number stays free
        // as a gap.
        for (int n = 1; n <= count; ++n)
            bench::ExecWith(asset, { FirstAsset + n, 2 * n, S("M%1").arg(n), S("Scrivania %1").arg(n), S("2026-01-15 10:00:%1").arg(n % 60) });
        bench::CommitAndAnalyse(db);
    }
    // Gives -1 when the query fails or returns no row, a value none of the checks accepts, not
    // even the one that expects zero locks.
    qint64 scalar(const QString& sql)
    {
        QSqlQuery q(body.connection());
        q.exec(sql);
        return q.next() ? q.value(0).toLongLong() : -1;
    }
};

struct Disposal : AssetsBody {
    // Held by the derived struct, so it is destroyed before the session and connection of the base
    // that it works on.
    std::unique_ptr<inventory::TFormCessazione> form;
    Disposal() : AssetsBody(Ticked()) { }

    // Every asset back in the inventory, the wizard on its list with all ticked and the date in.
    void prepare()
    {
        // Set at every run and not just once, since Renumbering sets the code of its own body.
        SetSessionCode(body.sessionText());
        QSqlDatabase db = body.connection();
        // Both the wizard and bare() commit their work, so the disposals and states of the last
        // iteration are undone here, outside the time.
        bench::Exec(db, S("DELETE FROM PIBENIMOBCESSAZ"));
        bench::Exec(db, S("UPDATE PIBENIMOBILI SET CODSTATO = 'I'"));
        // Destroys the old form before the new one is built; assignment alone would have both
        // alive for a moment.
        form.reset();
        form = std::make_unique<inventory::TFormCessazione>(&session, &proc);
        form->FormShow();
        form->Avanti();
        form->SelezionaTutti();
        form->EdtDataCessBM->SetText(S("10/06/2026"));
        // Cleared only once the form is ready, so the Yes pushed next is there for the question of
        // the timed run.
        boxes.clear();
        boxes.push(ResultYes);
    }
    QString check()
    {
        // The table holds just the ticked assets, so this count must equal all of them.
        if (scalar(S("SELECT COUNT(*) FROM PIBENIMOBILI WHERE CODSTATO = 'F'")) != Ticked())
            return bench::Refused(S("not every asset was disposed of"), boxes);
        return scalar(S("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = 'PIBENIMOBILI'")) == 0 ? QString() : S("locks were left");
    }
    // The same rows written bare: each disposal and its state.
    double bare()
    {
        QSqlDatabase db = body.connection();
        // Removes the wizard's disposals of the same assets before the clock starts.
        bench::Exec(db, S("DELETE FROM PIBENIMOBCESSAZ"));
        return bench::TimedMs([&] {
            db.transaction();
            QSqlQuery disposal(db), state(db);
            disposal.prepare(S("INSERT INTO PIBENIMOBCESSAZ (IDBENEMOBCESSAZ, IDBENEMOBILE, QUANTITA, FLTIPO, DTACESSAZ) VALUES (?, ?, 1, 'F', '2026-06-10')"));
            state.prepare(S("UPDATE PIBENIMOBILI SET CODSTATO = 'F' WHERE IDBENEMOBILE = ?"));
            for (int n = 1; n <= Ticked(); ++n) {
                // Disposal ids have their own range: n = 1 writes disposal 8000001 for asset
                // 9000002.
                bench::ExecWith(disposal, { 8000000 + n, FirstAsset + n });
                bench::ExecWith(state, { FirstAsset + n });
            }
            db.commit();
        });
    }
};

void BM_DisposalOfTickedAssets(benchmark::State& state)
{
    auto& d = bench::Kept<Disposal>();
    bench::RunBesideBaseline(state, { .before = [&] { d.prepare(); },
                                        .figure = [&] {
                                            // The outcome is not taken from the form: the empty
                                            // text lets the run go on, and check() judges it by
                                            // what the tables hold.
                                            d.form->EffettuaCessazione();
                                            return QString();
                                        },
                                        .check = [&] { return d.check(); },
                                        .baseline = [&] { return d.bare(); } });
    state.counters["assets"] = Ticked();
}
BENCHMARK(BM_DisposalOfTickedAssets)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

struct Renumbering : AssetsBody {
    std::unique_ptr<inventory::TFormCompattaInv> form;
    Renumbering() : AssetsBody(Assets) { }

    void prepare()
    {
        SetSessionCode(body.sessionText());
        // Opens the gaps again from the id alone, whatever the last run left: 9000004 gets 2 * 3 =
        // 6.
        bench::Exec(body.connection(), S("UPDATE PIBENIMOBILI SET PROGRINVENT = 2 * (IDBENEMOBILE - %1)").arg(FirstAsset));
        form = std::make_unique<inventory::TFormCompattaInv>(&proc);
        form->Setup(S("Compattazione"), S("ADMIN"), S("11111"));
        form->FormShow();
        // Unticked after FormShow(), so the run does not depend on the state the form gives these
        // boxes.
        for (QCheckBox* c : { form->CBBIDeman, form->CBBIDemStrade, form->CBBIUsoPubblDest, form->CBBIDisp })
            c->setChecked(false);
        boxes.clear();
        boxes.push(ResultYes);
    }
    QString check()
    {
        // The highest number is 200000 before the run. With 100,000 distinct numbers from 1 up, a
        // highest of 100000 means that no gap is left.
        return scalar(S("SELECT MAX(PROGRINVENT) FROM PIBENIMOBILI")) == Assets ? QString() : bench::Refused(S("numbers left with gaps"), boxes);
    }
    double bare()
    {
        QSqlDatabase db = body.connection();
        // The form has already closed the gaps, so they are restored outside the time and the bare
        // pass starts from the same numbers.
        bench::Exec(db, S("UPDATE PIBENIMOBILI SET PROGRINVENT = 2 * (IDBENEMOBILE - %1)").arg(FirstAsset));
        return bench::TimedMs([&] {
            db.transaction();
            QSqlQuery read(db), update(db);
            // Reading in the old order keeps the assets in sequence. The keys are collected to the
            // end first, so that the updates do not change the rows under an open read.
            read.exec(S("SELECT PROGRINVENT, IDBENEMOBILE FROM PIBENIMOBILI WHERE PROGRINVENT IS NOT NULL ORDER BY PROGRINVENT"));
            std::vector<qint64> keys;
            while (read.next())
                keys.push_back(read.value(1).toLongLong());
            update.prepare(S("UPDATE PIBENIMOBILI SET PROGRINVENT = ?, TMSLOCK = ? WHERE IDBENEMOBILE = ?"));
            // Position i becomes number i + 1, so 2, 4, 6 turn into 1, 2, 3.
            for (std::size_t i = 0; i < keys.size(); ++i)
                bench::ExecWith(update, { qint64(i + 1), S("2026-06-10 10:00:00"), keys[i] });
            db.commit();
        });
    }
};

void BM_RenumberingOfMovableAssets(benchmark::State& state)
{
    auto& r = bench::Kept<Renumbering>();
    bench::RunBesideBaseline(state, { .before = [&] { r.prepare(); },
                                        .figure = [&] {
                                            r.form->Esegui();
                                            return QString();
                                        },
                                        .check = [&] { return r.check(); },
                                        .baseline = [&] { return r.bare(); } });
    state.counters["assets"] = Assets;
}
// Two runs only, as each one renumbers the whole inventory twice, by the form and by bare
// statements.
BENCHMARK(BM_RenumberingOfMovableAssets)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char** argv)
{
    // Only Assets is passed on as the size; the disposal's share follows through Ticked().
    return bench::RunFormBenchmarks(argc, argv, Assets, { db::RegisterMovementsDatabase, db::RegisterInventoryAssetsDatabase });
}
