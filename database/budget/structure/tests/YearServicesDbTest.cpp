// The services that prepare a year: the opening operations on a small plan of two years, the
// chapters generated for residual items, the management codes, the residual row's update under its
// lock and the deletion of a year, refused while its chapters carry movements.

#include "database/budget/structure/tests/StructureDbFixture.h"
#include "database/engine/Session.h"
#include "database/expenditure/ExpenditureDatabase.h"
#include "database/movements/MovementsDatabase.h"
#include "database/revenue/RevenueDatabase.h"

using namespace corvan;
using namespace corvan::db;

namespace {

// Runs the services that prepare a budget year on three chapters made by hand, and compares the
// rows they leave with amounts worked out from those chapters. SetUp puts chapter 100 in 2030 and
// 2031 and chapter 200 in 2031 only, with cost centre rows for the first, so that carrying over
// from the year before can be seen both with and without a predecessor. Within a test the steps
// build on each other: each operation starts from the amounts the one before it left. Refusals are
// read from the result and errDiag, and the rows are then checked where they must not have
// changed.
QString U(const char* s) { return QString::fromUtf8(s); }
constexpr int kYear = 2031;

class YearServicesDb : public corvan::db::testing::StructureDbTest {
protected:
    // This hides the fixture's static method of the same name, and the test framework calls only
    // this one, so the parent's registrations have to be called explicitly.
    static void SetUpTestSuite()
    {
        StructureDbTest::SetUpTestSuite();
        RegisterMovementsDatabase();
        RegisterExpenditureDatabase();
        RegisterRevenueDatabase();
    }
    void SetUp() override
    {
        // Must come first: it creates the body whose connection insert() and assignment() use
        // below.
        StructureDbTest::SetUp();
        // Chapter 9001 gives an adjusted amount of 100000 + 20000 - 5000 = 115000, which 9002, the
        // same chapter a year later, should receive. Its multi-year amount of 130000 differs from
        // that on purpose, so the two sources cannot be confused in the results.
        const struct {
            int id, year, cap, art;
            qint64 stanzini, varaum, vardim, plur;
        } chapters[] = {
            {9001, kYear - 1, 100, 1, 100000, 20000, 5000, 0},
            {9002, kYear, 100, 1, 0, 0, 0, 130000},
            {9003, kYear, 200, 1, 7000, 0, 0, 0}, // nothing the year before
        };
        // A multi-year amount of 0 is written as null, that is as not recorded. Operation "A"
        // tells the two apart: it is to leave such a chapter's appropriation alone and not set it
        // to 0.
        for (const auto& c : chapters)
            insert("CFCAPITOLIPEG", {{U("IDCAPITOLO"), c.id}, {U("ESER"), c.year}, {U("APP"), U("S")}, {U("CAP"), c.cap}, {U("ART"), c.art},
                                     {U("UEB"), U("1010203")}, {U("CODCDR"), assignment(3, "0003")}, {U("STANZINI"), c.stanzini},
                                     {U("VARAUM"), c.varaum}, {U("VARDIM"), c.vardim}, {U("ASSESTANNPLUR"), c.plur ? QVariant(c.plur) : QVariant()},
                                     {U("CODTIT"), U("1")}, {U("CODINT"), U("03")}, {U("CODVOCE"), U("301")}});
        // Cost centre 0001 has an amount in both years and 0002 only in the second. The 1 and 2 in
        // chapter 9002 are small values that match no expected result, so one that is left over is
        // noticed.
        insert("CFPEGPERCDC", {{U("IDCAPITOLO"), 9001}, {U("CODCDC"), U("0001")}, {U("IMPSTA"), qint64(60000)}});
        insert("CFPEGPERCDC", {{U("IDCAPITOLO"), 9002}, {U("CODCDC"), U("0001")}, {U("IMPSTA"), qint64(1)}});
        insert("CFPEGPERCDC", {{U("IDCAPITOLO"), 9002}, {U("CODCDC"), U("0002")}, {U("IMPSTA"), qint64(2)}});
    }
    CallResult call(const char* package, const char* function, QStringList args, const QString& ses = QString())
    {
        for (QString& a : args)
            if (a == QLatin1String("<SES>"))
                a = ses.isEmpty() ? body->sessionText() : ses;
        return ExecuteCall(body->connection(), body->bodyUser(), U(package), U(function), args);
    }
    CallResult open(const char* op, int year = kYear) { return call("PkContPEG", "fnAperturaAnno", {QString::number(year), U(op), U("<SES>")}); }
    // Gives one text per row in the order proposal, appropriation, last year's adjusted amount,
    // for example "<null>|0|115000".
    QStringList chapter(int id) { return rows(U("SELECT PROPOSTA, STANZINI, ASSESTANNPREC FROM CFCAPITOLIPEG WHERE IDCAPITOLO = ?"), {id}); }
};

TEST_F(YearServicesDb, TheOpeningOperationsOnTheYearsChapters)
{
    // "R": last year's adjusted appropriation, of the chapter and of its cost centre
    ASSERT_EQ(open("R").result, 1);
    // Only the last of the three amounts may change in this step. Proposal and appropriation stay
    // as inserted, because they belong to operation "S".
    EXPECT_EQ(chapter(9002), QStringList{U("<null>|0|115000")});
    EXPECT_EQ(chapter(9003), QStringList{U("<null>|7000|0")}) << "no chapter the year before";
    EXPECT_EQ(rows(U("SELECT CODCDC, ASSESTANNPREC FROM CFPEGPERCDC WHERE IDCAPITOLO = 9002 ORDER BY CODCDC")),
              (QStringList{U("0001|60000"), U("0002|0")}));

    // "S": the greater of that and what the year's commitments take; the first cost centre takes it
    SqlRunner(body->connection()).exec(U("INSERT INTO CFIMPEGNI (IDIMP, ESER, IDCAPITOLO, IMPINI) VALUES (1, ?, 9003, 9000)"), {kYear});
    ASSERT_EQ(open("S").result, 1);
    EXPECT_EQ(chapter(9002), QStringList{U("115000|115000|115000")});
    EXPECT_EQ(chapter(9003), QStringList{U("9000|9000|0")});
    // The whole 115000 goes to cost centre 0001 and 0002 is set to 0, so the rows again add up to
    // the chapter's appropriation. The earlier 1 and 2 must be gone.
    EXPECT_EQ(rows(U("SELECT CODCDC, IMPSTA FROM CFPEGPERCDC WHERE IDCAPITOLO = 9002 ORDER BY CODCDC")),
              (QStringList{U("0001|115000"), U("0002|0")}));

    // "A": the multi-year amount where one was recorded, then "R"
    ASSERT_EQ(open("A").result, 1);
    // 130000 replaces the proposal and appropriation, while last year's 115000 stays beside it.
    // Chapter 9003 has no multi-year amount and keeps its 9000.
    EXPECT_EQ(chapter(9002), QStringList{U("130000|130000|115000")});
    EXPECT_EQ(chapter(9003), QStringList{U("9000|9000|0")});

    // "C": the current year
    ASSERT_EQ(open("C").result, 1);
    EXPECT_EQ(rows(U("SELECT OPZIONE FROM CFOPZIONI WHERE DESOPZIONE = 'ESERCORSO'")), QStringList{QString::number(kYear)});

    // One unknown operation and two valid ones on 2040, a year without chapters. "C" is among them
    // because it must not make such a year the current one.
    const struct {
        const char* op;
        int year;
        const char* diag;
    } refused[] = {{"X", kYear, "Operazione non valida"}, {"R", 2040, "Non esistono capitoli"}, {"C", 2040, "Non esistono capitoli"}};
    for (const auto& r : refused) {
        const CallResult c = open(r.op, r.year);
        EXPECT_EQ(c.result, 0) << r.op;
        EXPECT_TRUE(c.errDiag.contains(U(r.diag))) << c.errDiag.toStdString();
    }
    // a chapter another session is editing keeps the year as it is
    const QString other = QString::number(body->openSession(U("ADMIN"), U("ALTRO")));
    // The stamp is read only now, after the operations above have written to the chapter, because
    // the lock is asked for with the row's present stamp.
    const QString stamp = rows(U("SELECT TMSLOCK FROM CFCAPITOLIPEG WHERE IDCAPITOLO = 9003")).value(0);
    ASSERT_EQ(call("PkContPeg", "fnCFCapitoliPEGRLkDph", {U("9003"), other, stamp, U("?")}).result, 1);
    // A single locked chapter is enough to refuse the operation for the year, even though 9002 is
    // free.
    EXPECT_EQ(open("S").result, 0);
}

TEST_F(YearServicesDb, ResidualChaptersAreGeneratedOnceFromTheLatestYear)
{
    // The fourth argument is returned at index 3: empty when year 2020 had no chapters before the
    // call, "S" when it had some. An empty id asks for the whole latest year.
    auto generate = [&](const QString& id) { return call("PKUTILITYCONT", "fnGeneraCapitoliPerResidui", {U("2020"), id, U("<SES>"), U("?")}); };
    CallResult r = generate(U("9002"));
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    EXPECT_TRUE(r.values.at(3).isEmpty());
    // The new chapter takes over the codes of 9002 but starts with zero amounts. The single row
    // also shows that chapter 200 was not generated along with it.
    EXPECT_EQ(rows(U("SELECT APP, CAP, ART, UEB, CODVOCE, STANZINI, RESCONS FROM CFCAPITOLIPEG WHERE ESER = 2020")),
              QStringList{U("S|100|1|1010203|301|0|0")});
    EXPECT_EQ(generate(U("9002")).values.at(3), U("S")) << "already generated";
    // the whole latest year: the missing chapter is added, and the year had some already
    r = generate(QString());
    EXPECT_EQ(r.values.at(3), U("S"));
    // Chapter 100 has been asked for three times by now and must appear once: a second copy would
    // show as another "100" in this list.
    EXPECT_EQ(rows(U("SELECT CAP FROM CFCAPITOLIPEG WHERE ESER = 2020 ORDER BY CAP")), (QStringList{U("100"), U("200")}));
    EXPECT_EQ(generate(U("9001")).result, 0) << "not a chapter of the latest year";
    // The latest year cannot be its own target, since it is the one the chapters are taken from.
    EXPECT_EQ(call("PKUTILITYCONT", "fnGeneraCapitoliPerResidui", {QString::number(kYear), QString(), U("<SES>"), U("?")}).result, 0);
}

TEST_F(YearServicesDb, ManagementCodesOfTheYearAndOfEveryYear)
{
    // a code of the same item valid only until 2020
    insert("CFCODGESTS", {{U("CODVOCEESTESO"), U("103301")}, {U("CODGEST"), U("1399")}, {U("DTAINIZIO"), U("2006-01-01")},
                          {U("DTAFINE"), U("2020-12-31")}});
    // The item's key 103301 is made of title 1, 03 and 301, the codes given to the chapters in
    // SetUp. Code 1399 has the same key but ended in 2020, so for 2031 only 1311 may be assigned.
    ASSERT_EQ(call("PkUtilityCont", "fnInizializCodGest", {QString::number(kYear), U("E"), U("<SES>")}).result, 1);
    EXPECT_EQ(rows(U("SELECT DISTINCT CODGEST FROM CFCAPITOLIPEG WHERE ESER = ?"), {kYear}), QStringList{U("1311")});
    // 1303 is set by hand because it differs from the 1311 that the item gives. If 9001 shows 1303
    // afterwards, it was copied from chapter 9002 and not worked out again from the item.
    SqlRunner(body->connection()).exec(U("UPDATE CFCAPITOLIPEG SET CODGEST = '1303' WHERE IDCAPITOLO = 9002"));
    ASSERT_EQ(call("PkUtilityCont", "fnInizializCodGest", {QString::number(kYear), U("T"), U("<SES>")}).result, 1);
    // the year before takes the code of its chapter in the reference year
    EXPECT_EQ(rows(U("SELECT CODGEST FROM CFCAPITOLIPEG WHERE IDCAPITOLO = 9001")), QStringList{U("1303")});
    EXPECT_EQ(call("PkUtilityCont", "fnInizializCodGest", {QString::number(kYear), U("X"), U("<SES>")}).result, 0);
}

TEST_F(YearServicesDb, AResidualRowIsWrittenUnderItsLockAndAYearWithMovementsStays)
{
    // Amounts are sent as texts in euros and stored in cents: "10,00" becomes 1000, "1" becomes
    // 100, "4" becomes 400 and "7" becomes 700. The different digits show which argument ended up
    // in which column.
    const QStringList values{U("9003"), U("10,00"), U("1"), U("2"), U("3"), U("4"), U("5"), U("6"), U("nota"), U("7"), U("memo"), U("<SES>")};
    EXPECT_EQ(call("PKUTILITYCONT", "fnCapitoliResiduiUpd", values).result, 0) << "not locked";
    const QString stamp = rows(U("SELECT TMSLOCK FROM CFCAPITOLIPEG WHERE IDCAPITOLO = 9003")).value(0);
    ASSERT_EQ(call("PkContPeg", "fnCFCapitoliPEGRLkDph", {U("9003"), U("<SES>"), stamp, U("?")}).result, 1);
    const CallResult r = call("PKUTILITYCONT", "fnCapitoliResiduiUpd", values);
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    EXPECT_EQ(rows(U("SELECT RESCONS, RESVARMAG, STANZINI, ASSESTANNPREC, NOTE, MEMO FROM CFCAPITOLIPEG WHERE IDCAPITOLO = 9003")),
              QStringList{U("1000|100|400|700|nota|memo")});
    // The update also releases the lock it needed, so a further change has to lock the row again.
    EXPECT_EQ(rows(U("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = 'CFCAPITOLIPEG'")), QStringList{U("0")});

    SqlRunner(body->connection()).exec(U("INSERT INTO CFIMPEGNI (IDIMP, ESER, IDCAPITOLO, IMPINI) VALUES (1, ?, 9003, 100)"), {kYear});
    CallResult del = call("PKUTILITYCONT", "fnCapitoliAnnoDel", {QString::number(kYear), U("<SES>")});
    EXPECT_EQ(del.result, 0);
    EXPECT_TRUE(del.errDiag.contains(U("movimenti"))) << del.errDiag.toStdString();
    // Only 9003 carries a movement, yet 9002 must remain too: the year is deleted whole or not at
    // all.
    EXPECT_EQ(rows(U("SELECT COUNT(*) FROM CFCAPITOLIPEG WHERE ESER = ?"), {kYear}), QStringList{U("2")});
    del = call("PKUTILITYCONT", "fnCapitoliAnnoDel", {QString::number(kYear - 1), U("<SES>")});
    ASSERT_EQ(del.result, 1) << del.errDiag.toStdString();
    EXPECT_EQ(rows(U("SELECT COUNT(*) FROM CFCAPITOLIPEG WHERE ESER = ?"), {kYear - 1}), QStringList{U("0")});
    // The cost centre rows must go with their chapter, otherwise they would point to a chapter
    // that no longer exists.
    EXPECT_EQ(rows(U("SELECT COUNT(*) FROM CFPEGPERCDC WHERE IDCAPITOLO = 9001")), QStringList{U("0")});
}

} // namespace
