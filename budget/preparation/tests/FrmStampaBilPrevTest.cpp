// The annual budget print on a small generated year: each official statement printed to PDF and read
// back, in one language and in both language orders of a bilingual body, whose statements print each
// description in Italian and in German; "Movimentati"; the surplus and deficit in the grand totals;
// the differential results' parameters stored per year; the special statute's delegated functions;
// the customer layout by schema user; the budget detailed by chapter with its restrictions, which
// leaves the official totals as they were; a refused preparing call prints nothing.

#include "budget/preparation/FramDettCap.h"
#include "budget/preparation/FrmStampaBilPrev.h"
#include "budget/preparation/tests/BudgetPrintFixture.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <algorithm>

using namespace corvan;
using namespace corvan::budget;

namespace {

// Decodes literals as UTF-8. The accented text the tests look for ("è finanziata") would not match
// the text read back from the PDF if its bytes were taken for another encoding.
QString L(const char* s) { return QString::fromUtf8(s); }

// One budget unit with its amounts in cents, so 30000 prints as 300,00. For APP "E" the ris value
// goes to CODRIS, and CODSER and CODINT stay null; for "S" it goes to CODSER, with in as CODINT.
// The expected totals in the tests are literals worked out from this table, so a changed amount
// here means changing them too.
struct Unit {
    const char *ueb, *app, *tit, *cat, *ris, *in;
    qint64 closed, current, prev1, prev2;
};
// revenue titles 1 and 3, a unit with nothing in it; expenditure titles 1 and 2
constexpr Unit kUnits[] = {
    {"B.E1", "E", "1", "01", "0010", nullptr, 10000, 20000, 30000, 31000},
    {"B.E2", "E", "1", "02", "0060", nullptr, 0, 0, 45000, 0},
    {"B.E3", "E", "3", "01", "0400", nullptr, 0, 0, 25000, 0},
    {"B.E9", "E", "3", "02", "0450", nullptr, 0, 0, 0, 0},
    {"B.S1", "S", "1", "01", "02", "01", 0, 0, 40000, 0},
    {"B.S2", "S", "1", "01", "02", "03", 0, 0, 60000, 0},
    {"B.S3", "S", "2", "04", "02", "01", 0, 0, 20000, 0},
};

// Builds the year through the application's own stored calls, then overwrites the generated
// amounts with the figures of kUnits. The tests can so compare printed totals with fixed text
// while the rows keep the structure that the calls gave them.
class StampaBilPrevTest : public corvan::budget::testing::BudgetPrintTest {
protected:
    // The order matters: options and master data first, then the chapters, then the two stored
    // calls that work on them, and last the amounts. A failed ASSERT leaves this method at once,
    // and GoogleTest then skips the test body.
    void SetUp() override
    {
        corvan::budget::testing::BudgetPrintTest::SetUp();
        // The approved budget is that of the year before, which makes the test year the one being
        // prepared.
        option("ANNOAPPBIL", QString::number(year - 1));
        // one language unless a test asks for two
        option("ORDCOLLANG", L("--------"));
        // The language order is held by the connection as well as in the options, so both are
        // reset; bilingual() later has to change both again.
        main->Connection->setMultiLangOrd(QString());
        // A centre has two numbers: CODCDR (9801) is the one that chapters refer to, NUMCDR (81)
        // is the one the tests type into the form and find in the captions.
        for (const auto& [resp, numcdr, codcdr] : {std::tuple{"0081", 81, 9801}, std::tuple{"0082", 82, 9802}}) {
            exec(L("INSERT INTO CFRESPONSABILI (CODRESP, DESRESP) VALUES (?, ?)"), {L(resp), L("Responsabile ") + L(resp)});
            exec(L("INSERT INTO CFDESCENTRIRESP (NUMCDR, DESCDR) VALUES (?, ?)"), {numcdr, L("Centro %1").arg(numcdr)});
            exec(L("INSERT INTO CFCENTRIRESPONSABILITA (CODCDR, NUMCDR, CODRESP) VALUES (?, ?, ?)"), {codcdr, numcdr, L(resp)});
        }
        // Chapters are numbered from 500 in the order of kUnits, all with article 1, so B.E1
        // becomes chapter 500/1, which the detailed print is searched for.
        int id = 97001, cap = 500;
        for (const Unit& u : kUnits) {
            const bool revenue = *u.app == 'E';
            exec(L("INSERT INTO CFANAGRAFICAUEB (UEB, APP, CODTIT, CODCAT, CODRIS, CODSER, CODINT) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                 {L(u.ueb), L(u.app), L(u.tit), L(u.cat), revenue ? QVariant(L(u.ris)) : QVariant(), revenue ? QVariant() : QVariant(L(u.ris)),
                  revenue ? QVariant() : QVariant(L(u.in))});
            // the chapter of the unit in the budget year, under the first centre for the first two units
            exec(L("INSERT INTO CFCAPITOLIPEG (IDCAPITOLO, ESER, APP, CAP, ART, UEB, CODCDR, CODTIT, CODCAT, CODRIS, CODSER, CODINT, "
                   "STANZINI, VARAUM, VARDIM, TMSLOCK) VALUES (?, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 'T')"),
                 {id++, year, L(u.app), cap++, L(u.ueb), id <= 97002 || L(u.ueb) == L("B.S1") ? QVariant(9801) : QVariant(9802), L(u.tit),
                  L(u.cat), revenue ? QVariant(L(u.ris)) : QVariant(), revenue ? QVariant() : QVariant(L(u.ris)),
                  revenue ? QVariant() : QVariant(L(u.in)), u.prev1});
        }
        // Generates the budget from the chapters just inserted. It has to run before the
        // preparation of the print, and both before the UPDATE below, which can change only rows
        // that already exist.
        QStringList generate{QString::number(year), L("N"), L("E"), GetSessionCode()};
        ASSERT_TRUE(CallStoredFunction(proc, L("PkContPeg"), L("fnGenerazioneBilancioDaPEG"), generate)) << lastText().toStdString();
        QStringList prepare{QString::number(year), L("S"), GetSessionCode()};
        ASSERT_TRUE(CallStoredFunction(proc, L("PkContPeg"), L("fnPrnBilancioPrev"), prepare)) << lastText().toStdString();
        // Replaces the generated amounts unit by unit. With VARAUM, VARDIM and PREV3 at zero,
        // anything the totals show in the increase column comes from the surplus or deficit
        // inserted below.
        for (const Unit& u : kUnits)
            exec(L("UPDATE CFSTAMPABILANCIOPREV SET ESERCHIUSO = ?, ESERCORSO = ?, VARAUM = 0, VARDIM = 0, PREV1 = ?, PREV2 = ?, PREV3 = 0, "
                   "IMPCASSA = 777 WHERE ESER = ? AND UEB = ?"),
                 {u.closed, u.current, u.prev1, u.prev2, year, L(u.ueb)});
        // a surplus of 50,00 and a deficit of 25,00 in the budget year
        exec(L("INSERT INTO CFDATIQUADRI (ESER, CODTIPOAVDISAV, IMPPREV, APPLI) VALUES (?, 1, 5000, 0)"), {year});
        // The deficit reaches the expenditure total twice: 25,00 in the increase column and again
        // within the forecast, 400,00 + 600,00 + 200,00 + 25,00 = 1.225,00.
        exec(L("INSERT INTO CFDATIQUADRI (ESER, CODTIPOAVDISAV, IMPPREV, APPLI) VALUES (?, 5, 2500, 0)"), {year});
        // Closing drops the rows the query holds, so that the options written above are read when
        // it is next opened. The tests that change an option afterwards close it again for the
        // same reason.
        optionsQuery->close();
        // Forgets any message raised during the preparation, since the tests count the boxes of
        // their own prints.
        boxes.clear();
    }
    // Switches the body to two languages, undoing the single language of SetUp. The option, the
    // main connection and the session each hold the order, so all three are set. Call it before
    // form(), as the tests do, so that the form opens on the new setting.
    void bilingual()
    {
        option("ORDCOLLANG", L("0S1-----"));
        main->Connection->setMultiLangOrd(L("0S1-----0"));
        session.setMultiLangOrd(L("0S1-----0")); // the print data module's
        optionsQuery->close();
    }
    // The caller owns the form. It is really shown, because isVisible() on a child such as
    // PnlRisDiff stays false while its window is hidden.
    std::unique_ptr<TFormStampaBilPrev> form()
    {
        auto f = std::make_unique<TFormStampaBilPrev>();
        f->Setup(L("Bilancio di previsione"), L("ADMIN"));
        f->show();
        f->SetEsercizio(QString::number(year));
        return f;
    }
    // The text of the last print job with its spaces made single.
    QString last()
    {
        // Only spaces and tabs are squeezed; line breaks stay, so that tests can split the text
        // and check what shares a line. Without jobs the result is an empty string.
        return jobs.isEmpty() ? QString() : text(int(jobs.size()) - 1).replace(QRegularExpression(L("[ \\t]+")), L(" "));
    }
    // Fixed once per test object, before SetUp runs, so rows, options and form agree on it. In
    // 2030, for instance, it is 2039 and the approved year 2038.
    const int year = QDate::currentDate().year() + 9;
};

// Prints the revenue twice, with item 1 and item 0 of RGMov. B.E9 has zero in all its amounts, so
// it may come and go while the grand total stays the same in both passes.
TEST_F(StampaBilPrevTest, RevenueStatementAddsTheSurplusAndMovedDropsEmptyUnits)
{
    const struct {
        int mov;
        bool withEmpty;
    } cases[] = {{1, true}, {0, false}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.mov);
        jobs.clear();
        auto f = form();
        f->RGMov->SetItemIndex(k.mov);
        f->RGStampa->SetItemIndex(0);
        ASSERT_TRUE(f->Stampa()) << lastText().toStdString();
        EXPECT_EQ(boxes.count(), 0) << lastText().toStdString();
        const QString t = last();
        EXPECT_TRUE(t.contains(L("PARTE I - ENTRATA"))) << t.toStdString();
        EXPECT_TRUE(t.contains(L("B.E1")) && t.contains(L("B.E3")));
        EXPECT_EQ(t.contains(L("B.E9")), k.withEmpty) << "a unit whose amounts add to nothing";
        // 300 + 450 + 250 of the titles, and 50 of surplus
        EXPECT_TRUE(t.contains(L("TOTALE GENERALE DELL'ENTRATA 100,00 200,00 50,00 0,00 1.050,00"))) << t.toStdString();
        EXPECT_TRUE(t.contains(L("Avanzo di Amministrazione di cui :")));
        // every page's header names the year, the first one too
        EXPECT_EQ(t.count(L("Esercizio %1").arg(year)), t.count(L("Pagina "))) << t.toStdString();
    }
}

// Covers statements that print and statements that find no rows. Item 1 produces two jobs, and as
// last() reads the final one, its expected text has to be in the second.
TEST_F(StampaBilPrevTest, EveryStatementPrintsItsTotals)
{
    const struct {
        int item;
        int jobs;
        const char* expected;
    } cases[] = {
        {4, 1, "TOTALE GENERALE DELLA SPESA 0,00 0,00 25,00 0,00 1.225,00"},
        {1, 2, "RIEPILOGO GENERALE DELLA SPESA"},
        {2, 1, "TOTALE COMPLESSIVO ENTRATE"},
        {5, 0, nullptr},
        {6, 0, nullptr},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.item);
        jobs.clear();
        boxes.clear();
        auto f = form();
        f->RGStampa->SetItemIndex(k.item);
        // The result is not asserted because the loop also holds items that print nothing; the
        // number of jobs tells the two outcomes apart.
        f->Stampa();
        EXPECT_EQ(jobs.size(), k.jobs) << lastText().toStdString();
        if (k.expected) {
            EXPECT_TRUE(last().contains(L(k.expected))) << last().toStdString();
        }
        if (!k.jobs) {
            ASSERT_EQ(boxes.count(), 1);
            EXPECT_EQ(lastText(), L("Dati non trovati"));
        }
    }
}

TEST_F(StampaBilPrevTest, BilingualStatementsFollowTheLanguageOrder)
{
    bilingual();
    // Starts at -1, which equals neither 0 nor 1, so the first comparison passes. Order 0 then
    // leaves 1 here and order 1 must give 0. A second line with the heading in the same print
    // would repeat the value and fail, so the heading has to appear on one line per print.
    int previous = -1;
    for (int order = 0; order < 2; ++order) {
        SCOPED_TRACE(order);
        jobs.clear();
        auto f = form();
        (order ? f->Tedesco : f->Italiano)->trigger();
        f->RGStampa->SetItemIndex(0);
        ASSERT_TRUE(f->Stampa()) << lastText().toStdString();
        EXPECT_TRUE(f->TemplatePathUsed().contains(L("Report Bilingue"))) << f->TemplatePathUsed().toStdString();
        const QString t = last();
        EXPECT_TRUE(t.contains(L("RIEPILOGO DEI TITOLI")) && t.contains(L("ZUSAMMENFASSUNG DER TITEL"))) << t.toStdString();
        // side by side: the first language on the left
        for (const QString& line : t.split(QLatin1Char('\n')))
            if (line.contains(L("RIEPILOGO DEI TITOLI"))) {
                const bool italianFirst = line.indexOf(L("RIEPILOGO")) < line.indexOf(L("ZUSAMMENFASSUNG"));
                EXPECT_EQ(italianFirst, order == 0) << line.toStdString();
                EXPECT_NE(int(italianFirst), previous);
                previous = int(italianFirst);
            }
    }
}

TEST_F(StampaBilPrevTest, BilingualStatementsPrintEveryDescriptionInBothLanguages)
{
    bilingual();
    // the German versions of the fixture's descriptions (the kinds of surplus have theirs)
    const struct {
        const char *table, *column, *where, *german;
    } versions[] = {
        {"CFTITOLI", "DESTIT", "APP = 'E' AND CODTIT = '1'", "Steuereinnahmen"},
        {"CFCATEGORIE", "DESCAT", "APP = 'E' AND CODTIT = '1' AND CODCAT = '01'", "Steuern"},
        {"CFRISORSE", "DESRISORSA", "APP = 'E' AND CODRIS = '0010'", "Gemeindeimmobiliensteuer"},
        {"CFTITOLI", "DESTIT", "APP = 'S' AND CODTIT = '1'", "Laufende Ausgaben"},
        {"CFCATEGORIE", "DESCAT", "APP = 'S' AND CODTIT = '1' AND CODCAT = '01'", "Allgemeine Verwaltung"},
        {"CFSERVIZI", "DESSER", "APP = 'S' AND CODTIT = '1' AND CODCAT = '01' AND CODSER = '02'", "Generalsekretariat"},
        {"CFINTERVENTI", "DESINT", "APP = 'S' AND CODTIT = '1' AND CODINT = '01'", "Personalausgaben"},
    };
    // The German version of a description lives in the column of the same name with the suffix
    // __1. The update comes before any form is opened, so all the cases below print the same
    // descriptions.
    for (const auto& v : versions)
        exec(L("UPDATE %1 SET %2__1 = ? WHERE %3").arg(L(v.table), L(v.column), L(v.where)), {L(v.german)});
    using Pairs = std::vector<std::pair<const char*, const char*>>;
    const Pairs revenue{{"Entrate tributarie", "Steuereinnahmen"},
                        {"Imposte", "Steuern"},
                        {"Imposta municipale propria", "Gemeindeimmobiliensteuer"},
                        {"Totale Categoria", ".Kategorie insgesamt"},
                        {"Vincolato", "Zweckgebunden"}};
    // the title's summary by category; the customer's sums go by the title and category in the unit's
    // code, which the fixture's codes ("B.E1") do not carry
    Pairs revenueByCategory = revenue;
    revenueByCategory.push_back({"Categoria 01", "Kategorie 01"});
    const Pairs spending{{"Spese correnti", "Laufende Ausgaben"},
                         {"Funzioni generali di", "Allgemeine Verwaltung"},
                         {"Segreteria generale", "Generalsekretariat"},
                         {"Personale", "Personalausgaben"}};
    // Each case names a statement, the layout and the texts to find. For item 3 the pairs in
    // together are two halves of one sentence in the same language, and those in apart set Italian
    // against German: there the languages stand one below the other, not side by side.
    const struct {
        int item;
        bool customer;
        Pairs together; // on one line, the Italian before the German
        Pairs apart;    // each on a line of its own
    } cases[] = {
        {0, false, revenueByCategory, {}},
        {0, true, revenue, {}},
        {4, false, spending, {}},
        {4, true, spending, {}},
        {1,
         false,
         {{"TITOLO 1 - Spese correnti", "TITEL 1 - Laufende Ausgaben"},
          {"FUNZIONE 01 - Funzioni generali", "FUNKTION 01 - Allgemeine Verwaltung"},
          {"02 Segreteria generale", "02 Generalsekretariat"}},
         {{"Personale", "Personalausgaben"}}},
        {2, false, {{"Entrate tributarie", "Steuereinnahmen"}, {"Spese correnti", "Laufende Ausgaben"}}, {}},
        {3,
         false,
         {{"* La differenza di -250,00", "è finanziata con le seguenti voci:"}, {"* Der Unterschied von -250,00", "wird so finanziert:"}},
         {{"La differenza di", "Der Unterschied von"}, {"è finanziata", "wird so finanziert"}}},
    };
    // Kept so that the real user can be put back after each form is opened.
    const QString user = BudgetSession()->userName();
    for (const auto& k : cases) {
        SCOPED_TRACE(QStringLiteral("%1%2").arg(k.item).arg(k.customer ? " customer" : "").toStdString());
        jobs.clear();
        // the customer's layout goes by the schema user of the form's opening
        BudgetSession()->setUserName(k.customer ? L("duridavodav") : user);
        auto f = form();
        // Restored at once, before any ASSERT could leave the test with the changed name still on
        // the session. The form keeps the variant it chose while opening, as the next line
        // confirms.
        BudgetSession()->setUserName(user);
        ASSERT_EQ(f->VarianteCliente(), k.customer);
        f->RGStampa->SetItemIndex(k.item);
        ASSERT_TRUE(f->Stampa()) << lastText().toStdString();
        EXPECT_TRUE(f->TemplatePathUsed().contains(L("Report Bilingue"))) << f->TemplatePathUsed().toStdString();
        QStringList lines;
        // Gathers the lines of all the jobs, unlike last(), because a statement may be printed in
        // more than one: the summary of item 1 takes two.
        for (int j = 0; j < jobs.size(); ++j)
            lines << text(j).replace(QRegularExpression(L("[ \\t]+")), L(" ")).split(QLatin1Char('\n'));
        const QString all = lines.join(QLatin1Char('\n'));
        // One matching line is enough. The search for the second text starts where the first one
        // ends, so the same words in the opposite order do not count.
        for (const auto& [it, de] : k.together) {
            const QString first = L(it), second = L(de);
            const bool found = std::any_of(lines.cbegin(), lines.cend(), [&](const QString& l) {
                const qsizetype at = l.indexOf(first);
                return at >= 0 && l.indexOf(second, at + first.size()) > 0;
            });
            EXPECT_TRUE(found) << it << " | " << de << "\n" << all.toStdString();
        }
        // Both texts must be printed somewhere, but no single line may hold the two together.
        for (const auto& [one, other] : k.apart) {
            EXPECT_TRUE(all.contains(L(one)) && all.contains(L(other))) << all.toStdString();
            for (const QString& l : std::as_const(lines))
                EXPECT_FALSE(l.contains(L(one)) && l.contains(L(other))) << l.toStdString();
        }
    }
}

// The first form lives in its own block and is destroyed before the second is opened, so the
// values found later can only come from the database.
TEST_F(StampaBilPrevTest, DifferentialResultsParametersAreStoredPerYearAndReloaded)
{
    option("SIGLATIPOENTE", L("C"));
    optionsQuery->close();
    {
        auto f = form();
        f->RGStampa->SetItemIndex(3);
        // The button asks for the parameters before printing and BtnOk then prints. Stampa()
        // called directly, as in the bilingual test, goes straight to the print.
        f->BtnStampa->click();
        ASSERT_TRUE(f->PnlRisDiff->isVisible()) << "the parameters come first";
        EXPECT_TRUE(jobs.isEmpty());
        f->EdtCapitale->SetText(L("120,00"));
        f->EdtPercentuale->SetText(L("12,50"));
        f->EdtMutuo->SetText(L("7,00"));
        f->BtnOk->click();
        EXPECT_FALSE(f->PnlRisDiff->isVisible());
        ASSERT_EQ(jobs.size(), 1) << lastText().toStdString();
        const QString t = last();
        EXPECT_TRUE(t.contains(L("Entrate titolo I - II - III"))) << t.toStdString();
        EXPECT_TRUE(t.contains(L("(12,50 %)"))) << t.toStdString();
    }
    // The amounts are stored in cents: 120,00 becomes 12000 and 7,00 becomes 700. The percentage
    // is checked on the printed page instead.
    EXPECT_EQ(value(L("SELECT IMPQUOTACAPIT || '|' || IMPMUTUO FROM CFRISULTATIDIFF WHERE ESER = ?"), {year}), L("12000|700"));
    auto f = form();
    f->RGStampa->SetItemIndex(3);
    f->BtnAnteprima->click();
    // GetValue4 counts in ten-thousandths, so 120,00 reads 1200000, a hundred times the stored
    // cents.
    EXPECT_EQ(f->EdtCapitale->GetValue4(), 1200000) << "read again from the stored row";
    EXPECT_EQ(f->EdtMutuo->GetValue4(), 70000);
    f->BtnCancella->click();
    // The one job is the print of the first form; jobs is not cleared in between.
    EXPECT_TRUE(jobs.size() == 1) << "cancel prints nothing";
}

TEST_F(StampaBilPrevTest, RefusedPreparationPrintsNothingAndSaysWhy)
{
    // Set up after SetUp has made its own stored calls, so the year is prepared normally and just
    // the calls made by the forms below are refused.
    corvan::budget::testing::CallSpy spy({{"PkContPEG", "fnPrnRiepBilPrevS"}, {"PKCONTSTAMPA", "fnVwPRNQuaGenRias"}, {"pkContStampa", "fnVwPRNBilDettCap"}},
                                         0);
    // The value -1 is no statement: it selects the second page, the budget by chapter, which has a
    // preparing call of its own.
    for (int item : {1, 2, -1}) {
        SCOPED_TRACE(item);
        jobs.clear();
        boxes.clear();
        auto f = form();
        if (item < 0)
            f->PGBilPrev->setCurrentIndex(1);
        else
            f->RGStampa->SetItemIndex(item);
        EXPECT_FALSE(f->Stampa());
        EXPECT_TRUE(jobs.isEmpty());
        EXPECT_EQ(lastText(), L("Operazione non consentita."));
    }
}

// The option is written before the form opens, because the caption of item 5 is checked right
// after opening. The template name follows the selection without any print.
TEST_F(StampaBilPrevTest, SpecialStatuteAndCustomerVariant)
{
    option("INDSTATSPECIALE", L("1"));
    optionsQuery->close();
    {
        auto f = form();
        EXPECT_EQ(f->RGStampa->ItemButton(5)->text(), L("Funzioni delegate dalla provincia autonoma"));
        f->RGStampa->SetItemIndex(5);
        EXPECT_EQ(f->TemplateName(), L("RptFunDelMorvento.rtm"));
        EXPECT_FALSE(f->VarianteCliente());
    }
    const QString user = BudgetSession()->userName();
    BudgetSession()->setUserName(L("duridavodav"));
    auto f = form();
    // The name is needed just while the form opens; the print below runs under the usual user and
    // still has the customer's layout.
    BudgetSession()->setUserName(user);
    EXPECT_TRUE(f->VarianteCliente());
    f->RGStampa->SetItemIndex(0);
    EXPECT_EQ(f->TemplateName(), L("RptBilPrevEpELNO.rtm"));
    jobs.clear();
    ASSERT_TRUE(f->Stampa()) << lastText().toStdString();
    EXPECT_TRUE(last().contains(L("PREVISIONI DI CASSA"))) << last().toStdString();
}

// One form is used throughout, so whatever the detailed prints leave behind in the form or the
// data would show in the final official print, which must equal the first one character by
// character.
TEST_F(StampaBilPrevTest, DetailedPrintByChapterKeepsTheOfficialTotals)
{
    auto f = form();
    f->RGStampa->SetItemIndex(0);
    ASSERT_TRUE(f->Stampa());
    const QString alone = last();
    f->PGBilPrev->setCurrentIndex(1);
    f->TSBilDettCap->RGAppartenenza->SetItemIndex(1);
    EXPECT_TRUE(f->TSBilDettCap->GBSpesa->isVisibleTo(f.get()) && !f->TSBilDettCap->GBEntrata->isVisibleTo(f.get()));
    // Takes the centre's number as the user knows it, 81, not the key 9801 stored on the chapters.
    f->TSBilDettCap->EdtCdR->SetText(L("81"));
    ASSERT_TRUE(f->Stampa()) << lastText().toStdString();
    const QString detail = last();
    EXPECT_TRUE(detail.contains(L("CENTRO DI RESP.: 81 - Centro 81"))) << detail.toStdString();
    // the centre's caption on the page and on the summary page
    EXPECT_GE(detail.count(L("CENTRO DI RESP.: 81")), 2) << detail.toStdString();
    EXPECT_TRUE(detail.contains(L("Disavanzo di amministrazione")));
    // revenue by centre and manager: each chapter once, the manager's caption as code and description
    f->TSBilDettCap->RGAppartenenza->SetItemIndex(0);
    // Going back to revenue must leave no expenditure filter behind, or it would still narrow the
    // next print.
    EXPECT_TRUE(f->TSBilDettCap->EdtTitS->GetText().isEmpty() && f->TSBilDettCap->EdtIntS->GetText().isEmpty());
    f->TSBilDettCap->EdtCdR->SetText(L("81"));
    f->TSBilDettCap->EdtResp->SetText(L("0081"));
    EXPECT_EQ(f->TSBilDettCap->LkResp->currentData().toString(), L("0081")) << "the combo follows the edit";
    ASSERT_TRUE(f->Stampa()) << lastText().toStdString();
    const QString revenue = last();
    EXPECT_TRUE(revenue.contains(L("RESPONSABILE: 0081 - Responsabile 0081"))) << revenue.toStdString();
    // Filtering by both centre and manager must not repeat the chapter. The spaces around the text
    // keep 500/1 from matching inside a longer code, and rely on last() having reduced each run of
    // spaces to one.
    EXPECT_EQ(revenue.count(L(" 500/1 ")), 1) << revenue.toStdString();
    EXPECT_TRUE(revenue.contains(L("Fondo Pluriennale Vincolato di Entrata")));
    f->PGBilPrev->setCurrentIndex(0);
    f->RGStampa->SetItemIndex(0);
    ASSERT_TRUE(f->Stampa());
    EXPECT_EQ(last(), alone);
}

} // namespace

namespace {

// The cover is bilingual like the official statements, while the detailed print comes out in the
// single language chosen in its own frame.
TEST_F(StampaBilPrevTest, CoverAndGermanDetailFollowTheirLanguage)
{
    bilingual();
    auto f = form();
    f->RGStampa->SetItemIndex(4);
    // the cover goes to the device of the last print
    ASSERT_TRUE(f->Stampa()) << lastText().toStdString();
    f->BtnStampaAnteprima->click();
    // One job is the statement and the other its cover, so last() now reads the cover.
    ASSERT_EQ(jobs.size(), 2) << lastText().toStdString();
    const QString cover = last();
    EXPECT_TRUE(cover.contains(L("Parte II - Spesa")) && cover.contains(L("II. Teil - Ausgaben"))) << cover.toStdString();
    EXPECT_TRUE(cover.contains(QString::number(year)));
    // the detailed print in the language frame's language, from the German folder
    f->PGBilPrev->setCurrentIndex(1);
    EXPECT_FALSE(f->BtnStampaAnteprima->isEnabled()) << "the cover belongs to the official statements";
    // This action belongs to the language frame of the detailed print, not to the form's own
    // Tedesco action, which sets the order of the bilingual statements.
    f->FrmFramLang1->Tedesco->trigger();
    f->TSBilDettCap->EdtCdR->SetText(L("81"));
    ASSERT_TRUE(f->Stampa()) << lastText().toStdString();
    EXPECT_TRUE(f->TemplatePathUsed().contains(L("Report__1"))) << f->TemplatePathUsed().toStdString();
    const QString detail = last();
    EXPECT_TRUE(detail.contains(L("VERANTWORTUNGSSTELLE: 81"))) << detail.toStdString();
    // RGAppartenenza is left untouched here, and the detail that a new form prints is the revenue
    // one.
    EXPECT_TRUE(detail.contains(L("GESAMTSUMME DER EINNAHMEN"))) << detail.toStdString();
}

} // namespace
