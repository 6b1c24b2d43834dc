// The statement print by imputation on the demo body: statement 1 of box 101 with two vouchers on a
// commitment of the host's spending chapter; the chapter range compared as one number, the dates of
// another year refused, an empty selection, and the print as PDF.

#include "corvan_paths.h"
#include "base/MsgDlg.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "movements/tests/MovementHost.h"
#include "petty_cash/FrmStampaRendBECImp.h"
#include "platform/report/Render.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"
#include "core/data/CVOraQuery.h"

#include <QProcess>
#include <QTemporaryDir>

using namespace corvan;
using namespace corvan::petty_cash;

namespace {

// Sets up two vouchers of one box on one commitment, then runs the statement print by imputation
// through its form and looks at what comes back: a document, or null with a message. SetUp writes
// the rows before the form is built, so each test only changes the chapter, the ranges or the
// choice and calls Report(). The messages gather in the base's boxes, where lastText() reads the
// newest one. The last test goes on to turn the document into a PDF and read its text back.
class StampaRendBECImpTest : public corvan::movements::testing::MovementHost {
protected:
    void SetUp() override
    {
        MovementHost::SetUp();
        print::setProgramFolder(CorvanPath(CORVAN_SOURCE_DIR, "/reports"));
        movement(S("CFIMPEGNI"), S("IDIMP"), 9970, { { S("NUMIMP"), 70 }, { S("IDCAPITOLO"), chapterS.toLongLong() }, { S("IMPINI"), qint64(100000) } });
        for (int i = 1; i <= 2; ++i) {
            // The loop index gives each voucher its number and its day, so voucher 1 is dated
            // 2026-03-01 and voucher 2 is dated 2026-03-02. The date test relies on that one day
            // between them.
            insert(S("ECBECSPESA"), { { S("IDBECSPESA"), 9970 + i }, { S("ESER"), 2026 }, { S("NUMERO"), i }, { S("IDCASSA"), 101 }, { S("NUMREND"), 1 },
                                        { S("IDCREDDEB"), subject.toLongLong() }, { S("DTABEC"), S("2026-03-0%1").arg(i) }, { S("OGGETTO"), S("Cancelleria %1").arg(i) } });
            // Amounts are in cents: 1250 and 2500 make 3750, the 37,50 that the print test looks
            // for in both languages.
            insert(S("ECDETTBECSPESA"), { { S("IDBECSPESA"), 9970 + i }, { S("NUMDETTBEC"), 1 }, { S("IMPORTO"), qint64(1250 * i) }, { S("CODCAUSALE"), 1 },
                                            { S("IDIMP"), 9970 } });
        }
        chapter(12, 5);
        form = std::make_unique<TFormStampaRendBECImp>();
        form->Setup(S("Rendiconto per Impegno"), S("ADMIN"));
        form->FormShow();
        form->CBEser->SetText(S("2026"));
    }
    void TearDown() override
    {
        // The form goes first, so it is no longer alive when the base fixture takes down what it
        // set up.
        form.reset();
        MovementHost::TearDown();
    }
    // Renumbers the chapter row itself. The commitment points to it by IDCAPITOLO, so the vouchers
    // stay charged on it whatever number it takes.
    void chapter(int cap, int art)
    {
        db::SqlRunner(body->connection()).exec(S("UPDATE CFCAPITOLIPEG SET CAP = ?, ART = ? WHERE IDCAPITOLO = ?"), { cap, art, chapterS.toLongLong() });
    }
    void range(const char* capIn, const char* artIn, const char* capFin, const char* artFin)
    {
        form->EdtCapIn->SetText(S(capIn));
        form->EdtArtIn->SetText(S(artIn));
        form->EdtCapFin->SetText(S(capFin));
        form->EdtArtFin->SetText(S(artFin));
    }
    QString lastText() const { return boxes.count() ? boxes.last().text : QString(); }
    std::unique_ptr<TFormStampaRendBECImp> form;
};

TEST_F(StampaRendBECImpTest, TheChapterRangeComparesChapterAndArticleAsOneNumber)
{
    // With the article in the last three digits, 12/5 is 12005: inside 12001 to 12010, but below
    // 12010 when the range starts at 12/10. 120/50 is 120050, well above 12999, so a range over
    // chapter 12 must not pick it up.
    const struct {
        int cap, art;
        const char *capIn, *artIn, *capFin, *artFin;
        bool printed;
    } cases[] = { { 12, 5, "12", "1", "12", "10", true }, { 12, 5, "12", "10", "13", "0", false }, { 120, 50, "120", "50", "120", "50", true },
        { 120, 50, "12", "1", "12", "999", false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::number(c.cap).toStdString() + "/" + QString::number(c.art).toStdString());
        chapter(c.cap, c.art);
        range(c.capIn, c.artIn, c.capFin, c.artFin);
        // Emptied for each case, so that the text checked below comes from this print and not from
        // the one before.
        boxes.clear();
        const bool printed = form->Report() != nullptr;
        EXPECT_EQ(printed, c.printed) << lastText().toStdString();
        if (!c.printed)
            EXPECT_EQ(lastText(), S("Dati non trovati"));
    }
    EXPECT_EQ(TFormStampaRendBECImp::ChapterKey(S("120"), S("50")), 120050);
}

TEST_F(StampaRendBECImpTest, DatesOutsideTheYearAreRefusedAndTheNumbersSelect)
{
    form->RGScelta->SetValue(S("D"));
    form->SceltaChanged();
    // The end date lies in the form's year 2026 and only the start does not, so one date out of
    // the year is enough for the refusal.
    form->EdtDataIn->SetText(S("01/01/2025"));
    form->EdtDataFin->SetText(S("31/03/2026"));
    EXPECT_EQ(form->Report(), nullptr);
    EXPECT_EQ(lastText(), S("Campi obbligatori non inseriti o errati o incongruenti"));
    // leaving "Dal" after "Al": a warning and nothing else
    form->EdtDataIn->SetText(S("01/04/2026"));
    boxes.clear();
    // Setting the text does not move the focus, so the test emits the exit signal itself to run
    // the check of the dates.
    emit form->EdtDataIn->OnExit();
    EXPECT_EQ(lastText(), S("Attenzione le date scelte sono incoerenti"));
    EXPECT_EQ(form->EdtDataIn->GetText(), S("01/04/2026"));
    form->EdtDataIn->SetText(S("02/03/2026"));
    boxes.clear();
    emit form->EdtDataIn->OnExit();
    EXPECT_EQ(boxes.count(), 0) << "dates in order say nothing";
    ASSERT_NE(form->Report(), nullptr) << lastText().toStdString();
    // The range starts on 02/03/2026, which drops voucher 1 of the day before.
    EXPECT_EQ(form->CFTestata->recordCount(), 1) << "the second voucher only";

    form->RGScelta->SetValue(S("N"));
    form->SceltaChanged();
    EXPECT_EQ(form->EdtNumIn->GetText(), S("1"));
    form->EdtNumIn->SetText(S("2"));
    EXPECT_EQ(form->Report(), nullptr) << "an inverted range finds nothing";
    EXPECT_EQ(lastText(), S("Dati non trovati"));
}

TEST_F(StampaRendBECImpTest, ThePrintShowsTheStatementByChapterAndCommitmentInBothLanguages)
{
    range("12", "5", "12", "5");
    // a bilingual installation: each language prints from its own folder
    db::RunInTransaction(body->connection(), [](db::SqlRunner& sql) {
        sql.exec(S("DELETE FROM CFOPZIONI WHERE DESOPZIONE = 'ORDCOLLANG'"));
        sql.exec(S("INSERT INTO CFOPZIONI (DESOPZIONE, OPZIONE, FLOMOGEN, FLVISIBIL) VALUES ('ORDCOLLANG', '01------', 0, 1)"));
    });
    TCVOraQuery options(&session, S("SELECT * FROM CFOPZIONI"));
    options.open();
    const print::DataSetOptionSource source(&options);
    print::SetPrintOptions(&source);
    // The null pointer is there for its deleter, which runs at the end of the test. Declared after
    // source and options, it is destroyed before them, so the print options never point to a dead
    // object, even when an ASSERT leaves early.
    const std::shared_ptr<void> back(nullptr, [](void*) { print::SetPrintOptions(nullptr); });
    for (const auto& [language, expected] : { std::pair { '0', std::vector<const char*> { "RENDICONTO MOVIMENTI SPESA PER IMPUTAZIONE", "Impegno n°:",
                                                             "Cancelleria 2", "Totale per capitolo", "37,50" } },
             { '1', { "RECHNUNGSLEGUNG AUSGABEN NACH ANLASTUNG", "Zweckbind. Nr.:", "Summe je Kapitel", "37,50" } } }) {
        form->SetPrintLanguage(QChar::fromLatin1(language));
        const std::shared_ptr<report::Document> doc = form->Report();
        ASSERT_TRUE(doc) << lastText().toStdString();
        QTemporaryDir dir;
        // When this variable names a folder, the PDF and a PNG are kept there; otherwise the PDF
        // goes with the temporary folder at the end of each round.
        const QString keep = qEnvironmentVariable("CORVAN_KEEP_PRINTS");
        const QString pdf = (keep.isEmpty() ? dir.path() : keep) + S("/RptRendBECImp%1.pdf").arg(QChar::fromLatin1(language));
        ASSERT_TRUE(report::exportPdf(*doc, pdf));
        if (!keep.isEmpty())
            report::exportPng(*doc, keep + S("/RptRendBECImp%1.png").arg(QChar::fromLatin1(language)));
        QProcess p;
        // The final "-" sends the text to standard output. The test needs pdftotext on the
        // machine: without it the text is empty and each expected string is reported as not found.
        p.start(S("pdftotext"), { S("-layout"), pdf, S("-") });
        p.waitForFinished(30000);
        const QString text = QString::fromUtf8(p.readAllStandardOutput());
        for (const char* e : expected)
            EXPECT_TRUE(text.contains(S(e))) << e << "\n" << text.toStdString();
    }
}

} // namespace
