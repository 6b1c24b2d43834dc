/*
 * Shows a wait indicator in a status bar and switches the program's windows between a body's
 * languages. The wait functions share one state that remembers the frame on show and its bar:
 * showing removes the earlier frame first, and hiding takes the panels out again. The language
 * functions share one context of callbacks, which BindLanguageSession fills from a session. A
 * choice in a language frame's menu writes a new order through that context; when the session
 * signals a language change, the order is handed to the controls of the top-level windows and then
 * the language frames are refreshed.
 */
#include "core/forms/FrameGestAttesa.h"
#include "core/controls/Captions.h"

#include "values/MultiLang.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVLabel.h"
#include "core/controls/CVMemo.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/DlgEdit.h"
#include "core/data/CVOraSession.h"
#include "core/forms/CVDialogs.h"

#include <QEvent>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QProgressBar>
#include <QThread>
#include <QTimer>
#include <QToolButton>

namespace corvan::forms {

using controls::TCVStatusBar;

namespace {

constexpr int AnimationWidth = 180;
constexpr int AnimationHeight = 21;

// Guarded pointers, because a window may be destroyed with its bar while the frame is showing. The
// frame is a child of the bar and goes with it, and both pointers then read as null.
struct WaitState {
    QPointer<TFrameGestAttesa> frame;
    QPointer<TCVStatusBar> bar;
};

WaitState& waitState()
{
    static WaitState s;
    return s;
}

LanguageContext& languageContext()
{
    static LanguageContext c;
    return c;
}

// Empty when no context is installed as well as when the session has no order; callers treat both
// as a one-language body.
QString currentOrder()
{
    const LanguageContext& c = languageContext();
    return c.order ? c.order() : QString();
}

} // namespace

QString WaitText(int kind)
{
    // The texts are spelled out inside each translate call so that Qt's translation tools can find
    // them under this context.
    switch (kind) {
    case WaitConnecting: return QCoreApplication::translate("TFrameGestAttesa", "CONNESSIONE IN CORSO");
    case WaitWorking: return QCoreApplication::translate("TFrameGestAttesa", "ELABORAZIONE IN CORSO");
    case WaitPrinting: return QCoreApplication::translate("TFrameGestAttesa", "STAMPA IN CORSO");
    default: return QString();
    }
}

// --- wait frame ---------------------------------------------------------------------------------------

TFrameGestAttesa::TFrameGestAttesa(QWidget* parent)
    : QWidget(parent)
    , m_animation(new QProgressBar(this))
{
    setObjectName(QStringLiteral("FrameGestAttesa"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_animation->setObjectName(QStringLiteral("Animate"));
    m_animation->setFixedSize(AnimationWidth, AnimationHeight);
    m_animation->setRange(0, 0); // runs by itself
    m_animation->setTextVisible(false);
    layout->addWidget(m_animation);
}

void ShowWaitFrame(TCVStatusBar* bar, int kind)
{
    if (!bar)
        return;
    // the state knows one frame: one left in another bar would stay there for good
    HideWaitFrame();
    const QString text = WaitText(kind);
    auto* frame = new TFrameGestAttesa(bar);
    WaitState& s = waitState();
    s.frame = frame;
    s.bar = bar;
    // The text needs a panel ahead of the animation's, so an empty bar gets one first.
    if (bar->PanelCount() == 0)
        bar->AddPanel();
    bar->AddPanel(QStringLiteral("Attesa"), AnimationWidth + 4);
    // At least two panels exist by now. In a bar that had three, "Attesa" has index 3 and the text
    // replaces the content of index 2. That content is not saved: HideWaitFrame drops the panel
    // and adds a new "Hint".
    const int textIndex = bar->PanelCount() - 2;
    controls::TCVStatusPanel* textPanel = bar->Panel(textIndex);
    // The room that is left, but never less than the text needs. The bar's layout gives the room: a
    // width reckoned from the bar's own would add the spacing between panels and widen the window
    // that holds the bar at every show.
    const int needed = textPanel->fontMetrics().horizontalAdvance(text) + 16;
    textPanel->SetPanelWidth(0);
    textPanel->setMinimumWidth(needed);
    textPanel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    textPanel->setTextFormat(Qt::PlainText);
    textPanel->setText(text);
    // A child widget does not fill its own background by default, so the pale green set below
    // might not show without this.
    textPanel->setAutoFillBackground(true);
    QPalette pal = textPanel->palette();
    pal.setColor(QPalette::Window, QColor(0xBB, 0xFD, 0xD0));
    pal.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0x80));
    textPanel->setPalette(pal);
    bar->SetPanelWidget(bar->PanelCount() - 1, frame);
    frame->show();
}

void HideWaitFrame()
{
    // A null frame means that none was shown or that it was destroyed along with its bar; either
    // way there are no panels to undo.
    WaitState& s = waitState();
    if (!s.frame)
        return;
    // The frame goes before its panel. Deleting it here also clears s.frame, as that is a guarded
    // pointer.
    delete s.frame.data();
    if (TCVStatusBar* bar = s.bar; bar && bar->PanelCount() >= 2) {
        // The same call twice: the count has dropped by one in between, so the first removes the
        // animation's panel and the second the text's. A bar of three panels, four while waiting,
        // falls to two and is back at three with "Hint".
        bar->DeletePanel(bar->PanelCount() - 1);
        bar->DeletePanel(bar->PanelCount() - 1);
        if (bar->PanelCount() > 0)
            bar->AddPanel(QStringLiteral("Hint"));
    }
    s.frame = nullptr;
    s.bar = nullptr;
}

TFrameGestAttesa* CurrentWaitFrame() { return waitState().frame; }

void HideWaitFrameWhenIdle()
{
    QPointer<TFrameGestAttesa> shown = waitState().frame;
    if (!shown || !QCoreApplication::instance())
        return;
    // A zero timer fires when an event loop next runs, be it the main one or that of a modal
    // dialog. The guarded copy is compared with the state then: a frame deleted meanwhile reads as
    // null, and a newer one differs and is left alone.
    QTimer::singleShot(0, QCoreApplication::instance(), [shown] {
        if (shown && shown == waitState().frame)
            HideWaitFrame();
    });
}

void ShowWaitWhileBlocked()
{
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    // Widgets may be touched only from the GUI thread, so a call from a worker thread does
    // nothing; neither does one in a program without a QApplication.
    if (!app || QThread::currentThread() != app->thread())
        return;
    WaitState& s = waitState();
    if (!s.frame) {
        TCVStatusBar* bar = nullptr;
        // Candidates in order of preference: the modal window, the active one, then the rest. The
        // first two may be null, and they may come up again in the full list, which does no harm.
        QWidgetList windows { QApplication::activeModalWidget(), QApplication::activeWindow() };
        windows << QApplication::topLevelWidgets();
        for (QWidget* w : windows) {
            if (!w || !w->isVisible())
                continue;
            QList<TCVStatusBar*> bars = w->findChildren<TCVStatusBar*>();
            // findChildren leaves out the widget it is called on, so a bar that is itself a window
            // has to be added by hand.
            if (auto* own = qobject_cast<TCVStatusBar*>(w))
                bars.prepend(own);
            for (TCVStatusBar* b : bars)
                if (b->isVisible()) {
                    bar = b;
                    break;
                }
            if (bar)
                break;
        }
        if (!bar)
            return;
        ShowWaitFrame(bar, WaitWorking);
        // Armed only for a frame put up here. One that was already showing belongs to whoever
        // showed it, and its removal stays with them.
        HideWaitFrameWhenIdle();
    }
    if (s.bar) {
        // Qt normally lays out new panels on a posted event, which would not arrive while the
        // thread is blocked. Activating the layout now gives the panels their places before the
        // painting.
        if (s.bar->layout())
            s.bar->layout()->activate();
        // repaint paints at once; update would only queue a paint event.
        s.bar->repaint();
    }
}

// --- languages ------------------------------------------------------------------------------------------

void SetLanguageContext(LanguageContext context) { languageContext() = std::move(context); }
const LanguageContext& CurrentLanguageContext() { return languageContext(); }

void BindLanguageSession(TCVOraSession* session, std::function<QString()> userType,
                         std::function<void(QChar)> switchTranslation)
{
    // The callbacks hold a guarded pointer, so they may outlive the session: the order then reads
    // as empty and setting it does nothing.
    QPointer<TCVOraSession> s = session;
    LanguageContext c;
    c.order = [s] { return s ? s->multiLangOrd() : QString(); };
    c.setOrder = [s](const QString& order) {
        if (s)
            s->setMultiLangOrd(order);
    };
    c.userType = std::move(userType);
    c.switchTranslation = std::move(switchTranslation);
    SetLanguageContext(c);
    // The message box splits its texts by the same order as the forms, so both sources are set
    // together.
    SetMsgLanguageOrderProvider([s] { return s ? s->multiLangOrd() : QString(); });
    // A null session is allowed and gives an empty order. The session is also the connection's
    // context object, so the connection ends with it. Each call connects once more, so binding the
    // same session twice would run the whole switch twice per change.
    if (session)
        QObject::connect(session, &TCVOraSession::onLanguageChange, session, [](TCVOraSession* sender) {
            SetApplicationLanguage(sender->multiLangOrd());
            RefreshAllLanguageFrames();
        });
}

// Walks down the object tree and stops at each control it recognises, whose own children are not
// visited; any other object is only passed through. The children are walked in the live list, so
// nothing called here may add or remove children of the component.
void SetFormLanguage(QObject* component, const QString& order)
{
    if (!component)
        return;
    for (QObject* child : component->children()) {
        if (auto* edit = qobject_cast<controls::TCVEdit*>(child)) {
            edit->SetMultiLangSetting(order);
            edit->RefreshLanguageText();
        } else if (auto* combo = qobject_cast<controls::TCVDBLookupCombo*>(child)) {
            combo->SetMultiLangSetting(order);
        } else if (auto* memo = qobject_cast<controls::TCVMemo*>(child)) {
            memo->SetMultiLangSetting(order);
            memo->RefreshLanguageText();
        } else if (auto* label = qobject_cast<controls::TCVLabelBase*>(child)) {
            label->SetMultiLangSetting(order);
        } else if (auto* frame = qobject_cast<TFrmFramLang*>(child)) {
            // Only shows or hides the frame. Its button and menu are brought up to date by
            // RefreshLook, which is why a language change runs RefreshAllLanguageFrames after this
            // walk.
            frame->setVisible(!order.isEmpty());
        } else {
            SetFormLanguage(child, order);
        }
    }
}

void ApplySessionLanguage(QObject* form) { SetFormLanguage(form, currentOrder()); }

void SetApplicationLanguage(const QString& order)
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // The language dialog is passed over with everything in it, so a switch does not change
        // the order its controls were given.
        if (qobject_cast<controls::TFormDlgLang*>(w))
            continue;
        SetFormLanguage(w, order);
    }
}

void RefreshAllLanguageFrames()
{
    // findChildren reaches frames at any depth below a window, but not a frame that is a window
    // itself.
    for (QWidget* w : QApplication::topLevelWidgets())
        for (TFrmFramLang* frame : w->findChildren<TFrmFramLang*>())
            frame->RefreshLook();
}

// --- language frame -----------------------------------------------------------------------------------

TFrmFramLang::TFrmFramLang(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmFramLang"));
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    PButton = new QFrame(this);
    PButton->setObjectName(QStringLiteral("PButton"));
    auto* layout = new QHBoxLayout(PButton);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    outer->addWidget(PButton);

    BtnMultiLang = new QToolButton(PButton);
    BtnMultiLang->setObjectName(QStringLiteral("BtnMultiLang"));
    TrCaption(BtnMultiLang, QT_TR_NOOP("Selezione Lingua"), tr, CaptionRole::ToolTip);
    BtnMultiLang->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    BtnMultiLang->setAutoRaise(true);
    QFont bold = BtnMultiLang->font();
    bold.setBold(true);
    BtnMultiLang->setFont(bold);
    BtnMultiLang->setMinimumSize(81, 24);
    layout->addWidget(BtnMultiLang);

    SpeedButton3 = new QToolButton(PButton);
    SpeedButton3->setObjectName(QStringLiteral("SpeedButton3"));
    SpeedButton3->setArrowType(Qt::DownArrow);
    SpeedButton3->setAutoRaise(true);
    SpeedButton3->setFixedSize(12, 24);
    layout->addWidget(SpeedButton3);

    PMMultiLang = new QMenu(this);
    PMMultiLang->setObjectName(QStringLiteral("PMMultiLang"));
    auto* group = new QActionGroup(this);
    // Checking one item unchecks the others, so RefreshLook only has to check the current one.
    group->setExclusive(true);
    auto item = [&](const char* name, QChar digit) {
        auto* a = PMMultiLang->addAction(QIcon(controls::LanguageFlag(digit)), LanguageName(digit));
        a->setObjectName(QString::fromLatin1(name));
        a->setCheckable(true);
        // The digit kept here identifies the item for itemOf, RefreshLook and retranslateUi. The
        // last two take its first character without a test, so every item in this menu must carry
        // one.
        a->setData(QString(digit));
        group->addAction(a);
        return a;
    };
    Italiano = item("Italiano", LangItalian);
    Tedesco = item("Tedesco", LangGerman);
    Ladino = item("Ladino", LangLadin);
    Francese = item("Francese", LangFrench);

    connect(BtnMultiLang, &QToolButton::clicked, this, [this] { BtnMultiLangClick(BtnMultiLang); });
    connect(SpeedButton3, &QToolButton::clicked, this, [this] { SpeedButton3Click(SpeedButton3); });
    connect(Italiano, &QAction::triggered, this, [this] { ItalianoClick(Italiano); });
    connect(Tedesco, &QAction::triggered, this, [this] { TedescoClick(Tedesco); });
    connect(Ladino, &QAction::triggered, this, [this] { LadinoClick(Ladino); });
    connect(Francese, &QAction::triggered, this, [this] { FranceseClick(Francese); });

    // Shown with its form; hidden for a one-language body (never shown here: without a parent it
    // would open as a window of its own).
    if (currentOrder().isEmpty())
        hide();
    // Comes last because it needs the button and all four items.
    RefreshLook();
}

// Returns null when the digit belongs to none of the four items.
QAction* TFrmFramLang::itemOf(QChar digit) const
{
    for (QAction* a : { Italiano, Tedesco, Ladino, Francese })
        if (a->data().toString() == QString(digit))
            return a;
    return nullptr;
}

void TFrmFramLang::RefreshLook()
{
    const LanguageContext& c = languageContext();
    // The button and its arrow work only for user type "M"; with no userType callback they stay
    // disabled. This is set before the test for an empty order, so it holds for one-language
    // bodies too.
    PButton->setEnabled(c.userType && c.userType() == QLatin1String("M"));
    const QString order = currentOrder();
    if (order.isEmpty())
        return;
    // Stays null when the current digit matches no item. The button then keeps its earlier icon
    // and text, and no language is held back from the menu as the current one.
    QAction* checked = nullptr;
    if (QAction* a = itemOf(CurrentLanguageDigit(order))) {
        // setChecked does not emit triggered, so refreshing never runs choose.
        a->setChecked(true);
        checked = a;
        BtnMultiLang->setIcon(a->icon());
        BtnMultiLang->setText(a->text());
    }
    // The menu offers a language only if its digit is found in the order and it is not the current
    // one, which the button already shows.
    for (QAction* a : { Italiano, Tedesco, Ladino, Francese })
        a->setVisible(a != checked && DigitPosition(order, a->data().toString().at(0)) > 0);
}

void TFrmFramLang::BtnMultiLangClick(QObject*)
{
    // Applies the order in force again to the window holding this frame; other windows are not
    // touched.
    SetFormLanguage(window(), currentOrder());
}

void TFrmFramLang::SpeedButton3Click(QObject*)
{
    // Opens the menu at the frame's lower left corner.
    PMMultiLang->popup(mapToGlobal(QPoint(0, height())));
}

void TFrmFramLang::choose(QChar digit)
{
    const LanguageContext& c = languageContext();
    const QString order = currentOrder();
    if (!order.isEmpty() && c.setOrder)
        c.setOrder(order.left(8) + digit);
    // Refreshed directly as well, since the call after it misses a frame that has no parent.
    RefreshLook();
    RefreshAllLanguageFrames();
    // Only Italian and German switch the captions' translation; choosing Ladin or French leaves
    // the captions in the language they have.
    if ((digit == LangItalian || digit == LangGerman) && c.switchTranslation)
        c.switchTranslation(digit);
}

void TFrmFramLang::ItalianoClick(QObject*) { choose(LangItalian); }
void TFrmFramLang::TedescoClick(QObject*) { choose(LangGerman); }
void TFrmFramLang::LadinoClick(QObject*) { choose(LangLadin); }
void TFrmFramLang::FranceseClick(QObject*) { choose(LangFrench); }


void TFrameGestAttesa::retranslateUi() { RetranslateCaptions(this); }

void TFrameGestAttesa::changeEvent(QEvent* event)
{
    // Qt sends this event when a translator is installed or removed, so a switch of translation
    // reaches the captions without a call from outside.
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}


void TFrmFramLang::retranslateUi()
{
    RetranslateCaptions(this);
    // The names are looked up by digit, not by the old text, which depends on the language. This
    // has to come before RefreshLook, which copies the current item's text to the button.
    for (QAction* a : PMMultiLang->actions())
        a->setText(LanguageName(a->data().toString().at(0)));
    // the button names the language chosen as the menu now does
    RefreshLook();
}

void TFrmFramLang::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}

} // namespace corvan::forms
