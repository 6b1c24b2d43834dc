#pragma once
// The open procedures of the revenue prints: the availability of assessments (PRNDISPACC) and the
// treasury lists of collection orders (DISTREV), the lists of collection orders (ELENCOREV, REVCODMEC,
// GIORNENTR) and of assessments (ELACC, PRNMASACC, MASTROACC), the destinations of use (STPDESTUSO)
// and the covering orders (STPELREVCOP, STPELMANDCOP).

namespace corvan::revenue {

void RegisterRevenuePrintForms();

} // namespace corvan::revenue
