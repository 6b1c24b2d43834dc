// The standing print views of the harmonised budget on a small generated budget with known amounts:
// revenue of one title in two types and a second title, expenditure of two missions over titles 1, 2, 4
// and 7, with chapters from the year before the budget year to two after.

#include "database/budget/preparation/tests/PreparationDbFixture.h"
#include "database/budget/variations/BudgetVariationsDatabase.h"
#include "database/engine/Call.h"
#include "database/engine/Sql.h"

#include <QDate>
#include <gtest/gtest.h>
#include <tuple>
#include <vector>

using namespace corvan;
using namespace corvan::db;

namespace
{

// Decodes UTF-8 rather than Latin-1, because the seeded and expected texts hold characters such as
// à and ‡ that a Latin-1 reading would turn into several wrong ones.
QString L(const char* s)
{
    return QString::fromUtf8(s);
}
// Rows as one text, one a line, so that a difference reads at once.
std::string J(const QStringList& rows)
{
    return rows.join(QLatin1Char('\n')).toStdString();
}

// A row for CFCAPITOLIPEG, written as an aggregate: the fields are filled by position, so a row
// with a flag must also spell out `up` and `cash`, as { 98104, 0, "S", "H.S53.103", 12000, 0, 0,
// "FLCOPFPLUR" } does.
struct Chapter {
    // Serves as both IDCAPITOLO and CAP, so it must be unique among the chapters.
    int id;
    int offset; // from the budget year
    // "E" marks revenue and "S" expenditure, here as in the classification rows.
    const char* app;
    // Must be one of the UEB118 codes that classification() inserts, as this is the link from a
    // chapter to its title, type, mission and programme.
    const char* unit;
    // Goes to STANZINI. The generated views show this amount without `up`, while the adjusted
    // views add `up` to it.
    qint64 forecast;
    qint64 up = 0;
    qint64 cash = 0;
    const char* flag = nullptr; // a flag column set to "S"
};

// Fixture that gives each test the same classification, chapters and commitments. SetUp does not
// run the generation: a test calls generate() itself, so it can first change the chapters or, for
// views that read the base tables directly, leave the generation out.
class Budget118PrintViewsDb : public corvan::db::testing::PreparationDb
{
protected:
    static void SetUpTestSuite()
    {
        // A static SetUpTestSuite hides the one of the base class, so the base set-up happens only
        // through this explicit call.
        PreparationDb::SetUpTestSuite();
        RegisterBudgetVariationsDatabase(); // the surplus the variations apply
    }
    void SetUp() override
    {
        PreparationDb::SetUp();
        option("ANNOAPPBIL", QString::number(year - 1));
        option("INDSTATSPECIALE", L("0"));
        // the demo body's chapters stay out of the harmonised budget
        exec(L("UPDATE CFCAPITOLIPEG SET UEB118 = NULL"));
        classification();
        // These inserts must come after the UPDATE above, which has no WHERE and would clear their
        // UEB118 too. The amounts are shared by nearly all tests: mission 5, programme 3, title 1
        // in the budget year gives 80000 + 30000 + 12000 + 8000 + 20000 = 150000, so one changed
        // amount moves expectations in several of them.
        for (const Chapter& c : std::vector<Chapter> {
                 { 98001, -1, "E", "H.E101", 100000, 20000 },
                 { 98002, 0, "E", "H.E101", 110000, 5000, 90000 },
                 { 98003, 0, "E", "H.E301", 40000, 0, 30000 },
                 { 98004, 0, "E", "H.E201", 50000, 0, 0, "FLENTRNORICOR" },
                 { 98005, 1, "E", "H.E101", 120000 },
                 { 98006, 2, "E", "H.E101", 130000 },
                 { 98101, -1, "S", "H.S53.103", 70000, 5000 },
                 { 98102, 0, "S", "H.S53.103", 80000, 1000, 60000 },
                 { 98103, 0, "S", "H.S53.101", 30000, 0, 30000 },
                 { 98104, 0, "S", "H.S53.103", 12000, 0, 0, "FLCOPFPLUR" },
                 { 98105, 0, "S", "H.S53.103", 8000, 0, 0, "FLFONDOPLUR" },
                 { 98106, 0, "S", "H.S51.202", 60000, 0, 40000 },
                 { 98107, 0, "S", "H.S53.403", 15000 },
                 { 98108, 0, "S", "H.S501.701", 25000, 0, 25000 },
                 { 98109, 1, "S", "H.S53.103", 90000 },
                 { 98110, 1, "S", "H.S51.202", 65000 },
                 { 98111, 2, "S", "H.S53.103", 95000 },
                 { 98112, 0, "S", "H.S53.101", 20000, 0, 0, "FLDELREG" },
                 { 98113, 0, "S", "H.S51.202", 7000, 0, 0, "FLFONDICOM" },
                 { 98114, 1, "S", "H.S53.103", 4000, 0, 0, "FLCOPFPLUR" },
                 { 98115, -1, "S", "H.S53.103", 6000, 0, 0, "FLFONDOPLUR" },
             })
            chapter(c);
        // already committed: in the year after the budget year, and in the year before (the presumed result)
        exec(L("INSERT INTO CFIMPEGNI (IDIMP, ESER, NUMIMP, IDCAPITOLO, IMPINI) VALUES (98501, ?, 1, 98109, "
               "10000)"),
            { year + 1 });
        exec(L("INSERT INTO CFIMPEGNI (IDIMP, ESER, NUMIMP, IDCAPITOLO, IMPINI) VALUES (98502, ?, 1, 98101, "
               "7000)"),
            { year - 1 });
    }

    // Revenue: title 1 of types 101 and 301, title 2 of type 101. Expenditure: mission 5 (programmes 1
    // and 3) and 50 (programme 1); titles 1 (macro-aggregates 101, 103), 2 (202), 4 (403), 7 (701).
    void classification()
    {
        // A code is unique only under its parent: type 101 stands under both revenue titles, and
        // programme 1 under both missions. Expenditure has two separate trees, mission to
        // programme and title to macro-aggregate, which meet only in the units below. A parent of
        // 0 marks a root.
        const struct {
            int id;
            const char* app;
            const char* kind;
            int code;
            int parent;
            const char* des;
        } levels[] = { { 98901, "E", "TITOLO", 1, 0, "Entrate tributarie" },
            { 98902, "E", "TIPOLOGIA", 101, 98901, "Imposte" },
            { 98903, "E", "CATEGORIA", 1010106, 98902, "Imu" },
            { 98904, "E", "TIPOLOGIA", 301, 98901, "Perequativi" },
            { 98905, "E", "CATEGORIA", 1030101, 98904, "Dallo Stato" },
            { 98906, "E", "TITOLO", 2, 0, "Trasferimenti" }, { 98907, "E", "TIPOLOGIA", 101, 98906, "Da PA" },
            { 98908, "E", "CATEGORIA", 2010101, 98907, "Centrali" },
            { 98910, "S", "MISSIONE", 5, 0, "Cultura" },
            { 98911, "S", "PROGRAMMA", 1, 98910, "Beni storici" },
            { 98912, "S", "PROGRAMMA", 3, 98910, "Attività culturali" },
            { 98913, "S", "MISSIONE", 50, 0, "Debito" }, { 98914, "S", "PROGRAMMA", 1, 98913, "Interessi" },
            { 98920, "S", "TITOLO", 1, 0, "Spese correnti" },
            { 98921, "S", "MACROAGGREGATO", 101, 98920, "Personale" },
            { 98922, "S", "MACROAGGREGATO", 103, 98920, "Beni e servizi" },
            { 98923, "S", "TITOLO", 2, 0, "Conto capitale" },
            { 98924, "S", "MACROAGGREGATO", 202, 98923, "Investimenti" },
            { 98925, "S", "TITOLO", 4, 0, "Rimborso prestiti" },
            { 98926, "S", "MACROAGGREGATO", 403, 98925, "Mutui" },
            { 98927, "S", "TITOLO", 7, 0, "Partite di giro" },
            { 98928, "S", "MACROAGGREGATO", 701, 98927, "Giro" } };
        // The rows are listed parents first, so an IDPADRE always points to a row already
        // inserted. Roots get NULL there, not 0.
        for (const auto& l : levels)
            exec(
                L("INSERT INTO CFCLASSIF118 (ID, APP, TIPO, CODICE, DES, IDPADRE) VALUES (?, ?, ?, ?, ?, ?)"),
                { l.id, L(l.app), L(l.kind), l.code, L(l.des), l.parent ? QVariant(l.parent) : QVariant() });
        // For revenue the classes are title, type and category, with the fourth left NULL. For
        // expenditure they are mission, programme, title and macro-aggregate. H.S53.103, for
        // example, leads to mission 5, programme 3, title 1 and macro-aggregate 103.
        const struct {
            const char* unit;
            const char* app;
            int c1, c2, c3, c4;
        } units[] = { { "H.E101", "E", 98901, 98902, 98903, 0 }, { "H.E301", "E", 98901, 98904, 98905, 0 },
            { "H.E201", "E", 98906, 98907, 98908, 0 }, { "H.S53.103", "S", 98910, 98912, 98920, 98922 },
            { "H.S53.101", "S", 98910, 98912, 98920, 98921 },
            { "H.S51.202", "S", 98910, 98911, 98923, 98924 },
            { "H.S53.403", "S", 98910, 98912, 98925, 98926 },
            { "H.S501.701", "S", 98913, 98914, 98927, 98928 } };
        for (const auto& u : units)
            exec(L("INSERT INTO CFANAGRAFICAUEB118 (UEB118, APP, IDCLASS1, IDCLASS2, IDCLASS3, IDCLASS4) "
                   "VALUES (?, ?, ?, ?, ?, ?)"),
                { L(u.unit), L(u.app), u.c1, u.c2, u.c3, u.c4 ? QVariant(u.c4) : QVariant() });
    }
    // Inserts one chapter in the year `year + offset`. Tests may add chapters of their own with
    // it, but must do so before the generation if the generated tables are to include them.
    void chapter(const Chapter& c)
    {
        exec(L("INSERT INTO CFCAPITOLIPEG (IDCAPITOLO, ESER, APP, CAP, ART, UEB, UEB118, STANZINI, VARAUM, "
               "IMPCASSA, TMSLOCK) "
               "VALUES (?, ?, ?, ?, 1, 'U', ?, ?, ?, ?, 'T')"),
            { c.id, year + c.offset, L(c.app), c.id, L(c.unit), c.forecast, c.up, c.cash });
        // A column name cannot be a bound parameter, so it is put into the statement text, while
        // the id stays bound.
        if (c.flag)
            exec(L("UPDATE CFCAPITOLIPEG SET %1 = 'S' WHERE IDCAPITOLO = ?").arg(L(c.flag)), { c.id });
    }
    // Runs one generation function of PkContPeg for the budget year. A test may call it again
    // after editing generated rows, so that the totals are worked out afresh from the edited
    // amounts.
    void generate(const char* function = "fnGenerazBil118")
    {
        QStringList args { QString::number(year) };
        // The doubtful debt function takes just the year and the session code; the other
        // generations used here take "N" and "E" between the two.
        if (QString::fromLatin1(function) != L("fnGenerazBil118FSC"))
            args << L("N") << L("E");
        args << QString::number(body->sessionCode());
        const CallResult r
            = ExecuteCall(body->connection(), body->bodyUser(), L("PkContPeg"), L(function), args);
        // A fatal assertion leaves only the function it stands in, so after a failed generation
        // the test body still goes on to its expectations.
        ASSERT_EQ(r.result, 1) << function << ": " << r.errDiag.toStdString();
    }
    // The rows of `view` for the budget year, the columns given, in the order given.
    std::string of(
        const char* view, const char* columns, const char* where = "1 = 1", const char* order = nullptr)
    {
        // Without `order` the column list doubles as the sort key. A list that begins with
        // DISTINCT therefore needs its own `order`, since the word is not valid in ORDER BY.
        // `where` and `order` are filled in together by the last arg() call, so a % in a LIKE
        // pattern is not taken for a place marker.
        return J(rows(QStringLiteral("SELECT %1 FROM %2 WHERE ESER = %3 AND %4 ORDER BY %5")
                          .arg(L(columns), L(view))
                          .arg(year)
                          .arg(L(where), L(order ? order : columns))));
    }
    QString y(int offset = 0) const { return QString::number(year + offset); }

    // Taken from the clock for each test object, so expected rows that show a year must build it
    // with y() and not with a literal. Chapters, commitments and queries all hang on this one
    // value.
    const int year = QDate::currentDate().year() + 7;
};

// Row 1 is competence, 2 committed, 3 covered by the fund, 4 cash. ASSESTATO comes from the year
// before, with its increases: 70000 + 5000 + 6000 = 81000. In VWPRNFPV, H is A less B and becomes
// the A of the next year: 6000 - 12000 = -6000, then -6000 - 4000 = -10000. The first A is the
// 6000 of fund chapter 98115.
TEST_F(Budget118PrintViewsDb, ExpenditureSumsByMissionProgrammeAndTitleKeepTheKindsApart)
{
    // a mission of the same code that no unit uses
    exec(L("INSERT INTO CFCLASSIF118 (ID, APP, TIPO, CODICE, DES) VALUES (98999, 'S', 'MISSIONE', 5, "
           "'Cultura e turismo')"));
    // The second mission with code 5 has to be there before this call. If it were matched by code
    // alone, rows could double or carry the wrong description; the expectations ask for single
    // rows that still read "Cultura".
    generate();
    // competence with the covered and fund chapters; committed; covered by the fund; cash
    EXPECT_EQ(of("VWPRNCFBILPRES118",
                  "CODMIS, CODMISSTR, CODPROGR, CODPROGRSTR, CODMISPROGRSTR, CODTIT, NUMRIGA, ASSESTATO, "
                  "PREV1, PREV2, PREV3",
                  "CODMIS = 5 AND CODPROGR = 3 AND CODTIT = 1"),
        J({ L("5|05|3|03|0503|1|1|81000|150000|94000|95000"), L("5|05|3|03|0503|1|2|0|0|10000|0"),
            L("5|05|3|03|0503|1|3|0|12000|4000|0"), L("5|05|3|03|0503|1|4|0|90000|0|0") }));
    // A description has parts divided by ‡, Italian first and German second. A seeded text without
    // translation still comes out with its three separators, as in "Cultura‡‡‡".
    EXPECT_EQ(of("VWPRNCFBILPRES118", "DESMIS, DESPROGR, DESTIT, DESNUMRIGA",
                  "CODMIS = 5 AND CODPROGR = 3 AND CODTIT = 1 AND NUMRIGA = 3"),
        L("Cultura‡‡‡|Attività culturali‡‡‡|Spese correnti‡‡‡|di cui fondo pluriennale vincolato‡davon "
          "mehrjähriger zweckgebundener Fonds‡‡")
            .toStdString());
    // Here the missions are added together by title: title 2 is 60000 + 7000 = 67000 in the budget
    // year, and title 7 is the 25000 of mission 50.
    EXPECT_EQ(of("VWPRNCFBILPRERIEPTS118", "CODTIT, NUMRIGA, PREV1, PREV2", "NUMRIGA IN (1, 2)"),
        J({ L("1|1|150000|94000"), L("1|2|0|10000"), L("2|1|67000|65000"), L("2|2|0|0"), L("4|1|15000|0"),
            L("4|2|0|0"), L("7|1|25000|0"), L("7|2|0|0") }));
    // Here the titles are added together by mission: for mission 5, competence is 150000 + 67000 +
    // 15000 = 232000 and cash is 90000 + 40000 = 130000.
    EXPECT_EQ(of("VWPRNCFBILPRERIEPMS118", "CODMIS, CODMISSTR, NUMRIGA, PREV1", "NUMRIGA IN (1, 4)"),
        J({ L("5|05|1|232000"), L("5|05|4|130000"), L("50|50|1|25000"), L("50|50|4|25000") }));
    // the covered row of a programme is (b) of its fund composition
    EXPECT_EQ(of("VWPRNFPV", "CODMISSTR, CODPROGRSTR, ESERPLUR, A, B, H", "CODMIS = 5 AND CODPROGR = 3",
                  "ESERPLUR"),
        J({ L("05|03|") + y() + L("|6000|12000|-6000"), L("05|03|") + y(1) + L("|-6000|4000|-10000"),
            L("05|03|") + y(2) + L("|-10000|0|-10000") }));
    // The three ESERPLUR rows share their descriptions, so DISTINCT must fold them into one row. A
    // second row would mean that the unused mission had slipped in.
    EXPECT_EQ(of("VWPRNFPV", "DISTINCT DESMIS, DESPROGR", "CODMIS = 5 AND CODPROGR = 3", "DESMIS"),
        L("Cultura‡‡‡|Attività culturali‡‡‡").toStdString());
}

// Revenue has rows 1 and 4 alone. CODICE joins the title and a four-digit type, so type 101 gives
// 10101 under title 1 and 20101 under title 2, and the two do not mix.
TEST_F(Budget118PrintViewsDb, RevenueByTitleAndTypeHasCompetenceAndCashOnly)
{
    generate();
    // ASSESTATO includes the increase of the year before, 100000 + 20000 = 120000, while PREV1
    // stays at the plain forecast of 110000 although chapter 98002 has an increase of 5000. A type
    // without cash still gets its row 4, with zeros.
    EXPECT_EQ(of("VWPRNCFBILPREE118", "CODICE, CODTIT, NUMRIGA, ASSESTATO, PREV1, PREV2, PREV3"),
        J({ L("10101|1|1|120000|110000|120000|130000"), L("10101|1|4|0|90000|0|0"),
            L("10301|1|1|0|40000|0|0"), L("10301|1|4|0|30000|0|0"), L("20101|2|1|0|50000|0|0"),
            L("20101|2|4|0|0|0|0") }));
    EXPECT_EQ(of("VWPRNCFBILPREE118", "DESTIT, DESTIPOLOG, DESNUMRIGA", "CODICE = '10101' AND NUMRIGA = 4"),
        L("Entrate tributarie‡‡‡|Imposte‡‡‡|Previsione di cassa‡Kassenveranschlagung‡‡").toStdString());
    // Title 1 adds its two types: 110000 + 40000 = 150000 in competence and 90000 + 30000 = 120000
    // in cash.
    EXPECT_EQ(of("VWPRNCFBILPRERIEPE118", "CODTIT, NUMRIGA, PREV1, PREV2"),
        J({ L("1|1|150000|120000"), L("1|4|120000|0"), L("2|1|50000|0"), L("2|4|0|0") }));
    // By category, the 50000 of chapter 98004 appears both in PREV1 and in ENTRNORICOR1, because
    // that chapter carries FLENTRNORICOR; the flag does not take it out of the forecast.
    EXPECT_EQ(of("VWPRNCFBILPRE118EPERCAT",
                  "CODTIT, CODTITTOT, CODTIPOL, CODTIPOLTOT, UEB118, DESCAT, PREV1, PREV2, ENTRNORICOR1",
                  "1 = 1", "COD_ORDERBY"),
        J({ L("1|1000000|10101|1010100|1010106|Imu‡‡‡|110000|120000|0"),
            L("1|1000000|10301|1030100|1030101|Dallo Stato‡‡‡|40000|0|0"),
            L("2|2000000|20101|2010100|2010101|Centrali‡‡‡|50000|0|50000") }));
}

TEST_F(Budget118PrintViewsDb, AdjustedViewsTakeTheChaptersWithTheirVariations)
{
    generate();
    // Changed after the generation on purpose of the check: the adjusted view must show the 7000
    // at once, as it reads the chapters, while the plain view must keep what was generated. Moving
    // this line above generate() would no longer tell the two apart.
    exec(L("UPDATE CFCAPITOLIPEG SET VARAUMCAS = 7000 WHERE IDCAPITOLO = 98102"));
    // Type 101 is 110000 + 5000 = 115000. The next year stays at 120000, since chapter 98005 has
    // no variation.
    EXPECT_EQ(of("VWPRNCFBILPREE118ASSEST", "CODICE, NUMRIGA, PREV1, PREV2", "CODTIT = 1"),
        J({ L("10101|1|115000|120000"), L("10101|4|90000|0"), L("10301|1|40000|0"), L("10301|4|30000|0") }));
    // Competence is 150000 plus the increase of 1000 on chapter 98102. Cash is 60000 + 30000 plus
    // the 7000 set just above, which makes 97000.
    EXPECT_EQ(of("VWPRNCFBILPRES118ASSEST", "NUMRIGA, ASSESTATO, PREV1, PREV2",
                  "CODMIS = 5 AND CODPROGR = 3 AND CODTIT = 1"),
        J({ L("1|81000|151000|94000"), L("2|0|0|10000"), L("3|0|12000|4000"), L("4|0|97000|0") }));
    // the generated forecast stays in the plain view
    EXPECT_EQ(of("VWPRNCFBILPRES118", "PREV1",
                  "CODMIS = 5 AND CODPROGR = 3 AND CODTIT = 1 AND NUMRIGA IN (1, 4)", "NUMRIGA"),
        J({ L("150000"), L("90000") }));
}

// Each special budget comes from its own generation function. The chapters are picked by flag,
// FLDELREG for 98112 and FLFONDICOM for 98113, and both also remain part of the full budget.
TEST_F(Budget118PrintViewsDb, DelegatedFunctionsAndCommunityFundsTakeOnlyTheirChapters)
{
    generate();
    generate("fnGenerazBilFDel118");
    generate("fnGenerazBilFondiUE118");
    // Row 3 is 0 although the same programme and title has 12000 covered by the fund, because
    // chapter 98104 lacks the FLDELREG flag.
    EXPECT_EQ(of("VWPRNCFBILPRESFDEL118", "CODMISPROGRSTR, CODTIT, NUMRIGA, PREV1", "NUMRIGA IN (1, 3)"),
        J({ L("0503|1|1|20000"), L("0503|1|3|0") }));
    EXPECT_EQ(of("VWPRNCFBILPRESFONDIUE118", "CODMISPROGRSTR, CODTIT, NUMRIGA, PREV1", "NUMRIGA = 1"),
        J({ L("0501|2|1|7000") }));
}

// Annex 7: the base view the budget year, P1 the next, P2 the one after.
TEST_F(Budget118PrintViewsDb, Annex7CarriesEachYearOfTheThreeYearBudget)
{
    generate();
    // Each case expects one row for the whole view, with one column per macro-aggregate and a
    // total. In the first, 101 is 30000 + 20000 = 50000 and 103 is 80000 + 12000 + 8000 = 100000,
    // together 150000.
    const struct {
        const char* view;
        const char* columns;
        QString expected;
    } cases[] = {
        { "VWPRNCFBILPRE118ALLEG7B1", "CODMISSTR, CODPROGRSTR, ESERPLUR, IMP101, IMP103, IMP110, IMPTOT",
            { L("05|03|") + y() + L("|50000|100000|0|150000") } },
        { "VWPRNCFBILPRE118ALLEG7B1P1", "CODMISSTR, CODPROGRSTR, ESERPLUR, IMP101, IMP103, IMP110, IMPTOT",
            { L("05|03|") + y(1) + L("|0|94000|0|94000") } },
        { "VWPRNCFBILPRE118ALLEG7B1P2", "CODMISSTR, CODPROGRSTR, ESERPLUR, IMP101, IMP103, IMP110, IMPTOT",
            { L("05|03|") + y(2) + L("|0|95000|0|95000") } },
        { "VWPRNCFBILPRE118ALLEG7B2",
            "CODMISSTR, CODPROGRSTR, ESERPLUR, IMP202, IMPTOT200, IMP301, IMPTOT300",
            { L("05|01|") + y() + L("|67000|67000|0|0") } },
        { "VWPRNCFBILPRE118ALLEG7B2P1",
            "CODMISSTR, CODPROGRSTR, ESERPLUR, IMP202, IMPTOT200, IMP301, IMPTOT300",
            { L("05|01|") + y(1) + L("|65000|65000|0|0") } },
        { "VWPRNCFBILPRE118ALLEG7B4", "CODMISSTR, CODPROGRSTR, ESERPLUR, IMP403, IMPTOT400",
            { L("05|03|") + y() + L("|15000|15000") } },
        { "VWPRNCFBILPRE118ALLEG7B7P2", "CODMISSTR, CODPROGRSTR, ESERPLUR, IMP701, IMP702, IMPTOT700",
            { L("50|01|") + y(2) + L("|0|0|0") } },
        { "VWPRNCFBILPRE118ALLEG7B7", "CODMISSTR, CODPROGRSTR, ESERPLUR, IMP701, IMP702, IMPTOT700",
            { L("50|01|") + y() + L("|25000|0|25000") } },
    };
    // No condition is passed, so a stray row for another mission or programme fails the comparison
    // too. For ALLEG7B7P2 a row of zeros is expected, not an empty result, though mission 50 has
    // no chapter in that year.
    for (const auto& c : cases)
        EXPECT_EQ(of(c.view, c.columns), c.expected.toStdString()) << c.view;
    // The same amounts by macro-aggregate, with the three years side by side in one row: 103 in
    // the second year is 90000 + 4000 = 94000.
    EXPECT_EQ(of("VWPRNCFBILPLURRIEPMAC118", "CODTIT, CODMAC, CODSTRTITMAC, IMPPREV1, IMPPREV2, IMPPREV3",
                  "CODTIT = 1"),
        J({ L("1|101|101|50000|0|0"), L("1|103|103|100000|94000|95000") }));
}

// The general summary table: revenue titles beside expenditure titles; the fund lines carry the
// fund chapters and no revenue or cash.
TEST_F(Budget118PrintViewsDb, GeneralSummaryPairsTheTitlesWithTheFundLinesApart)
{
    generate();
    // FLFONDO "S" marks the fund line. The 8000 of chapter 98105 stands there and is also
    // contained in the 150000 of the title above it, so the two lines must not be added. In group
    // 2, revenue titles 6 and 9 stand beside expenditure titles 4 and 7.
    EXPECT_EQ(of("VWPRN118QGENRIAS",
                  "GRUPPO, CODTIT, FLFONDO, CASSA, PREV1, PREV2, CODTITS, CASSAS, PREV1S, PREV2S, PREV3S",
                  "1 = 1", "CODTIT, FLFONDO"),
        J({ L("1|1|N|120000|150000|120000|1|90000|150000|94000|95000"), L("1|1|S|0|0|0|1|0|8000|0|0"),
            L("1|2|N|0|50000|0|2|40000|67000|65000|0"), L("1|2|S|0|0|0|2|0|0|0|0"),
            L("2|6|N|0|0|0|4|0|15000|0|0"), L("2|9|N|0|0|0|7|25000|25000|0|0") }));
    // On the fund line the revenue description is NULL, since no revenue title belongs to it.
    EXPECT_EQ(of("VWPRN118QGENRIAS", "DESTIT, DESTITS", "CODTIT = 1", "FLFONDO"),
        J({ L("Entrate tributarie‡‡‡|Spese correnti‡‡‡"),
            L("<null>|di cui fondo pluriennale vincolato‡davon mehrjähriger zweckgebundener Fonds‡‡") }));
}

// The balances: the running sum of the signed amounts gives each group's balance as the statement
// prints it (G, O, and Z as the sum less O), from the lines the generation wrote.
TEST_F(Budget118PrintViewsDb, BalancesSignTheLinesSoThatTheGroupsSumToTheirBalances)
{
    // The first run creates the lines that the two updates need. The second run is needed to carry
    // 3000 and 2000 into the totals, and it must keep both amounts as entered.
    generate();
    exec(L("UPDATE CFBILPRE118EQBIL SET PREV1 = 3000 WHERE ESER = ? AND NUMRIGA = 70"), { year });
    exec(L("UPDATE CFBILPRE118EQBIL SET PREV1 = 2000 WHERE ESER = ? AND NUMRIGA = 80"), { year });
    generate();
    // Gives the stored amount as text, which is why it is compared with strings such as "35000".
    auto line = [this](int row) {
        return value(L("SELECT PREV1 FROM CFBILPRE118EQBIL WHERE ESER = ? AND NUMRIGA = ?"), { year, row });
    };
    ASSERT_EQ(line(50), L("35000")); // G = B - D - F
    // Sums the signed amounts of all groups up to `upTo`. The group ids are compared as text,
    // which sorts correctly here because each is a single digit.
    auto groups = [this](const char* upTo) {
        return value(
            QStringLiteral(
                "SELECT SUM(SEGNOPREV1) FROM VWPRNCFBILPRE118EQBIL WHERE ESER = ? AND IDGRUPPOEQBIL <= '%1'")
                .arg(L(upTo)),
            { year });
    };
    // Balance lines such as 50 and 140 have no sign and a signed amount of 0, so they are not
    // counted a second time in the sum. Group 1 gives 200000 - 150000 - 15000 = 35000.
    EXPECT_EQ(groups("1"), line(50));
    EXPECT_EQ(groups("2"), line(90));
    EXPECT_EQ(
        value(L("SELECT SUM(SEGNOPREV1) FROM VWPRNCFBILPRE118EQBIL WHERE ESER = ? AND IDGRUPPOEQBIL = '3'"),
            { year }),
        line(140));
    EXPECT_EQ(line(140), L("-68000"));
    EXPECT_EQ(of("VWPRNCFBILPRE118EQBIL", "NUMRIGA, IDGRUPPOEQBIL, SEGNO, PREV1, SEGNOPREV1",
                  "NUMRIGA IN (30, 50, 70, 80, 125, 127, 140, 150)", "NUMRIGA"),
        J({ L("30|1|-|150000|-150000"), L("50|1|<null>|35000|0"), L("70|2|+|3000|3000"),
            L("80|2|-|2000|-2000"), L("125|3|-|3000|-3000"), L("127|3|+|2000|2000"),
            L("140|3|<null>|-68000|0"), L("150|4|<null>|-32000|0") }));
    // W is the running sum through group "4"
    EXPECT_EQ(groups("4"), L("-32000"));
    EXPECT_EQ(of("VWPRNCFBILPRE118EQBIL", "DES", "NUMRIGA = 125"),
        L("I) Entrate di parte capitale destinate a spese correnti (-)‡I) Investitionseinnahmen für laufende "
          "Ausgaben (-)‡‡")
            .toStdString());
}

TEST_F(Budget118PrintViewsDb, DebtLimitsAndPresumedResultGroupTheirLines)
{
    generate();
    exec(L("UPDATE CFBILPRE118RISAMMPRES SET PREV = 50000 WHERE ESER = ? AND NUMRIGA = 10"), { year });
    generate();
    // the parts of the result that the generation leaves to the office
    for (const auto& [row, des] : { std::pair { 210, "Fondo crediti di dubbia esigibilità" },
             std::pair { 220, "Vincoli derivanti da leggi" },
             std::pair { 230, "Parte destinata agli investimenti" },
             std::pair { 310, "Utilizzo quota vincolata" } })
        exec(L("INSERT INTO CFBILPRE118RISAMMPRES (ESER, NUMRIGA, DESCRIZIONE, FLMODIFICAB, PREV, TMSLOCK) "
               "VALUES (?, ?, ?, 'S', 1000, 'T')"),
            { year, row, L(des) });
    // Checks the grouping alone, as the amounts of the debt limits are not compared here.
    EXPECT_EQ(of("VWPRNCFBILPRE118LIMDEB", "NUMRIGA, IDGRUPPOLIMDEB", "1 = 1", "NUMRIGA"),
        J({ L("10|1"), L("20|2"), L("30|2"), L("40|2"), L("50|2"), L("60|3"), L("70|3") }));
    EXPECT_EQ(of("VWPRNCFBILPRE118RISAMMPRES",
                  "NUMRIGA, IDGRUPPORISAMMPRES, IDSUBGRUPPORISAMMPRES, PREV, SEGNOPREV", "1 = 1", "NUMRIGA"),
        J({ L("10|1|10|50000|50000"), L("20|1|10|0|0"), L("30|1|11|0|0"), L("40|1|11|7000|-7000"),
            L("50|1|12|0|0"), L("60|1|12|0|0"), L("70|1|12|0|0"), L("90|1|13|0|0"), L("100|1|13|0|0"),
            L("110|1|13|0|0"), L("120|1|13|0|0"), L("130|1|13|0|0"), L("140|1|13|6000|-6000"),
            L("210|2|21|1000|1000"), L("220|2|22|1000|1000"), L("230|2|23|1000|1000"),
            L("310|3|31|1000|1000") }));
    // A, the result at year end, is the signed sum of group 1
    EXPECT_EQ(value(L("SELECT SUM(SEGNOPREV) FROM VWPRNCFBILPRE118RISAMMPRES WHERE ESER = ? AND "
                      "IDGRUPPORISAMMPRES = '1'"),
                  { year }),
        value(L("SELECT PREV FROM CFBILPRE118RISAMMPRES WHERE ESER = ? AND NUMRIGA = 150"), { year }));
}

TEST_F(Budget118PrintViewsDb, DoubtfulDebtFundListsTheTypesByTitleAndYear)
{
    generate("fnGenerazBil118FSC");
    // Three types times three years give nine rows. A type without a chapter in a later year is
    // listed with 0 and not dropped. UEB118 here is title and type, such as 2.101, and not the
    // unit code of the chapters.
    EXPECT_EQ(of("VWPRNCFBILPREFSC118", "ESERPLUR, CODTIT, UEB118, NUMRIGA, STANZINI, FLMODIFICAB", "1 = 1",
                  "ESERPLUR, UEB118"),
        J({ y() + L("|1|1.101|1|110000|S"), y() + L("|1|1.301|1|40000|S"), y() + L("|2|2.101|1|50000|S"),
            y(1) + L("|1|1.101|1|120000|S"), y(1) + L("|1|1.301|1|0|S"), y(1) + L("|2|2.101|1|0|S"),
            y(2) + L("|1|1.101|1|130000|S"), y(2) + L("|1|1.301|1|0|S"), y(2) + L("|2|2.101|1|0|S") }));
    EXPECT_EQ(of("VWPRNCFBILPREFSC118", "DESTIT, DES", "UEB118 = '2.101' AND ESERPLUR = ESER"),
        L("Trasferimenti‡‡‡|Da PA‡‡‡").toStdString());
    EXPECT_EQ(of("VWFRMCFBILPREFSC118", "DISTINCT ESER, ESERPLUR", "1 = 1", "ESERPLUR"),
        J({ y() + L("|") + y(), y() + L("|") + y(1), y() + L("|") + y(2) }));
}

// The fund entering revenue, by title of the expenditure fund chapters that set it aside.
TEST_F(Budget118PrintViewsDb, RevenueFundFollowsTheFundSetAsideTheYearBefore)
{
    // The increase must count as well: 6000 + 500 = 6500 in FPLURV. Nothing is generated in this
    // test, so the view has to find these changes in the chapters themselves.
    exec(L("UPDATE CFCAPITOLIPEG SET VARAUM = 500 WHERE IDCAPITOLO = 98115"));
    chapter({ 98116, 1, "S", "H.S51.202", 3000, 0, 0, "FLFONDOPLUR" });
    chapter({ 98117, -2, "S", "H.S51.202", 900, 100, 0, "FLFONDOPLUR" });
    // Each column shows the fund chapters of one year earlier: FPREC those of two years before the
    // budget year (900 + 100), FPLURV the year before, FPLURV1 the budget year (8000) and FPLURV2
    // the year after (3000). Chapters flagged FLCOPFPLUR do not count, so the 4000 of 98114
    // appears nowhere.
    EXPECT_EQ(of("VWPRNFPVBILE", "TIT118, FPREC, FPLURV, FPLURV1, FPLURV2"),
        J({ L("1|0|6500|8000|0"), L("2|1000|0|0|3000") }));
}

TEST_F(Budget118PrintViewsDb, SurplusAndDeficitAreSplitByKindBesideTheNeighbouringYears)
{
    // The forecast in the view is amount plus applied part: 3000 + 500 = 3500 for type 1 in the
    // budget year, 4000 + 1000 = 5000 in the year before.
    for (const auto& [offset, type, amount, applied] :
        { std::tuple { 0, 1, 3000, 500 }, std::tuple { 0, 5, 2000, 0 }, std::tuple { -1, 1, 4000, 1000 },
            std::tuple { 1, 1, 1500, 0 }, std::tuple { 2, 5, 700, 0 } })
        exec(L("INSERT INTO CFDATIQUADRI (ESER, CODTIPOAVDISAV, IMPPREV, APPLI) VALUES (?, ?, ?, ?)"),
            { year + offset, type, amount, applied });
    // a variation of the year before applies more of the surplus; a reversed one counts for nothing
    for (const auto& [id, reversed] : { std::pair { 98601, false }, std::pair { 98602, true } }) {
        // A date in DTASTORNO makes the variation a reversed one; NULL leaves it in force.
        exec(L("INSERT INTO CFVARBIL (IDVARBIL, ESER, NUMVARBIL, APP, UEB, IDCAPITOLO, VARAUM, VARDIM, "
               "DTASTORNO) "
               "VALUES (?, ?, ?, 'S', 'U', 98101, 0, 0, ?)"),
            { id, year - 1, id, reversed ? QVariant(L("2000-01-01")) : QVariant() });
        // Both variations apply the same 800, so if the reversed one were counted, IMPAPPLIPREC
        // would read 1600 instead of 800 and the current amount 6600 instead of 5800.
        exec(L("INSERT INTO CFVARBILAV (IDVARBIL, CODTIPOAVDISAV, APPLI) VALUES (?, 1, 800)"), { id });
    }
    // Type 1 comes out as surplus ("A") and type 5 as deficit ("D"). A year without data for a
    // type shows 0.
    EXPECT_EQ(of("VWPRNAVDISAV118",
                  "ID, FLAVDISAV, IMPGESTPREV, IMPPREV, IMPATTUALEPREV, IMPPREVPREC, IMPAPPLIPREC, "
                  "IMPATTUALEPREC, IMPPREVPREV1, "
                  "IMPATTUALEPREV1, IMPPREVPREV2, IMPATTUALEPREV2"),
        J({ L("1|A|0|3500|3500|5000|800|5800|1500|1500|0|0"), L("5|D|0|2000|2000|0|0|0|0|0|700|700") }));
    EXPECT_EQ(of("VWPRNAVDISAV118", "DESTIPOAVDISAV", "ID = 5"), L("Disavanzo‡Fehlbetrag‡‡").toStdString());
}

// The chart of accounts: every item up to level 4 sums the chapters below it; level 5 is left out.
TEST_F(Budget118PrintViewsDb, ChartOfAccountsSumsTheChaptersUpToLevelFour)
{
    // One branch of the chart from level 1 to level 5, forking at level 4, so that sums can be
    // checked both below and above the fork.
    const struct {
        const char* id;
        int level;
        const char* code;
        const char* parent;
    } items[] = { { "HU9", 1, "U.9.00.00.00.000", nullptr }, { "HU901", 2, "U.9.01.00.00.000", "HU9" },
        { "HU90101", 3, "U.9.01.01.00.000", "HU901" }, { "HU9010101", 4, "U.9.01.01.01.000", "HU90101" },
        { "HU9010102", 4, "U.9.01.01.02.000", "HU90101" },
        { "HU9010101001", 5, "U.9.01.01.01.001", "HU9010101" },
        { "HU9010102001", 5, "U.9.01.01.02.001", "HU9010102" } };
    for (const auto& i : items)
        exec(L("INSERT INTO CFPIANOFIN118 (IDDESPFIN, APP, NUMLIVELLO, CODLIVELLO, CODESTESO, DES, IDPADRE) "
               "VALUES (?, 'S', ?, 1, ?, ?, ?)"),
            { L(i.id), i.level, L(i.code), L(i.code), i.parent ? QVariant(L(i.parent)) : QVariant() });
    // The chapters hang on level 5 items, which the view leaves out, so their amounts must reach
    // level 4 and climb from there: 80000 + 30000 = 110000, with cash of 90000.
    exec(L("UPDATE CFCAPITOLIPEG SET IDDESPFIN = 'HU9010101001' WHERE IDCAPITOLO IN (98102, 98103)"));
    // Chapter 98109 belongs to the year after and must not add its 90000: the second branch stays
    // at 60000.
    exec(L("UPDATE CFCAPITOLIPEG SET IDDESPFIN = 'HU9010102001' WHERE IDCAPITOLO IN (98106, 98109)"));
    // From level 3 upwards both branches meet, 110000 + 60000 = 170000. CODPADRE shows the code of
    // the parent, not its id, and is NULL at the root. The increase of 1000 on chapter 98102 is
    // not included.
    EXPECT_EQ(of("VWPRNBILPFINLIV4", "APP, CODICE, CODPADRE, NUMLIVELLO, STANZIATO, CASSA",
                  "CODICE LIKE 'U.9%'", "CODICE"),
        J({ L("S|U.9.00.00.00.000|<null>|1|170000|130000"),
            L("S|U.9.01.00.00.000|U.9.00.00.00.000|2|170000|130000"),
            L("S|U.9.01.01.00.000|U.9.01.00.00.000|3|170000|130000"),
            L("S|U.9.01.01.01.000|U.9.01.01.00.000|4|110000|90000"),
            L("S|U.9.01.01.02.000|U.9.01.01.00.000|4|60000|40000") }));
    EXPECT_EQ(of("VWPRNBILPFINLIV4", "DISTINCT DESAPP", "APP = 'S'", "DESAPP"),
        L("SPESE‡AUSGABEN‡‡").toStdString());
}

// The columns the print data sets and templates read, view by view.
TEST_F(Budget118PrintViewsDb, EachViewCarriesTheColumnsThePrintsRead)
{
    // Column lists are single strings divided by spaces, which the loop at the end splits. Views
    // of the same layout share one list.
    const QString revenue = L(
        "ESER CODICE CODTIT DESTIT DESTIPOLOG NUMRIGA DESNUMRIGA RESPRESUNTI ASSESTATO PREV1 PREV2 PREV3");
    const QString spending
        = L("ESER CODMIS CODMISSTR DESMIS CODPROGR CODPROGRSTR CODMISPROGRSTR DESPROGR CODTIT DESTIT NUMRIGA "
            "DESNUMRIGA RESPRESUNTI ASSESTATO PREV1 PREV2 PREV3");
    // Keeps a space at its end, because the lists of the single annexes are appended directly;
    // without it ESERPLUR and IMP101 would run together into one name.
    const QString annex = L("ESER CODMIS CODPROGR CODMISSTR DESMIS CODPROGRSTR DESPROGR ESERPLUR ");
    const QString b1
        = annex + L("IMP101 IMP102 IMP103 IMP104 IMP105 IMP106 IMP107 IMP108 IMP109 IMP110 IMPTOT");
    const QString b2
        = annex + L("IMP201 IMP202 IMP203 IMP204 IMP205 IMPTOT200 IMP301 IMP302 IMP303 IMP304 IMPTOT300");
    const QString b4 = annex + L("IMP401 IMP402 IMP403 IMP404 IMPTOT400");
    const QString b7 = annex + L("IMP701 IMP702 IMPTOT700");
    // When a print starts to read another column or view, its entry belongs here. No generation is
    // run, as the check concerns the columns and not the rows.
    const std::vector<std::pair<QString, QString>> views = {
        { L("VWPRNCFBILPREE118"), revenue },
        { L("VWPRNCFBILPREE118ASSEST"), revenue },
        { L("VWPRNCFBILPRES118"), spending },
        { L("VWPRNCFBILPRES118ASSEST"), spending },
        { L("VWPRNCFBILPRESFDEL118"), spending },
        { L("VWPRNCFBILPRESFONDIUE118"), spending },
        { L("VWPRNCFBILPRERIEPE118"),
            L("ESER CODTIT DESTIT NUMRIGA DESNUMRIGA RESPRESUNTI ASSESTATO PREV1 PREV2 PREV3") },
        { L("VWPRNCFBILPRERIEPTS118"),
            L("ESER CODTIT DESTIT NUMRIGA DESNUMRIGA RESPRESUNTI ASSESTATO PREV1 PREV2 PREV3") },
        { L("VWPRNCFBILPRERIEPMS118"),
            L("ESER CODMIS CODMISSTR DESMIS NUMRIGA DESNUMRIGA RESPRESUNTI ASSESTATO PREV1 PREV2 PREV3") },
        { L("VWPRNCFBILPRE118ALLEG7B1"), b1 },
        { L("VWPRNCFBILPRE118ALLEG7B1P1"), b1 },
        { L("VWPRNCFBILPRE118ALLEG7B1P2"), b1 },
        { L("VWPRNCFBILPRE118ALLEG7B2"), b2 },
        { L("VWPRNCFBILPRE118ALLEG7B2P1"), b2 },
        { L("VWPRNCFBILPRE118ALLEG7B2P2"), b2 },
        { L("VWPRNCFBILPRE118ALLEG7B4"), b4 },
        { L("VWPRNCFBILPRE118ALLEG7B4P1"), b4 },
        { L("VWPRNCFBILPRE118ALLEG7B4P2"), b4 },
        { L("VWPRNCFBILPRE118ALLEG7B7"), b7 },
        { L("VWPRNCFBILPRE118ALLEG7B7P1"), b7 },
        { L("VWPRNCFBILPRE118ALLEG7B7P2"), b7 },
        { L("VWPRNBILPFINLIV4"),
            L("ESER APP DESAPP CODICE CODESTESO CODPADRE NUMLIVELLO DES STANZIATO CASSA") },
        { L("VWPRN118QGENRIAS"),
            L("ESER CODTIT DESTIT CASSA PREV1 PREV2 PREV3 CODTITS DESTITS CASSAS PREV1S PREV2S PREV3S GRUPPO "
              "FLFONDO") },
        { L("VWPRNCFBILPRE118EQBIL"),
            L("ESER NUMRIGA DES SEGNO PREV1 PREV2 PREV3 SEGNOPREV1 SEGNOPREV2 SEGNOPREV3 IDGRUPPOEQBIL") },
        { L("VWPRNCFBILPRE118EPERCAT"),
            L("ESER CODTIT DESTIT CODTITTOT CODTIPOL DESTIPOL CODTIPOLTOT UEB118 DESCAT PREV1 PREV2 PREV3 "
              "ENTRNORICOR1 ENTRNORICOR2 ENTRNORICOR3 COD_ORDERBY") },
        { L("VWPRNFPV"),
            L("ESER ESERPLUR CODMIS CODMISSTR DESMIS CODPROGR CODPROGRSTR DESPROGR A B D E F H") },
        { L("VWPRNCFBILPLURRIEPMAC118"),
            L("ESER CODTIT DESTIT CODMAC CODSTRTITMAC DESMAC IMPPREV1 IMPPREV2 IMPPREV3") },
        { L("VWPRNCFBILPRE118LIMDEB"), L("ESER IDGRUPPOLIMDEB NUMRIGA DES PREV") },
        { L("VWPRNCFBILPRE118RISAMMPRES"),
            L("ESER IDGRUPPORISAMMPRES IDSUBGRUPPORISAMMPRES NUMRIGA DES PREV SEGNOPREV") },
        { L("VWPRNCFBILPREFSC118"),
            L("ESER ESERPLUR CODTIT DESTIT UEB118 NUMRIGA DES STANZINI FONDOOBB FONDOEFFET PERCACCANT "
              "FLMODIFICAB") },
        { L("VWFRMCFBILPREFSC118"), L("ESER ESERPLUR") },
        { L("VWPRNAVDISAV118"),
            L("ESER ID FLAVDISAV DESTIPOAVDISAV IMPGESTPREV IMPPREV IMPATTUALEPREV IMPPREVPREC IMPAPPLIPREC "
              "IMPATTUALEPREC IMPPREVPREV1 IMPATTUALEPREV1 IMPPREVPREV2 IMPATTUALEPREV2") },
        { L("VWPRNFPVBILE"), L("ESER TIT118 FPLURV FPLURV1 FPLURV2 FPREC") },
    };
    // Tests for presence alone: extra columns or a different order in the view pass. The
    // expectation is not fatal, so one run reports every missing column of every listed view.
    for (const auto& [view, wanted] : views) {
        const QStringList has = columnsOf(view);
        for (const QString& column : wanted.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            EXPECT_TRUE(has.contains(column)) << view.toStdString() << " lacks " << column.toStdString();
    }
}

} // namespace
