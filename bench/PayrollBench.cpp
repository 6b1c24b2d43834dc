// A payroll file of 10,000 lines (kind P): staged, then the whole file booked into payroll movements by
// pkContabPaghe.fnCPDisponibMandRevImp, every line on a commitment and a subject of the register.
// BM_PayrollFileStagedAndBooked stages the file in one transaction; beside it the bare statements that
// write the same rows on the same connection (the lines and the movements as plain INSERTs in one
// transaction). BM_PayrollFileStagedLineByLine stages each line in a transaction of its own, as one
// staging call per line commits its own, beside the same lines as plain INSERTs each on its own: what
// a line-by-line import adds is the engine's commit, not the booking. The counters: stage_ms and
// book_ms, bare_ms and ratio (measured / bare). The rows are taken off again between runs, outside the
// time. On SQLite by default, on PostgreSQL with CORVAN_TEST_ENGINE.

#include "bench/BenchTiming.h"
#include "database/engine/Call.h"
#include "database/engine/Sql.h"
#include "database/treasury/Staging.h"
#include "database/treasury/TreasuryDatabase.h"
#include "testing/BodyFixture.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

using namespace corvan;

namespace {

int Lines = 10000; // --size
constexpr int Year = 2023;
constexpr qint64 Chapter = 8900101, Commitment = 8900101;

QString S(const char* s) { return QString::fromUtf8(s); }

// Line n: group 1 + n / 1000, on commitment 1 of the year, for the subject, 100,00 + n cents.
QString Record(int n, qint64 subject)
{
    const auto num = [](qint64 v, int w) { return QString::number(v).rightJustified(w, QLatin1Char('0')); };
    return QString::number(Year) + num(1 + n / 1000, 4) + S("000001S") + QString(10, QLatin1Char(' ')) + QString::number(Year) + num(1, 9) +
        QString::number(subject).leftJustified(9, QLatin1Char(' ')) + S("Dipendente %1").arg(n).leftJustified(60, QLatin1Char(' ')) + S("    ") +
        num(10000 + n, 15) + S("20230327") + QString(10, QLatin1Char(' ')) + S("Stipendio di marzo, matricola %1").arg(n);
}

struct PayrollFile {
    corvan::testing::BodyFixture body;
    QStringList lines;
    qint64 subject = 0;

    PayrollFile()
    {
        db::SqlRunner sql(body.connection());
        subject = sql.scalar(S("SELECT MIN(IDCREDDEB) FROM CFANAGRCREDDEB")).toLongLong();
        sql.exec(S("INSERT INTO CFCAPITOLIPEG (IDCAPITOLO, ESER, APP, CAP, ART) VALUES (?, ?, 'S', 9892, 1)"), {Chapter, Year});
        sql.exec(S("INSERT INTO CFIMPEGNI (IDIMP, ESER, NUMIMP, DTAIMP, IDCAPITOLO, IMPINI) VALUES (?, ?, 1, ?, ?, 900000000)"),
                 {Commitment, Year, S("2023-01-10"), Chapter});
        for (int n = 0; n < Lines; ++n)
            lines << Record(n, subject);
    }

    // Staged and booked; an empty text when every line became a movement.
    QString run(double& stageMs, double& bookMs, bool lineByLine)
    {
        const qint64 ses = body.sessionCode();
        stageMs = bench::TimedMs([&] {
            if (lineByLine) {
                for (int i = 0; i < lines.size(); ++i)
                    db::RunInTransaction(body.connection(), [&](db::SqlRunner& sql) { db::StageImportedLine(sql, S("P"), ses, i, lines.at(i)); });
                return;
            }
            db::RunInTransaction(body.connection(), [&](db::SqlRunner& sql) {
                QList<db::StagedLine> staged;
                for (int i = 0; i < lines.size(); ++i)
                    staged.append({i, 0, 0, lines.at(i), QString()});
                db::StageLines(sql, S("P"), ses, staged);
            });
        });
        db::CallResult r;
        bookMs = bench::TimedMs([&] {
            r = db::ExecuteCall(body.connection(), body.bodyUser(), S("pkContabPaghe"), S("fnCPDisponibMandRevImp"), {S("S"), body.sessionText()});
        });
        if (r.result != 1)
            return r.errDiag;
        const int booked = db::SqlRunner(body.connection()).scalar(S("SELECT COUNT(*) FROM CPDISPONIBMANDREV WHERE IDACCIMP = ?"), {Commitment}).toInt();
        return booked == Lines ? QString() : S("%1 movements booked").arg(booked);
    }

    void reset()
    {
        db::SqlRunner sql(body.connection());
        sql.exec(S("DELETE FROM CPDISPONIBMANDREV"));
        sql.exec(S("DELETE FROM CTTRACCIATI"));
    }

    double bare(bool lineByLine)
    {
        QSqlDatabase db = body.connection();
        const qint64 ses = body.sessionCode();
        const double ms = bench::TimedMs([&] {
            if (!lineByLine)
                db.transaction();
            QSqlQuery line(db);
            line.prepare(S("INSERT INTO CTTRACCIATI (CODSES, INDTRAC, NUM, NUMDETT, CODORD, TRACCIATO) VALUES (?, 'P', ?, 0, 0, ?)"));
            for (int i = 0; i < lines.size(); ++i) {
                bench::ExecWith(line, {ses, i, lines.at(i)});
            }
            if (lineByLine) {
                db.transaction();
            }
            QSqlQuery m(db);
            m.prepare(S("INSERT INTO CPDISPONIBMANDREV (IDDISPONIB, CODAPPL, CODANNOGRUPPOCONT, QTAGRUPPOCONT, CODENTEAZ, CODPARTE, IDCAPITOLO, "
                        "IDACCIMP, NUMACCIMP, ESERACCIMP, IDDEBBEN, CODBENEFICIARIO, DESBENEFICIARIO, IMPMANREV, DTASCADENZA, DESELAB, "
                        "INDCONTABILIZZATO, FLSELEZIONE, CODSES, TMSLOCK) VALUES (?, 'P', ?, ?, '000001', 'S', ?, ?, 1, ?, ?, ?, ?, ?, "
                        "'2023-03-27', ?, 'N', 'N', ?, ?)"));
            const QString stamp = db::NewLockStamp();
            for (int n = 0; n < Lines; ++n) {
                for (const QVariant& v : QVariantList{900000 + n, Year, 1 + n / 1000, Chapter, Commitment, Year, subject, QString::number(subject),
                                                      S("Dipendente %1").arg(n), 10000 + n, S("Stipendio di marzo, matricola %1").arg(n), ses, stamp})
                    m.addBindValue(v);
                m.exec();
            }
            db.commit();
        });
        reset();
        return ms;
    }
};

PayrollFile& file()
{
    static PayrollFile f;
    return f;
}

void Measure(benchmark::State& state, bool lineByLine)
{
    PayrollFile& f = file();
    double measured = 0, bare = 0, staging = 0, booking = 0;
    for (auto _ : state) {
        double stageMs = 0, bookMs = 0;
        const QString error = f.run(stageMs, bookMs, lineByLine);
        if (!error.isEmpty()) {
            state.SkipWithError(error.toStdString().c_str());
            break;
        }
        const double ms = stageMs + bookMs;
        measured += ms;
        staging += stageMs;
        booking += bookMs;
        state.SetIterationTime(ms / 1000.0);
        f.reset();
        bare += f.bare(lineByLine);
    }
    const double n = double(state.iterations());
    state.counters["stage_ms"] = staging / n;
    state.counters["book_ms"] = booking / n;
    bench::SetBaselineCounters(state, measured, bare);
}
void BM_PayrollFileStagedAndBooked(benchmark::State& state) { Measure(state, false); }
void BM_PayrollFileStagedLineByLine(benchmark::State& state) { Measure(state, true); }
BENCHMARK(BM_PayrollFileStagedAndBooked)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PayrollFileStagedLineByLine)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    db::RegisterTreasuryDatabase();
    return bench::RunBenchmarks(argc, argv, Lines);
}
