#pragma once
// Invoices and VAT: what the movement forms call of the package "pkIVAFatt" until the invoice
// subsystem takes it over (the link rows CFFATFIN are declared by the creditors module).

namespace corvan::db {

// Registers the stored functions. Idempotent.
void RegisterInvoicesDatabase();

} // namespace corvan::db
