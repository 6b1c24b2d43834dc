// The invoice's lock between two sessions, and what deleting, compacting, moving to another section
// and cancelling an invoice do to it and to the protocols of its section.

#include "database/invoices/tests/InvoicesDbFixture.h"

using namespace corvan;
using namespace corvan::db;
using namespace corvan::db::testing;

namespace {

// The tests save invoices, lock them as one session or the other, and compare a section's
// protocols before and after each operation. Compacting and changing section renumber the invoices
// that follow, so they depend on more than the invoice named; plain deletion leaves a gap, and
// cancelling keeps the invoice. After a refusal the data must be as it was.
class InvoiceNumberingDb : public InvoicesDb {
protected:
    // Three purchase invoices of section 1, registered on 1, 2 and 3 March: protocols 1, 2, 3.
    QStringList three()
    {
        QStringList ids;
        for (const char* date : {"01/03/2026", "02/03/2026", "03/03/2026"})
            ids << saved({{S("DTAREG"), S(date)}});
        return ids;
    }
    // Asks whether the protocol can be removed, without changing anything. Index 5 of the values
    // returns how many protocols would move down.
    CallResult check(const QString& protocol, qint64 session = 0)
    {
        return invoices("fnCIFattureMvContr", {protocol, S("02/03/2026"), S("1"), S("1"), kSes, S("?")}, session);
    }
    // Deletes the invoice and closes the gap. The protocol is passed along with the id so that a
    // number that has changed since it was shown is noticed.
    CallResult compact(const QString& id, const QString& protocol, const char* date, qint64 session = 0)
    {
        return invoices("fnCIFattureMove", {id, protocol, S(date), S("1"), S("1"), kSes}, session);
    }
};

TEST_F(InvoiceNumberingDb, ASecondSessionIsRefusedTheLockWithTheUserWhoHoldsIt)
{
    const QString id = saved();
    ASSERT_EQ(lockInvoice(id, rossi).result, 1);
    const CallResult refused = lockInvoice(id);
    EXPECT_EQ(refused.result, 0);
    // The refusal names both the user and the workstation of the session that holds the lock.
    EXPECT_TRUE(refused.errDiag.contains(S("ROSSI"))) << refused.errDiag.toStdString();
    EXPECT_TRUE(refused.errDiag.contains(S("PC-ROSSI"))) << refused.errDiag.toStdString();
    // Releasing a lock held by someone else counts as a success and does nothing, so the result
    // alone doesn't prove that the invoice is free.
    ASSERT_EQ(invoices("fnCIFattureRls", {id, kSes}).result, 1);
    EXPECT_EQ(holder(S("CIFATTURE"), id.toInt()), QString::number(rossi)) << "a release never frees another session's lock";
    ASSERT_EQ(invoices("fnCIFattureRls", {id, kSes}, rossi).result, 1);
    EXPECT_EQ(lockInvoice(id).result, 1);
}

TEST_F(InvoiceNumberingDb, DeleteAndCompactClosesTheGapUnlessAnotherSessionHoldsTheInvoice)
{
    const QStringList ids = three();
    // Each entry is the protocol, a colon, then F and the invoice's id, in the order of the
    // numbers.
    ASSERT_EQ(protocols(1), S("1:F%1 2:F%2 3:F%3").arg(ids[0], ids[1], ids[2]));

    // ROSSI has the invoice open: neither the check nor the deletion goes, and nothing changes
    ASSERT_EQ(lockInvoice(ids[1], rossi).result, 1);
    // Both calls run while the list is built, before the loop looks at either, and each must be
    // refused on its own.
    for (const CallResult& r : {check(S("2")), compact(ids[1], S("2"), "02/03/2026")}) {
        EXPECT_EQ(r.result, 0);
        EXPECT_TRUE(r.errDiag.contains(S("ROSSI"))) << r.errDiag.toStdString();
    }
    // nor when he holds one that would move down
    ASSERT_EQ(invoices("fnCIFattureRls", {ids[1], kSes}, rossi).result, 1);
    ASSERT_EQ(lockInvoice(ids[2], rossi).result, 1);
    // Removing protocol 2 would turn 3 into 2, so the lock on ids[2] blocks it too, and the
    // message names protocol 3.
    const CallResult later = compact(ids[1], S("2"), "02/03/2026");
    EXPECT_EQ(later.result, 0);
    EXPECT_TRUE(later.errDiag.contains(S("prot. n. 3/2026"))) << later.errDiag.toStdString();
    EXPECT_EQ(protocols(1), S("1:F%1 2:F%2 3:F%3").arg(ids[0], ids[1], ids[2]));
    ASSERT_EQ(invoices("fnCIFattureRls", {ids[2], kSes}, rossi).result, 1);

    // a protocol shown that is no longer the invoice's is refused
    EXPECT_EQ(compact(ids[1], S("3"), "02/03/2026").result, 0);
    const CallResult checked = check(S("2"));
    ASSERT_EQ(checked.result, 1) << checked.errDiag.toStdString();
    EXPECT_EQ(checked.values.value(5), S("1")) << "one protocol moves down";
    // The caller takes no lock beforehand here, unlike for deletion, section change and
    // cancellation; it is enough that no other session holds an invoice concerned.
    const CallResult done = compact(ids[1], S("2"), "02/03/2026");
    ASSERT_EQ(done.result, 1) << done.errDiag.toStdString();
    EXPECT_EQ(protocols(1), S("1:F%1 2:F%2").arg(ids[0], ids[2]));
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM CIFATTALIQ WHERE IDFATT = ?"), {ids[1]}), 0);
    // the next invoice takes the number after the last
    const QString next = saved({{S("DTAREG"), S("04/03/2026")}});
    EXPECT_EQ(protocols(1), S("1:F%1 2:F%2 3:F%3").arg(ids[0], ids[2], next));

    // printed in the definitive register, the numbering no longer moves
    SqlRunner(body->connection()).exec(S("UPDATE CIFATTURE SET NUMREGDEF = 1 WHERE IDFATT = ?"), {next});
    for (const CallResult& printed : {check(S("2")), compact(ids[2], S("2"), "03/03/2026")}) {
        EXPECT_EQ(printed.result, 0);
        EXPECT_TRUE(printed.errDiag.contains(S("registro IVA definitivo"))) << printed.errDiag.toStdString();
    }
    EXPECT_EQ(protocols(1), S("1:F%1 2:F%2 3:F%3").arg(ids[0], ids[2], next));
}

TEST_F(InvoiceNumberingDb, ASectionChangeRenumbersBothSections)
{
    // A second purchase section to move into; section 2 is one of sales and serves for the refusal
    // below.
    insert(S("CISEZIVA"), {{S("IDSEZIVA"), 3}, {S("IDREGIVA"), 1}, {S("DESSEZ"), S("Acquisti istituzionali")}, {S("CODAERARIA"), S("IST")}});
    const QStringList ids = three();
    const QString early = saved({{S("IDSEZIVA"), S("3")}, {S("DTAREG"), S("01/03/2026")}});
    const QString late = saved({{S("IDSEZIVA"), S("3")}, {S("DTAREG"), S("05/03/2026")}});
    // Index 3 of the returned values is the protocol the invoice gets in its new section.
    const auto move = [&](const QString& id, const char* section) { return invoices("fnCIFattureVarSez", {id, S(section), kSes, S("?")}); };

    EXPECT_EQ(move(ids[1], "3").result, 0) << "only under the invoice's lock";
    ASSERT_EQ(lockInvoice(ids[1]).result, 1);
    EXPECT_EQ(move(ids[1], "2").errDiag, S("Il sezionale 2 non è un sezionale di acquisto."));
    const CallResult moved = move(ids[1], "3");
    ASSERT_EQ(moved.result, 1) << moved.errDiag.toStdString();
    EXPECT_EQ(moved.values.value(3), S("2"));
    // The old section closes up: ids[2] goes from 3 to 2.
    EXPECT_EQ(protocols(1), S("1:F%1 2:F%2").arg(ids[0], ids[2]));
    // registered on 2 March, between the two of the section
    EXPECT_EQ(protocols(3), S("1:F%1 2:F%2 3:F%3").arg(early, ids[1], late));
    // A successful move also gives up the lock, so another operation on this invoice has to lock
    // it again.
    EXPECT_EQ(holder(S("CIFATTURE"), ids[1].toInt()), S("-"));

    // the same section changes nothing
    ASSERT_EQ(lockInvoice(ids[0]).result, 1);
    ASSERT_EQ(move(ids[0], "1").result, 1);
    EXPECT_EQ(protocols(1), S("1:F%1 2:F%2").arg(ids[0], ids[2]));
}

TEST_F(InvoiceNumberingDb, CancellationTakesThePaymentsAway)
{
    const QString id = saved();
    SqlRunner sql(body->connection());
    // the chain's link, carried on to order 301, and a payment recorded by hand
    sql.exec(S("UPDATE CFFATFIN SET IDFATT = ?, DTAPAG = '2026-03-20', IMPPAG = 25000 WHERE IDFATFIN = 901"), {id});
    ASSERT_EQ(invoices("fnCFFatFinIns", {id, S(""), S(""), S(""), S(""), S(""), S(""), S(""), S(""), S(""), S(""), S("0"), S("10,00"),
                                         S("21/03/2026"), S("10,00"), kSes, S("S"), S("?")})
                  .result,
              1);
    EXPECT_EQ(value(S("SELECT PAGATO FROM VWFRMCIFATTURE WHERE IDFATT = ?"), {id}), S("26000"));
    // The reason carries two language versions; the second ends up in the column MOTIVAZANN__1.
    const auto cancel = [&](const char* date) { return invoices("fnCIFattureAnnul", {id, S(date), S("Emessa per errore‡Irrtum"), kSes}); };

    EXPECT_EQ(cancel("31/03/2026").result, 0) << "only under the invoice's lock";
    ASSERT_EQ(lockInvoice(id).result, 1);
    EXPECT_EQ(cancel("").errDiag, S("La data di annullamento è obbligatoria."));
    EXPECT_EQ(cancel("28/02/2026").errDiag, S("La data di annullamento non può precedere la data della fattura."));
    // an order in a treasury list keeps its invoice, and nothing is cancelled
    sql.exec(S("UPDATE CFMANDATI SET NUMDISTINTA = 4 WHERE IDMAND = 301"));
    const CallResult listed = cancel("31/03/2026");
    EXPECT_EQ(listed.result, 0);
    EXPECT_TRUE(listed.errDiag.contains(S("distinta di tesoreria"))) << listed.errDiag.toStdString();
    // Two rows and no cancellation date: the refusal left neither link half undone.
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFFATFIN WHERE IDFATT = ?"), {id}), S("2"));
    EXPECT_EQ(value(S("SELECT DTAANN FROM CIFATTURE WHERE IDFATT = ?"), {id}), S("<null>"));
    sql.exec(S("UPDATE CFMANDATI SET NUMDISTINTA = NULL WHERE IDMAND = 301"));

    const CallResult done = cancel("31/03/2026");
    ASSERT_EQ(done.result, 1) << done.errDiag.toStdString();
    EXPECT_EQ(value(S("SELECT DTAANN || ' ' || MOTIVAZANN__1 FROM CIFATTURE WHERE IDFATT = ?"), {id}), S("2026-03-31 Irrtum"));
    // the payment by hand is gone; the link goes back to the liquidation, without what was paid
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFFATFIN WHERE IDFATT = ?"), {id}), S("1"));
    // The link keeps its row 901 but loses the order and the amount paid, and stays on liquidation
    // 201: hence "- 201 -".
    EXPECT_EQ(value(S("SELECT COALESCE(CAST(IDMAND AS VARCHAR(9)), '-') || ' ' || CAST(IDLIQ AS VARCHAR(9)) || ' ' || "
                      "COALESCE(CAST(IMPPAG AS VARCHAR(9)), '-') FROM CFFATFIN WHERE IDFATFIN = 901")),
              S("- 201 -"));
    EXPECT_EQ(value(S("SELECT PAGATO FROM VWFRMCIFATTURE WHERE IDFATT = ?"), {id}), S("0"));
    EXPECT_EQ(holder(S("CIFATTURE"), id.toInt()), S("-")) << "the cancellation frees the lock the form took";
}

TEST_F(InvoiceNumberingDb, DeletionNeedsTheLockAndNoLinkToMovements)
{
    const QString id = saved();
    // A second invoice with protocol 2, so that deleting the first leaves a gap at the start.
    saved();
    SqlRunner sql(body->connection());
    EXPECT_EQ(invoices("fnCIFattureDel", {id, kSes}).result, 0);
    ASSERT_EQ(lockInvoice(id).result, 1);
    // Linking the invoice to the chain's row 901 is enough to block its deletion, even with the
    // lock held.
    sql.exec(S("UPDATE CFFATFIN SET IDFATT = ? WHERE IDFATFIN = 901"), {id});
    const CallResult linked = invoices("fnCIFattureDel", {id, kSes});
    EXPECT_EQ(linked.result, 0);
    EXPECT_TRUE(linked.errDiag.contains(S("collegata a movimenti finanziari"))) << linked.errDiag.toStdString();
    sql.exec(S("UPDATE CFFATFIN SET IDFATT = NULL WHERE IDFATFIN = 901"));
    ASSERT_EQ(invoices("fnCIFattureDel", {id, kSes}).result, 1);
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CIFATTURE WHERE IDFATT = ?"), {id}), S("0"));
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CIFATTALIQ WHERE IDFATT = ?"), {id}), S("0"));
    EXPECT_EQ(holder(S("CIFATTURE"), id.toInt()), S("-"));
    // the gap stays: the next invoice is number 3
    saved();
    EXPECT_EQ(protocols(1).count(S(":")), 2);
    // Number 1 isn't given out again, and the remaining invoice keeps its 2.
    EXPECT_EQ(value(S("SELECT MIN(NUMPROT) || '-' || MAX(NUMPROT) FROM CIFATTURE")), S("2-3"));
}

} // namespace
