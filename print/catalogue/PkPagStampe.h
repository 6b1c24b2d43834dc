#pragma once
// Turns the stored text of a catalogue report and the values typed for its parameters into the
// statement that runs. Pure text work: no database, no form.
//
// Parameter values never shape the statement: text values become literals quoted by QuoteSqlText,
// numbers are checked and written in one canonical form, amounts ("IMP") become the integer cents
// that amount columns hold, dates become ISO literals 'YYYY-MM-DD' (dates are stored as ISO text),
// and the tidy-up of connectives never looks inside those literals.

#include <QString>
#include <QStringList>

namespace corvan::catalogue {

struct EspansioneSQL {
    int result = -1; // 1 success, -499 missing SELECT or FROM, -1 any other failure
    QString message;
    QString sql;
};

inline const QString NoFilterValue = QStringLiteral("NoFilterDo");
inline const QChar ValueSeparator = QChar(0x00A7); // "§"

// mode "N" every column; "S" totals mode: first column dropped and the GROUP BY trimmed. keepMarkers
// leaves the bracket blocks of the columns in place (look-up queries).
EspansioneSQL EspandiSQL(const QString& storedSql, const QString& values, const QString& sessionCode,
    const QString& mode, bool keepMarkers);

// The values joined by "§", split as the expansion reads them.
QStringList SplitParameterValues(const QString& values);

} // namespace corvan::catalogue
