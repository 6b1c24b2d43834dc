// Forming the account of the budget of a year of 100,000 movements (--size): on 1,000 revenue and
// 1,000 expenditure chapters, four fifths of the movements of the year and one fifth of the year
// before (the residues), a fifth of each side's movements collected or paid by an order with its
// detail. The figure: the revenue and the expenditure part of the formation (fnPRNConsEntr then
// fnPRNConsSpese) as the formation form calls them. Beside it, the bare statements that read the
// same rows: each side's movements with their details and its orders with theirs, on the same connection.
// Counters: bare_ms and ratio (figure / bare). On SQLite by default, on PostgreSQL with CORVAN_TEST_ENGINE.

#include "bench/BenchTiming.h"
#include "database/budget/preparation/BudgetPreparationDatabase.h"
#include "database/engine/Call.h"
#include "database/expenditure/ExpenditureDatabase.h"
#include "database/final_accounts/FinalAccountsDatabase.h"
#include "database/movements/MovementsDatabase.h"
#include "database/revenue/RevenueDatabase.h"
#include "testing/BodyFixture.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

using namespace corvan;

namespace {

int Movements = 100000; // --size
constexpr int Chapters = 1000; // of each side and year
constexpr int Year = 2031;     // a year the demo movements leave alone
constexpr qint64 FirstChapter = 9700001;

QString S(const char* s) { return QString::fromUtf8(s); }

struct Side {
    const char *app, *head, *key, *date, *detail, *detailKey, *orders, *orderKey, *orderDate, *orderDetail, *orderDetailKey;
};
const Side kSides[] = {
    {"E", "CFACCERTAMENTI", "IDACC", "DTAACC", "CFDETTACCERTAMENTI", "NUMDETTACC", "CFREVERSALI", "IDREV", "DTAREV", "CFDETTREVERSALI", "NUMDETTREV"},
    {"S", "CFIMPEGNI", "IDIMP", "DTAIMP", "CFDETTIMPEGNI", "NUMDETTIMP", "CFMANDATI", "IDMAND", "DTAMAND", "CFDETTMANDATI", "NUMDETTMAND"},
};

struct Body {
    corvan::testing::BodyFixture body;

    Body()
    {
        QSqlDatabase db = body.connection();
        const qint64 creditor = scalar(S("SELECT MIN(IDCREDDEB) FROM CFANAGRCREDDEB")).toLongLong();
        const qint64 centre = scalar(S("SELECT MIN(CODCDR) FROM CFCENTRIRESPONSABILITA")).toLongLong();
        db.transaction();
        bench::Exec(db, S("DELETE FROM CFOPZIONI WHERE UPPER(DESOPZIONE) = 'ESERCONSCHIUSO'"));
        QSqlQuery cap(db);
        cap.prepare(S("INSERT INTO CFCAPITOLIPEG (IDCAPITOLO, ESER, APP, UEB, CAP, ART, CODCDR, CODTIT, CODCAT, CODRIS, CODFNZ, CODSER, CODINT, "
                      "STANZINI, VARAUM) VALUES (?, ?, ?, '0101', ?, 1, ?, '1', '01', '0010', '01', '01', '03', 100000000, 5000)"));
        int side = 0;
        for (const Side& s : kSides) {
            for (int y = 0; y < 2; ++y)
                for (int c = 0; c < Chapters; ++c)
                    bench::ExecWith(cap, {chapter(side, y, c), Year - y, S(s.app), 70000 + c, centre});
            QSqlQuery head(db), detail(db), order(db), orderDetail(db);
            head.prepare(S("INSERT INTO %1 (%2, ESER, NUM%3, %4, IDCAPITOLO, IMPINI) VALUES (?, ?, ?, ?, ?, ?)")
                             .arg(S(s.head), S(s.key), S(s.key).mid(2), S(s.date)));
            detail.prepare(S("INSERT INTO %1 (%2, %3, IDCREDDEB, IMPINI) VALUES (?, 1, ?, ?)").arg(S(s.detail), S(s.key), S(s.detailKey)));
            order.prepare(S("INSERT INTO %1 (%2, ESER, NUM%3, %4, %5, IDCAPITOLO, IMPINI) VALUES (?, ?, ?, ?, ?, ?, ?)")
                              .arg(S(s.orders), S(s.orderKey), S(s.orderKey).mid(2), S(s.orderDate), S(s.key)));
            orderDetail.prepare(S("INSERT INTO %1 (%2, %3, %4, %5, IDCREDDEB, IMPINI) VALUES (?, 1, ?, 1, ?, ?)")
                                    .arg(S(s.orderDetail), S(s.orderKey), S(s.orderDetailKey), S(s.key), S(s.detailKey)));
            const int count = Movements / 2;
            for (int n = 1; n <= count; ++n) {
                // every fifth movement is of the year before: a residue at the start
                const int y = n % 5 == 0 ? 1 : 0;
                const qint64 id = 9700000 + side * 1000000 + n;
                const qint64 amount = 10000 + n % 5000;
                const QString date = bench::SpreadDate(Year - y, n, count);
                bench::ExecWith(head, {id, Year - y, n, date, chapter(side, y, n % Chapters), amount});
                bench::ExecWith(detail, {id, creditor, amount});
                if (n % 5 == 1 || n % 5 == 0) {
                    // the order of the year: on competence, or on the residue
                    bench::ExecWith(order, {id, Year, n, bench::SpreadDate(Year, n, count, 28), id, chapter(side, y, n % Chapters), amount / 2});
                    bench::ExecWith(orderDetail, {id, id, creditor, amount / 2});
                }
            }
            ++side;
        }
        bench::CommitAndAnalyse(db);
    }
    static qint64 chapter(int side, int yearsBack, int c) { return FirstChapter + side * 10 * Chapters + yearsBack * Chapters + c; }

    QVariant scalar(const QString& sql)
    {
        QSqlQuery q(body.connection());
        q.exec(sql);
        return q.next() ? q.value(0) : QVariant();
    }
    // Both parts of the formation; the diagnostic of the first that fails.
    QString form()
    {
        for (const char* fn : {"fnPRNConsEntr", "fnPRNConsSpese"}) {
            const db::CallResult r = db::ExecuteCall(body.connection(), body.bodyUser(), S("PKSTAMPECHIUSURA"), S(fn),
                                                     {QString::number(Year), S("31/12/%1").arg(Year), S("1")});
            if (r.result != 1)
                return S("%1: %2").arg(S(fn), r.errDiag);
        }
        return QString();
    }
    int read(const QString& sql, const QVariantList& values = {}) { return bench::ReadRows(body.connection(), sql, values); }
};

Body& body()
{
    static Body b;
    return b;
}

void BM_FormTheAccountOfTheYear(benchmark::State& state)
{
    Body& b = body();
    bench::Iteration step;
    step.figure = [&] { return b.form(); };
    step.check = [&] {
        const int rows = b.scalar(S("SELECT COUNT(*) FROM CFSTAMPACONSE WHERE ESER = %1").arg(Year)).toInt() +
                         b.scalar(S("SELECT COUNT(*) FROM CFSTAMPACONSS WHERE ESER = %1 AND IDCAPITOLO >= %2").arg(Year).arg(FirstChapter)).toInt();
        state.counters["movements"] = double(Movements);
        return rows < 2 * Chapters ? S("the statements were not formed") : QString();
    };
    step.baseline = [&] {
        return bench::TimedMs([&] {
            for (const Side& s : kSides) {
                b.read(S("SELECT m.IDCAPITOLO, m.IMPINI, d.IMPINI FROM %1 m JOIN %2 d ON d.%3 = m.%3 ORDER BY m.IDCAPITOLO")
                           .arg(S(s.head), S(s.detail), S(s.key)));
                b.read(S("SELECT o.IDCAPITOLO, o.IMPINI, d.IMPINI FROM %1 o JOIN %2 d ON d.%3 = o.%3 ORDER BY o.IDCAPITOLO")
                           .arg(S(s.orders), S(s.orderDetail), S(s.orderKey)));
            }
        });
    };
    bench::RunBesideBaseline(state, step);
}
BENCHMARK(BM_FormTheAccountOfTheYear)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    db::RegisterMovementsDatabase();
    db::RegisterExpenditureDatabase();
    db::RegisterRevenueDatabase();
    db::RegisterBudgetPreparationDatabase();
    db::RegisterFinalAccountsDatabase();
    return bench::RunBenchmarks(argc, argv, Movements);
}
