// The working copies of an invoice's detail rows: the tax and rounding difference of a VAT line, each
// session's own copy (loaded, discarded, gone with the session but not with a print's views), the
// withholding refused before its calculation, the split payment and reverse charge rows, the
// procurement references and the VAT lines the articles make.

#include "database/invoices/tests/InvoicesDbFixture.h"

#include "database/invoices/InvoiceRows.h"

using namespace corvan;
using namespace corvan::db;
using namespace corvan::db::testing;

namespace {

// Fixture for the working copies. Each helper reads the temporary tables by invoice and session
// and renders the rows as one text, so a test compares the whole content of a copy in a single
// expectation and an extra or missing row shows at once. The tests load a copy, change it through
// the package calls, then confirm it, discard it or end its session.
class InvoiceCopiesDb : public InvoicesDb {
protected:
    // "rate:taxable/tax/difference" of the session's VAT lines of the invoice.
    QString lines(const QString& id, qint64 session = 0)
    {
        // Session 0 stands for the fixture's own session. The order by rate keeps the text stable
        // whatever the order of insertion, and a copy without lines gives an empty text, which the
        // tests compare with QString().
        QSqlQuery q = SqlRunner(body->connection())
                          .query(S("SELECT IDALIQ, IMPONIBILE, IMPOSTA, VALSCARTO FROM CIFATTALIQTMP WHERE IDFATT = ? AND CODSES = ? ORDER BY IDALIQ"),
                                 {id, session ? session : body->sessionCode()});
        QStringList out;
        while (q.next())
            out << S("%1:%2/%3/%4")
                       .arg(q.value(0).toString(), Amount::fromCents(q.value(1).toLongLong()).toWireText(),
                            Amount::fromCents(q.value(2).toLongLong()).toWireText(), Amount::fromCents(q.value(3).toLongLong()).toWireText());
        return out.join(S(" "));
    }
    qint64 copyRows(const QString& id, qint64 session)
    {
        // The placeholders are positional, so the pair of invoice and session is bound once for
        // each of the three tables. The result is a sum: 1 means a single row in one of the
        // tables, 0 that nothing of the copy is left.
        return count(S("SELECT (SELECT COUNT(*) FROM CIFATTALIQTMP WHERE IDFATT = ? AND CODSES = ?) + "
                       "(SELECT COUNT(*) FROM CIDETTRITTMP WHERE IDFATT = ? AND CODSES = ?) + "
                       "(SELECT COUNT(*) FROM CIFATTCIGCUPTMP WHERE IDFATT = ? AND CODSES = ?)"),
                     {id, session, id, session, id, session});
    }
    void withholdingTypes()
    {
        // The existing types go first, so that keys 1, 7 and 8 are free and the expected figures
        // rest on these rows alone. Type 1 withholds 20 % of the full amount: 200,00 on 1000,00.
        SqlRunner(body->connection()).exec(S("DELETE FROM CFTIPIRITENUTE"));
        insert(S("CFTIPIRITENUTE"), {{S("IDTIPORIT"), 1}, {S("CODTIPORIT"), S("1040")}, {S("DESTIPORIT"), S("Lavoro autonomo")},
                                     {S("PERCASS"), S("100")}, {S("PERCRIT"), S("20")}});
        // SPLIT tells the two tax-withholding types apart: 1 is the row an invoice with FLSPLIT S
        // gets, 2 the row of one with FLSPLIT N.
        insert(S("CFTIPIRITENUTE"), {{S("IDTIPORIT"), 7}, {S("CODTIPORIT"), S("SPL")}, {S("DESTIPORIT"), S("Split payment")}, {S("SPLIT"), 1}});
        insert(S("CFTIPIRITENUTE"), {{S("IDTIPORIT"), 8}, {S("CODTIPORIT"), S("REV")}, {S("DESTIPORIT"), S("Reverse charge")}, {S("SPLIT"), 2}});
    }
    CallResult withholding(const QString& id, const char* type, const char* taxable, const QStringList& amounts, bool insert = true)
    {
        // The insert and the update take the same list: invoice, type, taxable, then six amounts
        // and the session. A caller must pass all six amounts in their order, or the session would
        // slip into the place of an amount.
        QStringList args{id, S(type), S(taxable)};
        args << amounts << kSes;
        return rates(insert ? "fnCIDettRitTmpIns" : "fnCIDettRitTmpUpd", args);
    }
    QString withholdings(const QString& id)
    {
        QSqlQuery q = SqlRunner(body->connection())
                          .query(S("SELECT IDTIPORIT, IMPORTO, IMPRIT FROM CIDETTRITTMP WHERE IDFATT = ? AND CODSES = ? ORDER BY IDTIPORIT"),
                                 {id, body->sessionCode()});
        QStringList out;
        while (q.next())
            out << S("%1:%2/%3").arg(q.value(0).toString(), Amount::fromCents(q.value(1).toLongLong()).toWireText(),
                                     Amount::fromCents(q.value(2).toLongLong()).toWireText());
        return out.join(S(" "));
    }
};

// Runs one VAT line per case through the insert and compares the stored row, then covers the
// update, the duplicate and the delete on one more invoice.
TEST_F(InvoiceCopiesDb, TheTaxIsTheTaxableAtTheRateToTheCentAndTheDifferenceWhatWasTypedBeyondIt)
{
    // An empty tax asks the server to compute it; a typed one is kept and compared with the
    // computed one. For 22,01 typed on 100,00 at 22 % the computed tax is 22,00, so 0,01 is
    // stored, although the call sends 5,00 as the difference.
    const struct {
        const char *name, *rate, *taxable, *tax, *line;
    } cases[] = {
        {"computed", "22", "100,00", "", "22:100,00/22,00/0,00"},
        {"typed a cent more", "22", "100,00", "22,01", "22:100,00/22,01/0,01"},
        {"typed a cent less", "22", "100,00", "21,99", "22:100,00/21,99/-0,01"},
        // 7,3326: to the cent, not to four decimals
        {"rounded down", "22", "33,33", "", "22:33,33/7,33/0,00"},
        // 0,005 is half a cent: away from zero, both ways
        {"half a cent up", "10", "0,05", "", "10:0,05/0,01/0,00"},
        {"half a cent of a credit note", "10", "-0,05", "", "10:-0,05/-0,01/0,00"},
        {"exempt", "104", "100,00", "", "104:100,00/0,00/0,00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A key of its own for each case, because an invoice refuses a second line of the same
        // rate and several cases use 22.
        const QString id = newKey();
        ASSERT_EQ(load(id).result, 1);
        // the difference sent is the form's: the server computes its own
        const CallResult r = rates("fnCIFattAliqTmpIns", {id, S(c.rate), S("0"), S(c.taxable), S(c.tax), S("5,00"), kSes});
        ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
        EXPECT_EQ(lines(id), S(c.line));
    }

    // a rate that does not exist computes nothing, and no line is made of it
    SqlRunner sql(body->connection());
    // The function itself answers zero for an unknown rate and reports nothing; the refusal with a
    // message comes from the insert, checked below.
    EXPECT_EQ(invoices::ComputedTax(sql, 99, Amount::fromCents(10000)).cents(), 0);
    // 33,33 at 22 % is 733,26 cents, rounded to 733.
    EXPECT_EQ(invoices::ComputedTax(sql, 22, Amount::fromCents(3333)).cents(), 733);
    const QString id = newKey();
    const CallResult unknown = rateLine(id, "99", "100,00");
    EXPECT_EQ(unknown.result, 0);
    EXPECT_EQ(unknown.errDiag, S("L'aliquota IVA 99 non esiste."));

    // changing the line computes again; a second line of the same rate is refused
    ASSERT_EQ(rateLine(id, "22", "100,00").result, 1);
    // The update computes the difference again from the new taxable: 22 % of 200,00 is 44,00, so
    // 44,02 typed leaves 0,02, not the 0 that was sent.
    ASSERT_EQ(rates("fnCIFattAliqTmpUpd", {id, S("22"), S("0"), S("200,00"), S("44,02"), S("0"), kSes}).result, 1);
    EXPECT_EQ(lines(id), S("22:200,00/44,02/0,02"));
    EXPECT_EQ(rateLine(id, "22", "1,00").result, 0);
    ASSERT_EQ(rates("fnCIFattAliqTmpDel", {id, S("22"), kSes}).result, 1);
    // Empty after a single delete, so the refused second line left no row behind.
    EXPECT_EQ(lines(id), QString());
    EXPECT_EQ(rates("fnCIFattAliqTmpDel", {id, S("22"), kSes}).result, 0) << "gone already";
}

TEST_F(InvoiceCopiesDb, EachSessionHasItsOwnCopyUntilItDiscardsItOrEnds)
{
    const QString id = saved();
    ASSERT_EQ(load(id).result, 1);
    ASSERT_EQ(load(id, rossi).result, 1);
    EXPECT_EQ(lines(id), S("22:100,00/22,00/0,00"));
    EXPECT_EQ(lines(id, rossi), S("22:100,00/22,00/0,00"));
    // ROSSI changes his copy; ADMIN's stays as stored
    ASSERT_EQ(rates("fnCIFattAliqTmpUpd", {id, S("22"), S("0"), S("50,00"), S(""), S("0"), kSes}, rossi).result, 1);
    EXPECT_EQ(lines(id), S("22:100,00/22,00/0,00"));
    // loading again starts over from the stored rows
    ASSERT_EQ(load(id, rossi).result, 1);
    // The 50,00 ROSSI had typed is gone: a load replaces the session's rows and does not add to
    // them, or the text would hold something other than the one stored line.
    EXPECT_EQ(lines(id, rossi), S("22:100,00/22,00/0,00"));

    // Discarding takes the invoice and the session, so it clears one user's copy while the same
    // invoice stays open in another session.
    ASSERT_EQ(rates("fnAnnullaFattAliqRit", {id, kSes}).result, 1);
    EXPECT_EQ(copyRows(id, body->sessionCode()), 0);
    EXPECT_EQ(copyRows(id, rossi), 1) << "another session's copy is untouched";
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM CIFATTALIQ WHERE IDFATT = ?"), {id}), 1) << "the stored rows stay";

    // a print that drops the session's views leaves the copy of the open invoice alone; the end of
    // the session takes it
    ASSERT_EQ(call(S("pkUtilityCont"), S("fnDropVw"), {QString::number(rossi)}).result, 1);
    EXPECT_EQ(copyRows(id, rossi), 1);
    EndSession(body->connection(), rossi);
    EXPECT_EQ(copyRows(id, rossi), 0);

    // a new invoice abandoned leaves neither copies nor the articles given to it
    const QString fresh = newKey();
    // The fresh key has no stored invoice, so whatever is written under it from here on would be
    // left without an invoice if the discard missed it.
    ASSERT_EQ(load(fresh).result, 1);
    ASSERT_EQ(rateLine(fresh, "10", "10,00").result, 1);
    // Article rows are counted by invoice alone, without a session: they go into CIDETTART itself
    // and not into a temporary table. That is why the discard of an abandoned invoice has to
    // delete them as well.
    insert(S("CILISTINO"), {{S("IDLISTINO"), 1}, {S("IDALIQ"), 22}, {S("CODART"), S("A1")}, {S("IMPUNI"), qint64(1000)}, {S("DESDETTART"), S("Carta")}});
    ASSERT_EQ(rates("fnCIDettArtIns", {S("1"), S("A1"), S("Carta"), S("10,00"), S("22"), S("2"), fresh, kSes, S("?")}).result, 1);
    ASSERT_EQ(rates("fnAnnullaFattAliqRit", {fresh, kSes}).result, 1);
    EXPECT_EQ(copyRows(fresh, body->sessionCode()), 0);
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM CIDETTART WHERE IDFATT = ?"), {fresh}), 0);
}

TEST_F(InvoiceCopiesDb, AWithholdingIsRefusedBeforeItsCalculation)
{
    withholdingTypes();
    const QString id = newKey();
    ASSERT_EQ(load(id).result, 1);
    const QString notCalculated = S("Non e` stata calcolata la ritenuta e/o l`importo della ritenuta e` nullo");
    // Six empty amounts are what a confirmation sends when the calculation was not run.
    const CallResult before = withholding(id, "1", "1000,00", {S(""), S(""), S(""), S(""), S(""), S("")});
    EXPECT_EQ(before.result, 0);
    EXPECT_EQ(before.errDiag, notCalculated);
    EXPECT_EQ(withholdings(id), QString());

    // the dialog's calculation, then its confirmation with the amounts it gave
    const CallResult calc = rates("fnCalcImpDettRit", {S("1"), S("1000,00"), kSes, S("?"), S("?"), S("?"), S("?"), S("?"), S("?")});
    ASSERT_EQ(calc.result, 1) << calc.errDiag.toStdString();
    // The returned values keep the positions of the arguments: type, taxable and session fill 0 to
    // 2, so the six results start at 3.
    const QStringList out = calc.values.mid(3, 6); // withholding, not subject, INPS, regional, provincial, municipal
    // The confirmation wants the part subject to withholding, while the calculation returns the
    // part that is not. The subject part is therefore 1000,00 less the second result.
    const QString subject = (Amount::fromCents(100000) - *Amount::parse(out.at(1))).toWireText();
    const CallResult after = withholding(id, "1", "1000,00", {out.at(0), subject, out.at(2), out.at(3), out.at(4), out.at(5)});
    ASSERT_EQ(after.result, 1) << after.errDiag.toStdString();
    EXPECT_EQ(withholdings(id), S("1:1000,00/200,00"));

    // Each row breaks one rule and keeps the other arguments acceptable, so the message shows
    // which check answered. The first relies on type 1 having been stored just above.
    const struct {
        const char *type, *taxable, *withheld, *refusal;
    } refused[] = {
        {"1", "1000,00", "200,00", "La ritenuta 1 è già nella fattura: modificarne la riga."},
        {"99", "1000,00", "200,00", "Il tipo di ritenuta 99 non esiste."},
        {"7", "", "200,00", "L'imponibile della ritenuta è obbligatorio."},
        {"7", "1000,00", "0", "Non e` stata calcolata la ritenuta e/o l`importo della ritenuta e` nullo"},
    };
    for (const auto& r : refused) {
        const CallResult c = withholding(id, r.type, r.taxable, {S(r.withheld), S("1000,00"), S("0"), S("0"), S("0"), S("0")});
        EXPECT_EQ(c.result, 0) << r.refusal;
        EXPECT_EQ(c.errDiag, S(r.refusal));
    }
    // The last argument switches the helper to the update. The row read afterwards must still hold
    // 200,00, so the refusal comes before anything is written.
    const CallResult zeroed = withholding(id, "1", "1000,00", {S("0"), S("1000,00"), S("0"), S("0"), S("0"), S("0")}, false);
    EXPECT_EQ(zeroed.errDiag, notCalculated) << "an update may not take the withholding away either";
    EXPECT_EQ(withholdings(id), S("1:1000,00/200,00"));
}

// The withheld amount is the sum of the taxes on the invoice's lines, and its base the sum of the
// taxables of the lines that have a tax.
TEST_F(InvoiceCopiesDb, SplitPaymentAndReverseChargeWithholdTheTaxOfTheVatLines)
{
    withholdingTypes();
    const struct {
        const char *name, *split, *rows;
    } cases[] = {
        {"split payment", "S", "7:1000,00/220,00"},
        {"reverse charge", "N", "8:1000,00/220,00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString unsaved = newKey();
        ASSERT_EQ(load(unsaved).result, 1);
        // The key is loaded but has no saved invoice behind it, and the flag that chooses between
        // the two types is set on the saved invoice.
        EXPECT_EQ(rates("fnCIDettRitTmpDaAliqIns", {unsaved, kSes}).result, 0) << "a new invoice is saved first";

        const QString id = saved({{S("FLSPLIT"), S(c.split)}}, "800,00");
        ASSERT_EQ(load(id).result, 1);
        // an exempt line has no tax to withhold
        ASSERT_EQ(rateLine(id, "104", "50,00").result, 1);
        ASSERT_EQ(rateLine(id, "10", "200,00").result, 1);
        // 10 % of 200,00 would be 20,00; the typed 44,00 replaces it. The expected 220,00 is
        // 176,00 + 44,00, which proves that the row's own tax is summed and not one computed again
        // from the rate, as that would give 196,00.
        ASSERT_EQ(rates("fnCIFattAliqTmpUpd", {id, S("10"), S("0"), S("200,00"), S("44,00"), S("0"), kSes}).result, 1);
        ASSERT_EQ(rates("fnCIDettRitTmpDaAliqIns", {id, kSes}).result, 1);
        // 176,00 on 800,00 and 44,00 on 200,00; asked again, the row is taken over, not doubled
        ASSERT_EQ(rates("fnCIDettRitTmpDaAliqIns", {id, kSes}).result, 1);
        EXPECT_EQ(withholdings(id), S(c.rows));
    }
    // Saved without a VAT line, so the exempt line added below is the only one and there is no tax
    // to withhold.
    const QString untaxed = saved({}, nullptr);
    ASSERT_EQ(load(untaxed).result, 1);
    ASSERT_EQ(rateLine(untaxed, "104", "50,00").result, 1);
    const CallResult none = rates("fnCIDettRitTmpDaAliqIns", {untaxed, kSes});
    EXPECT_EQ(none.result, 0);
    EXPECT_TRUE(none.errDiag.contains(S("non hanno imposta"))) << none.errDiag.toStdString();
}

TEST_F(InvoiceCopiesDb, ProcurementReferencesAreNumberedAndChecked)
{
    const QString id = newKey();
    ASSERT_EQ(load(id).result, 1);
    // The order number and the date stay fixed, so the cases differ in the document kind and the
    // two codes alone.
    const auto ins = [&](const char* kind, const char* cig, const char* cup) {
        return rates("fnCIFattCigCupTmpIns", {id, S(kind), S("Ord. 5"), S("02/03/2026"), S(cig), S(cup), kSes});
    };
    ASSERT_EQ(ins("1", " z1a2b3c4d5 ", "").result, 1);
    ASSERT_EQ(ins("2", "", "J12B34000010001").result, 1);
    // The CIG was typed in lower case with blanks around it; it is stored trimmed and in capitals.
    EXPECT_EQ(value(S("SELECT CODCIG FROM CIFATTCIGCUPTMP WHERE IDFATT = ? AND NUMRIGA = 1"), {id}), S("Z1A2B3C4D5"));
    EXPECT_EQ(value(S("SELECT CODCUP FROM CIFATTCIGCUPTMP WHERE IDFATT = ? AND NUMRIGA = 2"), {id}), S("J12B34000010001"));
    EXPECT_EQ(ins("4", "", "").errDiag, S("Tipologia del documento non valida: 1 ordine, 2 contratto, 3 convenzione."));
    EXPECT_EQ(ins("1", "Z1-2", "").errDiag, S("Il CIG ha al massimo 20 lettere o cifre."));
    // The code has 16 characters, one more than the CUP accepted above.
    EXPECT_EQ(ins("1", "", "J12B340000100012").errDiag, S("Il CUP ha al massimo 15 lettere o cifre."));

    ASSERT_EQ(rates("fnCIFattCigCupTmpUpd", {id, S("2"), S("3"), S(""), S(""), S(""), S("J12B34000010002"), kSes}).result, 1);
    EXPECT_EQ(value(S("SELECT RIFXML || CODCUP FROM CIFATTCIGCUPTMP WHERE IDFATT = ? AND NUMRIGA = 2"), {id}), S("3J12B34000010002"));
    ASSERT_EQ(rates("fnCIFattCigCupTmpDel", {id, S("1"), kSes}).result, 1);
    // Row 1 has just been deleted. The number of row 2 does not move down to fill the gap, so an
    // update of row 1 finds nothing and is refused.
    EXPECT_EQ(rates("fnCIFattCigCupTmpUpd", {id, S("1"), S("3"), S(""), S(""), S(""), S(""), kSes}).result, 0);
    // Two rows were accepted, three refused and one deleted: a single row remains, so no refusal
    // left a row.
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM CIFATTCIGCUPTMP WHERE IDFATT = ?"), {id}), 1);
}

// After each article added or deleted the VAT lines are made again from the articles, summed by
// rate and rounded to the cent.
TEST_F(InvoiceCopiesDb, ArticlesMakeTheVatLinesAndChangeASavedInvoiceOnlyUnderItsLock)
{
    insert(S("CILISTINO"), {{S("IDLISTINO"), 1}, {S("IDALIQ"), 22}, {S("CODART"), S("A1")}, {S("IMPUNI"), qint64(1250)}, {S("DESDETTART"), S("Carta")}});
    insert(S("CILISTINO"), {{S("IDLISTINO"), 2}, {S("IDALIQ"), 10}, {S("CODART"), S("B2")}, {S("IMPUNI"), qint64(333)}, {S("DESDETTART"), S("Libro")}});
    const QString id = newKey();
    ASSERT_EQ(load(id).result, 1);
    // The price is passed apart from the list entry and is the one that counts: the second article
    // names entry 1, listed at 12,50, but 1,5 pieces at 10,00 give 15,00.
    const auto article = [&](const char* listed, const char* price, const char* rate, const char* quantity) {
        return rates("fnCIDettArtIns", {S(listed), S("A"), S("Articolo‡Artikel"), S(price), S(rate), S(quantity), id, kSes, S("?")});
    };
    const CallResult first = article("1", "12,500000", "22", "3");
    ASSERT_EQ(first.result, 1) << first.errDiag.toStdString();
    ASSERT_EQ(article("1", "10,00", "22", "1,5").result, 1);
    ASSERT_EQ(article("2", "3,33", "10", "0,5").result, 1);
    // 37,50 + 15,00 at 22 %; 1,665 rounded to 1,67 at 10 %
    EXPECT_EQ(lines(id), S("10:1,67/0,17/0,00 22:52,50/11,55/0,00"));
    // Only decimals that carry a value are refused: 12,500000 passed above because its further
    // digits are zeros.
    EXPECT_EQ(article("1", "12,505", "22", "1").errDiag, S("Il prezzo unitario 12,505 ha più di due decimali."));

    // The ninth value is the output argument, the key of the new article row, which the delete
    // needs.
    const QString row = first.values.value(8);
    ASSERT_EQ(rates("fnCIDettArtDel", {row, id, kSes}).result, 1);
    // Without the 37,50 of the deleted article the 22 % line falls to 15,00 with 3,30 of tax, and
    // the 10 % line stays as it was.
    EXPECT_EQ(lines(id), S("10:1,67/0,17/0,00 22:15,00/3,30/0,00"));

    // ROSSI may not add to an invoice ADMIN is inserting, nor to a saved one he has not locked
    EXPECT_EQ(rates("fnCIDettArtIns", {S("1"), S("A"), S("x"), S("1,00"), S("22"), S("1"), id, kSes, S("?")}, rossi).result, 0);
    // Confirming ends the insertion. From here the invoice is a saved one, and even the session
    // that entered it needs the lock before it may add an article.
    ASSERT_EQ(confirm(id).result, 1);
    const CallResult unlocked = rates("fnCIDettArtIns", {S("1"), S("A"), S("x"), S("1,00"), S("22"), S("1"), id, kSes, S("?")});
    EXPECT_EQ(unlocked.result, 0);
    EXPECT_TRUE(unlocked.errDiag.contains(S("non è bloccato"))) << unlocked.errDiag.toStdString();
    ASSERT_EQ(lockInvoice(id).result, 1);
    EXPECT_EQ(rates("fnCIDettArtIns", {S("1"), S("A"), S("x"), S("1,00"), S("22"), S("1"), id, kSes, S("?")}).result, 1);
}

} // namespace
