#pragma once
// Sessions of a body's schema and what hangs on them: record locks, whole-table locks, per-session
// views and work rows, and the id sequences.
//
// A session is opened at log-in and ended at log-out; each call that takes the session code marks it
// as seen. A lock of a session that has ended, or that has not been seen for the body's timeout
// (option TIMEOUTSESSIONE, in minutes; 5 by default), counts as free. Times are UTC.

#include "database/engine/Function.h"
#include "database/engine/Sql.h"
#include <QString>
#include <functional>
#include <optional>

namespace corvan::db {

// Opens a session (in a transaction of its own) and returns its code.
qint64 BeginSession(QSqlDatabase db, qint64 userId, const QString& userName, const QString& computer);
// Ends it: releases its locks, drops its views and work rows.
void EndSession(QSqlDatabase db, qint64 code);
// The same inside a running call or transaction.
void EndSession(SqlRunner& sql, qint64 code);
// The open session of that code, or nothing when unknown or ended; marks it as seen.
std::optional<SessionInfo> CheckSession(SqlRunner& sql, qint64 code);

// Minutes after which an unseen session loses its locks. The body's module installs a reader of its
// option; without one the default holds.
inline constexpr int DefaultSessionTimeoutMinutes = 5;
void SetSessionTimeoutReader(std::function<int(SqlRunner&)> reader);
int SessionTimeoutMinutes(SqlRunner& sql);

// Next value of a named sequence, inside the running transaction (the sequence row stays locked
// until it ends, so two sessions never get the same value).
qint64 NextId(SqlRunner& sql, const QString& sequence);
// Raises the sequence to at least `value` (after rows were written with explicit keys).
void RaiseSequence(SqlRunner& sql, const QString& sequence, qint64 value);

// The key text of a row in the lock table.
QString LockKey(const QVariantList& keyValues);

struct LockHolder {
    qint64 session = 0;
    QString userName;
    QString computer;
    bool alive = false;
};

// Who holds the lock of (table, key), if anyone.
std::optional<LockHolder> FindLock(SqlRunner& sql, const QString& table, const QString& key);
// Refuses (throws Refusal) when another live session holds the row or the whole table; the row's own
// lock row is then left to the caller.
void CheckNotHeldByOthers(SqlRunner& sql, const QString& table, const QString& key, qint64 session);
// Takes the lock for the session (CheckNotHeldByOthers first).
void TakeLock(SqlRunner& sql, const QString& table, const QString& key, qint64 session);
// Removes the lock of (table, key) when this session holds it, or a session that no longer counts.
void ReleaseLock(SqlRunner& sql, const QString& table, const QString& key, qint64 session);

// The tables of the engine itself (sessions, locks, sequences, versions, per-session objects) and its
// functions of "pkUtilityCont"; declared on first use of the registries.
void RegisterEngineDatabase();

} // namespace corvan::db
