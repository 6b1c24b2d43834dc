#pragma once
// TFormBanche: the table of banks (page "Banche") and of their branches (page "Agenzie"), kept through
// the entity "BancAgenz" of pkGestServ; the first argument of each call says which kind: "0" a bank,
// "1" a branch.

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
    QLineEdit* EdtIdCitta = nullptr;
    QPushButton* BtnInserimento = nullptr;
    QPushButton* BtnModifica = nullptr;
    QPushButton* BtnCancella = nullptr;
    QPushButton* BtnAbbandona = nullptr;
    QPushButton* BtnConferma = nullptr;
    controls::TCVStatusBar* StatusBar = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QString kindText() const { return OnBranches() ? QStringLiteral("1") : QStringLiteral("0"); }
    QString currentBank() const;
    QString currentBranch() const;
    QString nationKey() const;
    bool abiAllowed() const;
    void clearEdits();
    void updateControls();
    bool mandatoryFilled();

    TCVOraSession* m_session;
    TCVStoredProc* m_proc;
    TCVOraQuery* m_banks;
    TCVOraQuery* m_branches;
    TDataSource* m_banksSource;
    TDataSource* m_branchesSource;
    QString m_caption;
    QString m_rights;
    QString m_mode = QStringLiteral("RICERCA");
};

} // namespace corvan
