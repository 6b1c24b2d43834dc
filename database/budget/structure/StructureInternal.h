#pragma once
// Pieces of the budget structure module, declared by RegisterBudgetStructureDatabase in this order.

#include "database/engine/ColumnList.h"
#include "database/engine/Entity.h"
#include "database/engine/Function.h"
#include "database/engine/Schema.h"

namespace corvan::db::budget {

void DeclareTraditional(Module& m);
void DeclareHarmonised(Module& m);
void DeclareOrganisation(Module& m);
void DeclareItemFunctions();
void DeclareCentreFunctions(Module& m);
void DeclareDemo(Module& m);

} // namespace corvan::db::budget
