/*
 * Checks password hashing, the demo rows of a body and of the common schema, and the sessions,
 * locks and options of "pkContPerson". The tests with a body call the functions by name with text
 * arguments, then read the tables directly to confirm what was stored. The lock tests set a second
 * session against the fixture's own, both on one connection. A lock call needs the option's
 * current TMSLOCK, so each of these tests reads it first.
 */
#include "database/core/CoreDatabase.h"
#include "database/core/PasswordHash.h"
#include "database/engine/Database.h"
#include "testing/BodyFixture.h"

#include <QDate>
#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace corvan;
using namespace corvan::db;
using corvan::testing::BodyFixture;

namespace {

TEST(PasswordHashTest, StoresASaltedHashThatOnlyTheRightPasswordMatches)
{
    // Set before the first hash, so that both hashes below are made at the test cost.
    corvan::testing::UseTestPasswordHashCost();
    const QString a = HashPassword(QStringLiteral("Segreto è 1"));
    const QString b = HashPassword(QStringLiteral("Segreto è 1"));
    EXPECT_TRUE(a.startsWith(QStringLiteral("$argon2id$")));
    EXPECT_FALSE(a.contains(QStringLiteral("Segreto")));
    EXPECT_NE(a, b) << "each hash has its own salt";
    EXPECT_TRUE(VerifyPassword(a, QStringLiteral("Segreto è 1")));
    // Differs from the stored password only in the case of its first letter.
    EXPECT_FALSE(VerifyPassword(a, QStringLiteral("segreto è 1")));
    // An empty hash is no match even for an empty password.
    EXPECT_FALSE(VerifyPassword(QString(), QString()));
}

// GoogleTest builds this class anew for each test, and body with it, so sessions and changed
// options are not carried over in the object.
class CoreDatabaseTest : public ::testing::Test {
protected:
    SqlRunner sql() { return SqlRunner(body.connection()); }
    CallResult call(const QString& fn, const QStringList& args)
    {
        // Arguments go by position, and output parameters take a place as well: the empty last
        // argument of the lock and insert calls below is such a place.
        return ExecuteCall(body.connection(), body.bodyUser(), QStringLiteral("pkContPerson"), fn, args);
    }
    BodyFixture body;
};

TEST_F(CoreDatabaseTest, TheDemoBodyHasItsOptionsGroupsAndAHashedAdministrator)
{
    SqlRunner s = sql();
    // Four language versions are joined by three separators, so the two empty ones at the end show
    // as "‡‡".
    EXPECT_EQ(s.scalar(QStringLiteral("SELECT ") + MlJoinSql(QStringLiteral("OPZIONE")) + QStringLiteral(" FROM CFOPZIONI WHERE DESOPZIONE = 'NOMENTE'")).toString(),
        QStringLiteral("ESEMPIO‡BEISPIEL‡‡"));
    EXPECT_EQ(s.scalar(QStringLiteral("SELECT OPZIONE FROM CFOPZIONI WHERE DESOPZIONE = 'ORDCOLLANG'")).toString(), QStringLiteral("0S1-----"));
    // Counting from 0, mid(6, 6) takes characters 7 to 12: "021008" from "CORVAN021008".
    EXPECT_EQ(s.scalar(QStringLiteral("SELECT OPZIONE FROM CFOPZIONI WHERE DESOPZIONE = 'CODISTAT'")).toString(), body.bodyUser().mid(6, 6));
    EXPECT_EQ(s.scalar(QStringLiteral("SELECT INDADMIN FROM CFGRUTENTI WHERE IDRGRUTENTI = 1")).toString(), QStringLiteral("S"));
    EXPECT_EQ(s.scalar(QStringLiteral("SELECT DESGRUTENTI FROM CFGRUTENTI WHERE IDRGRUTENTI = 0")).toString(), QStringLiteral("NON ASSEGNATI"));

    const QString hash = s.scalar(QStringLiteral("SELECT CODPWD FROM CFUTENTI WHERE DESUTENTE = 'ADMIN'")).toString();
    EXPECT_TRUE(VerifyPassword(hash, BodyFixture::AdminPassword));
    EXPECT_FALSE(hash.contains(BodyFixture::AdminPassword));

    // The forms' view joins the description and counts the days to the expiries.
    s.exec(QStringLiteral("UPDATE CFUTENTI SET DTASCADPWD = ?, DTASCADUSER = ? WHERE IDRUTENTE = 1"),
        { QDate::currentDate().addDays(10).toString(Qt::ISODate), QDate::currentDate().addDays(-3).toString(Qt::ISODate) });
    // The day counts are signed: an expiry ten days ahead gives 10, one three days past gives -3.
    QSqlQuery q = s.query(QStringLiteral("SELECT DESESTESA, GGSCAD, GGSCADUSER FROM vwfrmCFUTENTI WHERE IDRUTENTE = 1"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("Amministratore‡Administrator‡‡"));
    EXPECT_EQ(q.value(1).toInt(), 10);
    EXPECT_EQ(q.value(2).toInt(), -3);
}

TEST_F(CoreDatabaseTest, SessionsAreOpenedByUserNameAndLogOutReleasesEverything)
{
    // The lower-case name must find the user ADMIN, and the computer name given here returns in
    // the refusal message below.
    const qint64 other = OpenUserSession(body.connection(), QStringLiteral("admin"), QStringLiteral("PC09"));
    EXPECT_NE(other, body.sessionCode());
    EXPECT_THROW(OpenUserSession(body.connection(), QStringLiteral("NESSUNO")), DbError);
    // Disabling the user stops new sessions only: both sessions already open go on to call the
    // lock function below.
    sql().exec(QStringLiteral("UPDATE CFUTENTI SET INDATTIVO = 'N' WHERE IDRUTENTE = 1"));
    EXPECT_THROW(OpenUserSession(body.connection(), QStringLiteral("ADMIN")), DbError);

    const QString stamp = sql().scalar(QStringLiteral("SELECT TMSLOCK FROM CFOPZIONI WHERE DESOPZIONE = 'NOMENTE'")).toString();
    CallResult r = call(QStringLiteral("fncfOpzioniRLkDph"), { QStringLiteral("NOMENTE"), QString::number(other), stamp, QString() });
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    // The same option and the same valid stamp, but from the fixture's session: only the lock held
    // by the other one can cause this refusal.
    r = call(QStringLiteral("fncfOpzioniRLkDph"), { QStringLiteral("NOMENTE"), body.sessionText(), stamp, QString() });
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.errDiag, QStringLiteral("Record in uso dall'utente ADMIN sulla postazione PC09"));

    // Logging out removes the session's locks but keeps its row, now with an end date; a later
    // touch must fail rather than revive it.
    ASSERT_EQ(call(QStringLiteral("fnCFUtentiDnn"), { QString::number(other) }).result, 1);
    EXPECT_EQ(sql().scalar(QStringLiteral("SELECT COUNT(*) FROM CFLOCKS")).toInt(), 0);
    EXPECT_FALSE(sql().scalar(QStringLiteral("SELECT DTAFINE FROM CFSESSIONI WHERE CODSESSIONE = ?"), { other }).isNull());
    EXPECT_EQ(call(QStringLiteral("fnCFSessioniTouch"), { QString::number(other) }).result, 0);
    // The stamp read at the start still serves, because the option was locked but never changed.
    EXPECT_EQ(call(QStringLiteral("fncfOpzioniRLkDph"), { QStringLiteral("NOMENTE"), body.sessionText(), stamp, QString() }).result, 1);
}

TEST_F(CoreDatabaseTest, TheBodysTimeoutOptionDecidesWhenAnUnseenSessionLosesItsLocks)
{
    const qint64 other = body.openSession(QStringLiteral("ADMIN"), QStringLiteral("PC09"));
    const QString stamp = sql().scalar(QStringLiteral("SELECT TMSLOCK FROM CFOPZIONI WHERE DESOPZIONE = 'NOMENTE'")).toString();
    ASSERT_EQ(call(QStringLiteral("fncfOpzioniRLkDph"), { QStringLiteral("NOMENTE"), QString::number(other), stamp, QString() }).result, 1);
    // Moves the last sign of life back 180 seconds, so the test need not wait for the session to
    // grow old.
    sql().exec(QStringLiteral("UPDATE CFSESSIONI SET DTAULTIMO = ? WHERE CODSESSIONE = ?"), { UtcTimestamp(-3 * 60), other });

    EXPECT_EQ(call(QStringLiteral("fncfOpzioniRLkDph"), { QStringLiteral("NOMENTE"), body.sessionText(), stamp, QString() }).result, 0)
        << "three minutes are within the default of five";
    // With the limit at two minutes, the same three minutes of silence are too long and the lock
    // passes to the fixture's session.
    sql().exec(QStringLiteral("UPDATE CFOPZIONI SET OPZIONE = '2' WHERE DESOPZIONE = 'TIMEOUTSESSIONE'"));
    EXPECT_EQ(call(QStringLiteral("fncfOpzioniRLkDph"), { QStringLiteral("NOMENTE"), body.sessionText(), stamp, QString() }).result, 1);
}

TEST_F(CoreDatabaseTest, OptionsAreWrittenWithTheirLanguageVersions)
{
    CallResult r = call(QStringLiteral("fncfOpzioniIns"), { QStringLiteral("STEMMA"), QStringLiteral("stemma.bmp‡wappen.bmp"), QStringLiteral("Stemma"), body.sessionText(), QString() });
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    // Index 4 is the fifth argument, the output place, which returns the option's name.
    EXPECT_EQ(r.values.value(4), QStringLiteral("STEMMA"));
    const QString stamp = sql().scalar(QStringLiteral("SELECT TMSLOCK FROM CFOPZIONI WHERE DESOPZIONE = 'STEMMA'")).toString();
    // The update works under a held lock, so the stamp of the new row is read and the lock taken
    // first.
    ASSERT_EQ(call(QStringLiteral("fncfOpzioniRLkDph"), { QStringLiteral("STEMMA"), body.sessionText(), stamp, QString() }).result, 1);
    // The new value has no separator: it replaces "stemma.bmp" and must also clear "wappen.bmp"
    // from OPZIONE__1.
    r = call(QStringLiteral("fncfOpzioniUpd"), { QStringLiteral("STEMMA"), QStringLiteral("nuovo.bmp"), QStringLiteral("Stemma"), body.sessionText() });
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    QSqlQuery q = sql().query(QStringLiteral("SELECT OPZIONE, OPZIONE__1 FROM CFOPZIONI WHERE DESOPZIONE = 'STEMMA'"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("nuovo.bmp"));
    EXPECT_TRUE(q.value(1).isNull()) << "a value of one version leaves the other languages empty";
}

TEST(CommonSchemaTest, HoldsTheDemoConnectionWithoutAPassword)
{
    // The modules must be declared before CreateSchema, which builds the schema from them. This
    // test stands outside the fixture because it needs the common schema, not a body's.
    RegisterCoreDatabase();
    corvan::testing::TestDatabase tirm(QStringLiteral("tirm"));
    QSqlDatabase db = tirm.connection();
    CreateSchema(db, SchemaKind::Common);
    DemoOptions options;
    options.adminPassword = QStringLiteral("x");
    LoadDemoRows(db, SchemaKind::Common, options);
    QSqlQuery q = SqlRunner(db).query(QStringLiteral("SELECT DESCONNESSIONE, USERNAME, PWD, CODAPPLICATIVO FROM CFCONNESSIONI"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), DemoConnectionName);
    EXPECT_EQ(q.value(1).toString(), DemoBodyUser);
    EXPECT_TRUE(q.value(2).isNull());
    EXPECT_EQ(q.value(3).toString(), QStringLiteral("S"));
    // Exactly one connection is expected, so a second row would fail here.
    EXPECT_FALSE(q.next());
    // The users' table belongs to a body's schema and must not appear in the common one.
    EXPECT_FALSE(SqlRunner(db).tableExists(QStringLiteral("CFUTENTI")));
}

} // namespace
