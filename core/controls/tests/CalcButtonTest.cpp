/*
 * Checks a pocket calculator by itself, then joined to a currency edit through its button. The
 * calculator counts in ten-thousandths, so 200000 is 20,00. The button opens it on the edit's
 * amount, and each value it then shows is written back, subject to the edit's own limits and
 * enabled state.
 */
#include "ControlsTestSupport.h"

#include "core/controls/CVCalcButton.h"
#include "core/controls/CVCurrencyEdit.h"
#include "testing/ScriptedResponder.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace corvan;
using namespace corvan::controls;
using corvan::controls::testing::TestWindow;

namespace {

TEST(CalculatorTest, KeysGiveTheFiguresOfAnAmountExactToFourDecimals)
{
    // Results are rounded to four decimals, so 2/3 gives 0,6667, whereas a fifth typed decimal is
    // ignored. Two decimals are always shown and further ones when needed. In "-1,5*3=" the opened
    // 100 gives 98,5 and then 295,50.
    const struct {
        const char* keys;
        std::int64_t start; // ten-thousandths
        const char* display;
        std::int64_t value;
    } cases[] = {
        { "12,5+7,5=", 0, "20,00", 200000 },
        { "10/3=", 0, "3,3333", 33333 },
        { "2/3=", 0, "0,6667", 6667 },
        { "2*3,5=", 0, "7,00", 70000 },
        { "5-8=", 0, "-3,00", -30000 },
        { "-1,5*3=", 1000000, "295,50", 2955000 }, // a leading operator works on the value opened on
        { "*1,1=", 1000000, "110,00", 1100000 },
        { "2+3*4=", 0, "20,00", 200000 },        // from left to right
        { "2+*3=", 0, "6,00", 60000 },           // the second operator replaces the first
        { "1,234567", 0, "1,2345", 12345 },      // no fifth decimal
        { "12\b3", 0, "13,00", 130000 },
        { "45C", 0, "0,00", 0 },
        { "=", 123400, "12,34", 123400 },        // nothing pending: the opened value stays
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        TCVCalculator pad;
        // The start value goes in before the keys, as when the pad is opened on an amount.
        pad.SetValue4(c.start);
        pad.PressAll(QString::fromLatin1(c.keys));
        EXPECT_EQ(pad.Display(), QString::fromUtf8(c.display));
        EXPECT_EQ(pad.Value4(), c.value);
        EXPECT_FALSE(pad.Failed());
    }
}

TEST(CalculatorTest, ADivisionByZeroShowsAnErrorUntilTheNextStart)
{
    TCVCalculator pad;
    pad.PressAll(QStringLiteral("7/0="));
    EXPECT_TRUE(pad.Failed());
    EXPECT_EQ(pad.Display(), QStringLiteral("Errore"));
    // Operators and "=" do not lift the error; C does, and 4+1 then starts from nothing.
    pad.PressAll(QStringLiteral("+="));
    EXPECT_EQ(pad.Display(), QStringLiteral("Errore"));
    pad.PressAll(QStringLiteral("C4+1="));
    EXPECT_FALSE(pad.Failed());
    EXPECT_EQ(pad.Display(), QStringLiteral("5,00"));
}

// Joins the button to an edit in the same window, which owns both.
class CalcButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        edit = new TCVCurrencyEdit(&win.window);
        calc = new TCVCalcButton(&win.window);
        calc->SetEdit(edit);
        win.window.show();
    }
    TestWindow win;
    TCVCurrencyEdit* edit = nullptr;
    TCVCalcButton* calc = nullptr;
    corvan::testing::ScriptedResponder boxes;
};

TEST_F(CalcButtonTest, OpensOnTheAmountAndWritesEveryValueBack)
{
    edit->SetText(QStringLiteral("100,00"));
    calc->click();
    EXPECT_TRUE(calc->Calculator()->isVisible());
    EXPECT_EQ(calc->Calculator()->Value4(), 1000000);
    // After "+" the pad shows the new operand, so the edit holds 50,00 for a while; the 100 waits
    // in the pad until "=".
    calc->Calculator()->PressAll(QStringLiteral("+50"));
    EXPECT_EQ(edit->GetText(), QStringLiteral("50,00")) << "the value the pad shows";
    calc->Calculator()->Press(QLatin1Char('='));
    EXPECT_EQ(edit->GetText(), QStringLiteral("150,00"));
    EXPECT_EQ(boxes.count(), 0);
}

TEST_F(CalcButtonTest, TheEditKeepsItsBoundAndADisabledEditIsLeftAlone)
{
    edit->SetText(QStringLiteral("80,00"));
    edit->SetMaxValue(100);
    calc->DropDown();
    calc->Calculator()->PressAll(QStringLiteral("*2="));
    // 80 times 2 is 160, above the maximum of 100, which is 1000000 in ten-thousandths.
    EXPECT_LE(edit->GetValue4(), 1000000) << edit->GetText().toStdString();
    edit->setEnabled(false);
    const QString before = edit->GetText();
    // The pad is hidden first, so that finding it hidden afterwards shows that DropDown did not
    // open it.
    calc->Calculator()->hide();
    calc->DropDown();
    EXPECT_FALSE(calc->Calculator()->isVisible());
    // Keys can still reach the pad directly, but nothing may be written to the disabled edit.
    calc->Calculator()->PressAll(QStringLiteral("C9"));
    EXPECT_EQ(edit->GetText(), before);
}

} // namespace
