/*
 * Shows the figures of one order with its movements, and lets the user insert, change or delete
 * one movement at a time. A single mode string governs it: browsing follows the grid, while
 * inserting and changing freeze the grid and open the three entry fields. A change begins by
 * taking a lock through a stored function, and a successful confirm or delete, a cancel or a close
 * ends it. Writes go through stored functions named from the CashFormKind; after a success both
 * borrowed queries are refreshed, the mode returns to browsing and the fields are reloaded, in
 * that order.
 */
#include "treasury/FrmDlgMovCassa.h"

#include "values/Formats.h"
#include "base/MsgDlg.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVMemo.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/DataSetModel.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/main/FrmDMMain.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/FormTable.h"
#include "core/table/GridColours.h"
#include "treasury/CashSupport.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvan::treasury {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }
// Shared by the dialogs of this class in the whole process; while it is empty, Run uses the modal
// loop.
TFormDlgMovCassa::Driver g_driver;

QLineEdit* ReadOnly(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(L(name));
    e->setReadOnly(true);
    return e;
}

controls::TCVCurrencyEdit* ReadOnlyAmount(QWidget* parent, const char* name)
{
    auto* e = new controls::TCVCurrencyEdit(parent);
    e->setObjectName(L(name));
    e->SetShowAsLabel(true);
    e->setReadOnly(true);
    return e;
}

} // namespace

// Hands back the driver that was installed, so a caller can put it back when it has finished.
TFormDlgMovCassa::Driver TFormDlgMovCassa::SetDriver(Driver driver)
{
    Driver old = std::move(g_driver);
    g_driver = std::move(driver);
    return old;
}

// The dialog keeps `kind` by reference and both queries as plain pointers, so all three must
// outlive it. The controls are built first, since CaricaCampi and ImpostaModo at the end write to
// them.
TFormDlgMovCassa::TFormDlgMovCassa(const CashFormKind& kind, TCVOraQuery* details, TCVOraQuery* movements, const QVariant& id,
                                   const QVariant& num, const QString& paid, const table::TRights& rights, QWidget* parent)
    : QDialog(parent), m_kind(kind), m_details(details), m_movements(movements), m_id(id), m_num(num), m_rights(rights)
{
    setObjectName(L(kind.dialogName));
    auto* root = new QVBoxLayout(this);

    auto* order = new QGroupBox(this);
    order->setObjectName(L("GBOrdine"));
    SetTrCaptionIn(order, kind.context, kind.orderBox);
    auto* g = new QGridLayout(order);
    // The caption takes column c and the control column c + 1: row(0, 2, ...) puts the label in
    // column 2 and the edit in column 3. The context is passed in because some captions belong to
    // the kind and others to this dialog.
    const auto row = [&](int r, int c, const char* context, const char* caption, QWidget* w) {
        auto* label = TrCaptionIn(new QLabel(order), caption, context);
        label->setBuddy(w);
        g->addWidget(label, r, c);
        g->addWidget(w, r, c + 1);
    };
    EdtNumero = ReadOnly(order, "EdtNumero");
    EdtData = ReadOnly(order, "EdtData");
    EdtDistinta = ReadOnly(order, "EdtDistinta");
    EdtDataDistinta = ReadOnly(order, "EdtDataDistinta");
    EdtSoggetto = ReadOnly(order, "EdtSoggetto");
    EdtImporto = ReadOnlyAmount(order, "EdtImporto");
    EdtFatto = ReadOnlyAmount(order, "EdtFatto");
    row(0, 0, kind.context, kind.numberLabel, EdtNumero);
    row(0, 2, "corvan::treasury::TFormDlgMovCassa", QT_TR_NOOP("Data"), EdtData);
    row(1, 0, kind.context, kind.listLabel, EdtDistinta);
    row(1, 2, "corvan::treasury::TFormDlgMovCassa", QT_TR_NOOP("del "), EdtDataDistinta);
    row(2, 0, kind.context, kind.partyLabel, EdtSoggetto);
    // Adding the edit a second time moves it from the single cell given by row() to a span over
    // columns 1 to 3.
    g->addWidget(EdtSoggetto, 2, 1, 1, 3);
    row(3, 0, "corvan::treasury::TFormDlgMovCassa", QT_TR_NOOP("Importo"), EdtImporto);
    row(3, 2, kind.context, kind.doneLabel, EdtFatto);
    root->addWidget(order);

    DBGridMov = new controls::TCVwwDBGrid(this);
    DBGridMov->setObjectName(L("DBGridMov"));
    DBGridMov->TitleSort = false;
    DBGridMov->SetDataSource(new TDataSource(m_movements, this));
    QStringList columns;
    QHash<QString, QByteArray> titles;
    for (const CashColumn& c : kind.single) {
        columns << L(c.field);
        titles.insert(L(c.field), QByteArray(c.title));
    }
    DBGridMov->SetColumns(columns);
    DBGridMov->Model()->setColumnTitles(titles);
    table::ApplyGridColours(DBGridMov);
    root->addWidget(DBGridMov, 1);
    LblTotale = new QLabel(this);
    LblTotale->setObjectName(L("LblTotale"));
    LblTotale->setAlignment(Qt::AlignRight);
    root->addWidget(LblTotale);

    auto* movement = new QGroupBox(this);
    movement->setObjectName(L("GBMovimento"));
    SetTrCaptionIn(movement, kind.context, kind.movementBox);
    auto* m = new QGridLayout(movement);
    DtpData = new controls::TCVDBDateTime(movement);
    DtpData->setObjectName(L("DtpData"));
    DtpData->SetMandatory(true);
    EdtDaFare = new controls::TCVCurrencyEdit(movement);
    EdtDaFare->setObjectName(L("EdtDaFare"));
    EdtDaFare->SetMandatory(true);
    MemoOggetto = new controls::TCVMemo(movement);
    MemoOggetto->setObjectName(L("MemoOggetto"));
    MemoOggetto->SetMultiLanguage(true);
    MemoOggetto->setMaximumHeight(60);
    auto* dateLabel = TrCaption(new QLabel(movement), QT_TR_NOOP("Data "), tr);
    dateLabel->setBuddy(DtpData);
    auto* amountLabel = TrCaptionIn(new QLabel(movement), kind.toDoLabel, kind.context);
    amountLabel->setBuddy(EdtDaFare);
    auto* objectLabel = TrCaption(new QLabel(movement), QT_TR_NOOP("Oggetto"), tr);
    objectLabel->setBuddy(MemoOggetto);
    m->addWidget(dateLabel, 0, 0);
    m->addWidget(DtpData, 0, 1);
    m->addWidget(amountLabel, 0, 2);
    m->addWidget(EdtDaFare, 0, 3);
    m->addWidget(objectLabel, 1, 0);
    m->addWidget(MemoOggetto, 1, 1, 1, 3);
    root->addWidget(movement);

    auto* buttons = new QHBoxLayout;
    const auto button = [&](QPushButton*& b, const char* name, const char* caption) {
        b = TrCaption(new QPushButton(this), caption, tr);
        b->setObjectName(L(name));
        // Push buttons in a QDialog are auto-default on their own, so without this Enter in an
        // edit could press one of them.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    };
    button(BtnModifica, "BtnModifica", QT_TR_NOOP("Modifica"));
    button(BtnInserimento, "BtnInserimento", QT_TR_NOOP("Inserimento"));
    button(BtnCancella, "BtnCancella", QT_TR_NOOP("Cancella"));
    buttons->addStretch(1);
    button(BtnAnnulla, "BtnAnnulla", QT_TR_NOOP("Annulla"));
    button(BtnConferma, "BtnConferma", QT_TR_NOOP("Conferma"));
    root->addLayout(buttons);

    connect(BtnModifica, &QPushButton::clicked, this, [this] { Modifica(); });
    connect(BtnInserimento, &QPushButton::clicked, this, [this] { Inserimento(); });
    connect(BtnCancella, &QPushButton::clicked, this, [this] { Cancella(); });
    connect(BtnAnnulla, &QPushButton::clicked, this, [this] { Annulla(); });
    connect(BtnConferma, &QPushButton::clicked, this, [this] { Conferma(); });
    // A cursor move must not reload the fields while a movement is being written, or the typed
    // values would be lost. The refreshes in Conferma and Cancella run before the mode returns to
    // browsing, so they are ignored here too.
    connect(DBGridMov->DataSource(), &TDataSource::scrolled, this, [this] {
        if (m_mode == table::ModeRicerca)
            CaricaCampi();
    });
    connect(DBGridMov->DataSource(), &TDataSource::dataChanged, this, [this] { showTotal(); });

    forms::ApplySessionLanguage(this);
    retranslateUi();
    CaricaCampi();
    // CaricaCampi has just filled EdtFatto from the detail query, so the caller's figure has to be
    // set after it.
    EdtFatto->SetText(paid);
    ImpostaModo(table::ModeRicerca);
    resize(640, 520);
}

TFormDlgMovCassa::~TFormDlgMovCassa() = default;

void TFormDlgMovCassa::ShowForm(const CashFormKind& kind, TCVOraQuery* details, TCVOraQuery* movements, const QVariant& id, const QVariant& num,
                                const QString& paid, const table::TRights& rights, QWidget* parent)
{
    TFormDlgMovCassa dialog(kind, details, movements, id, num, paid, rights, parent);
    dialog.Run();
}

// With a driver no event loop runs, so done is called by hand: a lock still held is released just
// as when the modal loop ends.
int TFormDlgMovCassa::Run()
{
    if (g_driver) {
        const int r = g_driver(*this);
        done(r);
        return r;
    }
    return exec();
}

// Strings held in the kind are translated in the kind's own context, whereas tr would search the
// one of this class.
QString TFormDlgMovCassa::text(const char* source) const { return QCoreApplication::translate(m_kind.context, source); }

// A null, closed or empty query, an unknown field and a NULL value all give the empty text, so
// callers fill the controls without checking first.
QString TFormDlgMovCassa::field(TCVOraQuery* q, const char* name) const
{
    const TField* f = q && q->active() && !q->isEmpty() ? q->findField(L(name)) : nullptr;
    return f && !f->isNull() ? f->asString() : QString();
}

bool TFormDlgMovCassa::hasMovements() const { return m_movements->active() && !m_movements->isEmpty(); }

// Reads the keys from the row under the cursor at the time of the call. Lock, release, update and
// delete all start with these three in this order, so the cursor must stay on the locked row until
// the lock has ended.
QStringList TFormDlgMovCassa::movementKeys() const
{
    return {field(m_movements, m_kind.movementKey), field(m_movements, m_kind.key), field(m_movements, m_kind.num)};
}

void TFormDlgMovCassa::showTotal() { LblTotale->setText(FormatCurrency(SumAmount(m_movements, m_kind.amount))); }

// Derives the state of the controls from the mode and the rights. Deletion is offered in change
// mode only, so it acts on a row already locked: the user presses BtnModifica first and
// BtnCancella after.
void TFormDlgMovCassa::ImpostaModo(const QString& mode)
{
    m_mode = mode;
    const bool browsing = mode == table::ModeRicerca;
    for (QWidget* w : std::initializer_list<QWidget*>{DtpData, EdtDaFare, MemoOggetto})
        w->setEnabled(!browsing);
    // the grid stays on the movement being written
    DBGridMov->setEnabled(browsing);
    BtnModifica->setEnabled(browsing && hasMovements() && m_rights.modify);
    BtnInserimento->setEnabled(browsing && m_rights.insert);
    BtnCancella->setEnabled(mode == table::ModeModifica && m_rights.del);
    BtnAnnulla->setEnabled(!browsing);
    BtnConferma->setEnabled(!browsing);
    showTotal();
}

// With no current movement the three entry fields come out blank, while the order's figures still
// come from the detail query.
void TFormDlgMovCassa::CaricaCampi()
{
    EdtNumero->setText(field(m_details, m_kind.number));
    EdtData->setText(field(m_details, m_kind.orderDate));
    EdtDistinta->setText(field(m_details, "NUMDISTINTA"));
    EdtDataDistinta->setText(field(m_details, "DTADISTINTA"));
    EdtSoggetto->setText(field(m_details, "DENOMINAZ"));
    EdtImporto->SetText(field(m_details, m_kind.detailAmount));
    EdtFatto->SetText(field(m_details, m_kind.amount));
    DtpData->SetText(field(m_movements, m_kind.date));
    EdtDaFare->SetText(field(m_movements, m_kind.amount));
    MemoOggetto->SetMLText(field(m_movements, "OGGETTO"));
}

// Nothing is locked or written here; the movement reaches the database only through Conferma.
void TFormDlgMovCassa::Inserimento()
{
    if (!m_rights.insert) {
        ShowMsgDlg(windowTitle(), tr("Operazione non consentita dai diritti dell'utente."), IconWarning, BtnOk);
        return;
    }
    DtpData->SetDate(CurrentWorkDate());
    EdtDaFare->SetText(QString());
    MemoOggetto->SetMLText(QString());
    ImpostaModo(table::ModeInserimento);
}

// Takes the lock on the current row before any field opens; false means that the mode has not
// changed.
bool TFormDlgMovCassa::Modifica()
{
    if (!m_rights.modify) {
        ShowMsgDlg(windowTitle(), tr("Operazione non consentita dai diritti dell'utente."), IconWarning, BtnOk);
        return false;
    }
    const QString stamp = field(m_movements, "TMSLOCK");
    // a lock is never asked with an empty stamp
    if (m_mode != table::ModeRicerca || !hasMovements() || stamp.isEmpty())
        return false;
    QStringList args = movementKeys();
    // The stamp sent is the one read with the row, not a fresh one. The closing "?" holds the
    // place of a value the call gives back; here only success or failure is used.
    args << GetSessionCode() << stamp << L("?");
    // The kind's entity completes the name: an entity Abc would call fnAbcRLkDph. The Rls, Upd,
    // Del and Ins names are built in the same way.
    if (!CallStoredFunction(TreasuryProc(), L(m_kind.package), L("fn%1RLkDph").arg(L(m_kind.entity)), args))
        return false;
    ImpostaModo(table::ModeModifica);
    CaricaCampi();
    return true;
}

// Works under the lock taken by Modifica. A "no" or a failed call leaves the change mode as it
// was, so Annulla can still release the lock.
bool TFormDlgMovCassa::Cancella()
{
    if (m_mode != table::ModeModifica)
        return false;
    if (!m_rights.del) {
        ShowMsgDlg(windowTitle(), tr("Operazione non consentita dai diritti dell'utente."), IconWarning, BtnOk);
        return false;
    }
    if (ShowMsgDlg(windowTitle(), tr("Confermi la cancellazione ?"), IconDel, BtnSi | BtnNo) != ResultYes)
        return false;
    QStringList args = movementKeys();
    args << GetSessionCode();
    if (!CallStoredFunction(TreasuryProc(), L(m_kind.package), L("fn%1Del").arg(L(m_kind.entity)), args))
        return false;
    // what the detail shows as recorded changed too
    table::RefreshKeepingPosition(m_details);
    table::RefreshKeepingPosition(m_movements);
    // The deleted row needs no release, so the mode is set directly instead of through Annulla,
    // and done then finds nothing to give back.
    ImpostaModo(table::ModeRicerca);
    CaricaCampi();
    return true;
}

// An insertion holds no lock and ends without a call. The result of the release is not checked:
// the dialog returns to browsing either way.
void TFormDlgMovCassa::Annulla()
{
    if (m_mode == table::ModeModifica) {
        QStringList args = movementKeys();
        args << GetSessionCode();
        CallStoredFunction(TreasuryProc(), L(m_kind.package), L("fn%1Rls").arg(L(m_kind.entity)), args);
    }
    ImpostaModo(table::ModeRicerca);
}

// The date comes first, with the kind's own message: today passes, tomorrow does not. A missing
// date and an amount of zero or less share the second message, so one cent is the smallest amount
// accepted.
bool TFormDlgMovCassa::ControllaDati()
{
    const QDate date = DtpData->Date();
    if (date.isValid() && date > QDate::currentDate()) {
        ShowMsgDlg(windowTitle(), text(m_kind.futureDate), IconInfo, BtnOk);
        return false;
    }
    if (!date.isValid() || EdtDaFare->GetAmount().cents() <= 0) {
        ShowMsgDlg(windowTitle(), tr("Dati obbligatori non inseriti o errati."), IconInfo, BtnOk);
        return false;
    }
    return true;
}

bool TFormDlgMovCassa::Conferma()
{
    if (m_mode == table::ModeRicerca || !ControllaDati())
        return false;
    const QString date = DtpData->GetText(), amount = EdtDaFare->GetText(), object = MemoOggetto->GetMLText().trimmed();
    QStringList args;
    QString function;
    if (m_mode == table::ModeModifica) {
        // An update names the movement by the keys of its row, while an insertion names the detail
        // by the m_id and m_num given to the constructor, as no movement exists yet. Arguments go
        // by position, so their order must match the function.
        args = movementKeys();
        args << date << amount << object << GetSessionCode();
        function = L("fn%1Upd").arg(L(m_kind.entity));
    } else {
        args = QStringList{m_id.toString(), m_num.toString(), date, amount, object, GetSessionCode(), L("S")};
        function = L("fn%1Ins").arg(L(m_kind.entity));
    }
    // a refused write keeps what was typed and the mode
    if (!CallStoredFunction(TreasuryProc(), L(m_kind.package), function, args))
        return false;
    table::RefreshKeepingPosition(m_details);
    table::RefreshKeepingPosition(m_movements);
    ImpostaModo(table::ModeRicerca);
    CaricaCampi();
    return true;
}

// accept, reject and the window's close button all end up here in a QDialog. Annulla sets the
// browsing mode, so a second call does not release twice.
void TFormDlgMovCassa::done(int result)
{
    // closing is "Annulla": the lock taken goes back
    if (m_mode == table::ModeModifica)
        Annulla();
    QDialog::done(result);
}

void TFormDlgMovCassa::retranslateUi()
{
    RetranslateCaptions(this);
    // The title comes from the kind and is not among the captions handled above, so it is set
    // separately.
    setWindowTitle(text(m_kind.dialogCaption));
}

void TFormDlgMovCassa::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

} // namespace corvan::treasury
