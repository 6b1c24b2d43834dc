#pragma once
// The two sides of the treasury's cash: the payments of payment orders and the collections of
// collection orders. Both are recorded the same way, one row per payment or collection of an order
// detail, and differ only in their names and their words.

#include <QString>

namespace corvan::db {

class Module;

struct CashSide {
    const char* package;     // of the order's functions: "pkGestSpeseMand"
    const char* entity;      // of the single movements' functions: "CFDettMandPag"
    const char* orders;      // CFMANDATI
    const char* details;     // CFDETTMANDATI
    const char* reductions;  // CFSTORNIMAND
    const char* movements;   // CFDETTMANDPAG
    const char* orderKey;    // IDMAND
    const char* detailNum;   // NUMDETTMAND
    const char* movementKey; // IDDETTMANDPAG
    const char* number;      // NUMMAND
    const char* orderDate;   // DTAMAND
    const char* date;        // DTAPAG
    const char* amount;      // IMPPAG
    const char* bulkIns;     // fnPagamentiIns
    const char* bulkDel;     // fnPagamentiDel
    // the words of the messages
    const char* theOrder;      // "Il mandato"
    const char* ofTheOrder;    // "del mandato"
    const char* ordersWord;    // "mandati"
    const char* theMovement;   // "Il pagamento"
    const char* movementsWord; // "pagamenti"
    const char* toDo;          // "da pagare"
    const char* notReady;      // "non è stato stampato o non è in una distinta"
    const char* annulled;      // "è annullato"
    const char* nothingDue;    // the refusal of a range with nothing to record
    const char* futureDate;    // the refusal of a date after today

    // The amount of a detail row (alias `d`) net of its reductions, and what its movements add up to
    // (null when it has none).
    QString detailAmount(const QString& d) const;
    QString recorded(const QString& d) const;
};

const CashSide& PaymentSide();
const CashSide& CollectionSide();

// The views of the recording forms and of the lists (CashViews.cpp), the functions of single
// movements and of ranges (CashMovements.cpp), the lists' print (CashListPrint.cpp) and the financial
// situation (FinancialSituation.cpp).
void DeclareCashViews(Module& m);
void RegisterCashMovementFunctions();
void RegisterCashListPrint();
void RegisterFinancialSituation();

} // namespace corvan::db
