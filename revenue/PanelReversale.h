#pragma once
// TPanelReversale: the collection-order page of the revenue form's movement face. Header group
// with its stamp-duty and note lines, the order tree of details and reductions, the detail,
// reduction, invoice, linked payment order and receipt tabs and the budget bar "CastellettoRev"
// filled by pkGestEntrateRev. It only shows: the form locates the order in
// TDMGestEntrata::CfReversali, enables the buttons by its states and wires the commands.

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

class TPanelReversale : public QWidget {
    Q_OBJECT
public:
    TPanelReversale(TDMGestEntrata* data, TDMVwGestEntrata* views, QWidget* parent = nullptr);
    ~TPanelReversale() override;

    // Shows the current row of data->CfReversali: header, chapter and totals, detail, reduction and
    // invoice panels. False when the list has no row (everything is emptied then).
    bool ShowCurrent();
    // The detail, reduction, invoice and linked-order panels of the current detail row only.
    void ShowDetailPanels();
    // The budget panels only: chapter (fnCFReversaliCap, Cap118, TotVinc), destination and totals.
    void ShowChapterAndTotals();
    // The stamp-duty caption of a code: "Esente Bollo", ... "Nessun Bollo" for anything else.
    static QString StampDutyText(const QString& code);
    void retranslateUi();

    // What the form keeps of the shown rows.
    QString LockStampRev; // TMSLOCK of the order shown
    QString NumDettRev, NumStornoRev;

    // --- header group
    QGroupBox* GrpDatiRev = nullptr;
    controls::TCVEdit *EdtEserRev = nullptr, *EdtIdAttoRev = nullptr, *EdtIdCapRev = nullptr, *EdtNumRev = nullptr,
                      *EdtNumDis = nullptr, *EdtCapRev = nullptr, *EdtArtRev = nullptr;
    controls::TCVDBDateTime *EdtDataRev = nullptr, *EdtDataDistinta = nullptr, *EdtDataStampa = nullptr, *EdtDataAnn = nullptr;
    controls::TCVMemo *MMotivAnn = nullptr, *EdtAttoRev = nullptr, *MOggettoRev = nullptr;
    controls::TCVDBLookupCombo *EdtCDRRev = nullptr, *EdtRespRev = nullptr;
    controls::TCVCurrencyEdit* EdtImpRev = nullptr;
    QLabel *LCodGest = nullptr, *LblCodSpesa = nullptr, *LblTipoImputaz = nullptr, *LblBollo = nullptr, *LblNoteAggRev = nullptr,
           *LContRev = nullptr, *LConTotRev = nullptr;
    QPushButton *BtnReversaleSost = nullptr, *BtnModificaOggettoRev = nullptr, *BtnLkAttoRev = nullptr, *BtnBollo = nullptr;

    // --- budget bar
    QToolBox* CastellettoRev = nullptr;
    QWidget *CIBilancioRev = nullptr, *CI118Rev = nullptr, *CICapRev = nullptr, *CITotRev = nullptr, *CIDestRev = nullptr,
            *CIAggRev = nullptr;
    QLabel *LblDesCapRev = nullptr, *LUEBRev = nullptr, *LTITRev = nullptr, *LCATRev = nullptr, *LRISREV = nullptr, *LVERev = nullptr,
           *LblCodGestRev = nullptr, *LblDesCodGestRev = nullptr;
    QLabel *lUEB118R = nullptr, *lTit118R = nullptr, *lTipologR = nullptr, *lCategR = nullptr, *LblCodPFinR = nullptr,
           *lCodPFinR = nullptr, *lDesPFinR = nullptr, *lEntrNoRicorR = nullptr;
    controls::TCVCurrencyEdit *EdtAssestCassaR = nullptr, *EdtStanziatoRev = nullptr, *EdtVarAumRev = nullptr, *EdtVarDimRev = nullptr,
                              *EdtStanzAttRev = nullptr, *EdtTotRev = nullptr;
    QLabel *LImpIniRev = nullptr, *LTotRevImp = nullptr, *LTotRevVarD = nullptr, *LTotRevDis = nullptr, *LTotAccEmRev = nullptr,
           *LTotAccDaEmRev = nullptr;
    // destinations: the five totals with their captions, or the destination alone
    QLabel *LTotCapVincRev = nullptr, *LTotAccVincRev = nullptr, *LTotRevVincRev = nullptr, *LTotImpVincRev = nullptr,
           *LTotManVincRev = nullptr, *LbldestLkpRev = nullptr, *LImpDestRev = nullptr, *LblDesDestRev = nullptr;
    // "Dati Aggiuntivi"
    QLabel *LblCopertura = nullptr, *LblContoTesor = nullptr, *LblDesContoTesor = nullptr, *LblTipiRisc = nullptr,
           *LblDesTipiRisc = nullptr;
    QCheckBox* ChkMandCop = nullptr;

    // --- order tree and detail tabs
    controls::TCVDBTreeView* DBTreeDebRev = nullptr;
    QTabWidget* PCDettagliRev = nullptr;
    QWidget *TSImputazioniRev = nullptr, *TSStorniRev = nullptr, *TSFatRev = nullptr, *TSMandCollegato = nullptr,
            *TSQuietanze = nullptr;
    // "Imputazioni"
    QGroupBox* GBImpRev = nullptr;
    QLabel *LEmptyImpRev = nullptr, *LAttoImpRev = nullptr, *LCDRImpRev = nullptr, *LRespImpRev = nullptr, *LDebImpRev = nullptr,
           *DBTextDebRev = nullptr;
    QPushButton *BtnInsRevImp = nullptr, *BtnUpdRevImp = nullptr, *BtnDelRevImp = nullptr, *BtnDettCredRev = nullptr,
                *BtnNoteManImp = nullptr;
    // "Storni"
    QGroupBox* GBVarRev = nullptr;
    QLabel *LEmptyVarRev = nullptr, *LAttoVarRev = nullptr, *LCDRVarRev = nullptr, *LRespVarRev = nullptr, *LbNumDistStor = nullptr,
           *LbDtaDistStor = nullptr, *LVarRev = nullptr;
    QPushButton *BtnInsRevVar = nullptr, *BtnUpdRevVar = nullptr, *BtnDelRevVar = nullptr;
    // "Fatture"
    QLabel *LFattRev = nullptr, *LEmptyFattRev = nullptr, *LTotFattRev = nullptr;
    controls::TCVwwDBGrid *DBGridFattRev = nullptr, *DBGridNoteRev = nullptr;
    QPushButton *BtnInsRevFat = nullptr, *BtnUpdRevFat = nullptr, *BtnDelRevFat = nullptr;
    // "Mandato Collegato" and "Quietanze"
    controls::TCVwwDBGrid *DBGridDettRevMand = nullptr, *DBGridMandDaRev = nullptr, *DBGridQuietanze = nullptr;
    QPushButton* BtnGeneraMand = nullptr;

signals:
    // A node of DBTreeDebRev was chosen (0 detail, 1 reduction), after the panels were shown again.
    void nodeChosen(int level);
    // The command labels of the page.
    void destinationClicked();     // "Importo destinato:" / "Destinazione Vincolata"
    void managementCodeClicked();  // "Cod. Gest. :"
    void financialPlanClicked();   // "cod. P. Fin.:"
    void coverageClicked();        // "Reversale a copertura  :"
    void treasuryAccountClicked(); // "Conto di Tesoreria :"
    void collectionTypeClicked();  // "Tipi di Riscossione:"

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void bind();
    void showHeader();
    void showDetail();
    void showReduction();
    void showInvoices();
    void showDestinations();
    void showDestinationCaptions();
    void onNodeChosen();
    TCVStoredProc* proc() const;

    TDMGestEntrata* m_data;
    TDMVwGestEntrata* m_views;
    bool m_hasDestinations = false;
    bool m_showing = false; // the tree is rebuilt while the current order is shown
    QWidget* m_destTotals = nullptr;
};

} // namespace corvan::revenue
