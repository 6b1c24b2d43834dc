#pragma once
// TFormDettCredDeb ("Dettaglio Creditore/Debitore"): one creditor or debtor with its payment methods
// and, for the current method, its bank or postal coordinates, payees, assignee and notes. Viewing
// (ShowForm) or choosing the method of a payment-order row (ShowFormScelta), where a method may also be
// added or changed.

#include <QDialog>
#include <QString>
#include <QVariantMap>
#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace corvan {
class TCVOraSession;
class TCVOraQuery;
class TCVStoredProc;
class TDataSource;
namespace controls {
class TCVMemo;
class TCVwwDBGrid;
}
}

namespace corvan::creditors {

class TFormDettCredDeb : public QDialog {
    Q_OBJECT
public:
    // The payment-order row whose method is being chosen, as the payment-order form holds it: columns
    // DESTIPOPAG (or DESPAGAMENTO), CODENTEPAG, DENOMINAZCC, CCPOST, CCBANC, CODABI, CODCAB, CODIBAN.
    // Without a provider the party's method of the number given is shown.
    using OrderRowProvider = std::function<QVariantMap()>;
    static void SetOrderRowProvider(OrderRowProvider provider);

    TFormDettCredDeb(TCVOraSession* session, TCVStoredProc* proc, QWidget* parent = nullptr);
    ~TFormDettCredDeb() override;

    static int ShowForm(TCVOraSession* session, TCVStoredProc* proc, const QString& party, QWidget* parent = nullptr);
    // 1 when a method was applied (its number written into numPag), 2 when closed.
    static int ShowFormScelta(TCVOraSession* session, TCVStoredProc* proc, const QString& user, const QString& rights,
                              QString& numPag, const QString& lockStamp, const QString& party, QWidget* parent = nullptr);

    // What the open procedures do before showing.
    void Setup(const QString& party, bool choice, const QString& user = QString(), const QString& rights = QString(),
               const QString& numPag = QString(), const QString& lockStamp = QString());

    bool ChoiceMode() const { return m_choice; }
    const QString& ChosenNumPag() const { return m_numPag; }
    int Result() const { return m_result; }
    void Applica();
    void Chiudi();
    // Inserisci / Modifica: the payment methods dialog under the party's record lock.
    void Inserisci();
    void Modifica();
    // Whether a row (0-based) of the methods grid is the default method (drawn bold).
    bool RowIsDefault(int row) const;

    TCVOraQuery* Methods() const { return m_methods; }
    TCVOraQuery* Assignment() const { return m_assignment; }
    TCVOraQuery* Payees() const { return m_payees; }

    QLabel* LblTitolo1 = nullptr;
    QLabel* LblTitolo2 = nullptr;
    controls::TCVwwDBGrid* GrdPagamenti = nullptr;
    QWidget* PnlCreditore = nullptr;
    QLabel* LblDenominazione = nullptr;
    QLabel* LblIndirizzo = nullptr;
    QLabel* LblCitta = nullptr;
    QLabel* LblCodFisc = nullptr;
    QLabel* LblPartIva = nullptr;
    QWidget* PnlPagMandato = nullptr;
    QLabel* LblPagMandato = nullptr;
    QWidget* PnlPagMandCessione = nullptr; // "Cessione del credito a : "
    QLabel* LblPagMandCessione = nullptr;
    QWidget* PnlPagMandPosta = nullptr;
    QLabel* LblPagMandCCPost = nullptr;
    QWidget* PnlPagMandBanca = nullptr;
    QLabel* LblPagMandCCBanc = nullptr;
    QLabel* LblPagMandABI = nullptr;
    QLabel* LblPagMandCAB = nullptr;
    QLabel* LblPagMandIBAN = nullptr;
    QWidget* PnlBanca = nullptr;
    QLabel* LblCCBanc = nullptr;
    QLabel* LblABI = nullptr;
    QLabel* LblCAB = nullptr;
    QLabel* LblCIN = nullptr;
    QLabel* LblBBAN = nullptr;
    QLabel* LblIBAN = nullptr;
    QWidget* PnlPosta = nullptr;
    QLabel* LblCCPost = nullptr;
    QWidget* PnlQuietanze = nullptr;
    controls::TCVwwDBGrid* GrdQuietanzanti = nullptr;
    QWidget* PnlCessione = nullptr;
    QLabel* LblSoggetto = nullptr;
    QLabel* LblPagamento = nullptr;
    controls::TCVMemo* MemNote = nullptr;
    QPushButton* BtnInserisci = nullptr;
    QPushButton* BtnModifica = nullptr;
    QPushButton* BtnApplica = nullptr;
    QPushButton* BtnChiudi = nullptr;
    QPushButton* BtnChiudiVista = nullptr;

protected:
    void done(int result) override;

private:
    void buildUi();
    void rowChanged();
    void showOrderRow();
    void editMethod(const QString& mode);
    QString field(const char* name) const;

    TCVOraSession* m_session;
    TCVStoredProc* m_proc;
    TCVOraQuery* m_methods;
    TCVOraQuery* m_assignment;
    TCVOraQuery* m_payees;
    TDataSource* m_methodsSource;
    TDataSource* m_payeesSource;
    QString m_party;
    QString m_user;
    QString m_rights;
    QString m_lockStamp;
    QString m_numPag;
    bool m_choice = false;
    int m_result = 2;
protected:
    // Sets the captions again in the language now loaded (also on a language change).
    virtual void retranslateUi();
    void changeEvent(QEvent* event) override;
};

} // namespace corvan::creditors
