// The copy of a year's plan into the next: the revaluation by side and title (to the cent or to the
// euro), the next year's chapters kept, replaced or deleted, its variations cleared, the refusals that
// write nothing, and the copy of the destinations of use once the next year is confirmed.

#include "database/budget/preparation/BudgetPreparationDatabase.h"
#include "database/budget/structure/tests/StructureDbFixture.h"
#include "database/expenditure/ExpenditureDatabase.h"
#include "database/movements/MovementsDatabase.h"
#include "database/revenue/RevenueDatabase.h"

#include <limits>

using namespace corvan;
using namespace corvan::db;

namespace {

// Copies a year's plan into the following year through the database calls and checks the resulting
// chapters. Tests insert chapters in years far ahead, set rates by side and title, run the copy
// and read the next year back as joined text rows. The copy of the destinations of use comes
// second: it needs the next year's chapters to exist and that year to be confirmed by an option.
// Approval and confirmation are read from the option table, which the tests change between calls.
QString U(const char* s) { return QString::fromUtf8(s); }

// A title's rate sits at its number minus one, so title VI of revenue is slot 5. The braces give a
// size and a fill value: six and four blank rates. These sizes matter because duplicate() passes
// the slots one by one as positional arguments.
struct Rates {
    QStringList revenue{6, QString()};  // titles I to VI
    QStringList spending{4, QString()}; // titles I to IV
};

class PegDuplicationDb : public corvan::db::testing::StructureDbTest {
protected:
    // This static function hides the one of the base class, so the base has to be called by name.
    // The registrations run once for the suite, before its first test calls the procedures.
    static void SetUpTestSuite()
    {
        StructureDbTest::SetUpTestSuite();
        RegisterMovementsDatabase();
        RegisterExpenditureDatabase();
        RegisterRevenueDatabase();
        RegisterBudgetPreparationDatabase();
    }
    // Years far from the demo's plan.
    const int from = QDate::currentDate().year() + 10;

    // Proposal and appropriation start equal, and article, unit and centre are the same for all
    // chapters made here. Two chapters of a year therefore differ by side, number, title or item.
    // The article 1 shows up again in the "S 10/1" of the overflow message.
    void chapter(int id, int eser, const char* app, int cap, const char* tit, qint64 stanzini, qint64 varaum = 0, qint64 vardim = 0,
                 const char* voce = "301")
    {
        insert("CFCAPITOLIPEG", {{U("IDCAPITOLO"), id}, {U("ESER"), eser}, {U("APP"), U(app)}, {U("CAP"), cap}, {U("ART"), 1},
                                 {U("UEB"), U("1010203")}, {U("CODCDR"), assignment(3, "0003")}, {U("CODTIT"), U(tit)},
                                 {U("CODVOCE"), U(voce)}, {U("PROPOSTA"), stanzini}, {U("STANZINI"), stanzini}, {U("VARAUM"), varaum},
                                 {U("VARDIM"), vardim}});
    }
    // Builds the positional list: year, rounding, the two delete flags, six revenue rates, four
    // spending rates, then the session. Both delete flags default to "N", so a plain call keeps
    // what the next year already holds.
    CallResult duplicate(int year, const char* round, const Rates& rates = {}, const char* dropChapters = "N", const char* dropVariations = "N")
    {
        QStringList args{QString::number(year), U(round), U(dropChapters), U(dropVariations)};
        args << rates.revenue << rates.spending << body->sessionText();
        return ExecuteCall(body->connection(), body->bodyUser(), U("PKContPEG"), U("fnDuplicaPEG"), args);
    }
    CallResult duplicateDestinations(int year)
    {
        return ExecuteCall(body->connection(), body->bodyUser(), U("pkContPEG"), U("fnDuplicaDestUso"), {QString::number(year), body->sessionText()});
    }
    // Sets an option whether or not it exists yet: the update reports how many rows it touched,
    // and the insert runs when that is zero.
    void option(const QString& name, const QString& value)
    {
        SqlRunner sql(body->connection());
        if (sql.exec(U("UPDATE CFOPZIONI SET OPZIONE = ? WHERE DESOPZIONE = ?"), {value, name}) == 0)
            sql.exec(U("INSERT INTO CFOPZIONI (DESOPZIONE, OPZIONE, DESESTESA, FLOMOGEN, FLVISIBIL) VALUES (?, ?, ?, 0, 1)"), {name, value, name});
    }
    // The next year's chapters as "side|chapter|proposal|appropriation|previous year".
    QStringList planOf(int year)
    {
        return rows(U("SELECT APP, CAP, PROPOSTA, STANZINI, ASSESTANNPREC FROM CFCAPITOLIPEG WHERE ESER = ? ORDER BY APP, CAP"), {year});
    }
};

TEST_F(PegDuplicationDb, EachChapterIsRevaluedByTheRateOfItsSideAndTitle)
{
    // Amounts are in cents, and the rate applies to appropriation + increases - decreases. For
    // 123456 at +10 % the exact result is 135801.6: to the cent 135802, to the euro 135800. For
    // 100000 + 30000 - 10000 = 120000 at 2,5 the copy is 123000. Rates are written with a decimal
    // comma, and halves go up: 5 at +10 % is 5.5 and becomes 6.
    const struct {
        const char* what;
        const char* app;
        const char* tit;
        qint64 stanzini, varaum, vardim;
        const char* rate; // in the slot of the chapter's side and title
        const char* round;
        const char* expected; // proposal and appropriation of the copy
    } cases[] = {
        {"+10 % to the cent", "E", "1", 123456, 0, 0, "10", "N", "135802"},
        {"+10 % to the euro", "E", "1", 123456, 0, 0, "10", "S", "135800"},
        {"no rate: unchanged", "S", "2", 123456, 0, 0, "", "N", "123456"},
        {"no rate, to the euro", "S", "2", 123456, 0, 0, "0", "S", "123500"},
        {"the adjusted amount is revalued", "S", "1", 100000, 30000, 10000, "2,5", "N", "123000"},
        {"a decrease with two decimals", "E", "6", 100000, 0, 0, "-5,55", "N", "94450"},
        {"half a cent goes up", "S", "4", 5, 0, 0, "10", "N", "6"},
        {"-100 % leaves nothing", "E", "3", 98765, 0, 0, "-100", "N", "0"},
        {"half a euro goes up", "E", "2", 150, 0, 0, "0", "S", "200"},
    };
    // Each case takes a pair of years, its own and the one copied into, so the step is 2. With a
    // step of 1 a case would start from a year that already holds the previous case's copy.
    int year = from;
    for (const auto& t : cases) {
        SCOPED_TRACE(t.what);
        chapter(9100 + year - from, year, t.app, 10, t.tit, t.stanzini, t.varaum, t.vardim);
        // The one rate of the case goes into the slot of its side and title: side E with title "6"
        // fills revenue slot 5, and the other nine slots stay blank.
        Rates rates;
        (U(t.app) == U("E") ? rates.revenue : rates.spending)[U(t.tit).toInt() - 1] = U(t.rate);
        const CallResult r = duplicate(year, t.round, rates);
        ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
        // The copy also records the amount before revaluation. With the 2,5 rate the row reads
        // S|10|123000|123000|120000.
        const QString adjusted = QString::number(t.stanzini + t.varaum - t.vardim);
        EXPECT_EQ(planOf(year + 1), QStringList{U(t.app) + U("|10|") + U(t.expected) + U("|") + U(t.expected) + U("|") + adjusted});
        year += 2;
    }
}

TEST_F(PegDuplicationDb, AChapterTakesOnlyTheRateOfItsOwnTitle)
{
    chapter(9201, from, "E", 1, "1", 100000);
    chapter(9202, from, "E", 2, "2", 100000);
    chapter(9203, from, "S", 1, "1", 100000);
    // Spending has four slots, so title 5 cannot be given a rate and its 100000 must pass
    // unchanged instead of taking a neighbour's.
    chapter(9204, from, "S", 5, "5", 100000); // no rate exists for this title
    Rates rates;
    // All ten rates differ, so a rate read from the wrong slot or side gives a wrong amount: E
    // title 2 must give 102000 and S title 1 must give 111000, not 101000.
    rates.revenue = {U("1"), U("2"), U("3"), U("4"), U("5"), U("6")};
    rates.spending = {U("11"), U("12"), U("13"), U("14")};
    ASSERT_EQ(duplicate(from, "N", rates).result, 1);
    EXPECT_EQ(planOf(from + 1), (QStringList{U("E|1|101000|101000|100000"), U("E|2|102000|102000|100000"), U("S|1|111000|111000|100000"),
                                             U("S|5|100000|100000|100000")}));
    // the copy keeps the classification, the unit and the centre, and starts without variations
    EXPECT_EQ(rows(U("SELECT COUNT(*) FROM CFCAPITOLIPEG n JOIN CFCAPITOLIPEG o ON o.ESER = ? AND o.APP = n.APP AND o.CAP = n.CAP "
                     "AND o.CODTIT = n.CODTIT AND o.UEB = n.UEB AND o.CODCDR = n.CODCDR AND o.CODVOCE = n.CODVOCE AND o.IDCAPITOLO <> n.IDCAPITOLO "
                     "WHERE n.ESER = ? AND n.VARAUM = 0 AND n.VARDIM = 0"),
                   {from, from + 1}),
              QStringList{U("4")});
    EXPECT_EQ(planOf(from).size(), 4) << "the starting year is left as it was";
}

TEST_F(PegDuplicationDb, TheNextYearsChaptersAreKeptReplacedOrDeleted)
{
    chapter(9301, from, "S", 1, "1", 100000);
    // Has a different amount and variations of its own, to show which of its values the copy
    // overwrites and which it leaves.
    chapter(9302, from + 1, "S", 1, "1", 777, 300, 100); // the same chapter, already there
    chapter(9303, from + 1, "S", 2, "1", 555, 50, 0);    // only in the next year, unmoved
    chapter(9304, from + 1, "S", 3, "1", 444, 40, 0);    // only in the next year, with a commitment
    // The commitment is what separates chapter 3 from chapter 2. Both have an increase, so a
    // variation alone does not protect a chapter from deletion.
    SqlRunner(body->connection()).exec(U("INSERT INTO CFIMPEGNI (IDIMP, ESER, IDCAPITOLO, IMPINI) VALUES (1, ?, 9304, 100)"), {from + 1});

    // without the options the next year's own chapters stay; the same chapter takes the new amounts
    ASSERT_EQ(duplicate(from, "N").result, 1);
    // Chapters 2 and 3 keep a null previous-year amount, because the starting year has no such
    // chapter to take it from.
    EXPECT_EQ(planOf(from + 1), (QStringList{U("S|1|100000|100000|100000"), U("S|2|555|555|<null>"), U("S|3|444|444|<null>")}));
    // The identifier is still 9302: the existing row was updated in place, so whatever refers to
    // it by IDCAPITOLO stays valid, and its variations 300 and 100 are untouched.
    EXPECT_EQ(rows(U("SELECT IDCAPITOLO, VARAUM, VARDIM FROM CFCAPITOLIPEG WHERE ESER = ? AND CAP = 1"), {from + 1}), QStringList{U("9302|300|100")});

    // the options delete the unmoved chapters and clear the variations of those that stay
    ASSERT_EQ(duplicate(from, "N", {}, "S", "S").result, 1);
    // Chapter 2 is gone, while chapter 3 stays because of its commitment but loses its increase of
    // 40. Chapter 1 ends with the same amounts as after the first run.
    EXPECT_EQ(planOf(from + 1), (QStringList{U("S|1|100000|100000|100000"), U("S|3|444|444|<null>")}));
    EXPECT_EQ(rows(U("SELECT CAP, VARAUM, VARDIM FROM CFCAPITOLIPEG WHERE ESER = ? ORDER BY CAP"), {from + 1}),
              (QStringList{U("1|0|0"), U("3|0|0")}));
    EXPECT_EQ(rows(U("SELECT COUNT(*) FROM CFCAPITOLIPEG WHERE ESER = ?"), {from + 1}), QStringList{U("2")}) << "never copied twice";
}

// Two chapters that differ only by their economic item are two chapters: a second copy with a new
// rate revalues each from its own amount.
TEST_F(PegDuplicationDb, ChaptersThatDifferOnlyByTheirEconomicItemAreCopiedAgainEachOnItsOwn)
{
    // Side, number, article, title, unit and centre are all equal here; CODVOCE is the one field
    // that tells the two rows apart.
    chapter(9701, from, "S", 1, "1", 300000, 0, 0, "301");
    chapter(9702, from, "S", 1, "1", 2500000, 0, 0, "302");
    const QString next = U("SELECT CODVOCE, PROPOSTA, STANZINI, ASSESTANNPREC FROM CFCAPITOLIPEG WHERE ESER = ? ORDER BY CODVOCE");
    ASSERT_EQ(duplicate(from, "N").result, 1);
    EXPECT_EQ(rows(next, {from + 1}), (QStringList{U("301|300000|300000|300000"), U("302|2500000|2500000|2500000")}));
    Rates rates;
    rates.spending[0] = U("10");
    // The next year now holds both chapters, so this run has to match each with its own source. A
    // match that ignored CODVOCE could put 330000 on both or mix the amounts; the expected rows
    // are 300000 + 10 % = 330000 and 2500000 + 10 % = 2750000.
    const CallResult again = duplicate(from, "N", rates);
    ASSERT_EQ(again.result, 1) << again.errDiag.toStdString();
    EXPECT_EQ(rows(next, {from + 1}), (QStringList{U("301|330000|330000|300000"), U("302|2750000|2750000|2500000")}));
}

TEST_F(PegDuplicationDb, ARefusedCopyWritesNothing)
{
    chapter(9401, from, "E", 1, "1", 100000);
    // The witness that nothing was written: a completed copy with both delete flags on would
    // remove this chapter, and one that only cleared variations would turn its 10 into 0.
    chapter(9402, from + 1, "E", 2, "1", 500, 10, 0);
    const int empty = from + 4;
    Rates tooMuch;
    // Title IV of spending, although the starting year has just one revenue chapter: the limit
    // holds for the rates as given, even when no chapter would use them.
    tooMuch.spending[3] = U("100,01");
    const struct {
        const char* what;
        int year;
        const char* round;
        Rates rates;
        const char* approved; // ANNOAPPBIL for the case, empty to leave it
    } cases[] = {
        {"a year without chapters", empty, "N", {}, ""},
        {"the next year's budget is approved", from, "N", {}, "next"},
        {"a rate over 100", from, "N", tooMuch, ""},
        {"a rounding flag that is neither S nor N", from, "X", {}, ""},
        {"no starting year", 0, "N", {}, ""},
    };
    // Read before the loop because the second case overwrites the option. Each later case puts
    // this value back, so its refusal cannot come from an approved budget left over from that
    // case.
    const QString approved = rows(U("SELECT OPZIONE FROM CFOPZIONI WHERE DESOPZIONE = 'ANNOAPPBIL'")).value(0);
    for (const auto& t : cases) {
        SCOPED_TRACE(t.what);
        option(U("ANNOAPPBIL"), *t.approved ? QString::number(from + 1) : approved);
        // Calls the procedure directly instead of through duplicate(), because year 0 stands for a
        // missing year and has to be sent as a blank argument. Both delete flags are "S", so a
        // refusal that came too late would show in the next year's rows.
        QStringList args{t.year ? QString::number(t.year) : QString(), U(t.round), U("S"), U("S")};
        args << t.rates.revenue << t.rates.spending << body->sessionText();
        const CallResult r = ExecuteCall(body->connection(), body->bodyUser(), U("PkContPeg"), U("fnDuplicaPEG"), args);
        EXPECT_EQ(r.result, 0);
        EXPECT_FALSE(r.errDiag.isEmpty());
        EXPECT_EQ(planOf(from + 1), QStringList{U("E|2|500|500|<null>")});
        EXPECT_EQ(rows(U("SELECT VARAUM FROM CFCAPITOLIPEG WHERE IDCAPITOLO = 9402")), QStringList{U("10")});
    }
}

TEST_F(PegDuplicationDb, AmountsThatWouldOverflowAreRefused)
{
    const qint64 max = std::numeric_limits<qint64>::max();
    // The limit is 9223372036854775807. At +0,01 % the result no longer fits, and neither does the
    // limit plus an increase of 1, even without a rate. At -50 % the result fits, so the copy must
    // succeed although the amount times the percentage is beyond 64 bits.
    const struct {
        const char* what;
        qint64 stanzini, varaum;
        const char* rate;
        const char* round;
        bool copied;
    } cases[] = {
        {"the largest amount unchanged", max, 0, "", "N", true},
        {"the largest amount raised", max, 0, "0,01", "N", false},
        {"the largest amount raised to the euro", max, 0, "0,01", "S", false},
        {"appropriation and increase beyond the largest", max, 1, "", "N", false},
        {"a large amount halved", max, 0, "-50", "N", true},
    };
    int year = from;
    for (const auto& t : cases) {
        SCOPED_TRACE(t.what);
        chapter(9600 + year - from, year, "S", 10, "1", t.stanzini, t.varaum);
        Rates rates;
        rates.spending[0] = U(t.rate);
        const CallResult r = duplicate(year, t.round, rates);
        EXPECT_EQ(r.result, t.copied ? 1 : 0) << r.errDiag.toStdString();
        EXPECT_EQ(planOf(year + 1).size(), t.copied ? 1 : 0);
        // The message has to name the chapter at fault, as side, number and article, so that the
        // user can find it in the plan.
        if (!t.copied) {
            EXPECT_TRUE(r.errDiag.contains(U("S 10/1"))) << r.errDiag.toStdString();
        }
        year += 2;
    }
}

TEST_F(PegDuplicationDb, DestinationsFollowTheirChaptersOnceTheNextYearIsConfirmed)
{
    chapter(9501, from, "E", 1, "4", 100000);
    chapter(9502, from, "S", 1, "2", 100000);
    chapter(9503, from, "S", 2, "2", 100000);
    chapter(9504, from, "S", 3, "2", 100000); // will have no chapter in the next year
    SqlRunner sql(body->connection());
    // All three destinations share revenue chapter 9501. The first tuple fixes the type that the
    // bare braces after it take.
    for (const auto& [id, spending, amount] : {std::tuple{1, 9502, 60000}, {2, 9503, 40000}, {3, 9504, 100}})
        sql.exec(U("INSERT INTO CFDESTUSO (IDDESTUSO, IDCAPITOLOE, IDCAPITOLOS, IMPDEST, TMSLOCK) VALUES (?, 9501, ?, ?, 'T')"),
                 {id + 9000, spending, amount});
    ASSERT_EQ(duplicate(from, "N").result, 1);
    // Clears whatever destinations the next year has by now, so that the rows found later come
    // from the call under test.
    sql.exec(U("DELETE FROM CFDESTUSO WHERE IDCAPITOLOE IN (SELECT IDCAPITOLO FROM CFCAPITOLIPEG WHERE ESER = ?)"), {from + 1});
    // Leaves the third destination without a spending chapter to point to in the next year.
    sql.exec(U("DELETE FROM CFCAPITOLIPEG WHERE ESER = ? AND CAP = 3"), {from + 1});
    // Shows a destination by chapter numbers, because the copies have identifiers of their own,
    // and takes the year from the revenue chapter.
    const QString destinations = U("SELECT e.CAP, s.CAP, d.IMPDEST FROM CFDESTUSO d JOIN CFCAPITOLIPEG e ON e.IDCAPITOLO = d.IDCAPITOLOE "
                                   "JOIN CFCAPITOLIPEG s ON s.IDCAPITOLO = d.IDCAPITOLOS WHERE e.ESER = ? ORDER BY s.CAP");

    // a plan still being prepared is refused
    CallResult r = duplicateDestinations(from);
    EXPECT_EQ(r.result, 0);
    EXPECT_FALSE(r.errDiag.isEmpty());
    EXPECT_TRUE(rows(destinations, {from + 1}).isEmpty());

    const int approved = rows(U("SELECT OPZIONE FROM CFOPZIONI WHERE DESOPZIONE = 'ANNOAPPBIL'")).value(0).toInt();
    // The option's number counts years from the first one after the approved budget. With 2030
    // approved and 2041 to confirm it is 2041 - 2031 = 10. Setting this date is the one change
    // between the refusal above and the success below.
    option(QStringLiteral("DTACONFPEGPLUR%1").arg(from + 1 - (approved + 1)), U("2030-01-15"));
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run ? "a second copy adds nothing" : "the first copy");
        r = duplicateDestinations(from);
        ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
        // Two rows, not three: the destination of 100 is left out because its spending chapter is
        // missing, and this does not make the call fail.
        EXPECT_EQ(rows(destinations, {from + 1}), (QStringList{U("1|1|60000"), U("1|2|40000")}));
    }
    EXPECT_EQ(rows(destinations, {from}).size(), 3) << "the starting year's destinations stay";
}

} // namespace
