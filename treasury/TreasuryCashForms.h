#pragma once
// The open procedures of the treasury's cash forms: the recording of payments (PAGAMENTI) and of
// collections (INCASSI), their day-by-day lists (ELPAGAMENTI, ELINCASSI) and the cash situation of
// the main window.

namespace corvan::treasury {

void RegisterTreasuryCashForms();

} // namespace corvan::treasury
