// The entries of the invoices linked to commitment and assessment details, made through the invoice
// form's link functions and the payments dialog's: the invoice books the part of the detail it covers,
// the detail the rest, so that the cost counts once; the invoice cancelled, or a link changed or
// removed, gives its part back to the detail; a sale's VAT is owed to the State; a cost paid by an
// order is deferred once, from the invoice that carries it.

#include "database/economic/journal/JournalDatabase.h"
#include "database/invoices/tests/InvoicesDbFixture.h"
#include "database/login/LoginDatabase.h"

#include <QMap>

using namespace corvan;
using namespace corvan::db;
using namespace corvan::db::testing;

namespace {

class InvoiceEntriesDb : public InvoicesDb {
protected:
    static void SetUpTestSuite()
    {
        InvoicesDb::SetUpTestSuite();
        RegisterLoginDatabase();
        RegisterEconomicJournalDatabase();
    }
    void SetUp() override
    {
        InvoicesDb::SetUp();
        const CallResult reg = call(S("PkContGEN"), S("fnCfAnagCapIns"),
                                    {S("S"), S("9901"), S("1"), S("Servizi"), S("B1"), S("9"), S("A2"), S("2"), S("N"), kSes, S("?")});
        ASSERT_EQ(reg.result, 1) << reg.errDiag.toStdString();
        insert(S("CFCAPITOLIPEG"), {{S("IDCAPITOLO"), 9901}, {S("ESER"), 2026}, {S("APP"), S("S")}, {S("CAP"), 9901}, {S("ART"), 1},
                                    {S("UEB"), S("1010203")}, {S("CODCDR"), codCdr.toLongLong()}, {S("STANZINI"), qint64(10000000)}});
        SqlRunner(body->connection()).exec(S("UPDATE CFIMPEGNI SET IDCAPITOLO = 9901 WHERE IDIMP = 101"));
        const QString centre = value(S("SELECT NUMCDR FROM CFCENTRIRESPONSABILITA WHERE CODCDR = ?"), {codCdr.toLongLong()});
        if (value(S("SELECT COUNT(*) FROM CFSEZIVACDR WHERE IDSEZIVA = 1 AND NUMCDR = ?"), {centre.toLongLong()}) == QLatin1String("0"))
            insert(S("CFSEZIVACDR"), {{S("IDSEZIVA"), 1}, {S("NUMCDR"), centre.toLongLong()}});
        invoice = saved({}, "819,67"); // 1.000,00 with its VAT
    }
    // The lines of the entry of a source row, "side ledger/account amount ...", after its phase.
    QString entryOf(const QString& table, const QString& where)
    {
        const QString id = value(S("SELECT IDPRIMANOTA FROM %1 WHERE %2").arg(table, where));
        if (id == QLatin1String("<null>"))
            return QString();
        QStringList out{value(S("SELECT IDFASEBILFIN FROM CEPRIMANOTA WHERE IDPRIMANOTA = ?"), {id}) + S(":")};
        QSqlQuery q = SqlRunner(body->connection())
                          .query(S("SELECT CASE WHEN MASTRODARE IS NULL THEN 'A' ELSE 'D' END, COALESCE(MASTRODARE, MASTROAVERE), "
                                   "COALESCE(CONTODARE, CONTOAVERE), COALESCE(IMPORTODARE, 0) + COALESCE(IMPORTOAVERE, 0) FROM CERIGHEPRINOT "
                                   "WHERE IDPRIMANOTA = ? ORDER BY NUMELEM"),
                                 {id});
        while (q.next())
            out << S("%1 %2/%3 %4").arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                        Amount::fromCents(q.value(3).toLongLong()).toWireText());
        return out.join(S(" "));
    }
    // A link of `invoiceId` on the levels named ("IDIMP", "101", "NUMDETTIMP", "1" ...), as the payments
    // dialog makes it; its id.
    QString link(const QString& invoiceId, const QMap<QString, QString>& levels, const char* amount)
    {
        QStringList args { invoiceId };
        for (const char* k : { "IDACC", "NUMDETTACC", "IDREV", "NUMDETTREV", "IDIMP", "NUMDETTIMP", "IDLIQ",
                 "NUMDETTLIQ", "IDMAND", "NUMDETTMAND" })
            args << levels.value(S(k));
        args << S("0") << S(amount) << QString() << QString() << kSes << S("S") << S("?");
        const CallResult r = invoices("fnCFFatFinIns", args);
        EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
        return r.values.value(args.size() - 1);
    }
    CallResult changeLink(
        const QString& id, const QString& invoiceId, const QMap<QString, QString>& levels, const char* amount)
    {
        QStringList args { id, invoiceId };
        for (const char* k : { "IDACC", "NUMDETTACC", "IDREV", "NUMDETTREV", "IDIMP", "NUMDETTIMP", "IDLIQ",
                 "NUMDETTLIQ", "IDMAND", "NUMDETTMAND" })
            args << levels.value(S(k));
        args << S("0") << S(amount) << QString() << QString() << kSes;
        return invoices("fnCFFatFinUpd", args);
    }
    // A ledger and its account in the chart, through the chart form's function.
    void account(const char* ledger, const char* nature, const char* account, const char* des)
    {
        for (const QStringList& a : { QStringList { S("1"), S("P"), S(nature), QString(), S(ledger), S(des),
                                          QString(), QString(), QString(), QString() },
                 QStringList { S("2"), S("P"), S(nature), QString(), S(ledger), QString(), S(account), S(des),
                     QString(), QString() } }) {
            const CallResult r = call(S("pkContGen"), S("fnMastriContiIns"), a + QStringList { kSes });
            ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
        }
    }
    QString invoice;
};

const QMap<QString, QString> kDetail { { QStringLiteral("IDIMP"), QStringLiteral("101") },
    { QStringLiteral("NUMDETTIMP"), QStringLiteral("1") } };

TEST_F(InvoiceEntriesDb, TheInvoiceBooksThePartOfTheDetailItCoversAndGivesItBackWhenCancelled)
{
    ASSERT_EQ(invoices("fnCaricaCFGeneraFatFin", {invoice, kSes}).result, 1);
    ASSERT_EQ(invoices("fnCFGeneraFatFinIns", {invoice, QString(), QString(), S("101"), S("1"), kSes, S("S")}).result, 1);
    const QString row = value(S("SELECT IDGENFATFIN FROM CFGENERAFATFIN WHERE IDFATT = ? AND NUMDETTIMP = 1"), {invoice.toLongLong()});
    ASSERT_EQ(invoices("fnCFGeneraFatFinUpd", {row, S("300,00"), kSes}).result, 1);
    const CallResult confirmed = invoices("fnConfCFGeneraFatFin", {invoice, kSes, S("?")});
    ASSERT_EQ(confirmed.result, 1) << confirmed.errDiag.toStdString();
    const QString link = S("IDFATT = ") + invoice;
    EXPECT_EQ(entryOf(S("CFFATFIN"), link), S("9: D B1/9 300,00 A A2/2 300,00"));
    EXPECT_EQ(entryOf(S("CFDETTIMPEGNI"), S("IDIMP = 101 AND NUMDETTIMP = 1")), S("6: D B1/9 700,00 A A2/2 700,00"));

    // the source-movement query of phase 9 reaches the invoice and its commitment detail
    EXPECT_EQ(value(S("SELECT f.IDIMP || '/' || f.NUMDETTIMP FROM CFFATFIN f JOIN CEPRIMANOTA p ON p.IDPRIMANOTA = f.IDPRIMANOTA "
                      "WHERE p.IDFASEBILFIN = 9")),
              S("101/1"));

    ASSERT_EQ(lockInvoice(invoice).result, 1);
    const CallResult cancelled = invoices("fnCIFattureAnnul", {invoice, S("15/03/2026"), S("Errore"), kSes});
    ASSERT_EQ(cancelled.result, 1) << cancelled.errDiag.toStdString();
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CEPRIMANOTA WHERE IDFASEBILFIN = 9")), S("0"));
    EXPECT_EQ(entryOf(S("CFDETTIMPEGNI"), S("IDIMP = 101 AND NUMDETTIMP = 1")), S("6: D B1/9 1000,00 A A2/2 1000,00"));
}

// A link changed outside the generation moves its entry with it: the detail books what no invoice
// covers, a new link makes its entry, a removed one takes it away.
TEST_F(InvoiceEntriesDb, ALinkMadeChangedOrRemovedByHandBooksWhatItCovers)
{
    const QString detail = S("IDIMP = 101 AND NUMDETTIMP = 1");
    const QString first = link(invoice, kDetail, "400,00");
    EXPECT_EQ(entryOf(S("CFFATFIN"), S("IDFATFIN = ") + first), S("9: D B1/9 400,00 A A2/2 400,00"));
    EXPECT_EQ(entryOf(S("CFDETTIMPEGNI"), detail), S("6: D B1/9 600,00 A A2/2 600,00"));

    const CallResult raised = changeLink(first, invoice, kDetail, "700,00");
    ASSERT_EQ(raised.result, 1) << raised.errDiag.toStdString();
    EXPECT_EQ(entryOf(S("CFFATFIN"), S("IDFATFIN = ") + first), S("9: D B1/9 700,00 A A2/2 700,00"));
    EXPECT_EQ(entryOf(S("CFDETTIMPEGNI"), detail), S("6: D B1/9 300,00 A A2/2 300,00"));

    const QString other = saved({}, "245,90"); // 300,00 with its VAT
    const QString second = link(other, kDetail, "300,00");
    EXPECT_EQ(entryOf(S("CFFATFIN"), S("IDFATFIN = ") + second), S("9: D B1/9 300,00 A A2/2 300,00"));
    EXPECT_EQ(entryOf(S("CFDETTIMPEGNI"), detail), QString()) << "the two invoices cover the whole detail";

    const CallResult removed = invoices("fnCFFatFinDel", { first, S("E"), kSes });
    ASSERT_EQ(removed.result, 1) << removed.errDiag.toStdString();
    EXPECT_EQ(entryOf(S("CFDETTIMPEGNI"), detail), S("6: D B1/9 700,00 A A2/2 700,00"));
    // every entry of the movements stands on a row, and the cost is the detail's, once
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CEPRIMANOTA p WHERE p.IDFASEBILFIN = 9 AND NOT EXISTS (SELECT 1 "
                      "FROM CFFATFIN f "
                      "WHERE f.IDPRIMANOTA = p.IDPRIMANOTA)")),
        S("0"));
    EXPECT_EQ(value(S("SELECT CAST(SUM(r.IMPORTODARE) AS BIGINT) FROM CERIGHEPRINOT r JOIN CEPRIMANOTA p ON "
                      "p.IDPRIMANOTA = r.IDPRIMANOTA "
                      "WHERE p.IDFASEBILFIN IN (6, 9) AND r.MASTRODARE = 'B1'")),
        S("100000"));
}

// A body invoices with VAT for its commercial activity only, and the VAT of its sales is owed to the
// State: the revenue is the taxable part.
TEST_F(InvoiceEntriesDb, ASalesVatIsADebtToTheStateNotRevenue)
{
    ASSERT_NO_FATAL_FAILURE(account("PPD2", "P", "100", "IVA a debito"));
    const CallResult reg = call(S("PkContGEN"), S("fnCfAnagCapIns"),
        { S("E"), S("9903"), S("1"), S("Vendite"), S("A2"), S("2"), S("A1"), S("1"), S("N"), kSes, S("?") });
    ASSERT_EQ(reg.result, 1) << reg.errDiag.toStdString();
    insert(S("CFCAPITOLIPEG"),
        { { S("IDCAPITOLO"), 9903 }, { S("ESER"), 2026 }, { S("APP"), S("E") }, { S("CAP"), 9903 },
            { S("ART"), 1 }, { S("UEB"), S("3010400") }, { S("CODCDR"), codCdr.toLongLong() },
            { S("STANZINI"), qint64(10000000) } });
    header(S("pkGestEntrateAcc"), S("CfAccertamenti"), S("CFACCERTAMENTI"), S("IDACC"), 401,
        { { S("NUMACC"), 9401 }, { S("IDCAPITOLO"), 9903 }, { S("DTAACC"), S("2026-03-01") } });
    const QString debtor = value(S("SELECT MIN(IDCREDDEB) FROM CFANAGRCREDDEB WHERE FLCREDDEB = 'D'"));
    const CallResult detail = call(S("pkGestEntrateAcc"), S("fnCfDettAccIns"),
        { S("401"), S("01/03/2026"), QString(), S("Servizio"), codCdr, debtor, QString(), S("1220,00"),
            S("N"), S("N"), kSes, S("?") });
    ASSERT_EQ(detail.result, 1) << detail.errDiag.toStdString();
    const QString sale = saved(
        { { S("FLACQVEN"), S("V") }, { S("IDSEZIVA"), S("2") }, { S("IDTIPDOC"), S("2") } }, "1000,00");
    const QString id = link(sale, { { S("IDACC"), S("401") }, { S("NUMDETTACC"), S("1") } }, "1220,00");
    EXPECT_EQ(entryOf(S("CFFATFIN"), S("IDFATFIN = ") + id),
        S("4: D A2/2 1220,00 A A1/1 1000,00 A PPD2/100 220,00"));
    // a part of the sale linked: the VAT in proportion
    const CallResult part
        = changeLink(id, sale, { { S("IDACC"), S("401") }, { S("NUMDETTACC"), S("1") } }, "610,00");
    ASSERT_EQ(part.result, 1) << part.errDiag.toStdString();
    EXPECT_EQ(
        entryOf(S("CFFATFIN"), S("IDFATFIN = ") + id), S("4: D A2/2 610,00 A A1/1 500,00 A PPD2/100 110,00"));
    EXPECT_EQ(entryOf(S("CFDETTACCERTAMENTI"), S("IDACC = 401 AND NUMDETTACC = 1")),
        S("1: D A2/2 610,00 A A1/1 610,00"));
}

// An order that pays an invoice whose competence runs into the next year: the invoice's entry carries
// the cost and is deferred; the order's, which settles the debt, defers nothing more.
TEST_F(InvoiceEntriesDb, ACostPaidByAnOrderIsDeferredOnceFromItsInvoice)
{
    const QString imp = S("pkGestSpeseImp"), mand = S("pkGestSpeseMand");
    SqlRunner(body->connection())
        .exec(S("UPDATE CFMANDATI SET IDLIQ = 202, IDIMP = 101, IDCAPITOLO = 9901 WHERE IDMAND = 302"));
    lock(mand, S("CfMandati"), S("CFMANDATI"), S("IDMAND"), 302, body->sessionCode());
    const CallResult paid = call(mand, S("fnCFDettMandatiIns"),
        { S("302"), S("202"), S("1"), S("03/03/2026"), QString(), S("Mandato"), codCdr, S("100,00"),
            QString(), QString(), kSes, S("S"), S("?") });
    ASSERT_EQ(paid.result, 1) << paid.errDiag.toStdString();
    link(invoice, kDetail, "1000,00");
    link(invoice,
        { { S("IDIMP"), S("101") }, { S("NUMDETTIMP"), S("1") }, { S("IDLIQ"), S("202") },
            { S("NUMDETTLIQ"), S("1") } },
        "100,00");
    link(invoice,
        { { S("IDIMP"), S("101") }, { S("NUMDETTIMP"), S("1") }, { S("IDLIQ"), S("202") },
            { S("NUMDETTLIQ"), S("1") }, { S("IDMAND"), S("302") }, { S("NUMDETTMAND"), S("1") } },
        "100,00");
    // 01/10/2026-31/03/2027 for the invoice and for the order that pays it: 90 of 182 days fall in 2027
    ASSERT_EQ(lockInvoice(invoice).result, 1);
    ASSERT_EQ(
        invoices("fnCIFatDtaInizDtaFineUpd", { invoice, S("01/10/2026"), S("31/03/2027"), kSes }).result, 1);
    lock(mand, S("CfMandati"), S("CFMANDATI"), S("IDMAND"), 302, body->sessionCode());
    ASSERT_EQ(call(mand, S("fnCFMandDtaInizDtaFineUpd"), { S("302"), S("01/10/2026"), S("31/03/2027"), kSes })
                  .result,
        1);

    EXPECT_EQ(
        value(S("SELECT COUNT(*) FROM VWFRMCESCRITCHIUSFIN WHERE ESER = 2026 AND FASEBILFIN = 'M'")), S("0"));
    const CallResult closing = call(S("pkEcon"), S("fnScritChiusura"), { S("2026"), S("F"), kSes });
    ASSERT_EQ(closing.result, 1) << closing.errDiag.toStdString();
    // the two links (900,00 and 100,00) deferred by their days; nothing from the order
    EXPECT_EQ(value(S("SELECT CAST(SUM(r.IMPORTODARE) AS BIGINT) FROM CERIGHEPRINOT r JOIN CESCRITCHIUSAPERT "
                      "k ON k.IDPRIMANOTA = r.IDPRIMANOTA "
                      "WHERE k.FLTIPO = 'F' AND r.MASTRODARE = 'RISA'")),
        S("49450"));
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CESCRITCHIUSAPERT k JOIN CFDETTMANDATI d ON d.IDPRIMANOTA = "
                      "k.IDPRIMANOTAORIG WHERE k.FLTIPO = 'F'")),
        S("0"));
}

} // namespace
