#pragma once
// The print of payment and collection orders on the server: the rows of each session's print, the
// orders left out, the recording of the print, and the removal of the print date of collection
// orders. Needs the expenditure and revenue modules registered beside it.

namespace corvan::db {

// Declares the module "orderprint" and its functions. Idempotent.
void RegisterOrderPrintDatabase();

} // namespace corvan::db
