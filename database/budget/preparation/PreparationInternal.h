#pragma once
// Pieces of the budget preparation module, declared by RegisterBudgetPreparationDatabase.

#include "database/engine/Function.h"
#include "database/engine/Schema.h"

namespace corvan::db {

// "PkContPeg.fnDuplicaPEG" and "fnDuplicaDestUso": the plan of a year copied into the next.
void DeclarePegDuplication();
// The forecast tables and views of the preparation form, with the entities that correct its rows.
void DeclareForecastTables(Module& m);
// The check rows of the plan confirmation and "PkContPeg"."fnConfPEG".
void DeclarePegConfirmation(Module& m);

} // namespace corvan::db
