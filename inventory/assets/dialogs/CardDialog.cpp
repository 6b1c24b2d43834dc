/*
 * Runs the modal dialogs opened from an asset card and maps an asset kind to its table, owner
 * column and owner arguments. A derived dialog builds its layout with openForm() and the row
 * helpers, ends it with finishLayout(), and names its row with setRow() if it relies on saveRow()
 * or the default release(). run() then shows it. Conferma() goes through check() and save() to
 * stored functions named after the row's entity, while the ways of closing share m_releasing,
 * which decides when the row's lock is given back. m_closing marks a close already dealt with, so
 * that done() does not release a second time.
 */
#include "inventory/assets/dialogs/CardDialog.h"

#include "base/MsgDlg.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/table/DialogHelpers.h"
#include "inventory/assets/FrmDMInventario.h"
#include "inventory/assets/FrmDMPatrimonio.h"
#include "movements/DMGestGenerale.h"

#include <QDate>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>
#include <utility>

namespace corvan::inventory::dialogs {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

// While this is set, run() calls it instead of entering the modal loop.
TCardDialog::Driver g_driver;

struct KindRow {
    int kind;
    const char* column;
    const char* table;
};
// in the order of the owner arguments
const KindRow kKinds[] = { { KindBuilding, "IDFABBRICATO", "PIFABBRICATI" }, { KindLand, "IDTERRENO", "PITERRENI" },
    { KindPublicWork, "IDOPERAPUBBL", "PIOPEREPUBBL" }, { KindRoad, "IDRETEVIARIA", "PIRETEVIARIA" },
    { KindMovable, "IDBENEMOBILE", "PIBENIMOBILI" } };

const KindRow* RowOf(int kind)
{
    // A kind with no entry, such as 3, gives null, which the callers turn into an empty name or
    // date.
    for (const KindRow& r : kKinds)
        if (r.kind == kind)
            return &r;
    return nullptr;
}

// The first value of a query with the asset key bound, null when it fails (a table not in this schema).
QVariant FirstValue(TCVOraSession* session, const QString& sql, const QString& key)
{
    if (!session)
        return {};
    QSqlQuery q(session->database());
    if (!q.prepare(sql))
        return {};
    // The key is bound as a number, so text that is not a number is bound as 0.
    q.addBindValue(key.trimmed().toLongLong());
    if (!q.exec() || !q.next())
        return {};
    return q.value(0);
}

} // namespace

QString OwnerColumn(int kind)
{
    const KindRow* r = RowOf(kind);
    return r ? L(r->column) : QString();
}

QString AssetTable(int kind)
{
    const KindRow* r = RowOf(kind);
    return r ? L(r->table) : QString();
}

QStringList OwnerArguments(int kind, const QString& key)
{
    QStringList out;
    // A road with key " 12 " gives "", "", "", "12", "". A kind outside the table gives five empty
    // strings, so the number of arguments never changes.
    for (const KindRow& r : kKinds)
        out << (r.kind == kind ? key.trimmed() : QString());
    return out;
}

QStringList InsuranceOwnerArguments(int kind, const QString& key)
{
    // Land and roads have no slot here and give three empty strings.
    return { kind == KindBuilding ? key.trimmed() : QString(), kind == KindPublicWork ? key.trimmed() : QString(),
        kind == KindMovable ? key.trimmed() : QString() };
}

QString NextStartDate(TCVOraSession* session, const QString& table, int kind, const QString& key)
{
    const KindRow* r = RowOf(kind);
    if (!r || key.trimmed().isEmpty())
        return {};
    // the names come from the kinds' table above, never from input
    const QVariant latest = FirstValue(session, L("SELECT MAX(DTAFINE) FROM %1 WHERE %2 = ?").arg(table, L(r->column)), key);
    // MAX gives one row even when the asset has no periods, and its null value does not parse as a
    // date, so the origin date below is tried. Rows without an end date do not count in MAX. The
    // first ten characters drop the time: "2023-12-31T00:00:00" is read as 2023-12-31 and gives
    // "01/01/2024".
    if (const QDate end = QDate::fromString(latest.toString().left(10), Qt::ISODate); end.isValid())
        return end.addDays(1).toString(L("dd/MM/yyyy"));
    const QVariant origin = FirstValue(session, L("SELECT DTAPROVEN FROM %1 WHERE %2 = ?").arg(L(r->table), L(r->column)), key);
    const QDate day = QDate::fromString(origin.toString().left(10), Qt::ISODate);
    // The origin date is used as it stands, with no day added, because no earlier period ends on
    // it.
    return day.isValid() ? day.toString(L("dd/MM/yyyy")) : QString();
}

void FollowDateColour(controls::TCVDBDateTime* date) { date->SetMandatory(true); }

std::unique_ptr<TDMPatrimonio> OwnPatrimonio()
{
    // The caller keeps the result for as long as it uses the module. A null result means that
    // somebody else owns the open one, which must not be deleted here. The inventory module must
    // already exist, since its session is used.
    if (TDMPatrimonio::instance())
        return nullptr;
    return std::make_unique<TDMPatrimonio>(TDMInventario::instance()->Session());
}

void RetitleRadio(controls::TCVRadioGroup* group, const QStringList& captions)
{
    // The value is read before the items are replaced and set again afterwards, so the choice does
    // not depend on what SetItems() does to it.
    const QString value = group->GetValue();
    group->SetItems(captions);
    group->SetValue(value);
}

TCardDialog::Driver TCardDialog::SetDriver(Driver driver)
{
    // The previous driver is handed back, so a caller can restore it when it has finished.
    return std::exchange(g_driver, std::move(driver));
}

TCardDialog::TCardDialog(const char* objectName, const QString& mode, const QString& key, int kind, QWidget* parent)
    : QDialog(parent), m_mode(mode), m_key(key.trimmed()), m_kind(kind)
{
    setObjectName(L(objectName));
}

// Any mode other than "MODIFICA" counts as an insertion.
bool TCardDialog::Editing() const { return m_mode == QLatin1String("MODIFICA"); }

TCardDialog::CardForm TCardDialog::openForm(const char* title, const char* groupCaption, TrFunction tr)
{
    TrCaption(this, title, tr, CaptionRole::WindowTitle);
    auto* top = new QVBoxLayout(this);
    auto* group = TrCaption(new QGroupBox(this), groupCaption, tr);
    // The group is not yet in the top layout: actGroup() adds it, or else the dialog has to.
    return { top, group, new QFormLayout(group) };
}

controls::TCVMemo* TCardDialog::memoRow(const CardForm& card, const char* name, const char* caption, int height, TrFunction tr)
{
    auto* memo = table::Named(new controls::TCVMemo(card.group), name);
    memo->SetMultiLanguage(true);
    memo->setMaximumHeight(height);
    card.form->addRow(TrCaption(new QLabel(card.group), caption, tr), memo);
    return memo;
}

void TCardDialog::periodRows(const CardForm& card, controls::TCVDBDateTime*& from, controls::TCVDBDateTime*& to)
{
    from = table::Named(new controls::TCVDBDateTime(card.group), "EdtDataI");
    to = table::Named(new controls::TCVDBDateTime(card.group), "EdtDataF");
    card.form->addRow(TrCaption(new QLabel(card.group), QT_TR_NOOP("Data inizio"), tr), from);
    card.form->addRow(TrCaption(new QLabel(card.group), QT_TR_NOOP("Data fine"), tr), to);
}

CodePair TCardDialog::codeRow(const CardForm& card, const char* caption, TrFunction tr, controls::TCVEdit*& edit, controls::TCVDBLookupCombo*& combo,
                              const char* editName, const char* comboName, TDataSource* source, const char* key, const QStringList& shown)
{
    // The code rows of one dialog share the same m_syncing guard, passed on by reference.
    const CodePair pair = CodeAndCombo(card.group, editName, comboName, source, key, shown, m_syncing);
    card.form->addRow(TrCaption(new QLabel(card.group), caption, tr), pair.row);
    edit = pair.edit;
    combo = pair.combo;
    return pair;
}

Picker TCardDialog::actGroup(const CardForm& card, const char* keyName, const char* descriptionName, const char* labelName, const char* clearName)
{
    // The order of these addWidget() calls is the order on screen, so the form's group must go in
    // before the act's.
    card.top->addWidget(card.group);
    auto* act = TrCaption(new QGroupBox(this), QT_TR_NOOP(" Atto (Delibera/Determina)"), tr);
    const Picker picker = ActPicker(act, keyName, descriptionName, labelName, clearName);
    card.top->addWidget(act);
    return picker;
}

void TCardDialog::openAllParties()
{
    TDMInventario* dm = inv();
    // The list is shared, so a filter left by another user of it would hide parties here.
    dm->CFCredDeb->setFilterSql(QString());
    table::OpenIfClosed(dm->CFCredDeb);
}

bool TCardDialog::release()
{
    // Without setRow() there is no entity and the release counts as done. With an entity but no
    // current key, releaseRow() answers false, which keeps an EveryClose dialog open.
    return !m_entity || releaseRow(m_package, m_entity, editedKey());
}

void TCardDialog::setRow(const char* package, const char* entity, const char* keyColumn, std::function<TDataSet*()> rows)
{
    // The three names are kept as pointers, not copied, so they must outlive the dialog, as string
    // literals do. The function is stored rather than the data set, and editedKey() calls it
    // afresh each time, so the key is that of the row current at that moment.
    m_package = package;
    m_entity = entity;
    m_keyColumn = keyColumn;
    m_rows = std::move(rows);
}

QString TCardDialog::editedKey() const
{
    return m_rows ? table::Field(m_rows(), m_keyColumn) : QString();
}

bool TCardDialog::saveRow(const QStringList& values) { return insertOrUpdate(m_package, m_entity, values, editedKey()); }

void TCardDialog::finishLayout(QVBoxLayout* body)
{
    // The buttons and the status bar are null until this call sets them, so captions and
    // connections must follow it.
    table::AddButtonsAndStatus(this, body, BtnConferma, BtnAnnulla, StatusBar);
    TrCaption(BtnConferma, QT_TR_NOOP("Conferma"), tr);
    TrCaption(BtnAnnulla, QT_TR_NOOP("Annulla"), tr);
    StatusBar->Panel(2)->setText(m_mode);
    connect(BtnConferma, &QPushButton::clicked, this, [this] { Conferma(); });
    connect(BtnAnnulla, &QPushButton::clicked, this, [this] { Annulla(); });
}

int TCardDialog::run()
{
    // Whatever is not mrOk becomes mrCancel, so callers have two results to tell apart.
    if (g_driver)
        return g_driver(*this) == mrOk ? mrOk : mrCancel;
    return exec() == mrOk ? mrOk : mrCancel;
}

bool TCardDialog::Conferma()
{
    // A failed check stops before save(), and either failure leaves the dialog open with its
    // input.
    if (!check() || !save())
        return false;
    if (m_releasing == Releasing::EveryClose && !release())
        return false;
    // the update released the row itself: nothing is left to release on the way out
    m_closing = true;
    QDialog::done(mrOk);
    m_closing = false;
    return true;
}

bool TCardDialog::Annulla()
{
    const bool every = m_releasing == Releasing::EveryClose;
    // The release is skipped only when inserting without EveryClose. In "MODIFICA" it is attempted
    // under each setting, but a failure under Leaving is ignored and the dialog closes anyway.
    const bool released = (!Editing() && !every) || release();
    if (!released && (m_releasing == Releasing::BeforeAnnulla || every))
        return false;
    m_closing = true;
    QDialog::done(mrCancel);
    m_closing = false;
    return true;
}

// The close box and Escape: the row is released whatever the release answers, unless the dialog
// holds its own lock.
void TCardDialog::reject()
{
    if (!releaseBeforeClose())
        return;
    m_closing = true;
    QDialog::done(mrCancel);
    m_closing = false;
}

void TCardDialog::done(int result)
{
    // Catches a close that reaches done() directly instead of through the buttons or reject(). A
    // result of mrOk passes without a release.
    if (!m_closing && result != mrOk && !releaseBeforeClose())
        return;
    QDialog::done(result);
}

bool TCardDialog::releaseBeforeClose()
{
    // Only here can the answer refuse the close; below, the release is attempted and its result
    // dropped.
    if (m_releasing == Releasing::EveryClose)
        return release();
    if (Editing())
        release();
    return true;
}

TCVStoredProc* TCardDialog::Proc()
{
    movements::TDMGestGenerale* dm = movements::TDMGestGenerale::instance();
    return dm ? dm->Proc() : nullptr;
}

bool TCardDialog::call(const char* package, const char* function, QStringList& args)
{
    TCVStoredProc* proc = Proc();
    // Without the movements module there is no procedure object, and the call counts as failed.
    return proc && CallStoredFunction(proc, L(package), L(function), args);
}

bool TCardDialog::insertOrUpdate(const char* package, const char* entity, QStringList values, const QString& rowKey)
{
    // For an entity "X", key "7" and values "A", "B", editing calls fnXUpd with "7", "A", "B", and
    // inserting calls fnXIns with "A", "B", "?". The list is a local copy, so anything written
    // into the slot does not reach the caller.
    const QByteArray fn = QByteArray("fn") + entity + (Editing() ? "Upd" : "Ins");
    if (Editing())
        values.prepend(rowKey);
    else
        values << L("?");
    return call(package, fn.constData(), values);
}

bool TCardDialog::releaseRow(const char* package, const char* entity, const QString& rowKey)
{
    QStringList args { rowKey, GetSessionCode() };
    // An empty key is tested first, so no call is made without a row.
    return !rowKey.isEmpty() && call(package, (QByteArray("fn") + entity + "Rls").constData(), args);
}

void TCardDialog::say(const QString& text, int icon) { ShowMsgDlg(windowTitle(), text, icon, BtnOk); }

TDMInventario* TCardDialog::inv() const { return TDMInventario::instance(); }

void TCardDialog::retranslateUi() { RetranslateCaptions(this); }

void TCardDialog::changeEvent(QEvent* event)
{
    // Derived dialogs with captions of their own extend retranslateUi(), and the event still goes
    // on to QDialog.
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

} // namespace corvan::inventory::dialogs
