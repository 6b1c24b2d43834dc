#pragma once
// What the invoice functions share: the invoice row as the checks read it, the tax of a VAT line, the
// protocol numbering of a section and year, and the invoice's links that are payments.

#include "values/Amount.h"
#include "database/engine/Function.h"

#include <optional>

namespace corvan::db::invoices {

inline QString S(const char* s) { return QString::fromUtf8(s); }
// Two keys alike: both null, or the same number (whatever integer type each engine gives).
inline bool SameKey(const QVariant& a, const QVariant& b)
{
    return a.isNull() == b.isNull() && (a.isNull() || a.toLongLong() == b.toLongLong());
}

// The percentage of a VAT rate in ten-thousandths of a percent (22 % is 220000), read exactly;
// nothing when the rate does not exist.
std::optional<qint64> RatePercent(SqlRunner& sql, const QVariant& rate);
// The tax of a taxable amount at a rate: taxable × rate / 100, to the cent, half away from zero; 0 for a
// rate that does not exist.
Amount ComputedTax(SqlRunner& sql, const QVariant& rate, Amount taxable);

// The invoice of `id` as the checks read it (for update), or nothing when it does not exist.
struct Invoice {
    QVariant id, section, docType, year, protocol, regDate, party, number, invoiceDate, cancelled, definitive;
    QString direction; // "A" purchase, "V" sale (the document type's)
    QString stamp;
    // "La fattura prot. n. 3/2026" or, before its protocol, "La fattura n. 12 del 05/03/2026".
    QString label() const;
};
std::optional<Invoice> ReadInvoice(CallContext& c, const QVariant& id);
// The same, refused with "... non esiste più" when it is gone.
Invoice RequireInvoice(CallContext& c, const QVariant& id);
// Refuses (throws) when another live session holds the invoice, naming it and the user.
void RefuseInvoiceHeldByOthers(CallContext& c, const Invoice& f);

// The next protocol number of a section in a VAT year (the section's row is held until the call
// ends, so that two sessions never take the same number).
qint64 NextProtocol(CallContext& c, const QVariant& section, const QVariant& year);
// Refuses (throws) a renumbering that would move a protocol of the section and year from `number` on:
// one printed in the definitive register or of an invoice another session holds.
void RefuseUnmovable(CallContext& c, const QVariant& section, const QVariant& year, qint64 number);
// The numbering of a section and year without `number`: the protocols after it move one down.
void CloseProtocolGap(CallContext& c, const QVariant& section, const QVariant& year, qint64 number);
// The place of a registration date in a section and year: the number after every protocol
// registered on that date or before; the protocols from it on move one up.
qint64 OpenProtocolSlot(CallContext& c, const QVariant& section, const QVariant& year, const QString& regDate);

// What a deletion of the invoice must not leave behind: links to movements, notes that name it, a
// definitive VAT register it was printed in.
void RefuseDeletion(CallContext& c, const Invoice& f);
// Removes the invoice with its detail rows, its payments by hand, the session's working copies and
// its lock.
void DeleteInvoice(CallContext& c, const Invoice& f);

// The working copies of the detail rows: the table, the stored table and the columns they share.
struct WorkingCopy {
    const char *copy, *stored, *columns;
};
const std::vector<WorkingCopy>& WorkingCopies();

void RegisterWorkingCopyFunctions();
void RegisterConfirmationFunctions();
void RegisterNumberingFunctions();
void RegisterLinkRowFunctions();
// The session's working links of an invoice to its commitments or assessments (CFGENERAFATFIN).
void RegisterInvoiceLinkRowFunctions();
// fnCFGeneraFatFinUpd on a working link row: false when IDGENFATFIN is none, else the call's result.
bool SetInvoiceLinkRowAmount(CallContext& c, int& result);
// The calculated expenses or revenues of an invoice and its self-invoice.
void RegisterCalculatedRowFunctions();

} // namespace corvan::db::invoices
