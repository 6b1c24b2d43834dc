#include "values/MultiLang.h"

#include <gtest/gtest.h>

using namespace corvan;

namespace {
// "‡" stands for the separator in the tables below.
QString J(const char* text)
{
    return QString::fromUtf8(text);
}
const QString ItDe = QStringLiteral("0S1S----1"); // Italian slot 0, German slot 1, German current
} // namespace

TEST(MultiLang, SplitKeepsEmptyVersions)
{
    struct Case { const char* text; QStringList expected; };
    const Case cases[] = {
        { "", { QString() } },
        { "a", { "a" } },
        { "a‡b", { "a", "b" } },
        { "‡", { QString(), QString() } },
        { "a‡‡b‡", { "a", QString(), "b", QString() } },
        { "‡‡‡", { QString(), QString(), QString(), QString() } },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SplitToValues(J(c.text)), c.expected) << c.text;
        EXPECT_EQ(SplitToValues(J(c.text), QString(MultiLangSeparator)), c.expected) << c.text;
        EXPECT_EQ(JoinValues(c.expected), J(c.text)) << c.text;
    }
    EXPECT_EQ(SplitToValues(J("a§b§"), J("§")), QStringList({ "a", "b", QString() }));
    EXPECT_EQ(SplitToValues(J("a‡b"), QString()), QStringList({ J("a‡b") }));
    EXPECT_EQ(MultiLangSeparator.unicode(), 0x2021);
}

TEST(MultiLang, SlotOfDigitRoundsHalfToEven)
{
    struct Case { const char* order; char digit; int position; int slot; };
    const Case cases[] = {
        { "0S1S----1", '0', 1, 0 }, { "0S1S----1", '1', 3, 1 }, { "0S1S----1", '2', 0, 0 },
        { "2-0S1S3-0", '2', 1, 0 }, { "2-0S1S3-0", '0', 3, 1 }, { "2-0S1S3-0", '1', 5, 2 },
        { "2-0S1S3-0", '3', 7, 3 },
        // Digits out of their place: (p - 1) / 2 with halves to even.
        { "-0------", '0', 2, 0 }, { "---0----", '0', 4, 2 }, { "-----0--", '0', 6, 2 },
        { "-------0", '0', 8, 4 },
        // The ninth character is the current language, not a slot.
        { "0S------1", '1', 0, 0 }, { "", '0', 0, 0 },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DigitPosition(J(c.order), QLatin1Char(c.digit)), c.position) << c.order << " " << c.digit;
        EXPECT_EQ(SlotOfDigit(J(c.order), QLatin1Char(c.digit)), c.slot) << c.order << " " << c.digit;
    }
}

TEST(MultiLang, LanguageColumnsHoldTheVersionOfTheirDigit)
{
    struct Case { const char* value; const char* order; const char* d0; const char* d1; const char* d2; const char* d3; };
    const Case cases[] = {
        // Italian and German, German current, four versions: FIELD__2 and __3 empty.
        { "it‡de‡‡", "0S1S----1", "it", "de", "", "" },
        { "it‡de", "0S1S----1", "it", "de", "", "" },
        // Empty session string: all empty.
        { "it‡de‡‡", "", "", "", "", "" },
        // No separator: all empty.
        { "plain", "0S1S----1", "", "", "", "" },
        { "", "0S1S----1", "", "", "", "" },
        // Columns follow the digit, not the slot.
        { "de‡it", "1S0S----0", "it", "de", "", "" },
        // A slot beyond the versions held is empty.
        { "it‡de", "0S1S2-3-0", "it", "de", "", "" },
    };
    for (const auto& c : cases) {
        const QString v = J(c.value), o = J(c.order);
        EXPECT_EQ(LanguageVersion(QLatin1Char('0'), v, o), J(c.d0)) << c.value << " " << c.order;
        EXPECT_EQ(LanguageVersion(QLatin1Char('1'), v, o), J(c.d1)) << c.value << " " << c.order;
        EXPECT_EQ(LanguageVersion(QLatin1Char('2'), v, o), J(c.d2)) << c.value << " " << c.order;
        EXPECT_EQ(LanguageVersion(QLatin1Char('3'), v, o), J(c.d3)) << c.value << " " << c.order;
    }
}

TEST(MultiLang, DisplayShowsTheCurrentVersion)
{
    struct Case { const char* value; const char* order; const char* shown; };
    const Case cases[] = {
        { "it‡de‡‡", "0S1S----1", "de" },
        { "it‡de‡‡", "0S1S----0", "it" },
        { "it‡de‡‡", "", "it" },            // one-language body: the first version
        { "it‡de‡‡", "0S1S----3", "it" },    // current language missing: never the joined versions raw
        { "it‡de", "0", "it" },              // no current digit
        { "it‡‡‡", "0S1S----1", "it" },       // kept in one language: that text in every language
        { "‡de‡‡", "0S1S----0", "de" },
        { "‡‡‡", "0S1S----1", "" },
        { "‡de‡‡", "", "de" },
        { "plain", "0S1S----1", "plain" },
        { "", "0S1S----1", "" },
        { "it‡de", "0S1S3---3", "" },        // current language's slot beyond the versions
    };
    for (const auto& c : cases)
        EXPECT_EQ(DisplayVersion(J(c.value), J(c.order)), J(c.shown)) << c.value << " " << c.order;
}

TEST(MultiLang, LanguageColumnNamesAndSizes)
{
    EXPECT_EQ(LanguageColumnName(QStringLiteral("DESCR"), 0), QStringLiteral("DESCR__0"));
    EXPECT_EQ(LanguageColumnName(QStringLiteral("DESCR"), 3), QStringLiteral("DESCR__3"));
    struct Case { int size; int quarter; };
    const Case cases[] = {
        { 1023, 256 }, { 4000, 1000 }, { 10, 2 }, { 14, 4 }, { 6, 2 }, { 5, 1 }, { 4, 1 }, { 7, 2 }, { 0, 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(LanguageColumnSize(c.size), c.quarter) << c.size;
}

TEST(MultiLang, LanguageNames)
{
    EXPECT_EQ(LanguageName(LangItalian), QStringLiteral("Italiano"));
    EXPECT_EQ(LanguageName(LangGerman), QStringLiteral("Tedesco"));
    EXPECT_EQ(LanguageName(LangLadin), QStringLiteral("Ladino"));
    EXPECT_EQ(LanguageName(LangFrench), QStringLiteral("Francese"));
    EXPECT_EQ(LanguageName(QLatin1Char('4')), QString());
    EXPECT_EQ(CurrentLanguageDigit(ItDe), QLatin1Char('1'));
    EXPECT_TRUE(CurrentLanguageDigit(QStringLiteral("0S1S----")).isNull());
    EXPECT_TRUE(CurrentLanguageDigit(QStringLiteral("0S1S----x")).isNull());
}

TEST(MultiLangValue, PlainValueKeepsEarlierVersionsAndBlankClearsThem)
{
    MultiLangValue v;
    EXPECT_EQ(v.write(J("it‡de‡‡"), true, ItDe), QStringLiteral("de"));
    EXPECT_EQ(v.write(QStringLiteral("a"), true, ItDe), QStringLiteral("a"));
    EXPECT_EQ(v.read(QStringLiteral("a"), true), J("it‡de‡‡"));
    EXPECT_EQ(v.write(QStringLiteral("  "), true, ItDe), QStringLiteral("  "));
    EXPECT_TRUE(v.versions().isEmpty());
    EXPECT_EQ(v.read(QStringLiteral("  "), true), QStringLiteral("  "));
}

TEST(MultiLangValue, OutsideTheModeShowsTheFirstVersion)
{
    MultiLangValue v;
    v.write(J("x‡y"), true, ItDe);
    EXPECT_EQ(v.write(J("it‡de"), false, QString()), QStringLiteral("it"));
    EXPECT_EQ(v.versions(), QStringList({ "x", "y" })); // left as it was
    EXPECT_EQ(v.read(QStringLiteral("it"), false), QStringLiteral("x"));
    EXPECT_FALSE(MultiLangValue::isMultiMode(true, QString()));
    EXPECT_FALSE(MultiLangValue::isMultiMode(false, ItDe));
    EXPECT_TRUE(MultiLangValue::isMultiMode(true, ItDe));
}

TEST(MultiLangValue, MissingCurrentDigitShowsVersionZero)
{
    MultiLangValue v;
    EXPECT_EQ(v.write(J("it‡de"), true, QStringLiteral("0S1S----3")), QStringLiteral("it"));
    EXPECT_EQ(v.languageText(QStringLiteral("0S1S3---3")), QString()); // slot 2 holds no version
    MultiLangValue one;
    one.write(QStringLiteral("solo"), true, ItDe);
    EXPECT_EQ(one.read(QStringLiteral("solo"), true), QStringLiteral("solo"));
}

// What an edit that showed one version writes back: the other languages are never lost, and a text
// left as it was shown changes nothing.
TEST(MultiLang, TypedVersionReplacesOnlyTheOneShown)
{
    struct Case { const char* stored; const char* typed; const char* order; const char* written; };
    const Case cases[] = {
        { "Casa‡Haus‡‡", "Casetta", "0S1S----0", "Casetta‡Haus‡‡" },
        { "Casa‡Haus‡‡", "Häuschen", "0S1S----1", "Casa‡Häuschen‡‡" },
        { "Casa‡Haus‡‡", "Casetta", "", "Casetta‡Haus‡‡" },      // one language: the first version
        { "Casa‡‡‡", "Casa", "0S1S----1", "Casa‡‡‡" },             // shown in German as kept, unchanged
        { "Casa‡‡‡", "Haus", "0S1S----1", "Casa‡Haus‡‡" },
        { "Casa", "Haus", "0S1S----1", "Haus" },                   // a plain value is a plain value
        { "Casa‡Haus", "Nuova‡Neu", "0S1S----1", "Nuova‡Neu" },  // all versions typed
        { "Casa‡Haus", "Maison", "0S1S3S--3", "Casa‡Haus‡Maison" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReplaceShownVersion(J(c.stored), J(c.typed), J(c.order)), J(c.written)) << c.stored << " " << c.typed << " " << c.order;
}
