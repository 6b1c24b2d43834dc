/*
 * Registers stored functions that take and release the whole-database lock, raise the key
 * sequences, rebuild indexes and find or re-create broken views. RegisterArchiveDatabase lets one
 * call through, registers the engine's functions and then the handlers of declare(), which work
 * through the SqlRunner of their call. The two view functions share invalidViews, which joins the
 * present views that fail a trial SELECT with the declared views that are absent. Its upper-case
 * names drive both the repair and the listing.
 */
#include "database/archive/ArchiveDatabase.h"

#include "database/engine/Database.h"

#include <QSet>
#include <algorithm>

namespace corvan::db {

namespace {
// Key under which the database lock is looked up, taken and released; the lock functions have to
// agree on it, or a release would miss the row that was taken.
const QString kWhole = QStringLiteral("*");

// The views of the current schema, upper case.
QStringList schemaViews(SqlRunner& sql)
{
    QStringList out;
    QSqlQuery q = sql.query(sql.isPostgres()
            ? QStringLiteral("SELECT table_name FROM information_schema.views WHERE table_schema = current_schema()")
            : QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'view'"));
    while (q.next())
        out << q.value(0).toString().toUpper();
    return out;
}

// True when the view still compiles. On PostgreSQL a failing statement would end the transaction, so
// each try runs in a savepoint of its own.
bool viewCompiles(SqlRunner& sql, const QString& view)
{
    // The name goes into the statement text unquoted, so one that is not a plain identifier is
    // reported as broken without being tried.
    if (!IsValidIdentifier(view))
        return false;
    if (sql.isPostgres())
        sql.execDirect(QStringLiteral("SAVEPOINT corvan_view_check"));
    bool ok = true;
    try {
        // The false condition makes the engine resolve the tables and columns behind the view
        // without returning rows.
        sql.execDirect(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(view));
    } catch (const DbError&) {
        ok = false;
    }
    if (sql.isPostgres())
        sql.execDirect(ok ? QStringLiteral("RELEASE SAVEPOINT corvan_view_check")
                          : QStringLiteral("ROLLBACK TO SAVEPOINT corvan_view_check"));
    return ok;
}

struct DeclaredView {
    QString name;
    QString sql;
};

std::vector<DeclaredView> declaredViews(EngineKind engine)
{
    std::vector<DeclaredView> out;
    for (Module* m : Modules(SchemaKind::Body))
        for (const View& v : m->views())
            out.push_back({ v.name, v.sql(engine) });
    return out;
}

// A set keeps each name once, and sorting gives a stable order, which a QSet lacks. Present views
// are tried whether declared or not, so the result can hold a name that has no declaration.
QStringList invalidViews(SqlRunner& sql)
{
    QSet<QString> bad;
    const QStringList present = schemaViews(sql);
    for (const QString& v : present)
        if (!viewCompiles(sql, v))
            bad.insert(v);
    const QSet<QString> have(present.begin(), present.end());
    for (const DeclaredView& d : declaredViews(sql.engine()))
        if (!have.contains(d.name.toUpper()))
            bad.insert(d.name.toUpper());
    QStringList out(bad.begin(), bad.end());
    std::sort(out.begin(), out.end());
    return out;
}

void declare()
{
    const QString util = QStringLiteral("pkUtilityCont");
    RegisterFunction(util, QStringLiteral("fnRlkDB"), { SessionParam() }, [](CallContext& c) {
        SqlRunner& sql = c.sql();
        // Only a live lock of another session refuses the call: a session that already holds the
        // lock, or finds one left by a dead session, goes on to TakeLock.
        if (const auto h = FindLock(sql, DatabaseLockName, kWhole); h && h->alive && h->session != c.sessionCode())
            return c.fail(QStringLiteral("Il database è bloccato da un'esportazione dell'utente %1")
                              .arg(h->userName.isEmpty() ? QString::number(h->session) : h->userName));
        TakeLock(sql, DatabaseLockName, kWhole, c.sessionCode());
        return 1;
    });
    RegisterFunction(util, QStringLiteral("fnRlsDB"), { SessionParam() }, [](CallContext& c) {
        ReleaseLock(c.sql(), DatabaseLockName, kWhole, c.sessionCode());
        return 1;
    });
    RegisterFunction(util, QStringLiteral("fnRigeneraSqn"), {}, [](CallContext& c) {
        RaiseKeySequences(c.sql(), SchemaKind::Body);
        return 1;
    });
    RegisterFunction(util, QStringLiteral("fnRigeneraIndici"), { In(QStringLiteral("SCHEMA")) }, [](CallContext& c) {
        const QString schema = c.text(QStringLiteral("SCHEMA")).trimmed();
        if (schema.compare(c.bodyUser(), Qt::CaseInsensitive) != 0)
            return c.fail(QStringLiteral("Lo schema %1 non è quello della sessione").arg(schema));
        SqlRunner& sql = c.sql();
        if (!sql.isPostgres()) {
            sql.execDirect(QStringLiteral("REINDEX"));
            return 1;
        }
        // REINDEX SCHEMA cannot run inside the call's transaction; table by table it can.
        QStringList tables;
        // The table names are read to the end and the query is finished before the first REINDEX,
        // so no open cursor stands in the way of the rebuild.
        QSqlQuery q = sql.query(QStringLiteral("SELECT table_name FROM information_schema.tables WHERE table_schema = current_schema() "
                                               "AND table_type = 'BASE TABLE' ORDER BY table_name"));
        while (q.next())
            tables << q.value(0).toString();
        q.finish();
        for (const QString& t : tables)
            if (IsValidIdentifier(t))
                sql.execDirect(QStringLiteral("REINDEX TABLE %1").arg(t));
        return 1;
    });

    const QString compile = QStringLiteral("pkContCompile");
    RegisterFunction(compile, QStringLiteral("fnCompileSchemaAll"), {}, [](CallContext& c) {
        SqlRunner& sql = c.sql();
        const QStringList bad = invalidViews(sql);
        if (bad.isEmpty())
            return 1;
        const QSet<QString> badSet(bad.begin(), bad.end());
        // Declared order: a view may read one declared before it.
        for (const DeclaredView& d : declaredViews(sql.engine())) {
            // A broken view without a declaration is not reached by this loop: it stays as it is
            // and fnOggettiInvalidi goes on listing it.
            if (!badSet.contains(d.name.toUpper()))
                continue;
            // IF EXISTS lets the same two statements serve a view that is broken and one that is
            // missing.
            sql.execDirect(QStringLiteral("DROP VIEW IF EXISTS %1").arg(d.name));
            sql.execDirect(QStringLiteral("CREATE VIEW %1 AS %2").arg(d.name, d.sql));
        }
        return 1;
    });
    RegisterFunction(compile, QStringLiteral("fnOggettiInvalidi"), { Out(QStringLiteral("ELENCO")) }, [](CallContext& c) {
        QStringList lines;
        for (const QString& v : invalidViews(c.sql()))
            lines << QStringLiteral("VIEW\t") + v;
        c.setOutput(QStringLiteral("ELENCO"), lines.join(QLatin1Char('\n')));
        return 1;
    });
}
} // namespace

void RegisterArchiveDatabase()
{
    static bool done = false;
    // exchange returns the old value: false on the first call, which goes on, and true afterwards.
    // The flag is set before the registration starts.
    if (std::exchange(done, true))
        return;
    RegisterEngineDatabase();
    declare();
}

} // namespace corvan::db
