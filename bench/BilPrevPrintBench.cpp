// The revenue statement of the annual budget print (BILPREV, "Entrata") of a year of 10,000 revenue
// units: from the reading of the statement's views to the last page of the PDF, beside the bare
// statement that reads the same units with their classification to the end on the same connection.
// The time is the print's; the counters: pages, pages_per_s, bare_ms and ratio (print / bare). On
// SQLite by default, on PostgreSQL with CORVAN_TEST_ENGINE.

#include "bench/PrintBench.h"
#include "budget/preparation/FrmStampaBilPrev.h"
#include "core/controls/CVRadioGroup.h"
#include "database/budget/preparation/BudgetPreparationDatabase.h"
#include "database/budget/structure/BudgetStructureDatabase.h"
#include "database/economic/EconomicDatabase.h"
#include "database/expenditure/ExpenditureDatabase.h"
#include "database/movements/MovementsDatabase.h"
#include "database/revenue/RevenueDatabase.h"

#include <QDate>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

using namespace corvan;
using namespace corvan::budget;
using namespace corvan::bench;

namespace {

int kUnits = 10000; // --size

const QString kBare = QStringLiteral(
    "SELECT p.*, u.CODTIT, u.CODCAT, u.CODRIS, r.DESRISORSA FROM CFSTAMPABILANCIOPREV p "
    "LEFT JOIN CFANAGRAFICAUEB u ON u.UEB = p.UEB "
    "LEFT JOIN CFRISORSE r ON r.APP = p.APP AND r.CODTIT = u.CODTIT AND r.CODCAT = u.CODCAT AND r.CODRIS = u.CODRIS "
    "WHERE p.ESER = ? AND p.APP = 'E' ORDER BY p.ESER, p.UEB");

// A fresh body with the year's print rows of revenue: units spread over titles and categories, with
// the surplus of the year.
struct Year : SessionBody {
    int year = QDate::currentDate().year() + 1;

    Year()
    {
        QSqlDatabase db = body.connection();
        db.transaction();
        QSqlQuery opt(db);
        opt.exec(QStringLiteral("DELETE FROM CFOPZIONI WHERE DESOPZIONE IN ('ANNOAPPBIL', 'ORDCOLLANG')"));
        opt.prepare(QStringLiteral("INSERT INTO CFOPZIONI (DESOPZIONE, OPZIONE, FLOMOGEN, FLVISIBIL) VALUES ('ANNOAPPBIL', ?, 0, 1)"));
        opt.addBindValue(QString::number(year - 1));
        opt.exec();
        QSqlQuery unit(db), row(db), peg(db);
        unit.prepare(QStringLiteral("INSERT INTO CFANAGRAFICAUEB (UEB, APP, CODTIT, CODCAT, CODRIS) VALUES (?, 'E', ?, ?, ?)"));
        row.prepare(QStringLiteral("INSERT INTO CFSTAMPABILANCIOPREV (ESER, APP, UEB, ESERCHIUSO, ESERCORSO, VARAUM, VARDIM, PREV1, PREV2, "
                                   "PREV3, IMPCASSA) VALUES (?, 'E', ?, ?, ?, ?, 0, ?, ?, 0, 0)"));
        for (int n = 0; n < kUnits; ++n) {
            const QString ueb = QStringLiteral("R%1").arg(n, 6, 10, QLatin1Char('0'));
            // titles and categories change every few hundred units, as a real budget's do
            unit.addBindValue(ueb);
            unit.addBindValue(QString::number(1 + n / 2000));
            unit.addBindValue(QStringLiteral("%1").arg(1 + (n / 250) % 8, 2, 10, QLatin1Char('0')));
            unit.addBindValue(QStringLiteral("%1").arg(n % 10000, 4, 10, QLatin1Char('0')));
            unit.exec();
            row.addBindValue(year);
            row.addBindValue(ueb);
            row.addBindValue(qint64(1000 + n));
            row.addBindValue(qint64(2000 + n));
            row.addBindValue(qint64(n % 7 == 0 ? 500 : 0));
            row.addBindValue(qint64(3000 + n));
            row.addBindValue(qint64(3100 + n));
            row.exec();
        }
        // a chapter of the year, so that the year is among those offered
        peg.exec(QStringLiteral("INSERT INTO CFCAPITOLIPEG (IDCAPITOLO, ESER, APP, CAP, ART, UEB, STANZINI, VARAUM, VARDIM) "
                                "VALUES (390001, %1, 'E', 59999, 1, 'R000000', 0, 0, 0)")
                     .arg(year));
        bench::Exec(db, QStringLiteral("INSERT INTO CFDATIQUADRI (ESER, CODTIPOAVDISAV, IMPPREV, APPLI) VALUES (%1, 1, 500000, 0)").arg(year));
        bench::CommitAndAnalyse(db);
    }
};

Year& year() { return Kept<Year>(); }

struct Print {
    PrintConnection prints{year()};
    QTemporaryDir dir;
    QString pdf = dir.filePath(QStringLiteral("bilprev.pdf"));
    TFormStampaBilPrev form;
    Print()
    {
        form.Setup(QStringLiteral("Bilancio di previsione"), QStringLiteral("ADMIN"));
        form.show();
        form.SetEsercizio(QString::number(year().year));
        form.RGStampa->SetItemIndex(0);
        PrintInto(pdf);
    }
};

// The whole revenue statement of the year to a PDF file.
void BM_BilPrevRevenueToPdf(benchmark::State& state)
{
    Print& p = Kept<Print>();
    int rows = 0;
    const double each = TimePrintToPdf(state, p.pdf, [&] { return p.form.Stampa(); },
                                       [&] { rows = ReadRows(year().body.connection(), kBare, {year().year}); });
    if (rows < kUnits)
        state.SkipWithError("the year lacks units");
    const int pages = PdfPages(p.pdf);
    state.counters["units"] = double(rows);
    state.counters["pages"] = double(pages);
    state.counters["pages_per_s"] = each > 0 ? double(pages) * 1000.0 / each : 0;
}
BENCHMARK(BM_BilPrevRevenueToPdf)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return RunFormBenchmarks(argc, argv, kUnits,
                             {db::RegisterMovementsDatabase, db::RegisterExpenditureDatabase, db::RegisterRevenueDatabase,
                              db::RegisterEconomicDatabase, db::RegisterBudgetStructureDatabase, db::RegisterBudgetPreparationDatabase});
}
