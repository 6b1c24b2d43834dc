#pragma once
// The Italian VAT number (partita IVA): eleven digits, the last one a check digit.

#include "database/creditors/FiscalCode.h"

#include <QString>

namespace corvan::db::creditors {

// True for eleven digits whose last digit is the check digit of the first ten.
bool IsValidItalianVatNumber(const QString& digits);

// The check of the "Controlla la correttezza della Partita IVA" command, with its messages: ok with
// "Partita Iva corretta.", or the length, character or check-digit message. The text is trimmed first;
// an empty text is ok with an empty message (nothing to check).
CheckResult CheckPartitaIva(const QString& vatNumber);

} // namespace corvan::db::creditors
