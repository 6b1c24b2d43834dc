// The plan print by centre over a year of 5,000 chapters: preparing it (the session's rows written by
// the server, read back in the print's order) and the whole print to PDF (preparation, layout, file),
// each beside the bare statement that reads the year's chapters with their centres and managers to
// the end on the same connection. The time is the print's; the counters: bare_ms and ratio
// (print / bare). On SQLite by default, on PostgreSQL with CORVAN_TEST_ENGINE.

#include "bench/ChaptersPlan.h"
#include "bench/PrintBench.h"
#include "budget/structure/FrmStampaPEGResp.h"
#include "core/controls/CVEdit.h"
#include "database/budget/structure/BudgetStructureDatabase.h"
#include "database/economic/EconomicDatabase.h"
#include "database/expenditure/ExpenditureDatabase.h"
#include "database/movements/MovementsDatabase.h"

#include <benchmark/benchmark.h>

#include <optional>

using namespace corvan;
using namespace corvan::budget;
using namespace corvan::bench;

namespace {

const QString kBare = QStringLiteral(
    "SELECT c.*, a.NUMCDR, a.CODRESP, d.DESCDR, r.DESRESP, g.DESANAGRCAP FROM CFCAPITOLIPEG c "
    "JOIN CFCENTRIRESPONSABILITA a ON a.CODCDR = c.CODCDR LEFT JOIN CFDESCENTRIRESP d ON d.NUMCDR = a.NUMCDR "
    "LEFT JOIN CFRESPONSABILI r ON r.CODRESP = a.CODRESP "
    "LEFT JOIN CFANAGRAFICACAPITOLI g ON g.APP = c.APP AND g.CAP = c.CAP AND g.ART = c.ART WHERE c.ESER = ? "
    "ORDER BY a.NUMCDR, a.CODRESP, c.APP, c.CAP, c.ART, c.UEB");

struct Print {
    PrintConnection prints{plan()};
    TFormStampaPEGResp form{true};
    Print()
    {
        form.Setup(QStringLiteral("P.E.G."), QStringLiteral("ADMIN"));
        form.Open();
        form.EdtEsercizio->SetText(QString::number(plan().year));
    }
};

// What the print waits for before the layout: the server's rows and their reading in order.
void BM_PlanPrintPrepares(benchmark::State& state)
{
    Print& p = Kept<Print>();
    std::optional<TCVOraQuery> rows;
    RunBesideBaseline(state, {.figure =
                                  [&] {
                                      QStringList args{QString::number(plan().year), p.form.EdtCodCdRInizio->GetText(),
                                                       p.form.EdtCodCdRFine->GetText(), p.form.EdtCodRespInizio->GetText(),
                                                       p.form.EdtCodRespFine->GetText(), QStringLiteral("G"), GetSessionCode(),
                                                       QStringLiteral("?")};
                                      if (!CallStoredFunction(BudgetProc(), QStringLiteral("PKCONTSTAMPA"), QStringLiteral("fnVwPRNPEGPerCdR"), args))
                                          return QStringLiteral("the rows were not prepared");
                                      rows.emplace(&plan().session, QStringLiteral("SELECT * FROM ") + args.value(7));
                                      rows->setOrderBy(QStringLiteral("ESER,CODCDR,CODRESP,APP,CAP,ART,UEB"));
                                      rows->open();
                                      rows->fetchAll();
                                      return QString();
                                  },
                              // the demo's own chapters of the year come along
                              .check = [&] { return CountRows(state, rows->recordCount(), Chapters, QStringLiteral("not every chapter was prepared")); },
                              .baseline = [&] { return bareMs(kBare, {plan().year}); },
                              .after = [&] { rows.reset(); }});
}
BENCHMARK(BM_PlanPrintPrepares)->UseManualTime()->Unit(benchmark::kMillisecond);

// The whole print of the year to a PDF file.
void BM_PlanPrintToPdf(benchmark::State& state)
{
    Print& p = Kept<Print>();
    QTemporaryDir dir;
    std::shared_ptr<report::Document> doc;
    RunBesideBaseline(state, {.figure =
                                  [&] {
                                      doc = p.form.Prepare();
                                      const bool written = doc && report::exportPdf(*doc, dir.filePath(QStringLiteral("peg.pdf")));
                                      return written ? QString() : QStringLiteral("no PDF");
                                  },
                              .check =
                                  [&] {
                                      state.counters["pages"] = double(doc->pages.size());
                                      return QString();
                                  },
                              .baseline = [&] { return bareMs(kBare, {plan().year}); },
                              .after = [&] { doc.reset(); }});
}
BENCHMARK(BM_PlanPrintToPdf)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return RunFormBenchmarks(argc, argv, Chapters,
                             {db::RegisterMovementsDatabase, db::RegisterExpenditureDatabase, db::RegisterEconomicDatabase,
                              db::RegisterBudgetStructureDatabase});
}
