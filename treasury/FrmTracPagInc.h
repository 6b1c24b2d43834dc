#pragma once
// TFormTracPagInc (menu TRACCPAGINC): the treasurer's return file of payments and collections. Its
// lines are staged one by one (kind X); once every line is staged the server books them as payments
// of payment orders and collections of collection orders ("Contabilizza"), under its lock of the
// return table, and the two grids show what was booked and what was not, with the reason. The
// staged lines can be given up ("Annulla Importazione"); closing lets the server clear them.

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace corvan {
class TCVOraQuery;
class TDataSource;
namespace controls {
class TCVStatusBar;
class TCVwwDBGrid;
}
}

namespace corvan::treasury {

class TFormTracPagInc : public QDialog {
    Q_OBJECT
public:
    // The menu's open procedure (no arguments).
    static void ShowForm();

    explicit TFormTracPagInc(QWidget* parent = nullptr);
    ~TFormTracPagInc() override;

    // The browse button: the chosen file's name into the edit.
    void Sfoglia();
    // Stages the file's lines; true when every line was staged.
    bool Importa();
    // Locks the return table and books the staged lines; true when booked.
    bool Contabilizza();
    // Removes the staged lines; true when they are gone.
    bool AnnullaImportazione();
    // Writes a result grid to its file ("Mov_Contab" or "Mov_NonContab", .html or .slk); the path, or
    // empty when nothing was written.
    QString Esporta(bool booked, bool excel);

    bool Imported() const { return m_imported; }
    bool Booked() const { return m_booked; }

    // Tests run the form through a driver in place of the modal loop and choose the file in place of
    // the dialog; each returns the previous one.
    using Driver = std::function<void(TFormTracPagInc&)>;
    static Driver SetDriver(Driver driver);
    using FileChooser = std::function<QString(QWidget* parent)>;
    static FileChooser SetFileChooser(FileChooser chooser);

    QLabel* LblTitolo = nullptr;
    QLineEdit* EdtNomeFile = nullptr;
    QToolButton* BtnSfoglia = nullptr;
    QPushButton *BtnImporta = nullptr, *BtnContabilizza = nullptr, *BtnAnnullaImportazione = nullptr, *BtnAnnulla = nullptr,
                *BtnChiudi = nullptr;
    QPushButton *BtnHtmlContab = nullptr, *BtnExcelContab = nullptr, *BtnHtmlNonContab = nullptr, *BtnExcelNonContab = nullptr;
    TCVOraQuery *QContab = nullptr, *QNonContab = nullptr;
    TDataSource *DSContab = nullptr, *DSNonContab = nullptr;
    controls::TCVwwDBGrid *DBGridContab = nullptr, *DBGridNonContab = nullptr;
    controls::TCVStatusBar* StatusBar = nullptr;

public slots:
    void reject() override;

protected:
    void retranslateUi();
    void changeEvent(QEvent* event) override;
    void done(int result) override;

private:
    void applyState();
    void showResults(TCVOraQuery* query);

    bool m_imported = false; // lines are staged
    bool m_complete = false; // every line of the file was
    bool m_booked = false;
    bool m_busy = false; // staging: the form stays open meanwhile
    bool m_closed = false;
};

} // namespace corvan::treasury
