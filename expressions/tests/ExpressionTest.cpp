// The expression language: precedence and grouping, literals, operator semantics over values.

#include "EngineTestSupport.h"
#include "testing/CaseName.h"

#include <gtest/gtest.h>
#include <cmath>

using namespace corvan;
using namespace corvan::expr;
using namespace corvan::expr::testing;

namespace {

// The expected kind is part of each case, because an operator may give the right number in the
// wrong type.
struct NumberCase {
    const char* text;
    double expected;
    VKind kind;
};

class PrecedenceTest : public ::testing::TestWithParam<NumberCase> {};

// Each case gets a new Engine with A = 6, B = 3 and C = 2, so no case depends on another.
TEST_P(PrecedenceTest, EvaluatesAsTheOperatorTableGroups)
{
    const NumberCase& c = GetParam();
    Engine e;
    e.var(QStringLiteral("A"), Value::fromInt(6));
    e.var(QStringLiteral("B"), Value::fromInt(3));
    e.var(QStringLiteral("C"), Value::fromInt(2));
    Value r = e.eval(QString::fromUtf8(c.text));
    EXPECT_EQ(r.kind(), c.kind) << c.text << " gave " << r.typeName().toStdString();
    EXPECT_NEAR(r.toDouble(), c.expected, 1e-12) << c.text;
}

// The less obvious groupings: DIV binds tighter than *, so 7 * 5 DIV 2 is 7 * 2 = 14. The sign
// applies after the power, so -A ^ 2 is -36. Addition comes before SHL, so 1 SHL 2 + 1 is 1 SHL 3
// = 8. NOT takes only its operand, so NOT A + B is 0 + 3. MOD keeps the sign of the left side, and
// -1 SHR 28 gives 15 because the 32-bit pattern is shifted without its sign. Comparisons come back
// as Currency, but AND turns them into Integer.
INSTANTIATE_TEST_SUITE_P(Table, PrecedenceTest, ::testing::Values(
    NumberCase{"2 + 3 * 4", 14, VKind::Integer},
    NumberCase{"2 * 3 + 4", 10, VKind::Integer},
    NumberCase{"10 - 4 - 3", 3, VKind::Integer},
    NumberCase{"100 / 10 / 5", 2, VKind::Double},
    NumberCase{"7 * 5 DIV 2", 14, VKind::Integer},
    NumberCase{"7 DIV 2 * 5", 15, VKind::Integer},
    NumberCase{"(2 ^ 3) ^ 2", 64, VKind::Double},
    NumberCase{"A * (-B)", -18, VKind::Integer},
    NumberCase{"A * -5", -30, VKind::Integer},
    NumberCase{"-A ^ 2", -36, VKind::Double},
    NumberCase{"A = B AND C = 2", 0, VKind::Integer},
    NumberCase{"A = 6 AND C = 2", 1, VKind::Integer},
    NumberCase{"1 SHL 2 + 1", 8, VKind::Integer},
    NumberCase{"NOT A + B", 3, VKind::Currency},
    NumberCase{"3 < 5", 1, VKind::Currency},
    NumberCase{"NOT (3 < 5)", 0, VKind::Currency},
    NumberCase{"(1 < 2) + (2 < 3)", 2, VKind::Currency},
    NumberCase{"A = -1", 0, VKind::Currency},
    NumberCase{"7 MOD 3", 1, VKind::Integer},
    NumberCase{"-7 MOD 3", -1, VKind::Integer},
    NumberCase{"7.9 DIV 2", 3, VKind::Integer},
    NumberCase{"2 ^ 2", 4, VKind::Double},
    NumberCase{"2 ^ 3", 8, VKind::Integer},
    NumberCase{"2 ^ 5", 32, VKind::Double},
    NumberCase{"2 ^ 0.5", 1.4142135623730951, VKind::Double},
    NumberCase{"~0", -1, VKind::Integer},
    NumberCase{"6 XOR 3", 5, VKind::Integer},
    NumberCase{"6 OR 3", 7, VKind::Integer},
    NumberCase{"$FF", 255, VKind::Integer},
    NumberCase{"1e3", 1000, VKind::Integer},
    NumberCase{"2.0", 2, VKind::Double},
    NumberCase{"-5", -5, VKind::Integer},
    NumberCase{"PI", 3.14159265358979323846, VKind::Double},
    NumberCase{"-PI", -3.14159265358979323846, VKind::Double},
    NumberCase{"-1 SHR 28", 15, VKind::Integer},
    NumberCase{"SUM(1, 2, 3) * 2", 12, VKind::Integer}),
    [](const auto& info) { return corvan::testing::CaseName(info.index, info.param.text); });

class SyntaxErrorTest : public ::testing::TestWithParam<const char*> {};

// The text is only set and never evaluated, so the error has to come from compilation. Just the
// start of the message is compared, since what follows varies with the expression.
TEST_P(SyntaxErrorTest, IsRefusedAtCompilation)
{
    Engine e;
    e.var(QStringLiteral("A"), Value::fromInt(1));
    e.var(QStringLiteral("B"), Value::fromInt(1));
    QString err = ErrorOf([&] { e.parser->SetExpressionText(QString::fromUtf8(GetParam())); });
    EXPECT_TRUE(err.startsWith(QStringLiteral("Syntax error in expression:\n"))) << GetParam() << " -> " << err.toStdString();
}

// Several of these have an accepted near twin in the table above: (2 ^ 3) ^ 2 needs its brackets,
// and a minus after an operator may precede a number, as in A * -5, but not a name, as in A * -B.
// The comma is no decimal sign inside an expression.
INSTANTIATE_TEST_SUITE_P(Table, SyntaxErrorTest, ::testing::Values(
    "2 ^ 3 ^ 2", "A * -B", "A = -B", "1,5", "NOT NOT A", "A +"),
    [](const auto& info) { return corvan::testing::CaseName(info.index, info.param); });

// The brackets are checked before the parser gives up its current state. After the refusal both
// the old text and its result, 2, are still there.
TEST(ExpressionCompiler, UnbalancedBracketsKeepThePreviousText)
{
    Engine e;
    e.parser->SetExpressionText(QStringLiteral("1 + 1"));
    QString err = ErrorOf([&] { e.parser->SetExpressionText(QStringLiteral("(1 + 2")); });
    EXPECT_EQ(err, QStringLiteral("Missing brackets in expression. Expression: (1 + 2"));
    EXPECT_EQ(e.parser->Expression(), QStringList{QStringLiteral("1 + 1")});
    EXPECT_EQ(e.parser->Evaluate().toInt32(), 2);
}

// Double quotes enclose text, where a doubled quote stands for one, and single quotes enclose a
// date.
TEST(ExpressionCompiler, LiteralsOfEveryKind)
{
    Engine e;
    EXPECT_EQ(e.eval(QStringLiteral("\"say \"\"hi\"\"\"")).toText(), QStringLiteral("say \"hi\""));
    EXPECT_TRUE(e.eval(QStringLiteral("NULL")).isNull());
    // UNASSIGNED is a state of its own, apart from NULL: one is empty, the other null, and they
    // behave differently in arithmetic.
    EXPECT_TRUE(e.eval(QStringLiteral("UNASSIGNED")).isEmpty());
    EXPECT_EQ(e.eval(QStringLiteral("TRUE")).kind(), VKind::Boolean);
    Value d = e.eval(QStringLiteral("'01/02/2003'"));
    ASSERT_EQ(d.kind(), VKind::Date);
    EXPECT_EQ(d.toText(), QStringLiteral("01/02/2003"));
    // Short parts are accepted and shown in full form, with the year 3 read as 2003.
    EXPECT_EQ(e.eval(QStringLiteral("'1/2/3'")).toText(), QStringLiteral("01/02/2003"));
    // a quoted text longer than 12 characters is no date
    EXPECT_FALSE(ErrorOf([&] { e.eval(QStringLiteral("'01/02/2003 x'")); }).isEmpty());
}

// Plus joins two texts, but one numeric operand makes it an addition, so "2" + 3 is 5. NULL
// spreads to the result, while UNASSIGNED counts as 0.
TEST(ExpressionCompiler, StringsConcatenateAndMixedTextConvertsToNumbers)
{
    Engine e;
    EXPECT_EQ(e.eval(QStringLiteral("\"ab\" + \"cd\"")).toText(), QStringLiteral("abcd"));
    EXPECT_EQ(e.eval(QStringLiteral("\"2\" + 3")).toInt32(), 5);
    EXPECT_TRUE(e.eval(QStringLiteral("NULL + 1")).isNull());
    EXPECT_EQ(e.eval(QStringLiteral("UNASSIGNED + 1")).toInt32(), 1);
}

// Faults must stop the evaluation with a message, as an infinity or a NaN would otherwise flow on
// into later results.
TEST(ExpressionCompiler, ArithmeticFaultsRaiseEngineErrorsNeverInfinity)
{
    Engine e;
    struct Case { const char* text; const char* message; };
    const Case cases[] = {
        {"5 DIV 0", "Division by zero"},
        {"5 MOD 0", "Division by zero"},
        {"1 / 0", "Floating point division by zero"},
        {"0 / 0", "Invalid floating point operation"},
        {"SQRT(-1)", "Invalid floating point operation"},
        {"LN(0)", "Floating point division by zero"},
        {"EXP(100000)", "Floating point overflow"},
        {"\"abc\" * 2", "Could not convert variant of type (String) into type (Double)"},
        {"StrToInt(\"12a\")", "'12a' is not a valid integer value"},
    };
    for (const Case& c : cases) {
        // Declared inside the loop so that a case that raises nothing compares an empty text and
        // fails, instead of matching the message of the case before.
        QString err;
        // ErrorOf would accept any EEngineException. Catching EMathParserError here makes the type
        // part of the check, and a different one escapes and fails the test.
        try {
            e.eval(QString::fromUtf8(c.text));
        } catch (const EMathParserError& ex) {
            err = ex.message();
        }
        EXPECT_EQ(err, QString::fromUtf8(c.message)) << c.text;
    }
}

// Sums and products with whole numbers stay in exact cents: 123.45 * 2 + 123.45 = 370.35, that is
// 37035. Division leaves the Currency kind and gives a Double.
TEST(ExpressionCompiler, CurrencyArithmeticStaysInAmounts)
{
    Engine e;
    e.var(QStringLiteral("IMP"), Value::fromCurrency(Amount::fromCents(12345)));
    Value r = e.eval(QStringLiteral("IMP * 2 + IMP"));
    ASSERT_EQ(r.kind(), VKind::Currency);
    EXPECT_EQ(r.currencyRaw().cents(), 37035);
    EXPECT_EQ(e.eval(QStringLiteral("IMP / 2")).kind(), VKind::Double);
}

// Values are taken by position, %0 = 2 and %1 = 3. The third has no placeholder and raises no
// mismatch error, unlike a wrong argument count in a function call.
TEST(ExpressionCompiler, SurplusParametersAreIgnored)
{
    Engine e;
    EXPECT_EQ(e.eval(QStringLiteral("%0 + %1"), {Value::fromInt(2), Value::fromInt(3), Value::fromInt(99)}).toInt32(), 5);
}

// Runs statement lists, where the value assigned to RESULT is what eval returns: a[2] holds 7, so
// the result is 14. Index 5 is past a two-element array, and indexing a plain 5 is refused as
// well. Both messages end with the name of the variable.
TEST(ExpressionCompiler, ArraysReadAndWriteWithBoundsChecked)
{
    Engine e;
    Value r = e.eval(QStringLiteral("a := VarArrayCreate(0, 4, 12); a[2] := 7; RESULT := a[2] * 2;"));
    EXPECT_EQ(r.toInt32(), 14);
    QString err = ErrorOf([&] { e.eval(QStringLiteral("a := VarArrayOf(1, 2); RESULT := a[5];")); });
    EXPECT_EQ(err, QStringLiteral("Index in variant array is out of bounds: a"));
    err = ErrorOf([&] { e.eval(QStringLiteral("a := 5; RESULT := a[0];")); });
    EXPECT_EQ(err, QStringLiteral("Returned result is not a variant array: a"));
}

} // namespace
