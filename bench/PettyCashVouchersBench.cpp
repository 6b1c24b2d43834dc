// The expense vouchers form (GESTBECSPESA) over a year of 20,000 vouchers with two lines each, spread
// over 200 creditors and 5 boxes: the form opened on the year (the years, the creditors, the list of
// the year with its first block in the grid) and then the vouchers of one creditor found through the
// list's search and read to the end. Beside it the bare statements that read the same rows: the first
// block of the year's headers with their totals and creditors, then the creditor's. The time is the form's; the counters:
// bare_ms and ratio (form / bare), rows (the creditor's vouchers). On SQLite by default, on PostgreSQL
// with CORVAN_TEST_ENGINE.

#include "bench/BenchBody.h"
#include "bench/BenchTiming.h"
#include "core/controls/CVEdit.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/main/FrmDMMain.h"
#include "creditors/FramCredDeb.h"
#include "database/engine/Sql.h"
#include "database/petty_cash/PettyCashDatabase.h"
#include "movements/DMGestGenerale.h"
#include "petty_cash/FrmBecSpesa.h"
#include "petty_cash/data/DMEconomato.h"
#include "testing/BodyFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QTabWidget>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

using namespace corvan;

namespace {

int Vouchers = 20000; // --size
constexpr int Year = 2034, Creditors = 200, Boxes = 5;
constexpr qint64 FirstCreditor = 9600001, FirstBox = 9610001, FirstVoucher = 9620001;

QString S(const char* s) { return QString::fromUtf8(s); }

struct YearOfVouchers : bench::ConnectedBody {
    petty_cash::TDMEconomato dm{&session};
    int rows = 0;

    YearOfVouchers()
    {
        QSqlDatabase db = body.connection();
        db.transaction();
        QSqlQuery party(db), box(db), head(db), line(db);
        party.prepare(S("INSERT INTO CFANAGRCREDDEB (IDCREDDEB, FLCREDDEB, INDATTIVO, FLTIPOSOGG, DENOMINAZIONE) VALUES (?, 'C', 'S', 'G', ?)"));
        for (int n = 0; n < Creditors; ++n)
            bench::ExecWith(party, {FirstCreditor + n, S("Fornitore %1").arg(n)});
        box.prepare(S("INSERT INTO ECCASSE (IDCASSA, APP, DESCASSA, FLTIPOCASSA) VALUES (?, 'S', ?, 'C')"));
        for (int n = 0; n < Boxes; ++n)
            bench::ExecWith(box, {FirstBox + n, S("Cassa %1").arg(n)});
        bench::Exec(db, S("INSERT INTO ECCAUSALI (APP, CODCAUSALE, DESCAUSALE) VALUES ('S', 99, 'Varie')"));
        head.prepare(S("INSERT INTO ECBECSPESA (IDBECSPESA, ESER, NUMERO, IDCASSA, IDCREDDEB, DTABEC, OGGETTO) VALUES (?, ?, ?, ?, ?, ?, ?)"));
        line.prepare(S("INSERT INTO ECDETTBECSPESA (IDBECSPESA, NUMDETTBEC, IMPORTO, CODCAUSALE, OGGETTO) VALUES (?, ?, ?, 99, 'Riga')"));
        for (int n = 1; n <= Vouchers; ++n) {
            const qint64 id = FirstVoucher + n;
            bench::ExecWith(head, {id, Year, n, FirstBox + n % Boxes, FirstCreditor + n % Creditors, bench::SpreadDate(Year, n, Vouchers),
                                   S("Buono %1").arg(n)});
            for (int l = 1; l <= 2; ++l)
                bench::ExecWith(line, {id, l, qint64(1000 * l + n % 100)});
        }
        bench::CommitAndAnalyse(db);
        bench::Exec(db, S("UPDATE CFOPZIONI SET OPZIONE = '%1' WHERE UPPER(DESOPZIONE) = 'ESERCORSO'").arg(Year));
    }
    // The form opened on the year, then the creditor's vouchers found.
    QString run()
    {
        petty_cash::TFormBec form(petty_cash::TFormBec::Side::Spesa, &dm);
        form.Setup(S("Buoni Spesa"), S("ADMIN"), S("11111"));
        form.Open();
        if (form.DBLKEser->currentText() != QString::number(Year))
            return S("the year is not shown");
        // the grid holds the first block of the year, as the user sees it
        if (dm.VWFRMECBECSPESA->fetchedRecordCount() < std::min(Vouchers, 100))
            return S("the year shows %1 vouchers").arg(dm.VWFRMECBECSPESA->fetchedRecordCount());
        // the creditor typed in the party frame moves the party tree, whose node narrows the list
        form.PGGestBec->setCurrentWidget(form.TSCredDeb);
        form.FramCredDeb1->EdtIdCredDeb->SetText(QString::number(FirstCreditor + 7));
        dm.VWFRMECBECSPESA->fetchAll();
        rows = dm.VWFRMECBECSPESA->recordCount();
        return rows == Vouchers / Creditors ? QString() : S("the creditor has %1 vouchers").arg(rows);
    }
    double bare()
    {
        const QString sql = S("SELECT b.IDBECSPESA, b.ESER, b.NUMERO, b.DTABEC, b.OGGETTO, a.DENOMINAZIONE, "
                              "d.IMPORTO FROM ECBECSPESA b JOIN ECDETTBECSPESA d ON d.IDBECSPESA = b.IDBECSPESA "
                              "LEFT JOIN CFANAGRCREDDEB a ON a.IDCREDDEB = b.IDCREDDEB WHERE b.ESER = ?");
        return bench::TimedMs([&] {
            bench::ReadRows(body.connection(), sql, {Year}, 100);
            bench::ReadRows(body.connection(), sql + S(" AND b.IDCREDDEB = ?"), {Year, FirstCreditor + 7});
        });
    }
};

void BM_BecSpesaOpenAndFindCreditor(benchmark::State& state)
{
    auto& y = bench::Kept<YearOfVouchers>();
    bench::RunBesideBaseline(state, {.figure = [&] { return y.run(); }, .baseline = [&] { return y.bare(); }});
    state.counters["rows"] = double(y.rows);
}
BENCHMARK(BM_BecSpesaOpenAndFindCreditor)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return bench::RunFormBenchmarks(argc, argv, Vouchers, {&db::RegisterPettyCashDatabase});
}
