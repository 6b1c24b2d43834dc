// The traditional budget generated from the plan and the forecast form's services, on a small body:
// one revenue unit and two expenditure units (titles 1 and 2), with chapters from the closed year
// (two before the budget year) to two years after it, a closed-year assessment and commitment, and a
// programme of the budget year.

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

namespace {

// Drives the budget functions of the PkContPeg package against a small database and compares the
// rows they leave with amounts worked out by hand. SetUp turns the unit and chapter tables into
// plan rows, generate() sums them into CFBILANCIOPREVISIONE, and later calls derive the summaries
// and print tables from there. The order matters: the transfer to the services is refused until
// both the budget and the service summary exist. Row helpers join columns with slashes, so one
// comparison covers a whole row. Years are offsets from the fixture's budget year, and tests often
// plant odd values first to see which columns a call rewrites.
QString L(const char* s) { return QString::fromUtf8(s); }

// A unit of the register: side, title, function (or category), service, intervention (or resource).
struct Unit {
    const char* ueb;
    const char* app;
    const char* tit;
    const char* cat;
    const char* ser;
    // One field feeds two columns: CODRIS when app is E, CODINT when it is S. The column that does
    // not apply gets a null QString, which is what fromUtf8 makes of a null pointer.
    const char* in;
};
// T.S1 and T.S3 share title and function but not service, so a row by service tells them apart
// while a row by title and function could mix them. T.S2 is the only unit of title 2.
constexpr Unit kUnits[] = {
    {"T.E1", "E", "1", "01", nullptr, "0010"},
    {"T.S1", "S", "1", "01", "02", "03"},
    {"T.S2", "S", "2", "01", "05", "01"},
    {"T.S3", "S", "1", "01", "03", "02"},
};

// The defaults let a short initialiser such as {95001, -2, "T.E1", 90000} stand for a chapter
// without changes, cash or flag. The id is also written as the chapter number CAP, so it has to be
// unique among the chapters.
struct Chapter {
    int id;
    int offset; // from the budget year
    const char* unit;
    qint64 forecast;
    // The adjusted forecast is forecast + up - down. Chapter 95002 gives 100000 + 20000 - 5000 =
    // 115000, the current-year figure expected for T.E1.
    qint64 up = 0, down = 0, cash = 0;
    const char* flag = nullptr; // a flag column set to "S"
};

class BudgetGenerationDb : public corvan::db::testing::PreparationDb
{
protected:
    // Rows go in from parent to child: units, then the chapters that name them, then assessments,
    // commitments and programme links that refer to chapter ids. TEST_F builds a new fixture per
    // test, so this runs again before each one.
    void SetUp() override
    {
        PreparationDb::SetUp();
        // The year before the budget year counts as approved. That is why the tests expect calls
        // for y(-1) to be refused and calls for y() to go through.
        option("ANNOAPPBIL", QString::number(year - 1));
        // With 0 the budget stops at the third year and PREV4 stays null, shown as "-" by
        // budgetRow. The five-year test sets the option to 1 after this.
        option("INDSTATSPECIALE", L("0"));
        for (const Unit& u : kUnits)
            exec(L("INSERT INTO CFANAGRAFICAUEB (UEB, APP, CODTIT, CODCAT, CODRIS, CODSER, CODINT) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                 {L(u.ueb), L(u.app), L(u.tit), L(u.cat), QString::fromUtf8(*u.app == 'E' ? u.in : nullptr), QString::fromUtf8(u.ser),
                  QString::fromUtf8(*u.app == 'S' ? u.in : nullptr)});
        // The amounts balance in the budget year only: revenue 110000 + 30000 = 140000 against
        // expenditure 80000 + 60000 = 140000. The year after has 120000 against 91000 and the next
        // 130000 against 95000. The check test relies on these gaps of 29000 and 35000, so a
        // changed amount here also changes its cases.
        for (const Chapter& c : std::vector<Chapter>{
                 {95001, -2, "T.E1", 90000},
                 {95002, -1, "T.E1", 100000, 20000, 5000},
                 {95003, 0, "T.E1", 110000, 0, 0, 150000},
                 {95004, 0, "T.E1", 30000, 0, 0, 0, "FLRILIVA"},
                 {95005, 1, "T.E1", 120000},
                 {95006, 2, "T.E1", 130000},
                 {95010, -2, "T.S1", 60000},
                 {95011, -1, "T.S1", 70000, 5000},
                 {95012, 0, "T.S1", 80000, 0, 0, 70000},
                 {95013, 0, "T.S2", 60000},
                 {95014, 1, "T.S1", 90000},
                 {95015, 2, "T.S1", 95000},
                 {95016, -1, "T.S3", 5000}, // a unit of the current year only: not in the budget
                 {95017, 1, "T.S2", 1000},
             })
            chapter(c);
        // closed year: an assessment, a commitment, and an annulled commitment that counts for nothing
        exec(L("INSERT INTO CFACCERTAMENTI (IDACC, ESER, NUMACC, IDCAPITOLO, IMPINI) VALUES (97001, ?, 1, 95001, 40000)"), {year - 2});
        // The detail carries the same 40000 as its assessment. T.E1 must show this amount for the
        // closed year, not the 90000 forecast in chapter 95001.
        exec(L("INSERT INTO CFDETTACCERTAMENTI (IDACC, NUMDETTACC, IMPINI) VALUES (97001, 1, 40000)"));
        // T.S1 shows these 25000 as its closed year, in place of the 60000 forecast in chapter
        // 95010.
        exec(L("INSERT INTO CFIMPEGNI (IDIMP, ESER, NUMIMP, IDCAPITOLO, IMPINI) VALUES (96001, ?, 1, 95010, 25000)"), {year - 2});
        // DTAANN marks the annulment. If the row were counted, T.S1 would show 34900 for the
        // closed year instead of 25000.
        exec(L("INSERT INTO CFIMPEGNI (IDIMP, ESER, NUMIMP, IDCAPITOLO, IMPINI, DTAANN) VALUES (96002, ?, 2, 95010, 9900, '2000-01-01')"),
             {year - 2});
        // "Programma A" in the current year, the budget year and the next one, with a project split
        for (const auto& [id, offset] : {std::pair{93001, 0}, std::pair{93002, -1}, std::pair{93003, 1}})
            exec(L("INSERT INTO CFPROGRAMMI (IDPROGRAMMA, ESER, NUMPGM, NOMPGM, NOMPGM__1) VALUES (?, ?, 7, 'Programma A', 'Programm A')"),
                 {id, year + offset});
        exec(L("INSERT INTO CFPROGETTI (IDPROGETTO, IDPROGRAMMA, NUMPGT, NOMPGT) VALUES (93101, 93001, 1, 'Progetto A1')"));
        // This link and project 93101 are what the tests on replaced programmes look for: gone
        // after a replacement, still present after a refusal.
        exec(L("INSERT INTO CFPEGPERPROGR (IDCAPITOLO, IDPROGETTO, IDPROGRAMMA, STANZINI, FLCONSSVIL) VALUES (95012, 93101, 93001, 80000, 'C')"));
        // Only some chapters get a programme. 95010, 95015 and 95017 stay without one, so the
        // summary by programme must show 0 where the budget itself has an amount.
        exec(L("UPDATE CFCAPITOLIPEG SET IDPROGRAMMA = 93001 WHERE IDCAPITOLO IN (95012, 95013)"));
        exec(L("UPDATE CFCAPITOLIPEG SET IDPROGRAMMA = 93002 WHERE IDCAPITOLO = 95011"));
        // The same programme has another id in each year: 93002, 93001 and 93003. A summary over
        // the years therefore has to match it by something other than its id.
        exec(L("UPDATE CFCAPITOLIPEG SET IDPROGRAMMA = 93003 WHERE IDCAPITOLO = 95014"));
    }


    // Adds one plan row and takes its classification from the unit. Tests call it after SetUp too,
    // and then have to generate again before the budget reflects the new chapter.
    void chapter(const Chapter& c)
    {
        // c.unit has to be one of kUnits, because u is dereferenced right after the search.
        const Unit* u = nullptr;
        for (const Unit& k : kUnits)
            if (QString::fromUtf8(k.ueb) == QString::fromUtf8(c.unit))
                u = &k;
        const bool revenue = *u->app == 'E';
        exec(L("INSERT INTO CFCAPITOLIPEG (IDCAPITOLO, ESER, APP, CAP, ART, UEB, CODTIT, CODCAT, CODRIS, CODSER, CODINT, STANZINI, VARAUM, "
               "VARDIM, IMPCASSA, TMSLOCK) VALUES (?, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'T')"),
             {c.id, year + c.offset, L(u->app), c.id, L(u->ueb), L(u->tit), L(u->cat), QString::fromUtf8(revenue ? u->in : nullptr),
              QString::fromUtf8(u->ser), QString::fromUtf8(revenue ? nullptr : u->in), c.forecast, c.up, c.down, c.cash});
        // A column name cannot be bound as a parameter, so the flag is put into the SQL text.
        // Chapter 95004 sets FLRILIVA this way, and that alone turns RILIVA of T.E1 to S although
        // 95003 has no flag.
        if (c.flag)
            exec(L("UPDATE CFCAPITOLIPEG SET %1 = 'S' WHERE IDCAPITOLO = ?").arg(L(c.flag)), {c.id});
    }

    // The session goes last when withSession is true. Functions that take it in another place, or
    // not at all, are called with false and a complete argument list.
    CallResult call(const char* function, QStringList args, bool withSession = true)
    {
        if (withSession)
            args << body->sessionText();
        return ExecuteCall(body->connection(), body->bodyUser(), L("PkContPeg"), L(function), args);
    }
    // Kind N writes the budget year and S the years after it. The second letter says which of the
    // first columns are recalculated: E both, P the closed year, S the current year, N neither.
    CallResult generate(const char* kind = "N", const char* recalc = "E")
    {
        return call("fnGenerazioneBilancioDaPEG", {QString::number(year), L(kind), L(recalc)});
    }
    // "ANNOCHIUSO/ESERCHIUSO/ANNOCORSO/ESERCORSO/PREV1/PREV2/PREV3/PREV4/IMPCASSA/RILIVA" of a unit.
    QString budgetRow(const char* app, const char* unit)
    {
        // COALESCE keeps one null column from making the whole concatenation null, and the dash
        // tells a null from a stored 0: PREV4 reads "-" while an empty forecast year reads 0.
        return value(L("SELECT COALESCE(CAST(ANNOCHIUSO AS VARCHAR(9)), '-') || '/' || COALESCE(CAST(ESERCHIUSO AS VARCHAR(20)), '-') || '/' || "
                       "COALESCE(CAST(ANNOCORSO AS VARCHAR(9)), '-') || '/' || COALESCE(CAST(ESERCORSO AS VARCHAR(20)), '-') || '/' || "
                       "COALESCE(CAST(PREV1 AS VARCHAR(20)), '-') || '/' || COALESCE(CAST(PREV2 AS VARCHAR(20)), '-') || '/' || "
                       "COALESCE(CAST(PREV3 AS VARCHAR(20)), '-') || '/' || COALESCE(CAST(PREV4 AS VARCHAR(20)), '-') || '/' || "
                       "COALESCE(CAST(IMPCASSA AS VARCHAR(20)), '-') || '/' || COALESCE(RILIVA, '-') "
                       "FROM CFBILANCIOPREVISIONE WHERE ESER = ? AND APP = ? AND UEB = ?"),
                     {year, L(app), L(unit)});
    }
    QString y(int offset = 0) const { return QString::number(year + offset); }
    // The outcome of the session's top-level check whose description starts with `start`.
    QString check(const char* start)
    {
        // Detail rows carry the same session code, so LIVELLO IS NULL is needed to reach the check
        // itself. The prefix match leaves the rest of the description free.
        return value(L("SELECT ESITO FROM CFCONTROLLOBILPREV WHERE CODSES = ? AND LIVELLO IS NULL AND DESVERIFICA LIKE ?"),
                     {body->sessionCode(), L(start) + L("%")});
    }
    // "TIPO/ANNOCHIUSO/IMPCHIUSO/ANNOCORSO/IMPCORSO/IMP1/IMP2/IMP3" of a summary row.
    QString summaryRow(const char* table, const QString& where, const QVariantList& values)
    {
        // The year is bound first, for ESER, and the caller's values follow in the order of the
        // question marks in where. The columns have no COALESCE, so a null among them makes the
        // whole text null and the comparison fails.
        return value(L("SELECT TIPO || '/' || CAST(ANNOCHIUSO AS VARCHAR(9)) || '/' || CAST(IMPCHIUSO AS VARCHAR(20)) || '/' || "
                       "CAST(ANNOCORSO AS VARCHAR(9)) || '/' || CAST(IMPCORSO AS VARCHAR(20)) || '/' || CAST(IMP1 AS VARCHAR(20)) || '/' || "
                       "CAST(IMP2 AS VARCHAR(20)) || '/' || CAST(IMP3 AS VARCHAR(20)) FROM %1 WHERE ESER = ? AND %2")
                         .arg(L(table), where),
                     QVariantList{year} + values);
    }
    QString serviceRow(const char* ser, int prg)
    {
        // PRG 1 is the consolidated line, 2 the development line and 3 the total. The function is
        // fixed at 01 because all the expenditure units here belong to it.
        return summaryRow("CFSTAMPABILRIEPPERSER", L("CODSER = ? AND CODFNZ = '01' AND PRG = ?"), {L(ser), prg});
    }

    // Taken from the clock, so no year is written out in the tests and the data stays in the
    // future. The initialiser runs when the fixture is built, before SetUp needs it.
    const int year = QDate::currentDate().year() + 7;
};

TEST_F(BudgetGenerationDb, EachUnitSumsItsChaptersOverTheYears)
{
    const CallResult r = generate();
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    // closed year: assessed / committed; current year: adjusted forecast; the budget year and the two after
    EXPECT_EQ(budgetRow("E", "T.E1"), L("%1/40000/%2/115000/140000/120000/130000/-/150000/S").arg(y(-2), y(-1)));
    // Current year: 70000 + 5000 = 75000. The last amount, 70000, is the cash of chapter 95012 and
    // is independent of its forecast of 80000.
    EXPECT_EQ(budgetRow("S", "T.S1"), L("%1/25000/%2/75000/80000/90000/95000/-/70000/N").arg(y(-2), y(-1)));
    // T.S2 has no chapter in the closed or current year. The row still names both years and holds
    // 0, not null, for their amounts.
    EXPECT_EQ(budgetRow("S", "T.S2"), L("%1/0/%2/0/60000/1000/0/-/0/N").arg(y(-2), y(-1)));
    // Three of the four units get a row. T.S3 has only a current-year chapter, and a unit needs
    // more than that to enter the budget.
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM CFBILANCIOPREVISIONE WHERE ESER = ?"), {year}), 3);
    // The stamp holds the time of the run, so only its shape can be compared: day/month/year, then
    // hours, minutes and seconds with dots.
    EXPECT_TRUE(QRegularExpression(L("^\\d\\d/\\d\\d/\\d{4} \\d\\d\\.\\d\\d\\.\\d\\d$")).match(optionOf("DTAGENBILPREV")).hasMatch())
        << optionOf("DTAGENBILPREV").toStdString();
    // An annual generation stamps only its own option; the multi-year one has not been written
    // yet.
    EXPECT_EQ(optionOf("DTAGENBILPLUR"), L("<null>"));
    // what the forecast form shows of it
    EXPECT_NE(value(L("SELECT DESSER FROM VWFRMCFBILPREV WHERE ESER = ? AND UEB = 'T.S1'"), {year}), L("<null>"));

    // a unit that leaves the plan leaves the budget
    exec(L("DELETE FROM CFCAPITOLIPEG WHERE UEB = 'T.S2'"));
    ASSERT_EQ(generate().result, 1);
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM CFBILANCIOPREVISIONE WHERE ESER = ?"), {year}), 2);
}

TEST_F(BudgetGenerationDb, SpecialStatuteBodiesHaveFiveYears)
{
    option("INDSTATSPECIALE", L("1"));
    // Offset 3 falls in the fourth budget year, hence 44400 in PREV4. Nothing is planned for the
    // fifth, and PREV5 must then be 0 rather than null.
    chapter({95020, 3, "T.S1", 44400});
    ASSERT_EQ(generate().result, 1);
    EXPECT_EQ(value(L("SELECT PREV4 || '/' || PREV5 FROM CFBILANCIOPREVISIONE WHERE ESER = ? AND UEB = 'T.S1'"), {year}), L("44400/0"));
}

// Each pass plants 1/111/2/222 in the first four columns and generates with another recalculation
// letter. A planted value that survives proves the column was left alone; 40000 or 115000 proves
// it was computed again.
TEST_F(BudgetGenerationDb, RecalculationKeepsTheCorrectedColumnsItIsNotAskedFor)
{
    ASSERT_EQ(generate().result, 1);
    const struct {
        const char* recalc;
        const char* expected; // the first four columns of the revenue unit
    } cases[] = {{"E", "C/40000/O/115000"}, {"P", "C/40000/2/222"}, {"S", "1/111/O/115000"}, {"N", "1/111/2/222"}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.recalc);
        // what the office corrected in the forecast form
        exec(L("UPDATE CFBILANCIOPREVISIONE SET ANNOCHIUSO = 1, ESERCHIUSO = 111, ANNOCORSO = 2, ESERCORSO = 222 WHERE ESER = ? AND UEB = 'T.E1'"),
             {year});
        ASSERT_EQ(generate("N", k.recalc).result, 1);
        // C and O stand for the closed and the current year, which are known only at run time.
        // "C/40000/2/222" thus means that the closed year was recalculated and the planted current
        // year kept.
        const QString expected = L(k.expected).replace(L("C"), y(-2)).replace(L("O"), y(-1));
        EXPECT_EQ(budgetRow("E", "T.E1").section(L("/"), 0, 3), expected);
        EXPECT_EQ(budgetRow("E", "T.E1").section(L("/"), 4, 4), L("140000")); // the budget year is written whatever the recalculation
    }
}

TEST_F(BudgetGenerationDb, AnnualKindWritesTheBudgetYearMultiYearKindTheYearsAfter)
{
    ASSERT_EQ(generate().result, 1);
    // The values 7 to 10 cannot come from the plan, so any of them found after a generation was
    // kept. RILIVA is set to N against the S that the chapters give.
    auto correct = [&] {
        exec(L("UPDATE CFBILANCIOPREVISIONE SET PREV1 = 7, PREV2 = 8, PREV3 = 9, IMPCASSA = 10, RILIVA = 'N', NOTE = 'nota' WHERE ESER = ? AND "
               "UEB = 'T.E1'"),
             {year});
    };
    correct();
    exec(L("UPDATE CFOPZIONI SET OPZIONE = 'prima' WHERE DESOPZIONE = 'DTAGENBILPREV'"));
    ASSERT_EQ(generate("S", "N").result, 1);
    // The multi-year kind rewrites PREV2 and PREV3 from the plan and leaves the planted budget
    // year, cash and RILIVA as they were.
    EXPECT_EQ(budgetRow("E", "T.E1").section(L("/"), 4), L("7/120000/130000/-/10/N"));
    EXPECT_TRUE(QRegularExpression(L("^\\d\\d/\\d\\d/\\d{4} ")).match(optionOf("DTAGENBILPLUR")).hasMatch());
    EXPECT_EQ(optionOf("DTAGENBILPREV"), L("prima"));
    // The multi-year run has just replaced 8 and 9, so they are planted again before the annual
    // kind is tried.
    correct();
    ASSERT_EQ(generate("N", "N").result, 1);
    // Now PREV1 and the cash return to 140000 and 150000 while 8 and 9 stay. RILIVA keeps the
    // office's N although chapter 95004 is still flagged.
    EXPECT_EQ(budgetRow("E", "T.E1").section(L("/"), 4), L("140000/8/9/-/150000/N"));
    // the office's own texts survive every generation
    EXPECT_EQ(value(L("SELECT NOTE FROM CFBILANCIOPREVISIONE WHERE ESER = ? AND UEB = 'T.E1'"), {year}), L("nota"));
}

TEST_F(BudgetGenerationDb, ChecksTellBalancedFromBlockingErrors)
{
    // 100 more expenditure gives 140100 against 140000, a blocking B. Adding 29000 and 35000
    // closes the gaps of the two later years, so the multi-year check turns from N to P. The
    // chapter of 500 without unit leaves the annual balance at P, which shows that it is not
    // summed as revenue: 140500 would not balance.
    const struct {
        const char* name;
        std::vector<Chapter> extra;
        const char* unitless; // a chapter of the budget year left without unit
        const char* balance;
        const char* multiYear;
        const char* units;
    } cases[] = {
        {"as planned", {}, nullptr, "P", "N", "P"},
        {"expenditure above revenue", {{95030, 0, "T.S1", 100}}, nullptr, "B", "N", "P"},
        {"multi-year balanced too", {{95031, 1, "T.S1", 29000}, {95032, 2, "T.S2", 35000}}, nullptr, "P", "P", "P"},
        {"a chapter without unit", {{95033, 0, "T.E1", 500}}, "95033", "P", "N", "B"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        // each case from a plan never generated: an annual generation keeps the stored years after
        exec(L("DELETE FROM CFCAPITOLIPEG WHERE IDCAPITOLO >= 95030"));
        exec(L("DELETE FROM CFBILANCIOPREVISIONE"));
        for (const Chapter& c : k.extra)
            chapter(c);
        if (k.unitless)
            exec(L("UPDATE CFCAPITOLIPEG SET UEB = NULL WHERE IDCAPITOLO = ?"), {L(k.unitless)});
        const CallResult r = generate();
        // A blocking outcome is reported in the check rows only. The generation itself still
        // succeeds and writes the budget.
        ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
        EXPECT_EQ(check("Pareggio del bilancio di previsione"), L(k.balance));
        EXPECT_EQ(check("Pareggio del bilancio pluriennale"), L(k.multiYear));
        EXPECT_EQ(check("Capitoli senza"), L(k.units));
        // details hang under their check and carry a letter of their own
        EXPECT_EQ(count(L("SELECT COUNT(*) FROM CFCONTROLLOBILPREV c WHERE c.CODSES = ? AND c.LIVELLO IS NOT NULL AND (c.ESITO IS NULL OR NOT "
                          "EXISTS (SELECT 1 FROM CFCONTROLLOBILPREV p WHERE p.CODSES = c.CODSES AND p.IDCONTROLLO = c.LIVELLO))"),
                        {body->sessionCode()}),
                  0);
    }
    // a second generation replaces the session's rows; another session's are left alone
    exec(L("INSERT INTO CFCONTROLLOBILPREV (CODSES, IDCONTROLLO, ESITO, DESVERIFICA) VALUES (-7, 1, 'P', 'altro')"));
    // Counted before the second run: if rows were added instead of replaced, the count afterwards
    // would be higher.
    const qint64 before = count(L("SELECT COUNT(*) FROM CFCONTROLLOBILPREV WHERE CODSES = ?"), {body->sessionCode()});
    ASSERT_EQ(generate().result, 1);
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM CFCONTROLLOBILPREV WHERE CODSES = ?"), {body->sessionCode()}), before);
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM CFCONTROLLOBILPREV WHERE CODSES = -7")), 1);
}

TEST_F(BudgetGenerationDb, RefusedGenerationsChangeNothing)
{
    ASSERT_EQ(generate().result, 1);
    // Three traces are prepared for unchanged(): a planted amount, a planted stamp and an empty
    // check table. A refused call that wrote anything before giving up would disturb at least one
    // of those it touched.
    exec(L("UPDATE CFBILANCIOPREVISIONE SET ESERCHIUSO = 222 WHERE ESER = ? AND UEB = 'T.E1'"), {year});
    exec(L("UPDATE CFOPZIONI SET OPZIONE = 'prima' WHERE DESOPZIONE = 'DTAGENBILPREV'"));
    exec(L("DELETE FROM CFCONTROLLOBILPREV"));
    // The session is added by call(), so the lists hold only year, kind and recalculation. Year
    // y(30) is valid but has no chapters, while y(-1) has chapters and is already approved.
    const struct {
        const char* name;
        QStringList args;
    } cases[] = {
        {"no year", {QString(), L("N"), L("E")}},
        {"unknown kind", {y(), L("X"), L("E")}},
        {"unknown recalculation", {y(), L("N"), L("Z")}},
        {"year already approved", {y(-1), L("N"), L("E")}},
        {"year without chapters", {y(30), L("N"), L("E")}},
    };
    auto unchanged = [&] {
        EXPECT_EQ(budgetRow("E", "T.E1").section(L("/"), 1, 1), L("222"));
        EXPECT_EQ(optionOf("DTAGENBILPREV"), L("prima"));
        EXPECT_EQ(count(L("SELECT COUNT(*) FROM CFCONTROLLOBILPREV")), 0);
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const CallResult r = call("fnGenerazioneBilancioDaPEG", k.args);
        EXPECT_EQ(r.result, 0);
        EXPECT_FALSE(r.errDiag.isEmpty());
        unchanged();
    }
    // another session is correcting a row: the year is not rewritten under it
    const qint64 other = body->openSession();
    const QString stamp = value(L("SELECT TMSLOCK FROM CFBILANCIOPREVISIONE WHERE ESER = ? AND UEB = 'T.S1'"), {year});
    // The lock is taken with the stamp just read, in the name of the other session. The question
    // mark holds the place of the output argument.
    ASSERT_EQ(ExecuteCall(body->connection(), body->bodyUser(), L("PkContPeg"), L("fnCFBilPrevRLkDph"),
                          {y(), L("S"), L("T.S1"), QString::number(other), stamp, L("?")})
                  .result,
              1);
    // Only T.S1 is held, yet the whole year is refused: T.E1 keeps its planted 222 as well.
    const CallResult held = generate();
    EXPECT_EQ(held.result, 0);
    EXPECT_FALSE(held.errDiag.isEmpty());
    unchanged();
    EXPECT_EQ(value(L("SELECT TMSLOCK FROM CFBILANCIOPREVISIONE WHERE ESER = ? AND UEB = 'T.S1'"), {year}), stamp);
}

TEST_F(BudgetGenerationDb, NewUnitsGetTheirRowsAndTheOthersStayAsTheyAre)
{
    ASSERT_EQ(generate().result, 1);
    exec(L("DELETE FROM CFBILANCIOPREVISIONE WHERE ESER = ? AND UEB = 'T.S2'"), {year});
    // 5 and 6 differ from the planned 80000 and 75000, so they show whether the call touches a row
    // that already exists.
    exec(L("UPDATE CFBILANCIOPREVISIONE SET PREV1 = 5, ESERCORSO = 6 WHERE ESER = ? AND UEB = 'T.S1'"), {year});
    const CallResult r = call("fnCFBilPrevIns", {y(), body->sessionText(), L("?")}, false);
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    // An empty output means that no chapter was left without a row.
    EXPECT_EQ(r.values.value(2), QString());
    EXPECT_EQ(budgetRow("S", "T.S2"), L("%1/0/%2/0/60000/1000/0/-/0/N").arg(y(-2), y(-1)));
    EXPECT_EQ(budgetRow("S", "T.S1").section(L("/"), 3, 4), L("6/5"));

    // a chapter without unit cannot get a row: the output says which
    chapter({95040, 0, "T.S1", 700});
    // chapter() needs a unit to copy the classification from, so the unit is removed afterwards.
    // The message then names side, chapter and article: S 95040/1.
    exec(L("UPDATE CFCAPITOLIPEG SET UEB = NULL WHERE IDCAPITOLO = 95040"));
    const CallResult told = call("fnCFBilPrevIns", {y(), body->sessionText(), L("?")}, false);
    ASSERT_EQ(told.result, 1);
    EXPECT_TRUE(told.values.value(2).contains(L("S 95040/1"))) << told.values.value(2).toStdString();
    EXPECT_EQ(call("fnCFBilPrevIns", {y(-1), body->sessionText(), L("?")}, false).result, 0); // approved
}

TEST_F(BudgetGenerationDb, SummariesSplitConsolidatedAndDevelopmentByTitle)
{
    const CallResult r = call("fnGenerazPrnProg", {y(), L("E")});
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    const QString closed = y(-2), current = y(-1);
    // by service: title 1 is consolidated, title 2 development, each with its total
    EXPECT_EQ(serviceRow("02", 1), L("CO/%1/25000/%2/75000/80000/90000/95000").arg(closed, current));
    EXPECT_EQ(serviceRow("02", 3), L("T/%1/25000/%2/75000/80000/90000/95000").arg(closed, current));
    EXPECT_EQ(serviceRow("05", 2), L("SV/%1/0/%2/0/60000/1000/0").arg(closed, current));
    EXPECT_EQ(serviceRow("05", 3), L("T/%1/0/%2/0/60000/1000/0").arg(closed, current));
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM CFSTAMPABILRIEPPERSER WHERE ESER = ?"), {year}), 4);
    // by programme: the same programme's name in each year, revenue and chapters without programme left out
    auto programme = [&](const char* tit, int prg) {
        return summaryRow("CFSTAMPABILSPESEPERPRG", L("NOMPGMITA = 'Programma A' AND CODTIT = ? AND PRG = ?"), {L(tit), prg});
    };
    // The closed year is 0 although 25000 was committed, because chapter 95010 has no programme.
    // The last year is 0 for the same reason, through 95015.
    EXPECT_EQ(programme("1", 1), L("CO/%1/0/%2/75000/80000/90000/0").arg(closed, current));
    // The 1000 of chapter 95017 is missing here, since that chapter has no programme, while the
    // summary by service includes it.
    EXPECT_EQ(programme("2", 2), L("SV/%1/0/%2/0/60000/0/0").arg(closed, current));
    EXPECT_EQ(value(L("SELECT NUMPGM || ' ' || NOMPGM__1 FROM CFSTAMPABILSPESEPERPRG WHERE ESER = ? AND CODTIT = '2' AND PRG = 3"), {year}),
              L("7 Programm A"));
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM CFSTAMPABILSPESEPERPRG WHERE ESER = ?"), {year}), 4);

    // what the office typed stays as the recalculation says
    for (const auto& [recalc, expected] : {std::pair{"N", "1/11/2/22"}, std::pair{"P", "C/25000/2/22"}, std::pair{"E", "C/25000/O/75000"}}) {
        SCOPED_TRACE(recalc);
        exec(L("UPDATE CFSTAMPABILRIEPPERSER SET ANNOCHIUSO = 1, IMPCHIUSO = 11, ANNOCORSO = 2, IMPCORSO = 22 WHERE ESER = ? AND PRG = 1"),
             {year});
        ASSERT_EQ(call("fnGenerazPrnProg", {y(), L(recalc)}).result, 1);
        const QString row = serviceRow("02", 1);
        EXPECT_EQ(row.section(L("/"), 1, 4), L(expected).replace(L("C"), closed).replace(L("O"), current));
        EXPECT_EQ(serviceRow("02", 3).section(L("/"), 1, 4), row.section(L("/"), 1, 4));
    }
    EXPECT_EQ(call("fnGenerazPrnProg", {y(), L("X")}).result, 0);
}

TEST_F(BudgetGenerationDb, ServicesTakeTheirFirstColumnsFromTheCorrectedBudget)
{
    // neither the budget nor the summary is there yet
    EXPECT_EQ(call("fnRibaltaImpSer", {y()}).result, 0);
    ASSERT_EQ(generate().result, 1);
    // The budget now exists but the summary does not, so there is no service row to write into and
    // the call is still refused.
    EXPECT_EQ(call("fnRibaltaImpSer", {y()}).result, 0);
    ASSERT_EQ(call("fnGenerazPrnProg", {y(), L("E")}).result, 1);
    // Figures that match neither the commitments nor the plan: if they reach the service rows,
    // they were read from the budget.
    exec(L("UPDATE CFBILANCIOPREVISIONE SET ESERCHIUSO = 1234, ESERCORSO = 5678 WHERE ESER = ? AND UEB = 'T.S1'"), {year});
    exec(L("UPDATE CFBILANCIOPREVISIONE SET ESERCHIUSO = 10, ESERCORSO = 20 WHERE ESER = ? AND UEB = 'T.S2'"), {year});
    const CallResult r = call("fnRibaltaImpSer", {y()});
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    const QString closed = y(-2), current = y(-1);
    EXPECT_EQ(serviceRow("02", 1), L("CO/%1/1234/%2/5678/80000/90000/95000").arg(closed, current));
    // The total line follows the transferred figures, while the three forecast columns stay as the
    // summary computed them.
    EXPECT_EQ(serviceRow("02", 3), L("T/%1/1234/%2/5678/80000/90000/95000").arg(closed, current));
    EXPECT_EQ(serviceRow("05", 2).section(L("/"), 0, 4), L("SV/%1/10/%2/20").arg(closed, current));
}

TEST_F(BudgetGenerationDb, PrintDataCopiesTheBudgetAndKeepsOnlyDelegatedFunctionsApart)
{
    // These are the two chapters of T.S2, one in the budget year and one in the next, which give
    // the 60000 and 1000 expected below.
    exec(L("UPDATE CFCAPITOLIPEG SET FLDELREG = 'S' WHERE IDCAPITOLO IN (95013, 95017)"));
    EXPECT_EQ(call("fnPrnBilancioPrev", {y(), L("S")}).result, 0); // no budget yet
    ASSERT_EQ(generate().result, 1);
    exec(L("UPDATE CFBILANCIOPREVISIONE SET ESERCORSO = 5678, NOTE = 'nota' WHERE ESER = ? AND UEB = 'T.S1'"), {year});
    // S goes first on purpose. The N pass then has to clear a PREV2 that is already stored, 90000
    // to null, and must not add a second set of rows.
    for (const char* multiYear : {"S", "N"}) {
        SCOPED_TRACE(multiYear);
        ASSERT_EQ(call("fnPrnBilancioPrev", {y(), L(multiYear)}).result, 1);
        ASSERT_EQ(call("fnPrnBilPrevDelReg", {y(), L(multiYear)}).result, 1);
        const bool plur = *multiYear == 'S';
        EXPECT_EQ(count(L("SELECT COUNT(*) FROM CFSTAMPABILANCIOPREV WHERE ESER = ?"), {year}), 3);
        EXPECT_EQ(value(L("SELECT ESERCORSO || '/' || PREV1 || '/' || COALESCE(CAST(PREV2 AS VARCHAR(20)), '-') || '/' || NOTE "
                          "FROM CFSTAMPABILANCIOPREV WHERE ESER = ? AND UEB = 'T.S1'"),
                        {year}),
                  plur ? L("5678/80000/90000/nota") : L("5678/80000/-/nota"));
        // the delegated functions' print: only the unit with delegated chapters, only their amounts
        EXPECT_EQ(value(L("SELECT UEB || '/' || PREV1 || '/' || COALESCE(CAST(PREV2 AS VARCHAR(20)), '-') FROM CFSTAMPABILPREVDELREG WHERE ESER = ?"),
                        {year}),
                  plur ? L("T.S2/60000/1000") : L("T.S2/60000/-"));
        EXPECT_EQ(count(L("SELECT COUNT(*) FROM CFSTAMPABILPREVDELREG WHERE ESER = ?"), {year}), 1);
    }
    EXPECT_EQ(call("fnPrnBilancioPrev", {y(), L("X")}).result, 0);
}

TEST_F(BudgetGenerationDb, EndofunctionalProgrammesReplaceTheYearsProgrammes)
{
    // The function takes only the year, so no session is added.
    const CallResult r = call("fnCFPEGPerProgrPred", {y()}, false);
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM CFPROGRAMMI WHERE ESER = ?"), {year}), 12);
    EXPECT_EQ(value(L("SELECT NOMPGM FROM CFPROGRAMMI WHERE ESER = ? AND NUMPGM = 4"), {year}), L("Funzioni di istruzione pubblica"));
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM CFPROGETTI t JOIN CFPROGRAMMI p ON p.IDPROGRAMMA = t.IDPROGRAMMA WHERE p.ESER = ? AND t.NUMPGT = 0"),
                    {year}),
              12);
    // The old project and its link to chapter 95012 have to go together with the programme they
    // belong to.
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM CFPROGETTI WHERE IDPROGETTO = 93101")), 0);
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM CFPEGPERPROGR WHERE IDCAPITOLO = 95012")), 0);
    // the year's expenditure chapters are under the programme of their function (01)
    EXPECT_EQ(value(L("SELECT p.NUMPGM FROM CFCAPITOLIPEG c JOIN CFPROGRAMMI p ON p.IDPROGRAMMA = c.IDPROGRAMMA WHERE c.IDCAPITOLO = 95013")),
              L("1"));
    // Revenue chapters have no function, so they stay without a programme.
    EXPECT_EQ(value(L("SELECT IDPROGRAMMA FROM CFCAPITOLIPEG WHERE IDCAPITOLO = 95003")), L("<null>"));
    // the other years keep theirs
    EXPECT_EQ(value(L("SELECT IDPROGRAMMA FROM CFCAPITOLIPEG WHERE IDCAPITOLO = 95014")), L("93003"));
    // the summary by programme is by function, over every year
    const QString name = L("Funzioni generali di amministrazione, di gestione e di controllo");
    // Grouping by function brings in chapters that never had a programme: the closed year is now
    // 25000 and the last 95000. The 5000 of T.S3, same title and function, is not in the 75000.
    EXPECT_EQ(summaryRow("CFSTAMPABILSPESEPERPRG", L("NOMPGMITA = ? AND CODTIT = '1' AND PRG = 1"), {name}),
              L("CO/%1/25000/%2/75000/80000/90000/95000").arg(y(-2), y(-1)));
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM CFSTAMPABILSPESEPERPRG WHERE ESER = ? AND NOMPGMITA = 'Programma A'"), {year}), 0);
}

TEST_F(BudgetGenerationDb, EndofunctionalProgrammesRefuseWhatTheyCannotReplace)
{
    // a chapter of the next year still points to this year's programme (a plan copied with it)
    exec(L("UPDATE CFCAPITOLIPEG SET IDPROGRAMMA = 93001 WHERE IDCAPITOLO = 95014"));
    // Without this chapter y(3) could be refused merely for having no plan.
    chapter({95050, 3, "T.S1", 100}); // a plan beyond the multi-year budget
    const struct {
        const char* name;
        QString year;
    } cases[] = {{"no year", QString()}, {"approved year", y(-1)}, {"beyond the multi-year budget", y(3)}, {"programme used by another year", y()}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const CallResult r = call("fnCFPEGPerProgrPred", {k.year}, false);
        EXPECT_EQ(r.result, 0);
        EXPECT_FALSE(r.errDiag.isEmpty());
        // Checked after each refusal, and always on the budget year, whichever year was asked for:
        // name, chapter link and chapter programme must all be intact.
        EXPECT_EQ(value(L("SELECT NOMPGM FROM CFPROGRAMMI WHERE ESER = ?"), {year}), L("Programma A"));
        EXPECT_EQ(count(L("SELECT COUNT(*) FROM CFPEGPERPROGR WHERE IDCAPITOLO = 95012")), 1);
        EXPECT_EQ(value(L("SELECT IDPROGRAMMA FROM CFCAPITOLIPEG WHERE IDCAPITOLO = 95012")), L("93001"));
    }
}

} // namespace
