#include "platform/report/Value.h"

#include "core/base/Formats.h"
#include <QHash>
#include <QStringList>
#include <cmath>

namespace corvan::report {

QString Value::toText() const
{
    switch (m_type) {
    case ValueType::Null: return {};
    case ValueType::Text: return m_text;
    case ValueType::Integer: return QString::number(m_int);
    case ValueType::Amount: return corvan::FormatAmount(corvan::Amount::fromCents(m_int));
    case ValueType::Number: {
        QString s = QString::number(m_num, 'f', 6);
        while (s.contains(QLatin1Char('.')) && (s.endsWith(QLatin1Char('0')) || s.endsWith(QLatin1Char('.'))))
            s.chop(1);
        return s.replace(QLatin1Char('.'), QLatin1Char(','));
    }
    case ValueType::Date: return corvan::FormatDate(QDate::fromJulianDay(m_int));
    case ValueType::Bool: return m_int ? QStringLiteral("S") : QStringLiteral("N");
    }
    return {};
}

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
        if (t.contains(QLatin1Char(','))) { t.remove(QLatin1Char('.')); t.replace(QLatin1Char(','), QLatin1Char('.')); }
        return t.toDouble();
    }
    default: return 0;
    }
}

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

int Value::compare(const Value& a, const Value& b)
{
    if (a.isNull() || b.isNull())
        return (a.isNull() ? 0 : 1) - (b.isNull() ? 0 : 1);
    if (a.isNumeric() && b.isNumeric()) {
        if (a.m_type == ValueType::Number || b.m_type == ValueType::Number) {
            const double x = a.toDouble(), y = b.toDouble();
            return x < y ? -1 : (x > y ? 1 : 0);
        }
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
QString g_currencySymbol = Euro;

// One section of a Delphi-style number pattern: prefix, digits, suffix.
struct NumberPattern {
    QString prefix, suffix;
    int minInt = 1, minDec = 0, maxDec = 0;
    bool thousands = false;
};

QString unquote(const QString& s)
{
    QString out;
    QChar q;
    for (QChar c : s) {
        if (!q.isNull()) { if (c == q) q = QChar(); else out += c; continue; }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) { q = c; continue; }
        if (c == QLatin1Char('$'))
            out += g_currencySymbol;
        else
            out += c;
    }
    return out;
}

NumberPattern parseSection(const QString& sec)
{
    NumberPattern p;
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
    p.thousands = core.contains(QLatin1Char(','));
    const int dot = core.indexOf(QLatin1Char('.'));
    const QString ip = dot < 0 ? core : core.left(dot);
    const QString dp = dot < 0 ? QString() : core.mid(dot + 1);
    p.minInt = int(ip.count(QLatin1Char('0')));
    for (QChar c : dp) {
        if (c == QLatin1Char('0')) { ++p.maxDec; p.minDec = p.maxDec; }
        else if (c == QLatin1Char('#')) ++p.maxDec;
    }
    return p;
}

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

// Formats |v| by the pattern; amounts in exact integer arithmetic.
QString applyNumber(const Value& v, const NumberPattern& p, bool negative)
{
    QString intPart, decPart;
    if (v.type() == ValueType::Amount || v.type() == ValueType::Integer) {
        std::int64_t cents = v.type() == ValueType::Amount ? v.toAmount().cents() : v.toInt() * 100;
        if (cents < 0) cents = -cents;
        std::int64_t units = cents / 100, frac = cents % 100; // frac in hundredths
        if (p.maxDec < 2) {
            const std::int64_t div = p.maxDec == 1 ? 10 : 100;
            const std::int64_t r = (frac % div) * 2 >= div ? 1 : 0; // half away from zero
            frac = frac / div + r;
            if (p.maxDec == 0) { units += frac; frac = 0; }
            else if (frac >= 10) { units += 1; frac -= 10; }
            decPart = p.maxDec == 0 ? QString() : QString::number(frac);
        } else {
            decPart = QString::number(frac).rightJustified(2, QLatin1Char('0')) + QString(p.maxDec - 2, QLatin1Char('0'));
        }
        intPart = QString::number(units);
    } else {
        const QString fixed = QString::number(std::fabs(v.toDouble()), 'f', p.maxDec);
        const int dot = fixed.indexOf(QLatin1Char('.'));
        intPart = dot < 0 ? fixed : fixed.left(dot);
        decPart = dot < 0 ? QString() : fixed.mid(dot + 1);
    }
    while (decPart.size() > p.minDec && decPart.endsWith(QLatin1Char('0'))) decPart.chop(1);
    if (intPart == QLatin1String("0") && p.minInt == 0) intPart.clear();
    if (intPart.size() < p.minInt) intPart = intPart.rightJustified(p.minInt, QLatin1Char('0'));
    QString s = p.thousands ? group(intPart) : intPart;
    if (!decPart.isEmpty()) s += QLatin1Char(',') + decPart;
    if (s.isEmpty()) s = QStringLiteral("0");
    return (negative ? QStringLiteral("-") : QString()) + p.prefix + s + p.suffix;
}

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
    std::vector<NumberPattern> sections;
    std::vector<bool> given;
};

// A list prints the same few patterns on every row: each is parsed once per thread and currency sign.
const ParsedPattern& parsedPattern(const QString& format)
{
    thread_local QHash<QString, ParsedPattern> cache;
    thread_local QString symbol;
    if (symbol != g_currencySymbol) {
        cache.clear();
        symbol = g_currencySymbol;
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

bool isDatePattern(const QString& f)
{
    const QString l = f.toLower();
    return l.contains(QLatin1String("yy")) || l.contains(QLatin1String("dd")) || l == QLatin1String("mm/yyyy");
}

QString formatDatePattern(const QDate& d, const QString& f)
{
    static const char* months[] = {"gennaio", "febbraio", "marzo", "aprile", "maggio", "giugno", "luglio",
                                   "agosto", "settembre", "ottobre", "novembre", "dicembre"};
    QString out;
    const QString l = f.toLower();
    for (int i = 0; i < l.size();) {
        auto starts = [&](const char* t) { return l.mid(i).startsWith(QLatin1String(t)); };
        if (starts("yyyy")) { out += QString::number(d.year()).rightJustified(4, QLatin1Char('0')); i += 4; }
        else if (starts("yy")) { out += QString::number(d.year() % 100).rightJustified(2, QLatin1Char('0')); i += 2; }
        else if (starts("mmmm")) { out += QString::fromLatin1(months[d.month() - 1]); i += 4; }
        else if (starts("mm")) { out += QString::number(d.month()).rightJustified(2, QLatin1Char('0')); i += 2; }
        else if (starts("dd")) { out += QString::number(d.day()).rightJustified(2, QLatin1Char('0')); i += 2; }
        else { out += f[i]; ++i; }
    }
    return out;
}

} // namespace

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
    const QString f = format.trimmed();
    const QString l = f.toLower();
    if (l == QLatin1String("s/n"))
        return v.isNull() ? QString() : (v.toBool() ? QStringLiteral("S") : QStringLiteral("N"));
    if (isDatePattern(f)) {
        const QDate d = v.toDate();
        return d.isValid() ? formatDatePattern(d, f) : QString();
    }
    if (v.isNull())
        return {};
    if (l == QLatin1String("currency")) return corvan::FormatCurrency(v.toAmount());
    if (l == QLatin1String("amount")) return corvan::FormatAmount(v.toAmount());
    if (l == QLatin1String("integer")) return formatNumberPattern(Value(v.toInt()), QStringLiteral("#,0"));
    if (v.type() == ValueType::Text) {
        bool ok = false;
        v.toText().trimmed().toDouble(&ok);
        const Value num = ok ? Value(v.toText().trimmed().toDouble()) : Value(v.toAmount());
        if (!ok && !corvan::Amount::parse(v.toText())) return v.toText();
        return formatNumberPattern(num, f);
    }
    if (!v.isNumeric()) return v.toText();
    return formatNumberPattern(v, f);
}

QString currencySymbol() { return g_currencySymbol; }

void setCurrencySymbol(const QString& symbol) { g_currencySymbol = symbol; }

} // namespace corvan::report
