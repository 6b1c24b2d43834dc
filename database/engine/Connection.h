#pragma once
// Where the databases are and how to reach them.
// - SQLite (embedded default): the common schema in <data>/tirm.sqlite, each body's schema in
//   <data>/<USERNAME>.sqlite; the data folder is CORVAN_DATA, else ~/.local/share/corvan.
// - PostgreSQL 15: one database; the common schema "tirm" and one schema per body named after its
//   user name in lower case, set as the connection's search_path.
// The PostgreSQL password is never stored by the program: it comes from CORVAN_PG_PASSWORD, a
// PostgreSQL service (CORVAN_PG_SERVICE) or the password file of libpq (~/.pgpass, PGPASSFILE).

#include "database/engine/Sql.h"
#include <QSqlDatabase>
#include <QString>
#include <functional>

namespace corvan::db {

inline const QString CommonSchemaName = QStringLiteral("tirm");

struct ServerSettings {
    EngineKind engine = EngineKind::SQLite;
    QString dataFolder;
    QString pgHost = QStringLiteral("127.0.0.1");
    int pgPort = 5432;
    QString pgDatabase = QStringLiteral("corvan");
    QString pgUser;
    QString pgService;

    // CORVAN_ENGINE (sqlite | postgres), CORVAN_DATA, CORVAN_PG_HOST, CORVAN_PG_PORT, CORVAN_PG_DATABASE,
    // CORVAN_PG_USER, CORVAN_PG_SERVICE.
    static ServerSettings fromEnvironment();
    static QString defaultDataFolder();
};

// ReadWrite and ReadOnly need the schema to exist (a missing SQLite file is named, never created);
// Create makes the data folder (owner only) and an empty file (owner only) when they are missing.
enum class OpenMode { ReadWrite, ReadOnly, Create };

// The body's schema name in the engine: the user name, lower-cased on PostgreSQL. Refuses a name
// that is not a plain identifier.
QString BodySchemaName(const ServerSettings& s, const QString& bodyUser);
// SQLite: the file that holds the schema.
QString SqliteFile(const ServerSettings& s, const QString& schemaUser);

// What a database module does on every body connection opened here (not one that creates the
// schema): attaching the sibling schemas its queries name, say. Must not throw for a body that has none.
void AddBodyConnectionSetup(std::function<void(QSqlDatabase&)> setup);
// Opens a Qt connection of that name. Throws DbError when the server cannot be reached or the schema
// does not exist. The SQLite files are in WAL mode with a busy timeout; the data folder is kept 0700
// and its database files 0600.
QSqlDatabase OpenBodyConnection(const ServerSettings& s, const QString& bodyUser, const QString& connectionName,
    OpenMode mode = OpenMode::ReadWrite);
QSqlDatabase OpenCommonConnection(const ServerSettings& s, const QString& connectionName,
    OpenMode mode = OpenMode::ReadWrite);
// A connection to the server itself (PostgreSQL: no search_path; SQLite: the common file).
QSqlDatabase OpenServerConnection(const ServerSettings& s, const QString& connectionName);
// SQLite: a connection to one file, as above.
QSqlDatabase OpenSqliteFile(const QString& file, const QString& connectionName, OpenMode mode = OpenMode::ReadWrite);
// Closes and removes a connection opened here.
void CloseConnection(const QString& connectionName);

// SQLite connection settings used everywhere: WAL, NORMAL synchronisation (WAL keeps the file
// consistent; a power loss may drop the last commits), foreign keys.
void ConfigureSqlite(QSqlDatabase& db);

// --- a lost PostgreSQL connection
// The server end went away (the server stopped or restarted, the backend was ended). The statement
// that met it fails with this; what ran of its transaction is gone, unless the loss came while the
// transaction was being committed, when its outcome is unknown.
class ConnectionLostError : public DbError {
public:
    enum class When { BeforeCommit, AtCommit, Reconnecting };
    ConnectionLostError(When when, const QString& reason);
    When when() const { return m_when; }
    QString reason() const { return m_reason; }

private:
    When m_when;
    QString m_reason;
};
// True for a PostgreSQL connection whose server end is known to be gone (libpq learns it when a
// statement fails on it); false for SQLite and for a connection that is fine or closed.
bool ConnectionLost(const QSqlDatabase& db);
// The same after a statement failed: reads what the server sent last, to learn whether it was the end.
bool ConnectionLostAfterFailure(const QSqlDatabase& db);
// PostgreSQL: the server sent something on the connection while it was idle, as it does before it
// ends the connection (false otherwise, and on SQLite); nothing is read.
bool ServerSpokeWhileIdle(const QSqlDatabase& db);
// Opens a lost connection again as it was opened here (search_path, read-only transactions, statement
// cache), under the same name; throws ConnectionLostError (Reconnecting) when the server is not back.
void Reconnect(QSqlDatabase db);

// --- SQLite: waiting for another connection's write
// A statement waits up to this long for another connection's write transaction to end, then fails
// with BusyError. CORVAN_BUSY_TIMEOUT (seconds) sets it for the process; 60 seconds by default.
int BusyTimeoutMs();
void SetBusyTimeoutMs(int ms);
// Told, in the waiting thread, about every tenth of a second while a statement waits (after a first
// fifth of a second), so that the program can show that it waits; on PostgreSQL while the engine's
// statements wait for their answer. It must not use the database.
void SetBusyWaitObserver(std::function<void()> observer);

// --- PostgreSQL: waiting for another session's lock
// A statement of a connection to a schema (not one that creates it) waits up to this long for a lock
// that another session holds, then fails with BusyError; the session's own work is never cut short
// however long it runs. CORVAN_LOCK_TIMEOUT (seconds) sets it for the process; 10 seconds by default.
// Connections opened after a change take it.
int LockTimeoutMs();
void SetLockTimeoutMs(int ms);

} // namespace corvan::db
