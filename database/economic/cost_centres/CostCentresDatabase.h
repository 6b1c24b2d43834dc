#pragma once
// The split of a financial movement over cost centres (pkFinPerCdC): one header per movement in
// CFFINPERCDC (the body's own centres) or CFFINPERCDCZORAK (the sibling product's centres and
// actions), with its rows; the copy of a commitment detail's sibling split onto the other details;
// and the realignment of the centres of the journal lines the movement generated (PkEcon). The
// tables are declared with the commitments (database/expenditure).

namespace corvan::db {

// Registers the functions (and the modules they read). Idempotent.
void RegisterCostCentresDatabase();

} // namespace corvan::db
