#pragma once
// The lender's instalment file (".cdp"): single-byte lines (ended by CR LF, LF or CR), the first a heading, each further line a
// record of twelve fields at fixed columns (fields 1 and 2 share column 11), each trimmed. Before
// anything is sent the whole file is checked: the amounts (fields 4, 10, 11, 12) and the instalment
// number (field 8, at least 1) must read as numbers, and each is rewritten as its plain decimal text
// (decimal comma, no grouping) that the database reads.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace corvan::loans {

inline constexpr int CdpFieldCount = 12;

struct CdpFile {
    QStringList heading;              // the first line's fields
    std::vector<QStringList> records; // the fields of every further line
};

// The fields of one line (fields 1 to 12).
QStringList CdpFields(const QString& line);
// Every line of the file's bytes, read without conversion.
CdpFile ReadCdp(const QByteArray& bytes);

// A number field as the file writes it: blanks and signs before the digits skipped ("-" or
// parentheses make it negative), "." grouping three digits, "," the decimal comma, reading up to the
// first character that cannot belong to a number; empty reads 0. The plain text of its value, or
// nothing when it is no number (a "." that does not group three digits among them).
std::optional<QString> CdpNumber(const QString& field);

struct CdpCheck {
    // the first field that is no number, its line of the file (the heading is line 1) and its field
    int formatLine = 0, formatField = 0;
    QString formatText;
    // a line whose instalment number is below 1 was found before it (or with no format error at all)
    bool numberError = false;
    bool formatError() const { return formatLine > 0; }
    bool ok() const { return !formatError() && !numberError; }
};
// Checks the records in order, rewriting their number fields; stops at the first format error (a
// field that is no number, or any field holding a control character).
CdpCheck CheckCdp(std::vector<QStringList>& records);

} // namespace corvan::loans
