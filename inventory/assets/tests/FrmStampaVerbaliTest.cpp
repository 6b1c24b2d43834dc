// The print of delivery reports: the custodian kind is required, "Entrambi" prints the custodians'
// and the sub-custodians' documents, or only the one that has rows; each document written to PDF and
// drawn as an image.

#include "core/controls/CVEdit.h"
#include "corvan_paths.h"
#include "inventory/assets/FrmDMInventario.h"
#include "inventory/assets/FrmDMStampeInv.h"
#include "inventory/assets/FrmStampaVerbali.h"
#include "inventory/assets/tests/InventoryHost.h"
#include "inventory/assets/tests/PrintedText.h"
#include "platform/report/Document.h"
#include "platform/report/Render.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"
#include "core/table/FrmLookUp.h"
#include "testing/ScriptedResponder.h"

#include <QPushButton>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

using namespace corvan;
using namespace corvan::inventory;

namespace {

// Drives the delivery report form from its criteria to finished documents, over one report linked
// to a custodian and a sub-custodian of the same asset. Stampa returns the documents it made, so
// the test can count them, export them and draw their first page, while a silent output function
// takes the place of the real one. Messages are caught by the responder and compared by number and
// text. The single test works through its steps in order on one form, and later steps build on the
// state left by earlier ones.
class FrmStampaVerbaliTest : public corvan::inventory::testing::PrintHost {
protected:
    void SetUp() override
    {
        PrintHostOn::SetUp();
        // The asset is saved first because both custodian rows below refer to its key.
        const QString asset = savedAsset(41, 4, "250,00");
        insert(S("PIVERBALI"), { { S("IDVERBALE"), 9901 }, { S("NUMVERBALE"), 7 }, { S("DTAVERBALE"), S("2026-02-10") }, { S("IDTIPOVERBALE"), 1 } });
        // The two rows share asset, person and report and differ only in key and FLSUBCONSEGN.
        // Each kind thus has exactly one row behind its document, and removing one link empties
        // one document without touching the other.
        for (auto [id, sub] : { std::pair { 9811, "N" }, { 9812, "S" } }) {
            insert(S("PICONSEGNATARI"), { { S("IDCONSEGN"), id }, { S("IDBENEMOBILE"), asset.toLongLong() }, { S("FLSUBCONSEGN"), S(sub) },
                                            { S("PERCAPPARTEN"), 100 }, { S("QUANTITA"), 2 }, { S("IDCREDDEB"), subject.toLongLong() } });
            insert(S("PICONSEGNVERB"), { { S("IDCONSEGN"), id }, { S("IDVERBALE"), 9901 } });
        }
        // The output function is static and so shared by all forms of this class. It is replaced
        // before a form exists, and TearDown puts an empty function back so that the stub does not
        // reach later tests.
        TFormStampaVerbali::SetOutput([](const std::shared_ptr<report::Document>&, bool) {});
        options.values.insert(S("TIPENTE__1"), S("GEMEINDE"));
        // Keys ending in __1 hold the German wording, as the pair INDENTE and INDENTE__1 shows.
        options.values.insert(S("NOMENTE__1"), S("BEISPIEL"));
        options.values.insert(S("INDENTE"), S("Piazza Municipio 1"));
        options.values.insert(S("INDENTE__1"), S("Rathausplatz 1"));
        options.values.insert(S("CODFISCENTE"), S("00123456789"));
        options.values.insert(S("PARTIVAENTE"), S("00987654321"));
    }
    void TearDown() override
    {
        TFormStampaVerbali::SetOutput({});
        PrintHostOn::TearDown();
    }
};

TEST_F(FrmStampaVerbaliTest, TheCustodianKindIsRequiredAndEachKindPrintsItsOwnDocument)
{
    TDMInventario inv(&session);
    TDMStampeInv prints(&session);
    // The last argument is the key of the report, 9901. The form turns it into the number 7 that a
    // user knows.
    TFormStampaVerbali form(&inv, &prints, S("Stampa verbali"), S("ADMIN"), S("9901"));
    EXPECT_EQ(form.EdtVerbI->GetText(), S("7")) << "opened on one report";
    {
        // "A" chooses the last number among the reports
        struct Restore {
            // Runs when the block is left by whatever path, so the scripted choice cannot answer a
            // lookup opened later.
            ~Restore() { table::SetLookUpDriver({}); }
        } restore;
        // Plays the user in the lookup dialog: it moves to report 7 and accepts, or cancels when
        // that row is not offered. It has to be installed before the click that opens the dialog.
        table::SetLookUpDriver([](table::TFrmLookUp& l) { return l.DataSet()->locate(S("NUMVERBALE"), 7) ? int(QDialog::Accepted) : int(QDialog::Rejected); });
        // Emptied first, so that a 7 found afterwards can only have come from the lookup.
        form.EdtVerbF->SetText(QString());
        form.findChild<QPushButton*>(S("LblVerbF"))->click();
        EXPECT_EQ(form.EdtVerbF->GetText(), S("7"));
    }

    // An exclusive QButtonGroup does not let its checked button be cleared, so exclusivity is
    // lifted to reach the state with no choice. It is restored afterwards, because the cases below
    // rely on one button clearing the other.
    form.RGSubCons->setExclusive(false);
    form.RGSubCons->checkedButton()->setChecked(false);
    EXPECT_TRUE(form.Stampa(false).empty());
    ASSERT_EQ(responder.count(), 1);
    EXPECT_EQ(responder.last().text, S("Dati obbligatori non inseriti o errati"));
    form.RGSubCons->setExclusive(true);

    // The directory and the PDFs in it are deleted when the test ends.
    QTemporaryDir dir;
    // who is the id of a radio button: 1 and 2 give one document each, 3 gives both, hence 2. The
    // bilingual case comes last because its option and session setting stay in force after the
    // loop body.
    const struct {
        const char* name;
        int who;
        size_t documents;
        bool bilingual;
    } cases[] = {
        { "custodians", 1, 1, false },
        { "sub-custodians", 2, 1, false },
        { "both", 3, 2, false },
        { "both in two languages", 3, 2, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.bilingual) {
            // an installation in two languages, whose session reads both
            options.values.insert(S("ORDCOLLANG"), S("0S1S"));
            session.setMultiLangOrd(S("0S1S----0"));
        }
        // Confirms the premise of the case before printing, so a wrong setting is not mistaken for
        // a printing error.
        ASSERT_EQ(print::IsInstallazioneBilingue(options), c.bilingual);
        responder.clear();
        form.RGSubCons->button(c.who)->setChecked(true);
        const auto documents = form.Stampa(false);
        ASSERT_EQ(documents.size(), c.documents) << (responder.count() ? responder.last().text.toStdString() : std::string());
        for (size_t i = 0; i < documents.size(); ++i) {
            // Kind, index and language mode all enter the name. Without the last, the two cases
            // with kind 3 would overwrite each other: verbale-3-0-0.pdf and verbale-3-0-1.pdf.
            const QString pdf = dir.filePath(QStringLiteral("verbale-%1-%2-%3.pdf").arg(c.who).arg(i).arg(c.bilingual));
            QString error;
            ASSERT_TRUE(report::exportPdf(*documents[i], pdf, &error)) << error.toStdString();
            // A size above 1000 bytes rules out an empty or barely started file. It says nothing
            // about the content.
            EXPECT_GT(QFile(pdf).size(), 1000);
            const QImage page = report::renderPageImage(*documents[i], 0, 60);
            EXPECT_FALSE(page.isNull());
            // Images are kept only when the variable names a directory. The directory is not
            // created here, and the result of saving is not checked.
            if (const QByteArray keep = qgetenv("CORVAN_KEEP_PRINTS"); !keep.isEmpty())
                page.save(QDir(QString::fromLocal8Bit(keep)).filePath(QStringLiteral("verbale-%1-%2-%3.png").arg(c.who).arg(i).arg(c.bilingual)));
        }
    }

    options.values.remove(S("ORDCOLLANG"));
    // with only sub-custodians' rows: "Dati non trovati" for the custodians' document, then the other
    exec(S("DELETE FROM PICONSEGNVERB WHERE IDCONSEGN = 9811"), {});
    responder.clear();
    form.RGSubCons->button(3)->setChecked(true);
    // One document and one message together show that the empty first kind is reported without
    // stopping the second.
    EXPECT_EQ(form.Stampa(false).size(), 1u);
    ASSERT_EQ(responder.count(), 1);
    EXPECT_EQ(responder.last().text, S("Dati non trovati"));
}

} // namespace
