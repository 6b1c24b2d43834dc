// The treasury list of a year of 10,000 printed collection orders, as the user gets it through the
// wizard: the list prepared by the server and read back for the tree, then written to a PDF file and
// recorded on its orders (the list is annulled again between runs, outside the time). Beside it the
// bare statement that reads the same orders with their details, chapters and debtors to the end on
// the same connection. The time is the list's; the counters: bare_ms and ratio (list / bare). On
// SQLite by default, on PostgreSQL with CORVAN_TEST_ENGINE.

#include "bench/PrintBench.h"
#include "database/engine/Call.h"
#include "database/expenditure/ExpenditureDatabase.h"
#include "database/movements/MovementsDatabase.h"
#include "database/revenue/RevenueDatabase.h"
#include "revenue/FrmStampaDistintaRev.h"
#include "revenue/data/DMGestEntrata.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

using namespace corvan;

namespace {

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

struct Year10k : bench::PrintBody {
    revenue::TDMGestEntrata data{&session};

    Year10k()
        : PrintBody(Year)
    {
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
            const QString date = bench::SpreadDate(Year, n, Orders);
            bench::ExecWith(head, {FirstOrder + n, Year, n, date, Assessment, Chapter, S("Canone n. %1").arg(n), date});
            bench::ExecWith(detail, {FirstOrder + n, Assessment, debtor, S("Canone n. %1").arg(n)});
        }
        bench::CommitAndAnalyse(db);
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
            return bench::Refused(S("not prepared"), boxes);
        form.StampaSuFile(true);
        form.ChkStpFile->setChecked(true);
        if (!form.StampaNew())
            return bench::Refused(S("not written"), boxes);
        return QString();
    }
    int listed() { return db::SqlRunner(body.connection()).scalar(S("SELECT COUNT(*) FROM CFREVERSALI WHERE ESER = ? AND NUMDISTINTA = 1"), {Year}).toInt(); }
    void annul()
    {
        db::ExecuteCall(body.connection(), body.bodyUser(), S("pkGestStampeEntrate"), S("fnCFStampaDistRevAnnulla"), {S("1"), QString::number(Year), body.sessionText()});
    }
    void bare() { bench::ReadRows(body.connection(), kBare, {Year}); }
};

void BM_TreasuryListToPdf(benchmark::State& state)
{
    auto& y = bench::Kept<Year10k>();
    bench::RunBesideBaseline(state, {.figure = [&] { return y.run(); },
                                     .check =
                                         [&] {
                                             if (y.listed() != Orders)
                                                 return S("the list was not recorded on every order");
                                             state.counters["orders"] = Orders;
                                             state.counters["pdf_kb"] = double(QFileInfo(y.dir.filePath(S("distinta.pdf"))).size()) / 1024.0;
                                             return QString();
                                         },
                                     .baseline = [&] { return bench::TimedMs([&] { y.bare(); }); },
                                     .after = [&] { y.annul(); }});
}
BENCHMARK(BM_TreasuryListToPdf)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char** argv)
{
    return bench::RunFormBenchmarks(argc, argv, Orders,
                                    {db::RegisterMovementsDatabase, db::RegisterExpenditureDatabase, db::RegisterRevenueDatabase});
}
