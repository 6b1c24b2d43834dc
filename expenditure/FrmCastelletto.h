#pragma once
// TFormCastelletto: the chapter overview (menu code CASTEL), read-only. The filters choose a side, a
// year and a set of chapters; "Visualizza dati competenza" or "Visualizza dati residuo" has the
// server build the session's chapter and movement lists (PKControlli.fnVwFRMCastelletto), which the
// grids read with their footers; from a chapter the user goes down to its commitments (assessments),
// their details, the liquidations and payment orders (collection orders) that follow them and the
// invoices a detail finances. Nothing is written from this window.

#include "core/controls/ControlsFwd.h"
#include "core/data/DataFwd.h"

#include <QDialog>
#include <QHash>
#include <QLabel>
#include <QPointer>
#include <QString>
#include <QStringList>

class QAction;
class QCheckBox;
class QGroupBox;
class QMenu;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabWidget;
class QToolButton;

namespace corvan::creditors
{
class TFramCredDeb;
}

namespace corvan::expenditure {

class TDMCastelletto;

// The open procedure of the menu code CASTEL.
void RegisterCastellettoForm();

// The totals row under a grid: one label per column given a figure, kept under its column as the
// columns move and resize.
class TGridFooter : public QWidget {
    Q_OBJECT
public:
    TGridFooter(controls::TCVwwDBGrid* grid, QWidget* parent);
    // The fields that carry a total; the others stay blank.
    void SetFields(const QStringList& fields) { m_fields = fields; }
    const QStringList& Fields() const { return m_fields; }
    // The figures of the first row of `totals` (columns named as the fields), or 0 for each field when
    // `totals` is closed or empty or the grid has no rows.
    void ShowTotals(TDataSet* totals, bool gridHasRows);
    QString Text(const QString& field) const { return m_values.value(field.toUpper()); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();
    void placeLater();
    controls::TCVwwDBGrid* m_grid;
    bool m_placing = false;
    QStringList m_fields;
    QHash<QString, QString> m_values;
    QHash<QString, QLabel*> m_labels;
};

class TFormCastelletto : public QDialog {
    Q_OBJECT
public:
    enum class ExportFormat { Html, Excel, Text };

    explicit TFormCastelletto(QWidget* parent = nullptr);
    ~TFormCastelletto() override;

    // Opens the form modally on its own data module, freed however it ends.
    static int ShowForm(const QString& caption, const QString& user, const QString& rights);

    void Setup(TDMCastelletto* data, const QString& caption, const QString& user, const QString& rights);
    void FormShow();
    void FormClose();
    TDMCastelletto* Data() const { return m_data; }

    // --- state
    QString FormCaption, FormUser, FormRights, WorkingYear;
    QString ChapterView, CommitmentsView, AssessmentsView;
    bool Revenue() const;
    // Search state: the filters can be changed, no view is loaded.
    bool Searching() const;
    bool Competence() const { return m_competence; }

    // --- filters
    void RGAppClick();
    void EdtRespChange();
    void ItemPairChange(bool revenue);
    // The 21 strings of the call, in order (the last three the session and the two output slots).
    QStringList CastellettoArgs(bool competence) const;
    // false when the user bound to managers has not chosen a valid one (the message shown).
    bool CheckRespFilter();

    // --- views
    void BtnVisualizzaCompetenzaClick();
    void BtnVisualizzaResiduoClick();
    bool LoadCastelletto(bool competence);
    void BtnNuovaRicercaClick();

    // --- drill-down
    // The condition of the commitments (assessments) grid for the movements view `view`.
    QString ImpSearchCondition(const QString& view) const;
    QString AccSearchCondition(const QString& view) const;
    void ClearImpSearch();
    void ClearAccSearch();
    void BtnApplicaRicercaImpClick();
    void BtnApplicaRicercaAccClick();
    void ViewAllLinked(TCVOraQuery* query, bool all, const QString& link);
    void PageChanged();
    void RefreshFooters();

    void ExportGrid(ExportFormat format);

    // --- controls
    QGroupBox* GrpRicerca = nullptr;
    QRadioButton *RGAppE = nullptr, *RGAppS = nullptr;
    controls::TCVDBLookupCombo* DBLKEser = nullptr;
    controls::TCVEdit *EdtCap = nullptr, *EdtArt = nullptr, *EdtResp = nullptr, *EdtCdR = nullptr;
    QLabel* LblDesCap = nullptr;
    controls::TCVDBLookupCombo *LkResp = nullptr, *LkCDR = nullptr;
    QGroupBox *GBEntrata = nullptr, *GBSpesa = nullptr, *GBClassE118 = nullptr, *GBClassS118 = nullptr;
    controls::TCVEdit *EdtTitE = nullptr, *EdtCatE = nullptr, *EdtRisE = nullptr, *EdtCodVoceE = nullptr;
    controls::TCVEdit *EdtTitS = nullptr, *EdtFnzS = nullptr, *EdtSerS = nullptr, *EdtIntS = nullptr, *EdtCodVoceS = nullptr;
    controls::TCVDBLookupCombo *LkVoceE = nullptr, *LkVoceS = nullptr;
    controls::TCVEdit *EdtTitoloE118 = nullptr, *EdtTipologia118 = nullptr, *EdtCategoria118 = nullptr;
    controls::TCVEdit *EdtMissione118 = nullptr, *EdtProgramma118 = nullptr, *EdtTitoloS118 = nullptr, *EdtMacroaggregato118 = nullptr;
    QCheckBox *CBFiltroFPV = nullptr, *CBFiltroCopFPV = nullptr;
    QToolButton *BtnVisualizzaCompetenza = nullptr, *BtnVisualizzaResiduo = nullptr, *BtnNuovaRicerca = nullptr, *BtnStampa = nullptr,
                *BtnRefresh = nullptr, *BtnEsci = nullptr, *BtnAiuto = nullptr;
    QLabel* LblCompRes = nullptr;
    QWidget* PnlEmpty = nullptr;
    QStackedWidget* WizardPages = nullptr;
    QWidget *TSSpesa = nullptr, *TSEntrata = nullptr;
    QTabWidget *PCSpesa = nullptr, *PCEntrata = nullptr;
    QWidget *TSCapitoliS = nullptr, *TSImpegni = nullptr, *TSLiquidazioni = nullptr, *TSMandati = nullptr;
    QWidget *TSCapitoliE = nullptr, *TSAccertamenti = nullptr, *TSReversali = nullptr;
    QStackedWidget *SheetsS = nullptr, *SheetsE = nullptr;
    QWidget *TSTotaliSComp = nullptr, *TSTotaliSRes = nullptr, *TSTotaliEComp = nullptr, *TsTotaliERes = nullptr;
    controls::TCVwwDBGrid *DBGridCapSComp = nullptr, *DBGridCapSRes = nullptr, *DBGridCapEComp = nullptr, *DBGridCapERes = nullptr;
    controls::TCVwwDBGrid *DBGridCdcSComp = nullptr, *DBGridCdcEComp = nullptr;
    // the chapter panels: manager, centre and both classifications of the current chapter
    QLabel *LblPanelS = nullptr, *LblPanelE = nullptr;
    QTabWidget *TabClassS = nullptr, *TabClassE = nullptr;
    QLabel *LblUebS = nullptr, *LblUeb118S = nullptr, *LblUebE = nullptr, *LblUeb118E = nullptr;
    // movement searches
    QGroupBox *GBRicercaImp = nullptr, *GBRicercaAcc = nullptr;
    controls::TCVEdit *EdtEserImpFlt = nullptr, *EdtNumImpFlt = nullptr, *EdtDataImpFlt = nullptr, *EdtNumAttoImpFlt = nullptr,
                      *EdtTipoAttoImpFlt = nullptr, *EdtDataAttoImpFlt = nullptr, *EdtCredImpFlt = nullptr;
    // the creditor of the commitments' search and the debtor of the assessments', by code or name;
    // EdtCredImpFlt and EdtDebAccFlt are their code edits
    creditors::TFramCredDeb *FramCredDeb1 = nullptr, *FramCredDeb2 = nullptr;
    controls::TCVEdit *EdtEserAccFlt = nullptr, *EdtNumAccFlt = nullptr, *EdtDataAccFlt = nullptr, *EdtNumAttoAccFlt = nullptr,
                      *EdtTipoAttoAccFlt = nullptr, *EdtDataAttoAccFlt = nullptr, *EdtDebAccFlt = nullptr;
    QPushButton *BtnApplicaRicercaImp = nullptr, *BtnApplicaRicercaAcc = nullptr;
    QToolButton *BtnViewAllImp = nullptr, *BtnViewAllAcc = nullptr, *BtnViewAllLiq = nullptr, *BtnViewAllMand = nullptr,
                *BtnViewAllRev = nullptr;
    QStackedWidget *ImpSheets = nullptr, *AccSheets = nullptr;
    controls::TCVwwDBGrid *DBGridImpComp = nullptr, *DBGridImpRes = nullptr, *DBGridAccComp = nullptr, *DbGridAccRes = nullptr;
    controls::TCVwwDBGrid *DBGridDettImp = nullptr, *DBGridLiq = nullptr, *DBGridDettLiq = nullptr, *DBGridMand = nullptr,
                          *DBGridDettMand = nullptr, *DBGridDettAcc = nullptr, *DBGridRev = nullptr, *DBGridDettRev = nullptr;
    controls::TCVwwDBGrid *DBGridFatImp = nullptr, *DBGridFatLiq = nullptr, *DBGridFatMand = nullptr, *DBGridFatAcc = nullptr,
                          *DBGridFatRev = nullptr;
    QLabel *LblDatiImpegno = nullptr, *LblDatiLiquidazione = nullptr, *LblDatiAccertamento = nullptr;
    QMenu* PMExport = nullptr;
    QAction *ExpHtml = nullptr, *ExpExcel = nullptr, *ExpTesto = nullptr;
    controls::TCVStatusBar* StatusBar = nullptr;

    // The footer under a grid.
    TGridFooter* Footer(controls::TCVwwDBGrid* grid) const { return m_footers.value(grid); }
    controls::TCVwwDBGrid* LastGrid() const;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildUi();
    void buildFilters(QWidget* host);
    QWidget* buildChapterSheet(bool revenue, bool competence);
    void connectCommands();
    void retranslateUi();
    void setGridColumns();
    controls::TCVwwDBGrid* grid(QWidget* parent, const char* name, const QStringList& totals);
    void showSide();
    void clearFilters();
    void showChapterPanel(bool revenue);
    void linkInvoices();
    void setMovementCondition(TCVOraQuery* query, const QString& condition);
    void reopenFooter(controls::TCVwwDBGrid* grid, TCVOraQuery* totals, TCVOraQuery* of);

    TDMCastelletto* m_data = nullptr;
    bool m_shown = false;
    bool m_competence = true;
    bool m_syncing = false;
    bool m_footersPending = false;
    QHash<controls::TCVwwDBGrid*, TGridFooter*> m_footers;
    QPointer<controls::TCVwwDBGrid> m_lastGrid;
};

} // namespace corvan::expenditure
