// A sale invoice takes the general-protocol number and date that the body's protocol gave its
// electronic file; without a file, or before the protocol numbered it, nothing changes.

#include "database/invoices/tests/InvoicesDbFixture.h"

using namespace corvan;
using namespace corvan::db;
using namespace corvan::db::testing;

namespace {

// The test leads one invoice through the states in which a refresh is refused: no file, a file
// without a number, a lock held by another session. Only then does it succeed. protocol() is
// compared along the way to show that refusals leave the invoice untouched.
class InvoiceProtocolDb : public InvoicesDb {
protected:
    void SetUp() override
    {
        InvoicesDb::SetUp();
        invoice = saved();
    }
    // the invoice's electronic file, numbered by the protocol or not
    void file(const char* number, const char* date)
    {
        SqlRunner sql(body->connection());
        sql.exec(S("INSERT INTO CIFATXML (IDFATXML, IDFATT, NOMEFILE, FLACQVEN, NUMPROTGENEXT, DTAPROTGENEXT) VALUES (9901, ?, 'IT01_00001', 'V', ?, ?)"),
                 {invoice.toLongLong(), number ? QVariant(S(number)) : QVariant(), date ? QVariant(S(date)) : QVariant()});
        sql.exec(S("UPDATE CIFATTURE SET IDFATXML = 9901 WHERE IDFATT = ?"), {invoice.toLongLong()});
    }
    CallResult refresh(qint64 session = 0) { return rates("fnProtGenUpd", {invoice, kSes, S("?")}, session); }
    // Missing values become empty texts, because joining with NULL would make the whole result
    // NULL. An invoice without either reads "/".
    QString protocol() { return value(S("SELECT COALESCE(NUMPROTGEN, '') || '/' || COALESCE(DTAPROTGEN, '') FROM CIFATTURE WHERE IDFATT = ?"), {invoice.toLongLong()}); }

    QString invoice;
};

TEST_F(InvoiceProtocolDb, TheInvoiceTakesTheNumberAndDateOfItsFile)
{
    const QString before = protocol();
    const CallResult none = refresh();
    EXPECT_EQ(none.result, 0);
    EXPECT_TRUE(none.errDiag.contains(S("non ha un file XML"))) << none.errDiag.toStdString();
    file(nullptr, nullptr);
    const CallResult early = refresh();
    EXPECT_EQ(early.result, 0);
    EXPECT_TRUE(early.errDiag.contains(S("non ha ancora dato un numero"))) << early.errDiag.toStdString();
    EXPECT_EQ(protocol(), before) << "a refused refresh changes nothing";

    // The number now exists, so the lock taken next is the only reason left for a refusal.
    SqlRunner(body->connection()).exec(S("UPDATE CIFATXML SET NUMPROTGENEXT = '4711', DTAPROTGENEXT = '2026-03-04' WHERE IDFATXML = 9901"));
    const qint64 rossi = body->openSession(S("ROSSI"), S("PC-ROSSI"));
    ASSERT_EQ(lockInvoice(invoice, rossi).result, 1);
    const CallResult held = refresh();
    EXPECT_EQ(held.result, 0);
    EXPECT_TRUE(held.errDiag.contains(S("ROSSI"))) << held.errDiag.toStdString();
    EXPECT_EQ(protocol(), before);

    ASSERT_EQ(invoices("fnCIFattureRls", {invoice, kSes}, rossi).result, 1);
    const CallResult done = refresh();
    ASSERT_EQ(done.result, 1) << done.errDiag.toStdString();
    // Index 2 is the output slot, which returns the number just copied.
    EXPECT_EQ(done.values.value(2), S("4711"));
    EXPECT_EQ(protocol(), S("4711/2026-03-04"));
}

} // namespace
