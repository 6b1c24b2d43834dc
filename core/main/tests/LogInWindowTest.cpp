#include "core/base/Formats.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVLabel.h"
#include "core/controls/CVStatusBar.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/main/CaptionTranslator.h"
#include "core/main/FrmDMMain.h"
#include "core/main/FrmMain.h"
#include "core/main/FrmSplash.h"
#include "database/core/CoreDatabase.h"
#include "database/engine/Database.h"
#include "database/login/LoginDatabase.h"
#include "database/menu/MenuDatabase.h"
#include "testing/BodyFixture.h"
#include "testing/ScriptedResponder.h"
#ifdef CORVAN_HAS_REMINDER_DB
#include "database/core/ReminderSchema.h"
#endif

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QSqlQuery>
#include <QTimer>
#include <QTreeWidget>
#include <QUuid>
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

// A body with its demo rows, the common schema with its connection row, and the main window's data
// module reaching both through clones of the test connections.
class LogInWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterModules(); }

    LogInWindow()
    {
        QSqlDatabase c = common.connection();
        db::CreateSchema(c, db::SchemaKind::Common);
        db::DemoOptions o;
        o.bodyUser = body.bodyUser();
        o.adminPassword = BodyFixture::AdminPassword;
        db::LoadDemoRows(c, db::SchemaKind::Common, o);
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

    BodyFixture body;
    TestDatabase common { QStringLiteral("tirm") };
    TFrmMain* main = nullptr;
    ScriptedResponder boxes;
};

TEST_F(LogInWindow, AdministratorLogsInAndSeesTheMenu)
{
    bool shot = false;
    const bool ok = runLogIn([&](TFormSplash& s) {
        EXPECT_EQ(s.CBCitta->currentText(), db::DemoConnectionName);
        EXPECT_FALSE(s.CmBLingua->isHidden()); // the demo body has Italian and German
        EXPECT_TRUE(s.grab().save(QStringLiteral("login-window.png")));
        shot = true;
        typeAndEnter(s, QStringLiteral("admin"), BodyFixture::AdminPassword);
    });
    ASSERT_TRUE(ok) << (boxes.count() ? boxes.last().text.toStdString() : std::string());
    EXPECT_TRUE(shot);
    EXPECT_FALSE(GetSessionCode().isEmpty());
    EXPECT_EQ(DMMain->SessionCode, GetSessionCode());
    EXPECT_EQ(DMMain->CFUtenti->fieldByName(QStringLiteral("DESUTENTE"))->asString(), QStringLiteral("ADMIN"));
    EXPECT_EQ(DMMain->CFGruppi->fieldByName(QStringLiteral("IDRGRUTENTI"))->asInteger(), 1);
    EXPECT_FALSE(DMMain->ConnectionTIRM->connected());

    main->resize(1280, 800);
    main->show();
    const int nodes = db::SqlRunner(body.connection()).scalar(QStringLiteral("SELECT COUNT(*) FROM VWCFMENUNODI WHERE IDRUTENTE = 1")).toInt();
    ASSERT_GT(nodes, 0);
    EXPECT_EQ(main->MenuModel->Count(), nodes);
    int shown = 0;
    for (QTreeWidgetItemIterator it(main->TreeView); *it; ++it)
        ++shown;
    EXPECT_EQ(shown, nodes);
    main->TreeView->setCurrentItem(main->TreeView->topLevelItem(0));
    EXPECT_GT(main->ListView->topLevelItemCount(), 0);
    EXPECT_EQ(main->CurrentUserName, QStringLiteral("ADMIN"));
    EXPECT_TRUE(main->StatusBarScadenze->Panel(0)->text().endsWith(QStringLiteral("NESSUNA")));
    EXPECT_TRUE(main->grab().save(QStringLiteral("main-window.png")));
}

TEST_F(LogInWindow, ThreeWrongPasswordsEndTheLogIn)
{
    const bool ok = runLogIn([](TFormSplash& s) {
        for (int i = 0; i < 3 && s.isVisible(); ++i)
            typeAndEnter(s, QStringLiteral("admin"), QStringLiteral("sbagliata"));
    });
    EXPECT_FALSE(ok);
    ASSERT_EQ(boxes.count(), 3);
    EXPECT_EQ(boxes.last().text, db::WrongCredentialsText());
    EXPECT_TRUE(GetSessionCode().isEmpty());
}

TEST_F(LogInWindow, TwoWrongPasswordsThenTheRightOne)
{
    const bool ok = runLogIn([](TFormSplash& s) {
        typeAndEnter(s, QStringLiteral("admin"), QStringLiteral("sbagliata"));
        typeAndEnter(s, QStringLiteral("admin"), QStringLiteral("ancora"));
        typeAndEnter(s, QStringLiteral("admin"), BodyFixture::AdminPassword);
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(boxes.count(), 2);
}

TEST_F(LogInWindow, ExpiredUserOrPasswordGetsItsMessage)
{
    const QDate yesterday = QDate::currentDate().addDays(-1);
    for (const char* column : { "DTASCADUSER", "DTASCADPWD" }) {
        const bool user = QString::fromLatin1(column) == QLatin1String("DTASCADUSER");
        setAdmin(QStringLiteral("DTASCADUSER = ?, DTASCADPWD = ?"),
            { user ? QVariant(ToIsoDate(yesterday)) : db::NullValue(), user ? db::NullValue() : QVariant(ToIsoDate(yesterday)) });
        boxes.clear();
        EXPECT_TRUE(runLogIn([](TFormSplash& s) {
            typeAndEnter(s, QStringLiteral("admin"), BodyFixture::AdminPassword);
            EXPECT_TRUE(s.isVisible()); // a refusal leaves the window for another attempt
        }) == false);
        ASSERT_GE(boxes.count(), 1);
        const QString expected = QString::fromLatin1(column) == QLatin1String("DTASCADUSER") ? db::UserExpiredText(FormatDate(yesterday))
                                                                                             : db::PasswordExpiredText(FormatDate(yesterday));
        EXPECT_EQ(boxes.boxes().first().text, expected);
    }
}

TEST_F(LogInWindow, CancelledLogInLeavesNoWindow)
{
    EXPECT_FALSE(runLogIn([](TFormSplash& s) { s.BtnEsci->click(); }));
    EXPECT_FALSE(main->isVisible());
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
    EXPECT_TRUE(GetSessionCode().isEmpty());
}

TEST_F(LogInWindow, LanguageChangeSwitchesCaptionsAndData)
{
    ASSERT_TRUE(logInAsAdmin());
    main->show();
    EXPECT_EQ(main->LComuneCitta->text(), QStringLiteral("ESEMPIO"));
    QAction* exit = main->findChild<QAction*>(QStringLiteral("Esci"));
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->text(), QStringLiteral("Esci"));
    const QString italianNode = main->TreeView->topLevelItem(0)->text(0);

    main->FrameLang->Tedesco->trigger();
    QApplication::processEvents();
    EXPECT_EQ(DMMain->Connection->multiLangOrd().right(1), QStringLiteral("1"));
    EXPECT_EQ(exit->text(), QStringLiteral("Beenden"));
    EXPECT_EQ(main->LComuneCitta->text(), QStringLiteral("BEISPIEL"));
    EXPECT_TRUE(main->StatusUtente->Panel(1)->text().startsWith(QStringLiteral("Benutzer:")));
    const QString germanNode = main->TreeView->topLevelItem(0)->text(0);
    EXPECT_NE(germanNode, italianNode);

    main->FrameLang->Italiano->trigger();
    QApplication::processEvents();
    EXPECT_EQ(exit->text(), QStringLiteral("Esci"));
    EXPECT_EQ(main->TreeView->topLevelItem(0)->text(0), italianNode);
}

TEST_F(LogInWindow, WorkingDateIsStoredInTheSessionOrPutBack)
{
    ASSERT_TRUE(logInAsAdmin());
    main->show();
    EXPECT_EQ(DMMain->WorkDate, FormatDate(QDate::currentDate()));
    main->DtaLavoro->SetText(QStringLiteral("31/12/2024"));
    main->DtaLavoroExit();
    EXPECT_EQ(DMMain->WorkDate, QStringLiteral("31/12/2024"));
    db::SqlRunner sql(body.connection());
    EXPECT_EQ(sql.scalar(QStringLiteral("SELECT DTALAVORO FROM CFSESSIONIDATI WHERE CODSESSIONE = ?"), { DMMain->SessionCode.toLongLong() }).toString(),
        QStringLiteral("2024-12-31"));

    // a date the session refuses puts the previous one back
    boxes.clear();
    main->DtaLavoro->SetDate(QDate(2060, 1, 1));
    main->DtaLavoroExit();
    EXPECT_EQ(DMMain->WorkDate, QStringLiteral("31/12/2024"));
    EXPECT_EQ(main->DtaLavoro->GetText(), QStringLiteral("31/12/2024"));
    EXPECT_EQ(sql.scalar(QStringLiteral("SELECT DTALAVORO FROM CFSESSIONIDATI WHERE CODSESSIONE = ?"), { DMMain->SessionCode.toLongLong() }).toString(),
        QStringLiteral("2024-12-31"));
}

TEST_F(LogInWindow, ClosingAsksAndLogsOut)
{
    ASSERT_TRUE(logInAsAdmin());
    main->show();
    const qint64 code = DMMain->SessionCode.toLongLong();
    boxes.push(ResultNo);
    EXPECT_FALSE(main->close());
    EXPECT_EQ(boxes.last().text, QStringLiteral("Sicuri di voler uscire ?"));
    boxes.push(ResultYes);
    EXPECT_TRUE(main->close());
    EXPECT_FALSE(db::SqlRunner(body.connection()).scalar(QStringLiteral("SELECT DTAFINE FROM CFSESSIONI WHERE CODSESSIONE = ?"), { code }).isNull());
}

} // namespace
