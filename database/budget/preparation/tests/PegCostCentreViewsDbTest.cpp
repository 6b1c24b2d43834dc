// The plan by cost centre: each centre's share of a chapter with what its movement details hold, the
// range and side chosen, the year before beside the current one, and rows that stay with their session
// until its views are dropped.

#include "database/budget/preparation/tests/PreparationDbFixture.h"
#include "database/engine/Call.h"

using namespace corvan;
using namespace corvan::db;

namespace {

// Calls the two prints by cost centre and reads back the rows they leave in the database. The
// fixture inserts chapters, their shares by centre and a few movements, and the tests compare
// figures worked out by hand with what the views return. One call hands back the name of a view
// made for the session; the other fills a view with a fixed name, whose rows are told apart by
// session code. A print has to run before its view is read, and dropping a session's views ends
// that session's rows.
QString U(const char* s) { return QString::fromUtf8(s); }
constexpr int kYear = 2031;

class PegCostCentreViewsDb : public corvan::db::testing::PreparationDb {
protected:
    void SetUp() override
    {
        PreparationDb::SetUp();
        // Chapters store CODCDR, so the code is looked up from centre number 2 instead of being
        // fixed here; the view's own CODCDR column is expected to read 2.
        const QVariant centre = SqlRunner(body->connection()).scalar(U("SELECT MIN(CODCDR) FROM CFCENTRIRESPONSABILITA WHERE NUMCDR = 2"));
        const struct {
            int id, year;
            const char* app;
            int cap, art;
        } chapters[] = {
            {9201, kYear, "S", 100, 0}, {9202, kYear, "S", 200, 3}, {9203, kYear, "E", 10, 0}, {9204, kYear - 1, "S", 100, 0},
        };
        // The chapters' own STANZINI, VARAUM and VARDIM are zero, so an amount in a view can come
        // from the shares or the movements but not from the chapter itself.
        for (const auto& c : chapters)
            exec(U("INSERT INTO CFCAPITOLIPEG (IDCAPITOLO, ESER, APP, CAP, ART, UEB, CODCDR, CODTIT, STANZINI, VARAUM, VARDIM) "
                   "VALUES (?, ?, ?, ?, ?, '0101', ?, '1', 0, 0, 0)"),
                 {c.id, c.year, U(c.app), c.cap, c.art, centre});
        // IMPSTA + IMPVARAUM - IMPVARDIM gives the expected ATTUALE: 100000 + 20000 - 5000 =
        // 115000 for centre 0001 of chapter 100, and 80000 + 4000 = 84000 for the same pair the
        // year before.
        const struct {
            int chapter;
            const char* cdc;
            qint64 sta, aum, dim;
        } shares[] = {
            {9201, "0001", 100000, 20000, 5000}, {9201, "0002", 50000, 0, 0}, {9202, "0003", 7000, 0, 0},
            {9203, "0001", 300000, 0, 1000},     {9204, "0001", 80000, 4000, 0},
        };
        for (const auto& s : shares)
            exec(U("INSERT INTO CFPEGPERCDC (IDCAPITOLO, CODCDC, IMPSTA, IMPVARAUM, IMPVARDIM) VALUES (?, ?, ?, ?, ?)"),
                 {s.chapter, U(s.cdc), s.sta, s.aum, s.dim});
        // a commitment of chapter 100 with details on two centres, one annulled, and an order on centre 0001
        exec(U("INSERT INTO CFIMPEGNI (IDIMP, ESER, IDCAPITOLO, IMPINI, DTAANN) VALUES (1, ?, 9201, 40000, NULL), (2, ?, 9201, 9000, '2031-03-01')"),
             {kYear, kYear});
        // Commitment 1 is split as 30000 + 10000 = 40000, and each part must reach its own centre.
        // The 9000 of commitment 2 also falls on centre 0001: if it were counted, ACCIMP there
        // would be 39000 instead of 30000.
        exec(U("INSERT INTO CFDETTIMPEGNI (IDIMP, NUMDETTIMP, CODCDC, IMPINI) VALUES (1, 1, '0001', 30000), (1, 2, '0002', 10000), (2, 1, '0001', 9000)"));
        exec(U("INSERT INTO CFMANDATI (IDMAND, ESER, IDCAPITOLO, IDIMP, IMPINI) VALUES (1, ?, 9201, 1, 12000)"), {kYear});
        // The order uses part of detail 1 of commitment 1, so DISPREVMAND for centre 0001 is 30000
        // - 12000 = 18000.
        exec(U("INSERT INTO CFDETTMANDATI (IDMAND, NUMDETTMAND, IDIMP, NUMDETTIMP, CODCDC, IMPINI) VALUES (1, 1, 1, 1, '0001', 12000)"));
        // On side E this takes the commitment's part: 299000 - 250000 = 49000 is left. Nothing is
        // inserted against it, so REVMAND stays 0 and DISPREVMAND is the whole 250000.
        exec(U("INSERT INTO CFACCERTAMENTI (IDACC, ESER, IDCAPITOLO, IMPINI) VALUES (1, ?, 9203, 250000)"), {kYear});
        exec(U("INSERT INTO CFDETTACCERTAMENTI (IDACC, NUMDETTACC, CODCDC, IMPINI) VALUES (1, 1, '0001', 250000)"));
    }
    // Arguments go by position and the returned values keep the same positions: the "?" in seventh
    // place comes back as the view name at index 6. An argument added before it would shift the
    // index that the tests read. The year is text so that malformed years can be passed too.
    CallResult current(qint64 session, const char* from = "", const char* to = "", const char* side = "", const QString& year = QString::number(kYear))
    {
        return ExecuteCall(body->connection(), body->bodyUser(), U("PKCONTSTAMPA"), U("fnVwPRNPEGPerCDC"),
                           {year, U(from), U(to), U(side), QString::number(session), U("N"), U("?")});
    }
    // Has no output argument, because its rows are read through a view with a fixed name. The year
    // passed is the current one; the call finds the year before by itself.
    CallResult previous(qint64 session, const char* from = "", const char* to = "", const char* side = "")
    {
        return ExecuteCall(body->connection(), body->bodyUser(), U("PKCONTSTAMPA"), U("fnCFStpPEGCDCPrec"),
                           {QString::number(kYear), U(from), U(to), U(side), QString::number(session)});
    }
    // Picks one session's rows out of the fixed view by the first column, then cuts that column
    // off so that expected rows need not contain a session code.
    QStringList previousRows(qint64 session)
    {
        QStringList out;
        // The separator is part of the prefix: without it session 1 would also match the rows of
        // session 12. Sorting by ID keeps the print's own order within a session.
        for (const QString& r : rows(U("SELECT CODSES, CODCDC, APP, CAP, ART, ATTUALEPREC, ATTUALE, IMPSTA FROM VWPRNCFSTPPEGCDCPREC ORDER BY CODSES, ID")))
            if (r.startsWith(QString::number(session) + U("|")))
                out << r.section(QLatin1Char('|'), 1);
        return out;
    }
};

TEST_F(PegCostCentreViewsDb, EachCentresShareWithWhatItsDetailsHold)
{
    const CallResult r = current(body->sessionCode());
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    const QString view = r.values.at(6);
    EXPECT_EQ(view, U("VWPRNPEGPERCDC_") + body->sessionText());
    // ordered by centre, side, chapter; the annulled commitment counts for nothing
    EXPECT_EQ(rows(U("SELECT CODCDC, APP, CAP, ART, CODRESP, CODCDR, IMPSTA, ATTUALE, DISPONIBILITA, ACCIMP, REVMAND, DISPREVMAND FROM ") + view +
                   U(" ORDER BY ID")),
              (QStringList{U("0001|E|10|0|0001|2|300000|299000|49000|250000|0|250000"),
                           U("0001|S|100|0|0001|2|100000|115000|85000|30000|12000|18000"),
                           U("0002|S|100|0|0002|2|50000|50000|40000|10000|0|10000"), U("0003|S|200|3|0003|2|7000|7000|7000|0|0|0")}));
    // the description's language versions joined, as the print's language columns read them
    EXPECT_TRUE(value(U("SELECT DESCDC FROM ") + view + U(" WHERE CODCDC = '0003'")).startsWith(U("Mensa scolastica‡Schulmensa‡")));
    EXPECT_EQ(count(U("SELECT COUNT(*) FROM ") + view + U(" WHERE ESER = ?"), {kYear - 1}), 0) << "the year before is not printed";
}

TEST_F(PegCostCentreViewsDb, RangeAndSideChooseTheRows)
{
    // The current year has four shares: two on centre 0001 (E 10 and S 100), one each on 0002 and
    // 0003. So a range up to 0001 gives 2 rows and side S gives 3. The code "2" must find 0002, a
    // lower-case side counts as upper-case, and a range without centres succeeds with an empty
    // view.
    const struct {
        const char *from, *to, *side;
        qint64 rows;
    } cases[] = {
        {"0002", "0003", "", 2}, {"2", "2", "", 1}, {"", "0001", "", 2}, {"", "", "E", 1}, {"", "", "s", 3}, {"0004", "", "", 0},
    };
    for (const auto& k : cases) {
        const CallResult r = current(body->sessionCode(), k.from, k.to, k.side);
        ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
        EXPECT_EQ(count(U("SELECT COUNT(*) FROM ") + r.values.at(6)), k.rows) << k.from << "-" << k.to << " " << k.side;
    }
    // The first element fixes the type, and the bare braces after it take the same one. A
    // malformed year or an unknown side must fail with a message, since an empty view would look
    // like a plan without rows.
    for (const auto& [year, side] : {std::pair{"", ""}, {"31", ""}, {"abcd", ""}, {"2031", "X"}}) {
        const CallResult r = current(body->sessionCode(), "", "", side, U(year));
        EXPECT_EQ(r.result, 0) << year << side;
        EXPECT_FALSE(r.errDiag.isEmpty());
    }
}

TEST_F(PegCostCentreViewsDb, WithTheYearBeforeTheSameChapterAndCentre)
{
    const CallResult r = previous(body->sessionCode());
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    // chapter 100 of centre 0001 had 84000 the year before; no other share had a chapter then
    EXPECT_EQ(previousRows(body->sessionCode()), (QStringList{U("0001|E|10|0|0|299000|300000"), U("0001|S|100|0|84000|115000|100000"),
                                                             U("0002|S|100|0|0|50000|50000"), U("0003|S|200|3|0|7000|7000")}));
    // The same session prints again with a narrower choice: the single row left shows that the
    // four of the first run were replaced.
    ASSERT_EQ(previous(body->sessionCode(), "0001", "0001", "S").result, 1);
    EXPECT_EQ(previousRows(body->sessionCode()), QStringList{U("0001|S|100|0|84000|115000|100000")});
    EXPECT_EQ(previous(body->sessionCode(), "", "", "Z").result, 0);
}

TEST_F(PegCostCentreViewsDb, TwoSessionsAtOnceEachWithItsOwnRowsUntilDropped)
{
    const qint64 mine = body->sessionCode();
    const qint64 other = body->openSession(U("ADMIN"), U("ALTRO"));
    // The two ranges share no centre, so rows leaking from one session into the other would raise
    // a count above 2.
    const CallResult a = current(mine, "0001", "0001");
    const CallResult b = current(other, "0002", "0003");
    ASSERT_EQ(a.result, 1);
    ASSERT_EQ(b.result, 1);
    // Here both sessions write behind the same fixed view, with one row for side E and three for
    // side S.
    ASSERT_EQ(previous(mine, "", "", "E").result, 1);
    ASSERT_EQ(previous(other, "", "", "S").result, 1);
    // a second print replaces the session's rows instead of adding to them
    ASSERT_EQ(current(mine, "0001", "0001").result, 1);
    ASSERT_EQ(previous(mine, "", "", "E").result, 1);
    EXPECT_EQ(count(U("SELECT COUNT(*) FROM ") + a.values.at(6)), 2);
    EXPECT_EQ(count(U("SELECT COUNT(*) FROM ") + b.values.at(6)), 2);
    EXPECT_EQ(previousRows(mine).size(), 1);
    EXPECT_EQ(previousRows(other).size(), 3);

    const CallResult dropped = ExecuteCall(body->connection(), body->bodyUser(), U("pkUtilityCont"), U("fnDropVw"), {QString::number(mine)});
    ASSERT_EQ(dropped.result, 1) << dropped.errDiag.toStdString();
    EXPECT_FALSE(SqlRunner(body->connection()).viewExists(a.values.at(6)));
    // Removing the view is not enough: its rows sit in a table keyed by CODSES and would otherwise
    // stay behind.
    EXPECT_EQ(count(U("SELECT COUNT(*) FROM CFPRNPEGCDC WHERE CODSES = ?"), {mine}), 0);
    EXPECT_TRUE(previousRows(mine).isEmpty());
    EXPECT_EQ(count(U("SELECT COUNT(*) FROM ") + b.values.at(6)), 2);
    EXPECT_EQ(previousRows(other).size(), 3);
    EXPECT_TRUE(SqlRunner(body->connection()).viewExists(U("VWPRNCFSTPPEGCDCPREC"))) << "the fixed view stays";
}

} // namespace
