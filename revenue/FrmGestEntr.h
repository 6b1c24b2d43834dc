#pragma once
// TFormGestEntr: assessments and collection orders of the body. The view face lists the movements of
// the form's mode (2 assessments, 3 collection orders) by chapter, by manager or by a search, with
// the residual assessments of earlier years; the movement face shows the current movement and the
// one linked to it on the assessment and collection-order pages. Every change runs under the lock of
// the movement shown (state "MODIFICA"); new movements come from the wizards.

#include "core/controls/ControlsFwd.h"
#include "core/data/DataFwd.h"
#include "movements/BoundCondition.h"
#include "movements/ManagementForm.h"
#include "movements/MovementFormTools.h"

#include <functional>

namespace corvan::revenue {

class TDMGestEntrata;
class TDMVwGestEntrata;
class TPanelAccertamento;
class TPanelReversale;
struct RevenueSearchInput;

// The open procedure of the menu codes ACCERT and RISCOSS and of the forms that show one movement.
void RegisterRevenueForms();

class TFormGestEntr : public movements::form::TMovementManagementForm {
    Q_OBJECT
public:
    enum Mode { ModeAssessments = 2, ModeCollectionOrders = 3 };
    using ExportFormat = movements::form::ExportFormat;

    explicit TFormGestEntr(QWidget* parent = nullptr);
    ~TFormGestEntr() override;

    // Opens the form modally in `mode`; from another form (an invoice) on the one assessment of year
    // and number, or for a given year and number on that movement. Creates and frees the data modules.
    static int ShowForm(const QString& caption, const QString& user, const QString& rights, int mode, bool fromOtherForm,
                        const QString& year, const QString& number);
    // The open form, or null.
    static TFormGestEntr* instance();

    // The wizards the form starts (TFormNewAcc::ShowForm and TFormNewRev::ShowForm unless replaced;
    // an empty function puts the real one back).
    using AssessmentWizard = std::function<int(QString& idAcc, QString& idRev, int mode, bool cyclic)>;
    using CollectionOrderWizard = std::function<int(QString& idRev, bool cyclic)>;
    static void SetAssessmentWizard(AssessmentWizard wizard);
    static void SetCollectionOrderWizard(CollectionOrderWizard wizard);

    // The open procedure's part before showing, and the show handler.
    void Setup(TDMGestEntrata* data, TDMVwGestEntrata* views, const QString& caption, const QString& user, const QString& rights,
               int mode, bool fromOtherForm, const QString& year, const QString& number);
    void FormShow() override;
    bool FormClose() override;

    TDMGestEntrata* Data() const { return m_data; }
    TDMVwGestEntrata* Views() const { return m_views; }

    // --- what the form keeps while it is open
    int FormMode = ModeAssessments; // 2 or 3, for the life of the form
    QString State;                  // "VISTE", "RICERCA", "MODIFICA", "INSERIMENTO"
    bool FromOtherForm = false;
    QString HeadView = QStringLiteral("VWFRMCFACC"); // the assessments' view, or the residual session view

    // --- rights
    // The form's rights, or "11110" for a year whose final account is closed (assessments only).
    QString YearRights() const;
    bool YearRight(int position) const;

    // --- current movement
    // 0 on the assessment page, 1 on the collection-order page.
    int CurrentPage() const;
    QString CurrentAssessmentId() const;
    QString CurrentCollectionOrderId() const;
    // The list that navigation and the print commands use.
    TDataSet* CurrentRevenueDataSet() const;
    // DBGridAcc in mode 2, DBGridRev in mode 3.
    controls::TCVwwDBGrid* ModeGrid() const;
    // The year chosen in the year combo ("" when none).
    QString ChosenYear() const;
    // The assessment chapter chosen in the chapter tree, "" on the managers' page or on orders.
    QString ChosenChapter() const;
    // The list of the page shown stands again on the movement its year and number edits show (a
    // wizard that made nothing gives the form back so).
    void PositionOnShownMovement();
    bool CurrentOrderCancelled() const;
    bool CurrentOrderPrinted() const;
    bool CurrentOrderListed() const;
    // The order shown carries the greatest number of its year (read again at each test).
    bool CurrentOrderIsLast() const;

    // --- states and enabling
    void SetRevenueState(const QString& state);
    void SetRevenueButtonStates();
    bool ShowCurrentRevenueMovement();
    void LoadRevenueMovements();

    // --- frame commands
    void BtnInserimentoClick();
    void BtnModificaClick();
    void BtnAnnullaClick();
    void BtnRicercheClick();
    void GridDblClick();
    void BtnRefreshClick();
    // Who runs the journal entries: the button (with its guard), the menu or a save that has just
    // happened (both without the guard, and not when they load by themselves).
    enum class JournalCall { Button, Menu, AfterSave };
    void BtnPrimaNotaClick(JournalCall how = JournalCall::Button);
    void NewAccClick();
    void NewRevClick();
    void LoopInsClick();
    // A change of the movement page is allowed only in "RICERCA".
    bool PCAccRevChanging() const;
    void PCAccRevChange();

    // --- lists and trees
    void SetChapterTree();
    // The condition of the tree as the filter of the browsing list of the mode.
    void ApplyRevenueTreeFilter(const movements::BoundCondition& condition);
    void DBTreePEGChange();
    void DBTreeCDRChange();
    void PGGestEntrChange();
    void ApplyChapterTreeFilter() override;
    void BtnFiltraPerDettaglioClick();
    void DbTreeDebAccChange();
    void DBTreeDebRevChange();
    void ExportGrid(ExportFormat format);
    void SpeedButton2Click() override;

    // --- search, "Visualizza tutti", residual management and the year combo
    RevenueSearchInput SearchInput() const;
    movements::BoundCondition BuildSearchCondition() const;
    void ClearSearchFields();
    void BtnRicercaClick();
    void BtnViewAllClick();
    void BtnResiduiClick();
    void DBLKEserCloseUp();
    void RGDistFltClick();
    void RGStampaFltClick();

    // --- locks: "MODIFICA" locks the movement of the page shown
    bool LockAssessment();
    bool ReleaseAssessment();
    bool LockCollectionOrder();
    bool ReleaseCollectionOrder();
    bool LockRevenueMovement();
    bool ReleaseRevenueMovement();

    // --- the order's edit bracket: its own lock (in "VISTE") or "MODIFICA", then the chapter lock
    bool LockCollectionOrderUEB();
    bool ReleaseCollectionOrderUEB();
    bool BeginCollectionOrderEdit();
    bool EndCollectionOrderEdit();
    // The destined amount the order may keep: kind "N" with the text "0" asks nothing; "N" asks for
    // "0", "S" for `amount`.
    bool CheckDestinedAmount(const QString& amount, const QString& kind);

    // --- the dialogs the operations open, all through one seam that tests replace: `io` carries the
    // dialog's arguments in order and takes back its in-out values; the result is the dialog's.
    enum class Dialog {
        Imputazioni,    // id, NUMDETT (io), mode, kind
        Variazioni,     // id, NUMDETT, NUMVAR (io), mode, kind
        StornoImp,      // kind
        CollegaFat,     // debtor, centre, IDACC, NUMDETTACC, IDREV, NUMDETTREV, kind, mode
        Oggetto,        // act (io), object (io), centre, "1" to view
        DettCdC,        // "1" own centres, id, NUMDETTACC, kind
        ImpDest,        // assessment's destined, free to destine, chapter, kind, destination (io), amount (io)
        CodGest,        // chapter, movement id, side, level, code (io), description (out)
        CambioCap,      // id, state, year, side
        Note,           // notes (io)
        TipiRisc,       // flag, type id (io), code (io), notes (io)
        PianoFin,       // chapter, level, code (io), cofog (io)
        RevSostitutiva, // year, id, stamp, substitute id, page, caption, user, rights
        FlagCopertura,  // id, side, flag (io)
        ContoTesor,     // account (io), side
        BolloMand,      // side, stamp (io), charge (io), imputation (io)
        DateEC,         // id, start (io), end (io), kind
        AccBEc,         // assessment id (out), kind
        Annullamento,   // kind, id (io), date (io), reason (io)
        AnnullaStampa,  // id, year, print date
        StampaRevMand,  // caption, user, kind
    };
    using DialogHook = std::function<int(Dialog which, QStringList& io)>;
    static void SetDialogHook(DialogHook hook);
    int OpenDialog(Dialog which, QStringList& io);

    // --- operations on the assessment shown
    void BtnInsAccImpClick();
    void BtnUpdAccImpClick();
    void BtnDelAccImpClick();
    void AccVariationClick(bool modify);
    void BtnDelAccVarClick();
    void BtnStornaTestClick();
    void InvoiceInsertClick();
    void InvoiceUpdateClick();
    void InvoiceDeleteClick();
    // page 0 or 1
    void BtnModificaOggettoClick(int page);
    void BtnLkAttoClick(int page);
    void CostCentresClick(bool own);
    void AssessmentDestinedAmountClick();
    void AssessmentCodGestClick();
    void BtnCambioCapClick();
    void BtnCancellaClick();
    void BtnGenRevClick();

    // --- operations on the collection order shown
    void BtnInsRevImpClick();
    void BtnUpdRevImpClick();
    void BtnDelRevImpClick();
    void BtnNoteManImpClick();
    void CollectionTypeClick();
    void FinancialPlanClick();
    void DestinationClick();
    void BtnReversaleSostClick();
    void CoverageClick();
    void TreasuryAccountClick();
    void BtnBolloClick();
    void OrderCodGestClick();
    void BtnECClick();
    void BtnCambioAccertamentoClick();
    void BtnAnnRevClick();
    void BtnCancellaCompClick();
    void BtnAnnStampaClick();
    void OrderPrintClick();

    // --- reductions of the order's detail and the payment order of a withholding
    void RevVariationClick(bool modify);
    void BtnDelRevVarClick();
    void BtnGeneraMandClick();

    // --- small handlers
    void BtnAnagrDebClick();
    void BtnDettCredClick(int page);

    // --- view face
    QTabWidget* PGGestEntr = nullptr;
    QWidget *TSCapitolo = nullptr, *TSResponsabili = nullptr;
    // the search group
    QGroupBox* GroupBox4 = nullptr;
    controls::TCVEdit *EdtNumFlt = nullptr, *EdtNumDistFlt = nullptr;
    controls::TCVDBDateTime* EdtDataStampaFlt = nullptr;
    creditors::TFramCredDeb* FramCredDebGestEntr = nullptr;
    controls::TCVRadioGroup *RGPrenotati = nullptr, *RGDistFlt = nullptr, *RGStampaFlt = nullptr;
    controls::TCVwwDBGrid *DBGridAcc = nullptr, *DBGridRev = nullptr;

    // --- movement face
    QTabWidget* PCAccRev = nullptr;
    TPanelAccertamento* PanelAcc = nullptr; // the page TSAccertamenti
    TPanelReversale* PanelRev = nullptr;    // the page TSReversali
    QWidget *TSAccertamenti = nullptr, *TSReversali = nullptr;

    // --- side bar, tool bars, menu, status
    QPushButton *BtnAnnRev = nullptr, *BtnCambioAccertamento = nullptr, *BtnAnagrDeb = nullptr;
    QToolButton* BtnGenRev = nullptr;
    QAction *NewAcc = nullptr, *NewRev = nullptr;
    QAction* GeneraNuovaReversale1 = nullptr;

    // --- queries of the form itself
    TCVOraQuery* CfLastRev = nullptr;

protected:
    void retranslateUi() override;
    TDataSet* navigationList() const override { return CurrentRevenueDataSet(); }
    void afterNavigation() override;

private:
    void afterWizard(const QString& failed, bool made, std::initializer_list<TDataSet*> lists, TDataSet* movements, const char* key,
                     const QString& id, int page);
    void buildUi() override;
    QWidget* buildViewFace();
    QWidget* buildSideBar();
    void buildPages();
    void buildMenu() override;
    void connectCommands() override;
    void connectOperations();
    void setGridColumns();
    bool openSafe(TDataSet* dataSet) override;
    void refreshKeep(TDataSet* dataSet);
    void setPage(int page);
    void refreshYearTitle();
    void updateNavigator();
    void updateDetailButtons();
    void yearChosen();
    // The commands whose work is not built yet say so.
    // The text a list had before conditions were added; the conditions go on a copy of it.
    QString baseText(TCVOraQuery* list);
    void setBaseText(TCVOraQuery* list, const QString& text);
    // The list's base text with `condition` in its WHERE clause and its values bound, opened.
    void openWithCondition(TCVOraQuery* list, const movements::BoundCondition& condition);
    // The year of the combo as the condition of LoadRevenueMovements and the year close-up.
    movements::BoundCondition yearCondition() const;
    void detailFilter(TCVOraQuery* orders, const QString& numDettAcc);
    int runAssessmentWizard(QString& idAcc, QString& idRev, int mode, bool cyclic);
    // the operations' shared steps
    bool call(const char* package, const char* function, QStringList& args);
    void reread(std::initializer_list<TDataSet*> sets);
    bool askDelete();
    // "MODIFICA" requested; false when the form is not in it afterwards
    bool enterModifica();
    // clicks "Modifica" unless already in "MODIFICA"; false when not in it afterwards
    bool beginButtonBracket();
    void endAbbandona();
    void cancelOrder(bool bracket);
    void afterDetailSaved();
    void residualsOn();
    void residualsOff();

    TDMGestEntrata* m_data = nullptr;
    TDMVwGestEntrata* m_views = nullptr;
    bool m_loading = false; // FormShow fills the lists itself
    bool m_settingState = false;
    QHash<TCVOraQuery*, QString> m_baseTexts;
    // the movement locked on entering "MODIFICA": 0 assessment, 1 collection order
    int m_lockedPage = -1;
    QString m_lockedId;
    // residual management: the texts given back when it ends
    QString m_savedAccPeg, m_savedViewAcc, m_savedDataAcc, m_savedTitle;
    QString m_lastYear; // the year last loaded by the combo
    movements::BoundCondition m_treeCondition;

public:
    // --- the print of the assessment shown (FrmGestEntrPrint.cpp)
    // "Stampa" on page 0: RptDettAcc.rtm, its personal variant while "Stampa personalizzata" is
    // checked, in the preview; false when nothing was shown.
    bool AssessmentPrintClick();
    // "Stampa standard" / "Stampa personalizzata": check themselves, uncheck the other, print.
    void StampaStdClick();
    void StampaPersClick();
    // "Modifica Report": the template editor opens on the personal layout (the standard one while
    // there is none); the menu then follows what exists.
    void ModificaReportClick();
    // "Stampa personalizzata" enabled and checked exactly when a personal RptDettAcc.rtm exists.
    void RefreshPersonalPrint();
    // The language of the print: the form's language menu, Italian without one.
    QChar PrintLanguage() const;
};

} // namespace corvan::revenue
