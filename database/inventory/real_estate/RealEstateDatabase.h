#pragma once
// The real estate (module "inventory_real_estate"): buildings, land, the road network and public works,
// the records of the urban and land cadastre and their links to the assets, the accessories of an
// asset, the technical characteristics of a road and the full lists the register reads; the card's
// functions of "PkInventario" and "PkInventarioBis" and the cadastre's of "PkInventTabBase"; the
// property deeds with their parties, and the prints of a deed and of the cadastre ("pkInventStampe").

namespace corvan::db {

// Declares the module after the movable assets (whose satellites and plans serve every kind).
// Idempotent.
void RegisterRealEstateDatabase();

} // namespace corvan::db
