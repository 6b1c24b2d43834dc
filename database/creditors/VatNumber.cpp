/*
 * Checks the length, the digits and the Luhn check digit of an Italian VAT number. CheckPartitaIva
 * turns each failure into its own message, while IsValidItalianVatNumber gives the bare answer
 * that the fiscal code check needs too.
 */
#include "database/creditors/VatNumber.h"

namespace corvan::db::creditors {

namespace {

bool AllDigits(const QString& text) {
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    }
    return true;
}

} // namespace

// For 12345678903 the 1st, 3rd, 5th, 7th and 9th digits add 25; the others, doubled and less 9
// from 10 upwards, add 22. The sum 47 calls for check digit 3. The outer % 10 turns 10 into 0 when
// the sum ends in 0.
bool IsValidItalianVatNumber(const QString& digits) {
    if (digits.size() != 11 || !AllDigits(digits)) return false;
    int sum = 0;
    for (int i = 0; i < 10; ++i) {
        const int d = digits[i].unicode() - '0';
        if (i % 2 == 0) {
            sum += d;
        } else {
            const int twice = 2 * d;
            sum += twice >= 10 ? twice - 9 : twice;
        }
    }
    return (10 - sum % 10) % 10 == digits[10].unicode() - '0';
}

CheckResult CheckPartitaIva(const QString& vatNumber) {
    const QString v = vatNumber.trimmed();
    if (v.isEmpty()) return {true, {}};
    if (v.size() != 11) {
        return {false, QStringLiteral("La lunghezza della partita IVA non è corretta: la partita \n\r"
                                      "IVA dovrebbe essere lunga esattamente 11 caratteri.")};
    }
    if (!AllDigits(v)) {
        return {false, QStringLiteral("La partita IVA contiene dei caratteri non ammessi: \n\r"
                                      "la partita IVA dovrebbe contenere solo cifre.")};
    }
    if (!IsValidItalianVatNumber(v)) {
        return {false, QStringLiteral("La partita IVA non è valida: il codice di controllo non corrisponde.")};
    }
    return {true, QStringLiteral("Partita Iva corretta.")};
}

} // namespace corvan::db::creditors
