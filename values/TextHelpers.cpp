/*
 * Converts and rounds numbers, and handles dates, text positions, line ends, version numbers and
 * Windows-1252 bytes. Amount parsing and rounding work in 128-bit integers, so that decimal
 * results are exact and overflow is caught before narrowing to 64 bits where a limit is checked.
 * Rounding of doubles first turns both numbers into decimals, and falls back to long double when
 * these do not fit. The Windows-1252 routines share one table for both directions.
 */
#include "values/TextHelpers.h"
#include "values/Errors.h"

#include <QCoreApplication>
#include <QStringList>
#include <QSysInfo>
#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace corvan {

// The enclosing quotes are left to the caller: l'atto becomes l''atto.
QString QuoteSqlText(const QString& text)
{
    QString out = text;
    out.replace(QLatin1Char('\''), QStringLiteral("''"));
    return out;
}

QString BlankEmptyDate(const QString& text)
{
    return text == EmptyDateMask ? QString() : text;
}

QString DateToText(const QDate& date)
{
    if (!date.isValid())
        return QString();
    return QStringLiteral("%1/%2/%3")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.year(), 4, 10, QLatin1Char('0'));
}

namespace {

// The digits and commas of the text as a non-negative number with the given decimals (half up).
std::int64_t digitsAndCommasToScaled(const QString& text, int decimals)
{
    QString kept;
    kept.reserve(text.size());
    for (QChar c : text)
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char(','))
            kept.append(c);
    if (kept.isEmpty())
        return 0;
    const auto fail = [&text]() {
        return ConversionError(QStringLiteral("'%1' non è un importo valido").arg(text));
    };
    const int comma = kept.indexOf(QLatin1Char(','));
    if (comma >= 0 && kept.indexOf(QLatin1Char(','), comma + 1) >= 0)
        throw fail();
    // A comma needs a digit on one side only: ",5" and "5," are both read.
    if (kept == QLatin1String(","))
        throw fail();
    const QString intPart = comma >= 0 ? kept.left(comma) : kept;
    const QString fracPart = comma >= 0 ? kept.mid(comma + 1) : QString();

    // The wider type lets a value pass the 64-bit limit and still be compared with it. The check
    // after each digit stops a long text before it could overflow 128 bits too.
    const __int128 limit = std::numeric_limits<std::int64_t>::max();
    __int128 value = 0;
    for (QChar c : intPart) {
        value = value * 10 + (c.unicode() - '0');
        if (value > limit)
            throw fail();
    }
    // Missing decimals count as zeros: "1,5" with four decimals becomes 15000.
    for (int i = 0; i < decimals; ++i)
        value = value * 10 + (i < fracPart.size() ? fracPart[i].unicode() - '0' : 0);
    // Only the first dropped digit decides. With two decimals "0,125" gives 12, then the 5 makes
    // it 13. The carry can pass the limit, hence the second check below.
    if (fracPart.size() > decimals && fracPart[decimals] >= QLatin1Char('5'))
        ++value;
    if (value > limit)
        throw fail();
    return static_cast<std::int64_t>(value);
}

} // namespace

std::int64_t TextToNumber4(const QString& text)
{
    return digitsAndCommasToScaled(text, 4);
}

// Rounds in one step from the text, so the third decimal alone decides: "0,12495" is 12 cents.
Amount TextToAmount(const QString& text)
{
    return Amount::fromCents(digitsAndCommasToScaled(text, 2));
}

QString PadLeft(const QString& text, int length, QChar fill)
{
    if (text.size() >= length)
        return text;
    return QString(length - text.size(), fill) + text;
}

int PosFrom(const QString& sought, const QString& text, int start)
{
    if (sought.isEmpty() || start < 1 || start > text.size())
        return 0;
    // indexOf counts from 0 and answers -1 when nothing is found, so adding 1 gives both the
    // position and the 0 for not found.
    return text.indexOf(sought, start - 1) + 1;
}

namespace {

using i128 = __int128;

// C++ division cuts towards zero; this one goes down: -7 / 2 is -4, not -3. The remainder taken
// from it is therefore never negative.
i128 floorDiv(i128 n, i128 d) // d > 0
{
    i128 q = n / d;
    if (n % d != 0 && n < 0)
        --q;
    return q;
}

// The whole number that the quotient num / den (den > 0) rounds to in the given mode.
i128 roundQuotient(QChar mode, i128 num, i128 den)
{
    const i128 fl = floorDiv(num, den);
    // Rounding down is the floor for negative quotients too: -2.5 gives -3.
    if (mode == QLatin1Char('I'))
        return fl;
    const i128 rem = num - fl * den; // 0 <= rem < den
    if (mode == QLatin1Char('S'))
        return rem == 0 ? fl : fl + 1;
    // "A": a positive quotient whose first decimal digit is 5 goes up, the rest to the nearest.
    if (num > 0 && (rem * 10 / den) == 5)
        return fl + 1;
    if (rem * 2 < den)
        return fl;
    if (rem * 2 > den)
        return fl + 1;
    // Only exact halves of negative quotients arrive here, as positive ones went up above. The
    // even neighbour wins: -2.5 gives -2, and -3.5 gives -4.
    return (fl % 2 == 0) ? fl : fl + 1;
}

// Callers take mode[0] only after this check, which also rules out an empty mode.
bool isRoundingMode(const QString& mode)
{
    return mode == QLatin1String("A") || mode == QLatin1String("I") || mode == QLatin1String("S");
}

// A double as the shortest decimal that reads back as it: mantissa x 10^exponent.
struct Decimal {
    i128 mantissa = 0;
    int exponent = 0;
};

// Reads the digits back from the scientific text: 2.45 prints as 2.45e+00, so the mantissa is 245
// and the exponent 0 - 2 = -2. Returns false for infinities and NaN, which have no such form.
bool toDecimal(double v, Decimal& out)
{
    if (!std::isfinite(v))
        return false;
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    if (res.ec != std::errc())
        return false;
    const char* p = buf;
    bool neg = false;
    if (*p == '-') {
        neg = true;
        ++p;
    }
    i128 m = 0;
    int fracDigits = 0;
    bool inFrac = false;
    for (; p < res.ptr && *p != 'e'; ++p) {
        if (*p == '.') {
            inFrac = true;
            continue;
        }
        m = m * 10 + (*p - '0');
        if (inFrac)
            ++fracDigits;
    }
    int exp = 0;
    // from_chars accepts a minus sign but no plus, so the plus is skipped.
    if (p < res.ptr && *p == 'e')
        std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), res.ptr, exp);
    out.mantissa = neg ? -m : m;
    out.exponent = exp - fracDigits;
    return true;
}

i128 pow10(int n)
{
    i128 r = 1;
    while (n-- > 0)
        r *= 10;
    return r;
}

// The fallback for values that the integer path cannot hold. It rounds the binary quotient, so it
// does not keep the decimal exactness of that path.
double roundLongDouble(QChar mode, long double value, long double unit)
{
    long double q = value / unit;
    if (mode == QLatin1Char('I')) {
        q = std::floor(q);
    } else if (mode == QLatin1Char('S')) {
        q = std::ceil(q);
    } else {
        const long double fl = std::floor(q);
        if (q > 0 && static_cast<int>(std::floor((q - fl) * 10)) == 5)
            q = fl + 1;
        else
            q = std::nearbyint(q); // the default rounding mode: halves to even
    }
    return static_cast<double>(unit * q);
}

} // namespace

double RoundToMultiple(const QString& mode, double value, double unit)
{
    if (unit == 0)
        throw std::invalid_argument("RoundToMultiple: unit is zero");
    if (!isRoundingMode(mode))
        return value;
    const QChar m = mode[0];
    Decimal v, u;
    if (!toDecimal(value, v) || !toDecimal(unit, u))
        return roundLongDouble(m, value, unit);
    // Both on one exponent, then the quotient is exact in integers. Far-apart magnitudes do not fit
    // and are left to long double.
    const int e = std::min(v.exponent, u.exponent);
    // A shortest decimal has at most 17 digits; scaled by up to 10^19 it stays below 10^36. A
    // 128-bit integer holds about 1.7 x 10^38, which leaves room for the remainder times ten in
    // roundQuotient.
    if (v.exponent - e > 19 || u.exponent - e > 19)
        return roundLongDouble(m, value, unit);
    // For 2.45 and unit 1 the common exponent is -2, so num is 245 and den 100. Mode "A" finds
    // quotient 2 and remainder 45, whose first decimal is 4, and stays at 2.
    i128 num = v.mantissa * pow10(v.exponent - e);
    i128 den = u.mantissa * pow10(u.exponent - e);
    // roundQuotient needs a positive divisor; turning both signs leaves the quotient as it was.
    if (den < 0) {
        num = -num;
        den = -den;
    }
    const i128 q = roundQuotient(m, num, den);
    i128 product;
    if (__builtin_mul_overflow(q, u.mantissa, &product))
        return roundLongDouble(m, value, unit);
    // Written out as decimal text so that the double read back is the nearest to the exact result.
    const bool neg = product < 0;
    i128 a = neg ? -product : product;
    std::string digits;
    // The loop body runs at least once, so that a zero product still writes a "0".
    do {
        digits.insert(digits.begin(), char('0' + int(a % 10)));
        a /= 10;
    } while (a > 0);
    // The product counts units of the unit's own exponent: 0.3 to a multiple of 0.1 gives 3 and
    // the text "3e-1". Without a decimal point, strtod reads it alike in every locale.
    const std::string text = (neg ? "-" : "") + digits + "e" + std::to_string(u.exponent);
    return std::strtod(text.c_str(), nullptr);
}

Amount RoundToMultiple(const QString& mode, Amount value, Amount unit)
{
    if (unit.isZero())
        throw std::invalid_argument("RoundToMultiple: unit is zero");
    if (!isRoundingMode(mode))
        return value;
    // Cents are whole already, so no decimal conversion is needed: 12,50 in mode "S" to a unit of
    // 1,00 is 1250 / 100, rounded up to 13, hence 1300 cents.
    i128 num = value.cents();
    i128 den = unit.cents();
    if (den < 0) {
        num = -num;
        den = -den;
    }
    return Amount::fromCents(static_cast<std::int64_t>(roundQuotient(mode[0], num, den) * unit.cents()));
}

// A text of blanks alone comes back empty. The no-break space U+00A0 lies above the limit and
// stays.
QString TrimBlanksAndControls(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first].unicode() <= 0x20)
        ++first;
    while (last > first && text[last - 1].unicode() <= 0x20)
        --last;
    return text.mid(first, last - first);
}

QList<QByteArray> SplitLines(const QByteArray& bytes)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char c = bytes.at(i);
        if (c != '\r' && c != '\n')
            continue;
        lines << bytes.mid(start, i - start);
        // The LF of a CR LF pair is skipped here, or it would end a second, empty line.
        if (c == '\r' && i + 1 < size && bytes.at(i + 1) == '\n')
            ++i;
        start = i + 1;
    }
    // Adds a last line that has no end of its own. "a\n\nb" gives "a", "" and "b", while "a\n"
    // gives "a" alone.
    if (start < size)
        lines << bytes.mid(start);
    return lines;
}

bool HasLineEnd(QStringView text)
{
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
}

QString GetLocalComputerName()
{
    return QSysInfo::machineHostName().left(15);
}

namespace {

// Gives four parts or none: "1.2" becomes 1, 2, 0, 0, while a fifth part, an empty part or a sign
// other than a digit empties the whole result.
QStringList versionNumbers()
{
    QString version = QCoreApplication::applicationVersion();
#ifdef CORVAN_VERSION
    if (version.isEmpty())
        version = QStringLiteral(CORVAN_VERSION);
#endif
    version = version.trimmed();
    if (version.isEmpty())
        return {};
    QStringList parts = version.split(QLatin1Char('.'));
    if (parts.size() > 4)
        return {};
    for (const QString& p : parts) {
        if (p.isEmpty())
            return {};
        for (QChar c : p)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return {};
    }
    while (parts.size() < 4)
        parts.append(QStringLiteral("0"));
    return parts;
}

} // namespace

QString GetProgramVersion()
{
    return versionNumbers().join(QLatin1Char('.'));
}

QString GetProgramVersionDigits()
{
    return versionNumbers().join(QString());
}

namespace {
// 0x80-0x9F of Windows-1252 hold typographic marks where Latin-1 has control codes (0: unassigned)
constexpr char16_t kWindows1252High[32] = { 0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0, 0x017D, 0, 0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153,
    0, 0x017E, 0x0178 };
} // namespace

int Windows1252Byte(char32_t u)
{
    // These ranges have the same numbers in both sets. For the rest, the index in the table plus
    // 0x80 is the byte.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return int(u);
    for (int i = 0; i < 32; ++i)
        if (kWindows1252High[i] && kWindows1252High[i] == u)
            return 0x80 + i;
    return -1;
}

// Goes by UTF-16 units, so a character beyond U+FFFF, held as two surrogates, becomes two question
// marks.
QByteArray ToWindows1252(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        const int b = Windows1252Byte(ch.unicode());
        out.append(b < 0 ? '?' : char(b));
    }
    return out;
}

QString FromWindows1252(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = uchar(c);
        // A zero entry marks an unassigned byte, which then keeps its own number as the character.
        const char16_t high = b >= 0x80 && b < 0xA0 ? kWindows1252High[b - 0x80] : 0;
        out.append(QChar(high ? high : char16_t(b)));
    }
    return out;
}

QByteArray ToWindows1252WithReferences(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    // Whole code points are needed here: U+1F600 must become the single reference "&#128512;", not
    // one for each surrogate. Markup signs such as '&' and '<' pass unchanged, so text that must
    // not act as HTML has to be escaped beforehand.
    for (const char32_t u : text.toUcs4()) {
        const int b = Windows1252Byte(u);
        if (b < 0)
            out += "&#" + QByteArray::number(quint32(u)) + ';';
        else
            out.append(char(b));
    }
    return out;
}

} // namespace corvan
