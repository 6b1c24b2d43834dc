#pragma once
// The one definition of what a journal line and its split over the cost centres come to, for the
// stored functions, the forms and the benches alike.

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

// What the journal line `r` (an alias or the table's name) comes to: its debit or its credit, the one
// it has.
inline QString LineAmount(const QString& r) { return QStringLiteral("(COALESCE(%1.IMPORTODARE, 0) + COALESCE(%1.IMPORTOAVERE, 0))").arg(r); }
// Its balance: the debit less the credit.
inline QString LineBalance(const QString& r) { return QStringLiteral("(COALESCE(%1.IMPORTODARE, 0) - COALESCE(%1.IMPORTOAVERE, 0))").arg(r); }
// Its debit alone.
inline QString LineDebit(const QString& r) { return QStringLiteral("COALESCE(%1.IMPORTODARE, 0)").arg(r); }
// Its credit alone.
inline QString LineCredit(const QString& r) { return QStringLiteral("COALESCE(%1.IMPORTOAVERE, 0)").arg(r); }

// What the lines of the entry `entry` (an SQL expression: a column or "?") come to: their debits, and
// their balance (an entry balances at 0).
inline QString EntryDebits(const QString& entry)
{
    return QStringLiteral("(SELECT COALESCE(SUM(%1), 0) FROM CERIGHEPRINOT x WHERE x.IDPRIMANOTA = %2)").arg(LineDebit(QStringLiteral("x")), entry);
}
inline QString EntryBalance(const QString& entry)
{
    return QStringLiteral("(SELECT COALESCE(SUM(%1), 0) FROM CERIGHEPRINOT x WHERE x.IDPRIMANOTA = %2)").arg(LineBalance(QStringLiteral("x")), entry);
}

} // namespace corvan::db::journal
