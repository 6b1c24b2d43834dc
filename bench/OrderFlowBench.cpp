// The electronic order flow of a year of 10,000 printed payment orders, as the user gets it through the
// generation dialog: the orders calculated by the server and shown in the tree, the flow generated
// with its records staged, written to its file, recorded and its lines cleared (the flow is deleted
// again between runs, outside the time). Beside it the engine's bare INSERT ... SELECT that stages one
// row per order detail of the same orders with their creditors, on the same connection. The time is
// the dialog's; the counters: bare_ms and ratio (dialog / bare). On SQLite by default, on PostgreSQL
// with CORVAN_TEST_ENGINE.

#include "bench/BenchBody.h"
#include "base/MsgDlg.h"
#include "core/controls/CVDBTreeView.h"
#include "core/controls/CVEdit.h"
#include "core/data/CVOraQuery.h"
#include "database/engine/Sql.h"
#include "database/treasury/TreasuryDatabase.h"
#include "treasury/DMOrdinativi.h"
#include "treasury/FrmGeneraTraccOrdinativi.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace corvan;

namespace {

// A plain variable because main hands it to the harness with the command line; the fixture and the
// dialog's range both read it, so it must have its final value before Year10k is built.
int Orders = 10000; // --size
constexpr int Year = 2033; // a year the demo movements leave alone
// Chapter and Commitment may share a number since they are keys of different tables. Orders take
// FirstOrder + n, so the first one is 9810002.
constexpr qint64 Chapter = 9800001, Commitment = 9800001, FirstOrder = 9810001;

QString S(const char* s) { return QString::fromUtf8(s); }

// %1 takes the session code as text, while the year is bound to the placeholder. The left joins
// keep a detail that has no creditor or payment method, and COALESCE keeps such a gap from turning
// the whole concatenated text into NULL. INDTRAC 'B' marks these rows so that bare() can delete
// them.
const QString kBare = S("INSERT INTO CTTRACCIATI (CODSES, INDTRAC, NUM, NUMDETT, CODORD, TRACCIATO) "
                        "SELECT %1, 'B', h.NUMMAND, d.NUMDETTMAND, h.NUMMAND, h.OGGETTO || COALESCE(cr.DENOMINAZIONE, '') || "
                        "COALESCE(cr.CODFISC, '') || COALESCE(mp.BBAN, '') FROM CFMANDATI h JOIN CFDETTMANDATI d ON d.IDMAND = h.IDMAND "
                        "LEFT JOIN CFANAGRCREDDEB cr ON cr.IDCREDDEB = d.IDCREDDEB "
                        "LEFT JOIN CFANAGRCREDTIPIPAG mp ON mp.IDCREDDEB = d.IDCREDDEB AND mp.NUMPAG = d.NUMPAG "
                        "WHERE h.ESER = ? AND h.DTASTAMPA IS NOT NULL ORDER BY h.NUMMAND");

struct Year10k : bench::ConnectedBody {
    QTemporaryDir dir;
    // Created last in the constructor, once the options and orders are in place, and destroyed
    // before dir and the base's session it points to.
    std::unique_ptr<treasury::TDMOrdinativi> data;

    Year10k()
    {
        main.WorkDate = S("20/12/%1").arg(Year);
        main.CFOpzioni->setSession(&session);

        QSqlDatabase db = body.connection();
        db::SqlRunner sql(db);
        // Existing rows are removed in whatever case their names are written, so each option ends
        // up with exactly one row. This has to precede the opening of CFOpzioni below, which reads
        // them.
        sql.exec(S("DELETE FROM CFOPZIONI WHERE UPPER(DESOPZIONE) IN ('ESERCORSO', 'MIPATHABS')"));
        for (const auto& [name, value] : {std::pair{S("ESERCORSO"), QString::number(Year)}, {S("MIPATHABS"), dir.path()}})
            sql.exec(S("INSERT INTO CFOPZIONI (DESOPZIONE, OPZIONE, FLOMOGEN, FLVISIBIL) VALUES (?, ?, 0, 1)"), {name, value});
        main.CFOpzioni->open();
        // Both values come from the payment methods table, so the pair exists there and the
        // baseline's join on creditor and method finds a row for every detail.
        const qint64 creditor = sql.scalar(S("SELECT MIN(IDCREDDEB) FROM CFANAGRCREDTIPIPAG")).toLongLong();
        const qint64 method = sql.scalar(S("SELECT MIN(NUMPAG) FROM CFANAGRCREDTIPIPAG WHERE IDCREDDEB = ?"), {creditor}).toLongLong();
        db.transaction();
        sql.exec(S("INSERT INTO CFCAPITOLIPEG (IDCAPITOLO, ESER, APP, CAP, ART, UEB, CODVOCE) VALUES (?, ?, 'S', 9801, 1, '1010103', '1030299')"),
                 {Chapter, Year});
        // The commitment equals the sum of its orders: 10,000 orders of 10000 make 100,000,000.
        // The cast comes before the product because a size of 300,000 would already overflow an
        // int.
        sql.exec(S("INSERT INTO CFIMPEGNI (IDIMP, ESER, NUMIMP, DTAIMP, IDCAPITOLO, IMPINI, OGGETTO) VALUES (?, ?, 1, ?, ?, ?, 'Forniture')"),
                 {Commitment, Year, S("%1-01-10").arg(Year), Chapter, qint64(Orders) * 10000});
        QSqlQuery head(db), detail(db);
        head.prepare(S("INSERT INTO CFMANDATI (IDMAND, ESER, NUMMAND, DTAMAND, IDIMP, IMPINI, OGGETTO, DTASTAMPA, NUMDISTINTA, DTADISTINTA, TMSLOCK) "
                       "VALUES (?, ?, ?, ?, ?, 10000, ?, ?, ?, ?, 'B')"));
        detail.prepare(S("INSERT INTO CFDETTMANDATI (IDMAND, NUMDETTMAND, IDIMP, NUMDETTIMP, IDCREDDEB, NUMPAG, IMPINI, OGGETTO) "
                         "VALUES (?, 1, ?, 1, ?, ?, 10000, ?)"));
        for (int n = 1; n <= Orders; ++n) {
            const QString date = bench::SpreadDate(Year, n, Orders);
            // One date serves as order, print and NUMDISTINTA date; the print date must be set, as
            // the baseline skips orders without it. The integer division gives orders 1 to 499 the
            // number 1, 500 to 999 the number 2, and order 10,000 the number 21.
            bench::ExecWith(head, {FirstOrder + n, Year, n, date, Commitment, S("Fornitura n. %1").arg(n), date, 1 + n / 500, date});
            bench::ExecWith(detail, {FirstOrder + n, Commitment, creditor, method, S("Fornitura n. %1").arg(n)});
        }
        bench::CommitAndAnalyse(db);
        data = std::make_unique<treasury::TDMOrdinativi>(&session);
    }

    // The dialog's run: the year's orders calculated and shown, the flow generated, written and recorded.
    QString run()
    {
        corvan::testing::ScriptedResponder boxes({ResultYes});
        QString error;
        // The lambda holds references to error and boxes, which are locals of this call, so the
        // driver is cleared before returning. Each step runs only if the one before it succeeded.
        treasury::TFormGeneraTraccOrdinativi::SetDriver([&](treasury::TFormGeneraTraccOrdinativi& f) {
            f.EdtDa->SetText(S("1"));
            f.EdtA->SetText(QString::number(Orders));
            // Comparing the node count with Orders stops a partial calculation from being timed as
            // a full run.
            if (!f.BtnCalcolaClick())
                error = bench::Refused(S("not calculated"), boxes);
            else if (f.DBTreeOrdini->NodeCount() != Orders)
                error = S("the tree shows %1 orders").arg(f.DBTreeOrdini->NodeCount());
            else if (!f.BtnGeneraClick())
                error = bench::Refused(S("not generated"), boxes);
            return 0;
        });
        QString year;
        const bool generated = treasury::TFormGeneraTraccOrdinativi::ShowForm(1, &year);
        treasury::TFormGeneraTraccOrdinativi::SetDriver(nullptr);
        // A message set inside the driver is kept, being more precise than this general one. An
        // empty result means success.
        if (error.isEmpty() && !generated)
            error = S("no flow");
        return error;
    }
    QString file() { return db::SqlRunner(body.connection()).scalar(S("SELECT DESFILE FROM CTMANINFORM WHERE CODSES = 0")).toString(); }
    // Empties the three tables whole, details before their parents, then recreates the directory
    // because the MIPATHABS option still points to its path.
    void deleteFlow()
    {
        db::SqlRunner sql(body.connection());
        for (const char* t : {"CTDETTMANINFORMDETT", "CTDETTMANINFORM", "CTMANINFORM"})
            sql.exec(S("DELETE FROM ") + S(t));
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
    }
    double bare()
    {
        QSqlDatabase db = body.connection();
        db::SqlRunner sql(db);
        const double ms = bench::TimedMs([&] {
            db.transaction();
            QSqlQuery q(db);
            q.prepare(kBare.arg(body.sessionCode()));
            q.addBindValue(Year);
            q.exec();
            db.commit();
        });
        // Runs after the time is taken, so the cleanup is not charged to the baseline, and staged
        // rows do not pile up from run to run.
        sql.exec(S("DELETE FROM CTTRACCIATI WHERE INDTRAC = 'B'"));
        return ms;
    }
};

void BM_OrderFlowGenerated(benchmark::State& state)
{
    auto& y = bench::Kept<Year10k>();
    // The check needs both the recorded file name and the file itself, so the deletion belongs in
    // the after step.
    bench::RunBesideBaseline(state, {.figure = [&] { return y.run(); },
                                     .check =
                                         [&] {
                                             const QFileInfo written(y.file());
                                             if (!written.exists())
                                                 return S("the flow's file was not written");
                                             state.counters["orders"] = Orders;
                                             state.counters["file_kb"] = double(written.size()) / 1024.0;
                                             return QString();
                                         },
                                     .baseline = [&] { return y.bare(); },
                                     .after = [&] { y.deleteFlow(); }});
}
BENCHMARK(BM_OrderFlowGenerated)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char** argv) { return bench::RunFormBenchmarks(argc, argv, Orders, {db::RegisterTreasuryDatabase}); }
