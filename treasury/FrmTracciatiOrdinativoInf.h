#pragma once
// TFormTracciatiOrdinativoInf (menu ORDMAND for payment orders, ORDREV for collection orders): the
// register of the electronic order flows of a year, with the orders each flow carried and their
// details. From it a new flow is generated (TFormGeneraTraccOrdinativi), the treasury's certification
// of a flow recorded or cancelled, a flow not certified regenerated, the year's last flow deleted with
// its file, and, in the variant of the outside payment-flow product ("MIRAVESCO" in option MITIPO),
// the orders synchronised with that product (TFSyncParvenda).

#include <QDialog>
#include <QString>
#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTabWidget;

namespace corvan {
class TCVOraQuery;
class TDataSource;
namespace controls {
class TCVDBDateTime;
class TCVDBTreeView;
class TCVEdit;
class TCVRadioGroup;
class TCVStatusBar;
class TCVwwDBGrid;
}
namespace creditors {
class TFramCredDeb;
}
namespace forms {
class TFrmFramLang;
}
}

namespace corvan::treasury {

class TDMOrdinativi;
class TFSyncParvenda;
struct RegisterKind;

class TFormTracciatiOrdinativoInf : public QDialog {
    Q_OBJECT
public:
    // kind "M" payment orders, "R" collection orders; the data module is the open procedure's.
    TFormTracciatiOrdinativoInf(const QString& kind, TDMOrdinativi* dm, QWidget* parent = nullptr);
    ~TFormTracciatiOrdinativoInf() override;

    // The open procedure: the data module and the form of the kind, modally, both freed at the end.
    static void ShowForm(const QString& caption, const QString& user, const QString& kind, const QString& rights);

    // The caption, the rights and the user in the status bar.
    void Setup(const QString& caption, const QString& user, const QString& rights);
    // Page "Tracciati", the kind and the variant applied, the years read (the latest chosen) and the
    // flows, orders and details opened.
    void FormShow();

    // The shape option MITIPO gives the register.
    enum class Variant { Miravesco, Zalto, Other };
    Variant CurrentVariant() const { return m_variant; }

    // --- commands
    void BtnRicercaClick();
    void BtnGenerazioneClick();
    void BtnRefreshClick();
    bool BtnCancellaClick();
    bool BtnCertificazioneClick();
    bool BtnAnnullaCertClick();
    bool BtnRigeneraClick();
    bool BtnSincronizzazioneClick();
    // The certification buttons (and the page-bound ones) follow the current flow and the rights.
    void AggiornaPulsanti();

    // The year shown ("" when there is none).
    QString Year() const;
    void SetYear(const QString& year);
    // The flow query, its orders and details, and the year's orders of the kind.
    TCVOraQuery* Flows() const;
    TCVOraQuery* FlowOrders() const;
    TCVOraQuery* YearOrders() const;

    // The folder the flows' files are written to: option MIPATHABS, else the working folder.
    static QString FlowFolder();
    // Removes a flow's file named as stored (relative to the working folder when it has no folder),
    // only when it is inside `folder` once every link is followed. False with the reason when a file
    // that exists was left (outside the folder, or not removable); true when removed or missing.
    static bool RemoveFlowFile(const QString& storedName, const QString& folder, QString* why);

    // Tests run the form through a driver in place of the modal loop; returns the previous one.
    using Driver = std::function<int(TFormTracciatiOrdinativoInf&)>;
    static Driver SetDriver(Driver driver);
    int Run();

    // --- controls
    QComboBox* CmbEsercizio = nullptr;
    QTabWidget* PageControl = nullptr;
    QWidget *TabTracciati = nullptr, *TabOrdinativi = nullptr;
    QGroupBox *GBMenuGestione = nullptr, *GBFunzioniSpeciali = nullptr;
    QPushButton *BtnGenerazione = nullptr, *BtnCertificazione = nullptr, *BtnSincronizzazione = nullptr;
    QPushButton *BtnAnnullaCert = nullptr, *BtnRigenera = nullptr, *BtnCancella = nullptr;
    QPushButton *BtnRefresh = nullptr, *BtnRicerca = nullptr, *BtnStampa = nullptr, *BtnEsci = nullptr;
    // page "Tracciati"
    controls::TCVRadioGroup* RGTipologia = nullptr;
    QPushButton* LblNumTrac = nullptr;
    controls::TCVEdit* EdtNumTrac = nullptr;
    controls::TCVDBDateTime *DtpDtaEstr = nullptr, *DtpDtaTesor = nullptr;
    QLabel* LblDtaTesor = nullptr;
    controls::TCVEdit* EdtDesFile = nullptr;
    controls::TCVwwDBGrid* DBGridTracciati = nullptr;
    QPushButton* BtnDettagli = nullptr;
    controls::TCVDBTreeView* TreeTracciato = nullptr;
    // page of the orders
    controls::TCVRadioGroup* RGStato = nullptr;
    controls::TCVEdit *EdtDaNum = nullptr, *EdtANum = nullptr;
    creditors::TFramCredDeb* FramCredDeb = nullptr;
    QPushButton* BtnVista = nullptr;
    QStackedWidget* StackOrdinativi = nullptr;
    controls::TCVwwDBGrid* DBGridOrdinativi = nullptr;
    controls::TCVDBTreeView* TreeOrdinativi = nullptr;
    QWidget* PanelScheda = nullptr;
    forms::TFrmFramLang* FrmFramLang1 = nullptr;
    controls::TCVStatusBar* StatusBar = nullptr;
    TFSyncParvenda* FSyncParvenda = nullptr;

protected:
    void retranslateUi();
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    QString text(const char* source) const;
    QWidget* buildFlowsPage();
    QWidget* buildOrdersPage();
    QWidget* buildCommands();
    void applyVariant();
    void applyTreeLevels();
    void fillYears();
    void yearChosen(int index);
    bool right(int position) const;
    bool allowed(bool granted);
    bool hasFlow() const;
    QString currentFlowText(const char* field) const;
    // The call's fields with the current flow's keys: a payment orders' or a collection orders' flow.
    template <class In> In flowKeyed(In in) const;
    void refreshCard();
    void showDetails(bool on);
    void showCard(bool on);

    const RegisterKind& m_kind;
    TDMOrdinativi* m_dm;
    QString m_caption, m_user, m_rights;
    Variant m_variant = Variant::Other;
    QList<QLabel*> m_cardValues;
    bool m_shown = false, m_closed = false, m_fillingYears = false;
};

} // namespace corvan::treasury
