// The definitions of the commitments an invoice will generate (what they may take of the invoice,
// the chapter's side, the act, the destined amount) and its self-invoice, each under the invoice's
// lock where the form holds it.

#include "database/invoices/tests/InvoicesDbFixture.h"

using namespace corvan;
using namespace corvan::db;
using namespace corvan::db::testing;

namespace {

// Drives the server functions that define an invoice's commitments and generate its self-invoice,
// then reads the tables back to see what was really written. Before each test SetUp clears the
// links in CFFATFIN and saves a purchase of 819,67 plus VAT, so the whole 1.000,00 is still to be
// defined. The tests go through define() and check the stored total with defined(), which sums
// cents: a refusal has to leave that sum where it was. Output values are read at the position
// their "?" has in the argument list.
class InvoiceCalculatedDb : public InvoicesDb {
protected:
    void SetUp() override
    {
        InvoicesDb::SetUp();
        SqlRunner(body->connection()).exec(S("DELETE FROM CFFATFIN"));
        invoice = saved({}, "819,67"); // 1.000,00
        chapterS = value(S("SELECT MIN(IDCAPITOLO) FROM CFCAPITOLIPEG WHERE APP = 'S'"));
        chapterE = value(S("SELECT MIN(IDCAPITOLO) FROM CFCAPITOLIPEG WHERE APP = 'E'"));
        act = value(S("SELECT MIN(IDATTO) FROM CFATTI"));
    }
    // The key of the new definition comes back at position 9, where the first "?" stands. An empty
    // destined amount is accepted, and a null chapter goes through as it is so that the server's
    // own check can answer.
    CallResult define(const QString& chapter, const char* amount, const char* destined = "", const QString& on = QString(), qint64 session = 0)
    {
        return call(S("pkGestSpeseCalcolo"), S("fnCIFattSpeseCalcIns"),
                    {on.isEmpty() ? invoice : on, chapter, act, S(""), S(amount), S(destined), S(""), S(""), kSes, S("?"), S("?")}, session);
    }
    // COALESCE turns the sum over no rows into 0, so an invoice without definitions compares as 0
    // cents.
    qint64 defined() { return cents(S("SELECT COALESCE(SUM(IMPORTO), 0) FROM CIFATTSPESECALC WHERE IDFATT = ?"), {invoice.toLongLong()}); }

    QString invoice, chapterS, chapterE, act;
};

TEST_F(InvoiceCalculatedDb, DefinitionsTakeNoMoreThanTheInvoiceHasToPay)
{
    const CallResult first = define(chapterS, "300,00");
    ASSERT_EQ(first.result, 1) << first.errDiag.toStdString();
    EXPECT_FALSE(first.values.value(9).isEmpty());
    // The call passes no year: the definition must take the one of its chapter.
    EXPECT_EQ(value(S("SELECT ESER FROM CIFATTSPESECALC WHERE IDFATTSC = ?"), {first.values.value(9).toLongLong()}),
              value(S("SELECT ESER FROM CFCAPITOLIPEG WHERE IDCAPITOLO = ?"), {chapterS.toLongLong()}));
    // With 300,00 of 1.000,00 defined, 700,01 is one cent too much. The other rows stay far below
    // that limit, so each can fail just for the reason its message gives.
    const struct {
        QString chapter;
        const char *amount, *destined, *refusal;
    } refused[] = {
        {chapterS, "700,01", "", "ha solo € 700,00 da definire"},
        {chapterE, "10,00", "", "Una fattura di acquisto definisce impegni su capitoli di spesa."},
        {QString(), "10,00", "", "La scelta del capitolo è obbligatoria."},
        {chapterS, "0,00", "", "L'importo deve essere maggiore di zero."},
        {chapterS, "10,00", "10,01", "L'importo destinato non può superare l'importo."},
    };
    for (const auto& r : refused) {
        const CallResult c = define(r.chapter, r.amount, r.destined);
        EXPECT_EQ(c.result, 0) << r.refusal;
        EXPECT_TRUE(c.errDiag.contains(S(r.refusal))) << c.errDiag.toStdString();
    }
    // Exactly what is left is accepted. The total of 100000 cents also shows that the refused
    // calls stored nothing.
    ASSERT_EQ(define(chapterS, "700,00").result, 1);
    EXPECT_EQ(defined(), 100000);
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM VWFRMCIFATTSPESECALC WHERE IDFATT = ? AND CAP IS NOT NULL AND DESESTESA IS NOT NULL"),
                    {invoice.toLongLong()}),
              S("2"));

    // a change may keep its own amount, not take more
    const QString id = first.values.value(9);
    // The limit for a change leaves out the row's own old amount: 1.000,00 less the 700,00 of the
    // other definition gives 300,00, so 300,01 is refused and 250,00 goes, for a total of 950,00.
    const auto change = [&](const char* amount) {
        return call(S("pkGestSpeseCalcolo"), S("fnCIFattSpeseCalcUpd"), {id, chapterS, act, S(""), S(amount), S(""), S(""), S(""), kSes, S("?")});
    };
    EXPECT_EQ(change("300,01").result, 0);
    EXPECT_EQ(change("250,00").result, 1);
    EXPECT_EQ(defined(), 95000);
    ASSERT_EQ(call(S("pkGestSpeseCalcolo"), S("fnCIFattSpeseCalcDel"), {id, kSes}).result, 1);
    EXPECT_EQ(defined(), 70000);
    // The row is already gone, so a second delete is refused and does not pass silently.
    EXPECT_EQ(call(S("pkGestSpeseCalcolo"), S("fnCIFattSpeseCalcDel"), {id, kSes}).result, 0);
}

TEST_F(InvoiceCalculatedDb, AnInvoiceAnotherSessionHoldsGetsNoDefinition)
{
    // The lock belongs to the other session while define() runs in the default one. The refusal
    // must name the holder, and nothing may be stored.
    ASSERT_EQ(lockInvoice(invoice, rossi).result, 1);
    const CallResult held = define(chapterS, "10,00");
    EXPECT_EQ(held.result, 0);
    EXPECT_TRUE(held.errDiag.contains(S("ROSSI"))) << held.errDiag.toStdString();
    EXPECT_EQ(defined(), 0);
}

TEST_F(InvoiceCalculatedDb, TheSelfInvoiceIsASaleOfTheSectionsSelfInvoiceSectionMadeOnce)
{
    const auto generate = [&] { return invoices("fnGeneraAutofattura", {invoice, kSes, S("?")}); };
    EXPECT_EQ(generate().result, 0) << "the form holds the invoice first";
    ASSERT_EQ(lockInvoice(invoice).result, 1);
    const CallResult made = generate();
    ASSERT_EQ(made.result, 1) << made.errDiag.toStdString();
    const QString self = made.values.value(2);
    // The purchase keeps the key of its self-invoice, which is also how the two are found together
    // afterwards.
    EXPECT_EQ(value(S("SELECT IDFATAUTOFAT FROM CIFATTURE WHERE IDFATT = ?"), {invoice.toLongLong()}), self);
    EXPECT_EQ(value(S("SELECT FLACQVEN || ' ' || CAST(IDSEZIVA AS VARCHAR(9)) || ' ' || CAST(IMPFATT AS VARCHAR(12)) FROM CIFATTURE WHERE IDFATT = ?"),
                    {self.toLongLong()}),
              S("V 2 100000"));
    EXPECT_EQ(cents(S("SELECT SUM(IMPONIBILE + IMPOSTA) FROM CIFATTALIQ WHERE IDFATT = ?"), {self.toLongLong()}), 100000);
    EXPECT_EQ(value(S("SELECT NUMPROT FROM CIFATTURE WHERE IDFATT = ?"), {self.toLongLong()}),
              value(S("SELECT MAX(NUMPROT) FROM CIFATTURE WHERE IDSEZIVA = 2")));
    // Locking again makes sure that the refusal below comes from the existing self-invoice and not
    // from a missing lock.
    ASSERT_EQ(lockInvoice(invoice).result, 1);
    EXPECT_EQ(generate().errDiag, S("La fattura prot. n. 1/2026 ha già la sua autofattura."));
}

} // namespace
