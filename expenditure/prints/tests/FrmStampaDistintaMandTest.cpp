// The numbered list of payment orders (DISTMAND): the pages' defaults at a working date, the list made
// under the lock of the lists and kept only by a real print or file, the lock met by a second session,
// and the annulment of the year's last list.

#include "expenditure/prints/FrmStampaDistintaMand.h"
#include "budget/structure/DMPEG.h"
#include "budget/structure/DMTabBase.h"
#include "base/MsgDlg.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVDBTreeView.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/main/FrmDMMain.h"
#include "core/menu/CommandDispatcher.h"
#include "core/shell/Mail.h"
#include "corvan_paths.h"
#include "database/expenditure/prints/ExpenditurePrintsDatabase.h"
#include "database/print/FirmeDatabase.h"
#include "expenditure/prints/FrmDlgMailAvvPag.h"
#include "expenditure/prints/FrmStampaAvvisoPag.h"
#include "expenditure/prints/FrmStampaDispImpegni.h"
#include "expenditure/prints/FrmStampaElencoMandImp.h"
#include "expenditure/prints/FrmStampaGiornaleSpese.h"
#include "expenditure/prints/FrmStampaMandCodMec.h"
#include "movements/tests/PrintHost.h"
#include "platform/report/Document.h"
#include "platform/report/Render.h"
#include "platform/report/ReportPreview.h"
#include "print/DMFirme.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"
#include "revenue/tests/PrintTestHelpers.h"
#include "values/PrivateFiles.h"
#include <QLabel>

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QToolBar>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTreeWidget>
#include <QProcess>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>

using namespace corvan;
using namespace corvan::expenditure;
using corvan::revenue::testing::PdfText;
using corvan::revenue::testing::PreviewUser;

namespace {

// Decoded as UTF-8 for the sake of texts such as "€183,45", "n°" and "è", which are compared with
// what the PDF gives back.
QString L(const char* s) { return QString::fromUtf8(s); }

// Base of the later fixtures of the payment orders, which add their own rows and form to these:
// one chapter, one commitment and the orders 1 of 123,45 and 2 of 60,00 in 2031. The form is not
// built in SetUp, since some tests change the data or the working date before they open it.
class DistintaMandTest : public movements::testing::PrintHost {
protected:
    // It hides the base's function of the same name, which therefore has to be called here, before
    // the prints are registered.
    static void SetUpTestSuite()
    {
        PrintHost::SetUpTestSuite();
        db::RegisterExpenditurePrintsDatabase();
    }
    void SetUp() override
    {
        PrintHost::SetUp();
        useSignatures();
        // one language unless a test asks for two (the test session carries no language order)
        setOption(S("ORDCOLLANG"), S("--------"));
        insert(S("CFCAPITOLIPEG"), {{S("IDCAPITOLO"), 9101}, {S("ESER"), 2031}, {S("APP"), S("S")}, {S("CAP"), 910}, {S("ART"), 1},
                                    {S("STANZINI"), qint64(1000000)}});
        // The commitment gets no detail row here, although the orders refer to detail 1. The
        // fixtures that print commitments insert that row themselves, with the fields they need.
        insert(S("CFIMPEGNI"), {{S("IDIMP"), 9201}, {S("ESER"), 2031}, {S("NUMIMP"), 1}, {S("DTAIMP"), S("2031-01-10")}, {S("IDCAPITOLO"), 9101},
                                {S("IMPINI"), qint64(500000)}, {S("OGGETTO"), S("Impegno")}});
        // The two amounts differ, so a total tells which orders were counted: 12345 is the first
        // alone, 6000 the second alone, 18345 both.
        order(9301, 1, 12345, S("2031-02-01"));
        order(9302, 2, 6000, S("2031-03-01"));
        // Print jobs go to files in the test's folder, numbered from 1 by the jobs so far. The
        // lambda holds this fixture, which is why TearDown has to remove it.
        report::setVirtualPrinter([this] {
            jobs << dir.filePath(L("job-%1.pdf").arg(jobs.size() + 1));
            return jobs.last();
        });
        // The print dialog is accepted without being shown; a real one would wait for a user.
        report::setPrintDialogHook([](QPrinter&, QWidget*, int) { return true; });
    }
    void TearDown() override
    {
        // The form goes first. Closing it can still annul a list and show a message, for which the
        // database and the hooks have to be there.
        form.reset();
        // These hooks are not members of the fixture and would outlive it, with lambdas that refer
        // to its folder and job list.
        report::setVirtualPrinter({});
        report::setPrintDialogHook({});
        report::registerPreviewPlugin(nullptr);
        TFormStampaDistintaMand::SetFileChooser({});
        TFormStampaDistintaMand::SetDriver({});
        PrintHost::TearDown();
    }
    // Writes an order with a single detail of the same amount. The date of the order is also its
    // print date, and no list number is given, so the order is a candidate for the next list.
    void order(qint64 id, qint64 number, qint64 amount, const QString& date)
    {
        insert(S("CFMANDATI"), {{S("IDMAND"), id}, {S("ESER"), 2031}, {S("NUMMAND"), number}, {S("DTAMAND"), date}, {S("IDIMP"), 9201},
                                {S("IDCAPITOLO"), 9101}, {S("IMPINI"), amount}, {S("OGGETTO"), S("Pagamento %1").arg(number)}, {S("DTASTAMPA"), date}});
        insert(S("CFDETTMANDATI"), {{S("IDMAND"), id}, {S("NUMDETTMAND"), 1}, {S("IDIMP"), 9201}, {S("NUMDETTIMP"), 1}, {S("IMPINI"), amount},
                                    {S("IDCREDDEB"), subject.toLongLong()}});
    }
    // The new form is built before the assignment destroys an old one. Tests that need the old
    // form's list and lock settled first therefore reset it themselves before they call this.
    void open()
    {
        form = std::make_unique<TFormStampaDistintaMand>(spese.get());
        form->Setup(L("Distinta Mandati"), L("ADMIN"));
        form->FormShow();
        // The form opens on the page of the first choice; this step leads to the page with the
        // criteria, which the tests read and change.
        form->BtnNextClick();
    }
    // "order list" of the orders of 2031
    QStringList listed()
    {
        QStringList out;
        // The orders are read from the table and not from the form, so the result shows what was
        // really written, also after the form is gone.
        QSqlQuery q = db::SqlRunner(body->connection()).query(S("SELECT NUMMAND, NUMDISTINTA FROM CFMANDATI WHERE ESER = 2031 ORDER BY NUMMAND"));
        while (q.next())
            out << q.value(0).toString() + L(" ") + (q.value(1).isNull() ? L("-") : q.value(1).toString());
        // An order in list 1 reads "1 1" and one in no list "1 -", so NULL cannot be mistaken for
        // a list number.
        return out;
    }
    void exec(const QString& sql) { db::SqlRunner(body->connection()).exec(sql); }
    // The next list computed and printed to the file `name` of the test's folder, confirmed; the file's
    // name without its extension, empty when the list was not made and printed.
    QString madeToFile(const QString& name)
    {
        // The sequence is that of a user: open, compute, choose the file, confirm, print. A list
        // that cannot be computed ends it here with an empty name.
        open();
        if (!form->Calcola())
            return QString();
        form->ChkStpFile->setChecked(true);
        const QString file = dir.filePath(name);
        // The name is copied into the chooser, because the chooser stays registered after this
        // function has returned.
        TFormStampaDistintaMand::SetFileChooser([file](QWidget*) { return file; });
        // The answer has to be queued before the print asks its question.
        boxes.push(ResultYes);
        // The name is returned as it was given to the form; the callers add ".pdf", the extension
        // of the file written.
        return form->StampaNew() ? file : QString();
    }
    QString lastText() const { return boxes.count() ? boxes.last().text : QString(); }

    // Held by pointer so that a test can close the form halfway and look at what its closing did.
    std::unique_ptr<TFormStampaDistintaMand> form;
    // The folder is deleted with the fixture, after TearDown has closed the form that writes into
    // it.
    QTemporaryDir dir;
    QStringList jobs;
};

// The first page says on itself what each choice is for, above the choice, not only in its hint.
TEST_F(DistintaMandTest, TheFirstPageSaysWhatEachChoiceIsFor)
{
    // Built by hand and not with open(), which would already have moved on to the second page.
    form = std::make_unique<TFormStampaDistintaMand>(spese.get());
    form->Setup(L("Distinta Mandati"), L("ADMIN"));
    // A fixed size, then show and the pending events, so that the layout has been carried out
    // before the positions are measured.
    form->resize(1366, 768);
    form->show();
    QCoreApplication::processEvents();
    ASSERT_EQ(form->CurrentPage(), form->TS1);
    const QString note
        = L("Scegliere la prima opzione nel caso di Prima Stampa, la seconda per le successive.");
    EXPECT_EQ(form->LblScelta->text(), note);
    // Being visible is not enough: the label must lie inside the first page, or it would stay on
    // view on the others.
    EXPECT_TRUE(form->TS1->isAncestorOf(form->LblScelta));
    EXPECT_TRUE(form->LblScelta->isVisible());
    // geometry() is relative to the parent widget, so this comparison holds as long as the label
    // and the choice share one parent.
    EXPECT_LT(form->LblScelta->geometry().bottom(), form->CVRGScelta->geometry().top());
    EXPECT_EQ(form->CVRGScelta->toolTip(), note);
    // The picture is saved only when a folder is named in the environment; the checks do not
    // depend on it.
    if (const QString keep = qEnvironmentVariable("CORVAN_KEEP_PRINTS"); !keep.isEmpty())
        form->grab().save(keep + L("/FrmStampaDistintaMand-TS1.png"));
}

TEST_F(DistintaMandTest, AtItsWorkingDateTheListProposesTheYearAndNoCandidateGivesZero)
{
    // Set before the form opens, because year, dates and range are proposed from it. The fixture's
    // orders are of 2031, so 2024 has no candidate.
    main->WorkDate = L("15/03/2024");
    open();
    ASSERT_EQ(form->CurrentPage(), form->TS2);
    EXPECT_EQ(form->CVEEsercizioS->GetText(), L("2024"));
    // The backslashes make the digits of the year fixed text. Without them 0 would be read as a
    // place for a digit, and the user could type another year.
    EXPECT_EQ(form->CVEDataInizio->EditMask(), L("!99/99/\\2\\0\\2\\4;1;_"));
    EXPECT_EQ(form->CVEDataInizio->GetText(), L("01/01/2024"));
    EXPECT_EQ(form->CVEDataFine->GetText(), L("31/12/2024"));
    // With no candidate both bounds are 0 and not empty.
    EXPECT_EQ(form->CVEOrdInizio->GetText() + L("/") + form->CVEOrdFine->GetText(), L("0/0"));
    EXPECT_EQ(form->CVEOrdInizio->objectName(), L("CVEMandInizio"));
    EXPECT_EQ(form->EdtNumCopie->value(), 2) << "no option of copies";
    boxes.clear();
    // No order of 2024 has a list, so there is nothing to annul: a message is shown and the answer
    // is false.
    EXPECT_FALSE(form->AnnullaUltimaDistinta());
    EXPECT_EQ(lastText(), L("Distinte non presenti per l'esercizio in corso "));
    // list 12 of 2024: the question names it; No leaves it
    exec(S("UPDATE CFMANDATI SET ESER = 2024, NUMDISTINTA = 12 WHERE IDMAND = 9301"));
    // Order 1 has just been moved to 2024 with list 12. The No is queued first, as the question
    // comes up inside the call.
    boxes.push(ResultNo);
    EXPECT_FALSE(form->AnnullaUltimaDistinta());
    EXPECT_EQ(lastText(), L("ATTENZIONE!\nLa distinta n° 12 del 2024 verrà annullata.\nSicuri di voler continuare?"));
    // The table is read again to show that a refused question changed nothing.
    EXPECT_EQ(value(S("SELECT NUMDISTINTA FROM CFMANDATI WHERE IDMAND = 9301")), L("12"));
}

TEST_F(DistintaMandTest, AListPrintedToAFileKeepsItsOrdersAndAPreviewAloneGivesItUp)
{
    open();
    EXPECT_EQ(form->CVEOrdInizio->GetText() + L("/") + form->CVEOrdFine->GetText(), L("1/2"));
    ASSERT_TRUE(form->Calcola()) << lastText().toStdString();
    EXPECT_EQ(form->ListNumber(), L("1"));
    // The orders carry the list number from the computation on, before anything is printed. This
    // is why a list that is not printed has to be annulled afterwards.
    EXPECT_EQ(listed(), (QStringList{L("1 1"), L("2 1")})) << "made at once";
    ASSERT_EQ(form->DBTree->NodeCount(), 2);
    EXPECT_EQ(form->DBTree->NodeAt(0)->text(0).simplified().toStdString(), "Mandato : 1 Pagamento 1");
    auto look = std::make_shared<PreviewUser>(false);
    report::registerPreviewPlugin(look);
    // The preview was shown, but the call answers false because no print came out of it.
    EXPECT_FALSE(form->AnteprimaNew());
    EXPECT_EQ(look->shown, 1);
    boxes.clear();
    // Destroying the form is the step under test: its closing annuls the list, gives the message
    // and releases the lock. The boxes were emptied just before, so the message can only come from
    // here.
    form.reset();
    EXPECT_EQ(lastText(), L("La distinta calcolata non è stata stampata di conseguenza verrà annullata "));
    EXPECT_EQ(listed(), (QStringList{L("1 -"), L("2 -")})) << "a preview alone gives the list up";
    // The lock is looked for in the table itself; one left behind would keep the next session from
    // computing.
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CFLOCKS WHERE TABELLA = 'CFSTAMPADISTMAND'")), L("0")) << "the lock goes with the form";

    open();
    ASSERT_TRUE(form->Calcola()) << lastText().toStdString();
    form->ChkStpFile->setChecked(true);
    // An empty name from the chooser stands for a dialog that was cancelled.
    TFormStampaDistintaMand::SetFileChooser([](QWidget*) { return QString(); });
    boxes.push(ResultYes);
    EXPECT_FALSE(form->StampaNew()) << "the file dialog cancelled";
    const QString file = dir.filePath(L("distinta"));
    TFormStampaDistintaMand::SetFileChooser([file](QWidget*) { return file; });
    // The question is asked again for the second attempt, so it needs an answer of its own. The
    // cancelled one must have left the computed list ready to print.
    boxes.push(ResultYes);
    ASSERT_TRUE(form->StampaNew()) << lastText().toStdString();
    // The same closing as before, now after a real file: this time the orders must keep their
    // number.
    form.reset();
    EXPECT_EQ(listed(), (QStringList{L("1 1"), L("2 1")})) << "kept";
    // The view holds the orders still to be listed; with both in list 1 nothing of 2031 is left in
    // it.
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM VWPRNSTAMPADISTMAND WHERE ESER = 2031")), L("0")) << "no longer candidates";
    const QString written = PdfText(file + L(".pdf")).simplified();
    // 12345 + 6000 = 18345 cents, the 183,45 of the totals.
    for (const QString& e : {L("Distinta mandati di pagamento n° 1 del 20/06/2031"), L("Netto a Pagare"), L("Totali Attuali €183,45 €0,00"),
                             L("Il Tesoriere")})
        EXPECT_TRUE(written.contains(e)) << e.toStdString() << "\n" << written.toStdString();
    // totals as the tables give them
    EXPECT_EQ(value(S("SELECT SUM(IMPINI) FROM CFDETTMANDATI WHERE IDMAND IN (9301, 9302)")), L("18345"));
}

// The next list carries what happened to listed orders after their list: order 1 annulled, order 2
// reduced; the tree says which (the annulled one in red). Incomplete inputs are said so at the compute.
TEST_F(DistintaMandTest, TheTreeOfTheNextListTellsAnnulledOrdersFromReducedOnes)
{
    ASSERT_FALSE(madeToFile(L("prima")).isEmpty()) << lastText().toStdString();
    // Closed before the data changes, so that the first list is settled and its lock released
    // before the second one is computed.
    form.reset();
    // Both orders are already in list 1. What brings them into list 2 is the annulment here and
    // the reduction of 10,00 below.
    exec(S("UPDATE CFMANDATI SET DTAANN = '2031-05-02', MOTIVAZANN = 'Errore' WHERE IDMAND = 9301"));
    insert(S("CFSTORNIMAND"), {{S("IDMAND"), 9302}, {S("NUMDETTMAND"), 1}, {S("NUMSTORNOMAND"), 1}, {S("ESER"), 2031}, {S("DTAMOV"), S("2031-05-03")},
                               {S("IMPDIMCOMP"), qint64(1000)}});
    open();
    ASSERT_TRUE(form->Calcola()) << lastText().toStdString();
    EXPECT_EQ(form->ListNumber(), L("2"));
    ASSERT_EQ(form->DBTree->NodeCount(), 2);
    EXPECT_EQ(form->DBTree->NodeAt(0)->text(0).simplified().toStdString(), "Mandato : 1 Pagamento 1 Annullato il 02/05/2031");
    EXPECT_EQ(form->DBTree->NodeAt(1)->text(0).simplified().toStdString(), "Mandato : 2 Pagamento 2 Stornato il 03/05/2031");
    // The colour marks the annulled order alone, so it is checked on both nodes: red on the first,
    // anything but red on the second.
    EXPECT_EQ(form->DBTree->NodeColor(form->DBTree->NodeAt(0), false), QColor(Qt::red));
    EXPECT_NE(form->DBTree->NodeColor(form->DBTree->NodeAt(1), false), QColor(Qt::red));
    // Giving up the computed list leaves the form open but no longer prepared, so that it can
    // compute again.
    form->Abbandona();
    EXPECT_FALSE(form->Prepared());
    form->CVEOrdFine->SetText(QString());
    boxes.clear();
    // An empty end of the range stops the computation with a message before a list is made.
    EXPECT_FALSE(form->Calcola());
    EXPECT_EQ(lastText(), L("Non sono stati inseriti tutti i valori per il calcolo"));
}

// In a bilingual installation the list is printed in both languages, from the bilingual folder, each
// order's region without its creditors' rows.
TEST_F(DistintaMandTest, ABilingualInstallationPrintsTheListInBothLanguagesWithoutTheCreditorsRows)
{
    // Two settings are needed: the stored option and the language order of the running session.
    setOption(S("ORDCOLLANG"), S("0S1-----"));
    session.setMultiLangOrd(S("0S1S----0"));
    exec(S("UPDATE CFMANDATI SET OGGETTO = 'Pagamento 1\u2021Zahlung 1' WHERE IDMAND = 9301"));
    // The description of order 1 now holds both languages, separated by U+2021; the list must
    // print each half, "Pagamento 1" and "Zahlung 1".
    const QString file = madeToFile(L("bilingue"));
    ASSERT_FALSE(file.isEmpty()) << lastText().toStdString();
    const QString written = PdfText(file + L(".pdf")).simplified();
    for (const QString& e : {L("Distinta mandati di pagamento n° 1 del 20/06/2031"), L("Verzeichnis der Zahlungsanweisungen Nr. 1 vom 20/06/2031"),
                             L("Kompetenz"), L("Der Schatzmeister"), L("Pagamento 1"), L("Zahlung 1"), L("Einbehalte")})
        EXPECT_TRUE(written.contains(e)) << e.toStdString() << "\n" << written.toStdString();
    // The absence is checked as well, since the other checks would also pass on a print that had
    // the creditors' rows.
    EXPECT_FALSE(written.contains(L("Creditore:"))) << written.toStdString();
    EXPECT_FALSE(written.contains(L("Vorsteuer"))) << "withholdings are no input VAT";
    if (const QByteArray keep = qgetenv("CORVAN_KEEP_PDF"); !keep.isEmpty())
        QFile::copy(file + L(".pdf"), QString::fromLocal8Bit(keep) + L("/distinta-bilingue.pdf"));
}

TEST_F(DistintaMandTest, ASecondSessionMeetsTheLockNamingTheUser)
{
    // A second session of the same user on another station. It takes the lock first, as a
    // colleague with the page already open would.
    const qint64 other = body->openSession(S("ADMIN"), S("PC-2"));
    // Asserted, because without the lock in other hands the computation below would succeed and
    // the test would prove nothing.
    ASSERT_EQ(db::ExecuteCall(body->connection(), body->bodyUser(), S("pkUtilityCont"), S("fnRLkTab"),
                              {S("CFSTAMPADISTMAND"), QString::number(other)})
                  .result,
              1);
    open();
    boxes.clear();
    EXPECT_FALSE(form->Calcola());
    // Two separate parts are looked for, the state and the user, so that the wording between them
    // may change.
    EXPECT_TRUE(lastText().contains(L("in uso")) && lastText().contains(L("ADMIN"))) << lastText().toStdString();
    EXPECT_FALSE(form->Prepared());
    // A refused computation must not have numbered a single order.
    EXPECT_EQ(listed(), (QStringList{L("1 -"), L("2 -")}));
}

// --- the journal of the payment orders -------------------------------------------------------------

class GiornaleSpeseTest : public DistintaMandTest {
protected:
    // Adds to the orders what the journal needs: the year as an option, a chapter with a budget
    // code and a description, and a payment. The form opens last, since it proposes its ranges
    // from these rows.
    void SetUp() override
    {
        DistintaMandTest::SetUp();
        exec(S("UPDATE CFOPZIONI SET OPZIONE = '2031' WHERE UPPER(DESOPZIONE) = 'ESERCORSO'"));
        // The options are read through an open data set, which does not see a change made directly
        // in the table until it is opened again.
        options->close();
        options->open();
        // the chapter in the register, on a budget code of it
        exec(S("UPDATE CFCAPITOLIPEG SET UEB = (SELECT MIN(UEB) FROM CFANAGRAFICAUEB WHERE APP = 'S') WHERE IDCAPITOLO = 9101"));
        insert(S("CFANAGRAFICACAPITOLI"), {{S("APP"), S("S")}, {S("CAP"), 910}, {S("ART"), 1}, {S("DESANAGRCAP"), S("Spese di prova")}});
        // The payment covers order 1 in full and order 2 has none, so the choice between paid and
        // unpaid orders splits the two cleanly.
        insert(S("CFDETTMANDPAG"), {{S("IDDETTMANDPAG"), 1}, {S("IDMAND"), 9301}, {S("NUMDETTMAND"), 1}, {S("IMPPAG"), qint64(12345)}});
        journal = std::make_unique<TFormStampaGiornaleSpese>(spese.get());
        journal->Setup(L("Giornale delle Spese"), L("ADMIN"));
        journal->FormShow();
    }
    void TearDown() override
    {
        // Closed before the base's TearDown, which ends the environment that the form's views and
        // data sets live in.
        journal.reset();
        DistintaMandTest::TearDown();
    }
    std::unique_ptr<TFormStampaGiornaleSpese> journal;
};

TEST_F(GiornaleSpeseTest, TheCriteriaAreCheckedBeforeAnyCallAndAbbandonaBringsBackTheDefaults)
{
    EXPECT_EQ(journal->CVEEsercizio->GetText(), L("2031"));
    EXPECT_EQ(journal->CVEMandInizio->GetText() + L("/") + journal->CVEMandFine->GetText(), L("1/2"));
    EXPECT_EQ(journal->CVEDataInizio->GetText() + L("-") + journal->CVEDataFine->GetText(), L("01/01/2031-31/12/2031"));
    EXPECT_EQ(journal->CVRGPagati->GetValue(), L("T"));
    // Moved away from its default T, so that the end of the test can tell whether Abbandona
    // touches it.
    journal->CVRGPagati->SetValue(L("N"));
    journal->CVEMandFine->SetText(QString());
    boxes.clear();
    EXPECT_FALSE(journal->Anteprima());
    EXPECT_TRUE(lastText().startsWith(L("Campi obbligatori non inseriti o errati"))) << lastText().toStdString();
    // No view has been made, so the refusal came before the server was called.
    EXPECT_TRUE(journal->Views().isEmpty()) << "no call";
    // The end now lies one day before the start of 01/01/2031, and the order number emptied above
    // is filled in again, so the dates are the only thing wrong.
    journal->CVEDataFine->SetDate(QDate(2030, 12, 31));
    journal->CVEMandFine->SetText(L("2"));
    boxes.clear();
    EXPECT_FALSE(journal->Anteprima());
    EXPECT_EQ(boxes.count(), 0) << "an end before the start: nothing happens, and nothing is said";
    journal->Abbandona();
    EXPECT_EQ(journal->CVEMandFine->GetText(), L("2"));
    EXPECT_EQ(journal->CVEDataFine->GetText(), L("31/12/2031"));
    // Abbandona brings back the ranges and the dates but not this choice: N is what the test set,
    // while the form opened with T.
    EXPECT_EQ(journal->CVRGPagati->GetValue(), L("N")) << "the choice of paid orders survives";
}

TEST_F(GiornaleSpeseTest, TheJournalPrintsItsOrdersWithTheTablesTotalsAndDropsItsViewsAtTheClose)
{
    // The last two amounts are what is paid and what is left. For all orders that is 183,45 -
    // 123,45 = 60,00; the paid order alone leaves 0,00, the unpaid one its whole 60,00.
    const struct {
        const char* paid;
        const char* expected;
    } cases[] = {{"T", "Totali € 183,45 € 0,00 € 123,45 € 60,00"}, {"S", "Totali € 123,45 € 0,00 € 123,45 € 0,00"}, {"N", "Totali € 60,00 € 0,00 € 0,00 € 60,00"}};
    QStringList views;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.paid);
        journal->CVRGPagati->SetValue(L(k.paid));
        std::shared_ptr<report::Document> doc = journal->Report();
        ASSERT_TRUE(doc) << lastText().toStdString();
        const QString pdf = dir.filePath(L("giornale-%1.pdf").arg(L(k.paid)));
        QString error;
        ASSERT_TRUE(report::exportPdf(*doc, pdf, &error)) << error.toStdString();
        const QString text = PdfText(pdf).simplified();
        EXPECT_TRUE(text.contains(L(k.expected))) << text.toStdString();
        EXPECT_TRUE(text.contains(L("Giornale delle Spese - Esercizio - 2031"))) << text.toStdString();
        // Gathered after each print, because the list has to be complete before the form that
        // holds it is closed.
        views << journal->Views();
    }
    // the totals of "Tutti" are the orders' own sums
    EXPECT_EQ(value(S("SELECT SUM(IMPINI) FROM CFDETTMANDATI WHERE IDMAND IN (9301, 9302)")), L("18345"));
    EXPECT_EQ(value(S("SELECT SUM(IMPPAG) FROM CFDETTMANDPAG WHERE IDMAND IN (9301, 9302)")), L("12345"));
    // The views are checked only after the form is gone, since it is the closing that drops them.
    journal.reset();
    for (const QString& v : views)
        EXPECT_FALSE(db::SqlRunner(body->connection()).viewExists(v)) << v.toStdString();
}

// --- the payment orders by mechanographic code ---------------------------------------------------------

class MandCodMecTest : public DistintaMandTest {
protected:
    // The chapter receives a budget code and an item that exist in the registers, because the list
    // is grouped by either of them.
    void SetUp() override
    {
        DistintaMandTest::SetUp();
        exec(S("UPDATE CFOPZIONI SET OPZIONE = '2031' WHERE UPPER(DESOPZIONE) = 'ESERCORSO'"));
        options->close();
        options->open();
        // Read from the register and kept, as the test of the prefixes needs the very code the
        // chapter was given.
        ueb = value(S("SELECT MIN(UEB) FROM CFANAGRAFICAUEB WHERE APP = 'S'"));
        exec(S("UPDATE CFCAPITOLIPEG SET UEB = '%1', CODVOCE = (SELECT MIN(CODVOCE) FROM VWFRMCFVOCIECSPESE) WHERE IDCAPITOLO = 9101").arg(ueb));
        peg = std::make_unique<budget::TDMPEG>();
        list = std::make_unique<TFormStampaMandCodMec>(spese.get(), peg.get());
        list->Setup(L("Mandati per Codice Meccanografico"), L("ADMIN"));
        list->FormShow();
    }
    // The list was given a pointer to peg, so it is closed first, then peg, and the base last.
    void TearDown() override
    {
        list.reset();
        peg.reset();
        DistintaMandTest::TearDown();
    }
    QString ueb;
    // Declared before the list, so that the order of destruction stays right even without
    // TearDown.
    std::unique_ptr<budget::TDMPEG> peg;
    std::unique_ptr<TFormStampaMandCodMec> list;
};

TEST_F(MandCodMecTest, ABudgetCodeIsDescribedByEachPrefixAndAnUnknownOneColoured)
{
    // The cases cut prefixes of 1, 3 and 5 characters and use the whole code of 7; a code of
    // another length would make them meaningless.
    ASSERT_EQ(ueb.size(), 7);
    // The column name is put into the text of the query, because a name cannot be bound, while the
    // code is. Of a description in two languages the first part is kept.
    const auto column = [&](const char* name) {
        return value(S("SELECT %1 FROM VWFRMCFANAGRAFICAUEB WHERE UEB = ?").arg(S(name)), {ueb}).section(QChar(0x2021), 0, 0);
    };
    // Each length of prefix has its own description column. The last two codes are in no register:
    // one has the length of a prefix and one that of a full code.
    const struct {
        QString typed;
        QString shown;
        bool unknown;
    } cases[] = {
        {ueb.left(1), column("DESTIT"), false},
        {ueb.left(3), column("DESCAT"), false},
        {ueb.left(5), column("DESSER"), false},
        {ueb, column("DESUEB"), false},
        {S("9"), QString(), true},
        {S("1099999"), QString(), true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.typed.toStdString());
        // Setting the text is enough; the description and the colour have to follow without a
        // further call.
        list->EdtUEBInizio->SetText(k.typed);
        EXPECT_EQ(list->LblDesUEBInizio->text(), k.shown);
        // Compared with the flag, so the colour must also disappear, not just appear: the known
        // codes are expected without it.
        EXPECT_EQ(list->EdtUEBInizio->styleSheet().contains(L("#FF9B9B")), k.unknown);
    }
}

TEST_F(MandCodMecTest, TheListPrintsItsOrdersByCodeWithTheTotalOfTheTables)
{
    EXPECT_EQ(list->EdtMandInizio->GetText() + L("/") + list->EdtMandFine->GetText(), L("1/2"));
    // the register's first to last code, as proposed, choose every order
    for (const char* grouping : {"UEB", "CODVOCE"}) {
        SCOPED_TRACE(grouping);
        // The grouping changes the order of the print and not its content, so the same orders and
        // the same 183,45 are expected for both values.
        list->RGGruppo->SetValue(L(grouping));
        std::shared_ptr<report::Document> doc = list->Report();
        ASSERT_TRUE(doc) << lastText().toStdString();
        const QString pdf = dir.filePath(L("codmec-%1.pdf").arg(L(grouping)));
        QString error;
        ASSERT_TRUE(report::exportPdf(*doc, pdf, &error)) << error.toStdString();
        const QString text = PdfText(pdf).simplified();
        for (const QString& e : {L("Elenco dei Mandati ordinato per Codice Meccanografico"), L("Esercizio - 2031"), L("Totale Importi € 183,45"),
                                 L("Mandato 1 del 01/02/2031")})
            EXPECT_TRUE(text.contains(e)) << e.toStdString() << "\n" << text.toStdString();
    }
    EXPECT_EQ(value(S("SELECT SUM(IMPINI) FROM CFDETTMANDATI WHERE IDMAND IN (9301, 9302)")), L("18345"));
}

} // namespace

// --- the availability of commitments ---------------------------------------------------------------------

class DispImpegniTest : public DistintaMandTest {
protected:
    // The chapter gets a budget code, an item and an office, and the commitment the detail its
    // orders refer to. Without them the form would have no ranges to propose and no line to print.
    void SetUp() override
    {
        DistintaMandTest::SetUp();
        exec(S("UPDATE CFOPZIONI SET OPZIONE = '2031' WHERE UPPER(DESOPZIONE) = 'ESERCORSO'"));
        options->close();
        options->open();
        exec(S("UPDATE CFCAPITOLIPEG SET UEB = (SELECT MIN(UEB) FROM CFANAGRAFICAUEB WHERE APP = 'S'), CODVOCE = '1', "
               "CODCDR = (SELECT MIN(CODCDR) FROM CFCENTRIRESPONSABILITA) WHERE IDCAPITOLO = 9101"));
        insert(S("CFANAGRAFICACAPITOLI"), {{S("APP"), S("S")}, {S("CAP"), 910}, {S("ART"), 1}, {S("DESANAGRCAP"), S("Spese di prova")}});
        // This is detail 1 of commitment 9201, to which both orders of the base fixture point; so
        // it shows 123,45 + 60,00 as ordered.
        insert(S("CFDETTIMPEGNI"), {{S("IDIMP"), 9201}, {S("NUMDETTIMP"), 1}, {S("DTAMOV"), S("2031-01-10")}, {S("IMPINI"), qint64(500000)},
                                    {S("IDCREDDEB"), subject.toLongLong()}, {S("OGGETTO"), S("Fornitura")}});
        disp = std::make_unique<TFormStampaDispImpegni>(spese.get());
        disp->Setup(L("Disponibilità Impegni"), L("ADMIN"));
        disp->FormShow();
    }
    void TearDown() override
    {
        // The form goes before the environment that holds its views.
        disp.reset();
        DistintaMandTest::TearDown();
    }
    // Gives the ten bounds in one list, so that a single comparison covers them. An edit added
    // here changes the expected length of 10 in the test of the empty year.
    QStringList ranges() const
    {
        QStringList out;
        for (controls::TCVEdit* e : {disp->CVECodCdrInizio, disp->CVECodCdrFine, disp->EdtRespInizio, disp->EdtRespFine, disp->CVECapitoloInizio,
                                     disp->CVECapitoloFine, disp->CVEArticoloInizio, disp->CVEArticoloFine, disp->CVEUEBInizio, disp->CVEUEBFine})
            out << e->GetText();
        return out;
    }
    std::unique_ptr<TFormStampaDispImpegni> disp;
};

TEST_F(DispImpegniTest, TheCriteriaAreCheckedBeforeAnyCallAndAYearWithoutChaptersGivesZeroRanges)
{
    EXPECT_EQ(disp->CVEEsercizio->GetText() + L(" ") + disp->EdtDataRif->GetText(), L("2031 20/06/2031"));
    EXPECT_EQ(disp->CVECapitoloInizio->GetText() + L("/") + disp->CVEArticoloInizio->GetText(), L("910/1"));
    // The two messages differ in their first word: the missing date is answered with "Dati
    // obbligatori", the open range with "Campi obbligatori".
    const struct {
        const char* what;
        std::function<void()> spoil;
        const char* message;
    } cases[] = {
        {"no reference date", [&] { disp->EdtDataRif->SetDate(QDate()); }, "Dati obbligatori non inseriti o errati"},
        {"a range left empty", [&] { disp->CVEUEBFine->SetText(QString()); }, "Campi obbligatori non inseriti o errati"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        // Starting again from the defaults keeps the damage of one case out of the next.
        disp->Abbandona();
        k.spoil();
        boxes.clear();
        EXPECT_FALSE(disp->Anteprima());
        EXPECT_TRUE(lastText().startsWith(L(k.message))) << lastText().toStdString();
        // Nothing has been printed by this form yet, so an empty list of views shows that no call
        // was made.
        EXPECT_TRUE(disp->Views().isEmpty()) << "no call";
    }
    // changing only the reference date resets no range
    disp->Abbandona();
    disp->CVECapitoloFine->SetText(L("910"));
    disp->EdtDataRif->SetDate(QDate(2031, 3, 1));
    EXPECT_EQ(disp->CVECapitoloFine->GetText(), L("910"));
    disp->CVEEsercizio->SetText(L("2040"));
    // Typing the year is followed by an explicit call of the handler, which proposes the ranges
    // anew; 2040 has no chapter, and the ten bounds become 0.
    disp->YearChanged();
    EXPECT_EQ(ranges(), QStringList(10, L("0")));
    // "0" is no code of the look-ups: the form asks for the ranges and calls nothing (the server
    // itself chooses nothing for them)
    boxes.clear();
    // The zeros are not empty texts, yet they must be refused as missing input, before a view is
    // made.
    EXPECT_FALSE(disp->Report());
    EXPECT_TRUE(lastText().startsWith(L("Campi obbligatori non inseriti o errati"))) << lastText().toStdString();
    EXPECT_TRUE(disp->Views().isEmpty());
    // Brings back the year as well as the ranges, so that a wrong year is undone in one step.
    disp->Abbandona();
    EXPECT_EQ(disp->CVEEsercizio->GetText() + L(" ") + disp->CVECapitoloInizio->GetText(), L("2031 910"));
}

TEST_F(DispImpegniTest, ThePrintShowsEachDetailAndTheChaptersOwnFiguresAndDropsItsViewsAtTheClose)
{
    std::shared_ptr<report::Document> doc = disp->Report();
    ASSERT_TRUE(doc) << lastText().toStdString();
    const QString pdf = dir.filePath(L("dispimp.pdf"));
    QString error;
    ASSERT_TRUE(report::exportPdf(*doc, pdf, &error)) << error.toStdString();
    // What is left of the commitment is 5.000,00 - 183,45 = 4.816,55, and of the chapter 10.000,00
    // - 5.000,00 = 5.000,00. With one detail in the print, the chapter, budget code and office
    // repeat the figures of the line.
    const QString text = PdfText(pdf).simplified();
    // committed 5000, ordered 123,45 + 60 on the detail, the appropriation 10000 less what is committed
    for (const char* expected : {"Disponibilità Impegni", "Fornitura 5.000,00 183,45 4.816,55", "Totale Capitolo 5.000,00 183,45 4.816,55",
                                 "Iniziale: 10.000,00", "Disponibilità 5.000,00", "Totale UEB 5.000,00 183,45 4.816,55",
                                 "Totale Ufficio 5.000,00 183,45 4.816,55"})
        EXPECT_TRUE(text.contains(L(expected))) << expected << "\n" << text.toStdString();
    if (const QByteArray keep = qgetenv("CORVAN_KEEP_PDF"); !keep.isEmpty())
        QFile::copy(pdf, QString::fromLocal8Bit(keep) + L("/dispimp.pdf"));
    // The cover is asked for before the views are counted, so the four counted include whatever it
    // may need.
    ASSERT_TRUE(disp->Cover());
    // Copied now, because the list belongs to the form that is destroyed two lines below.
    const QStringList views = disp->Views();
    ASSERT_EQ(views.size(), 4);
    disp.reset();
    for (const QString& v : views)
        EXPECT_FALSE(db::SqlRunner(body->connection()).viewExists(v)) << v.toStdString();
}

// At a date inside the year and with a range of cost centres every total stands as the lines above
// it: the order of March and the commitment of March are not there yet, and the detail of the other
// centre is left out, so the chapter, U.E.B. and office totals are the one line's 5.000,00 committed
// and 123,45 ordered.
TEST_F(DispImpegniTest, AtADateInsideTheYearWithACentreRangeTheTotalsAreThoseOfTheLines)
{
    // Two centres of the test's own, so that the range C1 to C1 has a neighbour to leave out.
    for (const char* centre : {"C1", "C2"})
        insert(S("CFCENTRIDICOSTORICAVO"), {{S("CODCDC"), S(centre)}, {S("DESCDC"), S("Centro %1").arg(S(centre))}});
    // The first commitment has to lie in the range, or the print would be empty.
    exec(S("UPDATE CFDETTIMPEGNI SET CODCDC = 'C1' WHERE IDIMP = 9201"));
    // Each new commitment fails exactly one criterion: 9202 has the right centre but is dated
    // after 15 February, 9203 is early enough but on centre C2. If one criterion were ignored, its
    // line would show up.
    for (const auto& [id, number, date, centre, amount] :
         {std::tuple{9202, 2, "2031-03-10", "C1", qint64(100000)}, {9203, 3, "2031-01-20", "C2", qint64(200000)}}) {
        insert(S("CFIMPEGNI"), {{S("IDIMP"), id}, {S("ESER"), 2031}, {S("NUMIMP"), number}, {S("DTAIMP"), S(date)}, {S("IDCAPITOLO"), 9101},
                                {S("IMPINI"), amount}, {S("OGGETTO"), S("Impegno %1").arg(number)}});
        insert(S("CFDETTIMPEGNI"), {{S("IDIMP"), id}, {S("NUMDETTIMP"), 1}, {S("DTAMOV"), S(date)}, {S("IMPINI"), amount},
                                    {S("IDCREDDEB"), subject.toLongLong()}, {S("OGGETTO"), S("Servizio %1").arg(number)}, {S("CODCDC"), S(centre)}});
    }
    disp->CVECodCdcInizio->SetText(L("C1"));
    disp->CVECodCdcFine->SetText(L("C1"));
    // The day lies between order 1 of 1 February, which counts, and order 2 of 1 March, which does
    // not.
    disp->EdtDataRif->SetDate(QDate(2031, 2, 15));
    std::shared_ptr<report::Document> doc = disp->Report();
    ASSERT_TRUE(doc) << lastText().toStdString();
    const QString pdf = dir.filePath(L("dispimp-date.pdf"));
    QString error;
    ASSERT_TRUE(report::exportPdf(*doc, pdf, &error)) << error.toStdString();
    // 5.000,00 - 123,45 = 4.876,55; the same three figures are due at each level, since one line
    // remains.
    const QString text = PdfText(pdf).simplified();
    for (const char* expected : {"Fornitura 5.000,00 123,45 4.876,55", "Totale Capitolo 5.000,00 123,45 4.876,55",
                                 "Totale UEB 5.000,00 123,45 4.876,55", "Totale Ufficio 5.000,00 123,45 4.876,55"})
        EXPECT_TRUE(text.contains(L(expected))) << expected << "\n" << text.toStdString();
    // 183,45 would be both orders together, so its absence shows that the one of March is in no
    // total either.
    for (const char* absent : {"Servizio 2", "Servizio 3", "183,45"})
        EXPECT_FALSE(text.contains(L(absent))) << absent << "\n" << text.toStdString();
}

// --- the lists of commitments and payment orders ---------------------------------------------------------

class ElencoMandImpTest : public DistintaMandTest {
protected:
    // The detail is flagged as automatic, which lets the tests find the commitment also when just
    // the automatic ones are asked for.
    void SetUp() override
    {
        DistintaMandTest::SetUp();
        exec(S("UPDATE CFOPZIONI SET OPZIONE = '2031' WHERE UPPER(DESOPZIONE) = 'ESERCORSO'"));
        options->close();
        options->open();
        insert(S("CFDETTIMPEGNI"), {{S("IDIMP"), 9201}, {S("NUMDETTIMP"), 1}, {S("DTAMOV"), S("2031-01-10")}, {S("IMPINI"), qint64(500000)},
                                    {S("IDCREDDEB"), subject.toLongLong()}, {S("FLAUT"), S("S")}});
    }
    void TearDown() override
    {
        // Closed while the environment is still up, before the base ends it.
        list.reset();
        DistintaMandTest::TearDown();
    }
    // Hides the base's open(), which builds another form. The kind is "M" for the payment orders
    // and "I" for the commitments, and it decides which criteria exist.
    void open(const char* kind)
    {
        list = std::make_unique<TFormStampaElencoMandImp>(spese.get(), L(kind));
        list->Setup(L("Elenco"), L("ADMIN"));
        list->FormShow();
    }
    // the text of page `page` of the last document
    QString page(int number)
    {
        // The whole document is exported again at each call and one page is then read from it. A
        // print must have succeeded before, because LastDocument() is used without a check.
        const QString pdf = dir.filePath(L("elenco.pdf"));
        if (!report::exportPdf(*list->LastDocument(), pdf))
            return QString();
        QProcess p;
        // The last "-" sends the text to standard output, and equal first and last page numbers
        // restrict it to one page.
        p.start(L("pdftotext"), {L("-layout"), L("-f"), QString::number(number), L("-l"), QString::number(number), pdf, L("-")});
        // The wait is limited to 30 seconds; if the tool does not start, the text stays empty and
        // the comparisons fail instead of hanging.
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput()).simplified();
    }
    std::unique_ptr<TFormStampaElencoMandImp> list;
};

TEST_F(ElencoMandImpTest, TheOrdersListTakesTheUsersOrdersOrTheCancelledOnesWithItsOwnTitle)
{
    // One order is cancelled and the other belongs to this session, so the two criteria select
    // different orders and can be told apart.
    exec(S("UPDATE CFMANDATI SET DTAANN = '2031-04-01' WHERE IDMAND = 9302"));
    exec(S("UPDATE CFMANDATI SET CODSES = %1 WHERE IDMAND = 9301").arg(body->sessionText()));
    open("M");
    // Criteria of the other kind are not built at all; code that uses them has to expect a null
    // pointer.
    EXPECT_TRUE(list->CVRGPrenotato == nullptr && list->CBFlAut == nullptr) << "the commitments' criteria belong to their list";
    // The list asks for a user and not for a session, so the user's key is looked up from the
    // current session.
    const QString user = value(S("SELECT IDRUTENTE FROM CFSESSIONI WHERE CODSESSIONE = ?"), {body->sessionText().toLongLong()});
    // The last row combines both criteria: the cancelled order is not assigned to the session and
    // the session's order is not cancelled, so nothing is left. A null title marks that result.
    const struct {
        const char *annulled, *user, *title, *line, *totals;
    } cases[] = {
        {"N", "", "Elenco mandati", "2031/1", "Totali: 123,45 0,00 123,45 5.000,00"},
        {"S", "", "Elenco Mandati Annullati", "2031/2", "Totali: 60,00 0,00 60,00 5.000,00"},
        {"N", "me", "Elenco mandati", "2031/1", "Totali: 123,45 0,00 123,45 5.000,00"},
        {"S", "me", nullptr, nullptr, nullptr},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.annulled) + k.user);
        list->RGAnnullati->SetValue(L(k.annulled));
        // An empty text in the table stands for no choice of user; any other text puts in the key
        // found above.
        list->CBUtente->SetLookupValue(*k.user ? user : QString());
        boxes.clear();
        std::shared_ptr<report::Document> doc = list->Report();
        if (!k.title) {
            ASSERT_FALSE(doc);
            EXPECT_EQ(lastText(), L("Dati non trovati"));
            // The row has no texts to compare, and its null pointers must not reach the loop
            // below.
            continue;
        }
        ASSERT_TRUE(doc) << lastText().toStdString();
        const QString text = page(1);
        for (const char* expected : {k.title, k.line, k.totals})
            EXPECT_TRUE(text.contains(L(expected))) << expected << "\n" << text.toStdString();
        // Asked only of the list of valid orders, as the cancelled order is rightly in the other
        // one.
        EXPECT_FALSE(k.annulled[0] == 'N' && text.contains(L("2031/2"))) << "the cancelled order is out";
        if (const QByteArray keep = qgetenv("CORVAN_KEEP_PDF"); !keep.isEmpty() && k.annulled[0] == 'S')
            QFile::copy(dir.filePath(L("elenco.pdf")), QString::fromLocal8Bit(keep) + L("/elmand.pdf"));
    }
}

TEST_F(ElencoMandImpTest, AListOfThreePagesShowsItsTotalsOnTheLastOnly)
{
    // Twelve orders of 1,00 with the ids 9303 to 9314 join the two of the fixture; fourteen orders
    // are what it takes to reach the third page.
    for (int n = 3; n <= 14; ++n)
        order(9300 + n, n, 100, S("2031-05-01"));
    open("M");
    ASSERT_TRUE(list->Report()) << lastText().toStdString();
    const int pages = list->LastDocument()->pageCount();
    // Asserted, since with fewer pages the check that the totals wait for the last one would say
    // little. A change in the height of the template's lines shows up here.
    ASSERT_EQ(pages, 3);
    // The equality checks both directions: the totals must stand on the last page and must be
    // missing on the pages before it.
    for (int p = 1; p <= pages; ++p)
        EXPECT_EQ(page(p).contains(L("Totali:")), p == pages) << p;
    // the totals are the orders' own sums
    EXPECT_TRUE(page(pages).contains(L("Totali: 195,45 0,00 195,45"))) << page(pages).toStdString();
    // 18345 + 12 × 100 = 19545 cents, the 195,45 printed.
    EXPECT_EQ(value(S("SELECT SUM(IMPINI) FROM CFMANDATI WHERE ESER = 2031")), L("19545"));
}

TEST_F(ElencoMandImpTest, TheCommitmentsListFollowsItsKindAndTheChoiceOfAutomaticOnes)
{
    open("I");
    EXPECT_EQ(list->GBImp->title(), L(" Impegni "));
    // The counterpart of the orders' list: the choice of cancelled orders and of the user is not
    // built here.
    EXPECT_TRUE(list->RGAnnullati == nullptr && list->CBUtente == nullptr);
    // calculated expenses are chosen only among the automatic ones
    list->CBFlAut->setChecked(true);
    list->CBFlAutSc->setChecked(true);
    // The second box depends on the first, so clearing the first must both disable and untick it;
    // a tick left on a disabled box would still be sent as a criterion.
    list->CBFlAut->setChecked(false);
    EXPECT_FALSE(list->CBFlAutSc->isEnabled());
    EXPECT_FALSE(list->CBFlAutSc->isChecked());
    // The commitment of the fixture is found under T and under C, and in the second case with the
    // automatic ones asked for; A and P match nothing.
    const struct {
        const char* kind;
        bool automatic;
        const char* expected; // in the PDF, or null for "Dati non trovati"
    } cases[] = {{"T", false, "2031/1"}, {"C", true, "2031/1"}, {"A", false, nullptr}, {"P", false, nullptr}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.kind);
        list->CVRGPrenotato->SetValue(L(k.kind));
        list->CBFlAut->setChecked(k.automatic);
        boxes.clear();
        std::shared_ptr<report::Document> doc = list->Report();
        // The message is compared and the pass ends here, because there is no document for page()
        // to read.
        if (!k.expected) {
            EXPECT_FALSE(doc);
            EXPECT_EQ(lastText(), L("Dati non trovati"));
            continue;
        }
        ASSERT_TRUE(doc) << lastText().toStdString();
        const QString text = page(1);
        // 5000 committed, 123,45 + 60 ordered
        for (const char* expected : {k.expected, "5.000,00 183,45 4.816,55", "Totali: 5.000,00 183,45 4.816,55"})
            EXPECT_TRUE(text.contains(L(expected))) << expected << "\n" << text.toStdString();
    }
    // another year puts the choice back to "Tutti"
    list->CVRGPrenotato->SetValue(L("C"));
    // The year set is the one already chosen, so the test sends the signal itself: what resets the
    // kind is the signal, not a different value.
    list->LkpEsercizio->SetLookupValue(L("2031"));
    emit list->LkpEsercizio->OnChange();
    EXPECT_EQ(list->CVRGPrenotato->GetValue(), L("T"));
    // The names are taken before the form is destroyed and then looked up, to show that its
    // closing drops them.
    const QStringList views = list->Views();
    list.reset();
    for (const QString& v : views)
        EXPECT_FALSE(db::SqlRunner(body->connection()).viewExists(v)) << v.toStdString();
}

// --- payment notices and their e-mail ---------------------------------------------------------------------

// A plain SMTP server on a loopback port that takes every message but refuses one recipient.
class RefusingSmtpServer : public QTcpServer {
public:
    // It refuses the recipient and not the message or the connection, so the sender has to cope
    // with one failure among several sends.
    explicit RefusingSmtpServer(QString refused) : m_refused(std::move(refused)) {}
    // Port 0 lets the system pick a free one, so parallel runs do not collide; the test reads the
    // number back with serverPort().
    bool start() { return listen(QHostAddress::LocalHost, 0); }
    // One entry for each DATA command that was accepted; a refused recipient leaves none if the
    // client stops there.
    QList<QByteArray> messages;

protected:
    // The server runs in the test's own thread. It can answer only while events are processed, so
    // the code that sends has to keep an event loop going while it waits.
    void incomingConnection(qintptr descriptor) override
    {
        auto* socket = new QTcpSocket(this);
        socket->setSocketDescriptor(descriptor);
        // The buffer and the mode belong to one connection. They are shared pointers held by the
        // lambda, because this function returns long before the last line arrives.
        auto buffer = std::make_shared<QByteArray>();
        auto data = std::make_shared<bool>(false);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer, data] {
            *buffer += socket->readAll();
            int nl;
            // TCP may deliver half a line or several at once. Complete lines are taken off one by
            // one, and a remainder stays in the buffer for the next arrival.
            while ((nl = buffer->indexOf("\r\n")) >= 0) {
                const QByteArray line = buffer->left(nl);
                buffer->remove(0, nl + 2);
                // After DATA the lines are content and not commands, until a line with a single
                // dot ends the message; a word such as QUIT in the text must not close the
                // connection.
                if (*data) {
                    if (line == ".") {
                        *data = false;
                        socket->write("250 OK\r\n");
                    } else {
                        messages.last() += line + "\n";
                    }
                    continue;
                }
                // The reply depends on the first four letters alone. RCPT gets 550 for the refused
                // address and 250 otherwise, and commands not named here, MAIL among them, are
                // simply accepted.
                const QByteArray verb = line.left(4).toUpper();
                if (verb == "EHLO" || verb == "HELO")
                    socket->write("250 prova\r\n");
                else if (verb == "RCPT")
                    socket->write(line.contains(m_refused.toUtf8()) ? "550 utente sconosciuto\r\n" : "250 OK\r\n");
                else if (verb == "DATA") {
                    *data = true;
                    // The empty entry is added before a line of content comes, since the branch
                    // above appends to the last one.
                    messages << QByteArray();
                    socket->write("354 avanti\r\n");
                } else if (verb == "QUIT") {
                    socket->write("221 ciao\r\n");
                    socket->disconnectFromHost();
                } else
                    socket->write("250 OK\r\n");
            }
        });
        // In SMTP the server speaks first: the client waits for this greeting before it sends its
        // first command.
        socket->write("220 prova ESMTP\r\n");
    }

private:
    QString m_refused;
};

// Adds a way of payment collected by two receipt holders. Such a detail gives two rows in the
// notices' view, which is the case where an amount could be counted twice.
class AvvisoPagTest : public DistintaMandTest {
protected:
    void SetUp() override
    {
        DistintaMandTest::SetUp();
        setOption(S("ESERCORSO"), S("2031"));
        // a way of payment by receipt holders, two of them
        exec(S("INSERT INTO CFENTIPAGAMENTO (CODENTEPAG, DESENTEPAG) SELECT 'Q', 'Quietanza' WHERE NOT EXISTS "
               "(SELECT 1 FROM CFENTIPAGAMENTO WHERE CODENTEPAG = 'Q')"));
        insert(S("CFTIPIPAGAMENTO"), {{S("IDTIPOPAG"), 9901}, {S("DESTIPOPAG"), S("Quietanza diretta")}, {S("CODENTEPAG"), S("Q")}});
        // The way is number 91 of this creditor and not the default one, so a detail uses it only
        // when it names it.
        insert(S("CFANAGRCREDTIPIPAG"), {{S("IDCREDDEB"), subject.toLongLong()}, {S("NUMPAG"), 91}, {S("FLDEFAULT"), S("N")}, {S("IDTIPOPAG"), 9901}});
        for (const auto& [id, name] : {std::pair{1, "ROSSI"}, std::pair{2, "BIANCHI"}})
            insert(S("CFQUIETANZANTI"), {{S("IDCREDDEB"), subject.toLongLong()}, {S("NUMPAG"), 91}, {S("IDQUIET"), id}, {S("COGNOME"), S(name)},
                                         {S("NOME"), S("MARIO")}, {S("CODFISC"), S("RSSMRA80A01H501U")}});
    }
    void TearDown() override
    {
        // The notices are closed first, then the hooks of the mail dialog and the mail settings
        // are cleared, as they hold lambdas of a test that is over.
        notices.reset();
        TFormDlgMailAvvPag::SetDriver({});
        TFormDlgMailAvvPag::SetFileChooser({});
        shell::SetMailContext({});
        DistintaMandTest::TearDown();
    }
    // This version also takes the German text, stored in OPZIONE__1. It deletes and inserts
    // instead of updating, so it works whether or not the option was there, and reopens the data
    // set so that the forms see the new value.
    void setOption(const QString& name, const QString& value, const QString& german = QString())
    {
        exec(S("DELETE FROM CFOPZIONI WHERE DESOPZIONE = '%1'").arg(name));
        db::SqlRunner(body->connection()).exec(S("INSERT INTO CFOPZIONI (DESOPZIONE, OPZIONE, OPZIONE__1) VALUES (?, ?, ?)"), {name, value, german});
        options->close();
        options->open();
    }
    // an order of the year 2031 with its details: (amount, payment way or 0, creditor)
    void notice(qint64 id, qint64 number, const std::vector<std::tuple<qint64, int, QString>>& details)
    {
        // The head's amount is computed from the details, so the two cannot drift apart when a
        // test adds one.
        qint64 total = 0;
        for (const auto& d : details)
            total += std::get<0>(d);
        // The orders are already printed and in list 1; the test on the range of lists relies on
        // that number.
        insert(S("CFMANDATI"), {{S("IDMAND"), id}, {S("ESER"), 2031}, {S("NUMMAND"), number}, {S("DTAMAND"), S("2031-04-01")}, {S("IDIMP"), 9201},
                                {S("IDCAPITOLO"), 9101}, {S("IMPINI"), total}, {S("OGGETTO"), S("Fornitura %1").arg(number)}, {S("DTASTAMPA"), S("2031-04-02")},
                                {S("NUMDISTINTA"), 1}});
        int n = 0;
        // The details are numbered from 1 in the order given. Way 0 is stored as NULL, that is as
        // a detail without a way of payment, since 0 would look like a reference to one.
        for (const auto& [amount, way, creditor] : details)
            insert(S("CFDETTMANDATI"), {{S("IDMAND"), id}, {S("NUMDETTMAND"), ++n}, {S("IDIMP"), 9201}, {S("NUMDETTIMP"), 1}, {S("IMPINI"), amount},
                                        {S("IDCREDDEB"), creditor.toLongLong()}, {S("NUMPAG"), way ? QVariant(way) : QVariant()}});
    }
    // The form takes the revenue side's data sets for both kinds, so they are passed for the
    // payment orders too.
    CollectionNotices collections() const
    {
        return { entrata->CfReversali, entrata->DSReversali, entrata->CFTestata };
    }
    void open(const char* kind, const char* from, const char* to)
    {
        notices = std::make_unique<TFormStampaAvvisoPag>(L(kind), spese.get(), collections());
        notices->Setup(L("Avvisi"), L("ADMIN"));
        notices->FormShow();
        // The range is typed after FormShow, where the form sets its defaults and would overwrite
        // it.
        notices->EdtRevMandInizio->SetText(L(from));
        notices->EdtRevMandFine->SetText(L(to));
    }
    std::unique_ptr<TFormStampaAvvisoPag> notices;
};

TEST_F(AvvisoPagTest, TwoOrdersOfACreditorGiveOneNoticeCountingEachDetailOnce)
{
    // order A: 100 by two receipt holders and 50; order B: 30
    notice(9311, 11, {{10000, 91, subject}, {5000, 0, subject}});
    notice(9312, 12, {{3000, 0, subject}});
    open("M", "11", "12");
    std::shared_ptr<report::Document> doc = notices->Report();
    ASSERT_TRUE(doc) << lastText().toStdString();
    // The first detail counts twice for its two receipt holders, and the other two details once: 2
    // + 1 + 1 = 4 rows.
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM VWPRNAVVISIPAGAMENTO WHERE IDMAND IN (9311, 9312)")), L("4")) << "the first detail twice";
    const QString pdf = dir.filePath(L("avviso.pdf"));
    ASSERT_TRUE(report::exportPdf(*doc, pdf));
    const QString text = PdfText(pdf).simplified();
    // Both orders go to one creditor, so they share a single letter.
    EXPECT_EQ(doc->pageCount(), 1) << "one notice";
    // 100,00 + 50,00 + 30,00 = 180,00. Adding the rows of the view instead of the details would
    // give 280,00.
    for (const char* expected : {"Avviso di pagamento", "totale netto di euro €180,00", "Ordinativo : 11 del 01/04/2031", "Ordinativo : 12 del 01/04/2031",
                                 "Quietanzante: ROSSI MARIO", "Quietanzante: BIANCHI MARIO"})
        EXPECT_TRUE(text.contains(L(expected))) << expected << "\n" << text.toStdString();
    if (const QByteArray keep = qgetenv("CORVAN_KEEP_PDF"); !keep.isEmpty())
        QFile::copy(pdf, QString::fromLocal8Bit(keep) + L("/avvpag.pdf"));
    // a range of lists alone narrows nothing; both do
    notices->EdtDistInizio->SetText(L("5"));
    // The orders are in list 1, below the start of 5, so the print succeeds only because a start
    // without an end is ignored.
    ASSERT_TRUE(notices->Report());
    notices->EdtDistFine->SetText(L("6"));
    boxes.clear();
    // With both ends given the range 5 to 6 applies and leaves list 1 out.
    EXPECT_FALSE(notices->Report());
    EXPECT_EQ(lastText(), L("Dati non trovati"));
}

TEST_F(AvvisoPagTest, TheCollectionNoticesHaveNoListsNorEMail)
{
    open("I", "1", "9");
    EXPECT_EQ(notices->GBRevMand->title(), L(" Reversali "));
    // The lists and the e-mail belong to the payment orders; for collections their controls are
    // null, and a choice of order is there instead.
    EXPECT_TRUE(notices->GrpDistinte == nullptr && notices->BtnEMail == nullptr && notices->RGOrdRev != nullptr);
    EXPECT_EQ(notices->TemplateName(), L("RptAvvisoInc.rtm"));
}

TEST_F(AvvisoPagTest, ABilingualNoticeSpeaksBothLanguagesInTheOrderChosen)
{
    notice(9311, 11, {{10000, 0, subject}});
    exec(S("UPDATE CFMANDATI SET OGGETTO = 'Fornitura 11\u2021Lieferung 11' WHERE IDMAND = 9311"));
    // The session gets a language order in each case; whether the letter is in two languages is
    // decided by the option that the cases set or remove.
    session.setMultiLangOrd(S("0S1S----0"));
    setOption(S("NOMENTE"), S("Comune di Prova"), S("Gemeinde Probe"));
    // the letter's pairs, each language's line where the order of the languages puts it
    const auto letter = [](bool germanFirst) {
        // Each pair is one line of the letter in both languages, in the order in which the lines
        // stand on the page.
        const std::pair<const char*, const char*> pairs[] = {{"Comune di Prova", "Gemeinde Probe"}, {"Avviso di pagamento", "Zahlungsbescheid"},
                                                              {"Oggetto: Fornitura 11", "Betreff: Lieferung 11"}, {"Si comunica che", "Es wir mitgeteilt"},
                                                              {"Ordinativo : 11 del 01/04/2031", "Zahlungsanweisung : 11 vom 01/04/2031"},
                                                              {"Vi informiamo", "Wir teilen Ihnen mit"}};
        // The pairs are flattened into one sequence, the leading language first in each. The
        // search below needs this exact succession.
        QStringList out;
        for (const auto& [it, de] : pairs)
            out << L(germanFirst ? de : it) << L(germanFirst ? it : de);
        return out;
    };
    // A null language order means that the option is missing, not empty. On carbonless paper the
    // result is neither letter in full: the Italian title is expected, the German title and the
    // Italian name of the body are not.
    const struct {
        const char* what;
        const char* languages; // ORDCOLLANG, none in a one-language installation
        bool germanFirst, carbonless;
        QStringList inOrder, absent;
    } cases[] = {
        {"one language", nullptr, false, false, {L("Comune di Prova"), L("Avviso di pagamento"), L("Fornitura 11"), L("Si comunica che")},
         {L("Zahlungsbescheid"), L("Gemeinde Probe")}},
        {"Italiano/Tedesco", "0S1-----", false, false, letter(false), {}},
        {"Tedesco/Italiano", "0S1-----", true, false, letter(true), {}},
        {"carbonless paper", "0S1-----", true, true, {L("Avviso di pagamento"), L("Fornitura 11")}, {L("Zahlungsbescheid"), L("Comune di Prova")}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        if (k.languages)
            setOption(S("ORDCOLLANG"), S(k.languages));
        else
            exec(S("DELETE FROM CFOPZIONI WHERE DESOPZIONE = 'ORDCOLLANG'"));
        // Needed after the deletion, which bypasses setOption and so leaves the old value in the
        // open data set.
        options->close();
        options->open();
        open("M", "11", "11");
        // isHidden tells whether the bar itself was hidden; isVisible would be false in each case,
        // because the form is not on screen.
        EXPECT_EQ(!notices->ToolBarLang->isHidden(), k.languages != nullptr) << "the order of the languages is chosen where there are two";
        notices->SetGermanFirst(k.germanFirst);
        notices->CBStampaChimica->setChecked(k.carbonless);
        std::shared_ptr<report::Document> doc = notices->Report();
        ASSERT_TRUE(doc) << lastText().toStdString();
        // The slash in a case's name would be taken for a folder, so it is replaced before the
        // name is used for a file.
        if (const QByteArray keep = qgetenv("CORVAN_KEEP_PDF"); !keep.isEmpty())
            report::exportPdf(*doc, QString::fromLocal8Bit(keep) + L("/avvpag-%1.pdf").arg(L(k.what).replace(L("/"), L("-"))));
        // The text is taken from the document and not from a PDF, so its order is that of the
        // document and does not depend on how a tool reads the page.
        const QString text = doc->plainText().simplified();
        // Each text is searched from the end of the one before, so a text in the wrong place
        // counts as missing. After a miss the position stays, and the remaining texts are still
        // checked from there.
        qsizetype at = 0;
        for (const QString& e : k.inOrder) {
            const qsizetype found = text.indexOf(e, at);
            EXPECT_GE(found, 0) << e.toStdString() << " after " << at << "\n" << text.toStdString();
            at = found < 0 ? at : found + e.size();
        }
        for (const QString& e : k.absent)
            EXPECT_FALSE(text.contains(e)) << e.toStdString() << "\n" << text.toStdString();
    }
}

TEST_F(AvvisoPagTest, TheTemplateComesFromTheFolderOfItsLanguageOrThePersonalOneTicked)
{
    notice(9311, 11, {{10000, 0, subject}});
    QFile standard(CorvanPath(CORVAN_SOURCE_DIR, "/reports/Report/RptAvvisoPag.rtm"));
    ASSERT_TRUE(standard.open(QIODevice::ReadOnly));
    // The copies are made from the program's own template, so they print with the same data and
    // differ only in the title put in below.
    const QString model = QString::fromUtf8(standard.readAll());
    // The rows go from the plain case to the missing one. An office's folder stands in for the
    // personal one and is not searched in addition to it, and a personal copy counts only in the
    // language being printed.
    const struct {
        const char* what;
        const char* languages; // ORDCOLLANG, none in a one-language installation
        const char* office;    // CARTELLAPERS
        char language;
        QStringList folders;   // where a copy of the template lies
        bool personal;         // "Stampa Personalizzata" shown and ticked
        QString printed, cleared; // the folder printed from, and once the box is cleared
    } cases[] = {
        {"one language", nullptr, nullptr, '0', {L("Report"), L("Report__1")}, false, L("Report"), {}},
        {"one language, a personal copy", nullptr, nullptr, '0', {L("Report"), L("Report Pers")}, true, L("Report Pers"), L("Report")},
        {"one language, the office's personal folder", nullptr, "Ufficio", '0', {L("Report"), L("Report Pers"), L("Report Pers/Ufficio")}, true,
         L("Report Pers/Ufficio"), L("Report")},
        {"the office's folder without the copy", nullptr, "Ufficio", '0', {L("Report"), L("Report Pers")}, false, L("Report"), {}},
        {"bilingual, German", "0S1-----", nullptr, '1', {L("Report"), L("Report__0"), L("Report__1")}, false, L("Report__1"), {}},
        {"bilingual, German, a personal copy", "0S1-----", "Ufficio", '1', {L("Report__1"), L("Report__0 Pers/Ufficio"), L("Report__1 Pers/Ufficio")},
         true, L("Report__1 Pers/Ufficio"), L("Report__1")},
        {"bilingual, Italian: the German copy is not its own", "0S1-----", nullptr, '0', {L("Report__0"), L("Report__1 Pers")}, false, L("Report__0"),
         {}},
        {"bilingual, German missing: the Italian one", "0S1-----", nullptr, '1', {L("Report"), L("Report__0")}, false, L("Report__0"), {}},
        {"bilingual, German missing twice: the one-language one", "0S1-----", nullptr, '1', {L("Report")}, false, L("Report"), {}},
        {"missing everywhere", nullptr, nullptr, '0', {}, false, {}, {}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        // A new folder for each case, so no template of the case before can be found.
        QTemporaryDir program;
        for (const QString& folder : k.folders) {
            ASSERT_TRUE(QDir(program.path()).mkpath(folder));
            QFile copy(program.filePath(folder + L("/RptAvvisoPag.rtm")));
            ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
            // The title is replaced by the name of the folder, which makes the printed text itself
            // say where the template was taken from.
            copy.write(QString(model).replace(L("text=\"Avviso di pagamento\""), L("text=\"Modello [%1]\"").arg(folder)).toUtf8());
        }
        print::setProgramFolder(program.path());
        // The options are set or removed in each pass, because a value left by the case before
        // would change the search.
        for (const auto& [name, value] : {std::pair{"ORDCOLLANG", k.languages}, std::pair{"CARTELLAPERS", k.office}}) {
            if (value)
                setOption(S(name), S(value));
            else
                exec(S("DELETE FROM CFOPZIONI WHERE DESOPZIONE = '%1'").arg(S(name)));
        }
        options->close();
        options->open();
        notices = std::make_unique<TFormStampaAvvisoPag>(L("M"), spese.get(), collections());
        // The language has to be known before Setup and FormShow, where the form decides whether a
        // personal copy exists; this is why open() is not used here.
        notices->SetPrintLanguage(QLatin1Char(k.language));
        notices->Setup(L("Avvisi"), L("ADMIN"));
        notices->FormShow();
        notices->EdtRevMandInizio->SetText(L("11"));
        notices->EdtRevMandFine->SetText(L("11"));
        // The box is offered exactly where a personal copy is found, and it is then ticked from
        // the start.
        EXPECT_EQ(!notices->ToolBar1->isHidden(), k.personal);
        EXPECT_EQ(notices->ChkStpPers->isChecked(), k.personal);
        boxes.clear();
        std::shared_ptr<report::Document> doc = notices->Report();
        // An empty folder name marks the case without a template. The failure must also take away
        // the wait frame and the busy cursor, or the program would look blocked after the message.
        if (k.printed.isEmpty()) {
            EXPECT_FALSE(doc);
            EXPECT_EQ(lastText(), L("Modello di stampa non trovato: Report/RptAvvisoPag.rtm"));
            EXPECT_EQ(forms::CurrentWaitFrame(), nullptr) << "the wait frame is gone";
            EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the cursor is back";
            continue;
        }
        ASSERT_TRUE(doc) << lastText().toStdString();
        EXPECT_TRUE(doc->plainText().contains(L("Modello [%1]").arg(k.printed))) << doc->plainText().left(300).toStdString();
        // Clearing the box must lead back to the common template at the next print, without
        // opening the form again.
        if (!k.cleared.isEmpty()) {
            notices->ChkStpPers->setChecked(false);
            doc = notices->Report();
            ASSERT_TRUE(doc) << lastText().toStdString();
            EXPECT_TRUE(doc->plainText().contains(L("Modello [%1]").arg(k.cleared))) << doc->plainText().left(300).toStdString();
        }
    }
}

TEST_F(AvvisoPagTest, ThreeRecipientsTheSecondRefusedGiveTheLogOfEachSend)
{
    setOption(S("ORDCOLLANG"), S("0,1"));
    setOption(S("MAILAVVPAGOGGDEFAULT"), S("Avviso"), S("Bescheid"));
    setOption(S("MAILAVVPAGMSGDEFAULT"), S("Testo"), S("Text"));
    QStringList creditors;
    // Three creditors of the test's own, 99001 to 99003, with the orders 21 to 23 of 10,00, 20,00
    // and 30,00. They accept notices by e-mail, and their addresses differ so that the server can
    // refuse the second.
    for (int i = 1; i <= 3; ++i) {
        const qint64 id = 99000 + i;
        insert(S("CFANAGRCREDDEB"), {{S("IDCREDDEB"), id}, {S("FLCREDDEB"), S("C")}, {S("INDATTIVO"), S("S")}, {S("FLTIPOSOGG"), S("F")},
                                     {S("DENOMINAZIONE"), S("CREDITORE %1").arg(i)}, {S("EMAIL"), S("cred%1@dest.prova").arg(i)}, {S("FLAVVPAG"), S("S")}});
        notice(9320 + i, 20 + i, {{1000 * i, 0, QString::number(id)}});
        creditors << QString::number(id);
    }
    // one who takes no e-mail is no recipient
    notice(9330, 30, {{500, 0, subject}});
    // Order 30, just added, lies inside the range opened below, so its absence among the
    // recipients can only be due to its creditor.
    RefusingSmtpServer server(S("cred2@dest.prova"));
    ASSERT_TRUE(server.start());
    std::map<QString, QString> mail{{S("SMTPSERVER"), S("127.0.0.1")}, {S("SMTPPORT"), QString::number(server.serverPort())},
                                    {S("SMTPEMAILMITT"), S("ragioneria@comune.prova")}, {S("SMTPAUTENTICA"), S("0")}};
    shell::MailContext context;
    // The names are looked up in capitals, and an unknown one gives an empty text. The map is
    // copied into the lambda, which stays registered beyond this statement.
    context.option = [mail](const QString& name) { return mail.count(name.toUpper()) ? mail.at(name.toUpper()) : QString(); };
    context.userMailId = [] { return QString(); };
    context.userMailPassword = [] { return QString(); };
    // Long enough for a slow machine, but finite, so a server that does not answer ends in an
    // error and not in a test that hangs.
    context.responseTimeoutMs = 15000;
    shell::SetMailContext(context);
    open("M", "21", "30");

    // The third case selects nobody: the dialog has to ask for a recipient, and nothing may reach
    // the server.
    const struct {
        bool germanFirst, choose;
        const char* subject;
    } cases[] = {{false, true, "Avviso/Bescheid"}, {true, true, "Bescheid/Avviso"}, {false, false, nullptr}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.germanFirst);
        server.messages.clear();
        boxes.clear();
        QStringList log;
        QString attachment;
        int recipients = 0;
        TFormDlgMailAvvPag::SetFileChooser([&](QWidget*, const QString& proposed) {
            EXPECT_EQ(proposed, L("MailLog.Txt"));
            return dir.filePath(proposed);
        });
        // The driver plays the user inside the dialog: it sets the order of the languages,
        // selects, sends, and saves the log. What is needed afterwards is copied out, because the
        // dialog is gone when EMail() returns.
        TFormDlgMailAvvPag::SetDriver([&](TFormDlgMailAvvPag& d) {
            recipients = d.DBTreeCred->topLevelItemCount();
            // Noted while the dialog is open; later the path is used to show that the file has
            // been deleted.
            attachment = d.AttachmentPath();
            d.SetGermanFirst(k.germanFirst);
            if (k.choose)
                d.SelezionaTutti();
            d.Conferma();
            if (k.choose && d.SalvaRapporto()) {
                QFile f(dir.filePath(L("MailLog.Txt")));
                f.open(QIODevice::ReadOnly);
                QString text = QString::fromUtf8(f.readAll());
                // The file may end with a line break, which split would turn into an additional
                // empty line and so spoil the count of five.
                if (text.endsWith(QLatin1Char('\n')))
                    text.chop(1);
                log = text.split(QLatin1Char('\n'));
            }
        });
        notices->EMail();
        EXPECT_EQ(recipients, 3);
        if (!k.subject) {
            EXPECT_EQ(lastText(), L("Selezionare almeno un destinatario"));
            EXPECT_TRUE(server.messages.isEmpty());
            continue;
        }
        // Two heading lines and one for each of the three recipients; the failure of the second
        // must not stop the third.
        ASSERT_EQ(log.size(), 5) << log.join(L("\n")).toStdString();
        EXPECT_EQ(log.at(0), L(" Avvisi di pagamento relativi a :"));
        EXPECT_EQ(log.at(1), L("Esercizio = 2031 da Mandato 21 a mandato 30"));
        EXPECT_EQ(log.at(2), L("Creditore : %1 - CREDITORE 1 - Invio riuscito a cred1@dest.prova").arg(creditors[0]));
        EXPECT_TRUE(log.at(3).startsWith(L("Creditore : %1 - CREDITORE 2 - Invio non riuscito a cred2@dest.prova riscontrato errore : ").arg(creditors[1])))
            << log.at(3).toStdString();
        // The text of the error comes from the mail code and is not fixed here; the line just has
        // to be longer than its fixed part, so that some reason is given.
        EXPECT_GT(log.at(3).size(), L("Creditore : 99002 - CREDITORE 2 - Invio non riuscito a cred2@dest.prova riscontrato errore : ").size());
        EXPECT_EQ(log.at(4), L("Creditore : %1 - CREDITORE 3 - Invio riuscito a cred3@dest.prova").arg(creditors[2]));
        // The refused recipient never reaches DATA, so the server holds the messages of the first
        // and the third.
        ASSERT_EQ(server.messages.size(), 2);
        for (const QByteArray& m : server.messages) {
            EXPECT_TRUE(m.contains(k.subject)) << m.left(400).toStdString();
            EXPECT_TRUE(m.contains("avvpag.pdf"));
        }
        EXPECT_FALSE(attachment.isEmpty());
        // The attachment is a temporary file with a creditor's data: it must be gone after the
        // dialog and must have been in the session's folder while it lasted.
        EXPECT_FALSE(QFileInfo::exists(attachment)) << "the attachment is gone";
        EXPECT_TRUE(attachment.startsWith(corvan::SessionTempFolder())) << "in the session's own folder";
    }

    // a recipient whose notice has lost its rows gets no message and is logged as failed
    QStringList log;
    TFormDlgMailAvvPag::SetDriver([&](TFormDlgMailAvvPag& d) {
        // The order is annulled after the recipients were listed and before the sending, so the
        // third creditor is still selected but has no notice to print.
        exec(S("UPDATE CFMANDATI SET DTAANN = '2031-05-01' WHERE IDMAND = 9323"));
        d.SelezionaTutti();
        boxes.clear();
        d.Conferma();
        // "Dati non trovati" normally comes as a message box; in the loop over the recipients it
        // must go to the log, or a user would have to answer a box for each failure.
        EXPECT_EQ(boxes.count(), 0) << "no box in the loop";
        // This time the log is read from the dialog's own box and not from the saved file.
        log = d.MLog->toPlainText().split(QLatin1Char('\n'));
    });
    server.messages.clear();
    notices->EMail();
    ASSERT_EQ(log.size(), 5);
    EXPECT_EQ(log.at(4), L("Creditore : %1 - CREDITORE 3 - Invio non riuscito a cred3@dest.prova riscontrato errore : Dati non trovati").arg(creditors[2]));
    // One message remains: the second recipient is refused by the server as before, and for the
    // third nothing is sent.
    EXPECT_EQ(server.messages.size(), 1);
}
