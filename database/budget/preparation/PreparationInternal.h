#pragma once
// Pieces of the budget preparation module, declared by RegisterBudgetPreparationDatabase.

#include "database/engine/Function.h"

namespace corvan::db {

// "PkContPeg.fnDuplicaPEG" and "fnDuplicaDestUso": the plan of a year copied into the next.
void DeclarePegDuplication();

} // namespace corvan::db
