#pragma once
// TFormImportFile (menu IMPORTQUIET, IMPORTPAGHE, IMPORTFRECCIA, IMPORTCPATR): a file received from
// outside (treasurer's receipts Q, payroll data P, payment-slip flows F, balance-sheet data A) is read
// line by line, its lines staged under the kind's letter and booked by the kind's stored function.
// Every import first clears the kind's staged lines of the session; closing clears them too.

#include <QDialog>
#include <QStringList>
#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QToolButton;
class QWidget;

namespace corvan::controls {
class TCVStatusBar;
}

namespace corvan::treasury {

class TFormImportFile : public QDialog {
    Q_OBJECT
public:
    // The menu's open procedure: the caption and the kind letter. An unknown kind opens nothing.
    static void ShowForm(const QString& caption, const QString& kind);

    explicit TFormImportFile(const QString& kind, QWidget* parent = nullptr);
    ~TFormImportFile() override;

    // True for the four kinds the form imports.
    static bool IsKnownKind(const QString& kind);

    // The browse button: the chosen file's name into the edit and its lines into the grid.
    void Sfoglia();
    // Stages the lines and books them; true when the booking succeeded.
    bool Importa();

    QString Kind() const { return m_kind; }
    QStringList Lines() const { return m_lines; }

    // Tests run the form through a driver in place of the modal loop and choose the file in place of
    // the dialog (which receives the dialog's filter); each returns the previous one.
    using Driver = std::function<void(TFormImportFile&)>;
    static Driver SetDriver(Driver driver);
    using FileChooser = std::function<QString(QWidget* parent, const QString& filter)>;
    static FileChooser SetFileChooser(FileChooser chooser);

    QLabel *LblTitolo = nullptr, *LblNomeFile = nullptr, *LblSovrascrivi = nullptr;
    QLineEdit* EdtNomeFile = nullptr;
    QToolButton* BtnSfoglia = nullptr;
    QListWidget* GrdRighe = nullptr;
    QWidget* RgSovrascrivi = nullptr;
    QRadioButton *RbSovrascriviNo = nullptr, *RbSovrascriviSi = nullptr;
    QPushButton *BtnImporta = nullptr, *BtnAnnulla = nullptr, *BtnChiudi = nullptr;
    controls::TCVStatusBar* StatusBar = nullptr;

public slots:
    void reject() override;

protected:
    void retranslateUi();
    void changeEvent(QEvent* event) override;
    void done(int result) override;

private:
    bool readLines(const QString& path);
    bool book();

    QString m_kind;
    QString m_readFrom; // the file the lines were read from
    QStringList m_lines;
    bool m_busy = false;
    bool m_closed = false;
};

void RegisterImportFileForms();

} // namespace corvan::treasury
