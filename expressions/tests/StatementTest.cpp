// Scripts: the scanner, statement errors with their texts, loops, TRY and BREAK.

#include "EngineTestSupport.h"
#include "testing/CaseName.h"
#include "expressions/parstype.h"

#include <gtest/gtest.h>

using namespace corvan;
using namespace corvan::expr;
using namespace corvan::expr::testing;

namespace {

// NextToken runs on to the next keyword or assignment sign and leaves the text it passed in
// PendingText, trimmed and without comments. Thus "x := 1 // note" gives tkAssign with "x", then
// tkEof with "1".
TEST(Scanner, TokensAndPendingText)
{
    TParserScanner sc;
    sc.Start({QStringLiteral("x := 1 // note")});
    sc.NextToken();
    EXPECT_EQ(sc.Token, tkAssign);
    EXPECT_EQ(sc.PendingText, QStringLiteral("x"));
    sc.NextToken();
    EXPECT_EQ(sc.Token, tkEof);
    EXPECT_EQ(sc.PendingText, QStringLiteral("1"));

    // The comment opens on one line and closes on the next. What remains is joined with a single
    // space, "a + b", although there was a blank on both sides of the comment.
    sc.Start({QStringLiteral("a {comment"), QStringLiteral("more} + b")});
    sc.NextToken();
    EXPECT_EQ(sc.Token, tkEof);
    EXPECT_EQ(sc.PendingText, QStringLiteral("a + b"));

    // A quote directly after IF ends the keyword, and the THEN inside the quotes stays text; only
    // the second one is a token.
    sc.Start({QStringLiteral("IF\"THEN\" THEN")});
    sc.NextToken();
    EXPECT_EQ(sc.Token, tkIf);
    sc.NextToken();
    EXPECT_EQ(sc.Token, tkThen);
    EXPECT_EQ(sc.PendingText, QStringLiteral("\"THEN\""));

    sc.Start({});
    sc.NextToken();
    EXPECT_EQ(sc.Token, tkEof);
    EXPECT_TRUE(sc.PendingText.isEmpty());

    // TOTAL begins with the letters of the keyword TO, so this checks that keywords match whole
    // words only.
    sc.Start({QStringLiteral("TOTAL := 1")});
    sc.NextToken();
    EXPECT_EQ(sc.Token, tkAssign);
    EXPECT_EQ(sc.PendingText, QStringLiteral("TOTAL"));

    sc.Start({QStringLiteral("x := \"open")});
    // This first call stops at the assignment sign, before the open quote; the error belongs to
    // the second call.
    sc.NextToken();
    try {
        sc.NextToken();
        // Reached only if nothing was thrown; without it the test would pass when the scanner
        // accepted the open string.
        FAIL();
    } catch (const ESyntaxError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("The string exceeds the end of the script. Expression: x := \"open"));
    }
}

TEST(TextHelpers, UniqueNameAndIdentifiers)
{
    // The callback says whether a name is free and refuses the first one offered. "3rd value"
    // loses its blank and gets the prefix because it starts with a digit; as Variable3rdvalue is
    // refused, 2 is appended.
    int calls = 0;
    EXPECT_EQ(UniqueName(QString(), QStringLiteral("3rd value"), QStringLiteral("Variable"), QString(),
                         [&](const QString&) { return ++calls > 1; }),
              QStringLiteral("Variable3rdvalue2"));
    EXPECT_TRUE(IsUsableName(QStringLiteral("Totale_1")));
    EXPECT_FALSE(IsUsableName(QStringLiteral("DIV")));
    EXPECT_FALSE(IsUsableName(QStringLiteral("a-b")));
    // Case is ignored and quoted text is skipped: the quoted word starts at 1, the real one at 8,
    // counted from 0.
    EXPECT_EQ(FindWord(QStringLiteral("\"NET\" + NET"), QStringLiteral("net")), 8);
    EXPECT_EQ(FindWordBeforeComment(QStringLiteral("x // NET"), QStringLiteral("NET")), -1);
    TSortedObjList<int> list;
    EXPECT_EQ(ErrorOf([&] { list.Name(3); }), QStringLiteral("List index out of bounds (3)"));
    // The list is empty, so index 0 is out of bounds too; the message shows that the ban on
    // renaming is checked before the index.
    EXPECT_EQ(ErrorOf([&] { list.SetName(0, QStringLiteral("x")); }), QStringLiteral("Operation not allowed on sorted list"));
}

struct ScriptErrorCase {
    const char* script;
    const char* message;
};

class StatementErrorTest : public ::testing::TestWithParam<ScriptErrorCase> {};

// Only sets the text and never evaluates, so these errors must all be found while compiling.
TEST_P(StatementErrorTest, GivesTheMessageWithItsContext)
{
    Engine e;
    QString err = ErrorOf([&] { e.parser->SetExpressionText(QString::fromUtf8(GetParam().script)); });
    EXPECT_EQ(err, QString::fromUtf8(GetParam().message)) << GetParam().script;
}

// The context after "Statement:" ends where the compiler noticed the problem: "x := 1 y := 2" is
// read up to the second assignment sign, hence "x := 1 y". A REPEAT without UNTIL or a TRY without
// its second part is noticed at the end of the script and is reported without a statement.
INSTANTIATE_TEST_SUITE_P(Table, StatementErrorTest, ::testing::Values(
    ScriptErrorCase{"x := 1 y := 2", "Semicolon expected. Statement: x := 1 y"},
    ScriptErrorCase{"BEGIN x := 1 END", "Semicolon expected. Statement: x := 1"},
    ScriptErrorCase{"a := 1; IF a > 0 THEN; ELSE b := 2;", "Unexpected token: ELSE. Statement: ELSE"},
    ScriptErrorCase{"BREAK;", "BREAK not within cycle. Statement: BREAK"},
    ScriptErrorCase{"x := 0; REPEAT x := x + 1;", "UNTIL expected"},
    ScriptErrorCase{"foo(1); bar(2)", "Unexpected EOF. Statement: bar(2)"},
    ScriptErrorCase{"x := ;", "Invalid assignment. Statement: x :="},
    ScriptErrorCase{"END;", "END without BEGIN. Statement: END"},
    ScriptErrorCase{"UNTIL x;", "UNTIL not expected. Statement: UNTIL"},
    ScriptErrorCase{"FINALLY", "FINALLY not expected. Statement: FINALLY"},
    ScriptErrorCase{"FOR i = 1 TO 3 DO x := i;", "Equation - \":=\", expected in statement. Statement: FOR i = 1"},
    ScriptErrorCase{"IF 1 x := 2;", "THEN expected in statement. Statement: IF 1 x"},
    ScriptErrorCase{"WHILE DO x := 1;", "Invalid condition. Statement: WHILE"},
    ScriptErrorCase{"TRY x := 1;", "FINALLY or EXCEPT expected"},
    ScriptErrorCase{"1 := 2;", "Valid identifier expected: 1"}),
    [](const auto& info) { return corvan::testing::CaseName(info.index, info.param.script); });

// The scripts are compiled but not run. The third one has no semicolon before ELSE, the valid
// counterpart of the row in the error table that has one.
TEST(Statements, ValidScriptsCompile)
{
    Engine e;
    e.var(QStringLiteral("c"), Value::fromInt(0));
    e.var(QStringLiteral("d"), Value::fromInt(1));
    for (const char* s : {"x := 1", "x := 1; y := 2", "a := 1; IF a > 0 THEN b := 1 ELSE b := 2;",
                          "WHILE c DO BEGIN IF d THEN BREAK; END;", "x := 0; REPEAT x := x + 1; UNTIL x > 5;"}) {
        QString err = ErrorOf([&] { e.parser->SetExpressionText(QString::fromUtf8(s)); });
        EXPECT_TRUE(err.isEmpty()) << s << " -> " << err.toStdString();
    }
}

TEST(Statements, ErrorPositionIsOneBased)
{
    Engine e;
    try {
        e.parser->SetExpressionText(QStringLiteral("x := 1;\ny := 2 z := 3;"));
        FAIL();
    } catch (const EMathParserError& err) {
        // The fault is on the second line of the text, so counting from 0 would give 1 here.
        EXPECT_EQ(err.Line, 2);
        EXPECT_GT(err.Col, 1);
    }
}

struct ScriptCase {
    const char* script;
    double result;
};

class ScriptRunTest : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(ScriptRunTest, LeavesTheExpectedResult)
{
    Engine e;
    Value r = e.eval(QString::fromUtf8(GetParam().script));
    EXPECT_DOUBLE_EQ(r.toDouble(), GetParam().result) << GetParam().script;
}

// After a full FOR the variable stands one step past the bound, so 1 TO 3 leaves 4, while BREAK
// keeps the value it had. DOWNTO builds 3, 32, 321. BREAK inside TRY is no error: EXCEPT does not
// run and n stays 3, not 100. When a script opens with BEGIN, its END closes the script, so the
// RESULT after it has no effect and 0 is returned.
INSTANTIATE_TEST_SUITE_P(Table, ScriptRunTest, ::testing::Values(
    ScriptCase{"s := 0; FOR i := 1 TO 3 DO s := s + i; RESULT := s;", 6},
    ScriptCase{"s := 0; FOR i := 1 TO 3 DO s := s + i; RESULT := i;", 4},
    ScriptCase{"s := 0; FOR i := 3 DOWNTO 1 DO s := s * 10 + i; RESULT := s;", 321},
    ScriptCase{"FOR i := 1 TO 10 DO IF i = 4 THEN BREAK; RESULT := i;", 4},
    ScriptCase{"x := 0; WHILE x < 5 DO x := x + 2; RESULT := x;", 6},
    ScriptCase{"x := 0; REPEAT x := x + 1; UNTIL x > 5; RESULT := x;", 6},
    ScriptCase{"TRY x := 1 / 0; EXCEPT x := -1; END; RESULT := x;", -1},
    ScriptCase{"x := 0; TRY x := 1; FINALLY x := x + 10; END; RESULT := x;", 11},
    ScriptCase{"n := 0; WHILE 1 DO BEGIN n := n + 1; TRY IF n = 3 THEN BREAK; EXCEPT n := 100; END; END; RESULT := n;", 3},
    ScriptCase{"a + b;", 0},
    ScriptCase{"BEGIN x := 1; END; RESULT := 2;", 0},
    ScriptCase{"IF 1 > 2 THEN RESULT := 1 ELSE IF 2 > 1 THEN RESULT := 2 ELSE RESULT := 3;", 2},
    ScriptCase{"X := 4; RESULT := INC(X) + X;", 10}),
    [](const auto& info) { return corvan::testing::CaseName(info.index, info.param.script); });

// LOG is 1 when the division fails and FINALLY adds 10, so 11 proves that both parts ran. The
// error must still reach the caller, and the evaluator must keep it in LastError.
TEST(Statements, FinallyRunsAndTheErrorGoesOn)
{
    Engine e;
    TVariable* log = e.var(QStringLiteral("LOG"), Value::fromInt(0));
    QString err = ErrorOf([&] { e.eval(QStringLiteral("TRY LOG := 1; x := 1 DIV 0; FINALLY LOG := LOG + 10; END;")); });
    EXPECT_EQ(err, QStringLiteral("Division by zero"));
    EXPECT_EQ(log->GetValue().toInt32(), 11);
    EXPECT_EQ(e.parser->EvalObj()->LastError().Message, QStringLiteral("Division by zero"));
    EXPECT_TRUE(e.parser->EvalObj()->LastError().RunFailed);
}

// The bounds are whole numbers and the values look whole, so only the kind of the result shows
// that the loop counts in doubles.
TEST(Statements, ForLoopVariableIsADouble)
{
    Engine e;
    Value r = e.eval(QStringLiteral("FOR i := 1 TO 3 DO x := i; RESULT := i;"));
    EXPECT_EQ(r.kind(), VKind::Double);
}

} // namespace
