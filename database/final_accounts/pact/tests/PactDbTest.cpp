// The pact's functions on the engine of the run, over a year of its own on the demo body: a run
// prepared, computed from the linked chapters by amount taken up to its day, consolidated and
// cancelled; the day that must lie in the run's quarter; the links; the two forms of the deletion;
// the duplication into the next year; the dated orders by chapter beside their one-chapter form.

#include "database/budget/structure/Figures.h"
#include "database/engine/Call.h"
#include "database/engine/Sql.h"
#include "database/expenditure/ExpenditureDatabase.h"
#include "database/final_accounts/pact/PactDatabase.h"
#include "database/movements/MovementsDatabase.h"
#include "database/revenue/RevenueDatabase.h"
#include "testing/BodyFixture.h"
#include "testing/SqlRows.h"

#include <QDate>
#include <gtest/gtest.h>
#include <memory>

using namespace corvan;
using namespace corvan::db;

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }
const QString kSep = QString(QChar(0x00A7));

class PactDb : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        RegisterMovementsDatabase();
        RegisterExpenditureDatabase();
        RegisterRevenueDatabase();
        RegisterPactDatabase();
    }
    void SetUp() override
    {
        body = std::make_unique<corvan::testing::BodyFixture>();
        // revenue chapters 9 and 10, expenditure chapter 11, of a year of the test's own
        chapter(9700009, "E", 9, 100000);
        chapter(9700010, "E", 10, 50000);
        chapter(9700011, "S", 11, 80000);
        chapter(9700012, "S", 12, 1000);
        // assessments on 9: one in the quarter, one after it, one cancelled within it
        exec("INSERT INTO CFACCERTAMENTI (IDACC, ESER, NUMACC, DTAACC, IDCAPITOLO, IMPINI, DTAANN) VALUES (9700101, 2031, 1, '2031-03-15', 9700009, 40000, NULL), "
             "(9700102, 2031, 2, '2031-04-02', 9700009, 7000, NULL), (9700103, 2031, 3, '2031-02-01', 9700009, 900, '2031-03-01')");
        exec("INSERT INTO CFREVERSALI (IDREV, ESER, NUMREV, DTAREV, IDCAPITOLO, IMPINI) VALUES (9700201, 2031, 1, '2031-03-20', 9700009, 15000), "
             "(9700202, 2031, 2, '2031-04-20', 9700009, 3000)");
        exec("INSERT INTO CFIMPEGNI (IDIMP, ESER, NUMIMP, DTAIMP, IDCAPITOLO, IMPINI) VALUES (9700301, 2031, 1, '2031-01-10', 9700011, 60000)");
        exec("INSERT INTO CFMANDATI (IDMAND, ESER, NUMMAND, DTAMAND, IDCAPITOLO, IMPINI) VALUES (9700401, 2031, 1, '2031-03-31', 9700011, 25000)");
        annex = insert("fnCFAllegPatStabIns", {L("a"), L("Entrate finali‡Endeinnahmen"), L("2031")});
    }
    void chapter(qint64 id, const char* app, int cap, qint64 appropriation)
    {
        SqlRunner(body->connection())
            .exec(L("INSERT INTO CFCAPITOLIPEG (IDCAPITOLO, ESER, APP, CAP, ART, UEB, STANZINI, VARAUM, VARDIM) VALUES (?, 2031, ?, ?, 1, 'U1', ?, 500, 200)"),
                  {id, L(app), cap, appropriation});
    }
    void exec(const char* sql) { SqlRunner(body->connection()).exec(L(sql)); }
    // The session goes where "@" stands, else last.
    CallResult call(const char* fn, QStringList args, qint64 session = 0)
    {
        const QString code = QString::number(session ? session : body->sessionCode());
        if (const qsizetype at = args.indexOf(L("@")); at >= 0)
            args[at] = code;
        else
            args << code;
        return ExecuteCall(body->connection(), body->bodyUser(), L("pkPattoStab"), L(fn), args);
    }
    QString insert(const char* fn, QStringList args)
    {
        const CallResult r = call(fn, args << L("@") << L("?"));
        return r.result == 1 ? r.values.last() : L("refused: ") + r.errDiag;
    }
    QString item(const char* code, const char* app, const char* kind, const char* taken, const char* formula = "")
    {
        return insert("fnCFVociPatStabIns", {L(code), L("Voce ") + L(code), QString(), annex, L(app), L(kind), L(taken), L(formula)});
    }
    QString stamp(const QString& item)
    {
        return SqlRunner(body->connection()).scalar(L("SELECT TMSLOCK FROM CFVOCIPATSTAB WHERE IDVOCEPATSTAB = ?"), {item.toLongLong()}).toString();
    }
    void link(const QString& item, std::initializer_list<qint64> chapters)
    {
        ASSERT_EQ(call("fnCFVociPatStabRLkDph", {item, L("@"), stamp(item), L("S"), L("?")}).result, 1);
        for (const qint64 c : chapters)
            ASSERT_EQ(call("fnCFPatStabPEGIns", {item, QString::number(c)}).result, 1) << c;
        call("fnCFVociPatStabRls", {item});
    }
    QStringList amounts(const char* flag = "N")
    {
        return corvan::testing::RowTexts(body->connection(),
                                         L("SELECT INDVOCE || '|' || CAST(IMPESER AS VARCHAR(20)) FROM VWPRNCFSTAMPAPATSTAB WHERE FLDEF = ? ORDER BY INDVOCE"), {L(flag)});
    }
    CallResult runCall(const char* fn, const char* day = "31/03/2031", const char* period = "1", qint64 session = 0)
    {
        return call(fn, {annex + kSep, L(day), QString(), L("2031"), L("2030"), L(period)}, session);
    }
    std::unique_ptr<corvan::testing::BodyFixture> body;
    QString annex;
};

TEST_F(PactDb, ARunAddsUpItsLinkedChaptersByAmountTakenToItsDayThenFreezes)
{
    ASSERT_EQ(annex.toLongLong() > 0, true) << annex.toStdString();
    const QString adjusted = item("E1", "E", "N", "S");
    const QString assessed = item("E2", "E", "N", "A");
    const QString collected = item("E3", "E", "N", "I");
    const QString committed = item("S1", "S", "N", "A");
    const QString paid = item("S2", "S", "N", "I");
    item("M1", "E", "I", "S");
    item("C1", "E", "S", "S", "E1 + E2");
    link(adjusted, {9700009, 9700010});
    link(assessed, {9700009});
    link(collected, {9700009});
    link(committed, {9700011, 9700012});
    link(paid, {9700011});

    ASSERT_EQ(runCall("fnCFStampaPatStabIniz").result, 1);
    const CallResult computed = runCall("fnCFStampaPatStabCalc");
    ASSERT_EQ(computed.result, 1) << computed.errDiag.toStdString();
    // appropriation after variations of 9 and 10; assessed by 31/03 (the April one and the cancelled
    // one not); collected by then; committed on 11 (12 has nothing); paid by then; the others untouched
    EXPECT_EQ(amounts(), (QStringList{L("C1|0"), L("E1|150600"), L("E2|40000"), L("E3|15000"), L("M1|0"), L("S1|60000"), L("S2|25000")}));

    // the same day in the second quarter counts the April movements
    ASSERT_EQ(runCall("fnCFStampaPatStabIniz", "30/06/2031", "2").result, 1);
    ASSERT_EQ(runCall("fnCFStampaPatStabCalc", "30/06/2031", "2").result, 1);
    EXPECT_EQ(corvan::testing::RowTexts(body->connection(),
                                        L("SELECT INDVOCE || '|' || CAST(IMPESER AS VARCHAR(20)) FROM VWPRNCFSTAMPAPATSTAB WHERE PERIODO = 2 AND INDVOCE IN ('E2', 'E3') ORDER BY INDVOCE")),
              (QStringList{L("E2|47000"), L("E3|18000")}));

    // a typed amount, then the quarter frozen: a second preparation is refused until it is cancelled
    const QString manual = SqlRunner(body->connection())
                               .scalar(L("SELECT IDSTAMPA FROM VWPRNCFSTAMPAPATSTAB WHERE INDVOCE = 'M1' AND PERIODO = 1"))
                               .toString();
    ASSERT_EQ(call("fnCFStampaPatStabInsUpd", {manual, QString(), L("31/03/2031"), QString(), L("2031"), L("2030"), L("123,45"), QString(), L("1"), L("N"),
                                               QString(), L("S"), L("@"), L("?")})
                  .result,
              1);
    ASSERT_EQ(call("fnCFStampaPatStabCons", {L("2031"), L("1"), L("31/03/2031")}).result, 1);
    EXPECT_EQ(amounts("S").filter(L("M1|")), QStringList{L("M1|12345")});
    EXPECT_EQ(runCall("fnCFStampaPatStabIniz").result, 0);
    // the fourth argument tells the two deletions apart: "N" takes only the session's run being prepared
    ASSERT_EQ(call("fnCFStampaPatStabDel", {L("2031"), L("2"), L("30/06/2031"), L("N")}).result, 1);
    EXPECT_EQ(amounts("N"), QStringList{});
    EXPECT_EQ(amounts("S").size(), 7);
    ASSERT_EQ(call("fnCFStampaPatStabDel", {L("2031"), L("1"), L("31/03/2031"), L("S")}).result, 1);
    EXPECT_EQ(amounts("S"), QStringList{});
    EXPECT_EQ(runCall("fnCFStampaPatStabIniz").result, 1);
}

TEST_F(PactDb, TheDayMustLieInTheQuarterOfTheYear)
{
    item("E1", "E", "N", "S");
    const struct {
        const char* day;
        const char* period;
        int result;
    } cases[] = {{"31/03/2031", "1", 1}, {"31/03/2031", "2", 0}, {"01/04/2031", "2", 1}, {"01/04/2031", "1", 0},
                 {"31/12/2031", "4", 1}, {"31/12/2030", "4", 0}, {"", "1", 0},           {"31/03/2031", "5", 0}};
    for (const auto& c : cases) {
        const CallResult r = runCall("fnCFStampaPatStabIniz", c.day, c.period);
        EXPECT_EQ(r.result, c.result) << c.day << " " << c.period;
        if (c.result == 0) {
            EXPECT_EQ(r.errDiag, L("Dati mancanti o data incoreerente col periodo")) << c.day << " " << c.period;
        }
    }
}

TEST_F(PactDb, ItemsChecksLinksAndTheOlderDeletionByCentres)
{
    const struct {
        QStringList args; // code, kind, taken, formula
        const char* expected;
    } cases[] = {
        {{L("S9"), L("S"), L("S"), QString()}, "refused: Una voce di calcolo deve avere la formula."},
        {{L("ABCD"), L("N"), L("S"), QString()}, "refused"},
        {{L("X1"), L("Q"), L("S"), QString()}, "refused: Tipo di voce non valido: Q"},
    };
    for (const auto& c : cases) {
        const QString r = insert("fnCFVociPatStabIns", {c.args[0], L("d"), QString(), annex, L("E"), c.args[1], c.args[2], c.args[3]});
        EXPECT_TRUE(r.startsWith(L(c.expected))) << r.toStdString();
    }
    // a formula of another kind is dropped
    const QString typed = item("T1", "E", "I", "S", "E1 * 2");
    EXPECT_EQ(corvan::testing::RowTexts(body->connection(), L("SELECT COALESCE(FORMULA, '-') FROM CFVOCIPATSTAB WHERE IDVOCEPATSTAB = ?"),
                                        {typed.toLongLong()}),
              QStringList{L("-")});

    // linkable: the year's chapters of the side not linked yet; a link without the lock is refused
    const QString n = item("E1", "E", "N", "S");
    const CallResult view = call("fnVwFRMIdCapDaAgg", {n, L("@"), L("?")});
    ASSERT_EQ(view.result, 1) << view.errDiag.toStdString();
    EXPECT_EQ(corvan::testing::RowTexts(body->connection(), L("SELECT CAP FROM ") + view.values.last() + L(" ORDER BY CAP")),
              (QStringList{L("9"), L("10")}));
    EXPECT_EQ(call("fnCFPatStabPEGIns", {n, L("9700009")}).result, 0);
    link(n, {9700009});
    EXPECT_EQ(corvan::testing::RowTexts(body->connection(), L("SELECT CAP FROM ") + view.values.last()), QStringList{L("10")});
    // another session holding the item refuses the unlinking
    const qint64 other = body->openSession();
    ASSERT_EQ(call("fnCFVociPatStabRLkDph", {n, L("@"), stamp(n), L("S"), L("?")}, other).result, 1);
    EXPECT_EQ(call("fnCFPatStabPEGDel", {n, L("9700009")}).result, 0);
    call("fnCFVociPatStabRls", {n}, other);
    EXPECT_EQ(call("fnCFPatStabPEGAllDel", {n}).result, 1);

    // consolidated rows split by centre: the older deletion compares centres as numbers
    ASSERT_EQ(runCall("fnCFStampaPatStabIniz").result, 1);
    ASSERT_EQ(call("fnCFStampaPatStabCons", {L("2031"), L("1"), L("31/03/2031")}).result, 1);
    exec("UPDATE CFSTAMPAPATSTAB SET NUMCDR = 9 WHERE IDVOCEPATSTAB IN (SELECT IDVOCEPATSTAB FROM CFVOCIPATSTAB WHERE INDVOCE = 'T1')");
    exec("UPDATE CFSTAMPAPATSTAB SET NUMCDR = 10 WHERE IDVOCEPATSTAB IN (SELECT IDVOCEPATSTAB FROM CFVOCIPATSTAB WHERE INDVOCE = 'E1')");
    EXPECT_EQ(call("fnCFStampaPatStabDel", {annex, L("31/03/2031"), L("9"), L("9")}).result, 1);
    EXPECT_EQ(amounts("S"), QStringList{L("E1|0")});
    EXPECT_EQ(call("fnCFStampaPatStabDel", {annex, L("31/03/2031"), L("x"), L("10")}).errDiag, L("Dati errati incompleti o errati"));
    EXPECT_EQ(call("fnCFStampaPatStabDel", {annex, L("31/03/2031"), L("9"), L("10")}).result, 1);
    EXPECT_EQ(amounts("S"), QStringList{});
}

// Runs of several sessions, quarters, days, annexes and centres side by side: each form of the deletion
// takes its own rows and leaves every neighbour that differs in one of them.
TEST_F(PactDb, EachFormOfTheDeletionTakesOnlyItsOwnRows)
{
    item("E1", "E", "N", "S");
    const QString annexB = insert("fnCFAllegPatStabIns", {L("b"), L("Spese"), L("2031")});
    ASSERT_GT(insert("fnCFVociPatStabIns", {L("S1"), L("d"), QString(), annexB, L("S"), L("N"), L("S"), QString()}).toLongLong(), 0);
    const qint64 mine = body->sessionCode();
    // each group's rows carry its number as amount; frozen groups go to a centre
    const struct {
        int group;
        bool mineSession;
        bool annexA;
        const char* day;
        const char* period;
        bool frozen;
        int centre;
    } groups[] = {
        {1, true, true, "31/03/2031", "1", false, 0},  {2, false, true, "31/03/2031", "1", false, 0}, {3, true, true, "30/06/2031", "2", false, 0},
        {4, false, true, "31/03/2031", "1", true, 9},  {5, false, true, "31/03/2031", "1", true, 10}, {6, false, false, "31/03/2031", "1", true, 9},
        {7, false, true, "30/03/2031", "1", true, 9},  {8, false, true, "30/06/2031", "2", true, 9},
    };
    for (const auto& g : groups) {
        const qint64 session = g.mineSession ? mine : body->openSession();
        const CallResult r = call("fnCFStampaPatStabIniz", {(g.annexA ? annex : annexB) + kSep, L(g.day), QString(), L("2031"), L("2030"), L(g.period)}, session);
        ASSERT_EQ(r.result, 1) << g.group << " " << r.errDiag.toStdString();
        SqlRunner(body->connection()).exec(L("UPDATE CFSTAMPAPATSTAB SET IMPESER = ? WHERE CODSES = ? AND IMPESER = 0"), {g.group, session});
    }
    for (const auto& g : groups)
        if (g.frozen)
            SqlRunner(body->connection()).exec(L("UPDATE CFSTAMPAPATSTAB SET FLDEF = 'S', NUMCDR = ? WHERE IMPESER = ?"), {g.centre, g.group});
    const auto left = [&] {
        return corvan::testing::RowTexts(body->connection(), L("SELECT DISTINCT CAST(IMPESER AS VARCHAR(20)) FROM CFSTAMPAPATSTAB WHERE ESER = 2031 ORDER BY 1")).join(L(","));
    };
    ASSERT_EQ(left(), L("1,2,3,4,5,6,7,8"));
    const struct {
        QStringList args;
        const char* left;
    } steps[] = {
        // the session's run of the quarter's day: not another user's, not its own of another quarter
        {{L("2031"), L("1"), L("31/03/2031"), L("N")}, "2,3,4,5,6,7,8"},
        // the annex's consolidated rows of the day in the centres: not another centre, annex or day
        {{annex, L("31/03/2031"), L("9"), L("9")}, "2,3,5,6,7,8"},
        // the consolidated pact of the quarter's day, every annex: no run, no other day or quarter
        {{L("2031"), L("1"), L("31/03/2031"), L("S")}, "2,3,7,8"},
    };
    for (const auto& s : steps) {
        const CallResult r = call("fnCFStampaPatStabDel", s.args, mine);
        EXPECT_EQ(r.result, 1) << s.args.join(L(" ")).toStdString() << ": " << r.errDiag.toStdString();
        EXPECT_EQ(left(), L(s.left)) << s.args.join(L(" ")).toStdString();
    }
}

TEST_F(PactDb, TheStructureIsDuplicatedIntoTheNextYearOnlyWhenAskedToOverwrite)
{
    SqlRunner(body->connection())
        .exec(L("INSERT INTO CFCAPITOLIPEG (IDCAPITOLO, ESER, APP, CAP, ART, UEB, STANZINI) VALUES (9700109, 2032, 'E', 9, 1, 'U1', 0)"));
    const QString n = item("E1", "E", "N", "S");
    item("C1", "E", "S", "S", "E1 * 2");
    link(n, {9700009, 9700010});
    const auto structure = [&](int year) {
        return corvan::testing::RowTexts(body->connection(),
                                         L("SELECT a.INDALLEG, v.INDVOCE, COALESCE(v.FORMULA, ''), (SELECT COUNT(*) FROM CFPATSTABPEG l "
                                           "WHERE l.IDVOCEPATSTAB = v.IDVOCEPATSTAB) FROM CFALLEGPATSTAB a JOIN CFVOCIPATSTAB v ON v.IDALLEGATO = a.IDALLEGATO "
                                           "WHERE a.ESER = ? ORDER BY a.INDALLEG, v.INDVOCE"),
                                         {year});
    };
    ASSERT_EQ(call("fnDuplicaVoci", {L("2031"), L("N")}).result, 1);
    // the link follows the chapter of the same identity that the next year has
    EXPECT_EQ(structure(2032), (QStringList{L("A|C1|E1 * 2|0"), L("A|E1||1")}));
    const CallResult again = call("fnDuplicaVoci", {L("2031"), L("N")});
    EXPECT_EQ(again.result, 0);
    EXPECT_EQ(again.errDiag, L("La struttura del patto dell'esercizio 2032 esiste già."));
    item("Z9", "S", "I", "S");
    ASSERT_EQ(call("fnDuplicaVoci", {L("2031"), L("S")}).result, 1);
    EXPECT_EQ(structure(2032).size(), 3);

    ASSERT_EQ(call("fnDuplicaAllegato", {annex, L("b"), L("Copia")}).result, 1);
    EXPECT_EQ(structure(2031).filter(L("B|")).size(), 3);
    EXPECT_EQ(call("fnDuplicaAllegato", {annex, L("B"), L("Copia")}).result, 0);
}

TEST_F(PactDb, DatedOrdersByChapterAgreeWithTheOneChapterForm)
{
    // the demo's chapters with theirs, and the test's, at days before, inside and after its orders
    SqlRunner sql(body->connection());
    for (const char* day : {"2031-03-19", "2031-03-31", "2031-12-31"}) {
        for (const auto side : {figures::Side::Revenue, figures::Side::Expenditure}) {
            const QString asAt = L("'%1'").arg(L(day));
            const QString byChapter = L("SELECT c.IDCAPITOLO, COALESCE(f.IMP, 0) FROM CFCAPITOLIPEG c LEFT JOIN (%1) f ON f.IDCAPITOLO = c.IDCAPITOLO "
                                        "WHERE c.APP = ? ORDER BY c.IDCAPITOLO")
                                          .arg(figures::OrderedByChapter(side, QString(), asAt));
            const QString oneByOne = L("SELECT c.IDCAPITOLO, COALESCE((%1), 0) FROM CFCAPITOLIPEG c WHERE c.APP = ? ORDER BY c.IDCAPITOLO")
                                         .arg(figures::ChapterOrdered(side, L("c.IDCAPITOLO"), asAt));
            const QString app = side == figures::Side::Revenue ? L("E") : L("S");
            const QStringList a = corvan::testing::RowTexts(body->connection(), byChapter, {app});
            EXPECT_EQ(a, corvan::testing::RowTexts(body->connection(), oneByOne, {app})) << day;
            EXPECT_FALSE(a.isEmpty());
        }
    }
}

} // namespace

// The demo's pact of the working year walks as a clerk walks it: a run prepared over its locked
// items and computed, then abandoned, leaving the items to another session; then the links of an
// item cancelled all at once.
TEST_F(PactDb, TheDemoPactRunsIsAbandonedAndItsLinksAreCancelled)
{
    SqlRunner sql(body->connection());
    const int year = QDate::currentDate().year();
    const QString demo = sql.scalar(L("SELECT IDALLEGATO FROM CFALLEGPATSTAB WHERE ESER = ? AND INDALLEG = 'A'"), {year}).toString();
    ASSERT_FALSE(demo.isEmpty()) << "the demo has its pact";
    const auto itemOf = [&](const char* code) {
        return sql.scalar(L("SELECT IDVOCEPATSTAB FROM CFVOCIPATSTAB WHERE IDALLEGATO = ? AND INDVOCE = ?"), {demo.toLongLong(), L(code)}).toString();
    };
    const auto links = [&](const QString& item) {
        return sql.scalar(L("SELECT COUNT(*) FROM CFPATSTABPEG WHERE IDVOCEPATSTAB = ?"), {item.toLongLong()}).toInt();
    };
    EXPECT_EQ(links(itemOf("E1")), sql.scalar(L("SELECT COUNT(*) FROM CFCAPITOLIPEG WHERE ESER = ? AND APP = 'E' AND CAP < 400"), {year}).toInt());
    EXPECT_GT(links(itemOf("S1")), 0);

    const QStringList run{demo + kSep, L("31/12/%1").arg(year), QString(), QString::number(year), QString(), L("4")};
    ASSERT_EQ(call("fnCFVociPatStabRlkAll", {demo + kSep}).result, 1);
    ASSERT_EQ(call("fnCFStampaPatStabIniz", run).result, 1);
    const CallResult computed = call("fnCFStampaPatStabCalc", run);
    ASSERT_EQ(computed.result, 1) << computed.errDiag.toStdString();
    const QStringList rows = corvan::testing::RowTexts(
        body->connection(), L("SELECT INDVOCE, CASE WHEN IMPESER > 0 THEN 'figure' ELSE 'none' END FROM VWPRNCFSTAMPAPATSTAB WHERE ESER = ? AND FLDEF = 'N' ORDER BY INDVOCE"),
        {year});
    EXPECT_EQ(rows, (QStringList{L("E1|figure"), L("M1|none"), L("S1|figure"), L("T1|none")}));
    const qint64 other = body->openSession();
    const QString e1 = itemOf("E1");
    const auto otherLocks = [&] { return call("fnCFVociPatStabRLkDph", {e1, L("@"), stamp(e1), L("S"), L("?")}, other).result == 1; };
    EXPECT_FALSE(otherLocks()) << "the run holds its items";

    // abandoned as the wizard's Escape does it
    ASSERT_EQ(call("fnCFStampaPatStabDel", {QString::number(year), L("4"), L("31/12/%1").arg(year), L("N")}).result, 1);
    ASSERT_EQ(call("fnCFVociPatStabRlsAll", {demo + kSep}).result, 1);
    EXPECT_EQ(sql.scalar(L("SELECT COUNT(*) FROM CFSTAMPAPATSTAB WHERE ESER = ?"), {year}).toInt(), 0);
    EXPECT_TRUE(otherLocks());
    call("fnCFVociPatStabRls", {e1}, other);

    const QString s1 = itemOf("S1");
    ASSERT_EQ(call("fnCFPatStabPEGAllDel", {s1}).result, 1);
    EXPECT_EQ(links(s1), 0);
    EXPECT_GT(links(e1), 0) << "only the item's own links go";
}
