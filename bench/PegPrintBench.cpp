// The plan print by centre over a year of 5,000 chapters: preparing it (the session's rows written by
// the server, read back in the print's order) and the whole print to PDF (preparation, layout, file),
// each beside the bare statement that reads the year's chapters with their centres and managers to
// the end on the same connection. The time is the print's; the counters: bare_ms and ratio
// (print / bare). On SQLite by default, on PostgreSQL with CORVAN_TEST_ENGINE.

#include "bench/ChaptersPlan.h"
#include "bench/PrintBench.h"
#include "budget/structure/DMTabBase.h"
#include "budget/structure/FrmStampaPEGResp.h"
#include "core/base/MsgDlg.h"
#include "core/controls/CVEdit.h"
#include "core/data/CVOraQuery.h"
#include "database/budget/structure/BudgetStructureDatabase.h"
#include "database/economic/EconomicDatabase.h"
#include "database/expenditure/ExpenditureDatabase.h"
#include "database/movements/MovementsDatabase.h"
#include "platform/report/Render.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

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
    TCVOraQuery options{&plan().session, QStringLiteral("SELECT * FROM CFOPZIONI")};
    print::DataSetOptionSource source{&options};
    bool connected = ConnectPrints(&plan().session, &plan().proc, source);
    TFormStampaPEGResp form{true};
    Print()
    {
        form.Setup(QStringLiteral("P.E.G."), QStringLiteral("ADMIN"));
        form.Open();
        form.EdtEsercizio->SetText(QString::number(plan().year));
    }
};

// Made once and kept to the end: its widgets must not outlive the application.
Print& print()
{
    static Print* p = new Print;
    return *p;
}

// What the print waits for before the layout: the server's rows and their reading in order.
void BM_PlanPrintPrepares(benchmark::State& state)
{
    Print& p = print();
    double measured = 0, bare = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        QStringList args{QString::number(plan().year), p.form.EdtCodCdRInizio->GetText(), p.form.EdtCodCdRFine->GetText(),
                         p.form.EdtCodRespInizio->GetText(), p.form.EdtCodRespFine->GetText(), QStringLiteral("G"), GetSessionCode(),
                         QStringLiteral("?")};
        if (!CallStoredFunction(BudgetProc(), QStringLiteral("PKCONTSTAMPA"), QStringLiteral("fnVwPRNPEGPerCdR"), args))
            state.SkipWithError("the rows were not prepared");
        TCVOraQuery rows(&plan().session, QStringLiteral("SELECT * FROM ") + args.value(7));
        rows.setOrderBy(QStringLiteral("ESER,CODCDR,CODRESP,APP,CAP,ART,UEB"));
        rows.open();
        rows.fetchAll();
        const auto t1 = Clock::now();
        // the demo's own chapters of the year come along
        if (rows.recordCount() < Chapters)
            state.SkipWithError("not every chapter was prepared");
        else
            state.counters["rows"] = double(rows.recordCount());
        measured += millis(t1 - t0);
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        bare += bareMs(kBare, {plan().year});
    }
    Report(state, measured, bare);
}
BENCHMARK(BM_PlanPrintPrepares)->UseManualTime()->Unit(benchmark::kMillisecond);

// The whole print of the year to a PDF file.
void BM_PlanPrintToPdf(benchmark::State& state)
{
    Print& p = print();
    QTemporaryDir dir;
    double measured = 0, bare = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        std::shared_ptr<report::Document> doc = p.form.Prepare();
        const bool written = doc && report::exportPdf(*doc, dir.filePath(QStringLiteral("peg.pdf")));
        const auto t1 = Clock::now();
        if (!written)
            state.SkipWithError("no PDF");
        else
            state.counters["pages"] = double(doc->pages.size());
        measured += millis(t1 - t0);
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        bare += bareMs(kBare, {plan().year});
    }
    Report(state, measured, bare);
}
BENCHMARK(BM_PlanPrintToPdf)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    db::RegisterMovementsDatabase();
    db::RegisterExpenditureDatabase();
    db::RegisterEconomicDatabase();
    db::RegisterBudgetStructureDatabase();
    return bench::RunBenchmarks(argc, argv, bench::Chapters);
}
