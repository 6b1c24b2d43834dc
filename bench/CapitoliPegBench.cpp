// The change of year of the management-plan chapters form over a year of 5,000 chapters: the two
// session views built, the chapter list read to its end in the form's order, and the chapters of the
// first node of the centres tree read from the descriptive view. Beside it, the bare statements that
// read the same rows from the design view on the same connection. Counters: bare_ms and ratio
// (change / bare). On SQLite by default, on PostgreSQL with CORVAN_TEST_ENGINE.

#include "bench/BenchTiming.h"
#include "bench/ChaptersPlan.h"
#include "budget/structure/DMPEG.h"
#include "budget/structure/DMTabBase.h"
#include "core/data/CVOraQuery.h"
#include "database/budget/structure/BudgetStructureDatabase.h"
#include "database/economic/EconomicDatabase.h"

#include <QApplication>
#include <benchmark/benchmark.h>

using namespace corvan;
using namespace corvan::budget;
using namespace corvan::bench;

namespace {

// The form's own texts over the views of the year.
const char* const kListColumns =
    "SELECT DISTINCT IDCAPITOLO ID, IDCAPITOLO, ESER, CODCDR, APP, UEB, CODTIT, CODCAT, CODRIS, CODINT, CODVOCE, CODGEST,CAP, ART, "
    "SERVCONTOTERZI, FLDELREG, FLFONDICOM, FLRILIVA, DESANAGRCAP,CODRESP, NUMCDR, PROPOSTA, STANZINI, IMPACC, ATTUALE, ASSESTANNPREC,"
    "ASSESTANNPLUR, MEMO, VARAUM, VARDIM, NOTE, FLUNATANTUM, CODSES, TMSLOCK, UEB118, IdClass1, CodStr1, CODICE1, IdClass2, CodStr2, "
    "CODICE2, IdClass3, CodStr3, CODICE3, IdClass4, CodStr4, CODICE4, IdDesPFin, CodEsteso, CodPFLiv3, CodPFLiv4, CodPFLiv5, IdCofog, "
    "SIGLACOFOG, DesCOFOG, ImpCassa, VarAumCas, VarDimCas, ASSESTCASSAPLUR, FlCOPFPlUR, FlEntrNoRicor, FlFondoPlur FROM ";
const char* const kTreeColumns =
    "SELECT DISTINCT ID,IDCAPITOLO,ESER,CODCDR,DESCDR,CODRESP,NUMCDR,APP,UEB,CAP,ART,DESANAGRCAP,CODTIT,DESTIT,CODCAT,CODRIS,DESRIS,"
    "DESCAT,CODINT,DESINT,STANZINI,ASSESTATO,MEMO FROM ";

QString Call(TCVStoredProc& proc, const char* function, QStringList args)
{
    if (!CallStoredFunction(proc, QStringLiteral("pkViewForm"), QString::fromLatin1(function), args))
        return QString();
    return args.constLast();
}

void BM_ChangeOfYear(benchmark::State& state)
{
    Plan& p = plan();
    SetBudgetConnection(&p.session, &p.proc);
    TDMPEG peg;
    const QString year = QString::number(p.year);
    // the centre of the first chapter in the list, as the tree's first node shows it
    QSqlQuery first(p.body.connection());
    first.exec(QStringLiteral("SELECT MIN(CODCDR) FROM CFCAPITOLIPEG"));
    first.next();
    const QString centre = first.value(0).toString();
    double change = 0, bare = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const QString list = Call(p.proc, "fnVwFrmCfCapitoliPeg", {year, year, p.body.sessionText(), QStringLiteral("?")});
        peg.CfCapitoliPegLkp->close();
        peg.CfCapitoliPegLkp->setSql(QString::fromLatin1(kListColumns) + list + QStringLiteral(" ORDER BY APP,UEB,CAP,ART,CODVOCE,CODCDR"));
        peg.CfCapitoliPegLkp->open();
        peg.CfCapitoliPegLkp->last();
        const QString des = Call(p.proc, "fnVwFrmCfCapitoliPegDes", {year, p.body.sessionText(), QStringLiteral("?")});
        TCVOraQuery tree(&p.session, QString::fromLatin1(kTreeColumns) + des + QStringLiteral(" WHERE CODCDR = :CODCDR ORDER BY APP,UEB,CAP,ART"));
        tree.paramByName(QStringLiteral("CODCDR")).setAsInteger(centre.toLongLong());
        tree.open();
        tree.last();
        const auto t1 = Clock::now();
        if (list.isEmpty() || des.isEmpty() || peg.CfCapitoliPegLkp->recordCount() < Chapters)
            state.SkipWithError("the year's chapters were not read");
        change += millis(t1 - t0);
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        bare += bareMs(QStringLiteral("SELECT * FROM VWFRMCFCAPITOLIPEG WHERE ESER = ? ORDER BY APP, UEB, CAP, ART, CODVOCE, CODCDR"), {p.year}) +
            bareMs(QStringLiteral("SELECT * FROM VWFRMCFCAPITOLIPEG WHERE ESER = ? AND CODCDR = ? ORDER BY APP, UEB, CAP, ART"), {p.year, centre});
    }
    SetBaselineCounters(state, change, bare);
    peg.CfCapitoliPegLkp->close();
}
BENCHMARK(BM_ChangeOfYear)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    db::RegisterEconomicDatabase();
    db::RegisterBudgetStructureDatabase();
    return bench::RunBenchmarks(argc, argv, bench::Chapters);
}
