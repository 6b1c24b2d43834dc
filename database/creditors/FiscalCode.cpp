/*
 * Builds the sixteen-character fiscal code from a person's data and judges one that was typed.
 * ComputeFiscalCode refuses unusable inputs first, then joins the surname, name, year, month, day
 * and place parts into fifteen characters and appends the check character. CheckFiscalCode
 * branches on the length: eleven characters end in the VAT number check, sixteen pass through
 * shape, month, day and check character. Both directions share the month letters and
 * FiscalCodeCheckChar, so changing either affects computed and typed codes alike.
 */
#include "database/creditors/FiscalCode.h"

#include "database/creditors/VatNumber.h"

#include <algorithm>
#include <array>

namespace corvan::db::creditors {

namespace {

const QString kMonthLetters = QStringLiteral("ABCDEHLMPRST");
// A letter's position is the digit it replaces: L is 0, M is 1, V is 9. FiscalCodeWithoutOmocodia
// turns the index straight into the digit, so the order must stay.
const QString kOmocodia = QStringLiteral("LMNPQRSTUV");

// Value of a character in an odd place (1st, 3rd ...): the same for a digit and for the letter of
// the same rank (0 and A, 1 and B ...).
constexpr std::array<int, 26> kOddValues = {1,  0,  5,  7,  9,  13, 15, 17, 19, 21, 2,  4,  18,
                                            20, 11, 3,  6,  8,  12, 14, 16, 10, 22, 25, 24, 23};

bool IsVowel(QChar c) { return QStringLiteral("AEIOU").contains(c); }

// Rank of a character among digits or letters (0-9, A=0 .. Z=25); -1 for anything else.
int Rank(QChar c) {
    // Plain ASCII ranges keep the rank within 0 to 25, the bounds of kOddValues; QChar's own digit
    // test would also accept digits of other scripts.
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) return c.unicode() - '0';
    if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) return c.unicode() - 'A';
    return -1;
}

bool IsUpperLetter(QChar c) { return c >= QLatin1Char('A') && c <= QLatin1Char('Z'); }
bool IsDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Places (from 0) that hold digits, or their omocodia letters.
constexpr std::array<int, 7> kDigitPlaces = {6, 7, 9, 10, 12, 13, 14};

QString ThreeLetters(const QString& consonants, const QString& vowels) {
    // The padding is cut off again when it is not needed: consonant F and vowel O give "FOXXX" and
    // then "FOX".
    return (consonants + vowels + QStringLiteral("XXX")).left(3);
}

void Split(const QString& letters, QString& consonants, QString& vowels) {
    for (QChar c : letters) (IsVowel(c) ? vowels : consonants).append(c);
}

} // namespace

QString FiscalCodeLetters(const QString& text) {
    // Compatibility decomposition splits an accented letter into its base letter and a combining
    // mark. The loop then drops the mark along with blanks and apostrophes. A letter without a
    // decomposition, such as "Ø", is lost entirely.
    const QString decomposed = text.normalized(QString::NormalizationForm_KD).toUpper();
    QString out;
    for (QChar c : decomposed) {
        if (IsUpperLetter(c)) out.append(c);
    }
    return out;
}

QString SurnameCode(const QString& surname) {
    QString consonants, vowels;
    Split(FiscalCodeLetters(surname), consonants, vowels);
    return ThreeLetters(consonants, vowels);
}

QString NameCode(const QString& name) {
    QString consonants, vowels;
    Split(FiscalCodeLetters(name), consonants, vowels);
    // The second consonant is skipped: GIANFRANCO has G N F R N C and gives GFR, while MARCO has
    // only three and gives MRC.
    if (consonants.size() >= 4) return QString(consonants[0]) + consonants[2] + consonants[3];
    return ThreeLetters(consonants, vowels);
}

QChar FiscalCodeCheckChar(const QString& first15) {
    if (first15.size() != 15) return {};
    int sum = 0;
    for (int i = 0; i < 15; ++i) {
        const int rank = Rank(first15[i]);
        if (rank < 0) return {};
        // i starts at 0, so an even i is an odd place and takes its value from the table; the
        // other places add their plain rank. For RSSMRA80A01H501 the sum is 98, 98 % 26 is 20, and
        // the check character is U.
        sum += (i % 2 == 0) ? kOddValues[rank] : rank;
    }
    return QChar('A' + sum % 26);
}

FiscalCodeResult ComputeFiscalCode(const QString& surname, const QString& name, const QString& sex,
                                   const QDate& birthDate, const QString& placeCode) {
    FiscalCodeResult r;
    // Tested on the filtered letters, not on the raw text: a name of blanks, apostrophes or
    // non-Latin letters alone would otherwise become "XXX".
    if (FiscalCodeLetters(surname).isEmpty() || FiscalCodeLetters(name).isEmpty()) {
        r.error = QStringLiteral("Per il calcolo del codice fiscale bisogna specificare cognome e nome.");
        return r;
    }
    const QString s = sex.trimmed().toUpper();
    if (s != QLatin1String("M") && s != QLatin1String("F")) {
        r.error = QStringLiteral("Per il calcolo del codice fiscale bisogna specificare il sesso.");
        return r;
    }
    if (!birthDate.isValid()) {
        r.error = QStringLiteral("Per il calcolo del codice fiscale bisogna specificare una data di nascita valida.");
        return r;
    }
    const QString place = placeCode.trimmed().toUpper();
    // The size comes first, so that the indexing after it stays inside the text.
    const bool placeOk = place.size() == 4 && IsUpperLetter(place[0]) && IsDigit(place[1]) &&
                         IsDigit(place[2]) && IsDigit(place[3]);
    if (!placeOk) {
        r.error = QStringLiteral("Il luogo di nascita non ha un codice catastale valido: "
                                 "impossibile calcolare il codice fiscale.");
        return r;
    }
    // A woman's day of birth is raised by 40: the 1st becomes 41, the 31st becomes 71.
    const int day = birthDate.day() + (s == QLatin1String("F") ? 40 : 0);
    // The parts are 3 + 3 + 2 + 1 + 2 + 4 = 15 characters, the length FiscalCodeCheckChar insists
    // on. Year and day are padded to two digits (2005 gives "05"), and the validity test above
    // keeps the month index within 0 to 11.
    const QString first15 = SurnameCode(surname) + NameCode(name) +
                            QStringLiteral("%1").arg(birthDate.year() % 100, 2, 10, QLatin1Char('0')) +
                            kMonthLetters[birthDate.month() - 1] +
                            QStringLiteral("%1").arg(day, 2, 10, QLatin1Char('0')) + place;
    r.code = first15 + FiscalCodeCheckChar(first15);
    return r;
}

QString FiscalCodeWithoutOmocodia(const QString& code) {
    QString out = code.trimmed().toUpper();
    // The fixed places exist only in a sixteen-character code; any other length comes back just
    // trimmed and in upper case.
    if (out.size() != 16) return out;
    for (int place : kDigitPlaces) {
        const int k = kOmocodia.indexOf(out[place]);
        if (k >= 0) out[place] = QChar('0' + k);
    }
    return out;
}

CheckResult CheckFiscalCode(const QString& code) {
    const QString c = code.trimmed().toUpper();
    if (c.size() == 11) {
        for (QChar ch : c) {
            if (!IsDigit(ch)) {
                return {false, QStringLiteral("Il codice fiscale di 11 caratteri di una persona giuridica "
                                              "deve contenere solo cifre.")};
            }
        }
        // The eleven-digit code uses the same check digit as the VAT number.
        if (!IsValidItalianVatNumber(c)) {
            return {false, QStringLiteral("Il codice fiscale non è valido: la cifra di controllo non corrisponde.")};
        }
        return {true, {}};
    }
    if (c.size() != 16) {
        return {false, QStringLiteral("La lunghezza del codice fiscale non è corretta: il codice fiscale deve "
                                      "essere di 16 caratteri per una persona fisica o di 11 cifre per una "
                                      "persona giuridica.")};
    }
    static const QString kShapeMessage = QStringLiteral(
        "Il codice fiscale non ha la forma prevista: 6 lettere, 2 cifre, una lettera del mese, 2 cifre, "
        "una lettera, 3 cifre e il carattere di controllo.");
    for (int i = 0; i < 16; ++i) {
        const QChar ch = c[i];
        // Places 6, 7, 9, 10, 12, 13 and 14 accept a digit or an omocodia letter; the other nine,
        // the check character included, accept only A to Z.
        const bool digitPlace = std::find(kDigitPlaces.begin(), kDigitPlaces.end(), i) != kDigitPlaces.end();
        const bool ok = digitPlace ? (IsDigit(ch) || kOmocodia.contains(ch)) : IsUpperLetter(ch);
        if (!ok) return {false, kShapeMessage};
    }
    const QString plain = FiscalCodeWithoutOmocodia(c);
    if (!kMonthLetters.contains(plain[8])) return {false, kShapeMessage};
    // The shape test guarantees two digits here once the omocodia letters are turned back.
    const int day = plain.mid(9, 2).toInt();
    if (!((day >= 1 && day <= 31) || (day >= 41 && day <= 71))) return {false, kShapeMessage};
    // Computed over the typed characters, not over plain: an omocodia letter has a different value
    // from the digit it replaces, so the substitution changes the check character too.
    if (FiscalCodeCheckChar(c.left(15)) != c[15]) {
        return {false, QStringLiteral("Il codice fiscale non è valido: il carattere di controllo non corrisponde.")};
    }
    return {true, {}};
}

} // namespace corvan::db::creditors
