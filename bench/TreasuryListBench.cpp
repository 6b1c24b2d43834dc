// The treasury list of a year of 10,000 printed collection orders, as the user gets it through the
// wizard: the list prepared by the server and read back for the tree, then written to a PDF file and
// recorded on its orders (the list is annulled again between runs, outside the time). Beside it the
// bare statement that reads the same orders with their details, chapters and debtors to the end on
// the same connection. The time is the list's; the counters: bare_ms and ratio (list / bare). On
// SQLite by default, on PostgreSQL with CORVAN_TEST_ENGINE.

#include "corvan_paths.h"
#include "budget/structure/DMTabBase.h"
#include "core/base/MsgDlg.h"
#include "core/controls/CVEdit.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/main/FrmDMMain.h"
#include "database/engine/Call.h"
#include "database/engine/Sql.h"
#include "database/expenditure/ExpenditureDatabase.h"
#include "database/movements/MovementsDatabase.h"
#include "database/revenue/RevenueDatabase.h"
#include "movements/DMGestGenerale.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"
#include "revenue/FrmStampaDistintaRev.h"
#include "revenue/data/DMGestEntrata.h"
#include "bench/BenchTiming.h"
#include "bench/BenchBody.h"
#include "testing/BodyFixture.h"
#include "testing/ScriptedResponder.h"

#include <QApplication>
#include <QCheckBox>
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
constexpr qint64 Chapter = 9700001, Assessment = 9700001, FirstOrder = 9710001;

QString S(const char* s) { return QString::fromUtf8(s); }

const QString kBare = S("SELECT r.IDREV, r.NUMREV, r.DTAREV, r.OGGETTO, r.DTAANN, r.MOTIVAZANN, d.NUMDETTREV, d.IMPINI, d.IDCREDDEB, "
                        "cr.DENOMINAZIONE, c.CAP, c.ART, c.UEB, c.CODVOCE, g.DESANAGRCAP, e.ESER FROM CFREVERSALI r "
                        "JOIN CFDETTREVERSALI d ON d.IDREV = r.IDREV LEFT JOIN CFACCERTAMENTI e ON e.IDACC = d.IDACC "
                        "LEFT JOIN CFCAPITOLIPEG c ON c.IDCAPITOLO = r.IDCAPITOLO "
                        "LEFT JOIN CFANAGRAFICACAPITOLI g ON g.APP = c.APP AND g.CAP = c.CAP AND g.ART = c.ART "
                        "LEFT JOIN CFANAGRCREDDEB cr ON cr.IDCREDDEB = d.IDCREDDEB "
                        "WHERE r.ESER = ? AND r.DTASTAMPA IS NOT NULL AND r.NUMDISTINTA IS NULL ORDER BY r.NUMREV");

struct Year10k : bench::ConnectedBody {
    TCVOraQuery options{&session, S("SELECT * FROM CFOPZIONI")};
    print::DataSetOptionSource source{&options};
    revenue::TDMGestEntrata data{&session};
    QTemporaryDir dir;

    Year10k()
    {
        main.WorkDate = S("20/12/%1").arg(Year);
        budget::SetBudgetConnection(&session, &proc);
        print::SetPrintOptions(&source);
        print::setProgramFolder(S(CORVAN_SOURCE_DIR "/reports"));
        data.SetSession(&session);

        QSqlDatabase db = body.connection();
        db::SqlRunner sql(db);
        const qint64 debtor = sql.scalar(S("SELECT MIN(IDCREDDEB) FROM CFANAGRCREDDEB")).toLongLong();
        db.transaction();
        sql.exec(S("INSERT INTO CFCAPITOLIPEG (IDCAPITOLO, ESER, APP, CAP, ART, UEB, CODVOCE) VALUES (?, ?, 'E', 9701, 1, '3010010', '101')"),
                 {Chapter, Year});
        sql.exec(S("INSERT INTO CFACCERTAMENTI (IDACC, ESER, NUMACC, DTAACC, IDCAPITOLO, IMPINI, OGGETTO) VALUES (?, ?, 1, ?, ?, ?, 'Canoni')"),
                 {Assessment, Year, S("%1-01-10").arg(Year), Chapter, qint64(Orders) * 10000});
        sql.exec(S("INSERT INTO CFDETTACCERTAMENTI (IDACC, NUMDETTACC, IDCREDDEB, IMPINI, OGGETTO) VALUES (?, 1, ?, ?, 'Canoni')"),
                 {Assessment, debtor, qint64(Orders) * 10000});
        QSqlQuery head(db), detail(db);
        head.prepare(S("INSERT INTO CFREVERSALI (IDREV, ESER, NUMREV, DTAREV, IDACC, IDCAPITOLO, IMPINI, OGGETTO, DTASTAMPA) "
                       "VALUES (?, ?, ?, ?, ?, ?, 10000, ?, ?)"));
        detail.prepare(S("INSERT INTO CFDETTREVERSALI (IDREV, NUMDETTREV, IDACC, NUMDETTACC, IDCREDDEB, IMPINI, OGGETTO) "
                         "VALUES (?, 1, ?, 1, ?, 10000, ?)"));
        for (int n = 1; n <= Orders; ++n) {
            const QString date = S("%1-%2-%3").arg(Year).arg(1 + (n - 1) * 12 / Orders, 2, 10, QLatin1Char('0')).arg(1 + n % 28, 2, 10, QLatin1Char('0'));
            for (const QVariant& v : QVariantList{FirstOrder + n, Year, n, date, Assessment, Chapter, S("Canone n. %1").arg(n), date})
                head.addBindValue(v);
            head.exec();
            for (const QVariant& v : QVariantList{FirstOrder + n, Assessment, debtor, S("Canone n. %1").arg(n)})
                detail.addBindValue(v);
            detail.exec();
        }
        db.commit();
        QSqlQuery(db).exec(S("ANALYZE"));
        revenue::TFormStampaDistintaRev::SetFileChooser([this](QWidget*) { return dir.filePath(S("distinta.pdf")); });
    }

    // The wizard's run: the list of the year prepared, written to the file and recorded.
    QString run()
    {
        corvan::testing::ScriptedResponder boxes({ResultYes});
        revenue::TFormStampaDistintaRev form(&data);
        form.Setup(S("Distinta"), S("ADMIN"));
        form.FormShow();
        form.BtnNextClick();
        if (!form.Calcola())
            return S("not prepared: ") + (boxes.count() ? boxes.last().text : QString());
        form.StampaSuFile(true);
        form.ChkStpFile->setChecked(true);
        if (!form.StampaNew())
            return S("not written: ") + (boxes.count() ? boxes.last().text : QString());
        return QString();
    }
    int listed() { return db::SqlRunner(body.connection()).scalar(S("SELECT COUNT(*) FROM CFREVERSALI WHERE ESER = ? AND NUMDISTINTA = 1"), {Year}).toInt(); }
    void annul()
    {
        db::ExecuteCall(body.connection(), body.bodyUser(), S("pkGestStampeEntrate"), S("fnCFStampaDistRevAnnulla"), {S("1"), QString::number(Year), body.sessionText()});
    }
    double bare()
    {
        const auto t0 = Clock::now();
        QSqlQuery q(body.connection());
        q.setForwardOnly(true);
        q.prepare(kBare);
        q.addBindValue(Year);
        q.exec();
        int rows = 0;
        while (q.next())
            ++rows;
        benchmark::DoNotOptimize(rows);
        return millis(Clock::now() - t0);
    }
};

// Made once and kept to the end: its widgets must not outlive the application.
Year10k& year()
{
    static Year10k* y = new Year10k;
    return *y;
}

void BM_TreasuryListToPdf(benchmark::State& state)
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
        if (y.listed() != Orders) {
            state.SkipWithError("the list was not recorded on every order");
            break;
        }
        state.counters["orders"] = Orders;
        state.counters["pdf_kb"] = double(QFileInfo(y.dir.filePath(S("distinta.pdf"))).size()) / 1024.0;
        measured += millis(t1 - t0);
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        bare += y.bare();
        y.annul();
    }
    state.counters["bare_ms"] = bare / double(state.iterations());
    state.counters["ratio"] = bare > 0 ? measured / bare : 0;
}
BENCHMARK(BM_TreasuryListToPdf)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    db::RegisterMovementsDatabase();
    db::RegisterExpenditureDatabase();
    db::RegisterRevenueDatabase();
    return bench::RunBenchmarks(argc, argv, Orders);
}
