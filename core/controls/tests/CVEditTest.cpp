/*
 * Exercises a text edit through its mandatory colour, look-ups in a data set, input masks and
 * values held in several languages. Look-up tests set a source and a field, turn validation on and
 * then either leave the edit or call Validate(); a match moves the shared data set, so the record
 * position is part of the result. Mask tests compare what is typed or set with what GetText
 * returns. Language tests put their own function in place of the pop-up editor's runner and
 * restore the earlier one afterwards.
 */
#include "ControlsTestSupport.h"

#include "values/MultiLang.h"
#include "core/controls/CVColors.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/DlgEdit.h"
#include "testing/ScriptedResponder.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace corvan;
using namespace corvan::controls;
using corvan::controls::testing::FillArticles;
using corvan::controls::testing::TestWindow;

namespace {

// Builds a multi-language value from its versions. Empty parts keep their place, so "Casa",
// "Haus", "", "" still make four slots.
QString joined(std::initializer_list<const char*> parts)
{
    QStringList l;
    for (const char* p : parts)
        l.append(QString::fromUtf8(p));
    return l.join(MultiLangSeparator);
}

// Provides an edit, a label and a filled article table behind a data source. The window owns the
// two widgets. Each test gets a new fixture, so moving the table in one does not affect another.
class CVEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tests rely on particular rows: "Contributi" is row 2 in chapter 100, while "Affitti"
        // and "O'Brien servizi" belong to chapter 200.
        FillArticles(articles);
        source.setDataSet(&articles);
        edit = new TCVEdit(&win.window);
        edit->setObjectName(QStringLiteral("EdtArticolo"));
        label = new QLabel(&win.window);
        win.window.layout();
    }

    TestWindow win;
    TDataSet articles;
    TDataSource source;
    TCVEdit* edit = nullptr;
    QLabel* label = nullptr;
    corvan::testing::ScriptedResponder boxes;
};

TEST_F(CVEditTest, MandatoryEmptyIsPaleYellowUntilTyped)
{
    edit->SetMandatory(true);
    EXPECT_EQ(ControlColor(edit), QColor(0xFF, 0xFF, 0xCF));
    EXPECT_FALSE(edit->NotNull());
    // The empty mandatory edit fails twice: NotNull() reports it and Valid is false as well.
    EXPECT_FALSE(edit->Valid);

    TestWindow::enter(edit);
    QTest::keyClicks(edit, "12");
    EXPECT_EQ(ControlColor(edit), ColorNormal);
    EXPECT_TRUE(edit->NotNull());
    EXPECT_TRUE(edit->Valid);

    // The edit is still mandatory and is emptied again, so only its disabled state keeps the pale
    // yellow away.
    edit->setEnabled(false);
    edit->SetText(QString());
    EXPECT_EQ(ControlColor(edit), ColorNormal) << "a disabled edit is white";
}

TEST_F(CVEditTest, LookupOnExitColoursAndDescribes)
{
    struct Case {
        const char* typed;
        bool insert;
        bool valid;
        QColor colour;
        const char* label;
        int recNoAfter; // the look-up row afterwards (it starts on row 1)
    };
    // In insert mode the meaning of a match is turned round. "Affitti" exists, so it is refused in
    // the not-found colour, yet the label still shows its chapter 200. "Nuovo" is accepted while
    // the label says that nothing was found.
    const Case cases[] = {
        { "Contributi", false, true, ColorNormal, "100", 2 },
        { "Nessuno", false, false, ColorNotFound, "Dato non trovato", 1 },
        // insert mode: an existing value is refused, a new one accepted, and the data set stays put
        { "Affitti", true, false, ColorNotFound, "200", 1 },
        { "Nuovo", true, true, ColorNormal, "Dato non trovato", 1 },
    };
    // The typed text is searched in DESCR, and the label shows CAPITOLO of the row found:
    // "Contributi" gives 100.
    edit->SetLookupSource(&source);
    edit->SetLookupField(QStringLiteral("DESCR"));
    edit->SetShowLabel(label);
    edit->ShowField = QStringLiteral("CAPITOLO");
    edit->EnabledValidation = true;
    edit->SetValidateOnExit(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // An earlier case may have moved the table, and the expected row numbers count on a start
        // at row 1.
        articles.first();
        edit->IsInsert = c.insert;
        TestWindow::enter(edit);
        // The selection makes the keys replace the text left by the previous case.
        edit->selectAll();
        QTest::keyClicks(edit, c.typed);
        win.leave();
        EXPECT_EQ(edit->Valid, c.valid);
        EXPECT_EQ(ControlColor(edit), c.colour);
        EXPECT_EQ(label->text(), QString::fromUtf8(c.label));
        EXPECT_EQ(articles.recNo(), c.recNoAfter);
    }
}

TEST_F(CVEditTest, ValidateOnChangeChecksEveryKey)
{
    edit->SetLookupSource(&source);
    edit->SetLookupField(QStringLiteral("CAPITOLO"));
    edit->EnabledValidation = true;
    edit->SetValidateOnChange(true);
    EXPECT_FALSE(edit->ValidateOnExit());
    TestWindow::enter(edit);
    // No chapter is called "10", so the not-found colour appears halfway through typing. The third
    // key completes "100" and clears it without leaving the edit.
    QTest::keyClicks(edit, "10");
    EXPECT_EQ(ControlColor(edit), ColorNotFound);
    QTest::keyClicks(edit, "0");
    EXPECT_EQ(ControlColor(edit), ColorNormal);
    EXPECT_TRUE(edit->Valid);
}

TEST_F(CVEditTest, MasterRunLocatesChapterAndArticleTogether)
{
    auto* chapter = new TCVEdit(&win.window);
    chapter->SetLookupSource(&source);
    chapter->SetLookupField(QStringLiteral("CAPITOLO"));
    edit->SetLookupSource(&source);
    edit->SetLookupField(QStringLiteral("ARTICOLO"));
    // The master adds its own field to the search, so chapter and article must match in the same
    // row.
    edit->SetMasterEdit(chapter);
    edit->EnabledValidation = true;

    chapter->SetText(QStringLiteral("200"));
    edit->SetText(QStringLiteral("2"));
    // Article 2 does exist, as the later check without a chapter shows; it is the pair 200 and 2
    // that has no row.
    EXPECT_FALSE(TCVEdit::Validate(edit)) << "article 2 is not in chapter 200";
    edit->SetText(QStringLiteral("3"));
    EXPECT_TRUE(TCVEdit::Validate(edit));
    // A successful check leaves the data set on the row it found, so other fields can be read from
    // it.
    EXPECT_EQ(articles.fieldByName(QStringLiteral("DESCR"))->asString(), QStringLiteral("O'Brien servizi"));

    chapter->SetText(QString());
    edit->SetText(QStringLiteral("2"));
    EXPECT_TRUE(TCVEdit::Validate(edit)) << "with the chapter empty the article is checked alone";

    // An edit cannot be its own master, since a run through the masters would come back to itself.
    // The attempt leaves it with no master at all.
    edit->SetMasterEdit(edit);
    EXPECT_EQ(edit->MasterEdit(), nullptr);
}

TEST_F(CVEditTest, RadioGroupTakesPartInMasterRun)
{
    auto* group = new TCVRadioGroup(&win.window);
    group->SetItems({ QStringLiteral("Cento"), QStringLiteral("Duecento") });
    // Values pairs with the items by position: "Duecento" stands for 200. SetValue takes the
    // value, not the caption.
    group->Values = QStringList { QStringLiteral("100"), QStringLiteral("200") };
    group->LookupSource = &source;
    group->LookupField = QStringLiteral("CAPITOLO");
    edit->SetLookupSource(&source);
    edit->SetLookupField(QStringLiteral("ARTICOLO"));
    edit->SetMasterEdit(group);
    edit->EnabledValidation = true;
    edit->SetText(QStringLiteral("3"));

    // Article 3 belongs to chapter 200, so the same article text fails or passes with the button
    // chosen.
    group->SetValue(QStringLiteral("100"));
    EXPECT_FALSE(edit->Validate());
    group->SetValue(QStringLiteral("200"));
    EXPECT_TRUE(edit->Validate());
}

TEST_F(CVEditTest, QuoteInValueDoesNotBreakTheCondition)
{
    edit->SetLookupSource(&source);
    edit->SetLookupField(QStringLiteral("DESCR"));
    edit->EnabledValidation = true;
    edit->Filtered = true;
    // This filter narrows the rows for the look-up only; the data set's own filter state must come
    // out unchanged.
    edit->Filter = QStringLiteral("CAPITOLO = '200'");
    edit->SetText(QStringLiteral("O'Brien servizi"));
    // The quote is doubled inside the literal. Left single, it would end the string after the O
    // and spoil the condition.
    EXPECT_EQ(edit->MasterCondition(), QStringLiteral("DESCR = 'O''Brien servizi'"));
    EXPECT_TRUE(edit->Validate());
    EXPECT_FALSE(articles.filtered()) << "the data set's own filter is put back";
    // The text is unchanged, but its row is in chapter 200 and now filtered out, so the check
    // fails.
    edit->Filter = QStringLiteral("CAPITOLO = '100'");
    EXPECT_FALSE(edit->Validate());
}

TEST_F(CVEditTest, TextAgainstANumericFieldIsNotFoundAndNothingMoves)
{
    TDataSet years;
    years.addField(QStringLiteral("ANNO"), FieldType::Integer);
    years.open();
    years.appendRecord({ 2023 });
    years.appendRecord({ 2024 });
    years.first();
    TDataSource yearSource(&years);
    edit->SetLookupSource(&yearSource);
    edit->SetLookupField(QStringLiteral("ANNO"));
    edit->EnabledValidation = true;
    // A word cannot be compared with an Integer field. The answer must be "not found", with the
    // data set still on 2023.
    edit->SetText(QStringLiteral("duemila"));
    EXPECT_FALSE(edit->Validate());
    EXPECT_EQ(ControlColor(edit), ColorNotFound);
    EXPECT_EQ(years.recNo(), 1);
    EXPECT_EQ(years.fieldByName(QStringLiteral("ANNO"))->asInteger(), 2023);
    // A proper number afterwards shows that the look-up still works, and this time the row does
    // move.
    edit->SetText(QStringLiteral("2024"));
    EXPECT_TRUE(edit->Validate());
    EXPECT_EQ(years.recNo(), 2);
}

TEST_F(CVEditTest, IsModifiedStaysTrueAfterTypingBack)
{
    edit->SetText(QStringLiteral("A"));
    TestWindow::enter(edit);
    EXPECT_FALSE(edit->IsModified());
    // End drops any selection and puts the cursor after the A, so B is added to give "AB" and does
    // not replace the text.
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClicks(edit, "B");
    EXPECT_TRUE(edit->IsModified());
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->GetText(), QStringLiteral("A"));
    // The flag records that the user edited, not that the text differs from the one at entry.
    EXPECT_TRUE(edit->IsModified());
}

TEST_F(CVEditTest, DateMaskRefusesAnImpossibleDate)
{
    edit->SetEditMask(QStringLiteral("!99/99/9999"));
    // A valid date to return to when the typed one is refused.
    edit->SetText(QStringLiteral("01/02/2024"));
    TestWindow::enter(edit);
    edit->selectAll();
    // Only digits are typed and the mask supplies the slashes, giving 31/02/2024, a day that does
    // not exist.
    QTest::keyClicks(edit, "31022024");
    win.leave();
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("Data non valida")));
    EXPECT_EQ(edit->GetText(), QStringLiteral("01/02/2024"));

    edit->SetText(QString());
    EXPECT_EQ(edit->GetText(), QString()) << "an empty mask reads as empty";
}

TEST_F(CVEditTest, ANumberMaskWithItsSaveAndBlankPartsKeepsEveryDigitTyped)
{
    // Only the part before the first semicolon makes positions for typing. Nine of them take 1020
    // whole; three take 102.
    for (const char* mask : {"999999999;1;_", "999999999;0;_", "999;0"}) {
        SCOPED_TRACE(mask);
        edit->SetEditMask(QString::fromLatin1(mask));
        edit->SetText(QStringLiteral("1020"));
        // Digits are gathered one by one, because the text read may also hold blanks for unfilled
        // positions.
        QString digits;
        for (const QChar c : edit->GetText())
            if (c.isDigit())
                digits += c;
        // The test for "999;" picks out the three-digit mask: in the longer ones the fourth
        // character is another 9.
        EXPECT_EQ(digits, QString::fromLatin1(mask).startsWith(QLatin1String("999;")) ? QStringLiteral("102") : QStringLiteral("1020"));
    }
}

// "9" lets a digit be typed, "0" asks for it: a short number passes where a digit may be left out,
// and a year is refused until its four digits are typed.
TEST_F(CVEditTest, ANumberMaskAsksOnlyForTheDigitsItRequires)
{
    struct Case {
        const char* mask;
        const char* typed;
        bool refused;
    };
    // "4" leaves eight optional places open and passes, while "26" leaves two required ones open
    // in "0000" and brings up a message.
    for (const Case& c : {Case{"999999999", "4", false}, Case{"999999999;0;_", "12", false}, Case{"0000", "26", true},
                          Case{"0000", "2026", false}}) {
        SCOPED_TRACE(std::string(c.mask) + " " + c.typed);
        // Each case counts its own messages, so those of the case before must go.
        boxes.clear();
        edit->SetEditMask(QString::fromLatin1(c.mask));
        edit->SetText(QString());
        TestWindow::enter(edit);
        // Digits go in at the cursor, so it is put on the first position of the empty mask.
        QTest::keyClick(edit, Qt::Key_Home);
        QTest::keyClicks(edit, c.typed);
        win.leave();
        EXPECT_EQ(boxes.count(), c.refused ? 1 : 0);
        if (!c.refused)
            EXPECT_EQ(edit->GetText().trimmed(), QString::fromLatin1(c.typed));
    }
}

// "a" is a letter or digit, "l" a letter, ">" upper case: a code such as an office's "UFE123"
// or a fiscal regime's "RF01" is taken whole.
TEST_F(CVEditTest, ALetterMaskTakesWhatItsLettersSay)
{
    // Characters that do not fit are left out: "llll" keeps "ab" of "ab12". "cccc" takes the
    // hyphen and slash as well. Without ">" the case stays as given, as in "Sez12".
    const struct {
        const char *mask, *typed, *read;
    } cases[] = {
        {">aaaaaaa;0;_", "abc1234", "ABC1234"}, {">aaaa;0;_", "rf01", "RF01"}, {"aaaaaaaaa", "Sez12", "Sez12"},
        {"llll", "ab12", "ab"},                 {"cccc", "a-1/", "a-1/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask);
        edit->SetEditMask(QString::fromLatin1(c.mask));
        edit->SetText(QString::fromLatin1(c.typed));
        // Trimming removes the blanks of positions that were not filled.
        EXPECT_EQ(edit->GetText().trimmed(), QString::fromLatin1(c.read));
    }
}

TEST(CVEditMultiLanguage, VersionsAreKeptAndShownByLanguage)
{
    TCVEdit edit;
    edit.SetMultiLanguage(true);
    // The last character of the setting chooses the slot to show: 1 gives "Haus" and 0 gives
    // "Casa".
    edit.SetMultiLangSetting(QStringLiteral("0S1S----1"));
    EXPECT_FALSE(edit.isReadOnly())
        << "the versions are typed in the pop-up editor; read-only is the form's own state";
    edit.SetText(joined({ "Casa", "Haus", "", "" }));
    EXPECT_EQ(edit.text(), QStringLiteral("Haus"));
    EXPECT_EQ(edit.GetText(), joined({ "Casa", "Haus", "", "" }));

    // A value without separators replaces only the text on display; GetText still returns the
    // stored versions.
    edit.SetText(QStringLiteral("a"));
    EXPECT_EQ(edit.text(), QStringLiteral("a"));
    EXPECT_EQ(edit.GetText(), joined({ "Casa", "Haus", "", "" })) << "a plain value keeps the versions";

    // Changing the language draws the text from the stored versions again, so the plain "a"
    // disappears.
    edit.SetMultiLangSetting(QStringLiteral("0S1S----0"));
    EXPECT_EQ(edit.text(), QStringLiteral("Casa"));
    edit.SetMultiLangSetting(QStringLiteral("0S1S----3"));
    EXPECT_EQ(edit.GetLanguageText(), QStringLiteral("Casa")) << "a missing digit counts as slot 0";

    // Blanks are how a caller drops the versions. The two spaces come back untrimmed.
    edit.SetText(QStringLiteral("  "));
    EXPECT_EQ(edit.GetText(), QStringLiteral("  ")) << "a blank value clears the versions";
    EXPECT_TRUE(edit.Versions().isEmpty());
}

TEST(CVEditMultiLanguage, OutsideTheModeTheFirstVersionIsShown)
{
    TCVEdit edit;
    edit.SetText(joined({ "Casa", "Haus" }));
    EXPECT_EQ(edit.text(), joined({ "Casa", "Haus" })) << "without a version list the value is shown as it is";
    // The mode is on, but no setting names the slots. The edit then keeps the first version alone,
    // and GetText no longer returns "Haus".
    edit.SetMultiLanguage(true);
    edit.SetText(joined({ "Casa", "Haus" }));
    EXPECT_EQ(edit.text(), QStringLiteral("Casa"));
    EXPECT_EQ(edit.GetText(), QStringLiteral("Casa"));
    EXPECT_FALSE(edit.isReadOnly());
}

TEST(CVEditMultiLanguage, EnteringOpensTheEditorAndApplyWritesFourVersions)
{
    TestWindow win;
    auto* edit = new TCVEdit(&win.window);
    edit->SetMultiLanguage(true);
    edit->SetMultiLangSetting(QStringLiteral("0S1S----1"));
    edit->SetMandatory(true);
    edit->SetText(joined({ "Casa", "Haus", "", "" }));
    // Counts exits, because opening the editor disables the edit and takes its focus, yet the
    // owner should hear of one exit only.
    int exits = 0;
    QObject::connect(edit, &TCVEdit::OnExit, [&] { ++exits; });

    QList<int> shownOrder;
    bool hostDisabled = false;
    // The function runs in place of the dialog's own loop. It captures local variables by
    // reference, so the previous runner must be restored before the test returns.
    auto previous = TFormDlgLang::SetRunner([&](TFormDlgLang& editor) {
        auto& form = static_cast<TFormDlgEdit&>(editor);
        shownOrder = form.ShownDigits();
        hostDisabled = !edit->isEnabled();
        EXPECT_EQ(form.EdtMl(1)->GetText(), QStringLiteral("Haus"));
        // The mandatory state passes to the row of a language in use, slot 0, but not to the
        // unused slot 2.
        EXPECT_TRUE(form.EdtMl(0)->Mandatory());
        EXPECT_FALSE(form.EdtMl(2)->Mandatory());
        // An empty mandatory row keeps the editor open.
        form.EdtMl(0)->SetText(QString());
        form.BtnApplica->click();
        EXPECT_FALSE(form.Applied());
        // With the row filled, the second click is accepted.
        form.EdtMl(0)->SetText(QStringLiteral("Casetta"));
        form.BtnApplica->click();
    });
    TestWindow::enter(edit);
    // Lets the event loop run, so that an opening started by the focus change can take place
    // before the runner is restored.
    QTest::qWait(20);
    TFormDlgLang::SetRunner(previous);

    EXPECT_EQ(shownOrder, (QList<int> { 1, 0 })) << "the current language's row comes first";
    EXPECT_TRUE(hostDisabled);
    EXPECT_TRUE(edit->isEnabled());
    // Applying writes back all four slots, empty ones included. Slot 1 is still the current
    // language, so the text shown remains "Haus".
    EXPECT_EQ(edit->GetText(), joined({ "Casetta", "Haus", "", "" }));
    EXPECT_EQ(edit->text(), QStringLiteral("Haus"));
    EXPECT_EQ(exits, 1);
}

TEST(CVEditMultiLanguage, EscapeKeepsTheVersions)
{
    TestWindow win;
    auto* edit = new TCVEdit(&win.window);
    edit->SetMultiLanguage(true);
    edit->SetMultiLangSetting(QStringLiteral("0S1S----0"));
    edit->SetText(joined({ "Casa", "Haus", "", "" }));
    auto previous = TFormDlgLang::SetRunner([&](TFormDlgLang& editor) {
        // A changed row gives Escape something to discard; without it the final comparison would
        // prove nothing.
        static_cast<TFormDlgEdit&>(editor).EdtMl(0)->SetText(QStringLiteral("Cambiata"));
        QTest::keyClick(&editor, Qt::Key_Escape);
    });
    edit->EditLanguages();
    TFormDlgLang::SetRunner(previous);
    EXPECT_EQ(edit->GetText(), joined({ "Casa", "Haus", "", "" }));
}

// Two language edits of a window: the editor of the first takes the window over, the focus moves on
// to the next edit meanwhile, and still no second editor opens over the first.
TEST(CVEditMultiLanguage, OneEditorAtATimeOverAReadOnlyWindow)
{
    TestWindow win;
    QList<TCVEdit*> edits;
    // Both edits are shown at different heights, so that the second can receive the focus.
    for (int i = 0; i < 2; ++i) {
        auto* edit = new TCVEdit(&win.window);
        edit->SetMultiLanguage(true);
        edit->SetMultiLangSetting(QStringLiteral("0S1S----0"));
        edit->SetText(joined({ "Casa", "Haus", "", "" }));
        edit->move(10, 10 + 30 * i);
        edit->show();
        edits << edit;
    }
    int runs = 0;
    auto previous = TFormDlgLang::SetRunner([&](TFormDlgLang& editor) {
        ++runs;
        QTest::qWait(30); // the next edit's focus comes in meanwhile
        // Closes the editor without applying, so the versions must stay as they were.
        editor.reject();
    });
    TestWindow::enter(edits[0]);
    QTest::qWait(30);
    TFormDlgLang::SetRunner(previous);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(edits[1]->hasFocus()) << "the focus moved on while the editor was open";
    // The open state is kept for all editors together; if it stayed set after closing, it would no
    // longer tell whether one is open.
    EXPECT_FALSE(TFormDlgLang::AnyOpen());
    EXPECT_EQ(edits[0]->GetText(), joined({ "Casa", "Haus", "", "" }));
}

} // namespace

// A click anywhere into an empty masked edit lets the digits be typed from its start.
TEST_F(CVEditTest, AClickIntoAnEmptyMaskedEditTypesFromItsStart)
{
    edit->SetEditMask(QStringLiteral("9999999"));
    // The width is fixed so that x = 150 lies inside the edit, well to the right of its first
    // position.
    edit->resize(200, edit->sizeHint().height());
    TestWindow::enter(edit);
    // The click falls far from the start. If the cursor stayed there, some of the four digits
    // could land late in the seven positions or find no room.
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(150, edit->height() / 2));
    QTest::keyClicks(edit, "1040");
    EXPECT_EQ(edit->GetText().trimmed(), QStringLiteral("1040"));
}
