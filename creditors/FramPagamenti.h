#pragma once
// TFramPagamenti: the page "Dati Pagamenti" of the register. The payment methods of the subject shown
// (bank, postal account, payees, credit assigned to another creditor), with the attachment and the
// payment code of each, and their insert, change and delete under the subject's record lock. A method
// whose kind has payees is written by its first payee.

#include <QString>
#include <QVariant>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSqlRecord;

namespace corvan {
class TCVOraSession;
class TCVOraQuery;
class TCVStoredProc;
class TDataSource;
namespace controls {
class TCVwwDBGrid;
}
}

namespace corvan::creditors {

class TFramPagamenti : public QWidget {
    Q_OBJECT
public:
    TFramPagamenti(TCVOraSession* session, TCVStoredProc* proc, QWidget* parent = nullptr);
    ~TFramPagamenti() override;

    void SetUser(const QString& user, const QString& rights);
    // The subject shown (kind "C", "D" or "E") and the register's mode; loads its methods.
    void SetSubject(const QString& code, const QString& kind, const QString& name, const QString& mainMode);
    void SetMainMode(const QString& mainMode) { m_mainMode = mainMode; updateButtons(); }

    const QString& Mode() const { return m_mode; }
    const QString& PayeeMode() const { return m_payeeMode; }
    const QString& NumPag() const { return m_numPag; }
    const QString& Code() const { return m_code; }
    bool LockHeld() const { return m_locked; }
    QString Kind() const; // CODENTEPAG of the chosen type
    bool BankIsDomestic() const;
    QString BbanText() const;

    // "RICERCA" is always accepted; the others take the subject's record lock first.
    bool SetPaymentsMode(const QString& mode);

    // --- commands of the page
    bool Inserimento();
    bool Modifica();
    bool Cancella();
    bool Conferma();
    void Abbandona();
    void PayeeInsert();
    void PayeeModify();
    void SelectType(const QString& idTipoPag);
    void AbiExit();
    void CabExit();
    void ClearBank();
    void ClearBranch();
    bool CalcolaCIN();
    bool CalcolaCheckDigit();
    void AttachmentKeyTyped();
    void PaymentCodeTyped();
    // Loads the method of the current row of the methods grid.
    void LoadMethod();

    // Whether each command may be used now (the host's buttons follow them).
    bool CanInsert() const;
    bool CanModify() const;
    bool CanDelete() const;
    bool CanConfirm() const;

    TCVOraQuery* Methods() const { return m_methods; }
    TCVOraQuery* Payees() const { return m_payees; }

    QLabel* LblCodice = nullptr;
    QLabel* LblDenominazione = nullptr;
    controls::TCVwwDBGrid* GrdModPagamenti = nullptr;
    QComboBox* CmbTipoPag = nullptr;
    QCheckBox* ChkDefault = nullptr;
    QGroupBox* GrpBanca = nullptr;
    QGroupBox* GrpPosta = nullptr;
    QGroupBox* GrpQuietanza = nullptr;
    QGroupBox* GrpCessione = nullptr;
    QGroupBox* GrpAllegati = nullptr;
    QLineEdit* EdtABI = nullptr;
    QLineEdit* EdtCAB = nullptr;
    QPushButton* BtnClearBanca = nullptr;
    QPushButton* BtnClearAgenzia = nullptr;
    QLabel* LblBanca = nullptr;
    QLabel* LblAgenzia = nullptr;
    QLabel* LblIndirizzo = nullptr;
    QLabel* LblProvincia = nullptr;
    QLabel* LblNazione = nullptr;
    QLabel* LblBIC = nullptr;
    QLabel* LblIBAN = nullptr;
    QLineEdit* EdtPaese = nullptr;
    QLineEdit* EdtCheckDigit = nullptr;
    QPushButton* BtnCalcolaCheckDigit = nullptr;
    QWidget* PnlBBANItalia = nullptr;
    QLineEdit* EdtCIN = nullptr;
    QPushButton* BtnCalcolaCIN = nullptr;
    QLineEdit* EdtABICopia = nullptr;
    QLineEdit* EdtCABCopia = nullptr;
    QLineEdit* EdtConto = nullptr;
    QLineEdit* EdtBBAN = nullptr;
    QLineEdit* EdtCCPost = nullptr;
    controls::TCVwwDBGrid* GrdQuietanzanti = nullptr;
    QPushButton* BtnInsQuiet = nullptr;
    QPushButton* BtnModQuiet = nullptr;
    QLineEdit* EdtIdCredDebCC = nullptr;
    QLabel* LblDenomCC = nullptr;
    QComboBox* CmbPagCC = nullptr;
    QComboBox* CmbAllegati = nullptr;
    QLineEdit* EdtIdAllegato = nullptr;
    QComboBox* CmbVersamenti = nullptr;
    QLineEdit* EdtCodVers = nullptr;
    QPlainTextEdit* MemNote = nullptr;

signals:
    // The payments mode changed (the host follows it with its buttons and pages).
    void ModeChanged(const QString& mode);
    // A method was saved or deleted and the modes are back to "RICERCA" (this also ends the insert of
    // a new creditor).
    void Saved();
    // The first method of a new subject was abandoned: the new subject was deleted.
    void NewSubjectAbandoned();
    // The first method of a debtor widened into both kinds was abandoned.
    void WideningAbandoned();

private:
    void buildUi();
    void fillLists();
    void showGroups();
    void typeChanged();
    void clearFields();
    void fillBank(const QSqlRecord& r);
    void fillBranch(const QSqlRecord& r);
    void clearBankFields();
    void clearBranchFields();
    void findBankOfBranch();
    void setPayeeMode(const QString& mode);
    void updateButtons();
    void updateDomesticPanel();
    void assigneeChanged();
    void openMethods();
    void openPayees();
    void refreshLists();
    void locateMethod(const QString& numPag);
    int payeeCount() const;
    QStringList methodValues() const;
    bool insertMethod();
    bool deleteMethod(const QString& numPag);
    bool checkTypedIban();
    bool lockSubject();
    bool releaseSubject();
    bool editing() const;
    bool right(int n) const { return m_rights.size() >= n && m_rights.at(n - 1) == QLatin1Char('1'); }

    TCVOraSession* m_session;
    TCVStoredProc* m_proc;
    TCVOraQuery* m_methods;
    TCVOraQuery* m_payees;
    TDataSource* m_methodsSource;
    TDataSource* m_payeesSource;
    QString m_user;
    QString m_rights = QStringLiteral("11111");
    QString m_code;
    QString m_kindOfSubject;
    QString m_mainMode = QStringLiteral("RICERCA");
    QString m_mode = QStringLiteral("RICERCA");
    QString m_payeeMode = QStringLiteral("RICERCA");
    QString m_numPag;
    QString m_bankKey;
    QString m_nationKey;
    QString m_branchKey;
    bool m_locked = false;
    bool m_loading = false;
    bool m_methodWritten = false; // by the first payee of the method being inserted
};

} // namespace corvan::creditors
