/*
 * Turns the bytes of a fixed-column file into trimmed text fields, then into checked numbers.
 * ReadCdp splits the bytes into lines and has CdpFields cut each one; CheckCdp takes the resulting
 * records and passes their number fields through CdpNumber, writing the plain text back in place.
 * Nothing is kept between calls: the caller's records carry the whole state.
 */
#include "loans/CdpFile.h"

#include <algorithm>

namespace corvan::loans {

namespace {

// B(0) .. B(13): field k takes B(k+1) - B(k) characters from character B(k), a start of 0 counting as 1.
constexpr int kBounds[] = {0, 0, 11, 22, 78, 96, 107, 110, 120, 126, 137, 154, 171, 188};
// Field numbers count from 1, so the lists are read at k - 1.
constexpr int kAmountFields[] = {4, 10, 11, 12};
constexpr int kInstalmentField = 8;

} // namespace

// Field 1 starts at 0, taken as 1, and is 11 - 0 long, so it covers characters 1 to 11; field 2
// covers 11 to 21. Past the end of a short line mid() gives an empty text, so the list has twelve
// entries whatever the line's length, and CheckCdp indexes it on that basis.
QStringList CdpFields(const QString& line)
{
    QStringList fields;
    for (int k = 1; k <= CdpFieldCount; ++k) {
        const int start = std::max(kBounds[k], 1);
        fields << line.mid(start - 1, kBounds[k + 1] - kBounds[k]).trimmed();
    }
    return fields;
}

// An empty line stays as a record of twelve empty fields, so a record's index still tells its line
// in the file. Decoding as Latin-1 makes one character of each byte, which keeps the columns in
// place.
CdpFile ReadCdp(const QByteArray& bytes)
{
    CdpFile file;
    // a line ends at CR LF, LF or CR alone
    QList<QByteArray> lines;
    qsizetype from = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes.at(i) != '\n' && bytes.at(i) != '\r')
            continue;
        lines << bytes.mid(from, i - from);
        // Without this skip the LF of a CR LF pair would end a second, empty line.
        if (bytes.at(i) == '\r' && i + 1 < bytes.size() && bytes.at(i + 1) == '\n')
            ++i;
        from = i + 1;
    }
    if (from < bytes.size())
        lines << bytes.mid(from); // a last line without its break
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QStringList fields = CdpFields(QString::fromLatin1(lines.at(i)));
        if (i == 0)
            file.heading = fields;
        else
            file.records.push_back(fields);
    }
    return file;
}

// "(1.234,50)" is negative by its parentheses, reads 1234 and 50, stops at ")" and comes out as
// "-1234,5".
std::optional<QString> CdpNumber(const QString& field)
{
    const QString t = field.trimmed();
    if (t.isEmpty())
        return QStringLiteral("0");
    qsizetype i = 0;
    bool negative = t.startsWith(QLatin1Char('(')) && t.endsWith(QLatin1Char(')'));
    // A comma counts as the start only with a digit after it: ",5" begins there and ends as "0,5".
    while (i < t.size() && !t.at(i).isDigit() && !(t.at(i) == QLatin1Char(',') && i + 1 < t.size() && t.at(i + 1).isDigit())) {
        if (t.at(i) == QLatin1Char('-'))
            negative = true;
        ++i;
    }
    QString whole, decimals;
    bool comma = false;
    int group = 0;       // digits since the last "." or the start
    bool grouped = false; // a "." was read: every group after it has three digits
    for (; i < t.size(); ++i) {
        const QChar ch = t.at(i);
        if (ch.isDigit()) {
            (comma ? decimals : whole) += ch;
            ++group;
        } else if (ch == QLatin1Char('.') && !comma) {
            // The first group may have one to three digits, so "1.234" passes while "1234.567" is
            // refused.
            if (group == 0 || group > 3 || (grouped && group != 3))
                return std::nullopt;
            grouped = true;
            group = 0;
        } else if (ch == QLatin1Char(',') && !comma) {
            if (grouped && group != 3)
                return std::nullopt;
            comma = true;
        } else {
            break;
        }
    }
    // The last group is checked here when no comma closed it: "12.50" is refused, not read as
    // 1250.
    if (grouped && !comma && group != 3)
        return std::nullopt;
    if (whole.isEmpty() && decimals.isEmpty())
        return std::nullopt;
    while (whole.size() > 1 && whole.startsWith(QLatin1Char('0')))
        whole.remove(0, 1);
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    while (decimals.endsWith(QLatin1Char('0')))
        decimals.chop(1);
    QString plain = decimals.isEmpty() ? whole : whole + QLatin1Char(',') + decimals;
    // Zero never takes a sign: "-0,00" has become "0" by now.
    if (negative && plain != QLatin1String("0"))
        plain.prepend(QLatin1Char('-'));
    return plain;
}

// On a format error the records before it, and the earlier number fields of the same record, are
// already rewritten.
CdpCheck CheckCdp(std::vector<QStringList>& records)
{
    CdpCheck check;
    for (size_t r = 0; r < records.size(); ++r) {
        QStringList& fields = records[r];
        // a control character (NUL among them) means a corrupt file
        for (int k = 1; k <= fields.size(); ++k) {
            const QString& f = fields.at(k - 1);
            if (std::any_of(f.begin(), f.end(), [](QChar ch) { return ch.unicode() < 0x20 || ch.unicode() == 0x7F; })) {
                check.formatLine = int(r) + 2;
                check.formatField = k;
                for (QChar ch : f)
                    check.formatText += ch.unicode() < 0x20 || ch.unicode() == 0x7F ? QLatin1Char('?') : ch;
                return check;
            }
        }
        for (int k : kAmountFields) {
            const std::optional<QString> n = CdpNumber(fields.at(k - 1));
            if (!n) {
                check.formatLine = int(r) + 2;
                check.formatField = k;
                check.formatText = fields.at(k - 1);
                return check;
            }
            fields[k - 1] = *n;
        }
        const std::optional<QString> n = CdpNumber(fields.at(kInstalmentField - 1));
        if (!n) {
            check.formatLine = int(r) + 2;
            check.formatField = kInstalmentField;
            check.formatText = fields.at(kInstalmentField - 1);
            return check;
        }
        fields[kInstalmentField - 1] = *n;
        // a whole number of at least 1
        bool whole = false;
        // "2,5" does not convert and an empty field has become "0", so both set the flag. The loop
        // goes on, because a later format error must still be found.
        if (n->toLongLong(&whole) < 1 || !whole)
            check.numberError = true;
    }
    return check;
}

} // namespace corvan::loans
