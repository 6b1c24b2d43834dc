// The acts dialog re-filtered over a body with 100,000 acts (3 types, 26 years), on SQLite: the
// user types type, number and year (one act), only a year (a first block of many), or a year that
// holds no act. Each iteration re-filters the dialog's list, as a change of a filter edit does, and
// then runs the bare statement of the same selection with the same values, reading as many rows as
// the list shows; counters: bare_us, ratio (dialog / bare) and rows_shown.
//
// What keeps it fast: the year is searched as the range of its dates, which the index of CFATTI on
// DTAATTO serves (the year column of the view, a SUBSTR of the date, made a year without acts scan
// every act: about 180 ms); type and number go through the index on (IDTIPOATTO, NUMATTO).

#include "bench/BenchTiming.h"
#include "bench/SessionBody.h"
#include "core/controls/CVEdit.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "database/engine/Sql.h"
#include "database/movements/MovementsDatabase.h"
#include "movements/DMGestGenerale.h"
#include "movements/FrmDlgAtti.h"
#include "testing/BodyFixture.h"

#include <QApplication>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

using namespace corvan;
using namespace corvan::movements;

namespace {

using Clock = std::chrono::steady_clock;
int Acts = 100000; // --size

struct Body : bench::SessionBody {
    std::unique_ptr<TDMGestGenerale> dm;

    Body()
    {
        dm = std::make_unique<TDMGestGenerale>();
        dm->SetSession(&session, &proc);
        QSqlDatabase db = body.connection();
        db.transaction();
        QSqlQuery q(db);
        q.prepare(QStringLiteral("INSERT INTO CFATTI (IDATTO, IDTIPOATTO, NUMATTO, DTAATTO, OGGETTO, TMSLOCK) VALUES (?, ?, ?, ?, ?, 'B')"));
        int numbers[5][26] = {};
        const int kinds[] = {1, 2, 4}; // not type 3, which asks for a centre
        for (int i = 0; i < Acts; ++i) {
            const int type = kinds[i % 3];
            const int year = (i / 3) % 26;
            q.addBindValue(100000 + i);
            q.addBindValue(type);
            q.addBindValue(++numbers[type][year]);
            q.addBindValue(QStringLiteral("%1-%2-%3").arg(2000 + year).arg(1 + i % 12, 2, 10, QLatin1Char('0')).arg(1 + i % 28, 2, 10, QLatin1Char('0')));
            q.addBindValue(QStringLiteral("Atto di prova %1").arg(i));
            q.exec();
        }
        bench::CommitAndAnalyse(db);
    }
};

Body& body()
{
    static Body b;
    return b;
}

void BM_ActsDialogRefilter(benchmark::State& state, const char* type, const char* number, const char* year)
{
    Body& b = body();
    b.dm->RipristinaQuery();
    b.dm->CfAtti->open();
    TFormDlgAtti dialog;
    dialog.Open();
    dialog.EdtTipoAttoFlt->SetText(QString::fromLatin1(type));
    dialog.EdtNumAttoFlt->SetText(QString::fromLatin1(number));
    dialog.EdtAnnoAttoFlt->SetText(QString::fromLatin1(year));
    // the bare selection of the dialog's filter
    QString where = QStringLiteral("IDTIPOATTO >= 0");
    QVariantList values;
    if (*type) {
        where += QStringLiteral(" AND IDTIPOATTO = ?");
        values << QString::fromLatin1(type).toLongLong();
    }
    if (*number) {
        where += QStringLiteral(" AND NUMATTO = ?");
        values << QString::fromLatin1(number).toLongLong();
    }
    if (*year) {
        where += QStringLiteral(" AND DTAATTO >= ? AND DTAATTO <= ?");
        values << QString::fromLatin1(year) + QStringLiteral("-01-01") << QString::fromLatin1(year) + QStringLiteral("-12-31");
    }
    const QString bare = QStringLiteral("SELECT * FROM VWFRMCFATTI WHERE ") + where;
    Clock::duration dialogTime{}, bareTime{};
    qint64 n = 0;
    int rows = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        dialog.ApplySearch();
        rows = b.dm->CfAtti->fetchedRecordCount();
        const auto t1 = Clock::now();
        QSqlQuery q(b.body.connection());
        q.setForwardOnly(true);
        q.prepare(bare);
        for (const QVariant& v : values)
            q.addBindValue(v);
        q.exec();
        for (int r = 0; r < rows && q.next(); ++r)
            benchmark::DoNotOptimize(q.value(0));
        const auto t2 = Clock::now();
        dialogTime += t1 - t0;
        bareTime += t2 - t1;
        ++n;
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    const double dialogUs = std::chrono::duration<double, std::micro>(dialogTime).count() / double(n);
    const double bareUs = std::chrono::duration<double, std::micro>(bareTime).count() / double(n);
    state.counters["bare_us"] = bareUs;
    state.counters["ratio"] = dialogUs / bareUs;
    state.counters["rows_shown"] = rows;
    dialog.done(0);
}
BENCHMARK_CAPTURE(BM_ActsDialogRefilter, type_number_year, "2", "12", "2009")->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK_CAPTURE(BM_ActsDialogRefilter, year, "", "", "2009")->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK_CAPTURE(BM_ActsDialogRefilter, empty_year, "", "", "1990")->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    db::RegisterMovementsDatabase();
    return bench::RunBenchmarks(argc, argv, Acts);
}
