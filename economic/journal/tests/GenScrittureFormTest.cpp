// The closing and opening entries form on the journal's host: 2023 holds a balance-sheet entry that
// the assets closing closes; the opening of 2024 starts from that closing.

#include "economic/tests/JournalFormHost.h"

#include "core/controls/CVDBTreeView.h"
#include "economic/journal/FrmGenScritture.h"
#include "platform/report/Render.h"
#include "print/PrintClass.h"

#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>

#include "corvan_paths.h"

namespace corvan::economic::testing {
namespace {

// Fixture for the three tests of the form. A test calls openForm and drives the form's public
// methods directly; answers to message boxes are queued with boxes.push before the call that asks,
// and boxTexts tells what was shown.
class GenScrittureFormTest : public JournalFormHost {
protected:
    void SetUp() override
    {
        JournalFormHost::SetUp();
        print::setProgramFolder(CorvanPath(CORVAN_SOURCE_DIR, "/reports"));
        // With 2022 as the last closed year the form proposes 2023, the year of the entry below. A
        // test that wants another start sets the option again before openForm.
        option("ESERCONSCHIUSO", S("2022"));
        // an asset bought against a revenue of 2023
        entry(2023, "10/05/2023", {S("D:A2:2:1500,25"), S("A:A1:1:1500,25")});
    }
    void TearDown() override
    {
        // The form holds a plain pointer to the data module, so it goes first, and both go before
        // the host is torn down.
        genForm.reset();
        genDm.reset();
        print::setProgramFolder({});
        JournalFormHost::TearDown();
    }
    TFormGenScritture& openForm()
    {
        genDm = std::make_unique<TDMEconomica>();
        genForm = std::make_unique<TFormGenScritture>(genDm.get(), S("Generazione Scritture"), S("ADMIN"), S("11111"));
        // The form is never run modally here, so the loading of the years that belongs to showing
        // it is called by hand.
        genForm->FormShow();
        return *genForm;
    }
    // The first column's text of the tree's nodes, in node order, so that a test can check both
    // how many there are and what they say.
    static QStringList nodes(const controls::TCVDBTreeView* tree)
    {
        QStringList out;
        for (int i = 0; i < tree->NodeCount(); ++i)
            out << tree->NodeAt(i)->text(0);
        return out;
    }

    // Declared before the form: members are destroyed in reverse order, so the module outlives the
    // form even without TearDown.
    std::unique_ptr<TDMEconomica> genDm;
    std::unique_ptr<TFormGenScritture> genForm;
};

// One form goes through the whole cycle, and the steps depend on each other: the 2023 closing
// generated in the first half is what the 2024 opening reads in the second.
TEST_F(GenScrittureFormTest, TheClosingOfTheYearIsWhereTheNextYearOpensFrom)
{
    TFormGenScritture& f = openForm();
    EXPECT_EQ(f.Year(), S("2023")) << "the year after the last one closed";
    EXPECT_TRUE(f.BtnNext->isEnabled());
    EXPECT_FALSE(f.BtnPrior->isEnabled());
    // Index 1 leads Next to the closing page TSP2; index 0, used further down, leads to the
    // opening page TSP3.
    f.RGTipoScritture->SetItemIndex(1);
    f.BtnNextClick();
    ASSERT_EQ(f.CurrentPage(), f.TSP2);
    EXPECT_EQ(f.LbEser->text(), S("2023"));
    ASSERT_EQ(nodes(f.TreeChiusInv).size(), 1);
    EXPECT_TRUE(nodes(f.TreeChiusInv).first().contains(S("1.500,25"))) << nodes(f.TreeChiusInv).first().toStdString();
    // No answer is queued for this call: it has to return before its question, which the empty
    // list of box texts confirms.
    EXPECT_FALSE(f.GeneraChiusura(true)) << "no financial movement to close: nothing asked";
    EXPECT_TRUE(boxTexts().isEmpty());
    // Declining the question must leave the table of closings empty, not just return false.
    boxes.push(ResultCancel);
    EXPECT_FALSE(f.GeneraChiusura(false));
    EXPECT_EQ(count("CESCRITCHIUSAPERT"), S("0"));
    boxes.push(ResultOk);
    ASSERT_TRUE(f.GeneraChiusura(false)) << boxTexts().join(S(" | ")).toStdString();
    EXPECT_EQ(boxes.last().text, S("Scritture di chiusura dell'esercizio 2023 generate. Registrazioni: 2.")) << "a word when it ends";
    EXPECT_EQ(f.PageControl->currentWidget(), f.TS2);
    // What was to close has moved: the one node leaves this tree and two generated entries appear
    // in the other.
    EXPECT_EQ(f.TreeChiusInv->NodeCount(), 0);
    EXPECT_EQ(f.TreeGenInv->NodeCount(), 2)
        << "the year's result carried to net equity, then the balances' closing";

    // back to the choice: the opening of 2024
    f.BtnPriorClick();
    ASSERT_EQ(f.CurrentPage(), f.TSP1);
    f.CBEser->SetLookupValue(S("2024"));
    f.RGTipoScritture->SetItemIndex(0);
    f.BtnNextClick();
    ASSERT_EQ(f.CurrentPage(), f.TSP3);
    EXPECT_EQ(f.LbEserGen->text(), S("2024"));
    ASSERT_EQ(f.TreeApert->NodeCount(), 1) << "the closings of 2023";
    // The closing entry has to be located first, because the four rows counted next are the detail
    // of the current node.
    ASSERT_TRUE(f.TreeApert->LocateNode(S("MASTRO"), S("CHIU")));
    ASSERT_EQ(f.CERighePriNotApert->recordCount(), 4)
        << "the asset, net equity's result and the closing balance's two sides; the revenue is no "
           "balance-sheet account";
    EXPECT_EQ(f.TreeApertGen->NodeCount(), 0);
    boxes.clear();
    // Generating twice shows that an opening replaces the previous one instead of adding to it.
    for (int run = 0; run < 2; ++run) {
        boxes.push(ResultOk);
        ASSERT_TRUE(f.GeneraApertura()) << boxTexts().join(S(" | ")).toStdString();
        EXPECT_EQ(boxTexts().join(S(" | ")), (QStringList{S("Eventuali scritture di Apertura generate verranno sovrascritte. Sicuro di voler procedere?"),
                               S("Scritture di apertura dell'esercizio 2024 generate. Registrazioni: 1.")}.join(S(" | "))));
    }
    EXPECT_EQ(f.CurrentPage(), f.TSP3) << "the opening stays on its page";
    ASSERT_EQ(f.TreeApertGen->NodeCount(), 1) << "the second run replaced the first";
    // Counted in the table as well, since the tree alone would not show a leftover entry it does
    // not list.
    EXPECT_EQ(value(S("SELECT COUNT(*) FROM CEPRIMANOTA WHERE ESER = 2024")), S("1"));

    // the prints of the page: the closings of 2023 it starts from, the openings of 2024
    const struct {
        TFormGenScritture::PrintKind kind;
        const char* year;
        const char* line;
    } prints[] = {{TFormGenScritture::Apert, "2024", "CHIU"}, {TFormGenScritture::ApertGen, "2024", "APER"}};
    // Both prints carry 2024, the opening year, even though the first one lists entries of 2023.
    for (const auto& p : prints) {
        const std::shared_ptr<report::Document> doc = f.PreparaStampa(p.kind);
        ASSERT_TRUE(doc) << boxTexts().join(S(" | ")).toStdString();
        const QString text = doc->plainText();
        EXPECT_TRUE(text.contains(S(p.year)) && text.contains(S(p.line)) && text.contains(S("1.500,25"))) << text.toStdString();
        // Images are written only when CORVAN_KEEP_PRINTS names a folder. The kind's number ends
        // the file name: Apert gives GenScritture4.png, ApertGen GenScritture5.png.
        if (const QString keep = qEnvironmentVariable("CORVAN_KEEP_PRINTS"); !keep.isEmpty())
            report::exportPng(*doc, keep + S("/GenScritture%1.png").arg(int(p.kind)));
    }
}

TEST_F(GenScrittureFormTest, InABodyOfTwoLanguagesEveryListAndPrintOpens)
{
    // the body's languages, as the log-in gives them to the session
    session.setMultiLangOrd(S("0S1S----0"));
    // Opened after the session has its languages, so the form's lists are built with them in
    // force.
    TFormGenScritture& f = openForm();
    f.RGTipoScritture->SetItemIndex(1);
    f.BtnNextClick();
    ASSERT_EQ(f.CurrentPage(), f.TSP2);
    EXPECT_EQ(boxTexts(), QStringList()) << "each list opens on the columns it has";
    ASSERT_EQ(nodes(f.TreeChiusInv).size(), 1);
    EXPECT_FALSE(nodes(f.TreeChiusInv).first().contains(QChar(0x2021))) << "the account's name in one language";
    // the prints of the closing page, each on the columns of its own view
    for (TFormGenScritture::PrintKind kind : {TFormGenScritture::ChiusFin, TFormGenScritture::ChiusInv, TFormGenScritture::GenFin,
                                              TFormGenScritture::GenInv}) {
        // PreparaStampa gives null after a message, so a failure prints the box texts. Clearing
        // them in every round keeps one print's message out of the next one's. Lists with nothing
        // generated must give a document too.
        EXPECT_TRUE(f.PreparaStampa(kind)) << int(kind) << " " << boxTexts().join(S(" | ")).toStdString();
        boxes.clear();
    }
    // Back to no language order, so the setting does not outlast the test.
    session.setMultiLangOrd(QString());
}

TEST_F(GenScrittureFormTest, WithoutALastClosedYearTheChoiceWaitsForAYear)
{
    // Replaces the 2022 written by SetUp; it must come before openForm, which reads the option
    // through FormShow.
    option("ESERCONSCHIUSO", QString());
    TFormGenScritture& f = openForm();
    EXPECT_TRUE(f.Year().isEmpty());
    EXPECT_FALSE(f.BtnNext->isEnabled());
    // Called directly although the button is disabled: the method itself must refuse to leave the
    // first page without a year.
    f.BtnNextClick();
    EXPECT_EQ(f.CurrentPage(), f.TSP1);
    f.CBEser->SetLookupValue(S("2023"));
    // Emitted by hand in place of a user's choice, since the button's state follows this signal.
    emit f.CBEser->OnChange();
    EXPECT_TRUE(f.BtnNext->isEnabled());
}

} // namespace
} // namespace corvan::economic::testing
