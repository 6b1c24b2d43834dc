#pragma once
// TFormNewImp: the guided insertion ("Autocomposizione") of the expenditure form. In mode 4 it leads
// through a new commitment (kind, header, detail rows) and optionally on to the liquidations or
// payment orders that pay it; in mode 6 through the payment orders of an existing liquidation or of
// a commitment made on the way. With the generation flag it is only the generation page, for the
// form's "Genera Liquidazione" and "Genera Mandato". It writes through stored calls only, locks the
// commitment or liquidation it works on while it runs, and undoes what a run created when the user
// goes back over it or cancels.

#include "movements/MovementFwd.h"
#include "movements/WizardParts.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <functional>

namespace corvan::expenditure {

class TFrameDettImp;
class TFrameGenera;
class TPanelCastelletto;

// Registers the wizard with the expenditure form ("TFormNewImp.ShowForm").
void RegisterCommitmentWizard();

class TFormNewImp : public movements::TMovementWizardOf<TFormNewImp> {
    Q_OBJECT
public:
    // Pages of WizardPages, in order.
    enum Page { PageKind = 0, PageHeader = 1, PageDetails = 2, PageLiquidation = 3, PageGeneration = 4 };

    explicit TFormNewImp(QWidget* parent = nullptr);
    ~TFormNewImp() override;

    // Creates the form, runs it modally and frees it. `IdImp`: in, the commitment of "Genera
    // Liquidazione"; out, the commitment of the run. `ResultId`: out, the liquidation or payment
    // order confirmed (in mode 6 with kind 1 the payment order made from the liquidation confirmed).
    // Returns 1 after "Fine", 2 after "Annulla" or when there is nothing to generate.
    static int ShowForm(QString& IdImp, QString& ResultId, int Generation, int Mode, bool Cyclic);

    // The opening before the show: false when the generation has nothing to work on (the warning
    // was shown).
    bool Setup(const QString& idImp, int generation, int mode, bool cyclic);
    void FormShow() override;

    // --- state of the run
    int Mode() const { return m_mode; }
    bool GenerationFlag() const { return m_generation; }
    int Kind() const; // the index of the kind group of the mode
    const QString& IdImp() const { return m_idImp; }
    const QString& IdLiq() const { return m_idLiq; }
    const QString& ResultId() const { return m_resultId; }
    const QString& LockStampImp() const { return m_lockStampImp; }
    const QString& LockStampLiq() const { return m_lockStampLiq; }
    const QString& IdCapitolo() const { return m_idCapitolo; }
    const QString& CodGestImp() const { return m_codGestImp; }
    // The page that ends the run of the mode and kind.
    int LastPage() const;
    bool PageValid(int page) const;

    // --- navigation and buttons
    void UpdateButtons() override;
    void PageChange() override;

    // --- the header page
    void LAttoImpClick();
    void EdtIdAttoImpChange();
    void FramCapArtIdCapitoloChange();
    // The code typed or chosen becomes the management code of the commitment.
    void EdtCodGestImpChange();
    void EdtDestChange();
    void EdtCapArtDestChange();
    void BtnDelClick();
    // fnCfImpegniMax: the number proposed for the year (and the warning on another date).
    bool ProposeNumber();

    // --- the liquidation page
    void DBTreeCDRChange();
    void BtnViewAllClick();
    void BtnRicercaClick();
    void CfLiqRowChange();

    // --- controls (object names as the layout names them)
    QWidget *TS1 = nullptr, *TS2 = nullptr, *TS3 = nullptr, *TS4 = nullptr, *TS5 = nullptr;
    // TS1
    QLabel *LblTipoImp = nullptr, *LblTipoMand = nullptr;
    QGroupBox *GBTipoImp = nullptr, *GBTipoMand = nullptr;
    controls::TCVRadioGroup *RGTipoImp = nullptr, *RGTipoMand = nullptr;
    // TS2
    QGroupBox* GBTestata = nullptr;
    QLabel *LEserImp = nullptr, *LNumImp = nullptr, *LDataImp = nullptr, *LAttoImp = nullptr, *LOggettoImp = nullptr,
           *LImpImp = nullptr, *LDest = nullptr, *LCapArtDest = nullptr, *LDesCapArtDest = nullptr, *LCodGestImp = nullptr;
    controls::TCVEdit *EdtEserImp = nullptr, *EdtNumImp = nullptr, *EdtIdAttoImp = nullptr, *EdtCodGestImp = nullptr;
    controls::TCVDBDateTime* EdtDataImp = nullptr;
    controls::TCVMemo *EdtAttoImp = nullptr, *MOggettoImp = nullptr;
    controls::TCVCurrencyEdit* EdtImpImp = nullptr;
    controls::TCVDBLookupCombo *EdtDest = nullptr, *EdtCapArtDest = nullptr, *EdtDesCodGestImp = nullptr;
    QToolButton* BtnDel = nullptr;
    budget::TFramCapArt* FramCapArt = nullptr;
    // the budget panel, on TS2 and TS3
    TPanelCastelletto* PCastelletto = nullptr;
    // TS3
    TFrameDettImp* FrameDettImp = nullptr;
    // TS4: the choice of a liquidation
    movements::TMovementChoicePage* PSceltaLiq = nullptr;
    QGroupBox *GBHead = nullptr, *GBRicerca = nullptr;
    QLabel *LblEserLiq = nullptr, *PnlEmpty = nullptr;
    controls::TCVDBLookupCombo* DBLKEser = nullptr;
    QTabWidget* PGGestSpese = nullptr;
    QWidget* TSCDR = nullptr;
    controls::TCVDBTreeView* DBTreeCDR = nullptr;
    controls::TCVEdit *EdtCdRLiq = nullptr, *EdtNumFlt = nullptr;
    controls::TCVDBLookupCombo* CBCdRLiq = nullptr;
    QToolButton* BtnViewAll = nullptr;
    controls::TCVDBDateTime* EdtDataFlt = nullptr;
    controls::TCVCurrencyEdit* EdtImpLiq = nullptr;
    QPushButton* BtnRicerca = nullptr;
    controls::TCVwwDBGrid* DBGrid = nullptr;
    QLabel *DBEserLiq = nullptr, *DBNumLiq = nullptr, *DBDataLiq = nullptr, *DBImpLiq = nullptr;
    controls::TCVMemo *DBAttoLiq = nullptr, *DBOggettoLiq = nullptr;
    controls::TCVDBLookupCombo *DBLkCdR = nullptr, *DBLkResp = nullptr, *DBLkCap = nullptr;
    // TS5
    TFrameGenera* FrameGenera = nullptr;

    // --- data sets of the form
    TCVOraQuery *CfImpegni = nullptr, *CfLiq = nullptr, *CFEser = nullptr, *CFLiqCDR = nullptr, *CFCodGestCap = nullptr;
    TDataSource *DSImpegni = nullptr, *DSLiq = nullptr, *DSEser = nullptr, *DSLiqCDR = nullptr, *DSCodGestCap = nullptr;

    // Locks go back before the form closes; the lists are given back after.
    void done(int result) override;

protected:
    void retranslateUi() override;
    void nextFrom(int page) override;
    void cancelOn(int page) override;
    // The confirmation on the generation page ends the run whatever the buttons show.
    bool finishAllowed() const override;
    bool finishRun() override;
    void nextRun() override;

private:
    void buildUi();
    QWidget* buildKindPage();
    QWidget* buildHeaderPage();
    QWidget* buildDetailPage();
    QWidget* buildLiquidationPage();
    void connectControls();
    TCVStoredProc* proc() const;
    void initHeader();
    void placePanel(bool onDetails);
    void refreshChapterFigures();
    void clearDestination();
    bool insertHeader();
    bool lockCommitment();
    bool releaseCommitment();
    bool deleteCommitment();
    bool lockLiquidation();
    bool releaseLiquidation();
    bool prepareGeneration();
    void deleteStaging();
    void openLiquidationList(const QString& sql);
    void showCommitment(const QString& idImp);
    QString workingYear() const;
    void closeLists();
    // A run that failed on its way: closed as a cancel closes it, its staging rows and locks given back.
    void abandon();

    int m_mode = 4;
    bool m_generation = false;
    QString m_idImp, m_idLiq, m_resultId;
    QString m_lockStampImp, m_lockStampLiq;
    bool m_impLocked = false, m_liqLocked = false;
    bool m_prepared = false; // the generation page was prepared for the page entered now
    QString m_idCapitolo, m_codGestImp;
    QString m_proposedNumber; // the number fnCfImpegniMax gave last
    // The chapter placed in the chapter frame once an act allows it: the one the expenditure form
    // stands on, then the last one chosen in the run.
    QString m_proposedChapter;
    bool m_syncing = false;
    bool m_stagingMade = false;
};

} // namespace corvan::expenditure
