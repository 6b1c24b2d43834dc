/*
 * Drives a currency edit in a test window with simulated keys and program calls, and compares the
 * text shown, the bare text from GetText and the stored amount. The fixture supplies the window,
 * the edit and a recorder of message boxes. The usual path is to enter, type, read the raw text,
 * then call win.leave(), which turns it into the formatted amount. Checks made before leaving
 * matter as well, because a form can read the edit while the user is still in it.
 */
#include "ControlsTestSupport.h"

#include "core/controls/CVColors.h"
#include "core/controls/CVCurrencyEdit.h"
#include "testing/ScriptedResponder.h"

#include <QClipboard>
#include <QTest>
#include <gtest/gtest.h>

using namespace corvan;
using namespace corvan::controls;
using corvan::controls::testing::TestWindow;

namespace {

class CurrencyEditTest : public ::testing::Test {
protected:
    // The window is the edit's Qt parent and deletes it, so the fixture has no TearDown and must
    // not delete the pointer.
    void SetUp() override
    {
        edit = new TCVCurrencyEdit(&win.window);
        edit->setObjectName(QStringLiteral("EdtImporto"));
        edit->show();
    }

    // Enters the edit first, so the keys replace the amount already there. It does not leave, so a
    // test can look at the half-typed state before it calls win.leave().
    void type(const char* keys)
    {
        TestWindow::enter(edit);
        QTest::keyClicks(edit, keys);
    }

    TestWindow win;
    TCVCurrencyEdit* edit = nullptr;
    corvan::testing::ScriptedResponder boxes;
};

TEST_F(CurrencyEditTest, TypedAmountIsShownFormattedAndReadBare)
{
    type("12.5");
    EXPECT_EQ(edit->text(), QStringLiteral("12,5")) << "a typed point becomes the decimal comma";
    win.leave();
    // Leaving adds the symbol and fills up to two decimals; GetText gives the same figure without
    // the symbol.
    EXPECT_EQ(edit->text(), QStringLiteral("€ 12,50"));
    EXPECT_EQ(edit->GetText(), QStringLiteral("12,50"));
    EXPECT_EQ(edit->GetAmount(), Amount::fromCents(1250));
    EXPECT_DOUBLE_EQ(edit->GetValue(), 12.5);
}

TEST_F(CurrencyEditTest, DisplayFormats)
{
    struct Case {
        std::int64_t cents;
        int decimals;
        bool symbol;
        const char* shown;
        const char* bare;
    };
    // The bare text has neither symbol nor thousands points, but keeps the minus and the number of
    // decimals. With 0 decimals the figure is rounded for display: 123450 cents are 1234,50 and
    // show as 1235. A negative amount is shown with a space before its minus.
    const Case cases[] = {
        { 123450, 2, true, "€ 1.234,50", "1234,50" },
        { -123450, 2, true, " -€ 1.234,50", "-1234,50" },
        { 0, 2, true, "€ 0,00", "0,00" },
        { 100000000, 2, true, "€ 1.000.000,00", "1000000,00" },
        { 123450, 0, true, "€ 1235", "1235" },
        { 123450, 3, false, "1.234,500", "1234,500" },
        { -5, 2, false, " -0,05", "-0,05" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        edit->SetShowSymbol(c.symbol);
        edit->SetDecimals(c.decimals);
        edit->SetAmount(Amount::fromCents(c.cents));
        // The focus does not move in this loop, so the formatting is asked for directly.
        edit->Reformat();
        EXPECT_EQ(edit->text(), QString::fromUtf8(c.shown));
        EXPECT_EQ(edit->GetText(), QString::fromUtf8(c.bare));
    }
    // The pattern follows the number of decimals. With 0 it loses the grouping part too, which is
    // why the table expects "€ 1235" and not "€ 1.235".
    edit->SetDecimals(3);
    EXPECT_EQ(edit->DisplayFormat(), QStringLiteral("#,###0.000"));
    edit->SetDecimals(0);
    EXPECT_EQ(edit->DisplayFormat(), QStringLiteral("#0"));
}

// The "." of the keypad is the decimal comma, but the "." an Italian clerk types between thousands
// must not end the integer part: a later "." or "," shows it was grouping.
TEST_F(CurrencyEditTest, PointsGroupingThousandsAreNotTheDecimalComma)
{
    struct Case {
        const char* keys;
        const char* typed;
        const char* shown;
        std::int64_t cents;
    };
    // A lone point turns into the comma, as in 12.5. In "1.5,2" the later comma makes the point a
    // grouping mark, so the digits 15 and 2 give 15,20, or 1520 cents. After a comma a point is
    // dropped: "12,5.3" becomes 12,53.
    const Case cases[] = {
        {"1.500,00", "1.500,00", "€ 1.500,00", 150000},
        {"1.500.000", "1.500.000", "€ 1.500.000,00", 150000000},
        {"1.500.000,25", "1.500.000,25", "€ 1.500.000,25", 150000025},
        {"-40.000,5", "-40.000,5", " -€ 40.000,50", -4000050},
        {"12.5", "12,5", "€ 12,50", 1250},
        {"0.75", "0,75", "€ 0,75", 75},
        {"1.5,2", "1.5,2", "€ 15,20", 1520},
        {"12,5.3", "12,53", "€ 12,53", 1253},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        // Back to zero, so that the amount of the previous row cannot satisfy the checks of this
        // one.
        edit->SetAmount(Amount());
        type(c.keys);
        EXPECT_EQ(edit->text(), QString::fromUtf8(c.typed));
        EXPECT_EQ(edit->GetAmount(), Amount::fromCents(c.cents)) << "read before leaving, as a tool-bar save does";
        win.leave();
        EXPECT_EQ(edit->text(), QString::fromUtf8(c.shown));
        EXPECT_EQ(edit->GetAmount(), Amount::fromCents(c.cents));
    }
    EXPECT_EQ(boxes.count(), 0);
}

// A text that is no number, typed over an amount, leaves the amount as it was: read while the user
// is still in the edit (a save from the tool bar) and after leaving it.
TEST_F(CurrencyEditTest, UnreadableTextKeepsTheAmount)
{
    // These texts use only characters the edit lets through, so they are turned down when the text
    // is read as a number, not at the key press.
    for (const char* keys : {"-", "-,", ",", "12-", "1-2"}) {
        SCOPED_TRACE(keys);
        edit->SetAmount(Amount::fromCents(4000000));
        type(keys); // entering selects the whole amount, which the keys replace
        EXPECT_EQ(edit->GetAmount(), Amount::fromCents(4000000));
        // GetText follows the kept amount too, not the characters on the screen.
        EXPECT_EQ(edit->GetText(), QStringLiteral("40000,00"));
        win.leave();
        EXPECT_EQ(edit->text(), QStringLiteral("€ 40.000,00"));
        EXPECT_EQ(edit->GetText(), QStringLiteral("40000,00"));
    }
    // an edit emptied on purpose holds 0, and a written text that is no number keeps the amount
    edit->SetAmount(Amount::fromCents(4000000));
    // Entering has selected the whole text, so one Backspace empties it. Empty counts as zero,
    // unlike a lone minus.
    TestWindow::enter(edit);
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->GetAmount(), Amount());
    win.leave();
    EXPECT_EQ(edit->text(), QStringLiteral("€ 0,00"));
    edit->SetAmount(Amount::fromCents(700));
    // Text written by the program is settled at once: the old amount is back on display without
    // entering or leaving.
    edit->SetText(QStringLiteral("-"));
    EXPECT_EQ(edit->GetAmount(), Amount::fromCents(700));
    EXPECT_EQ(edit->text(), QStringLiteral("€ 7,00"));
}

TEST_F(CurrencyEditTest, KeysOtherThanANumberAreRefused)
{
    // Keys are judged one at a time. The first minus passes even after digits, so the result can
    // still be no number; reading it is a separate step. Refused keys raise no message.
    type("1a2,3,4-5-x");
    EXPECT_EQ(edit->text(), QStringLiteral("12,34-5")) << "letters, a second comma and a second minus are dropped";
    EXPECT_EQ(boxes.count(), 0);
}

TEST_F(CurrencyEditTest, PastedTextIsRefusedWithAMessage)
{
    // A known amount other than zero shows that the refused paste neither changes nor clears it.
    edit->SetAmount(Amount::fromCents(700));
    TestWindow::enter(edit);
    QApplication::clipboard()->setText(QStringLiteral("dieci euro"));
    edit->selectAll();
    edit->paste();
    // ASSERT stops the test here if no box came, since last() needs one.
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(boxes.last().text.contains(QStringLiteral("dieci euro")));
    EXPECT_EQ(boxes.last().caption, QStringLiteral("Prova"));
    win.leave();
    EXPECT_EQ(edit->GetAmount(), Amount::fromCents(700));

    // A word set by the program is refused like a pasted one. The count of 2 also covers the
    // leave() before it.
    edit->SetText(QStringLiteral("abc"));
    EXPECT_EQ(boxes.count(), 2);
    EXPECT_EQ(edit->GetAmount(), Amount::fromCents(700));
}

TEST_F(CurrencyEditTest, PercentageIsHeldWithinHundred)
{
    // The limit acts on leaving: 150 becomes 100. A whole percentage shows no decimals, while 22.5
    // shows two.
    edit->SetPercentage(true);
    type("150");
    win.leave();
    EXPECT_DOUBLE_EQ(edit->GetValue(), 100.0);
    EXPECT_EQ(edit->text(), QStringLiteral("100 %"));
    edit->SetValue(22.5);
    EXPECT_EQ(edit->text(), QStringLiteral("22,50 %"));
}

TEST_F(CurrencyEditTest, MinimumGivesWayAtReformatting)
{
    // The bound is in euros, not cents: the typed 5 is raised to 10 when the edit is left.
    edit->SetMinValue(10);
    type("5");
    win.leave();
    EXPECT_EQ(edit->text(), QStringLiteral("€ 10,00"));
}

TEST_F(CurrencyEditTest, ZeroEmptyAndEnteringAZero)
{
    // The option changes only what GetText returns for zero; the text shown stays "€ 0,00".
    edit->SetZeroEmpty(true);
    edit->Reformat();
    EXPECT_EQ(edit->text(), QStringLiteral("€ 0,00"));
    EXPECT_EQ(edit->GetText(), QString());
    TestWindow::enter(edit);
    EXPECT_EQ(edit->text(), QString()) << "entering an edit that holds 0 empties it for typing";
    edit->SetZeroEmpty(false);
    EXPECT_EQ(edit->GetText(), QStringLiteral("0,00"));
}

TEST_F(CurrencyEditTest, F12ConvertsLireToEuro)
{
    // One euro is 1936.27 lire, so 1936270 lire make exactly 1000 euros.
    type("1936270");
    QTest::keyClick(edit, Qt::Key_F12);
    win.leave();
    EXPECT_EQ(edit->GetAmount(), Amount::fromEuros(1000));
    EXPECT_EQ(edit->text(), QStringLiteral("€ 1.000,00"));

    edit->SetPercentage(true);
    edit->SetValue(50);
    TestWindow::enter(edit);
    QTest::keyClick(edit, Qt::Key_F12);
    EXPECT_DOUBLE_EQ(edit->GetValue(), 50.0) << "no conversion for percentages";
}

TEST_F(CurrencyEditTest, MandatoryZeroIsPaleYellowButABoundEditNever)
{
    // For a mandatory amount zero counts as not filled in; typing 3 brings the normal colour back.
    edit->SetMandatory(true);
    EXPECT_EQ(ControlColor(edit), ColorMandatory);
    type("3");
    win.leave();
    EXPECT_EQ(ControlColor(edit), ColorNormal);

    TDataSet ds;
    ds.addField(QStringLiteral("IMPORTO"), FieldType::Amount);
    ds.open();
    ds.appendRecord({ QVariant::fromValue<qlonglong>(0) });
    TDataSource source(&ds);
    auto* bound = new TCVCurrencyEdit(&win.window);
    bound->SetMandatory(true);
    bound->SetDataSource(&source);
    bound->SetDataField(QStringLiteral("IMPORTO"));
    // A bound edit stays disabled even when asked to be enabled. Its record holds 0, so only the
    // binding keeps the mandatory colour away.
    bound->SetEnabled(true);
    EXPECT_FALSE(bound->isEnabled());
    EXPECT_NE(ControlColor(bound), ColorMandatory);
}

TEST_F(CurrencyEditTest, BoundEditShowsTheField)
{
    TDataSet ds;
    ds.addField(QStringLiteral("IMPORTO"), FieldType::Amount);
    ds.open();
    // An Amount field holds whole cents: 123456 is shown as 1.234,56.
    ds.appendRecord({ QVariant::fromValue<qlonglong>(123456) });
    ds.appendRecord({ QVariant::fromValue<qlonglong>(-50) });
    ds.first();
    TDataSource source(&ds);
    edit->SetDataSource(&source);
    edit->SetDataField(QStringLiteral("IMPORTO"));
    EXPECT_EQ(edit->text(), QStringLiteral("€ 1.234,56"));
    // Moving the data set is enough to refresh the text; nothing is called on the edit.
    ds.next();
    EXPECT_EQ(edit->text(), QStringLiteral(" -€ 0,50"));
}

} // namespace
