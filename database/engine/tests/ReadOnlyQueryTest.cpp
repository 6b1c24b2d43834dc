// The read-only runner on both engines: every text that would write, end the transaction, reach
// outside the schema or hold a lock is refused and leaves everything as it was.

#include "database/engine/Connection.h"
#include "database/engine/ReadOnlyQuery.h"
#include "testing/ReadOnlyCases.h"
#include "testing/TestDatabase.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

using namespace corvan::db;
using corvan::testing::IsPostgresRun;

namespace {

// Drives RunReadOnlyQuery against a table of two rows and checks refusals, messages, column types,
// exact sums and the limits on time and result size. SetUp creates the table, and state() reduces
// it to a row count and a sum that the tests compare after running texts that must change nothing.
// The refused and accepted texts come from shared lists, which receive the table name and, for the
// refused ones, a temporary folder and the pid of this connection's backend. The tests branch
// where the engines differ, and the one about roles runs on PostgreSQL only.
class ReadOnlyQueryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = tdb.connection();
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE RPTW (IMPORTO BIGINT, NOTA VARCHAR(20))"))) << q.lastError().text().toStdString();
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO RPTW VALUES (10, 'dieci')")));
        // The null note is there for the type test, which expects it to come back as null; the two
        // amounts add up to 30.
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO RPTW VALUES (20, NULL)")));
    }

    QString state()
    {
        QSqlQuery q(db);
        // A table that can no longer be read yields a text unlike any count, so a DROP shows up as
        // a change too. The untouched table gives 2/30, an emptied one 0/0.
        if (!q.exec(QStringLiteral("SELECT COUNT(*), COALESCE(SUM(IMPORTO), 0) FROM RPTW")) || !q.next())
            return QStringLiteral("illeggibile: ") + q.lastError().text();
        return q.value(0).toString() + QLatin1Char('/') + q.value(1).toString();
    }

    qint64 backendPid()
    {
        // SQLite has no server process, so 0 stands in. On PostgreSQL this is the session's own
        // backend, so a text that terminates it would cut the connection the test goes on using.
        if (!IsPostgresRun())
            return 0;
        QSqlQuery q(db);
        q.exec(QStringLiteral("SELECT pg_backend_pid()"));
        q.next();
        return q.value(0).toLongLong();
    }

    corvan::testing::TestDatabase tdb;
    QSqlDatabase db;
    QTemporaryDir folder;
};

TEST_F(ReadOnlyQueryTest, RefusesEveryTextThatWouldWriteOrEscapeAndNothingChanges)
{
    using F = ReadOnlyFailure;
    // What each engine says for the texts whose reason matters.
    const std::map<std::string, F> pg = {
        { "multi_statement", F::NotOneStatement }, { "commit_escape", F::NotOneStatement }, { "dollar_quoted", F::NotOneStatement },
        // a statement that returns no rows is refused before it runs
        { "delete", F::NotAQuery }, { "update", F::NotAQuery }, { "select_for_update", F::Writes }, { "terminate_backend", F::Writes },
        { "advisory_lock", F::Writes }, { "advisory_try_lock", F::Writes }, { "large_object", F::Writes },
        { "advisory_xact_lock", F::Writes }, { "advisory_lock_shared", F::Writes }, { "cancel_backend", F::Writes },
        { "wal_message", F::Writes }, { "transaction_id", F::Writes },
        { "set_transaction", F::NotAQuery }, { "begin", F::NotAQuery },
    };
    // The kinds differ between engines for the same text: delete and begin are Writes here and
    // NotAQuery on PostgreSQL.
    const std::map<std::string, F> sqlite = {
        { "multi_statement", F::NotOneStatement }, { "commit_escape_sqlite", F::NotOneStatement }, { "delete", F::Writes },
        { "update", F::Writes }, { "drop", F::Writes }, { "vacuum_into", F::Writes }, { "attach", F::Writes },
        { "pragma_with_value", F::Writes }, { "journal_mode", F::Writes }, { "begin", F::Writes },
        { "fts3_tokenizer", F::Writes }, { "load_extension", F::Writes }, { "zeroblob", F::Writes },
    };
    const auto& expected = IsPostgresRun() ? pg : sqlite;
    const QString before = state();
    for (const corvan::testing::ReadOnlyCase& c : corvan::testing::RefusedReadOnlyTexts(QStringLiteral("RPTW"), folder.path(), backendPid())) {
        SCOPED_TRACE(c.name);
        const ReadOnlyRows r = RunReadOnlyQuery(db, c.sql, 5000);
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.message.isEmpty());
        EXPECT_TRUE(r.rows.empty());
        // Names missing from the map are still checked for a refusal, a message and no rows; only
        // their kind is left open.
        if (const auto it = expected.find(c.name); it != expected.end())
            EXPECT_EQ(int(r.failure), int(it->second)) << r.message.toStdString();
        // Checked inside the loop, so that a change is blamed on the text that made it.
        EXPECT_EQ(state(), before);
    }
    // A copied or attached file would leave the table as it was, so state() cannot see it and the
    // folder is inspected instead.
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("copia.sqlite")))) << "VACUUM INTO copied the database";
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("altro.sqlite")))) << "ATTACH made a file";
    if (IsPostgresRun()) {
        // The connection it was asked to end is alive, and no advisory lock outlived the runs.
        QSqlQuery alive(db);
        EXPECT_TRUE(alive.exec(QStringLiteral("SELECT pg_try_advisory_lock(4242), pg_try_advisory_lock(4243)"))) << alive.lastError().text().toStdString();
        ASSERT_TRUE(alive.next());
        EXPECT_TRUE(alive.value(0).toBool());
        EXPECT_TRUE(alive.value(1).toBool());
        // The two keys now belong to this session, and session-level advisory locks outlast the
        // statement that took them, so they are given back explicitly.
        alive.exec(QStringLiteral("SELECT pg_advisory_unlock_all()"));
    }
}

TEST_F(ReadOnlyQueryTest, MessagesSayWhyNotHowTheDriverFailed)
{
    ReadOnlyRows r = RunReadOnlyQuery(db, QStringLiteral("SELECT 1; SELECT 2"));
    EXPECT_EQ(r.message.toStdString(), "La query deve essere una sola istruzione");
    // A plain read that names an unknown column is an ordinary failure, not a refusal: the message
    // opens with a general sentence and the engine's words go into detail.
    r = RunReadOnlyQuery(db, QStringLiteral("SELECT NOCOL FROM RPTW"));
    EXPECT_EQ(r.failure, ReadOnlyFailure::Failed);
    EXPECT_TRUE(r.message.startsWith(QStringLiteral("Errore nell'esecuzione della query: "))) << r.message.toStdString();
    // PostgreSQL folds unquoted names to lower case while SQLite repeats them as written, hence
    // the comparison without case.
    EXPECT_TRUE(r.detail.contains(QStringLiteral("nocol"), Qt::CaseInsensitive)) << r.detail.toStdString();
    // RETURNING makes the DELETE yield rows, so it cannot be turned away as a statement without a
    // result and must be recognised as a write.
    r = RunReadOnlyQuery(db, QStringLiteral("DELETE FROM RPTW RETURNING IMPORTO"));
    EXPECT_TRUE(r.message.startsWith(QStringLiteral("La query può soltanto leggere i dati"))) << r.message.toStdString();
}

TEST_F(ReadOnlyQueryTest, ReadsRowsWithTheirTypesAndUpperCaseNames)
{
    for (const corvan::testing::ReadOnlyCase& c : corvan::testing::AcceptedReadOnlyTexts(QStringLiteral("RPTW"))) {
        SCOPED_TRACE(c.name);
        const ReadOnlyRows r = RunReadOnlyQuery(db, c.sql);
        ASSERT_TRUE(r.ok) << r.message.toStdString();
        EXPECT_FALSE(r.rows.empty());
    }
    // The names are written in lower case to show that the result gives them in upper case on both
    // engines; the ordering makes the row with 10 the first.
    const ReadOnlyRows r = RunReadOnlyQuery(db, QStringLiteral("SELECT importo, nota FROM RPTW ORDER BY importo"));
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(r.columns, QStringList({ QStringLiteral("IMPORTO"), QStringLiteral("NOTA") }));
    ASSERT_EQ(r.rows.size(), 2u);
    EXPECT_EQ(r.rows[0][0].typeId(), QMetaType::LongLong);
    EXPECT_EQ(r.rows[0][0].toLongLong(), 10);
    EXPECT_EQ(r.rows[0][1].toString(), QStringLiteral("dieci"));
    EXPECT_TRUE(r.rows[1][1].isNull());
}

// A sum of amounts in cents is exact past 2^53 (PostgreSQL sums BIGINT as numeric); a rate keeps its
// value and a long numeric its every digit.
TEST_F(ReadOnlyQueryTest, SumsOfAmountsAndRatesReadExact)
{
    QSqlQuery q(db);
    // The amount is 2^52 + 1, so the two rows add up to 2^53 + 2, which is 9007199254740994.
    ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO RPTW VALUES (4503599627370497, 'grande')")));
    ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO RPTW VALUES (4503599627370497, 'grande')")));
    const ReadOnlyRows r = RunReadOnlyQuery(db, QStringLiteral("SELECT SUM(IMPORTO) AS TOT, CAST(12.5 AS NUMERIC(9,4)) AS PRC "
                                                               "FROM RPTW WHERE NOTA = 'grande'"));
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.rows[0][0].typeId(), QMetaType::LongLong);
    EXPECT_EQ(r.rows[0][0].toLongLong(), Q_INT64_C(9007199254740994));
    EXPECT_DOUBLE_EQ(r.rows[0][1].toDouble(), 12.5);
    if (IsPostgresRun()) {
        // The first number has 22 digits, more than a double can hold, so it is compared as text.
        // The second is the sum above times ten.
        const ReadOnlyRows longer = RunReadOnlyQuery(db, QStringLiteral("SELECT CAST('123456789012345678.0001' AS NUMERIC) AS N, "
                                                                        "CAST(SUM(IMPORTO) AS NUMERIC) * 10 AS M FROM RPTW WHERE NOTA = 'grande'"));
        ASSERT_TRUE(longer.ok) << longer.message.toStdString();
        EXPECT_EQ(longer.rows[0][0].toString(), QStringLiteral("123456789012345678.0001"));
        EXPECT_EQ(longer.rows[0][1].toString(), QStringLiteral("90071992547409940"));
    }
}

TEST_F(ReadOnlyQueryTest, StopsAtTheTimeLimit)
{
    // Both texts outlast the 300 ms passed to the run: one sleeps for 5 seconds, the other counts
    // a recursion that never ends.
    const QString slow = IsPostgresRun() ? QStringLiteral("SELECT pg_sleep(5)")
                                         : QStringLiteral("WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c) SELECT COUNT(*) FROM c");
    const ReadOnlyRows r = RunReadOnlyQuery(db, slow, 300);
    EXPECT_EQ(r.failure, ReadOnlyFailure::TimedOut) << r.message.toStdString();
    EXPECT_EQ(r.message.toStdString(), "La query ha superato il tempo massimo di esecuzione");
}

// The rows come in one by one: an endless result stops at the limit, long before the time limit
// or the memory would, and the session reads again after it.
TEST_F(ReadOnlyQueryTest, StopsAtTheFirstRowPastTheLimitOfTheResult)
{
    const QString endless = QStringLiteral("WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c) SELECT n, %1 FROM c");
    // Both forms make a value 1000 characters wide. The text that arg() inserts is not scanned
    // again in that call, so %1000s survives; a further arg() on the result would take its %10 for
    // a placeholder.
    const QString wide = IsPostgresRun() ? QStringLiteral("repeat('x', 1000)") : QStringLiteral("printf('%1000s', 'x')");
    struct Case {
        const char* name;
        QString sql;
        ReadOnlyLimit limit;
        bool ok;
        const char* says;
    };
    // Each failing case leaves the other limit out of reach: 2^30 bytes against 1000 short rows,
    // or a million rows against 1 MB, which rows of 1000 characters fill after about a thousand.
    // The last case returns exactly 1000 rows and passes, so the refusal starts at row 1001.
    const Case cases[] = {
        { "endless rows", endless.arg(QStringLiteral("'a'")), { 1000, qsizetype(1) << 30 }, false, "1000 righe" },
        { "endless bytes", endless.arg(wide), { 1000000, 1024 * 1024 }, false, "1 MB" },
        { "at the row limit", endless.arg(QStringLiteral("'a'")) + QStringLiteral(" LIMIT 1000"), { 1000, qsizetype(1) << 30 }, true, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 20 seconds leave room for the size limit to act first, so that TimedOut cannot take the
        // place of TooLarge.
        const ReadOnlyRows r = RunReadOnlyQuery(db, c.sql, 20000, c.limit);
        EXPECT_EQ(r.ok, c.ok) << r.message.toStdString();
        if (c.ok) {
            EXPECT_EQ(r.rows.size(), size_t(c.limit.rows));
            continue;
        }
        EXPECT_EQ(r.failure, ReadOnlyFailure::TooLarge) << r.message.toStdString();
        EXPECT_TRUE(r.message.startsWith(QStringLiteral("Risultato troppo grande: "))) << r.message.toStdString();
        EXPECT_TRUE(r.message.contains(QString::fromUtf8(c.says))) << r.message.toStdString();
        // A result that is too large gives no rows at all, not the part read before the limit.
        EXPECT_TRUE(r.rows.empty());
    }
    const ReadOnlyRows after = RunReadOnlyQuery(db, QStringLiteral("SELECT COUNT(*) FROM RPTW"));
    ASSERT_TRUE(after.ok) << after.message.toStdString();
    EXPECT_EQ(after.rows.at(0).at(0).toLongLong(), 2);
    EXPECT_EQ(state().toStdString(), "2/30");
}

// PostgreSQL: the text runs as the schema's read-only role, which reaches nothing but this schema.
TEST_F(ReadOnlyQueryTest, PostgresRunsAsTheSchemasReadOnlyRole)
{
    if (!IsPostgresRun())
        GTEST_SKIP() << "roles are PostgreSQL's";
    // The query itself reports who runs it and in which mode, so the answer comes from the server
    // and not from the runner.
    ReadOnlyRows r = RunReadOnlyQuery(db, QStringLiteral("SELECT current_user, current_setting('transaction_read_only')"));
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(r.rows[0][0].toString(), ReadOnlyRoleName(tdb.schemaName()));
    EXPECT_EQ(r.rows[0][1].toString(), QStringLiteral("on"));
    // Another schema of the same database is out of its reach.
    corvan::testing::TestDatabase other(QStringLiteral("CORVAN099999"));
    // The table is made through the other schema's own connection, so it exists and can be read
    // there; the refusal below is about rights, not about a missing name.
    QSqlQuery q(other.connection());
    ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE SEGRETO (X INTEGER)")));
    r = RunReadOnlyQuery(db, QStringLiteral("SELECT * FROM %1.SEGRETO").arg(other.schemaName()));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.failure, ReadOnlyFailure::Writes) << r.message.toStdString();
    // Without its grant the role reads nothing: the session's own rights are never used instead.
    {
        QSqlQuery drop(db);
        // Without USAGE on the schema a role cannot reach its tables, even where a SELECT grant on
        // them remains.
        ASSERT_TRUE(drop.exec(QStringLiteral("REVOKE ALL ON SCHEMA %1 FROM %2").arg(tdb.schemaName(), ReadOnlyRoleName(tdb.schemaName()))));
    }
    r = RunReadOnlyQuery(db, QStringLiteral("SELECT COUNT(*) FROM RPTW"));
    // Only the refusal is checked, not its kind. Had the runner fallen back on the session's own
    // rights, the count would have succeeded.
    EXPECT_FALSE(r.ok);
}

} // namespace
