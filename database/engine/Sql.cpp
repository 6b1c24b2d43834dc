#include "database/engine/Sql.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QHash>
#include <QMutex>
#include <QPointer>
#include <memory>

namespace corvan::db {

EngineKind EngineOf(const QSqlDatabase& db)
{
    return db.driverName().startsWith(QLatin1String("QPSQL")) ? EngineKind::PostgreSQL : EngineKind::SQLite;
}

DbError::DbError(const QString& message)
    : std::runtime_error(message.toStdString())
    , m_message(message)
{
}

bool IsValidIdentifier(const QString& name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,62}$"));
    return re.match(name).hasMatch();
}

QString CheckIdentifier(const QString& name, const QString& what)
{
    if (!IsValidIdentifier(name))
        throw DbError(QStringLiteral("Nome non valido per %1: '%2'").arg(what, name));
    return name;
}

int SkipSqlQuoteOrComment(const QString& s, int i)
{
    const int n = int(s.size());
    const QChar c = s[i];
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
        int j = i + 1;
        while (j < n) {
            if (s[j] == c) {
                if (j + 1 < n && s[j + 1] == c) {
                    j += 2;
                    continue;
                }
                return j + 1;
            }
            ++j;
        }
        return n;
    }
    if (c == QLatin1Char('-') && i + 1 < n && s[i + 1] == QLatin1Char('-')) {
        const int e = int(s.indexOf(QLatin1Char('\n'), i));
        return e < 0 ? n : e + 1;
    }
    if (c == QLatin1Char('/') && i + 1 < n && s[i + 1] == QLatin1Char('*')) {
        const int e = int(s.indexOf(QLatin1String("*/"), i + 2));
        return e < 0 ? n : e + 2;
    }
    return i;
}

QString MlJoinSql(const QString& column, const QString& alias)
{
    CheckIdentifier(column, QStringLiteral("colonna"));
    const QString prefix = alias.isEmpty() ? QString() : CheckIdentifier(alias, QStringLiteral("alias")) + QLatin1Char('.');
    const QString sep = QStringLiteral(" || '") + LangSeparator + QStringLiteral("' || ");
    QStringList parts;
    parts << QStringLiteral("COALESCE(%1%2, '')").arg(prefix, column);
    for (int i = 1; i <= 3; ++i)
        parts << QStringLiteral("COALESCE(%1%2__%3, '')").arg(prefix, column).arg(i);
    return QLatin1Char('(') + parts.join(sep) + QLatin1Char(')');
}

QString DaysFromTodaySql(EngineKind engine, const QString& isoDateExpr)
{
    if (engine == EngineKind::PostgreSQL)
        return QStringLiteral("(CAST(NULLIF(%1, '') AS DATE) - CURRENT_DATE)").arg(isoDateExpr);
    return QStringLiteral("CAST(julianday(NULLIF(%1, '')) - julianday(date('now', 'localtime')) AS INTEGER)").arg(isoDateExpr);
}

BusyError::BusyError()
    : SqlError(QStringLiteral("Il database è occupato da un'altra operazione: riprovare più tardi"))
{
}

namespace {
[[noreturn]] void throwSqlError(const QSqlError& e, const QString& sql, const QSqlDriver* driver)
{
    // SQLITE_BUSY and its extended codes: the wait for another write ran out
    if (bool ok = false; driver && driver->dbmsType() == QSqlDriver::SQLite && (e.nativeErrorCode().toInt(&ok) & 0xff) == 5 && ok)
        throw BusyError();
    QString text = e.databaseText().trimmed();
    if (text.isEmpty())
        text = e.text().trimmed();
    ThrowSqlError(text, sql);
}

[[noreturn]] void throwSql(const QSqlQuery& q, const QString& sql) { throwSqlError(q.lastError(), sql, q.driver()); }
} // namespace

namespace {
thread_local quint64 t_roundTrips = 0;

struct StatementCache {
    QPointer<QSqlDriver> driver;
    QHash<QString, QSqlQuery*> statements;
};

QMutex g_cacheMutex;
QHash<QString, StatementCache*> g_caches;

void deleteStatements(StatementCache* cache)
{
    for (QSqlQuery* q : std::as_const(cache->statements)) {
        q->finish();
        delete q;
    }
    delete cache;
}
} // namespace

void EnableStatementCache(const QSqlDatabase& db)
{
    QMutexLocker lock(&g_cacheMutex);
    StatementCache*& c = g_caches[db.connectionName()];
    if (c && c->driver == db.driver())
        return;
    // A stale cache of a connection that was removed without releasing it: its statements belong to a
    // driver that is gone and are left alone.
    c = new StatementCache { db.driver(), {} };
}

void ReleaseStatementCache(const QString& connectionName)
{
    StatementCache* c = nullptr;
    {
        QMutexLocker lock(&g_cacheMutex);
        c = g_caches.take(connectionName);
    }
    if (c && c->driver)
        deleteStatements(c);
}

SqlRunner::SqlRunner(QSqlDatabase db)
    : m_db(std::move(db))
    , m_engine(EngineOf(m_db))
{
    QMutexLocker lock(&g_cacheMutex);
    if (StatementCache* c = g_caches.value(m_db.connectionName()); c && c->driver == m_db.driver())
        m_cache = c;
}

QSqlQuery* SqlRunner::cached(const QString& sql) const
{
    auto* c = static_cast<StatementCache*>(m_cache);
    if (!c)
        return nullptr;
    if (QSqlQuery* q = c->statements.value(sql))
        return q;
    auto q = std::make_unique<QSqlQuery>(m_db);
    q->setForwardOnly(true);
    ++t_roundTrips;
    if (!q->prepare(sql))
        throwSql(*q, sql);
    c->statements.insert(sql, q.get());
    return q.release();
}

// Runs the statement on its cached query, or on `local` without a cache; the caller reads it and
// finishes it.
QSqlQuery* SqlRunner::run(const QString& sql, const QVariantList& values, QSqlQuery& local) const
{
    QSqlQuery* q = cached(sql);
    if (q) {
        for (int i = 0; i < values.size(); ++i)
            q->bindValue(i, values[i]);
    } else {
        local = query(sql, values);
        return &local;
    }
    ++t_roundTrips;
    if (!q->exec()) {
        const QSqlError e = q->lastError();
        q->finish();
        throwSqlError(e, sql, q->driver());
    }
    return q;
}


QSqlQuery SqlRunner::query(const QString& sql, const QVariantList& values) const
{
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    // prepared, run and (PostgreSQL) deallocated when the query goes
    t_roundTrips += isPostgres() ? 3 : 2;
    if (!q.prepare(sql))
        throwSql(q, sql);
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec())
        throwSql(q, sql);
    return q;
}

int SqlRunner::exec(const QString& sql, const QVariantList& values) const
{
    QSqlQuery local;
    QSqlQuery* q = run(sql, values, local);
    const int n = q->numRowsAffected();
    q->finish();
    return n;
}

QVariant SqlRunner::scalar(const QString& sql, const QVariantList& values) const
{
    QSqlQuery local;
    QSqlQuery* q = run(sql, values, local);
    const QVariant v = q->next() ? q->value(0) : QVariant();
    q->finish();
    return v;
}

std::optional<QVariantList> SqlRunner::firstRow(const QString& sql, const QVariantList& values) const
{
    QSqlQuery local;
    QSqlQuery* q = run(sql, values, local);
    std::optional<QVariantList> row;
    if (q->next()) {
        QVariantList r;
        const int n = q->record().count();
        for (int i = 0; i < n; ++i)
            r << q->value(i);
        row = r;
    }
    q->finish();
    return row;
}

bool SqlRunner::exists(const QString& sql, const QVariantList& values) const
{
    QSqlQuery local;
    QSqlQuery* q = run(sql, values, local);
    const bool found = q->next();
    q->finish();
    return found;
}

void SqlRunner::execDirect(const QString& sql) const
{
    ++t_roundTrips;
    QSqlQuery q(m_db);
    if (!q.exec(sql))
        throwSql(q, sql);
}

QString SqlRunner::forUpdate() const
{
    return isPostgres() ? QStringLiteral(" FOR UPDATE") : QString();
}

bool SqlRunner::tableExists(const QString& table) const
{
    if (isPostgres())
        return exists(QStringLiteral("SELECT 1 FROM information_schema.tables WHERE table_schema = current_schema() "
                                     "AND table_name = ? AND table_type = 'BASE TABLE'"),
            { table.toLower() });
    return exists(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND lower(name) = ?"),
        { table.toLower() });
}

bool SqlRunner::viewExists(const QString& view) const
{
    if (isPostgres())
        return exists(QStringLiteral("SELECT 1 FROM information_schema.views WHERE table_schema = current_schema() "
                                     "AND table_name = ?"),
            { view.toLower() });
    return exists(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'view' AND lower(name) = ?"),
        { view.toLower() });
}

QStringList SqlRunner::columnsOf(const QString& table) const
{
    QStringList cols;
    if (isPostgres()) {
        QSqlQuery q = query(QStringLiteral("SELECT column_name FROM information_schema.columns "
                                           "WHERE table_schema = current_schema() AND table_name = ? "
                                           "ORDER BY ordinal_position"),
            { table.toLower() });
        while (q.next())
            cols << q.value(0).toString().toUpper();
    } else {
        QSqlQuery q = query(QStringLiteral("SELECT name FROM pragma_table_info(?)"), { table });
        while (q.next())
            cols << q.value(0).toString().toUpper();
    }
    return cols;
}

quint64 SqlRoundTrips() { return t_roundTrips; }

void AddSqlRoundTrips(quint64 n) { t_roundTrips += n; }

void ThrowSqlError(const QString& text, const QString& sql)
{
    throw SqlError(QStringLiteral("%1 [%2]").arg(text, sql.simplified().left(300)));
}

QVariant NullValue() { return QVariant(); }

QString UtcTimestamp(qint64 secondsFromNow)
{
    return QDateTime::currentDateTimeUtc().addSecs(secondsFromNow).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString NewLockStamp()
{
    // 17 characters of local time to the millisecond and 8 random ones: a new value on every write,
    // even two writes within the same millisecond.
    static const char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    QString s = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmsszzz"));
    for (int i = 0; i < 8; ++i)
        s += QLatin1Char(digits[QRandomGenerator::global()->bounded(36)]);
    return s;
}

} // namespace corvan::db
