#pragma once
// TFrameGenera: the page of the wizards on which the details of a commitment, or of a liquidation,
// become liquidations or payment orders. The server copies the details that still have something
// available into staging rows of the session; the page shows them in two trees (left out, taken in),
// each with the purchase invoices it may pay; the user moves details and invoices across, corrects
// amount, act and subject, generates one order for all ("unico") or one per detail ("distinti"),
// and then confirms the provisional generation with its stamp duty and management code, or
// cancels it. The commitment wizard hosts it as its last page, the liquidation wizard as step 4,
// and the two revenue wizards as the page that turns an assessment's debtor rows and sale invoices
// into collection orders (with a destination of use as well); what differs between them (object names, captions, messages, the code question) follows the
// host given to the constructor.

#include "values/Amount.h"
#include "core/controls/ControlsFwd.h"
#include "core/data/DataFwd.h"

#include <QColor>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantHash>
#include <utility>
#include <QWidget>

class QGroupBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QTreeWidgetItem;

namespace corvan::expenditure {

class TFrameGenera : public QWidget {
    Q_OBJECT
public:
    // Which wizard holds the page.
    enum class Host { CommitmentWizard, LiquidationWizard, RevenueWizard };

    // One run of the page, given when it is entered forwards.
    struct Run {
        bool fromLiquidation = false; // rows of a liquidation (IDLIQ) or of a commitment (IDIMP); the
                                      // revenue host always works on an assessment (IDACC)
        bool paymentOrders = false;   // payment orders (kind "E") or liquidations (kind "L")
        QString sourceId;             // the liquidation's or the commitment's id
        bool duplicates = false;      // the buttons that copy act and subject to every selected row
        bool generationFlag = false;  // opened by "Genera Liquidazione" / "Genera Mandato"
        // The management code the orders start with; when not given, the commitment's CODGESTIMP.
        bool hasManagementCode = false;
        QString managementCode, managementDescription;
    };

    explicit TFrameGenera(Host host, QWidget* parent = nullptr);
    ~TFrameGenera() override;

    Host host() const { return m_host; }

    // Entering the page forwards: captions by the run, the source's header, the stamp duty and code,
    // the staging rows of the session and the lists over them. True when any row is available.
    bool Prepare(const Run& run);
    // Leaving the page backwards or cancelling the wizard on it: a provisional generation is cancelled,
    // every invoice lock the page took is released, the session's staging rows are deleted and the
    // lists closed.
    void DeleteStaging();

    // --- state, for the host's buttons
    bool Generated() const { return m_generated; } // a provisional generation is pending
    bool Confirmed() const { return m_confirmed; }
    bool Distinct() const { return m_distinct; }   // the last generation was "distinti"
    QString DetailMode() const { return m_detailMode; }   // "RICERCA" or "MODIFICA"
    QString InvoiceMode() const { return m_invoiceMode; } // "RICERCA" or "MODIFICA"
    // The page's completeness: the generation is confirmed and no detail is being edited.
    bool Complete() const { return m_confirmed && m_detailMode == QLatin1String("RICERCA"); }
    // What the last confirmation returned (liquidation or payment order), "" before one.
    QString ResultId() const { return m_resultId; }
    // The kind code of the run ("E" or "L") and the source's chapter.
    QString KindCode() const;
    QString ChapterId() const { return m_idCapitolo; }
    // Invoices locked by the page and not yet released (IDFATT).
    QStringList LockedInvoices() const;
    // The clears of a cyclic restart of the wizard: flags back to "nothing generated".
    void ClearFlags();
    // Gives back every invoice lock the page holds.
    void ReleaseInvoiceLocks();
    // Reads the lists and totals again (after a change made elsewhere).
    void Refresh();
    // The destination of use and destined amount the collection orders are confirmed with (revenue
    // host); `text` is what LblDest shows.
    void SetDestination(const QString& idDest, const QString& impDest, const QString& text);
    QString DestinationId() const { return m_idDest; }
    QString DestinedAmount() const { return m_impDest; }
    bool revenueHost() const { return m_host == Host::RevenueWizard; }

    // --- commands (the buttons call them; tests too)
    void BtnSelezionaTuttiClick(); // ">>"
    void BtnSelezionaClick();      // ">"
    void BtnDeselezionaClick();    // "<"
    void BtnAnnullaSelezioneClick(); // "<<"
    void GenerateClick(bool distinct);
    void BtnAnnullaGenClick(); // cancels the provisional generation
    void BtnConfermaGenClick();
    void BtnModificaDettClick();
    void BtnAnnullaDettClick();
    void BtnConfermaDettClick();
    void BtnModificaFatClick();
    void BtnAnnullaFatClick();
    void BtnConfermaFatClick();
    void LblAttoClick();
    void LblRespClick();
    void BtnDuplicaAttoClick();
    void BtnDuplicaOggClick();
    void LblCodGestClick();
    void LblBolloLnkClick();
    void BtnDettagliCredClick();
    // The current node of the selected tree loads the detail or the invoice page.
    void SelectedNodeChanged();

    // --- controls (object names follow the host)
    QGroupBox* GBDatiTestata = nullptr;
    QLabel *LEser = nullptr, *LNumero = nullptr, *LData = nullptr, *LAtto = nullptr, *LOggetto = nullptr, *LImpIni = nullptr,
           *LCentro = nullptr, *LResp = nullptr, *LCapitolo = nullptr;
    QLabel *LblTreeN = nullptr, *LblTreeS = nullptr;
    controls::TCVDBTreeView *TreeN = nullptr, *TreeS = nullptr; // DBTreeDebN/S or DBTreeCredLiqN/S
    QToolButton *BtnSelezionaTutti = nullptr, *BtnSeleziona = nullptr, *BtnDeseleziona = nullptr, *BtnAnnullaSelezione = nullptr;
    QPushButton *BtnGenU = nullptr, *BtnGenD = nullptr;       // BtnGenManU/D or BtnGenLiqU/D
    QPushButton *BtnConferma = nullptr, *BtnAnnullaGen = nullptr; // BtnConferma/BtnAnnullaMan or BtnConfermaLiq/BtnAnnullaLiq
    controls::TCVDBDateTime* EdtData = nullptr;                  // EdtDataMan or EdtDataLiq
    QLabel *LblDestLnk = nullptr, *LblDest = nullptr; // "Imp. Dest." of the revenue host
    QLabel *LblDataGen = nullptr, *LblCodGest = nullptr, *LCodGest = nullptr, *LblBolloLnk = nullptr, *LblBollo = nullptr;
    QLabel *LblDispTot = nullptr, *LTotDisp = nullptr, *LTotLiqMand = nullptr, *LTotManEmesse = nullptr;
    QStackedWidget* PCDettagli = nullptr;
    QWidget *TSDettaglio = nullptr, *TSFatture = nullptr, *PnlDettEmpty = nullptr;
    // detail page
    QGroupBox* GBCreditore = nullptr;
    QLabel *LNominativo = nullptr, *LblLkAtto = nullptr, *LblResp = nullptr, *LblOggettoDett = nullptr, *LblImporto = nullptr,
           *LblTotFatt = nullptr;
    controls::TCVMemo *MAtto = nullptr, *MOggetto = nullptr;
    controls::TCVEdit* EdtLkResp = nullptr;            // EdtLkRespMan or EdtLkRespLiq
    controls::TCVDBLookupCombo* EdtResp = nullptr;     // EdtResp or EdtRespLiq
    controls::TCVCurrencyEdit *EdtImporto = nullptr, *EdtTotFatt = nullptr;
    QPushButton *BtnModificaDett = nullptr, *BtnAnnullaDett = nullptr, *BtnConfermaDett = nullptr, *BtnDettagliCred = nullptr;
    QToolButton *BtnDuplicaAtto = nullptr, *BtnDuplicaOgg = nullptr;
    // invoice page
    QGroupBox* GBFattura = nullptr;
    QLabel *LNumFat = nullptr, *LDtaFat = nullptr, *LDtaScad = nullptr, *LNumProt = nullptr, *LImpFatt = nullptr,
           *LDaLiquidare = nullptr, *LCredFat = nullptr, *LbImpFatt = nullptr, *LbImpDaFat = nullptr;
    controls::TCVMemo* MNote = nullptr;
    controls::TCVCurrencyEdit* EdtImportoFat = nullptr;
    QPushButton *BtnModificaFat = nullptr, *BtnAnnullaFat = nullptr, *BtnConfermaFat = nullptr;
    controls::TCVStatusBar* StatusBar = nullptr;

    // --- data sets (object names follow the host: CfGeneraManS/N or CfGeneraS/N ...)
    TCVOraQuery *CfGeneraS = nullptr, *CfGeneraN = nullptr, *CfGenFatFinS = nullptr, *CfGenFatFinN = nullptr,
                *CfSommaFatS = nullptr, *CfSommaFatN = nullptr, *TotDisp = nullptr, *TotLiqMand = nullptr;
    TDataSource *DSGeneraS = nullptr, *DSGeneraN = nullptr, *DSGenFatFinS = nullptr, *DSGenFatFinN = nullptr;
    // The managers of the centre of the detail shown.
    TCVOraQuery* CfRespDett = nullptr;
    TDataSource* DSRespDett = nullptr;

    // The stamp-duty code and the management code the orders will be confirmed with.
    QString StampDuty() const { return m_stamp; }
    QString ManagementCode() const { return m_codGest; }
    // The amount of the detail edit colours light red when it exceeds the availability.
    static QColor OverAvailabilityColor();

signals:
    // Anything the host's buttons depend on may have changed.
    void stateChanged();
    // A confirmation succeeded: the host ends the run as its "Fine" does.
    void confirmationSucceeded();
    // "Imp. Dest." was clicked: the revenue host asks the destination and calls SetDestination.
    void destinationRequested();

protected:
    void changeEvent(QEvent* event) override;

private:
    // The column names and calls of the run's source.
    struct Keys {
        QString id, num;                 // IDLIQ, NUMDETTLIQ or IDIMP, NUMDETTIMP
        QString amount, disp, dispNoFat; // IMPMAND, DISPMAND, DISPMANDNOFAT or IMPLIQMAND ...
        QString act, subject;            // IDATTODETTMAND, OGGDETTMAND or IDATTODETTLIQMAND ...
        QString invoiceView, invoiceDisp; // VWFRMCFGENFATFINLIQ, DISPMAND or VWFRMCFGENFATFINIMP, DISPLIQ
        QString sourceFlag;              // "S" from a liquidation, "N" from a commitment
        QString cancelKind;              // "M" from a liquidation, "L" from a commitment
    };
    // How a move rewrites its row: the amount it gets and whether it stays selected.
    enum class Move { RowIn, InvoiceIn, RowOut, InvoiceOut };

    static Keys keysFor(bool fromLiquidation);
    static Keys assessmentKeys();
    // The staging calls of the run's source.
    bool callFill();
    bool callView(QStringList& args);
    void callDelete();
    bool callRewrite(QStringList& args);
    // The revenue host's invoices of a row, taken in (each under its own lock) or left out; the
    // number of invoices that changed.
    int moveRowInvoices(const QVariantHash& row, bool in);
    static int rowCount(TCVOraQuery* q);
    // What the confirmation made, with the numbers given, for the word at its end.
    void noteMade();
    QString madeText();
    static QString fieldText(TDataSet* d, const char* field);
    bool liquidationHost() const;
    QString caption() const;

    void buildData();
    void buildUi();
    void linkManager();
    void retranslateUi();
    QString nodeText(TDataSet& d, bool selected, int level) const;
    void setSql();
    void openData();
    void closeData();
    void refreshData();
    void showTotals();
    void loadHeader();
    void showCentreAndChapter(const QVariantHash& head);
    void showStamp();
    void showManagementCode();
    void deleteStagingRows();

    bool lockInvoice(const QVariantHash& invoice, const QString& rowKey);
    void releaseInvoice(const QString& idFatt);
    void releaseRowInvoices(const QString& rowKey);
    // Rows of the expenditure sides (their staging ids, separated by commas; none: every row still to
    // move) into the generation or out of it, with all their invoices, in one call.
    bool moveRows(const QString& ids, bool in);
    bool setInvoiceAmount(const QString& idGenFatFin, const QString& amount);
    std::pair<Amount, Amount> rowSums(const QVariantHash& row); // in the generation, left out
    bool rewriteRow(const QVariantHash& row, Move move);
    QList<QTreeWidgetItem*> chosenNodes(controls::TCVDBTreeView* tree) const;
    bool moveAllowed(bool fromLeft);
    void afterMove();

    void warnLargeDetails();
    bool checkInvoices();
    bool askManagementCode() const;

    void loadDetail();
    void loadInvoice();
    void colourAmount(bool over);
    bool managerValid();
    void UpdateControls();
    void setDetailMode(const QString& mode);
    void setInvoiceMode(const QString& mode);

    Host m_host;
    Run m_run;
    Keys m_keys;
    bool m_generated = false, m_confirmed = false, m_distinct = false;
    QString m_detailMode, m_invoiceMode;
    QString m_resultId;
    QStringList m_madeIds[3];
    QString m_view;        // the session view over the staging rows
    bool m_staged = false; // the session has staging rows of the page
    bool m_amountOver = false; // the detail's amount is shown above its availability (light red)
    QString m_stamp, m_codGest, m_desCodGest;
    QString m_idCapitolo, m_ueb, m_idImp, m_eser, m_oggetto, m_idAtto, m_codCdr;
    QString m_invoiceStamp;
    QString m_idDest, m_impDest;
    QHash<QString, QString> m_lockedInvoices; // IDFATT -> key of its row ("id|number")
    QVariantHash m_shownRow, m_shownInvoice;  // the selected row and invoice the pages show
    QString m_editActId, m_editNumCdr;        // the act chosen and the centre of the row edited
    QLabel *m_capEser = nullptr, *m_capNumero = nullptr, *m_capData = nullptr, *m_capAtto = nullptr, *m_capOggetto = nullptr,
           *m_capImpIni = nullptr, *m_capCentro = nullptr, *m_capResp = nullptr, *m_capCapitolo = nullptr,
           *m_capNominativo = nullptr, *m_capNumFat = nullptr, *m_capDtaFat = nullptr, *m_capNumProt = nullptr,
           *m_capDtaScad = nullptr, *m_capImpFatt = nullptr, *m_capCredFat = nullptr, *m_capNote = nullptr,
           *m_emptyText = nullptr;
};

} // namespace corvan::expenditure
