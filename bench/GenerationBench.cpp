// The generation of payment orders with their liquidations from a commitment of 1,000 details, each
// with two invoices (2,000 in all), as the commitment wizard runs it: the staging rows filled, every
// row and its invoices taken in (">>", one call), the check, one liquidation and one payment order
// per row ("distinti"), the destination check and the confirmation. Beside it the bare INSERT and UPDATE statements that write the same rows (the
// staging rows, the liquidations, the orders and their details, the invoices carried on) on the same
// connection. Counters: bare_ms and ratio (figure / bare). On SQLite by default, on PostgreSQL with
// CORVAN_TEST_ENGINE.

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

using namespace corvan;

namespace {

using bench::Clock;
using bench::millis;

// Has to be final before body() is first called: the rows are written once to this count, and
// generate(), bare() and the confirmation check all measure themselves against it.
int Details = 1000; // --size
constexpr int InvoicesPerDetail = 2;
constexpr int Year = 2032; // a year the demo movements leave alone
// Fixed starting ids. Invoice i, counted from 0, is FirstInvoice + i and its link FirstLink + i,
// so bare() can address any link without reading it back.
constexpr qint64 Commitment = 9100001, FirstInvoice = 9200001, FirstLink = 9300001, Chapter = 9400001;
// Two invoices of 40000 make 80000, which stays within the 100000 of their detail and leaves 20000
// of it without an invoice.
constexpr qint64 DetailAmount = 100000, InvoiceAmount = 40000;


QString S(const char* s) { return QString::fromUtf8(s); }

// One commitment and its connection, kept for all iterations. generate() leaves committed rows
// that reset() must remove before the next run; bare() cleans up after itself by rolling back.
struct Body {
    corvan::testing::BodyFixture body;
    qint64 creditor = 0;

    Body()
    {
        QSqlDatabase db = body.connection();
        // One creditor already in the database serves for every detail, invoice and link. MIN over
        // an empty table gives NULL, which would become 0 here.
        creditor = scalar(S("SELECT MIN(IDCREDDEB) FROM CFANAGRCREDDEB")).toLongLong();
        db.transaction();
        // Rows go in from the top down: the chapter, the commitment that names it, then each
        // detail with its invoices, and a link only after the invoice and detail it joins.
        exec(S("INSERT INTO CFCAPITOLIPEG (IDCAPITOLO, ESER, APP, CAP, ART) VALUES (?, ?, 'S', 9401, 1)"), {Chapter, Year});
        exec(S("INSERT INTO CFIMPEGNI (IDIMP, ESER, NUMIMP, DTAIMP, IDCAPITOLO, IMPINI, OGGETTO) VALUES (?, ?, 1, ?, ?, ?, 'Fornitura')"),
             {Commitment, Year, S("%1-01-10").arg(Year), Chapter, DetailAmount * Details});
        // Prepared once and bound again for each row, so the load does not parse the same three
        // statements thousands of times.
        QSqlQuery det(db), inv(db), link(db);
        det.prepare(S("INSERT INTO CFDETTIMPEGNI (IDIMP, NUMDETTIMP, IDCREDDEB, IMPINI, OGGETTO) VALUES (?, ?, ?, ?, ?)"));
        inv.prepare(S("INSERT INTO CIFATTURE (IDFATT, ESER, NUMPROT, IDCREDDEB, NUMFAT, DTAFAT, IMPFATT) VALUES (?, ?, ?, ?, ?, ?, ?)"));
        link.prepare(S("INSERT INTO CFFATFIN (IDFATFIN, IDFATT, IDIMP, NUMDETTIMP, IDCREDDEB, IMPFIN) VALUES (?, ?, ?, ?, ?, ?)"));
        for (int n = 1; n <= Details; ++n) {
            bench::ExecWith(det, {Commitment, n, creditor, DetailAmount, S("Dettaglio %1").arg(n)});
            for (int k = 0; k < InvoicesPerDetail; ++k) {
                // Numbers the invoices from 0 across all details. Detail 3 with k = 1 gives (3 -
                // 1) * 2 + 1 = 5, so its id is 9200006, its protocol number 6 and its text F-6.
                const int i = (n - 1) * InvoicesPerDetail + k;
                bench::ExecWith(inv, {FirstInvoice + i, Year, i + 1, creditor, S("F-%1").arg(i + 1), S("%1-01-15").arg(Year), InvoiceAmount});
                bench::ExecWith(link, {FirstLink + i, FirstInvoice + i, Commitment, n, creditor, InvoiceAmount});
            }
        }
        bench::CommitAndAnalyse(db);
    }

    QVariant scalar(const QString& sql, const QVariantList& values = {}) { return db::SqlRunner(body.connection()).scalar(sql, values); }
    void exec(const QString& sql, const QVariantList& values = {}) { db::SqlRunner(body.connection()).exec(sql, values); }
    db::CallResult call(const char* package, const char* function, const QStringList& args)
    {
        return db::ExecuteCall(body.connection(), body.bodyUser(), S(package), S(function), args);
    }
    double timed(const std::function<void()>& f) { return bench::TimedMs(f); }

    // The wizard's run; empty when every call succeeded, else the first refusal.
    QString generate()
    {
        // The calls take the date as day/month/year text, 20/03/2032, while bare() writes the same
        // day in ISO form, 2032-03-20.
        const QString ses = body.sessionText(), imp = QString::number(Commitment), date = S("20/03/%1").arg(Year);
        db::CallResult r = call("PkGestSpeseImp", "fnCFGeneraLiqMandIns", {imp, ses});
        if (r.result != 1)
            return r.errDiag;
        // The "?" at position 1 is filled by the call and read back from the same position of
        // r.values. It holds the name of the relation that shows the staged rows.
        r = call("pkViewForm", "FnVwFrmCfGenLiqMand", {ses, S("?")});
        if (r.result != 1)
            return r.errDiag;
        // The name is put into the text with arg() because a placeholder can stand for a value but
        // not for a table.
        const int staged = scalar(S("SELECT COUNT(*) FROM %1").arg(r.values.value(1))).toInt();
        // A short staging would make the run look fast while doing less work than bare(), so the
        // count must match before the timing means anything.
        if (staged != Details)
            return S("%1 righe invece di %2").arg(staged).arg(Details);
        // The steps depend on their order, each working on what the earlier ones left under the
        // same session code. The loop stops at the first result other than 1, so a refused check
        // keeps the confirmation from running and its text reaches the caller.
        for (const auto& [package, function, args] :
             {std::tuple{"PkGestSpeseImp", "fnCFGeneraLiqMandSelUpd", QStringList{QString(), S("S"), ses}},
              std::tuple{"PkGestSpeseLiq", "fnContrFattAgg", QStringList{S("L"), ses, S("?")}},
              std::tuple{"PkGestSpeseImp", "FnCfGenLiqMandDistinti", QStringList{imp, date, ses, S("E")}},
              std::tuple{"PkGestSpeseImp", "fnContrDestMandDaImp", QStringList{imp, ses, S("?")}},
              std::tuple{"PkGestSpeseImp", "fnConfLiqMandDistinti", QStringList{S("E"), S("N"), S(""), ses, S("?")}}}) {
            r = call(package, function, args);
            if (r.result != 1)
                return r.errDiag;
        }
        return QString();
    }

    // The commitment as it was before the run.
    void reset()
    {
        QSqlDatabase db = body.connection();
        db.transaction();
        // Details go before their heads, and orders before the liquidations they name. Selecting
        // by commitment finds the rows whatever ids the generation gave them.
        exec(S("DELETE FROM CFDETTMANDATI WHERE IDIMP = ?"), {Commitment});
        exec(S("DELETE FROM CFMANDATI WHERE IDIMP = ?"), {Commitment});
        exec(S("DELETE FROM CFDETTLIQUIDAZIONI WHERE IDIMP = ?"), {Commitment});
        exec(S("DELETE FROM CFLIQUIDAZIONI WHERE IDIMP = ?"), {Commitment});
        // The links are part of the loaded data, so they are kept and only their liquidation and
        // order columns are emptied. Otherwise the next run would find the invoices already
        // carried on to deleted orders.
        exec(S("UPDATE CFFATFIN SET IDLIQ = NULL, NUMDETTLIQ = NULL, IDMAND = NULL, NUMDETTMAND = NULL WHERE IDIMP = ?"), {Commitment});
        db.commit();
    }

    // The same rows by bare statements, in one transaction rolled back afterwards.
    double bare()
    {
        QSqlDatabase db = body.connection();
        const qint64 ses = body.sessionCode();
        const double ms = timed([&] {
            // Starting the transaction and preparing the statements fall inside the time.
            db.transaction();
            QSqlQuery stage(db), stageInv(db), liq(db), dliq(db), mand(db), dmand(db), carry(db);
            stage.prepare(S("INSERT INTO CFGENERALIQMAND (ID, CODSES, IDIMP, NUMDETTIMP, IDCREDDEB, FLSELEZIONE, IMPLIQMAND, DISPLIQMAND, "
                            "DISPLIQMANDNOFAT) VALUES (?, ?, ?, ?, ?, 'S', ?, ?, 0)"));
            stageInv.prepare(S("INSERT INTO CFGENFATFIN (IDGENFATFIN, CODSES, FLDALIQ, IDFATT, IDFATFIN, IDIMP, NUMDETTIMP, IMPGEST, IMPFIN) "
                               "VALUES (?, ?, 'N', ?, ?, ?, ?, ?, ?)"));
            liq.prepare(S("INSERT INTO CFLIQUIDAZIONI (IDLIQ, ESER, NUMLIQ, DTALIQ, IDIMP, IMPINI) VALUES (?, ?, ?, ?, ?, ?)"));
            dliq.prepare(S("INSERT INTO CFDETTLIQUIDAZIONI (IDLIQ, NUMDETTLIQ, IDIMP, NUMDETTIMP, IDCREDDEB, IMPINI) VALUES (?, 1, ?, ?, ?, ?)"));
            mand.prepare(S("INSERT INTO CFMANDATI (IDMAND, ESER, NUMMAND, DTAMAND, IDLIQ, IDIMP, IMPINI) VALUES (?, ?, ?, ?, ?, ?, ?)"));
            dmand.prepare(S("INSERT INTO CFDETTMANDATI (IDMAND, NUMDETTMAND, IDLIQ, NUMDETTLIQ, IDIMP, NUMDETTIMP, IDCREDDEB, IMPINI) "
                            "VALUES (?, 1, ?, 1, ?, ?, ?, ?)"));
            carry.prepare(S("UPDATE CFFATFIN SET IDLIQ = ?, NUMDETTLIQ = 1, IDMAND = ?, NUMDETTMAND = 1 WHERE IDFATFIN = ?"));
            // Values are bound by position, so each list below must follow the placeholders of its
            // statement. After exec() the next addBindValue starts again at the first one.
            const auto run = [](QSqlQuery& q, const QVariantList& values) {
                for (const QVariant& v : values)
                    q.addBindValue(v);
                q.exec();
            };
            const QString date = S("%1-03-20").arg(Year);
            for (int n = 1; n <= Details; ++n) {
                // One id serves the staging row, the liquidation and the order of detail n, each
                // in its own table: detail 3 uses 9500003 in all of them.
                const qint64 id = 9500000 + n;
                run(stage, {id, ses, Commitment, n, creditor, DetailAmount, DetailAmount});
                run(liq, {id, Year, n, date, Commitment, DetailAmount});
                run(dliq, {id, Commitment, n, creditor, DetailAmount});
                run(mand, {id, Year, n, date, id, Commitment, DetailAmount});
                run(dmand, {id, id, Commitment, n, creditor, DetailAmount});
                for (int k = 0; k < InvoicesPerDetail; ++k) {
                    // The same numbering as in the constructor, so the update meets existing
                    // links: the last detail, 1000, with k = 1 gives i = 1999 and link 9302000.
                    const int i = (n - 1) * InvoicesPerDetail + k;
                    run(stageInv, {9600000 + i, ses, FirstInvoice + i, FirstLink + i, Commitment, n, InvoiceAmount, InvoiceAmount});
                    run(carry, {id, id, FirstLink + i});
                }
            }
        });
        // Outside the time. Nothing was committed, so the commitment is again as reset() left it.
        db.rollback();
        return ms;
    }
};

Body& body()
{
    // Built at the first call, which comes before the timed loop, so loading the data is not
    // measured.
    static Body b;
    return b;
}

void BM_GenerateDistinctOrders(benchmark::State& state)
{
    Body& b = body();
    double measured = 0, bare = 0;
    for (auto _ : state) {
        QString error;
        const double ms = b.timed([&] { error = b.generate(); });
        if (!error.isEmpty()) {
            state.SkipWithError(error.toStdString().c_str());
            break;
        }
        // generate() can succeed call by call and still leave orders unconfirmed. Only those with
        // CODSESGEN empty count, and there must be one per detail.
        if (b.scalar(S("SELECT COUNT(*) FROM CFMANDATI WHERE IDIMP = ? AND CODSESGEN IS NULL"), {Commitment}).toInt() != Details)
            state.SkipWithError("the orders were not confirmed");
        measured += ms;
        // UseManualTime reads the iteration's time from here, in seconds: 2500 ms is passed as
        // 2.5.
        state.SetIterationTime(ms / 1000.0);
        // The generated rows go first, because bare() writes orders and liquidations for the same
        // commitment and year.
        b.reset();
        bare += b.bare();
    }
    bench::SetBaselineCounters(state, measured, bare);
}
// A fixed count keeps the library from repeating the run until its timing settles; every iteration
// costs a whole generation, a reset and a bare run.
BENCHMARK(BM_GenerateDistinctOrders)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The registrations come before the benchmarks run, since the first of them opens the body and
    // calls the packages.
    db::RegisterMovementsDatabase();
    db::RegisterExpenditureDatabase();
    db::RegisterAdminDatabase();
    return bench::RunBenchmarks(argc, argv, Details);
}
