#pragma once
// Multi-language values: the language versions of one text joined by a separator, and the language
// order string that says which version belongs to which language.
//
// Order string: nine characters. Characters 1-8 are four slots of two characters (the language digit
// held in that position of a joined value, then "S" when that version is mandatory; "--" when the
// slot is unused); character 9 is the digit of the current language. An empty order string means a
// body with one language.

#include <QChar>
#include <QString>
#include <QStringList>

namespace corvan {

// The separator between versions (byte 0x87 of Windows-1252).
inline constexpr QChar MultiLangSeparator = QChar(0x2021);
// The option value of a body that keeps one language.
inline const QString OneLanguageOrder = QStringLiteral("--------");

inline constexpr QChar LangItalian = QLatin1Char('0');
inline constexpr QChar LangGerman = QLatin1Char('1');
inline constexpr QChar LangLadin = QLatin1Char('2');
inline constexpr QChar LangFrench = QLatin1Char('3');

// "Italiano", "Tedesco", "Ladino", "Francese"; empty for any other digit.
QString LanguageName(QChar digit);

// Cuts the text at every separator, keeping empty pieces: n separators give n + 1 pieces, an empty
// text gives one empty piece. An empty separator gives the whole text as one piece.
QStringList SplitToValues(const QString& text, const QString& separator);
inline QStringList SplitToValues(const QString& text) { return SplitToValues(text, QString(MultiLangSeparator)); }
QString JoinValues(const QStringList& versions, const QString& separator = QString(MultiLangSeparator));

inline bool IsJoinedValue(const QString& value) { return value.contains(MultiLangSeparator); }

// Position (from 1) of the digit among characters 1 to 8 of the order string; 0 when it is missing.
int DigitPosition(const QString& order, QChar digit);
// The slot of the digit: (position - 1) / 2 rounded half to even; a missing digit gives slot 0.
int SlotOfDigit(const QString& order, QChar digit);
// Character 9 of the order string when it is a digit, else a null QChar.
QChar CurrentLanguageDigit(const QString& order);

// Version number slot of the value, or empty when the value holds fewer versions.
QString VersionAt(const QStringList& versions, int slot);

// The version of language digit d in the value, for the language columns FIELD__d of the data sets:
// empty unless the value holds a separator, the order string is not empty and d occurs in it.
QString LanguageVersion(QChar digit, const QString& value, const QString& order);

// What a data set, a label or a print shows of a language value, never with the separator: a value
// without separator as it is; a value with one version filled that version, whatever the language;
// otherwise with an empty order string the first version, else the current language's version (the
// first one when the current digit is missing from the order or the order has no current digit).
QString DisplayVersion(const QString& value, const QString& order);

// The value to write when one version of `stored` was shown (DisplayVersion) and `typed` is what was
// left in its place: a joined `typed`, or a `stored` of one version, is written as typed; an unchanged
// text keeps `stored` as it is; otherwise the version of the current language (the first with an empty
// order or a digit the order lacks) becomes `typed` and the other versions stay.
QString ReplaceShownVersion(const QString& stored, const QString& typed, const QString& order);

// "FIELD__d": the language column of a field, named by language digit.
QString LanguageColumnName(const QString& field, int digit);
// The size of the language columns of a field of the given size: a quarter, halves to even
// (1023 -> 256, 4000 -> 1000).
int LanguageColumnSize(int fieldSize);

// The versions held by an edit or memo control, and the rules by which the control shows, reads and
// rebuilds them. Multi-language mode is on when the control's MultiLanguage is on and its setting (a
// copy of the session's order string) is not empty.
class MultiLangValue {
public:
    static bool isMultiMode(bool multiLanguage, const QString& setting)
    {
        return multiLanguage && !setting.isEmpty();
    }

    // Writes a value and returns the text the control shows. A joined value replaces the versions in
    // multi-language mode (showing the current language's one) and otherwise shows its first version
    // leaving the versions alone; a plain value is shown as it is, and a blank one also clears them.
    QString write(const QString& value, bool multiMode, const QString& setting);

    // The control's value: in multi-language mode with two or more versions, the versions joined; outside
    // it with two or more versions, the first; otherwise the text shown.
    QString read(const QString& shown, bool multiMode) const;

    // The version of the current language (character 9 of the setting; a missing digit counts as slot 0),
    // empty when no version is held there.
    QString languageText(const QString& setting) const;

    const QStringList& versions() const { return m_versions; }
    void setVersions(const QStringList& versions) { m_versions = versions; }
    void clear() { m_versions.clear(); }

private:
    QStringList m_versions;
};

} // namespace corvan
