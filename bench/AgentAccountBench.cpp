// The account of the cash agent (CONTGESTAGCONT) over a year of 20,000 revenue vouchers of one box,
// a line each, the money of each month's vouchers taken into the treasury by ten collection orders:
// the detailed account to PDF (the view's rows with the month's totals, the layout, the file),
// beside the bare statement that reads the same vouchers with their lines and orders on the same
// connection. The time is the print's; the counters: bare_ms, ratio (print / bare) and pages. On
// SQLite by default, on PostgreSQL with CORVAN_TEST_ENGINE.

#include "bench/PrintBench.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "database/petty_cash/PettyCashDatabase.h"
#include "petty_cash/FrmStampaAnticipazBEC.h"

#include <QSqlQuery>
#include <benchmark/benchmark.h>

using namespace corvan;
using namespace corvan::bench;

namespace {

int Vouchers = 20000; // --size
constexpr int Year = 2036, OrdersPerMonth = 10;
constexpr qint64 Box = 9730001, FirstVoucher = 9740001, FirstOrder = 9760001;

QString S(const char* s) { return QString::fromUtf8(s); }

const QString kBare = S("SELECT b.IDBECENTRATA, b.DTABEC, b.NUMERO, b.OGGETTO, d.IMPORTO, o.NUMREV, o.DTAREV FROM ECBECENTRATA b "
                        "JOIN ECDETTBECENTRATA d ON d.IDBECENTRATA = b.IDBECENTRATA LEFT JOIN CFREVERSALI o ON o.IDREV = d.IDREV "
                        "WHERE b.ESER = ? AND b.IDCASSA = ? ORDER BY b.DTABEC, b.NUMERO");

struct YearOfCollections : PrintBody {
    YearOfCollections() : PrintBody(Year)
    {
        QSqlDatabase db = body.connection();
        db.transaction();
        bench::Exec(db, S("INSERT INTO ECCASSE (IDCASSA, APP, DESCASSA, FLTIPOCASSA) VALUES (%1, 'E', 'Cassa delle entrate', 'C')").arg(Box));
        bench::Exec(db, S("INSERT INTO ECCAUSALI (APP, CODCAUSALE, DESCAUSALE) VALUES ('E', 99, 'Diritti')"));
        QSqlQuery order(db), head(db), line(db);
        order.prepare(S("INSERT INTO CFREVERSALI (IDREV, ESER, NUMREV, DTAREV, OGGETTO, IMPINI) VALUES (?, ?, ?, ?, 'Versamento dell''agente', 0)"));
        for (int m = 1; m <= 12; ++m)
            for (int k = 0; k < OrdersPerMonth; ++k) {
                const int n = (m - 1) * OrdersPerMonth + k;
                ExecWith(order, {FirstOrder + n, Year, n + 1, QDate(Year, m, 28).toString(Qt::ISODate)});
            }
        head.prepare(S("INSERT INTO ECBECENTRATA (IDBECENTRATA, ESER, NUMERO, IDCASSA, IDCREDDEB, DTABEC, OGGETTO) "
                       "SELECT ?, ?, ?, ?, MIN(IDCREDDEB), ?, ? FROM CFANAGRCREDDEB"));
        line.prepare(S("INSERT INTO ECDETTBECENTRATA (IDBECENTRATA, NUMDETTBEC, IMPORTO, CODCAUSALE, IDREV) VALUES (?, 1, ?, 99, ?)"));
        for (int n = 1; n <= Vouchers; ++n) {
            const qint64 id = FirstVoucher + n;
            const QString date = SpreadDate(Year, n, Vouchers);
            const int month = QDate::fromString(date, Qt::ISODate).month();
            ExecWith(head, {id, Year, n, Box, date, S("Diritti di segreteria %1").arg(n)});
            ExecWith(line, {id, qint64(500 + n % 1000), FirstOrder + (month - 1) * OrdersPerMonth + n % OrdersPerMonth});
        }
        CommitAndAnalyse(db);
    }
};

void BM_AgentAccountToPdf(benchmark::State& state)
{
    auto& y = Kept<YearOfCollections>();
    petty_cash::TFormStampaAnticipazBEC form(true);
    form.Setup(S("Conto dell'agente contabile"), S("ADMIN"));
    form.FormShow();
    form.CBEser->SetText(QString::number(Year));
    form.EdtCodCassa->SetText(QString::number(Box));
    std::shared_ptr<report::Document> doc;
    RunBesideBaseline(state, {.figure =
                                  [&] {
                                      doc = form.Report();
                                      const bool written = doc && report::exportPdf(*doc, y.dir.filePath(S("agente.pdf")));
                                      return written ? QString() : S("no PDF");
                                  },
                              .check =
                                  [&] {
                                      state.counters["pages"] = double(doc->pages.size());
                                      return CountRows(state, form.Main->recordCount(), Vouchers, S("not every voucher in the account"));
                                  },
                              .baseline = [&] { return TimedMs([&] { ReadRows(y.body.connection(), kBare, {Year, Box}); }); },
                              .after = [&] { doc.reset(); }});
}
BENCHMARK(BM_AgentAccountToPdf)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return RunFormBenchmarks(argc, argv, Vouchers, {&db::RegisterPettyCashDatabase});
}
