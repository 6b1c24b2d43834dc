// The link rows of an invoice: payments recorded by hand, links made on a commitment and carried on to
// its liquidations (whole or in part), amounts changed on a level with what the level before gives or
// takes back, and what a link may not become.

#include "database/invoices/tests/InvoicesDbFixture.h"

using namespace corvan;
using namespace corvan::db;
using namespace corvan::db::testing;

namespace {

// Every test starts with one invoice of 122,00 and no link rows. link() adds a row, change()
// alters one by its id, and rows() shows how the amount is spread over commitments and
// liquidations. An amount moves between levels without changing the total: what a liquidation
// takes, its commitment's row loses.
class InvoiceLinkRowsDb : public InvoicesDb {
protected:
    void SetUp() override
    {
        InvoicesDb::SetUp();
        // The link rows already in the table go first, so a test meets only the ones it makes.
        SqlRunner(body->connection()).exec(S("DELETE FROM CFFATFIN"));
        invoice = saved(); // 122,00
    }
    // IDIMP, NUMDETTIMP, IDLIQ, NUMDETTLIQ as texts; the revenue and order keys empty.
    QStringList keys(const char* imp, const char* liq = "", const char* mand = "")
    {
        // A given id brings detail number 1 with it, an empty id leaves both slots empty.
        // keys("101", "201") gives four empty texts, then 101, 1, 201, 1 and two more empty ones:
        // ten slots in all.
        const auto pair = [](const char* id) { return QStringList{S(id), S(*id ? "1" : "")}; };
        return QStringList{S(""), S(""), S(""), S("")} + pair(imp) + pair(liq) + pair(mand);
    }
    // The invoice, ten movement slots and seven more make eighteen arguments. The last, index 17,
    // returns the id of the row that now holds the link.
    CallResult link(const QStringList& movement, const char* amount, const char* date = "", const char* paid = "")
    {
        return invoices("fnCFFatFinIns", QStringList{invoice} + movement + QStringList{S("0"), S(amount), S(date), S(paid), kSes, S("S"), S("?")});
    }
    CallResult change(const QString& row, const QStringList& movement, const char* amount, const char* date = "", const char* paid = "")
    {
        return invoices("fnCFFatFinUpd", QStringList{row, invoice} + movement + QStringList{S("0"), S(amount), S(date), S(paid), kSes});
    }
    // "IMP/LIQ:amount" of the invoice's rows, by their levels.
    QString rows()
    {
        QSqlQuery q = SqlRunner(body->connection())
                          .query(S("SELECT COALESCE(CAST(IDIMP AS VARCHAR(9)), '-'), COALESCE(CAST(IDLIQ AS VARCHAR(9)), '-'), IMPFIN FROM CFFATFIN "
                                   "WHERE IDFATT = ? ORDER BY IDIMP, COALESCE(IDLIQ, 0), IMPFIN"),
                                 {invoice});
        QStringList out;
        while (q.next())
            out << S("%1/%2:%3").arg(q.value(0).toString(), q.value(1).toString(), Amount::fromCents(q.value(2).toLongLong()).toWireText());
        return out.join(S(" "));
    }
    QString invoice;
};

TEST_F(InvoiceLinkRowsDb, ALinkIsCarriedOnFromTheCommitmentToItsLiquidations)
{
    // One cent above the invoice's 122,00 is enough for a refusal.
    const CallResult tooMuch = link(keys("101"), "122,01");
    EXPECT_EQ(tooMuch.result, 0);
    EXPECT_TRUE(tooMuch.errDiag.contains(S("ha solo € 122,00 da collegare"))) << tooMuch.errDiag.toStdString();
    const CallResult first = link(keys("101"), "100,00");
    ASSERT_EQ(first.result, 1) << first.errDiag.toStdString();
    // Refused although 22,00 of the invoice is still free: a movement takes one link, and a larger
    // amount goes through change().
    EXPECT_EQ(link(keys("101"), "10,00").errDiag, S("La fattura prot. n. 1/2026 è già collegata a questo movimento."));

    // part of it to liquidation 201, the rest to 202
    const CallResult part = link(keys("101", "201"), "60,00");
    ASSERT_EQ(part.result, 1) << part.errDiag.toStdString();
    EXPECT_EQ(rows(), S("101/-:40,00 101/201:60,00"));
    EXPECT_EQ(link(keys("101", "202"), "40,01").result, 0);
    const CallResult rest = link(keys("101", "202"), "40,00");
    ASSERT_EQ(rest.result, 1);
    // When all that is left moves on, no new row is made: the commitment's own row becomes the one
    // of 202 and keeps its id.
    EXPECT_EQ(rest.values.value(17), first.values.value(17)) << "the whole of the row goes on";
    EXPECT_EQ(rows(), S("101/201:60,00 101/202:40,00"));

    // once on a liquidation, not twice
    EXPECT_EQ(link(keys("101", "201"), "1,00").result, 0);
    // Each movement keeps ten slots, mid() cutting the empty ones that the leading texts replace.
    // The cases are a liquidation without its commitment, a key in the first pair on a purchase
    // invoice, and a commitment without its detail number.
    const struct {
        QStringList movement;
        const char* refusal;
    } refused[] = {
        {keys("", "201"), "Manca l'impegno da cui il collegamento parte."},
        {QStringList{S("7"), S("1")} + keys("").mid(2), "Una fattura di acquisto si collega a impegni"},
        {QStringList{S(""), S(""), S(""), S(""), S("101"), S("")} + keys("").mid(6), "Movimento incompleto"},
    };
    for (const auto& r : refused) {
        const CallResult c = link(r.movement, "1,00");
        EXPECT_EQ(c.result, 0);
        EXPECT_TRUE(c.errDiag.contains(S(r.refusal))) << c.errDiag.toStdString();
    }
}

TEST_F(InvoiceLinkRowsDb, ChangingALinkGivesBackOrTakesFromTheLevelBefore)
{
    ASSERT_EQ(link(keys("101"), "100,00").result, 1);
    ASSERT_EQ(link(keys("101", "201"), "60,00").result, 1);
    const QString liq = value(S("SELECT IDFATFIN FROM CFFATFIN WHERE IDFATT = ? AND IDLIQ = 201"), {invoice});

    // Lowering 60,00 to 50,00 gives 10,00 back, so the commitment's row grows from 40,00 to 50,00.
    ASSERT_EQ(change(liq, keys("101", "201"), "50,00").result, 1);
    EXPECT_EQ(rows(), S("101/-:50,00 101/201:50,00"));
    ASSERT_EQ(change(liq, keys("101", "201"), "100,00").result, 1);
    EXPECT_EQ(rows(), S("101/201:100,00")) << "the commitment's row gave all it had";
    // The limit is what the commitment's row can give, not what the invoice has free: 22,00 is
    // still unlinked, yet one more cent is refused.
    EXPECT_EQ(change(liq, keys("101", "201"), "100,01").result, 0);
    // The commitment's row had disappeared at 100,00; giving back 30,00 creates it again. That is
    // why its id is read only after this step.
    ASSERT_EQ(change(liq, keys("101", "201"), "70,00").result, 1);
    EXPECT_EQ(rows(), S("101/-:30,00 101/201:70,00"));

    // on the commitment, up to what the invoice has left; a row carried on is changed from its level
    const QString back = value(S("SELECT IDFATFIN FROM CFFATFIN WHERE IDFATT = ? AND IDLIQ IS NULL"), {invoice});
    // The liquidation holds 70,00 of 122,00, so the commitment's row can reach 52,00 and not a
    // cent more.
    EXPECT_EQ(change(back, keys("101"), "52,01").result, 0);
    ASSERT_EQ(change(back, keys("101"), "52,00").result, 1);
    const CallResult carried = change(liq, keys("101"), "10,00");
    EXPECT_EQ(carried.result, 0);
    EXPECT_TRUE(carried.errDiag.contains(S("già collegata a una liquidazione"))) << carried.errDiag.toStdString();
    EXPECT_TRUE(change(liq, keys("101", "202"), "10,00").errDiag.contains(S("non può cambiare movimento")));
}

TEST_F(InvoiceLinkRowsDb, PaymentsByHandNeedDateAndAmountOnAnInvoiceInForce)
{
    // Empty movement keys make the row a payment by hand, which must carry both its date and its
    // amount paid.
    EXPECT_EQ(link(keys(""), "10,00", "", "10,00").errDiag, S("La data e l'importo del pagamento sono obbligatori."));
    const CallResult paid = link(keys(""), "10,00", "20/03/2026", "10,00");
    ASSERT_EQ(paid.result, 1) << paid.errDiag.toStdString();
    const QString row = paid.values.value(17);
    ASSERT_EQ(change(row, keys(""), "12,00", "21/03/2026", "12,00").result, 1);
    // The view adds up in cents, and the changed payment replaces the old one: 1200, not 2200.
    EXPECT_EQ(value(S("SELECT PAGATO FROM VWFRMCIFATTURE WHERE IDFATT = ?"), {invoice}), S("1200"));
    EXPECT_EQ(value(S("SELECT FLMODIFICAB FROM VWFRMCIFATTDETTPAG WHERE IDFATFIN = ?"), {row}), S("S"));
    EXPECT_EQ(change(row, keys("101"), "12,00").result, 0) << "a payment does not become a link";

    // Payments follow the invoice's lock too: while ROSSI holds it, another session can't change
    // them.
    ASSERT_EQ(lockInvoice(invoice, rossi).result, 1);
    const CallResult held = change(row, keys(""), "13,00", "21/03/2026", "13,00");
    EXPECT_EQ(held.result, 0);
    EXPECT_TRUE(held.errDiag.contains(S("ROSSI"))) << held.errDiag.toStdString();
    ASSERT_EQ(invoices("fnCIFattureRls", {invoice, kSes}, rossi).result, 1);

    // The cancellation date is set directly in the table, which is enough for the invoice to
    // refuse new payments.
    SqlRunner(body->connection()).exec(S("UPDATE CIFATTURE SET DTAANN = '2026-03-31' WHERE IDFATT = ?"), {invoice});
    EXPECT_TRUE(link(keys(""), "1,00", "20/03/2026", "1,00").errDiag.contains(S("è annullata")));
}

} // namespace
