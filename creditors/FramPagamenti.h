#pragma once
// TFramPagamenti: the page "Dati Pagamenti" of the register. The payment methods of the subject shown
// (bank, postal account, payees, credit assigned to another creditor), with the attachment and the
// payment code of each, and their insert, change and delete under the subject's record lock. A method
// whose kind has payees is written by its first payee.

#include "creditors/PaymentMethodSupport.h"

#include <QString>
#include <QVariant>
#include <QWidget>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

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

class TFramPagamenti : public QWidget, public TPaymentMethodEditor {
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
    void AttachmentKeyTyped();
    void PaymentCodeTyped();
    // Loads the method of the current row of the methods grid.
    void LoadMethod();
    // Reads the payees of the method shown again, keeping the one in hand.
    void RefreshPayees();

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
    QGroupBox* GrpAllegati = nullptr;
    QComboBox* CmbAllegati = nullptr;
    QLineEdit* EdtIdAllegato = nullptr;
    QComboBox* CmbVersamenti = nullptr;
    QLineEdit* EdtCodVers = nullptr;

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
    void setPayeeMode(const QString& mode);
    void updateButtons();
    void openMethods();
    void openPayees();
    void refreshLists();
    void locateMethod(const QString& numPag);
    int payeeCount() const;
    bool insertCurrentMethod();
    bool lockSubject();
    bool releaseSubject();
    bool editing() const;
    bool right(int n) const { return m_rights.size() >= n && m_rights.at(n - 1) == QLatin1Char('1'); }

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
    bool m_locked = false;
    bool m_loading = false;
    bool m_methodWritten = false; // by the first payee of the method being inserted
protected:
    // Sets the captions again in the language now loaded (also on a language change).
    virtual void retranslateUi();
    void changeEvent(QEvent* event) override;
};

} // namespace corvan::creditors
