#pragma once
// Declared tables, views and demo rows, grouped in modules (one per database/<subsystem> folder), and
// the creation and upgrade of a schema from them. A table is declared once and turned into DDL for
// each engine:
//
//     Module& m = DeclareModule("creditors", 1);          // version of the module's declarations
//     m.table("CPNAZIONE")
//         .integer("IDRNAZIONE", Required)
//         .text("DESNAZIONE", 200, Required | MultiLang)  // also DESNAZIONE__1 .. __3
//         .text("CODISTATNAZ", 3)
//         .flag("INDATTIVO")
//         .date("DTAINIZIO")                              // ISO text
//         .amount("IMPCAPITALE")                          // integer cents
//         .primaryKey({"IDRNAZIONE"})
//         .lockStamp();                                   // CODSESSIONE and TMSLOCK
//     m.view("VWFRMCPNAZIONE", "SELECT n.*, " + MlJoinSql("DESNAZIONE", "n") + " AS DESNAZ FROM CPNAZIONE n");
//     m.demo([](DemoContext& d) { d.insert("CPNAZIONE", {{"IDRNAZIONE", 1}, {"DESNAZIONE", "ITALIA‡ITALIEN"}}); });
//
// Upgrading makes an existing schema match the declarations: missing tables are created, missing
// columns added, views re-created; explicit steps (m.upgradeStep) move data when a module's version
// grows. The versions are kept in CFVERSIONI and CFVERSIONIMODULI.

#include "database/engine/Sql.h"
#include <QString>
#include <QStringList>
#include <QVariantHash>
#include <deque>
#include <functional>
#include <initializer_list>
#include <source_location>
#include <utility>
#include <vector>

namespace corvan::db {

enum class SchemaKind { Body, Common };

enum class ColumnType { Text, Integer, Amount, Date, Timestamp, Flag, Rate };

enum ColumnFlag : unsigned { NoFlags = 0, Required = 1, MultiLang = 2 };

// What a write must hold to, besides type, size and required (checked by every write of a declared
// table, database/engine/ValueChecks.h).
enum class ValueRule { None, Email, NonNegative };

struct Column {
    QString name; // upper case
    ColumnType type = ColumnType::Text;
    int size = 0; // texts: maximum characters, 0 for unbounded
    unsigned flags = NoFlags;
    QStringList allowed;          // the only values (flags: "S", "N" unless declared otherwise)
    ValueRule rule = ValueRule::None;
    int firstYear = 1900, lastYear = 2100; // dates
    QString refTable, refColumn;  // the row it names must exist

    bool required() const { return flags & Required; }
    bool multiLang() const { return flags & MultiLang; }
};

class Table {
public:
    explicit Table(const QString& name);

    Table& text(const QString& name, int size, unsigned flags = NoFlags);
    Table& integer(const QString& name, unsigned flags = NoFlags);
    Table& amount(const QString& name, unsigned flags = NoFlags);
    Table& date(const QString& name, unsigned flags = NoFlags);
    Table& timestamp(const QString& name, unsigned flags = NoFlags);
    Table& flag(const QString& name, unsigned flags = NoFlags);
    Table& rate(const QString& name, unsigned flags = NoFlags);
    Table& column(const Column& c);
    // Declared checks of a column already declared:
    //     .values("TIPOOGGETTO", {"V", "R"}) .rule("EMAIL", ValueRule::Email) .years("DTANAS", 1850, 2100)
    //     .references("IDRNAZIONE", "CPNAZIONE")   // its key, or the column named
    Table& values(const QString& column, const QStringList& allowed);
    Table& rule(const QString& column, ValueRule rule);
    Table& years(const QString& column, int first, int last);
    Table& references(const QString& column, const QString& table, const QString& refColumn = QString());
    Table& primaryKey(const QStringList& columns);
    // The session column of the last writer (CODSESSIONE, or CODSES where the table names it so) and
    // the lock stamp TMSLOCK that the lock functions compare.
    Table& lockStamp(const QString& sessionColumn = QStringLiteral("CODSESSIONE"));
    // A unique index may hold only the rows `where` selects (SQL over the table's own columns).
    Table& index(const QStringList& columns, bool unique = false, const QString& where = QString());
    // SQLite: the rows kept in the order of the primary key (WITHOUT ROWID), so that writing a row is
    // one page and not one for the row and one for its key; for small tables written on every call.
    Table& clustered();

    QString name() const { return m_name; }
    const std::vector<Column>& columns() const { return m_columns; }
    const Column* find(const QString& column) const;
    // The declared references to this table from every declared table of its kind: (table, column).
    std::vector<std::pair<const Table*, const Column*>> referencedBy() const;
    QStringList primaryKeyColumns() const { return m_key; }
    // SQLite: the single integer key of a table that is not clustered, declared INTEGER so that it is
    // the row id and the rows and their key share one b-tree; empty otherwise (and on PostgreSQL).
    QString rowIdKey(EngineKind engine) const;
    // The column that holds the session code of the last writer or of a work row: the one named by
    // lockStamp(), else CODSESSIONE or CODSES when declared.
    QString sessionColumn() const;
    bool hasLockStamp() const { return find(QStringLiteral("TMSLOCK")) != nullptr; }

    // CREATE TABLE for the engine; physical columns include the language versions.
    QString createSql(EngineKind engine) const;
    QStringList indexSql() const;
    // The declared indexes by name (IX_<table>_<n>, numbered in declaration order).
    struct IndexDeclaration {
        QString name;
        QStringList columns;
        bool unique = false;
        QString where;
    };
    std::vector<IndexDeclaration> indexDeclarations() const;
    // Physical column definitions by name (X, X__1, ...), for ALTER TABLE ADD COLUMN.
    std::vector<std::pair<QString, QString>> physicalColumns(EngineKind engine) const;

private:
    Column& declared(const QString& column);

    QString m_name;
    std::vector<Column> m_columns;
    QStringList m_key;
    QString m_sessionColumn;
    std::vector<IndexDeclaration> m_indexes; // without their names
    bool m_clustered = false;
};

class DemoContext;
class SqlRunner;
class Module;

struct View {
    QString name;
    std::function<QString(EngineKind)> sql;
};

struct DemoOptions {
    QString bodyUser = QStringLiteral("CORVAN021008"); // the demo body's user name
    QString adminPassword;                            // clear text, only ever hashed
    QString invoiceFolder; // where the electronic invoices are kept (received and issued); empty: beside the program
};

class DemoContext {
public:
    DemoContext(SqlRunner& sql, const DemoOptions& options);
    SqlRunner& sql() { return m_sql; }
    const DemoOptions& options() const { return m_options; }

    // Inserts one row of a declared table: multi-language values are split, TMSLOCK gets a stamp,
    // dates may be given "dd/mm/yyyy" or ISO, amounts as Amount cents (qint64) or wire text.
    void insert(const QString& table, const QVariantHash& values);
    qint64 nextId(const QString& sequence);

private:
    SqlRunner& m_sql;
    DemoOptions m_options;
};

class Entity;

class Module {
public:
    Module(const QString& name, int version, SchemaKind kind);

    Table& table(const QString& name);
    Module& view(const QString& name, const QString& sql);
    Module& view(const QString& name, std::function<QString(EngineKind)> sql);
    Module& demo(std::function<void(DemoContext&)> rows);
    // Runs once when a schema at an older version of this module is upgraded to `version` or later,
    // after the tables have been brought in line with the declarations.
    Module& upgradeStep(int version, std::function<void(SqlRunner&)> step);
    // Rows every schema of the kind holds (code lists the program cannot work without): run by the
    // creation and by every upgrade, after the steps; `rows` adds only what is missing.
    Module& baseRows(std::function<void(SqlRunner&)> rows);
    // Declares an entity on one of this module's tables (database/engine/Entity.h).
    // `where` names the entity's declaration when two register the same function.
    Entity& entity(const QString& package, const QString& entityName, const QString& table,
        std::source_location where = std::source_location::current());

    QString name() const { return m_name; }
    int version() const { return m_version; }
    SchemaKind kind() const { return m_kind; }
    const std::deque<Table>& tables() const { return m_tables; }
    const std::vector<View>& views() const { return m_views; }
    const std::vector<std::function<void(DemoContext&)>>& demoRows() const { return m_demo; }
    const std::vector<std::pair<int, std::function<void(SqlRunner&)>>>& steps() const { return m_steps; }
    const std::vector<std::function<void(SqlRunner&)>>& baseRows() const { return m_baseRows; }
    const std::vector<Entity*>& entities() const { return m_entities; }

private:
    QString m_name;
    int m_version;
    SchemaKind m_kind;
    std::deque<Table> m_tables;
    std::vector<View> m_views;
    std::vector<std::function<void(DemoContext&)>> m_demo;
    std::vector<std::pair<int, std::function<void(SqlRunner&)>>> m_steps;
    std::vector<std::function<void(SqlRunner&)>> m_baseRows;
    std::vector<Entity*> m_entities; // owned by the entity registry
};

// Declares a module (or returns the one of that name already declared). Modules are created, upgraded
// and filled in declaration order; the engine's own module always comes first.
Module& DeclareModule(const QString& name, int version, SchemaKind kind = SchemaKind::Body);
std::vector<Module*> Modules(SchemaKind kind);
const Table* FindTable(const QString& name, SchemaKind kind = SchemaKind::Body);

// The program's version as the schema records it (NUMVERFE and NUMVERAD of CFVERSIONI: "1000" is 1.0.0.0).
QString SchemaVersionDigits();

// Creates every declared table and view in an empty schema (the connection's current schema) and
// records the versions. Refuses a schema that already holds a version.
void CreateSchema(QSqlDatabase db, SchemaKind kind);
// Brings the schema in line with the declarations; creates it when empty.
void UpgradeSchema(QSqlDatabase db, SchemaKind kind);
// True when the schema holds the version tables with at least one version row.
bool SchemaExists(QSqlDatabase db);
// SQLite: makes `table` again as `create` says (a CREATE TABLE of any name with the same columns in
// the same order), with every row, index and trigger; the views on it read it by name as before.
void RemakeLiteTable(SqlRunner& sql, const QString& table, QString create);
// Inserts the demo rows of every module of the kind (inside one transaction).
void LoadDemoRows(QSqlDatabase db, SchemaKind kind, const DemoOptions& options);
// Raises the sequence of every generated key of the kind's entities past the highest key stored, so
// that rows written with explicit keys are not given again.
void RaiseKeySequences(SqlRunner& sql, SchemaKind kind);

} // namespace corvan::db
