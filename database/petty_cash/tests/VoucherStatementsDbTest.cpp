// The statements of the vouchers and the orders that settle them, over the commitments of
// GenerationDb (2026: commitment 101 n. 1 with details of 1000,00 and 500,00, commitment 102 n. 2
// with 200,00): a spending box of a cash agent with four vouchers on them, a second box with one.

#include "database/economic/journal/tests/MovementEntriesCheck.h"
#include "database/expenditure/tests/GenerationDbFixture.h"
#include "database/petty_cash/PettyCashDatabase.h"
#include "testing/RacingCalls.h"

using namespace corvan;
using namespace corvan::db;
using namespace corvan::db::testing;

namespace {

// These ids are written straight into the tables. The vouchers get 9821 to 9825 in SetUp, and the
// tests use those as literals, so an id changed here or there has to be changed in the tests too.
constexpr int kAgent = 9801, kBox = 9811, kOtherBox = 9812;

// The fixture adds two layers to the commitments. SetUp writes five finished vouchers by direct
// inserts, with totals the tests count on. The helpers go through the database's own calls:
// wizardVoucher, wizardCommitment and wizardLine build a voucher, statement numbers the marked
// vouchers, and settle makes the orders for that number. A voucher locked by wizardVoucher is
// released with fnECBEcSpesaRls before the tests put it in a statement. figures reads back how
// much of a commitment is held and free between those steps.
class VoucherStatementsDb : public GenerationDb {
protected:
    // The static function hides the one of GenerationDb, which therefore runs only because it is
    // called here.
    static void SetUpTestSuite()
    {
        GenerationDb::SetUpTestSuite();
        RegisterPettyCashDatabase();
    }
    void SetUp() override
    {
        // The base goes first: the rows below use its connection and the creditor `first`.
        GenerationDb::SetUp();
        // The agent is the owner of both boxes and the creditor that the refunding orders are
        // expected to name, while the vouchers themselves are made out to `first`.
        insert(S("CFANAGRCREDDEB"), { { S("IDCREDDEB"), kAgent }, { S("FLCREDDEB"), S("C") }, { S("DENOMINAZIONE"), S("Anna Verdi") },
                                        { S("FLECONOMO"), S("S") }, { S("INDATTIVO"), S("S") }, { S("FLTIPOSOGG"), S("F") } });
        for (int box : { kBox, kOtherBox })
            insert(S("ECCASSE"), { { S("IDCASSA"), box }, { S("APP"), S("S") }, { S("DESCASSA"), S("Cassa %1").arg(box) }, { S("FLTIPOCASSA"), S("C") },
                                     { S("IDCREDDEB"), kAgent } });
        // Code 81 is the one wizardLine passes too, so lines written by the wizard's call and
        // lines inserted here share this row.
        insert(S("ECCAUSALI"), { { S("APP"), S("S") }, { S("CODCAUSALE"), 81 }, { S("DESCAUSALE"), S("Cancelleria") } });
        // vouchers 1-4 of the box, 5 of the other; lines on commitments 101 and 102
        const struct {
            int id, box;
            const char* date;
            // Each pair is a commitment and an amount in cents. The first box totals 12000 + 5000
            // + 3000 + 1000 = 21000 and the other 700, so 21700 in all; the print and account
            // tests check these sums, which move with any amount changed here.
            std::vector<std::pair<int, qint64>> lines;
        } vouchers[] = { { 9821, kBox, "2026-02-01", { { 101, 10000 }, { 102, 2000 } } }, { 9822, kBox, "2026-02-10", { { 101, 5000 } } },
            { 9823, kBox, "2026-03-01", { { 101, 3000 } } }, { 9824, kBox, "2026-03-05", { { 102, 1000 } } }, { 9825, kOtherBox, "2026-03-05", { { 101, 700 } } } };
        for (const auto& v : vouchers) {
            // The number is the id less 9820, so 9821 is number 1 and 9825 number 5. The next
            // voucher inserted in 2026 is therefore expected to take number 6.
            insert(S("ECBECSPESA"), { { S("IDBECSPESA"), v.id }, { S("ESER"), 2026 }, { S("NUMERO"), v.id - 9820 }, { S("IDCASSA"), v.box },
                                        { S("IDCREDDEB"), first.toLongLong() }, { S("DTABEC"), S(v.date) }, { S("OGGETTO"), S("Buono") } });
            // Line numbers restart at 1 in each voucher, since the line is identified together
            // with its voucher's id.
            int n = 0;
            for (const auto& [commitment, amount] : v.lines)
                insert(S("ECDETTBECSPESA"), { { S("IDBECSPESA"), v.id }, { S("NUMDETTBEC"), ++n }, { S("IMPORTO"), amount }, { S("CODCAUSALE"), 81 },
                                                { S("IDIMP"), commitment }, { S("OGGETTO"), S("Riga") } });
        }
    }
    static inline const QString kPkg = QStringLiteral("pkEconomatoSpese");
    // Marks one voucher for the statement in preparation. The result is returned unchecked because
    // several tests expect a refusal; with another session given, the call runs as that session.
    CallResult mark(int voucher, qint64 session = 0) { return call(kPkg, S("fnECPredRendBEcUpd"), { QString::number(voucher), kSes }, session); }
    // The preparation of a statement as the wizard runs it: lock, marks, number, release; the number.
    QString statement(std::initializer_list<int> vouchers)
    {
        // The checks are EXPECT and not ASSERT because gtest allows ASSERT only in functions
        // returning void. A failed step is recorded and the next ones still run, so the release is
        // reached even when the numbering is refused.
        EXPECT_EQ(call(kPkg, S("fnECPredRendRLkDph"), { S("2026"), kSes }).result, 1);
        for (int v : vouchers)
            EXPECT_EQ(mark(v).result, 1) << v;
        const CallResult r = call(kPkg, S("fnECPredRend"), { S("2026"), kSes, S("?") });
        EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
        EXPECT_EQ(call(kPkg, S("fnECPredRendRls"), { kSes }).result, 1);
        // The number comes back in the place of the last argument, the "?". After a refusal the
        // string is empty, and the caller's comparison with the expected number fails as well.
        return r.result == 1 ? r.values.constLast() : QString();
    }
    // Lists one column for all the vouchers in order of id, with a dash for null: "1 1 1 - -"
    // reads as 9821 to 9823 in statement 1 and the last two in none. A voucher added by a test
    // would append a further entry.
    QString numbers(const char* column)
    {
        QStringList out;
        QSqlQuery q = SqlRunner(body->connection()).query(S("SELECT COALESCE(CAST(%1 AS VARCHAR(12)), '-') FROM ECBECSPESA ORDER BY IDBECSPESA").arg(S(column)));
        while (q.next())
            out << q.value(0).toString();
        return out.join(S(" "));
    }
    // Only the generation call, without its lock, so that a test can try it unlocked or with a
    // wrong act or date. settle wraps it in lock and release.
    CallResult generateOrders(const QString& act = S("7001"), const char* date = "31/03/2026", const char* n = "1")
    {
        return call(kPkg, S("fnECGeneraMand"), { S("2026"), S(n), S(date), S("Rimborso economato"), act, S("N"), kSes });
    }
    // --- as the voucher wizard writes
    // A voucher of the box for `first`, locked as the wizard leaves its header page; its id.
    QString wizardVoucher(const char* number = "")
    {
        const CallResult r = call(kPkg, S("fnECBEcSpesaIns"), { QString::number(kBox), S("2026"), S(number), S("20/03/2026"), first, S("Acquisti"),
                                                                QString(), QString(), kSes, S("?") });
        EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
        const QString id = r.values.constLast();
        // The stamp is read back after the insert because the lock call takes it as an argument,
        // along with the id.
        const QString stamp = value(S("SELECT TMSLOCK FROM ECBECSPESA WHERE IDBECSPESA = ?"), { id });
        EXPECT_EQ(call(kPkg, S("fnECBEcSpesaRLkDph"), { id, kSes, stamp, S("S"), S("?") }).result, 1);
        return id;
    }
    // A commitment of its own, as the wizard's header inserts it on chapter 9701; its id.
    QString wizardCommitment(const char* amount)
    {
        // The number is the highest of the year plus one, so that repeated calls don't collide.
        // The values returned keep the positions of the arguments: index 11 is the first of the
        // two "?", the new id.
        const CallResult r = call(kImp, S("fnCfImpegniIns"), { S("2026"), value(S("SELECT COALESCE(MAX(NUMIMP), 0) + 1 FROM CFIMPEGNI WHERE ESER = 2026")),
                                                               S("20/03/2026"), S("7001"), S("Buono economale"), codCdr, S("9701"), QString(), S(amount),
                                                               QString(), kSes, S("?"), S("?") });
        EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
        return r.values.value(11);
    }
    // An empty commitment makes the line a cash advance. The result is left to the caller, since
    // lines above the free amount are meant to be refused.
    CallResult wizardLine(const QString& voucher, const char* amount, const QString& commitment)
    {
        return call(kPkg, S("fnECDettBEcSpesaIns"), { voucher, S("Riga"), S(amount), S("81"), commitment, QString(), QString(), kSes, S("?") });
    }
    // The commitment's figures as its panels read them: TOTBEC and DISPIMP of fnCfImpegniTot, and
    // what the commitment picker of the voucher lines offers.
    QString figures(const QString& commitment)
    {
        // Positions 2 and 4 are the second and fourth "?". The third figure is read from the
        // picker's view in cents, so "19,80 60,20 6020" has the free amount twice, from two
        // sources that must agree.
        const CallResult t = call(kImp, S("fnCfImpegniTot"), { commitment, S("?"), S("?"), S("?"), S("?"), S("?"), S("?") });
        EXPECT_EQ(t.result, 1) << t.errDiag.toStdString();
        return S("%1 %2 %3").arg(t.values.value(2), t.values.value(4), value(S("SELECT DISPONIB FROM VWFRMCFIMPDISP WHERE IDIMP = ?"), { commitment }));
    }
    // Runs lock, generation and release for one statement. Lock and release must succeed even
    // where nothing is left to settle: in that case it is the generation that refuses, and its
    // result is what the caller gets.
    CallResult settle(const char* n)
    {
        EXPECT_EQ(call(kPkg, S("fnECGeneraMandRLkDph"), { S("2026"), S(n), kSes }).result, 1);
        const CallResult r = generateOrders(S("7001"), "31/03/2026", n);
        EXPECT_EQ(call(kPkg, S("fnECGeneraMandRls"), { kSes }).result, 1);
        return r;
    }
};

// The road of a voucher made as the wizard makes it: a commitment of its own (no details) and one
// of 100,00 with a detail of 30,00; its lines weigh on them up to what is free, and the statement's
// orders settle them once.
TEST_F(VoucherStatementsDb, AWizardsVoucherIsSettledOnceWithinWhatItsCommitmentsHaveFree)
{
    // Amounts are in cents, so this is 1.000.000,00, far above the 180,00 the two commitments
    // below take from the chapter.
    SqlRunner(body->connection()).exec(S("UPDATE CFCAPITOLIPEG SET STANZINI = 100000000 WHERE IDCAPITOLO = 9701"));
    const QString detailed = wizardCommitment("100,00");
    ASSERT_FALSE(detailed.isEmpty());
    // The detail is inserted while the session holds the commitment, which is released straight
    // after, before any voucher line is written on it.
    lock(kImp, S("CfImpegni"), S("CFIMPEGNI"), S("IDIMP"), detailed.toLongLong(), body->sessionCode());
    // The detail takes 30,00 of the 100,00, which leaves 70,00 without a detail. Voucher lines are
    // measured against that remainder.
    const CallResult detail = call(kImp, S("fnCFDettImpIns"), { detailed, S("20/03/2026"), S("7001"), S("Fornitura"), codCdr, first, QString(), S("30,00"),
                                                               S("N"), S("N"), kSes, S("?") });
    ASSERT_EQ(detail.result, 1) << detail.errDiag.toStdString();
    ASSERT_EQ(call(kImp, S("fnCfImpegniRls"), { detailed, kSes }).result, 1);

    const QString voucher = wizardVoucher();
    const QString own = wizardCommitment("80,00");
    ASSERT_FALSE(own.isEmpty());
    EXPECT_EQ(figures(own), S("0,00 80,00 8000"));
    ASSERT_EQ(wizardLine(voucher, "19,80", own).result, 1);
    // 70,00 less 25,55 leaves 44,45. The detail's own 30,00 is not part of what the line can take,
    // though the order will later draw on it.
    ASSERT_EQ(wizardLine(voucher, "25,55", detailed).result, 1);
    // beyond what is free: refused with the figure, nothing written
    const CallResult beyond = wizardLine(voucher, "60,21", own);
    EXPECT_EQ(beyond.result, 0);
    // 80,00 less the 19,80 already held leaves 60,20, so 60,21 goes one cent beyond it. The case
    // below does the same to the other commitment, with 44,46 against 44,45.
    EXPECT_TRUE(beyond.errDiag.contains(S("disponibili € 60,20"))) << beyond.errDiag.toStdString();
    const CallResult over = wizardLine(voucher, "44,46", detailed);
    EXPECT_TRUE(over.errDiag.contains(S("disponibili € 44,45"))) << over.errDiag.toStdString();
    // Two lines, the accepted ones: neither refused call left a row behind.
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM ECDETTBECSPESA WHERE IDBECSPESA = ?"), { voucher }), S("2"));
    EXPECT_EQ(figures(own), S("19,80 60,20 6020"));
    EXPECT_EQ(figures(detailed), S("25,55 44,45 4445"));
    // nor does a new detail take what the voucher lines hold
    lock(kImp, S("CfImpegni"), S("CFIMPEGNI"), S("IDIMP"), detailed.toLongLong(), body->sessionCode());
    // Asks for one more detail on the commitment that already has one, with the amount as the only
    // variable.
    const auto newDetail = [&](const char* amount) {
        return call(kImp, S("fnCFDettImpIns"), { detailed, S("20/03/2026"), S("7001"), S("Fornitura"), codCdr, first, QString(), S(amount), S("N"), S("N"),
                                                 kSes, S("?") });
    };
    // Voucher lines and details compete for the same remainder: one cent above the 44,45 is
    // refused here just as it was for a voucher line.
    const CallResult greedy = newDetail("44,46");
    EXPECT_EQ(greedy.result, 0);
    EXPECT_TRUE(greedy.errDiag.contains(S("disponibili € 44,45"))) << greedy.errDiag.toStdString();
    ASSERT_EQ(call(kImp, S("fnCfImpegniRls"), { detailed, kSes }).result, 1);
    EXPECT_EQ(figures(detailed), S("25,55 44,45 4445"));
    ASSERT_EQ(call(kPkg, S("fnECBEcSpesaRls"), { voucher, kSes }).result, 1);

    // The vouchers from SetUp are in no statement, so this is the first number of the year.
    ASSERT_EQ(statement({ voucher.toInt() }), S("1"));
    const CallResult made = settle("1");
    ASSERT_EQ(made.result, 1) << made.errDiag.toStdString();
    // one order each to the agent; the commitment of its own got the detail the order drew on, the
    // other's detail gave what the line took
    EXPECT_EQ(value(S("SELECT COUNT(*) || ' ' || CAST(SUM(d.IMPINI) AS BIGINT) FROM CFDETTMANDATI d JOIN CFMANDATI o ON o.IDMAND = d.IDMAND "
                      "WHERE o.IDIMP IN (?, ?) AND d.IDCREDDEB = ?"),
                  { own, detailed, kAgent }),
        S("2 4535"));
    // The settlement created this detail for exactly the line's 19,80, not for the whole 80,00 of
    // the commitment. The two orders together are 19,80 + 25,55 = 45,35.
    EXPECT_EQ(value(S("SELECT COUNT(*) || ' ' || CAST(SUM(IMPINI) AS BIGINT) FROM CFDETTIMPEGNI WHERE IDIMP = ?"), { own }), S("1 1980"));
    EXPECT_EQ(dispLiq(1, own.toInt()), 0);
    // The line was paid out of the existing detail of 30,00, which keeps 30,00 - 25,55 = 4,45 to
    // liquidate.
    EXPECT_EQ(dispLiq(1, detailed.toInt()), 445);
    // counted once: through the order, no more as a voucher
    EXPECT_EQ(figures(own), S("0,00 60,20 6020"));
    // With the line paid from the detail, only that detail's 30,00 weighs on the commitment and
    // 70,00 is free again. The other commitment stays at 60,20, as its new detail holds what the
    // line held before.
    EXPECT_EQ(figures(detailed), S("0,00 70,00 7000"));
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM VWFRMECDETTBECSPESA WHERE IDBECSPESA = ? AND NUMMAND IS NOT NULL"), { voucher }), S("2"));

    // a second settlement finds nothing, and the links stay while their orders stand
    const CallResult again = settle("1");
    EXPECT_EQ(again.result, 0);
    EXPECT_TRUE(again.errDiag.contains(S("non ha buoni da regolare"))) << again.errDiag.toStdString();
    // The links can be removed only once the orders are cancelled. The count after the refusal
    // shows that both orders are still in force.
    const CallResult unlinked = call(kPkg, S("fnECBEcMandatiDel"), { S("2026"), S("1"), kSes, S("?") });
    EXPECT_EQ(unlinked.result, 0);
    EXPECT_TRUE(unlinked.errDiag.contains(S("non è annullato"))) << unlinked.errDiag.toStdString();
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFMANDATI WHERE DTAANN IS NULL AND IDIMP IN (?, ?)"), { own, detailed }), S("2"));

    // the order of the detailed commitment cancelled: its line is to settle again, and only it
    const QString cancelled = value(S("SELECT IDMAND FROM CFMANDATI WHERE IDIMP = ?"), { detailed });
    // An order is cancelled under its own lock. Its id is read before the new settlement, while
    // the commitment still has just this one order.
    lock(S("pkGestSpeseMand"), S("CfMandati"), S("CFMANDATI"), S("IDMAND"), cancelled.toLongLong(), body->sessionCode());
    const CallResult off = call(S("pkGestSpeseMand"), S("fnCfMandatiAnn"), { cancelled, S("31/03/2026"), S("Errore"), kSes, S("?") });
    ASSERT_EQ(off.result, 1) << off.errDiag.toStdString();
    // With its order cancelled the line weighs as a voucher line again, back to the figures it had
    // before the settlement.
    EXPECT_EQ(figures(detailed), S("25,55 44,45 4445"));
    const CallResult resettled = settle("1");
    ASSERT_EQ(resettled.result, 1) << resettled.errDiag.toStdString();
    // One order survives from the first run and one is new. A third here would mean that the line
    // still settled had been paid twice.
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFMANDATI WHERE DTAANN IS NULL AND IDIMP IN (?, ?)"), { own, detailed }), S("2"));
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM ECDETTBECSPESAMAND WHERE IDBECSPESA = ?"), { voucher }), S("2")) << "the cancelled order's link gave way";
    // the cancelled order's liquidation still holds its part of detail 1: the line became a detail
    EXPECT_EQ(value(S("SELECT COUNT(*) || ' ' || CAST(SUM(IMPINI) AS BIGINT) FROM CFDETTIMPEGNI WHERE IDIMP = ?"), { detailed }), S("2 5555"));
    // Detail 1 has only 4,45 left, too little for the 25,55, so the line got a second detail:
    // 30,00 + 25,55 = 55,55, and 100,00 - 55,55 leaves 44,45 free.
    EXPECT_EQ(figures(detailed), S("0,00 44,45 4445"));
}

// The revenue side of the same road: a voucher of a revenue box on an assessment made by its header
// (no details), its statement collected by one collection order, and once only.
TEST_F(VoucherStatementsDb, ARevenueVoucherIsCollectedOnceOnAnAssessmentWithoutDetails)
{
    const QString ent = S("pkEconomatoEntrate");
    // The revenue side has its own box, reason code and chapter, all with APP 'E'; the rows from
    // SetUp have 'S'.
    insert(S("ECCASSE"), { { S("IDCASSA"), 9813 }, { S("APP"), S("E") }, { S("DESCASSA"), S("Incassi") }, { S("FLTIPOCASSA"), S("C") },
                             { S("IDCREDDEB"), kAgent } });
    insert(S("ECCAUSALI"), { { S("APP"), S("E") }, { S("CODCAUSALE"), 82 }, { S("DESCAUSALE"), S("Diritti") } });
    insert(S("CFCAPITOLIPEG"), { { S("IDCAPITOLO"), 9702 }, { S("ESER"), 2026 }, { S("APP"), S("E") }, { S("CAP"), 9702 }, { S("ART"), 1 },
                                   { S("STANZINI"), qint64(100000000) } });
    const CallResult acc = call(S("pkGestEntrateAcc"), S("fnCfAccertamentiIns"),
        { S("2026"), value(S("SELECT COALESCE(MAX(NUMACC), 0) + 1 FROM CFACCERTAMENTI WHERE ESER = 2026")), S("20/03/2026"), S("7001"),
            S("Diritti di segreteria"), codCdr, S("9702"), S("50,00"), QString(), QString(), kSes, S("?"), S("?") });
    ASSERT_EQ(acc.result, 1) << acc.errDiag.toStdString();
    const QString assessment = acc.values.value(11);
    // The agent inserted by SetUp is flagged 'C', so it can't be the one picked here.
    const QString debtor = value(S("SELECT MIN(IDCREDDEB) FROM CFANAGRCREDDEB WHERE FLCREDDEB = 'D'"));
    const CallResult v = call(ent, S("fnECBEcEntrataIns"), { S("9813"), S("2026"), QString(), S("20/03/2026"), debtor, S("Incassi"),
                                                            QString(), kSes, S("?") });
    ASSERT_EQ(v.result, 1) << v.errDiag.toStdString();
    const QString voucher = v.values.constLast();
    const QString stamp = value(S("SELECT TMSLOCK FROM ECBECENTRATA WHERE IDBECENTRATA = ?"), { voucher });
    ASSERT_EQ(call(ent, S("fnECBEcEntrataRLkDph"), { voucher, kSes, stamp, S("S"), S("?") }).result, 1);
    // The result is returned unchecked, because the same lambda writes the accepted line and tries
    // the refused one.
    const auto line = [&](const char* amount) {
        return call(ent, S("fnECDettBEcEntrataIns"), { voucher, S("Riga"), S(amount), S("82"), assessment, QString(), QString(), kSes, S("?") });
    };
    ASSERT_EQ(line("30,00").result, 1);
    // 50,00 less 30,00 leaves 20,00, and the call asks for one cent more.
    EXPECT_TRUE(line("20,01").errDiag.contains(S("disponibili € 20,00")));
    // Positions 2 and 5 of the returned values are what the vouchers hold and what is free.
    const auto free = [&] {
        const CallResult t = call(S("pkGestEntrateAcc"), S("fnCFAccertamentiTot"), { assessment, S("?"), S("?"), S("?"), S("?"), S("?"), S("?"), S("?") });
        return t.values.value(2) + S(" ") + t.values.value(5);
    };
    EXPECT_EQ(free(), S("30,00 20,00")) << "TOTBEC and DISPACC";
    ASSERT_EQ(call(ent, S("fnECBEcEntrataRls"), { voucher, kSes }).result, 1);

    ASSERT_EQ(call(ent, S("fnECPredRendRLkDph"), { S("2026"), kSes }).result, 1);
    ASSERT_EQ(call(ent, S("fnECPredRendBEcUpd"), { voucher, kSes }).result, 1);
    const CallResult n = call(ent, S("fnECPredRend"), { S("2026"), kSes, S("?") });
    ASSERT_EQ(n.result, 1) << n.errDiag.toStdString();
    ASSERT_EQ(call(ent, S("fnECPredRendRls"), { kSes }).result, 1);
    // The counterpart of settle: lock, generation, release. It uses EXPECT because the lambda
    // returns a value, and it runs twice to show that the second collection is refused.
    const auto collect = [&] {
        EXPECT_EQ(call(ent, S("fnECGeneraRevRLkDph"), { S("2026"), n.values.constLast(), kSes }).result, 1);
        const CallResult r = call(ent, S("fnECGeneraRev"), { S("2026"), n.values.constLast(), S("31/03/2026"), S("Versamento economato"), S("7001"),
                                                              S("N"), QString(), QString(), kSes });
        EXPECT_EQ(call(ent, S("fnECGeneraRevRls"), { kSes }).result, 1);
        return r;
    };
    const CallResult made = collect();
    ASSERT_EQ(made.result, 1) << made.errDiag.toStdString();
    // On this side the link to the order is a column of the voucher line itself, IDREV, whereas
    // expense lines are linked through ECDETTBECSPESAMAND.
    EXPECT_EQ(value(S("SELECT COUNT(*) || ' ' || CAST(SUM(d.IMPINI) AS BIGINT) FROM CFDETTREVERSALI d JOIN ECDETTBECENTRATA l ON l.IDREV = d.IDREV "
                      "WHERE l.IDBECENTRATA = ?"),
                  { voucher }),
        S("1 3000"));
    // The 30,00 moved from the voucher to the order, so the held figure drops to zero while the
    // free one stays at 20,00. Had it been counted in both places, the free amount would have
    // dropped further.
    EXPECT_EQ(free(), S("0,00 20,00")) << "counted once, through the collection order";
    const CallResult again = collect();
    EXPECT_EQ(again.result, 0);
    EXPECT_TRUE(again.errDiag.contains(S("non ha buoni da regolare"))) << again.errDiag.toStdString();
}

// A statement whose lines on a movement are all settled leaves the generation, its cash advances
// (lines without a commitment) never having an order.
TEST_F(VoucherStatementsDb, CashAdvancesNeverHoldAStatementToSettle)
{
    SqlRunner(body->connection()).exec(S("UPDATE CFCAPITOLIPEG SET STANZINI = 100000000 WHERE IDCAPITOLO = 9701"));
    const QString voucher = wizardVoucher();
    const QString own = wizardCommitment("50,00");
    ASSERT_EQ(wizardLine(voucher, "10,00", own).result, 1);
    // The empty commitment makes this line the cash advance. The generation has to succeed with it
    // in the statement and pass it over.
    ASSERT_EQ(wizardLine(voucher, "5,00", QString()).result, 1);
    ASSERT_EQ(call(kPkg, S("fnECBEcSpesaRls"), { voucher, kSes }).result, 1);
    ASSERT_EQ(statement({ voucher.toInt() }), S("1"));
    ASSERT_EQ(settle("1").result, 1);
    // the generation form's list: lines on a movement without an order
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM ECBECSPESA t JOIN VWFRMECDETTBECSPESA d ON d.IDBECSPESA = t.IDBECSPESA "
                      "WHERE t.NUMREND IS NOT NULL AND d.DTAMAND IS NULL AND d.IDIMP IS NOT NULL AND t.ESER = 2026")),
        S("0"));
    // The advance still has no order and never gets one. Without the condition on IDIMP in the
    // query above, it would keep the statement in the list for good.
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM VWFRMECDETTBECSPESA WHERE IDBECSPESA = ? AND IDIMP IS NULL AND IDMAND IS NULL"), { voucher }), S("1"));
}

// Twenty sessions inserting vouchers of one year at once, none proposing a number: distinct numbers.
TEST_F(VoucherStatementsDb, VouchersInsertedAtOnceTakeDistinctNumbers)
{
    std::vector<corvan::testing::RacingCall> calls;
    for (int i = 0; i < 20; ++i)
        calls.push_back({ kPkg, S("fnECBEcSpesaIns"), { QString::number(kBox), S("2026"), QString(), S("20/03/2026"), first, S("Gara"), QString(),
                                                         QString(), QString::number(body->openSession()), S("?") } });
    int written = 0;
    for (const CallResult& r : corvan::testing::RaceCalls(*body, calls)) {
        written += r.result;
        // A clash must not surface as a duplicate key error. This is checked call by call so that
        // the message is shown, while the sum below requires all twenty to succeed.
        EXPECT_TRUE(r.result == 1 || !r.errDiag.contains(S("duplicate"))) << r.errDiag.toStdString();
    }
    EXPECT_EQ(written, 20);
    // Five vouchers from SetUp and twenty new ones. With 25 distinct numbers and a highest of 25
    // there is neither a repeat nor a gap.
    EXPECT_EQ(value(S("SELECT COUNT(DISTINCT NUMERO) || ' ' || MAX(NUMERO) FROM ECBECSPESA WHERE ESER = 2026")), S("25 25"));
}

// Two sessions take part: the default one holds the lock of 2026 and `rossi` tries around it. The
// order of the steps matters, since each refusal has to have one cause only.
TEST_F(VoucherStatementsDb, AStatementNumbersTheVouchersOneSessionMarkedOfOneBoxAndYear)
{
    ASSERT_EQ(call(kPkg, S("fnECPredRendRLkDph"), { S("2026"), kSes }).result, 1);
    const CallResult refused = call(kPkg, S("fnECPredRendRLkDph"), { S("2026"), kSes }, rossi);
    EXPECT_EQ(refused.result, 0);
    EXPECT_TRUE(refused.errDiag.contains(S("ADMIN"))) << refused.errDiag.toStdString();
    EXPECT_EQ(call(kPkg, S("fnECPredRendRLkDph"), { S("2025"), kSes }, rossi).result, 1) << "another year is free";
    // At this point `rossi` does hold a lock, but that of 2025: the lock has to match the year of
    // the voucher.
    EXPECT_EQ(mark(9821, rossi).result, 0) << "a voucher of 2026 without the lock of 2026";
    EXPECT_EQ(call(kPkg, S("fnECPredRend"), { S("2026"), kSes, S("?") }).result, 0) << "nothing marked";
    for (int v : { 9821, 9822, 9823 })
        ASSERT_EQ(mark(v).result, 1);
    // Voucher 9825 is of the right year and in no statement. What rules it out is the box, fixed
    // by the three vouchers already marked.
    EXPECT_EQ(mark(9825).result, 0) << "a voucher of another box";
    const CallResult made = call(kPkg, S("fnECPredRend"), { S("2026"), kSes, S("?") });
    ASSERT_EQ(made.result, 1) << made.errDiag.toStdString();
    EXPECT_EQ(made.values.constLast(), S("1"));
    EXPECT_EQ(mark(9821).result, 0) << "already in statement 1";
    EXPECT_EQ(numbers("NUMREND"), S("1 1 1 - -"));
    // a mark left when the preparation is given up goes with its release
    ASSERT_EQ(mark(9824).result, 1);
    // The release clears the mark on 9824 but must leave statement 1 alone; the session code is
    // empty for all five vouchers afterwards.
    ASSERT_EQ(call(kPkg, S("fnECPredRendRls"), { kSes }).result, 1);
    EXPECT_EQ(numbers("CODSESREND"), S("- - - - -"));
    EXPECT_EQ(call(kPkg, S("fnECPredRendRLkDph"), { S("2026"), kSes }, rossi).result, 1) << "released";
    ASSERT_EQ(call(kPkg, S("fnECPredRendRls"), { kSes }, rossi).result, 1);
    // Numbers run on across boxes: this voucher is of the other box and still gets 2, not 1.
    EXPECT_EQ(statement({ 9825 }), S("2")) << "the next number of the side and year";
    // Three of the box's four vouchers are in statement 1, which leaves 9824.
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM VWFRMECBECSPESAREND WHERE FLESCLUSO = 'S' AND IDCASSA = ?"), { kBox }), S("1"));
}

// Follows one statement from settlement to being undone. The way back has a fixed order: cancel
// the orders, remove their links, then annul the statement; each step tried too early is refused.
TEST_F(VoucherStatementsDb, OrdersSettleAStatementOnePerCommitmentUntilTheirLinkIsRemoved)
{
    ASSERT_EQ(statement({ 9821, 9822, 9823 }), S("1"));
    EXPECT_EQ(generateOrders().result, 0) << "without the generation lock";
    ASSERT_EQ(call(kPkg, S("fnECGeneraMandRLkDph"), { S("2026"), S("1"), kSes }).result, 1);
    EXPECT_EQ(call(kPkg, S("fnECGeneraMandRLkDph"), { S("2026"), S("1"), kSes }, rossi).result, 0);
    EXPECT_EQ(generateOrders(QString()).result, 0) << "without an act";
    EXPECT_EQ(generateOrders(S("7001"), "31/03/2027").result, 0) << "dated in another year";
    // The highest order number before the generation, so that the queries below can pick out the
    // new orders from those the fixture already had.
    const qint64 before = cents(S("SELECT COALESCE(MAX(NUMMAND), 0) FROM CFMANDATI WHERE ESER = 2026"));
    const CallResult r = generateOrders();
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    ASSERT_EQ(call(kPkg, S("fnECGeneraMandRls"), { kSes }).result, 1);
    // one order per commitment, to the agent, numbered on from the year's orders
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFMANDATI WHERE NUMMAND > ?"), { before }), S("2"));
    // Commitment 101 has 100,00 + 50,00 + 30,00 from three vouchers in one order of 180,00.
    // Voucher 9825 is on it too, but in no statement, so its 7,00 stays out.
    EXPECT_EQ(value(S("SELECT CAST(SUM(d.IMPINI) AS BIGINT) FROM CFDETTMANDATI d JOIN CFMANDATI o ON o.IDMAND = d.IDMAND "
                      "WHERE o.IDIMP = 101 AND d.IDCREDDEB = ?"),
                  { kAgent }),
        S("18000"));
    // Two orders whose numbers differ by 1 are consecutive.
    EXPECT_EQ(value(S("SELECT MAX(NUMMAND) - MIN(NUMMAND) FROM CFMANDATI WHERE NUMMAND > ?"), { before }), S("1"));
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM VWFRMECDETTBECSPESA WHERE NUMMAND IS NULL AND IDBECSPESA IN (9821, 9822, 9823)")), S("0"));
    const auto position = [&] {
        const CallResult p = call(S("pkGestCassaEcon"), S("fnCastECCasseS"), { QString::number(kBox), S("2026"), kSes, S("?"), S("?"), S("?"), S("?") });
        return p.values.value(4);
    };
    // 180,00 on commitment 101 and 20,00 on 102. Voucher 9824 is not refunded and doesn't count.
    EXPECT_EQ(position(), S("200,00")) << "the refunded vouchers of the box";
    EXPECT_EQ(call(kPkg, S("fnECPredRendAnn"), { S("2026"), S("1"), kSes }).result, 0) << "a settled statement stays";
    EXPECT_EQ(call(kPkg, S("fnECBEcMandatiDel"), { S("2026"), QString(), kSes, S("?") }).result, 0) << "no statement";
    EXPECT_EQ(call(kPkg, S("fnECBEcMandatiDel"), { S("2026"), S("1"), kSes, S("?") }).result, 0) << "while the orders stand";
    QSqlQuery orders = SqlRunner(body->connection()).query(S("SELECT IDMAND FROM CFMANDATI WHERE NUMMAND > ?"), { before });
    QStringList made;
    while (orders.next())
        made << orders.value(0).toString();
    // Both orders have to be cancelled, each under its own lock, before the links of the statement
    // can go.
    for (const QString& o : made) {
        lock(S("pkGestSpeseMand"), S("CfMandati"), S("CFMANDATI"), S("IDMAND"), o.toLongLong(), body->sessionCode());
        ASSERT_EQ(call(S("pkGestSpeseMand"), S("fnCfMandatiAnn"), { o, S("31/03/2026"), S("Errore"), kSes, S("?") }).result, 1);
    }
    const CallResult removed = call(kPkg, S("fnECBEcMandatiDel"), { S("2026"), S("1"), kSes, S("?") });
    ASSERT_EQ(removed.result, 1) << removed.errDiag.toStdString();
    // Removing the links takes the vouchers out of the refunded total, so the box is back to zero.
    EXPECT_EQ(position(), S("0,00"));
    EXPECT_EQ(call(kPkg, S("fnECBEcMandatiDel"), { S("2026"), S("1"), kSes, S("?") }).result, 0) << "nothing left to remove";
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = 'ECBECSPESA'")), S("0")) << "the generation lock went with the removal";
    ASSERT_EQ(call(kPkg, S("fnECPredRendAnn"), { S("2026"), S("1"), kSes }).result, 1);
    EXPECT_EQ(numbers("NUMREND"), S("- - - - -"));
}

TEST_F(VoucherStatementsDb, TheVoucherPrintHasTheSessionsVouchersWithWordsAndTheBoxsPosition)
{
    const CallResult r = call(kPkg, S("fnVwFRMECBEcSpesa"), { QString::number(kBox), S("2026"), S("1"), S("2"), QString(), QString(), QString(), kSes, S("?"), S("?") });
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    // The two results are names, not data: the heads and the lines of the print are read from the
    // relations they name.
    const QString heads = r.values.value(8), lines = r.values.value(9);
    ASSERT_FALSE(heads.isEmpty());
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM %1").arg(heads)), S("2")) << "numbers 1 and 2 of the box";
    EXPECT_EQ(value(S("SELECT IMPLETTITALIANO || ' ' || IMPORTO || ' ' || DESECONOMO FROM %1 WHERE NUMERO = 1").arg(heads)), S("centoventi/00 12000 Anna Verdi"));
    // The position covers the whole year, not the selection: 21000 is all four vouchers of the
    // box, though only numbers 1 and 2 are printed.
    EXPECT_EQ(value(S("SELECT BUONIEMESSI || ' ' || DISPONIBILITA FROM %1 WHERE NUMERO = 1").arg(heads)), S("21000 -21000"))
        << "the box issued all its vouchers of the year and was never funded";
    // Voucher 1 has two lines and voucher 2 has one.
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM %1").arg(lines)), S("3"));
    // another session sees nothing of them, and a second print replaces the first
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM ECPRNBEC WHERE CODSES <> ?"), { body->sessionCode() }), S("0"));
    // Without a box or numbers the dates select: 9823, 9824 and 9825. The relation read is still
    // the one named by the first call, and 3 rows instead of 5 show that the first print is gone.
    ASSERT_EQ(call(kPkg, S("fnVwFRMECBEcSpesa"), { QString(), S("2026"), QString(), QString(), S("01/03/2026"), S("31/03/2026"), QString(), kSes, S("?"), S("?") }).result, 1);
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM %1").arg(heads)), S("3")) << "the March vouchers of both boxes";
}

TEST_F(VoucherStatementsDb, TheAccountOfTheAdvanceHasTheBoxsDrawsRefundsAndVouchersMonthByMonth)
{
    // One draw of 500,00, shared as 300,00 to the first box and 200,00 to the other by the two
    // rows that follow.
    insert(S("ECPRELMAND"), { { S("IDPRELMAND"), 9831 }, { S("APP"), S("S") }, { S("DTAPREL"), S("2026-01-15") }, { S("IMPPREL"), qint64(50000) } });
    insert(S("ECPRELMANDCAS"), { { S("IDPRELMAND"), 9831 }, { S("IDCASSA"), kBox }, { S("ESER"), 2026 }, { S("IMPASS"), qint64(30000) } });
    insert(S("ECPRELMANDCAS"), { { S("IDPRELMAND"), 9831 }, { S("IDCASSA"), kOtherBox }, { S("ESER"), 2026 }, { S("IMPASS"), qint64(20000) } });
    ASSERT_EQ(statement({ 9821, 9822, 9823 }), S("1"));
    ASSERT_EQ(call(kPkg, S("fnECGeneraMandRLkDph"), { S("2026"), S("1"), kSes }).result, 1);
    ASSERT_EQ(generateOrders().result, 1);
    // Gives the number of rows and their total in cents for one view, always within 2026. Checking
    // both tells a grouped view from a detailed one that has the same sum.
    const auto rows = [&](const char* view, const QString& where) {
        return value(S("SELECT COUNT(*) || ' ' || CAST(SUM(IMPORTO) AS BIGINT) FROM %1 WHERE ESER = 2026 AND %2").arg(S(view), where));
    };
    // box kBox: its share of the draw and the two orders of its statement on the left; its four vouchers on the right
    EXPECT_EQ(rows("VWPRNGESTANTPICCSCASSA", S("IDCASSA = %1 AND GRUPPO = 'A'").arg(kBox)), S("3 50000"));
    // The row above adds up 30000 of the draw and orders of 18000 and 2000, which makes 50000 in
    // three rows.
    EXPECT_EQ(rows("VWPRNGESTANTPICCSCASSA", S("IDCASSA = %1 AND GRUPPO = 'V'").arg(kBox)), S("4 21000"));
    // Also 50000, but from other rows: the two shares of the draw, 30000 and 20000. The orders are
    // dated in March and belong to period 3.
    EXPECT_EQ(rows("VWPRNGESTANTPICCS", S("GRUPPO = 'A' AND PERIODO = 1")), S("2 50000")) << "the draw of January, both boxes";
    // 17000 for February and 4700 for March, the latter with the 700 of the other box.
    EXPECT_EQ(rows("VWPRNGESTANTPICCSGR", S("GRUPPO = 'V'")), S("2 21700")) << "the vouchers of February and March";
    EXPECT_EQ(rows("VWPRNGESTANTPICCSGRCASSA", S("IDCASSA = %1 AND GRUPPO = 'A' AND PERIODO = 3").arg(kBox)), S("1 20000"))
        << "the orders of March in one row";
    // Vouchers 9821 to 9823 are settled; 9824 and 9825 have no order to take an act from.
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM VWPRNGESTANTPICCS WHERE GRUPPO = 'V' AND ESTREMI IS NOT NULL")), S("3"))
        << "the refunded vouchers carry the act of their order";
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM VWPRNGESTAGENTECONT WHERE ESER = 2026")), S("0"));
}

TEST_F(VoucherStatementsDb, TheStatementByImputationKeysAChapterByItsArticleAsANumber)
{
    ASSERT_EQ(statement({ 9821, 9822 }), S("1"));
    // 10000 + 2000 + 5000 in three rows: a voucher has one row for each commitment its lines are
    // on.
    EXPECT_EQ(value(S("SELECT COUNT(*) || ' ' || CAST(SUM(IMPORTO) AS BIGINT) FROM VWPRNECRENDICPERIMPUTS WHERE NUMREND = 1")), S("3 17000"))
        << "voucher 9821 on two commitments, 9822 on one";
    EXPECT_EQ(value(S("SELECT DESECONOMO || ' ' || NUMIMP || ' ' || CAP || '/' || ART FROM VWPRNECRENDICPERIMPUTS WHERE IDBECSPESA = 9822")),
        S("Anna Verdi 1 9701/1"));
    // The cases are those where comparing text would go wrong: as text, article 5 sorts after
    // article 10, and chapter 120 starts with the digits of chapter 12.
    const struct {
        int cap, art;
        int from[2], to[2];
        bool inside;
    } cases[] = { { 12, 5, { 12, 1 }, { 12, 10 }, true }, { 12, 5, { 12, 10 }, { 13, 0 }, false }, { 120, 50, { 120, 50 }, { 120, 50 }, true },
        { 120, 50, { 12, 5 }, { 12, 999 }, false } };
    for (const auto& c : cases) {
        // The one chapter is renumbered for each case and the view read again, so the key has to
        // follow the chapter's current values.
        SqlRunner(body->connection()).exec(S("UPDATE CFCAPITOLIPEG SET CAP = ?, ART = ? WHERE IDCAPITOLO = 9701"), { c.cap, c.art });
        // The bounds are built as chapter times 1000 plus article: 12/5 is 12005, inside 12001 to
        // 12010 and outside 12010 to 13000. 120/50 is 120050, well above 12/999, which is 12999.
        const QString n = value(S("SELECT COUNT(*) FROM VWPRNECRENDICPERIMPUTS WHERE IDBECSPESA = 9822 AND CHIAVECAP BETWEEN ? AND ?"),
            { c.from[0] * 1000 + c.from[1], c.to[0] * 1000 + c.to[1] });
        EXPECT_EQ(n, c.inside ? S("1") : S("0")) << c.cap << "/" << c.art;
    }
    // The loop leaves the chapter at 120/50, its last case.
    EXPECT_EQ(value(S("SELECT CHIAVECAP FROM VWPRNECRENDICPERIMPUTS WHERE IDBECSPESA = 9822")), S("120050"));
}

// With the journal on, the orders that settle a statement have their balanced entries, and so has
// the detail a revenue statement's lines become on an assessment that has none; the check lists
// none of their rows.
using VoucherEntriesDb = WithMovementEntries<VoucherStatementsDb>;

TEST_F(VoucherEntriesDb, TheStatementsOrdersAndTheDetailsTheyImputeHaveTheirBalancedEntries)
{
    // The revenue chapter is inserted ahead of linkChapters, so that both chapters the test uses
    // exist when it runs.
    insert(S("CFCAPITOLIPEG"), { { S("IDCAPITOLO"), 9702 }, { S("ESER"), 2026 }, { S("APP"), S("E") }, { S("CAP"), 9702 }, { S("ART"), 1 },
                                   { S("STANZINI"), qint64(100000000) } });
    linkChapters();
    // the expense side: a commitment of its own without details, its voucher of 19,80 paid
    SqlRunner(body->connection()).exec(S("UPDATE CFCAPITOLIPEG SET STANZINI = 100000000 WHERE IDCAPITOLO = 9701"));
    const QString own = wizardCommitment("80,00");
    ASSERT_FALSE(own.isEmpty());
    const QString expense = wizardVoucher();
    ASSERT_EQ(wizardLine(expense, "19,80", own).result, 1);
    ASSERT_EQ(call(kPkg, S("fnECBEcSpesaRls"), { expense, kSes }).result, 1);
    ASSERT_EQ(statement({ expense.toInt() }), S("1"));
    const CallResult paid = settle("1");
    ASSERT_EQ(paid.result, 1) << paid.errDiag.toStdString();
    // The test inserted no detail on this commitment: the single row is the one the settlement
    // made, and it has to be booked like any other.
    EXPECT_EQ(entriesOf(S("CFDETTIMPEGNI"), S("IDIMP"), own), S("rows 1, booked 1, balanced 1, listed 0"));
    EXPECT_EQ(entriesOf(S("CFDETTMANDATI"), S("IDMAND"), value(S("SELECT IDMAND FROM CFMANDATI WHERE IDIMP = ?"), { own })),
        S("rows 1, booked 1, balanced 1, listed 0"));

    // the revenue side: an assessment without details, its voucher of 30,00 collected
    const QString ent = S("pkEconomatoEntrate");
    insert(S("ECCASSE"), { { S("IDCASSA"), 9813 }, { S("APP"), S("E") }, { S("DESCASSA"), S("Incassi") }, { S("FLTIPOCASSA"), S("C") },
                             { S("IDCREDDEB"), kAgent } });
    insert(S("ECCAUSALI"), { { S("APP"), S("E") }, { S("CODCAUSALE"), 82 }, { S("DESCAUSALE"), S("Diritti") } });
    const CallResult acc = call(S("pkGestEntrateAcc"), S("fnCfAccertamentiIns"),
        { S("2026"), value(S("SELECT COALESCE(MAX(NUMACC), 0) + 1 FROM CFACCERTAMENTI WHERE ESER = 2026")), S("20/03/2026"), S("7001"),
            S("Diritti di segreteria"), codCdr, S("9702"), S("50,00"), QString(), QString(), kSes, S("?"), S("?") });
    ASSERT_EQ(acc.result, 1) << acc.errDiag.toStdString();
    const QString assessment = acc.values.value(11);
    const QString debtor = value(S("SELECT MIN(IDCREDDEB) FROM CFANAGRCREDDEB WHERE FLCREDDEB = 'D'"));
    const CallResult v = call(ent, S("fnECBEcEntrataIns"), { S("9813"), S("2026"), QString(), S("20/03/2026"), debtor, S("Incassi"), QString(), kSes, S("?") });
    ASSERT_EQ(v.result, 1) << v.errDiag.toStdString();
    const QString voucher = v.values.constLast();
    // Stamp and lock in one step, as the id of the voucher is already known.
    ASSERT_EQ(call(ent, S("fnECBEcEntrataRLkDph"), { voucher, kSes, value(S("SELECT TMSLOCK FROM ECBECENTRATA WHERE IDBECENTRATA = ?"), { voucher }), S("S"), S("?") })
                  .result,
        1);
    ASSERT_EQ(call(ent, S("fnECDettBEcEntrataIns"), { voucher, S("Riga"), S("30,00"), S("82"), assessment, QString(), QString(), kSes, S("?") }).result, 1);
    ASSERT_EQ(call(ent, S("fnECBEcEntrataRls"), { voucher, kSes }).result, 1);
    ASSERT_EQ(call(ent, S("fnECPredRendRLkDph"), { S("2026"), kSes }).result, 1);
    ASSERT_EQ(call(ent, S("fnECPredRendBEcUpd"), { voucher, kSes }).result, 1);
    const CallResult n = call(ent, S("fnECPredRend"), { S("2026"), kSes, S("?") });
    ASSERT_EQ(n.result, 1) << n.errDiag.toStdString();
    ASSERT_EQ(call(ent, S("fnECPredRendRls"), { kSes }).result, 1);
    ASSERT_EQ(call(ent, S("fnECGeneraRevRLkDph"), { S("2026"), n.values.constLast(), kSes }).result, 1);
    const CallResult collected = call(ent, S("fnECGeneraRev"), { S("2026"), n.values.constLast(), S("31/03/2026"), S("Versamento economato"), S("7001"),
                                                                  S("N"), QString(), QString(), kSes });
    ASSERT_EQ(collected.result, 1) << collected.errDiag.toStdString();
    // Here too the assessment was made without details, so the one row comes from the collection
    // itself.
    EXPECT_EQ(entriesOf(S("CFDETTACCERTAMENTI"), S("IDACC"), assessment), S("rows 1, booked 1, balanced 1, listed 0"));
    // The order is found through the voucher line that carries its id. The voucher has one line,
    // so MIN only reduces the query to a single value.
    const QString order = value(S("SELECT MIN(IDREV) FROM ECDETTBECENTRATA WHERE IDBECENTRATA = ?"), { voucher });
    EXPECT_EQ(entriesOf(S("CFDETTREVERSALI"), S("IDREV"), order), S("rows 1, booked 1, balanced 1, listed 0"));
}

} // namespace
