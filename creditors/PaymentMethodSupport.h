#pragma once
// The editor of one payment method, shared by the register's payments page and the payment-method
// dialog: the fields of each payment kind, the bank and branch look-ups, the check characters, the
// checks on the typed IBAN and the stored calls that write a method. The host keeps its own modes,
// lists and buttons; it builds these fields inside itself and wires their signals to these commands.

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QVariant>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QObject;
class QPlainTextEdit;
class QPushButton;
class QSqlQuery;
class QSqlRecord;
class QVBoxLayout;
class QWidget;

namespace corvan {
class TCVOraSession;
class TCVOraQuery;
class TCVStoredProc;
class TDataSource;
namespace controls {
class TCVMemo;
class TCVwwDBGrid;
}
namespace creditors {
class TFramCredDeb;
}

// A bank without a nation, or of nation 1 or 144, has Italian coordinates.
bool IsDomesticNation(const QString& nationKey);
// CIN, ABI, CAB and the account padded with "0" to 12, each trimmed: "X0306909606000000012345".
QString DomesticBbanText(const QString& cin, const QString& abi, const QString& cab, const QString& account);
// Check digits as they are sent: trimmed, padded on the left with "0" to 2.
QString CheckDigitsText(const QString& digits);
// The four version columns of a language value (base, "__1", "__2", "__3") from column `first` of the
// query's row, joined as the views join them.
QString JoinedVersions(const QSqlQuery& query, int first);
// The first row of a query with bound values (empty record when none).
QSqlRecord QueryFirstRow(TCVOraSession* session, const QString& sql, const QVariantList& values);

// A named line edit, with an optional length, validating pattern and upper-casing of what is typed.
QLineEdit* NamedEdit(QWidget* parent, const QString& name, int maxLength, const QString& pattern = QString(),
                     bool upper = false);
QLabel* NamedLabel(QWidget* parent, const QString& name);
QPushButton* NamedButton(QWidget* parent, const QString& name, const QString& text);

class TPaymentMethodEditor {
    Q_DECLARE_TR_FUNCTIONS(corvan::TPaymentMethodEditor)

public:
    QString Kind() const; // CODENTEPAG of the chosen type
    bool BankIsDomestic() const { return IsDomesticNation(m_nationKey); }
    QString BbanText() const;

    void AbiExit();
    void CabExit();
    void ClearBank();
    void ClearBranch();
    bool CalcolaCIN();
    bool CalcolaCheckDigit();
    // The links "Banca" and "Agenzia": the find-and-filter form over the banks, or over the branches of
    // the bank held; the row chosen becomes the bank or branch held. They do nothing while the bank
    // fields cannot be edited. True when a row was chosen.
    bool LnkBancaClick();
    bool LnkAgenziaClick();

    // The first field that a method of the chosen type cannot be saved without (null when none):
    // the type, the branch of a bank, the account of a domestic bank, the postal account.
    QWidget* MissingField() const;
    // While a method is typed its mandatory fields are marked (by the type chosen).
    void SetEditing(bool editing);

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
    QPushButton* LnkBanca = nullptr;
    QPushButton* LnkAgenzia = nullptr;
    // Hidden: the keys of the bank and branch, as the look-ups write them back.
    QLineEdit* EdtIdrBanca = nullptr;
    QLineEdit* EdtIdrAgenzia = nullptr;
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
    // The assignee of the credit and which of its methods: the creditor picker (search by name,
    // look-up, the methods of the creditor chosen).
    creditors::TFramCredDeb* FramCredDebCC = nullptr;
    // The assignee's code and method as they are sent (empty when none).
    QString AssigneeCode() const;
    QString AssigneeMethod() const;
    controls::TCVMemo* MemNote = nullptr;

protected:
    // caption: the title of the messages shown by the commands.
    TPaymentMethodEditor(TCVOraSession* session, TCVStoredProc* proc, const QString& caption);
    ~TPaymentMethodEditor() = default;
    TPaymentMethodEditor(const TPaymentMethodEditor&) = delete;
    TPaymentMethodEditor& operator=(const TPaymentMethodEditor&) = delete;

    // The type row and the groups of the kinds (bank, post, payees, assignment), added to lay.
    void buildMethodGroups(QWidget* host, QVBoxLayout* lay, TDataSource* payees);
    // Wires the bank fields and the check-character buttons to their commands (context: the host).
    void connectBankCommands(QObject* context);
    // The notes group, added to lay.
    void buildNotes(QWidget* host, QVBoxLayout* lay);
    // The blank item and the payment types; each item holds {IDTIPOPAG, CODENTEPAG}.
    void fillTypes();
    // Chooses the type of that id; false (and nothing changed) when it is not listed.
    bool selectListedType(const QString& idTipoPag);
    // Shows the group of the chosen kind only.
    void showKindGroups();
    // Empties the fields of every kind and forgets the bank and branch.
    void clearMethodFields();
    void fillBank(const QSqlRecord& r);
    void fillBranch(const QSqlRecord& r);
    void clearBankFields();
    void clearBranchFields();
    void findBankOfBranch();
    void updateDomesticPanel();
    // The stored fields of the current row of methods (the type is chosen by the host first).
    void loadMethodFields(TCVOraQuery* methods);
    // The assignee's fields may be changed only when editable; its method only once one is chosen.
    void enableAssignee(bool editable);
    // The values of a method as the insert and update calls take them, after the subject (and number).
    QStringList methodValues(const QString& attachment, const QString& paymentCode) const;
    bool checkTypedIban();
    // Writes a new method of subject; numPag receives its number.
    bool insertMethod(const QString& subject, const QString& attachment, const QString& paymentCode, QString& numPag);
    bool updateMethod(const QString& subject, const QString& numPag, const QString& attachment,
                      const QString& paymentCode);
    bool deleteMethod(const QString& subject, const QString& numPag);
    // A kind that needs a payee is written by its first payee: says so, and is true, when that is still missing.
    bool refusedWithoutPayee();

    TCVOraSession* m_session;
    TCVStoredProc* m_proc;
    QString m_caption;
    // The user whose saved filters the look-ups offer (the last look-up's user when empty).
    QString m_lookUpUser;
    QString m_bankKey;
    QString m_nationKey;
    QString m_branchKey;
    bool m_editing = false;

private:
    QWidget* m_host = nullptr;
    TCVOraQuery* m_banks = nullptr;
    TCVOraQuery* m_branches = nullptr;
    TDataSource* m_banksSource = nullptr;
    TDataSource* m_branchesSource = nullptr;
};

} // namespace corvan
