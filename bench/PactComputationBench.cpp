// Computing the stability pact of an annex of 200 items over 20,000 chapters (--size) of a year
// with their movements: half the chapters revenue, half expenditure, four movements a chapter
// (one after the run's day) and an order on every second movement; each chapter linked to one
// item, the items taking the appropriation, the assessments (commitments) or the collections
// (payments) to the day. The figure: preparing and computing the run (fnCFStampaPatStabIniz then
// fnCFStampaPatStabCalc) as the wizard calls them. Beside it, the bare statements that read the same
// rows: the chapters, their movements and their orders. Counters: bare_ms and ratio (figure / bare).
// On SQLite by default, on PostgreSQL with CORVAN_TEST_ENGINE.

#include "bench/BenchTiming.h"
#include "database/engine/Call.h"
#include "database/expenditure/ExpenditureDatabase.h"
#include "database/final_accounts/pact/PactDatabase.h"
#include "database/movements/MovementsDatabase.h"
#include "database/revenue/RevenueDatabase.h"
#include "testing/BodyFixture.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <map>

using namespace corvan;

namespace {

int Chapters = 20000; // --size
constexpr int Items = 200;
constexpr int Year = 2031;
constexpr qint64 FirstChapter = 9700001;

QString S(const char* s) { return QString::fromUtf8(s); }

struct Body {
    corvan::testing::BodyFixture body;
    QString annex;
    // what the run must come to by amount taken ("S", "A", "I"), added up as the rows are written
    std::map<QString, qint64> expected;

    Body()
    {
        QSqlDatabase db = body.connection();
        annex = call(S("fnCFAllegPatStabIns"), {S("A"), S("Allegato"), QString::number(Year), session(), S("?")}).values.last();
        QStringList items;
        const auto takenBy = [](int i) { return i % 3 == 0 ? "S" : i % 3 == 1 ? "A" : "I"; };
        for (int i = 0; i < Items; ++i) {
            const char* taken = takenBy(i);
            items << call(S("fnCFVociPatStabIns"), {S("V%1").arg(i, 2, 36, QLatin1Char('0')).toUpper().left(3), S("Voce"), QString(), annex,
                                                    S(i < Items / 2 ? "E" : "S"), S("N"), S(taken), QString(), session(), S("?")})
                         .values.last();
        }
        db.transaction();
        QSqlQuery cap(db), link(db), acc(db), imp(db), rev(db), mand(db);
        cap.prepare(S("INSERT INTO CFCAPITOLIPEG (IDCAPITOLO, ESER, APP, UEB, CAP, ART, STANZINI, VARAUM) VALUES (?, ?, ?, 'U1', ?, 1, 100000, 500)"));
        link.prepare(S("INSERT INTO CFPATSTABPEG (IDVOCEPATSTAB, IDCAPITOLO) VALUES (?, ?)"));
        acc.prepare(S("INSERT INTO CFACCERTAMENTI (IDACC, ESER, NUMACC, DTAACC, IDCAPITOLO, IMPINI) VALUES (?, ?, ?, ?, ?, ?)"));
        imp.prepare(S("INSERT INTO CFIMPEGNI (IDIMP, ESER, NUMIMP, DTAIMP, IDCAPITOLO, IMPINI) VALUES (?, ?, ?, ?, ?, ?)"));
        rev.prepare(S("INSERT INTO CFREVERSALI (IDREV, ESER, NUMREV, DTAREV, IDACC, IDCAPITOLO, IMPINI) VALUES (?, ?, ?, ?, ?, ?, ?)"));
        mand.prepare(S("INSERT INTO CFMANDATI (IDMAND, ESER, NUMMAND, DTAMAND, IDIMP, IDCAPITOLO, IMPINI) VALUES (?, ?, ?, ?, ?, ?, ?)"));
        qint64 movement = 9700000;
        for (int c = 0; c < Chapters; ++c) {
            const bool revenue = c < Chapters / 2;
            const qint64 id = FirstChapter + c;
            bench::ExecWith(cap, {id, Year, S(revenue ? "E" : "S"), 10000 + c});
            // the chapters of a side go to that side's items
            const int item = (revenue ? 0 : Items / 2) + c % (Items / 2);
            bench::ExecWith(link, {items.at(item), id});
            const QString taken = S(takenBy(item));
            if (taken == S("S"))
                expected[taken] += 100000 + 500;
            for (int m = 0; m < 4; ++m) {
                ++movement;
                const int month = m * 2 + 1;
                const QString day = S("%1-%2-15").arg(Year).arg(month, 2, 10, QLatin1Char('0'));
                bench::ExecWith(revenue ? acc : imp, {movement, Year, movement, day, id, 1000 + m});
                if (m % 2 == 0)
                    bench::ExecWith(revenue ? rev : mand, {movement, Year, movement, day, movement, id, 500});
                // the run's day is the end of June
                if (month <= 6 && taken == S("A"))
                    expected[taken] += 1000 + m;
                if (month <= 6 && taken == S("I") && m % 2 == 0)
                    expected[taken] += 500;
            }
        }
        bench::CommitAndAnalyse(db);
    }
    QString session() const { return body.sessionText(); }
    db::CallResult call(const QString& fn, const QStringList& args)
    {
        return db::ExecuteCall(body.connection(), body.bodyUser(), S("pkPattoStab"), fn, args);
    }
    QString compute()
    {
        const QStringList run{annex + QChar(0x00A7), S("30/06/%1").arg(Year), QString(), QString::number(Year), QString::number(Year - 1), S("2"), session()};
        for (const char* fn : {"fnCFStampaPatStabIniz", "fnCFStampaPatStabCalc"}) {
            const db::CallResult r = call(S(fn), run);
            if (r.result != 1)
                return S("%1: %2").arg(S(fn), r.errDiag);
        }
        return QString();
    }
    // The run's totals by amount taken against those the rows were written for; empty when they agree.
    QString totalsDiffer()
    {
        QSqlQuery q(body.connection());
        q.exec(S("SELECT FLENTSPE, SUM(IMPESER) FROM VWPRNCFSTAMPAPATSTAB GROUP BY FLENTSPE"));
        std::map<QString, qint64> computed;
        while (q.next())
            computed[q.value(0).toString()] = q.value(1).toLongLong();
        QString differ;
        for (const auto& [taken, sum] : expected)
            if (computed[taken] != sum)
                differ += S(" %1: %2 instead of %3").arg(taken).arg(computed[taken]).arg(sum);
        return differ;
    }
    int read(const QString& sql) { return bench::ReadRows(body.connection(), sql, {}); }
};

Body& body()
{
    static Body b;
    return b;
}

void BM_ComputeThePactOfAnAnnex(benchmark::State& state)
{
    Body& b = body();
    bench::Iteration step;
    step.figure = [&] { return b.compute(); };
    step.check = [&] {
        state.counters["chapters"] = double(Chapters);
        // three movements of each chapter by the end of June, two orders
        const QString differ = b.totalsDiffer();
        return differ.isEmpty() ? QString() : S("the run's totals differ:") + differ;
    };
    step.baseline = [&] {
        return bench::TimedMs([&] {
            b.read(S("SELECT c.IDCAPITOLO, c.STANZINI, c.VARAUM, c.VARDIM FROM CFCAPITOLIPEG c JOIN CFPATSTABPEG l ON l.IDCAPITOLO = c.IDCAPITOLO"));
            b.read(S("SELECT IDCAPITOLO, IMPINI, DTAACC FROM CFACCERTAMENTI"));
            b.read(S("SELECT IDCAPITOLO, IMPINI, DTAIMP FROM CFIMPEGNI"));
            b.read(S("SELECT IDCAPITOLO, IMPINI, DTAREV FROM CFREVERSALI"));
            b.read(S("SELECT IDCAPITOLO, IMPINI, DTAMAND FROM CFMANDATI"));
        });
    };
    bench::RunBesideBaseline(state, step);
}
BENCHMARK(BM_ComputeThePactOfAnAnnex)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    db::RegisterMovementsDatabase();
    db::RegisterExpenditureDatabase();
    db::RegisterRevenueDatabase();
    db::RegisterPactDatabase();
    return bench::RunBenchmarks(argc, argv, Chapters);
}
