#pragma once
// How the generation wizards write amounts in their trees: the euros without grouping, with the
// decimals only when there are any ("1220", "100,5").

#include "values/Formats.h"
#include "core/data/DataSet.h"

namespace corvan::expenditure {

inline QString PlainAmount(const TField& f)
{
    if (f.isNull())
        return QString();
    QString t = FormatAmount(f.asAmount(), 2);
    t.remove(QLatin1Char('.'));
    if (t.endsWith(QLatin1String(",00")))
        t.chop(3);
    else if (t.endsWith(QLatin1Char('0')) && t.contains(QLatin1Char(',')))
        t.chop(1);
    return t;
}

} // namespace corvan::expenditure
