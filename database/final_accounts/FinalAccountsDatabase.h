#pragma once
// The year-end account: the statement rows of the account of the budget that the formation writes
// from the year's movements (revenue and expenditure, with the views the prints read), the formation
// itself, which replaces an earlier one of the same year, and the council's approval, which closes
// the year.

namespace corvan::db {

// Declares the module "final_accounts" (after the budget and movement modules). Idempotent.
void RegisterFinalAccountsDatabase();

} // namespace corvan::db
