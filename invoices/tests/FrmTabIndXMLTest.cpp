// The index of electronic-invoice files, opened from the menu: the year of option ESERCORSO, the
// search by kind and by a name taken literally, the entry added, changed under its lock and deleted,
// the folder's check, and the file shown through the style sheet of FATXSL as an HTML page handed to
// the desktop, with the messages for what is missing.

#include "VatMiscFixture.h"
#include "VatTablesFixture.h"

#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraQuery.h"
#include "core/shell/Shell.h"
#include "core/table/DataSetHelpers.h"
#include "invoices/DMIva.h"
#include "invoices/FrmTabIndXML.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QUrl>

using namespace corvan;
using corvan::invoices::TFormTabIndXML;

namespace {

// Each test seeds the same four index rows, drives the form by clicking its controls as a user
// would, and checks the outcome in the form's dataset, the recorded message boxes or the table
// itself. Three rows fall in 2026, the year set by the option, and one in 2025, so changing the
// year always changes the list. The rows first point at an empty temporary folder; the test that
// shows a file points three of them at a folder it fills itself. Pages meant for the desktop are
// caught in a list instead of being opened.
class FrmTabIndXMLTest : public corvan::invoices::testing::VatMiscTest {
protected:
    void SetUp() override
    {
        VatMiscTest::SetUp();
        // the style sheets are the tests' own
        exec(S("DELETE FROM CFOPZIONI WHERE UPPER(DESOPZIONE) IN ('FATXSL', 'FATECXSL')"));
        option("ESERCORSO", "2026");
        entry(9001, "2026-01-15", "V", "IT01234567890_00001", dir.path());
        // This name is the one above plus _001, so a search can match both or just the longer one.
        entry(9002, "2026-02-15", "N", "IT01234567890_00001_001", dir.path());
        entry(9003, "2026-03-15", "A", "Fattura dell'acqua", dir.path());
        entry(9004, "2025-12-15", "A", "IT09876543210_00009", dir.path());
        // The opener keeps a pointer to this fixture, so TearDown must take it away before the
        // fixture is gone.
        SetUrlOpener([this](const QUrl& url) {
            opened << url;
            return true;
        });
    }
    void TearDown() override
    {
        SetUrlOpener({});
        VatMiscTest::TearDown();
    }
    void option(const char* name, const QString& value)
    {
        // Deleting first lets a test set the same option again. Only the stored name is
        // upper-cased, so the name must be passed in capitals or the old row stays.
        exec(S("DELETE FROM CFOPZIONI WHERE UPPER(DESOPZIONE) = ?"), {S(name)});
        exec(S("INSERT INTO CFOPZIONI (DESOPZIONE, OPZIONE, FLOMOGEN, FLVISIBIL) VALUES (?, ?, 0, 1)"), {S(name), value});
    }
    void entry(qint64 id, const char* date, const char* kind, const char* name, const QString& folder)
    {
        insert(S("CIFATXML"), {{S("IDFATXML"), id}, {S("DATA"), S(date)}, {S("FLACQVEN"), S(kind)}, {S("FLIMPORT"), S("N")},
                               {S("NOMEFILE"), S(name)}, {S("DIRFILE"), folder}});
    }
    // Walks the form's own dataset and so moves its current row; it ends on the first row,
    // whatever was current before. Call locate again before clicking a button that works on the
    // current entry.
    static QStringList names(TFormTabIndXML& f)
    {
        QStringList out;
        TCVOraQuery* q = f.DM()->CIFatXMLTabInd;
        for (q->first(); !q->eof(); q->next())
            out << table::Field(q, "NOMEFILE");
        q->first();
        return out;
    }
    // A failed open ends only this helper, not the calling test. The bytes are complete on return
    // because the file closes with its local variable.
    void write(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QTemporaryDir dir;
    QList<QUrl> opened;
};

TEST_F(FrmTabIndXMLTest, TheYearOfTheOptionIsListedAndTheSearchTakesTheNameLiterally)
{
    run<TFormTabIndXML>("TABINDXML", S("11111"), [&](TFormTabIndXML& f) {
        EXPECT_EQ(f.DBLKEser->currentText(), S("2026"));
        // The fourth entry is dated December 2025 and stays out.
        EXPECT_EQ(names(f).size(), 3);
        f.RGTipo->ItemButton(3)->click(); // notifications by this program
        EXPECT_EQ(names(f), QStringList{S("IT01234567890_00001_001")});
        EXPECT_TRUE(f.BtnViewXML->isEnabled());
        f.RGTipo->ItemButton(4)->click();
        EXPECT_FALSE(f.BtnViewXML->isEnabled()) << "nothing to show of a notification of the S.d.I.";
        f.RGTipo->ItemButton(0)->click();
        // Each text would give another result if it went into a LIKE pattern unescaped: _001 would
        // also match the 0001 that ends the shorter name, and % would match all three entries. The
        // apostrophe must not end the SQL string, and it0123 shows that case is ignored.
        const std::pair<const char*, QStringList> searches[] = {
            {"dell'a", {S("Fattura dell'acqua")}}, {"_001", {S("IT01234567890_00001_001")}}, {"%", {}}, {"it0123", {S("IT01234567890_00001"), S("IT01234567890_00001_001")}}};
        for (const auto& [text, expected] : searches) {
            f.EdtNomeFileRicerca->SetText(S(text));
            f.BtnApplicaRicerca->click();
            EXPECT_EQ(names(f), expected) << text;
        }
        // Clears the text and lists the whole year again without a further click on the search
        // button.
        f.BtnDel->click();
        EXPECT_TRUE(f.EdtNomeFileRicerca->GetText().isEmpty());
        EXPECT_EQ(names(f).size(), 3);
        f.DBLKEser->setCurrentText(S("2025"));
        EXPECT_EQ(names(f), QStringList{S("IT09876543210_00009")});
    });
    // With this other string of digits the form can still look up and search, but not add, change
    // or delete.
    run<TFormTabIndXML>("TABINDXML", S("10000"), [&](TFormTabIndXML& f) {
        EXPECT_TRUE(f.BtnLookUp->isEnabled());
        EXPECT_TRUE(f.BtnApplicaRicerca->isEnabled());
        for (QPushButton* b : {f.BtnInserimento, f.BtnModifica, f.BtnCancella})
            EXPECT_FALSE(b->isEnabled());
    });
}

TEST_F(FrmTabIndXMLTest, AnEntryIsAddedChangedUnderItsLockAndTheLastOfAYearDeleted)
{
    run<TFormTabIndXML>("TABINDXML", S("11111"), [&](TFormTabIndXML& f) {
        f.BtnInserimento->click();
        ASSERT_EQ(f.Mode(), table::ModeInserimento);
        f.EdtData->SetText(S("20/04/2026"));
        f.CBTipo->setCurrentIndex(1);
        // The file name and folder are still empty, so the confirmation is refused. The date and
        // kind already entered survive, as the row read at the end of the test shows.
        f.BtnConferma->click();
        EXPECT_TRUE(lastText().startsWith(S("Campi obbligatori non inseriti o errati")));
        EXPECT_EQ(f.Mode(), table::ModeInserimento);
        f.EdtNomeFile->SetText(S("IT01234567890_00002"));
        f.EdtDirFile->SetText(dir.path());
        f.EdtNumProtGenExt->SetText(S("123"));
        f.BtnConferma->click();
        EXPECT_EQ(f.Mode(), table::ModeRicerca) << lastText().toStdString();
        ASSERT_TRUE(f.DM()->CIFatXMLTabInd->locate(S("NOMEFILE"), S("IT01234567890_00002")));
        f.BtnModifica->click();
        ASSERT_EQ(f.Mode(), table::ModeModifica) << lastText().toStdString();
        EXPECT_FALSE(f.EdtData->isEnabled()) << "set only when the entry is added";
        EXPECT_FALSE(f.CBTipo->isEnabled());
        EXPECT_EQ(locks("CIFATXML"), 1);
        {
            // The refusal lasts only for this block. The form must stay in change mode with the
            // typed code, which the later confirmation then saves without its being typed again.
            corvan::invoices::testing::RefusingFunction refused("pkIvaTabBase", "fnCIFatXMLUpd", "File in uso");
            f.EdtCodUffIPA->SetText(S("UFABCD"));
            f.BtnConferma->click();
            EXPECT_EQ(f.Mode(), table::ModeModifica);
            EXPECT_EQ(f.EdtCodUffIPA->GetText(), S("UFABCD"));
        }
        f.CBImportato->setChecked(true);
        f.BtnConferma->click();
        EXPECT_EQ(f.Mode(), table::ModeRicerca) << lastText().toStdString();
        EXPECT_EQ(locks("CIFATXML"), 0);
        // the only entry of 2025
        f.DBLKEser->setCurrentText(S("2025"));
        f.BtnModifica->click();
        ASSERT_EQ(f.Mode(), table::ModeModifica);
        // The answer has to be queued before the click, because the question is asked while the
        // click is handled.
        boxes.push(ResultYes);
        f.BtnCancella->click();
        // With the year's last entry gone there is nothing to list, so the form goes to a blank
        // new entry instead of back to search.
        EXPECT_EQ(f.Mode(), table::ModeInserimento);
        EXPECT_TRUE(f.EdtNomeFile->GetText().isEmpty());
    });
    EXPECT_EQ(value(S("SELECT FLACQVEN || FLIMPORT || ' ' || CODUFFICIOIPA || ' ' || NUMPROTGENEXT || ' ' || DATA FROM CIFATXML "
                      "WHERE NOMEFILE = 'IT01234567890_00002'")),
              S("VS UFABCD 123 2026-04-20"));
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CIFATXML WHERE IDFATXML = 9004")), S("0"));
    // another session's lock is refused, naming its holder
    const qint64 other = otherSession();
    // The lock is requested with the row's current TMSLOCK, and a result of 1 means that the other
    // session now holds it.
    ASSERT_EQ(call(S("pkIvaTabBase"), S("fnCIFatXMLRlkDph"),
                   {S("9003"), QString::number(other), value(S("SELECT TMSLOCK FROM CIFATXML WHERE IDFATXML = 9003")), S("?")})
                  .result,
              1);
    run<TFormTabIndXML>("TABINDXML", S("11111"), [&](TFormTabIndXML& f) {
        ASSERT_TRUE(f.DM()->CIFatXMLTabInd->locate(S("IDFATXML"), 9003));
        f.BtnModifica->click();
        EXPECT_EQ(f.Mode(), table::ModeRicerca);
        EXPECT_TRUE(lastText().contains(S("ALTRO-PC")) || lastText().contains(S("ADMIN"))) << lastText().toStdString();
    });
}

TEST_F(FrmTabIndXMLTest, TheFileIsShownThroughTheStyleSheetOrTheMissingPieceIsNamed)
{
    // a folder written as .\name is read under the program's folder
    const QString local = S("fatture_%1").arg(QCoreApplication::applicationPid());
    const QString folder = QDir(QCoreApplication::applicationDirPath()).filePath(local);
    QDir().mkpath(folder);
    write(QDir(folder).filePath(S("IT01234567890_00001.xml")), "<?xml version=\"1.0\"?><fattura><numero>77</numero></fattura>");
    exec(S("UPDATE CIFATXML SET DIRFILE = ? WHERE IDFATXML IN (9001, 9002, 9003)"), {S(".\\") + local});
    run<TFormTabIndXML>("TABINDXML", S("11111"), [&](TFormTabIndXML& f) {
        ASSERT_TRUE(f.DM()->CIFatXMLTabInd->locate(S("IDFATXML"), 9001));
        f.BtnTestDirFile->click();
        EXPECT_EQ(lastText(), S("Path di rete corretto."));
        EXPECT_EQ(boxes.boxes().last().caption, S("Esportazione XML"));
        f.BtnViewXML->click();
        EXPECT_EQ(lastText(), S("Foglio di Stile non impostato nelle paramentrizzazioni."));
        EXPECT_EQ(boxes.boxes().last().caption, S("Visualizzazione XML"));
        // Set while the form is open: the next click must already see the new option and get as
        // far as looking for the file.
        option("FATXSL", S("fattura.xsl"));
        f.BtnViewXML->click();
        EXPECT_EQ(lastText(), S("Foglio di Stile non presente nel Path di rete specificato."));
        write(QDir(folder).filePath(S("fattura.xsl")),
              "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\"><xsl:template match=\"/\">"
              "<html><body>Fattura n. <xsl:value-of select=\"fattura/numero\"/></body></html></xsl:template></xsl:stylesheet>");
        // Success shows no message, so an unchanged count of boxes is what proves it.
        const int before = boxes.count();
        f.BtnViewXML->click();
        EXPECT_EQ(boxes.count(), before) << lastText().toStdString();
        ASSERT_EQ(opened.size(), 1);
        QFile page(opened.first().toLocalFile());
        ASSERT_TRUE(page.open(QIODevice::ReadOnly));
        EXPECT_TRUE(page.readAll().contains("Fattura n. 77"));
        EXPECT_TRUE(opened.first().toLocalFile().endsWith(S(".html")));
        // files that are not there
        ASSERT_TRUE(f.DM()->CIFatXMLTabInd->locate(S("IDFATXML"), 9002));
        // Entry 9002 is of kind N and 9003 of kind A, and a missing file gives each its own
        // message.
        f.BtnViewXML->click();
        EXPECT_EQ(lastText(), S("La Notifica non è presente nel path specificato. Verrà rigenerato dai dati presenti in fattura con lo stesso nome."));
        ASSERT_TRUE(f.DM()->CIFatXMLTabInd->locate(S("IDFATXML"), 9003));
        f.BtnViewXML->click();
        EXPECT_EQ(lastText(), S("Il file non è presente nel path specificato. Verrà rigenerato dal salvataggi fatto sul DB in fase di importazione."));
        // The check takes the folder from the edit field; nothing has been saved to the entry.
        f.EdtDirFile->SetText(QDir(folder).filePath(S("manca")));
        f.BtnTestDirFile->click();
        EXPECT_EQ(lastText(), S("Path di rete non valido."));
        EXPECT_EQ(boxes.boxes().last().icon, int(IconError));
        // Still only the page from 9001: neither missing file reached the opener.
        EXPECT_EQ(opened.size(), 1);
    });
    // This folder lies outside the temporary one and must be removed by hand. A failed ASSERT in
    // the lambda leaves only the lambda, so this line is still reached.
    QDir(folder).removeRecursively();
}

} // namespace
