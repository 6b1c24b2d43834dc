/*
 * Links classifications, each with an amount, to one commitment, chapter or payment order, chosen
 * by a kind from 0 to 2. The mode drives everything: in ModeRicerca the fields follow the grid's
 * current link, while ModeInserimento and ModeModifica freeze that and open the fields for typing.
 * SetMode is the gate between them, taking the server locks on the way in and giving them back on
 * the return to search. Writes go through stored functions of pkGestClass, after which the grid,
 * the footer total and the fields are read again. Prepare has to run before the dialog is
 * executed, as ShowForm does.
 */
#include "budget/structure/FrmDlgClass.h"

#include "budget/structure/DMPEG.h"
#include "budget/structure/DMTabBase.h"
#include "budget/structure/PegSplitDialog.h"
#include "values/Formats.h"
#include "base/MsgDlg.h"
#include "values/Amount.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/FormTable.h"
#include "core/table/FrmLookUp.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvan::budget {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

// What differs between the kinds: where the links are read, the object's id column and table, and
// the package and name stem of its lock functions.
struct KindInfo {
    const char* view;
    const char* column;
    const char* table;
    const char* lockPackage;
    const char* lockPrefix;
    bool flag; // the payment order's lock functions take "S"
};
// Indexed by the kind, so the order of the rows matters. The lock name is the stem plus a suffix:
// kind 1 locks with PkContPeg.fnCFCapitoliPEGRLkDph and releases with
// PkContPeg.fnCFCapitoliPEGRls.
constexpr KindInfo kKinds[] = {
    {"VWFRMCFCLASSIMP", "IDIMP", "CFIMPEGNI", "pkGestSpeseImp", "fnCFImpCFLiqCfMand", false},
    {"VWFRMCFCLASSCAP", "IDCAPITOLO", "CFCAPITOLIPEG", "PkContPeg", "fnCFCapitoliPEG", false},
    {"VWFRMCFCLASSMAND", "IDMAND", "CFMANDATI", "pkGestSpeseMand", "fnCFMandCFLiqCFImp", true},
};

const QString kPkg = QStringLiteral("pkGestClass");

// Opens the label's find on a click.
class ClickFilter : public QObject {
public:
    ClickFilter(QObject* parent, std::function<void()> onClick) : QObject(parent), m_onClick(std::move(onClick)) { }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // An event filter sees mouse events before the widget discards them for being disabled, so
        // the enabled state has to be tested here; otherwise the label would react outside
        // insertion.
        if (event->type() == QEvent::MouseButtonRelease && qobject_cast<QWidget*>(watched)->isEnabled())
            m_onClick();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_onClick;
};

// Whether this session holds the lock of a row already (taken by the form that opened the dialog).
bool HeldBySession(const QString& table, const QString& key)
{
    // A lock is identified by table name and key text together. No row, or a row with another
    // session's code, counts as not held.
    TCVOraQuery q(BudgetSession(), L("SELECT CODSESSIONE FROM CFLOCKS WHERE TABELLA = :TABELLA AND CHIAVE = :CHIAVE"));
    q.paramByName(L("TABELLA")).setAsString(table);
    q.paramByName(L("CHIAVE")).setAsString(key);
    q.open();
    const bool held = !q.isEmpty() && q.fieldByName(L("CODSESSIONE"))->asString() == GetSessionCode();
    q.close();
    return held;
}

} // namespace

// An out-of-range kind is clamped rather than refused, so 5 becomes 2; this keeps every later
// index into kKinds valid.
TFormDlgClass::TFormDlgClass(int kind, const QString& objectId, TDMPEG* peg, QWidget* parent)
    : QDialog(parent), m_kind(qBound(0, kind, 2)), m_id(objectId.trimmed()), m_peg(peg), m_mode(table::ModeRicerca)
{
    setObjectName(L("FormDlgClass"));
    TrCaption(this, QT_TR_NOOP("Gestione Collegamento Classificazioni"), tr, CaptionRole::WindowTitle);
    auto* v = new QVBoxLayout(this);
    GBRicerca = TrCaption(new QGroupBox(this), QT_TR_NOOP("Dati Classificazione"), tr);
    GBRicerca->setObjectName(L("GBRicerca"));
    auto* g = new QGridLayout(GBRicerca);
    EdtIDMov = new controls::TCVEdit(GBRicerca);
    EdtIDMov->setObjectName(L("EdtIDMov"));
    // Never shown: it carries the IDMOV of the loaded link, which the update and delete calls send
    // to the server.
    EdtIDMov->setVisible(false);
    LblClass = TrCaption(new QLabel(GBRicerca), QT_TR_NOOP("Class."), tr);
    LblClass->setObjectName(L("LblClass"));
    LblClass->setCursor(Qt::PointingHandCursor);
    LblClass->installEventFilter(new ClickFilter(LblClass, [this] { Find(); }));
    EdtCodClass = new controls::TCVEdit(GBRicerca);
    EdtCodClass->setObjectName(L("EdtCodClass"));
    EdtCodClass->setMaxLength(9);
    EdtCodClass->SetMandatory(true);
    DbLkpDesClass = new controls::TCVDBLookupCombo(GBRicerca);
    DbLkpDesClass->setObjectName(L("DbLkpDesClass"));
    DbLkpDesClass->SetLookupField(L("CODCLASS"));
    DbLkpDesClass->SetSelected({L("DESCLASS\t50\tDescrizione")});
    DbLkpDesClass->SetMultiLanguage(true);
    EdtImpColl = new controls::TCVCurrencyEdit(GBRicerca);
    EdtImpColl->setObjectName(L("EdtImpColl"));
    g->addWidget(LblClass, 0, 0);
    g->addWidget(EdtCodClass, 0, 1);
    g->addWidget(DbLkpDesClass, 0, 2);
    g->addWidget(TrCaption(new QLabel(GBRicerca), QT_TR_NOOP("Importo:"), tr), 1, 0);
    g->addWidget(EdtImpColl, 1, 1);
    g->addWidget(EdtIDMov, 1, 2);
    v->addWidget(GBRicerca);

    auto* buttons = new QHBoxLayout;
    auto button = [&](QPushButton*& b, const char* name, const char* caption) {
        b = TrCaption(new QPushButton(this), caption, tr);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        buttons->addWidget(b);
    };
    button(BtnInserimento, "BtnInserimento", QT_TR_NOOP("Inserimento"));
    button(BtnModifica, "BtnModifica", QT_TR_NOOP("Modifica"));
    button(BtnCancella, "BtnCancella", QT_TR_NOOP("Cancella"));
    button(BtnAnnulla, "BtnAnnulla", QT_TR_NOOP("Chiudi"));
    button(BtnConferma, "BtnConferma", QT_TR_NOOP("Conferma"));
    v->addLayout(buttons);
    connect(BtnInserimento, &QPushButton::clicked, this, [this] { Inserimento(); });
    connect(BtnModifica, &QPushButton::clicked, this, [this] { Modifica(); });
    connect(BtnCancella, &QPushButton::clicked, this, [this] { Cancella(); });
    connect(BtnAnnulla, &QPushButton::clicked, this, [this] { Annulla(); });
    connect(BtnConferma, &QPushButton::clicked, this, [this] { Conferma(); });

    auto* gridBox = TrCaption(new QGroupBox(this), QT_TR_NOOP("Classificazioni Collegate"), tr);
    auto* gv = new QVBoxLayout(gridBox);
    DBGridCollClass = new controls::TCVwwDBGrid(gridBox);
    DBGridCollClass->setObjectName(L("DBGridCollClass"));
    DBGridCollClassFooter = new QLabel(gridBox);
    DBGridCollClassFooter->setObjectName(L("DBGridCollClassFooter"));
    DBGridCollClassFooter->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    gv->addWidget(DBGridCollClass);
    gv->addWidget(DBGridCollClassFooter);
    v->addWidget(gridBox, 1);
    StatusBar = new controls::TCVStatusBar(this);
    StatusBar->setObjectName(L("StatusBar"));
    for (int i = 0; i < 3; ++i)
        StatusBar->AddPanel(QString(), i < 2 ? 120 : 0);
    v->addWidget(StatusBar);

    // the data sets of the kind: kind 1 those of the chapters form, the others the dialog's own
    const KindInfo& k = kKinds[m_kind];
    // For kind 0 and id "12" this gives "IDIMP = 12". Text that is not a number converts to 0.
    const QString condition = L("%1 = %2").arg(QString::fromLatin1(k.column)).arg(m_id.toLongLong());
    // These sets belong to the chapters form and are shared with it, so the filter put on them
    // below and any cursor movement act on the form's own data. A chapter opened without a TDMPEG
    // falls to the other branch and gets queries owned by the dialog.
    if (m_kind == Chapter && m_peg) {
        m_links = m_peg->CFClassCAP;
        m_linksSource = m_peg->DSCFClassCAP;
        m_sum = m_peg->CFSumClassCAP;
        m_offered = m_peg->CfClass;
        m_offeredSource = m_peg->DSCfClass;
    } else {
        m_links = new TCVOraQuery(BudgetSession(), L("SELECT * FROM %1").arg(QString::fromLatin1(k.view)), this);
        m_links->setObjectName(m_kind == Commitment ? L("CFClassImp") : L("CFClassMand"));
        m_links->setKeyFields(L("IDMOV"));
        m_links->setMultiLanguageFields({L("DESCLASS")});
        m_linksSource = new TDataSource(m_links, this);
        m_sum = new TCVOraQuery(BudgetSession(), L("SELECT SUM(IMPORTO) AS SUMIMPORTO FROM %1").arg(QString::fromLatin1(k.view)), this);
        // A payment order is offered only the classifications its view lists for that order;
        // otherwise the whole CFCLASS table is offered, with its four description columns joined
        // by the separator. Both selects return the same column names, so the lookups and the
        // locking code need not know which one is open.
        const QString offered = m_kind == PaymentOrder
            ? L("SELECT d.ID, d.IDCLASS, d.CODCLASS, d.DESCLASS, d.CODSES, d.TMSLOCK FROM VWFRMCLASSDISPMAND d WHERE d.IDMAND = %1 "
                "ORDER BY d.CODCLASS").arg(m_id.toLongLong())
            : L("SELECT c.IDCLASS AS ID, c.IDCLASS, c.CODCLASS, COALESCE(c.DESCLASS, '') || s.SEPARAT || COALESCE(c.DESCLASS__1, '') || "
                "s.SEPARAT || COALESCE(c.DESCLASS__2, '') || s.SEPARAT || COALESCE(c.DESCLASS__3, '') AS DESCLASS, c.CODSES, c.TMSLOCK "
                "FROM CFCLASS c CROSS JOIN VWSELSEPARAT s ORDER BY c.CODCLASS");
        m_offered = new TCVOraQuery(BudgetSession(), offered, this);
        m_offered->setObjectName(m_kind == PaymentOrder ? L("CfClassDispMand") : L("CfClass"));
        m_offered->setMultiLanguageFields({L("DESCLASS")});
        m_offeredSource = new TDataSource(m_offered, this);
    }
    // the id is read as a number, so the condition carries no text of the caller's
    m_links->close();
    // The filter is set while the query is closed and takes part in the next open: Prepare opens
    // the links, RefreshFooter the sum. Both need the same condition, or the total would not match
    // the grid.
    m_links->setFilterSql(condition);
    m_sum->close();
    m_sum->setFilterSql(condition);
    DBGridCollClass->SetDataSource(m_linksSource);
    EdtCodClass->SetLookupSource(m_offeredSource);
    EdtCodClass->SetLookupField(L("CODCLASS"));
    DbLkpDesClass->SetLookupTable(m_offeredSource);

    // Code and description drive each other. The flag stops the echo: a half-typed code may match
    // no classification, and without the guard the combo's change could write its empty value back
    // over what is being typed.
    connect(EdtCodClass, &QLineEdit::textChanged, this, [this] {
        if (m_syncing)
            return;
        m_syncing = true;
        DbLkpDesClass->SetLookupValue(EdtCodClass->GetText().trimmed());
        m_syncing = false;
        UpdateControls();
    });
    connect(DbLkpDesClass, &controls::TCVDBLookupCombo::OnChange, this, [this] {
        if (m_syncing)
            return;
        m_syncing = true;
        EdtCodClass->SetText(DbLkpDesClass->LookupValue());
        m_syncing = false;
        UpdateControls();
    });
    connect(m_linksSource, &TDataSource::scrolled, this, [this] {
        // While a link is being entered or changed, a scroll of the data set must not overwrite
        // the typed values.
        if (m_mode != table::ModeInserimento && m_mode != table::ModeModifica)
            LoadLink();
    });
}

TFormDlgClass::~TFormDlgClass()
{
    // Covers a dialog destroyed without passing through done, and tries again any release that
    // failed there. Locks already given back are not released twice.
    ReleaseLocks();
}

int TFormDlgClass::ShowForm(const QString& objectId, int kind, TDMPEG* peg)
{
    TFormDlgClass dlg(kind, objectId, peg);
    dlg.Prepare();
    return dlg.exec();
}

void TFormDlgClass::Prepare()
{
    // The classifications open before the links because loading a link sets its code, and the
    // description is then looked up among them.
    m_offered->open();
    m_links->open();
    // Columns and display labels refer to fields of the links, so both wait until that query is
    // open.
    DBGridCollClass->SetColumns({L("CODCLASS"), L("DESCLASS"), L("IMPORTO")});
    retranslateUi();
    m_links->first();
    SetMode(table::ModeRicerca);
    LoadLink();
    RefreshFooter();
}

void TFormDlgClass::retranslateUi()
{
    RetranslateCaptions(this);
    // Field labels can be set only while the query is open; a language change at another time
    // updates just the captions.
    if (m_links && m_links->active()) {
        m_links->fieldByName(L("CODCLASS"))->setDisplayLabel(tr("Codice"));
        m_links->fieldByName(L("DESCLASS"))->setDisplayLabel(tr("Descrizione"));
        m_links->fieldByName(L("IMPORTO"))->setDisplayLabel(tr("Importo Coll."));
    }
    UpdateControls();
}

void TFormDlgClass::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

void TFormDlgClass::LoadLink()
{
    // During insertion the fields hold a link that does not exist yet, so nothing from the grid
    // may replace them. Callers that want a reload must leave that mode first.
    if (m_mode == table::ModeInserimento || !m_links->active())
        return;
    if (m_links->isEmpty()) {
        ClearControls();
        return;
    }
    EdtIDMov->SetText(m_links->fieldByName(L("IDMOV"))->asString());
    // Changing the code also selects the description, through the textChanged handler.
    EdtCodClass->SetText(m_links->fieldByName(L("CODCLASS"))->asString());
    EdtImpColl->SetAmount(AmountOf(m_links->fieldByName(L("IMPORTO"))));
    UpdateControls();
}

void TFormDlgClass::ClearControls()
{
    EdtIDMov->SetText(QString());
    EdtCodClass->SetText(QString());
    // Cleared explicitly because textChanged is not emitted when the code was already empty, which
    // would leave an old description standing.
    DbLkpDesClass->SetLookupValue(QString());
    // a chapter's link starts from the chapter's current appropriation
    if (m_kind == Chapter && m_peg && m_peg->CfCapitoliPegLkp->active() && !m_peg->CfCapitoliPegLkp->isEmpty()
        && m_peg->CfCapitoliPegLkp->findField(L("ATTUALE")))
        EdtImpColl->SetAmount(AmountOf(m_peg->CfCapitoliPegLkp->fieldByName(L("ATTUALE"))));
    else
        EdtImpColl->SetText(QString());
    UpdateControls();
}

// Reads the object's TMSLOCK from its table at the moment of locking, or gives an empty string if
// the row is gone. The classification's stamp, by contrast, comes from the offered set as it was
// opened.
QString TFormDlgClass::ObjectStamp() const
{
    const KindInfo& k = kKinds[m_kind];
    TCVOraQuery q(BudgetSession(), L("SELECT TMSLOCK FROM %1 WHERE %2 = :ID").arg(QString::fromLatin1(k.table), QString::fromLatin1(k.column)));
    q.paramByName(L("ID")).setAsInteger(m_id.toLongLong());
    q.open();
    const QString stamp = q.isEmpty() ? QString() : q.fieldByName(L("TMSLOCK"))->asString();
    q.close();
    return stamp;
}

bool TFormDlgClass::LockObject()
{
    const KindInfo& k = kKinds[m_kind];
    if (HeldBySession(QString::fromLatin1(k.table), m_id))
        return true; // the opener's lock: used, not taken, not released
    QStringList args{m_id, GetSessionCode(), ObjectStamp()};
    if (k.flag)
        args << L("S");
    // The question mark holds the place of a value the call returns. For a payment order the list
    // is therefore id, session, stamp, "S", "?"; the other kinds have no "S".
    args << L("?");
    if (!CallStoredFunction(BudgetProc(), QString::fromLatin1(k.lockPackage), QString::fromLatin1(k.lockPrefix) + L("RLkDph"), args))
        return false;
    // Set only for a lock taken here, since ReleaseLocks goes by this flag and must leave the
    // opener's lock alone.
    m_objectLocked = true;
    return true;
}

bool TFormDlgClass::LockClass()
{
    const QString cls = ClassId();
    // Besides checking that the classification is offered, this moves the set to its row, from
    // which TMSLOCK is read below.
    if (cls.isEmpty() || !m_offered->locate(L("IDCLASS"), cls))
        return false;
    if (HeldBySession(L("CFCLASS"), cls))
        return true;
    QStringList args{cls, GetSessionCode(), m_offered->fieldByName(L("TMSLOCK"))->asString(), L("?")};
    if (!CallStoredFunction(BudgetProc(), kPkg, L("fnCfClassRlkDph"), args))
        return false;
    // The id is remembered instead of being derived again at release, because by then the code
    // field or the cursor may have moved to another classification.
    m_lockedClass = cls;
    return true;
}

// Gives back only what this dialog took. Each marker is cleared after a successful release and
// kept after a failed one, so a later call tries again; with nothing held it does nothing.
void TFormDlgClass::ReleaseLocks()
{
    if (!BudgetProc())
        return;
    const KindInfo& k = kKinds[m_kind];
    if (m_objectLocked) {
        QStringList args{m_id, GetSessionCode()};
        if (k.flag)
            args << L("S");
        if (CallStoredFunction(BudgetProc(), QString::fromLatin1(k.lockPackage), QString::fromLatin1(k.lockPrefix) + L("Rls"), args))
            m_objectLocked = false;
    }
    if (!m_lockedClass.isEmpty()) {
        QStringList args{m_lockedClass, GetSessionCode()};
        if (CallStoredFunction(BudgetProc(), kPkg, L("fnCFClassRls"), args))
            m_lockedClass.clear();
    }
}

// Enters a mode only if its locks can be had, and otherwise falls back to search and returns
// false. Callers must check the result before touching the fields.
bool TFormDlgClass::SetMode(const QString& mode)
{
    if (mode == table::ModeModifica) {
        if (!LockObject() || !LockClass()) {
            // The object may already be locked when the classification fails, so the first lock is
            // undone here instead of staying held in search mode.
            ReleaseLocks();
            m_mode = table::ModeRicerca;
            UpdateControls();
            return false;
        }
    } else if (mode == table::ModeInserimento) {
        // Insertion locks the commitment or payment order but not a chapter, and no kind locks the
        // classification at this point.
        if (m_kind != Chapter && !LockObject()) {
            m_mode = table::ModeRicerca;
            UpdateControls();
            return false;
        }
    } else {
        ReleaseLocks();
    }
    m_mode = mode;
    UpdateControls();
    return true;
}

void TFormDlgClass::UpdateControls()
{
    // The status bar is the last control built, so its presence means that all the controls used
    // below exist.
    if (!StatusBar)
        return;
    const bool search = m_mode == table::ModeRicerca;
    const bool inserting = m_mode == table::ModeInserimento;
    BtnInserimento->setEnabled(search);
    BtnModifica->setEnabled(search && !EdtCodClass->GetText().trimmed().isEmpty());
    // Deleting is possible only from ModeModifica, when both locks have already been obtained or
    // were held by the opener.
    BtnCancella->setEnabled(m_mode == table::ModeModifica);
    BtnConferma->setEnabled(!search);
    GBRicerca->setEnabled(!search);
    // a link's classification stays; only its amount changes
    EdtCodClass->setEnabled(inserting);
    DbLkpDesClass->setEnabled(inserting);
    LblClass->setEnabled(inserting);
    EdtCodClass->IsInsert = false;
    BtnAnnulla->setText(search ? tr("Chiudi") : tr("Annulla"));
    // A link under change must stay the current row, so the grid is blocked then.
    DBGridCollClass->setEnabled(m_mode != table::ModeModifica);
    if (StatusBar->PanelCount() > 2)
        StatusBar->Panel(2)->setText(m_mode);
}

// Turns the typed code into its IDCLASS, ignoring case, so "ab1" finds "AB1"; an empty or unknown
// code gives an empty string. Although const, it moves the cursor of the offered set.
QString TFormDlgClass::ClassId() const
{
    const QString code = EdtCodClass->GetText().trimmed();
    if (code.isEmpty() || !m_offered->active())
        return QString();
    if (!m_offered->locate(L("CODCLASS"), code, LocateCaseInsensitive))
        return QString();
    return m_offered->fieldByName(L("IDCLASS"))->asString();
}

void TFormDlgClass::Inserimento()
{
    if (m_mode != table::ModeRicerca)
        return;
    if (!SetMode(table::ModeInserimento))
        return;
    // The mode is already ModeInserimento here, so the fields are enabled and the focus set next
    // can take effect; a disabled field would not accept it.
    ClearControls();
    EdtCodClass->setFocus();
}

bool TFormDlgClass::Modifica()
{
    if (m_mode != table::ModeRicerca || EdtCodClass->GetText().trimmed().isEmpty())
        return false;
    if (!SetMode(table::ModeModifica))
        return false;
    EdtImpColl->setFocus();
    return true;
}

// Validates, then updates or inserts according to the mode. A refused check returns before any
// call and leaves mode, locks and typed values as they are.
bool TFormDlgClass::Conferma()
{
    if (m_mode == table::ModeRicerca)
        return false;
    const QString cls = ClassId();
    const QString amount = EdtImpColl->GetText().trimmed();
    if (!table::CheckMandatoryEdits(this))
        return false;
    // A code that is filled in but unknown passes the mandatory check and is caught here through
    // its empty id. A zero amount is accepted, a negative one is not.
    if (cls.isEmpty() || amount.isEmpty() || EdtImpColl->GetAmount().isNegative()) {
        ShowMsgDlg(windowTitle(), table::MandatoryMessage(), IconWarning, BtnOk | BtnDettagli);
        return false;
    }
    bool ok = false;
    if (m_mode == table::ModeModifica) {
        QStringList args{EdtIDMov->GetText(), cls, amount, GetSessionCode(), L("?")};
        ok = CallStoredFunction(BudgetProc(), kPkg, L("fnCFClassMovUpd"), args);
    } else {
        // One of the first three positions carries the object's id, in the order commitment,
        // payment order, chapter, and the other two stay empty. Payment order 12 is sent as "",
        // "12", "".
        QStringList args{m_kind == Commitment ? m_id : QString(), m_kind == PaymentOrder ? m_id : QString(),
                         m_kind == Chapter ? m_id : QString(), cls, amount, L("S"), GetSessionCode(), L("?")};
        ok = CallStoredFunction(BudgetProc(), kPkg, L("fnCFClassMovIns"), args);
        if (ok)
            table::RefreshKeepingPosition(m_links);
        // The eighth argument, index 7, now holds the new link's IDMOV. The set was refreshed
        // first because the row could not be found before, and making it current lets AfterWrite
        // keep it selected.
        if (ok)
            m_links->locate(L("IDMOV"), args.value(7));
    }
    // Back to search before AfterWrite, since LoadLink does nothing in ModeInserimento. After a
    // failed call the mode and its locks remain, so the user can try again or cancel.
    if (ok)
        SetMode(table::ModeRicerca);
    AfterWrite();
    return ok;
}

bool TFormDlgClass::Cancella()
{
    if (m_mode != table::ModeModifica)
        return false;
    // For a commitment the question warns that the matching classifications of the linked payment
    // orders go too, so the effect reaches beyond the row shown.
    const QString question = m_kind == Commitment
        ? tr("Attenzione : Saranno cancellate tutte le corrispondenti") + QStringLiteral("\n\r") +
              tr("classificazioni dei mandati collegati.Continuare?")
        : tr("Confermi la cancellazione ?");
    if (ShowMsgDlg(windowTitle(), question, IconDel, BtnSi | BtnNo) != ResultYes)
        return false;
    QStringList args{EdtIDMov->GetText(), GetSessionCode()};
    if (!CallStoredFunction(BudgetProc(), kPkg, L("fnCFClassMovDel"), args))
        return false;
    SetMode(table::ModeRicerca);
    AfterWrite();
    return true;
}

// One button with two meanings: in search it closes the dialog, otherwise it drops the typed
// values, releases the locks and shows the stored link again.
void TFormDlgClass::Annulla()
{
    if (m_mode == table::ModeRicerca) {
        reject();
        return;
    }
    SetMode(table::ModeRicerca);
    if (m_links->isEmpty())
        ClearControls();
    else
        LoadLink();
}

// The order matters: the total looks at whether the refreshed links are empty, and the fields are
// loaded from the row that is current after the refresh.
void TFormDlgClass::AfterWrite()
{
    table::RefreshKeepingPosition(m_links);
    RefreshFooter();
    LoadLink();
}

void TFormDlgClass::RefreshFooter()
{
    Amount total;
    if (m_links->active() && !m_links->isEmpty()) {
        // Closed before opening so the sum is computed again by the server; links of 100 and 50
        // show 150. With no links the query is skipped and the footer shows the initial amount.
        m_sum->close();
        m_sum->open();
        if (!m_sum->isEmpty())
            total = AmountOf(m_sum->fieldByName(L("SUMIMPORTO")));
        m_sum->close();
    }
    DBGridCollClassFooter->setText(FormatAmount(total, 2));
}

QString TFormDlgClass::FooterText() const { return DBGridCollClassFooter->text(); }

void TFormDlgClass::Find()
{
    if (m_mode != table::ModeInserimento)
        return;
    table::TPar par;
    // Pairs the code field with the CODCLASS column as an output of the lookup, so the user picks
    // from the same set that ClassId searches.
    par.AddParam(L("EdtCodClass"), L("CODCLASS"), EdtCodClass->GetText(), L("OUT"));
    DBGridCollClass->setVisible(false);
    table::ShowLookUp(this, par, m_offeredSource, windowTitle(), QString());
    DBGridCollClass->setVisible(true);
}

// Accepting, rejecting and closing the window all pass through here, so the locks are given back
// whichever way the dialog ends.
void TFormDlgClass::done(int result)
{
    ReleaseLocks();
    m_mode = table::ModeRicerca;
    // The links of a chapter are the chapters form's own data and stay open for it; the other
    // kinds close theirs.
    if (m_kind == Chapter) {
        m_offered->close();
    } else {
        m_links->close();
        m_offered->close();
    }
    QDialog::done(result);
}

} // namespace corvan::budget
