// The lock pairs of the revenue form: what an assessment's and an order's lock hold, the refusal of
// another session by name, the stamp, the release of only the movement named, and the order's second
// lock on its chapter.

#include "database/revenue/tests/RevenueChainFixture.h"

using namespace corvan;
using namespace corvan::db;
using namespace corvan::db::testing;

namespace {

class RevenueLocksDb : public RevenueChainDb { };

// What ADMIN holds, and what ROSSI may lock then: a movement conflicts with the orders standing on it
// and with the assessment it stands on, never with a sibling.
TEST_F(RevenueLocksDb, ALockHoldsTheOrdersStandingOnItAndRefusesAnotherSessionByName)
{
    const struct {
        const char* held;
        std::function<CallResult()> lock;
        const char* other;
        std::function<CallResult()> otherLock;
        const char* refusal; // empty: granted
    } cases[] = {
        {"assessment", [&] { return lockAcc(401); }, "its order", [&] { return lockRev(502, rossi); }, "La reversale n. 2/2026"},
        {"assessment", [&] { return lockAcc(401); }, "the assessment itself", [&] { return lockAcc(401, rossi); }, "L'accertamento n. 1/2026"},
        {"assessment", [&] { return lockAcc(401); }, "another assessment", [&] { return lockAcc(402, rossi); }, ""},
        {"order", [&] { return lockRev(501); }, "its assessment", [&] { return lockAcc(401, rossi); }, "La reversale n. 1/2026"},
        {"order", [&] { return lockRev(501); }, "the order itself", [&] { return lockRev(501, rossi); }, "La reversale n. 1/2026"},
        {"order", [&] { return lockRev(501); }, "a sibling order", [&] { return lockRev(502, rossi); }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.held) + " held, " + c.other);
        SqlRunner(body->connection()).exec(S("DELETE FROM CFLOCKS"));
        const CallResult first = c.lock();
        ASSERT_EQ(first.result, 1) << first.errDiag.toStdString();
        const CallResult second = c.otherLock();
        if (*c.refusal == 0) {
            EXPECT_EQ(second.result, 1) << second.errDiag.toStdString();
            continue;
        }
        EXPECT_EQ(second.result, 0);
        EXPECT_TRUE(second.errDiag.startsWith(S(c.refusal))) << second.errDiag.toStdString();
        EXPECT_TRUE(second.errDiag.contains(S("ADMIN"))) << second.errDiag.toStdString();
    }
}

TEST_F(RevenueLocksDb, AReleaseFreesOnlyTheMovementNamedAndNeverAnotherSessionsLock)
{
    const QString admin = QString::number(body->sessionCode());
    ASSERT_EQ(lockAcc(401).result, 1);
    ASSERT_EQ(lockAcc(402).result, 1);
    for (const auto& [table, id] : {std::pair{S("CFACCERTAMENTI"), 401}, {S("CFREVERSALI"), 501}, {S("CFREVERSALI"), 502}})
        EXPECT_EQ(holder(table, id), admin) << table.toStdString() << " " << id;

    // ROSSI's release is answered but leaves ADMIN's locks alone
    EXPECT_EQ(releaseAcc(401, rossi).result, 1);
    EXPECT_EQ(holder(S("CFREVERSALI"), 502), admin);
    EXPECT_EQ(lockRev(502, rossi).result, 0);

    ASSERT_EQ(releaseAcc(401).result, 1);
    EXPECT_EQ(holder(S("CFACCERTAMENTI"), 401), S("-"));
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = 'CFREVERSALI'")), 0);
    EXPECT_EQ(holder(S("CFACCERTAMENTI"), 402), admin);

    // the order's release leaves its sibling and its assessment's other locks as they are
    ASSERT_EQ(lockRev(501).result, 1);
    ASSERT_EQ(lockRev(502).result, 1);
    ASSERT_EQ(releaseRev(501).result, 1);
    EXPECT_EQ(holder(S("CFREVERSALI"), 501), S("-"));
    EXPECT_EQ(holder(S("CFREVERSALI"), 502), admin);
    EXPECT_EQ(lockRev(501, rossi).result, 1);
    EXPECT_EQ(call(S("pkGestEntrateRev"), S("fnCfRevCfAccRls"), {QString(), kSes, S("S")}).result, 0);
}

TEST_F(RevenueLocksDb, TheStampDecidesWhetherTheFormsCopyIsCurrent)
{
    const QString read = stamp(S("CFACCERTAMENTI"), S("IDACC"), 401);
    const auto lockWith = [&](const QString& stamp) {
        return call(S("pkGestEntrateAcc"), S("fnCFAccCFRevRlkDph"), {S("401"), kSes, stamp, S("?")});
    };
    const CallResult empty = lockWith(QString());
    EXPECT_EQ(empty.result, 0);
    EXPECT_TRUE(empty.errDiag.contains(S("TMSLOCK"))) << empty.errDiag.toStdString();
    const CallResult stale = lockWith(S("2000-01-01 00:00:00.000000"));
    EXPECT_EQ(stale.result, 0);
    EXPECT_EQ(stale.errDiag, S("L'accertamento n. 1/2026 è stato modificato da un altro utente: aggiornare i dati e riprovare."));
    const CallResult ok = lockWith(read);
    ASSERT_EQ(ok.result, 1) << ok.errDiag.toStdString();
    EXPECT_EQ(ok.values.at(3), read);
    // locking again with the stamp given back is granted to the same session
    EXPECT_EQ(lockWith(ok.values.at(3)).result, 1);

    // the order's lock gives its assessment's stamp, then its own
    const CallResult order = lockRev(501);
    ASSERT_EQ(order.result, 1) << order.errDiag.toStdString();
    EXPECT_EQ(order.values.at(4), read);
    EXPECT_EQ(order.values.at(5), stamp(S("CFREVERSALI"), S("IDREV"), 501));
}

// The chapter of an order is its own, or its assessment's when it names none.
TEST_F(RevenueLocksDb, TheOrdersSecondLockHoldsItsChapterAndNeedsTheOrdersLock)
{
    SqlRunner(body->connection()).exec(S("UPDATE CFREVERSALI SET IDCAPITOLO = NULL WHERE IDREV = 502"));
    const CallResult unlocked = lockUeb(501);
    EXPECT_EQ(unlocked.result, 0);

    ASSERT_EQ(lockRev(501).result, 1);
    const CallResult mine = lockUeb(501);
    ASSERT_EQ(mine.result, 1) << mine.errDiag.toStdString();
    EXPECT_EQ(mine.values.at(2), stamp(S("CFREVERSALI"), S("IDREV"), 501));
    EXPECT_EQ(holder(S("CFCAPITOLIPEG"), 9201), QString::number(body->sessionCode()));

    // ROSSI's order on the same chapter (through its assessment) waits for the chapter
    ASSERT_EQ(lockRev(502, rossi).result, 1);
    const CallResult theirs = lockUeb(502, rossi);
    EXPECT_EQ(theirs.result, 0);
    EXPECT_TRUE(theirs.errDiag.startsWith(S("Il capitolo 40/1 del 2026"))) << theirs.errDiag.toStdString();
    EXPECT_TRUE(theirs.errDiag.contains(S("ADMIN"))) << theirs.errDiag.toStdString();

    // ROSSI's release of the chapter is no release of ADMIN's; ADMIN's is
    EXPECT_EQ(releaseUeb(502, rossi).result, 1);
    EXPECT_EQ(lockUeb(502, rossi).result, 0);
    ASSERT_EQ(releaseUeb(501).result, 1);
    EXPECT_EQ(holder(S("CFCAPITOLIPEG"), 9201), S("-"));
    EXPECT_EQ(holder(S("CFREVERSALI"), 501), QString::number(body->sessionCode()));
    EXPECT_EQ(lockUeb(502, rossi).result, 1);
}

// The deletion that compacts the numbering gives back the chapter its second lock held: nothing
// names it once the order is gone.
TEST_F(RevenueLocksDb, DeletingAnOrderUnderItsSecondLockGivesItsChapterBack)
{
    ASSERT_EQ(lockRev(502).result, 1);
    ASSERT_EQ(lockUeb(502).result, 1);
    ASSERT_EQ(lockRev(501, rossi).result, 1);
    EXPECT_EQ(lockUeb(501, rossi).result, 0);

    const CallResult deleted = call(S("pkGestEntrateRev"), S("fnCFReversaliDel"), {S("502"), kSes});
    ASSERT_EQ(deleted.result, 1) << deleted.errDiag.toStdString();
    EXPECT_EQ(releaseUeb(502).result, 1);
    EXPECT_EQ(holder(S("CFCAPITOLIPEG"), 9201), S("-"));
    const CallResult served = lockUeb(501, rossi);
    EXPECT_EQ(served.result, 1) << served.errDiag.toStdString();
}

} // namespace
