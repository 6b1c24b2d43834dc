// Detail rows, variations and reductions of assessments and collection orders: what the views leave
// to collect after each kind of write, the refusals that name the amount, the check before a
// collection-order write, and the Alert's answers.

#include "database/expenditure/tests/MovementsDbFixture.h"
#include "testing/DemoRows.h"

using namespace corvan;
using namespace corvan::db;
using namespace corvan::db::testing;

namespace {

// Decodes the literals as UTF-8, so the accented letters, € and ‡ of the expected texts compare
// equal to what the functions return.
QString S(const char* s) { return QString::fromUtf8(s); }
const QString kAcc = S("pkGestEntrateAcc"), kRev = S("pkGestEntrateRev");

// Fixture with one assessment (401) and one collection order (501) drawn on it. The helpers fill
// every argument but the amount, which goes in as text with a decimal comma, while the figures
// read back are in cents: "500,00" becomes 50000.
class RevenueDetailsDb : public MovementsDb {
protected:
    void SetUp() override
    {
        MovementsDb::SetUp();
        // the test's own movements take numbers the demo's hold
        corvan::testing::ClearDemoMovements(body->connection());
        // Neither head is given an IMPINI here, so its details have no ceiling of their own. The
        // tests about that ceiling set the column with an UPDATE before they write the details.
        header(kAcc, S("CfAccertamenti"), S("CFACCERTAMENTI"), S("IDACC"), 401, {{S("NUMACC"), 1}});
        header(kRev, S("CfReversali"), S("CFREVERSALI"), S("IDREV"), 501, {{S("NUMREV"), 1}, {S("IDACC"), 401}});
        // A variation needs a type that applies to revenue: one marked 'E', or one without a mark.
        type = value(S("SELECT MIN(IDTIPOVAR) FROM CFTIPIVAR WHERE FLAPP = 'E' OR FLAPP IS NULL"));
    }
    // The closing "?" holds the place of the output. The detail's number is not passed in; the
    // first detail written is addressed as 1 from then on.
    CallResult assessmentDetail(const QString& amount)
    {
        return call(kAcc, S("fnCfDettAccIns"), {S("401"), S("01/03/2026"), QString(), S("Canone"), codCdr, subject, QString(), amount,
                                                S("N"), S("N"), kSes, S("?")});
    }
    // Each detail written here draws on detail 1 of assessment 401, so repeated calls eat into the
    // same figure that dispRev() reads.
    CallResult collectionDetail(const QString& amount)
    {
        return call(kRev, S("fnCFDettRevIns"), {S("501"), S("401"), S("1"), S("02/03/2026"), QString(), S("Incasso"), codCdr, amount,
                                                QString(), QString(), kSes, S("?")});
    }
    // Changes detail 1 of order 501 whichever details exist. The new amount replaces the old one,
    // which therefore counts as available again when the limit is checked.
    CallResult collectionUpdate(const QString& amount)
    {
        return call(kRev, S("fnCFDettRevUpd"), {S("501"), S("1"), S("401"), S("1"), S("02/03/2026"), QString(), S("Incasso"), codCdr, amount,
                                                QString(), QString(), kSes});
    }
    // competence increase, competence decrease, residual increase, residual decrease
    CallResult variation(const QString& aumComp, const QString& dimComp, const QString& aumRes = S("0"), const QString& dimRes = S("0"))
    {
        return call(kAcc, S("fnCFVarAccIns"), {S("401"), S("1"), S("2026"), QString(), S("Variazione"), codCdr, S("03/03/2026"), type,
                                               aumComp, dimComp, aumRes, dimRes, kSes, S("N"), S("?")});
    }
    // The amount is stored as IMPDIMCOMP of the reduction, the column that the test on listed
    // reductions sums at its end. The "0" after it leaves the reduction's other amount empty.
    CallResult reduction(const QString& amount)
    {
        return call(kRev, S("fnCFStorniRevIns"), {S("501"), S("1"), S("2026"), QString(), S("Storno"), codCdr, S("04/03/2026"), amount,
                                                  S("0"), kSes, S("?")});
    }
    // What detail 1 of the assessment still leaves to collect, in cents. Other details of the same
    // assessment do not enter it.
    qint64 dispRev() { return cents(S("SELECT DISPREV FROM VWFRMCFDETTACC WHERE IDACC = 401 AND NUMDETTACC = 1")); }
    // A write of a table of cases: done when `refusal` is empty, else refused with exactly it.
    static void ExpectOutcome(const CallResult& r, const char* refusal)
    {
        if (*refusal == 0) {
            EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
            return;
        }
        // The whole text is compared, so a write refused for some other reason, or with another
        // amount in the message, fails the case.
        EXPECT_EQ(r.result, 0);
        EXPECT_EQ(r.errDiag, S(refusal));
    }

    QString type;
};

// A collection order shares out its own amount among its details and no more: one of 3.000,00
// detailed in full takes nothing more; lowering a detail is never refused.
TEST_F(RevenueDetailsDb, DetailsMayNotExceedTheirCollectionOrder)
{
    // Both heads are put on the same revenue chapter, so that one call of chapterFigures shows any
    // effect of the assessment and of the order.
    const qint64 chapter = value(S("SELECT MIN(IDCAPITOLO) FROM CFCAPITOLIPEG WHERE ESER = 2026 AND APP = 'E'")).toLongLong();
    SqlRunner sql(body->connection());
    sql.exec(S("UPDATE CFACCERTAMENTI SET IMPINI = 500000, IDCAPITOLO = ? WHERE IDACC = 401"), {chapter});
    sql.exec(S("UPDATE CFREVERSALI SET IMPINI = 300000, IDCAPITOLO = ? WHERE IDREV = 501"), {chapter});
    // A braced list is evaluated from left to right, which matters here: the order's detail needs
    // the assessment's detail to exist already.
    for (const CallResult& r : {assessmentDetail(S("5000,00")), collectionDetail(S("3000,00"))})
        ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    // Taken once the order is detailed in full. Refused writes must leave these figures as they
    // are, and so must a new split of the same 3.000,00.
    const QString before = chapterFigures(figures::Side::Revenue, chapter);
    // A new detail finds 0,00 left, since detail 1 holds the whole 3.000,00. Raising detail 1
    // gives its own amount back first, so the message says 3.000,00 and 3.000,01 is a cent too
    // much.
    const struct {
        const char* what;
        std::function<CallResult()> write;
        const char* refusal;
    } cases[] = {
        {"detailed in full", [&] { return collectionDetail(S("500,00")); },
         "L'importo supera la disponibilità della reversale: disponibili € 0,00."},
        {"detail raised", [&] { return collectionUpdate(S("3000,01")); },
         "L'importo supera la disponibilità della reversale: disponibili € 3.000,00."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectOutcome(c.write(), c.refusal);
    }
    EXPECT_EQ(chapterFigures(figures::Side::Revenue, chapter).toStdString(), before.toStdString());
    // 500000 assessed less 300000 ordered.
    EXPECT_EQ(dispRev(), 200000);
    // Lowering the detail to 2.500,00 frees 500,00, which the next detail takes whole. The order
    // holds 3.000,00 again, so the chapter and what is left to collect read as before.
    ExpectOutcome(collectionUpdate(S("2500,00")), "");
    ExpectOutcome(collectionDetail(S("500,00")), "");
    EXPECT_EQ(chapterFigures(figures::Side::Revenue, chapter).toStdString(), before.toStdString());
    EXPECT_EQ(dispRev(), 200000);
}

TEST_F(RevenueDetailsDb, WhatIsLeftToCollectFollowsOrdersVariationsReductionsAndAnnulments)
{
    // The steps build on each other and cannot be reordered. Left to collect: 50000, less 20000
    // ordered, plus 10000, less 3000, plus the 2000 given back by the reduction, makes 39000. The
    // second figure adds the order detail's gross 20000 to it: 30000 + 20000 = 50000 at first,
    // 39000 + 20000 = 59000 at the end.
    const struct {
        const char* step;
        std::function<CallResult()> write;
        qint64 dispRev, revModific;
    } steps[] = {
        {"assessment detail", [&] { return assessmentDetail(S("500,00")); }, 50000, 0},
        {"collection-order detail", [&] { return collectionDetail(S("200,00")); }, 30000, 50000},
        {"competence increase", [&] { return variation(S("100,00"), S("0")); }, 40000, 60000},
        {"residual decrease", [&] { return variation(S("0"), S("0"), S("0"), S("30,00")); }, 37000, 57000},
        {"reduction of the order", [&] { return reduction(S("20,00")); }, 39000, 59000},
    };
    for (const auto& s : steps) {
        const CallResult r = s.write();
        ASSERT_EQ(r.result, 1) << s.step << ": " << r.errDiag.toStdString();
        EXPECT_EQ(dispRev(), s.dispRev) << s.step;
        // Zero marks the first step, when the order has no detail yet and its view has no row to
        // read.
        if (s.revModific)
            EXPECT_EQ(cents(S("SELECT DISPMODIFIC FROM VWFRMCFDETTREV WHERE IDREV = 501 AND NUMDETTREV = 1")), s.revModific) << s.step;
    }
    EXPECT_EQ(cents(S("SELECT ACCERTATO FROM VWFRMCFDETTACC WHERE IDACC = 401 AND NUMDETTACC = 1")), 57000);
    // The second variation was a decrease of 30,00, and the view gives its amount without a sign.
    EXPECT_EQ(cents(S("SELECT IMPVAR FROM VWFRMCFVARACC WHERE NUMVARACC = 2")), 3000);
    EXPECT_EQ(cents(S("SELECT IMPSTORNO FROM VWFRMCFSTORNIREV WHERE IDREV = 501")), 2000);
    // Annulling the order gives back only what it still held: 20000 less the 2000 already reduced
    // is 18000, and 39000 + 18000 = 57000. The reduction must not be counted a second time.
    SqlRunner(body->connection()).exec(S("UPDATE CFREVERSALI SET DTAANN = '2026-04-01' WHERE IDREV = 501"));
    EXPECT_EQ(dispRev(), 57000);
}

TEST_F(RevenueDetailsDb, AWriteBeyondWhatIsLeftIsRefusedWithTheAmount)
{
    ASSERT_EQ(assessmentDetail(S("500,00")).result, 1);
    ASSERT_EQ(collectionDetail(S("200,00")).result, 1);
    // The limits come from 500,00 assessed and 200,00 ordered, and each amount is one cent over. A
    // new detail or a decrease has the 300,00 left, an update has 300,00 plus its own 200,00, and
    // a reduction has the 200,00 of the order detail.
    const struct {
        const char* what;
        std::function<CallResult()> write;
        const char* message;
    } cases[] = {
        {"collection above the assessment detail", [&] { return collectionDetail(S("300,01")); }, "disponibili € 300,00"},
        {"update above what it may take", [&] { return collectionUpdate(S("500,01")); }, "disponibili € 500,00"},
        {"decrease below what is collected", [&] { return variation(S("0"), S("300,01")); }, "diminuibile al massimo di € 300,00"},
        {"reduction above the order detail", [&] { return reduction(S("200,01")); }, "riducibile al massimo di € 200,00"},
        {"variation without amount", [&] { return variation(S("0"), S("0")); }, "obbligatorio"},
    };
    for (const auto& c : cases) {
        const CallResult r = c.write();
        EXPECT_EQ(r.result, 0) << c.what;
        EXPECT_TRUE(r.errDiag.contains(S(c.message))) << c.what << ": " << r.errDiag.toStdString();
    }
    // Had one of the refused writes gone through in part, this would no longer be 50000 less
    // 20000.
    EXPECT_EQ(dispRev(), 30000);
    // a reduction leaves the order detail below what it may take; lowering it to what is reduced is refused
    ASSERT_EQ(reduction(S("50,00")).result, 1);
    const CallResult below = collectionUpdate(S("49,99"));
    EXPECT_EQ(below.result, 0);
    EXPECT_TRUE(below.errDiag.contains(S("già stornato (€ 50,00)"))) << below.errDiag.toStdString();
}

TEST_F(RevenueDetailsDb, TheCheckBeforeACollectionOrderWrite)
{
    ASSERT_EQ(assessmentDetail(S("500,00")).result, 1);
    ASSERT_EQ(collectionDetail(S("200,00")).result, 1);
    // Order 502 exists but is annulled, while 509 in the table below is not inserted at all. Both
    // must be turned down.
    header(kRev, S("CfReversali"), S("CFREVERSALI"), S("IDREV"), 502, {{S("NUMREV"), 2}, {S("DTAANN"), S("2026-03-01")}});
    // Mode "I" goes with an empty detail number, "U" with the detail to change. The check writes
    // nothing: had the first case stored its 100,00, the update to 500,00 (300,00 left plus its
    // own 200,00) would find only 400,00.
    const struct {
        const char *order, *detail, *amount, *mode;
        int result;
    } cases[] = {
        {"501", "", "100,00", "I", 1}, {"501", "1", "500,00", "U", 1}, {"501", "1", "500,01", "U", 0},
        {"502", "", "100,00", "I", 0}, {"509", "", "100,00", "I", 0},  {"501", "", "0", "I", 0},
    };
    for (const auto& c : cases) {
        const CallResult r = call(kRev, S("fnContrMaggEntr"), {S(c.order), S(c.detail), S("401"), S("1"), S(c.amount), S(c.mode), kSes, S("?")});
        EXPECT_EQ(r.result, c.result) << c.order << "/" << c.detail << " " << c.amount << " " << c.mode << ": " << r.errDiag.toStdString();
    }
}

TEST_F(RevenueDetailsDb, TheAlertAlwaysFillsItsSlotAndRefusesAnotherDebtorOnceCollected)
{
    ASSERT_EQ(assessmentDetail(S("500,00")).result, 1);
    // The debtor is the proposed one, checked against detail 1. The answer comes back in the last
    // slot.
    auto alert = [&](const QString& debtor) {
        return call(kAcc, S("fnCFDettAccAlert"), {S("401"), S("1"), debtor, QString(), QString(), kSes, S("?")});
    };
    // With nothing collected another debtor is accepted, and the slot reads "N" instead of staying
    // empty.
    CallResult r = alert(other);
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(r.values.last(), S("N"));
    // Even 10,00 out of 500,00 is enough to tie the detail to its debtor.
    ASSERT_EQ(collectionDetail(S("10,00")).result, 1);
    r = alert(subject);
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(r.values.last(), S("S"));
    // If both names stand for the same debtor the call would change nothing, and there would be no
    // refusal to expect.
    if (other != subject)
        EXPECT_EQ(alert(other).result, 0);
}

// The details of an assessment with an amount of its own hold at most that amount together; one
// without (a residual assessment) takes what its details hold.
TEST_F(RevenueDetailsDb, AssessmentDetailsStayWithinTheHeadersOwnAmount)
{
    // Unlike assessmentDetail it takes the detail's number, as the cases change both detail 1 and
    // detail 2.
    const auto detailUpdate = [&](const QString& number, const QString& amount) {
        return call(kAcc, S("fnCfDettAccUpd"), {S("401"), number, S("01/03/2026"), QString(), S("Canone"), codCdr, subject, QString(), amount,
                                                S("N"), S("N"), kSes});
    };
    ASSERT_EQ(assessmentDetail(S("900,00")).result, 1) << "no amount of its own";
    // The ceiling of 1.000,00 arrives after 900,00 was accepted without one, so the next detail of
    // 100,00 fills it exactly.
    SqlRunner(body->connection()).exec(S("UPDATE CFACCERTAMENTI SET IMPINI = 100000 WHERE IDACC = 401"));
    ASSERT_EQ(assessmentDetail(S("100,00")).result, 1);
    // The order of the cases matters. Nothing is left at first, and detail 2 can only keep its own
    // 100,00. Lowering detail 1 from 900,00 to 850,00 frees the 50,00 that the last case takes, so
    // the details end at 850,00 + 100,00 + 50,00.
    const struct {
        const char* what;
        std::function<CallResult()> write;
        const char* refusal; // empty: written
    } cases[] = {
        {"a detail beyond what is left", [&] { return assessmentDetail(S("0,01")); },
         "L'importo supera la disponibilità dell'accertamento: disponibili € 0,00."},
        {"a detail raised beyond it", [&] { return detailUpdate(S("2"), S("100,01")); },
         "L'importo supera la disponibilità dell'accertamento: disponibili € 100,00."},
        {"a detail lowered", [&] { return detailUpdate(S("1"), S("850,00")); }, ""},
        {"a detail taking what was freed", [&] { return assessmentDetail(S("50,00")); }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectOutcome(c.write(), c.refusal);
    }
    EXPECT_EQ(cents(S("SELECT SUM(IMPINI) FROM CFDETTACCERTAMENTI WHERE IDACC = 401")), 100000);
}

// Before the only detail of an order is replaced the form sets it to zero, and back when the
// replacement is cancelled; a detail among others keeps a positive amount.
TEST_F(RevenueDetailsDb, OnlyTheOrdersOnlyDetailMayBeSetToZero)
{
    ASSERT_EQ(assessmentDetail(S("500,00")).result, 1);
    ASSERT_EQ(collectionDetail(S("200,00")).result, 1);
    // As the order's only detail it may go to zero, and the assessment has its full 500,00 back. A
    // negative amount is refused even then.
    ASSERT_EQ(collectionUpdate(S("0")).result, 1);
    EXPECT_EQ(dispRev(), 50000);
    EXPECT_EQ(collectionUpdate(S("-1,00")).result, 0);
    ASSERT_EQ(collectionUpdate(S("200,00")).result, 1);
    // From here on the order has two details, so the zero accepted above is refused for the same
    // detail 1.
    ASSERT_EQ(collectionDetail(S("10,00")).result, 1);
    const CallResult among = collectionUpdate(S("0"));
    EXPECT_EQ(among.result, 0);
    EXPECT_EQ(among.errDiag, S("L'importo deve essere maggiore di zero."));
    // 50000 less 20000 and 1000: the refused zero left detail 1 at 200,00.
    EXPECT_EQ(dispRev(), 29000);
}

// An annulled order takes no new reduction and changes none; a reduction already in a treasury list
// stays as it was listed, while one not yet listed still changes.
TEST_F(RevenueDetailsDb, AReductionOfAnAnnulledOrderOrAlreadyListedDoesNotChange)
{
    ASSERT_EQ(assessmentDetail(S("500,00")).result, 1);
    ASSERT_EQ(collectionDetail(S("200,00")).result, 1);
    ASSERT_EQ(reduction(S("20,00")).result, 1);
    ASSERT_EQ(reduction(S("10,00")).result, 1);
    const auto update = [&](const char* number, const char* amount) {
        return call(kRev, S("fnCFStorniRevUpd"), {S("501"), S("1"), S(number), S("2026"), QString(), S("Storno"), codCdr, S("04/03/2026"),
                                                  S(amount), S("0"), kSes});
    };
    // The list number and date are written straight into the table, and only for reduction 1.
    // Reduction 2 stays unlisted and serves as the counterpart.
    SqlRunner(body->connection()).exec(S("UPDATE CFSTORNIREV SET NUMDISSTOR = 4, DTADISSTOR = '2026-04-10' WHERE IDREV = 501 AND NUMSTORNOREV = 1"));
    const struct {
        const char* what;
        const char* annulled; // DTAANN of the order, or null
        std::function<CallResult()> write;
        const char* refusal;  // empty: written
    } cases[] = {
        {"a listed reduction changed", nullptr, [&] { return update("1", "25,00"); },
         "Lo storno 1 è in una distinta di tesoreria: non può essere cambiato."},
        {"an unlisted one changed", nullptr, [&] { return update("2", "15,00"); }, ""},
        {"a new one of an annulled order", "2026-05-01", [&] { return reduction(S("5,00")); },
         "La reversale è annullata: i suoi storni non possono essere cambiati."},
        {"an unlisted one of an annulled order", "2026-05-01", [&] { return update("2", "12,00"); },
         "La reversale è annullata: i suoi storni non possono essere cambiati."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The annulment is set or cleared before each write, so no case inherits the state that
        // the one before it left behind.
        if (c.annulled)
            SqlRunner(body->connection()).exec(S("UPDATE CFREVERSALI SET DTAANN = ? WHERE IDREV = 501"), {S(c.annulled)});
        else
            SqlRunner(body->connection()).exec(S("UPDATE CFREVERSALI SET DTAANN = NULL WHERE IDREV = 501"));
        ExpectOutcome(c.write(), c.refusal);
    }
    EXPECT_EQ(cents(S("SELECT COUNT(*) FROM CFSTORNIREV WHERE IDREV = 501")), 2);
    // Reduction 1 keeps its 20,00 and reduction 2 has the 15,00 of the one accepted change. The
    // 25,00, the 12,00 and the new 5,00 left no trace.
    EXPECT_EQ(cents(S("SELECT SUM(COALESCE(IMPDIMCOMP, 0)) FROM CFSTORNIREV WHERE IDREV = 501")), 2000 + 1500);
}

// The object of a variation is compulsory on both revenue writers: blank in every language is refused.
TEST_F(RevenueDetailsDb, AVariationOrReductionWithoutObjectIsRefused)
{
    ASSERT_EQ(assessmentDetail(S("500,00")).result, 1);
    ASSERT_EQ(collectionDetail(S("200,00")).result, 1);
    // Both writers get valid values for everything except the object, so the object alone decides
    // the outcome.
    const struct {
        const char* name;
        QString table;
        std::function<CallResult(const QString& object)> insert;
    } writers[] = {
        { "assessment variation", S("CFVARACC"),
            [&](const QString& object) {
                return call(kAcc, S("fnCFVarAccIns"),
                    { S("401"), S("1"), S("2026"), QString(), object, codCdr, S("03/03/2026"), type,
                        S("1,00"), S("0"), S("0"), S("0"), kSes, S("N"), S("?") });
            } },
        { "collection-order reduction", S("CFSTORNIREV"),
            [&](const QString& object) {
                return call(kRev, S("fnCFStorniRevIns"),
                    { S("501"), S("1"), S("2026"), QString(), object, codCdr, S("04/03/2026"), S("1,00"),
                        S("0"), kSes, S("?") });
            } },
    };
    // The ‡ parts the two languages of a text. Blanks on both sides count as no object, while a
    // text on one side is enough, even if the first part is empty.
    const struct {
        const char* name;
        QString object;
        bool accepted;
    } cases[] = {
        { "empty", QString(), false },
        { "only spaces", S("   "), false },
        { "both languages blank", S(" ‡ "), false },
        { "German only", S("‡Kürzung"), true },
    };
    for (const auto& w : writers)
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(w.name) + ": " + c.name);
            // Counting before and after catches a writer that reports a refusal but has already
            // inserted its row.
            const QString before = value(S("SELECT COUNT(*) FROM %1").arg(w.table));
            const CallResult r = w.insert(c.object);
            ExpectOutcome(r, c.accepted ? "" : "L'oggetto della variazione è obbligatorio.");
            EXPECT_EQ(value(S("SELECT COUNT(*) FROM %1").arg(w.table)).toInt(),
                before.toInt() + (c.accepted ? 1 : 0));
        }
}

} // namespace
