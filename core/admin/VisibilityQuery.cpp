/*
 * Passes the SQL to the engine's read-only runner and turns its answer into a VisibilityResult.
 */
#include "core/admin/VisibilityQuery.h"

#include "database/engine/ReadOnlyQuery.h"

namespace corvan {

VisibilityResult RunVisibilityQuery(QSqlDatabase db, const QString& sqlText)
{
    VisibilityResult r;
    db::ReadOnlyRows rows = db::RunReadOnlyQuery(db, sqlText);
    if (!rows.ok) {
        // On failure ok stays false and columns 0; more than one statement gets a translated
        // message.
        r.error = rows.failure == db::ReadOnlyFailure::NotOneStatement
            ? QObject::tr("La query di visibilità deve essere una sola istruzione")
            : rows.message;
        return r;
    }
    r.ok = true;
    r.columns = int(rows.columns.size());
    for (QVariantList& row : rows.rows)
        r.rows << std::move(row);
    return r;
}

} // namespace corvan
