// The economic statements on the engine of the run: the conto economico formed from the year's journal
// (of the body and of one centre), corrected under lock and printed again from the corrections; the
// conto del patrimonio with its opening balances and its two kinds of variations; the reconciliation
// locked per year and side; and the certificates' body lines.

#include "database/economic/statements/StatementsDatabase.h"
#include "database/movements/MovementsDatabase.h"
#include "database/engine/Call.h"
#include "database/engine/Sql.h"
#include "testing/BodyFixture.h"
#include "testing/SqlRows.h"

#include <gtest/gtest.h>
#include <memory>

using namespace corvan;
using namespace corvan::db;

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

class StatementsDb : public ::testing::Test {
protected:
    // Runs once, ahead of the first SetUp, so the modules are declared before any BodyFixture is
    // created.
    static void SetUpTestSuite()
    {
        RegisterMovementsDatabase();
        RegisterEconomicStatementsDatabase();
    }
    // Each test gets its own body with the same small journal, so amounts expected below can be
    // traced back to these entries. In 2024 revenue A1 is 100000 cents and cost E1 is 40000; the
    // building A2 rises by 500000 and falls by 30000.
    void SetUp() override
    {
        body = std::make_unique<corvan::testing::BodyFixture>();
        SqlRunner sql(body->connection());
        sql.exec(L("INSERT INTO CFCENTRIDICOSTORICAVO (CODCDC, DESCDC) VALUES ('0010', 'Anagrafe')"));
        // a service paid for a commitment, half of it on the registry office; a tax revenue; a
        // building bought; the closing entry, which the statements leave out; a year after
        entry(1, 2024, 6);
        // This line gets the id 90011 (90000 + 1 * 10 + 1), which the CEPRINOTCDC rows below name
        // directly. They split its 40000 into 20000 for centre 0010 and 20000 for '0'; changing
        // the entry or line number here would detach the split.
        line(1, 1, "D", "E1", "10", 40000);
        line(1, 2, "A", "RATP", "100", 40000);
        sql.exec(L("INSERT INTO CEPRINOTCDC (IDRIGHEPRINOT, CODCDC, IMPORTO, TMSLOCK) VALUES (90011, '0010', 20000, 'x'), (90011, '0', 20000, 'x')"));
        entry(2, 2024, 1);
        line(2, 1, "A", "A1", "1", 100000);
        line(2, 2, "D", "RATA", "100", 100000);
        // (each entry balances: the other side on an account outside the chart, which no statement reads)
        entry(3, 2024, 8);
        line(3, 1, "D", "A2", "2", 500000);
        line(3, 2, "A", "ZZ", "1", 500000);
        entry(4, 2024, 11);
        line(4, 1, "A", "A2", "2", 30000);
        line(4, 2, "D", "ZZ", "1", 30000);
        // Credits E1 with the same 40000 that entry 1 debits. Were this entry counted, the cost
        // would fall to zero and the result would be 100000 instead of 60000. The
        // CESCRITCHIUSAPERT row below marks it by its id 9005, that is 9000 + 5.
        entry(5, 2024, 12);
        line(5, 1, "A", "E1", "10", 40000);
        line(5, 2, "D", "ZZ", "1", 40000);
        sql.exec(L("INSERT INTO CESCRITCHIUSAPERT (IDPRIMANOTA, FLTIPO, ESER) VALUES (9005, 'I', 2024)"));
        // An entry of the following year on the same ledger and account: if the year filter
        // failed, E1 would show 40999 instead of 40000.
        entry(6, 2025, 11);
        line(6, 1, "D", "E1", "10", 999);
        line(6, 2, "A", "ZZ", "1", 999);
    }
    // The id is 9000 plus the entry number; line() builds the same value for its foreign key, so
    // an entry is added before its lines.
    void entry(int id, int year, int phase)
    {
        SqlRunner(body->connection())
            .exec(L("INSERT INTO CEPRIMANOTA (IDPRIMANOTA, ESER, NUMREG, DATAREG, IDFASEBILFIN, FLTIPOREG, TMSLOCK) VALUES (?, ?, ?, ?, ?, '0', 'x')"),
                  {9000 + id, year, id, L("%1-06-30").arg(year), phase});
    }
    void line(int entryId, int n, const char* side, const char* ledger, const char* account, qint64 cents)
    {
        const bool debit = *side == 'D';
        SqlRunner(body->connection())
            .exec(L("INSERT INTO CERIGHEPRINOT (IDRIGHEPRINOT, IDPRIMANOTA, NUMELEM, MASTRODARE, CONTODARE, IMPORTODARE, MASTROAVERE, "
                    "CONTOAVERE, IMPORTOAVERE, TMSLOCK) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 'x')"),
                  {90000 + entryId * 10 + n, 9000 + entryId, n, debit ? QVariant(L(ledger)) : QVariant(), debit ? QVariant(L(account)) : QVariant(),
                   debit ? cents : 0, debit ? QVariant() : QVariant(L(ledger)), debit ? QVariant() : QVariant(L(account)), debit ? 0 : cents});
    }
    // Runs a package function as a client would, with all arguments as text. The placeholder <SES>
    // becomes the code of the given session, or of the fixture's own when session is 0, so one
    // argument list can be sent by two competing sessions. The list is taken by value, so the
    // caller's copy keeps its placeholder.
    CallResult call(const char* package, const char* fn, QStringList args, qint64 session = 0)
    {
        for (QString& a : args)
            if (a == QLatin1String("<SES>"))
                a = QString::number(session ? session : body->sessionCode());
        return ExecuteCall(body->connection(), body->bodyUser(), L(package), L(fn), args);
    }
    // Gives one text per row with the fields joined by "|" and null shown as "-", which lets the
    // expectations tell a missing amount from a zero.
    QStringList rows(const QString& sql, const QVariantList& values = {})
    {
        return corvan::testing::RowTexts(body->connection(), sql, values, L("-"));
    }
    // The print rows of the conto economico that carry an amount: line, partial, total, overall.
    QStringList incomePrint(const char* centre)
    {
        return rows(L("SELECT IDCESTCONTOEC, PARZIALE, TOTALE, COMPLESSIVO FROM CESTAMPACONTOEC WHERE ESER = 2024 AND ") +
                    (centre ? L("CODCDC = '%1'").arg(L(centre)) : L("CODCDC IS NULL")) +
                    L(" AND COALESCE(PARZIALE, 0) + COALESCE(TOTALE, 0) + COALESCE(COMPLESSIVO, 0) <> 0 ORDER BY IDCESTCONTOEC"));
    }
    // Deletes before inserting so that a single row answers the lookup. The delete compares with
    // UPPER(DESOPZIONE), so the name has to be passed in capitals.
    void option(const char* name, const char* value)
    {
        SqlRunner sql(body->connection());
        sql.exec(L("DELETE FROM CFOPZIONI WHERE UPPER(DESOPZIONE) = ?"), {L(name)});
        sql.exec(L("INSERT INTO CFOPZIONI (DESOPZIONE, OPZIONE) VALUES (?, ?)"), {L(name), L(value)});
    }
    std::unique_ptr<corvan::testing::BodyFixture> body;
};

TEST_F(StatementsDb, TheIncomeStatementIsFormedFromTheYearsJournalOfTheBodyOrOfACentre)
{
    struct Case {
        const char* centre;
        QStringList accounts; // ledger/account amount, non-zero only
        QStringList print;
    };
    const Case cases[] = {
        // revenue 1000 on line 2, cost 400 on line 16; the closing entry and 2025 do not count
        {nullptr, {L("A1|1|100000"), L("E1|10|40000")},
         {L("2|-|100000|-"), L("11|-|100000|-"), L("16|-|40000|-"), L("21|-|40000|-"), L("22|-|-|60000"), L("28|-|-|60000"), L("50|-|-|60000")}},
        // the centre's share of the split line alone
        {"0010", {L("E1|10|20000")}, {L("16|-|20000|-"), L("21|-|20000|-"), L("22|-|-|-20000"), L("28|-|-|-20000"), L("50|-|-|-20000")}},
    };
    for (const Case& c : cases) {
        // "S" forms the accounts anew from the journal before printing; "N", used in the next
        // test, prints from the accounts as stored. An empty centre means the whole body, and "?"
        // stands in the place of an output value.
        const CallResult r = call("pkEcon", "fnCEStampaContoEconomico", {L("2024"), c.centre ? L(c.centre) : QString(), L("S"), L("?")});
        ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
        EXPECT_EQ(rows(L("SELECT MASTRO, CONTO, IMPORTO FROM VWFRMCECECDESCONTO WHERE ESER = 2024 AND IMPORTO <> 0 AND ") +
                       (c.centre ? L("CODCDC = '%1'").arg(L(c.centre)) : L("CODCDC IS NULL")) + L(" ORDER BY MASTRO")),
                  c.accounts)
            << (c.centre ? c.centre : "body");
        EXPECT_EQ(incomePrint(c.centre), c.print) << (c.centre ? c.centre : "body");
    }
    // forming the body again leaves the centre's statement as it was
    ASSERT_EQ(call("pkEcon", "fnCEStampaContoEconomico", {L("2024"), QString(), L("S"), L("?")}).result, 1);
    EXPECT_EQ(incomePrint("0010").size(), 5);

    const CallResult unknown = call("pkEcon", "fnCEStampaContoEconomico", {L("2024"), L("0999"), L("S"), L("?")});
    EXPECT_EQ(unknown.result, 0);
    EXPECT_EQ(unknown.errDiag, L("Il centro di costo 0999 non esiste."));
}

TEST_F(StatementsDb, ACorrectionUnderLockIsWhatThePrintRowsShowAfterwards)
{
    ASSERT_EQ(call("pkEcon", "fnCEStampaContoEconomico", {L("2024"), QString(), L("S"), L("?")}).result, 1);
    // The stamp read here is what the lock call compares: a lock is granted only to a caller that
    // has seen the row in its present state.
    const QString stamp = rows(L("SELECT TMSLOCK FROM CECEC WHERE ESER = 2024 AND MASTRO = 'E1' AND CODCDC IS NULL")).value(0);
    const QStringList key{L("2024"), L("E1"), L("10"), QString()};
    // no lock, no change; a stale stamp, no lock; another session's lock refuses this one
    EXPECT_EQ(call("pkEcon", "fnCECecUpd", key + QStringList{L("123,45"), L("<SES>")}).result, 0);
    EXPECT_EQ(call("pkEcon", "fnCECecRlkDph", key + QStringList{L("<SES>"), L("old"), QString()}).result, 0);
    const qint64 other = body->openSession();
    ASSERT_EQ(call("pkEcon", "fnCECecRlkDph", key + QStringList{L("<SES>"), stamp, QString()}, other).result, 1);
    EXPECT_EQ(call("pkEcon", "fnCECecRlkDph", key + QStringList{L("<SES>"), stamp, QString()}).result, 0);
    // Releasing without a change leaves the stamp as it was, so the first session can then take
    // the lock with the value it read at the start.
    ASSERT_EQ(call("pkEcon", "fnCECecRls", key + QStringList{L("<SES>")}, other).result, 1);

    ASSERT_EQ(call("pkEcon", "fnCECecRlkDph", key + QStringList{L("<SES>"), stamp, QString()}).result, 1);
    const CallResult upd = call("pkEcon", "fnCECecUpd", key + QStringList{L("123,45"), L("<SES>")});
    ASSERT_EQ(upd.result, 1) << upd.errDiag.toStdString();
    ASSERT_EQ(call("pkEcon", "fnCEStampaContoEconomico", {L("2024"), QString(), L("N"), L("?")}).result, 1);
    EXPECT_EQ(incomePrint(nullptr).value(2), L("16|-|12345|-"));
    EXPECT_EQ(incomePrint(nullptr).value(6), L("50|-|-|87655"));

    // the reset zeroes the printed amounts only
    ASSERT_EQ(call("pkEcon", "fnCEStampaContoEcAzzera", {L("2024"), QString(), L("<SES>")}).result, 1);
    EXPECT_TRUE(incomePrint(nullptr).isEmpty());
    // the headings stay without amounts
    EXPECT_EQ(rows(L("SELECT COUNT(*) FROM CESTAMPACONTOEC WHERE ESER = 2024 AND CODCDC IS NULL AND PARZIALE IS NULL AND TOTALE IS NULL "
                     "AND COMPLESSIVO IS NULL")).value(0), L("8"));
    EXPECT_EQ(rows(L("SELECT IMPORTO FROM CECEC WHERE ESER = 2024 AND MASTRO = 'E1' AND CODCDC IS NULL")).value(0), L("12345"));

    // an approved year changes no more; "N" of a year not formed says so
    option("ESERCONSCHIUSO", "2024");
    const CallResult closed = call("pkEcon", "fnCEStampaContoEconomico", {L("2024"), QString(), L("N"), L("?")});
    EXPECT_EQ(closed.errDiag, L("L'esercizio 2024 è approvato: i suoi prospetti non possono essere modificati."));
    EXPECT_EQ(call("pkEcon", "fnCEStampaContoEconomico", {L("2026"), QString(), L("N"), L("?")}).errDiag,
              L("Il conto economico dell'esercizio 2026 non è stato ancora formato."));
}

TEST_F(StatementsDb, ALedgerWithoutItsLineStopsTheFormation)
{
    SqlRunner(body->connection()).exec(L("DELETE FROM CERIGHEMASTRI WHERE MASTRO = 'E1'"));
    const CallResult r = call("pkEcon", "fnCEStampaContoEconomico", {L("2024"), QString(), L("S"), L("?")});
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.errDiag, L("Il mastro E1 non è collegato a una riga del conto economico: collegarlo prima di formare il prospetto."));
    EXPECT_EQ(rows(L("SELECT COUNT(*) FROM CECEC")).value(0), L("0"));
}

TEST_F(StatementsDb, TheBalanceSheetCarriesTheYearBeforeAndSplitsItsVariations)
{
    // the year before closed the building at 2000
    SqlRunner(body->connection())
        .exec(L("INSERT INTO CECONTPATR (ESER, MASTRO, CONTO, IMPPAR, IMPCONSINI, IMPVARFINAUM, IMPVARFINDIM, IMPALTRVARAUM, IMPALTRVARDIM, TMSLOCK) "
                "VALUES (2023, 'A2', '2', 0, 150000, 60000, 10000, 0, 0, 'x')"));
    ASSERT_EQ(call("pkEcon", "fnCEStampaContoPatrimoniale", {L("2024"), L("S"), L("?")}).result, 1);
    // initial, financial +, financial -, other +, other -
    EXPECT_EQ(rows(L("SELECT MASTRO, IMPCONSINI, IMPVARFINAUM, IMPVARFINDIM, IMPALTRVARAUM, IMPALTRVARDIM FROM VWFRMCECONTPATRDESCONTO "
                     "WHERE ESER = 2024 AND MASTRO IN ('A2', 'RATA', 'RATP') ORDER BY MASTRO")),
              (QStringList{L("A2|200000|500000|0|0|30000"), L("RATA|0|100000|0|0|0"), L("RATP|0|40000|0|0|0")}));
    EXPECT_EQ(rows(L("SELECT IDCESTCONTPATR, FLATTPASS, IMPCONSFIN FROM (SELECT CASE WHEN IDCESTCONTPATR < 770 THEN 'A' ELSE 'P' END AS FLATTPASS, "
                     "a.* FROM VWPRNCESTAMPACONTPATR a) x WHERE ESER = 2024 AND IDCESTCONTPATR IN (40, 60, 650, 760, 770, 1130, 1160) "
                     "ORDER BY IDCESTCONTPATR")),
              (QStringList{L("40|A|670000"), L("60|A|670000"), L("650|A|100000"), L("760|A|770000"), L("770|P|-"), L("1130|P|40000"),
                           L("1160|P|40000")}));

    // the six amounts of a correction, in their order
    const QString stamp = rows(L("SELECT TMSLOCK FROM CECONTPATR WHERE ESER = 2024 AND MASTRO = 'A2'")).value(0);
    const QStringList key{L("2024"), L("A2"), L("2")};
    ASSERT_EQ(call("pkEcon", "fnCEContPatrRlkDph", key + QStringList{L("<SES>"), stamp, QString()}).result, 1);
    // Six different amounts make a swapped pair of columns visible: 1 to 6 must be stored as 100
    // to 600 cents, each in its place.
    ASSERT_EQ(call("pkEcon", "fnCEContPatrUpd", key + QStringList{L("1"), L("2"), L("3"), L("4"), L("5"), L("6"), L("<SES>")}).result, 1);
    EXPECT_EQ(rows(L("SELECT IMPPAR, IMPCONSINI, IMPVARFINAUM, IMPVARFINDIM, IMPALTRVARAUM, IMPALTRVARDIM FROM CECONTPATR WHERE ESER = 2024 AND MASTRO = 'A2'")),
              QStringList{L("100|200|300|400|500|600")});
    // The same update is refused the second time because the first one used up the lock; a further
    // change needs a new lock with the row's new stamp.
    EXPECT_EQ(call("pkEcon", "fnCEContPatrUpd", key + QStringList{L("1"), L("2"), L("3"), L("4"), L("5"), L("6"), L("<SES>")}).result, 0);
}

TEST_F(StatementsDb, TheReconciliationIsLockedWholePerYearAndSide)
{
    // An empty side forms both, E and S, as the next query confirms.
    ASSERT_EQ(call("pkStampeChiusura", "fnCFStampaProspConcilForm", {L("2024"), QString(), L("<SES>")}).result, 1);
    EXPECT_EQ(rows(L("SELECT DISTINCT APP FROM CFSTAMPAPROSPCONCIL WHERE ESER = 2024 ORDER BY APP")), (QStringList{L("E"), L("S")}));
    const QString line = rows(L("SELECT MIN(NUMRIGA) FROM CFSTAMPAPROSPCONCIL WHERE ESER = 2024 AND APP = 'S' AND FLMODIFICA = 'S'")).value(0);
    ASSERT_FALSE(line.isEmpty());
    // The values are written in the order of the table's columns, leaving out DES and ending with
    // the session. The first call comes before any lock is taken and has to fail; the same list
    // succeeds later under the lock. "A & B" is chosen for its ampersand, which the certificate
    // has to escape.
    QStringList upd{L("2024"), L("S"), line, L("10"), L("1"), L("2"), L("3"), L("4"), L("5"), L("CE 16"), L("13"), L("nota"),
                    L("A & B"), L("0"), QString(), L("0"), L("<SES>")};
    ASSERT_EQ(upd.size(), 17);
    EXPECT_EQ(call("pkStampeChiusura", "fnCFStampaProspConcilUpd", upd).result, 0);
    const qint64 other = body->openSession();
    const QStringList lock{L("2024"), L("S"), L("S"), L("<SES>"), QString(), QString()};
    ASSERT_EQ(call("pkStampeChiusura", "fnCFStampaProspConcilRLkDph", lock, other).result, 1);
    EXPECT_EQ(call("pkStampeChiusura", "fnCFStampaProspConcilRLkDph", lock).result, 0);
    // the other side is free; forming the locked one is refused
    EXPECT_EQ(call("pkStampeChiusura", "fnCFStampaProspConcilForm", {L("2024"), L("S"), L("<SES>")}).result, 0);
    ASSERT_EQ(call("pkStampeChiusura", "fnCFStampaProspConcilRls", {L("2024"), L("S"), L("<SES>")}, other).result, 1);

    ASSERT_EQ(call("pkStampeChiusura", "fnCFStampaProspConcilRLkDph", lock).result, 1);
    ASSERT_EQ(call("pkStampeChiusura", "fnCFStampaProspConcilUpd", upd).result, 1);
    EXPECT_EQ(call("pkStampeChiusura", "fnCFStampaProspConcilUpd", QStringList(upd).replaceInStrings(line, L("999"))).result, 0);
    ASSERT_EQ(call("pkStampeChiusura", "fnCFStampaProspConcilAzzera", {L("2024"), L("S"), L("<SES>")}).result, 1);
    // The reset clears amounts such as the 10 and the 13 entered above, while the typed references
    // "CE 16" and "A & B" survive it.
    EXPECT_EQ(rows(L("SELECT IMPACCIMP, IMPRATEIFIN, IMPCESOMMA, RIFCE, RIFCPATTIVO FROM CFSTAMPAPROSPCONCIL WHERE ESER = 2024 AND APP = 'S' AND NUMRIGA = ?"),
                   {line}),
              QStringList{L("0|0|0|CE 16|A & B")});

    // the certificate's line escapes the reference
    const CallResult xml = call("pkStampeXML", "fnVWXMLProspConc", {L("2024"), L("S"), L("<SES>"), L("?")});
    ASSERT_EQ(xml.result, 1) << xml.errDiag.toStdString();
    // The function returns in its output argument the name to select the lines from; its position
    // among the values is that of the "?", here index 3 and in the other two certificates index 2.
    const QStringList lines = rows(L("SELECT RIGAXML FROM ") + xml.values.value(3));
    EXPECT_TRUE(lines.join(L("\n")).contains(L("<RiferimentoAttivo>A &amp; B</RiferimentoAttivo>"))) << lines.join(L("\n")).toStdString();
}

TEST_F(StatementsDb, TheCertificatesBodyLinesFollowThePrintRows)
{
    ASSERT_EQ(call("pkEcon", "fnCEStampaContoEconomico", {L("2024"), QString(), L("S"), L("?")}).result, 1);
    ASSERT_EQ(call("pkEcon", "fnCEStampaContoPatrimoniale", {L("2024"), L("S"), L("?")}).result, 1);
    const CallResult ce = call("pkStampeXML", "fnVWXMLContoEcon", {L("2024"), L("<SES>"), L("?")});
    ASSERT_EQ(ce.result, 1) << ce.errDiag.toStdString();
    const QStringList lines = rows(L("SELECT RIGAXML FROM ") + ce.values.value(2));
    // The first certificate line is code 2, not 1, because a heading without amounts gets no line.
    // The tag follows the print column: Totale for the Total and Item amounts, Complessivo for the
    // result.
    EXPECT_EQ(lines.value(0), L("\t<Voce Codice=\"2\"><Totale>1000,00</Totale></Voce>"));
    EXPECT_EQ(lines.last(), L("\t<Voce Codice=\"50\"><Complessivo>600,00</Complessivo></Voce>"));
    const CallResult cp = call("pkStampeXML", "fnVWXMLContoPatr", {L("2024"), L("<SES>"), L("?")});
    ASSERT_EQ(cp.result, 1);
    // Zero amounts are written out as 0,00 here, and the closing balance is 0 + 400 = 400,00. The
    // year 2030 below was never formed, so its certificate is refused.
    EXPECT_TRUE(rows(L("SELECT RIGAXML FROM ") + cp.values.value(2)).contains(
        L("\t<Voce Codice=\"1130\" Sezione=\"P\"><ImportoParziale>0,00</ImportoParziale><ConsistenzaIniziale>0,00</ConsistenzaIniziale>"
          "<VariazioniFinanziarioPiu>400,00</VariazioniFinanziarioPiu><VariazioniFinanziarioMeno>0,00</VariazioniFinanziarioMeno>"
          "<VariazioniAltreCausePiu>0,00</VariazioniAltreCausePiu><VariazioniAltreCauseMeno>0,00</VariazioniAltreCauseMeno>"
          "<ConsistenzaFinale>400,00</ConsistenzaFinale></Voce>")));
    EXPECT_EQ(call("pkStampeXML", "fnVWXMLContoEcon", {L("2030"), L("<SES>"), L("?")}).result, 0);
}

} // namespace
