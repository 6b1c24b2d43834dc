#pragma once
// Check characters of bank coordinates: the Italian CIN of a BBAN and the ISO 13616 IBAN check digits
// (ISO 7064 mod 97-10).

#include "database/creditors/FiscalCode.h"

#include <QString>

namespace corvan::db::creditors {

// The account as it enters the domestic BBAN: trimmed, upper case, padded on the left with "0" to 12.
QString PaddedAccount(const QString& account);

// The CIN letter over ABI (5 digits), CAB (5 digits) and the account (up to 12 letters or digits,
// padded on the left with zeros). A null QChar when an input is not of that shape; error says why.
QChar ComputeCin(const QString& abi, const QString& cab, const QString& account, QString* error = nullptr);

// CIN, ABI, CAB and the padded account joined, each trimmed: "X0306909606000000012345".
QString DomesticBban(const QString& cin, const QString& abi, const QString& cab, const QString& account);

// The two check digits ("05") of the IBAN made of the country code and the BBAN; empty when the country
// is not two letters or the BBAN is empty or holds something other than letters and digits.
QString IbanCheckDigits(const QString& countryCode, const QString& bban, QString* error = nullptr);

// A typed IBAN (blanks allowed, lower case accepted): two letters, two check digits, the BBAN, at most
// 34 characters, the mod 97 remainder 1; for an Italian or San Marino IBAN also the length 27 and the
// CIN of its BBAN.
CheckResult CheckIban(const QString& iban);

} // namespace corvan::db::creditors
