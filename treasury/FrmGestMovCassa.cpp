/*
 * Runs one dialog for both payments and collections: a CashFormKind supplies the SQL, field names,
 * stored functions and wording. The order is constructor, Setup, Run, FormShow; FormShow fixes the
 * year and opens the queries, and done closes them. The bulk operations call stored functions and
 * then reread the grid. The search turns its controls into a condition plus the values kept in
 * m_searchParams, and applyFilter reopens the grid's query with both. QMovimenti follows the
 * grid's current row through its master source, so it opens after the grid's query and closes
 * before it.
 */
#include "treasury/FrmGestMovCassa.h"

#include "values/Formats.h"
#include "base/MsgDlg.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/DataSetModel.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/main/FrmDMMain.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/FormTable.h"
#include "core/table/FrmLookUp.h"
#include "core/table/GridColours.h"
#include "core/table/RightsPanel.h"
#include "treasury/CashSupport.h"
#include "treasury/FrmDlgMovCassa.h"
#include "treasury/FrmTracciatiCommon.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvan::treasury {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }
// Shared by the forms of both kinds. While it is empty, Run falls back to the modal loop.
TFormGestMovCassa::Driver g_driver;

// The values are item positions in RGStato and indexes into m_kind.states, so a change of order
// must be made in all three places. ApplicaRicerca has no case for All, which therefore adds no
// condition.
enum State { Done = 0, Partial = 1, NotDone = 2, All = 3 };

// The rows of cancelled details: white on red, also when selected.
const QColor kCancelledBack(0xFF, 0x80, 0x80);

} // namespace

// The previous driver is handed back so that a caller can restore it afterwards; passing an empty
// one brings back the modal loop.
TFormGestMovCassa::Driver TFormGestMovCassa::SetDriver(Driver driver)
{
    Driver old = std::move(g_driver);
    g_driver = std::move(driver);
    return old;
}

// Translates in the kind's own context, unlike tr, which uses the context of this class. Wording
// that differs between payments and collections has to go through here.
QString TFormGestMovCassa::text(const char* source) const { return QCoreApplication::translate(m_kind.context, source); }

// The kind is kept as a reference, not copied, so it must outlive the form. The constructor opens
// no query: the year is still unknown, and FormShow binds it later.
TFormGestMovCassa::TFormGestMovCassa(const CashFormKind& kind, QWidget* parent) : QDialog(parent), m_kind(kind)
{
    setObjectName(L(kind.formName));
    TCVOraSession* session = TreasurySession();

    // The queries and their data sources are made before the pages, because buildGestione and
    // buildDettaglio hand them to the number edits and the grids.
    QOrdini = new TCVOraQuery(session, L(kind.lookupSql), this);
    QOrdini->setObjectName(L(kind.lookupName));
    QOrdini->setColumnType(L(kind.orderDate), FieldType::Date);
    QOrdini->setColumnType(L("DTAANN"), FieldType::Date);
    QOrdini->setColumnType(L("DTADISTINTA"), FieldType::Date);
    DSOrdini = new TDataSource(QOrdini, this);
    DSOrdini->setObjectName(L(kind.lookupSourceName));

    QDettagli = new TCVOraQuery(session, L(kind.gridSql), this);
    QDettagli->setObjectName(L(kind.gridName));
    // A row is identified by two fields together, joined by a semicolon. ApriDettaglio builds the
    // same pair to find its row again after the query is reopened.
    QDettagli->setKeyFields(L("%1;%2").arg(L(kind.key), L(kind.num)));
    QDettagli->setMultiLanguageFields({L("OGGETTO")});
    for (const char* a : {"IMPINIDETT", kind.amount, kind.detailAmount})
        QDettagli->setColumnType(L(a), FieldType::Amount);
    for (const char* d : {kind.orderDate, "DTAANN", "DTADISTINTA", "DTASTAMPA"})
        QDettagli->setColumnType(L(d), FieldType::Date);
    QDettagli->addCalcField(L("BUTTON"), FieldType::Text, 1);
    // Every row shows a plus sign in the BUTTON column; a click on that column calls EspandiRiga.
    QDettagli->setOnCalcFields([](TDataSet& d) { d.fieldByName(L("BUTTON"))->setValue(L("+")); });
    DSDettagli = new TDataSource(QDettagli, this);
    DSDettagli->setObjectName(L(kind.gridSourceName));

    QMovimenti = new TCVOraQuery(session, L(kind.singleSql), this);
    QMovimenti->setObjectName(L(kind.singleName));
    QMovimenti->setKeyFields(L(kind.movementKey));
    QMovimenti->setMultiLanguageFields({L("OGGETTO")});
    QMovimenti->setColumnType(L(kind.date), FieldType::Date);
    QMovimenti->setColumnType(L(kind.amount), FieldType::Amount);
    // Ties the movements to the grid's current row, so the inner grid and the detail dialog work
    // on the movements of the selected detail.
    QMovimenti->setMasterSource(DSDettagli);
    DSMovimenti = new TDataSource(QMovimenti, this);
    DSMovimenti->setObjectName(L(kind.singleSourceName));

    auto* root = new QVBoxLayout(this);
    AddCashFormMenu(this, root, true);

    auto* top = new QHBoxLayout;
    ToolBar = NewCashToolBar(this, BtnEsci, BtnAiuto);
    top->addWidget(ToolBar, 1);
    FrmFramLang1 = new forms::TFrmFramLang(this);
    FrmFramLang1->setObjectName(L("FrmFramLang1"));
    top->addWidget(FrmFramLang1);
    root->addLayout(top);

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(L("PageControl"));
    TabGestione = buildGestione();
    TabDettaglio = buildDettaglio();
    // The tabs are added without text; the two captions registered below supply it and can be
    // refreshed when the language changes.
    PageControl->addTab(TabGestione, QString());
    PageControl->addTab(TabDettaglio, QString());
    TrCaption(TabGestione, QT_TR_NOOP("Gestione"), tr, CaptionRole::TabTitle);
    TrCaptionIn(TabDettaglio, kind.detailPage, kind.context, CaptionRole::TabTitle);
    root->addWidget(PageControl, 1);
    // Coming to the detail page recalculates the totals from the rows the grid's query holds at
    // that moment.
    connect(PageControl, &QTabWidget::currentChanged, this, [this](int index) {
        if (PageControl->widget(index) == TabDettaglio) {
            AggiornaTotali();
            update();
        }
    });

    StatusBar = tracciati::NewRightsStatusBar(this);
    root->addWidget(StatusBar);

    forms::ApplySessionLanguage(this);
    // Comes last because it touches widgets of both pages and the status bar. It also gives
    // RGStato its first items, which buildDettaglio leaves out.
    retranslateUi();
    resize(900, 640);
}

TFormGestMovCassa::~TFormGestMovCassa() = default;

// Builds the page for the bulk operations. The helper lambdas take the member pointers by
// reference and fill them in, so the members are usable only after this method has run.
QWidget* TFormGestMovCassa::buildGestione()
{
    auto* page = new QWidget(this);
    page->setObjectName(L("TabGestione"));
    auto* v = new QVBoxLayout(page);
    auto* head = new QHBoxLayout;
    LblEsercizio = new QLabel(page);
    LblEsercizio->setObjectName(L("LblEsercizio"));
    head->addWidget(LblEsercizio);
    head->addStretch(1);
    LblElaborazione = TrCaption(new QLabel(page), QT_TR_NOOP("Elaborazione in corso ..."), tr);
    LblElaborazione->setObjectName(L("LblElaborazione"));
    LblElaborazione->setVisible(false);
    head->addWidget(LblElaborazione);
    v->addLayout(head);

    const auto numberEdit = [&](QWidget* parent, const char* name, bool mandatory) {
        auto* e = new controls::TCVEdit(parent);
        e->setObjectName(L(name));
        // Accepts up to nine digits and also an empty text, so a missing number is not stopped
        // here but by NumberRange, when the operation is started.
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(L("[0-9]{0,9}")), e));
        e->setMaxLength(9);
        e->SetMandatory(mandatory);
        e->SetLookupSource(DSOrdini);
        e->SetLookupField(L(m_kind.number));
        return e;
    };
    // a number edit with the clickable label that opens its look-up
    const auto numberRow = [&](QGridLayout* g, int row, QPushButton*& link, const char* linkName, const char* caption, controls::TCVEdit*& edit,
                               const char* editName, bool mandatory) {
        link = LookUpLink(g->parentWidget(), linkName, caption, tr);
        SetTrCaptionIn(link, m_kind.context, caption);
        edit = numberEdit(g->parentWidget(), editName, mandatory);
        // Focus given to the link goes on to its edit, so the caption behaves like the label of
        // the field.
        link->setFocusProxy(edit);
        controls::TCVEdit* e = edit;
        connect(link, &QPushButton::clicked, this, [this, e] { lookUp(e); });
        g->addWidget(link, row, 0);
        g->addWidget(edit, row, 1);
    };
    // Builds a caption and a date that starts empty. The label pointer may be null when the form
    // has no later use for the label, as with the movement date, which ApplySelectionMode does not
    // switch.
    const auto dateRow = [&](QGridLayout* g, int row, QLabel** label, const char* caption, const char* context, controls::TCVDBDateTime*& date,
                             const char* name, bool mandatory) {
        auto* l = TrCaptionIn(new QLabel(g->parentWidget()), caption, context);
        date = new controls::TCVDBDateTime(g->parentWidget());
        date->setObjectName(L(name));
        date->SetMandatory(mandatory);
        date->SetDate(QDate());
        l->setBuddy(date);
        if (label)
            *label = l;
        g->addWidget(l, row, 0);
        g->addWidget(date, row, 1);
    };

    auto* insert = new QGroupBox(page);
    insert->setObjectName(L("GBInserimento"));
    SetTrCaptionIn(insert, m_kind.context, m_kind.insertGroup);
    auto* iv = new QVBoxLayout(insert);
    auto* what = TrCaptionIn(new QLabel(insert), m_kind.insertText, m_kind.context);
    what->setWordWrap(true);
    iv->addWidget(what);
    auto* ranges = new QHBoxLayout;
    RGTipoSel = new controls::TCVRadioGroup(insert);
    RGTipoSel->setObjectName(L("RGTipoSel"));
    RGTipoSel->SetItems({tr("Numero"), tr("Data")});
    // Values pair with the items by position: Numero gives NUM and Data gives DTA. The code tests
    // these values and not the captions, which change with the language.
    RGTipoSel->Values = {L("NUM"), L("DTA")};
    RGTipoSel->SetItemIndex(0);
    // Connected only after the first SetItemIndex, because ApplySelectionMode uses the edits and
    // dates created further down, whose pointers are still null here.
    connect(RGTipoSel, &controls::TCVRadioGroup::OnChange, this, [this] { ApplySelectionMode(); });
    ranges->addWidget(RGTipoSel);
    auto* orders = new QGroupBox(insert);
    orders->setObjectName(L("GBMandati"));
    SetTrCaptionIn(orders, m_kind.context, m_kind.ordersGroup);
    auto* og = new QGridLayout(orders);
    numberRow(og, 0, LblDaNumero, "LblDaNumero", m_kind.fromNumber, EdtDaNumero, "EdtDaNumero", true);
    numberRow(og, 1, LblANumero, "LblANumero", m_kind.toNumber, EdtANumero, "EdtANumero", true);
    ranges->addWidget(orders);
    auto* period = new QGroupBox(insert);
    period->setObjectName(L("GBPeriodo"));
    SetTrCaptionIn(period, m_kind.context, m_kind.periodGroup);
    auto* pg = new QGridLayout(period);
    dateRow(pg, 0, &LblDal, m_kind.from, m_kind.context, DtpDal, "DtpDal", true);
    dateRow(pg, 1, &LblAl, m_kind.to, m_kind.context, DtpAl, "DtpAl", true);
    ranges->addWidget(period);
    iv->addLayout(ranges);
    auto* paidBox = new QWidget(insert);
    auto* pl = new QGridLayout(paidBox);
    pl->setContentsMargins(0, 0, 0, 0);
    // This date is optional: left empty, it reaches the stored function as an empty first
    // argument.
    dateRow(pl, 0, nullptr, m_kind.movementDate, m_kind.context, DtpPagatiIl, "DtpPagatiIl", false);
    auto* paidHint = TrCaptionIn(new QLabel(paidBox), m_kind.movementDateHint, m_kind.context);
    paidHint->setWordWrap(true);
    pl->addWidget(paidHint, 0, 2);
    MemoOggetto = new controls::TCVMemo(paidBox);
    MemoOggetto->setObjectName(L("MemoOggetto"));
    MemoOggetto->SetMultiLanguage(true);
    MemoOggetto->setMaximumHeight(60);
    auto* objectLabel = TrCaption(new QLabel(paidBox), QT_TR_NOOP("Oggetto"), tr);
    objectLabel->setBuddy(MemoOggetto);
    pl->addWidget(objectLabel, 1, 0);
    pl->addWidget(MemoOggetto, 1, 1, 1, 2);
    pl->setColumnStretch(2, 1);
    iv->addWidget(paidBox);
    BtnEseguiIns = TrCaption(new QPushButton(insert), QT_TR_NOOP("Esegui Inserimento"), tr);
    BtnEseguiIns->setObjectName(L("BtnEseguiIns"));
    // Without this, a push button in a dialog can be triggered by Enter, and a bulk insertion
    // could start while the user is still typing in a field. The deletion button is set the same
    // way.
    BtnEseguiIns->setAutoDefault(false);
    connect(BtnEseguiIns, &QPushButton::clicked, this, [this] { EseguiInserimento(); });
    iv->addWidget(BtnEseguiIns, 0, Qt::AlignRight);
    v->addWidget(insert);

    auto* del = new QGroupBox(page);
    del->setObjectName(L("GBCancellazione"));
    SetTrCaptionIn(del, m_kind.context, m_kind.deleteGroup);
    auto* dh = new QHBoxLayout(del);
    auto* delRange = new QWidget(del);
    auto* dg = new QGridLayout(delRange);
    // The deletion has its own pair of numbers, apart from the insertion's, so the choice in
    // RGTipoSel has no effect on it.
    numberRow(dg, 0, LblCancDaNumero, "LblCancDaNumero", m_kind.fromNumber, EdtCancDaNumero, "EdtCancDaNumero", true);
    numberRow(dg, 1, LblCancANumero, "LblCancANumero", m_kind.toNumber, EdtCancANumero, "EdtCancANumero", true);
    dh->addWidget(delRange);
    dh->addStretch(1);
    BtnEseguiCanc = TrCaption(new QPushButton(del), QT_TR_NOOP("Esegui Cancellazione"), tr);
    BtnEseguiCanc->setObjectName(L("BtnEseguiCanc"));
    BtnEseguiCanc->setAutoDefault(false);
    connect(BtnEseguiCanc, &QPushButton::clicked, this, [this] { EseguiCancellazione(); });
    dh->addWidget(BtnEseguiCanc, 0, Qt::AlignBottom);
    v->addWidget(del);
    v->addStretch(1);
    return page;
}

// Builds the search box, the grid with its expandable movements, the totals and the export menu.
// It leaves RGStato without items; retranslateUi adds them at the end of the constructor.
QWidget* TFormGestMovCassa::buildDettaglio()
{
    auto* page = new QWidget(this);
    page->setObjectName(L("TabDettaglio"));
    auto* v = new QVBoxLayout(page);

    auto* search = new QGroupBox(page);
    search->setObjectName(L("GBRicerca"));
    SetTrCaptionIn(search, m_kind.context, m_kind.searchGroup);
    auto* sh = new QHBoxLayout(search);
    auto* buttons = new QVBoxLayout;
    BtnVisualizzaTutti = TrCaption(new QToolButton(search), QT_TR_NOOP("Visualizza tutti"), tr);
    BtnVisualizzaTutti->setObjectName(L("BtnVisualizzaTutti"));
    BtnVisualizzaTutti->setCheckable(true);
    BtnVisualizzaTutti->setChecked(true);
    // Connected after setChecked(true) on purpose: VisualizzaTutti writes to RGStato and the
    // search fields, which do not exist yet at this point.
    connect(BtnVisualizzaTutti, &QToolButton::toggled, this, [this](bool down) { VisualizzaTutti(down); });
    buttons->addWidget(BtnVisualizzaTutti);
    BtnApplicaRicerca = TrCaption(new QPushButton(search), QT_TR_NOOP("Applica Ricerca"), tr);
    BtnApplicaRicerca->setObjectName(L("BtnApplicaRicerca"));
    BtnApplicaRicerca->setAutoDefault(false);
    // The search runs only from this button or from a change of BtnVisualizzaTutti; editing a
    // range or choosing a state does not touch the grid by itself.
    connect(BtnApplicaRicerca, &QPushButton::clicked, this, [this] {
        if (!BtnVisualizzaTutti->isChecked())
            ApplicaRicerca();
    });
    buttons->addWidget(BtnApplicaRicerca);
    buttons->addStretch(1);
    sh->addLayout(buttons);
    RGStato = new controls::TCVRadioGroup(search);
    RGStato->setObjectName(L("RGStato"));
    sh->addWidget(RGStato);

    auto* orders = new QGroupBox(search);
    orders->setObjectName(L("GBRicOrdini"));
    SetTrCaptionIn(orders, m_kind.context, m_kind.searchOrders);
    auto* og = new QGridLayout(orders);
    const auto numberRow = [&](int row, QPushButton*& link, const char* linkName, const char* caption, controls::TCVEdit*& edit, const char* name) {
        link = LookUpLink(orders, linkName, caption, tr);
        edit = new controls::TCVEdit(orders);
        edit->setObjectName(L(name));
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(L("[0-9]{0,9}")), edit));
        edit->setMaxLength(9);
        edit->SetLookupSource(DSOrdini);
        edit->SetLookupField(L(m_kind.number));
        controls::TCVEdit* e = edit;
        connect(link, &QPushButton::clicked, this, [this, e] { lookUp(e); });
        og->addWidget(link, row, 0);
        og->addWidget(edit, row, 1);
    };
    numberRow(0, LblRicDa, "LblRicDa", QT_TR_NOOP("Da"), EdtRicDa, "EdtRicDa");
    numberRow(1, LblRicA, "LblRicA", QT_TR_NOOP("A"), EdtRicA, "EdtRicA");
    sh->addWidget(orders);
    // Makes one box with a from and a to date, both empty. CondizioneRicerca uses such a period
    // only when both of its dates are filled.
    const auto dates = [&](const char* caption, const char* name, controls::TCVDBDateTime*& from, const char* fromName,
                           controls::TCVDBDateTime*& to, const char* toName) {
        auto* box = new QGroupBox(search);
        box->setObjectName(L(name));
        SetTrCaptionIn(box, m_kind.context, caption);
        auto* g = new QGridLayout(box);
        const auto one = [&](int row, const char* label, controls::TCVDBDateTime*& d, const char* dName) {
            auto* l = TrCaption(new QLabel(box), label, tr);
            d = new controls::TCVDBDateTime(box);
            d->setObjectName(L(dName));
            d->SetDate(QDate());
            l->setBuddy(d);
            g->addWidget(l, row, 0);
            g->addWidget(d, row, 1);
        };
        one(0, QT_TR_NOOP("Da"), from, fromName);
        one(1, QT_TR_NOOP("A"), to, toName);
        sh->addWidget(box);
    };
    dates(m_kind.searchPeriod, "GBRicPeriodo", DtpRicDal, "DtpRicDal", DtpRicAl, "DtpRicAl");
    dates(m_kind.movementPeriod, "GBRicMovimenti", DtpMovDal, "DtpMovDal", DtpMovAl, "DtpMovAl");
    sh->addStretch(1);
    v->addWidget(search);

    DBGrid = new controls::TCVwwDBGrid(page);
    DBGrid->setObjectName(L("DBGrid"));
    DBGrid->SetDataSource(DSDettagli);
    // BUTTON is put in front of the kind's columns, so it is column 0 and the kind's own columns
    // start at 1. The click handlers below rely on that position.
    QStringList columns{L("BUTTON")};
    QHash<QString, QByteArray> titles{{L("BUTTON"), QByteArray()}};
    for (const CashColumn& c : m_kind.grid) {
        columns << L(c.field);
        titles.insert(L(c.field), QByteArray(c.title));
    }
    DBGrid->SetColumns(columns, {2});
    DBGrid->Model()->setColumnTitles(titles);
    SetTrCaptionIn(DBGrid, m_kind.context, m_kind.gridHint, CaptionRole::ToolTip);
    // Gives -1 when the kind's grid does not list DTAANN; in that case the handler below colours
    // no row.
    const int cancelled = columns.indexOf(L("DTAANN"));
    table::ApplyGridColours(DBGrid, [this, cancelled](int row, QStyleOptionViewItem& option) {
        const TField* f = QDettagli->findField(L("DTAANN"));
        // The painter may ask about a row the query has not fetched yet, so the row number is
        // checked before its value is read. A null DTAANN means the detail is not cancelled and
        // keeps the normal colours.
        if (cancelled < 0 || !f || row >= QDettagli->fetchedRecordCount() || QDettagli->isNullAt(row, f->index()))
            return;
        option.backgroundBrush = kCancelledBack;
        option.palette.setColor(QPalette::Text, Qt::white);
    });
    DBGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    // A single click on column 0 expands the row, while a double click on another column opens the
    // detail. Keeping the two apart stops a quick double click on the plus sign from opening the
    // dialog.
    connect(DBGrid, &QTableView::clicked, this, [this](const QModelIndex& index) {
        if (index.column() == 0)
            EspandiRiga();
    });
    connect(DBGrid, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.column() != 0)
            ApriDettaglio();
    });
    v->addWidget(DBGrid, 1);

    DBGridMov = new controls::TCVwwDBGrid(page);
    DBGridMov->setObjectName(L("DBGridMov"));
    DBGridMov->TitleSort = false;
    DBGridMov->SetDataSource(DSMovimenti);
    QStringList inner;
    QHash<QString, QByteArray> innerTitles;
    for (const CashColumn& c : m_kind.inner) {
        inner << L(c.field);
        innerTitles.insert(L(c.field), QByteArray(c.title));
    }
    DBGridMov->SetColumns(inner);
    DBGridMov->Model()->setColumnTitles(innerTitles);
    table::ApplyGridColours(DBGridMov);
    DBGridMov->setMaximumHeight(140);
    // The inner grid starts hidden; EspandiRiga shows it and refreshes its rows at that moment.
    DBGridMov->setVisible(false);
    v->addWidget(DBGridMov);

    auto* totals = new QHBoxLayout;
    totals->addStretch(1);
    LblTotMovimenti = new QLabel(page);
    LblTotMovimenti->setObjectName(L("LblTotMovimenti"));
    LblTotImporti = new QLabel(page);
    LblTotImporti->setObjectName(L("LblTotImporti"));
    totals->addWidget(LblTotMovimenti);
    totals->addSpacing(24);
    totals->addWidget(LblTotImporti);
    v->addLayout(totals);
    v->addWidget(TrCaptionIn(new QLabel(page), m_kind.doubleClickLine, m_kind.context));
    v->addWidget(TrCaption(new QLabel(page), QT_TR_NOOP("\"Tasto destro\" del mouse per esportare i dati della griglia"), tr));

    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName(L("PopupMenu"));
    ActHtml = TrCaption(PopupMenu->addAction(QString()), QT_TR_NOOP("Html"), tr);
    ActHtml->setObjectName(L("Html1"));
    ActExcel = TrCaption(PopupMenu->addAction(QString()), QT_TR_NOOP("Excel"), tr);
    ActExcel->setObjectName(L("Excel1"));
    // Both exports take the upper grid only, not the movements shown beneath it.
    connect(ActHtml, &QAction::triggered, this, [this] { table::ExportGridNamed(DBGrid, table::GridExportKind::Html); });
    connect(ActExcel, &QAction::triggered, this, [this] { table::ExportGridNamed(DBGrid, table::GridExportKind::Slk); });
    // The position arrives in the coordinates of the viewport, not of the whole grid with its
    // headers, so the viewport has to do the mapping to the screen.
    connect(DBGrid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopupMenu->popup(DBGrid->viewport()->mapToGlobal(pos)); });
    return page;
}

// To be called before Run. The rights text is kept as given for the status bar and is also parsed
// into m_granted, which the bulk operations and the detail dialog check.
void TFormGestMovCassa::Setup(const QString& caption, const QString& user, const QString& rights)
{
    m_caption = caption;
    m_user = user;
    m_rights = rights;
    m_granted = table::TRights::FromText(rights);
    retranslateUi();
}

// A window can receive several show events in its life, for instance when it is restored after
// being minimised; m_shown keeps FormShow from resetting the page and the queries each time.
void TFormGestMovCassa::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_shown)
        FormShow();
}

// Reads the working date once: the queries and the bulk calls then use m_year, even if the working
// date changes while the form is open. Run calls it directly for a driver, otherwise the first
// show event does.
void TFormGestMovCassa::FormShow()
{
    m_shown = true;
    m_closed = false;
    const int year = CurrentWorkDate().year();
    m_year = QString::number(year);
    // the year is bound, never spelled into the text
    for (TCVOraQuery* q : {QOrdini, QDettagli}) {
        q->close();
        // The condition is added only while the parameter is missing, so calling FormShow again
        // does not add the year twice.
        if (!q->findParam(L("ESER")))
            q->addWhereCondition(L("ESER = :ESER"));
        q->paramByName(L("ESER")).setAsInteger(year);
    }
    QOrdini->open();
    QDettagli->open();
    // Opened last, because its rows depend on the current row of QDettagli.
    QMovimenti->open();
    retranslateUi();
    PageControl->setCurrentWidget(TabGestione);
    ApplySelectionMode();
    LblElaborazione->setVisible(false);
    // The grid's query is already active here, so this call goes on through ApplicaRicerca, which
    // reopens it with the search state of the button and fills the totals.
    VisualizzaTutti(BtnVisualizzaTutti->isChecked());
    forms::HideWaitFrame();
}

// Any value other than DTA counts as selection by number. Disabled fields keep what was typed, so
// switching back and forth loses nothing; EseguiInserimento ignores the pair that is not chosen.
void TFormGestMovCassa::ApplySelectionMode()
{
    const bool byNumber = RGTipoSel->GetValue() != L("DTA");
    for (QWidget* w : std::initializer_list<QWidget*>{LblDaNumero, LblANumero, EdtDaNumero, EdtANumero})
        w->setEnabled(byNumber);
    for (QWidget* w : std::initializer_list<QWidget*>{LblDal, LblAl, DtpDal, DtpAl})
        w->setEnabled(!byNumber);
}

// The edit is passed on by its object name together with its present text, so the names given to
// the number edits matter here and are more than labels.
void TFormGestMovCassa::lookUp(controls::TCVEdit* edit)
{
    table::TPar par;
    par.AddParam(edit->objectName(), L(m_kind.number), edit->GetText(), L("OUT"));
    table::ShowLookUp(this, par, DSOrdini, QString(), QString());
}

// Serves both number and date ranges. The caption comes from the kind when it has one, otherwise
// from the window title.
void TFormGestMovCassa::numberError()
{
    const QString caption = m_kind.badRangeCaption ? text(m_kind.badRangeCaption) : windowTitle();
    ShowMsgDlg(caption, text(m_kind.badRange), IconInfo, m_kind.badRangeButtons);
}

// Returns the right it was given and shows the warning only when it is missing, so callers can
// test and report in one step.
bool TFormGestMovCassa::allowed(bool right)
{
    // the writes are held to the rights the menu gave
    if (!right)
        ShowMsgDlg(windowTitle(), tr("Operazione non consentita dai diritti dell'utente."), IconWarning, BtnOk);
    return right;
}

namespace {

// Both numbers given and the last not below the first.
bool NumberRange(controls::TCVEdit* from, controls::TCVEdit* to, QString* first, QString* last)
{
    *first = from->GetText().trimmed();
    *last = to->GetText().trimmed();
    // Both texts must parse as whole numbers, so an empty field fails. The comparison is numeric:
    // 9 to 10 passes, 10 to 9 is refused, and 5 to 5 is a valid range of one order.
    bool a = false, b = false;
    const qint64 x = first->toLongLong(&a), y = last->toLongLong(&b);
    return a && b && y >= x;
}

} // namespace

// The order matters: the details are reread first, the totals are then summed from the fresh rows,
// and the movements of the current row come last.
void TFormGestMovCassa::refreshAfterBulk()
{
    table::RefreshKeepingPosition(QDettagli);
    AggiornaTotali();
    table::RefreshKeepingPosition(QMovimenti);
}

// Checks the chosen range, then the right, then calls the stored function. A user without the
// right who also gives a bad range therefore sees the range message first. Returns true only if
// the call succeeded.
bool TFormGestMovCassa::EseguiInserimento()
{
    QString first, last, from, to;
    if (RGTipoSel->GetValue() == L("DTA")) {
        // Both dates are required and the end may not precede the start; the same day twice is
        // accepted and selects that single day.
        if (DtpDal->IsEmpty() || DtpAl->IsEmpty() || DtpAl->Date() < DtpDal->Date()) {
            numberError();
            return false;
        }
        from = DtpDal->GetText();
        to = DtpAl->GetText();
    } else if (!NumberRange(EdtDaNumero, EdtANumero, &first, &last)) {
        numberError();
        return false;
    }
    if (!allowed(m_granted.insert))
        return false;
    LblElaborazione->setVisible(true);
    // The stored call blocks the event loop, so the label would not appear before the call is over
    // unless it is painted at once.
    LblElaborazione->repaint();
    // only the chosen pair goes: the other one is sent empty, whatever it holds
    QStringList args{DtpPagatiIl->GetText(), m_year, MemoOggetto->GetMLText().trimmed(), first, last, from, to, GetSessionCode()};
    // The arguments are matched by position. With a date range, first and last are still empty
    // strings; with a number range, from and to are.
    const bool ok = CallStoredFunction(TreasuryProc(), L(m_kind.package), L(m_kind.bulkIns), args);
    if (ok) {
        ShowMsgDlg(tr("Elaborazione In Corso"), text(m_kind.insertDone), IconInfo, m_kind.doneButtons);
        refreshAfterBulk();
    }
    // Reached after success and after failure alike, so the waiting label does not stay on the
    // page.
    LblElaborazione->setVisible(false);
    return ok;
}

// Works by number range only, with the same steps as the insertion: range, right, stored call,
// refresh. If the call fails, the grid is not reread and false is returned.
bool TFormGestMovCassa::EseguiCancellazione()
{
    QString first, last;
    if (!NumberRange(EdtCancDaNumero, EdtCancANumero, &first, &last)) {
        numberError();
        return false;
    }
    if (!allowed(m_granted.del))
        return false;
    LblElaborazione->setVisible(true);
    LblElaborazione->repaint();
    QStringList args{m_year, first, last, GetSessionCode()};
    const bool ok = CallStoredFunction(TreasuryProc(), L(m_kind.package), L(m_kind.bulkDel), args);
    if (ok) {
        ShowMsgDlg(tr("Elaborazione In Corso"), text(m_kind.deleteDone), IconInfo, m_kind.doneButtons);
        // the grid shows what is left, with its totals, as after an insertion
        refreshAfterBulk();
    }
    LblElaborazione->setVisible(false);
    return ok;
}

// Rebuilds m_searchParams from scratch along with the condition, so the two belong together. A
// range with only one end filled is ignored, and with no complete range the result is empty.
QString TFormGestMovCassa::CondizioneRicerca()
{
    m_searchParams.clear();
    QStringList parts;
    // Stores the value and returns its placeholder in one step: for RICDTADA it gives :RICDTADA
    // and records the date under that name. The values are bound and do not enter the SQL text.
    const auto bound = [&](const char* name, const QDate& d) {
        m_searchParams.append({L(name), d});
        return L(":") + L(name);
    };
    if (!DtpRicDal->IsEmpty() && !DtpRicAl->IsEmpty())
        parts << L("%1 >= %2 AND %1 <= %3").arg(L(m_kind.orderDate), bound("RICDTADA", DtpRicDal->Date()), bound("RICDTAA", DtpRicAl->Date()));
    // Selects a detail when at least one of its movements is dated within the period, ends
    // included. Only the upper grid is filtered this way; the inner grid's query is not given this
    // condition.
    if (!DtpMovDal->IsEmpty() && !DtpMovAl->IsEmpty())
        parts << L("(%1, %2) IN (SELECT %1, %2 FROM %3 WHERE %4 >= %5 AND %4 <= %6)")
                     .arg(L(m_kind.key), L(m_kind.num), L(m_kind.movements), L(m_kind.date), bound("RICMOVDA", DtpMovDal->Date()),
                          bound("RICMOVA", DtpMovAl->Date()));
    // An empty text does not parse, so both numbers must be present. Their order is not checked: 9
    // to 3 simply matches no row.
    bool a = false, b = false;
    const qint64 first = EdtRicDa->GetText().trimmed().toLongLong(&a), last = EdtRicA->GetText().trimmed().toLongLong(&b);
    if (a && b) {
        parts << L("%1 >= :RICNUMDA AND %1 <= :RICNUMA").arg(L(m_kind.number));
        m_searchParams.append({L("RICNUMDA"), first});
        m_searchParams.append({L("RICNUMA"), last});
    }
    return parts.join(L(" AND "));
}

// The query is closed before its filter changes and opened again once the year and the search
// values are bound. An empty condition shows the whole year.
void TFormGestMovCassa::applyFilter(const QString& condition)
{
    QDettagli->close();
    QDettagli->setFilterSql(condition);
    QDettagli->paramByName(L("ESER")).setAsInteger(m_year.toLongLong());
    for (const auto& [name, value] : m_searchParams) {
        // Binds only the values whose placeholder occurs in the condition. ApriDettaglio reopens
        // with an empty condition, so none is bound then, yet the list is kept for when the saved
        // filter returns.
        if (!condition.contains(L(":") + name))
            continue;
        // The list holds dates and whole numbers only; whatever is not a date is bound as an
        // integer.
        if (value.typeId() == QMetaType::QDate)
            QDettagli->paramByName(name).setAsDate(value.toDate());
        else
            QDettagli->paramByName(name).setAsInteger(value.toLongLong());
    }
    QDettagli->open();
}

void TFormGestMovCassa::ApplicaRicerca()
{
    QString condition = CondizioneRicerca();
    const QString amount = L(m_kind.amount), detail = L(m_kind.detailAmount);
    QString state;
    // For a detail of 100, a recorded amount of 100 is Done, 40 is Partial, and null or 0 is
    // NotDone. A detail of 0 with a recorded 0 meets both Done and NotDone.
    switch (RGStato->ItemIndex()) {
    case Done:
        state = L("%1 IS NOT NULL AND %1 = %2").arg(amount, detail);
        break;
    case Partial:
        state = L("%1 IS NOT NULL AND %1 > 0 AND %1 < %2").arg(amount, detail);
        break;
    case NotDone:
        // an annulled detail is never waiting for its movement
        state = L("(%1 IS NULL OR %1 = 0) AND DTAANN IS NULL").arg(amount);
        break;
    default:
        break;
    }
    // The state is joined to the ranges with AND, so a row has to satisfy every criterion that was
    // filled in.
    applyFilter(table::AppendAndCondition(condition, state));
    AggiornaTotali();
}

// Pressed, it empties the search and locks its controls; released, it unlocks them. In both cases
// the search is applied at once, so just after a release the whole year is still listed until new
// criteria are applied.
void TFormGestMovCassa::VisualizzaTutti(bool down)
{
    if (down) {
        EdtRicDa->SetText(QString());
        EdtRicA->SetText(QString());
        for (controls::TCVDBDateTime* d : {DtpRicDal, DtpRicAl, DtpMovDal, DtpMovAl})
            d->SetDate(QDate());
        RGStato->SetItemIndex(All);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{RGStato, LblRicDa, LblRicA, EdtRicDa, EdtRicA, DtpRicDal, DtpRicAl, DtpMovDal, DtpMovAl,
                                                     BtnApplicaRicerca})
        w->setEnabled(!down);
    // Before FormShow has opened the grid's query there is nothing to filter, so only the controls
    // are set.
    if (QDettagli->active())
        ApplicaRicerca();
}

// Takes the label of a total from the title of the grid column with the same field, so both read
// alike in each language. A field that is not in the grid falls back to its raw name.
QString TFormGestMovCassa::columnTitle(const char* field) const
{
    for (const CashColumn& c : m_kind.grid)
        if (qstrcmp(c.field, field) == 0)
            return QCoreApplication::translate("corvan::ColumnTitles", c.title);
    return L(field);
}

void TFormGestMovCassa::AggiornaTotali()
{
    LblTotMovimenti->setText(L("%1: %2").arg(columnTitle(m_kind.amount), FormatCurrency(SumAmount(QDettagli, m_kind.amount))));
    LblTotImporti->setText(L("%1: %2").arg(columnTitle(m_kind.detailAmount), FormatCurrency(SumAmount(QDettagli, m_kind.detailAmount))));
}

// The movements are refreshed only when the inner grid becomes visible, not when it is being
// hidden.
void TFormGestMovCassa::EspandiRiga()
{
    DBGridMov->setVisible(!DBGridMov->isVisible());
    if (DBGridMov->isVisible())
        table::RefreshKeepingPosition(QMovimenti);
}

// Returns false and opens nothing when the grid is closed or empty, or when the current detail has
// a cancellation date.
bool TFormGestMovCassa::ApriDettaglio()
{
    if (!QDettagli->active() || QDettagli->isEmpty() || !table::Field(QDettagli, "DTAANN").isEmpty())
        return false;
    const QString keys = L("%1;%2").arg(L(m_kind.key), L(m_kind.num));
    // The key values and the recorded amount are copied now, because applyFilter closes the query
    // and the current row is lost with it.
    const QVariantList row{QDettagli->fieldValue(L(m_kind.key)), QDettagli->fieldValue(L(m_kind.num))};
    const QString paid = table::Field(QDettagli, m_kind.amount);
    // the dialog's refreshes must not lose the detail to the search: it works on the whole year
    const QString filter = QDettagli->filterSql();
    applyFilter(QString());
    QDettagli->locate(keys, row);
    TFormDlgMovCassa::ShowForm(m_kind, QDettagli, QMovimenti, row.at(0), row.at(1), paid, m_granted, this);
    // The search is put back with its values, which are still in m_searchParams. A detail that no
    // longer fits it drops out: under NotDone, for example, one that has just received its
    // movement is not listed any more.
    applyFilter(filter);
    AggiornaTotali();
    QDettagli->locate(keys, row);
    return true;
}

// The form lives on the stack, so the call returns only once the dialog is finished and its
// queries are closed.
void TFormGestMovCassa::ShowForm(const CashFormKind& kind, const QString& caption, const QString& user, const QString& rights)
{
    TFormGestMovCassa form(kind);
    form.Setup(caption, user, rights);
    form.Run();
}

int TFormGestMovCassa::Run()
{
    // A driver replaces the modal loop, so no show event can be counted on: FormShow is called by
    // hand and done closes the queries afterwards. If the driver shows the form, m_shown prevents
    // a second start.
    if (g_driver) {
        FormShow();
        const int r = g_driver(*this);
        done(r);
        return r;
    }
    return exec();
}

// Qt passes through here however the dialog is finished, be it accept, reject or the window's
// close button. m_closed makes a repeated call harmless for the queries, and the movements are
// closed before the details they depend on.
void TFormGestMovCassa::done(int result)
{
    if (!m_closed) {
        m_closed = true;
        QMovimenti->close();
        QDettagli->close();
        QOrdini->close();
    }
    QDialog::done(result);
}

// Called from the constructor, Setup, FormShow and on a language change, so it must work before
// the year is set and before the queries are open.
void TFormGestMovCassa::retranslateUi()
{
    RetranslateCaptions(this);
    setWindowTitle(m_caption);
    LblEsercizio->setText(tr("Esercizio : ") + m_year);
    // The items are replaced by translated ones, so the choice is saved first and set again
    // afterwards. With nothing chosen, as on the first call, the state becomes All and the
    // selection mode Numero.
    const int state = RGStato->ItemIndex();
    RGStato->SetItems({text(m_kind.states[0]), text(m_kind.states[1]), text(m_kind.states[2]), text(m_kind.states[3])});
    RGStato->SetItemIndex(state < 0 ? All : state);
    const int mode = RGTipoSel->ItemIndex();
    RGTipoSel->SetItems({tr("Numero"), tr("Data")});
    RGTipoSel->SetItemIndex(mode < 0 ? 0 : mode);
    if (StatusBar->PanelCount() > 1) {
        table::ShowRightsAndUser(StatusBar, m_rights, m_user);
    }
    // The totals carry translated column titles and so are rebuilt too, but only when the grid's
    // query is open and has rows to sum.
    if (QDettagli->active())
        AggiornaTotali();
}

void TFormGestMovCassa::changeEvent(QEvent* event)
{
    // Fires when a translator is installed or removed while the form exists, so an open form
    // changes its texts without being reopened.
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

} // namespace corvan::treasury
