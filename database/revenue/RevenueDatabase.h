#pragma once
// Revenue management: the movement tables and views (module "revenue") and the stored functions of
// its packages ("pkGestEntrateAcc", "pkGestEntrateRev").

namespace corvan::db {

// Declares the module "revenue"; as the expenditure one, declared by RegisterCreditorsDatabase right
// after its own. Idempotent.
void DeclareRevenueSchema();
// Registers the stored functions. Idempotent.
void RegisterRevenueDatabase();

} // namespace corvan::db
