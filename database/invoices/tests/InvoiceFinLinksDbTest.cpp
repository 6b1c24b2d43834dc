// The links of an invoice to commitment details made in the session's working rows: what a row may
// take (the detail's free amount, what the invoice has left), nothing final before the confirmation,
// the discard, a row the invoice was carried on from, another session's rows and invoice; the views
// that offer invoices to a movement; the economic competence handed on to the payment orders.

#include "database/invoices/tests/InvoicesDbFixture.h"

using namespace corvan;
using namespace corvan::db;
using namespace corvan::db::testing;

namespace {

// Takes an invoice of 1.000,00 through linking it to three details of commitment 101. load()
// brings the links into the session's working rows in CFGENERAFATFIN, add(), amount() and
// removeRow() change those rows, and confirm() turns them into final links in CFFATFIN while
// discard() drops them. working() and links() print the two tables as short texts, so a test can
// compare both sides after each step. linkThree() leaves 700,00 confirmed and 300,00 free, the
// starting point of the later tests.
class InvoiceFinLinksDb : public InvoicesDb {
protected:
    void SetUp() override
    {
        InvoicesDb::SetUp();
        // three details of the invoice's party on commitment 101; detail 1 has 250,00 linked already
        for (int n : {2, 3})
            insert(S("CFDETTIMPEGNI"), {{S("IDIMP"), 101}, {S("NUMDETTIMP"), n}, {S("IDCREDDEB"), subject.toLongLong()}, {S("IMPINI"), qint64(100000)},
                                        {S("CODCDR"), codCdr.toLongLong()}});
        const QString centre = value(S("SELECT NUMCDR FROM CFCENTRIRESPONSABILITA WHERE CODCDR = ?"), {codCdr.toLongLong()});
        // The pair is added only if it is not there yet, so that the section has the centre
        // without a duplicate row. One of the views tested below lists the invoice under the
        // centres of its section.
        if (value(S("SELECT COUNT(*) FROM CFSEZIVACDR WHERE IDSEZIVA = 1 AND NUMCDR = ?"), {centre.toLongLong()}) == QLatin1String("0"))
            insert(S("CFSEZIVACDR"), {{S("IDSEZIVA"), 1}, {S("NUMCDR"), centre.toLongLong()}});
        invoice = saved({}, "819,67"); // 1.000,00 with its VAT
    }
    // No amount is passed: the server fills the new row with what both the detail and the invoice
    // still allow.
    CallResult add(const char* detail, qint64 session = 0)
    {
        return invoices("fnCFGeneraFatFinIns", {invoice, S(""), S(""), S("101"), S(detail), kSes, S("S")}, session);
    }
    // Finds the row by invoice and detail whatever session made it, which lets a test try another
    // session's call on it.
    QString row(const char* detail)
    {
        return value(S("SELECT IDGENFATFIN FROM CFGENERAFATFIN WHERE IDFATT = ? AND NUMDETTIMP = ?"), {invoice.toLongLong(), S(detail).toLongLong()});
    }
    CallResult amount(const char* detail, const char* text, qint64 session = 0)
    {
        // The key is looked up at each call, since a row removed and loaded again need not keep
        // its old one.
        return invoices("fnCFGeneraFatFinUpd", {row(detail), S(text), kSes}, session);
    }
    // "detail:linked/manageable" of the working rows, or "detail:linked" of the final links.
    QString working()
    {
        QSqlQuery q = SqlRunner(body->connection())
                          .query(S("SELECT NUMDETTIMP, IMPFIN, IMPGEST FROM CFGENERAFATFIN WHERE IDFATT = ? ORDER BY NUMDETTIMP"), {invoice.toLongLong()});
        QStringList out;
        while (q.next())
            out << S("%1:%2/%3").arg(q.value(0).toString(), Amount::fromCents(q.value(1).toLongLong()).toWireText(),
                                     Amount::fromCents(q.value(2).toLongLong()).toWireText());
        return out.join(S(" "));
    }
    // A part carried on to a liquidation is shown as "@" and its key. Ordering null liquidations
    // as 0 puts the part not yet carried on first, as in "1:40,00 1:60,00@201".
    QString links()
    {
        QSqlQuery q = SqlRunner(body->connection())
                          .query(S("SELECT NUMDETTIMP, IMPFIN, COALESCE(CAST(IDLIQ AS VARCHAR(9)), '-') FROM CFFATFIN WHERE IDFATT = ? "
                                   "ORDER BY NUMDETTIMP, COALESCE(IDLIQ, 0)"),
                                 {invoice.toLongLong()});
        QStringList out;
        while (q.next())
            out << S("%1:%2%3").arg(q.value(0).toString(), Amount::fromCents(q.value(1).toLongLong()).toWireText(),
                                    q.value(2).toString() == QLatin1String("-") ? QString() : S("@") + q.value(2).toString());
        return out.join(S(" "));
    }
    CallResult load(qint64 session = 0) { return invoices("fnCaricaCFGeneraFatFin", {invoice, kSes}, session); }
    CallResult confirm(qint64 session = 0) { return invoices("fnConfCFGeneraFatFin", {invoice, kSes, S("?")}, session); }
    // Takes no invoice: the session alone decides which rows go.
    CallResult discard(qint64 session = 0) { return invoices("fnAnnCFGeneraFatFin", {kSes}, session); }
    // Asks the check first and deletes only if it agrees. On a refusal the caller gets the check's
    // result, so its message can be compared directly.
    CallResult removeRow(const char* detail)
    {
        const QString r = row(detail);
        const CallResult check = invoices("fnCFGeneraFatFinContrDel", {r, kSes, S("?")});
        if (check.result != 1)
            return check;
        return invoices("fnCFGeneraFatFinDel", {r, kSes});
    }
    // Three details linked for 100,00, 400,00 and 200,00, confirmed.
    void linkThree()
    {
        ASSERT_EQ(load().result, 1);
        for (const char* d : {"1", "2", "3"})
            ASSERT_EQ(add(d).result, 1);
        // The order is needed: the new rows start at 750,00, 250,00 and 0,00. Bringing detail 1
        // down to 100,00 first makes room for the 400,00 of detail 2, which together with 750,00
        // would go over the invoice's 1.000,00.
        for (const auto& [d, a] : {std::pair{"1", "100,00"}, {"2", "400,00"}, {"3", "200,00"}}) {
            const CallResult r = amount(d, a);
            ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
        }
        const CallResult r = confirm();
        ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    }

    QString invoice;
};

TEST_F(InvoiceFinLinksDb, RowsTakeWhatTheDetailHasFreeAndTheInvoiceHasLeft)
{
    ASSERT_EQ(load().result, 1);
    // detail 1 has 750,00 free; the invoice takes 750,00 there, then 250,00, then nothing
    for (const char* d : {"1", "2", "3"})
        ASSERT_EQ(add(d).result, 1);
    // The third row is made even though nothing is left for it. It holds 0,00 and can still
    // receive up to 1.000,00 once the other rows are lowered.
    EXPECT_EQ(working(), S("1:750,00/750,00 2:250,00/1000,00 3:0,00/1000,00"));
    EXPECT_EQ(add("2").errDiag, S("Il dettaglio 2 del movimento 101 è già collegato alla fattura."));

    // Detail 1 goes down before detail 2 goes up; the other way round the rows would add up to
    // 1.350,00.
    ASSERT_EQ(amount("1", "100,00").result, 1);
    ASSERT_EQ(amount("2", "600,00").result, 1);
    // 1.000,00 less 100,00 and 600,00: the third may take 300,00
    const struct {
        const char *detail, *amount, *refusal;
    } refused[] = {
        {"3", "300,01", "La fattura ha solo € 300,00 da collegare."},
        {"1", "750,01", "Il movimento può ricevere al massimo € 750,00."},
        {"1", "-1,00", "L'importo non può essere negativo."},
    };
    for (const auto& r : refused) {
        const CallResult c = amount(r.detail, r.amount);
        EXPECT_EQ(c.result, 0) << r.amount;
        EXPECT_EQ(c.errDiag, S(r.refusal));
    }
    EXPECT_EQ(amount("3", "300,00").result, 1);
    EXPECT_EQ(links(), QString()) << "nothing is final before the confirmation";

    const CallResult done = confirm();
    ASSERT_EQ(done.result, 1) << done.errDiag.toStdString();
    // The confirmation returns the number of links it wrote and then empties the working rows.
    EXPECT_EQ(done.values.value(2), S("3"));
    EXPECT_EQ(links(), S("1:100,00 2:600,00 3:300,00"));
    EXPECT_EQ(working(), QString());
}

TEST_F(InvoiceFinLinksDb, ALoadedLinkCanBeChangedOrRemovedAndADiscardKeepsTheLinks)
{
    linkThree();
    ASSERT_EQ(load().result, 1);
    // what each detail can take for the invoice: what it has free and what this link holds
    EXPECT_EQ(working(), S("1:100,00/750,00 2:400,00/1000,00 3:200,00/1000,00"));
    // Changes both kinds of row, a removed one and a raised one, so that the discard has something
    // to undo. The 700,00 fits because the 400,00 of detail 2 is free again.
    ASSERT_EQ(removeRow("2").result, 1);
    ASSERT_EQ(amount("1", "700,00").result, 1);
    ASSERT_EQ(discard().result, 1);
    EXPECT_EQ(working(), QString());
    EXPECT_EQ(links(), S("1:100,00 2:400,00 3:200,00"));

    ASSERT_EQ(load().result, 1);
    ASSERT_EQ(removeRow("2").result, 1);
    ASSERT_EQ(amount("3", "0,00").result, 1);
    // Exactly the most detail 1 can take: the 650,00 it has free and the 100,00 this link already
    // holds.
    ASSERT_EQ(amount("1", "750,00").result, 1);
    ASSERT_EQ(confirm().result, 1);
    EXPECT_EQ(links(), S("1:750,00")) << "a row at 0 and a removed row leave no link";
}

TEST_F(InvoiceFinLinksDb, ADetailTheInvoiceWasLiquidatedOnStaysAndCountsOutsideTheRows)
{
    // The call names liquidation 201 next to commitment 101 and moves 60,00 there. The link of
    // 100,00 is split into 40,00 and 60,00, and its total does not change.
    linkThree();
    // 60,00 of the link on detail 1 carried on to liquidation 201
    ASSERT_EQ(lockInvoice(invoice).result, 1);
    const CallResult carried = invoices("fnCFFatFinIns", QStringList{invoice, S(""), S(""), S(""), S(""), S("101"), S("1"), S("201"), S("1"), S(""), S(""),
                                                                     S("0"), S("60,00"), S(""), S(""), kSes, S("S"), S("?")});
    ASSERT_EQ(carried.result, 1) << carried.errDiag.toStdString();
    EXPECT_EQ(links(), S("1:40,00 1:60,00@201 2:400,00 3:200,00"));
    ASSERT_EQ(load().result, 1);
    // The working row shows the 40,00 not yet carried on, and its ceiling is 690,00: 650,00 free
    // on the detail plus those 40,00. The 60,00 on the liquidation is outside the row.
    EXPECT_EQ(working(), S("1:40,00/690,00 2:400,00/1000,00 3:200,00/1000,00"));
    EXPECT_EQ(removeRow("1").errDiag, S("La fattura è già liquidata su questo impegno: scollegarla prima dalla liquidazione."));
    // 1.000,00 less the 60,00 carried on and the other rows: 500,00 on detail 3 at most
    EXPECT_EQ(amount("3", "500,01").result, 0);
    // 1.000,00 less 60,00, 40,00 and 400,00 leaves exactly 500,00. The confirmation then rewrites
    // the rows and leaves the liquidated 60,00 as it was.
    EXPECT_EQ(amount("3", "500,00").result, 1);
    ASSERT_EQ(confirm().result, 1);
    EXPECT_EQ(links(), S("1:40,00 1:60,00@201 2:400,00 3:500,00"));
}

TEST_F(InvoiceFinLinksDb, AnotherSessionNeitherTouchesTheRowsNorLinksAnInvoiceItDoesNotHold)
{
    ASSERT_EQ(load().result, 1);
    ASSERT_EQ(add("1").result, 1);
    EXPECT_EQ(amount("1", "10,00", rossi).errDiag, S("Il movimento collegato %1 è di un'altra sessione.").arg(row("1")));
    EXPECT_EQ(invoices("fnCFGeneraFatFinDel", {row("1"), kSes}, rossi).result, 0);
    // A discard with no rows of its own still succeeds, so the result alone proves little; the row
    // checked next does.
    EXPECT_EQ(discard(rossi).result, 1);
    EXPECT_EQ(working(), S("1:750,00/750,00")) << "a discard removes the session's own rows only";

    // Working rows do not hold the invoice, so the other session can lock it while they exist.
    // From then on the first session can neither add a row nor confirm the one it has.
    ASSERT_EQ(lockInvoice(invoice, rossi).result, 1);
    const CallResult held = add("2");
    EXPECT_EQ(held.result, 0);
    EXPECT_TRUE(held.errDiag.contains(S("ROSSI"))) << held.errDiag.toStdString();
    EXPECT_EQ(confirm().result, 0);
    EXPECT_EQ(links(), QString());
}

TEST_F(InvoiceFinLinksDb, TheViewsOfferWhatEachLevelHasStillToCarryOn)
{
    linkThree();
    // Sums what a view still offers for the invoice under the given condition. The DISTINCT makes
    // rows repeating the same amount count once.
    const auto disponib = [&](const char* view, const char* where) {
        return Amount::fromCents(cents(S("SELECT SUM(DISPONIB) FROM %1 WHERE IDFATT = ? AND %2").arg(S(view), S(where)), {invoice.toLongLong()}))
            .toWireText();
    };
    EXPECT_EQ(disponib("VWFRMFATDISPLIQ", "IDIMP = 101 AND NUMDETTIMP = 2"), S("400,00"));
    EXPECT_EQ(disponib("VWFRMFATDISPMAND", "IDLIQ = 201"), S("0,00"));
    // the invoice has 300,00 left to link, under each centre of its section
    EXPECT_EQ(value(S("SELECT MIN(DISPONIB) FROM VWFRMCIFATTCDR WHERE IDFATT = ?"), {invoice.toLongLong()}), S("30000"));
    // Adds up the links of all invoices on the detail: the 250,00 it had from the start and the
    // 100,00 of this one.
    EXPECT_EQ(value(S("SELECT IMPFINTOT FROM VWFRMFATSUMIMP WHERE IDIMP = 101 AND NUMDETTIMP = 1")), S("35000"));
    // the details the dialog offers the party, with what each has still free
    QSqlQuery q = SqlRunner(body->connection())
                      .query(S("SELECT NUMDETTFIN, DISPONIB, NUM FROM VWFRMCFFATFINGESTIMP WHERE IDCREDDEB = ? ORDER BY NUMDETTFIN"), {subject.toLongLong()});
    QStringList free;
    while (q.next())
        free << S("%1:%2/%3").arg(q.value(0).toString(), Amount::fromCents(q.value(1).toLongLong()).toWireText(), q.value(2).toString());
    // What is free is each detail's 1.000,00 less its links: 350,00 on the first, 400,00 on the
    // second and 200,00 on the third.
    EXPECT_EQ(free.join(S(" ")), S("1:650,00/1 2:600,00/1 3:800,00/1"));
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM VWFRMCFGENFATFINIMPFAT")), S("0"));
}

TEST_F(InvoiceFinLinksDb, TheEconomicCompetenceGoesToThePaymentOrdersOfTheLinkedCommitment)
{
    linkThree();
    // The dates are written straight to the invoice, after linking, so that it has a period to
    // hand on.
    SqlRunner(body->connection()).exec(S("UPDATE CIFATTURE SET DTAINIZIO = '2026-01-01', DTAFINE = '2026-06-30' WHERE IDFATT = ?"), {invoice.toLongLong()});
    // Mode "C" only checks and "M" writes. Position 5 answers "S" when there is a payment order
    // that would receive the dates and "N" when there is none.
    const auto year = [&](const char* mode, const char* detail) {
        return invoices("fnCollFatModEserEcon", {S("101"), S(detail), invoice, S(mode), kSes, S("?")});
    };
    EXPECT_EQ(year("C", "1").values.value(5), S("N")) << "no payment order pays the invoice yet";
    ASSERT_EQ(lockInvoice(invoice).result, 1);
    // The link is carried on one level at a time: 50,00 goes to liquidation 201 first, then from
    // there to payment order 301.
    for (const QStringList& keys : {QStringList{S("201"), S("1"), S(""), S("")}, QStringList{S("201"), S("1"), S("301"), S("1")}}) {
        const CallResult r = invoices("fnCFFatFinIns", QStringList{invoice, S(""), S(""), S(""), S(""), S("101"), S("1")} + keys +
                                                           QStringList{S("0"), S("50,00"), S(""), S(""), kSes, S("S"), S("?")});
        ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    }
    EXPECT_EQ(year("C", "1").values.value(5), S("S"));
    EXPECT_EQ(value(S("SELECT COALESCE(DTAINIZIO, '-') FROM CFMANDATI WHERE IDMAND = 301")), S("-")) << "a check changes nothing";
    // The write copies both dates of the invoice to the order. After it the check answers "N"
    // again, since order 301 now has dates.
    ASSERT_EQ(year("M", "1").result, 1);
    EXPECT_EQ(value(S("SELECT DTAINIZIO || ' ' || DTAFINE FROM CFMANDATI WHERE IDMAND = 301")), S("2026-01-01 2026-06-30"));
    EXPECT_EQ(year("C", "1").values.value(5), S("N")) << "an order with its own dates keeps them";
    // A mode other than those two is refused, and so is, in the next call, a detail the invoice
    // has no link to.
    EXPECT_EQ(year("X", "1").result, 0);
    EXPECT_EQ(invoices("fnCollFatModEserEcon", {S("101"), S("9"), invoice, S("C"), kSes, S("?")}).result, 0);
}

} // namespace
