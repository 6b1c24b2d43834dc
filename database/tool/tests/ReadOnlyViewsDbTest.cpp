// Every view of the whole body reads through the read-only runner, as a report over it would: the
// functions the views call are on SQLite's list, and the read-only role may read each view's columns
// but the secret ones.

#include "database/engine/ReadOnlyQuery.h"
#include "database/engine/Schema.h"
#include "database/engine/Sql.h"
#include "database/tool/AllDatabases.h"
#include "testing/BodyFixture.h"

#include <QHash>
#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace corvan::db;

namespace {

TEST(ReadOnlyViewsDb, EveryViewOfTheBodyReadsButForItsSecretColumns)
{
    RegisterAllDatabases();
    corvan::testing::BodyFixture body;
    QSqlDatabase db = body.connection();
    QStringList secret;
    for (const auto& [table, column] : ReadOnlySecretColumns())
        secret << column;

    // One row of each view, a hundred views to a run.
    QStringList parts;
    int views = 0;
    auto run = [&] {
        if (parts.isEmpty())
            return;
        const ReadOnlyRows r = RunReadOnlyQuery(db, parts.join(QStringLiteral(" UNION ALL ")), 30000);
        EXPECT_TRUE(r.ok) << r.message.toStdString();
        parts.clear();
    };
    // the columns of every view, in one go
    QHash<QString, QStringList> columns;
    {
        QSqlQuery q(db);
        ASSERT_TRUE(corvan::testing::IsPostgresRun()
                ? q.exec(QStringLiteral("SELECT c.relname, a.attname FROM pg_class c JOIN pg_attribute a ON a.attrelid = c.oid "
                                        "AND a.attnum > 0 AND NOT a.attisdropped WHERE c.relkind = 'v' "
                                        "AND c.relnamespace = CAST(current_schema() AS regnamespace) ORDER BY c.relname, a.attnum"))
                : q.exec(QStringLiteral("SELECT m.name, p.name FROM sqlite_master m, pragma_table_info(m.name) p WHERE m.type = 'view'")));
        while (q.next())
            if (!secret.contains(q.value(1).toString().toUpper()))
                columns[q.value(0).toString().toUpper()] << q.value(1).toString();
    }
    for (Module* m : Modules(SchemaKind::Body)) {
        for (const View& v : m->views()) {
            const QStringList c = columns.value(v.name.toUpper());
            ASSERT_FALSE(c.isEmpty()) << v.name.toStdString();
            parts << QStringLiteral("SELECT '%1' AS VISTA, COUNT(*) AS N FROM (SELECT %2 FROM %1 LIMIT 1) x").arg(v.name, c.join(QStringLiteral(", ")));
            ++views;
            if (parts.size() == 100)
                run();
        }
    }
    run();
    EXPECT_GT(views, 100);
}

} // namespace
