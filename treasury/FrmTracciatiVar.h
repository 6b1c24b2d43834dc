#pragma once
// TFormTracciatiVar (TRACVARBIL): the budget variations file for the treasurer. The user chooses a
// year among those with variations and a range of their numbers; the server stages the records of the
// range, the form writes them to the file chosen (asking before it replaces one) and opens it. The
// session's staged lines are cleared when the form closes.

#include "treasury/FrmTracciatiCommon.h"

#include <functional>

class QComboBox;
class QLabel;
class QPushButton;

namespace corvan {
class TCVOraQuery;
class TDataSource;
namespace controls {
class TCVEdit;
}
}

namespace corvan::treasury {

class TFormTracciatiVar : public tracciati::TFormTracciatiBase {
    Q_OBJECT
public:
    explicit TFormTracciatiVar(QWidget* parent = nullptr);
    ~TFormTracciatiVar() override;

    static void ShowForm(const QString& caption, const QString& user);

    void FormShow() override;
    // The variations of the year chosen, the first and the last number proposed.
    void CambiaEsercizio();
    // The check of the range, the file, the staging and the write; true when the file was written.
    bool Conferma();

    // Tests run the form through a driver in place of the modal loop; returns the previous one.
    using Driver = std::function<void(TFormTracciatiVar&)>;
    static Driver SetDriver(Driver driver);
    // The file chosen in the save dialog, which proposes `proposed`; "" when cancelled.
    using FileChooser = std::function<QString(QWidget* parent, const QString& proposed)>;
    static FileChooser SetFileChooser(FileChooser chooser);

    QLabel* LblTitolo = nullptr;
    QComboBox* CBEsercizio = nullptr;
    controls::TCVEdit *EdtDa = nullptr, *EdtA = nullptr;
    QPushButton *LblDa = nullptr, *LblA = nullptr;
    QPushButton *BtnConferma = nullptr, *BtnAnnulla = nullptr;
    TCVOraQuery *QEsercizi = nullptr, *QVariazioni = nullptr;
    TDataSource* DSVariazioni = nullptr;

    // Closing by any route clears the session's staged lines.
    void done(int result) override;

private:
    void lookUp(controls::TCVEdit* edit);
    void closeData();

    bool m_closed = false;
};

} // namespace corvan::treasury
