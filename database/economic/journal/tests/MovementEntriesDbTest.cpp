// The entries the server makes of the financial movements, made through the stored functions the
// movement forms call: one balanced entry per detail, variation and reduction on the accounts its
// chapter's link names, adjusted and removed with the movement, listed when the chapter has no link;
// the closing and the statements refused while the year holds an unbalanced entry; the number of a
// year's entries taken by twenty sessions at once.

#include "database/economic/journal/JournalDatabase.h"
#include "database/economic/statements/StatementsDatabase.h"
#include "database/expenditure/tests/MovementsDbFixture.h"
#include "database/login/LoginDatabase.h"

#include <QDate>
#include <QSet>
#include <QSqlQuery>

using namespace corvan;
using namespace corvan::db;
using namespace corvan::db::testing;

namespace {

// Builds a body whose chapters are linked to accounts, writes financial movements through the
// stored functions and compares the journal entries that appear with them. SetUp leaves a
// commitment, a settlement and a payment order as headers without details; a test adds details in
// that order, since each names the one before. The entry made is then found through the
// IDPRIMANOTA of the source row, and entryOf() turns it into one line of text. Later tests change,
// move, annul or delete the movement, or run the closing and the statements over its entries.
QString S(const char* s) { return QString::fromUtf8(s); }
const QString kImp = S("pkGestSpeseImp"), kLiq = S("PkGestSpeseLiq"), kMand = S("pkGestSpeseMand"), kEcon = S("pkEcon");
// Ids of the chapters made in SetUp, equal to their chapter numbers in the register: a cost
// chapter with a link, one without, and a revenue chapter.
constexpr qint64 kChapter = 9901, kBareChapter = 9902, kRevenueChapter = 9903;

class MovementEntriesDb : public MovementsDb {
protected:
    // The statements are registered besides the journal because some tests form the income
    // statement and the balance sheet from the entries.
    static void SetUpTestSuite()
    {
        MovementsDb::SetUpTestSuite();
        RegisterLoginDatabase();
        RegisterEconomicJournalDatabase();
        RegisterEconomicStatementsDatabase();
    }
    // Runs before each test, so the ids 101, 201 and 301 and the chapter links can be taken for
    // granted. The order is chart, chapter register, yearly chapters, then the movement headers
    // that refer to them.
    void SetUp() override
    {
        MovementsDb::SetUp();
        // Without the demo's movements the journal starts empty, which the exact counts of
        // entries() rely on.
        clearDemoMovements();
        // the treasury in the chart, and a service chapter linked to a cost and a debt
        for (const QStringList& a : {QStringList{S("1"), S("P"), S("A"), QString(), S("PAC4"), S("Tesoreria"), QString(), QString(), QString(), QString()},
                                     QStringList{S("2"), S("P"), S("A"), QString(), S("PAC4"), QString(), S("100"), S("Fondo di cassa"), QString(), QString()}}) {
            // The first row makes ledger PAC4 and the second its account 100, so the ledger goes
            // in before the account that belongs to it. Payments and collections are booked on
            // this account.
            const CallResult r = call(S("pkContGen"), S("fnMastriContiIns"), a + QStringList{kSes});
            ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
        }
        // The four codes are the link: cost B1/9 first, debt A2/2 second. A commitment debits the
        // first pair and credits the second.
        const CallResult reg = call(S("PkContGEN"), S("fnCfAnagCapIns"),
                                    {S("S"), S("9901"), S("1"), S("Servizi"), S("B1"), S("9"), S("A2"), S("2"), S("N"), kSes, S("?")});
        ASSERT_EQ(reg.result, 1) << reg.errDiag.toStdString();
        // The four link codes are empty, so the register accepts a chapter that gives the journal
        // no accounts to book on.
        const CallResult bare = call(S("PkContGEN"), S("fnCfAnagCapIns"),
                                     {S("S"), S("9902"), S("1"), S("Senza collegamento"), QString(), QString(), QString(), QString(), S("N"), kSes, S("?")});
        ASSERT_EQ(bare.result, 1) << bare.errDiag.toStdString();
        // For revenue the pairs read credit A2/2, then revenue A1/1. The credit account is the
        // same one the cost chapter uses for its debt.
        const CallResult revenue = call(S("PkContGEN"), S("fnCfAnagCapIns"),
                                        {S("E"), S("9903"), S("1"), S("Canoni"), S("A2"), S("2"), S("A1"), S("1"), S("N"), kSes, S("?")});
        ASSERT_EQ(revenue.result, 1) << revenue.errDiag.toStdString();
        // The yearly chapter and its register row meet on APP, CAP and ART, which is how a
        // movement's chapter reaches its link. The budget is in cents: 10000000 is 100.000,00,
        // well above the amounts used below.
        for (const auto& [id, app, cap] : {std::tuple{kChapter, "S", 9901}, {kBareChapter, "S", 9902}, {kRevenueChapter, "E", 9903}})
            insert(S("CFCAPITOLIPEG"), {{S("IDCAPITOLO"), id}, {S("ESER"), 2026}, {S("APP"), S(app)}, {S("CAP"), cap}, {S("ART"), 1},
                                        {S("UEB"), S("1010203")}, {S("CODCDR"), codCdr.toLongLong()}, {S("STANZINI"), qint64(10000000)}});
        // The headers form a chain, settlement 201 on commitment 101 and order 301 on settlement
        // 201, so each is made after the one it names. They have no details yet and therefore no
        // entries.
        header(kImp, S("CfImpegni"), S("CFIMPEGNI"), S("IDIMP"), 101, {{S("NUMIMP"), 1}, {S("IDCAPITOLO"), kChapter}, {S("DTAIMP"), S("2026-03-01")}});
        header(kLiq, S("CfLiquidazioni"), S("CFLIQUIDAZIONI"), S("IDLIQ"), 201, {{S("NUMLIQ"), 1}, {S("IDIMP"), 101}});
        header(kMand, S("CfMandati"), S("CFMANDATI"), S("IDMAND"), 301,
               {{S("NUMMAND"), 1}, {S("IDLIQ"), 201}, {S("IDCAPITOLO"), kChapter}, {S("DTAMAND"), S("2026-03-03")}});
    }
    CallResult commitmentDetail(const QString& amount, const QString& idImp = S("101"))
    {
        // The amount is passed as the form's text, such as "1000,00". The date is fixed at
        // 01/03/2026, which puts the entry in the year of the headers.
        return call(kImp, S("fnCFDettImpIns"), {idImp, S("01/03/2026"), QString(), S("Fornitura"), codCdr, subject, QString(), amount, S("N"),
                                                S("N"), kSes, S("?")});
    }
    // The entry of a source row, as "phase year: side ledger/account amount ..."; empty without one.
    QString entryOf(const QString& table, const QString& where)
    {
        // Table and condition are pasted into the SQL, so they must be literals of the test and
        // pick out one row. Any table with an IDPRIMANOTA will do, CEPRIMANOTA itself included.
        const QString id = value(S("SELECT IDPRIMANOTA FROM %1 WHERE %2").arg(table, where));
        if (id == QLatin1String("<null>"))
            return QString();
        QStringList out{value(S("SELECT IDFASEBILFIN || ' ' || ESER FROM CEPRIMANOTA WHERE IDPRIMANOTA = ?"), {id}) + S(":")};
        // A line fills one side only, so COALESCE picks the ledger and account that are there and
        // the sum of both amounts is the one amount. Ordering by NUMELEM keeps the text the same
        // from run to run, for example "6 2026: D B1/9 1000,00 A A2/2 1000,00".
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
    // Reads a plain count through the helper that returns an integer; no cents are involved.
    qint64 entries() { return cents(S("SELECT COUNT(*) FROM CEPRIMANOTA")); }
    // The commitment written whole through its entity, as the form saves it, with `column` set to `text`.
    CallResult updateCommitment(const QString& column, const QString& text)
    {
        // The argument list is built from the function's own declaration, each parameter taking
        // the column of the same name, so the commitment goes back unchanged except for one
        // column.
        const StoredFunction* fn = FindFunction(kImp, S("fnCfImpegniUpd"));
        QSqlQuery q = SqlRunner(body->connection()).query(S("SELECT * FROM CFIMPEGNI WHERE IDIMP = 101"));
        EXPECT_TRUE(q.next());
        QStringList args;
        for (const Param& p : fn->params) {
            // The session parameter has no column in the row, so it is kept away from q.value().
            const QVariant v = p.type == ParamType::Session ? QVariant() : q.value(p.name);
            // The chosen column is tested before null, which lets a test fill a column that is
            // still empty, as with the annulment date; empty text clears it again. Stored cents
            // and ISO dates are turned into the text the function takes, so 100000 becomes
            // "1000,00" and 2026-03-01 becomes 01/03/2026.
            if (p.type == ParamType::Session)
                args << kSes;
            else if (p.name == column)
                args << text;
            else if (v.isNull())
                args << QString();
            else if (p.type == ParamType::Amount)
                args << Amount::fromCents(v.toLongLong()).toWireText();
            else if (p.type == ParamType::Date)
                args << QDate::fromString(v.toString(), Qt::ISODate).toString(S("dd/MM/yyyy"));
            else
                args << v.toString();
        }
        const CallResult r = call(kImp, S("fnCfImpegniUpd"), args);
        // Locks the commitment again after a success, so that a test can call this twice in a row,
        // as the annulment test does.
        if (r.result == 1)
            lock(kImp, S("CfImpegni"), S("CFIMPEGNI"), S("IDIMP"), 101, body->sessionCode());
        return r;
    }
};

// One chain of movements is followed from commitment to payment. The settlement makes no entry of
// its own: commitment detail, payment, variation and reduction account for the four that exist
// before the last delete.
TEST_F(MovementEntriesDb, EachMovementMakesOneBalancedEntryOnItsChaptersLinkAndFollowsItsChanges)
{
    // Picks any decrease type usable for expenditure; a type with no FLAPP serves both sides of
    // the budget.
    const QString decrease = value(S("SELECT MIN(IDTIPOVAR) FROM CFTIPIVAR WHERE FLTIPOVAR = 'D' AND (FLAPP = 'S' OR FLAPP IS NULL)"));
    const QString detail = S("IDIMP = 101 AND NUMDETTIMP = 1");
    ASSERT_EQ(commitmentDetail(S("1000,00")).result, 1);
    // The leading "6 2026" is the entry's phase and year. The phase tells the source apart: 6 a
    // commitment detail, 7 its variation, 8 a payment, 10 a payment's reduction.
    EXPECT_EQ(entryOf(S("CFDETTIMPEGNI"), detail), S("6 2026: D B1/9 1000,00 A A2/2 1000,00"));
    ASSERT_EQ(call(kLiq, S("fnCFDettLiquidIns"), {S("201"), S("02/03/2026"), QString(), S("Liquidazione"), codCdr, S("600,00"), S("101"), S("1"),
                                                  kSes, S("?")}).result, 1);
    ASSERT_EQ(call(kMand, S("fnCFDettMandatiIns"), {S("301"), S("201"), S("1"), S("03/03/2026"), QString(), S("Mandato"), codCdr, S("250,00"),
                                                    QString(), QString(), kSes, S("S"), S("?")}).result, 1);
    EXPECT_EQ(entryOf(S("CFDETTMANDATI"), S("IDMAND = 301 AND NUMDETTMAND = 1")), S("8 2026: D A2/2 250,00 A PAC4/100 250,00"))
        << "a payment settles the chapter's debt from the treasury";
    // a decrease and a reduction turn their entries round
    ASSERT_EQ(call(kImp, S("fnCfStorniImpIns"), {S("101"), S("1"), QString(), S("Variazione"), codCdr, S("04/03/2026"), decrease, S("100,00"),
                                                 kSes, S("?")}).result, 1);
    // A decrease books the chapter's two accounts on opposite sides, so B1/9 ends at 1000,00 -
    // 100,00 without the first entry being touched.
    EXPECT_EQ(entryOf(S("CFSTORNIIMP"), detail + S(" AND NUMSTORNOIMP = 1")), S("7 2026: D A2/2 100,00 A B1/9 100,00"));
    ASSERT_EQ(call(kMand, S("fnCFStorniMandIns"), {S("301"), S("1"), S("2026"), QString(), S("1"), S("Storno"), codCdr, S("05/03/2026"),
                                                   S("50,00"), S("0"), kSes, S("?")}).result, 1);
    // The reduction puts 50,00 back into the treasury and reopens the same amount of debt.
    EXPECT_EQ(entryOf(S("CFSTORNIMAND"), S("IDMAND = 301 AND NUMDETTMAND = 1 AND NUMSTORNOMAND = 1")), S("10 2026: D PAC4/100 50,00 A A2/2 50,00"));
    // every entry balances, numbered 1 to 4 in the year
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CEPRIMANOTA WHERE ESER = 2026 AND NUMREG BETWEEN 1 AND 4")), S("4"));
    // This sum covers the whole journal and would hide two entries out of balance by opposite
    // amounts; the exact texts above are what show each one balanced.
    EXPECT_EQ(cents(S("SELECT COALESCE(SUM(COALESCE(IMPORTODARE, 0) - COALESCE(IMPORTOAVERE, 0)), 0) FROM CERIGHEPRINOT")), 0);

    // the detail changed: its entry follows, under the same number
    const QString number = value(S("SELECT p.NUMREG FROM CEPRIMANOTA p JOIN CFDETTIMPEGNI d ON d.IDPRIMANOTA = p.IDPRIMANOTA WHERE d.") + detail);
    ASSERT_EQ(call(kImp, S("fnCfDettImpUpd"), {S("101"), S("1"), S("01/03/2026"), QString(), S("Fornitura"), codCdr, subject, QString(), S("900,00"),
                                               S("N"), S("N"), kSes}).result, 1);
    EXPECT_EQ(entryOf(S("CFDETTIMPEGNI"), detail), S("6 2026: D B1/9 900,00 A A2/2 900,00"));
    // The same number after the change means the entry was rewritten in place and not deleted and
    // numbered anew.
    EXPECT_EQ(value(S("SELECT p.NUMREG FROM CEPRIMANOTA p JOIN CFDETTIMPEGNI d ON d.IDPRIMANOTA = p.IDPRIMANOTA WHERE d.") + detail), number);

    // the journal opened on the commitment lists its two entries; the source-movement query finds it
    const CallResult view = call(S("pkViewForm"), S("fnVwFRMPrimaNota"), {QString(), QString(), S("101"), QString(), QString(), QString(), kSes, S("?")});
    ASSERT_EQ(view.result, 1) << view.errDiag.toStdString();
    // Only the detail's entry and the variation's are listed; the payment's and its reduction's
    // hang on the order, not on the commitment.
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM ") + view.values.last()), S("2"));

    // the variation deleted takes its entry along
    ASSERT_EQ(call(kImp, S("fnCFStorniImpDel"), {S("101"), S("1"), S("1"), kSes}).result, 1);
    // Four entries less the variation's. The entries of the detail, the payment and its reduction
    // stay.
    EXPECT_EQ(entries(), 3);
}

// The revenue side mirrors the expenditure one: the assessment debits the credit account, and the
// collection order moves the collected part from there to the treasury.
TEST_F(MovementEntriesDb, AnAssessmentAndItsCollectionOrderBookTheCreditAndItsCollection)
{
    // The collection order's header names assessment 401, so the assessment is made first.
    header(S("pkGestEntrateAcc"), S("CfAccertamenti"), S("CFACCERTAMENTI"), S("IDACC"), 401,
           {{S("NUMACC"), 1}, {S("IDCAPITOLO"), kRevenueChapter}, {S("DTAACC"), S("2026-03-01")}});
    header(S("PkGestEntrateRev"), S("CfReversali"), S("CFREVERSALI"), S("IDREV"), 501,
           {{S("NUMREV"), 1}, {S("IDACC"), 401}, {S("IDCAPITOLO"), kRevenueChapter}, {S("DTAREV"), S("2026-03-02")}});
    ASSERT_EQ(call(S("pkGestEntrateAcc"), S("fnCfDettAccIns"), {S("401"), S("01/03/2026"), QString(), S("Canone"), codCdr, subject, QString(),
                                                                S("500,00"), S("N"), S("N"), kSes, S("?")}).result, 1);
    EXPECT_EQ(entryOf(S("CFDETTACCERTAMENTI"), S("IDACC = 401 AND NUMDETTACC = 1")), S("1 2026: D A2/2 500,00 A A1/1 500,00"));
    const CallResult order = call(S("PkGestEntrateRev"), S("fnCFDettRevIns"), {S("501"), S("401"), S("1"), S("02/03/2026"), QString(), S("Incasso"),
                                                                                codCdr, S("200,00"), QString(), QString(), kSes, S("?")});
    ASSERT_EQ(order.result, 1) << order.errDiag.toStdString();
    // Only 200,00 of the 500,00 is collected, so 300,00 stays open on A2/2.
    EXPECT_EQ(entryOf(S("CFDETTREVERSALI"), S("IDREV = 501 AND NUMDETTREV = 1")), S("3 2026: D PAC4/100 200,00 A A2/2 200,00"));
}

// A variation of a commitment's or an assessment's header weighs on the cost or the revenue as a
// detail's variation does, and its deletion takes its entry away.
TEST_F(MovementEntriesDb, AHeaderVariationBooksItsAmountAndLeavesWithItsDeletion)
{
    // Finds a variation type by its kind, "D" for a decrease or "A" for an increase, and by the
    // side of the budget, "S" or "E".
    const auto type = [&](const char* kind, const char* side) {
        return value(
            S("SELECT MIN(IDTIPOVAR) FROM CFTIPIVAR WHERE FLTIPOVAR = ? AND (FLAPP = ? OR FLAPP IS NULL)"),
            { S(kind), S(side) });
    };
    // IMPINI gives the header an amount of its own, 1000,00 in cents, which the header's variation
    // then cuts.
    header(kImp, S("CfImpegni"), S("CFIMPEGNI"), S("IDIMP"), 102,
        { { S("NUMIMP"), 2 }, { S("IDCAPITOLO"), kChapter }, { S("DTAIMP"), S("2026-03-01") },
            { S("IMPINI"), qint64(100000) } });
    ASSERT_EQ(commitmentDetail(S("1000,00"), S("102")).result, 1);
    const CallResult cut = call(kImp, S("fnCFStorniImpTestataIns"),
        { S("102"), S("0"), S("17/03/2026"), S("Riduzione"), type("D", "S"), S("400,00"), S("N"), QString(),
            S("N"), kSes, S("?") });
    ASSERT_EQ(cut.result, 1) << cut.errDiag.toStdString();
    // The commitment has this one variation, so the highest id is the one just made.
    const QString variation
        = value(S("SELECT MAX(IDSTORNOIMPTEST) FROM CFSTORNIIMPTESTATA WHERE IDIMP = 102"));
    // A header variation has the same phase, 7, and the same reversed accounts as a detail's
    // variation.
    EXPECT_EQ(entryOf(S("CFSTORNIIMPTESTATA"), S("IDSTORNOIMPTEST = ") + variation),
        S("7 2026: D A2/2 400,00 A B1/9 400,00"));
    // the journal opened on the commitment lists the detail's entry and the variation's
    const CallResult listed = call(S("pkViewForm"), S("fnVwFRMPrimaNota"),
        { QString(), QString(), S("102"), QString(), QString(), QString(), kSes, S("?") });
    ASSERT_EQ(listed.result, 1) << listed.errDiag.toStdString();
    // One text checks three things: two entries, the lowest phase 6 for the detail and the highest
    // phase 7 for the variation.
    EXPECT_EQ(value(S("SELECT COUNT(*) || ' ' || MIN(IDFASEBILFIN) || ' ' || MAX(IDFASEBILFIN) FROM %1").arg(listed.values.constLast())),
        S("2 6 7"));
    const CallResult formed
        = call(kEcon, S("fnCEStampaContoEconomico"), { S("2026"), QString(), S("S"), S("?") });
    ASSERT_EQ(formed.result, 1) << formed.errDiag.toStdString();
    // The row without a centre carries the account's total. B1/9 has 1000,00 in Dare and 400,00 in
    // Avere, so 60000 cents remain.
    EXPECT_EQ(cents(S("SELECT IMPORTO FROM CECEC WHERE ESER = 2026 AND MASTRO = 'B1' AND CONTO = '9' AND "
                      "CODCDC IS NULL")),
        60000)
        << "the commitment cut to 600,00 costs 600,00";
    // a change of its date moves the entry; its deletion takes the entry away
    ASSERT_EQ(call(kImp, S("fnCFStorniImpTestataUpd"),
                  { variation, S("0"), S("20/03/2026"), S("Riduzione"), kSes, S("?") })
                  .result,
        1);
    EXPECT_EQ(value(S("SELECT p.DATAREG FROM CEPRIMANOTA p JOIN CFSTORNIIMPTESTATA v ON v.IDPRIMANOTA = "
                      "p.IDPRIMANOTA")),
        S("2026-03-20"));
    ASSERT_EQ(call(kImp, S("fnCFStorniImpTestataDel"), { variation, kSes, S("?") }).result, 1);
    // The link must go both ways: with the variation deleted, no entry of phase 7 may stay behind,
    // and the one entry left is the detail's.
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CEPRIMANOTA WHERE IDFASEBILFIN = 7")), S("0"));
    EXPECT_EQ(entries(), 1);

    header(S("pkGestEntrateAcc"), S("CfAccertamenti"), S("CFACCERTAMENTI"), S("IDACC"), 401,
        { { S("NUMACC"), 1 }, { S("IDCAPITOLO"), kRevenueChapter }, { S("DTAACC"), S("2026-03-01") } });
    ASSERT_EQ(call(S("pkGestEntrateAcc"), S("fnCfDettAccIns"),
                  { S("401"), S("01/03/2026"), QString(), S("Canone"), codCdr, subject, QString(),
                      S("500,00"), S("N"), S("N"), kSes, S("?") })
                  .result,
        1);
    const CallResult raised = call(S("pkGestEntrateAcc"), S("fnCFVarAccTestataIns"),
        { S("401"), S("0"), S("18/03/2026"), S("Aumento"), type("A", "E"), S("100,00"), S("0"), S("N"),
            QString(), kSes, S("?") });
    ASSERT_EQ(raised.result, 1) << raised.errDiag.toStdString();
    // An increase books the same way round as the assessment itself, credit in Dare and revenue in
    // Avere; phase 2 marks it as a variation.
    EXPECT_EQ(entryOf(S("CFVARACCTESTATA"), S("IDACC = 401")), S("2 2026: D A2/2 100,00 A A1/1 100,00"));
}

// The commitment puts 1000,00 on the cost, but what the closing defers is measured on the payment
// order, because that is the document given competence dates.
TEST_F(MovementEntriesDb, TheFinancialClosingDefersAnOrdersCostAndTheIncomeStatementCountsIt)
{
    ASSERT_EQ(commitmentDetail(S("1000,00")).result, 1);
    ASSERT_EQ(call(kLiq, S("fnCFDettLiquidIns"), {S("201"), S("02/03/2026"), QString(), S("Liquidazione"), codCdr, S("600,00"), S("101"), S("1"),
                                                  kSes, S("?")}).result, 1);
    ASSERT_EQ(call(kMand, S("fnCFDettMandatiIns"), {S("301"), S("201"), S("1"), S("03/03/2026"), QString(), S("Mandato"), codCdr, S("250,00"),
                                                    QString(), QString(), kSes, S("S"), S("?")}).result, 1);
    // 01/10/2026-31/03/2027: 90 of 182 days fall in the next year
    ASSERT_EQ(call(kMand, S("fnCFMandDtaInizDtaFineUpd"), {S("301"), S("01/10/2026"), S("31/03/2027"), kSes}).result, 1);
    // The closing has to come after the dates are written, since it takes the order's period from
    // them, and before the statement, which must count the deferral.
    const CallResult closing = call(kEcon, S("fnScritChiusura"), {S("2026"), S("F"), kSes});
    ASSERT_EQ(closing.result, 1) << closing.errDiag.toStdString();
    // The closing keeps a record of the entries it makes; the row of type "F" leads to the
    // deferral.
    const QString deferral = value(S("SELECT IDPRIMANOTA FROM CESCRITCHIUSAPERT WHERE FLTIPO = 'F'"));
    // 250,00 x 90 / 182 = 123,63 to the cent. The deferral takes that share off the cost in Avere
    // and parks it on RISA/100 in Dare.
    EXPECT_EQ(entryOf(S("CEPRIMANOTA"), S("IDPRIMANOTA = ") + deferral), S("12 2026: D RISA/100 123,63 A B1/9 123,63"));
    const CallResult formed = call(kEcon, S("fnCEStampaContoEconomico"), {S("2026"), QString(), S("S"), S("?")});
    ASSERT_EQ(formed.result, 1) << formed.errDiag.toStdString();
    // the statement's cost is what the entries put on it, the deferral taken off
    EXPECT_EQ(cents(S("SELECT IMPORTO FROM CECEC WHERE ESER = 2026 AND MASTRO = 'B1' AND CONTO = '9' AND CODCDC IS NULL")), 100000 - 12363);
    // The second sum is taken from the journal lines themselves, so the statement is held to its
    // source as well as to a fixed figure: 1000,00 - 123,63 = 876,37. The payment does not enter,
    // as it books only A2/2 and PAC4/100.
    EXPECT_EQ(cents(S("SELECT IMPORTO FROM CECEC WHERE ESER = 2026 AND MASTRO = 'B1' AND CONTO = '9' AND CODCDC IS NULL")),
              cents(S("SELECT SUM(COALESCE(IMPORTODARE, 0) - COALESCE(IMPORTOAVERE, 0)) FROM CERIGHEPRINOT r JOIN CEPRIMANOTA p "
                      "ON p.IDPRIMANOTA = r.IDPRIMANOTA WHERE p.ESER = 2026 AND COALESCE(r.MASTRODARE, r.MASTROAVERE) = 'B1' "
                      "AND COALESCE(r.CONTODARE, r.CONTOAVERE) = '9'")));
}

TEST_F(MovementEntriesDb, AnotherChapterMovesTheEntriesOfTheCommitmentAndItsOrdersOntoItsLink)
{
    // The new chapter differs from the old one only in its cost account, E1/10 in place of B1/9;
    // the debt A2/2 is the same.
    ASSERT_EQ(call(S("PkContGEN"), S("fnCfAnagCapIns"), {S("S"), S("9904"), S("1"), S("Altri servizi"), S("E1"), S("10"), S("A2"), S("2"), S("N"), kSes,
                                                         S("?")}).result, 1);
    insert(S("CFCAPITOLIPEG"), {{S("IDCAPITOLO"), 9904}, {S("ESER"), 2026}, {S("APP"), S("S")}, {S("CAP"), 9904}, {S("ART"), 1},
                                {S("UEB"), S("1010203")}, {S("CODCDR"), codCdr.toLongLong()}, {S("STANZINI"), qint64(10000000)}});
    ASSERT_EQ(commitmentDetail(S("1000,00")).result, 1);
    ASSERT_EQ(call(kLiq, S("fnCFDettLiquidIns"), {S("201"), S("02/03/2026"), QString(), S("Liquidazione"), codCdr, S("600,00"), S("101"), S("1"),
                                                  kSes, S("?")}).result, 1);
    // SetUp ties the order to its settlement only. Writing IDIMP straight into the row makes it an
    // order of commitment 101 too, so that the change of chapter can reach it.
    SqlRunner(body->connection()).exec(S("UPDATE CFMANDATI SET IDIMP = 101 WHERE IDMAND = 301"));
    ASSERT_EQ(call(kMand, S("fnCFDettMandatiIns"), {S("301"), S("201"), S("1"), S("03/03/2026"), QString(), S("Mandato"), codCdr, S("250,00"),
                                                    QString(), QString(), kSes, S("S"), S("?")}).result, 1);
    const CallResult moved = call(kImp, S("fnCFImpegniCapUpd"), {S("101"), S("9904"), QString(), QString(), kSes, S("?")});
    ASSERT_EQ(moved.result, 1) << moved.errDiag.toStdString();
    // The amount and the debt side stay as they were; the debit has moved to the new chapter's
    // cost account.
    EXPECT_EQ(entryOf(S("CFDETTIMPEGNI"), S("IDIMP = 101 AND NUMDETTIMP = 1")), S("6 2026: D E1/10 1000,00 A A2/2 1000,00"));
    // The order's entry books A2/2 and the treasury under either chapter, so its accounts could
    // not show the move. The chapter stored on the entry can.
    EXPECT_EQ(value(S("SELECT p.IDCAPITOLO FROM CEPRIMANOTA p JOIN CFDETTMANDATI d ON d.IDPRIMANOTA = p.IDPRIMANOTA WHERE d.IDMAND = 301")), S("9904"));
}

// Annulling empties the journal but keeps the commitment's detail, which is what lets the entry be
// made again when the annulment date is cleared.
TEST_F(MovementEntriesDb, AnAnnulledCommitmentTakesItsEntriesAwayAndGetsThemBackWhenRestored)
{
    ASSERT_EQ(commitmentDetail(S("1000,00")).result, 1);
    EXPECT_EQ(entries(), 1);
    const CallResult annulled = updateCommitment(S("DTAANN"), S("15/03/2026"));
    ASSERT_EQ(annulled.result, 1) << annulled.errDiag.toStdString();
    EXPECT_EQ(entries(), 0);
    // The detail must not go on naming an entry that is gone; its IDPRIMANOTA is emptied together
    // with the delete.
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFDETTIMPEGNI WHERE IDIMP = 101 AND IDPRIMANOTA IS NOT NULL")), S("0"));
    // Empty text clears the annulment date and so undoes the annulment. The entry comes back with
    // the detail's full amount.
    const CallResult restored = updateCommitment(S("DTAANN"), QString());
    ASSERT_EQ(restored.result, 1) << restored.errDiag.toStdString();
    EXPECT_EQ(entryOf(S("CFDETTIMPEGNI"), S("IDIMP = 101 AND NUMDETTIMP = 1")), S("6 2026: D B1/9 1000,00 A A2/2 1000,00"));
}

// A missing link does not stop the movement: it is written without an entry and shows up in the
// list of movements still to be booked.
TEST_F(MovementEntriesDb, AChapterWithoutLinkBooksTheMovementAndListsItWithoutEntry)
{
    header(kImp, S("CfImpegni"), S("CFIMPEGNI"), S("IDIMP"), 102, {{S("NUMIMP"), 2}, {S("IDCAPITOLO"), kBareChapter}, {S("DTAIMP"), S("2026-03-01")}});
    const CallResult r = commitmentDetail(S("80,00"), S("102"));
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    EXPECT_EQ(entries(), 0);
    // Phase 6, movement 102, 80,00 as 8000 cents, and the reason. The expected text holds only if
    // the view has this row.
    EXPECT_EQ(value(S("SELECT IDFASEBILFIN || ' ' || IDMOV || ' ' || IMPORTO || ' ' || MOTIVO FROM VWPRNCEMOVSENZAREG")),
              S("6 102 8000 Capitolo senza collegamento economico"));
    // a year already closed stays as it was, so the check leaves its rows out; an empty option closes none
    const struct { const char* closed; const char* listed; } years[] = {{"2026", "0"}, {"2025", "1"}, {"", "1"}};
    // The option is compared with the movement's year, 2026. Closing 2026 hides the row, while
    // closing 2025 or leaving the option empty keeps it listed.
    for (const auto& y : years) {
        SqlRunner sql(body->connection());
        // The option may not exist yet, so it is updated first and inserted only when the update
        // touched no row.
        if (sql.exec(S("UPDATE CFOPZIONI SET OPZIONE = ? WHERE DESOPZIONE = 'ESERCONSCHIUSO'"), {S(y.closed)}) == 0)
            sql.exec(S("INSERT INTO CFOPZIONI (DESOPZIONE, OPZIONE, DESESTESA, FLOMOGEN, FLVISIBIL) VALUES ('ESERCONSCHIUSO', ?, 'ESERCONSCHIUSO', 0, 1)"),
                     {S(y.closed)});
        EXPECT_EQ(value(S("SELECT COUNT(*) FROM VWPRNCEMOVSENZAREG")), S(y.listed)) << y.closed;
    }
}

// An entry may be saved out of balance, and the check is made later, when the year is closed or a
// statement is formed. An entry without any lines is removed as soon as its lock is released.
TEST_F(MovementEntriesDb, AnUnbalancedEntryKeepsTheYearFromItsClosingAndItsStatementsAndAnEmptyOneIsNotKept)
{
    // Goes through the same calls as the form: draw an id, write the header, then lock it with the
    // stamp just read from the row.
    const auto entry = [&]() {
        const QString id = call(kEcon, S("fnCEPrimaNotaNextVal"), {S("?")}).values.value(0);
        const CallResult ins = call(kEcon, S("fnCEPrimaNotaIns"), {id, S("2026"), S("10/03/2026"), S("11"), QString(), S("0"), QString(), QString(), kSes,
                                                                  S("S"), S("?")});
        EXPECT_EQ(ins.result, 1) << ins.errDiag.toStdString();
        const QString stamp = value(S("SELECT TMSLOCK FROM CEPRIMANOTA WHERE IDPRIMANOTA = ?"), {id});
        EXPECT_EQ(call(kEcon, S("fnCEPrimaNotaRLkDph"), {id, kSes, stamp, S("?")}).result, 1);
        return id;
    };
    // the wizard's header left without lines goes when its lock is given back
    const QString empty = entry();
    ASSERT_EQ(call(kEcon, S("fnCEPrimaNotaRls"), {empty, kSes}).result, 1);
    EXPECT_EQ(entries(), 0);

    const QString e = entry();
    // 250,00 in Dare against 200,00 in Avere leaves the entry 50,00 apart on purpose. Each line is
    // valid by itself, so both inserts succeed.
    ASSERT_EQ(call(kEcon, S("fnCERighePriNotIns"), {e, S("B1"), S("9"), S("250,00"), QString(), QString(), S("0"), kSes}).result, 1);
    ASSERT_EQ(call(kEcon, S("fnCERighePriNotIns"), {e, QString(), QString(), S("0"), S("A2"), S("2"), S("200,00"), kSes}).result, 1);
    // Releasing is accepted even though the sides differ, and the entry stays because it has
    // lines.
    ASSERT_EQ(call(kEcon, S("fnCEPrimaNotaRls"), {e, kSes}).result, 1);
    const QString n = value(S("SELECT NUMREG FROM CEPRIMANOTA WHERE IDPRIMANOTA = ?"), {e});
    // The refusals name the entry by its number and show both totals, so the user can find it.
    // Only this fragment is compared, as the rest of the message may differ from one function to
    // another.
    const QString named = S("n. %1 (Dare € 250,00, Avere € 200,00)").arg(n);
    // The closing, the income statement and the balance sheet must all refuse the year for the
    // same entry.
    for (const auto& [package, fn, args] : {std::tuple{kEcon, S("fnScritChiusura"), QStringList{S("2026"), S("F"), kSes}},
                                             {kEcon, S("fnCEStampaContoEconomico"), QStringList{S("2026"), QString(), S("S"), S("?")}},
                                             {kEcon, S("fnCEStampaContoPatrimoniale"), QStringList{S("2026"), S("S"), S("?")}}}) {
        SCOPED_TRACE(fn.toStdString());
        const CallResult r = call(package, fn, args);
        EXPECT_EQ(r.result, 0);
        EXPECT_TRUE(r.errDiag.contains(named)) << r.errDiag.toStdString();
    }
    // a nonexistent phase or chapter is refused in Italian
    const QString id = call(kEcon, S("fnCEPrimaNotaNextVal"), {S("?")}).values.value(0);
    EXPECT_EQ(call(kEcon, S("fnCEPrimaNotaIns"), {id, S("2026"), S("10/03/2026"), S("99"), QString(), S("0"), QString(), QString(), kSes, S("S"), S("?")})
                  .errDiag,
              S("La fase 99 della registrazione non esiste."));
    // The id is used a second time because the refused insert before it wrote no entry. Phase 11
    // is valid here, which leaves the chapter as the only fault.
    EXPECT_EQ(call(kEcon, S("fnCEPrimaNotaIns"), {id, S("2026"), S("10/03/2026"), S("11"), S("777777"), S("0"), QString(), QString(), kSes, S("S"), S("?")})
                  .errDiag,
              S("Il capitolo 777777 della registrazione non esiste."));
}

// Numbers are given out when the header is inserted, so the inserts are what must not collide when
// many sessions write to the same year at once.
TEST_F(MovementEntriesDb, TwentySessionsNumberTheirEntriesOfOneYearApart)
{
    std::vector<qint64> sessions;
    std::vector<QString> ids;
    for (int i = 0; i < 20; ++i) {
        sessions.push_back(body->openSession());
        // Ids are drawn one after another beforehand, which leaves only the insert and its
        // numbering to run in the race.
        ids.push_back(call(kEcon, S("fnCEPrimaNotaNextVal"), {S("?")}).values.value(0));
    }
    // The lambda gives each session the arguments for its own index, so the calls differ by id
    // alone; race() reports how many succeeded.
    const int written = race(sessions, kEcon, S("fnCEPrimaNotaIns"), [&](size_t i) {
        return QStringList{ids[i], S("2026"), S("10/03/2026"), S("11"), QString(), S("0"), QString(), QString(), kSes, S("S"), S("?")};
    });
    EXPECT_EQ(written, 20);
    EXPECT_EQ(value(S("SELECT COUNT(DISTINCT NUMREG) FROM CEPRIMANOTA WHERE ESER = 2026")), S("20"));
    // Twenty different numbers with 20 as the highest mean the count ran from 1 to 20 without a
    // gap or a repeat.
    EXPECT_EQ(value(S("SELECT MAX(NUMREG) FROM CEPRIMANOTA WHERE ESER = 2026")), S("20"));
}

} // namespace
