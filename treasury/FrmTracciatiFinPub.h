#pragma once
// TFormTracciatiFinPub (TRACFINPUB): the public-finance data file of a year: the forecast, the closing
// report or the final account, the last two at a reference date. The server stages the records; the
// form writes them to the folder and file given, replacing a file of the same name.

#include "treasury/FrmTracciatiCommon.h"

#include <functional>

class QLabel;
class QPushButton;

namespace corvan::controls {
class TCVEdit;
class TCVRadioGroup;
class TCVStatusBar;
}

namespace corvan::treasury {

class TFormTracciatiFinPub : public tracciati::TFormTracciatiBase {
    Q_OBJECT
public:
    explicit TFormTracciatiFinPub(QWidget* parent = nullptr);

    static void ShowForm(const QString& caption, const QString& user, const QString& rights);

    void FormShow() override;
    // The reference date shows for the closing report and the final account only.
    void TipoChange();
    // Stages and writes the file; true when it was written.
    bool Esegui();

    // Tests run the form through a driver in place of the modal loop; returns the previous one.
    using Driver = std::function<void(TFormTracciatiFinPub&)>;
    static Driver SetDriver(Driver driver);

    QLabel* LblTitolo = nullptr;
    controls::TCVEdit* EdtEsercizio = nullptr;
    controls::TCVRadioGroup* RGTipo = nullptr;
    QLabel* LblData = nullptr;
    controls::TCVEdit* EdtData = nullptr;
    controls::TCVEdit *EdtCartella = nullptr, *EdtFile = nullptr;
    QPushButton *BtnCartella = nullptr, *BtnEsegui = nullptr, *BtnEsci = nullptr;
    controls::TCVStatusBar* StatusBar = nullptr;
};

} // namespace corvan::treasury
