#pragma once
// The withholdings of the payment-order details as the expenditure form reads them: the withholding
// types and the manual withholding rows of a detail, and the withholdings of each detail by type.
// A stand-in with the columns that form reads, for the withholding subsystem to take over and widen.

namespace corvan::db {

// Declares the module "withholding". Idempotent.
void RegisterWithholdingDatabase();

} // namespace corvan::db
