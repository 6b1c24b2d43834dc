#pragma once
// TFormDlgModPagamenti ("Gestione Modalità Pagamento"): inserts or modifies one payment method of a
// creditor: bank coordinates, postal account, payees, or the credit assigned to another creditor.
// Every write is a stored call of PkGestServ; the check characters are computed there too.

#include "creditors/PaymentMethodSupport.h"

#include <QDialog>
#include <QString>
#include <QVariant>

namespace corvan {
namespace controls {
class TCVStatusBar;
}

class TFormDlgModPagamenti : public QDialog, public TPaymentMethodEditor {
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

    // --- commands
    void SelectType(const QString& idTipoPag);
    void PayeeInsert();
    void PayeeModify();
    bool Conferma();
    void Annulla();

    TCVOraQuery* Methods() const { return m_methods; }
    TCVOraQuery* Payees() const { return m_payees; }

    QPushButton* BtnAnnulla = nullptr;
    QPushButton* BtnConferma = nullptr;
    controls::TCVStatusBar* StatusBar = nullptr;

private:
    void buildUi();
    void showGroups();
    void clearFields();
    void loadMethod();
    void setPayeeMode(const QString& mode);
    void updateButtons();
    void filterMethods(const QString& numPag);
    void refreshLists();
    int payeeCount() const;

    TCVOraQuery* m_methods;
    TCVOraQuery* m_payees;
    TDataSource* m_payeesSource;
    QString m_user;
    QString m_rights;
    QString m_mode;
    QString m_payeeMode;
    QString m_creditor;
    QString m_numPag;
    bool m_payeeSaved = false;
    bool m_methodWritten = false;
    bool m_loading = false;
    int m_result = 2;
};

} // namespace corvan
