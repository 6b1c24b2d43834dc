/*
 * Edits the coverage flag of a payment or collection order together with the list of provisional
 * entries behind it. Rows are inserted, changed and deleted at once through stored functions whose
 * names are built from the side, while the flag itself goes back to the caller of ShowForm(). The
 * dialog is either browsing (ModeRicerca) or editing one row, and updateControls() derives from
 * that mode, the tick and the presence of rows which controls are enabled. The action methods test
 * their button's enabled state before doing anything, so that method also decides what they may
 * do.
 */
#include "movements/FrmDlgFlagCopertura.h"

#include "base/MsgDlg.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/FormTable.h"
#include "core/table/GridColours.h"
#include "movements/DMGestGenerale.h"
#include "movements/SideData.h"
#include "values/Formats.h"
#include "values/TextHelpers.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvan::movements {

namespace {

QString L(const char* s) { return QString::fromLatin1(s); }
const QString kYes = QStringLiteral("S");

// When set, ShowForm() calls it in place of exec().
TFormDlgFlagCopertura::Driver g_driver;

} // namespace

// Any side other than "E" is treated as expenditure. The datasets belong to the side's data
// module, not to the dialog, and are set only when that module exists; the code that uses them
// therefore tests them for null.
TFormDlgFlagCopertura::Rows TFormDlgFlagCopertura::RowsOf(const QString& side)
{
    Rows r;
    TDMGestGenerale* dm = TDMGestGenerale::instance();
    r.proc = dm ? dm->Proc() : nullptr;
    if (side == QLatin1String("E")) {
        if (TRevenueSideData* data = RevenueSide()) {
            r.rows = data->CFRevProvvCopert;
            r.total = data->CFTotRevProvvCopert;
            r.source = data->DsRevProvvCopert;
        }
    } else if (TExpenditureSideData* data = ExpenditureSide()) {
        r.rows = data->CFMandProvvCopert;
        r.total = data->CFTotMandProvvCopert;
        r.source = data->DsMandProvvCopert;
    }
    return r;
}

// Returns the previous driver so that the caller can put it back afterwards.
TFormDlgFlagCopertura::Driver TFormDlgFlagCopertura::SetDriver(Driver driver)
{
    Driver old = std::move(g_driver);
    g_driver = std::move(driver);
    return old;
}

TFormDlgFlagCopertura::TFormDlgFlagCopertura(const QString& idOrder, const QString& side, const QString& flag, QWidget* parent)
    : QDialog(parent), m_idOrder(idOrder.trimmed()), m_side(side.trimmed().toUpper()), m_mode(table::ModeRicerca)
{
    setObjectName(QStringLiteral("FormDlgFlagCopertura"));
    // no title-bar buttons: the dialog is left by "Applica" or "Chiudi" only
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    resize(560, 420);
    m_rows = RowsOf(m_side);

    auto* outer = new QVBoxLayout(this);
    ChkCopertura = new QCheckBox(this);
    ChkCopertura->setObjectName(QStringLiteral("ChkCopertura"));
    ChkCopertura->setLayoutDirection(Qt::RightToLeft); // caption before the box
    // Only "S", in either case and with blanks around it, ticks the box.
    ChkCopertura->setChecked(flag.trimmed().toUpper() == kYes);
    auto* top = new QHBoxLayout;
    top->addWidget(ChkCopertura);
    top->addStretch(1);
    outer->addLayout(top);

    auto* edits = new QGridLayout;
    // Puts the caption in row 0 and its field in row 1 of the same column. The captions have no
    // member, so retranslateUi() finds them by the name given here.
    const auto label = [&](const char* name, QWidget* buddy, int column) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        l->setBuddy(buddy);
        edits->addWidget(l, 0, column);
        edits->addWidget(buddy, 1, column);
    };
    EdtNumProvvCopert = new controls::TCVEdit(this);
    EdtNumProvvCopert->setObjectName(QStringLiteral("EdtNumProvvCopert"));
    EdtNumProvvCopert->setMaxLength(9);
    EdtData = new controls::TCVDBDateTime(this);
    EdtData->setObjectName(QStringLiteral("EdtData"));
    EdtImporto = new controls::TCVCurrencyEdit(this);
    EdtImporto->setObjectName(QStringLiteral("EdtImporto"));
    label("LblNumProvvCopert", EdtNumProvvCopert, 0);
    label("LblData", EdtData, 1);
    label("LblImporto", EdtImporto, 2);
    outer->addLayout(edits);

    auto* body = new QHBoxLayout;
    auto* gridColumn = new QVBoxLayout;
    DBGridDett = new controls::TCVwwDBGrid(this);
    DBGridDett->setObjectName(QStringLiteral("DBGridDett"));
    table::ApplyGridColours(DBGridDett);
    gridColumn->addWidget(DBGridDett, 1);
    LblTotImporto = new QLabel(this);
    LblTotImporto->setObjectName(QStringLiteral("LblTotImporto"));
    LblTotImporto->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    gridColumn->addWidget(LblTotImporto);
    body->addLayout(gridColumn, 1);
    auto* rowButtons = new QVBoxLayout;
    const auto button = [&](const char* name, QBoxLayout* box) {
        auto* b = new QPushButton(this);
        b->setObjectName(QString::fromLatin1(name));
        // Keeps Enter in an edit field from pressing a button, which could store a row or close
        // the dialog.
        b->setAutoDefault(false);
        box->addWidget(b);
        return b;
    };
    btnInsDett = button("btnInsDett", rowButtons);
    BtnUpdDett = button("BtnUpdDett", rowButtons);
    btnDelDett = button("btnDelDett", rowButtons);
    BtnConfDett = button("BtnConfDett", rowButtons);
    BtnAnnDett = button("BtnAnnDett", rowButtons);
    rowButtons->addStretch(1);
    body->addLayout(rowButtons);
    outer->addLayout(body, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    BtnApplica = button("BtnApplica", bottom);
    BtnChiudi = button("BtnChiudi", bottom);
    outer->addLayout(bottom);
    retranslateUi();

    connect(btnInsDett, &QPushButton::clicked, this, [this] { Inserimento(); });
    connect(BtnUpdDett, &QPushButton::clicked, this, [this] { Modifica(); });
    connect(btnDelDett, &QPushButton::clicked, this, [this] { Cancella(); });
    connect(BtnConfDett, &QPushButton::clicked, this, [this] { Conferma(); });
    connect(BtnAnnDett, &QPushButton::clicked, this, [this] { Annulla(); });
    // Connected to clicked, not toggled: setChecked() does not emit clicked, so CoperturaClicked()
    // can restore the tick without calling itself again.
    connect(ChkCopertura, &QCheckBox::clicked, this, [this] { CoperturaClicked(); });
    // The result code is what ShowForm() goes by: 1 returns the flag as ticked, 2 leaves the
    // caller's flag alone unless the rows were deleted.
    connect(BtnApplica, &QPushButton::clicked, this, [this] { done(1); });
    connect(BtnChiudi, &QPushButton::clicked, this, [this] { done(2); });
    updateControls();
}

void TFormDlgFlagCopertura::retranslateUi()
{
    setWindowTitle(tr("Gestione ordinativo a copertura"));
    ChkCopertura->setText(m_side == QLatin1String("E") ? tr("Reversale a copertura  :") : tr("Mandato a copertura  :"));
    findChild<QLabel*>(QStringLiteral("LblNumProvvCopert"))->setText(tr("N° "));
    findChild<QLabel*>(QStringLiteral("LblData"))->setText(tr("Data"));
    findChild<QLabel*>(QStringLiteral("LblImporto"))->setText(tr("Importo"));
    btnInsDett->setText(tr("Inserimento"));
    BtnUpdDett->setText(tr("Modifica"));
    btnDelDett->setText(tr("Cancella"));
    BtnConfDett->setText(tr("Conferma"));
    BtnAnnDett->setText(tr("Annulla"));
    BtnApplica->setText(tr("Applica"));
    BtnChiudi->setText(tr("Chiudi"));
    // Column titles can be set only once the fields exist. The call from the constructor may come
    // too early for that, so load() calls this method again after opening the rows.
    if (m_rows.rows && m_rows.rows->active()) {
        const struct { const char* field; const char* title; } titles[] = {
            {"NUMPROVVCOPERT", QT_TR_NOOP("Num. Provvisorio")}, {"DATA", QT_TR_NOOP("Data")}, {"IMPORTO", QT_TR_NOOP("Importo")}};
        for (const auto& t : titles)
            if (TField* f = m_rows.rows->findField(L(t.field)))
                f->setDisplayLabel(tr(t.title));
    }
}

void TFormDlgFlagCopertura::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

void TFormDlgFlagCopertura::showEvent(QShowEvent* event)
{
    load();
    QDialog::showEvent(event);
}

// Runs once per dialog: ShowForm() calls it before the dialog appears and showEvent() calls it
// again, when m_opened turns it into a no-op.
void TFormDlgFlagCopertura::load()
{
    if (m_opened)
        return;
    m_opened = true;
    if (m_rows.rows) {
        // The column types are set before opening. A dataset that is already open is used as it
        // stands, without a reload.
        if (!m_rows.rows->active()) {
            m_rows.rows->setColumnType(L("DATA"), FieldType::Date);
            m_rows.rows->setColumnType(L("IMPORTO"), FieldType::Amount);
            m_rows.rows->open();
        }
        DBGridDett->SetDataSource(m_rows.source);
        DBGridDett->SetColumns({L("NUMPROVVCOPERT"), L("DATA"), L("IMPORTO")});
    }
    retranslateUi();
    setMode(table::ModeRicerca);
    computeFooter();
}

QString TFormDlgFlagCopertura::package() const
{
    return m_side == QLatin1String("E") ? QStringLiteral("pkGestEntrateRev") : QStringLiteral("pkGestSpeseMand");
}
// Middle part of the stored function names: with the suffix Ins the expenditure side calls
// fnCFMandProvvCopertIns, and Upd, Del and DelAll work the same way.
QString TFormDlgFlagCopertura::entity() const
{
    return m_side == QLatin1String("E") ? QStringLiteral("CFRevProvvCopert") : QStringLiteral("CFMandProvvCopert");
}
QString TFormDlgFlagCopertura::keyField() const
{
    return m_side == QLatin1String("E") ? QStringLiteral("IDREV") : QStringLiteral("IDMAND");
}

// Guards the reading of fields from the current row; it also covers a side without a dataset.
bool TFormDlgFlagCopertura::hasRows() const { return m_rows.rows && m_rows.rows->active() && !m_rows.rows->isEmpty(); }

// Changes of mode go through here so that the controls never lag behind m_mode.
void TFormDlgFlagCopertura::setMode(const QString& mode)
{
    m_mode = mode;
    updateControls();
}

// While browsing with the box ticked and one row present, insert, change, apply and close are
// enabled. After Modifica() these are off, and the edits, delete, confirm and cancel are on. Call
// it again whenever the mode, the tick or the number of rows changes.
void TFormDlgFlagCopertura::updateControls()
{
    const bool ticked = ChkCopertura->isChecked();
    const bool browsing = m_mode == table::ModeRicerca;
    for (QWidget* w : std::initializer_list<QWidget*>{EdtNumProvvCopert, EdtData, EdtImporto})
        w->setEnabled(!browsing && ticked);
    btnInsDett->setEnabled(browsing && ticked);
    BtnUpdDett->setEnabled(browsing && hasRows() && ticked);
    btnDelDett->setEnabled(m_mode == table::ModeModifica && ticked);
    BtnConfDett->setEnabled(!browsing && ticked);
    BtnAnnDett->setEnabled(!browsing && ticked);
    // Locked during an edit so that the user cannot move to another row: Conferma() and Cancella()
    // take the key from the current one.
    DBGridDett->setEnabled(browsing);
    ChkCopertura->setEnabled(browsing);
    // These two lines read the state of the confirm and cancel buttons, so they have to stay after
    // the lines that set it.
    BtnApplica->setEnabled(!BtnConfDett->isEnabled());
    BtnChiudi->setEnabled(!BtnAnnDett->isEnabled());
}

void TFormDlgFlagCopertura::clearEdits()
{
    EdtNumProvvCopert->SetText(QString());
    EdtData->SetText(QString());
    EdtImporto->SetText(QString());
}

// The total is a separate query, closed and reopened to read the sum again after a change. Without
// rows it is not run and the footer shows zero.
void TFormDlgFlagCopertura::computeFooter()
{
    Amount total;
    if (hasRows() && m_rows.total) {
        m_rows.total->close();
        m_rows.total->open();
        // the sum comes in cents, as every amount of the schema
        if (!m_rows.total->isEmpty() && m_rows.total->fieldCount() > 0)
            total = Amount::fromCents(m_rows.total->fieldAt(0)->asInteger());
    }
    LblTotImporto->setText(FormatCurrency(total));
}

void TFormDlgFlagCopertura::Inserimento()
{
    if (!btnInsDett->isEnabled())
        return;
    setMode(table::ModeInserimento);
    clearEdits();
}

// The enabled button implies that a row exists, so the fields can be read without a further test.
void TFormDlgFlagCopertura::Modifica()
{
    if (!BtnUpdDett->isEnabled())
        return;
    setMode(table::ModeModifica);
    EdtNumProvvCopert->SetText(m_rows.rows->fieldByName(L("NUMPROVVCOPERT"))->asString());
    EdtData->SetDate(m_rows.rows->fieldByName(L("DATA"))->asDate());
    EdtImporto->SetAmount(m_rows.rows->fieldByName(L("IMPORTO"))->asAmount());
}

// Returns true only when the row was stored. After a failed check or call the mode does not
// change, so the typed values stay in the edits and can be corrected.
bool TFormDlgFlagCopertura::Conferma()
{
    if (!BtnConfDett->isEnabled())
        return false;
    const QString number = EdtNumProvvCopert->GetText().trimmed();
    // The number and a non-zero amount are mandatory; an amount left at zero counts as not
    // entered.
    if (number.isEmpty() || EdtImporto->GetAmount().isZero()) {
        ShowMsgDlg(windowTitle(), tr("Errore : campi obbligatori errati o non inseriti"), IconWarning, BtnOk);
        return false;
    }
    const QString date = BlankEmptyDate(EdtData->GetText());
    const QString amount = EdtImporto->GetText();
    QStringList args;
    bool ok = false;
    if (m_mode == table::ModeModifica) {
        // An existing row is identified by the order's key and NUMPROGR, both read from the
        // current row. A new one takes the order from m_idOrder and adds a "?" output slot, whose
        // value is not used here.
        args = QStringList{m_rows.rows->fieldByName(keyField())->asString(), m_rows.rows->fieldByName(L("NUMPROGR"))->asString(),
                           number, date, amount, GetSessionCode()};
        ok = CallStoredFunction(m_rows.proc, package(), QStringLiteral("fn%1Upd").arg(entity()), args);
    } else {
        args = QStringList{m_idOrder, number, date, amount, GetSessionCode(), L("?")};
        ok = CallStoredFunction(m_rows.proc, package(), QStringLiteral("fn%1Ins").arg(entity()), args);
    }
    if (!ok)
        return false;
    setMode(table::ModeRicerca);
    table::RefreshKeepingPosition(m_rows.rows);
    computeFooter();
    // Needed although setMode() has just done it, because the refresh may change whether there are
    // rows. After the first insertion setMode() still sees an empty list and leaves the change
    // button off; this call turns it on.
    updateControls();
    return true;
}

// Nothing was sent to the database during the edit, so a return to browsing is enough. The typed
// texts stay until the next insertion clears them or the next change overwrites them.
void TFormDlgFlagCopertura::Annulla()
{
    if (BtnAnnDett->isEnabled())
        setMode(table::ModeRicerca);
}

// Works only in ModeModifica, so a row has to be opened with Modifica() before it can be deleted.
// A refused question leaves that edit open.
bool TFormDlgFlagCopertura::Cancella()
{
    if (!btnDelDett->isEnabled())
        return false;
    if (ShowMsgDlg(windowTitle(), tr("Confermi la cancellazione ?"), IconDel, BtnSi | BtnNo) != ResultYes)
        return false;
    QStringList args{m_rows.rows->fieldByName(keyField())->asString(), m_rows.rows->fieldByName(L("NUMPROGR"))->asString(),
                     GetSessionCode()};
    if (!CallStoredFunction(m_rows.proc, package(), QStringLiteral("fn%1Del").arg(entity()), args))
        return false;
    setMode(table::ModeRicerca);
    clearEdits();
    table::RefreshKeepingPosition(m_rows.rows);
    computeFooter();
    // When the last row has gone, this second call disables the change button, which setMode() had
    // enabled from the old list.
    updateControls();
    return true;
}

// The box has already changed when this runs, so unticked means that the user has just removed the
// tick. Ticking it, or unticking it with no rows, touches no data and only updates the controls.
void TFormDlgFlagCopertura::CoperturaClicked()
{
    if (!ChkCopertura->isChecked() && hasRows()) {
        const int answer = ShowMsgDlg(windowTitle(),
            tr("La rimozione del flag comporta la cancellazione di tutti i dettagli.Si è sicuri di procedere?"), IconDel, BtnSi | BtnNo);
        if (answer != ResultYes) {
            ChkCopertura->setChecked(true);
        } else {
            // The order's key comes from the current row, and one call deletes the rows of the
            // whole order.
            QStringList args{m_rows.rows->fieldByName(keyField())->asString(), GetSessionCode()};
            if (CallStoredFunction(m_rows.proc, package(), QStringLiteral("fn%1DelAll").arg(entity()), args)) {
                // The deletion is already stored and closing the dialog does not undo it, so
                // ShowForm() has to know of it whatever the result.
                m_rowsDeleted = true;
                table::RefreshKeepingPosition(m_rows.rows);
                computeFooter();
                clearEdits();
            } else {
                // the rows are still there: so is the flag
                ChkCopertura->setChecked(true);
            }
        }
    }
    updateControls();
}

// QDialog calls this for the Esc key. During an edit it does nothing, because the close button is
// disabled; otherwise it ends with 2, the same result as that button.
void TFormDlgFlagCopertura::reject()
{
    if (BtnChiudi->isEnabled())
        done(2);
}

int TFormDlgFlagCopertura::ShowForm(const QString& idOrder, const QString& side, QString& flag)
{
    TFormDlgFlagCopertura dialog(idOrder, side, flag);
    // Called here because a driver may work on the dialog without showing it, and showEvent()
    // would then not load the rows.
    dialog.load();
    const int result = g_driver ? g_driver(dialog) : dialog.exec();
    if (result == 1)
        flag = dialog.ChkCopertura->isChecked() ? kYes : QStringLiteral("N");
    else if (dialog.m_rowsDeleted && !dialog.ChkCopertura->isChecked())
        flag = QStringLiteral("N");
    return result;
}

} // namespace corvan::movements
