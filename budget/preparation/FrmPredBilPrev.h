#pragma once
// TFormPredBilPrev "Predisposizione Bilancio": the forecast of the coming year page by page (the
// budget by unit, the expenditure by service and by programme, the harmonised pages), their searches
// and exports; one row's amounts corrected at a time under the row's lock (mode "MODIFICA"); and the
// server's services that rebuild the rows.

#include "core/table/RowCorrectionForm.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;
class QToolBar;
class QToolButton;

namespace corvan {
class TCVOraQuery;
class TDataSet;
class TDataSource;
namespace controls {
class TCVCurrencyEdit;
class TCVDBLookupCombo;
class TCVEdit;
class TCVRadioGroup;
class TCVStatusBar;
class TCVwwDBGrid;
}
}

namespace corvan::budget {

class TDMPEG;
class TDMTabBase;

class TFormPredBilPrev : public table::TRowCorrectionForm {
    Q_OBJECT
public:
    enum Page { PgBilancio, PgServizi, PgProgrammi, PgBil118, PgFPV, PgFunDel, PgFondi, PgFSC, PgEqBil, PgLimDeb, PgRisAmmPres, PageCount };

    explicit TFormPredBilPrev(TDMPEG* peg, TDMTabBase* tabBase, QWidget* parent = nullptr);
    ~TFormPredBilPrev() override;

    // The open procedure: the data modules, the form shown modally, all freed however it ends.
    static void ShowForm(const QString& caption, const QString& user, const QString& rights);
    // What the open procedure does before showing.
    void Setup(const QString& caption, const QString& user, const QString& rights);

    // --- state
    QString ESER;             // the working year
    bool FiveYears = false;   // INDSTATSPECIALE "1": five forecast years instead of three
    // The page shown (its fixed position) and the grid through which the actions reach its rows.
    Page CurrentPage() const;
    int PageIndex() const override { return CurrentPage(); }
    controls::TCVwwDBGrid* ActiveGrid() const override;
    TCVOraQuery* PageQuery(int page) const override;

    // --- pages and search
    void ImpostaPagine();
    void FormShow() override;
    void EdtAnnoCloseUp();
    void RGDLChange();
    void PageControlChange();
    void RGAppBilChange();
    void RGAppBil118Change();
    // The server condition of the visible page, its values bound by name.
    struct Search {
        QString condition;
        QVariantHash values;
    };
    Search CondizioneRicerca() const { return CondizioneRicerca(CurrentPage()); }
    Search CondizioneRicerca(int page) const;
    // Applies the search of the visible page (or of the page given) to its query.
    void ApplicaRicerca() { ApplicaRicerca(CurrentPage()); }
    void ApplicaRicerca(int page);
    void BtnFirstClick();
    void BtnPriorClick();
    void BtnNextClick();
    void BtnLastClick();
    void btnRefreshClick();
    void BtnStampaClick();

    // --- rows and modes
    bool ImpostaModo(const QString& mode) override;
    void AbilitaControlli();
    void MostraRiga() override;
    // The FPV offset: the multi-year year chosen less the working year.
    QString OffsetFPV() const;

    // --- services
    bool InserisciUEB();
    bool AggiornaDatiStampa();
    bool RibaltaSpeseServizi();
    bool RicalcolaFSC();
    void BtnCreaEndofunzionaliClick();

    // --- controls (the names the layout gives them)
    QWidget *PnlAnno = nullptr, *PnlFunzioni = nullptr;
    controls::TCVDBLookupCombo* EdtAnno = nullptr;
    controls::TCVRadioGroup* RGDL = nullptr;
    QPushButton *BtnAggionaUEB = nullptr, *BtnAggiornaStampa = nullptr, *BtnAggSpeseServizi = nullptr, *BtnCreaEndofunzionali = nullptr;
    QTabWidget* PageControl = nullptr;
    QWidget* Sheets[PageCount] = {};
    QWidget* AmountPanels[PageCount] = {};
    controls::TCVwwDBGrid *DBGrid = nullptr, *DBGridQ = nullptr, *DBGridServizi = nullptr, *DBGridServiziPlur = nullptr, *DBGridPrn = nullptr,
                          *DBGridPrnPlur = nullptr, *DBGrid118E = nullptr, *DBGrid118S = nullptr, *DBGrid118FPV = nullptr,
                          *DBGrid118FDel = nullptr, *DBGrid118SFondi = nullptr, *DBGrid118FSC = nullptr, *DBGrid118EqBil = nullptr,
                          *DBGrid118LimDeb = nullptr, *DBGrid118RisAmmPres = nullptr;
    // page 0
    QWidget* PnlRicerca = nullptr;
    controls::TCVRadioGroup* RGAppBil = nullptr;
    controls::TCVEdit* EdtUEB = nullptr;
    controls::TCVDBLookupCombo* LkpUeb = nullptr;
    QLabel *LblCodTit = nullptr, *LblTit = nullptr, *LblCodCatFun = nullptr, *LblCatFun = nullptr, *LblCodRis = nullptr, *LblRis = nullptr,
           *LblCodSer = nullptr, *LblSer = nullptr, *LblCodInt = nullptr, *LblInt = nullptr, *LblRilIva = nullptr;
    controls::TCVCurrencyEdit *EdtChiuso = nullptr, *EdtCorso = nullptr;
    QLabel *LblAnnoChiuso = nullptr, *LblAnnoCorso = nullptr;
    QCheckBox* CBIva = nullptr;
    // page 1
    QWidget* PnlRicercaServ = nullptr;
    controls::TCVEdit *EdtCodSer = nullptr, *EdtTitoloServ = nullptr, *EdtInterventoServ = nullptr;
    controls::TCVDBLookupCombo *LkpServizio = nullptr, *LkpTitoloServ = nullptr, *LkpInterventoServ = nullptr;
    QLabel* LblInterventoServ = nullptr;
    QPushButton* BtnRicercaBil = nullptr;
    QLabel *LblTitServ = nullptr, *LblServizio = nullptr, *LblTipoServ = nullptr, *LblIntServ = nullptr;
    controls::TCVCurrencyEdit *EdtImpChiusoServ = nullptr, *EdtImpCorsoServ = nullptr;
    // page 2
    QWidget* PnlRicercaPrn = nullptr;
    controls::TCVDBLookupCombo *LkpProgramma = nullptr, *LkpTitolo = nullptr, *LkpIntervento = nullptr;
    controls::TCVEdit *EdtTitolo = nullptr, *EdtIntervento = nullptr;
    QLabel* LblIntervento = nullptr;
    QPushButton* BtnRicercaPrn = nullptr;
    QLabel *LblTitPrn = nullptr, *LblProg = nullptr, *LblTipo = nullptr, *LblIntPrn = nullptr;
    controls::TCVCurrencyEdit *EdtImpChiuso = nullptr, *EdtImpCorso = nullptr;
    // page 3, and the classification levels of pages 3, 5 and 6
    controls::TCVRadioGroup* RGAppBil118 = nullptr;
    controls::TCVEdit* EdtUEB118 = nullptr;
    struct Levels {
        QLabel* caption[4] = {};
        QLabel* code[4] = {};
        QLabel* description[4] = {};
    } Levels118, LevelsFDel, LevelsFondi;
    controls::TCVCurrencyEdit *EdtRes = nullptr, *EdtAssest = nullptr;
    // page 4
    controls::TCVDBLookupCombo* EserPlurFPV = nullptr;
    controls::TCVEdit *EdtCodMis = nullptr, *EdtCodProgr = nullptr;
    controls::TCVDBLookupCombo *EdtDesMis = nullptr, *EdtDesProgr = nullptr;
    QPushButton* SBRicercaFPV = nullptr;
    QLabel *LblCodMisFPV = nullptr, *LblDesMisFPV = nullptr, *LblCodProgrFPV = nullptr, *LblDesProgrFPV = nullptr;
    controls::TCVCurrencyEdit *EdtFPVColD = nullptr, *EdtFPVColE = nullptr, *EdtFPVColF = nullptr;
    // pages 5 and 6
    controls::TCVEdit *EdtUEB118FDel = nullptr, *EdtUEB118Fondi = nullptr;
    controls::TCVCurrencyEdit *EdtResFDel = nullptr, *EdtAssestFDel = nullptr, *EdtResFondi = nullptr, *EdtAssestFondi = nullptr;
    // page 7
    controls::TCVDBLookupCombo* EserPlur = nullptr;
    controls::TCVEdit* EdtUEB118FSC = nullptr;
    QPushButton* BtRicalcolaFSC = nullptr;
    controls::TCVCurrencyEdit *EdtStanziniFSC = nullptr, *EdtFondoObb = nullptr, *EdtFondoEff = nullptr, *EdtPercAcc = nullptr;
    // pages 8 to 10
    controls::TCVCurrencyEdit *EdtPrev1 = nullptr, *EdtPrev2 = nullptr, *EdtPrev3 = nullptr, *EdtImportoDebLim = nullptr,
                              *EdtImportoRisAmmPres = nullptr;
    // tools
    QToolBar *TBNavigazione = nullptr, *TBStampa = nullptr, *TBLingua = nullptr;
    QToolButton *BtnFirst = nullptr, *BtnPrior = nullptr, *BtnNext = nullptr, *BtnLast = nullptr, *btnRefresh = nullptr, *BtnStampa = nullptr,
                *BtnHelp = nullptr;
    controls::TCVStatusBar* StatusBar = nullptr;

protected:
    void retranslateUi() override;
    void closeQueries() override;
    QString entityOf(int page) const override;
    QStringList rowKeys(int page) const override;
    QStringList typedAmounts(int page) const override;
    bool pageAllowsModifica(int page) const override;
    controls::TCVStatusBar* waitBar() const override { return StatusBar; }

private:
    // layout
    void buildUi();
    QWidget* buildTop();
    QWidget* buildAmountPanels();
    void buildPages();
    QWidget* buildToolRow();
    controls::TCVwwDBGrid* newGrid(QWidget* parent, const char* name, TDataSource* source, const QStringList& columns);
    void setGridColumns();
    void connectCommands();
    void connectSearches();
    // search helpers
    void bindYear(TCVOraQuery* query) const;
    void setYear(const QString& year);
    void positionMultiYear(controls::TCVDBLookupCombo* combo, TCVOraQuery* years);
    void setLevelCaptions();
    void titleLeft(controls::TCVEdit* title, controls::TCVEdit* intervention, controls::TCVDBLookupCombo* combo);
    void enableIntervention(controls::TCVEdit* title, QLabel* label, controls::TCVEdit* intervention, controls::TCVDBLookupCombo* combo);
    void missionChanged();
    // INDSTATSPECIALE "1"
    static bool SpecialStatute();
    bool openSafe(TDataSet* dataSet);
    void refresh(TDataSet* dataSet);
    // rows
    struct RowCall;
    const RowCall& rowCall(int page) const;

    TDMPEG* m_peg;
    TDMTabBase* m_tabBase;
    bool m_settingMode = false;
    bool m_syncing = false;
    bool m_showingRow = false;
};

} // namespace corvan::budget
