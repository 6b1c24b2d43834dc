/*
 * Runs SQL text with positional values on a SQLite or PostgreSQL connection, reads the results
 * into QVariants and turns engine errors into messages in Italian. A connection's cache sits under
 * its name in a global map; a SqlRunner looks it up once, when built, so the cache has to be
 * enabled before that. A call then takes one of three routes: the queue of the libpq link, direct
 * stepping of a cached SQLite statement, or a QSqlQuery. On the link, begin() opens a stretch in
 * which later() and ask() only queue, and the queue goes out when an answer is read, when a
 * statement that cannot wait arrives, or at commit().
 */
#include "database/engine/Sql.h"

#include "database/engine/LiteStatement.h"
#include "database/engine/PgWire.h"

#include <QDateTime>
#include <initializer_list>
#include <QDebug>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QHash>
#include <QMutex>
#include <QPointer>
#include <QSqlResult>
#include <sqlite3.h>
#include <limits>
#include <memory>

namespace corvan::db {

// PostgreSQL is told by the prefix of the driver name; a connection with any other driver is
// treated as SQLite.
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
    // Compiled once and shared by later calls. The first character must be an ASCII letter or an
    // underscore, so "2nd" fails, and so does an empty name.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,62}$"));
    return re.match(name).hasMatch();
}

// Names cannot be bound as values, so they are checked before being pasted into SQL. The name
// comes back unchanged, which lets a caller use the call inside an expression, as MlJoinSql() does
// with the alias.
QString CheckIdentifier(const QString& name, const QString& what)
{
    if (!IsValidIdentifier(name))
        throw DbError(QStringLiteral("Nome non valido per %1: '%2'").arg(what, name));
    return name;
}

// Returns the index just past the literal, quoted name or comment that starts at i, or i itself
// when none starts there, in which case the caller has to advance on its own. i must be a valid
// index, as s[i] is read unchecked.
int SkipSqlQuoteOrComment(const QString& s, int i)
{
    const int n = int(s.size());
    const QChar c = s[i];
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
        int j = i + 1;
        while (j < n) {
            if (s[j] == c) {
                // A doubled quote is an escaped one and does not close the text: for 'a''b'
                // starting at 0 the pair at 2 and 3 is stepped over, the quote at 5 closes, and
                // the result is 6.
                if (j + 1 < n && s[j + 1] == c) {
                    j += 2;
                    continue;
                }
                return j + 1;
            }
            ++j;
        }
        // Text that is never closed runs to the end, so a scanning loop stops there.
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

// Joins a column and its variants __1 to __3 into one SQL expression, with LangSeparator between
// them. For column NAME and alias t the first part is COALESCE(t.NAME, '') and the last
// COALESCE(t.NAME__3, ''). The COALESCE is needed because || with a NULL operand makes the whole
// text NULL.
QString MlJoinSql(const QString& column, const QString& alias)
{
    CheckIdentifier(column, QStringLiteral("colonna"));
    const QString prefix = alias.isEmpty() ? QString() : CheckIdentifier(alias, QStringLiteral("alias")) + QLatin1Char('.');
    // The separator goes into a quoted SQL literal as it stands, so LangSeparator must hold no
    // single quote.
    const QString sep = QStringLiteral(" || '") + LangSeparator + QStringLiteral("' || ");
    QStringList parts;
    parts << QStringLiteral("COALESCE(%1%2, '')").arg(prefix, column);
    for (int i = 1; i <= 3; ++i)
        parts << QStringLiteral("COALESCE(%1%2__%3, '')").arg(prefix, column).arg(i);
    return QLatin1Char('(') + parts.join(sep) + QLatin1Char(')');
}

// Days from today to a date held as ISO text: 3 for a date three days ahead, negative for a past
// one. An empty text becomes NULL through NULLIF, and so does the result. isoDateExpr is pasted in
// as SQL, so it must be an expression and not a user's value.
QString DaysFromTodaySql(EngineKind engine, const QString& isoDateExpr)
{
    if (engine == EngineKind::PostgreSQL)
        return QStringLiteral("(CAST(NULLIF(%1, '') AS DATE) - CURRENT_DATE)").arg(isoDateExpr);
    // date('now') alone would give the UTC day; 'localtime' makes the count change at local
    // midnight.
    return QStringLiteral("CAST(julianday(NULLIF(%1, '')) - julianday(date('now', 'localtime')) AS INTEGER)").arg(isoDateExpr);
}

BusyError::BusyError()
    : SqlError(QStringLiteral("Il database è occupato da un'altra operazione: riprovare più tardi"))
{
}

namespace
{
// Names who holds the database, with computer and work added only when known, and the holders
// joined by commas. With no holders the text is that of the plain BusyError, built here just to
// read its message.
QString busyText(const std::vector<BusyHolder>& holders)
{
    QStringList who;
    for (const BusyHolder& h : holders) {
        QString s = QStringLiteral("dell'utente %1").arg(h.userName);
        if (!h.computer.isEmpty())
            s += QStringLiteral(" sulla postazione %1").arg(h.computer);
        if (!h.work.isEmpty())
            s += QStringLiteral(" (%1)").arg(h.work);
        who << s;
    }
    return who.isEmpty()
        ? BusyError().message()
        : QStringLiteral("Il database è occupato da un'altra operazione %1: riprovare più tardi")
              .arg(who.join(QStringLiteral(", ")));
}
} // namespace

// busyText() reads holders before the move empties it, because a base class is initialised ahead
// of the members.
BusyError::BusyError(std::vector<BusyHolder> holders)
    : SqlError(busyText(holders))
    , m_holders(std::move(holders))
{
}

namespace {
// The low byte of SQLite's code holds the primary error, so an extended code such as 261 still
// gives 5 (261 & 0xff) and counts as busy. A code that is not a number leaves ok false and goes on
// as an ordinary error. A null driver skips the busy test.
[[noreturn]] void throwSqlError(const QSqlError& e, const QString& sql, const QSqlDriver* driver)
{
    // SQLITE_BUSY and its extended codes: the wait for another write ran out
    if (bool ok = false; driver && driver->dbmsType() == QSqlDriver::SQLite && (e.nativeErrorCode().toInt(&ok) & 0xff) == 5 && ok)
        throw BusyError();
    // The engine's own text is preferred; Qt's general text stands in when the engine gave none.
    QString text = e.databaseText().trimmed();
    if (text.isEmpty())
        text = e.text().trimmed();
    ThrowSqlError(text, sql);
}

[[noreturn]] void throwSql(const QSqlQuery& q, const QString& sql) { throwSqlError(q.lastError(), sql, q.driver()); }
} // namespace

namespace {
// Counted per thread, so the figures of one thread's work are not mixed with another's. SQLite's
// prepares and runs are counted too, though nothing travels.
thread_local quint64 t_roundTrips = 0;

// What one connection keeps between statements, found by connection name. The driver pointer shows
// whether the entry still belongs to the open connection, since a connection reopened under the
// same name has another driver.
struct StatementCache {
    // Turns null by itself when the driver is destroyed, which is how ReleaseStatementCache()
    // knows that the statements can no longer be touched.
    QPointer<QSqlDriver> driver;
    QHash<QString, QSqlQuery*> statements; // SQLite: the Qt driver's prepared statements
    // Holds only statements not in use: one is taken out of the hash while a reader has it.
    // Several may share a text, because two readers open at once need a statement each.
    QMultiHash<QString, QSqlQuery*> idleReaders; // SQLite: prepared reading statements given back
    QHash<QString, bool> triggers; // triggerExists(), sequenceExists() (a prefix of its own)
    std::unique_ptr<pg::Link> pg;          // PostgreSQL: libpq's
};

// Guards the map and the idle readers. A SqlRunner uses the rest of its cache without it, so the
// runners of one connection must not work in two threads at once.
QMutex g_cacheMutex;
QHash<QString, StatementCache*> g_caches;

// To be called only while the driver is alive, since deleting a prepared query reaches into it.
// The caller must already have taken the cache out of the map.
void deleteStatements(StatementCache* cache)
{
    for (QSqlQuery* q : std::as_const(cache->statements)) {
        q->finish();
        delete q;
    }
    for (QSqlQuery* q : std::as_const(cache->idleReaders))
        delete q;
    delete cache;
}
} // namespace

void EnableStatementCache(const QSqlDatabase& db)
{
    QMutexLocker lock(&g_cacheMutex);
    // A reference into the map: a missing name is inserted as null, and the assignment to c below
    // stores the new cache in place.
    StatementCache*& c = g_caches[db.connectionName()];
    if (c && c->driver == db.driver())
        return;
    // A stale cache of a connection that was removed without releasing it: its statements belong to a
    // driver that is gone and are left alone.
    c = new StatementCache { db.driver(), {}, {}, {}, nullptr };
    // The link has no connection handle yet; the SqlRunner constructor attaches it.
    if (EngineOf(db) == EngineKind::PostgreSQL)
        c->pg = std::make_unique<pg::Link>();
}

// Call this before the connection is removed and after its last SqlRunner is done: runners keep
// bare pointers to the cache and its link. The entry leaves the map under the lock and is deleted
// outside it.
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

// Hands over a prepared statement that the caller alone owns until GiveBackReadingStatement().
// Null is a normal answer, given for PostgreSQL, for a connection without a current cache and for
// a text that does not prepare; the caller then prepares its own.
std::unique_ptr<QSqlQuery> TakeReadingStatement(const QSqlDatabase& db, const QString& sql)
{
    if (EngineOf(db) != EngineKind::SQLite)
        return nullptr;
    QMutexLocker lock(&g_cacheMutex);
    StatementCache* c = g_caches.value(db.connectionName());
    if (!c || c->driver != db.driver())
        return nullptr;
    if (auto it = c->idleReaders.find(sql); it != c->idleReaders.end()) {
        // The query is owned here before its entry goes; erasing drops only the pointer from the
        // hash.
        std::unique_ptr<QSqlQuery> q(it.value());
        c->idleReaders.erase(it);
        return q;
    }
    // Preparing may take a while, and the mutex is shared by the caches of all connections.
    lock.unlock();
    auto q = std::make_unique<QSqlQuery>(db);
    q->setForwardOnly(true);
    if (!q->prepare(sql))
        return nullptr; // the reader prepares it itself and reports why it fails
    return q;
}

// Takes back a statement under the same text it was asked for with; another text would hand it to
// the wrong reader later.
void GiveBackReadingStatement(const QSqlDatabase& db, const QString& sql, std::unique_ptr<QSqlQuery> q)
{
    if (!q)
        return;
    // Resets the statement, so that an idle one does not keep a read open on the database.
    q->finish();
    // a few of each statement: the readers open at once on one text are few
    constexpr int KeptOfEach = 4;
    QMutexLocker lock(&g_cacheMutex);
    StatementCache* c = g_caches.value(db.connectionName());
    // The connection may have been closed or reopened while the reader was at work, so both the
    // cache and the query must still belong to the present driver.
    if (!c || c->driver != db.driver() || c->driver != q->driver() || c->idleReaders.count(sql) >= KeptOfEach)
        return; // q goes as a statement of its own does
    c->idleReaders.insert(sql, q.release());
}

// Looks the cache up once; a cache enabled later is not seen by this runner. m_engine is computed
// from m_db, so m_db must stay declared ahead of it.
SqlRunner::SqlRunner(QSqlDatabase db)
    : m_db(std::move(db))
    , m_engine(EngineOf(m_db))
{
    QMutexLocker lock(&g_cacheMutex);
    if (StatementCache* c = g_caches.value(m_db.connectionName()); c && c->driver == m_db.driver()) {
        m_cache = c;
        if (c->pg) {
            // Without a libpq handle m_link is not set here, and PostgreSQL statements go through
            // Qt's driver, still with the cached queries.
            if (PGconn* conn = pg::HandleOf(m_db)) {
                c->pg->attach(conn);
                m_link = c->pg.get();
            }
        }
    }
}

// The length at which later() sends the queue instead of letting it grow.
constexpr int MaxQueued = 64;

// The result behind a Pending, in one of two shapes: with pg set, values are converted from the
// PGresult when asked for; without it, the rows were copied when the statement ran.
struct SqlAnswer {
    pg::Link* link = nullptr;
    std::shared_ptr<pg::Answer> pg; // PostgreSQL: filled by the exchange that brings it
    std::vector<QVariantList> rows;  // otherwise: read at once
    int affected = 0;

    // Reading an answer that has not arrived sends everything queued on the link, so errors of
    // earlier queued statements can come out here. Valid only when pg is set.
    const PGresult* result() const
    {
        if (!pg->done)
            link->run();
        return pg->result.get();
    }
    int rowCount() const { return pg ? PQntuples(result()) : int(rows.size()); }
    // i is not checked: it must be below rowCount(). On PostgreSQL each call converts the row
    // again.
    QVariantList row(int i) const
    {
        if (!pg)
            return rows[size_t(i)];
        const PGresult* r = result();
        QVariantList out;
        const int n = PQnfields(r);
        out.reserve(n);
        for (int c = 0; c < n; ++c)
            out << pg::Value(r, i, c);
        return out;
    }
    std::optional<QVariantList> firstRow() const
    {
        if (rowCount() == 0)
            return std::nullopt;
        return row(0);
    }
};

namespace {
// --- SQLite: a cached statement stepped through SQLite itself (LiteStatement.h); binding follows
// the driver's own conversions.

int liteBind(sqlite3_stmt* st, int i, const QVariant& v)
{
    // Tested before the type, because a null QString still has the type QString and would
    // otherwise be stored as an empty text.
    if (IsNullValue(v))
        return sqlite3_bind_null(st, i);
    switch (v.typeId()) {
    case QMetaType::QByteArray: {
        const QByteArray* b = static_cast<const QByteArray*>(v.constData());
        return sqlite3_bind_blob(st, i, b->constData(), int(b->size()), SQLITE_STATIC);
    }
    case QMetaType::Int:
    case QMetaType::Bool:
        return sqlite3_bind_int(st, i, v.toInt());
    case QMetaType::Double:
        return sqlite3_bind_double(st, i, v.toDouble());
    // An unsigned value may exceed a signed 32-bit integer, 3000000000 for example, so it is bound
    // as 64-bit.
    case QMetaType::UInt:
    case QMetaType::LongLong:
        return sqlite3_bind_int64(st, i, v.toLongLong());
    // The text is local to this case, so SQLITE_TRANSIENT makes SQLite copy it before it goes. The
    // length is in bytes, two for each QChar.
    case QMetaType::QDateTime: {
        const QString text = v.toDateTime().toString(Qt::ISODateWithMs);
        return sqlite3_bind_text16(st, i, text.utf16(), int(text.size() * sizeof(QChar)), SQLITE_TRANSIENT);
    }
    case QMetaType::QTime: {
        const QString text = v.toTime().toString(QStringLiteral("hh:mm:ss.zzz"));
        return sqlite3_bind_text16(st, i, text.utf16(), int(text.size() * sizeof(QChar)), SQLITE_TRANSIENT);
    }
    case QMetaType::QString: {
        const QString* text = static_cast<const QString*>(v.constData());
        // as UTF-16 a leading U+FEFF would be taken for a byte-order mark and dropped
        if (text->startsWith(QChar(0xFEFF))) {
            const QByteArray utf8 = text->toUtf8();
            return sqlite3_bind_text(st, i, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        }
        return sqlite3_bind_text16(st, i, text->utf16(), int(text->size() * sizeof(QChar)), SQLITE_STATIC);
    }
    // Types without a case of their own are stored as the text QVariant gives them; a QDate
    // becomes yyyy-MM-dd.
    default: {
        const QString text = v.toString();
        return sqlite3_bind_text16(st, i, text.utf16(), int(text.size() * sizeof(QChar)), SQLITE_TRANSIENT);
    }
    }
}

// The rows of an executed query (the first only, unless `all`). The number of columns is taken
// before the first row: QSqlQuery::record() on a row copies its values as well.
std::vector<QVariantList> readRows(QSqlQuery& q, bool all)
{
    std::vector<QVariantList> rows;
    const int n = q.record().count();
    while (q.next()) {
        QVariantList r;
        r.reserve(n);
        for (int i = 0; i < n; ++i)
            r << q.value(i);
        rows.push_back(std::move(r));
        if (!all)
            break;
    }
    return rows;
}
} // namespace

// Puts a statement on the link, which must exist. With wait the answer is complete on return, so
// exec() and exists() read its result directly; without it the statement stays queued until
// something runs the link.
std::shared_ptr<SqlAnswer> SqlRunner::answer(const QString& sql, const QVariantList& values, bool wait) const
{
    auto* link = static_cast<pg::Link*>(m_link);
    // Only questions go out beside a check that has not come back yet (the call's session): a
    // statement that may write waits for its verdict.
    if (wait && link->checking())
        link->run();
    auto a = std::make_shared<SqlAnswer>();
    a->link = link;
    a->pg = link->push(sql, values, values.isEmpty());
    if (wait)
        link->run();
    return a;
}

// No row gives an invalid QVariant on both engines.
QVariant SqlRunner::Pending::scalar() const
{
    if (!m_answer->pg)
        return m_answer->rows.empty() ? QVariant() : m_answer->rows.front().value(0);
    const PGresult* r = m_answer->result();
    return PQntuples(r) > 0 && PQnfields(r) > 0 ? pg::Value(r, 0, 0) : QVariant();
}

std::optional<QVariantList> SqlRunner::Pending::firstRow() const { return m_answer->firstRow(); }

std::vector<QVariantList> SqlRunner::Pending::rows() const
{
    std::vector<QVariantList> out;
    // Counting first brings the answer in if it is still queued, so the rows below are there to
    // read.
    const int n = m_answer->rowCount();
    out.reserve(size_t(n));
    for (int i = 0; i < n; ++i)
        out.push_back(m_answer->row(i));
    return out;
}

bool SqlRunner::Pending::exists() const { return m_answer->rowCount() > 0; }

int SqlRunner::Pending::rowsAffected() const
{
    if (!m_answer->pg)
        return m_answer->affected;
    // PQcmdTuples gives an empty text for commands that report no count, and toInt() turns that
    // into 0. The cast is there because libpq's signature lacks const.
    return QByteArray(PQcmdTuples(const_cast<PGresult*>(m_answer->result()))).toInt();
}

// Queues a write only between begin() and the end of the transaction on a link; elsewhere it runs
// at once. A queued write fails later, when the link is next run, so the error may come out of an
// unrelated read or out of commit().
void SqlRunner::later(const QString& sql, const QVariantList& values) const
{
    if (auto* link = static_cast<pg::Link*>(m_link); link && link->deferring) {
        // A write must not travel beside a check whose verdict is still due, so that check is
        // brought in first.
        if (link->checking())
            link->run();
        link->push(sql, values, values.isEmpty());
        // a long run of writes goes out in parts: the answers must not pile up unread on the way
        if (link->queued() >= MaxQueued)
            link->run();
    } else if (values.isEmpty())
        execDirect(sql);
    else
        exec(sql, values);
}

// Inside a transaction on a link this only queues, and the first read of the Pending fetches it.
// Several questions asked before any is read can thus share one exchange. Otherwise the answer is
// complete on return.
SqlRunner::Pending SqlRunner::ask(const QString& sql, const QVariantList& values) const
{
    Pending p;
    if (auto* link = static_cast<pg::Link*>(m_link)) {
        p.m_answer = answer(sql, values, !link->deferring);
        return p;
    }
    p.m_answer = std::make_shared<SqlAnswer>();
    if (sqlite3_stmt* st = liteCached(sql)) {
        // The limit is the largest int, so in practice the whole result is read: the cached
        // statement must be free again before the Pending is used.
        p.m_answer->rows = liteRun(st, sql, values, std::numeric_limits<int>::max(), &p.m_answer->affected);
        return p;
    }
    QSqlQuery local;
    QSqlQuery* q = run(sql, values, local);
    p.m_answer->affected = q->numRowsAffected();
    p.m_answer->rows = readRows(*q, true);
    q->finish();
    return p;
}

// Runs check once the answer is in: handed to the link for a PostgreSQL answer, at once for the
// rest, whose rows are already here.
void SqlRunner::whenAnswered(const Pending& answer, std::function<void()> check) const
{
    if (auto* link = static_cast<pg::Link*>(m_link); link && answer.m_answer->pg)
        link->whenAnswered(answer.m_answer->pg, std::move(check));
    else
        check();
}

void SqlRunner::flush() const
{
    if (auto* link = static_cast<pg::Link*>(m_link))
        link->run();
}

// On a link nothing is sent yet: BEGIN, and the call name if needed, wait in the queue and leave
// with the first statements. The third argument of set_config makes the name last only for this
// transaction.
void SqlRunner::begin(const QString& callName) const
{
    static const QString named = QStringLiteral("SELECT set_config('application_name', ?, true)");
    if (auto* link = static_cast<pg::Link*>(m_link)) {
        link->push(QStringLiteral("BEGIN"), {}, true);
        // Records how many queued items are begin()'s own, 1 or 2 with the name, so that commit()
        // can recognise a transaction in which nothing else was queued.
        link->beginItems = 1;
        // work that is no call shows no call's name, nor the one an earlier call left (AskSession)
        if (!callName.isEmpty() || !link->shownName.isEmpty()) {
            link->push(named, { callName });
            link->beginItems = 2;
        }
        link->deferring = true;
        link->beginQueued = true;
        return;
    }
    // SQLite gets BEGIN IMMEDIATE, which takes the write lock at the start: a rival writer shows
    // up here as a BusyError and not halfway through the work.
    if (isPostgres()) {
        execDirect(QStringLiteral("BEGIN"));
        if (!callName.isEmpty())
            exec(named, { callName });
    } else
        exec(QStringLiteral("BEGIN IMMEDIATE"));
}

// On a link there are three endings: an untouched transaction is dropped unsent, one still wholly
// queued may go out without BEGIN and COMMIT, and any other gets a COMMIT. For example, begin()
// with a name queues 2 items; if the queue still holds 2 here, nothing is sent.
void SqlRunner::commit() const
{
    auto* link = static_cast<pg::Link*>(m_link);
    if (!link) {
        if (isPostgres())
            execDirect(QStringLiteral("COMMIT"));
        else
            exec(QStringLiteral("COMMIT"));
        return;
    }
    // Cleared before anything can throw, so that statements after a failed commit are not left
    // waiting in the queue.
    link->deferring = false;
    // nothing but the BEGIN: the transaction never reached the server
    if (link->beginQueued && link->queued() == link->beginItems) {
        link->dropQueued();
        return;
    }
    // A transaction sent whole in one pipeline is the pipeline's own: the server commits it at the
    // pipeline's end, and a failure in it rolls it back.
    if (!link->beginQueued || !link->dropBeginForImplicit())
        link->push(QStringLiteral("COMMIT"), {}, true);
    try {
        link->run();
    } catch (const DbError&) {
        // a failure before the COMMIT left the transaction open and failed
        link->dropQueued();
        link->shownName.clear();
        // A connection that is not idle still sits in the failed transaction and would refuse
        // further statements. PQexec is used directly and its result ignored, so that the error
        // rethrown is the one that made the commit fail.
        if (PQtransactionStatus(link->conn()) != PQTRANS_IDLE) {
            ++t_roundTrips;
            pg::Result r(PQexec(link->conn(), "ROLLBACK"));
        }
        throw;
    }
}

// Drops what is still queued, and sends ROLLBACK only if the BEGIN had already gone out.
void SqlRunner::rollback() const
{
    auto* link = static_cast<pg::Link*>(m_link);
    if (!link) {
        if (isPostgres())
            execDirect(QStringLiteral("ROLLBACK"));
        else
            exec(QStringLiteral("ROLLBACK"));
        return;
    }
    link->deferring = false;
    // Read before the queue is emptied, because it describes the state the queue was in.
    const bool sentNothing = link->beginQueued;
    // Must come before execDirect(), which runs the queue first and would send the very writes
    // being abandoned.
    link->dropQueued();
    link->shownName.clear();
    if (!sentNothing)
        execDirect(QStringLiteral("ROLLBACK"));
}

QString SqlRunner::shownName() const
{
    const auto* link = static_cast<const pg::Link*>(m_link);
    return link ? link->shownName : QString();
}

// The name is kept on the link, so all runners of the connection share it; without a link the call
// does nothing and shownName() stays empty.
void SqlRunner::setShownName(const QString& name) const
{
    if (auto* link = static_cast<pg::Link*>(m_link))
        link->shownName = name;
}

// A temporary runner is enough: it finds the same link through the connection's cache, and the
// queue lives there.
void FlushWaitingStatements(const QSqlDatabase& db)
{
    SqlRunner(db).flush();
}

// The query stays owned by the cache: callers finish it but never delete it. It is shared by text,
// so running the same SQL again restarts it, and its rows must be read before that. Null means
// there is no cache.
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
    // Stored only after a successful prepare; a failing text is prepared anew at the next call.
    // The hash owns the query from here on.
    c->statements.insert(sql, q.get());
    return q.release();
}

// Runs a prepared statement and copies out at most `rows` rows. With 0 it is executed and no row
// is kept, as exec() does. With 1 it is stepped a second time if the first step gave a row, and a
// second row is discarded.
std::vector<QVariantList> SqlRunner::liteRun(sqlite3_stmt* st, const QString& sql, const QVariantList& values, int rows,
    int* affected) const
{
    // SQLite refuses to bind to a statement that has been stepped and not reset.
    sqlite3_reset(st);
    const int params = sqlite3_bind_parameter_count(st);
    // Goes by the statement's own parameter count: those beyond the given values are bound to
    // NULL, so a value from an earlier run cannot linger.
    for (int i = 0; i < params; ++i) {
        const int rc = liteBind(st, i + 1, i < values.size() ? values[i] : QVariant());
        if (rc != SQLITE_OK)
            ThrowSqlError(QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(st))), sql);
    }
    ++t_roundTrips;
    std::vector<QVariantList> out;
    const int columns = sqlite3_column_count(st);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        if (int(out.size()) >= rows)
            break;
        QVariantList row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c)
            row << LiteColumn(st, c);
        out.push_back(std::move(row));
    }
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        // The message is copied before the reset, which may change the connection's last error.
        const QString text = QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(st)));
        sqlite3_reset(st);
        // SQLITE_BUSY and its extended codes: the wait for another write ran out
        if ((rc & 0xff) == SQLITE_BUSY)
            throw BusyError();
        ThrowSqlError(text, sql);
    }
    if (affected)
        *affected = sqlite3_changes(sqlite3_db_handle(st));
    // Ends the read even when stepping stopped early; an unreset statement would keep its lock on
    // the database.
    sqlite3_reset(st);
    return out;
}

// Null means that direct stepping is not possible, and callers fall back to run(). A text that
// does not prepare throws from cached().
sqlite3_stmt* SqlRunner::liteCached(const QString& sql) const
{
    if (!m_cache || isPostgres())
        return nullptr;
    QSqlQuery* q = cached(sql);
    return q ? LiteStatement(*q) : nullptr;
}

// Runs the statement on its cached query, or on `local` without a cache; the caller reads it and
// finishes it.
QSqlQuery* SqlRunner::run(const QString& sql, const QVariantList& values, QSqlQuery& local) const
{
    QSqlQuery* q = cached(sql);
    if (q) {
        // Qt's SQLite driver binds text as UTF-16, hence the adjustment by SqliteDriverValue().
        for (int i = 0; i < values.size(); ++i)
            q->bindValue(i, isPostgres() ? values[i] : SqliteDriverValue(values[i]));
    } else {
        local = query(sql, values);
        // Points at the caller's own object, so it stays valid after the return.
        return &local;
    }
    ++t_roundTrips;
    if (!q->exec()) {
        // Saved first, since finish() can clear the query's last error.
        const QSqlError e = q->lastError();
        q->finish();
        throwSqlError(e, sql, q->driver());
    }
    return q;
}


QSqlQuery SqlRunner::query(const QString& sql, const QVariantList& values) const
{
    // Statements still queued on the link share this connection and must reach the server before
    // this one, or it would not see their writes.
    flush();
    QSqlQuery q(m_db);
    // PostgreSQL takes the result whole: a result read row by row would end at the next statement on
    // the connection, and a loop that runs one per row would lose the rest silently
    q.setForwardOnly(!isPostgres());
    // prepared, run and (PostgreSQL) deallocated when the query goes
    t_roundTrips += isPostgres() ? 3 : 2;
    if (!q.prepare(sql))
        throwSql(q, sql);
    for (const QVariant& v : values)
        q.addBindValue(isPostgres() ? v : SqliteDriverValue(v));
    if (!q.exec())
        throwSql(q, sql);
    return q;
}

int SqlRunner::exec(const QString& sql, const QVariantList& values) const
{
    // The temporary answer lives to the end of the expression, long enough for QByteArray to copy
    // the text that belongs to its result.
    if (m_link)
        return QByteArray(PQcmdTuples(answer(sql, values, true)->pg->result.get())).toInt();
    if (sqlite3_stmt* st = liteCached(sql)) {
        int n = 0;
        liteRun(st, sql, values, 0, &n);
        return n;
    }
    QSqlQuery local;
    QSqlQuery* q = run(sql, values, local);
    const int n = q->numRowsAffected();
    q->finish();
    return n;
}

QVariant SqlRunner::scalar(const QString& sql, const QVariantList& values) const
{
    if (m_link) {
        Pending p;
        p.m_answer = answer(sql, values, true);
        return p.scalar();
    }
    if (sqlite3_stmt* st = liteCached(sql)) {
        const auto rows = liteRun(st, sql, values, 1, nullptr);
        return rows.empty() ? QVariant() : rows.front().value(0);
    }
    QSqlQuery local;
    QSqlQuery* q = run(sql, values, local);
    const QVariant v = q->next() ? q->value(0) : QVariant();
    q->finish();
    return v;
}

// std::nullopt means that no row was found, which keeps a missing row apart from a row holding
// NULLs.
std::optional<QVariantList> SqlRunner::firstRow(const QString& sql, const QVariantList& values) const
{
    if (m_link)
        return answer(sql, values, true)->firstRow();
    if (sqlite3_stmt* st = liteCached(sql)) {
        auto rows = liteRun(st, sql, values, 1, nullptr);
        if (rows.empty())
            return std::nullopt;
        return std::move(rows.front());
    }
    QSqlQuery local;
    QSqlQuery* q = run(sql, values, local);
    std::vector<QVariantList> rows = readRows(*q, false);
    q->finish();
    if (rows.empty())
        return std::nullopt;
    return std::move(rows.front());
}

bool SqlRunner::exists(const QString& sql, const QVariantList& values) const
{
    if (m_link)
        return PQntuples(answer(sql, values, true)->pg->result.get()) > 0;
    if (sqlite3_stmt* st = liteCached(sql))
        return !liteRun(st, sql, values, 1, nullptr).empty();
    QSqlQuery local;
    QSqlQuery* q = run(sql, values, local);
    const bool found = q->next();
    q->finish();
    return found;
}

// Sends the text as it is, without values or a prepared statement, which suits commands such as
// BEGIN and ROLLBACK. On a link the queue goes first, to keep the order in which statements were
// issued.
void SqlRunner::execDirect(const QString& sql) const
{
    if (auto* link = static_cast<pg::Link*>(m_link)) {
        link->run();
        ++t_roundTrips;
        pg::Result r(PQexec(link->conn(), sql.toUtf8().constData()));
        const ExecStatusType st = PQresultStatus(r.get());
        if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK)
            ThrowSqlError(pg::ErrorText(r.get(), link->conn()), sql);
        return;
    }
    ++t_roundTrips;
    QSqlQuery q(m_db);
    if (!q.exec(sql))
        throwSql(q, sql);
}

// To be appended to a SELECT whose rows are about to be changed. SQLite has no such clause; there
// begin() already holds the write lock of the whole database.
QString SqlRunner::forUpdate() const
{
    return isPostgres() ? QStringLiteral(" FOR UPDATE") : QString();
}

// PostgreSQL folds unquoted names to lower case, so the name is lowered before comparing; SQLite
// keeps the case as written, hence lower(name). Views do not count.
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

// Column names in table order, in upper case so that they read the same on both engines. An
// unknown table gives an empty list and no error.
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

// The answer, found or not, is remembered for the connection under the name as given, so a trigger
// created or dropped later goes unnoticed until schemaChanged().
bool SqlRunner::triggerExists(const QString& name) const
{
    auto* c = static_cast<StatementCache*>(m_cache);
    if (c)
        if (const auto known = c->triggers.constFind(name); known != c->triggers.constEnd())
            return *known;
    const bool found = isPostgres()
        ? exists(QStringLiteral("SELECT 1 FROM information_schema.triggers WHERE trigger_schema = current_schema() AND trigger_name = ?"),
              { name.toLower() })
        : exists(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'trigger' AND lower(name) = ?"), { name.toLower() });
    if (c)
        c->triggers.insert(name, found);
    return found;
}

bool SqlRunner::sequenceExists(const QString& name) const
{
    if (!isPostgres())
        return false;
    auto* c = static_cast<StatementCache*>(m_cache);
    // The prefix keeps a sequence and a trigger of the same name apart in the shared hash: the
    // sequence "orders" is kept as "S:orders".
    const QString known = QStringLiteral("S:") + name;
    if (c)
        if (const auto it = c->triggers.constFind(known); it != c->triggers.constEnd())
            return *it;
    const bool found
        = exists(QStringLiteral("SELECT 1 FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                                "WHERE n.nspname = current_schema() AND c.relkind = 'S' AND c.relname = ?"),
            { name.toLower() });
    if (c)
        c->triggers.insert(known, found);
    return found;
}

// Call it after creating or dropping triggers or sequences. It clears only this connection's
// answers; caches of other connections keep theirs.
void SqlRunner::schemaChanged() const
{
    if (auto* c = static_cast<StatementCache*>(m_cache))
        c->triggers.clear();
}

// The running count of the calling thread. It is never reset here, so the cost of a piece of work
// is the difference between two readings.
quint64 SqlRoundTrips() { return t_roundTrips; }

void AddSqlRoundTrips(quint64 n) { t_roundTrips += n; }

SqlError::SqlError(const QString& message, const QString& statement)
    : DbError(message)
    , m_statement(statement)
{
}

QString EngineReason(const QString& driverText)
{
    QStringList kept;
    bool caret = false;
    for (const QString& line : driverText.split(QLatin1Char('\n'))) {
        const QString t = line.trimmed();
        if (caret) {
            caret = false;
            // Only the line right after a LINE one can be the marker, and only if it holds a
            // single ^ and nothing else; otherwise it goes through the tests below like the rest.
            if (!t.isEmpty() && t.count(QLatin1Char('^')) == 1 && QString(t).remove(QLatin1Char('^')).trimmed().isEmpty())
                continue;
        }
        if (t.startsWith(QLatin1String("LINE ")) && t.contains(QLatin1Char(':'))) {
            caret = true;
            continue;
        }
        if (t.startsWith(QLatin1String("QUERY:")) || t.startsWith(QLatin1String("CONTEXT:")) || t.isEmpty())
            continue;
        kept << t;
    }
    return kept.join(QLatin1Char(' '));
}

// Finds a plain explanation by looking for known phrases of the engines, ignoring case. The first
// match in table order wins, so a new entry must not stand behind a broader one. An empty result
// means the text is not known, as with a server that reports in a language other than English.
QString UserReason(const QString& engineText)
{
    struct Meaning {
        std::initializer_list<const char*> says;
        const char* reason;
    };
    static const Meaning meanings[] = {
        { { "duplicate key value", "UNIQUE constraint failed" },
            "un dato con la stessa chiave esiste già, forse appena inserito da un altro utente: aggiornare i dati e riprovare" },
        { { "violates foreign key constraint", "FOREIGN KEY constraint failed" }, "il dato è collegato ad altri dati che mancano o che lo usano" },
        { { "violates not-null constraint", "NOT NULL constraint failed" }, "manca un dato obbligatorio" },
        { { "violates check constraint", "CHECK constraint failed" }, "un dato non rispetta i limiti ammessi" },
        { { "value too long for type" }, "un testo è più lungo di quanto ammesso" },
        { { "out of range", "integer overflow" }, "un numero è fuori dai limiti ammessi" },
        { { "could not serialize access", "deadlock detected" }, "l'operazione si è incrociata con quella di un altro utente: riprovare" },
        { { "canceling statement due to statement timeout", "canceling statement due to lock timeout", "could not obtain lock" },
            "l'operazione ha atteso troppo a lungo dati in uso da un'altra operazione: riprovare più tardi" },
        { { "permission denied", "must be owner of", "password authentication failed", "no pg_hba.conf entry" },
            "il ruolo della connessione non ha i permessi necessari: rivolgersi all'amministratore del database" },
        { { "Connection refused", "could not connect to server", "could not translate host name", "timeout expired",
              "No route to host", "Network is unreachable" },
            "il server del database non è raggiungibile: verificare che sia attivo e le impostazioni della connessione" },
        { { "server closed the connection", "terminating connection", "no connection to the server", "connection to server was lost",
              "SSL connection has been closed", "could not receive data from server", "could not send data to server" },
            "la connessione al server del database si è interrotta" },
        { { "database \"", "role \"" }, nullptr }, // checked below with "does not exist"
        { { "too many connections", "remaining connection slots are reserved" }, "il server del database non accetta altre connessioni: riprovare più tardi" },
        { { "database is locked", "database table is locked" }, "il database è occupato da un'altra operazione: riprovare più tardi" },
        { { "disk is full", "No space left on device", "could not extend file" }, "lo spazio su disco del database è esaurito" },
    };
    for (const Meaning& m : meanings)
        for (const char* says : m.says)
            if (engineText.contains(QLatin1String(says), Qt::CaseInsensitive)) {
                // The entry without a reason matches any mention of a database or role, so it
                // counts only along with "does not exist"; if that is missing, the search goes on.
                if (m.reason)
                    return QString::fromUtf8(m.reason);
                if (engineText.contains(QLatin1String("does not exist")))
                    return QStringLiteral("il database o il ruolo indicati nelle impostazioni della connessione non esistono");
            }
    return QString();
}

// Never returns. The statement is put on one line and cut to 300 characters, for the log and for
// the error alike.
void ThrowSqlError(const QString& text, const QString& sql)
{
    const QString statement = sql.simplified().left(300);
    qWarning().noquote() << "SQL:" << text << "[" + statement + "]";
    // PostgreSQL: the wait for another session's lock ran out (the connection's lock_timeout)
    if (text.contains(QLatin1String("canceling statement due to lock timeout")))
        throw BusyError();
    // The known meaning is looked for in the full text; only if there is none is the engine's own
    // text shown, shortened, and failing that the general sentence alone.
    const QString meaning = UserReason(text);
    const QString reason = meaning.isEmpty() ? EngineReason(text) : meaning;
    throw SqlError(reason.isEmpty() ? QStringLiteral("Il database non ha eseguito l'operazione richiesta")
                                    : QStringLiteral("Il database non ha eseguito l'operazione richiesta: %1").arg(reason),
        statement);
}

QVariant NullValue() { return QVariant(); }

namespace {
// The type is tested first, because constData() is an untyped pointer and the cast holds only for
// a QString.
bool LeadsWithMark(const QVariant& v)
{
    return v.typeId() == QMetaType::QString && static_cast<const QString*>(v.constData())->startsWith(QChar(0xFEFF));
}
} // namespace

// Doubles a leading U+FEFF for values bound through Qt's SQLite driver: one is taken as a
// byte-order mark and dropped, the other is stored. liteBind() avoids the loss by itself, so a
// value adjusted here must not be passed to it.
QVariant SqliteDriverValue(const QVariant& v)
{
    return LeadsWithMark(v) ? QVariant(QString(QChar(0xFEFF)) + *static_cast<const QString*>(v.constData())) : v;
}

// QVariant::isNull() in Qt 6 does not look inside the value, so a null QString or QByteArray is
// tested here. QString() counts as NULL, while an empty but non-null text does not.
bool IsNullValue(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return true;
    switch (v.typeId()) {
    case QMetaType::QString:
        return static_cast<const QString*>(v.constData())->isNull();
    case QMetaType::QByteArray:
        return static_cast<const QByteArray*>(v.constData())->isNull();
    default:
        return false;
    }
}

namespace {
// Digits written into `p` and moved past: the stamps are made on every write, without the cost of
// Qt's formatting by pattern.
void putDigits(QChar*& p, qint64 v, int width)
{
    // Filled from the right, so 42 with width 4 gives 0042. v must not be negative, and digits
    // beyond the width are lost.
    for (int i = width - 1; i >= 0; --i) {
        p[i] = QLatin1Char(char('0' + v % 10));
        v /= 10;
    }
    p += width;
}

// The calendar date of a count of days since 1970-01-01 (proleptic Gregorian).
void civilDate(qint64 days, qint64& y, qint64& m, qint64& d)
{
    // Moves day 0 to 0000-03-01, so that the leap day falls at the end of the counted year. For
    // 1970-01-01, days becomes 719468, era 4, doe 135080, yoe 369, doy 306 and mp 10, which gives
    // day 1, month 1 and year 369 + 1600 + 1 = 1970.
    days += 719468;
    // Eras are the 400-year cycles of 146097 days. The subtraction makes the division round down
    // for days before the first era.
    const qint64 era = (days >= 0 ? days : days - 146096) / 146097;
    const qint64 doe = days - era * 146097;
    const qint64 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const qint64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Counted from March, any five months in a row from the start take 153 days, which gives the
    // month without a table.
    const qint64 mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    // January and February close the counted year but belong to the next calendar year.
    y = yoe + era * 400 + (m <= 2 ? 1 : 0);
}

// Division rounding down, where C++ rounds towards zero: -1 ms over a day gives -1 and not 0, so a
// moment before 1970 falls on the previous day.
qint64 floorDiv(qint64 a, qint64 b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

// Milliseconds since the epoch as "YYYY-MM-DD HH:MM:SS" (separators) or "YYYYMMDDHHMMSSzzz".
QString clockText(qint64 ms, bool separated)
{
    const qint64 days = floorDiv(ms, 86400000);
    const qint64 inDay = ms - days * 86400000;
    qint64 y, m, d;
    civilDate(days, y, m, d);
    // 14 digits plus 5 separators make 19; 14 plus 3 for the milliseconds make 17. The string
    // starts uninitialised, so the writes below must fill it exactly.
    QString s(separated ? 19 : 17, Qt::Uninitialized);
    QChar* p = s.data();
    auto sep = [&](char c) {
        if (separated)
            *p++ = QLatin1Char(c);
    };
    putDigits(p, y, 4);
    sep('-');
    putDigits(p, m, 2);
    sep('-');
    putDigits(p, d, 2);
    sep(' ');
    // For 3723004 ms into the day the parts are 01, 02 and 03, with 004 as the milliseconds.
    putDigits(p, inDay / 3600000, 2);
    sep(':');
    putDigits(p, inDay / 60000 % 60, 2);
    sep(':');
    putDigits(p, inDay / 1000 % 60, 2);
    if (!separated)
        putDigits(p, inDay % 1000, 3);
    return s;
}

// The local time's offset from UTC, asked again whenever the minute changes: a change of daylight
// saving time, which comes on the hour, shows at once.
qint64 localOffsetMs(qint64 utcMs)
{
    // The starting value matches no real minute, so the first call in each thread asks for the
    // offset.
    thread_local qint64 minute = std::numeric_limits<qint64>::min();
    thread_local qint64 offset = 0;
    const qint64 m = floorDiv(utcMs, 60000);
    if (m != minute) {
        minute = m;
        offset = qint64(QDateTime::fromMSecsSinceEpoch(m * 60000).offsetFromUtc()) * 1000;
    }
    return offset;
}
} // namespace

// Current UTC time moved by the given seconds, which may be negative: 3600 is an hour ahead. The
// fixed width makes text order the same as time order.
QString UtcTimestamp(qint64 secondsFromNow)
{
    return clockText(QDateTime::currentMSecsSinceEpoch() + secondsFromNow * 1000, true);
}

QString NewLockStamp()
{
    // 17 characters of local time to the millisecond and 8 random ones: a new value on every write,
    // even two writes within the same millisecond.
    static const char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // clockText() knows nothing of zones, so the offset is added beforehand: at UTC+2 that is
    // 7200000 ms.
    QString s = clockText(now + localOffsetMs(now), false);
    s.reserve(25);
    for (int i = 0; i < 8; ++i)
        s += QLatin1Char(digits[QRandomGenerator::global()->bounded(36)]);
    return s;
}

} // namespace corvan::db
