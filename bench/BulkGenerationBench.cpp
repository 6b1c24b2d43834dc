// Payment orders in bulk from automatic commitments over a year of 50,000 commitments (one detail
// each), of which 1,000 are automatic: the session's selection rows made from the filters of the
// whole year and read as the wizard's tree reads them; then the generation of the 1,000 orders, as
// the wizard runs it (the marks cleared, one mark per row, the generation with its confirmation).
// Beside each the bare statements on the same connection: the read of the automatic details, and
// the INSERT statements of the same orders and details. Counters: bare_ms and ratio (figure / bare).
// On SQLite by default, on PostgreSQL with CORVAN_TEST_ENGINE.

#include "bench/BenchTiming.h"
#include "database/admin/AdminDatabase.h"
#include "database/engine/Call.h"
#include "database/engine/Sql.h"
#include "database/expenditure/ExpenditureDatabase.h"
#include "database/expenditure/generation/BulkGenerationDatabase.h"
#include "database/invoices/InvoicesDatabase.h"
#include "database/movements/MovementsDatabase.h"
#include "database/revenue/RevenueDatabase.h"
#include "testing/BodyFixture.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

using namespace corvan;

namespace {

int Commitments = 50000; // --size
constexpr int EveryAutomatic = 50;
constexpr int Year = 2032; // a year the demo movements leave alone
constexpr qint64 FirstCommitment = 9100001, Chapter = 9400001, Amount = 10000;

QString S(const char* s) { return QString::fromUtf8(s); }

struct Body {
    corvan::testing::BodyFixture body;
    qint64 creditor = 0;

    Body()
    {
        QSqlDatabase db = body.connection();
        creditor = scalar(S("SELECT MIN(IDCREDDEB) FROM CFANAGRCREDDEB")).toLongLong();
        db.transaction();
        exec(S("INSERT INTO CFCAPITOLIPEG (IDCAPITOLO, ESER, APP, CAP, ART, STANZINI) VALUES (?, ?, 'S', 9401, 1, ?)"),
             {Chapter, Year, Amount * Commitments});
        QSqlQuery head(db), det(db);
        head.prepare(S("INSERT INTO CFIMPEGNI (IDIMP, ESER, NUMIMP, DTAIMP, IDCAPITOLO, IMPINI, OGGETTO) VALUES (?, ?, ?, ?, ?, ?, 'Fornitura')"));
        det.prepare(S("INSERT INTO CFDETTIMPEGNI (IDIMP, NUMDETTIMP, DTAMOV, IDCREDDEB, IMPINI, OGGETTO, FLAUT, FLAUTSC) VALUES (?, 1, ?, ?, ?, ?, ?, 'N')"));
        for (int n = 1; n <= Commitments; ++n) {
            const QString date = S("%1-01-10").arg(Year);
            for (const QVariant& v : QVariantList{FirstCommitment + n, Year, n, date, Chapter, Amount})
                head.addBindValue(v);
            head.exec();
            for (const QVariant& v : QVariantList{FirstCommitment + n, date, creditor, Amount, S("Dettaglio %1").arg(n), n % EveryAutomatic ? S("N") : S("S")})
                det.addBindValue(v);
            det.exec();
        }
        db.commit();
        bench::Exec(db, S("ANALYZE"));
    }

    QVariant scalar(const QString& sql, const QVariantList& values = {}) { return db::SqlRunner(body.connection()).scalar(sql, values); }
    void exec(const QString& sql, const QVariantList& values = {}) { db::SqlRunner(body.connection()).exec(sql, values); }
    db::CallResult call(const char* function, const QStringList& args)
    {
        return db::ExecuteCall(body.connection(), body.bodyUser(), S("pkGestSpeseCalcolo"), S(function), args);
    }
    int automatic() const { return Commitments / EveryAutomatic; }

    // The rows of the year's filters, read as the tree reads them; empty when all went well.
    QString select()
    {
        const db::CallResult r = call("fnCFGenMandRevAutSCIns", {S("S"), QString::number(Year), QString(), QString(), QString(), QString(), QString(),
                                                                  QString(), QString(), QString(), body.sessionText()});
        if (r.result != 1)
            return r.errDiag;
        const int rows = bench::ReadListRows(body.connection(), S("SELECT * FROM VWFRMCFGENMANDAUTSCIMP WHERE CODSES = ? ORDER BY NUMIMP, NUMDETTIMP"),
                                             {body.sessionCode()});
        return rows == automatic() ? QString() : S("%1 righe invece di %2").arg(rows).arg(automatic());
    }
    // Every row marked and generated, as the wizard does it.
    QString generate()
    {
        const QString ses = body.sessionText();
        db::CallResult r = call("fnCFGenMandRevAutSCDesel", {ses});
        QSqlQuery ids(body.connection());
        ids.exec(S("SELECT IDGENMANDREV FROM CFGENMANDREVAUTSC WHERE CODSES = %1 ORDER BY IDGENMANDREV").arg(body.sessionCode()));
        QStringList rows;
        while (ids.next())
            rows << ids.value(0).toString();
        // the marks go as the wizard sends them, 500 a call
        for (qsizetype from = 0; from < rows.size() && r.result == 1; from += 500)
            r = call("fnCFGenMandRevAutSCSel", {rows.mid(from, 500).join(QLatin1Char(',')), ses});
        if (r.result == 1)
            r = call("fnGeneraMandAutSC", {S("20/03/%1").arg(Year), QString(), S("N"), ses});
        return r.result == 1 ? QString() : r.errDiag;
    }
    void reset()
    {
        QSqlDatabase db = body.connection();
        db.transaction();
        exec(S("DELETE FROM CFDETTMANDATI WHERE IDIMP > ?"), {FirstCommitment});
        exec(S("DELETE FROM CFMANDATI WHERE IDIMP > ?"), {FirstCommitment});
        exec(S("DELETE FROM CFGENMANDREVAUTSC"));
        db.commit();
    }
    // The automatic details of the year, read without their figures.
    double bareRead()
    {
        return bench::TimedMs([&] {
            bench::ReadRows(body.connection(),
                            S("SELECT d.IDIMP, d.NUMDETTIMP, m.NUMIMP, m.DTAIMP, d.DTAMOV, d.IDCREDDEB, d.IMPINI, d.OGGETTO FROM CFDETTIMPEGNI d "
                              "JOIN CFIMPEGNI m ON m.IDIMP = d.IDIMP WHERE m.ESER = ? AND d.FLAUT = 'S' ORDER BY m.NUMIMP"),
                            {Year});
        });
    }
    // The same orders and details by bare statements, in one transaction rolled back afterwards.
    double bareWrite()
    {
        QSqlDatabase db = body.connection();
        const double ms = bench::TimedMs([&] {
            db.transaction();
            QSqlQuery mand(db), dmand(db);
            mand.prepare(S("INSERT INTO CFMANDATI (IDMAND, ESER, NUMMAND, DTAMAND, IDIMP, IDCAPITOLO, IMPINI, OGGETTO) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
            dmand.prepare(S("INSERT INTO CFDETTMANDATI (IDMAND, NUMDETTMAND, IDIMP, NUMDETTIMP, IDCREDDEB, IMPINI, OGGETTO) VALUES (?, 1, ?, 1, ?, ?, ?)"));
            for (int n = 1; n <= automatic(); ++n) {
                const qint64 id = 9700000 + n, imp = FirstCommitment + n * EveryAutomatic;
                for (const QVariant& v : QVariantList{id, Year, n, S("%1-03-20").arg(Year), imp, Chapter, Amount, S("Dettaglio")})
                    mand.addBindValue(v);
                mand.exec();
                for (const QVariant& v : QVariantList{id, imp, creditor, Amount, S("Dettaglio")})
                    dmand.addBindValue(v);
                dmand.exec();
            }
        });
        db.rollback();
        return ms;
    }
};

Body& body()
{
    static Body b;
    return b;
}

void BM_SelectionRowsOfAYear(benchmark::State& state)
{
    Body& b = body();
    double measured = 0, bare = 0;
    for (auto _ : state) {
        QString error;
        const double ms = bench::TimedMs([&] { error = b.select(); });
        if (!error.isEmpty()) {
            state.SkipWithError(error.toStdString().c_str());
            break;
        }
        measured += ms;
        state.SetIterationTime(ms / 1000.0);
        bare += b.bareRead();
    }
    b.reset();
    state.counters["bare_ms"] = bare / double(state.iterations());
    state.counters["ratio"] = bare > 0 ? measured / bare : 0;
}
BENCHMARK(BM_SelectionRowsOfAYear)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_GenerateOrders(benchmark::State& state)
{
    Body& b = body();
    double measured = 0, bare = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QString error = b.select();
        state.ResumeTiming();
        double ms = 0;
        if (error.isEmpty())
            ms = bench::TimedMs([&] { error = b.generate(); });
        if (!error.isEmpty()) {
            state.SkipWithError(error.toStdString().c_str());
            break;
        }
        if (b.scalar(S("SELECT COUNT(*) FROM CFMANDATI WHERE ESER = ? AND CODSESGEN IS NULL"), {Year}).toInt() != b.automatic())
            state.SkipWithError("the orders were not all made");
        measured += ms;
        state.SetIterationTime(ms / 1000.0);
        b.reset();
        bare += b.bareWrite();
    }
    state.counters["bare_ms"] = bare / double(state.iterations());
    state.counters["ratio"] = bare > 0 ? measured / bare : 0;
}
BENCHMARK(BM_GenerateOrders)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    db::RegisterMovementsDatabase();
    db::RegisterExpenditureDatabase();
    db::RegisterRevenueDatabase();
    db::RegisterInvoicesDatabase();
    db::RegisterBulkGenerationDatabase();
    db::RegisterAdminDatabase();
    return bench::RunBenchmarks(argc, argv, Commitments);
}
