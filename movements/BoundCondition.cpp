/*
 * Builds search conditions whose values are bound by name, and puts them on a query. NumbersEqual
 * makes a condition from edits, add and DetailSubquery extend or wrap the text, and
 * ApplyBoundCondition sets text and values on the dataset. Text and values meet only through the
 * parameter names, so the two must spell them alike.
 */
#include "movements/BoundCondition.h"

#include "core/controls/CVEdit.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/SqlText.h"
#include "core/table/DataSetHelpers.h"

#include <QStringList>

namespace corvan::movements {

void BoundCondition::add(const QString& piece) { text = table::AppendAndCondition(text, piece); }

BoundCondition NumbersEqual(std::initializer_list<std::pair<const controls::TCVEdit*, const char*>> editsAndColumns)
{
    BoundCondition condition;
    QStringList parts;
    for (const auto& [edit, column] : editsAndColumns) {
        bool ok = false;
        const qint64 n = edit->GetText().trimmed().toLongLong(&ok);
        if (!ok)
            continue;
        // An edit for column NUM that holds 12 gives "NUM = :FLTNUM" with 12 bound to FLTNUM. The
        // name comes from the column alone, so a column is to be listed once.
        const QString name = QStringLiteral("FLT") + QLatin1String(column);
        parts << QStringLiteral("%1 = :%2").arg(QLatin1String(column), name);
        condition.bind(name, n);
    }
    condition.text = parts.join(QStringLiteral(" AND "));
    return condition;
}

void ApplyBoundCondition(TCVOraDataSet* query, const BoundCondition& condition)
{
    if (!query)
        return;
    const QString text = condition.text.trimmed();
    bool changed = query->filterSql() != text;
    const bool wasOpen = query->active();
    if (!changed)
        for (const QString& name : query->paramNames())
            if (condition.binds.contains(name) && query->paramByName(name).value() != condition.binds.value(name))
                changed = true;
    if (!changed)
        return;
    query->close();
    // The filter goes in before the parameter names are read again, so that the values reach the
    // parameters of the new text. Parameters without a bind keep their value.
    query->setFilterSql(text);
    for (const QString& name : query->paramNames())
        if (condition.binds.contains(name))
            query->paramByName(name).setValue(condition.binds.value(name));
    if (wasOpen)
        query->open();
}

QString DetailSubquery(const QString& id, const QString& detailView, const QString& headView, const QString& test)
{
    if (!IsSqlIdentifier(headView))
        return QStringLiteral("%1 IN ( SELECT %2.%1 FROM %2 WHERE %3)").arg(id, detailView, test);
    return QStringLiteral("%1 IN ( SELECT %2.%1 FROM %2, %3 WHERE %2.%1 = %3.%1 AND %4)").arg(id, detailView, headView, test);
}

} // namespace corvan::movements
