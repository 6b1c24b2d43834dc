#pragma once
// The commands of the chart of the economic accounts and of the journal prints.

namespace corvan::economic {

// TIPIMASTRICONTI, GIORNPRINOT, BRPARAM, MOVMAN and MOVRATRISC
void RegisterChartOfAccountsForms();

} // namespace corvan::economic
