#pragma once
// The process-wide Italian formats. Every subsystem formats amounts, dates and times through these
// routines, never through the system locale.

#include "values/Amount.h"
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <optional>

namespace corvan {

// The euro sign; forms that blank the currency symbol restore it from here.
extern const QString EuroSign;

inline constexpr QChar ThousandSeparator = QLatin1Char('.');
inline constexpr QChar DecimalSeparator = QLatin1Char(',');
inline constexpr QChar DateSeparator = QLatin1Char('/');
inline constexpr QChar TimeSeparator = QLatin1Char('.');

// "1.234,56" (grouped, two decimals by default).
QString FormatAmount(Amount a, int decimals = 2);
// "€ 1.234,56" and "€ -1.234,56".
QString FormatCurrency(Amount a);
// Grouped number with the given decimals: FormatNumber(1234.5, 2) == "1.234,50".
QString FormatNumber(double v, int decimals);

// "31/12/2024"; empty for an invalid date.
QString FormatDate(const QDate& d);
// "14.05.09"
QString FormatTime(const QTime& t);
// "31/12/2024 14.05.09"
QString FormatDateTime(const QDateTime& dt);

// "dd/mm/yyyy" text to a date; also accepts "d/m/yyyy". Invalid text gives nullopt.
std::optional<QDate> ParseDate(const QString& text);
// ISO "YYYY-MM-DD" (the stored form) to a date.
std::optional<QDate> ParseIsoDate(const QString& text);
// The two edges: stored ISO text and shown dd/mm/yyyy text. Empty stays empty; invalid gives nullopt.
std::optional<QString> DisplayDateToIso(const QString& display);
QString IsoDateToDisplay(const QString& iso);
QString ToIsoDate(const QDate& d);
QString ToIsoTimestamp(const QDateTime& dt);

} // namespace corvan
