// The date picker, the radio group, the labels and the shaded panel.
#include "ControlsTestSupport.h"

#include "core/base/MultiLang.h"
#include "core/controls/CVColors.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVLabel.h"
#include "core/controls/CVMemo.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/DlgEdit.h"
#include "core/controls/Shader.h"
#include "testing/ScriptedResponder.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QTranslator>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace corvan;
using namespace corvan::controls;
using corvan::controls::testing::TestWindow;

namespace {

QString joined(const QStringList& parts) { return parts.join(MultiLangSeparator); }

// --- date picker --------------------------------------------------------------------------------------

class DateTimeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ds.addField(QStringLiteral("DATAATTO"), FieldType::Date);
        ds.open();
        ds.appendRecord({ QDate(2024, 3, 15) });
        ds.first();
        source.setDataSet(&ds);
        picker = new TCVDBDateTime(&win.window);
        picker->setObjectName(QStringLiteral("DtpDataAtto"));
        picker->show();
    }

    TestWindow win;
    TDataSet ds;
    TDataSource source;
    TCVDBDateTime* picker = nullptr;
    corvan::testing::ScriptedResponder boxes;
};

TEST_F(DateTimeTest, MandatoryWithoutDateIsPaleYellowAndEnteringFillsToday)
{
    picker->SetMandatory(true);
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
    EXPECT_TRUE(picker->SetText(QString()));
    EXPECT_EQ(picker->GetText(), QString());
    EXPECT_EQ(boxes.count(), 0);
}

TEST_F(DateTimeTest, BoundPickerShowsAndWritesTheFieldAndSendsNoDateAsEmptyText)
{
    picker->SetDataSource(&source);
    picker->SetDataField(QStringLiteral("DATAATTO"));
    EXPECT_EQ(picker->GetText(), QStringLiteral("15/03/2024"));

    picker->SetDate(QDate(2024, 4, 1));
    EXPECT_EQ(ds.state(), DataSetState::Edit);
    EXPECT_EQ(ds.fieldByName(QStringLiteral("DATAATTO"))->asDate(), QDate(2024, 4, 1));

    TestWindow::enter(picker);
    QTest::keyClick(picker, Qt::Key_Delete);
    EXPECT_EQ(picker->GetText(), QString());
    EXPECT_TRUE(ds.fieldByName(QStringLiteral("DATAATTO"))->isNull());
    EXPECT_EQ(ds.fieldByName(QStringLiteral("DATAATTO"))->asString(), QString());
}

TEST_F(DateTimeTest, TextThatIsNoDateIsRefusedAndTheFieldKeepsItsValue)
{
    picker->SetDataSource(&source);
    picker->SetDataField(QStringLiteral("DATAATTO"));
    for (const char* bad : { "domani", "31/02/2024", "12/2024" }) {
        SCOPED_TRACE(bad);
        boxes.clear();
        EXPECT_FALSE(picker->SetText(QString::fromUtf8(bad)));
        ASSERT_EQ(boxes.count(), 1);
        EXPECT_TRUE(boxes.last().text.startsWith(QStringLiteral("Data non valida")));
        EXPECT_EQ(picker->GetText(), QStringLiteral("15/03/2024"));
        EXPECT_EQ(ds.fieldByName(QStringLiteral("DATAATTO"))->asDate(), QDate(2024, 3, 15));
    }
    TestWindow::enter(picker);
    QTest::keyClicks(picker, "ab");
    EXPECT_EQ(ds.fieldByName(QStringLiteral("DATAATTO"))->asDate(), QDate(2024, 3, 15)) << "letters never reach the field";
}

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
        picker->SetDate(QDate());
        picker->SetEpoch(c.epoch);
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
        picker->setSelectedSection(QDateTimeEdit::YearSection);
        QTest::keyClicks(picker, t.year);
        win.leave();
        EXPECT_EQ(picker->GetText(), QString::fromUtf8(t.date));
    }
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
            return QLatin1String(source) == QLatin1String("MODIFICA") ? QStringLiteral("ÄNDERUNG") : QString();
        }
        bool isEmpty() const override { return false; }
    };
    TCVStatusBar bar;
    TCVStatusPanel* mode = bar.AddPanel(QStringLiteral("Stato"));
    TCVStatusPanel* user = bar.AddPanel(QStringLiteral("Utente"));
    mode->setText(QStringLiteral("MODIFICA"));
    user->setText(QStringLiteral("MODIFICA ADMIN"));
    EXPECT_EQ(mode->text(), QStringLiteral("MODIFICA"));
    German german;
    QCoreApplication::installTranslator(&german);
    QCoreApplication::processEvents();
    EXPECT_EQ(mode->text(), QStringLiteral("ÄNDERUNG")) << "switched while shown";
    mode->setText(QStringLiteral("RICERCA"));
    EXPECT_EQ(mode->text(), QStringLiteral("RICERCA")) << "a word without a German text stays";
    mode->setText(QStringLiteral("MODIFICA"));
    EXPECT_EQ(mode->text(), QStringLiteral("ÄNDERUNG"));
    EXPECT_EQ(user->text(), QStringLiteral("MODIFICA ADMIN"));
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
    group->Values = QStringList { QStringLiteral("P"), QStringLiteral("G"), QStringLiteral("T") };
    QSignalSpy changes(group, &TCVRadioGroup::OnChange);

    group->SetValue(QStringLiteral("g"));
    EXPECT_EQ(group->ItemIndex(), 1);
    EXPECT_EQ(group->GetValue(), QStringLiteral("G"));
    EXPECT_EQ(changes.count(), 1);

    group->ItemButton(2)->click();
    EXPECT_EQ(group->GetValue(), QStringLiteral("T"));
    EXPECT_EQ(changes.count(), 2);

    group->SetValue(QStringLiteral("X"));
    EXPECT_EQ(group->ItemIndex(), -1);
    EXPECT_EQ(group->GetValue(), QString());

    group->Values = QStringList { QStringLiteral("P") };
    group->SetItemIndex(2);
    EXPECT_EQ(group->GetValue(), QString()) << "an index beyond the codes gives the empty text";
}

// --- labels ----------------------------------------------------------------------------------------------

TEST(Labels, CaptionFollowsTheLanguage)
{
    TCVLabel label;
    TCVfcLabel fc;
    for (TCVLabelBase* l : { static_cast<TCVLabelBase*>(&label), static_cast<TCVLabelBase*>(&fc) }) {
        l->SetMultiLanguage(true);
        l->SetMultiLangSetting(QStringLiteral("0S1S----0"));
        l->SetCaption(joined({ QStringLiteral("Descrizione"), QStringLiteral("Beschreibung"), QString(), QString() }));
        EXPECT_EQ(l->text(), QStringLiteral("Descrizione"));
        EXPECT_EQ(l->toolTip(), QStringLiteral("Descrizione")) << "an empty hint takes the caption";
        l->SetMultiLangSetting(QStringLiteral("0S1S----1"));
        EXPECT_EQ(l->text(), QStringLiteral("Beschreibung"));
        EXPECT_EQ(l->GetCaption(), joined({ QStringLiteral("Descrizione"), QStringLiteral("Beschreibung"), QString(), QString() }));
    }
    // A slot beyond the versions leaves the caption as it is.
    TCVLabel two;
    two.SetMultiLanguage(true);
    two.SetMultiLangSetting(QStringLiteral("0S--1S--0"));
    two.SetCaption(joined({ QStringLiteral("Uno"), QStringLiteral("Eins") }));
    two.SetMultiLangSetting(QStringLiteral("0S--1S--1"));
    EXPECT_EQ(two.text(), QStringLiteral("Uno"));

    TCVfcLabel empty;
    empty.SetMultiLanguage(true);
    empty.SetMultiLangSetting(QStringLiteral("0S1S----0"));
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
    QTest::keyClicks(memo, "note");
    EXPECT_EQ(ControlColor(memo), ColorNormal);
    EXPECT_TRUE(memo->Valid);

    memo->SetMandatory(false);
    memo->setReadOnly(true);
    memo->SetMultiLangSetting(QStringLiteral("0S1S----0"));
    memo->SetMultiLanguage(true);
    memo->SetMLText(joined({ QStringLiteral("riga uno\nriga due"), QStringLiteral("Zeile"), QString(), QString() }));
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("riga uno\nriga due"));
    int exits = 0;
    QObject::connect(memo, &TCVMemo::OnExit, [&] { ++exits; });
    bool rowsReadOnly = false;
    auto previous = TFormDlgLang::SetRunner([&](TFormDlgLang& editor) {
        auto& form = static_cast<TFormDlgMemo&>(editor);
        rowsReadOnly = form.MemoML(1)->isReadOnly();
        EXPECT_EQ(form.MemoML(1)->toPlainText(), QStringLiteral("Zeile"));
        form.BtnApplica->click();
    });
    memo->EditLanguages();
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
    shader.resize(256, 128);
    EXPECT_EQ(shader.FromColor(), QColor(0, 0, 255)) << "$FF0000 is blue in the BGR order";
    EXPECT_EQ(shader.Version(), QStringLiteral("1.2.1.1"));

    shader.SetComponentStyle(4); // $FAF1E9 -> $EDD8C7, mirror $EDD8C7 -> $FFF2E7
    EXPECT_EQ(shader.FromColor(), QColor(0xE9, 0xF1, 0xFA));
    EXPECT_EQ(shader.ToColorMirror(), QColor(0xE7, 0xF2, 0xFF));

    shader.SetDirection(true);
    QImage side = shader.grab().toImage();
    // Left half runs From -> To, the right half Mirror -> ToMirror, side by side.
    EXPECT_EQ(QColor(side.pixel(0, 64)), shader.FromColor());
    EXPECT_EQ(QColor(side.pixel(127, 64)), shader.ToColor());
    EXPECT_EQ(QColor(side.pixel(128, 64)), shader.FromColorMirror());
    EXPECT_EQ(QColor(side.pixel(255, 64)), shader.ToColorMirror());

    shader.SetDirection(false);
    QImage stacked = shader.grab().toImage();
    EXPECT_EQ(QColor(stacked.pixel(200, 0)), shader.FromColor());
    EXPECT_EQ(QColor(stacked.pixel(200, 64)), shader.FromColorMirror());

    const QColor from = shader.FromColor();
    shader.SetComponentStyle(8);
    EXPECT_EQ(shader.FromColor(), from) << "scheme 8 leaves the colours";
    shader.SetComponentStyle(0);
    EXPECT_FALSE(shader.FromColorMirror().isValid());
    EXPECT_EQ(TShader::BandColor(QColor(0, 0, 0), QColor(254, 127, 0), 127), QColor(254, 127, 0));
}

// --- mandatory mark of plain controls ---------------------------------------------------------------

TEST(MandatoryMark, APlainEditOrListIsPaleYellowWhileEnabledAndEmpty)
{
    QLineEdit edit;
    QComboBox list;
    list.addItems({ QString(), QStringLiteral("BONIFICO") });
    for (QWidget* w : std::initializer_list<QWidget*> { &edit, &list }) {
        SetMandatoryMark(w, true);
        EXPECT_TRUE(HasMandatoryMark(w));
        EXPECT_EQ(ControlColor(w), ColorMandatory);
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
    list.setCurrentIndex(0);
    EXPECT_EQ(ControlColor(&list), ColorMandatory);
    SetMandatoryMark(&list, false);
    EXPECT_FALSE(HasMandatoryMark(&list));
    EXPECT_EQ(ControlColor(&list), ColorNormal);
    edit.clear();
    EXPECT_EQ(ControlColor(&edit), ColorMandatory);
}

} // namespace
