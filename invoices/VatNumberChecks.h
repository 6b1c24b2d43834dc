#pragma once
// The client-side checks of an Italian VAT number (partita IVA, eleven digits with a check digit) and
// of a fiscal code (codice fiscale: sixteen letters and digits with a check letter, or eleven digits
// like a VAT number). Each returns the message to show, whatever the outcome; an empty text gives an
// empty message. The caller passes the edit's text trimmed: the checks do not trim.

#include <QString>

namespace corvan::invoices {

// `fiscalCode` selects the fiscal-code wording and the fiscal code's length rule.
QString ControllaPartitaIva(const QString& text, bool fiscalCode = false);
QString ControllaCodiceFiscale(const QString& text);

} // namespace corvan::invoices
