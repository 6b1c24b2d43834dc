// What an invoice carries besides its links: the definitions of the commitments (purchases) or
// assessments (sales) that the generation of calculated expenses and revenues makes from it
// (CIFATTSPESECALC, package pkGestSpeseCalcolo), and the self-invoice of a purchase invoice, a sale
// invoice in the self-invoice section of its purchase section.

#include "database/invoices/InvoiceRows.h"

#include "database/budget/structure/ActTables.h"
#include "database/engine/ColumnList.h"
#include "database/engine/Entity.h"
#include "database/engine/Schema.h"
#include "database/engine/Session.h"
#include "database/invoices/InvoiceSchema.h"
#include "values/Formats.h"

#include <QDate>

namespace corvan::db::invoices {

namespace {

// Keeps the calculated-expense definitions of an invoice and generates its self-invoice. Insert,
// update and delete of a definition first pass through OpenInvoice, which refuses a cancelled
// invoice or one that another session holds. CheckDefinition then turns the caller's values into a
// Definition, and Values turns that into the columns to write. GenerateSelfInvoice makes its
// checks first, then writes the sale invoice, its VAT lines and the link on the purchase invoice,
// and releases the lock last. The two functions at the end declare the table with its view and
// bind the handlers to their package names.
const QString kDefinitions = S("CIFATTSPESECALC");

// Checked values on their way from CheckDefinition to Values. The year is not typed by the user:
// it is the ESER of the chosen chapter.
struct Definition {
    QVariant chapter, act, centre, destination, code, year;
    Amount amount, destined;
};

// The values of an insert or update, checked against the invoice: a chapter of the invoice's side,
// an act, an amount above 0 and not above what the invoice still has to pay less its other
// definitions, a destined amount within the amount.
Definition CheckDefinition(CallContext& c, const Invoice& f, const QVariant& except)
{
    Definition d;
    d.chapter = c.value(S("IDCAPITOLO"));
    d.act = c.value(S("IDATTO"));
    d.centre = c.value(S("CODCDC"));
    d.destination = c.value(S("IDDESTUSO"));
    d.code = c.value(S("CODGEST"));
    if (d.chapter.isNull())
        c.refuse(S("La scelta del capitolo è obbligatoria."));
    // One read gives both the chapter's side (APP) and its year (ESER). The checks rely on refuse
    // not coming back: ch is dereferenced right after the test for a missing row.
    const auto ch = c.sql().firstRow(S("SELECT APP, ESER FROM CFCAPITOLIPEG WHERE IDCAPITOLO = ?"), {d.chapter});
    if (!ch)
        c.refuse(S("Il capitolo %1 non esiste.").arg(d.chapter.toString()));
    // Sales pair with E chapters; every other direction, an empty one included, is treated as a
    // purchase and needs an S chapter.
    const QString side = f.direction == QLatin1String("V") ? S("E") : S("S");
    if (ch->at(0).toString() != side)
        c.refuse(side == QLatin1String("S") ? S("Una fattura di acquisto definisce impegni su capitoli di spesa.")
                                            : S("Una fattura di vendita definisce accertamenti su capitoli di entrata."));
    d.year = ch->at(1);
    if (d.act.isNull() || !c.sql().exists(S("SELECT 1 FROM CFATTI WHERE IDATTO = ?"), {d.act}))
        c.refuse(S("Indicare un atto esistente."));
    // A missing amount becomes zero and is refused by the next test, so it needs no message of its
    // own.
    d.amount = c.amount(S("IMPORTO")).value_or(Amount());
    if (d.amount.cents() <= 0)
        c.refuse(S("L'importo deve essere maggiore di zero."));
    // Left out, the destined amount counts as zero, which is accepted, as is one equal to the
    // whole amount.
    d.destined = c.amount(S("IMPDEST")).value_or(Amount());
    if (d.destined.cents() < 0 || d.destined > d.amount)
        c.refuse(S("L'importo destinato non può superare l'importo."));
    // The destination is optional. When given it must belong to this very chapter, looked up in
    // the chapter column of the invoice's side.
    if (!d.destination.isNull() &&
        !c.sql().exists(S("SELECT 1 FROM CFDESTUSO WHERE IDDESTUSO = ? AND %1 = ?").arg(side == QLatin1String("S") ? S("IDCAPITOLOS") : S("IDCAPITOLOE")),
                        {d.destination, d.chapter}))
        c.refuse(S("La destinazione %1 non appartiene al capitolo.").arg(d.destination.toString()));
    const Amount outstanding = Amount::fromCents(
        c.sql().scalar(S("SELECT %1 FROM CIFATTURE f WHERE f.IDFATT = ?").arg(InvoiceOutstandingSql(S("f"))), {f.id}).toLongLong());
    // On an update the row's own stored amount is left out, or it would count against its
    // replacement: with 1000.00 outstanding, 300.00 in other definitions and 200.00 in this one,
    // it may be raised to 700.00. On an insert the excluded key is 0.
    const Amount others = Amount::fromCents(
        c.sql()
            .scalar(S("SELECT COALESCE(SUM(IMPORTO), 0) FROM CIFATTSPESECALC WHERE IDFATT = ? AND IDFATTSC <> ?"),
                    {f.id, except.isNull() ? QVariant(qint64(0)) : except})
            .toLongLong());
    // Links that have a commitment but no IDLIQ yet (an assessment but no IDREV, for a sale) take
    // up part of the invoice too.
    const Amount linked = Amount::fromCents(
        c.sql()
            .scalar(S("SELECT COALESCE(SUM(IMPFIN), 0) FROM CFFATFIN WHERE IDFATT = ? AND %1 IS NOT NULL AND %2 IS NULL")
                        .arg(side == QLatin1String("S") ? S("IDIMP") : S("IDACC"), side == QLatin1String("S") ? S("IDLIQ") : S("IDREV")),
                    {f.id})
            .toLongLong());
    // With 1000.00 outstanding, 300.00 in other definitions and 200.00 linked, 500.00 is left:
    // 500.00 passes and 500.01 is refused. The result can be negative; every amount is then
    // refused and the message shows zero.
    const Amount left = outstanding - others - linked;
    if (d.amount > left)
        c.refuse(S("%1 ha solo %2 da definire.").arg(f.label(), FormatCurrency(left.cents() < 0 ? Amount() : left)));
    return d;
}

// The columns that insert and update have in common, amounts as whole cents. The callers add the
// keys. IDIMP and IDACC are left out, as they belong to the generation and not to the user's
// input.
QVariantHash Values(CallContext& c, const Definition& d)
{
    return {{S("IDCAPITOLO"), d.chapter}, {S("IDATTO"), d.act},        {S("CODCDC"), d.centre},
            {S("IMPORTO"), qint64(d.amount.cents())}, {S("IMPDEST"), qint64(d.destined.cents())}, {S("IDDESTUSO"), d.destination},
            {S("CODGEST"), d.code},       {S("ESER"), d.year},         {S("CODSES"), c.sessionCode()}};
}

// The gate in front of every handler here: it returns the invoice only when it is not cancelled
// and no other session holds it.
Invoice OpenInvoice(CallContext& c, const QVariant& id)
{
    const Invoice f = RequireInvoice(c, id);
    if (!f.cancelled.isNull())
        c.refuse(S("%1 è annullata.").arg(f.label()));
    RefuseInvoiceHeldByOthers(c, f);
    return f;
}

int InsertDefinition(CallContext& c)
{
    const Invoice f = OpenInvoice(c, c.value(S("IDFATT")));
    const Definition d = CheckDefinition(c, f, QVariant());
    // The sequence is raised to the greatest stored key before a key is drawn; the other way
    // round, a key already in the table could be handed out. An empty table counts as 0.
    RaiseSequence(c.sql(), kDefinitions, c.sql().scalar(S("SELECT COALESCE(MAX(IDFATTSC), 0) FROM CIFATTSPESECALC")).toLongLong());
    const qint64 key = NextId(c.sql(), kDefinitions);
    QVariantHash v = Values(c, d);
    v.insert(S("IDFATTSC"), key);
    v.insert(S("IDFATT"), f.id);
    InsertRow(c.sql(), *FindTable(kDefinitions), v);
    c.setOutput(S("IDFATTSC"), QString::number(key));
    c.setOutput(S("ESER"), d.year.toString());
    return 1;
}

// Takes the invoice from the stored definition and not from the caller, so that the checks run
// against the invoice the row really belongs to.
QVariant DefinitionInvoice(CallContext& c)
{
    const QVariant id = c.value(S("IDFATTSC"));
    if (id.isNull())
        c.refuse(S("Nessuna definizione selezionata."));
    const QVariant invoice = c.sql().scalar(S("SELECT IDFATT FROM CIFATTSPESECALC WHERE IDFATTSC = ?"), {id});
    if (invoice.isNull())
        c.refuse(S("La definizione %1 non esiste più: aggiornare i dati.").arg(id.toString()));
    return invoice;
}

int UpdateDefinition(CallContext& c)
{
    const QVariant id = c.value(S("IDFATTSC"));
    const Invoice f = OpenInvoice(c, DefinitionInvoice(c));
    // The row's own key goes along as the one to leave out of the sum of the other definitions.
    // IDFATT is not among the values written, so an update does not move a definition to another
    // invoice.
    const Definition d = CheckDefinition(c, f, id);
    QVariantHash v = Values(c, d);
    v.insert(S("IDFATTSC"), id);
    UpdateRow(c.sql(), *FindTable(kDefinitions), {S("IDFATTSC")}, v);
    c.setOutput(S("ESER"), d.year.toString());
    return 1;
}

int DeleteDefinition(CallContext& c)
{
    const QVariant id = c.value(S("IDFATTSC"));
    // Called for its refusals alone; the invoice it returns is not needed.
    OpenInvoice(c, DefinitionInvoice(c));
    c.sql().exec(S("DELETE FROM CIFATTSPESECALC WHERE IDFATTSC = ?"), {id});
    return 1;
}

// The self-invoice of a purchase invoice of a VAT-relevant section: a sale invoice of the same party,
// dates and VAT lines, numbered in the section's self-invoice section; the purchase invoice names it.
int GenerateSelfInvoice(CallContext& c)
{
    const Invoice f = OpenInvoice(c, c.value(S("IDFATT")));
    if (f.direction != QLatin1String("A"))
        return c.fail(S("L'autofattura si genera da una fattura di acquisto."));
    // Stricter than OpenInvoice: here the calling session must itself hold the lock, because the
    // purchase invoice is written to below.
    RequireHeldLock(c.sql(), S("CIFATTURE"), {f.id}, c.sessionCode());
    // The columns are read by position further down, so their order matters. The left join keeps
    // the row of an invoice without a section, which then gets its own message.
    const auto row = c.sql().firstRow(S("SELECT f.IDFATAUTOFAT, s.FLRILIVA, s.IDSEZIVAAUTOF, f.DTAREG, f.ESER, f.IDCREDDEB, f.DTAFAT, f.DTASCAD, "
                                        "f.IMPFATT, f.CODDIVISA, f.IDTIPIDICHIVA, f.NUMCDR FROM CIFATTURE f LEFT JOIN CISEZIVA s ON s.IDSEZIVA = f.IDSEZIVA "
                                        "WHERE f.IDFATT = ?"),
                                      {f.id});
    // A link to an invoice that has since been deleted does not count, and a new self-invoice can
    // be generated.
    if (!row->at(0).isNull() && c.sql().exists(S("SELECT 1 FROM CIFATTURE WHERE IDFATT = ?"), {row->at(0)}))
        return c.fail(S("%1 ha già la sua autofattura.").arg(f.label()));
    if (f.section.isNull() || row->at(3).isNull())
        return c.fail(S("%1 non è ancora protocollata: l'autofattura si genera dopo la registrazione.").arg(f.label()));
    if (row->at(1).toString() != QLatin1String("S"))
        return c.fail(S("Il sezionale della fattura non è rilevante ai fini I.V.A.: nessuna autofattura."));
    const QVariant section = row->at(2);
    if (section.isNull())
        return c.fail(S("Il sezionale della fattura non indica il sezionale delle autofatture."));
    // The inner join gives no row for a section without a register, which is refused just like a
    // purchase section.
    const auto sale = c.sql().firstRow(S("SELECT r.FLACQVEN FROM CISEZIVA s JOIN CIREGIVA r ON r.IDREGIVA = s.IDREGIVA WHERE s.IDSEZIVA = ?"), {section});
    if (!sale || sale->at(0).toString() != QLatin1String("V"))
        return c.fail(S("Il sezionale delle autofatture %1 non è un sezionale di vendita.").arg(section.toString()));
    // The lowest sale type is taken: with the demo's sale types 2, 6, 7 and 8 this is 2.
    const QVariant type = c.sql().scalar(S("SELECT MIN(IDTIPDOC) FROM CITIPDOC WHERE FLACQVEN = 'V'"));
    // Drawn only after the last check, so that a failed request takes no number from the section.
    // The year is that of the purchase invoice.
    const qint64 protocol = NextProtocol(c, section, row->at(4));
    RaiseSequence(c.sql(), S("CIFATTURE"), c.sql().scalar(S("SELECT COALESCE(MAX(IDFATT), 0) FROM CIFATTURE")).toLongLong());
    const qint64 key = NextId(c.sql(), S("CIFATTURE"));
    const QString regDate = row->at(3).toString();
    // The protocol serves as invoice number too. The total is copied as it stands, while
    // withholdings and stamp amount start at zero and the flags at N.
    InsertRow(c.sql(), *FindTable(S("CIFATTURE")),
              {{S("IDFATT"), key},        {S("IDSEZIVA"), section},        {S("IDTIPDOC"), type},          {S("IDTIPIDICHIVA"), row->at(10)},
               {S("ESER"), row->at(4)},   {S("ESERREG"), regDate.left(4)}, {S("NUMPROT"), protocol},       {S("DTAREG"), regDate},
               {S("IDCREDDEB"), row->at(5)}, {S("NUMFAT"), QString::number(protocol)}, {S("DTAFAT"), row->at(6)}, {S("DTASCAD"), row->at(7)},
               {S("IMPFATT"), row->at(8)}, {S("IMPRIT"), qint64(0)},     {S("CODDIVISA"), row->at(9)},   {S("NUMCDR"), row->at(11)},
               {S("FLACQVEN"), S("V")},   {S("FLESIGIB"), S("N")},        {S("FLSPESECALC"), S("N")},     {S("FLNOTULA"), S("N")},
               {S("FLSPLIT"), S("N")},    {S("IMPBOLLO"), qint64(0)},     {S("CODSES"), c.sessionCode()}});
    // The first three parameters fill the select list (new key, session, stamp) and the last one
    // picks the purchase invoice whose lines are copied.
    c.sql().exec(S("INSERT INTO CIFATTALIQ (IDFATT, IDALIQ, IMPONIBILE, IMPOSTA, VALSCARTO, CODSES, TMSLOCK) "
                   "SELECT ?, IDALIQ, IMPONIBILE, IMPOSTA, VALSCARTO, ?, ? FROM CIFATTALIQ WHERE IDFATT = ?"),
                 {key, c.sessionCode(), NewLockStamp(), f.id});
    // This link is what the check above finds, so a second request for the same invoice fails
    // while the self-invoice exists.
    c.sql().exec(S("UPDATE CIFATTURE SET IDFATAUTOFAT = ?, TMSLOCK = ? WHERE IDFATT = ?"), {key, NewLockStamp(), f.id});
    ReleaseLock(c.sql(), S("CIFATTURE"), LockKey({f.id}), c.sessionCode());
    c.setOutput(S("IDFATAUTOFAT"), QString::number(key));
    return 1;
}

} // namespace

void DeclareCalculatedRows(Module& m)
{
    // IDIMP (IDACC): the commitment (assessment) generated from the line
    Columns(m.table(kDefinitions), S("*IDFATTSC:i IDFATT:i IDCAPITOLO:i IDATTO:i CODCDC:t4 IMPORTO:a IMPDEST:a IDDESTUSO:i CODGEST:t10 ESER:i IDIMP:i IDACC:i FLSELEZIONE:f"))
        .lockStamp(S("CODSES"))
        .index({S("IDFATT")});
    // Left joins throughout: a definition whose chapter, act or centre is not found still shows,
    // with those columns empty.
    m.view(S("VWFRMCIFATTSPESECALC"),
           S("SELECT d.IDFATTSC, d.IDFATT, d.IDCAPITOLO, d.IDATTO, d.CODCDC, d.IMPORTO, d.IMPDEST, d.IDDESTUSO, d.CODGEST, d.ESER, c.UEB, c.CAP, c.ART, "
             "c.CODCDR, cr.NUMCDR, cr.CODRESP, ") +
               DesEstesaSql() + S(" AS DESESTESA, ") + MlAs(S("DESCDR"), S("cd")) + S(", COALESCE(r.DESRESP, '') AS DESRESP, ") +
               MlAs(S("DESCDC"), S("cc")) +
               S(", d.CODSES, d.TMSLOCK FROM CIFATTSPESECALC d LEFT JOIN CFCAPITOLIPEG c ON c.IDCAPITOLO = d.IDCAPITOLO "
                 "LEFT JOIN CFATTI a ON a.IDATTO = d.IDATTO LEFT JOIN CFTIPIATTO ta ON ta.IDTIPOATTO = a.IDTIPOATTO "
                 "LEFT JOIN CFCENTRIRESPONSABILITA cr ON cr.CODCDR = c.CODCDR LEFT JOIN CFDESCENTRIRESP cd ON cd.NUMCDR = cr.NUMCDR "
                 "LEFT JOIN CFRESPONSABILI r ON r.CODRESP = cr.CODRESP "
                 "LEFT JOIN CFCENTRIDICOSTORICAVO cc ON cc.CODCDC = d.CODCDC"));
}

void RegisterCalculatedRowFunctions()
{
    const QString pk = S("pkGestSpeseCalcolo");
    const auto id = [](const char* name) { return In(S(name), ParamType::Integer); };
    const std::vector<Param> values{id("IDCAPITOLO"),         id("IDATTO"),   In(S("CODCDC")), In(S("IMPORTO"), ParamType::Amount),
                                    In(S("IMPDEST"), ParamType::Amount), id("IDDESTUSO"), In(S("CODGEST"))};
    std::vector<Param> ins{id("IDFATT")}, upd{id("IDFATTSC")};
    // The loop goes over pointers so that the two lists themselves grow. The order becomes key,
    // values, session and then outputs, and insert and update cannot drift apart in the values
    // they take.
    for (std::vector<Param>* ps : {&ins, &upd}) {
        ps->insert(ps->end(), values.begin(), values.end());
        ps->push_back(SessionParam());
    }
    ins.push_back(Out(S("IDFATTSC")));
    ins.push_back(Out(S("ESER")));
    upd.push_back(Out(S("ESER")));
    // True of all three because each calls OpenInvoice before it writes.
    const QString why = S("refused when another session holds the invoice");
    RegisterFunction(pk, S("fnCIFattSpeseCalcIns"), ins, InsertDefinition).withoutLock(why);
    RegisterFunction(pk, S("fnCIFattSpeseCalcUpd"), upd, UpdateDefinition).withoutLock(why);
    RegisterFunction(pk, S("fnCIFattSpeseCalcDel"), {id("IDFATTSC"), SessionParam()}, DeleteDefinition).withoutLock(why);
    RegisterFunction(S("pkIVAFatt"), S("fnGeneraAutofattura"), {id("IDFATT"), SessionParam(), Out(S("IDFATAUTOFAT"))}, GenerateSelfInvoice)
        .underHeldLock(S("il blocco della fattura di acquisto, presa in modifica dal modulo delle fatture"));
}

} // namespace corvan::db::invoices
