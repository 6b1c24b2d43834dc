#pragma once
// A money amount in integer euro cents. Amounts never pass through floating point.

#include <QString>
#include <cstdint>
#include <optional>

namespace corvan {

class Amount {
public:
    constexpr Amount() = default;
    static constexpr Amount fromCents(std::int64_t cents) { Amount a; a.m_cents = cents; return a; }
    static constexpr Amount fromEuros(std::int64_t euros) { return fromCents(euros * 100); }

    // The program's one limit of an amount, either sign: 999.999.999.999,99. Every amount that comes
    // in is held to it, so that sums of realistic counts of them never leave the 64 bits.
    static constexpr std::int64_t MaxCents = 99'999'999'999'999;
    static constexpr Amount max() { return fromCents(MaxCents); }

    constexpr std::int64_t cents() const { return m_cents; }
    constexpr bool withinLimit() const { return m_cents >= -MaxCents && m_cents <= MaxCents; }
    constexpr bool isZero() const { return m_cents == 0; }
    constexpr bool isNegative() const { return m_cents < 0; }

    // The text that travels to stored functions: "," decimal separator, no grouping, two decimals
    // ("1234,56", "-0,50").
    QString toWireText() const;

    // Reads "1234,56", "1.234,56", "1234.56" (a lone "." followed by at most two digits is a decimal
    // point), "-12", "  7 ". More than two decimals are refused rather than silently rounded.
    // Empty or malformed text gives nullopt.
    static std::optional<Amount> parse(const QString& text);

    constexpr Amount operator+(Amount o) const { return fromCents(m_cents + o.m_cents); }
    constexpr Amount operator-(Amount o) const { return fromCents(m_cents - o.m_cents); }
    constexpr Amount operator-() const { return fromCents(-m_cents); }
    constexpr Amount& operator+=(Amount o) { m_cents += o.m_cents; return *this; }
    constexpr Amount& operator-=(Amount o) { m_cents -= o.m_cents; return *this; }
    constexpr Amount operator*(std::int64_t n) const { return fromCents(m_cents * n); }
    constexpr auto operator<=>(const Amount&) const = default;

    // Multiplies by a rate given in ten-thousandths (NUMERIC(9,4): 22% is 220000 / 10000 * ...)
    // and rounds half away from zero to the cent.
    Amount timesRate(std::int64_t rateTenThousandths) const;
    // The same for a percentage in ten-thousandths of a percent (22,0000 % = 220000).
    Amount percent(std::int64_t percentTenThousandths) const;

private:
    std::int64_t m_cents = 0;
};

} // namespace corvan
