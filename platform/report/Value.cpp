/*
 * Converts report values from one type to another, adds, subtracts and orders them, and prints
 * them by format strings with a comma for decimals and a dot for thousands. formatValue sorts a
 * format into a kind, then hands the value to the date pieces, to the corvan formatters or, for
 * number patterns, through parsedPattern to applyNumber. Conversions report no failure: a type or
 * text that does not fit yields an empty result, zero, false or an invalid date. Format kinds and
 * parsed patterns are cached per thread, while the currency sign is one global that a
 * CurrencySymbolScope overrides on its own thread.
 */
#include "platform/report/Value.h"

#include "values/Formats.h"
#include <QHash>
#include <QStringList>
#include <cmath>

namespace corvan::report {

// m_int is read by type: the number itself for Integer, cents for Amount, a Julian day for Date,
// zero or not for Bool. Code that touches it directly has to check m_type first.
QString Value::toText() const
{
    switch (m_type) {
    case ValueType::Null: return {};
    case ValueType::Text: return m_text;
    case ValueType::Integer: return QString::number(m_int);
    case ValueType::Amount: return corvan::FormatAmount(corvan::Amount::fromCents(m_int));
    case ValueType::Number: {
        QString s = QString::number(m_num, 'f', 6);
        // Zeros go only while a point is left, so whole numbers keep theirs: "12.500000" becomes
        // "12.5", and "100.000000" stops at "100" once the point itself is chopped.
        while (s.contains(QLatin1Char('.')) && (s.endsWith(QLatin1Char('0')) || s.endsWith(QLatin1Char('.'))))
            s.chop(1);
        return s.replace(QLatin1Char('.'), QLatin1Char(','));
    }
    case ValueType::Date: return corvan::FormatDate(QDate::fromJulianDay(m_int));
    case ValueType::Bool: return m_int ? QStringLiteral("S") : QStringLiteral("N");
    }
    return {};
}

// Fractions are cut towards zero, not rounded: an Amount of -199 cents gives -1. Text must be a
// plain whole number, so "12,5" gives 0, as do Null and Date.
std::int64_t Value::toInt() const
{
    switch (m_type) {
    case ValueType::Integer: case ValueType::Bool: return m_int;
    case ValueType::Amount: return m_int / 100;
    case ValueType::Number: return static_cast<std::int64_t>(m_num);
    case ValueType::Text: return m_text.trimmed().toLongLong();
    default: return 0;
    }
}

double Value::toDouble() const
{
    switch (m_type) {
    case ValueType::Integer: case ValueType::Bool: return double(m_int);
    case ValueType::Amount: return double(m_int) / 100.0;
    case ValueType::Number: return m_num;
    case ValueType::Text: {
        QString t = m_text.trimmed();
        // A comma marks the text as written with decimal comma, so its dots are thousands:
        // "1.234,5" becomes 1234.5. Without a comma the dot is the decimal point, and "1.234"
        // stays 1.234.
        if (t.contains(QLatin1Char(','))) { t.remove(QLatin1Char('.')); t.replace(QLatin1Char(','), QLatin1Char('.')); }
        return t.toDouble();
    }
    default: return 0;
    }
}

// An Integer counts as whole euros here, not cents. A Number is rounded to the nearest cent with
// halves away from zero, so 0.125 gives 13 cents; text that does not parse gives a default Amount.
corvan::Amount Value::toAmount() const
{
    switch (m_type) {
    case ValueType::Amount: return corvan::Amount::fromCents(m_int);
    case ValueType::Integer: return corvan::Amount::fromEuros(m_int);
    case ValueType::Number: return corvan::Amount::fromCents(std::llround(m_num * 100.0));
    case ValueType::Text: return corvan::Amount::parse(m_text).value_or(corvan::Amount());
    default: return {};
    }
}

QDate Value::toDate() const
{
    if (m_type == ValueType::Date)
        return QDate::fromJulianDay(m_int);
    if (m_type == ValueType::Text) {
        if (auto d = corvan::ParseDate(m_text)) return *d;
        // The first ten characters hold an ISO date, so a text such as "2024-03-05T10:00" still
        // gives its day with the time cut off.
        if (auto d = corvan::ParseIsoDate(m_text.left(10))) return *d;
    }
    return {};
}

bool Value::toBool() const
{
    switch (m_type) {
    case ValueType::Bool: case ValueType::Integer: case ValueType::Amount: return m_int != 0;
    case ValueType::Number: return m_num != 0;
    case ValueType::Text: {
        const QString t = m_text.trimmed().toUpper();
        return t == QLatin1String("S") || t == QLatin1String("1") || t == QLatin1String("TRUE") || t == QLatin1String("SI") || t == QLatin1String("Y");
    }
    default: return false;
    }
}

// The order of the tests sets the result type. Null is neutral, so a running total can start from
// it; Text on either side turns the sum into concatenation; a Number turns an Amount into floating
// point; an Amount takes an Integer as euros.
Value operator+(const Value& a, const Value& b)
{
    if (a.m_type == ValueType::Null) return b;
    if (b.m_type == ValueType::Null) return a;
    if (a.m_type == ValueType::Text || b.m_type == ValueType::Text)
        return Value(a.toText() + b.toText());
    if (a.m_type == ValueType::Number || b.m_type == ValueType::Number)
        return Value(a.toDouble() + b.toDouble());
    if (a.m_type == ValueType::Amount || b.m_type == ValueType::Amount)
        return Value(a.toAmount() + b.toAmount());
    if (a.m_type == ValueType::Date && b.m_type == ValueType::Integer)
        return Value(a.toDate().addDays(b.m_int));
    return Value(a.toInt() + b.toInt());
}

// Two dates give the days from b to a, positive when a is later. A Null on the right leaves a as
// it is, but a Null on the left counts as zero: Null minus 5 is -5.
Value operator-(const Value& a, const Value& b)
{
    if (b.m_type == ValueType::Null) return a;
    if (a.m_type == ValueType::Date && b.m_type == ValueType::Date)
        return Value(std::int64_t(b.toDate().daysTo(a.toDate())));
    if (a.m_type == ValueType::Number || b.m_type == ValueType::Number)
        return Value(a.toDouble() - b.toDouble());
    if (a.m_type == ValueType::Amount || b.m_type == ValueType::Amount)
        return Value(a.toAmount() - b.toAmount());
    return Value(a.toInt() - b.toInt());
}

// Only the sign of the result counts, since the text comparison at the end may return numbers
// other than -1, 0 and 1. Null sorts before any other value and equals another Null.
int Value::compare(const Value& a, const Value& b)
{
    if (a.isNull() || b.isNull())
        return (a.isNull() ? 0 : 1) - (b.isNull() ? 0 : 1);
    if (a.isNumeric() && b.isNumeric()) {
        if (a.m_type == ValueType::Number || b.m_type == ValueType::Number) {
            const double x = a.toDouble(), y = b.toDouble();
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        // An Integer is raised to cents only when the other side is an Amount, so 5 equals an
        // Amount of 500. Two values of the same type are compared as stored, without a detour
        // through floating point.
        const std::int64_t x = a.m_type == ValueType::Amount ? a.m_int : a.m_int * (b.m_type == ValueType::Amount ? 100 : 1);
        const std::int64_t y = b.m_type == ValueType::Amount ? b.m_int : b.m_int * (a.m_type == ValueType::Amount ? 100 : 1);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (a.m_type == ValueType::Date || b.m_type == ValueType::Date) {
        const QDate x = a.toDate(), y = b.toDate();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (a.m_type == ValueType::Bool || b.m_type == ValueType::Bool)
        return int(a.toBool()) - int(b.toBool());
    if (a.isNumeric() != b.isNumeric()) {
        const Value& num = a.isNumeric() ? a : b;
        const Value& txt = a.isNumeric() ? b : a;
        bool ok = false;
        // Text meets a number as a number only if it reads as one with a decimal point. "12.50"
        // equals 12.5, while "12,5" fails this test and is compared as text.
        txt.m_text.trimmed().toDouble(&ok);
        if (ok) {
            const double x = a.toDouble(), y = b.toDouble();
            (void)num;
            return x < y ? -1 : (x > y ? 1 : 0);
        }
    }
    return QString::compare(a.toText(), b.toText(), Qt::CaseSensitive);
}

namespace {

const QString Euro = QString(QChar(0x20AC));
// Initialised from Euro, which therefore has to stay defined above it in this source.
QString g_currencySymbol = Euro;
// the sign of the report laid out on this thread, when it has one
thread_local std::optional<QString> t_reportSymbol;

// The sign of the report on this thread wins over the global one. Number patterns take their sign
// from here.
const QString& activeSymbol() { return t_reportSymbol ? *t_reportSymbol : g_currencySymbol; }

// One section of a Delphi-style number pattern: prefix, digits, suffix.
struct NumberPattern {
    QString prefix, suffix;
    // minInt is the width the whole part is padded to, and 0 lets a zero whole part vanish.
    // Decimals are rounded to maxDec, then trailing zeros are dropped down to minDec. "#,##0.0#"
    // gives minInt 1, minDec 1, maxDec 2 and thousands.
    int minInt = 1, minDec = 0, maxDec = 0;
    bool thousands = false;
};

// A null q means outside quotes. Quote marks are dropped and their content is copied untouched, so
// a "$" becomes the active currency sign only outside them.
QString unquote(const QString& s)
{
    QString out;
    QChar q;
    for (QChar c : s) {
        if (!q.isNull()) { if (c == q) q = QChar(); else out += c; continue; }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) { q = c; continue; }
        if (c == QLatin1Char('$'))
            out += activeSymbol();
        else
            out += c;
    }
    return out;
}

NumberPattern parseSection(const QString& sec)
{
    NumberPattern p;
    // first and last enclose the digit placeholders found outside quotes; a 0 or # inside quoted
    // text must not be taken for part of the number.
    int first = -1, last = -1;
    QChar q;
    for (int i = 0; i < sec.size(); ++i) {
        const QChar c = sec[i];
        if (!q.isNull()) { if (c == q) q = QChar(); continue; }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) { q = c; continue; }
        if (c == QLatin1Char('0') || c == QLatin1Char('#')) { if (first < 0) first = i; last = i; }
    }
    if (first < 0) { p.prefix = unquote(sec); p.minInt = 0; return p; }
    // separators right after the last digit still belong to the number ("#.0,")
    while (last + 1 < sec.size() && (sec[last + 1] == QLatin1Char(',') || sec[last + 1] == QLatin1Char('.'))) ++last;
    p.prefix = unquote(sec.left(first));
    p.suffix = unquote(sec.mid(last + 1));
    const QString core = sec.mid(first, last - first + 1);
    // Any comma within the number turns grouping on wherever it stands, so "#,0" groups in threads
    // of three just like "#,##0".
    p.thousands = core.contains(QLatin1Char(','));
    const int dot = core.indexOf(QLatin1Char('.'));
    const QString ip = dot < 0 ? core : core.left(dot);
    const QString dp = dot < 0 ? QString() : core.mid(dot + 1);
    p.minInt = int(ip.count(QLatin1Char('0')));
    for (QChar c : dp) {
        // A 0 also makes the # places before it mandatory: ".#0" ends with minDec 2 and maxDec 2,
        // ".0#" with 1 and 2.
        if (c == QLatin1Char('0')) { ++p.maxDec; p.minDec = p.maxDec; }
        else if (c == QLatin1Char('#')) ++p.maxDec;
    }
    return p;
}

// Expects bare digits without sign or decimals. A dot goes in wherever the digits still to come
// are a multiple of three: "1234567" becomes "1.234.567".
QString group(const QString& digits)
{
    QString out;
    const int n = digits.size();
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += QLatin1Char('.');
        out += digits[i];
    }
    return out;
}

// Formats |v| by the pattern; amounts in exact integer arithmetic, their digits put together in one
// buffer (a list formats several on every row).
QString applyNumber(const Value& v, const NumberPattern& p, bool negative)
{
    if (v.type() != ValueType::Amount && v.type() != ValueType::Integer) {
        // The sign is dropped here and comes back only through `negative`, so a section that
        // carries its own brackets or minus does not get a second one.
        const QString fixed = QString::number(std::fabs(v.toDouble()), 'f', p.maxDec);
        const int dot = fixed.indexOf(QLatin1Char('.'));
        QString intPart = dot < 0 ? fixed : fixed.left(dot);
        QString decPart = dot < 0 ? QString() : fixed.mid(dot + 1);
        while (decPart.size() > p.minDec && decPart.endsWith(QLatin1Char('0'))) decPart.chop(1);
        if (intPart == QLatin1String("0") && p.minInt == 0) intPart.clear();
        if (intPart.size() < p.minInt) intPart = intPart.rightJustified(p.minInt, QLatin1Char('0'));
        // Grouping comes after padding, so the filled-in zeros are grouped too: 12 under "0,000"
        // prints "0.012". The Amount and Integer path below does the same.
        QString s = p.thousands ? group(intPart) : intPart;
        if (!decPart.isEmpty()) s += QLatin1Char(',') + decPart;
        if (s.isEmpty()) s = QStringLiteral("0");
        return (negative ? QStringLiteral("-") : QString()) + p.prefix + s + p.suffix;
    }
    // Integers are scaled to hundredths so that they share the arithmetic of amounts.
    std::int64_t cents = v.type() == ValueType::Amount ? v.toAmount().cents() : v.toInt() * 100;
    // the magnitude unsigned: the most negative amount has none among the signed
    std::uint64_t magnitude = cents < 0 ? std::uint64_t(0) - std::uint64_t(cents) : std::uint64_t(cents);
    std::uint64_t units = magnitude / 100, frac = magnitude % 100; // frac in hundredths
    char dec[2];
    int decLen = 0; // the decimals before trailing zeros are dropped, beyond p.maxDec's two only zeros
    int extraZeros = 0;
    if (p.maxDec < 2) {
        const std::uint64_t div = p.maxDec == 1 ? 10 : 100;
        // With one decimal, 1235 cents has frac 35: the 5 rounds up and leaves 4, giving "12,4".
        // With 1296 cents frac reaches 10, which has to carry into the units and gives "13,0".
        const std::uint64_t r = (frac % div) * 2 >= div ? 1 : 0; // half away from zero
        frac = frac / div + r;
        if (p.maxDec == 0) { units += frac; frac = 0; }
        else if (frac >= 10) { units += 1; frac -= 10; }
        if (p.maxDec == 1) dec[decLen++] = char('0' + frac);
    } else {
        dec[decLen++] = char('0' + frac / 10);
        dec[decLen++] = char('0' + frac % 10);
        // Under "0.000#" an amount of 1250 cents has the digits "50" and two extra zeros. The
        // trimming below removes one of the four places, as minDec is 3, and "12,500" is printed.
        extraZeros = p.maxDec - 2;
    }
    // trailing zeros beyond the decimals the pattern demands go
    int total = decLen + extraZeros;
    while (total > p.minDec && (total > decLen || dec[total - 1] == '0')) --total;
    // Filled from the last digit to the first. An unsigned 64-bit number has at most 20 digits, so
    // the buffer holds any magnitude.
    char digits[24];
    int n = 0;
    do { digits[n++] = char('0' + units % 10); units /= 10; } while (units > 0);
    const bool zeroUnits = n == 1 && digits[0] == '0';
    int intLen = zeroUnits && p.minInt == 0 ? 0 : n;
    const int width = std::max(intLen, p.minInt);
    QString out;
    out.reserve(1 + int(p.prefix.size()) + width + width / 3 + 1 + total + int(p.suffix.size()));
    if (negative) out += QLatin1Char('-');
    out += p.prefix;
    // Marks where the number begins, after sign and prefix, so that the check below can tell when
    // no digit was written: zero under "#" then still prints "0".
    const int start = int(out.size());
    for (int i = 0; i < width; ++i) {
        if (p.thousands && i > 0 && (width - i) % 3 == 0) out += QLatin1Char('.');
        const int k = width - 1 - i; // the digit's place from the right
        out += QLatin1Char(k < intLen ? digits[k] : '0');
    }
    if (total > 0) {
        out += QLatin1Char(',');
        for (int i = 0; i < total; ++i) out += QLatin1Char(i < decLen ? dec[i] : '0');
    }
    if (int(out.size()) == start) out += QLatin1Char('0');
    out += p.suffix;
    return out;
}

// Semicolons inside quotes do not split, and the quotes are kept because parseSection needs them.
// The list has at least one entry, even for an empty format, so sections[0] can be read without a
// check.
QStringList splitSections(const QString& f)
{
    QStringList out;
    QString cur;
    QChar q;
    for (QChar c : f) {
        if (!q.isNull()) { if (c == q) q = QChar(); cur += c; continue; }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) { q = c; cur += c; continue; }
        if (c == QLatin1Char(';')) { out << cur; cur.clear(); continue; }
        cur += c;
    }
    out << cur;
    return out;
}

// The sections of a number pattern (positive;negative;zero), each parsed; an empty one is not given.
struct ParsedPattern {
    // The two vectors run in parallel: given[i] tells whether sections[i] had any text in the
    // format.
    std::vector<NumberPattern> sections;
    std::vector<bool> given;
};

// A list prints the same few patterns on every row: each is parsed once per thread and currency sign.
const ParsedPattern& parsedPattern(const QString& format)
{
    // The returned reference points into this cache, so it is to be used before the next call,
    // which may insert or clear.
    thread_local QHash<QString, ParsedPattern> cache;
    thread_local QString symbol;
    // Parsed prefixes and suffixes already contain the currency sign, so a change of sign makes
    // the whole cache stale.
    if (symbol != activeSymbol()) {
        cache.clear();
        symbol = activeSymbol();
    }
    auto it = cache.find(format);
    if (it == cache.end()) {
        ParsedPattern p;
        for (const QString& sec : splitSections(format)) {
            p.sections.push_back(parseSection(sec));
            p.given.push_back(!sec.isEmpty());
        }
        it = cache.insert(format, std::move(p));
    }
    return *it;
}

// An amount of -500 cents under "#,##0.00;(#,##0.00)" uses the second section and prints "(5,00)",
// without a minus. If that section is absent or empty, the first one is used with a minus:
// "-5,00". Zero takes the third section if given, otherwise the first.
QString formatNumberPattern(const Value& v, const QString& format)
{
    const ParsedPattern& p = parsedPattern(format);
    const bool neg = Value::compare(v, Value(0)) < 0;
    const bool zero = Value::compare(v, Value(0)) == 0;
    if (zero && p.sections.size() >= 3 && p.given[2])
        return applyNumber(v, p.sections[2], false);
    if (neg && p.sections.size() >= 2 && p.given[1])
        return applyNumber(v, p.sections[1], false);
    return applyNumber(v, p.sections[0], neg);
}

// Case does not matter. A month alone, such as "mmmm", does not count as a date pattern; a year or
// a day has to be there too.
bool isDatePattern(const QString& f)
{
    const QString l = f.toLower();
    return l.contains(QLatin1String("yy")) || l.contains(QLatin1String("dd")) || l == QLatin1String("mm/yyyy");
}

// A date pattern as its pieces: the year in four or two digits, the month's name or number, the day,
// or a character of its own.
struct DatePiece {
    enum Kind { Year4, Year2, MonthName, Month, Day, Literal } kind;
    // Filled for Literal pieces alone; the other kinds leave it null.
    QChar literal;
};

std::vector<DatePiece> parseDatePattern(const QString& f)
{
    std::vector<DatePiece> out;
    const QString l = f.toLower();
    for (int i = 0; i < l.size();) {
        auto starts = [&](const char* t) { return QStringView(l).mid(i).startsWith(QLatin1String(t)); };
        // Longer codes are tried before their shorter beginnings, otherwise "yyyy" would be read
        // as two short years and "mmmm" as two month numbers. Literals are taken from f, not from
        // the lower-cased copy, to keep their case.
        if (starts("yyyy")) { out.push_back({DatePiece::Year4, {}}); i += 4; }
        else if (starts("yy")) { out.push_back({DatePiece::Year2, {}}); i += 2; }
        else if (starts("mmmm")) { out.push_back({DatePiece::MonthName, {}}); i += 4; }
        else if (starts("mm")) { out.push_back({DatePiece::Month, {}}); i += 2; }
        else if (starts("dd")) { out.push_back({DatePiece::Day, {}}); i += 2; }
        else { out.push_back({DatePiece::Literal, f[i]}); ++i; }
    }
    return out;
}

// Digits of a non-negative number, at least `width` of them.
void appendDigits(QString& out, int n, int width)
{
    char buf[16];
    int k = 0;
    // Digits come out last first, so the padding is written before they are copied back in
    // reverse: 5 with width 2 gives "05".
    do { buf[k++] = char('0' + n % 10); n /= 10; } while (n > 0 && k < 15);
    for (int i = k; i < width; ++i) out += QLatin1Char('0');
    while (k > 0) out += QLatin1Char(buf[--k]);
}

// Needs a valid date: an invalid one leaves month at 0 and would index months out of range.
// formatValue checks this before calling.
QString formatDate(const QDate& d, const std::vector<DatePiece>& pieces)
{
    static const char* months[] = {"gennaio", "febbraio", "marzo", "aprile", "maggio", "giugno", "luglio",
                                   "agosto", "settembre", "ottobre", "novembre", "dicembre"};
    int year = 0, month = 0, day = 0;
    d.getDate(&year, &month, &day);
    QString out;
    out.reserve(int(pieces.size()) + 8);
    for (const DatePiece& p : pieces)
        switch (p.kind) {
        case DatePiece::Year4:
            if (year < 0) out += QString::number(year).rightJustified(4, QLatin1Char('0'));
            else appendDigits(out, year, 4);
            break;
        case DatePiece::Year2:
            if (year < 0) out += QString::number(year % 100).rightJustified(2, QLatin1Char('0'));
            else appendDigits(out, year % 100, 2);
            break;
        case DatePiece::MonthName: out += QLatin1String(months[month - 1]); break;
        case DatePiece::Month: appendDigits(out, month, 2); break;
        case DatePiece::Day: appendDigits(out, day, 2); break;
        case DatePiece::Literal: out += p.literal; break;
        }
    return out;
}

// What a format says, worked out once for each format a list prints on every row.
struct FormatKind {
    // Pattern is the fallback for any format that matches none of the known words and is no date.
    // `date` is filled for the Date kind alone.
    enum Kind { YesNo, Date, Currency, Amount, Integer, Pattern } kind = Pattern;
    QString trimmed;
    std::vector<DatePiece> date;
};

const FormatKind& formatKind(const QString& format)
{
    // Keyed by the format as given, before trimming. Unlike the parsed patterns, these entries
    // hold nothing that depends on the currency sign, so they outlive a change of it.
    thread_local QHash<QString, FormatKind> cache;
    auto it = cache.constFind(format);
    if (it != cache.constEnd())
        return *it;
    FormatKind k;
    k.trimmed = format.trimmed();
    const QString l = k.trimmed.toLower();
    if (l == QLatin1String("s/n")) k.kind = FormatKind::YesNo;
    else if (isDatePattern(k.trimmed)) { k.kind = FormatKind::Date; k.date = parseDatePattern(k.trimmed); }
    else if (l == QLatin1String("currency")) k.kind = FormatKind::Currency;
    else if (l == QLatin1String("amount")) k.kind = FormatKind::Amount;
    else if (l == QLatin1String("integer")) k.kind = FormatKind::Integer;
    return *cache.insert(format, std::move(k));
}

} // namespace

// True for the three number words and for patterns with a 0 or # that are not dates. "s/n" and
// date patterns give false.
bool isNumberFormat(const QString& format)
{
    const QString f = format.trimmed().toLower();
    if (f == QLatin1String("currency") || f == QLatin1String("amount") || f == QLatin1String("integer"))
        return true;
    return !isDatePattern(f) && (f.contains(QLatin1Char('0')) || f.contains(QLatin1Char('#')));
}

QString formatValue(const Value& v, const QString& format)
{
    if (format.isEmpty())
        return v.toText();
    const FormatKind& k = formatKind(format);
    switch (k.kind) {
    // Yes/no and date formats deal with Null themselves and leave it blank. A value that gives no
    // valid date also prints blank, not its original text.
    case FormatKind::YesNo: return v.isNull() ? QString() : (v.toBool() ? QStringLiteral("S") : QStringLiteral("N"));
    case FormatKind::Date: {
        const QDate d = v.toDate();
        return d.isValid() ? formatDate(d, k.date) : QString();
    }
    default: break;
    }
    // From here on a missing value prints as nothing, where the conversions below would turn it
    // into a zero.
    if (v.isNull())
        return {};
    switch (k.kind) {
    case FormatKind::Currency: return corvan::FormatCurrency(v.toAmount());
    case FormatKind::Amount: return corvan::FormatAmount(v.toAmount());
    // The value is cut to a whole number before it is grouped: 1234.9 prints "1.234".
    case FormatKind::Integer: return formatNumberPattern(Value(v.toInt()), QStringLiteral("#,0"));
    default: break;
    }
    const QString& f = k.trimmed;
    if (v.type() == ValueType::Text) {
        bool ok = false;
        v.toText().trimmed().toDouble(&ok);
        // Text that reads as a number with a decimal point is used as such; other text is tried as
        // an amount. If that fails as well, the next line returns the text unchanged, so words in
        // a numeric column survive.
        const Value num = ok ? Value(v.toText().trimmed().toDouble()) : Value(v.toAmount());
        if (!ok && !corvan::Amount::parse(v.toText())) return v.toText();
        return formatNumberPattern(num, f);
    }
    if (!v.isNumeric()) return v.toText();
    return formatNumberPattern(v, f);
}

// Returns the global sign, even while a CurrencySymbolScope has another one in force on this
// thread.
QString currencySymbol() { return g_currencySymbol; }

void setCurrencySymbol(const QString& symbol) { g_currencySymbol = symbol; }

// Saves the sign in force before replacing it. An empty optional changes nothing, so a nested
// scope without a sign keeps the outer one. Scopes must end in reverse order and on the thread
// that opened them, because the override is thread-local.
CurrencySymbolScope::CurrencySymbolScope(const std::optional<QString>& symbol)
    : m_outer(t_reportSymbol)
{
    if (symbol)
        t_reportSymbol = symbol;
}

CurrencySymbolScope::~CurrencySymbolScope() { t_reportSymbol = m_outer; }

} // namespace corvan::report
