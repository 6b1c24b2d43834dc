#include "core/base/Formats.h"
#include <gtest/gtest.h>

using namespace corvan;

TEST(Formats, CurrencyAndAmounts)
{
    EXPECT_EQ(FormatCurrency(Amount::fromCents(123456)), QString::fromUtf8("€ 1.234,56"));
    EXPECT_EQ(FormatCurrency(Amount::fromCents(-123456)), QString::fromUtf8("€ -1.234,56"));
    EXPECT_EQ(FormatCurrency(Amount::fromCents(100)), QString::fromUtf8("€ 1,00"));
    EXPECT_EQ(FormatAmount(Amount::fromCents(123456789012)), "1.234.567.890,12");
    EXPECT_EQ(FormatAmount(Amount::fromCents(-5)), "-0,05");
    EXPECT_EQ(FormatAmount(Amount::fromCents(123456), 0), "1.234");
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
    EXPECT_FALSE(DisplayDateToIso("31/02/2024").has_value());
    EXPECT_FALSE(DisplayDateToIso("2024-12-31").has_value());
    EXPECT_EQ(IsoDateToDisplay("2024-02-29"), "29/02/2024");
    EXPECT_EQ(IsoDateToDisplay("2024-02-29 10:00:00"), "29/02/2024");
    EXPECT_EQ(IsoDateToDisplay("garbage"), "");
}
