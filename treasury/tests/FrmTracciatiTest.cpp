// The budget's data file forms opened through the menu's open procedures on the budget of 2031 of
// BudgetFilesFixture.h, worked on 15/05/2031: the files written byte for byte as the layouts give them,
// the choices each form proposes, "Dati errati o incompleti" for a range that cannot be sent, the
// overwrite question, the messages joined from their pieces, and failed writes that keep the form open
// with the staged lines.

#include "values/TextHelpers.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVStatusBar.h"
#include "core/menu/CommandDispatcher.h"
#include "core/shell/Shell.h"
#include "core/table/FrmLookUp.h"
#include "database/budget/variations/BudgetVariationsDatabase.h"
#include "database/treasury/tests/BudgetFilesFixture.h"
#include "treasury/DataFileForms.h"
#include "treasury/FrmTracciatiBil.h"
#include "treasury/FrmTracciatiCommon.h"
#include "treasury/FrmTracciatiFinPub.h"
#include "treasury/FrmTracciatiVar.h"
#include "treasury/tests/CashFormHost.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrl>

#include <functional>

using namespace corvan;
using namespace corvan::treasury;
using db::testing::BfA;
using db::testing::BfN;

namespace {

// Reads the literal as UTF-8, so accented text such as "è esistente" compares equal to what the
// forms show.
QString L(const char* s) { return QString::fromUtf8(s); }

// Fixture that runs each form for real while replacing what a user would do by hand. A test passes
// its steps to open(), which installs them as the form's driver and calls the menu procedure. The
// save dialog, the opened file and the message boxes are captured in proposals, opened and boxes.
// Files land in a temporary folder that belongs to the one test, and staged() shows which lines
// the session still holds in the database.
class TracciatiFormsTest : public corvan::treasury::testing::CashFormHost {
protected:
    // This hides the base class's static function of the same name, so the base one has to be
    // called explicitly or the suite would start without its setup.
    static void SetUpTestSuite()
    {
        db::RegisterBudgetVariationsDatabase();
        CashFormHost::SetUpTestSuite();
    }
    void SetUp() override
    {
        // The base comes first: the lines below already use body's connection and main.
        CashFormHost::SetUp();
        db::testing::InsertBudgetFilesRows(body->connection());
        main->WorkDate = L("15/05/2031");
        ASSERT_TRUE(dir.isValid());
        // Remembered before the change, so TearDown can go back. With the temporary folder as
        // current folder, a relative path also resolves inside it.
        previousFolder = QDir::currentPath();
        QDir::setCurrent(dir.path());
        RegisterDataFileForms();
        // Stands in for the save dialog. It records the proposed name, then answers with that name
        // inside dir while chosen is null. Any other value of chosen goes back to the form
        // untouched, which is how a test picks another path.
        TFormTracciatiVar::SetFileChooser([this](QWidget*, const QString& proposed) {
            proposals << proposed;
            return chosen.isNull() ? dir.filePath(proposed) : chosen;
        });
        // Records the path and reports success, so no external program starts during the tests.
        SetUrlOpener([this](const QUrl& url) {
            opened << url.toLocalFile();
            return true;
        });
    }
    // The choosers, drivers and opener are static and hold lambdas that capture this fixture or
    // locals of a finished test. They must be emptied here, before the fixture is destroyed, or a
    // later call would reach dead objects.
    void TearDown() override
    {
        TFormTracciatiVar::SetFileChooser({});
        TFormTracciatiVar::SetDriver({});
        TFormTracciatiBil::SetDriver({});
        TFormTracciatiFinPub::SetDriver({});
        tracciati::SetFolderChooser({});
        SetUrlOpener({});
        CommandDispatcher::instance().Clear();
        // Leaves dir before its destructor deletes it, since Windows refuses to remove a process's
        // current folder.
        QDir::setCurrent(previousFolder);
        CashFormHost::TearDown();
    }
    // Opens Form as the menu does, by procedure name, so the registration made in SetUp is tested
    // too. The driver is static for each form class and stays installed until the next open() of
    // that class or TearDown. The expectations inside act see the form while it is open; those
    // after open() see what its closing left behind.
    template <class Form>
    void open(const char* procedure, const std::function<void(Form&)>& act)
    {
        Form::SetDriver(act);
        ShowFormArgs args;
        args.shape = CommandArgs::Rights;
        args.caption = L("Tracciati");
        args.user = L("ADMIN");
        args.rights = L("11111");
        CommandDispatcher::instance().CallProcedure(L(procedure), args);
    }
    QByteArray file(const QString& name) const
    {
        QFile f(dir.filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }
    // WriteOnly truncates, so earlier content goes. A failed ASSERT leaves only this helper, not
    // the calling test.
    void writeFile(const QString& name, const QByteArray& bytes) const
    {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // The lines as the receiver reads them.
    static QByteArray bytes(const QStringList& lines)
    {
        // Every line ends in CR LF, the last one included: two lines "a" and "b" give
        // "a\r\nb\r\n". An empty list gives no bytes at all.
        QByteArray out;
        for (const QString& l : lines)
            out += ToWindows1252(l) + "\r\n";
        return out;
    }
    // Counts this session's rows only, whichever form staged them.
    int staged() { return value(L("SELECT COUNT(*) FROM CTTRACCIATI WHERE CODSES = ?"), { body->sessionCode() }).toInt(); }
    // An empty string when no box was shown, so a missing message fails the comparison instead of
    // reading past an empty list.
    QString lastBox() const { return boxes.count() ? boxes.last().text : QString(); }

    QTemporaryDir dir;
    // While chosen is null, the file chooser accepts whatever name the form proposes.
    QString previousFolder, chosen;
    QStringList proposals, opened;
};

TEST_F(TracciatiFormsTest, TheVariationsFileIsWrittenOpenedAndItsLinesClearedAtTheClose)
{
    open<TFormTracciatiVar>("TFormTracciatiVar.ShowForm", [&](TFormTracciatiVar& f) {
        EXPECT_EQ(f.windowTitle(), L("Tracciati"));
        EXPECT_EQ(f.LblTitolo->text(), L("Tracciati per le Variazioni di Bilancio."));
        EXPECT_EQ(f.CBEsercizio->currentText(), L("2031"));
        EXPECT_EQ(f.EdtDa->GetText(), L("1"));
        EXPECT_EQ(f.EdtA->GetText(), L("4"));
        EXPECT_TRUE(f.Conferma());
        // Checked inside the driver, while the form object still exists.
        EXPECT_EQ(f.result(), int(QDialog::Accepted));
    });
    EXPECT_EQ(proposals, QStringList { L("TracVar.txt") });
    EXPECT_EQ(lastBox(), L("Esportazione completata"));
    // "è" as the one byte of Windows-1252
    EXPECT_EQ(file(L("TracVar.txt")), bytes(db::testing::ExpectedVariationRecords()));
    // Checks the encoding apart from the helper bytes(), which would hide a conversion error
    // shared by both sides. The space after \xE8 also ends the hex escape.
    EXPECT_TRUE(file(L("TracVar.txt")).contains("Manutenzione \xE8 strade"));
    EXPECT_EQ(opened, QStringList { dir.filePath(L("TracVar.txt")) });
    // Read after open() has returned, because the lines are cleared by the close and not by the
    // write.
    EXPECT_EQ(staged(), 0);
}

TEST_F(TracciatiFormsTest, TheVariationsFormProposesTheYearsAndTheirRanges)
{
    // Numbers 5 and 7 leave a gap, so the range proposed for 2030 has to come from the lowest and
    // highest number present.
    insert(L("CFVARBIL"), { { L("IDVARBIL"), 11 }, { L("ESER"), 2030 }, { L("NUMVARBIL"), 5 }, { L("IDCAPITOLO"), 93101 } });
    insert(L("CFVARBIL"), { { L("IDVARBIL"), 12 }, { L("ESER"), 2030 }, { L("NUMVARBIL"), 7 }, { L("IDCAPITOLO"), 93101 } });
    // TearDown does not reset the look-up driver, and that driver refers to a local list. The
    // destructor clears it however the test ends, a failed ASSERT included.
    struct Restore {
        ~Restore() { table::SetLookUpDriver({}); }
    } restore;
    open<TFormTracciatiVar>("TFormTracciatiVar.ShowForm", [&](TFormTracciatiVar& f) {
        QStringList years;
        for (int i = 0; i < f.CBEsercizio->count(); ++i)
            years << f.CBEsercizio->itemText(i);
        // The latest year comes first and is the one selected, so index 1 below is 2030.
        EXPECT_EQ(years, (QStringList { L("2031"), L("2030") }));
        f.CBEsercizio->setCurrentIndex(1);
        EXPECT_EQ(f.EdtDa->GetText(), L("5"));
        EXPECT_EQ(f.EdtA->GetText(), L("7"));
        // the link opens the year's variations and returns the number chosen
        QStringList numbers;
        table::SetLookUpDriver([&](table::TFrmLookUp& lookUp) {
            TDataSet* rows = lookUp.DataSet();
            for (rows->first(); !rows->eof(); rows->next())
                numbers << rows->fieldByName(L("NUMVARBIL"))->asString();
            // The loop has left the cursor at the end, so locate() moves it to number 5, the row
            // the form then reads. If that row were missing the look-up would be rejected.
            return rows->locate(L("NUMVARBIL"), 5) ? int(QDialog::Accepted) : int(QDialog::Rejected);
        });
        f.LblA->click();
        EXPECT_EQ(numbers, (QStringList { L("5"), L("7") }));
        // The upper limit was 7, so a 5 here can only come from the row chosen.
        EXPECT_EQ(f.EdtA->GetText(), L("5"));
        f.CBEsercizio->setCurrentIndex(0);
        // Going back to 2031 proposes its range afresh and drops the 5 picked for the other year.
        EXPECT_EQ(f.EdtDa->GetText(), L("1"));
        EXPECT_EQ(f.EdtA->GetText(), L("4"));
    });
    EXPECT_TRUE(boxes.boxes().isEmpty());

    exec(L("DELETE FROM CFVARBIL"));
    open<TFormTracciatiVar>("TFormTracciatiVar.ShowForm", [&](TFormTracciatiVar& f) {
        EXPECT_EQ(f.CBEsercizio->count(), 0);
        // The message is already there when the driver starts, so the form gives it while opening,
        // before any click.
        EXPECT_EQ(lastBox(), L("Non sono presenti Variazioni di Bilancio."));
        boxes.clear();
        EXPECT_FALSE(f.Conferma());
        EXPECT_EQ(lastBox(), L("Dati errati o incompleti"));
    });
}

TEST_F(TracciatiFormsTest, AnIncompleteOrReversedRangeIsRefusedBeforeAnythingIsStaged)
{
    const struct {
        const char* name;
        const char* from;
        const char* to;
    } cases[] = { { "only the first", "1", "" }, { "only the last", "", "4" }, { "reversed", "4", "1" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        // The fixture lives through all three cases, so the names proposed in one must not count
        // in the next.
        proposals.clear();
        open<TFormTracciatiVar>("TFormTracciatiVar.ShowForm", [&](TFormTracciatiVar& f) {
            f.EdtDa->SetText(L(c.from));
            f.EdtA->SetText(L(c.to));
            EXPECT_FALSE(f.Conferma());
            EXPECT_EQ(lastBox(), L("Dati errati o incompleti"));
            // Counted while the form is still open, so the clearing at the close cannot hide lines
            // staged by mistake.
            EXPECT_EQ(staged(), 0);
        });
        // No name was asked for: the refusal comes before the save dialog.
        EXPECT_TRUE(proposals.isEmpty());
        EXPECT_EQ(file(L("TracVar.txt")), QByteArray("<none>"));
    }
}

TEST_F(TracciatiFormsTest, TheOldFileStaysUnlessTheUserReplacesItAndAFailedWriteCanBeTriedAgain)
{
    writeFile(L("TracVar.txt"), "vecchio\r\n");
    open<TFormTracciatiVar>("TFormTracciatiVar.ShowForm", [&](TFormTracciatiVar& f) {
        // No: nothing written, the form open, the lines kept
        boxes.push(ResultNo);
        EXPECT_FALSE(f.Conferma());
        EXPECT_EQ(lastBox(), L("Il File ") + QDir::toNativeSeparators(dir.filePath(L("TracVar.txt"))) + L(" è esistente. Sovrascrivere? "));
        EXPECT_EQ(file(L("TracVar.txt")), QByteArray("vecchio\r\n"));
        // Zero is the result of a dialog that has not been accepted.
        EXPECT_EQ(f.result(), 0);
        EXPECT_EQ(staged(), 3);
        // a folder that does not exist: its path and the reason, the lines kept
        chosen = dir.filePath(L("manca/TracVar.txt"));
        boxes.clear();
        EXPECT_FALSE(f.Conferma());
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.last().icon, int(IconError));
        EXPECT_TRUE(boxes.last().text.contains(QDir::toNativeSeparators(chosen))) << boxes.last().text.toStdString();
        // Still 3 and not 6: a second attempt does not add its lines to those kept from the first.
        EXPECT_EQ(staged(), 3);
        // the save dialog cancelled ends the click
        chosen = L("");
        boxes.clear();
        EXPECT_FALSE(f.Conferma());
        EXPECT_TRUE(boxes.boxes().isEmpty());
        // Si replaces the file
        chosen = QString();
        // With chosen null again the chooser returns the path of the old file, so the overwrite
        // question comes back and takes this answer.
        boxes.push(ResultYes);
        EXPECT_TRUE(f.Conferma());
    });
    EXPECT_EQ(file(L("TracVar.txt")), bytes(db::testing::ExpectedVariationRecords()));
    EXPECT_EQ(staged(), 0);
}

TEST_F(TracciatiFormsTest, TheBudgetFormWritesTheFilesCheckedAndJoinsItsMessageFromThePieces)
{
    // The cases pick records by position. Part "C" expects all the items and amounts 0, 2 and 3;
    // part "R" expects items 0 and 2 and amounts 1 and 4. The two spaces in the first message are
    // intended: "Voci " keeps its own trailing space when "Importi" does not follow.
    const QStringList items = db::testing::ExpectedItemRecords(), amounts = db::testing::ExpectedAmountRecords();
    const struct {
        const char* name;
        bool items, amounts;
        const char* part;
        QStringList itemLines, amountLines;
        const char* message;
    } cases[] = {
        { "items alone", true, false, "C", items, {}, "Elaborazione Voci  Terminata" },
        { "amounts alone", false, true, "C", {}, { amounts[0], amounts[2], amounts[3] }, "Elaborazione Importi Terminata" },
        { "both, residues", true, true, "R", { items[0], items[2] }, { amounts[1], amounts[4] }, "Elaborazione Voci Importi Terminata" },
        { "neither", false, false, "C", {}, {}, "Selezionare almeno un tipo di tracciato" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // an old file is replaced without a question
        writeFile(L("EspVociBil.txt"), "vecchio\r\n");
        // Removes what an earlier case wrote. The items file thus starts old and the amounts file
        // absent, and either one left in that state proves the form did not touch it.
        QFile::remove(dir.filePath(L("EspImportiBil.txt")));
        boxes.clear();
        open<TFormTracciatiBil>("TFormTracciatiBil.ShowForm", [&](TFormTracciatiBil& f) {
            f.CBVoci->setChecked(c.items);
            f.CBImporti->setChecked(c.amounts);
            f.RGParte->SetValue(L(c.part));
            f.EdtDirVoci->SetText(dir.path());
            f.EdtDirImporti->SetText(dir.path());
            f.BtnEsegui->click();
        });
        // A single box, the final message, shows that no overwrite question came before it.
        EXPECT_EQ(boxes.count(), 1);
        EXPECT_EQ(lastBox(), L(c.message));
        EXPECT_EQ(file(L("EspVociBil.txt")), c.items ? bytes(c.itemLines) : QByteArray("vecchio\r\n"));
        EXPECT_EQ(file(L("EspImportiBil.txt")), c.amounts ? bytes(c.amountLines) : QByteArray("<none>"));
    }
    // each file written, its lines go: no other file of the session meets them
    EXPECT_EQ(staged(), 0);
}

TEST_F(TracciatiFormsTest, TheBudgetFormProposesTheWorkingYearAndOneFolderForEachFile)
{
    tracciati::SetFolderChooser([this](QWidget*, const QString& current) {
        // The chooser is handed the folder field's present text, still empty at this point.
        EXPECT_EQ(current, QString());
        return dir.path();
    });
    open<TFormTracciatiBil>("TFormTracciatiBil.ShowForm", [&](TFormTracciatiBil& f) {
        EXPECT_EQ(f.LblTitolo->text(), L("Generazione tracciati di bilancio"));
        EXPECT_EQ(f.EdtEsercizio->GetText(), L("2031"));
        EXPECT_EQ(f.RGParte->GetValue(), L("C"));
        EXPECT_FALSE(f.CBVoci->isChecked());
        EXPECT_TRUE(f.CBImporti->isChecked());
        // The folder field and its button follow their check box: disabled while items are
        // unticked, enabled once they are ticked below.
        EXPECT_FALSE(f.EdtDirVoci->isEnabled());
        EXPECT_FALSE(f.BtnDirVoci->isEnabled());
        EXPECT_TRUE(f.EdtFileImporti->isEnabled());
        EXPECT_EQ(f.EdtFileVoci->GetText(), L("EspVociBil.txt"));
        EXPECT_EQ(f.EdtFileImporti->GetText(), L("EspImportiBil.txt"));
        EXPECT_EQ(f.StatusBar->Panel(1)->text(), L("UTENTE : ADMIN"));
        EXPECT_EQ(f.StatusBar->Panel(0)->text(), L("Controllo Completo"));
        f.CBVoci->setChecked(true);
        EXPECT_TRUE(f.EdtDirVoci->isEnabled());
        f.BtnDirVoci->click();
        EXPECT_EQ(f.EdtDirVoci->GetText(), QDir::toNativeSeparators(dir.path()));
        // a folder that does not exist: its path and the reason, and no word of an end
        f.EdtDirImporti->SetText(dir.filePath(L("manca")));
        boxes.clear();
        // Both boxes are ticked now, so the items go to a good folder and the amounts to a missing
        // one. The run as a whole reports failure.
        EXPECT_FALSE(f.Esegui());
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.last().icon, int(IconError));
        EXPECT_TRUE(boxes.last().text.contains(QDir::toNativeSeparators(dir.filePath(L("manca/EspImportiBil.txt"))))) << lastBox().toStdString();
    });
    // The items file is complete although the amounts failed: one failed write does not undo the
    // other.
    EXPECT_EQ(file(L("EspVociBil.txt")), bytes(db::testing::ExpectedItemRecords()));
}

TEST_F(TracciatiFormsTest, ThePublicFinanceFileHoldsItsOwnLinesOnly)
{
    // The prefix shared by the three lines ends with the kind V and the date typed below,
    // 30/04/2031 turned into 20310430.
    const QString v = L("FP0210082031V20310430");
    // In each line the fourth figure is the sum of the first three: for S1, 2500000 + 600000 + 0 =
    // 3100000.
    const QStringList closing {
        v + L("E1") + BfN(150000000) + BfN(500000) + BfN(0) + BfN(150500000) + BfN(150000000) + BfN(2000000) + BfN(2050000),
        v + L("S1") + BfN(2500000) + BfN(600000) + BfN(0) + BfN(3100000) + BfN(3000000) + BfN(0) + BfN(0),
        v + L("S2") + BfN(1000000) + BfN(0) + BfN(0) + BfN(1000000) + BfN(800000) + BfN(300000) + BfN(200000),
    };
    // the budget form's lines of the same session are still staged
    open<TFormTracciatiBil>("TFormTracciatiBil.ShowForm", [&](TFormTracciatiBil& f) {
        f.CBVoci->setChecked(true);
        f.Esegui();
    });
    writeFile(L("EspTraccFinPub.txt"), "vecchio\r\n");
    boxes.clear();
    open<TFormTracciatiFinPub>("TFormTracciatiFinPub.ShowForm", [&](TFormTracciatiFinPub& f) {
        EXPECT_EQ(f.LblTitolo->text(), L("Tracciati Finanza Pubblica"));
        EXPECT_EQ(f.EdtEsercizio->GetText(), L("2031"));
        EXPECT_EQ(f.EdtFile->GetText(), L("EspTraccFinPub.txt"));
        EXPECT_EQ(f.StatusBar->Panel(1)->text(), L("UTENTE : ADMIN"));
        EXPECT_EQ(f.RGTipo->GetValue(), L("B"));
        // isHidden() tells whether the field itself was hidden, whatever the state of its parent
        // window. The date is hidden for B and shown for V and C.
        EXPECT_TRUE(f.EdtData->isHidden());
        for (const char* kind : { "V", "C" }) {
            f.RGTipo->SetValue(L(kind));
            EXPECT_FALSE(f.EdtData->isHidden()) << kind;
            EXPECT_FALSE(f.LblData->isHidden()) << kind;
        }
        // The loop ends on C, so V has to be chosen again before the run.
        f.RGTipo->SetValue(L("V"));
        f.EdtData->SetText(L("30/04/2031"));
        f.EdtCartella->SetText(dir.path());
        EXPECT_TRUE(f.Esegui());
    });
    EXPECT_EQ(lastBox(), L("Elaborazione Terminata"));
    // An exact comparison: neither the old content nor a line of the budget form may remain in the
    // file.
    EXPECT_EQ(file(L("EspTraccFinPub.txt")), bytes(closing));
}

} // namespace
