#pragma once
// What a write conditioned in SQL (CallContext::writtenOnlyIf) asks of its references instead of
// checking them before it is sent: for the engine's entity functions.

#include "database/engine/Schema.h"
#include <QVariantHash>
#include <QVariantList>

namespace corvan::db
{

// " AND EXISTS (SELECT 1 FROM <table> WHERE <column> = ?)" for each reference among `values` that
// CheckDeclaredValues would check, its value appended to `binds`; empty without one.
QString ReferenceConditionsSql(const Table& table, const QVariantHash& values, QVariantList& binds);

} // namespace corvan::db
