#pragma once
// TFormFatture: the purchase (kind 9) and sale (kind 10) invoices of the body. The list face shows the
// invoices of a registration year, by creditor or debtor or by a search; the invoice face shows one
// invoice with its VAT rates, CIG/CUP references, withholdings (purchases) or articles (sales), and
// edits it. Modes: "VISTE" (the list), "RICERCA" (one invoice, read-only), "INSERIMENTO" and
// "MODIFICA" (the invoice locked on the server). While an invoice is shown or edited its detail rows
// are working copies on the server; "Conferma" stores them with the invoice and numbers it.

#include "values/Amount.h"

#include <QDialog>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QMenuBar;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QToolBox;
class QToolButton;

namespace corvan
{
class TCVOraQuery;
class TCVOraSession;
class TCVStoredProc;
class TDataSet;
namespace controls
{
class TCVCurrencyEdit;
class TCVDBDateTime;
class TCVDBLookupCombo;
class TCVDBTreeView;
class TCVEdit;
class TCVMemo;
class TCVStatusBar;
class TCVwwDBGrid;
} // namespace controls
namespace creditors
{
class TFramCredDeb;
}
} // namespace corvan

namespace corvan::movements
{
struct BoundCondition;
}

namespace corvan::invoices
{

class TDMIva;
class TDMVwGestFatture;
class TFattureXml;
class TFattureLinks;

// The open procedure of the menu codes DOCQCQU and DOCVEND.
void RegisterInvoiceForms();

class TFormFatture : public QDialog
{
    Q_OBJECT
public:
    enum Kind { KindPurchases = 9, KindSales = 10 };
    static inline const QString ModeViste = QStringLiteral("VISTE");
    static inline const QString ModeRicerca = QStringLiteral("RICERCA");
    static inline const QString ModeInserimento = QStringLiteral("INSERIMENTO");
    static inline const QString ModeModifica = QStringLiteral("MODIFICA");

    explicit TFormFatture(QWidget* parent = nullptr);
    ~TFormFatture() override;

    // Opens the form modally on its own data modules (TDMIva, then TDMVwGestFatture) and frees them
    // when it closes, also after an error. With `showOne` the form shows the invoice `idFatt` with the
    // rights "10101".
    static int ShowForm(const QString& caption, const QString& user, const QString& idFatt, bool showOne,
        int kind, const QString& rights);
    // The open form, or null.
    static TFormFatture* instance();

    // The open procedure's part before showing, and the show handler (ApriDati).
    void Setup(TDMIva* iva, TDMVwGestFatture* views, const QString& caption, const QString& user,
        const QString& idFatt, bool showOne, int kind, const QString& rights);
    void FormShow();
    void FitLargerFace();
    // The closing question, the releases and the discard of a new invoice's rows; false when the form
    // stays open.
    bool FormClose();

    TDMIva* Iva() const { return m_iva; }
    TDMVwGestFatture* Views() const { return m_views; }

    // --- what the form keeps while it is open
    int FormKind = KindPurchases;
    QString Mode; // "VISTE", "RICERCA", "INSERIMENTO", "MODIFICA"
    QString FormCaption, FormUser, FormRights;
    bool ShowOne = false;
    bool SectionChangeAllowed = false; // option FLABILITACAMBIOSEZ "S"
    bool Purchases() const { return FormKind != KindSales; }
    bool Right(int position) const;
    QString Option(const QString& name) const;

    // --- the invoice
    // The key of a new invoice, or of the one a show-one call gives.
    void SetIdFattura(const QString& id) { m_storedId = id; }
    // The stored key in "INSERIMENTO" or in a show-one form, else IDFATT of the list's current row.
    QString GetIdFattura() const;
    // The key of the invoice this form holds locked (empty when none).
    const QString& LockedId() const { return m_lockedId; }

    // --- modes and enabling
    bool ImpostaModo(const QString& mode);
    void AbilitaComandi();
    void AbilitaNavigazione();
    void AbilitaDettagli();
    bool BloccaFattura();
    bool RilasciaFattura();

    // --- list face
    void ApplicaRicerca();
    movements::BoundCondition SearchCondition() const;
    void BtnViewAllClick();
    void YearChanged();
    void TreeChanged();
    // The year of the year combo ("" for "Non Protocollate").
    QString ChosenYear() const;
    // Refreshes the data sets of the invoice and, in "VISTE", of the list's side (AggiornaDati).
    void AggiornaDati();

    // --- invoice face
    bool MostraFattura();
    void CaricaDettagli();
    bool AnnullaDettagli();
    void MostraStatoBollatura();
    void RicalcolaTotali();
    Amount TotaleFattura() const;
    Amount TotaleImponibile() const;
    Amount TotaleRitenute() const;
    Amount TotalePagato() const;
    Amount TotalePagatoIva() const;

    // --- commands
    void BtnInserimentoClick();
    void BtnModificaClick();
    void BtnRicercheClick();
    void GridDblClick();
    bool BtnConfermaClick();
    void BtnAnnullaClick();
    void BtnCancellaClick();
    void BtnAnnullaFatturaClick();
    void BtnCancellaCompattaClick();
    void BtnCambiaSezClick();
    void BtnBolloClick();
    void BtnCalcNumFatClick();
    void BtnFirstClick();
    void BtnPriorClick();
    void BtnNextClick();
    void BtnLastClick();
    void BtnRefreshClick();
    // "Esporta in Excel": the list grid shown, as SYLK named after the grid, opened; its path
    QString EsportaClick();
    void BtnPagamentiClick();
    void BtnPrimaNotaClick();
    void BtnAnagrCredClick();
    void LFatturaNClick();

    // --- header rules while editing
    void InizializzaFattura();
    bool ControllaCampi();
    // A sale: its number, IPA code and references as the electronic invoice takes them.
    bool TestiFatturaElettronica();
    bool ConfermaFattura();
    bool CalcolaNumFattura(bool explicitRequest);
    void ScadenzaDaProtocollo();
    void EdtCodSezChange();
    void DBLkSezChange();
    void DocumentTypeChange();
    void EdtDataRegChange();
    void EdtDataProtGenChange();
    void EdtDataFatChange();
    void IdFattCredChange();
    void ChkNCSenzaFattClick();
    void ChkSpeseCalcClick();
    void ShowStampColour();

    // --- detail rows: 0 rates, 1 CIG/CUP, 2 withholdings, 3 articles
    enum Detail { DetailRates, DetailCigCup, DetailWithholdings, DetailArticles };
    void DettaglioInserisci(Detail which);
    void DettaglioModifica(Detail which);
    void DettaglioCancella(Detail which);
    void BtnInsSplitClick();

    // The dialogs the form opens, all through one seam that tests replace: `io` carries the dialog's
    // arguments in order and takes back its in-out values; the result is the dialog's.
    enum class Dialog {
        DettAliq, // invoice key, mode
        DettCigCup, // invoice key, mode
        DettRit, // invoice key, mode
        DettArt, // invoice key, mode
        Annullamento, // kind, key (io), date (io), reason (io)
        CambioSez, // section key (io)
        DettFreccia, // nothing
        Pagamenti, // caption, user, rights, invoice key
        DettCredDeb, // the invoice's party code
    };
    using DialogHook = std::function<int(Dialog which, QStringList& io)>;
    static void SetDialogHook(DialogHook hook);
    int OpenDialog(Dialog which, QStringList& io);

    // --- list face widgets
    QWidget* PView = nullptr;
    controls::TCVDBLookupCombo* DBLKEser = nullptr;
    controls::TCVDBTreeView* DBTreeCredDeb = nullptr;
    QGroupBox* GrpRicerca = nullptr;
    controls::TCVEdit *EdtNumProtFlt = nullptr, *EdtNumProtGenFlt = nullptr, *EdtNumFatFlt = nullptr,
                      *EdtOggettoFlt = nullptr, *EdtUffIPAFlt = nullptr, *EdtCodSezFlt = nullptr;
    controls::TCVDBDateTime *EdtDataFatFlt = nullptr, *EdtScadenzaFlt = nullptr;
    controls::TCVCurrencyEdit* EdtImportoFlt = nullptr;
    controls::TCVDBLookupCombo* DBLkSezFlt = nullptr;
    QCheckBox* ChkAnnullate = nullptr;
    creditors::TFramCredDeb* FramCredDebFlt = nullptr;
    QPushButton* BtnRicerca = nullptr;
    QToolButton* BtnViewAll = nullptr;
    controls::TCVwwDBGrid *DBGridFattAcq = nullptr, *DBGridFattVen = nullptr;
    controls::TCVwwDBGrid* ListGrid() const;

    // --- invoice face widgets
    QTabWidget* PCFatture = nullptr;
    QWidget *TSFatture = nullptr, *TSImage = nullptr, *TSFinanziaria = nullptr, *TSOrdini = nullptr,
            *TSInventario = nullptr, *TSSpeseCalc = nullptr;
    QGroupBox *GrpDatiFattura = nullptr, *GrpProtGen = nullptr, *GrpProtRag = nullptr, *GrpTotali = nullptr,
              *GrpFattColl = nullptr, *GrpModPag = nullptr, *GrpFattEl = nullptr;
    controls::TCVEdit *EdtNumFat = nullptr, *EdtNumProtGen = nullptr, *EdtCdr = nullptr, *EdtCodSez = nullptr,
                      *EdtTipDocXML = nullptr, *EdtRegFisc = nullptr, *EdtCodIPA = nullptr,
                      *EdtIdFattCred = nullptr, *EdtIdSdi = nullptr;
    controls::TCVDBDateTime *EdtDataFat = nullptr, *EdtDataScad = nullptr, *EdtDataProtGen = nullptr,
                            *EdtDataReg = nullptr;
    creditors::TFramCredDeb* FramCredDebFatt = nullptr;
    QCheckBox *ChkEsigib = nullptr, *ChkSpeseCalc = nullptr, *ChkNotula = nullptr, *ChkSplit = nullptr,
              *ChkRilIva = nullptr, *ChkNCSenzaFatt = nullptr;
    controls::TCVDBLookupCombo *DBLkTipoDich = nullptr, *DBLkRegFisc = nullptr, *DBLkUffIPA = nullptr,
                               *DBLkCdr = nullptr, *DBLkTipDoc = nullptr, *DBLkSez = nullptr,
                               *DBLkModPag = nullptr;
    QLabel *LEserIva = nullptr, *LNumProt = nullptr, *LStatoBollatura = nullptr, *LFatturaN = nullptr,
           *LNumFatCred = nullptr, *LNumProtCred = nullptr, *LDataFatCred = nullptr, *LNoteFatCred = nullptr,
           *LCodModPagXML = nullptr, *LModPagXML = nullptr, *LCapModPagXML = nullptr, *LNomeFile = nullptr,
           *LBollo = nullptr, *LDichIva = nullptr;
    controls::TCVCurrencyEdit *EdtTotale = nullptr, *EdtImponibile = nullptr, *EdtRitenute = nullptr,
                              *EdtBollo = nullptr, *EdtPagatoIva = nullptr, *EdtPagato = nullptr;
    QWidget* PnlBollo = nullptr;
    QPushButton *BtnBollo = nullptr, *BtnCambiaSez = nullptr, *BtnCalcNumFat = nullptr,
                *BtnDettFreccia = nullptr, *BtnPagamenti = nullptr;
    controls::TCVMemo *MNote = nullptr, *MAnnotaz = nullptr;
    // the detail rows
    QTabWidget* PCFattDett = nullptr;
    QWidget *TSAliquote = nullptr, *TSCigCup = nullptr, *TSRitenute = nullptr, *TSArticoli = nullptr,
            *TSNoteCred = nullptr, *TSBuoni = nullptr, *TSCentriCosto = nullptr;
    controls::TCVwwDBGrid *DBGridAliq = nullptr, *DBGridCigCup = nullptr, *DBGridRit = nullptr,
                          *DBGridArt = nullptr, *DBGridNoteCred = nullptr, *DBGridBeni = nullptr, *DBGridBuoni = nullptr;
    QPushButton *BtnInsAliq = nullptr, *BtnModAliq = nullptr, *BtnDelAliq = nullptr, *BtnInsCigCup = nullptr,
                *BtnModCigCup = nullptr, *BtnDelCigCup = nullptr, *BtnInsRit = nullptr, *BtnModRit = nullptr,
                *BtnDelRit = nullptr, *BtnInsSplit = nullptr, *BtnInsArt = nullptr, *BtnModArt = nullptr,
                *BtnDelArt = nullptr;

    // --- side bar, tool row, menu, status
    QToolBox* MainBar = nullptr;
    QWidget *MGestione = nullptr, *MFuncSpec = nullptr, *MTabelle = nullptr;
    QPushButton *BtnInserimento = nullptr, *BtnModifica = nullptr, *btnRicerche = nullptr,
                *BtnConferma = nullptr, *BtnAnnulla = nullptr, *BtnCancella = nullptr,
                *BtnAnnullaFattura = nullptr, *BtnCancellaCompatta = nullptr, *BtnPrimaNota = nullptr,
                *BtnAnagrCred = nullptr;
    QToolButton *BtnEsporta = nullptr;
    // the invoice's party with its payment methods, for viewing
    QPushButton* BtnDettCredDeb = nullptr;
    void BtnDettCredDebClick();
    QToolButton *btnExit = nullptr, *BtnHelp = nullptr, *btnStampa = nullptr, *btnRefresh = nullptr,
                *btnFirst = nullptr, *btnPrior = nullptr, *btnNext = nullptr, *btnLast = nullptr;
    QAction *Esci1 = nullptr, *Trova1 = nullptr, *Inserimento1 = nullptr, *Modifica1 = nullptr,
            *Cancella1 = nullptr, *Abbandona1 = nullptr, *Conferma1 = nullptr, *Guida1 = nullptr;
    controls::TCVStatusBar* StatusBar = nullptr;
    // the electronic-invoice commands (FrmFattureXml)
    TFattureXml* Xml = nullptr;
    // the side tabs of the links and their commands
    TFattureLinks* Links = nullptr;

protected:
    void retranslateUi();
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildUi();
    QWidget* buildListFace();
    QWidget* buildInvoiceTab();
    QWidget* buildDetailTabs(QWidget* parent);
    QWidget* buildSideBar();
    void buildMenu();
    void connectCommands();
    void connectHeaderRules();
    void applyKind();
    void setListColumns();
    TCVOraSession* session() const;
    TCVStoredProc* proc() const;
    bool call(const char* package, const char* function, QStringList& args);
    bool openSafe(TDataSet* dataSet);
    void refreshKeep(TDataSet* dataSet);
    QString field(TDataSet* dataSet, const char* name) const;
    bool isNote() const;
    QString documentType() const;
    QString sectionKey() const;
    void fillHeaderFromRow();
    void colourDocumentType();
    void colourRegistrationDate();
    void setPage(QWidget* page);
    void setDetailPage(QWidget* page);
    void showDetailTabs();
    void moveList(void (TDataSet::*step)());
    void showLinkedInvoice();
    void sectionChosen();
    bool enterDetailEditing();
    TCVOraQuery* detailRows(Detail which) const;
    void afterDetailChange(Detail which);
    void detailCommand(Detail which, const QString& mode);

    TDMIva* m_iva = nullptr;
    TDMVwGestFatture* m_views = nullptr;
    QHash<QString, QString> m_options;
    QString m_storedId;
    QString m_lockedId;
    QString m_rememberedParty;
    QString m_stamp; // TMSLOCK read when the lock was asked
    bool m_shown = false;
    bool m_closing = false;
    bool m_syncing = false; // a mirror being written by code
    bool m_filling = false; // the header being filled from a row or initialised
    bool m_sectionOpenInEdit = false; // the invoice being changed had no section when the change began
    bool m_changingPage = false;
    QWidget* m_lastPage = nullptr;
    QMenuBar* m_menuBar = nullptr;
    QString m_lastYear;
};

} // namespace corvan::invoices
