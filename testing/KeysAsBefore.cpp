/*
 * Turns the single-column INTEGER primary keys of the given SQLite tables into BIGINT ones by
 * editing each table's stored CREATE text and remaking the table from it, all in one transaction.
 * In SQLite only a key declared exactly INTEGER stands for the rowid and is filled in by itself; a
 * BIGINT key is not. Returns the remade tables' names in capitals.
 */
#include "testing/KeysAsBefore.h"

#include "database/engine/Call.h"
#include "database/engine/Schema.h"
#include "database/engine/Sql.h"
#include <QRegularExpression>

namespace corvan::testing
{

QStringList MakeKeysAsBefore(QSqlDatabase db, const QStringList& tables)
{
    QStringList changed;
    db::RunInTransaction(db, [&](db::SqlRunner& sql) {
        for (const QString& table : tables) {
            // Gives no row for an unknown table, a key of another type or a key of several
            // columns, so those are skipped.
            const auto key = sql.firstRow(
                QStringLiteral("SELECT p.name, m.sql FROM sqlite_master m, pragma_table_info(m.name) p "
                               "WHERE m.type = 'table' AND upper(m.name) = upper(?) AND p.pk = 1 "
                               "AND upper(p.type) = 'INTEGER' "
                               "AND NOT EXISTS (SELECT 1 FROM pragma_table_info(m.name) o WHERE o.pk > 1)"),
                { table });
            if (!key
                || key->value(1).toString().contains(QLatin1String("WITHOUT ROWID"), Qt::CaseInsensitive))
                continue;
            QString create = key->value(1).toString();
            // The bracket or comma before the name keeps longer names ending alike from matching:
            // "(IDACC INTEGER" becomes "(IDACC BIGINT".
            create.replace(
                QRegularExpression(QStringLiteral("([(,] ?%1) INTEGER\\b").arg(key->value(0).toString())),
                QStringLiteral("\\1 BIGINT"));
            db::RemakeLiteTable(sql, table, create);
            changed << table.toUpper();
        }
    });
    db::SqlRunner(db).schemaChanged();
    return changed;
}

} // namespace corvan::testing
