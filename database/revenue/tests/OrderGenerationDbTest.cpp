// The generation of collection orders from an assessment's detail rows, as the wizards call it: the
// session's rows and invoice rows, one order or one per debtor, the cancellation that leaves
// everything as it was, the confirmation with its numbers without gaps, a row above its detail's
// availability that raises the detail with the order, and what is refused (what another session
// collected meanwhile, a destined amount above what is left, an invoice another session holds).

#include "database/engine/Connection.h"
#include "database/economic/journal/tests/MovementEntriesCheck.h"
#include "database/revenue/tests/RevenueChainFixture.h"
#include "testing/TestDatabase.h"

#include <QThread>
#include <atomic>
#include <barrier>
#include <thread>

using namespace corvan;
using namespace corvan::db;
using namespace corvan::db::testing;

namespace {

// The names of the two database packages the calls below go to, and the date the orders are
// generated with. The date is day first, as the calls take it, while the checks read it back from
// the tables as 2026-03-20: a change here has to be made in those SQL texts as well.
const QString kAcc = QStringLiteral("pkGestEntrateAcc");
const QString kIva = QStringLiteral("pkIVAFatt");
const QString kDate = QStringLiteral("20/03/2026");

// On top of the chain: assessment 402 (act 7101, subject "Canoni") gets detail 2 of 200,00 for a
// second debtor, and its detail 1 of 300,00 the sale invoice 811 of 120,00 (link 911).
class OrderGenerationDb : public RevenueChainDb {
protected:
    // Runs after the chain's own set-up, because it changes assessment 402 and adds to it. Amounts
    // are whole cents, so 20000 is the 200,00 of detail 2. The acts go in before the rows that
    // name them, and invoice 811 before its link 911.
    void SetUp() override
    {
        RevenueChainDb::SetUp();
        SqlRunner sql(body->connection());
        // Leaves 911, inserted below, as the only invoice link, so that the tests can count links
        // and read single values without others mixed in.
        sql.exec(S("DELETE FROM CFFATFIN"));
        // Whichever act type exists will do, so the lowest id is taken; cents() serves here just
        // to read a whole number.
        const qint64 type = cents(S("SELECT MIN(IDTIPOATTO) FROM CFTIPIATTO"));
        // Two acts, so that a test can tell where an order took its act from: 7101 goes to the
        // assessment and 7102 to its details.
        for (int act : {7101, 7102})
            insert(S("CFATTI"), {{S("IDATTO"), act}, {S("IDTIPOATTO"), type}, {S("NUMATTO"), act - 7100}, {S("DTAATTO"), S("2026-01-05")},
                                 {S("OGGETTO"), S("Atto %1").arg(act)}});
        // IMPDEST is the ceiling for what orders may destine: 10000 is the 100,00 that the
        // confirmation test accepts and then passes by one cent.
        sql.exec(S("UPDATE CFACCERTAMENTI SET IDATTO = 7101, OGGETTO = 'Canoni', CODCDR = ?, IMPDEST = 10000 WHERE IDACC = 402"),
                 {codCdr.toLongLong()});
        sql.exec(S("UPDATE CFDETTACCERTAMENTI SET IDATTO = 7102, OGGETTO = 'Canone A' WHERE IDACC = 402"));
        // Detail 2 belongs to another debtor than detail 1. Without a second debtor, one order per
        // debtor could not be told from a single order.
        insert(S("CFDETTACCERTAMENTI"), {{S("IDACC"), 402}, {S("NUMDETTACC"), 2}, {S("IDCREDDEB"), other.toLongLong()},
                                         {S("IMPINI"), qint64(20000)}, {S("CODCDR"), codCdr.toLongLong()}, {S("OGGETTO"), S("Canone B")},
                                         {S("IDATTO"), 7102}});
        insert(S("CIFATTURE"), {{S("IDFATT"), 811}, {S("ESER"), 2026}, {S("NUMPROT"), 11}, {S("IDCREDDEB"), subject.toLongLong()},
                                {S("NUMFAT"), S("V-11")}, {S("DTAFAT"), S("2026-01-15")}, {S("IMPFATT"), qint64(12000)}});
        // The link has no order yet: the invoice covers 120,00 of detail 1 but is still to be
        // collected, which leaves 300,00 - 120,00 = 180,00 of the detail free of invoices.
        insert(S("CFFATFIN"), {{S("IDFATFIN"), 911}, {S("IDFATT"), 811}, {S("IDACC"), 402}, {S("NUMDETTACC"), 1},
                               {S("IDCREDDEB"), subject.toLongLong()}, {S("IMPFIN"), qint64(12000)}});
        // 72 is the destination the confirmation test finds; 79, which it also tries, is left out
        // on purpose.
        sql.exec(S("INSERT INTO CFDESTINAZIONI (IDDEST, DESDEST) VALUES (72, 'Scuole')"));
    }

    // The first step of a generation: makes the session's rows for one assessment, replacing those
    // it had, even of another assessment. Called while a generation is provisional, it also undoes
    // that generation.
    CallResult fill(int acc = 402, qint64 session = 0) { return call(kAcc, S("FnCfGeneraRevIns"), {QString::number(acc), kSes}, session); }
    // Looks a row up by session as well as by detail, since two sessions can have rows at the same
    // time. Session 0 stands for the body's own. The rows must have been made by fill() first.
    QString rowId(int acc, int num, qint64 session = 0)
    {
        return value(S("SELECT ID FROM CFGENERAREV WHERE CODSES = ? AND IDACC = ? AND NUMDETTACC = ?"),
                     {session ? session : body->sessionCode(), acc, num});
    }
    // Updates one row the way the page does, sending the whole row back. The amount is text with a
    // decimal comma, and "S" or "N" says whether the row takes part in the generation.
    CallResult rewrite(int acc, int num, const QString& amount, const char* selected = "S", qint64 session = 0)
    {
        const QString id = rowId(acc, num, session);
        // The row's act is read and sent back unchanged, so that the order can still inherit it; a
        // null act goes back as empty text.
        const QString act = value(S("SELECT COALESCE(CAST(IDATTODETTREV AS VARCHAR(10)), '') FROM CFGENERAREV WHERE ID = ?"), {id});
        return call(kAcc, S("fnCfGeneraRevUpd"), {id, S(selected), act, S("Incasso"), amount, QString(), kSes}, session);
    }
    // Turns the selected rows into provisional orders, one in all or one per debtor. They carry
    // the session in CODSESGEN until confirmSingle() or confirmDistinct() clears it, or cancel()
    // removes them.
    CallResult generate(bool distinct, int acc = 402, qint64 session = 0)
    {
        return call(kAcc, distinct ? S("FnCfGeneraRevDistinte") : S("FnCfGeneraRevUnica"), {QString::number(acc), kDate, kSes}, session);
    }
    // Confirms the session's single order. The "?" at the end is the place where the call hands
    // back the order's id, which the tests read as values.last(). The blank arguments are left
    // empty on purpose, and G01 is the code expected later in CODGEST.
    CallResult confirmSingle(int acc = 402, const QString& stamp = S("E"), const QString& dest = QString(), const QString& destined = QString(),
                             qint64 session = 0)
    {
        return call(kAcc, S("fnConfRevUnica"),
                    {QString::number(acc), S("2026"), QString(), QString(), QString(), stamp, S("G01"), QString(), dest, destined, kSes, S("?")},
                    session);
    }
    // Takes no assessment id, unlike confirmSingle(): the session is what leads to its provisional
    // orders. The id handed back is that of the first of them by number.
    CallResult confirmDistinct(qint64 session = 0)
    {
        return call(kAcc, S("fnConfRevDistinte"), {S("2026"), S("C"), QString(), QString(), QString(), kSes, S("?")}, session);
    }
    // Removes the session's provisional orders but keeps its rows with their marks and amounts, so
    // generate() can follow again without a new fill().
    CallResult cancel(qint64 session = 0) { return call(kAcc, S("fnAnnRev"), {kSes}, session); }
    // "number:amount" of the year's orders, "*" while provisional.
    QString orders()
    {
        // The amount is a second sort key, so that the text compared stays the same even if two
        // orders had one number. A non-null CODSESGEN is what marks an order as provisional.
        QSqlQuery q = SqlRunner(body->connection()).query(S("SELECT NUMREV, IMPINI, CODSESGEN FROM CFREVERSALI WHERE ESER = 2026 ORDER BY NUMREV, IMPINI"));
        QStringList out;
        while (q.next())
            out << S("%1:%2%3").arg(q.value(0).toString(), Amount::fromCents(q.value(1).toLongLong()).toWireText(),
                                   q.value(2).isNull() ? QString() : S("*"));
        return out.join(S(" "));
    }
    // Reads link 911 as its order and its cents: "- 12000" is the link untouched, with no order on
    // it.
    QString link911() { return value(S("SELECT COALESCE(CAST(IDREV AS VARCHAR(10)), '-') || ' ' || IMPFIN FROM CFFATFIN WHERE IDFATFIN = 911")); }
};

TEST_F(OrderGenerationDb, SessionRowsCarryWhatIsLeftToCollectAndTheInvoices)
{
    // Both figures are in cents. They differ just where an invoice is linked: 30000 - 12000 =
    // 18000 for 402/1, while the other rows have the same value twice.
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
    // The order of the two assessments matters: 402 is filled last, and the checks after the loop
    // expect its two rows to be the ones left.
    for (int acc : {401, 402}) {
        ASSERT_EQ(fill(acc).result, 1);
        for (const auto& k : cases) {
            if (k.acc != acc)
                continue;
            // Names the row in a failure: assessment 402 with detail 1 shows as 4021.
            SCOPED_TRACE(k.acc * 10 + k.num);
            const QString id = rowId(k.acc, k.num);
            EXPECT_EQ(value(S("SELECT DISPACC FROM CFGENERAREV WHERE ID = ?"), {id}), S(k.disp));
            EXPECT_EQ(value(S("SELECT DISPREVNOFAT FROM CFGENERAREV WHERE ID = ?"), {id}), S(k.noFat));
            // Rows start unselected, so a generation needs a rewrite() with "S" before it.
            EXPECT_EQ(value(S("SELECT FLSELEZIONE FROM CFGENERAREV WHERE ID = ?"), {id}), S("N"));
        }
    }
    // the rows are rebuilt from scratch: only 402's are left, and its invoice is in once
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM CFGENERAREV WHERE CODSES = ?"), {body->sessionCode()}), 2);
    // The invoice row offers the link's 12000 cents and has 0 taken so far; what is taken is
    // written later with fnCFGeneraFatFinUpd.
    EXPECT_EQ(value(S("SELECT DISPREV || ' ' || IMPFIN || ' ' || NUMFAT FROM VWFRMCFGENFATFINACC WHERE CODSES = ?"), {body->sessionCode()}),
              S("12000 0 V-11"));
    // The call hands back, in the place of its "?", the name of what to select from. The name is
    // put into the SQL text of the next query because a table name cannot be a bound value.
    const CallResult v = call(S("PkViewForm"), S("FnVwFrmCfGenRev"), {kSes, S("?")});
    ASSERT_EQ(v.result, 1) << v.errDiag.toStdString();
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM %1 WHERE NOMINATIVO IS NOT NULL AND OGGDETTREV LIKE 'Canone A%'").arg(v.values.value(1))), S("1"));
}

// Each case goes through the whole path: fill, select both rows, generate, cancel, generate again
// from the same rows, confirm. Both cases start from the chain's orders 1 and 2, so what they make
// gets the numbers from 3 on.
TEST_F(OrderGenerationDb, OneOrderOrOnePerDebtorCancelledAndConfirmed)
{
    // separate orders go in the order of the debtors' names
    const bool otherFirst = value(S("SELECT DENOMINAZIONE FROM CFANAGRCREDDEB WHERE IDCREDDEB = ?"), {other}) <
                            value(S("SELECT DENOMINAZIONE FROM CFANAGRCREDDEB WHERE IDCREDDEB = ?"), {subject});
    // The row of 200,00 is the second debtor's, so it becomes order 3 if that name sorts first and
    // order 4 otherwise. The texts are named variables because cases keeps their c_str() pointers,
    // which must stay valid until the loop ends.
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
        // Each row asks exactly what its detail has left, 300,00 and 200,00. No increase is
        // needed, and so no lock on the assessment either.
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
        // The rows lose their order number but are not removed: the next generate() works on them
        // with neither fill() nor rewrite() in between.
        EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFGENERAREV WHERE CODSES = ? AND NUMREV IS NOT NULL"), {body->sessionCode()}), S("0"));

        ASSERT_EQ(generate(k.distinct).result, 1);
        const CallResult c = k.distinct ? confirmDistinct() : confirmSingle();
        ASSERT_EQ(c.result, 1) << c.errDiag.toStdString();
        EXPECT_EQ(orders(), S(k.confirmed));
        EXPECT_FALSE(c.values.last().isEmpty());
        // With one order per debtor two orders are confirmed, 3 and 4, and the id handed back is
        // that of number 3.
        EXPECT_EQ(value(S("SELECT ESER || '/' || NUMREV FROM CFREVERSALI WHERE IDREV = ?"), {c.values.last()}), S("2026/3"));
        QSqlQuery q = SqlRunner(body->connection()).query(S("SELECT IDATTO FROM CFREVERSALI WHERE NUMREV > 2 ORDER BY NUMREV"));
        QStringList acts;
        while (q.next())
            acts << q.value(0).toString();
        EXPECT_EQ(acts.join(S(" ")), S(k.act));
        // Confirming uses up the session's rows, while cancelling keeps them.
        EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFGENERAREV WHERE CODSES = ?"), {body->sessionCode()}), S("0"));
        // back to the chain for the next case
        SqlRunner(body->connection()).exec(S("DELETE FROM CFDETTREVERSALI WHERE IDREV IN (SELECT IDREV FROM CFREVERSALI WHERE NUMREV > 2)"));
        // The orders go after their details, because the delete above finds the details through
        // them; the other way round it would find none and leave them behind.
        SqlRunner(body->connection()).exec(S("DELETE FROM CFREVERSALI WHERE NUMREV > 2"));
        // Frees the invoice link in case the confirmed order took it, so that the next case finds
        // the invoice as the first one did.
        SqlRunner(body->connection()).exec(S("UPDATE CFFATFIN SET IDREV = NULL, NUMDETTREV = NULL WHERE IDFATFIN = 911"));
    }
}

// A provisional number is held just for the time being. Session rossi has 3 and this session 4;
// once rossi cancels, confirming must move this order down to 3, or the year would go from 2 to 4.
TEST_F(OrderGenerationDb, ConfirmedNumbersHaveNoGapsAcrossSessions)
{
    ASSERT_EQ(fill(401, rossi).result, 1);
    ASSERT_EQ(rewrite(401, 2, S("100,00"), "S", rossi).result, 1);
    ASSERT_EQ(generate(false, 401, rossi).result, 1); // holds number 3 for now
    ASSERT_EQ(fill().result, 1);
    ASSERT_EQ(rewrite(402, 2, S("200,00")).result, 1);
    ASSERT_EQ(generate(false).result, 1);
    // Provisional orders of different sessions already have different numbers, so 3 and 4 stand
    // side by side until one of them ends.
    EXPECT_EQ(orders(), S("1:250,00 2:100,00 3:100,00* 4:200,00*"));
    ASSERT_EQ(cancel(rossi).result, 1);
    ASSERT_EQ(confirmSingle().result, 1);
    EXPECT_EQ(orders(), S("1:250,00 2:100,00 3:200,00"));
}

// Two sessions generate and confirm at the same moment, each on a connection of its own and on an
// assessment of its own: every round gives the next two numbers, never one twice, never a gap.
TEST_F(OrderGenerationDb, TwoSessionsConfirmingAtOnceTakeTheNextNumbersWithoutGaps)
{
    // Each thread has its own session and assessment, so that the numbering is what they compete
    // for. Three rounds of 10,00 stay within the 100,00 of 401/2 and the 200,00 of 402/2, which
    // means no row needs an increase.
    const std::vector<std::pair<qint64, int>> runs{{body->sessionCode(), 402}, {rossi, 401}};
    ServerSettings settings = ServerSettings::fromEnvironment();
    // The threads open connections of their own, so engine, data folder and schema must be those
    // of the body under test; otherwise they would work on another database than the one checked
    // at the end.
    settings.engine = corvan::testing::IsPostgresRun() ? EngineKind::PostgreSQL : EngineKind::SQLite;
    settings.dataFolder = body->database().dataFolder();
    const QString schema = body->database().schemaName(), user = body->bodyUser();
    for (int round = 0; round < 3; ++round) {
        for (const auto& [session, acc] : runs) {
            // The rows are prepared one session after the other, before the threads exist, so that
            // just generating and confirming overlap.
            ASSERT_EQ(fill(acc, session).result, 1);
            ASSERT_EQ(rewrite(acc, 2, S("10,00"), "S", session).result, 1);
        }
        std::atomic<int> confirmed{0};
        // Holds both threads until each has its connection open. Without it the time spent
        // connecting could set the calls apart, and the round would prove little.
        std::barrier start(int(runs.size()));
        std::vector<std::thread> threads;
        for (const auto& [session, acc] : runs)
            threads.emplace_back([&, session, acc] {
                // A Qt database connection may be used only by the thread that opened it. Session
                // and thread id together give each one a name of its own.
                const QString name = S("reversali_%1_%2").arg(session).arg(quintptr(QThread::currentThreadId()));
                {
                    // The inner block ends this handle before CloseConnection() is called on the
                    // name: Qt wants no handle still in use when a connection is removed.
                    QSqlDatabase c = OpenBodyConnection(settings, schema, name);
                    const QString ses = QString::number(session), id = QString::number(acc);
                    start.arrive_and_wait();
                    // The confirmation runs only after a successful generation, and the thread
                    // counts once for the pair, so the two expected below mean four calls that
                    // succeeded.
                    if (ExecuteCall(c, user, kAcc, S("FnCfGeneraRevUnica"), {id, kDate, ses}).result == 1 &&
                        ExecuteCall(c, user, kAcc, S("fnConfRevUnica"),
                                    {id, S("2026"), QString(), QString(), QString(), S("E"), S("G01"), QString(), QString(), QString(), ses, S("?")})
                                .result == 1)
                        ++confirmed;
                }
                CloseConnection(name);
            });
        // Joined before the counter is read, and before the locals the threads hold by reference
        // go out of scope.
        for (std::thread& t : threads)
            t.join();
        EXPECT_EQ(confirmed.load(), 2) << "round " << round;
    }
    QSqlQuery q = SqlRunner(body->connection()).query(S("SELECT NUMREV FROM CFREVERSALI WHERE ESER = 2026 ORDER BY NUMREV"));
    QStringList numbers;
    while (q.next())
        numbers << q.value(0).toString();
    // The chain's two orders plus three rounds of two make eight. A missing number would be a gap,
    // a repeated one a double.
    EXPECT_EQ(numbers.join(S(" ")), S("1 2 3 4 5 6 7 8"));
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM CFREVERSALI WHERE CODSESGEN IS NOT NULL")), 0);
}

TEST_F(OrderGenerationDb, ARowAboveItsAvailabilityRaisesItsDetailWithTheOrderAndOnlyWhileTheOrderStands)
{
    // The first three cases end the generation without confirming it and have no variation to
    // expect; the last two confirm it. An assessment of an earlier year is a residue, so its
    // increase belongs in IMPAUMRES and not in IMPAUMCOMP.
    const struct {
        const char* end;       // what ends the generation
        bool residue;          // the assessment is of the year before
        const char* variation; // IMPAUMCOMP IMPAUMRES FLRESIDUO of the increase, after the end
    } cases[] = {
        {"fnAnnRev", false, nullptr},
        {"fnCfGeneraRevDel", false, nullptr},
        {"FnCfGeneraRevIns", false, nullptr}, // the rows made again
        {"confirmed", false, "5000 0 N"},
        {"confirmed", true, "0 5000 S"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.end) + (k.residue ? " residue" : ""));
        SqlRunner sql(body->connection());
        sql.exec(S("UPDATE CFACCERTAMENTI SET ESER = ?, DTAACC = ? WHERE IDACC = 402"),
                 {k.residue ? 2025 : 2026, k.residue ? S("2025-06-01") : S("2026-02-01")});
        const QString before = orders();
        ASSERT_EQ(fill().result, 1);
        // the page asked the clerk: the row takes 50,00 more than its detail has
        const CallResult above = rewrite(402, 2, S("250,00"));
        ASSERT_EQ(above.result, 1) << above.errDiag.toStdString();
        // the increase is written under the assessment's lock
        const CallResult unlocked = generate(false);
        // The refusal comes from generating, not from the row: rewrite() has already accepted
        // 250,00 on a detail that has 200,00.
        EXPECT_EQ(unlocked.result, 0);
        EXPECT_TRUE(unlocked.errDiag.contains(S("bloccato"))) << unlocked.errDiag.toStdString();
        EXPECT_EQ(orders(), before);
        EXPECT_EQ(count(S("SELECT COUNT(*) FROM CFVARACC")), 0);

        // The same rows now go through, so the refused attempt has left them usable.
        ASSERT_EQ(lockAcc(402).result, 1);
        const CallResult g = generate(false);
        ASSERT_EQ(g.result, 1) << g.errDiag.toStdString();
        // The id is read while the order is provisional, because confirming clears CODSESGEN.
        const QString rev = value(S("SELECT IDREV FROM CFREVERSALI WHERE CODSESGEN = ?"), {body->sessionCode()});
        EXPECT_EQ(value(S("SELECT IMPINI FROM CFREVERSALI WHERE IDREV = ?"), {rev}), S("25000"));
        // 250,00 asked less 200,00 available gives the 5000 cents of the increase. IDREVGEN ties
        // it to the order that caused it, and it takes the date of the generation.
        EXPECT_EQ(value(S("SELECT NUMDETTACC || ' ' || COALESCE(IMPAUMCOMP, 0) || ' ' || COALESCE(IMPAUMRES, 0) || ' ' || FLRESIDUO || ' ' || "
                          "IDREVGEN || ' ' || DTAMOV FROM CFVARACC WHERE IDACC = 402")),
                  S("2 %1 %2 2026-03-20").arg(k.residue ? S("0 5000 S") : S("5000 0 N"), rev));
        // the order takes all the detail has, never more
        EXPECT_EQ(value(S("SELECT DISPREV FROM VWFRMCFDETTACC WHERE IDACC = 402 AND NUMDETTACC = 2")), S("0"));

        // Stays empty unless the case confirms; only the cases with a variation to check read it.
        QString confirmed;
        if (S(k.end) == S("confirmed")) {
            // Called directly because confirmSingle() has the year fixed at 2026, while the
            // residue case needs 2025.
            const CallResult c = call(kAcc, S("fnConfRevUnica"), {S("402"), k.residue ? S("2025") : S("2026"), QString(), QString(), QString(),
                                                                   S("E"), S("G01"), QString(), QString(), QString(), kSes, S("?")});
            ASSERT_EQ(c.result, 1) << c.errDiag.toStdString();
            confirmed = c.values.last();
            EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFREVERSALI WHERE CODSESGEN IS NOT NULL")), S("0"));
        } else if (S(k.end) == S("FnCfGeneraRevIns")) {
            ASSERT_EQ(fill().result, 1);
        } else {
            ASSERT_EQ(call(kAcc, S(k.end), {kSes}).result, 1);
        }
        if (k.variation) {
            // The increase outlives the confirmation and is still found through the confirmed
            // order's id.
            EXPECT_EQ(value(S("SELECT COALESCE(IMPAUMCOMP, 0) || ' ' || COALESCE(IMPAUMRES, 0) || ' ' || FLRESIDUO FROM CFVARACC "
                              "WHERE IDACC = 402 AND IDREVGEN = ?"),
                            {confirmed}),
                      S(k.variation));
            EXPECT_EQ(value(S("SELECT DISPREV FROM VWFRMCFDETTACC WHERE IDACC = 402 AND NUMDETTACC = 2")), S("0"));
        } else {
            EXPECT_EQ(orders(), before);
            EXPECT_EQ(count(S("SELECT COUNT(*) FROM CFVARACC")), 0);
            // Order and increase are gone together. If the increase had stayed, the detail would
            // show 25000 here instead of 20000.
            EXPECT_EQ(value(S("SELECT DISPREV FROM VWFRMCFDETTACC WHERE IDACC = 402 AND NUMDETTACC = 2")), S("20000"));
        }
        // back to the chain for the next case
        ASSERT_EQ(releaseAcc(402).result, 1);
        // The confirmed cases keep their increase, so it is removed by hand before the next case
        // counts the variations.
        sql.exec(S("DELETE FROM CFVARACC"));
        sql.exec(S("DELETE FROM CFDETTREVERSALI WHERE IDREV IN (SELECT IDREV FROM CFREVERSALI WHERE NUMREV > 2)"));
        sql.exec(S("DELETE FROM CFREVERSALI WHERE NUMREV > 2"));
        // The result is not checked, because a confirmation has already used up the rows.
        call(kAcc, S("fnCfGeneraRevDel"), {kSes});
    }
}

TEST_F(OrderGenerationDb, WhatAnotherSessionCollectedMeanwhileIsNeverMadeUpByAnIncrease)
{
    // The clerk's consent is the amount above what the detail had when the rows were made. With
    // 250,00 that is 50,00: after another 50,00 is collected 100,00 would be missing, so it is
    // refused; after a rise of 30,00 the detail has 230,00 and 20,00 is enough. With 230,00
    // nothing is missing any more.
    const struct {
        const char* amount;    // of row 402/2, whose detail had 200,00 when the rows were made
        qint64 collected;      // by another order on the detail after that
        qint64 raised;         // by another variation after that
        int result;
        const char* increase;  // written by the generation
    } cases[] = {
        {"200,00", 5000, 0, 0, "-"},
        {"250,00", 5000, 0, 0, "-"},    // the clerk agreed to 50,00 more, not to 100,00
        {"250,00", 0, 3000, 1, "2000"}, // raised meanwhile: only what is still missing
        {"230,00", 0, 3000, 1, "-"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.amount + std::to_string(k.collected) + "/" + std::to_string(k.raised));
        SqlRunner sql(body->connection());
        // The lock is held in each case, so a refusal here cannot come from its absence.
        ASSERT_EQ(lockAcc(402).result, 1);
        ASSERT_EQ(fill().result, 1);
        ASSERT_EQ(rewrite(402, 2, S(k.amount)).result, 1);
        // Written straight into the tables after the row was agreed, as another session's order
        // would arrive between the page and the generation.
        if (k.collected) {
            insert(S("CFREVERSALI"), {{S("IDREV"), 503}, {S("ESER"), 2026}, {S("NUMREV"), 3}, {S("IDACC"), 402}, {S("DTAREV"), S("2026-03-02")},
                                      {S("IMPINI"), k.collected}});
            insert(S("CFDETTREVERSALI"),
                   {{S("IDREV"), 503}, {S("NUMDETTREV"), 1}, {S("IDACC"), 402}, {S("NUMDETTACC"), 2}, {S("IMPINI"), k.collected}});
        }
        if (k.raised)
            insert(S("CFVARACC"), {{S("IDACC"), 402}, {S("NUMDETTACC"), 2}, {S("NUMVARACC"), 1}, {S("ESER"), 2026}, {S("IMPAUMCOMP"), k.raised}});
        // Taken after the other order went in, so the comparison after a refusal includes it.
        const QString before = orders();
        const CallResult g = generate(false);
        ASSERT_EQ(g.result, k.result) << g.errDiag.toStdString();
        if (k.result == 0) {
            EXPECT_TRUE(g.errDiag.contains(S("disponibilità"))) << g.errDiag.toStdString();
            EXPECT_EQ(orders(), before);
        }
        // Only increases made by a generation have IDREVGEN, so the one inserted above is not
        // counted. MAX gives one row even when there is none, and that reads as "-".
        EXPECT_EQ(value(S("SELECT COALESCE(MAX(CAST(IMPAUMCOMP AS VARCHAR(20))), '-') FROM CFVARACC WHERE IDREVGEN IS NOT NULL")), S(k.increase));
        EXPECT_EQ(count(S("SELECT COUNT(*) FROM VWFRMCFDETTACC WHERE IDACC = 402 AND DISPREV < 0")), 0);
        // Not checked, because the refused cases have no provisional order to cancel.
        cancel();
        ASSERT_EQ(releaseAcc(402).result, 1);
        sql.exec(S("DELETE FROM CFVARACC"));
        sql.exec(S("DELETE FROM CFDETTREVERSALI WHERE IDREV = 503"));
        sql.exec(S("DELETE FROM CFREVERSALI WHERE IDREV = 503"));
    }
    // separate orders need two rows, an order needs one
    ASSERT_EQ(fill().result, 1);
    ASSERT_EQ(rewrite(402, 2, S("200,00")).result, 1);
    // Row 2 alone is selected, one short of what separate orders need.
    EXPECT_EQ(generate(true).result, 0);
    ASSERT_EQ(rewrite(402, 2, S("0"), "N").result, 1);
    EXPECT_EQ(generate(false).result, 0);
}

TEST_F(OrderGenerationDb, InvoicesGoWithTheOrderAndComeBackOnCancel)
{
    // Taking all 120,00 puts the order on link 911 itself. Taking 50,00 splits it: 911 keeps 12000
    // - 5000 = 7000 with no order, and a second link has the 5000 and the order.
    const struct {
        const char* taken;
        const char* generated; // link 911 after generating: order and amount
        int links;             // CFFATFIN rows of the invoice
    } cases[] = {{"120,00", "gen 12000", 1}, {"50,00", "- 7000", 2}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.taken);
        ASSERT_EQ(fill().result, 1);
        const QString inv = value(S("SELECT IDGENFATFIN FROM CFGENFATFIN WHERE CODSES = ? AND FLDALIQ = 'A'"), {body->sessionCode()});
        // The invoice is locked for the session before the amount taken is written. The request
        // carries the TMSLOCK value just read from the invoice.
        ASSERT_EQ(call(kIva, S("fnCIFattureRLkDph"), {S("811"), kSes, value(S("SELECT TMSLOCK FROM CIFATTURE WHERE IDFATT = 811")), S("?")}).result, 1);
        ASSERT_EQ(call(kIva, S("fnCFGeneraFatFinUpd"), {inv, S(k.taken), kSes}).result, 1);
        // The row of the detail asks the same amount as is taken from its invoice.
        ASSERT_EQ(rewrite(402, 1, S(k.taken)).result, 1);
        ASSERT_EQ(generate(false).result, 1);
        const QString rev = value(S("SELECT IDREV FROM CFREVERSALI WHERE CODSESGEN = ?"), {body->sessionCode()});
        // The order's id is known only once it is generated, so "gen" in the expected text is
        // replaced with it here.
        EXPECT_EQ(link911(), QString(S(k.generated)).replace(S("gen"), rev));
        EXPECT_EQ(count(S("SELECT COUNT(*) FROM CFFATFIN WHERE IDFATT = 811")), k.links);
        EXPECT_EQ(count(S("SELECT COUNT(*) FROM CFFATFIN WHERE IDFATT = 811 AND IDREV = ?"), {rev}), 1);
        ASSERT_EQ(cancel().result, 1);
        // Cancelling joins a split link again: 7000 + 5000 gives back 12000 on 911, and the second
        // link disappears.
        EXPECT_EQ(link911(), S("- 12000"));
        EXPECT_EQ(count(S("SELECT COUNT(*) FROM CFFATFIN WHERE IDFATT = 811")), 1);
        // leaving the page releases the invoice
        ASSERT_EQ(call(kAcc, S("fnCfGeneraRevDel"), {kSes}).result, 1);
        EXPECT_EQ(holder(S("CIFATTURE"), 811), S("-"));
    }
}

TEST_F(OrderGenerationDb, ConfirmationWritesStampCodeAndDestinationWithinWhatIsLeft)
{
    // A null in the last column means the confirmation is refused. The first case destines 100,00
    // with an order of just 10,00: the limit is the assessment's destined amount, not the order's.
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
            // Joining text with a null gives null in SQL, so the columns that may be empty are
            // replaced first; otherwise the second case would read nothing at all.
            EXPECT_EQ(value(S("SELECT COALESCE(BOLLO, '') || ' ' || CODGEST || ' ' || COALESCE(CAST(IDDEST AS VARCHAR(10)), '-') || ' ' || "
                              "COALESCE(CAST(IMPDEST AS VARCHAR(20)), '-') FROM CFREVERSALI WHERE IDREV = ?"),
                            {c.values.last()}),
                      S(k.written));
            // Removes the order before the next case. The first one destines the whole 100,00,
            // which would otherwise count against what is left for the cases after it.
            SqlRunner(body->connection()).exec(S("DELETE FROM CFDETTREVERSALI WHERE IDREV = ?"), {c.values.last()});
            SqlRunner(body->connection()).exec(S("DELETE FROM CFREVERSALI WHERE IDREV = ?"), {c.values.last()});
        } else {
            // a refused confirmation leaves the generation provisional, for the page to cancel
            EXPECT_EQ(count(S("SELECT COUNT(*) FROM CFREVERSALI WHERE CODSESGEN = ?"), {body->sessionCode()}), 1);
            // Without the cancellation the refused order would still be provisional when the next
            // case starts.
            ASSERT_EQ(cancel().result, 1);
        }
    }
}

// With the journal on, the generation's increase and the invoice's link it splits off are booked
// with the order when it is confirmed, and their entries go when the generation is cancelled.
using GenerationEntriesDb = WithMovementEntries<OrderGenerationDb>;

TEST_F(GenerationEntriesDb, TheIncreaseAndTheSplitLinkAreBookedWhenConfirmedAndUnbookedWhenCancelled)
{
    linkChapters();
    // The cancelled turn goes first because it leaves the tables as it found them; the confirmed
    // one leaves its order, increase and split link behind.
    for (const bool confirmed : {false, true}) {
        SCOPED_TRACE(confirmed ? "confirmed" : "cancelled");
        ASSERT_EQ(fill().result, 1);
        // 50,00 of the invoice's 120,00 go with the order, whose detail 1 is raised by 50,00
        const QString inv = value(S("SELECT IDGENFATFIN FROM CFGENFATFIN WHERE CODSES = ? AND FLDALIQ = 'A'"), {body->sessionCode()});
        ASSERT_EQ(call(kIva, S("fnCIFattureRLkDph"), {S("811"), kSes, value(S("SELECT TMSLOCK FROM CIFATTURE WHERE IDFATT = 811")), S("?")}).result, 1);
        ASSERT_EQ(call(kIva, S("fnCFGeneraFatFinUpd"), {inv, S("50,00"), kSes}).result, 1);
        // The availability is read rather than written out, so the row is 50,00 above it whatever
        // it is: with 300,00 left, it asks 350,00.
        const qint64 left = cents(S("SELECT DISPREV FROM VWFRMCFDETTACC WHERE IDACC = 402 AND NUMDETTACC = 1"));
        ASSERT_EQ(rewrite(402, 1, Amount::fromCents(left + 5000).toWireText()).result, 1);
        // Needed because the row goes above its detail, and an increase is refused without the
        // assessment's lock.
        ASSERT_EQ(lockAcc(402).result, 1);
        const CallResult g = generate(false);
        ASSERT_EQ(g.result, 1) << g.errDiag.toStdString();
        if (!confirmed) {
            ASSERT_EQ(cancel().result, 1);
            EXPECT_EQ(count(S("SELECT COUNT(*) FROM CFVARACC")), 0);
            EXPECT_EQ(orphanEntries(), 0);
            // One link is left, 911 whole again, and it is still booked: the cancellation takes
            // away what the split added, not the invoice's own entry.
            EXPECT_EQ(entriesOf(S("CFFATFIN"), S("IDACC"), 402), S("rows 1, booked 1, balanced 1, listed 0"));
            ASSERT_EQ(call(kAcc, S("fnCfGeneraRevDel"), {kSes}).result, 1);
            ASSERT_EQ(releaseAcc(402).result, 1);
            continue;
        }
        const CallResult c = confirmSingle();
        ASSERT_EQ(c.result, 1) << c.errDiag.toStdString();
        EXPECT_EQ(entriesOf(S("CFDETTREVERSALI"), S("IDREV"), c.values.last()), S("rows 1, booked 1, balanced 1, listed 0"));
        EXPECT_EQ(entriesOf(S("CFVARACC"), S("IDACC"), 402), S("rows 1, booked 1, balanced 1, listed 0"));
        // Two links, each with an entry: the 70,00 left on the invoice and the 50,00 gone with the
        // order.
        EXPECT_EQ(entriesOf(S("CFFATFIN"), S("IDACC"), 402), S("rows 2, booked 2, balanced 2, listed 0"));
        EXPECT_EQ(entriesOf(S("CFDETTACCERTAMENTI"), S("IDACC"), 402), S("rows 2, booked 2, balanced 2, listed 0"));
        EXPECT_EQ(orphanEntries(), 0);
    }
}

} // namespace
