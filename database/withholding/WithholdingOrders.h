#pragma once
// What the orders made from withholdings share: the pay-over payment order and the collection
// orders that collect a payment order's withholdings are written whole in one call, each header
// numbered at once as every confirmed movement of its year.

#include "values/Amount.h"
#include "database/expenditure/MovementChain.h"

#include <QVariantHash>

namespace corvan::db::withholding {

// Inserts the header of `kind` with the values given (its date among them) and makes it final: it
// takes a new key and the next confirmed number of `year`. Returns the key.
QVariant InsertFinalHeader(CallContext& c, chain::Kind kind, int year, QVariantHash values);

} // namespace corvan::db::withholding

namespace corvan::db::withholding {

// What the collection orders linked to a withholding of a payment-order detail collect: their
// details' current amounts, annulled orders left out.
Amount Carried(SqlRunner& sql, const QVariant& idMand, const QVariant& numDettMand, const QVariant& type);

} // namespace corvan::db::withholding
