// A payroll file of 10,000 lines (kind P): staged, then the whole file booked into payroll movements by
// pkContabPaghe.fnCPDisponibMandRevImp, every line on a commitment and a subject of the register.
// BM_PayrollFileStagedAndBooked stages the file in one transaction; beside it the bare statements that
// write the same rows on the same connection (the lines and the movements as plain INSERTs in one
// transaction). BM_PayrollFileStagedLineByLine stages each line in a transaction of its own, as one
// staging call per line commits its own, beside the same lines as plain INSERTs each on its own: what
// a line-by-line import adds is the engine's commit, not the booking. BM_PayrollOrdersGenerated makes
// the orders of a tenth of the movements, beside the bare statements that write the same liquidations
// and orders; BM_PayrollCollectionOrdersGenerated the collection orders of a tenth of the revenue
// movements, on one assessment, beside the bare statements that write the same orders. The counters: stage_ms and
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
constexpr qint64 RevenueChapter = 8900102, Assessment = 8900102;

QString S(const char* s) { return QString::fromUtf8(s); }

// Line n: group 1 + n / 1000, on commitment (or, side "E", assessment) 1 of the year, for the subject,
// 100,00 + n cents.
QString Record(int n, qint64 subject, const char* side = "S")
{
    const auto num = [](qint64 v, int w) { return QString::number(v).rightJustified(w, QLatin1Char('0')); };
    return QString::number(Year) + num(1 + n / 1000, 4) + S("000001") + S(side) + QString(10, QLatin1Char(' ')) + QString::number(Year) + num(1, 9) +
        QString::number(subject).leftJustified(9, QLatin1Char(' ')) + S("Dipendente %1").arg(n).leftJustified(60, QLatin1Char(' ')) + S("    ") +
        num(10000 + n, 15) + S("20230327") + QString(10, QLatin1Char(' ')) + S("Stipendio di marzo, matricola %1").arg(n);
}

struct PayrollFile {
    corvan::testing::BodyFixture body;
    QStringList lines, revenueLines;
    qint64 subject = 0;

    PayrollFile()
    {
        db::SqlRunner sql(body.connection());
        subject = sql.scalar(S("SELECT MIN(IDCREDDEB) FROM CFANAGRCREDDEB")).toLongLong();
        sql.exec(S("INSERT INTO CFCAPITOLIPEG (IDCAPITOLO, ESER, APP, CAP, ART) VALUES (?, ?, 'S', 9892, 1)"), {Chapter, Year});
        sql.exec(S("INSERT INTO CFIMPEGNI (IDIMP, ESER, NUMIMP, DTAIMP, IDCAPITOLO, IMPINI) VALUES (?, ?, 1, ?, ?, 900000000)"),
                 {Commitment, Year, S("2023-01-10"), Chapter});
        sql.exec(S("INSERT INTO CFDETTIMPEGNI (IDIMP, NUMDETTIMP, IDCREDDEB, IMPINI) VALUES (?, 1, ?, 900000000)"), {Commitment, subject});
        sql.exec(S("INSERT INTO CFCAPITOLIPEG (IDCAPITOLO, ESER, APP, CAP, ART) VALUES (?, ?, 'E', 9893, 1)"), {RevenueChapter, Year});
        sql.exec(S("INSERT INTO CFACCERTAMENTI (IDACC, ESER, NUMACC, DTAACC, IDCAPITOLO, IMPINI, OGGETTO) VALUES (?, ?, 1, ?, ?, 900000000, ?)"),
                 {Assessment, Year, S("2023-01-10"), RevenueChapter, S("Ritenute")});
        sql.exec(S("INSERT INTO CFDETTACCERTAMENTI (IDACC, NUMDETTACC, IDCREDDEB, IMPINI) VALUES (?, 1, ?, 900000000)"), {Assessment, subject});
        for (int n = 0; n < Lines; ++n) {
            lines << Record(n, subject);
            revenueLines << Record(n, subject, "E");
        }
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

    // The first `count` lines of the side staged and booked, the year's side locked, every movement
    // marked and, for payments, checked: what the generation starts from.
    QString bookAndMark(int count, const char* side = "S")
    {
        const qint64 ses = body.sessionCode();
        const QStringList& file = QLatin1String(side) == QLatin1String("E") ? revenueLines : lines;
        db::RunInTransaction(body.connection(), [&](db::SqlRunner& sql) {
            QList<db::StagedLine> staged;
            for (int i = 0; i < count; ++i)
                staged.append({i, 0, 0, file.at(i), QString()});
            db::StageLines(sql, S("P"), ses, staged);
        });
        const auto call = [&](const char* fn, const QStringList& args) {
            return db::ExecuteCall(body.connection(), body.bodyUser(), S("pkContabPaghe"), S(fn), args);
        };
        db::CallResult r = call("fnCPDisponibMandRevImp", {S("S"), body.sessionText()});
        if (r.result != 1)
            return r.errDiag;
        r = call("fnCPDisponibMandRevRLkDph", {QString::number(Year), S("1"), S(side), body.sessionText(), QString(), S("?")});
        if (r.result != 1)
            return r.errDiag;
        db::SqlRunner(body.connection()).exec(S("UPDATE CPDISPONIBMANDREV SET FLSELEZIONE = 'S', CODSES = ?"), {ses});
        if (QLatin1String(side) == QLatin1String("E"))
            return QString();
        r = call("fnCPControlloDisponib", {QString::number(Year), S("1"), body.sessionText(), S("?")});
        if (r.result != 1 || r.values.value(3) != S("0"))
            return r.errDiag.isEmpty() ? S("movements without availability: %1").arg(r.values.value(3)) : r.errDiag;
        return QString();
    }

    // The orders of the marked movements of the side; an empty text when each has its order.
    QString generate(int count, bool revenue)
    {
        const QString year = QString::number(Year), ses = body.sessionText();
        const db::CallResult r =
            revenue ? db::ExecuteCall(body.connection(), body.bodyUser(), S("pkContabPaghe"), S("fnCPGeneraRev"),
                                      {year, S("1"), S("Ritenute"), S("E"), QString(), QString(), ses, S("?"), S("?")})
                    : db::ExecuteCall(body.connection(), body.bodyUser(), S("pkContabPaghe"), S("fnCPGeneraMand"),
                                      {year, S("1"), S("Stipendi"), S("E"), ses, S("?"), S("?")});
        if (r.result != 1)
            return r.errDiag;
        const int posted = db::SqlRunner(body.connection()).scalar(S("SELECT COUNT(*) FROM CPDISPONIBMANDREV WHERE INDCONTABILIZZATO = 'S'")).toInt();
        return posted == count ? QString() : S("%1 movements posted").arg(posted);
    }

    // The generated orders and liquidations taken off, the movements and their lock with them.
    void resetOrders()
    {
        db::SqlRunner sql(body.connection());
        for (const char* t : {"CFDETTMANDATI", "CFMANDATI", "CFDETTLIQUIDAZIONI", "CFLIQUIDAZIONI"})
            sql.exec(S("DELETE FROM %1 WHERE IDIMP = ?").arg(S(t)), {Commitment});
        sql.exec(S("DELETE FROM CFLOCKS WHERE TABELLA = 'CPDISPONIBMANDREV'"));
        reset();
    }

    void resetCollections()
    {
        db::SqlRunner sql(body.connection());
        for (const char* t : {"CFDETTREVERSALI", "CFREVERSALI", "CFVARACC"})
            sql.exec(S("DELETE FROM %1 WHERE IDACC = ?").arg(S(t)), {Assessment});
        sql.exec(S("DELETE FROM CFLOCKS WHERE TABELLA = 'CPDISPONIBMANDREV'"));
        reset();
    }

    // The same collection orders, one a movement, and the movements posted, by bare statements in one
    // transaction rolled back afterwards.
    double bareCollections(int count)
    {
        QSqlDatabase db = body.connection();
        db.transaction();
        const double ms = bench::TimedMs([&] {
            QSqlQuery rev(db), drev(db), post(db);
            rev.prepare(S("INSERT INTO CFREVERSALI (IDREV, ESER, NUMREV, DTAREV, IDACC, IDCAPITOLO, IMPINI, OGGETTO) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
            drev.prepare(S("INSERT INTO CFDETTREVERSALI (IDREV, NUMDETTREV, IDACC, NUMDETTACC, IDCREDDEB, IMPINI) VALUES (?, 1, ?, 1, ?, ?)"));
            post.prepare(S("UPDATE CPDISPONIBMANDREV SET INDCONTABILIZZATO = 'S', IDMANREV = ?, NUMMANREV = ?, ESERMANREV = ? WHERE IDDISPONIB = ?"));
            for (int n = 0; n < count; ++n) {
                const qint64 id = 8950000 + n, cents = 10000 + n;
                bench::ExecWith(rev, {id, Year, n + 1, S("2023-03-27"), Assessment, RevenueChapter, cents, S("Ritenute")});
                bench::ExecWith(drev, {id, Assessment, subject, cents});
                bench::ExecWith(post, {id, n + 1, Year, 900000 + n});
            }
        });
        db.rollback();
        return ms;
    }

    // The same liquidations and orders, one of each a movement, and the movements posted, by bare
    // statements in one transaction rolled back afterwards.
    double bareOrders(int count)
    {
        QSqlDatabase db = body.connection();
        db.transaction();
        const double ms = bench::TimedMs([&] {
            QSqlQuery liq(db), dliq(db), mand(db), dmand(db), post(db);
            liq.prepare(S("INSERT INTO CFLIQUIDAZIONI (IDLIQ, ESER, NUMLIQ, DTALIQ, IDIMP, IMPINI, OGGETTO) VALUES (?, ?, ?, ?, ?, ?, ?)"));
            dliq.prepare(S("INSERT INTO CFDETTLIQUIDAZIONI (IDLIQ, NUMDETTLIQ, IDIMP, NUMDETTIMP, IDCREDDEB, IMPINI) VALUES (?, 1, ?, 1, ?, ?)"));
            mand.prepare(S("INSERT INTO CFMANDATI (IDMAND, ESER, NUMMAND, DTAMAND, IDLIQ, IDIMP, IDCAPITOLO, IMPINI, OGGETTO) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
            dmand.prepare(S("INSERT INTO CFDETTMANDATI (IDMAND, NUMDETTMAND, IDLIQ, NUMDETTLIQ, IDIMP, NUMDETTIMP, IDCREDDEB, IMPINI) "
                            "VALUES (?, 1, ?, 1, ?, 1, ?, ?)"));
            post.prepare(S("UPDATE CPDISPONIBMANDREV SET INDCONTABILIZZATO = 'S', IDMANREV = ?, NUMMANREV = ?, ESERMANREV = ? WHERE IDDISPONIB = ?"));
            for (int n = 0; n < count; ++n) {
                const qint64 id = 8950000 + n, cents = 10000 + n;
                bench::ExecWith(liq, {id, Year, n + 1, S("2023-03-27"), Commitment, cents, S("Stipendi")});
                bench::ExecWith(dliq, {id, Commitment, subject, cents});
                bench::ExecWith(mand, {id, Year, n + 1, S("2023-03-27"), id, Commitment, Chapter, cents, S("Stipendi")});
                bench::ExecWith(dmand, {id, id, Commitment, subject, cents});
                bench::ExecWith(post, {id, n + 1, Year, 900000 + n});
            }
        });
        db.rollback();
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

// The orders of a tenth of the file's movements of a side, all on the one commitment or assessment:
// one order a movement (fnCPGeneraMand: a liquidation and a payment order; fnCPGeneraRev: a
// collection order), beside the bare statements that write them.
void MeasureOrders(benchmark::State& state, const char* side)
{
    PayrollFile& f = file();
    const int count = std::max(1, Lines / 10);
    const bool revenue = QLatin1String(side) == QLatin1String("E");
    bench::RunBesideBaseline(state, {.before = [&] {
                                         if (const QString e = f.bookAndMark(count, side); !e.isEmpty())
                                             state.SkipWithError(e.toStdString().c_str());
                                     },
                                     .figure = [&] { return f.generate(count, revenue); },
                                     .baseline = [&] { return revenue ? f.bareCollections(count) : f.bareOrders(count); },
                                     .after = [&] { revenue ? f.resetCollections() : f.resetOrders(); }});
    state.counters["orders"] = count;
}
void BM_PayrollOrdersGenerated(benchmark::State& state) { MeasureOrders(state, "S"); }
void BM_PayrollCollectionOrdersGenerated(benchmark::State& state) { MeasureOrders(state, "E"); }
BENCHMARK(BM_PayrollOrdersGenerated)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_PayrollCollectionOrdersGenerated)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    db::RegisterTreasuryDatabase();
    return bench::RunBenchmarks(argc, argv, Lines);
}
