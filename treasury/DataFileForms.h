#pragma once
// The open procedures of the budget's data file forms: the budget variations file (TRACVARBIL), the
// budget items and amounts files (TRACBIL) and the public-finance file (TRACFINPUB).

namespace corvan::treasury {

void RegisterDataFileForms();

} // namespace corvan::treasury
