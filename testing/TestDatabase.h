#pragma once
// A fresh database schema for one test, on the engine the test run asks for:
// CORVAN_TEST_ENGINE=sqlite (default: a file in a temporary folder) or postgres (a new schema in the
// database named by CORVAN_PG_HOST, CORVAN_PG_PORT, CORVAN_PG_DATABASE, CORVAN_PG_USER). Dropped at
// the end of the test.
//
// Empty, or a copy of a prepared schema (SchemaRecipe): the recipe runs once per key and run, and
// every test after that gets a copy of what it made. On SQLite the copy is the prepared file; on
// PostgreSQL the test process gets a database of its own made from the prepared template database
// (CORVAN_PG_DATABASE is set to it for the rest of the process, so that code which opens its own
// connections finds it); a second prepared schema in the same process is made from nothing there.
// The prepared files live in CORVAN_TEST_BODIES (./test gives each run a folder of its own).

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

namespace corvan::testing {

enum class TestEngine { SQLite, PostgreSQL };

TestEngine CurrentTestEngine();
bool IsPostgresRun();

// Tests hash passwords at the cheapest cost unless CORVAN_PWHASH_LIMITS asks for the real one
// ("interactive"); only the fixtures read that variable, never the program. Every fixture calls it.
void UseTestPasswordHashCost();

// What a prepared schema is made of: `make` fills an empty schema; `key` names everything the result
// depends on (the test executable and the engine are added to it).
struct SchemaRecipe {
    QString key;
    std::function<void(QSqlDatabase)> make;
};

class TestDatabase {
public:
    // schemaUser: the body's user name, as a connection row would give it ("CORVAN021008": characters
    // 7 to 12 are the ISTAT code). A unique suffix keeps parallel tests apart on PostgreSQL.
    explicit TestDatabase(const QString& schemaUser = QStringLiteral("CORVAN021008"));
    // A copy of the schema that `recipe` makes (made from nothing where no copy can be had).
    TestDatabase(const QString& schemaUser, const SchemaRecipe& recipe);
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

    // True when the schema is a copy of a prepared one, false when it was made here.
    bool preparedCopy() const { return m_copy; }

private:
    void createEmpty();
    QString m_user;
    QString m_schema;
    std::unique_ptr<QTemporaryDir> m_dir;
    QStringList m_connections;
    QString m_prefix;
    bool m_copy = false;
};

} // namespace corvan::testing
