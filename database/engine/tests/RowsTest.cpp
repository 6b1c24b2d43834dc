// Rows read forward on both engines: the same values as the Qt driver gives, a large result read in
// blocks while the same connection goes on with other work, and the cases where the rows must come
// from the connection itself.

#include "database/engine/Call.h"
#include "database/engine/Rows.h"
#include "database/engine/Sql.h"
#include "testing/TestDatabase.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

using namespace corvan::db;
using corvan::testing::IsPostgresRun;
using corvan::testing::TestDatabase;

namespace {

class RowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = tdb.connection();
        EnableStatementCache(db);
        exec(QStringLiteral("CREATE TABLE BIG (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(40))"));
        exec(QStringLiteral("INSERT INTO BIG (ID, NAME) WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < %1) "
                            "SELECT n, 'Nome ' || n FROM c")
                 .arg(Rows));
        exec(QStringLiteral("CREATE TABLE OTHER (X INTEGER)"));
        exec(QStringLiteral("INSERT INTO OTHER (X) VALUES (42)"));
    }
    void TearDown() override { ReleaseStatementCache(db.connectionName()); }

    void exec(const QString& sql)
    {
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(sql)) << q.lastError().text().toStdString() << " " << sql.toStdString();
    }

    // Reads `n` rows (or to the end when n < 0); every id must follow the one before.
    int readOn(RowReader& r, int expectFirst, int n = -1)
    {
        int got = 0;
        while ((n < 0 || got < n) && r.next()) {
            EXPECT_EQ(r.value(0).toInt(), expectFirst + got) << "rows out of order or lost";
            ++got;
        }
        return got;
    }

    static constexpr int Rows = 30000;
    TestDatabase tdb;
    QSqlDatabase db;
};

// What the program reads through the Qt driver and through the cursors must be alike, type for type
// (on SQLite a text that begins with U+FEFF keeps it, as the driver reads it).
TEST_F(RowsTest, ValuesAndColumnsAreTheQtDriversOwn)
{
    const QString sql = IsPostgresRun()
        ? QStringLiteral("SELECT CAST(? AS SMALLINT) AS I2, CAST(? AS INTEGER) AS I4, CAST(? AS BIGINT) AS I8POS, "
                         "CAST(? AS BIGINT) AS I8NEG, CAST(? AS NUMERIC(9,4)) AS RATE, CAST(? AS DOUBLE PRECISION) AS F8, "
                         "CAST(? AS BOOLEAN) AS FL, CAST(? AS VARCHAR(40)) AS VC, CAST(? AS TEXT) AS TX, "
                         "CAST(? AS DATE) AS DT, CAST(? AS TIMESTAMP) AS TS, CAST(? AS BYTEA) AS BY, "
                         "CAST(NULL AS INTEGER) AS NI, CAST(NULL AS VARCHAR(5)) AS NV, CAST(NULL AS NUMERIC) AS NN "
                         "FROM BIG WHERE ID <= 2")
        : QStringLiteral("SELECT ? AS I2, ? AS I4, ? AS I8POS, ? AS I8NEG, ? AS RATE, ? AS F8, ? AS FL, ? AS VC, ? AS TX, "
                         "? AS DT, ? AS TS, ? AS BY, '\uFEFF<?xml' AS BOM, NULL AS NI, NULL AS NV, NULL AS NN FROM BIG WHERE ID <= 2");
    const QVariantList values { 7, 123456, qint64(9000000000LL), qint64(-9000000000LL), 22.5, 0.1, true,
        QStringLiteral("O'Brien ‡ Müller"), QStringLiteral("a?b"), QDate(2024, 12, 31),
        QDateTime(QDate(2024, 6, 15), QTime(10, 20, 30)), QByteArray("\x00\x01zz", 4) };

    QSqlQuery qt(db);
    ASSERT_TRUE(qt.prepare(sql));
    for (const QVariant& v : values)
        qt.addBindValue(v);
    ASSERT_TRUE(qt.exec()) << qt.lastError().text().toStdString();
    auto rows = OpenRows(db, sql, values, 1);

    const QSqlRecord want = qt.record(), got = rows->record();
    ASSERT_EQ(got.count(), want.count());
    for (int i = 0; i < want.count(); ++i) {
        SCOPED_TRACE(want.fieldName(i).toStdString());
        EXPECT_EQ(got.fieldName(i), want.fieldName(i));
        EXPECT_EQ(got.field(i).metaType(), want.field(i).metaType());
        EXPECT_EQ(got.field(i).length(), want.field(i).length());
    }
    for (int row = 0; row < 2; ++row) { // a block of one row, then the next block
        ASSERT_TRUE(qt.next());
        ASSERT_TRUE(rows->next()) << rows->error().toStdString();
        for (int i = 0; i < want.count(); ++i) {
            SCOPED_TRACE(want.fieldName(i).toStdString());
            const QVariant a = qt.value(i), b = rows->value(i);
            EXPECT_EQ(b.metaType(), a.metaType());
            EXPECT_EQ(b.isNull(), a.isNull());
            EXPECT_EQ(b, a);
            // and read without a QVariant, where the reader can
            qint64 n = 0;
            QString text;
            switch (rows->cell(i, n, text)) {
            case RowReader::Cell::Null: EXPECT_TRUE(a.isNull()); break;
            case RowReader::Cell::Integer: EXPECT_EQ(n, a.toLongLong()); break;
            case RowReader::Cell::Text: EXPECT_EQ(text, a.toString()); break;
            case RowReader::Cell::Other: break;
            }
        }
    }
    EXPECT_FALSE(rows->next());
    EXPECT_TRUE(rows->error().isEmpty());
}

// The form's next query, a committed write (and on PostgreSQL a rolled-back one: SQLite stops a
// statement that a rollback meets, and the data sets read it again) and another list all run on the
// connection while the large list is half read; the list then reads on to its end, every row once
// and in order.
TEST_F(RowsTest, ALargeListHalfReadLeavesTheConnectionToOthersAndReadsOn)
{
    const quint64 trips = SqlRoundTrips();
    auto list = OpenRows(db, QStringLiteral("SELECT ID, NAME FROM BIG WHERE ID >= ? ORDER BY ID"), { 1 }, 100);
    ASSERT_EQ(readOn(*list, 1, Rows / 2), Rows / 2);
    if (IsPostgresRun()) {
        EXPECT_TRUE(HasReader(db)) << "a server-side cursor reads the list";
        EXPECT_GT(SqlRoundTrips() - trips, 2u) << "in blocks";
    }

    SqlRunner sql(db);
    EXPECT_EQ(sql.scalar(QStringLiteral("SELECT NAME FROM BIG WHERE ID = ?"), { 7 }).toString(), QStringLiteral("Nome 7"));
    RunInTransaction(db, [](SqlRunner& s) { s.exec(QStringLiteral("UPDATE BIG SET NAME = 'scritto' WHERE ID = ?"), { Rows }); });
    if (IsPostgresRun())
        EXPECT_THROW(RunInTransaction(db,
                         [](SqlRunner& s) {
                             s.exec(QStringLiteral("UPDATE BIG SET NAME = 'annullato' WHERE ID = ?"), { Rows - 1 });
                             throw DbError(QStringLiteral("annullata"));
                         }),
            DbError);
    {
        auto other = OpenRows(db, QStringLiteral("SELECT X FROM OTHER"), {}, 100);
        ASSERT_TRUE(other->next()) << other->error().toStdString();
        EXPECT_EQ(other->value(0).toInt(), 42);
        EXPECT_FALSE(other->next());
    }

    EXPECT_EQ(readOn(*list, Rows / 2 + 1), Rows / 2);
    EXPECT_TRUE(list->error().isEmpty()) << list->error().toStdString();
    EXPECT_EQ(sql.scalar(QStringLiteral("SELECT NAME FROM BIG WHERE ID = ?"), { Rows - 1 }).toString(), QStringLiteral("Nome %1").arg(Rows - 1));
}

// A detail list read again for row after row of its master: each reading gets the rows of its own
// values, also while a reading of the same text is still half read and after one that failed.
TEST_F(RowsTest, TheSameListReadAgainAndAgainGivesTheRowsOfEachReading)
{
    const QString sql = QStringLiteral("SELECT ID FROM BIG WHERE ID >= ? AND ID < ? ORDER BY ID");
    for (int from = 1; from <= 40; from += 13) {
        auto rows = OpenRows(db, sql, { from, from + 5 }, 100);
        EXPECT_EQ(readOn(*rows, from), 5) << "from " << from;
    }
    auto outer = OpenRows(db, sql, { 100, 110 }, 100);
    ASSERT_EQ(readOn(*outer, 100, 3), 3);
    {
        auto inner = OpenRows(db, sql, { 500, 503 }, 100);
        EXPECT_EQ(readOn(*inner, 500), 3);
    }
    auto again = OpenRows(db, sql, { 200, 202 }, 100);
    EXPECT_EQ(readOn(*outer, 103), 7) << "the half-read list keeps its own rows";
    EXPECT_EQ(readOn(*again, 200), 2);
    EXPECT_THROW(OpenRows(db, QStringLiteral("SELECT ID FROM NOPE WHERE ID = ?"), { 1 }, 100), DbError);
    EXPECT_THROW(OpenRows(db, QStringLiteral("SELECT ID FROM NOPE WHERE ID = ?"), { 1 }, 100), DbError);
    auto after = OpenRows(db, sql, { 7, 9 }, 100);
    EXPECT_EQ(readOn(*after, 7), 2);
}

// The lists a form opens one after the other, each read to its first block, and between them a
// refused query and one that a cursor cannot hold: every list then reads on to its end, every row
// once and in order (PostgreSQL: their cursors share one transaction until one reads on).
TEST_F(RowsTest, ListsOpenedOneAfterTheOtherOnTheirFirstBlockEachReadOn)
{
    auto list = OpenRows(db, QStringLiteral("SELECT ID FROM BIG ORDER BY ID"), {}, 100);
    ASSERT_EQ(readOn(*list, 1, 100), 100);
    auto detail
        = OpenRows(db, QStringLiteral("SELECT ID FROM BIG WHERE ID > ? ORDER BY ID"), { Rows - 1000 }, 100);
    ASSERT_EQ(readOn(*detail, Rows - 999, 100), 100);
    EXPECT_THROW(OpenRows(db, QStringLiteral("SELECT NOPE FROM BIG"), {}, 100), DbError);
    if (IsPostgresRun()) {
        auto locked = OpenRows(
            db, QStringLiteral("SELECT ID FROM BIG WHERE ID < ? ORDER BY ID FOR UPDATE"), { 3 }, 100);
        EXPECT_EQ(readOn(*locked, 1), 2);
    }
    {
        auto lookUp = OpenRows(db, QStringLiteral("SELECT X FROM OTHER"), {}, 100);
        ASSERT_TRUE(lookUp->next()) << lookUp->error().toStdString();
        EXPECT_EQ(lookUp->value(0).toInt(), 42);
    }
    auto again = OpenRows(db, QStringLiteral("SELECT ID FROM BIG WHERE ID > ? ORDER BY ID"), { 5000 }, 100);
    ASSERT_EQ(readOn(*again, 5001, 100), 100);

    EXPECT_EQ(readOn(*detail, Rows - 899), 900);
    EXPECT_EQ(readOn(*list, 101), Rows - 100);
    EXPECT_EQ(readOn(*again, 5101, 10), 10);
    for (RowReader* r : { list.get(), detail.get(), again.get() })
        EXPECT_TRUE(r->error().isEmpty()) << r->error().toStdString();
}

// A list does not keep the schema from changing under it (PostgreSQL: the server holds the rest of
// the rows, no lock stays), and it still reads to the end.
TEST_F(RowsTest, ChangingTheTableOfAHalfReadListNeitherWaitsNorLosesTheList)
{
    auto list = OpenRows(db, QStringLiteral("SELECT ID FROM BIG ORDER BY ID"), {}, 100);
    ASSERT_EQ(readOn(*list, 1, 1000), 1000);
    if (IsPostgresRun()) {
        // the other user's change waits at most for the server to finish the list, never for the list
        QSqlDatabase other = tdb.connection(QStringLiteral("altro"));
        QSqlQuery q(other);
        ASSERT_TRUE(q.exec(QStringLiteral("SET lock_timeout = '20s'")));
        ASSERT_TRUE(q.exec(QStringLiteral("ALTER TABLE BIG ADD COLUMN NOTA VARCHAR(10)"))) << q.lastError().text().toStdString();
    }
    EXPECT_EQ(readOn(*list, 1001), Rows - 1000);
}

// A call that replaces the view of a list read only to its first block neither waits for the list
// nor takes its rows from it (PostgreSQL: the list lets go of its transaction as the call begins).
TEST_F(RowsTest, ACallReplacingTheViewOfAListOnItsFirstBlockGoesThrough)
{
    exec(QStringLiteral("CREATE VIEW BIGVIEW AS SELECT ID, NAME FROM BIG"));
    auto list = OpenRows(db, QStringLiteral("SELECT ID FROM BIGVIEW ORDER BY ID"), {}, 100);
    ASSERT_EQ(readOn(*list, 1, 100), 100);
    if (IsPostgresRun()) {
        exec(QStringLiteral("SET lock_timeout = '5s'"));
        EXPECT_NO_THROW(RunInTransaction(db, [](SqlRunner& s) {
            s.exec(QStringLiteral("DROP VIEW BIGVIEW"));
            s.exec(QStringLiteral("CREATE VIEW BIGVIEW AS SELECT ID, NAME FROM BIG WHERE ID < 10"));
        }));
        exec(QStringLiteral("SET lock_timeout = 0"));
    }
    EXPECT_EQ(readOn(*list, 101), Rows - 100);
    EXPECT_TRUE(list->error().isEmpty()) << list->error().toStdString();
}

// Inside a transaction the connection's own uncommitted rows are what a list must show.
TEST_F(RowsTest, InsideATransactionTheRowsComeFromTheConnectionItself)
{
    RunInTransaction(db, [&](SqlRunner& s) {
        s.exec(QStringLiteral("INSERT INTO BIG (ID, NAME) VALUES (?, ?)"), { Rows + 1, QStringLiteral("non ancora") });
        auto rows = OpenRows(db, QStringLiteral("SELECT NAME FROM BIG WHERE ID = ?"), { Rows + 1 }, 100);
        ASSERT_TRUE(rows->next()) << rows->error().toStdString();
        EXPECT_EQ(rows->value(0).toString(), QStringLiteral("non ancora"));
    });
}

// A refused query fails at once with the engine's message; the next list is read as usual. Rows that
// a cursor cannot hold (FOR UPDATE) come from the connection.
TEST_F(RowsTest, ARefusedQueryFailsAtOnceAndTheNextOneReads)
{
    try {
        OpenRows(db, QStringLiteral("SELECT NOPE FROM BIG"), {}, 100);
        FAIL() << "no error";
    } catch (const SqlError& e) {
        EXPECT_TRUE(e.message().contains(QLatin1String("NOPE"), Qt::CaseInsensitive)) << e.message().toStdString();
    }
    auto rows = OpenRows(db, QStringLiteral("SELECT ID FROM BIG WHERE ID < ? ORDER BY ID"), { 4 }, 100);
    EXPECT_EQ(readOn(*rows, 1), 3);
    if (IsPostgresRun()) {
        auto locked = OpenRows(db, QStringLiteral("SELECT ID FROM BIG WHERE ID < ? ORDER BY ID FOR UPDATE"), { 3 }, 100);
        EXPECT_EQ(readOn(*locked, 1), 2);
    }
}

} // namespace
