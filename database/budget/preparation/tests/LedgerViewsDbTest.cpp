// The chapter ledger views: the chapters of the range with their totals at the reference date, every
// movement down to the order rows, later and annulled movements left out, the residues of earlier
// years, views that stay with their session, and refused arguments.

#include "database/budget/preparation/tests/PreparationDbFixture.h"
#include "database/engine/Call.h"

#include <QSqlQuery>
#include <QSqlRecord>

using namespace corvan;
using namespace corvan::db;

namespace {

// Seeds a small budget and checks what the database function fnVWMastro reports about it. The
// fixture writes chapters for 2030 and 2031 with commitments, liquidations, orders, one assessment
// and one collection, dated on both sides of 30 June 2031. A test fills an Args, ledger() turns it
// into the text arguments of the call, and the answer carries the names of two views: chapter
// totals at index 11, movements at index 12. Those names are then spliced into SELECT statements,
// so success is asserted before the views are read. Expected figures depend on the seeded amounts,
// so changing one seed row shifts several tests.
QString U(const char* s) { return QString::fromUtf8(s); }
// Rows one a line, so that a failure shows them.
std::string Lines(const QStringList& rows) { return rows.join(QLatin1Char('\n')).toStdString(); }

// The seed rows, the helpers that write them and the call under test. Totals in the tests are
// hand-computed from SetUp, and a test that needs further movements adds them before calling
// ledger().
class LedgerViewsDb : public corvan::db::testing::PreparationDb {
protected:
    // Parents are inserted before the rows that refer to them: chapters, commitments, commitment
    // details, variations, liquidations, orders. The later inserts name the ids of the earlier
    // ones, so the order has to stay.
    void SetUp() override
    {
        // The inherited set-up goes first, because the inserts below go through the inherited
        // helpers.
        PreparationDb::SetUp();
        // 9100 is the 2030 counterpart of 9101, with the same APP, UEB, CAP and ART; what is left
        // of its commitment shows up as residue on 9101. 9101 and 9102 differ only by article and
        // budget code, which lets the range tests separate them. 9103 is the one revenue chapter.
        const struct {
            int id, year;
            const char *app, *ueb;
            int cap, art;
        } chapters[] = {
            {9100, 2030, "S", "0101", 100, 0}, {9101, 2031, "S", "0101", 100, 0}, {9102, 2031, "S", "0102", 100, 1},
            {9104, 2031, "S", "0201", 200, 0}, {9103, 2031, "E", "0101", 10, 0},
        };
        // Each chapter gets the same amounts, so the adjusted appropriation is the same for each:
        // 200000 + 10000 - 4000 = 206000.
        for (const auto& c : chapters)
            exec(U("INSERT INTO CFCAPITOLIPEG (IDCAPITOLO, ESER, APP, UEB, CAP, ART, CODTIT, STANZINI, VARAUM, VARDIM) "
                   "VALUES (?, ?, ?, ?, ?, ?, '1', 200000, 10000, 4000)"),
                 {c.id, c.year, U(c.app), U(c.ueb), c.cap, c.art});
        // The flag D makes a variation of this type a reduction, although its amount is stored as
        // a positive number.
        exec(U("INSERT INTO CFTIPIVAR (IDTIPOVAR, DESTIPOVAR, FLTIPOVAR) VALUES (8901, 'Riduzione', 'D')"));

        // commitments: standing, later than the date, annulled before it, annulled after it, a residue
        const struct {
            // At 30 June 2031 chapter 9101 counts commitments 1 and 4: 100000 + 2000, and with the
            // variation of 5000 the committed total is 107000. Commitment 4 stays in because its
            // annulment falls in October, while 3 was annulled in March and 2 is dated September.
            int id, year, chapter;
            const char *date, *annulled;
            qint64 amount;
        } commitments[] = {
            {1, 2031, 9101, "2031-02-01", nullptr, 100000}, {2, 2031, 9101, "2031-09-01", nullptr, 7000},
            {3, 2031, 9101, "2031-02-01", "2031-03-01", 900}, {4, 2031, 9101, "2031-02-01", "2031-10-01", 2000},
            {5, 2030, 9100, "2030-05-01", nullptr, 10000},
        };
        // The commitment number equals the id, and a commitment that was never annulled stores
        // NULL in DTAANN.
        for (const auto& m : commitments)
            exec(U("INSERT INTO CFIMPEGNI (IDIMP, ESER, NUMIMP, DTAIMP, DTAANN, IDCAPITOLO, IMPINI, OGGETTO) VALUES (?, ?, ?, ?, ?, ?, ?, 'Fornitura')"),
                 {m.id, m.year, m.id, U(m.date), m.annulled ? QVariant(U(m.annulled)) : QVariant(), m.chapter, m.amount});
        // Only 1 and 5 receive a detail row, copied from the head with its date and amount.
        // Variations, liquidations and orders all point to detail 1, so they can be attached to
        // these two only. Commitment 4 stays without details to cover that form of the movement
        // view.
        for (const int id : {1, 5})
            exec(U("INSERT INTO CFDETTIMPEGNI (IDIMP, NUMDETTIMP, DTAMOV, IMPINI) SELECT IDIMP, 1, DTAIMP, IMPINI FROM CFIMPEGNI WHERE IDIMP = ?"), {id});
        // +5000 on the commitment before the date, +800 after it; 1000 taken back from the residue in the year
        exec(U("INSERT INTO CFSTORNIIMP (IDIMP, NUMDETTIMP, NUMSTORNOIMP, DTAMOV, IMPVAR) VALUES (1, 1, 1, '2031-03-01', 5000)"));
        // One day after the reference date: were it counted, the detail would total 105800 instead
        // of 105000.
        exec(U("INSERT INTO CFSTORNIIMP (IDIMP, NUMDETTIMP, NUMSTORNOIMP, DTAMOV, IMPVAR) VALUES (1, 1, 2, '2031-07-01', 800)"));
        // Reported as an economy of its own and not netted from the opening residue, which stays
        // 7000 with 1000 beside it.
        exec(U("INSERT INTO CFSTORNIIMP (IDIMP, NUMDETTIMP, NUMSTORNOIMP, DTAMOV, IDTIPOVAR, IMPVAR) VALUES (5, 1, 1, '2031-02-01', 8901, 1000)"));

        // Has to precede order 20 and 21, which refer to liquidation 10.
        liquidation(10, 1, "2031-04-01", 40000);
        // Liquidated on the residue: 7000 - 1000 - 2500 leaves 3500 still to liquidate.
        liquidation(11, 5, "2031-02-05", 2500);
        // The one order of the year's own commitments that counts at the date: 107000 - 30000
        // gives the 77000 still payable.
        order(20, 10, 1, "2031-05-01", 30000);
        order(21, 10, 1, "2031-08-01", 5000); // after the date
        // Paid before 2031 began, so it lowers the residue carried into the year: 10000 - 3000 =
        // 7000. It does not appear among the payments of 2031.
        order(22, 0, 5, "2030-12-01", 3000);  // the residue's order of its own year
        // Paid on the residue without a liquidation: 7000 - 1000 - 2000 leaves 4000 to pay.
        order(23, 0, 5, "2031-02-10", 2000);

        // The revenue side: 50000 assessed on 9103 and 20000 collected, each with one detail row.
        // It must not show in the expenditure ledger.
        exec(U("INSERT INTO CFACCERTAMENTI (IDACC, ESER, NUMACC, DTAACC, IDCAPITOLO, IMPINI) VALUES (30, 2031, 1, '2031-01-15', 9103, 50000)"));
        exec(U("INSERT INTO CFDETTACCERTAMENTI (IDACC, NUMDETTACC, DTAMOV, IMPINI) VALUES (30, 1, '2031-01-15', 50000)"));
        exec(U("INSERT INTO CFREVERSALI (IDREV, ESER, NUMREV, DTAREV, IDACC, IDCAPITOLO, IMPINI) VALUES (40, 2031, 1, '2031-03-01', 30, 9103, 20000)"));
        exec(U("INSERT INTO CFDETTREVERSALI (IDREV, NUMDETTREV, IDACC, NUMDETTACC, DTAMOV, IMPINI) VALUES (40, 1, 30, 1, '2031-03-01', 20000)"));
    }
    // Writes head and detail together, always in year 2031 and with the id as number. The detail
    // points to detail 1 of the commitment, so `commitment` must be one that has it.
    void liquidation(int id, int commitment, const char* date, qint64 amount)
    {
        exec(U("INSERT INTO CFLIQUIDAZIONI (IDLIQ, ESER, NUMLIQ, DTALIQ, IDIMP, IMPINI) VALUES (?, 2031, ?, ?, ?, ?)"), {id, id, U(date), commitment, amount});
        exec(U("INSERT INTO CFDETTLIQUIDAZIONI (IDLIQ, NUMDETTLIQ, IDIMP, NUMDETTIMP, DTAMOV, IMPINI) VALUES (?, 1, ?, 1, ?, ?)"),
             {id, commitment, U(date), amount});
    }
    // `liquidation` 0: an order straight on the commitment
    void order(int id, int liquidation, int commitment, const char* date, qint64 amount)
    {
        // Without a liquidation both the liquidation id and its detail number are written as NULL,
        // not as 0.
        const QVariant liq = liquidation ? QVariant(liquidation) : QVariant();
        // The year of the order comes from the first four characters of its date, so "2030-12-01"
        // is stored under 2030. The date must therefore be in ISO form.
        exec(U("INSERT INTO CFMANDATI (IDMAND, ESER, NUMMAND, DTAMAND, IDLIQ, IDIMP, IMPINI, OGGETTO) VALUES (?, ?, ?, ?, ?, ?, ?, 'Pagamento')"),
             {id, QString::fromLatin1(date).left(4).toInt(), id, U(date), liq, commitment, amount});
        exec(U("INSERT INTO CFDETTMANDATI (IDMAND, NUMDETTMAND, IDLIQ, NUMDETTLIQ, IDIMP, NUMDETTIMP, DTAMOV, IMPINI) VALUES (?, 1, ?, ?, ?, 1, ?, ?)"),
             {id, liq, liquidation ? QVariant(1) : QVariant(), commitment, U(date), amount});
    }
    // The arguments as text, the way the call takes them, so that malformed years, chapters and
    // dates can be passed too. The defaults take the expenditure chapters of 2031 over the whole
    // range, moved or not, at 30 June 2031. Unlike the seed dates, the reference date is written
    // day first.
    struct Args {
        const char* app = "S";
        const char* year = "2031";
        const char *capFrom = "0", *capTo = "99999999", *artFrom = "0", *artTo = "999";
        const char *uebFrom = "", *uebTo = "";
        const char* moved = "E";
        const char* date = "30/06/2031";
    };
    // Positions matter: the arguments go in the order the function expects, and the two question
    // marks at the end hold the places where the view names come back. Without a session the
    // fixture's own is used.
    CallResult ledger(const Args& a, const QString& session = QString())
    {
        return ExecuteCall(body->connection(), body->bodyUser(), U("pkControlli"), U("fnVWMastro"),
                           {U(a.app), U(a.year), U(a.capFrom), U(a.capTo), U(a.artFrom), U(a.artTo), U(a.uebFrom), U(a.uebTo), U(a.moved),
                            U(a.date), session.isEmpty() ? body->sessionText() : session, U("?"), U("?")});
    }
};

// Compares whole rows, so one wrong total or one extra movement is seen. Chapters 9102 and 9104
// have no movements and must still be listed, with zeros and the full 206000 available.
TEST_F(LedgerViewsDb, ExpenditureLedgerStandsAtTheReferenceDate)
{
    const CallResult r = ledger({});
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    // The chapter view and the movement view. An empty name would break the statements below,
    // hence the assertions before them.
    const QString h = r.values.at(11), d = r.values.at(12);
    ASSERT_FALSE(h.isEmpty());
    ASSERT_FALSE(d.isEmpty());
    // committed: 100000 + 5000 and the one annulled only later; liquidated 40000; the order of August left out;
    // residue: 10000 less the 3000 paid in 2030, 1000 taken back, 2500 liquidated and 2000 paid in the year
    EXPECT_EQ(Lines(rows(U("SELECT IDCAPITOLO, STANZINI, VARIAZIONI, ASSESTATO, IMPIMPCAP, DISPIMP, IMPLIQCAP, IMPMANDCAP, DISPMAND, "
                     "RESCAPS, ECONOMIAS, RESLIQCAPS, RESDISPLIQCAPS, RESMANDCAPS, RESDISPMANDCAPS FROM ") +
                   h + U(" ORDER BY CAP, ART"))),
              Lines({U("9101|200000|6000|206000|107000|99000|40000|30000|77000|7000|1000|2500|3500|2000|4000"),
                     U("9102|200000|6000|206000|0|206000|0|0|0|0|0|0|0|0|0"), U("9104|200000|6000|206000|0|206000|0|0|0|0|0|0|0|0|0")}));
    // the commitment down to its order row, and the commitment without details on its own row; the
    // objects in their languages
    EXPECT_EQ(Lines(rows(U("SELECT CAP, IDIMP, ESER, NUMIMP, COMPRES, IMPINIIMPTESTINIZ, IMPSTORNOTEST, IMPINIIMPTEST, NUMDETTIMP, IMPINIIMPDETT, "
                     "TOTSTORNIDETT, TOTDETTIMP, IDLIQ, NUMLIQ, ImpTestLiq, NumDettLiq, DETTLIQ, IDMAND, NUMMAND, ImpTestMand, NumDettMand, "
                     "DETTMAND, OGGETTO, OGGETTOMAND FROM ") +
                   d + U(" ORDER BY CAP, ART, IDIMP, NUMDETTIMP, IDLIQ, NumDettLiq, IDMAND, NumDettMand"))),
              Lines({U("100|1|2031|1|C|100000|5000|105000|1|100000|5000|105000|10|10|40000|1|40000|20|20|30000|1|30000|Fornitura‡‡‡|Pagamento‡‡‡"),
                           U("100|4|2031|4|C|2000|0|2000|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|Fornitura‡‡‡|‡‡‡")}));
}

TEST_F(LedgerViewsDb, AnOrderStraightOnACommitmentIsListedUnderItsDetail)
{
    // Liquidation 0 writes an order that refers to commitment 1 alone.
    order(24, 0, 1, "2031-05-15", 15000);
    order(25, 0, 1, "2031-07-15", 1000); // after the date
    const CallResult r = ledger({});
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    // 30000 through the liquidation plus 15000 paid directly; the 1000 of July stays out.
    EXPECT_EQ(rows(U("SELECT IMPMANDCAP FROM ") + r.values.at(11) + U(" WHERE IDCAPITOLO = 9101")), QStringList{U("45000")});
    // the liquidated order as before, the direct one beside it, the detail's variations on both
    EXPECT_EQ(Lines(rows(U("SELECT IDIMP, NUMDETTIMP, COALESCE(IDLIQ, 0), IDMAND, NUMMAND, NumDettMand, DETTMAND, TOTDETTIMP FROM ") + r.values.at(12) +
                         U(" WHERE IDIMP = 1 ORDER BY IDMAND"))),
              Lines({U("1|1|10|20|20|1|30000|105000"), U("1|1|0|24|24|1|15000|105000")}));
    // Row numbers must not repeat within a session, even when one commitment detail yields several
    // rows.
    EXPECT_EQ(count(U("SELECT COUNT(DISTINCT NUMRIGA) FROM CFMASTROMOV WHERE CODSES = ?"), {body->sessionText().toLongLong()}),
              count(U("SELECT COUNT(*) FROM CFMASTROMOV WHERE CODSES = ?"), {body->sessionText().toLongLong()}));
}

// Revenue uses the same chapter columns: the assessed amount stands in IMPIMPCAP and the collected
// one in IMPMANDCAP. So 206000 - 50000 = 156000 can still be assessed and 50000 - 20000 = 30000
// collected, while the liquidated column stays 0.
TEST_F(LedgerViewsDb, RevenueLedgerHasAssessmentsAndCollections)
{
    Args a;
    a.app = "E";
    const CallResult r = ledger(a);
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    EXPECT_EQ(rows(U("SELECT IDCAPITOLO, IMPIMPCAP, DISPIMP, IMPLIQCAP, IMPMANDCAP, DISPMAND FROM ") + r.values.at(11)),
              QStringList{U("9103|50000|156000|0|20000|30000")});
    EXPECT_EQ(rows(U("SELECT CAP, IDACC, NUMACC, NUMDETTACC, TOTDETTIMP, IDREV, NUMREV, NumDettRev, DETTREV FROM ") + r.values.at(12)),
              QStringList{U("10|30|1|1|50000|40|1|1|20000")});
}

TEST_F(LedgerViewsDb, RangeAndMovedChooseTheChapters)
{
    // Chapter and article bound the range as a pair, not separately: from 100/1 to 200/0 takes
    // 9102 (100/1) and 9104 (200/0) but not 9101 (100/0), although the first article is greater
    // than the last. For `moved`, S keeps the chapters with movements, N those without, and E
    // both.
    const struct {
        const char *capFrom, *capTo, *artFrom, *artTo, *uebFrom, *uebTo, *moved;
        const char* chapters; // IDCAPITOLO in order
        int movements;
    } cases[] = {
        {"0", "99999999", "0", "999", "", "", "E", "9101 9102 9104", 2},
        {"100", "200", "1", "0", "", "", "E", "9102 9104", 0},
        {"100", "100", "0", "0", "", "", "E", "9101", 2},
        {"0", "99999999", "0", "999", "", "", "S", "9101", 2},
        {"0", "99999999", "0", "999", "", "", "N", "9102 9104", 0},
        {"", "", "", "", "0102", "0201", "E", "9102 9104", 0},
        {"", "", "", "", "0101", "0101", "E", "9101", 2},
        {"300", "400", "0", "0", "", "", "E", "", 0},
    };
    // The calls share one session, so each must replace the rows of the one before; otherwise the
    // counts would grow from case to case.
    for (const auto& k : cases) {
        Args a;
        a.capFrom = k.capFrom, a.capTo = k.capTo, a.artFrom = k.artFrom, a.artTo = k.artTo, a.uebFrom = k.uebFrom, a.uebTo = k.uebTo;
        a.moved = k.moved;
        const CallResult r = ledger(a);
        // A range that meets no chapter, such as 300 to 400, is no error: the call succeeds and
        // still names two views, which are empty.
        ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
        ASSERT_FALSE(r.values.at(11).isEmpty());
        ASSERT_FALSE(r.values.at(12).isEmpty());
        EXPECT_EQ(rows(U("SELECT IDCAPITOLO FROM ") + r.values.at(11) + U(" ORDER BY IDCAPITOLO")).join(U(" ")), U(k.chapters))
            << k.capFrom << "/" << k.artFrom << "-" << k.capTo << "/" << k.artTo << " " << k.uebFrom << "-" << k.uebTo << " " << k.moved;
        // The two movements are commitments 1 and 4, both on 9101, so the count is 2 exactly when
        // that chapter is chosen.
        EXPECT_EQ(rows(U("SELECT COUNT(*) FROM ") + r.values.at(12)), QStringList{QString::number(k.movements)}) << k.chapters;
    }
}

TEST_F(LedgerViewsDb, EachSessionHasItsOwnViewsUntilDropped)
{
    // A second session on the same connection, whose views must neither disturb nor follow those
    // of the first.
    const QString other = QString::number(body->openSession(U("ADMIN"), U("ALTRO")));
    Args narrow;
    // Chapter 200 alone, so this session sees one chapter where the first sees three.
    narrow.capFrom = "200", narrow.capTo = "200";
    const CallResult mine = ledger({});
    const CallResult theirs = ledger(narrow, other);
    ASSERT_EQ(mine.result, 1) << mine.errDiag.toStdString();
    ASSERT_EQ(theirs.result, 1) << theirs.errDiag.toStdString();
    EXPECT_NE(mine.values.at(11), theirs.values.at(11));
    EXPECT_NE(mine.values.at(12), theirs.values.at(12));
    // Read after the second call, which shows that the narrower ledger did not overwrite the
    // first.
    EXPECT_EQ(rows(U("SELECT COUNT(*) FROM ") + mine.values.at(11)), QStringList{U("3")});
    EXPECT_EQ(rows(U("SELECT COUNT(*) FROM ") + mine.values.at(12)), QStringList{U("2")});
    EXPECT_EQ(rows(U("SELECT COUNT(*) FROM ") + theirs.values.at(11)), QStringList{U("1")});

    // Drops by session code: the views go, and with them the session's rows in the two tables
    // checked below.
    ASSERT_EQ(ExecuteCall(body->connection(), body->bodyUser(), U("pkUtilityCont"), U("fnDropVw"), {body->sessionText()}).result, 1);
    SqlRunner sql(body->connection());
    EXPECT_FALSE(sql.viewExists(mine.values.at(11)));
    EXPECT_FALSE(sql.viewExists(mine.values.at(12)));
    for (const char* table : {"CFMASTROCAP", "CFMASTROMOV"})
        EXPECT_EQ(count(U("SELECT COUNT(*) FROM %1 WHERE CODSES = ?").arg(U(table)), {body->sessionText().toLongLong()}), 0) << table;
    EXPECT_TRUE(sql.viewExists(theirs.values.at(11)));
    // Reading the view, not just finding it, shows that its rows were left in place as well.
    EXPECT_EQ(rows(U("SELECT COUNT(*) FROM ") + theirs.values.at(11)), QStringList{U("1")});
}

TEST_F(LedgerViewsDb, BadArgumentsAreRefused)
{
    // Each case starts from valid defaults and spoils one thing, so the message can be tied to
    // that argument. Only the start of the diagnostic is compared.
    struct Case {
        Args args;
        const char* message; // the start of the diagnostic
    };
    std::vector<Case> cases;
    // Takes `change` as auto because each lambda has a type of its own.
    const auto add = [&](auto change, const char* message) {
        Args a;
        change(a);
        cases.push_back({a, message});
    };
    add([](Args& a) { a.app = ""; }, "Appartenenza non valida");
    add([](Args& a) { a.app = "X"; }, "Appartenenza non valida");
    add([](Args& a) { a.year = ""; }, "L'esercizio è obbligatorio");
    add([](Args& a) { a.year = "20x1"; }, "Esercizio non valido");
    // A number is not enough: a two-digit year is refused as well.
    add([](Args& a) { a.year = "31"; }, "Esercizio non valido");
    add([](Args& a) { a.capFrom = "dieci"; }, "Capitolo non valido");
    add([](Args& a) { a.artTo = "-1"; }, "Articolo non valido");
    add([](Args& a) { a.artTo = ""; }, "Indicare capitolo e articolo");
    add([](Args& a) { a.capFrom = "200", a.capTo = "100"; }, "Il capitolo di inizio segue");
    // With equal chapters the articles decide the order, so 100/2 to 100/1 runs backwards.
    add([](Args& a) { a.capFrom = "100", a.capTo = "100", a.artFrom = "2", a.artTo = "1"; }, "Il capitolo di inizio segue");
    // The defaults already hold a chapter range, so adding budget codes gives both at once. The
    // two ways of choosing exclude each other, and the next case shows that one of them is
    // required.
    add([](Args& a) { a.uebFrom = "0101", a.uebTo = "0201"; }, "Indicare l'intervallo dei capitoli oppure");
    add([](Args& a) { a.capFrom = a.capTo = a.artFrom = a.artTo = ""; }, "Indicare l'intervallo dei capitoli oppure");
    add([](Args& a) { a.capFrom = a.capTo = a.artFrom = a.artTo = "", a.uebFrom = "0101"; }, "Indicare il codice di bilancio");
    add([](Args& a) { a.capFrom = a.capTo = a.artFrom = a.artTo = "", a.uebFrom = "0201", a.uebTo = "0101"; }, "Il codice di bilancio di inizio");
    add([](Args& a) { a.moved = "T"; }, "Capitoli movimentati non valido");
    add([](Args& a) { a.date = ""; }, "La data di riferimento è obbligatoria");
    // Well formed, but February has no 31st day.
    add([](Args& a) { a.date = "31/02/2031"; }, "Data non valida");
    for (const Case& k : cases) {
        const CallResult r = ledger(k.args);
        EXPECT_EQ(r.result, 0) << k.message;
        EXPECT_TRUE(r.errDiag.startsWith(U(k.message))) << k.message << ": " << r.errDiag.toStdString();
    }
    // Counted over all sessions: a refused call must not leave chapter rows behind.
    EXPECT_EQ(count(U("SELECT COUNT(*) FROM CFMASTROCAP")), 0);
}

} // namespace
