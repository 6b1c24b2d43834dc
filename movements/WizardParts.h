#pragma once
// The parts every movement wizard ("Autocomposizione") is built of: the row of its five buttons under
// the pages, with their captions, the side picture of its first page, loaded from
// "Immagini/AutoComposizione.jpg" in the program's folder (without it the frame stays empty), and
// the title written upwards beside it.

#include "core/controls/ControlsFwd.h"
#include "core/data/DataFwd.h"

#include <QDialog>
#include <QLabel>
#include <QList>

#include <functional>

class QBoxLayout;
class QPushButton;
class QStackedWidget;
class QWidget;

namespace corvan {
namespace forms {
class TFrmFramLang;
}
}

namespace corvan::movements {

// A label whose text reads from bottom to top.
class TVerticalLabel : public QLabel {
public:
    using QLabel::QLabel;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
};

struct WizardButtons {
    QPushButton *BtnInfo = nullptr, *BtnAnnulla = nullptr, *BtnPrior = nullptr, *BtnNext = nullptr, *BtnFine = nullptr;
};

// A line and the button row at the end of `layout`: "I&nformazioni" apart, then "Annulla",
// "< &Indietro", "&Avanti >" and "&Fine"; going back and finishing start disabled.
WizardButtons AddWizardButtons(QWidget* wizard, QBoxLayout* layout);
// The same, each button into the wizard's own member.
void AddWizardButtons(QWidget* wizard, QBoxLayout* layout, QPushButton*& info, QPushButton*& cancel, QPushButton*& prior,
                      QPushButton*& next, QPushButton*& finish);
// A page named `name` of `pages` that `content` fills edge to edge.
QWidget* NewWizardFramePage(QWidget* pages, const char* name, QWidget* content);
// The captions of the row in the language now loaded.
void RetranslateWizardButtons(const WizardButtons& buttons);

// The pages a wizard went through, so that "< &Indietro" walks them back; `back` tells the page
// entered whether it was reached going back, so that it undoes what leaving it made.
struct WizardPath {
    QList<int> history;
    bool back = false;

    // From the page shown to `page`.
    void forward(QStackedWidget* pages, int page);
    // To the page before; false when there is none.
    bool stepBack(QStackedWidget* pages);
    void restart()
    {
        history.clear();
        back = false;
    }
};

// The frame every movement wizard stands on: its pages, its button row, the path walked over the
// pages and the order of a run (shown once, ended once, started again when cyclic). The wizard itself
// says what each page and button does.
class TMovementWizard : public QDialog {
public:
    // Named `name`, without border icons: the run ends through its own buttons.
    TMovementWizard(QWidget* parent, const char* name);

    int CurrentPage() const;
    const QList<int>& History() const { return m_path.history; }
    bool BackFlag() const { return m_path.back; }
    bool Cyclic() const { return m_cyclic; }

    virtual void UpdateButtons() = 0;
    virtual void PageChange() = 0;
    // The show handler, run once at the first show.
    virtual void FormShow() = 0;

    // "&Avanti >": what leaving the page shown makes (nextFrom), then the buttons of the page reached.
    void BtnNextClick();
    // "< &Indietro": back along the path; the page left first gives back what it took (leaveBackwards).
    void BtnPriorClick();
    // "Annulla": what the run made on the page shown goes (cancelOn), then the run ends.
    void BtnAnnullaClick();
    // "&Fine": what ends the run (finishRun); a cyclic run then starts again (nextRun).
    void BtnFineClick();

    // Closing runs the clean-up of the run (closeRun) once, whatever closed the form.
    void done(int result) override;

    QStackedWidget* WizardPages = nullptr;
    QPushButton *BtnInfo = nullptr, *BtnAnnulla = nullptr, *BtnPrior = nullptr, *BtnNext = nullptr, *BtnFine = nullptr;
    // the first page's picture, its title and language frame
    QLabel *Image1 = nullptr, *fcLabel10 = nullptr;
    forms::TFrmFramLang* FrmFramLang1 = nullptr;

protected:
    virtual void retranslateUi() = 0;
    virtual void nextFrom(int page) = 0;
    virtual void leaveBackwards(int page);
    virtual void cancelOn(int page) = 0;
    virtual bool finishAllowed() const;
    // False keeps the run where it is.
    virtual bool finishRun() = 0;
    virtual void nextRun() = 0;
    virtual void closeRun(int result);

    // Esc is "Annulla", and only while it is allowed.
    void reject() override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

    // The run of the shown form: through `driver` in place of the modal loop when one is given (the
    // tests), modally otherwise. A driver that leaves the form open has it closed with its answer.
    void runShown(const std::function<int()>& driver);

    // The first page offering one group of kinds (NewWizardKindPage), its intro and kinds named
    // `introName` and `kindsName`.
    QWidget* addKindPage(const char* introName, const char* kindsName, QLabel*& intro, controls::TCVRadioGroup*& kinds);
    // The captions the form's layout set and those of the button row, in the language now loaded.
    void retranslateFrame();
    // The four buttons of the row to their handlers.
    void connectWizardButtons();
    void goTo(int page);
    void goForward(int page);

    WizardPath m_path;
    bool m_cyclic = false;
    bool m_shown = false;
    bool m_closed = false;
};

// The wizard `W` on `Base` with the tests' way in: a driver that runs the shown form in place of the
// modal loop.
template <class W, class Base = TMovementWizard>
class TMovementWizardOf : public Base {
public:
    using Base::Base;
    using Driver = std::function<int(W&)>;
    // Returns the previous one.
    static Driver SetDriver(Driver driver)
    {
        std::swap(s_driver, driver);
        return driver;
    }

protected:
    void run()
    {
        this->runShown(s_driver ? std::function<int()>([this] { return s_driver(static_cast<W&>(*this)); }) : std::function<int()>());
    }

private:
    static inline Driver s_driver;
};

// The year a new movement of the wizard starts in: the one the management form chose, else the
// working date's.
QString WizardYear(const QString& chosen);

// The side picture, `width` x `height`.
QLabel* NewWizardPicture(QWidget* parent, const char* name, int width, int height);

// The first page of a wizard that offers one group of kinds: the side picture (Image1) with the title
// written upwards beside it (fcLabel10), the language frame at the top right (FrmFramLang1), then the
// intro and the kinds under it.
struct WizardKindPage {
    QWidget* page = nullptr;
    QLabel *Image1 = nullptr, *fcLabel10 = nullptr, *intro = nullptr;
    forms::TFrmFramLang* FrmFramLang1 = nullptr;
    controls::TCVRadioGroup* kinds = nullptr;
};
WizardKindPage NewWizardKindPage(QWidget* pages, const char* introName, const char* kindsName);

// The number a header proposes: `function` of `package` with the year gives the year's next number
// into `number` and the server's date, which when it is not the date shown warns that the working
// date differs from today (under `caption`). False when the call failed.
bool ProposeMovementNumber(TCVStoredProc* proc, const char* package, const char* function, const QString& year,
                           const controls::TCVDBDateTime* date, controls::TCVEdit* number, const QString& caption);

} // namespace corvan::movements
