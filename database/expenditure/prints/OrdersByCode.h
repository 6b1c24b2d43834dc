#pragma once
// The orders of a range of years by mechanographic code, one engine for both sides: one row per detail
// of an order not annulled, at its amount net of its reductions; the budget code (U.E.B.) is chosen by
// its parts (title, category or function, and the side's further parts), which together give the first
// and last code of the range, and the economic item within its own bounds. A second view gives the
// total of the rows.

#include "database/budget/structure/Figures.h"

#include <QString>
#include <vector>

namespace corvan::db {

class Module;

struct OrdersByCodeSide {
    figures::Side side;
    QString package, function, table, view, totalView;
    // the parameters' part of the order numbers ("REV": REVDA, REVA)
    QString numbers;
    // the columns of the order's date, subject and amount, the movement's year and number, the party,
    // and the total
    QString date, subject, amount, movementYear, movementNumber, party, total;
    struct Part {
        const char *from, *to;
        int start, length;
    };
    std::vector<Part> parts;
};

const OrdersByCodeSide& PaymentsByCodeSide();
const OrdersByCodeSide& CollectionsByCodeSide();

void DeclareOrdersByCode(Module& m, const OrdersByCodeSide& s);
void RegisterOrdersByCode(const OrdersByCodeSide& s);

} // namespace corvan::db
