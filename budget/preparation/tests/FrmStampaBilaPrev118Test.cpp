// The harmonised annual statements: a small generated budget of 2024 (with its two following years)
// printed to PDF statement by statement, its totals read back: annex 7 from the base, "P1" and "P2"
// views by the year of the three-year budget, the presumed result's running values, the fund's
// totals of its modifiable lines and its split by title 4, the debt limits; the multi-year box by
// statement and year, the custom copy and the editor's button, the bilingual layouts in both orders
// and the bilingual copy the editor writes.

#include "corvan_paths.h"
#include "budget/preparation/FrmStampaBilaPrev118.h"
#include "budget/preparation/DMStampePEG.h"
#include "budget/preparation/tests/BudgetPrintFixture.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVStatusBar.h"
#include "platform/report/TemplateEditor.h"
#include "print/PrintClass.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolBar>

using namespace corvan;
using namespace corvan::budget;

namespace {

// Literals go through UTF-8, whatever the local encoding, so accented or German text in the file
// keeps its characters.
QString L(const char* s) { return QString::fromUtf8(s); }
// The expected titles below spell out 2023, 2024 and 2025, so changing this year means changing
// those strings too.
constexpr int kYear = 2024;

// Every test starts from the rows SetUp writes and builds its own form through form(); the
// expected totals are worked out by hand from those rows, so a changed amount here breaks the
// figures in the tests.
class StampaBilaPrev118Test : public corvan::budget::testing::BudgetPrintTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first, because the calls below already use its options and its
        // database.
        BudgetPrintTest::SetUp();
        // The option holds the year before the budget, 2023, while the form is expected to open on
        // 2024.
        option("ANNOAPPBIL", QString::number(kYear - 1));
        // one language unless a test asks for two
        option("ORDCOLLANG", L("--------"));
        // The centre's code is read from the base, not written here, because the chapters below
        // carry it in CODCDR; MIN gives one value however many centres there are.
        const QVariant centre = value(L("SELECT MIN(CODCDR) FROM CFCENTRIRESPONSABILITA"));
        // the plan's year, and a chapter on an item of the chart of accounts
        exec(L("INSERT INTO CFPIANOFIN118 (IDDESPFIN, APP, NUMLIVELLO, CODLIVELLO, CODESTESO, DES, IDPADRE) VALUES "
               "('T3', 'S', 3, 1, 'U.1.01.01.00.000', 'Retribuzioni lorde', NULL), "
               "('T4', 'S', 4, 1, 'U.1.01.01.01.000', 'Retribuzioni in denaro', 'T3')"));
        // Amounts are in cents throughout: 70000 and 80000 come back as 700,00 and 800,00 in the
        // statement by chart of accounts. The chapter hangs on T4, whose parent is T3, so the
        // print has to climb one level to show both codes.
        exec(L("INSERT INTO CFCAPITOLIPEG (IDCAPITOLO, ESER, APP, CAP, ART, UEB, CODCDR, CODTIT, CODCAT, CODFNZ, CODSER, CODINT, CODRIS, "
               "STANZINI, VARAUM, VARDIM, IMPCASSA, FLUNATANTUM, IDDESPFIN) VALUES (9001, ?, 'S', 100, 0, '0101', ?, '1', '01', '01', '01', '01', "
               "'0010', 70000, 0, 0, 80000, 'N', 'T4')"),
             {kYear, centre});
        // one mission and programme over a macro-aggregate of titles 1, 2, 4 and 7
        exec(L("INSERT INTO CFCLASSIF118 (ID, APP, TIPO, CODICE, DES, IDPADRE) VALUES "
               "(9101, 'S', 'MISSIONE', 1, 'Servizi istituzionali', NULL), (9102, 'S', 'PROGRAMMA', 1, 'Organi istituzionali', 9101), "
               "(9111, 'S', 'TITOLO', 1, 'Spese correnti', NULL), (9112, 'S', 'MACROAGGREGATO', 101, 'Redditi', 9111), "
               "(9121, 'S', 'TITOLO', 2, 'Spese in conto capitale', NULL), (9122, 'S', 'MACROAGGREGATO', 202, 'Investimenti', 9121), "
               "(9141, 'S', 'TITOLO', 4, 'Rimborso prestiti', NULL), (9142, 'S', 'MACROAGGREGATO', 403, 'Mutui', 9141), "
               "(9171, 'S', 'TITOLO', 7, 'Conto terzi', NULL), (9172, 'S', 'MACROAGGREGATO', 701, 'Partite di giro', 9171), "
               "(9201, 'E', 'TITOLO', 1, 'Entrate tributarie', NULL), (9204, 'E', 'TITOLO', 4, 'Entrate in conto capitale', NULL)"));
        // Unit S1 has a different amount in each of the three years, so a print that reads the
        // wrong year shows up at once. The other units have a first-year amount of their own,
        // which tells title 2 (500,00), title 4 (400,00) and title 7 (700,00) apart.
        const struct {
            const char* ueb;
            int title, macro;
            qint64 prev1, prev2, prev3;
        } units[] = {{"S1", 9111, 9112, 111100, 222200, 333300},
                     {"S2", 9121, 9122, 50000, 0, 0},
                     {"S4", 9141, 9142, 40000, 0, 0},
                     {"S7", 9171, 9172, 70000, 0, 0}};
        for (const auto& u : units) {
            // The four classes are mission, programme, title and macro-aggregate, in that order.
            // The mission and programme are shared, so the statements differ by title alone.
            exec(L("INSERT INTO CFANAGRAFICAUEB118 (UEB118, APP, IDCLASS1, IDCLASS2, IDCLASS3, IDCLASS4) VALUES (?, 'S', 9101, 9102, ?, ?)"),
                 {L(u.ueb), u.title, u.macro});
            // One row carries the three years of the budget: PREV1 is the year in ESER, PREV2 and
            // PREV3 are the two that follow.
            exec(L("INSERT INTO CFBILPRE118 (ESER, APP, UEB118, NUMRIGA, PREV1, PREV2, PREV3) VALUES (?, 'S', ?, 1, ?, ?, ?)"),
                 {kYear, L(u.ueb), u.prev1, u.prev2, u.prev3});
        }
        // the presumed result by sub-group: 10, 11, 12 (a "(-)" line), 13, 21, 22, 23
        const struct {
            int line;
            // The "(-)" belongs to the description; the amount itself is stored positive and is
            // still expected to lower the total, as the test of the presumed result shows.
            const char* des;
            qint64 prev;
        } result[] = {{10, "Risultato iniziale", 100000}, {30, "Entrate accertate", 20000}, {50, "(-) Uscite impegnate", 30000},
                      {90, "Variazioni dei residui", 10000}, {210, "Fondo crediti", 20000}, {220, "Vincoli di legge", 30000},
                      {230, "Investimenti", 10000}};
        for (const auto& r : result)
            exec(L("INSERT INTO CFBILPRE118RISAMMPRES (ESER, NUMRIGA, DESCRIZIONE, FLMODIFICAB, PREV) VALUES (?, ?, ?, 'S', ?)"),
                 {kYear, r.line, L(r.des), r.prev});
        // the fund's types take their titles from the revenue units of the year's chapters
        for (const auto& [id, ueb, title] : {std::tuple{9002, "E1", 9201}, std::tuple{9003, "E4", 9204}}) {
            // The revenue unit has a title and no lower class; it must exist for the chapter
            // inserted next, which names it in UEB118.
            exec(L("INSERT INTO CFANAGRAFICAUEB118 (UEB118, APP, IDCLASS1) VALUES (?, 'E', ?)"), {L(ueb), title});
            // The id also serves as the chapter number, which keeps the two chapters apart. Their
            // appropriations are zero, so they lend the fund their titles without adding any
            // amount.
            exec(L("INSERT INTO CFCAPITOLIPEG (IDCAPITOLO, ESER, APP, CAP, ART, UEB, CODCDR, CODTIT, CODCAT, CODRIS, STANZINI, VARAUM, VARDIM, "
                   "FLUNATANTUM, UEB118) VALUES (?, ?, 'E', ?, 0, '0101', ?, '1', '01', '0010', 0, 0, 0, 'N', ?)"),
                 {id, kYear, id, centre, L(ueb)});
        }
        // the fund: title 1 with a modifiable and a computed type, title 4 only computed; a next year
        const struct {
            // Goes into NUMESERPLUR: 0 is the budget year and 1 the year after. ESER stays at 2024
            // for both, so the two years are told apart by this column alone.
            int offset;
            const char* ueb;
            // The percentage is in hundredths and agrees with the amounts of its row: 30000 on
            // 100000 is 30 %, stored as 3000.
            qint64 stanzini, obb, effet, perc;
            // Decides whether the appropriation counts in column (a) of the totals. The two fund
            // columns are summed for "S" and "N" rows alike.
            const char* modifiable;
        } fund[] = {{0, "1.0101", 100000, 20000, 30000, 3000, "S"},
                    {0, "1.0102", 50000, 5000, 5000, 1000, "N"},
                    {0, "4.0200", 40000, 4000, 8000, 2000, "N"},
                    {1, "1.0101", 90000, 9000, 9000, 1000, "S"}};
        for (const auto& f : fund)
            exec(L("INSERT INTO CFBILPRE118FSC (ESER, NUMESERPLUR, UEB118, NUMRIGA, DENOMINAZIONE, STANZINI, FONDOOBB, FONDOEFFET, "
                   "PERCACCANT, FLMODIFICAB) VALUES (?, ?, ?, 1, ?, ?, ?, ?, ?, ?)"),
                 {kYear, f.offset, L(f.ueb), L("Tipologia ") + L(f.ueb), f.stanzini, f.obb, f.effet, f.perc, L(f.modifiable)});
        const struct {
            int line;
            qint64 prev;
        } debt[] = {{10, 500000}, {20, 10000}, {60, 20000}, {90, 5000}};
        for (const auto& d : debt)
            exec(L("INSERT INTO CFBILPRE118LIMDEB (ESER, NUMRIGA, DESCRIZIONE, FLMODIFICAB, PREV) VALUES (?, ?, ?, 'S', ?)"),
                 {kYear, d.line, L("Riga ") + QString::number(d.line), d.prev});
        // Closing drops the rows the query may already hold, so the options written above are read
        // when it is next opened.
        optionsQuery->close();
    }
    // Replaces the single-language setting made by SetUp. Call it before form(), as both bilingual
    // tests do, so that the form is set up with two languages.
    void bilingual()
    {
        option("ORDCOLLANG", L("0S1-----"));
        optionsQuery->close();
    }
    // The text of the last print job (a copy stays in CORVAN_KEEP_PRINTS when set).
    QString printed()
    {
        // Without a job the index below would be -1; an empty text makes the caller's contains()
        // checks fail with a readable message.
        if (jobs.isEmpty())
            return {};
        const QString keep = qEnvironmentVariable("CORVAN_KEEP_PRINTS");
        // QFile::copy does not overwrite, so a file left by an earlier run stays as it is, and a
        // failed copy does not fail the test. The folder must already exist.
        if (!keep.isEmpty())
            QFile::copy(jobs.last(), keep + L("/StampaBilaPrev118-") + QFileInfo(jobs.last()).fileName());
        // Jobs are counted from 0: after three prints the last one is number 2.
        return text(int(jobs.size()) - 1);
    }
    // Builds the data module and then the form on it, in the state a user would find on opening.
    // The module is a member of the fixture, so it outlives the form held by the test. A second
    // call replaces the module, so the form of the first call must be gone by then.
    std::unique_ptr<TFormStampaBilaPrev118> form()
    {
        dm = std::make_unique<TDMStampePEG>();
        auto f = std::make_unique<TFormStampaBilaPrev118>(dm.get());
        f->Setup(L("Bilancio D.Lgs 118"), L("ADMIN"));
        // The handler is called directly and no window is shown, which is why the tests ask
        // isVisibleTo(form) and not isVisible().
        f->FormShow();
        return f;
    }
    // The line of the text that holds `caption`, spaces squeezed.
    static QString lineOf(const QString& text, const QString& caption)
    {
        // The first matching line wins, so the caption must be specific enough to skip earlier
        // lines. It is compared after squeezing and must therefore have single spaces itself:
        // "TOTALE   GENERALE" on paper is found as "TOTALE GENERALE".
        for (const QString& line : text.split(QLatin1Char('\n')))
            if (line.simplified().contains(caption))
                return line.simplified();
        // A caption that is not found gives an empty string, so a check for an amount on that line
        // fails instead of passing unnoticed.
        return {};
    }

    // Kept here and not in form() because the form works on a plain pointer to it, and because
    // tests look at its datasets after a print.
    std::unique_ptr<TDMStampePEG> dm;
};

// The view follows the distance between the multi-year year and the budget year: 0 reads the base
// view, 1 reads "P1" and 2 reads "P2". The same form prints three times, so the view must also be
// switched back and forth on an open data module.
TEST_F(StampaBilaPrev118Test, AnnexSevenReadsTheViewOfTheMultiYearYear)
{
    auto f = form();
    EXPECT_EQ(f->Esercizio(), QString::number(kYear));
    EXPECT_EQ(f->EsercizioPluriennale(), QString::number(kYear));
    EXPECT_EQ(f->StatusInfo->Panel(0)->text(), L("UTENTE : ADMIN"));
    const struct {
        int multiYear;
        // The absent amount belongs to another year of the same unit; finding it would mean the
        // print mixed two years or kept the earlier view.
        const char *view, *amount, *absent;
    } cases[] = {{kYear, "VWPRNCFBILPRE118ALLEG7B1", "1.111,00", "2.222,00"},
                 {kYear + 1, "VWPRNCFBILPRE118ALLEG7B1P1", "2.222,00", "1.111,00"},
                 {kYear + 2, "VWPRNCFBILPRE118ALLEG7B1P2", "3.333,00", "2.222,00"}};
    for (const auto& c : cases) {
        f->CBEserFSC->SetLookupValue(QString::number(c.multiYear));
        ASSERT_TRUE(f->Stampa()) << lastText().toStdString();
        // The name is compared in upper case, so its spelling in the data module may differ in
        // case.
        EXPECT_EQ(dm->VWCFBilPre118Alleg7B1->tableName().toUpper(), L(c.view));
        const QString text = printed();
        EXPECT_TRUE(text.contains(L("SPESE PER MISSIONI, PROGRAMMI E MACROAGGREGATI"))) << text.toStdString();
        EXPECT_TRUE(text.contains(L("SPESE CORRENTI - PREVISIONI DI COMPETENZA - ANNO ") + QString::number(c.multiYear))) << text.toStdString();
        // Title 1 has one unit under one mission, so the mission total and the macro-aggregate
        // total below are the same amount.
        EXPECT_TRUE(lineOf(text, L("TOTALE MISSIONE")).contains(L(c.amount))) << text.toStdString();
        EXPECT_TRUE(lineOf(text, L("TOTALE MACROAGGREGATI")).contains(L(c.amount))) << text.toStdString();
        EXPECT_FALSE(text.contains(L(c.absent)));
        EXPECT_TRUE(firstPageInked(int(jobs.size()) - 1));
    }
    EXPECT_TRUE(report::currencySymbol().isEmpty()) << "no sign while the print is open";
    // The form is destroyed here on purpose: the currency sign is shared by the whole program, and
    // the next line checks that it is back once the form is gone.
    f.reset();
    EXPECT_EQ(report::currencySymbol(), QString(QChar(0x20AC)));
}

TEST_F(StampaBilaPrev118Test, EachStatementPrintsItsTitleAndTotals)
{
    auto f = form();
    const struct {
        int item;
        const char* templateFile;
        const char* title;
        QStringList present;
        // The layouts for titles 4 and 7 are expected to have no macro-aggregate total. An empty
        // list means there is nothing to rule out.
        QStringList absent;
    } cases[] = {
        {1, "RptBilPrevS118Alleg7B2.rtm", "SPESE IN CONTO CAPITALE E SPESE PER INCREMENTO", {L("TOTALE MACROAGGREGATI"), L("500,00")}, {}},
        {2, "RptBilPrevS118Alleg7B4.rtm", "SPESE PER RIMBORSO DI PRESTITI - PREVISIONI DI COMPETENZA - ANNO 2024", {L("TOTALE MISSIONE"), L("400,00")},
         {L("TOTALE MACROAGGREGATI")}},
        {3, "RptBilPrevS118Alleg7B7.rtm", "SPESE PER SERVIZI PER CONTO TERZI", {L("TOTALE MISSIONE"), L("700,00")}, {L("TOTALE MACROAGGREGATI")}},
        {4, "RptBilPrevS118PFin.rtm", "SECONDO LA STRUTTURA DEL PIANO DEI CONTI",
         {L("U.1.01.01.00.000"), L("U.1.01.01.01.000"), L("700,00"), L("800,00"), L("2024")}, {}},
        {7, "RptBilPrev118LimDeb.rtm", "DI INDEBITAMENTO DEGLI ENTI LOCALI",
         {L("TOTALE ENTRATE PRIMI TRE TITOLI"), L("5.000,00"), L("TOTALE DEBITO DELL'ENTE"), L("200,00")}, {}},
    };
    // One form serves all the cases, so each print also shows that nothing of the previous
    // statement is left over.
    for (const auto& c : cases) {
        f->RGStampa->SetItemIndex(c.item);
        ASSERT_TRUE(f->Stampa()) << c.item << lastText().toStdString();
        // The path proves which layout was loaded, which the printed title alone could not.
        EXPECT_TRUE(f->TemplatePathUsed().endsWith(L("/Report/") + L(c.templateFile))) << f->TemplatePathUsed().toStdString();
        const QString text = printed();
        EXPECT_TRUE(text.contains(L(c.title))) << c.item << text.toStdString();
        for (const QString& p : c.present)
            EXPECT_TRUE(text.contains(p)) << c.item << " " << p.toStdString() << "\n" << text.toStdString();
        for (const QString& a : c.absent)
            EXPECT_FALSE(text.contains(a)) << c.item << " " << a.toStdString();
    }
}

TEST_F(StampaBilaPrev118Test, ThePresumedResultKeepsItsRunningValues)
{
    auto f = form();
    f->RGStampa->SetItemIndex(TFormStampaBilaPrev118::RisAmmPres);
    ASSERT_TRUE(f->Stampa()) << lastText().toStdString();
    const QString text = printed();
    // The result refers to the end of the year before the budget, so 2024 prints 31/12/2023.
    EXPECT_TRUE(text.contains(L("1) Determinazione del risultato di amministrazione presunto al 31/12/2023"))) << text.toStdString();
    EXPECT_TRUE(text.contains(L("2) Composizione del risultato di amministrazione presunto al 31/12/2023")));
    // 1.000,00 initial + 200,00 revenue - 300,00 expenditure = 900,00, before the change in
    // residuals.
    EXPECT_TRUE(lineOf(text, L("alla data di redazione del bilancio")).contains(L("900,00"))) << text.toStdString();
    // The running value goes on from the line above: 900,00 + 100,00 of residuals = 1.000,00.
    EXPECT_TRUE(lineOf(text, L("A) Risultato di amministrazione presunto al 31/12/2023")).contains(L("1.000,00"))) << text.toStdString();
    EXPECT_TRUE(lineOf(text, L("B) Totale parte accantonata")).contains(L("200,00")));
    EXPECT_TRUE(lineOf(text, L("C) Totale parte vincolata")).contains(L("300,00")));
    EXPECT_TRUE(lineOf(text, L("D) Totale destinata agli investimenti")).contains(L("100,00")));
    // What is left after the three parts: 1.000,00 - 200,00 - 300,00 - 100,00 = 400,00.
    EXPECT_TRUE(lineOf(text, L("E) Totale parte disponibile (E=A-B-C-D)")).contains(L("400,00"))) << text.toStdString();
    EXPECT_TRUE(text.contains(L("dell'esercizio 2024")));
}

TEST_F(StampaBilaPrev118Test, TheFundSumsItsModifiableAppropriationsAndSplitsByTitleFour)
{
    auto f = form();
    f->RGStampa->SetItemIndex(TFormStampaBilaPrev118::FSC);
    ASSERT_TRUE(f->Stampa()) << lastText().toStdString();
    QString text = printed();
    EXPECT_TRUE(text.contains(L("Esercizio finanziario 2024 ( Competenza )"))) << text.toStdString();
    // title 1: (a) only the modifiable line, (c)/(a) = 350 / 1000
    EXPECT_EQ(lineOf(text, L("TOTALE TITOLO 1000000")), L("TOTALE TITOLO 1000000 1.000,00 250,00 350,00 35,00 %")) << text.toStdString();
    // title 4 has no modifiable line: (a) 0 and 0 %
    EXPECT_EQ(lineOf(text, L("TOTALE TITOLO 4000000")), L("TOTALE TITOLO 4000000 0,00 40,00 80,00 0,00 %"));
    // The percentage is worked out again on the totals and not added up: (a) 1.000 + 0, (b) 250 +
    // 40 = 290, (c) 350 + 80 = 430, and 430 / 1.000 = 43 %.
    EXPECT_EQ(lineOf(text, L("TOTALE GENERALE")), L("TOTALE GENERALE 1.000,00 290,00 430,00 43,00 %"));
    // The split repeats columns (b) and (c): title 1 goes to the current part, title 4 to the
    // capital part on the next line.
    EXPECT_TRUE(lineOf(text, L("DI PARTE CORRENTE")).endsWith(L("250,00 350,00")));
    EXPECT_TRUE(lineOf(text, L("IN C/CAPITALE")).endsWith(L("40,00 80,00")));

    // The following year has a single modifiable row of 90000, hence the 900,00 below; rows of
    // 2024 counted by mistake would raise it.
    f->CBEserFSC->SetLookupValue(QString::number(kYear + 1));
    ASSERT_TRUE(f->Stampa()) << lastText().toStdString();
    text = printed();
    EXPECT_TRUE(text.contains(L("Esercizio finanziario 2025 ( Pluriennale )"))) << text.toStdString();
    EXPECT_TRUE(lineOf(text, L("TOTALE GENERALE")).contains(L("900,00")));
}

TEST_F(StampaBilaPrev118Test, TheMultiYearBoxFollowsTheStatementAndTheYear)
{
    auto f = form();
    for (int item = 0; item < TFormStampaBilaPrev118::NumProspetti; ++item) {
        // The box is moved off the budget year before every change of statement; otherwise a
        // statement that failed to reset it would still show 2024 and pass.
        f->CBEserFSC->SetLookupValue(QString::number(kYear + 1));
        f->RGStampa->SetItemIndex(item);
        // The statements that can be printed for a later year are items 0 to 3 and item 6; for the
        // others the box is disabled and goes back to the budget year.
        const bool multiYear = item <= 3 || item == 6;
        EXPECT_EQ(f->CBEserFSC->isEnabled(), multiYear) << item;
        if (!multiYear) {
            EXPECT_EQ(f->EsercizioPluriennale(), QString::number(kYear)) << item;
        }
    }
    // The loop ended on a statement without a multi-year view, so coming back to annex 7 enables
    // the box but keeps the budget year: the 2025 chosen earlier is not restored.
    f->RGStampa->SetItemIndex(0);
    EXPECT_TRUE(f->CBEserFSC->isEnabled());
    EXPECT_EQ(f->EsercizioPluriennale(), QString::number(kYear));
    // another budget year goes into the multi-year box; a blank one takes it back
    f->DBLKEser->SetLookupValue(QString::number(kYear - 1));
    EXPECT_EQ(f->EsercizioPluriennale(), QString::number(kYear - 1));
    f->CBEserFSC->SetLookupValue(QString());
    EXPECT_EQ(f->EsercizioPluriennale(), QString::number(kYear - 1));
    // a year without rows
    EXPECT_FALSE(f->Stampa());
    EXPECT_EQ(lastText(), L("Dati non trovati"));
    // The message box must carry the caption given to Setup.
    EXPECT_EQ(boxes.last().caption, L("Bilancio D.Lgs 118")) << "under the form's caption";
    // No PDF may come out for an empty year, and none of the changes of statement above may have
    // printed either.
    EXPECT_TRUE(jobs.isEmpty());
}

TEST_F(StampaBilaPrev118Test, TheCustomCopyAndTheEditorFollowTheStatement)
{
    QTemporaryDir folder;
    const print::LanguageMenu italian = print::LanguageMenu::forLanguage(QLatin1Char('0'));
    // The folder for custom copies is asked of the print library with the current options, so the
    // test writes where the form will look. The third argument is false here and true in the
    // bilingual test.
    const QString pers = L("/") + print::GetCartellaReportPers(*options, &italian, false, true);
    for (const QString& sub : {L("/Report"), pers})
        ASSERT_TRUE(QDir().mkpath(folder.path() + sub));
    // Both statements get their standard layout, but only the debt limits get a custom one further
    // down; that difference is what the toolbar checks rely on.
    for (const char* file : {"RptBilPrevS118Alleg7B1.rtm", "RptBilPrev118LimDeb.rtm"})
        ASSERT_TRUE(QFile::copy(CorvanPath(CORVAN_SOURCE_DIR, "/reports/Report/") + L(file), folder.path() + L("/Report/") + L(file)));
    QFile original(CorvanPath(CORVAN_SOURCE_DIR, "/reports/Report/RptBilPrev118LimDeb.rtm"));
    QFile custom(folder.path() + pers + L("RptBilPrev118LimDeb.rtm"));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly) && custom.open(QIODevice::WriteOnly));
    // One caption is changed, so the printed text tells which of the two layouts was used.
    custom.write(QString::fromUtf8(original.readAll()).replace(L("DEBITO POTENZIALE"), L("DEBITO DEL COMUNE")).toUtf8());
    // Closing writes the buffered text to disk before the form reads the file.
    custom.close();
    print::setProgramFolder(folder.path());
    // The program folder is global, so it is put back even when an ASSERT leaves the test early.
    // Being declared after the temporary folder, this runs before that folder is deleted.
    struct Restore {
        ~Restore() { print::setProgramFolder(QString()); }
    } restore;

    auto f = form();
    EXPECT_FALSE(f->ToolBar1->isVisibleTo(f.get())) << "annex 7 has no copy";
    EXPECT_FALSE(f->TBModReport->isVisibleTo(f.get())) << "the test user may not change layouts";
    f->RGStampa->SetItemIndex(TFormStampaBilaPrev118::LimDeb);
    EXPECT_TRUE(f->ToolBar1->isVisibleTo(f.get()));
    // When a custom copy exists it is chosen by default; the user has to untick the box to get the
    // standard layout.
    EXPECT_TRUE(f->ChkStpPers->isChecked());
    ASSERT_TRUE(f->Stampa()) << lastText().toStdString();
    EXPECT_TRUE(printed().contains(L("DEBITO DEL COMUNE")));
    f->ChkStpPers->setChecked(false);
    ASSERT_TRUE(f->Stampa());
    EXPECT_TRUE(printed().contains(L("DEBITO POTENZIALE")));
    f->RGStampa->SetItemIndex(0);
    EXPECT_FALSE(f->ToolBar1->isVisibleTo(f.get()));
    // Moving to a statement without a copy also clears the tick, so it cannot ask for a file that
    // is not there.
    EXPECT_FALSE(f->ChkStpPers->isChecked());

    // The macro stops this test if the grant fails; a plain call would let it go on after a fatal
    // failure in the helper.
    ASSERT_NO_FATAL_FAILURE(grantLayoutEditing());
    // The right was granted after the form had opened, so the handler is run by hand to work out
    // the buttons again without a change of statement.
    f->RGStampaClick();
    EXPECT_TRUE(f->TBModReport->isVisibleTo(f.get()));
}

TEST_F(StampaBilaPrev118Test, ABilingualBodyPrintsTheBilingualLayoutsInEitherOrder)
{
    bilingual();
    auto f = form();
    EXPECT_TRUE(f->ToolBarLang->isVisibleTo(f.get()));
    EXPECT_EQ(f->Italiano->text(), L("Italiano/Tedesco"));
    EXPECT_EQ(f->Tedesco->text(), L("Tedesco/Italiano"));
    f->RGStampa->SetItemIndex(TFormStampaBilaPrev118::RisAmmPres);
    // Both orders are printed from the same form and are expected to use the same bilingual file;
    // the order is not a matter of a different layout.
    for (QAction* order : {f->Italiano, f->Tedesco}) {
        order->trigger();
        ASSERT_TRUE(f->Stampa()) << lastText().toStdString();
        EXPECT_TRUE(f->TemplatePathUsed().contains(L("Report Bilingue/RptBilPrev118RisAmmPres.rtm"))) << f->TemplatePathUsed().toStdString();
        const QString text = printed();
        EXPECT_TRUE(text.contains(L("TABELLA DIMOSTRATIVA DEL RISULTATO DI AMMINISTRAZIONE PRESUNTO"))) << text.toStdString();
        EXPECT_TRUE(text.contains(L("VORAUSSICHTLICHE VERWALTUNGSERGEBNIS")));
        // each language's caption with its year
        EXPECT_TRUE(text.contains(L("presunto al 31/12/2023 / 1) Ermittlung des voraussichtlichen Verwaltungsergebnisses zum 31.12.2023")))
            << text.toStdString();
        // The language does not touch the figures: this is the 400,00 of the single-language test.
        EXPECT_TRUE(lineOf(text, L("E) Totale parte disponibile")).contains(L("400,00"))) << text.toStdString();
    }
    // The loop ended on the German-first order, and the form keeps the last one chosen.
    EXPECT_EQ(f->PrintLanguage(), QLatin1Char('1'));
}

TEST_F(StampaBilaPrev118Test, TheEditorOfABilingualBodyWritesTheBilingualCopyThatPrintsAtOnce)
{
    bilingual();
    // Granted before the form is built, so the button is there without running the click handler
    // again.
    ASSERT_NO_FATAL_FAILURE(grantLayoutEditing());
    QTemporaryDir folder;
    const print::LanguageMenu italian = print::LanguageMenu::forLanguage(QLatin1Char('0'));
    const QString pers = L("/") + print::GetCartellaReportPers(*options, &italian, true, true);
    // Only the folder of the standard layout is made here; unlike in the test above, no custom
    // copy is prepared, and it is the editor's save that has to produce one.
    ASSERT_TRUE(QDir().mkpath(folder.path() + L("/Report Bilingue")));
    const QString standard = folder.path() + L("/Report Bilingue/RptBilPrev118LimDeb.rtm");
    ASSERT_TRUE(QFile::copy(CorvanPath(CORVAN_SOURCE_DIR, "/reports/Report Bilingue/RptBilPrev118LimDeb.rtm"), standard));
    QFile in(standard);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QString standardText = QString::fromUtf8(in.readAll());
    in.close();
    print::setProgramFolder(folder.path());

    // Filled by the hook below, which captures them by reference; they must stay declared before
    // Restore so that the hook is removed while they still exist.
    QStringList customPaths;
    bool previewed = false;
    // The hook plays the user: it notes the path and the preview, replaces the text and saves, so
    // the test never waits for someone at the editor.
    report::setTemplateEditorHook([&](report::TReportTemplateEditor& e) {
        customPaths << e.customPath();
        previewed = e.document() != nullptr;
        // The replacement works on a copy, because replace() changes the string it is called on
        // and the standard text must stay as read.
        e.findChild<QPlainTextEdit*>(L("MemoTemplate"))->setPlainText(QString(standardText).replace(L("DEBITO POTENZIALE"), L("DEBITO DEL COMUNE")));
        e.save();
    });
    // The hook is global and holds references to locals of this test, so it has to be cleared
    // however the test ends.
    struct Restore {
        ~Restore() { report::setTemplateEditorHook({}); }
    } restore;

    auto f = form();
    f->RGStampa->SetItemIndex(TFormStampaBilaPrev118::LimDeb);
    EXPECT_TRUE(f->TBModReport->isVisibleTo(f.get()));
    EXPECT_FALSE(f->ToolBar1->isVisibleTo(f.get())) << "no custom copy yet";
    // The click returns after the hook has run, so its results can be checked straight away.
    f->BtnModReport->click();
    // An assertion and not an expectation, because the next line reads the first element.
    ASSERT_EQ(customPaths.size(), 1);
    EXPECT_TRUE(customPaths[0].startsWith(folder.path() + pers)) << customPaths[0].toStdString();
    EXPECT_TRUE(previewed) << "the preview reads the statement's rows";
    EXPECT_TRUE(jobs.isEmpty()) << "the editor prints nothing";
    // The copy is noticed as soon as the editor closes: toolbar and tick appear without choosing
    // the statement again.
    EXPECT_TRUE(f->ToolBar1->isVisibleTo(f.get()));
    EXPECT_TRUE(f->ChkStpPers->isChecked());
    ASSERT_TRUE(f->Stampa()) << lastText().toStdString();
    EXPECT_TRUE(printed().contains(L("DEBITO DEL COMUNE")));
    // The path confirms that the print came from the new copy and not from a changed standard
    // layout.
    EXPECT_TRUE(f->TemplatePathUsed().startsWith(folder.path() + pers)) << f->TemplatePathUsed().toStdString();
}

} // namespace
