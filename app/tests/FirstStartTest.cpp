// The program's first start on a new data folder: the administrator's password typed twice makes the
// embedded demo body, once.

#include "app/FrmPrimoAvvio.h"
#include "database/tool/AllDatabases.h"
#include "testing/ScriptedResponder.h"
#include "values/Password.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <deque>
#include <functional>
#include <gtest/gtest.h>

using corvan::TFrmPrimoAvvio;

namespace
{

// The sources hold accented text such as "può", so literals are decoded as UTF-8.
QString L(const char* s)
{
    return QString::fromUtf8(s);
}

// Gives each test its own data folder and environment. PreparaEnteDemo blocks inside the dialog's
// exec(), so the tests act on the window through steps run by a timer.
class FirstStart : public ::testing::Test
{
protected:
    using Step = std::function<void(TFrmPrimoAvvio*)>;

    // as main() does before the first start
    static void SetUpTestSuite() { corvan::db::RegisterAllDatabases(); }

    void SetUp() override
    {
        // qgetenv returns an empty array both for an unset variable and for an empty one, hence
        // the separate flag that TearDown uses to tell them apart.
        for (const char* name : { "CORVAN_DATA", "CORVAN_ENGINE", "CORVAN_ADMIN_PASSWORD", "CORVAN_SCHEMA" })
            saved.push_back({ name, qEnvironmentVariableIsSet(name), qgetenv(name) });
        ASSERT_TRUE(dir.isValid());
        // Only the path is formed here; a test that needs the folder beforehand must create it.
        data = QDir(dir.path()).filePath(L("data"));
        // the embedded engine on both test engines: the first start makes no PostgreSQL schema
        qputenv("CORVAN_DATA", QFile::encodeName(data));
        qputenv("CORVAN_ENGINE", "sqlite");
        qunsetenv("CORVAN_ADMIN_PASSWORD");
        qunsetenv("CORVAN_SCHEMA");
        // The setting outlives the test object, so TearDown switches it off again.
        corvan::UseCheapestPasswordHashForTests();
    }

    void TearDown() override
    {
        for (const Saved& s : saved) {
            if (s.set)
                qputenv(s.name, s.value);
            else
                qunsetenv(s.name);
        }
        corvan::UseCheapestPasswordHashForTests(false);
    }

    // Runs the first start; each time its window is on top the next step acts in it, and a window
    // that finds no step left is cancelled and counted.
    bool start(std::deque<Step> steps)
    {
        QTimer timer;
        timer.setInterval(20);
        // The timeouts are delivered by the dialog's own event loop while start() is still waiting
        // in PreparaEnteDemo.
        QObject::connect(&timer, &QTimer::timeout, [&] {
            auto* w = qobject_cast<TFrmPrimoAvvio*>(QApplication::activeModalWidget());
            if (!w || !w->isVisible())
                return;
            if (steps.empty()) {
                // Cancelling lets exec() return; without it a window nobody expected would hang
                // the test.
                ++unexpected;
                w->reject();
                return;
            }
            Step step = steps.front();
            // Removed before it runs: a step may process events, and a tick arriving meanwhile
            // must not take the same step twice.
            steps.pop_front();
            step(w);
        });
        timer.start();
        const bool ok = TFrmPrimoAvvio::PreparaEnteDemo();
        timer.stop();
        // Steps whose window never came: with three steps and a first one that is accepted, 2 are
        // left.
        leftOver = int(steps.size());
        return ok;
    }

    static Step typeAndConfirm(const char* password, const char* again)
    {
        // The lambda keeps the bare pointers, so the texts must outlive start(); string literals
        // do.
        return [password, again](TFrmPrimoAvvio* w) {
            // A refusal leaves this field filled but empties the repetition. Without the clear, a
            // step typing two empty texts after "Segreta-1" would compare "Segreta-1" with an
            // empty repetition and get the mismatch message.
            w->EdtPassword->clear();
            QTest::keyClicks(w->EdtPassword, QString::fromUtf8(password));
            QTest::keyClicks(w->EdtConferma, QString::fromUtf8(again));
            QTest::mouseClick(w->BtnConferma, Qt::LeftButton);
        };
    }

    QString body() const { return QDir(data).filePath(L("CORVAN021008.sqlite")); }

    // The hash the body keeps for ADMIN.
    QString adminHash() const
    {
        // Stays empty when the body cannot be opened or has no ADMIN row.
        QString hash;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(L("QSQLITE"), L("first-start-check"));
            db.setDatabaseName(body());
            // SQLite would otherwise create a missing file on opening, and the check must not
            // alter the body it looks at.
            db.setConnectOptions(L("QSQLITE_OPEN_READONLY"));
            if (db.open()) {
                QSqlQuery q(db);
                if (q.exec(L("SELECT CODPWD FROM CFUTENTI WHERE DESUTENTE = 'ADMIN'")) && q.next())
                    hash = q.value(0).toString();
            }
        }
        // The connection and the query have to be destroyed before this call, which is why they
        // live in an inner block; Qt warns of a connection still in use otherwise.
        QSqlDatabase::removeDatabase(L("first-start-check"));
        return hash;
    }

    struct Saved {
        const char* name;
        bool set;
        QByteArray value;
    };
    std::vector<Saved> saved;
    QTemporaryDir dir;
    QString data;
    int unexpected = 0;
    int leftOver = 0;
};

TEST_F(FirstStart, TwoDifferentPasswordsAreRefusedThenTheTypedOneIsAdminsAndTheBodyIsMadeOnce)
{
    corvan::testing::ScriptedResponder boxes;
    // All three steps act on one dialog, as a refusal keeps it open: the first differs, the second
    // is empty, the third is accepted. That makes two boxes, in this order.
    ASSERT_TRUE(start({ typeAndConfirm("Segreta-1", "Segreta-2"), typeAndConfirm("", ""),
        typeAndConfirm("Segreta-1", "Segreta-1") }));
    EXPECT_EQ(leftOver, 0);
    EXPECT_EQ(unexpected, 0);
    ASSERT_EQ(boxes.count(), 2);
    EXPECT_EQ(boxes.boxes()[0].text, L("Le due password non coincidono"));
    EXPECT_EQ(boxes.boxes()[1].text, L("La password dell'amministratore non può essere vuota"));
    ASSERT_TRUE(QFileInfo::exists(body()));
    const QString hash = adminHash();
    EXPECT_TRUE(corvan::VerifyPassword(L("Segreta-1"), hash));
    EXPECT_FALSE(corvan::VerifyPassword(L("Segreta-2"), hash));
    EXPECT_TRUE(QFileInfo(QDir(data).filePath(L("FattureXML/Acquisti"))).isDir());

    // the next start finds the body and asks nothing
    const QDateTime made = QFileInfo(body()).lastModified();
    // With no steps, a window would be cancelled and counted in unexpected, so the zero below
    // shows that none appeared.
    EXPECT_TRUE(start({}));
    EXPECT_EQ(unexpected, 0);
    // An unchanged time shows that the second start did not write the body again.
    EXPECT_EQ(QFileInfo(body()).lastModified(), made);
    EXPECT_TRUE(corvan::VerifyPassword(L("Segreta-1"), adminHash()));
}

TEST_F(FirstStart, GivingUpMakesNothingAndSaysNothing)
{
    corvan::testing::ScriptedResponder boxes;
    // Cancelling gives the same false as a failure; the absence of boxes is what tells them apart.
    EXPECT_FALSE(start({ [](TFrmPrimoAvvio* w) { QTest::mouseClick(w->BtnAnnulla, Qt::LeftButton); } }));
    EXPECT_EQ(leftOver, 0);
    EXPECT_EQ(boxes.count(), 0);
    EXPECT_FALSE(QFileInfo::exists(body()));
}

TEST_F(FirstStart, APasswordOfTheEnvironmentMakesTheBodyWithoutAWindow)
{
    // Set after SetUp has removed the variable; TearDown puts back the earlier state.
    qputenv("CORVAN_ADMIN_PASSWORD", "Da-ambiente-1");
    EXPECT_TRUE(start({}));
    EXPECT_EQ(unexpected, 0);
    EXPECT_TRUE(corvan::VerifyPassword(L("Da-ambiente-1"), adminHash()));
}

// A body that cannot be read is never replaced: the start stops, naming it, and asks no password.
TEST_F(FirstStart, AnUnreadableBodyIsNamedAndLeftAsItIs)
{
    ASSERT_TRUE(QDir().mkpath(data));
    QFile f(body());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Plain text lacks the header of an SQLite file, so the file exists but cannot be read as a
    // database.
    f.write("not a database, but somebody's data");
    f.close();
    corvan::testing::ScriptedResponder boxes;
    // No window was cancelled, so this false comes from the failure path, which shows exactly one
    // box carrying the tool's error text.
    EXPECT_FALSE(start({}));
    EXPECT_EQ(unexpected, 0);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(boxes.last().text.contains(L("CORVAN021008"))) << boxes.last().text.toStdString();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Comparing the whole content proves that the file was neither replaced nor appended to.
    EXPECT_EQ(f.readAll(), QByteArray("not a database, but somebody's data"));
}

} // namespace
