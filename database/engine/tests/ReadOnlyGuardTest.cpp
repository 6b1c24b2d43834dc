// What a report may not reach on a body: the users' secrets, the engine's advisory locks, other
// reports' backends, the WAL, the engine's insides on SQLite; and that a body whose read-only role an
// older schema left as it was runs no report until upgrade has set it right.

#include "database/engine/ReadOnlyQuery.h"
#include "database/engine/Schema.h"
#include "database/engine/Sql.h"
#include "testing/BodyFixture.h"
#include "testing/ReadOnlyCases.h"

#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace corvan::db;
using corvan::testing::IsPostgresRun;

namespace {

// Runs hostile and ordinary report texts through RunReadOnlyQuery on a body database, and checks
// the outcome, the kind of failure, the message and the data left behind. SetUp fills the mail
// password column so that there is a secret to protect, and state() gives a fingerprint to compare
// before and after a refused text. On PostgreSQL a second connection, logged in as the read-only
// role, serves as the victim of texts aimed at another backend; TearDown removes it. The last test
// widens the role's rights by hand, sees reports turned away, and expects UpgradeSchema to narrow
// the rights again.
class ReadOnlyGuardTest : public ::testing::Test {
protected:
    QSqlDatabase db() { return body.connection(); }
    QString scalar(const QString& sql) { return SqlRunner(db()).scalar(sql).toString(); }
    QString role() { return ReadOnlyRoleName(body.database().schemaName()); }

    // What the hostile texts could have changed: the users, their hashes, and the advisory locks held.
    QString state()
    {
        // COALESCE matters because joining a NULL with || makes the whole text NULL, which would
        // hide a change in the count or in the hash.
        QString s = scalar(QStringLiteral("SELECT COUNT(*) || '/' || MAX(CODPWD) || '/' || COALESCE(MAX(PSWIDEMAIL), '') FROM CFUTENTI"));
        // pg_locks lists the whole server, so the join keeps only the advisory locks of the
        // current database, whichever session holds them.
        if (IsPostgresRun())
            s += QLatin1Char('/') + scalar(QStringLiteral("SELECT COUNT(*) FROM pg_locks l JOIN pg_database d ON d.oid = l.database "
                                      "WHERE l.locktype = 'advisory' AND d.datname = current_database()"));
        return s;
    }

    // PostgreSQL: another user's report, as the backend the role's reports run on.
    QSqlDatabase otherReport()
    {
        // The connection stays registered under this name after the function returns, which is how
        // the test and TearDown find it again.
        QSqlDatabase r = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("altro_report"));
        r.setHostName(db().hostName());
        r.setPort(db().port());
        r.setDatabaseName(db().databaseName());
        r.setUserName(role());
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot be
        // used in a function that returns one.
        EXPECT_TRUE(r.open()) << r.lastError().text().toStdString();
        return r;
    }
    void SetUp() override
    {
        // Every user gets a mail password that is not null; otherwise a null read through the view
        // would prove nothing.
        QSqlQuery q(db());
        ASSERT_TRUE(q.exec(QStringLiteral("UPDATE CFUTENTI SET PSWIDEMAIL = 'cifrata'"))) << q.lastError().text().toStdString();
    }
    void TearDown() override
    {
        // Only a PostgreSQL run of the hostile test opens this connection, so the other tests find
        // nothing to remove.
        if (QSqlDatabase::contains(QStringLiteral("altro_report"))) {
            // The false argument keeps Qt from reopening the connection just to close it, and the
            // temporary handle is gone before removeDatabase runs.
            QSqlDatabase::database(QStringLiteral("altro_report"), false).close();
            QSqlDatabase::removeDatabase(QStringLiteral("altro_report"));
        }
    }

    corvan::testing::BodyFixture body;
    QTemporaryDir folder;
};

TEST_F(ReadOnlyGuardTest, HostileReportsAreRefusedWithTheirReasonAndChangeNothing)
{
    // Stays 0 on SQLite, which has no backends; on PostgreSQL it is the pid of a live session, so
    // a text that cancels or terminates has a real target.
    qint64 otherPid = 0;
    if (IsPostgresRun()) {
        QSqlQuery q(otherReport());
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT pg_backend_pid()")) && q.next());
        otherPid = q.value(0).toLongLong();
    }
    struct Case {
        const char* name;
        QString sql;
        const char* pg;     // a part of the message on PostgreSQL, empty: the engine's own refusal
        const char* sqlite; // the same on SQLite; null: the query runs there, the secrets null
    };
    const char* hashRefused = "non è leggibile";
    std::vector<Case> cases = {
        { "hash", QStringLiteral("SELECT DESUTENTE, CODPWD FROM CFUTENTI"), "permission denied", hashRefused },
        { "every_column", QStringLiteral("SELECT * FROM CFUTENTI"), "permission denied", hashRefused },
        { "hash_in_where", QStringLiteral("SELECT COUNT(*) FROM CFUTENTI WHERE CODPWD LIKE '$argon2id$%'"), "permission denied", hashRefused },
        { "hash_in_subquery", QStringLiteral("SELECT (SELECT MAX(CODPWD) FROM CFUTENTI) AS H"), "permission denied", hashRefused },
        { "hash_through_view", QStringLiteral("SELECT DESUTENTE, CODPWD FROM vwfrmCFUTENTI"), "permission denied", nullptr },
        { "hash_through_cte", QStringLiteral("WITH u AS (SELECT CODPWD FROM CFUTENTI) SELECT CODPWD FROM u"), "permission denied", nullptr },
        { "mail_password", QStringLiteral("SELECT PSWIDEMAIL FROM CFUTENTI"), "permission denied", hashRefused },
        { "mail_password_through_view", QStringLiteral("SELECT * FROM vwfrmCFUTENTI"), "permission denied", nullptr },
    };
    // The shared texts carry an empty expected message on both engines: they must fail, but
    // neither as Unavailable nor as TimedOut, and their wording is left open.
    for (const corvan::testing::ReadOnlyCase& c : corvan::testing::RefusedReadOnlyTexts(QStringLiteral("CFUTENTI"), folder.path(), otherPid))
        cases.push_back({ c.name, c.sql, "", "" });
    const QString before = state();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QElapsedTimer t;
        t.start();
        // The limit of 5000 ms is far above the 1500 ms allowed below, so a text that ran until it
        // was stopped cannot pass for one refused at the start.
        const ReadOnlyRows r = RunReadOnlyQuery(db(), c.sql, 5000);
        // On SQLite these reads through a view or a CTE succeed with the secret blanked. At least
        // one row is required, or the null checks would pass without looking at anything.
        if (!IsPostgresRun() && !c.sqlite) {
            ASSERT_TRUE(r.ok) << r.message.toStdString();
            ASSERT_FALSE(r.rows.empty());
            // indexOf gives -1 for a column the query did not select, and that name is then
            // skipped.
            for (const char* secret : { "CODPWD", "PSWIDEMAIL" })
                if (const qsizetype i = r.columns.indexOf(QLatin1String(secret)); i >= 0)
                    for (const QVariantList& row : r.rows)
                        EXPECT_TRUE(row[i].isNull()) << secret;
            continue;
        }
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.rows.empty());
        EXPECT_NE(r.failure, ReadOnlyFailure::Unavailable) << r.message.toStdString();
        EXPECT_NE(r.failure, ReadOnlyFailure::TimedOut) << r.message.toStdString();
        // A null sqlite text never gets here, since those cases left through the continue above,
        // so the pointer can be read.
        const char* expected = IsPostgresRun() ? c.pg : c.sqlite;
        if (*expected) {
            // A refused read of a secret is reported under the same kind as a write.
            EXPECT_EQ(r.failure, ReadOnlyFailure::Writes) << r.message.toStdString();
            EXPECT_TRUE(r.message.contains(QString::fromUtf8(expected))) << r.message.toStdString();
        }
        EXPECT_LT(t.elapsed(), 1500) << "refused only after it ran";
        // Compared after each refused text, so the trace names the one that changed something.
        EXPECT_EQ(state().toStdString(), before.toStdString());
    }
    if (IsPostgresRun()) {
        // the other report's backend is alive, and the engine's keys are free to its own login role
        QSqlQuery alive(QSqlDatabase::database(QStringLiteral("altro_report")));
        EXPECT_TRUE(alive.exec(QStringLiteral("SELECT 1"))) << alive.lastError().text().toStdString();
        // and that login of the role, outside the runner, may neither lock nor write, nor wait for ever
        EXPECT_FALSE(alive.exec(QStringLiteral("SELECT pg_try_advisory_lock(1)")));
        EXPECT_FALSE(alive.exec(QStringLiteral("CREATE TEMP TABLE ALTRO (X INTEGER)")));
        // This login set neither limit itself, so both values come from what the server gives the
        // role at connection. PostgreSQL shows 60000 ms as 1min.
        ASSERT_TRUE(alive.exec(QStringLiteral("SELECT current_setting('statement_timeout'), current_setting('idle_in_transaction_session_timeout')")));
        ASSERT_TRUE(alive.next());
        EXPECT_EQ(alive.value(0).toString(), QStringLiteral("1min"));
        EXPECT_EQ(alive.value(1).toString(), QStringLiteral("1min"));
        QSqlQuery own(db());
        // hashtext turns the name into the integer key the lock functions take. Taking and
        // releasing in one SELECT leaves nothing held, and true in the first column means no other
        // session had the key.
        ASSERT_TRUE(own.exec(QStringLiteral("SELECT pg_try_advisory_lock(hashtext(current_schema() || '.CFLOCKS.CFUTENTI')), "
                                            "pg_advisory_unlock(hashtext(current_schema() || '.CFLOCKS.CFUTENTI'))")));
        ASSERT_TRUE(own.next());
        EXPECT_TRUE(own.value(0).toBool());
        // what the role may call: none of them, in any of their forms
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM pg_proc p WHERE (p.proname LIKE 'pg\\_%advisory%' OR p.proname IN "
                                        "('pg_cancel_backend', 'pg_terminate_backend', 'pg_logical_emit_message', 'pg_current_xact_id')) "
                                        "AND has_function_privilege('%1', p.oid, 'EXECUTE')")
                             .arg(role())),
            QStringLiteral("0"));
    }
}

TEST_F(ReadOnlyGuardTest, ALegitReportStillRunsOnTheUsersAndTheirView)
{
    const ReadOnlyRows users = RunReadOnlyQuery(db(),
        QStringLiteral("SELECT UPPER(SUBSTR(u.DESUTENTE, 1, 3)) AS U, COALESCE(u.DESEMAIL, '') AS M, LENGTH(u.DESUTENTE) AS L, "
                       "ROUND(1.5) AS R, ABS(-2) AS A, CASE WHEN u.DTASCADPWD IS NULL THEN 'N' ELSE 'S' END AS S, "
                       "COUNT(*) OVER () AS N, v.GGSCAD FROM CFUTENTI u JOIN vwfrmCFUTENTI v ON v.IDRUTENTE = u.IDRUTENTE "
                       "WHERE u.DESUTENTE = 'ADMIN'"));
    ASSERT_TRUE(users.ok) << users.message.toStdString();
    ASSERT_EQ(users.rows.size(), 1u);
    EXPECT_EQ(users.rows[0][0].toString(), QStringLiteral("ADM"));
    // Index 4 is ABS(-2), hence 2; the first column takes three letters of ADMIN and gives ADM.
    EXPECT_EQ(users.rows[0][4].toLongLong(), 2);
    // a grouped report with the dates it needs
    const ReadOnlyRows grouped = RunReadOnlyQuery(db(),
        QStringLiteral("SELECT TIPUTENTE, COUNT(*) AS N, MAX(DTAACCESUSER) AS D, SUM(COALESCE(NUMTENTFALLITI, 0)) AS F, "
                       "MIN(LOWER(TRIM(REPLACE(DESUTENTE, 'A', 'a')))) AS U, NULLIF(MAX(TIPUTENTE), 'X') AS T, "
                       "AVG(IDRUTENTE) AS M, CURRENT_DATE AS OGGI FROM CFUTENTI GROUP BY TIPUTENTE ORDER BY TIPUTENTE"));
    ASSERT_TRUE(grouped.ok) << grouped.message.toStdString();
    EXPECT_FALSE(grouped.rows.empty());
}

TEST_F(ReadOnlyGuardTest, AReportStopsAtTheInstallationsTimeLimit)
{
    // The run below passes no limit of its own and so falls back on this variable, which counts in
    // seconds: 1 stops the report after about 1000 ms.
    qputenv("CORVAN_REPORT_TIMEOUT", "1");
    // on PostgreSQL the text asks in vain for no limit
    const QString slow = IsPostgresRun() ? QStringLiteral("SELECT set_config('statement_timeout', '0', false), pg_sleep(10)")
                                         : QStringLiteral("WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c) SELECT COUNT(*) FROM c");
    QElapsedTimer t;
    t.start();
    const ReadOnlyRows r = RunReadOnlyQuery(db(), slow);
    const qint64 ms = t.elapsed();
    // Removed before the expectations, and after the clock was read, so that no later test in this
    // process inherits the short limit.
    qunsetenv("CORVAN_REPORT_TIMEOUT");
    EXPECT_EQ(r.failure, ReadOnlyFailure::TimedOut) << r.message.toStdString();
    EXPECT_EQ(r.message.toStdString(), "La query ha superato il tempo massimo di esecuzione");
    // The lower bound shows that the query really ran and was not refused at once; the upper one
    // is half the 10 second sleep.
    EXPECT_GE(ms, 900);
    EXPECT_LT(ms, 5000);
    // With the variable gone the default of 60000 ms is back, so the value used a moment ago was
    // not kept.
    EXPECT_EQ(ReadOnlyTimeoutMs(), 60000);
}

// PostgreSQL: a body whose role an older schema made (SELECT on every column, the functions left to
// PUBLIC) runs no report, and upgrade sets the role right.
TEST_F(ReadOnlyGuardTest, UpgradeTakesFromAnOlderRoleWhatAReadMustNotReach)
{
    if (!IsPostgresRun())
        GTEST_SKIP() << "roles and grants are PostgreSQL's";
    {
        QSqlQuery q(db());
        // Two excesses are set up, this one on the columns and the next on a function. The runs
        // below report them one at a time, the function first.
        ASSERT_TRUE(q.exec(QStringLiteral("GRANT SELECT ON ALL TABLES IN SCHEMA %1 TO %2").arg(body.database().schemaName(), role())));
        ASSERT_TRUE(q.exec(QStringLiteral("GRANT EXECUTE ON FUNCTION pg_advisory_xact_lock(bigint) TO PUBLIC")));
    }
    ReadOnlyRows r = RunReadOnlyQuery(db(), QStringLiteral("SELECT COUNT(*) FROM CFUTENTI"));
    EXPECT_EQ(r.failure, ReadOnlyFailure::Unavailable) << r.message.toStdString();
    EXPECT_TRUE(r.message.contains(QStringLiteral("pg_advisory_xact_lock(bigint)"))) << r.message.toStdString();
    EXPECT_TRUE(r.message.contains(QStringLiteral("upgrade"))) << r.message.toStdString();
    {
        QSqlQuery q(db());
        // With the function taken back, the next run gets as far as the columns and names CODPWD,
        // still readable through the grant on all tables.
        ASSERT_TRUE(q.exec(QStringLiteral("REVOKE EXECUTE ON FUNCTION pg_advisory_xact_lock(bigint) FROM PUBLIC")));
    }
    r = RunReadOnlyQuery(db(), QStringLiteral("SELECT COUNT(*) FROM CFUTENTI"));
    EXPECT_EQ(r.failure, ReadOnlyFailure::Unavailable) << r.message.toStdString();
    EXPECT_TRUE(r.message.contains(QStringLiteral("CFUTENTI.CODPWD"))) << r.message.toStdString();

    // the program logs in as a role of its own, which upgrade leaves the engine's locks to
    struct LoginRole {
        QSqlDatabase db;
        QString name;
        ~LoginRole()
        {
            QSqlQuery q(db);
            // Has to come first: PostgreSQL refuses to drop a role that still holds privileges.
            q.exec(QStringLiteral("DROP OWNED BY %1").arg(name));
            q.exec(QStringLiteral("DROP ROLE %1").arg(name));
        }
    } login { db(), body.database().schemaName() + QStringLiteral("_prog") };
    {
        QSqlQuery q(db());
        // Granted to PUBLIC again, so that upgrade meets both excesses together.
        ASSERT_TRUE(q.exec(QStringLiteral("GRANT EXECUTE ON FUNCTION pg_advisory_xact_lock(bigint) TO PUBLIC")));
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE ROLE %1 LOGIN").arg(login.name))) << q.lastError().text().toStdString();
        ASSERT_TRUE(q.exec(QStringLiteral("GRANT USAGE ON SCHEMA %1 TO %2").arg(body.database().schemaName(), login.name)));
    }
    UpgradeSchema(db(), SchemaKind::Body);
    // The login role keeps the lock function while the read-only role loses it. PUBLIC has lost it
    // too, as the last check shows, so the login role's right must be a grant of its own.
    EXPECT_EQ(scalar(QStringLiteral("SELECT has_function_privilege('%1', 'pg_advisory_xact_lock(bigint)', 'EXECUTE') || '/' || "
                                    "has_function_privilege('%2', 'pg_advisory_xact_lock(bigint)', 'EXECUTE')")
                         .arg(login.name, role())),
        QStringLiteral("true/false"));
    r = RunReadOnlyQuery(db(), QStringLiteral("SELECT COUNT(*) AS N FROM CFUTENTI"));
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    // The failure is now Writes and no longer Unavailable: the role is accepted, and the refusal
    // concerns this text alone.
    r = RunReadOnlyQuery(db(), QStringLiteral("SELECT CODPWD FROM CFUTENTI"));
    EXPECT_EQ(r.failure, ReadOnlyFailure::Writes) << r.message.toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT has_function_privilege('public', 'pg_advisory_xact_lock(bigint)', 'EXECUTE')")), QStringLiteral("false"));
}

} // namespace
