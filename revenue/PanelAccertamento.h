#pragma once
// TPanelAccertamento: the assessment page of the revenue form's movement face. Header group, the
// debtor tree of details and variations, the detail, variation, invoice and "Centri" tabs and the
// budget bar "Castelletto" whose figures come from the stored functions of pkGestEntrateAcc. It
// only shows: the form locates the assessment in TDMGestEntrata::CfAccertamenti, enables the
// buttons by its states and wires the commands.

#include "core/controls/ControlsFwd.h"
#include "core/data/DataFwd.h"

#include <QString>
#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QToolBox;

namespace corvan::revenue {

class TDMGestEntrata;
class TDMVwGestEntrata;

class TPanelAccertamento : public QWidget {
    Q_OBJECT
public:
    TPanelAccertamento(TDMGestEntrata* data, TDMVwGestEntrata* views, QWidget* parent = nullptr);
    ~TPanelAccertamento() override;

    // Shows the current row of data->CfAccertamenti: header, chapter and totals, detail, variation
    // and invoice panels. False when the list has no row (everything is emptied then).
    bool ShowCurrent();
    // The detail, variation, invoice and centre panels of the current detail row only (after a
    // node of the tree was chosen or a detail written).
    void ShowDetailPanels();
    // The budget panels only: chapter (fnCFAccertamentiCap, Cap118, TotVinc) and assessment totals.
    void ShowChapterAndTotals();
    void retranslateUi();

    // What the form keeps of the shown rows.
    QString LockStampAcc; // TMSLOCK of the assessment shown
    QString NumDettAcc, NumVarAcc;

    // --- header group
    QGroupBox* GBTestAcc = nullptr;
    controls::TCVEdit *EdtEserAcc = nullptr, *EdtIdAttoAcc = nullptr, *EdtIdCapAcc = nullptr, *EdtNumAcc = nullptr,
                      *EdtCapAcc = nullptr, *EdtArtAcc = nullptr;
    controls::TCVDBDateTime* EdtDataAcc = nullptr;
    controls::TCVMemo *EdtAttoAcc = nullptr, *MOggettoAcc = nullptr;
    controls::TCVDBLookupCombo *EdtCdrAcc = nullptr, *EdtRespAcc = nullptr;
    controls::TCVCurrencyEdit *EdtImpAcc = nullptr, *EdtImpIns = nullptr;
    QLabel *EdtDesArtAcc = nullptr, *LResiduo = nullptr, *LContAcc = nullptr, *LDestSpecAcc = nullptr, *LImpDest = nullptr,
           *LbldestLkpAcc = nullptr;
    QPushButton *BtnModificaOggetto = nullptr, *BtnLkAttoAcc = nullptr, *BtnStornaTest = nullptr;

    // --- budget bar
    QToolBox* Castelletto = nullptr;
    QWidget *CIBilancioAcc = nullptr, *CI118Acc = nullptr, *CICapAcc = nullptr, *CITotAcc = nullptr, *CIDestAcc = nullptr,
            *CastellettoCdC = nullptr;
    QLabel *LblDesCapAcc = nullptr, *LUEB = nullptr, *LTIT = nullptr, *LCAT = nullptr, *LRIS = nullptr, *LVE = nullptr,
           *LblCodGestAcc = nullptr, *LblDesCodGestAcc = nullptr;
    QLabel *lUEB118A = nullptr, *lTit118A = nullptr, *lTipologA = nullptr, *lCategA = nullptr, *lCodPFinA = nullptr,
           *lDesPFinA = nullptr, *lEntrNoRicorA = nullptr;
    controls::TCVCurrencyEdit *EdtAssestCassaA = nullptr, *EdtStanziato = nullptr, *EdtVarAum = nullptr, *EdtVarDim = nullptr,
                              *EdtStanzAtt = nullptr, *EdtTotAcc = nullptr, *EdtDisAcc = nullptr;
    QLabel *LImpIniAcc = nullptr, *LTotAccImp = nullptr, *LTotBecImp = nullptr, *LTotAccVarA = nullptr, *LTotAccVarD = nullptr,
           *LTotAccDis = nullptr, *LTotAccEm = nullptr, *LTotAccDaEm = nullptr;
    QLabel *LTotCapVinc = nullptr, *LTotAccVinc = nullptr, *LTotRevVinc = nullptr, *LTotImpVinc = nullptr, *LTotManVinc = nullptr;
    QLabel *LblAssCdC = nullptr, *LblImpCdC = nullptr, *LblDispAccCdc = nullptr;

    // --- debtor tree and detail tabs
    controls::TCVDBTreeView* DbTreeDebAcc = nullptr;
    QTabWidget* PCDettagliAcc = nullptr;
    QWidget *TSImputazioniAcc = nullptr, *TSVariazioniAcc = nullptr, *TSFatAcc = nullptr, *TSCentri = nullptr;
    // "Imputazioni"
    QGroupBox* GBImpAcc = nullptr;
    QLabel *LEmptyImpAcc = nullptr, *LAttoImpAcc = nullptr, *LCDRImpAcc = nullptr, *LRespImpAcc = nullptr, *LDebImpAcc = nullptr,
           *DBTextDebAcc = nullptr, *LCDCImpAcc = nullptr, *LblFlAut = nullptr;
    QPushButton *btnInsAccImp = nullptr, *BtnUpdAccImp = nullptr, *BtnDelAccImp = nullptr, *BtnDettCredAcc = nullptr;
    // "Variazioni"
    QGroupBox* GBVarAcc = nullptr;
    QLabel *LEmptyVarAcc = nullptr, *LAttoVarAcc = nullptr, *LCDRVarAcc = nullptr, *LRespVarAcc = nullptr, *LVarAcc = nullptr;
    QPushButton *BtnInsAccVar = nullptr, *BtnUpdAccVar = nullptr, *BtnDelAccVar = nullptr;
    // "Fatture"
    QLabel *LFattAcc = nullptr, *LEmptyFattAcc = nullptr, *LTotFattAcc = nullptr;
    controls::TCVwwDBGrid *DBGridFattAcc = nullptr, *DBGridNoteAcc = nullptr;
    QPushButton *BtnInsAccFat = nullptr, *BtnUpdAccFat = nullptr, *BtnDelAccFat = nullptr;
    // "Centri": own centres and the sibling product's
    QTabWidget* PageControl1 = nullptr;
    QWidget *TSCorvan = nullptr, *TSZorak = nullptr;
    QLabel *LbPercCorvan = nullptr, *EdtImportoCdC = nullptr, *LbPercZorak = nullptr, *EdtImportoCdCZORAK = nullptr;
    controls::TCVwwDBGrid *DBGridCdCCorvan = nullptr, *DBGridCdCZorak = nullptr;
    QPushButton *BtnUpdCorvan = nullptr, *BtnUpdZorak = nullptr;

signals:
    // A node of DbTreeDebAcc was chosen (0 detail, 1 variation), after the panels were shown again.
    void nodeChosen(int level);
    // The command labels: the destined amount ("Importo destinato:") and the management code ("Cod. Gest. :").
    void destinedAmountClicked();
    void managementCodeClicked();

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void bind();
    void showHeader();
    void showDetail();
    void showVariation();
    void showInvoices();
    void showCostCentreSplit();
    void showCostCentreTotals();
    void showDestinations();
    void onNodeChosen();
    TCVStoredProc* proc() const;

    TDMGestEntrata* m_data;
    TDMVwGestEntrata* m_views;
    bool m_showing = false; // the tree is rebuilt while the current assessment is shown
};

} // namespace corvan::revenue
