/*
 * Checks the text forms shown to users, with a dot between groups and a comma before decimals, and
 * the conversions between displayed dates and ISO dates. Amounts are built from cents and dates
 * from Qt values, then compared with exact strings. Conversions that can refuse a text return an
 * optional, so an empty result and a refusal are tested apart.
 */
#include "values/Formats.h"
#include <gtest/gtest.h>
#include <limits>

using namespace corvan;

TEST(Formats, CurrencyAndAmounts)
{
    EXPECT_EQ(FormatCurrency(Amount::fromCents(123456)), QString::fromUtf8("€ 1.234,56"));
    EXPECT_EQ(FormatCurrency(Amount::fromCents(-123456)), QString::fromUtf8("€ -1.234,56"));
    EXPECT_EQ(FormatCurrency(Amount::fromCents(100)), QString::fromUtf8("€ 1,00"));
    EXPECT_EQ(FormatAmount(Amount::fromCents(123456789012)), "1.234.567.890,12");
    EXPECT_EQ(FormatAmount(Amount::fromCents(-5)), "-0,05");
    // Decimals that are not asked for are cut, not rounded: 1234,56 gives 1.234 and not 1.235.
    EXPECT_EQ(FormatAmount(Amount::fromCents(123456), 0), "1.234");
    // the edges of the groups, of the decimals asked and of the range
    const struct { std::int64_t cents; int decimals; const char* shown; } amounts[] = {
        {0, 2, "0,00"}, {99, 2, "0,99"}, {99999, 2, "999,99"}, {100000, 2, "1.000,00"}, {-100000, 2, "-1.000,00"},
        {123456, 1, "1.234,5"}, {123456, 3, "1.234,560"}, {123456, 5, "1.234,56000"}, {-99, 0, "-0"},
        {std::numeric_limits<std::int64_t>::max(), 2, "92.233.720.368.547.758,07"},
        {std::numeric_limits<std::int64_t>::min(), 2, "-92.233.720.368.547.758,08"}};
    // The smallest 64-bit value has no positive counterpart in the type, so its row fails if the
    // formatter simply negates the cents. Decimals beyond two are filled with zeros.
    for (const auto& a : amounts)
        EXPECT_EQ(FormatAmount(Amount::fromCents(a.cents), a.decimals), QString::fromLatin1(a.shown)) << a.cents << " " << a.decimals;
    EXPECT_EQ(FormatNumber(1234.5, 2), "1.234,50");
    // A number that rounds to zero loses its sign, unlike the amount of -99 cents above, which
    // keeps it as "-0".
    EXPECT_EQ(FormatNumber(-0.001, 2), "0,00");
}

TEST(Formats, DatesAndTimes)
{
    EXPECT_EQ(FormatDate(QDate(2024, 12, 31)), "31/12/2024");
    EXPECT_EQ(FormatDate(QDate()), "");
    EXPECT_EQ(FormatTime(QTime(14, 5, 9)), "14.05.09");
    EXPECT_EQ(FormatDateTime(QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5))), "02/01/2024 03.04.05");
}

TEST(Formats, DateEdgesConvert)
{
    EXPECT_EQ(*DisplayDateToIso("31/12/2024"), "2024-12-31");
    EXPECT_EQ(*DisplayDateToIso("1/2/2024"), "2024-02-01");
    // Empty text converts successfully to empty text, while a date that does not exist gives no
    // value at all.
    EXPECT_EQ(*DisplayDateToIso(""), "");
    EXPECT_FALSE(DisplayDateToIso("31/02/2024").has_value());
    EXPECT_FALSE(DisplayDateToIso("2024-12-31").has_value());
    EXPECT_EQ(IsoDateToDisplay("2024-02-29"), "29/02/2024");
    // A time after the ISO date is ignored.
    EXPECT_EQ(IsoDateToDisplay("2024-02-29 10:00:00"), "29/02/2024");
    EXPECT_EQ(IsoDateToDisplay("garbage"), "");
}

// What the two date readers take and what they refuse, at the edges of their forms.
TEST(Formats, DateReadersTakeOnlyTheirForm)
{
    struct Case {
        const char* text;
        QDate display, iso; // invalid: refused
    };
    const Case cases[] = {
        {" 31/12/2024 ", QDate(2024, 12, 31), QDate()},
        {"1/2/2024", QDate(2024, 2, 1), QDate()},
        {"01/02/24", QDate(), QDate()},
        {"001/02/2024", QDate(), QDate()},
        {"1/002/2024", QDate(), QDate()},
        {"1//2024", QDate(), QDate()},
        {"/1/2024", QDate(), QDate()},
        {"1/2/20245", QDate(), QDate()},
        {"1/2/2024x", QDate(), QDate()},
        {"a1/2/2024", QDate(), QDate()},
        {"1/2/2024/5", QDate(), QDate()},
        {"29/02/2023", QDate(), QDate()},
        {"00/01/2024", QDate(), QDate()},
        {"  2024-02-29", QDate(), QDate(2024, 2, 29)},
        {"2024-02-29T10:00", QDate(), QDate(2024, 2, 29)},
        {"2024-2-29", QDate(), QDate()},
        {"2024-02-2", QDate(), QDate()},
        {"2024/02/29", QDate(), QDate()},
        {"2023-02-29", QDate(), QDate()},
        {"20a4-02-01", QDate(), QDate()},
        {"", QDate(), QDate()},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        // A refusal becomes an invalid QDate, so one table serves both readers. No row is accepted
        // by both: the display form wants one or two digits for day and month and four for the
        // year, the ISO form wants exactly 4-2-2 digits.
        EXPECT_EQ(ParseDate(text).value_or(QDate()), c.display) << c.text;
        EXPECT_EQ(ParseIsoDate(text).value_or(QDate()), c.iso) << c.text;
    }
}
