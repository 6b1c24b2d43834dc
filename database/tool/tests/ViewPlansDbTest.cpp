// Every view of the whole body is planned by PostgreSQL without reading a table whole once per row:
// no sequential scan on the inner side of a nested loop or under a correlated subquery. Such a scan
// goes unnoticed on the demo body and on SQLite, which stops at the first block, and grows with the
// square of the rows on a year's body (a list that takes a minute to open).
//
// The plans are read over the demo body with sequential scans disabled rather than over a body of a
// year's size: the planner then takes an index wherever one serves, so a sequential scan left inside
// a loop means that no index can serve it, whatever the tables hold. That keeps the test to seconds,
// and needs no statistics (an unanalysed table is planned as a small one, which would favour a scan).

#include "database/engine/Schema.h"
#include "database/tool/AllDatabases.h"
#include "testing/BodyFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace corvan::db;

namespace
{

QString S(const char* s)
{
    return QString::fromUtf8(s);
}

// The tables a plan node and those beneath it scan whole once per row of a loop above them.
void ScansInLoops(const QJsonObject& node, bool inLoop, QStringList& out)
{
    const QString type = node.value(S("Node Type")).toString();
    if (inLoop && type == QLatin1String("Seq Scan"))
        out << node.value(S("Relation Name")).toString().toUpper();
    // a materialised or hashed input is read once, however many times the loop reads it back
    const bool readOnce = type == QLatin1String("Materialize") || type == QLatin1String("Hash");
    for (const QJsonValue& child : node.value(S("Plans")).toArray()) {
        const QJsonObject c = child.toObject();
        const QString relation = c.value(S("Parent Relationship")).toString();
        bool loop = inLoop && !readOnce;
        if (type == QLatin1String("Nested Loop") && relation == QLatin1String("Inner"))
            loop = true;
        // a correlated subquery runs per row; a hashed one or an init plan runs once
        if (relation == QLatin1String("SubPlan")
            && !c.value(S("Subplan Name")).toString().startsWith(QLatin1String("hashed")))
            loop = true;
        ScansInLoops(c, loop, out);
    }
}

TEST(ViewPlansDb, NoViewScansATableWholeOncePerRow)
{
    if (!corvan::testing::IsPostgresRun())
        GTEST_SKIP() << "the plans are PostgreSQL's; SQLite reads a list's first block without the rest";
    RegisterAllDatabases();
    corvan::testing::BodyFixture body;
    QSqlDatabase db = body.connection();
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec(S("SET enable_seqscan = off"))) << q.lastError().text().toStdString();
    ASSERT_TRUE(
        q.exec(S("SHOW enable_seqscan")) && q.next() && q.value(0).toString() == QLatin1String("off"));

    QStringList faults;
    int views = 0;
    for (Module* m : Modules(SchemaKind::Body))
        for (const View& v : m->views()) {
            ASSERT_TRUE(q.exec(S("EXPLAIN (FORMAT JSON) SELECT * FROM %1").arg(v.name)))
                << v.name.toStdString() << ": " << q.lastError().text().toStdString();
            ASSERT_TRUE(q.next());
            const QJsonArray plans = QJsonDocument::fromJson(q.value(0).toString().toUtf8()).array();
            ASSERT_FALSE(plans.isEmpty()) << v.name.toStdString();
            QStringList tables;
            ScansInLoops(plans.first().toObject().value(S("Plan")).toObject(), false, tables);
            tables.removeDuplicates();
            for (const QString& t : tables)
                faults << S("%1: %2").arg(v.name, t);
            ++views;
        }
    q.exec(S("RESET enable_seqscan"));
    EXPECT_GT(views, 100);
    EXPECT_TRUE(faults.isEmpty()) << "views that scan a table whole per row (view: table):\n"
                                  << faults.join(S("\n")).toStdString();
}

} // namespace
