// Deletions of expenditure movements, details and variations: each refusal, with nothing written;
// what goes with a deleted row; the last liquidation detail; the payment orders' numbering closed
// after a deletion, and what stops it.

#include "database/expenditure/tests/MovementChainFixture.h"
#include "database/petty_cash/PettyCashDatabase.h"

using namespace corvan;
using namespace corvan::db;
using namespace corvan::db::testing;

namespace {

// Tries deletions at each level of the movement chain, through small wrappers that add the session
// and through snapshots that turn the tables into comparable text. Refusals are checked by message
// and by an unchanged snapshot, successes by the rows, links, locks and order numbers left behind.
// Deleting an order also renumbers the later orders of its year, so a listed or locked later order
// can stop it. A movement must be locked by the calling session before its deletion is tried, and
// the lock on commitment 101 covers the liquidations and the order below it.
class MovementDeletionsDb : public MovementChainDb {
protected:
    static void SetUpTestSuite()
    {
        // The base suite set-up comes first; the petty-cash part is then added to what it
        // prepared. The test that puts a voucher on commitment 105 depends on this registration.
        MovementChainDb::SetUpTestSuite();
        // the voucher lines that stop a commitment's deletion
        RegisterPettyCashDatabase();
    }
    // For the calls that take the session as their last argument. The list is taken by value, so
    // the caller's copy does not grow. Calls with a flag after the session cannot go through here.
    CallResult del(const char* package, const char* fn, QStringList args, qint64 session = 0)
    {
        args << kSes;
        return call(S(package), S(fn), args, session);
    }
    CallResult deleteImp(int id) { return del("pkGestSpeseImp", "fnCfImpegniDel", {QString::number(id)}); }
    CallResult deleteLiq(int id) { return del("pkGestSpeseLiq", "fnCfLiquidazioniDel", {QString::number(id)}); }
    CallResult deleteMand(int id, qint64 session = 0) { return del("pkGestSpeseMand", "fnCFMandatiDel", {QString::number(id)}, session); }
    // Called directly because a flag follows the session, which del() would put last.
    CallResult deleteLiqDetail(int id, int n)
    {
        return call(S("pkGestSpeseLiq"), S("fnCfDettLiquidDel"), {QString::number(id), QString::number(n), kSes, S("S")});
    }
    // Every row of the movement tables and links, to see that a refusal wrote nothing.
    QString everything()
    {
        // The snapshot is made of row counts and a few sums, not of every column. A table that a
        // deletion comes to touch has to be added to the list for its refusals to be covered.
        QStringList out;
        for (const char* t : {"CFIMPEGNI", "CFDETTIMPEGNI", "CFSTORNIIMP", "CFLIQUIDAZIONI", "CFDETTLIQUIDAZIONI", "CFMANDATI", "CFDETTMANDATI",
                              "CFSTORNIMAND", "CFFATFIN"})
            out << S("%1:%2").arg(S(t), value(S("SELECT COUNT(*) FROM %1").arg(S(t))));
        // Counts alone would miss a renumbering. The sum of the order numbers shows it: the
        // fixture's 1, 2, 3 and 2 make 8, and closing a gap lowers it. The newest stamp and the
        // count of links without an order or liquidation catch updates that remove no row.
        out << value(S("SELECT COALESCE(SUM(NUMMAND), 0) FROM CFMANDATI")) << value(S("SELECT MAX(TMSLOCK) FROM CFMANDATI"))
            << value(S("SELECT COUNT(*) FROM CFFATFIN WHERE IDMAND IS NULL OR IDLIQ IS NULL"));
        return out.join(S(" "));
    }
    // The year's orders as "key=number" pairs sorted by key, for example "301=1 302=2 303=3", so
    // that one comparison shows both which orders are left and how they are numbered.
    QString numbers(int year)
    {
        QStringList out;
        QSqlQuery q = SqlRunner(body->connection()).query(S("SELECT IDMAND, NUMMAND FROM CFMANDATI WHERE ESER = ? ORDER BY IDMAND"), {year});
        while (q.next())
            out << S("%1=%2").arg(q.value(0).toString(), q.value(1).toString());
        return out.join(S(" "));
    }
};

TEST_F(MovementDeletionsDb, EachDeletionRefusesWhatStandsOnItAndWritesNothing)
{
    ASSERT_EQ(lockImp(101).result, 1); // holds the whole chain
    // Gives order 303 exactly one detail, which is what the refusal to delete an order's only
    // detail needs.
    insert(S("CFDETTMANDATI"), {{S("IDMAND"), 303}, {S("NUMDETTMAND"), 1}, {S("IMPINI"), qint64(100)}});
    // One listed order serves two cases: 302 itself may not be deleted, and neither may 301,
    // because closing the gap would change the number of 302 from 2 to 1.
    SqlRunner(body->connection()).exec(S("UPDATE CFMANDATI SET NUMDISTINTA = 4, DTADISTINTA = '2026-03-05' WHERE IDMAND = 302"));
    ASSERT_EQ(lockMand(302).result, 1);
    ASSERT_EQ(lockMand(303).result, 1);
    // commitments with nothing drawn from them, but a header variation and a petty-cash voucher
    for (int id : {104, 105}) {
        // The number is the key less 100, so 104 and 105 become n. 4 and n. 5, as the expected
        // messages name them.
        insert(S("CFIMPEGNI"), {{S("IDIMP"), id}, {S("ESER"), 2026}, {S("NUMIMP"), id - 100}});
        // Each is locked so that the refusal comes from what stands on the commitment and not from
        // a missing lock.
        ASSERT_EQ(lockImp(id).result, 1);
    }
    insert(S("CFSTORNIIMPTESTATA"), {{S("IDSTORNOIMPTEST"), 1}, {S("IDIMP"), 104}, {S("IMPSTORNO"), qint64(100)}});
    insert(S("ECBECSPESA"), {{S("IDBECSPESA"), 1}, {S("ESER"), 2026}, {S("NUMERO"), 1}});
    insert(S("ECDETTBECSPESA"), {{S("IDBECSPESA"), 1}, {S("NUMDETTBEC"), 1}, {S("IMPORTO"), qint64(500)}, {S("IDIMP"), 105}});
    // Taken after all preparations and locks, so that any difference at the end comes from the
    // refused calls.
    const QString before = everything();
    // The calls differ in arguments and session, so each row carries its own function; it runs
    // only in the loop, after the snapshot. Order 311 is tried from the second session, which
    // holds no lock on it.
    const struct {
        const char* what;
        std::function<CallResult()> write;
        const char* message;
    } cases[] = {
        {"a commitment with liquidations", [&] { return deleteImp(101); }, "L'impegno n. 1/2026 ha liquidazioni"},
        {"a liquidation with orders", [&] { return deleteLiq(201); }, "La liquidazione n. 1/2026 ha mandati"},
        {"a commitment with a header variation", [&] { return deleteImp(104); }, "L'impegno n. 4/2026 ha variazioni di testata"},
        {"a commitment with a petty-cash voucher", [&] { return deleteImp(105); }, "L'impegno n. 5/2026 ha buoni economali"},
        {"an order in a treasury list", [&] { return deleteMand(302); }, "Il mandato n. 2/2026 è in una distinta"},
        {"an order whose later number is listed", [&] { return deleteMand(301); }, "non può essere compattata: Il mandato n. 2/2026"},
        {"an order this session did not lock", [&] { return deleteMand(311, rossi); }, "non è bloccato da questa sessione"},
        {"a liquidated commitment detail",
         [&] { return call(S("pkGestSpeseImp"), S("fnCfDettImpDel"), {S("101"), S("1"), kSes, S("S")}); }, "è già liquidato"},
        {"a liquidation detail with orders", [&] { return deleteLiqDetail(201, 1); }, "ha mandati"},
        {"the only detail of an order",
         [&] { return call(S("pkGestSpeseMand"), S("fnCFDettMandatiDel"), {S("303"), S("1"), kSes, S("S")}); }, "è l'unico del mandato"},
        {"a detail that is gone", [&] { return deleteLiqDetail(201, 9); }, "non esiste più"},
    };
    for (const auto& c : cases) {
        const CallResult r = c.write();
        EXPECT_EQ(r.result, 0) << c.what;
        EXPECT_TRUE(r.errDiag.contains(S(c.message))) << c.what << ": " << r.errDiag.toStdString();
    }
    // One comparison after all the refusals: a change made by any of them would show here.
    EXPECT_EQ(everything(), before);
}

// From the bottom of the chain up, each deletion takes what is its own and gives the invoice back to
// the level before.
TEST_F(MovementDeletionsDb, DeletingTheChainFromTheBottomTakesEachRowsOwnAndGivesTheInvoiceBack)
{
    // A variation at each end of the chain, on the order's detail and on the commitment's, to see
    // that it goes together with the row it belongs to.
    insert(S("CFSTORNIMAND"), {{S("IDMAND"), 301}, {S("NUMDETTMAND"), 1}, {S("NUMSTORNOMAND"), 1}, {S("IMPDIMCOMP"), qint64(1000)}});
    insert(S("CFSTORNIIMP"), {{S("IDIMP"), 101}, {S("NUMDETTIMP"), 1}, {S("NUMSTORNOIMP"), 1}, {S("IMPVAR"), qint64(1000)}});
    // The one lock taken here has to carry all the deletions that follow, from the order up to the
    // commitment.
    ASSERT_EQ(lockImp(101).result, 1);
    // Liquidation and order of invoice link 901, with "-" for none. It reads "201/301" at the
    // start, "201/-" once the order is gone and "-/-" once the liquidation is gone too.
    const auto link = [&] { return value(S("SELECT COALESCE(CAST(IDLIQ AS VARCHAR(9)), '-') || '/' || COALESCE(CAST(IDMAND AS VARCHAR(9)), '-') "
                                           "FROM CFFATFIN WHERE IDFATFIN = 901")); };

    CallResult r = deleteMand(301);
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM CFDETTMANDATI WHERE IDMAND = 301")), 0);
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM CFSTORNIMAND")), 0);
    EXPECT_EQ(link(), S("201/-"));

    r = deleteLiq(201);
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    // The link row itself is still there, now on the commitment alone. It goes only with the
    // commitment, as the counts at the end show.
    EXPECT_EQ(link(), S("-/-"));
    // Deleting 201 is not enough while 202 remains. The refusal must also leave the lock usable,
    // since the next two deletions rely on it.
    EXPECT_EQ(deleteImp(101).result, 0) << "liquidation 202 is still on it";
    ASSERT_EQ(deleteLiq(202).result, 1);

    r = deleteImp(101);
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    // Whole tables can be expected empty because the fixture cleared the demo movements first. The
    // orders' table is left out, as 302, 303 and 311 remain in it.
    for (const char* t : {"CFIMPEGNI", "CFDETTIMPEGNI", "CFSTORNIIMP", "CFLIQUIDAZIONI", "CFDETTLIQUIDAZIONI", "CFFATFIN"})
        EXPECT_EQ(count(S("SELECT COUNT(*) FROM %1").arg(S(t))), 0) << t;
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM CFLOCKS")), 0) << "the deleted rows keep no lock";
}

TEST_F(MovementDeletionsDb, DeletingAnOrderMovesTheLaterOrdersOfItsYearDownByOne)
{
    // Read before the deletion, to compare with the stamp after renumbering. Order 302 is changed
    // by the call although it is not the order deleted.
    const QString before302 = stamp(S("CFMANDATI"), S("IDMAND"), 302);
    ASSERT_EQ(lockMand(301).result, 1);
    const CallResult r = deleteMand(301);
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    // Order 301 had number 1, so 302 goes from 2 to 1 and 303 from 3 to 2.
    EXPECT_EQ(numbers(2026), S("302=1 303=2"));
    EXPECT_EQ(numbers(2025), S("311=2")) << "another year keeps its numbers";
    EXPECT_NE(stamp(S("CFMANDATI"), S("IDMAND"), 302), before302) << "a form that shows a renumbered order must read it again";
    // the next deletion closes its own gap too
    ASSERT_EQ(lockMand(302).result, 1);
    // The lock just taken used the new stamp of 302, which lockMand reads afresh. With 302 gone,
    // 303 moves down again, from 2 to 1.
    ASSERT_EQ(deleteMand(302).result, 1);
    EXPECT_EQ(numbers(2026), S("303=1"));
}

TEST_F(MovementDeletionsDb, AnOrderThatWouldMoveWhileAnotherSessionHoldsItStopsTheDeletion)
{
    // The second session holds not the order to be deleted but one that would be renumbered, from
    // 3 to 2.
    ASSERT_EQ(lockMand(303, rossi).result, 1);
    ASSERT_EQ(lockMand(301).result, 1);
    const CallResult r = deleteMand(301);
    EXPECT_EQ(r.result, 0);
    // The message has to open with the order that is held, n. 3, and not with the one the user
    // asked to delete.
    EXPECT_TRUE(r.errDiag.startsWith(S("Il mandato n. 3/2026"))) << r.errDiag.toStdString();
    EXPECT_TRUE(r.errDiag.contains(S("ROSSI"))) << r.errDiag.toStdString();
    // Order 302 was free and could have moved, but the numbering is all or nothing: neither the
    // deletion nor a part of the renumbering may remain.
    EXPECT_EQ(numbers(2026), S("301=1 302=2 303=3"));
}

TEST_F(MovementDeletionsDb, TheLastDetailOfALiquidationTakesTheLiquidationWithIt)
{
    ASSERT_EQ(lockLiq(202).result, 1);
    // A second detail, so that the first deletion below still leaves the liquidation one.
    insert(S("CFDETTLIQUIDAZIONI"), {{S("IDLIQ"), 202}, {S("NUMDETTLIQ"), 2}, {S("IDIMP"), 101}, {S("NUMDETTIMP"), 1}, {S("IMPINI"), qint64(500)}});
    ASSERT_EQ(deleteLiqDetail(202, 1).result, 1);
    // Detail 2 is still there, so the liquidation stays. Only the deletion of that one removes the
    // header as well.
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM CFLIQUIDAZIONI WHERE IDLIQ = 202")), 1);
    ASSERT_EQ(deleteLiqDetail(202, 2).result, 1);
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM CFLIQUIDAZIONI WHERE IDLIQ = 202")), 0);
    // The lock was taken on the liquidation, not on the detail, and must go along with it when the
    // last detail is deleted.
    EXPECT_EQ(holder(S("CFLIQUIDAZIONI"), 202), S("-"));
}

// A variation given up may not leave the detail below what was drawn from it; the refusal names by
// how much, and writes nothing.
TEST_F(MovementDeletionsDb, DeletingAVariationKeepsTheDetailAboveWhatWasDrawnFromIt)
{
    ASSERT_EQ(lockImp(101).result, 1);
    // The kind of variation decides its direction, so the key of an increase is looked up rather
    // than assumed.
    const QString increase = value(S("SELECT MIN(IDTIPOVAR) FROM CFTIPIVAR WHERE FLTIPOVAR = 'A'"));
    insert(S("CFSTORNIIMP"), {{S("IDIMP"), 101}, {S("NUMDETTIMP"), 1}, {S("NUMSTORNOIMP"), 1}, {S("IDTIPOVAR"), increase.toLongLong()},
                              {S("IMPVAR"), qint64(50000)}});
    // 1500,00 committed, 1250,00 liquidated: without the increase of 500,00 the detail falls 250,00 short
    insert(S("CFDETTLIQUIDAZIONI"), {{S("IDLIQ"), 202}, {S("NUMDETTLIQ"), 2}, {S("IDIMP"), 101}, {S("NUMDETTIMP"), 1}, {S("IMPINI"), qint64(55000)}});
    // Used twice, first while the detail would fall short and then when it would not, so only the
    // amounts differ between the two results.
    const auto dropVariation = [&] {
        return call(S("pkGestSpeseImp"), S("fnCFStorniImpDel"), {S("101"), S("1"), S("1"), kSes});
    };
    CallResult r = dropVariation();
    EXPECT_EQ(r.result, 0);
    EXPECT_TRUE(r.errDiag.contains(S("€ 250,00"))) << r.errDiag.toStdString();
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM CFSTORNIIMP")), 1);
    // Takes the 550,00 away again. What is left, 600,00 on 201 and 100,00 on 202, makes 700,00 and
    // fits in the original 1000,00, so the same call now passes.
    SqlRunner(body->connection()).exec(S("DELETE FROM CFDETTLIQUIDAZIONI WHERE IDLIQ = 202 AND NUMDETTLIQ = 2"));
    r = dropVariation();
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM CFSTORNIIMP")), 0);

    // a reduction given up may not take the order detail above what its liquidation detail has left
    insert(S("CFSTORNIMAND"), {{S("IDMAND"), 301}, {S("NUMDETTMAND"), 1}, {S("NUMSTORNOMAND"), 1}, {S("IMPDIMCOMP"), qint64(20000)}});
    // A second order on the same liquidation detail. The two orders share its 600,00, so what can
    // be given back to one depends on the other.
    insert(S("CFDETTMANDATI"), {{S("IDMAND"), 302}, {S("NUMDETTMAND"), 1}, {S("IDLIQ"), 201}, {S("NUMDETTLIQ"), 1}, {S("IMPINI"), qint64(30000)}});
    ASSERT_EQ(lockMand(302).result, 1);
    // 600,00 liquidated, 50,00 (250,00 less 200,00) and 300,00 ordered: giving the 200,00 back fits
    r = call(S("pkGestSpeseMand"), S("fnCFStorniMandDel"), {S("301"), S("1"), S("1"), kSes, S("S")});
    // After this the orders stand at 250,00 and 300,00, together 550,00 of the 600,00.
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    // A new reduction of the same size, numbered 2, brings order 301 down to 50,00 again, so that
    // the same step can be tried with less room.
    insert(S("CFSTORNIMAND"), {{S("IDMAND"), 301}, {S("NUMDETTMAND"), 1}, {S("NUMSTORNOMAND"), 2}, {S("IMPDIMCOMP"), qint64(20000)}});
    SqlRunner(body->connection()).exec(S("UPDATE CFDETTMANDATI SET IMPINI = 50000 WHERE IDMAND = 302"));
    // with 500,00 on the other order only 50,00 is left for it
    r = call(S("pkGestSpeseMand"), S("fnCFStorniMandDel"), {S("301"), S("1"), S("2"), kSes, S("S")});
    // Giving the 200,00 back would make 250,00 and 500,00, together 750,00 against 600,00
    // liquidated.
    EXPECT_EQ(r.result, 0);
    EXPECT_TRUE(r.errDiag.contains(S("disponibili € 50,00"))) << r.errDiag.toStdString();
    // The reduction that was refused is still there; the first one went with the accepted call.
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM CFSTORNIMAND")), 1);
}

} // namespace
