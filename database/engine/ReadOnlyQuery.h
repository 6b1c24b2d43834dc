#pragma once
// Text that a user or an administrator wrote (a catalogue report, the tool's `sql`, a user's
// visibility query) runs so that it can read and never write, by the engine's own rules and never by
// looking at the text:
// - exactly one statement: PostgreSQL's extended protocol refuses a second one; on SQLite a
//   statement with more text after it is refused;
// - a query that returns rows, on a connection of its own that is closed after the run:
//   PostgreSQL: as the schema's read-only role (SELECT on the schema and nothing else), inside a READ
//   ONLY transaction with a time limit; the role may call no advisory-lock, signalling, WAL-writing or
//   administration function and read no secret column, and the runner checks that before each run;
//   SQLite: an authorizer refuses ATTACH, PRAGMA with a value, every write, every function outside a
//   list of plain ones and a secret column named by the text (a view that shows one reads it as
//   null), and a statement that sqlite3_stmt_readonly says writes (VACUUM INTO ...) is refused
//   before it runs.
//
//     ReadOnlyRows r = RunReadOnlyQuery(session, "SELECT DESUTENTE FROM CFUTENTI");
//     if (!r.ok) show(r.message);

#include "database/engine/Sql.h"
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <utility>
#include <vector>

namespace corvan::db {

enum class ReadOnlyFailure {
    None,
    NotOneStatement, // more than one statement
    NotAQuery,       // a statement that returns no rows (BEGIN, SET ...)
    Writes,          // would write, or asks for what a read may not do
    TimedOut,
    TooLarge,        // more rows or bytes than a result may hold
    Unavailable,     // the read-only connection cannot be opened
    Failed,          // the engine's own error (a wrong column ...)
};

struct ReadOnlyRows {
    bool ok = false;
    ReadOnlyFailure failure = ReadOnlyFailure::None;
    QString message; // for the user
    QString detail;  // the engine's own text, when there is one
    QStringList columns; // upper case
    std::vector<QVariantList> rows;
};

// A run stops after this long: CORVAN_REPORT_TIMEOUT (seconds) sets it for the process; 60 seconds by
// default. A timeoutMs of 0 below means this.
int ReadOnlyTimeoutMs();
inline constexpr int DefaultReadOnlyTimeoutMs = 0;

// What a result may hold in memory. The rows are read one by one as the engine hands them over and
// the run stops at the first row past either bound, so that a runaway query costs no more than this.
struct ReadOnlyLimit {
    qsizetype rows = 250000;
    qsizetype bytes = qsizetype(256) * 1024 * 1024; // the values' own sizes
};

// Runs the text on a read-only companion of `session`: same engine, server and schema.
ReadOnlyRows RunReadOnlyQuery(const QSqlDatabase& session, const QString& sql, int timeoutMs = DefaultReadOnlyTimeoutMs,
    const ReadOnlyLimit& limit = {});

// PostgreSQL: the read-only role of a schema ("<schema>_ro").
QString ReadOnlyRoleName(const QString& schema);
// PostgreSQL: makes the schema's read-only role when it is missing (it may log in and nothing else;
// its password is CORVAN_PG_RO_PASSWORD when set, else the DBA's), and gives it USAGE on the schema
// and SELECT on its tables and views, those there now and those made later, but for the columns
// that hold secrets (ReadOnlySecretColumns); takes from PUBLIC the functions that a read must not
// reach (advisory locks, signals, WAL, administration) and gives them back to the program's login
// roles only. A user who may not create roles still makes the schema: the runner then says that the
// role is missing, or what it may still reach.
void GrantReadOnlyRole(SqlRunner& sql, const QString& schema);
// PostgreSQL: the role of GrantReadOnlyRole and its bounds in the current database, without the
// grants: for a database copied from one whose schema had them already.
void SetReadOnlyRoleBounds(SqlRunner& sql, const QString& schema);
// Table and column (upper case) of what no user-written query may read: password hashes, the
// encrypted mail passwords, the connections' passwords.
const std::vector<std::pair<QString, QString>>& ReadOnlySecretColumns();
// PostgreSQL: removes the role when nothing else depends on it (tests, dropped schemas).
void DropReadOnlyRole(SqlRunner& sql, const QString& schema);

} // namespace corvan::db
