// The lock pairs of the expenditure form: which movements a lock holds, the refusal of another
// session by name, the stamp, the release, and the order's second lock on its chapter.

#include "database/engine/Connection.h"
#include "database/expenditure/tests/MovementChainFixture.h"
#include "testing/TestDatabase.h"

#include <QThread>
#include <atomic>
#include <barrier>
#include <thread>

using namespace corvan;
using namespace corvan::db;
using namespace corvan::db::testing;

namespace {

// The tests work through the fixture's helpers on one small chain: commitment 101 carries
// liquidations 201 and 202, and order 301 stands on 201. Order 302 lies outside that chain, so it
// serves as the movement a lock on 101 must not reach. A call without a session acts as the body's
// own session, ADMIN; `rossi` is the second one.
class MovementLocksDb : public MovementChainDb { };

// What ADMIN holds, and what ROSSI may lock then: a movement conflicts with those standing on it and
// with those it stands on, never with a sibling.
TEST_F(MovementLocksDb, ALockHoldsTheMovementsStandingOnItAndRefusesAnotherSessionByName)
{
    // The two lock calls are closures so that they run in the loop, after the lock table was
    // emptied; called directly here, every lock would be taken while the table of cases is built.
    const struct {
        const char* held;
        std::function<CallResult()> lock;
        const char* other;
        std::function<CallResult()> otherLock;
        // The text names the movement on which the two requests meet, which need not be the one
        // asked for. With liquidation 201 held, ROSSI's request for commitment 101 is refused as
        // "La liquidazione n. 1/2026".
        const char* refusal; // empty: granted
    } cases[] = {
        {"commitment", [&] { return lockImp(101); }, "its liquidation", [&] { return lockLiq(202, rossi); }, "La liquidazione n. 2/2026"},
        {"commitment", [&] { return lockImp(101); }, "the order of its liquidation", [&] { return lockMand(301, rossi); }, "Il mandato n. 1/2026"},
        {"commitment", [&] { return lockImp(101); }, "the commitment itself", [&] { return lockImp(101, rossi); }, "L'impegno n. 1/2026"},
        {"liquidation", [&] { return lockLiq(201); }, "its order", [&] { return lockMand(301, rossi); }, "Il mandato n. 1/2026"},
        {"liquidation", [&] { return lockLiq(201); }, "its commitment", [&] { return lockImp(101, rossi); }, "La liquidazione n. 1/2026"},
        {"liquidation", [&] { return lockLiq(201); }, "a sibling liquidation", [&] { return lockLiq(202, rossi); }, ""},
        {"order", [&] { return lockMand(301); }, "its liquidation", [&] { return lockLiq(201, rossi); }, "Il mandato n. 1/2026"},
        {"order", [&] { return lockMand(301); }, "another order", [&] { return lockMand(302, rossi); }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.held) + " held, " + c.other);
        // Each case starts with no lock of either session. A grant to ROSSI, such as the one on
        // 202 in the sibling case, would otherwise live on into the cases after it.
        SqlRunner(body->connection()).exec(S("DELETE FROM CFLOCKS"));
        const CallResult first = c.lock();
        // Without ADMIN's lock the second answer proves nothing, so a failure here ends the whole
        // test and not just this case.
        ASSERT_EQ(first.result, 1) << first.errDiag.toStdString();
        const CallResult second = c.otherLock();
        // The checks of the message below look for ADMIN as the holder, which a granted call has
        // no reason to name, so a case expecting a grant ends here.
        if (*c.refusal == 0) {
            EXPECT_EQ(second.result, 1) << second.errDiag.toStdString();
            continue;
        }
        EXPECT_EQ(second.result, 0);
        // Only the beginning is compared, which ties the message to the movement and leaves the
        // rest of the wording free; the next check adds that the holder is named.
        EXPECT_TRUE(second.errDiag.startsWith(S(c.refusal))) << second.errDiag.toStdString();
        EXPECT_TRUE(second.errDiag.contains(S("ADMIN"))) << second.errDiag.toStdString();
    }
}

TEST_F(MovementLocksDb, AReleaseGivesBackTheWholeChainAndNeverAnotherSessionsLock)
{
    ASSERT_EQ(lockImp(101).result, 1);
    // `holder` answers with the session code as text, or "-" when nobody holds the row, so the
    // code is turned into text once for the comparisons.
    const QString admin = QString::number(body->sessionCode());
    // One call on 101 must leave a lock on four rows: the commitment, both liquidations and the
    // order standing on the first of them.
    for (const auto& [table, id] : {std::pair{S("CFIMPEGNI"), 101}, {S("CFLIQUIDAZIONI"), 201}, {S("CFLIQUIDAZIONI"), 202}, {S("CFMANDATI"), 301}})
        EXPECT_EQ(holder(table, id), admin) << table.toStdString() << " " << id;
    EXPECT_EQ(holder(S("CFMANDATI"), 302), S("-"));

    // ROSSI's release is answered but leaves ADMIN's locks alone
    EXPECT_EQ(releaseImp(101, rossi).result, 1);
    EXPECT_EQ(holder(S("CFLIQUIDAZIONI"), 202), admin);
    // The same call is granted to ROSSI at the end of the test. Only ADMIN's own release lies
    // between the two, so that release is what frees liquidation 202.
    EXPECT_EQ(lockLiq(202, rossi).result, 0);

    ASSERT_EQ(releaseImp(101).result, 1);
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA IN ('CFIMPEGNI', 'CFLIQUIDAZIONI', 'CFMANDATI')")), 0);
    EXPECT_EQ(lockLiq(202, rossi).result, 1);
}

TEST_F(MovementLocksDb, TheStampDecidesWhetherTheFormsCopyIsCurrent)
{
    const QString read = stamp(S("CFIMPEGNI"), S("IDIMP"), 101);
    // The stamp is a parameter here, so that the test can present a current, an old or a missing
    // one. The last argument is the output slot in which the lock returns the stamp.
    const auto lockWith = [&](const QString& stamp, qint64 session = 0) {
        return call(S("pkGestSpeseImp"), S("fnCFImpCFLiqCfMandRlkDph"), {S("101"), kSes, stamp, S("?")}, session);
    };
    // the second lock of the same form presents the stamp the first returned
    const CallResult first = lockWith(read);
    ASSERT_EQ(first.result, 1) << first.errDiag.toStdString();
    // Taking the lock leaves the row's stamp as it was, so the form can go on presenting the value
    // it read.
    EXPECT_EQ(first.values.last(), read);
    EXPECT_EQ(lockWith(first.values.last()).result, 1);
    // The lock is given back before the row is changed. The refusals below then start from an
    // empty lock table, and the count of 0 after them shows that they took nothing.
    ASSERT_EQ(releaseImp(101).result, 1);

    // the row changed since the form read it
    SqlRunner(body->connection()).exec(S("UPDATE CFIMPEGNI SET TMSLOCK = ? WHERE IDIMP = 101"), {NewLockStamp()});
    // After the update `read` is the old stamp, while the second case gives none at all; each must
    // be refused for its own reason.
    const struct {
        const char* what;
        QString stamp;
        const char* message;
    } refused[] = {{"a stale stamp", read, "modificato da un altro utente"}, {"no stamp", QString(), "manca il riferimento TMSLOCK"}};
    for (const auto& r : refused) {
        const CallResult c = lockWith(r.stamp);
        EXPECT_EQ(c.result, 0) << r.what;
        EXPECT_TRUE(c.errDiag.contains(S(r.message))) << r.what << ": " << c.errDiag.toStdString();
    }
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM CFLOCKS")), 0);
    EXPECT_EQ(lockImp(101).result, 1);
}

TEST_F(MovementLocksDb, AMissingMovementIsRefusedAndLocksNothing)
{
    // The first list names a commitment that does not exist, the second gives a null id. Only the
    // refusal is checked, not its wording.
    for (const QStringList& args : {QStringList{S("999"), kSes, S("x"), S("?")}, QStringList{QString(), kSes, S("x"), S("?")}}) {
        const CallResult r = call(S("pkGestSpeseImp"), S("fnCFImpCFLiqCfMandRlkDph"), args);
        EXPECT_EQ(r.result, 0) << args.first().toStdString();
    }
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM CFLOCKS")), 0);
}

// The order's second lock needs its own lock first and holds its chapter until released.
TEST_F(MovementLocksDb, TheOrdersSecondLockHoldsItsChapterOnTopOfTheOrdersLock)
{
    const QString chapter = value(S("SELECT MIN(IDCAPITOLO) FROM CFCAPITOLIPEG WHERE APP = 'S'"));
    // MIN over no rows gives NULL, which `value` shows as "<null>". Without a chapter the orders
    // could not compete for one, so the test stops.
    ASSERT_NE(chapter, S("<null>"));
    // Both orders are put on the same chapter. They are otherwise independent, so whatever
    // conflict appears between them below comes from the chapter alone.
    SqlRunner(body->connection()).exec(S("UPDATE CFMANDATI SET IDCAPITOLO = ? WHERE IDMAND IN (301, 302)"), {chapter.toLongLong()});
    const auto ueb = [&](int id, qint64 session = 0) {
        return call(S("pkGestSpeseMand"), S("fnCFMandCFLiqCFImpUEBRLkDph"), {QString::number(id), kSes, S("?"), S("?")}, session);
    };
    EXPECT_EQ(ueb(301).result, 0) << "without the order's lock";
    ASSERT_EQ(lockMand(301).result, 1);
    const CallResult held = ueb(301);
    ASSERT_EQ(held.result, 1) << held.errDiag.toStdString();
    // The values follow the argument list, so index 2 is the first output slot after the id and
    // the session; it returns the order's stamp.
    EXPECT_EQ(held.values.at(2), stamp(S("CFMANDATI"), S("IDMAND"), 301));
    EXPECT_EQ(holder(S("CFCAPITOLIPEG"), chapter.toInt()), QString::number(body->sessionCode()));

    // another order of the same chapter waits for it
    ASSERT_EQ(lockMand(302, rossi).result, 1);
    // ROSSI was just granted order 302 itself, so this refusal can only concern the chapter. The
    // call answers at once with 0 and does not block until the chapter is free.
    const CallResult other = ueb(302, rossi);
    EXPECT_EQ(other.result, 0);
    EXPECT_TRUE(other.errDiag.contains(S("ADMIN"))) << other.errDiag.toStdString();

    ASSERT_EQ(call(S("pkGestSpeseMand"), S("fnCFMandCFLiqCFImpUEBRls"), {S("301"), kSes}).result, 1);
    EXPECT_EQ(holder(S("CFCAPITOLIPEG"), chapter.toInt()), S("-"));
    EXPECT_EQ(holder(S("CFMANDATI"), 301), QString::number(body->sessionCode())) << "the order's own lock stays";
    // ROSSI still has his lock on order 302 from before, and the chapter's release is enough for
    // the same request to pass.
    EXPECT_EQ(ueb(302, rossi).result, 1);
}

// "Cancella e compatta" under the second lock: once the order is gone its release can no longer find
// the chapter, so the deletion gives the chapter back itself and ROSSI gets it.
TEST_F(MovementLocksDb, DeletingAnOrderUnderItsSecondLockGivesItsChapterBack)
{
    const QString chapter = value(S("SELECT MIN(IDCAPITOLO) FROM CFCAPITOLIPEG WHERE APP = 'S'"));
    ASSERT_NE(chapter, S("<null>"));
    // As in the test above, the shared chapter is what sets the two orders against each other;
    // here ADMIN works on 302 and ROSSI wants 301.
    SqlRunner(body->connection()).exec(S("UPDATE CFMANDATI SET IDCAPITOLO = ? WHERE IDMAND IN (301, 302)"), {chapter.toLongLong()});
    const auto ueb = [&](int id, qint64 session = 0) {
        return call(S("pkGestSpeseMand"), S("fnCFMandCFLiqCFImpUEBRLkDph"), {QString::number(id), kSes, S("?"), S("?")}, session);
    };
    ASSERT_EQ(lockMand(302).result, 1);
    ASSERT_EQ(ueb(302).result, 1);
    ASSERT_EQ(lockMand(301, rossi).result, 1);
    EXPECT_EQ(ueb(301, rossi).result, 0) << "the chapter is ADMIN's while the order is changed";

    const CallResult deleted = call(S("pkGestSpeseMand"), S("fnCFMandatiDel"), {S("302"), kSes});
    ASSERT_EQ(deleted.result, 1) << deleted.errDiag.toStdString();
    // The release that the form sends after the deletion must still be answered with 1, although
    // its order no longer exists.
    EXPECT_EQ(call(S("pkGestSpeseMand"), S("fnCFMandCFLiqCFImpUEBRls"), {S("302"), kSes}).result, 1);
    EXPECT_EQ(holder(S("CFCAPITOLIPEG"), chapter.toInt()), S("-"));
    // ROSSI has held order 301 since before the deletion, so the chapter was the last thing he was
    // missing.
    const CallResult served = ueb(301, rossi);
    EXPECT_EQ(served.result, 1) << served.errDiag.toStdString();
}

// ADMIN asks for the commitment and ROSSI for its liquidation at the same moment, each on a
// connection of its own: the lock checks of one wait for the other's, so exactly one gets through.
TEST_F(MovementLocksDb, TwoSessionsLockingACommitmentAndItsLiquidationAtOnceOneIsRefused)
{
    // The environment gives the way to the server; engine and data folder are then set to those of
    // this test, so that the threads open the same body and not another one.
    ServerSettings settings = ServerSettings::fromEnvironment();
    settings.engine = corvan::testing::IsPostgresRun() ? EngineKind::PostgreSQL : EngineKind::SQLite;
    settings.dataFolder = body->database().dataFolder();
    const QString schema = body->database().schemaName(), user = body->bodyUser();
    // Both stamps are read before the race and no one changes the rows, so a refusal comes from
    // the competing lock and not from a stale copy.
    const QString impStamp = stamp(S("CFIMPEGNI"), S("IDIMP"), 101), liqStamp = stamp(S("CFLIQUIDAZIONI"), S("IDLIQ"), 201);
    const struct {
        QString package, fn, id, stamp;
        qint64 session;
    } calls[] = {{S("pkGestSpeseImp"), S("fnCFImpCFLiqCfMandRlkDph"), S("101"), impStamp, body->sessionCode()},
                 {S("pkGestSpeseLiq"), S("fnCFLiqCFImpCFMandRLkDph"), S("201"), liqStamp, rossi}};
    // Which thread comes first is left to the scheduler, so the race is run four times to meet
    // more than one order of events.
    for (int round = 0; round < 4; ++round) {
        std::atomic<int> granted{0};
        // The count must equal the number of entries in `calls`: with more threads than 2 they
        // would no longer start together, and with fewer the barrier would not open.
        std::barrier start(2);
        std::vector<std::thread> threads;
        for (const auto& k : calls)
            threads.emplace_back([&, k] {
                // Qt keeps its connections in one registry by name; the thread's id gives the two
                // running threads different names.
                const QString name = S("blocco_%1").arg(quintptr(QThread::currentThreadId()));
                {
                    // The handle lives in an inner block because Qt wants no QSqlDatabase copy
                    // left when a connection is removed by name.
                    QSqlDatabase c = OpenBodyConnection(settings, schema, name);
                    // Both wait here with their connections already open, so the time spent
                    // connecting does not separate the two calls.
                    start.arrive_and_wait();
                    if (ExecuteCall(c, user, k.package, k.fn, {k.id, QString::number(k.session), k.stamp, S("?")}).result == 1)
                        ++granted;
                }
                CloseConnection(name);
            });
        // Both threads are joined before the count is read, and before the barrier they share goes
        // out of scope at the end of the round.
        for (std::thread& t : threads)
            t.join();
        // A count of 2 would mean that both locks passed their checks without seeing each other,
        // and 0 that the two refused one another.
        EXPECT_EQ(granted.load(), 1) << "round " << round;
        SqlRunner(body->connection()).exec(S("DELETE FROM CFLOCKS"));
    }
}

} // namespace
