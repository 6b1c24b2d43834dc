#pragma once
// The budget cycle's tables: the figures of the budget's summary tables (applied surplus or deficit),
// the budget generated from the plan and the rows of the budget check, with the functions that sum
// the forecast by classification, check the multi-year fund from one year to the next, run the
// budget checks for a session, tell whether a step of the cycle may run and copy a year's plan into
// the next.

#include <QString>

namespace corvan::db {

class SqlRunner;

// Declares the module "budget_preparation" (after "budget_structure"). Idempotent.
void RegisterBudgetPreparationDatabase();

// The years of the multi-year budget from its first: five for a body under special statute, three
// otherwise.
int YearCount(SqlRunner& sql);

// The kinds of surplus (1 to 4) and the deficit (5) with their names (CODTIPOAVDISAV and the four
// language versions of DESTIPOAVDISAV): fixed, as the balance, the surplus functions and the prints
// count on their codes.
QString SurplusKindsSql();

} // namespace corvan::db
