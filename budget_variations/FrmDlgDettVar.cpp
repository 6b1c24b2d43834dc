/*
 * Lets the user enter or change one chapter, cost-centre or programme row and writes it through a
 * stored function. Prepare sets the kind and mode, shows the matching panels and fills them from
 * the rows of the variations form; the change handlers then keep the amounts in step with the
 * choosers. Confirming validates, inserts or updates by mode and, for a budget chapter, locks the
 * row and stores the surplus before closing. A chapter insert turns the dialog to change mode, so
 * a retry after a later failure updates the same row. Every ending runs closeUp once, which puts
 * the shared units' query back as it was.
 */
#include "budget_variations/FrmDlgDettVar.h"

#include "budget/structure/DMTabBase.h"
#include "budget/structure/FramCapArt.h"
#include "budget_variations/DMVariazioni.h"
#include "budget_variations/FrmAvanzoVar.h"
#include "budget_variations/FrmVariazioni.h"
#include "budget_variations/VariationDialogParts.h"
#include "base/MsgDlg.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/DialogHelpers.h"
#include "movements/DMGestGenerale.h"
#include "movements/MovementFormTools.h"
#include "movements/MovementLabels.h"
#include "values/TextHelpers.h"

#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvan::budget {

using table::AmountOf;
using table::Field;
using table::Shown;

namespace {

TFormDlgDettVar::Driver g_driver;

// For plain literals such as field names and codes; the texts meant for the user go through tr.
QString L(const char* s) { return QString::fromLatin1(s); }

// Compared literally with the caller's mode. The choosers are open just for INSERIMENTO, while on
// confirmation whatever is not MODIFICA is inserted.
const QString kInserimento = QStringLiteral("INSERIMENTO");
const QString kModifica = QStringLiteral("MODIFICA");

// An amount as a stored call or a data set hands it back ("" leaves the box empty).
void ShowAmountText(controls::TCVCurrencyEdit* edit, const QString& text)
{
    // Emptied first, so a text that does not parse leaves no earlier amount standing.
    edit->SetText(QString());
    if (const std::optional<Amount> a = Amount::parse(text.trimmed()))
        edit->SetAmount(*a);
}

// A row of a form layout: its caption kept for the language switch, and the control.
QLabel* Caption(QWidget* parent, const char* text, TrFunction tr) { return TrCaption(new QLabel(parent), text, tr); }

} // namespace

// The form and the data module are taken once, here, and either may be null, hence the checks in
// the methods below. The signals are connected after the controls exist, and the captions are set
// last.
TFormDlgDettVar::TFormDlgDettVar(QWidget* parent) : QDialog(parent)
{
    setObjectName(L("FormDlgDettVar"));
    m_form = TFormVariazioni::Current();
    m_dm = VariationsDM();
    movements::TDMGestGenerale* shared = movements::TDMGestGenerale::instance();
    auto* root = new QVBoxLayout(this);

    // the summary of the variation's rows of the other side: caption, label's name, label
    struct SummaryRow {
        const char* caption;
        const char* name;
        // A pointer to member lets one loop create each label and store it in its own field.
        QLabel* TFormDlgDettVar::*label;
    };
    // Builds one summary group: the box goes into the panel passed by reference, and each line
    // adds a caption and a label that fillSummary fills later.
    const auto summary = [&](QGroupBox*& panel, const char* name, std::initializer_list<SummaryRow> lines) {
        panel = table::Named(new QGroupBox(this), name);
        auto* layout = new QFormLayout(panel);
        for (const SummaryRow& line : lines)
            layout->addRow(
                Caption(panel, line.caption, tr), this->*line.label = table::NewLabel(panel, line.name));
        root->addWidget(panel);
    };
    using D = TFormDlgDettVar;
    summary(PnlRigaPEG, "PnlRigaPEG",
            {{QT_TR_NOOP("Cap.\\Art. "), "LblCapArtPEG", &D::LblCapArtPEG},
             {QT_TR_NOOP("Voce Ec."), "LblVocePEG", &D::LblVocePEG},
             {QT_TR_NOOP("Aum."), "LblAumPEG", &D::LblAumPEG},
             {QT_TR_NOOP("Dim."), "LblDimPEG", &D::LblDimPEG}});
    summary(PnlRigaBil, "PnlRigaBil",
            {{QT_TR_NOOP("Centro di Resp."), "LblCentroBil", &D::LblCentroBil},
             {QT_TR_NOOP("Resp."), "LblRespBil", &D::LblRespBil},
             {QT_TR_NOOP("Cap.\\Art. "), "LblCapArtBil", &D::LblCapArtBil},
             {QT_TR_NOOP("V. Ec."), "LblVoceBil", &D::LblVoceBil},
             {QT_TR_NOOP("UEB"), "LblUebBil", &D::LblUebBil},
             {QT_TR_NOOP("UEB 118"), "LblUeb118Bil", &D::LblUeb118Bil},
             {QT_TR_NOOP("Aum."), "LblAumBil", &D::LblAumBil},
             {QT_TR_NOOP("Dim."), "LblDimBil", &D::LblDimBil}});

    RGApp
        = TrCaption(table::Named(new controls::TCVRadioGroup(this), "RGApp"), QT_TR_NOOP("Appartenenza"), tr);
    // The values pair by position with the captions set in retranslateUi: E with "Entrata", S with
    // "Spesa".
    RGApp->Values = {L("E"), L("S")};
    RGApp->SetColumns(2);
    root->addWidget(RGApp);

    FramCapArt = new TFramCapArt(BudgetSession(), BudgetProc(), this);
    root->addWidget(FramCapArt);

    PnlCdc = table::Named(new QWidget(this), "PnlCdc");
    auto* cdc = new QFormLayout(PnlCdc);
    // Without the shared data module the chooser is built with no source instead of failing.
    LkCdc = table::Combo(PnlCdc, "LkCdc", shared ? shared->DSCentroCostoRicavo : nullptr, "CODCDC", {});
    LkCdc->SetMultiLanguage(true);
    cdc->addRow(Caption(PnlCdc, QT_TR_NOOP("Centro Costo Ric."), tr), LkCdc);
    root->addWidget(PnlCdc);

    PnlPrg = table::Named(new QWidget(this), "PnlPrg");
    auto* prg = new QFormLayout(PnlPrg);
    LkPrgm = table::Combo(PnlPrg, "LkPrgm", m_dm ? m_dm->DSProgrammi : nullptr, "IDPROGRAMMA", {});
    LkPrgt = table::Combo(PnlPrg, "LkPrgt", m_dm ? m_dm->DSProgetti : nullptr, "IDPROGETTO", {});
    for (controls::TCVDBLookupCombo* c : {LkPrgm, LkPrgt})
        c->SetMultiLanguage(true);
    prg->addRow(Caption(PnlPrg, QT_TR_NOOP("Programma"), tr), LkPrgm);
    prg->addRow(Caption(PnlPrg, QT_TR_NOOP("Progetto"), tr), LkPrgt);
    root->addWidget(PnlPrg);

    auto* amounts = new QFormLayout;
    amounts->addRow(Caption(this, QT_TR_NOOP("Assestato"), tr), EdtAssestato = AmountEdit(this, "EdtAssestato", true));
    amounts->addRow(Caption(this, QT_TR_NOOP("Aumento"), tr), VarAum = AmountEdit(this, "VarAum"));
    amounts->addRow(Caption(this, QT_TR_NOOP("Diminuzione"), tr), VarDim = AmountEdit(this, "VarDim"));
    amounts->addRow(Caption(this, QT_TR_NOOP("Imp./Acc."), tr), EdtImpAcc = AmountEdit(this, "EdtImpAcc", true));
    amounts->addRow(Caption(this, QT_TR_NOOP("Importo destinato"), tr), EdtImpDest = AmountEdit(this, "EdtImpDest", true));
    root->addLayout(amounts);

    GrpCassa = TrCaption(table::Named(new QGroupBox(this), "GrpCassa"), QT_TR_NOOP(" Cassa "), tr);
    auto* cash = new QFormLayout(GrpCassa);
    cash->addRow(Caption(GrpCassa, QT_TR_NOOP("Assestato"), tr), EdtAssestatoCassa = AmountEdit(GrpCassa, "EdtAssestatoCassa", true));
    cash->addRow(Caption(GrpCassa, QT_TR_NOOP("Aumento"), tr), VarAumCassa = AmountEdit(GrpCassa, "VarAumCassa"));
    cash->addRow(Caption(GrpCassa, QT_TR_NOOP("Diminuzione"), tr), VarDimCassa = AmountEdit(GrpCassa, "VarDimCassa"));
    root->addWidget(GrpCassa);

    PnlAvanzo = table::Named(new QWidget(this), "PnlAvanzo");
    auto* surplus = new QHBoxLayout(PnlAvanzo);
    surplus->setContentsMargins(0, 0, 0, 0);
    surplus->addWidget(Caption(PnlAvanzo, QT_TR_NOOP("Avanzo/Disavanzo da applicare"), tr));
    surplus->addWidget(EdtAvanzo = AmountEdit(PnlAvanzo, "EdtAvanzo", true));
    BtnApplicaAvanzo = table::Named(
        TrCaption(new QPushButton(PnlAvanzo), QT_TR_NOOP("Applica avanzo"), tr), "BtnApplicaAvanzo");
    // Keeps Enter in an amount box from pressing this button, as a dialog may do with its
    // auto-default buttons.
    BtnApplicaAvanzo->setAutoDefault(false);
    surplus->addWidget(BtnApplicaAvanzo);
    root->addWidget(PnlAvanzo);

    root->addLayout(ConfirmCancelRow(this, QT_TR_NOOP("Conferma"), QT_TR_NOOP("Annulla"), tr, &BtnConferma, &BtnAnnulla));

    connect(RGApp, &controls::TCVRadioGroup::OnChange, this, &TFormDlgDettVar::RGAppClick);
    connect(FramCapArt->IdCapitolo, &QLineEdit::textChanged, this, &TFormDlgDettVar::IdCapitoloChange);
    // Each chooser reaches its handler by two signals. Qt sends activated even when the user picks
    // the entry already chosen, so a handler must bear being run again for the same value.
    for (auto [combo, handler] : {std::pair{LkCdc, &TFormDlgDettVar::LkCdcChange}, std::pair{LkPrgm, &TFormDlgDettVar::LkPrgmChange},
                                  std::pair{LkPrgt, &TFormDlgDettVar::LkPrgtChange}}) {
        connect(combo, &controls::TCVDBLookupCombo::OnChange, this, handler);
        connect(combo, qOverload<int>(&QComboBox::activated), this, handler);
    }
    connect(BtnApplicaAvanzo, &QPushButton::clicked, this, &TFormDlgDettVar::BtnApplicaAvanzoClick);
    connect(BtnConferma, &QPushButton::clicked, this, &TFormDlgDettVar::BtnConfermaClick);
    connect(BtnAnnulla, &QPushButton::clicked, this, &TFormDlgDettVar::BtnAnnullaClick);
    // One zero per type, so the list has its full length even when fillSurplus does not run.
    for (int i = 0; i < SurplusTypes; ++i)
        m_avanzi << Amount().toWireText();
    retranslateUi();
    forms::ApplySessionLanguage(this);
}

// Covers a dialog destroyed without passing through done(); after a normal ending m_open is false
// and the call does nothing.
TFormDlgDettVar::~TFormDlgDettVar() { closeUp(); }

TFormDlgDettVar::Driver TFormDlgDettVar::SetDriver(Driver driver)
{
    Driver previous = std::move(g_driver);
    g_driver = std::move(driver);
    return previous;
}

int TFormDlgDettVar::ShowForm(const QString& idVar, QString& numDettaglio, const QString& mode, int kind)
{
    TFormDlgDettVar dialog;
    dialog.Prepare(idVar, numDettaglio, mode, kind);
    return g_driver ? g_driver(dialog) : dialog.exec();
}

// Without a form this answers false, so the code takes the plan branch.
bool TFormDlgDettVar::budget() const { return m_form && m_form->Budget(); }

TCVOraQuery* TFormDlgDettVar::rows() const { return m_form ? m_form->ChapterRows() : nullptr; }

QString TFormDlgDettVar::idField() const { return budget() ? L("IDVARBIL") : L("IDVARPEG"); }

// Sets up the dialog for one row. The order counts: panels first, then the current row, the side
// and the frame, then the values, and last the enabling of the choosers. For example, kind 7 on a
// budget variation shows PnlRigaBil and PnlCdc and hides the side, the chapter frame, the cash box
// and the surplus.
void TFormDlgDettVar::Prepare(const QString& idVar, const QString& numDettaglio, const QString& mode, int kind)
{
    m_idVar = idVar.trimmed();
    m_numDett = numDettaglio.trimmed();
    m_mode = mode;
    m_kind = kind;
    // From here on closeUp has something to undo.
    m_open = true;
    const bool chapter = kind == KindCapitolo, details = !chapter;
    PnlRigaPEG->setVisible(details && !budget());
    PnlRigaBil->setVisible(details && budget());
    RGApp->setVisible(chapter && budget());
    FramCapArt->setVisible(chapter);
    PnlCdc->setVisible(kind == KindCdc);
    PnlPrg->setVisible(kind == KindPrg);
    GrpCassa->setVisible(chapter);
    PnlAvanzo->setVisible(chapter && budget());
    // Needed again after the constructor's call, because the window title depends on the kind.
    retranslateUi();
    if (!m_form)
        return;

    // A new chapter row has no row of its own to find, so the current one stays. A detail needs
    // its chapter row current in both modes, since the summary and the stored call read from it.
    TCVOraQuery* r = rows();
    if (!m_idVar.isEmpty() && r && r->active() && (details || m_mode == kModifica))
        r->locate(idField(), m_idVar);
    // a plan variation's header carries its side and unit even before it has a row
    const QString side = Field(r, "APP").isEmpty() ? Field(m_form->Headers(), "APP") : Field(r, "APP");
    const QString ueb = Field(r, "UEB").isEmpty() ? Field(m_form->Headers(), "UEB") : Field(r, "UEB");
    const QString year = Field(r, "ESER").isEmpty() ? m_form->HeaderYear() : Field(r, "ESER");
    {
        // Without the block, setting the side would run RGAppClick and drive the frame before it
        // is initialised below.
        const QSignalBlocker block(RGApp);
        RGApp->SetValue(side);
    }
    // a plan variation stays on its side and unit
    if (budget())
        FramCapArt->Inizializza(side, year);
    else
        FramCapArt->InizializzaPerUeb(side, year, ueb);
    FramCapArt->ImpostaModo(m_mode);
    if (details) {
        if (!budget())
            FramCapArt->PosizionaCapitolo(Field(r, "IDCAPITOLO"));
        // Comes after the frame is positioned: a changed chapter id runs IdCapitoloChange, which
        // rewrites the adjusted amount that fillSummary sets.
        fillSummary();
    }
    if (chapter && budget())
        fillSurplus();
    if (m_mode == kModifica)
        fillFromRows();
    applyMode();
}

// What identifies the row can be chosen only while inserting. The amounts to enter are left alone,
// so they can be changed in both modes.
void TFormDlgDettVar::applyMode()
{
    const bool choosing = m_mode == kInserimento;
    FramCapArt->setEnabled(choosing);
    RGApp->setEnabled(choosing);
    LkCdc->setEnabled(choosing);
    LkPrgm->setEnabled(choosing);
    LkPrgt->setEnabled(choosing);
}

// Switches an open dialog to another mode; insertRow uses it to freeze the chapter once the row is
// stored.
void TFormDlgDettVar::setMode(const QString& mode)
{
    m_mode = mode;
    FramCapArt->ImpostaModo(mode);
    applyMode();
}

// The chapter row the cost-centre or programme row details.
void TFormDlgDettVar::fillSummary()
{
    TCVOraQuery* r = rows();
    // For example, chapter 100, article 2 and description "Carta" give "100/2 Carta".
    const QString capArt = Field(r, "CAP") + L("/") + Field(r, "ART") + L(" ") + Shown(r, "DESANAGRCAP");
    const QString voce = Field(r, "CODVOCE") + L(" ") + Shown(r, "DESVOCE");
    const QString aum = Shown(r, "VARAUM"), dim = Shown(r, "VARDIM");
    // The chapter's own amount; when an existing detail is changed, fillFromRows replaces it with
    // the amount of the cost centre or project.
    EdtAssestato->SetAmount(AmountOf(r, "STANZIATO"));
    if (!budget()) {
        LblCapArtPEG->setText(capArt);
        LblVocePEG->setText(voce);
        LblAumPEG->setText(aum);
        LblDimPEG->setText(dim);
        return;
    }
    const QString numCdr = Field(r, "NUMCDR").trimmed();
    // An empty centre leaves the label blank instead of showing a lone dash.
    LblCentroBil->setText(numCdr.isEmpty() ? QString() : numCdr + L(" - ") + movements::CentreDescription(numCdr));
    LblRespBil->setText(movements::ManagerLine(Field(r, "CODRESP")));
    LblCapArtBil->setText(capArt);
    LblVoceBil->setText(voce);
    LblUebBil->setText(Field(r, "UEB"));
    LblUeb118Bil->setText(Field(r, "UEB118"));
    LblAumBil->setText(aum);
    LblDimBil->setText(dim);
}

void TFormDlgDettVar::fillSurplus()
{
    // The flag tells whether an existing row is being changed; the result replaces the zeros set
    // by the constructor.
    m_avanzi = AvanzoDellaRiga(m_dm, m_mode == kModifica, windowTitle());
}

// Loads the values of the row being changed. A chapter comes from the form's chapter rows, a
// detail from the current cost-centre or programme row. That row is not searched by its number, so
// the form must already stand on it.
void TFormDlgDettVar::fillFromRows()
{
    TCVOraQuery* r = rows();
    if (m_kind == KindCapitolo) {
        {
            const QSignalBlocker block(RGApp);
            RGApp->SetValue(Field(r, "APP"));
        }
        // Must come before the amounts: a change of chapter id runs IdCapitoloChange, which
        // empties the cash boxes and rewrites the adjusted amounts.
        FramCapArt->PosizionaCapitolo(Field(r, "IDCAPITOLO"));
        VarAum->SetAmount(AmountOf(r, "VARAUM"));
        VarDim->SetAmount(AmountOf(r, "VARDIM"));
        EdtAssestato->SetAmount(AmountOf(r, "STANZIATO"));
        if (budget()) {
            // The total may still be open from another row, so an active query is refreshed and a
            // closed one opened.
            if (m_dm && m_dm->TotAppli->active())
                movements::form::RefreshKeep(m_dm->TotAppli, windowTitle());
            else if (m_dm)
                movements::form::OpenSafe(m_dm->TotAppli, windowTitle());
            EdtAvanzo->SetAmount(AmountOf(m_dm ? m_dm->TotAppli : nullptr, "TOTAPPLI"));
            EdtAssestatoCassa->SetAmount(AmountOf(r, "ASSESTATOCASSA"));
            VarAumCassa->SetAmount(AmountOf(r, "VARAUMCAS"));
            VarDimCassa->SetAmount(AmountOf(r, "VARDIMCAS"));
        }
        return;
    }
    TCVOraQuery* d = m_kind == KindCdc ? m_form->CdcRows() : m_form->PrgRows();
    if (m_kind == KindCdc) {
        LkCdc->SetLookupValue(Field(d, "CODCDC"));
    } else {
        // The programme goes first, since its change handler clears the project.
        LkPrgm->SetLookupValue(Field(d, "IDPROGRAMMA"));
        LkPrgt->SetLookupValue(Field(d, "IDPROGETTO"));
    }
    VarAum->SetAmount(AmountOf(d, "VARAUM"));
    VarDim->SetAmount(AmountOf(d, "VARDIM"));
    EdtAssestato->SetAmount(AmountOf(d, m_kind == KindCdc ? "STANZIATOCDC" : "STANZIATOPROG"));
}

// --- reactions -------------------------------------------------------------------------------------

void TFormDlgDettVar::RGAppClick()
{
    // The frame's own change signal is held back, because RGAppChange is called directly below and
    // would otherwise risk running twice.
    const QSignalBlocker block(FramCapArt->RGApp);
    FramCapArt->RGApp->SetValue(RGApp->GetValue());
    // While a row is being changed the frame is disabled and its chapter must stay, so only the
    // value is copied.
    if (FramCapArt->isEnabled())
        FramCapArt->RGAppChange();
}

void TFormDlgDettVar::IdCapitoloChange()
{
    // Figures of the previous chapter must not survive the change, not even when the new id is
    // empty. The cash increase and decrease typed so far go too, whereas VarAum and VarDim are
    // kept.
    for (controls::TCVCurrencyEdit* e : {EdtAssestato, EdtAssestatoCassa, EdtImpAcc, EdtImpDest, VarAumCassa, VarDimCassa})
        e->SetText(QString());
    const QString id = FramCapArt->IdCapitolo->GetText().trimmed();
    if (id.isEmpty())
        return;
    // Reads the current row of the frame's query, so the frame has to stand on the new chapter
    // before it changes the id.
    EdtAssestato->SetAmount(AmountOf(FramCapArt->CfCapitoliPeg, "ASSESTATO"));
    EdtAssestatoCassa->SetAmount(AmountOf(FramCapArt->CfCapitoliPeg, "IMPCASSA"));
    QString impDest, impAcc;
    // When the calculation fails both boxes stay empty, which sets an unknown amount apart from a
    // zero.
    if (m_form && m_form->CalcImportiCap(id, impDest, impAcc)) {
        ShowAmountText(EdtImpAcc, impAcc);
        ShowAmountText(EdtImpDest, impDest);
    }
}

void TFormDlgDettVar::LkCdcChange() { ShowShareAssestato(LkCdc, m_dm ? m_dm->CfPEGCdc : nullptr, "CODCDC", "IMPSTA"); }

// Finds the chapter of the current row in CfCapitoliPegDes, opens the shares and looks up the
// chooser's value there. If a step finds nothing, the amount already shown stays. A null data
// module comes in as null shares, so the first test also guards the uses of m_dm after it.
void TFormDlgDettVar::ShowShareAssestato(controls::TCVDBLookupCombo* chooser, TCVOraQuery* shares, const char* key,
                                         const char* amount)
{
    // the adjusted amount shown is the share of the chapter the row's chooser points at
    if (!shares || chooser->LookupValue().isEmpty() || !m_dm->CfCapitoliPegDes->active() ||
        !m_dm->CfCapitoliPegDes->locate(L("IDCAPITOLO"), Field(rows(), "IDCAPITOLO")))
        return;
    movements::form::OpenSafe(shares, windowTitle());
    if (shares->active() && shares->locate(QString::fromLatin1(key), chooser->LookupValue()))
        EdtAssestato->SetAmount(AmountOf(shares, amount));
}

void TFormDlgDettVar::LkPrgmChange()
{
    // the projects offered are those of the programme chosen
    if (m_dm && m_dm->CfProgrammi->active() && !LkPrgm->LookupValue().isEmpty())
        m_dm->CfProgrammi->locate(L("IDPROGRAMMA"), LkPrgm->LookupValue());
    // The old project may belong to another programme. Until one is picked again, valid() refuses
    // the row.
    LkPrgt->SetLookupValue(QString());
}

void TFormDlgDettVar::LkPrgtChange() { ShowShareAssestato(LkPrgt, m_dm ? m_dm->CfPEGPrg : nullptr, "IDPROGETTO", "STANZINI"); }

void TFormDlgDettVar::BtnApplicaAvanzoClick()
{
    TFormAvanzoVar::ShowForm(m_avanzi, m_mode);
    // Summed again whatever the dialog returned. The amounts go to the database in storeSurplus,
    // at confirmation.
    EdtAvanzo->SetAmount(SumOfTexts(m_avanzi));
}

// --- confirmation ------------------------------------------------------------------------------------

bool TFormDlgDettVar::valid() const
{
    // One amount other than zero is enough, and only for details: a cost centre with increase 0
    // and decrease 50 passes, one with both at zero does not. A chapter row depends on the frame's
    // chapter alone, so it may carry no amounts.
    const bool amounts = !VarAum->GetAmount().isZero() || !VarDim->GetAmount().isZero();
    switch (m_kind) {
    case KindCapitolo:
        return FramCapArt->CapitoloValido();
    case KindCdc:
        return !LkCdc->LookupValue().isEmpty() && amounts;
    default:
        return !LkPrgm->LookupValue().isEmpty() && !LkPrgt->LookupValue().isEmpty() && amounts;
    }
}

bool TFormDlgDettVar::insertRow()
{
    // The question mark holds the place of an output argument; CallStoredFunction puts the
    // returned value there.
    const QString session = GetSessionCode(), out = L("?");
    const QString package = budget() ? L("PkGestVarBil") : L("PkGestVarPEG");
    const QString entity = budget() ? L("FnCFVarBil") : L("FnCFVarPEG");
    TCVOraQuery* r = rows();
    if (m_kind == KindCapitolo) {
        // The arguments go by position, so each budget-only value must be added at its exact place
        // in the list.
        QStringList args{m_form->HeaderYear(), m_form->HeaderNumber(), BlankEmptyDate(m_form->HeaderDate()),
                         FramCapArt->IdCapitolo->GetText(), VarAum->GetText(), VarDim->GetText()};
        if (budget())
            args << VarAumCassa->GetText() << VarDimCassa->GetText();
        // N when the variation already has chapter rows, S when this is the first or the rows are
        // not open.
        args << (r && r->active() && !r->isEmpty() ? L("N") : L("S")) << m_form->IdAttoPEG().trimmed();
        if (budget())
            args << m_form->IdAttoBil().trimmed();
        args << session << L("S") << out << out << out << out;
        if (!CallStoredFunction(BudgetProc(), package, entity + L("Ins"), args))
            return false;
        // Counted from the end because the length varies: a plan call has 14 arguments with the id
        // at index 12, a budget call 17 with the id at index 15. The stamp is last in both.
        const QString id = args.at(args.size() - 2), stamp = args.last();
        // The form must hold the new stamp before BtnConfermaClick asks it to lock the row.
        m_form->SetLockStamp(stamp);
        // The refresh returns to the former row, so the new one has to be located afterwards.
        table::RefreshKeepingPosition(r);
        if (r && r->active())
            r->locate(idField(), id);
        // from here on the row exists: a second "Conferma" changes it
        m_idVar = id;
        setMode(kModifica);
        return true;
    }
    const bool cdc = m_kind == KindCdc;
    // For a programme row the project's id is sent and the programme's is not. The last place
    // receives the new detail's number.
    QStringList args{m_idVar, cdc ? LkCdc->LookupValue() : LkPrgt->LookupValue(), Field(r, "IDCAPITOLO"), VarAum->GetText(),
                     VarDim->GetText(), session, L("S"), out};
    if (!CallStoredFunction(BudgetProc(), package, entity + (cdc ? L("CdCIns") : L("PrgIns")), args))
        return false;
    TCVOraQuery* details = cdc ? m_form->CdcRows() : m_form->PrgRows();
    table::RefreshKeepingPosition(details);
    // A new cost-centre row also has the programme rows read again.
    if (cdc)
        table::RefreshKeepingPosition(m_form->PrgRows());
    // Builds the name of the number column, such as NUMVARBILCDC for a budget cost centre or
    // NUMVARPEGPRG for a plan programme.
    const QString number = (budget() ? L("NUMVARBIL") : L("NUMVARPEG")) + (cdc ? L("CDC") : L("PRG"));
    if (details && details->active())
        details->locate(number, args.last());
    return true;
}

// Stores the changes to an existing row. Its calls have no output places, so no new id or stamp
// comes back from them and the chapter rows must be read again.
bool TFormDlgDettVar::updateRow()
{
    const QString session = GetSessionCode();
    const QString package = budget() ? L("PkGestVarBil") : L("PkGestVarPEG");
    const QString entity = budget() ? L("FnCFVarBil") : L("FnCFVarPEG");
    if (m_kind == KindCapitolo) {
        QStringList args{m_idVar, m_form->HeaderYear(), m_form->HeaderNumber(), BlankEmptyDate(m_form->HeaderDate()),
                         FramCapArt->IdCapitolo->GetText(), VarAum->GetText(), VarDim->GetText()};
        if (budget())
            args << VarAumCassa->GetText() << VarDimCassa->GetText();
        args << m_form->IdAttoPEG().trimmed();
        if (budget())
            args << m_form->IdAttoBil().trimmed();
        args << session;
        if (!CallStoredFunction(BudgetProc(), package, entity + L("Upd"), args))
            return false;
        // also for the budget: the row lock taken next asks with the stamp the update wrote
        table::RefreshKeepingPosition(rows());
        return true;
    }
    const bool cdc = m_kind == KindCdc;
    // The chapter row's id and the detail number together name the row to change, so m_numDett
    // must be the one given to Prepare.
    QStringList args{m_idVar, m_numDett, cdc ? LkCdc->LookupValue() : LkPrgt->LookupValue(), Field(rows(), "IDCAPITOLO"),
                     VarAum->GetText(), VarDim->GetText(), session, L("S")};
    if (!CallStoredFunction(BudgetProc(), package, entity + (cdc ? L("CdCUpd") : L("PrgUpd")), args))
        return false;
    if (!budget())
        table::RefreshKeepingPosition(cdc ? m_form->CdcRows() : m_form->PrgRows());
    return true;
}

// One call per type, each tried whatever the others did; true when all were stored.
bool TFormDlgDettVar::storeSurplus()
{
    return SalvaAvanzoRiga(m_dm, m_idVar, m_avanzi, windowTitle());
}

// Runs the whole confirmation; each failure returns false and leaves the dialog open with its
// values. What was written before the failure stays written, and the next attempt starts from
// there.
bool TFormDlgDettVar::BtnConfermaClick()
{
    if (!valid()) {
        ShowMsgDlg(windowTitle(), tr("Campi obbligatori non inseriti o errati"), IconWarning, BtnOk);
        return false;
    }
    if (!m_form)
        return false;
    const bool chapterOfBudget = m_kind == KindCapitolo && budget();
    // the row was written before without its lock: it must be held again before it is changed
    if (m_lockPending) {
        if (!m_form->BloccaRigaBil())
            return false;
        m_lockPending = false;
    }
    // After a chapter insert whose lock or surplus failed, the mode is already MODIFICA, so this
    // attempt updates the row instead of inserting a second one.
    if (!(m_mode == kModifica ? updateRow() : insertRow()))
        return false;
    if (chapterOfBudget) {
        // The lock follows the write because a new row cannot be locked before it exists, and the
        // surplus is stored under it. On failure the flag makes the next attempt take the lock
        // before it writes.
        if (!m_form->BloccaRigaBil()) {
            m_lockPending = true;
            return false;
        }
        // The lock is held by now, so m_lockPending stays false and a retry goes straight to the
        // update.
        if (!storeSurplus())
            return false;
    }
    done(1);
    return true;
}

void TFormDlgDettVar::BtnAnnullaClick() { done(2); }

// Qt calls this for Esc and for closing the window, so both return 2 like the button and not the
// default 0.
void TFormDlgDettVar::reject() { BtnAnnullaClick(); }

// Each way of closing a QDialog by result passes here, so the clean-up runs before the modal loop
// returns to the caller.
void TFormDlgDettVar::done(int result)
{
    closeUp();
    QDialog::done(result);
}

// Runs its work once per Prepare: done() and the destructor both call it, and the second call
// finds m_open false.
void TFormDlgDettVar::closeUp()
{
    if (!m_open)
        return;
    m_open = false;
    // The units' query belongs to the shared data module. It is touched only if a filter or
    // another statement was left on it, which spares a needless reopening.
    if (m_dm && (!m_dm->CFUeb->filterSql().isEmpty() || m_dm->CFUeb->sql() != m_dm->UebSql)) {
        // Remembered before closing, so a query that was open for others is opened again with the
        // full list and a closed one stays closed.
        const bool wasOpen = m_dm->CFUeb->active();
        m_dm->CFUeb->close();
        m_dm->CFUeb->setFilterSql(QString());
        m_dm->CFUeb->setSql(m_dm->UebSql);
        if (wasOpen)
            movements::form::OpenSafe(m_dm->CFUeb, windowTitle());
    }
    FramCapArt->ChiudiDataset();
}

void TFormDlgDettVar::retranslateUi()
{
    switch (m_kind) {
    case KindCdc:
        setWindowTitle(tr("Dettaglio variazione sul Centro di Costo R."));
        break;
    case KindPrg:
        setWindowTitle(tr("Dettaglio variazione sul Programma"));
        break;
    default:
        setWindowTitle(tr("Dettaglio variazione sul Capitolo di PEG"));
    }
    {
        // Setting the items may lose the chosen side, so it is saved and put back, with signals
        // blocked so that a language switch does not reload the frame.
        const QSignalBlocker block(RGApp);
        const QString side = RGApp->GetValue();
        RGApp->SetItems({tr("Entrata"), tr("Spesa")});
        RGApp->SetValue(side);
    }
    // Each entry holds a field name, a number and a heading, separated by tabs; only the heading
    // is translated.
    LkCdc->SetSelected({L("DESCDC\t30\t") + tr("Centro di Costo Ricavo"), L("CODCDC\t6\t") + tr("Codice")});
    LkPrgm->SetSelected({L("NOMPGM\t30\t") + tr("Programma"), L("NUMPGM\t6\t") + tr("Numero")});
    // the project's own description: NOMPGM of the projects' list is their programme's name
    LkPrgt->SetSelected({L("DESCRI\t30\t") + tr("Progetto"), L("NUMPGT\t6\t") + tr("Numero")});
    RetranslateCaptions(this);
}

void TFormDlgDettVar::changeEvent(QEvent* event)
{
    // Qt sends this event when a translator is installed or removed, so an open dialog changes
    // language at once.
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

} // namespace corvan::budget
