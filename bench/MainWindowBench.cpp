// The wait after the log-in window's "Entra": the main window's show alone (options, menu views,
// tree, to-do list, status) and the whole log-in to it (the body's connection, the password's check
// at the stored hash's own cost, the user's rows, the options, the main window shown), on the demo
// body with the whole menu. Beside the log-in the bare reads of the rows it shows (bare_ms, ratio) and
// the password's check alone (verify_ms).
#include "bench/BenchTiming.h"
#include "database/admin/AdminDatabase.h"
#include "values/Password.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/main/FrmDMMain.h"
#include "core/main/FrmMain.h"
#include "core/main/FrmSplash.h"
#include "database/core/CoreDatabase.h"
#include "database/core/PasswordHash.h"
#include "database/core/ReminderSchema.h"
#include "database/engine/Database.h"
#include "database/engine/Sql.h"
#include "database/login/LoginDatabase.h"
#include "database/menu/MenuDatabase.h"
#include "i18n/Translations.h"
#include "testing/BodyFixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSqlQuery>
#include <QTimer>
#include <QUuid>
#include <benchmark/benchmark.h>

using namespace corvan;

namespace {

void RegisterModules()
{
    db::RegisterMenuDatabase();
    db::RegisterLoginDatabase();
    // the users' personalisations, which the main window reads at its show, as the program's schema holds them
    db::RegisterAdminDatabase();
    db::RegisterReminderDatabase();
}

// The main window's data module reaching `target` (the body) and `common` through clones of their
// connections, as the program's own connections are (a statement cache, the body's schema).
void ConnectThrough(testing::BodyFixture& body, testing::TestDatabase* common)
{
    DMMain->SetConnector([&body, common](TCVOraSession& s) {
        testing::TestDatabase& target =
            common && s.userName().compare(QLatin1String("tirm"), Qt::CaseInsensitive) == 0 ? *common : body.database();
        const QString name = QStringLiteral("b_") + QUuid::createUuid().toString(QUuid::Id128);
        QSqlDatabase db = QSqlDatabase::cloneDatabase(target.connection(), name);
        db.open();
        db::EnableStatementCache(db);
        // a clone of a PostgreSQL connection starts outside the body's schema
        if (testing::IsPostgresRun())
            QSqlQuery(db).exec(QStringLiteral("SET search_path TO \"%1\"").arg(target.schemaName()));
        return name;
    });
}

void BM_MainWindowShow(benchmark::State& state)
{
    RegisterModules();
    testing::BodyFixture body;
    for (auto _ : state) {
        state.PauseTiming();
        auto* main = new TFrmMain;
        ConnectThrough(body, nullptr);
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

// The body with the common schema and its connection row, the administrator's password stored at
// the cost the program stores it with.
struct LogInBody {
    testing::BodyFixture body;
    testing::TestDatabase common{QStringLiteral("tirm")};
    QString hash;

    LogInBody()
    {
        QSqlDatabase c = common.connection();
        db::CreateSchema(c, db::SchemaKind::Common);
        db::DemoOptions o;
        o.bodyUser = body.bodyUser();
        o.adminPassword = testing::BodyFixture::AdminPassword;
        db::LoadDemoRows(c, db::SchemaKind::Common, o);
        UseCheapestPasswordHashForTests(false);
        hash = db::HashPassword(testing::BodyFixture::AdminPassword);
        db::SqlRunner(body.connection()).exec(QStringLiteral("UPDATE CFUTENTI SET CODPWD = ? WHERE IDRUTENTE = 1"), {hash});
        UseCheapestPasswordHashForTests(true);
    }

    // The rows the log-in reads and the main window shows, read bare on the body's connection.
    double bare()
    {
        const QSqlDatabase db = body.connection();
        return bench::TimedMs([&] {
            bench::ReadRows(db, QStringLiteral("SELECT * FROM CFUTENTI"));
            bench::ReadRows(db, QStringLiteral("SELECT * FROM CFGRUTENTI"));
            bench::ReadRows(db, QStringLiteral("SELECT * FROM CFOPZIONI"));
            bench::ReadRows(db, QStringLiteral("SELECT * FROM VWCFMENUNODI WHERE IDRUTENTE = 1"));
        });
    }
};

void BM_LogInToMainWindow(benchmark::State& state)
{
    RegisterModules();
    LogInBody b;
    const auto pause = [&](const std::function<void()>& f) {
        state.PauseTiming();
        f();
        state.ResumeTiming();
    };
    double bare = 0, measured = 0, verify = 0;
    for (auto _ : state) {
        TFrmMain* main = nullptr;
        QPointer<TFormSplash> splash;
        bench::Clock::time_point t0;
        pause([&] {
            main = new TFrmMain;
            ConnectThrough(b.body, &b.common);
            main->resize(1280, 800);
            splash = new TFormSplash(main);
            // typed before the clock starts; the wait begins with the click
            QTimer::singleShot(0, splash, [&] {
                splash->EdtName->setText(QStringLiteral("admin"));
                splash->EdtPwd->setText(testing::BodyFixture::AdminPassword);
                t0 = bench::Clock::now();
                splash->BtnEntra->click();
                if (splash && splash->isVisible())
                    splash->reject();
            });
        });
        const bool in = splash->Execute();
        if (!in) {
            state.SkipWithError("the log-in failed");
            break;
        }
        main->show();
        QApplication::processEvents();
        const auto t1 = bench::Clock::now();
        measured += bench::millis(t1 - t0);
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        pause([&] {
            bare += b.bare();
            // the password's check alone, at the stored hash's cost: the part of the wait no query can cut
            verify += bench::TimedMs([&] { benchmark::DoNotOptimize(VerifyPassword(testing::BodyFixture::AdminPassword, b.hash)); });
            QStringList args{DMMain->SessionCode};
            CallStoredFunction(DMMain->Stored, QStringLiteral("pkContPerson"), QStringLiteral("fnCFUtentiDnn"), args);
            delete main;
            SwitchCaptionLanguage(QLatin1Char('0'));
            SetSessionCode(QString());
        });
    }
    bench::SetBaselineCounters(state, measured, bare);
    state.counters["verify_ms"] = verify / double(std::max<benchmark::IterationCount>(1, state.iterations()));
}

} // namespace

int LogIns = 10; // --size: the log-ins timed

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return bench::RunBenchmarks(argc, argv, LogIns, [] {
        benchmark::RegisterBenchmark("BM_LogInToMainWindow", BM_LogInToMainWindow)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(LogIns)
            ->UseManualTime();
    });
}
