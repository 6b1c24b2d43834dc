#pragma once
// TRevenueListPrintForm: the print forms of the revenue (the lists of collection orders and of
// assessments, the journal, the ledger, the destinations of use and the covering orders): the side's
// print form with the revenue's print functions, and the order look-ups of a year.

#include "movements/SidePrintForm.h"
#include "revenue/RevenuePrintSupport.h"

namespace corvan::revenue {

class TRevenueListPrintForm : public movements::TSidePrintForm {
    Q_OBJECT
protected:
    TRevenueListPrintForm(const char* objectName, bool customTemplates, QWidget* parent);

    // The collection orders of `year` for the look-ups of the order numbers, read only when a look-up
    // opens them: their view works out for every row what the order's assessment has left of its
    // destined amount, so reading a large year at every change of year took minutes. `first` and
    // `last`, when given, take the year's lowest and highest number from the orders' table.
    static void OrdersOfYear(TCVOraQuery* orders, int year, controls::TCVEdit* first = nullptr, controls::TCVEdit* last = nullptr);
};

// The users of the body for a combo of the criteria (IDRUTENTE, DESUTENTE).
inline QString RevenuePrintUsersSql() { return print::PrintUsersSql(); }

} // namespace corvan::revenue
