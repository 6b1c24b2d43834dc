// The provisional generation of liquidations and payment orders from the staging rows, one for all
// rows or one per row; its cancellation, which leaves everything as it was; its confirmation, which
// gives the final numbers without gaps; the checks of date and availability, also against another
// session generating on the same commitment at the same moment.

#include "database/engine/Connection.h"
#include "database/economic/journal/tests/MovementEntriesCheck.h"
#include "database/expenditure/tests/GenerationDbFixture.h"
#include "database/login/LoginDatabase.h"
#include "testing/TestDatabase.h"
#include "testing/RacingCalls.h"

#include <QThread>
#include <atomic>
#include <barrier>
#include <thread>

using namespace corvan;
using namespace corvan::db;
using namespace corvan::db::testing;

namespace {

class GenerationOrdersDb : public GenerationDb {
protected:
    static void SetUpTestSuite()
    {
        GenerationDb::SetUpTestSuite();
        RegisterLoginDatabase(); // the session's working date
    }
    int movements(const char* table, qint64 session = 0)
    {
        return count(S("SELECT COUNT(*) FROM %1 WHERE CODSESGEN = ?").arg(S(table)), {own(session)});
    }
    // "number:amount" of the year's movements of a table, in order of number.
    QString numbered(const char* table, const char* number)
    {
        QSqlQuery q = SqlRunner(body->connection())
                          .query(S("SELECT %1, IMPINI, CODSESGEN FROM %2 WHERE ESER = 2026 ORDER BY %1, IMPINI").arg(S(number), S(table)));
        QStringList out;
        while (q.next())
            out << S("%1:%2%3").arg(q.value(0).toString(), Amount::fromCents(q.value(1).toLongLong()).toWireText(),
                                   q.value(2).isNull() ? QString() : S("*"));
        return out.join(S(" "));
    }
};

TEST_F(GenerationOrdersDb, OneOrderForAllRowsOrOnePerRowCancelledAndConfirmed)
{
    const QString links0 = links();
    const struct {
        bool distinct;
        const char* kind;
        const char* liquidations; // "number:amount", * while provisional
        const char* orders;
        int liqDetails, orderDetails;
    } cases[] = {
        {false, "L", "1:1500,00*", "", 2, 0},
        {true, "L", "1:1000,00* 2:500,00*", "", 2, 0},
        {false, "E", "1:1500,00*", "1:1500,00*", 2, 2},
        {true, "E", "1:1000,00* 2:500,00*", "1:1000,00* 2:500,00*", 2, 2},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.distinct ? "distinti " : "unico ") + k.kind);
        ASSERT_EQ(fill().result, 1);
        selectAll();
        const CallResult g = generate(k.distinct, k.kind);
        ASSERT_EQ(g.result, 1) << g.errDiag.toStdString();
        EXPECT_EQ(numbered("CFLIQUIDAZIONI", "NUMLIQ"), S(k.liquidations));
        EXPECT_EQ(numbered("CFMANDATI", "NUMMAND"), S(k.orders));
        EXPECT_EQ(count(S("SELECT COUNT(*) FROM CFDETTLIQUIDAZIONI")), k.liqDetails);
        EXPECT_EQ(count(S("SELECT COUNT(*) FROM CFDETTMANDATI")), k.orderDetails);
        EXPECT_EQ(cents(S("SELECT SUM(IMPINI) FROM CFDETTLIQUIDAZIONI")), 150000);
        EXPECT_EQ(dispLiq(1), 0);
        // the numbers and the date go back to the rows; the invoices go on to the liquidation
        EXPECT_EQ(row("NUMLIQ", 1), value(S("SELECT NUMLIQ FROM CFLIQUIDAZIONI WHERE IDLIQ = ?"), {row("IDLIQGEN", 1)}));
        EXPECT_EQ(row("DTALIQMAND", 2), S("2026-03-20"));
        EXPECT_EQ(row("NUMMAND", 2) == S("<null>"), *k.kind == 'L');
        EXPECT_EQ(links(), S(*k.kind == 'L' ? "901:801:300,00:L 902:802:200,00:L" : "901:801:300,00:M 902:802:200,00:M"));
        // while it is provisional the rows stay as they are
        EXPECT_EQ(rewrite(2, "S", S("1,00")).result, 0);
        EXPECT_EQ(invoiceAmount(801, S("1,00")).result, 0);
        EXPECT_EQ(generate(k.distinct, k.kind).result, 0);

        ASSERT_EQ(cancel().result, 1);
        EXPECT_EQ(count(S("SELECT COUNT(*) FROM CFLIQUIDAZIONI")) + count(S("SELECT COUNT(*) FROM CFMANDATI")) +
                      count(S("SELECT COUNT(*) FROM CFDETTLIQUIDAZIONI")) + count(S("SELECT COUNT(*) FROM CFDETTMANDATI")),
                  0);
        EXPECT_EQ(links(), links0);
        EXPECT_EQ(row("NUMLIQ", 1), S("<null>"));
        EXPECT_EQ(row("IMPLIQMAND", 1), S("100000")) << "the choice stays";
        EXPECT_EQ(dispLiq(1), 100000);

        ASSERT_EQ(generate(k.distinct, k.kind).result, 1);
        const CallResult c = confirm(k.distinct, k.kind, 0, 101, "E", "1010101");
        ASSERT_EQ(c.result, 1) << c.errDiag.toStdString();
        const QString result = c.values.value(k.distinct ? 4 : 10);
        EXPECT_EQ(result, value(S("SELECT IDLIQ FROM CFLIQUIDAZIONI WHERE NUMLIQ = 1")));
        EXPECT_EQ(numbered("CFLIQUIDAZIONI", "NUMLIQ"), S(k.liquidations).remove(QLatin1Char('*')));
        EXPECT_EQ(numbered("CFMANDATI", "NUMMAND"), S(k.orders).remove(QLatin1Char('*')));
        EXPECT_EQ(count(S("SELECT COUNT(*) FROM CFMANDATI WHERE BOLLO = 'E' AND CODGEST = '1010101'")), *k.kind == 'E' ? (k.distinct ? 2 : 1) : 0);
        EXPECT_EQ(dispLiq(1) + dispLiq(2), 0);
        EXPECT_EQ(count(S("SELECT COUNT(*) FROM CFGENERALIQMAND WHERE CODSES = ?"), {body->sessionCode()}), 0);
        EXPECT_EQ(count(S("SELECT COUNT(*) FROM CFGENFATFIN WHERE CODSES = ?"), {body->sessionCode()}), 0);
        // nothing left to generate
        ASSERT_EQ(fill().result, 1);
        EXPECT_EQ(count(S("SELECT COUNT(*) FROM CFGENERALIQMAND WHERE CODSES = ? AND IDIMP = 101"), {body->sessionCode()}), 0);

        // the next case starts from the commitment as it was
        SqlRunner sql(body->connection());
        for (const char* t : {"CFDETTMANDATI", "CFMANDATI", "CFDETTLIQUIDAZIONI", "CFLIQUIDAZIONI"})
            sql.exec(S("DELETE FROM %1").arg(S(t)));
        sql.exec(S("UPDATE CFFATFIN SET IDLIQ = NULL, NUMDETTLIQ = NULL, IDMAND = NULL, NUMDETTMAND = NULL"));
    }
}

// Part of an invoice in the order: the part is split off its link and goes on; a cancellation puts
// it back; a confirmation leaves the rest on the commitment.
TEST_F(GenerationOrdersDb, PartOfAnInvoiceIsSplitOffItsLink)
{
    ASSERT_EQ(fill().result, 1);
    ASSERT_EQ(invoiceAmount(801, S("100,00")).result, 1);
    ASSERT_EQ(rewrite(1, "S", S("600,00")).result, 1); // 500 not covered + the 100 in
    ASSERT_EQ(generate(false, "E").result, 1);
    EXPECT_EQ(links(), S("901:801:200,00:I new:801:100,00:M 902:802:200,00:I"));
    EXPECT_EQ(cents(S("SELECT IMPFIN FROM CFFATFIN WHERE IDMAND IS NOT NULL AND IDLIQ = (SELECT IDLIQ FROM CFLIQUIDAZIONI)")), 10000);
    ASSERT_EQ(cancel().result, 1);
    EXPECT_EQ(links(), S("901:801:300,00:I 902:802:200,00:I"));
    ASSERT_EQ(generate(false, "E").result, 1);
    ASSERT_EQ(confirm(false, "E").result, 1);
    EXPECT_EQ(links(), S("901:801:200,00:I new:801:100,00:M 902:802:200,00:I"));
    // what is left of the invoice is offered again
    ASSERT_EQ(fill().result, 1);
    EXPECT_EQ(cents(S("SELECT IMPGEST FROM CFGENFATFIN WHERE CODSES = ? AND IDFATT = 801"), {body->sessionCode()}), 20000);
    EXPECT_EQ(row("DISPLIQMAND", 1), S("40000"));
}

// Cancelled numbers go to the next movements confirmed: the year's confirmed numbers have no gaps.
TEST_F(GenerationOrdersDb, NumbersFreedByACancellationGoToTheNextConfirmed)
{
    ASSERT_EQ(fill().result, 1);
    selectAll();
    ASSERT_EQ(generate(true, "L").result, 1);
    ASSERT_EQ(fill(102, rossi).result, 1);
    selectAll(rossi, 102);
    ASSERT_EQ(generate(false, "L", rossi, 102).result, 1);
    EXPECT_EQ(numbered("CFLIQUIDAZIONI", "NUMLIQ"), S("1:1000,00* 2:500,00* 3:200,00*"));
    ASSERT_EQ(cancel().result, 1);
    ASSERT_EQ(confirm(false, "L", rossi, 102).result, 1);
    EXPECT_EQ(numbered("CFLIQUIDAZIONI", "NUMLIQ"), S("1:200,00"));
    ASSERT_EQ(generate(true, "L").result, 1);
    EXPECT_EQ(numbered("CFLIQUIDAZIONI", "NUMLIQ"), S("1:200,00 2:1000,00* 3:500,00*"));
    ASSERT_EQ(confirm(true, "L").result, 1);
    EXPECT_EQ(numbered("CFLIQUIDAZIONI", "NUMLIQ"), S("1:200,00 2:1000,00 3:500,00"));
}

TEST_F(GenerationOrdersDb, ADateOutsideTheYearsOrAnAmountNoLongerAvailableIsRefused)
{
    ASSERT_EQ(fill().result, 1);
    selectAll();
    const struct {
        QString date;
        const char* message;
    } dates[] = {
        {QString(), "Inserire la data di generazione"},
        {S("31/12/2025"), "precede l'esercizio 2026"},
        {S("09/01/2026"), "precede la data 10/01/2026"},
        {S("02/01/2031"), "non ha il piano esecutivo"},
    };
    for (const auto& d : dates) {
        const CallResult r = generate(false, "L", 0, 101, d.date);
        EXPECT_EQ(r.result, 0) << d.date.toStdString();
        EXPECT_TRUE(r.errDiag.contains(S(d.message))) << r.errDiag.toStdString();
    }
    // a year ahead of the working date, though that year has its plan
    ASSERT_EQ(call(S("pkContPerson"), S("fnCFSessioniUpd"), {kSes, S("2026"), S("15/11/2026")}).result, 1);
    const CallResult ahead = generate(false, "L", 0, 101, S("02/01/2027"));
    EXPECT_EQ(ahead.result, 0);
    EXPECT_TRUE(ahead.errDiag.contains(S("cade oltre l'esercizio di lavoro 2026"))) << ahead.errDiag.toStdString();
    EXPECT_EQ(generate(false, "X").result, 0);
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM CFLIQUIDAZIONI")), 0);

    // ROSSI's rows were made before ADMIN generated: his generation reads the availability again
    ASSERT_EQ(fill(101, rossi).result, 1);
    selectAll(rossi);
    ASSERT_EQ(generate(false, "L").result, 1);
    const CallResult late = generate(true, "L", rossi);
    EXPECT_EQ(late.result, 0);
    EXPECT_TRUE(late.errDiag.contains(S("maggiore della disponibilità"))) << late.errDiag.toStdString();
    EXPECT_EQ(movements("CFLIQUIDAZIONI", rossi), 0);
    // a commitment another session has open is not generated on
    ASSERT_EQ(cancel().result, 1);
    ASSERT_EQ(call(kImp, S("fnCFImpCFLiqCfMandRlkDph"), {S("101"), kSes, value(S("SELECT TMSLOCK FROM CFIMPEGNI WHERE IDIMP = 101")), S("?")}).result, 1);
    const CallResult locked = generate(false, "L", rossi);
    EXPECT_EQ(locked.result, 0);
    EXPECT_TRUE(locked.errDiag.contains(S("ADMIN"))) << locked.errDiag.toStdString();
    EXPECT_EQ(generate(false, "L").result, 1) << "the session holding it generates";
}

// Both sessions made their rows when the whole detail was free and generate at the same moment,
// each on a connection of its own: exactly one gets it.
TEST_F(GenerationOrdersDb, TwoSessionsGeneratingOnTheSameCommitmentAtOnceNeverOverspendIt)
{
    const std::vector<qint64> sessions{body->sessionCode(), rossi};
    ServerSettings settings = ServerSettings::fromEnvironment();
    settings.engine = corvan::testing::IsPostgresRun() ? EngineKind::PostgreSQL : EngineKind::SQLite;
    settings.dataFolder = body->database().dataFolder();
    const QString schema = body->database().schemaName(), user = body->bodyUser();
    for (int round = 0; round < 3; ++round) {
        // the detail without invoices: only its availability can stop the second
        for (const qint64 s : sessions) {
            ASSERT_EQ(fill(101, s).result, 1);
            ASSERT_EQ(rewrite(2, "S", S("500,00"), s).result, 1);
        }
        std::atomic<int> generated{0}, refused{0};
        std::barrier start(int(sessions.size()));
        std::vector<std::thread> threads;
        for (const qint64 s : sessions)
            threads.emplace_back([&, s] {
                const QString name = S("generazione_%1_%2").arg(s).arg(quintptr(QThread::currentThreadId()));
                {
                    QSqlDatabase c = OpenBodyConnection(settings, schema, name);
                    start.arrive_and_wait();
                    const CallResult r = ExecuteCall(c, user, kImp, S("FnCfGenLiqMandDistinti"), {S("101"), kDate, ses(s), S("E")});
                    (r.result == 1 ? generated : refused)++;
                }
                CloseConnection(name);
            });
        for (std::thread& t : threads)
            t.join();
        EXPECT_EQ(generated.load(), 1) << "round " << round;
        EXPECT_EQ(refused.load(), 1) << "round " << round;
        EXPECT_EQ(dispLiq(2), 0);
        EXPECT_EQ(cents(S("SELECT SUM(IMPINI) FROM CFDETTMANDATI")), 50000);
        for (const qint64 s : sessions)
            ASSERT_EQ(cancel(s).result, 1);
    }
}

// Twenty sessions confirming their generations at one instant: each liquidation and payment order
// takes a number of its own, the year's next ones, none twice.
TEST_F(GenerationOrdersDb, TwentySessionsConfirmingAtOnceNumberEveryMovementOnce)
{
    if (!corvan::testing::IsPostgresRun())
        GTEST_SKIP() << "SQLite writes one transaction at a time";
    std::vector<corvan::testing::RacingCall> calls;
    for (int i = 0; i < 20; ++i) {
        const qint64 s = body->openSession();
        ASSERT_EQ(fill(101, s).result, 1);
        ASSERT_EQ(rewrite(2, "S", S("1,00"), s).result, 1);
        const CallResult g = generate(true, "E", s);
        ASSERT_EQ(g.result, 1) << g.errDiag.toStdString();
        calls.push_back({ kImp, S("fnConfLiqMandDistinti"), { S("E"), S("E"), S(""), ses(s), S("?") } });
    }
    const corvan::testing::RaceOutcome outcome
        = corvan::testing::Outcome(corvan::testing::RaceCalls(*body, calls));
    EXPECT_EQ(outcome.won, 20) << outcome.refusals.join(S("\n")).toStdString();
    for (const auto& [table, number] :
        { std::pair { "CFLIQUIDAZIONI", "NUMLIQ" }, std::pair { "CFMANDATI", "NUMMAND" } }) {
        SCOPED_TRACE(table);
        // 1 ... N, once each
        EXPECT_EQ(value(S("SELECT COUNT(*) || ' ' || COUNT(DISTINCT %1) || ' ' || MAX(%1) FROM %2 WHERE ESER "
                          "= 2026 AND CODSESGEN IS NULL")
                            .arg(S(number), S(table))),
            S("20 20 20"));
    }
}

TEST_F(GenerationOrdersDb, TheConfirmationRefusesWhatDoesNotMatchTheGeneration)
{
    ASSERT_EQ(fill().result, 1);
    selectAll();
    EXPECT_TRUE(confirm(false, "L").errDiag.contains(S("Nessuna generazione provvisoria")));
    ASSERT_EQ(generate(true, "L").result, 1);
    const struct {
        std::function<CallResult()> call;
        const char* message;
    } refused[] = {
        {[&] { return confirm(false, "L"); }, "va confermata come distinta"},
        {[&] { return confirm(true, "E"); }, "non ha mandati"},
        {[&] { return confirm(true, "L", 0, 101, "X"); }, "Modalità di bollo non valida"},
        {[&] { return confirm(true, "L", rossi); }, "Nessuna generazione provvisoria"},
        {[&] {
             return call(kImp, S("fnConfLiqMandUnici"),
                         {S("101"), S("2025"), S(""), S(""), S(""), S(""), S("L"), S(""), S(""), kSes, S("?")});
         }, "va confermata come distinta"},
    };
    for (const auto& r : refused) {
        const CallResult result = r.call();
        EXPECT_EQ(result.result, 0) << r.message;
        EXPECT_TRUE(result.errDiag.contains(S(r.message))) << result.errDiag.toStdString();
    }
    EXPECT_EQ(movements("CFLIQUIDAZIONI"), 2);
    // the single confirmation takes the subject, act and centre it is given
    ASSERT_EQ(cancel().result, 1);
    ASSERT_EQ(generate(false, "E").result, 1);
    EXPECT_TRUE(call(kImp, S("fnConfLiqMandUnici"),
                     {S("101"), S("2025"), S(""), S(""), S(""), S(""), S("E"), S(""), S(""), kSes, S("?")})
                    .errDiag.contains(S("L'esercizio 2025 non è quello")));
    const CallResult c = call(kImp, S("fnConfLiqMandUnici"),
                              {S("101"), S("2026"), S("Liquidazione unica"), S("7002"), codCdr, S("S0001"), S("E"), S(""), S(""), kSes, S("?")});
    ASSERT_EQ(c.result, 1) << c.errDiag.toStdString();
    EXPECT_EQ(value(S("SELECT OGGETTO FROM CFLIQUIDAZIONI WHERE IDLIQ = ?"), {c.values.value(10)}), S("Liquidazione unica"));
    EXPECT_EQ(value(S("SELECT IDATTO FROM CFMANDATI WHERE IDLIQ = ?"), {c.values.value(10)}), S("7002"));
    EXPECT_EQ(value(S("SELECT COALESCE(BOLLO, '-') FROM CFMANDATI")), S("-"));
}

// Before confirming payment orders: every detail of the provisional orders passes the check of a
// payment-order detail, and the commitment's destination of use must still be of its chapter.
TEST_F(GenerationOrdersDb, TheDestinationCheckLooksAtTheProvisionalOrders)
{
    const auto check = [&] { return call(kImp, S("fnContrDestMandDaImp"), {S("101"), kSes, S("?")}); };
    ASSERT_EQ(fill().result, 1);
    selectAll();
    EXPECT_TRUE(check().errDiag.contains(S("Nessun mandato provvisorio")));
    ASSERT_EQ(generate(true, "E").result, 1);
    const CallResult ok = check();
    ASSERT_EQ(ok.result, 1) << ok.errDiag.toStdString();
    EXPECT_EQ(ok.values.value(2), S("101"));
    // a destination of another chapter
    const QVariant use = value(S("SELECT MIN(IDDESTUSO) FROM CFDESTUSO WHERE IDCAPITOLOS IS NOT NULL AND IDCAPITOLOS <> 9701")).toLongLong();
    if (use.toLongLong() > 0) {
        SqlRunner(body->connection()).exec(S("UPDATE CFIMPEGNI SET IDDESTUSO = ? WHERE IDIMP = 101"), {use});
        EXPECT_TRUE(check().errDiag.contains(S("destinazione d'uso"))) << check().errDiag.toStdString();
        SqlRunner(body->connection()).exec(S("UPDATE CFIMPEGNI SET IDDESTUSO = NULL WHERE IDIMP = 101"));
    }
    // an order detail gone above what its liquidation detail gives
    SqlRunner(body->connection()).exec(S("UPDATE CFDETTMANDATI SET IMPINI = IMPINI + 1 WHERE NUMDETTMAND = 1 AND IMPINI = 50000"));
    EXPECT_TRUE(check().errDiag.contains(S("Il mandato provvisorio n. 2/2026"))) << check().errDiag.toStdString();
}

// From a liquidation: its details and the invoices carried to it; one payment order for all.
TEST_F(GenerationOrdersDb, PaymentOrdersFromALiquidation)
{
    ASSERT_EQ(fill().result, 1);
    selectAll();
    ASSERT_EQ(generate(false, "L").result, 1);
    // not paid while it is provisional
    const CallResult early = call(kLiq, S("fnCFGeneraMandIns"), {value(S("SELECT IDLIQ FROM CFLIQUIDAZIONI")), kSes}, rossi);
    EXPECT_TRUE(early.errDiag.contains(S("è provvisoria"))) << early.errDiag.toStdString();
    const CallResult liq = confirm(false, "L");
    ASSERT_EQ(liq.result, 1);
    const QString idLiq = liq.values.value(10);

    ASSERT_EQ(call(kLiq, S("fnCFGeneraMandIns"), {idLiq, kSes}).result, 1);
    const CallResult v = call(S("pkViewForm"), S("fnVwFRMCFGenMand"), {kSes, S("?")});
    ASSERT_EQ(v.result, 1);
    const QString view = v.values.value(1);
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM %1").arg(view)), 2);
    EXPECT_NO_THROW(SqlRunner(body->connection())
                        .query(S("SELECT ID, IDLIQ, NUMDETTLIQ, NOMINATIVO, IDCREDDEB, CODCDC, NUMCDR, CODCDR, CODRESP, DESESTESA, FLSELEZIONE, "
                                 "IDATTODETTMAND, OGGDETTMAND, IMPMAND, DISPMAND, DISPMANDNOFAT, NUMLIQ, NUMMAND, DTAMAND, DTALIQMAND FROM %1")
                                   .arg(view)));
    // what the expenditure module reads of a commitment detail's invoices
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM VWFRMCFGENFATFINLIQ WHERE IDIMP = 101 AND NUMDETTIMP = 1 AND CODSES = ? AND DISPMAND > 0"),
                    {body->sessionCode()}),
              2);
    EXPECT_NO_THROW(SqlRunner(body->connection())
                        .query(S("SELECT IDGENFATFIN, IDFATT, IDLIQ, NUMDETTLIQ, DTAFAT, NUMPROT, DTAREG, NUMFAT, DTASCAD, IMPFATT, DTAMOV, OGGETTO, "
                                 "IMPGEST, IMPFIN, DISPMAND, IDCREDDEB, ESER, NUMIMP, DTAIMP, TMSLOCK, NOTE FROM VWFRMCFGENFATFINLIQ")));
    const QString rowOfFirst = value(S("SELECT ID FROM %1 WHERE DISPMANDNOFAT = 50000 AND DISPMAND = 100000").arg(view));
    ASSERT_EQ(call(kIva, S("fnCFGeneraFatFinDettImp"), {idLiq, value(S("SELECT NUMDETTLIQ FROM %1 WHERE ID = ?").arg(view), {rowOfFirst}),
                                                        S("S"), S("S"), kSes}).result, 1);
    ASSERT_EQ(call(kLiq, S("fnCFGeneraMandUpd"), {rowOfFirst, S("S"), S("7001"), S("Mandato"), S("1000,00"), codCdr, kSes}).result, 1);
    EXPECT_EQ(call(kLiq, S("fnContrFattAgg"), {S("M"), kSes, S("?")}).result, 1);
    ASSERT_EQ(call(kLiq, S("fnCFGenMandUnici"), {idLiq, kDate, kSes}).result, 1);
    EXPECT_EQ(call(kLiq, S("fnContrDestMandDaLiq"), {idLiq, kSes, S("?")}).values.value(2), idLiq);
    const CallResult c = call(kLiq, S("fnConfMandUnici"), {idLiq, S("2026"), S(""), S(""), S(""), S(""), S("N"), S("2020202"), kSes, S("?")});
    ASSERT_EQ(c.result, 1) << c.errDiag.toStdString();
    EXPECT_EQ(value(S("SELECT IDLIQ FROM CFMANDATI WHERE IDMAND = ?"), {c.values.value(9)}), idLiq);
    EXPECT_EQ(value(S("SELECT BOLLO || CODGEST || NUMMAND FROM CFMANDATI WHERE IDMAND = ?"), {c.values.value(9)}), S("N20202021"));
    EXPECT_EQ(links(), S("901:801:300,00:M 902:802:200,00:M"));
    EXPECT_EQ(cents(S("SELECT SUM(DISPMAND) FROM VWFRMCFDETTLIQ WHERE IDLIQ = ?"), {idLiq}), 50000);
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM CFGENERAMAND WHERE CODSES = ?"), {body->sessionCode()}), 0);
}

// A session that ended with its generation provisional: the next fill of any session takes it away.
TEST_F(GenerationOrdersDb, TheProvisionalGenerationOfAnEndedSessionIsRemoved)
{
    ASSERT_EQ(fill(101, rossi).result, 1);
    selectAll(rossi);
    ASSERT_EQ(generate(true, "E", rossi).result, 1);
    EXPECT_EQ(dispLiq(1), 0);
    EndSession(body->connection(), rossi);
    ASSERT_EQ(fill().result, 1);
    EXPECT_EQ(count(S("SELECT COUNT(*) FROM CFLIQUIDAZIONI")) + count(S("SELECT COUNT(*) FROM CFMANDATI")), 0);
    EXPECT_EQ(dispLiq(1), 100000);
    EXPECT_EQ(links(), S("901:801:300,00:I 902:802:200,00:I"));
    EXPECT_EQ(row("DISPLIQMAND", 1), S("100000"));
}

// With the journal on, the confirmed order and the invoice's link it split off the commitment are
// booked in balanced entries, and a cancelled generation leaves no entry behind.
using GenerationOrderEntriesDb = WithMovementEntries<GenerationOrdersDb>;

TEST_F(GenerationOrderEntriesDb, TheOrderAndTheSplitLinkAreBookedWhenConfirmed)
{
    linkChapters();
    ASSERT_EQ(fill().result, 1);
    ASSERT_EQ(invoiceAmount(801, S("100,00")).result, 1);
    ASSERT_EQ(rewrite(1, "S", S("600,00")).result, 1);
    ASSERT_EQ(generate(false, "E").result, 1);
    ASSERT_EQ(cancel().result, 1);
    EXPECT_EQ(orphanEntries(), 0);
    ASSERT_EQ(generate(false, "E").result, 1);
    ASSERT_EQ(confirm(false, "E").result, 1);
    const QString order = value(S("SELECT MAX(IDMAND) FROM CFMANDATI"));
    EXPECT_EQ(entriesOf(S("CFDETTMANDATI"), S("IDMAND"), order), S("rows 1, booked 1, balanced 1, listed 0"));
    const QString links = value(S("SELECT COUNT(*) FROM CFFATFIN WHERE IDIMP = 101"));
    EXPECT_EQ(entriesOf(S("CFFATFIN"), S("IDIMP"), 101), S("rows %1, booked %1, balanced %1, listed 0").arg(links));
    EXPECT_EQ(value(S("SELECT SUM(l.IMPORTODARE) FROM CFFATFIN x JOIN CERIGHEPRINOT l ON l.IDPRIMANOTA = x.IDPRIMANOTA WHERE x.IDIMP = 101")),
              value(S("SELECT SUM(IMPFIN) FROM CFFATFIN WHERE IDIMP = 101")));
    EXPECT_EQ(orphanEntries(), 0);
}

} // namespace
