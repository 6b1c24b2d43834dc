#pragma once
// A condition of a search with its values bound by name: the text names them (":FLTNUM") and the
// values travel beside it, so nothing the user typed enters the SQL text.

#include "core/controls/ControlsFwd.h"
#include "core/data/DataFwd.h"

#include <QString>
#include <QVariant>
#include <QVariantHash>
#include <initializer_list>
#include <utility>


namespace corvan::movements {

struct BoundCondition {
    QString text;
    QVariantHash binds; // by parameter name, without the colon

    bool isEmpty() const { return text.trimmed().isEmpty(); }
    // Joins a piece by " and " (AppendAndCondition).
    void add(const QString& piece);
    void bind(const QString& name, const QVariant& value) { binds.insert(name, value); }
};

// "COL = :FLTCOL" joined by " AND " for each edit that reads as a whole number, bound as one; an edit
// that does not is left out.
BoundCondition NumbersEqual(std::initializer_list<std::pair<const controls::TCVEdit*, const char*>> editsAndColumns);

// Sets the condition as the query's filter and its values on the parameters of those names; closes
// and reopens a query that was open, and only when the condition or a value changed.
void ApplyBoundCondition(TCVOraDataSet* query, const BoundCondition& condition);

// "id IN ( SELECT detail.id FROM detail, head WHERE detail.id = head.id AND test)": a movement whose
// head or any of whose details passes `test`. The head is dropped when it is no identifier.
QString DetailSubquery(const QString& id, const QString& detailView, const QString& headView, const QString& test);

} // namespace corvan::movements
