#pragma once
// TFormDlgModPagamenti ("Gestione Modalità Pagamento"): inserts or modifies one payment method of a
// creditor: bank coordinates, postal account, payees, or the credit assigned to another creditor.
// Every write is a stored call of PkGestServ; the check characters are computed there too.

#include <QDialog>
#include <QString>
#include <QVariant>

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
class TCVStatusBar;
class TCVwwDBGrid;
}

// A bank without a nation, or of nation 1 or 144, has Italian coordinates.
bool IsDomesticNation(const QString& nationKey);
// CIN, ABI, CAB and the account padded with "0" to 12, each trimmed: "X0306909606000000012345".
QString DomesticBbanText(const QString& cin, const QString& abi, const QString& cab, const QString& account);
// Check digits as they are sent: trimmed, padded on the left with "0" to 2.
QString CheckDigitsText(const QString& digits);
// The first row of a query with bound values (empty record when none).
QSqlRecord QueryFirstRow(TCVOraSession* session, const QString& sql, const QVariantList& values);

class TFormDlgModPagamenti : public QDialog {
    Q_OBJECT
public:
    TFormDlgModPagamenti(TCVOraSession* session, TCVStoredProc* proc, QWidget* parent = nullptr);
    ~TFormDlgModPagamenti() override;

    // Shows the dialog modally: 1 confirmed (numPag holds the method written), 2 cancelled.
    static int ShowForm(TCVOraSession* session, TCVStoredProc* proc, const QString& user, const QString& rights,
                        const QString& mode, const QString& creditor, QString& numPag, QWidget* parent = nullptr);

    // What the open procedure does before showing: keeps the arguments, opens the data, loads the method.
    void Setup(const QString& user, const QString& rights, const QString& mode, const QString& creditor,
               const QString& numPag);

    const QString& Mode() const { return m_mode; }
    const QString& PayeeMode() const { return m_payeeMode; }
    const QString& NumPag() const { return m_numPag; }
    int Result() const { return m_result; }
    bool MethodWritten() const { return m_methodWritten; }
    QString Kind() const; // CODENTEPAG of the chosen type
    bool BankIsDomestic() const { return IsDomesticNation(m_nationKey); }
    QString BbanText() const;

    // --- commands
    void SelectType(const QString& idTipoPag);
    void AbiExit();
    void CabExit();
    void ClearBank();
    void ClearBranch();
    bool CalcolaCIN();
    bool CalcolaCheckDigit();
    void PayeeInsert();
    void PayeeModify();
    bool Conferma();
    void Annulla();

    TCVOraQuery* Methods() const { return m_methods; }
    TCVOraQuery* Payees() const { return m_payees; }

    QComboBox* CmbTipoPag = nullptr;
    QCheckBox* ChkDefault = nullptr;
    QGroupBox* GrpBanca = nullptr;
    QGroupBox* GrpPosta = nullptr;
    QGroupBox* GrpQuietanza = nullptr;
    QGroupBox* GrpCessione = nullptr;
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
    QPlainTextEdit* MemNote = nullptr;
    QPushButton* BtnAnnulla = nullptr;
    QPushButton* BtnConferma = nullptr;
    controls::TCVStatusBar* StatusBar = nullptr;

private:
    void buildUi();
    void showGroups();
    void clearFields();
    void fillBank(const QSqlRecord& r);
    void fillBranch(const QSqlRecord& r);
    void clearBankFields();
    void clearBranchFields();
    void findBankOfBranch();
    void loadMethod();
    void setPayeeMode(const QString& mode);
    void updateButtons();
    void updateDomesticPanel();
    void assigneeChanged();
    void filterMethods(const QString& numPag);
    void refreshLists();
    int payeeCount() const;
    QStringList methodValues(bool insert) const;
    bool insertMethod();
    bool checkTypedIban();

    TCVOraSession* m_session;
    TCVStoredProc* m_proc;
    TCVOraQuery* m_methods;
    TCVOraQuery* m_payees;
    TDataSource* m_payeesSource;
    QString m_user;
    QString m_rights;
    QString m_mode;
    QString m_payeeMode;
    QString m_creditor;
    QString m_numPag;
    QString m_bankKey;
    QString m_nationKey;
    QString m_branchKey;
    bool m_payeeSaved = false;
    bool m_methodWritten = false;
    bool m_loading = false;
    int m_result = 2;
};

} // namespace corvan
