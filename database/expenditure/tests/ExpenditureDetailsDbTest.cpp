// Detail rows, variations and reductions of commitments, liquidations and payment orders: what the
// views leave available after each kind of write, the refusals that name the amount available, the
// numbering, the movement lock, the Alert's answers, the order check, and two sessions racing for the
// last amount of one commitment detail.

#include "database/engine/Connection.h"
#include "database/expenditure/tests/MovementsDbFixture.h"
#include "database/login/LoginDatabase.h"
#include "testing/TestDatabase.h"
#include "testing/DemoRows.h"

#include <QThread>
#include <atomic>
#include <functional>
#include <barrier>
#include <thread>
#include <vector>

using namespace corvan;
using namespace corvan::db;
using namespace corvan::db::testing;

namespace {

// The refusals contain the euro sign and accents, and the subjects contain ‡, so the literals must
// be decoded as UTF-8.
QString S(const char* s) { return QString::fromUtf8(s); }
const QString kImp = S("pkGestSpeseImp"), kLiq = S("PkGestSpeseLiq"), kMand = S("pkGestSpeseMand");

class ExpenditureDetailsDb : public MovementsDb {
protected:
    // A static of this name hides the one of the base, so the base's set-up for the suite has to
    // be called explicitly.
    static void SetUpTestSuite()
    {
        MovementsDb::SetUpTestSuite();
        RegisterLoginDatabase(); // the session's working date
    }
    void SetUp() override
    {
        MovementsDb::SetUp();
        // the test's own movements take numbers the demo's hold
        corvan::testing::ClearDemoMovements(body->connection());
        // The commitment carries an amount of its own, 1000,00. The liquidation and the order
        // below are given none, so the tests on availability meet the limits of the details; the
        // test about a movement's own amount sets those amounts itself.
        header(kImp, S("CfImpegni"), S("CFIMPEGNI"), S("IDIMP"), 101, {{S("NUMIMP"), 1}, {S("IMPINI"), qint64(100000)}});
        header(kLiq, S("CfLiquidazioni"), S("CFLIQUIDAZIONI"), S("IDLIQ"), 201, {{S("NUMLIQ"), 1}, {S("IDIMP"), 101}});
        header(kMand, S("CfMandati"), S("CFMANDATI"), S("IDMAND"), 301, {{S("NUMMAND"), 1}, {S("IDLIQ"), 201}});
    }
    // On success the last slot holds the number given to the detail, which is why the numbering
    // test reads values.last().
    CallResult commitmentDetail(const QString& amount, const QString& idImp = S("101"))
    {
        return call(kImp, S("fnCFDettImpIns"), {idImp, S("01/03/2026"), QString(), S("Fornitura"), codCdr, subject, QString(), amount,
                                                S("N"), S("N"), kSes, S("?")});
    }
    // Whatever liquidation is named, the amount is drawn from detail 1 of commitment 101. That
    // detail must exist first, and it is what the racing sessions compete for.
    CallResult liquidationDetail(const QString& amount, const QString& idLiq = S("201"), qint64 session = 0)
    {
        return call(kLiq, S("fnCFDettLiquidIns"), {idLiq, S("02/03/2026"), QString(), S("Liquidazione"), codCdr, amount, S("101"), S("1"),
                                                   kSes, S("?")}, session);
    }
    // Replaces the amount of detail 1 of liquidation 201. What that detail already takes counts as
    // free again: with 600,00 in it and 400,00 left, up to 1000,00 is accepted.
    CallResult liquidationUpdate(const QString& amount)
    {
        return call(kLiq, S("fnCfDettLiquidUpd"), {S("201"), S("1"), S("02/03/2026"), QString(), amount, S("Liquidazione"), codCdr,
                                                   S("101"), S("1"), kSes});
    }
    // Draws on detail 1 of liquidation 201, so a test has to write the commitment detail and then
    // the liquidation detail before it.
    CallResult orderDetail(const QString& amount)
    {
        return call(kMand, S("fnCFDettMandatiIns"), {S("301"), S("201"), S("1"), S("03/03/2026"), QString(), S("Mandato"), codCdr, amount,
                                                     QString(), QString(), kSes, S("S"), S("?")});
    }
    // The type is a key of CFTIPIVAR and decides the direction; the amount is written without a
    // sign in both directions.
    CallResult variation(const QString& type, const QString& amount)
    {
        return call(kImp, S("fnCfStorniImpIns"), {S("101"), S("1"), QString(), S("Variazione"), codCdr, S("04/03/2026"), type, amount,
                                                  kSes, S("?")});
    }
    // A positive amount lowers order detail 1 and gives the amount back to the liquidation. A
    // negative one takes more from it, and is therefore limited by what the liquidation detail has
    // left.
    CallResult reduction(const QString& amount)
    {
        return call(kMand, S("fnCFStorniMandIns"), {S("301"), S("1"), S("2026"), QString(), S("1"), S("Storno"), codCdr, S("05/03/2026"),
                                                    amount, S("0"), kSes, S("?")});
    }
    CallResult orderUpdate(const QString& amount)
    {
        return call(kMand, S("fnCFDettMandatiUpd"), {S("301"), S("1"), S("201"), S("1"), S("03/03/2026"), QString(), S("Mandato"), codCdr,
                                                     amount, QString(), QString(), kSes});
    }
    // What is left to liquidate of commitment detail 1, in cents: its amount with variations, less
    // what valid liquidations take.
    qint64 dispLiq() { return cents(S("SELECT DISPLIQ FROM VWFRMCFDETTIMP WHERE IDIMP = 101 AND NUMDETTIMP = 1")); }
    // What is left to order of liquidation detail 1, in cents: its amount less the valid orders,
    // with their reductions given back.
    qint64 dispMand() { return cents(S("SELECT DISPMAND FROM VWFRMCFDETTLIQ WHERE IDLIQ = 201 AND NUMDETTLIQ = 1")); }
    // The chain of the tests: 1000,00 committed, 600,00 liquidated, 250,00 ordered.
    void chain()
    {
        // The braced list runs the three writes from left to right, which they need because each
        // draws on the one before. They have all run by the time the first result is checked.
        for (const CallResult& r : {commitmentDetail(S("1000,00")), liquidationDetail(S("600,00")), orderDetail(S("250,00"))})
            ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    }
};

TEST_F(ExpenditureDetailsDb, AvailabilityFollowsLiquidationsOrdersVariationsReductionsAndAnnulments)
{
    // an expenditure type of each direction
    const QString decrease = value(S("SELECT MIN(IDTIPOVAR) FROM CFTIPIVAR WHERE FLTIPOVAR = 'D' AND (FLAPP = 'S' OR FLAPP IS NULL)"));
    // FLTIPOVAR tells the direction, A to raise and D to lower. FLAPP keeps to types meant for
    // expenditure or for both sides.
    const QString increase = value(S("SELECT MIN(IDTIPOVAR) FROM CFTIPIVAR WHERE FLTIPOVAR = 'A' AND (FLAPP = 'S' OR FLAPP IS NULL)"));
    // The expected figures in cents add up from step to step. 1000,00 less 600,00 leaves 400,00 to
    // liquidate; 600,00 less 250,00 leaves 350,00 to order. The reduction of 50,00 raises that to
    // 400,00. The last figure is what the order detail may be changed to: its own 250,00 plus what
    // is left, so 600,00 and then 650,00.
    const struct {
        const char* step;
        std::function<CallResult()> write;
        qint64 dispLiq, dispMand, orderModific;
    } steps[] = {
        {"commitment detail", [&] { return commitmentDetail(S("1000,00")); }, 100000, 0, 0},
        {"liquidation detail", [&] { return liquidationDetail(S("600,00")); }, 40000, 60000, 0},
        {"payment-order detail", [&] { return orderDetail(S("250,00")); }, 40000, 35000, 60000},
        {"reduction of the order", [&] { return reduction(S("50,00")); }, 40000, 40000, 65000},
        {"decrease of the commitment", [&] { return variation(decrease, S("100,00")); }, 30000, 40000, 65000},
        {"increase of the commitment", [&] { return variation(increase, S("20,00")); }, 32000, 40000, 65000},
    };
    for (const auto& s : steps) {
        const CallResult r = s.write();
        // A failed step ends the test, since the figures of the later steps rest on it.
        ASSERT_EQ(r.result, 1) << s.step << ": " << r.errDiag.toStdString();
        EXPECT_EQ(dispLiq(), s.dispLiq) << s.step;
        // Zero means not compared: after the first step there is no liquidation detail whose
        // availability could be read.
        if (s.dispMand)
            EXPECT_EQ(dispMand(), s.dispMand) << s.step;
        if (s.orderModific)
            EXPECT_EQ(cents(S("SELECT DISPMODIFIC FROM VWFRMCFDETTMAND WHERE IDMAND = 301 AND NUMDETTMAND = 1")), s.orderModific) << s.step;
    }
    // 1000,00 less the decrease of 100,00 plus the increase of 20,00 gives 920,00.
    EXPECT_EQ(cents(S("SELECT IMPEGNATO FROM VWFRMCFDETTIMP WHERE IDIMP = 101 AND NUMDETTIMP = 1")), 92000);
    EXPECT_EQ(cents(S("SELECT IMPSTORNO FROM VWFRMCFSTORNIMAND WHERE IDMAND = 301")), 5000);
    // an annulled order and an annulled liquidation give their amounts back
    SqlRunner(body->connection()).exec(S("UPDATE CFMANDATI SET DTAANN = '2026-04-01' WHERE IDMAND = 301"));
    // Back to 600,00 and not 650,00: the reduction belonged to the annulled order and stops
    // counting together with it.
    EXPECT_EQ(dispMand(), 60000);
    SqlRunner(body->connection()).exec(S("UPDATE CFLIQUIDAZIONI SET DTAANN = '2026-04-01' WHERE IDLIQ = 201"));
    // With the liquidation annulled the whole 920,00 is open again, variations included.
    EXPECT_EQ(dispLiq(), 92000);
}

TEST_F(ExpenditureDetailsDb, AWriteBeyondWhatIsAvailableIsRefusedWithTheAmount)
{
    chain();
    const QString decrease = value(S("SELECT MIN(IDTIPOVAR) FROM CFTIPIVAR WHERE FLTIPOVAR = 'D' AND (FLAPP = 'S' OR FLAPP IS NULL)"));
    // The amounts, apart from the zero, lie one cent beyond their limit, so a check that is off by
    // the smallest unit shows. With 1000,00 committed, 600,00 liquidated and 250,00 ordered, the
    // limits are 400,00 more to liquidate, 350,00 more to order, and 600,00 and 250,00 as the
    // floors of what is already used.
    const struct {
        const char* what;
        std::function<CallResult()> write;
        const char* message;
    } cases[] = {
        {"liquidation above the commitment detail", [&] { return liquidationDetail(S("400,01")); }, "disponibili € 400,00"},
        {"liquidation update above what it may take", [&] { return liquidationUpdate(S("1000,01")); }, "disponibili € 1.000,00"},
        {"liquidation update below what is ordered", [&] { return liquidationUpdate(S("249,99")); }, "già mandato (€ 250,00)"},
        {"order above the liquidation detail", [&] { return orderDetail(S("350,01")); }, "disponibili € 350,00"},
        {"decrease below what is liquidated", [&] { return variation(decrease, S("400,01")); }, "diminuibile al massimo di € 400,00"},
        {"commitment detail below what is liquidated",
         [&] {
             // Written out here because the helpers above insert commitment details but do not
             // change them. The floor is the 600,00 already liquidated.
             return call(kImp, S("fnCfDettImpUpd"), {S("101"), S("1"), S("01/03/2026"), QString(), S("Fornitura"), codCdr, subject,
                                                     QString(), S("599,99"), S("N"), S("N"), kSes});
         },
         "già liquidato (€ 600,00)"},
        {"reduction above the order detail", [&] { return reduction(S("250,01")); }, "riducibile al massimo di € 250,00"},
        {"negative reduction above the liquidation detail", [&] { return reduction(S("-350,01")); }, "disponibili € 350,00"},
        {"zero amount", [&] { return liquidationDetail(S("0")); }, "maggiore di zero"},
    };
    // As long as the writes are refused the chain stays as it was, so the cases do not depend on
    // their order.
    for (const auto& c : cases) {
        const CallResult r = c.write();
        EXPECT_EQ(r.result, 0) << c.what;
        EXPECT_TRUE(r.errDiag.contains(S(c.message))) << c.what << ": " << r.errDiag.toStdString();
    }
    // nothing of the refused writes stayed
    EXPECT_EQ(dispLiq(), 40000);
    EXPECT_EQ(dispMand(), 35000);
    // exactly what is left passes
    EXPECT_EQ(liquidationUpdate(S("1000,00")).result, 1);
    // The detail took its own 600,00 plus the 400,00 that were left, which brings the commitment
    // detail to zero.
    EXPECT_EQ(dispLiq(), 0);
}

// A liquidation and a payment order share out their own amount among their details and no more:
// 2.500,00 liquidated in full takes nothing more, nor does an order of 1.200,00, which would count
// on its liquidation and never as ordered on the chapter. Lowering a detail is never refused.
TEST_F(ExpenditureDetailsDb, DetailsMayNotExceedTheirLiquidationOrPaymentOrder)
{
    // An expenditure chapter of the fixture's year is needed because the test also compares the
    // chapter's totals.
    const qint64 chapter = value(S("SELECT MIN(IDCAPITOLO) FROM CFCAPITOLIPEG WHERE ESER = 2026 AND APP = 'S'")).toLongLong();
    SqlRunner sql(body->connection());
    // The commitment is made larger than the liquidation on purpose. After 2500,00 of its 5000,00
    // are liquidated another 2500,00 are free, so a refusal can come only from the liquidation's
    // own amount.
    sql.exec(S("UPDATE CFIMPEGNI SET IMPINI = 500000, IDCAPITOLO = ? WHERE IDIMP = 101"), {chapter});
    sql.exec(S("UPDATE CFLIQUIDAZIONI SET IMPINI = 250000 WHERE IDLIQ = 201"));
    sql.exec(S("UPDATE CFMANDATI SET IMPINI = 120000, IDIMP = 101, IDCAPITOLO = ? WHERE IDMAND = 301"), {chapter});
    // Taken after the movements have their amounts and before any detail exists, so the difference
    // further down is the effect of the details alone.
    const QString empty = chapterFigures(figures::Side::Expenditure, chapter);
    for (const CallResult& r : {commitmentDetail(S("5000,00")), liquidationDetail(S("2500,00")), orderDetail(S("1200,00"))})
        ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    const QString before = chapterFigures(figures::Side::Expenditure, chapter);
    // The figures come as one text parted by blanks. This gives the growth of the figure at
    // position i, counted from 0, so i must not go beyond the figures in the text.
    const auto grown = [&](int i) { return before.split(' ').at(i).toLongLong() - empty.split(' ').at(i).toLongLong(); };
    EXPECT_EQ(grown(0), 0) << "the commitment's own amount counts, not its details";
    EXPECT_EQ(grown(1), 0);
    EXPECT_EQ(grown(2), 0);
    // 2500,00 liquidated less 1200,00 ordered leaves 1300,00.
    EXPECT_EQ(dispMand(), 130000);
    // A new detail is measured against what the movement has left, here 0,00 for both. A changed
    // detail gets its own amount back first, hence 2500,00 and 1200,00. The raise to 1300,00 would
    // fit the liquidation, which has 1300,00 free besides, so it is the order's own amount that
    // refuses it.
    const struct {
        const char* what;
        std::function<CallResult()> write;
        const char* refusal;
    } cases[] = {
        {"liquidation detailed in full", [&] { return liquidationDetail(S("1000,00")); },
         "L'importo supera la disponibilità della liquidazione: disponibili € 0,00."},
        {"liquidation detail raised", [&] { return liquidationUpdate(S("2500,01")); },
         "L'importo supera la disponibilità della liquidazione: disponibili € 2.500,00."},
        {"payment order detailed in full", [&] { return orderDetail(S("1200,00")); },
         "L'importo supera la disponibilità del mandato: disponibili € 0,00."},
        {"payment-order detail raised", [&] { return orderUpdate(S("1300,00")); },
         "L'importo supera la disponibilità del mandato: disponibili € 1.200,00."},
    };
    for (const auto& c : cases) {
        const CallResult r = c.write();
        EXPECT_EQ(r.result, 0) << c.what;
        EXPECT_EQ(r.errDiag.toStdString(), c.refusal) << c.what;
    }
    // The texts are compared whole, so a refused write that had moved any of the chapter's figures
    // would show.
    EXPECT_EQ(chapterFigures(figures::Side::Expenditure, chapter).toStdString(), before.toStdString());
    EXPECT_EQ(dispLiq(), 250000);
    EXPECT_EQ(dispMand(), 130000) << "the liquidation keeps what the order could not take";

    // Lowering the detail from 1200,00 to 1000,00 frees 200,00 within the order. The next two
    // calls probe that limit, one cent above and then exactly.
    ASSERT_EQ(orderUpdate(S("1000,00")).result, 1);
    EXPECT_EQ(orderDetail(S("200,01")).result, 0);
    const CallResult rest = orderDetail(S("200,00"));
    EXPECT_EQ(rest.result, 1) << rest.errDiag.toStdString();
    EXPECT_EQ(chapterFigures(figures::Side::Expenditure, chapter).toStdString(), before.toStdString());
    // The order is now split into 1000,00 and 200,00. The sum is again 1200,00, so the liquidation
    // has the same 1300,00 left as before.
    EXPECT_EQ(dispMand(), 130000);
}

// A row is dated from its movement's year (later ones for a residue) up to the session's working
// year: 19/01/2027 typed while working in 2026 is a slip, not a movement of the next year.
TEST_F(ExpenditureDetailsDb, ARowIsDatedFromItsMovementsYearUpToTheWorkingYear)
{
    // Sets the session's working date. The date is written dd/MM/yyyy, so its last four characters
    // are the year, which is sent as an argument of its own.
    const auto workIn = [&](const char* date) {
        const QString d = S(date);
        const CallResult r = call(S("pkContPerson"), S("fnCFSessioniUpd"), {kSes, d.right(4), d});
        ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    };
    const auto detail = [&](const char* date) {
        return call(kImp, S("fnCFDettImpIns"), {S("101"), S(date), QString(), S("Fornitura"), codCdr, subject, QString(), S("100,00"),
                                                S("N"), S("N"), kSes, S("?")});
    };
    const auto liquidation = [&](const char* date) {
        return call(kLiq, S("fnCFDettLiquidIns"), {S("201"), S(date), QString(), S("Liquidazione"), codCdr, S("10,00"), S("101"), S("1"),
                                                   kSes, S("?")});
    };
    const QString increase = value(S("SELECT MIN(IDTIPOVAR) FROM CFTIPIVAR WHERE FLTIPOVAR = 'A' AND (FLAPP = 'S' OR FLAPP IS NULL)"));
    const auto storno = [&](const char* date) {
        return call(kImp, S("fnCfStorniImpIns"), {S("101"), S("1"), QString(), S("Variazione"), codCdr, S(date), increase, S("5,00"), kSes,
                                                  S("?")});
    };
    // Has to come before the first working date is sent, as it checks the state without one. It
    // also creates detail 1, on which the liquidations and variations below draw.
    ASSERT_EQ(detail("01/03/2026").result, 1) << "without a working date sent, only the movement's year binds";
    workIn("15/11/2026");
    // The limit is the year and not the day: 31/12/2026 is accepted although the working date is
    // 15/11/2026. Movements, liquidations and variations are tried because each has its own write
    // function.
    const struct {
        const char* what;
        std::function<CallResult(const char*)> write;
        const char* date;
        const char* refusal; // empty: accepted
    } cases[] = {
        {"detail", detail, "19/01/2027", "La data 19/01/2027 cade oltre l'esercizio di lavoro 2026"},
        {"detail", detail, "31/12/2025", "La data 31/12/2025 precede l'esercizio 2026 del movimento."},
        {"detail", detail, "31/12/2026", ""},
        {"liquidation", liquidation, "02/01/2027", "La data 02/01/2027 cade oltre l'esercizio di lavoro 2026"},
        {"liquidation", liquidation, "02/03/2026", ""},
        {"variation", storno, "04/01/2027", "La data 04/01/2027 cade oltre l'esercizio di lavoro 2026"},
        {"variation", storno, "04/03/2026", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " " + c.date);
        const CallResult r = c.write(c.date);
        // A refusal text that starts with the terminating zero is empty and stands for a row that
        // must be accepted.
        EXPECT_EQ(r.result, *c.refusal ? 0 : 1) << r.errDiag.toStdString();
        // Just the beginning is compared, so the message may go on after the working year.
        if (*c.refusal)
            EXPECT_TRUE(r.errDiag.startsWith(S(c.refusal))) << r.errDiag.toStdString();
    }
    // The first detail and the one of 31/12/2026; the two refused dates left no row.
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFDETTIMPEGNI WHERE IDIMP = 101")), S("2"));

    // working in the next year, the commitment of 2026 is a residue that takes rows of 2027
    workIn("19/01/2027");
    // The same date was refused above while the session worked in 2026. Nothing but the working
    // year has changed.
    const CallResult r = detail("19/01/2027");
    EXPECT_EQ(r.result, 1) << r.errDiag.toStdString();
}

TEST_F(ExpenditureDetailsDb, AVariationOrReductionWithoutObjectIsRefused)
{
    // The chain supplies the commitment detail to vary and the order detail to reduce.
    chain();
    const QString increase = value(
        S("SELECT MIN(IDTIPOVAR) FROM CFTIPIVAR WHERE FLTIPOVAR = 'A' AND (FLAPP = 'S' OR FLAPP IS NULL)"));
    // Gives variations and reductions one shape, so the same cases run over both. The update takes
    // the number that the insertion returned; table and where find the rows again for the checks.
    struct Writer {
        const char* name;
        QString table, where;
        std::function<CallResult(const QString& object)> insert;
        std::function<CallResult(const QString& number, const QString& object)> update;
    };
    const Writer writers[] = {
        { "commitment variation", S("CFSTORNIIMP"), S("IDIMP = 101 AND NUMDETTIMP = 1"),
            [&](const QString& object) {
                return call(kImp, S("fnCfStorniImpIns"),
                    { S("101"), S("1"), QString(), object, codCdr, S("04/03/2026"), increase, S("1,00"), kSes,
                        S("?") });
            },
            [&](const QString& number, const QString& object) {
                // The number of the variation follows the keys of its detail, and there is no slot
                // to fill at the end, so the arguments are not those of the insertion with one
                // value added behind.
                return call(kImp, S("fnCfStorniImpUpd"),
                    { S("101"), S("1"), number, QString(), object, codCdr, S("04/03/2026"), increase,
                        S("1,00"), kSes });
            } },
        { "payment-order reduction", S("CFSTORNIMAND"), S("IDMAND = 301 AND NUMDETTMAND = 1"),
            [&](const QString& object) {
                return call(kMand, S("fnCFStorniMandIns"),
                    { S("301"), S("1"), S("2026"), QString(), S("1"), object, codCdr, S("05/03/2026"),
                        S("1,00"), S("0"), kSes, S("?") });
            },
            [&](const QString& number, const QString& object) {
                return call(kMand, S("fnCFStorniMandUpd"),
                    { S("301"), S("1"), number, S("2026"), QString(), S("1"), object, codCdr, S("05/03/2026"),
                        S("1,00"), S("0"), kSes });
            } },
    };
    struct Case {
        const char* name;
        QString object;
        QString stored; // empty: refused
    };
    // The sign ‡ parts the Italian text from the German one. A subject is missing when both halves
    // are empty or blank; a single filled half is enough, as the last case shows.
    const Case cases[] = {
        { "empty", QString(), {} },
        { "only spaces", S("   "), {} },
        { "both languages empty", S("‡"), {} },
        { "both languages blank", S("  ‡ "), {} },
        { "German only", S("‡Kürzung"), S("Kürzung") },
    };
    for (const Writer& w : writers) {
        const CallResult made = w.insert(S("Storno‡Kürzung"));
        ASSERT_EQ(made.result, 1) << w.name << ": " << made.errDiag.toStdString();
        // The number of the row made with both languages. The updates below are aimed at it, so a
        // refused one can be seen to have left it alone.
        const QString kept = made.values.last();
        const QString count = S("SELECT COUNT(*) FROM %1 WHERE %2").arg(w.table, w.where);
        // Reads the German half, OGGETTO__1. The column with the number has a different name in
        // the two tables and is chosen here; the number itself is bound as a parameter.
        const QString object = S("SELECT OGGETTO__1 FROM %1 WHERE %2 AND %3 = ?")
                                   .arg(w.table, w.where,
                                       w.table == S("CFSTORNIIMP") ? S("NUMSTORNOIMP") : S("NUMSTORNOMAND"));
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(w.name) + ": " + c.name);
            const QString before = value(count);
            // Insertion and update are both tried before anything is checked, so the count and the
            // kept row show the effect of the two together.
            const CallResult ins = w.insert(c.object);
            const CallResult upd = w.update(kept, c.object);
            if (c.stored.isEmpty()) {
                EXPECT_EQ(ins.errDiag, S("L'oggetto della variazione è obbligatorio."));
                EXPECT_EQ(value(count), before);
                EXPECT_EQ(upd.errDiag, S("L'oggetto della variazione è obbligatorio."));
                // The kept row still has its German text, so the refused update did not blank it.
                EXPECT_EQ(value(object, { kept }), S("Kürzung"));
                continue;
            }
            ASSERT_EQ(ins.result, 1) << ins.errDiag.toStdString();
            EXPECT_EQ(value(object, { ins.values.last() }), c.stored);
            ASSERT_EQ(upd.result, 1) << upd.errDiag.toStdString();
            EXPECT_EQ(value(object, { kept }), c.stored);
        }
    }
}

TEST_F(ExpenditureDetailsDb, NumbersCountWithinTheirMovementAndDetail)
{
    // A second commitment, to show that its details start at 1 again after 101 has reached 2.
    header(kImp, S("CfImpegni"), S("CFIMPEGNI"), S("IDIMP"), 102, {{S("NUMIMP"), 2}});
    EXPECT_EQ(commitmentDetail(S("10,00")).values.last(), S("1"));
    EXPECT_EQ(commitmentDetail(S("10,00")).values.last(), S("2"));
    EXPECT_EQ(commitmentDetail(S("10,00"), S("102")).values.last(), S("1"));
    // An increase, so detail 1 of 10,00 grows to 12,00 and leaves room for the two liquidations of
    // 5,00 below.
    const QString type = value(S("SELECT MIN(IDTIPOVAR) FROM CFTIPIVAR WHERE FLTIPOVAR = 'A'"));
    EXPECT_EQ(variation(type, S("1,00")).values.last(), S("1"));
    EXPECT_EQ(variation(type, S("1,00")).values.last(), S("2"));
    EXPECT_EQ(liquidationDetail(S("5,00")).values.last(), S("1"));
    EXPECT_EQ(liquidationDetail(S("5,00")).values.last(), S("2"));
}

TEST_F(ExpenditureDetailsDb, WritesNeedTheLockThatTheMovementFormHolds)
{
    ASSERT_EQ(commitmentDetail(S("100,00")).result, 1);
    // This session has locked neither commitment 101 nor liquidation 201; they are held by the
    // fixture's session.
    const qint64 second = body->openSession();
    const CallResult r = call(kImp, S("fnCFDettImpIns"), {S("101"), S("01/03/2026"), QString(), S("Altro"), codCdr, subject, QString(),
                                                          S("1,00"), S("N"), S("N"), kSes, S("?")}, second);
    EXPECT_EQ(r.result, 0);
    // Refused for the lock and not for the amount: 1,00 is well within the 100,00 of the
    // commitment detail.
    EXPECT_EQ(liquidationDetail(S("1,00"), S("201"), second).result, 0);
    // One row is the detail that the lock's holder wrote at the start.
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFDETTIMPEGNI WHERE IDIMP = 101")), S("1"));
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFDETTLIQUIDAZIONI WHERE IDLIQ = 201")), S("0"));
}

TEST_F(ExpenditureDetailsDb, TheAlertAlwaysFillsItsSlotAndRefusesAnotherCreditorOnceLiquidated)
{
    ASSERT_EQ(commitmentDetail(S("100,00")).result, 1);
    // Two equal details, of which the second alone is liquidated next. The difference between
    // their answers then comes from the liquidation.
    ASSERT_EQ(commitmentDetail(S("100,00")).result, 1);
    ASSERT_EQ(call(kLiq, S("fnCFDettLiquidIns"), {S("201"), S("02/03/2026"), QString(), S("L"), codCdr, S("10,00"), S("101"), S("2"), kSes,
                                                  S("?")}).result, 1);
    // Detail 1 is not liquidated, so either creditor gets N. Detail 2 is liquidated: its own
    // creditor gets S and another one is refused. Detail 9 does not exist and is refused as well.
    const struct {
        const char* detail;
        QString creditor;
        int result;
        const char* slot;
    } cases[] = {
        {"1", subject, 1, "N"}, {"1", other, 1, "N"}, {"2", subject, 1, "S"}, {"2", other, 0, "?"}, {"9", subject, 0, "?"},
    };
    for (const auto& c : cases) {
        const CallResult r = call(kImp, S("fnCFDettImpAlert"), {S("101"), S(c.detail), c.creditor, QString(), QString(), kSes, S("?")});
        EXPECT_EQ(r.result, c.result) << c.detail << " " << c.creditor.toStdString() << ": " << r.errDiag.toStdString();
        // The slot is compared for accepted rows; for the refused ones the result is what counts.
        if (c.result == 1)
            EXPECT_EQ(r.values.last(), S(c.slot)) << c.detail;
    }
}

TEST_F(ExpenditureDetailsDb, TheOrderCheckRefusesAnotherLiquidationAnAnnulledOrderAndTooMuch)
{
    chain();
    // A liquidation of the same commitment, so that the refusal of 202 for order 301 rests on the
    // order's own liquidation, 201.
    header(kLiq, S("CfLiquidazioni"), S("CFLIQUIDAZIONI"), S("IDLIQ"), 202, {{S("NUMLIQ"), 2}, {S("IDIMP"), 101}});
    // Annulled from the start and otherwise tied to the right liquidation, so the annulment is the
    // only reason left to refuse it.
    header(kMand, S("CfMandati"), S("CFMANDATI"), S("IDMAND"), 302, {{S("NUMMAND"), 2}, {S("IDLIQ"), 201}, {S("DTAANN"), S("2026-03-01")}});
    // An empty detail asks about a new one, and an empty liquidation is accepted. For detail 1 its
    // own 250,00 is counted back to the 350,00 left, so 600,00 passes and 600,01 does not.
    const struct {
        const char *order, *detail, *liq, *amount;
        int result;
    } cases[] = {
        {"301", "", "201", "100,00", 1},  {"301", "", "", "100,00", 1},    {"301", "", "202", "100,00", 0},
        {"302", "", "201", "100,00", 0},  {"301", "1", "201", "600,00", 1}, {"301", "1", "201", "600,01", 0},
        {"301", "", "201", "0", 0},
    };
    for (const auto& c : cases) {
        const CallResult r = call(kMand, S("fnContrDestMandDaMand"), {S(c.order), S(c.detail), S(c.liq), S(c.amount), S("?")});
        EXPECT_EQ(r.result, c.result) << c.order << "/" << c.detail << "/" << c.liq << " " << c.amount << ": " << r.errDiag.toStdString();
    }
}

// Each session locks a liquidation of its own and asks, at the same moment, for all that the one
// commitment detail has left: the check inside each write's transaction lets exactly one through.
TEST_F(ExpenditureDetailsDb, TwoSessionsRacingForTheLastAvailabilityOneIsRefused)
{
    ASSERT_EQ(commitmentDetail(S("1000,00")).result, 1);
    // Leaves 400,00 for the first round of the race.
    ASSERT_EQ(liquidationDetail(S("600,00")).result, 1);
    constexpr int kSessions = 2;
    std::vector<qint64> sessions;
    for (int i = 0; i < kSessions; ++i) {
        sessions.push_back(body->openSession());
        // Liquidations 210 and 211 are each made in the session that will write to them. Neither
        // session is then stopped by the other's movement lock, and they meet only at the
        // commitment detail.
        header(kLiq, S("CfLiquidazioni"), S("CFLIQUIDAZIONI"), S("IDLIQ"), 210 + i, {{S("NUMLIQ"), 10 + i}, {S("IDIMP"), 101}}, sessions.back());
    }
    for (int round = 0; round < 3; ++round) {
        // The whole of what is left, read anew in each round: 400,00 in the first and 10,00 in the
        // later ones. Two winners would overdraw the detail by the same amount.
        const QString amount = Amount::fromCents(dispLiq()).toWireText();
        const int written = race(sessions, kLiq, S("fnCFDettLiquidIns"), [&](size_t i) {
            // The index leads each session to the liquidation it holds, 210 for the first and 211
            // for the second.
            return QStringList{QString::number(210 + int(i)), S("02/03/2026"), QString(), S("Gara"), codCdr, amount, S("101"), S("1"), kSes, S("?")};
        });
        EXPECT_EQ(written, 1) << "round " << round;
        // The winner took everything, so the refused session has left no trace in the
        // availability.
        EXPECT_EQ(dispLiq(), 0);
        // give the next round something to race for
        ASSERT_EQ(variation(value(S("SELECT MIN(IDTIPOVAR) FROM CFTIPIVAR WHERE FLTIPOVAR = 'A'")), S("10,00")).result, 1);
    }
}

} // namespace
