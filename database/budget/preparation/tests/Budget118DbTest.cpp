// The harmonised budget generated from the plan, the doubtful-debt fund and the approval, on a small
// body: two revenue units of one title (two typologies) and two expenditure units of one mission and
// programme (titles 1 and 2), with chapters from five years before the budget year to two after.

#include "database/budget/preparation/tests/PreparationDbFixture.h"
#include "database/engine/Call.h"
#include "database/engine/Sql.h"

#include <QDate>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace corvan;
using namespace corvan::db;

namespace
{

// UTF-8 decoding matters because several literals carry accented letters, such as "di cui già
// impegnato", and are compared with text read from the database.
QString L(const char* s)
{
    return QString::fromUtf8(s);
}

// Initialised positionally, so the field order is part of the contract of the tables below.
// Amounts are whole cents: the form text "100,00" is stored as 10000 further down.
struct Chapter {
    int id;
    int offset; // from the budget year
    const char* app;
    const char* unit;
    // Stored in STANZINI. The adjusted amount expected of the budget is forecast plus up: chapter
    // 95001 gives 100000 + 20000 = 120000.
    qint64 forecast;
    qint64 up = 0;
    // The cash pair feeds row 3 of a unit in the same way: 95001 gives 90000 + 10000 = 100000.
    qint64 cash = 0;
    qint64 cashUp = 0;
    // Goes into the statement text as a column name, so it must name an existing column of
    // CFCAPITOLIPEG. Null leaves the flags of the chapter as inserted.
    const char* flag = nullptr; // a flag column set to "S"
};

class Budget118Db : public corvan::db::testing::PreparationDb
{
protected:
    // The base set-up runs first because the options and inserts that follow need the body it
    // prepares. Derived fixtures must call this one before adding their own rows.
    void SetUp() override
    {
        PreparationDb::SetUp();
        // Makes `year` the next budget to approve. Generating for year - 1 is refused because of
        // this, and a successful approval raises the value to `year`.
        option("ANNOAPPBIL", QString::number(year - 1));
        option("DTACONFPEGPREV", L("15/01/") + QString::number(year));
        // "0" gives the three-year budget, where PREV4 stays null. The special statute test sets
        // "1" before generating to get five years.
        option("INDSTATSPECIALE", L("0"));
        classification();
        // The expected figures are hand sums of this table. T.E1 in the budget year is 110000 +
        // 30000 = 140000, of which the flagged 30000 is non-recurring. T.S1 is 80000 + 20000 =
        // 100000. Changing an amount here changes expectations in nearly all the tests of
        // generated amounts.
        for (const Chapter& c : std::vector<Chapter> {
                 { 95001, -1, "E", "T.E1", 100000, 20000, 90000, 10000 },
                 { 95002, 0, "E", "T.E1", 110000, 0, 150000 },
                 { 95003, 0, "E", "T.E1", 30000, 0, 0, 0, "FLENTRNORICOR" },
                 { 95004, 0, "E", "T.E2", 50000 },
                 { 95005, 1, "E", "T.E1", 120000 },
                 { 95006, 1, "E", "T.E1", 10000, 0, 0, 0, "FLENTRNORICOR" },
                 { 95007, 2, "E", "T.E1", 130000 },
                 { 95010, -1, "S", "T.S1", 70000, 5000 },
                 { 95011, 0, "S", "T.S1", 80000, 0, 70000 },
                 { 95012, 0, "S", "T.S1", 20000, 0, 0, 0, "FLDELREG" },
                 { 95013, 0, "S", "T.S2", 60000, 0, 0, 0, "FLFONDICOM" },
                 { 95014, 1, "S", "T.S1", 90000 },
                 { 95015, 2, "S", "T.S1", 95000 },
             })
            chapter(c);
    }


    // Builds one tree for revenue (title, typology) and two for expenditure (mission, programme;
    // title, macroaggregate). The codes come back joined as keys of the doubtful-debt fund: title
    // 1 with typology 101 is "1.101".
    void classification()
    {
        const struct {
            int id;
            const char* app;
            const char* kind;
            int code;
            int parent;
            const char* des;
        } levels[] = { { 90001, "E", "TITOLO", 1, 0, "Entrate tributarie" },
            { 90002, "E", "TIPOLOGIA", 101, 90001, "Imposte e tasse" },
            { 90003, "E", "TIPOLOGIA", 301, 90001, "Fondi perequativi" },
            { 90010, "S", "MISSIONE", 1, 0, "Servizi istituzionali" },
            { 90011, "S", "PROGRAMMA", 3, 90010, "Gestione finanziaria" },
            { 90012, "S", "TITOLO", 1, 0, "Spese correnti" },
            { 90013, "S", "MACROAGGREGATO", 103, 90012, "Beni e servizi" },
            { 90014, "S", "TITOLO", 2, 0, "Spese in conto capitale" },
            { 90015, "S", "MACROAGGREGATO", 202, 90014, "Investimenti" } };
        // Parents stand before their children in the list, so an IDPADRE always refers to a row
        // already inserted. A parent of 0 marks a root and is written as NULL.
        for (const auto& l : levels)
            exec(
                L("INSERT INTO CFCLASSIF118 (ID, APP, TIPO, CODICE, DES, IDPADRE) VALUES (?, ?, ?, ?, ?, ?)"),
                { l.id, L(l.app), L(l.kind), l.code, L(l.des), l.parent ? QVariant(l.parent) : QVariant() });
        // Revenue units fill two class columns and expenditure units four. The ids must be those
        // of the levels above, and a 0 in the last two becomes NULL.
        const struct {
            const char* unit;
            const char* app;
            int c1, c2, c3, c4;
        } units[] = { { "T.E1", "E", 90001, 90002, 0, 0 }, { "T.E2", "E", 90001, 90003, 0, 0 },
            { "T.S1", "S", 90010, 90011, 90012, 90013 }, { "T.S2", "S", 90010, 90011, 90014, 90015 } };
        for (const auto& u : units)
            exec(L("INSERT INTO CFANAGRAFICAUEB118 (UEB118, APP, IDCLASS1, IDCLASS2, IDCLASS3, IDCLASS4) "
                   "VALUES (?, ?, ?, ?, ?, ?)"),
                { L(u.unit), L(u.app), u.c1, u.c2, u.c3 ? QVariant(u.c3) : QVariant(),
                    u.c4 ? QVariant(u.c4) : QVariant() });
    }
    // CAP repeats the id, ART is 1 and UEB is 'U' for each chapter. The multi-year plan in the
    // first test finds its chapter by these columns, and the approval tests register 'U', so both
    // depend on these constants.
    void chapter(const Chapter& c)
    {
        exec(L("INSERT INTO CFCAPITOLIPEG (IDCAPITOLO, ESER, APP, CAP, ART, UEB, UEB118, STANZINI, VARAUM, "
               "IMPCASSA, VARAUMCAS, TMSLOCK) "
               "VALUES (?, ?, ?, ?, 1, 'U', ?, ?, ?, ?, ?, 'T')"),
            { c.id, year + c.offset, L(c.app), c.id, L(c.unit), c.forecast, c.up, c.cash, c.cashUp });
        // A column name cannot be a bound parameter, hence the text substitution. The id is still
        // bound.
        if (c.flag)
            exec(L("UPDATE CFCAPITOLIPEG SET %1 = 'S' WHERE IDCAPITOLO = ?").arg(L(c.flag)), { c.id });
    }
    // An assessment of `chapter` with one detail, and a collection order on it in the year `collectedIn`.
    void assessment(int id, int chapterId, int offset, qint64 amount)
    {
        // The year of the assessment is passed apart from the chapter, so it can differ from the
        // chapter's own. The debt limit test assesses in year - 2 on a chapter of year - 1.
        exec(L("INSERT INTO CFACCERTAMENTI (IDACC, ESER, NUMACC, IDCAPITOLO, IMPINI) VALUES (?, ?, ?, ?, ?)"),
            { id, year + offset, id, chapterId, amount });
        // One detail, number 1, carries the whole amount. collection() points its own detail at
        // that number, so the two must stay in step.
        exec(
            L("INSERT INTO CFDETTACCERTAMENTI (IDACC, NUMDETTACC, IMPINI) VALUES (?, 1, ?)"), { id, amount });
    }
    // `offset` is the year of the collection order, not of the assessment, which lets a test
    // collect a residual a year later. An annulled order keeps its amount and differs by having
    // DTAANN filled.
    void collection(int id, int assessmentId, int chapterId, int offset, qint64 amount, bool annulled = false)
    {
        exec(L("INSERT INTO CFREVERSALI (IDREV, ESER, NUMREV, IDACC, IDCAPITOLO, IMPINI, DTAANN) VALUES (?, "
               "?, ?, ?, ?, ?, ?)"),
            { id, year + offset, id, assessmentId, chapterId, amount,
                annulled ? QVariant(L("2000-01-01")) : QVariant() });
        exec(L("INSERT INTO CFDETTREVERSALI (IDREV, NUMDETTREV, IDACC, NUMDETTACC, IMPINI) VALUES (?, 1, ?, "
               "1, ?)"),
            { id, assessmentId, amount });
    }

    // The session is appended as the last argument, so callers pass just the function's own
    // arguments. Zero stands for the session of the body.
    CallResult call(const char* function, QStringList args, qint64 session = 0)
    {
        args << QString::number(session ? session : body->sessionCode());
        return ExecuteCall(body->connection(), body->bodyUser(), L("PkContPeg"), L(function), args);
    }
    // `kind` selects the years rewritten: "N" the budget year, "S" the years after it. On an empty
    // table "N" fills the later years too. `recalc` selects the corrected columns to compute
    // again: "E" both, "P" the residuals, "S" the adjusted amounts, "N" neither.
    CallResult generate(
        const char* kind = "N", const char* recalc = "E", const char* function = "fnGenerazBil118")
    {
        return call(function, { QString::number(year), L(kind), L(recalc) });
    }
    // RESPRESUNTI, ASSESTATO, PREV1..3 and, for revenue, NONRIC1..3 of a unit's row.
    std::vector<qint64> unitRow(const char* app, const char* unit, int row, const char* table = "CFBILPRE118")
    {
        // CFBILPRE118 is read by revenue or expenditure side and has the three NONRIC columns. The
        // other tables are read without them, so their rows come back with five values and `app`
        // is ignored.
        const bool bySide = QString::fromLatin1(table) == L("CFBILPRE118");
        QSqlQuery q = SqlRunner(body->connection())
                          .query(L("SELECT RESPRESUNTI, ASSESTATO, PREV1, PREV2, PREV3%1 FROM %2 WHERE ESER "
                                   "= ? AND UEB118 = ? AND NUMRIGA = ?%3")
                                     .arg(bySide ? L(", NONRIC1, NONRIC2, NONRIC3") : QString(), L(table),
                                         bySide ? L(" AND APP = '%1'").arg(L(app)) : QString()),
                              { year, L(unit), row });
        // A missing row yields an empty vector. Comparing it with an expected row fails cleanly,
        // whereas .at() on it throws.
        std::vector<qint64> out;
        // NULL becomes -1 so that a column never filled can be told from one computed as 0. No
        // test amount is negative.
        if (q.next())
            for (int i = 0; i < (bySide ? 8 : 5); ++i)
                out.push_back(q.value(i).isNull() ? -1 : q.value(i).toLongLong());
        return out;
    }

    // Fixed when the fixture is constructed, so the rows, options and expected values of one test
    // agree even if the calendar year turns during the run.
    const int year = QDate::currentDate().year() + 7;
};

TEST_F(Budget118Db, EachUnitHasItsCompetenceCommittedAndCashRows)
{
    // what is already charged to the budget years: a commitment of the second year, a multi-year plan of the
    // third
    exec(L("INSERT INTO CFIMPEGNI (IDIMP, ESER, NUMIMP, IDCAPITOLO, IMPINI) VALUES (96001, ?, 1, 95014, "
           "10000)"),
        { year + 1 });
    // Annulled, so its 99900 must not reach the committed row: T.S1 still expects 10000 for the
    // second year.
    exec(L("INSERT INTO CFIMPEGNI (IDIMP, ESER, NUMIMP, IDCAPITOLO, IMPINI, DTAANN) VALUES (96002, ?, 2, "
           "95014, 99900, '2000-01-01')"),
        { year + 1 });
    // Carries no chapter id. It meets chapter 95015 through year, UEB, CAP and ART, and its 5000
    // is expected in PREV3 of the committed row.
    exec(L("INSERT INTO CFIMPEGNIPLUR (IDIMPPLUR, ESER, NUMRIF, UEB, CAP, ART, IMPINI) VALUES (96101, ?, "
           "961, 'U', 95015, 1, 5000)"),
        { year + 2 });
    // a residual: assessed two years before, partly collected
    assessment(97001, 95001, -1, 40000);
    // Leaves 40000 - 15000 = 25000 to collect, the presumed residual expected in row 1 of T.E1.
    collection(97101, 97001, 95001, -1, 15000);

    const CallResult r = generate();
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    // From left to right: residual 25000; adjusted 100000 + 20000; forecasts 110000 + 30000,
    // 120000 + 10000 and 130000; then the non-recurring part of each year, 30000, 10000 and 0.
    EXPECT_EQ(unitRow("E", "T.E1", 1),
        (std::vector<qint64> { 25000, 120000, 140000, 130000, 130000, 30000, 10000, 0 }));
    // Revenue has the committed row as well, but nothing is charged to it. The non-recurring
    // columns belong to row 1 alone, so here they are NULL, read as -1.
    EXPECT_EQ(unitRow("E", "T.E1", 2), (std::vector<qint64> { 0, 0, 0, 0, 0, -1, -1, -1 }));
    // Cash is forecast for the budget year only, 150000, so the later years are 0. The adjusted
    // figure is 90000 + 10000 of the year before.
    EXPECT_EQ(unitRow("E", "T.E1", 3), (std::vector<qint64> { 0, 100000, 150000, 0, 0, -1, -1, -1 }));
    EXPECT_EQ(unitRow("S", "T.S1", 1), (std::vector<qint64> { 0, 75000, 100000, 90000, 95000, -1, -1, -1 }));
    EXPECT_EQ(unitRow("S", "T.S1", 2), (std::vector<qint64> { 0, 0, 0, 10000, 5000, -1, -1, -1 }));
    EXPECT_EQ(unitRow("S", "T.S1", 3), (std::vector<qint64> { 0, 0, 70000, 0, 0, -1, -1, -1 }));
    // Four units with three rows each. T.S2 has its rows too, although no chapter of the year
    // before stands under it.
    EXPECT_EQ(
        count(L("SELECT COUNT(*) FROM CFBILPRE118 WHERE ESER = ? AND UEB118 LIKE 'T.%'"), { year }), 12);
    EXPECT_EQ(
        value(L("SELECT DESNUMRIGA FROM CFBILPRE118 WHERE ESER = ? AND UEB118 = 'T.S1' AND NUMRIGA = 2"),
            { year }),
        L("di cui già impegnato"));
    EXPECT_EQ(value(L("SELECT PREV4 FROM CFBILPRE118 WHERE ESER = ? AND UEB118 = 'T.S1' AND NUMRIGA = 1"),
                  { year }),
        L("<null>"));
    // The moment of generation varies from run to run, so just its shape is checked:
    // day/month/year, then the time with dots between its parts.
    EXPECT_TRUE(QRegularExpression(L("^\\d\\d/\\d\\d/\\d{4} \\d\\d\\.\\d\\d\\.\\d\\d$"))
                    .match(optionOf("DTAGENBILPREV"))
                    .hasMatch())
        << optionOf("DTAGENBILPREV").toStdString();
}

TEST_F(Budget118Db, RecalculationKeepsTheCorrectedColumnsItIsNotAskedFor)
{
    ASSERT_EQ(generate().result, 1);
    // Each letter is paired with what should survive. 111, 222 and 333 are the typed values; 0,
    // 120000 and 100000 are what the chapters give. "P" resets the residual alone, "S" both
    // adjusted amounts, competence and cash.
    const struct {
        const char* recalc;
        qint64 residual, adjusted, cashAdjusted;
    } cases[] = { { "E", 0, 120000, 100000 }, { "P", 0, 222, 333 }, { "S", 111, 120000, 100000 },
        { "N", 111, 222, 333 } };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.recalc);
        // what the office corrected in the forecast form
        exec(L("UPDATE CFBILPRE118 SET RESPRESUNTI = 111, ASSESTATO = 222 WHERE ESER = ? AND UEB118 = 'T.E1' "
               "AND NUMRIGA = 1"),
            { year });
        // The cash row needs its own marker because its adjusted amount sits in a different row
        // but follows the same recalculation letter. Both updates are repeated for each case,
        // since the generation before may have overwritten them.
        exec(L("UPDATE CFBILPRE118 SET ASSESTATO = 333 WHERE ESER = ? AND UEB118 = 'T.E1' AND NUMRIGA = 3"),
            { year });
        ASSERT_EQ(generate("N", k.recalc).result, 1);
        const std::vector<qint64> row1 = unitRow("E", "T.E1", 1), row3 = unitRow("E", "T.E1", 3);
        EXPECT_EQ(row1.at(0), k.residual);
        EXPECT_EQ(row1.at(1), k.adjusted);
        EXPECT_EQ(row3.at(1), k.cashAdjusted);
        EXPECT_EQ(row1.at(2), 140000); // the budget year is written whatever the recalculation
    }
}

TEST_F(Budget118Db, AnnualKindWritesTheBudgetYearMultiYearKindTheYearsAfter)
{
    ASSERT_EQ(generate().result, 1);
    // Values no chapter could produce, so a column still holding one was left alone and any other
    // figure was rewritten.
    exec(L("UPDATE CFBILPRE118 SET PREV1 = 7, PREV2 = 8, NONRIC1 = 9, NONRIC2 = 10 WHERE ESER = ? AND UEB118 "
           "= 'T.E1' AND NUMRIGA = 1"),
        { year });
    // "S" brings PREV2 back from 8 to 130000 and NONRIC2 from 10 to 10000, while PREV1 and NONRIC1
    // keep 7 and 9.
    ASSERT_EQ(generate("S", "N").result, 1);
    EXPECT_EQ(unitRow("E", "T.E1", 1), (std::vector<qint64> { 0, 120000, 7, 130000, 130000, 9, 10000, 0 }));
    // Only PREV2 needs marking again: PREV1 and NONRIC1 still hold 7 and 9 from above. The "N" run
    // must then restore those two to 140000 and 30000 and keep the 8.
    exec(L("UPDATE CFBILPRE118 SET PREV2 = 8 WHERE ESER = ? AND UEB118 = 'T.E1' AND NUMRIGA = 1"), { year });
    ASSERT_EQ(generate("N", "N").result, 1);
    EXPECT_EQ(
        unitRow("E", "T.E1", 1), (std::vector<qint64> { 0, 120000, 140000, 8, 130000, 30000, 10000, 0 }));
    EXPECT_NE(optionOf("DTAGENBILPLUR"), L("<null>"));
}

TEST_F(Budget118Db, SpecialStatuteBodiesHaveFiveYears)
{
    option("INDSTATSPECIALE", L("1"));
    // Four years after the budget year is the fifth forecast column, as PREV1 is offset 0. With
    // three years this chapter would have no column to land in.
    chapter({ 95016, 4, "S", "T.S1", 44400 });
    ASSERT_EQ(generate().result, 1);
    EXPECT_EQ(value(L("SELECT PREV5 FROM CFBILPRE118 WHERE ESER = ? AND UEB118 = 'T.S1' AND NUMRIGA = 1"),
                  { year }),
        L("44400"));
    // The tied fund has a row set for each of the five years, numbered from 0. The doubtful-debt
    // fund below has the same numbering, so its highest number is 4.
    EXPECT_EQ(count(L("SELECT COUNT(DISTINCT NUMESERPLUR) FROM CFBILPRE118FPV WHERE ESER = ?"), { year }), 5);
    ASSERT_EQ(call("fnGenerazBil118FSC", { QString::number(year) }).result, 1);
    EXPECT_EQ(count(L("SELECT MAX(NUMESERPLUR) FROM CFBILPRE118FSC WHERE ESER = ?"), { year }), 4);
}

TEST_F(Budget118Db, DelegatedFunctionsAndFundsTakeOnlyTheirFlaggedChapters)
{
    ASSERT_EQ(generate("N", "E", "fnGenerazBilFDel118").result, 1);
    ASSERT_EQ(generate("N", "E", "fnGenerazBilFondiUE118").result, 1);
    // One flagged chapter means one unit with its three rows. T.S1 shows 20000, from 95012 alone:
    // the 80000 of 95011 is unflagged and stays out, as does its cash. The funds table does the
    // same with the 60000 of 95013.
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM CFBILPRE118FDEL WHERE ESER = ?"), { year }), 3);
    EXPECT_EQ(unitRow("S", "T.S1", 1, "CFBILPRE118FDEL"), (std::vector<qint64> { 0, 0, 20000, 0, 0 }));
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM CFBILPREV118FONDIUE WHERE ESER = ?"), { year }), 3);
    EXPECT_EQ(unitRow("S", "T.S2", 1, "CFBILPREV118FONDIUE"), (std::vector<qint64> { 0, 0, 60000, 0, 0 }));
    // the harmonised budget itself was not touched
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM CFBILPRE118 WHERE ESER = ?"), { year }), 0);
}

TEST_F(Budget118Db, TiedFundChainsFromYearToYearAndKeepsWhatWasTyped)
{
    // The fund entered in the year before opens the budget year as A = 30000. The chapter after
    // it, covered by that fund, is B = 12000, so C = 30000 - 12000 = 18000. Both stand under T.S2,
    // hence mission 1 and programme 3.
    chapter({ 95020, -1, "S", "T.S2", 30000, 0, 0, 0, "FLFONDOPLUR" });
    chapter({ 95021, 0, "S", "T.S2", 12000, 0, 0, 0, "FLCOPFPLUR" });
    ASSERT_EQ(generate().result, 1);
    auto fund = [&](int offset) {
        return value(
            L("SELECT A || '/' || B || '/' || C || '/' || D || '/' || G || '/' || H FROM CFBILPRE118FPV "
              "WHERE ESER = ? AND NUMESERPLUR = ? AND CODMIS = 1 AND CODPROGR = 3"),
            { year, offset });
    };
    EXPECT_EQ(fund(0), L("30000/12000/18000/0/0/18000"));
    // D and E play the part of typed amounts. The next generation must keep them and derive G =
    // 5000 + 1000 = 6000 and H = 18000 + 6000 = 24000.
    exec(L("UPDATE CFBILPRE118FPV SET D = 5000, E = 1000 WHERE ESER = ? AND NUMESERPLUR = 0"), { year });
    ASSERT_EQ(generate().result, 1);
    EXPECT_EQ(fund(0), L("30000/12000/18000/5000/6000/24000"));
    // The closing H of one year is the opening A of the next, so the 6000 typed in year 0 moves
    // year 1 as well. Years must therefore be computed in ascending order.
    EXPECT_EQ(fund(1), L("24000/0/24000/0/0/24000"));
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM CFBILPRE118FPV WHERE ESER = ?"), { year }), 3);
}

TEST_F(Budget118Db, StatementLinesComputeTheirTotalsAndKeepTypedAmounts)
{
    assessment(97001, 95001, -2, 40000); // current revenue of two years before: the debt limit's base
    ASSERT_EQ(generate().result, 1);
    auto line = [&](const char* table, int row, const char* column = "PREV1") {
        return value(
            L("SELECT %1 FROM %2 WHERE ESER = ? AND NUMRIGA = ?").arg(L(column), L(table)), { year, row });
    };
    EXPECT_EQ(line("CFBILPRE118EQBIL", 20), L("190000"));
    EXPECT_EQ(line("CFBILPRE118EQBIL", 30), L("100000"));
    EXPECT_EQ(line("CFBILPRE118EQBIL", 20, "PREV2"), L("130000"));
    EXPECT_EQ(line("CFBILPRE118EQBIL", 10, "FLMODIFICAB"), L("S"));
    EXPECT_EQ(line("CFBILPRE118EQBIL", 50, "FLMODIFICAB"), L("N"));
    EXPECT_EQ(
        count(L("SELECT COUNT(*) FROM CFBILPRE118EQBIL WHERE ESER = ? AND FLNUMRIGA <> 'S'"), { year }), 0);
    EXPECT_EQ(line("CFBILPRE118LIMDEB", 10, "PREV"), L("40000"));
    EXPECT_EQ(line("CFBILPRE118LIMDEB", 20, "PREV"), L("4000"));

    // typed lines go through the form's correction, under the row's lock
    auto correct = [&](const char* entity, const QStringList& keysAndAmounts) {
        // The lock and update functions share a prefix built from the entity, which also ends the
        // table name, so one string must fit both.
        const QString y = QString::number(year), fn = L("fnCFBilPre118") + L(entity);
        // Read again at each correction because the lock is asked for with the row's current
        // stamp.
        const QString stamp
            = value(L("SELECT TMSLOCK FROM CFBILPRE118%1 WHERE ESER = ? AND NUMRIGA = ?").arg(L(entity)),
                { year, keysAndAmounts.at(0) });
        const CallResult lock = ExecuteCall(body->connection(), body->bodyUser(), L("PkContPeg"),
            fn + L("RLkDph"), { y, keysAndAmounts.at(0), body->sessionText(), stamp, L("?") });
        // Inside a lambda a failed ASSERT leaves the lambda only, so the test itself goes on to
        // the checks after it.
        ASSERT_EQ(lock.result, 1) << lock.errDiag.toStdString();
        const CallResult upd = ExecuteCall(body->connection(), body->bodyUser(), L("PkContPeg"),
            fn + L("Upd"), QStringList { y } + keysAndAmounts + QStringList { body->sessionText() });
        ASSERT_EQ(upd.result, 1) << upd.errDiag.toStdString();
    };
    // Amounts travel as form text with a decimal comma and arrive as cents: "100,00" becomes
    // 10000. This entity takes three amounts, one for each budget year, while the debt limit takes
    // one.
    correct("EqBil", { L("10"), L("100,00"), L("0"), L("0") });
    correct("LimDeb", { L("30"), L("15,00") });
    ASSERT_EQ(generate().result, 1);
    EXPECT_EQ(line("CFBILPRE118EQBIL", 10), L("10000"));
    EXPECT_EQ(line("CFBILPRE118EQBIL", 50), L("100000")); // A + B - D - F
    EXPECT_EQ(line("CFBILPRE118LIMDEB", 50, "PREV"), L("2500"));
    // a computed line is not the office's to change
    const QString stamp
        = value(L("SELECT TMSLOCK FROM CFBILPRE118EQBIL WHERE ESER = ? AND NUMRIGA = 50"), { year });
    ExecuteCall(body->connection(), body->bodyUser(), L("PkContPeg"), L("fnCFBilPre118EqBilRLkDph"),
        { QString::number(year), L("50"), body->sessionText(), stamp, L("?") });
    EXPECT_EQ(
        call("fnCFBilPre118EqBilUpd", { QString::number(year), L("50"), L("1,00"), L("0"), L("0") }).result,
        0);
}

TEST_F(Budget118Db, GenerationRefusesWhatItCannotDoAndChangesNothing)
{
    ASSERT_EQ(generate().result, 1);
    // A marker for the whole test. Recalculation "E" would turn it back into 120000, so finding
    // 222 at the end shows that none of the refused calls wrote the row.
    exec(L("UPDATE CFBILPRE118 SET ASSESTATO = 222 WHERE ESER = ? AND UEB118 = 'T.E1' AND NUMRIGA = 1"),
        { year });
    const QString y = QString::number(year);
    const struct {
        const char* name;
        QStringList args;
    } cases[] = {
        { "no year", { QString(), L("N"), L("E") } },
        { "unknown kind", { y, L("X"), L("E") } },
        { "unknown recalculation", { y, L("N"), L("Z") } },
        { "year already approved", { QString::number(year - 1), L("N"), L("E") } },
        { "year without chapters", { QString::number(year + 30), L("N"), L("E") } },
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const CallResult r = call("fnGenerazBil118", k.args);
        EXPECT_EQ(r.result, 0);
        EXPECT_FALSE(r.errDiag.isEmpty());
    }
    // another session is correcting a row: the year is not rewritten under it
    const qint64 other = body->openSession();
    const QString stamp = value(
        L("SELECT TMSLOCK FROM CFBILPRE118 WHERE ESER = ? AND UEB118 = 'T.S1' AND NUMRIGA = 1"), { year });
    // The lock belongs to the other session, whereas generate() runs under the body's own, so the
    // two collide.
    ASSERT_EQ(ExecuteCall(body->connection(), body->bodyUser(), L("PkContPeg"), L("fnCFBilPre118RLkDph"),
                  { y, L("S"), L("T.S1"), L("1"), QString::number(other), stamp, L("?") })
                  .result,
        1);
    const CallResult held = generate();
    EXPECT_EQ(held.result, 0);
    EXPECT_FALSE(held.errDiag.isEmpty());
    // This row is not the locked one. Its marker surviving shows that one held row stops the whole
    // generation, not just the writing of that row.
    EXPECT_EQ(unitRow("E", "T.E1", 1).at(1), 222);
    EXPECT_EQ(value(L("SELECT TMSLOCK FROM CFBILPRE118 WHERE ESER = ? AND UEB118 = 'T.S1' AND NUMRIGA = 1"),
                  { year }),
        stamp);
}

// --- the doubtful-debt fund -----------------------------------------------------------------------

TEST_F(Budget118Db, DoubtfulDebtFundSetsAsideWhatTheFiveYearsLeftUncollected)
{
    // collected over assessed, by year, for the first typology: 80 %, 90 %, no assessments, 37,5 %, 66,6667 %
    for (int k = 5; k >= 2; --k)
        chapter({ 95030 + k, -k, "E", "T.E1", 100000 });
    // 80000 of 100000 is the 80 % of the first year. The chapter ids follow the distance from the
    // budget year: 95035 is five years before, 95032 two.
    assessment(97005, 95035, -5, 100000);
    collection(97105, 97005, 95035, -5, 80000);
    collection(97106, 97005, 95035, -5, 100000, true); // annulled: counts for nothing
    assessment(97004, 95034, -4, 100000);
    collection(97104, 97004, 95034, -4, 90000);
    assessment(97002, 95032, -2, 40000);
    // Gives 15000 / 40000 = 37,5 %. The 10000 collected a year later does not raise this year's
    // ratio.
    collection(97102, 97002, 95032, -2, 15000);
    collection(97103, 97002, 95032, -1, 10000); // collected as a residual the year after
    assessment(97001, 95001, -1, 60000);
    // The ratio of the last year includes the residual collected in it: (30000 + 10000) / 60000 =
    // 66,6667 %. The average is then over the four years with assessments, (80 + 90 + 37,5 +
    // 66,6667) / 4 = 68,54 %; counting the empty year as a fifth would lower it.
    collection(97101, 97001, 95001, -1, 30000);

    const CallResult r = call("fnGenerazBil118FSC", { QString::number(year) });
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    auto row = [&](int offset, const char* unit) {
        return value(L("SELECT STANZINI || '/' || FONDOOBB || '/' || FONDOEFFET || '/' || PERCACCANT || '/' "
                       "|| FLMODIFICAB FROM CFBILPRE118FSC "
                       "WHERE ESER = ? AND NUMESERPLUR = ? AND UEB118 = ?"),
            { year, offset, L(unit) });
    };
    // average collected 68,54 %: 31,46 % of the forecast is set aside
    EXPECT_EQ(row(0, "1.101"), L("140000/44044/44044/3146/S"));
    // The same rate applies to later years: 130000 x 31,46 % = 40898. Percentages are kept in
    // hundredths, so 3146 is 31,46 %.
    EXPECT_EQ(row(1, "1.101"), L("130000/40898/40898/3146/S"));
    // no assessments at all: nothing obligatory, and no division by zero
    EXPECT_EQ(row(0, "1.301"), L("50000/0/0/0/S"));
    // No chapter stands under this typology in the second year, yet its row is still written, with
    // zeros.
    EXPECT_EQ(row(1, "1.301"), L("0/0/0/0/S"));
    // The percentage of a total is worked out from its own amounts, 44044 / 190000 = 23,18 %, and
    // not summed or averaged from the rows. Totals are flagged as not editable.
    EXPECT_EQ(row(0, "1.TOT"), L("190000/44044/44044/2318/N"));
    EXPECT_EQ(row(0, "TOTALE"), L("190000/44044/44044/2318/N"));
    EXPECT_EQ(value(L("SELECT DENOMINAZIONE FROM CFBILPRE118FSC WHERE ESER = ? AND NUMESERPLUR = 0 AND "
                      "UEB118 = '1.101'"),
                  { year }),
        L("Imposte e tasse"));
    // Three years with four rows each: two typologies, the title total and the grand total.
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM CFBILPRE118FSC WHERE ESER = ?"), { year }), 12);

    // an effective amount the office typed is kept; the percentage follows it
    exec(L("UPDATE CFBILPRE118FSC SET FONDOEFFET = 50000 WHERE ESER = ? AND NUMESERPLUR = 0 AND UEB118 = "
           "'1.101'"),
        { year });
    ASSERT_EQ(call("fnGenerazBil118FSC", { QString::number(year) }).result, 1);
    // The obligatory amount is computed as before and only the effective one keeps the typed
    // 50000. The percentage becomes 50000 / 140000 = 35,71 %, and in the grand total 50000 /
    // 190000 = 26,32 %, rounded rather than cut.
    EXPECT_EQ(row(0, "1.101"), L("140000/44044/50000/3571/S"));
    EXPECT_EQ(row(0, "TOTALE"), L("190000/44044/50000/2632/N"));
    EXPECT_EQ(row(1, "1.101"), L("130000/40898/40898/3146/S"));
}

// --- the approval -----------------------------------------------------------------------------------

class Budget118Approval : public Budget118Db
{
protected:
    void SetUp() override
    {
        Budget118Db::SetUp();
        // a balanced budget whose chapters all stand under a unit of the register
        exec(L("INSERT INTO CFBILANCIOPREVISIONE (ESER, APP, UEB, PREV1) VALUES (?, 'S', '1', 1000)"),
            { year });
        // Equal to the 1000 of expenditure above, which is what makes the budget balance. The
        // blocking-errors test lowers this side to 900 to break it.
        exec(L("INSERT INTO CFBILANCIOPREVISIONE (ESER, APP, UEB, PREV1) VALUES (?, 'E', '2', 1000)"),
            { year });
        // chapter() puts all its chapters under 'U', so this single row registers them all.
        exec(L("INSERT INTO CFANAGRAFICAUEB (UEB, APP) VALUES ('U', 'S')"));
        // Approval moves this date into DTACONFPEGPREV and empties this option.
        option("DTACONFPEGPLUR1", L("20/01/") + QString::number(year + 1));
    }
    // Date and number are each given twice and must agree, as when a user confirms them by typing
    // again.
    CallResult approve(
        const QString& date, const QString& number, const QString& date2, const QString& number2)
    {
        return call("fnApprovBil", { date, number, date2, number2 });
    }
    // Runs the check that goes with the approval, under the same session and with the same
    // repeated values. It answers without recording a deliberation, so the approval can still
    // follow it.
    CallResult validOper(const QString& date, const QString& number)
    {
        return ExecuteCall(body->connection(), body->bodyUser(), L("PkUtilityCont"), L("fnValidOper"),
            { L("4"), QString(), QString(), date, number, date, number, body->sessionText(), L("?") });
    }
    // Counts over all years, so a refused approval cannot hide a record under another year.
    qint64 deliberations() { return count(L("SELECT COUNT(*) FROM CFAPPROVBILPREV")); }
};

TEST_F(Budget118Approval, ApprovalRecordsTheDeliberationAndMovesTheYearByOne)
{
    const QString date = L("20/12/") + QString::number(year - 1);
    ASSERT_EQ(validOper(date, L("45")).result, 1);
    const CallResult r = approve(date, L("45"), date, L("45"));
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    EXPECT_EQ(optionOf("ANNOAPPBIL"), QString::number(year));
    // The date is given as day/month/year and stored as year-month-day: 20/12 comes back as 12-20.
    EXPECT_EQ(
        value(L("SELECT NUMDELIBERA || ' ' || DTADELIBERA FROM CFAPPROVBILPREV WHERE ESER = ?"), { year }),
        L("45 %1-12-20").arg(year - 1));
    // the next year's plan confirmation is now the one of the budget to come
    EXPECT_EQ(optionOf("DTACONFPEGPREV"), L("20/01/") + QString::number(year + 1));
    EXPECT_EQ(optionOf("DTACONFPEGPLUR1"), L("<null>"));

    // nothing generated for the year after: both the check and the approval refuse, and nothing moves
    EXPECT_EQ(validOper(date, L("46")).result, 0);
    const CallResult again = approve(date, L("46"), date, L("46"));
    EXPECT_EQ(again.result, 0);
    // With the approved year moved on, the next approval concerns year + 1, and the message must
    // name that year.
    EXPECT_TRUE(again.errDiag.contains(QString::number(year + 1))) << again.errDiag.toStdString();
    EXPECT_EQ(optionOf("ANNOAPPBIL"), QString::number(year));
    EXPECT_EQ(deliberations(), 1);
}

TEST_F(Budget118Approval, ABudgetWithBlockingErrorsIsNotApproved)
{
    const QString date = L("20/12/") + QString::number(year - 1);
    // Each case pairs a statement that breaks the budget with one that restores it, plus the part
    // of the message that proves the refusal came from that error.
    const struct {
        const char* name;
        const char* fixture;
        const char* undo;
        const char* reported;
    } cases[] = {
        { "unbalanced", "UPDATE CFBILANCIOPREVISIONE SET PREV1 = 900 WHERE APP = 'E'",
            "UPDATE CFBILANCIOPREVISIONE SET PREV1 = 1000 WHERE APP = 'E'", "non è in pareggio, differenza" },
        { "a chapter outside the register", "UPDATE CFCAPITOLIPEG SET UEB = 'X' WHERE IDCAPITOLO = 95011",
            "UPDATE CFCAPITOLIPEG SET UEB = 'U' WHERE IDCAPITOLO = 95011", "1 capitoli non hanno una U.E.B." },
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        exec(L(k.fixture));
        const CallResult r = approve(date, L("45"), date, L("45"));
        EXPECT_EQ(r.result, 0);
        EXPECT_TRUE(r.errDiag.contains(L(k.reported))) << r.errDiag.toStdString();
        EXPECT_EQ(optionOf("ANNOAPPBIL"), QString::number(year - 1));
        EXPECT_EQ(deliberations(), 0);
        // Without the restore the second case would also be unbalanced, and the final approval of
        // the corrected budget would fail. The checks above are EXPECTs, so this line runs even
        // when one of them fails.
        exec(L(k.undo));
    }
    EXPECT_EQ(approve(date, L("45"), date, L("45")).result, 1) << "the same budget corrected";
}

TEST_F(Budget118Approval, RefusedApprovalsChangeNothing)
{
    const QString date = L("20/12/") + QString::number(year - 1);
    // In the first six cases both copies agree, so the refusal cannot come from a mismatch. The
    // last two use well-formed values that differ in one field.
    const struct {
        const char* name;
        QString date, number, date2, number2;
    } cases[] = {
        { "no date", QString(), L("45"), QString(), L("45") },
        { "no number", date, QString(), date, QString() },
        { "impossible date", L("31/02/2030"), L("45"), L("31/02/2030"), L("45") },
        { "not a date", L("2030-12-20"), L("45"), L("2030-12-20"), L("45") },
        { "number with letters", date, L("45a"), date, L("45a") },
        { "number too long", date, L("12345678901"), date, L("12345678901") },
        { "dates differ", date, L("45"), L("21/12/2030"), L("45") },
        { "numbers differ", date, L("45"), date, L("46") },
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const CallResult r = approve(k.date, k.number, k.date2, k.number2);
        EXPECT_EQ(r.result, 0);
        EXPECT_FALSE(r.errDiag.isEmpty());
        EXPECT_EQ(optionOf("ANNOAPPBIL"), QString::number(year - 1));
        EXPECT_EQ(deliberations(), 0);
    }
    // Now the date and number are good and the budget is missing, so the refusal comes from the
    // data and must leave the approved year and the plan confirmation as they were.
    exec(L("DELETE FROM CFBILANCIOPREVISIONE WHERE ESER = ?"), { year });
    EXPECT_EQ(approve(date, L("45"), date, L("45")).result, 0);
    EXPECT_EQ(optionOf("ANNOAPPBIL"), QString::number(year - 1));
    EXPECT_EQ(optionOf("DTACONFPEGPREV"), L("15/01/") + QString::number(year));
    EXPECT_EQ(deliberations(), 0);
}

} // namespace
