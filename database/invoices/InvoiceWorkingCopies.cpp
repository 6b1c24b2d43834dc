// The working copies of an open invoice's VAT lines, withholdings and procurement references: each
// session edits its own copy (rows of its session code), filled from the stored rows when the
// invoice is shown, dropped when it is abandoned and when the session ends, and stored by the
// confirmation. A VAT line's tax and rounding difference are the server's: the tax typed, or the
// computed one when none is typed, and the difference between the two. Articles are written into
// the invoice itself, under its lock, and rebuild the VAT lines of the copy.

#include "database/invoices/InvoiceRows.h"

#include "database/engine/Entity.h"
#include "database/engine/Schema.h"
#include "database/engine/Session.h"

#include <QMap>
#include <QRegularExpression>

namespace corvan::db::invoices {

namespace {

// The reason the registrations below give withoutLock for updating and deleting copy rows. It
// holds because CODSES is part of the primary key of the three …TMP tables and the statements here
// that touch them filter on the caller's session code or write it.
const QString kOwnRows = S("righe di copia della sessione: nessun'altra sessione le legge o le scrive");

Param Id(const char* name) { return In(S(name), ParamType::Integer); }
Param Money(const char* name) { return In(S(name), ParamType::Amount); }

// Amounts go to the database as whole cents in a 64-bit integer: 12,50 is bound as 1250.
QVariant Cents(Amount a) { return QVariant::fromValue<qint64>(a.cents()); }
// A missing amount counts as zero here. Where missing and zero differ, as for the tax or the
// taxable amount of a VAT line, the code reads c.amount itself and tests the optional.
Amount AmountOf(CallContext& c, const char* name) { return c.amount(S(name)).value_or(Amount()); }

// Gives the invoice key or refuses the call. The callers go on without testing the result, and
// later checks dereference optionals right after a refusal, so refuse has to leave the function
// and not return.
QVariant RequireInvoiceKey(CallContext& c)
{
    const QVariant id = c.value(S("IDFATT"));
    if (id.isNull())
        c.refuse(S("Nessuna fattura selezionata."));
    return id;
}

// Writes one copy row for the calling session. The session code is put into the values here, so a
// caller cannot forget it, and on update it also joins the key columns: without it the update
// would reach the copies other sessions hold of the same invoice. An insert ignores the keys,
// which may then be empty.
void Write(CallContext& c, const char* table, const QStringList& keys, QVariantHash values, bool insert)
{
    values.insert(S("CODSES"), c.sessionCode());
    if (insert)
        InsertRow(c.sql(), *FindTable(S(table)), values);
    else
        UpdateRow(c.sql(), *FindTable(S(table)), keys + QStringList{S("CODSES")}, values);
}

// Table and key column are spliced into the SQL text, so they must be constants of this code; the
// invoice, the value and the session code are bound.
bool CopyRowExists(CallContext& c, const char* table, const char* key, const QVariant& invoice, const QVariant& value)
{
    return c.sql().exists(S("SELECT 1 FROM %1 WHERE IDFATT = ? AND %2 = ? AND CODSES = ?").arg(S(table), S(key)),
                          {invoice, value, c.sessionCode()});
}

// --- loading and discarding

int LoadCopies(CallContext& c)
{
    const QVariant id = RequireInvoiceKey(c);
    // One stamp is shared by the rows of all the copies loaded in this call.
    const QString stamp = NewLockStamp();
    for (const WorkingCopy& w : WorkingCopies()) {
        // The session's earlier copy goes first: opening the same invoice twice would otherwise
        // collide on the primary key, and edits left from before would mix with the stored rows.
        c.sql().exec(S("DELETE FROM %1 WHERE IDFATT = ? AND CODSES = ?").arg(S(w.copy)), {id, c.sessionCode()});
        // The same column list serves the INSERT and the SELECT, so the columns pair up by
        // position, and the session code and the new stamp take the last two places. An invoice
        // with no stored rows simply gets an empty copy.
        c.sql().exec(S("INSERT INTO %1 (%3, CODSES, TMSLOCK) SELECT %3, ?, ? FROM %2 WHERE IDFATT = ?").arg(S(w.copy), S(w.stored), S(w.columns)),
                     {c.sessionCode(), stamp, id});
    }
    return 1;
}

// An invoice never confirmed also loses the articles this session gave it.
int DiscardCopies(CallContext& c)
{
    const QVariant id = RequireInvoiceKey(c);
    for (const WorkingCopy& w : WorkingCopies())
        c.sql().exec(S("DELETE FROM %1 WHERE IDFATT = ? AND CODSES = ?").arg(S(w.copy)), {id, c.sessionCode()});
    // Articles have no working copy, so for an invoice already in CIFATTURE they are left as they
    // stand: abandoning the edit does not undo article changes. Without a CIFATTURE row, they
    // would be left belonging to no invoice.
    if (!c.sql().exists(S("SELECT 1 FROM CIFATTURE WHERE IDFATT = ?"), {id}))
        c.sql().exec(S("DELETE FROM CIDETTART WHERE IDFATT = ? AND CODSES = ?"), {id, c.sessionCode()});
    return 1;
}

// --- VAT lines

// The tax typed (or, when none is typed, the computed one) and its difference from the computed tax.
std::pair<Amount, Amount> TaxAndDifference(CallContext& c, const QVariant& rate, Amount taxable)
{
    // The computed tax is needed even when one was typed, as the base of the difference. With a
    // computed tax of 22,00, typing 22,01 gives 22,01 and 0,01; typing nothing gives 22,00 and 0;
    // typing 0 counts as typed and gives 0 and -22,00.
    const Amount computed = ComputedTax(c.sql(), rate, taxable);
    const Amount tax = c.amount(S("IMPOSTA")).value_or(computed);
    return {tax, tax - computed};
}

// Adds or changes one VAT line of the session's copy. The stored CIFATTALIQ rows are not touched
// here.
int WriteRateLine(CallContext& c, bool insert)
{
    const QVariant id = RequireInvoiceKey(c);
    const QVariant rate = c.value(S("IDALIQ"));
    if (rate.isNull())
        c.refuse(S("Indicare l'aliquota IVA."));
    if (!RatePercent(c.sql(), rate))
        c.refuse(S("L'aliquota IVA %1 non esiste.").arg(rate.toString()));
    // Zero is accepted as a taxable amount; only a missing one is refused.
    const auto taxable = c.amount(S("IMPONIBILE"));
    if (!taxable)
        c.refuse(S("L'imponibile è obbligatorio."));
    // The copy holds one line per rate, so the rate is the row's identity. Checking first turns a
    // duplicate into a readable refusal instead of a key violation, and catches an update whose
    // row has gone, which would otherwise change nothing without saying so.
    const bool exists = CopyRowExists(c, "CIFATTALIQTMP", "IDALIQ", id, rate);
    if (insert && exists)
        c.refuse(S("L'aliquota %1 è già nella fattura: modificarne la riga.").arg(rate.toString()));
    if (!insert && !exists)
        c.refuse(S("La riga dell'aliquota %1 non esiste più: aggiornare i dati.").arg(rate.toString()));
    const auto [tax, difference] = TaxAndDifference(c, rate, *taxable);
    Write(c, "CIFATTALIQTMP", {S("IDFATT"), S("IDALIQ")},
          {{S("IDFATT"), id}, {S("IDALIQ"), rate}, {S("IMPONIBILE"), Cents(*taxable)}, {S("IMPOSTA"), Cents(tax)},
           {S("VALSCARTO"), Cents(difference)}},
          insert);
    return 1;
}

// --- withholdings

const char* const kWithheld[] = {"IMPRIT", "IMPINPS", "IMPREG1", "IMPPROV1", "IMPCOM"};

// Adds or changes one withholding of the session's copy. Unlike the tax of a VAT line, the amounts
// are taken as the dialog calculated them: the server checks that they are there but does not
// compute them again.
int WriteWithholding(CallContext& c, bool insert)
{
    const QVariant id = RequireInvoiceKey(c);
    const QVariant type = c.value(S("IDTIPORIT"));
    if (type.isNull())
        c.refuse(S("Indicare il tipo di ritenuta."));
    if (!c.sql().exists(S("SELECT 1 FROM CFTIPIRITENUTE WHERE IDTIPORIT = ?"), {type}))
        c.refuse(S("Il tipo di ritenuta %1 non esiste.").arg(type.toString()));
    if (AmountOf(c, "IMPORTO").isZero())
        c.refuse(S("L'imponibile della ritenuta è obbligatorio."));
    // what the dialog sends before its calculation, or when the calculation gave nothing
    Amount withheld;
    // The test is on the sum of the five withheld amounts, so a row with just one of them filled
    // in, say IMPINPS 40,00 and the rest missing, is accepted.
    for (const char* name : kWithheld)
        withheld += AmountOf(c, name);
    if (withheld.isZero())
        c.refuse(S("Non e` stata calcolata la ritenuta e/o l`importo della ritenuta e` nullo"));
    const bool exists = CopyRowExists(c, "CIDETTRITTMP", "IDTIPORIT", id, type);
    if (insert && exists)
        c.refuse(S("La ritenuta %1 è già nella fattura: modificarne la riga.").arg(type.toString()));
    if (!insert && !exists)
        c.refuse(S("La riga della ritenuta %1 non esiste più: aggiornare i dati.").arg(type.toString()));
    QVariantHash v{{S("IDFATT"), id}, {S("IDTIPORIT"), type}, {S("IMPORTO"), Cents(AmountOf(c, "IMPORTO"))},
                   {S("IMPNSOGG"), Cents(AmountOf(c, "IMPNSOGG"))}};
    // Amounts not sent are written as 0 rather than NULL, on update too, so an update replaces the
    // whole set and keeps no earlier figure.
    for (const char* name : kWithheld)
        v.insert(S(name), Cents(AmountOf(c, name)));
    Write(c, "CIDETTRITTMP", {S("IDFATT"), S("IDTIPORIT")}, v, insert);
    return 1;
}

// The VAT of the copy's lines withheld from the supplier: split payment (withholding types with
// SPLIT 1) for an invoice flagged so, reverse charge (SPLIT 2) otherwise. One row of the first type of
// the kind, taken over when the copy has it already.
int WithholdFromRates(CallContext& c)
{
    const QVariant id = RequireInvoiceKey(c);
    // The flag is read from the stored invoice, as the header has no working copy here; hence the
    // invoice must have been saved first.
    const auto invoice = c.sql().firstRow(S("SELECT FLSPLIT FROM CIFATTURE WHERE IDFATT = ?"), {id});
    if (!invoice)
        c.refuse(S("Salvare la fattura prima di inserire le ritenute split payment o reverse charge."));
    const bool isSplit = invoice->at(0).toString() == QLatin1String("S");
    const QString kind = isSplit ? S("split payment") : S("reverse charge");
    // Lines without tax are left out of both sums, so they do not swell the base of the
    // withholding. With lines of 1.000,00 taxed 220,00 and 50,00 taxed 0, the row gets base
    // 1.000,00 and withheld 220,00.
    const auto totals = c.sql().firstRow(S("SELECT COALESCE(SUM(IMPONIBILE), 0), COALESCE(SUM(IMPOSTA), 0) FROM CIFATTALIQTMP "
                                           "WHERE IDFATT = ? AND CODSES = ? AND COALESCE(IMPOSTA, 0) <> 0"),
                                         {id, c.sessionCode()});
    const Amount taxable = Amount::fromCents(totals->at(0).toLongLong()), tax = Amount::fromCents(totals->at(1).toLongLong());
    if (tax.isZero())
        c.refuse(S("Le aliquote della fattura non hanno imposta: non c'è ritenuta %1 da inserire.").arg(kind));
    // MIN gives one row holding NULL when no type is of this kind, so the null test below is what
    // detects a missing type.
    const QVariant type = c.sql().scalar(S("SELECT MIN(IDTIPORIT) FROM CFTIPIRITENUTE WHERE SPLIT = ?"), {isSplit ? 1 : 2});
    if (type.isNull())
        c.refuse(S("Non c'è un tipo di ritenuta per lo %1: definirlo tra i tipi di ritenuta.").arg(kind));
    // The last argument picks insert or update, so running this again replaces the figures instead
    // of adding to them. The row is a snapshot: changing the VAT lines afterwards does not refresh
    // it, and the function has to be called again.
    Write(c, "CIDETTRITTMP", {S("IDFATT"), S("IDTIPORIT")},
          {{S("IDFATT"), id}, {S("IDTIPORIT"), type}, {S("IMPORTO"), Cents(taxable)}, {S("IMPNSOGG"), Cents(taxable)},
           {S("IMPRIT"), Cents(tax)}, {S("IMPINPS"), 0}, {S("IMPREG1"), 0}, {S("IMPPROV1"), 0}, {S("IMPCOM"), 0}},
          !CopyRowExists(c, "CIDETTRITTMP", "IDTIPORIT", id, type));
    return 1;
}

// --- procurement references

int WriteReference(CallContext& c, bool insert)
{
    // Adds or changes one procurement reference of the session's copy, after the kind and the two
    // codes have been checked.
    const QVariant id = RequireInvoiceKey(c);
    const QString kind = c.text(S("RIFXML")).trimmed();
    if (kind != QLatin1String("1") && kind != QLatin1String("2") && kind != QLatin1String("3"))
        c.refuse(S("Tipologia del documento non valida: 1 ordine, 2 contratto, 3 convenzione."));
    // The pattern also matches an empty text, so either code may be left out. It accepts lower
    // case, although the codes are already upper case when they are tested.
    static const QRegularExpression code(S("^[A-Za-z0-9]*$"));
    // Trimming comes before the length checks, so surrounding blanks do not count towards the 20
    // and 15 characters the columns hold.
    const QString cig = c.text(S("CODCIG")).trimmed().toUpper(), cup = c.text(S("CODCUP")).trimmed().toUpper();
    if (cig.size() > 20 || !code.match(cig).hasMatch())
        c.refuse(S("Il CIG ha al massimo 20 lettere o cifre."));
    if (cup.size() > 15 || !code.match(cup).hasMatch())
        c.refuse(S("Il CUP ha al massimo 15 lettere o cifre."));
    QVariant row = insert ? QVariant() : c.value(S("NUMRIGA"));
    if (insert) {
        // Row numbers start at 1 and are counted within this session's copy. Deleting row 2 of 3
        // leaves a gap and the next row is 4; deleting row 3 lets the number 3 be given again.
        row = c.sql().scalar(S("SELECT COALESCE(MAX(NUMRIGA), 0) + 1 FROM CIFATTCIGCUPTMP WHERE IDFATT = ? AND CODSES = ?"), {id, c.sessionCode()});
    } else if (row.isNull() || !CopyRowExists(c, "CIFATTCIGCUPTMP", "NUMRIGA", id, row)) {
        c.refuse(S("La riga CIG/CUP %1 non esiste più: aggiornare i dati.").arg(row.toString()));
    }
    // Blank texts are stored as NULL, so an absent code has a single form in the table.
    const auto orNull = [](const QString& t) { return t.isEmpty() ? QVariant() : QVariant(t); };
    Write(c, "CIFATTCIGCUPTMP", {S("IDFATT"), S("NUMRIGA")},
          {{S("IDFATT"), id}, {S("NUMRIGA"), row}, {S("RIFXML"), kind}, {S("DOCRIF"), orNull(c.text(S("DOCRIF")).trimmed())},
           {S("DTADOCRIF"), c.value(S("DTADOCRIF"))}, {S("CODCIG"), orNull(cig)}, {S("CODCUP"), orNull(cup)}},
          insert);
    return 1;
}

// Deletes one row of the session's copy. `key` names both the column and the call's argument, so
// the two must be spelled alike. `what` goes into the refusal.
int DeleteCopyRow(CallContext& c, const char* table, const char* key, const char* what)
{
    const QVariant id = RequireInvoiceKey(c);
    const QVariant value = c.value(S(key));
    // The number of rows deleted is the existence check. A null key value also ends in the
    // refusal, as a comparison with NULL matches no row.
    if (c.sql().exec(S("DELETE FROM %1 WHERE IDFATT = ? AND %2 = ? AND CODSES = ?").arg(S(table), S(key)), {id, value, c.sessionCode()}) == 0)
        c.refuse(S("La riga %1 %2 non esiste più: aggiornare i dati.").arg(S(what), value.toString()));
    return 1;
}

// --- articles

// A unit price as the dialog sends it, with up to six decimals: only whole cents can be kept.
Amount UnitPrice(CallContext& c)
{
    QString text = c.text(S("IMPUNI")).trimmed();
    // Splits a price with three to six decimals after its last separator into the part up to two
    // decimals and the excess digits. "12,500000" gives "12,50" and "0000" and is kept as 12,50;
    // "12,505" leaves a "5" and is refused rather than rounded. "12,5" does not match and is
    // parsed as it is.
    static const QRegularExpression extra(S("^(.*[,.]\\d{2})(\\d{1,4})$"));
    if (const auto m = extra.match(text); m.hasMatch()) {
        if (m.captured(2).count(QLatin1Char('0')) != m.captured(2).size())
            c.refuse(S("Il prezzo unitario %1 ha più di due decimali.").arg(text));
        text = m.captured(1);
    }
    // An empty price is a price of zero, not an error.
    if (text.isEmpty())
        return Amount();
    const auto a = Amount::parse(text);
    if (!a)
        c.refuse(S("Prezzo unitario non valido: '%1'").arg(c.text(S("IMPUNI"))));
    CheckAmountLimit(*a, S("IMPUNI"));
    return *a;
}

// Articles change the invoice itself: a saved invoice under this session's lock, a new one only in the
// session that is inserting it.
void RequireArticlesWritable(CallContext& c, const QVariant& id)
{
    // A saved invoice has a row that can be locked, so the session must hold that lock. Holding it
    // settles the matter, and the test on the articles' sessions below is for an invoice with no
    // row yet.
    if (c.sql().exists(S("SELECT 1 FROM CIFATTURE WHERE IDFATT = ?"), {id})) {
        RequireHeldLock(c.sql(), S("CIFATTURE"), {id}, c.sessionCode(), S("La fattura %1 non esiste più: aggiornare i dati."));
        return;
    }
    // With no row to lock, the session code on the articles already written tells who is inserting
    // the invoice. When there are none yet, the call goes through.
    if (c.sql().exists(S("SELECT 1 FROM CIDETTART WHERE IDFATT = ? AND CODSES <> ?"), {id, c.sessionCode()}))
        c.refuse(S("La fattura %1 è in inserimento in un'altra sessione.").arg(id.toString()));
}

// The copy's VAT lines are the articles' amounts by rate, with the computed tax.
void RebuildRateLines(CallContext& c, const QVariant& id)
{
    // Sums by rate key, so several articles at the same rate end in a single VAT line, as the
    // copy's primary key requires.
    QMap<qint64, Amount> byRate;
    // The quantity is read as an integer of ten-thousandths, which keeps floating point out of the
    // money: 2,5 becomes 25000, and a price of 10,00 (1000 cents) then gives 25,00. A missing
    // price or quantity counts as zero, and an article without a rate adds to no line.
    QSqlQuery q = c.sql().query(S("SELECT IDALIQ, COALESCE(IMPUNI, 0), CAST(ROUND(COALESCE(QUANTITA, 0) * 10000) AS BIGINT) FROM CIDETTART "
                                  "WHERE IDFATT = ? AND IDALIQ IS NOT NULL"),
                                {id});
    while (q.next())
        byRate[q.value(0).toLongLong()] += Amount::fromCents(q.value(1).toLongLong()).timesRate(q.value(2).toLongLong());
    // The whole set of lines is replaced, including those entered by hand and any typed tax. After
    // the last article is deleted the copy is left with no VAT lines.
    c.sql().exec(S("DELETE FROM CIFATTALIQTMP WHERE IDFATT = ? AND CODSES = ?"), {id, c.sessionCode()});
    // The tax is computed once on the total of the rate, not article by article. As it is the
    // computed one, the difference is 0.
    for (auto it = byRate.cbegin(); it != byRate.cend(); ++it)
        Write(c, "CIFATTALIQTMP", {},
              {{S("IDFATT"), id}, {S("IDALIQ"), it.key()}, {S("IMPONIBILE"), Cents(it.value())},
               {S("IMPOSTA"), Cents(ComputedTax(c.sql(), it.key(), it.value()))}, {S("VALSCARTO"), 0}},
              true);
}

// Adds or changes an article, then brings the copy's VAT lines into step. The checks come before
// the first write, and before a key is drawn from the sequence.
int WriteArticle(CallContext& c, bool insert)
{
    const QVariant id = RequireInvoiceKey(c);
    RequireArticlesWritable(c, id);
    QVariant row = insert ? QVariant() : c.value(S("IDDETTART"));
    // The article must belong to the invoice named in the call: the lock was checked for that
    // invoice, and must not open the way to an article of another one.
    if (!insert && (row.isNull() || !c.sql().exists(S("SELECT 1 FROM CIDETTART WHERE IDDETTART = ? AND IDFATT = ?"), {row, id})))
        c.refuse(S("L'articolo %1 non esiste più: aggiornare i dati.").arg(row.toString()));
    const QVariant listed = c.value(S("IDLISTINO"));
    if (listed.isNull() || !c.sql().exists(S("SELECT 1 FROM CILISTINO WHERE IDLISTINO = ?"), {listed}))
        c.refuse(S("Indicare un articolo del listino."));
    if (c.text(S("CODART")).trimmed().isEmpty())
        c.refuse(S("Il codice dell'articolo è obbligatorio."));
    if (c.isNull(S("IDALIQ")) || !RatePercent(c.sql(), c.value(S("IDALIQ"))))
        c.refuse(S("Indicare un'aliquota IVA esistente."));
    const Amount price = UnitPrice(c);
    if (insert) {
        // The sequence is first raised to the highest key in the table, so that NextId cannot give
        // one already taken by a row that did not draw its key from it. The order of the two calls
        // matters.
        RaiseSequence(c.sql(), S("CIDETTART"), c.sql().scalar(S("SELECT COALESCE(MAX(IDDETTART), 0) FROM CIDETTART")).toLongLong());
        row = NextId(c.sql(), S("CIDETTART"));
    }
    // CODSES marks the article with the session that writes it. RequireArticlesWritable and
    // DiscardCopies rely on this mark for an invoice that has not been saved yet.
    const QVariantHash v{{S("IDDETTART"), row}, {S("IDFATT"), id}, {S("IDLISTINO"), listed}, {S("IDALIQ"), c.value(S("IDALIQ"))},
                         {S("CODART"), c.text(S("CODART")).trimmed()}, {S("IMPUNI"), Cents(price)}, {S("DESDETTART"), c.value(S("DESDETTART"))},
                         {S("QUANTITA"), c.value(S("QUANTITA"))}, {S("CODSES"), c.sessionCode()}};
    if (insert)
        InsertRow(c.sql(), *FindTable(S("CIDETTART")), v);
    else
        UpdateRow(c.sql(), *FindTable(S("CIDETTART")), {S("IDDETTART")}, v);
    // This has to follow the write, since the lines are rebuilt from the articles read back from
    // CIDETTART.
    RebuildRateLines(c, id);
    if (insert)
        c.setOutput(S("IDDETTART"), row.toString());
    return 1;
}

// Removes an article under the same condition as WriteArticle and rebuilds the VAT lines from
// those that remain.
int DeleteArticle(CallContext& c)
{
    const QVariant id = RequireInvoiceKey(c);
    RequireArticlesWritable(c, id);
    // The invoice key in the condition keeps the delete within the invoice whose lock was checked.
    if (c.sql().exec(S("DELETE FROM CIDETTART WHERE IDDETTART = ? AND IDFATT = ?"), {c.value(S("IDDETTART")), id}) == 0)
        c.refuse(S("L'articolo %1 non esiste più: aggiornare i dati.").arg(c.text(S("IDDETTART"))));
    RebuildRateLines(c, id);
    return 1;
}

} // namespace

// Binds the functions above to the names the dialogs call. Insert and update share one handler,
// told apart by the flag that each lambda passes.
void RegisterWorkingCopyFunctions()
{
    const QString pk = S("pkIVAFattAliqRit");
    // Names the lock that protects articles, for the registrations that change or delete one. The
    // handlers check it themselves through RequireArticlesWritable.
    const QString articlesLock = S("il blocco della fattura presa in modifica; una fattura nuova è della sola sessione che la inserisce");
    // the first argument is always empty
    RegisterFunction(pk, S("fnCaricaFattAliqRit"), {In(S("FLAG")), Id("IDFATT"), SessionParam()}, LoadCopies);
    RegisterFunction(pk, S("fnAnnullaFattAliqRit"), {Id("IDFATT"), SessionParam()}, DiscardCopies);

    // the third argument is always "0"; the difference sent is the server's to compute
    const std::vector<Param> rateLine{Id("IDFATT"), Id("IDALIQ"), In(S("FLAG")), Money("IMPONIBILE"), Money("IMPOSTA"), Money("VALSCARTO"),
                                      SessionParam()};
    RegisterFunction(pk, S("fnCIFattAliqTmpIns"), rateLine, [](CallContext& c) { return WriteRateLine(c, true); });
    RegisterFunction(pk, S("fnCIFattAliqTmpUpd"), rateLine, [](CallContext& c) { return WriteRateLine(c, false); }).withoutLock(kOwnRows);
    RegisterFunction(pk, S("fnCIFattAliqTmpDel"), {Id("IDFATT"), Id("IDALIQ"), SessionParam()},
                     [](CallContext& c) { return DeleteCopyRow(c, "CIFATTALIQTMP", "IDALIQ", "dell'aliquota"); })
        .withoutLock(kOwnRows);

    const std::vector<Param> withholding{Id("IDFATT"),   Id("IDTIPORIT"), Money("IMPORTO"),  Money("IMPRIT"), Money("IMPNSOGG"),
                                         Money("IMPINPS"), Money("IMPREG1"), Money("IMPPROV1"), Money("IMPCOM"), SessionParam()};
    RegisterFunction(pk, S("fnCIDettRitTmpIns"), withholding, [](CallContext& c) { return WriteWithholding(c, true); });
    RegisterFunction(pk, S("fnCIDettRitTmpUpd"), withholding, [](CallContext& c) { return WriteWithholding(c, false); }).withoutLock(kOwnRows);
    RegisterFunction(pk, S("fnCIDettRitTmpDel"), {Id("IDFATT"), Id("IDTIPORIT"), SessionParam()},
                     [](CallContext& c) { return DeleteCopyRow(c, "CIDETTRITTMP", "IDTIPORIT", "della ritenuta"); })
        .withoutLock(kOwnRows);
    RegisterFunction(pk, S("fnCIDettRitTmpDaAliqIns"), {Id("IDFATT"), SessionParam()}, WithholdFromRates);

    const std::vector<Param> reference{In(S("RIFXML")), In(S("DOCRIF")), In(S("DTADOCRIF"), ParamType::Date), In(S("CODCIG")),
                                       In(S("CODCUP")), SessionParam()};
    // The keys come before the shared parameters. An insert takes no NUMRIGA, because
    // WriteReference assigns the number itself.
    std::vector<Param> insReference{Id("IDFATT")}, updReference{Id("IDFATT"), Id("NUMRIGA")};
    insReference.insert(insReference.end(), reference.begin(), reference.end());
    updReference.insert(updReference.end(), reference.begin(), reference.end());
    RegisterFunction(pk, S("fnCIFattCigCupTmpIns"), insReference, [](CallContext& c) { return WriteReference(c, true); });
    RegisterFunction(pk, S("fnCIFattCigCupTmpUpd"), updReference, [](CallContext& c) { return WriteReference(c, false); }).withoutLock(kOwnRows);
    RegisterFunction(pk, S("fnCIFattCigCupTmpDel"), {Id("IDFATT"), Id("NUMRIGA"), SessionParam()},
                     [](CallContext& c) { return DeleteCopyRow(c, "CIFATTCIGCUPTMP", "NUMRIGA", "CIG/CUP"); })
        .withoutLock(kOwnRows);

    // IMPUNI is not declared as an amount like the other money arguments: UnitPrice needs the text
    // as sent, to tell superfluous zeros from real extra decimals.
    const std::vector<Param> article{Id("IDLISTINO"), In(S("CODART")), In(S("DESDETTART")), In(S("IMPUNI")), Id("IDALIQ"),
                                     In(S("QUANTITA"), ParamType::Rate), Id("IDFATT"), SessionParam()};
    // The update puts the article's key in front of the shared parameters, while the insert
    // returns the new key through an output parameter at the end.
    std::vector<Param> insArticle = article, updArticle{Id("IDDETTART")};
    insArticle.push_back(Out(S("IDDETTART")));
    updArticle.insert(updArticle.end(), article.begin(), article.end());
    RegisterFunction(pk, S("fnCIDettArtIns"), insArticle, [](CallContext& c) { return WriteArticle(c, true); });
    RegisterFunction(pk, S("fnCIDettArtUpd"), updArticle, [](CallContext& c) { return WriteArticle(c, false); }).underHeldLock(articlesLock);
    RegisterFunction(pk, S("fnCIDettArtDel"), {Id("IDDETTART"), Id("IDFATT"), SessionParam()}, DeleteArticle).underHeldLock(articlesLock);
}

} // namespace corvan::db::invoices
