/*
 * Runs the modal dialog on the payments of one invoice, over the query CfPagamenti that TDMIva
 * holds and the dialog borrows. ShowForm builds the dialog, opens the query for the invoice key,
 * runs the window and closes the query again. m_mode drives the rest: in RICERCA the list is live
 * and scrolling fills the edits, while INSERIMENTO and MODIFICA freeze the list and open the
 * edits. Confirming and deleting go through stored functions of pkIVAFatt, then reread the list
 * and return to RICERCA. m_loading mutes the scroll handler while the query is opened or reread.
 */
#include "invoices/FrmDlgPag.h"

#include "base/MsgDlg.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVMemo.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraQuery.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/DialogHelpers.h"
#include "invoices/DMIva.h"
#include "movements/MovementFormTools.h"
#include "values/TextHelpers.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvan::invoices {

namespace {

using table::AmountOf;
using table::Field;
using table::Named;
QString L(const char* s) { return QString::fromUtf8(s); }

const QString kRicerca = L("RICERCA"), kInserimento = L("INSERIMENTO"), kModifica = L("MODIFICA");
const QString kPackage = L("pkIVAFatt");

} // namespace

TFormDlgPag::TFormDlgPag(const QString& idFatt, QWidget* parent) : TAttributeDialog(L("FormDlgPag"), parent), m_idFatt(idFatt.trimmed())
{
    // Without a TDMIva the source has no data set; hasRows tests for that, so the list then counts
    // as empty.
    TDMIva* iva = TDMIva::instance();
    m_payments = new TDataSource(iva ? iva->CfPagamenti : nullptr, this);

    auto* outer = new QVBoxLayout(this);
    GrpPagamenti = Named(new QGroupBox(this), "GrpPagamenti");
    auto* inside = new QVBoxLayout(GrpPagamenti);
    DBGrid = Named(new controls::TCVwwDBGrid(GrpPagamenti), "DBGrid");
    DBGrid->SetDataSource(m_payments);
    // QT_TRANSLATE_NOOP only marks a title for translation under corvan::ColumnTitles and yields
    // the source text unchanged.
    movements::form::SetColumnTitles(DBGrid, {{"DESESTESA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Movimento")},
                                              {"DTAPAG", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data pagamento")},
                                              {"IMPPAG", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Importo pagato")}});
    DBGrid->setMinimumSize(560, 180);
    inside->addWidget(DBGrid);
    auto* g = new QGridLayout;
    m_lblDesMov = new QLabel(GrpPagamenti);
    MDesMov = Named(new controls::TCVMemo(GrpPagamenti), "MDesMov");
    MDesMov->SetMultiLanguage(true);
    MDesMov->setReadOnly(true);
    MDesMov->setMaximumHeight(48);
    g->addWidget(m_lblDesMov, 0, 0, Qt::AlignTop);
    g->addWidget(MDesMov, 0, 1, 1, 3);
    m_lblData = new QLabel(GrpPagamenti);
    EdtData = Named(new controls::TCVDBDateTime(GrpPagamenti), "EdtData");
    EdtData->SetMandatory(true);
    m_lblImpPag = new QLabel(GrpPagamenti);
    EdtImpPag = Named(new controls::TCVCurrencyEdit(GrpPagamenti), "EdtImpPag");
    EdtImpPag->SetMandatory(true);
    g->addWidget(m_lblData, 1, 0);
    g->addWidget(EdtData, 1, 1);
    g->addWidget(m_lblImpPag, 1, 2);
    g->addWidget(EdtImpPag, 1, 3);
    g->setColumnStretch(3, 1);
    inside->addLayout(g);
    outer->addWidget(GrpPagamenti);

    auto* bar = new QHBoxLayout;
    const auto button = [&](const char* name, void (TFormDlgPag::*click)()) {
        auto* b = Named(new QPushButton(this), name);
        // Without this, Enter in an edit could press one of these buttons, since push buttons in a
        // dialog are auto-default.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, click] { (this->*click)(); });
        bar->addWidget(b);
        return b;
    };
    BtnInserisci = button("BtnInserisci", &TFormDlgPag::BtnInserisciClick);
    BtnModifica = button("BtnModifica", &TFormDlgPag::BtnModificaClick);
    BtnCancella = button("BtnCancella", &TFormDlgPag::BtnCancellaClick);
    bar->addStretch(1);
    BtnConferma = button("BtnConferma", &TFormDlgPag::BtnConfermaClick);
    BtnAnnulla = button("BtnAnnulla", &TFormDlgPag::BtnAnnullaClick);
    BtnChiudi = Named(new QPushButton(this), "BtnChiudi");
    BtnChiudi->setAutoDefault(false);
    connect(BtnChiudi, &QPushButton::clicked, this, [this] { done(1); });
    bar->addWidget(BtnChiudi);
    outer->addLayout(bar);

    // Rows are copied into the edits only while browsing; a scroll during an insertion or a
    // modification would overwrite what is being typed.
    connect(m_payments, &TDataSource::scrolled, this, [this] {
        if (m_mode == kRicerca && !m_loading)
            showRow();
    });
    // Set directly, as the query is not open yet; openPayments calls setMode once there are rows
    // to judge the buttons by.
    m_mode = kRicerca;
    forms::ApplySessionLanguage(this);
    retranslateUi();
}

TFormDlgPag::~TFormDlgPag() = default;

void TFormDlgPag::retranslateUi()
{
    GrpPagamenti->setTitle(tr("Dettagli di pagamenti"));
    m_lblDesMov->setText(tr("Movimento"));
    m_lblData->setText(tr("Data"));
    m_lblImpPag->setText(tr("Importo pagato"));
    BtnInserisci->setText(tr("Inserisci"));
    BtnModifica->setText(tr("Modifica"));
    BtnCancella->setText(tr("Cancella"));
    BtnConferma->setText(tr("Conferma"));
    BtnAnnulla->setText(tr("Annulla"));
    BtnChiudi->setText(tr("Chiudi"));
}

bool TFormDlgPag::hasRows() const
{
    TDataSet* rows = m_payments->dataSet();
    return rows && rows->active() && !rows->isEmpty();
}

bool TFormDlgPag::rowModifiable() const { return hasRows() && Field(m_payments->dataSet(), "FLMODIFICAB") == QLatin1String("S"); }

// Sets the mode and derives the state of the controls from it. BtnCancella works in MODIFICA
// alone, so a deletion takes two steps: Modifica on a row that allows it, then Cancella.
// BtnModifica depends on the current row too, so the data set must already stand on the right row
// when this is called.
void TFormDlgPag::setMode(const QString& mode)
{
    m_mode = mode;
    const bool browsing = mode == kRicerca;
    DBGrid->setEnabled(browsing);
    EdtData->setEnabled(!browsing);
    EdtImpPag->SetEnabled(!browsing);
    BtnInserisci->setEnabled(browsing);
    BtnModifica->setEnabled(mode != kInserimento && rowModifiable());
    BtnCancella->setEnabled(mode == kModifica);
    BtnConferma->setEnabled(!browsing);
    BtnAnnulla->setEnabled(!browsing);
    BtnChiudi->setEnabled(browsing);
}

void TFormDlgPag::showRow()
{
    TDataSet* row = m_payments->dataSet();
    MDesMov->SetMLText(Field(row, "DESESTESA"));
    EdtData->SetText(Field(row, "DTAPAG"));
    EdtImpPag->SetAmount(AmountOf(row, "IMPPAG"));
    // Neighbouring rows can differ in FLMODIFICAB, so the button is judged again for the row just
    // shown.
    BtnModifica->setEnabled(m_mode != kInserimento && rowModifiable());
}

void TFormDlgPag::emptyEdits()
{
    MDesMov->SetMLText(QString());
    EdtData->SetText(QString());
    EdtImpPag->SetText(QString());
}

// Rereading can move the current row; m_loading keeps those moves from reaching the edits, so
// callers fill or empty them themselves.
void TFormDlgPag::refresh()
{
    m_loading = true;
    table::RefreshKeepingPosition(m_payments->dataSet());
    m_loading = false;
}

QStringList TFormDlgPag::noMovements()
{
    QStringList keys;
    for (int n = 0; n < 10; ++n)
        keys << QString();
    return keys;
}

void TFormDlgPag::BtnInserisciClick()
{
    if (m_mode != kRicerca)
        return;
    setMode(kInserimento);
    emptyEdits();
}

void TFormDlgPag::BtnModificaClick()
{
    // The button stays enabled in MODIFICA; a second press passes this test and reloads the row,
    // dropping what was typed.
    if (m_mode == kInserimento || !rowModifiable())
        return;
    setMode(kModifica);
    showRow();
}

void TFormDlgPag::BtnCancellaClick()
{
    if (m_mode != kModifica)
        return;
    if (ShowMsgDlg(windowTitle(), tr("Confermi la cancellazione ?"), IconDel, BtnSi | BtnNo) != ResultYes)
        return;
    QStringList args{Field(m_payments->dataSet(), "IDFATFIN"), L("E"), GetSessionCode()};
    if (!CallStoredFunction(proc(), kPackage, L("fnCFFatFinDel"), args))
        return;
    emptyEdits();
    refresh();
    // Comes after the refresh because setMode reads the row that is current now to decide on
    // BtnModifica.
    setMode(kRicerca);
}

void TFormDlgPag::BtnConfermaClick()
{
    if (m_mode == kRicerca)
        return;
    const QString date = BlankEmptyDate(EdtData->GetText());
    // A zero amount counts as missing, but a negative one passes.
    if (date.isEmpty() || EdtImpPag->GetAmount().isZero()) {
        ShowMsgDlg(windowTitle(), tr("Errore : campi obbligatori errati o non inseriti"), IconWarning, BtnOk);
        return;
    }
    TDMIva* iva = TDMIva::instance();
    // The currency is not typed here: it comes from the current row of CIFatture.
    const QString currency = Field(iva ? iva->CIFatture : nullptr, "CODDIVISA"), amount = EdtImpPag->GetText();
    const bool inserting = m_mode == kInserimento;
    QStringList args;
    if (!inserting)
        args << Field(m_payments->dataSet(), "IDFATFIN");
    // The arguments go by position. The shared part has 16 values: invoice, ten empty movement
    // keys, currency, amount, date, amount again, session. A modification puts the payment key in
    // front, making 17; an insertion adds "S" and the "?" slot at the end, making 18.
    args << m_idFatt << noMovements() << currency << amount << date << amount << GetSessionCode();
    if (inserting)
        args << L("S") << L("?");
    // a refused write keeps what was typed, in the same mode
    if (!CallStoredFunction(proc(), kPackage, inserting ? L("fnCFFatFinIns") : L("fnCFFatFinUpd"), args))
        return;
    // On insertion the last slot now holds the key of the new payment. On modification the key is
    // taken from the current row, which has to happen before the refresh can move it.
    const QString written = inserting ? args.constLast() : Field(m_payments->dataSet(), "IDFATFIN");
    refresh();
    if (!written.isEmpty() && hasRows())
        locateText(m_payments->dataSet(), L("IDFATFIN"), written);
    // showRow is called explicitly because the scroll handler was muted by the mode while the
    // written row was being located.
    setMode(kRicerca);
    showRow();
}

void TFormDlgPag::BtnAnnullaClick()
{
    if (m_mode == kRicerca)
        return;
    setMode(kRicerca);
    // The list was disabled during editing, so the current row is still the one left behind and
    // its values replace the typed ones.
    showRow();
}

void TFormDlgPag::openPayments()
{
    TDataSet* rows = m_payments->dataSet();
    if (auto* q = qobject_cast<TCVOraQuery*>(rows)) {
        // The query is closed first so that the new key takes effect on opening; the scrolls this
        // causes are muted, and showRow runs once at the end.
        m_loading = true;
        q->close();
        q->paramByName(L("IDFATT")).setValue(m_idFatt.toLongLong());
        q->open();
        if (!q->isEmpty())
            q->first();
        m_loading = false;
    }
    // the widths take once the columns are there
    DBGrid->SetColumns({L("DESESTESA"), L("DTAPAG"), L("IMPPAG")}, {40, 12, 14});
    setMode(kRicerca);
    showRow();
}

// The query outlives the dialog, so it is closed here and not left open on this invoice.
void TFormDlgPag::closePayments()
{
    if (TDataSet* rows = m_payments->dataSet())
        rows->close();
}

int TFormDlgPag::ShowForm(const QString& caption, const QString&, const QString&, const QString& idFatt)
{
    TFormDlgPag dialog(idFatt);
    dialog.setWindowTitle(caption);
    dialog.openPayments();
    dialog.run();
    dialog.closePayments();
    return 1;
}

} // namespace corvan::invoices
