#pragma once
// The parts every movement wizard ("Autocomposizione") is built of: the row of its five buttons under
// the pages, with their captions, and the side picture of its first page, loaded from
// "Immagini/AutoComposizione.jpg" in the program's folder (without it the frame stays empty).

class QBoxLayout;
class QLabel;
class QPushButton;
class QWidget;

namespace corvan::movements {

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
