// The links of an invoice to the commitment or assessment details it settles, made in the session's
// working rows (CFGENERAFATFIN) and made final in CFFATFIN only at the confirmation; the views that
// offer a movement the invoices it can still take; the economic competence that a confirmed link
// hands to the payment orders of its commitment.
//
// A working row stands for one detail: IMPGEST what the detail can take for this invoice (its amount
// with its variations less what other links hold of it), IMPFIN what the user links. IDFATFIN is the
// final link the row was loaded from, empty for a new one. The keys come from the sequence of the
// generation's invoice rows, so that the two kinds of working rows never share a key and
// fnCFGeneraFatFinUpd can serve both.

#include "database/booking/MovementBooking.h"
#include "database/invoices/InvoiceRows.h"
#include "database/invoices/InvoicesDatabase.h"

#include "database/budget/structure/MovementSql.h"
#include "database/engine/ColumnList.h"
#include "database/engine/Entity.h"
#include "database/engine/Schema.h"
#include "database/engine/Session.h"
#include "values/Formats.h"

namespace corvan::db::invoices {

namespace {

const QString kRows = S("CFGENERAFATFIN");
const QString kKeySequence = S("CFGENFATFIN");

// The two sides: the first level of the links and its movement.
struct Side {
    const char *key, *number, *header, *detail, *headerNumber, *headerDate, *sums, *nextKey;
    bool purchase;
};
const Side kCommitments{"IDIMP", "NUMDETTIMP", "CFIMPEGNI", "CFDETTIMPEGNI", "NUMIMP", "DTAIMP", "VWFRMFATSUMIMP", "IDLIQ", true};
const Side kAssessments{"IDACC", "NUMDETTACC", "CFACCERTAMENTI", "CFDETTACCERTAMENTI", "NUMACC", "DTAACC", "VWFRMFATSUMACC", "IDREV", false};

const Side& SideOf(const Invoice& f) { return f.direction == QLatin1String("V") ? kAssessments : kCommitments; }

QString DetailAmount(const Side& s, const QString& d)
{
    return s.purchase ? movementsql::CommitmentDetailAmount(d) : movementsql::AssessmentDetailAmount(d);
}

// What a detail has still free for invoices: its amount with its variations less every link on it.
QString FreeSql(const Side& s, const QString& d)
{
    return S("CAST(%1 - COALESCE((SELECT z.IMPFINTOT FROM %2 z WHERE z.%3 = %4.%3 AND z.%5 = %4.%5), 0) AS BIGINT)")
        .arg(DetailAmount(s, d), S(s.sums), S(s.key), d, S(s.number));
}

// The invoice's total with its notes not cancelled.
Amount InvoiceTotal(CallContext& c, const QVariant& id)
{
    return Amount::fromCents(c.sql()
                                 .scalar(S("SELECT COALESCE(f.IMPFATT, 0) + (SELECT COALESCE(SUM(COALESCE(n.IMPFATT, 0)), 0) FROM CIFATTURE n "
                                           "WHERE n.IDFATTCRED = f.IDFATT AND n.DTAANN IS NULL) FROM CIFATTURE f WHERE f.IDFATT = ?"),
                                         {id})
                                 .toLongLong());
}

// What the invoice holds on its side outside the working rows: the parts carried on to liquidations
// or collection orders (the first-level links are all among the rows once loaded).
Amount HeldOutside(CallContext& c, const Invoice& f, const Side& s)
{
    return Amount::fromCents(c.sql()
                                 .scalar(S("SELECT COALESCE(SUM(x.IMPFIN), 0) FROM CFFATFIN x WHERE x.IDFATT = ? AND x.%1 IS NOT NULL AND x.%2 IS NOT NULL")
                                             .arg(S(s.key), S(s.nextKey)),
                                         {f.id})
                                 .toLongLong());
}

Amount WorkingSum(CallContext& c, const QVariant& invoice, const QVariant& except = QVariant())
{
    return Amount::fromCents(c.sql()
                                 .scalar(S("SELECT COALESCE(SUM(IMPFIN), 0) FROM CFGENERAFATFIN WHERE IDFATT = ? AND CODSES = ? AND IDGENFATFIN <> ?"),
                                         {invoice, c.sessionCode(), except.isNull() ? QVariant(qint64(0)) : except})
                                 .toLongLong());
}

Amount Remainder(CallContext& c, const Invoice& f, const Side& s, const QVariant& except = QVariant())
{
    return InvoiceTotal(c, f.id) - HeldOutside(c, f, s) - WorkingSum(c, f.id, except);
}

Invoice LinkableInvoice(CallContext& c)
{
    const Invoice f = RequireInvoice(c, c.value(S("IDFATT")));
    if (!f.cancelled.isNull())
        c.refuse(S("%1 è annullata: non può essere collegata.").arg(f.label()));
    RefuseInvoiceHeldByOthers(c, f);
    return f;
}

struct WorkRow {
    QVariant id, invoice, link, movement, detail;
    Amount manageable, linked;
};

// The session's working row of `id`, refused when it is gone or of another session.
WorkRow RequireWorkRow(CallContext& c, const QVariant& id)
{
    if (id.isNull())
        c.refuse(S("Nessun movimento collegato selezionato."));
    const auto r = c.sql().firstRow(S("SELECT IDGENFATFIN, IDFATT, IDFATFIN, COALESCE(IDIMP, IDACC), COALESCE(NUMDETTIMP, NUMDETTACC), IMPGEST, "
                                      "IMPFIN, CODSES FROM CFGENERAFATFIN WHERE IDGENFATFIN = ?") +
                                        c.sql().forUpdate(),
                                    {id});
    if (!r)
        c.refuse(S("Il movimento collegato %1 non esiste più: aggiornare i dati.").arg(id.toString()));
    if (r->at(7).toLongLong() != c.sessionCode())
        c.refuse(S("Il movimento collegato %1 è di un'altra sessione.").arg(id.toString()));
    return {r->at(0), r->at(1), r->at(2), r->at(3), r->at(4), Amount::fromCents(r->at(5).toLongLong()), Amount::fromCents(r->at(6).toLongLong())};
}

// The working rows of the invoice from its first-level links, in place of any the session had.
int LoadRows(CallContext& c)
{
    const Invoice f = RequireInvoice(c, c.value(S("IDFATT")));
    const Side& s = SideOf(f);
    c.sql().exec(S("DELETE FROM CFGENERAFATFIN WHERE CODSES = ? AND IDFATT = ?"), {c.sessionCode(), f.id});
    QSqlQuery q = c.sql().query(S("SELECT x.IDFATFIN, x.%1, x.%2, x.IMPFIN, %3 FROM CFFATFIN x JOIN %4 d ON d.%1 = x.%1 AND d.%2 = x.%2 "
                                  "WHERE x.IDFATT = ? AND x.%5 IS NULL ORDER BY x.IDFATFIN")
                                    .arg(S(s.key), S(s.number), FreeSql(s, S("d")), S(s.detail), S(s.nextKey)),
                                {f.id});
    std::vector<QVariantList> links;
    while (q.next())
        links.push_back({q.value(0), q.value(1), q.value(2), q.value(3), q.value(4)});
    for (const QVariantList& l : links) {
        // what the detail can take for this invoice: what is free of it and what this link holds
        const qint64 manageable = l.at(4).toLongLong() + l.at(3).toLongLong();
        InsertRow(c.sql(), *FindTable(kRows),
                  {{S("IDGENFATFIN"), c.nextId(kKeySequence)}, {S("CODSES"), c.sessionCode()}, {S("IDFATT"), f.id}, {S("IDFATFIN"), l.at(0)},
                   {S(s.key), l.at(1)}, {S(s.number), l.at(2)}, {S("IMPGEST"), manageable}, {S("IMPFIN"), l.at(3)}});
    }
    return 1;
}

// One more detail for the invoice, linked for what it has free, as far as the invoice has left.
int AddRow(CallContext& c)
{
    const Invoice f = LinkableInvoice(c);
    const Side& s = SideOf(f);
    const char* other = s.purchase ? "IDACC" : "IDIMP";
    if (!c.isNull(S(other)))
        c.refuse(s.purchase ? S("Una fattura di acquisto si collega a impegni, non ad accertamenti.")
                            : S("Una fattura di vendita si collega ad accertamenti, non a impegni."));
    const QVariant movement = c.value(S(s.key)), detail = c.value(S(s.number));
    if (movement.isNull() || detail.isNull())
        return c.fail(s.purchase ? S("Indicare l'impegno e il numero del suo dettaglio.") : S("Indicare l'accertamento e il numero del suo dettaglio."));
    const auto d = c.sql().firstRow(S("SELECT %1, h.DTAANN, d.IDCREDDEB FROM %2 d JOIN %3 h ON h.%4 = d.%4 WHERE d.%4 = ? AND d.%5 = ?")
                                        .arg(FreeSql(s, S("d")), S(s.detail), S(s.header), S(s.key), S(s.number)),
                                    {movement, detail});
    if (!d)
        return c.fail(S("Il dettaglio %1 del movimento %2 non esiste.").arg(detail.toString(), movement.toString()));
    if (!d->at(1).isNull())
        return c.fail(S("Il movimento %1 è annullato.").arg(movement.toString()));
    if (!SameKey(d->at(2), f.party))
        return c.fail(S("Il dettaglio %1 del movimento %2 è di un altro soggetto.").arg(detail.toString(), movement.toString()));
    if (c.sql().exists(S("SELECT 1 FROM CFGENERAFATFIN WHERE CODSES = ? AND IDFATT = ? AND %1 = ? AND %2 = ?").arg(S(s.key), S(s.number)),
                       {c.sessionCode(), f.id, movement, detail}))
        return c.fail(S("Il dettaglio %1 del movimento %2 è già collegato alla fattura.").arg(detail.toString(), movement.toString()));
    CheckNotHeldByOthers(c.sql(), S(s.header), LockKey({movement}), c.sessionCode());
    const Amount free = Amount::fromCents(d->at(0).toLongLong());
    const Amount left = Remainder(c, f, s);
    Amount linked = free < left ? free : left;
    if (linked.cents() < 0)
        linked = Amount();
    const qint64 key = c.nextId(kKeySequence);
    InsertRow(c.sql(), *FindTable(kRows),
              {{S("IDGENFATFIN"), key}, {S("CODSES"), c.sessionCode()}, {S("IDFATT"), f.id}, {S(s.key), movement}, {S(s.number), detail},
               {S("IMPGEST"), qint64(free.cents())}, {S("IMPFIN"), qint64(linked.cents())}});
    return 1;
}

// A linked detail may leave the invoice unless the invoice was carried on from it.
int CheckRemoval(CallContext& c)
{
    const WorkRow r = RequireWorkRow(c, c.value(S("IDGENFATFIN")));
    const Invoice f = RequireInvoice(c, r.invoice);
    const Side& s = SideOf(f);
    if (c.sql().exists(S("SELECT 1 FROM CFFATFIN WHERE IDFATT = ? AND %1 = ? AND %2 = ? AND %3 IS NOT NULL").arg(S(s.key), S(s.number), S(s.nextKey)),
                       {f.id, r.movement, r.detail}))
        return c.fail(s.purchase ? S("La fattura è già liquidata su questo impegno: scollegarla prima dalla liquidazione.")
                                 : S("La fattura è già riscossa su questo accertamento: scollegarla prima dalla reversale."));
    CheckNotHeldByOthers(c.sql(), S(s.header), LockKey({r.movement}), c.sessionCode());
    c.setOutput(S("ESITO"), S("S"));
    return 1;
}

int RemoveRow(CallContext& c)
{
    const WorkRow r = RequireWorkRow(c, c.value(S("IDGENFATFIN")));
    c.sql().exec(S("DELETE FROM CFGENERAFATFIN WHERE IDGENFATFIN = ?"), {r.id});
    return 1;
}

// The amount of a working row of the invoice links: never above what the detail can take, nor so
// high that the rows together pass the invoice.
int SetRowAmount(CallContext& c, const WorkRow& r)
{
    const std::optional<Amount> amount = c.amount(S("IMPORTO"));
    if (!amount)
        return c.fail(S("L'importo è obbligatorio."));
    if (amount->cents() < 0)
        return c.fail(S("L'importo non può essere negativo."));
    if (*amount > r.manageable)
        return c.fail(S("Il movimento può ricevere al massimo %1.").arg(FormatCurrency(r.manageable)));
    const Invoice f = RequireInvoice(c, r.invoice);
    const Amount left = Remainder(c, f, SideOf(f), r.id);
    if (*amount > left)
        return c.fail(S("La fattura ha solo %1 da collegare.").arg(FormatCurrency(left.cents() < 0 ? Amount() : left)));
    c.sql().exec(S("UPDATE CFGENERAFATFIN SET IMPFIN = ? WHERE IDGENFATFIN = ?"), {qint64(amount->cents()), r.id});
    return 1;
}

// The working rows become the invoice's first-level links: new rows are inserted, changed amounts
// written, rows at 0 and links whose rows were removed deleted. The working rows go.
int ConfirmRows(CallContext& c)
{
    const Invoice f = LinkableInvoice(c);
    const Side& s = SideOf(f);
    if (WorkingSum(c, f.id) + HeldOutside(c, f, s) > InvoiceTotal(c, f.id))
        return c.fail(S("%1: i collegamenti superano l'importo della fattura.").arg(f.label()));
    economic::UnbookMovement(c, S("CIFATTURE"), {f.id});
    QSqlQuery q = c.sql().query(S("SELECT IDGENFATFIN, IDFATFIN, %1, %2, IMPFIN FROM CFGENERAFATFIN WHERE CODSES = ? AND IDFATT = ? ORDER BY IDGENFATFIN")
                                    .arg(S(s.key), S(s.number)),
                                {c.sessionCode(), f.id});
    std::vector<QVariantList> rows;
    while (q.next())
        rows.push_back({q.value(0), q.value(1), q.value(2), q.value(3), q.value(4)});
    // the first-level links of the invoice that no working row stands for any more
    QStringList kept;
    for (const QVariantList& r : rows)
        if (!r.at(1).isNull())
            kept << QString::number(r.at(1).toLongLong());
    QSqlQuery gone = c.sql().query(S("SELECT IDFATFIN FROM CFFATFIN WHERE IDFATT = ? AND %1 IS NOT NULL AND %2 IS NULL").arg(S(s.key), S(s.nextKey)),
                                   {f.id});
    QVariantList removed;
    while (gone.next())
        if (!kept.contains(QString::number(gone.value(0).toLongLong())))
            removed << gone.value(0);
    for (const QVariant& id : removed) {
        CheckNotHeldByOthers(c.sql(), S("CFFATFIN"), LockKey({id}), c.sessionCode());
        c.sql().exec(S("DELETE FROM CFFATFIN WHERE IDFATFIN = ?"), {id});
    }
    int made = 0;
    const QVariant currency = c.sql().scalar(S("SELECT CODDIVISA FROM CIFATTURE WHERE IDFATT = ?"), {f.id});
    for (const QVariantList& r : rows) {
        const qint64 amount = r.at(4).toLongLong();
        CheckNotHeldByOthers(c.sql(), S(s.header), LockKey({r.at(2)}), c.sessionCode());
        const bool stored = !r.at(1).isNull() && c.sql().exists(S("SELECT 1 FROM CFFATFIN WHERE IDFATFIN = ?"), {r.at(1)});
        if (amount <= 0) {
            if (stored)
                c.sql().exec(S("DELETE FROM CFFATFIN WHERE IDFATFIN = ?"), {r.at(1)});
            continue;
        }
        if (stored) {
            c.sql().exec(S("UPDATE CFFATFIN SET IMPFIN = ?, CODSES = ? WHERE IDFATFIN = ?"), {amount, c.sessionCode(), r.at(1)});
        } else {
            RaiseSequence(c.sql(), S("CFFATFIN"), c.sql().scalar(S("SELECT COALESCE(MAX(IDFATFIN), 0) FROM CFFATFIN")).toLongLong());
            InsertRow(c.sql(), *FindTable(S("CFFATFIN")),
                      {{S("IDFATFIN"), NextId(c.sql(), S("CFFATFIN"))}, {S("IDFATT"), f.id}, {S("IDCREDDEB"), f.party}, {S("CODDIVISA"), currency},
                       {S(s.key), r.at(2)}, {S(s.number), r.at(3)}, {S("IMPFIN"), amount}, {S("CODSES"), c.sessionCode()}});
        }
        ++made;
    }
    economic::BookMovement(c, S("CIFATTURE"), {f.id});
    c.sql().exec(S("DELETE FROM CFGENERAFATFIN WHERE CODSES = ? AND IDFATT = ?"), {c.sessionCode(), f.id});
    c.setOutput(S("NUMCOLL"), QString::number(made));
    return 1;
}

int DiscardRows(CallContext& c)
{
    c.sql().exec(S("DELETE FROM CFGENERAFATFIN WHERE CODSES = ?"), {c.sessionCode()});
    return 1;
}

// The economic competence of a commitment linked to an invoice: the payment orders that pay the
// invoice on that commitment detail and have no competence dates of their own take the invoice's.
// "C" checks and answers in the output whether there is something to hand on ("S") or not ("N");
// "M" hands it on.
int CommitmentEconomicYear(CallContext& c)
{
    const QString mode = c.text(S("TIPO")).toUpper();
    if (mode != QLatin1String("C") && mode != QLatin1String("M"))
        return c.fail(S("Indicare C (controllo) oppure M (modifica)."));
    const QVariant imp = c.value(S("IDIMP")), dett = c.value(S("NUMDETTIMP"));
    const Invoice f = RequireInvoice(c, c.value(S("IDFATT")));
    if (imp.isNull() || dett.isNull())
        return c.fail(S("Indicare l'impegno e il numero del suo dettaglio."));
    if (!c.sql().exists(S("SELECT 1 FROM CFFATFIN WHERE IDFATT = ? AND IDIMP = ? AND NUMDETTIMP = ?"), {f.id, imp, dett}))
        return c.fail(S("%1 non è collegata al dettaglio %2 dell'impegno %3.").arg(f.label(), dett.toString(), imp.toString()));
    const auto dates = c.sql().firstRow(S("SELECT DTAINIZIO, DTAFINE FROM CIFATTURE WHERE IDFATT = ?"), {f.id});
    const QString orders = S("SELECT DISTINCT m.IDMAND FROM CFFATFIN x JOIN CFMANDATI m ON m.IDMAND = x.IDMAND WHERE x.IDFATT = ? AND x.IDIMP = ? "
                             "AND x.NUMDETTIMP = ? AND m.DTAANN IS NULL AND m.DTAINIZIO IS NULL AND m.DTAFINE IS NULL");
    QSqlQuery q = c.sql().query(orders, {f.id, imp, dett});
    QVariantList ids;
    while (q.next())
        ids << q.value(0);
    const bool due = dates && !dates->at(0).isNull() && !ids.isEmpty();
    for (const QVariant& id : ids)
        CheckNotHeldByOthers(c.sql(), S("CFMANDATI"), LockKey({id}), c.sessionCode());
    if (mode == QLatin1String("M") && due)
        for (const QVariant& id : ids)
            c.sql().exec(S("UPDATE CFMANDATI SET DTAINIZIO = ?, DTAFINE = ? WHERE IDMAND = ?"), {dates->at(0), dates->at(1), id});
    c.setOutput(S("ESITO"), due ? S("S") : S("N"));
    return 1;
}

} // namespace

// The first-level link of a working row of the session, changed; false when `id` is no such row.
bool SetInvoiceLinkRowAmount(CallContext& c, int& result)
{
    const QVariant id = c.value(S("IDGENFATFIN"));
    if (id.isNull() || !c.sql().exists(S("SELECT 1 FROM CFGENERAFATFIN WHERE IDGENFATFIN = ?"), {id}))
        return false;
    result = SetRowAmount(c, RequireWorkRow(c, id));
    return true;
}

void DeclareInvoiceLinkRows(Module& m)
{
    Columns(m.table(kRows), S("*IDGENFATFIN:i CODSES:i IDFATT:i IDFATFIN:i IDIMP:i NUMDETTIMP:i IDLIQ:i IDACC:i NUMDETTACC:i IDREV:i IMPGEST:a IMPFIN:a"))
        .index({S("CODSES"), S("IDFATT")});
    DeclareSessionRows(kRows);

    // what the links hold of each detail
    for (const Side* s : {&kCommitments, &kAssessments})
        m.view(S(s->sums), S("SELECT %1, %2, CAST(SUM(IMPFIN) AS BIGINT) AS IMPFINTOT FROM CFFATFIN WHERE %1 IS NOT NULL GROUP BY %1, %2")
                               .arg(S(s->key), S(s->number)));

    // The details an invoice of the party can take, with what each has free (DISPONIB) and its
    // texts; the dialog adds the invoice's party and section.
    for (const Side* s : {&kCommitments, &kAssessments}) {
        const QString sql =
            (S("SELECT d.%1 AS IDFIN, d.%2 AS NUMDETTFIN, d.DTAMOV, ") + MlAs(S("OGGETTO"), S("d")) +
            S(", d.IDCREDDEB, d.IMPINI, h.%3 AS NUM, h.ESER, h.%4 AS DTA, h.IDCAPITOLO, COALESCE(d.NUMCDR, h.NUMCDR, (SELECT z.NUMCDR FROM CFCENTRIRESPONSABILITA z WHERE z.CODCDR = COALESCE(d.CODCDR, h.CODCDR))) AS NUMCDR, ") + FreeSql(*s, S("d")) +
            S(" AS DISPONIB, COALESCE(COALESCE(d.CODRESP, h.CODRESP), '') || ' - ' || COALESCE(r.DESRESP, '') AS RESP, "
              "COALESCE(CAST(COALESCE(d.NUMCDR, h.NUMCDR) AS VARCHAR(12)), '') || ' - ' || COALESCE(cd.DESCDR, '') AS CDR, "
              "COALESCE(CAST(c.CAP AS VARCHAR(12)), '') || '/' || COALESCE(CAST(c.ART AS VARCHAR(6)), '') || ' - ' || COALESCE(g.DESANAGRCAP, '') AS CAPITOLO "
              "FROM %5 d JOIN %6 h ON h.%1 = d.%1 LEFT JOIN CFRESPONSABILI r ON r.CODRESP = COALESCE(d.CODRESP, h.CODRESP) "
              "LEFT JOIN CFDESCENTRIRESP cd ON cd.NUMCDR = COALESCE(d.NUMCDR, h.NUMCDR) LEFT JOIN CFCAPITOLIPEG c ON c.IDCAPITOLO = h.IDCAPITOLO "
              "LEFT JOIN CFANAGRAFICACAPITOLI g ON g.APP = c.APP AND g.CAP = c.CAP AND g.ART = c.ART "
              "WHERE h.DTAANN IS NULL"))
                .arg(S(s->key), S(s->number), S(s->headerNumber), S(s->headerDate), S(s->detail), S(s->header));
        m.view(s->purchase ? S("VWFRMCFFATFINGESTIMP") : S("VWFRMCFFATFINGESTACC"), sql);
        m.view(s->purchase ? S("VWFRMCFGENFATFINIMPFAT") : S("VWFRMCFGENFATFINACCFAT"),
               S("SELECT g.IDGENFATFIN, g.IDFATT, g.%1 AS IDFIN, g.%2 AS NUMDETTFIN, g.IMPGEST, g.IMPFIN, h.ESER, h.%3 AS NUM, h.%4 AS DTA, ")
                       .arg(S(s->key), S(s->number), S(s->headerNumber), S(s->headerDate)) +
                   MlAs(S("OGGETTO"), S("d")) +
                   S(", g.CODSES, d.IDCREDDEB, g.IDLIQ, g.IDREV FROM CFGENERAFATFIN g JOIN %1 d ON d.%2 = g.%2 AND d.%3 = g.%3 JOIN %4 h ON h.%2 = g.%2")
                       .arg(S(s->detail), S(s->key), S(s->number), S(s->header)));
    }

    // The invoices offered to a movement. By centre: each invoice under every centre of its
    // section, with what it has still to link on its first level (DISPONIB).
    const QString invoice = S("f.IDFATT, f.ESER, f.NUMPROT, f.IDCREDDEB, f.NUMFAT, f.DTAFAT, f.DTAANN, f.IMPFATT, f.FLACQVEN, f.CODSES, f.TMSLOCK, f.NOTE");
    const QString total = S("(COALESCE(f.IMPFATT, 0) + (SELECT COALESCE(SUM(COALESCE(n.IMPFATT, 0)), 0) FROM CIFATTURE n WHERE n.IDFATTCRED = f.IDFATT "
                            "AND n.DTAANN IS NULL))");
    m.view(S("VWFRMCIFATTCDR"),
           S("SELECT ") + invoice + S(", sc.NUMCDR, CAST(") + total +
               S(" - (SELECT COALESCE(SUM(x.IMPFIN), 0) FROM CFFATFIN x WHERE x.IDFATT = f.IDFATT AND "
                 "(CASE WHEN f.FLACQVEN = 'V' THEN x.IDACC ELSE x.IDIMP END) IS NOT NULL) AS BIGINT) AS DISPONIB "
                 "FROM CIFATTURE f JOIN CFSEZIVACDR sc ON sc.IDSEZIVA = f.IDSEZIVA WHERE f.IDFATTCRED IS NULL"));
    // On a level after the first: what the invoice's links of the level before hold and have not
    // carried on.
    const struct {
        const char *view, *key, *number, *next;
    } levels[] = {{"VWFRMFATDISPLIQ", "IDIMP", "NUMDETTIMP", "IDLIQ"},
                  {"VWFRMFATDISPMAND", "IDLIQ", "NUMDETTLIQ", "IDMAND"},
                  {"VWFRMFATDISPREV", "IDACC", "NUMDETTACC", "IDREV"}};
    for (const auto& l : levels)
        m.view(S(l.view), S("SELECT ") + invoice + S(", x.%1, x.%2, CAST(SUM(x.IMPFIN) AS BIGINT) AS DISPONIB FROM CFFATFIN x JOIN CIFATTURE f "
                                                     "ON f.IDFATT = x.IDFATT WHERE x.%1 IS NOT NULL AND x.%3 IS NULL GROUP BY ")
                                                      .arg(S(l.key), S(l.number), S(l.next)) +
                                     invoice + S(", x.%1, x.%2").arg(S(l.key), S(l.number)));
}

void RegisterInvoiceLinkRowFunctions()
{
    const QString pk = S("pkIVAFatt");
    const auto id = [](const char* name) { return In(S(name), ParamType::Integer); };
    const QString work = S("the rows are the session's own work rows; the links they become check the locks of the invoice and movements");
    RegisterFunction(pk, S("fnCaricaCFGeneraFatFin"), {id("IDFATT"), SessionParam()}, LoadRows).withoutLock(work);
    RegisterFunction(pk, S("fnCFGeneraFatFinIns"),
                     {id("IDFATT"), id("IDACC"), id("NUMDETTACC"), id("IDIMP"), id("NUMDETTIMP"), SessionParam(), In(S("FLCONTROLLO"), ParamType::Flag)},
                     AddRow)
        .withoutLock(work);
    RegisterFunction(pk, S("fnCFGeneraFatFinContrDel"), {id("IDGENFATFIN"), SessionParam(), Out(S("ESITO"))}, CheckRemoval).withoutLock(work);
    RegisterFunction(pk, S("fnCFGeneraFatFinDel"), {id("IDGENFATFIN"), SessionParam()}, RemoveRow).withoutLock(work);
    RegisterFunction(pk, S("fnConfCFGeneraFatFin"), {id("IDFATT"), SessionParam(), Out(S("NUMCOLL"))}, ConfirmRows)
        .withoutLock(S("refused when another session holds the invoice, a movement or a link"));
    RegisterFunction(pk, S("fnAnnCFGeneraFatFin"), {SessionParam()}, DiscardRows).withoutLock(work);
    RegisterFunction(pk, S("fnCollFatModEserEcon"),
                     {id("IDIMP"), id("NUMDETTIMP"), id("IDFATT"), In(S("TIPO"), ParamType::Flag), SessionParam(), Out(S("ESITO"))},
                     CommitmentEconomicYear)
        .withoutLock(S("refused when another session holds one of the payment orders"));
}

} // namespace corvan::db::invoices
