/*
 * Checks two separate ways of keeping a password, and the random password maker. The reversible
 * coding turns each character into three decimal digits that depend on its position, and decoding
 * must give the text back. The hash is one-way and salted, so it is checked through verification
 * instead of comparison with a fixed string. The hash tests share a program-wide cost switch,
 * which their fixture sets around each test.
 */
#include "values/Errors.h"
#include "values/Password.h"

#include <QSet>
#include <cstdlib>
#include <gtest/gtest.h>

using namespace corvan;

namespace {
// Builds a text that runs through the values 1 to 255 in a scattered order. 37 shares no factor
// with 255, so the first 255 characters are all different: index 0 gives 1, index 1 gives 38,
// index 7 gives 259 % 255 + 1 = 5. Zero does not occur.
QString allBytes(int length)
{
    QString s;
    for (int i = 0; i < length; ++i)
        s.append(QChar(static_cast<char16_t>(1 + (i * 37) % 255)));
    return s;
}
} // namespace

TEST(PasswordCoding, EmptyCodesToEmpty)
{
    EXPECT_EQ(EncodePassword(QString()), QString());
    EXPECT_EQ(DecodePassword(QString()), QString());
}

TEST(PasswordCoding, RoundTripsEveryLengthUpTo255)
{
    for (int len = 1; len <= 255; ++len) {
        const QString plain = allBytes(len);
        const QString coded = EncodePassword(plain);
        ASSERT_EQ(coded.size(), 3 * len) << len;
        for (QChar c : coded)
            ASSERT_TRUE(c >= QLatin1Char('0') && c <= QLatin1Char('9')) << len;
        ASSERT_EQ(DecodePassword(coded), plain) << len;
    }
    // Adds the two ends of the Latin-1 range; the zero character is the one value allBytes leaves
    // out.
    const QString latin1 = QString::fromUtf8("pàsswörd") + QChar(0xFF) + QChar(0x00);
    EXPECT_EQ(DecodePassword(EncodePassword(latin1)), latin1);
}

TEST(PasswordCoding, CodesAreStable)
{
    // Stored coded values depend on these: the coding must never change.
    EXPECT_EQ(EncodePassword(QStringLiteral("Corvan1")), QStringLiteral("047204223154118207074"));
    EXPECT_EQ(DecodePassword(QStringLiteral("047204223154118207074")), QStringLiteral("Corvan1"));
}

TEST(PasswordCoding, SameCharacterCodesDifferentlyAtEachPosition)
{
    // One repeated letter leaves the position as the only thing that can make the groups differ.
    const QString coded = EncodePassword(QString(8, QLatin1Char('a')));
    QSet<QString> groups;
    for (int i = 0; i < coded.size(); i += 3)
        groups.insert(coded.mid(i, 3));
    EXPECT_GT(groups.size(), 1);
    EXPECT_NE(coded.mid(0, 3), coded.mid(3, 3));
}

TEST(PasswordCoding, TrailingShortGroupIsIgnored)
{
    const QString coded = EncodePassword(QStringLiteral("ab"));
    // One or two characters left after the last full group of three are dropped unread, so even a
    // non-digit there raises no error.
    EXPECT_EQ(DecodePassword(coded + QLatin1Char('1')), QStringLiteral("ab"));
    EXPECT_EQ(DecodePassword(coded + QStringLiteral("1x")), QStringLiteral("ab"));
    EXPECT_EQ(DecodePassword(QStringLiteral("12")), QString());
}

TEST(PasswordCoding, GroupAbove255UsesItsLowByte)
{
    EXPECT_EQ(DecodePassword(QStringLiteral("256")), DecodePassword(QStringLiteral("000")));
    // 999 is 3 * 256 + 231, so it decodes like 231.
    EXPECT_EQ(DecodePassword(QStringLiteral("999")), DecodePassword(QStringLiteral("231")));
}

TEST(PasswordCoding, NonNumericGroupRaisesConversionError)
{
    // Each text has a full group of three that is not purely digits. Signs and blanks count as
    // errors too: in "000 12" the second group is " 12", which a lenient number reader would
    // accept.
    for (const char* bad : { "12a", "abc", "000 12", "-12", "000+01", "1.5" })
        EXPECT_THROW(DecodePassword(QString::fromLatin1(bad)), ConversionError) << bad;
}

TEST(PasswordCoding, LongTextCodesItsFirst255Characters)
{
    const QString plain = allBytes(300);
    const QString coded = EncodePassword(plain);
    // 255 characters at three digits each make 765; the rest of the text is cut without an error.
    EXPECT_EQ(coded.size(), 765);
    EXPECT_EQ(DecodePassword(coded), plain.left(255));
    EXPECT_EQ(EncodePassword(allBytes(256)).size(), 765);
}

TEST(PasswordCoding, RefusesCharactersOutsideLatin1)
{
    EXPECT_THROW(EncodePassword(QString::fromUtf8("pass€")), ConversionError);
    EXPECT_THROW(EncodePassword(QString::fromUtf8("ж")), ConversionError);
}

// Keeps hashing fast for these tests. The cheap setting is put back after each test as well,
// because one of them switches it off and the setting outlives the fixture object.
class PasswordHash : public ::testing::Test {
protected:
    void SetUp() override { UseCheapestPasswordHashForTests(true); }
    void TearDown() override { UseCheapestPasswordHashForTests(true); }
};

TEST_F(PasswordHash, VerifiesOnlyTheRightPassword)
{
    const QString hash = HashPassword(QStringLiteral("segreto"));
    EXPECT_TRUE(hash.startsWith(QStringLiteral("$argon2id$")));
    EXPECT_FALSE(hash.contains(QStringLiteral("segreto")));
    EXPECT_TRUE(VerifyPassword(QStringLiteral("segreto"), hash));
    EXPECT_FALSE(VerifyPassword(QStringLiteral("Segreto"), hash));
    EXPECT_FALSE(VerifyPassword(QString(), hash));
}

TEST_F(PasswordHash, IsSaltedAndKeepsNonAsciiPasswords)
{
    const QString plain = QString::fromUtf8("pässwörd€ж");
    const QString a = HashPassword(plain);
    const QString b = HashPassword(plain);
    // The same password hashed twice differs through the salt, so stored hashes cannot be compared
    // with each other; only VerifyPassword can tell whether a password fits.
    EXPECT_NE(a, b);
    EXPECT_TRUE(VerifyPassword(plain, a));
    EXPECT_TRUE(VerifyPassword(plain, b));
    EXPECT_FALSE(VerifyPassword(QStringLiteral("passwrd"), a));
}

TEST_F(PasswordHash, MalformedHashNeverVerifies)
{
    for (const QString& bad : { QString(), QStringLiteral("segreto"), QStringLiteral("$argon2id$v=19$"),
                                QString(200, QLatin1Char('x')) })
        EXPECT_FALSE(VerifyPassword(QStringLiteral("segreto"), bad)) << bad.toStdString();
}

// Only a test fixture lowers the cost: no environment setting reaches the program's hash.
TEST_F(PasswordHash, CostIsLoweredOnlyByTheTestFixtures)
{
    // The encoded hash carries its own cost, and "t=1," marks a single pass.
    EXPECT_TRUE(HashPassword(QStringLiteral("x")).contains(QStringLiteral("t=1,")));
    UseCheapestPasswordHashForTests(false);
    setenv("CORVAN_FAST_PWHASH", "1", 1);
    setenv("CORVAN_PWHASH_LIMITS", "min", 1);
    const QString slow = HashPassword(QStringLiteral("x"));
    unsetenv("CORVAN_FAST_PWHASH");
    unsetenv("CORVAN_PWHASH_LIMITS");
    EXPECT_FALSE(slow.contains(QStringLiteral("t=1,")));
    // A hash made at the normal cost must verify as well, not only the cheap ones.
    EXPECT_TRUE(VerifyPassword(QStringLiteral("x"), slow));
}

TEST(RandomPassword, HasTheLengthAndUnambiguousCharacters)
{
    EXPECT_EQ(RandomPassword(0), QString());
    const QString a = RandomPassword(16);
    const QString b = RandomPassword(16);
    EXPECT_EQ(a.size(), 16);
    EXPECT_NE(a, b);
    for (QChar c : a + b) {
        // isLetterOrNumber also accepts letters outside ASCII, so the second condition is needed.
        EXPECT_TRUE(c.isLetterOrNumber() && c.unicode() < 128) << int(c.unicode());
        EXPECT_FALSE(QStringLiteral("0O1lI").contains(c)) << int(c.unicode());
    }
}
