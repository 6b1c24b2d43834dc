// The move of a commitment or an assessment to another chapter: what is refused (no chapter, another
// side or year, a cancelled movement, a destination where the chapter has none, the lock of another
// session), and the centre of the new chapter on the movement and on the rows linked to it.

#include "database/budget/structure/BudgetStructureDatabase.h"
#include "database/creditors/CreditorsDatabase.h"
#include "database/engine/Call.h"
#include "database/engine/Session.h"
#include "database/engine/Sql.h"
#include "database/expenditure/ExpenditureDatabase.h"
#include "database/revenue/RevenueDatabase.h"
#include "testing/BodyFixture.h"

#include <gtest/gtest.h>
#include <memory>

using namespace corvan;
using namespace corvan::db;

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

// The fixture holds a chain on expenditure chapter 9600001: commitment 9600101, its detail,
// liquidation 9600201 and order 9600301. Beside it stand the cancelled commitment 9600102 and
// assessment 9600401 on revenue chapter 9600005. The tests move them with move() and read the
// outcome back with value().
class ChapterChangeDb : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        RegisterCreditorsDatabase();
        RegisterBudgetStructureDatabase();
        RegisterExpenditureDatabase();
        RegisterRevenueDatabase();
    }
    void SetUp() override
    {
        body = std::make_unique<corvan::testing::BodyFixture>();
        // The lowest and the highest code must be two different centres, or the checks that a
        // centre has changed to otherCdr would prove nothing.
        cdr = sql().scalar(L("SELECT MIN(CODCDR) FROM CFCENTRIRESPONSABILITA")).toLongLong();
        otherCdr = sql().scalar(L("SELECT MAX(CODCDR) FROM CFCENTRIRESPONSABILITA")).toLongLong();
        // The main moves go from a chapter of cdr to one of otherCdr: 9600001 to 9600002 for
        // expenditure, 9600005 to 9600004 for revenue. 9600003 differs from 9600002 by its year
        // alone.
        chapter(9600001, 2026, "S", cdr);
        chapter(9600002, 2026, "S", otherCdr);
        chapter(9600003, 2027, "S", otherCdr);
        chapter(9600004, 2026, "E", otherCdr);
        chapter(9600005, 2026, "E", cdr);
        sql().exec(L("INSERT INTO CFIMPEGNI (IDIMP, ESER, IDCAPITOLO, IMPINI, CODCDR) VALUES (9600101, 2026, 9600001, 1000, ?)"), { cdr });
        sql().exec(L("INSERT INTO CFIMPEGNI (IDIMP, ESER, IDCAPITOLO, IMPINI, DTAANN) VALUES (9600102, 2026, 9600001, 1000, '2026-02-02')"));
        sql().exec(L("INSERT INTO CFDETTIMPEGNI (IDIMP, NUMDETTIMP, IMPINI, CODCDR) VALUES (9600101, 1, 1000, ?)"), { cdr });
        sql().exec(L("INSERT INTO CFLIQUIDAZIONI (IDLIQ, ESER, IDIMP, IMPINI, CODCDR) VALUES (9600201, 2026, 9600101, 500, ?)"), { cdr });
        // No CODCDR is given here, nor on the assessment below, so the centre found after a move
        // is one the move has written.
        sql().exec(L("INSERT INTO CFMANDATI (IDMAND, ESER, IDIMP, IDLIQ, IDCAPITOLO, IMPINI) VALUES (9600301, 2026, 9600101, 9600201, 9600001, 500)"));
        sql().exec(L("INSERT INTO CFACCERTAMENTI (IDACC, ESER, IDCAPITOLO, IMPINI) VALUES (9600401, 2026, 9600005, 1000)"));
        // The cancelled commitment is locked too, so that its refusal is due to the cancellation
        // and not to the lock. The first element names std::pair and the bare braces after it take
        // that type.
        for (const auto& [table, id] : { std::pair { "CFIMPEGNI", 9600101 }, { "CFIMPEGNI", 9600102 }, { "CFACCERTAMENTI", 9600401 } }) {
            SqlRunner r = sql();
            TakeLock(r, L(table), LockKey({ id }), body->sessionCode());
            r.flush();
        }
    }
    SqlRunner sql() { return SqlRunner(body->connection()); }
    void chapter(qint64 id, int year, const char* app, qint64 assignment)
    {
        // appropriated enough for the movements the tests move onto it
        sql().exec(L("INSERT INTO CFCAPITOLIPEG (IDCAPITOLO, ESER, APP, CAP, ART, CODCDR, STANZINI) VALUES (?, ?, ?, 10, 1, ?, 10000000)"),
            { id, year, L(app), assignment });
    }
    // The destination is the id of a destination of use for expenditure and an amount with a
    // decimal comma for revenue, where 4,00 is stored as 400. A chapter of 0 is sent as empty
    // text, which stands for no choice. A side other than E is taken as expenditure.
    CallResult move(const char* side, qint64 movement, qint64 chapter, const QString& destination = QString())
    {
        const bool revenue = QByteArray(side) == "E";
        return ExecuteCall(body->connection(), body->bodyUser(), revenue ? L("pkGestEntrateAcc") : L("pkGestSpeseImp"),
            revenue ? L("fnCFAccertamentiCapUpd") : L("fnCFImpegniCapUpd"),
            { QString::number(movement), chapter ? QString::number(chapter) : QString(), L(" 0101 ").trimmed(), destination,
                body->sessionText(), L("?") });
    }
    QString value(const QString& q, qint64 id) { return sql().scalar(q, { id }).toString(); }

    std::unique_ptr<corvan::testing::BodyFixture> body;
    qint64 cdr = 0, otherCdr = 0;
};

TEST_F(ChapterChangeDb, RefusesWhatCannotMove)
{
    struct Case {
        const char* side;
        qint64 movement, chapter;
        QString destination, error;
    };
    // The cases are wrong in one respect at a time: 9600004 has the right year but is a revenue
    // chapter, 9600003 is expenditure but of 2027, and 9600102 goes to a chapter that would take
    // another commitment. The last two ask for a destination on chapters the fixture gives no row
    // in CFDESTUSO; 10,00 is just the whole assessment, so the amount isn't what is refused.
    const Case cases[] = {
        { "S", 9600101, 0, {}, L("La scelta del capitolo è obbligatoria.") },
        { "S", 9600101, 9609999, {}, L("Il capitolo 9609999 non esiste.") },
        { "S", 9600101, 9600004, {}, L("Il capitolo non è di spesa.") },
        { "E", 9600401, 9600002, {}, L("Il capitolo non è di entrata.") },
        { "S", 9600101, 9600003, {}, L("Il capitolo è dell'esercizio 2027, il movimento dell'esercizio 2026.") },
        { "S", 9600102, 9600002, {}, L("L'impegno è annullato: il capitolo non si può cambiare.") },
        { "S", 9600101, 9600002, L("7"), L("Il capitolo non ha destinazioni d'uso.") },
        { "E", 9600401, 9600004, L("10,00"), L("Il capitolo non ha destinazioni d'uso.") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error.toStdString());
        const CallResult r = move(c.side, c.movement, c.chapter, c.destination);
        EXPECT_EQ(r.result, 0);
        EXPECT_EQ(r.errDiag, c.error);
    }
    EXPECT_EQ(value(L("SELECT IDCAPITOLO FROM CFIMPEGNI WHERE IDIMP = ?"), 9600101), L("9600001"));

    // held by another session
    SqlRunner r = sql();
    // The lock is given up by its holder before another session takes it. The move tried next is
    // the one that succeeds in the following test, so the lock alone stands in its way.
    ReleaseLock(r, L("CFIMPEGNI"), LockKey({ 9600101 }), body->sessionCode());
    TakeLock(r, L("CFIMPEGNI"), LockKey({ 9600101 }), body->openSession());
    r.flush();
    EXPECT_EQ(move("S", 9600101, 9600002).result, 0);
    EXPECT_EQ(value(L("SELECT IDCAPITOLO FROM CFIMPEGNI WHERE IDIMP = ?"), 9600101), L("9600001"));
}

TEST_F(ChapterChangeDb, TheMovementAndItsLinkedRowsTakeTheNewChapterAndItsCentre)
{
    const CallResult r = move("S", 9600101, 9600002);
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    const QString centre = QString::number(otherCdr);
    EXPECT_EQ(value(L("SELECT IDCAPITOLO FROM CFIMPEGNI WHERE IDIMP = ?"), 9600101), L("9600002"));
    EXPECT_EQ(value(L("SELECT CODGEST FROM CFIMPEGNI WHERE IDIMP = ?"), 9600101), L("0101"));
    EXPECT_EQ(value(L("SELECT IDCAPITOLO FROM CFMANDATI WHERE IDMAND = ?"), 9600301), L("9600002"));
    // One id serves the four queries because details, liquidations and orders carry the IDIMP of
    // their commitment.
    for (const char* q : { "SELECT CODCDR FROM CFIMPEGNI WHERE IDIMP = ?", "SELECT CODCDR FROM CFDETTIMPEGNI WHERE IDIMP = ?",
             "SELECT CODCDR FROM CFLIQUIDAZIONI WHERE IDIMP = ?", "SELECT CODCDR FROM CFMANDATI WHERE IDIMP = ?" })
        EXPECT_EQ(value(L(q), 9600101), centre) << q;
    // the caller still holds the movement, on its new stamp
    EXPECT_EQ(move("S", 9600101, 9600001).result, 1);

    ASSERT_EQ(move("E", 9600401, 9600004).result, 1);
    EXPECT_EQ(value(L("SELECT CODCDR FROM CFACCERTAMENTI WHERE IDACC = ?"), 9600401), centre);
}

TEST_F(ChapterChangeDb, AMovementTakesADestinationOfUseOfItsNewChapter)
{
    // revenue chapter 9600005 finances expenditure chapter 9600002; 9600004 finances 9600001
    sql().exec(L("INSERT INTO CFDESTINAZIONI (IDDEST, DESDEST) VALUES (9600901, 'Opere pubbliche')"));
    // A row ties a revenue chapter to an expenditure one, so 9600912 is both what lets assessment
    // 9600401 take a destined amount on 9600004 and a destination that is wrong for 9600002.
    for (auto [use, e, s] : { std::tuple { 9600911, 9600005, 9600002 }, { 9600912, 9600004, 9600001 } })
        sql().exec(L("INSERT INTO CFDESTUSO (IDDESTUSO, IDCAPITOLOE, IDCAPITOLOS, IDDEST, IMPDEST) VALUES (?, ?, ?, 9600901, 50000)"),
            { use, e, s });
    struct Case {
        const char* name;
        const char* side;
        qint64 movement, chapter;
        QString destination, error, stored;
    };
    // The order counts, as the cases work on the same two rows. The case with no destination
    // follows the one that stored 9600911, and the one with no amount follows the one that stored
    // 400, so both show a value being cleared. 10,01 is 1001 cents, one more than the 1000
    // assessed.
    const Case cases[] = {
        { "a destination of another chapter", "S", 9600101, 9600002, L("9600912"),
            L("La destinazione d'uso 9600912 non è del capitolo scelto."), {} },
        { "the destination of the new chapter", "S", 9600101, 9600002, L("9600911"), {}, L("9600911") },
        { "no destination leaves none", "S", 9600101, 9600002, {}, {}, {} },
        { "more destined than assessed", "E", 9600401, 9600004, L("10,01"),
            L("L'importo destinato deve essere compreso fra zero e l'importo dell'accertamento."), {} },
        { "a destined part", "E", 9600401, 9600004, L("4,00"), {}, L("400") },
        { "no destined amount", "E", 9600401, 9600004, {}, {}, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CallResult r = move(c.side, c.movement, c.chapter, c.destination);
        // The two sides keep different things, revenue the amount and expenditure the id. COALESCE
        // turns a null into the empty text the cases expect.
        const QString column = QByteArray(c.side) == "E" ? L("SELECT COALESCE(CAST(IMPDEST AS VARCHAR(20)), '') FROM CFACCERTAMENTI WHERE IDACC = ?")
                                                         : L("SELECT COALESCE(CAST(IDDESTUSO AS VARCHAR(20)), '') FROM CFIMPEGNI WHERE IDIMP = ?");
        if (!c.error.isEmpty()) {
            EXPECT_EQ(r.result, 0);
            EXPECT_EQ(r.errDiag, c.error);
            continue;
        }
        ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
        EXPECT_EQ(value(column, c.movement), c.stored);
    }
}

} // namespace
