#pragma once
// The values that flow through a report: field contents, variables and expression results.
// Amounts stay integer cents all the way to the page.

#include "values/Amount.h"
#include <QDate>
#include <QString>
#include <optional>
#include <cstdint>

namespace corvan::report {

enum class ValueType : quint8 { Null, Text, Integer, Amount, Number, Date, Bool };

class Value {
public:
    Value() = default;
    Value(const QString& s) : m_type(ValueType::Text), m_text(s) {}
    Value(const char* s) : m_type(ValueType::Text), m_text(QString::fromUtf8(s)) {}
    Value(std::int64_t i) : m_type(ValueType::Integer), m_int(i) {}
    Value(int i) : m_type(ValueType::Integer), m_int(i) {}
    Value(corvan::Amount a) : m_type(ValueType::Amount), m_int(a.cents()) {}
    Value(double d) : m_type(ValueType::Number), m_num(d) {}
    Value(const QDate& d) : m_type(d.isValid() ? ValueType::Date : ValueType::Null), m_int(d.isValid() ? d.toJulianDay() : 0) {}
    static Value fromBool(bool b) { Value v; v.m_type = ValueType::Bool; v.m_int = b ? 1 : 0; return v; }

    ValueType type() const { return m_type; }
    // Null and empty text are alike, as in the data sets.
    bool isNull() const { return m_type == ValueType::Null || (m_type == ValueType::Text && m_text.isEmpty()); }
    bool isNumeric() const { return m_type == ValueType::Integer || m_type == ValueType::Amount || m_type == ValueType::Number; }

    QString toText() const;          // plain text, Italian forms for numbers and dates
    std::int64_t toInt() const;
    double toDouble() const;         // for charts and comparisons only, never for money
    corvan::Amount toAmount() const; // integer and amount exactly; number rounded to the cent
    QDate toDate() const;            // dates, and texts "dd/mm/yyyy" or "YYYY-MM-DD"
    bool toBool() const;             // true, non-zero, "S", "1", "true"

    // Sum and comparison used by totals and expressions.
    friend Value operator+(const Value& a, const Value& b);
    friend Value operator-(const Value& a, const Value& b);
    static int compare(const Value& a, const Value& b); // <0, 0, >0; null sorts first
    bool equals(const Value& o) const { return compare(*this, o) == 0; }

private:
    ValueType m_type = ValueType::Null;
    QString m_text;
    union { // by the type: a number, else the integer, cents, day or truth
        std::int64_t m_int = 0;
        double m_num;
    };
};

// Display formats of data fields and calculations:
//  "currency"  "€ 1.234,56"        "amount" "1.234,56"          "integer" "1.234"
//  Delphi-style number patterns: "#,0.00", "$#,0.00;-$#,0.00" ("$" prints as the euro sign), "#0", "0000",
//  "€ #.0,00"; sections positive;negative;zero
//  date patterns: "dd/mm/yyyy", "dd/mm/yy", "mm/yyyy", "yyyy", "dd mmmm yyyy"
//  "S/N" for booleans
// An empty format gives the plain text of the value.
QString formatValue(const Value& v, const QString& format);
// Whether a format shows a number (numbers align right in generated layouts).
bool isNumberFormat(const QString& format);
// What the "$" of a number pattern prints: the euro sign, unless a form blanks it while it is open.
QString currencySymbol();
void setCurrencySymbol(const QString& symbol);
// While one is alive, "$" prints `symbol` on this thread instead (a report laid out with a sign of
// its own); an unset symbol changes nothing.
class CurrencySymbolScope {
public:
    explicit CurrencySymbolScope(const std::optional<QString>& symbol);
    ~CurrencySymbolScope();
    CurrencySymbolScope(const CurrencySymbolScope&) = delete;
    CurrencySymbolScope& operator=(const CurrencySymbolScope&) = delete;

private:
    std::optional<QString> m_outer;
};
// Blanks the currency symbol for its lifetime and gives back the one it found (a print form that
// shows amounts without the sign while it is open holds one).
class BlankCurrencySymbol {
public:
    BlankCurrencySymbol() : m_saved(currencySymbol()) { setCurrencySymbol(QString()); }
    ~BlankCurrencySymbol() { setCurrencySymbol(m_saved); }
    BlankCurrencySymbol(const BlankCurrencySymbol&) = delete;
    BlankCurrencySymbol& operator=(const BlankCurrencySymbol&) = delete;

private:
    QString m_saved;
};

} // namespace corvan::report
