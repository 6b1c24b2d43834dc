#pragma once
// The registers of the expenditure printed for a session: the list of liquidations and the ledger of
// commitments (pkGestStampeSpese), the list of purchase orders (pkStampeMagazzino), the commitment
// notices' view, and the calculated items of the invoices of either side.

namespace corvan::db {

class Module;

void DeclareLiquidationList(Module& m);
void RegisterLiquidationList();
void DeclareCommitmentLedger(Module& m);
void RegisterCommitmentLedger();
void DeclarePurchaseOrderList(Module& m);
void RegisterPurchaseOrderList();
void DeclareCalculatedItemsPrint(Module& m);
void RegisterCalculatedItemsPrint();

} // namespace corvan::db
