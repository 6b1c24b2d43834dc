/*
 * Runs two modal editing forms, one for the types of act and one for the register of acts, and
 * registers the commands that open them. The base table form carries the modes and the stored
 * calls, while the forms here supply widgets, key, arguments and checks and refresh themselves in
 * LoadRecord and UpdateControls. Both work on the queries of the one shared data module, so they
 * put the default texts back before opening them. In the register the search criteria become a
 * filter on the query of the acts, and the current act is shown and edited through a separate page
 * object.
 */
#include "movements/FrmAtti.h"

#include "base/MsgDlg.h"
#include "core/controls/Captions.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/menu/CommandDispatcher.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/GridColours.h"
#include "movements/ActPage.h"
#include "movements/ActWorkflow.h"
#include "movements/DMGestGenerale.h"
#include "movements/FrmAttiWord.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSqlQuery>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvan::movements {

namespace {

QString L(const char* s) { return QString::fromLatin1(s); }
const QString kPkGestServ = QStringLiteral("PkGestServ");

// Kept outside the form so that it can be set once, before any register form exists. While it is
// empty, Stampa does nothing and returns false.
TFormAtti::DraftOpener g_draftOpener;

// The order matters: the shared queries are reset before the constructor binds to them, and Setup
// hands over the rights before Open refreshes the controls that depend on them. exec blocks until
// the form is closed, which is why the form can live on the stack. Without the data module nothing
// is shown.
template <typename Form>
void Show(const QString& caption, const QString& user, const QString& rights)
{
    TDMGestGenerale* dm = TDMGestGenerale::instance();
    if (!dm)
        return;
    dm->RipristinaQuery();
    Form form;
    form.Setup(caption, user, rights);
    form.Open();
    form.setWindowState(Qt::WindowMaximized);
    form.exec();
}

} // namespace

// --- types of act ---------------------------------------------------------------------------------

TFormTipiAtto::TFormTipiAtto(QWidget* parent) : table::TFormTable(parent), m_dm(TDMGestGenerale::instance())
{
    setObjectName(QStringLiteral("FormTipiAtto"));
    table::ApplyGridColours(DBGrid);
    auto* group = TrCaption(new QGroupBox(EditPanel), QT_TR_NOOP(" Gestione Tipologia Atti "), tr);
    (new QHBoxLayout(EditPanel))->addWidget(group);
    auto* g = new QGridLayout(group);
    EdtIdTipoAtto = NewDigitsEdit(group, "EdtIdTipoAtto", 9);
    EdtIdTipoAtto->SetMandatory(true);
    EdtIdTipoAtto->SetDataSource(m_dm->DSTipiAtto);
    EdtIdTipoAtto->SetDataField(L("IDTIPOATTO"));
    EdtIdTipoAtto->SetValidateOnExit(true);
    EdtIdTipoAtto->EnabledValidation = true;
    EdtDesTipoAtto = new controls::TCVEdit(group);
    EdtDesTipoAtto->setObjectName(QStringLiteral("EdtDesTipoAtto"));
    EdtDesTipoAtto->SetMandatory(true);
    EdtDesTipoAtto->SetMultiLanguage(true);
    CBRespObbl = TrCaption(new QCheckBox(group), QT_TR_NOOP("Responsabile obbligatorio"), tr);
    CBRespObbl->setObjectName(QStringLiteral("CBRespObbl"));
    auto* lCode = TrCaption(new QLabel(group), QT_TR_NOOP("Codice"), tr);
    lCode->setBuddy(EdtIdTipoAtto);
    auto* lDes = TrCaption(new QLabel(group), QT_TR_NOOP("Descrizione"), tr);
    lDes->setBuddy(EdtDesTipoAtto);
    g->addWidget(lCode, 0, 0);
    g->addWidget(EdtIdTipoAtto, 0, 1);
    g->addWidget(lDes, 1, 0);
    g->addWidget(EdtDesTipoAtto, 1, 1, 1, 2);
    g->addWidget(CBRespObbl, 2, 1);
    g->setColumnStretch(2, 1);

    SetEntity(kPkGestServ, QStringLiteral("cfTipiAtto"));
    SetStoredProc(m_dm->Proc());
    SetMainDataSet(m_dm->CfTipiAtto);
    SetKeyColumns({L("IDTIPOATTO")});
    SetEditsOnlyWhileEditing(true);
    AddField(EdtIdTipoAtto, L("IDTIPOATTO"), table::FieldIns | table::FieldSearch | table::FieldKeyEdit).direction = QStringLiteral("OUT");
    AddField(EdtDesTipoAtto, L("DESTIPOATTO"), table::FieldData).direction = QStringLiteral("OUT");
    AddField(CBRespObbl, L("FLCDROBBL"), table::FieldIns | table::FieldUpd);
    connect(DBGrid, &controls::TCVwwDBGrid::TitleButtonClick, this, [this](const QString& field) { table::SortDataSetBy(m_dm->CfTipiAtto, field); });
}

// The query belongs to the shared module and outlives the form, so it is closed and then detached
// from the base form.
TFormTipiAtto::~TFormTipiAtto()
{
    m_dm->CfTipiAtto->close();
    SetMainDataSet(nullptr);
}

void TFormTipiAtto::ShowForm(const QString& caption, const QString& user, const QString& rights) { Show<TFormTipiAtto>(caption, user, rights); }

// Another form may have left its own text in the shared query, so the default goes back while the
// query is closed. Columns and labels come after the opening, because retranslateUi labels the
// fields of an open query only.
void TFormTipiAtto::Open()
{
    TCVOraQuery* types = m_dm->CfTipiAtto;
    types->close();
    types->setSql(m_dm->DefaultSql(types));
    types->open();
    DBGrid->SetColumns({L("IDTIPOATTO"), L("DESTIPOATTO")});
    retranslateUi();
    LoadRecord();
    UpdateControls();
}

void TFormTipiAtto::retranslateUi()
{
    table::TFormTable::retranslateUi();
    TCVOraQuery* types = m_dm ? m_dm->CfTipiAtto : nullptr;
    if (types && types->active()) {
        types->fieldByName(L("IDTIPOATTO"))->setDisplayLabel(tr("Cod. Tipo Atto"));
        types->fieldByName(L("DESTIPOATTO"))->setDisplayLabel(tr("Des. Tipo Atto"));
        types->fieldByName(L("FLCDROBBL"))->setDisplayLabel(tr("Responsabile obbligatorio"));
    }
}

// Proposes the highest code plus one: with 7 as the highest, the answer is "8". On an empty table
// MAX gives NULL and the proposal is empty, as it is without a session or when the query fails.
// Nothing is reserved, and the user can type another code over it.
QString TFormTipiAtto::ProposedCode() const
{
    TCVOraSession* session = m_dm->Session();
    if (!session)
        return {};
    QSqlQuery q(session->database());
    if (!q.exec(QStringLiteral("SELECT MAX(IDTIPOATTO) + 1 AS MAXID FROM CFTIPIATTO")) || !q.next() || q.value(0).isNull())
        return {};
    return QString::number(q.value(0).toLongLong());
}

void TFormTipiAtto::UpdateControls()
{
    table::TFormTable::UpdateControls();
    // A call that comes before the constructor has made the edits stops here.
    if (!CBRespObbl)
        return;
    // the code is a search criterion outside "MODIFICA"; the rest is edited outside "RICERCA"
    EdtIdTipoAtto->setEnabled(Rights().read && Mode() != table::ModeModifica);
    const bool editing = Mode() != table::ModeRicerca;
    EdtDesTipoAtto->setEnabled(Rights().read && editing);
    CBRespObbl->setEnabled(Rights().read && editing);
    // The code is proposed only on the change into "INSERIMENTO". This method runs again while the
    // mode lasts, and without the comparison with m_shownMode each run would replace the code the
    // user has typed and pull the focus back.
    if (Mode() == table::ModeInserimento && m_shownMode != table::ModeInserimento) {
        EdtIdTipoAtto->SetText(ProposedCode());
        EdtIdTipoAtto->setFocus();
    }
    m_shownMode = Mode();
}

// --- register of acts ------------------------------------------------------------------------------

TFormAtti::DraftOpener TFormAtti::SetDraftOpener(DraftOpener opener)
{
    // The former opener is handed back so that a caller who replaces it for a while can restore
    // it.
    DraftOpener old = std::move(g_draftOpener);
    g_draftOpener = std::move(opener);
    return old;
}

TFormAtti::TFormAtti(QWidget* parent) : table::TFormTable(parent), m_dm(TDMGestGenerale::instance())
{
    SetUserBlanks(table::UserBlanks::Two);
    setObjectName(QStringLiteral("FormAtti"));
    table::ApplyGridColours(DBGrid);
    PageControl = new QTabWidget(EditPanel);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    (new QVBoxLayout(EditPanel))->addWidget(PageControl);
    auto* reg = new QWidget(PageControl);
    reg->setObjectName(QStringLiteral("TSRegistro"));
    auto* rv = new QVBoxLayout(reg);
    auto* criteria = TrCaption(new QGroupBox(reg), QT_TR_NOOP("Criteri di ricerca"), tr);
    auto* cg = new QGridLayout(criteria);
    EdtTipoAttoId = NewDigitsEdit(criteria, "EdtTipoAttoId", 9);
    LkpTipoAtto = new controls::TCVDBLookupCombo(criteria);
    LkpTipoAtto->setObjectName(QStringLiteral("LkpTipoAtto"));
    LkpTipoAtto->SetLookupTable(m_dm->DSTipiAtto);
    LkpTipoAtto->SetLookupField(L("IDTIPOATTO"));
    LkpTipoAtto->SetSelected({L("DESTIPOATTO\t40\tTipo Atto")});
    EdtNumeroAtto = NewDigitsEdit(criteria, "EdtNumeroAtto", 9);
    EdtAnno = NewDigitsEdit(criteria, "EdtAnno", 4);
    RGEsec = TrCaption(new controls::TCVRadioGroup(criteria), QT_TR_NOOP(" Esecutività "), tr);
    RGEsec->setObjectName(QStringLiteral("RGEsec"));
    RGEsec->SetColumns(3);
    const auto label = [&](const char* text, QWidget* buddy) {
        auto* l = TrCaption(new QLabel(criteria), text, tr);
        l->setBuddy(buddy);
        return l;
    };
    cg->addWidget(label(QT_TR_NOOP("Tipo Atto"), EdtTipoAttoId), 0, 0);
    cg->addWidget(EdtTipoAttoId, 0, 1);
    cg->addWidget(LkpTipoAtto, 0, 2, 1, 3);
    cg->addWidget(label(QT_TR_NOOP("Numero"), EdtNumeroAtto), 1, 0);
    cg->addWidget(EdtNumeroAtto, 1, 1);
    cg->addWidget(label(QT_TR_NOOP("Anno"), EdtAnno), 1, 2);
    cg->addWidget(EdtAnno, 1, 3);
    cg->addWidget(RGEsec, 0, 5, 2, 1);
    cg->setColumnStretch(4, 1);
    rv->addWidget(criteria);
    rv->addWidget(DBGrid, 1); // the grid moves onto the register's page
    PageControl->addTab(reg, QString());
    auto* data = new QWidget(PageControl);
    data->setObjectName(QStringLiteral("TSDatiAtto"));
    auto* dv = new QVBoxLayout(data);
    Page = new TActPage(m_dm, QT_TRANSLATE_NOOP("corvan::movements::TActPage", " Dati dell'atto "), data);
    dv->addWidget(Page, 1);
    auto* wf = new QHBoxLayout;
    BtnWorkFlow = TrCaption(new QPushButton(data), QT_TR_NOOP("Visualizza atto su WorkFlow"), tr);
    BtnWorkFlow->setObjectName(QStringLiteral("BtnWorkFlow"));
    wf->addStretch(1);
    wf->addWidget(BtnWorkFlow);
    dv->addLayout(wf);
    PageControl->addTab(data, QString());
    TrCaption(btnStampa, QT_TR_NOOP("Autocomposizione Determina"), tr);

    // the register's object is at most 255 characters
    connect(Page->MOggetto, &QPlainTextEdit::textChanged, this, [this] {
        // Cutting the text fires textChanged again, but the second pass finds exactly 255
        // characters and stops, so there is no endless loop. A pasted text of 300 characters loses
        // its last 45, and the cursor goes to the end because setPlainText resets it.
        const QString t = Page->MOggetto->toPlainText();
        if (t.size() > 255) {
            Page->MOggetto->setPlainText(t.left(255));
            Page->MOggetto->moveCursor(QTextCursor::End);
        }
    });
    // a double click shows the act's page without modifying it
    disconnect(DBGrid, &QAbstractItemView::doubleClicked, this, nullptr);
    // This must follow the disconnect above, which drops every connection of the signal to this
    // form and would remove this one too.
    connect(DBGrid, &QAbstractItemView::doubleClicked, this, [this] { PageControl->setCurrentIndex(1); });
    connect(DBGrid, &controls::TCVwwDBGrid::TitleButtonClick, this, [this](const QString& field) { table::SortDataSetBy(m_dm->CfAtti, field); });
    DBGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(this);
        QAction* html = menu.addAction(tr("Html"));
        QAction* excel = menu.addAction(tr("Excel"));
        // exec returns null when the menu is dismissed, and then nothing is exported. Of the two
        // entries, whatever is not Html is exported as Slk.
        QAction* chosen = menu.exec(DBGrid->viewport()->mapToGlobal(at));
        if (chosen)
            table::ExportGridNamed(DBGrid, chosen == html ? table::GridExportKind::Html : table::GridExportKind::Slk);
        Q_UNUSED(excel);
    });
    connect(btnStampa, &QToolButton::clicked, this, [this] { Stampa(); });
    connect(BtnWorkFlow, &QPushButton::clicked, this, [this] {
        if (m_dm->CfAtti->active() && !m_dm->CfAtti->isEmpty())
            ShowActDocument(m_dm->CfAtti->fieldByName(L("NOMEFILE"))->asString());
    });
    connect(Page, &TActPage::Changed, this, [this] { UpdateControls(); });
    // the criteria re-filter when left or chosen
    connect(EdtTipoAttoId, &controls::TCVEdit::OnExit, this, [this] {
        // Setting the combo from the code may fire its OnChange. The flag makes that handler
        // return at once, so the code is not written back and the filter is applied once, below,
        // instead of twice.
        m_syncing = true;
        LkpTipoAtto->SetLookupValue(EdtTipoAttoId->GetText().trimmed());
        m_syncing = false;
        ApplyCriteria();
    });
    connect(LkpTipoAtto, &controls::TCVDBLookupCombo::OnChange, this, [this] {
        if (m_syncing)
            return;
        EdtTipoAttoId->SetText(LkpTipoAtto->LookupValue());
        ApplyCriteria();
    });
    connect(EdtNumeroAtto, &controls::TCVEdit::OnExit, this, [this] { ApplyCriteria(); });
    connect(EdtAnno, &controls::TCVEdit::OnExit, this, [this] { ApplyCriteria(); });
    connect(RGEsec, &controls::TCVRadioGroup::OnChange, this, [this] { ApplyCriteria(); });

    SetEntity(kPkGestServ, QStringLiteral("cfAtti"));
    SetStoredProc(m_dm->Proc());
    SetMainDataSet(m_dm->CfAtti);
    SetKeyColumns({L("IDATTO")});
    SetEditsOnlyWhileEditing(true);
    SetHasPrint(true);
    // Only the three search fields are given to the base form. The values of an insertion or an
    // update come from the page, through InsArgs and UpdArgs.
    AddField(Page->EdtIdAtto, L("IDATTO"), table::FieldSearch).direction = QStringLiteral("OUT");
    AddField(Page->EdtNumAtto, L("NUMATTO"), table::FieldSearch).direction = QStringLiteral("OUT");
    AddField(Page->EdtDataAtto, L("DTAATTO"), table::FieldSearch).direction = QStringLiteral("OUT");
    retranslateUi();
}

TFormAtti::~TFormAtti() { SetMainDataSet(nullptr); }

void TFormAtti::ShowForm(const QString& caption, const QString& user, const QString& rights) { Show<TFormAtti>(caption, user, rights); }

// Runs at the end of the constructor, when the query may still be closed, and again from Open,
// when the fields exist and can be labelled. The test on Page covers a call made before the page
// is built.
void TFormAtti::retranslateUi()
{
    table::TFormTable::retranslateUi();
    if (!Page)
        return;
    Page->retranslate();
    PageControl->setTabText(0, tr("Registro generale Atti"));
    PageControl->setTabText(1, tr("Dati Atto"));
    // The choice is read before the items are replaced and set again afterwards, so a change of
    // language keeps it. A group with no choice yet, index -1, starts at 0, "Tutti".
    const int esec = RGEsec->ItemIndex();
    RGEsec->SetItems({tr("Tutti"), tr("Sì"), tr("No")});
    RGEsec->SetItemIndex(esec < 0 ? 0 : esec);
    TCVOraQuery* acts = m_dm->CfAtti;
    if (acts->active()) {
        const struct { const char* field; const char* title; } titles[] = {
            {"DESTIPOATTO", QT_TR_NOOP("Tipo Atto")}, {"NUMATTO", QT_TR_NOOP("Num.")},          {"DTAATTO", QT_TR_NOOP("Data")},
            {"OGGETTO", QT_TR_NOOP("Oggetto")},       {"DTAESEC", QT_TR_NOOP("Esecutività")}};
        for (const auto& t : titles)
            if (TField* f = acts->findField(L(t.field)))
                f->setDisplayLabel(tr(t.title));
        TActPage::LabelColumns(acts);
    }
}

void TFormAtti::Open()
{
    // These four are closed and given their default texts first, so that none is open while the
    // criteria and the filter are being cleared.
    for (TCVOraQuery* q : {m_dm->CfAtti, m_dm->CfTipiAtto, m_dm->CfCentriResp, m_dm->CfResponsabili}) {
        q->close();
        q->setSql(m_dm->DefaultSql(q));
    }
    // The flag keeps the combo's handler from filtering while the criteria are being emptied.
    m_syncing = true;
    EdtTipoAttoId->SetText(QString());
    LkpTipoAtto->SetLookupValue(QString());
    EdtNumeroAtto->SetText(QString());
    EdtAnno->SetText(QString());
    RGEsec->SetItemIndex(0);
    m_syncing = false;
    // The filter has to go with the criteria, or the form would open on a restricted list with
    // blank criteria above it.
    m_dm->CfAtti->setFilterSql(QString());
    // The acts open last, when the look-ups of types, centres and managers are already open for
    // the page to use.
    for (TCVOraQuery* q : {m_dm->CfTipiAtto, m_dm->CfCentriResp, m_dm->CfResponsabili, m_dm->CfAtti})
        q->open();
    DBGrid->SetColumns({L("DESTIPOATTO"), L("NUMATTO"), L("DTAATTO"), L("OGGETTO"), L("DTAESEC")});
    retranslateUi();
    LoadRecord();
    UpdateControls();
}

// Joins the filled criteria into one filter and reopens the acts if they were open. With year
// 2023, number 15, no type and "Sì", the conditions are the range of DTAATTO, NUMATTO =
// :CRITNUMATTO and DTAESEC IS NOT NULL, with 2023-01-01, 2023-12-31 and 15 bound. With no
// criterion the filter is empty and restricts nothing.
void TFormAtti::ApplyCriteria()
{
    const QString year = EdtAnno->GetText().trimmed();
    const QString number = EdtNumeroAtto->GetText().trimmed();
    const QString type = EdtTipoAttoId->GetText().trimmed();
    // Indexed by the radio group, so the order must stay that of the items set in retranslateUi: 0
    // "Tutti", 1 "Sì", 2 "No". Entry 0 adds no condition.
    const QString esec[] = {QString(), QStringLiteral("DTAESEC IS NOT NULL"), QStringLiteral("DTAESEC IS NULL")};
    // the values are bound, never spelled into the text
    QString filter;
    // the year as the range of its dates, which the index of the dates serves
    if (!year.isEmpty())
        filter = table::AppendAndCondition(filter, QStringLiteral("DTAATTO >= :CRITDAL and DTAATTO <= :CRITAL"));
    if (!number.isEmpty())
        filter = table::AppendAndCondition(filter, QStringLiteral("NUMATTO = :CRITNUMATTO"));
    if (!type.isEmpty())
        filter = table::AppendAndCondition(filter, QStringLiteral("IDTIPOATTO = :CRITIDTIPOATTO"));
    const int item = RGEsec->ItemIndex();
    if (item > 0 && item < 3)
        filter = table::AppendAndCondition(filter, esec[item]);
    TCVOraQuery* acts = m_dm->CfAtti;
    const bool wasActive = acts->active();
    acts->close();
    acts->setFilterSql(filter);
    // Each value is bound under the same test that added its condition, since its parameter is
    // named only in that part of the filter. The binding must stand between setFilterSql, which
    // brings in the names, and the opening, which uses the values.
    if (!year.isEmpty()) {
        acts->paramByName(L("CRITDAL")).setAsString(year + L("-01-01"));
        acts->paramByName(L("CRITAL")).setAsString(year + L("-12-31"));
    }
    if (!number.isEmpty())
        acts->paramByName(L("CRITNUMATTO")).setAsInteger(number.toLongLong());
    if (!type.isEmpty())
        acts->paramByName(L("CRITIDTIPOATTO")).setAsInteger(type.toLongLong());
    if (wasActive)
        acts->open();
    // Outside "RICERCA" the page may hold input that is not saved, so it is not reloaded from the
    // new current row.
    if (Mode() == table::ModeRicerca)
        LoadRecord();
}

// Brings the page in line with the current row, or empties it when there is none. The workflow
// button is set here as well as in UpdateControls because its state depends on the file name of
// the row, which changes without a change of mode.
void TFormAtti::LoadRecord()
{
    TCVOraQuery* acts = m_dm->CfAtti;
    const bool row = acts->active() && !acts->isEmpty();
    Page->EdtIdAtto->SetText(row ? acts->fieldByName(L("IDATTO"))->asString() : QString());
    BtnWorkFlow->setEnabled(Mode() == table::ModeRicerca && row && ActWorkflowAvailable(acts->fieldByName(L("NOMEFILE"))->asString()));
    // In an insertion the page holds the new act, so loading or clearing it here would lose what
    // has been typed.
    if (Mode() == table::ModeInserimento)
        return;
    if (row)
        Page->Load();
    else
        Page->Clear();
}

void TFormAtti::ClearEdits() { Page->Clear(); }

// Only "MODIFICA" is restricted: the current act must have a type code above 0. Codes of 0 or less
// mark predefined acts, and an empty or closed register is refused with the same message.
bool TFormAtti::ModeAllowed(const QString& mode) const
{
    if (mode != table::ModeModifica)
        return true;
    TCVOraQuery* acts = m_dm->CfAtti;
    if (acts->active() && !acts->isEmpty() && acts->fieldByName(L("IDTIPOATTO"))->asInteger() > 0)
        return true;
    ShowMsgDlg(Caption(), tr("L'Atto selezionato è predefinito e non può essere modificato"), IconWarning, BtnOk);
    return false;
}

bool TFormAtti::OwnChecks() { return Page->Check(Caption()); }

// The final "?" is the place for the output of the insertion, after the page's values and the
// session code.
QStringList TFormAtti::InsArgs() const
{
    QStringList args = Page->Values();
    args << GetSessionCode() << QStringLiteral("?");
    return args;
}

// The key comes first, then the page's values and the session code. The key locked for the change
// is preferred to that of the current row, so the update stays with the act that was locked; the
// current row serves only when no key is locked.
QStringList TFormAtti::UpdArgs() const
{
    QStringList args = LockedKey().isEmpty() ? KeyValues() : LockedKey();
    args << Page->Values() << GetSessionCode();
    return args;
}

void TFormAtti::UpdateControls()
{
    table::TFormTable::UpdateControls();
    if (!Page)
        return;
    const bool search = Mode() == table::ModeRicerca;
    Page->SetEditable(Rights().read && !search);
    // Unlike the rest of the page, this button depends on the deletion right.
    Page->BtnCalcolaMax->setEnabled(Rights().del && !search);
    // the page follows the mode; the user switches pages only in "RICERCA"
    if (Mode() != m_shownMode)
        PageControl->setCurrentIndex(search ? 0 : 1);
    // Remembered so that the page is switched only when the mode changes. Page's Changed signal
    // also leads here, and without the comparison any refresh in "RICERCA" would send a user who
    // is looking at the act's data back to the register.
    m_shownMode = Mode();
    PageControl->tabBar()->setEnabled(search);
    TCVOraQuery* acts = m_dm->CfAtti;
    BtnWorkFlow->setEnabled(search && acts->active() && !acts->isEmpty()
                            && ActWorkflowAvailable(acts->fieldByName(L("NOMEFILE"))->asString()));
}

// Passes on what the page shows, not the stored row, so changes not yet saved are included. The
// result is false when the print right or the opener is missing, and true once the opener has been
// called.
bool TFormAtti::Stampa()
{
    if (!Rights().print || !g_draftOpener)
        return false;
    TActDraft d{Page->CBResp->currentText(), Page->CBCDR->currentText(), Page->EdtNumAtto->GetText().trimmed(), Page->EdtDataAtto->GetText(),
                Page->MOggetto->GetMLText(), Page->CodCdr(), UserName(), Caption()};
    g_draftOpener(d);
    return true;
}

// Has to run before the menu can open these forms, and it also installs the opener that Stampa
// needs. Each command returns an empty value, and only after its form has been closed, because
// ShowForm is modal.
void RegisterActForms()
{
    // the register's "Autocomposizione Determina"
    TFormAtti::SetDraftOpener([](const TActDraft& a) {
        TFormAttiWord::ShowForm(a.manager, a.centre, a.number, a.date, a.object, a.codCdr, a.user, a.caption);
    });
    auto& d = CommandDispatcher::instance();
    d.RegisterCommand(QStringLiteral("TIPATTI"), [](const ShowFormArgs& a) {
        TFormTipiAtto::ShowForm(a.caption, a.user, a.rights);
        return QVariant();
    });
    d.RegisterCommand(QStringLiteral("DETDEL"), [](const ShowFormArgs& a) {
        TFormAtti::ShowForm(a.caption, a.user, a.rights);
        return QVariant();
    });
}

// Outside "RICERCA" an operation is in progress, and any answer but OK returns before the base
// class is called, so the form stays open with its input. Once the closing goes ahead, the four
// queries opened by Open are closed, since the shared module would otherwise keep them open after
// the form.
void TFormAtti::done(int result)
{
    if (Mode() != table::ModeRicerca
        && ShowMsgDlg(Caption(), tr(" Annullare l'operazione in corso ?"), IconWarning, corvan::BtnAnnulla | BtnOk) != ResultOk)
        return;
    table::TFormTable::done(result);
    for (TCVOraQuery* q : {m_dm->CfAtti, m_dm->CfTipiAtto, m_dm->CfResponsabili, m_dm->CfCentriResp})
        q->close();
}

} // namespace corvan::movements
