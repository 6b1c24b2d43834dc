/*
 * Checks the exact text the formatters give and the way dates convert between display and ISO
 * form. The amount table walks the group boundaries, the number of decimals and both ends of the
 * 64-bit range; the date cases cover invalid days, empty text and a trailing time.
 */
#include "core/base/Formats.h"
#include <gtest/gtest.h>
#include <limits>

using namespace corvan;

TEST(Formats, CurrencyAndAmounts)
{
    EXPECT_EQ(FormatCurrency(Amount::fromCents(123456)), QString::fromUtf8("€ 1.234,56"));
    // The minus stands between the euro sign and the digits.
    EXPECT_EQ(FormatCurrency(Amount::fromCents(-123456)), QString::fromUtf8("€ -1.234,56"));
    EXPECT_EQ(FormatCurrency(Amount::fromCents(100)), QString::fromUtf8("€ 1,00"));
    EXPECT_EQ(FormatAmount(Amount::fromCents(123456789012)), "1.234.567.890,12");
    EXPECT_EQ(FormatAmount(Amount::fromCents(-5)), "-0,05");
    EXPECT_EQ(FormatAmount(Amount::fromCents(123456), 0), "1.234");
    // the edges of the groups, of the decimals asked and of the range
    const struct { std::int64_t cents; int decimals; const char* shown; } amounts[] = {
        {0, 2, "0,00"}, {99, 2, "0,99"}, {99999, 2, "999,99"}, {100000, 2, "1.000,00"}, {-100000, 2, "-1.000,00"},
        {123456, 1, "1.234,5"}, {123456, 3, "1.234,560"}, {123456, 5, "1.234,56000"}, {-99, 0, "-0"},
        {std::numeric_limits<std::int64_t>::max(), 2, "92.233.720.368.547.758,07"},
        {std::numeric_limits<std::int64_t>::min(), 2, "-92.233.720.368.547.758,08"}};
    // A failing row is named by its cents and decimals, as one loop checks the whole table.
    for (const auto& a : amounts)
        EXPECT_EQ(FormatAmount(Amount::fromCents(a.cents), a.decimals), QString::fromLatin1(a.shown)) << a.cents << " " << a.decimals;
    EXPECT_EQ(FormatNumber(1234.5, 2), "1.234,50");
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
    EXPECT_EQ(*DisplayDateToIso(""), "");
    // Matches the pattern, but February has no 31st, so the QDate check refuses it.
    EXPECT_FALSE(DisplayDateToIso("31/02/2024").has_value());
    // An ISO date has no slashes, so the display parser refuses it.
    EXPECT_FALSE(DisplayDateToIso("2024-12-31").has_value());
    EXPECT_EQ(IsoDateToDisplay("2024-02-29"), "29/02/2024");
    EXPECT_EQ(IsoDateToDisplay("2024-02-29 10:00:00"), "29/02/2024");
    EXPECT_EQ(IsoDateToDisplay("garbage"), "");
}
