#pragma once
// The wait frame put into a status bar while the program connects, works or prints, and the
// language frame with the routine that switches a form's controls to the session's languages.

#include <QPointer>
#include <QWidget>
#include <functional>

class QActionGroup;
class QAction;
class QMenu;
class QProgressBar;
class QToolButton;
class QFrame;

namespace corvan {
class TCVOraSession;
}

namespace corvan::controls {
class TCVStatusBar;
}

namespace corvan::forms {

enum WaitKind { WaitConnecting = 0, WaitWorking = 1, WaitPrinting = 2 };

// "CONNESSIONE IN CORSO", "ELABORAZIONE IN CORSO", "STAMPA IN CORSO"; empty for any other kind.
QString WaitText(int kind);

class TFrameGestAttesa : public QWidget {
    Q_OBJECT
public:
    explicit TFrameGestAttesa(QWidget* parent = nullptr);
    QProgressBar* Animation() const { return m_animation; }

private:
    QProgressBar* m_animation;
protected:
    // Sets the captions again in the language now loaded (also on a language change).
    virtual void retranslateUi();
    void changeEvent(QEvent* event) override;
};

// Puts the wait frame into the status bar: a panel "Attesa" with the animation at the end and the
// kind's text in the panel before it. One frame shows at a time: one shown before, in any bar, goes.
void ShowWaitFrame(controls::TCVStatusBar* statusBar, int kind);
// The frame shown now goes once the program handles its events again (a window of the command is up,
// or the work is over), unless another took its place meanwhile.
void HideWaitFrameWhenIdle();
// Removes it: the last two panels go and a panel "Hint" comes back. Nothing when none is shown.
void HideWaitFrame();
TFrameGestAttesa* CurrentWaitFrame();
// While the program waits for another session's write to end: the wait frame shows in the status bar
// of the active window (else of the first window that has one), painted at once since no event is
// handled meanwhile, and goes when the program is idle again. One shown already stays as it is.
void ShowWaitWhileBlocked();

// --- languages ------------------------------------------------------------------------------------------

// Where the language frames read and write the languages: the body session's order string, the
// logged-in user's type and the switch of the captions' translation. The main data module installs it.
struct LanguageContext {
    std::function<QString()> order;
    std::function<void(const QString&)> setOrder;
    std::function<QString()> userType;
    // Called with "0" (Italian) or "1" (German) to switch the translation of the captions.
    std::function<void(QChar digit)> switchTranslation;
};
void SetLanguageContext(LanguageContext context);
const LanguageContext& CurrentLanguageContext();
// A context over a session: its MultiLangOrd, and every form switched on its language change.
void BindLanguageSession(TCVOraSession* session, std::function<QString()> userType = {},
                         std::function<void(QChar)> switchTranslation = {});

// Hands the order string to every own control owned by the component, recursively; language frames
// are shown when it is not empty and hidden when it is.
void SetFormLanguage(QObject* component, const QString& order);
// SetFormLanguage with the session's order string now in force, as a form does when it is created.
void ApplySessionLanguage(QObject* form);
// The same for every top-level widget of the application.
void SetApplicationLanguage(const QString& order);

class TFrmFramLang : public QWidget {
    Q_OBJECT
public:
    explicit TFrmFramLang(QWidget* parent = nullptr);

    QFrame* PButton = nullptr;
    QToolButton* BtnMultiLang = nullptr;
    QToolButton* SpeedButton3 = nullptr;
    QMenu* PMMultiLang = nullptr;
    QAction* Italiano = nullptr;
    QAction* Tedesco = nullptr;
    QAction* Ladino = nullptr;
    QAction* Francese = nullptr;

    // Shows the current language and offers the body's other ones.
    void RefreshLook();

public slots:
    void BtnMultiLangClick(QObject* sender = nullptr);
    void SpeedButton3Click(QObject* sender = nullptr);
    void ItalianoClick(QObject* sender = nullptr);
    void TedescoClick(QObject* sender = nullptr);
    void LadinoClick(QObject* sender = nullptr);
    void FranceseClick(QObject* sender = nullptr);

private:
    void choose(QChar digit);
    QAction* itemOf(QChar digit) const;
protected:
    // Sets the captions again in the language now loaded (also on a language change).
    virtual void retranslateUi();
    void changeEvent(QEvent* event) override;
};

// Refreshes every language frame of the application.
void RefreshAllLanguageFrames();

} // namespace corvan::forms
