/*
 * Runs the dialog that inserts or edits one detail row of a revenue document (accertamento,
 * reversale) or an expenditure one (impegno, liquidazione, mandato). ShowForm is the way in:
 * open() stores kind and mode and loads the fields from the row that sourceRow() picks, prepara()
 * settles what is shown and may refuse to go on, and BtnConfermaClick() validates and writes
 * through stored functions. The data sets belong to the data module and the two side objects
 * shared with the caller, so locating here moves their cursors. After a confirmed write the
 * caller's sets are refreshed, and only then are the insert lists closed.
 */
#include "movements/FrmDlgImputazioni.h"

#include "base/MsgDlg.h"
#include "core/controls/CVCalcButton.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/main/FrmDMMain.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/DialogHelpers.h"
#include "core/table/FormTable.h"
#include "core/table/FrmLookUp.h"
#include "creditors/FramCredDeb.h"
#include "movements/ActPage.h"
#include "movements/DMGestGenerale.h"
#include "movements/DetailRowCalls.h"
#include "movements/FrmDlgAtti.h"
#include "movements/SideData.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvan::movements {

namespace {

using namespace table;

QString L(const char* s) { return QString::fromUtf8(s); }

// When set, ShowForm calls this in place of exec(). It belongs to the whole process and stays in
// force until the next SetDriver.
TFormDlgImputazioni::Driver g_driver;

// What differs between the five kinds.
struct KindText {
    // status goes to the status bar and header to the title of the head group. subject is a code
    // handed to the creditor frame and is not translated.
    const char *status, *header, *subject;
    const char *none, *noneCaption; // nothing left to draw on
    // available captions the amount label on insert and most captions it on update; list heads the
    // grid. These and the two above are read only where drawsOnParent() holds.
    const char *available, *most, *list;
};
// Indexed directly by m_kind, so the entries must keep the order of the kind values: accertamento,
// reversale, impegno, liquidazione, mandato. The table lies outside the class, so each text is
// marked with the class's translation context by hand; the tr() calls that show it look it up
// there.
const KindText kKinds[] = {
    {QT_TRANSLATE_NOOP("corvan::movements::TFormDlgImputazioni", "Imputazione Accertamento"), QT_TRANSLATE_NOOP("corvan::movements::TFormDlgImputazioni", "Dati dell'accertamento"),
     "D", "", "", "", "", ""},
    {QT_TRANSLATE_NOOP("corvan::movements::TFormDlgImputazioni", "Imputazione Reversale"), QT_TRANSLATE_NOOP("corvan::movements::TFormDlgImputazioni", "Dati dell'accertamento"), "D",
     QT_TRANSLATE_NOOP("corvan::movements::TFormDlgImputazioni", "Tutti i dettagli della reversale sono stati emessi"),
     QT_TRANSLATE_NOOP("corvan::movements::TFormDlgImputazioni", "Dettaglio Reversale"),
     QT_TRANSLATE_NOOP("corvan::movements::TFormDlgImputazioni", "Disponibilita' a Reversare : "),
     QT_TRANSLATE_NOOP("corvan::movements::TFormDlgImputazioni", "Importo massimo da reversare : "),
     QT_TRANSLATE_NOOP("corvan::movements::TFormDlgImputazioni", "Lista dei dettagli con disponibilita' a reversare")},
    {QT_TRANSLATE_NOOP("corvan::movements::TFormDlgImputazioni", "Imputazione Impegno"), QT_TRANSLATE_NOOP("corvan::movements::TFormDlgImputazioni", "Dati dell'impegno"), "C", "", "",
     "", "", ""},
    {QT_TRANSLATE_NOOP("corvan::movements::TFormDlgImputazioni", "Imputazione Liquidazione"), QT_TRANSLATE_NOOP("corvan::movements::TFormDlgImputazioni", "Dati dell'impegno"), "C",
     QT_TRANSLATE_NOOP("corvan::movements::TFormDlgImputazioni", "Tutti i dettagli dell' impegno sono stati liquidati"),
     QT_TRANSLATE_NOOP("corvan::movements::TFormDlgImputazioni", "Dettaglio Liquidazione"),
     QT_TRANSLATE_NOOP("corvan::movements::TFormDlgImputazioni", "Disponibilita' a Liquidare : "),
     QT_TRANSLATE_NOOP("corvan::movements::TFormDlgImputazioni", "Importo massimo a liquidare : "),
     QT_TRANSLATE_NOOP("corvan::movements::TFormDlgImputazioni", "Lista dei dettagli con disponibilita' a liquidare")},
    {QT_TRANSLATE_NOOP("corvan::movements::TFormDlgImputazioni", "Imputazione Mandato"), QT_TRANSLATE_NOOP("corvan::movements::TFormDlgImputazioni", "Dati dell'impegno"), "C",
     QT_TRANSLATE_NOOP("corvan::movements::TFormDlgImputazioni", "Tutti i dettagli della liquidazione sono stati mandati"),
     QT_TRANSLATE_NOOP("corvan::movements::TFormDlgImputazioni", "Dettaglio Mandato"),
     QT_TRANSLATE_NOOP("corvan::movements::TFormDlgImputazioni", "Disponibilita' a Mandare : "),
     QT_TRANSLATE_NOOP("corvan::movements::TFormDlgImputazioni", "Importo massimo a mandare : "),
     QT_TRANSLATE_NOOP("corvan::movements::TFormDlgImputazioni", "Lista dei dettagli con disponibilita' a mandare")},
};

} // namespace

TFormDlgImputazioni::Driver TFormDlgImputazioni::SetDriver(Driver driver)
{
    // The old driver is moved out before the new one goes in, so that the caller can put it back
    // afterwards.
    Driver old = std::move(g_driver);
    g_driver = std::move(driver);
    return old;
}

// Builds the widgets once for all five kinds; what differs by kind is applied later by open() and
// prepara(). The data module may be null here, in which case the combos get no source and the
// creditor frame no session.
TFormDlgImputazioni::TFormDlgImputazioni(QWidget* parent) : QDialog(parent), m_dm(TDMGestGenerale::instance())
{
    setObjectName(L("FormDlgImputazioni"));
    auto* main = new QVBoxLayout(this);

    PDettagli = new QWidget(this);
    PDettagli->setObjectName(L("PDettagli"));
    auto* pd = new QVBoxLayout(PDettagli);
    pd->setContentsMargins(0, 0, 0, 0);
    GBTestata = new QGroupBox(PDettagli);
    GBTestata->setObjectName(L("GBTestata"));
    auto* gt = new QGridLayout(GBTestata);
    LTestEser = NewLabel(GBTestata, "LTestEser");
    LTestNum = NewLabel(GBTestata, "LTestNum");
    LTestData = NewLabel(GBTestata, "LTestData");
    LTestAtto = NewLabel(GBTestata, "LTestAtto");
    LTestAtto->setWordWrap(true);
    LTestCdr = NewLabel(GBTestata, "LTestCdr");
    LTestResp = NewLabel(GBTestata, "LTestResp");
    LTestImporto = NewLabel(GBTestata, "LTestImporto");
    gt->addWidget(LTestEser, 0, 0);
    gt->addWidget(LTestNum, 0, 1);
    gt->addWidget(LTestData, 0, 2);
    gt->addWidget(LTestImporto, 0, 3);
    gt->addWidget(LTestAtto, 1, 0, 1, 4);
    gt->addWidget(LTestCdr, 2, 0, 1, 2);
    gt->addWidget(LTestResp, 2, 2, 1, 2);
    pd->addWidget(GBTestata);
    PTestata = NewLabel(PDettagli, "PTestata");
    PTestata->setStyleSheet(L("background-color: #000080; color: white; padding: 2px;"));
    pd->addWidget(PTestata);
    DBGridDettLiqMan = new controls::TCVwwDBGrid(PDettagli);
    DBGridDettLiqMan->setObjectName(L("DBGridDettLiqMan"));
    DBGridDettLiqMan->setMinimumHeight(120);
    pd->addWidget(DBGridDettLiqMan);
    main->addWidget(PDettagli);

    auto* body = new QWidget(this);
    auto* g = new QGridLayout(body);
    LData = NewLabel(body, "LData");
    EdtDataImp = new controls::TCVDBDateTime(body);
    EdtDataImp->setObjectName(L("EdtDataImp"));
    EdtDataImp->SetMandatory(true);
    EdtIdAttoImp = new controls::TCVEdit(body);
    EdtIdAttoImp->setObjectName(L("EdtIdAttoImp"));
    // Holds the id of the act, which is what gets stored. The user sees only the read-only memo
    // with its text, so the two have to be set together.
    EdtIdAttoImp->hide();
    LAttoImp = NewLabel(body, "LAttoImp");
    connect(LAttoImp, &QLabel::linkActivated, this, [this] { LAttoImpClick(); });
    EdtAttoImp = new controls::TCVMemo(body);
    EdtAttoImp->setObjectName(L("EdtAttoImp"));
    EdtAttoImp->SetMultiLanguage(true);
    EdtAttoImp->setReadOnly(true);
    EdtAttoImp->setEnabled(false);
    EdtAttoImp->setMaximumHeight(48);
    LOggetto = NewLabel(body, "LOggetto");
    EdtOggettoImp = new controls::TCVMemo(body);
    EdtOggettoImp->setObjectName(L("EdtOggettoImp"));
    EdtOggettoImp->SetMultiLanguage(true);
    EdtOggettoImp->setMaximumHeight(60);

    LCdr = NewLabel(body, "LCdr");
    EdtLkCdr = NewDigitsEdit(body, "EdtLkCdr", 6);
    EdtCDRImp = Combo(body, "EdtCDRImp", m_dm ? m_dm->DSCentriResp : nullptr, "NUMCDR",
                      {L("DESCDR\t40\tDescrizione"), L("NUMCDR\t6\tNumero")});
    // The centre comes from the loaded row and is not for the user to change: nothing enables
    // these two again, and only setCentre() fills them.
    EdtLkCdr->setEnabled(false);
    EdtCDRImp->setEnabled(false);
    Label7 = NewLabel(body, "Label7");
    EdtLkResp = NewDigitsEdit(body, "EdtLkResp", 4);
    EdtLkResp->SetMandatory(true);
    EdtRespImp = Combo(body, "EdtRespImp", m_dm ? m_dm->DSResponsabili : nullptr, "CODRESP",
                       {L("DESRESP\t40\tResponsabile"), L("CODRESP\t6\tCodice")});
    EdtRespImp->SetMandatory(true);
    LCDC = NewLabel(body, "LCDC");
    connect(Label7, &QLabel::linkActivated, this, [this] { Label7Click(); });
    connect(LCDC, &QLabel::linkActivated, this, [this] { LCDCClick(); });
    EdtLkCdc = NewDigitsEdit(body, "EdtLkCdc", 4);
    EdtCDCImp = Combo(body, "EdtCDCImp", m_dm ? m_dm->DSCentroCostoRicavo : nullptr, "CODCDC",
                      {L("DESCDC\t40\tDescrizione"), L("CODCDC\t6\tCodice")});
    FramCredDebDlgImp = new creditors::TFramCredDeb(body);
    FramCredDebDlgImp->setObjectName(L("FramCredDebDlgImp"));
    if (m_dm)
        FramCredDebDlgImp->SetSession(m_dm->Session());
    FramCredDebDlgImp->setMinimumHeight(FramCredDebDlgImp->sizeHint().height());
    LImporto = NewLabel(body, "LImporto");
    EdtImportoImp = new controls::TCVCurrencyEdit(body);
    EdtImportoImp->setObjectName(L("EdtImportoImp"));
    EdtImportoImp->SetMandatory(true);
    Calc = new controls::TCVCalcButton(body);
    Calc->SetEdit(EdtImportoImp);
    LDisp = NewLabel(body, "LDisp");
    DBDisp = NewLabel(body, "DBDisp");
    GBFLAut = new QGroupBox(body);
    GBFLAut->setObjectName(L("GBFLAut"));
    auto* ga = new QHBoxLayout(GBFLAut);
    CBFlAut = new QCheckBox(GBFLAut);
    CBFlAut->setObjectName(L("CBFlAut"));
    CBFLAutSc = new QCheckBox(GBFLAut);
    CBFLAutSc->setObjectName(L("CBFLAutSc"));
    ga->addWidget(CBFlAut);
    ga->addWidget(CBFLAutSc);
    // toggled also fires when code changes the state, so loading a row runs the same rule as a
    // click.
    connect(CBFlAut, &QCheckBox::toggled, this, [this] { CBFlAutClick(); });

    // r moves on with the last widget of each grid row, so a widget added to a row must go before
    // the one that holds r++.
    int r = 0;
    g->addWidget(LData, r, 0);
    g->addWidget(EdtDataImp, r++, 1);
    g->addWidget(LAttoImp, r, 0, Qt::AlignTop);
    g->addWidget(EdtAttoImp, r++, 1, 1, 3);
    g->addWidget(LOggetto, r, 0, Qt::AlignTop);
    g->addWidget(EdtOggettoImp, r++, 1, 1, 3);
    g->addWidget(LCdr, r, 0);
    g->addWidget(EdtLkCdr, r, 1);
    g->addWidget(EdtCDRImp, r++, 2, 1, 2);
    g->addWidget(Label7, r, 0);
    g->addWidget(EdtLkResp, r, 1);
    g->addWidget(EdtRespImp, r++, 2, 1, 2);
    g->addWidget(LCDC, r, 0);
    g->addWidget(EdtLkCdc, r, 1);
    g->addWidget(EdtCDCImp, r++, 2, 1, 2);
    g->addWidget(FramCredDebDlgImp, r++, 0, 1, 4);
    g->addWidget(LImporto, r, 0);
    auto* amount = new QHBoxLayout;
    amount->setContentsMargins(0, 0, 0, 0);
    amount->addWidget(EdtImportoImp);
    amount->addWidget(Calc);
    g->addLayout(amount, r, 1);
    g->addWidget(LDisp, r, 2, Qt::AlignRight);
    g->addWidget(DBDisp, r++, 3);
    g->addWidget(GBFLAut, r++, 0, 1, 4);
    g->setColumnStretch(3, 1);
    main->addWidget(body);

    // Creates the two buttons and the status bar and hands them back through its arguments, so it
    // has to run before the connects below and before retranslateUi(), which uses all three.
    AddButtonsAndStatus(this, main, BtnConferma, BtnAnnulla, StatusBar);
    connect(BtnConferma, &QPushButton::clicked, this, [this] { BtnConfermaClick(); });
    connect(BtnAnnulla, &QPushButton::clicked, this, [this] { BtnAnnullaClick(); });

    // code edits and combos follow each other; a new centre empties the manager
    const auto pair = [this](controls::TCVEdit* edit, controls::TCVDBLookupCombo* combo, bool centre) {
        // m_syncing is one flag shared by all three pairs. It stops an edit and its combo from
        // answering each other's changes without end, and it also silences the other pairs while
        // one is being updated.
        connect(edit, &QLineEdit::textChanged, this, [=, this] {
            if (m_syncing)
                return;
            m_syncing = true;
            if (centre && m_dm) {
                OpenIfClosed(m_dm->CfCentriResp);
                // The shared centre set is moved along with the field, because managerValid() and
                // the manager look-up work with the data module's current centre.
                m_dm->CfCentriResp->locate(L("NUMCDR"), edit->GetText().trimmed());
            }
            combo->SetLookupValue(edit->GetText().trimmed());
            if (centre)
                EdtLkResp->SetText(QString());
            m_syncing = false;
        });
        connect(combo, &controls::TCVDBLookupCombo::OnChange, this, [=, this] {
            if (m_syncing)
                return;
            m_syncing = true;
            edit->SetText(combo->LookupValue());
            if (centre) {
                if (m_dm) {
                    OpenIfClosed(m_dm->CfCentriResp);
                    m_dm->CfCentriResp->locate(L("NUMCDR"), combo->LookupValue());
                }
                EdtLkResp->SetText(QString());
                // The flag is still up, so emptying the manager's code does not reach its combo
                // through the pair; the combo is emptied here directly.
                EdtRespImp->SetLookupValue(QString());
            }
            m_syncing = false;
        });
    };
    // Only the first pair passes true: the centre is what the manager depends on, while manager
    // and cost centre have nothing to reset.
    pair(EdtLkCdr, EdtCDRImp, true);
    pair(EdtLkResp, EdtRespImp, false);
    pair(EdtLkCdc, EdtCDCImp, false);

    // Needs every widget above to exist. It also indexes kKinds with m_kind before open() has run,
    // so the member's initial value must already be a valid kind.
    retranslateUi();
    forms::ApplySessionLanguage(this);
}

TFormDlgImputazioni::~TFormDlgImputazioni() = default;

void TFormDlgImputazioni::retranslateUi()
{
    // A null m_detailName means that no detail row has been loaded and gives the general title. An
    // empty but non-null name still counts as a loaded row; caricaCampi() keeps the two apart.
    setWindowTitle(m_detailName.isNull() ? tr("Gestione Imputazioni") : tr("Gestione dettaglio - ") + m_detailName);
    LData->setText(tr("Data"));
    LAttoImp->setText(LinkCaption(tr("Atto")));
    LOggetto->setText(tr("Oggetto"));
    LCdr->setText(tr("C.d.R."));
    Label7->setText(LinkCaption(tr("Resp.")));
    LCDC->setText(LinkCaption(tr("C.d.C.")));
    LImporto->setText(tr("Importo"));
    CBFlAut->setText(tr("Automatica"));
    CBFLAutSc->setText(tr("Spesa a calcolo"));
    BtnConferma->setText(tr("Conferma"));
    BtnAnnulla->setText(tr("Annulla"));
    const KindText& k = kKinds[m_kind];
    GBTestata->setTitle(tr(k.header));
    StatusBar->Panel(1)->setText(tr(k.status));
    // The caption depends on the mode as well as the kind, which is why open() stores both before
    // it calls this.
    if (drawsOnParent()) {
        LDisp->setText(inserting() ? tr(k.available) : tr(k.most));
        PTestata->setText(tr(k.list));
    }
}

void TFormDlgImputazioni::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

bool TFormDlgImputazioni::inserting() const { return m_mode == table::ModeInserimento; }

// The list of parent rows that still have something to draw on, one for each kind that draws on a
// parent. Null for the other kinds, and also when the side object does not exist.
TCVOraDataSet* TFormDlgImputazioni::insertList() const
{
    switch (m_kind) {
    case Reversale:
        return RevenueSide() ? RevenueSide()->CfInsDettRev : nullptr;
    case Liquidazione:
        return ExpenditureSide() ? ExpenditureSide()->CfInsDettLiq : nullptr;
    case Mandato:
        return ExpenditureSide() ? ExpenditureSide()->CfInsDettMan : nullptr;
    default:
        return nullptr;
    }
}

// Picks the record that fills the fields and later supplies the keys for the write. An update
// reads the current detail row of the kind; an insert reads the row chosen in the insert list or,
// for an accertamento or impegno, the head document itself. May return null when the side is
// absent.
TDataSet* TFormDlgImputazioni::sourceRow() const
{
    TRevenueSideData* e = RevenueSide();
    TExpenditureSideData* s = ExpenditureSide();
    if (inserting() && drawsOnParent())
        return insertList();
    switch (m_kind) {
    case Accertamento:
        return e ? (inserting() ? static_cast<TDataSet*>(e->CfAccertamenti) : e->CFDettAcc) : nullptr;
    case Reversale:
        return e ? e->CFDettRev : nullptr;
    case Impegno:
        return s ? (inserting() ? static_cast<TDataSet*>(s->CfImpegni) : s->CFDettImp) : nullptr;
    case Liquidazione:
        return s ? s->CFDettLiq : nullptr;
    default:
        return s ? s->CfDettMan : nullptr;
    }
}

// Prepares the dialog for one row. The members come first because inserting(), sourceRow() and
// retranslateUi() all read them; the lists must be open before caricaCampi() reads them. It is
// meant to run once per dialog, as ShowForm does.
void TFormDlgImputazioni::open(const QString& idMov, const QString& numDett, const QString& mode, int kind)
{
    m_idMov = idMov;
    m_numDett = numDett;
    m_mode = mode;
    m_kind = kind;
    TRevenueSideData* e = RevenueSide();
    TExpenditureSideData* s = ExpenditureSide();
    // Revenue kinds are those up to Reversale, so this comparison and the similar ones below rely
    // on the order of the kind values. Whatever is opened here is closed again by close().
    if (kind <= Reversale && e)
        OpenIfClosed(e->CfInsDettRev);
    if ((kind == Liquidazione || kind == Mandato) && s) {
        OpenIfClosed(s->CfInsDettLiq);
        OpenIfClosed(s->CfInsDettMan);
    }
    const bool revenue = kind <= Reversale;
    FramCredDebDlgImp->Inizializza(L(kKinds[kind].subject));
    if (m_dm) {
        // The chapter is read from the current accertamento or impegno, for a liquidazione or
        // mandato too: those also go back to the impegno.
        TDataSet* head = revenue ? (e ? static_cast<TDataSet*>(e->CfAccertamenti) : nullptr) : (s ? s->CfImpegni : nullptr);
        m_dm->ImpostaCentriCostoCapitolo(Field(head, "IDCAPITOLO"));
        OpenIfClosed(m_dm->CfCentriResp);
        OpenIfClosed(m_dm->CfResponsabili);
    }
    StatusBar->Panel(2)->setText(mode);
    retranslateUi();
    caricaCampi();
    // Connected only after the first load, so the grid's scroll signal cannot start a second one
    // while the fields are being filled.
    if (inserting() && drawsOnParent())
        impostaGriglia();
    // A reversale carries no cost centre: the fields are hidden here, emptied by caricaCampi(),
    // passed by costCentreValid() and left out of the write.
    const bool costCentre = kind != Reversale;
    EdtCDCImp->setVisible(costCentre);
    EdtLkCdc->setVisible(costCentre);
    LCDC->setVisible(costCentre);
}

// Call this before setManager(). The combo is set with the guard down, so if it reports the change
// its handler empties the manager, and a manager set earlier would be lost.
void TFormDlgImputazioni::setCentre(const QString& numCdr)
{
    if (m_dm) {
        OpenIfClosed(m_dm->CfCentriResp);
        m_dm->CfCentriResp->locate(L("NUMCDR"), numCdr);
    }
    EdtCDRImp->SetLookupValue(numCdr);
    // The combo already has its value; the guard keeps the edit's textChanged from setting it
    // again and from emptying the manager.
    m_syncing = true;
    EdtLkCdr->SetText(numCdr);
    m_syncing = false;
}

// Expects the centre to be in place already, see setCentre(). The edit is written under the guard
// because the combo has just been given the same code.
void TFormDlgImputazioni::setManager(const QString& codResp)
{
    EdtRespImp->SetLookupValue(codResp);
    m_syncing = true;
    EdtLkResp->SetText(codResp);
    m_syncing = false;
}

void TFormDlgImputazioni::setCostCentre(const QString& codCdc)
{
    EdtCDCImp->SetLookupValue(codCdc);
    m_syncing = true;
    EdtLkCdc->SetText(codCdc);
    m_syncing = false;
}

// Returns an empty text when there is no data module, the id is blank or the act is not found. A
// hit leaves the shared act set standing on that act.
QString TFormDlgImputazioni::actText(const QString& idAtto)
{
    if (!m_dm || idAtto.trimmed().isEmpty())
        return {};
    OpenIfClosed(m_dm->CfAtti);
    return m_dm->CfAtti->locate(L("IDATTO"), idAtto.trimmed()) ? Field(m_dm->CfAtti, "DESESTESA") : QString();
}

// Fills the fields from sourceRow(). It runs once from open() and, while inserting from a list,
// again at every move in the grid, so it must set each field that depends on the row and not count
// on the previous contents.
void TFormDlgImputazioni::caricaCampi()
{
    TDataSet* row = sourceRow();
    // False only when inserting an accertamento or impegno, where the source is the head document:
    // it has no creditor, cost centre or name of a detail to copy.
    const bool detailRow = !(inserting() && (m_kind == Accertamento || m_kind == Impegno));
    // Nothing left to draw on: the fields stay as they are, and prepara() will tell the user and
    // stop the dialog.
    if (inserting() && drawsOnParent() && (!row || !row->active() || row->isEmpty()))
        return;
    // An update keeps the date of the row. An insert starts from the work date, even when the
    // other fields come from a list row.
    EdtDataImp->SetText(detailRow && !inserting() ? Field(row, "DTAMOV") : FormatDate(CurrentWorkDate()));
    const QString act = Field(row, "IDATTO");
    EdtIdAttoImp->SetText(act);
    // A head record carries the text of its act in DESESTESA, while for a detail row it is looked
    // up by the act's id.
    EdtAttoImp->SetMLText(detailRow ? actText(act) : Field(row, "DESESTESA"));
    EdtOggettoImp->SetMLText(Field(row, "OGGETTO"));
    // Centre before manager, since a change of centre may empty the manager.
    setCentre(Field(row, "NUMCDR"));
    setManager(Field(row, "CODRESP"));
    if (detailRow) {
        FramCredDebDlgImp->EdtIdCredDeb->SetText(Field(row, "IDCREDDEB"));
        FramCredDebDlgImp->EdtIdCredDebChange();
        setCostCentre(m_kind == Reversale ? QString() : Field(row, "CODCDC"));
        m_detailName = Field(row, m_kind <= Reversale ? "DENOMINAZIONE" : "DENOMINAZ");
        // Turns a null name into an empty one, so that a later language change still shows the
        // title of a loaded detail.
        if (m_detailName.isNull())
            m_detailName = QLatin1String("");
        setWindowTitle(tr("Gestione dettaglio - ") + m_detailName);
    }
    if (!inserting()) {
        EdtImportoImp->SetAmount(AmountOf(row, "IMPINI"));
        CBFlAut->setChecked(Field(row, "FLAUT") == QLatin1String("S"));
        CBFLAutSc->setChecked(Field(row, "FLAUTSC") == QLatin1String("S"));
    } else if (drawsOnParent()) {
        // The column with what is left to draw on the parent row, named differently in each insert
        // list.
        const char* column = m_kind == Reversale ? "DISPREV" : m_kind == Liquidazione ? "DISPLIQ" : "DISPMAND";
        const Amount available = AmountOf(row, column);
        // The maximum of the row shown before is replaced first, so that it does not apply to the
        // new amount. The new maximum is then the whole availability: 123456 cents become 1234.56.
        EdtImportoImp->SetMaxValue(0);
        EdtImportoImp->SetAmount(available);
        EdtImportoImp->SetMaxValue(double(available.cents()) / 100.0);
        DBDisp->setText(FormatCurrency(available));
    } else {
        EdtImportoImp->SetAmount(Amount::fromCents(0));
    }
    // Called outright because toggled does not fire when the state stays the same. With FLAUT "N"
    // and FLAUTSC "S" on a new dialog the first box never changes, and only this call unticks the
    // second.
    CBFlAutClick();
}

// Binds the grid to the insert list and sets titles and widths. A second call on the same dialog
// would connect the scroll signal twice and load the fields twice per move.
void TFormDlgImputazioni::impostaGriglia()
{
    TCVOraDataSet* list = insertList();
    if (!list)
        return;
    // value(0) gives null when the list has no data source, hence the test before the connect
    // further down.
    DBGridDettLiqMan->SetDataSource(list->dataSources().value(0));
    struct Col {
        const char* field;
        const char* title;
        int width;
    };
    std::vector<Col> cols{{"IMGINDEX", "", 4}};
    if (m_kind == Reversale)
        cols.insert(cols.end(), {{"DENOMINAZIONE", QT_TR_NOOP("Denominazione"), 40}, {"ACCERTATO", QT_TR_NOOP("Accertato"), 10},
                                 {"REVERSATO", QT_TR_NOOP("Reversato"), 10}, {"DISPREV", QT_TR_NOOP("Da Reversare"), 10}});
    else if (m_kind == Liquidazione)
        cols.insert(cols.end(), {{"DENOMINAZ", QT_TR_NOOP("Denominazione"), 40}, {"IMPEGNATO", QT_TR_NOOP("Impegnato"), 10},
                                 {"LIQUIDATO", QT_TR_NOOP("Liquidato"), 10}});
    else
        cols.insert(cols.end(), {{"DENOMINAZ", QT_TR_NOOP("Denominazione"), 40}, {"LIQUIDATO", QT_TR_NOOP("Liquidato"), 10},
                                 {"MANDATO", QT_TR_NOOP("Mandato"), 10}});
    QStringList fields;
    QList<int> widths;
    for (const Col& c : cols) {
        TField* f = list->findField(L(c.field));
        if (!f)
            continue; // the grid shows the columns the list has
        // The label is set on the field of the shared list, not on the grid, so it outlives this
        // dialog.
        f->setDisplayLabel(*c.title ? tr(c.title) : QStringLiteral(" ")); // the icon column has no title
        fields << L(c.field);
        widths << c.width;
    }
    DBGridDettLiqMan->SetColumns(fields, widths);
    // The dialog is the context object, so the connection ends with it although the data source
    // lives on.
    if (TDataSource* ds = list->dataSources().value(0))
        connect(ds, &TDataSource::scrolled, this, [this] { DBGridDettLiqManRowChanged(); });
}

// Moving to another parent row loads everything again, so date, object and amount already typed
// for the previous row are replaced.
void TFormDlgImputazioni::DBGridDettLiqManRowChanged()
{
    if (inserting() && drawsOnParent())
        caricaCampi();
}

// Last step before the dialog is shown. Returns false when an insert finds no parent row with
// availability, and ShowForm then ends with 2 without showing the window. Otherwise it fills the
// head panel and sets visibility and enabling by kind. It uses the side objects without testing
// them, relying on the check in ShowForm.
bool TFormDlgImputazioni::prepara()
{
    const KindText& k = kKinds[m_kind];
    if (drawsOnParent()) {
        if (inserting()) {
            TCVOraDataSet* list = insertList();
            if (!list || !list->active() || list->isEmpty()) {
                ShowMsgDlg(tr(k.noneCaption), tr(k.none), IconInfo, BtnOk);
                return false;
            }
            TDataSet* head = nullptr;
            // The head shown is the document being drawn on, not the one being written: an
            // accertamento for a reversale, an impegno for a liquidazione, a liquidazione for a
            // mandato. The starting names are those of the impegno.
            const char *num = "NUMIMP", *date = "DTAIMP";
            if (m_kind == Reversale) {
                head = RevenueSide()->CfAccertamenti;
                num = "NUMACC";
                date = "DTAACC";
            } else if (m_kind == Liquidazione) {
                head = ExpenditureSide()->CfImpegni;
            } else {
                head = ExpenditureSide()->CfLiquidazioni;
                num = "NUMLIQ";
                date = "DTALIQ";
            }
            LTestEser->setText(tr("Esercizio: %1").arg(Field(head, "ESER")));
            LTestNum->setText(tr("Numero: %1").arg(Field(head, num)));
            LTestData->setText(tr("Data: %1").arg(Shown(head, date)));
            LTestAtto->setText(Shown(head, "DESESTESA"));
            LTestImporto->setText(FormatCurrency(AmountOf(head, "IMPINI")));
            if (m_dm) {
                const QString centre = Field(head, "NUMCDR");
                // Both sets were opened by open(). Looking up the head's centre and manager moves
                // their shared cursors away from the row being edited, so the lines below must put
                // them back.
                LTestCdr->setText(m_dm->CfCentriResp->locate(L("NUMCDR"), centre) ? Shown(m_dm->CfCentriResp, "DESCDR") : QString());
                LTestResp->setText(m_dm->CfResponsabili->locate(L("CODRESP"), Field(head, "CODRESP")) ? Shown(m_dm->CfResponsabili, "DESRESP")
                                                                                                      : QString());
                // back on the centre of the row
                m_dm->CfCentriResp->locate(L("NUMCDR"), EdtLkCdr->GetText().trimmed());
                EdtRespImp->SetLookupValue(EdtLkResp->GetText().trimmed());
            }
        } else {
            TDataSet* row = sourceRow();
            // On update the limit shown is the row's own DISPMODIFIC, not the availability of a
            // list row.
            DBDisp->setText(FormatCurrency(AmountOf(row, "DISPMODIFIC")));
        }
    }
    LDisp->setVisible(drawsOnParent());
    DBDisp->setVisible(drawsOnParent());
    // Only an accertamento or impegno decides its own creditor, cost centre and automatic flags.
    // The other kinds show the creditor and, except for a reversale, the cost centre read-only,
    // and do not show the flags.
    const bool own = m_kind == Accertamento || m_kind == Impegno;
    for (QWidget* w : {static_cast<QWidget*>(EdtCDCImp), static_cast<QWidget*>(EdtLkCdc), static_cast<QWidget*>(LCDC),
                       static_cast<QWidget*>(FramCredDebDlgImp->EdtIdCredDeb), static_cast<QWidget*>(FramCredDebDlgImp->EdtDenominazione),
                       static_cast<QWidget*>(FramCredDebDlgImp->LCredDeb)})
        w->setEnabled(own);
    PDettagli->setVisible(drawsOnParent() && inserting());
    GBFLAut->setVisible(own);
    CBFlAutClick();
    return true;
}

// The second flag has a meaning only together with the first: unticking the first disables the
// second and clears it, so the pair "not automatic, but by calculation" cannot be confirmed.
void TFormDlgImputazioni::CBFlAutClick()
{
    CBFLAutSc->setEnabled(CBFlAut->isChecked());
    if (!CBFlAut->isChecked())
        CBFLAutSc->setChecked(false);
}

// Lets the user choose another act. Cancelling changes none of the fields; a chosen act replaces
// id and text, fills the object only if it is blank, and sets the manager only if the act has one.
void TFormDlgImputazioni::LAttoImpClick()
{
    if (!m_dm)
        return;
    const QString centre = EdtCDRImp->LookupValue().trimmed();
    if (!centre.isEmpty()) {
        bool digits = false;
        centre.toLongLong(&digits);
        // The centre goes into the SQL as a bare number, so it is used only when it reads as a
        // whole number: 120 gives (NUMCDR = 120 OR NUMCDR IS NULL). Otherwise the filter on the
        // acts is left as it was.
        if (digits)
            m_dm->CfAtti->setFilterSql(QStringLiteral("(NUMCDR = %1 OR NUMCDR IS NULL)").arg(centre));
    }
    qint64 id = 0;
    if (TFormDlgAtti::ShowForm(id) != QDialog::Accepted)
        return; // the act held stays, with its text, object and manager
    EdtIdAttoImp->SetText(QString::number(id));
    OpenIfClosed(m_dm->CfAtti);
    if (!m_dm->CfAtti->locate(L("IDATTO"), QString::number(id)))
        return;
    EdtAttoImp->SetMLText(Field(m_dm->CfAtti, "DESESTESA"));
    if (EdtOggettoImp->GetMLText().trimmed().isEmpty())
        EdtOggettoImp->SetMLText(Field(m_dm->CfAtti, "OGGETTO"));
    const QString manager = Field(m_dm->CfAtti, "CODRESP");
    // Written with the guard down on purpose: the pair's handler then moves the manager combo to
    // the same code.
    if (!manager.isEmpty())
        EdtLkResp->SetText(manager);
}

// Checks that both codes exist, centre first. On success the shared sets are left standing on that
// centre and that manager, which codCdr() relies on.
bool TFormDlgImputazioni::managerValid()
{
    if (!m_dm)
        return false;
    OpenIfClosed(m_dm->CfCentriResp);
    if (!m_dm->CfCentriResp->locate(L("NUMCDR"), EdtLkCdr->GetText().trimmed()))
        return false;
    OpenIfClosed(m_dm->CfResponsabili);
    const QString code = EdtLkResp->GetText().trimmed();
    return !code.isEmpty() && m_dm->CfResponsabili->locate(L("CODRESP"), code);
}

// The cost centre is optional: blank passes, a code that is given must exist. The data module is
// not tested here, so managerValid(), which fails without one, has to be called before it.
bool TFormDlgImputazioni::costCentreValid()
{
    const QString code = EdtLkCdc->GetText().trimmed();
    if (code.isEmpty() || m_kind == Reversale)
        return true;
    OpenIfClosed(m_dm->CfCentroCostoRicavo);
    return m_dm->CfCentroCostoRicavo->locate(L("CODCDC"), code);
}

// The centre code sent to the database is CODCDR of the manager's record, not the NUMCDR shown in
// the field. It is read from the row on which managerValid() has just stopped.
QString TFormDlgImputazioni::codCdr()
{
    return managerValid() ? Field(m_dm->CfResponsabili, "CODCDR") : QString();
}

// Checks the fields, then inserts or updates through the stored functions of the kind. Any false
// return leaves the dialog open with its contents, because only done() ends it.
bool TFormDlgImputazioni::BtnConfermaClick()
{
    // Only the update of a liquidazione may go without a valid creditor; in every other case it
    // must be filled in and marked valid by its frame.
    const bool subjectOptional = m_kind == Liquidazione && !inserting();
    const bool subjectValid = !FramCredDebDlgImp->EdtIdCredDeb->GetText().trimmed().isEmpty() && FramCredDebDlgImp->EdtIdCredDeb->Valid;
    // The order counts: managerValid() comes first and stops the chain when there is no data
    // module, which costCentreValid() and the calls below need. The act's text may be blank for an
    // accertamento, but its id is required for every kind.
    if (!managerValid() || !costCentreValid() || (m_kind != Accertamento && EdtAttoImp->GetMLText().trimmed().isEmpty()) ||
        EdtDataImp->IsEmpty() || EdtIdAttoImp->GetText().trimmed().isEmpty() || (!subjectOptional && !subjectValid)) {
        ShowMsgDlg(windowTitle(), tr("Attenzione. Dati obbligatori non inseriti o errati"), IconWarning, BtnOk);
        return false;
    }
    TCVStoredProc* proc = m_dm->Proc();
    const QString date = EdtDataImp->GetText();
    const QString act = EdtIdAttoImp->GetText().trimmed();
    const QString object = EdtOggettoImp->GetMLText();
    const QString cdr = codCdr();
    const QString subject = FramCredDebDlgImp->EdtIdCredDeb->GetText().trimmed();
    const QString cdc = m_kind == Reversale ? QString() : EdtCDCImp->LookupValue();
    const QString amount = EdtImportoImp->GetAmount().toWireText();
    const QString ses = GetSessionCode();
    const bool ins = inserting();
    TDataSet* row = sourceRow();
    QStringList args;
    // Stays false when a preliminary check below breaks out of the switch, so a refused check ends
    // like a failed write.
    bool ok = false;
    switch (m_kind) {
    case Accertamento:
    case Impegno: {
        const bool acc = m_kind == Accertamento;
        const QString package = acc ? L("pkGestEntrateAcc") : L("PkGestSpeseImp");
        // The cost centre fills two places. An accertamento sends the combo's value in both; an
        // impegno sends the combo's value and then the code as typed.
        DetailRowValues values{m_idMov, m_numDett, date, act, object, cdr, subject, cdc, acc ? cdc : EdtLkCdc->GetText().trimmed(),
                               amount, CBFlAut->isChecked(), CBFLAutSc->isChecked()};
        if (ins) {
            if (!InsertDetailRow(proc, package, acc ? L("fnCfDettAccIns") : L("fnCFDettImpIns"), values))
                return false;
            // The number of the new row is read back from values after the insert, so that
            // ShowForm can hand it to the caller.
            m_numDett = values.numDett;
        } else {
            const UpdateOutcome outcome = UpdateDetailRow(proc, package, acc ? L("fnCFDettAccAlert") : L("fnCFDettImpAlert"),
                                                          acc ? L("fnCfDettAccUpd") : L("fnCfDettImpUpd"), values);
            // an update that its Alert stops is not made, and the user is told
            if (outcome == UpdateOutcome::Stopped)
                ShowMsgDlg(windowTitle(), tr("Il dettaglio non è stato aggiornato: il controllo non ha dato esito."), IconWarning, BtnOk);
            if (outcome != UpdateOutcome::Done)
                return false;
        }
        done(1);
        return true;
    }
    case Reversale: {
        TDataSet* current = RevenueSide()->CFDettRev;
        QStringList check{m_idMov, m_numDett, Field(current, "IDACC"), Field(current, "NUMDETTACC"), amount, ins ? L("I") : L("U"), ses, L("?")};
        // The check runs before any write; if it fails, neither the insert nor the update is
        // called.
        if (!CallStoredFunction(proc, L("PKGestEntrateRev"), L("fnContrMaggEntr"), check))
            break;
        if (ins) {
            args = {m_idMov, Field(row, "IDACC"), Field(row, "NUMDETTACC"), date, act, object, cdr, amount, QString(), QString(), ses, L("?")};
            ok = CallStoredFunction(proc, L("pkGestEntrateRev"), L("fnCFDettRevIns"), args);
        } else {
            args = {m_idMov, m_numDett, Field(row, "IDACC"), Field(row, "NUMDETTACC"), date, act, object, cdr, amount, QString(), QString(), ses};
            ok = CallStoredFunction(proc, L("pkGestEntrateRev"), L("fnCFDettRevUpd"), args);
        }
        break;
    }
    case Liquidazione:
        if (ins) {
            args = {m_idMov, date, act, object, cdr, amount, Field(row, "IDIMP"), Field(row, "NUMDETTIMP"), ses, L("?")};
            ok = CallStoredFunction(proc, L("PkGestSpeseLiq"), L("fnCFDettLiquidIns"), args);
        } else {
            // Arguments go by position, and the two functions differ: here the amount comes before
            // the object, while the insert takes it after the centre. The lists cannot be shared.
            args = {m_idMov, m_numDett, date, act, amount, object, cdr, Field(row, "IDIMP"), Field(row, "NUMDETTIMP"), ses};
            ok = CallStoredFunction(proc, L("PkGestSpeseLiq"), L("fnCfDettLiquidUpd"), args);
        }
        break;
    default: {
        TDataSet* current = ExpenditureSide()->CfDettMan;
        // A new row has no detail number yet, so the check receives an empty one in its place.
        QStringList check{m_idMov, ins ? QString() : Field(row, "NUMDETTMAND"), Field(current, "IDLIQ"), amount, L("?")};
        if (!CallStoredFunction(proc, L("pkGestSpeseMand"), L("fnContrDestMandDaMand"), check))
            break;
        if (ins) {
            args = {m_idMov, Field(row, "IDLIQ"), Field(row, "NUMDETTLIQ"), date, act, object, cdr, amount, QString(), QString(), ses, L("S"), L("?")};
            ok = CallStoredFunction(proc, L("PkGestSpeseMand"), L("fnCFDettMandatiIns"), args);
        } else {
            args = {m_idMov, Field(row, "NUMDETTMAND"), Field(row, "IDLIQ"), Field(row, "NUMDETTLIQ"), date, act, object, cdr, amount,
                    QString(), QString(), ses};
            ok = CallStoredFunction(proc, L("PkGestSpeseMand"), L("fnCFDettMandatiUpd"), args);
        }
        break;
    }
    }
    if (!ok)
        return false;
    // Each insert list above ends with the "?" place, which holds the new detail number after the
    // call. The update lists end with the session code instead, so this must stay limited to
    // inserts.
    if (ins)
        m_numDett = args.last();
    done(1);
    return true;
}

void TFormDlgImputazioni::BtnAnnullaClick() { done(2); }

void TFormDlgImputazioni::Label7Click()
{
    if (m_dm)
        LookUpCode(EdtLkResp, "CODRESP", m_dm->DSResponsabili);
}

void TFormDlgImputazioni::LCDCClick()
{
    if (m_dm)
        LookUpCode(EdtLkCdc, "CODCDC", m_dm->DSCentroCostoRicavo);
}

// The look-up starts from the edit's code and hands the chosen one back into it.
void TFormDlgImputazioni::LookUpCode(controls::TCVEdit* edit, const char* column, TDataSource* source)
{
    // A disabled edit makes its caption link do nothing, so the look-up cannot change a field that
    // prepara() has locked.
    if (!edit->isEnabled() || !source)
        return;
    table::TPar par;
    // The parameter is named after the edit, so the object names given in the constructor matter
    // here. A new code set in the edit reaches the combo through the pair's handler.
    par.AddParam(edit->objectName(), L(column), edit->GetText(), QStringLiteral("INOUT"));
    table::ShowLookUp(this, par, source, table::LastLookUpCaption(), table::LastLookUpUser());
}

// Closes the data sets, not the window: it hides QWidget::close(). The conditions mirror those in
// open(), and it must run after aggiornaChiamante(), which still refreshes these lists.
void TFormDlgImputazioni::close()
{
    // the insert lists opened for the kind
    if (m_kind <= Reversale && RevenueSide())
        RevenueSide()->CfInsDettRev->close();
    if ((m_kind == Liquidazione || m_kind == Mandato) && ExpenditureSide()) {
        ExpenditureSide()->CfInsDettLiq->close();
        ExpenditureSide()->CfInsDettMan->close();
    }
}

// Refreshes the caller's sets after a write: the head document first, then the details and
// variations, the insert lists last. Side objects are used untested, since ShowForm has already
// made sure that the one for the kind exists.
void TFormDlgImputazioni::aggiornaChiamante()
{
    std::vector<TDataSet*> order;
    if (m_kind <= Reversale) {
        TRevenueSideData* e = RevenueSide();
        order = {m_kind == Accertamento ? static_cast<TDataSet*>(e->CfAccertamenti) : e->CfReversali, e->CFDettAcc, e->CFVarAcc, e->CFDettRev,
                 e->CfVarRev, e->CfInsDettRev};
    } else {
        TExpenditureSideData* s = ExpenditureSide();
        TDataSet* head = m_kind == Impegno ? static_cast<TDataSet*>(s->CfImpegni) : m_kind == Liquidazione ? s->CfLiquidazioni : s->CfMandati;
        order = {head};
        // The kind's own details come right after the head, followed by those of the other
        // expenditure kinds.
        if (m_kind == Impegno)
            order.insert(order.end(), {s->CFDettImp, s->CFVarImp, s->CFDettLiq, s->CfDettMan, s->CfVarMan});
        else if (m_kind == Liquidazione)
            order.insert(order.end(), {s->CFDettLiq, s->CFDettImp, s->CFVarImp, s->CfDettMan, s->CfVarMan});
        else
            order.insert(order.end(), {s->CfDettMan, s->CfVarMan, s->CFDettImp, s->CFVarImp, s->CFDettLiq});
        order.insert(order.end(), {s->CfInsDettLiq, s->CfInsDettMan});
    }
    for (TDataSet* ds : order)
        table::RefreshKeepingPosition(ds);
}

// Returns 1 after a confirmed write and 2 in all other cases. NumDett changes only when a new row
// was inserted; on update or cancel the caller's value is untouched.
int TFormDlgImputazioni::ShowForm(const QString& IdMov, QString& NumDett, const QString& Mode, int Kind)
{
    // The kind is tested before it can index kKinds, and only the side it belongs to has to exist:
    // revenue up to Reversale, expenditure beyond. The methods called below rely on this.
    if (Kind < Accertamento || Kind > Mandato || !TDMGestGenerale::instance()
        || (Kind <= Reversale ? !RevenueSide() : !ExpenditureSide()))
        return 2;
    TFormDlgImputazioni dialog;
    dialog.open(IdMov, NumDett, Mode, Kind);
    int result = 2;
    if (dialog.prepara()) {
        result = g_driver ? g_driver(dialog) : dialog.exec();
        // The dialog's own result wins over what the driver returned, so a confirmed write counts
        // even if the driver reports something else. Anything that is not 1 becomes 2: Esc, for
        // example, ends exec() with 0.
        if (dialog.result() == 1)
            result = 1;
        else if (result != 1)
            result = 2;
    }
    if (result == 1) {
        if (dialog.inserting())
            NumDett = dialog.m_numDett;
        dialog.aggiornaChiamante();
    }
    dialog.close();
    return result;
}

} // namespace corvan::movements
