// Saving an invoice from the invoice form: the header as typed, the protocol the server gives it
// (the next number of its section in the VAT year of its registration date), the session's working
// copies of its detail rows stored in place of the stored ones, and the totals of those rows. All of it
// or nothing: a refused confirmation leaves the invoice, its rows and the working copies as they were.
// Also the key of a new invoice and the number proposed for a sale invoice.

#include "database/invoices/InvoiceRows.h"

#include "values/AsciiText.h"
#include "database/engine/Entity.h"
#include "database/engine/Schema.h"
#include "database/engine/Session.h"

#include <QDate>
#include <QRegularExpression>

#include <tuple>

namespace corvan::db::invoices {

namespace {

// Checks and stores what the invoice form sends. Confirm looks for a stored invoice and, if there
// is one, requires its lock; CheckHeader then validates the input and settles the totals, and
// Protocol keeps the stored number or draws one. Only after that are the header and the detail
// rows written, so the order of these calls matters. The form gets the key of a new invoice
// beforehand from fnCIfattureNextVal, and Confirm recognises a new invoice by the absence of a
// stored row. SaleInvoiceNumber only reads and proposes a number.
const QString kMandatory = S("Campi obbligatori non inseriti o errati");

// Type keys of the document type table: 4 is the received credit note and 7 the issued one. Their
// total must not be above zero.
bool IsCreditNote(qint64 type) { return type == 4 || type == 7; }
// The debit notes, received (5) and issued (6), which must name an invoice. For other types the
// link is optional.
bool NamesInvoice(qint64 type) { return type == 5 || type == 6; }
// The documents a note may refer to.
bool NoteMayReferTo(const QString& direction, qint64 type)
{
    // The keys of the notes, 4 to 7, are in neither list, so a note cannot refer to another note.
    static const QList<qint64> purchases{1, 9, 12, 18}, sales{2, 8, 13, 19};
    return (direction == QLatin1String("A") ? purchases : sales).contains(type);
}

QVariant Cents(Amount a) { return QVariant::fromValue<qint64>(a.cents()); }

// Binds the invoice and then the session, so the statement must have exactly these two
// placeholders in this order.
Amount Sum(CallContext& c, const QString& sql, const QVariant& id)
{
    return Amount::fromCents(c.sql().scalar(sql, {id, c.sessionCode()}).toLongLong());
}

// A sale goes out as an electronic invoice: what its schema cannot carry is refused here, field by
// field, rather than at the export.
void CheckElectronicTexts(CallContext& c)
{
    // The %1 stays open here and is filled with the length limit of each field when a message is
    // built.
    const QString plain = S("al massimo %1 caratteri, senza lettere accentate né simboli come «°» o «€»");
    const QString number = c.text(S("NUMFAT")).trimmed();
    // the schema's plain texts (String20Type and the like) are printable ASCII
    if (!IsPrintableAscii(number, 20))
        c.refuse(S("N° Fattura «%1» non ammesso dalla fattura elettronica: %2.").arg(number, plain.arg(20)));
    // The pattern needs at least one character, so an empty code is let through by the test below
    // and not by the pattern.
    static const QRegularExpression office(S("^[A-Z0-9]{1,7}$"));
    const QString code = c.text(S("CODUFFIPA")).trimmed();
    if (!code.isEmpty() && !office.match(code).hasMatch())
        c.refuse(S("Codice IPA «%1» non ammesso dalla fattura elettronica: al massimo 7 caratteri, soltanto lettere maiuscole e cifre.").arg(code));
    // the CUP's letters and digits fit already; the CIG may have more than the schema's 15
    QSqlQuery refs = c.sql().query(S("SELECT NUMRIGA, DOCRIF, CODCIG FROM CIFATTCIGCUPTMP WHERE IDFATT = ? AND CODSES = ? ORDER BY NUMRIGA"),
                                   {c.value(S("IDFATT")), c.sessionCode()});
    // Column 0 is the line number for the message, 1 and 2 are the texts to check. The rows are
    // the session's working copies, those that the confirmation is about to store. Empty texts
    // pass.
    while (refs.next())
        for (const auto& [column, field, length] : {std::tuple{1, "Doc. Rif.", 20}, std::tuple{2, "CIG", 15}}) {
            const QString text = refs.value(column).toString().trimmed();
            if (!text.isEmpty() && !IsPrintableAscii(text, length))
                c.refuse(S("CIG/CUP, riga %1: %2 «%3» non ammesso dalla fattura elettronica: %4.")
                             .arg(refs.value(0).toString(), S(field), text, plain.arg(length)));
        }
}

// What the form's own checks leave to the server, in their order.
struct Header {
    QString direction;
    qint64 type = 0;
    // The amounts that will be stored: the sums of the detail rows where there are any, otherwise
    // what was typed.
    Amount total, withheld;
};

// Reads only and stops at the first fault. The stored invoice is absent for a new one. Direction
// and type come first because the later checks and their messages depend on them.
Header CheckHeader(CallContext& c, const std::optional<Invoice>& stored)
{
    SqlRunner& sql = c.sql();
    Header h;
    h.direction = c.text(S("FLACQVEN")).toUpper();
    if (h.direction != QLatin1String("A") && h.direction != QLatin1String("V"))
        c.refuse(S("Indicare A (acquisto) o V (vendita)."));
    const QString side = h.direction == QLatin1String("A") ? S("di acquisto") : S("di vendita");
    const auto type = c.integer(S("IDTIPDOC"));
    if (!type)
        c.refuse(S("%1: manca il tipo di documento.").arg(kMandatory));
    // An unknown type and a type of the other side get the same refusal.
    const auto typeSide = sql.firstRow(S("SELECT FLACQVEN FROM CITIPDOC WHERE IDTIPDOC = ?"), {*type});
    if (!typeSide || typeSide->at(0).toString() != h.direction)
        c.refuse(S("Il tipo di documento %1 non è un documento %2.").arg(*type).arg(side));
    h.type = *type;
    // A stored invoice without a direction may take either one; once it has one, it keeps it.
    if (stored && !stored->direction.isEmpty() && stored->direction != h.direction)
        c.refuse(S("%1 non può passare da acquisto a vendita o viceversa.").arg(stored->label()));

    const QVariant party = c.value(S("IDCREDDEB"));
    // A number made of blanks alone counts as missing, since it is trimmed before the test.
    if (c.text(S("NUMFAT")).trimmed().isEmpty() || c.isNull(S("DTAFAT")) || party.isNull())
        c.refuse(S("%1: numero e data della fattura e %2 sono obbligatori.").arg(kMandatory, h.direction == QLatin1String("A") ? S("creditore") : S("debitore")));
    if (!sql.exists(S("SELECT 1 FROM CFANAGRCREDDEB WHERE IDCREDDEB = ?"), {party}))
        c.refuse(S("%1: il soggetto %2 non esiste.").arg(kMandatory, party.toString()));
    if (c.isNull(S("IDTIPIDICHIVA")))
        c.refuse(S("%1: manca il tipo di dichiarazione IVA.").arg(kMandatory));
    if (!sql.exists(S("SELECT 1 FROM CITIPIDICHIVA WHERE IDTIPIDICHIVA = ?"), {c.value(S("IDTIPIDICHIVA"))}))
        c.refuse(S("Il tipo di dichiarazione IVA %1 non esiste.").arg(c.text(S("IDTIPIDICHIVA"))));
    if (!c.isNull(S("IDMODALITAPAG")) && !sql.exists(S("SELECT 1 FROM CIMODALITAPAG WHERE IDMODALITAPAG = ?"), {c.value(S("IDMODALITAPAG"))}))
        c.refuse(S("La modalità di pagamento %1 non esiste.").arg(c.text(S("IDMODALITAPAG"))));

    // the invoice a note refers to: required for debit notes, of the same party and side
    const QVariant linked = c.value(S("IDFATTCRED"));
    if (NamesInvoice(h.type) && linked.isNull())
        c.refuse(S("%1: la nota deve indicare la fattura a cui si riferisce.").arg(kMandatory));
    // A link is checked whatever the document type, even where it was not required.
    if (!linked.isNull()) {
        const auto l = sql.firstRow(S("SELECT f.IDCREDDEB, f.IDTIPDOC, t.FLACQVEN FROM CIFATTURE f LEFT JOIN CITIPDOC t ON t.IDTIPDOC = f.IDTIPDOC "
                                      "WHERE f.IDFATT = ?"),
                                    {linked});
        if (!l)
            c.refuse(S("La fattura collegata %1 non esiste.").arg(linked.toString()));
        // Refused when the invoice names itself, or when party, side or type do not fit. An issued
        // debit note may refer to a sale invoice of type 2 but not to a credit note of type 7. A
        // linked invoice without a type reads as 0, which is in neither list.
        if (SameKey(linked, c.value(S("IDFATT"))) || !SameKey(l->at(0), party) || l->at(2).toString() != h.direction || !NoteMayReferTo(h.direction, l->at(1).toLongLong()))
            c.refuse(S("La fattura collegata non è una fattura %1 dello stesso soggetto a cui la nota possa riferirsi.").arg(side));
    }

    // a section and its registration date go together
    const QVariant section = c.value(S("IDSEZIVA"));
    // Both given or both missing is accepted. Protocol relies on this: once there is a section it
    // takes the year from the registration date without testing it.
    if (section.isNull() != c.isNull(S("DTAREG")))
        c.refuse(S("%1: il sezionale e la data di registrazione vanno indicati insieme.").arg(kMandatory));
    if (!section.isNull()) {
        // The left join tells two cases apart: no row means that the section does not exist, while
        // a section without a register gives a row with an empty side, refused just below.
        const auto register_ = sql.firstRow(S("SELECT r.FLACQVEN FROM CISEZIVA s LEFT JOIN CIREGIVA r ON r.IDREGIVA = s.IDREGIVA WHERE s.IDSEZIVA = ?"),
                                            {section});
        if (!register_)
            c.refuse(S("Il sezionale %1 non esiste.").arg(section.toString()));
        if (register_->at(0).toString() != h.direction)
            c.refuse(S("Il sezionale %1 non è un sezionale %2.").arg(section.toString(), side));
    }

    // the totals of the detail rows when there are any, else the ones typed
    const QVariant id = c.value(S("IDFATT"));
    // The test is whether rows exist, not whether their sum is above zero, so rows that cancel out
    // still win over the typed total. One row of 100.00 plus 22.00 VAT gives 122.00 even if 120.00
    // was typed.
    const bool hasRates = c.sql().exists(S("SELECT 1 FROM CIFATTALIQTMP WHERE IDFATT = ? AND CODSES = ?"), {id, c.sessionCode()});
    h.total = hasRates ? Sum(c, S("SELECT COALESCE(SUM(COALESCE(IMPONIBILE, 0) + COALESCE(IMPOSTA, 0)), 0) FROM CIFATTALIQTMP "
                                  "WHERE IDFATT = ? AND CODSES = ?"),
                             id)
                       : c.amount(S("IMPFATT")).value_or(Amount());
    const bool hasWithholdings = c.sql().exists(S("SELECT 1 FROM CIDETTRITTMP WHERE IDFATT = ? AND CODSES = ?"), {id, c.sessionCode()});
    // The inner COALESCEs matter: a single null among the five amounts would otherwise drop the
    // whole row from the sum.
    h.withheld = hasWithholdings ? Sum(c, S("SELECT COALESCE(SUM(COALESCE(IMPRIT, 0) + COALESCE(IMPINPS, 0) + COALESCE(IMPREG1, 0) + "
                                            "COALESCE(IMPPROV1, 0) + COALESCE(IMPCOM, 0)), 0) FROM CIDETTRITTMP WHERE IDFATT = ? AND CODSES = ?"),
                                       id)
                                 : c.amount(S("IMPRIT")).value_or(Amount());
    // Tested on the settled total, so positive detail rows are caught even under a negative typed
    // amount. Zero is accepted.
    if (IsCreditNote(h.type) && h.total.cents() > 0)
        c.refuse(S("Impossibile inserire una nota di credito con importo positivo"));
    if (h.direction == QLatin1String("V"))
        CheckElectronicTexts(c);
    return h;
}

// The protocol of the invoice: kept once given (its section changes only through the change of
// section, its year never), given when a section and a registration date first come.
std::pair<QVariant, QVariant> Protocol(CallContext& c, const std::optional<Invoice>& stored)
{
    const QVariant section = c.value(S("IDSEZIVA"));
    // The date text begins with the year: 2025-01-07 gives 2025. Without a section there is no VAT
    // year.
    const QVariant year = section.isNull() ? QVariant() : QVariant(c.text(S("DTAREG")).left(4).toLongLong());
    // A stored invoice that has no protocol yet skips this block and is numbered like a new one.
    if (stored && !stored->protocol.isNull()) {
        if (section.isNull())
            c.refuse(S("%1 è protocollata: sezionale e data di registrazione non possono essere tolti.").arg(stored->label()));
        if (!SameKey(section, stored->section))
            c.refuse(S("%1 è protocollata nel sezionale %2: per spostarla in un altro usare «Cambia».").arg(stored->label(), stored->section.toString()));
        // Moving the registration date from 2024-03-10 to 2024-05-02 passes, moving it to
        // 2025-01-02 is refused, because the number belongs to its year's series.
        if (!SameKey(year, stored->year))
            c.refuse(S("%1 è protocollata nell'anno IVA %2: la data di registrazione deve restare in quell'anno.")
                         .arg(stored->label(), stored->year.toString()));
        return {stored->year, stored->protocol};
    }
    // Without a section the invoice is saved with neither year nor protocol and can receive them
    // at a later confirmation.
    if (section.isNull())
        return {};
    return {year, NextProtocol(c, section, year)};
}

int Confirm(CallContext& c)
{
    const QVariant id = c.value(S("IDFATT"));
    if (id.isNull())
        return c.fail(S("Nessuna fattura selezionata."));
    SqlRunner& sql = c.sql();
    // Nothing stored means a new invoice, which has no row to lock; the lock is required only for
    // an existing one.
    const std::optional<Invoice> stored = ReadInvoice(c, id);
    if (stored)
        RequireHeldLock(sql, S("CIFATTURE"), {id}, c.sessionCode(), S("La fattura %1 non esiste più: aggiornare i dati."));
    const Header h = CheckHeader(c, stored);
    // Must stay after CheckHeader, which has made sure of the section and its date; a header
    // refused there draws no number.
    const auto [year, protocol] = Protocol(c, stored);

    // One set of values serves both insert and update. Year, protocol, total and withholdings come
    // from the results above and not from the form's fields; inputs left empty are written as
    // null.
    QVariantHash v{{S("IDFATT"), id}, {S("IDSEZIVA"), c.value(S("IDSEZIVA"))}, {S("IDTIPDOC"), h.type},
                   {S("IDTIPIDICHIVA"), c.value(S("IDTIPIDICHIVA"))}, {S("ESER"), year}, {S("NUMPROT"), protocol},
                   {S("NUMPROTGEN"), c.value(S("NUMPROTGEN"))}, {S("DTAREG"), c.value(S("DTAREG"))}, {S("DTAPROTGEN"), c.value(S("DTAPROTGEN"))},
                   {S("IDCREDDEB"), c.value(S("IDCREDDEB"))}, {S("NUMFAT"), c.text(S("NUMFAT")).trimmed()}, {S("DTAFAT"), c.value(S("DTAFAT"))},
                   {S("DTASCAD"), c.value(S("DTASCAD"))}, {S("IMPFATT"), Cents(h.total)}, {S("NUMCDR"), c.value(S("NUMCDR"))},
                   {S("IMPRIT"), Cents(h.withheld)}, {S("FLESIGIB"), c.value(S("FLESIGIB"))}, {S("FLSPESECALC"), c.value(S("FLSPESECALC"))},
                   {S("IDREGFISC"), c.value(S("IDREGFISC"))}, {S("CODUFFIPA"), c.value(S("CODUFFIPA"))}, {S("NOTE"), c.value(S("NOTE"))},
                   {S("CODDIVISA"), c.value(S("CODDIVISA"))}, {S("FLNOTULA"), c.value(S("FLNOTULA"))}, {S("IDFATTCRED"), c.value(S("IDFATTCRED"))},
                   {S("ESERREG"), c.isNull(S("DTAREG")) ? QVariant() : QVariant(c.text(S("DTAREG")).left(4))}, {S("FLACQVEN"), h.direction},
                   {S("ANNOTAZ"), c.value(S("ANNOTAZ"))}, {S("IDMODALITAPAG"), c.value(S("IDMODALITAPAG"))},
                   {S("IMPBOLLO"), Cents(c.amount(S("IMPBOLLO")).value_or(Amount()))}, {S("FLSPLIT"), c.value(S("FLSPLIT"))},
                   {S("CODSES"), c.sessionCode()}};
    const Table& invoices = *FindTable(S("CIFATTURE"));
    if (stored) {
        UpdateRow(sql, invoices, {S("IDFATT")}, v);
        // The lock was shown above to be this session's, so table and key are enough to find it.
        // Saving ends the editing: a further change needs a new lock.
        sql.exec(S("DELETE FROM CFLOCKS WHERE TABELLA = 'CIFATTURE' AND CHIAVE = ?"), {LockKey({id})});
    } else {
        InsertRow(sql, invoices, v);
    }
    const QString stamp = NewLockStamp();
    // For each pair of tables the stored rows go first and the session's copies take their place.
    // The copies must therefore be complete: a table with no copies for this session ends up with
    // no rows for the invoice. That is also how rows deleted in the form disappear.
    for (const WorkingCopy& w : WorkingCopies()) {
        sql.exec(S("DELETE FROM %1 WHERE IDFATT = ?").arg(S(w.stored)), {id});
        // Table and column names cannot be bound as parameters, so they are put into the text from
        // the WorkingCopies list, while the values are bound. The same column list is used on both
        // sides, which keeps source and target columns aligned.
        sql.exec(S("INSERT INTO %2 (%3, CODSES, TMSLOCK) SELECT %3, ?, ? FROM %1 WHERE IDFATT = ? AND CODSES = ?")
                     .arg(S(w.copy), S(w.stored), S(w.columns)),
                 {c.sessionCode(), stamp, id, c.sessionCode()});
    }
    // the interchange system's identifier belongs to the invoice's electronic file
    if (!c.isNull(S("IDENTIFICATIVOSDI")))
        sql.exec(S("UPDATE CIFATXML SET IDENTIFICATIVOSDI = ?, TMSLOCK = ? WHERE IDFATXML = (SELECT IDFATXML FROM CIFATTURE WHERE IDFATT = ?)"),
                 {c.value(S("IDENTIFICATIVOSDI")), stamp, id});
    // Empty when the invoice has no protocol yet.
    c.setOutput(S("NUMPROTOUT"), protocol.toString());
    return 1;
}

// The number of a sale invoice: one more than the greatest number of the section's sale documents
// dated in the same year (numbers that are not all digits do not count).
int SaleInvoiceNumber(CallContext& c)
{
    if (c.text(S("FLACQVEN")).toUpper() != QLatin1String("V"))
        return c.fail(S("Il numero è proposto solo per le fatture di vendita."));
    const auto date = c.date(S("DTAFAT"));
    if (!date)
        return c.fail(S("Indicare la data della fattura."));
    if (c.isNull(S("IDTIPDOC")) || !c.sql().exists(S("SELECT 1 FROM CITIPDOC WHERE IDTIPDOC = ? AND FLACQVEN = 'V'"), {c.value(S("IDTIPDOC"))}))
        return c.fail(S("Indicare un tipo di documento di vendita."));
    const QString year = QString::number(date->year());
    const QVariant section = c.value(S("IDSEZIVA"));
    // A missing section needs IS NULL, since a comparison with null matches nothing; the parameter
    // list is shortened to match.
    QSqlQuery q = c.sql().query(S("SELECT f.NUMFAT FROM CIFATTURE f JOIN CITIPDOC t ON t.IDTIPDOC = f.IDTIPDOC WHERE t.FLACQVEN = 'V' "
                                  "AND SUBSTR(f.DTAFAT, 1, 4) = ? AND %1")
                                    .arg(section.isNull() ? S("f.IDSEZIVA IS NULL") : S("f.IDSEZIVA = ?")),
                                section.isNull() ? QVariantList{year} : QVariantList{year, section});
    // Up to 18 digits fit a qint64 for certain, so the conversion cannot overflow. A number such
    // as 12/A is passed over.
    static const QRegularExpression digits(S("^\\d{1,18}$"));
    qint64 last = 0;
    while (q.next()) {
        const QString n = q.value(0).toString().trimmed();
        // Compared as numbers, because as text 9 would come after 10.
        if (digits.match(n).hasMatch())
            last = std::max(last, n.toLongLong());
    }
    // From 3, 12 and 15/B the proposal is 13; with no usable number it is 1. Nothing is reserved
    // by this.
    c.setOutput(S("NUMFAT"), QString::number(last + 1));
    c.setOutput(S("ANNO"), year);
    return 1;
}

} // namespace

// Binds the three functions that the invoice form calls. The small helpers only shorten the
// parameter lists, one for each parameter type.
void RegisterConfirmationFunctions()
{
    const QString pk = S("pkIVAFattAliqRit");
    const auto id = [](const char* name) { return In(S(name), ParamType::Integer); };
    const auto text = [](const char* name) { return In(S(name)); };
    const auto date = [](const char* name) { return In(S(name), ParamType::Date); };
    const auto flag = [](const char* name) { return In(S(name), ParamType::Flag); };
    const auto money = [](const char* name) { return In(S(name), ParamType::Amount); };
    // ESER and NUMPROT as the form shows them, and NUMFATBIS (always " "), are not taken: the server
    // gives the protocol
    RegisterFunction(pk, S("fnConfermaFatt"),
                     {id("IDFATT"),       id("IDFATTCRED"),    flag("FLACQVEN"),    id("IDSEZIVA"),    id("IDTIPDOC"),
                      text("IDTIPIDICHIVA"), id("IDMODALITAPAG"), text("ESER"),       text("NUMPROT"),   text("NUMPROTGEN"),
                      date("DTAREG"),     date("DTAPROTGEN"),  id("IDCREDDEB"),     text("NUMFAT"),    text("NUMFATBIS"),
                      date("DTAFAT"),     date("DTASCAD"),     flag("FLESIGIB"),    id("NUMCDR"),      id("CODDIVISA"),
                      money("IMPFATT"),   money("IMPRIT"),     text("NOTE"),        flag("FLSPESECALC"), flag("FLNOTULA"),
                      text("ANNOTAZ"),    text("IDREGFISC"),   text("CODUFFIPA"),   money("IMPBOLLO"), id("IDENTIFICATIVOSDI"),
                      flag("FLSPLIT"),    SessionParam(),      Out(S("NUMPROTOUT"))},
                     Confirm)
        .underHeldLock(S("il blocco della fattura presa in modifica (una fattura nuova non è ancora scritta)"));
    // The key is handed out before the invoice exists, so that the working copies can carry it. A
    // form closed without saving leaves a gap in the keys.
    RegisterFunction(pk, S("fnCIfattureNextVal"), {SessionParam(), Out(S("IDFATT"))}, [](CallContext& c) {
        RaiseSequence(c.sql(), S("CIFATTURE"), c.sql().scalar(S("SELECT COALESCE(MAX(IDFATT), 0) FROM CIFATTURE")).toLongLong());
        c.setOutput(S("IDFATT"), QString::number(NextId(c.sql(), S("CIFATTURE"))));
        return 1;
    });
    // The year of the proposal comes from the invoice date DTAFAT.
    RegisterFunction(pk, S("fnCalcNumFatt"),
                     {flag("FLACQVEN"), id("IDTIPDOC"), id("IDSEZIVA"), date("DTAREG"), date("DTAFAT"), Out(S("NUMFAT")), Out(S("ANNO"))},
                     SaleInvoiceNumber);
}

} // namespace corvan::db::invoices
