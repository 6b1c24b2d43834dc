#pragma once
// TFormGestPlur ("Impegni Pluriennali"): the multi-year commitments. The list face shows the rows of
// a chapter of the year (or of every year) chosen in a tree, or all the rows of the year, narrowed by
// a search; the page of one multi-year commitment shows its yearly row and its details. Changes and
// detail operations run under the lock of the reference number (mode "MODIFICA"); the writes are the
// dialogs'. "Genera Impegni" opens the generation of the year's commitments.

#include "core/controls/ControlsFwd.h"
#include "core/data/DataFwd.h"
#include "movements/ManagementForm.h"

#include <QVariantHash>

class QHeaderView;

namespace corvan::expenditure {

class TDMGestPlur;

// The open procedure of the menu code IMPEGNIPLUR.
void RegisterMultiYearForms();

class TFormGestPlur : public movements::form::TManagementForm {
    Q_OBJECT
public:
    enum class ExportFormat { Html, Excel, Text };

    explicit TFormGestPlur(QWidget* parent = nullptr);
    ~TFormGestPlur() override;

    // Opens the form modally on its own data module, freed however it ends.
    static int ShowForm(const QString& caption, const QString& user, const QString& rights);
    static TFormGestPlur* instance();

    // The open procedure's part before showing, the show handler and the closing question.
    void Setup(TDMGestPlur* data, const QString& caption, const QString& user, const QString& rights);
    void FormShow() override;
    bool FormClose() override;

    TDMGestPlur* Data() const { return m_data; }

    // --- state
    QString FormMode;
    QString LockStamp; // the stamp of the row shown, renewed by each lock
    QString LastId;    // the IDIMPPLUR of the last insertion or change

    // --- the list
    // The data set of the grid: the chapter's rows, or the year's while "Visualizza tutti" is down.
    TDataSet* GridDataSet() const;
    QString CurrentNumRif() const;
    QString CurrentIdImpPlur() const;
    QString CurrentYear() const;
    void DBLKEserCloseUp();
    void ChkTuttiEserClick();
    // The chapter list narrowed by the chapter and article edits; the search is applied again.
    void ApplyChapterFilter();
    // The search of the edits: its condition (parameters ":FLT...") and their values.
    struct Search {
        QString condition;
        QVariantHash values;
    };
    Search CondizioneRicerca() const;
    // "Applica Ricerca": the search of the edits replaces the one in force on the grid's data set.
    void BtnRicercaClick();
    void BtnViewAllClick();
    void GridDblClick();
    void SortChapters(int section);
    void ExportGrid(ExportFormat format);

    // --- the page of one multi-year commitment
    bool RiempiCampiImp();
    void RiempiCampiDettImp();

    // --- modes and locks
    // false when the mode asked is refused (rights, or the lock).
    bool ImpostaModo(const QString& mode);
    void UpdateControls();
    void UpdateNavigator();
    bool BloccaImpPlur();
    bool RilasciaImpPlur();

    // --- commands
    void BtnRicercheClick();
    void BtnInserimentoClick();
    void BtnModificaClick();
    void BtnCancellaClick();
    void BtnAnnullaClick();
    void BtnInsDettClick();
    void BtnUpdDettClick();
    void BtnDelDettClick();
    void LoopInsClick();
    void BtnRefreshClick();
    void BtnGenLiqClick();
    void BtnDettCredDebImpClick();

    // --- list face
    QCheckBox* ChkTuttiEser = nullptr;
    controls::TCVDBTreeView* DBTreeCapitoliPlur = nullptr;
    QHeaderView* HeaderCapitoliPlur = nullptr;
    QGroupBox* GBRicerca = nullptr;
    controls::TCVEdit* EdtNumRifImpPlur = nullptr;
    controls::TCVwwDBGrid* DBGridImpegniPlur = nullptr;

    // --- the page
    QTabWidget* PCImpPlur = nullptr;
    QWidget* TSImpegni = nullptr;
    QGroupBox *GBTestImp = nullptr, *GBImpGen = nullptr;
    controls::TCVEdit *EdtEserImp = nullptr, *EdtNumRif = nullptr, *EdtIdAttoImp = nullptr, *EdtUEB = nullptr, *EdtVoceEc = nullptr,
                      *EdtCodGest = nullptr, *EdtDesGest = nullptr, *EdtCapImp = nullptr, *EdtArtImp = nullptr, *EdtDesCapitolo = nullptr;
    controls::TCVDBDateTime* EdtDataCessaz = nullptr;
    controls::TCVMemo *EdtAttoImp = nullptr, *EdtOggettoImp = nullptr, *MNote = nullptr;
    controls::TCVDBLookupCombo *EdtCdrImp = nullptr, *EdtRespImp = nullptr;
    controls::TCVCurrencyEdit* EdtImportoTest = nullptr;
    controls::TCVEdit *EdtEserGen = nullptr, *EdtNumImp = nullptr, *EdtOggGen = nullptr;
    controls::TCVDBDateTime* EdtDtaImp = nullptr;
    controls::TCVCurrencyEdit* EdtImpGen = nullptr;
    QTabWidget* PCDettagliImp = nullptr;
    QWidget *TSImputazioniImp = nullptr, *TSCentri = nullptr;
    controls::TCVDBTreeView* DbTreeCredImp = nullptr;
    QGroupBox* GBImpImp = nullptr;
    QLabel *LEmptyImpImp = nullptr, *LCodCredImp = nullptr, *LDenominazImp = nullptr, *LOggettoDettImp = nullptr, *LCdcImp = nullptr,
           *LImportoDettImp = nullptr;
    QPushButton *btnInsImpImp = nullptr, *BtnUpdImpImp = nullptr, *BtnDelImpImp = nullptr, *BtnDettCredDebImp = nullptr;

    // --- side bar, tool bar, menu, status
    QPushButton* BtnAnagrCred = nullptr;
    QToolButton* BtnGenLiq = nullptr;
    QAction* NewImp = nullptr;

protected:
    void retranslateUi() override;
    TDataSet* navigationList() const override { return GridDataSet(); }
    void afterNavigation() override;

private:
    void buildUi();
    QWidget* buildListFace();
    QWidget* buildPage();
    QWidget* buildSideBar();
    void buildMenu() override;
    void connectCommands();
    void setGridColumns();
    void sizeGrid();
    bool openSafe(TDataSet* dataSet);
    void refresh(TDataSet* dataSet);
    // The year's chapters or every year's, as the tick says.
    TCVOraQuery* chapterList() const;
    TDataSource* chapterSource() const;
    // The year chosen into :ESER of a year's list (null without one).
    void bindYear(TCVOraQuery* list) const;
    // The grid's data set with its link and the search given.
    void applyConditions(const Search& search);
    // After an insertion or change: the lists again and the row `id` shown.
    void afterHeaderWrite(const QString& id);
    void afterDelete();
    bool enterModifica();
    bool hasRows(TDataSet* dataSet) const;

    TDMGestPlur* m_data = nullptr;
    bool m_settingMode = false;
    bool m_syncing = false;   // the responsible's edit and combo
    bool m_filtering = false; // the chapter filter empties the article
    // the NUMRIF this form locked on entering "MODIFICA" (the form never releases another)
    QString m_lockedNumRif;
    QString m_workingYear; // option ESERCORSO
};

} // namespace corvan::expenditure
