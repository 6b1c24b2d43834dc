// The splits of a chapter of the management plan over programmes and projects, over cost centres and
// over destinations of use, with the per-session copies the chapters form edits.

#include "database/budget/structure/StructureInternal.h"

namespace corvan::db::budget {

void DeclareSplits(Module&) {}
void DeclareSplitFunctions() {}
void TakeOverSplitCopies(CallContext&, qint64, qint64) {}

} // namespace corvan::db::budget
