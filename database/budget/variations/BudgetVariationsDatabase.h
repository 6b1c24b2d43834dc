#pragma once
// The variations of the management plan (PEG) and of the budget: one row per chapter touched, with
// its cost-centre and programme rows and, for the budget, the surplus applied on it; the views the
// variation forms read and the functions that number, write and balance a variation.

namespace corvan::db {

// Declares the module "budget_variations" (after "budget_preparation"). Idempotent.
void RegisterBudgetVariationsDatabase();

} // namespace corvan::db
