#pragma once
// Executing one stored-function call: what the data-access layer did for the client. The arguments are
// texts by position (an empty text is null; output slots are sent empty); the result carries Result,
// ERRDIAG, LWARNING, LALERT and the text of every positional parameter after the call.

#include "database/engine/Function.h"
#include <QSqlDatabase>
#include <QStringList>

namespace corvan::db {

struct CallResult {
    int result = 0;
    QString errDiag;
    QString warning;
    QString alert;
    QStringList values; // one per declared parameter: outputs as returned, inputs as sent
};

// One transaction on `db` (BEGIN IMMEDIATE on SQLite): committed when Result >= 1, rolled back
// otherwise and on any exception, which is re-thrown (SqlError, DbError). A call inside another call
// on the same connection runs in a savepoint. More arguments than declared parameters throw DbError.
// A call whose session the engine ended for the timeout is refused (Result 0) and the ending kept.
// A PostgreSQL connection lost during the call throws ConnectionLostError (saying whether the commit
// may have gone through); the next call on that connection opens it again first. SQLite waits for
// another connection's write up to BusyTimeoutMs(), PostgreSQL for another session's lock up to
// LockTimeoutMs(), then throws BusyError, on PostgreSQL naming the other sessions whose calls ran.
// While it runs, the call's connection shows other sessions the function (RunningCallName).
CallResult ExecuteCall(QSqlDatabase db, const QString& bodyUser, const StoredFunction& fn, const QStringList& args);
// Looks the function up first; throws UnknownFunction when it is not registered.
CallResult ExecuteCall(QSqlDatabase db, const QString& bodyUser, const QString& package, const QString& function,
    const QStringList& args);

// True while a call or a RunInTransaction runs on that connection in this thread.
bool TransactionOpen(const QSqlDatabase& db);

// Runs `work` in one transaction of its own (or a savepoint inside a running one): committed when it
// returns, rolled back when it throws.
void RunInTransaction(QSqlDatabase db, const std::function<void(SqlRunner&)>& work);
// The same for work that does the same done twice: a PostgreSQL connection found lost (before or at
// the commit) is opened again and the work run once more; a second loss throws ConnectionLostError.
void RunRepeatableInTransaction(QSqlDatabase db, const std::function<void(SqlRunner&)>& work);

} // namespace corvan::db
