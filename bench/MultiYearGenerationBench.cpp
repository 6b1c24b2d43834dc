// The generation of a year's commitments from a multi-year plan of 10,000 yearly rows (one detail
// each), as the wizard runs it: the year held for the session, every row chosen by its own call,
// the chapters associated and the commitments generated with their details. Beside it, the bare
// statements that write the same commitments and details on the same connection in one transaction.
// Counters: choose_ms (the choice of the 10,000 rows alone), generate_ms (the hold, the association and the
// generation without them), bare_ms and ratio (figure / bare). On SQLite by default, on PostgreSQL
// with CORVAN_TEST_ENGINE.

#include "database/admin/AdminDatabase.h"
#include "database/engine/Call.h"
#include "database/engine/Sql.h"
#include "database/expenditure/ExpenditureDatabase.h"
#include "database/movements/MovementsDatabase.h"
#include "bench/BenchTiming.h"
#include "testing/BodyFixture.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

using namespace corvan;

namespace {

using bench::Clock;
using bench::millis;

int Rows = 10000; // --size
constexpr int Year = 2031;     // a year the demo movements leave alone
constexpr int BareYear = 2032; // the baseline's commitments
constexpr qint64 Chapter = 9700001;
constexpr qint64 FirstRow = 9800000;

QString L(const char* s) { return QString::fromUtf8(s); }
// The cents of row n, never more than MaxAmount.
constexpr qint64 MaxAmount = 15000;
qint64 amountOf(int n) { return 10000 + n % 5000; }

struct Body {
    corvan::testing::BodyFixture body;
    QVariant act, codCdr, numCdr, codResp, creditor;
    QStringList ids;

    Body()
    {
        QSqlDatabase db = body.connection();
        act = scalar(L("SELECT MIN(IDATTO) FROM CFATTI"));
        codCdr = scalar(L("SELECT MIN(CODCDR) FROM CFCENTRIRESPONSABILITA"));
        numCdr = scalar(L("SELECT NUMCDR FROM CFCENTRIRESPONSABILITA WHERE CODCDR = ") + codCdr.toString());
        codResp = scalar(L("SELECT CODRESP FROM CFCENTRIRESPONSABILITA WHERE CODCDR = ") + codCdr.toString());
        creditor = scalar(L("SELECT MIN(IDCREDDEB) FROM CFANAGRCREDDEB"));
        db.transaction();
        QSqlQuery cap(db), plan(db), det(db);
        cap.prepare(L("INSERT INTO CFCAPITOLIPEG (IDCAPITOLO, ESER, APP, CAP, ART, UEB, CODCDR, STANZINI) VALUES (?, ?, 'S', 1040, 1, '1010203', ?, ?)"));
        cap.addBindValue(Chapter);
        cap.addBindValue(Year);
        cap.addBindValue(codCdr);
        cap.addBindValue(qint64(Rows) * MaxAmount); // covers every row at any size
        cap.exec();
        plan.prepare(L("INSERT INTO CFIMPEGNIPLUR (IDIMPPLUR, ESER, NUMRIF, IDATTO, CODCDR, NUMCDR, CODRESP, UEB, CAP, ART, CODVOCE, CODGEST, "
                       "IMPINI, OGGETTO, FLSELIMPPLUR, TMSLOCK) VALUES (?, ?, ?, ?, ?, ?, ?, '1010203', 1040, 1, '103301', '1311', ?, ?, 'N', 'X')"));
        det.prepare(L("INSERT INTO CFDETTIMPPLUR (IDIMPPLUR, NUMDETTPLUR, OGGETTO, IDCREDDEB, IMPINI, TMSLOCK) VALUES (?, 1, ?, ?, ?, 'X')"));
        for (int n = 1; n <= Rows; ++n) {
            const qint64 id = FirstRow + n;
            const qint64 amount = amountOf(n);
            bench::ExecWith(plan, {id, Year, 100000 + n, act, codCdr, numCdr, codResp, amount, L("Canone n. %1").arg(n)});
            bench::ExecWith(det, {id, L("Rata n. %1").arg(n), creditor, amount});
            ids.push_back(QString::number(id));
        }
        db.commit();
        bench::Exec(db, L("ANALYZE"));
    }

    QVariant scalar(const QString& sql)
    {
        QSqlQuery q(body.connection());
        q.exec(sql);
        return q.next() ? q.value(0) : QVariant();
    }
    std::string failure; // the first call refused, with its diagnostic
    bool call(const char* function, const QStringList& args)
    {
        const db::CallResult r = db::ExecuteCall(body.connection(), body.bodyUser(), L("pkGestPlur"), L(function), args);
        if (r.result != 1 && failure.empty())
            failure = std::string(function) + ": " + r.errDiag.toStdString();
        return r.result == 1;
    }
    // The plan as it was before the generation, the generated commitments gone.
    void reset()
    {
        db::RunInTransaction(body.connection(), [](db::SqlRunner& sql) {
            sql.exec(L("DELETE FROM CFDETTIMPEGNI WHERE IDIMP IN (SELECT IDIMP FROM CFIMPEGNI WHERE ESER IN (?, ?))"), {Year, BareYear});
            sql.exec(L("DELETE FROM CFIMPEGNI WHERE ESER IN (?, ?)"), {Year, BareYear});
            sql.exec(L("UPDATE CFIMPEGNIPLUR SET IDIMPGEN = NULL, CODSES = NULL, FLSELIMPPLUR = 'N', IDCAPITOLO = NULL WHERE ESER = ?"), {Year});
        });
    }
    // The same commitments and details by bare statements.
    void bare()
    {
        QSqlDatabase db = body.connection();
        db.transaction();
        QSqlQuery imp(db), det(db);
        imp.prepare(L("INSERT INTO CFIMPEGNI (IDIMP, ESER, NUMIMP, DTAIMP, IDATTO, IDCAPITOLO, OGGETTO, IMPINI, CODGEST, CODCDR, NUMCDR, CODRESP, TMSLOCK) "
                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, '1311', ?, ?, ?, 'X')"));
        det.prepare(L("INSERT INTO CFDETTIMPEGNI (IDIMP, NUMDETTIMP, DTAMOV, IDATTO, IDCREDDEB, OGGETTO, IMPINI, CODCDR, NUMCDR, CODRESP, TMSLOCK) "
                      "VALUES (?, 1, ?, ?, ?, ?, ?, ?, ?, ?, 'X')"));
        const QString date = L("%1-01-01").arg(BareYear);
        for (int n = 1; n <= Rows; ++n) {
            const qint64 id = 9900000 + n;
            const qint64 amount = amountOf(n);
            bench::ExecWith(imp, {id, BareYear, n, date, act, Chapter, L("Canone n. %1").arg(n), amount, codCdr, numCdr, codResp});
            bench::ExecWith(det, {id, date, act, creditor, L("Rata n. %1").arg(n), amount, codCdr, numCdr, codResp});
        }
        db.commit();
    }
};

void BM_GenerateYearFromPlan(benchmark::State& state)
{
    static Body b;
    const QString session = b.body.sessionText(), year = QString::number(Year);
    double measured = 0, choose = 0, bareMs = 0;
    for (auto _ : state) {
        b.reset();
        bool ok = true;
        const auto t0 = Clock::now();
        ok = ok && b.call("fnCFImpPlurGenRLkDph", {year, session, QString(), L("S"), L("?")});
        const auto t1 = Clock::now();
        ok = ok && b.call("fnCFImpPlurGenSelListaUpd", {b.ids.join(QLatin1Char(',')), L("S")});
        const auto t2 = Clock::now();
        ok = ok && b.call("fnCFImpPlurCollCapCDC", {session});
        ok = ok && b.call("fnCFImpPlurGenImp", {session});
        const double ms = millis(Clock::now() - t0);
        choose += millis(t2 - t1);
        if (!ok || b.scalar(L("SELECT COUNT(*) FROM CFDETTIMPEGNI d JOIN CFIMPEGNI i ON i.IDIMP = d.IDIMP WHERE i.ESER = %1").arg(Year)).toInt() != Rows)
            state.SkipWithError(("the commitments were not generated" + (b.failure.empty() ? std::string() : " (" + b.failure + ")")).c_str());
        ok = ok && b.call("fnCFImpPlurGenRls", {year, session, L("S")});
        measured += ms;
        state.SetIterationTime(ms / 1000.0);
        const auto b0 = Clock::now();
        b.bare();
        bareMs += millis(Clock::now() - b0);
    }
    const double n = double(state.iterations());
    state.counters["choose_ms"] = choose / n;
    state.counters["generate_ms"] = (measured - choose) / n;
    bench::SetBaselineCounters(state, measured, bareMs);
}
BENCHMARK(BM_GenerateYearFromPlan)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    db::RegisterMovementsDatabase();
    db::RegisterExpenditureDatabase();
    db::RegisterAdminDatabase();
    return bench::RunBenchmarks(argc, argv, Rows);
}
