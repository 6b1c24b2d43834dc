#pragma once
// The expenditure prints: the numbered lists of payment orders (module "expenditureprints") and the
// stored functions of the package "pkGestStampeSpese" that prepare them.

namespace corvan::db {

// Declares the module and registers its functions. Idempotent.
void RegisterExpenditurePrintsDatabase();

} // namespace corvan::db
