// The chapter overview's selection: which chapters each filter keeps, the figures of a chapter on
// competence and on residual items, and that two sessions never see each other's lists.
//
// Chapters of 2031 (and one of 2030), on their own so the demo rows do not count:
//     9001 S cap 900/1, title 1, function 01, service 02, intervention 03, item ITEM1, FPV, centre 1
//          (manager 0001), unit 0101.1.101; commitment 8001 of 500,00 + 10,00 varied, annulled 8002,
//          liquidation 300,00, payment order 100,00, invoice financed 70,00
//     9002 S cap 900/2, title 2, function 05, covered by FPV, centre 2 (manager 0002), unit 0103.1.103
//     9003 E cap 901/1, title 3, category 01, resource 0100; assessment 300,00, collection order 120,00
//     9000 S cap 900/1 of 2030 (the demo body's movements are taken away): commitment 8010 of 400,00 with 150,00 paid in 2030, then 100,00
//          liquidated and 50,00 paid in 2031 (then reduced by 10,00), an order of 2031 annulled and a
//          decrease of 20,00 in 2031; commitment 8011 paid in full in 2030

#include "database/admin/AdminDatabase.h"
#include "database/budget/structure/ChapterPosition.h"
#include "database/expenditure/tests/MovementsDbFixture.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace corvan::db::testing {
namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// Fixture of the chapter overview's tests. SetUp puts the chapters and movements in the tables,
// overview() runs the call on them, and column() and row() read the two views whose names the call
// gives back: the chapters at index 19 of its values, their movements at index 20. Amounts in the
// tables and views are whole cents.
class CastellettoDb : public MovementsDb {
protected:
    static void SetUpTestSuite()
    {
        // This static function hides the base's, so the base's set-up has to be called by name.
        MovementsDb::SetUpTestSuite();
        RegisterAdminDatabase();
    }
    void SetUp() override
    {
        // The base comes first because the lines below need its open database and its subject. The
        // deletes after it go from detail rows to the rows they hang from, orders before
        // liquidations and liquidations before commitments, so no row outlives what it points to.
        MovementsDb::SetUp();
        // the demo body's movements would be residual items too
        for (const char* t : {"CFFATFIN", "CFDETTMANDATI", "CFMANDATI", "CFDETTLIQUIDAZIONI", "CFLIQUIDAZIONI", "CFSTORNIIMP", "CFDETTIMPEGNI",
                              "CFIMPEGNI", "CFDETTREVERSALI", "CFREVERSALI", "CFVARACC", "CFDETTACCERTAMENTI", "CFACCERTAMENTI"})
            SqlRunner(body->connection()).exec(S("DELETE FROM %1").arg(S(t)));
        // A centre is found by its number and its manager together. MIN always returns a row, so
        // with no such centre in the demo data the id is 0, not an error.
        const auto centre = [&](int num, const char* manager) {
            return value(S("SELECT MIN(CODCDR) FROM CFCENTRIRESPONSABILITA WHERE NUMCDR = ? AND CODRESP = ?"), {num, S(manager)}).toLongLong();
        };
        // `v` is taken by value so that the key columns can be added to the caller's fields. They
        // go in last and would replace a field of the same name.
        const auto chapter = [&](int id, int year, const char* app, int cap, int art, QVariantHash v) {
            v.insert(S("IDCAPITOLO"), id);
            v.insert(S("ESER"), year);
            v.insert(S("APP"), S(app));
            v.insert(S("CAP"), cap);
            v.insert(S("ART"), art);
            insert(S("CFCAPITOLIPEG"), v);
        };
        // In cents: 1.000,00 appropriated with 200,00 more and 50,00 less makes 1.150,00, and
        // 800,00 of cash with 10,00 more makes 810,00. The competence test expects these sums.
        chapter(9001, 2031, "S", 900, 1,
                {{S("CODTIT"), S("1")}, {S("CODFNZ"), S("01")}, {S("CODSER"), S("02")}, {S("CODINT"), S("03")}, {S("CODVOCE"), S("ITEM1")},
                 {S("FLFONDOPLUR"), S("S")}, {S("FLCOPFPLUR"), S("N")}, {S("CODCDR"), centre(1, "0001")}, {S("UEB118"), S("0101.1.101")},
                 {S("STANZINI"), qint64(100000)}, {S("VARAUM"), qint64(20000)}, {S("VARDIM"), qint64(5000)}, {S("ASSESTANNPREC"), qint64(90000)},
                 {S("IMPCASSA"), qint64(80000)}, {S("VARAUMCAS"), qint64(1000)}});
        // Title, function, manager, centre and both fund flags differ from those of 9001, so a
        // filter on one of them keeps one chapter and drops the other.
        chapter(9002, 2031, "S", 900, 2,
                {{S("CODTIT"), S("2")}, {S("CODFNZ"), S("05")}, {S("FLCOPFPLUR"), S("S")}, {S("CODCDR"), centre(2, "0002")},
                 {S("UEB118"), S("0103.1.103")}, {S("STANZINI"), qint64(5000)}});
        // The revenue chapter shares centre and manager with 9001, so what keeps the two apart is
        // the side asked for.
        chapter(9003, 2031, "E", 901, 1,
                {{S("CODTIT"), S("3")}, {S("CODCAT"), S("01")}, {S("CODRIS"), S("0100")}, {S("CODCDR"), centre(1, "0001")},
                 {S("STANZINI"), qint64(70000)}});
        // Same number and article as 9001 but a year earlier: the competence overview of 2031 must
        // leave it out, the residual one must find it.
        chapter(9000, 2030, "S", 900, 1, {{S("CODTIT"), S("1")}, {S("CODCDR"), centre(1, "0001")}, {S("STANZINI"), qint64(60000)}});

        // Writes a commitment and its single detail of the same amount. The number is the id less
        // 8000, so 8001 is commitment 1, and without an annulment date DTAANN stays null.
        const auto commitment = [&](int id, int year, int chapterId, qint64 amount, const char* date, const char* annulled = nullptr) {
            insert(S("CFIMPEGNI"), {{S("IDIMP"), id}, {S("ESER"), year}, {S("NUMIMP"), id - 8000}, {S("IDCAPITOLO"), chapterId},
                                    {S("IMPINI"), amount}, {S("DTAIMP"), S(date)}, {S("DTAANN"), annulled ? QVariant(S(annulled)) : QVariant()}});
            insert(S("CFDETTIMPEGNI"), {{S("IDIMP"), id}, {S("NUMDETTIMP"), 1}, {S("IDCREDDEB"), subject.toLongLong()}, {S("IMPINI"), amount}});
        };
        // Writes a payment order and its one detail, which pays detail 1 of the commitment. The
        // order carries the chapter's id itself, so the caller must pass the chapter of that
        // commitment.
        const auto order = [&](int id, int year, int idImp, int chapterId, qint64 amount, const char* date) {
            insert(S("CFMANDATI"), {{S("IDMAND"), id}, {S("ESER"), year}, {S("NUMMAND"), id - 8200}, {S("IDIMP"), idImp},
                                    {S("IDCAPITOLO"), chapterId}, {S("IMPINI"), amount}, {S("DTAMAND"), S(date)}});
            insert(S("CFDETTMANDATI"), {{S("IDMAND"), id}, {S("NUMDETTMAND"), 1}, {S("IDIMP"), idImp}, {S("NUMDETTIMP"), 1},
                                        {S("IDCREDDEB"), subject.toLongLong()}, {S("IMPINI"), amount}});
        };
        const auto liquidation = [&](int id, int year, int idImp, qint64 amount) {
            insert(S("CFLIQUIDAZIONI"), {{S("IDLIQ"), id}, {S("ESER"), year}, {S("NUMLIQ"), id - 8100}, {S("IDIMP"), idImp}, {S("IMPINI"), amount}});
        };
        commitment(8001, 2031, 9001, 50000, "2031-02-01");
        // A variation without a type counts as an increase: the commitment of 500,00 is worth
        // 510,00 from here on.
        insert(S("CFSTORNIIMP"), {{S("IDIMP"), 8001}, {S("NUMDETTIMP"), 1}, {S("NUMSTORNOIMP"), 1}, {S("ESER"), 2031}, {S("IMPVAR"), qint64(1000)}});
        // Annulled a month later: were it counted, the chapter's commitments would come to 710,00.
        commitment(8002, 2031, 9001, 20000, "2031-02-02", "2031-03-01");
        liquidation(8101, 2031, 8001, 30000);
        order(8201, 2031, 8001, 9001, 10000, "2031-04-01");
        insert(S("CFFATFIN"), {{S("IDFATFIN"), 8301}, {S("IDIMP"), 8001}, {S("NUMDETTIMP"), 1}, {S("IMPFIN"), qint64(7000)}});

        // Of these 400,00 the next line pays 150,00 within 2030, so 250,00 are still open when
        // 2031 begins.
        commitment(8010, 2030, 9000, 40000, "2030-05-01");
        order(8210, 2030, 8010, 9000, 15000, "2030-11-01");
        liquidation(8110, 2031, 8010, 10000);
        order(8211, 2031, 8010, 9000, 5000, "2031-02-01");
        // after the end of 2030: a reduction of 10,00 of that order, an annulled order and a decrease of 20,00
        insert(S("CFSTORNIMAND"), {{S("IDMAND"), 8211}, {S("NUMDETTMAND"), 1}, {S("NUMSTORNOMAND"), 1}, {S("ESER"), 2031},
                                   {S("DTAMOV"), S("2031-03-01")}, {S("IMPDIMCOMP"), qint64(1000)}});
        // Written as a good order of 30,00 and annulled by the update after it. If it counted, the
        // orders of 2031 would come to 70,00 net and not to 40,00.
        order(8213, 2031, 8010, 9000, 3000, "2031-02-02");
        SqlRunner(body->connection()).exec(S("UPDATE CFMANDATI SET DTAANN = '2031-02-03' WHERE IDMAND = 8213"));
        // A variation is stored as a positive amount and the flag D of its type makes it a
        // decrease. The test of all variations uses this type again for its own decreases.
        insert(S("CFTIPIVAR"), {{S("IDTIPOVAR"), 8901}, {S("DESTIPOVAR"), S("Riduzione")}, {S("FLTIPOVAR"), S("D")}});
        insert(S("CFSTORNIIMP"), {{S("IDIMP"), 8010}, {S("NUMDETTIMP"), 1}, {S("NUMSTORNOIMP"), 1}, {S("ESER"), 2031}, {S("DTAMOV"), S("2031-03-01")},
                                  {S("IDTIPOVAR"), 8901}, {S("IMPVAR"), qint64(2000)}});
        // Committed and paid for the same 90,00 in 2030: nothing is open at the end of the year,
        // so the residual overview must not list it.
        commitment(8011, 2030, 9000, 9000, "2030-05-02");
        order(8212, 2030, 8011, 9000, 9000, "2030-06-01");

        // The assessment of 300,00 and the collection order of 120,00 below it leave 180,00 to
        // collect, the figure the revenue test looks for.
        insert(S("CFACCERTAMENTI"), {{S("IDACC"), 8501}, {S("ESER"), 2031}, {S("NUMACC"), 1}, {S("IDCAPITOLO"), 9003}, {S("IMPINI"), qint64(30000)},
                                     {S("DTAACC"), S("2031-01-10")}});
        insert(S("CFDETTACCERTAMENTI"), {{S("IDACC"), 8501}, {S("NUMDETTACC"), 1}, {S("IDCREDDEB"), subject.toLongLong()}, {S("IMPINI"), qint64(30000)}});
        insert(S("CFREVERSALI"), {{S("IDREV"), 8601}, {S("ESER"), 2031}, {S("NUMREV"), 1}, {S("IDACC"), 8501}, {S("IDCAPITOLO"), 9003},
                                  {S("IMPINI"), qint64(12000)}, {S("DTAREV"), S("2031-02-10")}});
        insert(S("CFDETTREVERSALI"), {{S("IDREV"), 8601}, {S("NUMDETTREV"), 1}, {S("IDACC"), 8501}, {S("NUMDETTACC"), 1},
                                      {S("IDCREDDEB"), subject.toLongLong()}, {S("IMPINI"), qint64(12000)}});
    }

    // The 21 strings of the call: kind, side, year, then the filters by name.
    CallResult overview(const char* kind, const char* side, const QHash<QString, QString>& filters = {}, qint64 session = 0)
    {
        // The year is always 2031 here, so a test that needs another year, or none, has to write
        // out the call itself.
        QStringList args {S(kind), S(side), S("2031")};
        // The names stand in the order of the call's parameters and must keep it, because the
        // arguments go by position. A filter the caller leaves out becomes an empty string.
        for (const char* name : {"CAP", "ART", "CODRESP", "NUMCDR", "LIV1", "LIV2", "LIV3", "LIV4", "CODVOCE", "CLASS1", "CLASS2", "CLASS3",
                                 "CLASS4"})
            args << filters.value(S(name));
        // The fund flags default to N because the call accepts just S or N. With 3 arguments
        // before them, 13 filters, 2 flags and the session, the two output places fall at 19 and
        // 20.
        args << filters.value(S("FLFPV"), S("N")) << filters.value(S("FLCOPFPV"), S("N")) << kSes << S("?") << S("?");
        return call(S("PKControlli"), S("fnVwFRMCastelletto"), args, session);
    }
    // Reads one column as text, sorted so that it can be compared with a fixed list. View and
    // column names go into the text of the query because SQL cannot bind an identifier.
    QStringList column(const QString& view, const QString& col, const QString& order)
    {
        QStringList out;
        QSqlQuery q = SqlRunner(body->connection()).query(S("SELECT %1 FROM %2 ORDER BY %3").arg(col, view, order));
        while (q.next())
            out << q.value(0).toString();
        return out;
    }
    // Reads the first row that matches, keyed by upper-case column names so that the case the
    // engine reports does not matter. With no match the hash is empty, and its values then read as
    // 0 or as empty text.
    QVariantHash row(const QString& view, const QString& where)
    {
        QVariantHash out;
        QSqlQuery q = SqlRunner(body->connection()).query(S("SELECT * FROM %1 WHERE %2").arg(view, where));
        if (q.next())
            for (int i = 0; i < q.record().count(); ++i)
                out.insert(q.record().fieldName(i).toUpper(), q.value(i));
        return out;
    }
};

TEST_F(CastellettoDb, EachFilterKeepsItsChapters)
{
    // One call and its outcome. A filter that is valid but matches nothing has an empty list
    // without `refused`: the call succeeds and its view has no rows.
    struct Case {
        const char* what;
        const char* side;
        QHash<QString, QString> filters;
        QStringList chapters; // empty with `refused`
        bool refused = false;
    };
    // Filters add up: the two fund flags together keep nothing, since 9001 has one and 9002 the
    // other. The classes are read from the parts of UEB118, so mission 1 with programme 1 finds
    // 0101.1.101 and macro-aggregate 103 finds 0103.1.103. An item needs the levels that place it,
    // title and intervention for expenditure; on revenue it is refused with a title and no
    // category.
    const Case cases[] = {
        {"no filter", "S", {}, {S("9001"), S("9002")}},
        {"chapter and article", "S", {{S("CAP"), S("900")}, {S("ART"), S("2")}}, {S("9002")}},
        {"manager", "S", {{S("CODRESP"), S("0002")}}, {S("9002")}},
        {"responsibility centre", "S", {{S("NUMCDR"), S("1")}}, {S("9001")}},
        {"title", "S", {{S("LIV1"), S("1")}}, {S("9001")}},
        {"function", "S", {{S("LIV2"), S("05")}}, {S("9002")}},
        {"service", "S", {{S("LIV3"), S("02")}}, {S("9001")}},
        {"intervention", "S", {{S("LIV4"), S("03")}}, {S("9001")}},
        {"item with title and intervention", "S", {{S("LIV1"), S("1")}, {S("LIV4"), S("03")}, {S("CODVOCE"), S("ITEM1")}}, {S("9001")}},
        {"item of another title", "S", {{S("LIV1"), S("2")}, {S("LIV4"), S("03")}, {S("CODVOCE"), S("ITEM1")}}, {}},
        {"item without its intervention", "S", {{S("LIV1"), S("1")}, {S("CODVOCE"), S("ITEM1")}}, {}, true},
        {"item without its title", "S", {{S("LIV4"), S("03")}, {S("CODVOCE"), S("ITEM1")}}, {}, true},
        {"mission and programme", "S", {{S("CLASS1"), S("1")}, {S("CLASS2"), S("1")}}, {S("9001")}},
        {"macro-aggregate", "S", {{S("CLASS4"), S("103")}}, {S("9002")}},
        {"multi-year fund", "S", {{S("FLFPV"), S("S")}}, {S("9001")}},
        {"covered by the fund", "S", {{S("FLCOPFPV"), S("S")}}, {S("9002")}},
        {"both fund flags", "S", {{S("FLFPV"), S("S")}, {S("FLCOPFPV"), S("S")}}, {}},
        {"revenue", "E", {}, {S("9003")}},
        {"revenue category and resource", "E", {{S("LIV2"), S("01")}, {S("LIV3"), S("0100")}}, {S("9003")}},
        {"revenue item without its category", "E", {{S("LIV1"), S("3")}, {S("CODVOCE"), S("ITEM1")}}, {}, true},
        {"revenue with the fund flag", "E", {{S("FLFPV"), S("S")}}, {}, true},
        {"revenue with the covered flag", "E", {{S("FLCOPFPV"), S("S")}}, {}, true},
        {"revenue with an intervention", "E", {{S("LIV4"), S("03")}}, {}, true},
        {"a flag that is neither S nor N", "S", {{S("FLFPV"), S("X")}}, {}, true},
        {"a chapter that is not a number", "S", {{S("CAP"), S("9a")}}, {}, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const CallResult r = overview("C", k.side, k.filters);
        // A refusal may be 0 or a negative result, but it must say why. There is no view to read
        // then, so the loop goes on to the next case.
        if (k.refused) {
            EXPECT_LT(r.result, 1);
            EXPECT_FALSE(r.errDiag.isEmpty());
            continue;
        }
        ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
        const QStringList got = column(r.values.value(19), S("IDCAPITOLO"), S("IDCAPITOLO"));
        // the demo body's chapters are of other years
        EXPECT_EQ(got, k.chapters);
    }
}

TEST_F(CastellettoDb, UnknownKindSideOrMissingYearAreRefused)
{
    // A wrong kind with a good side, then a good kind with a wrong side, so that each of the two
    // checks is tried by itself.
    for (const auto& [kind, side] : {std::pair{"X", "S"}, std::pair{"C", "Z"}}) {
        const CallResult r = overview(kind, side);
        EXPECT_EQ(r.result, 0) << kind << side;
    }
    // Written out by hand because overview() always fills in the year. Here the third argument is
    // empty, and the flags are valid so that they are not the reason for the refusal.
    const CallResult r = call(S("PKControlli"), S("fnVwFRMCastelletto"),
                              {S("C"), S("S"), QString(), QString(), QString(), QString(), QString(), QString(), QString(), QString(),
                               QString(), QString(), QString(), QString(), QString(), QString(), S("N"), S("N"), kSes, S("?"), S("?")});
    EXPECT_EQ(r.result, 0);
}

TEST_F(CastellettoDb, CompetenceFiguresAreThoseOfTheMovements)
{
    const CallResult r = overview("C", "S");
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    const QVariantHash c = row(r.values.value(19), S("IDCAPITOLO = 9001"));
    // What is left at each stage is worked out from the commitments: 1.150,00 less 510,00
    // committed leaves 640,00; 510,00 less 300,00 liquidated leaves 210,00; 510,00 less 100,00
    // ordered leaves 410,00.
    const std::pair<const char*, qint64> expected[] = {
        {"STANZIATO", 100000}, {"VARAUM", 20000}, {"VARDIM", 5000}, {"ASSESTATO", 115000}, {"ASSESTANNPREC", 90000},
        {"IMPCASSA", 80000}, {"ASSESTCASSA", 81000},
        // the annulled commitment counts for nothing, the variation counts
        {"TOTIMP", 51000}, {"DISPIMP", 64000}, {"TOTFAT", 7000}, {"TOTLIQ", 30000}, {"DISPLIQ", 21000}, {"TOTMAND", 10000},
        {"DISPMAND", 41000}};
    for (const auto& [col, cents] : expected)
        EXPECT_EQ(c.value(S(col)).toLongLong(), cents) << col;
    EXPECT_EQ(c.value(S("CODFNZ")).toString(), S("01"));
    EXPECT_EQ(c.value(S("CODRESP")).toString(), S("0001"));
    // The macro-aggregate is the last part of UEB118, 0101.1.101, and is compared as a number.
    EXPECT_EQ(c.value(S("CODMACRO")).toInt(), 101);
    EXPECT_EQ(c.value(S("FLFONDOPLUR")).toString(), S("S"));

    // the same totals as the commitment form's budget panel
    const CallResult panel = call(S("pkGestSpeseImp"), S("fnCFImpegniCap"),
                                  {S("9001"), kSes, S("S"), S("?"), S("?"), S("?"), S("?"), S("?"), S("?"), S("?"), S("?"), S("?"), S("?")});
    ASSERT_EQ(panel.result, 1) << panel.errDiag.toStdString();
    // The panel answers in text with a decimal comma, while the view holds cents: 510,00 here is
    // the 51000 of TOTIMP above.
    EXPECT_EQ(panel.values.value(12), S("510,00"));

    const QString movements = r.values.value(20);
    // The annulled 8002 is missing from the list of movements as well as from the totals.
    EXPECT_EQ(column(movements, S("IDIMP"), S("IDIMP")), QStringList {S("8001")});
    const QVariantHash m = row(movements, S("IDIMP = 8001"));
    EXPECT_EQ(m.value(S("IMPINI")).toLongLong(), 51000);
    EXPECT_EQ(m.value(S("IMPVAR")).toLongLong(), 1000);
    // What is left to pay is 510,00 less the order of 100,00. The liquidation of 300,00 does not
    // lower it.
    EXPECT_EQ(m.value(S("IMPRES")).toLongLong(), 41000);
    EXPECT_EQ(m.value(S("NUMIMP")).toInt(), 1);
    // the footers' sums of the chapter view
    EXPECT_EQ(cents(S("SELECT SUM(TOTIMP) FROM %1").arg(r.values.value(19))), 51000);
}

// Every kind of variation and reduction, an annulled liquidation and an order of another year: the
// chapters' figures worked out over all of them at once are those each chapter's panel shows.
TEST_F(CastellettoDb, CompetenceFiguresCountEveryVariationAndReductionAsTheChapterPanels)
{
    // Type 8901 is a decrease, so these 30,00 are taken away; the header variation after it has no
    // type and adds its 5,00. 500,00 + 10,00 - 30,00 + 5,00 = 485,00.
    insert(S("CFSTORNIIMP"), {{S("IDIMP"), 8001}, {S("NUMDETTIMP"), 1}, {S("NUMSTORNOIMP"), 2}, {S("ESER"), 2031}, {S("IDTIPOVAR"), 8901},
                              {S("IMPVAR"), qint64(3000)}});
    insert(S("CFSTORNIIMPTESTATA"), {{S("IDSTORNOIMPTEST"), 1}, {S("IDIMP"), 8001}, {S("IMPSTORNO"), qint64(500)}});
    // A reduction on competence and one on residual items both lower the order: 100,00 - 15,00 -
    // 5,00 = 80,00.
    insert(S("CFSTORNIMAND"), {{S("IDMAND"), 8201}, {S("NUMDETTMAND"), 1}, {S("NUMSTORNOMAND"), 1}, {S("ESER"), 2031},
                               {S("IMPDIMCOMP"), qint64(1500)}, {S("IMPDIMRES"), qint64(500)}});
    // An annulled liquidation: the total must stay at the 300,00 of the first one.
    insert(S("CFLIQUIDAZIONI"), {{S("IDLIQ"), 8102}, {S("ESER"), 2031}, {S("NUMLIQ"), 2}, {S("IDIMP"), 8001}, {S("IMPINI"), qint64(4000)},
                                 {S("DTAANN"), S("2031-05-01")}});
    // The order points to a chapter and a commitment of 2031 but carries 2030 as its own year,
    // which keeps its 60,00 out of the chapter's orders.
    insert(S("CFMANDATI"), {{S("IDMAND"), 8202}, {S("ESER"), 2030}, {S("NUMMAND"), 2}, {S("IDIMP"), 8001}, {S("IDCAPITOLO"), 9001},
                            {S("IMPINI"), qint64(6000)}, {S("DTAMAND"), S("2030-12-01")}});
    // Increase and decrease sit in two columns of one row here, while the header variation below
    // takes its sign from the type: 300,00 + 40,00 - 10,00 - 20,00 = 310,00.
    insert(S("CFVARACC"), {{S("IDACC"), 8501}, {S("NUMDETTACC"), 1}, {S("NUMVARACC"), 1}, {S("ESER"), 2031}, {S("IMPAUMCOMP"), qint64(4000)},
                           {S("IMPDIMRES"), qint64(1000)}});
    insert(S("CFVARACCTESTATA"), {{S("IDVARACCTEST"), 1}, {S("IDACC"), 8501}, {S("IDTIPOVAR"), 8901}, {S("IMPVAR"), qint64(2000)}});
    insert(S("CFSTORNIREV"), {{S("IDREV"), 8601}, {S("NUMDETTREV"), 1}, {S("NUMSTORNOREV"), 1}, {S("ESER"), 2031}, {S("IMPDIMCOMP"), qint64(700)}});

    // Chapter 9002 has no movements and must come out at zero, where a sum over no rows would give
    // null.
    const struct {
        const char* side;
        int chapter;
        const char* column;
        ChapterTotal total;
        qint64 cents;
    } cases[] = {
        // 500,00 with 10,00, a decrease of 30,00 and 5,00 on the header
        {"S", 9001, "TOTIMP", ChapterTotal::Commitments, 48500},
        {"S", 9001, "TOTLIQ", ChapterTotal::Liquidations, 30000},
        // the order of 2031 less its reductions; the one of 2030 is not the chapter's year
        {"S", 9001, "TOTMAND", ChapterTotal::PaymentOrders, 8000},
        {"S", 9002, "TOTIMP", ChapterTotal::Commitments, 0},
        {"S", 9002, "TOTLIQ", ChapterTotal::Liquidations, 0},
        {"S", 9002, "TOTMAND", ChapterTotal::PaymentOrders, 0},
        // 300,00 with 40,00 more less 10,00 on the detail and a decrease of 20,00 on the header
        {"E", 9003, "TOTACC", ChapterTotal::Assessments, 31000},
        {"E", 9003, "TOTREV", ChapterTotal::CollectionOrders, 11300},
    };
    for (const char* side : {"S", "E"}) {
        // One overview covers a single side, so the call is made once for expenditure and once for
        // revenue, and the cases of the other side are skipped.
        const CallResult r = overview("C", side);
        ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
        for (const auto& k : cases) {
            if (S(k.side) != S(side))
                continue;
            EXPECT_EQ(row(r.values.value(19), S("IDCAPITOLO = %1").arg(k.chapter)).value(S(k.column)).toLongLong(), k.cents)
                << k.chapter << " " << k.column;
            // The same figure by the other way: the SQL of one total, run for a single chapter
            // with its id bound. COALESCE turns the null of a chapter without movements into 0.
            EXPECT_EQ(cents(S("SELECT COALESCE((%1), 0)").arg(ChapterTotalSql(k.total)), {k.chapter}), k.cents) << k.chapter << " " << k.column;
        }
    }
}

TEST_F(CastellettoDb, RevenueCompetenceFigures)
{
    const CallResult r = overview("C", "E");
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    const QVariantHash c = row(r.values.value(19), S("IDCAPITOLO = 9003"));
    // The chapter has no variations, so the forecast stays at 700,00. Less 300,00 assessed it
    // leaves 400,00, and 300,00 less 120,00 collected leaves 180,00.
    EXPECT_EQ(c.value(S("ASSESTATO")).toLongLong(), 70000);
    EXPECT_EQ(c.value(S("TOTACC")).toLongLong(), 30000);
    EXPECT_EQ(c.value(S("DISPACC")).toLongLong(), 40000);
    EXPECT_EQ(c.value(S("TOTREV")).toLongLong(), 12000);
    EXPECT_EQ(c.value(S("DISPREV")).toLongLong(), 18000);
    EXPECT_EQ(c.value(S("CODRIS")).toString(), S("0100"));
    const QVariantHash m = row(r.values.value(20), S("IDACC = 8501"));
    EXPECT_EQ(m.value(S("NUMACC")).toInt(), 1);
    EXPECT_EQ(m.value(S("IMPRES")).toLongLong(), 18000);
}

TEST_F(CastellettoDb, ResidualItemsAreThoseStillOpenAtTheEndOfTheYearBefore)
{
    const CallResult r = overview("R", "S");
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    // only the chapter of 2030 carries residual items; the one paid in full in 2030 is not one
    EXPECT_EQ(column(r.values.value(19), S("IDCAPITOLO"), S("IDCAPITOLO")), QStringList {S("9000")});
    EXPECT_EQ(column(r.values.value(20), S("IDIMP"), S("IDIMP")), QStringList {S("8010")});
    const QVariantHash c = row(r.values.value(19), S("IDCAPITOLO = 9000"));
    // The chapter keeps its own year, 2030, although the overview was asked for 2031.
    EXPECT_EQ(c.value(S("ESER")).toInt(), 2030);
    // The residual amount is fixed at the end of 2030: 400,00 less the 150,00 paid by then. The
    // decrease of 2031 does not touch it. Less the 100,00 liquidated in 2031 it leaves 150,00 to
    // liquidate.
    EXPECT_EQ(c.value(S("RESIMP")).toLongLong(), 25000);
    EXPECT_EQ(c.value(S("TOTLIQ")).toLongLong(), 10000);
    EXPECT_EQ(c.value(S("DISPLIQ")).toLongLong(), 15000);
    // the order of 2031 net of its reduction, as the list's "to pay" has it
    EXPECT_EQ(c.value(S("TOTMAND")).toLongLong(), 4000);
    // 250,00 less the 40,00 of the net order. The annulled order of 30,00 does not count.
    EXPECT_EQ(c.value(S("DISPMAND")).toLongLong(), 21000);
    const QVariantHash m = row(r.values.value(20), S("IDIMP = 8010"));
    EXPECT_EQ(m.value(S("RESIDUO")).toLongLong(), 25000);
    // what is still to pay now, after the decrease and the order of 2031 less its reduction
    EXPECT_EQ(m.value(S("IMPRES")).toLongLong(), 19000);
    // The decrease is stored as a positive 20,00 and shown with its sign. It also explains the
    // 190,00 above: 400,00 - 20,00 - 150,00 - 40,00.
    EXPECT_EQ(m.value(S("IMPSTORNO")).toLongLong(), -2000);
    // the same figures as the commitment lists
    const QVariantHash list = row(S("VWFRMCFIMP"), S("IDIMP = 8010"));
    for (const char* col : {"IMPINI", "IMPRES", "IMPSTORNO"})
        EXPECT_EQ(m.value(S(col)).toLongLong(), list.value(S(col)).toLongLong()) << col;
}

TEST_F(CastellettoDb, TwoSessionsKeepTheirOwnLists)
{
    // A second session on the same database, so that the two lists are in place at the same time.
    const qint64 other = body->openSession();
    const CallResult mine = overview("C", "S", {{S("CAP"), S("900")}, {S("ART"), S("1")}});
    ASSERT_EQ(mine.result, 1) << mine.errDiag.toStdString();
    const CallResult theirs = overview("C", "E", {}, other);
    ASSERT_EQ(theirs.result, 1) << theirs.errDiag.toStdString();
    // The sessions get views of different names, and that is how each reads its own rows.
    EXPECT_NE(mine.values.value(19), theirs.values.value(19));
    EXPECT_NE(mine.values.value(20), theirs.values.value(20));
    EXPECT_EQ(column(mine.values.value(19), S("IDCAPITOLO"), S("IDCAPITOLO")), QStringList {S("9001")});
    EXPECT_EQ(column(theirs.values.value(19), S("IDCAPITOLO"), S("IDCAPITOLO")), QStringList {S("9003")});
    EXPECT_EQ(column(mine.values.value(20), S("IDIMP"), S("IDIMP")), QStringList {S("8001")});

    // a new load of one session replaces only its own rows
    ASSERT_EQ(overview("R", "S").result, 1);
    EXPECT_EQ(column(theirs.values.value(19), S("IDCAPITOLO"), S("IDCAPITOLO")), QStringList {S("9003")});
    // Read through the name the first load gave: the session's view keeps its name, and after the
    // new load it shows the residual chapter in place of 9001.
    EXPECT_EQ(column(mine.values.value(19), S("IDCAPITOLO"), S("IDCAPITOLO")), QStringList {S("9000")});

    // dropping a session's views and rows leaves the other's
    ASSERT_EQ(call(S("pkUtilityCont"), S("fnDropVw"), {kSes}).result, 1);
    // Looks in the table under the views, because dropping a view would not by itself show that
    // its rows are gone.
    EXPECT_EQ(cents(S("SELECT COUNT(*) FROM CFCASTCAP WHERE CODSES = ?"), {body->sessionCode()}), 0);
    EXPECT_EQ(column(theirs.values.value(19), S("IDCAPITOLO"), S("IDCAPITOLO")), QStringList {S("9003")});
}

TEST_F(CastellettoDb, AUserBoundToManagersMustChooseOneOfThem)
{
    // The binding is made for the user, not for the session, so the user is looked up from the
    // session's row.
    const qint64 user = value(S("SELECT IDRUTENTE FROM CFSESSIONI WHERE CODSESSIONE = ?"), {body->sessionCode()}).toLongLong();
    // Binds the user to manager 2. The binding holds the code as a number while the filter brings
    // the text 0002, and the two must be taken as the same manager.
    insert(S("CFUTENTIPERS"), {{S("IDUTENTEPERS"), 77}, {S("IDRUTENTE"), user}, {S("TIPOPERS"), S("FILTRORESP")}, {S("CODRESP"), 2}});
    // No manager, somebody else's and a text that is not a number: a bound user gets no list from
    // them, not even a shorter one.
    for (const char* manager : {"", "0001", "abc"}) {
        const CallResult r = overview("C", "S", {{S("CODRESP"), S(manager)}});
        EXPECT_EQ(r.result, 0) << manager;
    }
    // With the manager the user is bound to, the call passes and keeps that manager's chapter.
    const CallResult r = overview("C", "S", {{S("CODRESP"), S("0002")}});
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    EXPECT_EQ(column(r.values.value(19), S("IDCAPITOLO"), S("IDCAPITOLO")), QStringList {S("9002")});
}

} // namespace
} // namespace corvan::db::testing
