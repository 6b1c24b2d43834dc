/*
 * Checks the money value through its public calls: reading text into whole cents, writing the wire
 * text back, and applying rates. Amounts are compared as integer cents, so no tolerance is needed.
 */
#include "values/Amount.h"
#include <gtest/gtest.h>

using corvan::Amount;

TEST(Amount, ParsesWireAndDisplayTexts)
{
    struct Case { const char* text; std::int64_t cents; };
    // A lone dot before two digits is a decimal point, repeated dots before three digits are group
    // marks: "1234.56" gives 123456 cents, "1.234.567" gives 123456700.
    const Case cases[] = {
        { "1234,56", 123456 }, { "1.234,56", 123456 }, { "-12", -1200 }, { " 7 ", 700 },
        { "0,5", 50 }, { "1234.56", 123456 }, { "1.234.567", 123456700 }, { "€ 12,50", 1250 },
        { ",75", 75 }, { "+3,00", 300 },
    };
    for (const auto& c : cases) {
        const auto a = Amount::parse(QString::fromUtf8(c.text));
        ASSERT_TRUE(a.has_value()) << c.text;
        EXPECT_EQ(a->cents(), c.cents) << c.text;
    }
}

TEST(Amount, RefusesMalformedText)
{
    for (const char* bad : { "", " ", "abc", "1,2,3", "12,345", "1.23.4", "12a", "-", "1..2", "99999999999999999" })
        EXPECT_FALSE(Amount::parse(QString::fromUtf8(bad)).has_value()) << bad;
}

TEST(Amount, WireTextRoundTrips)
{
    for (std::int64_t c : { 0LL, 1LL, -1LL, 50LL, -50LL, 123456LL, -123456LL, 100LL }) {
        const Amount a = Amount::fromCents(c);
        EXPECT_EQ(Amount::parse(a.toWireText())->cents(), c) << c;
    }
    // The whole part is zero here, so the minus sign cannot come from it.
    EXPECT_EQ(Amount::fromCents(-50).toWireText(), "-0,50");
    EXPECT_EQ(Amount::fromCents(123456).toWireText(), "1234,56");
}

TEST(Amount, RatesRoundHalfAwayFromZero)
{
    // 22 % of 10,05 = 2,211 -> 2,21; 22 % of 0,25 = 0,055 -> 0,06; negative mirrors.
    EXPECT_EQ(Amount::fromCents(1005).percent(220000).cents(), 221);
    EXPECT_EQ(Amount::fromCents(25).percent(220000).cents(), 6);
    EXPECT_EQ(Amount::fromCents(-25).percent(220000).cents(), -6);
    // The rate counts ten-thousandths: 15000 is 1.5.
    EXPECT_EQ(Amount::fromCents(1000).timesRate(15000).cents(), 1500);
}
