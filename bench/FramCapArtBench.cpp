// The chapter frame of the movement forms over a year of 5,000 chapters: opening it (Inizializza)
// and placing it on a chapter of an existing movement (PosizionaCapitolo) on either page, each beside
// the bare statement that reads the same rows on the same connection: the year's chapters read to the
// end for the opening, the one chapter's row for the placing. The time is the frame's; the counters:
// bare_ms and ratio (frame / bare). On SQLite by default, on PostgreSQL with CORVAN_TEST_ENGINE.

#include "budget/structure/FramCapArt.h"
#include "core/controls/CVEdit.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "database/budget/structure/BudgetStructureDatabase.h"
#include "database/economic/EconomicDatabase.h"
#include "testing/BodyFixture.h"

#include <QApplication>
#include <QDate>
#include <QSqlQuery>
#include <QTabWidget>
#include <benchmark/benchmark.h>

#include <chrono>

using namespace corvan;
using namespace corvan::budget;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int Chapters = 5000;

double millis(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Plan {
    corvan::testing::BodyFixture body;
    TCVOraSession session;
    TCVStoredProc proc;
    int year = QDate::currentDate().year();
    QString middle; // a chapter half-way through the year's list

    Plan()
    {
        session.setConnectionName(body.connectionName());
        session.setUserName(body.bodyUser());
        session.setConnected(true);
        proc = TCVStoredProc(body.connectionName(), body.bodyUser());
        SetSessionCode(body.sessionText());
        QSqlDatabase db = body.connection();
        QSqlQuery codes(db);
        codes.exec(QStringLiteral("SELECT CODCDR FROM CFCENTRIRESPONSABILITA ORDER BY CODCDR"));
        QList<qint64> assignments;
        while (codes.next())
            assignments << codes.value(0).toLongLong();
        db.transaction();
        QSqlQuery reg(db), cap(db);
        reg.prepare(QStringLiteral("INSERT INTO CFANAGRAFICACAPITOLI (APP, CAP, ART, ID, DESANAGRCAP) VALUES (?, ?, ?, ?, ?)"));
        cap.prepare(QStringLiteral("INSERT INTO CFCAPITOLIPEG (IDCAPITOLO, ESER, APP, CAP, ART, UEB, CODVOCE, CODCDR, STANZINI, FLCOPFPLUR) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 'N')"));
        // every chapter and article under two UEBs, the second under two centres: 2,000 register rows
        const char* const uebs[] = {"1010203", "1010302"};
        int n = 0;
        for (int c = 0; n < Chapters; ++c) {
            const QString app = c % 5 == 0 ? QStringLiteral("E") : QStringLiteral("S");
            const int number = 2000 + c / 2;
            const int art = 1 + c % 2;
            reg.addBindValue(app);
            reg.addBindValue(number);
            reg.addBindValue(art);
            reg.addBindValue(app + QString::number(number).rightJustified(8, QLatin1Char('0')) + QString::number(art).rightJustified(3, QLatin1Char('0')));
            reg.addBindValue(QStringLiteral("Capitolo %1/%2‡Kapitel %1/%2").arg(number).arg(art));
            reg.exec();
            for (int u = 0; u < 3 && n < Chapters; ++u, ++n) {
                cap.addBindValue(100000 + n);
                cap.addBindValue(year);
                cap.addBindValue(app);
                cap.addBindValue(number);
                cap.addBindValue(art);
                cap.addBindValue(QString::fromLatin1(uebs[u == 0 ? 0 : 1]));
                cap.addBindValue(u == 0 ? QStringLiteral("301") : QStringLiteral("201"));
                cap.addBindValue(assignments.at((c + u) % assignments.size()));
                cap.addBindValue(qint64(100000 + n));
                cap.exec();
            }
        }
        db.commit();
        QSqlQuery(db).exec(QStringLiteral("ANALYZE"));
        QSqlQuery m(db);
        m.prepare(QStringLiteral("SELECT IDCAPITOLO FROM CFCAPITOLIPEG WHERE ESER = ? AND APP = 'S' ORDER BY CAP, ART, UEB"));
        m.addBindValue(year);
        m.exec();
        for (int i = 0; m.next(); ++i)
            if (i == Chapters * 4 / 10)
                middle = m.value(0).toString();
    }
};

Plan& plan()
{
    static Plan p;
    return p;
}

double bareMs(const QString& sql, const QVariantList& values)
{
    const auto t0 = Clock::now();
    QSqlQuery q(plan().body.connection());
    q.setForwardOnly(true);
    q.prepare(sql);
    for (const QVariant& v : values)
        q.addBindValue(v);
    q.exec();
    int rows = 0;
    while (q.next())
        ++rows;
    benchmark::DoNotOptimize(rows);
    return millis(Clock::now() - t0);
}

void Report(benchmark::State& state, double frame, double bare)
{
    state.counters["bare_ms"] = bare / double(state.iterations());
    state.counters["ratio"] = bare > 0 ? frame / bare : 0;
}

// Opening the frame on the year (the host's Inizializza when it is shown).
void BM_FrameOpens(benchmark::State& state)
{
    Plan& p = plan();
    double frame = 0, bare = 0;
    for (auto _ : state) {
        TFramCapArt f(&p.session, &p.proc);
        const auto t0 = Clock::now();
        f.Inizializza(QStringLiteral("S"), QString::number(p.year));
        const auto t1 = Clock::now();
        frame += millis(t1 - t0);
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        bare += bareMs(QStringLiteral("SELECT * FROM VWFRMCFCAPITOLIPEG WHERE ESER = ? AND APP = ?"), {p.year, QStringLiteral("S")});
        f.ChiudiDataset();
    }
    Report(state, frame, bare);
}
BENCHMARK(BM_FrameOpens)->UseManualTime()->Unit(benchmark::kMillisecond);

// Placing the open frame on a chapter, on the page by centre (0) or by chapter (1).
void BM_FramePlacesAChapter(benchmark::State& state)
{
    Plan& p = plan();
    TFramCapArt f(&p.session, &p.proc);
    f.Inizializza(QStringLiteral("S"), QString::number(p.year));
    f.PCCapitolo->setCurrentIndex(int(state.range(0)));
    double frame = 0, bare = 0;
    for (auto _ : state) {
        f.PosizionaCapitolo(QString());
        const auto t0 = Clock::now();
        f.PosizionaCapitolo(p.middle);
        const auto t1 = Clock::now();
        if (f.IdCapitolo->GetText() != p.middle)
            state.SkipWithError("the frame was not placed");
        frame += millis(t1 - t0);
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        bare += bareMs(QStringLiteral("SELECT * FROM VWFRMCFCAPITOLIPEG WHERE IDCAPITOLO = ?"), {p.middle.toLongLong()});
    }
    Report(state, frame, bare);
    f.ChiudiDataset();
}
BENCHMARK(BM_FramePlacesAChapter)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    db::RegisterEconomicDatabase();
    db::RegisterBudgetStructureDatabase();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
