// The wait after a successful log-in: the main window's show (options, menu views, tree, to-do list,
// status) on the demo body with the whole menu.
#include "core/data/CVOraSession.h"
#include "core/main/FrmDMMain.h"
#include "core/main/FrmMain.h"
#include "database/core/ReminderSchema.h"
#include "database/core/CoreDatabase.h"
#include "database/engine/Sql.h"
#include "database/login/LoginDatabase.h"
#include "database/menu/MenuDatabase.h"
#include "testing/BodyFixture.h"

#include <QApplication>
#include <QSqlQuery>
#include <QUuid>
#include <benchmark/benchmark.h>

using namespace corvan;

static void BM_MainWindowShow(benchmark::State& state)
{
    db::RegisterMenuDatabase();
    db::RegisterLoginDatabase();
    db::RegisterReminderDatabase();
    testing::BodyFixture body;
    for (auto _ : state) {
        state.PauseTiming();
        auto* main = new TFrmMain;
        DMMain->SetConnector([&](TCVOraSession&) {
            const QString name = QStringLiteral("b_") + QUuid::createUuid().toString(QUuid::Id128);
            QSqlDatabase db = QSqlDatabase::cloneDatabase(body.connection(), name);
            db.open();
            db::EnableStatementCache(db); // as the program's own connections have it
            // a clone of a PostgreSQL connection starts outside the body's schema
            if (testing::IsPostgresRun())
                QSqlQuery(db).exec(QStringLiteral("SET search_path TO \"%1\"").arg(body.database().schemaName()));
            return name;
        });
        DMMain->Connection->setUserName(body.bodyUser());
        DMMain->Connection->setConnected(true);
        DMMain->BindStoredToConnection();
        DMMain->SetSessionCode(body.sessionText());
        DMMain->CFUtenti->open();
        DMMain->CFUtenti->locate(QStringLiteral("DESUTENTE"), QStringLiteral("ADMIN"));
        DMMain->CFGruppi->open();
        DMMain->CFGruppi->locate(QStringLiteral("IDRGRUTENTI"), 1);
        main->resize(1280, 800);
        state.ResumeTiming();
        main->show();
        QApplication::processEvents();
        state.PauseTiming();
        delete main;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MainWindowShow)->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
