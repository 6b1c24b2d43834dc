#pragma once
// The budget cycle's tables as the budget structure reads them: the figures of the budget's summary
// tables (applied surplus or deficit) and the rows of the budget check, with the functions that sum
// the forecast by classification, check the multi-year fund from one year to the next and run the
// budget checks for a session, and the copy of a year's plan into the next.

namespace corvan::db {

// Declares the module "budget_preparation" (after "budget_structure"). Idempotent.
void RegisterBudgetPreparationDatabase();

} // namespace corvan::db
