/*
 * Shows a year's annexes and items as a tree, lists the chapters linked to the chosen item, and
 * adds or removes such links. Choosing a year runs loadTree, choosing a node runs loadLinks, and
 * loadLinks ends in setControls, which works out the enabled buttons from m_rights, m_linking and
 * the current item. BtnCreaCollClick opens link mode: it gets a view name from the server into
 * m_view, takes the ranges of the item's side into Ranges and turns to the second page. There
 * FilterChapters lists the view's chapters, and BtnConfermaClick links the selected ones while
 * holding a lock on the item. Writes go through stored functions of pkPattoStab; the SQL written
 * out here only reads.
 */
#include "final_accounts/pact/FrmGestPatStab.h"

#include "budget/structure/DMTabBase.h"
#include "base/MsgDlg.h"
#include "core/controls/CVStatusBar.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/menu/CommandDispatcher.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/FrmLookUp.h"
#include "core/table/GridColours.h"
#include "core/table/RightsPanel.h"
#include "final_accounts/pact/DMPattoStabilita.h"
#include "final_accounts/pact/PactStatus.h"
#include "values/MultiLang.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace corvan::final_accounts::pact {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

// Binds the values by position, so their order must be that of the question marks in the text. A
// failed read is not reported: next() on the returned query is then false, and the callers see it
// as no rows.
QSqlQuery Read(const QString& sql, const QVariantList& values)
{
    QSqlQuery q(budget::BudgetSession()->database());
    q.prepare(sql);
    for (const QVariant& v : values)
        q.addBindValue(v);
    q.exec();
    return q;
}

// For fields that hold several versions of a text in one string: the string is split and the
// version at index 0 is shown.
QString FirstVersion(const QVariant& v) { return VersionAt(SplitToValues(v.toString()), 0); }

// These roles are stored on column 0 of the tree's nodes. An annex node carries only its code and
// description; the item id, side and amount exist on item nodes alone, so code reading them must
// first know that the node is an item.
constexpr int ItemRole = Qt::UserRole;
constexpr int StampRole = Qt::UserRole + 1;
constexpr int SideRole = Qt::UserRole + 2;
// a node's code and description as the heading of the second page shows them, and the amount an item takes
constexpr int CodeRole = Qt::UserRole + 3;
constexpr int DescriptionRole = Qt::UserRole + 4;
// Holds the letter of FLENTSPE, which BtnCreaCollClick turns into the position of a radio button.
constexpr int AmountRole = Qt::UserRole + 5;

// the links grid's columns, as the view names them
const char* const kLinkColumns[]
    = { "ESER", "UEB", "CAP", "ART", "DESANAGRCAP", "NUMCDR", "DESCDR", "CODRESP", "DESRESP" };

} // namespace

// Builds both pages and wires the signals but loads no data; the years and descriptions are read
// in showEvent. Rights are still empty at the end of it, so the buttons that write stay disabled
// until Setup hands them over.
TFormGestPatStab::TFormGestPatStab(QWidget* parent) : QDialog(parent)
{
    m_dm = TDMPattoStabilita::For(this);
    setObjectName(L("FormGestPatStab"));
    auto* root = new QVBoxLayout(this);
    ToolBar = new QToolBar(this);
    ToolBar->setObjectName(L("ToolBar"));
    btnExit = ToolBar->addAction(QString(), this, &QDialog::reject);
    btnExit->setObjectName(L("btnExit"));
    FrmFramLang1 = new forms::TFrmFramLang(ToolBar);
    FrmFramLang1->setObjectName(L("FrmFramLang1"));
    ToolBar->addWidget(FrmFramLang1);
    root->addWidget(ToolBar);
    PageControl = new QStackedWidget(this);
    root->addWidget(PageControl, 1);

    auto* ts1 = new QWidget(PageControl);
    ts1->setObjectName(L("TS1"));
    auto* l1 = new QGridLayout(ts1);
    m_lblEser = new QLabel(ts1);
    DBLKEser = new QComboBox(ts1);
    DBLKEser->setObjectName(L("DBLKEser"));
    l1->addWidget(m_lblEser, 0, 0);
    l1->addWidget(DBLKEser, 0, 1);
    DBTree = new QTreeWidget(ts1);
    DBTree->setObjectName(L("DBTree"));
    DBTree->setHeaderHidden(true);
    l1->addWidget(DBTree, 1, 0, 1, 2);
    // the search on the item's links
    auto* search = new QHBoxLayout;
    m_lblSearch = new QLabel(ts1);
    search->addWidget(m_lblSearch);
    const auto searchEdit = [&](QLineEdit*& e, const char* name, int digits) {
        e = new QLineEdit(ts1);
        e->setObjectName(L(name));
        // With digits 3 the pattern becomes [0-9]{0,3}: an empty field, 7 and 123 pass, a fourth
        // digit is refused. Empty must pass because it means no search on that column.
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(L("[0-9]{0,%1}").arg(digits)), e));
        search->addWidget(e);
    };
    searchEdit(EdtCap, "EdtCap", 8);
    searchEdit(EdtArt, "EdtArt", 3);
    searchEdit(EdtNumCdr, "EdtNumCdr", 9);
    EdtDesCdr = new QComboBox(ts1);
    EdtDesCdr->setObjectName(L("EdtDesCdr"));
    search->addWidget(EdtDesCdr);
    searchEdit(EdtCodResp, "EdtCodResp", 9);
    EdtDesResp = new QComboBox(ts1);
    EdtDesResp->setObjectName(L("EdtDesResp"));
    search->addWidget(EdtDesResp);
    l1->addLayout(search, 3, 0, 1, 2);
    DBGridCap = new QTableWidget(0, 9, ts1);
    DBGridCap->setObjectName(L("DBGridCap"));
    DBGridCap->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridCap->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridCap->verticalHeader()->hide();
    DBGridCap->horizontalHeader()->setStretchLastSection(true);
    DBGridCap->horizontalHeader()->setSectionsClickable(true);
    table::ApplyGridColours(DBGridCap);
    l1->addWidget(DBGridCap, 4, 0, 1, 2);
    PageControl->addWidget(ts1);

    auto* ts2 = new QWidget(PageControl);
    ts2->setObjectName(L("TS2"));
    auto* l2 = new QVBoxLayout(ts2);
    GBPatto = new QGroupBox(ts2);
    GBPatto->setObjectName(L("GBPatto"));
    auto* heading = new QGridLayout(GBPatto);
    LblEsercizio = new QLabel(GBPatto);
    LblEsercizio->setObjectName(L("LblEsercizio"));
    QFont bold = LblEsercizio->font();
    bold.setBold(true);
    LblEsercizio->setFont(bold);
    heading->addWidget(LblEsercizio, 0, 0, 1, 3);
    const auto shown = [&](QLineEdit*& e, const char* name, int row, int column) {
        e = new QLineEdit(GBPatto);
        e->setObjectName(L(name));
        e->setReadOnly(true);
        heading->addWidget(e, row, column);
    };
    m_lblAllegato = new QLabel(GBPatto);
    heading->addWidget(m_lblAllegato, 1, 0);
    shown(EdtAllegato, "EdtAllegato", 1, 1);
    shown(EdtDesAllegato, "EdtDesAllegato", 1, 2);
    m_lblVoce = new QLabel(GBPatto);
    heading->addWidget(m_lblVoce, 2, 0);
    shown(EdtIndVoce, "EdtIndVoce", 2, 1);
    shown(EdtVoce, "EdtVoce", 2, 2);
    for (QLineEdit* code : { EdtAllegato, EdtIndVoce })
        code->setMaximumWidth(80);
    // the item's side and the amount it takes: shown, never chosen here
    const auto choice = [&](QGroupBox*& box, const char* name, QRadioButton** buttons, int count) {
        // Radio buttons with the same parent exclude each other, so giving each set its own box
        // lets the side and the amount be checked independently. A disabled box still accepts
        // setChecked, which is how BtnCreaCollClick shows the item's values.
        box = new QGroupBox(GBPatto);
        box->setObjectName(L(name));
        box->setEnabled(false);
        auto* row = new QHBoxLayout(box);
        for (int i = 0; i < count; ++i) {
            buttons[i] = new QRadioButton(box);
            row->addWidget(buttons[i]);
        }
        row->addStretch();
    };
    QRadioButton* sides[2] = {};
    choice(RGAppartenenza, "RGAppartenenza", sides, 2);
    RbEntrata = sides[0];
    RbSpesa = sides[1];
    choice(RgAccInc, "RgAccInc", RbAccInc, 3);
    auto* kinds = new QHBoxLayout;
    kinds->addWidget(RGAppartenenza);
    kinds->addWidget(RgAccInc, 1);
    heading->addLayout(kinds, 3, 0, 1, 3);
    heading->setColumnStretch(2, 1);
    l2->addWidget(GBPatto);
    // Both sides' panels are built once and stay; BtnCreaCollClick shows the one that fits the
    // item.
    m_revenue = rangesPanel(L("E"));
    m_expenditure = rangesPanel(L("S"));
    l2->addWidget(m_revenue);
    l2->addWidget(m_expenditure);
    auto* who = new QHBoxLayout;
    CBCDR = new QCheckBox(ts2);
    CBCDR->setObjectName(L("CBCDR"));
    EdtNumCdrDaAgg = new QLineEdit(ts2);
    EdtNumCdrDaAgg->setObjectName(L("EdtNumCdrDaAgg"));
    EdtNumCdrDaAgg->setValidator(new QRegularExpressionValidator(QRegularExpression(L("[0-9]{0,9}")), EdtNumCdrDaAgg));
    CBResp = new QCheckBox(ts2);
    CBResp->setObjectName(L("CBResp"));
    EdtCodRespDaAgg = new QLineEdit(ts2);
    EdtCodRespDaAgg->setObjectName(L("EdtCodRespDaAgg"));
    // Limited in length but open to letters, unlike the centre's edit: FilterChapters binds
    // CODRESP as text and NUMCDR as a number.
    EdtCodRespDaAgg->setMaxLength(9);
    EdtDesCdrDaAgg = new QComboBox(ts2);
    EdtDesCdrDaAgg->setObjectName(L("EdtDesCdrDaAgg"));
    EdtDesRespDaAgg = new QComboBox(ts2);
    EdtDesRespDaAgg->setObjectName(L("EdtDesRespDaAgg"));
    // a box unticked empties its edit, disables it and filters again
    for (const auto& [box, edit, combo] : {std::tuple{CBCDR, EdtNumCdrDaAgg, EdtDesCdrDaAgg}, {CBResp, EdtCodRespDaAgg, EdtDesRespDaAgg}}) {
        edit->setEnabled(false);
        combo->setEnabled(false);
        // The pointers are copied into the handler because the loop's bindings refer to a
        // temporary list that is gone when the box is toggled.
        connect(box, &QCheckBox::toggled, this, [this, edit = edit, combo = combo](bool on) {
            edit->setEnabled(on);
            combo->setEnabled(on);
            // clear() does not raise editingFinished, the signal that normally filters, so the
            // list is refreshed by hand. Ticking needs no refresh, since the edit is still empty
            // then.
            if (!on) {
                edit->clear();
                FilterChapters();
            }
        });
    }
    for (QWidget* w : std::initializer_list<QWidget*>{CBCDR, EdtNumCdrDaAgg, EdtDesCdrDaAgg, CBResp, EdtCodRespDaAgg, EdtDesRespDaAgg})
        who->addWidget(w);
    BtnSelTutti = new QPushButton(ts2);
    BtnSelTutti->setObjectName(L("BtnSelTutti"));
    BtnSelTutti->setCheckable(true);
    who->addWidget(BtnSelTutti);
    l2->addLayout(who);
    DBTreeCap = new QListWidget(ts2);
    DBTreeCap->setObjectName(L("DBTreeCap"));
    // In this mode a click toggles one row and leaves the others selected, so several chapters can
    // be gathered without holding a key.
    DBTreeCap->setSelectionMode(QAbstractItemView::MultiSelection);
    l2->addWidget(DBTreeCap, 1);
    PageControl->addWidget(ts2);

    auto* bar = new QHBoxLayout;
    const auto button = [&](QPushButton*& b, const char* name) {
        b = new QPushButton(this);
        b->setObjectName(L(name));
        bar->addWidget(b);
    };
    button(btnLookUp, "btnLookUp");
    button(BtnCreaColl, "BtnCreaColl");
    button(BtnEliminaColl, "BtnEliminaColl");
    bar->addStretch();
    button(BtnAbbandona, "BtnAbbandona");
    button(BtnConferma, "BtnConferma");
    // the special functions beside the others, so that the second page fits a small screen
    FunzioniSpeciali = new QGroupBox(this);
    FunzioniSpeciali->setObjectName(L("FunzioniSpeciali"));
    auto* special = new QHBoxLayout(FunzioniSpeciali);
    BtnCancTutti = new QPushButton(FunzioniSpeciali);
    BtnCancTutti->setObjectName(L("BtnCancTutti"));
    special->addWidget(BtnCancTutti);
    bar->addWidget(FunzioniSpeciali);
    root->addLayout(bar);
    // Panel 0 shows the rights, panel 1 the user and panel 2 whether the form is searching or
    // linking.
    StatusInfo = MakeStatusInfo(this);
    root->addWidget(StatusInfo);
    resize(900, 620);

    connect(DBLKEser, &QComboBox::currentIndexChanged, this, [this] { loadTree(); });
    connect(DBTree, &QTreeWidget::currentItemChanged, this, [this] { loadLinks(); });
    connect(DBGridCap->horizontalHeader(), &QHeaderView::sectionClicked, this, &TFormGestPatStab::SortLinks);
    connect(BtnCreaColl, &QPushButton::clicked, this, &TFormGestPatStab::BtnCreaCollClick);
    connect(BtnEliminaColl, &QPushButton::clicked, this, &TFormGestPatStab::BtnEliminaCollClick);
    connect(BtnConferma, &QPushButton::clicked, this, &TFormGestPatStab::BtnConfermaClick);
    // Leaving link mode and returning to the view are the same step: nothing is written before
    // BtnConferma, so there is nothing to undo.
    connect(BtnAbbandona, &QPushButton::clicked, this, &TFormGestPatStab::Visualizzazione);
    connect(btnLookUp, &QPushButton::clicked, this, &TFormGestPatStab::Visualizzazione);
    connect(BtnCancTutti, &QPushButton::clicked, this, &TFormGestPatStab::BtnCancTuttiClick);
    // Chapter and article search once the field is left or Enter is pressed. The centre and the
    // manager below react to textChanged instead, because picking in their combos writes the edit
    // with setText, which raises no editingFinished.
    for (QLineEdit* e : {EdtCap, EdtArt})
        connect(e, &QLineEdit::editingFinished, this, [this] { loadLinks(); });
    for (QLineEdit* e : {EdtNumCdr, EdtCodResp})
        connect(e, &QLineEdit::textChanged, this, [this] { loadLinks(); });
    connect(BtnSelTutti, &QPushButton::toggled, this, [this](bool on) { on ? DBTreeCap->selectAll() : DBTreeCap->clearSelection(); });
    for (QLineEdit* e : {EdtNumCdrDaAgg, EdtCodRespDaAgg})
        connect(e, &QLineEdit::editingFinished, this, &TFormGestPatStab::FilterChapters);
    forms::ApplySessionLanguage(this);
    retranslateUi();
    setControls();
}

TFormGestPatStab::~TFormGestPatStab() = default;

// Builds one row per budget code of the side, with a box, the two ends and a pick button for each
// end, and stores it in that side's vector. The column name serves both as the tail of the object
// names and as the column FilterChapters puts into its condition.
QWidget* TFormGestPatStab::rangesPanel(const QString& side)
{
    auto* panel = new QWidget(this);
    panel->setObjectName(side == L("E") ? L("PnlEntrata") : L("PnlSpesa"));
    auto* g = new QGridLayout(panel);
    const QStringList columns = side == L("E") ? QStringList{L("CODTIT"), L("CODCAT"), L("CODRIS")}
                                               : QStringList{L("CODTIT"), L("CODFNZ"), L("CODSER"), L("CODINT")};
    // Runs parallel to columns, so both lists must keep the same length and order. For side E and
    // i = 1 the row is CODCAT with at most 2 characters, and its box is named CBECODCAT.
    const QList<int> widths = side == L("E") ? QList<int>{1, 2, 4} : QList<int>{1, 2, 2, 2};
    std::vector<Range>& ranges = side == L("E") ? m_revenueRanges : m_expenditureRanges;
    for (int i = 0; i < columns.size(); ++i) {
        Range r;
        r.column = columns[i];
        r.box = new QCheckBox(panel);
        r.box->setObjectName(L("CB") + side + columns[i]);
        r.from = new QLineEdit(panel);
        r.from->setObjectName(L("EdtDa") + side + columns[i]);
        r.to = new QLineEdit(panel);
        r.to->setObjectName(L("EdtA") + side + columns[i]);
        for (QLineEdit* e : {r.from, r.to}) {
            e->setMaxLength(widths[i]);
            e->setEnabled(false);
            connect(e, &QLineEdit::editingFinished, this, &TFormGestPatStab::FilterChapters);
        }
        // r is copied into the handler here, before its pick buttons exist, so the handler may use
        // only from and to. The pick buttons get their own connection to the box below.
        connect(r.box, &QCheckBox::toggled, this, [this, r](bool on) {
            r.from->setEnabled(on);
            r.to->setEnabled(on);
            if (!on) {
                r.from->clear();
                r.to->clear();
                FilterChapters();
            }
        });
        // "Da" and "A" choose the range's ends among the year's budget codes of the side
        for (QLineEdit* e : {r.from, r.to}) {
            auto* pick = new QPushButton(panel);
            pick->setObjectName(L(e == r.from ? "LblDa" : "LblA") + side + columns[i]);
            pick->setFlat(true);
            pick->setEnabled(false);
            connect(r.box, &QCheckBox::toggled, pick, &QWidget::setEnabled);
            // The edit and the column name are captured by value, as the loop variables end long
            // before a click.
            connect(pick, &QPushButton::clicked, this, [this, e, column = r.column] { LookUpRange(e, column); });
            (e == r.from ? r.pickFrom : r.pickTo) = pick;
        }
        g->addWidget(r.box, i, 0);
        g->addWidget(r.pickFrom, i, 1);
        g->addWidget(r.from, i, 2);
        g->addWidget(r.pickTo, i, 3);
        g->addWidget(r.to, i, 4);
        // Stored only now, when the pick buttons are set. A Range holds pointers to widgets owned
        // by the panel, so its copies, such as the one in Ranges, act on the same widgets.
        ranges.push_back(r);
    }
    return panel;
}

// The data module is declared before the form so that the form's constructor finds it through For
// and it is destroyed after the form that uses it.
void TFormGestPatStab::ShowForm(const QString& caption, const QString& user, const QString& rights)
{
    TDMPattoStabilita dm;
    TFormGestPatStab form;
    form.Setup(caption, user, rights);
    form.exec();
}

// Has to run before the form is of use: setControls reads m_rights, and retranslateUi puts the
// caption and the user on screen.
void TFormGestPatStab::Setup(const QString& caption, const QString& user, const QString& rights)
{
    m_caption = caption;
    m_user = user;
    m_rights = rights;
    table::ShowRightsPanel(StatusInfo->Panel(0), rights);
    retranslateUi();
    setControls();
}

// Goes back to the first page without writing. m_linking must be false before loadLinks, because
// the setControls call at its end enables the grid and the buttons according to it.
void TFormGestPatStab::Visualizzazione()
{
    m_linking = false;
    PageControl->setCurrentIndex(0);
    loadLinks();
    update();
}

void TFormGestPatStab::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

// Sets the texts that depend on the language and can be run at any time: from the constructor,
// from Setup and on a language change. It touches no code or value entered by the user.
void TFormGestPatStab::retranslateUi()
{
    setWindowTitle(m_caption.isEmpty() ? tr("Aggiornamento del patto di stabilità") : m_caption);
    m_lblEser->setText(tr("Voci del patto di stabilità anno : "));
    DBGridCap->setHorizontalHeaderLabels({tr("Esercizio"), tr("U.E.B."), tr("Cap."), tr("Art."), tr("Descrizione"), tr("Num.Cdr"), tr("Centro Resp."),
                                          tr("Cod. Resp."), tr("Responsabile")});
    // The captions follow the order of the columns in rangesPanel and are matched by index.
    // QT_TR_NOOP only marks them for translation; tr() looks them up in the loops below, at the
    // moment of the call.
    const char* const revenue[] = {QT_TR_NOOP("Titolo"), QT_TR_NOOP("Categoria"), QT_TR_NOOP("Risorsa ")};
    const char* const expenditure[] = {QT_TR_NOOP("Titolo"), QT_TR_NOOP("Funzione"), QT_TR_NOOP("Servizio "), QT_TR_NOOP("Intervento")};
    for (size_t i = 0; i < m_revenueRanges.size(); ++i)
        m_revenueRanges[i].box->setText(tr(revenue[i]));
    for (size_t i = 0; i < m_expenditureRanges.size(); ++i)
        m_expenditureRanges[i].box->setText(tr(expenditure[i]));
    for (std::vector<Range>* ranges : {&m_revenueRanges, &m_expenditureRanges})
        for (Range& r : *ranges) {
            r.pickFrom->setText(tr("Da"));
            r.pickTo->setText(tr("A"));
        }
    CBCDR->setText(tr("C.D.R."));
    CBResp->setText(tr("Responsabile"));
    BtnSelTutti->setText(tr("Seleziona tutti"));
    BtnCreaColl->setText(tr("Collega capitoli"));
    BtnCreaColl->setToolTip(tr("Crea i riferimenti ai capitoli"));
    BtnEliminaColl->setText(tr("Cancella "));
    BtnEliminaColl->setToolTip(tr("Cancella i riferimenti ai capitoli"));
    BtnAbbandona->setText(tr("Abbandona"));
    BtnAbbandona->setToolTip(tr("Annulla le ultime modifiche"));
    BtnConferma->setText(tr("Conferma"));
    BtnConferma->setToolTip(tr("Crea l'aggancio ai capitoli"));
    btnLookUp->setText(tr("Visualizzazione"));
    btnLookUp->setToolTip(tr("Visualizza gli agganci"));
    static_cast<QGroupBox*>(FunzioniSpeciali)->setTitle(tr("Funzioni Speciali"));
    BtnCancTutti->setText(tr("Cancella tutti i capitoli collegati"));
    m_lblSearch->setText(tr("Ricerca sui capitoli agganciati alla voce"));
    EdtCap->setPlaceholderText(tr("Cap"));
    EdtArt->setPlaceholderText(tr("Art"));
    EdtNumCdr->setPlaceholderText(tr("C.d.R."));
    EdtCodResp->setPlaceholderText(tr("Responsabile"));
    GBPatto->setTitle(tr(" Patto di stabilità del "));
    m_lblAllegato->setText(tr("Allegato"));
    m_lblVoce->setText(tr("Voce"));
    RGAppartenenza->setTitle(tr("Voce di : "));
    RbEntrata->setText(tr("Entrata"));
    RbSpesa->setText(tr("Spesa"));
    RgAccInc->setTitle(tr("Relativa a :"));
    // These captions depend on the side of the item being linked as well as on the language, so
    // they have their own method, which BtnCreaCollClick also calls.
    setAmountCaptions();
    btnExit->setText(tr("Esci"));
    btnExit->setToolTip(tr("Esci"));
    StatusInfo->Panel(1)->setText(tr("UTENTE :  ") + m_user);
    StatusInfo->Panel(2)->setText(m_linking ? tr("CREA LEGAME") : tr("RICERCA"));
}

// Loads the combos when the form is shown; once the years are in, a later show returns early, so
// entries and connections are not added twice.
void TFormGestPatStab::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (DBLKEser->count() > 0)
        return;
    // The first year added to the empty combo becomes current, which already loads its tree
    // through currentIndexChanged. The option read further down may then move to another year.
    TDMPattoStabilita::ForEach(m_dm->QEserEsistenti, {}, [this](TCVOraQuery& q) { DBLKEser->addItem(q.fieldValue(L("ESER")).toString()); });
    // the centres' and managers' descriptions, each following its code edit both ways
    const auto describe = [this](TCVOraQuery* source, const char* code, const char* description, QLineEdit* edit, QComboBox* combo) {
        // The blank entry at index 0 stands for no code or an unknown one: if 12 is typed and no
        // entry has that code, findData gives -1 and the combo falls back to 0.
        combo->addItem(QString(), QString());
        TDMPattoStabilita::ForEach(source, {}, [&](TCVOraQuery& q) {
            combo->addItem(FirstVersion(q.fieldValue(L(description))), q.fieldValue(L(code)).toString().trimmed());
        });
        // activated comes only from a user's pick, so the setCurrentIndex in the next handler does
        // not write back into the edit while the user is typing.
        connect(combo, &QComboBox::activated, this, [edit, combo] { edit->setText(combo->currentData().toString()); });
        connect(edit, &QLineEdit::textChanged, this, [combo](const QString& text) {
            const int at = combo->findData(text.trimmed());
            combo->setCurrentIndex(at < 0 ? 0 : at);
        });
    };
    describe(m_dm->CFDesCentriResp, "NUMCDR", "DESCDR", EdtNumCdr, EdtDesCdr);
    describe(m_dm->CfResponsabili, "CODRESP", "DESRESP", EdtCodResp, EdtDesResp);
    describe(m_dm->CFDesCentriResp, "NUMCDR", "DESCDR", EdtNumCdrDaAgg, EdtDesCdrDaAgg);
    describe(m_dm->CfResponsabili, "CODRESP", "DESRESP", EdtCodRespDaAgg, EdtDesRespDaAgg);
    // A pick sets the code with setText, which raises no editingFinished, so the filter is called
    // from here. This connection comes after the one made in describe; slots run in the order they
    // were connected, so the edit already holds the new code.
    for (QComboBox* c : {EdtDesCdrDaAgg, EdtDesRespDaAgg})
        connect(c, &QComboBox::activated, this, &TFormGestPatStab::FilterChapters);
    // The option names the year to open with. If it is absent or its year is not in the list, the
    // year already current stays.
    QSqlQuery option = Read(L("SELECT OPZIONE FROM CFOPZIONI WHERE UPPER(DESOPZIONE) = 'ESERCORSO'"), {});
    if (option.next() && DBLKEser->findText(option.value(0).toString().trimmed()) >= 0)
        DBLKEser->setCurrentIndex(DBLKEser->findText(option.value(0).toString().trimmed()));
    // the menu's wait frame stays in the main window until the form has its data
    forms::HideWaitFrame();
}

// The year's annexes over their chapter-linked items (an empty kind counts as one).
void TFormGestPatStab::loadTree()
{
    // Rebuilds the tree in two passes: the annexes as top-level nodes, then their items below
    // them. The nodes' depth carries meaning, as CurrentItem tells an item from an annex by its
    // having a parent.
    DBTree->clear();
    // annexes first: the items' data set follows the annex being read
    std::vector<std::pair<qint64, QTreeWidgetItem*>> annexes;
    TDMPattoStabilita::ForEach(
        m_dm->CFAllegati, { { L("ESER"), DBLKEser->currentText().toLongLong() } }, [&](TCVOraQuery& a) {
            auto* node = new QTreeWidgetItem(DBTree,
                { tr("ALLEGATO") + L(" ") + a.fieldValue(L("INDALLEG")).toString() + L(" ")
                    + a.fieldByName(L("DESALLEG"))->displayText() });
            // An annex's code and description are kept apart from the node's text because the
            // heading of the second page shows them in separate fields.
            node->setData(0, CodeRole, a.fieldValue(L("INDALLEG")));
            node->setData(0, DescriptionRole, a.fieldByName(L("DESALLEG"))->displayText());
            annexes.emplace_back(a.fieldValue(L("IDALLEGATO")).toLongLong(), node);
        });
    for (const auto& [id, annex] : annexes)
        TDMPattoStabilita::ForEach(m_dm->CFVociPatStab, {{L("IDALLEGATO"), id}}, [annex = annex](TCVOraQuery& v) {
            // only chapter-linked items (an empty kind counts as one)
            const QString kind = v.fieldValue(L("FLCALC")).toString();
            if (!kind.isEmpty() && kind != L("N"))
                return;
            // The visible text joins INDVOCE, DESVOCE and DESRIF with blanks; the values needed
            // later are stored under the roles and never parsed back from it.
            auto* item = new QTreeWidgetItem(annex, {v.fieldValue(L("INDVOCE")).toString() + L(" ") + v.fieldByName(L("DESVOCE"))->displayText() +
                                                     L(" ") + v.fieldByName(L("DESRIF"))->displayText()});
            item->setData(0, ItemRole, v.fieldValue(L("IDVOCEPATSTAB")));
            item->setData(0, StampRole, v.fieldValue(L("TMSLOCK")));
            item->setData(0, SideRole, v.fieldValue(L("APP")));
            item->setData(0, CodeRole, v.fieldValue(L("INDVOCE")));
            item->setData(0, DescriptionRole, v.fieldByName(L("DESVOCE"))->displayText());
            item->setData(0, AmountRole, v.fieldValue(L("FLENTSPE")));
        });
    DBTree->expandAll();
    // The rebuilt tree has no chosen item yet, so this empties and hides the grid instead of
    // leaving the links of the former year in it.
    loadLinks();
}

// 0 means that no item is chosen, either because nothing is current or because an annex is.
// Callers use it as their guard before touching the node or its parent.
qint64 TFormGestPatStab::CurrentItem() const
{
    const QTreeWidgetItem* node = DBTree->currentItem();
    return node && node->parent() ? node->data(0, ItemRole).toLongLong() : 0;
}

// Refills the grid for the current item and is the common refresh after a move in the tree, a
// search, a sort or a write. The old position has to be taken before the grid is emptied.
void TFormGestPatStab::loadLinks()
{
    // the current link stays current; a link gone leaves its place to the next; another item starts at its
    // first
    const int row = DBGridCap->currentRow();
    // The link is remembered by its IDCAPITOLO, stored on column 0, since its row number may
    // change with a sort or a search.
    const QVariant current
        = row >= 0 && DBGridCap->item(row, 0) ? DBGridCap->item(row, 0)->data(Qt::UserRole) : QVariant();
    // Compared before m_linksOf is overwritten on the next line; in the other order it would
    // always be true.
    const bool sameItem = m_linksOf == CurrentItem();
    m_linksOf = CurrentItem();
    DBGridCap->setRowCount(0);
    if (const qint64 item = CurrentItem()) {
        // the search fields that hold a value, each compared as text
        const std::pair<const char*, QString> search[] = {{"CAP", EdtCap->text().trimmed()}, {"ART", EdtArt->text().trimmed()},
                                                          {"NUMCDR", EdtNumCdr->text().trimmed()}, {"CODRESP", EdtCodResp->text().trimmed()}};
        // The search is applied here, row by row, and not in the query. A return in this function
        // skips the one row and the reading goes on with the next.
        TDMPattoStabilita::ForEach(m_dm->CFVWPattoCapPeg, {{L("IDVOCEPATSTAB"), item}}, [this, &search](TCVOraQuery& q) {
            // An empty field does not narrow the list, and the filled ones must all match. The
            // match is on the whole text: 12 does not find 120, and 012 does not find 12.
            for (const auto& [column, wanted] : search)
                if (!wanted.isEmpty() && q.fieldValue(L(column)).toString().trimmed() != wanted)
                    return;
            const int row = DBGridCap->rowCount();
            DBGridCap->insertRow(row);
            for (int c = 0; c < 9; ++c) {
                // The 9 is the length of kLinkColumns and the grid's column count; the three must
                // change together. Columns 4 and 6 are DESANAGRCAP and DESCDR, which hold several
                // versions of their text.
                const QVariant v = q.fieldValue(L(kLinkColumns[c]));
                DBGridCap->setItem(row, c, new QTableWidgetItem(c == 4 || c == 6 ? FirstVersion(v) : v.toString()));
            }
            DBGridCap->item(row, 0)->setData(Qt::UserRole, q.fieldValue(L("IDCAPITOLO")));
        });
    }
    // First the same link is looked for by its key, then the old row is used. With five links and
    // row 3 deleted, four remain and clamp(3, 0, 3) gives 3, the link that followed; with row 4
    // deleted it also gives 3, the new last one. A row of -1 becomes 0, and an empty grid leaves
    // select at -1.
    int select = -1;
    for (int r = 0; sameItem && current.isValid() && r < DBGridCap->rowCount() && select < 0; ++r)
        if (DBGridCap->item(r, 0)->data(Qt::UserRole) == current)
            select = r;
    if (select < 0 && DBGridCap->rowCount() > 0)
        select = sameItem ? std::clamp(row, 0, DBGridCap->rowCount() - 1) : 0;
    if (select >= 0)
        DBGridCap->setCurrentCell(select, 0);
    DBGridCap->setVisible(CurrentItem() != 0);
    setControls();
}

// The section number is an index into kLinkColumns, hence the range check. The data set is sorted
// and the grid refilled from it, so loadLinks can bring the current link back by its key at its
// new place.
void TFormGestPatStab::SortLinks(int section)
{
    if (section < 0 || section >= 9)
        return;
    table::SortDataSetBy(m_dm->CFVWPattoCapPeg, L(kLinkColumns[section]));
    DBGridCap->horizontalHeader()->setSortIndicatorShown(true);
    DBGridCap->horizontalHeader()->setSortIndicator(section, Qt::AscendingOrder);
    loadLinks();
}

// The order of the three buttons matters: BtnCreaCollClick checks them by index. Any side other
// than S, including none chosen yet, gets the revenue captions.
void TFormGestPatStab::setAmountCaptions()
{
    const bool expenditure = m_side == L("S");
    RbAccInc[0]->setText(tr("Assestato"));
    RbAccInc[1]->setText(expenditure ? tr("Impegni") : tr("Accertamenti"));
    RbAccInc[2]->setText(expenditure ? tr("Pagamenti") : tr("Incassi"));
}

// The one place that enables and shows the controls, to be called after a change of rights, mode
// or current item.
void TFormGestPatStab::setControls()
{
    // Rights are a string of flags by position: 0 read, 1 insert, 3 delete; position 2, modify, is
    // read in BtnCreaCollClick. With 1100 a user may look and link but not delete. A string too
    // short gives an empty piece, which counts as not granted.
    const bool read = m_rights.mid(0, 1) == L("1"), insert = m_rights.mid(1, 1) == L("1"), remove = m_rights.mid(3, 1) == L("1");
    const bool item = CurrentItem() != 0;
    btnLookUp->setEnabled(read && m_linking);
    BtnCreaColl->setEnabled(insert && !m_linking && item);
    BtnEliminaColl->setEnabled(remove && !m_linking && item);
    BtnAbbandona->setEnabled(m_linking);
    BtnConferma->setEnabled(m_linking);
    // Disabling the box also disables the button in it, so during linking all links cannot be
    // deleted even where the next line would allow it.
    FunzioniSpeciali->setEnabled(!m_linking);
    BtnCancTutti->setEnabled(remove && item);
    DBGridCap->setEnabled(!m_linking);
    for (QWidget* e : std::initializer_list<QWidget*>{EdtCap, EdtArt, EdtNumCdr, EdtCodResp, EdtDesCdr, EdtDesResp})
        e->setVisible(item);
    m_lblSearch->setVisible(item);
    StatusInfo->Panel(2)->setText(m_linking ? tr("CREA LEGAME") : tr("RICERCA"));
}

// Enters link mode for the current item. Each check and the server call come before any change to
// the form, so a return among them leaves it in search mode.
void TFormGestPatStab::BtnCreaCollClick()
{
    const QTreeWidgetItem* node = DBTree->currentItem();
    // A nonzero item also proves that node and its parent exist, which the lines below rely on.
    if (!CurrentItem())
        return;
    // the link mode is taken only with the right to modify or to delete
    if (m_rights.mid(2, 1) != L("1") && m_rights.mid(3, 1) != L("1"))
        return;
    // The question mark holds the place of an output: after the call, index 2 of the list carries
    // the name of the view with the linkable chapters.
    QStringList args{QString::number(CurrentItem()), GetSessionCode(), L("?")};
    if (!CallStoredFunction(budget::BudgetProc(), L("pkPattoStab"), L("fnVwFRMIdCapDaAgg"), args))
        return;
    // an empty view name never reaches a query
    m_view = args.value(2);
    if (m_view.isEmpty())
        return;
    // Kept in a field because setAmountCaptions and LookUpRange need it while the page is open.
    m_side = node->data(0, SideRole).toString();
    m_revenue->setVisible(m_side == L("E"));
    m_expenditure->setVisible(m_side != L("E"));
    Ranges = m_side == L("E") ? m_revenueRanges : m_expenditureRanges;
    for (Range& r : Ranges) {
        // Unticking a ticked box runs its handler, which empties and disables both ends of the
        // range.
        r.box->setChecked(false);
        r.from->clear();
    }
    BtnSelTutti->setChecked(false);
    LblEsercizio->setText(DBLKEser->currentText());
    EdtAllegato->setText(node->parent()->data(0, CodeRole).toString());
    EdtDesAllegato->setText(node->parent()->data(0, DescriptionRole).toString());
    EdtIndVoce->setText(node->data(0, CodeRole).toString());
    EdtVoce->setText(node->data(0, DescriptionRole).toString());
    (m_side == L("E") ? RbEntrata : RbSpesa)->setChecked(true);
    setAmountCaptions();
    const int taken = QStringList { L("S"), L("A"), L("I") }.indexOf(node->data(0, AmountRole).toString());
    RbAccInc[taken < 0 ? 0 : taken]->setChecked(true);
    m_linking = true;
    PageControl->setCurrentIndex(1);
    // Runs after the ranges are reset and m_view is set, so the list opens for this item and not
    // for the one linked before.
    FilterChapters();
    setControls();
}

// The linkable chapters narrowed by the ranges whose both ends hold a value (as numbers), the centre
// and the manager; every value bound.
void TFormGestPatStab::FilterChapters()
{
    // The edits' signals can call this before link mode was ever entered, when there is no view to
    // read.
    if (m_view.isEmpty())
        return;
    QStringList where;
    QVariantList values;
    // Ranges holds the current side's columns only, so what the other panel contains never reaches
    // the query.
    for (const Range& r : Ranges) {
        const QString from = r.from->text().trimmed(), to = r.to->text().trimmed();
        if (!r.box->isChecked() || from.isEmpty() || to.isEmpty())
            continue;
        where << L("CAST(%1 AS INTEGER) >= ? AND CAST(%1 AS INTEGER) <= ?").arg(r.column);
        // The ends are compared as numbers because the codes are text: from 2 to 10 takes in 9,
        // whereas as text 10 would sort before 2 and nothing would match.
        values << from.toLongLong() << to.toLongLong();
    }
    if (!EdtNumCdrDaAgg->text().trimmed().isEmpty()) {
        where << L("NUMCDR = ?");
        values << EdtNumCdrDaAgg->text().trimmed().toLongLong();
    }
    if (!EdtCodRespDaAgg->text().trimmed().isEmpty()) {
        where << L("CODRESP = ?");
        // Bound as text, without conversion, since the edit also accepts letters.
        values << EdtCodRespDaAgg->text().trimmed();
    }
    // The refill drops the selection, so chapters picked under one filter do not carry over to the
    // next.
    DBTreeCap->clear();
    // A table name cannot be bound, so the view's name goes into the text together with fixed
    // column names; what the user typed is bound. The WHERE part brings its own leading blank and
    // is empty without conditions.
    QSqlQuery q = Read(L("SELECT IDCAPITOLO, ESER, UEB, CAP, ART, DESANAGRCAP, NUMCDR, DESCDR, CODRESP, DESRESP FROM %1%2 ORDER BY ESER, UEB, CAP, ART, NUMCDR")
                           .arg(m_view, where.isEmpty() ? QString() : L(" WHERE ") + where.join(L(" AND "))),
                       values);
    while (q.next()) {
        // The values are taken by their position in the SELECT, with 0 being the IDCAPITOLO kept
        // for the link. All are passed to a single arg() call, which fills the markers in one
        // pass, so a percent sign in a description is not mistaken for a marker.
        auto* item = new QListWidgetItem(L("%1 -- UEB %2 - CAPITOLO %3/%4 %5 C.d.R. %6 : %7 - Resp. %8 : %9")
                                             .arg(q.value(1).toString(), q.value(2).toString(), q.value(3).toString(), q.value(4).toString(),
                                                  FirstVersion(q.value(5)), q.value(6).toString(), FirstVersion(q.value(7)), q.value(8).toString(),
                                                  q.value(9).toString()),
                                         DBTreeCap);
        item->setData(Qt::UserRole, q.value(0));
    }
    if (DBTreeCap->count() == 0)
        ShowMsgDlg(windowTitle(), tr("Non ci sono capitoli per il filtro scelto."), IconWarning, BtnOk);
    DBTreeCap->clearSelection();
}

// Locks the item, links the selected chapters one call at a time, releases the lock and shows the
// links anew.
void TFormGestPatStab::BtnConfermaClick()
{
    const QTreeWidgetItem* node = DBTree->currentItem();
    if (!node || !CurrentItem())
        return;
    const QString item = QString::number(CurrentItem());
    // The stamp is read at this moment, since the one in the tree dates from when the year was
    // loaded.
    QSqlQuery read = Read(L("SELECT TMSLOCK FROM CFVOCIPATSTAB WHERE IDVOCEPATSTAB = ?"), {CurrentItem()});
    const QString stamp = read.next() ? read.value(0).toString() : QString();
    QStringList lock{item, GetSessionCode(), stamp, L("S"), L("?")};
    // If the lock is refused, the form stays in link mode with the selection intact, so the user
    // can try again.
    if (!CallStoredFunction(budget::BudgetProc(), L("pkPattoStab"), L("fnCFVociPatStabRLkDph"), lock))
        return;
    const QList<QListWidgetItem*> chosen = DBTreeCap->selectedItems();
    // With nothing selected the user gets a message and stays in link mode. There is no return
    // here, because the lock is already held and must still be released below.
    if (chosen.isEmpty()) {
        ShowMsgDlg(windowTitle(), tr("Bisogna selezionare i capitoli da agganciare alla voce."), IconWarning, BtnOk);
    } else {
        // a chapter the server refuses is reported, the others are still linked
        for (QListWidgetItem* c : chosen) {
            QStringList args{item, c->data(Qt::UserRole).toString(), GetSessionCode()};
            CallStoredFunction(budget::BudgetProc(), L("pkPattoStab"), L("fnCFPatStabPEGIns"), args);
        }
        m_linking = false;
        PageControl->setCurrentIndex(0);
    }
    // Both branches above lead here. A return added between the lock and this call would leave the
    // item locked.
    QStringList release{item, GetSessionCode()};
    CallStoredFunction(budget::BudgetProc(), L("pkPattoStab"), L("fnCFVociPatStabRls"), release);
    DBTreeCap->clearSelection();
    // Reads the links back from the server, so the grid shows those that were accepted, and
    // refreshes the buttons for the mode the form is now in.
    loadLinks();
}

// Removes the current link after a confirmation; any answer other than yes changes nothing.
void TFormGestPatStab::BtnEliminaCollClick()
{
    const int row = DBGridCap->currentRow();
    if (!CurrentItem() || row < 0) {
        ShowMsgDlg(windowTitle(), tr("Non ci sono capitoli agganciati alla voce selezionata"), IconWarning, BtnOk);
        return;
    }
    if (ShowMsgDlg(windowTitle(), tr("Confermi la cancellazione del collegamento?"), IconDel, BtnSi | BtnNo) != ResultYes)
        return;
    // The link is named by the item together with the chapter id kept on column 0 of the row.
    QStringList args{QString::number(CurrentItem()), DBGridCap->item(row, 0)->data(Qt::UserRole).toString(), GetSessionCode()};
    CallStoredFunction(budget::BudgetProc(), L("pkPattoStab"), L("fnCFPatStabPEGDel"), args);
    m_linking = false;
    // The reload shows what the server now holds, whatever the outcome of the call. The link after
    // the deleted one becomes current, so several can be removed in a row.
    loadLinks();
}

void TFormGestPatStab::BtnCancTuttiClick()
{
    // rowCount counts the rows left by the search, so a search that matches nothing also ends
    // here.
    if (!CurrentItem() || DBGridCap->rowCount() == 0) {
        ShowMsgDlg(windowTitle(), tr("Non ci sono capitoli agganciati alla voce selezionata"), IconWarning, BtnOk);
        return;
    }
    if (ShowMsgDlg(windowTitle(), tr("Confermi la cancellazione di tutti i collegamenti ai capitoli?"), IconDel, BtnSi | BtnNo) != ResultYes)
        return;
    // The call receives the item and not the search fields, so it is not narrowed to the rows
    // shown in the grid.
    QStringList args{QString::number(CurrentItem()), GetSessionCode()};
    CallStoredFunction(budget::BudgetProc(), L("pkPattoStab"), L("fnCFPatStabPEGAllDel"), args);
    m_linking = false;
    loadLinks();
}

// Opens the look-up on the year's codes for one end of a range; column tells which code is wanted.
void TFormGestPatStab::LookUpRange(QLineEdit* edit, const QString& column)
{
    // the year's budget codes of the item's side
    m_dm->CFUeb->close();
    m_dm->CFUeb->paramByName(L("ESER")).setValue(DBLKEser->currentText().toLongLong());
    // Any side other than E is treated as S, the same choice BtnCreaCollClick makes for the
    // panels.
    m_dm->CFUeb->setFilter(L("APP = '%1'").arg(m_side == L("E") ? L("E") : L("S")));
    m_dm->CFUeb->setFiltered(true);
    m_dm->CFUeb->open();
    table::TPar par;
    par.AddParam(edit->objectName(), column, edit->text(), L("OUT"));
    // Text set by code raises no editingFinished, so a confirmed look-up filters from here; a
    // cancelled one leaves the list as it is.
    if (table::ShowLookUp(this, par, m_dm->DSUeb, m_caption, m_user))
        FilterChapters();
}

} // namespace corvan::final_accounts::pact
