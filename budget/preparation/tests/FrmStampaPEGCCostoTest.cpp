// The plan print by cost centre: a small year printed to PDF alone and with the year before, in one
// and in two languages (text read back, pages rendered); the centres' totals and the summary only for
// both sides, with a line of zeros for a side without rows; the cover's year and order; the custom
// copy; "Dati non trovati" and the mandatory fields; the session's rows gone at closing.

#include "corvan_paths.h"
#include "budget/preparation/FrmStampaPEGCCosto.h"
#include "budget/preparation/tests/BudgetPrintFixture.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVStatusBar.h"
#include "core/data/CVOraQuery.h"
#include "core/data/StoredCall.h"
#include "platform/report/TemplateEditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QToolBar>

using namespace corvan;
using namespace corvan::budget;

namespace {

// Converts literals and the const char* fields of the case tables alike, reading their bytes as
// UTF-8.
QString L(const char* s) { return QString::fromUtf8(s); }
// The year under test. The option written in SetUp is one less, 2030, and the opened form is
// expected to propose 2031.
constexpr int kYear = 2031;

// Adds a small plan to the print fixture, and helpers to open the form and read back what it
// printed. The tests lean on two lists from the base: `jobs`, the files printed so far, and
// `boxes`, the messages shown. Both grow until a test clears them, so a test that counts them
// clears them just before the call it checks.
class StampaPEGCCostoTest : public corvan::budget::testing::BudgetPrintTest {
protected:
    using Base = corvan::budget::testing::BudgetPrintTest;
    void SetUp() override
    {
        // The base comes first, because the option, the queries and the inserts below work on what
        // it prepares.
        Base::SetUp();
        option("ANNOAPPBIL", QString::number(kYear - 1));
        // Any existing responsibility centre will do for the chapters, so the lowest code is taken
        // instead of a fixed one.
        const QVariant centre = value(L("SELECT MIN(CODCDR) FROM CFCENTRIRESPONSABILITA"));
        const struct {
            int id, year;
            const char* app;
            int cap, art;
        } chapters[] = {
            {9301, kYear, "S", 1234, 0}, {9302, kYear, "S", 5678, 2}, {9303, kYear, "E", 777, 0}, {9304, kYear - 1, "S", 1234, 0},
        };
        // Chapter 1234 exists in both years under two ids, 9301 for 2031 and 9304 for 2030, so the
        // print with the year before has something to compare. Chapter 777 is the one revenue
        // chapter.
        for (const auto& c : chapters)
            exec(L("INSERT INTO CFCAPITOLIPEG (IDCAPITOLO, ESER, APP, CAP, ART, UEB, CODCDR, CODTIT, STANZINI, VARAUM, VARDIM) "
                   "VALUES (?, ?, ?, ?, ?, '0101', ?, '1', 0, 0, 0)"),
                 {c.id, c.year, L(c.app), c.cap, c.art, centre});
        // Amounts are in cents. Chapter 9301 has 100000 at the start plus 23400 of increase,
        // 123400 in all, printed as 1.234,00; 9302 gives 2.500,00 and last year's 9304 gives
        // 888,00. Centre 0003 gets no share on purpose: it ends the proposed range, and the test
        // for missing data prints it alone.
        const struct {
            int chapter;
            const char* cdc;
            qint64 sta, aum;
        } shares[] = {
            {9301, "0001", 100000, 23400}, {9302, "0002", 250000, 0}, {9303, "0001", 300000, 0}, {9304, "0001", 88800, 0},
        };
        for (const auto& s : shares)
            exec(L("INSERT INTO CFPEGPERCDC (IDCAPITOLO, CODCDC, IMPSTA, IMPVARAUM, IMPVARDIM) VALUES (?, ?, ?, ?, 0)"),
                 {s.chapter, L(s.cdc), s.sta, s.aum});
        // Closed after the writes, so that rows the query already held are not taken for the new
        // options.
        optionsQuery->close();
    }
    // Switches the session to two languages. Nothing switches it back within a test, so cases in
    // one language must run before the first call.
    void bilingual()
    {
        // the demo body's order: Italian in the first version, German in the second
        option("ORDCOLLANG", L("0S1-----"));
        optionsQuery->close();
        // as the log-in sets it from the option, on the budget's and the main module's connections
        session.setMultiLangOrd(L("0S1-----"));
        main->Connection->setMultiLangOrd(L("0S1-----"));
    }
    // The text of the last print job; CORVAN_KEEP_PRINTS keeps a copy named after `what`.
    QString printed(const QString& what)
    {
        // With no job yet there is no last file to read, and the empty text makes the caller's
        // search for a word fail instead of reading past the list.
        if (jobs.isEmpty())
            return {};
        // The variable names a folder that must already exist. QFile::copy does not overwrite, so
        // a copy left by an earlier run stays as it was until it is removed.
        const QString keep = qEnvironmentVariable("CORVAN_KEEP_PRINTS");
        if (!keep.isEmpty())
            QFile::copy(jobs.last(), keep + L("/PEGCDC-") + what + L(".pdf"));
        return text(jobs.size() - 1);
    }
    // Builds the form with its title and user but does not open it: Apri can refuse, and some
    // settings, such as the print language, are made before it.
    std::unique_ptr<TFormStampaPEGCCosto> form()
    {
        auto f = std::make_unique<TFormStampaPEGCCosto>();
        f->Setup(L("P.E.G. per Centro di Costo"), L("ADMIN"));
        return f;
    }
    // The first line of a text that holds `what`.
    static QString lineWith(const QString& text, const QString& what)
    {
        for (const QString& l : text.split(QLatin1Char('\n')))
            if (l.contains(what))
                return l;
        return {};
    }
    // Index 1 is expenditure alone and index 2 both sides. After "Abbandona" the group's value is
    // E, revenue.
    void chooseSide(TFormStampaPEGCCosto& f, int index) { f.RgApp->ItemButton(index)->setChecked(true); }
};

// Runs the six combinations of year choice, session languages and print language on the same data,
// and checks the amounts, the labels and the form's proposed values.
TEST_F(StampaPEGCCostoTest, BothChoicesPrintEachCentresChaptersInOneOrTwoLanguages)
{
    struct Words {
        const char *title, *centreRevenue, *centreExpenditure, *summary, *revenueLine, *expenditureLine;
    };
    const Words italian{"P.E.G. PER Centro di Costo", "TOTALI ENTRATE", "TOTALI SPESE", "Riepilogo", "TOTALE ENTRATA", "TOTALE SPESA"};
    const Words german{"H.V.P. nach Kostenstelle", "SUMMEN EINNAHMEN", "SUMMEN AUSGABEN", "Zusammenfassung", "EINNAHMEN INSGESAMT",
                       "AUSGABEN INSGESAMT"};
    // `shown` and `notShown` tell the two templates and the two languages apart. 888,00 belongs to
    // 2030 and must be missing when the year is printed alone; "Da pagare" is a column of the
    // current year's layout and must be missing from the other. In the bilingual cases the
    // centre's description appears in the print's language, and its other version must not.
    const struct {
        bool previous, twoLanguages;
        QChar language;
        const char* what;
        QStringList shown, notShown;
    } cases[] = {
        {false, false, QLatin1Char('0'), "anno", {L("1234"), L("777"), L("1.234,00"), L("2.500,00"), L("Da pagare"), L("Accertato")}, {L("888,00")}},
        {true, false, QLatin1Char('0'), "prec", {L("1234"), L("888,00"), L("1.234,00"), L("Ultimo Esercizio"), L("Previsione")}, {L("Da pagare")}},
        {false, true, QLatin1Char('0'), "anno-bilingue", {L("1234"), L("Segreteria"), L("1.234,00")}, {L("Sekretariat")}},
        {true, true, QLatin1Char('0'), "prec-bilingue", {L("1234"), L("Segreteria"), L("888,00")}, {L("Sekretariat")}},
        {false, true, QLatin1Char('1'), "anno-tedesco", {L("1234"), L("Sekretariat"), L("1.234,00"), L("Zu zahlen")}, {L("Segreteria")}},
        {true, true, QLatin1Char('1'), "prec-tedesco", {L("1234"), L("Sekretariat"), L("888,00"), L("Voranschlag")}, {L("Segreteria")}},
    };
    // The order of the table matters: bilingual() stays in force once called, so the two cases in
    // one language come first.
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        if (k.twoLanguages)
            bilingual();
        auto f = form();
        // Set before opening, so the form already has the print's language when Apri fills it.
        f->SetPrintLanguage(k.language);
        ASSERT_TRUE(f->Apri()) << lastText().toStdString();
        EXPECT_EQ(f->EdtEsercizio->GetText(), QString::number(kYear));
        EXPECT_EQ(f->EdtCodCdCInizio->GetText(), L("0001"));
        EXPECT_EQ(f->EdtCodCDCFine->GetText(), L("0003"));
        EXPECT_EQ(f->StatusInfo->Panel(0)->text(), L("UTENTE : ADMIN"));
        // Button 0 prints the year alone and button 1 adds the year before. The choice also
        // decides the template, which is checked before anything is printed.
        f->RGAnni->ItemButton(k.previous ? 1 : 0)->setChecked(true);
        EXPECT_EQ(f->TemplateName(), k.previous ? L("RptPEGCDCPrec.rtm") : L("RptPEGCDC.rtm"));
        chooseSide(*f, 2);
        // Earlier cases left their files in the list; clearing it makes the count of one below
        // speak for this print alone.
        jobs.clear();
        ASSERT_TRUE(f->Stampa()) << lastText().toStdString();
        ASSERT_EQ(jobs.size(), 1);
        const QString pdf = printed(L(k.what));
        const Words& w = k.language == QLatin1Char('1') ? german : italian;
        for (const QString& s : k.shown)
            EXPECT_TRUE(pdf.contains(s)) << s.toStdString() << "\n" << pdf.toStdString();
        for (const QString& s : k.notShown)
            EXPECT_FALSE(pdf.contains(s)) << s.toStdString();
        // chapter 5678 prints with its article, 1234 (article 0) as its bare number
        EXPECT_TRUE(lineWith(pdf, L("5678")).contains(QRegularExpression(L("5678\\s*/\\s*2\\b")))) << lineWith(pdf, L("5678")).toStdString();
        // The search finds the chapter's number and not its amount, because 1.234,00 has a dot
        // after the first digit. The chapter is known to be there from `shown`, so the line is not
        // empty.
        EXPECT_FALSE(lineWith(pdf, L("1234")).contains(QLatin1Char('/'))) << lineWith(pdf, L("1234")).toStdString();
        // the centre's totals and the plan's summary, labels in the print's language only
        for (const char* s : {w.title, w.centreRevenue, w.centreExpenditure, w.summary, w.revenueLine, w.expenditureLine})
            EXPECT_TRUE(pdf.contains(L(s))) << s << "\n" << pdf.toStdString();
        EXPECT_FALSE(pdf.contains(QChar(0x2021))) << "no language separator reaches the page";
        // Text can be read from a PDF whose page would still look blank, so the first page is also
        // rendered and checked for marks.
        EXPECT_TRUE(Base::firstPageInked(0));
        EXPECT_TRUE(f->Stampe()->tableName().isEmpty()) << "the print data set is left clean";
    }
}

// Covers both templates twice on one open form: first expenditure alone, then both sides after the
// revenue share has been deleted.
TEST_F(StampaPEGCCostoTest, ASideAloneHasNoTotalsAndASideWithoutRowsAZeroLine)
{
    auto f = form();
    ASSERT_TRUE(f->Apri());
    for (int previous : {0, 1}) {
        f->RGAnni->ItemButton(previous)->setChecked(true);
        chooseSide(*f, 1);
        jobs.clear();
        ASSERT_TRUE(f->Stampa()) << lastText().toStdString();
        QString pdf = printed(L("spesa"));
        EXPECT_TRUE(pdf.contains(L("1234")));
        EXPECT_FALSE(pdf.contains(L("777"))) << "revenue is not printed";
        EXPECT_FALSE(pdf.contains(L("TOTALI ENTRATE")));
        EXPECT_FALSE(pdf.contains(L("Riepilogo")));
        // The subtotals with this label stay when one side is printed; what goes is the pair of
        // centre totals and the summary.
        EXPECT_TRUE(pdf.contains(L("TOTALI TIPO")));
    }
    // a year with expenditure only: the summary still has its revenue line, of zeros
    exec(L("DELETE FROM CFPEGPERCDC WHERE IDCAPITOLO = 9303"));
    // The form is not reopened after the delete, so these prints also show that Stampa reads the
    // shares anew.
    for (int previous : {0, 1}) {
        f->RGAnni->ItemButton(previous)->setChecked(true);
        chooseSide(*f, 2);
        jobs.clear();
        ASSERT_TRUE(f->Stampa()) << lastText().toStdString();
        const QStringList lines = printed(previous ? L("zero-prec") : L("zero")).split(QLatin1Char('\n'));
        QString revenueLine, centreRevenue;
        // Spaces are collapsed first and the euro sign removed afterwards, so "€0,00  €0,00"
        // becomes "0,00 0,00". A space between sign and amount would leave a double space and fail
        // the exact comparison below.
        for (const QString& l : lines) {
            // the amounts as the currency format writes them, without its symbol
            const QString plain = l.simplified().remove(QChar(0x20AC));
            if (l.contains(L("TOTALE ENTRATA")))
                revenueLine = plain;
            // The label can return for further centres, so the first match is kept. The summary's
            // label differs in both words, and neither search finds the other's line.
            if (l.contains(L("TOTALI ENTRATE")) && centreRevenue.isEmpty())
                centreRevenue = plain;
        }
        EXPECT_EQ(revenueLine, L("TOTALE ENTRATA 0,00 0,00 0,00"));
        // Compared by its beginning, since more columns may follow the first three amounts.
        EXPECT_TRUE(centreRevenue.startsWith(L("TOTALI ENTRATE : 0,00 0,00 0,00"))) << centreRevenue.toStdString();
    }
}

// Checks the captions first on the form, where they must match exactly, and then in the text of
// the printed cover.
TEST_F(StampaPEGCCostoTest, TheCoverCarriesYearOrderRangeAndSide)
{
    const struct {
        QChar language;
        int previous, order;
        const char *year, *order_caption;
    } cases[] = {
        {QLatin1Char('0'), 0, 0, "2031", "Ordinato per cod. centro di costo"},
        {QLatin1Char('0'), 1, 1, "fino al 2031", "Ordinato per descr. centro di costo"},
        {QLatin1Char('1'), 1, 0, "bis 2031", "nach Kenn. der Kostenstelle geordnet"},
        {QLatin1Char('1'), 0, 1, "2031", "nach Beschr. der Kostenstelle geordnet"},
    };
    main->WorkDate = L("15/03/2031");
    for (const auto& k : cases) {
        SCOPED_TRACE(k.year);
        auto f = form();
        f->SetPrintLanguage(k.language);
        ASSERT_TRUE(f->Apri());
        f->RGAnni->ItemButton(k.previous)->setChecked(true);
        f->CBOrdinamento->setCurrentIndex(k.order);
        // Called outright, so that the order field and its caption follow the new index before
        // they are read.
        f->CBOrdinamentoChange();
        chooseSide(*f, 1);
        EXPECT_EQ(f->CoverYear(), L(k.year));
        EXPECT_EQ(f->OrderCaption(), L(k.order_caption));
        // The plan is printed before the cover, which goes where the last print went. The list is
        // cleared in between so that the cover is the one job counted.
        ASSERT_TRUE(f->Stampa()) << lastText().toStdString();
        jobs.clear();
        ASSERT_TRUE(f->StampaCopertina()) << lastText().toStdString();
        ASSERT_EQ(jobs.size(), 1) << "the cover goes to the printer like the last print";
        // Two cases share each language and therefore this name; when copies are kept, the first
        // of the two remains.
        const QString pdf = printed(L("copertina-") + k.language);
        EXPECT_TRUE(pdf.contains(L(k.year)));
        EXPECT_TRUE(pdf.contains(L(k.order_caption))) << pdf.toStdString();
        // The range is the one Apri proposes, from 0001 to 0003, as the test does not change it.
        EXPECT_TRUE(pdf.contains(L("0001")) && pdf.contains(L("0003")));
        EXPECT_TRUE(pdf.contains(L("Spesa")));
        EXPECT_TRUE(pdf.contains(L("15/03/2031"))) << "the session's working date";
        EXPECT_TRUE(pdf.contains(k.language == QLatin1Char('1') ? L("Kostenstelle") : L("P.E.G. per C. di Costo")));
    }
    // "Abbandona" goes back to the code order and the revenue side
    auto f = form();
    ASSERT_TRUE(f->Apri());
    f->CBOrdinamento->setCurrentIndex(1);
    chooseSide(*f, 2);
    // 2035 differs from the proposed year, so finding 2031 again proves that "Abbandona" restored
    // it.
    f->EdtEsercizio->SetText(QString::number(kYear + 4));
    f->Abbandona();
    EXPECT_EQ(f->OrderField(), L("CODCDC"));
    EXPECT_EQ(f->OrderCaption(), L("Ordinato per cod. centro di costo"));
    EXPECT_EQ(f->RgApp->GetValue(), L("E"));
    EXPECT_EQ(f->EdtEsercizio->GetText(), QString::number(kYear));
}

// Only the template with the year before gets a custom copy here, so switching the year choice
// must show and hide the tool bar and its tick.
TEST_F(StampaPEGCCostoTest, TheCustomCopyPrintsWhenTicked)
{
    QTemporaryDir folder;
    const print::LanguageMenu italian = print::LanguageMenu::forLanguage(QLatin1Char('0'));
    // The result is joined directly to a file name further down, so it has to end with a slash.
    const QString pers = L("/") + print::GetCartellaReportPers(*options, &italian, false, true);
    for (const QString& sub : {L("/Report"), pers})
        ASSERT_TRUE(QDir().mkpath(folder.path() + sub));
    // The program folder is about to move to the temporary one, so both standard templates must be
    // there too.
    for (const char* file : {"RptPEGCDC.rtm", "RptPEGCDCPrec.rtm"})
        ASSERT_TRUE(QFile::copy(CorvanPath(CORVAN_SOURCE_DIR, "/reports/Report/") + L(file), folder.path() + L("/Report/") + L(file)));
    QFile original(CorvanPath(CORVAN_SOURCE_DIR, "/reports/Report/RptPEGCDCPrec.rtm"));
    QFile custom(folder.path() + pers + L("RptPEGCDCPrec.rtm"));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly) && custom.open(QIODevice::WriteOnly));
    // A changed title marks the custom copy. It must match the template's text exactly: if that
    // title is edited, nothing is replaced and the first print below fails its check.
    custom.write(QString::fromUtf8(original.readAll())
                     .replace(L("text=\"P.E.G. PER Centro di Costo\""), L("text=\"PIANO DEL COMUNE PER CENTRO\""))
                     .toUtf8());
    // Closed before the form looks for the file, so that the whole text is on disk.
    custom.close();
    print::setProgramFolder(folder.path());

    auto f = form();
    ASSERT_TRUE(f->Apri());
    EXPECT_FALSE(f->ToolBar1->isVisibleTo(f.get())) << "the current year's template has no custom copy";
    f->RGAnni->ItemButton(1)->setChecked(true);
    EXPECT_TRUE(f->ToolBar1->isVisibleTo(f.get()));
    EXPECT_TRUE(f->ChkStpPers->isChecked());
    ASSERT_TRUE(f->Stampa()) << lastText().toStdString();
    EXPECT_TRUE(printed(L("personale")).contains(L("PIANO DEL COMUNE PER CENTRO")));
    f->ChkStpPers->setChecked(false);
    ASSERT_TRUE(f->Stampa());
    EXPECT_FALSE(printed(L("standard")).contains(L("PIANO DEL COMUNE PER CENTRO")));
    f->RGAnni->ItemButton(0)->setChecked(true);
    EXPECT_FALSE(f->ToolBar1->isVisibleTo(f.get()));
    EXPECT_FALSE(f->ChkStpPers->isChecked());
}

// Drives the layout editor through a hook instead of a user: it checks the preview, saves a
// changed title and then prints from the saved copy.
TEST_F(StampaPEGCCostoTest, TheDesignerPreviewsTheSessionsRowsAndItsSavedCopyPrints)
{
    // A fatal assertion inside a helper leaves the helper alone; this wrapper ends the test as
    // well.
    ASSERT_NO_FATAL_FAILURE(grantLayoutEditing());
    QTemporaryDir folder;
    ASSERT_TRUE(QDir().mkpath(folder.path() + L("/Report")));
    for (const char* file : {"RptPEGCDC.rtm", "RptPEGCDCPrec.rtm"})
        ASSERT_TRUE(QFile::copy(CorvanPath(CORVAN_SOURCE_DIR, "/reports/Report/") + L(file), folder.path() + L("/Report/") + L(file)));
    print::setProgramFolder(folder.path());
    QFile in(folder.path() + L("/Report/RptPEGCDCPrec.rtm"));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QString standardText = QString::fromUtf8(in.readAll());

    QStringList messages;
    bool previewed = false, saved = false;
    // Runs while the button's click is handled. A document that is not null means the preview was
    // built, and the messages are kept to explain a failure.
    report::setTemplateEditorHook([&](report::TReportTemplateEditor& e) {
        previewed = e.document() != nullptr;
        messages << e.message();
        e.findChild<QPlainTextEdit*>(L("MemoTemplate"))
            ->setPlainText(QString(standardText).replace(L("text=\"P.E.G. PER Centro di Costo\""), L("text=\"PIANO PER CENTRO\"")));
        saved = e.save();
    });
    // The hook refers to local variables, so it must be removed before they go. Declared after
    // them, this guard is destroyed first, even when an assertion leaves the test early.
    struct Restore {
        ~Restore() { report::setTemplateEditorHook({}); }
    } restore;

    auto f = form();
    ASSERT_TRUE(f->Apri());
    EXPECT_TRUE(f->TBModReport->isVisibleTo(f.get()));
    f->RGAnni->ItemButton(1)->setChecked(true);
    chooseSide(*f, 2);
    f->BtnModReport->click();
    EXPECT_TRUE(previewed) << "the preview runs on the session's rows of the year before: " << messages.join(L(" | ")).toStdString();
    EXPECT_TRUE(saved);
    EXPECT_TRUE(jobs.isEmpty()) << "the editor prints nothing";
    // Saving made a custom copy, so the form must offer it and tick it without being reopened.
    EXPECT_TRUE(f->ToolBar1->isVisibleTo(f.get()));
    EXPECT_TRUE(f->ChkStpPers->isChecked());
    ASSERT_TRUE(f->Stampa()) << lastText().toStdString();
    const QString pdf = printed(L("designer"));
    EXPECT_TRUE(pdf.contains(L("PIANO PER CENTRO")));
    EXPECT_TRUE(pdf.contains(L("TOTALI ENTRATE"))) << "the saved copy prints with its totals";
}

// Goes through the refusals in turn: a range without rows, invalid fields, and no cost centre at
// all. The jobs are never cleared, so the check near the end covers every attempt before it.
TEST_F(StampaPEGCCostoTest, NothingToPrintIsToldAndNothingPrints)
{
    auto f = form();
    ASSERT_TRUE(f->Apri());
    // a range of centres without shares, alone and with the year before
    for (int previous : {0, 1}) {
        f->RGAnni->ItemButton(previous)->setChecked(true);
        f->EdtCodCdCInizio->SetText(L("0003"));
        f->EdtCodCDCFine->SetText(L("0003"));
        boxes.clear();
        EXPECT_FALSE(f->Stampa());
        ASSERT_EQ(boxes.count(), 1) << lastText().toStdString();
        EXPECT_EQ(boxes.last().text, L("Dati non trovati"));
        EXPECT_EQ(boxes.last().caption, L("P.E.G. PER CENTRO DI COSTO"));
    }
    // a missing year or an unknown centre is refused before the server is asked
    for (const auto& [year, from] : {std::pair{"", "0001"}, {"2031", "0099"}}) {
        f->EdtEsercizio->SetText(L(year));
        f->EdtCodCdCInizio->SetText(L(from));
        boxes.clear();
        EXPECT_FALSE(f->Stampa());
        // More than one message is allowed here; the last one must name the mandatory fields.
        ASSERT_GE(boxes.count(), 1);
        EXPECT_TRUE(boxes.last().text.contains(L("Campi obbligatori non inseriti o errati"))) << year << from << " " << lastText().toStdString();
    }
    EXPECT_TRUE(jobs.isEmpty());
    // no cost centres: no form
    exec(L("DELETE FROM CFPEGPERCDC"));
    exec(L("DELETE FROM CFCDCTIPICDC"));
    // Emptied after the shares, whose CODCDC names these centres.
    exec(L("DELETE FROM CFCENTRIDICOSTORICAVO"));
    auto none = form();
    boxes.clear();
    EXPECT_FALSE(none->Apri());
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, L("Dati non trovati"));
}

// Prints both year choices before closing, so that rows of either kind would be noticed if they
// stayed.
TEST_F(StampaPEGCCostoTest, ClosingLeavesNoRowOfTheSession)
{
    auto f = form();
    ASSERT_TRUE(f->Apri());
    chooseSide(*f, 2);
    ASSERT_TRUE(f->Stampa());
    f->RGAnni->ItemButton(1)->setChecked(true);
    ASSERT_TRUE(f->Stampa());
    const QVariant session = body->sessionText().toLongLong();
    // Without this check the zero counts below would also pass if the print had never written a
    // row.
    EXPECT_GT(value(L("SELECT COUNT(*) FROM VWPRNCFSTPPEGCDCPREC WHERE CODSES = ?"), {session}).toInt(), 0);
    // Closing goes through reject(), and the rows must be gone when it returns, while the form
    // object still exists.
    f->reject();
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM VWPRNCFSTPPEGCDCPREC WHERE CODSES = ?"), {session}).toInt(), 0);
    EXPECT_EQ(value(L("SELECT COUNT(*) FROM CFPRNPEGCDC WHERE CODSES = ?"), {session}).toInt(), 0);
}

} // namespace
