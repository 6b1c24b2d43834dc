#include "database/engine/Entity.h"

#include "database/engine/ReferenceConditions.h"
#include "database/engine/Session.h"
#include "database/engine/ValueChecks.h"
#include <QHash>
#include <QMutex>
#include <algorithm>
#include <deque>
#include <memory>
#include <mutex>

namespace corvan::db {

namespace {
std::deque<Entity>& entityList()
{
    static std::deque<Entity> list;
    return list;
}

ParamType paramTypeOf(const Column& c)
{
    if (c.multiLang())
        return ParamType::Text;
    switch (c.type) {
    case ColumnType::Integer:
        return ParamType::Integer;
    case ColumnType::Amount:
        return ParamType::Amount;
    case ColumnType::Date:
        return ParamType::Date;
    case ColumnType::Flag:
        return ParamType::Flag;
    case ColumnType::Rate:
        return ParamType::Rate;
    case ColumnType::Text:
    case ColumnType::Timestamp:
        return ParamType::Text;
    }
    return ParamType::Text;
}

bool isStampColumn(const Table& t, const QString& c) { return c == QLatin1String("TMSLOCK") || c == t.sessionColumn(); }

// One column's physical values of a write added to `out`: a multi-language value split into its
// versions, empty text as null, sizes and required columns checked.
void addPhysicalValues(const Column* c, QVariant v, std::vector<std::pair<QString, QVariant>>& out)
{
    if (v.typeId() == QMetaType::QString && v.toString().isEmpty())
        v = QVariant();
    if (c->multiLang()) {
        QStringList versions = v.isNull() ? QStringList() : v.toString().split(LangSeparator);
        if (versions.size() > 4)
            throw Refusal(QStringLiteral("Troppe versioni linguistiche per %1: al massimo quattro").arg(c->name));
        while (versions.size() < 4)
            versions << QString();
        if (c->required() && versions[0].trimmed().isEmpty())
            throw Refusal(QStringLiteral("Campo obbligatorio non valorizzato: %1").arg(c->name));
        for (int i = 0; i < 4; ++i) {
            const QString col = i == 0 ? c->name : c->name + QStringLiteral("__") + QChar(u'0' + i);
            if (c->size > 0 && versions[i].size() > c->size)
                throw Refusal(QStringLiteral("Valore troppo lungo per %1: al massimo %2 caratteri").arg(col).arg(c->size));
            out.emplace_back(col, versions[i].isEmpty() ? QVariant() : QVariant(versions[i]));
        }
        return;
    }
    if (c->required() && v.isNull())
        throw Refusal(QStringLiteral("Campo obbligatorio non valorizzato: %1").arg(c->name));
    if (c->type == ColumnType::Text && c->size > 0 && !v.isNull() && v.toString().size() > c->size)
        throw Refusal(QStringLiteral("Valore troppo lungo per %1: al massimo %2 caratteri").arg(c->name).arg(c->size));
    out.emplace_back(c->name, std::move(v));
}

// Physical (column, value) pairs of a write of `columns`.
std::vector<std::pair<QString, QVariant>> physicalValues(const Table& t, const QStringList& columns, const QVariantHash& values)
{
    std::vector<std::pair<QString, QVariant>> out;
    for (const QString& name : columns) {
        const Column* c = t.find(name);
        if (!c)
            throw DbError(QStringLiteral("Colonna %1 non dichiarata in %2").arg(name, t.name()));
        addPhysicalValues(c, values.value(c->name), out);
    }
    return out;
}

// The physical columns of `columns` in the order physicalValues() gives their values.
QStringList physicalNames(const Table& t, const QStringList& columns)
{
    QStringList out;
    for (const QString& name : columns) {
        const Column* c = t.find(name);
        if (!c)
            throw DbError(QStringLiteral("Colonna %1 non dichiarata in %2").arg(name, t.name()));
        out << c->name;
        if (c->multiLang())
            for (int i = 1; i < 4; ++i)
                out << c->name + QStringLiteral("__") + QChar(u'0' + i);
    }
    return out;
}

// What an entity's functions send, made once.
struct EntityTexts {
    std::once_flag made;
    QString exists, remove, update;
    QString conditionedUpdate; // PostgreSQL: the update with its checks and the lock's release
    QStringList updColumns; // the columns the update writes, stamps included
};

QString keyWhere(const QStringList& keys)
{
    QStringList parts;
    for (const QString& k : keys)
        parts << k + QStringLiteral(" = ?");
    return parts.join(QStringLiteral(" AND "));
}

QString keyText(const QVariantList& keyValues)
{
    QStringList parts;
    for (const QVariant& v : keyValues)
        parts << v.toString();
    return parts.join(QStringLiteral(", "));
}
} // namespace

namespace {
// The physical columns and values of a row as InsertRow writes it.
std::vector<std::pair<QString, QVariant>> insertedValues(SqlRunner& sql, const Table& table,
    QVariantHash& values, const QString& keyFromSequence = QString(), ReferenceChecks* references = nullptr)
{
    if (table.hasLockStamp() && values.value(QStringLiteral("TMSLOCK")).isNull())
        values.insert(QStringLiteral("TMSLOCK"), NewLockStamp());
    CheckKeyValues(table, values, keyFromSequence);
    CheckDeclaredValues(sql, table, values, references);
    // the declared columns in their order, each value looked up once
    std::vector<std::pair<QString, QVariant>> out;
    out.reserve(size_t(values.size()) + 3);
    qsizetype found = 0;
    for (const Column& c : table.columns()) {
        const auto it = values.constFind(c.name);
        if (it == values.constEnd())
            continue;
        ++found;
        addPhysicalValues(&c, *it, out);
    }
    if (found != values.size())
        for (auto it = values.begin(); it != values.end(); ++it)
            if (!table.find(it.key()))
                throw DbError(QStringLiteral("Colonna %1 non dichiarata in %2").arg(it.key(), table.name()));
    return out;
}

QString insertSql(const QString& table, const QStringList& names, qsizetype rows)
{
    const QString row = QStringLiteral("(") + QStringList(names.size(), QStringLiteral("?")).join(QStringLiteral(", ")) + QStringLiteral(")");
    return QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
        .arg(table, names.join(QStringLiteral(", ")), QStringList(rows, row).join(QStringLiteral(", ")));
}

// Values of one statement at most (below the engines' limits on bound parameters).
constexpr qsizetype MaxInsertValues = 4000;
// Rows of one UPDATE at most: the planner still finds them by their key, and each row's CASE stays short.
constexpr qsizetype MaxUpdateRows = 100;
} // namespace

namespace {
// Statements of one row of a table by the columns written: the last one made for each table is kept,
// since a table's rows are nearly always written with the same columns.
class LastStatements
{
public:
    QString of(const Table& table, const QStringList& names, const std::function<QString()>& make)
    {
        QMutexLocker lock(&m_mutex);
        auto& [columns, text] = m_last[&table];
        if (text.isEmpty() || columns != names) {
            columns = names;
            text = make();
        }
        return text;
    }

private:
    QMutex m_mutex;
    QHash<const Table*, std::pair<QStringList, QString>> m_last;
};

// The INSERT of one row of `names` into `table`.
QString oneRowInsertSql(const Table& table, const QStringList& names)
{
    static LastStatements made;
    return made.of(table, names, [&] { return insertSql(table.name(), names, 1); });
}
} // namespace

void InsertRow(SqlRunner& sql, const Table& table, QVariantHash values)
{
    QStringList names;
    QVariantList binds;
    auto physical = insertedValues(sql, table, values);
    names.reserve(qsizetype(physical.size()));
    binds.reserve(qsizetype(physical.size()));
    for (auto& [n, v] : physical) {
        names << n;
        binds << std::move(v);
    }
    sql.later(oneRowInsertSql(table, names), binds);
}

RowInserts::RowInserts(SqlRunner& sql, const Table& table)
    : m_sql(sql)
    , m_table(table)
{
}

void RowInserts::add(QVariantHash values)
{
    QStringList names;
    QVariantList binds;
    for (const auto& [n, v] : insertedValues(m_sql, m_table, values, QString(), &m_references)) {
        names << n;
        binds << v;
    }
    if (m_rows && names != m_columns)
        flush();
    m_columns = names;
    m_values << binds;
    ++m_rows;
    if ((m_rows + 1) * names.size() > MaxInsertValues)
        flush();
}

void RowInserts::flush()
{
    m_references.check(m_sql);
    InsertRows(m_sql, m_table.name(), m_columns, m_values);
    m_values.clear();
    m_rows = 0;
}

void InsertRows(SqlRunner& sql, const QString& table, const QStringList& columns, QVariantList values)
{
    if (columns.isEmpty())
        return;
    // full statements, then the rest in powers of two: few texts to prepare. SQLite runs a statement
    // in the process at no cost of its own, while it parses a statement of thousands of values slowly:
    // there a row is one statement.
    qsizetype rows = values.size() / columns.size();
    const qsizetype full = sql.isPostgres() ? std::max<qsizetype>(1, MaxInsertValues / columns.size()) : 1;
    qsizetype at = 0;
    const auto write = [&](qsizetype n) {
        sql.later(insertSql(table, columns, n), values.mid(at, n * columns.size()));
        at += n * columns.size();
        rows -= n;
    };
    while (rows >= full)
        write(full);
    for (qsizetype part = full; rows > 0; part /= 2)
        while (part >= 1 && rows >= part)
            write(part);
}

void UpdateRow(SqlRunner& sql, const Table& table, const QStringList& keys, QVariantHash values)
{
    if (table.hasLockStamp())
        values.insert(QStringLiteral("TMSLOCK"), NewLockStamp());
    CheckDeclaredValues(sql, table, values);
    QStringList columns;
    for (const Column& c : table.columns())
        if (values.contains(c.name) && !keys.contains(c.name))
            columns << c.name;
    QStringList sets;
    QVariantList binds;
    for (const auto& [n, v] : physicalValues(table, columns, values)) {
        sets << n + QStringLiteral(" = ?");
        binds << v;
    }
    for (const QString& k : keys)
        binds << values.value(k);
    sql.later(QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(table.name(), sets.join(QStringLiteral(", ")), keyWhere(keys)), binds);
}

namespace {
// The type a bound value is read as in an UPDATE of many rows (PostgreSQL gives an untyped value in
// CASE the type text).
QString castType(const Column& c)
{
    switch (c.type) {
    case ColumnType::Integer:
    case ColumnType::Amount:
        return QStringLiteral("BIGINT");
    case ColumnType::Rate:
        return QStringLiteral("NUMERIC");
    case ColumnType::Text:
    case ColumnType::Date:
    case ColumnType::Timestamp:
    case ColumnType::Flag:
        break;
    }
    return QStringLiteral("TEXT");
}
} // namespace

RowUpdates::RowUpdates(SqlRunner& sql, const Table& table, const QString& key)
    : m_sql(sql)
    , m_table(table)
    , m_key(key)
{
    if (!table.find(key))
        throw DbError(QStringLiteral("Colonna %1 non dichiarata in %2").arg(key, table.name()));
}

void RowUpdates::add(QVariantHash values)
{
    if (m_table.hasLockStamp() && values.value(QStringLiteral("TMSLOCK")).isNull())
        values.insert(QStringLiteral("TMSLOCK"), NewLockStamp());
    CheckDeclaredValues(m_sql, m_table, values, &m_references);
    QStringList columns;
    for (const Column& c : m_table.columns())
        if (values.contains(c.name) && c.name != m_key)
            columns << c.name;
    QStringList names;
    QVariantList binds;
    for (const auto& [n, v] : physicalValues(m_table, columns, values)) {
        names << n;
        binds << v;
    }
    // a key written twice in one statement would take its first values
    if (!m_keys.isEmpty() && (names != m_columns || m_keys.contains(values.value(m_key))))
        flush();
    m_columns = names;
    m_keys << values.value(m_key);
    m_values.push_back(binds);
    if (m_keys.size() >= MaxUpdateRows || qsizetype(m_keys.size() + 1) * (2 * names.size() + 1) > MaxInsertValues)
        flush();
}

void RowUpdates::flush()
{
    m_references.check(m_sql);
    const qsizetype full = std::clamp<qsizetype>(MaxInsertValues / (2 * m_columns.size() + 1), 1, MaxUpdateRows);
    while (m_keys.size() >= full)
        write(full);
    for (qsizetype part = full; !m_keys.isEmpty(); part /= 2)
        while (part >= 1 && m_keys.size() >= part)
            write(part);
}

void RowUpdates::write(qsizetype rows)
{
    QStringList sets;
    QVariantList binds;
    const QString when = QStringList(rows, QStringLiteral("WHEN ? THEN CAST(? AS %1)")).join(QLatin1Char(' '));
    for (qsizetype col = 0; col < m_columns.size(); ++col) {
        QString base = m_columns.at(col);
        if (const qsizetype versions = base.indexOf(QLatin1String("__")); versions > 0 && !m_table.find(base))
            base.truncate(versions);
        sets << QStringLiteral("%1 = CASE %2 %3 END").arg(m_columns.at(col), m_key, when.arg(castType(*m_table.find(base))));
        for (qsizetype r = 0; r < rows; ++r)
            binds << m_keys.at(r) << m_values[size_t(r)].at(col);
    }
    binds << m_keys.mid(0, rows);
    m_sql.later(QStringLiteral("UPDATE %1 SET %2 WHERE %3 IN (%4)")
                    .arg(m_table.name(), sets.join(QStringLiteral(", ")), m_key,
                         QStringList(rows, QStringLiteral("?")).join(QStringLiteral(", "))),
                binds);
    m_keys.remove(0, rows);
    m_values.erase(m_values.begin(), m_values.begin() + rows);
}

namespace
{
// PostgreSQL: the INSERT of one row of `names` whose key `key` the engine's sequence `seq` gives,
// written only while the call's session is open and was seen within the touch interval (so that the
// session's check would neither touch nor end it) and no other open session holds the whole table:
// the checks a call makes before it writes, made by the statement itself. Returns the key; no row
// when it wrote nothing. Its values are cast, as an INSERT ... SELECT does not type them.
QString conditionedInsertSql(
    const Table& table, const QStringList& names, const QString& key, const QString& seq)
{
    static LastStatements made;
    return made.of(table, names, [&] {
        QStringList values;
        for (const QString& n : names) {
            const Column* c = table.find(n);
            if (!c)
                c = table.find(n.left(n.indexOf(QLatin1String("__"))));
            values << QStringLiteral("CAST(? AS %1)").arg(c ? castType(*c) : QStringLiteral("TEXT"));
        }
        return QStringLiteral(
            "INSERT INTO %1 (%2, %3) SELECT %4, nextval('%5') WHERE EXISTS (SELECT 1 FROM CFSESSIONI "
            "WHERE CODSESSIONE = ? AND DTAFINE IS NULL AND DTAULTIMO >= ?) AND NOT EXISTS (SELECT 1 FROM "
            "CFLOCKS l JOIN CFSESSIONI s ON s.CODSESSIONE = l.CODSESSIONE WHERE l.TABELLA = ? AND "
            "l.CHIAVE = '*' AND l.CODSESSIONE <> ? AND s.DTAFINE IS NULL) RETURNING %3")
            .arg(table.name(), names.join(QStringLiteral(", ")), key, values.join(QStringLiteral(", ")), seq);
    });
}

// PostgreSQL: `update` of a locked row (its values, then its keys) written only where RequireHeldLock
// would pass without touching the session: the session open and seen within the touch interval, its
// lock of the row granted on the stamp the row still has, and no other open session holding the whole
// table. The lock is let go with it. A row comes back when it wrote. After the update's values come
// the session, the seen threshold, the table, the lock key, the session, the table, the session (the
// values of conditions put before its RETURNING), the table and the lock key.
QString conditionedUpdateSql(const Table& table, const QString& update)
{
    const QString stamp = table.hasLockStamp()
        ? QStringLiteral(" AND (TMSLETTO IS NULL OR TMSLETTO = %1.TMSLOCK)").arg(table.name())
        : QString();
    return QStringLiteral(
        "WITH u AS (%1 AND EXISTS (SELECT 1 FROM CFSESSIONI WHERE CODSESSIONE = ? AND DTAFINE IS NULL "
        "AND DTAULTIMO >= ?) AND EXISTS (SELECT 1 FROM CFLOCKS WHERE TABELLA = ? AND CHIAVE = ? "
        "AND CODSESSIONE = ?%2) AND NOT EXISTS (SELECT 1 FROM CFLOCKS l JOIN CFSESSIONI s "
        "ON s.CODSESSIONE = l.CODSESSIONE WHERE l.TABELLA = ? AND l.CHIAVE = '*' AND l.CODSESSIONE <> ? "
        "AND s.DTAFINE IS NULL) RETURNING 1 AS W), "
        "d AS (DELETE FROM CFLOCKS WHERE TABELLA = ? AND CHIAVE = ? AND EXISTS (SELECT 1 FROM u)) "
        "SELECT W FROM u")
        .arg(update, stamp);
}
} // namespace

Entity::Entity(const QString& package, const QString& name, const Table& table, std::source_location where)
    : m_package(package)
    , m_name(name)
    , m_table(table)
    , m_where(where)
{
    if (table.primaryKeyColumns().isEmpty())
        throw DbError(QStringLiteral("L'entità %1 richiede la chiave primaria di %2").arg(name, table.name()));
}

Entity& Entity::generatedKey()
{
    m_generated = true;
    // one integer key: its highest value is found in the key's index
    if (const QStringList keys = keyColumns(); keys.size() == 1 && m_table.find(keys.first())->type == ColumnType::Integer)
        DeclareTableSequence(m_table, keys.first());
    registerFunctions();
    return *this;
}

Entity& Entity::ins(const QStringList& columns)
{
    m_ins.clear();
    for (const QString& c : columns) {
        if (!m_table.find(c))
            throw DbError(QStringLiteral("Colonna %1 non dichiarata in %2").arg(c, m_table.name()));
        m_ins << c.toUpper();
    }
    m_insSet = true;
    registerFunctions();
    return *this;
}

Entity& Entity::upd(const QStringList& columns)
{
    m_upd.clear();
    for (const QString& c : columns) {
        if (!m_table.find(c))
            throw DbError(QStringLiteral("Colonna %1 non dichiarata in %2").arg(c, m_table.name()));
        m_upd << c.toUpper();
    }
    m_updSet = true;
    registerFunctions();
    return *this;
}

Entity& Entity::check(EntityCheck check)
{
    m_checks.push_back(std::move(check));
    registerFunctions();
    return *this;
}

Entity& Entity::guardedBy(const QString& table)
{
    const Table* master = FindTable(table);
    if (!master)
        throw DbError(QStringLiteral("Tabella %1 non dichiarata").arg(table));
    for (const QString& k : master->primaryKeyColumns())
        if (!keyColumns().contains(k))
            throw DbError(QStringLiteral("La chiave di %1 non contiene %2 della tabella %3").arg(m_table.name(), k, master->name()));
    m_guard = master->name();
    m_withoutLock.clear();
    registerFunctions();
    return *this;
}

Entity& Entity::writesWithoutLock(const QString& why)
{
    m_withoutLock = why;
    m_guard.clear();
    registerFunctions();
    return *this;
}

QStringList Entity::insColumns() const
{
    if (m_insSet)
        return m_ins;
    QStringList cols;
    const QString generated = m_generated ? keyColumns().constLast() : QString();
    for (const Column& c : m_table.columns())
        if (c.name != generated && !isStampColumn(m_table, c.name))
            cols << c.name;
    return cols;
}

QStringList Entity::updColumns() const
{
    if (m_updSet)
        return m_upd;
    QStringList cols;
    const QStringList keys = keyColumns();
    for (const QString& c : insColumns())
        if (!keys.contains(c))
            cols << c;
    return cols;
}

void Entity::registerFunctions()
{
    const Table& t = m_table;
    const QStringList keys = keyColumns();
    const QString fn = QStringLiteral("fn") + m_name;
    // each from the entity's declaration: a builder's call registers them again in their place
    auto registerOne
        = [this](const QString& name, std::vector<Param> ps, FunctionImpl impl) -> StoredFunction& {
        return RegisterFunction(m_package, name, std::move(ps), std::move(impl), m_where);
    };
    std::vector<Param> keyParams;
    for (const QString& k : keys)
        keyParams.push_back(In(k, paramTypeOf(*t.find(k))));
    auto valueParams = [&](const QStringList& cols) {
        std::vector<Param> ps;
        for (const QString& c : cols)
            ps.push_back(In(c, paramTypeOf(*t.find(c))));
        return ps;
    };
    const std::vector<EntityCheck> checks = m_checks;
    const Table* table = &t;
    const bool generated = m_generated;

    auto runChecks = [checks, table](CallContext& c, EntityOp op, QVariantHash& vals) {
        EntityWrite w(c, *table, op, vals);
        for (const EntityCheck& check : checks)
            check(w);
        vals = w.values();
    };
    auto readValues = [](CallContext& c, const QStringList& cols) {
        QVariantHash vals;
        for (const QString& col : cols)
            vals.insert(col, c.value(col));
        return vals;
    };
    auto stampValues = [table](CallContext& c, QVariantHash& vals) {
        if (table->hasLockStamp())
            vals.insert(QStringLiteral("TMSLOCK"), NewLockStamp());
        if (!table->sessionColumn().isEmpty())
            vals.insert(table->sessionColumn(), c.sessionCode());
    };
    // The statements of the functions, made on their first call (the table is declared whole by then)
    // instead of on every one.
    const QStringList updCols = updColumns();
    auto texts = std::make_shared<EntityTexts>();
    auto textsOf = [texts, table, keys, updCols]() -> const EntityTexts& {
        std::call_once(texts->made, [&] {
            const QString where = keyWhere(keys);
            texts->exists = QStringLiteral("SELECT 1 FROM %1 WHERE %2").arg(table->name(), where);
            texts->remove = QStringLiteral("DELETE FROM %1 WHERE %2").arg(table->name(), where);
            texts->updColumns = updCols;
            if (table->hasLockStamp())
                texts->updColumns << QStringLiteral("TMSLOCK");
            if (!table->sessionColumn().isEmpty())
                texts->updColumns << table->sessionColumn();
            QStringList assigns;
            for (const QString& n : physicalNames(*table, texts->updColumns))
                assigns << n + QStringLiteral(" = ?");
            texts->update = QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(table->name(), assigns.join(QStringLiteral(", ")), where);
            texts->conditionedUpdate = conditionedUpdateSql(*table, texts->update);
        });
        return *texts;
    };
    // The row read for update: asked, so that the lock checks after it go in the same exchange, then
    // its stamp (refused with `missing` when the row is gone).
    auto askRow = [table](CallContext& c, const QVariantList& keyValues) {
        return c.sql().ask(RowStampSql(*table, c.sql().isPostgres()), keyValues);
    };
    auto stampOf = [table](CallContext& c, const SqlRunner::Pending& asked, const QVariantList& keyValues, const QString& missing) {
        const auto row = asked.firstRow();
        if (!row)
            c.refuse(missing.arg(keyText(keyValues)));
        return table->hasLockStamp() ? row->value(0).toString() : QString();
    };
    // What Upd and Del check before they write, and release after: the row's own lock, its master's
    // lock (kept), or no lock when declared so.
    const QString guard = m_guard;
    const QString why = m_withoutLock;
    const bool withoutLock = !why.isEmpty();
    QStringList guardKeys;
    if (const Table* master = guard.isEmpty() ? nullptr : FindTable(guard))
        guardKeys = master->primaryKeyColumns();
    auto checkLock = [=](CallContext& c, const QVariantList& keyValues, const QString& missing) {
        if (guard.isEmpty() && !withoutLock) {
            RequireHeldLock(c.sql(), table->name(), keyValues, c.sessionCode(), missing);
            return;
        }
        const SqlRunner::Pending row = askRow(c, keyValues);
        const LockCheck locks(c.sql(), table->name(), LockKey(keyValues));
        stampOf(c, row, keyValues, missing);
        locks.refuseHeldByOthers(c.sessionCode());
        if (!guard.isEmpty()) {
            QVariantList masterKey;
            for (const QString& k : guardKeys)
                masterKey << keyValues.value(int(keys.indexOf(k)));
            RequireHeldLock(c.sql(), guard, masterKey, c.sessionCode());
        }
    };
    auto declareLock = [=](StoredFunction& f) {
        if (withoutLock)
            f.withoutLock(why);
        else
            f.underHeldLock(guard.isEmpty() ? QString() : QStringLiteral("il blocco di %1").arg(guard));
    };

    // Ins: values..., session code, "?" -> the new key.
    {
        const QStringList cols = insColumns();
        std::vector<Param> ps = valueParams(cols);
        ps.push_back(SessionParam());
        ps.push_back(Out(QStringLiteral("CHIAVE")));
        const bool conditionable = generated && keys.size() == 1 && checks.empty();
        StoredFunction& f = registerOne(fn + QStringLiteral("Ins"), ps, [=](CallContext& c) {
            QVariantHash vals = readValues(c, cols);
            // the whole call in one exchange: the checks made by the INSERT itself
            if (const QString seq
                = conditionable && c.oneExchange() ? KeySequenceName(table->name()) : QString();
                !seq.isEmpty() && c.sql().sequenceExists(seq)) {
                stampValues(c, vals);
                QStringList names;
                QVariantList binds;
                ReferenceChecks references; // made conditions of the INSERT instead
                for (auto& [n, v] : insertedValues(c.sql(), *table, vals, keys.constLast(), &references)) {
                    names << n;
                    binds << std::move(v);
                }
                binds << c.sessionCode() << UtcTimestamp(-SessionTouchSeconds) << table->name()
                      << c.sessionCode();
                QString insert = conditionedInsertSql(*table, names, keys.constLast(), seq);
                if (!references.isEmpty())
                    insert.insert(insert.lastIndexOf(QLatin1String(" RETURNING ")),
                        ReferenceConditionsSql(*table, vals, binds));
                if (!c.holdsInsertTable())
                    HoldAgainstWholeTableLock(c.sql(), table->name());
                c.writtenOnlyIf(c.sql().ask(insert, binds), [&c](const SqlRunner::Pending& written) {
                    c.setOutput(QStringLiteral("CHIAVE"), written.scalar().toString());
                });
                return 1;
            }
            // the lock checks and the new key in one exchange
            const LockCheck whole(c.sql(), table->name(), QStringLiteral("*"), LockIntent::Insert);
            const SqlRunner::Pending id = generated ? AskNewKey(c.sql(), table->name()) : SqlRunner::Pending();
            whole.refuseHeldByOthers(c.sessionCode());
            if (generated)
                vals.insert(keys.constLast(), IdFrom(id, table->name()));
            runChecks(c, EntityOp::Insert, vals);
            QVariantList keyValues;
            for (const QString& k : keys) {
                if (vals.value(k).isNull())
                    c.refuse(QStringLiteral("Campo obbligatorio non valorizzato: %1").arg(k));
                keyValues << vals.value(k);
            }
            if ((!generated || keys.size() > 1) && c.sql().exists(textsOf().exists, keyValues))
                c.refuse(QStringLiteral("Esiste già un record con la chiave %1 in %2").arg(keyText(keyValues), table->name()));
            stampValues(c, vals);
            InsertRow(c.sql(), *table, vals);
            c.setOutput(QStringLiteral("CHIAVE"), keyValues.constLast().toString());
            return 1;
        });
        f.insertsInto = table->name();
    }
    // Upd: keys..., values..., session code.
    {
        const QStringList cols = updColumns();
        std::vector<Param> ps = keyParams;
        for (const Param& p : valueParams(cols))
            ps.push_back(p);
        ps.push_back(SessionParam());
        const bool conditionable = checks.empty() && guard.isEmpty() && !withoutLock;
        StoredFunction& f = registerOne(fn + QStringLiteral("Upd"), ps, [=](CallContext& c) {
            const QVariantList keyValues = c.values(keys);
            const QString lockKey = LockKey(keyValues);
            auto keyedValues = [&] {
                QVariantHash vals = readValues(c, cols);
                for (int i = 0; i < keys.size(); ++i)
                    vals.insert(keys[i], keyValues[i]);
                return vals;
            };
            // the whole call in one exchange: the lock's checks made by the UPDATE itself
            if (conditionable && c.oneExchange()) {
                std::optional<QVariantList> binds;
                QVariantHash vals;
                ReferenceChecks references; // made conditions of the UPDATE instead
                try {
                    vals = keyedValues();
                    CheckDeclaredValues(c.sql(), *table, vals, &references);
                    stampValues(c, vals);
                    binds.emplace();
                    for (auto& [n, v] : physicalValues(*table, textsOf().updColumns, vals))
                        *binds << std::move(v);
                } catch (const Refusal&) {
                    // judged the usual way, so that the lock's verdict comes before the values'
                    binds.reset();
                }
                if (binds) {
                    const qint64 session = c.sessionCode();
                    *binds << keyValues << session << UtcTimestamp(-SessionTouchSeconds) << table->name()
                           << lockKey << session << table->name() << session;
                    QString update = textsOf().conditionedUpdate;
                    if (!references.isEmpty())
                        update.insert(update.indexOf(QLatin1String(" RETURNING 1 AS W")),
                            ReferenceConditionsSql(*table, vals, *binds));
                    *binds << table->name() << lockKey;
                    c.writtenOnlyIf(c.sql().ask(update, *binds), {});
                    return 1;
                }
            }
            checkLock(c, keyValues, QStringLiteral("Il record da modificare %1 non esiste più"));
            QVariantHash vals = keyedValues();
            runChecks(c, EntityOp::Update, vals);
            CheckDeclaredValues(c.sql(), *table, vals);
            stampValues(c, vals);
            const EntityTexts& t = textsOf();
            QVariantList binds;
            for (auto& [n, v] : physicalValues(*table, t.updColumns, vals))
                binds << std::move(v);
            binds << keyValues;
            // checked and locked above: the write and the release go with the commit
            c.sql().later(t.update, binds);
            c.sql().later(QStringLiteral("DELETE FROM CFLOCKS WHERE TABELLA = ? AND CHIAVE = ?"), { table->name(), lockKey });
            return 1;
        });
        declareLock(f);
    }
    // Del: keys..., session code.
    {
        std::vector<Param> ps = keyParams;
        ps.push_back(SessionParam());
        StoredFunction& f = registerOne(fn + QStringLiteral("Del"), ps, [=](CallContext& c) {
            const QVariantList keyValues = c.values(keys);
            checkLock(c, keyValues, QStringLiteral("Il record da cancellare %1 non esiste più"));
            const QString lockKey = LockKey(keyValues);
            QVariantHash vals;
            for (int i = 0; i < keys.size(); ++i)
                vals.insert(keys[i], keyValues[i]);
            runChecks(c, EntityOp::Delete, vals);
            CheckNotReferenced(c.sql(), *table, vals);
            c.sql().later(textsOf().remove, keyValues);
            c.sql().later(QStringLiteral("DELETE FROM CFLOCKS WHERE TABELLA = ? AND CHIAVE = ?"), { table->name(), lockKey });
            return 1;
        });
        declareLock(f);
    }
    // RLkDph: keys..., session code, TMSLOCK as read, "?" -> the stamp.
    {
        std::vector<Param> ps = keyParams;
        ps.push_back(SessionParam());
        ps.push_back(In(QStringLiteral("TMSLOCK")));
        ps.push_back(Out(QStringLiteral("TMSLOCKATTUALE")));
        registerOne(fn + QStringLiteral("RLkDph"), ps, [=](CallContext& c) {
            const QVariantList keyValues = c.values(keys);
            const SqlRunner::Pending row = askRow(c, keyValues);
            const LockCheck locks(c.sql(), table->name(), LockKey(keyValues));
            const QString current = stampOf(c, row, keyValues, QStringLiteral("Il record %1 non esiste più: aggiornare i dati"));
            if (table->hasLockStamp()) {
                const QString read = c.text(QStringLiteral("TMSLOCK"));
                if (read.isEmpty())
                    return c.fail(QStringLiteral("Impossibile bloccare il record: manca il riferimento TMSLOCK letto dai dati"));
                if (read != current)
                    return c.fail(QStringLiteral("Il record è stato modificato da un altro utente: aggiornare i dati e riprovare"));
            }
            locks.refuseHeldByOthers(c.sessionCode());
            RecordLock(c.sql(), table->name(), LockKey(keyValues), c.sessionCode(), current);
            c.setOutput(QStringLiteral("TMSLOCKATTUALE"), current);
            return 1;
        });
    }
    // Rls: keys..., session code. Never releases a lock of another live session.
    {
        std::vector<Param> ps = keyParams;
        ps.push_back(SessionParam());
        registerOne(fn + QStringLiteral("Rls"), ps, [=](CallContext& c) {
            ReleaseLock(c.sql(), table->name(), LockKey(c.values(keys)), c.sessionCode());
            return 1;
        });
    }
}

Entity& Module::entity(
    const QString& package, const QString& entityName, const QString& table, std::source_location where)
{
    const Table* t = nullptr;
    for (const Table& candidate : tables())
        if (candidate.name() == table.toUpper())
            t = &candidate;
    if (!t)
        throw DbError(QStringLiteral("Tabella %1 non dichiarata nel modulo %2").arg(table, name()));
    entityList().emplace_back(package, entityName, *t, where);
    Entity& e = entityList().back();
    m_entities.push_back(&e);
    e.registerFunctions();
    return e;
}

const Entity* FindEntity(const QString& package, const QString& name)
{
    for (const Entity& e : entityList())
        if (e.package().compare(package, Qt::CaseInsensitive) == 0 && e.name().compare(name, Qt::CaseInsensitive) == 0)
            return &e;
    return nullptr;
}

std::vector<const Entity*> Entities()
{
    std::vector<const Entity*> out;
    for (const Entity& e : entityList())
        out.push_back(&e);
    return out;
}

} // namespace corvan::db
