#pragma once
// What the pact forms send and check before they call the server: the annex list, the quarter's
// last day and whether a day belongs to a quarter of a year.

#include <QDate>
#include <QString>
#include <QStringList>

namespace corvan::final_accounts::pact {

// The annex identifiers in order, each followed by "§".
inline QString AnnexList(const QStringList& ids)
{
    QString out;
    for (const QString& id : ids)
        out += id + QChar(0x00A7);
    return out;
}

inline int QuarterOf(const QDate& d) { return (d.month() - 1) / 3 + 1; }

// The last day of quarter `q` of `year` (invalid outside 1 to 4).
inline QDate QuarterEnd(int q, int year)
{
    if (q < 1 || q > 4)
        return {};
    const QDate first(year, q * 3, 1);
    return first.addDays(first.daysInMonth() - 1);
}

inline bool DayFitsQuarter(const QDate& d, int q, int year) { return d.isValid() && d.year() == year && QuarterOf(d) == q; }

} // namespace corvan::final_accounts::pact
