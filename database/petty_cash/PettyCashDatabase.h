#pragma once
// Petty cash: the reasons of the voucher lines, the draws that fund the spending boxes and the orders
// that refund their vouchers (module "petty_cash"), and the cash position of a box (package
// "pkGestCassaEcon").

namespace corvan::db {

// Declares the module after the creditors one, whose boxes and vouchers it reads, and the expenditure
// one, whose commitments the vouchers are charged on. Idempotent.
void RegisterPettyCashDatabase();

} // namespace corvan::db
