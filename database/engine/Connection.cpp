#include "database/engine/Connection.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvan::db {

namespace {
QString env(const char* name)
{
    return QString::fromLocal8Bit(qgetenv(name));
}

QSqlDatabase openPostgres(const ServerSettings& s, const QString& connectionName, const QString& schema, OpenMode mode)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
    QStringList options;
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
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName);
        throw DbError(QStringLiteral("Connessione a PostgreSQL non riuscita: %1").arg(err));
    }
    bool missing = false;
    {
        SqlRunner sql(db);
        sql.execDirect(QStringLiteral("SET client_min_messages TO WARNING"));
        EnableStatementCache(db);
        if (!schema.isEmpty()) {
            sql.execDirect(QStringLiteral("SET search_path TO %1").arg(CheckIdentifier(schema, QStringLiteral("schema"))));
            missing = mode != OpenMode::Create
                && !sql.exists(QStringLiteral("SELECT 1 FROM pg_namespace WHERE nspname = ?"), { schema });
        }
        if (!missing && mode == OpenMode::ReadOnly)
            sql.execDirect(QStringLiteral("SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY"));
    }
    if (missing) {
        db = QSqlDatabase();
        CloseConnection(connectionName);
        throw DbError(QStringLiteral("Lo schema %1 non esiste nel database %2").arg(schema, s.pgDatabase));
    }
    return db;
}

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
        const int fd = ::open(QFile::encodeName(file).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
        if (fd < 0 && errno != EEXIST)
            throw DbError(QStringLiteral("Impossibile creare il database %1: %2").arg(file, osError()));
        if (fd >= 0)
            ::close(fd);
    }
}

void keepOwnerOnly(const QString& file)
{
    const QFileDevice::Permissions p = QFile::permissions(file);
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    if (p & others)
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

QSqlDatabase openSqlite(const QString& file, const QString& connectionName, OpenMode mode)
{
    if (mode == OpenMode::Create)
        prepareSqliteFile(file);
    else if (!QFileInfo::exists(file))
        throw DbError(QStringLiteral("Il database %1 non esiste").arg(file));
    if (mode != OpenMode::ReadOnly)
        keepOwnerOnly(file);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    db.setDatabaseName(file);
    QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=15000");
    if (mode == OpenMode::ReadOnly)
        options += QStringLiteral(";QSQLITE_OPEN_READONLY");
    db.setConnectOptions(options);
    if (!db.open()) {
        const QString err = db.lastError().text();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName);
        throw DbError(QStringLiteral("Apertura del database %1 non riuscita: %2").arg(file, err));
    }
    if (mode != OpenMode::ReadOnly)
        ConfigureSqlite(db);
    EnableStatementCache(db);
    return db;
}
} // namespace

ServerSettings ServerSettings::fromEnvironment()
{
    ServerSettings s;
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
    s.pgUser = env("CORVAN_PG_USER");
    s.pgService = env("CORVAN_PG_SERVICE");
    return s;
}

QString ServerSettings::defaultDataFolder()
{
    return QDir::homePath() + QStringLiteral("/.local/share/corvan");
}

QString BodySchemaName(const ServerSettings& s, const QString& bodyUser)
{
    CheckIdentifier(bodyUser, QStringLiteral("utente dello schema"));
    return s.engine == EngineKind::PostgreSQL ? bodyUser.toLower() : bodyUser;
}

QString SqliteFile(const ServerSettings& s, const QString& schemaUser)
{
    return QDir(s.dataFolder).filePath(schemaUser + QStringLiteral(".sqlite"));
}

QSqlDatabase OpenBodyConnection(const ServerSettings& s, const QString& bodyUser, const QString& connectionName, OpenMode mode)
{
    const QString schema = BodySchemaName(s, bodyUser);
    if (s.engine == EngineKind::PostgreSQL)
        return openPostgres(s, connectionName, schema, mode);
    return openSqlite(SqliteFile(s, schema), connectionName, mode);
}

QSqlDatabase OpenCommonConnection(const ServerSettings& s, const QString& connectionName, OpenMode mode)
{
    if (s.engine == EngineKind::PostgreSQL)
        return openPostgres(s, connectionName, CommonSchemaName, mode);
    return openSqlite(SqliteFile(s, CommonSchemaName), connectionName, mode);
}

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

void CloseConnection(const QString& connectionName)
{
    ReleaseStatementCache(connectionName);
    {
        QSqlDatabase db = QSqlDatabase::database(connectionName, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
}

void ConfigureSqlite(QSqlDatabase& db)
{
    SqlRunner sql(db);
    sql.execDirect(QStringLiteral("PRAGMA journal_mode=WAL"));
    sql.execDirect(QStringLiteral("PRAGMA synchronous=NORMAL"));
    sql.execDirect(QStringLiteral("PRAGMA foreign_keys=ON"));
}

} // namespace corvan::db
