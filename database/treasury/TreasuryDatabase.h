#pragma once
// The treasury as the budget prints read it: the cash balance of each year. A stand-in with the
// columns those prints read, for the treasury subsystem to take over and widen.

namespace corvan::db
{

// Declares the module "treasury". Idempotent.
void RegisterTreasuryDatabase();

} // namespace corvan::db
