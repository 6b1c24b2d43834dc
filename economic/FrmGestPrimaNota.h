#pragma once
// TFormGestPrimaNota (menu NOTACONTI, and "Prima Nota" of the movement and invoice forms): the journal
// entries of the current year, or those of one financial movement. It lists the entries, shows one
// with its lines and their split over the cost centres, and lets a user with the rights add manual
// entries, accruals and deferrals (through the wizard), change headers and lines and delete entries.
// Modes "VISTE" (list), "RICERCA" (one entry, read only), "INSERIMENTO", "MODIFICA"; the entry is
// locked while it is being inserted or changed. A year up to ESERCONSCHIUSO is only read.

#include "core/table/Permissions.h"
#include "economic/PrimaNotaReg.h"

#include <QDialog>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QToolBar;
class QWidget;

namespace corvan::controls {
class TCVDBDateTime;
class TCVDBLookupCombo;
class TCVEdit;
class TCVStatusBar;
class TCVwwDBGrid;
}

namespace corvan::economic {

class TDMEconomica;
class TFramePNotaCdC;

// Registers "TFormGestPrimaNota.ShowForm" with the command dispatcher.
void RegisterJournalForms();

class TFormGestPrimaNota : public QDialog {
    Q_OBJECT
public:
    // allEntries: from the menu (the year's entries); else the entries of the source movement of the
    // kind (2 assessment, 3 collection order, 4 commitment, 6 payment order, 8 invoice).
    static void ShowForm(const QString& caption, const QString& user, const QString& rights, bool allEntries, const QString& sourceId,
                         int sourceKind);

    TFormGestPrimaNota(TDMEconomica* dm, const QString& caption, const QString& user, const QString& rights, bool allEntries,
                       const QString& sourceId, int sourceKind, QWidget* parent = nullptr);
    ~TFormGestPrimaNota() override;

    // Tests run the form through a driver in place of the modal loop; returns the previous one.
    using Driver = std::function<int(TFormGestPrimaNota&)>;
    static Driver SetDriver(Driver driver);

    void FormShow();
    const QString& Mode() const { return m_mode; }
    const QString& RightsInForce() const { return m_rightsText; }
    const TReg& Reg() const { return m_reg; }
    // The year chosen in the combo: the list's filter and the rights that year allows.
    void SelectYear(const QString& year);
    void ApplicaRicerca();
    void RimuoviFiltro(bool down);

    // --- commands
    void Visualizza();
    void Inserimento();
    void Modifica();
    void ModificaTestata();
    void Cancella();
    void Abbandona();
    bool Conferma();
    void InserisciDettaglio();
    void ModificaDettaglio();
    void CancellaDettaglio();
    void Dettagli();
    void Totals();
    // Closing: in "INSERIMENTO" or "MODIFICA" after asking; the entry let go, or dropped without lines.
    void done(int result) override;

    // --- widgets
    QToolBar* ToolBar = nullptr;
    QAction *BtnEsci = nullptr, *BtnPrimo = nullptr, *BtnPrec = nullptr, *BtnSucc = nullptr, *BtnUltimo = nullptr, *BtnRimuoviFiltro = nullptr;
    QStackedWidget* PageControl = nullptr;
    QWidget *TabLista = nullptr, *TabDettaglio = nullptr;
    controls::TCVDBLookupCombo *DBLKEser = nullptr, *DBLKMovimento = nullptr;
    controls::TCVEdit* EdtNumReg = nullptr;
    controls::TCVDBDateTime *DtpDa = nullptr, *DtpA = nullptr;
    QPushButton* BtnApplicaRicerca = nullptr;
    controls::TCVwwDBGrid *DBGridMov = nullptr, *DBGridDett = nullptr;
    QLabel *LblEser = nullptr, *LblNumReg = nullptr, *LblDataReg = nullptr, *LblMovimento = nullptr, *LblTipo = nullptr, *LblPeriodo = nullptr,
           *LblMetodo = nullptr;
    QLabel *LblMastro = nullptr, *LblConto = nullptr, *LblSottoConto = nullptr, *LblDesMastro = nullptr, *LblDesConto = nullptr,
           *LblDesSottoConto = nullptr, *LblDare = nullptr, *LblAvere = nullptr;
    QLabel *LblTotDare = nullptr, *LblTotAvere = nullptr, *LblSbilancio = nullptr;
    QPushButton *BtnDettagli = nullptr, *BtnInsDett = nullptr, *BtnModDett = nullptr, *BtnCancDett = nullptr, *BtnModTestata = nullptr;
    QTabWidget* PCCentri = nullptr;
    TFramePNotaCdC *FramePNotaCdC1 = nullptr, *FramePNotaCdC2 = nullptr;
    QPushButton *BtnCancella = nullptr, *BtnAbbandona = nullptr, *BtnConferma = nullptr, *BtnInserimento = nullptr, *BtnModifica = nullptr,
                *BtnVisualizza = nullptr;
    controls::TCVStatusBar* StatusBar = nullptr;

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void retranslateUi();
    QWidget* buildList();
    QWidget* buildEntry();
    void setMode(const QString& mode);
    void updateButtons();
    void showEntry();
    void showLine();
    bool call(const char* function, QStringList& args, const char* package = "pkEcon");
    bool lock();
    bool releaseOrDrop();
    void reloadReg();
    void refreshLines();
    void openList();
    QString listCondition(QList<std::pair<QString, QVariant>>& params) const;
    bool hasLines() const;
    QString caption() const { return m_caption; }

    TDMEconomica* m_dm;
    QString m_caption, m_user, m_givenRights, m_rightsText;
    table::TRights m_rights;
    bool m_allEntries;
    QString m_sourceId;
    int m_kind;
    QString m_mode;
    QString m_schema, m_closedYear, m_year;
    QString m_movementSql;
    bool m_noYearOption = false;
    TReg m_reg;
    bool m_closing = false;
};

} // namespace corvan::economic
