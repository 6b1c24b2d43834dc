// The voucher prints on the demo body: two expense vouchers of box 101 and two revenue vouchers of
// box 102, printed as PDF in both languages with the amount in words and the box's position; the
// selection by number of the voucher form, dates of another year, and an empty selection; in a
// two-language installation the two languages side by side, in the order chosen.

#include "corvan_paths.h"
#include "base/MsgDlg.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/data/CVOraQuery.h"
#include "movements/tests/MovementHost.h"
#include "petty_cash/FrmStampaBEC.h"
#include "platform/report/Document.h"
#include "platform/report/Render.h"
#include "platform/report/TemplateEditor.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"
#include "revenue/tests/PrintTestHelpers.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QToolBar>
#include <QTemporaryDir>

using namespace corvan;
using namespace corvan::petty_cash;

namespace {

// Prints petty cash vouchers and checks both their text and where it stands on the page. SetUp
// stores two expense vouchers on box 101 and two revenue vouchers on box 102, and hooks the option
// table into the print code. A test builds TFormStampaBEC for one side, chooses the vouchers by
// number or date, and calls Report(), which returns a document or null with a message. The text is
// then read from a PDF through printed(), or from the document's own pages and items when
// positions matter. Tests that call bilingual() clear the session's language order before they
// end.
class StampaBECTest : public corvan::movements::testing::MovementHost {
protected:
    void SetUp() override
    {
        MovementHost::SetUp();
        print::setProgramFolder(CorvanPath(CORVAN_SOURCE_DIR, "/reports"));
        // The commitment and the assessment come first, because the voucher lines inserted below
        // refer to them by IDIMP and IDACC.
        movement(S("CFIMPEGNI"), S("IDIMP"), 9980, { { S("NUMIMP"), 80 }, { S("IDCAPITOLO"), chapterS.toLongLong() }, { S("IMPINI"), qint64(100000) } });
        movement(S("CFACCERTAMENTI"), S("IDACC"), 9981, { { S("NUMACC"), 81 }, { S("IDCAPITOLO"), chapterE.toLongLong() }, { S("IMPINI"), qint64(100000) } });
        // Gives vouchers 9981 and 9982 with numbers 1 and 2, dated 1 and 2 March, each with one
        // line of 120,00 and 240,00. Their sum is the 360,00 expected among the vouchers issued.
        for (int i = 1; i <= 2; ++i) {
            insert(S("ECBECSPESA"), { { S("IDBECSPESA"), 9980 + i }, { S("ESER"), 2026 }, { S("NUMERO"), i }, { S("IDCASSA"), 101 },
                                        { S("IDCREDDEB"), subject.toLongLong() }, { S("DTABEC"), S("2026-03-0%1").arg(i) }, { S("OGGETTO"), S("Cancelleria %1").arg(i) } });
            insert(S("ECDETTBECSPESA"), { { S("IDBECSPESA"), 9980 + i }, { S("NUMDETTBEC"), 1 }, { S("IMPORTO"), qint64(12000 * i) }, { S("CODCAUSALE"), 1 },
                                            { S("IDIMP"), 9980 }, { S("OGGETTO"), S("Risme di carta") } });
        }
        // Gives revenue vouchers 9985 and 9986, numbered 1 and 2 again because each side counts
        // for itself, with lines of 15,00 and 30,00.
        for (int i = 1; i <= 2; ++i) {
            insert(S("ECBECENTRATA"), { { S("IDBECENTRATA"), 9984 + i }, { S("ESER"), 2026 }, { S("NUMERO"), i }, { S("IDCASSA"), 102 },
                                          { S("IDCREDDEB"), subject.toLongLong() }, { S("DTABEC"), S("2026-04-0%1").arg(i) }, { S("OGGETTO"), S("Diritti") } });
            insert(S("ECDETTBECENTRATA"), { { S("IDBECENTRATA"), 9984 + i }, { S("NUMDETTBEC"), 1 }, { S("IMPORTO"), qint64(1500 * i) }, { S("CODCAUSALE"), 1 },
                                              { S("IDACC"), 9981 } });
        }
        db::RunInTransaction(body->connection(), [](db::SqlRunner& sql) {
            // Removes the option before inserting it, so that one row holds it and bilingual() can
            // later change it with a plain UPDATE.
            sql.exec(S("DELETE FROM CFOPZIONI WHERE DESOPZIONE = 'ORDCOLLANG'"));
            sql.exec(S("INSERT INTO CFOPZIONI (DESOPZIONE, OPZIONE, FLOMOGEN, FLVISIBIL) VALUES ('ORDCOLLANG', '01------', 0, 1)"));
        });
        // Opened once the option is in place. The source reads through this query, so later
        // changes to the table need it closed and reopened.
        options = std::make_unique<TCVOraQuery>(&session, S("SELECT * FROM CFOPZIONI"));
        options->open();
        source = std::make_unique<print::DataSetOptionSource>(options.get());
        print::SetPrintOptions(source.get());
    }
    void TearDown() override
    {
        // Taken down from the outside in: the global pointer first, then the source, then the
        // query under it.
        print::SetPrintOptions(nullptr);
        source.reset();
        options.reset();
        MovementHost::TearDown();
    }
    // The PDF's text of the print of the form as it stands, in the language given.
    QString printed(TFormStampaBEC& form, char language, const QString& name)
    {
        // Set before Report(), since the language has to be known when the document is built.
        form.SetPrintLanguage(QChar::fromLatin1(language));
        const std::shared_ptr<report::Document> doc = form.Report();
        // No document means an empty text; callers then show lastText() to tell the reason.
        if (!doc)
            return QString();
        // Removed with its contents on return, after the text has been read. CORVAN_KEEP_PRINTS
        // names a folder where the PDF and a PNG are left instead.
        QTemporaryDir dir;
        const QString keep = qEnvironmentVariable("CORVAN_KEEP_PRINTS");
        const QString pdf = (keep.isEmpty() ? dir.path() : keep) + S("/") + name + S(".pdf");
        EXPECT_TRUE(report::exportPdf(*doc, pdf));
        if (!keep.isEmpty())
            report::exportPng(*doc, keep + S("/") + name + S(".png"));
        QProcess p;
        // "-layout" keeps the columns in place, and "-" as output name sends the text to the pipe
        // read below.
        p.start(S("pdftotext"), { S("-layout"), pdf, S("-") });
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    QString lastText() const { return boxes.count() ? boxes.last().text : QString(); }
    // A two-language installation whose session reads both languages; boxes and reasons in both.
    void bilingual()
    {
        // The session's order and the installation's option are two settings and both have to
        // change. A test that calls this resets the session's order at its end.
        session.setMultiLangOrd(S("0S1-----0"));
        db::RunInTransaction(body->connection(), [](db::SqlRunner& sql) {
            sql.exec(S("UPDATE CFOPZIONI SET OPZIONE = '0S1-----' WHERE DESOPZIONE = 'ORDCOLLANG'"));
            // One column holds both languages, Italian first, joined by the character 0x2021. It
            // is passed as a parameter, and the voucher test checks that it never reaches the
            // page.
            sql.exec(S("UPDATE ECCASSE SET DESCASSA = 'Cassa economale' || ? || 'Ökonomatskasse' WHERE IDCASSA IN (101, 102)"), { QString(QChar(0x2021)) });
            sql.exec(S("UPDATE ECCAUSALI SET DESCAUSALE = 'Acquisti' || ? || 'Einkäufe' WHERE CODCAUSALE = 1"), { QString(QChar(0x2021)) });
        });
        // The query still holds the one-language option read in SetUp, so it is reopened to pass
        // on the new one.
        options->close();
        options->open();
    }
    std::unique_ptr<TCVOraQuery> options;
    std::unique_ptr<print::DataSetOptionSource> source;
};

TEST_F(StampaBECTest, TheVouchersPrintOneAPageWithTheirAmountInWordsInBothLanguages)
{
    TFormStampaBEC form(false);
    form.Setup(S("Stampa Buono Economale"), S("ADMIN"));
    form.FormShow();
    form.RGScelta->SetValue(S("N"));
    // Called by hand after the choice is set; it is what leaves the whole range of numbers, 1 to
    // 2, in the two fields checked next.
    form.SceltaChanged();
    EXPECT_EQ(form.EdtNumIn->GetText() + S("-") + form.EdtNumFin->GetText(), S("1-2"));
    const QString italian = printed(form, '0', S("RptBECS0"));
    ASSERT_FALSE(italian.isEmpty()) << lastText().toStdString();
    // The words check each voucher's own amount, 120,00 as "centoventi/00" and 240,00 as
    // "duecentoquaranta/00", while €360,00 is the sum of both.
    for (const char* e : { "BUONO ECONOMATO SPESA", "Cancelleria 2", "centoventi/00", "duecentoquaranta/00", "Risme di carta", "Buoni emessi", "€360,00",
             "Per quietanza" })
        EXPECT_TRUE(italian.contains(S(e))) << e << "\n" << italian.toStdString();
    // pdftotext ends a page with a form feed. Two pages give two of them when the last page has
    // one too, otherwise one, and the missing page is added.
    EXPECT_EQ(italian.count(QChar(0x0C)) + (italian.endsWith(QChar(0x0C)) ? 0 : 1), 2) << "a voucher a page";
    const QString german = printed(form, '1', S("RptBECS1"));
    for (const char* e : { "ÖKONOMATSGUTSCHEIN AUSGABEN", "einhundertzwanzig/00", "Empfangsbestätigung" })
        EXPECT_TRUE(german.contains(S(e))) << e << "\n" << german.toStdString();

    // A number and a year passed to the constructor select that single voucher, as when the print
    // is called from the voucher form. The choice then stands on "N" and the year cannot be
    // changed.
    TFormStampaBEC revenue(true, S("1"), S("2026"));
    revenue.Setup(S("Stampa Buono Economato - Entrata"), S("ADMIN"));
    revenue.FormShow();
    EXPECT_EQ(revenue.RGScelta->GetValue(), S("N")) << "the voucher of the voucher form";
    EXPECT_FALSE(revenue.CBEser->isEnabled());
    const QString collected = printed(revenue, '0', S("RptBECE0"));
    // Revenue voucher 1 has a line of 1500 cents, hence "quindici/00" and €15,00.
    for (const char* e : { "BUONO ECONOMATO ENTRATA", "quindici/00", "Totale Cassa", "Buoni reintegrati", "€15,00" })
        EXPECT_TRUE(collected.contains(S(e))) << e << "\n" << collected.toStdString();
}

// The lines of all the vouchers are read at once: each page still carries its own voucher's lines
// and no other's.
TEST_F(StampaBECTest, EachVoucherPrintsItsOwnLinesOnly)
{
    // A second line for voucher 2 only. With the same line on both vouchers, a line printed on the
    // wrong page would be harder to notice.
    insert(S("ECDETTBECSPESA"),
        { { S("IDBECSPESA"), 9982 }, { S("NUMDETTBEC"), 2 }, { S("IMPORTO"), qint64(3000) },
            { S("CODCAUSALE"), 1 }, { S("IDIMP"), 9980 }, { S("OGGETTO"), S("Toner") } });
    TFormStampaBEC form(false);
    form.Setup(S("Stampa Buono Economale"), S("ADMIN"));
    form.FormShow();
    form.RGScelta->SetValue(S("N"));
    form.SceltaChanged();
    // Splits the text at the form feeds, one part for each page; the empty part after the last
    // form feed is dropped, so the size is the number of pages.
    const QStringList pages = printed(form, '0', S("RptBECSLines")).split(QChar(0x0C), Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 2) << lastText().toStdString();
    // The counts are exact: a line of voucher 2 that strayed to the first page would raise its
    // paper count to 2 or its toner count to 1.
    const struct {
        int page;
        const char* voucher;
        int paper, toner;
    } cases[] = { { 0, "Cancelleria 1", 1, 0 }, { 1, "Cancelleria 2", 1, 1 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.voucher);
        const QString& page = pages.at(c.page);
        EXPECT_TRUE(page.contains(S(c.voucher))) << page.toStdString();
        EXPECT_EQ(page.count(S("Risme di carta")), c.paper) << page.toStdString();
        EXPECT_EQ(page.count(S("Toner")), c.toner) << page.toStdString();
    }
}

TEST_F(StampaBECTest, ASelectionOutsideTheYearOrWithoutVouchersPrintsNothing)
{
    TFormStampaBEC form(false);
    form.Setup(S("Stampa Buono Economale"), S("ADMIN"));
    form.FormShow();
    // "D" selects by date. The start proposed is the first day of the year chosen, and the test
    // moves only that one.
    form.RGScelta->SetValue(S("D"));
    form.SceltaChanged();
    EXPECT_EQ(form.EdtDataIn->GetText(), S("01/01/2026"));
    // A date in 2025 does not belong to the year 2026 of the form, so the fields are refused; the
    // message differs from the one for an empty selection.
    form.EdtDataIn->SetText(S("01/12/2025"));
    EXPECT_EQ(form.Report(), nullptr);
    EXPECT_EQ(lastText(), S("Campi obbligatori non inseriti o errati"));
    // Inside the year, so it passes the check, but later than both expense vouchers of March, so
    // nothing is found.
    form.EdtDataIn->SetText(S("01/06/2026"));
    EXPECT_EQ(form.Report(), nullptr);
    EXPECT_EQ(lastText(), S("Dati non trovati"));
}

// A two-language installation whose session reads both languages prints the bilingual voucher: the
// heading of the body in both languages, each caption beside its twin, the amount in both languages'
// words and the box's, town's and reason's versions; "Tedesco/Italiano" puts the German ones first.
TEST_F(StampaBECTest, InATwoLanguageInstallationTheVoucherSpeaksBothLanguagesInTheOrderChosen)
{
    bilingual();
    // Gives the left edge of the first item on the first page whose whole text equals the one
    // asked for, or -1 when there is none. A caption that is only part of a longer text does not
    // match.
    const auto left = [](const report::Document& d, const QString& text) {
        for (const report::DrawItem& it : d.pages.front().items)
            if (it.text == text)
                return it.rect.left();
        return -1.0;
    };
    // Expense voucher 2 is 240,00 and revenue voucher 1 is 15,00, which gives the words in each
    // language. The last two columns are a pair of captions that must stand side by side.
    const struct {
        bool revenue;
        const char *number, *italian, *german, *words, *wordsDe, *payItalian, *payGerman;
    } cases[] = {
        { false, "2", "BUONO ECONOMATO SPESA", "ÖKONOMATSGUTSCHEIN AUSGABEN", "duecentoquaranta/00", "zweihundertvierzig/00", "L' economo comunale paga a:",
            "Der Ökonom zahlt an:" },
        { true, "1", "BUONO ECONOMATO ENTRATA", "ÖKONOMATSGUTSCHEIN EINNAHMEN", "quindici/00", "fünfzehn/00", "L' economo comunale riceve da:",
            "Der Ökonom erhält von:" },
    };
    for (const auto& c : cases)
        for (const bool germanFirst : { false, true }) {
            SCOPED_TRACE(std::string(c.italian) + (germanFirst ? " Tedesco/Italiano" : " Italiano/Tedesco"));
            // Emptied so that lastText() in a failure shows a message of this combination and not
            // of the one before.
            boxes.clear();
            TFormStampaBEC form(c.revenue, S(c.number), S("2026"));
            form.Setup(S("Stampa Buono Economale"), S("ADMIN"));
            form.FormShow();
            EXPECT_FALSE(form.ToolBarLang->isHidden()) << "the order of the languages is offered";
            // Chosen before Report(), which lays out the languages in the order set at that
            // moment.
            form.SetGermanFirst(germanFirst);
            const std::shared_ptr<report::Document> doc = form.Report();
            ASSERT_TRUE(doc) << lastText().toStdString();
            const QString name = S(c.revenue ? "RptBECEBil" : "RptBECSBil") + S(germanFirst ? "Deu" : "");
            // Runs only when prints are to be kept. The form is given a fixed size and its picture
            // saved too, since the choice of language order is part of it.
            if (const QString keep = qEnvironmentVariable("CORVAN_KEEP_PRINTS"); !keep.isEmpty()) {
                report::exportPdf(*doc, keep + S("/") + name + S(".pdf"));
                report::exportPng(*doc, keep + S("/") + name + S(".png"));
                form.resize(1366, 768);
                form.grab().save(keep + S("/Form") + name + S(".png"));
            }
            EXPECT_EQ(doc->pageCount(), 1);
            // Taken from the document itself, without a PDF, so this test does not need pdftotext.
            const QString text = doc->plainText();
            for (const char* e : { c.italian, c.german, c.words, c.wordsDe, "Cassa economale", "Ökonomatskasse", "Acquisti", "Einkäufe", "Empfangsbestätigung",
                     "Per quietanza", "ESEMPIO", "BEISPIEL", "Rathausplatz 1", "Steuernr. 00123450215", "Mwst. Nr. 00123450215" })
                EXPECT_TRUE(text.contains(S(e))) << e << "\n" << text.toStdString();
            EXPECT_FALSE(text.contains(QChar(0x2021))) << "no joined value reaches the page";
            // The first pair is a fixed caption of the layout; the other two are the halves of the
            // values joined by bilingual(), which must have been split and placed separately.
            for (const auto& [italian, german] : { std::pair { S(c.payItalian), S(c.payGerman) }, std::pair { S("Cassa economale"), S("Ökonomatskasse") },
                     std::pair { S("Acquisti"), S("Einkäufe") } }) {
                const double it = left(*doc, italian), de = left(*doc, german);
                ASSERT_GE(it, 0) << italian.toStdString();
                ASSERT_GE(de, 0) << german.toStdString();
                // Italian must be further left exactly when German is not first, so a layout that
                // ignored the choice would fail in one of the two turns.
                EXPECT_EQ(it < de, !germanFirst) << italian.toStdString() << " beside " << german.toStdString();
            }
        }
    // Undoes the session part of bilingual().
    session.setMultiLangOrd(QString());
}

// Each voucher of a box on its own page with its own number, date and sheet: the revenue voucher
// carries them in the box's heading (printed again on every page) and its lines in the detail, the
// expense voucher beside the party paid and its lines under the box's position.
TEST_F(StampaBECTest, NumberDateAndSheetStandWhereEachSideKeepsThem)
{
    // Each side is tried in Italian, in German and in both languages, with the captions that
    // locate its heading, the party, the number and the lines.
    const struct {
        bool revenue;
        char language; // '0', '1', or 'B' for the two-language voucher
        const char *title, *party, *numberLabel, *heads;
    } cases[] = {
        { true, '0', "BUONO ECONOMATO ENTRATA", "L' economo comunale riceve da:", "N°:", "Documento" },
        { true, '1', "ÖKONOMATSGUTSCHEIN EINNAHMEN", "Der Ökonom erhält von:", "Nr.:", "Rechnung" },
        { false, '0', "BUONO ECONOMATO SPESA", "L' economo comunale paga a:", "N°:", "Documento" },
        { false, '1', "ÖKONOMATSGUTSCHEIN AUSGABEN", "Der Ökonom zahlt an:", "Nr.:", "Rechnung" },
        // the two-language cases last: the installation stays bilingual
        { true, 'B', "ÖKONOMATSGUTSCHEIN EINNAHMEN", "Der Ökonom erhält von:", "Nr.:", "Rechnung" },
        { false, 'B', "ÖKONOMATSGUTSCHEIN AUSGABEN", "Der Ökonom zahlt an:", "Nr.:", "Rechnung" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.title) + " " + c.language);
        // Runs for both two-language cases. The second call writes the same values again, so it
        // changes nothing; a one-language case placed after the first would print in two
        // languages.
        if (c.language == 'B')
            bilingual();
        boxes.clear();
        TFormStampaBEC form(c.revenue);
        form.Setup(S("Stampa Buono Economale"), S("ADMIN"));
        form.FormShow();
        // Selecting by number proposes the full range, so vouchers 1 and 2 are printed and two
        // pages are expected.
        form.RGScelta->SetValue(S("N"));
        form.SceltaChanged();
        // The two-language cases pass '0' as well: both languages come from the installation's
        // setting and not from this character.
        form.SetPrintLanguage(QLatin1Char(c.language == 'B' ? '0' : c.language));
        const std::shared_ptr<report::Document> doc = form.Report();
        ASSERT_TRUE(doc) << lastText().toStdString();
        if (const QString keep = qEnvironmentVariable("CORVAN_KEEP_PRINTS"); !keep.isEmpty()) {
            const QString name = S(c.revenue ? "RptBECE" : "RptBECS") + S("Pages") + QLatin1Char(c.language);
            report::exportPdf(*doc, keep + S("/") + name + S(".pdf"));
            report::exportPng(*doc, keep + S("/") + name + S(".png"));
        }
        ASSERT_EQ(doc->pageCount(), 2) << "a voucher a page";
        for (int page = 0; page < 2; ++page) {
            SCOPED_TRACE(page);
            const std::vector<report::DrawItem>& items = doc->pages[size_t(page)].items;
            // Looks only at text items and returns a pointer into this page's list, or null. The
            // pointers stay valid because doc holds the pages for the whole case.
            const auto find = [&](const QString& text) -> const report::DrawItem* {
                for (const report::DrawItem& it : items)
                    if (it.kind == report::DrawItem::Text && it.text == text)
                        return &it;
                return nullptr;
            };
            const report::DrawItem *title = find(S(c.title)), *party = find(S(c.party)), *number = find(S(c.numberLabel)), *heads = find(S(c.heads));
            // Checked here because the pointers are used without a test below.
            ASSERT_TRUE(party && number && heads);
            // the expense voucher heads only the box's first page with the box
            ASSERT_TRUE(title || (!c.revenue && page > 0));
            // On the revenue side the number shares the heading's band, on the expense side the
            // party's. The title is read only for revenue, where the check above has just required
            // it on both pages.
            EXPECT_EQ(number->band, (c.revenue ? title : party)->band) << "the number's band";
            EXPECT_TRUE(!title || title->band != party->band);
            // Revenue lines have their headings in the detail band, expense lines in a group
            // header.
            EXPECT_EQ(heads->role, c.revenue ? report::BandRole::Detail : report::BandRole::GroupHeader) << "the lines' band";
            // the page's own voucher number and its sheet, beside the number's label
            bool ownNumber = false, sheet = false;
            // Searches only the band of the number's label. The voucher's number must stand within
            // 0.1 of the label's height and equal the page's position plus one: "1" on the first
            // page, "2" on the second. The sheet is recognised by its page tokens, not by its
            // text.
            for (const report::DrawItem& it : items)
                if (it.band == number->band) {
                    ownNumber = ownNumber || (std::abs(it.rect.top() - number->rect.top()) < 0.1 && it.text == QString::number(page + 1));
                    sheet = sheet || it.pageTokens;
                }
            EXPECT_TRUE(ownNumber);
            EXPECT_TRUE(sheet);
        }
    }
    // The last two cases left the session bilingual.
    session.setMultiLangOrd(QString());
}

// "Modifica Report" of a two-language installation: the user's copy is made from the two-language
// layout, written beside it in the user's folder alone, and printed back as the two-language voucher;
// the shipped layouts stay as they were.
TEST_F(StampaBECTest, TheUsersCopyOfTheTwoLanguageVoucherIsMadeFromItAndPrintedBack)
{
    using Folder = revenue::testing::PrintFolder;
    bilingual();
    // Granted before the form is built, because the command to change the report is expected to be
    // visible as soon as the form is shown.
    revenue::testing::GrantCustomPrints(body->connection(), body->sessionCode());
    // A program folder of the test's own, so that the user's copy and its folder are not written
    // into the source tree.
    QTemporaryDir program;
    const QStringList shipped { S("Report"), S("Report Bilingue") };
    // Both layouts of the revenue voucher are copied, the one-language one too, so that the test
    // can tell which of them was taken for the copy.
    for (const QString& folder : shipped) {
        ASSERT_TRUE(QDir().mkpath(program.filePath(folder)));
        ASSERT_TRUE(QFile::copy(CorvanPath(CORVAN_SOURCE_DIR, "/reports/%1/RptBECE.rtm").arg(folder), program.filePath(folder + S("/RptBECE.rtm"))));
    }
    // Replaces the folder set in SetUp, and has to come before the form looks for layouts.
    print::setProgramFolder(program.path());
    QStringList edited;
    // Stands in for the interactive editor: notes where the copy would be written, relative to the
    // program folder, and saves it without a change.
    report::setTemplateEditorHook([&](report::TReportTemplateEditor& editor) {
        edited << QDir(program.path()).relativeFilePath(editor.customPath());
        editor.save();
    });
    // Clears the hook however the test ends, an ASSERT that returns early included. Being declared
    // after program and edited it is destroyed before them, so the hook never outlives what it
    // refers to.
    struct Restore {
        ~Restore() { report::setTemplateEditorHook({}); }
    } restore;

    TFormStampaBEC form(true, S("1"), S("2026"));
    form.Setup(S("Stampa Buono Economato - Entrata"), S("ADMIN"));
    form.FormShow();
    ASSERT_FALSE(form.TBModReport->isHidden());
    EXPECT_TRUE(form.ToolBar1->isHidden()) << "no copy yet";
    ASSERT_TRUE(form.ModificaReport()) << lastText().toStdString();
    // The paths are joined, so the comparison also shows that the editor was opened just once.
    EXPECT_EQ(edited.join(S(" | ")).toStdString(), "Report Bilingue Pers/RptBECE.rtm");
    const QString copy = program.filePath(S("Report Bilingue Pers/RptBECE.rtm"));
    // Saved without a change, so the copy must have the same content as the two-language layout it
    // came from.
    EXPECT_EQ(Folder::read(copy), Folder::read(CorvanPath(CORVAN_SOURCE_DIR, "/reports/Report Bilingue/RptBECE.rtm")));
    // The folders are listed by name; a "Report Pers" beside them would mean that the one-language
    // layout had been copied too.
    EXPECT_EQ(QDir(program.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).join(S(" | ")).toStdString(), "Report | Report Bilingue | Report Bilingue Pers")
        << "no one-language copy";
    for (const QString& folder : shipped)
        EXPECT_EQ(Folder::read(program.filePath(folder + S("/RptBECE.rtm"))), Folder::read(CorvanPath(CORVAN_SOURCE_DIR, "/reports/%1/RptBECE.rtm").arg(folder)))
            << folder.toStdString();
    // The bar hidden before the copy existed now appears, with the user's copy already chosen for
    // printing.
    EXPECT_FALSE(form.ToolBar1->isHidden());
    EXPECT_TRUE(form.ChkStpPers->isChecked());

    // One caption is changed in the copy alone, so finding "Quittung" on the page shows that the
    // print used the copy; the Italian and German captions beside it show that it is still the
    // two-language voucher.
    ASSERT_TRUE(Folder::write(copy, Folder::read(copy).replace(S("Empfangsbestätigung"), S("Quittung"))));
    const std::shared_ptr<report::Document> doc = form.Report();
    ASSERT_TRUE(doc) << lastText().toStdString();
    for (const char* e : { "Quittung", "Per quietanza", "ÖKONOMATSGUTSCHEIN EINNAHMEN" })
        EXPECT_TRUE(doc->plainText().contains(S(e))) << e;
    session.setMultiLangOrd(QString());
}

} // namespace
