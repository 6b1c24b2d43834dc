#pragma once
// Sessions of a body's schema and what hangs on them: record locks, whole-table locks, per-session
// views and work rows, and the id sequences.
//
// A session is opened at log-in and ended at log-out; each call that takes the session code marks it
// as seen, and the program calls while it is idle too (fnCFSessioniTouch). A session not seen for the
// body's timeout (option TIMEOUTSESSIONE, in minutes; 5 by default, 2 at least) belongs to a program
// that stopped: its locks count as free at once, and the engine ends it (its locks, views and work rows
// removed) at its next call, which is refused with "Sessione scaduta: accedere di nuovo", or when any
// session logs in or gives its sign of life. Times are UTC.

#include "database/engine/Function.h"
#include "database/engine/Sql.h"
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace corvan::db {

class Table;

// Opens a session (in a transaction of its own) and returns its code.
qint64 BeginSession(QSqlDatabase db, qint64 userId, const QString& userName, const QString& computer);
// Ends it: releases its locks, drops its views and work rows.
void EndSession(QSqlDatabase db, qint64 code);
// The same inside a running call or transaction.
void EndSession(SqlRunner& sql, qint64 code);
// The open session of that code, or nothing when unknown or ended by log-out; marks it as seen. A
// session that was not seen for the timeout is ended here and refused with SessionExpired, as is one
// the engine ended so before. On PostgreSQL the session is held (shared) until the transaction ends,
// so that no other connection ends it while its call runs.
std::optional<SessionInfo> CheckSession(SqlRunner& sql, qint64 code);
// The same in two steps, so that the question goes out with the call's first statements: the
// question, then what CheckSession makes of its answer. `callName` (PostgreSQL, a call of its own):
// shown as the connection's application_name by the same statement, which sets it only when the
// connection shows another and leaves it after the call (only the connections that hold a running
// call's session key are asked for their names); `insertTable` (with a call name): that table held
// against its whole-table lock by it as well, once the session is found (HoldAgainstWholeTableLock).
SqlRunner::Pending AskSession(
    SqlRunner& sql, qint64 code, const QString& callName = QString(), const QString& insertTable = QString());
std::optional<SessionInfo> SessionFrom(SqlRunner& sql, qint64 code, const SqlRunner::Pending& asked);
// Marks the session as seen now (a call that ran long touches it again before it commits). A call
// marks it at most every SessionTouchSeconds, so that a burst of calls does not rewrite its row.
inline constexpr int SessionTouchSeconds = 30;
void TouchSession(SqlRunner& sql, qint64 code);
// Ends every session not seen for the timeout (skipping any whose call is running) and returns how
// many it ended.
int EndExpiredSessions(SqlRunner& sql);

// The refusal of a call whose session the engine ended: the ending is committed, nothing else.
class SessionExpired : public Refusal {
public:
    SessionExpired();
};

// Minutes after which an unseen session loses its locks. The body's module installs a reader of its
// option; without one the default holds.
inline constexpr int DefaultSessionTimeoutMinutes = 5;
inline constexpr int MinimumSessionTimeoutMinutes = 2; // the program's sign of life comes every minute
void SetSessionTimeoutReader(std::function<int(SqlRunner&)> reader);
int SessionTimeoutMinutes(SqlRunner& sql);

// Next value of a named sequence, inside the running transaction (the sequence row stays locked
// until it ends, so two sessions never get the same value).
qint64 NextId(SqlRunner& sql, const QString& sequence);
// The same in two steps: the question, answered with the next exchange, and the value.
SqlRunner::Pending AskNextId(SqlRunner& sql, const QString& sequence);
qint64 IdFrom(const SqlRunner::Pending& asked, const QString& sequence);
// The first of `count` consecutive values taken at once, as `count` calls of NextId would give them
// (nothing taken, 0, for none).
qint64 ReserveIds(SqlRunner& sql, const QString& sequence, qint64 count);
// Raises the sequence to at least `value` (after rows were written with explicit keys).
void RaiseSequence(SqlRunner& sql, const QString& sequence, qint64 value);

// A table whose one integer key column takes its values from the sequence named after the table. On
// SQLite its inserts write no sequence row: the next key is one above both the highest key in the
// table and the sequence's value, which the table's triggers raise whenever a row above it is deleted
// or its key changed. So the numbers have no gaps and a deleted key never comes back, as with the
// sequence alone, and an insert writes only its own row. Every NextId of that sequence counts the
// table's keys too.
void DeclareTableSequence(const Table& table, const QString& keyColumn);
// The triggers that keep the sequence of such a table (SQLite; none otherwise).
QStringList TableSequenceTriggersSql(EngineKind engine, const Table& table);
// PostgreSQL: the engine's sequence that gives the keys of such a table (and every NextId and
// ReserveIds of its name), made with the schema and raised past its keys by the upgrade; empty for
// a name that is no such table's. Its keys are taken without waiting for other sessions' inserts,
// and a key taken by a call that then failed is left as a gap.
QString KeySequenceName(const QString& table);
// Raises that sequence so that it gives keys above `value` (nothing for another name, or on SQLite).
void RaiseKeySequence(SqlRunner& sql, const QString& table, qint64 value);
// The key of a row of `table` inserted next in this transaction (the sequence's next value where the
// table's triggers are missing, as in a schema not yet upgraded, and on PostgreSQL).
SqlRunner::Pending AskNewKey(SqlRunner& sql, const QString& table);

// Rows of `table` that a session's open forms work on (keyed by the table's session column), such as
// the working copies of a record being edited: removed when the session ends (log-out or expiry) and
// never by fnDropVw, which a print form calls with the session code while the form that opened it
// still works on them.
void DeclareSessionRows(const QString& table);

// The key text of a row in the lock table.
QString LockKey(const QVariantList& keyValues);

struct LockHolder {
    qint64 session = 0;
    QString userName;
    QString computer;
    bool alive = false;
    QString granted; // the row's TMSLOCK when the lock was granted
};

// What a lock check is for. Take: the table's lock checks are kept apart until the transaction ends
// (a lock row is written after it, or a write relies on no lock being taken meanwhile). Held: the
// session holds the row's lock and writes the row (RequireHeldLock); the lock rows read are held
// against change instead (PostgreSQL), so that a long call that checks a row keeps no one else out.
// Insert: a new row, checked against the whole table's lock only, which nobody takes until the
// transaction ends; other sessions' inserts and row locks go on meanwhile.
enum class LockIntent { Take, Held, Insert };

// The lock checks of a write asked at once, so that they go out with the statements around them:
// the table's serialisation (PostgreSQL) and the locks of the whole table and of the row (key "*":
// the whole table only). Read after the next exchange.
class LockCheck {
public:
    LockCheck(SqlRunner& sql, const QString& table, const QString& key, LockIntent intent = LockIntent::Take);
    // Refuses (throws Refusal) when another live session holds the row or the whole table.
    void refuseHeldByOthers(qint64 session) const;
    // The lock of the row, if any.
    std::optional<LockHolder> rowLock() const;

private:
    std::optional<LockHolder> holder(const QString& key) const;

    SqlRunner& m_sql;
    QString m_table;
    QString m_key;
    SqlRunner::Pending m_locks;
};

// PostgreSQL: keeps the whole table's lock from being taken until the transaction ends, for a write
// that checks that lock itself; other sessions' inserts and row locks go on. Nothing on SQLite.
void HoldAgainstWholeTableLock(SqlRunner& sql, const QString& table);

// Who holds the lock of (table, key), if anyone.
std::optional<LockHolder> FindLock(SqlRunner& sql, const QString& table, const QString& key);
// Refuses (throws Refusal) when another live session holds the row or the whole table; the row's own
// lock row is then left to the caller.
void CheckNotHeldByOthers(SqlRunner& sql, const QString& table, const QString& key, qint64 session);
// Takes the lock for the session (CheckNotHeldByOthers first), recording the row's TMSLOCK that the
// lock was granted on (empty for a table without one).
void TakeLock(SqlRunner& sql, const QString& table, const QString& key, qint64 session, const QString& stamp = QString());
// The same when the checks were made: only the lock row is written.
void RecordLock(SqlRunner& sql, const QString& table, const QString& key, qint64 session, const QString& stamp = QString());
// The statement that reads a row's TMSLOCK (its first key column without one) by its key columns, FOR
// UPDATE when asked (PostgreSQL); made once per table.
QString RowStampSql(const Table& table, bool forUpdate);

// What an update or a delete of a locked row checks first: the row of the declared `table` keyed by
// `keyValues` exists (else refused with `missing`, its %1 the key), this session holds its lock (not
// another session's, not one taken over after this session's lapsed), and the row's TMSLOCK is still
// the one the lock was granted on. Refuses (throws Refusal) otherwise; reads the row for update.
void RequireHeldLock(SqlRunner& sql, const QString& table, const QVariantList& keyValues, qint64 session,
    const QString& missing = QStringLiteral("Il record %1 non esiste più: aggiornare i dati"));
// PostgreSQL, after a call gave up waiting for a lock: the other sessions whose calls run now, the
// longest running first (at most three), each with the function it runs; none on SQLite. Runs on
// `db` outside a transaction; a failure to tell gives none.
std::vector<BusyHolder> RunningCallsOfOthers(QSqlDatabase db, qint64 ownSession);
// The name a connection shows for the call it runs (PostgreSQL's application_name), and the
// function read back from it (empty for another name).
QString RunningCallName(const QString& qualifiedFunction);
QString FunctionOfRunningCall(const QString& applicationName);

// Removes the lock of (table, key) when this session holds it, or a session that no longer counts.
void ReleaseLock(SqlRunner& sql, const QString& table, const QString& key, qint64 session);
// The same for many keys of one table.
void ReleaseLocks(SqlRunner& sql, const QString& table, const QStringList& keys, qint64 session);

// The tables of the engine itself (sessions, locks, sequences, versions, per-session objects) and its
// functions of "pkUtilityCont"; declared on first use of the registries.
void RegisterEngineDatabase();

} // namespace corvan::db
