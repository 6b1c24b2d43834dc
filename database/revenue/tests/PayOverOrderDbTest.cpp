// The payment order that pays over a withholding collected by a collection-order detail: written
// whole on the commitment of the type's expenditure chapter and creditor, numbered after the year's
// confirmed movements, linked back to the detail; every refusal writes nothing.

#include "database/economic/journal/tests/MovementEntriesCheck.h"
#include "database/revenue/tests/RevenueChainFixture.h"
#include "testing/RacingCalls.h"

using namespace corvan;
using namespace corvan::db;
using namespace corvan::db::testing;

namespace {

// Prepares what a pay-over needs: a withholding type joined for 2026 to an expenditure chapter and
// a creditor, a commitment on that chapter for that creditor, and two collection details that
// collected the withholding, 501/2 of 50,00 and 502/1 of 100,00. payOver() makes the call, and the
// other helpers measure its effects: written() counts rows, lastConfirmed() reads the numbering
// and leftToLiquidate() what the commitment still has. Tests take these values before the call and
// compare them afterwards.
class PayOverOrderDb : public RevenueChainDb {
protected:
    // 601 and 9301 are also written out in SQL and in expected texts further on, so changing a
    // constant means changing those too.
    static constexpr int kType = 31, kChapter = 9301, kCommitment = 601;

    void SetUp() override
    {
        RevenueChainDb::SetUp();
        insert(S("CFTIPIRITENUTE"), {{S("IDTIPORIT"), kType}, {S("CODTIPORIT"), S("1040")}, {S("DESTIPORIT"), S("IRPEF lavoro autonomo")}});
        // The refusals name this chapter as 4000/1, from CAP and ART.
        insert(S("CFCAPITOLIPEG"), {{S("IDCAPITOLO"), kChapter}, {S("ESER"), 2026}, {S("APP"), S("S")}, {S("CAP"), 4000}, {S("ART"), 1},
                                    {S("CODCDR"), codCdr.toLongLong()}, {S("STANZINI"), qint64(1000000)}});
        // The type leads to its chapter and creditor through this row, which exists for 2026
        // alone. That is why a pay-over dated 2027 is refused.
        insert(S("CFTIPIRITCAPPEG"), {{S("IDTIPORIT"), kType}, {S("ESER"), 2026}, {S("IDCAPENTRATA"), 9201}, {S("IDCAPSPESA"), kChapter},
                                      {S("IDCREDDEBS"), other.toLongLong()}});
        // the withholdings' commitment of the year: 120,00 left to liquidate
        insert(S("CFIMPEGNI"), {{S("IDIMP"), kCommitment}, {S("ESER"), 2026}, {S("NUMIMP"), 9001}, {S("DTAIMP"), S("2026-01-10")},
                                {S("IDCAPITOLO"), kChapter}, {S("IMPINI"), qint64(12000)}, {S("OGGETTO"), S("Versamento ritenute")},
                                {S("CODCDR"), codCdr.toLongLong()}});
        // The commitment is searched by chapter and creditor, so this detail must name the same
        // creditor as the type. Its 120,00 hold either pay-over alone but not the two together,
        // which need 150,00; tests that pay both raise it.
        insert(S("CFDETTIMPEGNI"), {{S("IDIMP"), kCommitment}, {S("NUMDETTIMP"), 1}, {S("IDCREDDEB"), other.toLongLong()},
                                    {S("IMPINI"), qint64(12000)}, {S("CODCDR"), codCdr.toLongLong()}});
        // details 501/2 (50,00) and 502/1 (100,00) collect the withholding of a payment order
        SqlRunner(body->connection())
            .exec(S("UPDATE CFDETTREVERSALI SET IDMAND = 7001, NUMDETTMAND = 1, IDTIPORIT = ?, OGGETTO = 'Ritenuta fattura 12' "
                    "WHERE (IDREV = 501 AND NUMDETTREV = 2) OR (IDREV = 502 AND NUMDETTREV = 1)"),
                  {kType});
    }
    // The date given is the order's, and its year decides which year's chapter is looked for.
    CallResult payOver(int order, int detail, const char* date = "15/06/2026", qint64 session = 0)
    {
        return call(S("pkRitenute"), S("fnMandDaRev"), {QString::number(order), QString::number(detail), S(date), kSes}, session);
    }
    // What a pay-over writes, counted.
    QString written()
    {
        // Five counts in one text, separated by spaces, so that one comparison shows nothing was
        // added. The fifth, the details linked to a payment order, is also read alone in the test
        // of simultaneous sessions.
        return value(S("SELECT (SELECT COUNT(*) FROM CFMANDATI) || ' ' || (SELECT COUNT(*) FROM CFDETTMANDATI) || ' ' || "
                       "(SELECT COUNT(*) FROM CFLIQUIDAZIONI) || ' ' || (SELECT COUNT(*) FROM CFDETTLIQUIDAZIONI) || ' ' || "
                       "(SELECT COUNT(*) FROM CFDETTREVERSALI WHERE IDMANDDAREV IS NOT NULL)"));
    }
    // The highest number of 2026 in the table, leaving out provisional rows, which have CODSESGEN
    // set; 0 when there is none. Table and column go into the SQL text because names cannot be
    // bound values.
    qint64 lastConfirmed(const char* table, const char* number)
    {
        return cents(S("SELECT COALESCE(MAX(%1), 0) FROM %2 WHERE ESER = 2026 AND CODSESGEN IS NULL").arg(S(number), S(table)));
    }
    qint64 leftToLiquidate() { return cents(S("SELECT DISPLIQ FROM VWFRMCFDETTIMP WHERE IDIMP = 601 AND NUMDETTIMP = 1")); }
};

TEST_F(PayOverOrderDb, WritesTheOrderOnANewLiquidationOfTheCommitmentAndLinksItBack)
{
    // a reduction of 10,00 leaves 40,00 to pay over
    insert(S("CFSTORNIREV"), {{S("IDREV"), 501}, {S("NUMDETTREV"), 2}, {S("NUMSTORNOREV"), 1}, {S("IMPDIMCOMP"), qint64(1000)}});
    // Read before the call, so that the test depends on the next number and not on how many orders
    // the chain has.
    const qint64 lastMand = lastConfirmed("CFMANDATI", "NUMMAND"), lastLiq = lastConfirmed("CFLIQUIDAZIONI", "NUMLIQ");
    const CallResult r = payOver(501, 2);
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();

    // The order is reached through the detail's own link, which proves the link along with the
    // order.
    const QString mand = value(S("SELECT IDMANDDAREV FROM CFDETTREVERSALI WHERE IDREV = 501 AND NUMDETTREV = 2"));
    EXPECT_EQ(value(S("SELECT NUMDETTMANDDAREV FROM CFDETTREVERSALI WHERE IDREV = 501 AND NUMDETTREV = 2")), S("1"));
    // 5000 less the reduction of 1000 gives 4000. The "-" at the end shows that the order is
    // confirmed at once, with no provisional stage.
    EXPECT_EQ(value(S("SELECT ESER || ' ' || NUMMAND || ' ' || DTAMAND || ' ' || IDCAPITOLO || ' ' || IDIMP || ' ' || IMPINI || ' ' || "
                      "COALESCE(CAST(CODSESGEN AS VARCHAR(20)), '-') FROM CFMANDATI WHERE IDMAND = ?"),
                    {mand}),
              S("2026 %1 2026-06-15 9301 601 4000 -").arg(lastMand + 1));
    const QString liq = value(S("SELECT IDLIQ FROM CFMANDATI WHERE IDMAND = ?"), {mand});
    EXPECT_EQ(value(S("SELECT NUMLIQ || ' ' || IDIMP || ' ' || IMPINI || ' ' || COALESCE(CAST(CODSESGEN AS VARCHAR(20)), '-') "
                      "FROM CFLIQUIDAZIONI WHERE IDLIQ = ?"),
                    {liq}),
              S("%1 601 4000 -").arg(lastLiq + 1));
    // MIN lets the columns stand beside COUNT without a GROUP BY; as the count must be 1, it is
    // simply the value of the only row. The row must name both the new liquidation's detail and
    // the commitment's.
    EXPECT_EQ(value(S("SELECT COUNT(*) || ' ' || MIN(NUMDETTMAND) || ' ' || MIN(IDLIQ) || '/' || MIN(NUMDETTLIQ) || ' ' || MIN(IDIMP) || '/' || "
                      "MIN(NUMDETTIMP) || ' ' || MIN(IDCREDDEB) || ' ' || MIN(IMPINI) FROM CFDETTMANDATI WHERE IDMAND = ?"),
                    {mand}),
              S("1 1 %1/1 601/1 %2 4000").arg(liq, other));
    EXPECT_EQ(value(S("SELECT COUNT(*) || ' ' || MIN(IDCREDDEB) || ' ' || MIN(IMPINI) FROM CFDETTLIQUIDAZIONI WHERE IDLIQ = ?"), {liq}),
              S("1 %1 4000").arg(other));
    EXPECT_EQ(value(S("SELECT OGGETTO FROM CFMANDATI WHERE IDMAND = ?"), {mand}), S("Ritenuta fattura 12")) << "the detail's subject";
    // The commitment goes down by the reduced 40,00, not by the detail's original 50,00.
    EXPECT_EQ(leftToLiquidate(), 12000 - 4000);
    EXPECT_EQ(value(S("SELECT DISPMAND FROM VWFRMCFDETTLIQ WHERE IDLIQ = ? AND NUMDETTLIQ = 1"), {liq}), S("0")) << "the liquidation is paid";

    // once only
    const CallResult again = payOver(501, 2);
    EXPECT_EQ(again.result, 0);
    // The refusal names the order made by the first call, so its number is worked out from the
    // value read at the start.
    EXPECT_EQ(again.errDiag, S("Il dettaglio 2 della reversale n. 1/2026 ha già generato il mandato n. %1/2026.").arg(lastMand + 1));
}

// Another session's generation holds provisional numbers above the confirmed ones: the pay-overs
// take the next confirmed numbers, one after the other, and never a number a confirmed order has.
TEST_F(PayOverOrderDb, TakesTheNextConfirmedNumbersWithoutGapsOrDoubles)
{
    const qint64 lastMand = lastConfirmed("CFMANDATI", "NUMMAND");
    // Gives the provisional order the very number the next confirmed one should take. Numbering
    // from the highest of the whole table would then start one too far, at lastMand + 2.
    insert(S("CFMANDATI"), {{S("IDMAND"), 7990}, {S("ESER"), 2026}, {S("NUMMAND"), lastMand + 1}, {S("IDCAPITOLO"), kChapter},
                            {S("IMPINI"), qint64(100)}, {S("CODSESGEN"), rossi}});
    // the commitment holds both
    SqlRunner(body->connection()).exec(S("UPDATE CFDETTIMPEGNI SET IMPINI = 20000 WHERE IDIMP = 601"));
    // The two details take 50,00 and 100,00, within the 200,00 just set.
    ASSERT_EQ(payOver(501, 2).result, 1);
    const CallResult second = payOver(502, 1);
    ASSERT_EQ(second.result, 1) << second.errDiag.toStdString();
    // Reads only orders reached from a collection detail, which leaves out the provisional one
    // inserted above.
    EXPECT_EQ(value(S("SELECT MIN(m.NUMMAND) || ' ' || MAX(m.NUMMAND) FROM CFMANDATI m JOIN CFDETTREVERSALI d ON d.IDMANDDAREV = m.IDMAND")),
              S("%1 %2").arg(lastMand + 1).arg(lastMand + 2));
    // Rows less distinct numbers: anything above zero would mean two confirmed orders with one
    // number.
    EXPECT_EQ(cents(S("SELECT COUNT(*) - COUNT(DISTINCT NUMMAND) FROM CFMANDATI WHERE ESER = 2026 AND CODSESGEN IS NULL")), 0);
    EXPECT_EQ(lastConfirmed("CFMANDATI", "NUMMAND"), lastMand + 2);
    EXPECT_EQ(leftToLiquidate(), 20000 - 5000 - 10000);
}

// Two sessions paying over at the same moment: two details get two orders of consecutive numbers;
// one detail paid over twice at once gets one order, and the other session is told why in Italian.
TEST_F(PayOverOrderDb, SessionsPayingOverAtOnceNeverShareANumberOrADetail)
{
    // 200,00 hold the two pay-overs expected to succeed, 150,00 in all, but not a third of 100,00.
    // The refusal must still speak of the detail already paid over, not of a commitment too small.
    SqlRunner(body->connection()).exec(S("UPDATE CFDETTIMPEGNI SET IMPINI = 20000 WHERE IDIMP = 601"));
    const qint64 lastMand = lastConfirmed("CFMANDATI", "NUMMAND"), lastLiq = lastConfirmed("CFLIQUIDAZIONI", "NUMLIQ");
    const std::vector<qint64> sessions{body->openSession(), body->openSession(), body->openSession()};
    // Each call carries its own session's code as text, since the calls race under three different
    // sessions.
    const auto payOverCall = [](int order, int detail, qint64 session) {
        return corvan::testing::RacingCall{S("pkRitenute"), S("fnMandDaRev"),
                                           {QString::number(order), QString::number(detail), S("15/06/2026"), QString::number(session)}};
    };
    // The first call has a detail to itself; the other two compete for 502/1, and just one of them
    // may win.
    const corvan::testing::RaceOutcome race = corvan::testing::Outcome(corvan::testing::RaceCalls(
        *body, {payOverCall(501, 2, sessions[0]), payOverCall(502, 1, sessions[1]), payOverCall(502, 1, sessions[2])}));
    EXPECT_EQ(race.won, 2);
    // Stops the test if there is no refusal, because the next line reads the first one.
    ASSERT_EQ(race.refusals.size(), 1);
    // Only the beginning is compared: the winner's number is lastMand + 1 or lastMand + 2,
    // depending on which session came first.
    EXPECT_TRUE(race.refusals[0].startsWith(S("Il dettaglio 1 della reversale n. 2/2026 ha già generato il mandato"))) << race.refusals[0].toStdString();
    EXPECT_EQ(value(S("SELECT MIN(m.NUMMAND) || ' ' || MAX(m.NUMMAND) || ' ' || COUNT(*) FROM CFMANDATI m "
                      "WHERE m.IDMAND IN (SELECT IDMANDDAREV FROM CFDETTREVERSALI)")),
              S("%1 %2 2").arg(lastMand + 1).arg(lastMand + 2));
    // The liquidations are numbered on their own, and they too must advance by exactly two.
    EXPECT_EQ(lastConfirmed("CFLIQUIDAZIONI", "NUMLIQ"), lastLiq + 2);
    // Fields are counted from 0, so 4 is the last of the five counts.
    EXPECT_EQ(written().section(QLatin1Char(' '), 4, 4), S("2")) << "one link per detail";
    EXPECT_EQ(leftToLiquidate(), 20000 - 5000 - 10000);
}

TEST_F(PayOverOrderDb, EachRefusalNamesWhatIsMissingAndWritesNothing)
{
    // The commitment cases sit right at the limits: 4999 is one cent less than the 50,00 to pay
    // over, and 05/01/2026 comes before the commitment's own date, 10 January. "%1" stands for the
    // creditor, filled in by the loop, and "ROSSI" for a message that need only contain that
    // user's name.
    const struct {
        const char* name;
        const char* prepare; // SQL run first, or null
        int order, detail;
        const char* date;
        bool rossiHoldsOrder, rossiHoldsCommitment;
        const char* refusal;
    } cases[] = {
        {"not_from_a_withholding", nullptr, 501, 1, "15/06/2026", false, false,
         "Il dettaglio 1 della reversale n. 1/2026 non viene da un mandato con ritenute: non c'è nulla da versare."},
        {"already_paid_over", "UPDATE CFDETTREVERSALI SET IDMANDDAREV = 123456 WHERE IDREV = 501 AND NUMDETTREV = 2", 501, 2, "15/06/2026",
         false, false, "Il dettaglio 2 della reversale n. 1/2026 ha già generato un mandato."},
        {"annulled_order", "UPDATE CFREVERSALI SET DTAANN = '2026-05-01' WHERE IDREV = 501", 501, 2, "15/06/2026", false, false,
         "La reversale n. 1/2026 è annullata: non se ne genera il mandato."},
        {"no_type", "UPDATE CFDETTREVERSALI SET IDTIPORIT = NULL WHERE IDREV = 501", 501, 2, "15/06/2026", false, false,
         "Il dettaglio 2 della reversale n. 1/2026 non ha il tipo di ritenuta: non si sa su quale capitolo versarla."},
        {"no_chapter_for_the_year", nullptr, 501, 2, "15/01/2027", false, false,
         "Il tipo di ritenuta 1040 non ha il capitolo di spesa per l'esercizio 2027: collegarlo nei tipi di ritenuta."},
        {"no_creditor", "UPDATE CFTIPIRITCAPPEG SET IDCREDDEBS = NULL", 501, 2, "15/06/2026", false, false,
         "Il tipo di ritenuta 1040 non ha il creditore a cui versare per l'esercizio 2026: indicarlo nei tipi di ritenuta."},
        {"commitment_too_small", "UPDATE CFDETTIMPEGNI SET IMPINI = 4999 WHERE IDIMP = 601", 501, 2, "15/06/2026", false, false,
         "Nessun impegno sul capitolo 4000/1 per il creditore %1 ha ancora € 50,00 da liquidare: impegnare la spesa del versamento."},
        {"commitment_later_than_the_order", nullptr, 501, 2, "05/01/2026", false, false,
         "Nessun impegno sul capitolo 4000/1 per il creditore %1 ha ancora € 50,00 da liquidare: impegnare la spesa del versamento."},
        {"commitment_annulled", "UPDATE CFIMPEGNI SET DTAANN = '2026-02-01' WHERE IDIMP = 601", 501, 2, "15/06/2026", false, false,
         "Nessun impegno sul capitolo 4000/1 per il creditore %1 ha ancora € 50,00 da liquidare: impegnare la spesa del versamento."},
        {"order_held_by_another_session", nullptr, 501, 2, "15/06/2026", true, false, "ROSSI"},
        {"commitment_held_by_another_session", nullptr, 501, 2, "15/06/2026", false, true, "ROSSI"},
    };
    const QString before = written();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SqlRunner sql(body->connection());
        // Each case starts by undoing what earlier ones changed, instead of cleaning up at its
        // end, so a failed check cannot spoil the next case. A new preparation that touches
        // another column needs its reset here.
        sql.exec(S("UPDATE CFDETTREVERSALI SET IDMANDDAREV = NULL, IDTIPORIT = ? WHERE IDMAND IS NOT NULL"), {kType});
        sql.exec(S("UPDATE CFREVERSALI SET DTAANN = NULL"));
        sql.exec(S("UPDATE CFTIPIRITCAPPEG SET IDCREDDEBS = ?"), {other.toLongLong()});
        sql.exec(S("UPDATE CFDETTIMPEGNI SET IMPINI = 12000 WHERE IDIMP = 601"));
        sql.exec(S("UPDATE CFIMPEGNI SET DTAANN = NULL WHERE IDIMP = 601"));
        if (c.prepare)
            sql.exec(S(c.prepare));
        if (c.rossiHoldsOrder)
            ASSERT_EQ(lockRev(501, rossi).result, 1);
        if (c.rossiHoldsCommitment)
            lock(S("pkGestSpeseImp"), S("CfImpegni"), S("CFIMPEGNI"), S("IDIMP"), kCommitment, rossi);
        // Counted after the preparation, because one case sets IDMANDDAREV itself and so raises
        // the fifth count before the call.
        const QString counted = written();
        const CallResult r = payOver(c.order, c.detail, c.date);
        EXPECT_EQ(r.result, 0);
        // A creditor with no name is shown by its code in the refusal, so the expected text falls
        // back in the same way; "<null>" is compared too, as the text a null may be read as.
        QString creditor = value(S("SELECT DENOMINAZIONE FROM CFANAGRCREDDEB WHERE IDCREDDEB = ?"), {other}).trimmed();
        if (creditor.isEmpty() || creditor == S("<null>"))
            creditor = other;
        // arg() is used only where the text has a "%1": Qt warns when there is no place to fill.
        const QString refusal = S(c.refusal).contains(S("%1")) ? S(c.refusal).arg(creditor) : S(c.refusal);
        if (refusal == S("ROSSI"))
            EXPECT_TRUE(r.errDiag.contains(refusal)) << r.errDiag.toStdString();
        else
            EXPECT_EQ(r.errDiag, refusal);
        EXPECT_EQ(written(), counted) << "nothing written";
        // Both locks taken for rossi are given back here, or the next cases would be refused for
        // the holder and not for their own reason.
        if (c.rossiHoldsOrder)
            releaseRev(501, rossi);
        if (c.rossiHoldsCommitment)
            call(S("pkGestSpeseImp"), S("fnCfImpegniRls"), {QString::number(kCommitment), kSes}, rossi);
    }
    // The last case's resets have removed the link that one preparation wrote, so the counts must
    // be those from before the loop.
    EXPECT_EQ(written(), before);
}

// The wizard's side: the candidates of the criteria locked for the session, the choice marked, the
// orders generated from the marked ones only, one each or one per type, and found by the session.
class PayOverWizardDb : public PayOverOrderDb {
protected:
    // 1000,00 instead of 120,00: the grouping test pays over 150,00 three times without giving
    // anything back to the commitment.
    void SetUp() override
    {
        PayOverOrderDb::SetUp();
        // the commitment holds every generation of the tests
        SqlRunner(body->connection()).exec(S("UPDATE CFDETTIMPEGNI SET IMPINI = 100000 WHERE IDIMP = 601"));
    }
    CallResult rit(const char* fn, const QStringList& args, qint64 session = 0) { return call(S("pkRitenute"), S(fn), args, session); }
    // Locks for the session the details matching year, dates and type, and makes them its
    // candidates. A blank criterion does not restrict. They stay until a release or until their
    // order is generated.
    CallResult lockFor(const char* from = "", const char* to = "", const char* type = "", qint64 session = 0)
    {
        return rit("fnGenMandDaNRevRLkDph", {S("2026"), S(from), S(to), S(type), kSes, S("S")}, session);
    }
    // Counts one session's candidates, the body's own when session is 0.
    QString held(qint64 session = 0)
    {
        return value(S("SELECT COUNT(*) FROM VWFRMCFGENMANDDANREV WHERE CODSES = ?"), {session ? session : body->sessionCode()});
    }
    // Counts the locks on a table whichever session has them, so 0 means that nobody holds one.
    int locks(const char* table) { return int(cents(S("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = ?"), {S(table)})); }
    // The orders the session's last generation made, as "count total" in cents: "1 15000" is one
    // order of 150,00.
    QString generated()
    {
        return value(S("SELECT COUNT(*) || ' ' || COALESCE(SUM(IMPINI), 0) FROM VWFRMCFMANDDAREVRIT WHERE FLSELRIT = 'S' AND CODSES = ?"),
                     {body->sessionCode()});
    }
};

TEST_F(PayOverWizardDb, TheCriteriaChooseWhatIsLocked)
{
    // The dates are inclusive at both ends: from and to on 01/03/2026 still give both details,
    // while starting a day later or ending a day earlier gives none. 31 is the type of the set-up,
    // and 32 matches nothing.
    const struct {
        const char *from, *to, *type;
        int candidates;
    } cases[] = {{"", "", "", 2},           {"01/03/2026", "01/03/2026", "", 2}, {"02/03/2026", "", "", 0},
                 {"", "28/02/2026", "", 0}, {"", "", "31", 2},                   {"", "", "32", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + "-" + c.to + "-" + c.type);
        const CallResult r = lockFor(c.from, c.to, c.type);
        // Finding no candidate is still a success, with nothing held and nothing locked.
        ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
        EXPECT_EQ(held(), QString::number(c.candidates));
        EXPECT_EQ(locks("CFDETTREVERSALI"), c.candidates);
        // Released in each turn, so the next count is about its own criteria alone.
        ASSERT_EQ(rit("fnGenMandDaNRevRls", {kSes, S("S")}).result, 1);
        EXPECT_EQ(held(), S("0"));
        EXPECT_EQ(locks("CFDETTREVERSALI"), 0);
    }
}

TEST_F(PayOverWizardDb, TheMarkedDetailsBecomeOrdersOneEachOrOnePerType)
{
    // Grouped by type, 50,00 and 100,00 become one order of 15000 cents; ungrouped, two orders
    // with the same total. With no subject given, the grouped order is named after the type and
    // the single ones after their details; a subject given replaces these.
    const struct {
        const char* grouping;
        const char* subject;
        QString orders;   // "count total" found by the session
        QString subjects; // of the orders, in number order
    } cases[] = {{"S", "", S("1 15000"), S("Versamento ritenute IRPEF lavoro autonomo")},
                 {"N", "", S("2 15000"), S("Ritenuta fattura 12|Ritenuta fattura 12")},
                 {"S", "Ritenute di giugno", S("1 15000"), S("Ritenute di giugno")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.grouping);
        SqlRunner sql(body->connection());
        // Unlinks the details so they can be paid over again. Orders of earlier cases stay in the
        // tables, which is why the checks look at the session's generation and not at all orders.
        sql.exec(S("UPDATE CFDETTREVERSALI SET IDMANDDAREV = NULL, NUMDETTMANDDAREV = NULL"));
        ASSERT_EQ(lockFor().result, 1);
        // everything marked, then cleared and the two chosen, as the wizard does
        ASSERT_EQ(rit("fnMandDaRevSelRitTuttiUpd", {S("S"), kSes}).result, 1);
        ASSERT_EQ(rit("fnMandDaRevSelRitTuttiUpd", {S("N"), kSes}).result, 1);
        for (const auto& [rev, dett] : {std::pair{"501", "2"}, std::pair{"502", "1"}})
            ASSERT_EQ(rit("fnMandDaRevSelRitUpd", {S(rev), S(dett), S("S"), kSes}).result, 1);
        const CallResult r = rit("fnGenMandDaNRev", {S(c.grouping), S(c.subject), S("E"), kSes});
        ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
        EXPECT_EQ(generated(), c.orders);
        // The view tells which orders this generation made; subject and stamp-duty mode are read
        // from the orders themselves.
        QSqlQuery q = sql.query(S("SELECT m.OGGETTO, m.BOLLO FROM VWFRMCFMANDDAREVRIT v JOIN CFMANDATI m ON m.IDMAND = v.IDMAND "
                                  "WHERE v.FLSELRIT = 'S' AND v.CODSES = ? ORDER BY v.NUMMAND"),
                                {body->sessionCode()});
        QStringList subjects;
        while (q.next()) {
            subjects << q.value(0).toString();
            EXPECT_EQ(q.value(1).toString(), S("E")) << "the stamp-duty mode chosen";
        }
        EXPECT_EQ(subjects.join(QLatin1Char('|')).toStdString(), c.subjects.toStdString());
        EXPECT_EQ(held(), S("0")) << "the paid-over details are offered no more";
        // The candidates are already gone at this point. The release still has work to do: it
        // clears the list of generated orders and the locks.
        ASSERT_EQ(rit("fnGenMandDaNRevRls", {kSes, S("S")}).result, 1);
        EXPECT_EQ(generated(), S("0 0")) << "the release forgets the generation";
        EXPECT_EQ(locks("CFDETTREVERSALI"), 0);
    }
}

TEST_F(PayOverWizardDb, RefusalsNameTheHolderAndWriteNothing)
{
    // another session holds the candidates: refused naming its user, nothing taken
    ASSERT_EQ(lockFor("", "", "", rossi).result, 1);
    const CallResult taken = lockFor();
    EXPECT_EQ(taken.result, 0);
    EXPECT_TRUE(taken.errDiag.contains(S("ROSSI"))) << taken.errDiag.toStdString();
    // The candidates are taken whole or not at all: a refusal leaves the session without a partial
    // list.
    EXPECT_EQ(held(), S("0"));
    EXPECT_EQ(rit("fnMandDaRevSelRitUpd", {S("501"), S("2"), S("S"), kSes}).result, 0) << "a detail another session holds";
    ASSERT_EQ(rit("fnGenMandDaNRevRls", {kSes, S("S")}, rossi).result, 1);

    ASSERT_EQ(lockFor().result, 1);
    const QString before = written();
    // The candidates are locked but none is marked, and a lock alone does not choose a detail.
    const CallResult none = rit("fnGenMandDaNRev", {S("S"), QString(), QString(), kSes});
    EXPECT_EQ(none.result, 0);
    EXPECT_EQ(none.errDiag, S("Nessuna reversale scelta da cui generare i mandati."));
    // the group is more than the commitment holds: the whole generation is refused
    SqlRunner(body->connection()).exec(S("UPDATE CFDETTIMPEGNI SET IMPINI = 12000 WHERE IDIMP = 601"));
    ASSERT_EQ(rit("fnMandDaRevSelRitTuttiUpd", {S("S"), kSes}).result, 1);
    const CallResult small = rit("fnGenMandDaNRev", {S("S"), QString(), QString(), kSes});
    EXPECT_EQ(small.result, 0);
    // 150,00 is the group's total, against the 120,00 just set. Each detail would fit alone, so
    // the amount checked is the whole order's.
    EXPECT_TRUE(small.errDiag.contains(S("150,00"))) << small.errDiag.toStdString();
    EXPECT_EQ(written(), before);
    EXPECT_EQ(held(), S("2")) << "the session keeps its candidates to choose again";
    // A mark other than "S" or "N" is refused.
    EXPECT_EQ(rit("fnMandDaRevSelRitTuttiUpd", {S("X"), kSes}).result, 0);
    // the session's lock lapsed and another took the detail: the generation is refused
    SqlRunner(body->connection()).exec(S("UPDATE CFDETTIMPEGNI SET IMPINI = 100000 WHERE IDIMP = 601"));
    // Moves the locks to rossi directly in the table, as if this session's had lapsed and been
    // taken. The marks set earlier are still there, so the generation gets as far as checking the
    // locks.
    SqlRunner(body->connection()).exec(S("UPDATE CFLOCKS SET CODSESSIONE = ? WHERE TABELLA = 'CFDETTREVERSALI'"), {rossi});
    const CallResult lapsed = rit("fnGenMandDaNRev", {S("S"), QString(), QString(), kSes});
    EXPECT_EQ(lapsed.result, 0);
    EXPECT_TRUE(lapsed.errDiag.contains(S("non è più bloccato"))) << lapsed.errDiag.toStdString();
    EXPECT_EQ(written(), before);
}

// With the journal on, an order paid over, alone or through the wizard, has its balanced entry
// and is left out of the check of the movements without one.
class PayOverEntriesDb : public WithMovementEntries<PayOverWizardDb> {
protected:
    // The chapters are linked last, once the base set-up has added the expenditure chapter they
    // include.
    void SetUp() override
    {
        WithMovementEntries<PayOverWizardDb>::SetUp();
        linkChapters();
    }
};

TEST_F(PayOverEntriesDb, EachOrderPaidOverHasItsBalancedEntry)
{
    const struct {
        const char* how;
        bool wizard;
    } cases[] = {{"one detail", false}, {"the wizard", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // Makes both details payable again for the second case; the links found after the call are
        // then those of the current case alone.
        SqlRunner(body->connection()).exec(S("UPDATE CFDETTREVERSALI SET IDMANDDAREV = NULL, NUMDETTMANDDAREV = NULL"));
        if (c.wizard) {
            ASSERT_EQ(lockFor().result, 1);
            ASSERT_EQ(rit("fnMandDaRevSelRitTuttiUpd", {S("S"), kSes}).result, 1);
        }
        // "N" makes one order per detail, so the wizard's case checks two orders where the direct
        // call checks one.
        const CallResult r = c.wizard ? rit("fnGenMandDaNRev", {S("N"), QString(), S("E"), kSes}) : payOver(501, 2);
        ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
        QSqlQuery q = SqlRunner(body->connection()).query(S("SELECT DISTINCT IDMANDDAREV FROM CFDETTREVERSALI WHERE IDMANDDAREV IS NOT NULL"));
        int orders = 0;
        while (q.next()) {
            ++orders;
            EXPECT_EQ(entriesOf(S("CFDETTMANDATI"), S("IDMAND"), q.value(0)), S("rows 1, booked 1, balanced 1, listed 0"));
            // Counts the entry's two sides, a debit on A2/2 and a credit on PAC4/100, each for the
            // full amount of the order's detail. A wrong account or amount on either side brings
            // the count below 2.
            EXPECT_EQ(value(S("SELECT COUNT(*) FROM CERIGHEPRINOT r JOIN CFDETTMANDATI d ON d.IDPRIMANOTA = r.IDPRIMANOTA "
                              "WHERE d.IDMAND = ? AND ((r.MASTRODARE = 'A2' AND r.CONTODARE = '2' AND r.IMPORTODARE = d.IMPINI) "
                              "OR (r.MASTROAVERE = 'PAC4' AND r.CONTOAVERE = '100' AND r.IMPORTOAVERE = d.IMPINI))"),
                            {q.value(0)}),
                      S("2"));
        }
        // With no order found, the loop would check nothing and the test would still pass.
        EXPECT_GT(orders, 0);
    }
}

} // namespace
