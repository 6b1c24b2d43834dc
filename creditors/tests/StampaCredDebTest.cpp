/*
 * Checks the printed list of creditors and debtors from the choices on the form to the text on the
 * page. A test sets the range, kinds or order on the form; printed() then runs Prepare and Report,
 * writes the document to a PDF and turns it into text with the program pdftotext, which has to be
 * installed. Other tests send the list to a virtual printer, pick the ends of the range through
 * the look-up, or look at the filter of the services module that the form shares with the
 * register. The program folder and the two print hooks are set outside the fixture object, so
 * TearDown puts them back.
 */
#include "corvan_paths.h"
#include "RegisterBodyFixture.h"

#include "creditors/FrmStampaCredDeb.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/CVRadioGroup.h"
#include "core/data/CVOraQuery.h"
#include "core/table/FrmLookUp.h"
#include "platform/report/Render.h"
#include "print/PrintClass.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>

using namespace corvan;
using namespace corvan::creditors;

namespace {

QString PdfText(const QString& pdf)
{
    // With "-layout" the text keeps its place on the page, and "-" sends it to standard output. If
    // the program does not start or prints nothing, the result is empty and each check for a text
    // that must be there fails.
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

class StampaCredDebTest : public creditors::testing::RegisterBodyTest {
protected:
    void SetUp() override
    {
        RegisterBodyTest::SetUp();
        print::setProgramFolder(CorvanPath(CORVAN_SOURCE_DIR, "/reports"));
    }
    void TearDown() override
    {
        // These settings outlive a single test. The virtual printer set below refers to a local
        // list of its test, so it must not stay in place after that test ends.
        print::setProgramFolder({});
        report::setVirtualPrinter({});
        report::setPrintDialogHook({});
        RegisterBodyTest::TearDown();
    }
    // The list as the user would get it from the chosen range and kinds, as text of its PDF.
    QString printed(TFormStampaCredDeb& f)
    {
        // The runs that give no page return a word in angle brackets, which a test can compare
        // like any other text: "<refused>" when the form's own checks stop the print, "<empty>"
        // when no subject matches, "<error>" for the rest.
        if (!f.Prepare())
            return QStringLiteral("<refused>");
        report::RunResult r = f.Report();
        // Looked at before the error, so that a range without subjects counts as a result of its
        // own and not as a failed print.
        if (r.empty)
            return QStringLiteral("<empty>");
        EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
        if (!r)
            return QStringLiteral("<error>");
        // CORVAN_KEEP_PRINTS keeps the PDF for a look at it.
        const QString keep = qEnvironmentVariable("CORVAN_KEEP_PRINTS");
        const QString pdf = keep.isEmpty() ? dir.filePath(QStringLiteral("list.pdf")) : keep + QStringLiteral("/RptCredDeb.pdf");
        QString error;
        EXPECT_TRUE(report::exportPdf(*r.document, pdf, &error)) << error.toStdString();
        return PdfText(pdf);
    }
    QTemporaryDir dir;
};

TEST_F(StampaCredDebTest, RangeAndKindsChooseTheSubjects)
{
    TFormStampaCredDeb f(QStringLiteral("Anagrafica"), QStringLiteral("ADMIN"));
    ASSERT_TRUE(f.Ready());
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Stampa Anagrafica"));
    // the status line shows the user and the form's task, not empty panels
    EXPECT_EQ(f.StatusBar->Panel(0)->text(), QStringLiteral("UTENTE : ADMIN"));
    EXPECT_EQ(f.StatusBar->Panel(1)->text(), QStringLiteral("Gestione Stampa"));
    // The form opens on the whole register: the lowest and the highest code of the fixture's 16
    // subjects.
    EXPECT_EQ(f.EdtDa->GetText(), QStringLiteral("1"));
    EXPECT_EQ(f.EdtA->GetText(), QStringLiteral("16"));
    EXPECT_EQ(f.LblDesDa->text(), QStringLiteral("EDILIZIA ALPINA SRL"));

    // In order of code: the name of subject 1 is at position 0, which is why the loop below reads
    // names[code - 1].
    const QStringList names = {QStringLiteral("EDILIZIA ALPINA SRL"), QStringLiteral("ROSSI MARIO"), QStringLiteral("BIANCHI ANNA"),
                               QStringLiteral("COOPERATIVA SOCIALE IL PONTE"), QStringLiteral("COMITATO FESTA DI PRIMAVERA")};
    struct Case {
        const char* what;
        QString from, to;
        int kind, form; // items of the two radio groups
        QList<int> shown; // codes printed
    };
    // The kinds are 0 for all, 1 for debtors, 2 for creditors and 3 for both; the forms are 0 for
    // all, 1 for natural and 2 for legal persons. Subject 3 is of both kinds, so it appears under
    // 0 and 3 but under neither 1 nor 2.
    const Case cases[] = {
        {"everything", QStringLiteral("1"), QStringLiteral("5"), 0, 0, {1, 2, 3, 4, 5}},
        {"creditors leave out those of both kinds", QStringLiteral("1"), QStringLiteral("5"), 2, 0, {1, 2, 5}},
        {"both kinds", QStringLiteral("1"), QStringLiteral("5"), 3, 0, {3}},
        {"debtors", QStringLiteral("1"), QStringLiteral("5"), 1, 0, {4}},
        {"legal persons in part of the range", QStringLiteral("2"), QStringLiteral("5"), 0, 2, {4}},
        {"natural persons", QStringLiteral("1"), QStringLiteral("5"), 0, 1, {2, 3}},
    };
    for (const Case& c : cases) {
        f.EdtDa->SetText(c.from);
        f.EdtA->SetText(c.to);
        f.RgTipoSogg->SetItemIndex(c.kind);
        f.RgFormaSogg->SetItemIndex(c.form);
        const QString text = printed(f);
        EXPECT_TRUE(text.contains(QStringLiteral("Anagrafica Creditori/Debitori"))) << c.what;
        EXPECT_FALSE(text.contains(QStringLiteral("Disabilitato"))) << c.what;
        // Each of the five is checked whether it is expected or not, so a subject printed by
        // mistake fails the case just as a missing one does.
        for (int code = 1; code <= 5; ++code)
            EXPECT_EQ(text.contains(names[code - 1]), c.shown.contains(code)) << c.what << " " << code;
    }

    // The ends are not exchanged: 5 to 1 prints nothing.
    f.EdtDa->SetText(QStringLiteral("5"));
    f.EdtA->SetText(QStringLiteral("1"));
    f.RgTipoSogg->SetItemIndex(0);
    f.RgFormaSogg->SetItemIndex(0);
    EXPECT_EQ(printed(f), QStringLiteral("<empty>"));
    boxes.clear();
    // The preview meets the same empty range, but tells the user in a message and returns false.
    EXPECT_FALSE(f.Anteprima());
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, QStringLiteral("Dati non trovati"));

    // A code that is not in the register stops at the mandatory check.
    f.EdtA->SetText(QStringLiteral("999"));
    // Setting the text is enough to have the code checked; the field does not have to be left
    // first.
    EXPECT_FALSE(f.EdtA->Valid);
    boxes.clear();
    EXPECT_EQ(printed(f), QStringLiteral("<refused>"));
    EXPECT_EQ(boxes.last().text.toStdString(), "Campi obbligatori non inseriti o errati (A)");

    // Giving up puts the form back as it opened: the end is 16 again and no kind is chosen, which
    // reads as an empty value.
    f.Abbandona();
    EXPECT_EQ(f.EdtA->GetText(), QStringLiteral("16"));
    EXPECT_EQ(f.RgTipoSogg->GetValue(), QString());
}

TEST_F(StampaCredDebTest, OneHeadingPerSubjectAndOneLinePerMethod)
{
    // Two further methods for the first subject: a postal account and a second bank transfer.
    run(QStringLiteral("INSERT INTO CFANAGRCREDTIPIPAG (IDCREDDEB, NUMPAG, FLDEFAULT, IDTIPOPAG, CCPOST, DESPAGAMENTO) "
                       "VALUES (1, 2, 'N', 2, '87654321', 'C/C POSTALE 87654321')"));
    // With the bank method that the subject already has, this makes two bank lines and one postal
    // line.
    run(QStringLiteral("INSERT INTO CFANAGRCREDTIPIPAG (IDCREDDEB, NUMPAG, FLDEFAULT, IDTIPOPAG, IDRAGENZIA, CCBANC, DESPAGAMENTO) "
                       "VALUES (1, 3, 'N', 1, 1, '99999', 'BONIFICO')"));
    TFormStampaCredDeb f(QStringLiteral("Anagrafica"), QStringLiteral("ADMIN"));
    f.EdtDa->SetText(QStringLiteral("1"));
    f.EdtA->SetText(QStringLiteral("1"));
    const QString text = printed(f);
    // Three methods are printed under a single heading: the name must not come back with each
    // line.
    EXPECT_EQ(text.count(QStringLiteral("EDILIZIA ALPINA SRL")), 1) << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("C./C. Bancario :")), 2) << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("C./C. Postale:")), 1) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("87654321")));
    EXPECT_TRUE(text.contains(QStringLiteral("03069"))); // the ABI of the branch
    EXPECT_TRUE(text.contains(QStringLiteral("01234567897")));
}

// The language the session works in chooses the template and the body's heading: German labels and
// "GEMEINDE BEISPIEL" only in a German session.
TEST_F(StampaCredDebTest, TheSessionsLanguageChoosesTemplateAndHeading)
{
    // The last character of the order is the language in use, 0 or 1 here. The field "other" holds
    // a label of the other language, which must not appear.
    struct Case {
        const char* order;
        const char* heading;
        const char* label;
        const char* other;
    };
    const Case cases[] = {
        {"0S1-----0", "ESEMPIO", "Cod. Fiscale :", "Steuernr."},
        {"0S1-----1", "BEISPIEL", "Steuernr. :", "Cod. Fiscale"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        session.setMultiLangOrd(QString::fromLatin1(c.order));
        TFormStampaCredDeb f(QStringLiteral("Anagrafica"), QStringLiteral("ADMIN"));
        f.EdtDa->SetText(QStringLiteral("1"));
        f.EdtA->SetText(QStringLiteral("1"));
        const QString text = printed(f);
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.heading))) << text.toStdString();
        // The German word for the body is expected exactly when the order ends in 1, so one line
        // serves both cases.
        EXPECT_EQ(text.contains(QStringLiteral("GEMEINDE")), QByteArray(c.order).endsWith('1'));
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.label))) << text.toStdString();
        EXPECT_FALSE(text.contains(QString::fromUtf8(c.other))) << text.toStdString();
    }
}

TEST_F(StampaCredDebTest, DisabledSubjectIsARangeEndAndIsPrinted)
{
    setSubjectActive(QStringLiteral("5"), false);
    // The test holds the services module itself, so that it is still there after the form has gone
    // and its filter can be compared. Acquire needs the Release at the end.
    TDMServizi* held = TDMServizi::Acquire();
    const QString registerFilter = QStringLiteral("INDATTIVO = 'S'");
    // This filter would hide subject 5, disabled just above, from the pickers.
    held->CFDesAnCredDeb->setFilterSql(registerFilter);
    {
        TFormStampaCredDeb f(QStringLiteral("Anagrafica"), QStringLiteral("ADMIN"));
        EXPECT_TRUE(held->CFDesAnCredDeb->filterSql().isEmpty()); // the pickers see every subject
        f.EdtDa->SetText(QStringLiteral("5"));
        f.EdtA->SetText(QStringLiteral("5"));
        EXPECT_TRUE(f.EdtDa->Valid);
        const QString text = printed(f);
        EXPECT_TRUE(text.contains(QStringLiteral("COMITATO FESTA DI PRIMAVERA")));
        EXPECT_TRUE(text.contains(QStringLiteral("Disabilitato")));
    }
    // The form has ended with its block, and the filter it had taken away is back.
    EXPECT_EQ(held->CFDesAnCredDeb->filterSql(), registerFilter);
    TDMServizi::Release();
}

TEST_F(StampaCredDebTest, PrintGoesToThePrinterAndAnEmptyRegisterShowsNothing)
{
    QStringList jobs;
    // The hook stands in for the print dialog and answers as if the user had confirmed it.
    report::setPrintDialogHook([](QPrinter&, QWidget*, int) { return true; });
    report::setVirtualPrinter([&] {
        // The size is read before the new name is added, so the jobs are called job0.pdf, job1.pdf
        // and so on.
        jobs << dir.filePath(QStringLiteral("job%1.pdf").arg(jobs.size()));
        return jobs.last();
    });
    {
        TFormStampaCredDeb f(QStringLiteral("Anagrafica"), QStringLiteral("ADMIN"));
        f.CmbOrdinamento->setCurrentIndex(1); // by code
        EXPECT_EQ(f.Stampa(), report::PrintOutcome::Printed);
        ASSERT_EQ(jobs.size(), 1);
        const QString text = PdfText(jobs.first());
        // By code: EDILIZIA (1) comes before ROSSI (2) and COOPERATIVA (4).
        EXPECT_LT(text.indexOf(QStringLiteral("EDILIZIA")), text.indexOf(QStringLiteral("ROSSI")));
        EXPECT_LT(text.indexOf(QStringLiteral("ROSSI")), text.indexOf(QStringLiteral("COOPERATIVA")));
        f.CmbOrdinamento->setCurrentIndex(0); // by name
        EXPECT_EQ(f.Stampa(), report::PrintOutcome::Printed);
        ASSERT_EQ(jobs.size(), 2);
        const QString byName = PdfText(jobs.last());
        // By name BIANCHI (3) comes before EDILIZIA (1), which the order by code would turn round.
        EXPECT_LT(byName.indexOf(QStringLiteral("BIANCHI")), byName.indexOf(QStringLiteral("EDILIZIA")));
    }
    // The methods go first, as they belong to the subjects. A form opened on the empty register
    // then says that it is not ready.
    run(QStringLiteral("DELETE FROM CFANAGRCREDTIPIPAG"));
    run(QStringLiteral("DELETE FROM CFANAGRCREDDEB"));
    TFormStampaCredDeb empty(QStringLiteral("Anagrafica"), QStringLiteral("ADMIN"));
    EXPECT_FALSE(empty.Ready());
}


TEST_F(StampaCredDebTest, RangeEndsArePickedFromTheRegister)
{
    TFormStampaCredDeb f(QStringLiteral("Anagrafica"), QStringLiteral("ADMIN"));
    QString offered;
    // Takes the place of the user in the look-up: it notes how many rows are offered, moves to
    // subject 4 and accepts.
    table::SetLookUpDriver([&](table::TFrmLookUp& form) {
        offered = QString::number(form.DataSet()->recordCount());
        form.DataSet()->locate(QStringLiteral("IDCREDDEB"), 4);
        return int(QDialog::Accepted);
    });
    // The code typed narrows the choice; an empty end offers the whole register.
    f.PickRange(false);
    EXPECT_EQ(offered, QStringLiteral("1"));
    f.EdtA->SetText(QString());
    f.PickRange(false);
    // The driver refers to a local variable of this test, so it is taken away as soon as the
    // picking is over.
    table::SetLookUpDriver({});
    EXPECT_EQ(offered, QStringLiteral("16"));
    EXPECT_EQ(f.EdtA->GetText(), QStringLiteral("4"));
    EXPECT_EQ(f.LblDesA->text(), QStringLiteral("COOPERATIVA SOCIALE IL PONTE"));
    EXPECT_TRUE(f.EdtA->Valid);
}

} // namespace
