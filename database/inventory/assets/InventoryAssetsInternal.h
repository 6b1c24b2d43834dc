#pragma once
// Declarations shared by the files of the inventory module.

#include "database/engine/Schema.h"

namespace corvan::db::inventory {

void DeclareTables(Module& m);
void DeclareEntities(Module& m);
void DeclareCardSatellites(Module& m);
void DeclareAssetFunctions();
void DeclareDeliveryReports(Module& m);
void DeclareDemo(Module& m);

} // namespace corvan::db::inventory
