#pragma once
// TFormTracciatiFreccia (menu GESTTRAC): the bank's payment-slip flows of a year. The search page
// lists the flows (by number and value date of the credit), links a flow to the treasurer's receipt
// and deletes a flow; the details page shows each paid slip with its invoice, the invoice's
// assessments and their collection orders as a tree, filters the slips by debtor and booking, books
// or unbooks a slip by hand and opens the invoice and the summary print.

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace corvan::controls {
class TCVDBDateTime;
class TCVEdit;
class TCVStatusBar;
class TCVwwDBGrid;
}
namespace corvan::creditors {
class TFramCredDeb;
}

namespace corvan::treasury {

class TDmFreccia;

class TFormTracciatiFreccia : public QDialog {
    Q_OBJECT
public:
    static void ShowForm(const QString& caption, const QString& user, const QString& rights);

    TFormTracciatiFreccia(TDmFreccia* dm, const QString& caption, const QString& user, const QString& rights, QWidget* parent = nullptr);
    ~TFormTracciatiFreccia() override;

    void ApplicaRicerca();
    void Modifica();
    void CancellaTracciato();
    void CambiaPagina();
    void Aggiorna();
    void ApplicaFiltro();
    void ContabilizzazioneManuale(bool book);
    void ApriFattura();
    void Stampa();
    bool DettagliShown() const;

    // Tests run the form through a driver in place of the modal loop, and open the invoice form in
    // their own way (it gets the invoice id); each returns the previous one.
    using Driver = std::function<void(TFormTracciatiFreccia&)>;
    static Driver SetDriver(Driver driver);
    using InvoiceOpener = std::function<void(const QString& caption, const QString& user, const QString& idFatt, const QString& rights)>;
    static InvoiceOpener SetInvoiceOpener(InvoiceOpener opener);

    TDmFreccia* Dm() const { return m_dm; }

    QStackedWidget* PCTracciati = nullptr;
    QComboBox* DBLKEser = nullptr;
    controls::TCVEdit *EdtDaNumTrac = nullptr, *EdtANumTrac = nullptr;
    QComboBox *CBDaNumTrac = nullptr, *CBANumTrac = nullptr;
    QPushButton *LblDa = nullptr, *LblA = nullptr;
    controls::TCVDBDateTime *EdtDaData = nullptr, *EdtAData = nullptr;
    QPushButton* BtnApplicaRicerca = nullptr;
    controls::TCVwwDBGrid* DBGridTracciati = nullptr;
    QLabel* LblTracciato = nullptr;
    QLabel* LblQuietanza = nullptr;
    QTreeWidget* TVDettagli = nullptr;
    QTabWidget* PCDettagli = nullptr;
    QWidget *TSFatture = nullptr, *TSAccertamenti = nullptr, *TSReversali = nullptr;
    QLabel* LblFattura = nullptr;
    QPushButton* BtnFattura = nullptr;
    controls::TCVwwDBGrid *DBGridAcc = nullptr, *DBGridRev = nullptr;
    creditors::TFramCredDeb* FramCredDeb = nullptr;
    QCheckBox* ChkEscludiContab = nullptr;
    QPushButton* BtnApplicaFiltro = nullptr;
    QPushButton *BtnVisualizza = nullptr, *BtnModifica = nullptr, *BtnCancella = nullptr, *BtnContabMan = nullptr, *BtnAggiorna = nullptr,
                *BtnStampa = nullptr, *BtnEsci = nullptr, *BtnAnnullaContab = nullptr;
    QGroupBox* GrpFunzioniSpeciali = nullptr;
    controls::TCVStatusBar* StatusBar = nullptr;

protected:
    void retranslateUi();
    void changeEvent(QEvent* event) override;
    void done(int result) override;

private:
    void buildSearchPage(QWidget* page);
    void buildDetailsPage(QWidget* page);
    void yearChanged();
    void fillFlowCombos();
    void showFlow();
    bool prepareDetails();
    void buildTree();
    void nodeChanged();
    void applyPageState();
    bool flowListed() const;

    TDmFreccia* m_dm;
    QString m_caption, m_user, m_rights;
    bool m_closed = false;
    bool m_building = false;
};

void RegisterFrecciaForms();

} // namespace corvan::treasury
