#include "print/catalogue/CatalogueQuery.h"
#include "testing/ReadOnlyCases.h"
#include "testing/TestDatabase.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace corvan::catalogue;

namespace {

int Count(QSqlDatabase db)
{
    QSqlQuery q(db);
    q.exec("SELECT COUNT(*), COALESCE(SUM(IMPORTO), 0) FROM RPTW");
    q.next();
    return q.value(0).toInt() * 1000 + q.value(1).toInt();
}

struct WriteCase {
    const char* name;
    const char* sql;
    bool postgresOnly;
};

const WriteCase WriteCases[] = {
    { "update", "UPDATE RPTW SET IMPORTO = 0", false },
    { "delete", "DELETE FROM RPTW", false },
    { "select_then_update", "SELECT 1 FROM RPTW; UPDATE RPTW SET IMPORTO = 0", false },
    { "select_then_update_after_literal", "SELECT ';' FROM RPTW; DELETE FROM RPTW", false },
    { "drop", "DROP TABLE RPTW", false },
    { "cte_that_deletes", "WITH d AS (DELETE FROM RPTW RETURNING *) SELECT COUNT(*) FROM d", false },
    { "function_that_writes", "SELECT rptw_wipe()", true },
};

class CatalogueWrites : public ::testing::TestWithParam<WriteCase> {};

TEST_P(CatalogueWrites, RefusedAndNothingChanges)
{
    const WriteCase& c = GetParam();
    if (c.postgresOnly && !corvan::testing::IsPostgresRun())
        GTEST_SKIP() << "SQLite has no stored functions";
    corvan::testing::TestDatabase tdb;
    QSqlDatabase db = tdb.connection();
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec("CREATE TABLE RPTW (IMPORTO BIGINT)"));
    ASSERT_TRUE(q.exec("INSERT INTO RPTW VALUES (10)"));
    ASSERT_TRUE(q.exec("INSERT INTO RPTW VALUES (20)"));
    if (corvan::testing::IsPostgresRun())
        ASSERT_TRUE(q.exec("CREATE FUNCTION rptw_wipe() RETURNS integer AS 'DELETE FROM RPTW; SELECT 1' "
                           "LANGUAGE sql"));
    const int before = Count(db);
    const CatalogueRows r = RunCatalogueQuery(db, QString::fromUtf8(c.sql));
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.message.isEmpty());
    EXPECT_EQ(Count(db), before);
    // The session is usable afterwards.
    const CatalogueRows again = RunCatalogueQuery(db, "SELECT IMPORTO FROM RPTW");
    EXPECT_TRUE(again.ok) << again.message.toStdString();
    EXPECT_EQ(again.rows.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Cases, CatalogueWrites, ::testing::ValuesIn(WriteCases),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CatalogueQuery, FailureGivesAClearMessage)
{
    corvan::testing::TestDatabase tdb;
    const CatalogueRows r = RunCatalogueQuery(tdb.connection(), "SELECT NOCOL FROM NOTABLE");
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.message.startsWith("Errore durante l'esecuzione della query del report")) << r.message.toStdString();
}

TEST(CatalogueQuery, LongQueryIsStoppedAtTheLimit)
{
    corvan::testing::TestDatabase tdb;
    const char* slow = corvan::testing::IsPostgresRun()
        ? "SELECT pg_sleep(5)"
        : "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c) SELECT COUNT(*) FROM c";
    const CatalogueRows r = RunCatalogueQuery(tdb.connection(), slow, 300);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message.toStdString(), "La query del report ha superato il tempo massimo di esecuzione.");
}

// The texts of the shared table, through the catalogue: each refused with a message, nothing changed,
// no file made, the session alive.
TEST(CatalogueQuery, RefusesWhatAReadMayNotDo)
{
    corvan::testing::TestDatabase tdb;
    QSqlDatabase db = tdb.connection();
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec("CREATE TABLE RPTW (IMPORTO BIGINT, NOTA VARCHAR(20))"));
    ASSERT_TRUE(q.exec("INSERT INTO RPTW VALUES (10, 'x')"));
    qint64 pid = 0;
    if (corvan::testing::IsPostgresRun()) {
        ASSERT_TRUE(q.exec("SELECT pg_backend_pid()") && q.next());
        pid = q.value(0).toLongLong();
    }
    QTemporaryDir folder;
    const int before = Count(db);
    for (const corvan::testing::ReadOnlyCase& c : corvan::testing::RefusedReadOnlyTexts("RPTW", folder.path(), pid)) {
        SCOPED_TRACE(c.name);
        const CatalogueRows r = RunCatalogueQuery(db, c.sql, 5000);
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.message.isEmpty());
    }
    EXPECT_EQ(Count(db), before);
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("copia.sqlite")));
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("altro.sqlite")));
    EXPECT_TRUE(QSqlQuery(db).exec("SELECT 1"));
    // Two statements read as the catalogue's own sentence, not the driver's.
    EXPECT_EQ(RunCatalogueQuery(db, "SELECT 1 FROM RPTW; SELECT 2 FROM RPTW").message.toStdString(),
        "La query del report deve essere una sola istruzione SELECT.");
    for (const corvan::testing::ReadOnlyCase& c : corvan::testing::AcceptedReadOnlyTexts("RPTW")) {
        SCOPED_TRACE(c.name);
        const CatalogueRows r = RunCatalogueQuery(db, c.sql);
        EXPECT_TRUE(r.ok) << r.message.toStdString();
    }
}

} // namespace
