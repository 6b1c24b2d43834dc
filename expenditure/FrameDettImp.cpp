/*
 * Edits the detail rows of a commitment or of an assessment inside a host wizard. While browsing,
 * the row picked in the tree is loaded into the fields; inserting or modifying opens the fields,
 * and confirming checks them, calls the stored function of the side and reloads the tree, the
 * fields and the budget panel. Three shared states steer this: the mode decides which controls are
 * open, m_loading marks fields being filled by code, and m_syncing covers a code and its combo
 * written together. The host must supply a movement and a budget panel before a row can be
 * inserted.
 */
#include "expenditure/FrameDettImp.h"

#include "base/MsgDlg.h"
#include "core/controls/CVCalcButton.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVDBTreeView.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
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
#include "creditors/FrmDebCred.h"
#include "creditors/FrmDettCredDeb.h"
#include "expenditure/data/DMGestSpese.h"
#include "movements/ActPage.h"
#include "movements/BudgetPanel.h"
#include "movements/DMGestGenerale.h"
#include "movements/DetailRowCalls.h"
#include "movements/FrmDlgAtti.h"
#include "movements/MovementPanel.h"
#include "values/Formats.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvan::expenditure {

using namespace table;
using movements::TDMGestGenerale;

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }


// The act link writes a centre into SQL text only when this returns true. The empty string needs
// its own refusal: the loop alone would accept it, and the filter would end up with "NUMCDR =" and
// no value.
bool Digits(const QString& s)
{
    if (s.isEmpty())
        return false;
    for (const QChar c : s)
        if (!c.isDigit())
            return false;
    return true;
}

// The stored functions and columns of a side's details.
struct Side {
    // The values are filled by position, so a field added or moved here must be added or moved in
    // both constants below.
    const char *package, *ins, *alert, *upd, *del;
    const char* number;  // the row's number column
    const char* subject; // "C" creditors, "D" debtors
};
// The insert, update and delete code is the same for both sides and takes its names from here. A
// collection order host, for example, deletes through pkGestEntrateAcc and fnCfDettAccDel and
// finds its row again by NUMDETTACC.
const Side kCommitment{"pkGestSpeseImp", "fnCfDettImpIns", "fnCFDettImpAlert", "fnCfDettImpUpd", "fnCfDettImpDel", "NUMDETTIMP", "C"};
const Side kAssessment{"pkGestEntrateAcc", "fnCfDettAccIns", "fnCFDettAccAlert", "fnCfDettAccUpd", "fnCfDettAccDel", "NUMDETTACC", "D"};

// The revenue wizards name the editor's controls after their own pages.
const Side& SideOf(TFrameDettImp::Host host)
{
    return host == TFrameDettImp::Host::AssessmentWizard || host == TFrameDettImp::Host::CollectionOrderWizard ? kAssessment : kCommitment;
}

// Each pair is the name given in the constructor and the name that replaces it. A name that finds
// no child is skipped without notice, so renaming a control in the constructor means changing it
// here too.
const std::pair<const char*, const char*> kAssessmentNames[] = {
    {"EdtDataImpImp", "EdtDataImp"},   {"EdtImportoImpImp", "EdtImportoImp"}, {"LAttoImpImp", "LAttoImp"},
    {"EdtAttoImpImp", "EdtAttoImp"},   {"EdtIdAttoImpImp", "EdtIdAttoImp"},   {"MOggettoImpImp", "MOggettoImp"},
    {"EdtCDRImpImp", "EdtCDRImp"},     {"EdtRespImpImp", "EdtRespImp"},       {"EdtCDCImpImp", "EdtCDCImp"},
    {"FramCredDebNewImp", "FramCredDebNewAcc"}};
// Applied after the table above, whose results it may rename again: the creditor frame goes from
// FramCredDebNewImp to FramCredDebNewAcc and then to FramCredDebNewRev. Run in the other order,
// its first pair would find nothing.
const std::pair<const char*, const char*> kCollectionOrderNames[] = {
    {"FramCredDebNewAcc", "FramCredDebNewRev"}, {"LkCentro", "LblLkCDR"}, {"LkCdC", "LblLkCdc"}};

} // namespace

// Builds the controls, then joins code edits to combos, then renames the controls for the host,
// and only then sets texts and states. The last steps touch nearly every control, so they must
// stay at the end. The data module may be absent: the combos then get no source and the creditor
// frame no session.
TFrameDettImp::TFrameDettImp(Host host, QWidget* parent) : QWidget(parent), m_host(host), m_mode(table::ModeRicerca)
{
    setObjectName(assessment() ? L("FrameDettAcc") : L("FrameDettImp"));
    TDMGestGenerale* dm = TDMGestGenerale::instance();
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);

    DBTreeDeb = new controls::TCVDBTreeView(this);
    DBTreeDeb->setObjectName(L("DBTreeDeb"));
    DBTreeDeb->setHeaderHidden(true);
    DBTreeDeb->setMinimumHeight(90);
    top->addWidget(DBTreeDeb, 1);

    auto* editor = new QWidget(this);
    editor->setObjectName(L("PEditor"));
    auto* g = new QGridLayout(editor);
    g->setContentsMargins(0, 0, 0, 0);
    LDataImpImp = NewLabel(editor, "LDataImpImp");
    EdtDataImpImp = new controls::TCVDBDateTime(editor);
    EdtDataImpImp->setObjectName(L("EdtDataImpImp"));
    EdtDataImpImp->SetMandatory(true);
    LImportoImpImp = NewLabel(editor, "LImportoImpImp");
    EdtImportoImpImp = new controls::TCVCurrencyEdit(editor);
    EdtImportoImpImp->setObjectName(L("EdtImportoImpImp"));
    EdtImportoImpImp->SetMandatory(true);
    Calc = new controls::TCVCalcButton(editor);
    Calc->setObjectName(L("Calc"));
    Calc->SetEdit(EdtImportoImpImp);
    // Only the liquidation wizard shows the calculator, though the button exists for every host so
    // that UpdateControls can treat it like the other controls.
    Calc->setVisible(host == Host::LiquidationWizard);

    LAttoImpImp = NewLabel(editor, "LAttoImpImp");
    connect(LAttoImpImp, &QLabel::linkActivated, this, [this] { LAttoImpImpClick(); });
    EdtAttoImpImp = new controls::TCVMemo(editor);
    EdtAttoImpImp->setObjectName(L("EdtAttoImpImp"));
    EdtAttoImpImp->SetMultiLanguage(true);
    EdtAttoImpImp->setReadOnly(true);
    EdtAttoImpImp->setMaximumHeight(44);
    // This hidden edit holds the id of the chosen act. Writing to it is how the code selects an
    // act: its textChanged signal runs actChanged, which fills the visible act text, the subject
    // and the manager.
    EdtIdAttoImpImp = new controls::TCVEdit(editor);
    EdtIdAttoImpImp->setObjectName(L("EdtIdAttoImpImp"));
    EdtIdAttoImpImp->hide();
    LOggettoImpImp = NewLabel(editor, "LOggettoImpImp");
    MOggettoImpImp = new controls::TCVMemo(editor);
    MOggettoImpImp->setObjectName(L("MOggettoImpImp"));
    MOggettoImpImp->SetMultiLanguage(true);
    MOggettoImpImp->setMaximumHeight(52);

    LkCentro = NewLabel(editor, "LkCentro");
    EdtLkCdr = movements::NewDigitsEdit(editor, "EdtLkCdr", 4);
    EdtLkCdr->SetMandatory(true);
    EdtCDRImpImp = Combo(editor, "EdtCDRImpImp", dm ? dm->DSCentriResp : nullptr, "NUMCDR", {L("DESCDR\t40\tCentro di Responsabilità")});
    LblLkResp = NewLabel(editor, "LblLkResp");
    EdtLkResp = movements::NewDigitsEdit(editor, "EdtLkResp", 4);
    EdtLkResp->SetMandatory(true);
    EdtRespImpImp = Combo(editor, "EdtRespImpImp", dm ? dm->DSResponsabili : nullptr, "CODRESP", {L("DESRESP\t40\tResponsabile")});
    LkCdC = NewLabel(editor, "LkCdC");
    connect(LkCdC, &QLabel::linkActivated, this, [this] { LkCdCClick(); });
    EdtLkCdc = movements::NewDigitsEdit(editor, "EdtLkCdc", 4);
    EdtCDCImpImp = Combo(editor, "EdtCDCImpImp", dm ? dm->DSCentroCostoRicavo : nullptr, "CODCDC", {L("DESCDC\t40\tDescr. C.C.R.")});

    FramCredDebNewImp = new creditors::TFramCredDeb(editor);
    FramCredDebNewImp->setObjectName(L("FramCredDebNewImp"));
    if (dm)
        FramCredDebNewImp->SetSession(dm->Session());
    FramCredDebNewImp->setMinimumHeight(FramCredDebNewImp->sizeHint().height());
    BtnDettagliCredDeb2 = new QPushButton(editor);
    BtnDettagliCredDeb2->setObjectName(L("BtnDettagliCredDeb2"));
    BtnDebCred = new QPushButton(editor);
    BtnDebCred->setObjectName(L("BtnDebCred"));
    connect(BtnDettagliCredDeb2, &QPushButton::clicked, this, [this] { BtnDettagliCredDeb2Click(); });
    connect(BtnDebCred, &QPushButton::clicked, this, [this] { BtnDebCredClick(); });

    GBFLAut = new QGroupBox(editor);
    GBFLAut->setObjectName(L("GBFLAut"));
    auto* ga = new QHBoxLayout(GBFLAut);
    CBFlAut = new QCheckBox(GBFLAut);
    CBFlAut->setObjectName(L("CBFlAut"));
    CBFLAutSc = new QCheckBox(GBFLAut);
    CBFLAutSc->setObjectName(L("CBFLAutSc"));
    ga->addWidget(CBFlAut);
    ga->addWidget(CBFLAutSc);
    ga->addStretch();
    // The second box depends on the first, so each change of the first runs UpdateControls, which
    // opens the second or closes and unticks it.
    connect(CBFlAut, &QCheckBox::toggled, this, [this] { UpdateControls(); });

    int r = 0;
    g->addWidget(LDataImpImp, r, 0);
    g->addWidget(EdtDataImpImp, r, 1);
    g->addWidget(LImportoImpImp, r, 2, Qt::AlignRight);
    auto* amount = new QHBoxLayout;
    amount->setContentsMargins(0, 0, 0, 0);
    amount->addWidget(EdtImportoImpImp, 1);
    amount->addWidget(Calc);
    g->addLayout(amount, r++, 3);
    movements::panel::WideRow(g, r, LAttoImpImp, EdtAttoImpImp);
    movements::panel::WideRow(g, r, LOggettoImpImp, MOggettoImpImp);
    movements::panel::CodeRow(g, r, LkCentro, EdtLkCdr, EdtCDRImpImp);
    movements::panel::CodeRow(g, r, LblLkResp, EdtLkResp, EdtRespImpImp);
    movements::panel::CodeRow(g, r, LkCdC, EdtLkCdc, EdtCDCImpImp);
    auto* creditor = new QHBoxLayout;
    creditor->setContentsMargins(0, 0, 0, 0);
    creditor->addWidget(FramCredDebNewImp, 1);
    creditor->addWidget(BtnDettagliCredDeb2, 0, Qt::AlignBottom);
    creditor->addWidget(BtnDebCred, 0, Qt::AlignBottom);
    g->addLayout(creditor, r++, 0, 1, 4);
    g->addWidget(GBFLAut, r++, 0, 1, 4);
    g->setColumnStretch(3, 1);
    top->addWidget(editor);

    auto* buttons = new QHBoxLayout;
    const auto button = [this, buttons](QPushButton*& b, const char* name) {
        b = new QPushButton(this);
        b->setObjectName(L(name));
        buttons->addWidget(b);
    };
    button(btnInsImp, "btnInsImp");
    button(BtnUpdImp, "BtnUpdImp");
    button(BtnDelImp, "BtnDelImp");
    buttons->addStretch();
    button(btnAnnullaImp, "btnAnnullaImp");
    button(btnConfermaImp, "btnConfermaImp");
    top->addLayout(buttons);
    connect(btnInsImp, &QPushButton::clicked, this, [this] { BtnInsImpClick(); });
    connect(BtnUpdImp, &QPushButton::clicked, this, [this] { BtnUpdImpClick(); });
    connect(BtnDelImp, &QPushButton::clicked, this, [this] { BtnDelImpClick(); });
    connect(btnAnnullaImp, &QPushButton::clicked, this, [this] { BtnAnnullaImpClick(); });
    connect(btnConfermaImp, &QPushButton::clicked, this, [this] { BtnConfermaImpClick(); });

    // Code edits and combos follow each other; a new centre empties the manager, a new manager the
    // cost centre.
    const auto pair = [this](controls::TCVEdit* edit, controls::TCVDBLookupCombo* combo, controls::TCVEdit* dependent) {
        // Runs when one of the paired codes changes. The centres data set is moved to the typed
        // centre first, then the dependent code is emptied, and the control states are recomputed
        // last so that they see the emptied field.
        const auto changed = [this, edit, dependent] {
            if (edit == EdtLkCdr && TDMGestGenerale::instance()) {
                OpenIfClosed(TDMGestGenerale::instance()->CfCentriResp);
                TDMGestGenerale::instance()->CfCentriResp->locate(L("NUMCDR"), edit->GetText().trimmed());
            }
            if (dependent)
                dependent->SetText(QString());
            if (edit == EdtLkCdc)
                costCentreChanged();
            UpdateControls();
        };
        MirrorCodeAndCombo(this, edit, combo, m_syncing, changed);
    };
    // The three pairs form a chain from centre to manager to cost centre. The cost centre is its
    // end and so has no dependent.
    pair(EdtLkCdr, EdtCDRImpImp, EdtLkResp);
    pair(EdtLkResp, EdtRespImpImp, EdtLkCdc);
    pair(EdtLkCdc, EdtCDCImpImp, nullptr);
    connect(EdtIdAttoImpImp, &QLineEdit::textChanged, this, [this] { actChanged(); });
    // A change of row loads the editor only while browsing, so a refresh of the tree during an
    // insert or a change cannot overwrite what the user typed. The m_loading test also ignores the
    // selection changes caused by binding the tree.
    connect(DBTreeDeb, &QTreeWidget::currentItemChanged, this, [this] {
        if (m_mode == table::ModeRicerca && !m_loading)
            CaricaDaDettaglio();
    });

    // Renaming uses findChild, so it has to run after all the controls exist and have their first
    // names. The C++ members keep their names; only the object names change.
    if (assessment()) {
        for (auto [from, to] : kAssessmentNames)
            if (QObject* o = findChild<QObject*>(L(from)))
                o->setObjectName(L(to));
        // the debtor's register has no detail view here
        BtnDettagliCredDeb2->hide();
    }
    // The collection order wizard gets look-ups on all three labels. The cost centre link was
    // already connected above, so only the other two are added here, while the plain assessment
    // wizard has that one connection taken away again.
    if (collectionOrder()) {
        for (auto [from, to] : kCollectionOrderNames)
            if (QObject* o = findChild<QObject*>(L(from)))
                o->setObjectName(L(to));
        // each code has its look-up
        connect(LkCentro, &QLabel::linkActivated, this, [this] { LkCentroClick(); });
        connect(LblLkResp, &QLabel::linkActivated, this, [this] { LblLkRespClick(); });
    } else if (assessment()) {
        // the assessment wizard's labels open nothing
        disconnect(LkCdC, &QLabel::linkActivated, this, nullptr);
    }

    // Also binds the tree for the first time, because the captions shown in its rows are
    // translated texts.
    retranslateUi();
    UpdateControls();
    forms::ApplySessionLanguage(this);
}

TFrameDettImp::~TFrameDettImp() = default;

void TFrameDettImp::retranslateUi()
{
    LDataImpImp->setText(tr("Data"));
    LImportoImpImp->setText(tr("Importo"));
    LAttoImpImp->setText(LinkCaption(tr("Atto")));
    LOggettoImpImp->setText(tr("Oggetto"));
    // A label is written as a link only where a click is connected to it: all three for the
    // collection order host, only the cost centre for commitments, none for the assessment wizard.
    // This choice must stay in step with the connections made in the constructor.
    const bool links = collectionOrder(), costCentreLink = links || !assessment();
    LkCentro->setText(links ? LinkCaption(tr("C.d.R.")) : tr("C.d.R."));
    LblLkResp->setText(links ? LinkCaption(tr("Resp.")) : tr("Resp."));
    LkCdC->setText(costCentreLink ? LinkCaption(tr("C.d.C.")) : tr("C.d.C."));
    Calc->setToolTip(tr("Calcolatrice"));
    BtnDettagliCredDeb2->setText(tr("Dettagli"));
    BtnDettagliCredDeb2->setToolTip(tr("Dettaglio del creditore"));
    BtnDebCred->setText(tr("Anagrafica"));
    BtnDebCred->setToolTip(assessment() ? tr("Anagrafica debitori") : tr("Anagrafica creditori"));
    CBFlAut->setText(tr("Automatico"));
    CBFLAutSc->setText(assessment() ? tr("Entrata a calcolo") : tr("Spesa a calcolo"));
    btnInsImp->setText(tr("Inserimento"));
    btnInsImp->setToolTip(tr("Inserimento Imputazione"));
    BtnUpdImp->setText(tr("Modifica"));
    BtnUpdImp->setToolTip(tr("Modifica Imputazione"));
    BtnDelImp->setText(tr("Cancella"));
    BtnDelImp->setToolTip(tr("Cancella Imputazione"));
    btnAnnullaImp->setText(tr("Annulla"));
    btnConfermaImp->setText(tr("Conferma"));
    // The tree's row layout contains translated words, so a change of language has to bind it
    // again.
    bindTree();
}

void TFrameDettImp::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}

// Gives the tree its source and the parts of a row's text, a mix of column names and quoted fixed
// words. A commitment host without its own source falls back on the one of TDMGestSpese; an
// assessment host has no fallback and stays unbound until SetDetails supplies one.
void TFrameDettImp::bindTree()
{
    // The quotes mark a part as fixed text, so that it is told apart from a column name such as
    // DTAMOV in the same list.
    const auto literal = [](const QString& t) { return QStringLiteral("'%1'").arg(t); };
    TDataSource* source = m_detailsSource;
    if (!source && !assessment())
        source = TDMGestSpese::instance() ? TDMGestSpese::instance()->DSDettImp : nullptr;
    if (!source)
        return;
    // The amount still available depends on the host: the liquidation wizard shows DISPLIQ, the
    // other commitment hosts DISPMAND.
    const bool liq = m_host == Host::LiquidationWizard;
    // Binding can change the current tree item, and without this flag that would load a row into
    // the editor.
    m_loading = true;
    if (assessment())
        DBTreeDeb->SetDataSource(source, {L("DENOMINAZIONE"), literal(tr("Data")), L("DTAMOV"), literal(tr("- Imp. Accertamento")),
                                          L("ACCERTATO"), literal(tr("- Da riscuotere :")), L("DISPREV")});
    else
        DBTreeDeb->SetDataSource(source, {L("DENOMINAZ"), literal(tr("Data")), L("DTAMOV"), literal(tr("- Imp. impegnato")), L("IMPEGNATO"),
                                          literal(liq ? tr("- Da liquidare :") : tr("- Da mandare :")), liq ? L("DISPLIQ") : L("DISPMAND")});
    m_loading = false;
}

// Returns the host's data set, or for commitments the one of TDMGestSpese when the host gave none.
// The result can be null, for example on an assessment host before SetDetails, so callers must
// allow for it.
TDataSet* TFrameDettImp::details() const
{
    if (m_details || assessment())
        return m_details;
    TDMGestSpese* s = TDMGestSpese::instance();
    return s ? s->CFDettImp : nullptr;
}

// Both arguments should describe the same rows: the tree displays the source, while loading,
// refreshing and locating a row go through the data set.
void TFrameDettImp::SetDetails(TDataSet* details, TDataSource* source)
{
    m_details = details;
    m_detailsSource = source;
    bindTree();
    UpdateControls();
}

// A procedure object set by the host wins over the general module's one. Without either the result
// is null.
TCVStoredProc* TFrameDettImp::proc() const
{
    if (m_proc)
        return m_proc;
    TDMGestGenerale* dm = TDMGestGenerale::instance();
    return dm ? dm->Proc() : nullptr;
}

// --- what the host sets -----------------------------------------------------------------------------

void TFrameDettImp::SetPanel(movements::TBudgetPanel* panel)
{
    // The old panel is disconnected first, otherwise changes of its totals would go on updating
    // this editor, and setting the same panel twice would connect it twice.
    if (m_panel)
        disconnect(m_panel, nullptr, this, nullptr);
    m_panel = panel;
    if (panel)
        connect(panel, &movements::TBudgetPanel::totalsChanged, this, [this] { UpdateControls(); });
    UpdateControls();
}

// The movement id is the key under which rows are inserted, changed and deleted, and while it is
// empty the insert button stays disabled. The chapter id is needed only to refresh the cost centre
// figures in the panel.
void TFrameDettImp::SetMovement(const QString& idMov, const QString& idCapitolo)
{
    m_idImp = idMov.trimmed();
    m_idCapitolo = idCapitolo.trimmed();
    UpdateControls();
}

void TFrameDettImp::SetRegisterCaller(const QString& caption, const QString& user, const QString& rights)
{
    m_caption = caption;
    m_user = user;
    m_rights = rights;
}

// Prepares the creditor frame for creditors or debtors and opens the data sets the code fields and
// the act are looked up in. The tree is bound again here because its source may not have existed
// when the frame was built.
void TFrameDettImp::Open()
{
    FramCredDebNewImp->Inizializza(L(SideOf(m_host).subject));
    if (TDMGestGenerale* dm = TDMGestGenerale::instance()) {
        OpenIfClosed(dm->CfCentriResp);
        OpenIfClosed(dm->CfResponsabili);
        OpenIfClosed(dm->CfCentroCostoRicavo);
        OpenIfClosed(dm->CfAtti);
    }
    bindTree();
    UpdateControls();
}

void TFrameDettImp::Close() { FramCredDebNewImp->Chiudi(); }

// Restricts the cost centres to those of a chapter and returns whether it has its own. A blank
// chapter, or no data module, gives false without a call. The panel's cost centre page is shown or
// hidden to match.
bool TFrameDettImp::ApplyChapterCostCentres(const QString& idCapitolo)
{
    TDMGestGenerale* dm = TDMGestGenerale::instance();
    const QString kept = EdtLkCdc->GetText().trimmed();
    const bool centres = dm && !idCapitolo.trimmed().isEmpty() && dm->ImpostaCentriCostoCapitolo(idCapitolo.trimmed());
    if (m_panel)
        m_panel->SetPageVisible(m_panel->CostCentrePage(), centres);
    // The code was read before the list was changed and is written back after it, so that the
    // combo looks it up in the list as it now stands.
    setCostCentre(kept);
    return centres;
}

// --- state --------------------------------------------------------------------------------------------

void TFrameDettImp::SetMode(const QString& mode)
{
    const bool changed = m_mode != mode;
    m_mode = mode;
    UpdateControls();
    if (changed)
        emit modeChanged(mode);
}

bool TFrameDettImp::HasDetails() const
{
    TDataSet* d = details();
    return d && d->active() && !d->isEmpty();
}

// Derives every enabled state from the mode, the rows, the movement and the budget panel, so it
// can be called at any moment and must be called after any of them changes.
void TFrameDettImp::UpdateControls()
{
    const bool browsing = m_mode == table::ModeRicerca;
    const bool editing = !browsing;
    DBTreeDeb->setEnabled(browsing);
    BtnUpdImp->setEnabled(browsing && HasDetails());
    // Insertion needs a movement, a panel and something left to assign. With 1,000 available the
    // button is open, with 0 it is closed; only zero is tested, so a negative remainder leaves it
    // open.
    btnInsImp->setEnabled(browsing && !m_idImp.isEmpty() && m_panel && !m_panel->MovementAvailable().isZero());
    // A row can be deleted only after Modify has loaded it, which ensures that m_numDett names the
    // row shown in the fields.
    BtnDelImp->setEnabled(m_mode == table::ModeModifica);
    btnAnnullaImp->setEnabled(editing);
    btnConfermaImp->setEnabled(editing);
    for (QWidget* w : std::initializer_list<QWidget*>{EdtDataImpImp, EdtImportoImpImp, Calc, LAttoImpImp, EdtAttoImpImp, MOggettoImpImp,
                                                      LblLkResp, EdtLkResp, EdtRespImpImp, LkCdC, EdtLkCdc, EdtCDCImpImp, FramCredDebNewImp,
                                                      CBFlAut})
        w->setEnabled(editing);
    // the centre is chosen once: afterwards only its manager changes
    const bool centreOpen = editing && EdtLkCdr->GetText().trimmed().isEmpty();
    for (QWidget* w : std::initializer_list<QWidget*>{LkCentro, EdtLkCdr, EdtCDRImpImp})
        w->setEnabled(centreOpen);
    CBFLAutSc->setEnabled(editing && CBFlAut->isChecked());
    // The second flag has no meaning without the first, so it is cleared as well as disabled and
    // cannot be stored on its own.
    if (!CBFlAut->isChecked())
        CBFLAutSc->setChecked(false);
}

// --- the editor ---------------------------------------------------------------------------------------

void TFrameDettImp::setCentre(const QString& numCdr)
{
    if (TDMGestGenerale* dm = TDMGestGenerale::instance()) {
        OpenIfClosed(dm->CfCentriResp);
        dm->CfCentriResp->locate(L("NUMCDR"), numCdr);
    }
    // The same flag is handed to MirrorCodeAndCombo for these pairs. It is raised here because
    // both halves are written by this method, and must be lowered again before returning.
    m_syncing = true;
    EdtLkCdr->SetText(numCdr);
    EdtCDRImpImp->SetLookupValue(numCdr);
    m_syncing = false;
}

void TFrameDettImp::setManager(const QString& codResp)
{
    m_syncing = true;
    EdtLkResp->SetText(codResp);
    EdtRespImpImp->SetLookupValue(codResp);
    m_syncing = false;
}

void TFrameDettImp::setCostCentre(const QString& codCdc)
{
    m_syncing = true;
    EdtLkCdc->SetText(codCdc);
    EdtCDCImpImp->SetLookupValue(codCdc);
    m_syncing = false;
}

// Empties the editor and forgets the row number. It lowers m_loading at its end whatever its value
// was before, so a caller that wants the flag raised must raise it after this call, as
// BtnInsImpClick does.
void TFrameDettImp::Svuota()
{
    m_loading = true;
    m_numDett.clear();
    EdtDataImpImp->SetText(QString());
    EdtImportoImpImp->SetAmount(Amount());
    // Clearing the id fires actChanged, which does nothing for a blank id while m_loading is set.
    // The act text, subject and manager are therefore emptied explicitly below.
    EdtIdAttoImpImp->SetText(QString());
    EdtAttoImpImp->SetMLText(QString());
    MOggettoImpImp->SetMLText(QString());
    setCentre(QString());
    setManager(QString());
    setCostCentre(QString());
    // the creditor's name goes with its code: a name left beside no code would read as chosen
    FramCredDebNewImp->EdtIdCredDeb->SetText(QString());
    FramCredDebNewImp->EdtDenominazione->SetText(QString());
    FramCredDebNewImp->EdtIdCredDebChange();
    // a new assessment row starts with the flags last shown
    if (!assessment()) {
        CBFlAut->setChecked(false);
        CBFLAutSc->setChecked(false);
    }
    if (m_panel)
        m_panel->ClearCostCentre();
    m_loading = false;
    UpdateControls();
}

// Copies the current row into the editor, or empties the editor when there is no row. The order
// matters: the act overwrites the subject and the manager, so those two are written after it with
// the values stored on the row.
void TFrameDettImp::CaricaDaDettaglio()
{
    TDataSet* row = details();
    if (!HasDetails()) {
        Svuota();
        return;
    }
    m_loading = true;
    m_numDett = Field(row, SideOf(m_host).number);
    EdtDataImpImp->SetDate(row->fieldByName(L("DTAMOV"))->asDate());
    EdtImportoImpImp->SetAmount(AmountOf(row, "IMPINI"));
    setCentre(Field(row, "NUMCDR"));
    // the act fills its text, the subject and the manager; the row's own come after it
    EdtIdAttoImpImp->SetText(Field(row, "IDATTO"));
    setManager(Field(row, "CODRESP"));
    MOggettoImpImp->SetMLText(Field(row, "OGGETTO"));
    // Setting the code is followed by an explicit EdtIdCredDebChange, as in Svuota, so that the
    // creditor frame works from the new code.
    FramCredDebNewImp->EdtIdCredDeb->SetText(Field(row, "IDCREDDEB"));
    FramCredDebNewImp->EdtIdCredDebChange();
    setCostCentre(Field(row, "CODCDC"));
    // the collection-order wizard leaves the flags as they were shown
    if (!collectionOrder()) {
        // Only "S" counts as ticked. A row whose FLAUT is not "S" ends with both boxes empty even
        // if FLAUTSC is "S", since the UpdateControls below clears the second one.
        CBFlAut->setChecked(Field(row, "FLAUT") == QLatin1String("S"));
        CBFLAutSc->setChecked(Field(row, "FLAUTSC") == QLatin1String("S"));
    }
    m_loading = false;
    UpdateControls();
}

// Takes over what belongs to the act whose id was just set. A known act supplies its text, subject
// and manager, and an id that is not found empties all three. A blank id empties them only on the
// assessment side and outside loading; on the commitment side it leaves them as they are.
void TFrameDettImp::actChanged()
{
    const QString id = EdtIdAttoImpImp->GetText().trimmed();
    TDMGestGenerale* dm = TDMGestGenerale::instance();
    if (id.isEmpty() && assessment() && !m_loading) {
        // no act, nothing of it
        EdtAttoImpImp->SetMLText(QString());
        MOggettoImpImp->SetMLText(QString());
        setManager(QString());
        UpdateControls();
        return;
    }
    if (id.isEmpty() || !dm)
        return;
    OpenIfClosed(dm->CfAtti);
    if (dm->CfAtti->locate(L("IDATTO"), id)) {
        EdtAttoImpImp->SetMLText(Field(dm->CfAtti, "DESESTESA"));
        MOggettoImpImp->SetMLText(Field(dm->CfAtti, "OGGETTO"));
        setManager(Field(dm->CfAtti, "CODRESP"));
    } else {
        EdtAttoImpImp->SetMLText(QString());
        MOggettoImpImp->SetMLText(QString());
        setManager(QString());
    }
    UpdateControls();
}

// Refreshes the panel's cost centre figures, but only while their page is visible and both chapter
// and code are known, because the figures are asked for by that pair.
void TFrameDettImp::costCentreChanged()
{
    const QString code = EdtLkCdc->GetText().trimmed();
    if (m_panel && m_panel->IsPageVisible(m_panel->CostCentrePage()) && !code.isEmpty() && !m_idCapitolo.isEmpty())
        m_panel->RefreshCostCentre(m_idCapitolo, code);
}

// --- buttons ------------------------------------------------------------------------------------------

void TFrameDettImp::BtnInsImpClick()
{
    // Emptying comes first for two reasons: it drops the old row number, and it blanks the act id,
    // so that setting the default act below counts as a change even if it equals the act shown
    // before.
    Svuota();
    m_loading = true;
    EdtDataImpImp->SetDate(CurrentWorkDate());
    // Proposes the whole remainder: if the panel reports 600 still available, the new row starts
    // at 600.
    if (m_panel)
        EdtImportoImpImp->SetAmount(m_panel->MovementAvailable());
    // The host may supply defaults through a callback; without one they are empty. The act is set
    // before the subject and the manager because it fills both, and the host's own values must be
    // the ones that remain.
    const Defaults d = m_defaults ? m_defaults() : Defaults{};
    EdtIdAttoImpImp->SetText(d.idAtto);
    MOggettoImpImp->SetMLText(d.oggetto);
    setCentre(d.numCdr);
    setManager(d.codResp);
    m_loading = false;
    SetMode(table::ModeInserimento);
}

void TFrameDettImp::BtnUpdImpClick()
{
    // The row is read again before the fields open, so that editing starts from the current row
    // and its number, not from whatever the fields held.
    CaricaDaDettaglio();
    SetMode(table::ModeModifica);
}

void TFrameDettImp::BtnDelImpClick()
{
    if (ShowMsgDlg(window()->windowTitle(), tr("Confermi la cancellazione ?"), IconDel, BtnSi | BtnNo) == ResultYes) {
        // Movement and row number are copied before the call because Svuota below clears
        // m_numDett.
        QStringList args{m_idImp, m_numDett, GetSessionCode(), L("S")};
        if (CallStoredFunction(proc(), L(SideOf(m_host).package), L(SideOf(m_host).del), args)) {
            Svuota();
            // Reached from the button, the mode is still that of a change, so a tree selection
            // moved by this refresh does not load a row.
            table::RefreshKeepingPosition(details());
            if (m_panel)
                m_panel->RefreshTotals(m_idImp);
            emit detailsChanged();
        }
    }
    // Reached in every case: after a deletion, a refused one or a "no" the editor goes back to
    // browsing. In the last two cases the fields keep their contents.
    SetMode(table::ModeRicerca);
}

// Drops what was typed and shows the current row again. After a cancelled insert this also brings
// back that row's number, which Svuota had cleared.
void TFrameDettImp::BtnAnnullaImpClick()
{
    Svuota();
    SetMode(table::ModeRicerca);
    CaricaDaDettaglio();
}

// Turns the centre and manager codes into the single CODCDR that is stored, read from the
// manager's record after the centre has been located. Any blank or unknown code gives an empty
// string, which missingFields reports as a missing centre and manager.
QString TFrameDettImp::codCdr()
{
    TDMGestGenerale* dm = TDMGestGenerale::instance();
    const QString centre = EdtLkCdr->GetText().trimmed(), manager = EdtLkResp->GetText().trimmed();
    if (!dm || centre.isEmpty() || manager.isEmpty())
        return {};
    OpenIfClosed(dm->CfCentriResp);
    if (!dm->CfCentriResp->locate(L("NUMCDR"), centre))
        return {};
    OpenIfClosed(dm->CfResponsabili);
    return dm->CfResponsabili->locate(L("CODRESP"), manager) ? Field(dm->CfResponsabili, "CODCDR") : QString();
}

// Lists the translated names of the fields that prevent saving; an empty list means that the row
// may be sent. An amount of zero counts as missing, while a negative one passes. A creditor code
// must be present and also marked valid by its edit.
QStringList TFrameDettImp::missingFields()
{
    QStringList missing;
    if (EdtImportoImpImp->GetAmount().isZero())
        missing << tr("Importo");
    if (EdtDataImpImp->IsEmpty())
        missing << tr("Data");
    if (EdtIdAttoImpImp->GetText().trimmed().isEmpty())
        missing << tr("Atto");
    creditors::TFramCredDeb* c = FramCredDebNewImp;
    if (c->EdtIdCredDeb->GetText().trimmed().isEmpty() || !c->EdtIdCredDeb->Valid)
        missing << (assessment() || collectionOrder() ? tr("Debitore") : tr("Creditore"));
    if (codCdr().isEmpty())
        missing << tr("C.d.R.") + QLatin1Char('/') + tr("Resp.");
    const QString cdc = EdtLkCdc->GetText().trimmed();
    // The cost centre is optional: left blank it is accepted, but once typed it must exist in the
    // currently open list.
    if (!cdc.isEmpty()) {
        TDMGestGenerale* dm = TDMGestGenerale::instance();
        OpenIfClosed(dm ? dm->CfCentroCostoRicavo : nullptr);
        if (!dm || !dm->CfCentroCostoRicavo->locate(L("CODCDC"), cdc))
            missing << tr("C.d.C.");
    }
    return missing;
}

// Stores the row and returns true only when it was accepted and the editor is back to browsing. It
// returns false when there is nothing to confirm, when fields are missing or when the call is
// refused, so a host can use the result to decide whether to go on.
bool TFrameDettImp::BtnConfermaImpClick()
{
    // Moves the focus away from the field being edited before any value is read.
    if (m_confirmFocus)
        m_confirmFocus->setFocus();
    if (m_mode == table::ModeRicerca)
        return false;
    // the box names what is missing under "Dettagli >>"
    if (const QStringList missing = missingFields(); !missing.isEmpty()) {
        const QString named = QStringLiteral(" (") + missing.join(QStringLiteral(", ")) + QLatin1Char(')');
        if (collectionOrder())
            ShowMsgDlg(window()->windowTitle(), tr("Campi obbligatori non inseriti o errati") + named, IconWarning, BtnOk | BtnDettagli);
        else
            ShowMsgDlg(window()->windowTitle(), tr("Attenzione : Campi obbligatori non inseriti o errati") + named, IconWarning, BtnOk | BtnDettagli);
        return false;
    }
    // Kept in a local variable because CaricaDaDettaglio rewrites the field before the panel is
    // refreshed with this code.
    const QString cdc = EdtLkCdc->GetText().trimmed();
    // The values are passed by position and must keep the order of DetailRowValues. The row number
    // is empty for an insert, since Svuota cleared it, and names the existing row for a change.
    movements::DetailRowValues values{m_idImp,
                                      m_numDett,
                                      EdtDataImpImp->IsEmpty() ? QString() : EdtDataImpImp->GetText(),
                                      EdtIdAttoImpImp->GetText().trimmed(),
                                      MOggettoImpImp->GetMLText(),
                                      codCdr(),
                                      FramCredDebNewImp->EdtIdCredDeb->GetText().trimmed(),
                                      cdc,
                                      cdc,
                                      EdtImportoImpImp->GetAmount().toWireText(),
                                      CBFlAut->isChecked(),
                                      CBFLAutSc->isChecked()};
    bool ok = false;
    if (m_mode == table::ModeInserimento)
        ok = movements::InsertDetailRow(proc(), L(SideOf(m_host).package), L(SideOf(m_host).ins), values);
    else
        ok = movements::UpdateDetailRow(proc(), L(SideOf(m_host).package), L(SideOf(m_host).alert), L(SideOf(m_host).upd), values) ==
             movements::UpdateOutcome::Done;
    // a refused row keeps what was typed and the mode
    if (!ok)
        return false;
    TDataSet* rows = details();
    // The rows are refreshed while the mode is still that of editing, so tree selections changing
    // on the way do not reload the fields. The stored row is then located by its number, and
    // CaricaDaDettaglio shows it.
    table::RefreshKeepingPosition(rows);
    if (rows && rows->active() && !values.numDett.isEmpty())
        rows->locate(L(SideOf(m_host).number), values.numDett.toLongLong());
    // The mode is set directly and not through SetMode, because SetMode would signal the host at
    // once. Here the signals wait until the row, the totals and the controls are up to date.
    m_mode = table::ModeRicerca;
    CaricaDaDettaglio();
    if (m_panel) {
        m_panel->RefreshTotals(m_idImp);
        if (m_panel->IsPageVisible(m_panel->CostCentrePage()) && !cdc.isEmpty())
            m_panel->RefreshCostCentre(m_idCapitolo, cdc);
    }
    UpdateControls();
    emit modeChanged(m_mode);
    emit detailsChanged();
    return true;
}

// --- links --------------------------------------------------------------------------------------------

void TFrameDettImp::LAttoImpImpClick()
{
    TDMGestGenerale* dm = TDMGestGenerale::instance();
    if (!dm || m_mode == table::ModeRicerca)
        return;
    // the acts of the centre, or of no centre; a centre is a number
    const QString centre = m_actCentre ? m_actCentre().trimmed() : QString();
    if (Digits(centre))
        dm->CfAtti->setFilterSql(QStringLiteral("( NUMCDR = %1 OR NUMCDR IS NULL )").arg(centre));
    movements::ChooseAct(EdtIdAttoImpImp, [this] { actChanged(); });
}

// Common path of the three code look-ups. It does nothing while the link or the edit is disabled,
// so a centre already chosen cannot be replaced this way. The edit's object name is passed as the
// parameter name, so renaming an edit also changes what the look-up receives.
void TFrameDettImp::lookUp(QWidget* link, controls::TCVEdit* edit, TDataSource* source, const char* field, const char* direction)
{
    if (!source || !link->isEnabled() || !edit->isEnabled())
        return;
    table::TPar par;
    par.AddParam(edit->objectName(), L(field), edit->GetText(), L(direction));
    table::ShowLookUp(window(), par, source, m_caption, m_user);
}

void TFrameDettImp::LkCdCClick()
{
    TDMGestGenerale* dm = TDMGestGenerale::instance();
    lookUp(LkCdC, EdtLkCdc, dm ? dm->DSCentroCostoRicavo : nullptr, "CODCDC", collectionOrder() ? "OUT" : "INOUT");
}

void TFrameDettImp::LkCentroClick()
{
    TDMGestGenerale* dm = TDMGestGenerale::instance();
    lookUp(LkCentro, EdtLkCdr, dm ? dm->DSCentriResp : nullptr, "NUMCDR", "OUT");
}

void TFrameDettImp::LblLkRespClick()
{
    TDMGestGenerale* dm = TDMGestGenerale::instance();
    lookUp(LblLkResp, EdtLkResp, dm ? dm->DSResponsabili : nullptr, "CODRESP", "OUT");
}

void TFrameDettImp::BtnDebCredClick()
{
    // A register that is already open is not opened a second time, and the button is disabled for
    // as long as ShowForm runs.
    if (creditors::TFormDebCred::OpenInstance() || !BtnDebCred->isEnabled())
        return;
    BtnDebCred->setEnabled(false);
    creditors::TFormDebCred::ShowForm(m_caption, m_user, m_rights);
    BtnDebCred->setEnabled(true);
    // The register may have changed the creditor shown here, so the frame handles its unchanged
    // code once more.
    FramCredDebNewImp->EdtIdCredDebChange();
}

// Shows the record of the creditor in the frame. The code must be filled in and marked valid,
// otherwise nothing opens, and the session comes from the general data module.
void TFrameDettImp::BtnDettagliCredDeb2Click()
{
    creditors::TFramCredDeb* c = FramCredDebNewImp;
    const QString id = c->EdtIdCredDeb->GetText().trimmed();
    TDMGestGenerale* dm = TDMGestGenerale::instance();
    if (id.isEmpty() || !c->EdtIdCredDeb->Valid || !dm)
        return;
    creditors::TFormDettCredDeb::ShowForm(dm->Session(), proc(), id, window());
}

} // namespace corvan::expenditure
