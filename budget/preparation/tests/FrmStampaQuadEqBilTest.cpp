// The balance table print: a small budget printed to PDF for the budget year and for three years
// (figures read back: the parts' lines indented where they are sub-lines, the economic situation,
// the investment difference), the parameters kept per year and those of the following years kept by
// a one-year print, "Dati non trovati", a refused store that prints nothing, the panel that needs a
// year, and the session's rows gone at closing.

#include "corvan_paths.h"
#include "budget/preparation/FrmStampaQuadEqBil.h"
#include "budget/preparation/tests/BudgetPrintFixture.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVStatusBar.h"
#include "core/data/StoredCall.h"
#include "platform/report/TemplateEditor.h"
#include "print/PrintClass.h"

#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QToolBar>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

using namespace corvan;
using namespace corvan::budget;

namespace {

// Decodes as UTF-8, because the expected texts hold umlauts: "ÜBERSICHT" read as Latin-1 would not
// match the printed text.
QString L(const char* s) { return QString::fromUtf8(s); }
constexpr int kYear = 2031;

// Adds one small budget to the print fixture. The tests read the results back from the text of the
// printed PDF and from the tables, so the figures in SetUp and type() are the source of the totals
// expected below.
class StampaQuadEqBilTest : public corvan::budget::testing::BudgetPrintTest {
protected:
    void SetUp() override
    {
        corvan::budget::testing::BudgetPrintTest::SetUp();
        // With 2030 stored here the form is expected to come up with 2031 already chosen in its
        // year list.
        option("ANNOAPPBIL", QString::number(kYear - 1));
        // the year of the plan, for the years' list
        exec(L("INSERT INTO CFCAPITOLIPEG (IDCAPITOLO, ESER, APP, CAP, ART, UEB, CODTIT, CODCAT, STANZINI, FLUNATANTUM) "
               "VALUES (9901, ?, 'E', 9901, 0, 'E1', '1', '01', 0, 'N')"),
             {kYear});
        // the budget by unit in euros for three years: revenue titles I-V, expenditure titles 1-3;
        // the investment part's lines 110, 111 and 112 are 500, 100 and 50
        const struct {
            const char *ueb, *app, *tit, *cat, *intv;
            qint64 y1, y2, y3;
        } units[] = {
            {"E1", "E", "1", "01", nullptr, 1000, 1100, 1200}, {"E2", "E", "2", "01", nullptr, 200, 200, 200},
            {"E3", "E", "3", "01", nullptr, 300, 300, 300},    {"E4", "E", "4", "01", nullptr, 400, 10, 0},
            {"E5", "E", "5", "03", nullptr, 100, 0, 0},        {"S1", "S", "1", "01", "03", 1100, 1200, 1300},
            {"S2", "S", "2", "01", "01", 100, 10, 0},          {"S2C", "S", "2", "01", "10", 50, 0, 0},
            {"S3", "S", "3", "01", "03", 150, 150, 150},
        };
        // Each unit needs two rows: its classification, which decides the line of the table it
        // counts in, and its three yearly amounts. Current revenue is 1000 + 200 + 300 = 1500 in
        // the first year, and less the expenditure of 1100 and 150 it leaves the 250 that the
        // tests start from.
        for (const auto& u : units) {
            exec(L("INSERT INTO CFANAGRAFICAUEB (UEB, APP, CODTIT, CODCAT, CODINT) VALUES (?, ?, ?, ?, ?)"),
                 {L(u.ueb), L(u.app), L(u.tit), L(u.cat), u.intv ? QVariant(L(u.intv)) : QVariant()});
            // The table keeps cents: 1000 euros are stored as 100000.
            exec(L("INSERT INTO CFBILANCIOPREVISIONE (ESER, APP, UEB, PREV1, PREV2, PREV3) VALUES (?, ?, ?, ?, ?, ?)"),
                 {kYear, L(u.app), L(u.ueb), u.y1 * 100, u.y2 * 100, u.y3 * 100});
        }
        // Closed after the option is written, so that the next opening reads the new value.
        optionsQuery->close();
    }
    // A fresh form for each call, set up and opened but not yet asking for parameters. The caller
    // owns it, so its destruction ends each loop pass.
    std::unique_ptr<TFormStampaQuadEqBil> form()
    {
        auto f = std::make_unique<TFormStampaQuadEqBil>();
        f->Setup(L("Quadro degli equilibri"), L("ADMIN"));
        f->Apri();
        return f;
    }
    controls::TCVCurrencyEdit* edit(TFormStampaQuadEqBil& f, const char* name)
    {
        return f.findChild<controls::TCVCurrencyEdit*>(L(name));
    }
    // The parameters of the budget year and, with `following`, those of the two years after.
    void type(TFormStampaQuadEqBil& f, bool following)
    {
        // Figures in euros. A 1 or 2 at the end of the name, or before SC, marks the first or
        // second following year. The last year gets only 100 and 1, so its other parameters stay
        // as the panel loaded them.
        const struct {
            const char* name;
            const char* text;
        } values[] = {{"EdtPercentuale", "40"},       {"EdtImpOneriUrbaniz", "10"},   {"EdtImpFondoNazInv", "20"},
                      {"EdtImpAvanzoAmm", "30"},      {"EdtImpPlusvPatr", "40"},      {"EdtImpOneriUrbanSC", "5"},
                      {"EdtImpAvAppliTitII", "7"},    {"EdtImpOneriUrbaniz1", "1"},   {"EdtImpAvanzoAmm1", "2"},
                      {"EdtImpFondoNazInv1", "3"},    {"EdtImpPlusvPatr1", "4"},      {"EdtImpOneriUrban1SC", "11"},
                      {"EdtImpAvAppliTitII1", "22"},  {"EdtImpOneriUrbaniz2", "100"}, {"EdtImpOneriUrban2SC", "1"}};
        for (const auto& v : values) {
            controls::TCVCurrencyEdit* e = edit(f, v.name);
            // A fatal assertion leaves only this helper; the calling test goes on and fails at its
            // own checks.
            ASSERT_NE(e, nullptr) << v.name;
            // "EdtImpOneriUrban1SC" and "EdtImpAvanzoAmm1" match and are skipped for a one-year
            // print; "EdtImpOneriUrbanSC" and "EdtImpAvAppliTitII" do not match and are typed in
            // both cases.
            if (following || !QString::fromLatin1(v.name).contains(QRegularExpression(L("[12](SC)?$"))))
                e->SetText(L(v.text));
        }
    }
    // The text of the last print job; CORVAN_KEEP_PRINTS keeps its PDF.
    QString printed(const char* name)
    {
        // Without a job the index below would be -1; an empty text lets the caller's checks fail
        // instead.
        if (jobs.isEmpty())
            return {};
        const QString keep = qEnvironmentVariable("CORVAN_KEEP_PRINTS");
        if (!keep.isEmpty()) {
            // QFile::copy does not overwrite, so a PDF kept by an earlier run has to go first.
            QFile::remove(keep + L("/QuadEqBil-") + L(name) + L(".pdf"));
            QFile::copy(jobs.last(), keep + L("/QuadEqBil-") + L(name) + L(".pdf"));
        }
        return text(jobs.size() - 1);
    }
    // The line of a printed text that holds `what`, and where `what` starts in it.
    static int column(const QString& text, const QString& what)
    {
        // The first matching line counts. A text that is not found gives -1, so a missing sub-line
        // can't pass as indented further than its heading.
        for (const QString& line : text.split(QLatin1Char('\n')))
            if (line.contains(what))
                return int(line.indexOf(what));
        return -1;
    }
    // A null or non-numeric value comes out as 0.
    qint64 number(const QString& sql, const QVariantList& values = {}) { return value(sql, values).toLongLong(); }
    // The last line of a printed text that starts with `what`, its spaces simplified.
    static QString lineWith(const QString& text, const QString& what)
    {
        // The loop does not stop at a match, since a caption can occur more than once and the last
        // one is wanted. No match gives an empty string.
        QString found;
        for (const QString& line : text.split(QLatin1Char('\n')))
            if (line.simplified().startsWith(what))
                found = line.simplified();
        return found;
    }
    // The parameters of a year as the server takes them: the surplus given, the rest 0.
    bool store(int year, const QString& surplus)
    {
        // The call takes 21 arguments in fixed order: the year, 19 figures and the session. The
        // surplus is the fifth figure. It goes in as euros: 55 comes back in the panel as 55,00.
        QStringList args{QString::number(year)};
        for (int i = 0; i < 19; ++i)
            args << (i == 4 ? surplus : L("0"));
        args << body->sessionText();
        return CallStoredFunction(BudgetProc(), L("PkContStampa"), L("fnCFEquilBilUpd"), args);
    }
};

// Three rounds share one database: both layouts in German, one print per language in a bilingual
// installation, and both layouts in Italian through the buttons. Parameters stored by one round
// are still there in the next, so the rounds that check figures type them again.
TEST_F(StampaQuadEqBilTest, BothLayoutsPrintTheTableOfTheBudget)
{
    const struct {
        int layout;
        const char *name, *template_, *economic, *difference;
        bool following;
    } cases[] = {
        // situation: 250 + 10 + 30 + 20 + 40; difference: 500 - 100 - 50 - 5 + 7
        {0, "competenza", "rptQuadEqBilComp.rtm", "350,00", "352,00", false},
        // the years after: 250 + 1 + 2 + 3 + 4 = 260 and 0 - 11 + 22 = 11; 250 + 100 and 0 - 1 + 0
        {1, "pluriennale", "rptQuadEqBil.rtm", "350,00 260,00 350,00", "352,00 11,00 -1,00", true},
    };
    // the German twins
    const struct {
        int layout;
        const char *name, *economic, *difference;
    } german[] = {{0, "competenza-de", "Wirtschaftliche Lage = 350,00", "Differenz = 352,00"},
                  {1, "pluriennale-de", "Wirtschaftliche Lage = 350,00 260,00 350,00", "Differenz = 352,00 11,00 -1,00"}};
    // The amounts equal those of the Italian cases; only template and captions change with the
    // language.
    for (const auto& k : german) {
        SCOPED_TRACE(k.name);
        // Cleared in each pass, so that the last job is the one printed here.
        jobs.clear();
        auto f = form();
        f->SetPrintLanguage(QLatin1Char('1'));
        f->RGStampa->SetItemIndex(k.layout);
        // The panel has to be open before anything is typed: opening it loads the stored
        // parameters into the edits and would overwrite the new ones.
        ASSERT_TRUE(f->ChiediParametri(true));
        type(*f, k.layout == 1);
        // Conferma stores the parameters first and then prints.
        ASSERT_TRUE(f->Conferma()) << lastText().toStdString();
        const QString t = printed(k.name);
        EXPECT_TRUE(f->TemplatePathUsed().contains(L("Report__1"))) << f->TemplatePathUsed().toStdString();
        EXPECT_TRUE(t.contains(L("ÜBERSICHT DES HAUSHALTSAUSGLEICHS"))) << t.toStdString();
        EXPECT_TRUE(t.contains(L("Ausgleich des Investitionsteils")));
        EXPECT_EQ(lineWith(t, L("Wirtschaftliche Lage")), L(k.economic));
        EXPECT_EQ(lineWith(t, L("Differenz =")), L(k.difference));
    }
    // in a bilingual installation the lines print in the print's language, both parts
    option("ORDCOLLANG", L("0S1-----"));
    // The language order has to agree in the option, in the main connection and in the session;
    // the form's queries take theirs from the session.
    main->Connection->setMultiLangOrd(L("0S1-----0"));
    session.setMultiLangOrd(L("0S1-----0")); // the form's queries'
    optionsQuery->close();
    for (const QChar language : {QLatin1Char('1'), QLatin1Char('0')}) {
        jobs.clear();
        auto f = form();
        f->SetPrintLanguage(language);
        // Nothing is typed in this round. It looks at captions only and prints with the parameters
        // stored before.
        ASSERT_TRUE(f->ChiediParametri(true));
        ASSERT_TRUE(f->Conferma()) << lastText().toStdString();
        const QString t = printed(language == QLatin1Char('1') ? "bilingue-de" : "bilingue-it");
        const bool german = language == QLatin1Char('1');
        EXPECT_EQ(t.contains(L("Laufende Einnahmen (Titel I, II, III)")), german) << t.toStdString();
        EXPECT_EQ(t.contains(L("Investitionsausgaben (Titel II)")), german);
        EXPECT_EQ(t.contains(L("Spese in conto capitale (Titolo II)")), !german);
        // A line still holding this character would carry the texts of both languages.
        EXPECT_FALSE(t.contains(QChar(0x2021))) << "one language of each line";
    }
    // The bilingual settings stay on from here. No print language is set, and the Italian captions
    // are expected.
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        jobs.clear();
        auto f = form();
        EXPECT_EQ(f->DBLKEser->LookupValue(), QString::number(kYear));
        EXPECT_EQ(f->StatusInfo->Panel(0)->text(), L("UTENTE : ADMIN"));
        f->RGStampa->SetItemIndex(k.layout);
        EXPECT_EQ(f->TemplateName(), L(k.template_));
        // isHidden tells whether the edit itself was hidden, whether or not the form is on screen;
        // isVisible would be false for every child of a form that is not shown.
        EXPECT_EQ(edit(*f, "EdtImpAvanzoAmm2")->isHidden(), !k.following) << "the following years' edits only for three years";
        // The button only opens the panel. The print comes with Conferma.
        f->BtnStampa->click();
        ASSERT_TRUE(f->PnlRisDiff->isVisibleTo(f.get()));
        // Year, layout and preview are locked while the panel is open, so the parameters typed
        // can't end up under another year. The negated "or" demands that all three are off.
        EXPECT_FALSE(f->DBLKEser->isEnabled() || f->BtnAnteprima->isEnabled() || f->RGStampa->isEnabled());
        EXPECT_EQ(f->EserPlur2->text(), QString::number(kYear + 2));
        type(*f, k.following);
        // Cleared here so that the count below concerns Conferma alone.
        boxes.clear();
        EXPECT_TRUE(f->Conferma()) << lastText().toStdString();
        EXPECT_EQ(boxes.count(), 0) << lastText().toStdString();
        EXPECT_TRUE(f->PnlRisDiff->isHidden() && f->DBLKEser->isEnabled());
        ASSERT_EQ(jobs.size(), 1);
        const QString t = printed(k.name);
        for (const char* caption : {"QUADRO DEGLI EQUILIBRI DI BILANCIO", "Equilibrio parte corrente", "Equilibrio parte investimenti",
                                    "Differenza finanziata con:", "Avanzo applicato al titolo II"})
            EXPECT_TRUE(t.contains(L(caption))) << caption << "\n" << t.toStdString();
        EXPECT_TRUE(t.contains(L("Quote di oneri di urbanizzazione 40,00 %"))) << t.toStdString();
        EXPECT_TRUE(lineWith(t, L("Entrate correnti")).endsWith(k.following ? L("1.500,00 1.600,00 1.700,00") : L("1.500,00")))
            << lineWith(t, L("Entrate correnti")).toStdString();
        EXPECT_TRUE(lineWith(t, L("Situazione economica")).endsWith(L(k.economic))) << lineWith(t, L("Situazione economica")).toStdString();
        EXPECT_TRUE(lineWith(t, L("Differenza =")).endsWith(L(k.difference))) << t.toStdString();
        // the sub-lines of both parts are indented
        EXPECT_GT(column(t, L("Titolo I - Entrate tributarie")), column(t, L("Entrate correnti")));
        EXPECT_GT(column(t, L("Titolo IV - Alienazioni")), column(t, L("Spese in conto capitale")));
        // The year 2033 may appear in the three-year layout only.
        EXPECT_EQ(t.contains(QString::number(kYear + 2)), k.following);
        EXPECT_TRUE(firstPageInked(0));
        EXPECT_TRUE(f->Stampe()->tableName().isEmpty()) << "the print data set is left clean";
    }
}

// Follows one form through several openings of the panel: another year, three years, one year,
// cancelled, and a print without the panel. The order matters, since each step checks what the one
// before it stored.
TEST_F(StampaQuadEqBilTest, ParametersAreKeptPerYearAndOneYearKeepsTheFollowingOnes)
{
    auto f = form();
    // a year without parameters starts from nothing, not from what the panel showed before
    ASSERT_TRUE(store(kYear + 1, L("55")));
    f->DBLKEser->SetLookupValue(QString::number(kYear + 1));
    ASSERT_TRUE(f->ChiediParametri(true));
    EXPECT_EQ(edit(*f, "EdtImpAvanzoAmm")->GetText(), L("55,00"));
    // The panel is closed before the year changes, because the year list is locked while it is
    // open.
    f->Annulla();
    f->DBLKEser->SetLookupValue(QString::number(kYear));
    ASSERT_TRUE(f->ChiediParametri(true));
    EXPECT_EQ(edit(*f, "EdtImpAvanzoAmm")->GetText(), L("0,00"));
    f->RGStampa->SetItemIndex(1);
    f->Annulla();
    ASSERT_TRUE(f->ChiediParametri(true));
    type(*f, true);
    ASSERT_TRUE(f->Conferma()) << lastText().toStdString();
    // The 100 euros typed for the last year are stored as 10000 cents.
    EXPECT_EQ(value(L("SELECT IMPONERIURBANIZ2 FROM CFEQUILBIL WHERE ESER = ?"), {kYear}), L("10000"));

    // back to one year: the hidden edits keep what is stored and send it again
    f->RGStampa->SetItemIndex(0);
    ASSERT_TRUE(f->ChiediParametri(true));
    EXPECT_TRUE(edit(*f, "EdtImpOneriUrbaniz2")->isHidden());
    EXPECT_EQ(edit(*f, "EdtImpOneriUrbaniz2")->GetText(), L("100,00"));
    EXPECT_EQ(edit(*f, "EdtPercentuale")->GetText(), L("40,00"));
    // Only the surplus changes. The other two columns read below must keep the 100 and 22 euros
    // typed for three years.
    edit(*f, "EdtImpAvanzoAmm")->SetText(L("31"));
    ASSERT_TRUE(f->Conferma()) << lastText().toStdString();
    // Joined into one text, so that a single comparison covers the changed column and the two kept
    // ones.
    EXPECT_EQ(value(L("SELECT IMPAVANZOAMM || '|' || IMPONERIURBANIZ2 || '|' || IMPAVAPPLITITII1 FROM CFEQUILBIL WHERE ESER = ?"), {kYear}),
              L("3100|10000|2200"));
    // "Annulla" stores nothing
    ASSERT_TRUE(f->ChiediParametri(true));
    edit(*f, "EdtImpAvanzoAmm")->SetText(L("99"));
    f->BtnCancella->click();
    EXPECT_TRUE(f->PnlRisDiff->isHidden() && f->BtnStampa->isEnabled());
    EXPECT_EQ(value(L("SELECT IMPAVANZOAMM FROM CFEQUILBIL WHERE ESER = ?"), {kYear}), L("3100"));
    // One job for three years and one for one year; the cancelled panel added none.
    EXPECT_EQ(jobs.size(), 2);
    // a print that did not pass through the panel stores nothing: it prints what is stored
    ASSERT_TRUE(f->Stampa()) << lastText().toStdString();
    // The 99 typed before cancelling must not reach the table through this path either.
    EXPECT_EQ(value(L("SELECT IMPAVANZOAMM FROM CFEQUILBIL WHERE ESER = ?"), {kYear}), L("3100"));
    EXPECT_EQ(jobs.size(), 3);

    // closing drops the session's rows and views
    EXPECT_GT(number(L("SELECT COUNT(*) FROM CFPRNEQUILBIL WHERE CODSES = ?"), {body->sessionCode()}), 0);
    // The count above zero just before makes the zero after closing meaningful: there were rows to
    // drop.
    f->reject();
    EXPECT_EQ(number(L("SELECT COUNT(*) FROM CFPRNEQUILBIL WHERE CODSES = ?"), {body->sessionCode()}), 0);
}

// Two ways to end without a print. They differ in what stays behind: an empty budget still leaves
// the parameters stored, a refused store leaves the old row as it was.
TEST_F(StampaQuadEqBilTest, NothingPrintsWithoutDataOrWhenTheStoreIsRefused)
{
    // a year without a budget
    exec(L("DELETE FROM CFBILANCIOPREVISIONE"));
    auto f = form();
    ASSERT_TRUE(f->ChiediParametri(true));
    boxes.clear();
    EXPECT_FALSE(f->Conferma());
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(lastText(), L("Dati non trovati"));
    EXPECT_TRUE(jobs.isEmpty());
    // Storing comes before the search for data, so the row exists although nothing was printed.
    EXPECT_EQ(number(L("SELECT COUNT(*) FROM CFEQUILBIL WHERE ESER = ?"), {kYear}), 1) << "the parameters were stored";

    // the panel holds the percentage to 100
    ASSERT_TRUE(f->ChiediParametri(true));
    // Goes past the control's own SetText and puts in the raw text. The 150 reads back as 100.
    edit(*f, "EdtPercentuale")->QLineEdit::setText(L("150"));
    EXPECT_EQ(edit(*f, "EdtPercentuale")->GetText(), L("100"));
    // a store the server refuses (another session holds the year's row): its message, nothing
    // printed, nothing stored
    exec(L("INSERT INTO CFANAGRAFICAUEB (UEB, APP, CODTIT, CODCAT) VALUES ('EX', 'E', '1', '01')"));
    // A budget is needed again here; without it the print would end with "Dati non trovati" and
    // the refusal could not be told apart.
    exec(L("INSERT INTO CFBILANCIOPREVISIONE (ESER, APP, UEB, PREV1) VALUES (?, 'E', 'EX', 100)"), {kYear});
    const qint64 other = body->openSession();
    // The lock's key is the year as text, and it belongs to a session other than the form's. A
    // lock of the form's own session would not show the refusal.
    exec(L("INSERT INTO CFLOCKS (TABELLA, CHIAVE, CODSESSIONE, DTALOCK) VALUES ('CFEQUILBIL', ?, ?, ?)"),
         {QString::number(kYear), other, QDateTime::currentDateTimeUtc().toString(L("yyyy-MM-dd HH:mm:ss"))});
    edit(*f, "EdtImpAvanzoAmm")->SetText(L("12"));
    boxes.clear();
    EXPECT_FALSE(f->Conferma());
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_NE(lastText(), L("Dati non trovati"));
    EXPECT_TRUE(jobs.isEmpty());
    // The panel closes after a refusal too, so the form can be used again.
    EXPECT_TRUE(f->PnlRisDiff->isHidden());
    // Still the 0 stored by the first Conferma, not the 12 typed before the refusal.
    EXPECT_EQ(value(L("SELECT IMPAVANZOAMM FROM CFEQUILBIL WHERE ESER = ?"), {kYear}), L("0"));
}

// Without a year both print buttons leave the panel closed and the form usable, and nothing is
// stored.
TEST_F(StampaQuadEqBilTest, ThePanelNeedsAYear)
{
    auto f = form();
    f->DBLKEser->SetLookupValue(QString());
    f->BtnAnteprima->click();
    f->BtnStampa->click();
    EXPECT_TRUE(f->PnlRisDiff->isHidden());
    EXPECT_TRUE(f->BtnAnteprima->isEnabled());
    EXPECT_FALSE(f->ChiediParametri(false));
    // "Abbandona" does nothing without a year, and with one goes back to one year
    f->RGStampa->SetItemIndex(1);
    // BtnAnnulla resets the form's choices. The panel's own cancel button is BtnCancella.
    f->BtnAnnulla->click();
    EXPECT_EQ(f->RGStampa->ItemIndex(), 1);
    f->DBLKEser->SetLookupValue(QString::number(kYear));
    f->BtnAnnulla->click();
    EXPECT_EQ(f->RGStampa->ItemIndex(), 0);
    EXPECT_TRUE(jobs.isEmpty());
    EXPECT_EQ(number(L("SELECT COUNT(*) FROM CFEQUILBIL")), 0);
}

// Edits a copy of the template through the editor and then prints with it. The editor must neither
// ask for parameters nor store any; the print afterwards asks as usual.
TEST_F(StampaQuadEqBilTest, TheTemplateEditorReadsTheStoredParametersAndItsCopyPrints)
{
    ASSERT_NO_FATAL_FAILURE(grantLayoutEditing());
    // The editor saves into the program folder. The templates are copied to a temporary one, so
    // the reports in the source tree stay unchanged.
    QTemporaryDir folder;
    ASSERT_TRUE(QDir().mkpath(folder.path() + L("/Report")));
    for (const char* file : {"rptQuadEqBil.rtm", "rptQuadEqBilComp.rtm"})
        ASSERT_TRUE(QFile::copy(CorvanPath(CORVAN_SOURCE_DIR, "/reports/Report/") + L(file), folder.path() + L("/Report/") + L(file)));
    print::setProgramFolder(folder.path());
    QFile in(folder.path() + L("/Report/rptQuadEqBilComp.rtm"));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    // Read before the editor runs, so the replacement starts from the standard text.
    const QString standardText = QString::fromUtf8(in.readAll());
    QStringList messages;
    bool previewed = false, saved = false;
    // Takes the user's place in the editor. It only records what it sees in the flags and
    // messages, which are checked after the click.
    report::setTemplateEditorHook([&](report::TReportTemplateEditor& e) {
        previewed = e.document() != nullptr;
        messages << e.message();
        // QString::replace changes the string it is called on, hence the copy of the standard
        // text.
        e.findChild<QPlainTextEdit*>(L("MemoTemplate"))
            ->setPlainText(QString(standardText).replace(L("text=\"Equilibrio parte corrente\""), L("text=\"PARTE CORRENTE\"")));
        saved = e.save();
    });
    // The hook refers to local variables and must be gone before they are. Declared after them,
    // this object is destroyed first, even when an ASSERT leaves the test early.
    struct Restore {
        ~Restore() { report::setTemplateEditorHook({}); }
    } restore;

    auto f = form();
    EXPECT_TRUE(f->TBModReport->isVisibleTo(f.get()));
    // Typed while the panel is closed, to show that the editor does not store what the edits hold.
    edit(*f, "EdtImpAvanzoAmm")->SetText(L("30"));
    f->BtnModReport->click();
    EXPECT_TRUE(previewed) << messages.join(L(" | ")).toStdString();
    EXPECT_TRUE(saved);
    EXPECT_TRUE(f->PnlRisDiff->isHidden()) << "the editor asks for no parameters";
    EXPECT_EQ(number(L("SELECT COUNT(*) FROM CFEQUILBIL")), 0) << "and stores none";
    EXPECT_TRUE(jobs.isEmpty());
    // Saving a template of one's own also switches the form to it, so the print below uses the
    // edited copy.
    EXPECT_TRUE(f->ChkStpPers->isChecked());
    ASSERT_TRUE(f->ChiediParametri(true));
    type(*f, false);
    ASSERT_TRUE(f->Conferma()) << lastText().toStdString();
    const QString t = printed("designer");
    // The comparison respects case, so the standard caption "Equilibrio parte corrente" would not
    // satisfy it.
    EXPECT_TRUE(t.contains(L("PARTE CORRENTE"))) << t.toStdString();
    EXPECT_EQ(lineWith(t, L("Situazione economica")), L("Situazione economica = 350,00"));
}

// Two sessions fill the same summary tables. Each must read its own rows, and closing the form of
// one must leave those of the other.
TEST_F(StampaQuadEqBilTest, TheProgrammeSummaryIsTheSessionsOwn)
{
    exec(L("INSERT INTO CFSTAMPABILSPESEPERPRG (ESER, NOMPGMITA, CODTIT, CODINT, PRG, NUMPGM, NOMPGM, TIPO, IMP1) VALUES "
           "(?, 'Amministrazione', '1', '01', 1, 1, 'Amministrazione', 'CO', 12300), "
           "(?, 'Amministrazione', '1', '01', 3, 1, 'Amministrazione', 'T', 12300)"),
         {kYear, kYear});
    const qint64 other = body->openSession();
    for (const qint64 ses : {body->sessionCode(), other}) {
        QStringList args{QString::number(kYear), QString::number(ses)};
        ASSERT_TRUE(CallStoredFunction(BudgetProc(), L("PKCONTSTAMPA"), L("fnVwPRNRiepPerPrg"), args)) << lastText().toStdString();
    }
    // Exactly 12300. Adding the other session's rows, or the CO row to the T row, would give
    // 24600.
    EXPECT_EQ(value(L("SELECT IMP1 FROM VWPRNRIEPSPESEPERPRGTOT WHERE TIPO = 'T2' AND CODSES = ?"), {body->sessionCode()}), L("12300"));
    // the form's closing drops its session's rows only
    auto f = form();
    f->reject();
    EXPECT_EQ(number(L("SELECT COUNT(*) FROM VWPRNRIEPSPESEPERPRG WHERE CODSES = ?"), {body->sessionCode()}), 0);
    // The two rows inserted above, as prepared for the other session.
    EXPECT_EQ(number(L("SELECT COUNT(*) FROM VWPRNRIEPSPESEPERPRG WHERE CODSES = ?"), {other}), 2);
}

} // namespace
