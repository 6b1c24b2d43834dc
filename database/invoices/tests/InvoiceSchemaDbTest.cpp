// The invoice schema of a new body: every view of the invoice forms and prints reads, the demo's
// VAT tables are there, and the invoice list computes what was paid and what is still to pay, the
// payment slip's invoice code and the payment method's description as the list shows them.

#include "database/expenditure/tests/MovementsDbFixture.h"
#include "database/invoices/InvoicesDatabase.h"

using namespace corvan;
using namespace corvan::db;
using namespace corvan::db::testing;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

class InvoiceSchemaDb : public MovementsDb {
protected:
    static void SetUpTestSuite()
    {
        MovementsDb::SetUpTestSuite();
        RegisterInvoicesDatabase();
    }
    void invoice(qint64 id, qint64 total, QVariantHash more = {})
    {
        more.insert(S("IDFATT"), id);
        more.insert(S("IMPFATT"), total);
        more.insert(S("IDCREDDEB"), subject.toLongLong());
        more.insert(S("NUMFAT"), S("F%1").arg(id));
        insert(S("CIFATTURE"), more);
    }
    void link(qint64 id, qint64 invoice, QVariantHash more)
    {
        more.insert(S("IDFATFIN"), id);
        more.insert(S("IDFATT"), invoice);
        insert(S("CFFATFIN"), more);
    }
    QString field(const char* column, qint64 invoice)
    {
        return value(S("SELECT %1 FROM VWFRMCIFATTURE WHERE IDFATT = ?").arg(S(column)), {invoice});
    }
};

TEST_F(InvoiceSchemaDb, EveryViewReadsAndTheDemoHasItsVatTables)
{
    for (const char* view : {"VWFRMCIFATTURE", "VWFRMCIFATTESER", "VWFRMCIFATTDETTPAG", "VWFRMCIFATTALIQ", "VWPRNCIFATTURE", "VWPRNCIARTFATT",
                             "VWPRNCIFATFRECCIA", "VWFRMCIFATMODPAGXML", "VWFRMCIREGIMEFISCALE", "VWFRMCINATURAESENZIONE",
                             "VWFRMCISEZIVAVENDITA"})
        EXPECT_NO_THROW(SqlRunner(body->connection()).scalar(S("SELECT COUNT(*) FROM %1").arg(S(view)))) << view;
    // credit note 4 of purchases, one default payment method, an exempt rate with its nature
    EXPECT_EQ(value(S("SELECT FLACQVEN FROM CITIPDOC WHERE IDTIPDOC = 4")), S("A"));
    EXPECT_EQ(cents(S("SELECT COUNT(*) FROM CIMODALITAPAG WHERE FLDEFAULT = 'S'")), 1);
    EXPECT_EQ(value(S("SELECT IDNATURAESE FROM CIALIQUOTE WHERE FLESEN = 'S' AND IDALIQ = 104")), S("N4"));
    EXPECT_EQ(value(S("SELECT DESESTESANATURAESE FROM VWFRMCINATURAESENZIONE WHERE IDNATURAESE = 'N4'")).section(LangSeparator, 0, 0),
              S("N4 - Esenti"));
    // the purchase section sends its self-invoices to the sales section, the only one offered
    EXPECT_EQ(value(S("SELECT IDSEZIVAAUTOF FROM CISEZIVA WHERE CODAERARIA = 'ACQ'")), value(S("SELECT IDSEZIVA FROM VWFRMCISEZIVAVENDITA")));
    // every centre in every section, so that each can link its movements to invoices
    EXPECT_EQ(cents(S("SELECT COUNT(*) FROM CFSEZIVACDR")), 3 * cents(S("SELECT COUNT(*) FROM CFDESCENTRIRESP")));
}

TEST_F(InvoiceSchemaDb, WhatIsStillToPay)
{
    const qint64 order = 4000, revenueOrder = 5000;
    invoice(1, 100000);
    invoice(2, 50000, {{S("DTAANN"), S("2026-02-01")}});
    link(21, 2, {{S("IDMAND"), order}, {S("NUMDETTMAND"), 1}, {S("IMPFIN"), qint64(10000)}, {S("IMPPAG"), qint64(10000)}});
    // invoice 4 has a credit note (3), a payment by order, one recorded by hand and a commitment
    // that has paid nothing yet
    invoice(4, 80000);
    invoice(3, -5000, {{S("IDFATTCRED"), 4}});
    link(41, 4, {{S("IDMAND"), order}, {S("NUMDETTMAND"), 1}, {S("IMPFIN"), qint64(20000)}, {S("IMPPAG"), qint64(20000)}});
    link(42, 4, {{S("IMPFIN"), qint64(1000)}, {S("IMPPAG"), qint64(1000)}, {S("DTAPAG"), S("2026-03-01")}});
    link(43, 4, {{S("IDIMP"), qint64(900)}, {S("NUMDETTIMP"), 1}, {S("IMPFIN"), qint64(30000)}, {S("IMPPAG"), qint64(9999)}});
    // a cancelled note lowers nothing
    invoice(6, 30000);
    invoice(7, -10000, {{S("IDFATTCRED"), 6}, {S("DTAANN"), S("2026-02-01")}});
    invoice(8, 12000);
    link(81, 8, {{S("IDREV"), revenueOrder}, {S("NUMDETTREV"), 1}, {S("IMPFIN"), qint64(12000)}, {S("IMPPAG"), qint64(5000)}});

    const struct {
        qint64 invoice, paid, outstanding;
        const char* why;
    } cases[] = {
        {1, 0, 100000, "nothing paid"},
        {2, 10000, 0, "cancelled"},
        {3, 0, 0, "a negative total"},
        {4, 21000, 80000 - 5000 - 21000, "its note and what the order and the hand paid"},
        {6, 0, 30000, "its note was cancelled"},
        {8, 5000, 7000, "a collection order"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(field("PAGATO", c.invoice).toLongLong(), c.paid) << c.why;
        EXPECT_EQ(field("DAPAGARE", c.invoice).toLongLong(), c.outstanding) << c.why;
    }
    // the payments dialog lists the order's payment, fixed, and the one recorded by hand
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM VWFRMCIFATTDETTPAG WHERE IDFATT = 4")), S("2"));
    EXPECT_EQ(value(S("SELECT FLMODIFICAB FROM VWFRMCIFATTDETTPAG WHERE IDFATFIN = 41")), S("N"));
    EXPECT_EQ(value(S("SELECT FLMODIFICAB FROM VWFRMCIFATTDETTPAG WHERE IDFATFIN = 42")), S("S"));
    EXPECT_EQ(value(S("SELECT DESESTESA FROM VWFRMCIFATTDETTPAG WHERE IDFATFIN = 42")).section(LangSeparator, 0, 0), S("Pagamento diretto"));
}

TEST_F(InvoiceSchemaDb, TheSlipsCodesAndThePaymentMethodShown)
{
    SqlRunner(body->connection()).exec(S("DELETE FROM CFOPZIONI WHERE DESOPZIONE = 'CODSIA'"));
    insert(S("CFOPZIONI"), {{S("DESOPZIONE"), S("CODSIA")}, {S("OPZIONE"), S("A1B2C")}});
    invoice(123, 1000);
    invoice(124, 1000, {{S("IDMODALITAPAG"), 2}});
    EXPECT_EQ(field("CODFATT", 123), S("SE00000000000123"));
    EXPECT_EQ(field("CODSIA", 123), S("A1B2C"));
    // without a method of its own the invoice shows the default one
    EXPECT_EQ(field("DESMODALITAPAG", 123).section(LangSeparator, 0, 0), S("Bonifico bancario a 30 giorni"));
    EXPECT_EQ(field("DESMODALITAPAG", 124).section(LangSeparator, 0, 0), S("Rimessa diretta"));
    EXPECT_EQ(field("CODMODPAGXML", 124), S("MP01"));
    SqlRunner(body->connection()).exec(S("UPDATE CIMODALITAPAG SET FLDEFAULT = 'N'"));
    EXPECT_EQ(field("DESMODALITAPAG", 123), S("<null>"));
    // the years of the list, latest first, and the entry of the invoices not yet protocolled
    invoice(125, 1000, {{S("DTAREG"), S("2025-12-30")}});
    invoice(126, 1000, {{S("DTAREG"), S("2026-01-02")}});
    QStringList years;
    QSqlQuery q = SqlRunner(body->connection()).query(S("SELECT ESERREG FROM VWFRMCIFATTESER ORDER BY 1 DESC"));
    while (q.next())
        years << q.value(0).toString();
    EXPECT_EQ(years, (QStringList{S("2026"), S("2025"), QString()}));
}

} // namespace
