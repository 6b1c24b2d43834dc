/*
 * Runs the Italian VAT number check over a table of inputs and compares both the verdict and the
 * whole message with the expected ones. Each row becomes one test, named from its index and its
 * input. The expected texts are held once as constants that the rows share.
 */
#include "database/creditors/VatNumber.h"
#include "testing/CaseName.h"

#include <gtest/gtest.h>

using namespace corvan::db::creditors;

namespace {

// The two expectations are separate: blank input expects true with an empty message, not the
// success text.
struct VatCase {
    const char* vat;
    bool ok;
    const char* message;
};

class CheckPartitaIvaTest : public ::testing::TestWithParam<VatCase> {};

TEST_P(CheckPartitaIvaTest, GivesTheExactMessage) {
    const VatCase& c = GetParam();
    const CheckResult r = CheckPartitaIva(QString::fromUtf8(c.vat));
    // EXPECT, unlike ASSERT, lets the message be compared even when the verdict differs.
    EXPECT_EQ(r.ok, c.ok) << c.vat;
    EXPECT_EQ(r.message, QString::fromUtf8(c.message)) << c.vat;
}

const char* const kLength =
    "La lunghezza della partita IVA non è corretta: la partita \n\rIVA dovrebbe essere lunga esattamente 11 caratteri.";
const char* const kCharacters =
    "La partita IVA contiene dei caratteri non ammessi: \n\rla partita IVA dovrebbe contenere solo cifre.";
// 07654321566 carries the right last digit: odd places add 0+6+4+2+5 = 17, doubled even places
// (less 9 above 9) 5+1+6+2+3 = 17, and 34 needs 6 to reach 40. Ending in 5 it expects this text.
const char* const kCheck = "La partita IVA non è valida: il codice di controllo non corrisponde.";
const char* const kRight = "Partita Iva corretta.";

INSTANTIATE_TEST_SUITE_P(Cases, CheckPartitaIvaTest,
                         ::testing::Values(VatCase{"00000000000", true, kRight},
                                           VatCase{"01234567897", true, kRight},
                                           VatCase{"12345678903", true, kRight},
                                           // digits in even places whose double passes 9
                                           VatCase{"07654321566", true, kRight},
                                           VatCase{" 07654321566 ", true, kRight},
                                           VatCase{"07654321565", false, kCheck},
                                           VatCase{"0123456789", false, kLength},
                                           VatCase{"012345678970", false, kLength},
                                           VatCase{"0123456789A", false, kCharacters},
                                           VatCase{"0123 567897", false, kCharacters},
                                           // nothing typed: nothing to check, nothing said
                                           VatCase{"   ", true, ""}),
    [](const auto& info) { return corvan::testing::CaseName(info.index, info.param.vat); });

} // namespace
