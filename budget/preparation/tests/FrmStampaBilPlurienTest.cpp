// The multi-year budget print: a small year with revenue, expenditure, a title of services on behalf
// of others, a surplus and a deficit, printed to PDF statement by statement in one language and in
// two (both orders); the special-statute templates, "Movimentati", the cover's span, the detailed
// print's totals with the surplus and the bound fund, a failing preparing call and a missing year.

#include "budget/preparation/FrmStampaBilPlurien.h"
#include "budget/preparation/FramDettCap.h"
#include "budget/preparation/tests/BudgetPrintFixture.h"
#include "budget/structure/DMTabBase.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/data/CVOraQuery.h"
#include "core/data/StoredCall.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTabWidget>

using namespace corvan;
using namespace corvan::budget;

namespace {

// Wraps a UTF-8 literal for SQL text, bound values and expected print text alike. Codes that may
// be missing are tested for nullptr before they reach it, so that an empty QVariant is bound
// instead of a string.
QString L(const char* s) { return QString::fromUtf8(s); }
// The first of the three budget years. The tests also spell the years out in literals such as
// "2025 - 2027", so changing this constant means changing those strings too.
constexpr int kYear = 2025;

// Each test gets a fresh fixture: SetUp() seeds the year in one language, form() opens the print
// form and print() runs it and returns the text of the PDF. The expected amounts in the tests are
// sums of the rows seeded here, so a changed amount has to be followed through every test that
// prints it.
class StampaBilPlurienTest : public corvan::budget::testing::BudgetPrintTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first because exec(), option(), main, session and optionsQuery,
        // all used below, come from it.
        corvan::budget::testing::BudgetPrintTest::SetUp();
        // The option is set to 2024, the year before the budget year; the form is then expected to
        // open on 2025.
        option("ANNOAPPBIL", QString::number(kYear - 1));
        // the classification: title 6 of revenue and 4 of expenditure are services on behalf of others
        const struct {
            const char *app, *tit, *des, *deu, *sct;
        } titles[] = {{"E", "1", "Entrate tributarie", "Steuereinnahmen", "N"},
                      {"E", "6", "Entrate da servizi per conto di terzi", "Durchlaufende Einnahmen", "S"},
                      {"S", "1", "Spese correnti", "Laufende Ausgaben", "N"},
                      {"S", "4", "Spese per servizi per conto di terzi", "Durchlaufende Ausgaben", "S"}};
        // Each classification row is deleted before it is inserted, so a row already in the table
        // under the same key neither collides with the new one nor leaves its own description in
        // the print.
        for (const auto& t : titles) {
            exec(L("DELETE FROM CFTITOLI WHERE APP = ? AND CODTIT = ?"), {L(t.app), L(t.tit)});
            exec(L("INSERT INTO CFTITOLI (APP, CODTIT, DESTIT, DESTIT__1, SERVCONTOTERZI) VALUES (?, ?, ?, ?, ?)"),
                 {L(t.app), L(t.tit), L(t.des), L(t.deu), L(t.sct)});
            // Every title gets the single category 01, which is the CODCAT given to all the units
            // below.
            exec(L("DELETE FROM CFCATEGORIE WHERE APP = ? AND CODTIT = ? AND CODCAT = '01'"), {L(t.app), L(t.tit)});
            exec(L("INSERT INTO CFCATEGORIE (APP, CODTIT, CODCAT, DESCAT, DESCAT__1) VALUES (?, ?, '01', ?, ?)"),
                 {L(t.app), L(t.tit), L("Categoria ") + L(t.tit), L("Kategorie ") + L(t.tit)});
        }
        // Only resource 0010 of title 1 gets a description. Its Italian and German names differ
        // completely, so the tests can tell from the text which language was printed.
        exec(L("DELETE FROM CFRISORSE WHERE APP = 'E' AND CODTIT = '1' AND CODCAT = '01' AND CODRIS = '0010'"));
        exec(L("INSERT INTO CFRISORSE (APP, CODTIT, CODCAT, CODRIS, DESRISORSA, DESRISORSA__1) "
               "VALUES ('E', '1', '01', '0010', 'Imposta sugli immobili', 'Gemeindeimmobiliensteuer')"));
        exec(L("DELETE FROM CFINTERVENTI WHERE APP = 'S' AND CODTIT = '1' AND CODINT = '03'"));
        exec(L("INSERT INTO CFINTERVENTI (APP, CODTIT, CODINT, DESINT, DESINT__1) VALUES ('S', '1', '03', 'Prestazioni di servizi', "
               "'Dienstleistungen')"));
        // The budget units with their forecasts for three years. 1010020 has only zero amounts, so
        // that the "Movimentati" choice has something to drop. The two units on behalf of others
        // carry amounts found nowhere else, 7.777,00 and 8.888,00, so one that slipped into a
        // statement would show.
        const struct {
            const char *ueb, *app, *tit, *ris, *ser, *intv;
            // Amounts are whole cents: 200000 must print as 2.000,00.
            qint64 prev1, prev2, prev3;
        } units[] = {{"1010010", "E", "1", "0010", nullptr, nullptr, 200000, 210000, 220000},
                     {"1010020", "E", "1", "0020", nullptr, nullptr, 0, 0, 0},
                     {"6010010", "E", "6", "0010", nullptr, nullptr, 777700, 0, 0},
                     {"1010103", "S", "1", nullptr, "01", "03", 150000, 160000, 170000},
                     {"4010105", "S", "4", nullptr, "01", "05", 888800, 0, 0}};
        for (const auto& u : units) {
            exec(L("DELETE FROM CFANAGRAFICAUEB WHERE UEB = ?"), {L(u.ueb)});
            // Revenue units have a resource and no service or intervention, expenditure units the
            // reverse; the missing codes are bound as empty QVariants rather than as empty
            // strings.
            exec(L("INSERT INTO CFANAGRAFICAUEB (UEB, APP, CODTIT, CODCAT, CODRIS, CODSER, CODINT) VALUES (?, ?, ?, '01', ?, ?, ?)"),
                 {L(u.ueb), L(u.app), L(u.tit), u.ris ? QVariant(L(u.ris)) : QVariant(), u.ser ? QVariant(L(u.ser)) : QVariant(),
                  u.intv ? QVariant(L(u.intv)) : QVariant()});
            // Closed year, current year, variations and the fourth and fifth year are all zero, so
            // the printed amounts can only come from PREV1 to PREV3.
            exec(L("INSERT INTO CFSTAMPABILANCIOPREV (ESER, APP, UEB, ESERCHIUSO, ESERCORSO, VARAUM, VARDIM, PREV1, PREV2, PREV3, PREV4, "
                   "PREV5) VALUES (?, ?, ?, 0, 0, 0, 0, ?, ?, ?, 0, 0)"),
                 {kYear, L(u.app), L(u.ueb), u.prev1, u.prev2, u.prev3});
        }
        // a surplus of 1.000,00 and a deficit of 400,00 in the budget year
        exec(L("INSERT INTO CFDATIQUADRI (ESER, CODTIPOAVDISAV, IMPPREV, APPLI) VALUES (?, 1, 100000, 0)"), {kYear});
        // Type 5 is the deficit and type 1, above, the surplus. Both rows belong to 2025 alone, so
        // they may change the totals of the first year but not those of the next two.
        exec(L("INSERT INTO CFDATIQUADRI (ESER, CODTIPOAVDISAV, IMPPREV, APPLI) VALUES (?, 5, 40000, 0)"), {kYear});
        // expenditure by programme and by service, consolidated and development parts
        for (int prg : {1, 2})
            exec(L("INSERT INTO CFSTAMPABILSPESEPERPRG (ESER, NOMPGMITA, CODTIT, CODINT, PRG, NUMPGM, NOMPGM, TIPO, IMPCHIUSO, IMPCORSO, "
                   "IMP1, IMP2, IMP3, IMP4, IMP5) VALUES (?, 'Amministrazione', '1', '03', ?, 7, 'Amministrazione', ?, 0, 0, ?, ?, ?, 0, 0)"),
                 {kYear, prg, prg == 1 ? L("CO") : L("SV"), prg * 50000, prg * 51000, prg * 52000});
        // One row serves both the summary by service and the one by intervention: 60000, 61000 and
        // 62000 cents, that is 600,00, 610,00 and 620,00.
        exec(L("INSERT INTO CFSTAMPABILRIEPPERSER (ESER, CODSER, CODFNZ, CODTIT, CODINT, PRG, TIPO, IMPCHIUSO, IMPCORSO, IMP1, IMP2, IMP3, "
               "IMP4, IMP5) VALUES (?, '01', '01', '1', '03', 1, 'CO', 0, 0, 60000, 61000, 62000, 0, 0)"),
             {kYear});
        // the chapters of the detailed print: revenue of three years, an expenditure chapter flagged for
        // the bound fund of revenue (300,00 this year, 200,00 and 100,00 the next two)
        const struct {
            // Each chapter appears three times, once per year and with its own id, because a
            // chapter row holds one year's amount only. The revenue chapter grows by 100,00 a year
            // from 5.000,00.
            int id, year;
            const char* app;
            int cap;
            const char *ueb, *tit, *cat, *ris, *ser, *intv, *fpv;
            qint64 stanzini;
        } chapters[] = {{9201, kYear, "E", 10, "1010010", "1", "01", "0010", nullptr, nullptr, "N", 500000},
                        {9202, kYear + 1, "E", 10, "1010010", "1", "01", "0010", nullptr, nullptr, "N", 510000},
                        {9203, kYear + 2, "E", 10, "1010010", "1", "01", "0010", nullptr, nullptr, "N", 520000},
                        {9211, kYear, "S", 100, "1010103", "1", "01", nullptr, "01", "03", "S", 30000},
                        {9212, kYear + 1, "S", 100, "1010103", "1", "01", nullptr, "01", "03", "S", 20000},
                        {9213, kYear + 2, "S", 100, "1010103", "1", "01", nullptr, "01", "03", "S", 10000}};
        // the years of the print hold these chapters alone
        exec(L("DELETE FROM CFCAPITOLIPEG WHERE ESER BETWEEN ? AND ?"), {kYear, kYear + 2});
        for (const auto& c : chapters) {
            const bool revenue = L(c.app) == L("E");
            // The category code doubles as the function code for expenditure, while revenue gets
            // none. The same amount goes into STANZINI and PROPOSTA, and every chapter belongs to
            // centre 1, so restricting a print to that centre leaves its totals unchanged.
            exec(L("INSERT INTO CFCAPITOLIPEG (IDCAPITOLO, ESER, APP, CAP, ART, UEB, CODCDR, CODTIT, CODCAT, CODFNZ, CODSER, CODINT, CODRIS, "
                   "STANZINI, VARAUM, VARDIM, PROPOSTA, FLUNATANTUM, FLCOPFPLUR) VALUES (?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, ?, 'N', ?)"),
                 {c.id, c.year, L(c.app), c.cap, L(c.ueb), centre(1), L(c.tit), L(c.cat), revenue ? QVariant() : QVariant(L(c.cat)),
                  c.ser ? QVariant(L(c.ser)) : QVariant(), c.intv ? QVariant(L(c.intv)) : QVariant(), c.ris ? QVariant(L(c.ris)) : QVariant(),
                  c.stanzini, c.stanzini, L(c.fpv)});
        }
        // Starts every test in one language, whatever the options held before; a test that needs
        // two calls bilingual() itself.
        languages(false);
    }
    // MIN makes the query return exactly one row even if several centres share the number; with no
    // such centre the value is null.
    QVariant centre(int number) { return value(L("SELECT MIN(CODCDR) FROM CFCENTRIRESPONSABILITA WHERE NUMCDR = ?"), {number}); }
    // The language order is kept in three places, the option, the main connection and the session,
    // and they have to change together. The tests call this before form(), so that the form is
    // built with the new setting.
    void languages(bool two)
    {
        // Italian and German, Italian the user's
        option("ORDCOLLANG", two ? L("0S1-----") : L("--------"));
        main->Connection->setMultiLangOrd(two ? L("0S1-----0") : QString());
        session.setMultiLangOrd(two ? L("0S1-----0") : QString()); // the print data module's
        // Closing the query drops the option rows already read, so the next reader has to open it
        // again and sees the new value.
        optionsQuery->close();
    }
    void bilingual() { languages(true); }
    // The caller owns the form, which is destroyed at the end of the caller's scope. Setup() runs
    // before show().
    std::unique_ptr<TFormStampaBilPlurien> form()
    {
        auto f = std::make_unique<TFormStampaBilPlurien>();
        f->Setup(L("Bilancio Pluriennale"), L("ADMIN"));
        f->show();
        return f;
    }
    // Prints the statement (or the detailed tab's side) and hands back the job's text; empty when
    // nothing was printed. CORVAN_KEEP_PRINTS keeps the PDFs.
    QString print(TFormStampaBilPlurien& f)
    {
        // A print is recognised by the growth of the job list: if Stampa() adds nothing, the empty
        // text returned means that it printed nothing.
        const int before = int(jobs.size());
        // Message boxes of earlier prints are dropped, so a count read after this call concerns
        // this print alone.
        boxes.clear();
        f.Stampa();
        if (int(jobs.size()) == before)
            return {};
        const QString keep = qEnvironmentVariable("CORVAN_KEEP_PRINTS");
        if (!keep.isEmpty()) {
            // The job number and the template make the name, for example
            // BilPlurien-1-RptBilPlurE0.rtm.pdf for the first job of a test.
            const QString name = keep + L("/BilPlurien-%1-%2").arg(jobs.size()).arg(QFileInfo(f.UltimoTemplate()).fileName()) + L(".pdf");
            // QFile::copy does not overwrite, so a PDF kept from an earlier run has to be removed
            // first.
            QFile::remove(name);
            QFile::copy(jobs.last(), name);
        }
        // If one call produced several jobs, the text is that of the last.
        return text(int(jobs.size()) - 1);
    }
};

// Runs the six statements in one language and then again in two. The bilingual setting stays on
// after the loop, and the German-first print at the end relies on it.
TEST_F(StampaBilPlurienTest, EachStatementPrintsItsYearInOneLanguageAndInTwo)
{
    // item, what it must show
    const struct {
        int item;
        const char* file;
        // Some amounts are sums. In item 1, 1.530,00 is the second year of both programmes, 510,00
        // + 1.020,00; in item 4, 1.500,00 is their first year, 500,00 + 1.000,00. In item 5,
        // 1.900,00 is the current expenditure of 1.500,00 plus the deficit of 400,00.
        QStringList shows;
    } cases[] = {
        {0, "RptBilPlurE0.rtm", {L("Imposta sugli immobili"), L("2.000,00"), L("2.100,00"), L("2.200,00")}},
        {1, "RptBilPlurS0.rtm", {L("Amministrazione"), L("500,00"), L("1.000,00"), L("1.530,00")}},
        {2, "RptRiepSer0.rtm", {L("600,00"), L("610,00")}},
        {3, "RptRiepInt0.rtm", {L("600,00")}},
        {4, "RptRiepPrg0.rtm", {L("Amministrazione"), L("1.500,00")}},
        {5, "RptRiepTit0.rtm", {L("Spese correnti"), L("1.500,00"), L("1.900,00")}},
    };
    for (bool two : {false, true}) {
        if (two)
            bilingual();
        for (const auto& c : cases) {
            // The two traces put the item and the language pass into any failure message, since
            // all twelve prints share the same checks.
            SCOPED_TRACE(c.item);
            SCOPED_TRACE(two);
            auto f = form();
            f->RGStampa->SetItemIndex(c.item);
            EXPECT_EQ(f->TemplateName(), L(c.file));
            const QString t = print(*f);
            ASSERT_FALSE(t.isEmpty()) << lastText().toStdString();
            EXPECT_EQ(boxes.count(), 0) << lastText().toStdString();
            EXPECT_TRUE(f->UltimoTemplate().contains(two ? L("Report Bilingue") : L("Report/"))) << f->UltimoTemplate().toStdString();
            for (const QString& s : c.shows)
                EXPECT_TRUE(t.contains(s)) << s.toStdString() << "\n" << t.toStdString();
            // every amount prints in euros, none as its cents
            EXPECT_FALSE(t.contains(L("50.000,00"))) << t.toStdString();
            // The statements show three years in both passes, unlike the cover, which spans five
            // in two languages.
            EXPECT_TRUE(t.contains(L("2025 - 2027"))) << t.toStdString();
        }
    }
    // German first: the German texts lead and both are printed
    auto f = form();
    // '1' is the German side, the same digit as in the __1 columns that hold the German
    // descriptions.
    f->SetPrintLanguage(QLatin1Char('1'));
    const QString t = print(*f);
    EXPECT_TRUE(t.contains(L("Gemeindeimmobiliensteuer"))) << t.toStdString();
    EXPECT_TRUE(t.contains(L("Imposta sugli immobili"))) << t.toStdString();
}

TEST_F(StampaBilPlurienTest, RevenueLeavesOutServicesOnBehalfOfOthersAndAddsTheSurplus)
{
    // A new form stands on item 0, the revenue statement, so the first print needs no selection.
    auto f = form();
    const QString t = print(*f);
    // title 6 and its 7.777,00 are not in the statement, the surplus of 1.000,00 is
    EXPECT_FALSE(t.contains(L("7.777,00"))) << t.toStdString();
    EXPECT_FALSE(t.contains(L("servizi per conto di terzi"))) << t.toStdString();
    EXPECT_TRUE(t.contains(L("1.000,00"))) << t.toStdString();
    // the general total of the budget year: 2.000,00 + 1.000,00
    EXPECT_TRUE(t.contains(L("3.000,00"))) << t.toStdString();
    // Item 5 is the expenditure by title, where the same exclusion must keep out title 4 and its
    // 8.888,00.
    f->RGStampa->SetItemIndex(5);
    const QString s = print(*f);
    EXPECT_FALSE(s.contains(L("8.888,00"))) << s.toStdString();
    // 1.500,00 and the deficit of 400,00
    EXPECT_TRUE(s.contains(L("1.900,00"))) << s.toStdString();
}

TEST_F(StampaBilPlurienTest, MovimentatiDropsEmptyRevenueAndIsTheRevenueStatementsOnly)
{
    auto f = form();
    // Index 1 prints every unit, index 0 only those with amounts. 1010020, all zeros, is therefore
    // in the first print and gone from the second, while 1010010 stays with its 2.000,00.
    f->RGMov->SetItemIndex(1);
    const QString all = print(*f);
    EXPECT_TRUE(all.contains(L("1010020"))) << all.toStdString();
    f->RGMov->SetItemIndex(0);
    const QString moved = print(*f);
    EXPECT_FALSE(moved.contains(L("1010020"))) << moved.toStdString();
    EXPECT_TRUE(moved.contains(L("1010010"))) << moved.toStdString();
    // Items 1 to 5 are the expenditure statements: there the choice is disabled and reads 0, and
    // it is enabled again on returning to item 0.
    for (int item = 1; item < 6; ++item) {
        f->RGStampa->SetItemIndex(item);
        EXPECT_FALSE(f->RGMov->isEnabled()) << item;
        EXPECT_EQ(f->RGMov->ItemIndex(), 0) << item;
    }
    f->RGStampa->SetItemIndex(0);
    EXPECT_TRUE(f->RGMov->isEnabled());
}

TEST_F(StampaBilPlurienTest, TheSpecialStatuteBodyPrintsItsOwnTemplates)
{
    // The pass without the option has to come first: once INDSTATSPECIALE is set it stays set for
    // the rest of the test, and the empty pass does not clear it.
    for (const char* ind : {"", "1"}) {
        SCOPED_TRACE(ind);
        if (*ind)
            option("INDSTATSPECIALE", L(ind));
        // Makes the form read the options afresh; otherwise rows read earlier could hide the new
        // value.
        optionsQuery->close();
        auto f = form();
        // The special statute changes the digit that ends the template name, from E0 to E1.
        EXPECT_EQ(f->TemplateName(), *ind ? L("RptBilPlurE1.rtm") : L("RptBilPlurE0.rtm"));
        const QString t = print(*f);
        EXPECT_EQ(QFileInfo(f->UltimoTemplate()).fileName(), f->TemplateName());
        EXPECT_TRUE(t.contains(*ind ? L("provincia autonoma") : L("regione"))) << t.toStdString();
    }
}

TEST_F(StampaBilPlurienTest, TheCoverSpansThreeYearsOrFiveInTwoLanguages)
{
    for (bool two : {false, true}) {
        SCOPED_TRACE(two);
        if (two)
            bilingual();
        auto f = form();
        f->RGStampa->SetItemIndex(1);
        f->Stampa(); // the cover goes to the device of the last print
        // Counted after the statement has been printed, so this number is also the index of the
        // cover's job.
        const int before = int(jobs.size());
        ASSERT_TRUE(f->StampaCopertina()) << lastText().toStdString();
        ASSERT_EQ(int(jobs.size()), before + 1);
        const QString t = text(before);
        EXPECT_TRUE(t.contains(two ? L("2025 - 2029") : L("2025 - 2027"))) << t.toStdString();
        EXPECT_TRUE(t.contains(L("Parte II - Spesa"))) << t.toStdString();
        // Compares two booleans: the German heading must be there in two languages and must be
        // missing in one.
        EXPECT_EQ(t.contains(L("II. Teil - Ausgaben")), two) << t.toStdString();
        EXPECT_TRUE(firstPageInked(before));
    }
}

TEST_F(StampaBilPlurienTest, DetailedRevenueTotalsAddTheSurplusAndTheBoundFund)
{
    auto f = form();
    // The current tab decides what Stampa() and TemplateName() work on; the detailed tab starts on
    // the revenue side.
    f->PGBilPrev->setCurrentWidget(f->TSBilDettCap);
    EXPECT_EQ(f->TemplateName(), L("RptBilPlurDettCapE.rtm"));
    const QString t = print(*f);
    ASSERT_FALSE(t.isEmpty()) << lastText().toStdString();
    EXPECT_TRUE(t.contains(L("5.000,00"))) << t.toStdString();
    EXPECT_TRUE(t.contains(L("5.100,00"))) << t.toStdString();
    // the budget year: 5.000,00 + surplus 1.000,00 + bound fund 300,00; the next: 5.100,00 + 200,00
    EXPECT_TRUE(t.contains(L("6.300,00"))) << t.toStdString();
    // The third year comes to the same figure, 5.200,00 + 100,00, so 5.300,00 stands for either of
    // the later years.
    EXPECT_TRUE(t.contains(L("5.300,00"))) << t.toStdString();
    EXPECT_TRUE(t.contains(L("2025 - 2027"))) << t.toStdString();
    // one language at a time: German from its own folder, with the same totals
    bilingual();
    // A second form is opened because the first was built while the print had one language only.
    auto g = form();
    g->PGBilPrev->setCurrentWidget(g->TSBilDettCap);
    g->SetPrintLanguage(QLatin1Char('1'));
    const QString d = print(*g);
    EXPECT_TRUE(g->UltimoTemplate().contains(L("Report__1/"))) << g->UltimoTemplate().toStdString();
    EXPECT_TRUE(d.contains(L("Mehrjahreshaushaltsplan nach Kapiteln"))) << d.toStdString();
    EXPECT_TRUE(d.contains(L("6.300,00"))) << d.toStdString();
}

TEST_F(StampaBilPlurienTest, TheDetailedTabsCentreComboAndCodeGoTogetherIntoTheHeading)
{
    auto f = form();
    f->PGBilPrev->setCurrentWidget(f->TSBilDettCap);
    TFramDettCap* d = f->TSBilDettCap;
    // The combo keeps the centre's code as item data. Row 0 is the entry without restriction, so a
    // listed centre must be found beyond it.
    const int row = d->LkpCDR->findData(L("1"));
    ASSERT_GT(row, 0) << "the centres are listed";
    d->LkpCDR->setCurrentIndex(row);
    EXPECT_EQ(d->EdtCdR->GetText(), L("1")) << "the combo writes its code into the edit";
    const QString t = print(*f);
    ASSERT_FALSE(t.isEmpty()) << lastText().toStdString();
    // on the page heading and again on the summary's
    EXPECT_GE(t.count(L("CENTRO DI RESP.: 1 - ")), 2) << t.toStdString();
    // The total is the same as without a centre because all the seeded chapters belong to centre
    // 1.
    EXPECT_TRUE(t.contains(L("6.300,00"))) << t.toStdString();
    // another side starts from no restriction
    d->RGAppartenenza->SetItemIndex(1);
    // Changing side must clear the edit and the combo together, or one of them would still name a
    // centre that the other no longer shows.
    EXPECT_TRUE(d->EdtCdR->GetText().isEmpty());
    EXPECT_EQ(d->LkpCDR->currentIndex(), 0);
}

TEST_F(StampaBilPlurienTest, TheDetailedExpenditureLeavesTheOfficialRevenueItsSurplus)
{
    auto f = form();
    // The revenue statement is printed before and after the detailed expenditure and the two texts
    // are compared whole, so anything the detailed print left changed in the shared data would
    // show up as a difference.
    const QString alone = print(*f);
    f->PGBilPrev->setCurrentWidget(f->TSBilDettCap);
    f->TSBilDettCap->RGAppartenenza->SetItemIndex(1);
    const QString detail = print(*f);
    ASSERT_FALSE(detail.isEmpty()) << lastText().toStdString();
    // the deficit of the year in the detailed expenditure: 300,00 + 400,00
    EXPECT_TRUE(detail.contains(L("700,00"))) << detail.toStdString();
    f->PGBilPrev->setCurrentWidget(f->TSStampa);
    f->RGStampa->SetItemIndex(0);
    const QString after = print(*f);
    EXPECT_TRUE(after.contains(L("3.000,00"))) << after.toStdString();
    EXPECT_EQ(after, alone);
}

TEST_F(StampaBilPlurienTest, AFailedPreparingCallPrintsNothingAndSaysWhy)
{
    auto f = form();
    {
        // The spy makes the preparing function return 0 for as long as it lives. Each refusal has
        // its own block, so the first is over before the second begins.
        corvan::budget::testing::CallSpy refused({{"PKCONTSTAMPA", "fnVwPRNRiepPerPrg"}}, 0);
        f->RGStampa->SetItemIndex(4);
        EXPECT_TRUE(print(*f).isEmpty());
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(lastText(), L("Operazione non consentita."));
    }
    {
        corvan::budget::testing::CallSpy refused({{"pkContStampa", "fnVwPRNBilDettCap"}}, 0);
        f->PGBilPrev->setCurrentWidget(f->TSBilDettCap);
        EXPECT_TRUE(print(*f).isEmpty());
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(lastText(), L("Operazione non consentita."));
    }
    // nothing of the refused prints is left open for the next one
    EXPECT_EQ(jobs.size(), 0);
    // A query left open by a refused print could hand its old rows to the next one, so both the
    // detailed query and the statements' query must be closed.
    EXPECT_FALSE(f->QVwPRNBilDettCap->active());
    EXPECT_FALSE(f->Stampe()->active());
}

TEST_F(StampaBilPlurienTest, AnEmptyYearIsRefusedAndAYearWithoutRowsFindsNoData)
{
    auto f = form();
    EXPECT_EQ(f->EdtEsercizio->currentText(), QString::number(kYear));
    f->EdtEsercizio->setCurrentText(QString());
    boxes.clear();
    // The button is clicked instead of calling print(), so the boxes are cleared by hand before
    // each click.
    f->BtnStampa->click();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().caption, L("Errore"));
    EXPECT_EQ(lastText(), L("Attenzione anno di pluriennale non valido, o anno non presente"));
    EXPECT_EQ(jobs.size(), 0);
    // 2030 is a valid year for which nothing was seeded, so the answer is the message about
    // missing data and not the one about the year.
    f->EdtEsercizio->setCurrentText(QString::number(kYear + 5));
    boxes.clear();
    f->BtnStampa->click();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(lastText(), L("Dati non trovati"));
    EXPECT_EQ(jobs.size(), 0);
}

} // namespace

namespace {

// The classification module is shared and counted by references. The print form may use it while
// it lives but has to give back just what it took, leaving the host's instance and open queries as
// they were.
TEST_F(StampaBilPlurienTest, TheHostFormsDataModulesStayInUseAfterThePrint)
{
    // the forecast preparation form holds the classification module with its centres open
    TDMTabBase* host = TDMTabBase::Acquire();
    host->CfCentriResp->open();
    const int references = TDMTabBase::References();
    {
        // The inner block destroys the form before the references are compared, since it may hold
        // its own while it exists.
        auto f = form();
        EXPECT_FALSE(print(*f).isEmpty()) << lastText().toStdString();
    }
    EXPECT_EQ(TDMTabBase::Instance(), host);
    EXPECT_EQ(TDMTabBase::References(), references);
    EXPECT_TRUE(host->CfCentriResp->active());
    EXPECT_FALSE(host->CfServizi->active()); // what the print opened for itself it closed
    host->CfCentriResp->close();
    TDMTabBase::Release();
}

} // namespace
