#pragma once
// The journal entries of the financial movements, as the writers of the movements reach them: one call
// after a write, one before a deletion, inside the write's transaction. The journal registers the
// booking itself; a schema without the journal books nothing.

#include "database/engine/Function.h"

#include <QString>
#include <QVariantList>

namespace corvan::db::economic
{

// Brings the entries of the movement in line with its rows: `table` is its header (CFIMPEGNI,
// CFMANDATI, CFACCERTAMENTI, CFREVERSALI), one of its detail or variation tables keyed by the header
// first, or CIFATTURE for the links of an invoice; `key` starts with the header's (the invoice's) id.
void BookMovement(CallContext& c, const QString& table, const QVariantList& key);
// The same for a commitment or an assessment and every order drawn on it (its chapter changed).
void BookMovementWithOrders(CallContext& c, const QString& header, const QVariant& id);
// Before the rows of `table` matching `key` (a prefix of its key columns) are deleted: their entries go.
void UnbookMovement(CallContext& c, const QString& table, const QVariantList& key);

using MovementBooker = void (*)(CallContext& c, const QString& table, const QVariantList& key, bool unbook);
void SetMovementBooker(MovementBooker booker);

} // namespace corvan::db::economic
