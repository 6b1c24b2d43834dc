// The SQL runner on both engines: what goes out with a later exchange, transactions that send
// nothing, and the texts of the clock that every write stamps.

#include "database/engine/Call.h"
#include "database/engine/Connection.h"
#include "database/engine/Sql.h"
#include "testing/TestDatabase.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <functional>
#include <gtest/gtest.h>

using namespace corvan::db;
using corvan::testing::IsPostgresRun;
using corvan::testing::TestDatabase;

namespace {

class SqlRunnerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = tdb.connection();
        EnableStatementCache(db);
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, TESTO VARCHAR(20))")));
    }
    void TearDown() override { ReleaseStatementCache(db.connectionName()); }

    qint64 count() { return SqlRunner(db).scalar(QStringLiteral("SELECT COUNT(*) FROM T")).toLongLong(); }

    TestDatabase tdb;
    QSqlDatabase db;
};

TEST_F(SqlRunnerTest, QuestionMarksInTextsAndCommentsAreNoParameters)
{
    SqlRunner sql(db);
    EXPECT_EQ(sql.scalar(QStringLiteral("SELECT '?' || ? || 'it''s ?' /* ? */ -- ?\n"), { QStringLiteral("x") }).toString(),
        QStringLiteral("?xit's ?"));
}

// Inside a transaction the writes that wait go out with what comes next and are committed or rolled
// back with the rest; a failure among them fails the transaction and leaves nothing.
TEST_F(SqlRunnerTest, WaitingStatementsBelongToTheirTransaction)
{
    RunInTransaction(db, [](SqlRunner& sql) {
        sql.later(QStringLiteral("INSERT INTO T (ID, TESTO) VALUES (?, ?)"), { 1, QStringLiteral("uno") });
        const SqlRunner::Pending two = sql.ask(QStringLiteral("SELECT COUNT(*) FROM T WHERE ID = ?"), { 1 });
        sql.later(QStringLiteral("INSERT INTO T (ID, TESTO) VALUES (?, ?)"), { 2, QStringLiteral("due") });
        EXPECT_EQ(two.scalar().toInt(), 1) << "asked after the first insert";
    });
    EXPECT_EQ(count(), 2);

    EXPECT_THROW(RunInTransaction(db,
                     [](SqlRunner& sql) {
                         sql.later(QStringLiteral("INSERT INTO T (ID, TESTO) VALUES (?, ?)"), { 3, QStringLiteral("tre") });
                         sql.later(QStringLiteral("INSERT INTO T (ID, TESTO) VALUES (?, ?)"), { 1, QStringLiteral("doppio") });
                         sql.later(QStringLiteral("INSERT INTO T (ID, TESTO) VALUES (?, ?)"), { 4, QStringLiteral("quattro") });
                     }),
        SqlError);
    EXPECT_EQ(count(), 2);
    // the connection goes on as usual
    RunInTransaction(db, [](SqlRunner& sql) { sql.later(QStringLiteral("DELETE FROM T WHERE ID = ?"), { 2 }); });
    EXPECT_EQ(count(), 1);
}

// A statement new to the server that a pipeline runs many times is prepared there once, and later
// transactions run it under that name: nothing piles up in the server's session.
TEST_F(SqlRunnerTest, AStatementRunManyTimesInOnePipelineIsPreparedOnce)
{
    if (!IsPostgresRun())
        GTEST_SKIP() << "SQLite prepares in the process";
    const QString insert = QStringLiteral("INSERT INTO T (ID, TESTO) VALUES (?, ?) /* una volta */");
    for (const int from : { 1, 11 })
        RunInTransaction(db, [&](SqlRunner& sql) {
            for (int id = from; id < from + 5; ++id)
                sql.later(insert, { id, QStringLiteral("riga") });
        });
    EXPECT_EQ(count(), 10);
    EXPECT_EQ(
        SqlRunner(db)
            .scalar(QStringLiteral("SELECT COUNT(*) FROM pg_prepared_statements WHERE statement LIKE ?"),
                { QStringLiteral("%una volta%") })
            .toInt(),
        1);
}

// A refused statement says the engine's reason, never the statement: the text a message box shows
// holds neither the statement nor what it wrote, whichever way the statement went out.
TEST_F(SqlRunnerTest, AFailureSaysTheReasonAndKeepsTheStatementOutOfTheMessage)
{
    SqlRunner(db).exec(QStringLiteral("INSERT INTO T (ID, TESTO) VALUES (?, ?)"), { 1, QStringLiteral("uno") });
    const QString marker = QStringLiteral("/* statement-marker */");
    struct Case {
        const char* name;
        std::function<void(SqlRunner&)> run;
        const char* reason; // a word of the engine's reason, in either engine's words
    };
    const Case cases[] = {
        { "bound", [&](SqlRunner& sql) { sql.exec(QStringLiteral("INSERT INTO T (ID, TESTO) VALUES (?, ?) ") + marker, { 1, QStringLiteral("due") }); }, "T" },
        { "direct", [&](SqlRunner& sql) { sql.execDirect(QStringLiteral("SELECT NOCOL FROM T ") + marker); }, "NOCOL" },
        { "syntax", [&](SqlRunner& sql) { sql.execDirect(QStringLiteral("SELECT * FROM T WHERE ") + marker + QStringLiteral(" ID = = 1")); }, "SYNTAX" },
        { "later", [&](SqlRunner& sql) { sql.later(QStringLiteral("INSERT INTO T (ID, TESTO) VALUES (?, ?) ") + marker, { 1, QStringLiteral("tre") }); sql.flush(); }, "T" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            RunInTransaction(db, c.run);
            ADD_FAILURE() << "no SqlError";
        } catch (const SqlError& e) {
            const QString m = e.message();
            EXPECT_TRUE(m.startsWith(QStringLiteral("Il database non ha eseguito l'operazione richiesta: "))) << m.toStdString();
            EXPECT_TRUE(m.contains(QString::fromUtf8(c.reason), Qt::CaseInsensitive)) << m.toStdString();
            for (const char* leak : { "statement-marker", "VALUES", "LINE 1", "^" })
                EXPECT_FALSE(m.contains(QString::fromUtf8(leak))) << leak << " in " << m.toStdString();
            EXPECT_FALSE(QString::fromUtf8(e.what()).contains(QStringLiteral("statement-marker")));
            EXPECT_TRUE(e.statement().contains(QStringLiteral("statement-marker"))) << e.statement().toStdString();
        }
    }
    EXPECT_EQ(count(), 1);
}

// What the user reads of a refusal a user can meet is Italian, never the engine's English or its DETAIL
// line: a key taken by another user, a value too long, a missing value, a server that is not there.
TEST_F(SqlRunnerTest, WhatAUserMeetsIsSaidInItalian)
{
    SqlRunner(db).exec(QStringLiteral("INSERT INTO T (ID, TESTO) VALUES (?, ?)"), { 1, QStringLiteral("uno") });
    SqlRunner(db).execDirect(QStringLiteral("CREATE TABLE U (ID INTEGER NOT NULL, TESTO VARCHAR(20) NOT NULL)"));
    struct Case {
        const char* name;
        QString sql;
        QVariantList values;
        const char* says;
    };
    const Case cases[] = {
        { "duplicate", QStringLiteral("INSERT INTO T (ID, TESTO) VALUES (?, ?)"), { 1, QStringLiteral("doppio") }, "esiste già" },
        { "missing", QStringLiteral("INSERT INTO U (ID, TESTO) VALUES (?, ?)"), { 1, QVariant() }, "manca un dato obbligatorio" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            RunInTransaction(db, [&](SqlRunner& sql) { sql.exec(c.sql, c.values); });
            ADD_FAILURE() << "no SqlError";
        } catch (const SqlError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.says))) << e.message().toStdString();
            for (const char* english : { "duplicate", "DETAIL", "constraint", "violates", "Key (" })
                EXPECT_FALSE(e.message().contains(QString::fromUtf8(english), Qt::CaseInsensitive)) << e.message().toStdString();
        }
    }
    EXPECT_TRUE(UserReason(QStringLiteral("connection to server at \"127.0.0.1\", port 1 failed: Connection refused\n"
                                          "\tIs the server running on that host and accepting TCP/IP connections?"))
                    .startsWith(QStringLiteral("il server del database non è raggiungibile")));
    EXPECT_TRUE(UserReason(QStringLiteral("ERROR:  column \"nocol\" does not exist")).isEmpty()) << "a fault of the program's SQL";
    if (IsPostgresRun()) {
        ServerSettings s = ServerSettings::fromEnvironment();
        s.engine = EngineKind::PostgreSQL;
        s.pgHost = QStringLiteral("127.0.0.1");
        s.pgPort = 1;
        try {
            OpenServerConnection(s, QStringLiteral("sqlrunner_nowhere"));
            ADD_FAILURE() << "a connection to port 1";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("non è raggiungibile"))) << e.message().toStdString();
            EXPECT_FALSE(e.message().contains(QStringLiteral("connection to server"))) << e.message().toStdString();
        }
        CloseConnection(QStringLiteral("sqlrunner_nowhere"));
    }
}

// A check of an answer runs before anything that may write goes out after it, and what it throws
// stops the transaction; a transaction that sent nothing costs no exchange.
TEST_F(SqlRunnerTest, ChecksComeBeforeTheWritesAfterThem)
{
    const quint64 before = SqlRoundTrips();
    RunInTransaction(db, [](SqlRunner&) {});
    if (IsPostgresRun())
        EXPECT_EQ(SqlRoundTrips(), before) << "nothing sent, nothing to commit";

    EXPECT_THROW(RunInTransaction(db,
                     [](SqlRunner& sql) {
                         const SqlRunner::Pending none = sql.ask(QStringLiteral("SELECT TESTO FROM T WHERE ID = ?"), { 99 });
                         sql.whenAnswered(none, [none] {
                             if (!none.exists())
                                 throw DbError(QStringLiteral("manca"));
                         });
                         sql.later(QStringLiteral("INSERT INTO T (ID, TESTO) VALUES (?, ?)"), { 5, QStringLiteral("cinque") });
                     }),
        DbError);
    EXPECT_EQ(count(), 0);
}

// Values go in and come out as through the Qt driver: the same row written both ways reads the
// same, and every answer has the driver's type for it (null included).
TEST_F(SqlRunnerTest, ValuesAreBoundAndTypedAsTheQtDriverDoesIt)
{
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec(IsPostgresRun()
            ? QStringLiteral("CREATE TABLE V (ID INTEGER, I BIGINT, N INTEGER, R NUMERIC(9,4), F DOUBLE PRECISION, B BOOLEAN, "
                             "T VARCHAR(30), D VARCHAR(10), BY BYTEA, E VARCHAR(5))")
            : QStringLiteral("CREATE TABLE V (ID INTEGER, I BIGINT, N INTEGER, R NUMERIC(9,4), F DOUBLE, B INTEGER, T VARCHAR(30), "
                             "D VARCHAR(10), BY BLOB, E VARCHAR(5))")));
    const QVariantList values { qint64(-9000000000LL), 42, 22.5, 0.1, true, QStringLiteral("O'Brien ‡ ?"), QDate(2024, 2, 29),
        QByteArray("\x00\x01", 2), QString() };
    const QString insert = QStringLiteral("INSERT INTO V (ID, I, N, R, F, B, T, D, BY, E) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    ASSERT_TRUE(q.prepare(insert));
    q.addBindValue(1);
    for (const QVariant& v : values)
        q.addBindValue(v);
    ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    SqlRunner sql(db);
    sql.exec(insert, QVariantList { 2 } + values);

    const QString select = QStringLiteral("SELECT I, N, R, F, B, T, D, BY, E, NULL AS Z FROM V WHERE ID = ?");
    const auto written = sql.firstRow(select, { 2 });
    ASSERT_TRUE(written);
    ASSERT_TRUE(q.prepare(select));
    q.addBindValue(1);
    ASSERT_TRUE(q.exec() && q.next());
    for (int i = 0; i < int(written->size()); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ((*written)[i].metaType(), q.value(i).metaType());
        EXPECT_EQ((*written)[i].isNull(), q.value(i).isNull());
        EXPECT_EQ((*written)[i], q.value(i));
    }
    EXPECT_EQ(sql.scalar(QStringLiteral("SELECT COUNT(*) FROM V WHERE E IS NULL")).toInt(), 2) << "a null text is null";
}

// A text that begins with U+FEFF (a file's byte-order mark kept in its text) is stored and found as
// it is, by every way a value goes in: SQLite takes that character of a UTF-16 text for its own mark.
TEST_F(SqlRunnerTest, ATextBeginningWithAByteOrderMarkIsKeptWhole)
{
    const QString marked = QString(QChar(0xFEFF)) + QStringLiteral("<?xml?>");
    SqlRunner sql(db);
    sql.exec(QStringLiteral("INSERT INTO T (ID, TESTO) VALUES (?, ?)"), { 1, marked });
    RunInTransaction(db, [&](SqlRunner& s) { s.later(QStringLiteral("INSERT INTO T (ID, TESTO) VALUES (?, ?)"), { 2, marked }); });
    sql.query(QStringLiteral("INSERT INTO T (ID, TESTO) VALUES (?, ?)"), { 3, marked });
    // the statement cache's queries and plain ones
    for (int id = 1; id <= 3; ++id) {
        SCOPED_TRACE(id);
        EXPECT_EQ(sql.scalar(QStringLiteral("SELECT TESTO FROM T WHERE ID = ?"), { id }).toString(), marked);
        EXPECT_EQ(sql.scalar(QStringLiteral("SELECT LENGTH(TESTO) FROM T WHERE ID = ?"), { id }).toInt(), marked.size());
    }
    EXPECT_EQ(sql.scalar(QStringLiteral("SELECT COUNT(*) FROM T WHERE TESTO = ?"), { marked }).toInt(), 3);
    EXPECT_EQ(sql.scalar(QStringLiteral("SELECT COUNT(*) FROM T WHERE TESTO = ?"), { marked.mid(1) }).toInt(), 0);
}

// A loop that walks one query's rows and runs other statements for each row sees every row, outside
// and inside a transaction, whichever way the inner statements go out (cached, plain, waiting).
TEST_F(SqlRunnerTest, AQueryWalkedWhileOtherStatementsRunKeepsAllItsRows)
{
    SqlRunner sql(db);
    for (int id = 1; id <= 5; ++id)
        sql.exec(QStringLiteral("INSERT INTO T (ID, TESTO) VALUES (?, ?)"), { id, QStringLiteral("riga %1").arg(id) });
    const auto walk = [&](SqlRunner& s) {
        QStringList seen;
        QSqlQuery outer = s.query(QStringLiteral("SELECT ID, TESTO FROM T WHERE ID <= ? ORDER BY ID"), { 5 });
        while (outer.next()) {
            const int id = outer.value(0).toInt();
            // the statement cache's kinds, a plain query read whole and one walked as well
            EXPECT_EQ(s.scalar(QStringLiteral("SELECT TESTO FROM T WHERE ID = ?"), { id }).toString(), outer.value(1).toString());
            s.later(QStringLiteral("UPDATE T SET TESTO = ? WHERE ID = ?"), { QStringLiteral("vista %1").arg(id), id });
            QSqlQuery inner = s.query(QStringLiteral("SELECT ID FROM T WHERE ID > ? ORDER BY ID"), { id });
            int after = 0;
            while (inner.next())
                after += s.exists(QStringLiteral("SELECT 1 FROM T WHERE ID = ?"), { inner.value(0) }) ? 1 : 0;
            EXPECT_EQ(after, 5 - id);
            seen << outer.value(1).toString();
        }
        EXPECT_FALSE(outer.lastError().isValid()) << outer.lastError().text().toStdString();
        return seen;
    };
    EXPECT_EQ(walk(sql), QStringList({ QStringLiteral("riga 1"), QStringLiteral("riga 2"), QStringLiteral("riga 3"),
                             QStringLiteral("riga 4"), QStringLiteral("riga 5") }));
    QStringList inTransaction;
    RunInTransaction(db, [&](SqlRunner& s) { inTransaction = walk(s); });
    EXPECT_EQ(inTransaction.size(), 5);
    EXPECT_EQ(sql.scalar(QStringLiteral("SELECT COUNT(*) FROM T WHERE TESTO LIKE 'vista %'")).toInt(), 5);
}

TEST(ClockTexts, AreTheTextsOfTheClockInUtcAndLocalTime)
{
    // the runner's own formatting against Qt's, across months, leap days and years
    for (const qint64 secs : { 0LL, -3600LL, -86400LL * 59, 86400LL * 366, -86400LL * 365 * 40, 86400LL * 365 * 80 }) {
        SCOPED_TRACE(secs);
        const QDateTime want = QDateTime::currentDateTimeUtc().addSecs(secs);
        QDateTime got = QDateTime::fromString(UtcTimestamp(secs), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        got.setTimeSpec(Qt::UTC);
        ASSERT_TRUE(got.isValid()) << UtcTimestamp(secs).toStdString();
        EXPECT_LE(qAbs(got.secsTo(want)), 1);
    }
    const QString stamp = NewLockStamp();
    ASSERT_EQ(stamp.size(), 25);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9]{17}[0-9A-Z]{8}$")).match(stamp).hasMatch()) << stamp.toStdString();
    const QDateTime local = QDateTime::fromString(stamp.left(17), QStringLiteral("yyyyMMddHHmmsszzz"));
    ASSERT_TRUE(local.isValid());
    EXPECT_LE(qAbs(local.msecsTo(QDateTime::currentDateTime())), 1000);
    EXPECT_NE(NewLockStamp(), NewLockStamp());
}

} // namespace
