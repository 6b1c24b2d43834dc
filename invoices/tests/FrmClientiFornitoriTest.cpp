// The customers and suppliers communication, opened from the menu: the list generated from the
// invoices, the document rows of each page with their types, the checks of a VAT number and a fiscal
// code, the header saved under its lock without a subject, and the two files written and read back
// byte for byte and record by record.

#include "VatMiscFixture.h"
#include "VatTablesFixture.h"

#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraQuery.h"
#include "base/SaveFileDialog.h"
#include "core/table/DataSetHelpers.h"
#include "creditors/FramCredDeb.h"
#include "database/invoices/CommunicationLayouts.h"
#include "database/treasury/TreasuryDatabase.h"
#include "invoices/DMClientiFornitori.h"
#include "invoices/FrmClientiFornitori.h"
#include "invoices/FrmExpTracIVA.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolBox>
#include <QToolButton>
#include "testing/DemoRows.h"

using namespace corvan;
using corvan::invoices::TFormClientiFornitori;
using corvan::invoices::TFormExpTracIVA;

namespace {

// Every test starts from three invoices of 2026 held by one creditor; generate() or the form
// itself turns them into the communication's list. The save dialog is replaced by a chooser that
// records the name proposed and answers with the path in chosen, so a test sets chosen before it
// clicks an export button. Staging swaps the server function that prepares the lines of a file,
// which lets a test fix the exact text to be written.
class FrmClientiFornitoriTest : public corvan::invoices::testing::VatMiscTest {
protected:
    static void SetUpTestSuite()
    {
        // A static method of the same name hides the base's, so the base's has to be called
        // explicitly before the treasury functions are added.
        VatMiscTest::SetUpTestSuite();
        db::RegisterTreasuryDatabase();
    }
    void SetUp() override
    {
        VatMiscTest::SetUp();
        // the invoices of the year are these alone
        corvan::testing::ClearDemoInvoices(body->connection());
        // Whichever creditor has a VAT number will do. The id is kept as text because the tests
        // also type it into the subject's edit.
        creditor = value(S("SELECT MIN(IDCREDDEB) FROM CFANAGRCREDDEB WHERE PARTIVA IS NOT NULL"));
        // Amounts are in cents: 10000 and 2200 are 100,00 plus 22% tax. The two sales, one of them
        // negative, and the purchase give the FE, NE and FR rows the tests look for; no invoice
        // gives an NR.
        invoice(1, "V", 2, "2026-02-10", 10000, 2200);
        invoice(2, "V", 7, "2026-03-10", -5000, -1100);
        invoice(3, "A", 1, "2026-04-10", 20000, 4400);
        // The chooser captures this, so it must not outlive the fixture; TearDown removes it.
        corvan::forms::SetSaveFileChooser(
            [this](QWidget*, const QString&, const QString& proposed, const QString&) {
                proposals << proposed;
                return chosen;
            });
        chosen = dir.filePath(S("Spesometro.txt"));
    }
    void TearDown() override
    {
        // Removed before the base is torn down, while the fixture the chooser points to still
        // exists.
        corvan::forms::SetSaveFileChooser({});
        VatMiscTest::TearDown();
    }
    void invoice(qint64 id, const char* side, int type, const char* date, qint64 taxable, qint64 tax)
    {
        // Ids are moved up by 8000 and the number follows the short id, so invoice 1 is stored as
        // 8001 with number N1. Sales go to VAT section 2 and purchases to section 1; the same date
        // serves for registration and document.
        insert(S("CIFATTURE"), {{S("IDFATT"), 8000 + id}, {S("FLACQVEN"), S(side)}, {S("IDTIPDOC"), type}, {S("IDCREDDEB"), creditor},
                                {S("DTAREG"), S(date)}, {S("DTAFAT"), S(date)}, {S("NUMFAT"), S("N%1").arg(id)}, {S("ESER"), 2026},
                                {S("IDSEZIVA"), S(side) == QLatin1String("V") ? 2 : 1}});
        // One line per invoice, at rate 22 whatever the amounts passed.
        insert(S("CIFATTALIQ"), {{S("IDFATT"), 8000 + id}, {S("IDALIQ"), 22}, {S("IMPONIBILE"), taxable}, {S("IMPOSTA"), tax}});
    }
    void generate()
    {
        // Calls the server function directly, for the tests that need the list but not the dialog
        // that asks for its year. The result 1 means success; otherwise the server's diagnostic is
        // printed.
        const db::CallResult r = call(S("pkElencoCliForn"), S("fnGeneraEleCliForn"), {S("2026"), body->sessionText(), S("?")});
        ASSERT_EQ(r.result, 1) << r.errDiag.toStdString();
    }
    QByteArray bytes(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }
    // A staging function replaced for one test by one that stages the lines given.
    struct Staging {
        Staging(const char* fn, const char* kind, QList<QString> lines)
        {
            // A copy of the whole function is kept, because the destructor needs its
            // implementation after the replacement has taken its place. The function has to be
            // registered already.
            saved = *db::FindFunction(S("pkElencoCliForn"), S(fn));
            // The replacement keeps the package, name and parameters, so the form calls it without
            // noticing. The lines are captured by value; kind is only a pointer and has to stay
            // valid, as the literals passed here do.
            db::ReplaceFunction(saved.package, saved.name, saved.params, [kind, lines](db::CallContext& c) {
                // The session's earlier lines go first, so staging twice gives the same lines and
                // not a double set. Other sessions' lines are left alone.
                c.sql().exec(S("DELETE FROM CTTRACCIATI WHERE CODSES = ?"), {c.sessionCode()});
                for (int i = 0; i < lines.size(); ++i)
                    c.sql().exec(S("INSERT INTO CTTRACCIATI (CODSES, INDTRAC, NUM, NUMDETT, CODORD, TRACCIATO) VALUES (?, ?, ?, 0, 0, ?)"),
                                 {c.sessionCode(), S(kind), i + 1, lines.at(i)});
                // 1 is the result that callers take as success.
                return 1;
            });
        }
        // Puts the original back at the end of the scope, also when an ASSERT leaves the test
        // early.
        ~Staging() { db::ReplaceFunction(saved.package, saved.name, saved.params, saved.impl); }
        db::StoredFunction saved;
    };

    QString creditor;
    QTemporaryDir dir;
    // The path the chooser answers with, read at the moment of asking, so a test can change it
    // between two exports.
    QString chosen;
    // The names proposed by the form, oldest first.
    QStringList proposals;
};

TEST_F(FrmClientiFornitoriTest, WithoutAHeaderTheSpecialFunctionsOpenAndGeneratingTheListShowsItsYear)
{
    run<TFormClientiFornitori>("ELECLIFORN", S("11111"), [&](TFormClientiFornitori& f) {
        EXPECT_EQ(f.Mode(), S("VISTE"));
        // No list has been generated yet, so there is no year to choose and the form opens on the
        // special functions.
        EXPECT_EQ(f.MainBar->currentIndex(), 1) << "Funzioni Speciali";
        EXPECT_EQ(f.DBEser->count(), 0);
        EXPECT_TRUE(f.BtnExportElenco->isVisibleTo(&f) || f.BtnExportElenco->parentWidget() == f.BtnContabMan->parentWidget());
        bool asked = false;
        // Set before the click on BtnContabMan, because that click opens the dialog and runs the
        // driver before it returns.
        corvan::invoices::SetVatFormDriver([&](QDialog& d) {
            auto* dialog = qobject_cast<TFormExpTracIVA*>(&d);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->windowTitle(), S("Spesometro"));
            EXPECT_EQ(dialog->LblTitolo->text(), S("GENERAZIONE DELL'ELENCO DEI DOCUMENTI"));
            // findText gives -1 when the year is missing; the ASSERT stops the driver before an
            // invalid index is selected.
            const int at = dialog->DBEser->findText(S("2026"));
            ASSERT_GE(at, 0);
            dialog->DBEser->setCurrentIndex(at);
            // The answer is queued first, since the question comes up during the click that
            // follows.
            boxes.push(ResultYes);
            dialog->BtnConferma->click();
            asked = true;
        });
        f.BtnContabMan->click();
        // Without this check a dialog that never opened would skip every expectation in the driver
        // unnoticed.
        ASSERT_TRUE(asked);
        ASSERT_GE(boxes.count(), 2);
        // The question is the last box but one and the success message the last; with two boxes
        // they are at 0 and 1.
        EXPECT_EQ(boxes.boxes().at(boxes.count() - 2).text,
                  S("Attenzione! Si sta per generare un nuovo elenco. Tutti i dati presenti per l'annualità verranno eliminati.\n\r"
                    "Sicuri di voler continuare?"));
        EXPECT_EQ(lastText(), S("Elenco dei Clienti/Fornitori generato con successo."));
        // The form has picked up the new header by itself, both in the year's combo and in the
        // header's dataset.
        EXPECT_EQ(f.DBEser->currentText(), S("2026"));
        EXPECT_EQ(table::Field(f.DM()->CTComPolRecAB, "CODANNORIF"), S("2026"));
    });
}

TEST_F(FrmClientiFornitoriTest, EachPageKeepsItsOwnDocumentTypesAndTheChecksReportEveryOutcome)
{
    generate();
    run<TFormClientiFornitori>("ELECLIFORN", S("11111"), [&](TFormClientiFornitori& f) {
        // With a header present the form opens on the first page, not on the special functions.
        EXPECT_EQ(f.MainBar->currentIndex(), 0);
        // every type of the year marks its section
        for (const char* q : {"FE", "NE", "FR"})
            EXPECT_TRUE(f.Quadri.value(S(q))->isChecked()) << q;
        EXPECT_FALSE(f.Quadri.value(S("NR"))->isChecked());
        EXPECT_FALSE(f.BtnInserimento->isEnabled()) << "no insertion on the header";
        f.PCDettagli->setCurrentIndex(1);
        EXPECT_TRUE(f.PnlCampi->isVisibleTo(&f));
        // The two sales, FE and NE; the purchase belongs to the page of received documents.
        EXPECT_EQ(f.DM()->CTClienti->fetchedRecordCount() + 0, 2);
        f.BtnInserimento->click();
        ASSERT_EQ(f.Mode(), S("INSERIMENTO"));
        // Insertion on the customers' page proposes FE.
        EXPECT_EQ(TFormClientiFornitori::TipoCampoCode(f.CBTipoCampo->currentIndex()), S("FE"));
        EXPECT_FALSE(f.PCDettagli->isTabVisible(0)) << "only the active page shows";
        f.CBTipoCampo->setCurrentIndex(0); // FR
        EXPECT_EQ(lastText(), S("Tipo documento non consentito in questa scheda"));
        // The refused choice does not stay selected: the combo goes back to the type it had.
        EXPECT_EQ(TFormClientiFornitori::TipoCampoCode(f.CBTipoCampo->currentIndex()), S("FE"));
        // no subject: refused, mode and values kept
        f.EdtNumFat->SetText(S("F/77"));
        f.BtnConferma->click();
        EXPECT_EQ(lastText(), S("Campi obbligatori non inseriti o errati"));
        EXPECT_EQ(f.Mode(), S("INSERIMENTO"));
        EXPECT_EQ(f.EdtNumFat->GetText(), S("F/77"));
        // the VAT number check answers correct and wrong numbers alike; an empty edit asks nothing
        const int before = boxes.count();
        // The count taken just before shows that an empty number raises no box at all.
        f.EdtParIva->SetText(QString());
        f.BtnControlloPIClienti->click();
        EXPECT_EQ(boxes.count(), before);
        // The numbers differ only in the check digit. For 1234567890 the digits in odd places add
        // up to 25 and the doubled ones in even places, less 9 when above 9, to 22; 47 needs 3 to
        // reach 50, so 3 is right and 4 is wrong.
        const std::pair<const char*, const char*> vat[] = {{"12345678903", "Partita Iva formalmente corretta."},
                                                           {"12345678904", "Partita IVA non corretta: il codice di controllo non corrisponde."}};
        for (const auto& [number, message] : vat) {
            f.EdtParIva->SetText(S(number));
            f.BtnControlloPIClienti->click();
            EXPECT_EQ(lastText(), S(message));
            // The icon is the warning one for the correct number too, so it cannot be used to tell
            // the outcomes apart.
            EXPECT_EQ(boxes.boxes().last().icon, int(IconWarning));
        }
        // Typed in lower case on purpose: the check accepts it all the same.
        f.EdtCodFis->SetText(S("rssmra80a01h501u"));
        f.BtnControlloCFClienti->click();
        EXPECT_EQ(lastText(), S("Codice Fiscale formalmente corretto."));
        // Subject, date and amount complete the row refused above; the number F/77 is still there
        // from the first attempt.
        f.FramCliente->EdtIdCredDeb->SetText(creditor);
        f.EdtDataReg->SetText(S("15/03/2026"));
        f.Imponibile->SetText(S("50,00"));
        f.BtnConferma->click();
        EXPECT_EQ(f.Mode(), S("VISTE")) << lastText().toStdString();
        EXPECT_EQ(table::Field(f.DM()->CTClienti, "NUMFAT"), S("F/77")) << "the new row is the current one";
        // received documents: no fiscal code nor number, sent empty
        f.PCDettagli->setCurrentIndex(2);
        f.BtnInserimento->click();
        EXPECT_EQ(TFormClientiFornitori::TipoCampoCode(f.CBTipoCampo->currentIndex()), S("FR"));
        EXPECT_FALSE(f.EdtCodFis->isVisibleTo(&f));
        EXPECT_FALSE(f.EdtNumFat->isVisibleTo(&f));
        EXPECT_TRUE(f.CBRevCharge->isVisibleTo(&f));
        // The mirror of the check on the other page: FE is refused here and FR comes back.
        f.CBTipoCampo->setCurrentIndex(2); // FE
        EXPECT_EQ(lastText(), S("Tipo documento non consentito in questa scheda"));
        EXPECT_EQ(TFormClientiFornitori::TipoCampoCode(f.CBTipoCampo->currentIndex()), S("FR"));
        f.FramCliente->EdtIdCredDeb->SetText(creditor);
        // The edit is hidden on this page but can still hold a text. Filling it proves that the
        // save sends the fiscal code empty and not whatever the edit contains.
        f.EdtCodFis->SetText(S("RSSMRA80A01H501U"));
        f.BtnConferma->click();
        EXPECT_EQ(f.Mode(), S("VISTE")) << lastText().toStdString();
    });
    // Two rows: the one generated from the purchase invoice and the one just inserted, both
    // without fiscal code and number.
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CTELECLIFORN WHERE TIPOCAMPO = 'FR' AND CODFISC IS NULL AND NUMFAT IS NULL")), S("2"));
    // The 50,00 typed is stored in cents.
    EXPECT_EQ(value(S("SELECT IMPONIBILE FROM CTELECLIFORN WHERE NUMFAT = 'F/77'")), S("5000"));
}

TEST_F(FrmClientiFornitoriTest, TheHeaderIsSavedUnderItsLockWithoutASubjectAndAnotherSessionsLockIsRefused)
{
    generate();
    run<TFormClientiFornitori>("ELECLIFORN", S("11111"), [&](TFormClientiFornitori& f) {
        f.BtnModifica->click();
        ASSERT_EQ(f.Mode(), S("MODIFICA")) << lastText().toStdString();
        // Modifica takes the lock on the header before the form enters the mode.
        EXPECT_EQ(locks("CTCOMPOLRECAB"), 1);
        // Annullamento with both protocols empty: both messages in one box, the second after three blanks
        f.RGFlagTipoCom->ItemButton(2)->click();
        EXPECT_EQ(lastText(), S("Inserire il valore del \"Protocollo della comunicazione da sostituire o annullare\".   "
                                "Inserire il valore del \"Protocollo documento da sostituire o da annullare\"."));
        // HeaderControl finds a control by the name of its column; the cast holds for columns
        // shown in an edit, such as this one.
        static_cast<controls::TCVEdit*>(f.HeaderControl(S("CODPROTCOMSOSTANN")))->SetText(S("12345678901234567"));
        f.RGFlagTipoCom->ItemButton(1)->click();
        // With the first protocol given only the second message is left, but the three blanks that
        // part the two are still put in front of it.
        EXPECT_EQ(lastText(), S("   Inserire il valore del \"Protocollo documento da sostituire o da annullare\"."));
        static_cast<controls::TCVEdit*>(f.HeaderControl(S("DESDENOMINAZIONE")))->SetText(S("Comune di Prova"));
        {
            // The inner block limits the refusal to one Conferma, so the next one reaches the real
            // function.
            corvan::invoices::testing::RefusingFunction refused("pkElencoCliForn", "fnCTComPolRecABInsUpd", "Intestazione non valida");
            f.BtnConferma->click();
            // After a refusal the form stays in modification and keeps the text typed, ready for
            // another attempt.
            EXPECT_EQ(f.Mode(), S("MODIFICA"));
            EXPECT_EQ(static_cast<controls::TCVEdit*>(f.HeaderControl(S("DESDENOMINAZIONE")))->GetText(), S("Comune di Prova"));
        }
        f.BtnConferma->click();
        EXPECT_EQ(f.Mode(), S("VISTE")) << lastText().toStdString();
        EXPECT_EQ(f.RGTipoContribuente->ItemIndex(), 1);
    });
    // The flags stand for ordinary, substitute and cancelling, in that order. The second button
    // was the last one clicked, so only the middle flag is set: 010.
    EXPECT_EQ(value(S("SELECT '' || INDCOMORD || INDCOMSOST || INDCOMANN || ' ' || DESDENOMINAZIONE FROM CTCOMPOLRECAB")), S("010 Comune di Prova"));
    // Saving has given the lock back, which the other session needs for the call below.
    EXPECT_EQ(locks("CTCOMPOLRECAB"), 0);
    const qint64 other = otherSession();
    // The other session locks the header with the timestamp as it is now. It is read after the
    // save and not remembered from before.
    ASSERT_EQ(call(S("pkElencoCliForn"), S("fnCTComPolRecABRLkDph"),
                   {S("2026"), QString::number(other), value(S("SELECT TMSLOCK FROM CTCOMPOLRECAB")), S("?")})
                  .result,
              1);
    run<TFormClientiFornitori>("ELECLIFORN", S("11111"), [&](TFormClientiFornitori& f) {
        f.BtnModifica->click();
        // The form does not enter modification when the lock is refused, and the box names the
        // holder by machine or by user.
        EXPECT_EQ(f.Mode(), S("VISTE"));
        EXPECT_TRUE(lastText().contains(S("ALTRO-PC")) || lastText().contains(S("ADMIN"))) << lastText().toStdString();
    });
}

TEST_F(FrmClientiFornitoriTest, TheCommunicationFileIsWrittenAsStagedWithItsKindFromTheHeader)
{
    generate();
    // The header is made a substitute one directly in the table, with both protocols filled,
    // before the form reads it.
    exec(S("UPDATE CTCOMPOLRECAB SET INDCOMORD = 0, INDCOMSOST = 1, CODPROTCOMSOSTANN = '1', CODPROTDOCSOSTANN = '2'"));
    run<TFormClientiFornitori>("ELECLIFORN", S("11111"), [&](TFormClientiFornitori& f) {
        EXPECT_EQ(f.RGFlagTipoCom->ItemIndex(), 1) << "Sostitutiva";
        f.BtnExport->click();
        EXPECT_EQ(lastText(), S("Creazione del tracciato completata."));
        EXPECT_EQ(proposals.last(), S("Spesometro.txt"));
        // Each record ends in CR LF, so splitting on LF leaves an empty piece after the last one:
        // 1 + 1 + 2 + 1 + 3 + 1 = 9 records and 10 pieces.
        const QList<QByteArray> lines = bytes(chosen).split('\n');
        ASSERT_EQ(lines.size(), 10) << "A, B, 2 C, 1 D, 3 E, Z and the end";
        EXPECT_TRUE(lines.last().isEmpty());
        // The bound leaves out that empty last piece.
        for (int i = 0; i + 1 < lines.size(); ++i) {
            ASSERT_TRUE(lines.at(i).endsWith('\r'));
            // The CR goes with chopped(1). Latin-1 maps one byte to one character, so the
            // positions in the line are those in the file.
            const QString line = QString::fromLatin1(lines.at(i).chopped(1));
            // The first letter of a record selects the layout it is checked against; an empty
            // answer means nothing wrong was found.
            EXPECT_EQ(db::CheckRecord(db::CommunicationRecord(line.at(0).toLatin1()), line), QString()) << i;
        }
        // The second line is the B record. Counting from zero, its characters 25 to 27 hold the
        // three kind flags, in the same order as the header's columns.
        EXPECT_EQ(QString::fromLatin1(lines.at(1)).mid(25, 3), S("010")) << "Sostitutiva is not Ordinaria";
        // cents reads any whole number from a query; here it is a plain count.
        EXPECT_EQ(cents(S("SELECT COUNT(*) FROM CTTRACCIATI WHERE CODSES = ?"), { body->sessionCode() }), 0)
            << "written, the communication's lines go: a 770 file made next would meet them";
        // a line with trailing blanks keeps them; a refused overwrite writes nothing
        Staging staged("fnTracciatoComPol", "AS", {S("X  ")});
        // The file written above exists by now, so this export asks before overwriting. The answer
        // must be queued ahead of the click.
        boxes.push(ResultNo);
        f.BtnExport->click();
        EXPECT_TRUE(lastText().contains(S("esiste già. Sovrascrivere?")));
        boxes.push(ResultYes);
        f.BtnExport->click();
        // Five bytes: the letter, its two blanks, CR and LF. The longer file from before is
        // replaced as a whole and leaves no remains.
        EXPECT_EQ(bytes(chosen), QByteArray("X  \r\n"));
        // a write that fails names the path and the reason
        chosen = dir.filePath(S("manca/Spesometro.txt"));
        // The folder in the new path was never created, so opening the file fails. No answer is
        // queued, since there is no file to overwrite.
        f.BtnExport->click();
        EXPECT_EQ(boxes.boxes().last().icon, int(IconError));
        EXPECT_TRUE(lastText().contains(chosen)) << lastText().toStdString();
        // One line and not several, because each staging deletes the session's lines before adding
        // its own.
        EXPECT_EQ(cents(S("SELECT COUNT(*) FROM CTTRACCIATI WHERE CODSES = ?"), {body->sessionCode()}), 1) << "the staged line stays";
    });
}

TEST_F(FrmClientiFornitoriTest, TheListFileIsExportedRightTrimmedAndItsLinesGoWithTheDialog)
{
    // A list row for 2015 is added by hand and none is generated for 2026, so 2015 is the year the
    // dialog comes up with.
    insert(S("CTELECLIFORN"), {{S("ESER"), 2015}, {S("PRG"), 1}, {S("TIPOCAMPO"), S("FE")}, {S("IDCREDDEB"), creditor}});
    const qint64 other = otherSession();
    // The line has the same kind E as those staged below, so only the session code sets it apart
    // when lines are deleted.
    exec(S("INSERT INTO CTTRACCIATI (CODSES, INDTRAC, NUM, NUMDETT, CODORD, TRACCIATO) VALUES (?, 'E', 1, 0, 0, 'altrui')"), {other});
    // Each call opens and closes the form once with its own lines and file name. Staging is
    // declared before the run and therefore stays in force until the form has closed.
    const auto exportWith = [&](const QList<QString>& lines, const char* file) {
        Staging staged("fnTracEleCliForn", "E", lines);
        chosen = dir.filePath(S(file));
        run<TFormClientiFornitori>("ELECLIFORN", S("11111"), [&](TFormClientiFornitori& f) {
            corvan::invoices::SetVatFormDriver([&](QDialog& d) {
                auto* dialog = qobject_cast<TFormExpTracIVA*>(&d);
                ASSERT_NE(dialog, nullptr);
                EXPECT_EQ(dialog->LblTitolo->text(), S("ESPORTAZIONE SU FILE DI TESTO DEL TRACCIATO"));
                EXPECT_EQ(dialog->DBEser->currentText(), S("2015"));
                dialog->BtnConferma->click();
                // Read right after the click, while the driver still holds the dialog: a completed
                // export accepts it without a further step.
                EXPECT_EQ(dialog->result(), int(QDialog::Accepted)) << "it closes once written";
            });
            f.BtnExportElenco->click();
        });
    };
    exportWith({S("A  "), S("B")}, "uno.ECF");
    // The name proposed carries the year chosen in the dialog, while the file goes to the path the
    // chooser answered with.
    EXPECT_EQ(proposals.last(), S("ElencoClientiFornitori2015.ECF"));
    // A, CR, LF, B, CR, LF: the two blanks after A are gone, whereas the communication's file
    // keeps them.
    EXPECT_EQ(bytes(dir.filePath(S("uno.ECF"))), QByteArray("\x41\x0D\x0A\x42\x0D\x0A"));
    EXPECT_EQ(lastText(), S("Esportazione completata"));
    exportWith({}, "vuoto.ECF");
    EXPECT_EQ(bytes(dir.filePath(S("vuoto.ECF"))), QByteArray());
    EXPECT_EQ(lastText(), S("Esportazione completata"));
    EXPECT_EQ(cents(S("SELECT COUNT(*) FROM CTTRACCIATI WHERE CODSES = ?"), {body->sessionCode()}), 0) << "closing deletes the session's lines";
    EXPECT_EQ(cents(S("SELECT COUNT(*) FROM CTTRACCIATI WHERE CODSES = ?"), {other}), 1) << "and only those";
}

TEST_F(FrmClientiFornitoriTest, TenThousandDocumentsAreWrittenAndReadBackEachLineValid)
{
    generate();
    // The recursive query counts from 1 to 10000. Even numbers become FE and odd ones FR, 5000
    // each, with PRG from 101 to 10100 to stay clear of the generated rows. The taxable amount is
    // i * 100 cents and the tax i * 22, so row 50 has 50,00 and 11,00.
    exec(S("INSERT INTO CTELECLIFORN (ESER, PRG, TIPOCAMPO, IDCREDDEB, PARTIVA, DTAFAT, DTAREG, NUMFAT, IMPONIBILE, IMPOSTA, "
           "CBDOCRIEP, CBIVANOFATT, CBREVCHARGE, CBAUTOFAT) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000) "
           "SELECT 2026, 100 + i, CASE WHEN i % 2 = 0 THEN 'FE' ELSE 'FR' END, ?, '01234567890', '2026-03-05', '2026-03-06', 'F' || i, "
           "i * 100, i * 22, 0, 0, 0, 0 FROM n"),
         {creditor.toLongLong()});
    run<TFormClientiFornitori>("ELECLIFORN", S("11111"), [&](TFormClientiFornitori& f) {
        f.BtnExport->click();
        EXPECT_EQ(lastText(), S("Creazione del tracciato completata."));
    });
    const QList<QByteArray> lines = bytes(chosen).split('\n');
    // One A, one B, the 10000 documents plus the 3 generated from the invoices, three E, one Z and
    // the empty piece after the last line end.
    ASSERT_EQ(lines.size(), 1 + 1 + 10003 + 3 + 1 + 1);
    int documents = 0;
    for (int i = 0; i + 1 < lines.size(); ++i) {
        const QString line = QString::fromLatin1(lines.at(i).chopped(1));
        const QString wrong = db::CheckRecord(db::CommunicationRecord(line.at(0).toLatin1()), line);
        // ASSERT stops at the first wrong line, which spares thousands of repeated failures. The
        // number printed counts from 1.
        ASSERT_EQ(wrong, QString()) << "line " << i + 1;
        // Adds 1 for each C or D record, the two kinds that carry a document.
        documents += line.at(0) == QLatin1Char('C') || line.at(0) == QLatin1Char('D');
    }
    EXPECT_EQ(documents, 10003);
}

} // namespace
