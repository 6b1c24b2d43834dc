// The account of the budget of a small formed year on the demo body: the statements that each choice
// prints and in which order, "Movimentati", the totals by budget code, the summaries' fourth total,
// an empty statement that does not stop the sequence; the certificates named and filed by kind of
// body, their cover, titles and totals, validated against their schemas and read back, the zero-totals
// certificate byte for byte, and a failed rebuild that does not show the earlier file.

#include "corvan_paths.h"
#include "budget/preparation/tests/BudgetPrintFixture.h"
#include "core/controls/CVRadioGroup.h"
#include "core/shell/Shell.h"
#include "database/expenditure/ExpenditureDatabase.h"
#include "database/final_accounts/FinalAccountsDatabase.h"
#include "database/movements/MovementsDatabase.h"
#include "database/revenue/RevenueDatabase.h"
#include "final_accounts/DMConsuntivo.h"
#include "final_accounts/FrmContoBilancio.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QToolBar>
#include <QGroupBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QUrl>

using namespace corvan;
using namespace corvan::final_accounts;
using Form = TFormStampaEntr_Spese;

namespace {

// The literals hold accented text such as "Verrà" and "Übersicht", so they are read as UTF-8 and
// not as Latin-1.
QString L(const char* s) { return QString::fromUtf8(s); }
constexpr int kYear = 2013;

// The amounts of the line "TOTALE GENERALE" of a summary's text, one blank apart.
std::string GeneralTotals(const QString& text)
{
    // Takes the first matching line and keeps what follows the last label. A section counted from
    // the end returns the whole text when its separator is absent, so the same two cuts serve a
    // line with one label or both, in either order. No such line gives an empty string, which
    // fails the comparison with the expected totals.
    for (const QString& line : text.split(QLatin1Char('\n')))
        if (line.contains(QLatin1String("TOTALE GENERALE")))
            return line.section(QLatin1String("GESAMTSUMME"), -1).section(QLatin1String("TOTALE GENERALE"), -1).simplified().toStdString();
    return {};
}

// A file that cannot be opened reads the same as an empty one, which is why the tests check that
// the certificate and the golden file are not empty before comparing with them.
QByteArray Read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Fixture with four rows of account data and a data module made afresh for each test. The printed
// text, the totals and the certificates expected below all derive from the rows and options set in
// SetUp, so a change there alters figures in several tests.
class BudgetAccountPrintsTest : public corvan::budget::testing::BudgetPrintTest {
protected:
    static void SetUpTestSuite()
    {
        BudgetPrintTest::SetUpTestSuite();
        db::RegisterMovementsDatabase();
        db::RegisterExpenditureDatabase();
        db::RegisterRevenueDatabase();
        db::RegisterFinalAccountsDatabase();
    }
    void SetUp() override
    {
        // The base fixture goes first, because the statements, options and data module below work
        // on the database it prepares. The two print tables are then emptied, so that the
        // statements rest on the rows inserted here alone.
        BudgetPrintTest::SetUp();
        dm = std::make_unique<TDMConsuntivo>();
        for (const char* t : {"CFSTAMPACONSE", "CFSTAMPACONSS"})
            exec(L("DELETE FROM %1").arg(L(t)));
        // These options come back in the certificates: SIGLATIPOENTE decides folder and file
        // prefix, CODISTAT enters the file name and <CodiceIstat>, the date 05/07/2013 gives
        // <Giorno>05 and <Mese>07, and the number 12 with the account's year gives
        // <NumDelibera>12/2013.
        option("SIGLATIPOENTE", L("C"));
        option("CODISTAT", L("021008"));
        option("DTAAPPCONSCONS", L("05/07/2013"));
        option("NUMAPPCONSCONS", L("12"));
        option("FLAGEURO", L("S"));
        option("PARTIVAENTE", L("00123450215"));
        option("NOMENTE", L("ESEMPIO"));
        option("SIGLAPROV", L("BZ"));
        // With this option gone the certificates are expected to carry <Superficie>1</Superficie>.
        exec(L("DELETE FROM CFOPZIONI WHERE UPPER(DESOPZIONE) = 'SUPERFICIE'"));
        // MIN yields a row even when nothing matches, with a null in it, so a missing title 3
        // shows up as "<null>" in the assertion below. Both queries have the same condition, hence
        // one check covers them.
        revenueTitle = value(L("SELECT MIN(CODTIT) FROM CFCATEGORIE WHERE APP = 'E' AND CODTIT = '3'"));
        revenueCategory = value(L("SELECT MIN(CODCAT) FROM CFCATEGORIE WHERE APP = 'E' AND CODTIT = '3'"));
        ASSERT_NE(revenueCategory, L("<null>")) << "the demo chart has a category of revenue title 3";
        // two chapters of the resource, one of them without any figure
        revenue(1, revenueTitle, revenueCategory, L("3010"), 150000, 20000);
        // Chapter 2 has zero in each amount: it is the row that "Movimentati" must leave out,
        // while chapter 1, with 1.500,00 assessed and 200,00 collected, stays.
        revenue(2, revenueTitle, revenueCategory, L("3010"), 0, 0);
        // Sorting by length before value puts a code "2" ahead of "10", as numbers would be. The
        // three codes travel in one string and are split again, so the size check stops the test
        // if the chart offers no service of title 1.
        const QStringList service = value(L("SELECT CODTIT || '|' || CODCAT || '|' || CODSER FROM CFSERVIZI WHERE APP = 'S' AND CODTIT = '1' "
                                             "ORDER BY LENGTH(CODCAT), CODCAT, LENGTH(CODSER), CODSER LIMIT 1"))
                                        .split(QLatin1Char('|'));
        ASSERT_EQ(service.size(), 3);
        // Amounts are in cents: 900,00 and 100,00 make the expenditure of 1.000,00. Only chapter
        // 12 is flagged as delegated, so the delegated functions statement must show it, with its
        // intervention 03, and not chapter 11.
        expenditure(11, service[0], service[1], service[2], L("01"), 90000, 'N');
        expenditure(12, service[0], service[1], service[2], L("03"), 10000, 'S');
    }
    void TearDown() override
    {
        // The opener, the save name callback and the program folder are set outside the fixture
        // and would outlast it. The callbacks hold references to the fixture and to locals of a
        // test, so they are cleared before the next test can reach them.
        SetUrlOpener({});
        print::TXmlCertificateWriter::SetSaveName({});
        print::setProgramFolder({});
        dm.reset();
        BudgetPrintTest::TearDown();
    }
    // Inserts one revenue chapter whose residual columns are all zero, so each total equals its
    // competence column. What remains to collect is the difference: 150000 assessed less 20000
    // collected leaves 130000. The title "Capitolo" with the number is what the tests look for in
    // the printed text.
    void revenue(int cap, const QString& tit, const QString& cat, const QString& ris, qint64 competence, qint64 collected)
    {
        exec(L("INSERT INTO CFSTAMPACONSE (ESER, UEB, CODTIT, DESTIT, CODCAT, DESCAT, CODRIS, DESRIS, CAP, ART, FLEURO, IMPRESBIL, IMPCOMPBIL, "
               "IMPTOTBIL, IMPRESRISC, IMPCOMPRISC, IMPTOTRISC, IMPRESRIP, IMPCOMPRIP, IMPTOTRIP, IMPRESACC, IMPCOMPACC, IMPTOTACC, "
               "IMPMAGGMINRES, IMPMAGGMINCOMP, IMPMAGGMINRESSEGN, IMPMAGGMINCOMPSEGN, STANZINI, DESANAGRCAP) "
               "VALUES (?, ?, ?, 'Entrate extratributarie', ?, 'Proventi', ?, 'Diritti', ?, 1, 'S', 0, ?, ?, 0, ?, ?, 0, ?, ?, 0, ?, ?, 0, 0, 0, 0, ?, ?)"),
             {kYear, tit + cat + ris, tit, cat, ris, cap, competence, competence, collected, collected, competence - collected,
              competence - collected, competence, competence, competence, L("Capitolo %1").arg(cap)});
    }
    // Inserts one expenditure chapter committed and paid in full, so nothing remains to be paid.
    // FLFONDICOM is fixed at 'N': no row ever belongs to the community funds, and the tests of the
    // empty special statement rely on that.
    void expenditure(int cap, const QString& tit, const QString& fnz, const QString& ser, const QString& in, qint64 committed, char delegated)
    {
        exec(L("INSERT INTO CFSTAMPACONSS (ESER, UEB, CODTIT, DESTIT, CODFNZ, DESFNZ, CODSER, DESSER, CODINT, DESINT, CAP, ART, FLEURO, "
               "IMPRESBIL, IMPCOMPBIL, IMPTOTBIL, IMPRESMAND, IMPCOMPMAND, IMPTOTMAND, IMPRESRIP, IMPCOMPRIP, IMPTOTRIP, IMPRESIMP, IMPCOMPIMP, "
               "IMPTOTIMP, IMPMINRES, IMPMINCOMP, IMPMINRESSEGN, IMPMINCOMPSEGN, STANZINI, FLDELREG, FLFONDICOM, DESANAGRCAP) "
               "VALUES (?, ?, ?, 'Spese correnti', ?, 'Amministrazione', ?, 'Organi', ?, 'Personale', ?, 1, 'S', 0, ?, ?, 0, ?, ?, 0, 0, 0, 0, ?, ?, "
               "0, 0, 0, 0, ?, ?, 'N', ?)"),
             {kYear, tit + fnz + ser + in, tit, fnz, ser, in, cap, committed, committed, committed, committed, committed, committed, committed,
              QString(QLatin1Char(delegated)), L("Spesa %1").arg(cap)});
    }
    // The form works on the fixture's data module through a plain pointer, so it must be destroyed
    // before TearDown resets dm; as a local of the test it is.
    std::unique_ptr<Form> form()
    {
        auto f = std::make_unique<Form>(dm.get());
        f->Setup(L("Conto del Bilancio"), L("ADMIN"));
        f->show();
        return f;
    }
    // Chooses the statements of the page "Principali".
    static void choose(Form& f, int side, int summary, int detail = 0, int moved = 0)
    {
        // Side 0 is revenue, 1 expenditure, 2 both; summary 0 is the statement alone, 1 the
        // summary alone, 2 both. "Movimentati" is set last because a change to summary 1 resets
        // it.
        f.PCSceltaStampe->setCurrentIndex(0);
        f.RGEntr_Spese->SetItemIndex(side);
        f.RGRiepilogo->SetItemIndex(summary);
        f.RGCap_Bilancio->SetItemIndex(detail);
        f.RGMov->SetItemIndex(moved);
    }
    // Certificates go under a folder of the test's; what the browser would show is recorded.
    void certificatesInTheirFolder()
    {
        ASSERT_TRUE(folder.isValid());
        // To be called before a certificate is built, since the files are written below this
        // folder. The opener answers true, as if the browser had started, and only notes the path.
        print::setProgramFolder(folder.path());
        SetUrlOpener([this](const QUrl& u) {
            opened << u.toLocalFile();
            return true;
        });
    }
    static void special(Form& f, int item)
    {
        // Item 0 is the statement of the functions delegated by the region, item 1 that of the
        // community funds.
        f.PCSceltaStampe->setCurrentIndex(1);
        f.RgpAltre->SetItemIndex(item);
    }

    std::unique_ptr<TDMConsuntivo> dm;
    QString revenueTitle, revenueCategory;
    // Each test has its own fixture object, so the folder starts empty and is removed with it: no
    // certificate of one test can pass for the result of another.
    QTemporaryDir folder;
    QStringList opened;
};

TEST_F(BudgetAccountPrintsTest, EachChoicePrintsItsStatementsInOrderAndTheControlsFollow)
{
    auto f = form();
    ASSERT_EQ(f->Year(), QString::number(kYear));
    using S = Form::Statement;
    // Revenue comes first in each pair except {2, 1}, where the expenditure summary leads. A
    // certificate describes a single detailed statement, so it is on offer only for {0, 0} and {1,
    // 0}.
    const struct {
        int side, summary;
        std::vector<S> printed;
        bool xml;
    } cases[] = {
        {0, 0, {S::Entrate}, true},
        {0, 1, {S::RiepilogoEntrate}, false},
        {0, 2, {S::Entrate, S::RiepilogoEntrate}, false},
        {1, 0, {S::Spese}, true},
        {1, 1, {S::RiepilogoSpese}, false},
        {1, 2, {S::Spese, S::RiepilogoSpese}, false},
        {2, 0, {S::Entrate, S::Spese}, false},
        {2, 1, {S::RiepilogoSpese, S::RiepilogoEntrate}, false},
        {2, 2, {S::Entrate, S::RiepilogoEntrate, S::Spese, S::RiepilogoSpese}, false},
    };
    // The loop only moves the controls and reads the planned sequence. Nothing is printed there,
    // so the four jobs counted below come from one call of Stampa.
    int jobsBefore = 0;
    for (const auto& c : cases) {
        choose(*f, c.side, c.summary);
        EXPECT_EQ(f->Sequence(), c.printed) << c.side << "/" << c.summary;
        EXPECT_EQ(f->GBCreazioneXml->isEnabled(), c.xml) << c.side << "/" << c.summary;
        EXPECT_EQ(f->RGCap_Bilancio->isEnabled(), c.summary != 1);
        EXPECT_EQ(f->RGMov->isEnabled(), c.summary != 1);
    }
    // one print of every statement: each a job of its own, in the sequence's order
    choose(*f, 2, 2);
    ASSERT_TRUE(f->Stampa()) << lastText().toStdString();
    EXPECT_EQ(f->Printed(), cases[8].printed);
    ASSERT_EQ(jobs.size(), jobsBefore + 4);
    EXPECT_TRUE(text(0).contains(L("Gestione delle entrate")));
    EXPECT_TRUE(text(1).contains(L("Riepilogo generale delle entrate")));
    EXPECT_TRUE(text(2).contains(L("Gestione della spesa")));
    // the summaries' general totals: each its own column plus the result (a surplus of 500,00, no deficit)
    EXPECT_EQ(GeneralTotals(text(1)), "500,00 2.000,00 2.000,00 700,00");
    // Assessed 1.500,00 less committed 1.000,00 is a surplus of 500,00, added to each revenue
    // column: 0, 1.500,00, 1.500,00 and 200,00 become 500,00, 2.000,00, 2.000,00 and 700,00. On
    // the expenditure side the deficit is zero, so the columns stay 0, 1.000,00, 1.000,00 and
    // 1.000,00.
    EXPECT_EQ(GeneralTotals(text(3)), "0,00 1.000,00 1.000,00 1.000,00");

    // "Solo Riepilogo" resets "Movimentati"; the special statements have the certificate page
    choose(*f, 0, 0, 0, 1);
    // Summary 0 allowed "Movimentati" to be set to 1; the change to summary 1 must bring it back
    // to 0, not just disable the group, or a hidden choice would remain in force.
    f->RGRiepilogo->SetItemIndex(1);
    EXPECT_EQ(f->RGMov->ItemIndex(), 0);
    special(*f, 1);
    EXPECT_TRUE(f->GBCreazioneXml->isEnabled());
    EXPECT_FALSE(f->RGMov->isEnabled());
    EXPECT_EQ(f->Sequence(), std::vector<S>{S::FondiComunitari});
}

TEST_F(BudgetAccountPrintsTest, MovedChaptersAndBudgetCodesShapeTheStatementAndAnEmptyOneDoesNotStopTheSequence)
{
    auto f = form();
    // Detail 1 lists the chapters, and "Movimentati" then drops chapter 2, which has no amounts.
    // Detail 0 lists no chapter at all and leaves the totals by code.
    const struct {
        int detail, moved;
        bool first, second;
    } cases[] = {{1, 0, true, true}, {1, 1, true, false}, {0, 0, false, false}};
    for (const auto& c : cases) {
        jobs.clear();
        choose(*f, 0, 0, c.detail, c.moved);
        ASSERT_TRUE(f->Stampa()) << lastText().toStdString();
        ASSERT_EQ(jobs.size(), 1);
        const QString t = text(0);
        EXPECT_EQ(t.contains(L("Capitolo 1")), c.first) << c.detail << c.moved;
        EXPECT_EQ(t.contains(L("Capitolo 2")), c.second) << c.detail << c.moved;
        EXPECT_TRUE(t.contains(L("1.500,00"))) << "the totals by code are printed in every case";
    }
    // a year without expenditure rows: that statement says so and the sequence of "Entrambe" still prints the revenue
    exec(L("DELETE FROM CFSTAMPACONSS"));
    jobs.clear();
    choose(*f, 2, 0, 1, 0);
    boxes.clear();
    // Stampa counts as successful although one statement had no data. Sequence would still name
    // both statements, whereas Printed holds those that really gave a job.
    EXPECT_TRUE(f->Stampa());
    EXPECT_EQ(f->Printed(), std::vector<Form::Statement>{Form::Entrate});
    EXPECT_EQ(jobs.size(), 1);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, L("Dati non trovati"));
    EXPECT_EQ(boxes.last().caption, L("Conto del Bilancio"));
}

TEST_F(BudgetAccountPrintsTest, EveryStatementPrintsInASingleLanguageAndInABilingualInstallation)
{
    // Read before the loop, which overwrites the option.
    const QString order = value(L("SELECT OPZIONE FROM CFOPZIONI WHERE UPPER(DESOPZIONE) = 'ORDCOLLANG'"));
    const struct {
        bool bilingual;
        const char *heading, *german;
    } cases[] = {{true, "Conto del bilancio - Gestione delle entrate / Haushaltsrechnung", "Allgemeine Übersicht der Ausgaben"},
                 {false, "Conto del bilancio - Gestione delle entrate", nullptr}};
    for (const auto& c : cases) {
        // The bilingual round keeps the language order of the demo body; a marker beginning with
        // "<" means there is none, and a fixed order is used instead.
        option("ORDCOLLANG", c.bilingual ? (order.startsWith(L("<")) ? L("0-1-----") : order) : L("--------"));
        // an account kept in lire prints the summaries' first three general totals without decimals
        option("FLAGEURO", c.bilingual ? L("S") : L("N"));
        // The options query is closed after the options change and before the form is made, so
        // that rows fetched earlier do not serve the new form.
        optionsQuery->close();
        auto f = form();
        jobs.clear();
        choose(*f, 2, 2, 1);
        ASSERT_TRUE(f->Stampa()) << lastText().toStdString();
        special(*f, 0);
        ASSERT_TRUE(f->Stampa()) << lastText().toStdString();
        // Four jobs come from the page "Principali" and the fifth, text(4), from the delegated
        // functions.
        ASSERT_EQ(jobs.size(), 5) << "the community funds have no row and print nothing";
        QString all;
        for (int job = 0; job < jobs.size(); ++job) {
            EXPECT_TRUE(firstPageInked(job)) << job;
            all += text(job);
        }
        EXPECT_TRUE(all.contains(L(c.heading))) << c.bilingual;
        EXPECT_EQ(c.german != nullptr, all.contains(L("Allgemeine Übersicht der Ausgaben"))) << c.bilingual;
        // In lire the fourth total keeps its decimals while the first three lose them.
        EXPECT_EQ(GeneralTotals(text(1)), c.bilingual ? "500,00 2.000,00 2.000,00 700,00" : "500 2.000 2.000 700,00");
        EXPECT_TRUE(text(4).contains(L("Spese per funzioni delegate dalla regione"))) << "the special statements print in one language";
        EXPECT_TRUE(text(4).contains(L("Spesa 12")));
        EXPECT_FALSE(text(4).contains(L("Spesa 11")));
    }
}

TEST_F(BudgetAccountPrintsTest, TheCustomCopiesServeOnlyWhenEveryTemplateOfTheChoiceHasOne)
{
    const print::LanguageMenu italian = print::LanguageMenu::forLanguage(QLatin1Char('0'));
    // The last argument tells the folder of the standard layouts from that of the custom ones; the
    // other arguments are equal, so the two paths belong to the same language and kind of layout.
    const QString standard = L("/") + print::GetCartellaReportPers(*options, &italian, true, false);
    const QString pers = L("/") + print::GetCartellaReportPers(*options, &italian, true, true);
    for (const QString& sub : {standard, pers})
        ASSERT_TRUE(QDir().mkpath(folder.path() + sub));
    // A custom copy is the standard template with its heading changed to "Conto personale - ", so
    // the printed text itself tells which of the two layouts was used.
    const auto copy = [&](const char* name, bool custom) {
        QFile original(CorvanPath(CORVAN_SOURCE_DIR, "/reports/Report Bilingue/") + L(name));
        QFile target(folder.path() + (custom ? pers : standard) + L(name));
        ASSERT_TRUE(original.open(QIODevice::ReadOnly) && target.open(QIODevice::WriteOnly));
        QString text = QString::fromUtf8(original.readAll());
        target.write((custom ? text.replace(L("Conto del bilancio - "), L("Conto personale - ")) : text).toUtf8());
    };
    // Both standard layouts are present but only revenue has a custom copy, so expenditure alone
    // and both sides together must not offer the custom layouts.
    for (const char* name : {"RptGestEntrate.rtm", "RptGestSpese.rtm"})
        copy(name, false);
    copy("RptGestEntrate.rtm", true);
    print::setProgramFolder(folder.path());
    auto f = form();
    const struct {
        int side;
        bool shown;
    } cases[] = {{0, true}, {1, false}, {2, false}};
    for (const auto& c : cases) {
        choose(*f, c.side, 0);
        EXPECT_EQ(f->ToolBar1->isVisibleTo(f.get()), c.shown) << c.side;
        EXPECT_EQ(f->ChkStpPers->isChecked(), c.shown) << c.side;
    }
    // only the standard layouts print while one copy is missing
    ASSERT_TRUE(f->Stampa());
    EXPECT_FALSE(text(0).contains(L("Conto personale")));
    // The form already stands on side 2, so choosing it again would change nothing. Passing
    // through side 0 makes it a real change, on which the form looks for the copies afresh and now
    // finds both.
    copy("RptGestSpese.rtm", true);
    choose(*f, 0, 0);
    choose(*f, 2, 0);
    EXPECT_TRUE(f->ToolBar1->isVisibleTo(f.get()));
    jobs.clear();
    ASSERT_TRUE(f->Stampa());
    ASSERT_EQ(jobs.size(), 2);
    EXPECT_TRUE(text(0).contains(L("Conto personale - Gestione delle entrate")));
    EXPECT_TRUE(text(1).contains(L("Conto personale - Gestione della spesa")));
}

TEST_F(BudgetAccountPrintsTest, CertificatesAreNamedByKindOfBodyValidatedAndReadBack)
{
    certificatesInTheirFolder();
    QString offered;
    const QString copy = folder.filePath(L("copia.xml"));
    // Stands in for the save dialog: it notes the name offered and answers with a fixed path. Both
    // locals are captured by reference, so the callback is good only during this test.
    print::TXmlCertificateWriter::SetSaveName([&](QWidget*, const QString& o) {
        offered = o;
        return copy;
    });
    // The kind of body decides folder and prefix. For "C" the stem cbcgesentrate, the code 021008
    // and the year 2013 give xmlc/cbcgesentrate021008_2013.Xml, while the name offered for a copy
    // is the stem alone with .xml. The last column is a piece that the rows of SetUp must produce,
    // such as the 100,00 of chapter 12.
    const struct {
        const char* body;
        int page, item;
        const char *file, *offered, *mustHave;
    } cases[] = {
        {"C", 0, 0, "xmlc/cbcgesentrate021008_2013.Xml", "cbcgesentrate.xml", "\t\t<TitoloIII>\r\n\t\t\t<Categoria"},
        {"CM", 0, 1, "xmlcm/cbmgesspesa021008_2013.Xml", "cbmgesspesa.xml", "\t\t\t\t\t<Intervento Codice=\"3\">"},
        {"", 1, 0, "xmlp/cbpfdlregione021008_2013.Xml", "cbpfdlregione.xml", "<ResiduiConservati>0,00</ResiduiConservati><StanziamentiDefinitivi>100,00"},
    };
    for (const auto& c : cases) {
        option("SIGLATIPOENTE", L(c.body));
        optionsQuery->close();
        auto f = form();
        if (c.page == 0)
            choose(*f, c.item, 0);
        else
            special(*f, c.item);
        opened.clear();
        ASSERT_TRUE(f->AnteprimaXml()) << c.file << " " << lastText().toStdString();
        const QString path = folder.filePath(L(c.file));
        EXPECT_EQ(opened, QStringList{path});
        const QByteArray bytes = Read(path);
        ASSERT_FALSE(bytes.isEmpty()) << c.file;
        EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
        // Equal counts mean that no line feed stands without its carriage return.
        EXPECT_EQ(bytes.count("\r\n"), bytes.count("\n")) << "every line ends with CR LF";
        for (const char* line : {"<NumDelibera>12/2013</NumDelibera>", "<Giorno>05</Giorno>", "<Mese>07</Mese>", "<Superficie>1</Superficie>",
                                 "<CodiceIstat>021008</CodiceIstat>", "<Esercizio>2013</Esercizio>", c.mustHave})
            EXPECT_TRUE(bytes.contains(line)) << c.file << " lacks " << line << "\n" << bytes.toStdString();
        const print::XmlCertificate cert = print::AccountCertificateOf(*f->CertificateKind(), L(c.body));
        // An empty result means that the file satisfies its schema; otherwise the value is printed
        // with the failure.
        EXPECT_EQ(print::ValidateCertificateFile(path, cert), std::nullopt) << c.file;
        // a copy where the user wants it, offered under the stem's name, the file there is taken as it is
        boxes.push(ResultNo);
        // The file exists since the preview, so the form asks whether to rebuild it. The answer
        // No, queued above, makes it copy the existing file, hence the comparison byte for byte.
        ASSERT_TRUE(f->SalvaXml());
        EXPECT_EQ(offered, L(c.offered));
        EXPECT_EQ(Read(copy), bytes);
    }
    // expenditure: services for third parties carry neither function nor service
    {
        option("SIGLATIPOENTE", L("C"));
        optionsQuery->close();
        // COALESCE is needed because a null joined with || makes the whole string null; with it,
        // missing codes still give two parts, both empty.
        const QStringList service4 = value(L("SELECT COALESCE(CODFNZ, '') || '|' || COALESCE(CODSER, '') FROM CFXMLS WHERE CODTIT = '4' LIMIT 1"))
                                     .split(QLatin1Char('|'));
        ASSERT_EQ(service4.size(), 2) << "the demo chart has a title 4 of expenditure";
        // Turns an empty part back into a null, so that the row carries the same codes as the
        // chart and not empty strings.
        const auto code = [](const QString& c) { return c.isEmpty() ? QVariant() : QVariant(c); };
        exec(L("UPDATE CFSTAMPACONSS SET CODTIT = '4', CODFNZ = ?, CODSER = ? WHERE CAP = 12"), {code(service4[0]), code(service4[1])});
        auto f = form();
        choose(*f, 1, 0);
        boxes.push(ResultYes);
        ASSERT_TRUE(f->ValidaXml()) << lastText().toStdString();
        const QByteArray bytes = Read(folder.filePath(L("xmlc/cbcgesspesa021008_2013.Xml")));
        const qsizetype title = bytes.indexOf("\t\t<TitoloIV>\r\n");
        ASSERT_GE(title, 0);
        // The search is confined to the block of title 4, because chapter 11 stays in title 1,
        // where function and service are expected. The blank before the closing tag is part of the
        // text that the certificate contains.
        const QByteArray four = bytes.mid(title, bytes.indexOf(" \t\t</TitoloIV>") - title);
        EXPECT_FALSE(four.contains("FUNZIONE")) << four.toStdString();
        EXPECT_TRUE(four.contains("<Intervento Codice=\"3\">"));
        EXPECT_TRUE(bytes.contains("\t</TotaleGenerale>\r\n\t<DisavanzoGestione>0,00</DisavanzoGestione>\r\n</GestioneSpesa>\r\n"));
    }
}

TEST_F(BudgetAccountPrintsTest, AnEmptySpecialStatementWritesTheZeroTotalsAndAFailedRebuildShowsNoOldFile)
{
    certificatesInTheirFolder();
    auto f = form();
    // All rows have FLFONDICOM 'N', so this statement is empty. The preview must still succeed,
    // warn the user and write a certificate.
    special(*f, 1);
    ASSERT_TRUE(f->AnteprimaXml()) << lastText().toStdString();
    EXPECT_EQ(lastText(), L("Dati non trovati.Verrà generato un xml con i totali a 0"));
    const QString path = folder.filePath(L("xmlc/cbcuctcomInt021008_2013.Xml"));
    // The comparison covers line ends and spacing as well. The golden file also depends on the
    // options of SetUp, such as the code 021008 and the act 12/2013, and must be renewed if they
    // change.
    const QByteArray golden = Read(CorvanPath(CORVAN_SOURCE_DIR, "/final_accounts/tests/golden/cbcuctcomInt021008_2013.Xml"));
    ASSERT_FALSE(golden.isEmpty());
    EXPECT_EQ(Read(path), golden);
    EXPECT_EQ(golden.count("0,00</"), 14);
    EXPECT_EQ(print::ValidateCertificateFile(path, print::AccountCertificateOf(print::AccountCertificate::FondiComunitari, L("C"))), std::nullopt);

    // the server refuses the rebuild asked for: nothing is written and the old file is not shown as current
    choose(*f, 0, 0);
    // A first successful build leaves a valid file on disk, the one that must neither be shown nor
    // altered when the next build fails.
    ASSERT_TRUE(f->AnteprimaXml());
    const QString revenue = folder.filePath(L("xmlc/cbcgesentrate021008_2013.Xml"));
    const QByteArray before = Read(revenue);
    const db::StoredFunction* real = db::FindFunction(L("pkStampeXML"), L("fnVWXMLConsEntrata"));
    ASSERT_TRUE(real);
    corvan::budget::testing::StandIn refused("pkStampeXML", "fnVWXMLConsEntrata", real->params,
                                             [](db::CallContext& c) { return c.fail(L("Esercizio non formato.")); });
    // The successful preview has recorded its path, so the list is emptied; otherwise the check
    // that nothing was opened could not hold.
    opened.clear();
    // Yes asks for the rebuild. With No the existing file would be used and the refusal never met.
    boxes.push(ResultYes);
    EXPECT_FALSE(f->AnteprimaXml());
    EXPECT_TRUE(lastText().contains(L("Esercizio non formato."))) << lastText().toStdString();
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(Read(revenue), before);
}

} // namespace
