/*
 * Opens, configures, closes and reopens the engine's SQLite and PostgreSQL connections. The public
 * openers go through openPostgres or openSqlite, which register a named Qt connection, open it,
 * apply the session settings and switch on the statement cache. A PostgreSQL connection also
 * leaves its schema and mode in g_pgSetups, guarded by g_setupMutex; Reconnect restores the
 * session from there and CloseConnection removes the entry. Both timeouts are process-wide and
 * read from the environment on first use, while the state of a SQLite wait belongs to its thread.
 */
#include "database/engine/Connection.h"

#include "database/engine/PgWire.h"

#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace corvan::db {

namespace {
// A variable that is unset and one set to nothing both give an empty text, so callers treat them
// alike.
QString env(const char* name)
{
    return QString::fromLocal8Bit(qgetenv(name));
}

// What a PostgreSQL connection was opened with, to open it again the same way after a loss.
struct PgSetup {
    // Empty for a connection to the server itself, which gets neither a search_path nor a lock
    // timeout.
    QString schema;
    OpenMode mode = OpenMode::ReadWrite;
};
QMutex g_setupMutex;
QHash<QString, PgSetup> g_pgSetups;

// Locks g_setupMutex itself, so it must not be called with that mutex held: a QMutex is not
// recursive.
bool isEngineConnection(const QString& name)
{
    QMutexLocker lock(&g_setupMutex);
    return g_pgSetups.contains(name);
}

// A wait in milliseconds from a variable of the environment in seconds, else `fallbackMs`.
int waitFromEnvironment(const char* name, int fallbackMs)
{
    // A value of 15 gives 15000; unset, non-numeric, zero or negative gives the fallback.
    bool ok = false;
    const int seconds = qEnvironmentVariableIntValue(name, &ok);
    return ok && seconds > 0 ? seconds * 1000 : fallbackMs;
}

// The setters go back to these built-in values when given zero or less, not to the value of the
// environment.
constexpr int DefaultLockTimeoutMs = 10000;
constexpr int DefaultBusyTimeoutMs = 60000;

// The environment is read once, at the first use; after that only SetLockTimeoutMs changes the
// value.
std::atomic<int>& lockTimeout()
{
    static std::atomic<int> ms { waitFromEnvironment("CORVAN_LOCK_TIMEOUT", DefaultLockTimeoutMs) };
    return ms;
}

// The session settings of a new (or reopened) PostgreSQL connection; true when the schema is missing.
bool preparePostgres(QSqlDatabase& db, const QString& schema, OpenMode mode)
{
    SqlRunner sql(db);
    sql.execDirect(QStringLiteral("SET client_min_messages TO WARNING"));
    // Compiling a plan costs more than any statement of the program gains by it: a large
    // estimated cost (a correlated sum over thousands of chapters) made the server spend seconds
    // in the compiler before running what takes a fraction of that.
    sql.execDirect(QStringLiteral("SET jit = off"));
    EnableStatementCache(db);
    bool missing = false;
    if (!schema.isEmpty()) {
        // SET takes no bound parameters, so the name is checked before it is pasted into the
        // statement.
        sql.execDirect(QStringLiteral("SET search_path TO %1").arg(CheckIdentifier(schema, QStringLiteral("schema"))));
        // PostgreSQL accepts a search_path naming a schema that does not exist, so its absence has
        // to be looked up. With Create it may rightly be missing.
        missing = mode != OpenMode::Create && !sql.exists(QStringLiteral("SELECT 1 FROM pg_namespace WHERE nspname = ?"), { schema });
        // a clerk's call behind another session's long write gives up and says so instead of hanging
        if (mode != OpenMode::Create)
            sql.execDirect(QStringLiteral("SET lock_timeout = %1").arg(lockTimeout().load()));
    }
    // Governs the transactions begun after it. It is skipped for a missing schema because both
    // callers then close the connection.
    if (!missing && mode == OpenMode::ReadOnly)
        sql.execDirect(QStringLiteral("SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY"));
    return missing;
}

QSqlDatabase openPostgres(const ServerSettings& s, const QString& connectionName, const QString& schema, OpenMode mode)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
    QStringList options;
    // With a service, libpq takes host, port, database and user from the service's definition, and
    // CORVAN_PG_PASSWORD is not consulted.
    if (!s.pgService.isEmpty()) {
        options << QStringLiteral("service=%1").arg(CheckIdentifier(s.pgService, QStringLiteral("servizio PostgreSQL")));
    } else {
        db.setHostName(s.pgHost);
        db.setPort(s.pgPort);
        db.setDatabaseName(s.pgDatabase);
        if (!s.pgUser.isEmpty())
            db.setUserName(s.pgUser);
        const QString pw = env("CORVAN_PG_PASSWORD");
        if (!pw.isEmpty())
            db.setPassword(pw);
    }
    options << QStringLiteral("connect_timeout=10");
    db.setConnectOptions(options.join(QLatin1Char(';')));
    if (!db.open()) {
        const QString err = db.lastError().text();
        // The error text is copied first, then this handle is dropped: Qt warns when a connection
        // is removed while a QSqlDatabase still refers to it.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName);
        // the driver's own words go to the log; the user reads what they mean
        qWarning().noquote() << "PostgreSQL:" << err.simplified();
        const QString meaning = UserReason(err);
        throw DbError(QStringLiteral("Connessione a PostgreSQL (%1, porta %2) non riuscita: %3")
                          .arg(s.pgService.isEmpty() ? s.pgHost : s.pgService)
                          .arg(s.pgPort)
                          .arg(meaning.isEmpty() ? QStringLiteral("verificare le impostazioni della connessione") : meaning));
    }
    // The statement cache is already on by now, so the cleanup goes through CloseConnection; that
    // no setup is recorded yet does not matter to it.
    if (preparePostgres(db, schema, mode)) {
        db = QSqlDatabase();
        CloseConnection(connectionName);
        throw DbError(QStringLiteral("Lo schema %1 non esiste nel database %2").arg(schema, s.pgDatabase));
    }
    // Recorded only once the session is fully prepared, so a connection that never worked is not
    // taken for a lost one.
    QMutexLocker lock(&g_setupMutex);
    g_pgSetups.insert(connectionName, { schema, mode });
    return db;
}

// --- SQLite busy waits

std::atomic<int>& busyTimeout()
{
    static std::atomic<int> ms { waitFromEnvironment("CORVAN_BUSY_TIMEOUT", DefaultBusyTimeoutMs) };
    return ms;
}

std::function<void()>& busyObserver()
{
    static std::function<void()> observer;
    return observer;
}

// One wait of the thread's statement for another connection's write: SQLite counts the calls of one
// wait from 0, so the state of the wait under way is per thread.
struct BusyWait {
    QElapsedTimer since;
    // Milliseconds into the wait at which the observer was last told.
    qint64 told = 0;
};
thread_local BusyWait t_busy;

// Called by SQLite each time a lock is found taken: returning 1 makes it try again, 0 makes the
// statement fail as busy. The timeout is read at every call, so a change also reaches a wait under
// way.
int busyHandler(void*, int count)
{
    if (count == 0) {
        t_busy.since.start();
        t_busy.told = 0;
    }
    const qint64 waited = t_busy.since.elapsed();
    if (waited >= busyTimeout().load())
        return 0;
    // With calls at 190, 210, 290 and 315 ms the observer is told at 210 and 315: the first is too
    // early and the third comes only 80 ms after the last telling.
    if (waited >= 200 && waited - t_busy.told >= 100) {
        t_busy.told = waited;
        if (const auto& observer = busyObserver())
            observer();
    }
    // The first ten tries come about 2 ms apart, to catch short writes quickly; later ones pause
    // 20 ms to spare the processor.
    sqlite3_sleep(count < 10 ? 2 : 20);
    return 1;
}

// Needs an open connection, since the driver has no SQLite handle before. SQLite keeps one busy
// handler per connection, so this one replaces the driver's own timeout.
void installBusyHandler(const QSqlDatabase& db)
{
    const QVariant h = db.driver()->handle();
    if (h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0)
        if (sqlite3* handle = *static_cast<sqlite3* const*>(h.data()))
            sqlite3_busy_handler(handle, busyHandler, nullptr);
}

// Reads errno, so it must be called before anything else can change it.
QString osError() { return QString::fromLocal8Bit(std::strerror(errno)); }

// The data folder and its files are the owner's only; a folder that existed before is left as it is.
void prepareSqliteFile(const QString& file)
{
    const QFileInfo info(file);
    const QString folder = info.absolutePath();
    if (!QFileInfo(folder).isDir()) {
        if (!QDir().mkpath(folder))
            throw DbError(QStringLiteral("Impossibile creare la cartella dei dati %1").arg(folder));
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    if (!info.exists()) {
        // Creating the file with its mode in one step leaves no moment when others could open it.
        // EEXIST means that another process made it since the check, which is fine. SQLite takes
        // an empty file as an empty database.
        const int fd = ::open(QFile::encodeName(file).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
        if (fd < 0 && errno != EEXIST)
            throw DbError(QStringLiteral("Impossibile creare il database %1: %2").arg(file, osError()));
        if (fd >= 0)
            ::close(fd);
    }
}

void keepOwnerOnly(const QString& file)
{
    // A file at 0644 becomes 0600; one that gives nothing to group and others keeps its mode,
    // whatever the owner's bits.
    const QFileDevice::Permissions p = QFile::permissions(file);
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    if (p & others)
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

QSqlDatabase openSqlite(const QString& file, const QString& connectionName, OpenMode mode)
{
    // Opening for writing would make SQLite create a missing file, so a mistyped name would pass
    // for an empty database; hence the check in the other modes.
    if (mode == OpenMode::Create)
        prepareSqliteFile(file);
    else if (!QFileInfo::exists(file))
        throw DbError(QStringLiteral("Il database %1 non esiste").arg(file));
    // Done before opening, because SQLite gives the -wal and -shm files it creates the permissions
    // of the main file.
    if (mode != OpenMode::ReadOnly)
        keepOwnerOnly(file);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    db.setDatabaseName(file);
    if (mode == OpenMode::ReadOnly)
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (!db.open()) {
        const QString err = db.lastError().text();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName);
        throw DbError(QStringLiteral("Apertura del database %1 non riuscita: %2").arg(file, err));
    }
    installBusyHandler(db);
    // Switching to WAL writes to the file, which a read-only connection cannot do.
    if (mode != OpenMode::ReadOnly)
        ConfigureSqlite(db);
    EnableStatementCache(db);
    return db;
}
} // namespace

ServerSettings ServerSettings::fromEnvironment()
{
    ServerSettings s;
    // Case does not matter: "PostgreSQL" and "postgres" both match. Any other value, or none,
    // leaves SQLite.
    if (env("CORVAN_ENGINE").toLower().startsWith(QLatin1String("postgres")))
        s.engine = EngineKind::PostgreSQL;
    s.dataFolder = env("CORVAN_DATA");
    if (s.dataFolder.isEmpty())
        s.dataFolder = defaultDataFolder();
    if (!env("CORVAN_PG_HOST").isEmpty())
        s.pgHost = env("CORVAN_PG_HOST");
    if (!env("CORVAN_PG_PORT").isEmpty())
        s.pgPort = env("CORVAN_PG_PORT").toInt();
    if (!env("CORVAN_PG_DATABASE").isEmpty())
        s.pgDatabase = env("CORVAN_PG_DATABASE");
    // May stay empty: openPostgres then sets no user name and libpq chooses its default.
    s.pgUser = env("CORVAN_PG_USER");
    s.pgService = env("CORVAN_PG_SERVICE");
    return s;
}

QString ServerSettings::defaultDataFolder()
{
    return QDir::homePath() + QStringLiteral("/.local/share/corvan");
}

// The name ends up in SQL text or in a file name, so it is checked for both engines. "ABC1" stays
// "ABC1" on SQLite and becomes "abc1" on PostgreSQL, which folds unquoted names to lower case,
// while the pg_namespace lookup compares exactly.
QString BodySchemaName(const ServerSettings& s, const QString& bodyUser)
{
    CheckIdentifier(bodyUser, QStringLiteral("utente dello schema"));
    return s.engine == EngineKind::PostgreSQL ? bodyUser.toLower() : bodyUser;
}

QString SqliteFile(const ServerSettings& s, const QString& schemaUser)
{
    return QDir(s.dataFolder).filePath(schemaUser + QStringLiteral(".sqlite"));
}

namespace {
// Kept inside a function so that the list exists at its first use, whatever the order of static
// initialisation.
std::vector<std::function<void(QSqlDatabase&)>>& bodySetups()
{
    static std::vector<std::function<void(QSqlDatabase&)>> setups;
    return setups;
}
} // namespace

// Setups run in the order they were added, and only on connections opened afterwards.
void AddBodyConnectionSetup(std::function<void(QSqlDatabase&)> setup) { bodySetups().push_back(std::move(setup)); }

QSqlDatabase OpenBodyConnection(const ServerSettings& s, const QString& bodyUser, const QString& connectionName, OpenMode mode)
{
    const QString schema = BodySchemaName(s, bodyUser);
    QSqlDatabase db = s.engine == EngineKind::PostgreSQL ? openPostgres(s, connectionName, schema, mode)
                                                         : openSqlite(SqliteFile(s, schema), connectionName, mode);
    if (mode != OpenMode::Create)
        for (const auto& setup : bodySetups())
            setup(db);
    return db;
}

QSqlDatabase OpenCommonConnection(const ServerSettings& s, const QString& connectionName, OpenMode mode)
{
    if (s.engine == EngineKind::PostgreSQL)
        return openPostgres(s, connectionName, CommonSchemaName, mode);
    return openSqlite(SqliteFile(s, CommonSchemaName), connectionName, mode);
}

// On PostgreSQL the empty schema name also skips the existence check, so this works before any
// schema has been created.
QSqlDatabase OpenServerConnection(const ServerSettings& s, const QString& connectionName)
{
    if (s.engine == EngineKind::PostgreSQL)
        return openPostgres(s, connectionName, QString(), OpenMode::ReadWrite);
    return openSqlite(SqliteFile(s, CommonSchemaName), connectionName, OpenMode::ReadWrite);
}

QSqlDatabase OpenSqliteFile(const QString& file, const QString& connectionName, OpenMode mode)
{
    return openSqlite(file, connectionName, mode);
}

// The setup is forgotten first: from then on ConnectionLost no longer takes the closed connection
// for a lost one. Callers must let go of their own QSqlDatabase copies beforehand.
void CloseConnection(const QString& connectionName)
{
    {
        QMutexLocker lock(&g_setupMutex);
        g_pgSetups.remove(connectionName);
    }
    // Cached statements must go while the connection they were prepared on still exists.
    ReleaseStatementCache(connectionName);
    {
        // The false keeps Qt from opening a closed connection just to close it. The block ends
        // this handle's life before removeDatabase.
        QSqlDatabase db = QSqlDatabase::database(connectionName, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
}

// WAL mode is stored in the file, but the other two settings last only as long as the connection,
// so they are set at every opening. SQLite ignores foreign_keys inside a transaction, so none may
// be running here.
void ConfigureSqlite(QSqlDatabase& db)
{
    SqlRunner sql(db);
    sql.execDirect(QStringLiteral("PRAGMA journal_mode=WAL"));
    sql.execDirect(QStringLiteral("PRAGMA synchronous=NORMAL"));
    sql.execDirect(QStringLiteral("PRAGMA foreign_keys=ON"));
}

namespace {
// The wording tells the user what to do next: repeat the operation, check first whether it was
// recorded, or wait for the server.
QString lostText(ConnectionLostError::When when, const QString& reason)
{
    QString text;
    switch (when) {
    case ConnectionLostError::When::BeforeCommit:
        text = QStringLiteral("Connessione al database interrotta: l'operazione non è stata registrata, riprovare");
        break;
    case ConnectionLostError::When::AtCommit:
        text = QStringLiteral("Connessione al database interrotta durante la conferma: controllare se l'operazione è stata registrata "
                              "prima di ripeterla");
        break;
    case ConnectionLostError::When::Reconnecting:
        text = QStringLiteral("Connessione al database interrotta: il server non risponde, riprovare più tardi");
        break;
    }
    // the engine's own words are kept for the log (reason())
    const QString r = UserReason(reason);
    return r.isEmpty() ? text : text + QStringLiteral(" (") + r + QLatin1Char(')');
}
} // namespace

ConnectionLostError::ConnectionLostError(When when, const QString& reason)
    : DbError(lostText(when, reason))
    , m_when(when)
    , m_reason(reason.simplified())
{
}

// Sends and reads nothing: it reports what libpq has already noticed, so false does not prove that
// the server is still there.
bool ConnectionLost(const QSqlDatabase& db)
{
    if (!db.isValid() || !db.driver() || EngineOf(db) != EngineKind::PostgreSQL)
        return false;
    // the driver closes its side itself when a statement finds the server gone; a connection closed on
    // purpose is no longer the engine's (CloseConnection)
    if (!db.isOpen())
        return isEngineConnection(db.connectionName());
    PGconn* pg = pg::HandleOf(db);
    return pg && PQstatus(pg) == CONNECTION_BAD;
}

bool ConnectionLostAfterFailure(const QSqlDatabase& db)
{
    if (ConnectionLost(db))
        return true;
    PGconn* pg = EngineOf(db) == EngineKind::PostgreSQL ? pg::HandleOf(db) : nullptr;
    if (!pg)
        return false;
    // The server's last words ("terminating connection ...") may have been read before its end of the
    // connection was: reading what is left tells.
    PQconsumeInput(pg);
    return PQstatus(pg) == CONNECTION_BAD;
}

bool ServerSpokeWhileIdle(const QSqlDatabase& db)
{
    PGconn* pg = EngineOf(db) == EngineKind::PostgreSQL ? pg::HandleOf(db) : nullptr;
    // Within a transaction or a running statement, incoming data is ordinary. A connection already
    // known as bad has an unknown transaction status and gives false too.
    if (!pg || PQtransactionStatus(pg) != PQTRANS_IDLE)
        return false;
    // The zero timeout makes poll return at once. It also reports hang-ups and errors, which were
    // not asked for, so a socket closed by the server counts as well.
    pollfd p { PQsocket(pg), POLLIN, 0 };
    return ::poll(&p, 1, 0) > 0;
}

// Copies of a QSqlDatabase share one connection, so the caller's handles are reopened too. Host,
// user and options are still held by Qt; only the session settings must be applied again.
void Reconnect(QSqlDatabase db)
{
    const QString name = db.connectionName();
    PgSetup setup;
    {
        // The setup is copied out so that the mutex is not held during the network work below.
        QMutexLocker lock(&g_setupMutex);
        if (!g_pgSetups.contains(name))
            throw ConnectionLostError(ConnectionLostError::When::Reconnecting, QStringLiteral("connessione non aperta dal programma"));
        setup = g_pgSetups.value(name);
    }
    // the prepared statements died with the server's session
    ReleaseStatementCache(name);
    db.close();
    if (!db.open())
        throw ConnectionLostError(ConnectionLostError::When::Reconnecting, db.lastError().text());
    try {
        if (preparePostgres(db, setup.schema, setup.mode))
            throw DbError(QStringLiteral("Lo schema %1 non esiste più").arg(setup.schema));
    } catch (const DbError& e) {
        // A half-prepared session must not stay open, as it could lack its search_path or its
        // read-only setting. Its setup stays recorded, so ConnectionLost still answers true and a
        // later attempt can succeed.
        db.close();
        throw ConnectionLostError(ConnectionLostError::When::Reconnecting, e.message());
    }
}

int BusyTimeoutMs() { return busyTimeout().load(); }
void SetBusyTimeoutMs(int ms)
{
    busyTimeout().store(ms > 0 ? ms : DefaultBusyTimeoutMs);
}
void SetBusyWaitObserver(std::function<void()> observer) { busyObserver() = std::move(observer); }

// Gives the PostgreSQL side the same observer that busyHandler tells, so a single registration
// serves both engines.
const std::function<void()>& pg::BusyWaitObserver()
{
    return busyObserver();
}

int LockTimeoutMs()
{
    return lockTimeout().load();
}
void SetLockTimeoutMs(int ms)
{
    // Only stores the number: preparePostgres sends it to the server when a session is opened or
    // reopened.
    lockTimeout().store(ms > 0 ? ms : DefaultLockTimeoutMs);
}

} // namespace corvan::db
