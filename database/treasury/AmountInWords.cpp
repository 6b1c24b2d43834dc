/*
 * Writes an amount out as words in Italian or German, with the cents left as two digits after a
 * slash. Both public functions take the sign off first, split the cents into whole euros and a
 * remainder, and hand the euros to their language's whole-number function. That one cuts the
 * number into billions, millions, thousands and the rest, and a three-digit helper spells the
 * groups that have no fixed word. Spelling that depends on neighbours is settled where both sides
 * are known, which is why the Italian accent is put on last.
 */
#include "database/treasury/AmountInWords.h"

#include <array>

namespace corvan::db {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

QString Cents(qint64 cents) { return QStringLiteral("/%1").arg(cents % 100, 2, 10, QLatin1Char('0')); }

// --- Italian ------------------------------------------------------------------------------------

const std::array<const char*, 20> kItUnits{"",       "uno",     "due",         "tre",        "quattro",     "cinque",     "sei",
                                           "sette",  "otto",    "nove",        "dieci",      "undici",      "dodici",     "tredici",
                                           "quattordici", "quindici", "sedici", "diciassette", "diciotto", "diciannove"};
const std::array<const char*, 10> kItTens{"", "", "venti", "trenta", "quaranta", "cinquanta", "sessanta", "settanta", "ottanta", "novanta"};

// 1 to 999; "tre" stays unaccented here, the whole number decides.
QString Italian999(int n)
{
    const int h = n / 100, r = n % 100;
    QString rest;
    if (r < 20) {
        rest = S(kItUnits[r]);
    } else {
        QString tens = S(kItTens[r / 10]);
        const int u = r % 10;
        // ventuno, ventotto: the tens lose their vowel before a vowel
        if (u == 1 || u == 8)
            tens.chop(1);
        rest = tens + S(kItUnits[u]);
    }
    if (h == 0)
        return rest;
    QString hundreds = h == 1 ? S("cento") : S(kItUnits[h]) + S("cento");
    // centotto, centottanta
    if (rest.startsWith(QLatin1Char('o')))
        hundreds.chop(1);
    return hundreds + rest;
}

// Recursion spells the count of a group, so 21000 gives "ventuno" + "mila". A count of one has a
// fixed word ("mille"), and a count of zero adds nothing.
QString ItalianWhole(qint64 n)
{
    if (n == 0)
        return S("zero");
    QString out;
    const auto group = [&](qint64 value, const char* one, const char* many) {
        if (value == 1)
            out += S(one);
        else if (value > 1)
            out += ItalianWhole(value) + S(many);
    };
    group(n / 1000000000, "unmiliardo", "miliardi");
    group(n / 1000000 % 1000, "unmilione", "milioni");
    group(n / 1000 % 1000, "mille", "mila");
    // For a remainder of 0 the units table yields an empty text, so 2000 stays "duemila".
    out += Italian999(int(n % 1000));
    return out;
}

// --- German -------------------------------------------------------------------------------------

const std::array<const char*, 20> kDeUnits{"",       "ein",     "zwei",     "drei",     "vier",     "fünf",    "sechs",
                                           "sieben", "acht",    "neun",     "zehn",     "elf",      "zwölf",   "dreizehn",
                                           "vierzehn", "fünfzehn", "sechzehn", "siebzehn", "achtzehn", "neunzehn"};
const std::array<const char*, 10> kDeTens{"", "", "zwanzig", "dreißig", "vierzig", "fünfzig", "sechzig", "siebzig", "achtzig", "neunzig"};

// 1 to 999; `one` is how a closing one reads: "eins" at the end, "ein" before "tausend", "eine"
// before "Millionen".
QString German999(int n, const char* one)
{
    const int h = n / 100, r = n % 100;
    QString out = h ? S(kDeUnits[h]) + S("hundert") : QString();
    // Only a remainder of exactly 1 takes the caller's form: 101 can end in "eins", while 21 keeps
    // the table's "ein" in "einundzwanzig".
    if (r == 1)
        out += S(one);
    else if (r < 20)
        out += S(kDeUnits[r]);
    else
        out += (r % 10 ? S(kDeUnits[r % 10]) + S("und") : QString()) + S(kDeTens[r / 10]);
    return out;
}

QString GermanWhole(qint64 n)
{
    if (n == 0)
        return S("null");
    QStringList words;
    const auto big = [&](qint64 value, const char* one, const char* many) {
        if (value == 1)
            words << S(one);
        else if (value > 1)
            words << German999(int(value), "eine") + S(" ") + S(many);
    };
    big(n / 1000000000, "eine Milliarde", "Milliarden");
    big(n / 1000000 % 1000, "eine Million", "Millionen");
    // Thousands and rest are joined into one word, while millions and billions stand apart:
    // 2001005 gives "zwei Millionen eintausendfünf".
    QString small;
    const int thousands = int(n / 1000 % 1000), rest = int(n % 1000);
    if (thousands)
        small = German999(thousands, "ein") + S("tausend");
    if (rest)
        small += German999(rest, "eins");
    if (!small.isEmpty())
        words << small;
    return words.join(QLatin1Char(' '));
}

} // namespace

QString AmountInWordsItalian(Amount amount)
{
    // The magnitude is taken before dividing, because % on a negative number gives a negative
    // remainder in C++ and the cents must print as 00 to 99.
    const qint64 cents = amount.isNegative() ? -amount.cents() : amount.cents();
    const qint64 euros = cents / 100;
    QString words = ItalianWhole(euros);
    // ventitré, centotré: a number ending in three after other words takes the accent
    if (euros > 3 && euros % 10 == 3 && euros % 100 != 13) {
        // Swaps the plain "e" of "tre" for its accented form. 3 alone stays "tre", and endings in
        // 13 are left out because "tredici" does not end in "tre".
        words.chop(1);
        words += QChar(0x00E9);
    }
    return (amount.isNegative() ? S("meno ") : QString()) + words + Cents(cents);
}

QString AmountInWordsGerman(Amount amount)
{
    const qint64 cents = amount.isNegative() ? -amount.cents() : amount.cents();
    return (amount.isNegative() ? S("minus ") : QString()) + GermanWhole(cents / 100) + Cents(cents);
}

} // namespace corvan::db
