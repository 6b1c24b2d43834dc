#pragma once
// What a movement write names must be there: the chapter, the commitment or assessment, the
// liquidation, the order it replaces, the creditor or debtor and the act (act 0 stands for none chosen);
// and the amounts of a movement that cannot fall below zero (its amount, what is left to pay, the part
// destined) are not negative. The writes of commitments, assessments, liquidations and orders, their
// details and variations, hold their values to it before they write, so that no movement points at
// nothing.
//
//     RequireMovementValues(c, *FindTable("CFMANDATI"), values);   // Refusal naming the row or amount

#include "database/engine/Entity.h"
#include "database/engine/Function.h"
#include "database/engine/Schema.h"

#include <QVariant>
#include <QVariantHash>

namespace corvan::db {

// Refuses (Refusal) the first value among `values` that names a row that does not exist, or the first
// negative amount of a column that cannot be negative. The table's own key is not looked at (a new
// row names itself); columns the check does not know, and nulls, pass.
void RequireMovementValues(CallContext& c, const Table& table, const QVariantHash& values);
// The same for one value of a column the check knows (IDATTO, IDCAPITOLO, IDIMP ...).
void RequireNamedRow(CallContext& c, const QString& column, const QVariant& value);
// The check of a movement entity's generic Ins and Upd: RequireMovementValues on what they write, and
// the header's own: its centre, destination, management code and treasurer's list exist, its amount
// is above zero when it is inserted.
void CheckMovementWrite(EntityWrite& w);

} // namespace corvan::db
