#pragma once
// Pieces of the movements module, declared by RegisterMovementsDatabase.

#include "database/engine/Schema.h"

namespace corvan::db::movements {

// The acts and their types, the variation types and their views.
void DeclareActs(Module& m);

} // namespace corvan::db::movements
