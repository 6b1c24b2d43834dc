#pragma once
// TFormContStip: the wizard "Contabilizzazione delle retribuzioni". It loads the payroll movements of
// the personnel source chosen by the option APPLPERSONALE (a personnel product's schema, or the
// payroll file booked by the generic import), lets the user correct them and choose which to post,
// has the availability of their commitments checked and the server generate one order per movement.
// Every call goes to the source's package (database/treasury/Payroll.h).

#include <QColor>
#include <QDialog>
#include <QList>
#include <functional>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTableWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace corvan {
class TCVOraQuery;
class TDataSet;
}

namespace corvan::treasury {

// How a movement node is drawn: the legend's colours.
struct NodeLook {
    QColor color;
    bool struckOut = false;
};

// The movements page of a side (1 expenditure, 3 revenue): search bar, tree, details and commands.
struct TPaginaMovimenti {
    QWidget* Page = nullptr;
    QLineEdit *EdtRicNum = nullptr, *EdtRicCap = nullptr, *EdtRicArt = nullptr, *EdtRicCred = nullptr;
    QPushButton* BtnApplicaRicerca = nullptr;
    QToolButton *BtnEscludiContab = nullptr, *BtnSelTutti = nullptr;
    QComboBox *CBOrdina = nullptr, *CBGruppo = nullptr;
    QWidget* PGruppo = nullptr;
    QTreeWidget* Tree = nullptr;
    QPushButton *BtnInserimento = nullptr, *BtnModifica = nullptr, *BtnCancella = nullptr, *BtnModAtto = nullptr;
    QLabel *LblCapArt = nullptr, *LblCdr = nullptr, *LblMovimento = nullptr, *LblOrdinativo = nullptr, *LblAtto = nullptr,
           *LblCausale = nullptr, *LblCdc = nullptr, *LblImporto = nullptr, *LblCredDeb = nullptr, *LblCodGest = nullptr,
           *LblScadenza = nullptr, *LblContabilizzato = nullptr;
};

class TFormContStip : public QDialog {
    Q_OBJECT
public:
    enum Page { PgStart = 0, PgSpesa = 1, PgGenerati = 2, PgEntrata = 3 };

    // The open procedure of CONTPAGHE.
    static void ShowForm(const QString& caption, const QString& user, const QString& rights);

    // The confirmation asked before a generation (the expenditure's TFormConfermaGen: subject, a
    // second text, stamp-duty mode, destination, kind "S" or "C"); 1 goes on. Set by the program.
    using Confirmation = std::function<int(QString& subject, QString& second, QString& stamp, QString& destination, const QString& kind)>;
    static void SetConfirmation(Confirmation confirm);

    // Tests run the wizard through a driver in place of the modal loop; returns the previous one.
    using Driver = std::function<void(TFormContStip&)>;
    static Driver SetDriver(Driver driver);

    TFormContStip(const QString& caption, const QString& user, QWidget* parent = nullptr);
    ~TFormContStip() override;

    // The legend's look of a movement from its columns (the current record of `movements`).
    static NodeLook LookOf(const TDataSet* movements);

    // 0 Dromal, 1 Ambrel, 2 payroll file; the package of its calls (empty when none is configured).
    int Kind() const { return m_kind; }
    QString Package() const { return m_package; }
    QString Side() const { return m_side; }
    bool AvailabilityConfirmed() const { return m_confirmed; }
    int CurrentPage() const;
    TPaginaMovimenti& PageOf(const QString& side) { return side == QLatin1String("E") ? Entrata : Spesa; }
    // The selected movement ids of the current side, in list order.
    QList<qint64> SelectedIds() const;

    void LeggiApplicazionePersonale();
    bool TestLinkPaghe();
    void CaricaAnniGruppi();
    void Avanti();
    void Indietro();
    void ControlloDisponibilita();
    void GeneraMandati();
    void GeneraReversali();
    void SelezionaTutti(bool on);
    void ApplicaRicerca();
    void Inserimento();
    void Modifica();
    void Cancella();
    void ModificaAtto();
    void AnnullaDisponibilita();
    void AggiornaPulsanti();

    QStackedWidget* Pages = nullptr;
    QLabel *LblIstruzioni = nullptr, *LblTitolo = nullptr;
    QRadioButton *RbEntrata = nullptr, *RbSpesa = nullptr;
    QWidget* GBGruppo = nullptr;
    QComboBox *CBAnno = nullptr, *CBGruppo = nullptr;
    TPaginaMovimenti Spesa, Entrata;
    QPushButton *BtnControlloDisp = nullptr, *BtnGeneraMandati = nullptr, *BtnAnnullaDisp = nullptr, *BtnGeneraReversali = nullptr;
    QTableWidget *GridConDisp = nullptr, *GridSenzaDisp = nullptr;
    QLabel *LblTotConDisp = nullptr, *LblTotSenzaDisp = nullptr, *LblGenerati = nullptr, *LblGeneraRev = nullptr;
    QTreeWidget* TreeGenerati = nullptr;
    QLabel *LblOrdNumero = nullptr, *LblOrdImporto = nullptr, *LblOrdOggetto = nullptr, *LblOrdCredDeb = nullptr, *LblOrdCapArt = nullptr;
    QPushButton *BtnInformazioni = nullptr, *BtnLeggenda = nullptr, *BtnAnnulla = nullptr, *BtnIndietro = nullptr, *BtnAvanti = nullptr,
                *BtnFine = nullptr;

    TCVOraQuery *CFAnni = nullptr, *CFGruppi = nullptr, *CFMovimenti = nullptr, *CFMovConDisp = nullptr, *CFMovSenzaDisp = nullptr,
                *CFMovGenerati = nullptr, *CFAttiEsec = nullptr;

protected:
    void retranslateUi();
    void changeEvent(QEvent* event) override;
    void done(int result) override;

private:
    void buildStart(QWidget* page);
    void buildMovements(TPaginaMovimenti& p, const QString& side);
    void buildGenerated(QWidget* page);
    bool call(const QString& function, QStringList& args);
    QStringList yearGroup() const; // year and group of page 0 for kinds E and P, nothing for A
    QString year() const;
    QString group() const;
    void ImpostaParte(const QString& side);
    bool ImportaMovimenti();
    bool BloccaMovimenti();
    void RilasciaMovimenti();
    bool MarcaSelezionati();
    void ApriMovimenti();
    void RiempiAlbero();
    void MostraDettaglio();
    void MostraGenerato();
    void VaiAPagina(int page);
    void CambioPagina(bool back);
    void TogliContabilizzati();
    void RiempiGriglia(QTableWidget* grid, TCVOraQuery* q, bool with, QLabel* total);
    void Genera(bool revenue);
    bool GeneraOrdinativi(bool revenue, const QString& subject, const QString& stamp, const QString& destination);
    void fillGroups(QComboBox* combo, const QString& chosen);
    void ApriGenerati(const QString& view);

    QString m_caption, m_user;
    int m_kind = 0;
    QString m_package, m_side = QStringLiteral("S");
    QList<int> m_history;
    bool m_goingBack = false, m_confirmed = false, m_generated = false, m_locked = false;
    QString m_pageGroup;
};

} // namespace corvan::treasury
