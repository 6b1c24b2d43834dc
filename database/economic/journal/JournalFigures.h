#pragma once
// The one definition of what a journal line's split over the cost centres comes to, for the stored
// functions and the forms alike.

#include <QString>

namespace corvan::db::journal {

// The statement of the total of the rows of `table` (the own or the sibling centres' split) of the line
// bound at `line`; centre "0", the remainder, counts only with `withRemainder` (its column `centre`).
inline QString LineSplitTotalSql(const QString& table, const QString& line, bool withRemainder = true, const QString& centre = QString())
{
    QString sql = QStringLiteral("SELECT COALESCE(SUM(IMPORTO), 0) AS RESULT FROM %1 WHERE IDRIGHEPRINOT = %2").arg(table, line);
    if (!withRemainder)
        sql += QStringLiteral(" AND %1 <> '0'").arg(centre);
    return sql;
}

} // namespace corvan::db::journal
