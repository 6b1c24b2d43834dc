// The base-table prints as text of their PDF, and the destinations form.

#include "BudgetFormsFixture.h"

#include "budget/structure/BaseTablePrints.h"
#include "budget/structure/FrmVincDest.h"
#include "budget/structure/FrmVociBE.h"
#include "base/MsgDlg.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/data/CVOraQuery.h"
#include "core/forms/FrameGestAttesa.h"

#include <QAction>
#include <QRadioButton>
#include <QToolButton>

using namespace corvan;
using namespace corvan::budget;

namespace {

// Prepares the base-table prints and checks the text drawn from the resulting documents, then
// takes the destinations form through insert, edit and cancel. Each print form is set up, opened,
// given a side, range or language, and asked to prepare a document; when it refuses, it returns
// nothing and the reason is read from the last message box. Several tests put the print form in an
// inner block, because part of what they check is the state left behind once it is destroyed: the
// titles dataset and the main window's language menu must be as they were.
class PrintsTest : public corvan::budget::testing::BudgetBodyTest { };

// The print starts on the revenue side because it was called from the revenue form, widens to both
// sides, then narrows to a range. The last loop checks that the caller's dataset did not keep any
// of this.
TEST_F(PrintsTest, TitlesFromTheRevenueFormWithBothSidesThenRevenueOnlyAgain)
{
    auto items = std::make_unique<TFormVociBE>();
    items->Setup(QStringLiteral("Voci di Bilancio Entrata"), QStringLiteral("ADMIN"), QStringLiteral("11111"));
    items->OpenPages();
    TCVOraQuery* titles = items->DM()->CfTitoli;
    // Establishes the starting point of six titles, which the count at the end is compared with.
    ASSERT_EQ(titles->recordCount(), 6);
    {
        TFormStampaTit p;
        p.Setup(items->Caption(), QStringLiteral("ADMIN"));
        ASSERT_TRUE(p.Open());
        EXPECT_EQ(p.windowTitle(), QStringLiteral("Stampa Voci di Bilancio Entrata"));
        EXPECT_EQ(p.Side(), QStringLiteral("E"));
        // An empty side means both. The range goes back to its widest, from "0" to an end
        // described as "tutti", so nothing is filtered out by number.
        p.SetSide(QString());
        EXPECT_EQ(p.Ranges().at(0).start->GetText(), QStringLiteral("0"));
        EXPECT_EQ(p.Ranges().at(0).desEnd->text(), QStringLiteral("tutti"));
        auto doc = p.Prepare();
        ASSERT_TRUE(doc);
        const QString text = DocumentText(*doc, QStringLiteral("RptTit"));
        EXPECT_TRUE(text.contains(QStringLiteral("ENTRATE")) && text.contains(QStringLiteral("SPESA"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Spese correnti")) && text.contains(QStringLiteral("Entrate tributarie")));
        EXPECT_FALSE(text.contains(QChar(0x2021))) << "one language version per description";
        p.SetPrintLanguage(QLatin1Char('1'));
        // Language '1' selects the German headings. The same form is prepared again without
        // reopening, so the language must take effect on each Prepare.
        const QString german = DocumentText(*p.Prepare(), QStringLiteral("RptTit-de"));
        EXPECT_TRUE(german.contains(QStringLiteral("EINNAHMEN")) && german.contains(QStringLiteral("AUSGABE"))) << german.toStdString();
        // one side and a range: only those titles
        p.SetSide(QStringLiteral("E"));
        p.Ranges().at(0).start->SetText(QStringLiteral("2"));
        p.Ranges().at(0).end->SetText(QStringLiteral("3"));
        // Side and range work together: the range 2 to 3 drops "Entrate tributarie", and the side
        // drops the expenditure section altogether.
        const QString ranged = DocumentText(*p.Prepare(), QStringLiteral("RptTit-range"));
        EXPECT_TRUE(ranged.contains(QStringLiteral("Entrate extratributarie")));
        EXPECT_FALSE(ranged.contains(QStringLiteral("Entrate tributarie")));
        EXPECT_FALSE(ranged.contains(QStringLiteral("SPESA")));
    }
    // Runs after the print form is gone. The cursor's position is unknown by then, so the walk
    // starts from the first row.
    titles->first();
    int revenue = 0, rows = 0;
    for (; !titles->eof(); titles->next(), ++rows)
        revenue += titles->fieldValue(QStringLiteral("APP")).toString() == QLatin1String("E");
    EXPECT_EQ(rows, 6);
    EXPECT_EQ(revenue, 6);
}

TEST_F(PrintsTest, EconomicItemsInUseOnlyAndAnEmptyRangeFindsNothing)
{
    // Acquired for the whole test and matched by the Release at the end, which comes after the
    // print forms of the inner blocks have been destroyed.
    TDMTabBase* dm = TDMTabBase::Acquire();
    {
        TFormStampaVociEc p(QStringLiteral("E"));
        p.Setup(QStringLiteral("Voci"), QStringLiteral("ADMIN"));
        ASSERT_TRUE(p.Open());
        const QString text = DocumentText(*p.Prepare(), QStringLiteral("RptDesVociEcE"));
        EXPECT_TRUE(text.contains(QStringLiteral("Imposta municipale propria"))) << text.toStdString();
        // An item no longer in use must stay out of the print, even though no range or filter was
        // set here.
        EXPECT_FALSE(text.contains(QStringLiteral("Imposte soppresse")));
    }
    {
        TFormStampaRis p;
        p.Setup(QStringLiteral("Voci"), QStringLiteral("ADMIN"));
        ASSERT_TRUE(p.Open());
        EXPECT_EQ(p.Ranges().at(2).start->GetText(), QStringLiteral("0010"));
        EXPECT_EQ(p.Ranges().at(2).desStart->text(), QStringLiteral("Imposta municipale propria")) << "one version, never joined";
        // Start after end, 0400 to 0010, is a range that no row can satisfy. It is accepted as
        // input and ends in the "not found" message, unlike the empty end further down, which is
        // refused as a missing field.
        p.Ranges().at(2).start->SetText(QStringLiteral("0400"));
        p.Ranges().at(2).end->SetText(QStringLiteral("0010"));
        // Clears earlier boxes so that the message read next comes from this Prepare.
        boxes.clear();
        EXPECT_FALSE(p.Prepare());
        EXPECT_EQ(lastText(), QStringLiteral("Dati non trovati"));
        // an empty end is refused before anything is read
        p.Ranges().at(2).end->SetText(QString());
        EXPECT_FALSE(p.Prepare());
        EXPECT_TRUE(lastText().startsWith(QStringLiteral("Campi obbligatori non inseriti o errati")));
    }
    {
        TFormStampaCodGestionali p(QStringLiteral("S"));
        p.Setup(QStringLiteral("Voci"), QStringLiteral("ADMIN"));
        ASSERT_TRUE(p.Open());
        const QString text = DocumentText(*p.Prepare(), QStringLiteral("RptCodGestionaliS"));
        EXPECT_TRUE(text.contains(QStringLiteral("Carta, cancelleria e stampati"))) << text.toStdString();
    }
    TDMTabBase::Release();
    (void)dm;
}

// The print form's language menu and the main window's affect each other: Ladin is switched off in
// both while the print is open, and the main menu gets its earlier state back afterwards.
TEST_F(PrintsTest, LanguageMenuChoosesThePrintLanguageAndLeavesLadinOutWhileOpen)
{
    struct Case {
        const char* order;
        bool ladinOffered;
    };
    const Case cases[] = {{"0S1S2---0", true}, {"0S1S----0", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        // The language order and the session binding are in place before either frame is built, so
        // both menus start from this case's settings.
        session.setMultiLangOrd(QString::fromLatin1(c.order));
        forms::BindLanguageSession(&session, [] { return QStringLiteral("M"); });
        QWidget mainWindow;
        auto* mainFrame = new forms::TFrmFramLang(&mainWindow);
        ASSERT_EQ(mainFrame->Ladino->isEnabled(), c.ladinOffered); // an item not offered is off too
        {
            TFormStampaRis p;
            p.Setup(QStringLiteral("Voci"), QStringLiteral("ADMIN"));
            ASSERT_TRUE(p.Open());
            // Visible and enabled are separate here: where Ladin is offered it stays in the
            // print's menu but cannot be chosen.
            EXPECT_EQ(p.FrmFramLang->Ladino->isVisible(), c.ladinOffered);
            EXPECT_FALSE(p.FrmFramLang->Ladino->isEnabled());
            EXPECT_FALSE(mainFrame->Ladino->isEnabled());
            EXPECT_EQ(p.PrintLanguage(), QLatin1Char('0'));
            p.FrmFramLang->Tedesco->trigger();
            EXPECT_EQ(p.PrintLanguage(), QLatin1Char('1'));
            auto doc = p.Prepare();
            ASSERT_TRUE(doc);
            const QString text = DocumentText(*doc, QStringLiteral("RptRis-de"));
            EXPECT_TRUE(text.contains(QStringLiteral("EINNAHMEN"))) << text.toStdString();
            // Headings and data are translated separately: the heading is German, while a
            // description without a German version falls back to the Italian text instead of
            // printing blank.
            EXPECT_TRUE(text.contains(QStringLiteral("Imposta municipale propria"))) << "no German version: the Italian one";
            EXPECT_FALSE(text.contains(QChar(0x2021)));
        }
        // Checked once the print form is destroyed, since that is when the main menu is restored.
        // In the second case Ladin was off from the start and must not be switched on.
        EXPECT_EQ(mainFrame->Ladino->isEnabled(), c.ladinOffered);
        // Clears the shared language context while the main window and its frame still exist, so
        // the next case starts without the old one.
        forms::SetLanguageContext({});
    }
}

// Follows one destination from insert to edit: its number is assigned on saving, and its type is
// set and then cleared.
TEST_F(PrintsTest, NewDestinationNumberFromTheDatabaseAndItsTypeCleared)
{
    TFormVincDest f;
    f.Setup(QStringLiteral("Vincoli di Destinazione"), QStringLiteral("ADMIN"), QStringLiteral("11111"));
    f.Open();
    const QString before = value(QStringLiteral("SELECT MAX(IDDEST) FROM CFDESTINAZIONI"));
    f.Inserimento();
    ASSERT_EQ(f.Mode(), table::ModeInserimento);
    EXPECT_FALSE(f.EdtCodDest->isEnabled());
    EXPECT_TRUE(f.BtnDel->isVisibleTo(&f));
    // The refused confirmation leaves the form in insert mode with its data, so the test can fill
    // in the description and confirm again.
    EXPECT_FALSE(f.Conferma()); // no description
    EXPECT_TRUE(lastText().startsWith(QStringLiteral("Campi obbligatori non inseriti o errati")));
    f.EdtDesDest->SetText(QStringLiteral("Fondo per la montagna"));
    f.CmbTipoDest->SetLookupValue(QStringLiteral("1"));
    ASSERT_TRUE(f.Conferma()) << lastText().toStdString();
    const QString number = value(QStringLiteral("SELECT IDDEST FROM CFDESTINAZIONI WHERE DESDEST = 'Fondo per la montagna'"));
    // Compared as numbers, because as text "10" would sort before "9".
    EXPECT_GT(number.toLongLong(), before.toLongLong());
    EXPECT_EQ(f.EdtCodDest->GetText(), number);

    ASSERT_TRUE(f.Modifica());
    // The button only empties the combo. The stored type becomes NULL with the confirmation that
    // follows.
    f.BtnDel->click();
    EXPECT_TRUE(f.CmbTipoDest->LookupValue().isEmpty());
    ASSERT_TRUE(f.Conferma()) << lastText().toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT IDTIPODEST FROM CFDESTINAZIONI WHERE IDDEST = ?"), {number}), QStringLiteral("<null>"));
    // Both the insert and the edit are finished by now, so a remaining row would be a lock that
    // the edit never gave back.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM CFLOCKS")), QStringLiteral("0"));

    // leaving "INSERIMENTO" calls no release
    f.Inserimento();
    // Emptied so that the count after Abbandona covers only boxes raised by leaving the insert.
    boxes.clear();
    f.Abbandona();
    EXPECT_EQ(f.Mode(), table::ModeRicerca);
    EXPECT_EQ(boxes.count(), 0);

    // the list prints under its heading
    auto doc = RunTablePrint(QStringLiteral("x"), QStringLiteral("RptVincDest.rtm"), f.DM()->CfDestinazioni, QLatin1Char('0'));
    ASSERT_TRUE(doc);
    const QString text = DocumentText(*doc, QStringLiteral("RptVincDest"));
    EXPECT_TRUE(text.contains(QStringLiteral("Destinazioni")) && text.contains(QStringLiteral("Oneri di urbanizzazione")));
}

} // namespace
