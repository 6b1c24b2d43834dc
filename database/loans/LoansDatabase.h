#pragma once
// The loans as the chapters form reads them: the register of loans with the type of work each pays
// for, the interest quotas of their payment orders and the capital quotas of their amortisation plans,
// each booked on a chapter. A stand-in with the columns that form reads, for the loans subsystem to
// take over and widen.

namespace corvan::db {

// Declares the module "loans". Idempotent.
void RegisterLoansDatabase();

} // namespace corvan::db
