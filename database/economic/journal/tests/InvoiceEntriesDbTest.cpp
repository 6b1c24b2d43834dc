// The entries of the invoices linked to commitment details, made through the invoice form's link
// functions: the invoice books the part of the detail it covers, the detail the rest, so that the
// cost counts once; the invoice cancelled gives its part back to the detail.

#include "database/economic/journal/JournalDatabase.h"
#include "database/invoices/tests/InvoicesDbFixture.h"
#include "database/login/LoginDatabase.h"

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
    QString invoice;
};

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

} // namespace
