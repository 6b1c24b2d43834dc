// The gross of an order in words, Italian and German, as the order form prints it.

#include "database/treasury/AmountInWords.h"

#include <gtest/gtest.h>

namespace corvan::db {
namespace {

// Checks the Italian and German wording of an order's gross against one table of amounts held in
// cents. Both functions get the same Amount, so each row pins one value in both languages. The
// euros are spelt out, the cents follow a slash as two digits, and a negative amount starts with a
// word for its sign.
TEST(AmountInWords, ReadsTheEurosInOneWordAndTheCentsAsDigits)
{
    // 123456 cents are 1234 euros and 56 cents: the words cover 1234, and 56 stays in digits.
    const struct {
        qint64 cents;
        const char* italian;
        const char* german;
    } cases[] = {
        {50, "zero/50", "null/50"},
        {2100, "ventuno/00", "einundzwanzig/00"},
        {10000, "cento/00", "einhundert/00"},
        {123456, "milleduecentotrentaquattro/56", "eintausendzweihundertvierunddreißig/56"},
        {100000000, "unmilione/00", "eine Million/00"},
        // the joins that words change at
        {2300, "ventitré/00", "dreiundzwanzig/00"},
        {300, "tre/00", "drei/00"},
        {1300, "tredici/00", "dreizehn/00"},
        {10800, "centotto/00", "einhundertacht/00"},
        {18000, "centottanta/00", "einhundertachtzig/00"},
        {3800, "trentotto/00", "achtunddreißig/00"},
        {100, "uno/00", "eins/00"},
        {200100, "duemilauno/00", "zweitausendeins/00"},
        {100100, "milleuno/00", "eintausendeins/00"},
        {250000000, "duemilionicinquecentomila/00", "zwei Millionen fünfhunderttausend/00"},
        {100000000000, "unmiliardo/00", "eine Milliarde/00"},
        {-2100, "meno ventuno/00", "minus einundzwanzig/00"},
    };
    for (const auto& c : cases) {
        // A failure names its row by the cents.
        SCOPED_TRACE(c.cents);
        EXPECT_EQ(AmountInWordsItalian(Amount::fromCents(c.cents)), QString::fromUtf8(c.italian));
        EXPECT_EQ(AmountInWordsGerman(Amount::fromCents(c.cents)), QString::fromUtf8(c.german));
    }
}

} // namespace
} // namespace corvan::db
