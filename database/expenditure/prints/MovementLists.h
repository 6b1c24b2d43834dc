#pragma once
// The list prints of commitments (pkGestStampeSpese.fnVWImpegni) and of payment orders
// (pkGestStampeSpese.fnVWPrnElencoMand).

namespace corvan::db {

class Module;

void DeclareMovementLists(Module& m);
void RegisterMovementLists();

} // namespace corvan::db
