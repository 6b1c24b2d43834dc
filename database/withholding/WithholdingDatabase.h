#pragma once
// The withholdings of the payment-order details as the expenditure form reads them: the withholding
// types and the manual withholding rows of a detail, and the withholdings of each detail by type;
// the yearly chapters and creditor of a type, and the payment order that pays over what a
// collection-order detail collected (pkRitenute.fnMandDaRev). A stand-in with the columns those
// forms read, for the withholding subsystem to take over and widen.

namespace corvan::db {

// Declares the module "withholding". Idempotent.
void RegisterWithholdingDatabase();
// Declares the lists of the orders from withholdings, which read collection orders: with the revenue
// side. Idempotent.
void DeclareWithholdingRevenueViews();
// Declares the views of the withholding agent's prints, which read collection orders: with the
// revenue side. Idempotent.
void DeclareWithholdingPrintViews();

} // namespace corvan::db
