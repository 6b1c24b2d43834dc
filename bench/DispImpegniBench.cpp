// The availability of commitments (DISPIMP) over 5,000 chapters and 100,000 commitments, each with its
// detail and one in four with a payment order: the server's rows for the session (every detail with
// what it commits, what was ordered and what is still to order, every chapter with its own figures and
// the totals of U.E.B. and centre), alone and as the user gets them through the form written to a PDF.
// Beside each the bare statement that reads the same commitments with their details, chapters and
// figures to the end on the same connection. Counters: bare_ms and ratio (figure / bare), the rows and
// the pages printed. On SQLite by default, on PostgreSQL with CORVAN_TEST_ENGINE.

#include "bench/PrintBench.h"
#include "database/budget/structure/Figures.h"
#include "database/engine/Call.h"
#include "database/expenditure/ExpenditureDatabase.h"
#include "database/expenditure/prints/ExpenditurePrintsDatabase.h"
#include "database/movements/MovementsDatabase.h"
#include "database/revenue/RevenueDatabase.h"
#include "expenditure/data/DMGestSpese.h"
#include "expenditure/prints/FrmStampaDispImpegni.h"

#include <QSqlQuery>
#include <benchmark/benchmark.h>

using namespace corvan;

namespace {

int Commitments = 100000; // --size
// twenty commitments on each chapter
int Chapters() { return std::max(1, Commitments / 20); }
constexpr int Year = 2034; // a year the demo movements leave alone
constexpr qint64 FirstChapter = 9700001, FirstCommitment = 9710001, FirstOrder = 9810001;

QString S(const char* s) { return QString::fromUtf8(s); }

// The same commitments with their details, chapters and names in one plain statement, the commitment
// and each detail with the figures the print shows at the end of the year, by their one definition.
QString BareSql()
{
    using namespace db::figures;
    const QString asAt = S("'%1-12-31'").arg(Year);
    return S("SELECT c.IDCAPITOLO, c.UEB, c.CODVOCE, c.CAP, c.ART, g.DESANAGRCAP, i.IDIMP, i.NUMIMP, i.OGGETTO, %1, d.NUMDETTIMP, "
             "d.IDCREDDEB, %2, %3 FROM CFCAPITOLIPEG c JOIN CFIMPEGNI i ON i.IDCAPITOLO = c.IDCAPITOLO "
             "LEFT JOIN CFDETTIMPEGNI d ON d.IDIMP = i.IDIMP "
             "LEFT JOIN CFANAGRAFICACAPITOLI g ON g.APP = c.APP AND g.CAP = c.CAP AND g.ART = c.ART "
             "WHERE c.ESER = ? AND c.APP = 'S' ORDER BY c.CAP, c.ART, i.NUMIMP")
        .arg(Committed(Side::Expenditure, S("i"), asAt), DetailCommitted(Side::Expenditure, S("d"), asAt),
             OrderedAsAt(Side::Expenditure, S("d"), asAt, true));
}

struct Availability100k : bench::PrintBody {
    expenditure::TDMGestSpese data{&session};
    const QString bareSql = BareSql();
    int pages = 0;
    qint64 rows = 0;

    Availability100k()
        : PrintBody(Year)
    {
        setCurrentYear(Year);
        QSqlDatabase db = body.connection();
        db::SqlRunner sql(db);
        const qint64 creditor = sql.scalar(S("SELECT MIN(IDCREDDEB) FROM CFANAGRCREDDEB")).toLongLong();
        const qint64 centre = sql.scalar(S("SELECT MIN(CODCDR) FROM CFCENTRIRESPONSABILITA")).toLongLong();
        db.transaction();
        QSqlQuery chapter(db), name(db), head(db), detail(db), order(db), orderDetail(db);
        chapter.prepare(S("INSERT INTO CFCAPITOLIPEG (IDCAPITOLO, ESER, APP, CAP, ART, UEB, CODVOCE, CODCDR, STANZINI) "
                          "VALUES (?, ?, 'S', ?, 1, '1010203', '1', ?, ?)"));
        name.prepare(S("INSERT INTO CFANAGRAFICACAPITOLI (APP, CAP, ART, ID, DESANAGRCAP) VALUES ('S', ?, 1, ?, ?)"));
        for (int n = 1; n <= Chapters(); ++n) {
            bench::ExecWith(chapter, {FirstChapter + n, Year, 70000 + n, centre, qint64(Commitments / Chapters()) * 200000});
            bench::ExecWith(name, {70000 + n, S("S%1/1").arg(70000 + n), S("Spese %1").arg(n)});
        }
        head.prepare(S("INSERT INTO CFIMPEGNI (IDIMP, ESER, NUMIMP, DTAIMP, IDCAPITOLO, IMPINI, OGGETTO) VALUES (?, ?, ?, ?, ?, 100000, ?)"));
        detail.prepare(S("INSERT INTO CFDETTIMPEGNI (IDIMP, NUMDETTIMP, DTAMOV, IDCREDDEB, IMPINI, OGGETTO) VALUES (?, 1, ?, ?, 100000, 'Fornitura')"));
        order.prepare(S("INSERT INTO CFMANDATI (IDMAND, ESER, NUMMAND, DTAMAND, IDIMP, IDCAPITOLO, IMPINI) VALUES (?, ?, ?, ?, ?, ?, 40000)"));
        orderDetail.prepare(S("INSERT INTO CFDETTMANDATI (IDMAND, NUMDETTMAND, IDIMP, NUMDETTIMP, IDCREDDEB, IMPINI) VALUES (?, 1, ?, 1, ?, 40000)"));
        for (int n = 1; n <= Commitments; ++n) {
            const QString date = bench::SpreadDate(Year, n, Commitments, 10);
            const qint64 id = FirstCommitment + n, onChapter = FirstChapter + 1 + (n - 1) % Chapters();
            bench::ExecWith(head, {id, Year, n, date, onChapter, S("Impegno n. %1").arg(n)});
            bench::ExecWith(detail, {id, date, creditor});
            if (n % 4 == 0) {
                bench::ExecWith(order, {FirstOrder + n, Year, n / 4, date, id, onChapter});
                bench::ExecWith(orderDetail, {FirstOrder + n, id, creditor});
            }
        }
        bench::CommitAndAnalyse(db);
    }

    QStringList args() const
    {
        return {body.sessionText(), QString::number(Year), S("0"), S("999999999"), S("0000"), S("9999"), S("0"), S("99999999"), S("0"), S("999"),
                S("0"), S("9999999"), QString(), QString(), S("31/12/%1").arg(Year), S("?"), S("?"), S("?"), S("?")};
    }
    bool call()
    {
        const db::CallResult r = db::ExecuteCall(body.connection(), body.bodyUser(), S("pkGestStampeSpese"), S("fnVWDispImpegni"), args());
        if (r.result != 1)
            return false;
        rows = db::SqlRunner(body.connection()).scalar(S("SELECT COUNT(*) FROM %1").arg(r.values.value(15))).toLongLong();
        return true;
    }
    // The form's run: the availability of the whole year written to the file.
    bool run(const QString& pdf)
    {
        expenditure::TFormStampaDispImpegni form(&data);
        form.Setup(S("Disponibilità Impegni"), S("ADMIN"));
        form.FormShow();
        return bench::ReportToPdf([&] { return form.Report(); }, pdf, pages);
    }
    // Each run starts as a session's first print: without the rows an earlier run left.
    void clear()
    {
        db::SqlRunner sql(body.connection());
        for (const char* table : {"CFPRNDISPIMP", "CFPRNDISPIMPCAP"})
            sql.exec(S("DELETE FROM %1 WHERE CODSES = ?").arg(QString::fromLatin1(table)), {body.sessionText()});
    }
    double bare() { return bench::TimedMs([&] { bench::ReadRows(body.connection(), bareSql, {Year}); }); }
};

void BM_DispImpegniRows(benchmark::State& state)
{
    auto& a = bench::Kept<Availability100k>();
    bench::RunBesideBaseline(state, {.before = [&] { a.clear(); },
                                     .figure = [&] { return a.call() ? QString() : S("the call failed"); },
                                     .baseline = [&] { return a.bare(); }});
    state.counters["rows"] = double(a.rows);
}
BENCHMARK(BM_DispImpegniRows)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_DispImpegniToPdf(benchmark::State& state)
{
    auto& a = bench::Kept<Availability100k>();
    const QString pdf = a.dir.filePath(S("dispimp.pdf"));
    a.clear();
    bench::TimePrintToPdf(state, pdf, [&] { return a.run(pdf); }, [&] { a.bare(); });
    state.counters["commitments"] = Commitments;
    state.counters["pages"] = a.pages;
}
BENCHMARK(BM_DispImpegniToPdf)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    return bench::RunFormBenchmarks(argc, argv, Commitments,
                                    {db::RegisterMovementsDatabase, db::RegisterExpenditureDatabase, db::RegisterRevenueDatabase,
                                     db::RegisterExpenditurePrintsDatabase});
}
