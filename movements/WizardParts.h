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

// The frame every movement wizard stands on: its pages, its button row and the path walked over
// the pages. The wizard itself says what each page and button does.
class TMovementWizard : public QDialog {
public:
    using QDialog::QDialog;

    int CurrentPage() const;
    const QList<int>& History() const { return m_path.history; }
    bool BackFlag() const { return m_path.back; }

    virtual void UpdateButtons() = 0;
    virtual void PageChange() = 0;
    virtual void BtnNextClick() = 0;
    virtual void BtnPriorClick() = 0;
    virtual void BtnAnnullaClick() = 0;
    virtual void BtnFineClick() = 0;

    QStackedWidget* WizardPages = nullptr;
    QPushButton *BtnInfo = nullptr, *BtnAnnulla = nullptr, *BtnPrior = nullptr, *BtnNext = nullptr, *BtnFine = nullptr;

protected:
    // The four buttons of the row to their handlers.
    void connectWizardButtons();
    void goTo(int page);
    void goForward(int page);

    WizardPath m_path;
};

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
