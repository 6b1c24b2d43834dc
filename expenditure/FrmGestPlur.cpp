// The multi-year form: opening and closing, the list and its search, the page of one multi-year
// commitment, the modes with the lock of the reference number, and the commands.

#include "expenditure/FrmGestPlur.h"
#include "core/table/DialogHelpers.h"

#include "values/Formats.h"
#include "base/MsgDlg.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVDBTreeView.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/DataSetModel.h"
#include "core/data/StoredCall.h"
#include "core/forms/ChildWidgets.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/menu/CommandDispatcher.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/RightsPanel.h"
#include "core/table/FormTable.h"
#include "creditors/FrmDettCredDeb.h"
#include "expenditure/FrmDlgDelDettImpPlur.h"
#include "expenditure/FrmDlgImpPlur.h"
#include "expenditure/FrmDlgTestImpPlur.h"
#include "expenditure/FrmGeneraImpegniPlur.h"
#include "expenditure/GestSpesaCalls.h"
#include "expenditure/PlurDialogs.h"
#include "expenditure/data/DMGestPlur.h"
#include "movements/DMGestGenerale.h"
#include "movements/MovementFormTools.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <memory>

namespace corvan::expenditure {

namespace {

using calls::Call;
using table::TrimmedField;

// The form now alive: the constructor sets it, the destructor clears it, and instance() hands it
// out, so callers must be ready for null.
TFormGestPlur* g_form = nullptr;
QString L(const char* s) { return QString::fromUtf8(s); }
// The mode of the list page: ImpostaModo shows PView for it and PCImpPlur, the page of one
// commitment, for the other modes.
const QString kViste = QStringLiteral("VISTE");

// The shared look-ups the form opens, with their default text.
std::vector<TCVOraQuery*> SharedLookUps(movements::TDMGestGenerale* g)
{
    // Without the general module the result is empty, so the loops in FormShow and FormClose do
    // not run and FormShow does not reach g->DefaultSql with a null g.
    if (!g)
        return {};
    return {g->CfTipiAtto, g->CfAtti, g->CfCentriResp, g->CfResponsabili, g->CfCentroCostoRicavo};
}

// The item number of an extended economic item: what follows its first three characters.
QString ItemNumber(const QString& codVoce)
{
    // The rest of the code passes through a number, so leading zeros fall away: "ABC0042" is cut
    // to "0042" and gives "42". A code of three characters or fewer leaves an empty text, which
    // does not convert and gives an empty result.
    bool ok = false;
    const qint64 n = codVoce.trimmed().mid(3).toLongLong(&ok);
    return ok ? QString::number(n) : QString();
}

// What a control shows of a field of the current row (a language column in the session's language).
QString Shown(TDataSet* d, const char* field)
{
    // A closed or empty set gives an empty text, so the page's fields are blanked instead of
    // keeping what the previous row showed.
    if (!d || !d->active() || d->isEmpty())
        return {};
    return table::ShownText(d->findField(L(field))).trimmed();
}

} // namespace

void RegisterMultiYearForms()
{
    // ShowForm runs the form modally, so the command returns when the form is closed; the number
    // it gives is dropped and the caller gets an empty QVariant.
    CommandDispatcher::instance().RegisterShowForm(L("TFormGestPlur.ShowForm"), [](const ShowFormArgs& a) {
        TFormGestPlur::ShowForm(a.caption, a.user, a.rights);
        return QVariant();
    });
}

// --- open procedure -----------------------------------------------------------------------------------

int TFormGestPlur::ShowForm(const QString& caption, const QString& user, const QString& rights)
{
    // The general module may be absent. When it is there its queries are reset first and its
    // session is the one the plan's module works on; otherwise the module is built with a null
    // session.
    movements::TDMGestGenerale* general = movements::TDMGestGenerale::instance();
    if (general)
        general->RipristinaQuery();
    // the form goes first, then the module it is bound to, also on an exception
    auto data = std::make_unique<TDMGestPlur>(general ? general->Session() : nullptr);
    auto form = std::make_unique<TFormGestPlur>();
    // Setup stores the module in m_data and must come before exec(): FormShow opens the module's
    // lists without testing the pointer.
    form->Setup(data.get(), caption, user, rights);
    form->setWindowState(Qt::WindowMaximized);
    return form->exec();
}

TFormGestPlur* TFormGestPlur::instance() { return g_form; }

TFormGestPlur::TFormGestPlur(QWidget* parent) : TManagementForm(parent)
{
    setObjectName(L("FormGestPlur"));
    g_form = this;
    // The widgets come first, for the connections and the texts below work on them.
    buildUi();
    connectCommands();
    retranslateUi();
    forms::ApplySessionLanguage(this);
}

TFormGestPlur::~TFormGestPlur()
{
    // A second form built while this one was alive would have taken g_form over; the test keeps
    // this destructor from blanking a pointer that belongs to the other form.
    if (g_form == this)
        g_form = nullptr;
    // the widgets go before the data sets they are bound to
    forms::DeleteChildWidgets(this);
}

// Takes the module without owning it: ShowForm owns it and keeps it alive longer than the form.
// The bindings are made here while the lists may still be closed; FormShow opens them.
void TFormGestPlur::Setup(TDMGestPlur* data, const QString& caption, const QString& user, const QString& rights)
{
    m_data = data;
    FormCaption = caption.isEmpty() ? tr("Impegni Pluriennali") : caption;
    FormUser = user;
    FormRights = rights;
    setWindowTitle(FormCaption);
    table::ShowRightsAndUser(StatusBar, FormRights, FormUser, table::UserBlanks::Two);
    setGridColumns();
    // Last, because it ends in UpdateControls, which does nothing without m_data and otherwise
    // reads the year's combo and the details to set the buttons.
    ImpostaModo(kViste);
}

void TFormGestPlur::setGridColumns()
{
    DBLKEser->SetLookupTable(m_data->DSEserPlur);
    DBLKEser->SetLookupField(L("ESER"));
    // Each entry holds field, width and title, parted by tabs: ESER, 6 and "Esercizio".
    DBLKEser->SetSelected({L("ESER\t6\tEsercizio")});
    CbDesResp->SetLookupTable(m_data->DSCfResponsabili);
    CbDesResp->SetLookupField(L("CODRESP"));
    CbDesResp->SetSelected({L("DESRESP\t40\tResponsabile"), L("CODRESP\t6\tCodice")});
    EdtCdrImp->SetLookupTable(m_data->DSCentriRespPlur);
    EdtCdrImp->SetLookupField(L("NUMCDR"));
    EdtCdrImp->SetSelected({L("DESCDR\t40\tDescrizione"), L("NUMCDR\t6\tNumero")});
    EdtRespImp->SetLookupTable(m_data->DSResponsabiliPlur);
    EdtRespImp->SetLookupField(L("CODRESP"));
    EdtRespImp->SetSelected({L("DESRESP\t40\tResponsabile"), L("CODRESP\t6\tCodice")});
    // The levels mix captions, field names and literals in single quotes. Year 2024, U.E.B. 3,
    // chapter 100 and article 2 read about as "ESER. 2024 - U.E.B. 3 - Capitolo (100/2)", followed
    // by the description. ChkTuttiEserClick reuses this layout when it changes the source.
    DBTreeCapitoliPlur->SetDataSource(chapterSource(), {controls::TreeCaption(QT_TRANSLATE_NOOP("corvan::TreeCaptions", "ESER.")), L("ESER"), controls::TreeCaption(QT_TRANSLATE_NOOP("corvan::TreeCaptions", "- U.E.B.")), L("UEB"), controls::TreeCaption(QT_TRANSLATE_NOOP("corvan::TreeCaptions", "- Capitolo (")), L("CAP"),
                                                        L("'/'"), L("ART"), L("')'"), L("DESANAGRCAP")});
    DbTreeCredImp->SetDataSource(m_data->DSDettImpPlur, {L("IDCREDDEB"), L("DENOMINAZ"), L("IMPINI")});
    DBGridImpegniPlur->SetDataSource(m_data->DsVwImpPlur);
    // QT_TRANSLATE_NOOP only marks the texts for the translation files and returns them as they
    // are, so the map holds the source texts and not translated ones.
    QHash<QString, QByteArray> titles{{L("ESER"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Eser.")},
                                      {L("NUMRIF"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "N° Rif.")},
                                      {L("OGGETTO"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Oggetto")},
                                      {L("IMPINI"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Importo")},
                                      {L("IMPGEN_1"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Impegno Generato")}};
    DBGridImpegniPlur->Model()->setColumnTitles(titles);
    sizeGrid();
}

// The widths take once the grid's list is open and has its columns.
void TFormGestPlur::sizeGrid()
{
    // Columns and widths pair by position, so OGGETTO takes 50. A column added to the first list
    // needs its width at the same place in the second.
    DBGridImpegniPlur->SetColumns({L("ESER"), L("NUMRIF"), L("OGGETTO"), L("IMPINI"), L("IMPGEN_1")}, {5, 9, 50, 14, 14});
}

// Buttons and menu entries lead to the same handlers, so the insert, modify and delete handlers
// test the right themselves and the test holds whichever way the command came.
void TFormGestPlur::connectCommands()
{
    // Passing this as the context ties each connection to the form: Qt drops it when the form is
    // destroyed, so no lambda runs on a form that is gone.
    auto on = [this](auto* sender, auto signal, auto slot) { connect(sender, signal, this, slot); };
    on(BtnInserimento, &QPushButton::clicked, [this] { BtnInserimentoClick(); });
    on(BtnModifica, &QPushButton::clicked, [this] { BtnModificaClick(); });
    on(btnRicerche, &QPushButton::clicked, [this] { BtnRicercheClick(); });
    on(BtnCancella, &QPushButton::clicked, [this] { BtnCancellaClick(); });
    on(BtnAnnulla, &QPushButton::clicked, [this] { BtnAnnullaClick(); });
    on(NewImp, &QAction::triggered, [this] { BtnInserimentoClick(); });
    on(Inserisci1, &QAction::triggered, [this] { BtnInserimentoClick(); });
    on(Trova1, &QAction::triggered, [this] { BtnRicercheClick(); });
    on(Modifica1, &QAction::triggered, [this] { BtnModificaClick(); });
    on(Cancella1, &QAction::triggered, [this] { BtnCancellaClick(); });
    on(Abbandona1, &QAction::triggered, [this] { BtnAnnullaClick(); });
    on(LoopIns, &QAction::triggered, [this] { LoopInsClick(); });
    on(Esc1, &QAction::triggered, [this] { close(); });
    on(btnExit, &QToolButton::clicked, [this] { close(); });
    on(btnRefresh, &QToolButton::clicked, [this] { BtnRefreshClick(); });
    on(btnFirst, &QToolButton::clicked, [this] { BtnFirstClick(); });
    on(btnPrior, &QToolButton::clicked, [this] { BtnPriorClick(); });
    on(btnNext, &QToolButton::clicked, [this] { BtnNextClick(); });
    on(btnLast, &QToolButton::clicked, [this] { BtnLastClick(); });
    on(BtnGenLiq, &QToolButton::clicked, [this] { BtnGenLiqClick(); });
    on(BtnRicerca, &QPushButton::clicked, [this] { BtnRicercaClick(); });
    // The clicked signal answers the user and not setChecked. Code that changes this button
    // itself, as afterHeaderWrite and ChkTuttiEserClick do, has to call BtnViewAllClick
    // afterwards.
    on(BtnViewAll, &QToolButton::clicked, [this] { BtnViewAllClick(); });
    on(ChkTuttiEser, &QCheckBox::clicked, [this] { ChkTuttiEserClick(); });
    on(btnInsImpImp, &QPushButton::clicked, [this] { BtnInsDettClick(); });
    on(BtnUpdImpImp, &QPushButton::clicked, [this] { BtnUpdDettClick(); });
    on(BtnDelImpImp, &QPushButton::clicked, [this] { BtnDelDettClick(); });
    on(BtnDettCredDebImp, &QPushButton::clicked, [this] { BtnDettCredDebImpClick(); });
    on(DBGridImpegniPlur, &QTableView::doubleClicked, [this] { GridDblClick(); });
    // For a scroll area the point arrives in the viewport's coordinates, so it is mapped through
    // the viewport; mapped through the grid, the menu would open shifted by the size of the
    // headers.
    on(DBGridImpegniPlur, &QWidget::customContextMenuRequested,
       [this](const QPoint& at) { PMExport->popup(DBGridImpegniPlur->viewport()->mapToGlobal(at)); });
    on(ExpHtml, &QAction::triggered, [this] { ExportGrid(ExportFormat::Html); });
    on(ExpExcel, &QAction::triggered, [this] { ExportGrid(ExportFormat::Excel); });
    on(ExpTesto, &QAction::triggered, [this] { ExportGrid(ExportFormat::Text); });
    on(HeaderCapitoliPlur, &QHeaderView::sectionClicked, [this](int section) { SortChapters(section); });
    // the year's lists follow the year chosen
    on(DBLKEser, &controls::TCVDBLookupCombo::OnChange, [this] {
        // A change that comes before the form is shown is ignored, since the lists are still to be
        // opened; FormShow applies the chosen year once they are.
        if (!m_data || !m_shown)
            return;
        if (m_data->CFEserPlur->active())
            m_data->CFEserPlur->locate(L("ESER"), DBLKEser->LookupValue().toLongLong());
        // One call runs the chain: the chapters are reopened for the new year, then
        // BtnRicercaClick searches the commitments again and sets the buttons.
        ApplyChapterFilter();
        DBLKEserCloseUp();
    });
    on(EdtCapitolo, &QLineEdit::textChanged, [this] { ApplyChapterFilter(); });
    on(EdtArticolo, &QLineEdit::textChanged, [this] { ApplyChapterFilter(); });
    table::MirrorCodeAndCombo(this, EdtRespCap, CbDesResp, m_syncing);
}

// The order counts: the look-ups are opened, then the year is chosen among those of the plan, then
// ApplyChapterFilter opens what depends on the year. CFCapitoliPlur and the lists of commitments
// and details are not opened in the loop below for that reason.
void TFormGestPlur::FormShow()
{
    m_shown = true;
    movements::TDMGestGenerale* g = movements::TDMGestGenerale::instance();
    for (TCVOraQuery* q : SharedLookUps(g)) {
        // Being shared, these queries can arrive open, with a text or a filter set elsewhere. Each
        // is closed, put back to its default text and freed of its filter before it is opened.
        q->close();
        q->setSql(g->DefaultSql(q));
        q->setFilterSql(QString());
        openSafe(q);
    }
    for (TDataSet* d : std::initializer_list<TDataSet*>{
             m_data->CfResponsabili, m_data->CFEserPlur, m_data->CfCapitoliPlurAll, m_data->CFCentriRespPlur, m_data->CFResponsabiliPlur, m_data->CFAttiPlur,
             m_data->CFCreditoriPlur, m_data->CFCentriCostoPlur, m_data->CFAnagraficaCapitoli, m_data->CFAnagraficaUEB,
             m_data->CfVociecspese, m_data->VwFrmCfCodGestS})
        openSafe(d);
    PCImpPlur->setTabText(PCImpPlur->indexOf(TSImpegni), tr("Impegni Pluriennali"));
    // the working year of the body, when the plan has it
    TCVOraQuery option(m_data->CFEserPlur->session(),
                       L("SELECT OPZIONE FROM CFOPZIONI WHERE UPPER(DESOPZIONE) = :NAME"));
    // The query compares the name with UPPER of the column, so the value has to be given in
    // capitals to match.
    option.paramByName(L("NAME")).setValue(L("ESERCORSO"));
    // A failed read of the option does not stop the opening: the exception ends here without a
    // message, and a combo still blank takes its year from the fallback below.
    try {
        option.open();
        m_workingYear = option.isEmpty() ? QString() : option.fieldByName(L("OPZIONE"))->asString().trimmed();
        // The combo takes the working year only when the plan has it. m_workingYear keeps the year
        // in either case, because BtnInserimentoClick starts from it when the plan has no year
        // yet.
        if (!m_workingYear.isEmpty() && m_data->CFEserPlur->locate(L("ESER"), m_workingYear.toLongLong()))
            DBLKEser->SetLookupValue(m_workingYear);
    } catch (const EDatabaseError&) {
    }
    // The fallback is the year of the row CFEserPlur stands on. With an empty plan the combo stays
    // blank, and CurrentYear() returns an empty text.
    if (DBLKEser->LookupValue().isEmpty() && hasRows(m_data->CFEserPlur))
        DBLKEser->SetLookupValue(TrimmedField(m_data->CFEserPlur, "ESER"));
    // Also opens the commitments and their details, by way of BtnRicercaClick; sizeGrid has to
    // follow, since the widths need the open list.
    ApplyChapterFilter();
    sizeGrid();
    DBLKEserCloseUp();
    NewImp->setEnabled(Right(2));
    RiempiCampiImp();
    RiempiCampiDettImp();
    forms::HideWaitFrame();
    EdtNumRifImpPlur->setFocus();
}

// Asks for confirmation only in the two editing modes. A false result leaves lock, mode and data
// sets as they were; past the question the lock is given back first and the data sets are closed
// after it.
bool TFormGestPlur::FormClose()
{
    if ((FormMode == table::ModeModifica || FormMode == table::ModeInserimento) &&
        ShowMsgDlg(tr("Gestione Spese"), tr("Sicuro di voler abbandonare?"), IconWarning, BtnSi | BtnNo) != ResultYes)
        return false;
    m_closing = true;
    RilasciaImpPlur();
    // With the mode blank, a second pass through this method does not ask the question again; the
    // lock is not released twice either, as RilasciaImpPlur forgets its number.
    FormMode.clear();
    for (TCVOraQuery* q : SharedLookUps(movements::TDMGestGenerale::instance()))
        q->close();
    if (m_data)
        for (TCVOraDataSet* d : m_data->findChildren<TCVOraDataSet*>(Qt::FindDirectChildrenOnly))
            d->close();
    return true;
}

// --- helpers --------------------------------------------------------------------------------------------

bool TFormGestPlur::hasRows(TDataSet* d) const { return d && d->active() && !d->isEmpty(); }

bool TFormGestPlur::openSafe(TDataSet* d) { return table::OpenSafe(d, FormCaption); }

void TFormGestPlur::refresh(TDataSet* d) { table::RefreshKeep(d, FormCaption); }

// --- the list -------------------------------------------------------------------------------------------

TDataSet* TFormGestPlur::GridDataSet() const
{
    if (!m_data)
        return nullptr;
    // The list the grid shows, and the one the Current... methods and the page read: the year's
    // whole list while BtnViewAll is down, otherwise the list of the chapter chosen in the tree.
    // The page is filled by field name from either, so a column it needs must be in both.
    return BtnViewAll->isChecked() ? static_cast<TDataSet*>(m_data->CFImpegniPlur) : m_data->VwImpPlur;
}

QString TFormGestPlur::CurrentNumRif() const
{
    return TrimmedField(GridDataSet(), "NUMRIF");
}

QString TFormGestPlur::CurrentIdImpPlur() const
{
    return TrimmedField(GridDataSet(), "IDIMPPLUR");
}

QString TFormGestPlur::CurrentYear() const { return DBLKEser->LookupValue().trimmed(); }

// This and chapterSource() must follow the same check box: the filter and the sort work on the
// query, the tree shows the source, and the two have to be the same list.
TCVOraQuery* TFormGestPlur::chapterList() const
{
    return ChkTuttiEser->isChecked() ? m_data->CfCapitoliPlurAll : m_data->CFCapitoliPlur;
}

TDataSource* TFormGestPlur::chapterSource() const
{
    return ChkTuttiEser->isChecked() ? m_data->DsCapitoliPlurAll : m_data->DSCapitoliPlur;
}

void TFormGestPlur::DBLKEserCloseUp() { UpdateControls(); }

void TFormGestPlur::bindYear(TCVOraQuery* list) const
{
    bool ok = false;
    const qint64 year = CurrentYear().toLongLong(&ok);
    // A blank or non-numeric year is bound as null. In SQL a comparison with null matches no row,
    // so the list opens empty instead of showing all the years.
    list->paramByName(L("ESER")).setValue(ok ? QVariant(year) : QVariant());
}

void TFormGestPlur::ChkTuttiEserClick()
{
    // The view of the whole list is left first. Its handler is called by hand because setChecked
    // emits no clicked signal, and it enables the chapter fields and the tree again.
    if (BtnViewAll->isChecked()) {
        BtnViewAll->setChecked(false);
        BtnViewAllClick();
    }
    const bool all = ChkTuttiEser->isChecked();
    LblEser->setEnabled(!all);
    DBLKEser->setEnabled(!all);
    // Only the source changes: the layout is read back from the tree's own first level, so
    // setGridColumns stays the one place where it is written.
    DBTreeCapitoliPlur->SetDataSource(chapterSource(), DBTreeCapitoliPlur->Levels().value(0).display);
    openSafe(chapterList());
    ApplyChapterFilter();
}

// Rebuilds the filter of the chapter list from year, chapter and article, then searches the
// commitments again. With year 2024, chapter 100 and article 2 the three conditions are joined by
// AND; with ChkTuttiEser checked the one on the year is left out.
void TFormGestPlur::ApplyChapterFilter()
{
    if (!m_data)
        return;
    // Clearing EdtArticolo below emits textChanged, which calls this method again. The inner call
    // is dropped here; nothing is lost, as the outer one reads both fields after the clearing.
    if (m_filtering)
        return;
    m_filtering = true;
    // An article filters only together with its chapter: when the chapter is blanked, the article
    // goes with it.
    if (EdtCapitolo->GetText().trimmed().isEmpty() && !EdtArticolo->GetText().isEmpty())
        EdtArticolo->SetText(QString());
    const QString cap = EdtCapitolo->GetText().trimmed(), art = EdtArticolo->GetText().trimmed();
    QString condition = ChkTuttiEser->isChecked() ? QString() : L("ESER = :ESER");
    if (!cap.isEmpty())
        condition = table::AppendAndCondition(condition, L("CAP = :FLTCAP"));
    if (!cap.isEmpty() && !art.isEmpty())
        condition = table::AppendAndCondition(condition, L("ART = :FLTART"));
    TCVOraQuery* list = chapterList();
    list->close();
    list->setFilterSql(condition);
    // Each parameter is set under the same test that put its condition in the filter, so no
    // parameter is asked for that the text does not have. A new condition needs both halves.
    if (!ChkTuttiEser->isChecked())
        bindYear(list);
    if (!cap.isEmpty())
        list->paramByName(L("FLTCAP")).setAsInteger(cap.toLongLong());
    if (!cap.isEmpty() && !art.isEmpty())
        list->paramByName(L("FLTART")).setAsInteger(art.toLongLong());
    openSafe(list);
    m_filtering = false;
    BtnRicercaClick();
}

// Turns the filled search fields into one condition with named parameters, and their values apart.
// A blank field adds nothing, so with all of them blank the condition is empty and the lists keep
// just their base. It changes no list: applyConditions puts the result on them.
TFormGestPlur::Search TFormGestPlur::CondizioneRicerca() const
{
    Search s;
    const QString resp = EdtRespCap->GetText().trimmed();
    bool whole = false;
    const qint64 respNumber = resp.toLongLong(&whole);
    // Only a whole number filters by manager; any other text is passed over as if the field were
    // blank.
    if (!resp.isEmpty() && whole) {
        // the code as the register keeps it, whatever zeros were typed
        QString code = resp;
        if (TDataSet* managers = m_data ? m_data->CfResponsabili : nullptr; hasRows(managers)) {
            // The loop below walks the rows already fetched, so the whole register has to be
            // fetched first or a code further down would be missed.
            managers->fetchAll();
            const int column = managers->fieldByName(L("CODRESP"))->index();
            for (int rec = 0; rec < managers->fetchedRecordCount(); ++rec) {
                const QString stored = managers->valueAt(rec, column).toString().trimmed();
                bool digits = false;
                // Codes are compared as numbers but the stored text is taken: a typed 7 finds
                // "0007" and the query then looks for "0007". The test on digits keeps a blank or
                // non-numeric code, which converts to 0, from matching a typed 0. The conversion
                // must stay on the left of &&, as it sets digits. With no match the typed text is
                // used.
                if (stored.toLongLong(&digits) == respNumber && digits) {
                    code = stored;
                    break;
                }
            }
        }
        s.condition = table::AppendAndCondition(s.condition, L("vwfrmcfimpplur.CODRESP = :FLTCODRESP"));
        s.values.insert(L("FLTCODRESP"), code);
    }
    const QString numRif = EdtNumRifImpPlur->GetText().trimmed();
    if (!numRif.isEmpty()) {
        s.condition = table::AppendAndCondition(s.condition, L("vwfrmcfimpplur.NUMRIF = :FLTNUMRIF"));
        s.values.insert(L("FLTNUMRIF"), numRif.toLongLong());
    }
    const Amount amount = EdtImporto->GetAmount();
    // Zero means that no amount was typed, so this field cannot be used to look for commitments of
    // amount zero.
    if (amount.cents() != 0) {
        s.condition = table::AppendAndCondition(s.condition, L("vwfrmcfimpplur.IMPINI = :FLTIMPINI"));
        // The parameter carries whole cents: 12,50 is passed as 1250.
        s.values.insert(L("FLTIMPINI"), qlonglong(amount.cents()));
    }
    const QString object = EdtNote->GetText().trimmed();
    if (!object.isEmpty()) {
        // Finds the text anywhere in the object, in capitals or not: "strad" finds "Lavori
        // STRADALI". A % or _ in the typed text keeps its LIKE meaning.
        s.condition = table::AppendAndCondition(s.condition, L("UPPER(vwfrmcfimpplur.OGGETTO) LIKE UPPER(:FLTOGGETTO)"));
        s.values.insert(L("FLTOGGETTO"), L("%") + object + L("%"));
    }
    return s;
}

// Puts the same search on both lists, whichever is shown, then points details and grid to the one
// in use. Both are reopened, so changing the view does not bring up a list with an older search.
void TFormGestPlur::applyConditions(const Search& search)
{
    if (!m_data)
        return;
    const bool all = ChkTuttiEser->isChecked(), viewAll = BtnViewAll->isChecked();
    // VwImpPlur has the chapter list as its master, and these parameters bear the names of that
    // list's columns, so the commitments follow the chapter chosen in the tree.
    const QString chapter = L("(vwfrmcfimpplur.CAP = :CAP) AND (vwfrmcfimpplur.ART = :ART) AND (vwfrmcfimpplur.UEB = :UEB)");
    // Each entry gives a list, its master and the base condition the search is added to. With all
    // years on, the chapter's list drops the year and shows the chapter's commitments of any year.
    // The whole list has no master and drops the year only when BtnViewAll and ChkTuttiEser are
    // both on.
    const struct {
        TCVOraQuery* list;
        TDataSource* master;
        QString base;
    } lists[] = {{m_data->VwImpPlur, chapterSource(), all ? chapter : L("(vwfrmcfimpplur.ESER = :ESER) AND ") + chapter},
                 {m_data->CFImpegniPlur, nullptr, viewAll && all ? QString() : L("vwfrmcfimpplur.ESER = :ESER")}};
    for (const auto& l : lists) {
        // Each list is closed before master and filter change. The filter goes in before the
        // values, since the parameters come from its text, and the opening comes last.
        l.list->close();
        l.list->setMasterSource(l.master);
        l.list->setFilterSql(table::AppendAndCondition(l.base, search.condition));
        for (auto it = search.values.cbegin(); it != search.values.cend(); ++it)
            l.list->paramByName(it.key()).setValue(it.value());
        // The whole list has no master to supply the year, so it is bound by hand. The parameter
        // is looked for first because the condition on the year can be absent.
        if (l.list == m_data->CFImpegniPlur && l.list->findParam(L("ESER")))
            bindYear(l.list);
        openSafe(l.list);
    }
    // The details must hang on the list the grid shows; left on the other one, they would belong
    // to a different commitment from the one on the page.
    m_data->CFDettImpPlur->setMasterSource(viewAll ? m_data->DSImpegniPlur : m_data->DsVwImpPlur);
    refresh(m_data->CFDettImpPlur);
    if (!m_data->CFDettImpPlur->active())
        openSafe(m_data->CFDettImpPlur);
    // The grid is moved only when the source really changes, and its widths are then set again.
    if (TDataSource* shown = viewAll ? m_data->DSImpegniPlur : m_data->DsVwImpPlur; DBGridImpegniPlur->DataSource() != shown) {
        DBGridImpegniPlur->SetDataSource(shown);
        sizeGrid();
    }
    UpdateNavigator();
}

void TFormGestPlur::BtnRicercaClick()
{
    applyConditions(CondizioneRicerca());
    // The search may have moved the current row, so a page on view is filled again. On the list
    // page this can wait: the commands that open the page fill it first.
    if (FormMode != kViste) {
        RiempiCampiImp();
        RiempiCampiDettImp();
    }
    UpdateControls();
}

// The whole list has no condition on the chapter, so the chapter fields and the tree are disabled
// with it. BtnRicercaClick reads the button's state and moves grid and details to the right list.
void TFormGestPlur::BtnViewAllClick()
{
    const bool down = BtnViewAll->isChecked();
    EdtCapitolo->setEnabled(!down);
    EdtArticolo->setEnabled(!down);
    DBTreeCapitoliPlur->setEnabled(!down);
    BtnRicercaClick();
}

void TFormGestPlur::GridDblClick()
{
    if (!hasRows(GridDataSet()))
        return;
    // The page is filled before ImpostaModo shows it, so the values of an earlier row do not
    // appear.
    RiempiCampiImp();
    RiempiCampiDettImp();
    ImpostaModo(table::ModeRicerca);
}

void TFormGestPlur::SortChapters(int section)
{
    // The position is the header's section: section 2 sorts by chapter and then article, section 4
    // by description. A new column in the header needs its entry at the same place; sections
    // beyond the array are ignored.
    static const char* const fields[] = {"ESER", "UEB", "CAP, ART", "ART", "DESANAGRCAP"};
    if (section < 0 || section >= int(std::size(fields)))
        return;
    try {
        table::SortDataSetBy(chapterList(), L(fields[section]));
    } catch (const EDatabaseError& e) {
        ShowMsgDlg(FormCaption, e.message(), IconError, BtnOk);
    }
}

void TFormGestPlur::ExportGrid(ExportFormat format)
{
    if (!hasRows(GridDataSet())) {
        ShowMsgDlg(FormCaption, tr("Dati non trovati"), IconWarning, BtnOk);
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The Excel choice writes an SLK file, a text format that spreadsheets open, and not a
    // workbook.
    const table::GridExportKind kind = format == ExportFormat::Html    ? table::GridExportKind::Html
                                       : format == ExportFormat::Excel ? table::GridExportKind::Slk
                                                                       : table::GridExportKind::Text;
    table::ExportGridNamed(DBGridImpegniPlur, kind);
    QApplication::restoreOverrideCursor();
}

// --- the page -------------------------------------------------------------------------------------------

bool TFormGestPlur::RiempiCampiImp()
{
    // Fills the page from the current row of the grid's list. Without a row the texts come out
    // blank and the amounts zero, and the false result lets BtnRicercheClick stay on the list.
    TDataSet* row = GridDataSet();
    // The id tells whether there is a row at all. The two amounts read their field directly, which
    // needs an open list with a row, so they test this first.
    const bool found = !TrimmedField(row, "IDIMPPLUR").isEmpty();
    EdtEserImp->SetText(TrimmedField(row, "ESER"));
    EdtNumRif->SetText(TrimmedField(row, "NUMRIF"));
    EdtDataCessaz->SetText(Shown(row, "DTACESSAZ"));
    EdtIdAttoImp->SetText(TrimmedField(row, "IDATTO"));
    EdtAttoImp->SetMLText(TrimmedField(row, "DESESTESA"));
    EdtOggettoImp->SetMLText(TrimmedField(row, "OGGETTO"));
    if (hasRows(m_data->CFCentriRespPlur))
        m_data->CFCentriRespPlur->locate(L("NUMCDR"), TrimmedField(row, "NUMCDR").toLongLong());
    EdtCdrImp->SetLookupValue(TrimmedField(row, "NUMCDR"));
    EdtRespImp->SetLookupValue(TrimmedField(row, "CODRESP"));
    EdtUEB->SetText(TrimmedField(row, "UEB"));
    EdtVoceEc->SetText(ItemNumber(TrimmedField(row, "CODVOCE")));
    EdtCodGest->SetText(TrimmedField(row, "CODGEST"));
    EdtDesGest->SetText(Shown(row, "DESGEST"));
    EdtCapImp->SetText(TrimmedField(row, "CAP"));
    EdtArtImp->SetText(TrimmedField(row, "ART"));
    EdtDesCapitolo->SetText(Shown(row, "DESANAGRCAP"));
    EdtImportoTest->SetAmount(found ? row->fieldByName(L("IMPINI"))->asAmount() : Amount::fromCents(0));
    MNote->SetMLText(TrimmedField(row, "NOTE"));
    EdtEserGen->SetText(TrimmedField(row, "ESERGEN"));
    EdtNumImp->SetText(TrimmedField(row, "NUMIMP"));
    EdtDtaImp->SetText(Shown(row, "DTAIMP"));
    // The amount of the generated commitment is shown only when the row names one; until then it
    // is zero.
    EdtImpGen->SetAmount(found && !TrimmedField(row, "IDIMPGEN").isEmpty()
            ? row->fieldByName(L("IMPGEN"))->asAmount()
            : Amount::fromCents(0));
    EdtOggGen->SetText(Shown(row, "OGGETTOGEN"));
    // The stamp belongs to the row just read, and BloccaImpPlur sends it to the server. Fill the
    // page before taking the lock, as BtnModificaClick does: a later fill replaces the stamp that
    // the lock gave back.
    LockStamp = TrimmedField(row, "TMSLOCK");
    PCDettagliImp->setCurrentWidget(TSImputazioniImp);
    return found;
}

void TFormGestPlur::RiempiCampiDettImp()
{
    // The labels show the current row of the details, so a caller that wants a certain detail must
    // locate it before calling. Without rows the group gives way to LEmptyImpImp.
    TDataSet* details = m_data ? m_data->CFDettImpPlur : nullptr;
    const bool any = hasRows(details);
    GBImpImp->setVisible(any);
    LEmptyImpImp->setVisible(!any);
    LCodCredImp->setText(TrimmedField(details, "IDCREDDEB"));
    LDenominazImp->setText(Shown(details, "DENOMINAZ"));
    LOggettoDettImp->setText(Shown(details, "OGGETTO"));
    const QString cdc = TrimmedField(details, "CODCDC");
    LCdcImp->setText(cdc.isEmpty() ? QString() : cdc + L(" ") + Shown(details, "DESCDC"));
    LImportoDettImp->setText(any ? FormatCurrency(details->fieldByName(L("IMPINI"))->asAmount()) : QString());
    // The buttons that change, delete or open a detail depend on there being one, so they are set
    // again here.
    UpdateControls();
}

// --- modes and locks ------------------------------------------------------------------------------------

bool TFormGestPlur::BloccaImpPlur()
{
    const QString numRif = CurrentNumRif();
    if (numRif.isEmpty()) {
        ShowMsgDlg(tr("Gestione Impegni"), tr("Nessun impegno selezionato"), IconInfo, BtnOk);
        return false;
    }
    // a lock is never asked with an empty stamp: the row's own when the form holds none
    if (LockStamp.isEmpty())
        LockStamp = TrimmedField(GridDataSet(), "TMSLOCK");
    // The list goes both ways: the row's stamp is sent in the third place, and the last place is
    // where the new stamp comes back, read below as args.value(4). When the call fails nothing is
    // recorded as locked.
    QStringList args{numRif, GetSessionCode(), LockStamp, L("S"), L("?")};
    if (!Call(L("pkGestPlur"), L("fnCFImpPlurTDRLkDph"), args))
        return false;
    LockStamp = args.value(4);
    // The locked number is kept apart from the current row, because a refresh or a search can move
    // the row while the lock lasts and the release must name the number that was locked.
    m_lockedNumRif = numRif;
    return true;
}

bool TFormGestPlur::RilasciaImpPlur()
{
    if (m_lockedNumRif.isEmpty()) // nothing of ours to give back
        return false;
    QStringList args{m_lockedNumRif, GetSessionCode(), L("S")};
    // Forgotten before the call, after args has taken its copy: a release that fails is not tried
    // again, and a second request finds nothing to give back.
    m_lockedNumRif.clear();
    return Call(L("pkGestPlur"), L("fnCFImpPlurTDRls"), args);
}

// The place where the form changes mode. Modify needs right 3 or 4 and the lock, insertion needs
// right 2, and leaving modify gives the lock back. A refused request keeps the former mode, and
// the display is brought into line in either case.
bool TFormGestPlur::ImpostaModo(const QString& mode)
{
    // Taking the lock can put up a message, and events are handled meanwhile; a request for
    // another mode that arrives then is refused, so the two do not mix.
    if (m_settingMode)
        return false;
    m_settingMode = true;
    bool accepted = false;
    if (mode == table::ModeModifica) {
        // A form already in modify holds its lock and does not ask again. Right 4 is enough
        // because BtnCancellaClick deletes from this mode too.
        accepted = (Right(3) || Right(4)) && (FormMode == table::ModeModifica || BloccaImpPlur());
    } else {
        accepted = mode == table::ModeRicerca || mode == kViste || (mode == table::ModeInserimento && Right(2));
        // the lock goes with the mode that took it
        if (accepted && FormMode == table::ModeModifica)
            RilasciaImpPlur();
    }
    if (accepted)
        FormMode = mode;
    m_settingMode = false;
    PView->setVisible(FormMode == kViste);
    PCImpPlur->setVisible(FormMode != kViste);
    if (FormMode == kViste)
        PCImpPlur->setCurrentIndex(0);
    StatusBar->Panel(2)->setText(FormMode);
    UpdateControls();
    return accepted;
}

bool TFormGestPlur::enterModifica() { return ImpostaModo(table::ModeModifica) && FormMode == table::ModeModifica; }

void TFormGestPlur::UpdateControls()
{
    if (!m_data)
        return;
    const QString& m = FormMode;
    // The commands that start something from the header are open in the two viewing modes alone;
    // in the others the way out is "Annulla".
    const bool viewing = m == table::ModeRicerca || m == kViste;
    btnRicerche->setText(m == kViste ? tr("Visualizza") : tr("Ricerche"));
    BtnInserimento->setEnabled(viewing && Right(2));
    // The menu entries copy the state of their button, so a changed rule has to be written once,
    // on the button.
    Inserisci1->setEnabled(BtnInserimento->isEnabled());
    NewImp->setEnabled(BtnInserimento->isEnabled());
    BtnModifica->setEnabled(viewing && Right(3));
    Modifica1->setEnabled(BtnModifica->isEnabled());
    BtnCancella->setEnabled(viewing && Right(4));
    Cancella1->setEnabled(BtnCancella->isEnabled());
    BtnAnagrCred->setEnabled(viewing);
    BtnAnnulla->setEnabled(m != kViste);
    Abbandona1->setEnabled(BtnAnnulla->isEnabled());
    const bool details = hasRows(m_data->CFDettImpPlur);
    // The buttons of the details do not look at the mode: their handlers enter modify, with its
    // lock, and go back to the viewing mode when done.
    btnInsImpImp->setEnabled(Right(3));
    BtnUpdImpImp->setEnabled(Right(3) && details);
    BtnDelImpImp->setEnabled(Right(3) && details);
    BtnDettCredDebImp->setEnabled(details);
    btnStampa->setEnabled(false);
    BtnMovimentoPers->setEnabled(false);
    // the generation writes commitments: the insert right
    BtnGenLiq->setEnabled(Right(2) && !CurrentYear().isEmpty() && m != table::ModeModifica);
    UpdateNavigator();
}

void TFormGestPlur::UpdateNavigator()
{
    TDataSet* list = GridDataSet();
    const bool browsing = (FormMode == kViste || FormMode == table::ModeRicerca) && hasRows(list);
    const int at = browsing ? list->recNo() : 0;
    // Rows are fetched in parts, so the last fetched row is not always the end. On row 3 of 3
    // fetched, "next" stays on while the list has more to fetch and goes off once all are in. Rows
    // count from 1, and 0 stands for no browsing.
    const bool more = browsing && (!list->allFetched() || at < list->fetchedRecordCount());
    btnFirst->setEnabled(browsing && at > 1);
    btnPrior->setEnabled(browsing && at > 1);
    btnNext->setEnabled(more);
    btnLast->setEnabled(more);
}

// --- commands -------------------------------------------------------------------------------------------

void TFormGestPlur::BtnRicercheClick()
{
    refresh(m_data->CFImpegniPlur);
    refresh(m_data->VwImpPlur);
    // The button goes back and forth: from a page to the list, giving the lock back if the form
    // was in modify, and from the list to the page of the current row. With an empty list the form
    // stays where it is.
    if (FormMode != kViste) {
        ImpostaModo(kViste);
    } else if (RiempiCampiImp()) {
        RiempiCampiDettImp();
        ImpostaModo(table::ModeRicerca);
    }
}

// Follows a successful insertion or change: reads again the lists the write can touch, brings up
// the whole list with the number and amount searches cleared, and opens the written commitment by
// its id.
void TFormGestPlur::afterHeaderWrite(const QString& id)
{
    for (TDataSet* d : std::initializer_list<TDataSet*>{m_data->CFEserPlur, m_data->CFImpegniPlur, m_data->VwImpPlur, m_data->CFCapitoliPlur,
                                                        m_data->CfCapitoliPlurAll, m_data->CFCentriRespPlur, m_data->CFResponsabiliPlur})
        refresh(d);
    // the first plan of the list shows under the working year, or the first year it has
    if (CurrentYear().isEmpty() && hasRows(m_data->CFEserPlur)) {
        // An empty working year converts to 0, which is not found among the years, so the first
        // year is taken.
        if (!m_data->CFEserPlur->locate(L("ESER"), m_workingYear.toLongLong()))
            m_data->CFEserPlur->first();
        DBLKEser->SetLookupValue(TrimmedField(m_data->CFEserPlur, "ESER"));
    }
    EdtNumRifImpPlur->SetText(QString());
    EdtImporto->SetAmount(Amount::fromCents(0));
    BtnViewAll->setChecked(true);
    BtnViewAllClick();
    if (!id.isEmpty() && m_data->CFImpegniPlur->locate(L("IDIMPPLUR"), id.toLongLong())) {
        RiempiCampiImp();
        RiempiCampiDettImp();
        ImpostaModo(table::ModeRicerca);
    } else if (FormMode == table::ModeModifica) {
        // The written row can be out of the list, for instance when a manager or an object still
        // typed in the search excludes it. The mode changes all the same, so that the lock is
        // given back.
        ImpostaModo(table::ModeRicerca);
    }
}

void TFormGestPlur::BtnInserimentoClick()
{
    if (!Right(2) || !(FormMode == kViste || FormMode == table::ModeRicerca))
        return;
    try {
        // Runs once, or until "Annulla" while LoopIns is checked. The year is read on each turn,
        // because afterHeaderWrite may have chosen the plan's first one in between.
        for (;;) {
            PCImpPlur->setCurrentIndex(0);
            QString id;
            // a plan with no year yet starts from the working year
            const QString year = CurrentYear().isEmpty() ? m_workingYear : CurrentYear();
            // The result 1 means that the commitment was written; its id comes back in the first
            // argument and afterHeaderWrite finds the row by it.
            if (TFormDlgTestImpPlur::ShowForm(id, year, table::ModeInserimento) != 1) {
                LoopIns->setChecked(false); // "Annulla" ends the cyclic insertion
                return;
            }
            LastId = id;
            afterHeaderWrite(id);
            if (!LoopIns->isChecked())
                return;
        }
    } catch (const EDatabaseError& e) {
        LoopIns->setChecked(false);
        ShowMsgDlg(FormCaption, e.message(), IconError, BtnOk);
    }
}

void TFormGestPlur::BtnModificaClick()
{
    if (!Right(3))
        return;
    PCDettagliImp->setCurrentWidget(TSImputazioniImp);
    // Before the lock, so that the stamp sent to the server is the one of the row now on view.
    RiempiCampiImp();
    RiempiCampiDettImp();
    if (!enterModifica() || !hasRows(GridDataSet()))
        return;
    try {
        QString id = CurrentIdImpPlur();
        if (TFormDlgTestImpPlur::ShowForm(id, CurrentYear(), table::ModeModifica) == 1) {
            LastId = id;
            afterHeaderWrite(id);
        } else {
            // From modify this leads back to viewing and gives the lock back; without it the
            // commitment would stay locked after the dialog was cancelled.
            BtnAnnullaClick();
        }
    } catch (const EDatabaseError& e) {
        LoopIns->setChecked(false);
        ShowMsgDlg(FormCaption, e.message(), IconError, BtnOk);
        BtnAnnullaClick();
    }
}

void TFormGestPlur::afterDelete()
{
    for (TDataSet* d : std::initializer_list<TDataSet*>{m_data->CFEserPlur, m_data->CFImpegniPlur, m_data->VwImpPlur, m_data->CFCapitoliPlur,
                                                        m_data->CfCapitoliPlurAll, m_data->CFCentriRespPlur, m_data->CFResponsabiliPlur})
        refresh(d);
    // The delete may have taken the last row: the form then returns to the list, as there is
    // nothing to show on the page. Otherwise the page takes the row that is now current.
    if (!hasRows(GridDataSet())) {
        ImpostaModo(kViste);
        return;
    }
    RiempiCampiImp();
    RiempiCampiDettImp();
}

void TFormGestPlur::BtnCancellaClick()
{
    if (!Right(4))
        return;
    RiempiCampiImp();
    RiempiCampiDettImp();
    // A delete needs the same lock as a change, so it goes through the modify mode.
    if (!enterModifica() || !hasRows(GridDataSet()))
        return;
    try {
        PCImpPlur->setCurrentIndex(0);
        // Both ends of the range start from the row's own year, so a row of 2024 opens the dialog
        // on 2024 to 2024. What the dialog leaves in the three texts is passed on to the delete.
        QString all, first = TrimmedField(GridDataSet(), "ESER"), last = first;
        const QString numRif = CurrentNumRif();
        if (TFormDlgDelDettImpPlur::ShowForm(all, first, last) == 1) {
            QStringList args{all, first, last, numRif, GetSessionCode()};
            if (Call(L("pkGestPlur"), L("fnCFImpPlurTestDel"), args))
                afterDelete();
            else
                BtnAnnullaClick();
        } else {
            BtnAnnullaClick();
        }
    } catch (const EDatabaseError& e) {
        LoopIns->setChecked(false);
        ShowMsgDlg(FormCaption, e.message(), IconError, BtnOk);
    }
    // However the block above ended, by delete, refusal or error, a form still in modify returns
    // to viewing and gives the lock back. When afterDelete has already gone to the list, it is
    // left there.
    if (FormMode != kViste)
        ImpostaModo(table::ModeRicerca);
}

// One step back at a time: from modify to the page in viewing mode, from the other modes to the
// list.
void TFormGestPlur::BtnAnnullaClick() { ImpostaModo(FormMode == table::ModeModifica ? table::ModeRicerca : kViste); }

void TFormGestPlur::BtnInsDettClick()
{
    if (!Right(3) || !enterModifica())
        return;
    QString numDett;
    const QString numRif = CurrentNumRif(), year = TrimmedField(GridDataSet(), "ESER");
    if (TFormDlgImpPlur::ShowForm(numRif, year, table::ModeInserimento, numDett) == 1) {
        // the write gave the plan a new stamp: the row is read again for the next lock
        refresh(GridDataSet());
        RiempiCampiImp();
        // The new detail's number comes from the dialog. The details are moved to it after the
        // refresh and before the labels are filled, since these show the current row.
        m_data->CFDettImpPlur->locate(L("NUMDETTPLUR"), numDett.toLongLong());
        RiempiCampiDettImp();
    }
    // Reached after a cancelled dialog too, so the lock taken by enterModifica is given back in
    // both cases.
    ImpostaModo(table::ModeRicerca);
}

void TFormGestPlur::BtnUpdDettClick()
{
    // The test for a detail comes before enterModifica, so no lock is asked for when there is
    // nothing to change.
    if (!Right(3) || !hasRows(m_data->CFDettImpPlur) || !enterModifica())
        return;
    QString numDett;
    // The detail on view is remembered before the dialog, because the refresh afterwards can leave
    // the details on another row.
    const QString numDettShown = TrimmedField(m_data->CFDettImpPlur, "NUMDETTPLUR");
    if (TFormDlgImpPlur::ShowForm(
            CurrentNumRif(), TrimmedField(GridDataSet(), "ESER"), table::ModeModifica, numDett)
        == 1) {
        refresh(GridDataSet());
        RiempiCampiImp();
        m_data->CFDettImpPlur->locate(L("NUMDETTPLUR"), numDettShown.toLongLong());
        RiempiCampiDettImp();
    }
    ImpostaModo(table::ModeRicerca);
}

void TFormGestPlur::BtnDelDettClick()
{
    if (!Right(3) || !hasRows(m_data->CFDettImpPlur) || !enterModifica())
        return;
    QString all, first = TrimmedField(GridDataSet(), "ESER"), last = first;
    // The call names the detail by its creditor within the reference number, over the years from
    // first to last, and not by the detail's own number.
    const QString creditor = TrimmedField(m_data->CFDettImpPlur, "IDCREDDEB");
    if (TFormDlgDelDettImpPlur::ShowForm(all, first, last) == 1) {
        QStringList args{all, first, last, CurrentNumRif(), creditor, GetSessionCode()};
        if (Call(L("pkGestPlur"), L("fnCFImpPlurDettDel"), args)) {
            refresh(GridDataSet());
            RiempiCampiImp();
            // The details are read again explicitly: the row of the commitment may be the same as
            // before, while one of its details is gone.
            refresh(m_data->CFDettImpPlur);
            RiempiCampiDettImp();
        } else {
            BtnAnnullaClick();
        }
    } else {
        BtnAnnullaClick();
    }
    ImpostaModo(table::ModeRicerca);
}

void TFormGestPlur::LoopInsClick()
{
    // The menu entry sends its signal when it is unchecked too, and then there is nothing to
    // start. Checked, it explains how to stop and begins the first insertion at once.
    if (!LoopIns->isChecked())
        return;
    ShowMsgDlg(FormCaption, tr("Nota : Per terminare l'inserimento ciclico basta premere ") + L("\"") + tr("Annulla") + L("\""), IconInfo,
               BtnOk);
    BtnInserimentoClick();
}

void TFormGestPlur::afterNavigation()
{
    RiempiCampiImp();
    RiempiCampiDettImp();
}

void TFormGestPlur::BtnRefreshClick()
{
    // The two lists come before the details, which depend on the current row of the one shown.
    refresh(m_data->CFImpegniPlur);
    refresh(m_data->VwImpPlur);
    refresh(m_data->CFDettImpPlur);
    if (FormMode != kViste) {
        RiempiCampiImp();
        RiempiCampiDettImp();
    }
    UpdateControls();
}

void TFormGestPlur::BtnGenLiqClick()
{
    if (!Right(2) || CurrentYear().isEmpty())
        return;
    // The result is not read: the wizard can have made commitments before it was closed, so the
    // lists are refreshed however it ended.
    TFormGeneraImpegniPlur::ShowForm(CurrentYear());
    // the rows generated now name their commitment
    refresh(m_data->CFImpegniPlur);
    refresh(m_data->VwImpPlur);
    if (FormMode != kViste) {
        RiempiCampiImp();
        RiempiCampiDettImp();
    }
}

void TFormGestPlur::BtnDettCredDebImpClick()
{
    // Without a detail the creditor is empty, and the window is then not opened; it also needs the
    // general module, which supplies its session.
    const QString creditor = TrimmedField(m_data->CFDettImpPlur, "IDCREDDEB");
    movements::TDMGestGenerale* g = movements::TDMGestGenerale::instance();
    if (!creditor.isEmpty() && g)
        creditors::TFormDettCredDeb::ShowForm(g->Session(), g->Proc(), creditor, this);
}

} // namespace corvan::expenditure
