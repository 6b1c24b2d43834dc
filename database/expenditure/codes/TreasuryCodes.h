#pragma once
// The treasury's codes that payment and collection orders carry and their dialogs offer: the body's
// treasury accounts (CFCONTITESORERIA, kept through pkGestServ, one default account per side), the
// charge codes (CFCODSPESE) and the imputation types of each side (CFTIPIIMPUTAZ), with their views
// and demo rows. They form the module "treasurycodes", declared before the movements' modules whose
// order views name them.

namespace corvan::db {

// Declares the module. Idempotent.
void DeclareTreasuryCodes();

} // namespace corvan::db
