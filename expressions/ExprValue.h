#pragma once
// The value type of the expression engine: empty, null, boolean, integers, double, currency, date,
// text, object handle and arrays. Object handles are indices into the engine's object table, never
// addresses, so a formula cannot forge a pointer.

#include "values/Amount.h"
#include <QString>
#include <QVariant>
#include <cstdint>
#include <memory>
#include <vector>

namespace corvan::expr {

enum class VKind : std::uint8_t { Empty, Null, Boolean, Integer, Double, Currency, Date, Object, String, Array };

// Width of an integer value; arithmetic gives Int32, some library routines give the narrower ones.
enum class IntSub : std::uint8_t { Int32, Byte, ShortInt, SmallInt, Word, LongWord, Int64 };

// OLE variant type codes (VarType, VarAsType, VarArrayCreate).
namespace vt {
constexpr int Empty = 0, Null = 1, SmallInt = 2, Integer = 3, Single = 4, Double = 5, Currency = 6, Date = 7,
              OleStr = 8, Dispatch = 9, Error = 10, Boolean = 11, Variant = 12, Unknown = 13, ShortInt = 16,
              Byte = 17, Word = 18, LongWord = 19, Int64 = 20, String = 256, ArrayFlag = 0x2000;
}

struct VarArray;

class Value {
public:
    Value() = default;
    Value(const Value& o) : m_kind(o.m_kind), m_sub(o.m_sub), m_u(o.m_u)
    {
        if (o.m_kind >= VKind::String) { m_s = o.m_s; m_arr = o.m_arr; }
    }
    Value(Value&& o) noexcept : m_kind(o.m_kind), m_sub(o.m_sub), m_u(o.m_u), m_s(std::move(o.m_s)), m_arr(std::move(o.m_arr)) {}
    Value& operator=(const Value& o)
    {
        if (this == &o) return *this;
        if (o.m_kind >= VKind::String) { m_s = o.m_s; m_arr = o.m_arr; }
        else if (m_kind >= VKind::String) releaseHeap();
        m_kind = o.m_kind; m_sub = o.m_sub; m_u = o.m_u;
        return *this;
    }
    Value& operator=(Value&& o) noexcept
    {
        if (this == &o) return *this;
        m_kind = o.m_kind; m_sub = o.m_sub; m_u = o.m_u;
        m_s = std::move(o.m_s); m_arr = std::move(o.m_arr);
        return *this;
    }

    static Value null() { Value v; v.m_kind = VKind::Null; return v; }
    static Value fromBool(bool b) { Value v; v.setBool(b); return v; }
    static Value fromInt(std::int64_t i, IntSub sub = IntSub::Int32) { Value v; v.setInt(i, sub); return v; }
    static Value fromDouble(double d) { Value v; v.setDouble(d); return v; }
    static Value fromCurrency(Amount a) { Value v; v.setCurrency(a); return v; }
    static Value fromDate(double d) { Value v; v.setDate(d); return v; }
    static Value fromString(const QString& s) { Value v; v.setString(s); return v; }
    static Value fromObject(std::int32_t handle) { Value v; v.setObject(handle); return v; }
    static Value fromArray(std::shared_ptr<VarArray> a);
    // From a data-set field or a Qt property.
    static Value fromQVariant(const QVariant& v);
    QVariant toQVariant() const;

    void clear() { releaseHeap(); m_kind = VKind::Empty; m_sub = IntSub::Int32; }
    void setNull() { releaseHeap(); m_kind = VKind::Null; }
    void setBool(bool b) { releaseHeap(); m_kind = VKind::Boolean; m_u.b = b; }
    void setInt(std::int64_t i, IntSub sub = IntSub::Int32)
    {
        if (m_kind >= VKind::String) releaseHeap();
        m_kind = VKind::Integer; m_sub = sub; m_u.i = i;
    }
    void setDouble(double d)
    {
        if (m_kind >= VKind::String) releaseHeap();
        m_kind = VKind::Double; m_u.d = d;
    }
    void setCurrency(Amount a)
    {
        if (m_kind >= VKind::String) releaseHeap();
        m_kind = VKind::Currency; m_u.i = a.cents();
    }
    void setDate(double d) { if (m_kind >= VKind::String) releaseHeap(); m_kind = VKind::Date; m_u.d = d; }
    void setString(const QString& s) { m_arr.reset(); m_s = s; m_kind = VKind::String; }
    void setObject(std::int32_t h) { releaseHeap(); m_kind = VKind::Object; m_u.i = h; }
    void setArray(std::shared_ptr<VarArray> a) { m_s = QString(); m_arr = std::move(a); m_kind = VKind::Array; }

    VKind kind() const { return m_kind; }
    IntSub intSub() const { return m_sub; }
    bool isEmpty() const { return m_kind == VKind::Empty; }
    bool isNull() const { return m_kind == VKind::Null; }
    bool isString() const { return m_kind == VKind::String; }
    bool isArray() const { return m_kind == VKind::Array; }
    bool isNumberKind() const { return m_kind >= VKind::Boolean && m_kind <= VKind::Object; }

    // Raw payloads (valid only for the matching kind).
    std::int64_t intRaw() const { return m_u.i; }
    double doubleRaw() const { return m_u.d; }
    bool boolRaw() const { return m_u.b; }
    Amount currencyRaw() const { return Amount::fromCents(m_u.i); }
    const QString& stringRaw() const { return m_s; }
    const std::shared_ptr<VarArray>& arrayRaw() const { return m_arr; }
    std::shared_ptr<VarArray>& arrayRaw() { return m_arr; }

    // Conversions by the variant rules; failures raise EConvertError.
    double toDouble() const;
    std::int32_t toInt32() const; // non-integral values round half to even
    std::int64_t toInt64() const;
    bool toBool() const;
    QString toText() const; // Null and Empty give ""
    Amount toCurrency() const;

    int varType() const;
    QString typeName() const;

private:
    void releaseHeap()
    {
        if (m_kind >= VKind::String) { m_s = QString(); m_arr.reset(); }
    }

    VKind m_kind = VKind::Empty;
    IntSub m_sub = IntSub::Int32;
    union U { std::int64_t i; double d; bool b; } m_u{0};
    QString m_s;
    std::shared_ptr<VarArray> m_arr;
};

// A variant array: any number of dimensions, the first index varying fastest.
struct VarArray {
    std::vector<int> low, high;
    int elemType = vt::Variant;
    std::vector<Value> data;
    int dimCount() const { return int(low.size()); }
    std::size_t flatIndex(const std::vector<int>& idx) const; // caller checks the bounds
    std::size_t size() const;
};

// Days since 30 December 1899, the fraction being the time of day.
double DateToSerial(int y, int m, int d);
bool SerialToDate(double serial, int& y, int& m, int& d);
void SerialToTime(double serial, int& h, int& mi, int& s, int& ms);
double TimeToSerial(int h, int mi, int s, int ms);

// Number text with "." as the decimal point: an integer when it has no "." or the value is whole and
// below 2^31, else a double. Empty when the text is no number.
bool ParseNumberLiteral(const QString& text, Value& out);
// The process locale's number reading (Italian: "," decimal separator).
bool LocaleTextToDouble(const QString& text, double& out);
QString DoubleToText(double d);                       // general form, 15 significant digits, ","
QString DateSerialToText(double serial, bool dateOnly); // dd/mm/yyyy [hh.nn.ss]

// Variant operators. r may be the same object as a or b.
void VAdd(const Value& a, const Value& b, Value& r);
void VSub(const Value& a, const Value& b, Value& r);
void VMul(const Value& a, const Value& b, Value& r);
void VDiv(const Value& a, const Value& b, Value& r); // always double
void VNeg(const Value& a, Value& r);
// -1, 0, 1; 2 when the two cannot be ordered (one of them Null and not both).
int VCompare(const Value& a, const Value& b);
bool VEquals(const Value& a, const Value& b);

// Checks a floating result: an infinity or NaN raises the engine's arithmetic error.
double CheckedFloat(double v, bool divide = false);
// A variant array from its bounds and element type.
std::shared_ptr<VarArray> MakeVarArray(const std::vector<int>& low, const std::vector<int>& high, int elemType);
Value VarAsType(const Value& v, int type);

} // namespace corvan::expr
