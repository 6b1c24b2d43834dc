// The layout of the multi-year form: the list face, the page of one multi-year commitment, the side
// bar, the tool bar, the menu and the status bar; and the captions, set again on a language change.

#include "expenditure/FrmGestPlur.h"
#include "core/controls/CommandBar.h"

#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVDBTreeView.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/controls/Captions.h"
#include "core/table/DialogHelpers.h"
#include "core/table/GridColours.h"
#include "core/table/Permissions.h"
#include "core/table/RightsPanel.h"
#include "movements/ActPage.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QToolBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvan::expenditure {

namespace {

// Builds the widgets of the multi-year form and gives them their captions. buildUi stacks the tool
// bar, the two faces with the side bar next to them, and the status bar; the menu bar is built
// apart by buildMenu. The builders fill the form's member pointers, so they must run before
// anything uses those pointers, retranslateUi included. Captions are attached as untranslated
// source texts, and retranslateUi sets them again in the current language together with those that
// depend on the form's state. Qt parents own the widgets, so nothing is deleted here.
QString L(const char* s) { return QString::fromUtf8(s); }

using table::Named;

// A read-only edit of the page.
template <class T>
T* Shown(QWidget* parent, const char* name)
{
    // T needs a constructor that takes only the parent, and a setReadOnly method. The control is
    // placed in no layout here: Place::shown does that, while a direct caller must place or hide
    // it itself.
    auto* e = Named(new T(parent), name);
    e->setReadOnly(true);
    return e;
}

// The page's read-only controls in a grid, each after its caption (none when null): in columns
// `col` (caption) and `col` + 1 onwards over `span` columns.
class Place {
public:
    // Constructing the grid with the box installs it as the box's layout, so a box can have only
    // one Place. The Place itself may go out of scope after filling the box, because the grid and
    // the controls belong to the box.
    Place(QWidget* box, TrFunction tr) : m_box(box), m_grid(new QGridLayout(box)), m_tr(tr) {}
    QGridLayout* grid() const { return m_grid; }
    template <class T>
    T* shown(const char* caption, const char* name, int row, int col, int span = 1)
    {
        // A caption takes one column and moves the control to the next. With a caption and col 2
        // the label lands in column 2 and the control in 3; with a null caption the control starts
        // in column 2 itself.
        if (caption) {
            m_grid->addWidget(TrCaption(new QLabel(m_box), caption, m_tr), row, col, Qt::AlignTop);
            ++col;
        }
        T* w = Shown<T>(m_box, name);
        // The span counts the control's columns only, without the caption's. EdtOggGen, with a
        // caption at column 0 and a span of 3, covers columns 1 to 3.
        m_grid->addWidget(w, row, col, 1, span);
        return w;
    }
    // A text kept in several languages, over the whole row.
    controls::TCVMemo* memo(const char* caption, const char* name, int row)
    {
        // The caption sits in column 0 and the text covers columns 1 to 5, so nothing else may be
        // placed on a memo's row.
        auto* m = shown<controls::TCVMemo>(caption, name, row, 0, 5);
        m->SetMultiLanguage(true);
        m->setMaximumHeight(48);
        return m;
    }
    // A look-up combo that only shows.
    controls::TCVDBLookupCombo* combo(const char* caption, const char* name, int row)
    {
        m_grid->addWidget(TrCaption(new QLabel(m_box), caption, m_tr), row, 0, Qt::AlignTop);
        auto* c = Named(new controls::TCVDBLookupCombo(m_box), name);
        // Disabled rather than read-only: the combo still shows its text, but its list cannot be
        // opened and its value cannot be changed by the user.
        c->setEnabled(false);
        // The combo stops at column 3, which leaves columns 4 and 5 of the same row free for
        // another captioned control, as EdtUEB and EdtVoceEc use them.
        m_grid->addWidget(c, row, 1, 1, 3);
        return c;
    }

private:
    QWidget* m_box;
    QGridLayout* m_grid;
    TrFunction m_tr;
};

// A header of titles above a tree, its sections clickable when told.
QHeaderView* TitlesHeader(QWidget* parent, const char* name, int sections, bool clickable)
{
    // A header view has no sections without a model, so it gets one with no rows and one column
    // for each title. setModel does not take ownership, hence the model is given the same parent
    // as the header.
    auto* model = new QStandardItemModel(0, sections, parent);
    auto* h = Named(new QHeaderView(Qt::Horizontal, parent), name);
    h->setModel(model);
    // A header emits sectionClicked only when its sections are clickable. The chapter list's
    // header asks for this and the details' header does not.
    h->setSectionsClickable(clickable);
    h->setStretchLastSection(true);
    h->setSectionResizeMode(QHeaderView::Interactive);
    h->setFixedHeight(h->fontMetrics().height() + 10);
    return h;
}

// Only for headers made by TitlesHeader: the cast is unchecked and relies on the model created
// there. Passing more titles than sections would add columns, so the lists in retranslateUi keep
// to the counts given at creation, 5 and 3.
void SetTitles(QHeaderView* header, const QStringList& titles)
{
    auto* model = static_cast<QStandardItemModel*>(header->model());
    model->setHorizontalHeaderLabels(titles);
}

} // namespace

// The order of the calls is the order on screen, from top to bottom and from left to right.
void TFormGestPlur::buildUi()
{
    const TrFunction t = &TFormGestPlur::tr;
    QVBoxLayout* root = newFormLayout();

    auto* tools = new QHBoxLayout;
    auto tool = [&](const char* name, const char* caption, const char* hint = nullptr) {
        return ToolRowButton(this, tools, name, caption, t, hint);
    };
    // the form prints nothing
    btnStampa = tool("btnStampa", QT_TR_NOOP("Stampa"));
    BtnMovimentoPers = tool("BtnMovimentoPers", QT_TR_NOOP("Movimento"));
    // The navigation buttons are added at this point of the row, between BtnMovimentoPers and
    // BtnGenLiq. The stretch after BtnGenLiq pushes the help and exit buttons to the right edge.
    addNavigationTools(tools);
    BtnGenLiq = tool("BtnGenLiq", QT_TR_NOOP("Genera Impegni"));
    tools->addStretch();
    BtnHelp = tool("BtnHelp", QT_TR_NOOP("Aiuto"));
    btnExit = tool("btnExit", QT_TR_NOOP("Esci"));
    root->addLayout(tools);

    auto* body = new QHBoxLayout;
    auto* faces = new QVBoxLayout;
    PView = buildListFace();
    // The list face and the page share one column with equal stretch. When one of them is hidden
    // the other takes the whole height; with both visible they split it.
    faces->addWidget(PView, 1);
    PCImpPlur = Named(new QTabWidget(this), "PCImpPlur");
    TSImpegni = buildPage();
    // The tab is added without a title and carries no attached caption, so retranslateUi writes
    // its text explicitly.
    PCImpPlur->addTab(TSImpegni, QString());
    faces->addWidget(PCImpPlur, 1);
    body->addLayout(faces, 1);
    body->addWidget(buildSideBar());
    root->addLayout(body, 1);

    // The panels are addressed by position in retranslateUi: 0 holds the rights, 1 the user and 2
    // the mode.
    StatusBar = table::NewRightsStatusBar(this, {.userWidth = 200});
    root->addWidget(StatusBar);
}

// Menus and actions are created with empty texts because TrCaption supplies them. The finished bar
// is handed over through m_menuBar at the end, not added to a layout here.
void TFormGestPlur::buildMenu()
{
    const TrFunction t = &TFormGestPlur::tr;
    auto* bar = new QMenuBar(this);
    MenuFile = TrCaption(bar->addMenu(QString()), QT_TR_NOOP("&File"), t);
    MenuNuovo = TrCaption(MenuFile->addMenu(QString()), QT_TR_NOOP("&Nuovo"), t);
    NewImp = TrCaption(MenuNuovo->addAction(QString()), QT_TR_NOOP("&Impegno"), t);
    NewImp->setShortcut(QKeySequence(Qt::Key_F4));
    Esc1 = TrCaption(MenuFile->addAction(QString()), QT_TR_NOOP("&Esci"), t);
    MenuGestione = TrCaption(bar->addMenu(QString()), QT_TR_NOOP("&Gestione"), t);
    Trova1 = TrCaption(MenuGestione->addAction(QString()), QT_TR_NOOP("&Trova"), t);
    Inserisci1 = TrCaption(MenuGestione->addAction(QString()), QT_TR_NOOP("&Inserisci"), t);
    Modifica1 = TrCaption(MenuGestione->addAction(QString()), QT_TR_NOOP("&Modifica"), t);
    Cancella1 = TrCaption(MenuGestione->addAction(QString()), QT_TR_NOOP("&Cancella"), t);
    Abbandona1 = TrCaption(MenuGestione->addAction(QString()), QT_TR_NOOP("&Abbandona"), t);
    Utilita1 = TrCaption(bar->addMenu(QString()), QT_TR_NOOP("Utilità"), t);
    LoopIns = TrCaption(Utilita1->addAction(QString()), QT_TR_NOOP("Inserimento ciclico"), t);
    // A checkable action keeps its tick between uses, so cyclic insertion works as a setting that
    // stays on until it is unticked.
    LoopIns->setCheckable(true);
    // The table copies the action pointers, so it must come after all the actions have been
    // created. An action added to the menu needs its own row here to get an object name.
    const struct {
        QAction* action;
        const char* name;
    } names[] = {{NewImp, "NewImp"},         {Esc1, "Esc1"},           {Trova1, "Trova1"},     {Inserisci1, "Inserisci1"},
                 {Modifica1, "Modifica1"},   {Cancella1, "Cancella1"}, {Abbandona1, "Abbandona1"}, {LoopIns, "LoopIns"}};
    for (const auto& n : names)
        n.action->setObjectName(L(n.name));
    m_menuBar = bar;
}

QWidget* TFormGestPlur::buildListFace()
{
    const TrFunction t = &TFormGestPlur::tr;
    auto* face = Named(new QWidget(this), "PView");
    auto* v = new QVBoxLayout(face);
    v->setContentsMargins(0, 0, 0, 0);
    auto* top = new QHBoxLayout;
    LblEser = Named(TrCaption(new QLabel(face), QT_TR_NOOP("Eser :"), t), "LblEser");
    top->addWidget(LblEser);
    DBLKEser = Named(new controls::TCVDBLookupCombo(face), "DBLKEser");
    // Reserves room for about six characters, so the year stays readable even while the combo's
    // list is empty.
    DBLKEser->setMinimumContentsLength(6);
    top->addWidget(DBLKEser);
    ChkTuttiEser = Named(new QCheckBox(face), "ChkTuttiEser");
    TrCaption(ChkTuttiEser, QT_TR_NOOP("Visualizza tutti gli Esercizi"), t);
    top->addWidget(ChkTuttiEser);
    top->addStretch();
    v->addLayout(top);

    auto* split = new QSplitter(Qt::Horizontal, face);
    auto* left = new QWidget(split);
    auto* lv = new QVBoxLayout(left);
    lv->setContentsMargins(0, 0, 0, 0);
    auto* filter = new QHBoxLayout;
    filter->addWidget(TrCaption(new QLabel(left), QT_TR_NOOP("Capitolo/Articolo"), t));
    // The maximum widths are computed from the font, so they follow its size: 12 average
    // characters for the chapter and 7 for the article, which leaves space around the digits.
    EdtCapitolo = movements::NewDigitsEdit(left, "EdtCapitolo", 7);
    EdtCapitolo->setMaximumWidth(EdtCapitolo->fontMetrics().averageCharWidth() * 12);
    EdtArticolo = movements::NewDigitsEdit(left, "EdtArticolo", 3);
    EdtArticolo->setMaximumWidth(EdtArticolo->fontMetrics().averageCharWidth() * 7);
    filter->addWidget(EdtCapitolo);
    filter->addWidget(EdtArticolo);
    filter->addStretch();
    lv->addLayout(filter);
    // The header is a separate widget above the tree, not the tree's own. Its five sections must
    // match the five titles set in retranslateUi.
    HeaderCapitoliPlur = TitlesHeader(left, "HeaderCapitoliPlur", 5, true);
    lv->addWidget(HeaderCapitoliPlur);
    DBTreeCapitoliPlur = Named(new controls::TCVDBTreeView(left), "DBTreeCapitoliPlur");
    lv->addWidget(DBTreeCapitoliPlur, 1);

    auto* right = new QWidget(split);
    auto* rv = new QVBoxLayout(right);
    rv->setContentsMargins(0, 0, 0, 0);
    GBRicerca = Named(new QGroupBox(right), "GBRicerca");
    TrCaption(GBRicerca, QT_TR_NOOP("Digitare il valore da ricercare e premere \"Applica Ricerca\""), t);
    {
        auto* g = new QGridLayout(GBRicerca);
        auto cap = [&](const char* c, int r, int col) { g->addWidget(TrCaption(new QLabel(GBRicerca), c, t), r, col); };
        cap(QT_TR_NOOP("N° Rif."), 0, 0);
        EdtNumRifImpPlur = movements::NewDigitsEdit(GBRicerca, "EdtNumRifImpPlur", 9);
        g->addWidget(EdtNumRifImpPlur, 0, 1);
        cap(QT_TR_NOOP("Importo"), 0, 2);
        EdtImporto = Named(new controls::TCVCurrencyEdit(GBRicerca), "EdtImporto");
        g->addWidget(EdtImporto, 0, 3);
        cap(QT_TR_NOOP("Resp."), 1, 0);
        // The responsible has two controls side by side, the digits edit in column 1 and the combo
        // over columns 2 and 3. They stand for one value, and m_syncing is the form's flag for
        // keeping them in step.
        EdtRespCap = movements::NewDigitsEdit(GBRicerca, "EdtRespCap", 4);
        g->addWidget(EdtRespCap, 1, 1);
        CbDesResp = Named(new controls::TCVDBLookupCombo(GBRicerca), "CbDesResp");
        g->addWidget(CbDesResp, 1, 2, 1, 2);
        cap(QT_TR_NOOP("Oggetto"), 2, 0);
        EdtNote = Named(new controls::TCVEdit(GBRicerca), "EdtNote");
        g->addWidget(EdtNote, 2, 1, 1, 3);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        BtnRicerca = Named(TrCaption(new QPushButton(GBRicerca), QT_TR_NOOP("Applica Ricerca"), t), "BtnRicerca");
        buttons->addWidget(BtnRicerca);
        BtnViewAll = Named(new QToolButton(GBRicerca), "BtnViewAll");
        TrCaption(BtnViewAll, QT_TR_NOOP("Visualizza tutti"), t);
        // The button must stay down after a click, because its state decides whether the grid
        // shows the year's rows or the chosen chapter's.
        BtnViewAll->setCheckable(true);
        buttons->addWidget(BtnViewAll);
        g->addLayout(buttons, 3, 0, 1, 4);
        g->setColumnStretch(3, 1);
    }
    rv->addWidget(GBRicerca);
    DBGridImpegniPlur = Named(new controls::TCVwwDBGrid(right), "DBGridImpegniPlur");
    // The grid is a list only: no key or click opens a cell editor, and a click selects the whole
    // row.
    DBGridImpegniPlur->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridImpegniPlur->setSelectionBehavior(QAbstractItemView::SelectRows);
    // With this policy the grid shows no menu of its own but emits customContextMenuRequested,
    // which leaves the form to open one.
    DBGridImpegniPlur->setContextMenuPolicy(Qt::CustomContextMenu);
    table::ApplyGridColours(DBGridImpegniPlur);
    rv->addWidget(DBGridImpegniPlur, 1);
    // The export menu is owned by the form but belongs to no menu bar, so retranslateUi gives it a
    // separate pass.
    PMExport = new QMenu(this);
    ExpHtml = TrCaption(PMExport->addAction(QString()), QT_TR_NOOP("Html"), t);
    ExpExcel = TrCaption(PMExport->addAction(QString()), QT_TR_NOOP("Excel"), t);
    ExpTesto = TrCaption(PMExport->addAction(QString()), QT_TR_NOOP("Testo"), t);
    // Adding left before right fixes their indexes as 0 and 1, which the stretch factors below
    // rely on.
    split->addWidget(left);
    split->addWidget(right);
    split->setStretchFactor(0, 2);
    split->setStretchFactor(1, 3);
    // Starting widths: Qt shares out the real width in the proportion 460 to 700 when the total
    // differs. The stretch factors then favour the right side when the window is resized.
    split->setSizes({460, 700});
    v->addWidget(split, 1);
    return face;
}

// Each group box is filled in its own block, so that each Place is tied to one box. The details'
// tabs below take the height that is left.
QWidget* TFormGestPlur::buildPage()
{
    const TrFunction t = &TFormGestPlur::tr;
    auto* page = Named(new QWidget(this), "TSImpegni");
    auto* v = new QVBoxLayout(page);
    GBTestImp = Named(new QGroupBox(page), "GBTestImp");
    {
        Place p(GBTestImp, t);
        EdtEserImp = p.shown<controls::TCVEdit>(QT_TR_NOOP("Eser."), "EdtEserImp", 0, 0);
        EdtNumRif = p.shown<controls::TCVEdit>(QT_TR_NOOP("N° Rif."), "EdtNumRif", 0, 2);
        EdtDataCessaz = p.shown<controls::TCVDBDateTime>(QT_TR_NOOP("Data cessazione"), "EdtDataCessaz", 0, 4);
        // The act's identifier is kept in an edit that is never placed in the grid. It must be
        // hidden, or it would be drawn over the top left corner of the box.
        EdtIdAttoImp = Shown<controls::TCVEdit>(GBTestImp, "EdtIdAttoImp");
        EdtIdAttoImp->hide();
        EdtAttoImp = p.memo(QT_TR_NOOP("Atto"), "EdtAttoImp", 1);
        EdtOggettoImp = p.memo(QT_TR_NOOP("Ogg."), "EdtOggettoImp", 2);
        EdtCdrImp = p.combo(QT_TR_NOOP("C.d.R."), "EdtCdrImp", 3);
        EdtRespImp = p.combo(QT_TR_NOOP("Resp."), "EdtRespImp", 4);
        EdtUEB = p.shown<controls::TCVEdit>(QT_TR_NOOP("U.E.B."), "EdtUEB", 3, 4);
        EdtVoceEc = p.shown<controls::TCVEdit>(QT_TR_NOOP("Voce Econ."), "EdtVoceEc", 4, 4);
        EdtCodGest = p.shown<controls::TCVEdit>(QT_TR_NOOP("Cod. Gest."), "EdtCodGest", 5, 0);
        // Without a caption the description follows the code directly: the label is in column 0,
        // the code in 1 and this edit in 2 to 5. The chapter row works the same way, with the
        // article in 2 and the description in 3 to 5.
        EdtDesGest = p.shown<controls::TCVEdit>(nullptr, "EdtDesGest", 5, 2, 4);
        EdtCapImp = p.shown<controls::TCVEdit>(QT_TR_NOOP("Cap."), "EdtCapImp", 6, 0);
        EdtArtImp = p.shown<controls::TCVEdit>(nullptr, "EdtArtImp", 6, 2);
        EdtDesCapitolo = p.shown<controls::TCVEdit>(nullptr, "EdtDesCapitolo", 6, 3, 3);
        EdtImportoTest = p.shown<controls::TCVCurrencyEdit>(QT_TR_NOOP("Importo"), "EdtImportoTest", 7, 0);
        MNote = p.memo(QT_TR_NOOP("Note"), "MNote", 8);
        p.grid()->setColumnStretch(5, 1);
    }
    GBImpGen = Named(new QGroupBox(page), "GBImpGen");
    TrCaption(GBImpGen, QT_TR_NOOP("Impegno Generato"), t);
    {
        Place p(GBImpGen, t);
        EdtEserGen = p.shown<controls::TCVEdit>(QT_TR_NOOP("Eser."), "EdtEserGen", 0, 0);
        EdtNumImp = p.shown<controls::TCVEdit>(QT_TR_NOOP("Numero"), "EdtNumImp", 0, 2);
        EdtDtaImp = p.shown<controls::TCVDBDateTime>(QT_TR_NOOP("Data"), "EdtDtaImp", 1, 0);
        EdtImpGen = p.shown<controls::TCVCurrencyEdit>(QT_TR_NOOP("Importo"), "EdtImpGen", 1, 2);
        EdtOggGen = p.shown<controls::TCVEdit>(QT_TR_NOOP("Oggetto"), "EdtOggGen", 2, 0, 3);
        p.grid()->setColumnStretch(3, 1);
    }
    auto* upper = new QHBoxLayout;
    upper->addWidget(GBTestImp, 3);
    // Top alignment keeps the shorter box at its natural height instead of stretching it to match
    // the taller one beside it.
    upper->addWidget(GBImpGen, 2, Qt::AlignTop);
    v->addLayout(upper);

    PCDettagliImp = Named(new QTabWidget(page), "PCDettagliImp");
    TSImputazioniImp = Named(new QWidget(PCDettagliImp), "TSImputazioniImp");
    // The title is attached to the tab's page with the TabTitle role, which is why addTab gets an
    // empty text.
    TrCaption(TSImputazioniImp, QT_TR_NOOP("Imputazioni"), t, CaptionRole::TabTitle);
    PCDettagliImp->addTab(TSImputazioniImp, QString());
    TSCentri = Named(new QWidget(PCDettagliImp), "TSCentri");
    TrCaption(TSCentri, QT_TR_NOOP("Centri"), t, CaptionRole::TabTitle);
    PCDettagliImp->addTab(TSCentri, QString());
    // Hiding the tab keeps its page and its index. This must follow addTab, since indexOf returns
    // -1 for a page that is not in the tab widget yet.
    PCDettagliImp->setTabVisible(PCDettagliImp->indexOf(TSCentri), false);
    {
        auto* h = new QHBoxLayout(TSImputazioniImp);
        auto* list = new QVBoxLayout;
        // No member keeps this header: retranslateUi finds it again by its object name under
        // TSImputazioniImp, so the name and the parent must stay the same in both places.
        auto* header = TitlesHeader(TSImputazioniImp, "HeaderCredImp", 3, false);
        list->addWidget(header);
        DbTreeCredImp = Named(new controls::TCVDBTreeView(TSImputazioniImp), "DbTreeCredImp");
        list->addWidget(DbTreeCredImp, 1);
        h->addLayout(list, 1);
        auto* side = new QVBoxLayout;
        GBImpImp = Named(new QGroupBox(TSImputazioniImp), "GBImpImp");
        TrCaption(GBImpImp, QT_TR_NOOP(" Dati del dettaglio "), t);
        auto* g = new QGridLayout(GBImpImp);
        // Adds one line of the detail, a caption and an empty value label, and returns the value
        // label to be filled later. Long values wrap, and their text can be selected with the
        // mouse for copying.
        auto row = [&](const char* caption, const char* name, int r) {
            g->addWidget(TrCaption(new QLabel(GBImpImp), caption, t), r, 0, Qt::AlignTop);
            auto* l = Named(new QLabel(GBImpImp), name);
            l->setTextInteractionFlags(Qt::TextSelectableByMouse);
            l->setWordWrap(true);
            g->addWidget(l, r, 1);
            return l;
        };
        LCodCredImp = row(QT_TR_NOOP("Creditore"), "LCodCredImp", 0);
        BtnDettCredDebImp = Named(new QPushButton(GBImpImp), "BtnDettCredDebImp");
        TrCaption(BtnDettCredDebImp, QT_TR_NOOP("..."), t);
        // The button carries two captions, told apart by their role: the visible dots and the
        // tooltip that explains them.
        TrCaption(BtnDettCredDebImp, QT_TR_NOOP("Visualizza le modalità di pagamento del creditore"), t, CaptionRole::ToolTip);
        g->addWidget(BtnDettCredDebImp, 0, 2);
        LDenominazImp = row(QT_TR_NOOP("Denominazione"), "LDenominazImp", 1);
        LOggettoDettImp = row(QT_TR_NOOP("Oggetto"), "LOggettoDettImp", 2);
        LCdcImp = row(QT_TR_NOOP("C.d.C."), "LCdcImp", 3);
        LImportoDettImp = row(QT_TR_NOOP("Importo"), "LImportoDettImp", 4);
        g->setColumnStretch(1, 1);
        side->addWidget(GBImpImp);
        // The notice for an empty list sits in the same column as the detail's box. Both are
        // created here without hiding either, and the stretch below them keeps the buttons at the
        // bottom.
        LEmptyImpImp = Named(TrCaption(new QLabel(TSImputazioniImp), QT_TR_NOOP("Nessuna imputazione presente"), t), "LEmptyImpImp");
        LEmptyImpImp->setAlignment(Qt::AlignCenter);
        side->addWidget(LEmptyImpImp);
        side->addStretch();
        auto* buttons = new QHBoxLayout;
        btnInsImpImp = Named(TrCaption(new QPushButton(TSImputazioniImp), QT_TR_NOOP("Inserimento"), t), "btnInsImpImp");
        BtnUpdImpImp = Named(TrCaption(new QPushButton(TSImputazioniImp), QT_TR_NOOP("Modifica"), t), "BtnUpdImpImp");
        BtnDelImpImp = Named(TrCaption(new QPushButton(TSImputazioniImp), QT_TR_NOOP("Cancella"), t), "BtnDelImpImp");
        for (QPushButton* b : {btnInsImpImp, BtnUpdImpImp, BtnDelImpImp})
            buttons->addWidget(b);
        side->addLayout(buttons);
        h->addLayout(side, 1);
    }
    v->addWidget(PCDettagliImp, 1);
    return page;
}

QWidget* TFormGestPlur::buildSideBar()
{
    const TrFunction t = &TFormGestPlur::tr;
    auto* bar = Named(new QToolBox(this), "MainBar");
    FitBarToTitles(bar);
    bar->setMinimumWidth(170);
    bar->setMaximumWidth(210);
    // Adds a titled section to the tool box and returns the layout of its page, which the button
    // helper then fills.
    auto group = [&](const char* name, const char* caption) {
        auto* p = Named(new QWidget(bar), name);
        TrCaption(p, caption, t, CaptionRole::TabTitle);
        bar->addItem(p, QString());
        return new QVBoxLayout(p);
    };
    auto button = [&](QVBoxLayout* l, const char* name, const char* caption) {
        // The layout was installed on the section's page, so parentWidget gives that page and the
        // button gets the right owner.
        auto* b = Named(TrCaption(new QPushButton(l->parentWidget()), caption, t), name);
        l->addWidget(b);
        return b;
    };
    QVBoxLayout* g = group("MGestione", QT_TR_NOOP("Menù Gestione"));
    BtnInserimento = button(g, "BtnInserimento", QT_TR_NOOP("Inserimento"));
    BtnModifica = button(g, "BtnModifica", QT_TR_NOOP("Modifica"));
    btnRicerche = button(g, "btnRicerche", QT_TR_NOOP("Ricerche"));
    BtnCancella = button(g, "BtnCancella", QT_TR_NOOP("Cancella"));
    BtnAnnulla = button(g, "BtnAnnulla", QT_TR_NOOP("Abbandona"));
    g->addStretch();
    // The same variable now points to the second section, so buttons for the first one must be
    // added above this line.
    g = group("MTabelle", QT_TR_NOOP("Tabelle Collegate"));
    BtnAnagrCred = button(g, "BtnAnagrCred", QT_TR_NOOP("Anagr. Creditori"));
    g->addStretch();
    return bar;
}

// Can be run again at any time once the widgets exist, since it only rewrites texts and refreshes
// the controls. The attached captions come first, then those that depend on the user, the rights
// and the mode.
void TFormGestPlur::retranslateUi()
{
    RetranslateCaptions(this);
    RetranslateCaptions(PMExport);
    // A caption given to the form wins over the default title and is shown as it is, without
    // translation.
    if (!FormCaption.isEmpty())
        setWindowTitle(FormCaption);
    else
        setWindowTitle(tr("Impegni Pluriennali"));
    StatusBar->Panel(1)->setText(table::UserPanelText(FormUser, table::UserBlanks::Two));
    StatusBar->Panel(2)->setText(FormMode);
    // The rights panel is left untouched while no rights have been given to the form.
    if (!FormRights.isEmpty())
        table::ShowRightsPanel(StatusBar->Panel(0), FormRights);
    UpdateControls(); // the captions that follow the mode
    PCImpPlur->setTabText(PCImpPlur->indexOf(TSImpegni), tr("Impegni Pluriennali"));
    SetTitles(HeaderCapitoliPlur, {tr("Esercizio"), tr("U.E.B."), tr("Capitolo"), tr("Articolo"), tr("Descrizione")});
    // The search by name returns null when the header is not found, and its titles are then
    // skipped.
    if (auto* header = TSImputazioniImp->findChild<QHeaderView*>(L("HeaderCredImp")))
        SetTitles(header, {tr("Codice"), tr("Denominazione"), tr("Importo")});
}

} // namespace corvan::expenditure
