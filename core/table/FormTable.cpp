#include "core/table/FormTable.h"

#include "core/base/MsgDlg.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/ControlValue.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/DataSet.h"
#include "core/data/StoredCall.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/FrmLookUp.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvan::table {

using controls::TCVDBDateTime;
using controls::TCVDBLookupCombo;
using controls::TCVEdit;
using controls::TCVRadioGroup;

bool CheckMandatoryEdits(QWidget* form)
{
    if (!form)
        return true;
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
        if (e->GetText().trimmed().isEmpty() || !e->Valid) {
            ShowMsgDlg(form->windowTitle(), QStringLiteral("Campi obbligatori non inseriti o errati"), IconWarning, BtnOk);
            return false;
        }
    }
    return true;
}

TFormTable::TFormTable(QWidget* parent) : QDialog(parent)
{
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
    QMenu* file = menu->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("&Esci"), this, [this] { Esci(); });
    QMenu* gest = menu->addMenu(QStringLiteral("&Gestione"));
    m_actions.append(gest->addAction(QStringLiteral("&Trova"), this, [this] { Trova(); }));
    m_actions.append(gest->addAction(QStringLiteral("&Inserisci"), this, [this] { Inserimento(); }));
    m_actions.append(gest->addAction(QStringLiteral("&Modifica"), this, [this] { Modifica(); }));
    m_actions.append(gest->addAction(QStringLiteral("&Cancella"), this, [this] { Cancella(); }));
    m_actions.append(gest->addAction(QStringLiteral("&Abbandona"), this, [this] { Abbandona(); }));
    m_actions.append(gest->addAction(QStringLiteral("C&onferma"), this, [this] { Conferma(); }));
    root->setMenuBar(menu);

    auto* tools = new QHBoxLayout;
    auto tool = [&](const QString& name, const QString& text) {
        auto* b = new QToolButton(this);
        b->setObjectName(name);
        b->setText(text);
        tools->addWidget(b);
        return b;
    };
    connect(tool(QStringLiteral("btnExit"), QStringLiteral("Esci")), &QToolButton::clicked, this, [this] { Esci(); });
    connect(tool(QStringLiteral("btnFirst"), QStringLiteral("|<")), &QToolButton::clicked, this, [this] { if (m_dataSet) m_dataSet->first(); });
    connect(tool(QStringLiteral("btnPrior"), QStringLiteral("<")), &QToolButton::clicked, this, [this] { if (m_dataSet) m_dataSet->prior(); });
    connect(tool(QStringLiteral("btnNext"), QStringLiteral(">")), &QToolButton::clicked, this, [this] { if (m_dataSet) m_dataSet->next(); });
    connect(tool(QStringLiteral("btnLast"), QStringLiteral(">|")), &QToolButton::clicked, this, [this] { if (m_dataSet) m_dataSet->last(); });
    btnStampa = tool(QStringLiteral("btnStampa"), QStringLiteral("Stampa"));
    btnStampa->setEnabled(false);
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
    auto button = [&](const QString& name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        bar->addWidget(b);
        return b;
    };
    BtnLookUp = button(QStringLiteral("BtnLookUp"), QStringLiteral("Trova"));
    BtnInserimento = button(QStringLiteral("BtnInserimento"), QStringLiteral("Inserimento"));
    BtnModifica = button(QStringLiteral("BtnModifica"), QStringLiteral("Modifica"));
    BtnCancella = button(QStringLiteral("BtnCancella"), QStringLiteral("Cancella"));
    BtnAnnulla = button(QStringLiteral("BtnAnnulla"), QStringLiteral("Abbandona"));
    BtnConferma = button(QStringLiteral("BtnConferma"), QStringLiteral("Conferma"));
    bar->addStretch();
    body->addLayout(bar);
    root->addLayout(body, 1);
    connect(BtnLookUp, &QPushButton::clicked, this, [this] { Trova(); });
    connect(BtnInserimento, &QPushButton::clicked, this, [this] { Inserimento(); });
    connect(BtnModifica, &QPushButton::clicked, this, [this] { Modifica(); });
    connect(BtnCancella, &QPushButton::clicked, this, [this] { Cancella(); });
    connect(BtnAnnulla, &QPushButton::clicked, this, [this] { Abbandona(); });
    connect(BtnConferma, &QPushButton::clicked, this, [this] { Conferma(); });

    StatusBar = new controls::TCVStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->AddPanel(QStringLiteral("Autorizzazione"), 180);
    StatusBar->AddPanel(QStringLiteral("Utente"), 180);
    StatusBar->AddPanel(QStringLiteral("Stato"));
    root->addWidget(StatusBar);
}

void TFormTable::Setup(const QString& caption, const QString& user, const QString& rights)
{
    m_caption = caption;
    m_user = user;
    m_rightsText = rights;
    m_rights = TRights::FromText(rights);
    setWindowTitle(caption);
    const TPermissionsText p = PermissionsToText(rights);
    StatusBar->Panel(0)->setText(p.text);
    const QColor c = ColourFromText(p.colour);
    StatusBar->Panel(0)->setAutoFillBackground(c.isValid());
    if (c.isValid()) {
        QPalette pal = StatusBar->Panel(0)->palette();
        pal.setColor(QPalette::Window, c);
        StatusBar->Panel(0)->setPalette(pal);
    }
    StatusBar->Panel(1)->setText(QStringLiteral("UTENTE : ") + user);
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
    m_source = dataSet ? new TDataSource(dataSet, this) : nullptr;
    DBGrid->SetDataSource(m_source);
    if (m_source)
        connect(m_source, &TDataSource::scrolled, this, [this] {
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
    m_fields.append(f);
    UpdateControls();
    return m_fields.last();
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
    args << GetSessionCode() << QStringLiteral("?");
    return args;
}

QStringList TFormTable::UpdArgs() const
{
    QStringList args = m_lockedKey.isEmpty() ? KeyValues() : m_lockedKey;
    for (const TTableField& f : m_fields)
        if (f.flags & FieldUpd)
            args.append(controlText(f.control));
    args << GetSessionCode();
    return args;
}

QStringList TFormTable::DelArgs() const
{
    QStringList args = m_lockedKey.isEmpty() ? KeyValues() : m_lockedKey;
    args << GetSessionCode();
    return args;
}

void TFormTable::AfterInsert(const QStringList& args)
{
    // The new row becomes the current one.
    QStringList cols = m_keyColumns;
    if (cols.isEmpty() && m_dataSet)
        cols = m_dataSet->keyFields().split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (m_dataSet && cols.size() == 1 && !args.isEmpty() && !args.last().isEmpty() && args.last() != QLatin1String("?")) {
        TField* f = m_dataSet->findField(cols.first());
        if (f && f->dataType() == FieldType::Integer)
            m_dataSet->locate(cols.first(), args.last().toLongLong());
        else if (f)
            m_dataSet->locate(cols.first(), args.last());
    }
}

// --- locks -------------------------------------------------------------------------------------

bool TFormTable::lockCurrent()
{
    if (m_entity.isEmpty())
        return true;
    if (!m_dataSet || m_dataSet->isEmpty())
        return false;
    QString stamp = fieldText(QStringLiteral("TMSLOCK"));
    if (stamp.isEmpty()) {
        // Read the row again before asking: a lock is never asked with an empty stamp.
        RefreshKeepingPosition(m_dataSet);
        stamp = fieldText(QStringLiteral("TMSLOCK"));
        if (stamp.isEmpty()) {
            ShowMsgDlg(m_caption, QStringLiteral("Impossibile bloccare il record: aggiornare i dati e riprovare"), IconWarning, BtnOk);
            return false;
        }
    }
    const QStringList key = KeyValues();
    QStringList args = key;
    args << GetSessionCode() << stamp << QStringLiteral("?");
    if (!m_proc || !CallStoredFunction(m_proc, m_package, QStringLiteral("fn") + m_entity + QStringLiteral("RLkDph"), args))
        return false;
    m_lockedKey = key;
    return true;
}

bool TFormTable::releaseLock()
{
    if (m_lockedKey.isEmpty())
        return true;
    QStringList args = m_lockedKey;
    args << GetSessionCode();
    m_lockedKey.clear();
    return m_proc && CallStoredFunction(m_proc, m_package, QStringLiteral("fn") + m_entity + QStringLiteral("Rls"), args);
}

// --- modes -------------------------------------------------------------------------------------

bool TFormTable::SetMode(const QString& mode)
{
    const bool accepted = (mode == ModeRicerca) || (mode == ModeInserimento && m_rights.insert)
        || (mode == ModeModifica && (m_rights.modify || m_rights.del));
    if (!accepted)
        return false;
    bool ok = true;
    QString target = mode;
    if (m_mode == ModeModifica && mode != ModeModifica)
        releaseLock();
    if (mode == ModeModifica && m_mode != ModeModifica) {
        if (!lockCurrent()) {
            target = ModeRicerca;
            ok = false;
        }
    }
    m_mode = target;
    UpdateControls();
    return ok;
}

void TFormTable::UpdateControls()
{
    const bool r = m_rights.read;
    const bool search = m_mode == ModeRicerca;
    const bool modify = m_mode == ModeModifica;
    const bool dataEnabled = r && (m_editsOnlyWhileEditing ? !search : true) && (!modify || m_rights.modify);
    for (const TTableField& f : m_fields) {
        if (!f.control)
            continue;
        if (f.flags & FieldKeyEdit)
            f.control->setEnabled(r && !modify);
        else
            f.control->setEnabled(dataEnabled);
        if (auto* e = qobject_cast<TCVEdit*>(f.control.data()); e && (f.flags & FieldKeyEdit))
            e->IsInsert = m_mode == ModeInserimento;
    }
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
    DBGrid->setEnabled(!modify);
    btnStampa->setEnabled(m_hasPrint && m_rights.print);
    if (StatusBar->PanelCount() > 2)
        StatusBar->Panel(2)->setText(m_mode);
}

// --- commands ----------------------------------------------------------------------------------

bool TFormTable::Trova()
{
    if (!m_rights.read || m_mode != ModeRicerca || !m_source)
        return false;
    TPar par;
    for (const TTableField& f : m_fields)
        if ((f.flags & FieldSearch) && f.control)
            par.AddParam(f.control->objectName(), f.column, controlText(f.control), f.direction);
    const bool chosen = ShowLookUp(this, par, m_source, m_caption, m_user);
    if (chosen)
        LoadRecord();
    return chosen;
}

void TFormTable::Inserimento()
{
    if (m_mode != ModeRicerca || !m_rights.insert)
        return;
    ClearEdits();
    SetMode(ModeInserimento);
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
    if (m_mode == ModeRicerca)
        return Trova();
    if (m_mode == ModeModifica && !m_rights.modify)
        return false;
    if (!OwnChecks() || !CheckMandatoryEdits(this))
        return false;
    if (!m_proc)
        return false;
    if (m_mode == ModeInserimento) {
        QStringList args = InsArgs();
        // A refused insert keeps what was typed and the mode.
        if (!CallStoredIns(*m_proc, m_package, m_entity, args))
            return false;
        SetMode(ModeRicerca);
        RefreshKeepingPosition(m_dataSet);
        AfterInsert(args);
        LoadRecord();
        return true;
    }
    QStringList args = UpdArgs();
    if (!CallStoredUpd(*m_proc, m_package, m_entity, args))
        return false; // still "MODIFICA", still locked, the typed values stay
    m_lockedKey.clear(); // the update released it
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
        SetMode(ModeRicerca);
        ClearEdits();
    }
    RefreshKeepingPosition(m_dataSet);
    if (m_editsOnlyWhileEditing)
        LoadRecord();
}

bool TFormTable::isSingleRecord()
{
    if (!m_dataSet || m_dataSet->isEmpty())
        return false;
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
    if (ShowMsgDlg(m_caption, QStringLiteral("Confermi la cancellazione ?"), IconDel, BtnSi | BtnNo) != ResultYes)
        return false;
    const bool single = isSingleRecord();
    QStringList args = DelArgs();
    if (!CallStoredDel(*m_proc, m_package, m_entity, args))
        return false; // stays in "MODIFICA" with its lock
    m_lockedKey.clear(); // the delete released it
    if (single) {
        if (!SetMode(ModeInserimento))
            SetMode(ModeRicerca);
        ClearEdits();
        RefreshKeepingPosition(m_dataSet);
    } else {
        SetMode(ModeRicerca);
        if (m_dataSet->recNo() > 1)
            m_dataSet->prior();
        else
            m_dataSet->next();
        RefreshKeepingPosition(m_dataSet);
        LoadRecord();
    }
    return true;
}

bool TFormTable::Esci()
{
    if (!m_lockedKey.isEmpty() && !releaseLock())
        return false;
    if (m_mode == ModeModifica) {
        m_mode = ModeRicerca;
        UpdateControls();
    }
    reject();
    return true;
}

void TFormTable::done(int result)
{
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
    if (!m_lockedKey.isEmpty())
        releaseLock();
    QDialog::closeEvent(event);
}

} // namespace corvan::table
