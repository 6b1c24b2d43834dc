// The view lists of the expenditure form over a year of 100,000 commitments (one detail each, on
// 1,000 chapters, a tenth of them paid by an order):
// - opening: the two session views asked, the chapter list of the year read to its end, the
//   commitments of one chapter read to their end and the first block of the year's head;
// - object search: the year's head with the form's condition on the object of the head or of a
//   detail, read to its end.
// Beside each, the bare statements that read the same rows from the tables on the same connection.
// Counters: bare_ms and ratio (figure / bare). On SQLite by default, on PostgreSQL with CORVAN_TEST_ENGINE.

#include "database/admin/AdminDatabase.h"
#include "database/budget/structure/BudgetStructureDatabase.h"
#include "database/creditors/CreditorsDatabase.h"
#include "database/engine/Call.h"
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

int Commitments = 100000; // --size
constexpr int Chapters = 1000;
constexpr int Year = 2031; // a year the demo movements leave alone
constexpr qint64 FirstChapter = 9600001;
constexpr int Block = 100; // the rows a list fetches at a time


struct Body {
    corvan::testing::BodyFixture body;

    Body()
    {
        QSqlDatabase db = body.connection();
        const qint64 creditor = scalar(QStringLiteral("SELECT MIN(IDCREDDEB) FROM CFANAGRCREDDEB")).toLongLong();
        db.transaction();
        QSqlQuery reg(db), cap(db), imp(db), det(db), ord(db), dord(db);
        reg.prepare(QStringLiteral("INSERT INTO CFANAGRAFICACAPITOLI (APP, CAP, ART, ID, DESANAGRCAP) VALUES ('S', ?, 1, ?, ?)"));
        cap.prepare(QStringLiteral("INSERT INTO CFCAPITOLIPEG (IDCAPITOLO, ESER, APP, CAP, ART, STANZINI) VALUES (?, ?, 'S', ?, 1, 100000000)"));
        imp.prepare(QStringLiteral("INSERT INTO CFIMPEGNI (IDIMP, ESER, NUMIMP, DTAIMP, IDCAPITOLO, IMPINI, OGGETTO) VALUES (?, ?, ?, ?, ?, ?, ?)"));
        det.prepare(QStringLiteral("INSERT INTO CFDETTIMPEGNI (IDIMP, NUMDETTIMP, IDCREDDEB, IMPINI, OGGETTO) VALUES (?, 1, ?, ?, ?)"));
        ord.prepare(QStringLiteral("INSERT INTO CFMANDATI (IDMAND, ESER, NUMMAND, DTAMAND, IDIMP, IDCAPITOLO, IMPINI) VALUES (?, ?, ?, ?, ?, ?, ?)"));
        dord.prepare(QStringLiteral("INSERT INTO CFDETTMANDATI (IDMAND, NUMDETTMAND, IDIMP, NUMDETTIMP, IDCREDDEB, IMPINI) VALUES (?, 1, ?, 1, ?, ?)"));
        for (int c = 0; c < Chapters; ++c) {
            const qint64 chapter = FirstChapter + c;
            reg.addBindValue(6000 + c);
            reg.addBindValue(QStringLiteral("S%1001").arg(6000 + c, 8, 10, QLatin1Char('0')));
            reg.addBindValue(QStringLiteral("Capitolo %1‡Kapitel %1").arg(6000 + c));
            reg.exec();
            cap.addBindValue(chapter);
            cap.addBindValue(Year);
            cap.addBindValue(6000 + c);
            cap.exec();
        }
        for (int n = 1; n <= Commitments; ++n) {
            const qint64 id = 9000000 + n;
            const qint64 chapter = FirstChapter + n % Chapters;
            const QString date = QStringLiteral("%1-%2-%3").arg(Year).arg(1 + n % 12, 2, 10, QLatin1Char('0')).arg(1 + n % 28, 2, 10, QLatin1Char('0'));
            const qint64 amount = 10000 + n % 5000;
            // one in a thousand about the school canteen, the object the search looks for
            const QString object = n % 1000 == 0 ? QStringLiteral("Mensa scolastica %1").arg(n) : QStringLiteral("Fornitura n. %1").arg(n);
            imp.addBindValue(id);
            imp.addBindValue(Year);
            imp.addBindValue(n);
            imp.addBindValue(date);
            imp.addBindValue(chapter);
            imp.addBindValue(amount);
            imp.addBindValue(object);
            imp.exec();
            det.addBindValue(id);
            det.addBindValue(creditor);
            det.addBindValue(amount);
            det.addBindValue(n % 1000 == 500 ? QStringLiteral("Pasti della mensa") : QStringLiteral("Dettaglio %1").arg(n));
            det.exec();
            if (n % 10 == 0) {
                ord.addBindValue(id);
                ord.addBindValue(Year);
                ord.addBindValue(n / 10);
                ord.addBindValue(date);
                ord.addBindValue(id);
                ord.addBindValue(chapter);
                ord.addBindValue(amount / 2);
                ord.exec();
                dord.addBindValue(id);
                dord.addBindValue(id);
                dord.addBindValue(creditor);
                dord.addBindValue(amount / 2);
                dord.exec();
            }
        }
        bench::CommitAndAnalyse(db);
    }

    QVariant scalar(const QString& sql)
    {
        QSqlQuery q(body.connection());
        q.exec(sql);
        return q.next() ? q.value(0) : QVariant();
    }
    QString view(const char* function)
    {
        const db::CallResult r = db::ExecuteCall(body.connection(), body.bodyUser(), QStringLiteral("pkViewForm"), QString::fromLatin1(function),
                                                 {QStringLiteral("S"), body.sessionText(), QStringLiteral("?")});
        return r.result == 1 ? r.values.value(2) : QString();
    }
    // Reads the statement's rows, to the end or up to `limit`; the number read.
    int read(const QString& sql, const QVariantList& values, int limit = -1) { return bench::ReadListRows(body.connection(), sql, values, limit); }
    double timed(const std::function<void()>& f) { return bench::TimedMs(f); }
};

Body& body()
{
    static Body b;
    return b;
}

// The form's condition on the object of the head or of a detail.
QString ObjectCondition(const QString& view)
{
    return QStringLiteral(" ((UPPER(OGGETTO) LIKE UPPER(?)) OR (IDIMP IN (SELECT VWFRMCFDETTIMP.IDIMP FROM VWFRMCFDETTIMP, %1 "
                          "WHERE VWFRMCFDETTIMP.IDIMP = %1.IDIMP AND UPPER(VWFRMCFDETTIMP.OGGETTO) LIKE UPPER(?))))")
        .arg(view);
}

void BM_OpenLists(benchmark::State& state)
{
    Body& b = body();
    const qint64 chapter = FirstChapter + 7;
    double measured = 0, bare = 0;
    for (auto _ : state) {
        int chapters = 0, ofChapter = 0, head = 0;
        const double ms = b.timed([&] {
            const QString chapterView = b.view("fnVwFRMCFImpAccCapFlt");
            const QString commitmentView = b.view("fnVwFRMImpAccFlt");
            chapters = b.read(QStringLiteral("SELECT * FROM %1 WHERE ESER = ?").arg(chapterView), {Year});
            ofChapter = b.read(QStringLiteral("SELECT * FROM %1 WHERE IDCAPITOLO = ?").arg(commitmentView), {chapter});
            head = b.read(QStringLiteral("SELECT * FROM %1 WHERE ESER = ?").arg(commitmentView), {Year}, Block);
        });
        if (chapters != Chapters || ofChapter != Commitments / Chapters || head != Block)
            state.SkipWithError("the lists were not read");
        measured += ms;
        state.SetIterationTime(ms / 1000.0);
        bare += b.timed([&] {
            b.read(QStringLiteral("SELECT c.*, g.DESANAGRCAP FROM CFCAPITOLIPEG c LEFT JOIN CFANAGRAFICACAPITOLI g ON g.APP = c.APP "
                                  "AND g.CAP = c.CAP AND g.ART = c.ART WHERE c.ESER = ? AND c.APP = 'S'"),
                   {Year});
            b.read(QStringLiteral("SELECT * FROM CFIMPEGNI WHERE IDCAPITOLO = ?"), {chapter});
            b.read(QStringLiteral("SELECT * FROM CFIMPEGNI WHERE ESER = ?"), {Year}, Block);
        });
    }
    bench::SetBaselineCounters(state, measured, bare);
}
BENCHMARK(BM_OpenLists)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ObjectSearch(benchmark::State& state)
{
    Body& b = body();
    const QString commitmentView = b.view("fnVwFRMImpAccFlt");
    const QString like = QStringLiteral("%mensa%");
    double measured = 0, bare = 0;
    for (auto _ : state) {
        int found = 0;
        const double ms = b.timed([&] {
            found = b.read(QStringLiteral("SELECT * FROM %1 WHERE ESER = ? AND %2").arg(commitmentView, ObjectCondition(commitmentView)),
                           {Year, like, like});
        });
        // 100 by the head's object, 100 by a detail's
        if (found != 2 * Commitments / 1000)
            state.SkipWithError("the search did not find its commitments");
        measured += ms;
        state.SetIterationTime(ms / 1000.0);
        bare += b.timed([&] {
            b.read(QStringLiteral("SELECT * FROM CFIMPEGNI WHERE ESER = ? AND (UPPER(OGGETTO) LIKE UPPER(?) OR IDIMP IN "
                                  "(SELECT IDIMP FROM CFDETTIMPEGNI WHERE UPPER(OGGETTO) LIKE UPPER(?)))"),
                   {Year, like, like});
        });
    }
    bench::SetBaselineCounters(state, measured, bare);
}
BENCHMARK(BM_ObjectSearch)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    db::RegisterMovementsDatabase();
    db::RegisterExpenditureDatabase();
    db::RegisterAdminDatabase();
    return bench::RunBenchmarks(argc, argv, Commitments);
}
