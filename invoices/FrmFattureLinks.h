#pragma once
// The side tabs of the invoice form and their commands: the financial movements the invoice is linked
// to (commitments and payment orders, or assessments and collection orders), the purchase orders it
// fulfils, its calculated expenses or revenues, its split over the sibling product's cost centres, its
// assets, its economic-competence dates and its self-invoice. Most commands open another form and
// refresh one query afterwards; those that change the invoice enter "MODIFICA" (its lock) for their
// time and go back to "RICERCA".

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;

namespace corvan {
class TDataSet;
}

namespace corvan::controls {
class TCVEdit;
class TCVwwDBGrid;
}

namespace corvan::invoices {

class TFormFatture;

class TFattureLinks : public QObject {
    Q_OBJECT
public:
    // The forms the tabs open, through one seam that tests replace: `io` carries the arguments in
    // order and takes back the in-out ones; the result is the form's.
    enum class Dialog {
        CollegaFin,    // invoice key, kind (2 purchases, 0 sales)
        DettSpeseCalc, // invoice or definition key, mode, kind (1 purchases, 0 sales)
        DateEC,        // invoice key, start (io), end (io)
        DettCdC,       // invoice key
        Movimento,     // caption, kind (4 or 2), number, year
        GestBM,        // caption, mode, invoice key, asset key
        DlgBM,         // invoice key, last mode (io), party
        DlgCessBM,     // invoice key
        GestBI,        // caption, invoice key
    };
    using DialogHook = std::function<int(Dialog which, QStringList& io)>;
    static void SetDialogHook(DialogHook hook);
    int OpenDialog(Dialog which, QStringList& io);

    explicit TFattureLinks(TFormFatture* form);

    // The tabs' contents, made with the form's layout.
    void Build();
    // What the form's showing does: the texts of the link queries by side, the sibling schema.
    void Prepara();
    // After an invoice is shown: which tabs it has, the self-invoice, the cost-centre icons.
    void Mostra();
    // The tabs' buttons by mode, rights and lists.
    void Abilita();
    // The queries of the tab that became active.
    void TabChanged();
    void SpeseCalcClick();

    // The financial tab is shown (not "INSERIMENTO", not a note, no calculated flag).
    bool AbilitaFinanziaria();
    void MostraCentriCosto();
    // The tab icons of the cost centres: 11 a real split, 13 none shown, 14 none (or only centre 0).
    int IconaCentriCosto() const { return m_centreIcon; }
    int IconaZorak() const { return m_zorakIcon; }

    // --- commands
    void CollegamentoFinClick();
    void VisualizzaClick(bool calculated);
    void EvasioneClick(bool fulfil);
    void InsSpeseCalcClick();
    void ModSpeseCalcClick();
    void DelSpeseCalcClick();
    void ModCdCClick();
    void EconomicaClick();
    void GeneraAutofatturaClick();
    void AssetClick(const QString& mode);
    void AssetPredisponiClick();
    void AssetAggiungiClick();
    void CollegaVarManClick(bool realEstate);
    void FiltraBeni();

    // --- the financial tab
    controls::TCVwwDBGrid *DBGridFatFin = nullptr, *DBGridFatFinManRev = nullptr;
    controls::TCVEdit *EdtEserFin = nullptr, *EdtNumFin = nullptr;
    QPushButton *BtnCollegamentoFin = nullptr, *BtnGestColl = nullptr, *BtnVisualizzaFin = nullptr;
    QLabel *LEserFin = nullptr, *LManRev = nullptr;
    // --- orders
    controls::TCVwwDBGrid* DBGridOrdini = nullptr;
    QPushButton *BtnEvasione = nullptr, *BtnAnnEvasione = nullptr;
    // --- calculated rows
    controls::TCVwwDBGrid *DBGridSpeseCalc = nullptr, *DBGridFatFinCalc = nullptr;
    QLabel *LTotSpeseCalc = nullptr, *LImpGen = nullptr, *LImpGenerati = nullptr, *LEserCalc = nullptr;
    controls::TCVEdit *EdtEserCalc = nullptr, *EdtNumCalc = nullptr;
    QPushButton *BtnInsSpeseCalc = nullptr, *BtnModSpeseCalc = nullptr, *BtnDelSpeseCalc = nullptr, *BtnVisualizzaCalc = nullptr;
    // --- cost centres of the sibling product
    QTabWidget* PCCentriCosto = nullptr;
    QWidget* TSZorak = nullptr;
    controls::TCVwwDBGrid* DBGridZorak = nullptr;
    QLabel *LImportoTot = nullptr, *LIndPrc = nullptr;
    QPushButton* BtnModCdC = nullptr;
    // --- assets
    QPushButton *BtnInsBene = nullptr, *BtnModBene = nullptr, *BtnPredisponi = nullptr, *BtnAggiungiBene = nullptr,
                *BtnCollegaVarManBM = nullptr, *BtnCollegaVarManBI = nullptr;
    QRadioButton *RBTutti = nullptr, *RBPredisposti = nullptr, *RBInventario = nullptr;
    QLabel *LSumImpUnita = nullptr, *LSumImpTot = nullptr;
    // what the invoice paid on assets, read only, purchases only: "Beni Mobili" and "Beni Immobili"
    QTabWidget *PCInventario = nullptr, *PCBeniImmobili = nullptr;
    QWidget *TSBeniMobili = nullptr, *TSBeniImmobili = nullptr;
    // one per asset kind: movable assets, buildings, land, road network, public works
    struct AssetWorks {
        QTabWidget* pages = nullptr; // "Variazioni", "Manutenzioni ordinarie", "Manutenzioni straordinarie"
        controls::TCVwwDBGrid *variations = nullptr, *ordinary = nullptr, *extraordinary = nullptr;
    };
    AssetWorks Works[5];
    // --- economic dates and self-invoice
    QPushButton *BtnEconomica = nullptr, *BtnGeneraAutofat = nullptr;
    QWidget* TSAutofattura = nullptr;
    QGroupBox* GBAutofattura = nullptr;
    QLabel *LNumAutofat = nullptr, *LProtAutofat = nullptr, *LDtaAutofat = nullptr, *LImpAutofat = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void retranslate();
    bool purchases() const;
    bool enterModifica(bool& entered);
    void backToRicerca(bool entered);
    void refresh(TDataSet* dataSet);
    void openLinks(bool open);
    void sumSpeseCalc();
    void assetFooter();
    QString id() const;
    // the sale invoice as it prints, on the image tab
    void MostraAnteprima();

    TFormFatture* m_form;
    QPointer<QWidget> m_image;
    QString m_lastBMMode;
    bool m_zorak = false;
    int m_centreIcon = 11, m_zorakIcon = 13;
    QLabel *m_lblNumFin = nullptr, *m_lblNumCalc = nullptr, *m_lblImpTot = nullptr, *m_lblAutNum = nullptr, *m_lblAutProt = nullptr,
           *m_lblAutDta = nullptr, *m_lblAutImp = nullptr, *m_lblSumUnita = nullptr, *m_lblSumTot = nullptr;
};

} // namespace corvan::invoices
