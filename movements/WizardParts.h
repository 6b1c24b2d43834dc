#pragma once
// The parts every movement wizard ("Autocomposizione") is built of: the row of its five buttons under
// the pages, with their captions, the side picture of its first page, loaded from
// "Immagini/AutoComposizione.jpg" in the program's folder (without it the frame stays empty), and
// the title written upwards beside it.

#include <QLabel>

class QBoxLayout;
class QPushButton;
class QWidget;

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
// The captions of the row in the language now loaded.
void RetranslateWizardButtons(const WizardButtons& buttons);

// The side picture, `width` x `height`.
QLabel* NewWizardPicture(QWidget* parent, const char* name, int width, int height);

} // namespace corvan::movements
