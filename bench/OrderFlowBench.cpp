// The electronic order flow of a year of 10,000 printed payment orders, as the user gets it through the
// generation dialog: the orders calculated by the server and shown in the tree, the flow generated
// with its records staged, written to its file, recorded and its lines cleared (the flow is deleted
// again between runs, outside the time). Beside it the engine's bare INSERT ... SELECT that stages one
// row per order detail of the same orders with their creditors, on the same connection. The time is
// the dialog's; the counters: bare_ms and ratio (dialog / bare). On SQLite by default, on PostgreSQL
// with CORVAN_TEST_ENGINE.

#include "core/base/MsgDlg.h"
#include "core/controls/CVDBTreeView.h"
#include "core/controls/CVEdit.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/main/FrmDMMain.h"
#include "database/engine/Sql.h"
#include "database/treasury/TreasuryDatabase.h"
#include "movements/DMGestGenerale.h"
#include "bench/BenchTiming.h"
#include "bench/BenchBody.h"
#include "testing/BodyFixture.h"
#include "testing/ScriptedResponder.h"
#include "treasury/DMOrdinativi.h"
#include "treasury/FrmGeneraTraccOrdinativi.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>

using namespace corvan;

namespace {

using bench::Clock;
using bench::millis;
int Orders = 10000; // --size
constexpr int Year = 2033; // a year the demo movements leave alone
constexpr qint64 Chapter = 9800001, Commitment = 9800001, FirstOrder = 9810001;

QString S(const char* s) { return QString::fromUtf8(s); }

const QString kBare = S("INSERT INTO CTTRACCIATI (CODSES, INDTRAC, NUM, NUMDETT, CODORD, TRACCIATO) "
                        "SELECT %1, 'B', h.NUMMAND, d.NUMDETTMAND, h.NUMMAND, h.OGGETTO || COALESCE(cr.DENOMINAZIONE, '') || "
                        "COALESCE(cr.CODFISC, '') || COALESCE(mp.BBAN, '') FROM CFMANDATI h JOIN CFDETTMANDATI d ON d.IDMAND = h.IDMAND "
                        "LEFT JOIN CFANAGRCREDDEB cr ON cr.IDCREDDEB = d.IDCREDDEB "
                        "LEFT JOIN CFANAGRCREDTIPIPAG mp ON mp.IDCREDDEB = d.IDCREDDEB AND mp.NUMPAG = d.NUMPAG "
                        "WHERE h.ESER = ? AND h.DTASTAMPA IS NOT NULL ORDER BY h.NUMMAND");

struct Year10k : bench::ConnectedBody {
    QTemporaryDir dir;
    std::unique_ptr<treasury::TDMOrdinativi> data;

    Year10k()
    {
        main.WorkDate = S("20/12/%1").arg(Year);
        main.CFOpzioni->setSession(&session);

        QSqlDatabase db = body.connection();
        db::SqlRunner sql(db);
        sql.exec(S("DELETE FROM CFOPZIONI WHERE UPPER(DESOPZIONE) IN ('ESERCORSO', 'MIPATHABS')"));
        for (const auto& [name, value] : {std::pair{S("ESERCORSO"), QString::number(Year)}, {S("MIPATHABS"), dir.path()}})
            sql.exec(S("INSERT INTO CFOPZIONI (DESOPZIONE, OPZIONE, FLOMOGEN, FLVISIBIL) VALUES (?, ?, 0, 1)"), {name, value});
        main.CFOpzioni->open();
        const qint64 creditor = sql.scalar(S("SELECT MIN(IDCREDDEB) FROM CFANAGRCREDTIPIPAG")).toLongLong();
        const qint64 method = sql.scalar(S("SELECT MIN(NUMPAG) FROM CFANAGRCREDTIPIPAG WHERE IDCREDDEB = ?"), {creditor}).toLongLong();
        db.transaction();
        sql.exec(S("INSERT INTO CFCAPITOLIPEG (IDCAPITOLO, ESER, APP, CAP, ART, UEB, CODVOCE) VALUES (?, ?, 'S', 9801, 1, '1010103', '1030299')"),
                 {Chapter, Year});
        sql.exec(S("INSERT INTO CFIMPEGNI (IDIMP, ESER, NUMIMP, DTAIMP, IDCAPITOLO, IMPINI, OGGETTO) VALUES (?, ?, 1, ?, ?, ?, 'Forniture')"),
                 {Commitment, Year, S("%1-01-10").arg(Year), Chapter, qint64(Orders) * 10000});
        QSqlQuery head(db), detail(db);
        head.prepare(S("INSERT INTO CFMANDATI (IDMAND, ESER, NUMMAND, DTAMAND, IDIMP, IMPINI, OGGETTO, DTASTAMPA, NUMDISTINTA, DTADISTINTA, TMSLOCK) "
                       "VALUES (?, ?, ?, ?, ?, 10000, ?, ?, ?, ?, 'B')"));
        detail.prepare(S("INSERT INTO CFDETTMANDATI (IDMAND, NUMDETTMAND, IDIMP, NUMDETTIMP, IDCREDDEB, NUMPAG, IMPINI, OGGETTO) "
                         "VALUES (?, 1, ?, 1, ?, ?, 10000, ?)"));
        for (int n = 1; n <= Orders; ++n) {
            const QString date = S("%1-%2-%3").arg(Year).arg(1 + (n - 1) * 12 / Orders, 2, 10, QLatin1Char('0')).arg(1 + n % 28, 2, 10, QLatin1Char('0'));
            for (const QVariant& v : QVariantList{FirstOrder + n, Year, n, date, Commitment, S("Fornitura n. %1").arg(n), date, 1 + n / 500, date})
                head.addBindValue(v);
            head.exec();
            for (const QVariant& v : QVariantList{FirstOrder + n, Commitment, creditor, method, S("Fornitura n. %1").arg(n)})
                detail.addBindValue(v);
            detail.exec();
        }
        db.commit();
        QSqlQuery(db).exec(S("ANALYZE"));
        data = std::make_unique<treasury::TDMOrdinativi>(&session);
    }

    // The dialog's run: the year's orders calculated and shown, the flow generated, written and recorded.
    QString run()
    {
        corvan::testing::ScriptedResponder boxes({ResultYes});
        QString error;
        treasury::TFormGeneraTraccOrdinativi::SetDriver([&](treasury::TFormGeneraTraccOrdinativi& f) {
            f.EdtDa->SetText(S("1"));
            f.EdtA->SetText(QString::number(Orders));
            if (!f.BtnCalcolaClick())
                error = S("not calculated: ") + (boxes.count() ? boxes.last().text : QString());
            else if (f.DBTreeOrdini->NodeCount() != Orders)
                error = S("the tree shows %1 orders").arg(f.DBTreeOrdini->NodeCount());
            else if (!f.BtnGeneraClick())
                error = S("not generated: ") + (boxes.count() ? boxes.last().text : QString());
            return 0;
        });
        QString year;
        const bool generated = treasury::TFormGeneraTraccOrdinativi::ShowForm(1, &year);
        treasury::TFormGeneraTraccOrdinativi::SetDriver(nullptr);
        if (error.isEmpty() && !generated)
            error = S("no flow");
        return error;
    }
    QString file() { return db::SqlRunner(body.connection()).scalar(S("SELECT DESFILE FROM CTMANINFORM WHERE CODSES = 0")).toString(); }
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
        const auto t0 = Clock::now();
        db.transaction();
        QSqlQuery q(db);
        q.prepare(kBare.arg(body.sessionCode()));
        q.addBindValue(Year);
        q.exec();
        db.commit();
        const auto t1 = Clock::now();
        sql.exec(S("DELETE FROM CTTRACCIATI WHERE INDTRAC = 'B'"));
        return millis(t1 - t0);
    }
};

// Made once and kept to the end: its widgets must not outlive the application.
Year10k& year()
{
    static Year10k* y = new Year10k;
    return *y;
}

void BM_OrderFlowGenerated(benchmark::State& state)
{
    Year10k& y = year();
    double measured = 0, bare = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const QString error = y.run();
        const auto t1 = Clock::now();
        if (!error.isEmpty()) {
            state.SkipWithError(error.toStdString().c_str());
            break;
        }
        const QFileInfo written(y.file());
        if (!written.exists()) {
            state.SkipWithError("the flow's file was not written");
            break;
        }
        state.counters["orders"] = Orders;
        state.counters["file_kb"] = double(written.size()) / 1024.0;
        measured += millis(t1 - t0);
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        bare += y.bare();
        y.deleteFlow();
    }
    state.counters["bare_ms"] = bare / double(state.iterations());
    state.counters["ratio"] = bare > 0 ? measured / bare : 0;
}
BENCHMARK(BM_OrderFlowGenerated)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    db::RegisterTreasuryDatabase();
    return bench::RunBenchmarks(argc, argv, Orders);
}
