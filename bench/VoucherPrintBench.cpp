// The petty-cash voucher print (STPBECSPESA) of 1,000 vouchers of one box, a voucher a page with two
// lines each: the whole print to PDF (the server's session views with the amounts in words and the
// box's position, the layout of the pages, the file), beside the bare statement that reads the same
// headers with their lines on the same connection. The time is the print's; the counters: bare_ms,
// ratio (print / bare) and pages. On SQLite by default, on PostgreSQL with CORVAN_TEST_ENGINE.

#include "bench/PrintBench.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "database/petty_cash/PettyCashDatabase.h"
#include "petty_cash/FrmStampaBEC.h"

#include <QSqlQuery>
#include <benchmark/benchmark.h>

using namespace corvan;
using namespace corvan::bench;

namespace {

int Vouchers = 1000; // --size
constexpr int Year = 2035;
constexpr qint64 Box = 9710001, FirstVoucher = 9720001;

QString S(const char* s) { return QString::fromUtf8(s); }

const QString kBare = S("SELECT b.*, a.DENOMINAZIONE, d.NUMDETTBEC, d.IMPORTO, d.OGGETTO AS RIGA FROM ECBECSPESA b JOIN ECDETTBECSPESA d "
                        "ON d.IDBECSPESA = b.IDBECSPESA LEFT JOIN CFANAGRCREDDEB a ON a.IDCREDDEB = b.IDCREDDEB WHERE b.ESER = ? "
                        "ORDER BY b.IDCASSA, b.NUMERO, d.NUMDETTBEC");

struct Vouchers1000 : PrintBody {
    Vouchers1000() : PrintBody(Year)
    {
        QSqlDatabase db = body.connection();
        db.transaction();
        bench::Exec(db, S("INSERT INTO ECCASSE (IDCASSA, APP, DESCASSA, FLTIPOCASSA) VALUES (%1, 'S', 'Cassa economale', 'C')").arg(Box));
        bench::Exec(db, S("INSERT INTO ECCAUSALI (APP, CODCAUSALE, DESCAUSALE) VALUES ('S', 99, 'Varie')"));
        QSqlQuery head(db), line(db);
        head.prepare(S("INSERT INTO ECBECSPESA (IDBECSPESA, ESER, NUMERO, IDCASSA, IDCREDDEB, DTABEC, OGGETTO) "
                       "SELECT ?, ?, ?, ?, MIN(IDCREDDEB), ?, ? FROM CFANAGRCREDDEB"));
        line.prepare(S("INSERT INTO ECDETTBECSPESA (IDBECSPESA, NUMDETTBEC, IMPORTO, CODCAUSALE, OGGETTO) VALUES (?, ?, ?, 99, 'Materiale di consumo')"));
        for (int n = 1; n <= Vouchers; ++n) {
            const qint64 id = FirstVoucher + n;
            ExecWith(head, {id, Year, n, Box, SpreadDate(Year, n, Vouchers), S("Buono %1").arg(n)});
            for (int l = 1; l <= 2; ++l)
                ExecWith(line, {id, l, qint64(1234 * l + n)});
        }
        CommitAndAnalyse(db);
    }
};

void BM_VoucherPrintToPdf(benchmark::State& state)
{
    auto& v = Kept<Vouchers1000>();
    petty_cash::TFormStampaBEC form(false);
    form.Setup(S("Stampa Buono Economale"), S("ADMIN"));
    form.FormShow();
    form.RGScelta->SetValue(S("N"));
    form.SceltaChanged();
    form.CBEser->SetText(QString::number(Year));
    form.EdtNumIn->SetText(S("1"));
    form.EdtNumFin->SetText(QString::number(Vouchers));
    form.EdtCassa->SetText(QString::number(Box));
    std::shared_ptr<report::Document> doc;
    RunBesideBaseline(state, {.figure =
                                  [&] {
                                      doc = form.Report();
                                      const bool written = doc && report::exportPdf(*doc, v.dir.filePath(S("buoni.pdf")));
                                      return written ? QString() : S("no PDF");
                                  },
                              .check = [&] { return CountRows(state, int(doc->pages.size()), Vouchers, S("not a voucher a page")); },
                              .baseline = [&] { return TimedMs([&] { ReadRows(v.body.connection(), kBare, {Year}); }); },
                              .after = [&] { doc.reset(); }});
    state.counters["pages"] = double(Vouchers);
}
BENCHMARK(BM_VoucherPrintToPdf)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return RunFormBenchmarks(argc, argv, Vouchers, {&db::RegisterPettyCashDatabase});
}
