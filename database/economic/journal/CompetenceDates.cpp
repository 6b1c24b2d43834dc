// The period of economic competence of a collection order, a payment order or an invoice, changed
// by its own form while it holds the document's lock: the dates in order, then the lock given back.

#include "database/economic/journal/JournalInternal.h"

#include "database/engine/Session.h"

namespace corvan::db::journal {

namespace {

// One row per kind of document. The table and key names are spliced into the SQL text, so they
// must stay fixed literals and never come from a caller.
struct DatedDocument {
    const char* package;
    const char* function;
    const char* table;
    const char* key;
    const char* what;
};

const DatedDocument kDocuments[] = {
    {"PkGestEntrateRev", "fnCFRevDtaInizDtaFineUpd", "CFREVERSALI", "IDREV", "La reversale"},
    {"PkGestSpeseMand", "fnCFMandDtaInizDtaFineUpd", "CFMANDATI", "IDMAND", "Il mandato"},
    {"pkIvaFatt", "fnCIFatDtaInizDtaFineUpd", "CIFATTURE", "IDFATT", "La fattura"},
};

// Reads the document's id, makes sure this session holds its lock, then writes both dates at once.
int SetCompetenceDates(CallContext& c, const DatedDocument& d)
{
    const QVariant id = c.value(S(d.key));
    if (id.isNull())
        return c.fail(S("Documento non specificato."));
    // The two arguments are replaced in one pass, so the inserted "%1" survives as a placeholder:
    // for an invoice the text passed on is "La fattura %1 non esiste più...".
    RequireHeldLock(c.sql(), S(d.table), {id}, c.sessionCode(), S("%1 %2 non esiste più: aggiornare i dati.").arg(S(d.what), S("%1")));
    const std::optional<QDate> start = c.date(S("DTAINIZIO")), end = c.date(S("DTAFINE"));
    // Either date may be missing, which leaves the period open on that side; equal dates make a
    // period of one day.
    if (start && end && *end < *start)
        return c.fail(S("La data di fine competenza non può precedere quella di inizio."));
    // A date left null by the caller clears the stored one. The new TMSLOCK makes copies read
    // earlier recognisable as stale.
    c.sql().exec(S("UPDATE %1 SET DTAINIZIO = ?, DTAFINE = ?, TMSLOCK = ? WHERE %2 = ?").arg(S(d.table), S(d.key)),
                 {c.value(S("DTAINIZIO")), c.value(S("DTAFINE")), NewLockStamp(), id});
    ReleaseLock(c.sql(), S(d.table), LockKey({id}), c.sessionCode());
    return 1;
}

} // namespace

void RegisterCompetenceDateFunctions()
{
    // The lambda keeps a reference to the array element, which stays valid because kDocuments has
    // static storage.
    for (const DatedDocument& d : kDocuments)
        RegisterFunction(S(d.package), S(d.function),
                         {In(S(d.key), ParamType::Integer), In(S("DTAINIZIO"), ParamType::Date), In(S("DTAFINE"), ParamType::Date),
                          SessionParam()},
                         [&d](CallContext& c) { return SetCompetenceDates(c, d); })
            .underHeldLock(S("il blocco del documento, preso dal suo modulo prima di aprire le date"));
}

} // namespace corvan::db::journal
