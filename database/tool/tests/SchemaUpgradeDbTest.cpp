// The upgrade of a body made by an earlier version (a small script of what changed since, on a copy
// of today's demo body) keeps every row and leaves the schema as a fresh create makes it: tables,
// columns with their types, keys, indexes, triggers and views.

#include "corvan_paths.h"
#include "database/engine/Call.h"
#include "database/engine/Schema.h"
#include "database/engine/Session.h"
#include "database/engine/Sql.h"
#include "database/tool/AllDatabases.h"
#include "testing/BodyFixture.h"
#include "testing/KeysAsBefore.h"
#include "testing/SqlRows.h"

#include <QFile>
#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace corvan;
using namespace corvan::db;

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

QStringList column(QSqlDatabase db, const QString& sql)
{
    QStringList out;
    QSqlQuery q = SqlRunner(db).query(sql);
    while (q.next())
        out << q.value(0).toString();
    return out;
}

// The schema as lines "kind table detail", sorted, the same for two schemas made alike whatever the
// order their columns were added in.
QStringList describe(QSqlDatabase db)
{
    QStringList out;
    auto add = [&](const QString& sql) { out << corvan::testing::RowTexts(db, sql, {}, L("-")); };
    if (EngineOf(db) == EngineKind::PostgreSQL) {
        // the catalogue: information_schema takes seconds over the body's tables
        const QString here = L(" JOIN pg_namespace n ON n.oid = c.relnamespace AND n.nspname = current_schema() ");
        add(L("SELECT 'column', c.relname, a.attname, format_type(a.atttypid, a.atttypmod), a.attnotnull FROM pg_attribute a "
              "JOIN pg_class c ON c.oid = a.attrelid") + here + L("WHERE c.relkind = 'r' AND a.attnum > 0 AND NOT a.attisdropped"));
        add(L("SELECT 'index', tablename, indexname, replace(indexdef, schemaname || '.', '') FROM pg_indexes WHERE schemaname = current_schema()"));
        add(L("SELECT 'constraint', c.relname, k.conname, k.contype, pg_get_constraintdef(k.oid) FROM pg_constraint k "
              "JOIN pg_class c ON c.oid = k.conrelid") + here);
        add(L("SELECT 'view', viewname FROM pg_views WHERE schemaname = current_schema()"));
        add(L("SELECT 'trigger', c.relname, g.tgname FROM pg_trigger g JOIN pg_class c ON c.oid = g.tgrelid") + here + L("WHERE NOT g.tgisinternal"));
    } else {
        add(L("SELECT 'column', m.name, p.name, p.type, p.\"notnull\", p.pk FROM sqlite_master m, pragma_table_info(m.name) p "
              "WHERE m.type = 'table'"));
        add(L("SELECT 'table', name, CASE WHEN sql LIKE '%WITHOUT ROWID%' THEN 'clustered' ELSE 'rowid' END FROM sqlite_master "
              "WHERE type = 'table'"));
        add(L("SELECT 'index', m.name, CASE WHEN i.origin = 'pk' THEN 'key' ELSE i.name END, i.\"unique\", "
              "(SELECT group_concat(name, ',') FROM (SELECT c.name FROM pragma_index_info(i.name) c ORDER BY c.seqno)) "
              "FROM sqlite_master m, pragma_index_list(m.name) i WHERE m.type = 'table'"));
        add(L("SELECT type, tbl_name, name FROM sqlite_master WHERE type IN ('view', 'trigger')"));
    }
    for (QString& line : out)
        line = line.toUpper();
    out.sort();
    return out;
}

// The rows of every table counted in one query, as "table|count".
QStringList counts(QSqlDatabase db, const QHash<QString, QStringList>& columns)
{
    QStringList each;
    for (auto it = columns.cbegin(); it != columns.cend(); ++it)
        each << L("SELECT '%1', COUNT(*) FROM %1").arg(it.key());
    QStringList out = corvan::testing::RowTexts(db, each.join(L(" UNION ALL ")));
    out.sort();
    return out;
}

// Every row of the tables named, on the columns given (sorted by name).
QHash<QString, QStringList> contents(QSqlDatabase db, const QHash<QString, QStringList>& columns, const QStringList& tables)
{
    QHash<QString, QStringList> out;
    for (const QString& table : tables) {
        const QStringList names = columns.value(table);
        QStringList order;
        for (qsizetype i = 1; i <= names.size(); ++i)
            order << QString::number(i);
        out.insert(table, corvan::testing::RowTexts(db, L("SELECT %1 FROM %2 ORDER BY %3").arg(names.join(L(", ")), table, order.join(L(", ")))));
    }
    return out;
}

QHash<QString, QStringList> tableColumns(const QStringList& description)
{
    QHash<QString, QStringList> out;
    for (const QString& line : description)
        if (line.startsWith(L("COLUMN|")))
            out[line.section(QLatin1Char('|'), 1, 1)] << line.section(QLatin1Char('|'), 2, 2);
    return out;
}

// Runs the statements of the fixture's sections for this engine.
void runFixture(QSqlDatabase db, const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    const QString engine = EngineOf(db) == EngineKind::PostgreSQL ? L("--@postgres") : L("--@sqlite");
    RunInTransaction(db, [&](SqlRunner& sql) {
        bool mine = false;
        QString statement;
        for (const QString& raw : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
            const QString line = raw.trimmed();
            if (line.startsWith(L("--@"))) {
                mine = line == L("--@both") || line == engine;
                continue;
            }
            if (!mine || line.isEmpty() || line.startsWith(L("--")))
                continue;
            statement += raw + QLatin1Char('\n');
            if (line.endsWith(QLatin1Char(';'))) {
                statement = statement.trimmed();
                statement.chop(1);
                sql.execDirect(statement);
                statement.clear();
            }
        }
    });
}

// The lines of `got` that `want` lacks and the other way round, none expected.
void expectSameSchema(const QStringList& got, const QStringList& want)
{
    QStringList missing, extra;
    for (const QString& line : want)
        if (!got.contains(line))
            missing << line;
    for (const QString& line : got)
        if (!want.contains(line))
            extra << line;
    EXPECT_TRUE(missing.isEmpty() && extra.isEmpty())
        << "missing:\n  " << missing.join(L("\n  ")).toStdString() << "\nextra:\n  "
        << extra.join(L("\n  ")).toStdString();
}

class SchemaUpgradeDb : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterAllDatabases(); }
};

TEST_F(SchemaUpgradeDb, AnEarlierBodyIsBroughtToTodaysSchemaWithEveryRowKept)
{
    corvan::testing::BodyFixture body;
    QSqlDatabase db = body.connection();
    const bool pg = EngineOf(db) == EngineKind::PostgreSQL;
    const QStringList fresh = describe(db);

    // SQLite: a fresh create has the triggers of every table that keeps its own sequence.
    if (!pg) {
        QStringList expected;
        for (const Module* m : Modules(SchemaKind::Body))
            for (const Table& t : m->tables())
                if (!TableSequenceTriggersSql(EngineKind::SQLite, t).isEmpty())
                    expected << L("SQ_%1_D").arg(t.name()) << L("SQ_%1_U").arg(t.name());
        ASSERT_FALSE(expected.isEmpty());
        QStringList made = column(db, L("SELECT upper(name) FROM sqlite_master WHERE type = 'trigger' AND name LIKE 'SQ%'"));
        made.sort();
        expected.sort();
        EXPECT_EQ(made.join(L(" ")).toStdString(), expected.join(L(" ")).toStdString());
    }

    // The earlier body: its views are made anew by any upgrade, and on SQLite its tables had no
    // sequence triggers yet.
    RunInTransaction(db, [&](SqlRunner& sql) {
        const std::vector<Module*> mods = Modules(SchemaKind::Body);
        for (auto m = mods.rbegin(); m != mods.rend(); ++m)
            for (auto v = (*m)->views().rbegin(); v != (*m)->views().rend(); ++v)
                sql.execDirect(L("DROP VIEW IF EXISTS %1%2").arg(v->name, pg ? L(" CASCADE") : QString()));
        if (!pg)
            for (const QString& trigger : column(db, L("SELECT name FROM sqlite_master WHERE type = 'trigger'")))
                sql.execDirect(L("DROP TRIGGER %1").arg(trigger));
    });
    runFixture(db, CorvanPath(CORVAN_TOOL_FIXTURES, "/earlier-body.sql"));
    const QStringList earlier = describe(db);
    ASSERT_NE(earlier, fresh);
    const QHash<QString, QStringList> kept = tableColumns(earlier);
    // Every table's rows counted, and read whole in the tables that the upgrade changes.
    const QStringList changed { L("CICORRISPERALIQ"), L("CPDISPONIBMANDREV"), L("CIFATTURE"), L("CFVERSIONIMODULI"), L("CFSEQUENZE"), L("CFVERSIONI"),
                                L("CFMASTRICONTABEC"), L("CFCONTICONTABEC") };
    // tables that the upgrade renames: their rows are read under the new name afterwards
    const QHash<QString, QString> renamed { {L("CFMASTRICONTABEC"), L("CFMASTRICONTABECONOMICA")}, {L("CFCONTICONTABEC"), L("CFCONTICONTABECONOMICA")} };
    const QStringList counted = counts(db, kept);
    const QHash<QString, QStringList> before = contents(db, kept, changed);
    ASSERT_EQ(before.value(L("CICORRISPERALIQ")).size(), 3);
    ASSERT_FALSE(before.value(L("CIFATTURE")).isEmpty());
    ASSERT_FALSE(before.value(L("CPDISPONIBMANDREV")).isEmpty());
    ASSERT_FALSE(before.value(L("CFCONTICONTABEC")).isEmpty());
    qsizetype rows = 0;
    for (const QString& t : counted)
        rows += t.section(QLatin1Char('|'), 1, 1).toLongLong();
    EXPECT_GT(rows, 1000); // the demo body's rows are there to keep

    UpgradeSchema(db, SchemaKind::Body);
    const QStringList upgraded = describe(db);
    expectSameSchema(upgraded, fresh);
    // Every row as it was, but for what an upgrade writes itself: the versions gain a row, the
    // modules' versions and the sequences only go up.
    QHash<QString, QStringList> keptAfter;
    for (auto it = kept.cbegin(); it != kept.cend(); ++it)
        keptAfter.insert(renamed.value(it.key(), it.key()), it.value());
    QStringList countedAfter = counts(db, keptAfter);
    for (QString& t : countedAfter) {
        if (t.startsWith(L("CFVERSIONI|")))
            t = L("CFVERSIONI|%1").arg(t.section(QLatin1Char('|'), 1, 1).toLongLong() - 1);
        for (auto r = renamed.cbegin(); r != renamed.cend(); ++r)
            if (t.startsWith(r.value() + QLatin1Char('|')))
                t = r.key() + t.mid(r.value().size());
    }
    countedAfter.sort();
    EXPECT_EQ(countedAfter.join(L(" ")).toStdString(), counted.join(L(" ")).toStdString());
    QHash<QString, QStringList> after;
    for (const QString& table : changed)
        after.insert(table, contents(db, keptAfter, {renamed.value(table, table)}).value(renamed.value(table, table)));
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        const QStringList now = after.value(it.key());
        if (it.key() == L("CFVERSIONI")) {
            EXPECT_EQ(now.size(), it.value().size() + 1);
            for (const QString& row : it.value())
                EXPECT_TRUE(now.contains(row)) << row.toStdString();
        } else if (it.key() == L("CFVERSIONIMODULI") || it.key() == L("CFSEQUENZE")) {
            ASSERT_EQ(now.size(), it.value().size()) << it.key().toStdString();
            for (qsizetype i = 0; i < now.size(); ++i) {
                EXPECT_EQ(now[i].section(QLatin1Char('|'), 0, 0), it.value()[i].section(QLatin1Char('|'), 0, 0));
                EXPECT_GE(now[i].section(QLatin1Char('|'), 1, 1).toLongLong(), it.value()[i].section(QLatin1Char('|'), 1, 1).toLongLong())
                    << now[i].toStdString();
            }
        } else {
            EXPECT_EQ(now.join(QLatin1Char('\n')).toStdString(), it.value().join(QLatin1Char('\n')).toStdString()) << it.key().toStdString();
        }
    }
    EXPECT_EQ(SqlRunner(db).scalar(L("SELECT VERSIONE FROM CFVERSIONIMODULI WHERE MODULO = 'INVOICES'")).toInt(), 2);

    // The new key at work: a second session lays out the same day beside the first.
    SqlRunner(db).exec(L("INSERT INTO CICORRISPERALIQ (CODSES, IDSEZIVA, ANNO, MESE, NUMGIORNO, IMPCORRTOT) VALUES (8, 1, 2026, 3, 1, 0)"));
    EXPECT_EQ(SqlRunner(db).scalar(L("SELECT COUNT(*) FROM CICORRISPERALIQ WHERE IDSEZIVA = 1 AND NUMGIORNO = 1")).toInt(), 2);

    // An upgrade of today's schema changes nothing.
    UpgradeSchema(db, SchemaKind::Body);
    EXPECT_EQ(describe(db).join(QLatin1Char('\n')).toStdString(), upgraded.join(QLatin1Char('\n')).toStdString());
}

// A SQLite body made when integer keys were declared BIGINT beside the row id: the upgrade makes it as
// a fresh create does, every table keyed by the row id, with every row of every table kept, and a form's
// insert after it takes the next key.
TEST_F(SchemaUpgradeDb, ABodyWithItsKeysBesideTheRowIdIsMadeOnTheRowIdWithEveryRow)
{
    corvan::testing::BodyFixture body;
    QSqlDatabase db = body.connection();
    if (EngineOf(db) == EngineKind::PostgreSQL)
        GTEST_SKIP() << "PostgreSQL has no row id: its tables are made as they were";
    const QStringList fresh = describe(db);
    QStringList tables;
    for (const Module* m : Modules(SchemaKind::Body))
        for (const Table& t : m->tables())
            if (!t.rowIdKey(EngineKind::SQLite).isEmpty())
                tables << t.name();
    ASSERT_EQ(corvan::testing::MakeKeysAsBefore(db, tables), tables);
    const QStringList earlier = describe(db);
    ASSERT_NE(earlier, fresh);
    const QHash<QString, QStringList> columns = tableColumns(earlier);
    const QHash<QString, QStringList> before = contents(db, columns, columns.keys());
    const qint64 lastCup = SqlRunner(db).scalar(L("SELECT MAX(IDCUP) FROM CFCUP")).toLongLong();
    ASSERT_GT(lastCup, 0);

    UpgradeSchema(db, SchemaKind::Body);
    const QStringList upgraded = describe(db);
    expectSameSchema(upgraded, fresh);
    const QHash<QString, QStringList> after = contents(db, columns, columns.keys());
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        QStringList now = after.value(it.key());
        if (it.key() == L("CFVERSIONI")) {
            EXPECT_EQ(now.size(), it.value().size() + 1); // the upgrade's own row
            continue;
        }
        if (it.key() == L("CFSEQUENZE")) // the key of that row
            for (QString& row : now)
                if (row.startsWith(L("CFVERSIONI|")))
                    row = L("CFVERSIONI|%1").arg(row.section(QLatin1Char('|'), 1, 1).toLongLong() - 1);
        EXPECT_EQ(now.join(QLatin1Char('\n')).toStdString(), it.value().join(QLatin1Char('\n')).toStdString())
            << it.key().toStdString();
    }

    const CallResult r = ExecuteCall(db, body.bodyUser(), L("pkGestSpeseMand"), L("fnCFCUPIns"),
        { L("B61H19000010099"), L("Ampliamento della palestra"), body.sessionText(), QString() });
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    EXPECT_EQ(r.values.value(3).toLongLong(), lastCup + 1);
}

} // namespace
