/*
 * Builds the database behind a test and opens a session on it. A recipe pairs a key, which names
 * the schema's contents, with a function that makes them; the key takes in a hash of the
 * registered declarations, so changed declarations lead to a different key. The fixture either
 * hands the whole recipe to TestDatabase or runs its make function directly on a new database.
 * Modules must be registered before a recipe is built, because the key is worked out at that
 * moment.
 */
#include "testing/BodyFixture.h"

#include "database/core/CoreDatabase.h"
#include "database/engine/Database.h"
#include "database/engine/Entity.h"

#include <QCryptographicHash>
#include <QHash>

namespace corvan::testing {

namespace {
// Everything of the registered modules that the made schema depends on: their tables, views and
// keys as each engine creates them, and how many demo steps and upgrade steps they hold. Worked out
// once per process for each state of the registrations (declarations are only ever added).
QString declarationsKey(db::SchemaKind kind, db::EngineKind engine)
{
    // This cheap text of names, versions and counts only looks up the memo; the costly hash over
    // the generated SQL runs when the text is new.
    QString registered = engine == db::EngineKind::PostgreSQL ? QStringLiteral("pg;") : QStringLiteral("sqlite;");
    for (const db::Module* m : db::Modules(kind))
        registered += QStringLiteral("%1/%2/%3/%4/%5/%6/%7;")
                          .arg(m->name())
                          .arg(m->version())
                          .arg(m->tables().size())
                          .arg(m->views().size())
                          .arg(m->demoRows().size())
                          .arg(m->steps().size())
                          .arg(m->entities().size());
    static QHash<QString, QString> known;
    const auto found = known.constFind(registered);
    if (found != known.cend())
        return *found;
    QCryptographicHash h(QCryptographicHash::Sha256);
    for (db::Module* m : db::Modules(kind)) {
        h.addData(QStringLiteral("%1/%2/%3/%4/%5;")
                      .arg(m->name())
                      .arg(m->version())
                      .arg(m->demoRows().size())
                      .arg(m->steps().size())
                      .arg(m->baseRows().size())
                      .toUtf8());
        for (const db::Table& t : m->tables()) {
            h.addData(t.createSql(engine).toUtf8());
            h.addData(t.indexSql().join(QLatin1Char(';')).toUtf8());
        }
        for (const db::View& v : m->views()) {
            h.addData(v.name.toUtf8());
            h.addData(v.sql(engine).toUtf8());
        }
        // The sign records whether the entity's key is generated, so switching that changes the
        // hash though the number of entities stays the same.
        for (const db::Entity* e : m->entities())
            h.addData((e->table().name() + (e->keyGenerated() ? QStringLiteral("+") : QStringLiteral("-"))).toUtf8());
    }
    return known[registered] = QString::fromLatin1(h.result().toHex());
}

SchemaRecipe bodyRecipe(const QString& bodyUser, bool demoRows)
{
    // Must come before declarationsKey, which sees only the modules registered so far.
    db::RegisterCoreDatabase();
    const db::EngineKind engine = IsPostgresRun() ? db::EngineKind::PostgreSQL : db::EngineKind::SQLite;
    SchemaRecipe r;
    // User and demo choice are in the key because make depends on both: "body/CORVAN021008/demo/"
    // and the hash, against ".../empty/" for a bare schema.
    r.key = QStringLiteral("body/%1/%2/%3").arg(bodyUser, demoRows ? QStringLiteral("demo") : QStringLiteral("empty"),
        declarationsKey(db::SchemaKind::Body, engine));
    // Captures by value, since the recipe is run after this function has returned.
    r.make = [bodyUser, demoRows](QSqlDatabase db) {
        db::CreateSchema(db, db::SchemaKind::Body);
        if (demoRows) {
            db::DemoOptions options;
            options.bodyUser = bodyUser;
            options.adminPassword = BodyFixture::AdminPassword;
            db::LoadDemoRows(db, db::SchemaKind::Body, options);
        }
    };
    return r;
}

} // namespace

// The hash cannot see what `fill` does, so `name` alone separates two fills of one kind: reusing a
// name for different rows gives both the same key.
SchemaRecipe ModulesRecipe(const QString& name, db::SchemaKind kind, std::function<void(QSqlDatabase)> fill)
{
    const db::EngineKind engine = IsPostgresRun() ? db::EngineKind::PostgreSQL : db::EngineKind::SQLite;
    SchemaRecipe r;
    r.key = QStringLiteral("modules/%1/%2/%3")
                .arg(name, kind == db::SchemaKind::Common ? QStringLiteral("common") : QStringLiteral("body"),
                    declarationsKey(kind, engine));
    r.make = [kind, fill = std::move(fill)](QSqlDatabase db) {
        db::CreateSchema(db, kind);
        // `fill` is empty by default, and calling an empty std::function throws.
        if (fill)
            fill(db);
    };
    return r;
}

namespace {
std::unique_ptr<TestDatabase> makeBody(bool demoRows, BodyFixture::Origin origin)
{
    const QString user = QStringLiteral("CORVAN021008");
    const SchemaRecipe recipe = bodyRecipe(user, demoRows);
    if (origin == BodyFixture::PreparedCopy)
        return std::make_unique<TestDatabase>(user, recipe);
    // Same make function as the prepared copy, run here on a database created without the recipe.
    auto db = std::make_unique<TestDatabase>(user);
    recipe.make(db->connection());
    return db;
}
} // namespace

BodyFixture::BodyFixture(bool demoRows, Origin origin)
    : m_db(makeBody(demoRows, origin))
    , m_demo(demoRows)
{
    db::EnableStatementCache(m_db->connection()); // as the program's own connections have it
    // Needs m_db and m_demo, both already set by the initialiser list.
    m_session = openSession();
}

// The destructor body runs before m_db is destroyed, so the cache is released while the connection
// still exists.
BodyFixture::~BodyFixture() { db::ReleaseStatementCache(m_db->connection().connectionName()); }

qint64 BodyFixture::openSession(const QString& userName, const QString& computer)
{
    if (m_demo)
        return db::OpenUserSession(m_db->connection(), userName, computer);
    // Without demo rows the session is begun directly, with the name in capitals: "admin" is
    // passed as "ADMIN".
    return db::BeginSession(m_db->connection(), 1, userName.toUpper(), computer);
}

} // namespace corvan::testing
