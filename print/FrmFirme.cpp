/*
 * Builds and drives a two-tab form over a base class that knows a single entity, data set and
 * field list. bindTab swaps those three whenever the tab changes, so the inherited commands act on
 * the visible tab, while InsArgs, UpdArgs and OwnChecks branch on m_tab for what the document tab
 * does differently. The documents query is a detail of the signatures query and follows its
 * current row. Tabs change only in search mode, so a pending insert or change never loses its data
 * set. SetFirmeSession must run before ShowForm, which takes its session and stored-call object
 * from there.
 */
#include "print/FrmFirme.h"
#include "core/controls/Captions.h"

#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/menu/CommandDispatcher.h"

#include "base/MsgDlg.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/DataSet.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/table/DataSetHelpers.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QPalette>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvan::print {

namespace {
// The session of the logged-in body, set by whoever logs in (the main data module).
TCVOraSession* g_session = nullptr;
// Borrowed like the session: the form receives the pointer and nothing here deletes it.
TCVStoredProc* g_proc = nullptr;
} // namespace

// The order of the steps matters: controls and queries come first, then the field declarations,
// then the copy of their controls, and only then bindTab, which relies on that copy. The queries
// are opened last, and only on a connected session.
TFormFirme::TFormFirme(TCVOraSession* session, TCVStoredProc* proc, QWidget* parent)
    : TFormTable(parent)
{
    setObjectName(QStringLiteral("FormFirme"));
    auto* panel = new QVBoxLayout(EditPanel);
    panel->setContentsMargins(0, 0, 0, 0);
    PageControl = new QTabWidget(EditPanel);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    panel->addWidget(PageControl);
    auto* tabFirme = new QWidget(PageControl);
    tabFirme->setObjectName(QStringLiteral("TabFirme"));
    auto* tabDocumenti = new QWidget(PageControl);
    tabDocumenti->setObjectName(QStringLiteral("TabDocumenti"));
    PageControl->addTab(tabFirme, QString());
    SetTrCaption(tabFirme, QT_TR_NOOP("Firme"), tr, CaptionRole::TabTitle);
    PageControl->addTab(tabDocumenti, QString());
    SetTrCaption(tabDocumenti, QT_TR_NOOP("Documenti"), tr, CaptionRole::TabTitle);

    auto* lay = new QFormLayout(tabFirme);
    // Each edit gets its member's name as object name, so that it can be found by name.
    auto edit = [tabFirme](const char* name, bool mandatory) {
        auto* e = new controls::TCVEdit(tabFirme);
        e->setObjectName(QString::fromLatin1(name));
        e->SetMandatory(mandatory);
        return e;
    };
    EdtTitolo = edit("EdtTitolo", true);
    EdtNome = edit("EdtNome", false);
    EdtCognome = edit("EdtCognome", true);
    EdtFirma = edit("EdtFirma", true);
    DtpDataInizio = new controls::TCVDBDateTime(tabFirme);
    DtpDataInizio->setObjectName(QStringLiteral("DtpDataInizio"));
    DtpDataFine = new controls::TCVDBDateTime(tabFirme);
    DtpDataFine->setObjectName(QStringLiteral("DtpDataFine"));
    DtpDataFine->SetMandatory(true);
    RGPosizione = new controls::TCVRadioGroup(tabFirme);
    RGPosizione->setObjectName(QStringLiteral("RGPosizione"));
    TrCaption(RGPosizione, QT_TR_NOOP(" Posizione di Stampa "), tr);
    RGPosizione->SetItems({tr("Sinistra"), tr("Destra")});
    // Values runs parallel to the items: "Sinistra" at index 0 stands for "1" and "Destra" at
    // index 1 for "2", the values meant for the RUOLO column.
    RGPosizione->Values = {QStringLiteral("1"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "2")};
    RGPosizione->SetItemIndex(0);
    lay->addRow(tr("Titolo"), EdtTitolo);
    lay->addRow(tr("Nome"), EdtNome);
    lay->addRow(tr("Cognome"), EdtCognome);
    lay->addRow(tr("Firma"), EdtFirma);
    lay->addRow(tr("Data inizio"), DtpDataInizio);
    lay->addRow(tr("Data fine"), DtpDataFine);
    lay->addRow(RGPosizione);

    CFFirme = new TCVOraQuery(session, QStringLiteral("SELECT IDFIRMA AS ID, IDFIRMA, TITOLO, NOME, COGNOME, DATAINIZIO, DATAFINE, FIRMA, RUOLO, "
                                                      "TMSLOCK FROM VWFRMCFFIRME ORDER BY COGNOME"), this);
    CFFirme->setObjectName(QStringLiteral("CFFirme"));
    // "ID" is the row the find-and-filter form hands back
    CFFirme->setColumnType(QStringLiteral("ID"), FieldType::Integer);
    CFFirme->setColumnType(QStringLiteral("IDFIRMA"), FieldType::Integer);
    CFFirme->setColumnType(QStringLiteral("RUOLO"), FieldType::Integer);
    CFFirme->setColumnType(QStringLiteral("DATAINIZIO"), FieldType::Date);
    CFFirme->setColumnType(QStringLiteral("DATAFINE"), FieldType::Date);
    // The key identifies a signature row; the document query has its own key, IDFIRMEATTI.
    CFFirme->setKeyFields(QStringLiteral("IDFIRMA"));
    m_firmeSource = new TDataSource(CFFirme, this);

    // the documents follow the current signature
    CFFirmeAtti = new TCVOraQuery(session, QStringLiteral("SELECT IDFIRMEATTI AS ID, IDFIRMEATTI, IDFIRMA, IDDESCRATTO, DESCRATTO, DESESTESA, TMSLOCK "
                                                          "FROM VWFRMCFFIRMEATTI WHERE IDFIRMA = :IDFIRMA ORDER BY IDFIRMEATTI"), this);
    CFFirmeAtti->setObjectName(QStringLiteral("CFFirmeAtti"));
    CFFirmeAtti->setColumnType(QStringLiteral("ID"), FieldType::Integer);
    CFFirmeAtti->setColumnType(QStringLiteral("IDFIRMEATTI"), FieldType::Integer);
    CFFirmeAtti->setColumnType(QStringLiteral("IDFIRMA"), FieldType::Integer);
    CFFirmeAtti->setColumnType(QStringLiteral("IDDESCRATTO"), FieldType::Integer);
    CFFirmeAtti->setKeyFields(QStringLiteral("IDFIRMEATTI"));
    // The master's current row supplies :IDFIRMA, so moving in the signatures grid changes which
    // documents are selected.
    CFFirmeAtti->setMasterSource(m_firmeSource);
    m_attiSource = new TDataSource(CFFirmeAtti, this);
    CFDescrAtti = new TCVOraQuery(session, QStringLiteral("SELECT IDDESCRATTO, DESCRATTO, DESESTESA FROM CFDESCRATTI ORDER BY DESESTESA"), this);
    CFDescrAtti->setObjectName(QStringLiteral("CFDescrAtti"));
    CFDescrAtti->setColumnType(QStringLiteral("IDDESCRATTO"), FieldType::Integer);
    m_descrSource = new TDataSource(CFDescrAtti, this);

    auto* docs = new QVBoxLayout(tabDocumenti);
    DBGridDocumenti = new controls::TCVwwDBGrid(tabDocumenti);
    DBGridDocumenti->setObjectName(QStringLiteral("DBGridDocumenti"));
    DBGridDocumenti->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridDocumenti->setEditTriggers(QAbstractItemView::NoEditTriggers);
    docs->addWidget(DBGridDocumenti, 1);
    CBDocumento = new controls::TCVDBLookupCombo(tabDocumenti);
    CBDocumento->setObjectName(QStringLiteral("CBDocumento"));
    // The combo lists the descriptions but yields IDDESCRATTO, which is what LookupValue() passes
    // to the insert and update arguments.
    CBDocumento->SetLookupField(QStringLiteral("IDDESCRATTO"));
    CBDocumento->SetSelected({QStringLiteral("DESESTESA\t40\tDescrizione")});
    CBDocumento->SetLookupTable(m_descrSource);
    CBDocumento->SetMandatory(true);
    auto* row = new QFormLayout;
    row->addRow(tr("Documento"), CBDocumento);
    docs->addLayout(row);

    // This is the state for tab 0; bindTab sets it again at each tab change.
    SetMainDataSet(CFFirme);
    SetEntity(QStringLiteral("PkGestServ"), QStringLiteral("CFFirme"));
    // in the order of the arguments of fnCFFirmeIns / Upd
    AddField(EdtTitolo, QStringLiteral("TITOLO"));
    AddField(EdtNome, QStringLiteral("NOME"));
    AddField(EdtCognome, QStringLiteral("COGNOME"));
    // The flags leave out FieldSearch, so the dates and the position take part in inserting and
    // updating but not in searching.
    AddField(DtpDataInizio, QStringLiteral("DATAINIZIO"), table::FieldIns | table::FieldUpd);
    AddField(DtpDataFine, QStringLiteral("DATAFINE"), table::FieldIns | table::FieldUpd);
    AddField(EdtFirma, QStringLiteral("FIRMA"));
    AddField(RGPosizione, QStringLiteral("RUOLO"), table::FieldIns | table::FieldUpd);
    // the document tab's arguments are its own (InsArgs, UpdArgs); the combo only searches
    AddField(CBDocumento, QStringLiteral("IDDESCRATTO"), table::FieldSearch);
    // Taken after the last AddField, because bindTab later sets entries of Fields() to null and
    // needs the original pointers to put them back. Both lists must keep the same order; a field
    // added after this loop would not follow the tabs.
    for (const table::TTableField& f : Fields())
        m_controls.append(f.control);
    SetStoredProc(proc);
    // the edits are open only while inserting or modifying, and show the row the grid is on
    SetEditsOnlyWhileEditing(true);

    // When ShowTab refuses, the page has already changed on screen, so it is put back to m_tab.
    // The blocker keeps that correction from emitting another change.
    connect(PageControl, &QTabWidget::currentChanged, this, [this](int index) {
        if (index != m_tab && !ShowTab(index)) {
            const QSignalBlocker block(PageControl);
            PageControl->setCurrentIndex(m_tab);
        }
    });
    // a new signature re-reads its documents: the combo shows the first one
    connect(m_attiSource, &TDataSource::dataChanged, this, [this] {
        // Only in search mode, so that a re-read of the documents does not overwrite a choice
        // being edited in the combo.
        if (Mode() == table::ModeRicerca && m_tab == 1) LoadRecord();
    });
    // leaving with a change under way asks first
    if (auto* exit = findChild<QToolButton*>(QStringLiteral("btnExit"))) {
        // Removes the connections the base made from this button to the form; otherwise its own
        // handler would run as well, without the question.
        exit->disconnect(this);
        connect(exit, &QToolButton::clicked, this, [this] {
            if (Mode() != table::ModeRicerca
                && ShowMsgDlg(Caption(), tr("Sicuro di voler abbandonare?"), IconWarning, BtnSi | BtnNo) != ResultYes)
                return;
            // Reached only after a yes when a change was under way: the form returns to search
            // mode before it closes.
            if (Mode() != table::ModeRicerca) SetMode(table::ModeRicerca);
            Esci();
        });
    }
    // With m_tab still 0 this detaches the document combo from the field list before the first
    // record is loaded.
    bindTab();
    colourGrid();
    // Without a connected session the form is still built, but its queries stay closed.
    if (session && session->connected())
        open();
}

// The signatures are opened before their documents, since the detail query takes its parameter
// from the master's current row. Labels are set after opening, when the fields can be looked up.
void TFormFirme::open()
{
    CFFirme->open();
    CFDescrAtti->open();
    CFFirmeAtti->open();
    // The order of the pairs is also the column order of the signatures grid.
    const char* labels[][2] = {{"TITOLO", "Titolo"}, {"NOME", "Nome"}, {"COGNOME", "Cognome"},
                               {"DATAINIZIO", "Data inizio"}, {"DATAFINE", "Data fine"}, {"FIRMA", "Firma"}};
    QStringList cols;
    for (const auto& l : labels) {
        if (TField* f = CFFirme->findField(QString::fromLatin1(l[0]))) f->setDisplayLabel(tr(l[1]));
        cols << QString::fromLatin1(l[0]);
    }
    DBGrid->SetColumns(cols);
    // the search shows them too
    if (TField* f = CFFirme->findField(QStringLiteral("IDFIRMA"))) f->setDisplayLabel(QStringLiteral(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Codice")));
    if (TField* f = CFFirme->findField(QStringLiteral("RUOLO"))) f->setDisplayLabel(QStringLiteral(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Posizione")));
    if (TField* f = CFFirmeAtti->findField(QStringLiteral("IDFIRMEATTI"))) f->setDisplayLabel(tr("Codice"));
    if (TField* f = CFFirmeAtti->findField(QStringLiteral("DESESTESA"))) f->setDisplayLabel(tr("Descrizione"));
    // Bound here and not in the constructor, once the detail query is open.
    DBGridDocumenti->SetDataSource(m_attiSource);
    DBGridDocumenti->SetColumns({QStringLiteral("IDFIRMEATTI"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "DESESTESA")});
    LoadRecord();
}

void TFormFirme::bindTab()
{
    // the base keeps one entity, data set and set of fields: they follow the tab, while the grid
    // at the top always shows the signatures
    auto& fields = const_cast<QList<table::TTableField>&>(Fields());
    // A control stays attached only when its kind matches the tab. On tab 0, EdtTitolo gives false
    // == false and is kept, while CBDocumento gives true == false and becomes null; on tab 1 the
    // results are reversed. The entries themselves remain, so the declared order is not disturbed.
    for (int i = 0; i < fields.size() && i < m_controls.size(); ++i) {
        const bool documentField = m_controls[i] == CBDocumento;
        fields[i].control = (documentField == (m_tab == 1)) ? m_controls[i] : nullptr;
    }
    if (m_tab == 0) {
        SetMainDataSet(CFFirme);
        SetEntity(QStringLiteral("PkGestServ"), QStringLiteral("CFFirme"));
    } else {
        SetMainDataSet(CFFirmeAtti);
        SetEntity(QStringLiteral("PkGestServ"), QStringLiteral("CFFirmeAtti"));
    }
    // Comes after the branches so that the signatures stay in this grid even when the main data
    // set is the documents query.
    DBGrid->SetDataSource(m_firmeSource);
    DBGrid->setObjectName(QStringLiteral("DBGrid"));
}

void TFormFirme::colourGrid()
{
    // rows alternate white and grey-blue; the current row is blue on pale yellow
    DBGrid->setAlternatingRowColors(true);
    // Works on a copy of the grid's palette, so the colour roles not named here keep their values.
    QPalette p = DBGrid->palette();
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::AlternateBase, QColor(0xC6, 0xDB, 0xE7));
    p.setColor(QPalette::Highlight, QColor(0xFF, 0xFF, 0xCE));
    p.setColor(QPalette::HighlightedText, Qt::blue);
    DBGrid->setPalette(p);
}

// Serves both a click, where the page has already moved, and a call from code, where it has not.
// Asking for the current tab succeeds in every mode; a real change is refused outside search mode,
// and so is any index other than 0 or 1.
bool TFormFirme::ShowTab(int tab)
{
    if (tab < 0 || tab > 1) return false;
    if (tab == m_tab) return true;
    if (Mode() != table::ModeRicerca) return false;
    // Set before bindTab, which reads it to choose the entity and the fields.
    m_tab = tab;
    bindTab();
    // Moves the page only for a call from code. Signals are blocked because the switch is already
    // being handled here.
    if (PageControl->currentIndex() != tab) {
        const QSignalBlocker block(PageControl);
        PageControl->setCurrentIndex(tab);
    }
    // After bindTab, so that the record and the buttons are those of the new tab's data set.
    LoadRecord();
    UpdateControls();
    return true;
}

void TFormFirme::UpdateControls()
{
    // The base sets the buttons first; the lines below only restrict further, so running them
    // earlier could let the base enable the insert button again.
    TFormTable::UpdateControls();
    // Greys the tab bar in the same modes in which ShowTab would refuse the change.
    if (PageControl) PageControl->tabBar()->setEnabled(Mode() == table::ModeRicerca);
    // a document needs a signature to belong to
    if (m_tab == 1 && BtnInserimento && (!CFFirme || !CFFirme->active() || CFFirme->isEmpty()))
        BtnInserimento->setEnabled(false);
}

bool TFormFirme::OwnChecks()
{
    // the first field missing is named in the message
    QWidget* missing = nullptr;
    // The start date is tested first, so with both dates empty the message names the start date.
    if (m_tab == 0)
        missing = !DtpDataInizio->Date().isValid() ? static_cast<QWidget*>(DtpDataInizio) : !DtpDataFine->Date().isValid() ? DtpDataFine : nullptr;
    else if (CBDocumento->LookupValue().trimmed().isEmpty() || !CFFirme->active() || CFFirme->isEmpty())
        missing = CBDocumento;
    // A document without a current signature is also reported on the combo, the only control of
    // that tab that can be named.
    if (missing)
        table::ShowMandatoryMissing(Caption(), missing);
    return !missing;
}

// For a document the arguments are the signature's key, the document kind, the session code and
// "?", in that order. The key comes from the current row of the master, because the new document
// row does not exist yet; it is empty when there is no signature.
QStringList TFormFirme::InsArgs() const
{
    if (m_tab == 0) return TFormTable::InsArgs();
    const TField* f = CFFirme->active() && !CFFirme->isEmpty() ? CFFirme->findField(QStringLiteral("IDFIRMA")) : nullptr;
    return {f ? f->asString() : QString(), CBDocumento->LookupValue(), GetSessionCode(), QStringLiteral("?")};
}

// The key comes first: the locked one if there is one, else that of the current row. The
// signature's key is read here from the document row itself, not from the master as in InsArgs.
QStringList TFormFirme::UpdArgs() const
{
    if (m_tab == 0) return TFormTable::UpdArgs();
    QStringList args = LockedKey().isEmpty() ? KeyValues() : LockedKey();
    const TField* f = CFFirmeAtti->findField(QStringLiteral("IDFIRMA"));
    args << (f ? f->asString() : QString()) << CBDocumento->LookupValue() << GetSessionCode();
    return args;
}

QVariant TFormFirme::ShowForm(const QString& caption, const QString& user, const QString& rights)
{
    TFormFirme form(g_session, g_proc);
    // Hidden before exec(), which does not return until the form closes.
    forms::HideWaitFrame();
    form.Setup(caption, user, rights);
    form.exec();
    return {};
}

// Only the pointers are kept, so both objects must outlive the forms opened with them. A form
// already built keeps the pair it was given.
void SetFirmeSession(TCVOraSession* session, TCVStoredProc* proc)
{
    g_session = session;
    g_proc = proc;
}

void RegisterPrintForms()
{
    // The string is the key under which the dispatcher finds the form, so it has to match the
    // command's definition exactly.
    CommandDispatcher::instance().RegisterShowForm(QStringLiteral("TFormFirme.ShowForm"), [](const ShowFormArgs& a) {
        return TFormFirme::ShowForm(a.caption, a.user, a.rights);
    });
}

} // namespace corvan::print
