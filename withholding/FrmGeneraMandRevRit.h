#pragma once
// TFormGeneraMandRevRit: the wizard that pays over the withholdings collected by collection orders.
// It lists the details of the year, dates and type chosen, has the server lock them for the session,
// sends the choice made in the tree, has the payment orders generated (one per type when grouped) and
// lists them. Going back to the criteria, or closing however it happens, gives the lock back.

#include <QDialog>
#include <QStringList>
#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTreeWidget;

namespace corvan::controls {
class TCVDBDateTime;
class TCVDBLookupCombo;
class TCVEdit;
class TCVStatusBar;
}

namespace corvan::withholding {

class TDMSostImposta;

class TFormGeneraMandRevRit : public QDialog {
    Q_OBJECT
public:
    // The subject and stamp-duty mode of the orders (the expenditure's confirmation dialog).
    using Confirmation = std::function<int(QString& subject, QString& second, QString& stamp, QString& destination, const QString& kind)>;
    static void SetConfirmation(Confirmation confirm);

    TFormGeneraMandRevRit(TDMSostImposta* dm, const QString& caption, QWidget* parent = nullptr);
    ~TFormGeneraMandRevRit() override;

    static int ShowForm(const QString& caption, const QString& user, const QString& rights);
    void Open();

    bool Avanti();
    void Indietro();
    void SelezionaTutti(bool on);
    bool GeneraMandati();
    int Page() const;
    bool Locked() const { return m_locked; }
    // The candidates chosen in the tree, as "IDREV/NUMDETTREV".
    QStringList Chosen() const;
    void Choose(const QStringList& keys);

    controls::TCVDBLookupCombo* EdtAnno = nullptr;
    controls::TCVDBDateTime *EdtDataRevDa = nullptr, *EdtDataRevA = nullptr;
    controls::TCVEdit* EdtCodTipoRitenuta = nullptr;
    controls::TCVDBLookupCombo* DbLkpDesTipoRitenuta = nullptr;
    QStackedWidget* WizardPages = nullptr;
    QComboBox* CBOrdineS = nullptr;
    QTreeWidget* DBTreeRevRit = nullptr;
    QTreeWidget* DBTreeMandGen = nullptr;
    QCheckBox* ChkRaggruppa = nullptr;
    controls::TCVStatusBar* fcStatusBar = nullptr;
    QLabel *LblMovimento = nullptr, *LblMandato = nullptr;
    QPushButton *BtnPrior = nullptr, *BtnNext = nullptr, *BtnFine = nullptr, *BtnAnnulla = nullptr, *BtnSelectAllM = nullptr,
                *BtnGeneraMand = nullptr;

protected:
    void retranslateUi();
    void changeEvent(QEvent* e) override;
    void done(int result) override;

private:
    void openCandidates();
    void showCandidate();
    void showOrder();
    void setButtons();
    void goTo(int page);
    void release();

    TDMSostImposta* m_dm;
    QString m_caption;
    std::vector<int> m_history;
    bool m_back = false, m_locked = false;
};

} // namespace corvan::withholding
