// Deletions on the revenue side: an assessment and what belongs to it, refused while collection orders
// stand on it; details refused while orders draw on them; variations and reductions within what the
// figures allow; collection-order details of orders that may still change; all under the form's lock.

#include "database/revenue/tests/RevenueChainFixture.h"

using namespace corvan;
using namespace corvan::db;
using namespace corvan::db::testing;

namespace {

// Runs the delete functions against the fixture's small chain of movements and checks both the
// refusals and what is left in the tables afterwards. Most tests first try without the lock, then
// take it through the fixture's lock calls and delete under it, so that later refusals come from
// the rule being tested. States the delete functions must respect are written straight into the
// tables with SQL. Amounts are whole cents, so 50000 is 500,00, while the messages show euros.
const QString kAcc = QStringLiteral("pkGestEntrateAcc"), kRev = QStringLiteral("pkGestEntrateRev");

// Wraps each delete function in a short call with the arguments the form sends. The session is
// left at 0 in both the lock and the delete, so the two run as the same session.
class RevenueDeletionsDb : public RevenueChainDb {
protected:
    CallResult deleteAcc(int id, qint64 session = 0) { return call(kAcc, S("fnCFAccertamentiDel"), {QString::number(id), kSes, S("?")}, session); }
    CallResult deleteAccDetail(int id, int n) { return call(kAcc, S("fnCfDettAccDel"), {QString::number(id), QString::number(n), kSes, S("S")}); }
    // Fixed to detail 1 of assessment 401, the one all the fixture's orders draw on; only the
    // variation number changes.
    CallResult deleteVariation(int n) { return call(kAcc, S("fnCfVarAccDel"), {S("401"), S("1"), QString::number(n), kSes}); }
    CallResult deleteRevDetail(int id, int n)
    {
        return call(kRev, S("fnCFDettRevDel"), {QString::number(id), QString::number(n), S("S"), kSes, S("S")});
    }
    // Fixed to detail 1 of order 501; n is the reduction's number within that detail.
    CallResult deleteReduction(int n) { return call(kRev, S("fnCFStorniRevDel"), {S("501"), S("1"), QString::number(n), kSes, S("S")}); }
    // The condition is pasted into the SQL as text, so it must be a complete WHERE expression with
    // its values written in.
    int rows(const char* table, const char* where) { return count(S("SELECT COUNT(*) FROM %1 WHERE %2").arg(S(table), S(where))); }
    // What detail 1 of assessment 401 still has to collect, read from the view. On the untouched
    // fixture it is 50000 - 20000 - 5000 - 10000 = 15000.
    qint64 dispRev() { return cents(S("SELECT DISPREV FROM VWFRMCFDETTACC WHERE IDACC = 401 AND NUMDETTACC = 1")); }
};

TEST_F(RevenueDeletionsDb, AnAssessmentGoesWithWhatBelongsToItOnlyWhenNoOrderStandsOnIt)
{
    insert(S("CFVARACC"), {{S("IDACC"), 402}, {S("NUMDETTACC"), 1}, {S("NUMVARACC"), 1}, {S("IMPAUMCOMP"), qint64(1000)}});
    insert(S("CFFATFIN"), {{S("IDFATFIN"), 951}, {S("IDACC"), 402}, {S("NUMDETTACC"), 1}, {S("IMPFIN"), qint64(1000)}});
    insert(S("CFFINPERCDC"), {{S("IDFINPERCDC"), 961}, {S("IDACC"), 402}, {S("NUMDETTACC"), 1}, {S("IMPORTO"), qint64(1000)}});

    // no lock, no deletion
    const CallResult unlocked = deleteAcc(402);
    EXPECT_EQ(unlocked.result, 0);
    EXPECT_EQ(rows("CFACCERTAMENTI", "IDACC = 402"), 1);

    // With the lock held, the refusal below can only come from the orders, and its text confirms
    // that.
    ASSERT_EQ(lockAcc(401).result, 1);
    const CallResult withOrders = deleteAcc(401);
    EXPECT_EQ(withOrders.result, 0);
    EXPECT_EQ(withOrders.errDiag, S("L'accertamento n. 1/2026 ha reversali: non può essere cancellato."));
    // an annulled order still names it
    SqlRunner(body->connection()).exec(S("UPDATE CFREVERSALI SET DTAANN = '2026-04-01'"));
    EXPECT_EQ(deleteAcc(401).result, 0);

    ASSERT_EQ(lockAcc(402).result, 1);
    const CallResult done = deleteAcc(402);
    ASSERT_EQ(done.result, 1) << done.errDiag.toStdString();
    // Slot 2 was sent as "?" and comes back filled; the value matches assessment 402's NUMACC.
    EXPECT_EQ(done.values.at(2), S("2"));
    for (const char* t : {"CFACCERTAMENTI", "CFDETTACCERTAMENTI", "CFVARACC", "CFFATFIN", "CFFINPERCDC"})
        EXPECT_EQ(rows(t, "IDACC = 402"), 0) << t;
    // The lock has to go with the row, or CFLOCKS would keep an entry for an assessment that no
    // longer exists.
    EXPECT_EQ(holder(S("CFACCERTAMENTI"), 402), S("-"));
    EXPECT_EQ(rows("CFDETTACCERTAMENTI", "IDACC = 401"), 2);
}

// The wizard removes a header whose lock failed: a new one of its own session, still without details,
// that no one else holds.
TEST_F(RevenueDeletionsDb, ANewHeaderOfThisSessionGoesWithoutTheLockButNoOtherOne)
{
    // Writes a header with no details; CODSES names the session that wrote it, which decides
    // whether it may go without a lock. The id doubles as NUMACC, which keeps clear of the
    // fixture's numbers 1 and 2.
    const auto newHeader = [&](int id, qint64 session) {
        insert(S("CFACCERTAMENTI"), {{S("IDACC"), id}, {S("ESER"), 2026}, {S("NUMACC"), id}, {S("IDCAPITOLO"), 9201}, {S("IMPINI"), qint64(100)},
                                     {S("CODSES"), session}});
    };
    newHeader(411, body->sessionCode());
    newHeader(412, rossi);
    newHeader(413, body->sessionCode());
    insert(S("CFDETTACCERTAMENTI"), {{S("IDACC"), 413}, {S("NUMDETTACC"), 1}, {S("IMPINI"), qint64(100)}});
    newHeader(414, body->sessionCode());
    // Header 414 meets the other conditions, being written by this session and without details, so
    // ROSSI's lock is the only reason left to refuse it.
    ASSERT_EQ(lockAcc(414, rossi).result, 1);

    EXPECT_EQ(deleteAcc(411).result, 1);
    EXPECT_EQ(deleteAcc(412).result, 0) << "written by another session";
    EXPECT_EQ(deleteAcc(413).result, 0) << "it has details";
    const CallResult held = deleteAcc(414);
    EXPECT_EQ(held.result, 0) << "held by another session";
    EXPECT_TRUE(held.errDiag.contains(S("ROSSI"))) << held.errDiag.toStdString();
    // Of the four headers only 411 is gone; the three refusals left their rows in place.
    EXPECT_EQ(rows("CFACCERTAMENTI", "IDACC BETWEEN 411 AND 414"), 3);
}

TEST_F(RevenueDeletionsDb, ADetailGoesOnlyWhenNoOrderDrawsOnIt)
{
    insert(S("CFVARACC"), {{S("IDACC"), 401}, {S("NUMDETTACC"), 2}, {S("NUMVARACC"), 1}, {S("IMPDIMCOMP"), qint64(1000)}});
    insert(S("CFFATFIN"), {{S("IDFATFIN"), 952}, {S("IDACC"), 401}, {S("NUMDETTACC"), 2}, {S("IMPFIN"), qint64(1000)}});
    EXPECT_EQ(deleteAccDetail(401, 2).result, 0) << "no lock";
    ASSERT_EQ(lockAcc(401).result, 1);
    // All three order details of the fixture draw on detail 1, so it is refused, while detail 2
    // has none and can go.
    const CallResult drawn = deleteAccDetail(401, 1);
    EXPECT_EQ(drawn.result, 0);
    EXPECT_EQ(drawn.errDiag, S("Il dettaglio 1 ha reversali: non può essere cancellato."));
    EXPECT_EQ(deleteAccDetail(401, 7).errDiag, S("Il dettaglio 7 non esiste più: aggiornare i dati."));
    const CallResult done = deleteAccDetail(401, 2);
    ASSERT_EQ(done.result, 1) << done.errDiag.toStdString();
    for (const char* t : {"CFDETTACCERTAMENTI", "CFVARACC", "CFFATFIN"})
        EXPECT_EQ(rows(t, "IDACC = 401 AND NUMDETTACC = 2"), 0) << t;
    EXPECT_EQ(rows("CFDETTACCERTAMENTI", "IDACC = 401"), 1);
}

// Detail 1 of 500,00 has 350,00 collected: a variation that raised it may go only while the rest covers that.
TEST_F(RevenueDeletionsDb, AVariationGoesOnlyWhileTheDetailStillCoversWhatWasCollected)
{
    insert(S("CFVARACC"), {{S("IDACC"), 401}, {S("NUMDETTACC"), 1}, {S("NUMVARACC"), 1}, {S("IMPAUMCOMP"), qint64(10000)}});
    insert(S("CFVARACC"), {{S("IDACC"), 401}, {S("NUMDETTACC"), 1}, {S("NUMVARACC"), 2}, {S("IMPDIMRES"), qint64(5000)}});
    // The detail is now worth 50000 + 10000 - 5000 = 55000, and 35000 is collected. The decrease
    // counts although it sits in IMPDIMRES rather than a COMP column.
    ASSERT_EQ(dispRev(), 20000);
    ASSERT_EQ(lockAcc(401).result, 1);
    // orders of 200,00 more: 55000 - 55000 left
    SqlRunner(body->connection()).exec(S("UPDATE CFDETTREVERSALI SET IMPINI = 40000 WHERE IDREV = 501 AND NUMDETTREV = 1"));
    ASSERT_EQ(dispRev(), 0);
    // Without variation 1 the detail would be worth 45000 against 55000 collected, 10000 short:
    // the € 100,00 of the message.
    const CallResult refused = deleteVariation(1);
    EXPECT_EQ(refused.result, 0);
    EXPECT_EQ(refused.errDiag, S("Senza la variazione il dettaglio scenderebbe sotto quanto già reversato di € 100,00."));
    EXPECT_EQ(rows("CFVARACC", "IDACC = 401"), 2);
    // the decrease may go: the detail gains
    ASSERT_EQ(deleteVariation(2).result, 1);
    // Without the decrease the detail is worth 60000, which leaves 5000 over the 55000 collected.
    EXPECT_EQ(dispRev(), 5000);
    EXPECT_EQ(deleteVariation(2).result, 0);
}

TEST_F(RevenueDeletionsDb, ACollectionOrderDetailGoesOnlyFromAnOrderThatMayStillChange)
{
    insert(S("CFSTORNIREV"), {{S("IDREV"), 501}, {S("NUMDETTREV"), 2}, {S("NUMSTORNOREV"), 1}, {S("IMPDIMCOMP"), qint64(1000)}});
    insert(S("CFFATFIN"), {{S("IDFATFIN"), 953}, {S("IDACC"), 401}, {S("NUMDETTACC"), 1}, {S("IDREV"), 501}, {S("NUMDETTREV"), 2},
                           {S("IMPFIN"), qint64(5000)}});
    EXPECT_EQ(deleteRevDetail(501, 2).result, 0) << "no lock";
    ASSERT_EQ(lockRev(501).result, 1);
    ASSERT_EQ(lockRev(502).result, 1);
    // Order 502 is locked as well, so this refusal is about its single detail and not about a
    // missing lock.
    EXPECT_EQ(deleteRevDetail(502, 1).errDiag, S("Il dettaglio 1 è l'unico della reversale: non può essere cancellato."));

    const struct {
        const char* state;
        const char* set;
        const char* refusal;
    } states[] = {
        {"annulled", "DTAANN = '2026-04-01'", "La reversale n. 1/2026 è annullata: non può essere cambiata."},
        {"in a treasury list", "NUMDISTINTA = 3", "La reversale n. 1/2026 è in una distinta di tesoreria: non può essere cambiata."},
        {"printed", "DTASTAMPA = '2026-03-05'", "La reversale n. 1/2026 è stampata: non può essere cambiata."},
    };
    for (const auto& s : states) {
        SCOPED_TRACE(s.state);
        SqlRunner(body->connection()).exec(S("UPDATE CFREVERSALI SET %1 WHERE IDREV = 501").arg(S(s.set)));
        const CallResult r = deleteRevDetail(501, 2);
        EXPECT_EQ(r.result, 0);
        EXPECT_EQ(r.errDiag, S(s.refusal));
        // Clears all three columns after each case; a state left behind could answer for the next
        // one with its own message.
        SqlRunner(body->connection()).exec(S("UPDATE CFREVERSALI SET DTAANN = NULL, NUMDISTINTA = NULL, DTASTAMPA = NULL WHERE IDREV = 501"));
    }
    SqlRunner(body->connection()).exec(S("UPDATE CFDETTREVERSALI SET IDMANDDAREV = 77 WHERE IDREV = 501 AND NUMDETTREV = 2"));
    EXPECT_EQ(deleteRevDetail(501, 2).errDiag, S("Il dettaglio 2 ha generato un mandato: non può essere cancellato."));
    SqlRunner(body->connection()).exec(S("UPDATE CFDETTREVERSALI SET IDMANDDAREV = NULL"));

    const CallResult done = deleteRevDetail(501, 2);
    ASSERT_EQ(done.result, 1) << done.errDiag.toStdString();
    EXPECT_EQ(rows("CFDETTREVERSALI", "IDREV = 501"), 1);
    EXPECT_EQ(rows("CFSTORNIREV", "IDREV = 501"), 0);
    // the invoice stays linked to the assessment detail
    EXPECT_EQ(value(S("SELECT COALESCE(CAST(IDREV AS VARCHAR(10)), '-') || ' ' || IDACC FROM CFFATFIN WHERE IDFATFIN = 953")), S("- 401"));
    // The deleted detail's 5000 less its reduction of 1000 no longer count, so only the 20000 and
    // 10000 of the other two details are taken off.
    EXPECT_EQ(dispRev(), 50000 - 20000 - 10000);
}

// Order 501's detail 1 of 200,00 draws on detail 1 (500,00, 350,00 collected).
TEST_F(RevenueDeletionsDb, AReductionGoesOnlyWithinWhatTheAssessmentDetailHasLeft)
{
    insert(S("CFSTORNIREV"), {{S("IDREV"), 501}, {S("NUMDETTREV"), 1}, {S("NUMSTORNOREV"), 1}, {S("IMPDIMCOMP"), qint64(3000)}});
    insert(S("CFSTORNIREV"), {{S("IDREV"), 501}, {S("NUMDETTREV"), 1}, {S("NUMSTORNOREV"), 2}, {S("IMPDIMRES"), qint64(2000)},
                              {S("NUMDISSTOR"), 4}});
    // The two reductions bring the order detail from 20000 down to 15000, so 30000 is collected in
    // all and 50000 - 30000 is left.
    ASSERT_EQ(dispRev(), 20000);
    EXPECT_EQ(deleteReduction(1).result, 0) << "no lock";
    ASSERT_EQ(lockRev(501).result, 1);
    EXPECT_EQ(deleteReduction(2).errDiag, S("Lo storno 2 è in una distinta di tesoreria: non può essere cancellato."));
    // the assessment detail was lowered meanwhile: 2000 left, 3000 to give back
    insert(S("CFVARACC"), {{S("IDACC"), 401}, {S("NUMDETTACC"), 1}, {S("NUMVARACC"), 1}, {S("IMPDIMCOMP"), qint64(18000)}});
    // Removing a reduction raises the order detail again, so the assessment detail must have room
    // for it. Here it is worth 32000 with 30000 collected: 2000 left, less than the 3000 needed.
    const CallResult refused = deleteReduction(1);
    EXPECT_EQ(refused.result, 0);
    EXPECT_EQ(refused.errDiag, S("L'importo supera la disponibilità del dettaglio dell'accertamento: disponibili € 20,00."));
    SqlRunner(body->connection()).exec(S("DELETE FROM CFVARACC"));
    ASSERT_EQ(deleteReduction(1).result, 1);
    // With the variation gone there is room: 33000 is collected out of 50000. The order detail
    // stands at 20000 - 2000 = 18000, since reduction 2 remains.
    EXPECT_EQ(dispRev(), 17000);
    EXPECT_EQ(cents(S("SELECT IMPATTUALE FROM VWFRMCFDETTREV WHERE IDREV = 501 AND NUMDETTREV = 1")), 18000);
}

} // namespace
