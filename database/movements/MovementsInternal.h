#pragma once
// Pieces of the movements module, declared by RegisterMovementsDatabase in files of their own.

#include "database/engine/Schema.h"

namespace corvan::db::movements {

// The acts and their types, the variation types and their views.
void DeclareActs(Module& m);
void DeclareDraftTemplates(Module& m);
// The provisionals covered by payment and collection orders, and their functions.
void DeclareCoverage(Module& m);
// Header variations of commitments and assessments, with their functions.
void DeclareHeaderVariations(Module& m);
// The change of a chapter's centre and manager, carried to the movements on it.
void DeclareCentreChange(Module& m);
// The totals of a destination of use over the movements that record it.
void DeclareDestinationTotals(Module& m);

} // namespace corvan::db::movements
