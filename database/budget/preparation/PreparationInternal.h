#pragma once
// Declarations shared by the files of the budget preparation module.

#include "database/engine/Schema.h"

namespace corvan::db {

// The check rows of the plan confirmation and "PkContPeg"."fnConfPEG".
void DeclarePegConfirmation(Module& m);

} // namespace corvan::db
