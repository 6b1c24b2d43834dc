/*
 * Turns money text into integer cents and back, and applies rates rounded half away from zero.
 * parse first settles which dots group thousands and which one is a decimal point, and checks the
 * digits only afterwards. timesRate and percent differ only in their divisor and share
 * divRoundHalfAway. No result here is compared with MaxCents; withinLimit answers that separately.
 */
#include "values/Amount.h"

namespace corvan {

namespace {
// Rounds the magnitudes and restores the sign last, so -5 / 10 gives -1 just as 5 / 10 gives 1: (5
// + 5) / 10. The divisor must not be zero.
std::int64_t divRoundHalfAway(__int128 num, __int128 den)
{
    const bool neg = (num < 0) != (den < 0);
    if (num < 0) num = -num;
    if (den < 0) den = -den;
    __int128 q = (num + den / 2) / den;
    return static_cast<std::int64_t>(neg ? -q : q);
}

// "1.234.567" -> "1234567"; dots must group the digits by three.
std::optional<QString> joinThousands(const QString& text)
{
    const QStringList groups = text.split(QLatin1Char('.'));
    for (int i = 1; i < groups.size(); ++i)
        if (groups[i].size() != 3)
            return std::nullopt;
    // "1.234" passes, while "1234.567" and ".123" do not. Whether the characters are digits is
    // left to parse.
    if (groups[0].isEmpty() || groups[0].size() > 3)
        return std::nullopt;
    return groups.join(QString());
}
} // namespace

QString Amount::toWireText() const
{
    const std::int64_t abs = m_cents < 0 ? -m_cents : m_cents;
    QString s = QString::number(abs / 100) + QLatin1Char(',')
        + QString::number(abs % 100).rightJustified(2, QLatin1Char('0'));
    // The sign is added by hand because -50 cents has 0 whole euros, which would lose the minus of
    // "-0,50".
    return m_cents < 0 ? QLatin1Char('-') + s : s;
}

std::optional<Amount> Amount::parse(const QString& input)
{
    QString t = input.trimmed();
    t.remove(QChar(0x20AC)); // euro sign
    t = t.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool neg = false;
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
        neg = t.startsWith(QLatin1Char('-'));
        t = t.mid(1).trimmed();
    }
    if (t.isEmpty())
        return std::nullopt;

    QString intPart, fracPart;
    const int comma = t.indexOf(QLatin1Char(','));
    if (comma >= 0) {
        if (t.indexOf(QLatin1Char(','), comma + 1) >= 0)
            return std::nullopt;
        intPart = t.left(comma);
        fracPart = t.mid(comma + 1);
        // Dots before the comma are thousands separators, and must group by three.
        if (intPart.contains(QLatin1Char('.'))) {
            auto joined = joinThousands(intPart);
            if (!joined)
                return std::nullopt;
            intPart = *joined;
        }
    } else {
        const int dots = t.count(QLatin1Char('.'));
        const int lastDot = t.lastIndexOf(QLatin1Char('.'));
        // "1.23" is 1 euro and 23 cents, but "1.234" has three digits after its dot and is read as
        // 1234 euros.
        if (dots == 1 && t.size() - lastDot - 1 <= 2) {
            intPart = t.left(lastDot);
            fracPart = t.mid(lastDot + 1);
        } else if (dots >= 1) {
            auto joined = joinThousands(t);
            if (!joined)
                return std::nullopt;
            intPart = *joined;
        } else {
            intPart = t;
        }
    }
    if (intPart.isEmpty())
        intPart = QStringLiteral("0");
    if (fracPart.size() > 2)
        return std::nullopt;
    for (QChar c : intPart)
        if (!c.isDigit())
            return std::nullopt;
    for (QChar c : fracPart)
        if (!c.isDigit())
            return std::nullopt;
    // Sixteen digits times 100 stay below 10^18, so the cents below cannot overflow 64 bits.
    if (intPart.size() > 16)
        return std::nullopt;
    bool ok = false;
    const std::int64_t whole = intPart.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    // Padding on the right makes "1,5" 50 cents, not 5.
    std::int64_t frac = fracPart.isEmpty() ? 0 : fracPart.leftJustified(2, QLatin1Char('0')).toLongLong();
    std::int64_t cents = whole * 100 + frac;
    return fromCents(neg ? -cents : cents);
}

Amount Amount::timesRate(std::int64_t rate) const
{
    // The product is taken in 128 bits: MaxCents times 220000 is about 2.2 * 10^19, beyond 64
    // bits.
    return fromCents(divRoundHalfAway(static_cast<__int128>(m_cents) * rate, 10000));
}

Amount Amount::percent(std::int64_t pct) const
{
    // 22% of 1000 cents: 1000 * 220000 / 1000000 = 220.
    return fromCents(divRoundHalfAway(static_cast<__int128>(m_cents) * pct, 1000000));
}

} // namespace corvan
