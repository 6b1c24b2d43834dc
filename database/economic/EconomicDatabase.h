#pragma once
// The chart of economic accounts as the budget forms read it: account types and natures, ledgers
// (mastri) and their accounts with sub-accounts. A stand-in with the columns those forms read, for the
// economic accounts subsystem to take over and widen.

namespace corvan::db {

// Declares the module "economic". Idempotent.
void RegisterEconomicDatabase();

} // namespace corvan::db
