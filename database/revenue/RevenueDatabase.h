#pragma once
// Stored functions of revenue management ("pkGestEntrateAcc").

namespace corvan::db {

// Idempotent.
void RegisterRevenueDatabase();

} // namespace corvan::db
