#pragma once
// The open procedures of the treasury's cash forms: the recording of payments (PAGAMENTI) and of
// collections (INCASSI) and their day-by-day lists (ELPAGAMENTI, ELINCASSI).

namespace corvan::treasury {

void RegisterTreasuryCashForms();

} // namespace corvan::treasury
