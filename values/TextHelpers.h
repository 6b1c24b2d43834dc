#pragma once

#include <QByteArray>
// Small state-free text and number routines used by every subsystem, which rely on their exact results.

#include "values/Amount.h"
#include "values/Errors.h"
#include <QDate>
#include <QList>
#include <QString>
#include <cstdint>

namespace corvan {

// Every single quote doubled, for text placed inside an SQL literal. Prefer bound values: this is only
// for the few texts that must be spelled into a statement.
QString QuoteSqlText(const QString& text);

// The text of an empty date edit.
inline const QString EmptyDateMask = QStringLiteral("  /  /    ");
// Empty when the text is exactly the empty date mask, otherwise the text unchanged.
QString BlankEmptyDate(const QString& text);

// "dd/mm/yyyy"; empty for a null or invalid date.
QString DateToText(const QDate& date);

// Keeps only the digits and commas of the text and reads the rest with "," as decimal separator, to
// four decimals: "1.234,50" -> 12345000, "-12" -> 120000 (signs are dropped), "" or "abc" -> 0.
// More than one comma, or a comma with no digit, raises ConversionError; a fifth decimal and beyond
// rounds half up; a value beyond the range of the amounts raises ConversionError too.
std::int64_t TextToNumber4(const QString& text);
// The same, as an amount: the four decimals are rounded half up to the cent ("0,125" -> 0,13).
Amount TextToAmount(const QString& text);

// The fill character repeated in front of the text up to the length; a text at least as long comes
// back unchanged.
QString PadLeft(const QString& text, int length, QChar fill);

// Position (from 1) of the first occurrence of sought in text at or after start; 0 when it does not
// occur there, when start is below 1 or beyond the text, or when sought is empty.
int PosFrom(const QString& sought, const QString& text, int start);

// Rounds value to a multiple of unit. Mode "A" to the nearest (a first decimal digit 5 of a positive
// quotient rounds up; otherwise halves go to even), "I" down, "S" up; any other mode returns value.
// The numbers are taken as the decimals they print as, so (A, 2.45, 1) is 2 and (I, 0.3, 0.1) is 0.3.
// A zero unit raises std::invalid_argument.
double RoundToMultiple(const QString& mode, double value, double unit);
// The same on amounts (unit 100 euros is Amount::fromEuros(100)).
Amount RoundToMultiple(const QString& mode, Amount value, Amount unit);

// Leading and trailing blanks and control characters (everything up to U+0020) removed.
QString TrimBlanksAndControls(const QString& text);

// The lines of a received text file, without their ends: CR LF, LF and CR each end a line alike,
// whichever system wrote the file. The end of the last line begins no other; an empty file has none.
QList<QByteArray> SplitLines(const QByteArray& bytes);
// True when the text holds a line end (CR or LF): it is more than one line of a file.
bool HasLineEnd(QStringView text);

// The computer's network name, at most 15 characters.
QString GetLocalComputerName();

// The program's version as four numbers "major.minor.release.build", and the same digits without
// separators ("1.2.0.7" -> "1207"). Taken from the application's version (or, when that is not set, the
// build's CORVAN_VERSION); empty when neither holds one to four numbers.
QString GetProgramVersion();
QString GetProgramVersionDigits();

// The byte of a character in Windows-1252, or -1 when the code page lacks it.
int Windows1252Byte(char32_t u);
// Windows-1252 bytes as text; the five bytes the code page leaves unassigned read as the control codes
// of the same number.
QString FromWindows1252(const QByteArray& bytes);
// The text in Windows-1252, the code page older office programs read; characters it lacks become '?'.
QByteArray ToWindows1252(const QString& text);
// The same for HTML, where a character the code page lacks becomes its decimal reference ("&#1046;").
QByteArray ToWindows1252WithReferences(const QString& text);

} // namespace corvan
