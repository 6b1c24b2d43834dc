// The invoice as the functions of "pkIVAFattAliqRit" and "pkIVAFatt" check it, the tax of a VAT
// line and the protocol numbering: a protocol is the number of an invoice in its section and VAT
// year, given in the order of the registration dates; numbers printed in the definitive register or
// of an invoice another session has open are never moved.

#include "database/invoices/InvoiceRows.h"

#include "values/Formats.h"
#include "database/engine/Session.h"

#include <QDate>

namespace corvan::db::invoices {

namespace {

// Reads an invoice into an Invoice value that the checks work from, and keeps a section's
// protocols in sequence when one is taken out or put in. Both renumberings follow one order: hold
// the section's row, let RefuseUnmovable look at the protocols about to move, then have
// ShiftProtocols rewrite them. Deletion comes in two halves, RefuseDeletion which only checks and
// DeleteInvoice which only deletes, so a caller runs the first before the second. The list in
// WorkingCopies drives both the deletion of detail rows and the declaration of the session tables.
QString ProtocolText(const QVariant& number, const QVariant& year) { return S("prot. n. %1/%2").arg(number.toString(), year.toString()); }

} // namespace

// The range includes `number` itself, so a caller closing a gap passes the number after it. An
// empty range passes.
void RefuseUnmovable(CallContext& c, const QVariant& section, const QVariant& year, qint64 number)
{
    QSqlQuery q = c.sql().query(S("SELECT IDFATT, NUMPROT, NUMREGDEF FROM CIFATTURE WHERE IDSEZIVA = ? AND ESER = ? AND NUMPROT >= ? "
                                  "ORDER BY NUMPROT"),
                                {section, year, number});
    // The rows are gathered before the lock checks start, so a definitive number anywhere in the
    // range is reported ahead of an invoice that is merely open elsewhere.
    std::vector<std::pair<QVariant, QVariant>> moved;
    while (q.next()) {
        if (!q.value(2).isNull())
            c.refuse(S("La numerazione del sezionale non può cambiare: la fattura %1 è già stampata nel registro IVA definitivo.")
                         .arg(ProtocolText(q.value(1), year)));
        moved.emplace_back(q.value(0), q.value(1));
    }
    for (const auto& [id, protocol] : moved) {
        try {
            CheckNotHeldByOthers(c.sql(), S("CIFATTURE"), LockKey({id}), c.sessionCode());
        } catch (const Refusal& r) {
            c.refuse(S("La numerazione del sezionale non può cambiare: la fattura %1 è aperta da un altro utente (%2).")
                         .arg(ProtocolText(protocol, year), r.message()));
        }
    }
}

namespace {

// The section's row, held until the call ends: one numbering of it at a time.
void HoldSection(CallContext& c, const QVariant& section)
{
    // The value read is dropped; the statement is run only for the clause that forUpdate()
    // appends.
    c.sql().scalar(S("SELECT IDSEZIVA FROM CISEZIVA WHERE IDSEZIVA = ?") + c.sql().forUpdate(), {section});
}

} // namespace

std::optional<qint64> RatePercent(SqlRunner& sql, const QVariant& rate)
{
    if (rate.isNull())
        return std::nullopt;
    // A rate row with a null ALIQ counts as 0 percent, which differs from the empty result for a
    // missing row.
    const auto row = sql.firstRow(S("SELECT CAST(ROUND(COALESCE(ALIQ, 0) * 10000) AS BIGINT) FROM CIALIQUOTE WHERE IDALIQ = ?"), {rate});
    if (!row)
        return std::nullopt;
    return row->at(0).toLongLong();
}

Amount ComputedTax(SqlRunner& sql, const QVariant& rate, Amount taxable)
{
    const auto percent = RatePercent(sql, rate);
    // For example, 100.00 at 220000 gives 22.00.
    return percent ? taxable.percent(*percent) : Amount();
}

QString Invoice::label() const
{
    if (!protocol.isNull())
        return S("La fattura %1").arg(ProtocolText(protocol, year));
    // The date is left out of the label when it is null or does not parse as an ISO date.
    const QDate date = QDate::fromString(invoiceDate.toString(), Qt::ISODate);
    return S("La fattura n. %1%2").arg(number.toString(), date.isValid() ? S(" del ") + FormatDate(date) : QString());
}

std::optional<Invoice> ReadInvoice(CallContext& c, const QVariant& id)
{
    if (id.isNull())
        return std::nullopt;
    // The lock names f alone because PostgreSQL refuses FOR UPDATE on the nullable side of an
    // outer join. The direction comes from the document type, and from the invoice's own FLACQVEN
    // when the type is missing or has none.
    const auto row = c.sql().firstRow(S("SELECT f.IDFATT, f.IDSEZIVA, f.IDTIPDOC, f.ESER, f.NUMPROT, f.DTAREG, f.IDCREDDEB, f.NUMFAT, f.DTAFAT, "
                                        "f.DTAANN, f.NUMREGDEF, COALESCE(t.FLACQVEN, f.FLACQVEN), f.TMSLOCK FROM CIFATTURE f "
                                        "LEFT JOIN CITIPDOC t ON t.IDTIPDOC = f.IDTIPDOC WHERE f.IDFATT = ?") +
                                              (c.sql().isPostgres() ? S(" FOR UPDATE OF f") : QString()),
                                      {id});
    if (!row)
        return std::nullopt;
    const QVariantList& r = *row;
    // Filled by position: the columns of the SELECT must stay in the order of the members of
    // Invoice.
    return Invoice{r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8], r[9], r[10], r[11].toString(), r[12].toString()};
}

Invoice RequireInvoice(CallContext& c, const QVariant& id)
{
    if (id.isNull())
        c.refuse(S("Nessuna fattura selezionata."));
    const auto f = ReadInvoice(c, id);
    if (!f)
        c.refuse(S("La fattura %1 non esiste più: aggiornare i dati.").arg(id.toString()));
    return *f;
}

void RefuseInvoiceHeldByOthers(CallContext& c, const Invoice& f)
{
    try {
        CheckNotHeldByOthers(c.sql(), S("CIFATTURE"), LockKey({f.id}), c.sessionCode());
    } catch (const Refusal& r) {
        c.refuse(S("%1 è aperta da un altro utente: %2.").arg(f.label(), r.message()));
    }
}

qint64 NextProtocol(CallContext& c, const QVariant& section, const QVariant& year)
{
    HoldSection(c, section);
    // Gaps are not filled: with 1, 2 and 5 in use the result is 6, and a section and year without
    // protocols starts at 1.
    return c.sql().scalar(S("SELECT COALESCE(MAX(NUMPROT), 0) + 1 FROM CIFATTURE WHERE IDSEZIVA = ? AND ESER = ?"), {section, year}).toLongLong();
}

namespace
{

// The protocols from `from` on move by `by`: through negative numbers first, as the unique protocol
// of the section and year is checked at every row and not once the statement ends.
void ShiftProtocols(CallContext& c, const QVariant& section, const QVariant& year, qint64 from, int by)
{
    // Closing the gap at 5 calls this with from 6 and by -1: 6 and 7 become -5 and -6, then 5 and
    // 6. The second statement finds its rows by sign alone, so no protocol may be stored negative.
    c.sql().exec(S("UPDATE CIFATTURE SET NUMPROT = -(NUMPROT + ?), TMSLOCK = ? WHERE IDSEZIVA = ? AND ESER = "
                   "? AND NUMPROT >= ?"),
        { by, NewLockStamp(), section, year, from });
    c.sql().exec(S("UPDATE CIFATTURE SET NUMPROT = -NUMPROT WHERE IDSEZIVA = ? AND ESER = ? AND NUMPROT < 0"),
        { section, year });
}

} // namespace

// The caller must already have freed `number`, by deleting the invoice or setting its NUMPROT to
// null; otherwise the next protocol would land on one still in use.
void CloseProtocolGap(CallContext& c, const QVariant& section, const QVariant& year, qint64 number)
{
    HoldSection(c, section);
    RefuseUnmovable(c, section, year, number + 1);
    ShiftProtocols(c, section, year, number + 1, -1);
}

qint64 OpenProtocolSlot(CallContext& c, const QVariant& section, const QVariant& year, const QString& regDate)
{
    HoldSection(c, section);
    // With 1 on 10 January, 2 on the 15th and 3 on the 20th, a date of the 15th gives slot 3 and
    // the old 3 becomes 4. A date before all of them gives 1, and the whole year moves up.
    const qint64 slot =
        c.sql()
            .scalar(S("SELECT COALESCE(MAX(NUMPROT), 0) + 1 FROM CIFATTURE WHERE IDSEZIVA = ? AND ESER = ? AND DTAREG <= ?"), {section, year, regDate})
            .toLongLong();
    RefuseUnmovable(c, section, year, slot);
    ShiftProtocols(c, section, year, slot, 1);
    // The slot is only left empty here; the caller has to write it to its invoice while the
    // section is still held.
    return slot;
}

void RefuseDeletion(CallContext& c, const Invoice& f)
{
    if (!f.definitive.isNull())
        c.refuse(S("%1 è già stampata nel registro IVA definitivo: non può essere cancellata.").arg(f.label()));
    // Only links with at least one of these five keys block the deletion; rows with none of them
    // are left for DeleteInvoice to remove.
    if (c.sql().exists(S("SELECT 1 FROM CFFATFIN WHERE IDFATT = ? AND (IDIMP IS NOT NULL OR IDLIQ IS NOT NULL OR IDMAND IS NOT NULL "
                         "OR IDACC IS NOT NULL OR IDREV IS NOT NULL)"),
                       {f.id}))
        c.refuse(S("%1 è collegata a movimenti finanziari: scollegarla prima di cancellarla.").arg(f.label()));
    if (c.sql().exists(S("SELECT 1 FROM CIFATTURE WHERE IDFATTCRED = ?"), {f.id}))
        c.refuse(S("%1 ha note di credito o di debito che la citano: non può essere cancellata.").arg(f.label()));
}

void DeleteInvoice(CallContext& c, const Invoice& f)
{
    SqlRunner& sql = c.sql();
    for (const WorkingCopy& w : WorkingCopies()) {
        // Stored rows go whatever the session, while working copies go only for the calling one.
        sql.exec(S("DELETE FROM %1 WHERE IDFATT = ?").arg(S(w.stored)), {f.id});
        sql.exec(S("DELETE FROM %1 WHERE IDFATT = ? AND CODSES = ?").arg(S(w.copy)), {f.id, c.sessionCode()});
    }
    sql.exec(S("DELETE FROM CIDETTART WHERE IDFATT = ?"), {f.id});
    // the payments recorded by hand: RefuseDeletion left no other link
    sql.exec(S("DELETE FROM CFFATFIN WHERE IDFATT = ?"), {f.id});
    sql.exec(S("DELETE FROM CIFATTPAGXML WHERE IDFATT = ?"), {f.id});
    sql.exec(S("DELETE FROM CIFATTURE WHERE IDFATT = ?"), {f.id});
    // The lock is removed whoever owns it, so callers must first make sure that no other session
    // holds the invoice.
    sql.exec(S("DELETE FROM CFLOCKS WHERE TABELLA = 'CIFATTURE' AND CHIAVE = ?"), {LockKey({f.id})});
}

const std::vector<WorkingCopy>& WorkingCopies()
{
    // DeleteInvoice puts these names straight into its SQL, so they must remain constants. Both
    // tables of an entry need IDFATT, and the copy needs CODSES as well.
    static const std::vector<WorkingCopy> copies{
        {"CIFATTALIQTMP", "CIFATTALIQ", "IDFATT, IDALIQ, IMPONIBILE, IMPOSTA, VALSCARTO"},
        {"CIDETTRITTMP", "CIDETTRIT", "IDFATT, IDTIPORIT, IMPORTO, IMPNSOGG, IMPRIT, IMPINPS, IMPREG1, IMPPROV1, IMPCOM"},
        {"CIFATTCIGCUPTMP", "CIFATTCIGCUP", "IDFATT, NUMRIGA, RIFXML, DOCRIF, DTADOCRIF, CODCIG, CODCUP"},
    };
    return copies;
}

} // namespace corvan::db::invoices

namespace corvan::db {

void RegisterInvoiceFunctions()
{
    for (const invoices::WorkingCopy& w : invoices::WorkingCopies())
        DeclareSessionRows(invoices::S(w.copy));
    invoices::RegisterWorkingCopyFunctions();
    invoices::RegisterConfirmationFunctions();
    invoices::RegisterNumberingFunctions();
    invoices::RegisterLinkRowFunctions();
    invoices::RegisterInvoiceLinkRowFunctions();
    invoices::RegisterCalculatedRowFunctions();
}

} // namespace corvan::db
