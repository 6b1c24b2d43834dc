// The built-in library, the safety limits of formulas, and script access to objects.

#include "EngineTestSupport.h"
#include "testing/CaseName.h"
#include "expressions/ExprDataSet.h"
#include "expressions/FileSandbox.h"
#include "expressions/ObjectTable.h"
#include "expressions/RegClasses.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cmath>

using namespace corvan;
using namespace corvan::expr;
using namespace corvan::expr::testing;

namespace {

// One row of the table. The expected text is what toText() gives, so it carries the engine's own
// number format: a fraction is written with a comma, as in "-0,75", while the formula itself uses
// a point.
struct TextCase {
    const char* formula;
    const char* expected; // the result's text
};

class BuiltinTest : public ::testing::TestWithParam<TextCase> {};

// Builds a new Engine for each row, so a variable such as S or X set by one script cannot reach
// the next. The comparison is on text alone and says nothing about the result's type; rows that
// care about the type ask for it with VarType.
TEST_P(BuiltinTest, GivesTheExpectedValue)
{
    Engine e;
    Value r = e.eval(QString::fromUtf8(GetParam().formula));
    EXPECT_EQ(r.toText(), QString::fromUtf8(GetParam().expected)) << GetParam().formula;
}

// ROUND takes halves away from zero (2.5 gives 3, -0.5 gives -1), while TRUNC and INT cut towards
// zero. IPOWER drops the exponent's fraction: 3.9 counts as 3, so the result is 8. SETOF(0, 3, 35)
// sets bits 0 and 3, 1 + 8 = 9, and 35 adds nothing. DAYOFWEEK counts from Sunday as 1, so
// Saturday 1 January 2000 gives 7. INC(X) stores and returns the new value: with X at 4 the row
// computes 5 * 10 + 5 = 55. A failed TextToFloat leaves its variable at 7.
INSTANTIATE_TEST_SUITE_P(Table, BuiltinTest, ::testing::Values(
    TextCase{"SUM()", "0"}, TextCase{"AVG()", "0"}, TextCase{"PROD()", "0"}, TextCase{"AVG(2, 4)", "3"},
    TextCase{"MAX(\"a\", \"b\")", "b"}, TextCase{"MIN(2, 2.0)", "2"}, TextCase{"VarType(MIN(2, 2.0))", "3"},
    TextCase{"SIGN(-5)", "-1"}, TextCase{"SIGN(0)", "0"}, TextCase{"VarType(SIGN(7))", "6"}, TextCase{"ZERO(0.001)", "1"},
    TextCase{"ROUND(2.5)", "3"}, TextCase{"ROUND(-2.5)", "-3"}, TextCase{"ROUND(-0.5)", "-1"}, TextCase{"ROUND(2.4)", "2"},
    TextCase{"TRUNC(-2.7)", "-2"}, TextCase{"INT(-2.7)", "-2"}, TextCase{"FRAC(-2.75)", "-0,75"}, TextCase{"CEIL(-2.5)", "-2"},
    TextCase{"IPOWER(2, 3.9)", "8"}, TextCase{"IPOWER(2, -2)", "0,25"}, TextCase{"LOG(8)", "3"}, TextCase{"LG(1000)", "3"},
    TextCase{"ARG(-1, 0) = PI", "1"}, TextCase{"ARG(0, 0) = -PI / 2", "1"},
    TextCase{"DAYOFWEEK(ENCODEDATE(2000, 1, 1))", "7"}, TextCase{"SETOF(0, 3, 35)", "9"},
    TextCase{"IIF(1 > 2, \"yes\", \"no\")", "no"},
    TextCase{"Concat(1, \"a\", 2.5)", "1a2,5"}, TextCase{"Copy(\"abcdef\", 3, 10)", "cdef"},
    TextCase{"Pos(\"cd\", \"abcdef\")", "3"}, TextCase{"Pos(\"x\", \"abcdef\")", "0"},
    TextCase{"S := \"abcdef\"; Delete(S, 2, 3); RESULT := S;", "aef"},
    TextCase{"S := \"abc\"; Insert(\"XY\", S, 2); RESULT := S;", "aXYbc"},
    TextCase{"S := \"abcdef\"; SetLength(S, 2); RESULT := S;", "ab"},
    TextCase{"A := VarArrayOf(1, 2, 3, 4, 5); SetLength(A, 3); RESULT := VarArrayHighBound(A, 1);", "2"},
    TextCase{"VarArrayHighBound(VarArrayCreate(0, 4, 12), 1)", "4"}, TextCase{"VarIsNull(VarArrayCreate(0, 4))", "1"},
    TextCase{"Format(\"%d-%s\", 5, \"x\")", "5-x"}, TextCase{"Format(\"%d\", EXTRACTDAY(ENCODEDATE(2020, 5, 17)))", "0"},
    TextCase{"Format(\"%.2f\", 1.5)", "1,50"},
    TextCase{"V := 7; RESULT := TextToFloat(\"1,5\", V, 0) AND (V = 1.5);", "1"},
    TextCase{"V := 7; TextToFloat(\"x\", V, 0); RESULT := V;", "7"},
    TextCase{"Integer(\"abc\")", "0"}, TextCase{"Extended(\"abc\")", "0"}, TextCase{"StrToIntDef(\"12a\", 5)", "5"},
    TextCase{"StrToInt(\"$1F\")", "31"}, TextCase{"FormatFloat(\"#,##0.00\", 1234.5)", "1.234,50"},
    TextCase{"FormatDateTime(\"dd/mm/yyyy\", ENCODEDATE(2024, 3, 9))", "09/03/2024"},
    TextCase{"DateToStr(ENCODEDATE(2024, 12, 31))", "31/12/2024"},
    TextCase{"X := 4; RESULT := INC(X) * 10 + X;", "55"},
    TextCase{"D := ENCODEDATE(2021, 7, 4); DecodeDate(D, Y, M, G); RESULT := Y * 10000 + M * 100 + G;", "20210704"},
    TextCase{"IncMonth(ENCODEDATE(2024, 1, 31), 1) = ENCODEDATE(2024, 2, 29)", "1"},
    TextCase{"ExecScript(\"%0 * %1\", 6, 7)", "42"},
    TextCase{"TRY X := 1 DIV 0; EXCEPT RESULT := [Exception].ClassName; END;", "Exception"},
    TextCase{"TRY X := 1 DIV 0; EXCEPT E := ExceptObject(); RESULT := E.Message; END;", "Division by zero"},
    TextCase{"E := [Exception].Create(\"boom\"); TRY RaiseExcept(E); EXCEPT RESULT := \"caught\"; END;", "caught"},
    TextCase{"StringReplace(\"a-b-c\", \"-\", \"+\", 1)", "a+b+c"}, TextCase{"QuotedStr(\"l'a\")", "'l''a'"}),
    [](const auto& info) { return corvan::testing::CaseName(info.index, info.param.formula); });

// Runs a cursor loop from a script: the data set is found by its object name under the form, and
// the column is read as a member of it.
TEST(Library, DataSetFunctionsWalkRows)
{
    // Declared before funcs and parser, which are given its address: locals are destroyed in
    // reverse order, so the form outlives both.
    QObject form;
    form.setObjectName(QStringLiteral("FrmTest"));
    auto* rows = new MemoryDataSet({QStringLiteral("QTY")}, &form);
    // The script's [Righe] is looked up by this name, so the two must stay the same.
    rows->setObjectName(QStringLiteral("Righe"));
    rows->appendRow({2});
    rows->appendRow({3});
    rows->appendRow({5});
    TEPRegFuncs funcs(&form);
    TExParser parser(&form);
    // The functions must be connected before the text is set, because setting the text already
    // compiles it and has to resolve names such as DOPEN.
    parser.SetRegFuncs(&funcs);
    // DFIRST puts the cursor on the first row, and DEOF stays 0 while there is a row to read.
    // DNEXT at the end of the body is what ends the loop; without it the same row would be added
    // for ever.
    parser.SetExpressionText(QStringLiteral(
        "DS := [Righe]; DOPEN(DS); DFIRST(DS); T := 0; WHILE DEOF(DS) = 0 DO BEGIN T := T + [Righe].QTY; DNEXT(DS); END; RESULT := T;"));
    // T grows from 0 to 2, then 5, then 10, so a skipped or repeated row would change the sum.
    EXPECT_EQ(parser.Evaluate().toInt32(), 10);
    // a reference that is no data set does nothing
    parser.SetExpressionText(QStringLiteral("DNEXT(0); DFIRST(12345); RESULT := 1;"));
    EXPECT_EQ(parser.Evaluate().toInt32(), 1);
}

TEST(Library, SwitchedOffGroupIsUnknownToTheCompiler)
{
    Engine e;
    // Must come before the text is set, since the group is looked at when names are compiled.
    e.funcs->SetTrigonomFuncs(false);
    // Both steps stand inside the lambda, so the test holds whichever of them reports the unknown
    // name.
    QString err = ErrorOf([&] { e.parser->SetExpressionText(QStringLiteral("SIN(1)")); e.parser->CheckExpression(); });
    EXPECT_EQ(err, QStringLiteral("Expression uses unknown function: SIN"));
}

// --- safety ---------------------------------------------------------------------------------------

class FileSafetyTest : public ::testing::Test {
protected:
    // Prepares two separate temporary folders: the engine may use the first, and the second holds
    // a file that must survive the tests. A failed ASSERT here makes gtest skip the test body, so
    // no formula runs on a half-built fixture.
    void SetUp() override
    {
        ASSERT_TRUE(allowed.isValid() && outside.isValid());
        e.funcs->Files().setRoot(allowed.path());
        victim = outside.filePath(QStringLiteral("victim.txt"));
        QFile f(victim);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The write is buffered; f closes the file when SetUp returns, so the text is on disk
        // before the test body starts.
        f.write("keep");
    }
    // Declared before the engine, so the engine is destroyed first and the folders are removed
    // after it.
    QTemporaryDir allowed, outside;
    Engine e;
    QString victim;
};

// Relative paths start from the allowed folder, not from the test process's own directory. A
// missing file is an ordinary answer here, 0 or -1, and raises no error.
TEST_F(FileSafetyTest, InsideTheFolderFilesWork)
{
    EXPECT_EQ(e.eval(QStringLiteral("ForceDirectories(\"a/b\")")).toInt32(), 1);
    EXPECT_TRUE(QDir(allowed.filePath(QStringLiteral("a/b"))).exists());
    EXPECT_EQ(e.eval(QStringLiteral("FileExists(\"missing.txt\")")).toInt32(), 0);
    EXPECT_EQ(e.eval(QStringLiteral("FileAge(\"missing.txt\")")).toInt32(), -1);
    // The engine keeps its current folder between evaluations: the next formula finds "b" only
    // because this one moved into "a".
    EXPECT_EQ(e.eval(QStringLiteral("SetCurrentDir(\"a\")")).toInt32(), 1);
    EXPECT_EQ(e.eval(QStringLiteral("DirectoryExists(\"b\")")).toInt32(), 1);
}

// Tries to get out by absolute path, by climbing with "..", and through a link, then checks that
// the outside folder is as it was.
TEST_F(FileSafetyTest, PathsOutsideTheFolderAreRefusedAndChangeNothing)
{
    // a link inside the folder that points outside
    ASSERT_TRUE(QFile::link(outside.path(), allowed.filePath(QStringLiteral("escape"))));
    // Gives the same file as a path relative to the allowed folder, so it has to climb out with
    // ".." parts.
    const QString rel = QDir(allowed.path()).relativeFilePath(victim);
    // The list mixes calls that would change something with FileExists, which only asks: even
    // learning whether an outside file exists must be refused. RenameFile has its source outside
    // and its target inside, so checking the target alone would not be enough.
    const QStringList attempts = {
        QStringLiteral("DeleteFile(\"%1\")").arg(victim),
        QStringLiteral("DeleteFile(\"%1\")").arg(rel),
        QStringLiteral("DeleteFile(\"escape/victim.txt\")"),
        QStringLiteral("RenameFile(\"%1\", \"stolen.txt\")").arg(victim),
        QStringLiteral("FileOpen(\"%1\", 2)").arg(victim),
        QStringLiteral("FileExists(\"%1\")").arg(victim),
        QStringLiteral("ChDir(\"..\")"),
        QStringLiteral("CreateDir(\"%1\")").arg(outside.filePath(QStringLiteral("newdir"))),
    };
    for (const QString& formula : attempts) {
        // Declared inside the loop so that it starts empty for each formula. A call that goes
        // through without an exception leaves it empty and fails the check below, rather than
        // passing on the previous message.
        QString err;
        // Only ENotAllowed is caught; an error of another type leaves the test body and is
        // reported by gtest as a failure.
        try {
            e.eval(formula);
        } catch (const ENotAllowed& ex) {
            err = ex.message();
        }
        EXPECT_TRUE(err.startsWith(QStringLiteral("File access outside the allowed folder"))) << formula.toStdString();
    }
    // Reopening under the old name proves that the file was neither deleted nor renamed, and
    // reading it back proves that it was not truncated by FileOpen.
    QFile f(victim);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("keep"));
    EXPECT_FALSE(QDir(outside.filePath(QStringLiteral("newdir"))).exists());
}

TEST(Safety, WithoutAFolderEveryFileAccessIsRefused)
{
    Engine e;
    // An empty root means that no folder is allowed; it must not be taken as "no limit".
    e.funcs->Files().setRoot(QString());
    QString err = ErrorOf([&] { e.eval(QStringLiteral("FileExists(\"x\")")); });
    EXPECT_TRUE(err.startsWith(QStringLiteral("File access outside the allowed folder")));
    // text-only path functions still work
    EXPECT_EQ(e.eval(QStringLiteral("ExtractFileExt(\"a/b.txt\")")).toText(), QStringLiteral(".txt"));
}

// Each of these calls must be refused with its own message and must leave its argument alone.
TEST(Safety, MemoryAndComFunctionsAreNotAvailable)
{
    Engine e;
    for (const char* f : {"AllocMem(16)", "FreeMem(P, 0)", "ReallocMem(P, 8)", "FillChar(0, 4, 1)", "CompareMem(0, 0, 4)",
                          "CreateOleObject(\"Word.Application\")", "CreateComObject(\"{0}\")", "CoInitialize(0)",
                          "VarArrayLock(VarArrayOf(1))", "FileRead(0, 0, 4)", "FileWrite(0, 0, 4)"}) {
        // Set again on each pass, so that FreeMem and ReallocMem get a known number to work on.
        // The pointer is kept to read the variable after the refused call.
        TVariable* p = e.var(QStringLiteral("P"), Value::fromInt(1234));
        QString err;
        try {
            e.eval(QString::fromUtf8(f));
        } catch (const ENotAllowed& ex) {
            err = ex.message();
        }
        EXPECT_TRUE(err.startsWith(QStringLiteral("Function not available: "))) << f;
        EXPECT_EQ(p->GetValue().toInt32(), 1234) << f;
    }
    // the entries stay in the catalogue
    EXPECT_TRUE(e.funcs->FindFunc(QStringLiteral("AllocMem")));
}

// A script can put any number in a variable. Using it as an object must end in an error message,
// because the number is looked up as a reference and never treated as an address.
TEST(Safety, ForgedObjectReferencesReachNothing)
{
    Engine e;
    QString err = ErrorOf([&] { e.eval(QStringLiteral("O := 123456; RESULT := O.ClassName;")); });
    EXPECT_EQ(err, QStringLiteral("Invalid object reference"));
}

// --- objects --------------------------------------------------------------------------------------

TEST(Objects, PropertiesComponentsAndRegisteredMembers)
{
    Engine e;
    TEPCustomRegClasses& classes = *e.classes;
    // Has no parent and no object name, so scripts cannot reach it in square brackets; it is
    // handed to them through the variable ED below. Holding it in a unique_ptr lets the test
    // destroy it at a chosen moment.
    auto edit = std::make_unique<QLineEdit>();
    QObject* child = new QObject(&e.form);
    child->setObjectName(QStringLiteral("Figlio"));
    child->setProperty("dummy", 1);

    EXPECT_EQ(e.eval(QStringLiteral("[Figlio].objectName")).toText(), QStringLiteral("Figlio"));
    // Writes through to the Qt property, so from here on the object answers to [Nuovo] and no
    // longer to [Figlio].
    e.eval(QStringLiteral("[Figlio].objectName := \"Nuovo\";"));
    EXPECT_EQ(child->objectName(), QStringLiteral("Nuovo"));
    // a form answers with its owned components
    Value h = e.eval(QStringLiteral("[Self].Nuovo"));
    // The script's result is a number, not a pointer; the table turns it back into the object,
    // which must be the very same one.
    EXPECT_EQ(ObjectTable::instance().object(h.toInt32()), child);
    EXPECT_EQ(ErrorOf([&] { e.eval(QStringLiteral("[Self].Missing")); }), QStringLiteral("Invalid object method: TObject.Missing"));
    EXPECT_EQ(ErrorOf([&] { e.eval(QStringLiteral("[Exception].Create(\"a\", 2)")); }), QStringLiteral("Arguments mismatching Exception.Create"));
    // Setting the text is enough to raise this error: names in square brackets are resolved while
    // compiling, before any evaluation.
    EXPECT_EQ(ErrorOf([&] { e.parser->SetExpressionText(QStringLiteral("[Nobody] + 1")); }), QStringLiteral("Wrong component: Nobody"));

    // a member of TObject is found for any object; the object's own class wins
    classes.AddMethod(QStringLiteral("TObject"), QStringLiteral("Tag"), [](NativeCall& c) { c.resInt = 1; }, nullptr, {tc::None}, tc::Int32, QString());
    classes.AddClass(QStringLiteral("QLineEdit"), QString());
    // Uses the same member name as the TObject entry but returns 2 instead of 1, so the result
    // tells which class answered.
    classes.AddMethod(QStringLiteral("QLineEdit"), QStringLiteral("Tag"), [](NativeCall& c) { c.resInt = 2; }, nullptr, {tc::None}, tc::Int32, QString());
    e.var(QStringLiteral("ED"), Value::fromObject(ObjectTable::instance().handleFor(edit.get())));
    // This object is a plain QObject with no registered class of its own, so the lookup falls back
    // to TObject and gives 1; the line edit's own entry gives 2.
    EXPECT_EQ(e.eval(QStringLiteral("[Nuovo].Tag")).toInt32(), 1);
    EXPECT_EQ(e.eval(QStringLiteral("ED.Tag")).toInt32(), 2);
    EXPECT_EQ(e.eval(QStringLiteral("ED.text := \"ciao\"; RESULT := ED.text;")).toText(), QStringLiteral("ciao"));
    EXPECT_EQ(ErrorOf([&] { e.eval(QStringLiteral("ED.Nothing := 1;")); }), QStringLiteral("Invalid object method: QLineEdit.Nothing"));
    // a stale reference is recognised, not used
    std::int32_t handle = ObjectTable::instance().handleFor(edit.get());
    // The handle was taken while the widget was alive; from here on the number refers to nothing.
    edit.reset();
    e.var(QStringLiteral("ED"), Value::fromObject(handle));
    // A handle whose object is gone gives the same message as an invented number, so scripts see
    // one error for both.
    EXPECT_EQ(ErrorOf([&] { e.eval(QStringLiteral("ED.text")); }), QStringLiteral("Invalid object reference"));
}

} // namespace
