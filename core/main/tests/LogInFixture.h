#pragma once
// The fixture of the log-in and main-window tests: a body with its demo rows, the common schema with
// its connection row, and the main window's data module reaching both through clones of the test
// connections.

#include "values/Formats.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVLabel.h"
#include "core/controls/CVStatusBar.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "i18n/Translations.h"
#include "core/main/FrmDMMain.h"
#include "core/main/FrmMain.h"
#include "core/main/FrmSplash.h"
#include "database/core/CoreDatabase.h"
#include "database/core/PasswordHash.h"
#include "database/engine/Database.h"
#include "database/login/LoginDatabase.h"
#include "database/menu/MenuDatabase.h"
#include "values/MultiLang.h"
#include "platform/smartcard/SmartCard.h"
#include "testing/BodyFixture.h"
#include "testing/ScriptedResponder.h"
#ifdef CORVAN_HAS_REMINDER_DB
#include "database/core/ReminderSchema.h"
#endif

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QSqlQuery>
#include <QTimer>
#include <QTreeWidget>
#include <QUuid>
#include <functional>
#include <gtest/gtest.h>

using namespace corvan;
using corvan::testing::BodyFixture;
using corvan::testing::ScriptedResponder;
using corvan::testing::TestDatabase;

namespace {

void RegisterModules()
{
    db::RegisterCoreDatabase();
    db::RegisterMenuDatabase();
    db::RegisterLoginDatabase();
#ifdef CORVAN_HAS_REMINDER_DB
    db::RegisterReminderDatabase();
#endif
}

// Runs the body in a working folder of its own, the one the program takes its files (Corvan.ini) from.
struct WorkingFolder {
    QTemporaryDir dir;
    QString previous = QDir::currentPath();
    WorkingFolder() { QDir::setCurrent(dir.path()); }
    ~WorkingFolder() { QDir::setCurrent(previous); }
    QString filePath(const QString& name) const { return dir.filePath(name); }
    // A key of the installation's settings file ("General/ModAccesso").
    void setting(const QString& key, const QString& value) const
    {
        QSettings ini(dir.filePath(QStringLiteral("Corvan.ini")), QSettings::IniFormat);
        ini.setValue(key, value);
        ini.sync();
    }
};

// A body with its demo rows, the common schema with its connection row, and the main window's data
// module reaching both through clones of the test connections.
class LogInWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterModules(); }

    LogInWindow() { makeMain(); }
    // The common schema with the demo's connection row to the body, prepared once per run.
    static corvan::testing::SchemaRecipe commonRecipe()
    {
        RegisterModules();
        return corvan::testing::ModulesRecipe(QStringLiteral("log-in-common"), db::SchemaKind::Common, [](QSqlDatabase c) {
            db::DemoOptions o;
            o.bodyUser = QStringLiteral("CORVAN021008");
            o.adminPassword = BodyFixture::AdminPassword;
            db::LoadDemoRows(c, db::SchemaKind::Common, o);
        });
    }
    // A new main window (and with it the data module) reaching the test's databases.
    void makeMain()
    {
        delete main;
        main = new TFrmMain;
        DMMain->SetConnector([this](TCVOraSession& s) {
            TestDatabase& target = s.userName().compare(QLatin1String("tirm"), Qt::CaseInsensitive) == 0 ? common : body.database();
            const QString name = QStringLiteral("clone_") + QUuid::createUuid().toString(QUuid::Id128);
            QSqlDatabase db = QSqlDatabase::cloneDatabase(target.connection(), name);
            if (!db.open())
                throw EDatabaseError(QStringLiteral("connessione non riuscita"));
            if (corvan::testing::IsPostgresRun())
                QSqlQuery(db).exec(QStringLiteral("SET search_path TO \"%1\"").arg(target.schemaName()));
            return name;
        });
    }
    ~LogInWindow() override
    {
        delete main;
        SwitchCaptionLanguage(QLatin1Char('0'));
        SetSessionCode(QString());
    }

    // Runs the log-in window; `drive` acts on it while it is modal.
    bool runLogIn(const std::function<void(TFormSplash&)>& drive)
    {
        QPointer<TFormSplash> splash = new TFormSplash(main);
        QTimer::singleShot(0, splash, [splash, drive] {
            if (splash)
                drive(*splash);
            if (splash && splash->isVisible())
                splash->reject();
        });
        return splash->Execute();
    }
    static void typeAndEnter(TFormSplash& s, const QString& user, const QString& password)
    {
        s.EdtName->setText(user);
        s.EdtPwd->setText(password);
        s.BtnEntra->click();
    }
    bool logInAsAdmin()
    {
        return runLogIn([](TFormSplash& s) { typeAndEnter(s, QStringLiteral("admin"), BodyFixture::AdminPassword); });
    }
    void setAdmin(const QString& assignment, const QVariantList& values)
    {
        db::SqlRunner(body.connection()).exec(QStringLiteral("UPDATE CFUTENTI SET ") + assignment + QStringLiteral(" WHERE IDRUTENTE = 1"), values);
    }

    // A user with a password of its own (stored as a hash), in a group that exists after this.
    void addUser(qint64 id, qint64 group, const QString& type, const QString& name, const QString& password)
    {
        db::SqlRunner sql(body.connection());
        if (sql.scalar(QStringLiteral("SELECT COUNT(*) FROM CFGRUTENTI WHERE IDRGRUTENTI = ?"), { group }).toInt() == 0)
            sql.exec(QStringLiteral("INSERT INTO CFGRUTENTI (IDRGRUTENTI, DESGRUTENTI, INDADMIN) VALUES (?, ?, 'N')"),
                { group, QStringLiteral("UFFICIO %1").arg(group) });
        sql.exec(QStringLiteral("INSERT INTO CFUTENTI (IDRUTENTE, IDRGRUTENTI, DESUTENTE, CODPWD, INDATTIVO, TIPUTENTE, FLMODPWD, FLINSAUT) "
                                "VALUES (?, ?, ?, ?, 'S', ?, 'N', 'N')"),
            { id, group, name, db::HashPassword(password), type });
    }
    bool logInAs(const QString& user, const QString& password)
    {
        return runLogIn([&](TFormSplash& s) { typeAndEnter(s, user, password); });
    }

    BodyFixture body;
    TestDatabase common { QStringLiteral("tirm"), commonRecipe() };
    TFrmMain* main = nullptr;
    ScriptedResponder boxes;
};

} // namespace
