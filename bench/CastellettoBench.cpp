// The chapter overview opened on a year of 5,000 expenditure chapters and 200,000 commitments (one
// detail each; a quarter liquidated, a tenth paid by an order): the stored call that lists the
// session's chapters and commitments with their figures, the chapter list read to its end, its
// footer sums, and the commitments and details of the first chapter.
// Beside it, the bare statements that read the same rows from the tables on the same connection.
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

// Any size works with the row check in the benchmark: the chapters are dealt out by n % Chapters,
// so the first one receives exactly Commitments / Chapters commitments, rounded down, which is 40
// at the default.
int Commitments = 200000; // --size
constexpr int Chapters = 5000;
constexpr int Year = 2031; // a year the demo movements leave alone
constexpr qint64 FirstChapter = 9600001;


// Holds the connection and the data set shared by the iterations. The constructor writes the rows
// once; the measured reads and the baseline then run over the same tables.
struct Body {
    corvan::testing::BodyFixture body;

    // Loads chapters first, then each commitment with its detail and, for some, a liquidation and
    // an order. At the default size this makes 530,000 inserts, so they share one transaction
    // instead of paying for a commit each.
    Body()
    {
        QSqlDatabase db = body.connection();
        // The lowest existing creditor serves for all details and orders. With no creditor on file
        // the invalid value converts to 0.
        const qint64 creditor = scalar(QStringLiteral("SELECT MIN(IDCREDDEB) FROM CFANAGRCREDDEB")).toLongLong();
        db.transaction();
        // Each statement is prepared once and executed many times. Values are bound by position,
        // so the addBindValue calls must follow the order of the placeholders; after exec the
        // binding starts again from the first.
        QSqlQuery reg(db), cap(db), imp(db), det(db), liq(db), dliq(db), ord(db), dord(db);
        reg.prepare(QStringLiteral("INSERT INTO CFANAGRAFICACAPITOLI (APP, CAP, ART, ID, DESANAGRCAP) VALUES ('S', ?, 1, ?, ?)"));
        cap.prepare(QStringLiteral("INSERT INTO CFCAPITOLIPEG (IDCAPITOLO, ESER, APP, CAP, ART, CODTIT, STANZINI, VARAUM) "
                                   "VALUES (?, ?, 'S', ?, 1, '1', 100000000, 5000)"));
        imp.prepare(QStringLiteral("INSERT INTO CFIMPEGNI (IDIMP, ESER, NUMIMP, DTAIMP, IDCAPITOLO, IMPINI, OGGETTO) VALUES (?, ?, ?, ?, ?, ?, ?)"));
        det.prepare(QStringLiteral("INSERT INTO CFDETTIMPEGNI (IDIMP, NUMDETTIMP, IDCREDDEB, IMPINI) VALUES (?, 1, ?, ?)"));
        liq.prepare(QStringLiteral("INSERT INTO CFLIQUIDAZIONI (IDLIQ, ESER, NUMLIQ, IDIMP, IMPINI) VALUES (?, ?, ?, ?, ?)"));
        dliq.prepare(QStringLiteral("INSERT INTO CFDETTLIQUIDAZIONI (IDLIQ, NUMDETTLIQ, IDIMP, NUMDETTIMP, IMPINI) VALUES (?, 1, ?, 1, ?)"));
        ord.prepare(QStringLiteral("INSERT INTO CFMANDATI (IDMAND, ESER, NUMMAND, DTAMAND, IDLIQ, IDIMP, IDCAPITOLO, IMPINI) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
        dord.prepare(QStringLiteral("INSERT INTO CFDETTMANDATI (IDMAND, NUMDETTMAND, IDLIQ, NUMDETTLIQ, IDIMP, NUMDETTIMP, IDCREDDEB, IMPINI) "
                                    "VALUES (?, 1, ?, 1, ?, 1, ?, ?)"));
        // The same offset c ties the register row to the plan row: both carry CAP 60000 + c, with
        // APP 'S' and ART 1, and the baseline joins them on those three columns.
        for (int c = 0; c < Chapters; ++c) {
            reg.addBindValue(60000 + c);
            reg.addBindValue(QStringLiteral("S%1001").arg(60000 + c, 8, 10, QLatin1Char('0')));
            reg.addBindValue(QStringLiteral("Capitolo %1‡Kapitel %1").arg(60000 + c));
            reg.exec();
            cap.addBindValue(FirstChapter + c);
            cap.addBindValue(Year);
            cap.addBindValue(60000 + c);
            cap.exec();
        }
        for (int n = 1; n <= Commitments; ++n) {
            const qint64 id = 9000000 + n;
            // Round robin over the chapters: n = 1 goes to FirstChapter + 1, and n = 5000, 10000
            // and so on return to FirstChapter, the one whose commitments are read.
            const qint64 chapter = FirstChapter + n % Chapters;
            // Days stop at 28 so that the date exists in every month: n = 200 gives month 1 + 8
            // and day 1 + 4, that is 2031-09-05.
            const QString date = QStringLiteral("%1-%2-%3").arg(Year).arg(1 + n % 12, 2, 10, QLatin1Char('0')).arg(1 + n % 28, 2, 10, QLatin1Char('0'));
            const qint64 amount = 10000 + n % 5000;
            imp.addBindValue(id);
            imp.addBindValue(Year);
            imp.addBindValue(n);
            imp.addBindValue(date);
            imp.addBindValue(chapter);
            imp.addBindValue(amount);
            imp.addBindValue(QStringLiteral("Fornitura n. %1").arg(n));
            imp.exec();
            det.addBindValue(id);
            det.addBindValue(creditor);
            det.addBindValue(amount);
            det.exec();
            // The liquidation reuses the commitment's id, and n / 4 numbers them without gaps.
            // Here the amount is a multiple of 4, so the halves and quarters are exact: n = 20 has
            // 10020 committed, 5010 liquidated and 2505 ordered.
            if (n % 4 == 0) {
                liq.addBindValue(id);
                liq.addBindValue(Year);
                liq.addBindValue(n / 4);
                liq.addBindValue(id);
                liq.addBindValue(amount / 2);
                liq.exec();
                dliq.addBindValue(id);
                dliq.addBindValue(id);
                dliq.addBindValue(amount / 2);
                dliq.exec();
            }
            // Every multiple of 20 is also a multiple of 4, so the liquidation named by the order
            // has already been inserted. At the default size this gives 10,000 orders.
            if (n % 20 == 0) {
                ord.addBindValue(id);
                ord.addBindValue(Year);
                ord.addBindValue(n / 20);
                ord.addBindValue(date);
                ord.addBindValue(id);
                ord.addBindValue(id);
                ord.addBindValue(chapter);
                ord.addBindValue(amount / 4);
                ord.exec();
                dord.addBindValue(id);
                dord.addBindValue(id);
                dord.addBindValue(id);
                dord.addBindValue(creditor);
                dord.addBindValue(amount / 4);
                dord.exec();
            }
        }
        bench::CommitAndAnalyse(db);
    }

    // Gives the first column of the first row, or an invalid QVariant when the statement fails or
    // finds nothing.
    QVariant scalar(const QString& sql)
    {
        QSqlQuery q(body.connection());
        q.exec(sql);
        return q.next() ? q.value(0) : QVariant();
    }
    // The overview's call; the chapter and movements views, or nothing when it failed.
    std::pair<QString, QString> overview()
    {
        // The argument list is positional, 21 in all: three here, 13 left empty, then two flags,
        // the session and two "?" placeholders. Those last two sit at indexes 19 and 20, where the
        // view names are read back, so an added or removed argument moves both indexes.
        QStringList args {QStringLiteral("C"), QStringLiteral("S"), QString::number(Year)};
        for (int i = 0; i < 13; ++i)
            args << QString();
        args << QStringLiteral("N") << QStringLiteral("N") << body.sessionText() << QStringLiteral("?") << QStringLiteral("?");
        const db::CallResult r = db::ExecuteCall(body.connection(), body.bodyUser(), QStringLiteral("PKControlli"),
                                                 QStringLiteral("fnVwFRMCastelletto"), args);
        return r.result == 1 ? std::pair {r.values.value(19), r.values.value(20)} : std::pair<QString, QString> {};
    }
    int read(const QString& sql, const QVariantList& values = {}) { return bench::ReadListRows(body.connection(), sql, values); }
    double timed(const std::function<void()>& f) { return bench::TimedMs(f); }
};

Body& body()
{
    // Built on the first call, inside the running benchmark, so that the application object and
    // the registrations made in main exist before the connection is used.
    static Body b;
    return b;
}

void BM_OpenOverview(benchmark::State& state)
{
    // The first call loads the whole data set, so it stays ahead of the loop and out of the
    // measured time.
    Body& b = body();
    double measured = 0, bare = 0;
    for (auto _ : state) {
        int chapters = 0, ofChapter = 0;
        const double ms = b.timed([&] {
            // The view names are known only from the call's result, so they are put into the SQL
            // text while the chapter id is bound. A failed call returns early and leaves both
            // counts at 0, which the check after the timing rejects.
            const auto [chapterView, movementsView] = b.overview();
            if (chapterView.isEmpty())
                return;
            chapters = b.read(QStringLiteral("SELECT * FROM %1 ORDER BY ESER, CAP, ART").arg(chapterView));
            b.read(QStringLiteral("select sum(stanziato), sum(assestato), sum(assestannprec), sum(assestannplur), sum(totimp), sum(dispimp), "
                                  "sum(totfat), sum(totliq), sum(displiq), sum(totmand), sum(dispmand), sum(impcassa), sum(assestcassa) from %1")
                       .arg(chapterView));
            ofChapter = b.read(QStringLiteral("SELECT * FROM %1 WHERE idcapitolo = ?").arg(movementsView), {FirstChapter});
            b.read(QStringLiteral("select sum(impini), sum(ImpRes), sum(ImpVar) from %1 WHERE idcapitolo = ?").arg(movementsView), {FirstChapter});
            b.read(QStringLiteral("SELECT * FROM VWFRMCFDETTIMP WHERE IDIMP IN (SELECT IDIMP FROM %1 WHERE idcapitolo = ?)").arg(movementsView),
                   {FirstChapter});
        });
        // Guards against timing an empty or partial read: 5,000 chapters are expected and, at the
        // default size, 200,000 / 5,000 = 40 commitments for the first one.
        if (chapters != Chapters || ofChapter != Commitments / Chapters)
            state.SkipWithError("the overview was not read");
        measured += ms;
        // The library takes seconds while the timer gives milliseconds: 250 ms is passed as 0.25.
        state.SetIterationTime(ms / 1000.0);
        // Three plain reads stand against the chapter list, the commitments and the details. The
        // stored call and the two sums have no counterpart here, so their cost shows up in the
        // ratio.
        bare += b.timed([&] {
            b.read(QStringLiteral("SELECT c.*, g.DESANAGRCAP FROM CFCAPITOLIPEG c LEFT JOIN CFANAGRAFICACAPITOLI g ON g.APP = c.APP "
                                  "AND g.CAP = c.CAP AND g.ART = c.ART WHERE c.ESER = ? AND c.APP = 'S' ORDER BY c.CAP, c.ART"),
                   {Year});
            b.read(QStringLiteral("SELECT * FROM CFIMPEGNI WHERE IDCAPITOLO = ?"), {FirstChapter});
            b.read(QStringLiteral("SELECT * FROM CFDETTIMPEGNI WHERE IDIMP IN (SELECT IDIMP FROM CFIMPEGNI WHERE IDCAPITOLO = ?)"), {FirstChapter});
        });
    }
    bench::SetBaselineCounters(state, measured, bare);
}
// With manual time only the value given to SetIterationTime counts, which keeps the baseline out
// of the reported figure although it runs inside the loop.
BENCHMARK(BM_OpenOverview)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    // Qt needs an application object before it loads its SQL driver plugins, so this precedes any
    // use of a connection.
    QCoreApplication app(argc, argv);
    db::RegisterMovementsDatabase();
    db::RegisterExpenditureDatabase();
    db::RegisterRevenueDatabase();
    db::RegisterAdminDatabase();
    return bench::RunBenchmarks(argc, argv, Commitments);
}
