#pragma once
// The bank's payment-slip flows (package pkFreccia): a flow file of the slips paid at the bank (kind F
// of the generic import, layout in LAYOUTS.md) becomes one CIFRECCIA row and one CIDETTFRECCIA row per
// slip, tied to its sale invoice by the invoice code of the slip (CODFATT). A slip counts as booked
// (FLCONTAB) once the invoice's links carry an assessment and collection orders in force that cover
// its amount, or when the user booked or unbooked it by hand (FLCONTABMAN), which the automatic
// booking then leaves alone. The flow's tables are the invoices'; the views and functions are here.

namespace corvan::db {

class Module;

// The views VWFRMCIFRECCIA, VWFRMCIDETTFRECCIAFAT, VWFRMCIDETTFRECCIAACC, VWFRMCIDETTFRECCIAREV and
// the functions fnCIFrecciaImport, fnCIDettFrecciaContab, fnCIFrecciaUpd, fnCIFrecciaDel,
// fnCIDettFrecciaUpd and fnVwPrnFreccia of pkFreccia. The invoices' database must be registered first.
void DeclareFreccia(Module& m);

} // namespace corvan::db
