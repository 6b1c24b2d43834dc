/*
 * Checks that RunVisibilityQuery answers a plain SELECT and refuses statements that would change
 * the database, by comparing row counts taken before and after.
 */
#include "core/admin/VisibilityQuery.h"
#include "database/admin/AdminDatabase.h"
#include "database/engine/Database.h"
#include "testing/BodyFixture.h"

#include <gtest/gtest.h>

using namespace corvan;

TEST(VisibilityQuery, ReadsButNeverWrites)
{
    db::RegisterAdminDatabase();
    corvan::testing::BodyFixture body;
    db::SqlRunner sql(body.connection());
    const int users = sql.scalar(QStringLiteral("SELECT COUNT(*) FROM CFUTENTI")).toInt();
    const VisibilityResult read = RunVisibilityQuery(body.connection(), QStringLiteral("SELECT DESUTENTE FROM CFUTENTI"));
    ASSERT_TRUE(read.ok) << read.error.toStdString();
    EXPECT_EQ(read.rows.size(), users);
    // The first two write openly, the next two put the write behind another statement, and the
    // last would leave a table XX that the final check looks for.
    for (const char* bad : { "DELETE FROM CFUTENTI", "UPDATE CFUTENTI SET DESUTENTE = 'X'", "SELECT 1; DELETE FROM CFUTENTI",
             "COMMIT; DELETE FROM CFUTENTI", "CREATE TABLE XX (A INTEGER)" }) {
        const VisibilityResult r = RunVisibilityQuery(body.connection(), QString::fromLatin1(bad));
        EXPECT_FALSE(r.ok) << bad;
    }
    EXPECT_EQ(sql.scalar(QStringLiteral("SELECT COUNT(*) FROM CFUTENTI")).toInt(), users);
    EXPECT_FALSE(sql.tableExists(QStringLiteral("XX")));
}
