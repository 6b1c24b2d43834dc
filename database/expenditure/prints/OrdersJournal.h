#pragma once
// The journal of a year's orders, one engine for both sides: one row per order not annulled, net of
// its reductions, split into residues (details on a movement of an earlier year) and competence, with
// what the treasurer paid (collected) and what remains; "S" keeps the orders paid in full, "N" the
// others, "T" all of them.

#include "database/budget/structure/Figures.h"

#include <QString>

namespace corvan::db {

class Module;

struct OrdersJournalSide {
    figures::Side side;
    QString package, function, table, view;
    // the parameters' part of the numbers ("REV": REVDA, REVA) and the flag of the paid orders
    QString numbers, flag;
    // the columns of the subject, the order's date, competence, residues and what was paid
    QString subject, date, competence, residues, paid;
    // the session code is the first argument, else the one before the view
    bool sessionFirst;
};

const OrdersJournalSide& PaymentJournalSide();
const OrdersJournalSide& CollectionJournalSide();

void DeclareOrdersJournal(Module& m, const OrdersJournalSide& s);
void RegisterOrdersJournal(const OrdersJournalSide& s);

} // namespace corvan::db
