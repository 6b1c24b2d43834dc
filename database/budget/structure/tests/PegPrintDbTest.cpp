// The rows of the plan print by centre or manager: which chapters both ranges select, the amounts of
// each row, the articles summed in the authorising kind, and rows that stay with their session.

#include "database/budget/structure/tests/StructureDbFixture.h"
#include "database/expenditure/ExpenditureDatabase.h"
#include "database/movements/MovementsDatabase.h"
#include "database/revenue/RevenueDatabase.h"

using namespace corvan;
using namespace corvan::db;

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }
constexpr int kYear = 2031;

// Each test starts from the same five chapters, added to whatever the base fixture prepares. It
// calls the print through print() and then queries the view whose name the call returns.
class PegPrintDb : public corvan::db::testing::StructureDbTest {
protected:
    // This static method hides the base's one of the same name, so the base setup has to be called
    // explicitly before the further modules are registered.
    static void SetUpTestSuite()
    {
        StructureDbTest::SetUpTestSuite();
        // the commitments and assessments on the chapters
        RegisterMovementsDatabase();
        RegisterExpenditureDatabase();
        RegisterRevenueDatabase();
    }
    void SetUp() override
    {
        StructureDbTest::SetUp();
        // Centre and manager vary independently: 9003 and 9004 share centre 2 under different
        // managers, while 9004 and 9005 share manager 0001 across two centres. Chapter 100 has two
        // articles, which gives the authorising kind something to add up.
        const struct {
            int id;
            const char* app;
            int cap, art;
            int centre;
            const char* manager;
            qint64 stanzini, varaum, vardim, proposta, cassa;
        } chapters[] = {
            {9001, "S", 100, 1, 3, "0003", 100000, 5000, 1000, 90000, 80000},
            {9002, "S", 100, 2, 3, "0003", 20000, 0, 0, 0, 10000},
            {9003, "E", 10, 1, 2, "0002", 500000, 0, 2500, 0, 0},
            {9004, "S", 200, 1, 2, "0001", 7000, 0, 0, 0, 0}, // centre 2, manager 0001
            {9005, "S", 300, 1, 1, "0001", 1000, 0, 0, 0, 0}, // centre 1
        };
        // Centre and manager are stored together in CODCDR through assignment(), whereas the print
        // returns them as two columns, for example 3 and 0003.
        for (const auto& c : chapters)
            insert("CFCAPITOLIPEG", {{U("IDCAPITOLO"), c.id}, {U("ESER"), kYear}, {U("APP"), U(c.app)}, {U("CAP"), c.cap}, {U("ART"), c.art},
                                     {U("UEB"), U("0101")}, {U("CODCDR"), assignment(c.centre, c.manager)}, {U("STANZINI"), c.stanzini},
                                     {U("VARAUM"), c.varaum}, {U("VARDIM"), c.vardim}, {U("PROPOSTA"), c.proposta}, {U("IMPCASSA"), c.cassa}});
    }
    // The default ranges select all five chapters. The closing "?" holds the place of the output
    // argument, the eighth in the list, so the view's name comes back in values.at(7).
    CallResult print(const QString& ses, const char* kind, const char* cdrFrom = "0001", const char* cdrTo = "9999",
                     const char* respFrom = "0000", const char* respTo = "9999")
    {
        return ExecuteCall(body->connection(), body->bodyUser(), U("PKCONTSTAMPA"), U("fnVwPRNPEGPerCdR"),
                           {QString::number(kYear), U(cdrFrom), U(cdrTo), U(respFrom), U(respTo), U(kind), ses, U("?")});
    }
};

TEST_F(PegPrintDb, ManagementRowsCarryTheAmountsOfEachArticle)
{
    // a commitment of the year, one annulled, one of another year
    for (const auto& [id, year, amount, annulled] : {std::tuple{1, kYear, 30000, false}, {2, kYear, 99900, true}, {3, kYear - 1, 500, false}})
        SqlRunner(body->connection()).exec(U("INSERT INTO CFIMPEGNI (IDIMP, ESER, IDCAPITOLO, IMPINI, DTAANN) VALUES (?, ?, 9001, ?, ?)"),
                                           {id, year, amount, annulled ? QVariant(U("2031-02-02")) : QVariant()});
    // Kind G keeps articles apart, so centre 3 gives one row for 9001 and one for 9002.
    const CallResult r = print(body->sessionText(), "G", "0003", "0003");
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    const QString view = r.values.at(7);
    // ATTUALE of 9001 is 100000 + 5000 - 1000 = 104000. IMPACC is 30000 because neither the
    // annulled 99900 nor the 500 of the previous year counts.
    EXPECT_EQ(rows(U("SELECT CODCDR, CODRESP, APP, CAP, ART, STANZINI, ATTUALE, IMPACC, OBIETTIVO, IMPCASSA, IMPCASSAATT FROM ") + view +
                   U(" ORDER BY CAP, ART")),
              (QStringList{U("3|0003|S|100|1|100000|104000|30000|90000|80000|80000"), U("3|0003|S|100|2|20000|20000|0|0|10000|10000")}));
    EXPECT_FALSE(rows(U("SELECT DESCDR FROM ") + view).value(0).isEmpty());
}

TEST_F(PegPrintDb, BothRangesSelectAndTheAuthorisingKindSumsTheArticles)
{
    // A chapter must fall inside both ranges. In the last case centre 1 matches chapter 300, but
    // its manager 0001 lies below 0002, so nothing is left.
    const struct {
        const char *cdrFrom, *cdrTo, *respFrom, *respTo;
        const char* expected; // chapters, in order
    } cases[] = {
        {"0001", "9999", "0000", "9999", "10 100 200 300"},
        {"0002", "0002", "0000", "9999", "10 200"},
        {"0002", "0003", "0002", "0003", "10 100"},  // centre 2 by manager 0001 is out
        {"0001", "0001", "0002", "9999", ""},
    };
    // A selection without chapters is not an error: the call must still return 1 and name a view
    // that can be queried. DISTINCT keeps the comparison independent of how many rows a chapter
    // has.
    for (const auto& k : cases) {
        const CallResult r = print(body->sessionText(), "A", k.cdrFrom, k.cdrTo, k.respFrom, k.respTo);
        ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
        EXPECT_EQ(rows(U("SELECT DISTINCT CAP FROM ") + r.values.at(7) + U(" ORDER BY CAP")).join(U(" ")), U(k.expected))
            << k.cdrFrom << "-" << k.cdrTo << " " << k.respFrom << "-" << k.respTo;
    }
    // Both articles of chapter 100 merge into one row with a null ART: 100000 + 20000, 104000 +
    // 20000 and 80000 + 10000.
    const CallResult r = print(body->sessionText(), "A", "0003", "0003");
    EXPECT_EQ(rows(U("SELECT CAP, ART, SUMSTANZINI, SUMATTUALE, SUMIMPCASSA FROM ") + r.values.at(7)),
              QStringList{U("100|<null>|120000|124000|90000")});
}

TEST_F(PegPrintDb, EachSessionPrintsItsOwnRowsAndBadArgumentsAreRefused)
{
    const QString other = QString::number(body->openSession(U("ADMIN"), U("ALTRO")));
    const CallResult mine = print(body->sessionText(), "G");
    const CallResult theirs = print(other, "G", "0003", "0003");
    ASSERT_EQ(mine.result, 1);
    ASSERT_EQ(theirs.result, 1);
    // The two sessions must get different view names, since the later counts tell their rows apart
    // by view alone.
    EXPECT_NE(mine.values.at(7), theirs.values.at(7));
    EXPECT_EQ(rows(U("SELECT COUNT(*) FROM ") + mine.values.at(7)), QStringList{U("5")});
    EXPECT_EQ(rows(U("SELECT COUNT(*) FROM ") + theirs.values.at(7)), QStringList{U("2")});
    // printing again replaces the session's rows
    ASSERT_EQ(print(body->sessionText(), "G", "0001", "0001").result, 1);
    // The name returned by the first print is used again here, so it has to stay valid after a
    // reprint. Only 9005 belongs to centre 1, hence one row instead of five.
    EXPECT_EQ(rows(U("SELECT COUNT(*) FROM ") + mine.values.at(7)), QStringList{U("1")});
    EXPECT_EQ(rows(U("SELECT COUNT(*) FROM ") + theirs.values.at(7)), QStringList{U("2")});

    // An unknown kind and an empty lower centre bound both have to end with result 0.
    EXPECT_EQ(print(body->sessionText(), "X").result, 0);
    EXPECT_EQ(print(body->sessionText(), "G", "").result, 0);
}

} // namespace
