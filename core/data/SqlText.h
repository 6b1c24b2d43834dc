#pragma once
// Reading and changing SQL text the way the data sets need it: parameters by name, the top-level
// WHERE and ORDER BY parts. Only code-supplied text passes here; values always travel bound.

#include <QString>
#include <QStringList>
#include <vector>

namespace corvan {

struct SqlParams {
    QString text;           // the text with each ":NAME" replaced by "?"
    QStringList names;      // distinct names, in order of first use (case kept, compared ignoring case)
    std::vector<int> order; // for each "?", the index in names
};

// Finds ":NAME" parameters outside quotes and comments (a "::" cast is not one).
SqlParams ParseSqlParams(const QString& sql);

// The columns after the top-level ORDER BY ("" when none).
QString SqlOrderBy(const QString& sql);
// The text without its top-level ORDER BY part.
QString StripOrderBy(const QString& sql);
// The text with its top-level ORDER BY replaced (an empty list removes it).
QString ReplaceOrderBy(const QString& sql, const QString& columns);
// The text with the condition joined to its top-level WHERE by AND (or a WHERE added).
QString AddWhereCondition(const QString& sql, const QString& condition);

} // namespace corvan
