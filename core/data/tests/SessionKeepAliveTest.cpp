#include "core/data/SessionKeepAlive.h"

#include "database/engine/Database.h"
#include "testing/BodyFixture.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <gtest/gtest.h>

using namespace corvan;
using corvan::testing::BodyFixture;

namespace {

class SessionKeepAliveTest : public ::testing::Test {
protected:
    SessionKeepAliveTest()
        : proc(body.connectionName(), body.bodyUser())
    {
    }

    db::SqlRunner sql() { return db::SqlRunner(body.connection()); }
    QString lastSeen(qint64 session)
    {
        return sql().scalar(QStringLiteral("SELECT DTAULTIMO FROM CFSESSIONI WHERE CODSESSIONE = ?"), { session }).toString();
    }
    void silentFor(qint64 session, int minutes)
    {
        sql().exec(QStringLiteral("UPDATE CFSESSIONI SET DTAULTIMO = ? WHERE CODSESSIONE = ?"), { db::UtcTimestamp(-minutes * 60), session });
    }
    // Lets the event loop run until `done` holds or two seconds have passed.
    bool waitFor(const std::function<bool()>& done)
    {
        QDeadlineTimer deadline(2000);
        while (!done() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return done();
    }

    BodyFixture body;
    TCVStoredProc proc;
};

// An idle program keeps its session (and its locks) by its signs of life; once it stops giving them
// (the process was killed) the session is ended after the timeout and its code refused.
TEST_F(SessionKeepAliveTest, AnIdleProgramStaysAliveAndAStoppedOneIsEndedAfterTheTimeout)
{
    const qint64 session = body.openSession();
    TSessionKeepAlive keeper(&proc);
    keeper.Start(QString::number(session), 20);
    ASSERT_TRUE(keeper.Active());
    silentFor(session, 4);
    const QString old = lastSeen(session);
    EXPECT_TRUE(waitFor([&] { return lastSeen(session) > old; })) << "no sign of life while idle";

    keeper.Stop();
    EXPECT_FALSE(keeper.Active());
    silentFor(session, 6);
    // another program's sign of life ends the silent session on the way
    const db::CallResult touch = db::ExecuteCall(body.connection(), body.bodyUser(), QStringLiteral("pkContPerson"),
        QStringLiteral("fnCFSessioniTouch"), { body.sessionText() });
    ASSERT_EQ(touch.result, 1) << touch.errDiag.toStdString();
    EXPECT_FALSE(sql().scalar(QStringLiteral("SELECT DTAFINE FROM CFSESSIONI WHERE CODSESSIONE = ?"), { session }).isNull());

    keeper.Start(QString::number(session), 20);
    EXPECT_FALSE(keeper.Touch()) << "the ended session is refused";
    EXPECT_FALSE(keeper.Active()) << "and the signs of life stop";
    const db::CallResult late = db::ExecuteCall(body.connection(), body.bodyUser(), QStringLiteral("pkContPerson"),
        QStringLiteral("fnCFSessioniTouch"), { QString::number(session) });
    EXPECT_EQ(late.errDiag, QStringLiteral("Sessione scaduta: accedere di nuovo"));
}

} // namespace
