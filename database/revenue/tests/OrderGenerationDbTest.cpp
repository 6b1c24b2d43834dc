// The generation of collection orders from an assessment's detail rows, as the wizards call it: the
// session's rows and invoice rows, one order or one per debtor, the cancellation that leaves
// everything as it was, the confirmation with its numbers without gaps, and what is refused (above
// the availability, a destined amount above what is left, an invoice another session holds).

#include "database/revenue/tests/RevenueChainFixture.h"

using namespace corvan;
using namespace corvan::db;
using namespace corvan::db::testing;

namespace {

const QString kAcc = QStringLiteral("pkGestEntrateAcc");
const QString kIva = QStringLiteral("pkIVAFatt");
const QString kDate = QStringLiteral("20/03/2026");

// On top of the chain: assessment 402 (act 7101, subject "Canoni") gets detail 2 of 200,00 for a
// second debtor, and its detail 1 of 300,00 the sale invoice 811 of 120,00 (link 911).
class OrderGenerationDb : public RevenueChainDb {
protected:
    void SetUp() override
    {
        RevenueChainDb::SetUp();
        SqlRunner sql(body->connection());
        sql.exec(S("DELETE FROM CFFATFIN"));
        const qint64 type = cents(S("SELECT MIN(IDTIPOATTO) FROM CFTIPIATTO"));
        for (int act : {7101, 7102})
            insert(S("CFATTI"), {{S("IDATTO"), act}, {S("IDTIPOATTO"), type}, {S("NUMATTO"), act - 7100}, {S("DTAATTO"), S("2026-01-05")},
                                 {S("OGGETTO"), S("Atto %1").arg(act)}});
        sql.exec(S("UPDATE CFACCERTAMENTI SET IDATTO = 7101, OGGETTO = 'Canoni', CODCDR = ?, IMPDEST = 10000 WHERE IDACC = 402"),
                 {codCdr.toLongLong()});
        sql.exec(S("UPDATE CFDETTACCERTAMENTI SET IDATTO = 7102, OGGETTO = 'Canone A' WHERE IDACC = 402"));
        insert(S("CFDETTACCERTAMENTI"), {{S("IDACC"), 402}, {S("NUMDETTACC"), 2}, {S("IDCREDDEB"), other.toLongLong()},
                                         {S("IMPINI"), qint64(20000)}, {S("CODCDR"), codCdr.toLongLong()}, {S("OGGETTO"), S("Canone B")},
                                         {S("IDATTO"), 7102}});
        insert(S("CIFATTURE"), {{S("IDFATT"), 811}, {S("ESER"), 2026}, {S("NUMPROT"), 11}, {S("IDCREDDEB"), subject.toLongLong()},
                                {S("NUMFAT"), S("V-11")}, {S("DTAFAT"), S("2026-01-15")}, {S("IMPFATT"), qint64(12000)}});
        insert(S("CFFATFIN"), {{S("IDFATFIN"), 911}, {S("IDFATT"), 811}, {S("IDACC"), 402}, {S("NUMDETTACC"), 1},
                               {S("IDCREDDEB"), subject.toLongLong()}, {S("IMPFIN"), qint64(12000)}});
        sql.exec(S("INSERT INTO CFDESTINAZIONI (IDDEST, DESDEST) VALUES (72, 'Scuole')"));
    }

    CallResult fill(int acc = 402, qint64 session = 0) { return call(kAcc, S("FnCfGeneraRevIns"), {QString::number(acc), kSes}, session); }
    QString rowId(int acc, int num, qint64 session = 0)
    {
        return value(S("SELECT ID FROM CFGENERAREV WHERE CODSES = ? AND IDACC = ? AND NUMDETTACC = ?"),
                     {session ? session : body->sessionCode(), acc, num});
    }
    CallResult rewrite(int acc, int num, const QString& amount, const char* selected = "S", qint64 session = 0)
    {
        const QString id = rowId(acc, num, session);
        const QString act = value(S("SELECT COALESCE(CAST(IDATTODETTREV AS VARCHAR(10)), '') FROM CFGENERAREV WHERE ID = ?"), {id});
        return call(kAcc, S("fnCfGeneraRevUpd"), {id, S(selected), act, S("Incasso"), amount, QString(), kSes}, session);
    }
    CallResult generate(bool distinct, int acc = 402, qint64 session = 0)
    {
        return call(kAcc, distinct ? S("FnCfGeneraRevDistinte") : S("FnCfGeneraRevUnica"), {QString::number(acc), kDate, kSes}, session);
    }
    CallResult confirmSingle(int acc = 402, const QString& stamp = S("E"), const QString& dest = QString(), const QString& destined = QString(),
                             qint64 session = 0)
    {
        return call(kAcc, S("fnConfRevUnica"),
                    {QString::number(acc), S("2026"), QString(), QString(), QString(), stamp, S("G01"), QString(), dest, destined, kSes, S("?")},
                    session);
    }
    CallResult confirmDistinct(qint64 session = 0)
    {
        return call(kAcc, S("fnConfRevDistinte"), {S("2026"), S("C"), QString(), QString(), QString(), kSes, S("?")}, session);
    }
    CallResult cancel(qint64 session = 0) { return call(kAcc, S("fnAnnRev"), {kSes}, session); }
    // "number:amount" of the year's orders, "*" while provisional.
    QString orders()
    {
        QSqlQuery q = SqlRunner(body->connection()).query(S("SELECT NUMREV, IMPINI, CODSESGEN FROM CFREVERSALI WHERE ESER = 2026 ORDER BY NUMREV, IMPINI"));
        QStringList out;
        while (q.next())
            out << S("%1:%2%3").arg(q.value(0).toString(), Amount::fromCents(q.value(1).toLongLong()).toWireText(),
                                   q.value(2).isNull() ? QString() : S("*"));
        return out.join(S(" "));
    }
    QString link911() { return value(S("SELECT COALESCE(CAST(IDREV AS VARCHAR(10)), '-') || ' ' || IMPFIN FROM CFFATFIN WHERE IDFATFIN = 911")); }
};

TEST_F(OrderGenerationDb, SessionRowsCarryWhatIsLeftToCollectAndTheInvoices)
{
    const struct {
        int acc, num;
        const char* disp;   // DISPACC
        const char* noFat;  // DISPREVNOFAT
    } cases[] = {
        {401, 1, "15000", "15000"}, // 500,00 less the two orders' 350,00
        {401, 2, "10000", "10000"},
        {402, 1, "30000", "18000"}, // the invoice covers 120,00
        {402, 2, "20000", "20000"},
    };
    for (int acc : {401, 402}) {
        ASSERT_EQ(fill(acc).result, 1);
        for (const auto& k : cases) {
            if (k.acc != acc)
                continue;
            SCOPED_TRACE(k.acc * 10 + k.num);
            const QString id = rowId(k.acc, k.num);
            EXPECT_EQ(value(S("SELECT DISPACC FROM CFGENERAREV WHERE ID = ?"), {id}), S(k.disp));
            EXPECT_EQ(value(S("SELECT DISPREVNOFAT FROM CFGENERAREV WHERE ID = ?"), {id}), S(k.noFat));
            EXPECT_EQ(value(S("SELECT FLSELEZIONE FROM CFGENERAREV WHERE ID = ?"), {id}), S("N"));
        }
    }
    // the rows are rebuilt from scratch: only 402's are left, and its invoice is in once
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM CFGENERAREV WHERE CODSES = ?"), {body->sessionCode()}), 2);
    EXPECT_EQ(value(S("SELECT DISPREV || ' ' || IMPFIN || ' ' || NUMFAT FROM VWFRMCFGENFATFINACC WHERE CODSES = ?"), {body->sessionCode()}),
              S("12000 0 V-11"));
    const CallResult v = call(S("PkViewForm"), S("FnVwFrmCfGenRev"), {kSes, S("?")});
    ASSERT_EQ(v.result, 1) << v.errDiag.toStdString();
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM %1 WHERE NOMINATIVO IS NOT NULL AND OGGDETTREV LIKE 'Canone A%'").arg(v.values.value(1))), S("1"));
}

TEST_F(OrderGenerationDb, OneOrderOrOnePerDebtorCancelledAndConfirmed)
{
    // separate orders go in the order of the debtors' names
    const bool otherFirst = value(S("SELECT DENOMINAZIONE FROM CFANAGRCREDDEB WHERE IDCREDDEB = ?"), {other}) <
                            value(S("SELECT DENOMINAZIONE FROM CFANAGRCREDDEB WHERE IDCREDDEB = ?"), {subject});
    const std::string distinctProvisional = otherFirst ? "1:250,00 2:100,00 3:200,00* 4:300,00*" : "1:250,00 2:100,00 3:300,00* 4:200,00*";
    const std::string distinctConfirmed = otherFirst ? "1:250,00 2:100,00 3:200,00 4:300,00" : "1:250,00 2:100,00 3:300,00 4:200,00";
    const struct {
        bool distinct;
        const char* provisional;
        const char* confirmed;
        const char* act; // of the orders, in number order
    } cases[] = {
        // one order takes the assessment's act, one per debtor its row's
        {false, "1:250,00 2:100,00 3:500,00*", "1:250,00 2:100,00 3:500,00", "7101"},
        {true, distinctProvisional.c_str(), distinctConfirmed.c_str(), "7102 7102"},
    };
    const QString before = orders();
    for (const auto& k : cases) {
        SCOPED_TRACE(k.distinct);
        ASSERT_EQ(fill().result, 1);
        ASSERT_EQ(rewrite(402, 1, S("300,00")).result, 1);
        ASSERT_EQ(rewrite(402, 2, S("200,00")).result, 1);
        const CallResult g = generate(k.distinct);
        ASSERT_EQ(g.result, 1) << g.errDiag.toStdString();
        EXPECT_EQ(orders(), S(k.provisional));
        EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFGENERAREV WHERE CODSES = ? AND NUMREV IS NOT NULL AND DTAREV = '2026-03-20'"),
                        {body->sessionCode()}),
                  S("2"));
        // rows cannot change while the generation is provisional
        EXPECT_EQ(rewrite(402, 1, S("10,00")).result, 0);
        ASSERT_EQ(cancel().result, 1);
        EXPECT_EQ(orders(), before);
        EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFGENERAREV WHERE CODSES = ? AND NUMREV IS NOT NULL"), {body->sessionCode()}), S("0"));

        ASSERT_EQ(generate(k.distinct).result, 1);
        const CallResult c = k.distinct ? confirmDistinct() : confirmSingle();
        ASSERT_EQ(c.result, 1) << c.errDiag.toStdString();
        EXPECT_EQ(orders(), S(k.confirmed));
        EXPECT_FALSE(c.values.last().isEmpty());
        EXPECT_EQ(value(S("SELECT ESER || '/' || NUMREV FROM CFREVERSALI WHERE IDREV = ?"), {c.values.last()}), S("2026/3"));
        QSqlQuery q = SqlRunner(body->connection()).query(S("SELECT IDATTO FROM CFREVERSALI WHERE NUMREV > 2 ORDER BY NUMREV"));
        QStringList acts;
        while (q.next())
            acts << q.value(0).toString();
        EXPECT_EQ(acts.join(S(" ")), S(k.act));
        EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFGENERAREV WHERE CODSES = ?"), {body->sessionCode()}), S("0"));
        // back to the chain for the next case
        SqlRunner(body->connection()).exec(S("DELETE FROM CFDETTREVERSALI WHERE IDREV IN (SELECT IDREV FROM CFREVERSALI WHERE NUMREV > 2)"));
        SqlRunner(body->connection()).exec(S("DELETE FROM CFREVERSALI WHERE NUMREV > 2"));
        SqlRunner(body->connection()).exec(S("UPDATE CFFATFIN SET IDREV = NULL, NUMDETTREV = NULL WHERE IDFATFIN = 911"));
    }
}

TEST_F(OrderGenerationDb, ConfirmedNumbersHaveNoGapsAcrossSessions)
{
    ASSERT_EQ(fill(401, rossi).result, 1);
    ASSERT_EQ(rewrite(401, 2, S("100,00"), "S", rossi).result, 1);
    ASSERT_EQ(generate(false, 401, rossi).result, 1); // holds number 3 for now
    ASSERT_EQ(fill().result, 1);
    ASSERT_EQ(rewrite(402, 2, S("200,00")).result, 1);
    ASSERT_EQ(generate(false).result, 1);
    EXPECT_EQ(orders(), S("1:250,00 2:100,00 3:100,00* 4:200,00*"));
    ASSERT_EQ(cancel(rossi).result, 1);
    ASSERT_EQ(confirmSingle().result, 1);
    EXPECT_EQ(orders(), S("1:250,00 2:100,00 3:200,00"));
}

TEST_F(OrderGenerationDb, NothingAboveWhatIsAvailable)
{
    ASSERT_EQ(fill().result, 1);
    // the row itself
    const CallResult above = rewrite(402, 2, S("200,01"));
    EXPECT_EQ(above.result, 0);
    EXPECT_TRUE(above.errDiag.contains(S("disponibilità"))) << above.errDiag.toStdString();
    // another session collects on the detail after the rows were made
    ASSERT_EQ(rewrite(402, 2, S("200,00")).result, 1);
    insert(S("CFREVERSALI"), {{S("IDREV"), 503}, {S("ESER"), 2026}, {S("NUMREV"), 3}, {S("IDACC"), 402}, {S("DTAREV"), S("2026-03-02")},
                              {S("IMPINI"), qint64(5000)}});
    insert(S("CFDETTREVERSALI"), {{S("IDREV"), 503}, {S("NUMDETTREV"), 1}, {S("IDACC"), 402}, {S("NUMDETTACC"), 2}, {S("IMPINI"), qint64(5000)}});
    const QString before = orders();
    const CallResult g = generate(false);
    EXPECT_EQ(g.result, 0);
    EXPECT_TRUE(g.errDiag.contains(S("disponibilità"))) << g.errDiag.toStdString();
    EXPECT_EQ(orders(), before);
    // separate orders need two rows, an order needs one
    EXPECT_EQ(generate(true).result, 0);
    ASSERT_EQ(rewrite(402, 2, S("0"), "N").result, 1);
    EXPECT_EQ(generate(false).result, 0);
}

TEST_F(OrderGenerationDb, InvoicesGoWithTheOrderAndComeBackOnCancel)
{
    const struct {
        const char* taken;
        const char* generated; // link 911 after generating: order and amount
        int links;             // CFFATFIN rows of the invoice
    } cases[] = {{"120,00", "gen 12000", 1}, {"50,00", "- 7000", 2}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.taken);
        ASSERT_EQ(fill().result, 1);
        const QString inv = value(S("SELECT IDGENFATFIN FROM CFGENFATFIN WHERE CODSES = ? AND FLDALIQ = 'A'"), {body->sessionCode()});
        ASSERT_EQ(call(kIva, S("fnCIFattureRLkDph"), {S("811"), kSes, value(S("SELECT TMSLOCK FROM CIFATTURE WHERE IDFATT = 811")), S("?")}).result, 1);
        ASSERT_EQ(call(kIva, S("fnCFGeneraFatFinUpd"), {inv, S(k.taken), kSes}).result, 1);
        ASSERT_EQ(rewrite(402, 1, S(k.taken)).result, 1);
        ASSERT_EQ(generate(false).result, 1);
        const QString rev = value(S("SELECT IDREV FROM CFREVERSALI WHERE CODSESGEN = ?"), {body->sessionCode()});
        EXPECT_EQ(link911(), QString(S(k.generated)).replace(S("gen"), rev));
        EXPECT_EQ(count(S("SELECT COUNT(*) FROM CFFATFIN WHERE IDFATT = 811")), k.links);
        EXPECT_EQ(count(S("SELECT COUNT(*) FROM CFFATFIN WHERE IDFATT = 811 AND IDREV = ?"), {rev}), 1);
        ASSERT_EQ(cancel().result, 1);
        EXPECT_EQ(link911(), S("- 12000"));
        EXPECT_EQ(count(S("SELECT COUNT(*) FROM CFFATFIN WHERE IDFATT = 811")), 1);
        // leaving the page releases the invoice
        ASSERT_EQ(call(kAcc, S("fnCfGeneraRevDel"), {kSes}).result, 1);
        EXPECT_EQ(holder(S("CIFATTURE"), 811), S("-"));
    }
}

TEST_F(OrderGenerationDb, ConfirmationWritesStampCodeAndDestinationWithinWhatIsLeft)
{
    const struct {
        const char* stamp;
        const char* dest;
        const char* destined;
        int result;
        const char* written; // BOLLO CODGEST IDDEST IMPDEST
    } cases[] = {
        {"E", "72", "100,00", 1, "E G01 72 10000"},
        {"", "", "", 1, " G01 - -"},
        {"X", "", "", 0, nullptr},        // not a stamp-duty mode
        {"E", "72", "100,01", 0, nullptr}, // above the assessment's destined amount
        {"E", "", "10,00", 0, nullptr},    // an amount with no destination
        {"E", "79", "", 0, nullptr},       // no such destination
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.stamp) + "/" + k.dest + "/" + k.destined);
        ASSERT_EQ(fill().result, 1);
        ASSERT_EQ(rewrite(402, 2, S("10,00")).result, 1);
        ASSERT_EQ(generate(false).result, 1);
        const CallResult c = confirmSingle(402, S(k.stamp), S(k.dest), S(k.destined));
        ASSERT_EQ(c.result, k.result) << c.errDiag.toStdString();
        if (k.written) {
            EXPECT_EQ(value(S("SELECT COALESCE(BOLLO, '') || ' ' || CODGEST || ' ' || COALESCE(CAST(IDDEST AS VARCHAR(10)), '-') || ' ' || "
                              "COALESCE(CAST(IMPDEST AS VARCHAR(20)), '-') FROM CFREVERSALI WHERE IDREV = ?"),
                            {c.values.last()}),
                      S(k.written));
            SqlRunner(body->connection()).exec(S("DELETE FROM CFDETTREVERSALI WHERE IDREV = ?"), {c.values.last()});
            SqlRunner(body->connection()).exec(S("DELETE FROM CFREVERSALI WHERE IDREV = ?"), {c.values.last()});
        } else {
            // a refused confirmation leaves the generation provisional, for the page to cancel
            EXPECT_EQ(count(S("SELECT COUNT(*) FROM CFREVERSALI WHERE CODSESGEN = ?"), {body->sessionCode()}), 1);
            ASSERT_EQ(cancel().result, 1);
        }
    }
}

} // namespace
