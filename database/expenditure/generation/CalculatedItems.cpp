// Commitments (purchase invoices) and assessments (sale invoices) from the calculated lines of
// invoices. The filters' invoices that still have a line without its movement are held by the
// session (the record lock of the invoice, and a work row the wizard's lists join), never one that
// another live session holds, so that two sessions work on disjoint invoices; the chosen lines of
// the held invoices become one movement each, automatic and calculated, and carry its key.

#include "database/booking/MovementBooking.h"
#include "database/budget/structure/ChapterCover.h"
#include "database/engine/Call.h"
#include "database/engine/ColumnList.h"
#include "database/engine/Entity.h"
#include "database/engine/Schema.h"
#include "database/engine/Serialise.h"
#include "database/engine/Session.h"
#include "database/engine/WorkingYear.h"
#include "database/expenditure/CommitmentNumbering.h"
#include "database/expenditure/DetailWrites.h"
#include "database/expenditure/generation/AutomaticOrders.h"
#include "values/Formats.h"

#include <QDate>

namespace corvan::db::bulk {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// One row per session and invoice held. Hold writes it together with the invoice's lock, and the
// other functions here find "their" invoices through it.
const QString kHeld = S("CIFATTSCSES");
// Names the locked records to the lock calls; taking, finding and releasing must all use it with a
// key made by LockKey, or they would not meet on the same lock.
const QString kInvoices = S("CIFATTURE");

// The register flag of the side's invoices and the line's column of its movement.
QString RegisterFlag(const Side& s) { return s.figures == figures::Side::Revenue ? S("V") : S("A"); }
// A null in this column means the line still waits for its movement: Hold and Generate select on
// that null, and Generate fills it. The name is spliced into the SQL text, so it must stay one of
// these two constants.
QString LineMovement(const Side& s) { return s.figures == figures::Side::Revenue ? S("IDACC") : S("IDIMP"); }

// Gives the keys in the form the lock calls compare, one per work row of the session; the list is
// empty when nothing is held.
QStringList HeldInvoices(CallContext& c)
{
    QSqlQuery q = c.sql().query(S("SELECT IDFATT FROM CIFATTSCSES WHERE CODSES = ?"), {c.sessionCode()});
    QStringList keys;
    while (q.next())
        keys << LockKey({q.value(0)});
    return keys;
}

// The locks and the marks are both found through the session's work rows, so those rows go last.
// Deleted first, they would leave the invoices locked and their lines still chosen.
void Release(CallContext& c)
{
    ReleaseLocks(c.sql(), kInvoices, HeldInvoices(c), c.sessionCode());
    c.sql().exec(S("UPDATE CIFATTSPESECALC SET FLSELEZIONE = 'N' WHERE IDFATT IN (SELECT IDFATT FROM CIFATTSCSES WHERE CODSES = ?)"),
                 {c.sessionCode()});
    c.sql().exec(S("DELETE FROM CIFATTSCSES WHERE CODSES = ?"), {c.sessionCode()});
}

// A null value adds neither text nor parameter, which leaves that side of a filter open. Each
// condition carries exactly one placeholder, and text and value are appended together so that the
// positions keep matching.
void AddBound(QString& where, QVariantList& values, const QString& condition, const QVariant& value)
{
    if (value.isNull())
        return;
    where += S(" AND ") + condition;
    values << value;
}

// fnCIFattSpeseCalcRLkDph: what the session held before is released, then the invoices of the
// filters are held, leaving out those another live session holds.
int Hold(CallContext& c)
{
    const Side& s = SideOf(c, c.text(S("FLSE")));
    SqlRunner& sql = c.sql();
    const std::optional<qint64> year = c.integer(S("ESER"));
    if (!year)
        return c.fail(S("Indicare l'esercizio."));
    // Checks a range only when both ends are given; equal ends pass. The ends are compared as
    // text, so the order is that of the calendar for dates written year first.
    const auto dates = [&](const char* from, const char* to, const QString& what) {
        const QVariant a = c.value(S(from)), b = c.value(S(to));
        if (!a.isNull() && !b.isNull() && a.toString() > b.toString())
            c.refuse(S("La %1 di inizio deve precedere quella di fine.").arg(what));
    };
    dates("DTAFATDA", "DTAFATA", S("data fattura"));
    dates("DTASCADDA", "DTASCADA", S("data di scadenza"));
    // Protocol numbers are compared as integers, so 9 to 10 is a good range, which a text
    // comparison would refuse.
    if (!c.isNull(S("NUMPROTDA")) && !c.isNull(S("NUMPROTA")) && *c.integer(S("NUMPROTDA")) > *c.integer(S("NUMPROTA")))
        return c.fail(S("Il primo protocollo dell'intervallo supera l'ultimo."));
    // one session holds at a time: two never take the same invoice
    SerialiseOn(sql, S(".CIFATTSPESECALC.PRESA"));
    // Comes after the checks above, so a search refused for its year, dates or protocols leaves
    // the session's earlier hold as it was.
    Release(c);
    // The EXISTS stays open here so that the act filter falls inside it: the same line must lack
    // its movement, belong to the year and carry the act. The bracket closes right after that, and
    // the bounds that follow concern the invoice. The values keep the same order: flag, year, act,
    // then the bounds.
    QString where = S("f.FLACQVEN = ? AND EXISTS (SELECT 1 FROM CIFATTSPESECALC d WHERE d.IDFATT = f.IDFATT AND d.%1 IS NULL AND d.ESER = ?")
                        .arg(LineMovement(s));
    QVariantList values{RegisterFlag(s), *year};
    AddBound(where, values, S("d.IDATTO = ?"), c.value(S("IDATTO")));
    where += S(")");
    AddBound(where, values, S("f.DTAFAT >= ?"), c.value(S("DTAFATDA")));
    AddBound(where, values, S("f.DTAFAT <= ?"), c.value(S("DTAFATA")));
    AddBound(where, values, S("f.DTASCAD >= ?"), c.value(S("DTASCADDA")));
    AddBound(where, values, S("f.DTASCAD <= ?"), c.value(S("DTASCADA")));
    AddBound(where, values, S("f.IDSEZIVA = ?"), c.value(S("IDSEZIVA")));
    AddBound(where, values, S("f.NUMPROT >= ?"), c.value(S("NUMPROTDA")));
    AddBound(where, values, S("f.NUMPROT <= ?"), c.value(S("NUMPROTA")));
    // The lock stamp is read with the key because TakeLock receives it. The rows are collected
    // before the loop below starts taking locks.
    QSqlQuery q = sql.query(S("SELECT f.IDFATT, f.TMSLOCK FROM CIFATTURE f WHERE ") + where + S(" ORDER BY f.IDFATT"), values);
    std::vector<std::pair<QVariant, QString>> found;
    while (q.next())
        found.emplace_back(q.value(0), q.value(1).toString());
    qint64 held = 0;
    for (const auto& [id, stamp] : found) {
        const QString key = LockKey({id});
        // Only a living holder of another session makes the invoice be passed over. A lock left by
        // a session no longer alive, or one of this session, goes on to TakeLock.
        if (const auto holder = FindLock(sql, kInvoices, key); holder && holder->alive && holder->session != c.sessionCode())
            continue;
        TakeLock(sql, kInvoices, key, c.sessionCode(), stamp);
        sql.later(S("INSERT INTO CIFATTSCSES (CODSES, IDFATT) VALUES (?, ?)"), {c.sessionCode(), id});
        ++held;
    }
    // Counts the invoices really held, not those found: with 5 found and 2 in use elsewhere it
    // gives 3. Zero is still a success, and the caller learns it from this number.
    c.setOutput(S("NUMFATT"), QString::number(held));
    return 1;
}

// The invoice of a line is held by this session; refuses otherwise.
void RequireHeld(CallContext& c, const QVariant& invoice)
{
    // Asks for both the lock and the work row, since either may have gone since the search.
    // MarkLine and Generate call this before they write to a line.
    const auto holder = FindLock(c.sql(), kInvoices, LockKey({invoice}));
    if (!holder || holder->session != c.sessionCode() ||
        !c.sql().exists(S("SELECT 1 FROM CIFATTSCSES WHERE CODSES = ? AND IDFATT = ?"), {c.sessionCode(), invoice}))
        c.refuse(S("La fattura %1 non è più in uso da questa sessione: ripetere la ricerca.").arg(invoice.toString()));
}

int MarkLine(CallContext& c)
{
    // The invoice is read from the line itself, not taken from the caller, so the check of the
    // hold concerns the invoice the line really belongs to. No invoice found means the line is
    // gone.
    const QVariant invoice = c.sql().scalar(S("SELECT IDFATT FROM CIFATTSPESECALC WHERE IDFATTSC = ?"), {c.value(S("IDFATTSC"))});
    if (invoice.isNull())
        return c.fail(S("La riga %1 non esiste più: aggiornare i dati.").arg(c.text(S("IDFATTSC"))));
    RequireHeld(c, invoice);
    // Only "N", in either case and with spaces around it, takes the mark away; everything else, an
    // empty text included, chooses the line.
    const QString flag = c.text(S("FLSELEZIONE")).trimmed().toUpper() == QLatin1String("N") ? S("N") : S("S");
    c.sql().exec(S("UPDATE CIFATTSPESECALC SET FLSELEZIONE = ? WHERE IDFATTSC = ?"), {flag, c.value(S("IDFATTSC"))});
    return 1;
}

// A chosen line with what its movement needs from the invoice and the chapter. The fields of the
// first row are filled by position from columns 0 to 10 of Generate's query, so the two orders
// must change together. Amounts are in cents, and the year is the chapter's.
struct Line {
    QVariant id, invoice, chapter, act, centre, amount, destination, destined, code, creditor, codCdr;
    int year = 0;
    QString invoiceText;
};

// fnGeneraImpSC, fnGeneraAccSC: one movement per chosen line of the held invoices.
int Generate(CallContext& c, const Side& s)
{
    // Works in two passes: first every chosen line is read and checked, then each gets its
    // movement, detail and booking and is tied to it. The sides part only where the header is
    // made: revenue calls the assessment's own function, expenditure checks the chapter's cover
    // and inserts the commitment here.
    SqlRunner& sql = c.sql();
    const bool revenue = s.figures == figures::Side::Revenue;
    const std::optional<QDate> date = c.date(S("DATA"));
    if (!date)
        return c.fail(S("Inserire la data di generazione."));
    RequireNotAfterWorkingYear(c, *date);
    const QString subject = c.text(S("OGGETTO")).trimmed();
    // Only commitments insist on a subject; an assessment without one takes the text of its
    // invoice further down.
    if (!revenue && subject.isEmpty())
        return c.fail(S("Indicare l'oggetto degli impegni."));
    // The join on the session's work rows limits the run to held invoices, and the null movement
    // keeps out lines already generated. The sort decides the order in which commitments get their
    // numbers: invoice number, protocol, then line.
    QSqlQuery q = sql.query(S("SELECT d.IDFATTSC, d.IDFATT, d.IDCAPITOLO, d.IDATTO, d.CODCDC, d.IMPORTO, d.IDDESTUSO, d.IMPDEST, d.CODGEST, "
                              "f.IDCREDDEB, c.CODCDR, c.ESER, f.NUMFAT, f.NUMPROT, f.DTAFAT FROM CIFATTSPESECALC d "
                              "JOIN CIFATTSCSES h ON h.IDFATT = d.IDFATT AND h.CODSES = ? JOIN CIFATTURE f ON f.IDFATT = d.IDFATT "
                              "JOIN CFCAPITOLIPEG c ON c.IDCAPITOLO = d.IDCAPITOLO "
                              "WHERE d.FLSELEZIONE = 'S' AND d.%1 IS NULL AND f.FLACQVEN = ? ORDER BY f.NUMFAT, f.NUMPROT, d.IDFATTSC")
                                .arg(LineMovement(s)),
                            {c.sessionCode(), RegisterFlag(s)});
    std::vector<Line> lines;
    while (q.next()) {
        Line l{q.value(0), q.value(1), q.value(2), q.value(3), q.value(4), q.value(5), q.value(6), q.value(7), q.value(8), q.value(9), q.value(10)};
        l.year = q.value(11).toInt();
        l.invoiceText = S("Fattura n. %1 prot. n. %2 del %3")
                            .arg(q.value(12).toString(), q.value(13).toString(), FormatDate(QDate::fromString(q.value(14).toString(), Qt::ISODate)));
        lines.push_back(l);
    }
    if (lines.empty())
        return c.fail(S("Nessuna riga scelta da generare."));
    // All lines are checked before the first write. A date of 15/01/2024 with a chapter of 2023 is
    // refused, naming the invoice, even when the other lines would pass.
    for (const Line& l : lines) {
        RequireHeld(c, l.invoice);
        if (l.year != date->year())
            return c.fail(S("La data di generazione %1 non è dell'esercizio %2 del capitolo (%3).").arg(FormatDate(*date)).arg(l.year).arg(l.invoiceText));
    }
    // One hold is enough for the run, because the loop above has proved that every line's year is
    // the date's. It must precede the first NextNumber below.
    if (!revenue)
        commitments::HoldNumbering(sql, date->year());
    const Table& details = *FindTable(s.details);
    for (const Line& l : lines) {
        const QString text = subject.isEmpty() ? l.invoiceText : subject;
        const Amount amount = Amount::fromCents(l.amount.toLongLong());
        details::Centre centre;
        // A chapter without a centre leaves all three centre fields empty in the header and the
        // detail.
        if (!l.codCdr.isNull())
            centre = details::RequireCentre(c, l.codCdr);
        QVariant movement;
        if (revenue) {
            // The arguments go by position and as text, so their order must follow the called
            // function's parameters. Unlike the commitment's header, this call is given the
            // destined amount too.
            const CallResult r = c.call(S("pkGestEntrateAcc"), S("fnCfAccertamentiIns"),
                                        {QString::number(l.year), QString(), FormatDate(*date), l.act.toString(), text, l.codCdr.toString(),
                                         l.chapter.toString(), amount.toWireText(), Amount::fromCents(l.destined.toLongLong()).toWireText(),
                                         l.code.toString(), QString::number(c.sessionCode()), S("?"), S("?")});
            if (r.result < 1)
                return c.fail(S("%1: %2").arg(l.invoiceText, r.errDiag));
            // The new assessment's key is the last but one of the returned values; a change to the
            // outputs of the called function would move it.
            movement = r.values.at(r.values.size() - 2).toLongLong();
        } else {
            // Built anew for each line, as earlier lines of the run may draw on the same chapter.
            // With 1000.00 before and a line of 300.00, the cover is asked about 700.00, before
            // the header is written.
            const figures::ChapterCover cover(c, l.chapter);
            cover.require(cover.before() - amount);
            commitments::Header h;
            h.year = l.year;
            h.number = commitments::NextNumber(sql, l.year);
            h.date = *date;
            h.act = l.act;
            h.subject = text;
            h.chapter = l.chapter;
            h.destination = l.destination;
            h.managementCode = l.code;
            h.codCdr = centre.codCdr;
            h.numCdr = centre.numCdr;
            h.codResp = centre.codResp;
            h.amount = amount;
            movement = commitments::InsertHeader(c, h);
        }
        // Each movement gets a single detail, number 1, for the line's whole amount, on either
        // side. The two flags set to "S" mark it as automatic and as calculated.
        InsertRow(sql, details,
                  {{s.key, movement},          {s.detailNumber, 1},         {S("DTAMOV"), ToIsoDate(*date)}, {S("IDATTO"), l.act},
                   {S("IDCREDDEB"), l.creditor}, {S("OGGETTO"), text},       {S("CODCDC"), l.centre},         {S("FLAUT"), S("S")},
                   {S("FLAUTSC"), S("S")},      {S("IMPINI"), qint64(amount.cents())}, {S("CODCDR"), centre.codCdr},
                   {S("NUMCDR"), centre.numCdr}, {S("CODRESP"), centre.codResp}, {S("CODSES"), c.sessionCode()}});
        // Booked only now that both the header and its detail are written.
        economic::BookMovement(c, s.head, {movement});
        // Filling the column takes the line out of later searches and generations, so it cannot
        // produce a second movement; the mark goes with it.
        sql.exec(S("UPDATE CIFATTSPESECALC SET %1 = ?, FLSELEZIONE = 'N' WHERE IDFATTSC = ?").arg(LineMovement(s)), {movement, l.id});
    }
    // The invoices stay held after a generation, until the session releases them or searches
    // again.
    return 1;
}

} // namespace

void DeclareCalculatedItems(Module& m)
{
    // the invoices a session holds for the generation of calculated items
    Columns(m.table(kHeld), S("*CODSES:i *IDFATT:i"));
    DeclareSessionRows(kHeld);
}

// The parameter names given here are the ones the functions above read by name, so a renaming must
// touch both places.
void RegisterCalculatedItemFunctions()
{
    const QString pk = S("pkGestSpeseCalcolo");
    const auto id = [](const char* name) { return In(S(name), ParamType::Integer); };
    const auto date = [](const char* name) { return In(S(name), ParamType::Date); };
    RegisterFunction(pk, S("fnCIFattSpeseCalcRLkDph"),
                     {id("ESER"), In(S("FLSE")), id("IDATTO"), date("DTAFATDA"), date("DTAFATA"), date("DTASCADDA"), date("DTASCADA"), id("IDSEZIVA"),
                      id("NUMPROTDA"), id("NUMPROTA"), SessionParam(), Out(S("NUMFATT"))},
                     Hold);
    // MarkLine takes no lock of its own: it relies on the one from the search, which RequireHeld
    // verifies at each call.
    RegisterFunction(pk, S("fnCIFattSpeseCalcSel"), {id("IDFATTSC"), In(S("FLSELEZIONE"), ParamType::Flag), SessionParam()}, MarkLine)
        .underHeldLock(S("il blocco della fattura, preso dalla ricerca della generazione"));
    // every line of the invoices the session holds not chosen, before the marks of a generation
    RegisterFunction(pk, S("fnCIFattSpeseCalcDesel"), {SessionParam()}, [](CallContext& c) {
        c.sql().exec(S("UPDATE CIFATTSPESECALC SET FLSELEZIONE = 'N' WHERE IDFATT IN (SELECT IDFATT FROM CIFATTSCSES WHERE CODSES = ?)"),
                     {c.sessionCode()});
        return 1;
    }).withoutLock(S("only the lines of the invoices the session holds under their lock"));
    // The same release that opens every search; afterwards marking a line is refused and a
    // generation finds none, until a new search.
    RegisterFunction(pk, S("fnCIFattSpeseCalcRls"), {SessionParam()}, [](CallContext& c) {
        Release(c);
        return 1;
    });
    // Both sides share one signature and one body; only the Side passed differs.
    RegisterFunction(pk, S("fnGeneraImpSC"), {In(S("DATA"), ParamType::Date), In(S("OGGETTO")), SessionParam()},
                     [](CallContext& c) { return Generate(c, Expenditure()); });
    RegisterFunction(pk, S("fnGeneraAccSC"), {In(S("DATA"), ParamType::Date), In(S("OGGETTO")), SessionParam()},
                     [](CallContext& c) { return Generate(c, Revenue()); });
}

} // namespace corvan::db::bulk
