// The revenue journal (GIORNENTR) of a year of 20,000 collection orders, as the user gets it through
// the form: the server writes the journal's rows for the session (residues and competence, what was
// collected and what is left), the form reads its view in number order and the report is written to
// a PDF file. Beside it the bare statement that reads the same orders with their details, chapters
// and collections to the end on the same connection. The time is the journal's; the counters:
// bare_ms and ratio (journal / bare), the pages printed. On SQLite by default, on PostgreSQL with
// CORVAN_TEST_ENGINE.

#include "bench/PrintBench.h"
#include "database/expenditure/ExpenditureDatabase.h"
#include "database/movements/MovementsDatabase.h"
#include "database/revenue/RevenueDatabase.h"
#include "revenue/FrmStampeReversali.h"
#include "revenue/data/DMGestEntrata.h"

#include <QSqlQuery>
#include <benchmark/benchmark.h>

using namespace corvan;

namespace {

int Orders = 20000; // --size
constexpr int Year = 2034; // a year the demo movements leave alone
constexpr qint64 Chapter = 9800001, Assessment = 9800001, Residue = 9800002, FirstOrder = 9810001;

QString S(const char* s) { return QString::fromUtf8(s); }

const QString kBare = S("SELECT r.IDREV, r.NUMREV, r.DTAREV, r.OGGETTO, c.UEB, c.CODVOCE, c.CAP, c.ART, g.DESANAGRCAP, e.ESER, d.IMPINI, "
                        "(SELECT SUM(p.IMPRISC) FROM CFDETTREVRISC p WHERE p.IDREV = r.IDREV) FROM CFREVERSALI r "
                        "JOIN CFDETTREVERSALI d ON d.IDREV = r.IDREV LEFT JOIN CFACCERTAMENTI e ON e.IDACC = d.IDACC "
                        "LEFT JOIN CFCAPITOLIPEG c ON c.IDCAPITOLO = r.IDCAPITOLO "
                        "LEFT JOIN CFANAGRAFICACAPITOLI g ON g.APP = c.APP AND g.CAP = c.CAP AND g.ART = c.ART "
                        "WHERE r.ESER = ? AND r.DTAANN IS NULL ORDER BY r.NUMREV");

struct Journal20k : bench::PrintBody {
    revenue::TDMGestEntrata data{&session};
    int pages = 0;

    Journal20k()
        : PrintBody(Year)
    {
        data.SetSession(&session);
        setCurrentYear(Year);
        QSqlDatabase db = body.connection();
        db::SqlRunner sql(db);
        const qint64 debtor = sql.scalar(S("SELECT MIN(IDCREDDEB) FROM CFANAGRCREDDEB")).toLongLong();
        db.transaction();
        sql.exec(S("INSERT INTO CFCAPITOLIPEG (IDCAPITOLO, ESER, APP, CAP, ART, UEB, CODVOCE) VALUES (?, ?, 'E', 9801, 1, '3010010', '101')"),
                 {Chapter, Year});
        // the registers hold the chapter and its unit, so the ranges the form proposes reach them
        sql.exec(S("INSERT INTO CFANAGRAFICACAPITOLI (APP, CAP, ART, ID, DESANAGRCAP) VALUES ('E', 9801, 1, 'E9801/1', 'Canoni di concessione')"));
        sql.exec(S("INSERT INTO CFANAGRAFICAUEB (UEB, APP, CODTIT, CODCAT, CODRIS, DESUEB) SELECT '3010010', 'E', '3', '01', '0010', 'Canoni' "
                   "WHERE NOT EXISTS (SELECT 1 FROM CFANAGRAFICAUEB WHERE APP = 'E' AND UEB = '3010010')"));
        // every fourth order collects a residue of the year before
        for (const auto& [id, year] : {std::pair{Assessment, Year}, std::pair{Residue, Year - 1}}) {
            sql.exec(S("INSERT INTO CFACCERTAMENTI (IDACC, ESER, NUMACC, DTAACC, IDCAPITOLO, IMPINI, OGGETTO) VALUES (?, ?, 1, ?, ?, ?, 'Canoni')"),
                     {id, year, S("%1-01-10").arg(year), Chapter, qint64(Orders) * 10000});
            sql.exec(S("INSERT INTO CFDETTACCERTAMENTI (IDACC, NUMDETTACC, IDCREDDEB, IMPINI, OGGETTO) VALUES (?, 1, ?, ?, 'Canoni')"),
                     {id, debtor, qint64(Orders) * 10000});
        }
        QSqlQuery head(db), detail(db), collected(db);
        head.prepare(S("INSERT INTO CFREVERSALI (IDREV, ESER, NUMREV, DTAREV, IDACC, IDCAPITOLO, IMPINI, OGGETTO) VALUES (?, ?, ?, ?, ?, ?, 10000, ?)"));
        detail.prepare(S("INSERT INTO CFDETTREVERSALI (IDREV, NUMDETTREV, IDACC, NUMDETTACC, IDCREDDEB, IMPINI, OGGETTO) "
                         "VALUES (?, 1, ?, 1, ?, 10000, ?)"));
        collected.prepare(S("INSERT INTO CFDETTREVRISC (IDDETTREVRISC, IDREV, NUMDETTREV, DTARISC, IMPRISC) VALUES (?, ?, 1, ?, ?)"));
        for (int n = 1; n <= Orders; ++n) {
            const QString date = bench::SpreadDate(Year, n, Orders);
            const qint64 assessment = n % 4 == 0 ? Residue : Assessment;
            bench::ExecWith(head, {FirstOrder + n, Year, n, date, assessment, Chapter, S("Canone n. %1").arg(n)});
            bench::ExecWith(detail, {FirstOrder + n, assessment, debtor, S("Canone n. %1").arg(n)});
            // two orders in three collected, one of them in part
            if (n % 3 != 0) {
                bench::ExecWith(collected, {FirstOrder + n, FirstOrder + n, date, qint64(n % 3 == 1 ? 10000 : 4000)});
            }
        }
        bench::CommitAndAnalyse(db);
    }

    // The form's run: the journal of the whole year written to the file.
    bool run(const QString& pdf)
    {
        revenue::TFormStampaGiornaleEntrate form(&data);
        form.Setup(S("Giornale delle Entrate"), S("ADMIN"));
        form.FormShow();
        return bench::ReportToPdf([&] { return form.Report(); }, pdf, pages);
    }
    void bare() { bench::ReadRows(body.connection(), kBare, {Year}); }
};

void BM_RevenueJournalToPdf(benchmark::State& state)
{
    auto& j = bench::Kept<Journal20k>();
    const QString pdf = j.dir.filePath(S("giornale.pdf"));
    bench::TimePrintToPdf(state, pdf, [&] { return j.run(pdf); }, [&] { j.bare(); });
    state.counters["orders"] = Orders;
    state.counters["pages"] = j.pages;
}
BENCHMARK(BM_RevenueJournalToPdf)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char** argv)
{
    return bench::RunFormBenchmarks(argc, argv, Orders,
                                    {db::RegisterMovementsDatabase, db::RegisterExpenditureDatabase, db::RegisterRevenueDatabase});
}
