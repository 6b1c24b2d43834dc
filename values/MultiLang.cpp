/*
 * Picks, replaces and rebuilds the versions of texts kept as one joined string. The order string
 * drives it: DigitPosition finds a language digit, SlotOfDigit turns the position into an index,
 * and VersionAt fetches that piece or empty text. ReplaceShownVersion relies on DisplayVersion to
 * tell whether the user changed what was shown. MultiLangValue holds the split versions between
 * write and read, so a control can show one version while its value stays whole.
 */
#include "values/MultiLang.h"

#include "values/TextHelpers.h"

#include <QCoreApplication>
#include <QVarLengthArray>

namespace corvan {

QString LanguageName(QChar digit)
{
    // shown in the interface's own language; tests without a translator see the Italian names
    static const char* const names[] = {
        QT_TRANSLATE_NOOP("corvan::LanguageName", "Italiano"),
        QT_TRANSLATE_NOOP("corvan::LanguageName", "Tedesco"),
        QT_TRANSLATE_NOOP("corvan::LanguageName", "Ladino"),
        QT_TRANSLATE_NOOP("corvan::LanguageName", "Francese"),
    };
    const int at = digit.unicode() - u'0';
    if (at < 0 || at > 3)
        return QString();
    return QCoreApplication::translate("corvan::LanguageName", names[at]);
}

QStringList SplitToValues(const QString& text, const QString& separator)
{
    if (separator.isEmpty())
        return { text };
    return text.split(separator, Qt::KeepEmptyParts);
}

QString JoinValues(const QStringList& versions, const QString& separator)
{
    return versions.join(separator);
}

int DigitPosition(const QString& order, QChar digit)
{
    // The ninth character is left out of the search: it repeats the current language's digit and
    // would make a language without a slot look present.
    const int found = order.left(8).indexOf(digit);
    return found + 1;
}

int SlotOfDigit(const QString& order, QChar digit)
{
    // (p - 1) / 2 with halves to even: p = 0 (missing) gives -0.5 -> 0, p = 4 gives 1.5 -> 2.
    const int n = DigitPosition(order, digit) - 1;
    // A digit that opens its pair sits at position 1, 3, 5 or 7, so n is even and the slot is 0 to
    // 3.
    if (n % 2 == 0)
        return n / 2;
    // For a missing digit n is -1 and lower is -1, whose remainder by 2 is not 0, so the result is
    // -1 + 1 = 0.
    const int lower = (n - 1) / 2; // n odd: n / 2 lies between lower and lower + 1
    return lower % 2 == 0 ? lower : lower + 1;
}

QChar CurrentLanguageDigit(const QString& order)
{
    if (order.size() < 9 || !order[8].isDigit())
        return QChar();
    return order[8];
}

QString VersionAt(const QStringList& versions, int slot)
{
    return slot >= 0 && slot < versions.size() ? versions[slot] : QString();
}

QString LanguageVersion(QChar digit, const QString& value, const QString& order)
{
    if (value.isEmpty() || !IsJoinedValue(value) || order.isEmpty())
        return QString();
    // Without this test a language missing from the order would get slot 0, another language's
    // text.
    if (DigitPosition(order, digit) == 0)
        return QString();
    return VersionAt(SplitToValues(value), SlotOfDigit(order, digit));
}

QString DisplayVersion(const QString& value, const QString& order)
{
    if (value.isEmpty() || !IsJoinedValue(value))
        return value;
    // the versions as views of the value: a print asks this of every row, and only one is copied
    QVarLengthArray<QStringView, 4> versions;
    // The views point into value and are valid only while it lives; toString makes the copy that
    // is returned.
    const QStringView all(value);
    for (qsizetype from = 0;;) {
        const qsizetype at = all.indexOf(MultiLangSeparator, from);
        versions.append(all.mid(from, at < 0 ? -1 : at - from));
        if (at < 0)
            break;
        from = at + 1;
    }
    // A text kept in one language only is that text in every language.
    QStringView only;
    int filled = 0;
    for (const QStringView& v : versions)
        if (!v.isEmpty()) {
            only = v;
            ++filled;
        }
    // When no version is filled, only is still a null view and the result is empty text.
    if (filled <= 1)
        return only.toString();
    if (order.isEmpty())
        return versions.first().toString();
    // A current digit the order lacks would show the joined versions raw: the first one stands in.
    const QChar current = order.size() >= 9 ? order[8] : QChar();
    if (current.isNull() || DigitPosition(order, current) == 0)
        return versions.first().toString();
    const int slot = SlotOfDigit(order, current);
    // A slot past the versions held gives empty text, as when a value of two versions is shown in
    // the language of slot 2.
    return slot >= 0 && slot < versions.size() ? versions[slot].toString() : QString();
}

QString ReplaceShownVersion(const QString& stored, const QString& typed, const QString& order)
{
    if (IsJoinedValue(typed) || !IsJoinedValue(stored))
        return typed;
    // With a German session, "Casa" followed by an empty German version is shown as "Casa".
    // Without this test, saving it untouched would write "Casa" as the German text.
    if (typed == DisplayVersion(stored, order))
        return stored;
    QStringList versions = SplitToValues(stored);
    int slot = 0;
    const QChar current = order.size() >= 9 ? order[8] : QChar();
    if (!order.isEmpty() && !current.isNull() && DigitPosition(order, current) > 0)
        slot = SlotOfDigit(order, current);
    // Empty versions fill the gap so that the slot exists: typing into slot 2 of a two-version
    // value adds a third.
    while (versions.size() <= slot)
        versions.append(QString());
    versions[slot] = typed;
    return JoinValues(versions);
}

QString LanguageColumnName(const QString& field, int digit)
{
    return field + QStringLiteral("__") + QString::number(digit);
}

int LanguageColumnSize(int fieldSize)
{
    const int q = fieldSize / 4;
    const int r = fieldSize % 4;
    if (r < 2)
        return q;
    if (r > 2)
        return q + 1;
    // An exact half goes to the even neighbour: 6 gives q = 1 and becomes 2, while 10 gives q = 2
    // and stays 2.
    return q % 2 == 0 ? q : q + 1;
}

QString MultiLangValue::write(const QString& value, bool multiMode, const QString& setting)
{
    if (IsJoinedValue(value)) {
        if (multiMode) {
            // The versions must be stored before languageText is called, since it reads them.
            m_versions = SplitToValues(value);
            return languageText(setting);
        }
        return SplitToValues(value).first();
    }
    // read prefers two or more held versions to the text shown, so without the clearing a blanked
    // control would give back its old value.
    if (TrimBlanksAndControls(value).isEmpty())
        m_versions.clear();
    return value;
}

QString MultiLangValue::read(const QString& shown, bool multiMode) const
{
    if (m_versions.size() >= 2)
        return multiMode ? JoinValues(m_versions) : m_versions.first();
    return shown;
}

QString MultiLangValue::languageText(const QString& setting) const
{
    const QChar current = setting.size() >= 9 ? setting[8] : QChar();
    // No ninth character and a digit the setting lacks both lead to slot 0, the latter through
    // SlotOfDigit.
    const int slot = current.isNull() ? 0 : SlotOfDigit(setting, current);
    return VersionAt(m_versions, slot);
}

} // namespace corvan
