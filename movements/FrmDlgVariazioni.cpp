/*
 * Enters or changes one variation of a movement, for four kinds of movement that share a single
 * dialog. ShowForm checks the kind and the data modules, then open filters the types and
 * caricaCampi fills the fields from the movement's detail row or, when changing, from the
 * variation row. Picking an act sets the hidden EdtIdAttoVar, whose change brings in the act's
 * text, manager and object. BtnConfermaClick checks the fields and calls the stored function of
 * the kind; on success ShowForm returns the variation's number and refreshes the caller's data
 * sets.
 */
#include "movements/FrmDlgVariazioni.h"

#include "base/MsgDlg.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/main/FrmDMMain.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/DialogHelpers.h"
#include "core/table/FormTable.h"
#include "movements/ActPage.h"
#include "movements/DMGestGenerale.h"
#include "movements/FrmDlgAtti.h"
#include "movements/SideData.h"
#include "values/Formats.h"
#include "values/TextHelpers.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvan::movements {

namespace {

using namespace table;

QString L(const char* s) { return QString::fromUtf8(s); }

// When set, ShowForm hands the opened dialog to this function instead of calling exec(). It is
// shared by all dialogs of the program.
TFormDlgVariazioni::Driver g_driver;

// The order of the values counts: tests such as kind <= Reversale tell the revenue kinds (0 and 1)
// from the expenditure ones (2 and 4). The value 3 is not in use, and ShowForm refuses it.
enum { Accertamento = 0, Reversale = 1, Impegno = 2, Mandato = 4 };

// Returns the source text only, marked for translation; retranslateUi passes it through tr. The
// context given here must stay equal to the full class name, or tr will not find the translations.
const char* StatusText(int kind)
{
    switch (kind) {
    case Accertamento:
        return QT_TRANSLATE_NOOP("corvan::movements::TFormDlgVariazioni", "Variazione Accertamento");
    case Reversale:
        return QT_TRANSLATE_NOOP("corvan::movements::TFormDlgVariazioni", "Storno Reversale");
    case Impegno:
        return QT_TRANSLATE_NOOP("corvan::movements::TFormDlgVariazioni", "Variazione Impegno");
    default:
        return QT_TRANSLATE_NOOP("corvan::movements::TFormDlgVariazioni", "Storno Mandato");
    }
}

} // namespace

// Hands back the previous driver, so that a caller can put it back afterwards.
TFormDlgVariazioni::Driver TFormDlgVariazioni::SetDriver(Driver driver)
{
    Driver old = std::move(g_driver);
    g_driver = std::move(driver);
    return old;
}

// Each combo gets a null data source when there is no data module, so the dialog can still be
// built; the methods that use the module test it again.
TFormDlgVariazioni::TFormDlgVariazioni(QWidget* parent) : QDialog(parent), m_dm(TDMGestGenerale::instance())
{
    setObjectName(L("FormDlgVariazioni"));
    auto* main = new QVBoxLayout(this);
    auto* body = new QWidget(this);
    auto* g = new QGridLayout(body);
    LEser = NewLabel(body, "LEser");
    EdtEserVar = NewDigitsEdit(body, "EdtEserVar", 4);
    EdtEserVar->SetMandatory(true);
    EdtEserVar->setEnabled(false);
    LData = NewLabel(body, "LData");
    EdtDataVar = new controls::TCVDBDateTime(body);
    EdtDataVar->setObjectName(L("EdtDataVar"));
    EdtDataVar->SetMandatory(true);
    // Never shown: it holds the id of the act, and its textChanged signal is what loads the act's
    // data.
    EdtIdAttoVar = new controls::TCVEdit(body);
    EdtIdAttoVar->setObjectName(L("EdtIdAttoVar"));
    EdtIdAttoVar->hide();
    connect(EdtIdAttoVar, &QLineEdit::textChanged, this, [this] { EdtIdAttoVarChange(); });
    LKAttoRevVar = NewLabel(body, "LKAttoRevVar");
    connect(LKAttoRevVar, &QLabel::linkActivated, this, [this] { LKAttoRevVarClick(); });
    EdtAttoVar = new controls::TCVMemo(body);
    EdtAttoVar->setObjectName(L("EdtAttoVar"));
    EdtAttoVar->SetMultiLanguage(true);
    EdtAttoVar->SetMandatory(true);
    EdtAttoVar->setReadOnly(true);
    EdtAttoVar->setMaximumHeight(48);
    BtnCaricaAtto = new QPushButton(body);
    BtnCaricaAtto->setObjectName(L("BtnCaricaAtto"));
    connect(BtnCaricaAtto, &QPushButton::clicked, this, [this] { BtnCaricaAttoClick(); });
    LOggetto = NewLabel(body, "LOggetto");
    MOggettoVar = new controls::TCVMemo(body);
    MOggettoVar->setObjectName(L("MOggettoVar"));
    MOggettoVar->SetMultiLanguage(true);
    MOggettoVar->SetMandatory(true);
    MOggettoVar->setMaximumHeight(60);
    LCdr = NewLabel(body, "LCdr");
    EdtLkCdr = NewDigitsEdit(body, "EdtLkCdr", 6);
    EdtCDRVar = Combo(body, "EdtCDRVar", m_dm ? m_dm->DSCentriResp : nullptr, "NUMCDR", {L("DESCDR\t40\tDescrizione"), L("NUMCDR\t6\tNumero")});
    EdtLkCdr->setEnabled(false);
    EdtCDRVar->setEnabled(false);
    LResp = NewLabel(body, "LResp");
    EdtLkResp = NewDigitsEdit(body, "EdtLkResp", 4);
    EdtLkResp->SetMandatory(true);
    EdtRespVar = Combo(body, "EdtRespVar", m_dm ? m_dm->DSResponsabili : nullptr, "CODRESP",
                       {L("DESRESP\t40\tResponsabile"), L("CODRESP\t6\tCodice")});
    EdtRespVar->SetMandatory(true);
    LTipo = NewLabel(body, "LTipo");
    EdtTipiVar = Combo(body, "EdtTipiVar", m_dm ? m_dm->DsTipiVar : nullptr, "IDTIPOVAR", {L("DESTIPOVAR\t40\tTipo variazione")});
    EdtTipiVar->SetMandatory(true);
    LImporto = NewLabel(body, "LImporto");
    EdtVarStorno = new controls::TCVCurrencyEdit(body);
    EdtVarStorno->setObjectName(L("EdtVarStorno"));
    EdtVarStorno->SetMandatory(true);

    // The row number goes up in the last call of each grid row.
    int r = 0;
    g->addWidget(LEser, r, 0);
    g->addWidget(EdtEserVar, r, 1);
    g->addWidget(LData, r, 2);
    g->addWidget(EdtDataVar, r++, 3);
    g->addWidget(LKAttoRevVar, r, 0, Qt::AlignTop);
    g->addWidget(EdtAttoVar, r, 1, 1, 3);
    g->addWidget(BtnCaricaAtto, r++, 4, Qt::AlignTop);
    g->addWidget(LOggetto, r, 0, Qt::AlignTop);
    g->addWidget(MOggettoVar, r++, 1, 1, 4);
    g->addWidget(LCdr, r, 0);
    g->addWidget(EdtLkCdr, r, 1);
    g->addWidget(EdtCDRVar, r++, 2, 1, 3);
    g->addWidget(LResp, r, 0);
    g->addWidget(EdtLkResp, r, 1);
    g->addWidget(EdtRespVar, r++, 2, 1, 3);
    g->addWidget(LTipo, r, 0);
    g->addWidget(EdtTipiVar, r++, 1, 1, 4);
    g->addWidget(LImporto, r, 0);
    g->addWidget(EdtVarStorno, r++, 1, 1, 2);
    g->setColumnStretch(3, 1);
    main->addWidget(body);

    AddButtonsAndStatus(this, main, BtnConferma, BtnAnnulla, StatusBar);
    connect(BtnConferma, &QPushButton::clicked, this, [this] { BtnConfermaClick(); });
    connect(BtnAnnulla, &QPushButton::clicked, this, [this] { BtnAnnullaClick(); });

    // code edits and combos follow each other; a new centre empties the manager
    connect(EdtLkCdr, &QLineEdit::textChanged, this, [this] {
        // Both setters write into the edit and the combo, which would fire these handlers again;
        // while m_syncing is set they do nothing.
        if (!m_syncing)
            setCentre(EdtLkCdr->GetText().trimmed());
    });
    connect(EdtCDRVar, &controls::TCVDBLookupCombo::OnChange, this, [this] {
        if (!m_syncing)
            setCentre(EdtCDRVar->LookupValue());
    });
    connect(EdtLkResp, &QLineEdit::textChanged, this, [this] {
        if (!m_syncing)
            setManager(EdtLkResp->GetText().trimmed());
    });
    connect(EdtRespVar, &controls::TCVDBLookupCombo::OnChange, this, [this] {
        if (!m_syncing)
            setManager(EdtRespVar->LookupValue());
    });
    // Comes after AddButtonsAndStatus, as it writes to the two buttons and the status bar created
    // there.
    retranslateUi();
    forms::ApplySessionLanguage(this);
}

TFormDlgVariazioni::~TFormDlgVariazioni() = default;

void TFormDlgVariazioni::retranslateUi()
{
    setWindowTitle(tr("Gestione variazioni"));
    LEser->setText(tr("Esercizio"));
    LData->setText(tr("Data Movimento"));
    // The caption has to be a link, since the label answers to linkActivated.
    LKAttoRevVar->setText(LinkCaption(tr("Atto")));
    BtnCaricaAtto->setText(tr("Ultimo atto"));
    BtnCaricaAtto->setToolTip(tr("Carica ultimo atto selezionato"));
    LOggetto->setText(tr("Oggetto"));
    LCdr->setText(tr("C.d.R."));
    LResp->setText(tr("Resp."));
    LTipo->setText(tr("Tipo variazione"));
    LImporto->setText(tr("Importo variazione"));
    BtnConferma->setText(tr("Conferma"));
    BtnAnnulla->setText(tr("Annulla"));
    // Depends on m_kind, which is why open calls retranslateUi again once the kind is known.
    StatusBar->Panel(1)->setText(tr(StatusText(m_kind)));
}

void TFormDlgVariazioni::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

// Any other mode text is treated as changing an existing variation.
bool TFormDlgVariazioni::inserting() const { return m_mode == table::ModeInserimento; }

// The row of the movement's detail that a new variation starts from. The result is null when the
// data of that side is not there; default stands for Mandato, the one kind left.
TDataSet* TFormDlgVariazioni::detailRow() const
{
    TRevenueSideData* e = RevenueSide();
    TExpenditureSideData* s = ExpenditureSide();
    switch (m_kind) {
    case Accertamento:
        return e ? e->CFDettAcc : nullptr;
    case Reversale:
        return e ? e->CFDettRev : nullptr;
    case Impegno:
        return s ? s->CFDettImp : nullptr;
    default:
        return s ? s->CfDettMan : nullptr;
    }
}

TDataSet* TFormDlgVariazioni::variationRow() const
{
    TRevenueSideData* e = RevenueSide();
    TExpenditureSideData* s = ExpenditureSide();
    switch (m_kind) {
    case Accertamento:
        return e ? e->CFVarAcc : nullptr;
    case Reversale:
        return e ? e->CfVarRev : nullptr;
    case Impegno:
        return s ? s->CFVarImp : nullptr;
    default:
        return s ? s->CfVarMan : nullptr;
    }
}

// Sets the centre in both controls and empties the manager, so a manager must be set after the
// centre and never before. m_syncing is simply put back to false at the end, so this must not be
// called from code that needs the flag to stay set.
void TFormDlgVariazioni::setCentre(const QString& numCdr)
{
    m_syncing = true;
    if (m_dm) {
        OpenIfClosed(m_dm->CfCentriResp);
        m_dm->CfCentriResp->locate(L("NUMCDR"), numCdr);
    }
    EdtCDRVar->SetLookupValue(numCdr);
    EdtLkCdr->SetText(numCdr);
    EdtRespVar->SetLookupValue(QString());
    EdtLkResp->SetText(QString());
    m_syncing = false;
}

void TFormDlgVariazioni::setManager(const QString& codResp)
{
    m_syncing = true;
    EdtRespVar->SetLookupValue(codResp);
    EdtLkResp->SetText(codResp);
    m_syncing = false;
}

void TFormDlgVariazioni::open(const QString& idMov, const QString& numDett, const QString& mode, int kind, const QString& numVar)
{
    m_idMov = idMov;
    m_numDett = numDett;
    m_mode = mode;
    m_numVar = numVar;
    m_kind = kind;
    // Needs m_kind from the line above, for the text in the status bar.
    retranslateUi();
    if (m_dm) {
        OpenIfClosed(m_dm->CfCentriResp);
        OpenIfClosed(m_dm->CfResponsabili);
        OpenIfClosed(m_dm->CfAtti);
        TCVOraQuery* types = m_dm->CFTipiVar;
        // The types query is shared, so it is closed and filtered anew at each opening. Revenue
        // kinds take the rows with FLAPP 'E', expenditure kinds those with 'S', both with the rows
        // that have none; for Mandato the type must also be a decrease, 'D'.
        types->close();
        types->setFilterSql(kind <= Reversale ? L("FLAPP = 'E' OR FLAPP IS NULL")
                            : kind == Impegno ? L("FLAPP = 'S' OR FLAPP IS NULL")
                                              : L("( FLAPP = 'S' OR FLAPP IS NULL ) AND ( FLTIPOVAR = 'D' )"));
        types->open();
    }
    caricaCampi();
    LTipo->setVisible(kind != Reversale);
    EdtTipiVar->setVisible(kind != Reversale);
    // Done after caricaCampi, so the fixed type replaces whatever was loaded. BtnConfermaClick
    // sends the same "1" as a constant for this kind.
    if (kind == Mandato) {
        EdtTipiVar->SetLookupValue(L("1"));
        EdtTipiVar->setEnabled(false);
    }
    StatusBar->Panel(2)->setText(mode);
}

// Fills the fields in an order that matters, because setting the act or the centre changes other
// fields as a side effect.
void TFormDlgVariazioni::caricaCampi()
{
    if (inserting()) {
        TDataSet* row = detailRow();
        EdtEserVar->SetText(QString::number(CurrentWorkDate().year()));
        EdtDataVar->SetText(FormatDate(CurrentWorkDate()));
        // Fires EdtIdAttoVarChange, which writes the act's text, object and manager. The lines
        // below then put the movement's own object, centre and manager over them; only the act's
        // text is left from the act.
        EdtIdAttoVar->SetText(Field(row, "IDATTO"));
        MOggettoVar->SetMLText(Field(row, "OGGETTO"));
        setCentre(Field(row, "NUMCDR"));
        setManager(Field(row, "CODRESP"));
        EdtVarStorno->SetAmount(Amount::fromCents(0));
    } else {
        TDataSet* row = variationRow();
        // The number of the variation has a different column name for each kind.
        const char* number = m_kind == Accertamento ? "NUMVARACC" : m_kind == Reversale ? "NUMSTORNOREV" : m_kind == Impegno ? "NUMSTORNOIMP" : "NUMSTORNOMAND";
        // The number comes from the current variation row and replaces the one passed to open.
        m_numVar = Field(row, number);
        EdtEserVar->SetText(Field(row, "ESER"));
        EdtDataVar->SetText(Field(row, "DTAMOV"));
        if (m_kind != Reversale)
            EdtTipiVar->SetLookupValue(Field(row, "IDTIPOVAR"));
        m_syncing = true; // the act text is the act's; object and manager are the variation's
        EdtIdAttoVar->SetText(Field(row, "IDATTO"));
        m_syncing = false;
        // An act that is not found leaves its text empty, and BtnConfermaClick then refuses the
        // variation until an act is chosen.
        EdtAttoVar->SetMLText(m_dm && m_dm->CfAtti->locate(L("IDATTO"), Field(row, "IDATTO")) ? Field(m_dm->CfAtti, "DESESTESA") : QString());
        setCentre(Field(row, "NUMCDR"));
        setManager(Field(row, "CODRESP"));
        MOggettoVar->SetMLText(Field(row, "OGGETTO"));
        // Variations keep their amount in IMPVAR, reductions of orders in IMPSTORNO.
        EdtVarStorno->SetAmount(AmountOf(row, m_kind == Accertamento || m_kind == Impegno ? "IMPVAR" : "IMPSTORNO"));
    }
}

// Copies the act's text, manager and object into the dialog. An id with no matching act changes
// nothing. The centre is not touched, so the one already set stays.
void TFormDlgVariazioni::EdtIdAttoVarChange()
{
    if (m_syncing || !m_dm)
        return;
    OpenIfClosed(m_dm->CfAtti);
    if (!m_dm->CfAtti->locate(L("IDATTO"), EdtIdAttoVar->GetText().trimmed()))
        return;
    EdtAttoVar->SetMLText(Field(m_dm->CfAtti, "DESESTESA"));
    setManager(Field(m_dm->CfAtti, "CODRESP"));
    MOggettoVar->SetMLText(Field(m_dm->CfAtti, "OGGETTO"));
}

// Runs after both ways of choosing an act. The code edit beside the combo stays disabled, so the
// combo is the way to enter a centre.
void TFormDlgVariazioni::centreEnabling()
{
    // a movement that brought no centre lets the user choose one
    EdtCDRVar->setEnabled(EdtCDRVar->LookupValue().trimmed().isEmpty());
}

void TFormDlgVariazioni::LKAttoRevVarClick()
{
    if (!m_dm)
        return;
    const QString centre = EdtCDRVar->LookupValue().trimmed();
    bool digits = false;
    centre.toLongLong(&digits);
    // The centre goes into the filter as text, not as a parameter, so it is used only when it
    // reads as a whole number.
    if (digits)
        m_dm->CfAtti->setFilterSql(QStringLiteral("(NUMCDR = %1 OR NUMCDR IS NULL)").arg(centre));
    qint64 id = 0;
    // without a choice the act held stays, with its text, object and manager
    if (TFormDlgAtti::ShowForm(id) == QDialog::Accepted) {
        const QString text = QString::number(id);
        // Setting the same text does not fire textChanged. If act 15 is held and 15 is chosen
        // again, the handler has to be called directly, or the act's data would not be loaded
        // anew.
        if (EdtIdAttoVar->GetText().trimmed() == text)
            EdtIdAttoVarChange();
        else
            EdtIdAttoVar->SetText(text);
    }
    centreEnabling();
}

void TFormDlgVariazioni::BtnCaricaAttoClick()
{
    if (!m_dm)
        return;
    // Prefers the last act kept by the main data module; if that is missing or zero, takes the one
    // remembered by the acts dialog. Zero from both means there is none, and the fields stay as
    // they are.
    const qint64 last = DMMain && DMMain->LastActId ? DMMain->LastActId : TFormDlgAtti::LastActId();
    OpenIfClosed(m_dm->CfAtti);
    if (last && m_dm->CfAtti->locate(L("IDATTO"), QString::number(last))) {
        if (EdtIdAttoVar->GetText().trimmed() == QString::number(last))
            EdtIdAttoVarChange();
        else
            EdtIdAttoVar->SetText(QString::number(last));
    }
    centreEnabling();
}

// The CODCDR of the chosen manager, which is what the stored functions receive, not the centre
// number on screen. It is empty when the centre or the manager is missing or unknown, and this
// makes the confirmation fail.
QString TFormDlgVariazioni::codCdr()
{
    if (!m_dm)
        return {};
    OpenIfClosed(m_dm->CfCentriResp);
    if (!m_dm->CfCentriResp->locate(L("NUMCDR"), EdtLkCdr->GetText().trimmed()))
        return {};
    OpenIfClosed(m_dm->CfResponsabili);
    const QString code = EdtLkResp->GetText().trimmed();
    return !code.isEmpty() && m_dm->CfResponsabili->locate(L("CODRESP"), code) ? Field(m_dm->CfResponsabili, "CODCDR") : QString();
}

// Splits the amount into a pair of increase and decrease, with "0" on the side not used. For type
// 'A' an amount of 100 goes first and "0" second; for 'D' it is the other way round. With neither
// letter, or no type found, both are "0".
QPair<QString, QString> TFormDlgVariazioni::competence(const QString& amount)
{
    // a reduction is a decrease whatever the type row the shared query stands on
    if (m_kind == Reversale || m_kind == Mandato)
        return {L("0"), amount};
    QString kind;
    if (m_dm && m_dm->CFTipiVar->locate(L("IDTIPOVAR"), EdtTipiVar->LookupValue()))
        kind = Field(m_dm->CFTipiVar, "FLTIPOVAR");
    return {kind == QLatin1String("A") ? amount : L("0"), kind == QLatin1String("D") ? amount : L("0")};
}

bool TFormDlgVariazioni::BtnConfermaClick()
{
    const QString cdr = codCdr();
    // An amount of zero counts as missing. The type is required only for the two kinds where the
    // user chooses it: for Reversale it is hidden and for Mandato fixed.
    if (EdtEserVar->GetText().trimmed().isEmpty() || EdtDataVar->IsEmpty() || EdtAttoVar->GetMLText().trimmed().isEmpty() ||
        MOggettoVar->GetMLText().trimmed().isEmpty() || EdtCDRVar->LookupValue().trimmed().isEmpty() || cdr.isEmpty() ||
        EdtVarStorno->GetAmount().cents() == 0 ||
        ((m_kind == Accertamento || m_kind == Impegno) && EdtTipiVar->LookupValue().trimmed().isEmpty())) {
        ShowMsgDlg(tr("Variazioni"), tr("Bisogna inserire tutti i campi obbligatori"), IconWarning, BtnOk);
        return false;
    }
    // m_dm needs no test here: without it codCdr returns an empty string and the check above has
    // already left.
    TCVStoredProc* proc = m_dm->Proc();
    const QString year = EdtEserVar->GetText().trimmed();
    const QString act = EdtIdAttoVar->GetText().trimmed();
    const QString object = MOggettoVar->GetMLText();
    const QString date = BlankEmptyDate(EdtDataVar->GetText());
    const QString type = EdtTipiVar->LookupValue();
    const QString amount = EdtVarStorno->GetAmount().toWireText();
    const auto [increase, decrease] = competence(amount);
    const QString ses = GetSessionCode();
    const bool ins = inserting();
    QStringList args;
    bool ok = false;
    // The arguments are positional and each list must match its stored function. An insertion ends
    // with "?", the place where the new number comes back; an update has no such entry and carries
    // m_numVar as its third argument instead.
    switch (m_kind) {
    case Accertamento:
        if (ins) {
            args = {m_idMov, m_numDett, year, act, object, cdr, date, type, increase, decrease, L("0"), L("0"), ses, L("N"), L("?")};
            ok = CallStoredFunction(proc, L("pkGestEntrateAcc"), L("fnCFVarAccIns"), args);
        } else {
            args = {m_idMov, m_numDett, m_numVar, year, act, object, cdr, date, type, increase, decrease, L("0"), L("0"), ses};
            ok = CallStoredFunction(proc, L("pkGestEntrateAcc"), L("fnCFVarAccUpd"), args);
        }
        break;
    case Reversale:
        if (ins) {
            args = {m_idMov, m_numDett, year, act, object, cdr, date, decrease, L("0"), ses, L("?")};
            ok = CallStoredFunction(proc, L("pkGestEntrateRev"), L("fnCFStorniRevIns"), args);
        } else {
            args = {m_idMov, m_numDett, m_numVar, year, act, object, cdr, date, decrease, L("0"), ses};
            ok = CallStoredFunction(proc, L("pkGestEntrateRev"), L("fnCFStorniRevUpd"), args);
        }
        break;
    case Impegno:
        if (ins) {
            // Impegno sends neither the year nor the split pair: the whole amount goes with the
            // type.
            args = {m_idMov, m_numDett, act, object, cdr, date, type, amount, ses, L("?")};
            ok = CallStoredFunction(proc, L("pkGestSpeseImp"), L("fnCfStorniImpIns"), args);
        } else {
            args = {m_idMov, m_numDett, m_numVar, act, object, cdr, date, type, amount, ses};
            ok = CallStoredFunction(proc, L("pkGestSpeseImp"), L("fnCfStorniImpUpd"), args);
        }
        break;
    default:
        if (ins) {
            args = {m_idMov, m_numDett, year, act, L("1"), object, cdr, date, decrease, L("0"), ses, L("?")};
            ok = CallStoredFunction(proc, L("pkGestSpeseMand"), L("fnCFStorniMandIns"), args);
        } else {
            args = {m_idMov, m_numDett, m_numVar, year, act, L("1"), object, cdr, date, decrease, L("0"), ses};
            ok = CallStoredFunction(proc, L("pkGestSpeseMand"), L("fnCFStorniMandUpd"), args);
        }
        break;
    }
    // A failed call leaves the dialog open with the fields as typed, so the user can correct them
    // and confirm again.
    if (!ok)
        return false;
    // The last entry now holds the number given to the new variation; ShowForm passes it on to the
    // caller.
    if (ins)
        m_numVar = args.last();
    done(1);
    return true;
}

void TFormDlgVariazioni::BtnAnnullaClick() { done(2); }

// Reads the data sets again so that the caller sees the new figures, keeping the position in each.
// The movement comes first, then its details and variations, then the related sets. The side
// modules are used without a test because ShowForm has already made sure of the one needed.
void TFormDlgVariazioni::aggiornaChiamante()
{
    std::vector<TDataSet*> order;
    if (m_kind <= Reversale) {
        TRevenueSideData* e = RevenueSide();
        order = {m_kind == Accertamento ? static_cast<TDataSet*>(e->CfAccertamenti) : e->CfReversali, e->CFDettAcc, e->CFVarAcc, e->CFDettRev,
                 e->CfVarRev};
    } else {
        TExpenditureSideData* s = ExpenditureSide();
        if (m_kind == Impegno)
            order = {s->CfImpegni, s->CFDettImp, s->CFVarImp, s->CFDettLiq, s->CfDettMan, s->CfVarMan};
        else
            order = {s->CfMandati, s->CfDettMan, s->CfVarMan, s->CFDettImp, s->CFVarImp, s->CFDettLiq};
    }
    for (TDataSet* ds : order)
        table::RefreshKeepingPosition(ds);
}

// Returns 1 when the variation was stored and 2 in every other case, including an unknown kind or
// a data module that is not there, when no dialog is opened. NumVar is changed only with 1.
int TFormDlgVariazioni::ShowForm(const QString& IdMov, const QString& NumDett, const QString& Mode, int Kind, QString& NumVar)
{
    if ((Kind != Accertamento && Kind != Reversale && Kind != Impegno && Kind != Mandato)
        || !TDMGestGenerale::instance() || (Kind <= Reversale ? !RevenueSide() : !ExpenditureSide()))
        return 2;
    TFormDlgVariazioni dialog;
    dialog.open(IdMov, NumDett, Mode, Kind, NumVar);
    int result = g_driver ? g_driver(dialog) : dialog.exec();
    // The dialog's own result wins over what the driver returned. Anything that is not 1 becomes
    // 2, such as the 0 that QDialog gives when closed with Esc.
    if (dialog.result() == 1)
        result = 1;
    else if (result != 1)
        result = 2;
    if (result == 1) {
        NumVar = dialog.m_numVar;
        dialog.aggiornaChiamante();
    }
    return result;
}

} // namespace corvan::movements
