/*
 * Divides a message into its short text and its details at the first "(". A joined text is cut to
 * the current language's version first, and the Italian wording is set aside to head the details,
 * so that it stays readable beside a translation.
 */
#include "values/MsgText.h"
#include "values/MultiLang.h"
#include "values/TextHelpers.h"

namespace corvan {

QString MsgTextParts::shownMessage() const
{
    // a line break written as line feed and carriage return (in either order) is one break
    QString shown = TrimBlanksAndControls(message);
    shown.replace(QLatin1String("\n\r"), QLatin1String("\n")).replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return shown;
}

MsgTextParts SplitMessageText(const QString& input, const QString& order)
{
    MsgTextParts parts;
    if (input.isEmpty())
        return parts;

    QString text = input;
    QString prefix;
    const QChar current = CurrentLanguageDigit(order);
    if (!order.isEmpty() && IsJoinedValue(text) && !current.isNull()) {
        const QStringList versions = SplitToValues(text);
        // The position is tested because SlotOfDigit answers 0 for a missing digit too, which
        // would pick the first version.
        if (DigitPosition(order, current) > 0)
            text = VersionAt(versions, SlotOfDigit(order, current));
        if (current != LangItalian) {
            const int q = order.indexOf(LangItalian) + 1;
            if (q > 0) {
                const QString italian = VersionAt(versions, SlotOfDigit(order, LangItalian));
                const int paren = italian.indexOf(QLatin1Char('('));
                prefix = paren >= 0 ? italian.left(paren) : italian;
            }
        }
    }

    if (!TrimBlanksAndControls(text).isEmpty()) {
        const int paren = text.indexOf(QLatin1Char('('));
        parts.message = paren >= 0 ? text.left(paren) : text;
        parts.details = paren >= 0 ? text.mid(paren) : QString();
    } else {
        // Blank text goes to the details unchanged, leaving the message empty.
        parts.details = text;
    }

    // Italian "Errore(12)" shown as "Fehler(12)" gives the message "Fehler" and the details
    // "Errore (12)".
    if (!prefix.isEmpty())
        parts.details = prefix + QLatin1Char(' ') + parts.details;
    return parts;
}

} // namespace corvan
