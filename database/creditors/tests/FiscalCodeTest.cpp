#include "database/creditors/FiscalCode.h"
#include "testing/CaseName.h"

#include <gtest/gtest.h>

using namespace corvan::db::creditors;

namespace {

struct LettersCase {
    const char* surname;
    const char* name;
    const char* surnameCode;
    const char* nameCode;
};

class FiscalCodeLettersTest : public ::testing::TestWithParam<LettersCase> {};

TEST_P(FiscalCodeLettersTest, SurnameAndNameLetters) {
    const LettersCase& c = GetParam();
    EXPECT_EQ(SurnameCode(QString::fromUtf8(c.surname)), QString::fromUtf8(c.surnameCode));
    EXPECT_EQ(NameCode(QString::fromUtf8(c.name)), QString::fromUtf8(c.nameCode));
}

INSTANTIATE_TEST_SUITE_P(Cases, FiscalCodeLettersTest,
                         ::testing::Values(
                             // consonants first, then vowels
                             LettersCase{"Rossi", "Mario", "RSS", "MRA"},
                             // four or more consonants in the name: 1st, 3rd and 4th
                             LettersCase{"Moretti", "Matteo", "MRT", "MTT"},
                             LettersCase{"Bianchi", "Gianfranco", "BNC", "GFR"},
                             // short parts are padded with X
                             LettersCase{"Fo", "Al", "FOX", "LAX"},
                             LettersCase{"Ai", "E", "AIX", "EXX"},
                             // apostrophes, blanks and accents do not count as letters of their own
                             LettersCase{"D'Amico", "Nicolò", "DMC", "NCL"},
                             LettersCase{"De Luca", "Anna Maria", "DLC", "NMR"},
                             LettersCase{"Müller", "Jürgen", "MLL", "JGN"}),
    [](const auto& info) { return corvan::testing::CaseName(info.index, info.param.surname, info.param.name); });

struct ComputeCase {
    const char* surname;
    const char* name;
    const char* sex;
    int year, month, day;
    const char* place;
    const char* expected;
};

class ComputeFiscalCodeTest : public ::testing::TestWithParam<ComputeCase> {};

TEST_P(ComputeFiscalCodeTest, GivesTheCode) {
    const ComputeCase& c = GetParam();
    const FiscalCodeResult r = ComputeFiscalCode(QString::fromUtf8(c.surname), QString::fromUtf8(c.name),
                                                 QString::fromUtf8(c.sex), QDate(c.year, c.month, c.day),
                                                 QString::fromUtf8(c.place));
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.code, QString::fromUtf8(c.expected));
    EXPECT_TRUE(CheckFiscalCode(r.code).ok);
}

INSTANTIATE_TEST_SUITE_P(Cases, ComputeFiscalCodeTest,
                         ::testing::Values(
                             ComputeCase{"Rossi", "Mario", "M", 1980, 1, 1, "H501", "RSSMRA80A01H501U"},
                             ComputeCase{"Moretti", "Matteo", "M", 1925, 4, 9, "F205", "MRTMTT25D09F205Z"},
                             // a woman's day is 40 higher
                             ComputeCase{"Rossi", "Maria", "F", 1980, 1, 1, "H501", "RSSMRA80A41H501Y"},
                             // born abroad: the state's Z code takes the place of the municipality
                             ComputeCase{"Rossi", "Mario", "m", 1980, 1, 1, "z112", "RSSMRA80A01Z112F"},
                             // month letters at both ends of the year, day 31 of a woman
                             ComputeCase{"Verdi", "Giuseppe", "M", 2001, 12, 31, "A001", "VRDGPP01T31A001A"},
                             ComputeCase{"Verdi", "Giuseppina", "F", 2001, 6, 30, "A001", "VRDGPP01H70A001I"}),
    [](const auto& info) { return corvan::testing::CaseName(info.index, info.param.expected); });

TEST(ComputeFiscalCode, RefusesMissingOrWrongData) {
    const QDate d(1980, 1, 1);
    EXPECT_FALSE(ComputeFiscalCode("", "Mario", "M", d, "H501").ok());
    EXPECT_FALSE(ComputeFiscalCode("Rossi", "'", "M", d, "H501").ok());
    EXPECT_FALSE(ComputeFiscalCode("Rossi", "Mario", "", d, "H501").ok());
    EXPECT_FALSE(ComputeFiscalCode("Rossi", "Mario", "M", QDate(), "H501").ok());
    EXPECT_FALSE(ComputeFiscalCode("Rossi", "Mario", "M", d, "").ok());
    EXPECT_FALSE(ComputeFiscalCode("Rossi", "Mario", "M", d, "H50").ok());
    const FiscalCodeResult noSex = ComputeFiscalCode("Rossi", "Mario", "", d, "H501");
    EXPECT_TRUE(noSex.code.isEmpty());
    EXPECT_FALSE(noSex.error.isEmpty());
}

struct CheckCase {
    const char* code;
    bool ok;
    const char* messagePart;  // a piece of the message when refused
};

class CheckFiscalCodeTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckFiscalCodeTest, AcceptsOrExplains) {
    const CheckCase& c = GetParam();
    const CheckResult r = CheckFiscalCode(QString::fromUtf8(c.code));
    EXPECT_EQ(r.ok, c.ok) << c.code << " " << r.message.toStdString();
    if (!c.ok) {
        EXPECT_TRUE(r.message.contains(QString::fromUtf8(c.messagePart))) << r.message.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CheckFiscalCodeTest,
    ::testing::Values(
        CheckCase{"RSSMRA80A01H501U", true, ""},
        CheckCase{" rssmra80a01h501u ", true, ""},
        CheckCase{"RSSMRA80A01H501X", false, "carattere di controllo"},
        CheckCase{"RSSMRA80A01H502U", false, "carattere di controllo"},
        // omocodia: the last digit of the place replaced by M (1), check character recomputed
        CheckCase{"RSSMRA80A01H50MM", true, ""},
        CheckCase{"RSSMRA80A01H50MU", false, "carattere di controllo"},
        // letters where only digits or their omocodia letters may stand, a wrong month letter, a wrong day
        CheckCase{"RSSMRA80A01H5A1U", false, "forma"},
        CheckCase{"RSSMRA8OA01H501U", false, "forma"},
        CheckCase{"RSSMRA80F01H501U", false, "forma"},
        CheckCase{"RSSMRA80A35H501U", false, "forma"},
        CheckCase{"RSSMR480A01H501U", false, "forma"},
        // legal persons: eleven digits with the check digit of the VAT number
        CheckCase{"00000000000", true, ""},
        CheckCase{"01234567897", true, ""},
        CheckCase{"01234567890", false, "cifra di controllo"},
        CheckCase{"0123456789A", false, "solo cifre"},
        CheckCase{"RSSMRA80A01", false, "solo cifre"},
        CheckCase{"RSSMRA80A01H501", false, "lunghezza"},
        CheckCase{"", false, "lunghezza"}),
    [](const auto& info) { return corvan::testing::CaseName(info.index, info.param.code); });

TEST(FiscalCodeWithoutOmocodia, TurnsLettersBackIntoDigits) {
    EXPECT_EQ(FiscalCodeWithoutOmocodia("RSSMRAUMALMHRLMM"), QStringLiteral("RSSMRA81A01H501M"));
    // letters outside the digit places stay as they are
    EXPECT_EQ(FiscalCodeWithoutOmocodia("LLLLLL80A01H501U"), QStringLiteral("LLLLLL80A01H501U"));
}

} // namespace
