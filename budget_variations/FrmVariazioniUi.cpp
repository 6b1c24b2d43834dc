// The layout of the variations form: the command bar, the list page with its trees and search box,
// the two variation pages and the detail parts that the page of the form's kind takes.

#include "budget_variations/FrmVariazioniPrivate.h"
#include "core/controls/ScrollPage.h"

#include "budget_variations/DMVariazioni.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBTreeView.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/controls/Captions.h"
#include "core/controls/CommandBar.h"
#include "core/data/DataSetModel.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/table/GridColours.h"
#include "core/table/RightsPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvan::budget {

using namespace variations;

namespace {

// Makes a framed label that shows a value. The minimum width keeps it recognisable as a field
// while it is empty.
QLabel* Value(QWidget* parent, const char* name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(L(name));
    l->setFrameShape(QFrame::StyledPanel);
    l->setMinimumWidth(90);
    return l;
}

// Common settings of the grids: read only, one whole row selected at a time. The grid's own title
// sorting is off because the callers connect the header click to SortGrid. The custom context menu
// policy makes the grid send the signal to which buildUi attaches the export menu.
controls::TCVwwDBGrid* Grid(QWidget* parent, const char* name)
{
    auto* g = new controls::TCVwwDBGrid(parent);
    g->setObjectName(L(name));
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->TitleSort = false;
    g->setContextMenuPolicy(Qt::CustomContextMenu);
    table::ApplyGridColours(g);
    return g;
}

} // namespace

// Builds the form in an order that the steps depend on: the command buttons before the menu
// entries that press them, the variation pages before the detail parts, and the grids before the
// loop that gives them the export menu.
void TFormVariazioni::buildUi()
{
    auto* root = new QVBoxLayout(this);
    auto* menu = new QMenuBar(this);
    menu->setObjectName(L("MainMenu"));
    // Menus and widgets are made without text and get it from TrCaption. QT_TR_NOOP only marks the
    // literal so that the translation tools find it; by itself it translates nothing.
    QMenu* file = TrCaption(menu->addMenu(QString()), QT_TR_NOOP("&File"), tr);
    QMenu* nuovo = TrCaption(file->addMenu(QString()), QT_TR_NOOP("&Nuovo"), tr);
    NewVarPEG = TrCaption(nuovo->addAction(QString()), QT_TR_NOOP("Variazione al &P.E.G."), tr);
    NewVarPEG->setObjectName(L("NewVarPEG"));
    NewVarPEG->setShortcut(QKeySequence(Qt::Key_F4));
    NewVarBil = TrCaption(nuovo->addAction(QString()), QT_TR_NOOP("Variazione al &Bilancio"), tr);
    NewVarBil->setObjectName(L("NewVarBil"));
    NewVarBil->setShortcut(QKeySequence(Qt::Key_F5));
    d->menuEsci = TrCaption(file->addAction(QString()), QT_TR_NOOP("&Esci"), tr);
    QMenu* gest = TrCaption(menu->addMenu(QString()), QT_TR_NOOP("&Gestione"), tr);
    QMenu* help = TrCaption(menu->addMenu(QString()), QT_TR_NOOP("&?"), tr);
    d->menuGuida = TrCaption(help->addAction(QString()), QT_TR_NOOP("&Guida al prodotto"), tr);
    d->menuGuida->setShortcut(QKeySequence(Qt::Key_F1));
    root->setMenuBar(menu);
    // The handlers are wrapped in lambdas here and below, so the checked flag that triggered and
    // clicked carry is not passed on to them.
    connect(NewVarPEG, &QAction::triggered, this, [this] { NewVarPEGClick(); });
    connect(NewVarBil, &QAction::triggered, this, [this] { NewVarBilClick(); });
    connect(d->menuEsci, &QAction::triggered, this, [this] { Esci(); });

    // the tool row
    auto* tools = new QHBoxLayout;
    btnExit = ToolRowButton(this, tools, "btnExit", QT_TR_NOOP("Esci"), tr);
    btnHelp = ToolRowButton(this, tools, "btnHelp", QT_TR_NOOP("Guida"), tr);
    btnStampa = ToolRowButton(this, tools, "btnStampa", QT_TR_NOOP("Stampa"), tr);
    BtnRefresh = ToolRowButton(this, tools, "BtnRefresh", QT_TR_NOOP("Aggiorna"), tr);
    BtnImpVarRiacc = ToolRowButton(this, tools, "BtnImpVarRiacc", QT_TR_NOOP("Imposta Variaz. da Riaccert."), tr);
    tools->addStretch();
    FrmFramLang1 = new forms::TFrmFramLang(this);
    FrmFramLang1->setObjectName(L("FrmFramLang1"));
    tools->addWidget(FrmFramLang1);
    root->addLayout(tools);
    // The button and the menu entry both leave through Esci, so a change in progress is confirmed
    // first whichever is used.
    connect(btnExit, &QToolButton::clicked, this, [this] { Esci(); });
    connect(btnStampa, &QToolButton::clicked, this, [this] { btnStampaClick(); });
    connect(BtnRefresh, &QToolButton::clicked, this, [this] { BtnRefreshClick(); });
    connect(BtnImpVarRiacc, &QToolButton::clicked, this, [this] { BtnImpVarRiaccClick(); });

    auto* body = new QHBoxLayout;
    QToolBox* bar = CommandBar(this);
    // The two helpers fix the parent, the bar and the translation, so that the lines below name
    // just the page or button and its caption.
    auto group = [&](const char* caption) { return CommandPage(bar, caption, tr); };
    auto button = [&](QVBoxLayout* l, const char* name, const char* caption) { return CommandButton(this, l, name, caption, tr); };
    QVBoxLayout* g1 = group(QT_TR_NOOP("Menù Gestione"));
    BtnRicerche = button(g1, "BtnRicerche", QT_TR_NOOP("Visualizza"));
    BtnInserimento = button(g1, "BtnInserimento", QT_TR_NOOP("Inserimento"));
    BtnModifica = button(g1, "BtnModifica", QT_TR_NOOP("Modifica"));
    BtnCancella = button(g1, "BtnCancella", QT_TR_NOOP("Cancella"));
    BtnAnnulla = button(g1, "BtnAnnulla", QT_TR_NOOP("Abbandona"));
    BtnConferma = button(g1, "BtnConferma", QT_TR_NOOP("Conferma"));
    // The stretch at the end of a page keeps its buttons together at the top.
    g1->addStretch();
    QVBoxLayout* g2 = group(QT_TR_NOOP("Funzioni Speciali"));
    BtnStornoVar = button(g2, "BtnStornoVar", QT_TR_NOOP("Storno Variaz."));
    BtnAnnEsec = button(g2, "BtnAnnEsec", QT_TR_NOOP("Annulla Esecut."));
    BtnCancellaVarPlur = button(g2, "BtnCancellaVarPlur", QT_TR_NOOP("Cancella Variaz. PEG/Bil. sul Plur."));
    g2->addStretch();
    QVBoxLayout* g3 = group(QT_TR_NOOP("Tabelle collegate"));
    BtnCapPEG = button(g3, "BtnCapPEG", QT_TR_NOOP("Capitoli P.E.G."));
    g3->addStretch();
    connect(BtnRicerche, &QPushButton::clicked, this, [this] { BtnRicercheClick(); });
    connect(BtnInserimento, &QPushButton::clicked, this, [this] { BtnInserimentoClick(); });
    connect(BtnModifica, &QPushButton::clicked, this, [this] { BtnModificaClick(); });
    connect(BtnCancella, &QPushButton::clicked, this, [this] { BtnCancellaClick(); });
    connect(BtnAnnulla, &QPushButton::clicked, this, [this] { BtnAnnullaClick(); });
    connect(BtnConferma, &QPushButton::clicked, this, [this] { BtnConfermaClick(); });
    connect(BtnStornoVar, &QPushButton::clicked, this, [this] { BtnStornoVarClick(); });
    connect(BtnAnnEsec, &QPushButton::clicked, this, [this] { BtnAnnEsecClick(); });
    connect(BtnCancellaVarPlur, &QPushButton::clicked, this, [this] { BtnCancellaVarPlurClick(); });
    connect(BtnCapPEG, &QPushButton::clicked, this, [this] { BtnCapPEGClick(); });
    // the entries of "&Gestione" press their buttons and follow their enabled state
    const std::pair<const char*, QPushButton*> items[] = {{QT_TR_NOOP("&Visualizza"), BtnRicerche}, {QT_TR_NOOP("&Inserisci"), BtnInserimento},
                                                          {QT_TR_NOOP("&Modifica"), BtnModifica},   {QT_TR_NOOP("&Cancella"), BtnCancella},
                                                          {QT_TR_NOOP("&Abbandona"), BtnAnnulla},   {QT_TR_NOOP("C&onferma"), BtnConferma}};
    for (const auto& [caption, b] : items) {
        // The entry calls the button's click(), which does nothing while the button is disabled.
        // The menu therefore cannot start a command that the button refuses, and the click
        // handlers need no second way in.
        QAction* a = TrCaption(gest->addAction(QString(), b, &QPushButton::click), caption, tr);
        // The button carries its menu entry as a property, so whoever enables the button can reach
        // the entry as well. It is stored as QObject* and has to be cast back to QAction when it
        // is read.
        b->setProperty("menuAction", QVariant::fromValue<QObject*>(a));
    }
    // F4 and F5 stand for "Inserimento" of the form of their kind
    NewVarPEG->setProperty("menuAction", QVariant());
    BtnInserimento->setProperty("kindActions", true);

    // The pages for the plan and for the budget are both built whatever the form's kind, so the
    // members of either page are set once this method has run.
    PCVariazioni = new QStackedWidget(this);
    PCVariazioni->setObjectName(L("PCVariazioni"));
    TSRicerca = buildListPage();
    TSModificaPEG = buildVariationPage(false);
    TSModificaBil = buildVariationPage(true);
    PCVariazioni->addWidget(TSRicerca);
    PCVariazioni->addWidget(TSModificaPEG);
    PCVariazioni->addWidget(TSModificaBil);
    // The detail parts are created with the form as parent and have no place in a page yet;
    // placeDetailParts moves them into the page of the form's kind.
    buildDetailParts();
    // The stretch of 1 gives the spare width to the pages, while the command bar keeps its own.
    body->addWidget(PCVariazioni, 1);
    body->addWidget(bar);
    root->addLayout(body, 1);

    // the exports of the grids
    d->exportMenu = new QMenu(this);
    d->exportMenu->setObjectName(L("PopupMenu"));
    d->html = TrCaption(d->exportMenu->addAction(QString()), QT_TR_NOOP("Html"), tr);
    d->html->setObjectName(L("Html"));
    d->excel = TrCaption(d->exportMenu->addAction(QString()), QT_TR_NOOP("Excel"), tr);
    d->excel->setObjectName(L("Excel"));
    d->testo = TrCaption(d->exportMenu->addAction(QString()), QT_TR_NOOP("Testo"), tr);
    d->testo->setObjectName(L("Testo"));
    // The numbers 0, 1 and 2 are the kinds that Esporta tells apart; the entries and that method
    // have to change together.
    connect(d->html, &QAction::triggered, this, [this] { Esporta(0); });
    connect(d->excel, &QAction::triggered, this, [this] { Esporta(1); });
    connect(d->testo, &QAction::triggered, this, [this] { Esporta(2); });
    // findChildren also goes down into the nested tab pages, but it finds just what exists now. A
    // grid created after this loop would have no export menu.
    for (controls::TCVwwDBGrid* g : findChildren<controls::TCVwwDBGrid*>()) {
        // For a scrolling view Qt gives the position relative to the viewport, so it is mapped
        // from there; mapped from the grid itself, the menu would open shifted by the headers. The
        // pointer is captured by value because the loop variable is gone when the signal comes.
        connect(g, &QWidget::customContextMenuRequested, this, [this, g](const QPoint& at) { d->exportMenu->popup(g->viewport()->mapToGlobal(at)); });
    }

    StatusBar = table::NewRightsStatusBar(this, {.modeWidth = 120});
    root->addWidget(StatusBar);
}

// Builds the list page: the year, the trees beside the search box, and the two header lists below.
// Trees and box do not touch the rows themselves; their handlers set the condition and the filter
// of the header list.
QWidget* TFormVariazioni::buildListPage()
{
    auto* page = new QWidget(this);
    page->setObjectName(L("TSRicerca"));
    auto* l = new QVBoxLayout(page);
    auto* top = new QHBoxLayout;
    top->addWidget(TrCaption(new QLabel(page), QT_TR_NOOP("Gestione variazioni anno : "), tr));
    DBLKEser = new QComboBox(page);
    DBLKEser->setObjectName(L("DBLKEser"));
    DBLKEser->setMinimumContentsLength(6);
    top->addWidget(DBLKEser);
    top->addStretch();
    l->addLayout(top);
    connect(DBLKEser, &QComboBox::currentTextChanged, this, [this] {
        // Filling the box with years by code sends this signal too. The flag keeps that from being
        // taken as the user changing the year.
        if (!d->showing)
            CambiaAnno();
    });

    auto* middle = new QHBoxLayout;
    PGRicerca = new QTabWidget(page);
    PGRicerca->setObjectName(L("PGRicerca"));
    // Makes one tab with its tree and returns the tree, so that the member can be set in the same
    // line. The tab is added without a title because TrCaption looks after it under the role of a
    // tab title.
    auto tree = [&](const char* pageName, const char* caption, const char* name) {
        auto* p = new QWidget(PGRicerca);
        p->setObjectName(L(pageName));
        auto* pl = new QVBoxLayout(p);
        auto* t = new controls::TCVDBTreeView(p);
        t->setObjectName(L(name));
        t->setHeaderHidden(true);
        pl->addWidget(t);
        TrCaption(p, caption, tr, CaptionRole::TabTitle);
        PGRicerca->addTab(p, QString());
        return t;
    };
    // The order of these four calls is the order of the tabs, and ApplicaAlbero picks the tree by
    // that index. A tab added or moved here needs the same change in its array.
    DBTreeCentri = tree("TSCentri", QT_TR_NOOP("Centri di Responsabilita'"), "DBTreeCentri");
    DBTreeResp = tree("TSResp", QT_TR_NOOP("Responsabili"), "DBTreeResp");
    DBTreeCapitoli = tree("TSCapitoli", QT_TR_NOOP("Capitoli P.E.G."), "DBTreeCapitoli");
    DBTreeAtti = tree("TSAtti", QT_TR_NOOP("Atti"), "DBTreeAtti");
    middle->addWidget(PGRicerca, 1);

    // the search box
    auto* box = TrCaption(new QGroupBox(page), QT_TR_NOOP(" Ricerca - Inserire il dato da ricercare e premere il tasto \"Applica Ricerca\" "), tr);
    box->setObjectName(L("GBRicerca"));
    auto* g = new QGridLayout(box);
    EdtNumRic = new controls::TCVEdit(box);
    EdtNumRic->setObjectName(L("EdtNumRic"));
    EdtNumRic->SetEditMask(L("999999"));
    EdtDataRic = new controls::TCVDBDateTime(box);
    EdtDataRic->setObjectName(L("EdtDataRic"));
    g->addWidget(TrCaption(new QLabel(box), QT_TR_NOOP("N°"), tr), 0, 0);
    g->addWidget(EdtNumRic, 0, 1);
    g->addWidget(TrCaption(new QLabel(box), QT_TR_NOOP("Data"), tr), 0, 2);
    g->addWidget(EdtDataRic, 0, 3);
    // The values lie parallel to the choices of the group. Criteria reads the position for acts
    // and reversals and the value itself for the side. A group without a caption skips TrCaption.
    auto radio = [&](const char* name, const char* caption, QStringList values) {
        auto* r = new controls::TCVRadioGroup(box);
        r->setObjectName(L(name));
        if (caption)
            TrCaption(r, caption, tr);
        r->Values = std::move(values);
        r->SetColumns(3);
        return r;
    };
    // The first value is empty and stands for both sides; the other two are compared with the
    // field APP.
    RGAppRic = radio("RGAppRic", nullptr, {QString(), L("E"), L("S")});
    g->addWidget(RGAppRic, 1, 0, 1, 4);
    // T, S and N stand at the positions 0, 1 and 2, which Criteria reads as any, with and without.
    // Their order must not change on its own; the same holds for the group of the reversals below.
    RGDelibRic = radio("RGDelibRic", QT_TR_NOOP(" Con delibera "), {L("T"), L("S"), L("N")});
    EdtNumDelRic = new controls::TCVEdit(box);
    EdtNumDelRic->setObjectName(L("EdtNumDelRic"));
    g->addWidget(RGDelibRic, 2, 0, 1, 3);
    g->addWidget(EdtNumDelRic, 2, 3);
    RGStornoRic = radio("RGStornoRic", QT_TR_NOOP(" Stornate "), {L("T"), L("S"), L("N")});
    EdtDataStornoRic = new controls::TCVDBDateTime(box);
    EdtDataStornoRic->setObjectName(L("EdtDataStornoRic"));
    g->addWidget(RGStornoRic, 3, 0, 1, 3);
    g->addWidget(EdtDataStornoRic, 3, 3);
    BtnViewAll = TrCaption(new QPushButton(box), QT_TR_NOOP("Visualizza tutti"), tr);
    BtnViewAll->setObjectName(L("BtnViewAll"));
    // The pressed state is more than a look: ApplicaAlbero reads it to decide between the whole
    // list and the current node.
    BtnViewAll->setCheckable(true);
    BtnRicerca = TrCaption(new QPushButton(box), QT_TR_NOOP("Applica Ricerca"), tr);
    BtnRicerca->setObjectName(L("BtnRicerca"));
    g->addWidget(BtnViewAll, 4, 0, 1, 2);
    g->addWidget(BtnRicerca, 4, 2, 1, 2);
    middle->addWidget(box);
    l->addLayout(middle, 1);
    // The signal is clicked and not toggled, so a setChecked from code does not run the handler;
    // BtnImpVarRiaccClick calls it itself for that reason.
    connect(BtnViewAll, &QPushButton::clicked, this, [this] { BtnViewAllClick(); });
    connect(BtnRicerca, &QPushButton::clicked, this, [this] { BtnRicercaClick(); });
    // The number can be typed only with choice 1, the same choice under which Criteria reads it.
    // The reversal date follows the same rule.
    connect(RGDelibRic, &controls::TCVRadioGroup::OnChange, this, [this] { EdtNumDelRic->setEnabled(RGDelibRic->ItemIndex() == 1); });
    connect(RGStornoRic, &controls::TCVRadioGroup::OnChange, this, [this] { EdtDataStornoRic->setEnabled(RGStornoRic->ItemIndex() == 1); });

    DBGridVarPEG = Grid(page, "DBGridVarPEG");
    DBGridVarBIL = Grid(page, "DBGridVarBIL");
    // Height is shared by stretch: a list counts 2 against 1 for the trees and the search box
    // above it.
    l->addWidget(DBGridVarPEG, 2);
    l->addWidget(DBGridVarBIL, 2);
    for (controls::TCVwwDBGrid* grid : {DBGridVarPEG, DBGridVarBIL}) {
        connect(grid, &QAbstractItemView::doubleClicked, this, [this] { BtnRicercheClick(); });
        connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this, grid](int section) {
            // A column may have no field behind it; a click on its title then sorts nothing.
            if (TField* f = grid->Model()->fieldForColumn(section))
                SortGrid(grid, f->fieldName());
        });
    }
    return page;
}

// Builds the page of one kind. The flag picks object names, captions and extra fields. Widgets are
// first held in locals and then handed to the members of that kind, so building one page leaves
// the members of the other alone.
QWidget* TFormVariazioni::buildVariationPage(bool budget)
{
    auto* page = new QWidget(this);
    page->setObjectName(budget ? L("TSModificaBil") : L("TSModificaPEG"));
    auto* l = new QVBoxLayout(page);
    auto* strip = new QHBoxLayout;
    auto caption = [&](const char* text) { strip->addWidget(TrCaption(new QLabel(page), text, tr)); };
    caption(QT_TR_NOOP("Esercizio :"));
    QLabel* year = Value(page, budget ? "LblEsercizioVarBil" : "LblEsercizioVarPEG");
    strip->addWidget(year);
    caption(QT_TR_NOOP("N° :"));
    QLabel* number = Value(page, budget ? "LblNumeroVarBil" : "LblNumeroVarPEG");
    strip->addWidget(number);
    caption(QT_TR_NOOP("Data  :"));
    QLabel* date = Value(page, budget ? "LblDataVarBil" : "LblDataVarPEG");
    strip->addWidget(date);
    if (budget) {
        LblEsercizioVarBil = year;
        LblNumeroVarBil = number;
        LblDataVarBil = date;
        LblProvvisoria = TrCaption(new QLabel(page), QT_TR_NOOP("Variazione Provvisoria"), tr);
        LblProvvisoria->setObjectName(L("LblProvvisoria"));
        LblProvvisoria->setStyleSheet(L("color: red; font-weight: bold"));
        // The mark starts hidden and exists on the budget page alone.
        LblProvvisoria->setVisible(false);
        strip->addWidget(LblProvvisoria);
    } else {
        LblEsercizioVarPEG = year;
        LblNumeroVarPEG = number;
        LblDataVarPEG = date;
        // Side and UEB have their place in the strip of the plan's page; on the budget page they
        // are shown with the single row, in the detail box.
        caption(QT_TR_NOOP("Appartenenza :"));
        LblAppVarPEG = Value(page, "LblAppVarPEG");
        strip->addWidget(LblAppVarPEG);
        caption(QT_TR_NOOP("UEB :"));
        LblUebVarPEG = Value(page, "LblUebVarPEG");
        strip->addWidget(LblUebVarPEG);
    }
    strip->addStretch();
    l->addLayout(strip);

    auto* tabs = new QTabWidget(page);
    tabs->setObjectName(budget ? L("PCVarBil") : L("PCVarPEG"));
    // The first index is the tab and the second the kind, so grids[1][1] is "DBGridCdcBil". The
    // order chapters, cost centres, programmes also holds for the titles, the footers, the tool
    // rows and the sums in CalcolaTotali.
    const char* grids[3][2] = {{"DBGridCapPEG", "DBGridCapBil"}, {"DBGridCdcPEG", "DBGridCdcBil"}, {"DBGridPrgPEG", "DBGridPrgBil"}};
    const char* titles[3] = {QT_TR_NOOP("Capitoli"), QT_TR_NOOP("Centri di Costo"), QT_TR_NOOP("Programmi")};
    controls::TCVwwDBGrid* made[3] = {};
    for (int i = 0; i < 3; ++i) {
        auto* tab = new QWidget(tabs);
        // Tab 1 of the budget page becomes "TS1Bil", the same tab of the plan "TS1PEG".
        tab->setObjectName(QStringLiteral("TS%1%2").arg(i).arg(budget ? L("Bil") : L("PEG")));
        auto* tl = new QVBoxLayout(tab);
        made[i] = Grid(tab, grids[i][budget ? 1 : 0]);
        tl->addWidget(made[i], 1);
        // The grid is copied into the capture because the loop counter and the local array no
        // longer exist when a title is clicked.
        connect(made[i]->horizontalHeader(), &QHeaderView::sectionClicked, this, [this, g = made[i]](int section) {
            if (TField* f = g->Model()->fieldForColumn(section))
                SortGrid(g, f->fieldName());
        });
        // the totals scroll sideways where the screen is narrower than their captions
        auto* totalsRow = new QWidget(tab);
        totalsRow->setObjectName(QStringLiteral("Totals%1").arg(i));
        auto* totals = new QHBoxLayout(totalsRow);
        totals->setContentsMargins(0, 0, 0, 0);
        totals->setObjectName(L("Totals"));
        if (!budget) {
            // the sums of the amount columns, then the difference
            const char* names[4] = {"Stanziato", "VarAum", "VarDim", "Assestato"};
            for (int c = 0; c < 4; ++c) {
                // For tab 0 and column 1 the name is "LblFoot0VarAum". The temporary bytes live
                // until the end of the statement, which is long enough for Value to turn them into
                // the object name. The labels follow the column order in which CalcolaTotali fills
                // them.
                d->footers[i][c] = Value(tab, QStringLiteral("LblFoot%1%2").arg(i).arg(L(names[c])).toLatin1().constData());
                totals->addWidget(d->footers[i][c]);
            }
            totals->addSpacing(20);
            const char* diff[3] = {QT_TR_NOOP("Differenza per Capitolo :"), QT_TR_NOOP("Differenza per C.di Costo R. :"),
                                   QT_TR_NOOP("Differenza per Programmi :")};
            const char* diffNames[3] = {"LblTotCapPEG", "LblTotCdcPEG", "LblTotPrgPEG"};
            totals->addWidget(TrCaption(new QLabel(tab), diff[i], tr));
            QLabel* v = Value(tab, diffNames[i]);
            totals->addWidget(v);
            (i == 0 ? LblTotCapPEG : i == 1 ? LblTotCdcPEG : LblTotPrgPEG) = v;
        } else {
            // Adds a caption with its value label to the row and returns the label for the member.
            auto pair = [&](const char* text, const char* name) {
                totals->addWidget(TrCaption(new QLabel(tab), text, tr));
                QLabel* v = Value(tab, name);
                totals->addWidget(v);
                return v;
            };
            // The two totals of lesser and greater amounts exist on every budget tab, with their
            // own labels. The F.P.V. and the applied surplus stand once, under the chapters.
            if (i == 0) {
                LblMinnCap = pair(QT_TR_NOOP("Minore E. -Minore S. :"), "LblMinnCap");
                LblMaggCap = pair(QT_TR_NOOP("Maggiore E. -Maggiore S. :"), "LblMaggCap");
                LblFPV = pair(QT_TR_NOOP("Variazione del F.P.V. :"), "LblFPV");
                LblTotAppli = pair(QT_TR_NOOP("Tot. Av.\\Disav. applicato :"), "LblTotAppli");
            } else if (i == 1) {
                LblMinnCdc = pair(QT_TR_NOOP("Minore E. -Minore S. :"), "LblMinnCdc");
                LblMaggCdc = pair(QT_TR_NOOP("Maggiore E. -Maggiore S. :"), "LblMaggCdc");
            } else {
                LblMinnPrg = pair(QT_TR_NOOP("Minore E. -Minore S. :"), "LblMinnPrg");
                LblMaggPrg = pair(QT_TR_NOOP("Maggiore E. -Maggiore S. :"), "LblMaggPrg");
            }
        }
        totals->addStretch();
        tl->addWidget(totalsRow);
        controls::ScrollPageContents(totalsRow);
        TrCaption(tab, titles[i], tr, CaptionRole::TabTitle);
        tabs->addTab(tab, QString());
    }
    l->addWidget(tabs, 1);
    // Connected after the tabs have been added, because adding the first one already sends
    // currentChanged. At that moment the detail parts do not exist yet and placeDetailParts would
    // work on null pointers.
    connect(tabs, &QTabWidget::currentChanged, this, [this] {
        if (!d->showing) {
            // The parts are placed and made visible for the new tab first, then filled, then
            // enabled.
            placeDetailParts();
            MostraDettaglio();
            AbilitaDettagli();
        }
    });

    // the act boxes, the executive box and the balance check
    auto* lower = new QHBoxLayout;
    // Builds an act box: the link that looks up an act, its description, the clear button and a
    // hidden edit with the act's id. That edit is the one place where the choice is kept; the
    // description follows its text. The members are filled through the pointers passed in, so the
    // box serves both pages.
    auto actBox = [&](const char* title, const char* label, const char* memo, const char* clear, const char* id, QPushButton** lbl,
                      controls::TCVMemo** m, QPushButton** del, controls::TCVEdit** edit) {
        auto* b = TrCaption(new QGroupBox(page), title, tr);
        auto* bl = new QGridLayout(b);
        *lbl = LookUpLink(b, label, QT_TR_NOOP("Atto"), tr);
        *m = new controls::TCVMemo(b);
        (*m)->setObjectName(L(memo));
        (*m)->setReadOnly(true);
        (*m)->SetMultiLanguage(true);
        (*m)->setMaximumHeight(60);
        *del = new QPushButton(QStringLiteral("X"), b);
        (*del)->setObjectName(L(clear));
        TrCaption(*del, QT_TR_NOOP("Cancella"), tr, CaptionRole::ToolTip);
        *edit = new controls::TCVEdit(b);
        (*edit)->setObjectName(L(id));
        (*edit)->setVisible(false);
        bl->addWidget(*lbl, 0, 0);
        bl->addWidget(*m, 0, 1);
        bl->addWidget(*del, 0, 2);
        bl->addWidget(*edit, 1, 0);
        // the act's description takes what the box has
        bl->setColumnStretch(1, 1);
        lower->addWidget(b, 1);
        // The edit's pointer is copied because the parameters of this helper are gone when the
        // click comes. It also tells the shared handler which of the acts is meant.
        connect(*lbl, &QPushButton::clicked, this, [this, e = *edit] { LblAttoClick(e); });
        // Clearing just empties the id, and the description goes with it through textChanged. The
        // stored link is changed by AggiornaAtto when the variation is confirmed.
        connect(*del, &QPushButton::clicked, this, [e = *edit] { e->SetText(QString()); });
        connect(*edit, &QLineEdit::textChanged, this, [mm = *m, e = *edit] {
            // The old description goes first, so that an emptied id, or one without a description,
            // does not leave the text of the previous act standing.
            mm->SetMLText(QString());
            const QString id = e->GetText().trimmed();
            if (!id.isEmpty())
                mm->SetMLText(ActText(id));
        });
        return b;
    };
    auto* exec = new QGroupBox(page);
    auto* el = new QGridLayout(exec);
    QCheckBox* cb = TrCaption(new QCheckBox(exec), QT_TR_NOOP(" Esecutività"), tr);
    cb->setObjectName(budget ? L("CBEsecBil") : L("CBEsecPEG"));
    auto* num = new controls::TCVEdit(exec);
    num->setObjectName(budget ? L("EdtNumDelBil") : L("EdtNumDelPEG"));
    num->setMaxLength(10);
    auto* dt = new controls::TCVDBDateTime(exec);
    dt->setObjectName(budget ? L("EdtDataDelBil") : L("EdtDataDelPEG"));
    el->addWidget(cb, 0, 0, 1, 4);
    QLabel* numCaption = TrCaption(new QLabel(exec), QT_TR_NOOP("Atto n°"), tr);
    numCaption->setObjectName(budget ? L("LblNumDelBil") : L("LblNumDelPEG"));
    QLabel* dtCaption = TrCaption(new QLabel(exec), QT_TR_NOOP("del "), tr);
    dtCaption->setObjectName(budget ? L("LblDataDelBil") : L("LblDataDelPEG"));
    el->addWidget(numCaption, 1, 0);
    el->addWidget(num, 1, 1);
    el->addWidget(dtCaption, 1, 2);
    el->addWidget(dt, 1, 3);
    QPushButton* quad = TrCaption(new QPushButton(page), QT_TR_NOOP("Controllo Quadratura"), tr);
    quad->setObjectName(budget ? L("BtnControlloQuadBil") : L("BtnControlloQuadPEG"));
    // The handler gets no hint of the page; it finds its button through the form's kind.
    connect(quad, &QPushButton::clicked, this, [this] { BtnControlloQuadClick(); });
    // With clicked, EsecClick answers to the user alone: ticking the box from code while a
    // variation is loaded does not start it.
    connect(cb, &QCheckBox::clicked, this, [this] { EsecClick(); });
    if (budget) {
        // the PEG act (IDATTOCAP) and the budget act (IDATTOUEB)
        actBox(QT_TR_NOOP(" Atto PEG "), "LblDelibBil", "MDelibBil", "BtnDelAttoBil", "EdtIdDelibBil", &LblDelibBil, &MDelibBil,
               &BtnDelAttoBil, &EdtIdDelibBil);
        actBox(QT_TR_NOOP(" Atto Bilancio "), "LblDeterBil", "MDeter", "BtndelDeter", "EdtIdDeter", &LblDeterBil, &MDeter, &BtndelDeter, &EdtIdDeter);
        // The organ exists for the budget only, and there AttoCompleto asks for it besides number
        // and date.
        QLabel* orgCaption = TrCaption(new QLabel(exec), QT_TR_NOOP("organo"), tr);
        orgCaption->setObjectName(L("LblOrgDelBil"));
        EdtOrgDelBil = new controls::TCVEdit(exec);
        EdtOrgDelBil->setObjectName(L("EdtOrgDelBil"));
        EdtOrgDelBil->setMaxLength(255);
        el->addWidget(orgCaption, 2, 0);
        el->addWidget(EdtOrgDelBil, 2, 1, 1, 3);
        CBEsecBil = cb;
        EdtNumDelBil = num;
        EdtDataDelBil = dt;
        BtnControlloQuadBil = quad;
    } else {
        actBox(QT_TR_NOOP(" Atto PEG "), "LblAttoPEG", "MDelibPEG", "BtnDelAttoPEG", "EdtIdDelibPEG", &LblAttoPEG, &MDelibPEG, &BtnDelAttoPEG,
               &EdtIdDelibPEG);
        CBEsecPEG = cb;
        EdtNumDelPEG = num;
        EdtDataDelPEG = dt;
        BtnControlloQuadPEG = quad;
    }
    // actBox has already put its boxes into this row, so the executive box and the balance button
    // come to stand to the right of the acts.
    lower->addWidget(exec);
    lower->addWidget(quad);
    l->addLayout(lower);
    (budget ? PCVarBil : PCVarPEG) = tabs;
    for (int i = 0; i < 3; ++i) {
        // The name is a reference to the member pointer, so the assignment below sets the member
        // itself. For the budget and i = 1 that is DBGridCdcBil.
        controls::TCVwwDBGrid*& target = budget ? (i == 0 ? DBGridCapBil : i == 1 ? DBGridCdcBil : DBGridPrgBil)
                                                : (i == 0 ? DBGridCapPEG : i == 1 ? DBGridCdcPEG : DBGridPrgPEG);
        target = made[i];
    }
    return page;
}

// The detail-row tool rows and the detail box exist once: the page of the form's kind takes them.
void TFormVariazioni::buildDetailParts()
{
    // Makes the tool row of one tab. Buttons and targets are matched by position, so both lists
    // must have the same length and order: in row 1 the fourth name, BtnViewAllCdc, goes to the
    // fourth target.
    auto row = [&](int tab, std::initializer_list<std::pair<const char*, const char*>> buttons, QList<QPushButton**> targets) {
        auto* w = new QWidget(this);
        w->setObjectName(QStringLiteral("ToolRow%1").arg(tab));
        auto* l = new QHBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        int i = 0;
        for (const auto& [name, caption] : buttons) {
            auto* b = TrCaption(new QPushButton(w), caption, tr);
            b->setObjectName(L(name));
            l->addWidget(b);
            *targets[i++] = b;
        }
        l->addStretch();
        // The index is the tab's, and placeDetailParts uses it to find the tab that takes the row.
        d->toolRows[tab] = w;
    };
    row(0, {{"BtnNuovoDettaglio", QT_TR_NOOP("Nuovo dettaglio di variazione")}, {"BtnModificaDettaglio", QT_TR_NOOP("Modifica")},
            {"BtnCancellaDettaglio", QT_TR_NOOP("Cancella")}},
        {&BtnNuovoDettaglio, &BtnModificaDettaglio, &BtnCancellaDettaglio});
    row(1, {{"BtnNuovoCdc", QT_TR_NOOP("Assegnazione a Centro di Costo")}, {"BtnModificaCdc", QT_TR_NOOP("Modifica")},
            {"BtnCancellaCdc", QT_TR_NOOP("Cancella")}, {"BtnViewAllCdc", QT_TR_NOOP("Visualizza tutti")}},
        {&BtnNuovoCdc, &BtnModificaCdc, &BtnCancellaCdc, &BtnViewAllCdc});
    row(2, {{"BtnNuovoPrg", QT_TR_NOOP("Assegnazione a Programma")}, {"BtnModificaPrg", QT_TR_NOOP("Modifica")},
            {"BtnCancellaPrg", QT_TR_NOOP("Cancella")}, {"BtnViewAllPrg", QT_TR_NOOP("Visualizza tutti")}},
        {&BtnNuovoPrg, &BtnModificaPrg, &BtnCancellaPrg, &BtnViewAllPrg});
    // The pressed state of these two buttons is their setting, so they must be checkable.
    BtnViewAllCdc->setCheckable(true);
    BtnViewAllPrg->setCheckable(true);
    // The buttons of the three tabs share one handler without an argument, so new, change and
    // delete each have a single way in.
    for (QPushButton* b : {BtnNuovoDettaglio, BtnNuovoCdc, BtnNuovoPrg})
        connect(b, &QPushButton::clicked, this, [this] { BtnNuovoDettaglioClick(); });
    for (QPushButton* b : {BtnModificaDettaglio, BtnModificaCdc, BtnModificaPrg})
        connect(b, &QPushButton::clicked, this, [this] { BtnModificaDettaglioClick(); });
    for (QPushButton* b : {BtnCancellaDettaglio, BtnCancellaCdc, BtnCancellaPrg})
        connect(b, &QPushButton::clicked, this, [this] { BtnCancellaDettaglioClick(); });
    // These two name their tab in the call, unlike the shared handlers above.
    connect(BtnViewAllCdc, &QPushButton::clicked, this, [this] { BtnViewAllDettagliClick(TabCentriCosto); });
    connect(BtnViewAllPrg, &QPushButton::clicked, this, [this] { BtnViewAllDettagliClick(TabProgrammi); });

    d->detailBox = new QGroupBox(this);
    d->detailBox->setObjectName(L("GBDettaglio"));
    auto* g = new QGridLayout(d->detailBox);
    int r = 0;
    // Puts a caption and its value side by side. A column here is a pair of grid columns: col 0
    // takes 0 and 1, col 1 takes 2 and 3. The row is not advanced, so the caller raises it after
    // both halves are set; without that the next pair would land on top of them.
    auto line = [&](QWidget* parent, QGridLayout* grid, int& at, int col, const char* caption, const char* name) {
        grid->addWidget(TrCaption(new QLabel(parent), caption, tr), at, col * 2);
        QLabel* v = Value(parent, name);
        grid->addWidget(v, at, col * 2 + 1);
        return v;
    };
    LblDettCentro = line(d->detailBox, g, r, 0, QT_TR_NOOP("Centro di Responsabilità"), "LblDettCentro");
    LblDettResp = line(d->detailBox, g, r, 1, QT_TR_NOOP("Responsabile"), "LblDettResp");
    ++r;
    LblDettCapitolo = line(d->detailBox, g, r, 0, QT_TR_NOOP("Capitolo"), "LblDettCapitolo");
    LblDettVoce = line(d->detailBox, g, r, 1, QT_TR_NOOP("Voce Ec."), "LblDettVoce");
    ++r;
    LblDettAssestato = line(d->detailBox, g, r, 0, QT_TR_NOOP("Assestato"), "LblDettAssestato");
    LblDettAumento = line(d->detailBox, g, r, 1, QT_TR_NOOP("Var.(+)"), "LblDettAumento");
    ++r;
    LblDettNuovoAss = line(d->detailBox, g, r, 0, QT_TR_NOOP("Nuovo Assestato"), "LblDettNuovoAss");
    LblDettDiminuzione = line(d->detailBox, g, r, 1, QT_TR_NOOP("Var.(-)"), "LblDettDiminuzione");
    ++r;
    LblDettImpAcc = line(d->detailBox, g, r, 0, QT_TR_NOOP("Imp./Acc."), "LblDettImpAcc");
    LblDettImpDest = line(d->detailBox, g, r, 1, QT_TR_NOOP("Imp. Dest."), "LblDettImpDest");
    ++r;

    // What belongs to the budget's chapters alone sits in a widget of its own, so that
    // placeDetailParts shows or hides it in one step.
    d->budgetDetail = new QWidget(d->detailBox);
    d->budgetDetail->setObjectName(L("PBilDettaglio"));
    auto* bg = new QGridLayout(d->budgetDetail);
    bg->setContentsMargins(0, 0, 0, 0);
    int br = 0;
    LblDettApp = line(d->budgetDetail, bg, br, 0, QT_TR_NOOP("Appartenenza"), "LblDettApp");
    LblDettUeb = line(d->budgetDetail, bg, br, 1, QT_TR_NOOP("UEB"), "LblDettUeb");
    ++br;
    LblDettUeb118 = line(d->budgetDetail, bg, br, 0, QT_TR_NOOP("UEB 118"), "LblDettUeb118");
    LblAvanzo = LookUpLink(d->budgetDetail, "LblAvanzo", QT_TR_NOOP("Avanzo\\Disavanzo applicato"), tr);
    // The caption is a link that opens the surplus dialog, so line() cannot make it. Link and
    // value are set by hand into the columns 2 and 3, where line() would put the second pair.
    bg->addWidget(LblAvanzo, br, 2);
    LblDettAvanzo = Value(d->budgetDetail, "LblDettAvanzo");
    bg->addWidget(LblDettAvanzo, br, 3);
    ++br;
    d->cashBox = TrCaption(new QGroupBox(d->budgetDetail), QT_TR_NOOP(" Cassa "), tr);
    auto* cg = new QGridLayout(d->cashBox);
    int cr = 0;
    LblDettCassaAss = line(d->cashBox, cg, cr, 0, QT_TR_NOOP("Assestato"), "LblDettCassaAss");
    LblDettCassaAum = line(d->cashBox, cg, cr, 1, QT_TR_NOOP("Aumento"), "LblDettCassaAum");
    ++cr;
    LblDettCassaDim = line(d->cashBox, cg, cr, 0, QT_TR_NOOP("Diminuzione"), "LblDettCassaDim");
    LblDettCassaNuovo = line(d->cashBox, cg, cr, 1, QT_TR_NOOP("Nuovo Assestato"), "LblDettCassaNuovo");
    // Four columns are the full width of two pairs.
    bg->addWidget(d->cashBox, br, 0, 1, 4);
    // Five lines stand above, so this part takes row 5 and the sub-detail below takes row 6.
    // Hiding one of them leaves the other in its place.
    g->addWidget(d->budgetDetail, r++, 0, 1, 4);
    connect(LblAvanzo, &QPushButton::clicked, this, [this] { LblAvanzoClick(); });

    d->subDetail = new QWidget(d->detailBox);
    d->subDetail->setObjectName(L("PSubDettaglio"));
    auto* sg = new QGridLayout(d->subDetail);
    sg->setContentsMargins(0, 0, 0, 0);
    int sr = 0;
    // The caption stays empty here because it depends on the tab; placeDetailParts writes it.
    d->subCaption = new QLabel(d->subDetail);
    d->subCaption->setObjectName(L("LblDettSubCaption"));
    sg->addWidget(d->subCaption, sr, 0);
    LblDettSub = Value(d->subDetail, "LblDettSub");
    // The value goes into row 0, beside its caption, and spans the three columns left. The
    // increment then moves the next lines to row 1.
    sg->addWidget(LblDettSub, sr++, 1, 1, 3);
    LblDettSubAss = line(d->subDetail, sg, sr, 0, QT_TR_NOOP("Assestato"), "LblDettSubAss");
    LblDettSubAum = line(d->subDetail, sg, sr, 1, QT_TR_NOOP("Var.(+)"), "LblDettSubAum");
    ++sr;
    LblDettSubNuovo = line(d->subDetail, sg, sr, 0, QT_TR_NOOP("Nuovo Assestato"), "LblDettSubNuovo");
    LblDettSubDim = line(d->subDetail, sg, sr, 1, QT_TR_NOOP("Var.(-)"), "LblDettSubDim");
    g->addWidget(d->subDetail, r++, 0, 1, 4);
    // the detail box scrolls where a small screen leaves it less room than its lines
    controls::ScrollPageContents(d->detailBox);
}

// The tool rows go into the tabs of the kind's page, the detail box under its tabs.
void TFormVariazioni::placeDetailParts()
{
    // Runs again at every change of tab, so it has to bear repetition: tool rows already in their
    // tab stay where they are, and the texts and visibility are set anew.
    QTabWidget* tabs = Budget() ? PCVarBil : PCVarPEG;
    for (int i = 0; i < 3; ++i) {
        QWidget* tab = tabs->widget(i);
        // The cast is not checked. It relies on buildVariationPage giving every tab, and the page
        // itself, a vertical box layout.
        auto* l = static_cast<QVBoxLayout*>(tab->layout());
        // Inserting at 0 puts the tools above the grid. The layout also makes the tab the new
        // parent, and by that parent the next call sees that the row is in place.
        if (d->toolRows[i]->parentWidget() != tab)
            l->insertWidget(0, d->toolRows[i]);
    }
    QWidget* page = Budget() ? TSModificaBil : TSModificaPEG;
    if (d->detailBox->parentWidget() != page) {
        auto* l = static_cast<QVBoxLayout*>(page->layout());
        // Right after the tabs means above the act boxes, which are the next entry in the page's
        // layout.
        l->insertWidget(l->indexOf(tabs) + 1, d->detailBox);
    }
    const int tab = tabs->currentIndex();
    static const char* titles[3] = {QT_TR_NOOP(" Dettaglio variazione sul Capitolo di PEG "),
                                    QT_TR_NOOP(" Dettaglio variazione sul Centro di Costo R. "), QT_TR_NOOP(" Dettaglio variazione sul Programma ")};
    // A tab index of -1, when there is no current tab, falls back to the title for the chapters.
    d->detailBox->setTitle(tr(titles[tab < 0 ? 0 : tab]));
    d->subCaption->setText(tab == TabProgrammi ? tr("Programma/Progetto") : tr("Centro di Costo"));
    // Budget chapters show the budget part; the tabs of cost centres and programmes show the
    // sub-detail for either kind. The plan's chapters show neither, just the common lines of the
    // box.
    d->budgetDetail->setVisible(Budget() && tab == TabCapitoli);
    d->subDetail->setVisible(tab != TabCapitoli);
}

} // namespace corvan::budget
