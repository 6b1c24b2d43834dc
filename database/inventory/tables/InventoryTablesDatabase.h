#pragma once
// The reference tables of the inventory (module "inventory_tables"): the code lists that asset cards,
// real estate and cadastre pick from (kinds, reasons, origins, states, streets, buildings, rooms,
// locations, classes, coefficients, officials ...), with their writes in "PkInventTabBase" and
// "PkInventTabBaseBis". The asset modules sit above it.

#include <QStringList>

namespace corvan::db {

class EntityWrite;

// Declares the module after the creditors (municipalities, parties) and the economic chart (the
// ledger links of a class). Idempotent.
void RegisterInventoryTablesDatabase();

namespace inventory {

// The values of a location in the order its writes take them.
const QStringList& LocationValues();
// A location names a street or a building; a street that exists; a room of its building.
void CheckLocation(EntityWrite& w);

} // namespace inventory

} // namespace corvan::db
