// The plan print by side (STAMPAPEG) of a year of 20,000 expenditure chapters: from the stored call
// that prepares the session's rows to the last page of the PDF, and the preparation alone (the
// stored call and the reading of its view in the print's order), each beside the bare statement that reads
// the same chapters with their register descriptions to the end on the same connection. The time is
// the print's; the counters: bare_ms, ratio (print / bare) and pages. On SQLite by default, on
// PostgreSQL with CORVAN_TEST_ENGINE.

#include "bench/PrintBench.h"
#include "budget/preparation/FrmStampaPEG.h"
#include "core/controls/CVEdit.h"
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

#include <optional>

using namespace corvan;
using namespace corvan::budget;
using namespace corvan::bench;

namespace {

int kChapters = 20000; // --size

const QString kBare = QStringLiteral(
    "SELECT c.*, g.DESANAGRCAP FROM CFCAPITOLIPEG c "
    "LEFT JOIN CFANAGRAFICACAPITOLI g ON g.APP = c.APP AND g.CAP = c.CAP AND g.ART = c.ART "
    "WHERE c.ESER = ? AND c.APP = 'S' ORDER BY c.ESER, c.UEB, c.CAP, c.ART, c.CODCDR");

// A fresh body with the year's expenditure chapters spread over titles, functions, services and
// interventions, each with its register row, under the body's centres.
struct Plan : SessionBody {
    int year = QDate::currentDate().year() + 1;

    Plan()
    {
        QSqlDatabase db = body.connection();
        QSqlQuery codes(db);
        codes.exec(QStringLiteral("SELECT CODCDR FROM CFCENTRIRESPONSABILITA ORDER BY CODCDR"));
        QList<qint64> centres;
        while (codes.next())
            centres << codes.value(0).toLongLong();
        db.transaction();
        QSqlQuery reg(db), cap(db);
        reg.prepare(QStringLiteral("INSERT INTO CFANAGRAFICACAPITOLI (APP, CAP, ART, ID, DESANAGRCAP) VALUES ('S', ?, ?, ?, ?)"));
        cap.prepare(QStringLiteral("INSERT INTO CFCAPITOLIPEG (IDCAPITOLO, ESER, APP, CAP, ART, UEB, CODCDR, CODTIT, CODFNZ, CODSER, CODINT, "
                                   "STANZINI, VARAUM, VARDIM, FLUNATANTUM, FLCOPFPLUR) VALUES (?, ?, 'S', ?, ?, '0101', ?, ?, ?, ?, ?, ?, ?, 0, 'N', 'N')"));
        for (int n = 0; n < kChapters; ++n) {
            const int number = 50000 + n / 2; // beyond the demo's register
            const int art = n % 2;
            reg.addBindValue(number);
            reg.addBindValue(art);
            reg.addBindValue(QStringLiteral("S%1%2").arg(number, 8, 10, QLatin1Char('0')).arg(art, 3, 10, QLatin1Char('0')));
            reg.addBindValue(QStringLiteral("Capitolo di spesa %1/%2").arg(number).arg(art));
            reg.exec();
            cap.addBindValue(300000 + n);
            cap.addBindValue(year);
            cap.addBindValue(number);
            cap.addBindValue(art);
            cap.addBindValue(centres.isEmpty() ? QVariant() : QVariant(centres.at(n % centres.size())));
            // the levels change every few hundred chapters, as a real plan's do
            cap.addBindValue(QString::number(1 + n / 10000));
            cap.addBindValue(QStringLiteral("%1").arg(1 + (n / 2000) % 5, 2, 10, QLatin1Char('0')));
            cap.addBindValue(QStringLiteral("%1").arg(1 + (n / 500) % 4, 2, 10, QLatin1Char('0')));
            cap.addBindValue(QStringLiteral("%1").arg(1 + (n / 125) % 4, 2, 10, QLatin1Char('0')));
            cap.addBindValue(qint64(100000 + n));
            cap.addBindValue(qint64(n % 7 == 0 ? 5000 : 0));
            cap.exec();
        }
        bench::CommitAndAnalyse(db);
    }
};

Plan& plan() { return Kept<Plan>(); }

struct Print {
    PrintConnection prints{plan()};
    QTemporaryDir dir;
    QString pdf = dir.filePath(QStringLiteral("peg.pdf"));
    TFormStampaPEG form;
    Print()
    {
        form.Setup(QStringLiteral("P.E.G."), QStringLiteral("ADMIN"));
        form.EdtEsercizio->SetText(QString::number(plan().year));
        form.RGApp->SetItemIndex(1);
        PrintInto(pdf);
    }
};

// What the print waits for before the layout: the server's rows and their reading in the print's order.
void BM_PegPrintPrepares(benchmark::State& state)
{
    Kept<Print>();
    std::optional<TCVOraTable> rows;
    RunBesideBaseline(state, {.figure =
                                  [&] {
                                      QStringList args{QString::number(plan().year), QStringLiteral("S"), QString(), QString(), GetSessionCode(),
                                                       QStringLiteral("?"), QStringLiteral("?")};
                                      if (!CallStoredFunction(BudgetProc(), QStringLiteral("PKCONTSTAMPA"), QStringLiteral("fnVwPRNPEG"), args))
                                          return QStringLiteral("the rows were not prepared");
                                      rows.emplace(&plan().session, args.value(5));
                                      rows->setOrderFields(QStringLiteral("ESER;UEB;CAP;ART;CODCDR"));
                                      rows->open();
                                      rows->fetchAll();
                                      return QString();
                                  },
                              .check = [&] { return CountRows(state, rows->recordCount(), kChapters, QStringLiteral("not every chapter was prepared")); },
                              .baseline = [&] { return TimedMs([&] { ReadRows(plan().body.connection(), kBare, {plan().year}); }); },
                              .after = [&] { rows.reset(); }});
}
BENCHMARK(BM_PegPrintPrepares)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The whole print of the year's expenditure side to a PDF file.
void BM_PegPrintToPdf(benchmark::State& state)
{
    Print& p = Kept<Print>();
    int rows = 0;
    TimePrintToPdf(state, p.pdf, [&] { return p.form.Stampa(); },
                   [&] { rows = ReadRows(plan().body.connection(), kBare, {plan().year}); });
    if (rows < kChapters)
        state.SkipWithError("the year lacks chapters");
    state.counters["chapters"] = double(rows);
    state.counters["pages"] = double(PdfPages(p.pdf));
}
BENCHMARK(BM_PegPrintToPdf)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return RunFormBenchmarks(argc, argv, kChapters,
                             {db::RegisterMovementsDatabase, db::RegisterExpenditureDatabase, db::RegisterRevenueDatabase,
                              db::RegisterEconomicDatabase, db::RegisterBudgetStructureDatabase, db::RegisterBudgetPreparationDatabase});
}
