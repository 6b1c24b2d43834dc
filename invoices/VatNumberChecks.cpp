/*
 * Checks the form and the check character of Italian VAT numbers and fiscal codes, and answers
 * with a translated message for good and bad input alike. ControllaCodiceFiscale handles sixteen
 * characters itself and passes other non-empty lengths to ControllaPartitaIva, which applies the
 * eleven-digit rule in the fiscal-code wording. Nothing is kept between calls.
 */
#include "invoices/VatNumberChecks.h"

#include <QCoreApplication>

namespace corvan::invoices {

namespace {

bool IsDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
bool IsCapital(QChar c) { return c >= QLatin1Char('A') && c <= QLatin1Char('Z'); }

// The value of a character in an odd place (1st, 3rd, ... 15th) of a fiscal code, by its letter
// (a digit counts as the letter of the same place: 0 as A, 9 as J).
constexpr int kOddValues[26] = {1, 0, 5, 7, 9, 13, 15, 17, 19, 21, 2, 4, 18, 20, 11, 3, 6, 8, 12, 14, 16, 10, 22, 25, 24, 23};

// Takes only 0-9 or A-Z: the result, 0 to 25, also serves as an index into kOddValues, so the
// caller must have checked the character first.
int PlainValue(QChar c) { return IsDigit(c) ? c.unicode() - '0' : c.unicode() - 'A'; }

} // namespace

// Length is tested first, then the characters, then the sum. The later steps rely on this: at(10)
// needs eleven characters, and subtracting '0' needs digits.
QString ControllaPartitaIva(const QString& text, bool fiscalCode)
{
    if (text.isEmpty())
        return QString();
    if (text.size() != 11) {
        if (!fiscalCode)
            return QCoreApplication::translate("corvan::invoices::VatNumberChecks", "La lunghezza della Partita IVA non è corretta: la Partita \n\rIVA dovrebbe essere lunga esattamente 11 caratteri.");
        const bool letters = std::any_of(text.cbegin(), text.cend(), IsCapital);
        return letters ? QCoreApplication::translate("corvan::invoices::VatNumberChecks", "La lunghezza del Codice Fiscale non è corretta: il Codice \n\rFiscale se contiene anche lettere dovrebbe "
                           "essere lungo esattamente 16 caratteri.")
                       : QCoreApplication::translate("corvan::invoices::VatNumberChecks", "La lunghezza del Codice Fiscale non è corretta: il Codice \n\rFiscale se contiene solo cifre dovrebbe "
                           "essere lungo esattamente 11 caratteri.");
    }
    for (const QChar c : text)
        if (!IsDigit(c))
            return fiscalCode ? QCoreApplication::translate("corvan::invoices::VatNumberChecks", "Il Codice Fiscale contiene dei caratteri non ammessi: i soli \n\rcaratteri validi sono le cifre se "
                                  "il Codice Fiscale è lungo 11 caratteri.")
                              : QCoreApplication::translate("corvan::invoices::VatNumberChecks", "La Partita IVA contiene dei caratteri non ammessi: \n\rla Partita IVA dovrebbe contenere solo cifre.");
    int sum = 0;
    for (int i = 0; i < 10; ++i) {
        const int digit = text.at(i).unicode() - '0';
        if (i % 2 == 0) {
            sum += digit;
        } else {
            // Subtracting 9 adds up the two digits of a doubled value: 8 gives 16, then 7.
            const int doubled = digit * 2;
            sum += doubled > 9 ? doubled - 9 : doubled;
        }
    }
    // For 1234567890 the plain digits give 25 and the doubled ones 4+8+3+7+0 = 22. The sum 47
    // leaves 7, so the check digit is 3. The outer remainder turns 10 into 0 when the sum is a
    // multiple of ten.
    const int check = (10 - sum % 10) % 10;
    if (check == text.at(10).unicode() - '0')
        return fiscalCode ? QCoreApplication::translate("corvan::invoices::VatNumberChecks", "Codice Fiscale formalmente corretto.") : QCoreApplication::translate("corvan::invoices::VatNumberChecks", "Partita Iva formalmente corretta.");
    return fiscalCode ? QCoreApplication::translate("corvan::invoices::VatNumberChecks", "Codice Fiscale non corretto: il codice di controllo non corrisponde.")
                      : QCoreApplication::translate("corvan::invoices::VatNumberChecks", "Partita IVA non corretta: il codice di controllo non corrisponde.");
}

QString ControllaCodiceFiscale(const QString& text)
{
    if (text.isEmpty())
        return QString();
    if (text.size() != 16)
        return ControllaPartitaIva(text, true);
    // Small letters are accepted here, since the tests and the sums below know capitals only.
    const QString code = text.toUpper();
    for (const QChar c : code)
        if (!IsDigit(c) && !IsCapital(c))
            return QCoreApplication::translate("corvan::invoices::VatNumberChecks", "Il Codice Fiscale contiene dei caratteri non validi: i soli caratteri \n\rvalidi sono le lettere e le cifre se il "
                     "Codice Fiscale è lungo 16 \n\rcaratteri.");
    // The first fifteen characters count by their place: C adds 5 at index 0 but 2 at index 1, and
    // 7 adds 17 at index 0 but 7 at index 1.
    int sum = 0;
    for (int i = 0; i < 15; ++i) {
        const int plain = PlainValue(code.at(i));
        // places counted from 1: the odd ones are the even indexes
        sum += i % 2 == 0 ? kOddValues[plain] : plain;
    }
    // The remainder picks the letter: a sum of 53 leaves 1, which is B. A digit in the last place
    // can never match.
    if (QChar(u'A' + sum % 26) == code.at(15))
        return QCoreApplication::translate("corvan::invoices::VatNumberChecks", "Codice Fiscale formalmente corretto.");
    return QCoreApplication::translate("corvan::invoices::VatNumberChecks", "Codice Fiscale non corretto: il codice di controllo non corrisponde.");
}

} // namespace corvan::invoices
