#include "database/engine/Session.h"
#include "database/engine/LockChecks.h"
#include "database/engine/Serialise.h"

#include "database/engine/Call.h"
#include "database/engine/Entity.h"
#include "database/engine/Schema.h"
#include <QCryptographicHash>
#include <QMutex>
#include <QRegularExpression>
#include <algorithm>
#include <atomic>
#include <mutex>

namespace corvan::db {

namespace {
const QString kWholeTable = QStringLiteral("*");
// What a connection's application_name starts with while it runs a call.
const QString kCallNamePrefix = QStringLiteral("corvan: ");

std::function<int(SqlRunner&)>& timeoutReader()
{
    static std::function<int(SqlRunner&)> reader;
    return reader;
}

QString aliveThreshold(SqlRunner& sql) { return UtcTimestamp(-qint64(SessionTimeoutMinutes(sql)) * 60); }

// The advisory key a running call holds its session by on PostgreSQL (shared), and that ending an
// unseen session tries for (exclusive): a session whose call runs is never ended under it.
QString sessionLockKey(qint64 code) { return QStringLiteral(".CFSESSIONI.%1").arg(code); }

// The advisory key of the whole table on PostgreSQL: held shared by the writers that check the whole
// table's lock (inserts, the row locks) and exclusive by the one who takes that lock.
QString wholeTableKey(const QString& table)
{
    return QStringLiteral(".TABELLA.") + table;
}

void holdTableShared(SqlRunner& sql, const QString& table)
{
    if (sql.isPostgres())
        sql.ask(QStringLiteral("SELECT pg_advisory_xact_lock_shared(hashtext(current_schema() || ?))"),
            { wholeTableKey(table) });
}

// Serialises the lock checks of one table between connections until the transaction ends (the whole
// table's key first, as everyone takes it: no two orders to wait in).
void serialiseTable(SqlRunner& sql, const QString& table)
{
    // nothing to keep apart on SQLite: its key is not even made there
    if (sql.isPostgres()) {
        holdTableShared(sql, table);
        SerialiseOn(sql, QStringLiteral(".CFLOCKS.") + table);
    }
}

QString holderText(const LockHolder& h)
{
    QString s = QStringLiteral("dall'utente %1").arg(h.userName.isEmpty() ? QString::number(h.session) : h.userName);
    if (!h.computer.isEmpty())
        s += QStringLiteral(" sulla postazione %1").arg(h.computer);
    return s;
}

// Refuses when another live session holds the whole table or the row.
void refuseHeld(const QString& table, const std::optional<LockHolder>& whole, const std::optional<LockHolder>& row, qint64 session)
{
    if (whole && whole->alive && whole->session != session)
        throw Refusal(QStringLiteral("La tabella %1 è in uso %2").arg(table, holderText(*whole)));
    if (row && row->alive && row->session != session)
        throw Refusal(QStringLiteral("Record in uso %1").arg(holderText(*row)));
}

// The time after which a session seen since counts as alive; the option is read only for a session
// silent longer than the least timeout, once.
class AliveSince {
public:
    explicit AliveSince(SqlRunner& sql, QString threshold = QString())
        : m_sql(sql)
        , m_threshold(std::move(threshold))
    {
    }
    bool alive(const QVariant& seen, const QVariant& ended)
    {
        if (seen.isNull() || !ended.isNull())
            return false;
        const QString at = seen.toString();
        if (at >= UtcTimestamp(-qint64(MinimumSessionTimeoutMinutes) * 60))
            return true;
        if (m_threshold.isEmpty())
            m_threshold = aliveThreshold(m_sql);
        return at >= m_threshold;
    }

private:
    SqlRunner& m_sql;
    QString m_threshold;
};

// A row of kLockSelect.
LockHolder holderFrom(const QVariantList& row, AliveSince& since)
{
    LockHolder h;
    h.session = row.value(0).toLongLong();
    h.userName = row.value(1).toString();
    h.computer = row.value(2).toString();
    h.alive = since.alive(row.value(3), row.value(4));
    h.granted = row.value(6).toString();
    return h;
}

LockHolder holderFrom(QSqlQuery& q, AliveSince& since)
{
    QVariantList row;
    for (int i = 0; i < 7; ++i)
        row << q.value(i);
    return holderFrom(row, since);
}

const QString kLockSelect = QStringLiteral(
    "SELECT l.CODSESSIONE, s.DESUTENTE, s.DESCOMPUTER, s.DTAULTIMO, s.DTAFINE, l.CHIAVE, l.TMSLETTO FROM CFLOCKS l "
    "LEFT JOIN CFSESSIONI s ON s.CODSESSIONE = l.CODSESSIONE ");

// The lock rows of the keys of `table`, a statement for each few hundred keys (a key given twice is
// asked once).
// Runs `f` with "TABELLA = ? AND CHIAVE IN (...)" (columns of `alias`) and its values for each few
// hundred of the keys.
void forKeyBatches(const QString& alias, const QString& table, const QStringList& keys,
    const std::function<void(const QString&, const QVariantList&)>& f)
{
    static constexpr qsizetype Batch = 500;
    for (qsizetype from = 0; from < keys.size(); from += Batch) {
        const qsizetype n = std::min(Batch, keys.size() - from);
        QVariantList values { table };
        for (qsizetype i = 0; i < n; ++i)
            values << keys.at(from + i);
        f(QStringLiteral("%1TABELLA = ? AND %1CHIAVE IN (?%2)").arg(alias, QStringLiteral(", ?").repeated(n - 1)), values);
    }
}

std::vector<SqlRunner::Pending> askLocks(SqlRunner& sql, const QString& table, QStringList keys)
{
    keys.removeDuplicates();
    std::vector<SqlRunner::Pending> asked;
    forKeyBatches(QStringLiteral("l."), table, keys, [&](const QString& where, const QVariantList& values) {
        asked.push_back(sql.ask(kLockSelect + QStringLiteral("WHERE ") + where, values));
    });
    return asked;
}

// Drops a per-session view unless someone still reads it: false then. On PostgreSQL a report of
// another user that reads the view holds it until its transaction ends, and a drop would wait as long
// (and every later call of this session behind it); the view is left to a later drop instead.
bool dropSessionView(SqlRunner& sql, const QString& view)
{
    if (!sql.isPostgres()) {
        sql.execDirect(QStringLiteral("DROP VIEW IF EXISTS %1").arg(view));
        return true;
    }
    // the name is a checked identifier; a lock the reader holds is waited for a moment only
    sql.execDirect(QStringLiteral("DO $corvan$ DECLARE wait text := current_setting('lock_timeout'); BEGIN "
                                  "PERFORM set_config('lock_timeout', '200', true); "
                                  "BEGIN DROP VIEW IF EXISTS %1 CASCADE; EXCEPTION WHEN lock_not_available THEN NULL; END; "
                                  "PERFORM set_config('lock_timeout', wait, true); END $corvan$")
                       .arg(CheckIdentifier(view, QStringLiteral("vista"))));
    return !sql.viewExists(view);
}

// What a session's view of that name is against the statement that would make it now.
enum class SessionViewFound { None, Same, Other };

// The mark a view made here keeps of the statement it was made by: SQLite keeps the statement itself,
// PostgreSQL its digest as the view's comment.
QString sessionViewMark(const QString& create)
{
    return QString::fromLatin1(QCryptographicHash::hash(create.toUtf8(), QCryptographicHash::Sha1).toHex());
}

SessionViewFound findSessionView(SqlRunner& sql, const QString& view, const QString& create)
{
    if (!sql.isPostgres()) {
        const auto row = sql.firstRow(
            QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'view' AND lower(name) = ?"),
            { view.toLower() });
        if (!row)
            return SessionViewFound::None;
        return row->at(0).toString() == create ? SessionViewFound::Same : SessionViewFound::Other;
    }
    // a view another transaction reads is not the same: a print of its own is made beside it (the
    // locks are looked at only for a view of the same text)
    const auto row = sql.firstRow(
        QStringLiteral(
            "SELECT CASE WHEN obj_description(c.oid, 'pg_class') = ? THEN NOT EXISTS (SELECT 1 FROM pg_locks l "
            "WHERE l.relation = c.oid AND l.database = (SELECT oid FROM pg_database WHERE datname = "
            "current_database()) AND l.pid <> pg_backend_pid()) ELSE FALSE END FROM pg_class c WHERE c.relname = ? "
            "AND c.relkind = 'v' AND c.relnamespace = (SELECT oid FROM pg_namespace WHERE nspname = current_schema())"),
        { sessionViewMark(create), view.toLower() });
    if (!row)
        return SessionViewFound::None;
    return row->at(0).toBool() ? SessionViewFound::Same : SessionViewFound::Other;
}

void createSessionViewAs(SqlRunner& sql, const QString& view, const QString& body)
{
    const QString create = QStringLiteral("CREATE VIEW %1 AS %2").arg(view, body);
    if (sql.isPostgres())
        sql.execDirect(
            create + QStringLiteral("; COMMENT ON VIEW %1 IS '%2'").arg(view, sessionViewMark(create)));
    else
        sql.execDirect(create);
}

// The session's views and work rows; a view still read by someone stays listed for a later drop.
void dropSessionObjects(SqlRunner& sql, qint64 code)
{
    QSqlQuery q = sql.query(QStringLiteral("SELECT TIPOOGGETTO, NOMEOGGETTO FROM CFOGGETTISESSIONE WHERE CODSESSIONE = ?"),
        { code });
    std::vector<std::pair<QString, QString>> objects;
    while (q.next())
        objects.emplace_back(q.value(0).toString(), q.value(1).toString());
    q.finish();
    QStringList kept;
    for (const auto& [kind, name] : objects) {
        if (!IsValidIdentifier(name))
            continue;
        if (kind == QLatin1String("V")) {
            if (!dropSessionView(sql, name))
                kept << name;
        } else if (const Table* t = FindTable(name); t && !t->sessionColumn().isEmpty()) {
            sql.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(t->name(), t->sessionColumn()), { code });
        }
    }
    if (kept.isEmpty()) {
        sql.exec(QStringLiteral("DELETE FROM CFOGGETTISESSIONE WHERE CODSESSIONE = ?"), { code });
        return;
    }
    QVariantList values { code };
    for (const QString& name : kept)
        values << name;
    sql.exec(QStringLiteral("DELETE FROM CFOGGETTISESSIONE WHERE CODSESSIONE = ? AND NOMEOGGETTO NOT IN (?%1)")
                 .arg(QStringLiteral(", ?").repeated(kept.size() - 1)),
        values);
}

// The views that ended sessions left because someone read them then.
void dropLeftViews(SqlRunner& sql)
{
    std::vector<qint64> ended;
    {
        QSqlQuery q = sql.query(QStringLiteral("SELECT DISTINCT o.CODSESSIONE FROM CFOGGETTISESSIONE o JOIN CFSESSIONI s "
                                               "ON s.CODSESSIONE = o.CODSESSIONE WHERE s.DTAFINE IS NOT NULL"));
        while (q.next())
            ended.push_back(q.value(0).toLongLong());
    }
    for (const qint64 code : ended)
        dropSessionObjects(sql, code);
}

void declareEngine()
{
    for (SchemaKind kind : { SchemaKind::Body, SchemaKind::Common }) {
        Module& m = DeclareModule(kind == SchemaKind::Body ? QStringLiteral("engine") : QStringLiteral("engine_common"), 1, kind);
        m.table(QStringLiteral("CFVERSIONI"))
            .integer(QStringLiteral("IDVERSIONE"), Required)
            .text(QStringLiteral("NUMVERFE"), 20)
            .text(QStringLiteral("NUMVERAD"), 20)
            .date(QStringLiteral("DTAVERSIONE"))
            .text(QStringLiteral("NOTE"), 2000)
            .primaryKey({ QStringLiteral("IDVERSIONE") });
        m.table(QStringLiteral("CFVERSIONIMODULI"))
            .text(QStringLiteral("MODULO"), 30, Required)
            .integer(QStringLiteral("VERSIONE"), Required)
            .primaryKey({ QStringLiteral("MODULO") });
        m.table(QStringLiteral("CFSEQUENZE"))
            .text(QStringLiteral("NOMESEQ"), 63, Required)
            .integer(QStringLiteral("VALORE"), Required)
            .primaryKey({ QStringLiteral("NOMESEQ") })
            .clustered();
        if (kind == SchemaKind::Common)
            continue;
        m.table(QStringLiteral("CFSESSIONI"))
            .integer(QStringLiteral("CODSESSIONE"), Required)
            .integer(QStringLiteral("IDRUTENTE"))
            .text(QStringLiteral("DESUTENTE"), 35)
            .text(QStringLiteral("DESCOMPUTER"), 100)
            .timestamp(QStringLiteral("DTAINIZIO"))
            .timestamp(QStringLiteral("DTAULTIMO"))
            .timestamp(QStringLiteral("DTAFINE"))
            .flag(QStringLiteral("FLSCADUTA")) // S: ended by the engine after the timeout
            .primaryKey({ QStringLiteral("CODSESSIONE") })
            .clustered() // read by every call
            .index({ QStringLiteral("DTAFINE"), QStringLiteral("DTAULTIMO") });
        m.table(QStringLiteral("CFLOCKS"))
            .text(QStringLiteral("TABELLA"), 63, Required)
            .text(QStringLiteral("CHIAVE"), 500, Required)
            .integer(QStringLiteral("CODSESSIONE"), Required)
            .timestamp(QStringLiteral("DTALOCK"))
            .text(QStringLiteral("TMSLETTO"), 25) // the row's TMSLOCK when the lock was granted
            .primaryKey({ QStringLiteral("TABELLA"), QStringLiteral("CHIAVE") })
            // taken and released on every edit: one page each time (the few rows of a session are
            // found without an index of their own)
            .clustered();
        m.table(QStringLiteral("CFOGGETTISESSIONE"))
            .integer(QStringLiteral("CODSESSIONE"), Required)
            .flag(QStringLiteral("TIPOOGGETTO"), Required) // V view, R work rows of a table
            .values(QStringLiteral("TIPOOGGETTO"), { QStringLiteral("V"), QStringLiteral("R") })
            .text(QStringLiteral("NOMEOGGETTO"), 63, Required)
            .primaryKey({ QStringLiteral("CODSESSIONE"), QStringLiteral("TIPOOGGETTO"), QStringLiteral("NOMEOGGETTO") });
        m.view(QStringLiteral("VWSELSEPARAT"), QStringLiteral("SELECT '") + LangSeparator + QStringLiteral("' AS SEPARAT"));
    }

    const QString pk = QStringLiteral("pkUtilityCont");
    RegisterFunction(pk, QStringLiteral("fnRLkTab"), { In(QStringLiteral("NOMETABELLA")), SessionParam() },
        [](CallContext& c) {
            const QString table = c.text(QStringLiteral("NOMETABELLA")).toUpper();
            if (!FindTable(table))
                return c.fail(QStringLiteral("Tabella sconosciuta: '%1'").arg(c.text(QStringLiteral("NOMETABELLA"))));
            SqlRunner& sql = c.sql();
            // no insert nor row lock of the table runs meanwhile
            if (sql.isPostgres())
                SerialiseOn(sql, wholeTableKey(table));
            serialiseTable(sql, table);
            // read before the locks: nothing else may run on the connection while they are read
            AliveSince since(sql, aliveThreshold(sql));
            QSqlQuery q = sql.query(kLockSelect + QStringLiteral("WHERE l.TABELLA = ? AND l.CODSESSIONE <> ?"),
                { table, c.sessionCode() });
            while (q.next()) {
                const LockHolder h = holderFrom(q, since);
                if (!h.alive)
                    continue;
                return c.fail(QStringLiteral("La tabella %1 è in uso %2").arg(table, holderText(h)));
            }
            TakeLock(sql, table, kWholeTable, c.sessionCode());
            return 1;
        });
    RegisterFunction(pk, QStringLiteral("fnRlsTab"), { In(QStringLiteral("NOMETABELLA")), SessionParam() },
        [](CallContext& c) {
            ReleaseLock(c.sql(), c.text(QStringLiteral("NOMETABELLA")).toUpper(), kWholeTable, c.sessionCode());
            return 1;
        });
    // Drops the per-session views and work rows: all of a session when given its code, else the one
    // view of that name (only views made by a session; a declared view is never touched).
    RegisterFunction(pk, QStringLiteral("fnDropVw"), { In(QStringLiteral("NOMEVISTA")) }, [](CallContext& c) {
        const QString arg = c.text(QStringLiteral("NOMEVISTA")).trimmed();
        static const QRegularExpression digits(QStringLiteral("^\\d{1,18}$"));
        SqlRunner& sql = c.sql();
        if (digits.match(arg).hasMatch()) {
            dropSessionObjects(sql, arg.toLongLong());
            return 1;
        }
        const QString view = arg.toUpper();
        QSqlQuery q = sql.query(QStringLiteral("SELECT CODSESSIONE FROM CFOGGETTISESSIONE WHERE TIPOOGGETTO = 'V' "
                                               "AND NOMEOGGETTO = ?"),
            { view });
        if (q.next() && IsValidIdentifier(view)) {
            const qint64 owner = q.value(0).toLongLong();
            q.finish();
            // one still read stays listed: the log-out drops it
            if (dropSessionView(sql, view))
                sql.exec(QStringLiteral("DELETE FROM CFOGGETTISESSIONE WHERE CODSESSIONE = ? AND TIPOOGGETTO = 'V' "
                                        "AND NOMEOGGETTO = ?"),
                    { owner, view });
        }
        return 1;
    });
    // Budget operations ask whether they may run; the budget preparation module registers the real
    // checks in place of this default (which lets every step go on). The level goes in the last slot.
    RegisterFunction(pk, QStringLiteral("fnValidOper"),
        { In(QStringLiteral("CODOPER")), In(QStringLiteral("ESER"), ParamType::Integer), In(QStringLiteral("VALORE1")),
            In(QStringLiteral("VALORE2")), In(QStringLiteral("VALORE3")), In(QStringLiteral("VALORE4")),
            In(QStringLiteral("VALORE5")), SessionParam(), Out(QStringLiteral("LIVELLO")) },
        [](CallContext& c) {
            c.setOutput(QStringLiteral("LIVELLO"), QStringLiteral("1"));
            return 1;
        });
}

std::atomic<bool> g_engineDeclared { false };
std::recursive_mutex g_engineMutex;
} // namespace

void RegisterEngineDatabase()
{
    if (g_engineDeclared.load())
        return;
    std::lock_guard lock(g_engineMutex);
    if (g_engineDeclared.load())
        return;
    g_engineDeclared.store(true);
    declareEngine();
}

qint64 BeginSession(QSqlDatabase db, qint64 userId, const QString& userName, const QString& computer)
{
    qint64 code = 0;
    RunInTransaction(db, [&](SqlRunner& sql) {
        EndExpiredSessions(sql);
        code = NextId(sql, QStringLiteral("CFSESSIONI"));
        const QString now = UtcTimestamp();
        sql.exec(QStringLiteral("INSERT INTO CFSESSIONI (CODSESSIONE, IDRUTENTE, DESUTENTE, DESCOMPUTER, DTAINIZIO, "
                                "DTAULTIMO) VALUES (?, ?, ?, ?, ?, ?)"),
            { code, userId, userName.left(35), computer.left(100), now, now });
    });
    return code;
}

namespace {
std::mutex g_sessionRowsMutex;
QStringList g_sessionRowTables;

QStringList sessionRowTables()
{
    std::lock_guard lock(g_sessionRowsMutex);
    return g_sessionRowTables;
}

// Removes what the session left and marks it ended; false when it had ended already. An expired one
// is ended only while it is still unseen since `threshold`.
bool endSession(SqlRunner& sql, qint64 code, bool expired, const QString& threshold = QString())
{
    const int ended = expired
        ? sql.exec(QStringLiteral("UPDATE CFSESSIONI SET DTAFINE = ?, FLSCADUTA = 'S' WHERE CODSESSIONE = ? AND DTAFINE IS NULL "
                                  "AND DTAULTIMO < ?"),
              { UtcTimestamp(), code, threshold })
        : sql.exec(QStringLiteral("UPDATE CFSESSIONI SET DTAFINE = ?, FLSCADUTA = 'N' WHERE CODSESSIONE = ? AND DTAFINE IS NULL"),
              { UtcTimestamp(), code });
    if (expired && ended == 0)
        return false;
    dropSessionObjects(sql, code);
    for (const QString& name : sessionRowTables())
        if (const Table* t = FindTable(name); t && !t->sessionColumn().isEmpty() && sql.tableExists(t->name()))
            sql.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(t->name(), t->sessionColumn()), { code });
    sql.exec(QStringLiteral("DELETE FROM CFLOCKS WHERE CODSESSIONE = ?"), { code });
    return ended > 0;
}
} // namespace

void DeclareSessionRows(const QString& table)
{
    std::lock_guard lock(g_sessionRowsMutex);
    if (!g_sessionRowTables.contains(table.toUpper()))
        g_sessionRowTables << table.toUpper();
}

SessionExpired::SessionExpired()
    : Refusal(QStringLiteral("Sessione scaduta: accedere di nuovo"))
{
}

void EndSession(SqlRunner& sql, qint64 code) { endSession(sql, code, false); }

int EndExpiredSessions(SqlRunner& sql)
{
    const QString threshold = aliveThreshold(sql);
    std::vector<qint64> unseen;
    {
        QSqlQuery q = sql.query(QStringLiteral("SELECT CODSESSIONE FROM CFSESSIONI WHERE DTAFINE IS NULL AND DTAULTIMO < ?"), { threshold });
        while (q.next())
            unseen.push_back(q.value(0).toLongLong());
    }
    int ended = 0;
    for (const qint64 code : unseen) {
        if (sql.isPostgres()
            && !sql.scalar(QStringLiteral("SELECT pg_try_advisory_xact_lock(hashtext(current_schema() || ?))"), { sessionLockKey(code) }).toBool())
            continue; // its call is running: it is alive after all
        ended += endSession(sql, code, true, threshold);
    }
    dropLeftViews(sql);
    return ended;
}

void TouchSession(SqlRunner& sql, qint64 code)
{
    sql.later(QStringLiteral("UPDATE CFSESSIONI SET DTAULTIMO = ? WHERE CODSESSIONE = ?"), { UtcTimestamp(), code });
}

void EndSession(QSqlDatabase db, qint64 code)
{
    // a log-out after the connection was lost opens it again: the session ends now, not at its timeout
    RunRepeatableInTransaction(db, [&](SqlRunner& sql) { EndSession(sql, code); });
}

SqlRunner::Pending AskSession(
    SqlRunner& sql, qint64 code, const QString& callName, const QString& insertTable)
{
    static const QString lite = QStringLiteral("SELECT IDRUTENTE, DESUTENTE, DESCOMPUTER, DTAULTIMO, "
                                               "DTAFINE, FLSCADUTA FROM CFSESSIONI WHERE CODSESSIONE = ?");
    if (!sql.isPostgres())
        return sql.ask(lite, { code });
    // Setting the name costs the server as much as the rest of the question: it is set for good,
    // once for calls of the same function one after the other. A running call holds its session's key,
    // and only the connections that hold one are asked for their names.
    const bool naming = !callName.isEmpty() && sql.shownName() != callName;
    const bool holding = !insertTable.isEmpty();
    // the statements by naming and holding
    static const QString texts[2][2] = {
        { QStringLiteral("SELECT IDRUTENTE, DESUTENTE, DESCOMPUTER, DTAULTIMO, DTAFINE, FLSCADUTA, "
                         "pg_advisory_xact_lock_shared(hashtext(current_schema() || ?)) FROM CFSESSIONI "
                         "WHERE CODSESSIONE = ?"),
            QStringLiteral("SELECT IDRUTENTE, DESUTENTE, DESCOMPUTER, DTAULTIMO, DTAFINE, FLSCADUTA, "
                           "pg_advisory_xact_lock_shared(hashtext(current_schema() || ?)), "
                           "pg_advisory_xact_lock_shared(hashtext(current_schema() || ?)) "
                           "FROM CFSESSIONI WHERE CODSESSIONE = ?") },
        { QStringLiteral("SELECT IDRUTENTE, DESUTENTE, DESCOMPUTER, DTAULTIMO, DTAFINE, FLSCADUTA, "
                         "pg_advisory_xact_lock_shared(hashtext(current_schema() || ?)), "
                         "set_config('application_name', ?, false) FROM CFSESSIONI WHERE CODSESSIONE = ?"),
            QStringLiteral("SELECT IDRUTENTE, DESUTENTE, DESCOMPUTER, DTAULTIMO, DTAFINE, FLSCADUTA, "
                           "pg_advisory_xact_lock_shared(hashtext(current_schema() || ?)), "
                           "set_config('application_name', ?, false), "
                           "pg_advisory_xact_lock_shared(hashtext(current_schema() || ?)) "
                           "FROM CFSESSIONI WHERE CODSESSIONE = ?") },
    };
    QVariantList values { sessionLockKey(code) };
    if (naming) {
        values << callName;
        sql.setShownName(callName);
    }
    if (holding)
        values << wholeTableKey(insertTable);
    values << code;
    return sql.ask(texts[naming][holding], values);
}

std::optional<SessionInfo> CheckSession(SqlRunner& sql, qint64 code) { return SessionFrom(sql, code, AskSession(sql, code)); }

std::optional<SessionInfo> SessionFrom(SqlRunner& sql, qint64 code, const SqlRunner::Pending& asked)
{
    const auto row = asked.firstRow();
    if (!row)
        return std::nullopt;
    if (!row->value(4).isNull()) {
        if (row->value(5).toString() == QLatin1String("S"))
            throw SessionExpired();
        return std::nullopt;
    }
    const QString seen = row->value(3).toString();
    // Within the least timeout the session is alive whatever the option says: the option is read only
    // for a session that has been silent longer.
    if (seen < UtcTimestamp(-qint64(MinimumSessionTimeoutMinutes) * 60)) {
        const QString threshold = aliveThreshold(sql);
        if (seen < threshold && endSession(sql, code, true, threshold))
            throw SessionExpired();
    }
    SessionInfo s;
    s.code = code;
    s.userId = row->value(0).toLongLong();
    s.userName = row->value(1).toString();
    s.computer = row->value(2).toString();
    if (seen < UtcTimestamp(-SessionTouchSeconds))
        TouchSession(sql, code);
    return s;
}

void SetSessionTimeoutReader(std::function<int(SqlRunner&)> reader) { timeoutReader() = std::move(reader); }

int SessionTimeoutMinutes(SqlRunner& sql)
{
    if (timeoutReader()) {
        const int m = timeoutReader()(sql);
        if (m > 0)
            return std::max(m, MinimumSessionTimeoutMinutes);
    }
    return DefaultSessionTimeoutMinutes;
}

namespace {
// The key column of each table declared with DeclareTableSequence, by table (= sequence) name.
struct TableSequence {
    QString key, sequence; // the key column; the engine's sequence (PostgreSQL)
};
struct TableSequences {
    QMutex mutex;
    QHash<QString, TableSequence> keys;
};

TableSequences& tableSequences()
{
    static TableSequences t;
    return t;
}

QString tableSequenceKey(const QString& sequence)
{
    TableSequences& t = tableSequences();
    QMutexLocker lock(&t.mutex);
    return t.keys.value(sequence).key;
}

QString sequenceTrigger(const QString& table, bool onDelete)
{
    return QStringLiteral("SQ_%1_%2").arg(table, onDelete ? QStringLiteral("D") : QStringLiteral("U"));
}

// The highest key in the table, 0 when empty.
QString highestKeySql(const QString& table, const QString& key)
{
    return QStringLiteral("(SELECT COALESCE(MAX(%1), 0) FROM %2)").arg(key, table);
}
} // namespace

void DeclareTableSequence(const Table& table, const QString& keyColumn)
{
    TableSequences& t = tableSequences();
    QMutexLocker lock(&t.mutex);
    t.keys.insert(table.name(),
        { CheckIdentifier(keyColumn.toUpper(), QStringLiteral("colonna")),
            CheckIdentifier(QStringLiteral("SQ_") + table.name().left(60), QStringLiteral("sequenza")) });
}

QStringList TableSequenceTriggersSql(EngineKind engine, const Table& table)
{
    const QString key = tableSequenceKey(table.name());
    if (engine != EngineKind::SQLite || key.isEmpty())
        return {};
    const QString name = CheckIdentifier(table.name(), QStringLiteral("tabella"));
    // The sequence's value is raised only by a key above it, which is rare after the first one.
    const QString raise = QStringLiteral(
        "WHEN OLD.%1 > COALESCE((SELECT VALORE FROM CFSEQUENZE WHERE NOMESEQ = '%2'), 0) BEGIN "
        "INSERT OR IGNORE INTO CFSEQUENZE (NOMESEQ, VALORE) VALUES ('%2', 0); "
        "UPDATE CFSEQUENZE SET VALORE = OLD.%1 WHERE NOMESEQ = '%2' AND VALORE < OLD.%1; END")
                              .arg(key, name);
    return { QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 AFTER DELETE ON %2 FOR EACH ROW ").arg(sequenceTrigger(name, true), name) + raise,
        QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 AFTER UPDATE OF %2 ON %3 FOR EACH ROW ").arg(sequenceTrigger(name, false), key, name)
            + raise };
}

QString KeySequenceName(const QString& table)
{
    TableSequences& t = tableSequences();
    QMutexLocker lock(&t.mutex);
    // the names are upper case and so are nearly all asked for: no copy for those
    auto it = t.keys.constFind(table);
    if (it == t.keys.constEnd())
        it = t.keys.constFind(table.toUpper());
    return it == t.keys.constEnd() ? QString() : it->sequence;
}

namespace
{
// The engine's sequence of a table that keeps its own, where the schema has it (PostgreSQL).
QString pgKeySequence(SqlRunner& sql, const QString& name)
{
    if (!sql.isPostgres())
        return QString();
    const QString seq = KeySequenceName(name);
    return !seq.isEmpty() && sql.sequenceExists(seq) ? seq : QString();
}

// The value the sequence gave last (0 before its first).
qint64 sequenceValue(SqlRunner& sql, const QString& seq)
{
    return sql
        .scalar(QStringLiteral("SELECT CASE WHEN is_called THEN last_value ELSE last_value - 1 END FROM %1")
                    .arg(seq))
        .toLongLong();
}

// `count` consecutive keys of the engine's sequence: taken one by one, which no other session's key
// can fall among unless it was taken at the same instant (then they are taken again, the first ones
// left as a gap, harmless for keys). Nothing waits for anyone.
qint64 reserveFromSequence(SqlRunner& sql, const QString& seq, qint64 count)
{
    static const QString take = QStringLiteral(
        "SELECT MIN(v), MAX(v) FROM (SELECT nextval(CAST(? AS regclass)) AS v FROM generate_series(1, ?)) x");
    for (int attempt = 0; attempt < 20; ++attempt) {
        const auto row = sql.firstRow(take, { seq, count });
        if (row && row->value(1).toLongLong() - row->value(0).toLongLong() + 1 == count)
            return row->value(0).toLongLong();
    }
    throw DbError(
        QStringLiteral("Impossibile riservare %1 chiavi consecutive di %2: riprovare").arg(count).arg(seq));
}
} // namespace

void RaiseKeySequence(SqlRunner& sql, const QString& table, qint64 value)
{
    const QString seq = pgKeySequence(sql, table.toUpper());
    if (seq.isEmpty())
        return;
    const qint64 missing = value - sequenceValue(sql, seq);
    if (missing <= 0)
        return;
    // Taken up to the value, the sequence only moves on, whatever other sessions take meanwhile; a
    // jump too long for that is set at once.
    constexpr qint64 Taken = 100000;
    if (missing <= Taken)
        sql.scalar(QStringLiteral("SELECT MAX(nextval(CAST(? AS regclass))) FROM generate_series(1, ?)"),
            { seq, missing });
    else
        sql.scalar(QStringLiteral("SELECT setval(CAST(? AS regclass), ?)"), { seq, value });
}

namespace {
// The sequence raised by `count` values; the answer is the last of them.
SqlRunner::Pending AskRaised(SqlRunner& sql, const QString& sequence, qint64 count)
{
    const QString name = sequence.toUpper();
    if (sql.isPostgres()) {
        // a table's keys: the engine's sequence, which no one waits for
        if (const QString seq = pgKeySequence(sql, name); !seq.isEmpty() && count == 1)
            return sql.ask(QStringLiteral("SELECT nextval(CAST(? AS regclass))"), { seq });
        // The upsert locks the sequence row until the transaction ends.
        return sql.ask(QStringLiteral("INSERT INTO CFSEQUENZE (NOMESEQ, VALORE) VALUES (?, ?) "
                                      "ON CONFLICT (NOMESEQ) DO UPDATE SET VALORE = CFSEQUENZE.VALORE + excluded.VALORE "
                                      "RETURNING VALORE"),
            { name, count });
    }
    // SQLite: the write transaction holds the file. A plain update is far cheaper here than an upsert
    // with RETURNING, which makes SQLite build and free a statement journal on every call. A table
    // that keeps its own sequence counts its keys too (its inserts do not raise the value).
    const QString key = tableSequenceKey(name);
    const QString next = key.isEmpty() ? QStringLiteral("VALORE + ?") : QStringLiteral("MAX(VALORE, %1) + ?").arg(highestKeySql(name, key));
    const QString first = key.isEmpty() ? QStringLiteral("?") : highestKeySql(name, key) + QStringLiteral(" + ?");
    if (sql.exec(QStringLiteral("UPDATE CFSEQUENZE SET VALORE = %1 WHERE NOMESEQ = ?").arg(next), { count, name }) == 0)
        sql.exec(QStringLiteral("INSERT INTO CFSEQUENZE (NOMESEQ, VALORE) VALUES (?, %1)").arg(first), { name, count });
    return sql.ask(QStringLiteral("SELECT VALORE FROM CFSEQUENZE WHERE NOMESEQ = ?"), { name });
}
} // namespace

SqlRunner::Pending AskNextId(SqlRunner& sql, const QString& sequence) { return AskRaised(sql, sequence, 1); }

qint64 ReserveIds(SqlRunner& sql, const QString& sequence, qint64 count)
{
    if (count <= 0)
        return 0;
    // one key as an insert of a table that keeps its own sequence takes it, writing nothing
    if (count == 1)
        return IdFrom(AskNewKey(sql, sequence), sequence);
    if (const QString seq = pgKeySequence(sql, sequence.toUpper()); !seq.isEmpty())
        return reserveFromSequence(sql, seq, count);
    return IdFrom(AskRaised(sql, sequence, count), sequence) - count + 1;
}

namespace {
// SQLite: what the new key of a table that keeps its own sequence is asked with, and the names of the
// triggers it relies on; made once per table (empty for a table without its own sequence).
struct OwnKey {
    QString sql, onDelete, onUpdate;
};

OwnKey ownKeyOf(const QString& name)
{
    static QMutex mutex;
    static QHash<QString, OwnKey> made;
    QMutexLocker lock(&mutex);
    if (const auto it = made.constFind(name); it != made.constEnd())
        return *it;
    OwnKey k;
    const QString key = tableSequenceKey(name);
    if (key.isEmpty())
        return k; // not kept: the table may declare its sequence later
    k.sql = QStringLiteral("SELECT MAX(%1, COALESCE((SELECT VALORE FROM CFSEQUENZE WHERE NOMESEQ = ?), 0)) + 1")
                .arg(highestKeySql(name, key));
    k.onDelete = sequenceTrigger(name, true);
    k.onUpdate = sequenceTrigger(name, false);
    made.insert(name, k);
    return k;
}
} // namespace

SqlRunner::Pending AskNewKey(SqlRunner& sql, const QString& table)
{
    const QString name = table.toUpper();
    if (!sql.isPostgres()) {
        const OwnKey k = ownKeyOf(name);
        if (!k.sql.isEmpty() && sql.triggerExists(k.onDelete) && sql.triggerExists(k.onUpdate))
            return sql.ask(k.sql, { name });
    }
    return AskNextId(sql, name);
}

qint64 IdFrom(const SqlRunner::Pending& asked, const QString& sequence)
{
    const QVariant v = asked.scalar();
    if (v.isNull())
        throw DbError(QStringLiteral("Sequenza %1 non disponibile").arg(sequence));
    return v.toLongLong();
}

qint64 NextId(SqlRunner& sql, const QString& sequence) { return IdFrom(AskNextId(sql, sequence), sequence); }

void RaiseSequence(SqlRunner& sql, const QString& sequence, qint64 value)
{
    sql.exec(QStringLiteral("INSERT INTO CFSEQUENZE (NOMESEQ, VALORE) VALUES (?, ?) ON CONFLICT (NOMESEQ) DO UPDATE "
                            "SET VALORE = CASE WHEN CFSEQUENZE.VALORE < excluded.VALORE THEN excluded.VALORE "
                            "ELSE CFSEQUENZE.VALORE END"),
        { sequence.toUpper(), value });
    RaiseKeySequence(sql, sequence, value);
}

QString LockKey(const QVariantList& keyValues)
{
    QStringList parts;
    for (const QVariant& v : keyValues)
        parts << v.toString();
    return parts.join(QChar(0x1F));
}

std::optional<LockHolder> FindLock(SqlRunner& sql, const QString& table, const QString& key)
{
    // a question: it goes out with the call's session check
    const auto row = sql.ask(kLockSelect + QStringLiteral("WHERE l.TABELLA = ? AND l.CHIAVE = ?"), { table, key }).firstRow();
    if (!row)
        return std::nullopt;
    AliveSince since(sql);
    return holderFrom(*row, since);
}

LockCheck::LockCheck(SqlRunner& sql, const QString& table, const QString& key, LockIntent intent)
    : m_sql(sql)
    , m_table(table)
    , m_key(key)
{
    // A held row's check keeps the lock rows it read (its own, the whole table's) from being taken
    // over or let go until it ends, and no table-wide key: another session's insert, or its lock of
    // another row, goes on meanwhile.
    const bool held = intent == LockIntent::Held && key != kWholeTable;
    if (intent == LockIntent::Insert && key == kWholeTable)
        holdTableShared(sql, table);
    else if (!held)
        serialiseTable(sql, table);
    // One look-up per key on SQLite, which would make a list of two keys a temporary table on every call.
    static const QString one = kLockSelect + QStringLiteral("WHERE l.TABELLA = ? AND l.CHIAVE = ?");
    static const QString both = one + QStringLiteral(" UNION ALL ") + one;
    static const QString listed = kLockSelect + QStringLiteral("WHERE l.TABELLA = ? AND l.CHIAVE IN (?, ?)");
    static const QString listedShared = listed + QStringLiteral(" FOR SHARE OF l");
    if (key == kWholeTable)
        m_locks = sql.ask(one, { table, key });
    else if (sql.isPostgres())
        m_locks = sql.ask(held ? listedShared : listed, { table, kWholeTable, key });
    else
        m_locks = sql.ask(both, { table, kWholeTable, table, key });
}

std::optional<LockHolder> LockCheck::holder(const QString& key) const
{
    for (const QVariantList& row : m_locks.rows()) {
        if (row.value(5).toString() != key)
            continue;
        AliveSince since(m_sql);
        return holderFrom(row, since);
    }
    return std::nullopt;
}

void LockCheck::refuseHeldByOthers(qint64 session) const
{
    refuseHeld(m_table, holder(kWholeTable), m_key == kWholeTable ? std::nullopt : holder(m_key), session);
}

std::optional<LockHolder> LockCheck::rowLock() const { return holder(m_key); }

LockChecks::LockChecks(SqlRunner& sql, const QString& table, const QStringList& keys)
    : m_sql(sql)
    , m_table(table)
{
    if (keys.isEmpty())
        return;
    serialiseTable(sql, table);
    QStringList asked { kWholeTable };
    for (const QString& key : keys)
        if (key != kWholeTable)
            asked << key;
    m_batches = askLocks(sql, table, asked);
}

const QVariantList* LockChecks::rowOf(const QString& key) const
{
    if (!m_rows) {
        m_rows.emplace();
        for (const SqlRunner::Pending& p : m_batches)
            for (QVariantList& row : p.rows())
                m_rows->insert(row.value(5).toString(), row);
    }
    const auto it = m_rows->constFind(key);
    return it == m_rows->constEnd() ? nullptr : &*it;
}

std::optional<LockHolder> LockChecks::rowLock(const QString& key) const
{
    const QVariantList* row = rowOf(key);
    if (!row)
        return std::nullopt;
    AliveSince since(m_sql);
    return holderFrom(*row, since);
}

void LockChecks::refuseHeldByOthers(const QString& key, qint64 session) const
{
    refuseHeld(m_table, rowLock(kWholeTable), key == kWholeTable ? std::nullopt : rowLock(key), session);
}

void HoldAgainstWholeTableLock(SqlRunner& sql, const QString& table)
{
    holdTableShared(sql, table);
}

void CheckNotHeldByOthers(SqlRunner& sql, const QString& table, const QString& key, qint64 session)
{
    LockCheck(sql, table, key).refuseHeldByOthers(session);
}

void TakeLock(SqlRunner& sql, const QString& table, const QString& key, qint64 session, const QString& stamp)
{
    CheckNotHeldByOthers(sql, table, key, session);
    RecordLock(sql, table, key, session, stamp);
}

void RecordLock(SqlRunner& sql, const QString& table, const QString& key, qint64 session, const QString& stamp)
{
    sql.later(QStringLiteral("INSERT INTO CFLOCKS (TABELLA, CHIAVE, CODSESSIONE, DTALOCK, TMSLETTO) VALUES (?, ?, ?, ?, ?) "
                             "ON CONFLICT (TABELLA, CHIAVE) DO UPDATE SET CODSESSIONE = excluded.CODSESSIONE, "
                             "DTALOCK = excluded.DTALOCK, TMSLETTO = excluded.TMSLETTO"),
        { table, key, session, UtcTimestamp(), stamp.isEmpty() ? QVariant() : QVariant(stamp) });
}

QString RowStampSql(const Table& t, bool forUpdate)
{
    static QMutex mutex;
    static QHash<const Table*, std::pair<QString, QString>> made;
    QMutexLocker lock(&mutex);
    auto it = made.find(&t);
    if (it == made.end()) {
        const QStringList keys = t.primaryKeyColumns();
        QStringList where;
        for (const QString& k : keys)
            where << k + QStringLiteral(" = ?");
        const QString plain = QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                                  .arg(t.hasLockStamp() ? QStringLiteral("TMSLOCK") : keys.first(), t.name(), where.join(QStringLiteral(" AND ")));
        it = made.insert(&t, { plain, plain + QStringLiteral(" FOR UPDATE") });
    }
    return forUpdate ? it->second : it->first;
}

void RequireHeldLock(SqlRunner& sql, const QString& table, const QVariantList& keyValues, qint64 session, const QString& missing)
{
    const Table* t = FindTable(table);
    if (!t)
        throw DbError(QStringLiteral("Tabella %1 non dichiarata").arg(table));
    const QStringList keys = t->primaryKeyColumns();
    if (keys.isEmpty() || keys.size() != keyValues.size())
        throw DbError(QStringLiteral("La chiave di %1 ha %2 colonne: ne sono state date %3").arg(t->name()).arg(keys.size()).arg(keyValues.size()));
    QStringList shown;
    for (const QVariant& v : keyValues)
        shown << v.toString();
    // the row and its locks in one exchange, without the table's key: a long call (a generation) that
    // checks one row so keeps out no other session's insert
    const SqlRunner::Pending asked = sql.ask(RowStampSql(*t, sql.isPostgres()), keyValues);
    const LockCheck locks(sql, t->name(), LockKey(keyValues), LockIntent::Held);
    const auto row = asked.firstRow();
    if (!row)
        throw Refusal(missing.arg(shown.join(QStringLiteral(", "))));
    locks.refuseHeldByOthers(session);
    const auto lock = locks.rowLock();
    // Another session's lock that no longer counts, or none at all: this session never locked the
    // row, or lost it (released, or its own lock lapsed and was taken over and let go since).
    if (!lock || lock->session != session)
        throw Refusal(QStringLiteral("Il record %1 non è bloccato da questa sessione: aggiornare i dati e riprovare")
                          .arg(shown.join(QStringLiteral(", "))));
    if (t->hasLockStamp() && !lock->granted.isEmpty() && lock->granted != row->value(0).toString())
        throw Refusal(QStringLiteral("Il record è stato modificato da un altro utente: aggiornare i dati e riprovare"));
}

QString RunningCallName(const QString& qualifiedFunction)
{
    return kCallNamePrefix + qualifiedFunction;
}

QString FunctionOfRunningCall(const QString& applicationName)
{
    return applicationName.startsWith(kCallNamePrefix) ? applicationName.mid(kCallNamePrefix.size())
                                                       : QString();
}

std::vector<BusyHolder> RunningCallsOfOthers(QSqlDatabase db, qint64 ownSession)
{
    std::vector<BusyHolder> out;
    if (EngineOf(db) != EngineKind::PostgreSQL)
        return out;
    // A running call holds its session's key (AskSession): the two halves of the key as pg_locks
    // shows an advisory lock of one bigint.
    static const QString sql
        = QStringLiteral("SELECT s.DESUTENTE, s.DESCOMPUTER, a.application_name FROM CFSESSIONI s "
                         "JOIN pg_locks l ON l.locktype = 'advisory' AND l.granted AND l.objsubid = 1 AND "
                         "l.pid <> pg_backend_pid() "
                         "AND l.database = (SELECT oid FROM pg_database WHERE datname = current_database()) "
                         "AND l.classid::bigint = ((hashtext(current_schema() || '.CFSESSIONI.' || "
                         "s.CODSESSIONE)::bigint >> 32) & 4294967295) "
                         "AND l.objid::bigint = (hashtext(current_schema() || '.CFSESSIONI.' || "
                         "s.CODSESSIONE)::bigint & 4294967295) "
                         "LEFT JOIN pg_stat_activity a ON a.pid = l.pid "
                         "WHERE s.DTAFINE IS NULL AND s.CODSESSIONE <> ? ORDER BY a.xact_start NULLS LAST, "
                         "s.CODSESSIONE LIMIT 3");
    try {
        QSqlQuery q = SqlRunner(db).query(sql, { ownSession });
        while (q.next())
            out.push_back({ q.value(0).toString(), q.value(1).toString(),
                FunctionOfRunningCall(q.value(2).toString()) });
    } catch (const DbError&) {
        out.clear(); // the wait is told all the same, without names
    }
    return out;
}

void ReleaseLock(SqlRunner& sql, const QString& table, const QString& key, qint64 session) { ReleaseLocks(sql, table, { key }, session); }

void ReleaseLocks(SqlRunner& sql, const QString& table, const QStringList& keys, qint64 session)
{
    // the locks read and those let go deleted a few hundred at a time
    QStringList released;
    AliveSince since(sql);
    for (const SqlRunner::Pending& p : askLocks(sql, table, keys)) {
        for (const QVariantList& row : p.rows()) {
            const LockHolder holder = holderFrom(row, since);
            if (!holder.alive || holder.session == session)
                released << row.value(5).toString();
        }
    }
    forKeyBatches(QString(), table, released, [&](const QString& where, const QVariantList& values) {
        sql.later(QStringLiteral("DELETE FROM CFLOCKS WHERE ") + where, values);
    });
}

QString CallContext::createSessionView(const QString& baseName, const QString& selectSql)
{
    if (!hasSession())
        throw DbError(QStringLiteral("%1 non ha una sessione").arg(m_fn.qualifiedName()));
    QString name = CheckIdentifier(QStringLiteral("%1_%2").arg(baseName.toUpper()).arg(sessionCode()), QStringLiteral("vista"));
    QString body = selectSql;
    body.replace(QStringLiteral(":CODSESSIONE"), QString::number(sessionCode()), Qt::CaseInsensitive);
    const QString create = QStringLiteral("CREATE VIEW %1 AS %2").arg(name, body);
    const SessionViewFound found = findSessionView(m_sql, name, create);
    // the same view as the last call's, read by nobody else, serves again: only its rows have changed,
    // and replacing it costs catalogue work on every call
    if (found != SessionViewFound::Same) {
        // the view of the last print still read by someone else: this print's view gets a name of its own
        if (found != SessionViewFound::None && !dropSessionView(m_sql, name))
            name = CheckIdentifier(
                QStringLiteral("%1_%2").arg(name).arg(NextId(m_sql, QStringLiteral("CFOGGETTISESSIONE"))),
                QStringLiteral("vista"));
        createSessionViewAs(m_sql, name, body);
    }
    m_sql.exec(QStringLiteral("INSERT INTO CFOGGETTISESSIONE (CODSESSIONE, TIPOOGGETTO, NOMEOGGETTO) VALUES (?, 'V', ?) "
                              "ON CONFLICT (CODSESSIONE, TIPOOGGETTO, NOMEOGGETTO) DO NOTHING"),
        { sessionCode(), name });
    return name;
}

void CallContext::registerWorkTable(const QString& table)
{
    if (!hasSession())
        throw DbError(QStringLiteral("%1 non ha una sessione").arg(m_fn.qualifiedName()));
    const Table* t = FindTable(table);
    if (!t || t->sessionColumn().isEmpty())
        throw DbError(QStringLiteral("La tabella %1 non ha la colonna di sessione").arg(table));
    m_sql.exec(QStringLiteral("INSERT INTO CFOGGETTISESSIONE (CODSESSIONE, TIPOOGGETTO, NOMEOGGETTO) VALUES (?, 'R', ?) "
                              "ON CONFLICT (CODSESSIONE, TIPOOGGETTO, NOMEOGGETTO) DO NOTHING"),
        { sessionCode(), t->name() });
}

} // namespace corvan::db
