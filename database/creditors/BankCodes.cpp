/*
 * Computes and checks Italian bank coordinates: the CIN letter, the domestic BBAN and the IBAN's
 * check digits. The building functions trim or strip spaces and raise letters to capitals.
 * CheckIban goes from the general to the particular: form, length, remainder mod 97, then the CIN
 * for IT and SM, computed by the same function that creates it.
 */
#include "database/creditors/BankCodes.h"

#include <array>

namespace corvan::db::creditors {

namespace {

// The CIN uses the weights of the fiscal code's check character: odd places (1st, 3rd ...) these,
// even places the rank of the digit or letter.
constexpr std::array<int, 26> kOddWeights = {1,  0,  5,  7,  9,  13, 15, 17, 19, 21, 2,  4,  18,
                                             20, 11, 3,  6,  8,  12, 14, 16, 10, 22, 25, 24, 23};

int Rank(QChar c) {
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) return c.unicode() - '0';
    if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) return c.unicode() - 'A';
    // The result -1 marks a character outside 0-9 and A-Z; IsAlnum must reject it before a rank is
    // used as an index.
    return -1;
}

bool IsDigits(const QString& s, int length) {
    if (s.size() != length) return false;
    for (QChar c : s) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    }
    return true;
}

bool IsAlnum(const QString& s) {
    for (QChar c : s) {
        if (Rank(c) < 0) return false;
    }
    return true;
}

bool IsLetters(const QString& s) {
    for (QChar c : s) {
        if (c < QLatin1Char('A') || c > QLatin1Char('Z')) return false;
    }
    return true;
}

// Remainder mod 97 of the number written by the text, letters counting A=10 .. Z=35.
int Mod97(const QString& text) {
    // Reducing at each character keeps the number small, whatever the length of the text. A letter
    // adds two decimal places, hence the factor 100: "1A" is 110, which leaves 13.
    int rest = 0;
    for (QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            rest = (rest * 10 + (c.unicode() - '0')) % 97;
        } else {
            const int v = c.unicode() - 'A' + 10;
            rest = (rest * 100 + v) % 97;
        }
    }
    return rest;
}

void SetError(QString* error, const QString& text) {
    if (error) *error = text;
}

} // namespace

QString PaddedAccount(const QString& account) {
    // Account 123456 becomes 000000123456. A text longer than 12 is not cut, so callers check the
    // length themselves.
    return account.trimmed().toUpper().rightJustified(12, QLatin1Char('0'));
}

QChar ComputeCin(const QString& abi, const QString& cab, const QString& account, QString* error) {
    const QString a = abi.trimmed();
    const QString b = cab.trimmed();
    const QString acc = account.trimmed().toUpper();
    if (!IsDigits(a, 5)) {
        SetError(error, QStringLiteral("Il codice ABI deve essere di 5 cifre."));
        return {};
    }
    if (!IsDigits(b, 5)) {
        SetError(error, QStringLiteral("Il codice CAB deve essere di 5 cifre."));
        return {};
    }
    if (acc.isEmpty() || acc.size() > 12 || !IsAlnum(acc)) {
        SetError(error, QStringLiteral("Il conto deve essere di 12 lettere o cifre al massimo."));
        return {};
    }
    // ABI 05428, CAB 11101 and account 123456 give 0542811101000000123456. The odd places add up
    // to 53 and the even ones to 22; 75 mod 26 is 23, the letter X.
    const QString all = a + b + PaddedAccount(acc);
    int sum = 0;
    for (int i = 0; i < all.size(); ++i) {
        const int r = Rank(all[i]);
        // Index 0 is the 1st place, so even indexes are the odd places.
        sum += (i % 2 == 0) ? kOddWeights[r] : r;
    }
    return QChar('A' + sum % 26);
}

QString DomesticBban(const QString& cin, const QString& abi, const QString& cab, const QString& account) {
    // Joins without checking; well-formed parts give 1 + 5 + 5 + 12 = 23 characters.
    return cin.trimmed().toUpper() + abi.trimmed() + cab.trimmed() + PaddedAccount(account);
}

QString IbanCheckDigits(const QString& countryCode, const QString& bban, QString* error) {
    const QString country = countryCode.trimmed().toUpper();
    QString b = bban.toUpper();
    b.remove(QLatin1Char(' '));
    if (country.size() != 2 || !IsLetters(country)) {
        SetError(error, QStringLiteral("Il codice del paese deve essere di 2 lettere."));
        return {};
    }
    if (b.isEmpty() || b.size() > 30 || !IsAlnum(b)) {
        SetError(error, QStringLiteral("La coordinata BBAN deve essere di 30 lettere o cifre al massimo."));
        return {};
    }
    // "00" holds the place of the digits sought. For X0542811101000000123456 and IT the remainder
    // is 38, so the digits are 60. Results run from 2 to 98, hence the padding to two places.
    const int check = 98 - Mod97(b + country + QStringLiteral("00"));
    return QStringLiteral("%1").arg(check, 2, 10, QLatin1Char('0'));
}

CheckResult CheckIban(const QString& iban) {
    QString c = iban.toUpper();
    c.remove(QLatin1Char(' '));
    // The form comes first because Mod97 takes whatever is not a digit for a capital letter.
    if (c.size() < 5 || c.size() > 34 || !IsLetters(c.left(2)) || !IsDigits(c.mid(2, 2), 2) ||
        !IsAlnum(c.mid(4))) {
        return {false, QStringLiteral("L'IBAN non ha la forma prevista: 2 lettere del paese, 2 cifre di "
                                      "controllo e la coordinata BBAN, al massimo 34 caratteri.")};
    }
    const QString country = c.left(2);
    // The fixed length also guarantees that the cuts for ABI, CAB and account below fall in the
    // right places.
    if ((country == QLatin1String("IT") || country == QLatin1String("SM")) && c.size() != 27) {
        return {false, QStringLiteral("La lunghezza dell'IBAN non è corretta: un IBAN italiano o sammarinese "
                                      "è di 27 caratteri.")};
    }
    // Country and check digits move to the end, where IbanCheckDigits had them; correct digits
    // leave a remainder of 1.
    if (Mod97(c.mid(4) + c.left(4)) != 1) {
        return {false, QStringLiteral("L'IBAN non è valido: le cifre di controllo non corrispondono.")};
    }
    if (country == QLatin1String("IT") || country == QLatin1String("SM")) {
        const QString bban = c.mid(4);
        // If ABI or CAB contains letters, ComputeCin returns a null character, which differs from
        // bban[0], so the IBAN is refused here too.
        if (ComputeCin(bban.mid(1, 5), bban.mid(6, 5), bban.mid(11)) != bban[0]) {
            return {false, QStringLiteral("L'IBAN non è valido: il CIN non corrisponde alle coordinate.")};
        }
    }
    return {true, {}};
}

} // namespace corvan::db::creditors
