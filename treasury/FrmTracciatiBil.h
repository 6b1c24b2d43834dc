#pragma once
// TFormTracciatiBil (TRACBIL): the budget items file and the budget amounts file of a year for the
// treasurer, for the competence, the residues or both. The server stages the records of each file
// checked; the form writes each to its folder, replacing a file of the same name.

#include "treasury/FrmTracciatiCommon.h"

#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;

namespace corvan::controls {
class TCVEdit;
class TCVRadioGroup;
class TCVStatusBar;
}

namespace corvan::treasury {

class TFormTracciatiBil : public tracciati::TFormTracciatiBase {
    Q_OBJECT
public:
    explicit TFormTracciatiBil(QWidget* parent = nullptr);

    static void ShowForm(const QString& caption, const QString& user, const QString& rights);

    void FormShow() override;
    // Stages and writes the files checked; true when at least one was written.
    bool Esegui();
    // Each check box enables its own folder and file.
    void AbilitaTracciati();

    // Tests run the form through a driver in place of the modal loop; returns the previous one.
    using Driver = std::function<void(TFormTracciatiBil&)>;
    static Driver SetDriver(Driver driver);

    QLabel* LblTitolo = nullptr;
    controls::TCVEdit* EdtEsercizio = nullptr;
    controls::TCVRadioGroup* RGParte = nullptr;
    QCheckBox *CBVoci = nullptr, *CBImporti = nullptr;
    controls::TCVEdit *EdtDirVoci = nullptr, *EdtFileVoci = nullptr, *EdtDirImporti = nullptr, *EdtFileImporti = nullptr;
    QPushButton *BtnDirVoci = nullptr, *BtnDirImporti = nullptr;
    QPushButton *BtnEsegui = nullptr, *BtnEsci = nullptr;
    controls::TCVStatusBar* StatusBar = nullptr;
};

} // namespace corvan::treasury
