/*
 * Turns amounts, numbers, dates and times into the text shown to users and reads dates back. The
 * display forms use grouped digits, a decimal sign and dd/MM/yyyy; the ISO forms use yyyy-MM-dd.
 * An invalid date or time formats to an empty string, while the two parsers return nullopt for
 * text that does not match their pattern or names no real day. DisplayDateToIso and
 * IsoDateToDisplay chain a parser with a formatter.
 */
#include "core/base/Formats.h"

#include <QRegularExpression>
#include <cmath>

namespace corvan {

const QString EuroSign = QString(QChar(0x20AC));

namespace {
QString groupDigits(const QString& digits)
{
    QString out;
    const int n = digits.size();
    for (int i = 0; i < n; ++i) {
        // The separator goes in where the digits left are a multiple of three: for 1234, at i = 1
        // three digits remain, giving 1.234.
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
    // c + 1 is negated first because the lowest 64-bit value has no positive counterpart; the
    // missing 1 is added back unsigned.
    const std::uint64_t abs = c < 0 ? static_cast<std::uint64_t>(-(c + 1)) + 1 : static_cast<std::uint64_t>(c);
    // written from the right into one buffer: a long list formats an amount on every row
    char16_t digits[32];
    int at = 32;
    if (decimals > 0) {
        const auto cents = unsigned(abs % 100);
        // Fewer than two decimals cut the cents off without rounding: 123456 cents with one
        // decimal show 1.234,5.
        if (decimals >= 2) digits[--at] = char16_t(u'0' + cents % 10);
        digits[--at] = char16_t(u'0' + cents / 10);
        digits[--at] = DecimalSeparator.unicode();
    }
    std::uint64_t whole = abs / 100;
    for (int n = 0;; ++n) {
        if (n > 0 && n % 3 == 0) digits[--at] = ThousandSeparator.unicode();
        digits[--at] = char16_t(u'0' + whole % 10);
        if ((whole /= 10) == 0) break;
    }
    if (c < 0) digits[--at] = u'-';
    QString s(reinterpret_cast<const QChar*>(digits + at), 32 - at);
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
    // The minus is dropped when rounding leaves nothing but zero: -0.001 with two decimals gives
    // 0,00.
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

std::optional<QDate> ParseDate(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{4})\\s*$"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    if (!d.isValid())
        return std::nullopt;
    return d;
}

std::optional<QDate> ParseIsoDate(const QString& text)
{
    // There is no end anchor, so a time after the date is ignored.
    static const QRegularExpression re(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})"));
    const auto m = re.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!d.isValid())
        return std::nullopt;
    return d;
}

std::optional<QString> DisplayDateToIso(const QString& display)
{
    // Blank input counts as an empty date and gives an empty string; nullopt is kept for text that
    // is no date.
    if (display.trimmed().isEmpty())
        return QString();
    const auto d = ParseDate(display);
    if (!d)
        return std::nullopt;
    return ToIsoDate(*d);
}

QString IsoDateToDisplay(const QString& iso)
{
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
