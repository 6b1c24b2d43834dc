#pragma once
// Declared entities: a table edited by the forms through the five generic functions
//     fn<Entity>Ins    (values..., session code, "?" -> new key)
//     fn<Entity>Upd    (keys..., values..., session code)
//     fn<Entity>Del    (keys..., session code)
//     fn<Entity>RLkDph (keys..., session code, TMSLOCK as read, "?" -> the stamp)
//     fn<Entity>Rls    (keys..., session code)
// registered in the entity's package. The key is the table's primary key; the values of Ins default
// to the table's columns in declaration order (less a generated key and the stamp columns), those of
// Upd to the same less the key.
//
//     m.entity("PkGestServ", "CPNazione", "CPNAZIONE")
//         .generatedKey()                                   // IDRNAZIONE from the sequence
//         .ins({"DESNAZIONE", "CODISTATNAZ", "INDATTIVO"})  // only where the order differs
//         .check([](EntityWrite& w) {
//             if (w.text("CODISTATNAZ").size() != 3)
//                 w.refuse("Il codice ISTAT deve avere tre cifre");
//         });
//
// Every write checks required columns and text sizes, splits multi-language values joined by "‡"
// into X, X__1 .. X__3, writes the session code and a new TMSLOCK. Upd and Del write only under this
// session's lock of the row, taken by RLkDph on the stamp the form read (RequireHeldLock), and release
// it; Ins takes no lock (the row is new). An entity whose rows are edited while their master row is
// locked declares guardedBy(master); one that no form locks declares writesWithoutLock(why).

#include "database/engine/Function.h"
#include "database/engine/Schema.h"
#include "database/engine/ValueChecks.h"
#include <QVariantHash>
#include <functional>

namespace corvan::db {

enum class EntityOp { Insert, Update, Delete };

// One write of an entity as its own checks see it: the converted values by column (multi-language
// ones still joined), changeable before the write.
class EntityWrite {
public:
    EntityWrite(CallContext& ctx, const Table& table, EntityOp op, QVariantHash values)
        : m_ctx(ctx), m_table(table), m_op(op), m_values(std::move(values)) { }

    CallContext& context() { return m_ctx; }
    SqlRunner& sql() { return m_ctx.sql(); }
    const Table& table() const { return m_table; }
    EntityOp op() const { return m_op; }
    QVariant value(const QString& column) const { return m_values.value(column.toUpper()); }
    QString text(const QString& column) const { return value(column).toString(); }
    void set(const QString& column, const QVariant& v) { m_values.insert(column.toUpper(), v); }
    const QVariantHash& values() const { return m_values; }
    [[noreturn]] void refuse(const QString& errDiag) { m_ctx.refuse(errDiag); }

private:
    CallContext& m_ctx;
    const Table& m_table;
    EntityOp m_op;
    QVariantHash m_values;
};

using EntityCheck = std::function<void(EntityWrite&)>;

class Entity {
public:
    Entity(const QString& package, const QString& name, const Table& table,
        std::source_location where = std::source_location::current());

    // The last key column takes its value from the sequence named after the table.
    Entity& generatedKey();
    Entity& ins(const QStringList& columns);
    Entity& upd(const QStringList& columns);
    Entity& check(EntityCheck check);
    // Upd and Del need this session's lock of the row of `table` (a master whose key columns the
    // entity's key holds too) instead of one of their own row; that lock stays.
    Entity& guardedBy(const QString& table);
    // Upd and Del write without a lock, for the reason given; a row another session holds is refused.
    Entity& writesWithoutLock(const QString& why);

    QString package() const { return m_package; }
    QString name() const { return m_name; }
    const Table& table() const { return m_table; }
    QStringList keyColumns() const { return m_table.primaryKeyColumns(); }
    bool keyGenerated() const { return m_generated; }
    QStringList insColumns() const;
    QStringList updColumns() const;

    // (Re)registers the five functions; called by each builder method.
    void registerFunctions();

private:
    QString m_package;
    QString m_name;
    const Table& m_table;
    bool m_generated = false;
    QStringList m_ins, m_upd;
    bool m_insSet = false, m_updSet = false;
    std::vector<EntityCheck> m_checks;
    QString m_guard;       // the master table whose lock guards Upd and Del
    QString m_withoutLock; // why Upd and Del take no lock
    std::source_location m_where; // the declaration, where its functions are registered
};

const Entity* FindEntity(const QString& package, const QString& name);
std::vector<const Entity*> Entities();

// Writes one row of a declared table from converted values (multi-language values split, stamp set).
void InsertRow(SqlRunner& sql, const Table& table, QVariantHash values);
// Rows of the same columns, one after the other in `values`, written as they are (nothing converted
// or checked) many to a statement.
void InsertRows(SqlRunner& sql, const QString& table, const QStringList& columns, QVariantList values);
// Many rows of one declared table, each converted and checked as InsertRow does when it is added (its
// references to other rows together at the next flush), and written by flush() in multi-row INSERTs
// (rows of the same columns together, in their order).
class RowInserts {
public:
    RowInserts(SqlRunner& sql, const Table& table);
    void add(QVariantHash values);
    void flush();

private:
    SqlRunner& m_sql;
    const Table& m_table;
    QStringList m_columns; // of the rows waiting
    QVariantList m_values;
    qsizetype m_rows = 0;
    ReferenceChecks m_references; // of the rows waiting
};
// Updates the row of `keys` (their values among `values`) with the other values given, as InsertRow
// writes them (a new stamp where the table has one).
void UpdateRow(SqlRunner& sql, const Table& table, const QStringList& keys, QVariantHash values);
// Many rows of one declared table, each keyed by the one column `key` (its value among the values)
// and converted and checked as UpdateRow does when it is added (a new stamp unless one is given), written by flush() in UPDATEs of many
// rows (rows of the same columns together, each row's values chosen by its key; a key added again
// goes in a statement after its earlier values).
class RowUpdates {
public:
    RowUpdates(SqlRunner& sql, const Table& table, const QString& key);
    void add(QVariantHash values);
    void flush();

private:
    void write(qsizetype rows);

    SqlRunner& m_sql;
    const Table& m_table;
    QString m_key;
    QStringList m_columns; // of the rows waiting, but the key
    QVariantList m_keys;
    std::vector<QVariantList> m_values;
    ReferenceChecks m_references; // of the rows waiting
};

} // namespace corvan::db
