#include "database/engine/Schema.h"

#include "values/Formats.h"
#include "database/engine/Call.h"
#include "database/engine/Entity.h"
#include "database/engine/ReadOnlyQuery.h"
#include "database/engine/Session.h"
#include "database/engine/LegalNumbers.h"
#include <QDate>
#include <QHash>
#include <QMutex>
#include <QMap>
#include <QReadWriteLock>
#include <QRegularExpression>
#include <algorithm>
#include <atomic>
#include <QSet>

#ifndef CORVAN_VERSION
#define CORVAN_VERSION "1.0.0"
#endif

namespace corvan::db {

namespace {
// Counts the declarations of columns and references: what a table's references read was read from
// the declarations as they were at that count.
std::atomic<quint64> g_declarations { 0 };
} // namespace

Table::Table(const QString& name)
    : m_name(CheckIdentifier(name.toUpper(), QStringLiteral("tabella")))
{
}

Table& Table::column(const Column& c)
{
    Column col = c;
    col.name = CheckIdentifier(c.name.toUpper(), QStringLiteral("colonna"));
    if (find(col.name))
        throw DbError(QStringLiteral("Colonna %1 dichiarata due volte in %2").arg(col.name, m_name));
    m_columns.push_back(col);
    ++g_declarations;
    return *this;
}

Column& Table::declared(const QString& column)
{
    const QString n = column.toUpper();
    for (Column& c : m_columns)
        if (c.name == n)
            return c;
    throw DbError(QStringLiteral("Colonna %1 non dichiarata in %2").arg(n, m_name));
}

Table& Table::values(const QString& column, const QStringList& allowed)
{
    declared(column).allowed = allowed;
    return *this;
}

Table& Table::rule(const QString& column, ValueRule rule)
{
    declared(column).rule = rule;
    return *this;
}

Table& Table::years(const QString& column, int first, int last)
{
    Column& c = declared(column);
    c.firstYear = first;
    c.lastYear = last;
    return *this;
}

Table& Table::references(const QString& column, const QString& table, const QString& refColumn)
{
    Column& c = declared(column);
    c.refTable = CheckIdentifier(table.toUpper(), QStringLiteral("tabella"));
    c.refColumn = refColumn.isEmpty() ? QString() : CheckIdentifier(refColumn.toUpper(), QStringLiteral("colonna"));
    ++g_declarations;
    return *this;
}

Table& Table::text(const QString& name, int size, unsigned flags) { return column({ name, ColumnType::Text, size, flags }); }
Table& Table::integer(const QString& name, unsigned flags) { return column({ name, ColumnType::Integer, 0, flags }); }
Table& Table::amount(const QString& name, unsigned flags) { return column({ name, ColumnType::Amount, 0, flags }); }
Table& Table::date(const QString& name, unsigned flags) { return column({ name, ColumnType::Date, 10, flags }); }
Table& Table::timestamp(const QString& name, unsigned flags) { return column({ name, ColumnType::Timestamp, 19, flags }); }
Table& Table::flag(const QString& name, unsigned flags)
{
    column({ name, ColumnType::Flag, 1, flags });
    return values(name, { QStringLiteral("S"), QStringLiteral("N") });
}
Table& Table::rate(const QString& name, unsigned flags) { return column({ name, ColumnType::Rate, 0, flags }); }

Table& Table::primaryKey(const QStringList& columns)
{
    m_key.clear();
    for (const QString& c : columns) {
        if (!find(c))
            throw DbError(QStringLiteral("Colonna chiave %1 non dichiarata in %2").arg(c, m_name));
        m_key << c.toUpper();
    }
    return *this;
}

Table& Table::lockStamp(const QString& sessionColumn)
{
    if (!sessionColumn.isEmpty()) {
        integer(sessionColumn);
        m_sessionColumn = sessionColumn.toUpper();
    }
    return text(QStringLiteral("TMSLOCK"), 25);
}

Table& Table::index(const QStringList& columns, bool unique, const QString& where)
{
    QStringList cols;
    for (const QString& c : columns) {
        if (!find(c))
            throw DbError(QStringLiteral("Colonna %1 dell'indice non dichiarata in %2").arg(c, m_name));
        cols << c.toUpper();
    }
    m_indexes.push_back({ QString(), cols, unique, where });
    return *this;
}

Table& Table::clustered()
{
    m_clustered = true;
    return *this;
}

QString Table::sessionColumn() const
{
    if (!m_sessionColumn.isEmpty())
        return m_sessionColumn;
    for (const char* n : { "CODSESSIONE", "CODSES" })
        if (find(QLatin1String(n)))
            return QLatin1String(n);
    return QString();
}

const Column* Table::find(const QString& column) const
{
    // the names are upper case and so are nearly all asked for: no copy for those
    for (const Column& c : m_columns)
        if (c.name == column)
            return &c;
    const QString n = column.toUpper();
    if (n == column)
        return nullptr;
    for (const Column& c : m_columns)
        if (c.name == n)
            return &c;
    return nullptr;
}

namespace {
QString sqlType(const Column& c)
{
    switch (c.type) {
    case ColumnType::Text:
        return c.size > 0 ? QStringLiteral("VARCHAR(%1)").arg(c.size) : QStringLiteral("TEXT");
    case ColumnType::Integer:
    case ColumnType::Amount:
        return QStringLiteral("BIGINT");
    case ColumnType::Date:
        return QStringLiteral("VARCHAR(10)");
    case ColumnType::Timestamp:
        return QStringLiteral("VARCHAR(19)");
    case ColumnType::Flag:
        return QStringLiteral("VARCHAR(1)");
    case ColumnType::Rate:
        return QStringLiteral("NUMERIC(9,4)");
    }
    return QStringLiteral("TEXT");
}
} // namespace

QString Table::rowIdKey(EngineKind engine) const
{
    if (engine != EngineKind::SQLite || m_clustered || m_key.size() != 1)
        return QString();
    const Column* c = find(m_key.first());
    return c && c->type == ColumnType::Integer ? c->name : QString();
}

std::vector<std::pair<QString, QString>> Table::physicalColumns(EngineKind engine) const
{
    std::vector<std::pair<QString, QString>> out;
    const QString rowId = rowIdKey(engine);
    for (const Column& c : m_columns) {
        const QString type = !rowId.isEmpty() && c.name == rowId ? QStringLiteral("INTEGER") : sqlType(c);
        out.emplace_back(c.name, type + (c.required() ? QStringLiteral(" NOT NULL") : QString()));
        if (c.multiLang())
            for (int i = 1; i <= 3; ++i)
                out.emplace_back(QStringLiteral("%1__%2").arg(c.name).arg(i), type);
    }
    return out;
}

QString Table::createSql(EngineKind engine) const
{
    QStringList defs;
    for (const auto& [name, def] : physicalColumns(engine))
        defs << name + QLatin1Char(' ') + def;
    if (!m_key.isEmpty())
        defs << QStringLiteral("PRIMARY KEY (%1)").arg(m_key.join(QStringLiteral(", ")));
    const bool clustered = m_clustered && !m_key.isEmpty() && engine == EngineKind::SQLite;
    return QStringLiteral("CREATE TABLE %1 (%2)%3").arg(m_name, defs.join(QStringLiteral(", ")), clustered ? QStringLiteral(" WITHOUT ROWID") : QString());
}

std::vector<Table::IndexDeclaration> Table::indexDeclarations() const
{
    std::vector<IndexDeclaration> out;
    int n = 0;
    for (const IndexDeclaration& ix : m_indexes)
        out.push_back(
            { QStringLiteral("IX_%1_%2").arg(m_name.left(55)).arg(++n), ix.columns, ix.unique, ix.where });
    return out;
}

QStringList Table::indexSql() const
{
    QStringList out;
    for (const IndexDeclaration& ix : indexDeclarations())
        out << QStringLiteral("CREATE %1INDEX IF NOT EXISTS %2 ON %3 (%4)%5")
                   .arg(ix.unique ? QStringLiteral("UNIQUE ") : QString(), ix.name, m_name,
                       ix.columns.join(QStringLiteral(", ")),
                       ix.where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + ix.where);
    return out;
}

DemoContext::DemoContext(SqlRunner& sql, const DemoOptions& options)
    : m_sql(sql)
    , m_options(options)
{
}

void DemoContext::insert(const QString& table, const QVariantHash& values)
{
    const Table* t = FindTable(table, SchemaKind::Body);
    if (!t)
        t = FindTable(table, SchemaKind::Common);
    if (!t)
        throw DbError(QStringLiteral("Tabella non dichiarata: %1").arg(table));
    QVariantHash converted;
    for (auto it = values.begin(); it != values.end(); ++it) {
        const Column* c = t->find(it.key());
        if (!c)
            throw DbError(QStringLiteral("Colonna %1 non dichiarata in %2").arg(it.key(), t->name()));
        QVariant v = it.value();
        if (c->type == ColumnType::Date && v.typeId() == QMetaType::QString) {
            if (const auto iso = DisplayDateToIso(v.toString()))
                v = iso->isEmpty() ? QVariant() : QVariant(*iso);
        } else if (c->type == ColumnType::Amount && v.typeId() == QMetaType::QString) {
            const auto a = Amount::parse(v.toString());
            if (!a)
                throw DbError(QStringLiteral("Importo non valido per %1: '%2'").arg(c->name, v.toString()));
            v = QVariant::fromValue<qint64>(a->cents());
        }
        converted.insert(c->name, v);
    }
    InsertRow(m_sql, *t, converted);
}

qint64 DemoContext::nextId(const QString& sequence) { return NextId(m_sql, sequence); }

namespace {
// The declared tables by kind and name: every call that checks a lock or a reference looks its table
// up, among several hundred. The tables live in their modules' deques, which never move them.
struct TableIndex {
    QReadWriteLock lock;
    QHash<QString, const Table*> byName[2];
};

TableIndex& tableIndex()
{
    static TableIndex index;
    return index;
}

int kindIndex(SchemaKind kind) { return kind == SchemaKind::Body ? 0 : 1; }
} // namespace

Module::Module(const QString& name, int version, SchemaKind kind)
    : m_name(name)
    , m_version(version)
    , m_kind(kind)
{
}

Table& Module::table(const QString& name)
{
    if (FindTable(name, m_kind))
        throw DbError(QStringLiteral("Tabella %1 dichiarata due volte").arg(name));
    m_tables.emplace_back(name);
    Table& t = m_tables.back();
    TableIndex& index = tableIndex();
    QWriteLocker lock(&index.lock);
    index.byName[kindIndex(m_kind)].insert(t.name(), &t);
    return t;
}

Module& Module::view(const QString& name, const QString& sql)
{
    return view(name, [sql](EngineKind) { return sql; });
}

Module& Module::view(const QString& name, std::function<QString(EngineKind)> sql)
{
    m_views.push_back(View { CheckIdentifier(name.toUpper(), QStringLiteral("vista")), std::move(sql) });
    return *this;
}

Module& Module::demo(std::function<void(DemoContext&)> rows)
{
    m_demo.push_back(std::move(rows));
    return *this;
}

Module& Module::upgradeStep(int version, std::function<void(SqlRunner&)> step)
{
    m_steps.emplace_back(version, std::move(step));
    return *this;
}

Module& Module::baseRows(std::function<void(SqlRunner&)> rows)
{
    m_baseRows.push_back(std::move(rows));
    return *this;
}

namespace {
std::deque<Module>& moduleList()
{
    static std::deque<Module> modules;
    return modules;
}
} // namespace

Module& DeclareModule(const QString& name, int version, SchemaKind kind)
{
    RegisterEngineDatabase();
    for (Module& m : moduleList())
        if (m.name().compare(name, Qt::CaseInsensitive) == 0)
            return m;
    moduleList().emplace_back(name, version, kind);
    return moduleList().back();
}

std::vector<Module*> Modules(SchemaKind kind)
{
    RegisterEngineDatabase();
    std::vector<Module*> out;
    for (Module& m : moduleList())
        if (m.kind() == kind)
            out.push_back(&m);
    return out;
}

std::vector<std::pair<const Table*, const Column*>> Table::referencedBy() const
{
    // every delete of an entity asks, and the answer is in every column of every table: it is read
    // again only after a declaration
    struct Read {
        quint64 declarations = 0;
        QString table;
        std::vector<std::pair<const Table*, const Column*>> references;
    };
    static QMutex mutex;
    static QHash<const Table*, Read> read;
    const quint64 declarations = g_declarations.load();
    QMutexLocker lock(&mutex);
    if (const auto it = read.constFind(this); it != read.constEnd() && it->declarations == declarations && it->table == m_name)
        return it->references;
    std::vector<std::pair<const Table*, const Column*>> out;
    for (const Module& m : moduleList())
        for (const Table& t : m.tables())
            for (const Column& c : t.columns())
                if (c.refTable == m_name)
                    out.emplace_back(&t, &c);
    read.insert(this, { declarations, m_name, out });
    return out;
}

const Table* FindTable(const QString& name, SchemaKind kind)
{
    TableIndex& index = tableIndex();
    QReadLocker lock(&index.lock);
    const QHash<QString, const Table*>& tables = index.byName[kindIndex(kind)];
    // the names are upper case and so are nearly all asked for: no copy for those
    if (const auto it = tables.constFind(name); it != tables.constEnd())
        return *it;
    const QString n = name.toUpper();
    return n == name ? nullptr : tables.value(n);
}

QString SchemaVersionDigits()
{
    QStringList parts = QString::fromLatin1(CORVAN_VERSION).split(QLatin1Char('.'));
    while (parts.size() < 4)
        parts << QStringLiteral("0");
    return parts.mid(0, 4).join(QString());
}

bool SchemaExists(QSqlDatabase db)
{
    SqlRunner sql(db);
    if (!sql.tableExists(QStringLiteral("CFVERSIONI")))
        return false;
    return sql.scalar(QStringLiteral("SELECT COUNT(*) FROM CFVERSIONI")).toLongLong() > 0;
}

namespace {
void dropView(SqlRunner& sql, const QString& name)
{
    sql.execDirect(QStringLiteral("DROP VIEW IF EXISTS %1%2").arg(name, sql.isPostgres() ? QStringLiteral(" CASCADE") : QString()));
}

// A table of the current schema as the upgrade compares it with its declaration (names upper case).
struct ExistingTable {
    QStringList columns;
    QStringList key;              // primary key, in key order
    QHash<QString, int> textSize; // PostgreSQL: characters of a VARCHAR column, 0 for TEXT
    QHash<QString, QString> liteType; // SQLite: the declared type of each column, upper case
    QHash<QString, std::pair<QStringList, bool>> indexes; // by name: columns in order, unique
    QSet<QString> partial; // the indexes of some rows only
};

// The tables of the current schema, read in one go.
QHash<QString, ExistingTable> existingTables(SqlRunner& sql)
{
    QHash<QString, ExistingTable> out;
    if (sql.isPostgres()) {
        // the catalogue itself: information_schema takes seconds over a body's hundreds of tables
        QSqlQuery q = sql.query(QStringLiteral(
            "SELECT c.relname, a.attname, t.typname, a.atttypmod FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid "
            "JOIN pg_namespace n ON n.oid = c.relnamespace JOIN pg_type t ON t.oid = a.atttypid "
            "WHERE n.nspname = current_schema() AND c.relkind IN ('r', 'p') AND a.attnum > 0 AND NOT a.attisdropped "
            "ORDER BY c.relname, a.attnum"));
        while (q.next()) {
            ExistingTable& t = out[q.value(0).toString().toUpper()];
            const QString column = q.value(1).toString().toUpper();
            t.columns << column;
            const QString type = q.value(2).toString();
            if (type == QLatin1String("varchar"))
                t.textSize.insert(column, q.value(3).toInt() > 4 ? q.value(3).toInt() - 4 : 0);
            else if (type == QLatin1String("text"))
                t.textSize.insert(column, 0);
        }
        QSqlQuery k = sql.query(QStringLiteral(
            "SELECT c.relname, a.attname FROM pg_index i JOIN pg_class c ON c.oid = i.indrelid "
            "JOIN pg_namespace n ON n.oid = c.relnamespace JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum = ANY (i.indkey) "
            "WHERE n.nspname = current_schema() AND i.indisprimary "
            "ORDER BY c.relname, array_position(CAST(i.indkey AS SMALLINT[]), a.attnum)"));
        while (k.next())
            out[k.value(0).toString().toUpper()].key << k.value(1).toString().toUpper();
        QSqlQuery ix = sql.query(QStringLiteral(
            "SELECT c.relname, i.relname, x.indisunique, a.attname, x.indpred IS NOT NULL FROM pg_index x "
            "JOIN pg_class i ON i.oid = x.indexrelid "
            "JOIN pg_class c ON c.oid = x.indrelid JOIN pg_namespace n ON n.oid = c.relnamespace "
            "JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum = ANY (x.indkey) "
            "WHERE n.nspname = current_schema() AND NOT x.indisprimary "
            "ORDER BY c.relname, i.relname, array_position(CAST(x.indkey AS SMALLINT[]), a.attnum)"));
        while (ix.next()) {
            auto& index = out[ix.value(0).toString().toUpper()].indexes[ix.value(1).toString().toUpper()];
            index.first << ix.value(3).toString().toUpper();
            index.second = ix.value(2).toBool();
            if (ix.value(4).toBool())
                out[ix.value(0).toString().toUpper()].partial.insert(ix.value(1).toString().toUpper());
        }
    } else {
        QSqlQuery q = sql.query(QStringLiteral(
            "SELECT m.name, p.name, p.pk, p.type FROM sqlite_master m, pragma_table_info(m.name) p "
            "WHERE m.type = 'table' ORDER BY m.name, p.cid"));
        QHash<QString, QMap<int, QString>> keys;
        while (q.next()) {
            const QString table = q.value(0).toString().toUpper();
            out[table].columns << q.value(1).toString().toUpper();
            out[table].liteType.insert(q.value(1).toString().toUpper(), q.value(3).toString().toUpper());
            if (const int pk = q.value(2).toInt(); pk > 0)
                keys[table].insert(pk, q.value(1).toString().toUpper());
        }
        for (auto it = keys.cbegin(); it != keys.cend(); ++it)
            out[it.key()].key = it.value().values();
        QSqlQuery ix = sql.query(
            QStringLiteral("SELECT m.name, l.name, l.\"unique\", i.name, l.partial FROM sqlite_master m, "
                           "pragma_index_list(m.name) l, "
                           "pragma_index_info(l.name) i WHERE m.type = 'table' AND l.origin = 'c' "
                           "ORDER BY m.name, l.name, i.seqno"));
        while (ix.next()) {
            auto& index = out[ix.value(0).toString().toUpper()].indexes[ix.value(1).toString().toUpper()];
            index.first << ix.value(3).toString().toUpper();
            index.second = ix.value(2).toInt() != 0;
            if (ix.value(4).toInt() != 0)
                out[ix.value(0).toString().toUpper()].partial.insert(ix.value(1).toString().toUpper());
        }
    }
    return out;
}

// A table whose primary key is not the declared one is made again with the declared shape and its
// rows copied over: SQLite cannot change a key in place, and one way serves both engines. A key
// column that was optional before takes 0 where it was empty, a new one of numbers counts the rows;
// the copy fails (and the upgrade with it) rather than drop a row that the new key would not tell
// apart. Columns no longer declared are not carried over. Its indexes and triggers are made after
// it, as for any table.
void rebuildTable(SqlRunner& sql, const Table& t, const ExistingTable& existing)
{
    const QString name = t.name();
    const QString temporary = name.left(55) + QStringLiteral("__NEW");
    QString create = t.createSql(sql.engine());
    create.replace(0, QStringLiteral("CREATE TABLE %1 ").arg(name).size(), QStringLiteral("CREATE TABLE %1 ").arg(temporary));
    sql.execDirect(create);
    QStringList oldKey;
    for (const QString& k : existing.key)
        if (existing.columns.contains(k))
            oldKey << k;
    QStringList columns, values;
    bool numbered = false;
    for (const auto& [column, def] : t.physicalColumns(sql.engine())) {
        const Column* c = t.find(column);
        const bool number = c && (c->type == ColumnType::Integer || c->type == ColumnType::Amount);
        const bool key = t.primaryKeyColumns().contains(column);
        if (!existing.columns.contains(column)) {
            // a new key column of numbers tells the rows apart in the order of the old key
            if (key && c && c->type == ColumnType::Integer) {
                columns << column;
                values << QStringLiteral("ROW_NUMBER() OVER (%1)")
                              .arg(oldKey.isEmpty() ? QString() : QStringLiteral("ORDER BY ") + oldKey.join(QStringLiteral(", ")));
                numbered = true;
            }
            continue;
        }
        columns << column;
        values << (c && c->required() && number ? QStringLiteral("COALESCE(%1, 0)").arg(column) : column);
    }
    sql.execDirect(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4")
                       .arg(temporary, columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")), name));
    // keys numbered here are not given again
    if (numbered)
        if (const qint64 rows = sql.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(temporary)).toLongLong(); rows > 0)
            RaiseSequence(sql, name, rows);
    sql.execDirect(QStringLiteral("DROP TABLE %1").arg(name));
    sql.execDirect(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(temporary, name));
    // the key's name follows the table's, as when it is created under its own name
    if (sql.isPostgres() && !t.primaryKeyColumns().isEmpty())
        sql.execDirect(QStringLiteral("ALTER TABLE %1 RENAME CONSTRAINT %2_pkey TO %3_pkey").arg(name, temporary.toLower(), name.toLower()));
}

// SQLite: a table whose single integer key is not its row id keeps every row twice, in the table and
// in the key's index, and writes both on every insert. It is made again with the key as the row id,
// by the statement it was made with but for the key's type. A key holding a value that is not a whole
// number (which only the old shape stores) is left as it is: the row id would refuse it or, for an
// empty one, make up a key.
void rebuildOnRowId(SqlRunner& sql, const Table& t, const ExistingTable& existing)
{
    const QString key = t.rowIdKey(sql.engine());
    const QString had = existing.liteType.value(key);
    if (key.isEmpty() || existing.key != QStringList { key } || had.isEmpty()
        || had == QLatin1String("INTEGER"))
        return;
    const QString name = t.name();
    const auto made = sql.firstRow(
        QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND upper(name) = ?"), { name });
    if (!made)
        return;
    QString create = made->value(0).toString();
    if (create.contains(QLatin1String("WITHOUT ROWID"), Qt::CaseInsensitive))
        return;
    // the key's type where its definition starts
    const QRegularExpression type(
        QStringLiteral("([(,]\\s*\"?%1\"?\\s+)%2\\b").arg(key, QRegularExpression::escape(had)),
        QRegularExpression::CaseInsensitiveOption);
    if (!type.match(create).hasMatch())
        return;
    create.replace(type, QStringLiteral("\\1INTEGER"));
    if (sql.exists(QStringLiteral("SELECT 1 FROM %1 WHERE typeof(%2) <> 'integer'").arg(name, key)))
        return;
    RemakeLiteTable(sql, name, create);
}

// PostgreSQL: a text column declared longer than it is made longer (a shorter declaration is left
// alone, it would not hold the rows).
void widenTexts(SqlRunner& sql, const Table& t, const ExistingTable& existing)
{
    if (!sql.isPostgres())
        return;
    for (const Column& c : t.columns()) {
        if (c.type != ColumnType::Text)
            continue;
        QStringList physical { c.name };
        if (c.multiLang())
            for (int i = 1; i <= 3; ++i)
                physical << QStringLiteral("%1__%2").arg(c.name).arg(i);
        for (const QString& column : physical) {
            const auto size = existing.textSize.constFind(column);
            if (size == existing.textSize.constEnd() || *size == 0 || (c.size > 0 && c.size <= *size))
                continue;
            sql.execDirect(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE %3")
                               .arg(t.name(), column, c.size > 0 ? QStringLiteral("VARCHAR(%1)").arg(c.size) : QStringLiteral("TEXT")));
        }
    }
}

// PostgreSQL: what create and upgrade make belongs to the schema's owner, whichever role runs them
// (the database's superuser, a DBA who is a member of the owner), so that the program's login role
// uses every object; objects that an earlier run left to another role are given back to the owner.
// Returns whether the work now runs as the owner (until actAsRunner()).
bool actAsSchemaOwner(SqlRunner& sql)
{
    sql.execDirect(QStringLiteral(
        "DO $corvan$ DECLARE o oid; r record; BEGIN "
        "SELECT nspowner INTO o FROM pg_namespace WHERE nspname = current_schema(); "
        "IF o IS NULL OR NOT pg_has_role(o, 'MEMBER') THEN RETURN; END IF; "
        // a sequence that belongs to a column goes with its table
        "FOR r IN SELECT c.oid, c.relkind FROM pg_class c WHERE c.relnamespace = "
        "CAST(current_schema() AS regnamespace) AND c.relowner <> o AND c.relkind IN ('r', 'p', 'v', 'm', 'S', 'f') "
        "AND NOT EXISTS (SELECT 1 FROM pg_depend d WHERE d.classid = 'pg_class'::regclass AND d.objid = c.oid "
        "AND d.deptype IN ('a', 'i') AND d.refclassid = 'pg_class'::regclass) "
        "ORDER BY c.relkind = 'v', c.oid LOOP "
        "IF pg_has_role((SELECT relowner FROM pg_class WHERE oid = r.oid), 'MEMBER') THEN "
        "EXECUTE format('ALTER %s %s OWNER TO %I', CASE r.relkind WHEN 'v' THEN 'VIEW' WHEN 'm' THEN 'MATERIALIZED VIEW' "
        "WHEN 'S' THEN 'SEQUENCE' WHEN 'f' THEN 'FOREIGN TABLE' ELSE 'TABLE' END, CAST(r.oid AS regclass), pg_get_userbyid(o)); "
        "END IF; END LOOP; "
        "FOR r IN SELECT p.oid FROM pg_proc p WHERE p.pronamespace = CAST(current_schema() AS regnamespace) AND p.proowner <> o "
        "AND pg_has_role(p.proowner, 'MEMBER') LOOP "
        "EXECUTE format('ALTER ROUTINE %s OWNER TO %I', CAST(r.oid AS regprocedure), pg_get_userbyid(o)); "
        "END LOOP; "
        "END $corvan$"));
    const auto owner = sql.firstRow(QStringLiteral(
        "SELECT quote_ident(pg_get_userbyid(n.nspowner)), n.nspowner <> (SELECT oid FROM pg_roles WHERE rolname = current_user) "
        "AND pg_has_role(n.nspowner, 'MEMBER') FROM pg_namespace n WHERE n.nspname = current_schema()"));
    if (!owner || !owner->value(1).toBool())
        return false;
    sql.execDirect(QStringLiteral("SET LOCAL ROLE %1").arg(owner->value(0).toString()));
    return true;
}

// PostgreSQL: the sequence of each table that keeps its own keys, raised past the keys it has and the
// value its row of CFSEQUENZE gave until then (a body made before the sequences were).
void createKeySequences(SqlRunner& sql, const std::vector<Module*>& mods)
{
    if (!sql.isPostgres())
        return;
    std::vector<std::pair<const Table*, QString>> made;
    for (Module* m : mods)
        for (const Table& t : m->tables())
            if (const QString seq = KeySequenceName(t.name());
                !seq.isEmpty() && t.primaryKeyColumns().size() == 1) {
                sql.execDirect(QStringLiteral("CREATE SEQUENCE IF NOT EXISTS %1").arg(seq));
                made.emplace_back(&t, seq);
            }
    sql.schemaChanged();
    for (const auto& [t, seq] : made) {
        const qint64 highest
            = sql.scalar(
                     QStringLiteral("SELECT GREATEST((SELECT COALESCE(MAX(%1), 0) FROM %2), "
                                    "(SELECT COALESCE(MAX(VALORE), 0) FROM CFSEQUENZE WHERE NOMESEQ = ?))")
                         .arg(t->primaryKeyColumns().first(), t->name()),
                     { t->name() })
                  .toLongLong();
        RaiseKeySequence(sql, t->name(), highest);
    }
}

// Back to the role that runs the tool: making roles and taking functions from PUBLIC are its rights.
void actAsRunner(SqlRunner& sql) { sql.execDirect(QStringLiteral("SET LOCAL ROLE NONE")); }

void upgrade(SqlRunner& sql, SchemaKind kind)
{
    bool asOwner = false;
    if (sql.isPostgres()) {
        sql.execDirect(QStringLiteral("SET LOCAL client_min_messages TO WARNING"));
        asOwner = actAsSchemaOwner(sql);
    }
    const std::vector<Module*> mods = Modules(kind);
    for (auto m = mods.rbegin(); m != mods.rend(); ++m)
        for (auto v = (*m)->views().rbegin(); v != (*m)->views().rend(); ++v)
            dropView(sql, v->name);

    const QHash<QString, ExistingTable> existing = existingTables(sql);
    for (Module* m : mods) {
        for (const Table& t : m->tables()) {
            const auto found = existing.constFind(t.name());
            if (found == existing.constEnd()) {
                sql.execDirect(t.createSql(sql.engine()));
            } else if (found->key != t.primaryKeyColumns()) {
                rebuildTable(sql, t, *found);
            } else {
                if (!sql.isPostgres())
                    rebuildOnRowId(sql, t, *found);
                widenTexts(sql, t, *found);
                for (const auto& [name, def] : t.physicalColumns(sql.engine())) {
                    if (found->columns.contains(name))
                        continue;
                    // A column added later cannot be NOT NULL over rows that already exist.
                    QString d = def;
                    d.remove(QStringLiteral(" NOT NULL"));
                    sql.execDirect(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(t.name(), name, d));
                }
            }
            // an index whose declaration changed under the same name is made again
            if (found != existing.constEnd())
                for (const Table::IndexDeclaration& ix : t.indexDeclarations()) {
                    const auto had = found->indexes.constFind(ix.name);
                    const bool same = had != found->indexes.constEnd() && had->first == ix.columns
                        && had->second == ix.unique
                        && found->partial.contains(ix.name) == !ix.where.isEmpty();
                    // rows that a new unique index would refuse stop the upgrade before it changes anything
                    if (!same && ix.unique)
                        RefuseRepeatedValues(sql, t.name(), ix.columns, ix.where);
                    if (had != found->indexes.constEnd() && !same)
                        sql.execDirect(QStringLiteral("DROP INDEX IF EXISTS %1").arg(ix.name));
                }
            for (const QString& ix : t.indexSql())
                sql.execDirect(ix);
        }
    }
    for (Module* m : mods)
        for (const Table& t : m->tables())
            for (const QString& trigger : TableSequenceTriggersSql(sql.engine(), t))
                sql.execDirect(trigger);
    createKeySequences(sql, mods);
    sql.schemaChanged();

    QHash<QString, int> stored;
    {
        QSqlQuery q = sql.query(QStringLiteral("SELECT MODULO, VERSIONE FROM CFVERSIONIMODULI"));
        while (q.next())
            stored.insert(q.value(0).toString().toUpper(), q.value(1).toInt());
    }
    for (Module* m : mods) {
        const int from = stored.value(m->name().toUpper(), 0);
        if (from > 0) {
            auto steps = m->steps();
            std::sort(steps.begin(), steps.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
            for (const auto& [version, step] : steps)
                if (version > from && version <= m->version())
                    step(sql);
        }
    }
    for (Module* m : mods)
        for (const auto& rows : m->baseRows())
            rows(sql);

    for (Module* m : mods)
        for (const View& v : m->views())
            sql.execDirect(QStringLiteral("CREATE VIEW %1 AS %2").arg(v.name, v.sql(sql.engine())));

    QStringList note;
    for (Module* m : mods) {
        note << QStringLiteral("%1 %2").arg(m->name()).arg(m->version());
        sql.exec(QStringLiteral("INSERT INTO CFVERSIONIMODULI (MODULO, VERSIONE) VALUES (?, ?) ON CONFLICT (MODULO) "
                                "DO UPDATE SET VERSIONE = excluded.VERSIONE"),
            { m->name().toUpper(), m->version() });
    }
    const qint64 id = NextId(sql, QStringLiteral("CFVERSIONI"));
    sql.exec(QStringLiteral("INSERT INTO CFVERSIONI (IDVERSIONE, NUMVERFE, NUMVERAD, DTAVERSIONE, NOTE) VALUES (?, ?, ?, ?, ?)"),
        { id, SchemaVersionDigits(), SchemaVersionDigits(), ToIsoDate(QDate::currentDate()), note.join(QStringLiteral(", ")) });
    if (asOwner)
        actAsRunner(sql);
    // User-written queries read the schema as its read-only role.
    if (sql.isPostgres())
        GrantReadOnlyRole(sql, sql.scalar(QStringLiteral("SELECT current_schema()")).toString());
}
} // namespace

void RemakeLiteTable(SqlRunner& sql, const QString& table, QString create)
{
    // the name as made or as a rename left it ("T")
    static const QRegularExpression head(QStringLiteral("^\\s*CREATE\\s+TABLE\\s+\"?\\w+\"?\\s*\\("),
        QRegularExpression::CaseInsensitiveOption);
    const auto h = head.match(create);
    if (!h.hasMatch())
        throw DbError(QStringLiteral("Tabella %1 non rifatta: manca CREATE TABLE").arg(table));
    const QString name = table.toUpper(), temporary = name.left(55) + QStringLiteral("__NEW");
    create.replace(0, h.capturedLength(), QStringLiteral("CREATE TABLE %1 (").arg(temporary));
    QStringList again;
    QSqlQuery q = sql.query(
        QStringLiteral(
            "SELECT sql FROM sqlite_master WHERE type IN ('index', 'trigger') AND upper(tbl_name) = ? "
            "AND sql IS NOT NULL ORDER BY type = 'trigger', name"),
        { name });
    while (q.next())
        again << q.value(0).toString();
    sql.execDirect(create);
    sql.execDirect(QStringLiteral("INSERT INTO %1 SELECT * FROM %2").arg(temporary, name));
    sql.execDirect(QStringLiteral("DROP TABLE %1").arg(name));
    // renamed as it was made: a view on the table, not made yet or not the program's, stops nothing
    const bool legacy = sql.scalar(QStringLiteral("PRAGMA legacy_alter_table")).toInt() != 0;
    sql.execDirect(QStringLiteral("PRAGMA legacy_alter_table = ON"));
    try {
        sql.execDirect(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(temporary, name));
    } catch (...) {
        if (!legacy)
            sql.execDirect(QStringLiteral("PRAGMA legacy_alter_table = OFF"));
        throw;
    }
    if (!legacy)
        sql.execDirect(QStringLiteral("PRAGMA legacy_alter_table = OFF"));
    for (const QString& statement : again)
        sql.execDirect(statement);
}

void CreateSchema(QSqlDatabase db, SchemaKind kind)
{
    if (SchemaExists(db))
        throw DbError(QStringLiteral("Lo schema esiste già: per aggiornarlo usare upgrade"));
    RunInTransaction(db, [&](SqlRunner& sql) { upgrade(sql, kind); });
}

void UpgradeSchema(QSqlDatabase db, SchemaKind kind)
{
    RunInTransaction(db, [&](SqlRunner& sql) { upgrade(sql, kind); });
}

void LoadDemoRows(QSqlDatabase db, SchemaKind kind, const DemoOptions& options)
{
    RunInTransaction(db, [&](SqlRunner& sql) {
        DemoContext ctx(sql, options);
        for (Module* m : Modules(kind))
            for (const auto& rows : m->demoRows())
                rows(ctx);
        // Rows written with explicit keys: the sequences of generated keys start after them.
        RaiseKeySequences(sql, kind);
    });
}

void RaiseKeySequences(SqlRunner& sql, SchemaKind kind)
{
    for (Module* m : Modules(kind))
        for (const Entity* e : m->entities()) {
            if (!e->keyGenerated())
                continue;
            const QString key = e->keyColumns().constLast();
            const qint64 max = sql.scalar(QStringLiteral("SELECT COALESCE(MAX(%1), 0) FROM %2").arg(key, e->table().name())).toLongLong();
            if (max > 0)
                RaiseSequence(sql, e->table().name(), max);
        }
}

} // namespace corvan::db
