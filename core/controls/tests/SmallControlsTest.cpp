// The date picker, the radio group, the labels and the shaded panel.
#include "ControlsTestSupport.h"

#include "values/Formats.h"
#include "values/MultiLang.h"
#include "core/controls/CVColors.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVLabel.h"
#include "core/controls/CVMemo.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/DlgEdit.h"
#include "core/controls/Shader.h"
#include "testing/ScriptedResponder.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QTranslator>
#include <cstring>
#include <gtest/gtest.h>

using namespace corvan;
using namespace corvan::controls;
using corvan::controls::testing::TestWindow;

namespace {

// Empty parts keep their separators, so two texts and two empty strings make four versions, while
// a list of two makes only two.
QString joined(const QStringList& parts) { return parts.join(MultiLangSeparator); }

// --- date picker --------------------------------------------------------------------------------------

class DateTimeTest : public ::testing::Test {
protected:
    // One record dated 15/03/2024 is made current, but the picker is left unbound: tests that need
    // the field set the data source and the field name themselves.
    void SetUp() override
    {
        ds.addField(QStringLiteral("DATAATTO"), FieldType::Date);
        ds.open();
        ds.appendRecord({ QDate(2024, 3, 15) });
        ds.first();
        source.setDataSet(&ds);
        // The window is the parent and owns the picker, so the fixture keeps a plain pointer and
        // never deletes it.
        picker = new TCVDBDateTime(&win.window);
        picker->setObjectName(QStringLiteral("DtpDataAtto"));
        picker->show();
    }

    TestWindow win;
    TDataSet ds;
    TDataSource source;
    TCVDBDateTime* picker = nullptr;
    // Records the message boxes raised, so a test can tell a refusal that warned once from an
    // entry accepted in silence.
    corvan::testing::ScriptedResponder boxes;
};

TEST_F(DateTimeTest, MandatoryWithoutDateIsPaleYellowAndEnteringFillsToday)
{
    picker->SetMandatory(true);
    // Checked before the picker is entered, because entering fills in a date and ends the empty
    // state.
    EXPECT_EQ(ControlColor(picker), ColorMandatory);
    TestWindow::enter(picker);
    EXPECT_EQ(picker->Date(), QDate::currentDate());
    win.leave();
    EXPECT_EQ(ControlColor(picker), ColorNormal);
}

TEST_F(DateTimeTest, TextRoundTripAndEmptyText)
{
    EXPECT_TRUE(picker->SetText(QStringLiteral("05/11/2023")));
    EXPECT_EQ(picker->GetText(), QStringLiteral("05/11/2023"));
    // Empty text is a valid entry that clears the date: it returns true and raises no box, unlike
    // text that cannot be read as a date.
    EXPECT_TRUE(picker->SetText(QString()));
    EXPECT_EQ(picker->GetText(), QString());
    EXPECT_EQ(boxes.count(), 0);
}

TEST_F(DateTimeTest, BoundPickerShowsAndWritesTheFieldAndSendsNoDateAsEmptyText)
{
    picker->SetDataSource(&source);
    picker->SetDataField(QStringLiteral("DATAATTO"));
    EXPECT_EQ(picker->GetText(), QStringLiteral("15/03/2024"));

    // Setting a date on a bound picker puts the data set into the Edit state and reaches the field
    // at once, with no need to leave the picker first.
    picker->SetDate(QDate(2024, 4, 1));
    EXPECT_EQ(ds.state(), DataSetState::Edit);
    EXPECT_EQ(ds.fieldByName(QStringLiteral("DATAATTO"))->asDate(), QDate(2024, 4, 1));

    TestWindow::enter(picker);
    QTest::keyClick(picker, Qt::Key_Delete);
    EXPECT_EQ(picker->GetText(), QString());
    // The cleared date reaches the field as null while the picker still has the focus, not as some
    // placeholder date.
    EXPECT_TRUE(ds.fieldByName(QStringLiteral("DATAATTO"))->isNull());
    EXPECT_EQ(ds.fieldByName(QStringLiteral("DATAATTO"))->asString(), QString());
}

TEST_F(DateTimeTest, TextThatIsNoDateIsRefusedAndTheFieldKeepsItsValue)
{
    picker->SetDataSource(&source);
    picker->SetDataField(QStringLiteral("DATAATTO"));
    // Three ways to fail: a word, a day that February lacks, and a date with its day missing.
    for (const char* bad : { "domani", "31/02/2024", "12/2024" }) {
        SCOPED_TRACE(bad);
        boxes.clear();
        EXPECT_FALSE(picker->SetText(QString::fromUtf8(bad)));
        // Asserted, not just expected, because the next line reads the last box and needs one to
        // be there.
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("Data non valida")));
        EXPECT_EQ(picker->GetText(), QStringLiteral("15/03/2024"));
        EXPECT_EQ(ds.fieldByName(QStringLiteral("DATAATTO"))->asDate(), QDate(2024, 3, 15));
    }
    // From the keyboard letters are dropped as they are typed, whereas the same letters passed to
    // SetText would be refused with a box.
    TestWindow::enter(picker);
    QTest::keyClicks(picker, "ab");
    EXPECT_EQ(ds.fieldByName(QStringLiteral("DATAATTO"))->asDate(), QDate(2024, 3, 15)) << "letters never reach the field";
}

// Two digits name the one year from the epoch to 99 years after it that ends in them. With 1950,
// 50 gives 1950 and 49 gives 2049; with 1990, 89 lies before 1990 and becomes 2089. Four digits
// are taken as they are, and epoch 0 refuses two.
TEST_F(DateTimeTest, TwoDigitYearsFallInTheHundredYearsFromTheEpoch)
{
    const struct {
        int epoch;
        const char* text;
        const char* date; // empty: refused
    } cases[] = {
        {1950, "12/03/26", "12/03/2026"}, {1950, "1/1/50", "01/01/1950"}, {1950, "31/12/49", "31/12/2049"},
        {1950, "31/12/99", "31/12/1999"}, {1950, "05/06/2027", "05/06/2027"}, {1990, "05/06/89", "05/06/2089"},
        {1950, "30/02/26", ""},           {0, "12/03/26", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.epoch) + " " + c.text);
        boxes.clear();
        // Starting from no date makes a refused text leave the picker empty, which is what an
        // empty `date` in the table expects.
        picker->SetDate(QDate());
        picker->SetEpoch(c.epoch);
        // The first character of an empty `date` is the terminating zero, so the comparison is
        // true just for the rows that expect a date.
        EXPECT_EQ(picker->SetText(QString::fromUtf8(c.text)), *c.date != 0);
        EXPECT_EQ(picker->GetText(), QString::fromUtf8(c.date));
        EXPECT_EQ(boxes.count(), *c.date ? 0 : 1);
    }
    // the year typed over, then left; without an epoch two digits are no year and the old one stays
    const struct {
        int epoch;
        const char* year;
        const char* date;
    } typed[] = {{1950, "26", "12/03/2026"}, {1950, "50", "12/03/1950"}, {1950, "2049", "12/03/2049"}, {0, "26", "12/03/2000"}};
    for (const auto& t : typed) {
        SCOPED_TRACE(std::to_string(t.epoch) + " " + t.year);
        picker->SetEpoch(t.epoch);
        picker->SetDate(QDate(2000, 3, 12));
        TestWindow::enter(picker);
        // With the year part selected the digits replace it alone, so 12/03 has to survive in each
        // row.
        picker->setSelectedSection(QDateTimeEdit::YearSection);
        QTest::keyClicks(picker, t.year);
        win.leave();
        EXPECT_EQ(picker->GetText(), QString::fromUtf8(t.date));
    }
}

// The text box inside the picker.
QLineEdit* editOf(TCVDBDateTime* picker) { return picker->findChild<QLineEdit*>(); }

// Types `keys` into the picker as a clerk does: entering it from the keyboard, then leaving it (or
// pressing Enter when `enter` is set).
void typeInto(TestWindow& win, TCVDBDateTime* picker, const char* keys, bool enter = false)
{
    // After Enter the focus stays in the picker, so the caller must leave it before typing into it
    // afresh.
    TestWindow::enter(picker);
    QTest::keyClicks(picker, keys);
    if (enter)
        QTest::keyClick(picker, Qt::Key_Return);
    else
        win.leave();
}

TEST_F(DateTimeTest, TypedDatesInTheUsualFormsReplaceTheDate)
{
    picker->SetDataSource(&source);
    picker->SetDataField(QStringLiteral("DATAATTO"));
    // No epoch is set here, so the short years show the one in force from the start: 49 giving
    // 2049 and 50 giving 1950 fit 1950 alone. Without separators, six or eight digits make a date,
    // but four or seven are refused, as are two different separators in one date.
    const struct {
        const char* typed;
        const char* date; // empty: refused, the date stays 15/03/2024
    } cases[] = {
        {"15/01/2027", "15/01/2027"}, {"5/1/2027", "05/01/2027"},   {"15012027", "15/01/2027"},
        {"20122026", "20/12/2026"},   {"150127", "15/01/2027"},     {"15-01-2027", "15/01/2027"},
        {"15.01.2027", "15/01/2027"}, {"15.1.27", "15/01/2027"},    {"31/12/49", "31/12/2049"},
        {"1/1/50", "01/01/1950"},     {"29/02/2028", "29/02/2028"}, {"2027-01-15", "15/01/2027"},
        {"32/01/2027", ""},           {"29/02/2027", ""},           {"15/13/2027", ""},
        {"1501", ""},                 {"1501202", ""},              {"15/01-2027", ""},
        {"15/01/202", ""},            {"01/01/1900", ""},
    };
    // Each entry is ended both ways, since Enter and leaving accept the same texts but treat a
    // refused one differently.
    for (const bool enter : {false, true})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.typed) + (enter ? " + Enter" : " + leave"));
            // The date goes back to the start before the boxes are cleared, so neither the
            // previous entry nor this reset can affect the count.
            picker->SetDate(QDate(2024, 3, 15));
            boxes.clear();
            typeInto(win, picker, c.typed, enter);
            const QString expected = *c.date ? QString::fromUtf8(c.date) : QStringLiteral("15/03/2024");
            EXPECT_EQ(picker->GetText(), expected);
            // The bound field is compared as well, to show that the picker's text and the stored
            // value do not part, also after a refusal.
            EXPECT_EQ(ds.fieldByName(QStringLiteral("DATAATTO"))->asDate(), ParseDate(expected).value());
            ASSERT_EQ(boxes.count(), *c.date ? 0 : 1);
            if (!*c.date) {
                // The message quotes the text exactly as it was typed, not a tidied form of it.
                EXPECT_EQ(boxes.last().text, QStringLiteral("Data non valida: ") + QString::fromUtf8(c.typed));
                // Enter keeps the refused text to be corrected; leaving shows the date again
                EXPECT_EQ(editOf(picker)->text(), enter ? QString::fromUtf8(c.typed) : expected);
                if (enter) {
                    // The refused text is still in the box. If the new digits were added to it,
                    // the result would be no date; they must take its place.
                    QTest::keyClicks(picker, "01022025");
                    QTest::keyClick(picker, Qt::Key_Return);
                    EXPECT_EQ(picker->GetText(), QStringLiteral("01/02/2025")) << "typing replaces the refused text";
                }
            } else {
                // Whatever form was typed, the box ends up in the usual one: 150127 shows as
                // 15/01/2027.
                EXPECT_EQ(editOf(picker)->text(), expected);
            }
            // Needed after Enter, which leaves the focus in the picker; the next round must begin
            // by entering it anew.
            win.leave();
        }
}

TEST_F(DateTimeTest, TypingOverASelectedPartChangesThatPart)
{
    // Short entries change the selected part alone: 20 over the day of 15/03/2024 gives
    // 20/03/2024. A whole date replaces everything, whichever part was selected. Month 13 is
    // refused and the starting date comes back.
    const struct {
        QDateTimeEdit::Section section;
        const char* typed;
        const char* date;
    } cases[] = {
        {QDateTimeEdit::DaySection, "20", "20/03/2024"},           {QDateTimeEdit::DaySection, "7", "07/03/2024"},
        {QDateTimeEdit::MonthSection, "11", "15/11/2024"},         {QDateTimeEdit::YearSection, "2027", "15/03/2027"},
        {QDateTimeEdit::YearSection, "27", "15/03/2027"},          {QDateTimeEdit::DaySection, "15/01/2027", "15/01/2027"},
        {QDateTimeEdit::DaySection, "20122026", "20/12/2026"},     {QDateTimeEdit::YearSection, "15/01/2027", "15/01/2027"},
        {QDateTimeEdit::MonthSection, "13", "15/03/2024"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        picker->SetDate(QDate(2024, 3, 15));
        boxes.clear();
        TestWindow::enter(picker);
        picker->setSelectedSection(c.section);
        QTest::keyClicks(picker, c.typed);
        // Eight characters is the shortest whole date in the table, 20122026; entries for a single
        // part have four at most. A whole date must not leave pieces of the old one around it.
        if (std::strlen(c.typed) >= 8)
            EXPECT_EQ(editOf(picker)->text(), QString::fromUtf8(c.typed)) << "a whole date typed shows alone";
        win.leave();
        EXPECT_EQ(picker->GetText(), QString::fromUtf8(c.date));
        // The refused row is recognised by its result being the starting date. A new row that
        // legitimately ends on 15/03/2024 would wrongly be expected to raise a box.
        EXPECT_EQ(boxes.count(), QString::fromUtf8(c.date) == QStringLiteral("15/03/2024") ? 1 : 0);
    }

    // a caret inside the text, nothing selected: the typed date replaces the whole one
    picker->SetDate(QDate(2024, 3, 15));
    TestWindow::enter(picker);
    // Position 4 falls between the two digits of the month in 15/03/2024, and setting it drops the
    // selection made on entering.
    editOf(picker)->setCursorPosition(4);
    QTest::keyClicks(picker, "15/01/2027");
    win.leave();
    EXPECT_EQ(picker->GetText(), QStringLiteral("15/01/2027"));

    // a click in the text while typing moves the caret and keeps what was typed
    TestWindow::enter(picker);
    QTest::keyClicks(picker, "1601");
    // on the last typed digit's left half: the caret goes before it
    const QRect caret = editOf(picker)->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    // The caret stands after the last digit. One digit's width back, plus a pixel, lands just
    // inside that digit's left edge, nearer to position 3 than to 4.
    const int x = caret.center().x() - editOf(picker)->fontMetrics().horizontalAdvance(QStringLiteral("1")) + 1;
    QTest::mouseClick(editOf(picker), Qt::LeftButton, {}, QPoint(x, caret.center().y()));
    EXPECT_EQ(editOf(picker)->text(), QStringLiteral("1601"));
    EXPECT_EQ(editOf(picker)->cursorPosition(), 3);
    // Without going back to the end, the year would be inserted before the last digit instead of
    // completing 16012027.
    QTest::keyClick(picker, Qt::Key_End);
    QTest::keyClicks(picker, "2027");
    win.leave();
    EXPECT_EQ(picker->GetText(), QStringLiteral("16/01/2027"));

    // a slip corrected with Backspace before leaving
    TestWindow::enter(picker);
    QTest::keyClicks(picker, "16/01/2028");
    QTest::keyClick(picker, Qt::Key_Backspace);
    QTest::keyClicks(picker, "7");
    win.leave();
    EXPECT_EQ(picker->GetText(), QStringLiteral("16/01/2027"));
}

TEST_F(DateTimeTest, TypingEndsWithTabCancelsWithEscapeAndTheArrowsStartFromIt)
{
    picker->SetDate(QDate(2024, 3, 15));
    TestWindow::enter(picker);
    QTest::keyClicks(picker, "15012027");
    // Tab must both take the typed date and move the focus on, not step to the next part of the
    // date.
    QTest::keyClick(picker, Qt::Key_Tab);
    EXPECT_FALSE(picker->hasFocus()) << "Tab leaves the picker";
    EXPECT_EQ(picker->GetText(), QStringLiteral("15/01/2027"));

    TestWindow::enter(picker);
    QTest::keyClicks(picker, "0101");
    // Escape drops the unfinished 0101 and shows the last date taken, so leaving afterwards finds
    // nothing to refuse.
    QTest::keyClick(picker, Qt::Key_Escape);
    EXPECT_EQ(editOf(picker)->text(), QStringLiteral("15/01/2027"));
    win.leave();
    EXPECT_EQ(picker->GetText(), QStringLiteral("15/01/2027"));

    // read by a shortcut or a tool button while the focus stays: the typed date counts
    TestWindow::enter(picker);
    QTest::keyClicks(picker, "01022025");
    // Reading the text takes in what has been typed so far, though neither Enter nor a change of
    // focus has ended the typing.
    EXPECT_EQ(picker->GetText(), QStringLiteral("01/02/2025"));
    EXPECT_TRUE(picker->hasFocus());
    win.leave();

    TestWindow::enter(picker);
    QTest::keyClicks(picker, "31122026");
    // The date held before was 01/02/2025, so a step that started from it could not end in
    // December 2026. The typed date has to be taken before the arrow acts.
    QTest::keyClick(picker, Qt::Key_Up);
    win.leave();
    EXPECT_EQ(picker->Date().year(), 2026) << picker->GetText().toStdString();
    EXPECT_EQ(picker->Date().month(), 12) << picker->GetText().toStdString();
    // The boxes are never cleared in this test, so the zero covers all the ways of ending an entry
    // tried above.
    EXPECT_EQ(boxes.count(), 0);
}

TEST_F(DateTimeTest, ADateTypedAwayEmptiesThePicker)
{
    picker->SetDataSource(&source);
    picker->SetDataField(QStringLiteral("DATAATTO"));
    // On a picker just entered, a single press of either key removes the whole date, not one digit
    // or one part.
    for (const Qt::Key key : {Qt::Key_Backspace, Qt::Key_Delete}) {
        picker->SetDate(QDate(2024, 3, 15));
        TestWindow::enter(picker);
        QTest::keyClick(picker, key);
        win.leave();
        EXPECT_EQ(picker->GetText(), QString());
        EXPECT_TRUE(ds.fieldByName(QStringLiteral("DATAATTO"))->isNull());
    }
    // typed, then rubbed out again
    picker->SetDate(QDate(2024, 3, 15));
    TestWindow::enter(picker);
    // The first digit replaces the old date, and two Backspaces remove both digits. The empty text
    // left over means no date: it neither brings 15/03/2024 back nor counts as a refusal.
    QTest::keyClicks(picker, "15");
    QTest::keyClick(picker, Qt::Key_Backspace);
    QTest::keyClick(picker, Qt::Key_Backspace);
    win.leave();
    EXPECT_EQ(picker->GetText(), QString());
    EXPECT_EQ(boxes.count(), 0);

    // a mandatory picker emptied shows it
    picker->SetMandatory(true);
    // A date is set first, so the colour checked at the end can come only from emptying the
    // picker.
    picker->SetDate(QDate(2024, 3, 15));
    TestWindow::enter(picker);
    QTest::keyClick(picker, Qt::Key_Backspace);
    win.leave();
    EXPECT_TRUE(picker->IsEmpty());
    EXPECT_EQ(ControlColor(picker), ColorMandatory);
}

// The calendar is made when it first opens, and opens with the week on Monday whatever the locale.
TEST_F(DateTimeTest, TheCalendarOpensOnItsButtonWithTheWeekOnMonday)
{
    // a week from Sunday where the calendar is made
    struct Locale {
        // Takes the default locale in force before the constructor's body replaces it. The
        // destructor puts it back even when a failed assertion ends the test early.
        QLocale saved;
        Locale() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
        ~Locale() { QLocale::setDefault(saved); }
    } locale;
    // Set before the calendar opens, because the calendar is expected to come up with this day
    // selected.
    picker->SetDate(QDate(2024, 3, 15));
    // The style is asked where it draws the arrow, as its place differs between styles. If it
    // names no valid area, the click goes 4 pixels from the right edge, halfway down.
    QStyleOptionComboBox option;
    option.initFrom(picker);
    option.editable = true;
    option.subControls = QStyle::SC_All;
    const QRect arrow
        = picker->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, picker);
    QTest::mouseClick(picker, Qt::LeftButton, {},
        arrow.isValid() ? arrow.center() : QPoint(picker->width() - 4, picker->height() / 2));
    // Fetched only after the click, so that opening the picker, not this call, is what makes the
    // calendar.
    QCalendarWidget* calendar = picker->calendarWidget();
    ASSERT_NE(calendar, nullptr);
    EXPECT_TRUE(calendar->isVisible()) << "the button opens the calendar";
    EXPECT_EQ(calendar->firstDayOfWeek(), Qt::Monday);
    EXPECT_EQ(calendar->selectedDate(), QDate(2024, 3, 15));
    // The calendar sits in a window of its own, which is hidden here so that it does not stay open
    // over what follows.
    calendar->window()->hide();
}

// --- radio group ---------------------------------------------------------------------------------------

// The mode a form shows in its status panel is in the language of the moment, also when the language
// changes while the form is open; other texts of the panel are the form's own.
TEST(StatusPanel, TheModeWordsFollowTheLanguage)
{
    class German : public QTranslator {
    public:
        QString translate(const char* context, const char* source, const char*, int) const override
        {
            if (QLatin1String(context) != QLatin1String("corvan::FormMode"))
                return QString();
            // A null string tells Qt that this translator has no text, and the source word is then
            // shown.
            return QLatin1String(source) == QLatin1String("MODIFICA") ? QStringLiteral("ÄNDERUNG") : QString();
        }
        // A translator with no loaded file reports itself empty, and Qt then announces no language
        // change on installing it. The override makes the panel hear of the switch.
        bool isEmpty() const override { return false; }
    };
    TCVStatusBar bar;
    TCVStatusPanel* mode = bar.AddPanel(QStringLiteral("Stato"));
    TCVStatusPanel* user = bar.AddPanel(QStringLiteral("Utente"));
    mode->setText(QStringLiteral("MODIFICA"));
    // This text contains a mode word but is not one, so it must stay untranslated although the
    // word inside it has a German text.
    user->setText(QStringLiteral("MODIFICA ADMIN"));
    EXPECT_EQ(mode->text(), QStringLiteral("MODIFICA"));
    German german;
    QCoreApplication::installTranslator(&german);
    // Lets the language change reach the panels before their text is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(mode->text(), QStringLiteral("ÄNDERUNG")) << "switched while shown";
    mode->setText(QStringLiteral("RICERCA"));
    EXPECT_EQ(mode->text(), QStringLiteral("RICERCA")) << "a word without a German text stays";
    mode->setText(QStringLiteral("MODIFICA"));
    EXPECT_EQ(mode->text(), QStringLiteral("ÄNDERUNG"));
    EXPECT_EQ(user->text(), QStringLiteral("MODIFICA ADMIN"));
    // The translator is a local object, so it is taken out before it goes. The Italian word coming
    // back shows that the panel still knows the word it was given, not just its translation.
    QCoreApplication::removeTranslator(&german);
    QCoreApplication::processEvents();
    EXPECT_EQ(mode->text(), QStringLiteral("MODIFICA"));
}

TEST(RadioGroup, ValuesStandForTheItems)
{
    TestWindow win;
    auto* group = new TCVRadioGroup(&win.window);
    group->show();
    group->SetItems({ QStringLiteral("ME STESSO"), QStringLiteral("IL MIO GRUPPO"), QStringLiteral("TUTTI") });
    // Codes and items are matched by position: G is the second code and stands for the second
    // item.
    group->Values = QStringList { QStringLiteral("P"), QStringLiteral("G"), QStringLiteral("T") };
    QSignalSpy changes(group, &TCVRadioGroup::OnChange);

    // The code is found whatever its case, but reading it back gives the spelling of the list.
    // Setting a value from code emits OnChange just as a click does.
    group->SetValue(QStringLiteral("g"));
    EXPECT_EQ(group->ItemIndex(), 1);
    EXPECT_EQ(group->GetValue(), QStringLiteral("G"));
    EXPECT_EQ(changes.count(), 1);

    group->ItemButton(2)->click();
    EXPECT_EQ(group->GetValue(), QStringLiteral("T"));
    EXPECT_EQ(changes.count(), 2);

    // An unknown code does not keep the old choice: no button stays selected, and the value reads
    // empty.
    group->SetValue(QStringLiteral("X"));
    EXPECT_EQ(group->ItemIndex(), -1);
    EXPECT_EQ(group->GetValue(), QString());

    // Three items with a single code: index 2 can be selected but has no code to give.
    group->Values = QStringList { QStringLiteral("P") };
    group->SetItemIndex(2);
    EXPECT_EQ(group->GetValue(), QString()) << "an index beyond the codes gives the empty text";
}

// --- labels ----------------------------------------------------------------------------------------------

TEST(Labels, CaptionFollowsTheLanguage)
{
    TCVLabel label;
    TCVfcLabel fc;
    // The casts give both labels one common type, so that the list can hold them and the same
    // checks run on each.
    for (TCVLabelBase* l : { static_cast<TCVLabelBase*>(&label), static_cast<TCVLabelBase*>(&fc) }) {
        l->SetMultiLanguage(true);
        // Each even position up to 6 holds a slot's language digit, and the last character is the
        // current language. Here slot 0 is language 0, slot 1 is language 1, and 0 is current.
        l->SetMultiLangSetting(QStringLiteral("0S1S----0"));
        l->SetCaption(joined({ QStringLiteral("Descrizione"), QStringLiteral("Beschreibung"), QString(), QString() }));
        EXPECT_EQ(l->text(), QStringLiteral("Descrizione"));
        EXPECT_EQ(l->toolTip(), QStringLiteral("Descrizione")) << "an empty hint takes the caption";
        l->SetMultiLangSetting(QStringLiteral("0S1S----1"));
        EXPECT_EQ(l->text(), QStringLiteral("Beschreibung"));
        // Reading the caption gives all the versions, not just the one shown, so switching the
        // language loses none.
        EXPECT_EQ(l->GetCaption(), joined({ QStringLiteral("Descrizione"), QStringLiteral("Beschreibung"), QString(), QString() }));
    }
    // A slot beyond the versions leaves the caption as it is.
    TCVLabel two;
    two.SetMultiLanguage(true);
    // Language 1 sits in slot 2 here, and the version is picked by slot, not by digit. With two
    // versions there is none at index 2, so the label keeps Uno and does not take Eins.
    two.SetMultiLangSetting(QStringLiteral("0S--1S--0"));
    two.SetCaption(joined({ QStringLiteral("Uno"), QStringLiteral("Eins") }));
    two.SetMultiLangSetting(QStringLiteral("0S--1S--1"));
    EXPECT_EQ(two.text(), QStringLiteral("Uno"));

    TCVfcLabel empty;
    empty.SetMultiLanguage(true);
    empty.SetMultiLangSetting(QStringLiteral("0S1S----0"));
    // The caption has no separator, hence no versions. The two label classes differ in this case
    // alone: this one reads back empty, the plain one below returns the text.
    empty.SetCaption(QStringLiteral("Semplice"));
    EXPECT_EQ(empty.GetCaption(), QString()) << "an fc label with no versions reads empty";
    TCVLabel plain;
    plain.SetMultiLanguage(true);
    plain.SetMultiLangSetting(QStringLiteral("0S1S----0"));
    plain.SetCaption(QStringLiteral("Semplice"));
    EXPECT_EQ(plain.GetCaption(), QStringLiteral("Semplice"));
}

// --- memo --------------------------------------------------------------------------------------------------

TEST(Memo, MandatoryAndLanguageVersions)
{
    TestWindow win;
    auto* memo = new TCVMemo(&win.window);
    memo->SetMandatory(true);
    EXPECT_EQ(ControlColor(memo), ColorMandatory);
    EXPECT_FALSE(memo->Valid);
    TestWindow::enter(memo);
    // Both the colour and Valid must follow each change of the text, without waiting for the memo
    // to be left.
    QTest::keyClicks(memo, "note");
    EXPECT_EQ(ControlColor(memo), ColorNormal);
    EXPECT_TRUE(memo->Valid);

    memo->SetMandatory(false);
    memo->setReadOnly(true);
    // The setting is given before multi-language is switched on, and both before the text, so that
    // the text is split into versions and the Italian one is shown.
    memo->SetMultiLangSetting(QStringLiteral("0S1S----0"));
    memo->SetMultiLanguage(true);
    memo->SetMLText(joined({ QStringLiteral("riga uno\nriga due"), QStringLiteral("Zeile"), QString(), QString() }));
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("riga uno\nriga due"));
    int exits = 0;
    QObject::connect(memo, &TCVMemo::OnExit, [&] { ++exits; });
    bool rowsReadOnly = false;
    // The runner takes the place of the editor's own run, so the test can look at the rows and
    // press the button without waiting for a user.
    auto previous = TFormDlgLang::SetRunner([&](TFormDlgLang& editor) {
        // The cast holds because the editor was opened by a memo, whose form is TFormDlgMemo.
        auto& form = static_cast<TFormDlgMemo&>(editor);
        rowsReadOnly = form.MemoML(1)->isReadOnly();
        EXPECT_EQ(form.MemoML(1)->toPlainText(), QStringLiteral("Zeile"));
        form.BtnApplica->click();
    });
    memo->EditLanguages();
    // The runner refers to local variables of this test, so it must be put back before they go out
    // of scope.
    TFormDlgLang::SetRunner(previous);
    EXPECT_TRUE(rowsReadOnly) << "a read-only memo opens read-only rows";
    EXPECT_EQ(exits, 1) << "the editor runs the memo's OnExit";
    win.leave();
    EXPECT_EQ(exits, 1) << "leaving a multi-language memo runs no OnExit";
}

// --- shaded panel -----------------------------------------------------------------------------------------

TEST(Shader, GradientsAndSchemes)
{
    TShader shader;
    // Each half is 128 pixels wide when split side by side, and 64 high when stacked; the pixel
    // positions below depend on this size.
    shader.resize(256, 128);
    EXPECT_EQ(shader.FromColor(), QColor(0, 0, 255)) << "$FF0000 is blue in the BGR order";
    EXPECT_EQ(shader.Version(), QStringLiteral("1.2.1.1"));

    shader.SetComponentStyle(4); // $FAF1E9 -> $EDD8C7, mirror $EDD8C7 -> $FFF2E7
    // Scheme colours are written blue first: $FAF1E9 has blue FA, green F1 and red E9, so red and
    // blue swap places in QColor.
    EXPECT_EQ(shader.FromColor(), QColor(0xE9, 0xF1, 0xFA));
    EXPECT_EQ(shader.ToColorMirror(), QColor(0xE7, 0xF2, 0xFF));

    shader.SetDirection(true);
    QImage side = shader.grab().toImage();
    // Left half runs From -> To, the right half Mirror -> ToMirror, side by side.
    EXPECT_EQ(QColor(side.pixel(0, 64)), shader.FromColor());
    // Columns 127 and 128 are the last of the left half and the first of the right, so an error of
    // one pixel in the split or in the end colour would show.
    EXPECT_EQ(QColor(side.pixel(127, 64)), shader.ToColor());
    EXPECT_EQ(QColor(side.pixel(128, 64)), shader.FromColorMirror());
    EXPECT_EQ(QColor(side.pixel(255, 64)), shader.ToColorMirror());

    shader.SetDirection(false);
    QImage stacked = shader.grab().toImage();
    // Column 200 lay in the mirrored half before. Stacked, it must show the From colour at the
    // top, which proves that the split now goes by rows, the second half starting at row 64.
    EXPECT_EQ(QColor(stacked.pixel(200, 0)), shader.FromColor());
    EXPECT_EQ(QColor(stacked.pixel(200, 64)), shader.FromColorMirror());

    const QColor from = shader.FromColor();
    shader.SetComponentStyle(8);
    EXPECT_EQ(shader.FromColor(), from) << "scheme 8 leaves the colours";
    // Unlike scheme 8, scheme 0 does change something: afterwards there is no valid mirror colour.
    shader.SetComponentStyle(0);
    EXPECT_FALSE(shader.FromColorMirror().isValid());
    // Bands run from 0 to 127, so the last one must reach the end colour exactly: 127 steps of 2
    // in red and of 1 in green give 254 and 127.
    EXPECT_EQ(TShader::BandColor(QColor(0, 0, 0), QColor(254, 127, 0), 127), QColor(254, 127, 0));
}

// --- mandatory mark of plain controls ---------------------------------------------------------------

TEST(MandatoryMark, APlainEditOrListIsPaleYellowWhileEnabledAndEmpty)
{
    QLineEdit edit;
    QComboBox list;
    // The first item added becomes the current one, so the list starts out on an empty entry and
    // counts as empty.
    list.addItems({ QString(), QStringLiteral("BONIFICO") });
    for (QWidget* w : std::initializer_list<QWidget*> { &edit, &list }) {
        SetMandatoryMark(w, true);
        EXPECT_TRUE(HasMandatoryMark(w));
        EXPECT_EQ(ControlColor(w), ColorMandatory);
        // The mark itself stays on while the control is disabled, as the colour comes back on
        // enabling it with no new call.
        w->setEnabled(false);
        EXPECT_EQ(ControlColor(w), ColorNormal) << "a disabled field asks for nothing";
        w->setEnabled(true);
        EXPECT_EQ(ControlColor(w), ColorMandatory);
    }
    edit.setText(QStringLiteral("  "));
    EXPECT_EQ(ControlColor(&edit), ColorMandatory) << "blanks are empty";
    edit.setText(QStringLiteral("03069"));
    EXPECT_EQ(ControlColor(&edit), ColorNormal);
    list.setCurrentIndex(1);
    EXPECT_EQ(ControlColor(&list), ColorNormal);
    // Going back to the empty entry counts as emptying the list, even though an item is still
    // selected.
    list.setCurrentIndex(0);
    EXPECT_EQ(ControlColor(&list), ColorMandatory);
    // The list is empty at this point, so its normal colour comes from removing the mark, not from
    // having a value.
    SetMandatoryMark(&list, false);
    EXPECT_FALSE(HasMandatoryMark(&list));
    EXPECT_EQ(ControlColor(&list), ColorNormal);
    // The mark belongs to each control: taking it off the list leaves the edit's own in force.
    edit.clear();
    EXPECT_EQ(ControlColor(&edit), ColorMandatory);
}

} // namespace
