// Deleting, moving and cancelling an invoice, and what they do to the protocol numbering of its
// section: "Cancella" leaves its number unused, "Cancella e compatta" moves the later protocols of
// the section and year one down, the change of section closes the gap in the old section and gives
// the invoice its place by registration date in the new one. Cancelling keeps the invoice but takes
// its payments away.

#include "database/booking/MovementBooking.h"
#include "database/invoices/InvoiceRows.h"

#include "database/engine/Entity.h"
#include "database/engine/Schema.h"
#include "database/engine/Session.h"

namespace corvan::db::invoices {

namespace {

const QString kHeldLock = S("il blocco della fattura, preso dalla finestra delle fatture in modifica");
const QString kNoLock = S("la finestra non blocca la fattura per cancellarla e compattarla: lo rifiuta se un'altra sessione la tiene");

int DeleteHeld(CallContext& c)
{
    const QVariant id = c.value(S("IDFATT"));
    if (id.isNull())
        return c.fail(S("Nessuna fattura selezionata."));
    RequireHeldLock(c.sql(), S("CIFATTURE"), {id}, c.sessionCode(), S("La fattura %1 non esiste più: aggiornare i dati."));
    const Invoice f = RequireInvoice(c, id);
    RefuseDeletion(c, f);
    DeleteInvoice(c, f);
    return 1;
}

void RefuseCompaction(CallContext& c, const Invoice& f)
{
    RefuseInvoiceHeldByOthers(c, f);
    RefuseDeletion(c, f);
}

// The protocol the form shows: number, registration date (its year is the VAT year) and section.
struct Shown {
    QVariant protocol, year, section, type;
};

Shown ShownProtocol(CallContext& c)
{
    Shown s{c.value(S("NUMPROT")), {}, c.value(S("IDSEZIVA")), c.value(S("IDTIPDOC"))};
    if (s.protocol.isNull())
        return s;
    if (c.isNull(S("DTAREG")) || s.section.isNull())
        c.refuse(S("Una fattura protocollata ha sezionale e data di registrazione."));
    s.year = c.text(S("DTAREG")).left(4).toLongLong();
    return s;
}

// The check before "Cancella e compatta": the invoice of the protocol shown may go, and the later
// protocols of its section and year may move. Gives how many would move down.
int CheckCompaction(CallContext& c)
{
    const Shown s = ShownProtocol(c);
    if (s.protocol.isNull()) {
        c.setOutput(S("NUMSPOSTATE"), S("0"));
        return 1;
    }
    QString where = S("IDSEZIVA = ? AND ESER = ? AND NUMPROT = ?");
    QVariantList values{s.section, s.year, s.protocol};
    if (!s.type.isNull()) {
        where += S(" AND IDTIPDOC = ?");
        values << s.type;
    }
    const QVariant id = c.sql().scalar(S("SELECT IDFATT FROM CIFATTURE WHERE ") + where, values);
    if (id.isNull())
        return c.fail(S("La fattura prot. n. %1/%2 non esiste più: aggiornare i dati.").arg(s.protocol.toString(), s.year.toString()));
    RefuseCompaction(c, RequireInvoice(c, id));
    RefuseUnmovable(c, s.section, s.year, s.protocol.toLongLong() + 1);
    const qint64 later = c.sql()
                             .scalar(S("SELECT COUNT(*) FROM CIFATTURE WHERE IDSEZIVA = ? AND ESER = ? AND NUMPROT > ?"), {s.section, s.year, s.protocol})
                             .toLongLong();
    c.setOutput(S("NUMSPOSTATE"), QString::number(later));
    return 1;
}

int DeleteAndCompact(CallContext& c)
{
    const QVariant id = c.value(S("IDFATT"));
    if (id.isNull())
        return c.fail(S("Nessuna fattura selezionata."));
    const Invoice f = RequireInvoice(c, id);
    const Shown s = ShownProtocol(c);
    if (!SameKey(s.protocol, f.protocol) || (!s.protocol.isNull() && (!SameKey(s.section, f.section) || !SameKey(s.year, f.year))))
        return c.fail(S("%1 non ha più il protocollo mostrato: aggiornare i dati.").arg(f.label()));
    RefuseCompaction(c, f);
    DeleteInvoice(c, f);
    if (!f.protocol.isNull())
        CloseProtocolGap(c, f.section, f.year, f.protocol.toLongLong());
    return 1;
}

// To another section of the same side, under this session's lock; the lock goes with the write.
int ChangeSection(CallContext& c)
{
    const QVariant id = c.value(S("IDFATT")), section = c.value(S("IDSEZIVA"));
    if (id.isNull())
        return c.fail(S("Nessuna fattura selezionata."));
    if (section.isNull())
        return c.fail(S("Attenzione! Il sezionale non puo essere nullo"));
    RequireHeldLock(c.sql(), S("CIFATTURE"), {id}, c.sessionCode(), S("La fattura %1 non esiste più: aggiornare i dati."));
    const Invoice f = RequireInvoice(c, id);
    if (f.protocol.isNull() || f.section.isNull() || f.regDate.isNull())
        return c.fail(S("%1 non è protocollata: il sezionale si sceglie modificandola.").arg(f.label()));
    const auto target = c.sql().firstRow(S("SELECT r.FLACQVEN FROM CISEZIVA s LEFT JOIN CIREGIVA r ON r.IDREGIVA = s.IDREGIVA WHERE s.IDSEZIVA = ?"),
                                         {section});
    if (!target)
        return c.fail(S("Il sezionale %1 non esiste.").arg(section.toString()));
    if (target->at(0).toString() != f.direction)
        return c.fail(S("Il sezionale %1 non è un sezionale %2.").arg(section.toString(), f.direction == QLatin1String("A") ? S("di acquisto") : S("di vendita")));
    if (!f.definitive.isNull())
        return c.fail(S("%1 è già stampata nel registro IVA definitivo: non può cambiare sezionale.").arg(f.label()));
    if (SameKey(section, f.section)) {
        c.setOutput(S("NUMPROTNUOVO"), f.protocol.toString());
        return 1;
    }
    // out of its section's numbering before the later ones move down into its place
    c.sql().exec(S("UPDATE CIFATTURE SET NUMPROT = NULL WHERE IDFATT = ?"), { id });
    CloseProtocolGap(c, f.section, f.year, f.protocol.toLongLong());
    const qint64 slot = OpenProtocolSlot(c, section, f.year, f.regDate.toString());
    UpdateRow(c.sql(), *FindTable(S("CIFATTURE")), {S("IDFATT")},
              {{S("IDFATT"), id}, {S("IDSEZIVA"), section}, {S("NUMPROT"), slot}, {S("CODSES"), c.sessionCode()}});
    c.sql().exec(S("DELETE FROM CFLOCKS WHERE TABELLA = 'CIFATTURE' AND CHIAVE = ?"), {LockKey({id})});
    c.setOutput(S("NUMPROTNUOVO"), QString::number(slot));
    return 1;
}

// Cancellation: the date and reason, and the payments go: those recorded by hand are deleted, a link
// that reached a payment or collection order goes back to the level before the order (or away when
// there is none). An order in a treasury list or open in another session keeps the invoice.
int Cancel(CallContext& c)
{
    const QVariant id = c.value(S("IDFATT"));
    if (id.isNull())
        return c.fail(S("Nessuna fattura selezionata."));
    RequireHeldLock(c.sql(), S("CIFATTURE"), {id}, c.sessionCode(), S("La fattura %1 non esiste più: aggiornare i dati."));
    const Invoice f = RequireInvoice(c, id);
    if (c.isNull(S("DTAANN")))
        return c.fail(S("La data di annullamento è obbligatoria."));
    if (!f.invoiceDate.isNull() && c.text(S("DTAANN")) < f.invoiceDate.toString())
        return c.fail(S("La data di annullamento non può precedere la data della fattura."));
    SqlRunner& sql = c.sql();
    const struct {
        const char *table, *key, *number, *name;
    } orders[] = {{"CFMANDATI", "IDMAND", "NUMDETTMAND", "Il mandato"}, {"CFREVERSALI", "IDREV", "NUMDETTREV", "La reversale"}};
    for (const auto& o : orders) {
        if (!FindTable(S(o.table)))
            continue;
        QSqlQuery q = sql.query(S("SELECT DISTINCT o.%2, o.NUMDISTINTA, o.DTADISTINTA, o.ESER, o.%3 FROM CFFATFIN x JOIN %1 o ON o.%2 = x.%2 "
                                  "WHERE x.IDFATT = ?")
                                    .arg(S(o.table), S(o.key), o.table == QLatin1String("CFMANDATI") ? S("NUMMAND") : S("NUMREV")),
                                {id});
        std::vector<QVariantList> linked;
        while (q.next())
            linked.push_back({q.value(0), q.value(1), q.value(2), q.value(3), q.value(4)});
        for (const QVariantList& l : linked) {
            const QString label = S("%1 n. %2/%3").arg(S(o.name), l.at(4).toString(), l.at(3).toString());
            if (!l.at(1).isNull() || !l.at(2).isNull())
                return c.fail(S("%1 che paga la fattura è in una distinta di tesoreria: la fattura non può essere annullata.").arg(label));
            try {
                CheckNotHeldByOthers(sql, S(o.table), LockKey({l.at(0)}), c.sessionCode());
            } catch (const Refusal& r) {
                return c.fail(S("%1, che paga la fattura, non può esserne staccato: %2.").arg(label, r.message()));
            }
        }
        sql.exec(S("UPDATE CFFATFIN SET %1 = NULL, %2 = NULL, DTAPAG = NULL, IMPPAG = NULL, TMSLOCK = ? WHERE IDFATT = ? AND %1 IS NOT NULL")
                     .arg(S(o.key), S(o.number)),
                 {NewLockStamp(), id});
    }
    sql.exec(S("DELETE FROM CFFATFIN WHERE IDFATT = ? AND IDIMP IS NULL AND IDLIQ IS NULL AND IDMAND IS NULL AND IDACC IS NULL AND IDREV IS NULL"),
             {id});
    economic::UnbookMovement(c, S("CIFATTURE"), {id});
    UpdateRow(sql, *FindTable(S("CIFATTURE")), {S("IDFATT")},
              {{S("IDFATT"), id}, {S("DTAANN"), c.value(S("DTAANN"))}, {S("MOTIVAZANN"), c.value(S("MOTIVAZANN"))}, {S("CODSES"), c.sessionCode()}});
    sql.exec(S("DELETE FROM CFLOCKS WHERE TABELLA = 'CIFATTURE' AND CHIAVE = ?"), {LockKey({id})});
    return 1;
}

} // namespace

void RegisterNumberingFunctions()
{
    const QString pk = S("pkIVAFatt");
    const auto id = [](const char* name) { return In(S(name), ParamType::Integer); };
    RegisterFunction(pk, S("fnCIFattureDel"), {id("IDFATT"), SessionParam()}, DeleteHeld).underHeldLock(kHeldLock);
    RegisterFunction(pk, S("fnCIFattureMvContr"),
                     {id("NUMPROT"), In(S("DTAREG"), ParamType::Date), id("IDSEZIVA"), id("IDTIPDOC"), SessionParam(), Out(S("NUMSPOSTATE"))},
                     CheckCompaction);
    RegisterFunction(pk, S("fnCIFattureMove"),
                     {id("IDFATT"), id("NUMPROT"), In(S("DTAREG"), ParamType::Date), id("IDSEZIVA"), id("IDTIPDOC"), SessionParam()},
                     DeleteAndCompact)
        .withoutLock(kNoLock);
    RegisterFunction(pk, S("fnCIFattureVarSez"), {id("IDFATT"), id("IDSEZIVA"), SessionParam(), Out(S("NUMPROTNUOVO"))}, ChangeSection)
        .underHeldLock(kHeldLock);
    RegisterFunction(pk, S("fnCIFattureAnnul"), {id("IDFATT"), In(S("DTAANN"), ParamType::Date), In(S("MOTIVAZANN")), SessionParam()}, Cancel)
        .underHeldLock(kHeldLock);
}

} // namespace corvan::db::invoices
