// Variables, the parser component, the user library, the catalogue and the solver.

#include "EngineTestSupport.h"
#include "expressions/ExprDataSet.h"
#include "expressions/Exprbldr.h"
#include "expressions/Exprfns.h"
#include "expressions/Fnlists.h"
#include "testing/ScriptedResponder.h"

#include <QBuffer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>

using namespace corvan;
using namespace corvan::expr;
using namespace corvan::expr::testing;

namespace {

// Writes the text as UTF-8, so a test can hand a settings file to the code that reads it. The
// function returns void because ASSERT_TRUE needs that. A failed open leaves only this helper, and
// the calling test carries on. The QFile destructor closes the file on return, so the whole text
// is on disk before anyone reads it.
void WriteFile(const QString& path, const QString& text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.toUtf8());
}

// Validation must name the variable it can't resolve, and an OnVariable handler must be enough to
// make the same expression valid.
TEST(Parser, ValidateReportsTheUnknownVariable)
{
    Engine e;
    e.var(QStringLiteral("A"), Value::fromInt(1));
    e.var(QStringLiteral("B"), Value::fromInt(2));
    e.parser->SetExpressionText(QStringLiteral("A + B"));
    EXPECT_TRUE(e.parser->Validate(true));

    // Records the message boxes raised from here on. Validate(false) reports through a box, while
    // Validate(true) gives its answer by the return value alone.
    corvan::testing::ScriptedResponder boxes;
    e.parser->SetExpressionText(QStringLiteral("A + C"));
    EXPECT_FALSE(e.parser->Validate(false));
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, QStringLiteral("Expression uses unknown variable: C"));

    // Emptied so that the count of 0 below speaks for the quiet call only and not for the box
    // raised before it.
    boxes.clear();
    EXPECT_FALSE(e.parser->Validate(true));
    EXPECT_EQ(boxes.count(), 0);

    // without a handler the undeclared name evaluates empty; with one it is supplied
    EXPECT_EQ(e.parser->Evaluate().toInt32(), 1);
    // The handler is attached without setting the expression again, so it has to be consulted on
    // the next validation and evaluation. It gives 40 for C, and A is still 1 from the variable
    // set, hence 41.
    e.parser->OnVariable = [](QObject*, const QString& name) { return Value::fromInt(name == QLatin1String("C") ? 40 : 0); };
    EXPECT_TRUE(e.parser->Validate(true));
    EXPECT_EQ(e.parser->Evaluate().toInt32(), 41);
}

// Setting the text accepts a function that nobody knows; the name is refused only by
// CheckExpression. Once a general handler is attached the same text validates, and the handler
// gets the evaluated arguments: 1 * 3 = 3.
TEST(Parser, UnknownFunctionAtValidation)
{
    Engine e;
    e.parser->SetExpressionText(QStringLiteral("FOO(1)"));
    QString err = ErrorOf([&] { e.parser->CheckExpression(); });
    EXPECT_EQ(err, QStringLiteral("Expression uses unknown function: FOO"));
    e.parser->SetOnFunction([](QObject*, const QString&, const std::vector<Value>& args) { return Value::fromInt(args[0].toInt32() * 3); });
    EXPECT_TRUE(e.parser->Validate(true));
    EXPECT_EQ(e.parser->Evaluate().toInt32(), 3);
}

// A compiled expression refers to the variable and not to a copy of its value, so changing A from
// 1 to 7 turns 10 into 70 while the compiled form stays in place.
TEST(Parser, VariableChangesAreSeenWithoutRecompiling)
{
    Engine e;
    TVariable* a = e.var(QStringLiteral("A"), Value::fromInt(1));
    e.parser->SetExpressionText(QStringLiteral("A * 10"));
    EXPECT_EQ(e.parser->Evaluate().toInt32(), 10);
    a->SetValue(Value::fromInt(7));
    EXPECT_EQ(e.parser->Evaluate().toInt32(), 70);
    EXPECT_TRUE(e.parser->EvalObj()->Compiled());
    // freeing the variable drops the compiled expression that used it
    e.vars->ClearVariables();
    // A compiled form that outlived its variables would still refer to freed objects, so clearing
    // the set has to discard it.
    EXPECT_FALSE(e.parser->EvalObj()->Compiled());
}

// The body's %0 stands for the first argument, so F(21) gives 21 * 2 = 42. Argument counts are
// checked when the text is set, before any evaluation, for user functions and registered ones
// alike.
TEST(UserLibrary, UserFunctionWithParameters)
{
    Engine e;
    e.lib->UserFuncs().Add(QStringLiteral("F"), {QStringLiteral("%0 * 2")});
    EXPECT_EQ(e.eval(QStringLiteral("F(21)")).toInt32(), 42);
    QString err = ErrorOf([&] { e.parser->SetExpressionText(QStringLiteral("F()")); });
    EXPECT_EQ(err, QStringLiteral("Arguments mismatching F()"));
    // a registered function declared with one parameter
    err = ErrorOf([&] { e.parser->SetExpressionText(QStringLiteral("SQRT()")); });
    EXPECT_EQ(err, QStringLiteral("Arguments mismatching SQRT()"));
}

// An alias behaves like a text macro and adds no brackets of its own. NET * 2 is therefore 100 -
// 20 * 2 = 60, and the caller must write (NET) * 2 to get 80 * 2 = 160.
TEST(UserLibrary, AliasIsPastedAsText)
{
    Engine e;
    e.var(QStringLiteral("GROSS"), Value::fromInt(100));
    e.var(QStringLiteral("TAX"), Value::fromInt(20));
    e.lib->Aliases().Add(QStringLiteral("NET"), {QStringLiteral("GROSS - TAX")});
    // pasted text: GROSS - TAX * 2, grouped by the operator rules
    EXPECT_EQ(e.eval(QStringLiteral("NET * 2")).toInt32(), 60);
    // The pasted alias body becomes a work line of its own and the rest of the source line follows
    // it with its leading blank kept. This has to be read before the next eval replaces the text.
    EXPECT_EQ(e.parser->EvalObj()->WorkLines(), (QStringList{QStringLiteral("GROSS - TAX"), QStringLiteral(" * 2")}));
    EXPECT_EQ(e.eval(QStringLiteral("(NET) * 2")).toInt32(), 160);
}

// One settings file fills both lists: each section holds a name, its description and its numbered
// body lines.
TEST(UserLibrary, LoadsAliasesAndFunctionsInFileOrder)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lib.ini"));
    WriteFile(path, QStringLiteral("[Aliases]\nTWICE=2\n@TWICE.DESCR=Doubles\n@TWICE.1=%0 * 2\n"
                                   "[Functions]\nADD=3\n@ADD.DESCR=Adds\n@ADD.1=%0 +\n@ADD.2=%1\n"));
    Engine e;
    e.lib->SetIniFile(path);
    ASSERT_EQ(e.lib->UserFuncs().Count(), 1);
    EXPECT_EQ(e.lib->UserFuncs().At(0)->Descr, QStringLiteral("Adds"));
    // Parameters are counted over the whole body: %0 stands on the first line and %1 on the
    // second. The two lines also evaluate as one expression, 40 + 2.
    EXPECT_EQ(e.lib->UserFuncs().ParamCountAt(0), 2);
    EXPECT_EQ(e.eval(QStringLiteral("ADD(40, 2)")).toInt32(), 42);
    EXPECT_EQ(e.lib->Aliases().At(0)->Descr, QStringLiteral("Doubles"));
}

// Covers the variable set by itself, first with variables added in code and then with a settings
// file loaded over them.
TEST(Variables, SetAndSettingsFile)
{
    // Declared before the set that takes it as owner, so the set is destroyed first. A QObject
    // parent that went first would try to delete a child living on the stack.
    QObject owner;
    TEPVars vars(&owner);
    TVariable* a = vars.AddVariable(&owner, QStringLiteral("Qty"), QString());
    // Names match without regard to case, so adding QTY hands back the existing Qty variable
    // instead of a second one.
    EXPECT_EQ(vars.AddVariable(&owner, QStringLiteral("QTY"), QString()), a);
    a->SetValue(Value::fromInt(5));
    EXPECT_EQ(a->GetValue().toInt32(), 5);
    // With the event type the value comes from a handler and no longer from the stored 5. No
    // handler is attached here, so the result is null.
    a->SetValueType(vvOnEvent);
    EXPECT_TRUE(a->GetValue().isNull());
    TVariable* b = vars.AddVariable(&owner, QStringLiteral("Other"), QString());
    // Renaming obeys the same rule as adding, but a clash raises an error here, since two distinct
    // variables would end up under one name.
    EXPECT_EQ(ErrorOf([&] { b->SetVarName(QStringLiteral("qty")); }), QStringLiteral("Duplicated identifier"));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("vars.ini"));
    // The @X.1 line comes before any plain X entry, so it must not create a variable. BASE holds
    // its number with a decimal comma, and TOTAL carries an expression in its numbered line.
    WriteFile(path, QStringLiteral("[Variables]\n@X.1=ignored\nBASE=3\n@BASE.DESCR=Base\n@BASE.VALUE=12,5\n"
                                   "TOTAL=9\n@TOTAL.DESCR=Total\n@TOTAL.TYPE=2\n@TOTAL.VALUE=\n@TOTAL.DATASOURCE=\n"
                                   "@TOTAL.DATAFIELD=\n@TOTAL.RESULTSOURCE=\n@TOTAL.RESULTFIELD=\n@TOTAL.SAVERESULT=0\n@TOTAL.1=BASE * 2\n"));
    vars.SetIniFile(path);
    // Loading replaces the contents: BASE and TOTAL are the only two left, so Qty and Other are
    // gone and the pointers a and b must not be used after this point.
    ASSERT_EQ(vars.Variables().Count(), 2);
    EXPECT_EQ(vars.FindVariable(QStringLiteral("BASE"))->Descr, QStringLiteral("Base"));
    EXPECT_DOUBLE_EQ(vars.FindVariable(QStringLiteral("BASE"))->GetValue().toDouble(), 12.5);
    // Computed from the other loaded variable: 12.5 * 2 = 25.
    EXPECT_DOUBLE_EQ(vars.FindVariable(QStringLiteral("TOTAL"))->GetValue().toDouble(), 25.0);
    EXPECT_FALSE(vars.FindVariable(QStringLiteral("X")));
}

// Pins the size of the built-in catalogue and of the groups that can be switched off. Adding or
// removing a library function means updating these counts, and also those in the pick list test.
TEST(Catalogue, FreshCatalogueHasTheLibrary)
{
    TEPRegFuncs funcs;
    EXPECT_EQ(funcs.Count(), 202);
    EXPECT_EQ(funcs.FindFunc(QStringLiteral("sqrt")), funcs.FindFunc(QStringLiteral("SQRT")));
    // A different spelling of a registered name is still a duplicate. The message quotes the name
    // as the caller wrote it, and the refused call adds no entry, as the next count shows.
    EXPECT_EQ(ErrorOf([&] { funcs.Funcs().AddFunc(QStringLiteral("Sqrt"), nullptr, 1, QString(), fct_Custom); }),
              QStringLiteral("Duplicated identifier. Registered function: Sqrt"));
    funcs.SetFileFuncs(false);
    // Switching the file group off takes away 39 entries, leaving 163, and switching it on again
    // restores all of them. The trigonometric group below accounts for 10.
    EXPECT_EQ(funcs.Count(), 202 - 39);
    EXPECT_FALSE(funcs.FindFunc(QStringLiteral("IncludeTrailingPathDelimiter")));
    funcs.SetFileFuncs(true);
    EXPECT_EQ(funcs.Count(), 202);
    funcs.SetTrigonomFuncs(false);
    EXPECT_EQ(funcs.Count(), 192);
}

// A native entry declares the types of its parameters and result, and the catalogue converts the
// values on the way in and out. The lambdas can therefore read c.Int or c.Str directly.
TEST(Catalogue, NativeEntriesConvertTheirArguments)
{
    Engine e;
    auto& f = e.funcs->Funcs();
    f.AddNativeFunc(QStringLiteral("TAKEINT"), [](NativeCall& c) { c.resInt = c.Int(0); }, nullptr, {tc::Int32}, tc::Int32, QString(), fct_Custom);
    f.AddNativeFunc(QStringLiteral("ISBIG"), [](NativeCall& c) { c.resInt = c.Int(0) > 10; }, nullptr, {tc::Int32}, tc::Bool, QString(), fct_Custom);
    f.AddNativeFunc(QStringLiteral("LEN"), [](NativeCall& c) { c.resInt = c.Str(0).size(); }, nullptr, {tc::Text}, tc::Int32, QString(), fct_Custom);
    f.AddNativeFunc(QStringLiteral("COUNTARGS"), [](NativeCall& c) { c.resInt = int(c.varArgs.size()); }, nullptr, {tc::VarArgs}, tc::Int32, QString(), fct_Custom);
    // The bad type list is caught at registration and not at the first call, and the name stays
    // unregistered.
    EXPECT_EQ(ErrorOf([&] { f.AddNativeFunc(QStringLiteral("BAD"), [](NativeCall&) {}, nullptr, {tc::Int32, tc::None}, tc::Int32, QString(), fct_Custom); }),
              QStringLiteral("Invalid parameter types in registered function: BAD"));
    EXPECT_FALSE(e.funcs->FindFunc(QStringLiteral("BAD")));
    // Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4. Truncation would give 2
    // and 3, rounding up 3 and 4, so both cases are needed to tell the rules apart.
    EXPECT_EQ(e.eval(QStringLiteral("TAKEINT(2.5)")).toInt32(), 2);
    EXPECT_EQ(e.eval(QStringLiteral("TAKEINT(3.5)")).toInt32(), 4);
    e.var(QStringLiteral("C"), Value::fromCurrency(Amount::fromCents(150)));
    // Currency follows the same path: 150 cents is 1.50, which rounds to 2.
    EXPECT_EQ(e.eval(QStringLiteral("TAKEINT(C)")).toInt32(), 2);
    Value big = e.eval(QStringLiteral("ISBIG(11)"));
    // A result declared as Bool reaches the expression as the integer 1, not as a Boolean value.
    EXPECT_EQ(big.kind(), VKind::Integer);
    EXPECT_EQ(big.toInt32(), 1);
    // NULL converts to an empty text of length 0 but has no integer form, so the same argument
    // raises an error for TAKEINT.
    EXPECT_EQ(e.eval(QStringLiteral("LEN(NULL)")).toInt32(), 0);
    EXPECT_FALSE(ErrorOf([&] { e.eval(QStringLiteral("TAKEINT(NULL)")); }).isEmpty());
    EXPECT_EQ(e.eval(QStringLiteral("COUNTARGS(1, \"a\", 3)")).toInt32(), 3);
}

// SUM is already in the catalogue, so an event function asking for that name gets the first free
// number after it: SUM1, then SUM2. Expressions have to use the name actually given.
TEST(Catalogue, EventFunctionsTakeAUniqueName)
{
    TEPRegFuncs funcs;
    auto* f1 = new TEPEventFunc(&funcs);
    f1->SetFuncName(QStringLiteral("SUM"));
    EXPECT_EQ(f1->FuncName(), QStringLiteral("SUM1"));
    auto* f2 = new TEPEventFunc(&funcs);
    f2->SetFuncName(QStringLiteral("SUM"));
    EXPECT_EQ(f2->FuncName(), QStringLiteral("SUM2"));
    TExParser parser;
    parser.SetRegFuncs(&funcs);
    parser.SetExpressionText(QStringLiteral("SUM1(5, 6)"));
    // An event function without a handler is still callable and yields 0. The handler set next is
    // picked up without setting the expression again: 5 + 6 = 11.
    EXPECT_EQ(parser.Evaluate().toInt32(), 0);
    f1->SetOnEvaluate([](const std::vector<Value>& args) { return Value::fromInt(args[0].toInt32() + args[1].toInt32()); });
    EXPECT_EQ(parser.Evaluate().toInt32(), 11);
}

// A solver bound to a data set takes its variables from the fields of the row that is current at
// each evaluation. Moving to the next row changes the result from 3 * 2 to 4 * 2 with no other
// call.
TEST(Solver, ReadsVariablesFromTheCurrentRow)
{
    QObject form;
    TExParser parser(&form);
    TExprSolver solver(&form);
    EXPECT_EQ(solver.Evaluate().toInt32(), 0); // no parser yet
    solver.SetExprParser(&parser);
    MemoryDataSet rows({QStringLiteral("QTY"), QStringLiteral("PRICE")});
    rows.appendRow({3, 2.5});
    rows.appendRow({4, 1.0});
    solver.SetVarsSource(&rows);
    solver.SetExpressionLines({QStringLiteral("QTY * 2")});
    EXPECT_EQ(solver.Evaluate().toInt32(), 6);
    rows.next();
    EXPECT_EQ(solver.Evaluate().toInt32(), 8);
}

// The names in an expression are looked up as keys in the chosen section, and the text 10 takes
// part in arithmetic as a number. A key that isn't there gives the text @ and raises no error.
TEST(Solver, SettingsFileGivesValuesAndUnknownKeysGiveTheMarker)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("v.ini"));
    WriteFile(path, QStringLiteral("[Valori]\nA=10\n"));
    TExParser parser;
    TExprSolver solver;
    solver.SetExprParser(&parser);
    solver.VarsINIFile = path;
    solver.VarsINISection = QStringLiteral("Valori");
    solver.SetExpressionLines({QStringLiteral("A + 1")});
    EXPECT_EQ(solver.Evaluate().toInt32(), 11);
    solver.SetExpressionLines({QStringLiteral("B")});
    EXPECT_EQ(solver.Evaluate().toText(), QStringLiteral("@"));
}

// Follows user data from the list to a byte stream and back, then through a BLOB field read by the
// solver.
TEST(Solver, UserDataStreams)
{
    TUserDataList list;
    QByteArray bytes;
    {
        QDataStream s(&bytes, QIODevice::WriteOnly);
        list.SaveToStream(s);
    }
    // An empty list is written as two zero bytes. The explicit length is needed because the
    // literal would otherwise end at its first zero byte.
    EXPECT_EQ(bytes, QByteArray("\x00\x00", 2));

    TUserData item;
    // The same item is added twice on purpose: renaming entry 0 must change neither entry 1 nor
    // the caller's object, so each entry needs its own copy.
    list.AddObject(QStringLiteral("uno"), item);
    list.AddObject(QStringLiteral("due"), item);
    list.Set(0, QStringLiteral("primo"));
    EXPECT_EQ(list.Get(1), QStringLiteral("due"));
    EXPECT_TRUE(item.Text.isEmpty()); // the caller's object is not shared
    bytes.clear();
    {
        QDataStream s(&bytes, QIODevice::WriteOnly);
        list.SaveToStream(s);
    }
    TUserDataList back;
    QDataStream in(bytes);
    back.LoadFromStream(in);
    ASSERT_EQ(back.Count(), 2);
    EXPECT_EQ(back.Get(0), QStringLiteral("primo"));

    // an empty or null BLOB leaves no user data
    MemoryDataSet rows({QStringLiteral("DATA")});
    rows.setBlobFields({QStringLiteral("DATA")});
    rows.appendRow({QVariant()});
    TExprSolver solver;
    solver.SetUserDataSource(&rows, QStringLiteral("DATA"));
    EXPECT_EQ(solver.UserData(), nullptr);
    QByteArray blob;
    {
        QDataStream s(&blob, QIODevice::WriteOnly);
        // In a field the data starts with the class name, followed by the list's own stream. The
        // solver needs the name to know which class to create, and the cast below depends on it.
        WriteShortString(s, QStringLiteral("TUserDataList"));
        list.SaveToStream(s);
    }
    rows.setFieldValue(QStringLiteral("DATA"), blob);
    // The solver was bound while the field was null, so it has to notice the new field value
    // without being bound again.
    ASSERT_NE(solver.UserData(), nullptr);
    EXPECT_EQ(static_cast<TUserDataList*>(solver.UserData())->Count(), 2);
}

// Ties the pick lists together: the combo chooses a category, the list box shows its functions,
// and inserting writes a call into the edit control at the caret.
TEST(PickLists, CatalogueCategoriesAndInsertion)
{
    Engine e;
    e.lib->UserFuncs().Add(QStringLiteral("Netto"), {QStringLiteral("%0 - %1")});
    TExprFunctions functions;
    functions.SetExprParser(e.parser);
    functions.Loaded();
    // every catalogue entry but the three internal object operations, plus the user function
    EXPECT_EQ(int(functions.AllFunctions().size()), 202 - 3 + 1);

    TFnCategoryCombo combo;
    TFnListBox list;
    QLineEdit edit;
    QLabel nameLabel, descrLabel;
    list.ExpressionControl = &edit;
    list.FuncNameLabel = &nameLabel;
    list.FuncDescrLabel = &descrLabel;
    combo.SetExprFunctions(&functions);
    combo.SetFunctionsList(&list);
    ASSERT_EQ(combo.count(), 15);
    EXPECT_EQ(combo.itemText(0), QStringLiteral("All functions"));
    EXPECT_EQ(combo.itemText(1), QStringLiteral("Arithmetic functions"));
    // The first category is already selected when the list is attached, so it holds the same 202 -
    // 3 + 1 = 200 entries.
    EXPECT_EQ(list.count(), 200);
    combo.setCurrentIndex(1);
    EXPECT_EQ(list.count(), 17);

    combo.setCurrentIndex(combo.findText(QStringLiteral("Date time functions")));
    int row = -1;
    for (int i = 0; i < list.count(); ++i)
        if (list.FuncNameAt(i) == QLatin1String("ENCODEDATE")) row = i;
    // Stops the test if the name was not found, since row would still be -1 and nothing would be
    // selected.
    ASSERT_GE(row, 0);
    list.setCurrentRow(row);
    EXPECT_EQ(nameLabel.text(), QStringLiteral("ENCODEDATE(YY,MM,DD)"));
    EXPECT_EQ(descrLabel.text(), QStringLiteral("Returns Date for the YY, MM, DD"));
    edit.setText(QStringLiteral("1 + "));
    edit.setCursorPosition(4);
    list.InsertSelected();
    // Three parameters leave three blank slots split by two commas. The caret lands just behind
    // the opening bracket, at 4 + 11 = 15, ready for the first argument.
    EXPECT_EQ(edit.text(), QStringLiteral("1 + ENCODEDATE( , , )"));
    EXPECT_EQ(edit.cursorPosition(), 4 + int(QStringLiteral("ENCODEDATE(").size()));

    for (int i = 0; i < list.count(); ++i)
        if (list.FuncNameAt(i) == QLatin1String("DATE")) row = i;
    list.setCurrentRow(row);
    edit.clear();
    list.InsertSelected();
    EXPECT_EQ(edit.text(), QStringLiteral("DATE()"));
    // With no parameters to fill in, the caret goes behind the closing bracket, at the full length
    // of 6.
    EXPECT_EQ(edit.cursorPosition(), 6);

    edit.setText(QStringLiteral("ab"));
    edit.setCursorPosition(1);
    // The last argument is the caret's offset within the inserted text, so the caret ends at 1 + 1
    // = 2, between the bracket and the blank.
    InsertTextAtCaret(&edit, QStringLiteral("( )"), 1);
    EXPECT_EQ(edit.text(), QStringLiteral("a( )b"));
    EXPECT_EQ(edit.cursorPosition(), 2);

    e.var(QStringLiteral("IMPORTO"), Value::fromInt(1));
    TVarListBox vars;
    vars.ExpressionControl = &edit;
    vars.SetExprParser(e.parser);
    ASSERT_EQ(vars.count(), 1);
    vars.setCurrentRow(0);
    edit.clear();
    vars.InsertSelected();
    // A variable is inserted as its bare name with the caret behind it, 7 characters on.
    EXPECT_EQ(edit.text(), QStringLiteral("IMPORTO"));
    EXPECT_EQ(edit.cursorPosition(), 7);
}

} // namespace
