// What a clerk types into a two-language edit or memo reaches its versions through the pop-up
// editor; a field that the form only shows takes nothing.

#include "ControlsTestSupport.h"

#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/controls/DlgEdit.h"
#include "values/MultiLang.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace corvan;
using namespace corvan::controls;
using corvan::controls::testing::TestWindow;

namespace
{

QString joined(const QStringList& parts)
{
    return parts.join(MultiLangSeparator);
}

struct EditKind {
    using Host = TCVEdit;
    using Editor = TFormDlgEdit;
    static QWidget* row(Editor& e, int digit) { return e.EdtMl(digit); }
    static QString rowText(Editor& e, int digit) { return e.EdtMl(digit)->text(); }
    static bool rowReadOnly(Editor& e, int digit) { return e.EdtMl(digit)->isReadOnly(); }
    static QString value(const Host& h) { return h.GetText(); }
    static QWidget* menuTarget(Host& h) { return &h; }
    static QString shown(const Host& h) { return h.text(); }
    static void write(Host& h, const QString& v) { h.SetText(v); }
};

struct MemoKind {
    using Host = TCVMemo;
    using Editor = TFormDlgMemo;
    static QWidget* row(Editor& e, int digit) { return e.MemoML(digit); }
    static QString rowText(Editor& e, int digit) { return e.MemoML(digit)->toPlainText(); }
    static bool rowReadOnly(Editor& e, int digit) { return e.MemoML(digit)->isReadOnly(); }
    static QString value(const Host& h) { return h.GetMLText(); }
    static QWidget* menuTarget(Host& h) { return h.viewport(); }
    static QString shown(const Host& h) { return h.toPlainText(); }
    static void write(Host& h, const QString& v) { h.SetMLText(v); }
};

template <typename Kind> class LanguageTyping : public ::testing::Test
{
protected:
    // A field of a body in Italian and German, Italian current, holding both versions, made as a
    // form makes it: multi-language when built, read-only when the form only shows it, the session's
    // languages when the form is shown (or already known when it is built).
    typename Kind::Host* makeField(bool formReadOnly, bool languagesFirst = false)
    {
        auto* field = new typename Kind::Host(&win.window);
        const QString languages = QStringLiteral("0S1S----0");
        if (languagesFirst)
            field->SetMultiLangSetting(languages);
        field->SetMultiLanguage(true);
        if (formReadOnly)
            field->setReadOnly(true);
        field->SetMultiLangSetting(languages);
        Kind::write(*field, joined({ QStringLiteral("Casa"), QStringLiteral("Haus"), QString(), QString() }));
        field->resize(200, 60);
        field->show();
        return field;
    }
    void TearDown() override { TFormDlgLang::SetRunner(previous); }

    TestWindow win;
    TFormDlgLang::Runner previous;
};

using Kinds = ::testing::Types<EditKind, MemoKind>;
struct KindName {
    template <typename T> static std::string GetName(int)
    {
        return std::is_same_v<T, EditKind> ? "Edit" : "Memo";
    }
};
TYPED_TEST_SUITE(LanguageTyping, Kinds, KindName);

TYPED_TEST(LanguageTyping, TheRowsOfBothLanguagesTakeTypedTextUnlessTheFieldIsOnlyShown)
{
    using Kind = TypeParam;
    const QStringList typed { QStringLiteral("Casa nuova"), QStringLiteral("Haus neu"), QString(),
        QString() };
    const QStringList kept { QStringLiteral("Casa"), QStringLiteral("Haus"), QString(), QString() };
    const struct {
        const char* name;
        bool formReadOnly, languagesFirst;
        QStringList written;
    } cases[] = {
        { "editable", false, false, typed },
        { "editable_languages_first", false, true, typed },
        { "shown_only", true, false, kept },
        { "shown_only_languages_first", true, true, kept },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* field = this->makeField(c.formReadOnly, c.languagesFirst);
        EXPECT_EQ(field->isReadOnly(), c.formReadOnly) << "the field's read-only state is the form's own";
        bool rowsReadOnly[2] = { !c.formReadOnly, !c.formReadOnly };
        bool opened = false;
        this->previous = TFormDlgLang::SetRunner([&](TFormDlgLang& editor) {
            opened = true;
            auto& form = static_cast<typename Kind::Editor&>(editor);
            for (int d : { 0, 1 }) {
                rowsReadOnly[d] = Kind::rowReadOnly(form, d);
                QWidget* row = Kind::row(form, d);
                row->setFocus();
                QTest::keyClick(row, Qt::Key_End, Qt::ControlModifier);
                QTest::keyClicks(row, d == 0 ? " nuova" : " neu");
            }
            QTest::mouseClick(form.BtnApplica, Qt::LeftButton);
        });
        TestWindow::enter(field);
        QTest::qWait(20);
        TFormDlgLang::SetRunner(this->previous);
        this->win.leave();
        EXPECT_TRUE(opened) << "entering the field opens its editor, shown only or not";
        EXPECT_EQ(rowsReadOnly[0], c.formReadOnly);
        EXPECT_EQ(rowsReadOnly[1], c.formReadOnly);
        EXPECT_EQ(Kind::value(*field), joined(c.written));
        EXPECT_EQ(Kind::shown(*field), c.written[0]);
        delete field;
    }
}

// A key that would change the version shown opens the editor and lands at the end of the current
// language's row; keys that move or copy stay in the field; a field only shown takes none of them.
TYPED_TEST(LanguageTyping, AKeyTypedIntoTheFieldGoesOnIntoTheCurrentLanguagesRow)
{
    using Kind = TypeParam;
    QGuiApplication::clipboard()->setText(QStringLiteral("ZZ"));
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool formReadOnly;
        const char* row; // what the current language's row holds; null: no editor opens
    } cases[] = {
        { "letter", Qt::Key_X, Qt::NoModifier, false, "Casax" },
        { "space", Qt::Key_Space, Qt::NoModifier, false, "Casa " },
        { "backspace", Qt::Key_Backspace, Qt::NoModifier, false, "Cas" },
        { "paste", Qt::Key_V, Qt::ControlModifier, false, "CasaZZ" },
        { "left", Qt::Key_Left, Qt::NoModifier, false, nullptr },
        { "home", Qt::Key_Home, Qt::NoModifier, false, nullptr },
        { "copy", Qt::Key_C, Qt::ControlModifier, false, nullptr },
        { "letter_shown_only", Qt::Key_X, Qt::NoModifier, true, nullptr },
        { "backspace_shown_only", Qt::Key_Backspace, Qt::NoModifier, true, nullptr },
        { "paste_shown_only", Qt::Key_V, Qt::ControlModifier, true, nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* field = this->makeField(c.formReadOnly);
        QString row;
        bool opened = false;
        this->previous = TFormDlgLang::SetRunner([&](TFormDlgLang& editor) {
            opened = true;
            auto& form = static_cast<typename Kind::Editor&>(editor);
            row = Kind::rowText(form, 0);
            QTest::mouseClick(form.BtnApplica, Qt::LeftButton);
        });
        // the key reaches the field while no editor is open, as after closing one
        QTest::keyClick(field, c.key, c.modifiers);
        TFormDlgLang::SetRunner(this->previous);
        EXPECT_EQ(opened, c.row != nullptr);
        if (c.row) {
            EXPECT_EQ(row, QString::fromLatin1(c.row));
        }
        const QString italian = c.row ? QString::fromLatin1(c.row) : QStringLiteral("Casa");
        EXPECT_EQ(Kind::value(*field), joined({ italian, QStringLiteral("Haus"), QString(), QString() }));
        EXPECT_EQ(Kind::shown(*field), italian);
        delete field;
    }
}

// The field's own menu copies and selects; pasting, cutting and deleting would change the version
// shown behind the editor's back.
TYPED_TEST(LanguageTyping, TheFieldsMenuOffersNothingThatEdits)
{
    auto* field = this->makeField(false);
    QGuiApplication::clipboard()->setText(QStringLiteral("ZZ"));
    QWidget* target = TypeParam::menuTarget(*field);
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), target->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(target, &event);
    QMenu* menu = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<QMenu*>(w); m && m->isVisible())
            menu = m;
    ASSERT_NE(menu, nullptr);
    // whatever it offers, taken in turn, leaves the value as it was
    int offered = 0;
    for (QAction* a : menu->actions())
        if (a->isEnabled() && !a->isSeparator()) {
            ++offered;
            a->trigger();
        }
    EXPECT_GT(offered, 0) << "selecting all is offered";
    EXPECT_EQ(TypeParam::value(*field),
        joined({ QStringLiteral("Casa"), QStringLiteral("Haus"), QString(), QString() }));
    EXPECT_EQ(TypeParam::shown(*field), QStringLiteral("Casa"));
    EXPECT_FALSE(field->isReadOnly()) << "the menu leaves the form's state as it was";
    menu->close();
}

} // namespace
