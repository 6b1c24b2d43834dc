// The template editor of "Modifica Report": the preview on the form's data, broken texts refused with
// their line, and a save that writes only the custom copy.

#include "platform/report/ReportEngine.h"
#include "platform/report/TemplateEditor.h"
#include "platform/report/TemplateReader.h"
#include "testing/ScriptedResponder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace corvan;
using namespace corvan::report;

namespace {

// The order of the lines matters: tests replace them by number (4 is LabelComune, 7 the DESCR
// field) and expect the same number in the error message. A line added here shifts them all.
// LabelComune has no text of its own, so whatever it prints comes from the prepare function.
const char* ChaptersTemplate =
    "report title=\"Elenco dei capitoli\" pipeline=main\n"
    "page size=A4 orientation=portrait margins=10\n"
    "band pageHeader height=12\n"
    "  label LabelComune x=0 y=0 w=150 h=6 bold\n"
    "band detail height=5\n"
    "  field x=0 y=0 w=30 h=5 field=CAPITOLO\n"
    "  field x=35 y=0 w=100 h=5 field=DESCR\n"
    "  field x=140 y=0 w=40 h=5 field=IMPORTO format=currency right\n";

QString L(const char* s) { return QString::fromUtf8(s); }

// Replaces one line (1-based) of the template.
QString withLine(int line, const char* text)
{
    // The template ends with a line break, so split() yields an empty last element and join() puts
    // the break back: the other lines stay exactly as they were. The line number must exist in the
    // template.
    QStringList lines = L(ChaptersTemplate).split(QLatin1Char('\n'));
    lines[line - 1] = L(text);
    return lines.join(QLatin1Char('\n'));
}

// A file that cannot be opened reads as empty, so a comparison with real content fails for a
// missing file too.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Gives each test its own temporary folder with a standard template, two rows of data and scripted
// answers for the message boxes. The custom path is only named here; nothing exists there until a
// test or the editor writes it.
class TemplateEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Only Report is created. Report/Pers/Utente is missing at the start, which lets the tests
        // see whether the editor makes it, and when.
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Report")));
        standard = dir.filePath(QStringLiteral("Report/RptCapitoli.rtm"));
        custom = dir.filePath(QStringLiteral("Report/Pers/Utente/RptCapitoli.rtm"));
        QFile f(standard);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(ChaptersTemplate);
        f.close();
        // Taken after close(), when the last bytes are on disk. Read earlier, it could differ from
        // the final time and make every later comparison fail.
        standardStamp = QFileInfo(standard).lastModified();
        rows.addRow({Value(101), Value(L("Spese per il personale")), Value(Amount::fromCents(1234567))});
        rows.addRow({Value(102), Value(L("Acquisto di beni")), Value(Amount::fromCents(50000))});
        // data holds a plain pointer to rows, which must outlive it; both are members of the
        // fixture and last until the test is over.
        data.pipelines = {&rows};
        // Plays the part of the form that sets texts on a loaded report before it prints. The
        // lookup is checked because an edited template may no longer contain the label.
        data.prepare = [](ReportDefinition& r) {
            if (Component* c = r.component(QStringLiteral("LabelComune")))
                c->text = L("Comune di Valdoria");
        };
    }

    // Relies on the object name "MemoTemplate"; the tests use the result without checking it, so a
    // renamed widget would crash them.
    QPlainTextEdit* textOf(TReportTemplateEditor& e) { return e.findChild<QPlainTextEdit*>(QStringLiteral("MemoTemplate")); }

    // Compares the time as well as the bytes, so writing the same content back also counts as
    // touching the file.
    void expectStandardUntouched()
    {
        EXPECT_EQ(readAll(standard), QByteArray(ChaptersTemplate));
        EXPECT_EQ(QFileInfo(standard).lastModified(), standardStamp);
    }

    QTemporaryDir dir;
    QString standard, custom;
    QDateTime standardStamp;
    MemoryPipeline rows{QStringLiteral("main"),
                        {{QStringLiteral("CAPITOLO"), ValueType::Integer}, {QStringLiteral("DESCR"), ValueType::Text},
                         {QStringLiteral("IMPORTO"), ValueType::Amount}}};
    TemplatePreviewData data;
    // Answers the editor's message boxes from a queue filled with push() and keeps those shown, so
    // the tests run without a user and can check how many appeared and what the last one said.
    corvan::testing::ScriptedResponder boxes;
};

TEST_F(TemplateEditorTest, OpensTheTemplateAndPreviewsItOnTheFormsData)
{
    TReportTemplateEditor e(standard, custom, data);
    ASSERT_TRUE(e.loaded());
    EXPECT_EQ(textOf(e)->toPlainText(), L(ChaptersTemplate));
    EXPECT_FALSE(e.modified());
    // The constructor has already rendered the first preview; nobody has pressed a button yet.
    ASSERT_NE(e.document(), nullptr);
    const QString printed = e.document()->plainText();
    EXPECT_TRUE(printed.contains(L("Comune di Valdoria"))) << printed.toStdString(); // the form's own settings
    EXPECT_TRUE(printed.contains(L("Spese per il personale")));
    // 1234567 cents in the currency format.
    EXPECT_TRUE(printed.contains(L("\u20ac 12.345,67")));
    EXPECT_TRUE(e.message().isEmpty());

    // "Anteprima" reads the text again
    textOf(e)->setPlainText(withLine(7, "  field x=35 y=0 w=100 h=5 expr=\"'Cap. ' & DESCR\""));
    EXPECT_TRUE(e.modified());
    ASSERT_TRUE(e.findChild<QPushButton*>(QStringLiteral("BtnAnteprima")));
    e.findChild<QPushButton*>(QStringLiteral("BtnAnteprima"))->click();
    EXPECT_TRUE(e.document()->plainText().contains(L("Cap. Acquisto di beni")));

    // no rows: the preview says so
    MemoryPipeline none(QStringLiteral("main"), {{QStringLiteral("CAPITOLO"), ValueType::Integer}, {QStringLiteral("DESCR"), ValueType::Text},
                                                 {QStringLiteral("IMPORTO"), ValueType::Amount}});
    TemplatePreviewData empty;
    empty.pipelines = {&none};
    TReportTemplateEditor e2(standard, custom, empty);
    // Having no rows is reported in the editor's own message, not in a message box, as the count
    // below confirms.
    EXPECT_EQ(e2.message(), L("Dati non trovati"));
    EXPECT_EQ(boxes.count(), 0);
}

TEST_F(TemplateEditorTest, AnEarlierCustomCopyIsWhatIsEdited)
{
    // The fixture does not make this folder, and QFile would not create it when opening the file.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(custom).absolutePath()));
    QFile f(custom);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(withLine(1, "report title=\"Personale\" pipeline=main").toUtf8());
    f.close();
    TReportTemplateEditor e(standard, custom, data);
    EXPECT_TRUE(textOf(e)->toPlainText().startsWith(L("report title=\"Personale\"")));
    ASSERT_NE(e.document(), nullptr);
    // The title comes from the custom copy, so the preview uses the same text as the edit box and
    // not the standard template.
    EXPECT_EQ(e.document()->title, L("Personale"));
}

TEST_F(TemplateEditorTest, ABrokenTextIsRefusedWithItsLineAndNothingIsWritten)
{
    // named is what the message must contain: the line number for a text that cannot be parsed, or
    // the field's name when only the data shows the mistake.
    struct Case { int line; const char* text; const char* named; };
    const Case cases[] = {
        {7, "  fieldx x=35 y=0 w=100 h=5 field=DESCR", "line 7"},                      // unknown component
        {4, "  label LabelComune x=abc y=0 w=150 h=6", "line 4"},                      // not a measure
        {8, "  field x=140 y=0 w=40 h=5 field=IMPORTO format=\"currency", "line 8"},   // open quote
        {5, "band middle height=5", "line 5"},                                         // unknown band
        {6, "  field x=0 y=0 w=30 h=5 field=NONESISTE", "NONESISTE"},                  // loads, but the data has no such field
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        boxes.clear();
        TReportTemplateEditor e(standard, custom, data);
        // Holding the pointer keeps the old rendering alive, so an equal address later really
        // means the same document and not a new one in its place.
        const std::shared_ptr<const Document> good = e.document();
        ASSERT_NE(good, nullptr);
        textOf(e)->setPlainText(withLine(c.line, c.text));

        EXPECT_FALSE(e.refresh());
        EXPECT_TRUE(e.message().contains(L(c.named))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(L("RptCapitoli.rtm"))) << e.message().toStdString();
        EXPECT_EQ(e.document(), good); // the last good rendering stays

        // The text with the unknown field parses, and only running it on the data fails, so the
        // refusal to save is checked just for texts with a broken line.
        if (QByteArray(c.named).startsWith("line")) {
            EXPECT_FALSE(e.save());
            ASSERT_EQ(boxes.count(), 1);
            EXPECT_TRUE(boxes.last().text.contains(L(c.named))) << boxes.last().text.toStdString();
            EXPECT_FALSE(e.saved());
            EXPECT_FALSE(QFileInfo::exists(custom));
            // Not even the folder may appear: the text has to be checked before anything is
            // created on disk.
            EXPECT_FALSE(QFileInfo::exists(QFileInfo(custom).absolutePath()));
        }
        expectStandardUntouched();

        // the standard template still prints
        TemplateResult t = loadTemplate(standard);
        ASSERT_TRUE(t) << t.error.toStdString();
        ReportRunner runner(t.report);
        runner.setPipeline(&rows);
        const RunResult r = runner.run();
        ASSERT_TRUE(r) << r.error.toStdString();
        EXPECT_TRUE(r.document->plainText().contains(L("Acquisto di beni")));
    }
}

TEST_F(TemplateEditorTest, SaveWritesOnlyTheCustomCopyAndMakesItsFolder)
{
    const QString changed = withLine(1, "report title=\"Capitoli personali\" pipeline=main");
    {
        TReportTemplateEditor e(standard, custom, data);
        textOf(e)->setPlainText(changed);
        ASSERT_TRUE(e.findChild<QPushButton*>(QStringLiteral("BtnSalva")));
        e.findChild<QPushButton*>(QStringLiteral("BtnSalva"))->click();
        EXPECT_TRUE(e.saved());
        // A save makes the current text the new reference, so closing afterwards has nothing to
        // ask.
        EXPECT_FALSE(e.modified());
        EXPECT_EQ(boxes.count(), 0);
    }
    EXPECT_EQ(readAll(custom), changed.toUtf8());
    expectStandardUntouched();
    TemplateResult t = loadTemplate(custom);
    ASSERT_TRUE(t) << t.error.toStdString();
    EXPECT_EQ(t.report->title, L("Capitoli personali"));

    // a custom path that is the standard file itself is never written
    for (const QString& target : {standard, dir.filePath(QStringLiteral("Report/../Report/RptCapitoli.rtm")), QString()}) {
        // The second target spells the same file through "..", so comparing the path strings would
        // not be enough to recognise it. The third is empty. Each must be refused with one message
        // box.
        boxes.clear();
        TReportTemplateEditor e(standard, target, data);
        textOf(e)->setPlainText(changed);
        EXPECT_FALSE(e.save()) << target.toStdString();
        EXPECT_FALSE(e.saved());
        EXPECT_EQ(boxes.count(), 1);
        expectStandardUntouched();
    }
}

TEST_F(TemplateEditorTest, ClosingWithUnsavedChangesAsks)
{
    struct Case { int answer; bool closes; bool written; };
    // Cancel keeps the window open and writes nothing, No closes and drops the changes, Yes saves
    // first and then closes.
    const Case cases[] = {{ResultCancel, false, false}, {ResultNo, true, false}, {ResultYes, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // A copy left by an earlier round would be opened in place of the standard template and
        // would spoil the check on what was written.
        QFile::remove(custom);
        boxes.clear();
        // Queued before the click, because the question is asked and answered while click() is
        // still running.
        boxes.push(c.answer);
        TReportTemplateEditor e(standard, custom, data);
        e.show();
        textOf(e)->setPlainText(withLine(1, "report title=\"Cambiato\" pipeline=main"));
        e.findChild<QPushButton*>(QStringLiteral("BtnChiudi"))->click();
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_EQ(boxes.last().buttons, BtnSi | BtnNo | BtnAnnulla);
        EXPECT_EQ(!e.isVisible(), c.closes);
        EXPECT_EQ(QFileInfo::exists(custom), c.written);
        EXPECT_EQ(e.saved(), c.written);
        expectStandardUntouched();
    }

    // nothing changed, or saved already: no question
    boxes.clear();
    TReportTemplateEditor e(standard, custom, data);
    e.show();
    e.close();
    EXPECT_FALSE(e.isVisible());
    EXPECT_EQ(boxes.count(), 0);

    // a broken text answered "Si" is not saved and the editor stays open
    boxes.clear();
    // Only the question gets a scripted answer; the refusal that follows is the second box counted
    // below.
    boxes.push(ResultYes);
    QFile::remove(custom);
    TReportTemplateEditor broken(standard, custom, data);
    broken.show();
    textOf(broken)->setPlainText(withLine(7, "  fieldx x=35"));
    broken.close();
    // The failed save cancels the closing, so the text the user typed is not lost.
    EXPECT_TRUE(broken.isVisible());
    EXPECT_EQ(boxes.count(), 2); // the question, then the refusal naming the line
    EXPECT_TRUE(boxes.last().text.contains(L("line 7")));
    EXPECT_FALSE(QFileInfo::exists(custom));
}

TEST_F(TemplateEditorTest, ATemplateThatCannotBeReadIsNotOpened)
{
    // Neither path exists. The call must return false after one message that names the template.
    EXPECT_FALSE(EditTemplate(nullptr, dir.filePath(QStringLiteral("Report/Manca.rtm")), dir.filePath(QStringLiteral("Report/Pers/Manca.rtm")), data));
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(boxes.last().text.contains(L("Manca.rtm")));
    // A template that cannot be opened must not leave an empty folder for its custom copy.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("Report/Pers"))));
}

TEST_F(TemplateEditorTest, EditTemplateSaysWhetherACustomCopyWasSaved)
{
    QStringList seen;
    // The hook stands in for the user: EditTemplate hands it the editor it has made. The first
    // call leaves the text alone and the second changes and saves it, so the two results below
    // must differ.
    setTemplateEditorHook([&](TReportTemplateEditor& e) {
        seen << e.customPath();
        if (seen.size() == 1)
            return; // closed without saving
        e.findChild<QPlainTextEdit*>(QStringLiteral("MemoTemplate"))->setPlainText(withLine(1, "report title=\"Mio\" pipeline=main"));
        e.save();
    });
    EXPECT_FALSE(EditTemplate(nullptr, standard, custom, data));
    EXPECT_FALSE(QFileInfo::exists(custom));
    EXPECT_TRUE(EditTemplate(nullptr, standard, custom, data));
    // The hook captures this test's locals by reference and must be removed before they go out of
    // scope.
    setTemplateEditorHook({});
    // The hook ran once per call, and each editor had the custom path given to EditTemplate.
    EXPECT_EQ(seen, QStringList({custom, custom}));
    EXPECT_TRUE(readAll(custom).startsWith("report title=\"Mio\""));
    expectStandardUntouched();
}

TEST_F(TemplateEditorTest, WithoutTheFormsDataTheTextIsStillChecked)
{
    // With no pipelines there is nothing to print, so no document is made and the message is
    // filled in instead.
    TReportTemplateEditor e(standard, custom, TemplatePreviewData{});
    EXPECT_EQ(e.document(), nullptr);
    EXPECT_FALSE(e.message().isEmpty());
    // The attribute is unknown, and that is found by parsing alone: refresh() and save() must both
    // refuse the text even without data.
    textOf(e)->setPlainText(withLine(6, "  field x=0 y=0 w=30 h=5 field=CAPITOLO bogus=1"));
    EXPECT_FALSE(e.refresh());
    EXPECT_TRUE(e.message().contains(L("line 6"))) << e.message().toStdString();
    EXPECT_FALSE(e.save());
    EXPECT_FALSE(QFileInfo::exists(custom));
}

} // namespace
