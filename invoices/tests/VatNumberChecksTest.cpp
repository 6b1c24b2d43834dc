// The checks of a VAT number and of a fiscal code: the check digit and letter, the length and
// character rules with their two wordings, and the dispatch of an eleven-digit fiscal code.

#include "invoices/VatNumberChecks.h"

#include <gtest/gtest.h>

using corvan::invoices::ControllaCodiceFiscale;
using corvan::invoices::ControllaPartitaIva;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

const char* const kIvaOk = "Partita Iva formalmente corretta.";
const char* const kIvaWrong = "Partita IVA non corretta: il codice di controllo non corrisponde.";
const char* const kIvaLength = "La lunghezza della Partita IVA non è corretta: la Partita \n\rIVA dovrebbe essere lunga esattamente 11 caratteri.";
const char* const kIvaChars = "La Partita IVA contiene dei caratteri non ammessi: \n\rla Partita IVA dovrebbe contenere solo cifre.";
const char* const kCfOk = "Codice Fiscale formalmente corretto.";
const char* const kCfWrong = "Codice Fiscale non corretto: il codice di controllo non corrisponde.";
const char* const kCfLength16 =
    "La lunghezza del Codice Fiscale non è corretta: il Codice \n\rFiscale se contiene anche lettere dovrebbe essere lungo esattamente 16 caratteri.";
const char* const kCfLength11 =
    "La lunghezza del Codice Fiscale non è corretta: il Codice \n\rFiscale se contiene solo cifre dovrebbe essere lungo esattamente 11 caratteri.";
const char* const kCfChars11 =
    "Il Codice Fiscale contiene dei caratteri non ammessi: i soli \n\rcaratteri validi sono le cifre se il Codice Fiscale è lungo 11 caratteri.";
const char* const kCfChars16 = "Il Codice Fiscale contiene dei caratteri non validi: i soli caratteri \n\rvalidi sono le lettere e le cifre se il "
                               "Codice Fiscale è lungo 16 \n\rcaratteri.";

TEST(VatNumberChecks, AVatNumberIsCheckedByLengthCharactersAndCheckDigit)
{
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"12345678903", kIvaOk},     // 25 + 22 = 47, check 3
        {"12345678904", kIvaWrong},
        {"00000000000", kIvaOk},     // a sum of 0 gives 0, not 10
        {"1234567890", kIvaLength},  // ten digits
        {"123456789031", kIvaLength},
        {"1234A678903", kIvaChars},  // a letter at the fifth place
        {"12345678 03", kIvaChars},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ControllaPartitaIva(S(c.text)), S(c.message));
    }
    // the line break of the messages is a line feed followed by a carriage return
    const QByteArray bytes = ControllaPartitaIva(S("1234567890")).toUtf8();
    EXPECT_TRUE(bytes.contains(QByteArray("Partita \x0A\x0DIVA")));
}

TEST(VatNumberChecks, AFiscalCodeIsCheckedByItsCheckLetterOrAsAVatNumber)
{
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"RSSMRA80A01H501U", kCfOk},
        {"rssmra80a01h501u", kCfOk},      // upper-cased before the check
        {"RSSMRA80A01H501X", kCfWrong},
        {"MRTMTT25D09F205Z", kCfOk},
        {"MRTMTT25D09F20RU", kCfOk},      // a letter in a digit's place counts as a letter
        {"MRTMTT25D09F20RZ", kCfWrong},
        {"RSSMRA80A01H501", kCfLength16}, // fifteen with letters
        {"1234567890", kCfLength11},      // ten digits
        {"-", kCfLength11},
        {"rssmra80a01h501", kCfLength11}, // lower case is no letter for the length rule
        {"RSSMRA80A01 501U", kCfChars16},
        {"RSSMRA80A01H50.U", kCfChars16},
        {"12345678903", kCfOk},           // eleven digits: a VAT number with the fiscal code's words
        {"12345678904", kCfWrong},
        {"1234A678903", kCfChars11},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ControllaCodiceFiscale(S(c.text)), S(c.message));
    }
    EXPECT_EQ(ControllaPartitaIva(S("RSSMRA80A01H501"), true), S(kCfLength16));
}

} // namespace
