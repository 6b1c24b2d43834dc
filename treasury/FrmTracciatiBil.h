#pragma once
// TFormTracciatiBil (TRACBIL): the budget items file and the budget amounts file of a year for the
// treasurer, for the competence, the residues or both. The server stages the records of each file
// checked; the form writes each to its folder, replacing a file of the same name.

#include <QDialog>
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

class TFormTracciatiBil : public QDialog {
    Q_OBJECT
public:
    explicit TFormTracciatiBil(QWidget* parent = nullptr);

    static void ShowForm(const QString& caption, const QString& user, const QString& rights);

    void Setup(const QString& caption, const QString& user, const QString& rights);
    void FormShow();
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

protected:
    void retranslateUi();
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QString m_caption, m_user, m_rights;
    bool m_shown = false;
};

} // namespace corvan::treasury
