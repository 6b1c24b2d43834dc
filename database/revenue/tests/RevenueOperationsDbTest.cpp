// The cancellation and the deletion of collection orders (the numbering of the year closed up after
// a deletion) and the order attributes the revenue form writes, all under the form's lock.

#include "database/economic/journal/tests/MovementEntriesCheck.h"
#include "database/revenue/tests/RevenueChainFixture.h"

using namespace corvan;
using namespace corvan::db;
using namespace corvan::db::testing;

namespace {

const QString kRev = QStringLiteral("pkGestEntrateRev");

// Adds two orders to the base chain, so that each test starts from a year of four orders: ids 501
// to 504, numbered 1 to 4. The helpers below act in the session kSes and take no lock themselves;
// a test that expects a write to succeed calls lockRev on the order first.
class RevenueOperationsDb : public RevenueChainDb {
protected:
    void SetUp() override
    {
        RevenueChainDb::SetUp();
        // two more orders of the year on the same assessment detail
        for (const auto& [id, number] : {std::pair{503, 3}, std::pair{504, 4}}) {
            // The base SetUp runs first because these rows hang on assessment 401, its detail 1
            // and chapter 9201, which nothing here inserts.
            insert(S("CFREVERSALI"), {{S("IDREV"), id}, {S("ESER"), 2026}, {S("NUMREV"), number}, {S("IDACC"), 401}, {S("IDCAPITOLO"), 9201},
                                      {S("DTAREV"), S("2026-03-01")}, {S("IMPINI"), qint64(1000)}});
            insert(S("CFDETTREVERSALI"), {{S("IDREV"), id}, {S("NUMDETTREV"), 1}, {S("IDACC"), 401}, {S("NUMDETTACC"), 1},
                                          {S("IMPINI"), qint64(1000)}});
        }
    }
    // Refused unless this session already holds the order's lock.
    CallResult remove(int id) { return call(kRev, S("fnCFReversaliDel"), {QString::number(id), kSes}); }
    // The date goes in as day/month/year text. The "?" is the output place: its value comes back
    // at the same position, values.at(4).
    CallResult cancel(int id, const QString& date, const QString& reason)
    {
        return call(kRev, S("fnCFReversaliAnn"), {QString::number(id), date, reason, kSes, S("?")});
    }
    // Reads the numbers by order id, not by number, so each order keeps its place in the string
    // and a deleted one shows as <null>. After 502 is deleted the result is "1,<null>,2,3".
    QString numbers()
    {
        QStringList n;
        for (int id : {501, 502, 503, 504})
            n << value(S("SELECT NUMREV FROM CFREVERSALI WHERE IDREV = ?"), {id});
        return n.join(QLatin1Char(','));
    }
    void exec(const QString& sql) { SqlRunner(body->connection()).exec(sql); }
};

struct DeleteCase {
    const char* name;
    int target;
    const char* setup; // SQL run first, or ""
    // ROSSI locks order 503 before the deletion is tried.
    bool otherHoldsLater;
    bool done;
    const char* numbers; // of 501..504 afterwards
    // A part of the expected message; empty leaves the message unchecked.
    const char* diagnostic;
};

class OrderDeletion : public RevenueOperationsDb, public ::testing::WithParamInterface<DeleteCase> {};

// Deleting 502, number 2, moves 503 from 3 to 2 and 504 from 4 to 3; deleting 504 moves nothing.
// The refusals come either from the target itself (in a list, collected) or from a later order
// that would have to be renumbered (in a list, locked by ROSSI).
const DeleteCase kDeletes[] = {
    {"later_orders_move_down", 502, "", false, true, "1,<null>,2,3", ""},
    {"the_last_leaves_the_others", 504, "", false, true, "1,2,3,<null>", ""},
    {"a_later_order_in_a_list", 502, "UPDATE CFREVERSALI SET NUMDISTINTA = 7 WHERE IDREV = 504", false, false, "1,2,3,4",
     "La numerazione delle reversali non può essere compattata: La reversale n. 4/2026 è in una distinta di tesoreria."},
    {"itself_in_a_list", 502, "UPDATE CFREVERSALI SET DTADISTINTA = '2026-04-01' WHERE IDREV = 502", false, false, "1,2,3,4",
     "La reversale n. 2/2026 è in una distinta di tesoreria: non può essere cancellata."},
    {"collected", 502, "INSERT INTO CFDETTREVRISC (IDDETTREVRISC, IDREV, NUMDETTREV, DTARISC) VALUES (1, 502, 1, '2026-04-02')", false, false, "1,2,3,4",
     "La reversale n. 2/2026 è già riscossa: non può essere cancellata."},
    {"a_later_order_held_by_another", 502, "", true, false, "1,2,3,4", "ROSSI"},
};

// The deletion leaves no gap in the year's numbering, or nothing changes.
TEST_P(OrderDeletion, ClosesTheNumberingOrChangesNothing)
{
    const DeleteCase& c = GetParam();
    // The setup changes the rows before the lock is taken, so the lock is granted on the order as
    // the case leaves it.
    if (*c.setup)
        exec(S(c.setup));
    if (c.otherHoldsLater)
        ASSERT_EQ(lockRev(503, rossi).result, 1);
    // Granted even while ROSSI holds 503, since sibling orders do not conflict. The refusal in
    // that case therefore comes from the deletion, not from this lock.
    ASSERT_EQ(lockRev(c.target).result, 1);
    const CallResult r = remove(c.target);
    EXPECT_EQ(r.result, c.done ? 1 : 0) << r.errDiag.toStdString();
    // Compared after a refusal too: a deletion that stopped halfway through the renumbering would
    // show here.
    EXPECT_EQ(numbers(), S(c.numbers));
    if (*c.diagnostic)
        EXPECT_TRUE(r.errDiag.contains(S(c.diagnostic))) << r.errDiag.toStdString();
    // The last check below compares the highest number with the count of orders: 1,2,3 gives 3 - 3
    // = 0, while a gap such as 1,3,4 would give 4 - 3 = 1. Two equal numbers could hide a gap,
    // which the exact string above rules out.
    if (c.done) {
        EXPECT_EQ(count(S("SELECT COUNT(*) FROM CFDETTREVERSALI WHERE IDREV = ?"), {c.target}), 0);
        // No release is called here: the deletion itself must drop the lock of the order it
        // removes.
        EXPECT_EQ(holder(S("CFREVERSALI"), c.target), S("-"));
        // the year's numbers run 1..n
        EXPECT_EQ(count(S("SELECT MAX(NUMREV) - COUNT(*) FROM CFREVERSALI WHERE ESER = 2026")), 0);
    }
}

// The case name becomes the test's suffix, so it must be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, OrderDeletion, ::testing::ValuesIn(kDeletes),
                         [](const ::testing::TestParamInfo<DeleteCase>& info) { return std::string(info.param.name); });

// Tried first with no lock at all, then with ROSSI holding it; neither attempt may touch the
// numbering.
TEST_F(RevenueOperationsDb, AnOrderIsDeletedOnlyUnderTheLockOfThisSession)
{
    EXPECT_EQ(remove(502).result, 0);
    ASSERT_EQ(lockRev(502, rossi).result, 1);
    EXPECT_EQ(remove(502).result, 0);
    EXPECT_EQ(numbers(), S("1,2,3,4"));
}

struct CancelCase {
    const char* name;
    const char* date;
    const char* reason;
    bool done;
    const char* diagnostic;
};

class OrderCancellation : public RevenueOperationsDb, public ::testing::WithParamInterface<CancelCase> {};

// The order is dated 01/03/2026, so 28/02/2026 is the day before and too early. A reason made only
// of blanks counts as missing.
const CancelCase kCancels[] = {
    {"confirmed", "02/04/2026", "Riscossione doppia", true, ""},
    {"before_the_order", "28/02/2026", "Riscossione doppia", false, "non può precedere quella della reversale (01/03/2026)"},
    {"no_date", "", "Riscossione doppia", false, "La data di annullamento è obbligatoria."},
    {"no_reason", "02/04/2026", "  ", false, "La motivazione dell'annullamento è obbligatoria."},
};

TEST_P(OrderCancellation, WritesTheDateAndReasonOnce)
{
    const CancelCase& c = GetParam();
    ASSERT_EQ(lockRev(502).result, 1);
    const CallResult r = cancel(502, S(c.date), S(c.reason));
    EXPECT_EQ(r.result, c.done ? 1 : 0) << r.errDiag.toStdString();
    // A refused cancellation must leave the date empty, so the count is 0 in those cases.
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM CFREVERSALI WHERE IDREV = 502 AND DTAANN IS NOT NULL")), c.done ? 1 : 0);
    if (*c.diagnostic)
        EXPECT_TRUE(r.errDiag.contains(S(c.diagnostic))) << r.errDiag.toStdString();
    if (!c.done)
        return;
    EXPECT_EQ(r.values.at(4), S("502"));
    // once only, and the order's lock still stands on its new stamp
    const CallResult again = cancel(502, S(c.date), S(c.reason));
    EXPECT_EQ(again.result, 0);
    // The message matters as much as the result: a lost lock would also give 0, but with another
    // reason.
    EXPECT_TRUE(again.errDiag.contains(S("è già annullata"))) << again.errDiag.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Table, OrderCancellation, ::testing::ValuesIn(kCancels),
                         [](const ::testing::TestParamInfo<CancelCase>& info) { return std::string(info.param.name); });

// The attributes an order shares with payment orders, refused on an order in a treasury list.
TEST_F(RevenueOperationsDb, TheOrderAttributesAreWrittenUnderTheLockAndCheckedAsForPaymentOrders)
{
    ASSERT_EQ(lockRev(502).result, 1);
    EXPECT_EQ(call(kRev, S("fnCFRevBolloSpeImputazUpd"), {S("502"), S("X"), QString(), QString(), kSes}).result, 0);
    // The refused value just above did not cost the session its lock, so this call succeeds
    // without locking again.
    ASSERT_EQ(call(kRev, S("fnCFRevBolloSpeImputazUpd"), {S("502"), S("T"), QString(), QString(), kSes}).result, 1);
    EXPECT_EQ(value(S("SELECT BOLLO FROM CFREVERSALI WHERE IDREV = 502")), S("T"));
    EXPECT_EQ(call(kRev, S("fnCFRevFlagCopUpd"), {S("502"), S("Q"), kSes}).result, 0);
    ASSERT_EQ(call(kRev, S("fnCFRevFlagCopUpd"), {S("502"), S("S"), kSes}).result, 1);
    // the lock follows the row's new stamp: the form writes again after reading the row
    ASSERT_EQ(call(kRev, S("fnCFDettRevNoteUpd"), {S("502"), S("1"), S("Nota del dettaglio"), kSes}).result, 1);
    EXPECT_EQ(value(S("SELECT NOTE FROM CFDETTREVERSALI WHERE IDREV = 502 AND NUMDETTREV = 1")), S("Nota del dettaglio"));
    // Written straight to the table, after the lock was granted, so that the next call meets an
    // order already in a list.
    exec(S("UPDATE CFREVERSALI SET NUMDISTINTA = 3 WHERE IDREV = 502"));
    const CallResult listed = call(kRev, S("fnCFRevFlagCopUpd"), {S("502"), S("N"), kSes});
    EXPECT_EQ(listed.result, 0);
    // a collection order is feminine in the message
    EXPECT_TRUE(listed.errDiag.contains(S("distinta di tesoreria: non può essere cambiata."))) << listed.errDiag.toStdString();
}

} // namespace

namespace {

struct MoveCase {
    const char* name;
    int order, target;
    qint64 targetDetail; // the amount of assessment 402's detail
    bool done;
    const char* diagnostic;
};

class OrderMove : public RevenueOperationsDb, public ::testing::WithParamInterface<MoveCase> {};

// Both orders start on assessment 401. The details of 502 fit in 30000, while those of 501 need
// more than the 5000 left on the target.
const MoveCase kMoves[] = {
    {"moved", 502, 402, 30000, true, ""},
    {"already_there", 502, 401, 30000, false, "La reversale è già di questo accertamento."},
    {"not_enough_on_the_target", 501, 402, 5000, false, "non ha abbastanza da riscuotere"},
};

// An order moves to another assessment with all its details, onto the chapter of the new one, only
// when the new one has what the details take.
TEST_P(OrderMove, TakesItsDetailsToTheNewAssessmentOrNothingMoves)
{
    const MoveCase& c = GetParam();
    // Sets every detail of assessment 402 to the case's amount, before the move weighs it against
    // the order's details.
    SqlRunner(body->connection()).exec(S("UPDATE CFDETTACCERTAMENTI SET IMPINI = ? WHERE IDACC = 402"), {c.targetDetail});
    ASSERT_EQ(lockRev(c.order).result, 1);
    const CallResult r = call(kRev, S("fnCambioAcc"), {QString::number(c.order), QString::number(c.target), kSes, S("?")});
    EXPECT_EQ(r.result, c.done ? 1 : 0) << r.errDiag.toStdString();
    if (*c.diagnostic)
        EXPECT_TRUE(r.errDiag.contains(S(c.diagnostic))) << r.errDiag.toStdString();
    // A refused move must leave the order on 401, where it began.
    const QString expected = c.done ? QString::number(c.target) : S("401");
    EXPECT_EQ(value(S("SELECT IDACC FROM CFREVERSALI WHERE IDREV = ?"), {c.order}), expected);
    // The assessment is stored on the order and again on each of its details. Counting the details
    // that differ from the expected one catches a move that changed only one side, and a refused
    // move that left some details behind.
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM CFDETTREVERSALI WHERE IDREV = ? AND IDACC <> ?"), {c.order, expected.toLongLong()}), 0);
    if (c.done)
        EXPECT_EQ(value(S("SELECT IDCAPITOLO FROM CFREVERSALI WHERE IDREV = ?"), {c.order}), S("9202"));
}

INSTANTIATE_TEST_SUITE_P(Table, OrderMove, ::testing::ValuesIn(kMoves),
                         [](const ::testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

// With the journal on, an order moved to another assessment is booked on the new chapter, and a
// deleted order takes its entries with it.
using OperationEntriesDb = WithMovementEntries<RevenueOperationsDb>;

// The move comes first and the deletion second, so the entry that must vanish is the one standing
// on the new chapter.
TEST_F(OperationEntriesDb, AMovedOrderIsBookedOnItsNewChapterAndADeletedOneLeavesNoEntry)
{
    linkChapters();
    // Enough for the details of 502, as in the "moved" case above, so the move is not refused for
    // lack of amount.
    exec(S("UPDATE CFDETTACCERTAMENTI SET IMPINI = 30000 WHERE IDACC = 402"));
    ASSERT_EQ(lockRev(502).result, 1);
    const CallResult moved = call(kRev, S("fnCambioAcc"), {S("502"), S("402"), kSes, S("?")});
    ASSERT_EQ(moved.result, 1) << moved.errDiag.toStdString();
    EXPECT_EQ(entriesOf(S("CFDETTREVERSALI"), S("IDREV"), 502), S("rows 1, booked 1, balanced 1, listed 0"));
    EXPECT_EQ(value(S("SELECT p.IDCAPITOLO FROM CEPRIMANOTA p JOIN CFDETTREVERSALI d ON d.IDPRIMANOTA = p.IDPRIMANOTA WHERE d.IDREV = 502")), S("9202"));
    // The move touches both assessments, the one left and the one joined, so both must still have
    // each detail booked and balanced. arg() fills every %1 at once: two details give "rows 2,
    // booked 2, balanced 2, listed 0".
    for (int assessment : {401, 402}) {
        const QString rows = value(S("SELECT COUNT(*) FROM CFDETTACCERTAMENTI WHERE IDACC = ?"), {assessment});
        EXPECT_EQ(entriesOf(S("CFDETTACCERTAMENTI"), S("IDACC"), assessment), S("rows %1, booked %1, balanced %1, listed 0").arg(rows)) << assessment;
    }

    // Read before the deletion, because the detail that names the entry goes with the order. The
    // check above found one booked row, so there is an entry to look for and the zero counts below
    // mean something.
    const QString entry = value(S("SELECT IDPRIMANOTA FROM CFDETTREVERSALI WHERE IDREV = 502"));
    ASSERT_EQ(lockRev(502).result, 1);
    const CallResult removed = remove(502);
    ASSERT_EQ(removed.result, 1) << removed.errDiag.toStdString();
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM CEPRIMANOTA WHERE IDPRIMANOTA = ?"), {entry}), 0);
    // The entry's lines are counted apart from its header, so lines left without a header would be
    // found.
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM CERIGHEPRINOT WHERE IDPRIMANOTA = ?"), {entry}), 0);
}

} // namespace
