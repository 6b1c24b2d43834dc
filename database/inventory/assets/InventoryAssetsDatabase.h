#pragma once
// The movable assets and what the whole inventory shares with them (module "inventory_assets"): the
// assets, their origin and disposal rows, the satellites of an asset card with their five owner
// columns, the look-up tables of the card, the custodians and their delivery reports; the asset
// functions of "PkInventario" and the delivery-report print of "pkInventStampe".

#include <QString>

namespace corvan::db {

// The asset states of CODSTATO.
inline constexpr char AssetPrepared = 'P';
inline constexpr char AssetInInventory = 'I';
inline constexpr char AssetAwaitingDisposal = 'A';
inline constexpr char AssetOut = 'F';

// Declares the module after the creditors (parties, places, invoices) and the economic accounts (the
// ledger links of an asset). Idempotent.
void RegisterInventoryAssetsDatabase();

// A table of periods of an asset (its owner column, DTAINIZIO and DTAFINE) whose open rows
// fnImpostaDataFine closes on the disposal date, besides the custodians and locations.
void DeclareDisposalPeriods(const QString& table);

} // namespace corvan::db
