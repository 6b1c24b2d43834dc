/*
 * Converts, formats, calculates and compares the engine's tagged values. VAdd, VSub and VMul take
 * quick paths for common kinds and hand the rest to Arith, which brings both operands to a numeric
 * kind through Numeric and chooses integer, currency or floating arithmetic by ClassOf. Dates are
 * day serials held as doubles, and currency is a whole number of cents. Null passes through
 * arithmetic, while a failed conversion throws EConvertError and a failed calculation throws
 * EMathError.
 */
#include "expressions/ExprValue.h"
#include "expressions/ExprErrors.h"
#include "expressions/ObjectTable.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cmath>
#include <limits>

namespace corvan::expr {

namespace {

// Day 0 of the date serials is 30/12/1899, so 31/12/1899 is 1 and 1/1/1900 is 2. The date
// conversions below share this base, and stored serials would change meaning if it moved.
const qint64 SerialBase = QDate(1899, 12, 30).toJulianDay();

// Being noreturn, it can end a branch of a value-returning function without a dummy return.
[[noreturn]] void ConvFail(const Value& v, const char* to)
{
    throw EConvertError(QStringLiteral("Could not convert variant of type (%1) into type (%2)").arg(v.typeName(), QLatin1String(to)));
}

// Number class of an operand of arithmetic.
enum NumClass { NcInt, NcCurrency, NcDate, NcDouble };

// Reads a text operand of arithmetic as a number.
Value TextAsNumber(const QString& s)
{
    // Whole numbers are tried first so that text like "12" keeps integer arithmetic. "1,5" fails
    // here and becomes a Double, and text that is neither throws.
    bool ok = false;
    qint64 i = s.trimmed().toLongLong(&ok);
    if (ok) return Value::fromInt(i, (i >= INT32_MIN && i <= INT32_MAX) ? IntSub::Int32 : IntSub::Int64);
    double d = 0;
    if (LocaleTextToDouble(s, d)) return Value::fromDouble(d);
    ConvFail(Value::fromString(s), "Double");
}

// Brings a to a numeric kind (text converted, empty is 0, boolean -1/0).
const Value& Numeric(const Value& a, Value& tmp)
{
    // The result refers either to a itself or to tmp, so both must outlive its use. Null and
    // arrays end in the throw, which is why callers deal with Null before they come here.
    switch (a.kind()) {
    case VKind::Integer: case VKind::Double: case VKind::Currency: case VKind::Date: return a;
    case VKind::Empty: tmp.setInt(0); return tmp;
    case VKind::Boolean: tmp.setInt(a.boolRaw() ? -1 : 0); return tmp;
    case VKind::Object: tmp.setInt(a.intRaw()); return tmp;
    case VKind::String: tmp = TextAsNumber(a.stringRaw()); return tmp;
    default: ConvFail(a, "Double");
    }
}

// Meant for the output of Numeric, where Integer is the one kind left for the default branch; a
// raw String or Boolean would be classed as an integer too.
NumClass ClassOf(const Value& v)
{
    switch (v.kind()) {
    case VKind::Double: return NcDouble;
    case VKind::Currency: return NcCurrency;
    case VKind::Date: return NcDate;
    default: return NcInt;
    }
}

double NumAsDouble(const Value& v)
{
    switch (v.kind()) {
    case VKind::Integer: return double(v.intRaw());
    case VKind::Currency: return double(v.intRaw()) / 100.0;
    default: return v.doubleRaw();
    }
}

// Callers come here after ruling out Double and Date, so what is not Currency is an Integer: 3
// becomes 300 cents.
std::int64_t NumAsCents(const Value& v)
{
    if (v.kind() == VKind::Currency) return v.intRaw();
    return v.intRaw() * 100;
}

// The subtype follows the size of the result and not the operands: two Bytes add up to an Int32,
// and 2147483648 is an Int64.
void SetIntResult(Value& r, std::int64_t i)
{
    r.setInt(i, (i >= INT32_MIN && i <= INT32_MAX) ? IntSub::Int32 : IntSub::Int64);
}

// Adds half a unit and lets the cast cut off the fraction: 12.5 becomes 13 and -12.5 becomes -13.
// The caller must keep v within the 64-bit range.
std::int64_t RoundHalfAway(long double v)
{
    return std::int64_t(v < 0 ? v - 0.5L : v + 0.5L);
}

// Ties go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Callers check the range first,
// because casting a double that does not fit int64 is undefined.
std::int64_t RoundHalfEven(double v)
{
    double r = std::nearbyint(v); // default rounding mode: to nearest, ties to even
    return std::int64_t(r);
}

enum class Op { Add, Sub, Mul };

// Two integers stay integers, a Double or Date on either side makes the calculation floating, and
// what remains is currency with currency or integer. The operands are read before r is written, so
// r may be one of them.
void Arith(Op op, const Value& a0, const Value& b0, Value& r)
{
    // Null has to be caught before Numeric, which would throw on it.
    if (a0.isNull() || b0.isNull()) { r.setNull(); return; }
    Value ta, tb;
    const Value& a = Numeric(a0, ta);
    const Value& b = Numeric(b0, tb);
    NumClass ca = ClassOf(a), cb = ClassOf(b);
    if (ca == NcInt && cb == NcInt) {
        std::int64_t x = a.intRaw(), y = b.intRaw(), z = 0;
        bool ovf = false;
        switch (op) {
        case Op::Add: ovf = __builtin_add_overflow(x, y, &z); break;
        case Op::Sub: ovf = __builtin_sub_overflow(x, y, &z); break;
        case Op::Mul: ovf = __builtin_mul_overflow(x, y, &z); break;
        }
        // An integer result too large for 64 bits is calculated again as a Double, whereas a
        // currency overflow further down throws.
        if (ovf) {
            double d = op == Op::Add ? double(x) + double(y) : op == Op::Sub ? double(x) - double(y) : double(x) * double(y);
            r.setDouble(CheckedFloat(d));
        } else {
            SetIntResult(r, z);
        }
        return;
    }
    if (ca == NcDouble || cb == NcDouble || ca == NcDate || cb == NcDate) {
        double x = NumAsDouble(a), y = NumAsDouble(b);
        double z = op == Op::Add ? x + y : op == Op::Sub ? x - y : x * y;
        z = CheckedFloat(z);
        // A date shifted by a number stays a date: 31/12/1899 plus 1 is 1/1/1900. Date plus date,
        // date minus date, number minus date and products are plain Doubles.
        bool dateResult = (op == Op::Add && (ca == NcDate) != (cb == NcDate))
            || (op == Op::Sub && ca == NcDate && cb != NcDate);
        if (dateResult) r.setDate(z); else r.setDouble(z);
        return;
    }
    // currency with currency or integer
    std::int64_t x = NumAsCents(a), y = NumAsCents(b), z = 0;
    bool ovf = false;
    switch (op) {
    case Op::Add: ovf = __builtin_add_overflow(x, y, &z); break;
    case Op::Sub: ovf = __builtin_sub_overflow(x, y, &z); break;
    case Op::Mul: {
        // Both currency factors carry a scale of 100, so the product is divided by 100 once, with
        // half a cent rounded away from zero: 1,50 times 2,25 is 150 * 225 = 33750, which gives
        // 337 with remainder 50 and so 338 cents. The 128-bit product leaves room for the range
        // test that follows.
        __int128 p;
        if (ca == NcCurrency && cb == NcCurrency) {
            p = __int128(x) * y;
            __int128 q = p / 100, rem = p % 100;
            if (rem >= 50) ++q; else if (rem <= -50) --q;
            p = q;
        } else {
            // An integer factor is used unscaled, so 1,50 times 3 is 150 * 3 = 450 cents with
            // nothing to round.
            p = __int128(ca == NcCurrency ? x : y) * (ca == NcCurrency ? b.intRaw() : a.intRaw());
        }
        ovf = p > INT64_MAX || p < INT64_MIN;
        z = std::int64_t(p);
        break;
    }
    }
    if (ovf) throw EMathError(QString::fromLatin1(msg::Overflow));
    r.setCurrency(Amount::fromCents(z));
}

} // namespace

Value Value::fromArray(std::shared_ptr<VarArray> a)
{
    Value v;
    v.setArray(std::move(a));
    return v;
}

// Keeps NaN and infinity out of results by throwing; divide merely selects the message used for an
// infinity.
double CheckedFloat(double v, bool divide)
{
    if (std::isnan(v)) throw EMathError(QString::fromLatin1(msg::InvalidOp));
    if (std::isinf(v)) throw EMathError(QString::fromLatin1(divide ? msg::FloatDivByZero : msg::Overflow));
    return v;
}

double DateToSerial(int y, int m, int d)
{
    QDate date(y, m, d);
    if (!date.isValid()) throw EConvertError(QStringLiteral("Invalid argument to date encode"));
    return double(date.toJulianDay() - SerialBase);
}

bool SerialToDate(double serial, int& y, int& m, int& d)
{
    // The limit comes before the cast to qint64, which needs a value in range. floor puts negative
    // serials on the right day: -0.25 belongs to 29/12/1899. On false, y, m and d are left as they
    // were.
    if (!std::isfinite(serial) || std::fabs(serial) > 3e6) return false;
    QDate date = QDate::fromJulianDay(SerialBase + qint64(std::floor(serial)));
    if (!date.isValid()) return false;
    y = date.year(); m = date.month(); d = date.day();
    return true;
}

void SerialToTime(double serial, int& h, int& mi, int& s, int& ms)
{
    // The fraction is measured from the floor to agree with SerialToDate, so -0.25 is 0.75 of the
    // day before the base, or 18:00.
    double frac = std::fabs(serial - std::floor(serial));
    qint64 total = qint64(std::llround(frac * 86400000.0));
    // A fraction just below 1 can round up to a full day. It is held at 23:59:59.999 because the
    // date is taken from the floor and would not move on with it.
    if (total >= 86400000) total = 86400000 - 1;
    h = int(total / 3600000); total %= 3600000;
    mi = int(total / 60000); total %= 60000;
    s = int(total / 1000); ms = int(total % 1000);
}

double TimeToSerial(int h, int mi, int s, int ms)
{
    if (h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59 || ms < 0 || ms > 999)
        throw EConvertError(QStringLiteral("Invalid argument to time encode"));
    // 06:00 gives 21600000 / 86400000 = 0.25. Since hour 24 and second 60 are refused above, the
    // result stays below 1 and can be added to a whole day serial.
    return (h * 3600000.0 + mi * 60000.0 + s * 1000.0 + ms) / 86400000.0;
}

bool ParseNumberLiteral(const QString& text, Value& out)
{
    if (text.isEmpty()) return false;
    for (QChar c : text) {
        ushort u = c.unicode();
        if (!((u >= '0' && u <= '9') || u == '.' || u == '-' || u == '+' || u == 'e' || u == 'E')) return false;
    }
    bool ok = false;
    double d = text.toDouble(&ok); // C locale: "." only
    if (!ok || !std::isfinite(d)) return false;
    // "1e3" becomes the integer 1000, while "5.0" stays a Double because of its point. Whole
    // numbers from 2147483647 upwards are Doubles as well.
    if (!text.contains(QLatin1Char('.')) && d == std::floor(d) && std::fabs(d) < 2147483647.0)
        out.setInt(std::int64_t(d));
    else
        out.setDouble(d);
    return true;
}

bool LocaleTextToDouble(const QString& text, double& out)
{
    QString t = text.trimmed();
    // A point is refused and not read as a decimal sign: "3.14" fails, "3,14" is 3.14. out is
    // written on success alone, so a caller's default survives a failure.
    if (t.isEmpty() || t.contains(QLatin1Char('.'))) return false;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    for (QChar c : t) {
        ushort u = c.unicode();
        if (!((u >= '0' && u <= '9') || u == '.' || u == '-' || u == '+' || u == 'e' || u == 'E')) return false;
    }
    bool ok = false;
    double d = t.toDouble(&ok);
    if (!ok || !std::isfinite(d)) return false;
    out = d;
    return true;
}

QString DoubleToText(double d)
{
    // Fifteen digits hide binary noise, so 0.1 + 0.2 shows as "0,3". The exponent is rebuilt
    // without plus sign or leading zeros: "1.5e-07" becomes "1,5E-7" and "1e+20" becomes "1E20".
    QString s = QString::number(d, 'g', 15);
    int e = s.indexOf(QLatin1Char('e'));
    if (e >= 0) {
        QString mant = s.left(e);
        int exp = s.mid(e + 1).toInt();
        s = mant + QLatin1Char('E') + QString::number(exp);
    }
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s;
}

QString DateSerialToText(double serial, bool dateOnly)
{
    int y, m, d;
    // A serial outside the calendar range is shown as the bare number instead of failing.
    if (!SerialToDate(serial, y, m, d)) return DoubleToText(serial);
    QString s = QStringLiteral("%1/%2/%3").arg(d, 2, 10, QLatin1Char('0')).arg(m, 2, 10, QLatin1Char('0')).arg(y, 4, 10, QLatin1Char('0'));
    if (dateOnly) return s;
    int h, mi, se, ms;
    SerialToTime(serial, h, mi, se, ms);
    // Milliseconds are not shown, so a time within the first second of the day is left out like
    // midnight. A serial of 1.5 gives "31/12/1899 12.00.00".
    if (h == 0 && mi == 0 && se == 0) return s;
    return s + QStringLiteral(" %1.%2.%3").arg(h, 2, 10, QLatin1Char('0')).arg(mi, 2, 10, QLatin1Char('0')).arg(se, 2, 10, QLatin1Char('0'));
}

double Value::toDouble() const
{
    switch (m_kind) {
    case VKind::Empty: return 0;
    case VKind::Boolean: return m_u.b ? -1 : 0;
    case VKind::Integer: case VKind::Object: return double(m_u.i);
    case VKind::Double: case VKind::Date: return m_u.d;
    case VKind::Currency: return double(m_u.i) / 100.0;
    case VKind::String: {
        bool ok = false;
        qint64 i = m_s.trimmed().toLongLong(&ok);
        if (ok) return double(i);
        double d = 0;
        if (LocaleTextToDouble(m_s, d)) return d;
        ConvFail(*this, "Double");
    }
    default: ConvFail(*this, "Double");
    }
}

std::int64_t Value::toInt64() const
{
    switch (m_kind) {
    case VKind::Empty: return 0;
    case VKind::Boolean: return m_u.b ? -1 : 0;
    case VKind::Integer: case VKind::Object: return m_u.i;
    case VKind::Currency: {
        // Halves go to the even whole number, as RoundHalfEven does for doubles: 2,50 gives 2 and
        // 3,50 gives 4. For -3,50 q is -3 with remainder -50, and since q is odd the result is -4.
        std::int64_t q = m_u.i / 100, rem = m_u.i % 100;
        if (rem > 50 || (rem == 50 && (q & 1))) ++q;
        else if (rem < -50 || (rem == -50 && (q & 1))) --q;
        return q;
    }
    case VKind::Double: case VKind::Date: {
        // The bound lies a little below 2^63, about 9.22e18, so the cast after rounding stays
        // defined.
        if (!std::isfinite(m_u.d) || std::fabs(m_u.d) > 9.2e18)
            throw EConvertError(QStringLiteral("Arithmetic overflow converting variant of type (%1) into type (Integer)").arg(typeName()));
        return RoundHalfEven(m_u.d);
    }
    case VKind::String: {
        bool ok = false;
        qint64 i = m_s.trimmed().toLongLong(&ok);
        if (ok) return i;
        double d = 0;
        if (LocaleTextToDouble(m_s, d) && std::fabs(d) < 9.2e18) return RoundHalfEven(d);
        ConvFail(*this, "Integer");
    }
    default: ConvFail(*this, "Integer");
    }
}

std::int32_t Value::toInt32() const
{
    std::int64_t v = toInt64();
    // An Integer wraps, 4294967297 giving 1, whereas other kinds throw when out of range. The
    // narrow types in VarAsType build on this.
    if (m_kind == VKind::Integer) return std::int32_t(std::uint32_t(std::uint64_t(v))); // low 32 bits
    if (v < INT32_MIN || v > INT32_MAX)
        throw EConvertError(QStringLiteral("Arithmetic overflow converting variant of type (%1) into type (Integer)").arg(typeName()));
    return std::int32_t(v);
}

bool Value::toBool() const
{
    switch (m_kind) {
    case VKind::Empty: return false;
    case VKind::Boolean: return m_u.b;
    case VKind::Integer: case VKind::Object: case VKind::Currency: return m_u.i != 0;
    case VKind::Double: case VKind::Date: return m_u.d != 0;
    case VKind::String: {
        // The two words are matched without trimming. Other text must read as a number: "2" is
        // true, "0" is false and "yes" throws.
        if (m_s.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0) return true;
        if (m_s.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0) return false;
        Value tmp = TextAsNumber(m_s);
        return tmp.toBool();
    }
    default: ConvFail(*this, "Boolean");
    }
}

QString Value::toText() const
{
    switch (m_kind) {
    case VKind::Empty: case VKind::Null: return QString();
    case VKind::Boolean: return m_u.b ? QStringLiteral("True") : QStringLiteral("False");
    case VKind::Integer: case VKind::Object: return QString::number(m_u.i);
    case VKind::Double: return DoubleToText(m_u.d);
    case VKind::Date: return DateSerialToText(m_u.d, false);
    case VKind::Currency: {
        std::int64_t c = m_u.i;
        QString sign = c < 0 ? QStringLiteral("-") : QString();
        // Adding 1 before the negation and again afterwards as unsigned gives the magnitude even
        // of the smallest int64, where a plain -c would overflow.
        std::uint64_t a = c < 0 ? std::uint64_t(-(c + 1)) + 1 : std::uint64_t(c);
        QString s = sign + QString::number(a / 100);
        int cents = int(a % 100);
        // Cents take as few digits as they need: 1250 gives "12,5", 1205 gives "12,05" and 1200
        // gives "12".
        if (cents) {
            QString f = QStringLiteral("%1").arg(cents, 2, 10, QLatin1Char('0'));
            if (f.endsWith(QLatin1Char('0'))) f.chop(1);
            s += QLatin1Char(',') + f;
        }
        return s;
    }
    case VKind::String: return m_s;
    default: ConvFail(*this, "String");
    }
}

Amount Value::toCurrency() const
{
    switch (m_kind) {
    case VKind::Currency: return Amount::fromCents(m_u.i);
    case VKind::Empty: return Amount();
    case VKind::Boolean: return Amount::fromEuros(m_u.b ? -1 : 0);
    case VKind::Integer: case VKind::Object: return Amount::fromCents(m_u.i * 100);
    case VKind::String: {
        bool ok = false;
        qint64 i = m_s.trimmed().toLongLong(&ok);
        if (ok) return Amount::fromEuros(i);
        double d = 0;
        if (!LocaleTextToDouble(m_s, d)) ConvFail(*this, "Currency");
        // Goes through the Double branch to share its range check and rounding: "0,125" is 12.5
        // cents and becomes 13.
        return Value::fromDouble(d).toCurrency();
    }
    case VKind::Double: case VKind::Date: {
        // 9e16 times 100 is 9e18, which still fits int64 as cents.
        if (!std::isfinite(m_u.d) || std::fabs(m_u.d) > 9e16)
            throw EConvertError(QStringLiteral("Arithmetic overflow converting variant of type (%1) into type (Currency)").arg(typeName()));
        return Amount::fromCents(RoundHalfAway((long double)m_u.d * 100.0L));
    }
    default: ConvFail(*this, "Currency");
    }
}

// An object handle reports itself as Integer, so the code alone does not tell it from a number. An
// array reports the array flag joined with its element type.
int Value::varType() const
{
    switch (m_kind) {
    case VKind::Empty: return vt::Empty;
    case VKind::Null: return vt::Null;
    case VKind::Boolean: return vt::Boolean;
    case VKind::Integer:
        switch (m_sub) {
        case IntSub::Byte: return vt::Byte;
        case IntSub::ShortInt: return vt::ShortInt;
        case IntSub::SmallInt: return vt::SmallInt;
        case IntSub::Word: return vt::Word;
        case IntSub::LongWord: return vt::LongWord;
        case IntSub::Int64: return vt::Int64;
        default: return vt::Integer;
        }
    case VKind::Double: return vt::Double;
    case VKind::Currency: return vt::Currency;
    case VKind::Date: return vt::Date;
    case VKind::Object: return vt::Integer;
    case VKind::String: return vt::String;
    case VKind::Array: return vt::ArrayFlag | (m_arr ? m_arr->elemType : vt::Variant);
    }
    return vt::Empty;
}

QString Value::typeName() const
{
    switch (m_kind) {
    case VKind::Empty: return QStringLiteral("Empty");
    case VKind::Null: return QStringLiteral("Null");
    case VKind::Boolean: return QStringLiteral("Boolean");
    case VKind::Integer: return m_sub == IntSub::Int64 ? QStringLiteral("Int64") : QStringLiteral("Integer");
    case VKind::Double: return QStringLiteral("Double");
    case VKind::Currency: return QStringLiteral("Currency");
    case VKind::Date: return QStringLiteral("Date");
    case VKind::Object: return QStringLiteral("Object");
    case VKind::String: return QStringLiteral("String");
    case VKind::Array: return QStringLiteral("Array");
    }
    return QString();
}

Value Value::fromQVariant(const QVariant& v)
{
    if (!v.isValid() || v.isNull()) return Value::null();
    // Amount is a user type whose id is no compile-time constant, so it cannot be a case of the
    // switch below.
    if (v.metaType() == QMetaType::fromType<Amount>()) return Value::fromCurrency(v.value<Amount>());
    switch (v.metaType().id()) {
    case QMetaType::Bool: return Value::fromBool(v.toBool());
    case QMetaType::Int: case QMetaType::Short: case QMetaType::Char: case QMetaType::SChar:
        return Value::fromInt(v.toInt());
    case QMetaType::UChar: return Value::fromInt(v.toInt(), IntSub::Byte);
    case QMetaType::UShort: return Value::fromInt(v.toInt(), IntSub::Word);
    case QMetaType::UInt: return Value::fromInt(v.toUInt(), IntSub::LongWord);
    case QMetaType::LongLong: case QMetaType::ULongLong: case QMetaType::Long: case QMetaType::ULong: {
        qint64 i = v.toLongLong();
        return Value::fromInt(i, (i >= INT32_MIN && i <= INT32_MAX) ? IntSub::Int32 : IntSub::Int64);
    }
    case QMetaType::Double: case QMetaType::Float: return Value::fromDouble(v.toDouble());
    case QMetaType::QDate: {
        QDate d = v.toDate();
        return Value::fromDate(double(d.toJulianDay() - SerialBase));
    }
    case QMetaType::QDateTime: {
        // The time of day becomes the fraction: 6:00 on 1/1/1900 is 2 + 21600000 / 86400000 =
        // 2.25.
        QDateTime dt = v.toDateTime();
        QTime t = dt.time();
        return Value::fromDate(double(dt.date().toJulianDay() - SerialBase) + t.msecsSinceStartOfDay() / 86400000.0);
    }
    case QMetaType::QTime: return Value::fromDate(v.toTime().msecsSinceStartOfDay() / 86400000.0);
    case QMetaType::QString: case QMetaType::QByteArray: case QMetaType::QChar: return Value::fromString(v.toString());
    case QMetaType::QVariantList: {
        const QVariantList l = v.toList();
        // An empty list gets the bounds 0 to -1, which VarArray::size counts as no elements.
        // Elements go through the same conversion, so nested lists become nested arrays.
        auto arr = MakeVarArray({0}, {int(l.size()) - 1}, vt::Variant);
        for (int i = 0; i < l.size(); ++i) arr->data[std::size_t(i)] = fromQVariant(l[i]);
        return Value::fromArray(arr);
    }
    default: break;
    }
    // The value holds a handle from the object table in place of the pointer.
    if (v.metaType().flags() & QMetaType::PointerToQObject) {
        QObject* o = v.value<QObject*>();
        return Value::fromObject(o ? ObjectTable::instance().handleFor(o) : 0);
    }
    if (v.canConvert<QString>()) return Value::fromString(v.toString());
    return Value::null();
}

QVariant Value::toQVariant() const
{
    switch (m_kind) {
    case VKind::Empty: case VKind::Null: return QVariant();
    case VKind::Boolean: return QVariant(m_u.b);
    case VKind::Integer: return m_sub == IntSub::Int64 ? QVariant(qlonglong(m_u.i)) : QVariant(int(m_u.i));
    case VKind::Object: return QVariant(int(m_u.i));
    case VKind::Double: return QVariant(m_u.d);
    case VKind::Currency: return QVariant::fromValue(Amount::fromCents(m_u.i));
    case VKind::Date: {
        int y, m, d;
        if (!SerialToDate(m_u.d, y, m, d)) return QVariant(m_u.d);
        QDate date(y, m, d);
        // Whole serials go out as QDate, so a QDateTime at midnight taken in by fromQVariant comes
        // back as a QDate.
        if (m_u.d == std::floor(m_u.d)) return QVariant(date);
        int h, mi, s, ms;
        SerialToTime(m_u.d, h, mi, s, ms);
        return QVariant(QDateTime(date, QTime(h, mi, s, ms)));
    }
    case VKind::String: return QVariant(m_s);
    case VKind::Array: {
        QVariantList l;
        if (m_arr) for (const Value& e : m_arr->data) l.append(e.toQVariant());
        return l;
    }
    }
    return QVariant();
}

std::size_t VarArray::flatIndex(const std::vector<int>& idx) const
{
    // The first index varies fastest. With bounds 0..2 and 0..1, index {1, 1} is 1 + 1 * 3 = 4.
    // idx must hold an index within bounds for each dimension, since the sum is formed without a
    // check.
    std::size_t flat = 0, mul = 1;
    for (std::size_t d = 0; d < low.size(); ++d) {
        flat += std::size_t(idx[d] - low[d]) * mul;
        mul *= std::size_t(high[d] - low[d] + 1);
    }
    return flat;
}

std::size_t VarArray::size() const
{
    // No dimensions means no elements. A dimension whose high lies below its low counts as zero,
    // where a negative length cast to size_t would become huge.
    std::size_t n = low.empty() ? 0 : 1;
    for (std::size_t d = 0; d < low.size(); ++d) n *= std::size_t(std::max(0, high[d] - low[d] + 1));
    return n;
}

std::shared_ptr<VarArray> MakeVarArray(const std::vector<int>& low, const std::vector<int>& high, int elemType)
{
    auto a = std::make_shared<VarArray>();
    a->low = low;
    a->high = high;
    a->elemType = elemType;
    std::size_t n = a->size();
    // Tested before the resize, so that oversized bounds raise an engine error and no memory is
    // taken for them.
    if (n > 10'000'000) throw EMathParserError(QStringLiteral("Variant array too large"));
    a->data.resize(n);
    if (elemType != vt::Variant) {
        Value init = VarAsType(Value::fromInt(0), elemType == vt::String || elemType == vt::OleStr ? vt::String : elemType);
        // Zero converted to text is "0", so string elements are reset to empty text. Other types
        // start from their own zero, which for Date is 30/12/1899.
        if (elemType == vt::String || elemType == vt::OleStr) init.setString(QString());
        for (Value& e : a->data) e = init;
    }
    return a;
}

Value VarAsType(const Value& v, int type)
{
    // Null may become a variant, null, empty or string type, the last as empty text; asking for a
    // number, date or boolean throws.
    if (v.isNull() && type != vt::Variant && type != vt::Null && type != vt::Empty
        && type != vt::String && type != vt::OleStr)
        ConvFail(v, "target");
    switch (type) {
    case vt::Empty: return Value();
    case vt::Null: return Value::null();
    // The narrow integer types keep the low bits of the 32-bit value, so 300 as Byte is 44 and 200
    // as ShortInt is -56.
    case vt::SmallInt: return Value::fromInt(std::int16_t(v.toInt32()), IntSub::SmallInt);
    case vt::Integer: return Value::fromInt(v.toInt32());
    case vt::ShortInt: return Value::fromInt(std::int8_t(v.toInt32()), IntSub::ShortInt);
    case vt::Byte: return Value::fromInt(std::uint8_t(v.toInt32()), IntSub::Byte);
    case vt::Word: return Value::fromInt(std::uint16_t(v.toInt32()), IntSub::Word);
    // A Double such as 3000000000 fits LongWord but would make toInt32 throw, hence toInt64.
    case vt::LongWord: return Value::fromInt(std::uint32_t(v.toInt64()), IntSub::LongWord);
    case vt::Int64: return Value::fromInt(v.toInt64(), IntSub::Int64);
    case vt::Single: case vt::Double: return Value::fromDouble(v.toDouble());
    case vt::Currency: return Value::fromCurrency(v.toCurrency());
    case vt::Date: {
        if (v.isString()) {
            // text dates in the process format
            const QString t = v.stringRaw().trimmed();
            // The day comes first, so "1/2/1900" is 1 February, serial 33. The whole text has to
            // match, and a time after the date makes it fail.
            QDate d = QDate::fromString(t, QStringLiteral("d/M/yyyy"));
            if (!d.isValid()) ConvFail(v, "Date");
            return Value::fromDate(double(d.toJulianDay() - SerialBase));
        }
        return Value::fromDate(v.toDouble());
    }
    case vt::OleStr: case vt::String: return Value::fromString(v.toText());
    case vt::Boolean: return Value::fromBool(v.toBool());
    case vt::Variant: return v;
    default: throw EConvertError(QStringLiteral("Invalid variant type conversion"));
    }
}

void VAdd(const Value& a, const Value& b, Value& r)
{
    // Text is joined with text or an empty value: "3" + "4" is "34". With a number, as in "3" + 4,
    // Arith reads the text as a number and gives 7.
    if (a.isString() && (b.isString() || b.isEmpty())) { r.setString(a.stringRaw() + b.stringRaw()); return; }
    if (b.isString() && a.isEmpty()) { r.setString(b.stringRaw()); return; }
    // On overflow this quick path falls through to Arith, which repeats the sum and gives a
    // Double.
    if (a.kind() == VKind::Integer && b.kind() == VKind::Integer) {
        std::int64_t z;
        if (!__builtin_add_overflow(a.intRaw(), b.intRaw(), &z)) { SetIntResult(r, z); return; }
    }
    Arith(Op::Add, a, b, r);
}

void VSub(const Value& a, const Value& b, Value& r)
{
    if (a.kind() == VKind::Integer && b.kind() == VKind::Integer) {
        std::int64_t z;
        if (!__builtin_sub_overflow(a.intRaw(), b.intRaw(), &z)) { SetIntResult(r, z); return; }
    }
    // The difference of two dates is a count of days, the same Double that Arith would give.
    if (a.kind() == VKind::Date && b.kind() == VKind::Date) { r.setDouble(a.doubleRaw() - b.doubleRaw()); return; }
    Arith(Op::Sub, a, b, r);
}

void VMul(const Value& a, const Value& b, Value& r)
{
    if (a.kind() == VKind::Integer && b.kind() == VKind::Integer) {
        std::int64_t z;
        if (!__builtin_mul_overflow(a.intRaw(), b.intRaw(), &z)) { SetIntResult(r, z); return; }
    }
    if (a.kind() == VKind::Double && b.kind() == VKind::Double) { r.setDouble(CheckedFloat(a.doubleRaw() * b.doubleRaw())); return; }
    Arith(Op::Mul, a, b, r);
}

void VDiv(const Value& a, const Value& b, Value& r)
{
    if (a.isNull() || b.isNull()) { r.setNull(); return; }
    double x = a.toDouble(), y = b.toDouble();
    // Zero is tested ahead of the division to tell 0 / 0, an invalid operation, from a nonzero
    // value divided by zero. Operands are divided as doubles, so 6 / 2 and currency quotients are
    // Doubles too.
    if (y == 0) throw EMathError(QString::fromLatin1(x == 0 ? msg::InvalidOp : msg::FloatDivByZero));
    r.setDouble(CheckedFloat(x / y, true));
}

void VNeg(const Value& a0, Value& r)
{
    if (a0.isNull()) { r.setNull(); return; }
    Value t;
    // Text and booleans are negated as numbers: "5" gives -5, and True, which counts as -1, gives
    // 1.
    const Value& a = Numeric(a0, t);
    switch (a.kind()) {
    case VKind::Integer: SetIntResult(r, -a.intRaw()); break;
    case VKind::Currency: r.setCurrency(Amount::fromCents(-a.intRaw())); break;
    case VKind::Date: r.setDate(-a.doubleRaw()); break;
    default: r.setDouble(-a.doubleRaw()); break;
    }
}

// Gives -1, 0 or 1, and 2 when just one side is Null. As 2 is positive, a caller that tests for
// greater has to tell it from 1.
int VCompare(const Value& a, const Value& b)
{
    if (a.isNull() || b.isNull()) return (a.isNull() && b.isNull()) ? 0 : 2;
    if (a.isArray() || b.isArray()) throw EConvertError(QStringLiteral("Invalid variant operation"));
    auto cmp = [](auto x, auto y) { return x < y ? -1 : (x > y ? 1 : 0); };
    if (a.isString() || b.isString()) {
        // Two texts compare by character code and case, even when both look like numbers: "10"
        // comes before "9", whereas "10" against the number 9 compares as 10 against 9.
        if (a.isString() && b.isString()) return cmp(QString::compare(a.stringRaw(), b.stringRaw()), 0);
        const Value& s = a.isString() ? a : b;
        const Value& n = a.isString() ? b : a;
        if (n.isEmpty()) return a.isString() ? cmp(a.stringRaw().compare(QString()), 0) : cmp(QString().compare(b.stringRaw()), 0);
        double d = 0;
        bool ok = false;
        qint64 i = s.stringRaw().trimmed().toLongLong(&ok);
        if (ok) d = double(i); else ok = LocaleTextToDouble(s.stringRaw(), d);
        // Text that is no number makes the comparison textual on both sides, so True equals "True"
        // and 5 comes before "abc".
        if (!ok) return cmp(QString::compare(a.toText(), b.toText()), 0);
        double nv = n.toDouble();
        return a.isString() ? cmp(d, nv) : cmp(nv, d);
    }
    Value ta, tb;
    const Value& x = Numeric(a, ta);
    const Value& y = Numeric(b, tb);
    NumClass cx = ClassOf(x), cy = ClassOf(y);
    // Booleans arrive here as -1 and 0, so True sorts before False.
    if (cx == NcInt && cy == NcInt) return cmp(x.intRaw(), y.intRaw());
    // Whole cents avoid binary fractions: 1,10 against 1 is 110 against 100.
    if ((cx == NcCurrency || cx == NcInt) && (cy == NcCurrency || cy == NcInt)) return cmp(NumAsCents(x), NumAsCents(y));
    return cmp(NumAsDouble(x), NumAsDouble(y));
}

bool VEquals(const Value& a, const Value& b)
{
    // Two Nulls are equal, while Null against another value gives 2 and so is unequal.
    return VCompare(a, b) == 0;
}

} // namespace corvan::expr
