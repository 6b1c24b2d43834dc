#pragma once
// Electronic invoices: the FatturaPA document of a sale invoice ("XV"), the outcome notification of a
// received one ("XN") and the received file written back from its stored text ("XA") are composed here
// and staged in CTTRACCIATI for the client to write; the received files are booked here too, a whole
// file in one call.

#include "database/engine/Function.h"

namespace corvan::db {
class Module;
}

namespace corvan::db::invoices {

// The stored text of a received file: each line with its own line end, in parts of at most
// XmlTextPartSize characters (TESTO1 and TESTO2 of CIFATXMLTESTO, 4000 each).
inline constexpr int XmlTextColumnSize = 4000;
inline constexpr int XmlTextPartSize = 2 * XmlTextColumnSize;

// The lines of a text, each with the line end that follows it ("\r\n", "\n" or "\r"; none after the
// last one when the text does not end with one). Joined they give the text back.
QStringList SplitKeepingLineEnds(const QString& text);

// A text as the Latin types of the FatturaPA schema take it: characters beyond Latin-1 spelt out
// ("€" as "EUR", typographic dashes and quotes as their plain forms, anything else "?"), line breaks
// and tabs as blanks, trimmed and cut to `length` characters.
QString LatinText(const QString& text, int length);

void DeclareInvoiceXmlTables(Module& m);
void RegisterInvoiceXmlFunctions();
void RegisterInvoiceXmlImportFunctions();

} // namespace corvan::db::invoices
