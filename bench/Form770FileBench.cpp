// The form-770 data file of a year of 10,000 percipients, as the withholding agent gets it: the
// certificates generated from the payments of the year before (one payment order with a withholding
// per percipient), the file's records composed and checked on their layouts and staged, the staged
// lines read back and written to the file. Beside it the engine's bare INSERT ... SELECT that stages
// one plain line per withholding on the same connection, with the same lines read back and written.
// The time is the program's; the counters: bare_ms and ratio (program / bare). On SQLite by default,
// on PostgreSQL with CORVAN_TEST_ENGINE.

#include "bench/BenchBody.h"
#include "bench/StagedFileBaseline.h"
#include "core/data/DataFiles.h"
#include "database/engine/Call.h"
#include "database/engine/Sql.h"
#include "database/treasury/TreasuryDatabase.h"
#include "database/withholding/WithholdingDatabase.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace corvan;

namespace {

int Percipients = 10000; // --size
constexpr int Year = 2034; // of the declaration; the payments are of the year before

QString S(const char* s) { return QString::fromUtf8(s); }

struct Year10k : bench::SessionBody {
    QTemporaryDir dir;

    Year10k()
    {
        db::SqlRunner sql(body.connection());
        const QString n = S("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) ");
        sql.exec(S("INSERT INTO CFCODTRIB (CODTRIB, DESTRIB, FL770S) VALUES ('9104', 'Lavoro autonomo', 'S')"));
        sql.exec(S("INSERT INTO CFTIPIRITENUTE (IDTIPORIT, CODTIPORIT, DESTIPORIT, CODTRIB, QUADRO770, PERCASS, PERCRIT, SPLIT) "
                   "VALUES (9104, '9104', 'Lavoro autonomo', '9104', 'A', 100, 20, 0)"));
        sql.exec(S("INSERT INTO CFANAGRCREDDEB (IDCREDDEB, FLCREDDEB, INDATTIVO, FLTIPOSOGG, COGNOME, NOME, DENOMINAZIONE, CODFISC, SESSO, "
                   "DTANAS, INDIRIZZO) ") + n +
                     S("SELECT 7000000 + i, 'C', 'S', 'F', 'PERCIPIENTE', 'NUMERO ' || i, 'PERCIPIENTE NUMERO ' || i, "
                       "'PRCNMR80A01H' || SUBSTR(CAST(10000 + i AS VARCHAR(10)), 2, 4), 'M', '1980-01-01', 'VIA ROMA ' || i FROM n"),
                 {Percipients});
        sql.exec(S("INSERT INTO CFMANDATI (IDMAND, ESER, NUMMAND, DTAMAND, IMPINI) ") + n +
                     S("SELECT 7000000 + i, ?, 7000000 + i, '2033-06-01', 100000 FROM n"),
                 {Percipients, Year - 1});
        sql.exec(S("INSERT INTO CFDETTMANDATI (IDMAND, NUMDETTMAND, IDCREDDEB, IMPINI) ") + n +
                     S("SELECT 7000000 + i, 1, 7000000 + i, 100000 FROM n"),
                 {Percipients});
        sql.exec(S("INSERT INTO CFDETTRIT (IDMAND, NUMDETTMAND, IDTIPORIT, IMPORTO, IMPRIT, IMPNSOGG) ") + n +
                     S("SELECT 7000000 + i, 1, 9104, 80000 + i, 16000, 20000 FROM n"),
                 {Percipients});
        const auto a = call(S("fnCF770RECAInsUpd"),
                            {S(""), S("77S34"), S("01"), S("00123450789"), S(""), S(""), S(""), S(""), S(""), S(""), S("PROVA"), S("PR"),
                             S("PIAZZA 1"), S("43100"), S("COMUNE DI PROVA"), S(""), S(""), S(""), S(""), S(""), S(""), S(""), S(""),
                             S("0"), S("0"), S(""), S("?")});
        QStringList b(103);
        b[1] = S("00123450789");
        b[4] = S("1");
        b[5] = S("E");
        b[12] = S("COMUNE DI PROVA");
        b[53] = S("1");
        b[55] = QString::number(Percipients); // the certificates the front page declares
        b << S("?");
        const auto rb = call(S("fnCF770RECBInsUpd"), b);
        if (a.result < 1 || rb.result < 1)
            qFatal("front page not saved: %s %s", qPrintable(a.errDiag), qPrintable(rb.errDiag));
        bench::Exec(body.connection(), S("ANALYZE"));
    }
    db::CallResult call(const QString& fn, const QStringList& args)
    {
        return db::ExecuteCall(body.connection(), body.bodyUser(), S("pk770"), fn, args);
    }
    QString path() const { return dir.filePath(S("770Semplificato.txt")); }

    QString run()
    {
        const db::CallResult g = call(S("fnVwFrm770RECHIns"), {QString::number(Year), body.sessionText()});
        if (g.result < 1)
            return g.errDiag;
        const db::CallResult f = call(S("fnCreateFile770"), {QString::number(Year), body.sessionText()});
        if (f.result < 1)
            return f.errDiag;
        QString error;
        const QStringList lines = datafiles::SelectStagedLines(&session, QString(), body.sessionCode());
        if (lines.size() != Percipients + 4)
            return S("%1 lines staged").arg(lines.size());
        if (!datafiles::ScriviRigheTracciato(path(), lines, &error))
            return error;
        return QString();
    }
    double bare()
    {
        return bench::BareStagedFileMs(body.connection(),
                                       S("INSERT INTO CTTRACCIATI (CODSES, INDTRAC, NUM, NUMDETT, CODORD, TRACCIATO) SELECT 0, 'H7', r.IDMAND, 0, 0, "
                                                   "'H' || a.CODFISC || a.COGNOME || a.NOME || r.IMPORTO || r.IMPRIT || r.IMPNSOGG FROM CFDETTRIT r "
                                                   "JOIN CFDETTMANDATI d ON d.IDMAND = r.IDMAND AND d.NUMDETTMAND = r.NUMDETTMAND "
                                                   "JOIN CFANAGRCREDDEB a ON a.IDCREDDEB = d.IDCREDDEB WHERE r.IDTIPORIT = 9104"),
                                       {}, dir.filePath(S("bare.txt")));
    }
};

void BM_Form770FileWritten(benchmark::State& state)
{
    auto& y = bench::Kept<Year10k>();
    bench::RunBesideBaseline(state, {.figure = [&] { return y.run(); },
                                     .check =
                                         [&] {
                                             state.counters["percipients"] = Percipients;
                                             state.counters["file_kb"] = double(QFileInfo(y.path()).size()) / 1024.0;
                                             return QString();
                                         },
                                     .baseline = [&] { return y.bare(); }});
}
BENCHMARK(BM_Form770FileWritten)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return bench::RunFormBenchmarks(argc, argv, Percipients, {db::RegisterTreasuryDatabase, db::RegisterWithholdingDatabase});
}
