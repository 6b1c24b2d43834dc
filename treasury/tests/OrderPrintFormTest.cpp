// The order print on the payment orders of 2032 (OrderPrintRows.h) and the collection orders of 2031
// (RevenuePrintRows.h), worked on 15/03/2032: the wizard's captions, range and copies, the messages of
// a calculation that finds nothing, the orders left out of a print written to a PDF file and recorded
// at the close, a preview or a cancelled dialog that records nothing, a reprint with its "COPIA" and
// signatures, the gross or net amount of a one-language body, "Annulla Stampa" and "Modifica Report";
// the cancellation dialog of collection orders; both opened through their menu command or caller.

#include "base/MsgDlg.h"
#include "core/controls/CVDBTreeView.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/main/FrmDMMain.h"
#include "core/menu/CommandDispatcher.h"
#include "core/shell/Shell.h"
#include "corvan_paths.h"
#include "database/print/FirmeDatabase.h"
#include "database/revenue/tests/RevenuePrintRows.h"
#include "database/treasury/TreasuryDatabase.h"
#include "database/treasury/tests/OrderPrintRows.h"
#include "movements/tests/MovementHost.h"
#include "platform/report/Render.h"
#include "platform/report/ReportPreview.h"
#include "print/DMFirme.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"
#include "revenue/FrmDlgAnnullaStampaReversale.h"
#include "treasury/FrmStampaRevMand.h"
#include "treasury/OrderPrintForms.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidgetItem>
#include <QUrl>

#include <functional>

using namespace corvan;
using namespace corvan::treasury;
using corvan::revenue::TFormDlgAnnullaStampaReversale;

namespace {

// The literals are read as UTF-8, so that "è" and "€" in the expected texts compare equal to what
// the forms show.
QString L(const char* s) { return QString::fromUtf8(s); }

// Reads a PDF back as text by running pdftotext with "-" as its output, so the words come on
// standard output. With -layout the columns are padded with spaces, which is why callers use
// simplified() before looking for a phrase. If the tool does not start, the result is an empty
// string: a "does not contain" check therefore means something only beside one that must find its
// text.
QString PdfText(const QString& pdf)
{
    QProcess p;
    p.start(L("pdftotext"), {L("-layout"), pdf, L("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A user of the preview window who looks and closes it, or prints from it.
class PreviewUser : public report::PreviewPlugin {
public:
    explicit PreviewUser(bool print) : m_print(print) {}
    void beforePreview(report::ReportPreview& w) override
    {
        ++shown;
        // The 0 ms timer fires only when the event loop runs, so after this hook has returned. The
        // window is the timer's context: if it is destroyed first, the call is dropped and the
        // captured reference is never used.
        QTimer::singleShot(0, &w, [this, &w] {
            if (m_print)
                w.print();
            w.reject();
        });
    }
    // Counts the previews opened; the tests read it through the shared pointer they keep beside
    // the registered one.
    int shown = 0;

private:
    bool m_print;
};

// Runs the real form against the rows of a test body, with hooks in place of what would need a
// person or a device: the virtual printer writes each job to a PDF in `dir`, the print dialog
// answers `dialogAnswer`, and `boxes` holds the message boxes shown and the answers pushed for
// them. A test opens the form, calculates, prints or gives up, then destroys the form, since the
// print dates are checked only once it has closed.
class OrderPrintFormTest : public movements::testing::MovementHost {
protected:
    // Also runs for the suite derived from this class, so the registrations below can be made
    // twice in one process.
    static void SetUpTestSuite()
    {
        MovementHost::SetUpTestSuite();
        db::RegisterTreasuryDatabase();
        db::RegisterPrintDatabase();
    }
    void SetUp() override
    {
        // The base goes first: the session and the body used by the lines below come from it.
        MovementHost::SetUp();
        // the demo body's two languages, Italian first, as the log-in sets them
        session.setMultiLangOrd(L("0S1-----0"));
        // The forms reach the data module through the global DMMain, so it must be set before a
        // form is built. Its working date decides the year whose orders are offered and the date a
        // print records: 15/03/2032 is later found as "2032-03-15".
        main = std::make_unique<TDMMain>();
        main->WorkDate = L("15/03/2032");
        DMMain = main.get();
        // The layouts are taken from the source tree, so the tests print with the real ones.
        print::setProgramFolder(CorvanPath(CORVAN_SOURCE_DIR, "/reports"));
        // The option source and the print code hold plain pointers to these objects, which must
        // therefore outlive their use; TearDown takes the pointer back before they go.
        options = std::make_unique<TCVOraQuery>(&session, L("SELECT * FROM CFOPZIONI"));
        optionSource = std::make_unique<print::DataSetOptionSource>(options.get());
        print::SetPrintOptions(optionSource.get());
        firme = std::make_unique<print::TDMFirme>();
        firme->SetSession(&session);
        db::testing::InsertPaymentOrderRows([this](const QString& t, const QVariantHash& v) { insert(t, v); });
        // Gives each job its own file, numbered from the jobs already listed: the first is
        // job-1.pdf, the second job-2.pdf. The list thus also tells how many jobs reached the
        // printer.
        report::setVirtualPrinter([this] {
            jobs << dir.filePath(L("job-%1.pdf").arg(jobs.size() + 1));
            return jobs.last();
        });
        // Counts the dialogs asked for and answers as the test has set: false stands for Cancel.
        report::setPrintDialogHook([this](QPrinter&, QWidget*, int) {
            ++dialogs;
            return dialogAnswer;
        });
    }
    void TearDown() override
    {
        // The form goes first, while the data module, the options and the signatures still stand,
        // because its closing still works on the database.
        form.reset();
        // These hooks are global and several capture this fixture or locals of a test; left in
        // place, they would be called in the next test on objects that are gone.
        SetUrlOpener({});
        report::setVirtualPrinter({});
        report::setPrintDialogHook({});
        report::registerPreviewPlugin(nullptr);
        TFormStampaRevMand::SetFileChooser({});
        TFormStampaRevMand::SetDriver({});
        forms::TAttributeDialog::SetDriver({});
        CommandDispatcher::instance().Clear();
        firme.reset();
        print::SetPrintOptions(nullptr);
        print::setProgramFolder({});
        DMMain = nullptr;
        main.reset();
        // The base goes last, after the objects built on its session.
        MovementHost::TearDown();
    }
    void exec(const QString& sql, const QVariantList& values = {}) { db::SqlRunner(body->connection()).exec(sql, values); }
    // Deletes the row before writing it, so a repeated call never leaves two. A null `text` stops
    // after the delete, which is how a test gets a body without the option.
    void option(const char* name, const char* text)
    {
        exec(L("DELETE FROM CFOPZIONI WHERE DESOPZIONE = ?"), {L(name)});
        if (text)
            exec(L("INSERT INTO CFOPZIONI (DESOPZIONE, OPZIONE, FLOMOGEN, FLVISIBIL) VALUES (?, ?, 0, 1)"), {L(name), L(text)});
        // The query may still hold the rows it fetched earlier; closing it drops them, so that the
        // old value is not read again.
        options->close();
    }
    // Both roles sign the orders of `kind` ("MANDATI", "REVERSALI") of the two years.
    void signatures(const char* kind)
    {
        // The signatures hang on the id of the kind's description, so that row must exist already.
        // The ASSERT below leaves only this helper when it fails; the test itself goes on.
        const QString k = value(S("SELECT IDDESCRATTO FROM CFDESCRATTI WHERE DESCRATTO = ?"), {L(kind)});
        ASSERT_FALSE(k.isEmpty()) << kind;
        for (const auto& [id, role, name, title] : {std::tuple{9811, 1, "Dott. Carlo Verdi", "Il Ragioniere"},
                                                    std::tuple{9812, 2, "Rag. Anna Neri", "Il Segretario"}}) {
            // The validity from 2031-01-01 to 2032-12-31 covers both working dates, 20/06/2031 for
            // the collection orders and 15/03/2032 for the payment orders.
            insert(S("CFFIRME"), {{S("IDFIRMA"), id}, {S("TITOLO"), S(title)}, {S("DATAINIZIO"), S("2031-01-01")}, {S("DATAFINE"), S("2032-12-31")},
                                  {S("FIRMA"), S(name)}, {S("RUOLO"), role}});
            // Ties the signature to the kind of act; the same number serves as the id of both
            // rows. The ids are fixed, so a test calls this helper once.
            insert(S("CFFIRMEATTI"), {{S("IDFIRMEATTI"), id}, {S("IDFIRMA"), id}, {S("IDDESCRATTO"), k.toLongLong()}});
        }
    }
    // The form of the kind as the menu opens it, on its second step.
    void open(int kind, const char* choice = "N", const QString& current = {})
    {
        // The sets are given by position: the details, the query and the print set, each followed
        // by its data source, then the current order's number. An empty `current` also makes the
        // third argument of Setup true, which means opened from the menu and offers the whole year
        // instead of one order.
        TFormStampaRevMand::KindData data;
        if (kind == TFormStampaRevMand::Mandati)
            data = {spese->CFDettaglio, spese->DSDettaglio, spese->Query, spese->DSQuery, spese->CFPrnMandati, spese->DSPrnMandati, current};
        else
            data = {entrata->CFDettaglio, entrata->DSDettaglio, entrata->Query, entrata->DSQuery, entrata->CFPrnReversali, entrata->DSPrnReversali,
                    current};
        // The old form is destroyed before the new one is built, because both work on the same
        // datasets and the closing of the old one must not disturb the new one's rows.
        form.reset();
        form = std::make_unique<TFormStampaRevMand>();
        form->Setup(L("Stampa"), L("ADMIN"), current.isEmpty(), data);
        // The kind is set before the form is shown, and the choice before Next is pressed: the
        // second step takes its title and range from both. "N" is a first print, "S" a reprint.
        form->ImpostaTipo(kind);
        form->FormShow();
        form->CVRGScelta->SetValue(L(choice));
        form->BtnNextClick();
    }
    void range(const char* first, const char* last)
    {
        // Sets the texts without keys or a change of focus; the test of the range's labels types
        // them instead.
        form->EdtNumDa->SetText(L(first));
        form->EdtNumA->SetText(L(last));
    }
    void select(const QString& number)
    {
        // Selecting a row of the tree leaves that order out of the print; the rows not selected
        // are printed. The number is compared as text in the field of the kind, and a number that
        // is not in the tree selects nothing.
        const QString field = form->Tipo() == TFormStampaRevMand::Mandati ? L("NUM") : L("NUMREV");
        for (int i = 0; i < form->DBTreeOrdini->NodeCount(); ++i)
            if (form->DBTreeOrdini->NodeOf(form->DBTreeOrdini->NodeAt(i)).values.value(field).toString() == number)
                form->DBTreeOrdini->NodeAt(i)->setSelected(true);
    }
    // The collection orders of 2031, worked on 20/06/2031.
    void collectionOrders()
    {
        // The payment orders of SetUp stay in the body. The two centres are the same one, and the
        // creditor is the last one entered.
        db::testing::InsertRevenuePrintRows([this](const QString& t, const QVariantHash& v) { insert(t, v); }, codCdr.toLongLong(),
                                            codCdr.toLongLong(), subject.toLongLong(),
                                            value(S("SELECT MAX(IDCREDDEB) FROM CFANAGRCREDDEB")).toLongLong());
        // To be called before open(), since a form takes its year from the working date when it
        // opens.
        main->WorkDate = L("20/06/2031");
    }
    // An order never printed has a NULL date, which comes back as an empty string.
    QString printDate(qint64 id) { return value(S("SELECT DTASTAMPA FROM CFMANDATI WHERE IDMAND = ?"), {id}); }
    // The print dates of orders 10, 11, 12 and 13, in this order, with "-" for one not printed.
    // For example {"2032-03-01", "-", "-", "-"} is the state the rows start from: only order 10 is
    // printed.
    QStringList printed()
    {
        QStringList out;
        for (qint64 id : {9421, 9422, 9423, 9424})
            out << (printDate(id).isEmpty() ? L("-") : printDate(id));
        return out;
    }
    // The rows a calculation of payment orders leaves on the server for this session; they must be
    // gone once the form is closed or the calculation given up, hence the "0" the tests expect.
    QString sessionRows() { return value(S("SELECT COUNT(*) FROM CFSTAMPAREVINCMAND WHERE CODSES = ?"), {body->sessionCode()}); }
    // Writes the document to a PDF and reads it back, so what is checked is the printed result and
    // not the objects behind it. A failed export is reported with EXPECT, because ASSERT cannot be
    // used in a function that returns a value.
    QString text(const report::Document& doc, const QString& name)
    {
        const QString pdf = dir.filePath(name + L(".pdf"));
        QString error;
        EXPECT_TRUE(report::exportPdf(doc, pdf, &error)) << error.toStdString();
        return PdfText(pdf);
    }
    // Empty when no box was shown, so it can also be put in a failure message.
    QString lastText() const { return boxes.count() ? boxes.last().text : QString(); }

    // Declared in the order they are built, so that if they are destroyed as members, the option
    // source goes before the query it points to.
    std::unique_ptr<TDMMain> main;
    std::unique_ptr<TCVOraQuery> options;
    std::unique_ptr<print::DataSetOptionSource> optionSource;
    std::unique_ptr<print::TDMFirme> firme;
    std::unique_ptr<TFormStampaRevMand> form;
    // Holds the jobs and the exported files; it is deleted with the fixture, so names can be
    // reused from test to test.
    QTemporaryDir dir;
    QStringList jobs;
    int dialogs = 0;
    // The answer of the print dialog: true prints, false cancels.
    bool dialogAnswer = true;
};

TEST_F(OrderPrintFormTest, TheWizardsCaptionsRangeAndCopies)
{
    // No current order is passed, so the range runs over the year, 10 to 14.
    open(TFormStampaRevMand::Mandati);
    ASSERT_EQ(form->CurrentPage(), form->TS2);
    EXPECT_EQ(form->windowTitle(), L("Autocomposizione Stampa Mandati Passo - 2"));
    EXPECT_EQ(form->EdtEsercizio->GetText(), L("2032"));
    // from the menu: the year's first and last order
    EXPECT_EQ(form->EdtNumDa->GetText() + L("-") + form->EdtNumA->GetText(), L("10-14"));
    EXPECT_EQ(form->EdtNumCopie->value(), 2) << "no NUMCOPIESTAMPE";
    EXPECT_TRUE(form->ChkCopia->isHidden()) << "a first print never shows the copy mark";
    for (QWidget* w : std::initializer_list<QWidget*>{form->BtnAnteprima, form->BtnStampa, form->ChkStpFile})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    form->BtnPriorClick();
    EXPECT_EQ(form->windowTitle(), L("Autocomposizione Stampa Mandati Passo - 1"));

    // from the expenditure form: the order it stands on
    option("NUMCOPIESTAMPE", "5");
    // The option is read when a form opens, so a new one is needed to see the 5. The range closes
    // on the order passed, 12 to 12.
    open(TFormStampaRevMand::Mandati, "N", L("12"));
    EXPECT_EQ(form->EdtNumDa->GetText() + L("-") + form->EdtNumA->GetText(), L("12-12"));
    EXPECT_EQ(form->EdtNumCopie->value(), 5);
    // Printing to a file overrides the option: the 5 copies become 1 and the field is locked.
    form->StampaSuFile(true);
    EXPECT_EQ(form->EdtNumCopie->value(), 1);
    EXPECT_FALSE(form->EdtNumCopie->isEnabled());

    collectionOrders();
    open(TFormStampaRevMand::Reversali, "S");
    EXPECT_EQ(form->windowTitle(), L("Autocomposizione Ristampa Reversali d'Incasso Passo - 2"));
    EXPECT_EQ(form->BtnCalcola->text(), L("Calcola le reversali che verranno stampate"));
    // a year without orders
    boxes.clear();
    // The year of the rows is 2031 and the form reads the date when it opens, so 2033 gives a year
    // with no orders: a message, and a range left empty.
    main->WorkDate = L("15/03/2033");
    form.reset();
    open(TFormStampaRevMand::Reversali);
    EXPECT_EQ(lastText(), L("Reversali non presenti."));
    EXPECT_EQ(boxes.last().caption, L("Stampa Reversali d'Incasso"));
    EXPECT_TRUE(form->EdtNumDa->GetText().isEmpty());
}

// The range's labels name each order's act with its date as the program writes dates, never as the
// engine gives it ("2026-01-14"), and its subject in the session's language.
TEST_F(OrderPrintFormTest, TheRangesActsShowTheirDatesAsDayMonthYear)
{
    // order 10 given an act of the body, as the orders form gives it
    const QString stamp = value(S("SELECT TMSLOCK FROM CFMANDATI WHERE IDMAND = 9421"));
    // The call takes the order's TMSLOCK as an argument, so the stamp is read just before it.
    write("pkGestSpeseMand", "fnCFMandCFLiqCFImpRLkDph",
        { S("9421"), body->sessionText(), stamp, S("S"), S("?") });
    write(
        "pkGestSpeseMand", "fnCFMandatiOggAttUpd", { S("9421"), act, S("Mandato 10"), body->sessionText() });
    const QString withAct = S("10");
    // The expected date is read from the act itself; left(10) keeps only the year, month and day
    // should a time follow.
    const QDate date = QDate::fromString(
        value(S("SELECT DTAATTO FROM CFATTI WHERE IDATTO = ?"), { act }).left(10), L("yyyy-MM-dd"));
    ASSERT_TRUE(date.isValid());
    open(TFormStampaRevMand::Mandati);
    form->show();
    form->activateWindow();
    // Keys and focus reach the field only in an active window, and it is the focus leaving the
    // field that fills the label.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->EdtNumDa->setFocus();
    // Selects the number already there, so that the typed one replaces it; otherwise "10" would be
    // added to the "10" that the form proposes.
    QTest::keyClick(form->EdtNumDa, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(form->EdtNumDa, withAct);
    QTest::keyClick(form->EdtNumDa, Qt::Key_Tab);
    const QString shown = form->LblDesDa->text();
    EXPECT_TRUE(shown.contains(L(" del ") + date.toString(L("dd/MM/yyyy")))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QRegularExpression(L("\\d{4}-\\d{2}-\\d{2}")))) << shown.toStdString();
    // The double dagger is taken as the sign that the text of both languages reached the label
    // unseparated.
    EXPECT_FALSE(shown.contains(QChar(0x2021))) << "one language: " << shown.toStdString();
}

TEST_F(OrderPrintFormTest, ACalculationThatFindsNothingSaysWhyAndCalculatesNothing)
{
    // Sets the working date to 2031; the loop then sets it again for each kind.
    collectionOrders();
    // Each row asks for the opposite of what its orders allow: collection orders 1 to 4 and
    // payment order 10 are already printed and so refused as a first print, while collection order
    // 5 and payment orders 11 to 13 have no print date and so cannot be reprinted.
    const struct {
        int kind;
        const char* choice;
        const char *first, *last;
        const char* caption;
        const char* message;
    } cases[] = {
        {TFormStampaRevMand::Reversali, "N", "1", "4", "Stampa Reversali d'Incasso", "Le reversali richieste non possono essere stampate"},
        {TFormStampaRevMand::Reversali, "S", "5", "5", "Stampa Reversali d'Incasso", "Le reversali richieste non sono state ancora stampate"},
        {TFormStampaRevMand::Mandati, "N", "10", "10", "Stampa Mandati", "I mandati richiesti non possono essere stampati"},
        {TFormStampaRevMand::Mandati, "S", "11", "13", "Stampa Mandati", "I mandati richiesti non sono stati ancora stampati"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // Must come before open(), which takes the year from it.
        main->WorkDate = c.kind == TFormStampaRevMand::Mandati ? L("15/03/2032") : L("20/06/2031");
        open(c.kind, c.choice);
        range(c.first, c.last);
        boxes.clear();
        // A calculation that finds nothing leaves the form as it was: Calcola can be pressed again
        // and Stampa stays off.
        EXPECT_FALSE(form->CalcolaOrdini());
        EXPECT_EQ(lastText(), L(c.message));
        EXPECT_EQ(boxes.last().caption, L(c.caption));
        EXPECT_FALSE(form->Calculated());
        EXPECT_TRUE(form->BtnCalcola->isEnabled());
        EXPECT_FALSE(form->BtnStampa->isEnabled());
    }
    // the numbers are needed
    range("", "13");
    boxes.clear();
    EXPECT_FALSE(form->CalcolaOrdini());
    EXPECT_EQ(lastText(), L("Non sono stati inseriti tutti i valori per il calcolo."));
}

TEST_F(OrderPrintFormTest, APreviewAloneRecordsNothing)
{
    open(TFormStampaRevMand::Mandati);
    range("11", "13");
    ASSERT_TRUE(form->CalcolaOrdini()) << lastText().toStdString();
    ASSERT_EQ(form->DBTreeOrdini->NodeCount(), 3);
    // The rows follow the order numbers, so the second of 11, 12 and 13 is order 12.
    EXPECT_EQ(form->DBTreeOrdini->NodeAt(1)->text(0), L("Mandato: 12 - Imp.Lordo €: 21,00 - Oggetto: Mandato 12"));
    // while calculated the choice stays as it was calculated
    for (QWidget* w : std::initializer_list<QWidget*>{form->BtnCalcola, form->EdtNumDa, form->EdtEsercizio, form->BtnPrior})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    // Shared because the registration and the test both hold it: the test reads the count after
    // the preview has closed.
    auto look = std::make_shared<PreviewUser>(false);
    report::registerPreviewPlugin(look);
    // The result tells whether something was printed, not whether the preview was shown, so false
    // is right here although the window opened once.
    EXPECT_FALSE(form->Anteprima());
    EXPECT_EQ(look->shown, 1) << lastText().toStdString();
    ASSERT_TRUE(form->LastDocument());
    EXPECT_EQ(form->LastDocument()->pageCount(), 3) << "one page per order";
    // Only for looking at the page by hand: with the variable set to a folder, the picture is
    // written there. It has no part in the result.
    if (qEnvironmentVariableIsSet("ORDERPRINT_PNG"))
        report::exportPng(*form->LastDocument(), qEnvironmentVariable("ORDERPRINT_PNG") + L("/preview.png"), 100);
    // Giving up must free the rows kept on the server, close the details and leave the dates
    // alone: order 10 keeps 2032-03-01 and the others stay empty.
    form->BtnAnnullaClick();
    EXPECT_EQ(printed(), (QStringList{L("2032-03-01"), L("-"), L("-"), L("-")}));
    EXPECT_EQ(sessionRows(), L("0")) << "the calculation given up on the server";
    EXPECT_FALSE(spese->CFDettaglio->active());
}

TEST_F(OrderPrintFormTest, ThreeOrdersOneLeftOutWrittenToAPdfFileGiveTwoTheirPrintDate)
{
    open(TFormStampaRevMand::Mandati);
    range("11", "13");
    ASSERT_TRUE(form->CalcolaOrdini());
    // Order 12 has the id 9423, which is what Excluded() returns.
    select(L("12"));
    EXPECT_EQ(form->Excluded(), QStringList{L("9423")});
    // click() also emits clicked(), as a user's click does; setChecked() would emit only
    // toggled().
    form->ChkStpFile->click();
    EXPECT_FALSE(form->BtnAnteprima->isEnabled());
    EXPECT_EQ(form->EdtNumCopie->value(), 1);
    // the save dialog cancelled: nothing printed, the form stays on its second step
    TFormStampaRevMand::SetFileChooser([](QWidget*) { return QString(); });
    // The answer is pushed before Stampa() asks its question; the file chooser comes into play as
    // well, and its empty path stands for Cancel.
    boxes.push(ResultYes);
    EXPECT_FALSE(form->Stampa());
    EXPECT_EQ(boxes.last().text, L("Confermi la stampa?"));
    EXPECT_FALSE(form->Printed());
    EXPECT_EQ(form->CurrentPage(), form->TS2);
    EXPECT_TRUE(form->Calculated());

    // A name without an extension gets ".pdf"; one that has it, in capitals too, is kept as typed.
    const struct {
        const char* typed;
        const char* written;
    } names[] = {{"mandati", "mandati.pdf"}, {"copia.PDF", "copia.PDF"}};
    for (const auto& n : names) {
        SCOPED_TRACE(n.typed);
        // Also drops the form of the round before. The one calculated above was never printed, so
        // orders 11 and 13 are still free for a first print.
        open(TFormStampaRevMand::Mandati);
        range("11", "13");
        ASSERT_TRUE(form->CalcolaOrdini());
        select(L("12"));
        form->ChkStpFile->click();
        const QString typed = dir.filePath(L(n.typed));
        TFormStampaRevMand::SetFileChooser([typed](QWidget*) { return typed; });
        boxes.push(ResultYes);
        ASSERT_TRUE(form->Stampa()) << lastText().toStdString();
        EXPECT_TRUE(QFileInfo::exists(dir.filePath(L(n.written))));
        EXPECT_EQ(lastText(),
            L("Stampa salvata nel file %1").arg(QDir::toNativeSeparators(dir.filePath(L(n.written)))))
            << "the end says where the file went";
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(L(n.written)) + L(".pdf"))) << "a name with its extension keeps it once";
        const QString written = PdfText(dir.filePath(L(n.written))).simplified();
        EXPECT_TRUE(written.contains(L("Mandato 11"))) << written.toStdString();
        EXPECT_TRUE(written.contains(L("Mandato 13"))) << written.toStdString();
        EXPECT_FALSE(written.contains(L("Mandato 12"))) << "left out";
        // Printing to a file goes past both the print dialog and the printer, so neither hook was
        // called.
        EXPECT_EQ(dialogs, 0);
        EXPECT_TRUE(jobs.isEmpty());
        // The dates are recorded when the form closes, so they are read only after it is
        // destroyed. Orders 11 and 13 get the working date, 12 was left out and stays empty, 10
        // keeps its own.
        form.reset();
        EXPECT_EQ(printed(), (QStringList{L("2032-03-01"), L("2032-03-15"), L("-"), L("2032-03-15")}));
        EXPECT_EQ(sessionRows(), L("0"));
        // Makes orders 11 and 13 unprinted again; otherwise the second name would find nothing to
        // calculate.
        exec(L("UPDATE CFMANDATI SET DTASTAMPA = NULL WHERE IDMAND IN (9422, 9424)"));
    }
}

TEST_F(OrderPrintFormTest, AReprintGoesThroughThePrintDialogWithItsCopyMarkAndBothSignatures)
{
    signatures("MANDATI");
    open(TFormStampaRevMand::Mandati, "S");
    EXPECT_EQ(form->windowTitle(), L("Autocomposizione Ristampa Mandati Passo - 2"));
    EXPECT_FALSE(form->ChkCopia->isHidden());
    // The range takes in the whole year, but a reprint picks only orders that have a print date,
    // so one row is left.
    range("10", "14");
    ASSERT_TRUE(form->CalcolaOrdini());
    ASSERT_EQ(form->DBTreeOrdini->NodeCount(), 1) << "only order 10 is printed";
    form->ChkCopia->setChecked(true);
    // the print dialog closed with Cancel: nothing printed, nothing recorded, the form stays
    dialogAnswer = false;
    // No answer is pushed for a box: a reprint asks through the print dialog.
    EXPECT_FALSE(form->Stampa());
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(jobs.isEmpty());
    EXPECT_TRUE(form->Calculated());
    dialogAnswer = true;
    ASSERT_TRUE(form->Stampa()) << lastText().toStdString();
    // The second dialog, counting the cancelled one.
    EXPECT_EQ(dialogs, 2) << "a reprint asks for its copies";
    ASSERT_EQ(jobs.size(), 1);
    // The layout prints both languages on one page, so the Italian and the German wordings must
    // both be in the same job.
    const QString job = PdfText(jobs.first()).simplified();
    for (const QString& e : {L("COPIA"), L("KOPIE"), L("Dott. Carlo Verdi"), L("Rag. Anna Neri"), L("Il Ragioniere"), L("Il Segretario"),
                             L("MANDATO DI PAGAMENTO"), L("ZAHLUNGSANWEISUNG"), L("mille/00"), L("eintausend/00"), L("Esente Bollo"),
                             L("Stempelfrei")})
        EXPECT_TRUE(job.contains(e)) << e.toStdString() << "\n" << job.toStdString();
    if (qEnvironmentVariableIsSet("ORDERPRINT_PNG"))
        report::exportPng(*form->LastDocument(), qEnvironmentVariable("ORDERPRINT_PNG") + L("/reprint.png"), 100);
    form.reset();
    EXPECT_EQ(printed(), (QStringList{L("2032-03-01"), L("-"), L("-"), L("-")})) << "a reprint keeps the date";
    EXPECT_EQ(sessionRows(), L("0"));

    // a first print never shows the mark, and goes in the copies asked without a dialog
    open(TFormStampaRevMand::Mandati);
    range("11", "11");
    // The box is hidden on a first print; it is ticked all the same, to show that the mark depends
    // on the kind of print and not on the box alone.
    form->ChkCopia->setChecked(true);
    ASSERT_TRUE(form->CalcolaOrdini());
    boxes.push(ResultYes);
    ASSERT_TRUE(form->Stampa());
    // Still the two dialogs of the reprint, and a single new job.
    EXPECT_EQ(dialogs, 2);
    ASSERT_EQ(jobs.size(), 2);
    EXPECT_FALSE(PdfText(jobs.last()).contains(L("COPIA")));
    form.reset();
    EXPECT_EQ(printDate(9422), L("2032-03-15"));
}

TEST_F(OrderPrintFormTest, AOneLanguageBodyPrintsTheGrossOnlyWhenTheOptionSaysL)
{
    signatures("MANDATI");
    // The option and the session are both changed, because SetUp has already put the order of two
    // languages in the session.
    option("ORDCOLLANG", "--------");
    session.setMultiLangOrd(QString());
    // Order 11 is 1.234,56 gross and 1.214,56 net, so 20,00 tells the two apart. Only "L" prints
    // the gross; "N" and a missing option both print the net.
    const struct {
        const char* option;
        const char* amount;
    } cases[] = {{"L", "1.234,56"}, {"N", "1.214,56"}, {nullptr, "1.214,56"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option ? c.option : "missing");
        option("MODIMPMANDLET", c.option);
        // A new form in each round, after the option has been changed.
        open(TFormStampaRevMand::Mandati);
        range("11", "11");
        ASSERT_TRUE(form->CalcolaOrdini());
        auto look = std::make_shared<PreviewUser>(false);
        report::registerPreviewPlugin(look);
        form->Anteprima();
        ASSERT_TRUE(form->LastDocument()) << lastText().toStdString();
        const QString shown = text(*form->LastDocument(), L("preview")).simplified();
        EXPECT_TRUE(shown.contains(L("creditori per €") + L(c.amount))) << shown.toStdString();
        EXPECT_FALSE(shown.contains(L("ZAHLUNGSANWEISUNG")));
        // the signatures of a one-language layout at its foot
        EXPECT_TRUE(shown.contains(L("Dott. Carlo Verdi"))) << shown.toStdString();
        if (qEnvironmentVariableIsSet("ORDERPRINT_PNG"))
            report::exportPng(*form->LastDocument(), qEnvironmentVariable("ORDERPRINT_PNG") + L("/single.png"), 100);
        // Gives up the calculation without recording, so that order 11 is still unprinted for the
        // next round; the check after the loop confirms it.
        form->BtnAnnullaClick();
    }
    EXPECT_EQ(printDate(9422), QString());
}

TEST_F(OrderPrintFormTest, AnnullaStampaClearsARangeAndLooksAtTheChosenOrdersOwnDate)
{
    // Orders 10, 11 and 13 are now printed and 12 is not.
    exec(L("UPDATE CFMANDATI SET DTASTAMPA = '2032-03-02' WHERE IDMAND IN (9422, 9424)"));
    open(TFormStampaRevMand::Mandati);
    // The rows build on one another, since they run on the same data. A refused range changes
    // nothing. Range 10 to 12 goes through although order 12 was never printed: it clears 10 and
    // 11, and only 13 keeps its date, which the last row then clears.
    const struct {
        const char *first, *last;
        const char* message;
        QStringList printedAfter;
    } cases[] = {
        {"12", "12", "Il mandato non è stato stampato.", {L("2032-03-01"), L("2032-03-02"), L("-"), L("2032-03-02")}},
        {"", "12", "Non sono stati inseriti tutti i valori per il calcolo.", {L("2032-03-01"), L("2032-03-02"), L("-"), L("2032-03-02")}},
        {"10", "12", "Annullamento Stampa Mandato terminata correttamente.", {L("-"), L("-"), L("-"), L("2032-03-02")}},
        {"13", "13", "Annullamento Stampa Mandato terminata correttamente.", {L("-"), L("-"), L("-"), L("-")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1-%2").arg(L(c.first), L(c.last)).toStdString());
        range(c.first, c.last);
        // the range looked up is not what decides
        form->EdtDtaStampa->setText(L("01/03/2032"));
        boxes.clear();
        boxes.push(ResultYes);
        form->AnnullaStampa();
        // The question and then the outcome. The question comes first even when a number is
        // missing.
        ASSERT_EQ(boxes.count(), 2);
        EXPECT_EQ(boxes.boxes().first().text, L("Saranno annullate le stampe dell'intervallo selezionato. Sicuri di volere proseguire?"));
        EXPECT_EQ(lastText(), L(c.message));
        EXPECT_EQ(printed(), c.printedAfter);
    }
    // anything but Sì stops
    exec(L("UPDATE CFMANDATI SET DTASTAMPA = '2032-03-02' WHERE IDMAND = 9421"));
    range("10", "10");
    boxes.clear();
    boxes.push(ResultNo);
    // With No there is only the question, and the date stays.
    EXPECT_FALSE(form->AnnullaStampa());
    EXPECT_EQ(boxes.count(), 1);
    EXPECT_EQ(printDate(9421), L("2032-03-02"));
}

TEST_F(OrderPrintFormTest, CollectionOrdersPrintedFirstAndAgainWithTheirKindAndAnnulment)
{
    collectionOrders();
    signatures("REVERSALI");
    // Order 1 has the id 701 and prints with the "FRUTTIFERO" wording looked for below; order 3,
    // id 703, gets the other flag and is left out of that reprint.
    exec(L("UPDATE CFREVERSALI SET FLFRUT = 'F' WHERE IDREV = 701"));
    exec(L("UPDATE CFREVERSALI SET FLFRUT = 'I' WHERE IDREV = 703"));
    open(TFormStampaRevMand::Reversali);
    EXPECT_EQ(form->EdtNumDa->GetText() + L("-") + form->EdtNumA->GetText(), L("1-5"));
    ASSERT_TRUE(form->CalcolaOrdini());
    // The range proposed is 1 to 5, but 1 to 4 are already printed, so a first print finds only
    // order 5.
    ASSERT_EQ(form->DBTreeOrdini->NodeCount(), 1);
    EXPECT_EQ(form->DBTreeOrdini->NodeAt(0)->text(0), L("Reversale: 5 - Imp.Lordo €: 40,00 - Oggetto: Reversale 5"));
    form->ChkStpFile->click();
    const QString file = dir.filePath(L("reversali"));
    TFormStampaRevMand::SetFileChooser([file](QWidget*) { return file; });
    boxes.push(ResultYes);
    ASSERT_TRUE(form->Stampa()) << lastText().toStdString();
    // Closing the form records the date, here the working date 20/06/2031.
    form.reset();
    EXPECT_EQ(value(S("SELECT DTASTAMPA FROM CFREVERSALI WHERE IDREV = 705")), L("2031-06-20"));
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFSTAMPAREVINC")), L("0"));

    open(TFormStampaRevMand::Reversali, "S");
    range("1", "3");
    ASSERT_TRUE(form->CalcolaOrdini());
    select(L("3"));
    auto look = std::make_shared<PreviewUser>(false);
    report::registerPreviewPlugin(look);
    form->Anteprima();
    ASSERT_TRUE(form->LastDocument()) << lastText().toStdString();
    // Orders 1 to 3 less the third, one page each.
    EXPECT_EQ(form->LastDocument()->pageCount(), 2);
    const QString shown = text(*form->LastDocument(), L("collections")).simplified();
    for (const QString& e : {L("REVERSALE D'INCASSO"), L("EINHEBUNGSANWEISUNG"), L("COMPETENZA FRUTTIFERO"), L("KOMPETENZ FRUTTIFERO(D)"), L("Annullato"), L("Annuliert"),
                             L("Errore di imputazione"), L("Dott. Carlo Verdi"), L("Rag. Anna Neri"), L("ottanta/00"), L("achtzig/00")})
        EXPECT_TRUE(shown.contains(e)) << e.toStdString() << "\n" << shown.toStdString();
    EXPECT_FALSE(shown.contains(L("Reversale 3"))) << "left out";
    EXPECT_FALSE(shown.contains(L("COPIA"))) << "the mark only when asked";
    if (qEnvironmentVariableIsSet("ORDERPRINT_PNG"))
        report::exportPng(*form->LastDocument(), qEnvironmentVariable("ORDERPRINT_PNG") + L("/collections.png"), 100);
    // given up: every order reported left out, so that the recording dates none
    form->BtnAnnullaClick();
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFSTAMPAREVINC")), L("0"));
    EXPECT_EQ(value(S("SELECT DTASTAMPA FROM CFREVERSALI WHERE IDREV = 701")), L("2031-02-11"));
}

TEST_F(OrderPrintFormTest, ModificaReportCopiesTheLayoutToThePersonalFolderAndOpensIt)
{
    // A program folder of its own: the personal copy is made beside the layouts, and must not end
    // up in the source tree.
    QTemporaryDir program;
    for (const char* folder : {"Report", "Report Bilingue"}) {
        QDir().mkpath(program.filePath(L(folder)));
        QFile::copy(CorvanPath(CORVAN_SOURCE_DIR, "/reports/%1/RptMandato.rtm").arg(L(folder)), program.filePath(L(folder) + L("/RptMandato.rtm")));
    }
    print::setProgramFolder(program.path());
    QStringList opened;
    SetUrlOpener([&opened](const QUrl& url) {
        opened << url.toLocalFile();
        return true;
    });
    // the right to change layouts
    db::SqlRunner sql(body->connection());
    // The body may come without this table, which holds the users' rights; it is made here with
    // the columns the test needs.
    if (!sql.tableExists(L("CFUTENTIPERS")))
        sql.execDirect(L("CREATE TABLE CFUTENTIPERS (IDUTENTEPERS INTEGER, IDRUTENTE INTEGER, TIPOPERS VARCHAR(10), SQLVISIB VARCHAR(4000))"));
    open(TFormStampaRevMand::Mandati);
    EXPECT_TRUE(form->BtnModReport->isHidden()) << "a first print";
    // The right goes to the user of the current session, found through CFSESSIONI; the form is
    // opened again afterwards, as a reprint, to see it.
    sql.exec(L("INSERT INTO CFUTENTIPERS (IDUTENTEPERS, IDRUTENTE, TIPOPERS) SELECT 99001, IDRUTENTE, 'STPPERS' FROM CFSESSIONI WHERE CODSESSIONE = ?"),
             {body->sessionCode()});
    open(TFormStampaRevMand::Mandati, "S");
    ASSERT_FALSE(form->BtnModReport->isHidden());
    EXPECT_TRUE(form->ChkStpPers->isHidden());
    ASSERT_TRUE(form->ModificaReport()) << lastText().toStdString();
    ASSERT_EQ(opened.size(), 1);
    // The session has two languages, so the layout is taken from the bilingual folder and its copy
    // goes to the personal folder beside it.
    EXPECT_TRUE(opened.first().endsWith(L("Report Bilingue Pers/RptMandato.rtm"))) << opened.first().toStdString();
    QFile copy(opened.first());
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_TRUE(copy.readAll().contains("pipeline=DBRevIncasso"));
    // The choice to print with the personal layout appears once a copy exists, and is already
    // ticked.
    EXPECT_FALSE(form->ChkStpPers->isHidden());
    EXPECT_TRUE(form->ChkStpPers->isChecked());
    // the copy that exists is opened as it is
    QFile::remove(program.filePath(L("Report Bilingue/RptMandato.rtm")));
    ASSERT_TRUE(form->ModificaReport());
    EXPECT_EQ(opened.size(), 2);
    EXPECT_EQ(opened.last(), opened.first());
}

TEST_F(OrderPrintFormTest, TheMenuAndTheCallerOpenThePrint)
{
    RegisterOrderPrintForms();
    QStringList seen;
    // Takes the place of the user in the form's modal run: it moves to the second step and notes
    // the title and the range, which tell how the form was opened.
    TFormStampaRevMand::SetDriver([&seen](TFormStampaRevMand& f) {
        f.BtnNextClick();
        seen << f.windowTitle() + L(" ") + f.EdtNumDa->GetText() + L("-") + f.EdtNumA->GetText();
        return 0;
    });
    ShowFormArgs args;
    args.caption = L("Stampa Mandati");
    args.user = L("ADMIN");
    // The kind letter and the flag for the menu. The direct call further down gives the same
    // letter with false, for an opening from the expenditure form.
    args.constants = {L("M"), 1};
    CommandDispatcher::instance().CallProcedure(L("TFormStampaRevMand.ShowForm"), args);
    // from the expenditure form, on its current order: the data module the menu's print made is gone
    // and the form's is found again
    spese->CfMandati->close();
    // Id 9423 is order 12; being the only row, it is the current one, and the range must become 12
    // to 12.
    spese->CfMandati->setFilterSql(L("IDMAND = 9423"));
    spese->CfMandati->open();
    ASSERT_EQ(spese->CfMandati->recordCount(), 1);
    TFormStampaRevMand::ShowForm(L("Stampa Mandati"), L("ADMIN"), L("M"), false);
    EXPECT_EQ(seen.join(L("|")).toStdString(), "Autocomposizione Stampa Mandati Passo - 2 10-14|Autocomposizione Stampa Mandati Passo - 2 12-12");
}

// --- the cancellation dialog of collection orders ------------------------------------------------

class AnnullaStampaReversaleTest : public OrderPrintFormTest {
protected:
    void SetUp() override
    {
        OrderPrintFormTest::SetUp();
        collectionOrders();
    }
    // ShowForm runs the dialog through the driver, so `act` works on it while it is open. The
    // dialog's result is 1 only when the confirmation went through; anything else, such as a
    // refusal that leaves it open, is turned into 2.
    int show(const char* id, const char* printDate, std::function<void(TFormDlgAnnullaStampaReversale&)> act)
    {
        forms::TAttributeDialog::SetDriver([act](forms::TAttributeDialog& d) {
            auto& dialog = *qobject_cast<TFormDlgAnnullaStampaReversale*>(&d);
            act(dialog);
            return dialog.result() == 1 ? 1 : 2;
        });
        return TFormDlgAnnullaStampaReversale::ShowForm(S(id), S("2031"), S(printDate));
    }
    // The printed orders of 2031, four at the start: 1 to 4.
    QString printedCount() { return value(S("SELECT COUNT(*) FROM CFREVERSALI WHERE DTASTAMPA IS NOT NULL AND ESER = 2031")); }
};

TEST_F(AnnullaStampaReversaleTest, OneOrderIsCancelledOnlyWhenPrinted)
{
    // Order 5 has no print date, so the confirmation is refused with a message and the dialog is
    // not closed as done.
    EXPECT_EQ(show("705", "", [](TFormDlgAnnullaStampaReversale& d) {
                  EXPECT_EQ(d.windowTitle(), S("Gestione Annullamento Stampa Reversale"));
                  EXPECT_TRUE(d.GrpReversali->isHidden());
                  EXPECT_EQ(d.RbSingolo->text(), S("Reversale singola"));
                  d.BtnConferma->click();
              }),
              2);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(lastText(), S("La reversale non è stata stampata."));
    EXPECT_EQ(printedCount(), S("4"));
    boxes.clear();
    // Order 4 is printed: it is cleared at once, with no box shown.
    EXPECT_EQ(show("704", "16/03/2031", [](TFormDlgAnnullaStampaReversale& d) { d.BtnConferma->click(); }), 1);
    EXPECT_TRUE(boxes.boxes().isEmpty());
    EXPECT_TRUE(value(S("SELECT DTASTAMPA FROM CFREVERSALI WHERE IDREV = 704")).isEmpty());
}

TEST_F(AnnullaStampaReversaleTest, ARangeNeedsBothNumbersAndClearsThePrintedOrders)
{
    // The three refused rows leave all 4 dates, also 1 to 9, where orders 1 to 4 could be cleared
    // but 9 does not exist. The row that succeeds must be the last: it clears 1, 2 and 3, and
    // leaves only order 4.
    const struct {
        const char *from, *to;
        const char* message;
        bool done;
        const char* printedAfter;
    } cases[] = {
        {"", "", "Inserire il numero iniziale e quello finale.", false, "4"},
        {"5", "5", "La reversale non è stata stampata.", false, "4"},
        {"1", "9", "La reversale n. 9 non esiste nell'esercizio 2031.", false, "4"},
        {"1", "3", "Annullamento Stampa Reversale terminata correttamente.", true, "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        boxes.clear();
        // The dialog is opened on order 1 in each round; once RbGruppo is chosen, the two numbers
        // typed count instead.
        const int result = show("701", "11/02/2031", [&](TFormDlgAnnullaStampaReversale& d) {
            d.RbGruppo->setChecked(true);
            EXPECT_FALSE(d.GrpReversali->isHidden());
            d.EdtDa->SetText(S(c.from));
            d.EdtA->SetText(S(c.to));
            d.BtnConferma->click();
        });
        EXPECT_EQ(result == 1, c.done);
        ASSERT_GE(boxes.count(), 1);
        EXPECT_EQ(boxes.boxes().first().text, S(c.message));
        EXPECT_EQ(printedCount(), S(c.printedAfter));
    }
}

} // namespace
