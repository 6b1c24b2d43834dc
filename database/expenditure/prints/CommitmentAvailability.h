#pragma once
// The availability of a year's movements at a reference date, one print for both sides: of
// commitments (pkGestStampeSpese.fnVWDispImpegni) and of assessments
// (pkGestStampeEntrate.fnVWDispAccertamenti).

#include "database/budget/structure/Figures.h"

namespace corvan::db {

class Module;

void DeclareAvailabilityPrint(Module& m, figures::Side side);
void RegisterAvailabilityPrint(figures::Side side);

} // namespace corvan::db
