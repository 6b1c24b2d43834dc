#pragma once
// The definitions of the report catalogue: copying a definition (models are only copied), changing
// its code, description and menu links, and rearranging its columns into groups, details and
// available columns. Every write is a call of "PkStampePers".

#include "print/catalogue/DefRepLayout.h"

#include <QDialog>
#include <functional>
#include <vector>

class QAction;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace corvan::controls {
class TCVStatusBar;
}

namespace corvan {

class TFormDefRep : public QDialog {
    Q_OBJECT
public:
    enum class Mode { Ricerca, Inserimento, Modifica };

    // sizeMode "N": centred, at most 560 pixels high; any other value: maximised.
    static void ShowForm(const QString& caption, const QString& sizeMode);

    explicit TFormDefRep(const QString& caption, QWidget* parent = nullptr);

    struct Row {
        QString code, description, notSql, type, folder, collMenu;
    };
    const std::vector<Row>& Rows() const { return m_rows; }
    int CurrentRow() const;
    Mode CurrentMode() const { return m_mode; }
    QString ModeText() const;
    const catalogue::LayoutDefinizione& Layout() const { return m_layout; }
    QString CollMenu() const { return m_collMenu; }
    // The menu-link dialog; tests give their own (result 1: the list was changed to the answer).
    static void SetCollMenuDialog(std::function<int(QString& list)> dialog);

    // --- first tab
    void DuplicaClick();
    void ModificaClick();
    void CancellaClick();
    void ConfermaClick();
    void AbbandonaClick();
    void VisibilitaClick();
    void AggiornaClick();
    void StampaClick();
    bool Locate(const QString& code);
    // --- second tab
    bool ShowLayoutTab();
    void AggiungiGruppo();
    void AggiungiDettaglio();
    void EliminaGruppo();
    void EliminaDettaglio();
    void SpostaGruppo(int delta);
    void SpostaDettaglio(int delta);
    // Sets an editable cell of a layout grid (grid 0 groups, 1 details, 2 available) as the user would.
    void SetLayoutCell(int grid, int row, int column, const QString& text);

    QTabWidget* PageControl = nullptr;
    QTableWidget* GridReports = nullptr;
    QLineEdit* EdtCodice = nullptr;
    QLineEdit* EdtDescrizione = nullptr;
    QPushButton *BtnDuplica = nullptr, *BtnModifica = nullptr, *BtnCancella = nullptr, *BtnConferma = nullptr,
                *BtnAbbandona = nullptr, *BtnVisibilita = nullptr, *BtnAggiorna = nullptr, *BtnStampa = nullptr;
    QPushButton *BtnPrimo = nullptr, *BtnPrec = nullptr, *BtnSucc = nullptr, *BtnUltimo = nullptr;
    QPushButton* BtnEsci = nullptr;
    QAction *MnuDuplica = nullptr, *MnuModifica = nullptr, *MnuCancella = nullptr, *MnuConferma = nullptr, *MnuAbbandona = nullptr;
    QTableWidget *GridGruppi = nullptr, *GridDettagli = nullptr, *GridDisponibili = nullptr;
    QPushButton *BtnAddGruppo = nullptr, *BtnDelGruppo = nullptr, *BtnUpGruppo = nullptr, *BtnDownGruppo = nullptr;
    QPushButton *BtnAddDettaglio = nullptr, *BtnDelDettaglio = nullptr, *BtnUpDettaglio = nullptr, *BtnDownDettaglio = nullptr;
    controls::TCVStatusBar* StatusBar = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool loadRows();
    void fillGrid();
    void rowChanged();
    void setMode(Mode m);
    void updateControls();
    bool protectedRow(int row) const;
    bool onLayoutTab() const;
    void parseCurrent();
    void drawLayout();
    void readGrids();
    void drawGrid(QTableWidget* grid, const std::vector<catalogue::TElementi>& elements, catalogue::RuoloElemento role);
    bool confermaLayout();
    bool sendUpd(const QString& code, const QString& old, const QString& des, const QString& text);
    void sortBy(int column);

    std::vector<Row> m_rows;
    Mode m_mode = Mode::Ricerca;
    QString m_source, m_oldCode, m_collMenu;
    catalogue::LayoutDefinizione m_layout;
    bool m_drawing = false;
    int m_lastTab = 0;
protected:
    // Sets the captions again in the language now loaded (also on a language change).
    virtual void retranslateUi();
    void changeEvent(QEvent* event) override;
};

} // namespace corvan
