/*
 * Writes amounts, numbers, dates and times as Italian text and reads date text back. Amounts are
 * formatted from their integer cents, without a double in between. Formatters answer an invalid
 * date or time with empty text, while the parsers answer unreadable text with nullopt.
 * DisplayDateToIso and IsoDateToDisplay both pass through a QDate, so an impossible day is refused
 * in either direction.
 */
#include "values/Formats.h"

#include <cmath>

namespace corvan {

// The extern declaration in the header gives this const external linkage. It is built at run time,
// so static initialisers of other files must not rely on it.
const QString EuroSign = QString(QChar(0x20AC));

namespace {
QString groupDigits(const QString& digits)
{
    QString out;
    const int n = digits.size();
    for (int i = 0; i < n; ++i) {
        // A dot goes in where the digits left are a multiple of three: "1234" gets it at i = 1.
        // The i > 0 test keeps "123" from starting with one.
        if (i > 0 && (n - i) % 3 == 0)
            out += ThousandSeparator;
        out += digits[i];
    }
    return out;
}
} // namespace

QString FormatAmount(Amount a, int decimals)
{
    const std::int64_t c = a.cents();
    // Adding one before negating keeps the lowest 64-bit value in range, as its plain negation
    // would overflow.
    const std::uint64_t abs = c < 0 ? static_cast<std::uint64_t>(-(c + 1)) + 1 : static_cast<std::uint64_t>(c);
    // written from the right into one buffer: a long list formats an amount on every row
    char16_t digits[32];
    // at is the index of the last character written. The longest result needs 26 places: 17
    // digits, 5 dots, the comma, 2 decimals and the sign.
    int at = 32;
    if (decimals > 0) {
        const auto cents = unsigned(abs % 100);
        // With one decimal the last cent digit is cut, not rounded: 129 cents give "1,2".
        if (decimals >= 2) digits[--at] = char16_t(u'0' + cents % 10);
        digits[--at] = char16_t(u'0' + cents / 10);
        digits[--at] = DecimalSeparator.unicode();
    }
    std::uint64_t whole = abs / 100;
    // The digit is written before whole is tested, so zero still gives "0".
    for (int n = 0;; ++n) {
        if (n > 0 && n % 3 == 0) digits[--at] = ThousandSeparator.unicode();
        digits[--at] = char16_t(u'0' + whole % 10);
        if ((whole /= 10) == 0) break;
    }
    if (c < 0) digits[--at] = u'-';
    QString s(reinterpret_cast<const QChar*>(digits + at), 32 - at);
    // Cents hold two decimals, so further ones are zeros: 123 cents with four decimals give
    // "1,2300".
    if (decimals > 2) s += QString(decimals - 2, QLatin1Char('0'));
    return s;
}

QString FormatCurrency(Amount a)
{
    return EuroSign + QLatin1Char(' ') + FormatAmount(a);
}

QString FormatNumber(double v, int decimals)
{
    const bool neg = v < 0;
    const QString fixed = QString::number(std::fabs(v), 'f', decimals);
    const int dot = fixed.indexOf(QLatin1Char('.'));
    QString s = groupDigits(dot < 0 ? fixed : fixed.left(dot));
    if (dot >= 0)
        s += DecimalSeparator + fixed.mid(dot + 1);
    // A value that rounds to zero loses its minus: -0.001 with two decimals gives "0,00".
    return neg && fixed != QString::number(0.0, 'f', decimals) ? QLatin1Char('-') + s : s;
}

QString FormatDate(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString FormatTime(const QTime& t)
{
    return t.isValid() ? t.toString(QStringLiteral("hh.mm.ss")) : QString();
}

QString FormatDateTime(const QDateTime& dt)
{
    return dt.isValid() ? FormatDate(dt.date()) + QLatin1Char(' ') + FormatTime(dt.time()) : QString();
}

namespace {
// The whole number of the ASCII digits text[from, from + n), or -1 when one is not a digit.
int digitsAt(QStringView text, qsizetype from, qsizetype n)
{
    // The caller must keep the range inside the text. Ranges here are at most four digits, so v
    // cannot overflow.
    int v = 0;
    for (qsizetype i = from; i < from + n; ++i) {
        const char16_t ch = text[i].unicode();
        if (ch < u'0' || ch > u'9')
            return -1;
        v = v * 10 + (ch - u'0');
    }
    return v;
}

std::optional<QDate> validDate(int year, int month, int day)
{
    // QDate itself refuses days such as 31/02.
    const QDate d(year, month, day);
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}
} // namespace

// Read by hand: every stored call converts its dates, and a pattern match costs more than the call's own SQL.
std::optional<QDate> ParseDate(const QString& text)
{
    // d/m/yyyy or dd/mm/yyyy, blanks around it
    const QStringView t = QStringView(text).trimmed();
    const qsizetype first = t.indexOf(u'/');
    const qsizetype second = first < 0 ? -1 : t.indexOf(u'/', first + 1);
    // A missing slash leaves first or second at -1, which fails these tests before any character
    // is read. "1/2/2024" has slashes at 1 and 3 and leaves 8 - 3 - 1 = 4 characters for the year.
    if (first < 1 || first > 2 || second - first - 1 < 1 || second - first - 1 > 2 || t.size() - second - 1 != 4)
        return std::nullopt;
    const int day = digitsAt(t, 0, first), month = digitsAt(t, first + 1, second - first - 1), year = digitsAt(t, second + 1, 4);
    if (day < 0 || month < 0 || year < 0)
        return std::nullopt;
    return validDate(year, month, day);
}

std::optional<QDate> ParseIsoDate(const QString& text)
{
    // yyyy-mm-dd at the start; a time may follow
    const QStringView t = QStringView(text).trimmed();
    // The length is tested first because t[4] and t[7] must exist.
    if (t.size() < 10 || t[4] != u'-' || t[7] != u'-')
        return std::nullopt;
    const int year = digitsAt(t, 0, 4), month = digitsAt(t, 5, 2), day = digitsAt(t, 8, 2);
    if (year < 0 || month < 0 || day < 0)
        return std::nullopt;
    return validDate(year, month, day);
}

std::optional<QString> DisplayDateToIso(const QString& display)
{
    if (display.trimmed().isEmpty())
        return QString();
    const auto d = ParseDate(display);
    if (!d)
        return std::nullopt;
    return ToIsoDate(*d);
}

QString IsoDateToDisplay(const QString& iso)
{
    // Going through a QDate drops any time after the date and turns unreadable text into empty
    // text.
    const auto d = ParseIsoDate(iso);
    return d ? FormatDate(*d) : QString();
}

QString ToIsoDate(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

QString ToIsoTimestamp(const QDateTime& dt)
{
    return dt.isValid() ? dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
}

} // namespace corvan
