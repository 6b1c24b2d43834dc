#pragma once
// The body's heading of the inventory's statutory prints: coat of arms, name, address, fiscal code and
// VAT number, in one language or in Italian and German side by side.

#include "platform/report/ReportModel.h"
#include "print/PrintClass.h"

namespace corvan::inventory {

// Fills the heading labels the template holds; an option that is missing leaves its label as it is.
void FillBodyHeading(const print::OptionSource& options, report::ReportDefinition& t, const print::LanguageMenu& menu, bool bilingual);

} // namespace corvan::inventory
