// The plan of resources and objectives of a year: the chapters summed by centre and budget code in
// the old and in the harmonised classification, the code's total over every centre, the year beside
// the one before with the deviations, the range of centres, and rows that stay with their session:
// two sessions at once, a second print that replaces the first, closing that leaves nothing behind.

#include "database/budget/preparation/PreparationInternal.h"
#include "database/budget/preparation/tests/PreparationDbFixture.h"
#include "database/engine/Call.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace corvan;
using namespace corvan::db;

namespace {

// Covers two prints of PKCONTSTAMPA that share the chapters inserted by SetUp. current builds a
// view for the session and returns its name, while previous returns no name and its rows are read
// from the fixed view VWPRNCFSTAMPAPROPREC, filtered by session. currentRows and previousRows turn
// the results into sorted text lines that the tests compare whole. The rounding of the deviations
// is also tested directly through DeviationText, without a print.
QString U(const char* s) { return QString::fromUtf8(s); }
constexpr int kYear = 2031;

class ProPrintViewsDb : public corvan::db::testing::PreparationDb {
protected:
    void SetUp() override
    {
        PreparationDb::SetUp();
        // Selects the old classification for the tests; the one on the harmonised classification
        // deletes this option again.
        option("CODSTPDLGS118", U("N"));
        const struct {
            int id, year;
            const char* app;
            int cap, centre;
            const char *tit, *cat, *ser, *intv;
            qint64 stanzini, varaum, vardim, proposta;
        } chapters[] = {
            {9001, kYear, "S", 100, 1, "1", "01", "01", "03", 100000, 5000, 1000, 90000},
            {9002, kYear, "S", 101, 1, "1", "01", "01", "03", 20000, 0, 0, 20000},
            {9003, kYear, "S", 200, 2, "1", "01", "01", "03", 7000, 0, 0, 0},
            {9004, kYear, "S", 400, 3, "4", "01", "01", "01", 1000, 0, 0, 0},
            {9005, kYear, "E", 10, 2, "2", "01", "0010", nullptr, 500000, 0, 2500, 0},
            // the year before: the same code of centre 1 with less, and a code the year no longer has
            {8001, kYear - 1, "S", 100, 1, "1", "01", "01", "03", 100000, 0, 0, 0},
            {8002, kYear - 1, "S", 300, 1, "2", "01", "01", "01", 40000, 0, 0, 0},
            {8003, kYear - 1, "E", 10, 2, "2", "01", "0010", nullptr, 500000, 0, 0, 0},
        };
        for (const auto& c : chapters) {
            // The ser field serves both sides: it is written as CODSER for expenditure and as
            // CODRIS for revenue. The cat field goes to CODCAT on both sides and to CODFNZ for
            // expenditure as well.
            const bool revenue = U(c.app) == U("E");
            exec(U("INSERT INTO CFCAPITOLIPEG (IDCAPITOLO, ESER, APP, CAP, ART, UEB, CODCDR, CODTIT, CODCAT, CODFNZ, CODSER, CODINT, CODRIS, "
                   "STANZINI, VARAUM, VARDIM, PROPOSTA, FLUNATANTUM) VALUES (?, ?, ?, ?, 0, '0101', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'N')"),
                 {c.id, c.year, U(c.app), c.cap, centre(c.centre), U(c.tit), U(c.cat), revenue ? QVariant() : QVariant(U(c.cat)),
                  revenue ? QVariant() : QVariant(U(c.ser)), c.intv ? QVariant(U(c.intv)) : QVariant(), revenue ? QVariant(U(c.ser)) : QVariant(),
                  c.stanzini, c.varaum, c.vardim, c.proposta});
        }
        // a commitment of the year on 9001, an annulled one, and one of the year before on 8001
        for (const auto& [id, year, chapter, amount, annulled] :
             {std::tuple{1, kYear, 9001, 30000, false}, {2, kYear, 9001, 99900, true}, {3, kYear - 1, 8001, 60000, false}})
            exec(U("INSERT INTO CFIMPEGNI (IDIMP, ESER, IDCAPITOLO, IMPINI, DTAANN) VALUES (?, ?, ?, ?, ?)"),
                 {id, year, chapter, amount, annulled ? QVariant(U("2031-02-02")) : QVariant()});
    }
    // A number can belong to several rows, one for each manager, so MIN settles on one of them and
    // the chapters of a centre all get the same code.
    QVariant centre(int number)
    {
        return SqlRunner(body->connection()).scalar(U("SELECT MIN(CODCDR) FROM CFCENTRIRESPONSABILITA WHERE NUMCDR = ?"), {number});
    }
    // The "?" is the sixth argument, so the name of the view is at index 5. Empty limits take in
    // all centres.
    CallResult current(const QString& ses, const char* from = "", const char* to = "", const QString& year = QString::number(kYear))
    {
        return ExecuteCall(body->connection(), body->bodyUser(), U("PKCONTSTAMPA"), U("fnVWPRNCfCapitoliPEGUEB"),
                           {year, U(from), U(to), ses, U("N"), U("?")});
    }
    // There is no output argument: success only means that the session's rows have been written,
    // and the caller must filter the view by CODSES to find them.
    CallResult previous(const QString& ses, const char* from = "", const char* to = "")
    {
        return ExecuteCall(body->connection(), body->bodyUser(), U("PKCONTSTAMPA"), U("fnCFSTAMPAPROPREC"),
                           {QString::number(kYear), U(from), U(to), ses});
    }
    // Rows with the empty language versions of their texts left out.
    QStringList texts(const QString& sql)
    {
        QStringList out = rows(sql);
        // Matches a run of separators only when a column or the line ends after it. "Servizi
        // scolastici‡Schuldienste‡|" loses the last mark but keeps the one between the two
        // languages.
        static const QRegularExpression unused(U("\u2021+(?=\\||$)"));
        for (QString& r : out)
            r.remove(unused);
        return out;
    }
    QStringList columns(const QString& view)
    {
        QSqlQuery q = SqlRunner(body->connection()).query(U("SELECT * FROM ") + view + U(" WHERE 1 = 0"), {});
        QStringList out;
        for (int i = 0; i < q.record().count(); ++i)
            out << q.record().fieldName(i).toUpper();
        return out;
    }
    // The rows of a current-year view: side, centre, the four codes, S, the five amounts.
    QStringList currentRows(const QString& view)
    {
        // The order is fixed by side, centre and title, because the tests compare the lists
        // position by position.
        return rows(U("SELECT APP, CODCDR, MAXCODTIT, CODCATFNZ, CODSERRIS, MAXCODINT, SERVCONTOTERZI, SUMSTANZINI, ATTUALE, SUMIMPACC, "
                      "OBIETTIVO, TOTSUCODBIL FROM ") +
                    view + U(" ORDER BY APP, CODCDR, MAXCODTIT"));
    }
    QStringList previousRows(const QString& ses)
    {
        // The view holds the rows of every session, so without the condition on CODSES a test
        // would also read those of others.
        return rows(U("SELECT ESER, APP, CODCDR, MAXCODTIT, CODCATFNZ, CODSERRIS, MAXCODINT, STANZINIPREC, IMPACCPREC, STANZINI, IMPACC, "
                      "PERCENTUALE, PERCAPP, PERCCDR FROM VWPRNCFSTAMPAPROPREC WHERE CODSES = ") +
                    ses + U(" ORDER BY APP, CODCDR, MAXCODTIT"));
    }
};

TEST_F(ProPrintViewsDb, TheYearByCentreAndBudgetCode)
{
    const CallResult r = current(body->sessionText());
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    // Worked out for centre 1: SUMSTANZINI 100000 + 20000 = 120000, ATTUALE 120000 + 5000 - 1000 =
    // 124000, OBIETTIVO 90000 + 20000 = 110000. SUMIMPACC is 30000, as the annulled 99900 is left
    // out. TOTSUCODBIL adds the allocations without variations, 120000 + 7000 = 127000. Only
    // centre 3, with expenditure under title 4, is flagged S.
    const QString view = r.values.at(5);
    EXPECT_EQ(columns(view), U("ESER APP CODCDR MAXDESCDR MAXCODTIT MAXDESTIT CODCATFNZ DESCATFNZ CODSERRIS DESSERRIS MAXCODINT MAXDESINT "
                               "SERVCONTOTERZI SUMSTANZINI ATTUALE SUMIMPACC OBIETTIVO TOTSUCODBIL")
                                 .split(QLatin1Char(' ')));
    // centre 1 sums its two chapters of the same code; the code's total counts centre 2 too
    EXPECT_EQ(currentRows(view), (QStringList{U("E|2|2|01|0010|<null>|N|500000|497500|0|0|500000"),
                                              U("S|1|1|01|01|03|N|120000|124000|30000|110000|127000"),
                                              U("S|2|1|01|01|03|N|7000|7000|0|0|127000"),
                                              U("S|3|4|01|01|01|S|1000|1000|0|0|1000")}));
    EXPECT_EQ(texts(U("SELECT MAXDESCDR, MAXDESTIT FROM ") + view + U(" WHERE CODCDR = 3")),
              QStringList{U("Servizi scolastici‡Schuldienste|Spese per servizi per conto di terzi")});

    // a range of centres keeps the code's total over all of them
    const CallResult two = current(body->sessionText(), "2", "2");
    ASSERT_EQ(two.result, 1) << two.errDiag.toStdString();
    EXPECT_EQ(currentRows(two.values.at(5)), (QStringList{U("E|2|2|01|0010|<null>|N|500000|497500|0|0|500000"),
                                                          U("S|2|1|01|01|03|N|7000|7000|0|0|127000")}))
        << "the second print replaces the first";
}

TEST_F(ProPrintViewsDb, TheHarmonisedClassificationUnlessTheOptionSaysOld)
{
    const struct {
        int id;
        const char* kind;
        int code;
    } levels[] = {{90010, "MISSIONE", 1}, {90011, "PROGRAMMA", 3}, {90012, "TITOLO", 1}, {90013, "MACROAGGREGATO", 103}};
    // The four levels have different codes or descriptions, so the expected line shows which level
    // ends up in which column.
    for (const auto& l : levels)
        exec(U("INSERT INTO CFCLASSIF118 (ID, APP, TIPO, CODICE, DES) VALUES (?, 'S', ?, ?, ?)"), {l.id, U(l.kind), l.code, U(l.kind)});
    exec(U("INSERT INTO CFANAGRAFICAUEB118 (UEB118, APP, IDCLASS1, IDCLASS2, IDCLASS3, IDCLASS4) VALUES ('H.S1', 'S', 90010, 90011, 90012, 90013)"));
    // Both chapters of centre 1 get the same harmonised code, so they must come out as one row of
    // 100000 + 20000.
    exec(U("UPDATE CFCAPITOLIPEG SET UEB118 = 'H.S1' WHERE IDCAPITOLO IN (9001, 9002)"));
    // With the option missing altogether the harmonised classification applies; the old one needs
    // the explicit N from SetUp.
    exec(U("DELETE FROM CFOPZIONI WHERE DESOPZIONE = 'CODSTPDLGS118'"));
    const CallResult r = current(body->sessionText(), "1", "1");
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    // The columns keep their names but change their content: the title columns carry the mission,
    // CODCATFNZ the programme, CODSERRIS the title and MAXCODINT the macroaggregate.
    EXPECT_EQ(texts(U("SELECT MAXCODTIT, MAXDESTIT, CODCATFNZ, DESCATFNZ, CODSERRIS, MAXCODINT, MAXDESINT, SERVCONTOTERZI, SUMSTANZINI FROM ") +
                   r.values.at(5)),
              QStringList{U("1|MISSIONE|3|PROGRAMMA|1|103|MACROAGGREGATO|N|120000")});
}

TEST_F(ProPrintViewsDb, TheYearBesideTheOneBeforeWithTheDeviations)
{
    // A code found in only one of the two years still gets a row, with zeros for the other year.
    // STANZINI here includes the variations, 124000 for centre 1, unlike SUMSTANZINI of the
    // current view. Where the year before has nothing to compare with, as for the expenditure of
    // centre 2, the deviation is .00.
    const CallResult r = previous(body->sessionText());
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    // centre 1: 124000 against 100000 (+24), a code gone (-100); side and centre: 124000 against 140000;
    // centre 2 sums both sides: 504500 against 500000
    EXPECT_EQ(previousRows(body->sessionText()),
              (QStringList{U("2031|E|2|2|01|0010|<null>|500000|0|497500|0|-0.5|-0.5|0.9"),
                           U("2031|S|1|1|01|01|03|100000|60000|124000|30000|24|-11.43|-11.43"),
                           U("2031|S|1|2|01|01|01|40000|0|0|0|-100|-11.43|-11.43"),
                           U("2031|S|2|1|01|01|03|0|0|7000|0|.00|.00|0.9"),
                           U("2031|S|3|4|01|01|01|0|0|1000|0|.00|.00|.00")}));
    // Only the first two columns are pinned.
    EXPECT_EQ(columns(U("VWPRNCFSTAMPAPROPREC")).mid(0, 2), (QStringList{U("CODSES"), U("RIGA")}));
}

TEST_F(ProPrintViewsDb, TheDeviationIsPrintedWithAtMostTwoDecimals)
{
    // The deviation is (final - previous) / previous in percent. From 1000000 to 1123456 it is
    // 12.3456, printed as 12.35, and from 30000 to 10000 it is -66.67. A whole number has no
    // decimals, as 100 shows. A previous amount of 0 gives .00, the same text as no change, so
    // there is no division by zero.
    const struct {
        qint64 previous, final;
        const char* text;
    } cases[] = {
        {0, 5000, ".00"},           {100000, 100000, ".00"}, {10000, 20000, "100"},  {1000000, 1123456, "12.35"},
        {1000000, 876544, "-12.35"}, {10000000, 10012340, "0.123"}, {10000000, 9987660, "-0.12"}, {30000, 10000, "-66.67"},
        {100, 100000, "99900"},
    };
    for (const auto& k : cases)
        EXPECT_EQ(DeviationText(k.previous, k.final), U(k.text)) << k.previous << " -> " << k.final;
}

TEST_F(ProPrintViewsDb, EachSessionHasItsOwnRowsAndClosingLeavesNone)
{
    // The two sessions print separate ranges, centre 1 against centres 2 to 3, so their row counts
    // differ and a mixture would show.
    const QString mine = body->sessionText(), theirs = QString::number(body->openSession(U("ADMIN"), U("ALTRO")));
    const CallResult a = current(mine, "1", "1"), b = current(theirs, "2", "3");
    ASSERT_EQ(a.result, 1) << a.errDiag.toStdString();
    ASSERT_EQ(b.result, 1) << b.errDiag.toStdString();
    ASSERT_NE(a.values.at(5), b.values.at(5));
    ASSERT_EQ(previous(mine, "1", "1").result, 1);
    ASSERT_EQ(previous(theirs, "2", "3").result, 1);
    // a second print of the same session replaces its rows
    ASSERT_EQ(previous(mine, "1", "1").result, 1);
    ASSERT_EQ(current(mine, "1", "1").result, 1);
    // The name from the first print is still used after the second, so printing again must keep
    // the view's name. Centre 1 gives one row; the other session gives three: revenue and
    // expenditure of centre 2, and centre 3.
    EXPECT_EQ(count(U("SELECT COUNT(*) FROM ") + a.values.at(5)), 1);
    EXPECT_EQ(count(U("SELECT COUNT(*) FROM ") + b.values.at(5)), 3);
    // Centre 1 has two rows here against one in the current view, because the code that exists
    // only in the year before is listed too.
    EXPECT_EQ(count(U("SELECT COUNT(*) FROM VWPRNCFSTAMPAPROPREC WHERE CODSES = ?"), {mine.toLongLong()}), 2);
    EXPECT_EQ(count(U("SELECT COUNT(*) FROM VWPRNCFSTAMPAPROPREC WHERE CODSES = ?"), {theirs.toLongLong()}), 3);

    // Drops what belongs to the first session only; the checks that follow look at both sessions.
    const CallResult dropped = ExecuteCall(body->connection(), body->bodyUser(), U("pkUtilityCont"), U("fnDropVw"), {mine});
    ASSERT_EQ(dropped.result, 1) << dropped.errDiag.toStdString();
    EXPECT_FALSE(SqlRunner(body->connection()).viewExists(a.values.at(5)));
    // Both tables behind the prints are checked for both sessions, so a deletion that ignored the
    // session would fail on the second line.
    for (const char* table : {"CFPRNPRO", "CFSTAMPAPROPREC"}) {
        EXPECT_EQ(count(U("SELECT COUNT(*) FROM %1 WHERE CODSES = ?").arg(U(table)), {mine.toLongLong()}), 0) << table;
        EXPECT_GT(count(U("SELECT COUNT(*) FROM %1 WHERE CODSES = ?").arg(U(table)), {theirs.toLongLong()}), 0) << table;
    }
    EXPECT_EQ(count(U("SELECT COUNT(*) FROM CFOGGETTISESSIONE WHERE CODSESSIONE = ?"), {mine.toLongLong()}), 0);
    // The other session's view must still be there and still find its three rows.
    EXPECT_EQ(count(U("SELECT COUNT(*) FROM ") + b.values.at(5)), 3);
}

TEST_F(ProPrintViewsDb, AWrongYearOrCentreIsRefused)
{
    // Each case has one wrong argument: an empty year, a year with a letter in it, a centre that
    // is no number, and a kind that is not N.
    const struct {
        const char *year, *from, *kind;
    } cases[] = {{"", "", "N"}, {"20x1", "", "N"}, {"2031", "A1", "N"}, {"2031", "", "X"}};
    for (const auto& k : cases) {
        const CallResult r = ExecuteCall(body->connection(), body->bodyUser(), U("PKCONTSTAMPA"), U("fnVWPRNCfCapitoliPEGUEB"),
                                         {U(k.year), U(k.from), QString(), body->sessionText(), U(k.kind), U("?")});
        EXPECT_EQ(r.result, 0) << k.year << k.from << k.kind;
        EXPECT_FALSE(r.errDiag.isEmpty());
    }
    // The print beside the year before checks its year as well.
    const CallResult r = ExecuteCall(body->connection(), body->bodyUser(), U("PKCONTSTAMPA"), U("fnCFSTAMPAPROPREC"),
                                     {U("x"), QString(), QString(), body->sessionText()});
    EXPECT_EQ(r.result, 0);
    // Counted without a session filter, since no print has succeeded in this test and the table
    // must be empty.
    EXPECT_EQ(count(U("SELECT COUNT(*) FROM CFSTAMPAPROPREC")), 0);
}

} // namespace
