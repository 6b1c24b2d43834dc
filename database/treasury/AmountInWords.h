#pragma once
// The amount of an order in words, as the treasurer reads it beside the figures: the euros written
// out in one word group and the cents as two digits after a slash ("milleduecentotrentaquattro/56",
// "eintausendzweihundertvierunddreißig/56").

#include "values/Amount.h"

#include <QString>

namespace corvan::db {

QString AmountInWordsItalian(Amount amount);
QString AmountInWordsGerman(Amount amount);

} // namespace corvan::db
