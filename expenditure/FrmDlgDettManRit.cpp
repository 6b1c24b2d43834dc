/*
 * Lists the withholdings of one payment-order detail and lets the user insert, change or delete
 * them through stored functions. m_mode governs it: in RICERCA the editor follows the grid's
 * current row, while INSERIMENTO and MODIFICA unlock the editor and freeze the grid until the work
 * is confirmed, deleted or cancelled. Leaving the amount field has the database work out the
 * shares, which are then sent along with the row. ShowForm calls open, run and close in that
 * order, as open prepares the data sets that the handlers read.
 */
#include "expenditure/FrmDlgDettManRit.h"

#include "base/MsgDlg.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/DialogHelpers.h"
#include "expenditure/data/DMGestSpese.h"
#include "invoices/DMIva.h"
#include "movements/DMGestGenerale.h"
#include "movements/MovementFormTools.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvan::expenditure {

namespace {

using table::AmountOf;
using table::Field;
using table::Named;

QString L(const char* s) { return QString::fromUtf8(s); }

// The values m_mode takes. They are compared as text, so code that sets or tests the mode should
// use these constants.
const QString kRicerca = L("RICERCA"), kInserimento = L("INSERIMENTO"), kModifica = L("MODIFICA");
const QString kPackage = L("PkGestSpeseMand");

} // namespace

// data is used without a check and must not be null; ShowForm makes sure of that.
TFormDlgDettManRit::TFormDlgDettManRit(TDMGestSpese* data, QWidget* parent) : TAttributeDialog(L("FormDlgDettManRit"), parent), m_data(data)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    movements::TDMGestGenerale* dm = movements::TDMGestGenerale::instance();
    // This TDMIva is created for the dialog and freed with it. It supplies the table of
    // withholding types, which open() opens and close() closes.
    DMIva = new invoices::TDMIva(dm ? dm->Session() : nullptr, this);

    auto* outer = new QVBoxLayout(this);
    outer->setSizeConstraint(QLayout::SetFixedSize);
    DBGrid = Named(new controls::TCVwwDBGrid(this), "DBGrid");
    DBGrid->SetDataSource(m_data->DSDettRitMan);
    DBGrid->SetColumns({L("IDTIPORIT"), L("IMPRIT"), L("IMPINPS"), L("IMPNSOGG"), L("IMPORTO"), L("IMPPROV1"), L("IMPREG1"), L("IMPCOM")},
                       {8, 10, 10, 10, 10, 10, 10, 10});
    movements::form::SetColumnTitles(DBGrid, {{"IDTIPORIT", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Tipo Rit.")},
                                        {"IMPRIT", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Imp.Rit.")},
                                        {"IMPINPS", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Imp.INPS")},
                                        {"IMPNSOGG", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Imp.Sogg.")},
                                        {"IMPORTO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Importo")},
                                        {"IMPPROV1", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Imp.Prov.")},
                                        {"IMPREG1", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Imp.Reg.")},
                                        {"IMPCOM", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Imp.Com.")}});
    DBGrid->setMinimumWidth(640);
    outer->addWidget(DBGrid);

    GrpDatiRit = Named(new QGroupBox(this), "GrpDatiRit");
    auto* dati = new QGridLayout(GrpDatiRit);
    LblCodRit = Named(new QLabel(GrpDatiRit), "LblCodRit");
    EdtCodRit = Named(new controls::TCVEdit(GrpDatiRit), "EdtCodRit");
    EdtCodRit->SetMandatory(true);
    EdtCodRit->SetLookupSource(DMIva->DSTipiRitenute);
    EdtCodRit->SetLookupField(L("IDTIPORIT"));
    DbLkRit = table::Combo(
        GrpDatiRit, "DbLkRit", DMIva->DSTipiRitenute, "IDTIPORIT", { L("DESTIPORIT\t40\tDescrizione") });
    DbLkRit->SetMultiLanguage(true);
    LblImpDettRit = Named(new QLabel(GrpDatiRit), "LblImpDettRit");
    EdtImpDettRit = Named(new controls::TCVCurrencyEdit(GrpDatiRit), "EdtImpDettRit");
    EdtImpDettRit->SetMandatory(true);
    dati->addWidget(LblCodRit, 0, 0);
    dati->addWidget(EdtCodRit, 0, 1);
    dati->addWidget(DbLkRit, 0, 2);
    dati->addWidget(LblImpDettRit, 1, 0);
    dati->addWidget(EdtImpDettRit, 1, 1);
    dati->setColumnStretch(2, 1);
    outer->addWidget(GrpDatiRit);

    auto* results = new QGridLayout;
    // Builds one box with a rate and an amount, and stores the widgets in the members passed by
    // reference. Boxes fill rows of three: at = 4 goes to row 4 / 3 = 1, column 4 % 3 = 1.
    const auto panel = [&](int at, const char* name, const char* rate, const char* amount, QGroupBox*& box, controls::TCVCurrencyEdit*& rateEdit,
                           controls::TCVCurrencyEdit*& amountEdit) {
        box = Named(new QGroupBox(this), name);
        auto* row = new QHBoxLayout(box);
        rateEdit = Named(new controls::TCVCurrencyEdit(box), rate);
        rateEdit->SetPercentage(true);
        // The rate stays locked in every mode, since enableResults unlocks only the amounts; it is
        // filled from the type by typeChanged.
        rateEdit->SetEnabled(false);
        amountEdit = Named(new controls::TCVCurrencyEdit(box), amount);
        amountEdit->SetEnabled(false);
        row->addWidget(rateEdit);
        row->addWidget(amountEdit, 1);
        results->addWidget(box, at / 3, at % 3);
    };
    panel(0, "GrpImpAss", "EdtPercAss", "EdtImpAss", GrpImpAss, EdtPercAss, EdtImpAss);
    panel(1, "GrpImpEffRit", "EdtPercRit", "EdtImpEffRit", GrpImpEffRit, EdtPercRit, EdtImpEffRit);
    panel(2, "GrpImpINPS", "EdtPercINPS", "EdtImpINPS", GrpImpINPS, EdtPercINPS, EdtImpINPS);
    panel(3, "GrpImpReg", "EdtPercReg", "EdtImpReg", GrpImpReg, EdtPercReg, EdtImpReg);
    panel(4, "GrpImpProv", "EdtPercProv", "EdtImpProv", GrpImpProv, EdtPercProv, EdtImpProv);
    panel(5, "GrpImpCom", "EdtPercCom", "EdtImpCom", GrpImpCom, EdtPercCom, EdtImpCom);
    outer->addLayout(results);

    auto* bar = new QHBoxLayout;
    bar->addStretch(1);
    const auto button = [&](const char* name, void (TFormDlgDettManRit::*click)()) {
        auto* b = Named(new QPushButton(this), name);
        // Keeps Enter in a field from clicking one of these buttons, which could write or close
        // while the user is only finishing an entry.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, click] { (this->*click)(); });
        bar->addWidget(b);
        return b;
    };
    BtnInserimento = button("BtnInserimento", &TFormDlgDettManRit::BtnInserimentoClick);
    BtnModifica = button("BtnModifica", &TFormDlgDettManRit::BtnModificaClick);
    BtnAnnulla = button("BtnAnnulla", &TFormDlgDettManRit::BtnAnnullaClick);
    BtnCancella = button("BtnCancella", &TFormDlgDettManRit::BtnCancellaClick);
    BtnConferma = button("BtnConferma", &TFormDlgDettManRit::BtnConfermaClick);
    outer->addLayout(bar);

    // m_syncing is handed over for the mirroring of code and combo; typeChanged is the callback
    // that brings the rates into line with the type.
    table::MirrorCodeAndCombo(this, EdtCodRit, DbLkRit, m_syncing, [this] { typeChanged(); });
    connect(EdtImpDettRit, &QLineEdit::editingFinished, this, [this] { EdtImpDettRitExit(); });
    // Scrolling fills the editor only while browsing. m_loading shuts this off while the code
    // itself reopens or repositions the rows.
    connect(m_data->DSDettRitMan, &TDataSource::scrolled, this, [this] {
        if (m_mode == kRicerca && !m_loading)
            loadEditor();
    });
    // Set before retranslateUi, which chooses the caption of BtnConferma by the mode. The buttons
    // and fields get their state later, from setMode in open().
    m_mode = kRicerca;
    forms::ApplySessionLanguage(this);
    retranslateUi();
}

TFormDlgDettManRit::~TFormDlgDettManRit() = default;

void TFormDlgDettManRit::retranslateUi()
{
    setWindowTitle(QString());
    GrpDatiRit->setTitle(tr(" Dati della ritenuta"));
    LblCodRit->setText(tr("Cod. Ritenuta"));
    LblImpDettRit->setText(tr("Importo"));
    GrpImpAss->setTitle(tr("Assoggettabile a ritenuta"));
    GrpImpEffRit->setTitle(tr("Applicata a ritenuta"));
    GrpImpINPS->setTitle(tr("Calcolo I.N.P.S."));
    GrpImpReg->setTitle(tr("Addizionale Regionale"));
    GrpImpProv->setTitle(tr("Addizionale Provinciale"));
    GrpImpCom->setTitle(tr("Addizionale Comunale"));
    BtnInserimento->setText(tr("Inserimento"));
    BtnModifica->setText(tr("Modifica"));
    BtnAnnulla->setText(tr("Annulla"));
    BtnCancella->setText(tr("Cancella"));
    // The same button closes the dialog while browsing and writes while editing, so setMode calls
    // retranslateUi to renew the caption.
    BtnConferma->setText(m_mode == kRicerca ? tr("Chiudi") : tr("Conferma"));
}

bool TFormDlgDettManRit::hasRows() const
{
    TDataSet* rows = m_data->CFDettRitMan;
    // The open test comes first, so a closed data set counts as having no rows.
    return rows->active() && !rows->isEmpty();
}

// The single place where the mode changes, with the state of buttons, fields and grid derived from
// it. BtnModifica depends on hasRows() at this moment, so the rows must be refreshed before a
// return to RICERCA.
void TFormDlgDettManRit::setMode(const QString& mode)
{
    m_mode = mode;
    const bool browsing = mode == kRicerca;
    BtnInserimento->setEnabled(browsing);
    BtnModifica->setEnabled(browsing && hasRows());
    BtnAnnulla->setEnabled(!browsing);
    // Deletion is offered only from MODIFICA, when the row concerned is loaded in the editor.
    BtnCancella->setEnabled(mode == kModifica);
    BtnConferma->setEnabled(true);
    // the type is the row's key: it is chosen on insertion only
    EdtCodRit->setEnabled(mode == kInserimento);
    DbLkRit->setEnabled(mode == kInserimento);
    EdtImpDettRit->SetEnabled(!browsing);
    // the rows move only while browsing, so the editor is always the row being written
    DBGrid->setEnabled(browsing);
    // Reads m_mode, so it has to follow the assignment at the top.
    enableResults();
    retranslateUi();
}

bool TFormDlgDettManRit::typeValid()
{
    // Besides answering, this moves the type table to the row of the code, and typeChanged relies
    // on that position. An empty code is refused without a search.
    const QString code = EdtCodRit->GetText().trimmed();
    return !code.isEmpty() && locateText(DMIva->CfTipiRitenute, L("IDTIPORIT"), code);
}

void TFormDlgDettManRit::enableResults()
{
    // The calculated amounts can be corrected by hand, but only while editing and with a known
    // type.
    const bool on = m_mode != kRicerca && typeValid();
    for (controls::TCVCurrencyEdit* e : {EdtImpAss, EdtImpEffRit, EdtImpINPS, EdtImpReg, EdtImpProv, EdtImpCom})
        e->SetEnabled(on);
}

void TFormDlgDettManRit::typeChanged()
{
    // Must run before the loop: it is the call that puts CfTipiRitenute on the row whose rates are
    // read. With an unknown or empty code the rates are blanked, so those of the former type do
    // not linger.
    const bool valid = typeValid();
    TDataSet* types = DMIva->CfTipiRitenute;
    const std::pair<controls::TCVCurrencyEdit*, const char*> rates[] = {{EdtPercAss, "PERCASS"},   {EdtPercRit, "PERCRIT"},
                                                                        {EdtPercINPS, "PERCINPS"}, {EdtPercReg, "PERCREG1"},
                                                                        {EdtPercProv, "PERCPROV1"}, {EdtPercCom, "PERCCOM"}};
    for (const auto& [edit, column] : rates) {
        if (valid)
            edit->SetValue(types->fieldByName(L(column))->asFloat());
        else
            edit->SetText(QString());
    }
    enableResults();
}

void TFormDlgDettManRit::loadEditor()
{
    // Does nothing outside RICERCA, so what is being typed cannot be overwritten. Callers must
    // therefore call it before leaving that mode or after returning to it.
    if (m_mode != kRicerca || !hasRows())
        return;
    TDataSet* row = m_data->CFDettRitMan;
    EdtCodRit->SetText(Field(row, "IDTIPORIT"));
    EdtImpDettRit->SetAmount(AmountOf(row, "IMPORTO"));
    // The column names differ from the fields: EdtImpAss shows IMPNSOGG, and EdtImpEffRit below
    // shows IMPRIT.
    EdtImpAss->SetAmount(AmountOf(row, "IMPNSOGG"));
    EdtImpEffRit->SetAmount(AmountOf(row, "IMPRIT"));
    EdtImpINPS->SetAmount(AmountOf(row, "IMPINPS"));
    EdtImpReg->SetAmount(AmountOf(row, "IMPREG1"));
    EdtImpProv->SetAmount(AmountOf(row, "IMPPROV1"));
    EdtImpCom->SetAmount(AmountOf(row, "IMPCOM"));
}

void TFormDlgDettManRit::emptyEditor()
{
    EdtCodRit->SetText(QString());
    for (controls::TCVCurrencyEdit* e : {EdtImpDettRit, EdtImpAss, EdtImpEffRit, EdtImpINPS, EdtImpReg, EdtImpProv, EdtImpCom})
        e->SetText(QString());
}

void TFormDlgDettManRit::EdtImpDettRitExit()
{
    const Amount amount = EdtImpDettRit->GetAmount();
    // Without a known type or with a zero amount there is nothing to calculate, and the shares
    // stay as they are. While browsing they must keep showing the stored row.
    if (m_mode == kRicerca || !typeValid() || amount.isZero())
        return;
    // Slots 0 to 2 carry type, amount and session; the six "?" at 3 to 8 are places for results,
    // read back from the same list after the call. A failed call leaves the shares unchanged.
    QStringList args{EdtCodRit->GetText().trimmed(), EdtImpDettRit->GetText(), GetSessionCode(), L("?"), L("?"), L("?"), L("?"), L("?"), L("?")};
    if (!CallStoredFunction(proc(), L("pkIVAFattAliqRit"), L("fnCalcImpDettRit"), args))
        return;
    // A result that cannot be read as an amount counts as zero. For an amount of 1000.00 and
    // 200.00 in slot 4, the subject share becomes 800.00.
    const auto out = [&](int index) { return Amount::parse(args.value(index)).value_or(Amount()); };
    EdtImpEffRit->SetAmount(out(3));
    // only the subject share is worked out here: the amount less what the type leaves out
    EdtImpAss->SetAmount(amount - out(4));
    EdtImpINPS->SetAmount(out(5));
    EdtImpReg->SetAmount(out(6));
    EdtImpProv->SetAmount(out(7));
    EdtImpCom->SetAmount(out(8));
}

QStringList TFormDlgDettManRit::editorArgs() const
{
    // Common to insertion and change, and matched by position: payment order, detail, type, then
    // the amounts. The applied amount goes before the subject one, unlike the order of the boxes
    // on screen.
    QStringList args{m_idMand, m_numDettMand, DbLkRit->LookupValue()};
    for (controls::TCVCurrencyEdit* e : {EdtImpDettRit, EdtImpEffRit, EdtImpAss, EdtImpINPS, EdtImpReg, EdtImpProv, EdtImpCom})
        args << e->GetText();
    args << GetSessionCode();
    return args;
}

void TFormDlgDettManRit::refreshRows(const QString& locateType)
{
    // Reloading and locating move the current row; the flag keeps the scrolled handler from
    // refilling the editor at each move.
    m_loading = true;
    table::RefreshKeepingPosition(m_data->CFDettRitMan);
    // Given a type, the grid ends on that row, which matters after an insertion; without one the
    // former position is kept as far as RefreshKeepingPosition can.
    if (!locateType.isEmpty())
        locateText(m_data->CFDettRitMan, L("IDTIPORIT"), locateType);
    m_loading = false;
}

void TFormDlgDettManRit::BtnInserimentoClick()
{
    if (m_mode != kRicerca)
        return;
    setMode(kInserimento);
    emptyEditor();
}

void TFormDlgDettManRit::BtnModificaClick()
{
    if (m_mode != kRicerca || !hasRows())
        return;
    // Loaded while still in RICERCA, because loadEditor returns at once in the other modes. This
    // also refills an editor left empty by a deletion.
    loadEditor();
    setMode(kModifica);
}

void TFormDlgDettManRit::BtnAnnullaClick()
{
    if (m_mode == kRicerca)
        return;
    // The mode goes back first, or loadEditor would refuse to run. Nothing is sent to the
    // database; the typed values are simply replaced by the stored row, or blanked if there is
    // none.
    setMode(kRicerca);
    if (hasRows())
        loadEditor();
    else
        emptyEditor();
}

void TFormDlgDettManRit::BtnCancellaClick()
{
    if (m_mode != kModifica)
        return;
    if (ShowMsgDlg(tr("Gestione Spese"), tr("Confermi la cancellazione ?"), IconDel, BtnSi | BtnNo) != ResultYes)
        return;
    // The row is identified by payment order, detail and type; the type field is locked in
    // MODIFICA, so it still names the row that was loaded.
    QStringList args{m_idMand, m_numDettMand, DbLkRit->LookupValue(), GetSessionCode()};
    // a refused deletion leaves the row in the editor, still in "MODIFICA"
    if (!CallStoredFunction(proc(), kPackage, L("fnCFDettRitDel"), args)) {
        refreshRows();
        return;
    }
    // Refreshed before the mode changes, so that BtnModifica goes off when the last row was
    // deleted.
    refreshRows();
    setMode(kRicerca);
    // The editor stays blank although the grid may stand on another row; it fills again when the
    // grid scrolls or BtnModifica is pressed.
    emptyEditor();
}

void TFormDlgDettManRit::BtnConfermaClick()
{
    if (m_mode == kRicerca) {
        done(1);
        return;
    }
    QStringList args = editorArgs();
    const bool inserting = m_mode == kInserimento;
    // The insert function takes one more argument than the update, a result slot at the end that
    // is not read here.
    if (inserting)
        args << L("?");
    // a refused write keeps what was typed, in the same mode
    if (!CallStoredFunction(proc(), kPackage, inserting ? L("fnCFDettRitIns") : L("fnCFDettRitUpd"), args))
        return;
    // The order counts: the refresh puts the grid on the written row, setMode then sees the
    // current rows and returns to RICERCA, and only there does loadEditor show the row as it was
    // stored.
    refreshRows(DbLkRit->LookupValue());
    setMode(kRicerca);
    loadEditor();
}

void TFormDlgDettManRit::open(const QString& idMand, const QString& numDettMand)
{
    // Trimmed once here, since the ids are compared with field texts below and sent as arguments
    // later.
    m_idMand = idMand.trimmed();
    m_numDettMand = numDettMand.trimmed();
    // the rows follow the current payment-order detail: the one given
    TDataSet* details = m_data->CfDettMan;
    // The detail is moved only if it is not the current one already, which spares needless
    // scrolling. Both columns are needed to find it, as the key is the pair of payment order and
    // detail number.
    if (details->active() && (Field(details, "IDMAND") != m_idMand || Field(details, "NUMDETTMAND") != m_numDettMand))
        details->locate(L("IDMAND;NUMDETTMAND"), {m_idMand.toLongLong(), m_numDettMand.toLongLong()});
    // Opened before the editor is loaded, because typeValid searches this table for the code.
    DMIva->CfTipiRitenute->open();
    m_loading = true;
    // Closing first makes sure the rows are read anew for the detail just located, even if the
    // data set was still open. The constructor has already set RICERCA, so m_loading is what holds
    // the scrolled handler back here.
    m_data->CFDettRitMan->close();
    m_data->CFDettRitMan->open();
    m_loading = false;
    // Follows the opening of the rows, on which the state of BtnModifica depends.
    setMode(kRicerca);
    loadEditor();
    // Called explicitly so that the rates are right from the start; with no rows, loadEditor sets
    // nothing and this leaves them blank.
    typeChanged();
}

void TFormDlgDettManRit::close()
{
    // Counterpart of open(), for after run() has returned; the detail data set is left as it is,
    // since open() only repositions it.
    m_data->CFDettRitMan->close();
    DMIva->CfTipiRitenute->close();
}

int TFormDlgDettManRit::ShowForm(const QString& idMand, const QString& numDettMand)
{
    TDMGestSpese* data = TDMGestSpese::instance();
    // With no data module there is nothing to show, and the result is the same 1 as after a normal
    // run, so callers learn nothing from it about changes made.
    if (!data)
        return 1;
    TFormDlgDettManRit dialog(data);
    dialog.open(idMand, numDettMand);
    dialog.run();
    dialog.close();
    return 1;
}

} // namespace corvan::expenditure
