// The first print of 1,000 payment orders of a year of 20,000, as the user gets it through the
// wizard in a bilingual body: the rows calculated by the server and read back for the tree, the
// orders printed to a PDF file and their print date recorded at the close (the dates are taken off
// again between runs, outside the time). Beside it the bare statement that reads the same orders
// with their details, chapter, commitment, creditor and bank to the end on the same connection. The
// time is the print's; the counters: bare_ms and ratio (print / bare). On SQLite by default, on
// PostgreSQL with CORVAN_TEST_ENGINE.

#include "bench/PrintBench.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "database/expenditure/ExpenditureDatabase.h"
#include "database/movements/MovementsDatabase.h"
#include "database/revenue/RevenueDatabase.h"
#include "database/treasury/TreasuryDatabase.h"
#include "expenditure/data/DMGestSpese.h"
#include "treasury/FrmStampaRevMand.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

using namespace corvan;

namespace {

int Printed = 1000; // --size
// the year holds twenty times the orders printed
int Orders() { return 20 * Printed; }
constexpr int Year = 2034; // a year the demo movements leave alone
constexpr qint64 Chapter = 9800001, Commitment = 9800001, FirstOrder = 9810001;

QString S(const char* s) { return QString::fromUtf8(s); }

const QString kBare = S("SELECT m.IDMAND, m.NUMMAND, m.DTAMAND, m.OGGETTO, m.IMPINI, m.BOLLO, m.DTAANN, d.NUMDETTMAND, d.IMPINI, d.OGGETTO, "
                        "c.CAP, c.ART, c.UEB, c.STANZINI, g.DESANAGRCAP, i.NUMIMP, i.DTAIMP, cr.DENOMINAZIONE, cr.CODFISC, cr.PARTIVA, "
                        "p.IDTIPOPAG, p.BBAN FROM CFMANDATI m JOIN CFDETTMANDATI d ON d.IDMAND = m.IDMAND "
                        "LEFT JOIN CFCAPITOLIPEG c ON c.IDCAPITOLO = m.IDCAPITOLO "
                        "LEFT JOIN CFANAGRAFICACAPITOLI g ON g.APP = c.APP AND g.CAP = c.CAP AND g.ART = c.ART "
                        "LEFT JOIN CFIMPEGNI i ON i.IDIMP = d.IDIMP LEFT JOIN CFANAGRCREDDEB cr ON cr.IDCREDDEB = d.IDCREDDEB "
                        "LEFT JOIN CFANAGRCREDTIPIPAG p ON p.IDCREDDEB = d.IDCREDDEB AND p.NUMPAG = d.NUMPAG "
                        "WHERE m.ESER = ? AND m.NUMMAND BETWEEN 1 AND ? ORDER BY m.NUMMAND, d.NUMDETTMAND");

struct Year20k : bench::PrintBody {
    expenditure::TDMGestSpese data{&session};

    Year20k()
        : PrintBody(Year)
    {
        // the demo body's two languages, Italian first, as the log-in sets them
        session.setMultiLangOrd(S("0S1-----0"));
        data.SetSession(&session);

        QSqlDatabase db = body.connection();
        db::SqlRunner sql(db);
        // the demo's first creditor, paid on his first payment method
        const qint64 creditor = sql.scalar(S("SELECT MIN(IDCREDDEB) FROM CFANAGRCREDTIPIPAG")).toLongLong();
        const qint64 method = sql.scalar(S("SELECT MIN(NUMPAG) FROM CFANAGRCREDTIPIPAG WHERE IDCREDDEB = ?"), {creditor}).toLongLong();
        db.transaction();
        sql.exec(S("INSERT INTO CFCAPITOLIPEG (IDCAPITOLO, ESER, APP, CAP, ART, UEB, CODTIT, CODINT, STANZINI) "
                   "VALUES (?, ?, 'S', 9801, 1, '1010103', '1', '03', ?)"),
                 {Chapter, Year, qint64(Orders()) * 20000});
        sql.exec(S("INSERT INTO CFIMPEGNI (IDIMP, ESER, NUMIMP, DTAIMP, IDCAPITOLO, IMPINI, OGGETTO) VALUES (?, ?, 1, ?, ?, ?, 'Forniture')"),
                 {Commitment, Year, S("%1-01-10").arg(Year), Chapter, qint64(Orders()) * 10000});
        QSqlQuery head(db), detail(db);
        head.prepare(S("INSERT INTO CFMANDATI (IDMAND, ESER, NUMMAND, DTAMAND, IDCAPITOLO, IDIMP, IMPINI, OGGETTO, BOLLO) "
                       "VALUES (?, ?, ?, ?, ?, ?, 10000, ?, 'E')"));
        detail.prepare(S("INSERT INTO CFDETTMANDATI (IDMAND, NUMDETTMAND, IDIMP, NUMDETTIMP, IDCREDDEB, NUMPAG, IMPINI, OGGETTO) "
                         "VALUES (?, 1, ?, 1, ?, ?, 10000, ?)"));
        for (int n = 1; n <= Orders(); ++n) {
            const QString date = bench::SpreadDate(Year, n, Orders());
            bench::ExecWith(head, {FirstOrder + n, Year, n, date, Chapter, Commitment, S("Fornitura n. %1").arg(n)});
            bench::ExecWith(detail, {FirstOrder + n, Commitment, creditor, method, S("Fornitura n. %1").arg(n)});
        }
        bench::CommitAndAnalyse(db);
        treasury::TFormStampaRevMand::SetFileChooser([this](QWidget*) { return dir.filePath(S("mandati.pdf")); });
    }

    // The wizard's run: the first print of orders 1 to 1,000 written to the file, recorded at the close.
    QString run()
    {
        corvan::testing::ScriptedResponder boxes({ResultYes});
        treasury::TFormStampaRevMand form;
        form.Setup(S("Stampa Mandati"), S("ADMIN"), false,
                   {data.CFDettaglio, data.DSDettaglio, data.Query, data.DSQuery, data.CFPrnMandati, data.DSPrnMandati, QString()});
        form.ImpostaTipo(treasury::TFormStampaRevMand::Mandati);
        form.FormShow();
        form.CVRGScelta->SetValue(S("N"));
        form.BtnNextClick();
        form.EdtNumDa->SetText(S("1"));
        form.EdtNumA->SetText(QString::number(Printed));
        if (!form.CalcolaOrdini())
            return bench::Refused(S("not calculated"), boxes);
        form.ChkStpFile->setChecked(true);
        if (!form.Stampa())
            return bench::Refused(S("not printed"), boxes);
        form.BtnAnnullaClick();
        return QString();
    }
    int printed()
    {
        return db::SqlRunner(body.connection()).scalar(S("SELECT COUNT(*) FROM CFMANDATI WHERE ESER = ? AND DTASTAMPA IS NOT NULL"), {Year}).toInt();
    }
    void unprint() { db::SqlRunner(body.connection()).exec(S("UPDATE CFMANDATI SET DTASTAMPA = NULL WHERE ESER = ?"), {Year}); }
};

void BM_OrderPrintToPdf(benchmark::State& state)
{
    auto& y = bench::Kept<Year20k>();
    const QString pdf = y.dir.filePath(S("mandati.pdf"));
    int rows = 0;
    bench::RunBesideBaseline(
        state, {.figure = [&] { return y.run(); },
                .check =
                    [&] {
                        if (y.printed() != Printed)
                            return S("the print date was not recorded on the orders printed alone");
                        state.counters["orders"] = Printed;
                        state.counters["pages"] = bench::PdfPages(pdf);
                        state.counters["pdf_kb"] = double(QFileInfo(pdf).size()) / 1024.0;
                        return QString();
                    },
                .baseline = [&] { return bench::TimedMs([&] { rows = bench::ReadRows(y.body.connection(), kBare, {Year, Printed}); }); },
                .checkBaseline = [&] { return rows == Printed ? QString() : S("the bare statement did not read the orders"); },
                .after = [&] { y.unprint(); }});
}
BENCHMARK(BM_OrderPrintToPdf)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char** argv)
{
    return bench::RunFormBenchmarks(
        argc, argv, Printed,
        {db::RegisterMovementsDatabase, db::RegisterExpenditureDatabase, db::RegisterRevenueDatabase, db::RegisterTreasuryDatabase});
}
