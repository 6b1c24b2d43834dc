#pragma once
// TFormBanche: the table of banks (page "Banche") and of their branches (page "Agenzie"), kept through
// the entity "BancAgenz" of pkGestServ; the first argument of each call says which kind: "0" a bank,
// "1" a branch. TFormDlgBanca: the same editing as a small dialog without visible lists, opened from
// the register form.

#include <QDialog>
#include <QString>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace corvan {
class TCVOraSession;
class TCVOraQuery;
class TCVStoredProc;
class TDataSource;
namespace controls {
class TCVStatusBar;
class TCVwwDBGrid;
}

class TFormBanche : public QDialog {
    Q_OBJECT
public:
    TFormBanche(TCVOraSession* session, TCVStoredProc* proc, QWidget* parent = nullptr);
    ~TFormBanche() override;

    static void ShowForm(TCVOraSession* session, TCVStoredProc* proc, const QString& caption, const QString& user,
                         const QString& rights, QWidget* parent = nullptr);
    void Setup(const QString& caption, const QString& user, const QString& rights);

    const QString& Mode() const { return m_mode; }
    bool OnBranches() const;
    void ShowBranches(bool on);
    bool SetMode(const QString& mode);

    void Inserimento();
    bool Modifica();
    bool Conferma();
    bool Abbandona();
    bool Cancella();
    void LoadRecord();
    bool CloseForm();
    // "Trova" (and "Conferma" in "RICERCA"): the find-and-filter form over the list of the page; true
    // when a row was chosen.
    bool Trova();
    // Leaving the postcode, municipality or province edit of a branch: the municipality is looked up.
    void CityExit(QLineEdit* left);
    // The link "Comune": the find-and-filter form over the municipalities.
    bool ChooseCity();
    // Whether the branch's province must be filled (an Italian municipality).
    bool ProvinceMandatory() const { return m_provinceMandatory; }

    TCVOraQuery* Banks() const { return m_banks; }
    TCVOraQuery* Branches() const { return m_branches; }

    QTabWidget* Pages = nullptr;
    controls::TCVwwDBGrid* GrdBanche = nullptr;
    controls::TCVwwDBGrid* GrdAgenzie = nullptr;
    QLineEdit* EdtABI = nullptr;
    QLineEdit* EdtDesBanca = nullptr;
    QComboBox* CmbNazione = nullptr;
    QLineEdit* EdtCAB = nullptr;
    QLineEdit* EdtDesAgenzia = nullptr;
    QLineEdit* EdtBIC = nullptr;
    QLineEdit* EdtIndirizzo = nullptr;
    QLineEdit* EdtCAP = nullptr;
    QLineEdit* EdtComune = nullptr;
    QLineEdit* EdtProvincia = nullptr;
    QLineEdit* EdtIdCitta = nullptr;    // hidden: key of the municipality
    QLineEdit* EdtIndEstero = nullptr;  // hidden: "S" for a foreign municipality
    QPushButton* LnkComune = nullptr;
    QPushButton* LnkBic = nullptr;
    QPushButton* BtnTrova = nullptr;
    QPushButton* BtnInserimento = nullptr;
    QPushButton* BtnModifica = nullptr;
    QPushButton* BtnCancella = nullptr;
    QPushButton* BtnAbbandona = nullptr;
    QPushButton* BtnConferma = nullptr;
    QPushButton* BtnPrimo = nullptr;
    QPushButton* BtnPrecedente = nullptr;
    QPushButton* BtnSuccessivo = nullptr;
    QPushButton* BtnUltimo = nullptr;
    QPushButton* BtnAggiorna = nullptr;
    QPushButton* BtnStampa = nullptr;
    QPushButton* BtnEsci = nullptr;
    controls::TCVStatusBar* StatusBar = nullptr;

    // Esc closes as "Esci" does: asking while editing, and giving the lock back.
    void reject() override { close(); }

protected:
    // dialog: the register's smaller variant (TFormDlgBanca).
    TFormBanche(TCVOraSession* session, TCVStoredProc* proc, QWidget* parent, bool dialog);
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool abiExists(const QString& abi) const;
    bool releaseLock();
    TDataSource* citiesSource();

    bool m_dialog = false;

private:
    QString kindText() const { return OnBranches() ? QStringLiteral("1") : QStringLiteral("0"); }
    QString currentBank() const;
    QString currentBranch() const;
    QString nationKey() const;
    bool abiAllowed() const;
    void clearEdits();
    void updateControls();
    bool mandatoryFilled();
    void setProvinceMandatoryFromCity();

    TCVOraSession* m_session;
    TCVStoredProc* m_proc;
    TCVOraQuery* m_banks;
    TCVOraQuery* m_branches;
    TDataSource* m_banksSource;
    TDataSource* m_branchesSource;
    TCVOraQuery* m_cities = nullptr;
    TDataSource* m_citiesSource = nullptr;
    QString m_user;
    bool m_provinceMandatory = false;
    QString m_caption;
    QString m_rights;
    QString m_mode = QStringLiteral("RICERCA");
protected:
    // Sets the captions again in the language now loaded (also on a language change).
    virtual void retranslateUi();
    void changeEvent(QEvent* event) override;
};

class TFormDlgBanca : public TFormBanche {
    Q_OBJECT
public:
    TFormDlgBanca(TCVOraSession* session, TCVStoredProc* proc, QWidget* parent = nullptr);

    static void ShowForm(TCVOraSession* session, TCVStoredProc* proc, const QString& caption, const QString& user,
                         const QString& rights, QWidget* parent = nullptr);

    // Leaving the ABI edit in "RICERCA": a known code brings its bank and branches.
    void AbiExit();
    // Leaving the CAB edit in "RICERCA": a known code brings its branch.
    void CabExit();
    // "Annulla": the lock of "MODIFICA" goes back; "RICERCA" with the edits emptied in every case.
    bool Annulla() { return Abbandona(); }
};

} // namespace corvan
