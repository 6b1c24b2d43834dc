#pragma once
// A fresh, empty database schema for one test, on the engine the test run asks for:
// CORVAN_TEST_ENGINE=sqlite (default: a file in a temporary folder) or postgres (a new schema in the
// database named by CORVAN_PG_HOST, CORVAN_PG_PORT, CORVAN_PG_DATABASE, CORVAN_PG_USER). Dropped at
// the end of the test.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace corvan::testing {

enum class TestEngine { SQLite, PostgreSQL };

TestEngine CurrentTestEngine();
bool IsPostgresRun();

// Tests hash passwords at the cheapest cost unless CORVAN_PWHASH_LIMITS asks for the real one
// ("interactive"); only the fixtures read that variable, never the program. Every fixture calls it.
void UseTestPasswordHashCost();

class TestDatabase {
public:
    // schemaUser: the body's user name, as a connection row would give it ("CORVAN021008": characters
    // 7 to 12 are the ISTAT code). A unique suffix keeps parallel tests apart on PostgreSQL.
    explicit TestDatabase(const QString& schemaUser = QStringLiteral("CORVAN021008"));
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    // The schema's name in the engine (on PostgreSQL the unique schema; on SQLite the user name).
    QString schemaName() const { return m_schema; }
    QString schemaUser() const { return m_user; }
    // SQLite: the folder that holds the database files (the data folder of the program).
    QString dataFolder() const;

    // Opens (once per name) a Qt SQL connection to the schema. Several names give several
    // independent connections, as several users would have.
    QSqlDatabase connection(const QString& name = QStringLiteral("main"));
    QStringList connectionNames() const { return m_connections; }

    // The engine settings a program would use to reach this schema (for code that opens its own
    // connections): engine, data folder or PostgreSQL host/port/database/user.
    QString engineName() const;

private:
    QString m_user;
    QString m_schema;
    std::unique_ptr<QTemporaryDir> m_dir;
    QStringList m_connections;
    QString m_prefix;
};

} // namespace corvan::testing
