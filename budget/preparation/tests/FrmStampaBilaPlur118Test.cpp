// The harmonised multi-year statements: a small generated budget (revenue of one title and type,
// expenditure of one mission and programme over title 1 with committed, fund-covered and cash rows, a
// fund chapter, a deficit, a surplus, cash balances, balances lines and a fund composition) printed to
// PDF statement by statement, in one language and in the bilingual layouts in both orders, with the
// totals read back; the adjusted-forecast box and the multi-year box by statement and year; the custom
// copy of a template two statements share; "Dati non trovati" for a year without rows.

#include "corvan_paths.h"
#include "budget/preparation/DMStampePEG.h"
#include "budget/preparation/FrmStampaBilaPlur118.h"
#include "budget/preparation/tests/BudgetPrintFixture.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVStatusBar.h"
#include "core/data/CVOraQuery.h"
#include "database/treasury/TreasuryDatabase.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QTemporaryDir>
#include <QToolBar>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QRegularExpression>

using namespace corvan;
using namespace corvan::budget;

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }
constexpr int kYear = 2031;

class StampaBilaPlur118Test : public corvan::budget::testing::BudgetPrintTest {
protected:
    static void SetUpTestSuite()
    {
        BudgetPrintTest::SetUpTestSuite();
        db::RegisterTreasuryDatabase();
    }
    void SetUp() override
    {
        BudgetPrintTest::SetUp();
        // on the body's session, which the fixture has just opened
        dm = std::make_unique<TDMStampePEG>();
        option("ANNOAPPBIL", QString::number(kYear - 1));
        // one language unless a test says otherwise
        option("ORDCOLLANG", L("--------"));
        // the classification: revenue title 1, type 101; mission 1, programme 1, title 1, macro-aggregate 101
        const struct {
            int id;
            const char *app, *tipo;
            int codice;
            const char* des;
            int padre;
        } classes[] = {
            {9101, "E", "TITOLO", 1, "Entrate correnti di natura tributaria", 0}, {9102, "E", "TIPOLOGIA", 101, "Imposte e tasse", 9101},
            {9103, "E", "CATEGORIA", 1010101, "Imposta municipale", 9102},      {9201, "S", "MISSIONE", 1, "Servizi istituzionali", 0},
            {9202, "S", "PROGRAMMA", 1, "Organi istituzionali", 9201},          {9203, "S", "TITOLO", 1, "Spese correnti", 0},
            {9204, "S", "MACROAGGREGATO", 101, "Redditi da lavoro dipendente", 9203},
        };
        for (const auto& c : classes)
            exec(L("INSERT INTO CFCLASSIF118 (ID, APP, TIPO, CODICE, DES, IDPADRE) VALUES (?, ?, ?, ?, ?, ?)"),
                 {c.id, L(c.app), L(c.tipo), c.codice, L(c.des), c.padre ? QVariant(c.padre) : QVariant()});
        exec(L("INSERT INTO CFANAGRAFICAUEB118 (UEB118, APP, IDCLASS1, IDCLASS2, IDCLASS3) VALUES ('E1', 'E', 9101, 9102, 9103)"));
        exec(L("INSERT INTO CFANAGRAFICAUEB118 (UEB118, APP, IDCLASS1, IDCLASS2, IDCLASS3, IDCLASS4) VALUES ('S1', 'S', 9201, 9202, 9203, 9204)"));
        // generated rows (1 competence, 2 committed, 3 cash), in cents
        const struct {
            const char *table, *app, *ueb;
            int numriga;
            qint64 res, ass, p1, p2, p3;
        } rows[] = {
            {"CFBILPRE118", "E", "E1", 1, 500000, 900000, 1010000, 1100000, 1200000},
            {"CFBILPRE118", "E", "E1", 3, 0, 800000, 950000, 0, 0},
            {"CFBILPRE118", "S", "S1", 1, 40000, 90000, 100000, 110000, 120000},
            {"CFBILPRE118", "S", "S1", 2, 0, 0, 22222, 11111, 5555},
            {"CFBILPRE118", "S", "S1", 3, 0, 60000, 77777, 0, 0},
            {"CFBILPRE118FDEL", nullptr, "S1", 1, 0, 0, 60000, 61000, 62000},
            {"CFBILPREV118FONDIUE", nullptr, "S1", 1, 0, 0, 70000, 71000, 72000},
        };
        for (const auto& r : rows) {
            const bool both = r.app != nullptr;
            exec(L("INSERT INTO %1 (ESER, %2UEB118, NUMRIGA, DESNUMRIGA, RESPRESUNTI, ASSESTATO, PREV1, PREV2, PREV3) VALUES (?, %3?, ?, ?, ?, ?, ?, ?, ?)")
                     .arg(L(r.table), both ? L("APP, ") : QString(), both ? L("'") + L(r.app) + L("', ") : QString()),
                 {kYear, L(r.ueb), r.numriga, r.numriga == 3 ? L("previsione di cassa") : r.numriga == 2 ? L("di cui già impegnato") : L("previsione di competenza"),
                  r.res, r.ass, r.p1, r.p2, r.p3});
        }
        // a chapter covered by the fund (the "di cui FPV" row) and a fund chapter of title 1
        exec(L("INSERT INTO CFCAPITOLIPEG (IDCAPITOLO, ESER, APP, CAP, ART, UEB, UEB118, STANZINI, VARAUM, VARDIM, FLCOPFPLUR, FLFONDOPLUR, "
               "FLUNATANTUM) VALUES (9301, ?, 'S', 10, 0, '0101', 'S1', 33333, 0, 0, 'S', 'N', 'N')"),
             {kYear});
        exec(L("INSERT INTO CFCAPITOLIPEG (IDCAPITOLO, ESER, APP, CAP, ART, UEB, UEB118, STANZINI, VARAUM, VARDIM, FLCOPFPLUR, FLFONDOPLUR, "
               "FLUNATANTUM) VALUES (9302, ?, 'S', 20, 0, '0101', 'S1', 44444, 0, 0, 'N', 'S', 'N')"),
             {kYear});
        // a surplus of 25,00 applied and a deficit of 50,00
        exec(L("DELETE FROM CFDATIQUADRI WHERE ESER = ?"), {kYear});
        exec(L("INSERT INTO CFDATIQUADRI (ESER, CODTIPOAVDISAV, IMPPREV, APPLI) VALUES (?, 1, 2500, 0)"), {kYear});
        exec(L("INSERT INTO CFDATIQUADRI (ESER, CODTIPOAVDISAV, IMPPREV, APPLI) VALUES (?, 5, 5000, 0)"), {kYear});
        exec(L("INSERT INTO CFSALDICASSA (ESER, IMPORTO) VALUES (?, 300000)"), {kYear});
        exec(L("INSERT INTO CFSALDICASSA (ESER, IMPORTO) VALUES (?, 200000)"), {kYear - 1});
        // balances: one line in each group
        const struct {
            int numriga;
            const char* des;
            qint64 p1;
        } lines[] = {{10, "A) Fondo pluriennale vincolato (+)", 100000}, {60, "H) Utilizzo avanzo (+)", 20000},
                     {100, "P) Entrate in conto capitale (+)", 30000}, {150, "S1) Riscossione crediti (+)", 4000}};
        for (const auto& l : lines)
            exec(L("INSERT INTO CFBILPRE118EQBIL (ESER, NUMRIGA, DESCRIZIONE, FLNUMRIGA, PREV1, PREV2, PREV3) VALUES (?, ?, ?, 'S', ?, 0, 0)"),
                 {kYear, l.numriga, L(l.des), l.p1});
        // the fund composition: A 100, B 30, D 20, E 10, F 5, H 120
        exec(L("INSERT INTO CFBILPRE118FPV (ESER, NUMESERPLUR, CODMIS, CODPROGR, A, B, C, D, E, F, G, H) "
               "VALUES (?, 0, 1, 1, 10000, 3000, 7000, 2000, 1000, 500, 3500, 12000)"),
             {kYear});
        optionsQuery->close();
    }
    std::unique_ptr<TFormStampaBilaPlur118> form()
    {
        auto f = std::make_unique<TFormStampaBilaPlur118>(dm.get());
        f->Setup(L("Bilancio pluriennale D.Lgs. 118/2011"), L("ADMIN"));
        f->FormShow();
        return f;
    }
    // The text of the last print job; CORVAN_KEEP_PRINTS keeps its PDF.
    QString printed(const QString& name)
    {
        if (jobs.isEmpty())
            return {};
        const QString keep = qEnvironmentVariable("CORVAN_KEEP_PRINTS");
        if (!keep.isEmpty())
            QFile::copy(jobs.last(), keep + L("/BilaPlur118-") + name + L(".pdf"));
        return text(jobs.size() - 1);
    }
    // Prints one statement to PDF and reads its text back.
    QString print(TFormStampaBilaPlur118& f, int item)
    {
        f.RGStampa->SetItemIndex(item);
        const int before = int(jobs.size());
        EXPECT_TRUE(f.Stampa()) << item << ": " << lastText().toStdString();
        return int(jobs.size()) > before ? printed(QString::number(item)) : QString();
    }

    void bilingual()
    {
        option("ORDCOLLANG", L("0S1-----"));
        optionsQuery->close();
    }
    void TearDown() override
    {
        dm.reset();
        BudgetPrintTest::TearDown();
    }

    std::unique_ptr<TDMStampePEG> dm;
};

TEST_F(StampaBilaPlur118Test, EachStatementPrintsItsTitleAndTotals)
{
    const struct {
        int item;
        const char* templ;
        QStringList shown;
    } cases[] = {
        // revenue: first-page FPV (the fund chapter of the budget year under the next year), surplus and
        // cash; the grand total adds them to competence and cash
        {0, "RptBilPlurEntrate118.rtm",
         {L("ENTRATE"), L("Titolo 1: Entrate correnti di natura tributaria"), L("10101"), L("Imposte e tasse"), L("TOTALE TITOLI"),
          L("TOTALE GENERALE DELLE ENTRATE"), L("10.100,00"), L("10.125,00"), L("11.444,44"), L("12.500,00"), L("10.000,00"),
          L("Fondo di Cassa all'1/1/esercizio di riferimento"), L("ANNO 2031"), L("DELL'ANNO 2032")}},
        {1, "RptBilPlurEntrateRiep118.rtm",
         {L("RIEPILOGO GENERALE DELLE ENTRATE PER TITOLI"), L("10000"), L("TOTALE GENERALE DELLE ENTRATE"), L("10.125,00")}},
        // expenditure: the committed and fund rows in their "di cui" lines; the deficit on top and in the grand total
        {2, "RptBilPlurSpese118.rtm",
         {L("DISAVANZO DI AMMINISTRAZIONE"), L("Missione 01 Servizi istituzionali"), L("Programma 0101 01 Organi istituzionali"),
          L("TOTALE MISSIONE 01"), L("Totale Programma 01"), L("TOTALE GENERALE DELLE SPESE"), L("( 222,22 )"), L("( 333,33 )"),
          L("1.050,00"), L("777,77")}},
        {3, "RptBilPlurSpeseRiepTit118.rtm",
         {L("RIEPILOGO GENERALE DELLE SPESE PER TITOLI"), L("TITOLO 1"), L("TOTALE TITOLI"), L("1.050,00"), L("( 222,22 )")}},
        {4, "RptBilPlurSpeseRiepMis118.rtm",
         {L("RIEPILOGO GENERALE DELLE SPESE PER MISSIONE"), L("TOTALE MISSIONE 01"), L("TOTALE MISSIONI"), L("1.050,00")}},
        // one template, the title chosen by the data
        {5, "RptBilPlurSpesaFDeUE118.rtm", {L("SPESE PER FUNZIONI DELEGATE DALLE REGIONI"), L("600,00"), L("PREVISIONI DEL BILANCIO PLURIENNALE")}},
        {6, "RptBilPlurSpesaFDeUE118.rtm",
         {L("UTILIZZO DI CONTRIBUTI E TRASFERIMENTI DA PARTE DI ORGANISMI COMUNITARI E INTERNAZIONALI"), L("700,00")}},
        // the fund line prints but stays out of the expenditure competence sums; the deficit is added
        {7, "RptBilPlurQGenRiss118.rtm",
         {L("QUADRO GENERALE RIASSUNTIVO"), L("di cui fondo pluriennale vincolato"), L("444,44"), L("TOTALE COMPLESSIVO SPESE"),
          L("1.050,00"), L("Fondo di cassa finale presunto"), L("DEL BILANCIO 2031")}},
        // group 3 prints its running sum less O
        {8, "RptBilPlurEquilBil118.rtm",
         {L("EQUILIBRI DI BILANCIO"), L("G) Somma finale"), L("O = G+H+I-L+M"), L("EQUILIBRIO DI PARTE CAPITALE"), L("1.200,00"), L("300,00"),
          L("1.540,00"), L("ALTRE POSTE DIFFERENZIALI"), L("3.000,00")}},
        {9, "RptBilPlurEPerCat118.rtm",
         {L("ENTRATE PER TITOLI, TIPOLOGIE E CATEGORIE"), L("Imposta municipale"), L("Tipologia 10101: Imposte e tasse"), L("TOTALE TITOLO 1"),
          L("TOTALE TITOLI"), L("10.100,00")}},
        // (c) = A - B, (g) = H - A + B - D - E - F
        {10, "RptBilPlurFPV118.rtm",
         {L("DEL FONDO PLURIENNALE VINCOLATO DELL'ESERCIZIO 2031"), L("Organi istituzionali"), L("TOTALE MISSIONE"), L("100,00"), L("70,00"),
          L("15,00"), L("120,00"), L("dell'esercizio 2030")}},
        {11, "RptBilPlurRiepMAC118.rtm",
         {L("SPESE PER TITOLI E MACROAGGREGATI"), L("TITOLO 1 - Spese correnti"), L("Redditi da lavoro dipendente"), L("Totale TITOLO 1"),
          L("1.000,00"), L("1.100,00")}},
    };
    auto f = form();
    EXPECT_EQ(f->StatusInfo->Panel(0)->text(), L("UTENTE : ADMIN"));
    EXPECT_FALSE(f->ToolBarLang->isVisibleTo(f.get())) << "one language: no order to choose";
    EXPECT_FALSE(f->BtnStampaAnteprima->isEnabled()) << "no cover for these statements";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        const QString text = print(*f, c.item);
        EXPECT_EQ(f->TemplateName(), L(c.templ));
        EXPECT_TRUE(f->TemplatePathUsed().endsWith(L("Report/") + L(c.templ))) << f->TemplatePathUsed().toStdString();
        for (const QString& s : c.shown)
            EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
    }
    EXPECT_EQ(boxes.count(), 0) << lastText().toStdString();
}

TEST_F(StampaBilaPlur118Test, ABilingualBodyPrintsTheBilingualLayoutsInEitherOrder)
{
    bilingual();
    auto f = form();
    EXPECT_TRUE(f->ToolBarLang->isVisibleTo(f.get()));
    EXPECT_EQ(f->Italiano->text(), L("Italiano/Tedesco"));
    EXPECT_EQ(f->Tedesco->text(), L("Tedesco/Italiano"));
    for (QAction* order : {f->Italiano, f->Tedesco}) {
        order->trigger();
        const struct {
            int item;
            const char* templ;
            QStringList shown;
        } cases[] = {
            {2, "RptBilPlurSpese118.rtm", {L("TOTALE GENERALE DELLE SPESE / GESAMTSUMME DER AUSGABEN"), L("1.050,00"), L("( 222,22 )")}},
            {6, "RptBilPlurSpesaFDeUE118.rtm", {L("UTILIZZO DI CONTRIBUTI E TRASFERIMENTI"), L("700,00")}},
            {8, "RptBilPlurEquilBil118.rtm", {L("EQUILIBRIO DI PARTE CAPITALE / GLEICHGEWICHT DES KAPITALTEILS"), L("300,00")}},
            {10, "RptBilPlurFPV118.rtm", {L("70,00"), L("15,00"), L("TOTALE MISSIONE / SUMME MISSION")}},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.item);
            const QString text = print(*f, c.item);
            EXPECT_TRUE(f->TemplatePathUsed().endsWith(L("Report Bilingue/") + L(c.templ))) << f->TemplatePathUsed().toStdString();
            for (const QString& s : c.shown)
                EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
        }
    }
    EXPECT_EQ(f->PrintLanguage(), QLatin1Char('1'));
}

TEST_F(StampaBilaPlur118Test, CommittedFundAndDeficitKeepTheirPlaces)
{
    auto f = form();
    const QString text = print(*f, 2);
    // competence sums only the competence rows: never 1.000,00 + 222,22 + 333,33
    EXPECT_FALSE(text.contains(L("1.555,55"))) << text.toStdString();
    EXPECT_FALSE(text.contains(L("1.222,22")));
    // programme, mission, overall and grand total each carry the committed and fund lines
    EXPECT_EQ(text.count(L("( 222,22 )")), 5) << text.toStdString();
    EXPECT_EQ(text.count(L("( 333,33 )")), 5);
    // the deficit prints once on top and enters only the grand total
    EXPECT_EQ(text.count(L("DISAVANZO DI AMMINISTRAZIONE")), 1);
    EXPECT_EQ(text.count(L("1.050,00")), 1);
    EXPECT_EQ(text.count(L("1.000,00")), 4);

    // the general summary: the fund line's 444,44 is printed, never summed into the expenditure side
    const QString summary = print(*f, 7);
    EXPECT_FALSE(summary.contains(QRegularExpression(L("(^|\\s)1\\.444,44")))) << summary.toStdString();
    EXPECT_FALSE(summary.contains(QRegularExpression(L("(^|\\s)1\\.494,44"))));

    // balances: without taking O away group 3 would print 1.500,00
    const QString balances = print(*f, 8);
    EXPECT_FALSE(balances.contains(L("1.500,00"))) << balances.toStdString();
}

TEST_F(StampaBilaPlur118Test, TheDeficitPrintsOnTheFirstPageAndCountsInTheGrandTotalOnTheLast)
{
    // thirty more programmes of 100,00 each: the statement runs over several pages
    for (int k = 2; k <= 31; ++k) {
        exec(L("INSERT INTO CFCLASSIF118 (ID, APP, TIPO, CODICE, DES, IDPADRE) VALUES (?, 'S', 'PROGRAMMA', ?, ?, 9201)"),
             {9400 + k, k, L("Programma di prova ") + QString::number(k)});
        const QString ueb = L("S") + QString::number(k);
        exec(L("INSERT INTO CFANAGRAFICAUEB118 (UEB118, APP, IDCLASS1, IDCLASS2, IDCLASS3, IDCLASS4) VALUES (?, 'S', 9201, ?, 9203, 9204)"),
             {ueb, 9400 + k});
        exec(L("INSERT INTO CFBILPRE118 (ESER, APP, UEB118, NUMRIGA, DESNUMRIGA, RESPRESUNTI, ASSESTATO, PREV1, PREV2, PREV3) "
               "VALUES (?, 'S', ?, 1, 'previsione di competenza', 0, 0, 10000, 0, 0)"),
             {kYear, ueb});
    }
    auto f = form();
    const QString text = print(*f, 2);
    EXPECT_TRUE(text.contains(L("Pagina 3 di"))) << text.toStdString();
    EXPECT_EQ(text.count(L("DISAVANZO DI AMMINISTRAZIONE")), 1);
    EXPECT_LT(text.indexOf(L("DISAVANZO DI AMMINISTRAZIONE")), text.indexOf(L("Pagina 2 di")));
    // 1.000,00 + 30 x 100,00 in the missions' total, with the deficit in the grand total on the last page
    EXPECT_TRUE(text.contains(L("4.000,00")));
    EXPECT_TRUE(text.contains(L("4.050,00")));
    EXPECT_GT(text.indexOf(L("4.050,00")), text.lastIndexOf(L("Pagina ")));
}

TEST_F(StampaBilaPlur118Test, AdjustedForecastsOnlyForRevenueAndExpenditureOfTheApprovedYear)
{
    auto f = form();
    EXPECT_EQ(f->AnnoProposto(), kYear);
    EXPECT_EQ(f->DBLKEser->LookupValue(), QString::number(kYear));
    // the year after the approved one: never
    EXPECT_FALSE(f->CBAssest->isEnabled());
    f->DBLKEser->SetLookupValue(QString::number(kYear - 1));
    const struct {
        int item;
        bool enabled;
        const char* view;
    } cases[] = {{0, true, "VWPRNCFBILPREE118ASSEST"}, {1, false, "VWPRNCFBILPRERIEPE118"},  {2, true, "VWPRNCFBILPRES118ASSEST"},
                 {3, false, "VWPRNCFBILPRERIEPTS118"}, {7, false, "VWPRN118QGENRIAS"},       {10, false, "VWPRNFPV"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        f->RGStampa->SetItemIndex(c.item);
        EXPECT_EQ(f->CBAssest->isEnabled(), c.enabled);
        if (c.enabled) {
            EXPECT_FALSE(f->CBAssest->isChecked()) << "a statement without it unticked the box";
            f->CBAssest->setChecked(true);
        } else {
            EXPECT_FALSE(f->CBAssest->isChecked());
        }
        EXPECT_EQ(f->Vista(), L(c.view));
    }
    // ticked on the expenditure, then another year: unticked and off
    f->RGStampa->SetItemIndex(2);
    f->CBAssest->setChecked(true);
    f->DBLKEser->SetLookupValue(QString::number(kYear));
    EXPECT_FALSE(f->CBAssest->isChecked());
    EXPECT_FALSE(f->CBAssest->isEnabled());
    EXPECT_EQ(f->Vista(), L("VWPRNCFBILPRES118"));
}

TEST_F(StampaBilaPlur118Test, OnlyTheFundCompositionChoosesItsMultiYearYear)
{
    auto f = form();
    for (int item = 0; item < 12; ++item) {
        f->RGStampa->SetItemIndex(item);
        EXPECT_EQ(f->CBEserPlur->isEnabled(), item == 10) << item;
    }
    f->RGStampa->SetItemIndex(10);
    f->CBEserPlur->SetLookupValue(QString::number(kYear + 1));
    // no composition for that year
    f->Stampa();
    EXPECT_EQ(lastText(), L("Dati non trovati"));
    // a blank box takes the budget year again, another statement puts it back
    f->CBEserPlur->SetLookupValue(QString());
    EXPECT_EQ(f->CBEserPlur->LookupValue(), QString::number(kYear));
    f->CBEserPlur->SetLookupValue(QString::number(kYear + 1));
    f->RGStampa->SetItemIndex(0);
    EXPECT_EQ(f->CBEserPlur->LookupValue(), QString::number(kYear));
    // changing the budget year follows it
    f->DBLKEser->SetLookupValue(QString::number(kYear - 1));
    EXPECT_EQ(f->CBEserPlur->LookupValue(), QString::number(kYear - 1));
}

TEST_F(StampaBilaPlur118Test, TheCustomCopyServesBothStatementsOfItsTemplate)
{
    QTemporaryDir folder;
    const print::LanguageMenu italian = print::LanguageMenu::forLanguage(QLatin1Char('0'));
    const QString pers = L("/") + print::GetCartellaReportPers(*options, &italian, false, true);
    for (const QString& sub : {L("/Report"), pers})
        ASSERT_TRUE(QDir().mkpath(folder.path() + sub));
    for (const char* file : {"RptBilPlurSpese118.rtm", "RptBilPlurSpesaFDeUE118.rtm"})
        ASSERT_TRUE(QFile::copy(CorvanPath(CORVAN_SOURCE_DIR, "/reports/Report/") + L(file), folder.path() + L("/Report/") + L(file)));
    QFile original(CorvanPath(CORVAN_SOURCE_DIR, "/reports/Report/RptBilPlurSpesaFDeUE118.rtm"));
    QFile custom(folder.path() + pers + L("RptBilPlurSpesaFDeUE118.rtm"));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly) && custom.open(QIODevice::WriteOnly));
    custom.write(QString::fromUtf8(original.readAll()).replace(L("TOTALE MISSIONI"), L("TOTALE DELLE MISSIONI")).toUtf8());
    custom.close();
    print::setProgramFolder(folder.path());
    struct Restore {
        ~Restore() { print::setProgramFolder(QString()); }
    } restore;

    auto f = form();
    f->RGStampa->SetItemIndex(2);
    EXPECT_FALSE(f->ToolBar1->isVisibleTo(f.get())) << "the expenditure has no copy";
    EXPECT_FALSE(f->TBModReport->isVisibleTo(f.get())) << "the test user may not change layouts";
    for (int item : {5, 6}) {
        SCOPED_TRACE(item);
        f->RGStampa->SetItemIndex(item);
        EXPECT_TRUE(f->ToolBar1->isVisibleTo(f.get()));
        EXPECT_TRUE(f->ChkStpPers->isChecked());
        EXPECT_TRUE(print(*f, item).contains(L("TOTALE DELLE MISSIONI")));
    }
    f->ChkStpPers->setChecked(false);
    const QString standard = print(*f, 6);
    EXPECT_FALSE(standard.contains(L("TOTALE DELLE MISSIONI")));
    EXPECT_TRUE(standard.contains(L("TOTALE MISSIONI")));
    f->RGStampa->SetItemIndex(2);
    EXPECT_FALSE(f->ToolBar1->isVisibleTo(f.get()));
    EXPECT_FALSE(f->ChkStpPers->isChecked());

    ASSERT_NO_FATAL_FAILURE(grantLayoutEditing());
    f->RGStampaClick();
    EXPECT_TRUE(f->TBModReport->isVisibleTo(f.get()));
}

TEST_F(StampaBilaPlur118Test, AYearWithoutRowsPrintsNothing)
{
    auto f = form();
    f->DBLKEser->SetLookupValue(QString::number(kYear + 3));
    f->RGStampa->SetItemIndex(2);
    EXPECT_FALSE(f->Stampa());
    EXPECT_EQ(lastText(), L("Dati non trovati"));
    EXPECT_EQ(boxes.last().caption, L("Bilancio pluriennale D.Lgs. 118/2011"));
    EXPECT_TRUE(jobs.isEmpty());
    // closing closes the year lists and the module's data sets
    EXPECT_TRUE(f->EserFSC->active());
    f->reject();
    EXPECT_FALSE(f->EserFSC->active());
    EXPECT_FALSE(f->CFAnno->active());
    EXPECT_FALSE(dm->VWCFBilPreS118->active());
}

} // namespace
