#pragma once
// The treasury's schema: the initial cash balance of each year, and the recording of the payments and
// collections of orders with their lists and the cash situation they give.

namespace corvan::db
{

// Declares the module "treasury". Idempotent.
void RegisterTreasuryDatabase();

} // namespace corvan::db
