// The residual items of expenditure over 5,000 chapters and 100,000 commitments of the year before,
// each with its detail, one in four ordered in that year and one in four in the year of the date: the
// server's rows and views for the session (every residue with what it was worth at the year's start,
// what the orders took since and what is left, and its creditor's detail), alone and as the user gets
// them through the form's detailed list by chapter written to a PDF. Beside each the bare statement
// that reads the same commitments with their details, chapters and residues by their one definition on
// the same connection. Counters: bare_ms and ratio (figure / bare), the rows and the pages printed. On
// SQLite by default, on PostgreSQL with CORVAN_TEST_ENGINE.

#include "bench/PrintBench.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVRadioGroup.h"
#include "database/budget/structure/Figures.h"
#include "database/engine/Call.h"
#include "database/budget/preparation/BudgetPreparationDatabase.h"
#include "database/expenditure/ExpenditureDatabase.h"
#include "database/final_accounts/FinalAccountsDatabase.h"
#include "database/movements/MovementsDatabase.h"
#include "database/revenue/RevenueDatabase.h"
#include "final_accounts/FrmStampaResidui.h"

#include <QDate>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

using namespace corvan;

namespace {

int Commitments = 100000; // --size
int Chapters() { return std::max(1, Commitments / 20); }
constexpr int Year = 2035; // the year of the date; the residues are of the year before, which the demo leaves alone
constexpr qint64 FirstChapter = 9700001, FirstCommitment = 9710001, FirstOrder = 9810001;

QString S(const char* s) { return QString::fromUtf8(s); }

QString BareSql()
{
    using namespace db::figures;
    const QString start = S("'%1-12-31'").arg(Year - 1), end = S("'%1-12-31'").arg(Year);
    return S("SELECT c.IDCAPITOLO, c.UEB, c.CODVOCE, c.CAP, c.ART, g.DESANAGRCAP, i.IDIMP, i.NUMIMP, i.OGGETTO, %1, %2, d.NUMDETTIMP, "
             "d.IDCREDDEB, %3 FROM CFCAPITOLIPEG c JOIN CFIMPEGNI i ON i.IDCAPITOLO = c.IDCAPITOLO "
             "LEFT JOIN CFDETTIMPEGNI d ON d.IDIMP = i.IDIMP "
             "LEFT JOIN CFANAGRAFICACAPITOLI g ON g.APP = c.APP AND g.CAP = c.CAP AND g.ART = c.ART "
             "WHERE c.ESER = ? AND c.APP = 'S' ORDER BY c.CAP, c.ART, i.NUMIMP")
        .arg(Residue(Side::Expenditure, S("i"), start), Residue(Side::Expenditure, S("i"), end),
             OrderedAsAt(Side::Expenditure, S("d"), end, true));
}

struct Residues100k : bench::PrintBody {
    const QString bareSql = BareSql();
    int pages = 0;
    qint64 rows = 0;

    Residues100k()
        : PrintBody(Year)
    {
        setCurrentYear(Year);
        QSqlDatabase db = body.connection();
        db::SqlRunner sql(db);
        const qint64 creditor = sql.scalar(S("SELECT MIN(IDCREDDEB) FROM CFANAGRCREDDEB")).toLongLong();
        const qint64 centre = sql.scalar(S("SELECT MIN(CODCDR) FROM CFCENTRIRESPONSABILITA")).toLongLong();
        // the movements carry their centre and manager, their chapters an economic item, as the form's ranges expect
        const QVariant number = sql.scalar(S("SELECT NUMCDR FROM CFCENTRIRESPONSABILITA WHERE CODCDR = ?"), {centre});
        const QVariant manager = sql.scalar(S("SELECT CODRESP FROM CFCENTRIRESPONSABILITA WHERE CODCDR = ?"), {centre});
        const QVariant item = sql.scalar(S("SELECT MIN(CODVOCE) FROM CFVOCIECSPESE"));
        const int last = Year - 1;
        db.transaction();
        QSqlQuery chapter(db), name(db), head(db), detail(db), order(db), orderDetail(db);
        chapter.prepare(S("INSERT INTO CFCAPITOLIPEG (IDCAPITOLO, ESER, APP, CAP, ART, UEB, CODVOCE, CODCDR, STANZINI) "
                          "VALUES (?, ?, 'S', ?, 1, '1010203', ?, ?, ?)"));
        name.prepare(S("INSERT INTO CFANAGRAFICACAPITOLI (APP, CAP, ART, ID, DESANAGRCAP) VALUES ('S', ?, 1, ?, ?)"));
        for (int n = 1; n <= Chapters(); ++n) {
            bench::ExecWith(chapter, {FirstChapter + n, last, 70000 + n, item, centre, qint64(Commitments / Chapters()) * 200000});
            bench::ExecWith(name, {70000 + n, S("S%1/1").arg(70000 + n), S("Spese %1").arg(n)});
        }
        head.prepare(S("INSERT INTO CFIMPEGNI (IDIMP, ESER, NUMIMP, DTAIMP, IDCAPITOLO, IMPINI, OGGETTO, CODCDR, NUMCDR, CODRESP) "
                       "VALUES (?, ?, ?, ?, ?, 100000, ?, ?, ?, ?)"));
        detail.prepare(S("INSERT INTO CFDETTIMPEGNI (IDIMP, NUMDETTIMP, DTAMOV, IDCREDDEB, IMPINI, OGGETTO) VALUES (?, 1, ?, ?, 100000, 'Fornitura')"));
        order.prepare(S("INSERT INTO CFMANDATI (IDMAND, ESER, NUMMAND, DTAMAND, IDIMP, IDCAPITOLO, IMPINI) VALUES (?, ?, ?, ?, ?, ?, 40000)"));
        orderDetail.prepare(S("INSERT INTO CFDETTMANDATI (IDMAND, NUMDETTMAND, IDIMP, NUMDETTIMP, IDCREDDEB, IMPINI) VALUES (?, 1, ?, 1, ?, 40000)"));
        for (int n = 1; n <= Commitments; ++n) {
            const QString date = bench::SpreadDate(last, n, Commitments, 10);
            const qint64 id = FirstCommitment + n, onChapter = FirstChapter + 1 + (n - 1) % Chapters();
            bench::ExecWith(head, {id, last, n, date, onChapter, S("Impegno n. %1").arg(n), centre, number, manager});
            bench::ExecWith(detail, {id, date, creditor});
            // a quarter ordered in the year of the commitment, another in the year of the date
            if (n % 4 == 0 || n % 4 == 1) {
                const int inYear = n % 4 == 0 ? last : Year;
                bench::ExecWith(order, {FirstOrder + n, inYear, n, inYear == last ? date : bench::SpreadDate(Year, n, Commitments, 10), id, onChapter});
                bench::ExecWith(orderDetail, {FirstOrder + n, id, creditor});
            }
        }
        bench::CommitAndAnalyse(db);
    }

    QStringList args() const
    {
        QStringList a{S("1"), QString::number(Year - 1), QString::number(Year - 1), QString(), QString(), QString(), QString(), S("S"), S("D")};
        for (int i = 0; i < 16; ++i)
            a << QString();
        a << S("31/12/%1").arg(Year) << S("N") << body.sessionText() << S("?") << S("?");
        return a;
    }
    bool call()
    {
        const db::CallResult r = db::ExecuteCall(body.connection(), body.bodyUser(), S("pkControlli"), S("fnVWResidui"), args());
        if (r.result != 1)
            return false;
        rows = db::SqlRunner(body.connection()).scalar(S("SELECT COUNT(*) FROM %1").arg(r.values.value(29))).toLongLong();
        return true;
    }
    // The form's run: the detailed list by chapter of the year's residues written to the file.
    bool run(const QString& pdf)
    {
        final_accounts::TFormStampaResidui form;
        form.Setup(S("Residui"), S("ADMIN"));
        form.FormShow();
        form.show();
        form.RGApp->SetItemIndex(1);
        form.RGTipo->SetItemIndex(2);
        form.RGGruppiD->SetItemIndex(1);
        form.EdtEsercizioIn->SetLookupValue(QString::number(Year));
        form.EdtEsercizioFin->SetLookupValue(QString::number(Year));
        form.EdtDataInizio->SetDate(QDate(Year, 12, 31));
        return bench::ReportToPdf([&] { return form.Report(); }, pdf, pages);
    }
    double bare() { return bench::TimedMs([&] { bench::ReadRows(body.connection(), bareSql, {Year - 1}); }); }
};

void BM_ResiduesRows(benchmark::State& state)
{
    auto& a = bench::Kept<Residues100k>();
    bench::RunBesideBaseline(state, {.figure = [&] { return a.call() ? QString() : S("the call failed"); },
                                     .baseline = [&] { return a.bare(); }});
    state.counters["rows"] = double(a.rows);
}
BENCHMARK(BM_ResiduesRows)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_ResiduesToPdf(benchmark::State& state)
{
    auto& a = bench::Kept<Residues100k>();
    const QString pdf = a.dir.filePath(S("residui.pdf"));
    bench::TimePrintToPdf(state, pdf, [&] { return a.run(pdf); }, [&] { a.bare(); });
    state.counters["commitments"] = Commitments;
    state.counters["pages"] = a.pages;
}
BENCHMARK(BM_ResiduesToPdf)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    return bench::RunFormBenchmarks(argc, argv, Commitments,
                                    {db::RegisterMovementsDatabase, db::RegisterExpenditureDatabase, db::RegisterRevenueDatabase,
                                     db::RegisterBudgetPreparationDatabase, db::RegisterFinalAccountsDatabase});
}
