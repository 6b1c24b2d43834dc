// The summary tables on the engine of the run, over two formed years: the financial and the
// competence management of the second, the differential results with the office's special items,
// the writes of the surplus kinds and of the fund split under the year's lock (released by the
// update, so that another session may lock next), the availability of the variations beside that of
// the surplus form, the certificate lines and the deficit parameters.

#include "database/final_accounts/tests/FinalAccountsDbFixture.h"
#include "database/expenditure/ExpenditureDatabase.h"
#include "database/final_accounts/FinalAccountsDatabase.h"
#include "database/movements/MovementsDatabase.h"
#include "database/revenue/RevenueDatabase.h"
#include "database/engine/Call.h"
#include "database/engine/Sql.h"
#include "testing/BodyFixture.h"
#include "testing/SqlRows.h"

#include <gtest/gtest.h>
#include <memory>

using namespace corvan;
using namespace corvan::db;

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

// The fixture writes the formed rows straight into CFSTAMPACONSE and CFSTAMPACONSS, without any
// closing call, so the totals the tests expect can be worked out by hand from the arguments in
// SetUp. The tables hold whole cents, while the calls take Italian text: "50,00" comes back as
// 5000.
class SummaryTablesDb : public corvan::db::testing::FinalAccountsDbTest {
protected:
    void SetUp() override
    {
        FinalAccountsDbTest::SetUp();
        SqlRunner sql(body->connection());
        // Both tables are emptied before the inserts, because the tests compare exact totals of a
        // year and a row left there for 2012 or 2013 would shift them.
        sql.exec(L("DELETE FROM CFSTAMPACONSE"));
        sql.exec(L("DELETE FROM CFSTAMPACONSS"));
        // the years made here are open: 2012 is the last approved
        sql.exec(L("UPDATE CFOPZIONI SET OPZIONE = '2012' WHERE UPPER(DESOPZIONE) = 'ESERCONSCHIUSO'"));
        // 2012 leaves a cash fund of 1000; in 2013 residues collected 300, competence 200, residues
        // paid 100, competence 250
        revenue(2012, "1", 0, 0, 0, 100000, 0, 0);
        revenue(2013, "1", 50000, 60000, 30000, 20000, 5000, 2000);
        // Title 4 has a forecast and no movements: it lifts the revenue forecasts (50000 + 10000 =
        // 60000) and adds a title to the certificate, yet leaves cash and result alone.
        revenue(2013, "4", 10000, 10000, 0, 0, 0, 0);
        expenditure(2013, "1", 40000, 45000, 10000, 25000, 7000, 1500, "01");
        expenditure(2013, "3", 0, 5000, 0, 0, 0, 0, "03");
    }
    // Callers give only the independent amounts and the sums are derived here, so a row cannot
    // contradict itself: assessed is collected plus still to collect, for competence and for
    // residues, and the total adds the two. CAP is year plus title (2014 for title 1 of 2013),
    // which keeps the titles of a year apart.
    void revenue(int year, const char* tit, qint64 ini, qint64 fin, qint64 resColl, qint64 compColl, qint64 compRip, qint64 resRip)
    {
        SqlRunner(body->connection())
            .exec(L("INSERT INTO CFSTAMPACONSE (ESER, UEB, CODTIT, CODCAT, CODRIS, CAP, ART, STANZINI, IMPCOMPBIL, IMPRESRISC, IMPCOMPRISC, "
                    "IMPTOTRISC, IMPCOMPRIP, IMPRESRIP, IMPCOMPACC, IMPTOTACC, IMPRESACC) VALUES (?, ?, ?, '01', '0101', ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {year, L(tit), L(tit), year + QString::fromUtf8(tit).toInt(), ini, fin, resColl, compColl, resColl + compColl, compRip, resRip,
                   compColl + compRip, compColl + compRip + resColl + resRip, resColl + resRip});
    }
    // Same scheme for payments: committed is paid plus left to pay. Title 1 of 2013 gives 25000 +
    // 7000 = 32000 for competence, 10000 + 1500 = 11500 for residues and 43500 in total. Unlike a
    // revenue row, this one also stores the total left over, IMPTOTRIP, here 7000 + 1500 = 8500.
    // The argument `in` becomes CODINT.
    void expenditure(int year, const char* tit, qint64 ini, qint64 fin, qint64 resPaid, qint64 compPaid, qint64 compRip, qint64 resRip, const char* in)
    {
        SqlRunner(body->connection())
            .exec(L("INSERT INTO CFSTAMPACONSS (ESER, UEB, CODTIT, CODFNZ, CODSER, CODINT, CAP, ART, STANZINI, IMPCOMPBIL, IMPRESMAND, IMPCOMPMAND, "
                    "IMPTOTMAND, IMPCOMPRIP, IMPRESRIP, IMPTOTRIP, IMPCOMPIMP, IMPTOTIMP, IMPRESIMP) "
                    "VALUES (?, ?, ?, '01', '01', ?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {year, L(tit), L(tit), L(in), 100 + QString::fromUtf8(tit).toInt(), ini, fin, resPaid, compPaid, resPaid + compPaid, compRip, resRip,
                   compRip + resRip, compPaid + compRip, compPaid + compRip + resPaid + resRip, resPaid + resRip});
    }
};

TEST_F(SummaryTablesDb, TheManagementTablesAndTheComputedResultReadTheFormedYear)
{
    // The formed rows hold no unregularised payments. This call supplies them, so it must run
    // before the views are read: they show the 5000 and take it off the result.
    ASSERT_EQ(call("pkCONTGEN", "fnCFDatiQuadriEserPagAz", {L("2013"), L("50,00"), body->sessionText()}).result, 1);
    // cash 1000, collections 300 + 200, payments 100 + 250, unregularised 50
    EXPECT_EQ(rows("SELECT IMPCASSA, IMPRESRISC, IMPCOMPRISC, IMPRESMAND, IMPCOMPMAND, PAGAZIONIESECNREG, IMPCOMPRIPE, IMPCOMPRIPS "
                   "FROM VWPRNQUADRGENRIASFIN WHERE ESER = 2013"),
              QStringList{L("100000|30000|20000|10000|25000|5000|5000|7000")});
    // 1000 + 500 - 350 - 50 + (50 + 20) - (70 + 15)
    EXPECT_EQ(rows("SELECT AVANZO, DISAVANZO FROM VWFRMCALCAVDISAV WHERE ESER = 2013"), QStringList{L("108500|0")});
    EXPECT_EQ(rows("SELECT IMPCASSA, IMPPREV FROM VWPRNRIEPGENAVDIS WHERE ESER = 2013 AND FLAVDISAV = 'A'"), QStringList{L("100000|0")});
    EXPECT_EQ(rows("SELECT QUOMUTUIESTCOMPIMP FROM VWFRMCALCMUTUIEST WHERE ESER = 2013"), QStringList{L("0")});
}

TEST_F(SummaryTablesDb, SurplusKindsAreWrittenUnderTheYearsLockWhichTheUpdateReleases)
{
    // The call names no year, yet 2013 must have its seven rows afterwards, one for each surplus
    // kind; the update further down fills them.
    ASSERT_EQ(call("pkCONTGEN", "fnCFDatiQuadriTotIns", {body->sessionText()}).result, 1);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM CFDATIQUADRI WHERE ESER = 2013"), QStringList{L("7")});
    QStringList args{L("2013")};
    // Fourteen different amounts make a swapped argument visible: kind 3 must get 300 in IMPGEST
    // and, seven places later, 1000 in IMPPREV.
    for (int i = 1; i <= 14; ++i)
        args << QStringLiteral("%1,00").arg(i);
    args << body->sessionText();
    // without the lock the update is refused
    EXPECT_EQ(call("pkCONTGEN", "fnCFDatiQuadriAvanziUpd", args).result, 0);
    ASSERT_EQ(call("pkCONTGEN", "fnCFDatiQuadriCicloRLkDph", {L("2013"), body->sessionText()}).result, 1);
    // The lock belongs to a session, so this second one is refused while the first holds the year
    // and accepted once the update has run.
    const QString other = QString::number(body->openSession(L("ADMIN"), L("PC02")));
    EXPECT_EQ(call("pkCONTGEN", "fnCFDatiQuadriCicloRLkDph", {L("2013"), other}).result, 0);
    ASSERT_EQ(call("pkCONTGEN", "fnCFDatiQuadriAvanziUpd", args).result, 1);
    // IMPGEST kinds 1..7 from the arguments 2..8, IMPPREV from 9..15
    EXPECT_EQ(rows("SELECT CODTIPOAVDISAV, IMPGEST, IMPPREV FROM CFDATIQUADRI WHERE ESER = 2013 ORDER BY CODTIPOAVDISAV"),
              (QStringList{L("1|100|800"), L("2|200|900"), L("3|300|1000"), L("4|400|1100"), L("5|500|1200"), L("6|600|1300"), L("7|700|1400")}));
    // the lock went with the update
    EXPECT_EQ(call("pkCONTGEN", "fnCFDatiQuadriCicloRLkDph", {L("2013"), other}).result, 1);
    // the variations' availability stays forecast less applied; the form's is the result less both
    SqlRunner(body->connection()).exec(L("UPDATE CFDATIQUADRI SET APPLI = 50 WHERE ESER = 2013 AND CODTIPOAVDISAV = 1"));
    // Kind 1 has 800 - 50 = 750 for the variations and 100 - 800 - 50 = -750 for the form. Kind 5,
    // with nothing applied, has 1200 and 500 - 1200 = -700. The pair also covers both values of
    // FLAVDISAV.
    EXPECT_EQ(rows("SELECT DISP, DISPGEST, FLAVDISAV FROM VWFRMCFDATIQUADRI WHERE ESER = 2013 AND CODTIPOAVDISAV IN (1, 5) ORDER BY CODTIPOAVDISAV"),
              (QStringList{L("750|-750|A"), L("1200|-700|D")}));
}

TEST_F(SummaryTablesDb, FundSplitAndSpecialItemsReachTheViews)
{
    ASSERT_EQ(call("pkCONTGEN", "fnCFDatiQuadriTotIns", {body->sessionText()}).result, 1);
    ASSERT_EQ(call("pkCONTGEN", "fnCFDatiQuadriCicloRLkDph", {L("2013"), body->sessionText()}).result, 1);
    // A second lock, for the special items, is taken while the same session still holds the year's
    // lock for the fund split; the two must not exclude each other.
    ASSERT_EQ(call("pkCONTGEN", "fnCFDatiQuadriEserRLkDph", {L("2013"), body->sessionText(), QString(), QString()}).result, 1);
    // Between year and session stand two groups of seven amounts, each ending in three zeros. The
    // view is checked on the first four of the first group and on the first and fourth of the
    // second, hence 500 and 800.
    const QStringList cons{L("2013"), L("1,00"), L("2,00"), L("3,00"), L("4,00"), L("0"), L("0"), L("0"),
                           L("5,00"), L("6,00"), L("7,00"), L("8,00"), L("0"), L("0"), L("0"), body->sessionText()};
    ASSERT_EQ(call("pkCONTGEN", "fnCFDatiQuadriConsUpd", cons).result, 1);
    QStringList special{L("2013")};
    // The value tells its position: 900 in a view is the ninth amount after the year.
    for (int i = 1; i <= 28; ++i)
        special << QStringLiteral("%1,00").arg(i);
    special << body->sessionText();
    ASSERT_EQ(call("pkCONTGEN", "fnCFDatiQuadriEserUpd", special).result, 1);
    EXPECT_EQ(rows("SELECT GESTVINC, GESTFIN, GESTAMMORT, GESTNONVINC, AMMVINC, AMMNONVINC FROM VWPRNQUADRGENRIASFIN WHERE ESER = 2013"),
              QStringList{L("100|200|300|400|500|800")});
    // line 4 is the charges of urbanisation (ini 1, fin 2, comp acc 9, risc 10, kept 12, collected 13, left 11)
    EXPECT_EQ(rows("SELECT PROGRESSIVO, STANZINI, IMPCOMPBIL, IMPCOMPACCIMP, IMPCOMPRISCMAND, IMPCOMPRIP, IMPRESACCIMP, IMPRESRISCMAND, IMPRESRIP "
                   "FROM VWPRNQUADRGENRIAS WHERE ESER = 2013 AND PROGRESSIVO IN (4, 9, 10) ORDER BY PROGRESSIVO"),
              (QStringList{L("4|100|200|900|1000|-100|1200|1300|1100"), L("9|60000|70000|25000|20000|5000|32000|30000|2000"),
                           L("10|40000|45000|32000|25000|7000|11500|10000|1500")}));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM VWPRNQUADRGENRIAS WHERE ESER = 2013"), QStringList{L("10")});
    // both locks went with their updates
    const QString other = QString::number(body->openSession(L("ADMIN"), L("PC02")));
    EXPECT_EQ(call("pkCONTGEN", "fnCFDatiQuadriEserRLkDph", {L("2013"), other, QString(), QString()}).result, 1);
}

TEST_F(SummaryTablesDb, CertificateLinesAndDeficitParameters)
{
    // Returns the certificate lines in NUMRIGA order, read from the view whose name is the last
    // output. A failed call returns its message as a single element, so a size of one does not
    // prove success, while an empty list does mean a call that succeeded and found nothing.
    const auto lines = [&](const char* fn, const QStringList& args) {
        const CallResult r = call("pkStampeXML", fn, args);
        if (r.result != 1)
            return QStringList{r.errDiag};
        return rows(QStringLiteral("SELECT RIGAXML FROM %1 ORDER BY NUMRIGA").arg(r.values.last()).toUtf8().constData());
    };
    const QStringList fin = lines("fnVWXMLQuadrRiassGest", {L("2013"), L("F"), L("1.234,56"), body->sessionText(), QString()});
    ASSERT_EQ(fin.size(), 1);
    // The amount goes in with a thousands point and must come out without it. The text is printed
    // on failure because it may be the error message.
    EXPECT_TRUE(fin.at(0).contains(L("<PagamentiNonRegolarizzati>1234,56</PagamentiNonRegolarizzati>"))) << fin.at(0).toStdString();
    EXPECT_TRUE(fin.at(0).contains(L("<FondiVincolati>0,00</FondiVincolati><FondiFinaziamento>0,00</FondiFinaziamento>")));
    EXPECT_EQ(call("pkStampeXML", "fnVWXMLQuadrRiassGest", {L("2013"), L("X"), QString(), body->sessionText(), QString()}).result, 0);
    const QStringList diff = lines("fnVWXMLQuadrGenRias", {L("2013"), L("R"), body->sessionText(), QString()});
    EXPECT_EQ(diff.size(), 10);
    EXPECT_EQ(lines("fnVWXMLQuadrGenRias", {L("2013"), L("E"), body->sessionText(), QString()}).size(), 3); // titles 1, 4 and the total
    // A year without formed rows is no error here: the view exists and is empty.
    EXPECT_TRUE(lines("fnVWXMLQuadrGenRias", {L("2099"), L("S"), body->sessionText(), QString()}).isEmpty());

    // current revenue 1070 assessed; new residues of titles I and III 50 over 250 assessed: 20 %
    ASSERT_EQ(call("PkStampeChiusura", "fnCFParDefic", {L("2013"), body->sessionText()}).result, 1);
    EXPECT_EQ(rows("SELECT NUMPARDEFIC, FLVALORE, VALORE FROM VWPRNCFPARDEFIC WHERE ESER = 2013 ORDER BY NUMPARDEFIC"),
              (QStringList{L("1|N|NO"), L("2|N|NO"), L("3|N|NO"), L("4|N|NO")}));
    // the office's choice survives a new computation
    SqlRunner(body->connection()).exec(L("UPDATE CFPARDEFIC SET FLVALORE = ? WHERE ESER = ? AND NUMPARDEFIC = ?"), {L("S"), 2013, 3});
    // Parameter 3 was computed as N and then set to S by hand, so the SI read below can only come
    // from a computation that keeps the stored choice.
    ASSERT_EQ(call("PkStampeChiusura", "fnCFParDefic", {L("2013"), body->sessionText()}).result, 1);
    const QStringList parameters = lines("fnVWXMLParDefic", {L("2013"), body->sessionText(), QString()});
    ASSERT_EQ(parameters.size(), 4) << parameters.join(L("\n")).toStdString();
    EXPECT_EQ(parameters.at(2), L("\t<Parametro><Numero>3</Numero><Valore>SI</Valore></Parametro>"));
    // Unlike the certificate of revenue and expenditure, the parameters of a year that was not
    // formed are refused.
    EXPECT_EQ(call("PkStampeChiusura", "fnCFParDefic", {L("2099"), body->sessionText()}).result, 0);
    EXPECT_EQ(rows("SELECT IMPGEST FROM VWPRNPARDEFICC WHERE ESER = 2013 AND COLONNA = 'B12'"), QStringList{L("32000")});
}

} // namespace
