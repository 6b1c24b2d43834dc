// The revenue lists: the figures the views compute from the rows (assessed, collected, destined),
// the residual assessments still open at the end of a year, and every query text of the revenue data
// modules run against the views.

#include "database/expenditure/tests/MovementsDbFixture.h"

#include <QSqlError>
#include <QSqlQuery>

using namespace corvan;
using namespace corvan::db;
using namespace corvan::db::testing;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }
// First argument of the calls that ask for a view by function name.
const QString kViews = S("pkViewForm");

// The helpers write rows straight into the tables, so the tests check what the views compute and
// not the procedures that normally write the data. Amounts are whole cents. The order of calls
// matters: a chapter, then an assessment on it, then the orders and variations of that assessment.
class RevenueViewsDb : public MovementsDb {
protected:
    // The base set-up comes first because the lines after it already insert and query.
    void SetUp() override
    {
        MovementsDb::SetUp();
        // 7001 serves the test of the figures, 7014 and 7015 the one of the residuals. They are of
        // different years, so the residuals can be checked over more than one chapter.
        chapter(7001, 2031, 71010);
        chapter(7014, 2014, 71020);
        chapter(7015, 2013, 71030);
        // MIN settles on one id when several types carry the flag 'A'; which of them it is makes
        // no difference to the tests.
        increase = value(S("SELECT MIN(IDTIPOVAR) FROM CFTIPIVAR WHERE FLTIPOVAR = 'A'"));
    }
    // APP 'E' puts the chapter on the revenue side, the same letter the residual functions are
    // asked for. No appropriation is stored, as the tests here look only at movements.
    void chapter(qint64 id, int year, int cap)
    {
        insert(S("CFCAPITOLIPEG"), {{S("IDCAPITOLO"), id}, {S("ESER"), year}, {S("APP"), S("E")}, {S("CAP"), cap}, {S("ART"), 1}});
    }
    // Inserts a header with one detail, number 1, for the same amount. Orders and variations made
    // by the other helpers refer to that detail number, so it must stay 1. An argument left at
    // QVariant() stores null: nothing destined, not annulled.
    void assessment(qint64 id, int year, qint64 number, const QString& date, qint64 chapterId, qint64 amount, QVariant destined = QVariant(),
                    QVariant annulled = QVariant())
    {
        insert(S("CFACCERTAMENTI"), {{S("IDACC"), id}, {S("ESER"), year}, {S("NUMACC"), number}, {S("DTAACC"), date}, {S("IDCAPITOLO"), chapterId},
                                     {S("IMPINI"), amount}, {S("IMPDEST"), destined}, {S("DTAANN"), annulled}, {S("OGGETTO"), S("Entrata")}});
        // With the whole amount on one detail, the header's and the detail's remainders must
        // agree, which lets a test expect the same figure from both views.
        insert(S("CFDETTACCERTAMENTI"), {{S("IDACC"), id}, {S("NUMDETTACC"), 1}, {S("IDCREDDEB"), subject.toLongLong()}, {S("IMPINI"), amount},
                                         {S("OGGETTO"), S("Debitore")}});
    }
    // A collection order of one detail on assessment detail (idAcc, 1), on the assessment's chapter.
    void order(qint64 id, int year, qint64 number, const QString& date, qint64 idAcc, qint64 amount, QVariant destined = QVariant(),
               QVariant annulled = QVariant())
    {
        // The chapter is looked up from the assessment, so the assessment has to be inserted
        // before its order. The cents() helper serves here just to read a whole number, an id and
        // not an amount.
        insert(S("CFREVERSALI"), {{S("IDREV"), id}, {S("ESER"), year}, {S("NUMREV"), number}, {S("DTAREV"), date}, {S("IDACC"), idAcc},
                                  {S("IDCAPITOLO"), cents(S("SELECT IDCAPITOLO FROM CFACCERTAMENTI WHERE IDACC = ?"), {idAcc})},
                                  {S("IMPINI"), amount}, {S("IMPDEST"), destined}, {S("DTAANN"), annulled}, {S("OGGETTO"), S("Incasso")}});
        // The detail repeats the order's amount, so what the order collects is the same whether it
        // is read from the header or from the detail.
        insert(S("CFDETTREVERSALI"), {{S("IDREV"), id}, {S("NUMDETTREV"), 1}, {S("IDACC"), idAcc}, {S("NUMDETTACC"), 1}, {S("IMPINI"), amount},
                                      {S("IDCREDDEB"), subject.toLongLong()}});
    }
    // Adds an increase to detail 1 of the assessment. ESER is 2014 whatever the date, so an
    // increase dated 2015 can be told from one of 2014 only by DTAMOV. The caller numbers the
    // variations of an assessment through num.
    void variation(qint64 idAcc, qint64 num, const QString& date, qint64 amount)
    {
        insert(S("CFVARACC"), {{S("IDACC"), idAcc}, {S("NUMDETTACC"), 1}, {S("NUMVARACC"), num}, {S("ESER"), 2014}, {S("DTAMOV"), date},
                               {S("IDTIPOVAR"), increase.toLongLong()}, {S("IMPAUMCOMP"), amount}});
    }
    // Runs a view function and returns its output, which stands in the place of the last argument,
    // the "?": with four arguments it is value 3. A refused call is recorded as a test failure and
    // gives an empty string, so the caller must check for that before building a query on it.
    QString view(const QString& fn, const QStringList& args)
    {
        const CallResult r = call(kViews, fn, args);
        EXPECT_EQ(r.result, 1) << fn.toStdString() << ": " << r.errDiag.toStdString();
        return r.result == 1 ? r.values.value(args.size() - 1) : QString();
    }
    // Collects the first column of each row as text, in the order of the query; no rows give an
    // empty list. Tests join several figures with || in that one column to compare a whole row at
    // once.
    QStringList column(const QString& sql, const QVariantList& values = {})
    {
        QStringList out;
        QSqlQuery q = SqlRunner(body->connection()).query(sql, values);
        while (q.next())
            out << q.value(0).toString();
        return out;
    }

    // Id of the variation type, kept as the text that was read and turned into a number in
    // variation().
    QString increase;
};

// 1000,50 assessed less 250,25 collected leaves 750,25; an annulled order counts for nothing, neither
// for what it collected nor for what it destined.
TEST_F(RevenueViewsDb, FiguresCountOrdersNotAnnulledInCents)
{
    // Destines 50000 of its 100050 cents, so that the amount destined can be followed apart from
    // the amount collected.
    assessment(1, 2031, 1, S("2031-02-01"), 7001, 100050, qint64(50000));
    order(11, 2031, 1, S("2031-02-10"), 1, 25025, qint64(20000));
    // Annulled the day after its date. Were it counted, the remainder would be 100050 - 25025 -
    // 40000 = 35025 instead of 75025, and 20000 would be left to destine instead of 30000.
    order(12, 2031, 2, S("2031-02-11"), 1, 40000, qint64(10000), S("2031-02-12"));

    // 100050 - 25025 = 75025, order 11 being the only one that counts.
    EXPECT_EQ(cents(S("SELECT DISPREV FROM VWFRMCFDETTACC WHERE IDACC = 1")), 75025);
    EXPECT_EQ(cents(S("SELECT IMPINI - DISPREV FROM VWFRMCFDETTACC WHERE IDACC = 1")), 25025); // what the form shows as collected
    // Seen from the order's side, the total is what its own detail collects, not what is left on
    // the assessment.
    EXPECT_EQ(cents(S("SELECT TOTREV FROM VWFRMCFDETTREV WHERE IDREV = 11")), 25025);
    EXPECT_EQ(cents(S("SELECT IMPRES FROM VWFRMCFACC WHERE IDACC = 1")), 75025);
    // What is left to destine: 50000 of the assessment less the 20000 of order 11.
    EXPECT_EQ(cents(S("SELECT DISPIMPDEST FROM VWFRMCFACC WHERE IDACC = 1")), 30000);
    // The order's view shows three amounts together: destined by the order, destined by its
    // assessment, and what the assessment has left to destine after the orders in force.
    EXPECT_EQ(column(S("SELECT IMPDESTREV || '/' || IMPDESTACC || '/' || DISPIMPDESTACC FROM VWFRMCFREV WHERE IDREV = 11")),
              QStringList{S("20000/50000/30000")});

    // an increase counts in the assessment, its detail and what is left
    variation(1, 1, S("2031-03-01"), 10000);
    // In the header's view IMPINI already contains the increase: 100050 + 10000 = 110050, and
    // 110050 - 25025 = 85025 remain.
    EXPECT_EQ(column(S("SELECT IMPINI || '/' || IMPSTORNO || '/' || IMPRES FROM VWFRMCFACC WHERE IDACC = 1")),
              QStringList{S("110050/10000/85025")});
    // The detail's view differs: IMPINI keeps the original 100050 and ACCERTATO holds the amount
    // with the increase. Code that reads both views must not take the two IMPINI columns for the
    // same figure.
    EXPECT_EQ(column(S("SELECT IMPINI || '/' || ACCERTATO || '/' || DISPREV FROM VWFRMCFDETTACC WHERE IDACC = 1")),
              QStringList{S("100050/110050/85025")});
    // the chapter carries assessments, another revenue chapter of the year none
    EXPECT_EQ(column(S("SELECT IDCAPITOLO || FLCONACC FROM VWFRMCFACCCAP WHERE IDCAPITOLO IN (7001, 7014) ORDER BY IDCAPITOLO")),
              (QStringList{S("7001S"), S("7014N")}));
    // DISTINCT because the chapter has two orders of 2031 and the check is about the years, not
    // about how many rows the view gives.
    EXPECT_EQ(column(S("SELECT DISTINCT ESERREV FROM VWFRMCFREVCAP WHERE IDCAPITOLO = 7001")), QStringList{S("2031")});
}

// The residuals at 31/12/2014 asked for year 2015: assessments of 2014 and before, made and not
// annulled by then, with something still to collect by then; the amount (IMPINI) is what was left that day.
TEST_F(RevenueViewsDb, ResidualAssessmentsAreThoseOpenAtTheEndOfTheYearBefore)
{
    // Each case is one assessment of 100000 cents with at most one order and one increase. The
    // residual is 100000 plus the increase, less the order if it was made and not annulled by
    // 31/12/2014: case 8 gives 100000 + 25000 - 100000 = 25000. Orders are dated on both sides of
    // the day, and so are annulments, to show that the state of that day decides and not the
    // present one.
    const struct {
        int number, year;
        const char* date;
        const char* annulled;
        qint64 orderAmount;
        const char* orderDate;
        const char* orderAnnulled;
        qint64 increase;
        qint64 residual; // 0: not open
    } cases[] = {
        {1, 2014, "2014-03-01", nullptr, 0, nullptr, nullptr, 0, 100000},                  // nothing collected
        {2, 2014, "2014-03-01", nullptr, 100000, "2014-05-01", nullptr, 0, 0},             // collected in full
        {3, 2014, "2014-03-01", nullptr, 100000, "2014-05-01", "2014-06-01", 0, 100000},   // its order annulled in the year
        {4, 2014, "2014-03-01", nullptr, 60000, "2015-02-01", nullptr, 0, 100000},         // collected only the year after
        {5, 2014, "2014-03-01", nullptr, 100000, "2014-05-01", "2015-03-01", 0, 0},        // order annulled only later
        {6, 2014, "2014-03-01", "2014-06-30", 0, nullptr, nullptr, 0, 0},                  // annulled in the year
        {7, 2014, "2014-03-01", "2015-01-15", 0, nullptr, nullptr, 0, 100000},             // annulled only later
        {8, 2013, "2013-03-01", nullptr, 100000, "2014-05-01", nullptr, 25000, 25000},     // an increase left to collect
        {9, 2015, "2015-01-05", nullptr, 0, nullptr, nullptr, 0, 0},                       // of the year itself
    };
    // Expected rows in the order of the cases. The query sorts by NUMACC, so the cases must stay
    // in ascending number.
    QStringList open;
    for (const auto& c : cases) {
        // Assessments get ids from 101 and orders from 201, so a case can be recognised by the
        // last digit. Case 8 goes on the chapter of 2013, the others on that of 2014.
        const qint64 id = 100 + c.number;
        assessment(id, c.year, c.number, S(c.date), c.number == 8 ? 7015 : 7014, 100000, QVariant(),
                   c.annulled ? QVariant(S(c.annulled)) : QVariant());
        // An amount of 0 means the case has no order, and its date is then null. The order's year
        // is read from its date, so case 4, collected on 2015-02-01, gets an order of 2015 on an
        // assessment of 2014.
        if (c.orderAmount)
            order(200 + c.number, QString::fromLatin1(c.orderDate).left(4).toInt(), c.number, S(c.orderDate), id, c.orderAmount, QVariant(),
                  c.orderAnnulled ? QVariant(S(c.orderAnnulled)) : QVariant());
        // Dated within 2014, so this increase belongs to the residual.
        if (c.increase)
            variation(id, 1, S("2014-09-01"), c.increase);
        // Written as the query returns it, number and cents: case 8 becomes "8:25000".
        if (c.residual)
            open << S("%1:%2").arg(c.number).arg(c.residual);
    }
    // an increase after the day does not count
    variation(101, 1, S("2015-01-10"), 5000);

    // The functions take the day as dd/mm/yyyy, while the rows store ISO dates. What they return
    // is placed after FROM in the queries below, so an empty answer would leave broken SQL; the
    // check that follows stops the test before that.
    const QString residuals = view(S("fnVwFRMImpAccRes"), {S("E"), S("31/12/2014"), kSes, S("?")});
    const QString chapters = view(S("fnVwFRMIdCapConRes"), {S("E"), S("31/12/2014"), kSes, S("?")});
    ASSERT_FALSE(residuals.isEmpty());
    // Expects cases 1, 3, 4 and 7 at 100000 and case 8 at 25000. Case 1 also proves that the
    // increase of 2015 is left out, or it would show 105000. The filter limits the check to the
    // chapters of this test.
    EXPECT_EQ(column(S("SELECT NUMACC || ':' || IMPINI FROM %1 WHERE IDCAPITOLO IN (7014, 7015) ORDER BY NUMACC").arg(residuals)), open);
    // 7001 is asked for as well but has no assessment in this test, so it must not come back. 7015
    // comes back through case 8 alone.
    EXPECT_EQ(column(S("SELECT IDCAPITOLO FROM %1 WHERE IDCAPITOLO IN (7001, 7014, 7015) ORDER BY IDCAPITOLO").arg(chapters)),
              (QStringList{S("7014"), S("7015")}));
    // the columns the residual grid reads, and the form's condition by chapter
    EXPECT_EQ(column(S("SELECT NUMACC FROM %1 WHERE IDCAPITOLO = ?").arg(residuals), {7015}), QStringList{S("8")});
    // Checks only that the columns exist under these names; no value is looked at.
    QSqlQuery q = SqlRunner(body->connection())
                      .query(S("SELECT ID, IDACC, ESER, NUMACC, DTAACC, IDATTO, NUMATTO, DTAATTO, DESESTESA, IDTIPOATTO, OGGETTO, NUMCDR, "
                               "CODRESP, CODCDR, IDCAPITOLO, CAP, ART, IMPINI, IMPRES, TMSLOCK FROM %1").arg(residuals));
    // A query is active only after it has run successfully, so an unknown column would show here.
    EXPECT_TRUE(q.isActive());
    // the sides are "S" and "E" alone
    EXPECT_EQ(call(kViews, S("fnVwFRMImpAccRes"), {S("X"), S("31/12/2014"), kSes, S("?")}).result, 0);
    // A missing day is refused too, even with a valid side.
    EXPECT_EQ(call(kViews, S("fnVwFRMIdCapConRes"), {S("E"), QString(), kSes, S("?")}).result, 0);
}

// Every query text of the revenue data modules (as the modules write them for these engines) runs on
// the views and tables; a missing column fails here with its data set's name.
TEST_F(RevenueViewsDb, EveryDataSetTextOfTheRevenueModulesRuns)
{
    // The name is there only to label a failure. When a view loses or renames a column, the texts
    // here that select it fail, which shows the data sets that depend on it. Two entries share the
    // name CfReversali, since that data set has a second text for browsing.
    const struct {
        const char* dataSet;
        const char* sql;
    } sets[] = {
        {"CfAccertamenti",
         "SELECT ID, IDACC, ESER, NUMACC, DTAACC, IDATTO, NUMATTO, DTAATTO, DESESTESA, IDTIPOATTO, OGGETTO, NUMCDR, CODRESP, CODCDR, "
         "IDCAPITOLO, CAP, ART, CODTIT, CODCAT, CODVOCE, IMPINI, IMPDEST, DISPIMPDEST, IMPRES, IMPSTORNO, CODGESTCAP, CODGESTACC, "
         "DESGESTACC, TMSLOCK, CODSES FROM VWFRMCFACC"},
        {"CFDettAcc",
         "select IDACC, NUMDETTACC, DtaMov, IDATTO, NUMATTO, DTAATTO, DESTIPOATTO, OGGETTO, NUMCDR, CODRESP, CODCDR, IDCREDDEB, "
         "DENOMINAZIONE, CODCDC, FLAUT, FLAUTSC, DESCDC, IMPINI, ACCERTATO, DISPREV, CODSES, TMSLOCK FROM VWFRMCFDETTACC "
         "WHERE IDACC = :IDACC ORDER BY DENOMINAZIONE"},
        {"CFVarAcc",
         "SELECT IDACC, NUMDETTACC, NUMVARACC, ESER, IDATTO, NUMATTO, DTAATTO, DESTIPOATTO, OGGETTO, NUMCDR, CODCDR, CODRESP, DTAMOV, "
         "IDTIPOVAR, DESTIPOVAR, AUMCOMP, DIMCOMP, AUMRES, DIMRES, IMPVAR, CODSES, TMSLOCK FROM VWFRMCFVARACC "
         "WHERE IDACC = :IDACC AND NUMDETTACC = :NUMDETTACC"},
        {"CFAccReimp", "SELECT NUMACCOLD, ESEROLD FROM vwFRMCFVarAccTestReimp WHERE IDACCNEW = :IDACC"},
        {"CFCodGestAcc", "SELECT idacc,codGestacc, CodGestacc || ' - ' || DesGestacc DesGestacc FROM VWFRMCFAcc where Idacc =:Idacc"},
        {"CfDettFinPerCdC",
         "SELECT CFFINPERCDC.IMPORTO IMPORTOTOT, CFFINPERCDC.INDPRC, CFDETTFINPERCDC.*, CFCENTRIDICOSTORICAVO.DESCDC FROM CFFINPERCDC, "
         "CFDETTFINPERCDC, CFCENTRIDICOSTORICAVO WHERE CFFINPERCDC.IDFINPERCDC = CFDETTFINPERCDC.IDFINPERCDC AND CFFINPERCDC.IDACC = :IDACC "
         "AND CFFINPERCDC.NUMDETTACC = :NUMDETTACC AND CFDETTFINPERCDC.CODCDC = CFCENTRIDICOSTORICAVO.CODCDC"},
        {"CFFattAcc",
         "SELECT CIFATTURE.*, CFFATFIN.IMPFIN, CFFATFIN.DTAPAG, CFFATFIN.IMPPAG, (impfatt + COALESCE((SELECT SUM(impfatt) FROM cifatture nc "
         "WHERE cifatture.idfatt = nc.idfattcred), 0)) DISPONIB, CFFATFIN.TMSLOCK TMSLOCKFATFIN, IDFATFIN FROM CIFATTURE, CFFATFIN "
         "WHERE IDACC = :IDACC AND NUMDETTACC = :NUMDETTACC AND CFFATFIN.IDCREDDEB = :IDCREDDEB AND IDREV IS NULL AND IDFATTCRED IS NULL "
         "AND CFFATFIN.IDFATT = CIFATTURE.IDFATT"},
        {"CfReversali",
         "SELECT distinct ID, IDREV, IDACC, ESER, NUMREV, DTAREV, DTAINIZIO, DTAFINE, IDATTO, NUMATTO, DTAATTO, DESESTESA, IDTIPOATTO, "
         "OGGETTO, MOTIVAZANN, NUMDISTINTA, IDREVSOST, IDCAPITOLO, CAP, ART, CODTIT, CODCAT, CODVOCE, CODGESTCAP, CODCDR, CODRESP, NUMCDR, "
         "DTADISTINTA, DTASTAMPA, DTAANN, IMPINI, FLFRUT, IDDEST, DESDEST, IMPDESTREV, IMPDESTACC, DISPIMPDESTACC, BOLLO, CODSPESE, "
         "CODTIPOIMP, CODGESTREV, DESGESTREV, FLACOPERTURA, CODCONTOTESOR, DESCONTOTESOR, CODSES, TMSLOCK FROM vwFRMCFRevPerDett "
         "order by eser,numrev"},
        {"CfReversali (browsing)",
         "SELECT ID, IDREV, IDACC, ESER, NUMREV, DTAREV, DTAINIZIO, DTAFINE, IDATTO, NUMATTO, DTAATTO, DESESTESA, IDTIPOATTO, OGGETTO, "
         "MOTIVAZANN, NUMDISTINTA, IDREVSOST, IDCAPITOLO, CAP, ART, CODTIT, CODCAT, CODVOCE, CODGESTCAP, CODCDR, CODRESP, NUMCDR, "
         "DTADISTINTA, DTASTAMPA, DTAANN, IMPINI, FLFRUT, IDDEST, DESDEST, IMPDESTREV, IMPDESTACC, DISPIMPDESTACC, BOLLO, CODGESTREV, "
         "DESGESTREV, FLACOPERTURA, CODCONTOTESOR, DESCONTOTESOR, CODSES, TMSLOCK FROM VWFRMCFREV"},
        {"CFDettRev",
         "SELECT IDREV, NUMDETTREV, IDACC, NUMDETTACC, IDMAND, NUMDETTMAND, IDMANDDAREV, NUMDETTMANDDAREV, DtaMov, IDATTO, NUMATTO, "
         "DTAATTO, DESTIPOATTO, OGGETTO, CODCDR, NUMCDR, CODRESP, IDCREDDEB, CODCDC, DENOMINAZIONE, IMPINI, TOTREV, DISPMODIFIC, DISPREV, "
         "NOTE, IDTIPORISC, CODTIPORISC, DESTIPORISC, FLTIPORISC, NOTERISC, CODSES, TMSLOCK FROM VWFRMCFDETTREV WHERE IDREV = :IDREV"},
        {"CfVarRev",
         "SELECT NUMSTORNOREV, ESER, IDATTO, NUMATTO, DTAATTO, NUMCDR, CODCDR, DTAMOV, IMPCOMP, IMPRES, IMPSTORNO, NUMDISSTOR, DTADISSTOR "
         "FROM VWFRMCFSTORNIREV WHERE IDREV = :IDREV AND NUMDETTREV = :NUMDETTREV"},
        {"CFDettRit", "SELECT IMPFIN, IMPFATT, IMPRIT, IMPRITREV FROM vwFRMRevFatRit WHERE IDREV = :IDREV AND NUMDETTREV = :NUMDETTREV"},
        {"CfDettRevMand",
         "SELECT CFMANDATI.NUMMAND, CFMANDATI.IDMAND, CFMANDATI.DTAMAND, CFMANDATI.IMPINI FROM CFDETTMANDATI, CFMANDATI, CFDETTREVERSALI "
         "WHERE CFMANDATI.IDMAND = CFDETTMANDATI.IDMAND AND CFDETTMANDATI.IDMAND = CFDETTREVERSALI.IDMAND AND "
         "CFDETTMANDATI.NUMDETTMAND = CFDETTREVERSALI.NUMDETTMAND AND CFDETTREVERSALI.IDREV = :IDREV AND CFDETTREVERSALI.NUMDETTREV = :NUMDETTREV"},
        {"CFMandDaRev",
         "SELECT NUMMAND,CFMANDATI.IDMAND,DTAMAND, CFMANDATI.IMPINI FROM CFDETTMANDATI,CFMANDATI WHERE CFMANDATI.IDMAND = CFDETTMANDATI.IDMAND "
         "AND CFDETTMANDATI.IDMAND = :IDMANDDAREV AND CFDETTMANDATI.NUMDETTMAND = :NUMDETTMANDDAREV"},
        {"CfCodGestRev", "SELECT idRev,codGestRev,desgestREv FROM VWFRMCFRev where IdRev =:IdRev"},
        {"CFRevSost", "SELECT numrev FROM cfreversali where IdRev =:IdRevSost"},
        {"CFRevProvvCopert", "select NUMPROGR, NUMPROVVCOPERT, DATA, IMPORTO from CFRevProvvCopert WHERE IDREV = :IDREV"},
        {"CTQuietanze",
         "SELECT vwFRMCTRilevRegol021.ESER, NUMQUIET, DTAPAGINC, DESPAGINC, DENOMINAZIONETES, vwFRMCTRilevRegol021.IMPORTO, AGGANC, "
         "CTACCPEGRILREGOL021.IDREV, CTACCPEGRILREGOL021.importo ImpColl FROM vwFRMCTRilevRegol021, CTACCPEGRILREGOL021 "
         "WHERE vwFRMCTRilevRegol021.IDRILEVREGOL = CTACCPEGRILREGOL021.IDRILEVREGOL AND CTACCPEGRILREGOL021.IDREV =:IDREV"},
        {"CfInsDettRev", "SELECT IDACC, IMPINI, DISPREV, ACCERTATO, DESTIPOATTO, OGGETTO, DESCDC FROM VWFRMCFDETTACC "
                         "WHERE IDACC = :IDACC AND DISPREV > 0 ORDER BY DENOMINAZIONE"},
        {"CfDestinazCap", "select IDDEST, DESDEST, IDCAPITOLOE, ID from vwFRMCFDestUsoCap WHERE IDCAPITOLOE is null order by desdest"},
        {"CFRevDist",
         "SELECT vwPRNStampaDistRev.*, NUMREV ID2 FROM vwPRNStampaDistRev WHERE dtastampa is not null AND ( NumDistinta IS NULL OR "
         "( NumDistinta IS NOT NULL AND DTAANN IS NOT NULL AND NumDisAnn IS NULL ) OR ( NumDistinta IS NOT NULL AND numstornorev IS NOT NULL "
         "AND numdisstor IS NULL ) ) ORDER BY ESER,NUMREV"},
        {"CFAccPEG", "SELECT ESER, IDCAPITOLO, CAP, ART, UEB, DESANAGRCAP, CODRESP, UEB118, FLCONACC FROM VWFRMCFACCCAP WHERE ESER = :ESER "
                     "order by ueb, cap, art"},
        {"CFRevPEG", "SELECT ESER, IDCAPITOLO, CAP, ART, UEB, DESANAGRCAP, CODRESP, UEB118, ESERREV FROM VWFRMCFREVCAP WHERE ESERREV = :ESER "
                     "ORDER BY UEB,CAP,ART"},
        {"CFTipiRisc", "SELECT ID, IDTIPORISC, CODTIPORISC, DESTIPORISC, FLTIPORISC FROM vwFRMCFTipiRiscossione"},
        {"CTRilevRegol",
         "SELECT idrilevregol id, NUMQUIET, DTAPAGINC, IMPORTO, DESPAGINC, DENOMINAZIONETES, CODISTITUTO, CODENTE, TIPDOC, NUMDOC, SUBNUM, "
         "DTAVALUTA, CODCAUSALE, CODSOGG, IDCREDDEB, COGNOMETES, NOMETES, DTAIMPORT, FLCONTAB, FLSELEZIONE, NUMGRUPPOGENERATO, DTACONTAB, "
         "AGGANC, NOTE, DENOMINAZIONE, NUMTRAC, NOMESUP, DTACREAZTRAC FROM vwFRMCTRilevRegol021 WHERE ESER =:ESER"},
        {"CTIncassoMan",
         "Select Importo, Oggetto, IDRILEVREGOL, numdettregol from CTACCPEGRILREGOL021 Where (IDRILEVREGOL=:IDRILEVREGOL) AND "
         "(IDACC IS NULL) AND (IDCAPITOLO IS NULL) AND (NUMDETTACC IS NULL)"},
        {"CTPEGRilevRegol", "SELECT NUMDETTREGOL, IDCAPITOLO, IMPORTO, CODCDC, OGGETTO, CODGEST, IDDEST, COALESCE(IMPDEST, 0) FROM "
                            "CTACCPEGRILREGOL021 WHERE IDRILEVREGOL = :IDRILEVREGOL AND IDACC IS NULL AND IDFATT IS NULL"},
        {"CIFattQuiet", "select IDFATT, DISPONIB, DISPONIBQUIET from VWFRMCIFATTQUIET where IDCREDDEB = :IDCREDDEB"},
        {"CFQuietanze",
         "SELECT VWPRNQUIETANZE.IDRILEVREGOL ID, ESERQUIET, NUMQUIET, DESDEB, OGGETTODETTQUIET, OGGETTOREV, OGGETTOACC, DESCDR, DESRESP, "
         "OGGETTODETTACC, DESANAGRCAP, IDCAPITOLO, CAP, ART, IDACC, NUMACC, NUMDETTACC, CODCDC, NUMCDR, CODRESP, IDREV, NUMREV "
         "FROM VWPRNQUIETANZE ORDER BY ESERQUIET, NUMQUIET, DESDEB"},
        {"CFAnnoQuiet", "SELECT DISTINCT ESERQUIET FROM VWPRNQUIETANZE"},
        {"CTQuietrid", "SELECT eser,numquiet id,numquiet FROM CTRilevRegol021"},
    };
    // Each text gets a query object of its own, so an error reported for one data set cannot come
    // from the one before.
    for (const auto& s : sets) {
        QString text = S(s.sql);
        // each parameter as the data sets bind it: by name, null until the master has a row
        QSqlQuery q(body->connection());
        // A text that cannot be prepared ends the whole test, and the sets after it are not tried;
        // repair the first one reported and run again.
        ASSERT_TRUE(q.prepare(text)) << s.dataSet << ": " << q.lastError().text().toStdString();
        // A failure here lets the loop go on, so one run can report several data sets. Only the
        // execution is checked: no row is read, and an empty result passes.
        EXPECT_TRUE(q.exec()) << s.dataSet << ": " << q.lastError().text().toStdString();
    }
}

} // namespace
