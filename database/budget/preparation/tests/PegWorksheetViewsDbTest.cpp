// The view of the plan preparation worksheets: the columns the layouts read, the year's figures
// with last year's ones of the same chapter (commitments, assessments and orders annulled or of an
// unconfirmed generation left out), the ranges of centres and managers, refused arguments, and
// views that stay with their session and go with it.

#include "database/budget/preparation/tests/PreparationDbFixture.h"
#include "database/engine/Call.h"

using namespace corvan;
using namespace corvan::db;

namespace {

// Calls the print function fnVWPRNPredPEG of PKCONTSTAMPA and reads back the view it creates.
// SetUp adds chapters of two years to the centres the body already holds, print makes the call,
// and the tests query the view by the name that comes back in the call's last argument. The view
// reads the chapters live, so a test may change a chapter and query the same view again. Each test
// gets a new body from the base fixture before its chapters are inserted.
QString U(const char* s) { return QString::fromUtf8(s); }
constexpr int kYear = 2031;

class PegWorksheetViewsDb : public corvan::db::testing::PreparationDb {
protected:
    void SetUp() override
    {
        // The base SetUp has to run first: it creates the body whose connection both centre and
        // exec use.
        PreparationDb::SetUp();
        // centre 2 has two managers (0002 its head, 0001); 8xxx are last year's chapters
        const struct {
            int id, year;
            const char* app;
            int cap, art, centre;
            const char* resp;
            qint64 proposta, stanzini, varaum, vardim;
        } chapters[] = {
            {9001, kYear, "S", 100, 1, 3, "0003", 150000, 120000, 0, 0},
            {9002, kYear, "S", 200, 0, 2, "0002", 70000, 70000, 0, 0},
            {9003, kYear, "E", 10, 0, 2, "0001", 500000, 480000, 2000, 500},
            {9004, kYear, "S", 300, 0, 1, "0001", 0, 1000, 0, 0},
            {8001, kYear - 1, "S", 100, 1, 3, "0003", 0, 110000, 6000, 1000},
            {8003, kYear - 1, "E", 10, 0, 2, "0001", 0, 450000, 0, 0},
            // same number and article, another centre: not the same chapter
            {8005, kYear - 1, "S", 300, 0, 3, "0003", 0, 999900, 0, 0},
        };
        for (const auto& c : chapters) {
            // The side decides which classification codes are filled: revenue gets CODCAT and
            // CODRIS, expenditure gets CODFNZ, CODSER and CODINT, and the others stay null. The
            // checks on null descriptions at the end of the first test depend on this split.
            const bool revenue = U(c.app) == U("E");
            exec(U("INSERT INTO CFCAPITOLIPEG (IDCAPITOLO, ESER, APP, CAP, ART, UEB, CODCDR, CODTIT, CODCAT, CODFNZ, CODSER, CODINT, CODRIS, "
                   "PROPOSTA, STANZINI, VARAUM, VARDIM, FLUNATANTUM, MEMO) VALUES (?, ?, ?, ?, ?, '0101', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'N', ?)"),
                 {c.id, c.year, U(c.app), c.cap, c.art, centre(c.centre, c.resp), revenue ? U("2") : U("1"), revenue ? QVariant(U("01")) : QVariant(),
                  revenue ? QVariant() : QVariant(U("01")), revenue ? QVariant() : QVariant(U("01")), revenue ? QVariant() : QVariant(U("03")),
                  revenue ? QVariant(U("0010")) : QVariant(), c.proposta, c.stanzini, c.varaum, c.vardim, QStringLiteral("nota %1").arg(c.id)});
        }
    }
    // A number alone does not pick one row, because centre 2 is stored once for each of its
    // managers. The pair does: 9002 asks for (2, 0002) and 9003 for (2, 0001), so the two chapters
    // share a centre number but not a manager.
    QVariant centre(int number, const char* resp)
    {
        return SqlRunner(body->connection())
            .scalar(U("SELECT CODCDR FROM CFCENTRIRESPONSABILITA WHERE NUMCDR = ? AND CODRESP = ?"), {number, U(resp)});
    }
    // An empty limit leaves its end of the range open, so the defaults choose every chapter of
    // kYear. The last of the eight arguments, "?", holds the place of the output, and the view's
    // name is therefore read at index 7 of the result's values.
    CallResult print(const QString& ses, const char* kind = "0", const char* cdrFrom = "", const char* cdrTo = "", const char* respFrom = "",
                     const char* respTo = "", const QString& year = QString::number(kYear))
    {
        return ExecuteCall(body->connection(), body->bodyUser(), U("PKCONTSTAMPA"), U("fnVWPRNPredPEG"),
                           {year, U(kind), U(cdrFrom), U(cdrTo), U(respFrom), U(respTo), ses, U("?")});
    }
};

TEST_F(PegWorksheetViewsDb, TheYearsFiguresBesideLastYearsOfTheSameChapter)
{
    // last year: two commitments on 8001 (one annulled), an assessment on 8003; orders on both, one
    // annulled and one of a generation not confirmed yet; this year: a multi-year commitment on 9001
    exec(U("INSERT INTO CFIMPEGNI (IDIMP, ESER, IDCAPITOLO, IMPINI, DTAANN) VALUES (1, ?, 8001, 40000, NULL), (2, ?, 8001, 7000, '2030-05-05'), "
           "(3, ?, 9001, 25000, NULL)"),
         {kYear - 1, kYear - 1, kYear});
    // Revenue fills IMPACCPREC from assessments and expenditure fills it from commitments, so 9003
    // shows this 300000 in the column where 9001 shows 40000.
    exec(U("INSERT INTO CFACCERTAMENTI (IDACC, ESER, IDCAPITOLO, IMPINI) VALUES (1, ?, 8003, 300000)"), {kYear - 1});
    // Only the first order may count: the second has an annulment date and the third a CODSESGEN.
    // Letting one of them in would turn MANDREVPREC of 9001 from 15000 into 15900 or 15800.
    exec(U("INSERT INTO CFMANDATI (IDMAND, ESER, IDCAPITOLO, IMPINI, DTAANN, CODSESGEN) VALUES (1, ?, 8001, 15000, NULL, NULL), "
           "(2, ?, 8001, 900, '2030-06-06', NULL), (3, ?, 8001, 800, NULL, 77)"),
         {kYear - 1, kYear - 1, kYear - 1});
    exec(U("INSERT INTO CFREVERSALI (IDREV, ESER, IDCAPITOLO, IMPINI) VALUES (1, ?, 8003, 120000)"), {kYear - 1});

    const CallResult r = print(body->sessionText(), "1");
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    const QString view = r.values.at(7);
    ASSERT_FALSE(view.isEmpty());
    EXPECT_TRUE(view.endsWith(U("_") + body->sessionText())) << view.toStdString();
    // The list is compared in order, so adding, renaming or moving a column of the view fails
    // here.
    EXPECT_EQ(columnsOf(view), U("ID ESER APP CAP ART UEB DESANAGRCAP MEMO FLCOPFPLUR SERVCONTOTERZI SCTGRUPPO DESTIT DESCAT DESRIS DESFNZ DESSER DESINT "
                               "NUMCDR DESCDR CODRESP DESRESP NUMPGM NOMPGM CODCDC DESCDC ATTUALE IMPACC STANZINI VARIAZIONI PROPOSTA DIFFERENZA "
                               "STANZINIPREC VARIAZIONIPREC IMPACCPREC MANDREVPREC")
                                 .split(QLatin1Char(' ')));
    // ATTUALE is STANZINI plus VARAUM less VARDIM, for 9003 480000 + 2000 - 500 = 481500.
    // DIFFERENZA leaves the variations out: 500000 - 480000 = 20000. VARIAZIONIPREC nets last
    // year's variations, 6000 - 1000 = 5000 for 9001. 9002 and 9004 have no matching chapter last
    // year and must show 0 rather than null.
    EXPECT_EQ(rows(U("SELECT ID, APP, NUMCDR, CODRESP, ATTUALE, IMPACC, PROPOSTA, STANZINI, DIFFERENZA, STANZINIPREC, VARIAZIONIPREC, IMPACCPREC, "
                     "MANDREVPREC, MEMO FROM ") +
                   view + U(" ORDER BY ID")),
              (QStringList{U("9001|S|3|0003|120000|25000|150000|120000|30000|110000|5000|40000|15000|nota 9001"),
                           U("9002|S|2|0002|70000|0|70000|70000|0|0|0|0|0|nota 9002"),
                           U("9003|E|2|0001|481500|0|500000|480000|20000|450000|0|300000|120000|nota 9003"),
                           U("9004|S|1|0001|1000|0|0|1000|-1000|0|0|0|0|nota 9004")}));
    // the classification's descriptions of each side, and the flag of services on behalf of others of
    // the side's first chapter (9001 once its title is one of them)
    EXPECT_EQ(rows(U("SELECT ID, SERVCONTOTERZI, SCTGRUPPO FROM ") + view + U(" ORDER BY ID")),
              (QStringList{U("9001|N|N"), U("9002|N|N"), U("9003|N|N"), U("9004|N|N")}));
    exec(U("UPDATE CFCAPITOLIPEG SET CODTIT = '4' WHERE IDCAPITOLO = 9001"));
    // This puts 9002 beside 9001, in centre 3 under manager 0003, so that the two form one group.
    exec(U("UPDATE CFCAPITOLIPEG SET CODCDR = ? WHERE IDCAPITOLO = 9002"), {centre(3, "0003")});
    // The same view is read again without a new print. 9002 keeps N for itself but takes S as its
    // group flag from 9001, the first chapter of the group. 9004 is expenditure too, yet stays N
    // in centre 1, so the side alone does not make a group.
    EXPECT_EQ(rows(U("SELECT ID, SERVCONTOTERZI, SCTGRUPPO FROM ") + view + U(" ORDER BY ID")),
              (QStringList{U("9001|S|S"), U("9002|N|S"), U("9003|N|N"), U("9004|N|N")}));
    // Counting the rows that break the rule and expecting 0 checks the whole side at once:
    // expenditure has descriptions of function and intervention and none of category.
    EXPECT_EQ(value(U("SELECT COUNT(*) FROM ") + view + U(" WHERE APP = 'S' AND (DESFNZ IS NULL OR DESINT IS NULL OR DESCAT IS NOT NULL)")), U("0"));
    EXPECT_EQ(value(U("SELECT COUNT(*) FROM ") + view + U(" WHERE APP = 'E' AND (DESCAT IS NULL OR DESINT IS NOT NULL)")), U("0"));
}

TEST_F(PegWorksheetViewsDb, TheRangesOfCentresAndManagersChooseTheChapters)
{
    // Both ranges must hold and both ends are included. With centres 2 to 3 and managers 0002 to
    // 0003, 9003 drops out although it is in centre 2, because its manager is 0001. Centre 1 with
    // managers 0002 to 0003 leaves nothing, as its only chapter here belongs to 0001.
    const struct {
        const char *cdrFrom, *cdrTo, *respFrom, *respTo;
        const char* chapters; // ids in order
    } cases[] = {
        {"", "", "", "", "9001 9002 9003 9004"},
        {"1", "3", "0001", "0003", "9001 9002 9003 9004"},
        {"2", "2", "", "", "9002 9003"},
        {"2", "3", "0002", "0003", "9001 9002"},
        {"", "", "0001", "0001", "9003 9004"},
        {"1", "1", "0002", "0003", ""},
        {"4", "9", "", "", ""},
    };
    // All the cases print in one session, so each print must also replace the choice of the one
    // before it.
    for (const auto& k : cases) {
        const CallResult r = print(body->sessionText(), "0", k.cdrFrom, k.cdrTo, k.respFrom, k.respTo);
        ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
        ASSERT_FALSE(r.values.at(7).isEmpty());
        // A range without chapters is not an error: the call succeeds, the view exists with no
        // rows, and the joined list is the empty string.
        EXPECT_EQ(rows(U("SELECT ID FROM ") + r.values.at(7) + U(" ORDER BY ID")).join(U(" ")), U(k.chapters))
            << k.cdrFrom << "-" << k.cdrTo << " " << k.respFrom << "-" << k.respTo;
    }
}

TEST_F(PegWorksheetViewsDb, BadArgumentsAreRefusedWithoutAView)
{
    // Each row has one bad argument or one reversed range, so the diagnostic shows which check
    // refused it. A year of two digits and a manager code of six characters are refused like text
    // that is no number, and a reversed range is reported with both its limits.
    const struct {
        const char *year, *kind, *cdrFrom, *cdrTo, *respFrom, *respTo;
        const char* diagnostic;
    } cases[] = {
        {"", "0", "", "", "", "", "Esercizio non valido"},
        {"20x1", "0", "", "", "", "", "Esercizio non valido"},
        {"31", "0", "", "", "", "", "Esercizio non valido"},
        {"2031", "", "", "", "", "", "Tipo di stampa non valido"},
        {"2031", "3", "", "", "", "", "Tipo di stampa non valido"},
        {"2031", "0", "tre", "", "", "", "Centro di responsabilità non valido"},
        {"2031", "0", "", "-1", "", "", "Centro di responsabilità non valido"},
        {"2031", "0", "3", "1", "", "", "Il centro di responsabilità iniziale (3) segue quello finale (1)."},
        {"2031", "0", "", "", "00'1", "", "Responsabile non valido"},
        {"2031", "0", "", "", "", "000001", "Responsabile non valido"},
        {"2031", "0", "", "", "0003", "0001", "Il responsabile iniziale (0003) segue quello finale (0001)."},
    };
    for (const auto& k : cases) {
        const CallResult r = print(body->sessionText(), k.kind, k.cdrFrom, k.cdrTo, k.respFrom, k.respTo, U(k.year));
        EXPECT_EQ(r.result, 0) << k.diagnostic;
        // Only the start is compared, so a diagnostic may go on with further detail.
        EXPECT_TRUE(r.errDiag.startsWith(U(k.diagnostic))) << r.errDiag.toStdString();
    }
    // Checked once after all the refusals: none of them may have registered an object for the
    // session.
    EXPECT_EQ(count(U("SELECT COUNT(*) FROM CFOGGETTISESSIONE WHERE CODSESSIONE = ?"), {body->sessionText().toLongLong()}), 0);
}

TEST_F(PegWorksheetViewsDb, EachSessionHasItsOwnViewAndLosesItWithItsViews)
{
    // A second session open at the same time shows whether prints of different ranges stay apart.
    const QString other = QString::number(body->openSession(U("ADMIN"), U("ALTRO")));
    // printing again in the same session builds the chapter view again under the print's view
    ASSERT_EQ(print(body->sessionText(), "2").result, 1);
    // The ranges do not overlap, so a row of the other session would be noticed at once: centre 3
    // holds 9001, centre 2 holds 9002 and 9003.
    const CallResult mine = print(body->sessionText(), "0", "3", "3");
    const CallResult theirs = print(other, "0", "2", "2");
    ASSERT_EQ(mine.result, 1) << mine.errDiag.toStdString();
    ASSERT_EQ(theirs.result, 1) << theirs.errDiag.toStdString();
    EXPECT_NE(mine.values.at(7), theirs.values.at(7));
    EXPECT_EQ(rows(U("SELECT ID FROM ") + mine.values.at(7)), QStringList{U("9001")});
    EXPECT_EQ(rows(U("SELECT ID FROM ") + theirs.values.at(7) + U(" ORDER BY ID")), (QStringList{U("9002"), U("9003")}));
    // the chapters form may build its view again while the print's stands
    const CallResult chapters = ExecuteCall(body->connection(), body->bodyUser(), U("pkViewForm"), U("fnVwFrmCfCapitoliPeg"),
                                            {QString::number(kYear), QString::number(kYear), other, U("?")});
    EXPECT_EQ(chapters.result, 1) << chapters.errDiag.toStdString();

    // Dropping takes the session as its argument, and only the first session is dropped, so the
    // other one serves as the control.
    ASSERT_EQ(ExecuteCall(body->connection(), body->bodyUser(), U("pkUtilityCont"), U("fnDropVw"), {body->sessionText()}).result, 1);
    // Besides the view, the session's rows in CFPRNPREDPEG and its entries in CFOGGETTISESSIONE
    // must be gone, while the other session's view still answers with its two chapters.
    EXPECT_EQ(count(U("SELECT COUNT(*) FROM CFPRNPREDPEG WHERE CODSES = ?"), {body->sessionText().toLongLong()}), 0);
    EXPECT_EQ(count(U("SELECT COUNT(*) FROM CFOGGETTISESSIONE WHERE CODSESSIONE = ?"), {body->sessionText().toLongLong()}), 0);
    EXPECT_EQ(rows(U("SELECT ID FROM ") + theirs.values.at(7) + U(" ORDER BY ID")), (QStringList{U("9002"), U("9003")}));
}

} // namespace
