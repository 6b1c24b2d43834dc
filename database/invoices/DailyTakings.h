#pragma once
// The daily takings (corrispettivi) of the sections of the takings registers: single takings rows
// CICORRISP, each a gross amount at one rate, and the month of a section laid out day by day with one
// amount per rate of the section in the work rows CICORRISPERALIQ of the session that asked.

#include "values/Amount.h"

namespace corvan::db {

struct TakingsSplit {
    Amount taxable;
    Amount tax;
};

// A gross amount split into its taxable part and the tax at the rate (ten-thousandths of a percent,
// 220000 for 22 %): taxable = gross / (1 + rate), rounded half away from zero; the tax is the rest,
// so that the two always add up to the gross.
TakingsSplit SplitTakings(Amount gross, qint64 rateTenThousandths);

} // namespace corvan::db
