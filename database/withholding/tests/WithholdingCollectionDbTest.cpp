// The collection orders that collect a payment-order detail's withholdings: made once for what is
// still to collect, on an assessment of each type's revenue chapter, numbered after the year's
// confirmed orders; an existing collection-order detail linked to one withholding and unlinked; every
// refusal writes nothing, and what another session holds is refused.

#include "database/economic/journal/tests/MovementEntriesCheck.h"
#include "database/expenditure/tests/MovementChainFixture.h"

using namespace corvan;
using namespace corvan::db;
using namespace corvan::db::testing;

namespace {

// Order 301 detail 1 (250,00, of `subject`) withholds 50,00 of type 31 ("1040") and 20,00 of type
// 32 ("1038"); both types are collected on revenue chapter 9201, where assessment 401 has 500,00 to
// collect. Collection order 501 on it has two free details: 1 of 30,00 and 2 of 10,00.
class WithholdingCollectionDb : public MovementChainDb {
protected:
    // The base SetUp must run first, since it creates payment order 301 whose detail is updated
    // here. Amounts are whole cents throughout, so 250,00 is stored as 25000; the expected rows in
    // the tests show them in that form, while the refusals print them in euros.
    void SetUp() override
    {
        MovementChainDb::SetUp();
        SqlRunner sql(body->connection());
        // Clears whatever withholdings are there, so that the two inserted below are the whole of
        // what order 301 withholds.
        sql.exec(S("DELETE FROM CFDETTRIT"));
        // A known subject lets the first test recognise it when it is copied onto the generated
        // orders.
        sql.exec(S("UPDATE CFDETTMANDATI SET OGGETTO = 'Parcella 12/2026' WHERE IDMAND = 301"));
        // The assessment and the free details are given `other` as debtor, not `subject`, the
        // creditor of the payment order. A generated detail that took its debtor from the
        // assessment would therefore show up.
        const QVariant cdr = codCdr.toLongLong(), debtor = other.toLongLong();
        // The codes matter as much as the ids: calls pass 31 or 32, while the refusals name the
        // type as 1040 or 1038.
        for (const auto& [id, code] : {std::pair{31, "1040"}, std::pair{32, "1038"}}) {
            insert(S("CFTIPIRITENUTE"), {{S("IDTIPORIT"), id}, {S("CODTIPORIT"), S(code)}, {S("DESTIPORIT"), S("Ritenuta %1").arg(S(code))}});
            // The chapter is linked for 2026 alone, which is what lets a generation dated 2027
            // fail for want of a chapter.
            insert(S("CFTIPIRITCAPPEG"), {{S("IDTIPORIT"), id}, {S("ESER"), 2026}, {S("IDCAPENTRATA"), 9201}, {S("CODCDCENTRATA"), S("C1")}});
        }
        // IMPORTO is the same 250,00 on both rows; the sum to collect is IMPRIT, 50,00 here and
        // 20,00 on the next row.
        insert(S("CFDETTRIT"), {{S("IDMAND"), 301}, {S("NUMDETTMAND"), 1}, {S("IDTIPORIT"), 31}, {S("IMPORTO"), qint64(25000)}, {S("IMPRIT"), qint64(5000)}});
        insert(S("CFDETTRIT"), {{S("IDMAND"), 301}, {S("NUMDETTMAND"), 1}, {S("IDTIPORIT"), 32}, {S("IMPORTO"), qint64(25000)}, {S("IMPRIT"), qint64(2000)}});
        // CAP 600 and ART 1 are what the refusals print as "600/1".
        insert(S("CFCAPITOLIPEG"), {{S("IDCAPITOLO"), 9201}, {S("ESER"), 2026}, {S("APP"), S("E")}, {S("CAP"), 600}, {S("ART"), 1},
                                    {S("CODCDR"), cdr}, {S("STANZINI"), qint64(1000000)}});
        // Both types draw on this one assessment, so the two generated orders compete for the same
        // sum. Its date comes before that of the generated orders, a condition one refusal case
        // breaks by moving it to July.
        insert(S("CFACCERTAMENTI"), {{S("IDACC"), 401}, {S("ESER"), 2026}, {S("NUMACC"), 901}, {S("IDCAPITOLO"), 9201}, {S("IMPINI"), qint64(50000)},
                                     {S("DTAACC"), S("2026-01-15")}, {S("CODCDR"), cdr}, {S("OGGETTO"), S("Ritenute erariali")}});
        insert(S("CFDETTACCERTAMENTI"), {{S("IDACC"), 401}, {S("NUMDETTACC"), 1}, {S("IDCREDDEB"), debtor}, {S("IMPINI"), qint64(50000)},
                                         {S("CODCDR"), cdr}});
        // The order's 40,00 is the total of the two details below, 30,00 and 10,00. It already
        // uses up part of the assessment: of the 500,00 assessed, 460,00 is left. With no
        // CODSESGEN it counts among the confirmed orders in `lastConfirmed`.
        insert(S("CFREVERSALI"), {{S("IDREV"), 501}, {S("ESER"), 2026}, {S("NUMREV"), 801}, {S("IDACC"), 401}, {S("IDCAPITOLO"), 9201},
                                  {S("DTAREV"), S("2026-03-01")}, {S("IMPINI"), qint64(4000)}});
        // IDMAND, NUMDETTMAND and IDTIPORIT are left null: that is what makes a detail free to be
        // linked.
        for (const auto& [number, amount] : {std::pair{1, 3000}, std::pair{2, 1000}})
            insert(S("CFDETTREVERSALI"), {{S("IDREV"), 501}, {S("NUMDETTREV"), number}, {S("IDACC"), 401}, {S("NUMDETTACC"), 1},
                                          {S("IDCREDDEB"), debtor}, {S("IMPINI"), qint64(amount)}, {S("CODCDR"), cdr}});
    }
    // Every argument travels as text, the date as day/month/year, though the tables hold it as
    // year-month-day. The defaults give a generation that succeeds on the untouched fixture, so a
    // test names just what it varies.
    CallResult generate(const char* date = "15/06/2026", qint64 session = 0, const char* detail = "1")
    {
        return call(S("pkRitenute"), S("fnRevDaRit"), {S("301"), S(detail), S(date), kSes}, session);
    }
    // Linking and unlinking take the same arguments, so `fn` alone chooses between them. Payment
    // order 301 detail 1 and collection order 501 are fixed.
    CallResult link(const char* fn, int numDettRev, int type, qint64 session = 0)
    {
        return call(S("pkRitenute"), S(fn), {S("301"), S("1"), S("501"), QString::number(numDettRev), QString::number(type), kSes}, session);
    }
    // The collection-order details linked to the detail, as the expenditure form lists them per type:
    // "type:order/detail amount", in type and order.
    QString linked()
    {
        // Annulled collection orders are not filtered out: a detail of one is still listed here
        // although it collects nothing.
        QSqlQuery q = SqlRunner(body->connection())
                          .query(S("SELECT IDTIPORIT, IDREV, NUMDETTREV, IMPINI FROM CFDETTREVERSALI WHERE IDMAND = 301 AND NUMDETTMAND = 1 "
                                   "ORDER BY IDTIPORIT, IDREV, NUMDETTREV"));
        QStringList out;
        while (q.next())
            out << S("%1:%2/%3 %4").arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString());
        return out.join(S(", "));
    }
    // Orders and details are counted separately in one string, so an order left behind without its
    // detail would be noticed too.
    QString written() { return value(S("SELECT (SELECT COUNT(*) FROM CFREVERSALI) || ' ' || (SELECT COUNT(*) FROM CFDETTREVERSALI)")); }
    // Yields 0 for a year without confirmed orders, so the next number would be 1.
    qint64 lastConfirmed() { return cents(S("SELECT COALESCE(MAX(NUMREV), 0) FROM CFREVERSALI WHERE ESER = 2026 AND CODSESGEN IS NULL")); }
    // Reads the remaining sum from the view, so the test checks the effect on the assessment and
    // not merely the rows inserted.
    qint64 leftToCollect() { return cents(S("SELECT DISPREV FROM VWFRMCFDETTACC WHERE IDACC = 401 AND NUMDETTACC = 1")); }
};

TEST_F(WithholdingCollectionDb, MakesOneOrderPerTypeOnceOnTheTypesChapter)
{
    // the calling form holds the payment order
    ASSERT_EQ(lockMand(301).result, 1);
    // Both are read before generating, because the expected numbers and remainder are relative to
    // them.
    const qint64 last = lastConfirmed(), before = leftToCollect();
    const CallResult r = generate();
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();

    // A null CODSESGEN is shown as "-", which proves the order is confirmed and keeps its place
    // visible in the joined row. Sorting by type puts the 1040 order first.
    QSqlQuery q = SqlRunner(body->connection())
                      .query(S("SELECT o.NUMREV, o.DTAREV, o.IDACC, o.IDCAPITOLO, o.IMPINI, o.OGGETTO, COALESCE(CAST(o.CODSESGEN AS VARCHAR(20)), '-'), "
                               "d.NUMDETTREV, d.IDACC, d.NUMDETTACC, d.IDCREDDEB, d.CODCDC, d.IMPINI, d.IDTIPORIT FROM CFREVERSALI o "
                               "JOIN CFDETTREVERSALI d ON d.IDREV = o.IDREV WHERE d.IDMAND = 301 AND d.NUMDETTMAND = 1 ORDER BY d.IDTIPORIT"));
    QStringList made;
    while (q.next()) {
        QStringList row;
        // The bound is the number of columns selected above; a column added there needs it raised,
        // and the expected rows extended.
        for (int i = 0; i < 14; ++i)
            row << q.value(i).toString();
        made << row.join(S(" "));
    }
    // the subject is the payment-order detail's, the debtor its creditor (not the assessment detail's)
    ASSERT_EQ(made.size(), 2);
    // Type 31 takes the first free number and type 32 the next, so numbering follows the types.
    // Each order has a single detail, numbered 1, with the same amount as its order.
    EXPECT_EQ(made.at(0), S("%1 2026-06-15 401 9201 5000 Parcella 12/2026 - 1 401 1 %2 C1 5000 31").arg(last + 1).arg(subject));
    EXPECT_EQ(made.at(1), S("%1 2026-06-15 401 9201 2000 Parcella 12/2026 - 1 401 1 %2 C1 2000 32").arg(last + 2).arg(subject));
    // 50,00 and 20,00 are taken from the assessment, 7000 cents in all.
    EXPECT_EQ(leftToCollect(), before - 7000);
    EXPECT_EQ(holder(S("CFMANDATI"), 301), QString::number(body->sessionCode())) << "the form's lock stays";

    // once only
    const QString counted = written();
    // Nothing has been released or changed in between: the orders just made cover 50,00 of 50,00
    // and 20,00 of 20,00, so neither type has a remainder and the call is refused instead of
    // making empty orders.
    const CallResult again = generate();
    EXPECT_EQ(again.result, 0);
    EXPECT_EQ(again.errDiag, S("Le ritenute del dettaglio 1 del mandato n. 1/2026 sono già tutte in reversali."));
    EXPECT_EQ(written(), counted);
}

// A withholding partly collected by a linked detail gets an order for the rest only; a linked
// detail of an annulled order collects nothing.
TEST_F(WithholdingCollectionDb, CollectsWhatLinkedDetailsLeave)
{
    // Detail 1 of order 501 collects 30,00 of the 50,00 withheld for type 31, which leaves 20,00
    // to generate.
    ASSERT_EQ(link("fnCollDettMandRev", 1, 31).result, 1);
    // DTAANN marks this order as annulled. Its amount equals the whole withholding of type 32, so
    // if it were counted, no order would be made for that type.
    insert(S("CFREVERSALI"), {{S("IDREV"), 502}, {S("ESER"), 2026}, {S("NUMREV"), 802}, {S("IDACC"), 401}, {S("IDCAPITOLO"), 9201},
                              {S("DTAREV"), S("2026-03-01")}, {S("IMPINI"), qint64(2000)}, {S("DTAANN"), S("2026-03-05")}});
    // The link columns are written directly because the linking function refuses an annulled
    // collection order.
    insert(S("CFDETTREVERSALI"), {{S("IDREV"), 502}, {S("NUMDETTREV"), 1}, {S("IDACC"), 401}, {S("NUMDETTACC"), 1}, {S("IMPINI"), qint64(2000)},
                                  {S("IDMAND"), 301}, {S("NUMDETTMAND"), 1}, {S("IDTIPORIT"), 32}});
    const CallResult r = generate();
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    // The two highest ids are the orders just made. As types are handled in order, the highest
    // belongs to type 32 and the one before it to type 31.
    const QString made = value(S("SELECT MAX(IDREV) FROM CFREVERSALI"));
    const QString previous = value(S("SELECT MAX(IDREV) FROM CFREVERSALI WHERE IDREV < ?"), {made.toLongLong()});
    // Type 31 ends with 30,00 linked plus 20,00 generated, its full 50,00. Type 32 shows 20,00
    // twice: the annulled detail stays linked, and the new order collects the full amount again.
    EXPECT_EQ(linked(), S("31:501/1 3000, 31:%1/1 2000, 32:502/1 2000, 32:%2/1 2000").arg(previous, made));
}

// Each case spoils one condition of a generation that would otherwise succeed, then puts it back,
// so the refusal can be traced to that condition alone.
TEST_F(WithholdingCollectionDb, EachRefusalOfAGenerationNamesTheCauseAndWritesNothing)
{
    const struct {
        const char* name;
        const char* prepare; // SQL run first, or null
        // The date is checked against the payment order's and the assessment's, and its year also
        // selects the chapter link: 15/01/2027 looks for a 2027 chapter and finds none.
        const char* date;
        const char* detail;
        bool rossiHoldsOrder, rossiHoldsAssessment;
        const char* refusal; // a part of it for another session's lock
    } cases[] = {
        {"annulled", "UPDATE CFMANDATI SET DTAANN = '2026-04-01' WHERE IDMAND = 301", "15/06/2026", "1", false, false,
         "Il mandato n. 1/2026 è annullato: non se ne generano reversali."},
        {"unknown detail", nullptr, "15/06/2026", "9", false, false, "Il dettaglio 9 del mandato non esiste più: aggiornare i dati."},
        {"no withholdings", "DELETE FROM CFDETTRIT", "15/06/2026", "1", false, false, "Il dettaglio 1 del mandato n. 1/2026 non ha ritenute."},
        {"before the order", nullptr, "15/02/2026", "1", false, false, "La data delle reversali 15/02/2026 precede la data 01/03/2026 del mandato."},
        {"no chapter of the year", nullptr, "15/01/2027", "1", false, false,
         "Il tipo di ritenuta 1040 non ha il capitolo di entrata per l'esercizio 2027: collegarlo nei tipi di ritenuta."},
        {"an expenditure chapter", "UPDATE CFTIPIRITCAPPEG SET IDCAPENTRATA = (SELECT MIN(IDCAPITOLO) FROM CFCAPITOLIPEG WHERE APP = 'S' AND ESER = 2026)",
         "15/06/2026", "1", false, false, "non è un capitolo di entrata dell'esercizio 2026."},
        // 90,00 less the 40,00 of order 501: the first type fits, the second no longer, and neither is written
        {"assessment too small", "UPDATE CFDETTACCERTAMENTI SET IMPINI = 9000 WHERE IDACC = 401", "15/06/2026", "1", false, false,
         "Nessun accertamento sul capitolo 600/1 ha ancora € 20,00 da riscuotere: accertare l'entrata della ritenuta 1038."},
        {"assessment later", "UPDATE CFACCERTAMENTI SET DTAACC = '2026-07-01' WHERE IDACC = 401", "15/06/2026", "1", false, false,
         "Nessun accertamento sul capitolo 600/1 ha ancora € 50,00 da riscuotere: accertare l'entrata della ritenuta 1040."},
        {"order held by another session", nullptr, "15/06/2026", "1", true, false, "ROSSI"},
        {"assessment held by another session", nullptr, "15/06/2026", "1", false, true, "ROSSI"},
    };
    // One count serves all the cases: the preparations touch no collection order, and a refused
    // call must add none.
    const QString before = written();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SqlRunner sql(body->connection());
        if (c.prepare)
            sql.exec(S(c.prepare));
        if (c.rossiHoldsOrder)
            ASSERT_EQ(lockMand(301, rossi).result, 1);
        if (c.rossiHoldsAssessment)
            lock(S("pkGestEntrateAcc"), S("CfAccertamenti"), S("CFACCERTAMENTI"), S("IDACC"), 401, rossi);
        const CallResult r = generate(c.date, 0, c.detail);
        EXPECT_EQ(r.result, 0);
        // The end of the message is compared because the expenditure-chapter refusal opens with
        // text the table leaves out. For a lock held elsewhere, it is enough that the holder is
        // named.
        EXPECT_TRUE(r.errDiag.endsWith(S(c.refusal)) || (S(c.refusal) == S("ROSSI") && r.errDiag.contains(S("ROSSI")))) << r.errDiag.toStdString();
        EXPECT_EQ(written(), before) << "nothing written";
        // Released before the next case, which would otherwise be refused for the lock and not for
        // its own cause.
        if (c.rossiHoldsOrder)
            releaseMand(301, rossi);
        if (c.rossiHoldsAssessment)
            call(S("pkGestEntrateAcc"), S("fnCfAccertamentiRls"), {S("401"), kSes}, rossi);
        // back as the fixture made it
        sql.exec(S("UPDATE CFMANDATI SET DTAANN = NULL WHERE IDMAND = 301"));
        // No condition is needed: both types of the fixture use chapter 9201.
        sql.exec(S("UPDATE CFTIPIRITCAPPEG SET IDCAPENTRATA = 9201"));
        sql.exec(S("UPDATE CFDETTACCERTAMENTI SET IMPINI = 50000 WHERE IDACC = 401"));
        sql.exec(S("UPDATE CFACCERTAMENTI SET DTAACC = '2026-01-15' WHERE IDACC = 401"));
        // Just one case empties the table; inserting after the others would duplicate the
        // withholdings still there.
        if (!sql.exists(S("SELECT 1 FROM CFDETTRIT")))
            for (const auto& [type, amount] : {std::pair{31, 5000}, std::pair{32, 2000}})
                insert(S("CFDETTRIT"), {{S("IDMAND"), 301}, {S("NUMDETTMAND"), 1}, {S("IDTIPORIT"), type}, {S("IMPRIT"), qint64(amount)}});
    }
}

TEST_F(WithholdingCollectionDb, LinksAndUnlinksOneDetailOfACollectionOrder)
{
    // The steps form one sequence: each starts from the links the previous one left, so they
    // cannot be reordered or dropped without changing the later expectations. Linking detail 1
    // again names type 32, showing that a linked detail is refused for another type as well.
    const struct {
        const char* step;
        const char* fn;
        int numDettRev, type;
        const char* refusal; // empty: done
        const char* linked;  // afterwards
    } steps[] = {
        {"link", "fnCollDettMandRev", 1, 31, "", "31:501/1 3000"},
        {"link it again", "fnCollDettMandRev", 1, 32, "Il dettaglio 1 della reversale n. 801/2026 è già collegato al mandato n. 1/2026.",
         "31:501/1 3000"},
        {"a type the detail has not", "fnCollDettMandRev", 2, 33, "Il dettaglio 1 del mandato n. 1/2026 non ha ritenute del tipo 33.",
         "31:501/1 3000"},
        // 50,00 withheld, 30,00 collected: 10,00 fits
        {"the rest of the withholding", "fnCollDettMandRev", 2, 31, "", "31:501/1 3000, 31:501/2 1000"},
        {"unlink from another type", "fnScollDettMandRev", 1, 32,
         "Il dettaglio 1 della reversale n. 801/2026 non è collegato alla ritenuta 1038 del dettaglio 1 del mandato n. 1/2026.",
         "31:501/1 3000, 31:501/2 1000"},
        {"unlink", "fnScollDettMandRev", 1, 31, "", "31:501/2 1000"},
        {"unlink again", "fnScollDettMandRev", 1, 31,
         "Il dettaglio 1 della reversale n. 801/2026 non è collegato alla ritenuta 1040 del dettaglio 1 del mandato n. 1/2026.", "31:501/2 1000"},
        {"unknown detail", "fnCollDettMandRev", 7, 31, "Il dettaglio 7 della reversale non esiste più: aggiornare i dati.", "31:501/2 1000"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        const CallResult r = link(s.fn, s.numDettRev, s.type);
        // An empty refusal stands for success, which must return 1 and leave the diagnostic empty
        // too.
        EXPECT_EQ(r.result, QString::fromUtf8(s.refusal).isEmpty() ? 1 : 0);
        EXPECT_EQ(r.errDiag, S(s.refusal));
        // Compared after refusals as well, so a refused step that altered a link would fail here.
        EXPECT_EQ(linked(), S(s.linked));
    }
}

TEST_F(WithholdingCollectionDb, ALinkIsRefusedWhereItWouldBreakWhatStandsOnIt)
{
    // Unlike the steps of the previous test, these cases are independent. The first exceeds the
    // withholding by a single cent, 50,01 against 50,00, to fix the limit exactly. The paid-over
    // case sets IDMANDDAREV to order 302 directly and is the one that unlinks.
    const struct {
        const char* name;
        const char* prepare;
        const char* fn;
        int numDettRev;
        bool rossiHoldsOrder, rossiHoldsCollection;
        const char* refusal;
    } cases[] = {
        {"more than the withholding left", "UPDATE CFDETTREVERSALI SET IMPINI = 5001 WHERE IDREV = 501 AND NUMDETTREV = 1", "fnCollDettMandRev", 1,
         false, false, "Il dettaglio 1 della reversale n. 801/2026 riscuote € 50,01, più della ritenuta 1040 ancora da riscuotere (€ 50,00)."},
        {"annulled collection order", "UPDATE CFREVERSALI SET DTAANN = '2026-04-01' WHERE IDREV = 501", "fnCollDettMandRev", 1, false, false,
         "La reversale n. 801/2026 è annullata: non si collega."},
        {"annulled payment order", "UPDATE CFMANDATI SET DTAANN = '2026-04-01' WHERE IDMAND = 301", "fnCollDettMandRev", 1, false, false,
         "Il mandato n. 1/2026 è annullato: non gli si collegano reversali."},
        {"paid over already", "UPDATE CFDETTREVERSALI SET IDMAND = 301, NUMDETTMAND = 1, IDTIPORIT = 31, IDMANDDAREV = 302 WHERE IDREV = 501 AND NUMDETTREV = 1",
         "fnScollDettMandRev", 1, false, false,
         "Il dettaglio 1 della reversale n. 801/2026 ha già generato il mandato di versamento n. 2/2026: non si può scollegare."},
        {"payment order held by another session", nullptr, "fnCollDettMandRev", 1, true, false, "ROSSI"},
        {"collection order held by another session", nullptr, "fnCollDettMandRev", 1, false, true, "ROSSI"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SqlRunner sql(body->connection());
        // Resetting comes before the preparation, which would otherwise be undone. It clears the
        // link and the payment reference along with the amount, so whatever the previous case left
        // is gone.
        sql.exec(S("UPDATE CFDETTREVERSALI SET IMPINI = 3000, IDMAND = NULL, NUMDETTMAND = NULL, IDTIPORIT = NULL, IDMANDDAREV = NULL "
                   "WHERE IDREV = 501 AND NUMDETTREV = 1"));
        sql.exec(S("UPDATE CFREVERSALI SET DTAANN = NULL WHERE IDREV = 501"));
        sql.exec(S("UPDATE CFMANDATI SET DTAANN = NULL WHERE IDMAND = 301"));
        if (c.prepare)
            sql.exec(S(c.prepare));
        if (c.rossiHoldsOrder)
            ASSERT_EQ(lockMand(301, rossi).result, 1);
        if (c.rossiHoldsCollection)
            lock(S("pkGestEntrateRev"), S("CfReversali"), S("CFREVERSALI"), S("IDREV"), 501, rossi);
        // Taken after the preparation, since the paid-over case starts with detail 1 already
        // linked and must keep that link.
        const QString before = linked();
        const CallResult r = link(c.fn, c.numDettRev, 31);
        EXPECT_EQ(r.result, 0);
        if (S(c.refusal) == S("ROSSI"))
            EXPECT_TRUE(r.errDiag.contains(S("ROSSI"))) << r.errDiag.toStdString();
        else
            EXPECT_EQ(r.errDiag, S(c.refusal));
        EXPECT_EQ(linked(), before);
        // If this lock outlasted its case, the next one would be refused because of the payment
        // order, and would still pass, as it too looks just for the holder's name.
        if (c.rossiHoldsOrder)
            releaseMand(301, rossi);
        if (c.rossiHoldsCollection)
            call(S("pkGestEntrateRev"), S("fnCfReversaliRls"), {S("501"), kSes}, rossi);
    }
}

// With the journal on, each collection order made of the withholdings has its balanced entry, on
// the treasury and the credit of the types' revenue chapter, and is left out of the check.
class WithholdingCollectionEntriesDb : public WithMovementEntries<WithholdingCollectionDb> {
protected:
    // The chapters are linked last, once the base SetUp has put revenue chapter 9201 in place.
    void SetUp() override
    {
        WithMovementEntries<WithholdingCollectionDb>::SetUp();
        linkChapters();
    }
};

TEST_F(WithholdingCollectionEntriesDb, EachOrderMadeOfTheWithholdingsHasItsBalancedEntry)
{
    ASSERT_EQ(lockMand(301).result, 1);
    const CallResult r = generate();
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    QSqlQuery q = SqlRunner(body->connection()).query(S("SELECT IDREV, IMPINI FROM CFDETTREVERSALI WHERE IDMAND = 301 AND NUMDETTMAND = 1 ORDER BY IDTIPORIT"));
    QStringList made;
    while (q.next()) {
        // Checked per order, so each must have an entry of its own; one entry covering both orders
        // would not do.
        EXPECT_EQ(entriesOf(S("CFDETTREVERSALI"), S("IDREV"), q.value(0)), S("rows 1, booked 1, balanced 1, listed 0"));
        // MIN skips nulls, so it finds the debit and the credit account even when they stand on
        // different lines of the entry. The sum takes the debit side, with a missing amount
        // counted as zero.
        made << value(S("SELECT r.IDFASEBILFIN || ' ' || MIN(l.MASTRODARE) || '/' || MIN(l.CONTODARE) || ' ' || MIN(l.MASTROAVERE) || '/' || "
                        "MIN(l.CONTOAVERE) || ' ' || SUM(COALESCE(l.IMPORTODARE, 0)) FROM CFDETTREVERSALI d JOIN CEPRIMANOTA r ON r.IDPRIMANOTA = d.IDPRIMANOTA "
                        "JOIN CERIGHEPRINOT l ON l.IDPRIMANOTA = r.IDPRIMANOTA WHERE d.IDREV = ? GROUP BY r.IDFASEBILFIN"),
                      {q.value(0)});
    }
    // The debit falls on PAC4/100 and the credit on A2/2, for 50,00 and then 20,00. Comparing the
    // whole list also fails the test if no detail was found and the loop above checked nothing.
    EXPECT_EQ(made, (QStringList{S("3 PAC4/100 A2/2 5000"), S("3 PAC4/100 A2/2 2000")}));
}

} // namespace
