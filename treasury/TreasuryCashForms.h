#pragma once
// The open procedures of the treasury's cash forms: the recording of payments (PAGAMENTI) and of
// collections (INCASSI).

namespace corvan::treasury {

void RegisterTreasuryCashForms();

} // namespace corvan::treasury
