#pragma once
// The availability of commitments at a reference date (pkGestStampeSpese.fnVWDispImpegni).

namespace corvan::db {

class Module;

void DeclareCommitmentAvailability(Module& m);
void RegisterCommitmentAvailability();

} // namespace corvan::db
