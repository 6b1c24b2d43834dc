#pragma once
// The register's side of the electronic order flow (package pkManRevInform): the treasury's
// certification of a recorded flow and its cancellation, the regeneration of a flow's file, and the
// deletion of the last flow of a year. The rules are in OrderFlowRegister.cpp.

namespace corvan::db {

// Registers the functions (and the order flow's module they work on). Idempotent.
void RegisterOrderFlowRegister();

} // namespace corvan::db
