#pragma once
// TFormGestSpesa: commitments, liquidations and payment orders of the body. The view face lists the
// movements of the form's function by chapter, by manager or by a search; the movement face shows
// one movement of each kind linked to the current one, with its budget panels, totals and details.
// Every change runs under the lock of the movement shown (mode "MODIFICA"); new movements come
// from the wizards.

#include "core/controls/ControlsFwd.h"
#include "core/data/DataFwd.h"
#include "movements/ManagementForm.h"

#include <QList>
#include <QVariantHash>
#include <functional>

namespace corvan::expenditure {

class TDMGestSpese;
class TDMVwGestSpese;

// The open procedure of the menu codes IMPEGNI, LIQUIDAZIONI and MANDATI and of the other forms
// that show one movement; also the multi-year form's (IMPEGNIPLUR).
void RegisterExpenditureForms();

class TFormGestSpesa : public movements::form::TMovementManagementForm {
    Q_OBJECT
public:
    enum Function { FunctionCommitments = 4, FunctionLiquidations = 5, FunctionPaymentOrders = 6 };
    enum Kind { KindCommitment = 0, KindLiquidation = 1, KindPaymentOrder = 2 };
    enum class ExportFormat { Html, Excel, Text };

    explicit TFormGestSpesa(QWidget* parent = nullptr);
    ~TFormGestSpesa() override;

    // Opens the form modally on `function` (4, 5, 6); from an invoice, or for a given year and
    // number, on that one movement. Creates and frees the data modules.
    static int ShowForm(const QString& caption, const QString& user, const QString& rights, int function, bool fromInvoice,
                        const QString& year, const QString& number);
    // The open form, or null.
    static TFormGestSpesa* instance();

    // A wizard the form opens for new movements ("TFormNewImp.ShowForm", "TFormNewLiq.ShowForm"),
    // registered by its folder; until then the form says it is not available.
    struct WizardCall {
        QString id;        // the movement the wizard starts from ("" for a new one)
        int generation = 0;
        int mode = 0;      // 4 commitment, 6 payment order
        bool loop = false; // "Inserimento ciclico"
        QString resultId;  // out: the movement made
    };
    using WizardProc = std::function<int(WizardCall& call)>;
    static void RegisterWizard(const QString& procedure, WizardProc proc);

    // The open procedure's part before showing, and the show handler.
    void Setup(TDMGestSpese* data, TDMVwGestSpese* views, const QString& caption, const QString& user, const QString& rights,
               int function, bool fromInvoice, const QString& year, const QString& number);
    void FormShow() override;
    bool FormClose() override;

    TDMGestSpese* Data() const { return m_data; }
    TDMVwGestSpese* Views() const { return m_views; }

    // --- state of the form (names of the form's own variables)
    int FormFunction = 0;
    QString FormMode;
    bool FromInvoice = false;
    QString LockStampImp, LockStampLiq, LockStampMand;
    QString NumDettImp, NumStornoImp, NumDettLiq, NumDettMand, NumStornoMand;
    QString ViewImp, ViewLiq, ViewMand;
    QString IdDestUsoImp;

    // --- rights
    // Position 10 on the commitment page or a commitments form; granted elsewhere.
    bool CommitmentRight() const;

    // --- current movement
    int CurrentKind() const;
    QString CurrentIdImp() const;
    QString CurrentIdLiq() const;
    QString CurrentIdMand() const;
    // The chapter the commitments are shown by (the current node of the chapter tree), "" when the
    // form shows them by manager or is on another function.
    QString ChosenChapter() const;
    TDataSet* CurrentDataSet() const;
    // The list of the page shown stands again on the movement its year and number edits show (a wizard
    // that made nothing gives the form back so).
    void PositionOnShownMovement();
    controls::TCVwwDBGrid* CurrentGrid() const;
    // The working year chosen in the year combo ("" when none).
    QString ChosenYear() const;
    // The year of the main window's working date, four digits.
    QString WorkingYear() const;

    // Payment-order states of the enabling rules.
    bool CurrentOrderCancelled() const;
    bool CurrentOrderListed() const;
    bool CurrentOrderFromWithholding() const;
    bool CurrentOrderIsLast() const;

    // --- modes and enabling
    void SetFormMode(const QString& mode);
    void UpdateControls();
    QString RefreshYearTitle();
    void UpdateNavigator();

    // --- frame commands
    void BtnInserimentoClick();
    void BtnModificaClick();
    void BtnCancellaClick();
    void BtnAnnullaClick();
    void BtnRicercheClick();
    void GridDblClick();
    void BtnRefreshClick();
    // `newMovement`: called after a wizard, without the button's checks, unless AutoPrimaNota.
    void BtnPrimaNotaClick(bool newMovement = false);
    // The journal entries of a movement just made (4 commitment, 6 payment order), whatever page shows.
    void FollowUpJournal(int kind, const QString& id);
    void NewImpClick();
    void NewLiqClick();
    void NewManClick();
    // "Genera Liquidazione" (false) and "Genera Mandato" (true).
    void GenerateClick(bool paymentOrders);
    // Changing the movement page is allowed only in "RICERCA".
    bool PCImpLiqManChanging() const;
    void PCImpLiqManChange();

    // --- lists, chain and trees
    QString GetChapterView();
    QString GetCommitmentView();
    QString GetResidualChapterView();
    QString GetResidualCommitmentView();
    void SetChapterTree();
    void SetMovementChain();
    void PCVisteChange();
    // "n di m" of a head query with its condition, and "/t" without it.
    QString RecordPosition(TDataSet* dataSet) const;
    QString RecordTotal(TDataSet* dataSet) const;
    int CountRows(TDataSet* dataSet, bool withCondition) const;
    void DbTreeCredImpChange();
    void DBTreeCredLiqChange();
    void DBTreeCredManChange();
    void BtnFiltraPerDettaglioClick();
    void ExportGrid(ExportFormat format);

    // --- search (the search panel, the year combo, "Visualizza tutti")
    QString BuildSearchCondition() const;
    void ClearSearchFields();
    void ShowVisibilityMark();
    void BtnRicercaClick();
    void BtnViewAllClick();
    void VisualizzatuttiClick();
    void DBLKEserChange();
    void DBLKEserCloseUp();
    void RGFltClick();

    // --- display of the movement
    bool ShowCurrentMovement();
    bool ShowCommitmentHeader();
    bool ShowLiquidationHeader();
    bool ShowPaymentOrderHeader();
    void ShowDetailPage();
    void ShowVariationPage();
    void ShowInvoicePage();
    void ShowMovementTotals();
    void ShowChapterData();
    void ShowTiedTotals();
    void ShowCostCentreSplit();
    void ShowOrderTotals();
    void UpdateWithholdingPage();
    void UpdatePageTabs();
    void UpdateDetailButtons();
    void UpdateVariationInvoiceButtons();
    // Caption of a stamp-duty code ("Nessun Bollo" for any other).
    static QString StampDutyCaption(const QString& code);
    // Description look-ups of the displays; empty when not found.
    QString ActDescription(const QString& idAtto) const;
    QString CentreDescription(const QString& numCdr) const;
    QString CostCentreDescription(const QString& codCdc) const;
    QString ManagerDescription(const QString& codCdr) const;
    QString CreditorName(const QString& idCredDeb) const;
    QString VariationTypeDescription(const QString& idTipoVar) const;

    // --- locks, deletions and single-attribute updates
    bool LockCommitment();
    bool ReleaseCommitment();
    bool LockLiquidation();
    bool ReleaseLiquidation();
    bool LockPaymentOrder();
    bool ReleasePaymentOrder();
    bool LockPaymentOrderUEB();
    bool ReleasePaymentOrderUEB();
    bool LockPurchaseOrder();
    bool LockCurrentMovement();
    bool ReleaseCurrentMovement();
    bool BeginPaymentOrderEdit();
    bool EndPaymentOrderEdit();
    bool DeleteMovement();
    bool DeleteDetail();
    bool DeleteVariation();
    bool DeletePaymentOrderCompacting();
    bool UnlinkInvoice();
    bool DeletePurchaseOrder();
    bool UpdateObjectAndAct(const QString& idAtto, const QString& object);
    bool UpdateDestination(const QString& idDestUso);
    bool UpdateCommitmentCodGest(const QString& code);
    bool UpdatePaymentOrderCodGest(const QString& code);
    bool UpdateCoverageFlag(const QString& flag);
    bool UpdateTreasuryAccount(const QString& account);
    bool UpdateAttachment(const QString& idAllegPag, const QString& flSommelex);
    bool UpdatePaymentCode(const QString& codVers);
    bool UpdateCupCig(const QString& kind, const QString& codCup, const QString& codCig);
    bool CopyZorakCentres();
    bool UpdateStampDuty(const QString& bollo, const QString& codSpese, const QString& codTipoImp);
    bool UpdateFinancialPlanCofog(const QString& pianoFin, const QString& cofog);
    bool UpdatePaymentData(const QString& paymentMethod);
    bool ChangeCommitment(const QString& idImp);
    bool CancelPaymentOrder(const QString& date, const QString& reason);
    // Handlers of the delete buttons.
    void BtnDelImpImpClick();
    void BtnDelImpVarClick();
    void BtnDelLiqImpClick();
    void BtnDelManImpClick();
    void BtnDelManVarClick();
    void BtnCancellaCompClick();
    void BtnDelFatClick();
    void BtnDelImpOrdClick();

    // --- the dialogs the operations open, all through one seam that tests replace: `io` carries the
    // dialog's arguments in order and takes back its in-out values; the result is the dialog's
    // (FrmGestSpesaDialogs.cpp).
    enum class Dialog {
        Imputazioni,      // id, NUMDETT (io), mode, kind
        Variazioni,       // id, NUMDETT, NUMVAR (io), mode, kind
        StornoImp,        // kind
        CollegaFat,       // creditor, centre, IDIMP, NUMDETTIMP, IDLIQ, NUMDETTLIQ, IDMAND, NUMDETTMAND, kind, mode
        Oggetto,          // act (io), object (io), centre, "1" to view
        DettCdC,          // "1" own centres, id, NUMDETTIMP, kind
        DestUso,          // heading, side, destination, use (io)
        CodGest,          // chapter, movement id, side, level, code (io), description (out)
        CambioCap,        // id, state, year, side
        Class,            // object id, kind
        Note,             // notes (io)
        PianoFin,         // chapter, level, code (io), cofog (io)
        MandSostitutivo,  // year, id, stamp, replaced id, page, caption, user, rights
        FlagCopertura,    // id, side, flag (io)
        ContoTesor,       // account (io), side
        BolloMand,        // side, stamp (io), charge (io), imputation (io)
        DateEC,           // id, start (io), end (io), kind
        Data,             // date (io); 1 on "Conferma"
        Annullamento,     // kind, id (io), date (io), reason (io)
        AnnullaStampa,    // id, year, print date
        DettCredDeb,      // user, rights, creditor, stamp, payment method (out)
        Cup,              // CUP (io), CIG (io)
        CodVers,          // payment code (io)
        AllegPag,         // attachment (io), flag (io)
        DettManRit,       // id, NUMDETTMAND
        DettOrd,          // IDIMP, NUMDETTIMP, mode
        ImpBEc,           // edit flag, mode, IDIMP (out)
        BECImp,           // (none)
        StampaRevMand,    // caption, user, kind
    };
    using DialogHook = std::function<int(Dialog which, QStringList& io)>;
    static void SetDialogHook(DialogHook hook);
    int OpenDialog(Dialog which, QStringList& io);

    // --- operations of the commitment page and those the three pages share (FrmGestSpesaImpOps.cpp)
    void connectCommitmentOps();
    // The act view and the CUP/CIG change of the three pages: each page builds its own, this file
    // connects them.
    QPushButton *BtnLkAttoImp = nullptr, *BtnLkAttoLiq = nullptr, *BtnLkAttoMan = nullptr, *BtnCupCigImp = nullptr,
                *BtnCambiaCupCig = nullptr;
    // The commitment page's own commands of these operations.
    QLabel* LblDestLkp = nullptr;
    QPushButton *BtnUpdCorvan = nullptr, *BtnUpdZorak = nullptr, *BtnDuplica = nullptr;

    // The edit brackets: each opening is true when the operation may go on; a refusal was already
    // shown by the lock or the mode change.
    bool ModifyBracket();          // requests "MODIFICA"; closed by requesting "RICERCA"
    bool ModifyButtonBracket();    // the click of BtnModifica unless already in "MODIFICA"
    bool BeginTemporaryModify();   // "MODIFICA" from "RICERCA", remembered
    void EndTemporaryModify();     // back to "RICERCA" only when the opening left it
    bool BeginCommitmentLock();    // the commitment's own lock, unless "MODIFICA" holds it already
    void EndCommitmentLock();

    // The handlers.
    void CommitmentDetailClick(bool modify);
    void CommitmentVariationClick(bool modify);
    void BtnStornaTestClick();
    void BtnModificaOggettoClick();
    void LblDestLkpClick();
    void LblCodGestImpClick();
    void InvoiceInsertClick();
    void InvoiceUpdateClick();
    // The footer of the linked amounts once an invoice page is shown.
    void ShowInvoiceFooter();
    void ViewInvoiceXmlClick();
    void BtnInsImpOrdClick();
    void BtnUpdImpOrdClick();
    // The footer and "Da ordinare" of the orders; left as they were with no order or no committed amount.
    void RecomputeOrderTotals();
    void CupCigClick();
    void BtnCambioCapClick();
    void BtnClassificazioniClick();
    void BtnLkAttoClick();
    void CostCentresClick(bool ownCentres);
    void BtnDuplicaClick();
    void BtnResiduiClick();
    // Column titles of the commitments grid ("Imp. Residuo" over the residual items).
    void SetCommitmentGridTitles(bool residual);

private:
    void enterResidualItems();
    void leaveResidualItems();
    QStringList invoiceDialogKeys(const QString& mode) const;
    bool m_temporaryModify = false;
    bool m_commitmentLocked = false;
    // what the residual items replace, given back when they go
    QString m_keptChapterTreeSql, m_keptViewListSql, m_keptHeadSql, m_keptTitle;

public:

    // --- filters, look-ups and small handlers
    void ApplyChapterTreeFilter() override;
    void EdtIdCapManChange();
    void SpeedButton2Click() override;
    void BtnAnagrCredClick();
    void BtnDettCredClick(int kind);
    void LCredDebClick();
    void LblBecImpClick();
    void LoopInsClick();

    // --- view face
    QLabel* ImgFlt = nullptr;
    QTabWidget* PCViste = nullptr;
    QWidget *TSCapitoli = nullptr, *TSResp = nullptr, *Panel21 = nullptr;
    // the search panel
    QGroupBox* GroupBox6 = nullptr;
    controls::TCVEdit* EdtNumImpLiqManFlt = nullptr;
    creditors::TFramCredDeb* FramCredDeb1 = nullptr;
    controls::TCVwwDBGrid *DBGridImp = nullptr, *DBGridLiq = nullptr, *DBGridMan = nullptr;

    // --- movement face
    QTabWidget* PCImpLiqMan = nullptr;
    QWidget *TSImpegni = nullptr, *TSLiquidazioni = nullptr, *TSMandati = nullptr;

    // commitment page
    QGroupBox* GBTestImp = nullptr;
    controls::TCVEdit *EdtEserImp = nullptr, *EdtNumImp = nullptr, *EdtIdAttoImp = nullptr, *EdtIdCapImp = nullptr,
                      *EdtCapImp = nullptr, *EdtArtImp = nullptr;
    controls::TCVDBDateTime* EdtDataImp = nullptr;
    controls::TCVMemo *EdtAttoImp = nullptr, *EdtOggettoImp = nullptr;
    controls::TCVDBLookupCombo *EdtCdrImp = nullptr, *EdtRespImp = nullptr;
    QLabel *EdtDesArtImp = nullptr, *LResiduo = nullptr, *LblCodGestImp = nullptr, *LblDesCodGestImp = nullptr,
           *LContImp = nullptr;
    controls::TCVCurrencyEdit *EdtImpImp = nullptr, *EdtImpIns = nullptr;
    QToolBox* CastellettoImp = nullptr;
    QWidget *CIBilancioImp = nullptr, *CI118Imp = nullptr, *CICapImp = nullptr, *CITotImp = nullptr, *CIDest = nullptr,
            *CastellettoCdC = nullptr;
    QLabel *LUEBImp = nullptr, *LTITImp = nullptr, *LFnzImp = nullptr, *LSerImp = nullptr, *LIntImp = nullptr,
           *LVEImp = nullptr, *LblDesCapImp = nullptr;
    controls::TCVCurrencyEdit *EdtStanziatoImp = nullptr, *EdtVarAumImp = nullptr, *EdtVarDimImp = nullptr,
                              *EdtStanzAtt = nullptr, *EdtTotImp = nullptr, *EdtDisImp = nullptr, *EdtAssestCassa = nullptr;
    QLabel *lUEB118 = nullptr, *lMiss = nullptr, *lProgr = nullptr, *lTit118 = nullptr, *lMacraggr = nullptr,
           *lCodPFin = nullptr, *lDesPFin = nullptr, *lCopFPV = nullptr, *lFPV = nullptr;
    QLabel *LImpIniImp = nullptr, *LTotImpImp = nullptr, *LTotBec = nullptr, *LblBecImp = nullptr, *LTotImpStorni = nullptr,
           *LTotImpDis = nullptr, *LTotImpEm = nullptr, *LTotImpDaEm = nullptr;
    QLabel *LDesDestUso = nullptr, *LDestUsoCap = nullptr, *LDestSpecImp = nullptr, *LTotCapVinc = nullptr,
           *LTotAccVinc = nullptr, *LTotRevVinc = nullptr, *LTotImpVinc = nullptr, *LTotManVinc = nullptr;
    QLabel *LblAssCdc = nullptr, *LblImpCdC = nullptr, *LblDispImpCdc = nullptr;
    controls::TCVDBTreeView* DbTreeCredImp = nullptr;
    QTabWidget* PCDettagliImp = nullptr;
    QWidget *TSImputazioniImp = nullptr, *TSVariazioniImp = nullptr, *TSFatImp = nullptr, *TSOrdini = nullptr,
            *TSCentri = nullptr;
    QGroupBox *GBImpImp = nullptr, *GBVarImp = nullptr;
    QLabel *LEmptyImpImp = nullptr, *LAttoImpImp = nullptr, *LCDRImpImp = nullptr, *LRespImpImp = nullptr,
           *LCredImpImp = nullptr, *DesCupImp = nullptr, *DesCigImp = nullptr, *LblFlAut = nullptr, *DBText3 = nullptr;
    QLabel *LEmptyVarImp = nullptr, *LAttoVarImp = nullptr, *LCDRVarImp = nullptr, *LRespVarImp = nullptr, *LVarImp = nullptr;
    controls::TCVwwDBGrid* DBGridFattImp = nullptr;
    controls::TCVwwDBGrid* DBGridNoteImp = nullptr;
    QLabel *LFattImp = nullptr, *LEmptyFattImp = nullptr, *LTotFattImp = nullptr;
    controls::TCVwwDBGrid *DBGridOrdini = nullptr, *DBGridDettOrd = nullptr;
    QLabel *LImportoOrdDaOrd = nullptr, *LTotOrdini = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QWidget *TSCorvan = nullptr, *TSZorak = nullptr;
    controls::TCVwwDBGrid *DBGridCdC = nullptr, *DBGridCdCZorak = nullptr;
    QLabel *EdtImportoCdC = nullptr, *EdtImportoCdCZORAK = nullptr, *LbPercCorvan = nullptr, *LbPercZorak = nullptr;
    QPushButton *btnInsImpImp = nullptr, *BtnUpdImpImp = nullptr, *BtnDelImpImp = nullptr, *BtnInsImpVar = nullptr,
                *BtnUpdImpVar = nullptr, *BtnDelImpVar = nullptr, *BtnInsImpFat = nullptr, *BtnUpdImpFat = nullptr,
                *BtnDelImpFat = nullptr, *BtnViewXMLImp = nullptr, *BtnInsImpOrd = nullptr, *BtnUpdImpOrd = nullptr,
                *BtnDelImpOrd = nullptr, *BtnDettCredDebImp = nullptr, *BtnStornaTest = nullptr,
                *BtnModificaOggettoImp = nullptr;

    // liquidation page
    QGroupBox* GroupBox3 = nullptr;
    controls::TCVEdit *EdtEserLiq = nullptr, *EdtNumLiq = nullptr, *EdtIdAttoLiq = nullptr, *EdtIdCapLiq = nullptr,
                      *EdtCapLiq = nullptr, *EdtArtLiq = nullptr;
    controls::TCVDBDateTime* EdtDataLiq = nullptr;
    controls::TCVMemo *EdtAttoLiq = nullptr, *EdtOggettoLiq = nullptr;
    controls::TCVDBLookupCombo *EdtCDRLiq = nullptr, *EdtRespLiq = nullptr;
    controls::TCVCurrencyEdit* EdtImpLiq = nullptr;
    QLabel *LContLiq = nullptr, *LConTotLiq = nullptr, *EdtDesArtLiq = nullptr;
    QToolBox* CastellettoLiq = nullptr;
    QLabel *LUEBLiq = nullptr, *LTITLiq = nullptr, *LCATLiq = nullptr, *LRISLiq = nullptr, *LIntLiq = nullptr,
           *LVELiq = nullptr, *LblDesCapLiq = nullptr;
    controls::TCVCurrencyEdit *EdtStanziatoLiq = nullptr, *EdtVarAumLiq = nullptr, *EdtVarDimLiq = nullptr,
                              *EdtStanzAttLiq = nullptr, *EdtTotLiq = nullptr, *EdtAssestCassaL = nullptr;
    QLabel *lUEB118L = nullptr, *lMissL = nullptr, *lProgrL = nullptr, *lTit118L = nullptr, *lMacraggrL = nullptr,
           *lCodPFinL = nullptr, *lDesPFinL = nullptr, *lCopFPVL = nullptr, *lFPVL = nullptr;
    QLabel *LImpIniLiq = nullptr, *LTotLiqImp = nullptr, *LTotLiqDis = nullptr, *LTotImpEmLiq = nullptr,
           *LTotLiqDaEmLiq = nullptr;
    controls::TCVDBTreeView* DBTreeCredLiq = nullptr;
    QTabWidget* PCDettagliLiq = nullptr;
    QWidget *TSImputazioniLiq = nullptr, *TSFatLiq = nullptr;
    QGroupBox* GBImpLiq = nullptr;
    QLabel *LEmptyImpLiq = nullptr, *LAttoImpLiq = nullptr, *LCDRImpLiq = nullptr, *LRespImpLiq = nullptr,
           *LCredImpLiq = nullptr, *LCCDCImpLiq = nullptr, *DBText7 = nullptr;
    controls::TCVwwDBGrid *DBGridFattLiq = nullptr, *DBGridNoteLiq = nullptr;
    QLabel *LFattLiq = nullptr, *LEmptyFattLiq = nullptr, *LTotFattLiq = nullptr;
    QPushButton *BtnInsLiqImp = nullptr, *BtnUpdLiqImp = nullptr, *BtnDelLiqImp = nullptr, *BtnInsLiqFat = nullptr,
                *BtnUpdLiqFat = nullptr, *BtnDelLiqFat = nullptr, *BtnDettCredLiq = nullptr, *BtnModificaOggettoLiq = nullptr;

    // payment-order page
    QGroupBox* GrpDatiMand = nullptr;
    QLabel *LMan = nullptr, *LblNoteAggMand = nullptr;
    controls::TCVEdit *EdtEserMan = nullptr, *EdtNumMan = nullptr, *EdtIdAttoMan = nullptr, *EdtIdCapMan = nullptr,
                      *EdtCapMan = nullptr, *EdtArtMan = nullptr, *EdtNumDis = nullptr;
    controls::TCVDBDateTime *EdtDataMan = nullptr, *EdtDtaScad = nullptr, *EdtDataDistinta = nullptr, *EdtDataStampa = nullptr,
                            *EdtDataAnn = nullptr;
    controls::TCVMemo *EdtAttoMan = nullptr, *EdtOggettoMan = nullptr, *MMotivAnn = nullptr;
    controls::TCVDBLookupCombo *EdtCDRMan = nullptr, *EdtRespMan = nullptr;
    controls::TCVCurrencyEdit* EdtImpMan = nullptr;
    QLabel *LContMan = nullptr, *LConTotMan = nullptr, *EdtDesArtMan = nullptr;
    QToolBox* CastellettoMan = nullptr;
    QLabel *LUEBMan = nullptr, *LTITMan = nullptr, *LCATMan = nullptr, *LRISMan = nullptr, *LIntMan = nullptr,
           *LVEMan = nullptr, *LblDesCapMand = nullptr;
    controls::TCVCurrencyEdit *EdtStanziatoMan = nullptr, *EdtVarAumMan = nullptr, *EdtVarDimMan = nullptr,
                              *EdtStanzAttMand = nullptr, *EdtTotMan = nullptr, *EdtAssestCassaM = nullptr;
    QLabel *lUEB118M = nullptr, *lMissM = nullptr, *lProgrM = nullptr, *lTit118M = nullptr, *lMacraggrM = nullptr,
           *lCodPFinM = nullptr, *lDesPFinM = nullptr, *lCopFPVM = nullptr, *lFPVM = nullptr, *lCofog = nullptr;
    QLabel *LManIniMan = nullptr, *LTotManMan = nullptr, *LTotManVarD = nullptr, *LTotManDis = nullptr,
           *LTotLiqEmMan = nullptr, *LTotManDaEmMan = nullptr;
    QLabel *LblBollo = nullptr, *LblCodSpese = nullptr, *LblTipoImputaz = nullptr, *LDestSpecMan = nullptr, *LCodGest = nullptr,
           *LblDesContoTesor = nullptr;
    QCheckBox* ChkMandCop = nullptr;
    controls::TCVDBTreeView* DBTreeCredMan = nullptr;
    QTabWidget* PCDettagliMan = nullptr;
    QWidget *TSImputazioniMan = nullptr, *TSVariazioniMan = nullptr, *TSFatMan = nullptr, *TSRitMan = nullptr;
    QGroupBox *GBImpMan = nullptr, *GBVarMan = nullptr;
    QLabel *LAttoImpMan = nullptr, *LCDRImpMan = nullptr, *LRespImpMan = nullptr, *LCredImpMan = nullptr,
           *LCDCImpMan = nullptr, *LTipoPagMan = nullptr, *LImportoImpRit = nullptr, *LImportoImpNetto = nullptr,
           *DesAllegPag = nullptr, *CodVersamento = nullptr, *DesCup = nullptr, *DesCig = nullptr, *DBText10 = nullptr;
    QCheckBox* ChkFlSommelex = nullptr;
    QLabel *LEmptyVarMan = nullptr, *LAttoVarMan = nullptr, *LCDRVarMan = nullptr, *LRespVarMan = nullptr,
           *LbNumDistStor = nullptr, *LbDtaDistStor = nullptr, *LVarMan = nullptr;
    controls::TCVwwDBGrid *DBGridFattMan = nullptr, *DBGridNoteMan = nullptr;
    QLabel *LFattMan = nullptr, *LEmptyFattMan = nullptr, *LTotFattMan = nullptr, *LDesRit = nullptr;
    controls::TCVDBTreeView* fcDBTreeView1 = nullptr;
    QPushButton *BtnInsManImp = nullptr, *BtnUpdManImp = nullptr, *BtnDelManImp = nullptr, *BtnCambiaPag = nullptr,
                *BtnImpRit = nullptr, *BtnGenRev = nullptr, *BtnInsManVar = nullptr, *BtnUpdManVar = nullptr,
                *BtnDelManVar = nullptr, *BtnInsManFat = nullptr, *BtnUpdManFat = nullptr, *BtnDelManFat = nullptr,
                *BtnViewXMLMan = nullptr, *BtnDettCredMand = nullptr, *BtnModificaOggettoMan = nullptr,
                *BtnMandatoSost = nullptr, *BtnBollo = nullptr;

    // --- side bar, tool bars, menu, status
    QPushButton *BtnAnnMan = nullptr, *BtnClassificazioni = nullptr, *BtnCambioImpegno = nullptr;
    QPushButton* BtnAnagrCred = nullptr;
    QToolButton *BtnGenLiq = nullptr, *btnGenMan = nullptr;
    QAction *StampaOrdPers = nullptr, *StampaOrdStd = nullptr, *ModificaReportOrd = nullptr;
    QAction *NewImp = nullptr, *NewLiq = nullptr, *NewMan = nullptr;
    QAction* Visualizzatutti1 = nullptr;
    QAction *GeneraLiquidazione1 = nullptr, *GeneraMandato1 = nullptr;
    controls::TCVStatusBar* fcStatusBar = nullptr;

    // --- queries of the form itself
    TCVOraQuery* CfLastMand = nullptr;

protected:
    void retranslateUi() override;
    TDataSet* navigationList() const override { return CurrentDataSet(); }
    void afterNavigation() override;

private:
    void buildUi() override;
    QWidget* buildViewFace();
    QWidget* buildCommitmentPage();
    QWidget* buildLiquidationPage();
    QWidget* buildPaymentOrderPage();
    QWidget* buildSideBar();
    void buildMenu() override;
    void connectCommands() override;
    bool openSafe(TDataSet* dataSet) override;
    void reopen(TDataSet* dataSet);
    void refreshKeep(TDataSet* dataSet);
    void setGroupVisible(QWidget* group, bool on);
    int ChapterNodeImage(int level, const QVariantHash& values) const;
    void yearChosen();
    bool openWizard(const QString& procedure, const char* description, WizardCall& call);
    // A new movement by its wizard (the menu "Nuovo"): the kind's page shown, the wizard with the
    // cyclic flag, the lists read again, the movement made shown. A wizard that fails shows why and
    // ends the cyclic insertion; it gives back its own locks and staging rows.
    struct NewMovementRun {
        QWidget* page;
        const char* procedure;
        const char* description; // untranslated, for "Funzione non ancora disponibile"
        int mode;                // the wizard's mode: 4 commitment, 6 payment order
        QList<TDataSet*> lists;
        TDataSet* made; // where the movement made is shown, by its key
        const char* key;
        bool journal; // the journal entry follows
    };
    void newMovement(const NewMovementRun& run);
    void colourGrid(controls::TCVwwDBGrid* grid, bool cancelledRows);
    void setGridColumns();
    QString amountText(TDataSet* dataSet, const char* field) const;
    QString fieldText(TDataSet* dataSet, const char* field) const;
    bool hasRows(TDataSet* dataSet) const;

    TDMGestSpese* m_data = nullptr;
    TDMVwGestSpese* m_views = nullptr;
    bool m_settingMode = false;
    QString m_lockedKindId; // the id locked on entering "MODIFICA"
    int m_lockedKind = -1;

public:
    // The values bound to the parameters of BuildSearchCondition (":FLT..."), by name.
    QVariantHash SearchValues() const;
    // A search condition with its bound values on a list, re-read when the condition or a value changed.
    void ApplySearchCondition(TCVOraQuery* list, const QString& condition) const;
    // The purchase-order lock taken by LockPurchaseOrder, given back when the operation did not delete it.
    bool ReleasePurchaseOrder();

private:
    // The payment order locked by BeginPaymentOrderEdit in "VISTE" (its release is EndPaymentOrderEdit's).
    QString m_viewLockedOrder;
    // "Prenotati" narrowed this list's text; "Tutti" gives back the text it had before.
    TCVOraQuery* m_reservedList = nullptr;
    QString m_reservedBefore;

public:
    // The print of the commitment or liquidation shown (RptDettImp.rtm, RptDettLiq.rtm); false when
    // nothing was previewed. On the payment-orders page, the treasury's print of the orders.
    bool MovementPrintClick();
    // The payment-orders page: the treasury's print of the orders, then the order as it now stands.
    void PaymentOrderPrintClick();
    void StampaStdClick();
    void StampaPersClick();
    // "Modifica Report": the personal copy of the page's layout, never the standard file.
    void ModificaReportClick();
    // The personal item enabled and checked exactly when the page's personal layout exists.
    void RefreshPersonalPrint();
    // The print of the purchase order chosen on the orders page (RptOrdine.rtm, standard or personal
    // as StampaOrdPers says); false when nothing was previewed.
    bool OrderPrintClick();
    void StampaOrdStdClick();
    void StampaOrdPersClick();
    // The personal copy of the order layout, never the standard file.
    void ModificaReportOrdClick();
    // The orders page's print buttons and the order layout items, wired to the above.
    void ConnectOrderPrint();
    QPushButton* BtnStampaOrdine = nullptr;
    QToolButton* BtnRptOrdinePers = nullptr;

private:
    QString MovementTemplate() const; // empty on the payment-orders page
    QChar PrintLanguage() const;

public:
    // --- operations of the liquidation and payment-order pages, generation from the form
    // (FrmGestSpesaManOps.cpp)
    void connectOrderOps();
    // liquidation page
    QPushButton* BtnNoteLiq = nullptr;
    // payment-order page: the captions that change what they stand beside, the notes of a detail,
    // the collection orders that pay its withholdings over
    QLabel *CVLabel1 = nullptr, *LblCodGest = nullptr, *LblMandCopertura = nullptr, *LblContoTesor = nullptr,
           *LblCodVersamento = nullptr, *LblAllegatiPag = nullptr, *CVLabel27 = nullptr, *LBPFinMan = nullptr, *LbCofog = nullptr;
    QPushButton *BtnNoteManImp = nullptr, *BtnCollegaRev = nullptr, *BtnScolllegaRev = nullptr;
    controls::TCVEdit *EdtIdRev = nullptr, *EdtNumDettRev = nullptr;
    controls::TCVwwDBGrid* DBGridDettRitRev = nullptr;

    // `modify`: the "Modifica" of a detail or variation, else its "Inserimento".
    void LiqDetailClick(bool modify);
    void BtnNoteLiqClick();
    void BtnCambioImpegnoClick();
    void ManDetailClick(bool modify);
    void ManVariationClick(bool modify);
    void BtnCambiaPagClick();
    void BtnNoteManImpClick();
    void BtnImpRitClick();
    void BtnBolloClick();
    void CVLabel1Click();
    void LblCodGestClick();
    void LblMandCoperturaClick();
    void LblContoTesorClick();
    void LblCodVersamentoClick();
    void LblAllegatiPagClick();
    void LBPFinManClick();
    void BtnECClick();
    void BtnAnnManClick();
    void BtnAnnStampaClick();
    void BtnMandatoSostClick();
    void BtnGenRevClick();
    void BtnCollegaRevClick();
    void BtnScolllegaRevClick();
    // "Scad." asks nothing of the order's lock: off while this form holds one, which the due date's
    // write (it names no session) would take for another's.
    void UpdateOrderOpsControls();

private:
    // Releases a movement of `kind` by its id, whatever the page shows now.
    void releaseKind(int kind, const QString& id);
    void rereadWithholdings();
    void detailNote(TDataSet* details, const char* package, const char* function, const char* key, const char* number);
};

} // namespace corvan::expenditure
