/*
 * Provides the base form for maintaining a table: a grid, edits bound to columns through AddField,
 * and a set of commands driven by one mode. SetMode is the gate between searching, inserting and
 * modifying; it checks the rights, takes or returns the row's lock, and UpdateControls then
 * enables what the new mode allows. Conferma and Cancella build positional arguments from the key
 * and the fields, call the entity's stored function, and re-read the data set. The key of a held
 * lock lives in m_lockedKey, which is emptied when the lock ends, so the closing paths know
 * whether to release. The free functions ahead of the class find mandatory edits left empty and
 * the caption to name them by.
 */
#include "core/table/FormTable.h"

#include "core/controls/Captions.h"
#include "base/MsgDlg.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/ControlValue.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/DataSet.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/FrmLookUp.h"
#include "core/table/RightsPanel.h"

#include <QEvent>
#include <QCoreApplication>
#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvan::table {

using controls::TCVDBDateTime;
using controls::TCVDBLookupCombo;
using controls::TCVEdit;
using controls::TCVRadioGroup;

namespace {

QString cleanCaption(QString text)
{
    // a caption in rich text ("<u>A</u>") is read as its plain words
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    // "<u>C</u>odice :" loses its tags, then the colon, and comes out as "Codice". The second trim
    // is for the blank that stood before the colon.
    text.remove(tags);
    text.remove(QLatin1Char('&'));
    text = text.trimmed();
    while (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return text.trimmed();
}

// The layout among those of `w` and its descendants that holds the widget directly.
QLayout* layoutHolding(QLayout* layout, QWidget* control)
{
    if (!layout)
        return nullptr;
    // indexOf sees only a layout's direct items, so nested layouts are searched one by one below,
    // depth first.
    if (layout->indexOf(control) >= 0)
        return layout;
    for (int i = 0; i < layout->count(); ++i)
        if (QLayout* inner = layout->itemAt(i)->layout())
            if (QLayout* found = layoutHolding(inner, control))
                return found;
    return nullptr;
}

} // namespace

// Tries the sources from the most explicit to the vaguest: a label whose buddy is the control, the
// accessible name, the label placed before it in its layout, and last the title of an enclosing
// group box. Empty when none gives a text.
QString ControlCaption(QWidget* control)
{
    if (!control)
        return {};
    QWidget* form = control->window();
    for (QLabel* l : form->findChildren<QLabel*>())
        if (l->buddy() == control && !cleanCaption(l->text()).isEmpty())
            return cleanCaption(l->text());
    // a name given to the control itself (one whose row is headed by a link, say)
    if (!cleanCaption(control->accessibleName()).isEmpty())
        return cleanCaption(control->accessibleName());
    QWidget* parent = control->parentWidget();
    QLayout* layout = parent ? layoutHolding(parent->layout(), control) : nullptr;
    if (auto* fl = qobject_cast<QFormLayout*>(layout)) {
        if (auto* l = qobject_cast<QLabel*>(fl->labelForField(control)))
            if (!cleanCaption(l->text()).isEmpty())
                return cleanCaption(l->text());
    } else if (auto* gl = qobject_cast<QGridLayout*>(layout)) {
        int row = 0, col = 0, rs = 0, cs = 0;
        gl->getItemPosition(gl->indexOf(control), &row, &col, &rs, &cs);
        // the nearest label before it on its row
        for (int c = col - 1; c >= 0; --c) {
            QLayoutItem* item = gl->itemAtPosition(row, c);
            // Empty cells and nested layouts are stepped over, but the first widget met ends the
            // search. In a row "label, edit, button" the button does not take the label, since the
            // edit stands between.
            if (!item || !item->widget())
                continue;
            if (auto* l = qobject_cast<QLabel*>(item->widget()))
                if (!cleanCaption(l->text()).isEmpty())
                    return cleanCaption(l->text());
            break;
        }
    } else if (auto* bl = qobject_cast<QBoxLayout*>(layout)) {
        // The same rule as in the grid, walking backwards from the control through the box.
        const int at = bl->indexOf(control);
        for (int i = at - 1; i >= 0; --i) {
            QWidget* w = bl->itemAt(i)->widget();
            if (!w)
                continue;
            if (auto* l = qobject_cast<QLabel*>(w))
                if (!cleanCaption(l->text()).isEmpty())
                    return cleanCaption(l->text());
            break;
        }
    }
    // Goes outwards from the parent, so the innermost titled box wins; the window itself is not
    // examined.
    for (QWidget* w = parent; w && w != form; w = w->parentWidget())
        if (auto* box = qobject_cast<QGroupBox*>(w))
            if (!cleanCaption(box->title()).isEmpty())
                return cleanCaption(box->title());
    return {};
}

QString MandatoryMessage(const QString& missing)
{
    const QString text = QCoreApplication::translate("corvan::table::TFormTable", "Campi obbligatori non inseriti o errati");
    // With "Codice" missing the message ends in " (Codice)"; without a caption there are no empty
    // brackets.
    return missing.isEmpty() ? text : text + QStringLiteral(" (") + missing + QLatin1Char(')');
}

void ShowMandatoryMissing(const QString& caption, QWidget* control)
{
    const QString what = ControlCaption(control);
    // The details button is offered only when the message can name the control.
    ShowMsgDlg(caption, MandatoryMessage(what), IconWarning, what.isEmpty() ? BtnOk : BtnOk | BtnDettagli);
}

bool AskAbandon(const QString& caption, const QString& question)
{
    const QString text = question.isEmpty() ? QCoreApplication::translate("corvan::table::TFormTable", "Annullare l'operazione in corso ?") : question;
    return ShowMsgDlg(caption, text, IconWarning, BtnSi | BtnNo) == ResultYes;
}

bool CheckMandatoryEdits(QWidget* form)
{
    if (TCVEdit* e = FirstMissingMandatory(form)) {
        ShowMandatoryMissing(form->windowTitle(), e);
        return false;
    }
    return true;
}

// Returns the first edit, in the order of the child objects, that is mandatory, enabled, shown and
// either blank or not Valid. Disabled or hidden edits are skipped, as the user could not fill them
// in.
TCVEdit* FirstMissingMandatory(QWidget* form)
{
    if (!form)
        return nullptr;
    for (TCVEdit* e : form->findChildren<TCVEdit*>()) {
        if (!e->Mandatory() || !e->isEnabled())
            continue;
        // Visible with every container up to the form (its own flags, whether or not the form shows).
        bool shown = true;
        for (QWidget* w = e; w && w != form; w = w->parentWidget())
            if (w->isHidden()) {
                shown = false;
                break;
            }
        if (!shown)
            continue;
        if (e->GetText().trimmed().isEmpty() || !e->Valid)
            return e;
    }
    return nullptr;
}

TFormTable::TFormTable(QWidget* parent) : QDialog(parent)
{
    // The widgets must exist first, since UpdateControls uses the buttons, the grid and the status
    // bar without testing them.
    buildUi();
    UpdateControls();
}

TFormTable::~TFormTable()
{
    // A form closed in "MODIFICA" gives its lock back.
    if (!m_lockedKey.isEmpty())
        releaseLock();
}

void TFormTable::buildUi()
{
    auto* root = new QVBoxLayout(this);
    auto* menu = new QMenuBar(this);
    QMenu* file = TrCaption(menu->addMenu(QString()), QT_TR_NOOP("&File"), tr);
    TrCaption(file->addAction(QString(), this, [this] { Esci(); }), QT_TR_NOOP("&Esci"), tr);
    QMenu* gest = TrCaption(menu->addMenu(QString()), QT_TR_NOOP("&Gestione"), tr);
    // These six actions are appended in the order of the button and state arrays in
    // UpdateControls, which pairs them by index. Adding or moving one here means changing both
    // arrays.
    m_actions.append(TrCaption(gest->addAction(QString(), this, [this] { Trova(); }), QT_TR_NOOP("&Trova"), tr));
    m_actions.append(TrCaption(gest->addAction(QString(), this, [this] { Inserimento(); }), QT_TR_NOOP("&Inserisci"), tr));
    m_actions.append(TrCaption(gest->addAction(QString(), this, [this] { Modifica(); }), QT_TR_NOOP("&Modifica"), tr));
    m_actions.append(TrCaption(gest->addAction(QString(), this, [this] { Cancella(); }), QT_TR_NOOP("&Cancella"), tr));
    m_actions.append(TrCaption(gest->addAction(QString(), this, [this] { Abbandona(); }), QT_TR_NOOP("&Abbandona"), tr));
    m_actions.append(TrCaption(gest->addAction(QString(), this, [this] { Conferma(); }), QT_TR_NOOP("C&onferma"), tr));
    root->setMenuBar(menu);

    auto* tools = new QHBoxLayout;
    auto tool = [&](const QString& name, const char* text) {
        auto* b = TrCaption(new QToolButton(this), text, tr);
        b->setObjectName(name);
        tools->addWidget(b);
        return b;
    };
    connect(tool(QStringLiteral("btnExit"), QT_TR_NOOP("Esci")), &QToolButton::clicked, this, [this] { Esci(); });
    // The four navigation buttons stay usable before SetMainDataSet was called, hence the test in
    // each.
    connect(tool(QStringLiteral("btnFirst"), QT_TR_NOOP("|<")), &QToolButton::clicked, this, [this] { if (m_dataSet) m_dataSet->first(); });
    connect(tool(QStringLiteral("btnPrior"), QT_TR_NOOP("<")), &QToolButton::clicked, this, [this] { if (m_dataSet) m_dataSet->prior(); });
    connect(tool(QStringLiteral("btnNext"), QT_TR_NOOP(">")), &QToolButton::clicked, this, [this] { if (m_dataSet) m_dataSet->next(); });
    connect(tool(QStringLiteral("btnLast"), QT_TR_NOOP(">|")), &QToolButton::clicked, this, [this] { if (m_dataSet) m_dataSet->last(); });
    btnStampa = tool(QStringLiteral("btnStampa"), QT_TR_NOOP("Stampa"));
    btnStampa->setEnabled(false);
    btnRefresh = tool(QStringLiteral("btnRefresh"), QT_TR_NOOP("Aggiorna"));
    // Hidden until a form asks for it through SetHasRefresh.
    btnRefresh->hide();
    connect(btnRefresh, &QToolButton::clicked, this, [this] { Aggiorna(); });
    tools->addStretch();
    root->addLayout(tools);

    auto* body = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    DBGrid = new controls::TCVwwDBGrid(this);
    DBGrid->setObjectName(QStringLiteral("DBGrid"));
    DBGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(DBGrid, &QAbstractItemView::doubleClicked, this, [this] { Modifica(); });
    left->addWidget(DBGrid, 1);
    EditPanel = new QWidget(this);
    EditPanel->setObjectName(QStringLiteral("EditPanel"));
    left->addWidget(EditPanel);
    body->addLayout(left, 1);

    auto* bar = new QVBoxLayout;
    auto button = [&](const QString& name, const char* text) {
        auto* b = TrCaption(new QPushButton(this), text, tr);
        b->setObjectName(name);
        bar->addWidget(b);
        return b;
    };
    BtnLookUp = button(QStringLiteral("BtnLookUp"), QT_TR_NOOP("Trova"));
    BtnInserimento = button(QStringLiteral("BtnInserimento"), QT_TR_NOOP("Inserimento"));
    BtnModifica = button(QStringLiteral("BtnModifica"), QT_TR_NOOP("Modifica"));
    BtnCancella = button(QStringLiteral("BtnCancella"), QT_TR_NOOP("Cancella"));
    BtnAnnulla = button(QStringLiteral("BtnAnnulla"), QT_TR_NOOP("Abbandona"));
    BtnConferma = button(QStringLiteral("BtnConferma"), QT_TR_NOOP("Conferma"));
    bar->addStretch();
    body->addLayout(bar);
    root->addLayout(body, 1);
    connect(BtnLookUp, &QPushButton::clicked, this, [this] { Trova(); });
    connect(BtnInserimento, &QPushButton::clicked, this, [this] { Inserimento(); });
    connect(BtnModifica, &QPushButton::clicked, this, [this] { Modifica(); });
    connect(BtnCancella, &QPushButton::clicked, this, [this] { Cancella(); });
    connect(BtnAnnulla, &QPushButton::clicked, this, [this] { Abbandona(); });
    connect(BtnConferma, &QPushButton::clicked, this, [this] { Conferma(); });

    StatusBar = NewRightsStatusBar(this);
    root->addWidget(StatusBar);
}

void TFormTable::Setup(const QString& caption, const QString& user, const QString& rights)
{
    m_caption = caption;
    m_user = user;
    m_rightsText = rights;
    // The rights are parsed before UpdateControls runs, which derives the enabled state of the
    // controls from them. The text is kept as well, for writing the status bar again after a
    // language change.
    m_rights = TRights::FromText(rights);
    setWindowTitle(caption);
    ShowRightsAndUser(StatusBar, rights, user, m_userBlanks);
    m_mode = ModeRicerca;
    UpdateControls();
}

void TFormTable::SetEntity(const QString& package, const QString& entity)
{
    m_package = package;
    m_entity = entity;
}

void TFormTable::SetMainDataSet(TDataSet* dataSet)
{
    m_dataSet = dataSet;
    delete m_source;
    // The source belongs to the form and is replaced with each data set; the data set itself is
    // not owned here. Passing null leaves the grid without a source.
    m_source = dataSet ? new TDataSource(dataSet, this) : nullptr;
    DBGrid->SetDataSource(m_source);
    if (m_source)
        connect(m_source, &TDataSource::scrolled, this, [this] {
            // While searching, the edits follow the grid's row only if they are locked against
            // typing. Otherwise they hold the values to search for, and loading a row would
            // overwrite them.
            if (m_editsOnlyWhileEditing && m_mode == ModeRicerca)
                LoadRecord();
        });
}

TTableField& TFormTable::AddField(QWidget* control, const QString& column, unsigned flags)
{
    TTableField f;
    f.control = control;
    f.column = column;
    f.flags = flags;
    // The order of the AddField calls matters: InsArgs and UpdArgs send the fields in this order,
    // and the focus goes to the first enabled one.
    m_fields.append(f);
    UpdateControls();
    // The reference points into the list, so it must be used before the next AddField or
    // ReplaceFields, which may move the elements.
    return m_fields.last();
}

QList<TTableField> TFormTable::ReplaceFields(QList<TTableField> fields)
{
    // The swap leaves the former fields in the parameter, which is returned so that the caller can
    // restore them later.
    std::swap(fields, m_fields);
    UpdateControls();
    return fields;
}

void TFormTable::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // An earlier yes to the closing question does not count for a form shown again.
    m_closeConfirmed = false;
    forms::HideWaitFrame();
}

void TFormTable::SetHasRefresh(bool on) { btnRefresh->setVisible(on); }

void TFormTable::Aggiorna()
{
    if (!m_dataSet || !m_dataSet->active())
        return;
    const TField* idField = m_dataSet->findField(QStringLiteral("ID"));
    // Read before the refresh, as the row may change. RefreshKeepingPosition goes by "ID" only
    // when the data set has no key fields, so the locate below covers the sets that do.
    const QVariant id = idField && !m_dataSet->isEmpty() ? idField->value() : QVariant();
    RefreshKeepingPosition(m_dataSet);
    if (id.isValid())
        m_dataSet->locate(QStringLiteral("ID"), id);
    if (m_mode == ModeRicerca)
        LoadRecord();
}

void TFormTable::SetHasPrint(bool on)
{
    m_hasPrint = on;
    UpdateControls();
}

// --- values ------------------------------------------------------------------------------------

QString TFormTable::controlText(QWidget* w) const
{
    // Memo text keeps its layout; one-line values lose stray blanks.
    const QString v = controls::ControlValue(w);
    return qobject_cast<QPlainTextEdit*>(w) ? v : v.trimmed();
}

void TFormTable::setControlText(QWidget* w, const QString& text) { controls::SetControlValue(w, text); }

QString TFormTable::fieldText(const QString& column) const
{
    if (!m_dataSet || m_dataSet->isEmpty())
        return {};
    TField* f = m_dataSet->findField(column);
    return f ? f->asString() : QString();
}

void TFormTable::LoadRecord()
{
    // Without a row the edits are emptied, so they do not go on showing the previous record.
    if (!m_dataSet || m_dataSet->isEmpty()) {
        ClearEdits();
        return;
    }
    for (const TTableField& f : m_fields)
        if (f.control)
            setControlText(f.control, fieldText(f.column));
}

void TFormTable::ClearEdits()
{
    for (const TTableField& f : m_fields)
        if (f.control)
            setControlText(f.control, QString());
}

QStringList TFormTable::KeyValues() const
{
    QStringList cols = m_keyColumns;
    // The form's own key columns win; otherwise the data set's list is used, so "A;B" gives the
    // values of A and then B. The order counts, because the key is passed by position.
    if (cols.isEmpty() && m_dataSet)
        cols = m_dataSet->keyFields().split(QLatin1Char(';'), Qt::SkipEmptyParts);
    QStringList out;
    for (const QString& c : cols)
        out.append(fieldText(c.trimmed()));
    return out;
}

QStringList TFormTable::InsArgs() const
{
    QStringList args;
    for (const TTableField& f : m_fields)
        if (f.flags & FieldIns)
            args.append(controlText(f.control));
    // The last argument is a placeholder, which AfterInsert compares with what the call left
    // there.
    args << GetSessionCode() << QStringLiteral("?");
    return args;
}

QStringList TFormTable::UpdArgs() const
{
    // The key noted with the lock is preferred to the current row's, so the update goes to the
    // record that was locked. With key "12" and two FieldUpd fields the list is "12", first value,
    // second value, session code.
    QStringList args = m_lockedKey.isEmpty() ? KeyValues() : m_lockedKey;
    for (const TTableField& f : m_fields)
        if (f.flags & FieldUpd)
            args.append(controlText(f.control));
    args << GetSessionCode();
    return args;
}

QStringList TFormTable::DelArgs() const
{
    // The same key rule as for the update.
    QStringList args = m_lockedKey.isEmpty() ? KeyValues() : m_lockedKey;
    args << GetSessionCode();
    return args;
}

TStoredCall TFormTable::InsCall() const
{
    // With a declaration set for the operation the call carries it; without one it holds just the
    // arguments, and callEntity builds the function's name.
    return m_calls.ins ? TStoredCall(*m_calls.ins, InsArgs()) : TStoredCall(InsArgs());
}

TStoredCall TFormTable::UpdCall() const
{
    return m_calls.upd ? TStoredCall(*m_calls.upd, UpdArgs()) : TStoredCall(UpdArgs());
}

TStoredCall TFormTable::DelCall() const
{
    return m_calls.del ? TStoredCall(*m_calls.del, DelArgs()) : TStoredCall(DelArgs());
}

// A call of the entity's function: by its declaration, or (for a form that names its entity by text)
// by the entity's name and the function's suffix.
bool TFormTable::callEntity(TStoredCall& call, const char* suffix, const QString& entity)
{
    if (!m_proc)
        return false;
    // A declared call knows its function. Otherwise the name is put together: entity
    // "CFMenuLavori" with suffix "Ins" gives "fnCFMenuLavoriIns" in the form's package.
    if (call.function())
        return CallStored(*m_proc, call);
    return CallStoredFunction(
        *m_proc, m_package, QStringLiteral("fn") + entity + QLatin1String(suffix), call.args());
}

void TFormTable::AfterInsert(const QStringList& args)
{
    // The new row becomes the current one.
    QStringList cols = m_keyColumns;
    if (cols.isEmpty() && m_dataSet)
        cols = m_dataSet->keyFields().split(QLatin1Char(';'), Qt::SkipEmptyParts);
    // Works for a single key column, whose value is the last argument. If that is empty or still
    // "?", no new key is known and the current row stays.
    if (m_dataSet && cols.size() == 1 && !args.isEmpty() && !args.last().isEmpty() && args.last() != QLatin1String("?")) {
        TField* f = m_dataSet->findField(cols.first());
        // An integer key is searched as a number: "118" is converted to 118 before the locate.
        if (f && f->dataType() == FieldType::Integer)
            m_dataSet->locate(cols.first(), args.last().toLongLong());
        else if (f)
            m_dataSet->locate(cols.first(), args.last());
    }
}

// --- locks -------------------------------------------------------------------------------------

bool TFormTable::lockCurrent()
{
    // A form without an entity and without a declared lock, or one set to work without locks,
    // counts as locked. m_lockedKey stays empty then, so nothing is released later.
    if ((m_entity.isEmpty() && !m_calls.lock) || m_withoutLock)
        return true;
    if (!m_dataSet || m_dataSet->isEmpty())
        return false;
    QString stamp = fieldText(QStringLiteral("TMSLOCK"));
    if (stamp.isEmpty()) {
        // Read the row again before asking: a lock is never asked with an empty stamp.
        RefreshKeepingPosition(m_dataSet);
        // The field is read anew after the refresh; a stamp that is still missing ends in a
        // message and no lock.
        stamp = fieldText(QStringLiteral("TMSLOCK"));
        if (stamp.isEmpty()) {
            ShowMsgDlg(m_caption, tr("Impossibile bloccare il record: aggiornare i dati e riprovare"), IconWarning, BtnOk);
            return false;
        }
    }
    // Taken after the possible refresh, so the key and the stamp come from the same row.
    const QStringList key = KeyValues();
    QStringList args = key;
    args << GetSessionCode() << stamp << QStringLiteral("?");
    // the key as the form's key columns give it: the entity's declaration orders them the same
    TStoredCall call = m_calls.lock ? TStoredCall(*m_calls.lock, args) : TStoredCall(args);
    // The lock may go by another entity than the changes do; releaseLock makes the same choice, so
    // the two calls match.
    if (!callEntity(call, "RLkDph", m_lockEntity.isEmpty() ? m_entity : m_lockEntity))
        return false;
    // From here on the key stands for a held lock: UpdArgs and DelArgs use it, and the closing
    // paths release it.
    m_lockedKey = key;
    return true;
}

bool TFormTable::releaseLock()
{
    if (m_lockedKey.isEmpty())
        return true;
    QStringList args = m_lockedKey;
    args << GetSessionCode();
    // Forgotten before the call, whatever its outcome, so a failed release is not repeated by a
    // later mode change, closing or destructor. The arguments were copied above.
    m_lockedKey.clear();
    TStoredCall call = m_calls.release ? TStoredCall(*m_calls.release, args) : TStoredCall(args);
    return callEntity(call, "Rls", m_lockEntity.isEmpty() ? m_entity : m_lockEntity);
}

// --- modes -------------------------------------------------------------------------------------

bool TFormTable::SetMode(const QString& mode)
{
    // ModeRicerca is accepted without any right, so there is a way back from the other modes.
    // Modifying is also open to a user who may only delete, because Cancella works from that mode.
    const bool accepted = (mode == ModeRicerca) || (mode == ModeInserimento && m_rights.insert)
        || (mode == ModeModifica && (m_rights.modify || m_rights.del));
    if (!accepted || (mode != ModeRicerca && mode != m_mode && !ModeAllowed(mode)))
        return false;
    bool ok = true;
    QString target = mode;
    // Leaving ModeModifica returns the lock. Conferma and Cancella clear m_lockedKey beforehand,
    // and releaseLock then makes no call.
    if (m_mode == ModeModifica && mode != ModeModifica)
        releaseLock();
    if (mode == ModeModifica && m_mode != ModeModifica) {
        // The lock is asked only on entering the mode, not when it is set again. A refusal drops
        // the form to ModeRicerca and the method returns false.
        if (!lockCurrent()) {
            target = ModeRicerca;
            ok = false;
        }
    }
    m_mode = target;
    UpdateControls();
    // Called last, when the mode and the controls already show the search state.
    if (!ok)
        LockRefused();
    return ok;
}

void TFormTable::UpdateControls()
{
    const bool r = m_rights.read;
    const bool search = m_mode == ModeRicerca;
    const bool modify = m_mode == ModeModifica;
    // Data edits need the read right. If m_editsOnlyWhileEditing is set they are closed while
    // searching, and in ModeModifica they also need the modify right, so a user who may only
    // delete sees them disabled.
    const bool dataEnabled = r && (m_editsOnlyWhileEditing ? !search : true) && (!modify || m_rights.modify);
    for (const TTableField& f : m_fields) {
        if (!f.control)
            continue;
        // The key can be typed for a search or an insert but not in ModeModifica, where it
        // identifies the locked row.
        if (f.flags & FieldKeyEdit)
            f.control->setEnabled(r && !modify);
        else
            f.control->setEnabled(dataEnabled);
        if (auto* e = qobject_cast<TCVEdit*>(f.control.data()); e && (f.flags & FieldKeyEdit))
            e->IsInsert = m_mode == ModeInserimento;
    }
    // One state per command, in the order of the buttons below. With the read and delete rights
    // alone, ModeModifica enables Cancella and Annulla but not Conferma.
    const bool states[6] = {
        r && search,
        m_rights.insert && search,
        m_rights.modify && search,
        m_rights.del && modify,
        r && !search,
        r && !search && (!modify || m_rights.modify),
    };
    QPushButton* buttons[6] = {BtnLookUp, BtnInserimento, BtnModifica, BtnCancella, BtnAnnulla, BtnConferma};
    for (int i = 0; i < 6; ++i) {
        buttons[i]->setEnabled(states[i]);
        if (i < m_actions.size())
            m_actions[i]->setEnabled(states[i]);
    }
    // A click must not move the grid to another row while this one is being modified.
    DBGrid->setEnabled(!modify);
    btnStampa->setEnabled(m_hasPrint && m_rights.print);
    if (StatusBar->PanelCount() > 2)
        StatusBar->Panel(2)->setText(m_mode);
}

// --- commands ----------------------------------------------------------------------------------

bool TFormTable::Trova()
{
    // Searching needs the read right, the search mode and a source for the look-up to work on.
    if (!m_rights.read || m_mode != ModeRicerca || !m_source)
        return false;
    TPar par;
    // The look-up starts from what is typed in the fields marked FieldSearch.
    for (const TTableField& f : m_fields)
        if ((f.flags & FieldSearch) && f.control)
            par.AddParam(f.control->objectName(), f.column, controlText(f.control), f.direction);
    const bool hide = m_hideGridWhileFinding && DBGrid;
    if (hide)
        DBGrid->hide();
    const bool chosen = ShowLookUp(this, par, m_source, m_caption, m_user);
    if (hide)
        DBGrid->show();
    // The edits are loaded only after a choice; a cancelled look-up leaves the typed values.
    if (chosen)
        LoadRecord();
    return chosen;
}

void TFormTable::Inserimento()
{
    if (m_mode != ModeRicerca || !m_rights.insert)
        return;
    // Emptied first, so a new record does not start from the values of the last one shown.
    ClearEdits();
    SetMode(ModeInserimento);
    // The focus goes to the first field that UpdateControls left enabled, so the mode has to be
    // set before.
    for (const TTableField& f : m_fields)
        if (f.control && f.control->isEnabled()) {
            f.control->setFocus();
            break;
        }
}

bool TFormTable::Modifica()
{
    if (m_mode != ModeRicerca || !m_dataSet || m_dataSet->isEmpty())
        return false;
    if (!SetMode(ModeModifica))
        return false;
    // Loaded after the lock, because lockCurrent may have read the row again to get its stamp.
    LoadRecord();
    for (const TTableField& f : m_fields)
        if (f.control && f.control->isEnabled()) {
            f.control->setFocus();
            break;
        }
    return true;
}

bool TFormTable::Conferma()
{
    // While searching, confirming means running the search.
    if (m_mode == ModeRicerca)
        return Trova();
    if (m_mode == ModeModifica && !m_rights.modify)
        return false;
    // The form's own checks come before the mandatory edits, and both before any call to the
    // database.
    if (!OwnChecks() || !CheckMandatoryEdits(this))
        return false;
    if (!m_proc)
        return false;
    if (m_mode == ModeInserimento) {
        TStoredCall call = InsCall();
        // A refused insert keeps what was typed and the mode.
        if (!callEntity(call, "Ins", m_entity))
            return false;
        SetMode(ModeRicerca);
        // The refresh has to bring in the new row before AfterInsert can locate it, and LoadRecord
        // then reads the row found.
        RefreshKeepingPosition(m_dataSet);
        AfterInsert(call.args());
        LoadRecord();
        return true;
    }
    TStoredCall call = UpdCall();
    if (!callEntity(call, "Upd", m_entity))
        return false; // still "MODIFICA", still locked, the typed values stay
    m_lockedKey.clear(); // the update released it
    // With the key already cleared, this change of mode does not release a second time.
    SetMode(ModeRicerca);
    RefreshKeepingPosition(m_dataSet);
    LoadRecord();
    if (DBGrid->isEnabled())
        DBGrid->setFocus();
    return true;
}

void TFormTable::Abbandona()
{
    if (m_mode != ModeRicerca) {
        // This also returns the lock when a modification is given up.
        SetMode(ModeRicerca);
        ClearEdits();
    }
    RefreshKeepingPosition(m_dataSet);
    // Edits that follow the grid are filled again from the current row; edits used for searching
    // stay empty after an abandoned change.
    if (m_editsOnlyWhileEditing)
        LoadRecord();
}

bool TFormTable::isSingleRecord()
{
    if (!m_dataSet || m_dataSet->isEmpty())
        return false;
    // Two fetched rows settle the question without reading more. Otherwise a further fetch shows
    // whether a second row exists.
    if (m_dataSet->fetchedRecordCount() > 1)
        return false;
    if (!m_dataSet->allFetched())
        m_dataSet->fetchMore(2);
    return m_dataSet->fetchedRecordCount() == 1;
}

bool TFormTable::Cancella()
{
    if (m_mode != ModeModifica || !m_rights.del || !m_proc)
        return false;
    if (ShowMsgDlg(m_caption, tr("Confermi la cancellazione ?"), IconDel, BtnSi | BtnNo) != ResultYes)
        return false;
    // Asked before the delete, while the row still counts.
    const bool single = isSingleRecord();
    TStoredCall call = DelCall();
    if (!callEntity(call, "Del", m_entity))
        return false; // stays in "MODIFICA" with its lock
    m_lockedKey.clear(); // the delete released it
    if (single) {
        // With its only row gone the form goes on to an insert, or back to searching if SetMode
        // refuses that.
        if (!SetMode(ModeInserimento))
            SetMode(ModeRicerca);
        ClearEdits();
        RefreshKeepingPosition(m_dataSet);
    } else {
        SetMode(ModeRicerca);
        // The cursor leaves the deleted row before the refresh, which returns to the row then
        // current. Deleting the third row moves to the second; deleting the first moves to the
        // next one.
        if (m_dataSet->recNo() > 1)
            m_dataSet->prior();
        else
            m_dataSet->next();
        RefreshKeepingPosition(m_dataSet);
        LoadRecord();
    }
    return true;
}

bool TFormTable::MayClose()
{
    const QString question = CloseQuestion();
    // No question while searching, after an earlier yes, or when the form supplies no question
    // text.
    if (m_mode == ModeRicerca || m_closeConfirmed || question.isEmpty())
        return true;
    // The answer is kept because one closing passes here more than once: Esci asks, and reject()
    // then leads to done(), which asks again.
    m_closeConfirmed = ShowMsgDlg(m_caption, question, IconWarning, corvan::BtnAnnulla | corvan::BtnOk) == ResultOk;
    return m_closeConfirmed;
}

bool TFormTable::Esci()
{
    if (!MayClose())
        return false;
    if (!m_lockedKey.isEmpty() && !releaseLock()) {
        m_closeConfirmed = false; // still open: the next closing asks again
        return false;
    }
    // The lock is already back, so the mode is set directly instead of through SetMode. This
    // happens before reject(), and MayClose in done() then finds the search mode.
    if (m_mode == ModeModifica) {
        m_mode = ModeRicerca;
        UpdateControls();
    }
    reject();
    return true;
}

void TFormTable::done(int result)
{
    // Reached by accept() and reject() as well; returning here keeps the form open with its lock
    // and mode.
    if (!MayClose())
        return;
    if (!m_lockedKey.isEmpty())
        releaseLock();
    if (m_mode == ModeModifica) {
        m_mode = ModeRicerca;
        UpdateControls();
    }
    QDialog::done(result);
}

void TFormTable::closeEvent(QCloseEvent* event)
{
    // asked before the lock goes back
    if (!MayClose()) {
        event->ignore();
        return;
    }
    if (!m_lockedKey.isEmpty())
        releaseLock();
    // For a visible dialog the base class calls reject(), which comes back to done(); the
    // confirmed flag and the cleared key keep that second pass from asking or releasing again.
    QDialog::closeEvent(event);
}


void TFormTable::retranslateUi()
{
    RetranslateCaptions(this);
    // The rights and the user are not among the captions set again above, so the status bar is
    // written anew, provided Setup has supplied them.
    if (!m_user.isEmpty() || !m_rightsText.isEmpty())
        ShowRightsAndUser(StatusBar, m_rightsText, m_user, m_userBlanks);
}

void TFormTable::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

} // namespace corvan::table
