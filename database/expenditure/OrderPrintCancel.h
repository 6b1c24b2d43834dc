#pragma once
// The removal of the print date of orders, one or a numbered range of a year, for payment and
// collection orders alike: only orders printed and in no treasury list lose it; an order that another
// session holds stops the whole call, so that a range is cancelled all or nothing.

namespace corvan::db {

struct OrderPrintCancelKind {
    const char* package;    // "pkGestSpeseMand"
    const char* one;        // "fnCFMandatiDtaStampaUpd": key, date, session
    const char* range;      // "fnCFMandAnnullaDtaStampaUpd": year, first, last, date, session, out count
    const char* table;      // "CFMANDATI"
    const char* key;        // "IDMAND"
    const char* number;     // "NUMMAND"
    const char* theOrder;   // "Il mandato"
    const char* notPrinted; // "non è stato stampato"
    const char* theOrders;  // "i mandati", for the lock notes
};

void RegisterOrderPrintCancelFunctions(const OrderPrintCancelKind& kind);

} // namespace corvan::db
