#pragma once
// The open procedures of the revenue prints: the availability of assessments (PRNDISPACC) and the
// treasury lists of collection orders (DISTREV).

namespace corvan::revenue {

void RegisterRevenuePrintForms();

} // namespace corvan::revenue
