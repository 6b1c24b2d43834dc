// The wait frame, the language frame with the language change of every form, and the error logger.
#include "values/MultiLang.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVLabel.h"
#include "core/controls/CVMemo.h"
#include "core/controls/CVStatusBar.h"
#include "core/data/CVOraSession.h"
#include "core/data/DataSet.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/forms/GestErr.h"
#include "testing/ScriptedResponder.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace corvan;
using namespace corvan::controls;
using namespace corvan::forms;

namespace {

// Builds a multi-language value in which the place of a text is its language digit: place 0 is
// Italian and place 1 German. Empty texts must be passed too, because they keep the later places
// where they belong.
QString joined(const QStringList& parts) { return parts.join(MultiLangSeparator); }

// --- wait frame -------------------------------------------------------------------------------------------

class WaitFrameTest : public ::testing::Test {
protected:
    // The tests address panels by index, so the order matters here: 0 is Permessi, 1 Utente and 2
    // Hint. The hint has to come last, because that is where the wait text is expected.
    void SetUp() override
    {
        bar.resize(800, 22);
        bar.AddPanel(QStringLiteral("Permessi"), 120);
        bar.AddPanel(QStringLiteral("Utente"), 160);
        bar.AddPanel(QStringLiteral("Hint"));
        bar.show();
    }
    // The current wait frame is shared by the whole program and sits inside this fixture's bar.
    // Hiding it here, while the bar still exists, keeps one test's frame from reaching the next.
    void TearDown() override { HideWaitFrame(); }

    TCVStatusBar bar;
};

TEST_F(WaitFrameTest, ShowAddsTheAnimationPanelAndHideGivesTheHintBack)
{
    // Three panels become four: the text appears at index 2, where the hint was, and the new panel
    // at index 3 is the parent of the frame.
    ShowWaitFrame(&bar, WaitWorking);
    ASSERT_EQ(bar.PanelCount(), 4);
    EXPECT_EQ(bar.Panel(3)->objectName(), QStringLiteral("Attesa"));
    EXPECT_EQ(bar.Panel(2)->text(), QStringLiteral("ELABORAZIONE IN CORSO"));
    ASSERT_NE(CurrentWaitFrame(), nullptr);
    EXPECT_EQ(CurrentWaitFrame()->parentWidget(), bar.Panel(3));

    HideWaitFrame();
    ASSERT_EQ(bar.PanelCount(), 3);
    EXPECT_EQ(bar.Panel(2)->objectName(), QStringLiteral("Hint"));
    EXPECT_EQ(CurrentWaitFrame(), nullptr);
    HideWaitFrame();
    EXPECT_EQ(bar.PanelCount(), 3) << "a second hide changes nothing";
}

// A call waiting for another session's write: the frame shows at once in the window's bar and goes
// once the program handles its events again; a frame already shown by a command stays.
TEST_F(WaitFrameTest, AWaitForAnotherWriteShowsTheFrameUntilTheProgramIsIdleAgain)
{
    // No bar is passed, so the function has to find the visible one by itself. The removal is left
    // to the event loop, which is why the frame can still be checked on the next lines.
    ShowWaitWhileBlocked();
    ASSERT_NE(CurrentWaitFrame(), nullptr);
    EXPECT_EQ(bar.Panel(2)->text(), QStringLiteral("ELABORAZIONE IN CORSO"));
    ShowWaitWhileBlocked();
    EXPECT_EQ(bar.PanelCount(), 4) << "told again while the same wait goes on";
    // One pass of the event loop stands for the program being idle again and runs the pending
    // removal.
    QApplication::processEvents();
    EXPECT_EQ(CurrentWaitFrame(), nullptr);
    EXPECT_EQ(bar.PanelCount(), 3);

    // Second case: the frame is already up through ShowWaitFrame when the blocked call reports
    // itself. The report must neither change its text nor schedule its removal, so STAMPA IN CORSO
    // outlives the event pass.
    ShowWaitFrame(&bar, WaitPrinting);
    ShowWaitWhileBlocked();
    QApplication::processEvents();
    ASSERT_NE(CurrentWaitFrame(), nullptr) << "the command's own frame stays";
    EXPECT_EQ(bar.Panel(2)->text(), QStringLiteral("STAMPA IN CORSO"));
}

// A command's form shows its own frame while the main window's is still up: the main window's goes,
// never to stay behind once both are hidden.
TEST_F(WaitFrameTest, AFrameShownInAnotherBarTakesThePlaceOfTheOneBefore)
{
    TCVStatusBar other;
    other.AddPanel(QStringLiteral("Utente"), 100);
    other.AddPanel(QStringLiteral("Hint"));
    other.show();
    // Both calls come without a hide between them. The second one has to clean up the first bar,
    // taking it from four panels back to three, before a single HideWaitFrame clears the other bar
    // from three to two.
    ShowWaitFrame(&bar, WaitWorking);
    ShowWaitFrame(&other, WaitPrinting);
    EXPECT_EQ(bar.PanelCount(), 3) << "the first bar has its panels back";
    EXPECT_EQ(bar.Panel(2)->objectName(), QStringLiteral("Hint"));
    EXPECT_EQ(other.PanelCount(), 3);
    HideWaitFrame();
    EXPECT_EQ(other.PanelCount(), 2);
    EXPECT_EQ(bar.PanelCount(), 3);
    EXPECT_TRUE(bar.findChildren<TFrameGestAttesa*>().isEmpty());

    // shown for a command's preparation, gone once the program handles its events (the form is up)
    ShowWaitFrame(&bar, WaitWorking);
    // The removal is only queued here: the frame is still current on the next line and goes with
    // processEvents.
    HideWaitFrameWhenIdle();
    EXPECT_NE(CurrentWaitFrame(), nullptr);
    QApplication::processEvents();
    EXPECT_EQ(CurrentWaitFrame(), nullptr);
    EXPECT_EQ(bar.PanelCount(), 3);
}

TEST_F(WaitFrameTest, TextsOfTheKinds)
{
    EXPECT_EQ(WaitText(0), QStringLiteral("CONNESSIONE IN CORSO"));
    EXPECT_EQ(WaitText(2), QStringLiteral("STAMPA IN CORSO"));
    // 7 is a kind without a text. The panel stays blank, yet the animation panel is still added,
    // so hiding works the same way for every kind.
    ShowWaitFrame(&bar, 7);
    EXPECT_EQ(bar.Panel(2)->text(), QString());
    EXPECT_EQ(bar.PanelCount(), 4);
}

TEST(WaitFrame, ShowingItAgainAndAgainLeavesTheWindowItsSize)
{
    // The main window shows the frame in its top bar for every command it runs.
    QWidget window;
    // The stretch below the bar takes the spare height, so a bar that asks for more room than
    // before would show up in the window's size.
    auto* layout = new QVBoxLayout(&window);
    auto* top = new TCVStatusBar(&window);
    layout->addWidget(top);
    layout->addStretch();
    window.resize(1280, 800);
    window.show();
    QApplication::processEvents();
    // A gain of a single pixel a round would add up to 30 and fail the exact comparison at the
    // end. Hiding the bar in each round makes the layout start afresh, as it does between two
    // commands.
    for (int i = 0; i < 30; ++i) {
        top->show();
        ShowWaitFrame(top, WaitWorking);
        QApplication::processEvents();
        // The bar has no panels of its own, so panel 0 is the one with the wait text. Its width is
        // measured in its own font, which keeps the check independent of the machine's fonts.
        EXPECT_GE(top->Panel(0)->width(), top->Panel(0)->fontMetrics().horizontalAdvance(WaitText(WaitWorking)))
            << "the text keeps its room";
        HideWaitFrame();
        top->hide();
        QApplication::processEvents();
    }
    EXPECT_EQ(window.size(), QSize(1280, 800));
}

TEST(WaitFrame, ABarWithoutPanelsGetsOne)
{
    TCVStatusBar bar;
    // With no hint to take over, the frame brings both panels itself: the text at index 0 and the
    // animation after it.
    ShowWaitFrame(&bar, WaitConnecting);
    EXPECT_EQ(bar.PanelCount(), 2);
    EXPECT_EQ(bar.Panel(0)->text(), QStringLiteral("CONNESSIONE IN CORSO"));
    HideWaitFrame();
    EXPECT_EQ(bar.PanelCount(), 0) << "no panel is left, so no hint panel comes back";
}

// --- languages --------------------------------------------------------------------------------------------

// A form with a language frame, a multi-language edit, memo and label.
struct SampleForm {
    // The controls sit in a group inside the form, so a language change that looked only at the
    // form's direct children would miss them. The form is shown at once because the tests ask
    // whether the frame is visible, which a child of a hidden window is not.
    explicit SampleForm(const QString& name)
    {
        form.setObjectName(name);
        auto* layout = new QVBoxLayout(&form);
        frame = new TFrmFramLang(&form);
        layout->addWidget(frame);
        auto* group = new QWidget(&form); // controls nested one level down
        auto* inner = new QVBoxLayout(group);
        edit = new TCVEdit(group);
        edit->setObjectName(QStringLiteral("EdtDescrizione"));
        edit->SetMultiLanguage(true);
        inner->addWidget(edit);
        memo = new TCVMemo(group);
        memo->SetMultiLanguage(true);
        inner->addWidget(memo);
        label = new TCVLabel(group);
        label->SetMultiLanguage(true);
        inner->addWidget(label);
        layout->addWidget(group);
        form.show();
    }
    // Owns the frame and, through the group, the three controls. The pointers below are valid as
    // long as the form lives and must not be deleted.
    QWidget form;
    TFrmFramLang* frame;
    TCVEdit* edit;
    TCVMemo* memo;
    TCVLabel* label;
};

// Binds a session to the program-wide language context, so that a new order set on the session
// reaches the open forms and a choice in a frame's menu reaches the session. The fixture supplies
// the user type and records each language letter handed to the translation callback.
class LanguageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The last character is the current language and the digits before it are those on offer:
        // here 0 and 1, with 0 current.
        session.setMultiLangOrd(QStringLiteral("0S1S----0"));
        BindLanguageSession(&session, [this] { return userType; }, [this](QChar d) { translations.append(d); });
    }
    // The bound functions capture this fixture, so the context must be emptied before the fixture
    // is destroyed.
    void TearDown() override { SetLanguageContext({}); }

    TCVOraSession session;
    QString userType = QStringLiteral("M");
    QList<QChar> translations;
};

TEST_F(LanguageTest, LanguageChangeReachesEveryOpenForm)
{
    SampleForm one(QStringLiteral("FormUno"));
    SampleForm two(QStringLiteral("FormDue"));
    for (SampleForm* f : { &one, &two }) {
        // Gives a single form its starting order. The later changes go through the session alone
        // and must reach both forms without this call.
        SetFormLanguage(&f->form, session.multiLangOrd());
        f->edit->SetText(joined({ QStringLiteral("Casa"), QStringLiteral("Haus"), QString(), QString() }));
        f->memo->SetMLText(joined({ QStringLiteral("Nota"), QStringLiteral("Notiz"), QString(), QString() }));
        f->label->SetCaption(joined({ QStringLiteral("Descrizione"), QStringLiteral("Beschreibung"), QString(), QString() }));
        EXPECT_EQ(f->edit->text(), QStringLiteral("Casa"));
        EXPECT_TRUE(f->frame->isVisible());
    }

    // Only the last digit changes, from 0 to 1, so each control moves from the first text of its
    // value to the second: "Casa" becomes "Haus".
    session.setMultiLangOrd(QStringLiteral("0S1S----1"));
    for (SampleForm* f : { &one, &two }) {
        SCOPED_TRACE(qPrintable(f->form.objectName()));
        EXPECT_EQ(f->edit->MultiLangSetting(), QStringLiteral("0S1S----1"));
        EXPECT_EQ(f->edit->text(), QStringLiteral("Haus"));
        EXPECT_EQ(f->memo->toPlainText(), QStringLiteral("Notiz"));
        EXPECT_EQ(f->label->text(), QStringLiteral("Beschreibung"));
        EXPECT_EQ(f->frame->BtnMultiLang->text(), QStringLiteral("Tedesco"));
    }

    session.setMultiLangOrd(QString());
    for (SampleForm* f : { &one, &two }) {
        EXPECT_FALSE(f->frame->isVisible()) << "an empty order hides every language frame";
        EXPECT_EQ(f->edit->MultiLangSetting(), QString());
    }
}

TEST_F(LanguageTest, TheMenuOffersTheBodysOtherLanguages)
{
    SampleForm f(QStringLiteral("FormLingua"));
    TFrmFramLang* frame = f.frame;
    EXPECT_TRUE(frame->PButton->isEnabled());
    EXPECT_TRUE(frame->Italiano->isChecked());
    EXPECT_EQ(frame->BtnMultiLang->text(), QStringLiteral("Italiano"));
    // These are menu actions, whose isVisible tells whether the entry is offered, not whether the
    // menu is open. Italian is hidden as the current language, Ladin and French because their
    // digits are absent from the order; that leaves German.
    EXPECT_FALSE(frame->Italiano->isVisible());
    EXPECT_TRUE(frame->Tedesco->isVisible());
    EXPECT_FALSE(frame->Ladino->isVisible());
    EXPECT_FALSE(frame->Francese->isVisible());

    // Choosing an entry takes the whole round: the session's order gets the new last digit, the
    // translation callback gets the letter, and the change comes back to this frame and the edit.
    frame->Tedesco->trigger();
    EXPECT_EQ(session.multiLangOrd(), QStringLiteral("0S1S----1"));
    EXPECT_EQ(frame->BtnMultiLang->text(), QStringLiteral("Tedesco"));
    EXPECT_TRUE(frame->Italiano->isVisible());
    EXPECT_FALSE(frame->Tedesco->isVisible());
    EXPECT_EQ(translations, QList<QChar> { LangGerman });
    EXPECT_EQ(f.edit->MultiLangSetting(), QStringLiteral("0S1S----1"));
}

TEST_F(LanguageTest, LadinChangesTheDataLanguageOnly)
{
    // The offered languages are now 0 and 2. The click turns the last digit into 2, as for German,
    // but the translation callback must not be called.
    session.setMultiLangOrd(QStringLiteral("0S2S----0"));
    SampleForm f(QStringLiteral("FormLadino"));
    f.frame->LadinoClick();
    EXPECT_EQ(session.multiLangOrd(), QStringLiteral("0S2S----2"));
    EXPECT_TRUE(translations.isEmpty()) << "the captions keep their translation";
}

TEST_F(LanguageTest, OnlyTheSupportAdministratorSwitches)
{
    // Set before the form is made, so the frame meets this user type from the start.
    userType = QStringLiteral("U");
    SampleForm f(QStringLiteral("FormUtente"));
    EXPECT_FALSE(f.frame->PButton->isEnabled());
}

// --- error logger -------------------------------------------------------------------------------------------

TEST(ErrorLogger, NullDestinationOnlyShows)
{
    // Takes the place of the message box, so ReportError returns without waiting for a user, and
    // keeps the requests for the checks below.
    corvan::testing::ScriptedResponder boxes;
    QTemporaryDir dir;
    QWidget form;
    form.setObjectName(QStringLiteral("FormUtenti"));
    QWidget control(&form);
    control.setObjectName(QStringLiteral("EdtNome"));
    TError error;
    error.FileLog.PathFile = dir.path() + QLatin1Char('/');
    error.FileLog.FileLogName = QStringLiteral("errori.log");
    // Dest keeps its default, dsNull: although a valid path is set, no file may appear.
    error.ReportError(&control, QStringLiteral("Utente già presente"));
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, QStringLiteral("Utente già presente"));
    EXPECT_FALSE(QFile::exists(error.FileLog.fileName()));
}

TEST(ErrorLogger, FileDestinationAppendsOneLinePerError)
{
    corvan::testing::ScriptedResponder boxes;
    QTemporaryDir dir;
    QWidget form;
    form.setObjectName(QStringLiteral("FormUtenti"));
    QWidget control(&form);
    control.setObjectName(QStringLiteral("EdtNome"));
    TError error;
    error.Dest = TError::dsFile;
    error.FileLog.PathFile = dir.path() + QLatin1Char('/');
    error.FileLog.FileLogName = QStringLiteral("errori.log");
    // The line break in the message must become a space, otherwise one error would take two lines
    // of the log.
    error.ReportError(&control, QStringLiteral("Nome\nmancante"));

    QFile file(error.FileLog.fileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    // The line ends with a line break; skipping empty parts drops the empty piece after it, so one
    // entry counts as one.
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1);
    // The date and time lie between the two compared parts and differ at every run, so only the
    // start and the end are checked.
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Data Errore : ")));
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" Messaggio d'errore : Nome mancante Nella Form  :FormUtenti Nel Controllo :EdtNome")))
        << qPrintable(lines[0]);
    // Closed so that the same QFile can be opened again after the second error; open fails on a
    // file that is already open.
    file.close();

    error.ReportError(&control, QStringLiteral("Secondo"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    EXPECT_EQ(QString::fromUtf8(file.readAll()).count(QLatin1Char('\n')), 2);
    EXPECT_EQ(boxes.count(), 2);

    error.Dest = TError::dsMail;
    error.ReportError(&control, QStringLiteral("Terzo"));
    EXPECT_EQ(boxes.count(), 3);

    error.Dest = TError::dsFile;
    // The folder does not exist, and only a missing file is created, not its folder. The failure
    // must reach the caller as FileLogError instead of being lost.
    error.FileLog.PathFile = dir.path() + QStringLiteral("/manca/");
    EXPECT_THROW(error.ReportError(&control, QStringLiteral("Quarto")), FileLogError);
}

// --- the application's handler -------------------------------------------------------------------------

TEST(ApplicationHandler, AnExceptionOfAHandlerIsShownAndTheDeliveryGoesOn)
{
    corvan::testing::ScriptedResponder boxes;
    EXPECT_TRUE(DeliverGuarded([] { return true; }));
    EXPECT_EQ(boxes.count(), 0);
    // The first case carries its own text, with an accent that must survive UTF-8. The other two
    // have nothing to show, one an empty text and one a thrown int that is no std::exception, so
    // both fall back to the general message.
    const struct {
        std::function<bool()> handler;
        const char* shown;
    } cases[] = {
        { [] () -> bool { throw corvan::EDatabaseError(QStringLiteral("Tabella CFUTENTI non trovata: è stata eliminata?")); },
            "Tabella CFUTENTI non trovata: è stata eliminata?" },
        { [] () -> bool { throw std::runtime_error(""); }, "Errore imprevisto" },
        { [] () -> bool { throw 42; }, "Errore imprevisto" },
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(DeliverGuarded(c.handler));
        // An assertion rather than an expectation, because last() below needs at least one
        // recorded box.
        ASSERT_GE(boxes.count(), 1);
        EXPECT_EQ(boxes.last().text, QString::fromUtf8(c.shown));
        EXPECT_EQ(boxes.last().icon, corvan::IconException);
        EXPECT_EQ(boxes.last().buttons, corvan::BtnOk);
    }
    EXPECT_EQ(boxes.count(), 3);
}

// While the message of one error is up, another failing delivery (a repaint, say) shows nothing more.
TEST(ApplicationHandler, AnErrorWhileShowingAnotherIsNotStacked)
{
    // Fails again from inside the answer to the first message, the moment at which a real box
    // would be open. innerResult starts as true, so finding it false proves that the inner
    // delivery ran and was reported as not handled.
    struct Nested : corvan::IMsgResponder {
        int shown = 0;
        bool innerResult = true;
        int answer(const corvan::MsgRequest&) override
        {
            ++shown;
            innerResult = DeliverGuarded([] () -> bool { throw std::runtime_error("di nuovo"); });
            return corvan::ResultOk;
        }
    } nested;
    corvan::IMsgResponder* before = corvan::SetMsgResponder(&nested);
    EXPECT_FALSE(DeliverGuarded([] () -> bool { throw std::runtime_error("primo"); }));
    // The responder is a local object, so the one before must be back in place before this test
    // returns.
    corvan::SetMsgResponder(before);
    EXPECT_EQ(nested.shown, 1);
    EXPECT_FALSE(nested.innerResult);
}

} // namespace
