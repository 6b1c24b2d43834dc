// The confirmation of a coming year's plan: proposals into initial appropriations, the year's
// confirmation date and the session's check rows, on the engine of the run.

#include "database/budget/preparation/BudgetPreparationDatabase.h"
#include "database/budget/structure/BudgetStructureDatabase.h"
#include "database/economic/EconomicDatabase.h"
#include "database/engine/Call.h"
#include "database/engine/Sql.h"
#include "testing/BodyFixture.h"

#include <QDate>
#include <gtest/gtest.h>
#include <memory>

using namespace corvan;
using namespace corvan::db;

namespace {

// Runs the database function fnConfPEG on chapters of a future year and reads back what it
// changed. Each test starts with the year before `plan` approved and no confirmation dates, adds
// chapters through chapter(), and calls confirm(). It then looks at three places: the chapter's
// STANZINI, the option that records the date, and the check rows kept for each session. Refused
// calls must leave all three as they were.
QString L(const char* s) { return QString::fromUtf8(s); }

// Builds a new body for each test, with small readers that return database values as text so that
// they compare directly.
class PegConfirmationDb : public ::testing::Test {
protected:
    // The calls and tables used here belong to these three modules, so they are registered once
    // before the first test creates its body.
    static void SetUpTestSuite()
    {
        RegisterEconomicDatabase();
        RegisterBudgetStructureDatabase();
        RegisterBudgetPreparationDatabase();
    }
    void SetUp() override
    {
        body = std::make_unique<corvan::testing::BodyFixture>();
        // Clears options that would decide the outcome or be mistaken for a result: a leftover
        // date would spoil the checks that none was written.
        exec(L("DELETE FROM CFOPZIONI WHERE DESOPZIONE IN ('ANNOAPPBIL', 'ULTIMOESERAPERTO', 'DTACONFPEGPREV') OR DESOPZIONE LIKE 'DTACONFPEGPLUR%'"));
        // Makes `plan` the first year after the approved one, which can therefore be confirmed.
        approved(plan - 1);
        // The centre that chapter() assigns by default.
        exec(L("INSERT INTO CFCENTRIRESPONSABILITA (CODCDR, NUMCDR) VALUES (9101, 9101)"));
    }

    // Session 0 stands for the fixture's own session; another code makes the call on behalf of
    // that session.
    CallResult confirm(int year, qint64 session = 0)
    {
        return ExecuteCall(body->connection(), body->bodyUser(), L("PkContPeg"), L("fnConfPEG"),
                           {QString::number(year), QString::number(session ? session : body->sessionCode())});
    }
    // Gives NULL as "<null>", which keeps it apart from 0 and lets a test expect an option that is
    // not there.
    QString value(const QString& sql, const QVariantList& values = {})
    {
        const QVariant v = SqlRunner(body->connection()).scalar(sql, values);
        return v.isNull() ? L("<null>") : v.toString();
    }
    void exec(const QString& sql, const QVariantList& values = {}) { SqlRunner(body->connection()).exec(sql, values); }
    // Deletes before inserting, so that a test can move the approved year more than once and still
    // have a single row.
    void approved(int year)
    {
        exec(L("DELETE FROM CFOPZIONI WHERE DESOPZIONE = 'ANNOAPPBIL'"));
        exec(L("INSERT INTO CFOPZIONI (DESOPZIONE, OPZIONE, FLOMOGEN, FLVISIBIL) VALUES ('ANNOAPPBIL', ?, 0, 1)"), {QString::number(year)});
    }
    // A chapter with its proposal, an appropriation that differs and a responsibility centre or none.
    void chapter(int id, int eser, const char* app, const QVariant& proposal, const QVariant& centre = 9101)
    {
        exec(L("INSERT INTO CFCAPITOLIPEG (IDCAPITOLO, ESER, APP, CAP, ART, PROPOSTA, STANZINI, CODCDR, TMSLOCK) "
               "VALUES (?, ?, ?, ?, 1, ?, 777, ?, 'T')"),
             {id, eser, L(app), id, proposal, centre});
    }
    QString allocated(int id) { return value(L("SELECT STANZINI FROM CFCAPITOLIPEG WHERE IDCAPITOLO = ?"), {id}); }
    QString option(const char* name) { return value(L("SELECT OPZIONE FROM CFOPZIONI WHERE DESOPZIONE = ?"), {L(name)}); }
    // Reads the heading rows of the checks, those without a LIVELLO; detail rows carry there the
    // IDCONTROLLO of their heading. The description is a LIKE pattern, so a text with a changing
    // tail can be matched by its start.
    QString outcome(const char* description, qint64 session = 0)
    {
        return value(L("SELECT ESITO FROM CFCONTROLLOCONFPEG WHERE CODSES = ? AND LIVELLO IS NULL AND DESBREVE LIKE ?"),
                     {session ? session : body->sessionCode(), L(description)});
    }

    std::unique_ptr<corvan::testing::BodyFixture> body;
    // The years in the tests are counted from this one, so they stay in the future whenever the
    // tests run.
    const int plan = QDate::currentDate().year() + 7;
};

TEST_F(PegConfirmationDb, ProposalsBecomeTheInitialAppropriationsOfThatYearOnly)
{
    chapter(9201, plan, "E", 150000);
    chapter(9202, plan, "S", 100000);
    chapter(9203, plan, "S", QVariant());   // no proposal: nothing allocated
    chapter(9204, plan + 1, "S", 555);      // a later year stays as it was
    const CallResult r = confirm(plan);
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    EXPECT_EQ(allocated(9201), L("150000"));
    EXPECT_EQ(allocated(9202), L("100000"));
    // A missing proposal overwrites the 777 with 0; it does not leave the old appropriation
    // standing.
    EXPECT_EQ(allocated(9203), L("0"));
    EXPECT_EQ(allocated(9204), L("777"));
    EXPECT_NE(value(L("SELECT TMSLOCK FROM CFCAPITOLIPEG WHERE IDCAPITOLO = 9201")), L("T")) << "open forms see the change";
    EXPECT_EQ(option("DTACONFPEGPREV"), QDate::currentDate().toString(Qt::ISODate));

    // run again after a change of proposal: the new proposal wins
    exec(L("UPDATE CFCAPITOLIPEG SET PROPOSTA = 120000 WHERE IDCAPITOLO = 9202"));
    // Confirming twice is allowed as long as the year's budget is not approved.
    ASSERT_EQ(confirm(plan).result, 1);
    EXPECT_EQ(allocated(9202), L("120000"));
}

// With plan - 1 approved, `plan` writes its date to DTACONFPEGPREV, while two years further on the
// option ends in PLUR2. Confirming the later year must not mark the nearer one as confirmed.
TEST_F(PegConfirmationDb, ALaterYearRecordsItsOwnConfirmationDate)
{
    chapter(9301, plan + 2, "E", 100);
    ASSERT_EQ(confirm(plan + 2).result, 1);
    EXPECT_EQ(option("DTACONFPEGPLUR2"), QDate::currentDate().toString(Qt::ISODate));
    EXPECT_EQ(option("DTACONFPEGPREV"), L("<null>"));
}

TEST_F(PegConfirmationDb, RefusesWhatCannotBeConfirmedAndChangesNothing)
{
    struct Case {
        const char* what;
        int approvedYear;
        int year;
        const char* diag;
    };
    // The first two cases move the approved year to `plan` or beyond it; the third leaves it at
    // plan - 1 and asks for plan + 3, for which no chapter exists.
    const Case cases[] = {
        {"the budget of the year is approved", plan, plan, "approvato"},
        {"a year already behind the approved one", plan + 1, plan, "approvato"},
        {"a year without chapters", plan - 1, plan + 3, "non ha capitoli"},
    };
    // Present in all three cases, so that a refused call has an appropriation it could wrongly
    // change.
    chapter(9401, plan, "E", 100);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Set anew in each round, since the cases share one database.
        approved(k.approvedYear);
        const CallResult r = confirm(k.year);
        EXPECT_EQ(r.result, 0);
        EXPECT_TRUE(r.errDiag.contains(L(k.diag))) << r.errDiag.toStdString();
        EXPECT_EQ(allocated(9401), L("777"));
        // Covers both kinds of confirmation date through the common prefix.
        EXPECT_EQ(value(L("SELECT COUNT(*) FROM CFOPZIONI WHERE DESOPZIONE LIKE 'DTACONFPEG%'")), L("0"));
        EXPECT_EQ(value(L("SELECT COUNT(*) FROM CFCONTROLLOCONFPEG")), L("0"));
    }
    EXPECT_EQ(ExecuteCall(body->connection(), body->bodyUser(), L("PkContPeg"), L("fnConfPEG"), {QString(), body->sessionText()}).result, 0)
        << "no year";
}

TEST_F(PegConfirmationDb, AChapterHeldByAnotherSessionStopsTheConfirmation)
{
    chapter(9501, plan, "S", 100);
    const qint64 other = body->openSession();
    // The lock call is given the chapter's current stamp, so it is read just before.
    const QString stamp = value(L("SELECT TMSLOCK FROM CFCAPITOLIPEG WHERE IDCAPITOLO = 9501"));
    const CallResult lock = ExecuteCall(body->connection(), body->bodyUser(), L("PkContPeg"), L("fnCFCapitoliPEGRLkDph"),
                                        {L("9501"), QString::number(other), stamp, L("?")});
    // Without the lock in place the refusal below would prove nothing.
    ASSERT_EQ(lock.result, 1) << lock.errDiag.toStdString();
    const CallResult r = confirm(plan);
    EXPECT_EQ(r.result, 0);
    EXPECT_FALSE(r.errDiag.isEmpty());
    // The hold on one chapter stops the whole confirmation, so its proposal of 100 is not carried
    // over.
    EXPECT_EQ(allocated(9501), L("777"));
    // the session that holds it may confirm
    EXPECT_EQ(confirm(plan, other).result, 1);
    EXPECT_EQ(allocated(9501), L("100"));
}

TEST_F(PegConfirmationDb, TheChecksOfASessionNameWhatToLookAt)
{
    // Revenue of 1000 against expenditure of 400 fails the balance check, and 9603 alone fails the
    // other two. Its proposal is 0, which counts as no amount proposed.
    chapter(9601, plan, "E", 1000);
    chapter(9602, plan, "S", 400);
    chapter(9603, plan, "S", 0, QVariant()); // no proposal and no centre
    const qint64 other = body->openSession();
    ASSERT_EQ(confirm(plan).result, 1);
    // The second session confirms between two runs of the first, so replacing rows can be told
    // from clearing the table.
    ASSERT_EQ(confirm(plan, other).result, 1);
    ASSERT_EQ(confirm(plan).result, 1); // again: the session's rows are replaced, not added

    // P marks a check that passed and N one that needs attention.
    EXPECT_EQ(outcome("Proposte riportate%"), L("P"));
    EXPECT_EQ(outcome("Pareggio tra entrate e spese"), L("N"));
    EXPECT_EQ(outcome("Capitoli senza importo proposto"), L("N"));
    EXPECT_EQ(outcome("Capitoli senza centro di responsabilità"), L("N"));
    const qint64 me = body->sessionCode();
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM CFCONTROLLOCONFPEG WHERE CODSES = ? AND LIVELLO IS NULL"), {me}), L("4"));
    const QString count = L("SELECT COUNT(*) FROM CFCONTROLLOCONFPEG WHERE CODSES = ?");
    // This session confirmed twice and the other once, so equal counts mean that the first run's
    // rows were removed.
    EXPECT_EQ(value(count, {me}), value(count, {other}));
    // the chapter listed under its check carries its id
    EXPECT_EQ(value(L("SELECT d.IDCAPITOLO FROM CFCONTROLLOCONFPEG d JOIN CFCONTROLLOCONFPEG t ON t.CODSES = d.CODSES "
                      "AND t.IDCONTROLLO = d.LIVELLO WHERE d.CODSES = ? AND t.DESBREVE = 'Capitoli senza centro di responsabilità'"),
                    {me}),
              L("9603"));
    // The line on the difference belongs to the balance check: here 1000 - 400 leaves 600.
    EXPECT_EQ(value(L("SELECT d.ESITO FROM CFCONTROLLOCONFPEG d WHERE d.CODSES = ? AND d.DESBREVE LIKE 'Differenza:%'"), {me}), L("N"));
    // The description is also kept in German, in the column with the suffix __1. The check on the
    // proposals still has number 1 after the second run.
    EXPECT_EQ(value(L("SELECT DESBREVE__1 FROM CFCONTROLLOCONFPEG WHERE CODSES = ? AND IDCONTROLLO = 1"), {me}),
              L("Vorschläge in die Anfangsansätze übernommen"));

    // balanced sides, every chapter proposed and placed: all is well
    exec(L("DELETE FROM CFCAPITOLIPEG WHERE IDCAPITOLO = 9603"));
    // Brings expenditure to 1000, equal to revenue, once 9603 is gone.
    exec(L("UPDATE CFCAPITOLIPEG SET PROPOSTA = 1000 WHERE IDCAPITOLO = 9602"));
    ASSERT_EQ(confirm(plan).result, 1);
    // Looks at detail rows too, not only at headings, so no line from the earlier failed checks
    // may remain.
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM CFCONTROLLOCONFPEG WHERE CODSES = ? AND ESITO <> 'P'"), {me}), L("0"));
}

} // namespace
