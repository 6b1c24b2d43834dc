// The views of the plan print of a year: the columns the layouts read, each level's appropriation
// summed over its chapters, what is left after the commitments, the side and centre range chosen,
// and views that stay with their session.

#include "database/budget/preparation/tests/PreparationDbFixture.h"
#include "database/engine/Call.h"

#include <QSqlQuery>
#include <QSqlRecord>

using namespace corvan;
using namespace corvan::db;

namespace {

// Runs the plan print for a year and checks the two views it returns, one for spending and one for
// revenue. The fixture inserts five chapters over three centres; a test prints them with a side
// and a centre range, then queries the views by the returned names. Level totals are worked out
// when the print runs, so data must be changed before the call. Rows are kept by session until
// that session's views are dropped.
QString U(const char* s) { return QString::fromUtf8(s); }
constexpr int kYear = 2031;

class PegPrintViewsDb : public corvan::db::testing::PreparationDb {
protected:
    void SetUp() override
    {
        PreparationDb::SetUp();
        // Expected sums come from this table. Spending title 1 holds 100000 + 20000 + 7000 =
        // 127000, and its service 01 holds 120000. The levels add the initial appropriations,
        // while ATTUALE includes variations: 100000 + 5000 - 1000 = 104000 for chapter 9001.
        const struct {
            int id;
            const char* app;
            int cap, art, centre;
            const char *tit, *cat, *ser, *intv, *ris;
            qint64 stanzini, varaum, vardim;
            const char* unatantum;
        } chapters[] = {
            {9001, "S", 100, 1, 3, "1", "01", "01", "03", nullptr, 100000, 5000, 1000, "N"},
            {9002, "S", 100, 2, 3, "1", "01", "01", "03", nullptr, 20000, 0, 0, "S"},
            {9003, "S", 200, 0, 2, "1", "01", "02", "03", nullptr, 7000, 0, 0, "N"},
            {9004, "S", 300, 0, 1, "2", "01", "01", "01", nullptr, 1000, 0, 0, "N"},
            {9005, "E", 10, 0, 2, "2", "01", nullptr, nullptr, "0010", 500000, 0, 2500, "N"},
        };
        // The field cat serves both sides: it goes into CODCAT for a revenue chapter and into
        // CODFNZ for a spending one, with null in the other column. Levels given as nullptr become
        // SQL nulls in the same way.
        for (const auto& c : chapters)
            exec(U("INSERT INTO CFCAPITOLIPEG (IDCAPITOLO, ESER, APP, CAP, ART, UEB, CODCDR, CODTIT, CODCAT, CODFNZ, CODSER, CODINT, CODRIS, "
                   "STANZINI, VARAUM, VARDIM, FLUNATANTUM) VALUES (?, ?, ?, ?, ?, '0101', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {c.id, kYear, U(c.app), c.cap, c.art, centre(c.centre), U(c.tit), U(c.app) == U("E") ? QVariant(U(c.cat)) : QVariant(),
                  U(c.app) == U("S") ? QVariant(U(c.cat)) : QVariant(), c.ser ? QVariant(U(c.ser)) : QVariant(),
                  c.intv ? QVariant(U(c.intv)) : QVariant(), c.ris ? QVariant(U(c.ris)) : QVariant(), c.stanzini, c.varaum, c.vardim,
                  U(c.unatantum)});
    }
    QVariant centre(int number)
    {
        return SqlRunner(body->connection()).scalar(U("SELECT MIN(CODCDR) FROM CFCENTRIRESPONSABILITA WHERE NUMCDR = ?"), {number});
    }
    // The two "?" at the end are outputs: index 5 of the returned values is the name of the
    // spending view, index 6 that of the revenue view. Year and centres are text so that malformed
    // ones can be passed.
    CallResult print(const QString& ses, const char* side, const char* from = "", const char* to = "", const QString& year = QString::number(kYear))
    {
        return ExecuteCall(body->connection(), body->bodyUser(), U("PKCONTSTAMPA"), U("fnVwPRNPEG"), {year, U(side), U(from), U(to), ses, U("?"), U("?")});
    }
    // Reads the column names from the query's record. The condition 1 = 0 returns no rows, but the
    // result still describes its columns, so this works on an empty view too.
    QStringList columns(const QString& view)
    {
        QSqlQuery q = SqlRunner(body->connection()).query(U("SELECT * FROM ") + view + U(" WHERE 1 = 0"), {});
        QStringList out;
        for (int i = 0; i < q.record().count(); ++i)
            out << q.record().fieldName(i).toUpper();
        return out;
    }
};

TEST_F(PegPrintViewsDb, ViewsCarryEachLevelsAppropriationAndWhatIsLeft)
{
    // a commitment of the year, one annulled, one of another year
    for (const auto& [id, year, amount, annulled] : {std::tuple{1, kYear, 30000, false}, {2, kYear, 99900, true}, {3, kYear - 1, 500, false}})
        exec(U("INSERT INTO CFIMPEGNI (IDIMP, ESER, IDCAPITOLO, IMPINI, DTAANN) VALUES (?, ?, 9001, ?, ?)"),
             {id, year, amount, annulled ? QVariant(U("2031-02-02")) : QVariant()});
    const CallResult r = print(body->sessionText(), "");
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    const QString spese = r.values.at(5), entrate = r.values.at(6);
    // Compares names and order together, so a column added, renamed or moved in the view breaks
    // this check.
    EXPECT_EQ(columns(spese), U("ID ESER APP UEB CAP ART DESANAGRCAP CODTIT DESTIT STANZINITIT CODFNZ DESFNZ STANZINIFNZ CODSER DESSER STANZINISER "
                                "CODINT DESINT STANZINIINT CODCDR DESCDR CODVOCE DESVOCE SERVCONTOTERZI ATTUALE DISPONIBIMP FLUNATANTUM")
                                  .split(QLatin1Char(' ')));
    EXPECT_EQ(columns(entrate), U("ID ESER APP UEB CAP ART DESANAGRCAP CODTIT DESTIT STANZINITIT CODCAT DESCAT STANZINICAT CODRIS DESRIS STANZINIRIS "
                                  "CODCDR DESCDR CODVOCE DESVOCE SERVCONTOTERZI ATTUALE DISPONIBACC FLUNATANTUM")
                                    .split(QLatin1Char(' ')));
    // title, function, service, intervention (the chapter's own), attuale, left
    EXPECT_EQ(rows(U("SELECT ID, CAP, ART, CODCDR, STANZINITIT, STANZINIFNZ, STANZINISER, STANZINIINT, ATTUALE, DISPONIBIMP, FLUNATANTUM FROM ") + spese +
                   U(" ORDER BY ID")),
              (QStringList{U("9001|100|1|3|127000|127000|120000|100000|104000|74000|N"), U("9002|100|2|3|127000|127000|120000|20000|20000|20000|S"),
                           U("9003|200|0|2|127000|127000|7000|7000|7000|7000|N"), U("9004|300|0|1|1000|1000|1000|1000|1000|1000|N")}));
    // The revenue levels also hold the initial 500000, while the decrease of 2500 shows in ATTUALE
    // and in what is left.
    EXPECT_EQ(rows(U("SELECT ID, STANZINITIT, STANZINICAT, STANZINIRIS, ATTUALE, DISPONIBACC FROM ") + entrate),
              QStringList{U("9005|500000|500000|500000|497500|497500")});
    // a filter on the view keeps the levels' sums over all their chapters
    EXPECT_EQ(rows(U("SELECT ID, STANZINISER FROM ") + spese + U(" WHERE FLUNATANTUM = 'S'")), QStringList{U("9002|120000")});
}

TEST_F(PegPrintViewsDb, AChapterWithoutAnOldItemPrintsTheHarmonisedLevelsOfItsUnit)
{
    // Four levels, with a program under its mission and a macroaggregate under its title; a parent
    // of 0 is stored as null. The codes differ from one another, so a level printed in the wrong
    // column is noticed.
    const struct {
        int id;
        const char* kind;
        int code;
        const char* des;
        int parent;
    } levels[] = {{9901, "MISSIONE", 9, "Missione di prova", 0},
                  {9902, "PROGRAMMA", 8, "Programma di prova", 9901},
                  {9903, "TITOLO", 7, "Titolo di prova", 0},
                  {9904, "MACROAGGREGATO", 706, "Macroaggregato di prova", 9903}};
    for (const auto& l : levels)
        exec(U("INSERT INTO CFCLASSIF118 (ID, APP, TIPO, CODICE, DES, IDPADRE) VALUES (?, 'S', ?, ?, ?, ?)"),
             {l.id, U(l.kind), l.code, U(l.des), l.parent ? QVariant(l.parent) : QVariant()});
    exec(U("INSERT INTO CFANAGRAFICAUEB118 (UEB118, APP, IDCLASS1, IDCLASS2, IDCLASS3, IDCLASS4) VALUES ('9.8.706', 'S', 9901, 9902, 9903, 9904)"));
    // both chapters in the unit; the second keeps its item of the old classification
    exec(U("UPDATE CFCAPITOLIPEG SET UEB118 = '9.8.706' WHERE IDCAPITOLO IN (9003, 9004)"));
    // This item makes the difference: chapter 9004 has the same new unit as 9003 but must keep its
    // old title 2. Chapter 9003 was inserted without CODVOCE and moves to the new levels.
    exec(U("UPDATE CFCAPITOLIPEG SET CODVOCE = '001' WHERE IDCAPITOLO = 9004"));
    const CallResult r = print(body->sessionText(), "S");
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    // the descriptions as a single-language print reads them (the languages' separator taken out)
    QStringList got = rows(U("SELECT ID, CODTIT, DESTIT, STANZINITIT, CODFNZ, DESFNZ, CODSER, DESSER, CODINT, DESINT, STANZINIINT FROM ") +
                           r.values.at(5) + U(" WHERE ID IN (9003, 9004) ORDER BY ID"));
    for (QString& row : got)
        row.remove(QChar(0x2021));
    // For chapter 9003 the old columns carry the new levels: mission 9 in CODTIT, program 8 in
    // CODFNZ, title 7 in CODSER, macroaggregate 706 in CODINT. For 9004 the descriptions are read
    // from the old classification's tables, so the test does not fix their wording.
    EXPECT_EQ(got,
              (QStringList{U("9003|9|Missione di prova|7000|8|Programma di prova|7|Titolo di prova|706|Macroaggregato di prova|7000"),
                           U("9004|2|") + rows(U("SELECT DESTIT FROM CFTITOLI WHERE APP = 'S' AND CODTIT = '2'")).value(0) +
                               U("|1000|01|") + rows(U("SELECT DESCAT FROM CFCATEGORIE WHERE APP = 'S' AND CODTIT = '2' AND CODCAT = '01'")).value(0) +
                               U("|01|") +
                               rows(U("SELECT DESSER FROM CFSERVIZI WHERE APP = 'S' AND CODTIT = '2' AND CODCAT = '01' AND CODSER = '01'")).value(0) +
                               U("|01|") + rows(U("SELECT DESINT FROM CFINTERVENTI WHERE APP = 'S' AND CODTIT = '2' AND CODINT = '01'")).value(0) +
                               U("|1000")}));
    // the old title 1 keeps its sum without the chapter that moved to the mission
    EXPECT_EQ(rows(U("SELECT DISTINCT STANZINITIT FROM ") + r.values.at(5) + U(" WHERE CODTIT = '1'")), QStringList{U("120000")});
}

TEST_F(PegPrintViewsDb, SideAndCentreRangeChooseTheChapters)
{
    // Chapter 100 appears twice because of its two articles. An open end leaves the range
    // unlimited on that side: from 2 drops chapter 300 of centre 1, and up to 2 drops both
    // articles of centre 3. A range without chapters is a success with empty views.
    const struct {
        const char *side, *from, *to;
        const char *spese, *entrate; // chapters, in order
    } cases[] = {
        {"", "", "", "100 100 200 300", "10"},
        {"S", "", "", "100 100 200 300", ""},
        {"e", "", "", "", "10"},
        {"", "2", "", "100 100 200", "10"},
        {"", "", "2", "200 300", "10"},
        {"S", "3", "3", "100 100", ""},
        {"", "4", "9", "", ""},
    };
    for (const auto& k : cases) {
        const CallResult r = print(body->sessionText(), k.side, k.from, k.to);
        ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
        // Both names come back even when a side is left out, so a caller can query either view
        // without checking which side was printed.
        ASSERT_FALSE(r.values.at(5).isEmpty());
        ASSERT_FALSE(r.values.at(6).isEmpty());
        EXPECT_EQ(rows(U("SELECT CAP FROM ") + r.values.at(5) + U(" ORDER BY CAP")).join(U(" ")), U(k.spese)) << k.side << " " << k.from << "-" << k.to;
        EXPECT_EQ(rows(U("SELECT CAP FROM ") + r.values.at(6) + U(" ORDER BY CAP")).join(U(" ")), U(k.entrate)) << k.side << " " << k.from << "-" << k.to;
    }
}

TEST_F(PegPrintViewsDb, EachSessionHasItsOwnViewsAndBadArgumentsAreRefused)
{
    const QString other = QString::number(body->openSession(U("ADMIN"), U("ALTRO")));
    const CallResult mine = print(body->sessionText(), "S");
    // The narrower range gives 2 rows against 4, so a session reading the other's rows would show
    // the wrong count.
    const CallResult theirs = print(other, "S", "3", "3");
    ASSERT_EQ(mine.result, 1);
    ASSERT_EQ(theirs.result, 1);
    EXPECT_NE(mine.values.at(5), theirs.values.at(5));
    EXPECT_TRUE(mine.values.at(5).contains(body->sessionText()));
    EXPECT_EQ(rows(U("SELECT COUNT(*) FROM ") + mine.values.at(5)), QStringList{U("4")});
    EXPECT_EQ(rows(U("SELECT COUNT(*) FROM ") + theirs.values.at(5)), QStringList{U("2")});
    // dropping one session's views leaves the other's
    ASSERT_EQ(ExecuteCall(body->connection(), body->bodyUser(), U("pkUtilityCont"), U("fnDropVw"), {body->sessionText()}).result, 1);
    // The table behind the views is checked as well, since rows left there would outlive the
    // views. The session text is turned into a number to compare with CODSES.
    EXPECT_EQ(count(U("SELECT COUNT(*) FROM CFPRNPEG WHERE CODSES = ?"), {body->sessionText().toLongLong()}), 0);
    EXPECT_EQ(rows(U("SELECT COUNT(*) FROM ") + theirs.values.at(5)), QStringList{U("2")});

    // Blank, with a letter inside, and too short: each must be refused with the message about the
    // year, not just with some failure.
    for (const char* year : {"", "20x1", "31"}) {
        const CallResult r = print(body->sessionText(), "S", "", "", U(year));
        EXPECT_EQ(r.result, 0) << year;
        EXPECT_TRUE(r.errDiag.startsWith(U("Esercizio non valido"))) << r.errDiag.toStdString();
    }
    // An unknown side is an error, unlike a side with no chapters, which gives an empty view.
    EXPECT_EQ(print(body->sessionText(), "X").result, 0);
    // Centres are chosen by number, so a word in the range is refused instead of being taken as an
    // open end.
    EXPECT_EQ(print(body->sessionText(), "S", "tre").result, 0);
}

} // namespace
