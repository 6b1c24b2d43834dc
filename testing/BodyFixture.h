#pragma once
// A fresh body's schema for one test, on the engine of the run (TestDatabase), as the declarations of
// every registered database module create it, with the demo rows and a session of ADMIN.
// Register the modules a test needs before making the fixture (RegisterCoreDatabase is done here);
// a test that uses it links corvan_db_core. The body is a copy of one prepared once per run for the
// same modules (testing/README.md); FromNothing makes it with the creation path instead.
//
//     corvan::testing::BodyFixture body;
//     corvan::db::ExecuteCall(body.connection(), body.bodyUser(), "pkContPerson", "fnCFSessioniTouch",
//                             { body.sessionText() });

#include "database/engine/Schema.h"
#include "testing/TestDatabase.h"
#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <memory>

namespace corvan::testing {

// A prepared schema of the modules registered now, for fixtures that need less than the demo body:
// `fill` adds its rows after the creation (reference data, one module's demo rows); `name` tells
// apart two fills over the same declarations. Register the modules before calling it.
SchemaRecipe ModulesRecipe(const QString& name, db::SchemaKind kind, std::function<void(QSqlDatabase)> fill = {});

class BodyFixture {
public:
    // The administrator's password of the demo rows (stored only as a hash).
    static inline const QString AdminPassword = QStringLiteral("Prova-Amministratore-1");

    enum Origin { PreparedCopy, FromNothing };

    explicit BodyFixture(bool demoRows = true, Origin origin = PreparedCopy);
    ~BodyFixture();
    BodyFixture(const BodyFixture&) = delete;
    BodyFixture& operator=(const BodyFixture&) = delete;

    TestDatabase& database() { return *m_db; }
    QSqlDatabase connection() { return m_db->connection(); }
    QString connectionName() { return connection().connectionName(); }
    // The body's user name ("CORVAN021008") that the stored calls are made for.
    QString bodyUser() const { return m_db->schemaUser(); }

    // ADMIN's session, open from construction.
    qint64 sessionCode() const { return m_session; }
    QString sessionText() const { return QString::number(m_session); }
    // Another session of a user of the body (ADMIN when the demo rows hold no other user).
    qint64 openSession(const QString& userName = QStringLiteral("ADMIN"), const QString& computer = QStringLiteral("TEST"));

private:
    std::unique_ptr<TestDatabase> m_db;
    bool m_demo;
    qint64 m_session = 0;
};

} // namespace corvan::testing
