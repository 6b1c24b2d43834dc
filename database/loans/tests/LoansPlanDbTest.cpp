// The register of loans under its lock, the plan of constant instalments, the residual debt, the
// unlocking of an imported loan and the assignments of an instalment's quotas.

#include "database/loans/tests/LoansDbFixture.h"

using namespace corvan;
using namespace corvan::db;
using namespace corvan::db::testing;

namespace {

// Fixture that starts a test with loan P1 already in the register and gives short forms of the
// calls repeated below. The figures in the tests rest on that loan: 100.000,00 at 4% over 10 years
// from 01/01/2026.
class LoansPlanDb : public LoansDb {
protected:
    void SetUp() override
    {
        // The base set-up must come first, because loan() needs the database it prepares. A failed
        // ASSERT here keeps the test body from running without P1.
        LoansDb::SetUp();
        ASSERT_EQ(loan(S("P1")).result, 1);
    }
    // Varies the lender, the capital and the rate of P1 and keeps the rest fixed. "Opera nuova" is
    // the text that the register test reads back from DESTIPOOPERA.
    CallResult update(const char* lenderCode, const char* capital, const char* rate, qint64 session = 0)
    {
        return call(kMu, S("fnMUAnagrMutuiUpd"),
                    {S("P1"), S(lenderCode), S("15/12/2025"), S("Opera nuova"), S(capital), S("01/01/2026"), S("10"), S(rate), kSes}, session);
    }
    void import(const char* position)
    {
        // The flag is written straight to the table, so no lender's file is needed and no loan
        // lock is taken or ended.
        SqlRunner(body->connection()).exec(S("UPDATE MUANAGRMUTUI SET FLIMPORT = 'S' WHERE POSIZIONE = ?"), {S(position)});
    }
    // Assigns part of an instalment's interest quota to a chapter. A successful call adds a row to
    // MUMANDMUTUI, so one instalment can have several; the optional fields stay empty.
    CallResult interest(const char* amount, int number = 1, const char* chapter = "9701")
    {
        return call(kMu, S("fnMUMandMutuiQIIns"), {S("P1"), QString::number(number), S(chapter), QString(), QString(), QString(), QString(), S(amount), kSes, S("?")});
    }
};

TEST_F(LoansPlanDb, ConstantInstalmentsRepayTheCapitalExactly)
{
    const CallResult r = plan(S("P1"), S("2"));
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    const QStringList rows = planRows(S("P1"));
    ASSERT_EQ(rows.size(), 20);
    // Half a year at 4% on 10000000 cents is 200000 of interest. The instalment of 611567 leaves
    // 411567 for capital, and the debt falls to 10000000 - 411567 = 9588433.
    EXPECT_EQ(rows.first(), S("1 2026-07-01 9588433 411567 200000"));
    // Twenty half-years after 01/01/2026 the debt must be exactly 0. The last instalment's quotas
    // are left out of this comparison because they absorb the rounding.
    EXPECT_EQ(rows.last().section(S(" "), 0, 2), S("20 2036-01-01 0"));
    EXPECT_EQ(cents(S("SELECT SUM(IMPQUOTACAPIT) FROM MUPIANIAMMORT WHERE POSIZIONE = 'P1'")), 10000000);
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM MUPIANIAMMORT WHERE POSIZIONE = 'P1' AND IMPQUOTACAPIT + IMPQUOTAINTER = 611567")), S("20"))
        << "every instalment, the last taking the rounding in its interest";
}

TEST_F(LoansPlanDb, InstalmentsAYearFromOneToTwelve)
{
    // The accepted rows are the 10 years times the instalments a year: 12 gives 120. Spaces around
    // the number are tolerated, but "2x" is refused and not read as 2.
    const struct {
        const char* perYear;
        int rows; // 0: refused
    } cases[] = {{"1", 10}, {"12", 120}, {" 4 ", 40}, {"0", 0}, {"13", 0}, {"", 0}, {"2x", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.perYear);
        // The same loan is planned again in each round, so a shorter plan must also remove the
        // surplus: " 4 " has to leave 40 rows where "12" had left 120.
        const CallResult r = plan(S("P1"), S(c.perYear));
        if (c.rows == 0) {
            EXPECT_EQ(r.result, 0);
            EXPECT_EQ(r.errDiag, S("Attenzione: il numero di rate annuali da rimborsare deve essere compreso fra 1 e 12."));
        } else {
            ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
            EXPECT_EQ(planRows(S("P1")).size(), c.rows);
            // The number of rows is also the number of the last instalment, whose residual debt
            // must be 0 whatever the frequency.
            EXPECT_EQ(value(S("SELECT IMPDEBITORES FROM MUPIANIAMMORT WHERE POSIZIONE = 'P1' AND NUMRATA = ?"), {c.rows}), S("0"));
        }
    }
}

// A recalculation keeps what is assigned to the instalments it keeps; one instalment ordered, or the
// loan held by another session, refuses it and the plan stays.
TEST_F(LoansPlanDb, ARecalculationKeepsAssignmentsAndIsRefusedOnceOrdered)
{
    ASSERT_EQ(plan(S("P1"), S("2")).result, 1);
    SqlRunner sql(body->connection());
    // Instalment 3 exists both in the plan of 20 and in the following one of 10, so its chapter
    // must survive the recalculation.
    sql.exec(S("UPDATE MUPIANIAMMORT SET IDCAPQUOTACAPIT = 9701 WHERE POSIZIONE = 'P1' AND NUMRATA = 3"));
    ASSERT_EQ(plan(S("P1"), S("1")).result, 1);
    EXPECT_EQ(planRows(S("P1")).size(), 10);
    EXPECT_EQ(value(S("SELECT IDCAPQUOTACAPIT FROM MUPIANIAMMORT WHERE POSIZIONE = 'P1' AND NUMRATA = 3")), S("9701"));

    ASSERT_EQ(lockLoan(S("P1"), rossi).result, 1);
    // Taken while the plan has 10 rows. The comparison at the end covers both refusals, since
    // either recalculation, had it gone through, would have left 20.
    const QStringList before = planRows(S("P1"));
    EXPECT_EQ(plan(S("P1"), S("2")).result, 0) << "held by another session";
    // The other session's lock must go first, or the next refusal could come from the lock and not
    // from the payment order.
    ASSERT_EQ(releaseLoan(S("P1"), rossi).result, 1);
    sql.exec(S("UPDATE MUPIANIAMMORT SET IDMANDQUOTACAPIT = 301 WHERE POSIZIONE = 'P1' AND NUMRATA = 1"));
    const CallResult r = plan(S("P1"), S("2"));
    EXPECT_EQ(r.result, 0);
    EXPECT_TRUE(r.errDiag.contains(S("già pagate con mandato"))) << r.errDiag.toStdString();
    EXPECT_EQ(planRows(S("P1")), before);
}

TEST_F(LoansPlanDb, TheResidualDebtIsTheCapitalLessWhatTheEarlierInstalmentsRepaid)
{
    ASSERT_EQ(plan(S("P1"), S("2")).result, 1);
    EXPECT_EQ(call(kMu, S("fnMUPianiAmmortDebitoRes"), {S("P1"), QString(), S("4198,00"), S("?"), S("?")}).result, 0) << "no due date";
    // With two instalments a year the second falls due on 01/01/2027, so the first is the one
    // already repaid. The expected debt is 10000000 - 411567 - 419800 = 9168633 cents.
    const CallResult ok = call(kMu, S("fnMUPianiAmmortDebitoRes"), {S("P1"), S("01/01/2027"), S("4198,00"), S("?"), S("?")});
    ASSERT_EQ(ok.result, 1) << ok.errDiag.toStdString();
    const qint64 repaid = cents(S("SELECT SUM(IMPQUOTACAPIT) FROM MUPIANIAMMORT WHERE POSIZIONE = 'P1' AND NUMRATA = 1"));
    // The results are read at the positions of the two "?" arguments: 3 holds the residual debt, 4
    // the capital repaid by the earlier instalments.
    EXPECT_EQ(Amount::parse(ok.values.value(3))->cents(), 10000000 - repaid - 419800);
    EXPECT_EQ(Amount::parse(ok.values.value(4))->cents(), repaid);
}

// Updates and deletes need this session's lock; another session's lock refuses them with its user.
TEST_F(LoansPlanDb, ALoanNeedsACapitalAYearAndAStartNotBeforeItsGrant)
{
    // A null refusal marks the case that must be accepted. The last two cases fix the boundary: a
    // start on 14/12/2025 is too early, one on 15/12/2025 is allowed.
    const struct {
        const char *capital, *years, *start, *refusal;
    } cases[] = {{"0,00", "10", "01/01/2026", "Il capitale del mutuo deve essere maggiore di zero."},
                 {"-100,00", "10", "01/01/2026", "Il capitale del mutuo deve essere maggiore di zero."},
                 {"1000,00", "0", "01/01/2026", "La durata in anni deve essere compresa fra 1 e 99."},
                 {"1000,00", "10", "14/12/2025", "L'inizio dell'ammortamento non può precedere la data di concessione."},
                 {"1000,00", "10", "15/12/2025", nullptr}};
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.capital + std::string(" ") + c.years + " " + c.start);
        // Every case gets a position of its own, Q1 to Q5, so that none is refused for a position
        // already in the register.
        const CallResult r = loan(S("Q%1").arg(++n), c.capital, "4", c.years, c.start);
        EXPECT_EQ(r.result, c.refusal ? 0 : 1) << r.errDiag.toStdString();
        if (c.refusal)
            EXPECT_EQ(r.errDiag, S(c.refusal));
    }
}

TEST_F(LoansPlanDb, TheRegisterWritesUnderTheLoansLock)
{
    EXPECT_EQ(loan(S("P1")).result, 0) << "a position once";
    EXPECT_EQ(update(lender.toUtf8().constData(), "90000,00", "4").result, 0) << "no lock";
    ASSERT_EQ(lockLoan(S("P1"), rossi).result, 1);
    // The refusal must name the user who holds the loan, so that the operator knows whom to ask.
    const CallResult refused = lockLoan(S("P1"));
    EXPECT_EQ(refused.result, 0);
    EXPECT_TRUE(refused.errDiag.contains(S("ROSSI"))) << refused.errDiag.toStdString();
    ASSERT_EQ(releaseLoan(S("P1"), rossi).result, 1);
    ASSERT_EQ(lockLoan(S("P1")).result, 1);
    const CallResult r = update(lender.toUtf8().constData(), "90000,00", "4,25");
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    EXPECT_EQ(rows(S("SELECT IMPCAPITALENOM, DESTIPOOPERA FROM MUANAGRMUTUI WHERE POSIZIONE = 'P1'")), S("9000000 Opera nuova"));
    EXPECT_EQ(update(lender.toUtf8().constData(), "80000,00", "4").result, 0) << "the update ended the lock";
    // The plan is made with no lock held, the update having ended it; the deletion that follows
    // needs a new one.
    ASSERT_EQ(plan(S("P1"), S("1")).result, 1);
    ASSERT_EQ(lockLoan(S("P1")).result, 1);
    ASSERT_EQ(call(kMu, S("fnMUAnagrMutuiDel"), {S("P1"), kSes}).result, 1);
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM MUPIANIAMMORT WHERE POSIZIONE = 'P1'")), S("0")) << "the plan goes with the loan";
}

// An imported loan changes only its description and capital until it is unlocked; the unlock needs
// the loan's lock, and another session's lock stops it.
TEST_F(LoansPlanDb, AnImportedLoanKeepsTheLendersFieldsUntilUnlocked)
{
    import("P1");
    ASSERT_EQ(lockLoan(S("P1")).result, 1);
    EXPECT_EQ(update(lender.toUtf8().constData(), "90000,00", "5").result, 0) << "the rate is the file's";
    // The same capital that was refused with rate 5 passes with the loan's own rate 4. No new lock
    // is taken in between, so the refused update must have left the lock in place.
    ASSERT_EQ(update(lender.toUtf8().constData(), "90000,00", "4").result, 1);
    // Possible because the successful update has just ended this session's lock.
    ASSERT_EQ(lockLoan(S("P1"), rossi).result, 1);
    EXPECT_EQ(call(kMu, S("fnMUAnagrMutuiSblocca"), {S("P1"), kSes}).result, 0) << "ROSSI holds it";
    ASSERT_EQ(releaseLoan(S("P1"), rossi).result, 1);
    ASSERT_EQ(lockLoan(S("P1")).result, 1);
    ASSERT_EQ(call(kMu, S("fnMUAnagrMutuiSblocca"), {S("P1"), kSes}).result, 1);
    EXPECT_EQ(value(S("SELECT FLIMPORT FROM MUANAGRMUTUI WHERE POSIZIONE = 'P1'")), S("N"));
    // No lock is taken again after the unlock. Rate 5, refused while the loan was imported, is now
    // accepted.
    const CallResult r = update(lender.toUtf8().constData(), "90000,00", "5");
    EXPECT_EQ(r.result, 1) << "the lock stays for the form after the unlock: " << r.errDiag.toStdString();
}

TEST_F(LoansPlanDb, TheQuotasOfAnInstalment)
{
    ASSERT_EQ(plan(S("P1"), S("1")).result, 1);
    EXPECT_EQ(interest("100,00").result, 0) << "no lock";
    ASSERT_EQ(lockLoan(S("P1")).result, 1);
    // interest quota of instalment 1: 4.000,00
    ASSERT_EQ(interest("1500,00").result, 1);
    // 1500,00 + 2500,00 fills the quota of 4000,00 exactly, which is allowed. The lock outlives
    // the first assignment, so several can follow under one lock.
    ASSERT_EQ(interest("2500,00").result, 1);
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM MUMANDMUTUI WHERE POSIZIONE = 'P1' AND NUMRATA = 1")), S("2"));
    // The calls run while the array is being filled, in the order written and with the interest
    // quota already full; that is why even 0,01 is too much. The loop below just examines their
    // results.
    const struct {
        const char* name;
        CallResult r;
        const char* diag;
    } refused[] = {
        {"more than the interest quota", interest("0,01"), "superano la quota interessi"},
        {"a revenue chapter", call(kMu, S("fnMUPianiAmmortQCIns"), {S("P1"), S("2"), S("9999"), QString(), QString(), QString(), QString(), kSes}),
         "non è un capitolo di spesa"},
        {"a commitment on another chapter",
         call(kMu, S("fnMUPianiAmmortQCIns"), {S("P1"), S("2"), S("9701"), S("999"), QString(), QString(), QString(), kSes}), "non esiste"},
        {"an instalment that is not there", interest("1,00", 99), "non esiste"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.r.result, 0);
        EXPECT_TRUE(c.r.errDiag.contains(S(c.diag))) << c.r.errDiag.toStdString();
    }
    // This succeeds because the two refused attempts on instalment 2 left no chapter behind.
    ASSERT_EQ(call(kMu, S("fnMUPianiAmmortQCIns"), {S("P1"), S("2"), S("9701"), S("101"), S("C1"), QString(), QString(), kSes}).result, 1);
    EXPECT_EQ(call(kMu, S("fnMUPianiAmmortQCIns"), {S("P1"), S("2"), S("9701"), QString(), QString(), QString(), QString(), kSes}).result, 0)
        << "one capital chapter an instalment";
    // once ordered, chapter, commitment and centre stay and the assignment is not deleted
    SqlRunner(body->connection()).exec(S("UPDATE MUPIANIAMMORT SET IDMANDQUOTACAPIT = 301 WHERE POSIZIONE = 'P1' AND NUMRATA = 2"));
    // Leaving the commitment empty would take away 101 from an instalment already ordered, so the
    // update is refused.
    EXPECT_EQ(call(kMu, S("fnMUPianiAmmortQCUpd"), {S("P1"), S("2"), S("9701"), QString(), S("C1"), QString(), S("301"), kSes}).result, 0);
    EXPECT_EQ(call(kMu, S("fnMUPianiAmmortQCDel"), {S("P1"), S("2"), kSes}).result, 0);
    // Chapter, commitment and centre are sent as they stand and the destination alone is new,
    // which the order does not prevent.
    EXPECT_EQ(call(kMu, S("fnMUPianiAmmortQCUpd"), {S("P1"), S("2"), S("9701"), S("101"), S("C1"), S("7"), S("301"), kSes}).result, 1)
        << "its destination of use may change";
}

} // namespace
