// The general summary tables of a small formed year, printed: the percentages of each row (0 when
// either figure is 0), the partial total of final revenue under title 4 alone, the general totals
// with the surplus and the cash fund, the differential results' sections and net balances; and the
// three certificates, byte for byte against their golden files, valid and read back.

#include "corvan_paths.h"
#include "budget/preparation/tests/BudgetPrintFixture.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVRadioGroup.h"
#include "core/shell/Shell.h"
#include "database/expenditure/ExpenditureDatabase.h"
#include "database/final_accounts/FinalAccountsDatabase.h"
#include "database/movements/MovementsDatabase.h"
#include "database/revenue/RevenueDatabase.h"
#include "final_accounts/DMConsuntivo.h"
#include "final_accounts/FrmStampaContoTesoriere.h"
#include "final_accounts/FrmStampaParamDeficit.h"
#include "final_accounts/FrmStampaQuadriRias.h"
#include "final_accounts/FrmStampaQuadriRiasGest.h"
#include "testing/SeededYear.h"
#include "core/controls/CVCurrencyEdit.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrl>
#include <QXmlStreamReader>

using namespace corvan;
using namespace corvan::final_accounts;

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }
// The fixed year keeps the certificates comparable with their golden files, whose names and
// contents carry it. The seeded test is the exception and works on the current year.
constexpr int kYear = 2013;

// A file that cannot be opened reads as empty, so a certificate that was not written fails the
// comparison with its golden file instead of stopping the test.
QByteArray Read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The line of a print's text that holds `label`, its blanks squeezed.
QString LineOf(const QString& text, const QString& label)
{
    // The first line that contains the label wins, wherever in the line it stands and with case
    // respected. A label shared by several lines needs more text to single one out, as "PAGAMENTI
    // 100,00" does below.
    for (const QString& line : text.split(QLatin1Char('\n')))
        if (line.simplified().contains(label))
            return line.simplified();
    // An empty line makes the callers' checks on its start, end or content fail, with nothing
    // printed after them.
    return {};
}

// `unzip -p` sends the member to standard output, so nothing is unpacked on disk. If the tool or
// the member is missing the result has no XML in it and the cells come out empty.
QString Unzipped(const QString& workbook, const char* member)
{
    QProcess unzip;
    unzip.start(L("unzip"), { L("-p"), workbook, L(member) });
    unzip.waitForFinished(30000);
    return QString::fromUtf8(unzip.readAllStandardOutput());
}

// The first sheet of a workbook as its cells show: "A3" -> "2013", a shared text resolved.
QMap<QString, QString> SheetCells(const QString& workbook)
{
    // Cells refer to shared texts by position, so the list must keep the order of the `si`
    // elements. One `si` may hold several formatted runs; including the child elements joins them
    // into one text.
    QStringList shared;
    QXmlStreamReader strings(Unzipped(workbook, "xl/sharedStrings.xml"));
    while (!strings.atEnd())
        if (strings.readNext() == QXmlStreamReader::StartElement && strings.name() == QLatin1String("si"))
            shared << strings.readElementText(QXmlStreamReader::IncludeChildElements);
    QMap<QString, QString> cells;
    QXmlStreamReader sheet(Unzipped(workbook, "xl/worksheets/sheet1.xml"));
    // Both are set at a `c` element and used at the `v` inside it, which the reader meets
    // afterwards.
    QString ref, type;
    while (!sheet.atEnd()) {
        if (sheet.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (sheet.name() == QLatin1String("c")) {
            ref = sheet.attributes().value(L("r")).toString();
            type = sheet.attributes().value(L("t")).toString();
        } else if (sheet.name() == QLatin1String("v")) {
            const QString v = sheet.readElementText();
            // For type "s" the value is an index: a cell A3 holding 0 shows the first shared text.
            // Other values are kept as written, so an amount of 400,00 reads "400".
            cells[ref] = type == QLatin1String("s") ? shared.value(v.toInt()) : v;
        }
    }
    // The map is ordered by reference as text, so A11 comes before A5. Look cells up by key and
    // don't rely on the iteration for row order.
    return cells;
}

TEST(SummaryTablesNetBalance, NinthAgainstTenthLine)
{
    const struct {
        qint64 r9, r10, finance, employ;
    } cases[] = {{100000, 150000, 50000, 0}, {150000, 100000, 0, 50000}, {100000, 100000, 0, 0}, {0, 0, 0, 0}};
    for (const auto& c : cases) {
        const NetBalance b = SaldoNetto(c.r9, c.r10);
        EXPECT_EQ(b.finance, c.finance) << c.r9 << "/" << c.r10;
        EXPECT_EQ(b.employ, c.employ) << c.r9 << "/" << c.r10;
    }
}

TEST(SummaryTablesFundSplit, ALineWhoseFourFundsAddUpToZeroIsNotSplit)
{
    // Builds one line with the four fund elements, their tag names spelled as the function looks
    // for them.
    const auto line = [](const char* a, const char* b, const char* c, const char* d) {
        return QStringLiteral("<X><FondiVincolati>%1</FondiVincolati><FondiFinaziamento>%2</FondiFinaziamento><FondiAmmortamento>%3"
                              "</FondiAmmortamento><FondiNonVincolati>%4</FondiNonVincolati></X>")
            .arg(L(a), L(b), L(c), L(d));
    };
    // The warning depends on the sum and not on each fund being zero: 10,00 and -10,00 cancel out
    // and are warned about. A line with one of the four elements alone is passed over.
    const struct {
        QString line;
        bool warned;
    } cases[] = {{line("0,00", "0,00", "0,00", "0,00"), true},
                 {line("0,00", "0,00", "12,50", "0,00"), false},
                 {line("10,00", "-10,00", "0,00", "0,00"), true},
                 {line("0.00", "0.00", "0.00", "0.00"), false}, // not the decimal comma: passed over
                 {L("<X><FondiVincolati>0,00</FondiVincolati></X>"), false}};
    for (const auto& c : cases)
        EXPECT_EQ(AvanzoNonSpacchettato(c.line), c.warned) << c.line.toStdString();
}

// The expected cells are written row first, then column. Letters count in base 26 from A = 1, in
// either case: "ab7" is 1 * 26 + 2 = 28, row 7. Outer blanks are dropped; letters or digits
// missing, or a sign between them, give no cell.
TEST(DeficitParametersCells, AReferenceIsLettersForTheColumnAndDigitsForTheRow)
{
    const struct {
        const char* reference;
        std::optional<CellRef> cell;
    } cases[] = {{"B12", CellRef{12, 2}}, {"ab7", CellRef{7, 28}}, {"A3", CellRef{3, 1}}, {" z1 ", CellRef{1, 26}},
                 {"12", std::nullopt},     {"B", std::nullopt},     {"B-1", std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(CellaDaRiferimento(L(c.reference)), c.cell) << c.reference;
}

// The workbook holds the body's figures: the owner's only, and a link planted at its name is replaced,
// never followed; in either kind of file.
TEST(DeficitParametersWorkbook, IsTheOwnersOnlyAndNeverFollowsALink)
{
    // The link's target lives in a folder of its own, so the count of files in the work folder at
    // the end sees nothing but what the writer left there.
    QTemporaryDir work, outside;
    const QString elsewhere = QDir(outside.path()).filePath(L("altrui.txt"));
    for (const char* name : {"parametri.xlsx", "parametri.csv"}) {
        SCOPED_TRACE(name);
        {
            // The target is rewritten at each pass, so the second kind of file is judged against
            // fresh contents.
            QFile f(elsewhere);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("di un altro");
        }
        const QString path = QDir(work.path()).filePath(L(name));
        // The link must really exist before the write, otherwise the checks that follow would pass
        // without testing anything.
        ASSERT_TRUE(QFile::link(elsewhere, path));
        QString error;
        // One figure and no parameters are enough here, since the test looks at the file itself
        // and not at its rows.
        ASSERT_TRUE(ScriviXlsDeficit(
            path, CompilaXlsDeficit(L("2024"), {}, { { L("B3"), L("Entrate"), L("1"), 12345 } }), &error))
            << error.toStdString();
        QFile f(elsewhere);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("di un altro"));
        EXPECT_FALSE(QFileInfo(path).isSymLink());
        EXPECT_GT(QFileInfo(path).size(), 0);
        // In Qt's permission flags 0x0070 covers the group and 0x0007 the others, so a zero result
        // leaves access to the owner alone.
        EXPECT_EQ(QFileInfo(path).permissions() & 0x0077, 0);
    }
    // The two names written in the loop are expected and nothing else; hidden files are listed as
    // well, so a temporary one would be counted.
    EXPECT_EQ(QDir(work.path()).entryList(QDir::Files | QDir::Hidden).size(), 2) << "no work file left";
}

class SummaryTablesPrintTest : public corvan::budget::testing::BudgetPrintTest {
protected:
    // Runs once for the whole suite. The base sets up first, and the four databases the tests'
    // functions and views belong to are registered before any test runs.
    static void SetUpTestSuite()
    {
        BudgetPrintTest::SetUpTestSuite();
        db::RegisterMovementsDatabase();
        db::RegisterExpenditureDatabase();
        db::RegisterRevenueDatabase();
        db::RegisterFinalAccountsDatabase();
    }
    // Gives every test the same small year: three revenue titles, two expenditure titles, a
    // surplus of 70,00 and the year before with its collections. The expected figures further down
    // are worked out from these calls, so a changed amount here moves them.
    void SetUp() override
    {
        BudgetPrintTest::SetUp();
        dm = std::make_unique<TDMConsuntivo>();
        // The tables are emptied whole, not by year, so rows left for other years cannot enter the
        // cash fund or the totals.
        for (const char* t : {"CFSTAMPACONSE", "CFSTAMPACONSS", "CFDATIQUADRI", "CFDATIQUADRIESER"})
            exec(L("DELETE FROM %1").arg(L(t)));
        for (const auto& [name, value] : std::initializer_list<std::pair<const char*, const char*>>{
                 {"SIGLATIPOENTE", "C"}, {"CODISTAT", "021008"}, {"DTAAPPCONSCONS", "05/07/2013"}, {"NUMAPPCONSCONS", "12"},
                 {"PARTIVAENTE", "00123450215"}, {"NOMENTE", "ESEMPIO"}, {"SIGLAPROV", "BZ"}})
            option(name, L(value));
        exec(L("DELETE FROM CFOPZIONI WHERE UPPER(DESOPZIONE) = 'SUPERFICIE'"));
        // the year before leaves a cash fund of 1.000,00
        revenue(kYear - 1, "1", 0, 0, 0, 100000);
        // title 1: no initial forecast; title 4: 200 grown to 500; title 6 after the final revenue
        revenue(kYear, "1", 0, 50000, 40000, 30000);
        // The amounts are initial forecast, final forecast, assessed and collected, in cents.
        // Title 4 is collected in full and leaves no residue, while title 1 above leaves 100,00.
        revenue(kYear, "4", 20000, 50000, 50000, 50000);
        revenue(kYear, "6", 10000, 10000, 10000, 10000);
        expenditure(kYear, "1", 30000, 40000, 35000, 20000);
        expenditure(kYear, "2", 10000, 20000, 20000, 5000);
        exec(L("INSERT INTO CFDATIQUADRI (ESER, CODTIPOAVDISAV, IMPPREV, APPLI) VALUES (?, 1, 7000, 0)"), {kYear});
        exec(L("DELETE FROM CFINFOBASE WHERE ESER IN (?, ?)"), {kYear, kYear - 1});
        // The two populations differ so that the certificate's cover shows which year it was read
        // for.
        exec(L("INSERT INTO CFINFOBASE (ESER, POPOLAZIONE) VALUES (?, 4321), (?, 999)"), {kYear, kYear - 1});
    }
    // The opener, the save name and the program folder are set outside the fixture and would reach
    // the next test; the openers also refer to variables local to a test. The data module goes
    // before the base is torn down.
    void TearDown() override
    {
        SetUrlOpener({});
        print::TXmlCertificateWriter::SetSaveName({});
        print::setProgramFolder({});
        dm.reset();
        BudgetPrintTest::TearDown();
    }
    // The residue columns are zero, so the totals equal the competence figures, and what is left
    // to collect is assessed less collected: 40000 - 30000 = 10000 for title 1. The chapter number
    // joins year and title, 20131 for title 1 of 2013, which keeps the rows apart.
    void revenue(int year, const char* tit, qint64 ini, qint64 fin, qint64 acc, qint64 risc)
    {
        exec(L("INSERT INTO CFSTAMPACONSE (ESER, UEB, CODTIT, DESTIT, CODCAT, CODRIS, DESRIS, CAP, ART, STANZINI, IMPCOMPBIL, IMPCOMPACC, IMPTOTACC, "
               "IMPCOMPRISC, IMPTOTRISC, IMPCOMPRIP, IMPRESACC, IMPRESRISC, IMPRESRIP, IMPTOTBIL) VALUES (?, ?, ?, ?, '01', '0101', ?, ?, 1, ?, ?, ?, ?, ?, ?, ?, "
               "0, 0, 0, ?)"),
             {year, L(tit), L(tit), L("Entrate del titolo %1").arg(L(tit)), L("Risorsa del codice %1").arg(L(tit)), year * 10 + QString::fromUtf8(tit).toInt(), ini, fin, acc, acc, risc, risc,
              acc - risc, fin});
    }
    // The mirror of `revenue` for expenditure: what is left to pay is committed less paid, so
    // title 2 with 20000 and 5000 leaves 15000.
    void expenditure(int year, const char* tit, qint64 ini, qint64 fin, qint64 imp, qint64 mand)
    {
        exec(L("INSERT INTO CFSTAMPACONSS (ESER, UEB, CODTIT, DESTIT, CODFNZ, CODSER, CODINT, CAP, ART, STANZINI, IMPCOMPBIL, IMPCOMPIMP, IMPTOTIMP, "
               "IMPCOMPMAND, IMPTOTMAND, IMPCOMPRIP, IMPRESIMP, IMPRESMAND, IMPRESRIP, IMPTOTBIL) VALUES (?, ?, ?, ?, '01', '01', '01', ?, 1, ?, ?, ?, ?, ?, ?, ?, "
               "0, 0, 0, ?)"),
             {year, L(tit), L(tit), L("Spese del titolo %1").arg(L(tit)), year * 10 + QString::fromUtf8(tit).toInt(), ini, fin, imp, imp, mand, mand,
              imp - mand, fin});
    }
    // The caller owns the form, which works on the fixture's data module. Forms are locals of the
    // tests, so they are gone before `TearDown` releases the module.
    std::unique_ptr<TFormStampaQuadriRias> form()
    {
        auto f = std::make_unique<TFormStampaQuadriRias>(dm.get());
        f->Setup(L("Quadro Generale Riassuntivo"), L("ADMIN"));
        f->show();
        return f;
    }
    std::unique_ptr<TDMConsuntivo> dm;
    QTemporaryDir folder;
};

// Prints the three tables from one form and checks figures that can be worked out from `SetUp`.
// Each print adds a job, and the newest job's text is the one read.
TEST_F(SummaryTablesPrintTest, RevenueExpenditureAndDifferentialTablesPrintTheirRowsTotalsAndBalances)
{
    auto f = form();
    ASSERT_EQ(f->Year(), QString::number(kYear));
    f->RGEntr_Spese->SetItemIndex(TFormStampaQuadriRias::Entrate);
    ASSERT_TRUE(f->Stampa()) << lastText().toStdString();
    const QString revenue = text(int(jobs.size()) - 1);
    // title 1: no initial forecast, 0,00 %; title 4: 200 to 500, 250,00 %
    EXPECT_TRUE(LineOf(revenue, L("TITOLO 1")).startsWith(L("TITOLO 1 0,00 500,00 0,00 400,00 300,00 75,00"))) << LineOf(revenue, L("TITOLO 1")).toStdString();
    EXPECT_TRUE(LineOf(revenue, L("TITOLO 4")).startsWith(L("TITOLO 4 200,00 500,00 250,00"))) << LineOf(revenue, L("TITOLO 4")).toStdString();
    // A single partial total for the whole table: it must not come back under title 6, which is
    // printed as well.
    EXPECT_EQ(revenue.count(L("Totale entrate finali")), 1) << revenue.toStdString();
    // Titles 1 and 4 alone: 0 + 200 forecast at first, 500 + 500 at the end, which is 500,00 %,
    // then 400 + 500 assessed and 300 + 500 collected. Title 6 stays out.
    EXPECT_TRUE(LineOf(revenue, L("Totale entrate finali")).startsWith(L("Totale entrate finali 200,00 1.000,00 500,00 900,00 800,00")))
        << LineOf(revenue, L("Totale entrate finali")).toStdString();
    // These 70,00 also enter the general total checked below: 0 + 200 + 100 of the three titles
    // plus 70 makes 370,00.
    EXPECT_TRUE(LineOf(revenue, L("Avanzo di Amministrazione")).contains(L("70,00"))) << LineOf(revenue, L("Avanzo di Amministrazione")).toStdString();
    EXPECT_TRUE(LineOf(revenue, L("Fondo di Cassa al 1 Gennaio")).contains(L("1.000,00")));
    // the surplus joins the forecasts; the cash fund the collections on residues
    EXPECT_TRUE(LineOf(revenue, L("TOTALI GENERALI ENTRATA")).startsWith(L("TOTALI GENERALI ENTRATA 370,00")))
        << LineOf(revenue, L("TOTALI GENERALI ENTRATA")).toStdString();

    f->RGEntr_Spese->SetItemIndex(TFormStampaQuadriRias::Spese);
    ASSERT_TRUE(f->Stampa()) << lastText().toStdString();
    const QString spending = text(int(jobs.size()) - 1);
    EXPECT_EQ(spending.count(L("Totale Spese finali")), 1);
    // The percentages follow the figures they compare: 200 final on 100 initial is 200,00, and 50
    // paid on 200 committed is 25,00.
    EXPECT_TRUE(LineOf(spending, L("TITOLO 2")).startsWith(L("TITOLO 2 100,00 200,00 200,00 200,00 0,00 50,00 25,00")))
        << LineOf(spending, L("TITOLO 2")).toStdString();

    // lines 9 (final revenue: 200, 1.000, 900 assessed, 800 collected, 100 left) against 10 (final
    // expenditure: 400, 600, 550, 250, 300); printed twice, the balances are this print's
    f->RGEntr_Spese->SetItemIndex(TFormStampaQuadriRias::Risultati);
    // The second round repeats the same print and expects the same balances, which would show any
    // amount carried over from the first.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(f->Stampa()) << lastText().toStdString();
        const QString diff = text(int(jobs.size()) - 1);
        EXPECT_TRUE(diff.contains(L("A) Equilibrio economico finanziario")));
        EXPECT_TRUE(diff.contains(L("B) Equilibrio finale")));
        // Expenditure exceeds revenue in the first column, 400 - 200, and in the fifth, 300 - 100.
        // The columns between them have an excess of revenue and show zero here.
        EXPECT_TRUE(LineOf(diff, L("finanziare")).contains(L("finanziare (-) 200,00 0,00 0,00 0,00 200,00 0,00 0,00 0,00")))
            << LineOf(diff, L("finanziare")).toStdString();
        // The excesses of the second to fourth columns: 1.000 - 600 = 400, 900 - 550 = 350 and 800
        // - 250 = 550.
        EXPECT_TRUE(LineOf(diff, L("impiegare")).contains(L("impiegare (+) 0,00 400,00 350,00 550,00 0,00 0,00 0,00 0,00")))
            << LineOf(diff, L("impiegare")).toStdString();
    }
}

// For each table the certificate is written, compared with its golden file and validated.
// Afterwards the same form is used for another year and for a year without rows.
TEST_F(SummaryTablesPrintTest, TheThreeCertificatesMatchTheirGoldenFilesAndAreValid)
{
    ASSERT_TRUE(folder.isValid());
    // The certificates go to the "xmlc" folder under the program folder, so pointing that at the
    // temporary one keeps the test's files out of the installation.
    print::setProgramFolder(folder.path());
    QStringList opened;
    // Stands in for the desktop: the path is noted, and returning true tells the form that the
    // file was opened.
    SetUrlOpener([&](const QUrl& u) {
        opened << u.toLocalFile();
        return true;
    });
    auto f = form();
    // The order matches the indexes of the radio group, since `t` picks both. The name is the
    // schema's, then the body's ISTAT code from the options, an underscore and the year.
    const char* const golden[] = {"cbcqgrentrate021008_2013.Xml", "cbcqgrspese021008_2013.Xml", "cbcqgrrisdiff021008_2013.Xml"};
    for (int t = 0; t < 3; ++t) {
        SCOPED_TRACE(golden[t]);
        f->RGEntr_Spese->SetItemIndex(t);
        ASSERT_TRUE(f->AnteprimaXml()) << lastText().toStdString();
        const QString path = QDir(folder.path()).filePath(L("xmlc/") + L(golden[t]));
        ASSERT_EQ(opened.last(), path);
        const QByteArray bytes = Read(path);
        // Bytes are compared, not parsed XML, so line ends, indentation, encoding and the order of
        // elements count too. A deliberate change of the certificate needs a new golden file.
        EXPECT_EQ(bytes, Read(CorvanPath(CORVAN_SOURCE_DIR, "/final_accounts/tests/golden/") + L(golden[t])));
        // Splitting at CR LF and finding the cover's closing tag as the 21st line pins both the
        // line ends and the layout of the cover.
        EXPECT_EQ(QString::fromUtf8(bytes).split(L("\r\n")).at(20), L("\t</Copertina>"));
        boxes.push(ResultNo);
        ASSERT_TRUE(f->ValidaXml()) << lastText().toStdString();
        // The schema's name is the part of the file's name before the ISTAT code: "cbcqgrentrate"
        // from "cbcqgrentrate021008_2013.Xml".
        EXPECT_EQ(lastText(), L("Il file %1 è valido secondo lo schema %2.xsd.").arg(path, QString::fromUtf8(golden[t]).section(L("021008"), 0, 0)));
    }
    // the cover counts the chosen year's population
    f->EdtEsercizio->SetLookupValue(QString::number(kYear - 1));
    f->RGEntr_Spese->SetItemIndex(0);
    boxes.push(ResultYes);
    ASSERT_TRUE(f->AnteprimaXml()) << lastText().toStdString();
    EXPECT_TRUE(Read(opened.last()).contains("<NumAbitanti>999</NumAbitanti>")) << opened.last().toStdString();
    f->EdtEsercizio->SetLookupValue(QString::number(kYear));
    // a year with nothing formed writes nothing
    exec(L("DELETE FROM CFSTAMPACONSE WHERE ESER = ?"), {kYear});
    // Both sides have to be emptied for the year to count as not formed.
    exec(L("DELETE FROM CFSTAMPACONSS WHERE ESER = ?"), {kYear});
    f->RGEntr_Spese->SetItemIndex(0);
    // The loop above has already written this file, so it is removed first; otherwise the check
    // for its absence would find the old one.
    QFile::remove(QDir(folder.path()).filePath(L("xmlc/") + L(golden[0])));
    boxes.push(ResultYes);
    EXPECT_FALSE(f->AnteprimaXml());
    EXPECT_FALSE(QFile::exists(QDir(folder.path()).filePath(L("xmlc/") + L(golden[0]))));
}

// One form prints the financial table, both languages, both tables and the certificates. The
// payment typed in the form is stored before printing, so later steps see what earlier ones typed,
// and the number of jobs and boxes is compared with a count taken just before.
TEST_F(SummaryTablesPrintTest, TheManagementTablesStoreTheTypedPaymentsAndPrintTheCashAndTheResult)
{
    // residues collected 300, competence 200, residues paid 100, competence 250, on a cash fund of 1.000,
    // in a year still open
    exec(L("UPDATE CFOPZIONI SET OPZIONE = ? WHERE UPPER(DESOPZIONE) = 'ESERCONSCHIUSO'"), {QString::number(kYear - 1)});
    exec(L("DELETE FROM CFSTAMPACONSE WHERE ESER = ?"), {kYear});
    exec(L("DELETE FROM CFSTAMPACONSS WHERE ESER = ?"), {kYear});
    exec(L("INSERT INTO CFSTAMPACONSE (ESER, UEB, CODTIT, CODCAT, CODRIS, CAP, ART, IMPRESRISC, IMPCOMPRISC, IMPTOTRISC, IMPCOMPRIP, IMPRESRIP) "
           "VALUES (?, '1', '1', '01', '0101', 1, 1, 30000, 20000, 50000, 4000, 1000)"),
         {kYear});
    exec(L("INSERT INTO CFSTAMPACONSS (ESER, UEB, CODTIT, CODFNZ, CODSER, CODINT, CAP, ART, IMPRESMAND, IMPCOMPMAND, IMPTOTMAND, IMPCOMPRIP, "
           "IMPRESRIP) VALUES (?, '1', '1', '01', '01', '01', 2, 1, 10000, 25000, 35000, 3000, 500)"),
         {kYear});
    // one language first
    exec(L("DELETE FROM CFOPZIONI WHERE DESOPZIONE = 'ORDCOLLANG'"));
    // The options query may be holding rows read earlier. Closing it after a change makes the next
    // read fetch the new ones; the same is done after each change of this option below.
    optionsQuery->close();
    TFormStampaQuadriRiasGest f(dm.get());
    f.Setup(L("Quadro Riassuntivo Gestione"), L("ADMIN"));
    f.show();
    ASSERT_EQ(f.Year(), QString::number(kYear));
    EXPECT_TRUE(f.EdtPagNonReg->text().isEmpty() || f.EdtPagNonReg->GetAmount().cents() == 0);
    // Typed payments not yet recorded. The print stores them as 5000 cents and subtracts them from
    // the cash.
    f.EdtPagNonReg->SetText(L("50,00"));
    f.RGEntr_Spese->SetItemIndex(TFormStampaQuadriRiasGest::Finanziaria);
    ASSERT_TRUE(f.Stampa()) << lastText().toStdString();
    EXPECT_EQ(value(L("SELECT PAGAZIONIESECNREG FROM CFDATIQUADRIESER WHERE ESER = ?"), {kYear}), L("5000"));
    const QString fin = text(int(jobs.size()) - 1);
    // Cash at the end is 1.000 + 500 collected - 350 paid = 1.150, and 1.100 once the 50 typed are
    // taken off. Adding the 50 of active residues and subtracting the 35 of passive ones gives the
    // result, 1.115,00.
    const struct {
        const char* label;
        const char* amounts;
    } lines[] = {{"RISCOSSIONI", "300,00 200,00 500,00"},
                 {"FONDO DI CASSA AL 31 DICEMBRE", "1.150,00"},
                 {"PAGAMENTI per azioni esecutive", "50,00"},
                 {"RESIDUI ATTIVI", "10,00 40,00 50,00"},
                 {"AVANZO (+) O DISAVANZO (-)", "1.115,00"}};
    for (const auto& l : lines)
        EXPECT_TRUE(LineOf(fin, L(l.label)).endsWith(L(l.amounts))) << LineOf(fin, L(l.label)).toStdString();
    // The amount is part of the label because the line of the enforcement payments begins with the
    // same word.
    EXPECT_TRUE(LineOf(fin, L("PAGAMENTI 100,00")).endsWith(L("100,00 250,00 350,00"))) << fin.toStdString();
    EXPECT_EQ(fin.count(L("DIFFERENZA")), 2);
    EXPECT_TRUE(fin.contains(L("1.100,00")));

    // a bilingual installation: both languages, side by side
    option("ORDCOLLANG", L("0S1S----0"));
    optionsQuery->close();
    ASSERT_TRUE(f.Stampa()) << lastText().toStdString();
    // The bilingual layout comes from a folder of its own, so the template's path shows which one
    // was chosen even before the text is read.
    EXPECT_TRUE(f.TemplatePathUsed().contains(L("Report Bilingue/"))) << f.TemplatePathUsed().toStdString();
    const QString both = text(int(jobs.size()) - 1);
    EXPECT_TRUE(both.contains(L("FONDO DI CASSA AL 31 DICEMBRE")) && both.contains(L("KASSENFONDS AM 31. DEZEMBER"))) << both.toStdString();
    // Put back at once, since the rest of the test expects the layout in one language.
    exec(L("DELETE FROM CFOPZIONI WHERE DESOPZIONE = 'ORDCOLLANG'"));
    optionsQuery->close();

    // a refused store prints nothing
    const qsizetype before = jobs.size();
    {
        // The payment is stored before the print, so refusing this function must stop the print:
        // the message is the server's and the number of jobs does not move.
        corvan::budget::testing::RefusingFunction refused("pkContGen", "fnCFDatiQuadriEserPagAz", "Esercizio bloccato");
        EXPECT_FALSE(f.Stampa());
        EXPECT_EQ(lastText(), L("Esercizio bloccato"));
    }
    EXPECT_EQ(jobs.size(), before);
    // both tables, one job each; no certificate for both
    f.RGEntr_Spese->SetItemIndex(TFormStampaQuadriRiasGest::Entrambi);
    EXPECT_FALSE(f.GBCreazioneXml->isEnabled());
    ASSERT_TRUE(f.Stampa()) << lastText().toStdString();
    EXPECT_EQ(jobs.size(), before + 2);
    // The first of the two jobs is the competence table: 200 collected - 250 paid + 40 left to
    // collect - 30 left to pay = -40,00. The cash fund and the residues' own movements do not
    // enter it.
    EXPECT_TRUE(LineOf(text(int(before)), L("AVANZO (+) O DISAVANZO (-)")).endsWith(L("-40,00"))) << text(int(before)).toStdString();

    // the certificate of a result not split into funds warns and is written all the same
    ASSERT_TRUE(folder.isValid());
    print::setProgramFolder(folder.path());
    QStringList opened;
    SetUrlOpener([&](const QUrl& u) {
        opened << u.toLocalFile();
        return true;
    });
    f.RGEntr_Spese->SetItemIndex(TFormStampaQuadriRiasGest::Finanziaria);
    f.EdtPagNonReg->SetText(L("1.234,50"));
    // Counting the boxes shows that exactly one warning appears, while the preview still returns
    // true and the file is written.
    const int boxesBefore = boxes.count();
    ASSERT_TRUE(f.AnteprimaXml()) << lastText().toStdString();
    ASSERT_EQ(boxes.count(), boxesBefore + 1);
    EXPECT_EQ(boxes.last().caption, L("Attenzione!"));
    EXPECT_EQ(lastText(), L("Nel file xml generato l'avanzo non risulta spacchettato nei fondi.Prima di inviarlo alla corte dei conti verificare"));
    const QString path = QDir(folder.path()).filePath(L("xmlc/cbcqrgfin021008_2013.Xml"));
    ASSERT_EQ(opened.last(), path);
    EXPECT_EQ(Read(path), Read(CorvanPath(CORVAN_SOURCE_DIR, "/final_accounts/tests/golden/cbcqrgfin021008_2013.Xml")));
    boxes.push(ResultNo);
    ASSERT_TRUE(f.ValidaXml()) << lastText().toStdString();
    EXPECT_EQ(lastText(), L("Il file %1 è valido secondo lo schema cbcqrgfin.xsd.").arg(path));
    // split: no warning
    exec(L("UPDATE CFDATIQUADRI SET IMPCONSFIN = 10000 WHERE ESER = ? AND CODTIPOAVDISAV = 1"), {kYear});
    f.RGEntr_Spese->SetItemIndex(TFormStampaQuadriRiasGest::Competenza);
    exec(L("UPDATE CFDATIQUADRI SET IMPCONSCOMP = 10000 WHERE ESER = ? AND CODTIPOAVDISAV = 1"), {kYear});
    // With a fund filled in, the certificate must come out without any box at all.
    const int quiet = boxes.count();
    ASSERT_TRUE(f.AnteprimaXml()) << lastText().toStdString();
    EXPECT_EQ(boxes.count(), quiet) << lastText().toStdString();
}

// A year seeded through the movement forms and formed by the formation's functions prints the cash
// and the result its one definition gives (by hand in testing/SeededYear.h): 20.000,00 at 1 January,
// 22.500,00 at 31 December, a result of 22.700,00, in the financial table and the revenue summary.
TEST_F(SummaryTablesPrintTest, TheSeededYearPrintsItsCashAndItsResult)
{
    // This year is the current one and not `kYear`, so the rows inserted by `SetUp` belong to
    // other years unless the clock says 2013.
    const int year = QDate::currentDate().year();
    corvan::testing::SeededYear seeded(*body, year);
    // The order matters: movements and opening cash have to be there before the year is formed,
    // because the formation works on what it finds.
    seeded.seed();
    seeded.recordCash(year, "20000,00");
    seeded.form(year);
    // Checks inside the seeding helpers may fail without ending this test; stopping here avoids
    // wrong figures that merely follow from a failed seed.
    ASSERT_FALSE(HasFailure());
    exec(L("DELETE FROM CFOPZIONI WHERE DESOPZIONE = 'ORDCOLLANG'"));
    optionsQuery->close();
    {
        TFormStampaQuadriRiasGest f(dm.get());
        f.Setup(L("Quadro Riassuntivo Gestione"), L("ADMIN"));
        f.show();
        ASSERT_EQ(f.Year(), QString::number(year));
        // Left empty, so no unrecorded payment lowers the cash.
        f.EdtPagNonReg->SetText(QString());
        f.RGEntr_Spese->SetItemIndex(TFormStampaQuadriRiasGest::Finanziaria);
        ASSERT_TRUE(f.Stampa()) << lastText().toStdString();
        const QString fin = text(int(jobs.size()) - 1);
        // The figures hold together: 20.000 + 8.000 collected less 5.500 paid is 22.500, and with
        // 2.500 of active and 2.300 of passive residues the result is 22.700.
        const struct {
            const char* label;
            const char* amounts;
        } lines[] = {{"Fondo di cassa al 1", "20.000,00"},          {"RISCOSSIONI", "1.000,00 7.000,00 8.000,00"},
                     {"FONDO DI CASSA AL 31 DICEMBRE", "22.500,00"}, {"RESIDUI ATTIVI", "500,00 2.000,00 2.500,00"},
                     {"RESIDUI PASSIVI", "300,00 2.000,00 2.300,00"}, {"AVANZO (+) O DISAVANZO (-)", "22.700,00"}};
        for (const auto& l : lines)
            EXPECT_TRUE(LineOf(fin, L(l.label)).endsWith(L(l.amounts))) << LineOf(fin, L(l.label)).toStdString();
    }
    auto f = form();
    // The year is chosen explicitly and then verified, because the summary's figures must be
    // compared for the same year as the financial table's.
    f->EdtEsercizio->SetLookupValue(QString::number(year));
    ASSERT_EQ(f->Year(), QString::number(year));
    f->RGEntr_Spese->SetItemIndex(TFormStampaQuadriRias::Entrate);
    ASSERT_TRUE(f->Stampa()) << lastText().toStdString();
    const QString revenue = text(int(jobs.size()) - 1);
    EXPECT_TRUE(LineOf(revenue, L("Fondo di Cassa al 1 Gennaio")).endsWith(L("20.000,00"))) << LineOf(revenue, L("Fondo di Cassa al 1 Gennaio")).toStdString();
    EXPECT_TRUE(LineOf(revenue, L("Avanzo di Amministrazione")).endsWith(L("22.700,00"))) << LineOf(revenue, L("Avanzo di Amministrazione")).toStdString();
}

// Follows the wizard from its first page to the print, the certificate and the workbook, then
// opens a second form for a province. The workbook is read back from disk, so the expected rows
// describe the file and not the form.
TEST_F(SummaryTablesPrintTest, TheDeficitParametersAreSetPrintedCertifiedAndTheirAmountsGoToTheWorkbook)
{
    ASSERT_TRUE(folder.isValid());
    QStringList opened;
    SetUrlOpener([&](const QUrl& u) {
        opened << u.toLocalFile();
        return true;
    });
    QString offered;
    QString target = QDir(folder.path()).filePath(L("aiuto.xls"));
    // Replaces the save dialog. Both variables are captured by reference: `offered` receives the
    // proposed name, and each later change of `target` decides what the next save is given.
    TFormStampaParamDeficit::SetSaveName([&](QWidget*, const QString& name) {
        offered = name;
        return target;
    });
    exec(L("DELETE FROM CFPARDEFIC"));
    TFormStampaParamDeficit f(dm.get());
    f.Setup(L("Parametri"), L("ADMIN"));
    f.show();
    ASSERT_EQ(f.Year(), QString::number(kYear));
    EXPECT_EQ(f.XlsName(), L("Parametri deficitariC 2013.xlsx"));
    // the bottom row: "I&nformazioni", then the wizard's moves and "Chiudi"; no "Abbandona" with nothing to
    // give up
    EXPECT_FALSE(f.BtnAnnulla->isVisible());
    EXPECT_FALSE(f.btnExit->isVisible()) << "\"Chiudi\" is the way out";
    QStringList bottom;
    // Left to right as the row is laid out. The texts keep their ampersand, which marks the
    // keyboard shortcut.
    for (QPushButton* b : { f.BtnInfo, f.BtnPrior, f.BtnNext, f.BtnFine }) {
        EXPECT_TRUE(b->isVisible());
        bottom << b->text();
    }
    EXPECT_EQ(bottom, (QStringList { L("I&nformazioni"), L("< Indietro"), L("Avanti >"), L("Chiudi") }));
    EXPECT_LT(f.BtnInfo->x(), f.BtnPrior->x());
    EXPECT_EQ(f.BtnInfo->y(), f.BtnFine->y());
    ASSERT_TRUE(f.BtnNextClick()) << lastText().toStdString();
    EXPECT_EQ(f.Page(), 1);
    if (const QString keep = qEnvironmentVariable("CORVAN_KEEP_PRINTS"); !keep.isEmpty())
        f.grab().save(keep + L("/FrmStampaParamDeficit-2.png"));
    // "SI" for the second parameter, stored at once and printed
    ASSERT_TRUE(f.CfParDefic->locate(L("NUMPARDEFIC"), 2));
    ASSERT_TRUE(f.SalvaValoreParametro(L("S")));
    // Read from the table before any other action, which shows that the choice needs no
    // confirmation.
    EXPECT_EQ(value(L("SELECT FLVALORE FROM CFPARDEFIC WHERE ESER = ? AND NUMPARDEFIC = 2"), {kYear}), L("S"));
    ASSERT_TRUE(f.Stampa()) << lastText().toStdString();
    const QString printed = text(int(jobs.size()) - 1);
    EXPECT_TRUE(printed.contains(L("CERTIFICAZIONE DEI PARAMETRI OBIETTIVI"))) << printed.toStdString();
    EXPECT_TRUE(LineOf(printed, L("ESERCIZIO")).endsWith(L("ESERCIZIO 2013"))) << LineOf(printed, L("ESERCIZIO")).toStdString();
    EXPECT_TRUE(printed.contains(L("Volume dei residui attivi di nuova formazione")));

    // the certificates under a folder of the test's
    print::setProgramFolder(folder.path());
    option("CODMINENTE", L("1234567890"));
    optionsQuery->close();
    ASSERT_TRUE(f.AnteprimaXml()) << lastText().toStdString();
    const QString path = QDir(folder.path()).filePath(L("xmlc/cbccondef021008_2013.Xml"));
    ASSERT_EQ(opened.last(), path);
    EXPECT_EQ(Read(path), Read(CorvanPath(CORVAN_SOURCE_DIR, "/final_accounts/tests/golden/cbccondef021008_2013.Xml")));
    boxes.push(ResultNo);
    ASSERT_TRUE(f.ValidaXml()) << lastText().toStdString();
    EXPECT_EQ(lastText(), L("Il file %1 è valido secondo lo schema cbccondef.xsd.").arg(path));

    // the workbook: A3 the year, each parameter's number, description and value, each amount beside
    // the model's cell it belongs in, what it is and the parameters that compare it; read back from the file
    ASSERT_TRUE(f.BtnXlsAiutoClick()) << lastText().toStdString();
    EXPECT_EQ(offered, L("Parametri deficitariC 2013.xlsx"));
    // a name typed as ".xls" is given the format's own
    target += L("x");
    EXPECT_EQ(opened.last(), target);
    const QMap<QString, QString> cells = SheetCells(target);
    EXPECT_EQ(cells.value(L("A3")), L("2013"));
    EXPECT_EQ(cells.value(L("A2")), L("Esercizio"));
    EXPECT_EQ(cells.value(L("A5")) + L("|") + cells.value(L("B5")) + L("|") + cells.value(L("C5")),
        L("Numero|Descrizione|Valore"));
    // Finds a text in one column and returns its row: column 0 is A, and "A11" gives 11. It
    // returns 0 when the text is absent, which is no valid row. It reads one-letter columns.
    const auto rowOf = [&](int column, const QString& text) {
        for (auto it = cells.begin(); it != cells.end(); ++it)
            if (it.value() == text && it.key().startsWith(QChar(QLatin1Char('A' + column))))
                return it.key().mid(1).toInt();
        return 0;
    };
    const struct {
        int number;
        const char *description, *value;
    } parameters[] = { { 1, "Valore negativo del risultato contabile di gestione", "NO" },
        { 2, "Volume dei residui attivi di nuova formazione", "SI" },
        { 3, "Ammontare dei residui attivi provenienti dalla gestione dei residui", "NO" },
        { 4, "Volume dei residui passivi complessivi provenienti dal titolo I", "NO" } };
    for (const auto& p : parameters) {
        SCOPED_TRACE(p.number);
        // The headings are in row 5, so parameter 1 stands in row 6 and parameter 4 in row 9.
        const int row = 5 + p.number;
        EXPECT_EQ(cells.value(L("A%1").arg(row)), QString::number(p.number));
        EXPECT_TRUE(cells.value(L("B%1").arg(row)).startsWith(L(p.description)))
            << cells.value(L("B%1").arg(row)).toStdString();
        EXPECT_EQ(cells.value(L("C%1").arg(row)), L(p.value));
    }
    const int figuresHeading = rowOf(0, L("Cella del modello"));
    // Row 11 follows from the four parameters in rows 6 to 9 and one row between the two lists.
    ASSERT_EQ(figuresHeading, 11);
    EXPECT_EQ(cells.value(L("B11")) + L("|") + cells.value(L("C11")) + L("|") + cells.value(L("D11")),
        L("Descrizione|Importo|Parametri"));
    const struct {
        const char *cell, *description, *parameters;
    } figures[] = { { "B5", "Entrate correnti accertate (titoli I, II e III)", "1" },
        { "B6", "Risultato contabile di gestione (accertamenti meno impegni)", "1" },
        { "B8", "Accertamenti dei titoli I e III", "2, 3" },
        { "B9", "Residui attivi di nuova formazione dei titoli I e III", "2" },
        { "B10", "Residui attivi della gestione dei residui dei titoli I e III", "3" },
        { "B12", "Impegni della spesa corrente (titolo I)", "4" },
        { "B13", "Residui passivi complessivi del titolo I", "4" } };
    for (size_t i = 0; i < std::size(figures); ++i) {
        const auto& g = figures[i];
        SCOPED_TRACE(g.cell);
        // in the model's order, B10 after B9
        const int row = figuresHeading + 1 + int(i);
        EXPECT_EQ(cells.value(L("A%1").arg(row)), L(g.cell));
        EXPECT_EQ(cells.value(L("B%1").arg(row)), L(g.description));
        // The expected amount comes from the server's view by the model's cell, in cents. Dividing
        // by 100 and formatting with 'g' drops trailing zeros, so 40000 becomes "400", as the
        // sheet stores it.
        const QString cents = value(
            L("SELECT IMPGEST FROM VWPRNPARDEFICC WHERE ESER = ? AND COLONNA = ?"), { kYear, L(g.cell) });
        EXPECT_EQ(cells.value(L("C%1").arg(row)), QString::number(cents.toLongLong() / 100.0, 'g', 15));
        EXPECT_EQ(cells.value(L("D%1").arg(row)), L(g.parameters));
    }
    // A fixed figure beside the ones read from the view: of the seeded titles only title 1 counts
    // among current revenue, with 400,00 assessed.
    EXPECT_EQ(cells.value(L("C%1").arg(figuresHeading + 1)), L("400"));
    // an existing file is overwritten only when the user says so
    boxes.push(ResultNo);
    // The question comes up because `target` now names the workbook saved above. The answer No
    // makes the click return false.
    EXPECT_FALSE(f.BtnXlsAiutoClick());
    EXPECT_EQ(lastText(), L("Attenzione! Esiste già un modello salvato. Sicuri di volerlo sovrascrivere?"));
    // as text with the list separator, the same rows
    target = QDir(folder.path()).filePath(L("aiuto.csv"));
    // The extension alone selects the format; ".csv" gives text with semicolons.
    ASSERT_TRUE(f.BtnXlsAiutoClick()) << lastText().toStdString();
    const QStringList rows = QString::fromUtf8(Read(target)).split(L("\r\n"));
    // Eighteen rows, the last in the sheet's row 18, and the empty piece after the final line end.
    // An index here is the sheet's row less one, so `rows.at(6)` is row 7.
    ASSERT_GE(rows.size(), 19);
    EXPECT_EQ(rows.at(2), L("2013"));
    EXPECT_EQ(rows.at(6), L("2;") + cells.value(L("B7")) + L(";SI"));
    // In the text the amount keeps two decimals and the comma, 400,00, where the workbook holds
    // the number 400.
    EXPECT_EQ(rows.at(11), L("B5;Entrate correnti accertate (titoli I, II e III);400,00;1"));
    // The amount, the third field, is skipped; the remaining fields must match. The comma in "2,
    // 3" does no harm because the separator is a semicolon.
    EXPECT_EQ(rows.at(13).section(L(";"), 0, 1) + L(";") + rows.at(13).section(L(";"), 3),
        L("B8;Accertamenti dei titoli I e III;2, 3"));
    TFormStampaParamDeficit::SetSaveName({});
    exec(L("DELETE FROM CFPARDEFIC"));
    // Makes the form below read the body's type anew after it becomes a province.
    optionsQuery->close();
    {
        // a province has no help workbook
        option("SIGLATIPOENTE", L("P"));
        TFormStampaParamDeficit f(dm.get());
        f.Setup(L("Parametri"), L("ADMIN"));
        f.show();
        EXPECT_FALSE(f.BtnXlsAiuto->isVisibleTo(&f));
        // no parameters for the year
        corvan::budget::testing::CallSpy spy({{"PkStampeChiusura", "fnCFParDefic"}});
        // The table has just been emptied and the spy stands in for the server function named
        // above, so there are no parameters to show and the wizard must stay on its first page.
        EXPECT_FALSE(f.BtnNextClick());
        EXPECT_EQ(lastText(), L("Dati non trovati per l'anno selezionato"));
        EXPECT_EQ(f.Page(), 0);
    }
}

// Checks first which statements each choice selects, without printing, then prints the fullest
// choice and the smallest one.
TEST_F(SummaryTablesPrintTest, TheTreasurersAccountPrintsTheStatementsOfTheChoiceInTheirOrder)
{
    TFormStampaContoTesoriere f(dm.get());
    f.Setup(L("Conto del Tesoriere"), L("ADMIN"));
    f.show();
    ASSERT_EQ(f.Year(), QString::number(kYear));
    using S = TFormStampaContoTesoriere::Statement;
    // Side 0 is revenue, 1 expenditure and 2 both; summary 0 is the statement, 1 the summary and 2
    // both. The order matters too: the two summaries alone put expenditure first, while in the
    // full set each summary follows its own statement.
    const struct {
        int side, summary;
        std::vector<S> printed;
    } cases[] = {{0, 0, {S::Entrate}},
                 {0, 1, {S::RiepilogoEntrate}},
                 {1, 2, {S::Spese, S::RiepilogoSpese}},
                 {2, 0, {S::Entrate, S::Spese}},
                 {2, 1, {S::RiepilogoSpese, S::RiepilogoEntrate}},
                 {2, 2, {S::Entrate, S::RiepilogoEntrate, S::Spese, S::RiepilogoSpese}}};
    for (const auto& c : cases) {
        f.RGEntr_Spese->SetItemIndex(c.side);
        f.RGRiepilogo->SetItemIndex(c.summary);
        EXPECT_EQ(f.Sequence(), c.printed) << c.side << "/" << c.summary;
        // The choice between chapters and budget codes concerns the statements, so it is disabled
        // when summaries alone are printed.
        EXPECT_EQ(f.RGCap_Bilancio->isEnabled(), c.summary != 1);
    }
    // everything, with the chapters: four jobs in the sequence's order
    f.RGCap_Bilancio->SetItemIndex(1);
    const qsizetype before = jobs.size();
    ASSERT_TRUE(f.Stampa()) << lastText().toStdString();
    // The loop left both sides and both kinds selected, which is its last case; hence four jobs.
    ASSERT_EQ(jobs.size(), before + 4);
    EXPECT_EQ(f.Printed(), cases[5].printed);
    // The jobs follow the sequence: revenue, its summary, expenditure, its summary. The third is
    // skipped, so the last is at offset 3.
    const QString revenue = text(int(before)), revenueSummary = text(int(before) + 1), spendingSummary = text(int(before) + 3);
    EXPECT_TRUE(revenue.contains(L("GESTIONE DELLE ENTRATE - ESERCIZIO")));
    EXPECT_TRUE(revenue.contains(L("Capitolo/Articolo"))) << "the chapters";
    // Three titles added up: 500 + 500 + 100 of final forecast make 1.100,00, and 300 + 500 + 100
    // collected make 900,00. The residues' columns are zero, so the totals repeat the competence.
    EXPECT_TRUE(LineOf(revenue, L("Totale generale")).endsWith(L("0,00 1.100,00 1.100,00 0,00 900,00 900,00"))) << LineOf(revenue, L("Totale generale")).toStdString();
    EXPECT_TRUE(LineOf(revenueSummary, L("Avanzo di Amministrazione")).endsWith(L("450,00"))) << revenueSummary.toStdString();
    // The two expenditure titles' final forecasts, 400 + 200.
    EXPECT_TRUE(LineOf(spendingSummary, L("TOTALI GENERALI")).startsWith(L("TOTALI GENERALI.................. 0,00 600,00 600,00")))
        << LineOf(spendingSummary, L("TOTALI GENERALI")).toStdString();
    // the budget codes alone: no chapter lines
    f.RGEntr_Spese->SetItemIndex(0);
    // Both choices have to go back to the first item, otherwise the newest job would be a summary,
    // or the expenditure statement, and not the revenue statement read below.
    f.RGRiepilogo->SetItemIndex(0);
    f.RGCap_Bilancio->SetItemIndex(0);
    ASSERT_TRUE(f.Stampa()) << lastText().toStdString();
    const QString codes = text(int(jobs.size()) - 1);
    EXPECT_FALSE(codes.contains(L("Capitolo/Articolo")));
    // each budget code with its description
    EXPECT_TRUE(codes.contains(L("Risorsa del codice 1"))) << codes.toStdString();
    EXPECT_FALSE(codes.contains(L("Codice di Bilancio")));
}

} // namespace
