#include "testing/TestDatabase.h"

#include "values/Password.h"
#include "database/engine/ReadOnlyQuery.h"

#include "database/engine/Sql.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <stdexcept>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace corvan::testing {

namespace {
QString env(const char* name, const char* fallback)
{
    const QByteArray v = qgetenv(name);
    return v.isEmpty() ? QString::fromLatin1(fallback) : QString::fromLocal8Bit(v);
}

QSqlDatabase openPostgres(const QString& connName)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connName);
    db.setHostName(env("CORVAN_PG_HOST", "127.0.0.1"));
    db.setPort(env("CORVAN_PG_PORT", "5432").toInt());
    db.setDatabaseName(env("CORVAN_PG_DATABASE", "corvan_test"));
    db.setUserName(env("CORVAN_PG_USER", "postgres"));
    const QString pw = env("CORVAN_PG_PASSWORD", "");
    if (!pw.isEmpty())
        db.setPassword(pw);
    if (!db.open())
        throw std::runtime_error(("cannot open PostgreSQL: " + db.lastError().text()).toStdString());
    // as the program's own connections run (database/engine/Connection.cpp)
    QSqlQuery(db).exec(QStringLiteral("SET jit = off"));
    return db;
}

QSqlDatabase openPostgresOn(const QString& connName, const QString& database)
{
    const QByteArray saved = qgetenv("CORVAN_PG_DATABASE");
    qputenv("CORVAN_PG_DATABASE", database.toLocal8Bit());
    try {
        QSqlDatabase db = openPostgres(connName);
        qputenv("CORVAN_PG_DATABASE", saved);
        return db;
    } catch (...) {
        qputenv("CORVAN_PG_DATABASE", saved);
        throw;
    }
}

void execOrThrow(QSqlDatabase db, const QString& sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw std::runtime_error((sql + QStringLiteral(": ") + q.lastError().text()).toStdString());
}

// One name for a connection that lives only inside a block, closed and removed at its end.
class Scoped {
public:
    Scoped(const QString& name, std::function<QSqlDatabase(const QString&)> open)
        : m_name(name)
        , m_db(open(name))
    {
    }
    ~Scoped()
    {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    QSqlDatabase& db() { return m_db; }

private:
    QString m_name;
    QSqlDatabase m_db;
};

// The PostgreSQL database of this test process: the run's shared one, or a copy of a template made
// for the first prepared schema of the process. Dropped when its last schema goes.
struct ProcessDatabase {
    QString shared; // CORVAN_PG_DATABASE as the process found it
    QString own;    // the copy, while it lives
    int users = 0;  // schemas alive in the current database
};

ProcessDatabase& processDatabase()
{
    static ProcessDatabase p = [] {
        ProcessDatabase d;
        d.shared = env("CORVAN_PG_DATABASE", "corvan_test");
        return d;
    }();
    return p;
}

// The process's one connection to the run's database, for making and dropping schemas, templates
// and copies; closed with the last schema of the process, so that each test opens it once.
QString sharedAdminName() { return QStringLiteral("corvan_test_admin_%1").arg(QCoreApplication::applicationPid()); }

QSqlDatabase sharedAdmin()
{
    const QString name = sharedAdminName();
    if (QSqlDatabase::contains(name)) {
        {
            QSqlDatabase db = QSqlDatabase::database(name, false);
            if (db.isOpen())
                return db;
        }
        QSqlDatabase::removeDatabase(name);
    }
    return openPostgresOn(name, processDatabase().shared);
}

void closeSharedAdmin()
{
    const QString name = sharedAdminName();
    if (!QSqlDatabase::contains(name))
        return;
    QSqlDatabase::database(name, false).close();
    QSqlDatabase::removeDatabase(name);
}

// Runs `work` on a connection to the database the process works in.
void onCurrentDatabase(const QString& connName, const std::function<void(QSqlDatabase)>& work)
{
    if (processDatabase().own.isEmpty()) {
        work(sharedAdmin());
        return;
    }
    Scoped c(connName, [](const QString& n) { return openPostgres(n); });
    work(c.db());
}

// The schema of a template database, renamed to the test's schema in every copy.
const QString TemplateSchema = QStringLiteral("corvan_tpl");

// The recipe's key with what else its result depends on: this test executable's build, the engine
// and the cost of the password hashes. A run whose bodies folder and cluster are its own, over the
// executables of one build (./test says so by CORVAN_TEST_ONE_BUILD=1), shares each prepared schema
// among the executables that register the same modules.
QByteArray fullKey(const SchemaRecipe& recipe)
{
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(recipe.key.toUtf8());
    if (qgetenv("CORVAN_TEST_ONE_BUILD") != "1") {
        const QFileInfo exe(QCoreApplication::applicationFilePath());
        h.addData(exe.absoluteFilePath().toUtf8());
        h.addData(QByteArray::number(exe.size()));
        h.addData(QByteArray::number(exe.lastModified().toMSecsSinceEpoch()));
    }
    h.addData(IsPostgresRun() ? "postgres" : "sqlite");
    h.addData(qgetenv("CORVAN_PWHASH_LIMITS"));
    return h.result().toHex().left(20);
}

QString preparedFolder()
{
    QString folder = QString::fromLocal8Bit(qgetenv("CORVAN_TEST_BODIES"));
    if (folder.isEmpty())
        folder = QDir::temp().filePath(QStringLiteral("corvan-test-bodies-%1").arg(getuid()));
    if (!QDir().mkpath(folder))
        throw std::runtime_error(("cannot make " + folder).toStdString());
    return folder;
}

QSqlDatabase openSqliteConnection(const QString& name, const QString& file)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(file);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    if (!db.open())
        throw std::runtime_error(db.lastError().text().toStdString());
    QSqlQuery q(db);
    q.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    q.exec(QStringLiteral("PRAGMA foreign_keys=ON"));
    return db;
}

void runRecipe(const SchemaRecipe& recipe, QSqlDatabase db)
{
    db::EnableStatementCache(db); // as the program's own connections have it
    try {
        recipe.make(db);
    } catch (...) {
        db::ReleaseStatementCache(db.connectionName());
        throw;
    }
    db::ReleaseStatementCache(db.connectionName());
}

// SQLite: the prepared file of the recipe, made under a lock by the first process that needs it.
QString preparedSqliteFile(const SchemaRecipe& recipe)
{
    const QDir folder(preparedFolder());
    const QString key = QString::fromLatin1(fullKey(recipe));
    const QString file = folder.filePath(key + QStringLiteral(".sqlite"));
    if (QFileInfo::exists(file))
        return file;
    // flock: a waiting process goes on the moment the file is made (QLockFile would sleep ever longer),
    // and a process that dies lets go of it.
    const QByteArray lockPath = QFile::encodeName(folder.filePath(key + QStringLiteral(".lock")));
    const int fd = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0 || ::flock(fd, LOCK_EX) != 0)
        throw std::runtime_error("cannot lock " + lockPath.toStdString());
    struct Unlock {
        int fd;
        ~Unlock() { ::close(fd); }
    } unlock { fd };
    if (QFileInfo::exists(file))
        return file;
    const QString building = folder.filePath(QStringLiteral("%1.%2.building").arg(key).arg(QCoreApplication::applicationPid()));
    for (const char* suffix : { "", "-wal", "-shm" })
        QFile::remove(building + QLatin1String(suffix));
    try {
        Scoped c(QStringLiteral("prepare_") + key, [&](const QString& n) { return openSqliteConnection(n, building); });
        runRecipe(recipe, c.db());
    } catch (...) {
        for (const char* suffix : { "", "-wal", "-shm" })
            QFile::remove(building + QLatin1String(suffix));
        throw;
    }
    if (!QFile::rename(building, file))
        throw std::runtime_error(("cannot keep " + file).toStdString());
    return file;
}

// PostgreSQL: the template database of the recipe, made under an advisory lock by the first process
// that needs it; nobody connects to it afterwards, so that it can be copied.
QString preparedPgTemplate(const SchemaRecipe& recipe)
{
    const QByteArray key = fullKey(recipe);
    const QString name = QStringLiteral("corvan_tpl_") + QString::fromLatin1(key);
    const QString building = name + QStringLiteral("_b");
    const qint64 lockKey = static_cast<qint64>(key.left(15).toULongLong(nullptr, 16));
    QSqlDatabase admin = sharedAdmin();
    QSqlQuery q(admin);
    q.prepare(QStringLiteral("SELECT pg_advisory_lock(?)"));
    q.addBindValue(lockKey);
    if (!q.exec())
        throw std::runtime_error(q.lastError().text().toStdString());
    auto unlock = [&] {
        QSqlQuery u(admin);
        u.prepare(QStringLiteral("SELECT pg_advisory_unlock(?)"));
        u.addBindValue(lockKey);
        u.exec();
    };
    try {
        q.prepare(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"));
        q.addBindValue(name);
        if (!q.exec())
            throw std::runtime_error(q.lastError().text().toStdString());
        const bool exists = q.next();
        q.finish();
        if (!exists) {
            execOrThrow(admin, QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(building));
            execOrThrow(admin, QStringLiteral("CREATE DATABASE \"%1\"").arg(building));
            try {
                Scoped c(QStringLiteral("tpl_make_%1").arg(QCoreApplication::applicationPid()),
                    [&](const QString& n) { return openPostgresOn(n, building); });
                execOrThrow(c.db(), QStringLiteral("CREATE SCHEMA %1").arg(TemplateSchema));
                execOrThrow(c.db(), QStringLiteral("SET search_path TO %1").arg(TemplateSchema));
                runRecipe(recipe, c.db());
                // the copies keep the schema's name, so its read-only role and grants come with them
                db::SqlRunner sql(c.db());
                db::GrantReadOnlyRole(sql, TemplateSchema);
            } catch (...) {
                QSqlQuery(admin).exec(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(building));
                throw;
            }
            execOrThrow(admin, QStringLiteral("ALTER DATABASE \"%1\" RENAME TO \"%2\"").arg(building, name));
            execOrThrow(admin, QStringLiteral("ALTER DATABASE \"%1\" ALLOW_CONNECTIONS false").arg(name));
        }
    } catch (...) {
        unlock();
        throw;
    }
    unlock();
    return name;
}

// Drops the process's own database and goes back to the run's one.
void releaseProcessDatabase()
{
    ProcessDatabase& p = processDatabase();
    if (p.own.isEmpty())
        return;
    try {
        QSqlQuery(sharedAdmin()).exec(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(p.own));
    } catch (...) {
    }
    qputenv("CORVAN_PG_DATABASE", p.shared.toLocal8Bit());
    p.own.clear();
    p.users = 0;
}
} // namespace

TestEngine CurrentTestEngine()
{
    return env("CORVAN_TEST_ENGINE", "sqlite").toLower().startsWith(QLatin1String("postgres")) ? TestEngine::PostgreSQL
                                                                                                : TestEngine::SQLite;
}

bool IsPostgresRun() { return CurrentTestEngine() == TestEngine::PostgreSQL; }

void UseTestPasswordHashCost()
{
    const QByteArray limits = qgetenv("CORVAN_PWHASH_LIMITS");
    UseCheapestPasswordHashForTests(limits.isEmpty() || limits == "min");
}

TestDatabase::TestDatabase(const QString& schemaUser)
    : m_user(schemaUser)
{
    UseTestPasswordHashCost();
    static QAtomicInt counter;
    m_prefix = QStringLiteral("t%1_%2_").arg(QCoreApplication::applicationPid()).arg(counter.fetchAndAddRelaxed(1));
    if (IsPostgresRun()) {
        m_schema = (schemaUser + QLatin1Char('_') + QUuid::createUuid().toString(QUuid::Id128).left(12)).toLower();
        createEmpty();
        ++processDatabase().users;
    } else {
        m_dir = std::make_unique<QTemporaryDir>();
        m_schema = schemaUser;
    }
}

TestDatabase::TestDatabase(const QString& schemaUser, const SchemaRecipe& recipe)
    : m_user(schemaUser)
{
    UseTestPasswordHashCost();
    static QAtomicInt counter;
    m_prefix = QStringLiteral("p%1_%2_").arg(QCoreApplication::applicationPid()).arg(counter.fetchAndAddRelaxed(1));
    if (!IsPostgresRun()) {
        m_dir = std::make_unique<QTemporaryDir>();
        m_schema = schemaUser;
        const QString target = m_dir->filePath(m_user + QStringLiteral(".sqlite"));
        if (!QFile::copy(preparedSqliteFile(recipe), target))
            throw std::runtime_error(("cannot copy the prepared body to " + target).toStdString());
        m_copy = true;
        return;
    }
    m_schema = (schemaUser + QLatin1Char('_') + QUuid::createUuid().toString(QUuid::Id128).left(12)).toLower();
    ProcessDatabase& p = processDatabase();
    if (p.users > 0) {
        // The process already works in a database: this schema is made there, from nothing.
        createEmpty();
        ++p.users;
        Scoped c(m_prefix + QStringLiteral("make"), [&](const QString& n) { return openPostgres(n); });
        execOrThrow(c.db(), QStringLiteral("SET search_path TO \"%1\"").arg(m_schema));
        runRecipe(recipe, c.db());
        return;
    }
    const QString tpl = preparedPgTemplate(recipe);
    const QString own = QStringLiteral("corvan_t%1_%2").arg(QCoreApplication::applicationPid()).arg(m_schema.right(12));
    execOrThrow(sharedAdmin(), QStringLiteral("CREATE DATABASE \"%1\" TEMPLATE \"%2\" STRATEGY FILE_COPY").arg(own, tpl));
    p.own = own;
    ++p.users;
    qputenv("CORVAN_PG_DATABASE", own.toLocal8Bit());
    // The copy is the process's own database: the schema keeps the template's name, and with it the
    // read-only role and grants the template has, which would take longer to give again than the copy.
    m_schema = TemplateSchema;
    try {
        QSqlDatabase db = connection();
        db::SqlRunner sql(db);
        db::SetReadOnlyRoleBounds(sql, m_schema);
    } catch (...) {
        releaseProcessDatabase();
        closeSharedAdmin();
        throw;
    }
    m_copy = true;
}

void TestDatabase::createEmpty()
{
    onCurrentDatabase(m_prefix + QStringLiteral("admin"), [&](QSqlDatabase admin) {
        execOrThrow(admin, QStringLiteral("CREATE SCHEMA \"%1\"").arg(m_schema));
        // as the schema tool makes it: the role that user-written queries run as
        try {
            db::SqlRunner sql(admin);
            db::GrantReadOnlyRole(sql, m_schema);
        } catch (const db::DbError& e) {
            throw std::runtime_error(e.message().toStdString());
        }
    });
}

TestDatabase::~TestDatabase()
{
    for (const QString& n : m_connections) {
        {
            QSqlDatabase db = QSqlDatabase::database(m_prefix + n, false);
            if (db.isOpen()) {
                if (db.driver()->hasFeature(QSqlDriver::Transactions))
                    db.rollback();
                db.close();
            }
        }
        QSqlDatabase::removeDatabase(m_prefix + n);
    }
    if (IsPostgresRun()) {
        ProcessDatabase& p = processDatabase();
        // The last schema of the process's own database goes with the database, and its role after
        // it, when nothing of the database holds on to the role any more.
        const bool last = --p.users == 0 && !p.own.isEmpty();
        if (last)
            releaseProcessDatabase();
        // the template's role serves every copy of the run: it stays
        const bool ownRole = m_schema != TemplateSchema;
        try {
            if (!last || ownRole)
                onCurrentDatabase(m_prefix + QStringLiteral("drop"), [&](QSqlDatabase admin) {
                    if (!last)
                        QSqlQuery(admin).exec(QStringLiteral("DROP SCHEMA \"%1\" CASCADE").arg(m_schema));
                    db::SqlRunner sql(admin);
                    if (ownRole)
                        db::DropReadOnlyRole(sql, m_schema);
                });
        } catch (...) {
        }
        if (p.users <= 0)
            closeSharedAdmin();
    }
}

QString TestDatabase::dataFolder() const { return m_dir ? m_dir->path() : QString(); }

QString TestDatabase::engineName() const { return IsPostgresRun() ? QStringLiteral("postgres") : QStringLiteral("sqlite"); }

QSqlDatabase TestDatabase::connection(const QString& name)
{
    const QString full = m_prefix + name;
    if (m_connections.contains(name))
        return QSqlDatabase::database(full);
    m_connections.append(name);
    if (IsPostgresRun()) {
        QSqlDatabase db = openPostgres(full);
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("SET search_path TO \"%1\"").arg(m_schema)))
            throw std::runtime_error(q.lastError().text().toStdString());
        return db;
    }
    return openSqliteConnection(full, m_dir->filePath(m_user + QStringLiteral(".sqlite")));
}

} // namespace corvan::testing
