/*
 * Runs a modal dialog that finds an act in the shared CfAtti dataset, lets the user pick it, and
 * inserts, changes or deletes acts through stored functions. SetMode moves m_mode, taking the
 * record lock on the way into the change mode and giving it back on the way out, and
 * updateControls turns the mode into enabled buttons and a visible page. Open sets the base filter
 * once, and ApplySearch reopens the dataset with the search fields added to it. done stores the
 * current act and the search in globals, from which ShowForm serves the caller.
 */
#include "movements/FrmDlgAtti.h"

#include "base/MsgDlg.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraQuery.h"
#include "core/data/StoredCall.h"
#include "core/main/FrmDMMain.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/FormTable.h"
#include "core/table/FrmLookUp.h"
#include "core/table/GridColours.h"
#include "movements/ActPage.h"
#include "movements/ActWorkflow.h"
#include "movements/DMGestGenerale.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace corvan::movements {

namespace {

QString L(const char* s) { return QString::fromLatin1(s); }
const QString kPkGestServ = QStringLiteral("PkGestServ");
const QString kEntity = QStringLiteral("cfAtti");

TFormDlgAtti::Driver g_driver;
// These two outlive the dialog: done writes them at closing, and ShowForm and a later dialog's
// CaricaFiltro read them.
qint64 g_lastActId = 0;
QStringList g_lastSearch{QString(), QString(), QString()}; // type, number, year

} // namespace

TFormDlgAtti::Driver TFormDlgAtti::SetDriver(Driver driver)
{
    Driver old = std::move(g_driver);
    g_driver = std::move(driver);
    return old;
}
qint64 TFormDlgAtti::LastActId() { return g_lastActId; }
QStringList TFormDlgAtti::LastSearch() { return g_lastSearch; }

// Needs an existing data module, since the controls are bound to its sources at once; ShowForm
// checks for one before it builds a dialog. The dialog works directly on the module's datasets, so
// a filter or row change made here shows wherever else they are used.
TFormDlgAtti::TFormDlgAtti(QWidget* parent) : QDialog(parent), m_dm(TDMGestGenerale::instance()), m_mode(table::ModeRicerca)
{
    setObjectName(QStringLiteral("FormDlgAtti"));
    resize(820, 560);
    auto* outer = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    outer->addLayout(bar);
    const auto button = [&](const char* name) {
        auto* b = new QPushButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        bar->addWidget(b);
        return b;
    };
    BtnLookUp = button("BtnLookUp");
    BtnModifica = button("BtnModifica");
    BtnInserimento = button("BtnInserimento");
    BtnCancella = button("BtnCancella");
    BtnAnnulla = button("BtnAnnulla");
    BtnConferma = button("BtnConferma");
    BtnApplica = button("BtnApplica");
    btnRefresh = button("btnRefresh");
    bar->addStretch(1);
    btnHelp = button("btnHelp");
    btnExit = button("btnExit");

    Pages = new QStackedWidget(this);
    outer->addWidget(Pages, 1);
    auto* search = new QWidget(Pages);
    search->setObjectName(QStringLiteral("TSRicerca"));
    auto* sv = new QVBoxLayout(search);
    auto* group = new QGroupBox(search);
    group->setObjectName(QStringLiteral("GrpRicerca"));
    sv->addWidget(group);
    auto* g = new QGridLayout(group);
    EdtTipoAttoFlt = NewDigitsEdit(group, "EdtTipoAttoFlt", 9);
    CBTipoAttoFlt = new controls::TCVDBLookupCombo(group);
    CBTipoAttoFlt->setObjectName(QStringLiteral("CBTipoAttoFlt"));
    CBTipoAttoFlt->SetLookupTable(m_dm->DSTipiAtto);
    CBTipoAttoFlt->SetLookupField(L("IDTIPOATTO"));
    CBTipoAttoFlt->SetSelected({L("DESTIPOATTO\t40\tTipologia atto")});
    EdtNumAttoFlt = NewDigitsEdit(group, "EdtNumAttoFlt", 9);
    EdtAnnoAttoFlt = NewDigitsEdit(group, "EdtAnnoAttoFlt", 4);
    BtnSvuotaFiltri = new QPushButton(group);
    BtnSvuotaFiltri->setObjectName(QStringLiteral("BtnSvuotaFiltri"));
    BtnCaricaFiltro = new QPushButton(group);
    BtnCaricaFiltro->setObjectName(QStringLiteral("BtnCaricaFiltro"));
    const auto label = [&](const char* name, QWidget* buddy) {
        auto* l = new QLabel(group);
        l->setObjectName(QString::fromLatin1(name));
        l->setBuddy(buddy);
        return l;
    };
    g->addWidget(label("LblTipoAttoFlt", EdtTipoAttoFlt), 0, 0);
    g->addWidget(EdtTipoAttoFlt, 0, 1);
    g->addWidget(CBTipoAttoFlt, 0, 2, 1, 3);
    g->addWidget(label("LblNumAttoFlt", EdtNumAttoFlt), 1, 0);
    g->addWidget(EdtNumAttoFlt, 1, 1);
    g->addWidget(label("LblAnnoAttoFlt", EdtAnnoAttoFlt), 1, 2);
    g->addWidget(EdtAnnoAttoFlt, 1, 3);
    g->addWidget(BtnSvuotaFiltri, 0, 5);
    g->addWidget(BtnCaricaFiltro, 1, 5);
    g->setColumnStretch(4, 1);
    DBGrid = new controls::TCVwwDBGrid(search);
    DBGrid->setObjectName(QStringLiteral("DBGrid"));
    table::ApplyGridColours(DBGrid);
    DBGrid->SetDataSource(m_dm->DSAtti);
    sv->addWidget(DBGrid, 1);
    auto* wf = new QHBoxLayout;
    BtnWorkFlow = new QPushButton(search);
    BtnWorkFlow->setObjectName(QStringLiteral("BtnWorkFlow"));
    wf->addStretch(1);
    wf->addWidget(BtnWorkFlow);
    sv->addLayout(wf);
    // updateControls selects by index, so this page must stay 0 and the edit page 1.
    Pages->addWidget(search);
    auto* edit = new QWidget(Pages);
    edit->setObjectName(QStringLiteral("TSModifica"));
    auto* ev = new QVBoxLayout(edit);
    Page = new TActPage(m_dm, QT_TRANSLATE_NOOP("corvan::movements::TActPage", " Gestione Atti "), edit);
    ev->addWidget(Page, 1);
    Pages->addWidget(edit);
    retranslateUi();

    connect(BtnLookUp, &QPushButton::clicked, this, [this] { Trova(); });
    connect(BtnModifica, &QPushButton::clicked, this, [this] { Modifica(); });
    connect(BtnInserimento, &QPushButton::clicked, this, [this] { Inserimento(); });
    connect(BtnCancella, &QPushButton::clicked, this, [this] { Cancella(); });
    connect(BtnAnnulla, &QPushButton::clicked, this, [this] { Annulla(); });
    connect(BtnConferma, &QPushButton::clicked, this, [this] { Conferma(); });
    connect(BtnApplica, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    connect(btnExit, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    connect(btnRefresh, &QPushButton::clicked, this, [this] { Refresh(); });
    connect(BtnSvuotaFiltri, &QPushButton::clicked, this, [this] { SvuotaFiltri(); });
    connect(BtnCaricaFiltro, &QPushButton::clicked, this, [this] { CaricaFiltro(); });
    connect(BtnWorkFlow, &QPushButton::clicked, this, [this] {
        if (m_dm->CfAtti->active() && !m_dm->CfAtti->isEmpty())
            ShowActDocument(m_dm->CfAtti->fieldByName(L("NOMEFILE"))->asString());
    });
    connect(DBGrid, &QAbstractItemView::doubleClicked, this, [this] {
        if (m_mode == table::ModeRicerca)
            done(QDialog::Accepted);
    });
    connect(DBGrid, &controls::TCVwwDBGrid::TitleButtonClick, this, [this](const QString& field) {
        table::SortDataSetBy(m_dm->CfAtti, field);
    });
    connect(m_dm->DSAtti, &TDataSource::scrolled, this, [this] { rowChanged(); });
    // the type filter's code and combo follow each other; every filter change re-filters
    connect(EdtTipoAttoFlt, &QLineEdit::textChanged, this, [this] {
        // The code and the combo write to each other, and the flag stops the echo. Without it a
        // change could come back through the other handler and reopen the dataset a second time.
        if (m_syncing)
            return;
        m_syncing = true;
        CBTipoAttoFlt->SetLookupValue(EdtTipoAttoFlt->GetText().trimmed());
        m_syncing = false;
        ApplySearch();
    });
    connect(CBTipoAttoFlt, &controls::TCVDBLookupCombo::OnChange, this, [this] {
        if (m_syncing)
            return;
        m_syncing = true;
        EdtTipoAttoFlt->SetText(CBTipoAttoFlt->LookupValue());
        m_syncing = false;
        ApplySearch();
    });
    for (controls::TCVEdit* e : {EdtNumAttoFlt, EdtAnnoAttoFlt})
        connect(e, &QLineEdit::textChanged, this, [this] {
            if (!m_syncing)
                ApplySearch();
        });
    updateControls();
}

TFormDlgAtti::~TFormDlgAtti()
{
    // a dialog destroyed in "MODIFICA" gives its lock back
    releaseLock();
}

void TFormDlgAtti::retranslateUi()
{
    setWindowTitle(tr("Atti amministrativi"));
    BtnLookUp->setText(tr("Trova"));
    BtnModifica->setText(tr("Modifica"));
    BtnInserimento->setText(tr("Inserimento"));
    BtnCancella->setText(tr("Cancella"));
    BtnAnnulla->setText(tr("Annulla"));
    BtnConferma->setText(tr("Conferma"));
    BtnApplica->setText(tr("Applica"));
    btnRefresh->setText(tr("Aggiorna"));
    btnExit->setText(tr("Esci"));
    btnHelp->setText(tr("Aiuto"));
    BtnSvuotaFiltri->setText(tr("Svuota campi filtro"));
    BtnCaricaFiltro->setText(tr("Carica ultimo filtro impostato"));
    BtnWorkFlow->setText(tr("Visualizza atto su WorkFlow"));
    findChild<QGroupBox*>(QStringLiteral("GrpRicerca"))->setTitle(tr(" Ricerca Atti "));
    findChild<QLabel*>(QStringLiteral("LblTipoAttoFlt"))->setText(tr("Tipologia atto"));
    findChild<QLabel*>(QStringLiteral("LblNumAttoFlt"))->setText(tr("Numero"));
    findChild<QLabel*>(QStringLiteral("LblAnnoAttoFlt"))->setText(tr("Anno"));
    Page->retranslate();
    TCVOraQuery* acts = m_dm->CfAtti;
    // Column titles are set on the fields of the open dataset, so the constructor's call may skip
    // them; Open calls this method again once the dataset is open.
    if (acts->active()) {
        const struct { const char* field; const char* title; } titles[] = {
            {"DESTIPOATTO", QT_TR_NOOP("Tipo dell' Atto")}, {"NUMATTO", QT_TR_NOOP("Numero")}, {"DTAATTO", QT_TR_NOOP("Data")},
            {"OGGETTO", QT_TR_NOOP("Oggetto")},             {"DTAESEC", QT_TR_NOOP("Data Esec.")}};
        for (const auto& t : titles)
            if (TField* f = acts->findField(L(t.field)))
                f->setDisplayLabel(tr(t.title));
        TActPage::LabelColumns(acts);
    }
}

void TFormDlgAtti::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

// Opening here too serves a dialog shown without ShowForm; after an earlier Open the call does
// nothing.
void TFormDlgAtti::showEvent(QShowEvent* event)
{
    Open();
    QDialog::showEvent(event);
}

void TFormDlgAtti::Open()
{
    if (m_opened)
        return;
    m_opened = true;
    for (TCVOraQuery* q : {m_dm->CfTipiAtto, m_dm->CfCentriResp, m_dm->CfResponsabili})
        if (!q->active())
            q->open();
    TCVOraQuery* acts = m_dm->CfAtti;
    // Taken before any search condition is added. ApplySearch starts from this text each time, so
    // conditions do not pile up.
    m_baseFilter = acts->filterSql();
    // acts of the types below 0 stay hidden unless the caller names the type itself
    if (!m_baseFilter.contains(QStringLiteral("IDTIPOATTO"), Qt::CaseInsensitive))
        m_baseFilter = m_baseFilter.trimmed().isEmpty() ? QStringLiteral("IDTIPOATTO >= 0") : m_baseFilter + QStringLiteral(" and IDTIPOATTO >= 0");
    acts->close();
    acts->setFilterSql(m_baseFilter);
    acts->open();
    // OGGETTO stands at index 3, which the resize below relies on.
    DBGrid->SetColumns({L("DESTIPOATTO"), L("NUMATTO"), L("DTAATTO"), L("OGGETTO"), L("DTAESEC")});
    // the subject takes the room the other columns leave
    DBGrid->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    retranslateUi();
    rowChanged();
}

// The flag holds back the handlers while the four controls are filled, so the dataset is reopened
// once, by the call at the end, and not after each control.
void TFormDlgAtti::setSearchValues(const QString& type, const QString& number, const QString& year)
{
    m_syncing = true;
    EdtTipoAttoFlt->SetText(type);
    CBTipoAttoFlt->SetLookupValue(type);
    EdtNumAttoFlt->SetText(number);
    EdtAnnoAttoFlt->SetText(year);
    m_syncing = false;
    ApplySearch();
}

// Builds the filter anew from the base and the filled fields. Number 15 and year 2024 give the
// base, then NUMATTO = :FLTNUMATTO, then the dates from 2024-01-01 to 2024-12-31, joined by AND;
// with all fields empty the base alone is left. Before Open there is no base filter yet, so the
// call is ignored.
void TFormDlgAtti::ApplySearch()
{
    if (!m_opened)
        return;
    const QString type = EdtTipoAttoFlt->GetText().trimmed();
    const QString number = EdtNumAttoFlt->GetText().trimmed();
    const QString year = EdtAnnoAttoFlt->GetText().trimmed();
    QString filter = m_baseFilter;
    const auto add = [&](const QString& condition) {
        filter = filter.isEmpty() ? condition : filter + QStringLiteral(" AND ") + condition;
    };
    // the values are bound, never spelled into the text
    if (!type.isEmpty())
        add(QStringLiteral("IDTIPOATTO = :FLTIDTIPOATTO"));
    if (!number.isEmpty())
        add(QStringLiteral("NUMATTO = :FLTNUMATTO"));
    // the year as the range of its dates, which the index of the dates serves
    if (!year.isEmpty())
        add(QStringLiteral("DTAATTO >= :FLTDAL AND DTAATTO <= :FLTAL"));
    TCVOraQuery* acts = m_dm->CfAtti;
    acts->close();
    // The filter is set before the parameters, because a name such as FLTNUMATTO is in the query
    // only when its condition was added. The tests below must therefore mirror those above.
    acts->setFilterSql(filter);
    if (!type.isEmpty())
        acts->paramByName(L("FLTIDTIPOATTO")).setAsInteger(type.toLongLong());
    if (!number.isEmpty())
        acts->paramByName(L("FLTNUMATTO")).setAsInteger(number.toLongLong());
    if (!year.isEmpty()) {
        acts->paramByName(L("FLTDAL")).setAsString(year + L("-01-01"));
        acts->paramByName(L("FLTAL")).setAsString(year + L("-12-31"));
    }
    acts->open();
    rowChanged();
}

bool TFormDlgAtti::CdrRequired() const { return Page->CdrRequired(); }

// Turns m_mode into the state of the controls. Deletion is tied to the change mode because
// Cancella works with the lock that mode holds. rowChanged comes last since BtnWorkFlow depends on
// the mode as well as on the row.
void TFormDlgAtti::updateControls()
{
    const bool search = m_mode == table::ModeRicerca;
    for (QPushButton* b : {BtnLookUp, BtnInserimento, BtnModifica, btnExit, BtnApplica})
        b->setEnabled(search);
    BtnCancella->setEnabled(m_mode == table::ModeModifica);
    for (QPushButton* b : {BtnAnnulla, BtnConferma, Page->BtnCalcolaMax})
        b->setEnabled(!search);
    Page->EdtNumAtto->IsInsert = m_mode == table::ModeInserimento;
    DBGrid->setEnabled(m_mode != table::ModeModifica);
    Page->SetEditable(!search);
    Pages->setCurrentIndex(search ? 0 : 1);
    rowChanged();
}

void TFormDlgAtti::rowChanged()
{
    TCVOraQuery* acts = m_dm->CfAtti;
    const bool row = acts->active() && !acts->isEmpty();
    BtnWorkFlow->setEnabled(m_mode == table::ModeRicerca && row && ActWorkflowAvailable(acts->fieldByName(L("NOMEFILE"))->asString()));
}

// Returns true when nothing is held. The id is copied into args and cleared before the call, so a
// failed release is not tried again and the destructor does not repeat one already made.
bool TFormDlgAtti::releaseLock()
{
    if (m_lockedId.isEmpty() || !m_dm || !m_dm->Proc())
        return true;
    QStringList args{m_lockedId, GetSessionCode()};
    m_lockedId.clear();
    return CallStoredFunction(m_dm->Proc(), QStringLiteral("pkGestServ"), QStringLiteral("fnCFAttiRls"), args);
}

// Leaving the change mode releases the lock, whatever the release returns. Entering it needs a
// current row, a non-empty stamp and a granted lock; otherwise the dialog falls back to search
// mode and false is returned, so a caller must check the result before it loads the page. Asking
// for the mode already in force takes no lock and just brings the controls up to date.
bool TFormDlgAtti::SetMode(const QString& mode)
{
    QString target = mode;
    bool ok = true;
    if (m_mode == table::ModeModifica && mode != table::ModeModifica)
        releaseLock();
    if (mode == table::ModeModifica && m_mode != table::ModeModifica) {
        TCVOraQuery* acts = m_dm->CfAtti;
        ok = false;
        if (acts->active() && !acts->isEmpty() && m_dm->Proc()) {
            QString stamp = acts->fieldByName(L("TMSLOCK"))->asString();
            if (stamp.isEmpty()) {
                // a lock is never asked with an empty stamp
                table::RefreshKeepingPosition(acts);
                stamp = acts->fieldByName(L("TMSLOCK"))->asString();
            }
            // Read after the possible refresh, so that id and stamp come from the same current
            // row.
            const QString id = acts->fieldByName(L("IDATTO"))->asString();
            if (stamp.isEmpty()) {
                ShowMsgDlg(windowTitle(), tr("Impossibile bloccare il record: aggiornare i dati e riprovare"), IconWarning, BtnOk);
            } else {
                QStringList args{id, GetSessionCode(), stamp, QStringLiteral("?")};
                if (CallStoredFunction(m_dm->Proc(), QStringLiteral("pkGestServ"), QStringLiteral("fnCFAttiRLkDph"), args)) {
                    m_lockedId = id;
                    ok = true;
                }
            }
        }
        if (!ok)
            target = table::ModeRicerca;
    }
    m_mode = target;
    updateControls();
    return ok;
}

void TFormDlgAtti::Inserimento()
{
    if (m_mode != table::ModeRicerca)
        return;
    // An insertion locks nothing, as there is no record yet, and m_lockedId stays empty.
    SetMode(table::ModeInserimento);
    Page->Clear();
    Page->EdtTipoAtto->setFocus();
}

bool TFormDlgAtti::Modifica()
{
    TCVOraQuery* acts = m_dm->CfAtti;
    if (m_mode != table::ModeRicerca || !acts->active() || acts->isEmpty())
        return false;
    // Covers type 0 as well as the negative types. The default base filter hides types below 0, so
    // an act of type 0 can be listed and picked, yet not changed.
    if (acts->fieldByName(L("IDTIPOATTO"))->asInteger() <= 0) {
        ShowMsgDlg(windowTitle(), tr("L'Atto selezionato è predefinito e non può essere modificato"), IconWarning, BtnOk);
        return false;
    }
    if (!SetMode(table::ModeModifica))
        return false;
    // Loaded after SetMode, which may have refreshed the row while asking for the lock.
    Page->Load();
    return true;
}

// Opens the general lookup on the same data source as the grid, which is hidden meanwhile and
// shown again whatever the outcome. After a choice the edit page is loaded although the mode stays
// search.
bool TFormDlgAtti::Trova()
{
    if (m_mode != table::ModeRicerca)
        return false;
    table::TPar par;
    par.AddParam(Page->EdtIdAtto->objectName(), L("IDATTO"), Page->EdtIdAtto->GetText(), QStringLiteral("OUT"));
    par.AddParam(Page->EdtNumAtto->objectName(), L("NUMATTO"), Page->EdtNumAtto->GetText(), QStringLiteral("OUT"));
    par.AddParam(Page->EdtDataAtto->objectName(), L("DTAATTO"), Page->EdtDataAtto->GetText(), QStringLiteral("OUT"));
    DBGrid->hide();
    const bool chosen = table::ShowLookUp(this, par, m_dm->DSAtti, table::LastLookUpCaption(), table::LastLookUpUser());
    DBGrid->show();
    if (chosen)
        Page->Load();
    DBGrid->setFocus();
    return chosen;
}

// Saves the page by insert or update, depending on the mode; in search mode it stands for Trova. A
// failed check or call returns false with the mode, the typed values and the lock unchanged, so
// the user can correct and confirm again.
bool TFormDlgAtti::Conferma()
{
    if (m_mode == table::ModeRicerca)
        return Trova();
    if (!Page->Check(windowTitle()) || !m_dm->Proc())
        return false;
    const bool inserting = m_mode == table::ModeInserimento;
    QStringList args;
    // An update sends the locked id, the page values and the session code. An insert sends the
    // values, the session code and a final "?", where the new id comes back. Using m_lockedId ties
    // the update to the record the lock was granted for, whatever row the list stands on.
    if (!inserting)
        args << m_lockedId;
    args << Page->Values() << GetSessionCode();
    if (inserting)
        args << QStringLiteral("?");
    const bool ok = inserting ? CallStoredIns(*m_dm->Proc(), kPkGestServ, kEntity, args) : CallStoredUpd(*m_dm->Proc(), kPkGestServ, kEntity, args);
    const QString id = inserting ? (ok ? args.constLast() : QString()) : m_lockedId;
    if (ok && inserting)
        Page->EdtIdAtto->SetText(id);
    // the list shows the act just saved (also after a refusal, with what was typed)
    setSearchValues(Page->EdtTipoAtto->GetText().trimmed(), Page->EdtNumAtto->GetText().trimmed(), Page->Year());
    if (!ok)
        return false;
    // The new search has reopened the dataset, so the cursor is put on the saved act. done reports
    // the current row, which could otherwise be another act with the same type, number and year.
    if (!id.isEmpty() && m_dm->CfAtti->active())
        m_dm->CfAtti->locate(L("IDATTO"), id.toLongLong());
    // Must come before SetMode, which would otherwise call the release function again.
    m_lockedId.clear(); // the update released it
    SetMode(table::ModeRicerca);
    return true;
}

void TFormDlgAtti::Annulla()
{
    if (m_mode == table::ModeRicerca)
        return;
    // SetMode gives the lock back. What was typed is dropped without a question, whereas done asks
    // first.
    SetMode(table::ModeRicerca);
    Page->Clear();
}

// Deletes the record locked by Modifica. Declining the question or a failed call leaves the change
// mode and its lock in place.
bool TFormDlgAtti::Cancella()
{
    if (m_mode != table::ModeModifica || !m_dm->Proc())
        return false;
    if (ShowMsgDlg(windowTitle(), tr("Confermi la cancellazione ?"), IconDel, BtnSi | BtnNo) != ResultYes)
        return false;
    QStringList args{m_lockedId, GetSessionCode()};
    if (!CallStoredDel(*m_dm->Proc(), kPkGestServ, kEntity, args))
        return false;
    m_lockedId.clear(); // the delete released it
    SetMode(table::ModeRicerca);
    // A search that matched just the deleted act would now leave an empty list, so the fields are
    // cleared.
    setSearchValues(QString(), QString(), QString());
    Page->Clear();
    table::RefreshKeepingPosition(m_dm->CfAtti);
    return true;
}

void TFormDlgAtti::Refresh() { table::RefreshKeepingPosition(m_dm->CfAtti); }

void TFormDlgAtti::SvuotaFiltri()
{
    Page->Clear();
    setSearchValues(QString(), QString(), QString());
}

// The values in DMMain are preferred; ShowForm updates them on an accepted choice, while
// g_lastSearch is also updated when the dialog is cancelled. Setting the values runs the search at
// once.
void TFormDlgAtti::CaricaFiltro()
{
    if (DMMain)
        setSearchValues(DMMain->LastActType, DMMain->LastActNumber, DMMain->LastActYear);
    else
        setSearchValues(g_lastSearch.value(0), g_lastSearch.value(1), g_lastSearch.value(2));
}

// QDialog leads accept, reject, Escape and the window's close button here, so the question about
// an operation in progress covers them too. Any answer but OK keeps the dialog open with mode and
// lock as they were. m_closing is not reset: a dialog object closes once and later calls are
// ignored.
void TFormDlgAtti::done(int result)
{
    if (m_closing)
        return;
    if (m_mode != table::ModeRicerca) {
        if (ShowMsgDlg(windowTitle(), tr(" Annullare l'operazione in corso ?"), IconWarning, corvan::BtnAnnulla | BtnOk) != ResultOk)
            return;
        releaseLock();
        m_mode = table::ModeRicerca;
        updateControls();
    }
    m_closing = true;
    TCVOraQuery* acts = m_dm->CfAtti;
    // 0 stands for a closed or empty list.
    g_lastActId = acts->active() && !acts->isEmpty() ? acts->fieldByName(L("IDATTO"))->asInteger() : 0;
    const QStringList search{EdtTipoAttoFlt->GetText().trimmed(), EdtNumAttoFlt->GetText().trimmed(), EdtAnnoAttoFlt->GetText().trimmed()};
    // A search with all fields empty does not overwrite the stored one, so CaricaFiltro can still
    // bring back the last search that had something in it.
    if (!search.join(QString()).isEmpty())
        g_lastSearch = search;
    // the caller finds its own filter again
    if (m_opened)
        acts->setFilterSql(m_baseFilter);
    QDialog::done(result);
}

int TFormDlgAtti::ShowForm(qint64& IdAtto)
{
    IdAtto = 0;
    if (!TDMGestGenerale::instance())
        return QDialog::Rejected;
    TFormDlgAtti dialog;
    // Opened here and not left to showEvent, because a driver may work with the dialog without
    // showing it.
    dialog.Open();
    dialog.SetMode(table::ModeRicerca);
    int result = QDialog::Rejected;
    if (g_driver) {
        result = g_driver(dialog);
        // what closing does, when the driver did not close it
        if (!dialog.m_closing)
            dialog.done(result);
    } else {
        result = dialog.exec();
    }
    if (result == QDialog::Accepted) {
        IdAtto = g_lastActId;
        if (DMMain) {
            DMMain->LastActId = g_lastActId;
            DMMain->LastActType = g_lastSearch.value(0);
            DMMain->LastActNumber = g_lastSearch.value(1);
            DMMain->LastActYear = g_lastSearch.value(2);
        }
    }
    return result;
}

bool ChooseAct(controls::TCVEdit* idEdit, const std::function<void()>& again)
{
    qint64 id = 0;
    if (TFormDlgAtti::ShowForm(id) != QDialog::Accepted)
        return false;
    const QString text = QString::number(id);
    // QLineEdit emits textChanged only when the text differs, so choosing the same act again would
    // go unnoticed by its listeners; the again callback takes the place of that signal. For a
    // different act, setting the text is enough and again is not called.
    if (idEdit->GetText().trimmed() == text) {
        if (again)
            again();
    } else {
        idEdit->SetText(text);
    }
    return true;
}

} // namespace corvan::movements
