// The traditional annual budget print on a small budget year: revenue units in titles 1, 3, 4 and 6
// (services on behalf of others), expenditure units in titles 1, 2 and 4, generated from the plan and
// prepared for the print, then given known amounts; chapters of the closed and current years and of
// the two years after for the budget detailed by chapter, under two centres with their managers.

#include "database/budget/preparation/tests/PreparationDbFixture.h"
#include "database/engine/Call.h"
#include "database/engine/Session.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace corvan;
using namespace corvan::db;

namespace {

// Checks the views and session tables behind the printed budget against amounts fixed in two
// tables. SetUp inserts units and chapters, generates the budget, prepares its print rows and then
// overwrites their amounts from kUnits, so the statement tests read those figures while the
// chapter detail tests read kChapters. Most tests run a package function and then select from the
// view it feeds, joining columns with a bar. Some functions return the name of a view made for one
// session, and the tests query that name. Preparation must follow generation, and the overwriting
// must come last.
QString L(const char* s) { return QString::fromUtf8(s); }

struct Unit {
    const char* ueb;
    const char* app;
    const char* tit;
    const char* cat; // or function
    // Goes to CODRIS for revenue and to CODSER for expenditure; the other column is bound as null.
    const char* ris; // or service
    const char* in;  // intervention
    // These amounts never pass through the generation. SetUp writes them straight into the print
    // rows, so a view can be tested with figures the plan does not contain, such as the 1000 of
    // P.E2 for the closed year.
    qint64 closed, current, up, down, prev1, prev2, prev3;
};
// Title totals the tests depend on: revenue I 3300, III 9000, IV 50000 and VI 700; expenditure I
// 5500, II 20000 and IV 700. No unit has revenue title II or V or expenditure title III, so those
// must come out as 0 or be absent.
constexpr Unit kUnits[] = {
    {"P.E1", "E", "1", "01", "0010", nullptr, 100, 200, 10, 5, 300, 310, 320},
    {"P.E2", "E", "1", "02", "0060", nullptr, 1000, 2000, 0, 0, 3000, 3100, 3200},
    {"P.E3", "E", "3", "01", "0400", nullptr, 7, 8, 0, 0, 9000, 0, 0},
    {"P.E4", "E", "4", "03", "0450", nullptr, 0, 0, 0, 0, 50000, 0, 0},
    {"P.E6", "E", "6", "01", "0900", nullptr, 0, 0, 0, 0, 700, 0, 0},
    {"P.S1", "S", "1", "01", "02", "01", 0, 0, 0, 0, 4000, 0, 0},
    {"P.S2", "S", "1", "01", "02", "03", 0, 0, 0, 0, 600, 0, 0},
    {"P.S3", "S", "2", "04", "02", "01", 0, 0, 0, 0, 20000, 0, 0},
    {"P.S4", "S", "1", "03", "01", "07", 0, 0, 0, 0, 900, 0, 0},
    {"P.S5", "S", "4", "01", "01", "01", 0, 0, 0, 0, 700, 0, 0},
};

// The number cap is separate from the id because one chapter recurs over the years: 101 appears
// five times, from the closed year to two years after the budget year, under five ids.
struct Chapter {
    int id;
    int offset; // from the budget year
    const char* unit;
    int cap;
    int centre; // CODCDR, 0 for none
    qint64 stanzini, up = 0, down = 0;
};
// Chapter 101 of the current year gives 180 + 30 - 10 = 200 after its changes. Its closed year was
// planned at 90 but assessed at 100, so the two sources can be told apart. Chapters 104, 106 and
// 205 have no centre and must disappear as soon as a centre is asked for.
constexpr Chapter kChapters[] = {
    {98001, 0, "P.E1", 101, 9701, 300, 10, 5}, {98002, -1, "P.E1", 101, 9701, 180, 30, 10}, {98003, -2, "P.E1", 101, 9701, 90},
    {98004, 1, "P.E1", 101, 9701, 310},         {98005, 2, "P.E1", 101, 9701, 320},          {98006, 0, "P.E2", 102, 9702, 3000},
    {98007, 0, "P.E3", 103, 9702, 9000},        {98008, 0, "P.E4", 104, 0, 50000},           {98009, 0, "P.E6", 106, 0, 700},
    {98011, 0, "P.S1", 201, 9701, 4000},        {98012, 0, "P.S2", 202, 9702, 600},          {98013, 0, "P.S3", 203, 9701, 20000},
    {98014, 0, "P.S4", 204, 9702, 900},         {98015, 0, "P.S5", 205, 0, 700},             {98016, -2, "P.S1", 201, 9701, 3000},
};

const Unit& UnitOf(const char* ueb)
{
    for (const Unit& u : kUnits)
        if (qstrcmp(u.ueb, ueb) == 0)
            return u;
    // An unknown name falls back to P.E1 instead of failing, so a misspelt unit in kChapters would
    // show up only as wrong revenue amounts.
    return kUnits[0];
}

class BudgetPrintViewsDb : public corvan::db::testing::PreparationDb
{
protected:
    // Centres and units come before the chapters that refer to them, and the chapters before the
    // generation that sums them. The fatal assertions near the end matter: when one fails here,
    // the test framework skips the test body, so no test runs on a half-built budget.
    void SetUp() override
    {
        PreparationDb::SetUp();
        // The budget year is still open, so its print rows can be prepared. One test later moves
        // this option to the budget year itself to see the approved state.
        option("ANNOAPPBIL", QString::number(year - 1));
        // A centre has two codes. Chapters store CODCDR, for example 9701, while the prints filter
        // and show NUMCDR, 71 for the same centre.
        for (const auto& [resp, numcdr, codcdr] : {std::tuple{"0091", 71, 9701}, std::tuple{"0092", 72, 9702}}) {
            exec(L("INSERT INTO CFRESPONSABILI (CODRESP, DESRESP) VALUES (?, ?)"), {L(resp), L("Responsabile ") + L(resp)});
            exec(L("INSERT INTO CFDESCENTRIRESP (NUMCDR, DESCDR) VALUES (?, ?)"), {numcdr, L("Centro %1").arg(numcdr)});
            exec(L("INSERT INTO CFCENTRIRESPONSABILITA (CODCDR, NUMCDR, CODRESP) VALUES (?, ?, ?)"), {codcdr, numcdr, L(resp)});
        }
        for (const Unit& u : kUnits) {
            const bool revenue = *u.app == 'E';
            exec(L("INSERT INTO CFANAGRAFICAUEB (UEB, APP, CODTIT, CODCAT, CODRIS, CODSER, CODINT) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                 {L(u.ueb), L(u.app), L(u.tit), L(u.cat), revenue ? QVariant(L(u.ris)) : QVariant(), revenue ? QVariant() : QVariant(L(u.ris)),
                  revenue ? QVariant() : QVariant(L(u.in))});
        }
        for (const Chapter& c : kChapters) {
            const Unit& u = UnitOf(c.unit);
            const bool revenue = *u.app == 'E';
            // Centre 0 becomes null, not a code 0 that no centre has. The article is fixed at 1,
            // so chapter 101 prints as 101/1.
            exec(L("INSERT INTO CFCAPITOLIPEG (IDCAPITOLO, ESER, APP, CAP, ART, UEB, CODCDR, CODTIT, CODCAT, CODRIS, CODSER, CODINT, "
                   "STANZINI, VARAUM, VARDIM, TMSLOCK) VALUES (?, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'T')"),
                 {c.id, year + c.offset, L(u.app), c.cap, L(u.ueb), c.centre ? QVariant(c.centre) : QVariant(), L(u.tit), L(u.cat),
                  revenue ? QVariant(L(u.ris)) : QVariant(), revenue ? QVariant() : QVariant(L(u.ris)), revenue ? QVariant() : QVariant(L(u.in)),
                  c.stanzini, c.up, c.down});
        }
        // Only chapter 101 gets a description of its own, which differs from that of its resource;
        // a print that took the wrong one would be noticed.
        exec(L("INSERT INTO CFANAGRAFICACAPITOLI (APP, CAP, ART, ID, DESANAGRCAP) VALUES ('E', 101, 1, 'E00000101001', 'Imposta immobili')"));
        // the closed year: an assessment and a commitment, and an annulled commitment that counts for nothing
        exec(L("INSERT INTO CFACCERTAMENTI (IDACC, ESER, NUMACC, IDCAPITOLO, IMPINI) VALUES (97101, ?, 1, 98003, 100)"), {year - 2});
        exec(L("INSERT INTO CFDETTACCERTAMENTI (IDACC, NUMDETTACC, IMPINI) VALUES (97101, 1, 100)"));
        // The chapter was planned at 3000, so the 2500 found later in the detail can come only
        // from this commitment.
        exec(L("INSERT INTO CFIMPEGNI (IDIMP, ESER, NUMIMP, IDCAPITOLO, IMPINI) VALUES (96101, ?, 1, 98016, 2500)"), {year - 2});
        // Counting this row as well would give 2599.
        exec(L("INSERT INTO CFIMPEGNI (IDIMP, ESER, NUMIMP, IDCAPITOLO, IMPINI, DTAANN) VALUES (96102, ?, 2, 98016, 99, '2000-01-01')"),
             {year - 2});

        const CallResult generated = call("PkContPeg", "fnGenerazioneBilancioDaPEG", {y(), L("N"), L("E")});
        ASSERT_EQ(generated.result, 1) << generated.errDiag.toStdString();
        // S asks for the multi-year columns too. The call copies the generated budget, so it
        // cannot come before the generation.
        const CallResult prepared = call("PkContPeg", "fnPrnBilancioPrev", {y(), L("S")});
        ASSERT_EQ(prepared.result, 1) << prepared.errDiag.toStdString();
        // The UPDATE finds the prepared rows by unit and creates none. The cash of 50 is the same
        // for all units and comes back as PREVCASSA.
        for (const Unit& u : kUnits)
            exec(L("UPDATE CFSTAMPABILANCIOPREV SET ESERCHIUSO = ?, ESERCORSO = ?, VARAUM = ?, VARDIM = ?, PREV1 = ?, PREV2 = ?, PREV3 = ?, "
                   "IMPCASSA = 50 WHERE ESER = ? AND UEB = ?"),
                 {u.closed, u.current, u.up, u.down, u.prev1, u.prev2, u.prev3, year, L(u.ueb)});
    }

    // The package is a parameter because these functions are spread over two of them. The tests
    // write the names in different cases, such as PkContPeg and PkContPEG. An empty session means
    // the body's own.
    CallResult call(const char* package, const char* function, QStringList args, bool withSession = true, const QString& session = QString())
    {
        if (withSession)
            args << (session.isEmpty() ? body->sessionText() : session);
        return ExecuteCall(body->connection(), body->bodyUser(), L(package), L(function), args);
    }
    // The per-session view of the chapters, or the empty text when refused.
    QString chapterView(const QStringList& args, const QString& session = QString())
    {
        QStringList all = args;
        all << (session.isEmpty() ? body->sessionText() : session) << L("?");
        // The session and the output place follow the filters. The function returns the name of
        // its view in that last place, which is why the callers put the result into a FROM clause.
        const CallResult r = ExecuteCall(body->connection(), body->bodyUser(), L("pkContStampa"), L("fnVwPRNBilDettCap"), all);
        return r.result == 1 ? r.values.last() : QString();
    }
    QString y(int offset = 0) const { return QString::number(year + offset); }

    // Computed from the clock so that no year is written out; the approved, closed and current
    // years are all offsets from it.
    const int year = QDate::currentDate().year() + 9;
};

// The first language version of a multi-language value.
QString Italian(const QString& value) { return value.section(QChar(0x2021), 0, 0); }

// Guards the contract between the views and the print layouts that read them by name. Only a
// missing column fails; a view may have more columns, in any order.
TEST_F(BudgetPrintViewsDb, ViewsCarryTheColumnsThePrintsRead)
{
    const struct {
        const char* view;
        const char* columns;
    } cases[] = {
        {"VWPRNCFSTAMPABILANCIOPREVE", "ESER APP UEB CODTIT DESTIT SERVCONTOTERZI CODCAT DESCAT CODRIS DESRISORSA ESERCHIUSO ESERCORSO VARAUM "
                                       "VARDIM PREV1 PREV2 PREV3 TOTALI RILIVA NOTE CODSES TMSLOCK PREV4 PREV5"},
        {"VWPRNCFSTAMPABILANCIOPREVS", "ESER APP UEB CODTIT DESTIT SERVCONTOTERZI CODCAT DESCAT CODSER DESSER CODINT DESINT ESERCHIUSO "
                                       "ESERCORSO VARAUM VARDIM PREV1 PREV2 PREV3 TOTPREV RILIVA NOTE CODSES TMSLOCK PREV4 PREV5"},
        {"VWPRNDETTAGLIOTITOLIE", "ID ESER CODTIT SERVCONTOTERZI SUMESERCHIUSO SUMESERCORSO SUMVARAUM SUMVARDIM SUMPREV1 SUMPREV2 SUMPREV3 "
                                  "SUMTOTALI SUMPREV4 SUMPREV5"},
        {"VWPRNDETTAGLIOCATEGORIEE", "ID ESER CODTIT CODCAT SUMESERCHIUSO SUMESERCORSO SUMVARAUM SUMVARDIM SUMPREV1"},
        {"VWPRNDETTAGLIOTITOLIS", "ID ESER CODTIT SERVCONTOTERZI SUMESERCHIUSO SUMESERCORSO SUMVARAUM SUMVARDIM SUMPREV1 SUMPREV2 SUMPREV3 "
                                  "SUMTOTALI"},
        {"VWPRNDETTAGLIOSERVIZI", "ID ESER CODTIT CODCAT CODSER SUMESERCHIUSO SUMESERCORSO SUMVARAUM SUMVARDIM SUMPREV1 SUMPREV2 SUMPREV3 "
                                  "SUMTOTPREV"},
        {"VWPRNBILPREVPELNOE", "ESER APP UEB CODTIT DESTIT SERVCONTOTERZI CODCAT DESCAT CODRIS DESRISORSA ESERCHIUSO ESERCORSO VARAUM VARDIM "
                               "PREV1 PREVCASSA"},
        {"VWPRNBILPREVPELNOS", "ESER APP UEB CODTIT DESTIT SERVCONTOTERZI CODCAT DESCAT CODSER DESSER CODINT DESINT ESERCHIUSO ESERCORSO "
                               "VARAUM VARDIM PREV1 PREVCASSA"},
        {"VWPRNCFRIEPGENBILPREVS", "ID ESER CODTIT DESTIT CODCAT DESCAT CODSER DESSER UNO DESUNO DUE DESDUE TRE DESTRE QUATTRO DESQUATTRO "
                                   "CINQUE DESCINQUE SEI DESSEI SETTE DESSETTE OTTO DESOTTO NOVE DESNOVE DIECI DESDIECI UNDICI DESUNDICI "
                                   "DODICI DESDODICI TOT"},
        {"VWPRNRISULTATIDIFF", "ID ENTRATETIT SPESECORR DIFF ENTRATEFIN SPESEFIN SALDONETTO"},
        {"VWPRNCFSTAMPABILPREVDELREG", "ESER APP UEB CODTIT DESTIT SERVCONTOTERZI CODCAT DESCAT CODSER DESSER CODINT DESINT ESERCHIUSO "
                                       "ESERCORSO VARAUM VARDIM PREV1 RILIVA CODSES TMSLOCK"},
        {"VWPRNDETTTITDELREG", "ID ESER CODTIT SERVCONTOTERZI SUMESERCHIUSO SUMESERCORSO SUMVARAUM SUMVARDIM SUMPREV1"},
        {"VWPRNCFSTAMPABILPREVFONDICOM", "ESER APP UEB CODTIT DESTIT SERVCONTOTERZI CODCAT DESCAT CODSER DESSER CODINT DESINT ESERCHIUSO "
                                         "ESERCORSO VARAUM VARDIM PREV1 RILIVA CODSES TMSLOCK"},
        {"VWPRNDETTTITFONDICOM", "ID ESER CODTIT SERVCONTOTERZI SUMESERCHIUSO SUMESERCORSO SUMVARAUM SUMVARDIM SUMPREV1"},
        {"VWPRNAVDISAV", "ID DESTIPOAVDISAV IMPORTOCHIUSO ESERCORSO CODTIPOAVDISAVCORSO FLAVDISAVCORSO IMPORTOCORSO FLAVDISAV IMPORTO "
                         "AUMENTO DIMINUZIONE ESERCHIUSO ESER IMPPREV1 IMPPREV2 IMPPREV3 IMPPREV4 IMPORTOPLUR"},
        {"CFRISULTATIDIFF", "ESER IMPQUOTACAPIT IMPONERIURBANIZ PERCONERIURBANIZ IMPMUTUO IMPAVANZODEB IMPAVANZOSPESE CODSES TMSLOCK"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.view);
        const QStringList have = columnsOf(L(c.view));
        for (const QString& column : L(c.columns).split(QLatin1Char(' ')))
            EXPECT_TRUE(have.contains(column)) << column.toStdString();
    }
}

TEST_F(BudgetPrintViewsDb, StatementRowsCarryTheirClassificationAndTheTotalsSumThem)
{
    // Five units on each side, so a join on a description that failed or matched twice would
    // change these counts.
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM VWPRNCFSTAMPABILANCIOPREVE WHERE ESER = ?"), {year}), 5);
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM VWPRNCFSTAMPABILANCIOPREVS WHERE ESER = ?"), {year}), 5);
    const QStringList revenue = rows(L("SELECT UEB, CODTIT, CODCAT, CODRIS, SERVCONTOTERZI, TOTALI, PREVCASSA, DESRISORSA FROM "
                                       "VWPRNCFSTAMPABILANCIOPREVE WHERE ESER = %1 AND UEB IN ('P.E1', 'P.E6') ORDER BY UEB")
                                         .arg(year));
    ASSERT_EQ(revenue.size(), 2);
    // 930 is the total over the three years, 300 + 310 + 320, and 50 is the cash set in SetUp.
    EXPECT_EQ(revenue[0].section(L("|"), 0, 6), L("P.E1|1|01|0010|N|930|50"));
    EXPECT_EQ(Italian(revenue[0].section(L("|"), 7)), L("Imposta municipale propria"));
    // Title 6 is the revenue side's services on behalf of others, hence the S where P.E1 has N.
    EXPECT_EQ(revenue[1].section(L("|"), 0, 4), L("P.E6|6|01|0900|S"));
    // The description belongs to intervention 03 within title 1. The same code can mean something
    // else in another title, so the title takes part in the lookup.
    EXPECT_EQ(Italian(value(L("SELECT DESINT FROM VWPRNCFSTAMPABILANCIOPREVS WHERE ESER = ? AND UEB = 'P.S2'"), {year})),
              L("Prestazioni di servizi"));

    // The sign @ stands for the budget year, since the view ids begin with it: @1 is the year
    // followed by title 1, @102 the year followed by title 1 and category 02. Title 1 revenue adds
    // P.E1 and P.E2: 100 + 1000 = 1100, 300 + 3000 = 3300, and over three years 3300 + 3410 + 3520
    // = 10230.
    const struct {
        const char* view;
        const char* where;
        const char* sums;
        const char* expected;
    } cases[] = {
        {"VWPRNDETTAGLIOTITOLIE", "CODTIT = '1'",
         "ID || '|' || SERVCONTOTERZI || '|' || SUMESERCHIUSO || '|' || SUMESERCORSO || '|' || SUMVARAUM || '|' || SUMVARDIM || '|' || "
         "SUMPREV1 || '|' || SUMPREV2 || '|' || SUMPREV3 || '|' || SUMTOTALI",
         "@1|N|1100|2200|10|5|3300|3410|3520|10230"},
        {"VWPRNDETTAGLIOTITOLIE", "CODTIT = '6'", "SERVCONTOTERZI || '|' || SUMPREV1", "S|700"},
        {"VWPRNDETTAGLIOCATEGORIEE", "CODTIT = '1' AND CODCAT = '02'", "ID || '|' || SUMESERCHIUSO || '|' || SUMPREV1", "@102|1000|3000"},
        {"VWPRNDETTAGLIOTITOLIS", "CODTIT = '1'", "SERVCONTOTERZI || '|' || SUMPREV1 || '|' || SUMTOTALI", "N|5500|5500"},
        {"VWPRNDETTAGLIOTITOLIS", "CODTIT = '4'", "SERVCONTOTERZI || '|' || SUMPREV1", "S|700"},
        {"VWPRNDETTAGLIOSERVIZI", "CODTIT = '1' AND CODCAT = '01' AND CODSER = '02'", "SUMPREV1 || '|' || SUMTOTPREV", "4600|4600"},
        {"VWPRNDETTAGLIOSERVIZI", "CODTIT = '2'", "CODCAT || '|' || CODSER || '|' || SUMPREV1", "04|02|20000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.view) + " " + c.where);
        // Expression, view and condition become part of the SQL text, because only the year is a
        // value that can be bound.
        EXPECT_EQ(value(L("SELECT %1 FROM %2 WHERE ESER = ? AND %3").arg(L(c.sums), L(c.view), L(c.where)), {year}), L(c.expected).replace(L("@"), y()));
    }
    // the customer layout's totals come from the unit's code: its rows carry the same classification
    EXPECT_EQ(value(L("SELECT SUM(PREV1) FROM VWPRNBILPREVPELNOE WHERE ESER = ? AND CODTIT = '1'"), {year}), L("3300"));
}

TEST_F(BudgetPrintViewsDb, SurplusAndDeficitRowsByKindAcrossTheYears)
{
    // A year's amount is the figure plus its applied part: kind 1 has 800 + 100 = 900 in the
    // current year and 600 in the budget year. Kinds 1 and 4 are surpluses and kind 5 is a
    // deficit.
    const struct {
        int offset, kind;
        qint64 figure, applied;
    } figures[] = {{-2, 1, 500, 0}, {-1, 1, 800, 100}, {0, 1, 600, 0}, {1, 1, 50, 0}, {0, 4, 1000, 200}, {0, 5, 400, 0}};
    for (const auto& f : figures)
        exec(L("INSERT INTO CFDATIQUADRI (ESER, CODTIPOAVDISAV, IMPPREV, APPLI) VALUES (?, ?, ?, ?)"), {year + f.offset, f.kind, f.figure, f.applied});

    // the surplus kinds of the year, as the statements select them
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM VWPRNAVDISAV WHERE ESER = ? AND FLAVDISAV = 'A' AND ID < 5"), {year}), 2);
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM VWPRNAVDISAV WHERE ESER = ? AND FLAVDISAV = 'D'"), {year}), 1);
    const QString columns = L("IMPORTOCHIUSO || '|' || IMPORTOCORSO || '|' || AUMENTO || '|' || DIMINUZIONE || '|' || IMPORTO || '|' || "
                              "IMPPREV1 || '|' || IMPORTOPLUR || '|' || ESERCHIUSO || '|' || ESERCORSO || '|' || FLAVDISAVCORSO");
    // Kind 1 falls from 900 to 600, a decrease of 300, and its multi-year amount is 600 + 50 =
    // 650. Kind 4 starts from nothing, so its whole 1200 is an increase. In no row are increase
    // and decrease both filled.
    const struct {
        int kind;
        const char* expected;
    } cases[] = {
        {1, "500|900|0|300|600|50|650|%1|%2|A"},
        {4, "0|0|1200|0|1200|0|1200|%1|%2|A"},
        {5, "0|0|400|0|400|0|400|%1|%2|D"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // The two years are part of the expected text as well: the row names the closed and
        // current years even where their amounts are 0.
        EXPECT_EQ(value(L("SELECT ") + columns + L(" FROM VWPRNAVDISAV WHERE ESER = ? AND ID = ?"), {year, c.kind}),
                  L(c.expected).arg(year - 2).arg(year - 1));
    }
    EXPECT_EQ(Italian(value(L("SELECT DESTIPOAVDISAV FROM VWPRNAVDISAV WHERE ESER = ? AND ID = 4"), {year})), L("Non vincolato"));
    // a year without a deficit has no deficit row
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM VWPRNAVDISAV WHERE ESER = ? AND FLAVDISAV = 'D'"), {year - 1}), 0);
}

TEST_F(BudgetPrintViewsDb, DifferentialResultsFollowTheKindOfBody)
{
    // The surplus enters the final result with its applied part, 1500 + 300 = 1800; the deficit on
    // the next line adds 400.
    exec(L("INSERT INTO CFDATIQUADRI (ESER, CODTIPOAVDISAV, IMPPREV, APPLI) VALUES (?, 1, 1500, 300)"), {year});
    exec(L("INSERT INTO CFDATIQUADRI (ESER, CODTIPOAVDISAV, IMPPREV, APPLI) VALUES (?, 5, 400, 0)"), {year});
    // First layout: 3300 - 5500 = -2200, then 1800 + 3300 + 9000 = 14100 against 400 + 5500 +
    // 20000 = 25900. For C and P, title III joins the first result, 12300, and title IV the final
    // one, 64100. The services on behalf of others, 700 on each side, are in neither. The small p
    // shows that case does not matter.
    const struct {
        const char* kind; // SIGLATIPOENTE, null for none
        const char* expected;
    } cases[] = {
        // titles I-II; final: surplus + I-III, deficit + I-II
        {nullptr, "3300|5500|-2200|14100|25900|-11800"},
        {"M", "3300|5500|-2200|14100|25900|-11800"},
        // municipality or province: titles I-III; final: surplus + I-IV
        {"C", "12300|5500|6800|64100|25900|38200"},
        {"p", "12300|5500|6800|64100|25900|38200"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind ? c.kind : "none");
        // The option of the previous case has to go, above all for the case without any kind,
        // which tests the absence of the row. UPPER finds the name however it was stored.
        exec(L("DELETE FROM CFOPZIONI WHERE UPPER(DESOPZIONE) = 'SIGLATIPOENTE'"));
        if (c.kind)
            option("SIGLATIPOENTE", L(c.kind));
        EXPECT_EQ(value(L("SELECT ENTRATETIT || '|' || SPESECORR || '|' || DIFF || '|' || ENTRATEFIN || '|' || SPESEFIN || '|' || SALDONETTO "
                          "FROM VWPRNRISULTATIDIFF WHERE ID = ?"),
                        {year}),
                  L(c.expected));
    }
}

TEST_F(BudgetPrintViewsDb, DifferentialParametersAreStoredPerYearAndThePercentageIsBounded)
{
    const QString read = L("SELECT IMPQUOTACAPIT || '|' || IMPAVANZODEB || '|' || IMPMUTUO || '|' || IMPONERIURBANIZ || '|' || "
                           "IMPAVANZOSPESE FROM CFRISULTATIDIFF WHERE ESER = ?");
    // The texts follow the function's argument order, which is not the column order: 10,00 ends in
    // IMPAVANZODEB, 0,00 in IMPMUTUO, 500,00 in IMPONERIURBANIZ and 7 in IMPAVANZOSPESE. call()
    // adds the session.
    auto store = [this](const QString& eser, const char* percent, const char* capital = "1.234,56") {
        return call("PkContStampa", "fnCFRisultatiDiffUpd", {eser, L(capital), L("10,00"), L("0,00"), L("500,00"), L(percent), L("7")});
    };
    CallResult r = store(y(), "12,5");
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    // Amounts are read with a dot for thousands and a comma for decimals and stored in hundredths:
    // 1.234,56 becomes 123456, and 7 becomes 700.
    EXPECT_EQ(value(read, {year}), L("123456|1000|0|50000|700"));
    EXPECT_DOUBLE_EQ(value(L("SELECT PERCONERIURBANIZ FROM CFRISULTATIDIFF WHERE ESER = ?"), {year}).toDouble(), 12.5);
    // stored again: the year's row changes; another year has its own
    ASSERT_EQ(store(y(), "100", "2.000,00").result, 1);
    // 0 is accepted here as 100 was just above, so both ends of the range are allowed.
    ASSERT_EQ(store(y(1), "0").result, 1);
    EXPECT_EQ(value(read, {year}), L("200000|1000|0|50000|700"));
    EXPECT_DOUBLE_EQ(value(L("SELECT PERCONERIURBANIZ FROM CFRISULTATIDIFF WHERE ESER = ?"), {year}).toDouble(), 100.0);
    // One row per year: storing the budget year twice must not leave two.
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM CFRISULTATIDIFF WHERE ESER IN (?, ?)"), {year, year + 1}), 2);

    // A null year means the budget year, an empty text a year that was not given. 100,01 lies just
    // over the limit, and 1.000,00 has to be read as a thousand, not as 1. The text 1,2,3 is no
    // number, and its message must name the field.
    const struct {
        const char* eser;
        const char* percent;
        const char* capital;
        const char* message;
    } refused[] = {
        {nullptr, "100,01", "0", "compresa tra 0 e 100"},
        {nullptr, "-1", "0", "compresa tra 0 e 100"},
        {nullptr, "1.000,00", "0", "compresa tra 0 e 100"},
        {"", "10", "0", "esercizio"},
        {nullptr, "10", "1,2,3", "CAPITALE"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.percent);
        r = store(c.eser ? L(c.eser) : y(), c.percent, c.capital);
        EXPECT_EQ(r.result, 0);
        EXPECT_TRUE(r.errDiag.contains(L(c.message), Qt::CaseInsensitive)) << r.errDiag.toStdString();
    }
    // None of the refused calls may have written part of its values: the figures are still those
    // of the second store.
    EXPECT_EQ(value(read, {year}), L("200000|1000|0|50000|700"));
}

// Units with the same title, function and service share one row, and the intervention code picks
// the column: 01 goes to UNO, 03 to TRE, 07 to SETTE. The total adds the columns up.
TEST_F(BudgetPrintViewsDb, ExpenditureSummaryPutsEachInterventionInItsColumn)
{
    const CallResult r = call("PkContPEG", "fnPrnRiepBilPrevS", {y()}, false);
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    // P.S1 and P.S2 meet in the first row: 4000 + 600 = 4600. The ids run from 1 in order of
    // title, function and service.
    EXPECT_EQ(rows(L("SELECT ID, CODTIT, CODCAT, CODSER, UNO, TRE, SETTE, TOT FROM VWPRNCFRIEPGENBILPREVS WHERE ESER = %1 ORDER BY ID").arg(year)),
              (QStringList{L("1|1|01|02|4000|600|0|4600"), L("2|1|03|01|0|0|900|900"), L("3|2|04|02|20000|0|0|20000"),
                           L("4|4|01|01|700|0|0|700")}));
    // the captions are the interventions of the row's title
    EXPECT_EQ(Italian(value(L("SELECT DESUNO FROM VWPRNCFRIEPGENBILPREVS WHERE ESER = ? AND ID = 1"), {year})), L("Personale"));
    // Row 3 belongs to title 2, so the same column UNO has another caption than in row 1.
    EXPECT_EQ(Italian(value(L("SELECT DESUNO FROM VWPRNCFRIEPGENBILPREVS WHERE ESER = ? AND ID = 3"), {year})), L("Acquisizione di beni immobili"));
    // a second run rewrites the year's rows
    exec(L("UPDATE CFSTAMPABILANCIOPREV SET PREV1 = 1 WHERE ESER = ? AND UEB = 'P.S2'"), {year});
    ASSERT_EQ(call("PkContPEG", "fnPrnRiepBilPrevS", {y()}, false).result, 1);
    // 4000 + 1 = 4001: the total is computed again together with the changed column.
    EXPECT_EQ(value(L("SELECT TRE || '|' || TOT FROM VWPRNCFRIEPGENBILPREVS WHERE ESER = ? AND ID = 1"), {year}), L("1|4001"));
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM VWPRNCFRIEPGENBILPREVS WHERE ESER = ?"), {year}), 4);
    // another session holding the rows: they are not rewritten under it
    SqlRunner sql(body->connection());
    // The lock covers the table's rows in the name of a second session. The print row is then
    // changed to 2, so a rewrite that ignored the lock would be visible.
    RecordLock(sql, L("CFRIEPGENBILPREVS"), L("*"), body->openSession());
    exec(L("UPDATE CFSTAMPABILANCIOPREV SET PREV1 = 2 WHERE ESER = ? AND UEB = 'P.S2'"), {year});
    EXPECT_EQ(call("PkContPEG", "fnPrnRiepBilPrevS", {y()}, false).result, 0);
    // Still 1 from the earlier run, not the 2 waiting in the print rows.
    EXPECT_EQ(value(L("SELECT TRE FROM VWPRNCFRIEPGENBILPREVS WHERE ESER = ? AND ID = 1"), {year}), L("1"));
    // a year whose print rows were not prepared is refused
    EXPECT_EQ(call("PkContPEG", "fnPrnRiepBilPrevS", {y(3)}, false).result, 0);
    EXPECT_EQ(call("PkContPEG", "fnPrnRiepBilPrevS", {L("")}, false).result, 0);
}

TEST_F(BudgetPrintViewsDb, FlaggedChaptersMakeTheContributionsAndDelegatedStatements)
{
    // Chapters 98011 and 98013 belong to P.S1 and P.S3, and 98012 to P.S2. The two statements
    // therefore have no unit in common, and a mixed-up flag would show at once.
    exec(L("UPDATE CFCAPITOLIPEG SET FLFONDICOM = 'S' WHERE IDCAPITOLO IN (98011, 98013)"));
    exec(L("UPDATE CFCAPITOLIPEG SET FLDELREG = 'S' WHERE IDCAPITOLO = 98012"));
    ASSERT_EQ(call("PkContPEG", "fnPrnBilPrevFondiCom", {y()}).result, 1);
    ASSERT_EQ(call("PkContPEG", "fnPrnBilPrevDelReg", {y(), L("S")}).result, 1);
    EXPECT_EQ(rows(L("SELECT UEB, CODTIT, CODCAT, CODSER, CODINT, PREV1 FROM VWPRNCFSTAMPABILPREVFONDICOM WHERE ESER = %1 ORDER BY UEB").arg(year)),
              (QStringList{L("P.S1|1|01|02|01|4000"), L("P.S3|2|04|02|01|20000")}));
    // The title totals are views over the same prepared rows, so they must agree with them without
    // another call.
    EXPECT_EQ(rows(L("SELECT CODTIT, SUMPREV1 FROM VWPRNDETTTITFONDICOM WHERE ESER = %1 ORDER BY CODTIT").arg(year)),
              (QStringList{L("1|4000"), L("2|20000")}));
    EXPECT_EQ(rows(L("SELECT UEB, PREV1 FROM VWPRNCFSTAMPABILPREVDELREG WHERE ESER = %1").arg(year)), (QStringList{L("P.S2|600")}));
    EXPECT_EQ(rows(L("SELECT CODTIT, SUMPREV1 FROM VWPRNDETTTITDELREG WHERE ESER = %1").arg(year)), (QStringList{L("1|600")}));

    // once the budget is approved its statements print the rows prepared before, whatever the chapters say now
    option("ANNOAPPBIL", QString::number(year));
    // If the statement were built again, P.S2 would now vanish from it, since this was its only
    // flagged chapter.
    exec(L("UPDATE CFCAPITOLIPEG SET FLDELREG = 'N' WHERE IDCAPITOLO = 98012"));
    // For an approved year the call still succeeds; it just leaves the stored rows alone.
    ASSERT_EQ(call("PkContPEG", "fnPrnBilPrevDelReg", {y(), L("S")}).result, 1);
    ASSERT_EQ(call("PkContPEG", "fnPrnBilPrevFondiCom", {y()}).result, 1);
    EXPECT_EQ(rows(L("SELECT UEB, PREV1 FROM VWPRNCFSTAMPABILPREVDELREG WHERE ESER = %1").arg(year)), (QStringList{L("P.S2|600")}));
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM VWPRNCFSTAMPABILPREVFONDICOM WHERE ESER = ?"), {year}), 2);
}

// A line pairs a revenue title with an expenditure title, and the block keeps the services on
// behalf of others apart from the ordinary titles. Where revenue has more titles than expenditure,
// the right half of the line is null.
TEST_F(BudgetPrintViewsDb, GeneralSummaryTablePairsTitlesByBlockForTheSession)
{
    const CallResult r = call("PKCONTSTAMPA", "fnVwPRNQuaGenRias", {y(), body->sessionText(), L("?")}, false);
    ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    const QString view = r.values.last();
    ASSERT_FALSE(view.isEmpty());
    // Dash and -1 stand for a missing half line, which differs from a title without units: revenue
    // title 2 exists and reads 0, while the line of revenue title 3 has no expenditure title at
    // all.
    EXPECT_EQ(rows(L("SELECT ESERE, BLOCCOE, COALESCE(CODTITE, '-'), COALESCE(SUMPREV1E, -1), COALESCE(CODTITS, '-'), COALESCE(SUMPREV1S, -1) "
                     "FROM %1 ORDER BY BLOCCOE, RIGA")
                       .arg(view)),
              (QStringList{y() + L("|1|1|3300|1|5500"), y() + L("|1|2|0|2|20000"), y() + L("|1|3|9000|-|-1"), y() + L("|1|4|50000|-|-1"),
                           y() + L("|2|5|0|3|0"), y() + L("|2|6|700|4|700")}));
    EXPECT_EQ(Italian(value(L("SELECT DESTITS FROM %1 WHERE CODTITS = '2'").arg(view))), L("Spese in conto capitale"));

    // another session's table is its own and leaves this one as it was
    const QString other = QString::number(body->openSession());
    // The next year has no print rows, yet the call succeeds and the titles are listed with zeros.
    const CallResult second = call("PKCONTSTAMPA", "fnVwPRNQuaGenRias", {y(1), other, L("?")}, false);
    ASSERT_EQ(second.result, 1) << second.errDiag.toStdString();
    EXPECT_NE(second.values.last(), view);
    // Counted after the second call, to show that it did not replace the first session's lines.
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM %1 WHERE ESERE = ?").arg(view), {year}), 6);
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM %1 WHERE ESERE = ?").arg(second.values.last()), {year + 1}), 6);
    // The half lines that are null do not count here, because a comparison with null is not true.
    EXPECT_EQ(count(L("SELECT COUNT(*) FROM %1 WHERE SUMPREV1E <> 0 OR SUMPREV1S <> 0").arg(second.values.last())), 0);
}

TEST_F(BudgetPrintViewsDb, ChapterDetailIsRestrictedByTheCodesGiven)
{
    // kind, side, centre, manager, title, category or function, resource or service, intervention
    const struct {
        // The year is not in the list; it is put between kind and side when the arguments are
        // built.
        const char* args[8];
        const char* chapters;
    } cases[] = {
        {{"S", "E", "", "", "", "", "", ""}, "101 102 103 104 106"},
        {{"S", "E", "71", "", "", "", "", ""}, "101"},
        {{"S", "E", "72", "", "", "", "", ""}, "102 103"},
        {{"S", "E", "", "0092", "", "", "", ""}, "102 103"},
        {{"S", "E", "", "", "1", "", "", ""}, "101 102"},
        {{"S", "E", "", "", "1", "2", "", ""}, "102"},
        {{"N", "E", "", "", "", "", "0400", ""}, "103"},
        {{"S", "S", "", "", "", "", "", ""}, "201 202 203 204 205"},
        {{"S", "S", "71", "", "", "", "", ""}, "201 203"},
        {{"S", "S", "", "", "", "3", "", ""}, "204"},
        {{"S", "S", "", "", "", "0003", "", ""}, "204"},
        {{"S", "E", "", "", "", "", "400", ""}, "103"},
        {{"S", "S", "", "", "", "", "02", ""}, "201 202 203"},
        {{"S", "S", "", "", "", "", "", "1"}, "201 203 205"},
        {{"N", "S", "", "", "2", "", "", "01"}, "203"},
        {{"S", "S", "72", "0091", "", "", "", ""}, ""},
    };
    for (const auto& c : cases) {
        QStringList args{L(c.args[0]), y(), L(c.args[1])};
        for (int i = 2; i < 8; ++i)
            args << L(c.args[i]);
        SCOPED_TRACE(args.join(L(",")).toStdString());
        const QString view = chapterView(args);
        ASSERT_FALSE(view.isEmpty());
        // The order by unit comes first, but the chapter numbers rise with the units, so the
        // expected lists read in plain numeric order.
        EXPECT_EQ(rows(L("SELECT CAP FROM %1 ORDER BY UEB, CAP, ART").arg(view)).join(L(" ")), L(c.chapters));
    }
}

TEST_F(BudgetPrintViewsDb, ChapterDetailAmountsOfTheAnnualAndMultiYearLayouts)
{
    const QString columns = L("CAPITOLO || '|' || NUMCDR || '|' || CODRESP || '|' || CODTIT || '|' || CODCAT || '|' || CODRIS || '|' || "
                              "IMPACC || '|' || ASSESTATOPREV || '|' || VARAUM || '|' || VARDIM || '|' || STANZIATOPREV || '|' || "
                              "STANZIATOPLUR1 || '|' || STANZIATOPLUR2");
    // In this function S is the annual layout and N the multi-year one, the reverse of the last
    // argument of fnPrnBilancioPrev. Chapter 101 shows 100 assessed, not the 90 planned, then 200
    // for the adjusted current year. Its 310 and 320 appear only with N. Chapter 102 exists in the
    // budget year alone, so the other years are 0 rather than null.
    const struct {
        const char* kind;
        const char* side;
        const char* cap;
        const char* expected;
    } cases[] = {
        {"S", "E", "101", "101/1|71|0091|1|01|0010|100|200|10|5|300|0|0"},
        {"N", "E", "101", "101/1|71|0091|1|01|0010|100|200|10|5|300|310|320"},
        {"N", "E", "102", "102/1|72|0092|1|02|0060|0|0|0|0|3000|0|0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.cap);
        const QString view = chapterView({L(c.kind), y(), L(c.side), L(""), L(""), L(""), L(""), L(""), L("")});
        ASSERT_FALSE(view.isEmpty());
        // The chapter number is enough to find one row, because the view has a single line per
        // chapter with the other years beside it.
        EXPECT_EQ(value(L("SELECT ") + columns + L(" FROM %1 WHERE CAP = %2").arg(view, L(c.cap))), L(c.expected));
    }
    const QString spending = chapterView({L("N"), y(), L("S"), L(""), L(""), L(""), L(""), L(""), L("")});
    // the commitment of the closed year counts, the annulled one does not; revenue columns are empty
    EXPECT_EQ(value(L("SELECT IMPACC || '|' || CODFNZ || '|' || CODSER || '|' || CODINT || '|' || COALESCE(CODCAT, '-') || '|' || "
                      "COALESCE(CODRIS, '-') || '|' || STANZIATOPREV FROM %1 WHERE CAP = 201")
                        .arg(spending)),
              L("2500|01|02|01|-|-|4000"));
    EXPECT_EQ(Italian(value(L("SELECT DESINT FROM %1 WHERE CAP = 202").arg(spending))), L("Prestazioni di servizi"));
    // Expenditure title 4 is the counterpart of revenue title 6, so its chapters carry the S too.
    EXPECT_EQ(value(L("SELECT SERVCONTOTERZI FROM %1 WHERE CAP = 205").arg(spending)), L("S"));
    const QString revenue = chapterView({L("S"), y(), L("E"), L(""), L(""), L(""), L(""), L(""), L("")});
    // This is the chapter's own description, not that of its resource, which the statement test
    // reads as Imposta municipale propria.
    EXPECT_EQ(Italian(value(L("SELECT DESANAGRCAP FROM %1 WHERE CAP = 101").arg(revenue))), L("Imposta immobili"));
}

TEST_F(BudgetPrintViewsDb, ChapterDetailRefusesWhatItCannotRead)
{
    // Each list has one argument that cannot be accepted, so the message can be tied to it. A
    // centre, title or intervention that is not a number is refused, as is a resource of ten
    // digits. The last case has a valid intervention, but on the revenue side, where it does not
    // apply.
    const struct {
        const char* args[9];
        const char* message;
    } cases[] = {
        {{"X", "%1", "E", "", "", "", "", "", ""}, "Tipo di stampa"},
        {{"S", "", "E", "", "", "", "", "", ""}, "esercizio"},
        {{"S", "%1", "X", "", "", "", "", "", ""}, "Appartenenza"},
        {{"S", "%1", "", "", "", "", "", "", ""}, "Appartenenza"},
        {{"S", "%1", "E", "7a", "", "", "", "", ""}, "Centro"},
        {{"S", "%1", "E", "", "", "A", "", "", ""}, "Titolo"},
        {{"S", "%1", "E", "", "", "", "", "1234567890", ""}, "Risorsa"},
        {{"S", "%1", "S", "", "", "", "", "", "1; DROP"}, "Intervento"},
        {{"S", "%1", "E", "", "", "", "", "", "01"}, "spesa"},
    };
    for (const auto& c : cases) {
        QStringList args;
        for (const char* a : c.args)
            args << L(a).replace(L("%1"), y());
        args << body->sessionText() << L("?");
        SCOPED_TRACE(args.join(L(",")).toStdString());
        // Called directly and not through chapterView, which returns an empty text on refusal and
        // drops the message.
        const CallResult r = ExecuteCall(body->connection(), body->bodyUser(), L("pkContStampa"), L("fnVwPRNBilDettCap"), args);
        EXPECT_EQ(r.result, 0);
        EXPECT_TRUE(r.errDiag.contains(L(c.message), Qt::CaseInsensitive)) << r.errDiag.toStdString();
    }
}

TEST_F(BudgetPrintViewsDb, ChapterDetailViewsBelongToTheirSession)
{
    const QString other = QString::number(body->openSession());
    const QString mine = chapterView({L("S"), y(), L("E"), L(""), L(""), L(""), L(""), L(""), L("")});
    // The second session asks for the other side and one centre, so its rows cannot be mistaken
    // for those of the first.
    const QString theirs = chapterView({L("S"), y(), L("S"), L("71"), L(""), L(""), L(""), L(""), L("")}, other);
    ASSERT_FALSE(mine.isEmpty());
    ASSERT_FALSE(theirs.isEmpty());
    EXPECT_NE(mine, theirs);
    // Read only after the second view was made: if both sessions shared one definition, this would
    // list 201 and 203.
    EXPECT_EQ(rows(L("SELECT CAP FROM %1 ORDER BY CAP").arg(mine)).join(L(" ")), L("101 102 103 104 106"));
    EXPECT_EQ(rows(L("SELECT CAP FROM %1 ORDER BY CAP").arg(theirs)).join(L(" ")), L("201 203"));
}

} // namespace
