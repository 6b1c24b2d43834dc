// The collection types form, opened by the menu's TPRISC: nothing edits the types whatever the
// rights, and the print previews their list from "RptTipiRiscossione.rtm" in Italian and German.

#include "core/controls/CVEdit.h"
#include "core/controls/CVwwDBGrid.h"
#include <QPushButton>
#include "core/data/CVOraQuery.h"
#include "revenue/tests/PrintTestHelpers.h"
#include "treasury/FrmTipiRiscossione.h"
#include "treasury/tests/PreviewLooker.h"
#include "treasury/tests/TreasuryTablesHost.h"

#include <QDir>
#include <QImage>
#include <QToolButton>

namespace corvan::treasury::testing {
namespace {

// Opens the form through its menu code with a print folder holding the report layout and a looker
// that takes the place of a person at the preview. The looker keeps the shown count, the text and
// the picture, so a test can judge the print after the form has closed.
class FrmTipiRiscossioneTest : public TreasuryTablesHost {
protected:
    void SetUp() override
    {
        // The base comes first because the folder is set up with its session; TearDown goes the
        // other way round.
        TreasuryTablesHost::SetUp();
        // A new looker for each test starts with nothing shown. It is shared with the folder, so
        // the test reads what the print gave it.
        looker = std::make_shared<PreviewLooker>();
        folder.setUp(session, {"RptTipiRiscossione.rtm"}, looker);
    }
    void TearDown() override
    {
        folder.tearDown();
        TreasuryTablesHost::TearDown();
    }
    void open(const std::function<void(TFormTipiRiscossione&)>& body) { openMenu<TFormTipiRiscossione>("TPRISC", S("11111"), body); }

    std::shared_ptr<PreviewLooker> looker;
    revenue::testing::PrintFolder folder;
};

TEST_F(FrmTipiRiscossioneTest, TheTypesAreShownAndNeverEdited)
{
    open([&](TFormTipiRiscossione& f) {
        EXPECT_EQ(f.CFTipiRiscossione->recordCount(), 4);
        EXPECT_EQ(f.EdtCodTipoRisc->GetText(), S("ALT"));
        // The list's type is spelled out because the widgets are of different classes and no
        // common pointer type could be deduced.
        for (QWidget* w : std::initializer_list<QWidget*>{f.EdtCodTipoRisc, f.EdtDesTipoRisc, f.BtnLookUp, f.BtnInserimento, f.BtnModifica})
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        EXPECT_FALSE(f.Modifica());
        f.Inserimento();
        // Inserimento's result is not looked at; that it did nothing shows in the mode, still the
        // search one.
        EXPECT_EQ(f.Mode(), table::ModeRicerca);
        // The fields follow the query's row: after ALT, the first by code, comes BON.
        f.CFTipiRiscossione->next();
        EXPECT_EQ(f.EdtCodTipoRisc->GetText(), S("BON"));
    });
}

TEST_F(FrmTipiRiscossioneTest, ThePrintPreviewsEveryTypeInTheSessionsLanguage)
{
    const struct {
        const char* order; // the session's languages, the current one last
        const char* title;
        const char* description;
        const char* png;
    } cases[] = {
        {"", "Tipi di Riscossione", "Bonifico bancario", "collection-types-it.png"},
        {"0S1-----1", "Inkassoarten", "Banküberweisung", "collection-types-de.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // Set before the form is opened, so that both form and print run in the case's language.
        session.setMultiLangOrd(S(c.order));
        // One looker serves both rounds; without the reset the second print would count as 2.
        looker->shown = 0;
        looker->png = QDir::temp().filePath(S(c.png));
        open([&](TFormTipiRiscossione& f) {
            // Moves off the first row, so that a print leaving the grid back at ALT would be
            // noticed.
            f.CFTipiRiscossione->last();
            f.btnStampa->click();
            EXPECT_EQ(looker->shown, 1) << lastText().toStdString();
            EXPECT_TRUE(f.DBGrid->isVisible());
            EXPECT_EQ(f.EdtCodTipoRisc->GetText(), S("PAG")) << "the grid is back on its row";
        });
        const QString& t = looker->text;
        EXPECT_TRUE(t.contains(S(c.title))) << t.toStdString();
        for (const char* code : {"CON", "BON", "PAG", "ALT"})
            EXPECT_TRUE(t.contains(S(code))) << code;
        // The title alone could come from the layout; the description shows that the rows are
        // translated too.
        EXPECT_TRUE(t.contains(S(c.description))) << t.toStdString();
        EXPECT_LT(t.indexOf(S("ALT")), t.indexOf(S("PAG"))) << "in the grid's order";
        // A null image would mean that the picture was not written or cannot be read.
        EXPECT_FALSE(QImage(looker->png).isNull());
    }
}

TEST_F(FrmTipiRiscossioneTest, NoTypesPrintNothing)
{
    // Emptied before the form opens, so it starts with no types at all.
    exec(S("DELETE FROM CFTIPIRISCOSSIONE"));
    open([&](TFormTipiRiscossione& f) {
        EXPECT_FALSE(f.Stampa());
        // Exactly one box, so the text read next is the print's own.
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(lastText(), S("Dati non trovati"));
    });
    EXPECT_EQ(looker->shown, 0);
}

} // namespace
} // namespace corvan::treasury::testing
