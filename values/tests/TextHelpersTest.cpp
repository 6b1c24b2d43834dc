/*
 * Checks small helpers for rounding, number and date text, SQL quoting, searching, code page
 * conversion and line splitting. Most tests run a table of inputs and exact results, and print the
 * input when a row fails. Rounding and number reading work on decimal values, so the tables
 * include cases where binary floating point would land on the wrong side. Malformed numbers raise
 * ConversionError and a zero rounding unit raises std::invalid_argument. The version test changes
 * a setting of the whole application and must put it back.
 */
#include "values/Errors.h"
#include "values/TextHelpers.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace corvan;

TEST(RoundToMultiple, RoundsDecimalsExactly)
{
    struct Case { const char* mode; double value; double unit; double expected; };
    const Case cases[] = {
        { "A", 2.5, 1, 3 }, { "A", 2.45, 1, 2 }, { "I", 2.9, 1, 2 }, { "S", 2.1, 1, 3 },
        { "A", 1234.5, 100, 1200 }, { "A", 1250, 100, 1300 }, { "A", 1349.99, 100, 1300 },
        { "A", 2.59, 1, 3 }, { "A", 2.45, 0.1, 2.5 }, { "A", 12.5, 5, 15 },
        // Quotients that binary floating point gets wrong.
        { "I", 0.3, 0.1, 0.3 }, { "S", 0.7, 0.1, 0.7 }, { "S", 1.1, 0.1, 1.1 }, { "I", 4.35, 0.05, 4.35 },
        { "A", 1.005, 0.01, 1.01 },
        // Negative quotients: the nearest, halves to even.
        { "A", -2.5, 1, -2 }, { "A", -3.5, 1, -4 }, { "A", -2.45, 1, -2 }, { "A", -2.55, 1, -3 },
        { "I", -2.1, 1, -3 }, { "S", -2.9, 1, -2 },
        { "A", 0, 100, 0 }, { "S", 7, 1, 7 }, { "I", 7, 1, 7 },
        // Unknown modes leave the value as it is.
        { "X", 2.45, 1, 2.45 }, { "", 2.45, 1, 2.45 }, { "a", 2.45, 1, 2.45 },
    };
    // The doubles are compared exactly on purpose: a result such as 0.30000000000000004 instead of
    // 0.3 must fail.
    for (const auto& c : cases)
        EXPECT_EQ(RoundToMultiple(QString::fromLatin1(c.mode), c.value, c.unit), c.expected)
            << c.mode << " " << c.value << " / " << c.unit;
}

TEST(RoundToMultiple, RoundsAmounts)
{
    struct Case { const char* mode; std::int64_t cents; std::int64_t unitCents; std::int64_t expected; };
    // The same modes on whole cents: 245 / 100 = 2.45 gives 2 units, so 200, and -199 with S gives
    // -1 unit, so -100.
    const Case cases[] = {
        { "A", 123450, 10000, 120000 }, { "A", 125000, 10000, 130000 }, { "A", 250, 100, 300 },
        { "A", 245, 100, 200 }, { "A", -250, 100, -200 }, { "I", 199, 100, 100 }, { "S", 1, 100, 100 },
        { "S", -199, 100, -100 }, { "X", 1234, 100, 1234 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(RoundToMultiple(QString::fromLatin1(c.mode), Amount::fromCents(c.cents),
                                  Amount::fromCents(c.unitCents)).cents(), c.expected)
            << c.mode << " " << c.cents;
}

TEST(RoundToMultiple, RefusesZeroUnit)
{
    // Both overloads must refuse the unit before dividing by it.
    EXPECT_THROW(RoundToMultiple(QStringLiteral("A"), 2.5, 0), std::invalid_argument);
    EXPECT_THROW(RoundToMultiple(QStringLiteral("A"), Amount::fromCents(250), Amount()), std::invalid_argument);
}

TEST(TextToAmount, KeepsOnlyDigitsAndCommas)
{
    struct Case { const char* text; std::int64_t cents; std::int64_t tenThousandths; };
    // Everything but digits and commas is dropped, the minus sign included, so "-12" reads as 12
    // and text with neither reads as zero. Each precision is rounded from the text itself, halves
    // up: 0,00495 is 0.495 cents and gives 0, but 49.5 ten-thousandths and gives 50. Rounding the
    // 50 again to cents would wrongly give 1.
    const Case cases[] = {
        { "1.234,50", 123450, 12345000 }, { "-12", 1200, 120000 }, { "", 0, 0 }, { "abc", 0, 0 },
        { "€ 1.234,5", 123450, 12345000 }, { "12,", 1200, 120000 }, { ",5", 50, 5000 },
        { "0,125", 13, 1250 }, { "0,12345", 12, 1235 }, { "0,00495", 0, 50 }, { "1 2 3", 12300, 1230000 },
        { "1234.56", 12345600, 1234560000 }, // a dot is dropped, never read as a decimal point
    };
    for (const auto& c : cases) {
        const QString t = QString::fromUtf8(c.text);
        EXPECT_EQ(TextToAmount(t).cents(), c.cents) << c.text;
        EXPECT_EQ(TextToNumber4(t), c.tenThousandths) << c.text;
    }
}

TEST(TextToAmount, RaisesConversionErrorOnMalformedNumbers)
{
    // A comma with no digit is an error, although a text without either is zero. The long number
    // is too large at both precisions.
    for (const char* bad : { "1,2,3", "1,,2", ",", "-,", "1.2,3,4", "99999999999999999999" }) {
        EXPECT_THROW(TextToAmount(QString::fromLatin1(bad)), ConversionError) << bad;
        EXPECT_THROW(TextToNumber4(QString::fromLatin1(bad)), ConversionError) << bad;
    }
    // Beyond the range of 64 bits at the precision asked for.
    EXPECT_THROW(TextToNumber4(QStringLiteral("922337203685477,5808")), ConversionError);
    // The same text is 2 to the power 63 in ten-thousandths, one more than the type holds, but
    // fits easily as cents, where the remaining 0.08 of a cent is rounded away.
    EXPECT_EQ(TextToAmount(QStringLiteral("922337203685477,5808")).cents(), 92233720368547758);
    EXPECT_THROW(TextToAmount(QStringLiteral("92233720368547758,08")), ConversionError);
    // This is half a cent above the largest value, so it leaves the range only through rounding
    // up; the range must be checked on the rounded number.
    EXPECT_THROW(TextToAmount(QStringLiteral("92233720368547758,075")), ConversionError);
    try {
        TextToAmount(QStringLiteral("1,2,3"));
        FAIL();
    } catch (const ConversionError& e) {
        // The message must quote the text that was refused.
        EXPECT_TRUE(e.message().contains(QStringLiteral("1,2,3")));
    }
}

TEST(TextHelpers, QuoteSqlTextDoublesQuotesOnly)
{
    EXPECT_EQ(QuoteSqlText(QStringLiteral("l'a'b")), QStringLiteral("l''a''b"));
    EXPECT_EQ(QuoteSqlText(QStringLiteral("''")), QStringLiteral("''''"));
    // Only single quotes change, and no quotes are put around the result.
    EXPECT_EQ(QuoteSqlText(QStringLiteral("a\"b;--")), QStringLiteral("a\"b;--"));
    EXPECT_EQ(QuoteSqlText(QString()), QString());
}

TEST(TextHelpers, BlankEmptyDateBlanksOnlyTheExactMask)
{
    EXPECT_EQ(BlankEmptyDate(QStringLiteral("  /  /    ")), QString());
    EXPECT_EQ(BlankEmptyDate(QStringLiteral("31/12/2024")), QStringLiteral("31/12/2024"));
    // One blank fewer than the mask, so the text stays as it is.
    EXPECT_EQ(BlankEmptyDate(QStringLiteral(" /  /    ")), QStringLiteral(" /  /    "));
    EXPECT_EQ(BlankEmptyDate(QStringLiteral("31/12/    ")), QStringLiteral("31/12/    "));
}

TEST(TextHelpers, DateToTextUsesSlashesAndTwoDigits)
{
    EXPECT_EQ(DateToText(QDate(2024, 12, 31)), QStringLiteral("31/12/2024"));
    EXPECT_EQ(DateToText(QDate(2024, 1, 5)), QStringLiteral("05/01/2024"));
    EXPECT_EQ(DateToText(QDate()), QString());
}

TEST(TextHelpers, PadLeft)
{
    EXPECT_EQ(PadLeft(QStringLiteral("7"), 3, QLatin1Char('0')), QStringLiteral("007"));
    // The length is a minimum: a longer text is not cut.
    EXPECT_EQ(PadLeft(QStringLiteral("12345"), 3, QLatin1Char('0')), QStringLiteral("12345"));
    EXPECT_EQ(PadLeft(QStringLiteral("abc"), 3, QLatin1Char('x')), QStringLiteral("abc"));
    EXPECT_EQ(PadLeft(QString(), 2, QLatin1Char(' ')), QStringLiteral("  "));
    EXPECT_EQ(PadLeft(QStringLiteral("1"), 255, QLatin1Char('0')).size(), 255);
}

TEST(TextHelpers, PosFrom)
{
    struct Case { const char* sought; const char* text; int start; int expected; };
    // Positions count from 1 and refer to the whole text, not to the starting point: "ab" in
    // "abab" from 2 is found at 3. Zero means not found, and is also the answer for a start below
    // 1 or past the end and for an empty sought text.
    const Case cases[] = {
        { "ab", "aab", 1, 2 }, // the failed partial match at 1 is searched again from 2
        { "a", "aab", 2, 2 }, { "b", "aab", 3, 3 }, { "ab", "abab", 2, 3 }, { "x", "aab", 1, 0 },
        { "a", "aab", 0, 0 }, { "a", "aab", -1, 0 }, { "b", "aab", 4, 0 }, { "", "aab", 1, 0 },
        { "aab", "aab", 1, 1 }, { "aabb", "aab", 1, 0 }, { "a", "", 1, 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(PosFrom(QString::fromLatin1(c.sought), QString::fromLatin1(c.text), c.start), c.expected)
            << c.sought << " in " << c.text << " from " << c.start;
}

TEST(TextHelpers, TrimBlanksAndControlsAtBothEnds)
{
    EXPECT_EQ(TrimBlanksAndControls(QStringLiteral("\t x \r\n")), QStringLiteral("x"));
    // The literal is split because the letter a is a hex digit and would otherwise become part of
    // the escape.
    EXPECT_EQ(TrimBlanksAndControls(QStringLiteral("\x01" "a b\x1f")), QStringLiteral("a b"));
    EXPECT_EQ(TrimBlanksAndControls(QStringLiteral("a\nb")), QStringLiteral("a\nb"));
    EXPECT_EQ(TrimBlanksAndControls(QStringLiteral(" \t ")), QString());
    // The zero character is added as a QChar, and must be trimmed like the other controls.
    EXPECT_EQ(TrimBlanksAndControls(QString(QChar(0)) + QStringLiteral("v")), QStringLiteral("v"));
}

TEST(TextHelpers, ComputerNameIsAtMostFifteenCharacters)
{
    // The name depends on the machine, so only its length can be checked.
    EXPECT_LE(GetLocalComputerName().size(), 15);
}

TEST(TextHelpers, ProgramVersionHasFourNumbers)
{
    // The version belongs to the whole application, so it is saved here and restored after the
    // loop. The loop uses EXPECT, which lets the restore run even when a row fails.
    const QString saved = QCoreApplication::applicationVersion();
    struct Case { const char* set; const char* version; const char* digits; };
    // Missing numbers are filled with zeros, so "5" becomes 5.0.0.0. More than four parts, an
    // empty part or one that is not a number gives empty text from both functions.
    const Case cases[] = {
        { "1.2.0.7", "1.2.0.7", "1207" }, { "1.2.3", "1.2.3.0", "1230" }, { "5", "5.0.0.0", "5000" },
        { "1.2.3.4.5", "", "" }, { "1.x", "", "" }, { "1..2", "", "" },
    };
    for (const auto& c : cases) {
        QCoreApplication::setApplicationVersion(QString::fromLatin1(c.set));
        EXPECT_EQ(GetProgramVersion(), QString::fromLatin1(c.version)) << c.set;
        EXPECT_EQ(GetProgramVersionDigits(), QString::fromLatin1(c.digits)) << c.set;
    }
    QCoreApplication::setApplicationVersion(saved);
}

TEST(ToWindows1252, WritesTheCodePageOfOlderOfficePrograms)
{
    struct Case { const char16_t* text; QByteArray bytes; };
    // The euro sign, curly quotes, dash and Œ have bytes between 0x80 and 0x9F in this code page,
    // where Latin-1 has control characters. A letter it lacks becomes a question mark.
    const Case cases[] = {
        { u"Città", QByteArray("Citt\xE0") },
        { u"€ 12,50", QByteArray("\x80 12,50") },
        { u"“Süd” – Œ", QByteArray("\x93S\xFC" "d\x94 \x96 \x8C") },
        { u"Łódź", QByteArray("?\xF3" "d?") }, // letters the code page lacks
        { u"", QByteArray() },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToWindows1252(QString::fromUtf16(c.text)), c.bytes) << QString::fromUtf16(c.text).toStdString();
}

TEST(ToWindows1252, WithReferencesSpellsWhatTheCodePageLacks)
{
    struct Case { const char16_t* text; QByteArray bytes; };
    // Characters the code page has are still written as single bytes; the others become decimal
    // references to their code point, such as 321 for Ł.
    const Case cases[] = {
        { u"€ Città", QByteArray("\x80 Citt\xE0") },
        { u"Łódź", QByteArray("&#321;\xF3" "d&#378;") },
        { u"Жar", QByteArray("&#1046;ar") },
        { u"a😀b", QByteArray("a&#128512;b") }, // one reference for the pair, not two
        { u"\u0081", QByteArray("&#129;") },    // a gap of the code page
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToWindows1252WithReferences(QString::fromUtf16(c.text)), c.bytes) << QString::fromUtf16(c.text).toStdString();
}

TEST(TextHelpers, SplitLinesEndsALineAtCrLfLfOrCrAlike)
{
    using Lines = QList<QByteArray>;
    // CR LF counts as one end, while any other CR or LF ends a line by itself: in "a\r\r\n\nb\r\n"
    // the first CR ends a, then CR LF and LF each end an empty line. The row with a zero byte
    // gives its length, since a plain C string would stop there.
    const struct {
        const char* name;
        QByteArray bytes;
        Lines lines;
    } cases[] = {
        { "CR LF", "a\r\nb\r\n", { "a", "b" } },
        { "LF", "a\nb\n", { "a", "b" } },
        { "CR alone, as older systems write", "a\rb\rc\r", { "a", "b", "c" } },
        { "mixed in one file", "a\r\nb\rc\nd", { "a", "b", "c", "d" } },
        { "no end after the last line", "a\rb", { "a", "b" } },
        { "empty lines are lines", "a\r\r\n\nb\r\n", { "a", "", "", "b" } },
        { "LF CR is two ends", "a\n\rb", { "a", "", "b" } },
        { "a lone end is one empty line", "\r", { "" } },
        { "an empty file has no line", "", {} },
        { "other control characters stay", QByteArray("a\tb\x00" "c\x0b", 6), { QByteArray("a\tb\x00" "c\x0b", 6) } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SplitLines(c.bytes), c.lines);
    }
    EXPECT_TRUE(HasLineEnd(QStringLiteral("a\rb")));
    EXPECT_TRUE(HasLineEnd(QStringLiteral("a\n")));
    // A tab or a vertical tab does not end a line.
    EXPECT_FALSE(HasLineEnd(QStringLiteral("a\tb\x0b")));
}
