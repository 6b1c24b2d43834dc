// The collection-order list of the revenue form (RISCOSS) over a year of 100,000 collection orders
// (one detail each, on 10,000 assessments of 1,000 chapters; one order in a thousand for a second debtor):
// - opening: the browsing query of the year in number order, its first block;
// - debtor search: the year's orders with the search's debtor condition on the order details, read
//   to its end.
// Beside each, the bare statement that reads the same rows from the tables on the same connection.
// Counters: bare_ms and ratio (figure / bare). On SQLite by default, on PostgreSQL with CORVAN_TEST_ENGINE.

#include "database/admin/AdminDatabase.h"
#include "database/engine/Call.h"
#include "database/expenditure/ExpenditureDatabase.h"
#include "database/movements/MovementsDatabase.h"
#include "database/revenue/RevenueDatabase.h"
#include "bench/BenchTiming.h"
#include "testing/BodyFixture.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>

using namespace corvan;

namespace {

using bench::Clock;
using bench::millis;

// Sizes the data as well as the checks: below 100 the opening cannot fill its block, and below
// 1000 no order belongs to the searched debtor.
int Orders = 100000; // --size
constexpr int Assessments = 10000;
constexpr int Chapters = 1000;
constexpr int Year = 2031; // a year the demo movements leave alone
// Chapter ids run from 9700001 to 9701000; assessments and orders compute theirs as this plus a
// remainder by Chapters.
constexpr qint64 FirstChapter = 9700001;
constexpr int Block = 100; // the rows a list fetches at a time


struct Body {
    corvan::testing::BodyFixture body;
    // Lowest and highest ids of the registry. They must differ, or the search would match every
    // order instead of one in a thousand.
    qint64 debtor = 0, searched = 0;

    Body()
    {
        QSqlDatabase db = body.connection();
        debtor = scalar(QStringLiteral("SELECT MIN(IDCREDDEB) FROM CFANAGRCREDDEB")).toLongLong();
        searched = scalar(QStringLiteral("SELECT MAX(IDCREDDEB) FROM CFANAGRCREDDEB")).toLongLong();
        // One transaction spans all the inserts, 222,000 rows at the default size, instead of a
        // commit for each.
        db.transaction();
        // Each statement is prepared once and run many times. Values bind by position, so the
        // addBindValue calls must keep the order of the placeholders; after exec the next one
        // starts again at the first.
        QSqlQuery reg(db), cap(db), acc(db), dacc(db), rev(db), drev(db);
        reg.prepare(QStringLiteral("INSERT INTO CFANAGRAFICACAPITOLI (APP, CAP, ART, ID, DESANAGRCAP) VALUES ('E', ?, 1, ?, ?)"));
        cap.prepare(QStringLiteral("INSERT INTO CFCAPITOLIPEG (IDCAPITOLO, ESER, APP, CAP, ART, STANZINI) VALUES (?, ?, 'E', ?, 1, 100000000)"));
        acc.prepare(QStringLiteral("INSERT INTO CFACCERTAMENTI (IDACC, ESER, NUMACC, DTAACC, IDCAPITOLO, IMPINI, IMPDEST, OGGETTO) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
        dacc.prepare(QStringLiteral("INSERT INTO CFDETTACCERTAMENTI (IDACC, NUMDETTACC, IDCREDDEB, IMPINI, OGGETTO) VALUES (?, 1, ?, ?, ?)"));
        rev.prepare(QStringLiteral("INSERT INTO CFREVERSALI (IDREV, ESER, NUMREV, DTAREV, IDACC, IDCAPITOLO, IMPINI, IMPDEST, OGGETTO) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        drev.prepare(QStringLiteral("INSERT INTO CFDETTREVERSALI (IDREV, NUMDETTREV, IDACC, NUMDETTACC, IDCREDDEB, IMPINI) VALUES (?, 1, ?, 1, ?, ?)"));
        for (int c = 0; c < Chapters; ++c) {
            reg.addBindValue(7000 + c);
            // Qt reads up to two digits after the percent sign, so the marker here is %10 and a
            // literal 01 follows: c = 0 gives E0000700001.
            reg.addBindValue(QStringLiteral("E%1001").arg(7000 + c, 8, 10, QLatin1Char('0')));
            // One arg fills both places; the ‡ stands between the two language versions.
            reg.addBindValue(QStringLiteral("Capitolo %1‡Kapitel %1").arg(7000 + c));
            reg.exec();
            cap.addBindValue(FirstChapter + c);
            cap.addBindValue(Year);
            cap.addBindValue(7000 + c);
            cap.exec();
        }
        // Days stop at 28 so that every month has them: n = 1 gives 2031-02-02, n = 12 gives
        // 2031-01-13. Dates therefore do not follow the order numbers.
        const auto date = [](int n) {
            return QStringLiteral("%1-%2-%3").arg(Year).arg(1 + n % 12, 2, 10, QLatin1Char('0')).arg(1 + n % 28, 2, 10, QLatin1Char('0'));
        };
        for (int a = 1; a <= Assessments; ++a) {
            const qint64 id = 9000000 + a;
            acc.addBindValue(id);
            acc.addBindValue(Year);
            acc.addBindValue(a);
            acc.addBindValue(date(a));
            acc.addBindValue(FirstChapter + a % Chapters);
            // Ten assessments fall on each chapter, so together they come to exactly its
            // 100000000.
            acc.addBindValue(qint64(10000000));
            acc.addBindValue(qint64(1000000));
            acc.addBindValue(QStringLiteral("Accertamento %1").arg(a));
            acc.exec();
            dacc.addBindValue(id);
            dacc.addBindValue(debtor);
            dacc.addBindValue(qint64(10000000));
            dacc.addBindValue(QStringLiteral("Dettaglio %1").arg(a));
            dacc.exec();
        }
        for (int n = 1; n <= Orders; ++n) {
            const qint64 id = 9000000 + n;
            // Spreads the orders evenly: 1 goes to assessment 2, 9999 to 10000, and 10000 back to
            // 1.
            const int a = 1 + n % Assessments;
            const qint64 amount = 10000 + n % 5000;
            rev.addBindValue(id);
            rev.addBindValue(Year);
            rev.addBindValue(n);
            rev.addBindValue(date(n));
            rev.addBindValue(9000000 + a);
            // Same formula as for the assessment, so an order carries its assessment's chapter:
            // order 1, on assessment 2, gets 9700003.
            rev.addBindValue(FirstChapter + a % Chapters);
            rev.addBindValue(amount);
            rev.addBindValue(amount / 10);
            rev.addBindValue(QStringLiteral("Riscossione n. %1").arg(n));
            rev.exec();
            drev.addBindValue(id);
            drev.addBindValue(9000000 + a);
            // Orders 1000, 2000 and so on go to the searched debtor; BM_DebtorSearch counts on
            // this share.
            drev.addBindValue(n % 1000 == 0 ? searched : debtor);
            drev.addBindValue(amount);
            drev.exec();
        }
        bench::CommitAndAnalyse(db);
    }

    // First column of the first row; without a row the invalid variant becomes 0 in toLongLong.
    QVariant scalar(const QString& sql)
    {
        QSqlQuery q(body.connection());
        q.exec(sql);
        return q.next() ? q.value(0) : QVariant();
    }
    // Reads the statement's rows, to the end or up to `limit`; the number read.
    int read(const QString& sql, const QVariantList& values, int limit = -1) { return bench::ReadListRows(body.connection(), sql, values, limit); }
    double timed(const std::function<void()>& f) { return bench::TimedMs(f); }
};

Body& body()
{
    // Built at the first call and kept, so both benchmarks share one load of the data, made before
    // their timed loops.
    static Body b;
    return b;
}

void BM_OpenYear(benchmark::State& state)
{
    Body& b = body();
    double measured = 0, bare = 0;
    for (auto _ : state) {
        int head = 0;
        const double ms = b.timed([&] { head = b.read(QStringLiteral("SELECT * FROM VWFRMCFREV WHERE ESER = ? ORDER BY ESER, NUMREV"), {Year}, Block); });
        // A failed or short read would pass for a fast one, so anything but a full block is an
        // error.
        if (head != Block)
            state.SkipWithError("the list was not read");
        measured += ms;
        // The library takes seconds. Only the view's read is reported; the bare read below stays
        // out of the figure.
        state.SetIterationTime(ms / 1000.0);
        bare += b.timed([&] { b.read(QStringLiteral("SELECT * FROM CFREVERSALI WHERE ESER = ? ORDER BY ESER, NUMREV"), {Year}, Block); });
    }
    bench::SetBaselineCounters(state, measured, bare);
}
BENCHMARK(BM_OpenYear)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_DebtorSearch(benchmark::State& state)
{
    Body& b = body();
    double measured = 0, bare = 0;
    for (auto _ : state) {
        int found = 0;
        const double ms = b.timed([&] {
            // The unqualified IDREV belongs to the subquery's own view, so the match with the
            // outer order is made by IN alone.
            found = b.read(QStringLiteral("SELECT * FROM VWFRMCFREV WHERE ESER = ? AND IDREV IN (SELECT DISTINCT IDREV FROM VWFRMCFDETTREV "
                                          "WHERE VWFRMCFDETTREV.IDREV = IDREV AND IDCREDDEB = ?) ORDER BY ESER, NUMREV"),
                           {Year, b.searched});
        });
        // Multiples of 1000 among the order numbers: 100 for 100000, 2 for 2500.
        if (found != Orders / 1000)
            state.SkipWithError("the search did not find the debtor's orders");
        measured += ms;
        state.SetIterationTime(ms / 1000.0);
        // With one detail per order, this finds the same orders without DISTINCT.
        bare += b.timed([&] {
            b.read(QStringLiteral("SELECT * FROM CFREVERSALI WHERE ESER = ? AND IDREV IN (SELECT IDREV FROM CFDETTREVERSALI WHERE IDCREDDEB = ?) "
                                  "ORDER BY ESER, NUMREV"),
                   {Year, b.searched});
        });
    }
    bench::SetBaselineCounters(state, measured, bare);
}
BENCHMARK(BM_DebtorSearch)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The modules are registered before any benchmark runs, since the first one to call body()
    // builds the database.
    db::RegisterMovementsDatabase();
    db::RegisterExpenditureDatabase();
    db::RegisterRevenueDatabase();
    db::RegisterAdminDatabase();
    return bench::RunBenchmarks(argc, argv, Orders);
}
