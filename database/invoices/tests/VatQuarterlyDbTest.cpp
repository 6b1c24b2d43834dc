// The quarterly, cumulative and annual VAT settlements of 2029 on three registers kept by quarter (11
// purchases, 12 sales, 13 takings) beside the demo registers kept by month (1 purchases, 2 sales): the
// quarter's figures with a non-deductible rate, the masks, a definitive quarter recorded only by its own
// call, the reprint and the cancel of the last one, the cumulative settlement that adds the monthly
// definitive settlements of the quarter's months, the annual summary, and two sessions kept apart.

#include "database/expenditure/tests/MovementChainFixture.h"
#include "database/invoices/InvoicesDatabase.h"
#include "database/invoices/tests/QuarterlyRegisters.h"

using namespace corvan;
using namespace corvan::db;
using namespace corvan::db::testing;

namespace {

const QString kPk = QStringLiteral("pkStampeIVA");

// Each test drives a settlement through calls that share one session: a run stages rows under the
// session's code and returns the names of two views, a separate call turns a staged definitive run
// into rows with CODSES = 0, and a cancel removes the newest of those. The run helpers return the
// raw result instead of asserting it, because the tests also expect refusals. Stored amounts are
// cents while a typed credit is in whole units, so a credit of "10" counts as 1000.
class VatQuarterlyDb : public MovementChainDb {
protected:
    static void SetUpTestSuite()
    {
        // The static function here hides the one of the base, so the base's suite setup runs only
        // because of this call.
        MovementChainDb::SetUpTestSuite();
        RegisterInvoicesDatabase();
    }
    void SetUp() override
    {
        MovementChainDb::SetUp();
        invoices::testing::AddQuarterlyRegisters([this](const QString& t, const QVariantHash& v) { insert(t, v); });
        // With this option gone the FLPERIODO of a register decides its periods, which these tests
        // need since registers kept by month and by quarter stand side by side.
        exec(S("DELETE FROM CFOPZIONI WHERE UPPER(DESOPZIONE) = 'FLLIQIVA'"));
    }
    void exec(const QString& sql, const QVariantList& v = {}) { SqlRunner(body->connection()).exec(sql, v); }
    // Stores an invoice with a single rate row. The tax is taken as given and not worked out from
    // the rate, so the caller must pass matching figures: 200000 and 44000 give an IMPFATT of
    // 244000. ESER stays 2029 whatever the registration date.
    void invoice(int section, const char* dtareg, int rate, qint64 taxable, qint64 tax)
    {
        const qint64 id = ++m_id;
        const bool sale = section == 2 || section == 12;
        insert(S("CIFATTURE"), {{S("IDFATT"), id}, {S("IDSEZIVA"), section}, {S("IDTIPDOC"), sale ? 2 : 1}, {S("ESER"), 2029}, {S("NUMPROT"), id},
                                {S("DTAREG"), S(dtareg)}, {S("FLACQVEN"), sale ? S("V") : S("A")}, {S("IMPFATT"), taxable + tax}});
        insert(S("CIFATTALIQ"), {{S("IDFATT"), id}, {S("IDALIQ"), rate}, {S("IMPONIBILE"), taxable}, {S("IMPOSTA"), tax}});
    }
    // Values 12 and 13 of the result are the two "?" outputs, the names of the detail view and the
    // summary view. Adding an argument shifts these positions, which the tests use as plain
    // numbers.
    CallResult quarter(const char* q, const char* type, const char* credit = "", const char* proRata = "", qint64 session = 0, const char* year = "2029")
    {
        return call(kPk, S("fnVwPrnLiqIvaRegT"),
                    {S(year), S("11"), S("12"), S("13"), S(q), S(""), S(""), S(""), S(credit), S(proRata), S(type), kSes, S("?"), S("?")}, session);
    }
    // Takes no registers, unlike quarter(). The detail view's name comes back as value 9 and the
    // summary's as value 10.
    CallResult cumulative(const char* q, const char* type, const char* credit = "")
    {
        return call(kPk, S("fnVwPrnLiqCumRegT"), {S("2029"), S(q), S(""), S(""), S(""), S(credit), S(""), S(type), kSes, S("?"), S("?")});
    }
    // There is neither a period nor a type of print to pass; the view names are values 10 and 11.
    CallResult annual(const char* year, const char* credit = "", const char* proRata = "", qint64 session = 0)
    {
        return call(kPk, S("fnVwPrnLiqIvaAnnuale"),
                    {S(year), S("11"), S("12"), S("13"), S(""), S(""), S(""), S(credit), S(proRata), kSes, S("?"), S("?")}, session);
    }
    QString mask(const char* type)
    {
        const CallResult r = call(kPk, S("fnMskFrmLiqIvaRegT"), {S("11"), S("12"), S("13"), S("2029"), S(type), kSes, S("?")});
        // A function that returns a value cannot use ASSERT, which needs a void return, so a
        // failed call is reported here and the test goes on with whatever the value holds.
        EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
        return r.values.value(6);
    }
    QString cumulativeMask(const char* type)
    {
        const CallResult r = call(kPk, S("fnMskFrmLiqCumRegT"), {S("2029"), S(type), kSes, S("?")});
        EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
        return r.values.value(3);
    }
    // IVAPERACQ IVAPERACQPROR TOTIVAVENDCOR TOTIVACRED TOTIVAVERS CREDIVASUCC of the summary view.
    QString figures(const CallResult& r)
    {
        // The summary view's name is the last output of the quarter, cumulative and annual calls
        // alike, so taking the last value serves all three although their argument counts differ.
        return value(S("SELECT IVAPERACQ || ' ' || IVAPERACQPROR || ' ' || TOTIVAVENDCOR || ' ' || TOTIVACRED || ' ' || TOTIVAVERS || ' ' || "
                       "CREDIVASUCC FROM %1")
                         .arg(r.values.value(r.values.size() - 1)));
    }
    // Stages a type "B" run and records it in the same session. A failed ASSERT leaves only this
    // helper, not the test that called it, so later checks in the test would still run.
    void definitive(const char* q, const char* credit = "")
    {
        const CallResult r = quarter(q, "B", credit);
        ASSERT_EQ(r.result, 1) << q << ": " << r.errDiag.toStdString();
        const CallResult d = call(kPk, S("fnStpLiqIvaRegTDef"), {kSes});
        ASSERT_EQ(d.result, 1) << q << ": " << d.errDiag.toStdString();
    }
    // A definitive month of the demo registers kept by month.
    void month(const char* m)
    {
        // Registers 1 and 2 with an empty takings register. The tests call this in month order,
        // beginning with "1".
        const CallResult r = call(kPk, S("fnVwPrnLiqIva"),
                                  {S("2029"), S("1"), S("2"), S(""), S(m), S(""), S(""), S(""), S(""), S(""), S("B"), kSes, S("?"), S("?")});
        ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
        ASSERT_EQ(call(kPk, S("fnStpLiqIvaDef"), {kSes}).result, 1);
    }
    // Rows with CODSES = 0 are the recorded ones. FLCUMULAT tells the two series apart: "N" for
    // plain quarters, "S" for cumulative ones.
    qint64 recorded(const char* kind) { return cents(S("SELECT COUNT(*) FROM CISTPLIQPERIODREGT WHERE CODSES = 0 AND FLCUMULAT = ?"), {S(kind)}); }
    qint64 sessionRows(qint64 session)
    {
        // Adds up the three tables that a run fills, so a zero proves that no table kept rows of
        // the session. The code is bound once for each subquery.
        return cents(S("SELECT (SELECT COUNT(*) FROM CISTPLIQPERIODREGT WHERE CODSES = ?) + (SELECT COUNT(*) FROM CIDETTLIQPERIODREGT WHERE CODSES = ?) "
                       "+ (SELECT COUNT(*) FROM CIRIEPLIQSEZREGT WHERE CODSES = ?)"),
                     {session, session, session});
    }

    // Incremented before use, so the first key is 93001. The test framework builds a new fixture
    // for each test, so the count starts over.
    qint64 m_id = 93000;
};

TEST_F(VatQuarterlyDb, TheQuarterSettlesItsRegistersOverItsThreeMonths)
{
    invoice(11, "2029-02-10", 50, 100000, 22000); // 40 % of 220,00 not deductible: 132,00
    // The last day of the quarter must be counted and the first of April, just below, must not.
    invoice(11, "2029-03-31", 22, 50000, 11000);
    invoice(11, "2029-04-01", 22, 900000, 198000); // second quarter
    invoice(1, "2029-02-11", 22, 700000, 154000);  // a register kept by month
    invoice(12, "2029-01-15", 22, 200000, 44000);
    const CallResult r = quarter("1", "P", "10");
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    // purchases 132 + 110, sales 440; credits 10 + 242; to pay 188
    EXPECT_EQ(figures(r), S("24200 24200 44000 25200 18800 0"));
    const QString detail = r.values.value(12);
    // The detail keeps the full tax of 22000 for rate 50; the cut to 13200 shows only in the
    // summary figures.
    EXPECT_EQ(value(S("SELECT IMPONIBILE || ' ' || IMPOSTA FROM %1 WHERE IDALIQ = 50").arg(detail)), S("100000 22000"));
    // One line for each rate of purchases, 50 and 22, and one for the sales. The April invoice and
    // the one in register 1 add none.
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM %1").arg(detail)), S("3"));
    EXPECT_TRUE(value(S("SELECT DESREGISTRI FROM %1").arg(r.values.value(13))).startsWith(S("Acquisti trimestrali - Vendite trimestrali")));
    // with a pro-rata of 50 % typed
    EXPECT_EQ(figures(quarter("1", "P", "", "50")), S("24200 12100 44000 12100 31900 0"));

    // Each entry holds the first five arguments and a piece of the message it must produce: a
    // register kept by month, a purchases register in the place of the sales one, a fifth quarter,
    // an empty year.
    const struct {
        QStringList args;
        const char* diagnostic;
    } refused[] = {
        {{S("2029"), S("1"), S("12"), S("13"), S("1")}, "non è tenuto a trimestre"},
        {{S("2029"), S("11"), S("11"), S("13"), S("1")}, "vendite"},
        {{S("2029"), S("11"), S("12"), S("13"), S("5")}, "trimestre"},
        {{S(""), S("11"), S("12"), S("13"), S("1")}, "esercizio"},
    };
    for (const auto& c : refused) {
        // Nine further arguments complete the fourteen that quarter() passes, in the same order.
        const CallResult bad = call(kPk, S("fnVwPrnLiqIvaRegT"),
                                    c.args + QStringList{S(""), S(""), S(""), S(""), S(""), S("P"), kSes, S("?"), S("?")});
        EXPECT_EQ(bad.result, 0) << c.diagnostic;
        EXPECT_TRUE(bad.errDiag.contains(S(c.diagnostic))) << bad.errDiag.toStdString();
    }
}

TEST_F(VatQuarterlyDb, ADefinitiveQuarterIsRecordedOnlyByItsOwnCallAndTheLastOneIsCancelled)
{
    invoice(11, "2029-02-10", 22, 100000, 22000); // a credit of 220,00 in the first quarter
    // One digit for each quarter, 1 where it may be chosen. With nothing recorded a trial may take
    // any quarter, a definitive run only the first, and a reprint none.
    EXPECT_EQ(mask("P"), S("1111"));
    EXPECT_EQ(mask("B"), S("1000"));
    EXPECT_EQ(mask("R"), S("0000"));
    ASSERT_EQ(quarter("1", "B").result, 1);
    EXPECT_EQ(recorded("N"), 0) << "a run alone records nothing";
    ASSERT_EQ(call(kPk, S("fnDelLiqIvaRegTSes"), {kSes}).result, 1);
    EXPECT_EQ(sessionRows(body->sessionCode()), 0);
    EXPECT_EQ(call(kPk, S("fnStpLiqIvaRegTDef"), {kSes}).result, 0) << "nothing left to record";
    ASSERT_EQ(quarter("1", "P").result, 1);
    EXPECT_EQ(call(kPk, S("fnStpLiqIvaRegTDef"), {kSes}).result, 0) << "a trial is never recorded";

    definitive("1");
    // With no sales the whole purchase tax of 22000 is carried to the next quarter.
    EXPECT_EQ(value(S("SELECT CREDIVASUCC || ' ' || PERIODO || ' ' || FLCUMULAT FROM CISTPLIQPERIODREGT WHERE CODSES = 0")), S("22000 1 N"));
    EXPECT_EQ(sessionRows(body->sessionCode()), 0);
    EXPECT_EQ(cents(S("SELECT COUNT(*) FROM CIDETTLIQPERIODREGT WHERE CODSES = 0")), 3);
    // The credit left by the first quarter is typed in by hand, 220 for the 22000 cents.
    definitive("2", "220");
    EXPECT_EQ(mask("P"), S("0011"));
    EXPECT_EQ(mask("B"), S("0010"));
    EXPECT_EQ(mask("R"), S("1100"));
    // The third quarter is next, so the fourth cannot be made definitive, and the third cannot be
    // reprinted before it is recorded.
    EXPECT_EQ(quarter("4", "B").result, 0);
    EXPECT_EQ(quarter("3", "R").result, 0);
    EXPECT_EQ(cumulativeMask("B"), S("1000")) << "the cumulative quarters are their own";

    // the reprint shows what was recorded, not what came later
    invoice(12, "2029-02-20", 22, 500000, 110000);
    const CallResult reprint = quarter("1", "R");
    ASSERT_EQ(reprint.result, 1) << reprint.errDiag.toStdString();
    // A credit shows twice: as a negative amount to pay, 0 less 22000, and as the credit carried
    // on. Had the later sale been read, the third figure would be 110000.
    EXPECT_EQ(figures(reprint), S("22000 22000 0 22000 -22000 22000"));
    EXPECT_EQ(value(S("SELECT TIPOSTAMPA FROM %1").arg(reprint.values.value(13))), S("R"));
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM %1").arg(reprint.values.value(12))), S("1"));

    const QStringList regs{S("11"), S("12"), S("13"), kSes};
    // No quarter is passed; the call itself takes the latest recorded one, first the second
    // quarter and then the first.
    ASSERT_EQ(call(kPk, S("fnStpLiqIvaRegTAnnul"), regs).result, 1);
    EXPECT_EQ(value(S("SELECT MAX(PERIODO) FROM CISTPLIQPERIODREGT WHERE CODSES = 0")), S("1"));
    EXPECT_EQ(mask("B"), S("0100"));
    ASSERT_EQ(call(kPk, S("fnStpLiqIvaRegTAnnul"), regs).result, 1);
    const CallResult none = call(kPk, S("fnStpLiqIvaRegTAnnul"), regs);
    EXPECT_EQ(none.result, 0);
    EXPECT_TRUE(none.errDiag.contains(S("Nessuna liquidazione trimestrale"))) << none.errDiag.toStdString();
    // The detail and section rows must go with their settlement, or they would be left without an
    // owner.
    EXPECT_EQ(cents(S("SELECT COUNT(*) FROM CIRIEPLIQSEZREGT WHERE CODSES = 0")), 0);
    EXPECT_EQ(cents(S("SELECT COUNT(*) FROM CIDETTLIQPERIODREGT WHERE CODSES = 0")), 0);
}

TEST_F(VatQuarterlyDb, TheCumulativeQuarterAddsTheDefinitiveMonthsOfTheRegistersKeptByMonth)
{
    invoice(11, "2029-05-10", 22, 100000, 22000); // quarterly purchases 220,00
    invoice(2, "2029-04-10", 22, 300000, 66000);  // April sales 660,00 of a monthly register
    invoice(1, "2029-06-10", 22, 50000, 11000);   // June purchases 110,00
    invoice(2, "2029-07-10", 22, 900000, 198000); // July: another quarter
    for (const char* m : {"1", "2", "3", "4", "5"})
        month(m);
    // June not yet definitive: April and May only
    CallResult r = cumulative("2", "P", "30");
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    // April's sales come from a monthly register. The credits are 3000 typed plus 22000, and 66000
    // less 25000 leaves 41000.
    EXPECT_EQ(figures(r), S("22000 22000 66000 25000 41000 0"));
    month("6");
    month("7");
    r = cumulative("2", "P", "30");
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    // June adds 11000 of purchases, so credits rise to 36000 and 30000 is left. July is definitive
    // too but lies outside the quarter.
    EXPECT_EQ(figures(r), S("33000 33000 66000 36000 30000 0"));
    // the detail: the quarter's lines and the months' rows, by document type and rate
    EXPECT_EQ(value(S("SELECT SUM(IMPOSTA) FROM %1 WHERE TIPDOC = 1").arg(r.values.value(9))), S("33000"));
    EXPECT_EQ(value(S("SELECT SUM(IMPOSTA) FROM %1 WHERE TIPDOC = 2").arg(r.values.value(9))), S("66000"));

    // The trials of the second quarter above leave no trace in the order of definitive ones.
    EXPECT_EQ(cumulativeMask("B"), S("1000"));
    EXPECT_EQ(cumulative("2", "B").result, 0) << "the first quarter comes first";
    ASSERT_EQ(cumulative("1", "B").result, 1);
    // The same call records plain and cumulative quarters; the staged run decides which series it
    // joins.
    ASSERT_EQ(call(kPk, S("fnStpLiqIvaRegTDef"), {kSes}).result, 1);
    ASSERT_EQ(cumulative("2", "B").result, 1);
    ASSERT_EQ(call(kPk, S("fnStpLiqIvaRegTDef"), {kSes}).result, 1);
    EXPECT_EQ(recorded("S"), 2);
    EXPECT_EQ(recorded("N"), 0);
    EXPECT_EQ(cumulativeMask("R"), S("1100"));
    ASSERT_EQ(call(kPk, S("fnStpCumIvaRegTAnnul"), {kSes}).result, 1);
    EXPECT_EQ(cumulativeMask("B"), S("0100"));
    ASSERT_EQ(call(kPk, S("fnStpCumIvaRegTAnnul"), {kSes}).result, 1);
    EXPECT_EQ(call(kPk, S("fnStpCumIvaRegTAnnul"), {kSes}).result, 0);
}

TEST_F(VatQuarterlyDb, TheAnnualSummarySettlesTheWholeYearAndAnEmptyYearHasNoRows)
{
    invoice(11, "2029-02-10", 50, 100000, 22000);
    invoice(11, "2029-11-10", 22, 100000, 22000);
    invoice(12, "2029-12-31", 22, 500000, 110000);
    // ESER is 2029 here as well, so it is the registration date that keeps this invoice out.
    invoice(12, "2030-01-01", 22, 500000, 110000);
    const CallResult r = annual("2029", "100");
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    // purchases 132 + 220; credits 100 + 352; to pay 1100 - 452
    EXPECT_EQ(figures(r), S("35200 35200 110000 45200 64800 0"));
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM %1").arg(r.values.value(10))), S("3"));
    EXPECT_EQ(value(S("SELECT FLCUMULAT FROM %1").arg(r.values.value(11))), S("A"));
    EXPECT_EQ(call(kPk, S("fnStpLiqIvaRegTDef"), {kSes}).result, 0) << "a summary is never recorded";
    // The rate's own limit comes first, 13200 plus 22000, and the pro-rata then halves the 35200
    // to 17600.
    EXPECT_EQ(figures(annual("2029", "", "50")), S("35200 17600 110000 17600 92400 0"));

    const CallResult empty = annual("2031");
    ASSERT_EQ(empty.result, 1) << empty.errDiag.toStdString();
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM %1").arg(empty.values.value(10))), S("0"));
    // A pro-rata above 100 is refused.
    EXPECT_EQ(annual("2029", "", "101").result, 0);
}

TEST_F(VatQuarterlyDb, TwoSessionsStageTheirOwnRowsAndRecordAQuarterOnce)
{
    invoice(11, "2029-02-10", 22, 100000, 22000);
    invoice(12, "2029-02-11", 22, 300000, 66000);
    const qint64 other = body->openSession();
    ASSERT_EQ(quarter("1", "B").result, 1);
    const CallResult theirs = quarter("1", "B", "500", "", other);
    ASSERT_EQ(theirs.result, 1);
    // Runs in the session that already staged a quarter. The equal row counts checked next show
    // that it replaced that quarter instead of adding to it.
    const CallResult mine = annual("2029");
    ASSERT_EQ(mine.result, 1);
    EXPECT_EQ(sessionRows(body->sessionCode()), sessionRows(other)) << "each its own rows";
    // each session's views show its own run only
    EXPECT_EQ(value(S("SELECT CREDIVAPREC FROM %1").arg(theirs.values.value(13))), S("50000"));
    EXPECT_EQ(value(S("SELECT FLCUMULAT FROM %1").arg(mine.values.value(11))), S("A"));
    ASSERT_EQ(call(kPk, S("fnDelLiqIvaRegTSes"), {kSes}).result, 1);
    EXPECT_EQ(sessionRows(body->sessionCode()), 0);
    EXPECT_GT(sessionRows(other), 0) << "another session's rows stay";

    ASSERT_EQ(quarter("1", "B").result, 1);
    ASSERT_EQ(call(kPk, S("fnStpLiqIvaRegTDef"), {kSes}).result, 1);
    // The other session still holds its definitive first quarter, staged before this one was
    // recorded. Recording checks the order again, so the quarter is not stored twice.
    const CallResult late = call(kPk, S("fnStpLiqIvaRegTDef"), {kSes}, other);
    EXPECT_EQ(late.result, 0);
    EXPECT_TRUE(late.errDiag.contains(S("non è stata registrata"))) << late.errDiag.toStdString();
    EXPECT_EQ(recorded("N"), 1);
}

} // namespace
