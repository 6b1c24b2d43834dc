#pragma once
// The Italian fiscal code: computing it for a natural person and checking one that was typed.

#include <QDate>
#include <QString>

namespace corvan::db::creditors {

// The outcome of a check: ok, or the message that tells the user what is wrong.
struct CheckResult {
    bool ok = false;
    QString message;
    explicit operator bool() const { return ok; }
};

// Upper case, accents dropped ("è" -> "E"), and every character that is not a letter removed:
// "D'Angelo" -> "DANGELO", "Müller" -> "MULLER".
QString FiscalCodeLetters(const QString& text);

// The three letters of the surname: its consonants, then its vowels, then "X" up to three.
QString SurnameCode(const QString& surname);
// The three letters of the first name: with four or more consonants the 1st, 3rd and 4th; otherwise as
// the surname.
QString NameCode(const QString& name);

// The check character over the first fifteen characters (letters upper case, digits, or the omocodia
// letters in the digit places). Returns a null QChar when the text is not fifteen such characters.
QChar FiscalCodeCheckChar(const QString& first15);

struct FiscalCodeResult {
    QString code;   // the sixteen characters, empty on failure
    QString error;  // why it could not be computed
    bool ok() const { return !code.isEmpty(); }
};

// The fiscal code of a natural person. sex is "M" or "F"; placeCode the cadastral code of the
// municipality of birth ("H501") or the "Z" code of the foreign state of birth ("Z112").
FiscalCodeResult ComputeFiscalCode(const QString& surname, const QString& name, const QString& sex,
                                   const QDate& birthDate, const QString& placeCode);

// A typed fiscal code: sixteen characters of a natural person (also with digits replaced by the
// omocodia letters L M N P Q R S T U V) with a right check character, or eleven digits of a legal
// person with a right check digit. Blanks around it are ignored, lower case is accepted.
CheckResult CheckFiscalCode(const QString& code);

// The sixteen-character code with its omocodia letters turned back into digits ("...LN..." -> "...01...").
QString FiscalCodeWithoutOmocodia(const QString& code);

} // namespace corvan::db::creditors
