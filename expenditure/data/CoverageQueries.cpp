/*
 * Creates the pair of queries behind the coverage dialog, the covered provisionals and their sum,
 * for whichever order table the caller names. Both hang on the same master source and the same
 * key, so the list and its total refer to the same order.
 */
#include "expenditure/data/CoverageQueries.h"

#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "expenditure/data/MovementQueries.h"

namespace corvan::expenditure {

CoverageQueries AddCoverageQueries(QObject* owner, TCVOraSession* session, const QString& table, const QString& key,
                                   TDataSource* master, const QString& rowsName, const QString& totalName, const QString& sourceName)
{
    // table and key are fixed names of the callers, never input
    CoverageQueries q;
    // %2 serves as column and as parameter name alike, so `key` must also be the name of the
    // master's field that feeds the parameter.
    q.rows = AddMovementQuery(owner, session, rowsName,
                              QStringLiteral("SELECT %2, NUMPROGR, NUMPROVVCOPERT, DATA, IMPORTO, CODSES, TMSLOCK FROM %1 "
                                             "WHERE %2 = :%2 ORDER BY NUMPROGR").arg(table, key),
                              &q.source, {}, master, key + QStringLiteral(";NUMPROGR"), sourceName);
    q.rows->setColumnType(QStringLiteral("DATA"), FieldType::Date);
    q.rows->setColumnType(QStringLiteral("IMPORTO"), FieldType::Amount);
    // SUM without GROUP BY gives one row even when the order covers nothing, and its value is then
    // null rather than 0.
    q.total = AddMovementQuery(owner, session, totalName,
                               QStringLiteral("SELECT SUM(IMPORTO) FROM %1 WHERE %2 = :%2").arg(table, key), nullptr, {}, master,
                               QString());
    return q;
}

} // namespace corvan::expenditure
