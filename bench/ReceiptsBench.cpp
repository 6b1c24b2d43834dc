// The treasurer's receipts: the regularisation form opened on a year of 20,000 receipts (its open
// procedure's modules and form, the year's receipts read whole for the tree and the tree built), and
// the generation of 1,000 collection orders from 1,000 marked receipts, each linked to a detail of one
// assessment (fnGeneraAccRev; the orders removed and the receipts put back between runs, outside the
// time). Beside each the baseline: the bare statement that reads the same receipts to the end, and the
// same orders, details and marks written by plain statements in one transaction. Counters: bare_ms
// and ratio (figure / baseline). On SQLite by default, on PostgreSQL with CORVAN_TEST_ENGINE.

#include "bench/BenchBody.h"
#include "base/MsgDlg.h"
#include "core/controls/CVDBTreeView.h"
#include "database/engine/Call.h"
#include "database/engine/Sql.h"
#include "database/expenditure/ExpenditureDatabase.h"
#include "database/invoices/InvoicesDatabase.h"
#include "database/movements/MovementsDatabase.h"
#include "database/revenue/RevenueDatabase.h"
#include "revenue/FrmGestQuietanze.h"

#include <QSqlQuery>
#include <benchmark/benchmark.h>

using namespace corvan;

namespace {

int Receipts = 20000; // --size
// the receipts marked and generated: one in twenty
int Generated() { return std::max(1, Receipts / 20); }
constexpr int Year = 2033; // a year the demo movements leave alone
constexpr qint64 Chapter = 9800001, Assessment = 9800001, FirstReceipt = 9810001;

QString S(const char* s) { return QString::fromUtf8(s); }

struct ReceiptsYear : bench::ConnectedBody {
    corvan::testing::ScriptedResponder boxes; // the forms' boxes answered at once
    qint64 debtor = 0;

    ReceiptsYear()
    {
        main.WorkDate = S("20/12/%1").arg(Year);

        QSqlDatabase db = body.connection();
        db::SqlRunner sql(db);
        debtor = sql.scalar(S("SELECT MIN(IDCREDDEB) FROM CFANAGRCREDDEB WHERE FLCREDDEB IN ('D', 'E') AND INDATTIVO = 'S'")).toLongLong();
        db.transaction();
        sql.exec(S("INSERT INTO CFCAPITOLIPEG (IDCAPITOLO, ESER, APP, CAP, ART, UEB, CODVOCE) VALUES (?, ?, 'E', 9801, 1, '3010010', '101')"),
                 {Chapter, Year});
        sql.exec(S("INSERT INTO CFACCERTAMENTI (IDACC, ESER, NUMACC, DTAACC, IDCAPITOLO, IMPINI, OGGETTO) VALUES (?, ?, 1, ?, ?, ?, 'Canoni')"),
                 {Assessment, Year, S("%1-01-10").arg(Year), Chapter, qint64(Generated()) * 10000});
        sql.exec(S("INSERT INTO CFDETTACCERTAMENTI (IDACC, NUMDETTACC, IDCREDDEB, IMPINI, OGGETTO) VALUES (?, 1, ?, ?, 'Canoni')"),
                 {Assessment, debtor, qint64(Generated()) * 10000});
        QSqlQuery receipt(db), line(db);
        receipt.prepare(S("INSERT INTO CTRILEVREGOL021 (IDRILEVREGOL, ESER, NUMQUIET, NUMDOC, IMPORTO, DTAPAGINC, DESPAGINC, DENOMINAZIONETES, "
                          "IDCREDDEB, FLCONTAB, FLSELEZIONE, TMSLOCK) VALUES (?, ?, ?, ?, 10000, ?, 'BONIFICO', 'MARIO BIANCHI', ?, 'N', 'N', 'T')"));
        line.prepare(S("INSERT INTO CTACCPEGRILREGOL021 (IDRILEVREGOL, NUMDETTREGOL, IDACC, NUMDETTACC, IMPORTO, OGGETTO, TMSLOCK) "
                       "VALUES (?, 1, ?, 1, 10000, ?, 'T')"));
        for (int n = 1; n <= Receipts; ++n) {
            const QString date = bench::SpreadDate(Year, n, Receipts);
            bench::ExecWith(receipt, {FirstReceipt + n, Year, n, QString::number(n), date, debtor});
            if (n <= Generated()) {
                bench::ExecWith(line, {FirstReceipt + n, Assessment, S("Canone n. %1").arg(n)});
            }
        }
        bench::CommitAndAnalyse(db);
    }

    double bareRead()
    {
        return bench::TimedMs([&] {
            bench::ReadRows(body.connection(), S("SELECT q.IDRILEVREGOL AS ID, q.* FROM VWFRMCTRILEVREGOL021 q WHERE q.ESER = ? ORDER BY NUMQUIET"),
                            {Year});
        });
    }

    // The first receipts marked for the session, as the form marks them.
    void mark()
    {
        db::SqlRunner(body.connection())
            .exec(S("UPDATE CTRILEVREGOL021 SET FLSELEZIONE = 'S', CODSES = ? WHERE IDRILEVREGOL > ? AND IDRILEVREGOL <= ?"),
                  {body.sessionCode(), FirstReceipt, FirstReceipt + Generated()});
    }
    // The orders generated removed, the receipts not posted again.
    void reset()
    {
        QSqlDatabase db = body.connection();
        db::SqlRunner sql(db);
        db.transaction();
        sql.exec(S("DELETE FROM CFDETTREVERSALI WHERE IDACC = ?"), {Assessment});
        sql.exec(S("DELETE FROM CFREVERSALI WHERE IDACC = ?"), {Assessment});
        sql.exec(S("UPDATE CTACCPEGRILREGOL021 SET IDREV = NULL WHERE IDACC = ?"), {Assessment});
        sql.exec(S("UPDATE CTRILEVREGOL021 SET FLCONTAB = 'N', FLSELEZIONE = 'N', DTACONTAB = NULL, NUMGRUPPOGENERATO = NULL "
                   "WHERE IDRILEVREGOL > ? AND IDRILEVREGOL <= ?"),
                 {FirstReceipt, FirstReceipt + Generated()});
        db.commit();
    }
    // The same orders written the plain way: one order and one detail per receipt, the lines and
    // receipts marked as generated.
    double plainGeneration()
    {
        QSqlDatabase db = body.connection();
        const double ms = bench::TimedMs([&] {
            db.transaction();
            QSqlQuery head(db), detail(db), line(db), receipt(db);
            head.prepare(S("INSERT INTO CFREVERSALI (IDREV, ESER, NUMREV, DTAREV, IDACC, IDCAPITOLO, IMPINI, OGGETTO, BOLLO, TMSLOCK) "
                           "VALUES (?, ?, ?, ?, ?, ?, 10000, ?, 'E', 'T')"));
            detail.prepare(S("INSERT INTO CFDETTREVERSALI (IDREV, NUMDETTREV, IDACC, NUMDETTACC, IDCREDDEB, IMPINI, OGGETTO, TMSLOCK) "
                             "VALUES (?, 1, ?, 1, ?, 10000, ?, 'T')"));
            line.prepare(S("UPDATE CTACCPEGRILREGOL021 SET IDREV = ? WHERE IDRILEVREGOL = ?"));
            receipt.prepare(S("UPDATE CTRILEVREGOL021 SET FLCONTAB = 'S', DTACONTAB = ?, NUMGRUPPOGENERATO = 1, FLSELEZIONE = 'N' "
                              "WHERE IDRILEVREGOL = ?"));
            const QString day = S("%1-12-20").arg(Year);
            for (int n = 1; n <= Generated(); ++n) {
                const qint64 rev = 9900000 + n;
                bench::ExecWith(head, {rev, Year, n, day, Assessment, Chapter, S("Canone n. %1").arg(n)});
                bench::ExecWith(detail, {rev, Assessment, debtor, S("Canone n. %1").arg(n)});
                line.addBindValue(rev);
                line.addBindValue(FirstReceipt + n);
                line.exec();
                receipt.addBindValue(day);
                receipt.addBindValue(FirstReceipt + n);
                receipt.exec();
            }
            db.commit();
        });
        reset();
        return ms;
    }
};

void BM_ReceiptsFormOpen(benchmark::State& state)
{
    auto& y = bench::Kept<ReceiptsYear>();
    double refresh = 0, refreshed = 0;
    int nodes = 0;
    bench::RunBesideBaseline(
        state, {.before =
                    [&] {
                        refreshed = 0;
                        revenue::TFormGestQuietanze::SetDriver([&](revenue::TFormGestQuietanze& f) {
                            nodes = f.DBTreeRevCont->NodeCount();
                            // what the list costs again after every change of data (outside the figure)
                            refreshed += bench::TimedMs([&] { f.BtnAggiornaClick(); });
                            return 1;
                        });
                    },
                .figure =
                    [&] {
                        revenue::TFormGestQuietanze::ShowForm(S("Quietanze"), S("ADMIN"), S("11111"));
                        return QString();
                    },
                .leftOut = [&] { return refreshed; },
                .check =
                    [&] {
                        revenue::TFormGestQuietanze::SetDriver({});
                        refresh += refreshed;
                        return nodes == Receipts ? QString() : S("the tree does not hold the year's receipts");
                    },
                .baseline = [&] { return y.bareRead(); }});
    state.counters["refresh_ms"] = refresh / double(state.iterations());
    state.counters["receipts"] = Receipts;
}
BENCHMARK(BM_ReceiptsFormOpen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ReceiptsGenerateOrders(benchmark::State& state)
{
    auto& y = bench::Kept<ReceiptsYear>();
    bench::RunBesideBaseline(
        state, {.before = [&] { y.mark(); },
                .figure =
                    [&] {
                        const db::CallResult r = db::ExecuteCall(y.body.connection(), y.body.bodyUser(), S("pkRilevRegolTes"), S("fnGeneraAccRev"),
                                                                 {S("20/12/%1").arg(Year), S("E"), QString(), y.body.sessionText()});
                        if (r.result >= 1)
                            return QString();
                        return r.errDiag.isEmpty() ? S("the orders were not generated") : r.errDiag;
                    },
                .check =
                    [&] {
                        const int orders =
                            db::SqlRunner(y.body.connection()).scalar(S("SELECT COUNT(*) FROM CFREVERSALI WHERE IDACC = ?"), {Assessment}).toInt();
                        return orders == Generated() ? QString() : S("not one order per receipt");
                    },
                .baseline =
                    [&] {
                        y.reset();
                        return y.plainGeneration();
                    }});
    state.counters["orders"] = Generated();
}
BENCHMARK(BM_ReceiptsGenerateOrders)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char** argv)
{
    return bench::RunFormBenchmarks(
        argc, argv, Receipts,
        {db::RegisterMovementsDatabase, db::RegisterExpenditureDatabase, db::RegisterRevenueDatabase, db::RegisterInvoicesDatabase});
}
