#include "testing/BodyFixture.h"

#include "database/core/CoreDatabase.h"
#include "database/engine/Database.h"

namespace corvan::testing {

BodyFixture::BodyFixture(bool demoRows)
    : m_demo(demoRows)
{
    db::RegisterCoreDatabase();
    QSqlDatabase db = m_db.connection();
    db::EnableStatementCache(db); // as the program's own connections have it
    db::CreateSchema(db, db::SchemaKind::Body);
    if (demoRows) {
        db::DemoOptions options;
        options.bodyUser = m_db.schemaUser();
        options.adminPassword = AdminPassword;
        db::LoadDemoRows(db, db::SchemaKind::Body, options);
    }
    m_session = openSession();
}

BodyFixture::~BodyFixture() { db::ReleaseStatementCache(m_db.connection().connectionName()); }

qint64 BodyFixture::openSession(const QString& userName, const QString& computer)
{
    if (m_demo)
        return db::OpenUserSession(m_db.connection(), userName, computer);
    return db::BeginSession(m_db.connection(), 1, userName.toUpper(), computer);
}

} // namespace corvan::testing
