#pragma once
// The tie of a payment or collection order to the cancelled order of the same year that it replaces,
// written by the substitute-order dialog of its side under the order's lock (fnCFMandatiSostUpd of
// pkGestSpeseMand, fnCFReversaliSostUpd of pkGestEntrateRev). A cancelled order is replaced by one
// order at most; the row gets a new stamp and the lock moves onto it. The substitute empty removes
// the tie.

namespace corvan::db {

enum class OrderSide { Payment, Collection };

void RegisterOrderSubstituteFunction(OrderSide side);

} // namespace corvan::db
