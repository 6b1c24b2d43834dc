/*
 * Pins down the bank code functions: joining a domestic BBAN, computing its CIN, computing IBAN
 * check digits and checking a whole IBAN. Tables of known codes drive the parameterized tests, and
 * separate tests cover refused input. The tables lean on each other: the CIN expected for an
 * account also appears in the Italian IBANs, because CheckIban verifies the CIN as well as the mod
 * 97 digits.
 */
#include "database/creditors/BankCodes.h"
#include "testing/CaseName.h"

#include <gtest/gtest.h>

using namespace corvan::db::creditors;

namespace {

TEST(DomesticBban, JoinsCinAbiCabAndThePaddedAccount) {
    // The account is filled with zeros on the left to twelve characters, making 1 + 5 + 5 + 12 =
    // 23 in all. The given CIN is joined as it is: for this very account ComputeCin gives P, not
    // X.
    EXPECT_EQ(DomesticBban("X", "03069", "09606", "12345"), QStringLiteral("X0306909606000000012345"));
    // Blanks around each part are dropped and letters raised to upper case, in the account too.
    EXPECT_EQ(DomesticBban(" x ", " 03069", "09606 ", " cc12 "), QStringLiteral("X030690960600000000CC12"));
    EXPECT_EQ(PaddedAccount("000000123456"), QStringLiteral("000000123456"));
}

struct CinCase {
    const char* abi;
    const char* cab;
    const char* account;
    char cin;
};

class ComputeCinTest : public ::testing::TestWithParam<CinCase> {};

TEST_P(ComputeCinTest, GivesTheLetter) {
    const CinCase& c = GetParam();
    EXPECT_EQ(ComputeCin(c.abi, c.cab, c.account), QChar(c.cin));
}

// The first two rows are one account, short and already padded, and must give the same letter.
INSTANTIATE_TEST_SUITE_P(Cases, ComputeCinTest,
                         ::testing::Values(
                             // the CIN of the published sample IBAN IT60X0542811101000000123456
                             CinCase{"05428", "11101", "123456", 'X'},
                             CinCase{"05428", "11101", "000000123456", 'X'},
                             CinCase{"03069", "09606", "12345", 'P'},
                             CinCase{"03069", "09606", "11", 'U'}),
    [](const auto& info) { return corvan::testing::CaseName(info.index, std::string(info.param.cab) + info.param.abi, info.param.account); });

// Each call breaks one rule: a four-digit ABI, a letter in the CAB, an empty account, an account
// of thirteen characters where twelve is the limit, and a hyphen. A null QChar signals the
// refusal, and the error argument may be left out.
TEST(ComputeCin, RefusesMalformedInputs) {
    QString error;
    EXPECT_TRUE(ComputeCin("3069", "09606", "12345", &error).isNull());
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(ComputeCin("03069", "0960A", "12345").isNull());
    EXPECT_TRUE(ComputeCin("03069", "09606", "").isNull());
    EXPECT_TRUE(ComputeCin("03069", "09606", "1234567890123").isNull());
    EXPECT_TRUE(ComputeCin("03069", "09606", "12-45").isNull());
}

struct IbanCase {
    const char* country;
    const char* bban;
    const char* digits;
};

class IbanCheckDigitsTest : public ::testing::TestWithParam<IbanCase> {};

TEST_P(IbanCheckDigitsTest, MatchTheStandard) {
    const IbanCase& c = GetParam();
    EXPECT_EQ(IbanCheckDigits(c.country, c.bban), QString::fromLatin1(c.digits));
    // The finished IBAN must pass the full check too, so an Italian row added to the table needs a
    // right CIN, not just right check digits. The row with account 11 uses the U expected from
    // ComputeCin above.
    EXPECT_TRUE(CheckIban(QString::fromLatin1(c.country) + c.digits + c.bban).ok);
}

// Sample IBANs published with the standard, and two domestic ones whose digits need the leading zero.
INSTANTIATE_TEST_SUITE_P(Cases, IbanCheckDigitsTest,
                         ::testing::Values(IbanCase{"IT", "X0542811101000000123456", "60"},
                                           IbanCase{"it", "x0542811101000000123456", "60"},
                                           IbanCase{"IT", "U0306909606000000000011", "07"},
                                           IbanCase{"GB", "WEST12345698765432", "82"},
                                           IbanCase{"DE", "370400440532013000", "89"},
                                           IbanCase{"FR", "20041010050500013M02606", "14"},
                                           IbanCase{"NL", "ABNA0417164300", "91"},
                                           IbanCase{"BE", "539007547034", "68"},
                                           IbanCase{"CH", "00762011623852957", "93"}),
    [](const auto& info) { return corvan::testing::CaseName(info.index, info.param.country, info.param.bban); });

TEST(IbanCheckDigits, TwoDigitsEvenBelowTen) {
    // The result is text, and its leading zero must survive: "2" would make the IBAN one character
    // short. The CIN here is not the one ComputeCin gives for the account, yet the digits are
    // still computed.
    EXPECT_EQ(IbanCheckDigits("IT", "X0306909606000000012345"), QStringLiteral("02"));
}

TEST(IbanCheckDigits, RefusesMissingCountryOrBban) {
    QString error;
    EXPECT_TRUE(IbanCheckDigits("", "X0542811101000000123456", &error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
    // A country needs letters, so "I1" is refused like an empty one; a hyphen in the BBAN is
    // refused as well.
    EXPECT_TRUE(IbanCheckDigits("I1", "X0542811101000000123456").isEmpty());
    EXPECT_TRUE(IbanCheckDigits("IT", "").isEmpty());
    EXPECT_TRUE(IbanCheckDigits("IT", "X05428-1101").isEmpty());
}

struct TypedIbanCase {
    const char* iban;
    bool ok;
};

class CheckIbanTest : public ::testing::TestWithParam<TypedIbanCase> {};

TEST_P(CheckIbanTest, RefusesOneWrongCharacter) {
    const TypedIbanCase& c = GetParam();
    const CheckResult r = CheckIban(c.iban);
    EXPECT_EQ(r.ok, c.ok) << c.iban;
    // A message is demanded only for a refusal; what an accepted IBAN carries is left open.
    if (!c.ok) {
        EXPECT_FALSE(r.message.isEmpty());
    }
}

// Blanks between groups and lower case are accepted. The refused rows change one thing at a time:
// the last account digit, the check digits, the CAB, the length (26 characters instead of 27) or
// the country letters.
INSTANTIATE_TEST_SUITE_P(Cases, CheckIbanTest,
                         ::testing::Values(TypedIbanCase{"IT60X0542811101000000123456", true},
                                           TypedIbanCase{"IT60 X054 2811 1010 0000 0123 456", true},
                                           TypedIbanCase{"it60x0542811101000000123456", true},
                                           TypedIbanCase{"IT60X0542811101000000123457", false},
                                           TypedIbanCase{"IT61X0542811101000000123456", false},
                                           TypedIbanCase{"IT60X0542811102000000123456", false},
                                           // right mod 97 digits over a wrong CIN
                                           TypedIbanCase{"IT64Y0542811101000000123456", false},
                                           TypedIbanCase{"IT60X054281110100000012345", false},
                                           TypedIbanCase{"GB82WEST12345698765432", true},
                                           TypedIbanCase{"GB82WEST12345698765431", false},
                                           TypedIbanCase{"1T60X0542811101000000123456", false},
                                           TypedIbanCase{"", false}),
    [](const auto& info) { return corvan::testing::CaseName(info.index, info.param.iban); });

} // namespace
