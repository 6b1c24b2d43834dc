#pragma once
// TFormCapitoliPEG: the management plan of one year, chapter by chapter. The upper half finds a
// chapter through eight trees, the lower half shows and edits it. A new chapter is first reserved on
// the server and then saved; one stored function saves a new and a changed chapter, under the lock of
// the chapter and with the session's copies of its splits.

#include "core/controls/ControlsFwd.h"
#include "core/data/DataFwd.h"

#include <QDialog>
#include <QHash>
#include <QPointer>
#include <QString>
#include <functional>

class QCheckBox;
class QGridLayout;
class QHBoxLayout;
class QToolBox;
class QVBoxLayout;
class QComboBox;
class QLabel;
class QPushButton;
class QSplitter;
class QTabWidget;
class QToolButton;
class QWidget;

namespace corvan::forms {
class TFrmFramLang;
}

namespace corvan::budget {

class TDMPEG;
class TDMTabBase;
class TDMView;
class TPegClassif118Page;
class TPegInfoPages;
class TPegSplitPages;

// The state of a year's plan by the options of the body.
struct PegPlanState {
    bool approved = false;
    bool confirmed = false;
    const char* title() const; // "approvato", "confermato" or "in predisposizione", for tr()
};
// `option` gives the value of an option, a null text when the body has none.
PegPlanState ReadPegPlanState(int year, const std::function<QString(const QString&)>& option);

// The server-side condition of the flat chapter list: chapter (and article), side ("" , "'E'", "'S'"),
// the multi-year fund and the covered-by-fund flags.
QString ChapterListCondition(const QString& chapter, const QString& article, const QString& side, bool fund, bool coveredByFund);

class TFormCapitoliPEG : public QDialog {
    Q_OBJECT
public:
    explicit TFormCapitoliPEG(QWidget* parent = nullptr);
    ~TFormCapitoliPEG() override;

    static void ShowForm(const QString& caption, const QString& user, const QString& rights, bool fromMenu);
    // Where the form reads the rights of the menu leaf "CAPITOLIPEG" (the main window's menu by default).
    static void SetMenuRightsSource(std::function<QString(const QString& code)> source);

    // The open procedure's part before showing, and the form's show.
    void Setup(const QString& caption, const QString& user, const QString& rights, bool fromMenu);
    void FormShow();

    // --- state
    const QString& Mode() const { return m_mode; }
    const QString& Rights() const { return m_rights; }
    const QString& ChapterId() const { return m_chapterId; }
    const QString& LockStamp() const { return m_lockStamp; }
    bool PlanApproved() const { return m_plan.approved; }
    bool PlanConfirmed() const { return m_plan.confirmed; }
    const QStringList& ChapterViews() const { return m_views; }
    QString Year() const;
    void SetYear(const QString& year);

    // --- steps of the form
    void ChangeYear();
    void ReadPlanState();
    bool SetMode(const QString& mode);
    void EnableChapterControls();
    void LoadChapter();
    void ClearChapter(bool all);
    bool Inserimento();
    bool Duplica();
    bool Modifica();
    bool Conferma();
    bool Cancella();
    bool Abbandona();
    bool Trova();
    void Aggiorna();
    bool Esci();

    // --- trees
    // the chapter trees of the pages, each over the data module's chain
    QList<controls::TCVDBTreeView*> Trees() const;
    controls::TCVDBTreeView* ActiveTree() const;
    void RunActiveTreeChange();
    void RefreshChapterViews();
    void PresetCentreFromTree();
    void ApplyChapterFilter();
    void ClearChapterFilter();
    QString ChapterFilter() const;

    TDMPEG* PEG() const { return m_peg; }
    TDMView* View() const { return m_view; }
    TDMTabBase* TabBase() const { return m_tabBase; }
    TPegInfoPages* Info() const { return m_info; }

    // --- widgets (named as the controls of the form)
    QLabel* LTitle = nullptr;
    QComboBox* DBLKEser = nullptr;
    QTabWidget* PCPeg = nullptr;
    controls::TCVDBTreeView *DBTreeCDR = nullptr, *DBTreeResp = nullptr, *DBTreeCDC = nullptr, *DBTreeUEBEntrata = nullptr,
                            *DBTreeUEBSpesa = nullptr, *DBTreeDest = nullptr, *DBTreeClass = nullptr;
    controls::TCVwwDBGrid* DBTreePEG = nullptr;
    controls::TCVRadioGroup* RGOrd = nullptr;
    QWidget* PCapLkp = nullptr;
    controls::TCVEdit *EdtCapLkp = nullptr, *EdtArtLkp = nullptr;
    controls::TCVRadioGroup* RgEntrSpesa = nullptr;
    QCheckBox *CBFiltroFPV = nullptr, *CBFiltroCopFPV = nullptr;

    QSplitter* Splitter = nullptr;
    QWidget* PPEG = nullptr;
    QTabWidget* PagePeg = nullptr;
    QWidget *TSCapitoli = nullptr, *TSDL118 = nullptr, *TSPrg = nullptr, *TSCdc = nullptr, *TSDest = nullptr, *TSInfo = nullptr,
            *Tb = nullptr;

    controls::TCVEdit* EdtEsercizio = nullptr;
    controls::TCVRadioGroup* RGApp = nullptr;
    controls::TCVEdit *EdtCapitolo = nullptr, *EdtArticolo = nullptr, *EdtUEB = nullptr, *EdtCodVE = nullptr, *EdtCodGest = nullptr,
                      *EdtCodCDR = nullptr, *EdtCodResp = nullptr, *EdtAux = nullptr;
    QPushButton *LCap = nullptr, *LUEB = nullptr;
    controls::TCVLabel *EdtDesArt = nullptr, *EdtDesUEB = nullptr;
    controls::TCVDBLookupCombo *EdtDesVE = nullptr, *EdtDesCodGest = nullptr, *EdtCDR = nullptr, *EdtResponsabile = nullptr;
    QCheckBox *CBFcom = nullptr, *CBFunzReg = nullptr, *CBUnaTantum = nullptr, *CBRilIVA = nullptr;
    controls::TCVMemo *MAnnotazioni = nullptr, *MNote = nullptr;

    controls::TCVCurrencyEdit *EdtImpPro = nullptr, *EdtImpSta = nullptr, *EdtDBAss = nullptr, *EdtDbAssPlur = nullptr,
                              *EdtImpCassa = nullptr, *EdtAssCassaPlur = nullptr;
    // the castelletto of "Informazioni"
    controls::TCVCurrencyEdit *EdtResiduo = nullptr, *EdtVarAum = nullptr, *EdtVarDim = nullptr, *EdtAttuale = nullptr,
                              *EdtImpegnato = nullptr, *EdtDisponibile = nullptr, *EdtVarAumCassa = nullptr,
                              *EdtVarDimCassa = nullptr, *EdtAttualeCassa = nullptr;

    QPushButton *BtnLookUp = nullptr, *BtnInserimento = nullptr, *BtnModifica = nullptr, *BtnConferma = nullptr,
                *BtnAnnulla = nullptr, *BtnCancella = nullptr, *BtnDuplica = nullptr;
    QToolButton *btnExit = nullptr, *btnRefresh = nullptr;
    controls::TCVStatusBar* StatusBar = nullptr;

    // --- the linked tables and special functions
    QPushButton *BtnRisorse = nullptr, *BtnAnagrCap = nullptr, *BtnClassificazioni = nullptr, *BtnCodCdrUpd = nullptr,
                *BtnInizCassa = nullptr, *BtnUpdAss = nullptr;
    QToolButton *btnQuadratura = nullptr, *btnCalcolo = nullptr, *btnStampa = nullptr;
    forms::TFrmFramLang* FrmFramLang1 = nullptr;
    void Risorse();
    void AnagrCap();
    void Classificazioni();
    bool CodCdrUpd();
    bool InizCassa();
    bool UpdAss();
    void Quadratura();
    void Calcolo();
    void StampaPEG();

protected:
    void retranslateUi();
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void buildUi();
    void buildLinkedCommands(QToolBox* bar, QVBoxLayout* specials, QHBoxLayout* tools, QGridLayout* amounts);
    void EnableLinkedCommands(bool search, bool duplicate);
    QWidget* buildChapterPage();
    QWidget* buildInfoPage();
    QWidget* buildTreePages();
    void connectTrees();
    bool right(int position) const;
    QString option(const QString& name) const;
    void readOptions();
    bool hasIndStatSpeciale() const;

    // server calls
    bool ReserveChapter();
    bool SaveChapter();
    bool CheckCodVoce();
    bool LockChapter();
    bool ReleaseChapter();
    bool DeleteChapter();
    bool DiscardChapter();
    void SaveUnaTantum();
    void DropViews();

    // handlers
    void TreeChange(controls::TCVDBTreeView* tree);
    void ChapterListChange();
    void RGAppChange();
    void EdtUEBChange();
    void ColourProposedAmount();
    void PCPegChange(int index);
    void OrderCentres();
    void SortChapterList(const QString& column);
    void ShowLowerPanel(bool on);
    void LoadCastelletto();
    void LoadCentre(const QString& codCdr);
    void LookUpChapter();
    void LookUpUnit();
    bool CheckChapterEdits();
    QString selectedCodCdr() const;
    void refreshTree(controls::TCVDBTreeView* tree);

    TDMTabBase* m_tabBase = nullptr;
    TDMPEG* m_peg = nullptr;
    TDMView* m_view = nullptr;
    TPegClassif118Page* m_page118 = nullptr;
    TPegSplitPages* m_splits = nullptr;
    TPegInfoPages* m_info = nullptr;
    TCVOraQuery* CFAnno = nullptr;
    TDataSource* DSAnno = nullptr;

    QString m_caption, m_user, m_rights, m_mode;
    bool m_fromMenu = false;
    QString m_chapterId, m_lockStamp;
    bool m_locked = false;
    QString m_lockedId;
    bool m_syncing = false;
    bool m_shown = false;
    PegPlanState m_plan;
    QStringList m_views;
    QHash<QString, QString> m_options; // upper-case name -> value
    bool m_showing = false;
    bool m_filterDetached = false;
    QString m_sortColumn;
    bool m_sortDescending = false;
};

} // namespace corvan::budget
