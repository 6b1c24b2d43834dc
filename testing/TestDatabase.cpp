#include "testing/TestDatabase.h"

#include "core/base/Password.h"
#include "database/engine/ReadOnlyQuery.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <stdexcept>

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
        m_schema = (schemaUser + QLatin1Char('_')
                       + QUuid::createUuid().toString(QUuid::Id128).left(12))
                       .toLower();
        QString error;
        {
            QSqlDatabase admin = openPostgres(m_prefix + QStringLiteral("admin"));
            QSqlQuery q(admin);
            if (!q.exec(QStringLiteral("CREATE SCHEMA \"%1\"").arg(m_schema)))
                error = q.lastError().text();
            q.finish();
            // as the schema tool makes it: the role that user-written queries run as
            if (error.isEmpty()) {
                try {
                    db::SqlRunner sql(admin);
                    db::GrantReadOnlyRole(sql, m_schema);
                } catch (const db::DbError& e) {
                    error = e.message();
                }
            }
            admin.close();
        }
        QSqlDatabase::removeDatabase(m_prefix + QStringLiteral("admin"));
        if (!error.isEmpty())
            throw std::runtime_error(error.toStdString());
    } else {
        m_dir = std::make_unique<QTemporaryDir>();
        m_schema = schemaUser;
    }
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
        try {
            {
                QSqlDatabase admin = openPostgres(m_prefix + QStringLiteral("drop"));
                QSqlQuery q(admin);
                q.exec(QStringLiteral("DROP SCHEMA \"%1\" CASCADE").arg(m_schema));
                q.finish();
                db::SqlRunner sql(admin);
                db::DropReadOnlyRole(sql, m_schema);
                admin.close();
            }
            QSqlDatabase::removeDatabase(m_prefix + QStringLiteral("drop"));
        } catch (...) {
        }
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
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), full);
    db.setDatabaseName(m_dir->filePath(m_user + QStringLiteral(".sqlite")));
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    if (!db.open())
        throw std::runtime_error(db.lastError().text().toStdString());
    QSqlQuery q(db);
    q.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    q.exec(QStringLiteral("PRAGMA foreign_keys=ON"));
    return db;
}

} // namespace corvan::testing
