// The layout of the chapter overview: the filters, the side bar, the pages of each side (chapters,
// movements and what follows them) with their grids and footers, and the captions, set again on a
// language change.

#include "expenditure/FrmCastelletto.h"

#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/controls/Captions.h"
#include "core/data/DataSetModel.h"
#include "core/table/DialogHelpers.h"
#include "core/table/Permissions.h"
#include "core/table/RightsPanel.h"
#include "creditors/FramCredDeb.h"
#include "expenditure/DMCastelletto.h"
#include "movements/MovementFormTools.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvan::expenditure {

namespace {

// Field names, object names and edit masks go through here because they must reach the data layer
// or findChild unchanged. Text the user reads is wrapped in tr, QT_TR_NOOP or QT_TRANSLATE_NOOP
// instead, so a caption passed through L would stay Italian after a language change.
QString L(const char* s) { return QString::fromUtf8(s); }

using table::Combo;
using table::Named;

// The subject of a movement search: by code or name, without its payment methods, and not required;
// in the search row, without margins of its own.
creditors::TFramCredDeb* SubjectSearch(QWidget* parent, const char* name)
{
    // The frame brings its own code edit, which the callers keep as EdtCredImpFlt and
    // EdtDebAccFlt; there is no second edit beside it. The frame must already have a layout when
    // it leaves its constructor, since layout() is used without a null test.
    auto* f = Named(new creditors::TFramCredDeb(parent), name);
    f->NascondiPagamenti();
    f->EdtIdCredDeb->SetMandatory(false);
    f->layout()->setContentsMargins(0, 0, 0, 0);
    return f;
}

// A code edit of the filters: digits only, up to `digits`.
controls::TCVEdit* CodeEdit(QWidget* parent, const char* name, int digits)
{
    // The mask is built by repeating 9: with digits = 4 it becomes "9999;0;_" and the edit may
    // grow to 20 + 12 * 4 = 68 pixels. The limit therefore belongs to the mask as well as to the
    // look: raising `digits` lets longer codes in and widens the edit together.
    auto* e = Named(new controls::TCVEdit(parent), name);
    e->SetEditMask(QString(digits, QLatin1Char('9')) + L(";0;_"));
    e->setMaximumWidth(20 + 12 * digits);
    return e;
}

controls::TCVEdit* DateEdit(QWidget* parent, const char* name)
{
    // The date mask has ten positions, eight digits and two slashes, and its middle part is 1
    // where CodeEdit uses 0. The two masks are not interchangeable: code that reads a date filter
    // has to expect a different text from a plain code.
    auto* e = Named(new controls::TCVEdit(parent), name);
    e->SetEditMask(L("99/99/9999;1;_"));
    e->setMaximumWidth(110);
    return e;
}

// A caption and its control on one row of a grid layout.
void Row(QGridLayout* grid, int row, int col, QLabel* caption, QWidget* control, int span = 1)
{
    // A pair takes two neighbouring columns, so the next pair on the same row starts two columns
    // on. Row(ri, 0, 2, ...) puts the caption in column 2 and the control in column 3, leaving
    // column 4 for the following caption.
    grid->addWidget(caption, row, col);
    grid->addWidget(control, row, col + 1, 1, span);
}

QToolButton* SideButton(QWidget* parent, QVBoxLayout* bar, const char* name, const char* caption, TrFunction tr, bool checkable = false)
{
    // Buttons stack in the order of the calls. The caption arrives as an untranslated QT_TR_NOOP
    // literal together with the class's tr, so that TrCaption can show it now and
    // RetranslateCaptions can set it again later.
    auto* b = Named(new QToolButton(parent), name);
    TrCaption(b, caption, tr);
    b->setCheckable(checkable);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // A tool button keeps to its size hint by default, which would give each button the width of
    // its own caption. Expanding makes them fill the width of the bar, while Fixed stops them from
    // growing in height.
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    b->setMinimumHeight(34);
    bar->addWidget(b);
    return b;
}

} // namespace

// Every grid of the form is made here, so that the context menu, the event filter and the row
// colours are wired alike. `totals` names the fields with a footer figure; with an empty list no
// footer is made, and Footer(g) then gives nullptr. The caller still has to set the data source,
// put the grid in a layout and store the pointer in its member.
controls::TCVwwDBGrid* TFormCastelletto::grid(QWidget* parent, const char* name, const QStringList& totals)
{
    auto* g = Named(new controls::TCVwwDBGrid(parent), name);
    // Qt emits customContextMenuRequested only under this policy; without it the connection below
    // would never fire and the export menu would not open.
    g->setContextMenuPolicy(Qt::CustomContextMenu);
    g->installEventFilter(this);
    // False is the default colouring. The grids of payment orders and collection orders call this
    // again with true after creation, and the invoice grids replace the delegate at the end of
    // buildUi, so those steps must stay after the call to grid().
    movements::form::ColourMovementGrid(g, false);
    if (!totals.isEmpty()) {
        // The footer is a sibling of its grid, under the same parent. It is not placed here: until
        // AddGrid puts it in a layout it would sit at the top left corner of the sheet. Its object
        // name follows the grid's, for example "DBGridLiqFooter".
        auto* footer = new TGridFooter(g, parent);
        footer->setObjectName(L(name) + L("Footer"));
        footer->SetFields(totals);
        m_footers.insert(g, footer);
    }
    // The grid is remembered before the menu opens, so an export chosen from it can tell which
    // grid was clicked. The position Qt passes is in viewport coordinates for a scrolling view;
    // mapping it from the grid itself would shift the menu by the header and frame. PMExport is
    // read at the time of the click, which is why it may be created after the grids.
    connect(g, &QWidget::customContextMenuRequested, this, [this, g](const QPoint& at) {
        m_lastGrid = g;
        PMExport->popup(g->viewport()->mapToGlobal(at));
    });
    return g;
}

namespace {

// The grid with its footer under it, stretching.
void AddGrid(QVBoxLayout* box, controls::TCVwwDBGrid* grid, TGridFooter* footer, int stretch = 1)
{
    // The grid takes the stretch and the footer gets none, so extra height goes to the rows. A
    // null footer is accepted, which lets grids without totals use the same helper.
    box->addWidget(grid, stretch);
    if (footer)
        box->addWidget(footer);
}

} // namespace

// Builds GrpRicerca on a grid layout: row 0 holds side, year and the two F.P.V. boxes; rows 1 to 3
// hold chapter, manager and centre in columns 0 to 3; columns 4 and 5 hold the classifications.
// m_data must be set before the call, because the combos and chapter edits bind to its sources at
// once. The group is not put in the form's layout here; buildUi does that.
void TFormCastelletto::buildFilters(QWidget* host)
{
    // The literals below are marked with QT_TR_NOOP, which files them under this class's
    // translation context. They must be looked up with this class's tr; another class's tr would
    // not find them.
    const TrFunction t = &TFormCastelletto::tr;
    GrpRicerca = Named(new QGroupBox(host), "GrpRicerca");
    auto* g = new QGridLayout(GrpRicerca);
    auto* side = new QHBoxLayout;
    RGAppE = TrCaption(Named(new QRadioButton(GrpRicerca), "RGAppE"), QT_TR_NOOP("Entrata"), t);
    RGAppS = TrCaption(Named(new QRadioButton(GrpRicerca), "RGAppS"), QT_TR_NOOP("Spesa"), t);
    // The two radio buttons exclude each other because they share the parent GrpRicerca; checking
    // this one is enough to leave Entrata unchecked. Moving one of them into a box of its own
    // would let both be checked.
    RGAppS->setChecked(true);
    side->addWidget(RGAppE);
    side->addWidget(RGAppS);
    side->addSpacing(20);
    side->addWidget(TrCaption(new QLabel(GrpRicerca), QT_TR_NOOP("Esercizio"), t));
    // ESER is both the key and the text shown, so LookupValue() gives the year itself.
    // retranslateUi relies on this when it works out the closing date of the year before.
    DBLKEser = Combo(GrpRicerca, "DBLKEser", m_data->DSEser, "ESER", {L("ESER")});
    side->addWidget(DBLKEser);
    side->addSpacing(20);
    CBFiltroFPV = TrCaption(Named(new QCheckBox(GrpRicerca), "CBFiltroFPV"), QT_TR_NOOP("F.P.V."), t);
    // The same widget is given a second caption under the ToolTip role, so text and hint are each
    // kept for a language change. Without the role this call would concern the visible text.
    TrCaption(CBFiltroFPV, QT_TR_NOOP("Selezionare per i soli capitoli FPV"), t, CaptionRole::ToolTip);
    CBFiltroCopFPV = TrCaption(Named(new QCheckBox(GrpRicerca), "CBFiltroCopFPV"), QT_TR_NOOP("Coperto da F.P.V."), t);
    TrCaption(CBFiltroCopFPV, QT_TR_NOOP("Selezionare per i soli capitoli Coperti da FPV"), t, CaptionRole::ToolTip);
    side->addWidget(CBFiltroFPV);
    side->addWidget(CBFiltroCopFPV);
    side->addStretch(1);
    // The row spans eight columns so that its width is shared among them. In a single cell it
    // would force column 0, which holds the captions of the rows below, to be as wide as the whole
    // row.
    g->addLayout(side, 0, 0, 1, 8);

    EdtCap = CodeEdit(GrpRicerca, "EdtCap", 7);
    EdtArt = CodeEdit(GrpRicerca, "EdtArt", 3);
    // Chapter and article look up in the same source but each in its own field, since together
    // they point at one register entry. With these sizes EdtCap may be 20 + 12 * 7 = 104 pixels
    // wide and EdtArt 20 + 12 * 3 = 56.
    for (controls::TCVEdit* e : {EdtCap, EdtArt}) {
        e->SetLookupSource(m_data->DSAnagraficaCapitoli);
        e->SetLookupField(e == EdtCap ? L("CAP") : L("ART"));
    }
    LblDesCap = Named(new QLabel(GrpRicerca), "LblDesCap");
    auto* chapter = new QHBoxLayout;
    chapter->addWidget(EdtCap);
    chapter->addWidget(TrCaption(new QLabel(GrpRicerca), QT_TR_NOOP("Art."), t));
    chapter->addWidget(EdtArt);
    chapter->addWidget(LblDesCap, 1);
    g->addWidget(LookUpLink(GrpRicerca, "LkCapInizio", QT_TR_NOOP("Cap."), t), 1, 0);
    // The chapter, article and description share a row of their own across columns 1 to 3, so the
    // short edits don't have to line up with the manager and centre edits underneath.
    g->addLayout(chapter, 1, 1, 1, 3);
    // Manager and centre are each offered twice, as a typed code and as a combo that shows the
    // description and has the code as its key. Both controls stand for one filter value, so code
    // that changes one has to bring the other along.
    EdtResp = CodeEdit(GrpRicerca, "EdtResp", 4);
    LkResp = Combo(GrpRicerca, "LkResp", m_data->DSResponsabili, "CODRESP", {L("DESRESP")});
    EdtCdR = CodeEdit(GrpRicerca, "EdtCdR", 4);
    LkCDR = Combo(GrpRicerca, "LkCDR", m_data->DSCentriResp, "NUMCDR", {L("DESCDR")});
    Row(g, 2, 0, TrCaption(new QLabel(GrpRicerca), QT_TR_NOOP("Responsabile"), t), EdtResp);
    g->addWidget(LkResp, 2, 2, 1, 2);
    Row(g, 3, 0, TrCaption(new QLabel(GrpRicerca), QT_TR_NOOP("C.d.R."), t), EdtCdR);
    g->addWidget(LkCDR, 3, 2, 1, 2);

    // the traditional classification of each side
    GBEntrata = TrCaption(Named(new QGroupBox(GrpRicerca), "GBEntrata"), QT_TR_NOOP("Classificazione"), t);
    // The boxes of both sides are built whichever side is chosen, so changing side is a matter of
    // showing and hiding, and what was typed in the hidden box is not lost by the change itself.
    auto* ge = new QGridLayout(GBEntrata);
    EdtTitE = CodeEdit(GBEntrata, "EdtTitE", 1);
    EdtCatE = CodeEdit(GBEntrata, "EdtCatE", 4);
    EdtRisE = CodeEdit(GBEntrata, "EdtRisE", 4);
    EdtCodVoceE = CodeEdit(GBEntrata, "EdtCodVoceE", 3);
    // The economic items have a separate source per side, DSVociEcE here and DSVociEcS for
    // expenditure, although both use CODVOCE and DESVOCE. A code picked on one side must not be
    // looked up in the other side's list.
    LkVoceE = Combo(GBEntrata, "LkVoceE", m_data->DSVociEcE, "CODVOCE", {L("DESVOCE")});
    Row(ge, 0, 0, TrCaption(new QLabel(GBEntrata), QT_TR_NOOP("Titolo"), t), EdtTitE);
    Row(ge, 1, 0, TrCaption(new QLabel(GBEntrata), QT_TR_NOOP("Categoria"), t), EdtCatE);
    Row(ge, 2, 0, TrCaption(new QLabel(GBEntrata), QT_TR_NOOP("Risorsa"), t), EdtRisE);
    Row(ge, 3, 0, TrCaption(new QLabel(GBEntrata), QT_TR_NOOP("Voce Ec."), t), EdtCodVoceE);
    ge->addWidget(LkVoceE, 3, 2);
    GBSpesa = TrCaption(Named(new QGroupBox(GrpRicerca), "GBSpesa"), QT_TR_NOOP("Classificazione"), t);
    auto* gs = new QGridLayout(GBSpesa);
    EdtTitS = CodeEdit(GBSpesa, "EdtTitS", 1);
    EdtFnzS = CodeEdit(GBSpesa, "EdtFnzS", 2);
    EdtSerS = CodeEdit(GBSpesa, "EdtSerS", 2);
    EdtIntS = CodeEdit(GBSpesa, "EdtIntS", 2);
    EdtCodVoceS = CodeEdit(GBSpesa, "EdtCodVoceS", 3);
    LkVoceS = Combo(GBSpesa, "LkVoceS", m_data->DSVociEcS, "CODVOCE", {L("DESVOCE")});
    Row(gs, 0, 0, TrCaption(new QLabel(GBSpesa), QT_TR_NOOP("Titolo"), t), EdtTitS);
    Row(gs, 1, 0, TrCaption(new QLabel(GBSpesa), QT_TR_NOOP("Funzione"), t), EdtFnzS);
    Row(gs, 2, 0, TrCaption(new QLabel(GBSpesa), QT_TR_NOOP("Servizio"), t), EdtSerS);
    Row(gs, 3, 0, TrCaption(new QLabel(GBSpesa), QT_TR_NOOP("Intervento"), t), EdtIntS);
    Row(gs, 4, 0, TrCaption(new QLabel(GBSpesa), QT_TR_NOOP("Voce Ec."), t), EdtCodVoceS);
    gs->addWidget(LkVoceS, 4, 2);
    // The descriptions are long and the box has no stretching column; the minimum keeps the combos
    // readable when the window is narrow.
    for (controls::TCVDBLookupCombo* c : {LkVoceE, LkVoceS})
        c->setMinimumWidth(180);

    // the harmonised classification of each side
    GBClassE118 = TrCaption(Named(new QGroupBox(GrpRicerca), "GBClassE118"), QT_TR_NOOP("Classificazione D.Lgs. 118/2011"), t);
    // The harmonised codes differ from the traditional ones in levels and lengths even where the
    // caption is the same: Categoria takes 2 digits here and 4 in GBEntrata. Revenue has three
    // levels, expenditure four.
    auto* he = new QGridLayout(GBClassE118);
    EdtTitoloE118 = CodeEdit(GBClassE118, "EdtTitoloE118", 1);
    EdtTipologia118 = CodeEdit(GBClassE118, "EdtTipologia118", 4);
    EdtCategoria118 = CodeEdit(GBClassE118, "EdtCategoria118", 2);
    Row(he, 0, 0, TrCaption(new QLabel(GBClassE118), QT_TR_NOOP("Titolo"), t), EdtTitoloE118);
    Row(he, 1, 0, TrCaption(new QLabel(GBClassE118), QT_TR_NOOP("Tipologia"), t), EdtTipologia118);
    Row(he, 2, 0, TrCaption(new QLabel(GBClassE118), QT_TR_NOOP("Categoria"), t), EdtCategoria118);
    GBClassS118 = TrCaption(Named(new QGroupBox(GrpRicerca), "GBClassS118"), QT_TR_NOOP("Classificazione D.Lgs. 118/2011"), t);
    auto* hs = new QGridLayout(GBClassS118);
    EdtMissione118 = CodeEdit(GBClassS118, "EdtMissione118", 2);
    EdtProgramma118 = CodeEdit(GBClassS118, "EdtProgramma118", 2);
    EdtTitoloS118 = CodeEdit(GBClassS118, "EdtTitoloS118", 1);
    EdtMacroaggregato118 = CodeEdit(GBClassS118, "EdtMacroaggregato118", 2);
    Row(hs, 0, 0, TrCaption(new QLabel(GBClassS118), QT_TR_NOOP("Missione"), t), EdtMissione118);
    Row(hs, 1, 0, TrCaption(new QLabel(GBClassS118), QT_TR_NOOP("Programma"), t), EdtProgramma118);
    Row(hs, 2, 0, TrCaption(new QLabel(GBClassS118), QT_TR_NOOP("Titolo"), t), EdtTitoloS118);
    Row(hs, 3, 0, TrCaption(new QLabel(GBClassS118), QT_TR_NOOP("Macroaggregato"), t), EdtMacroaggregato118);
    // Both sides' boxes are put in the same cells, traditional in column 4 and harmonised in
    // column 5. One side must be hidden at a time, or the boxes are drawn over each other. They
    // span rows 1 to 4 while the left part stops at row 3, so their extra height falls into row 4
    // and does not spread the other filters apart.
    g->addWidget(GBEntrata, 1, 4, 4, 1);
    g->addWidget(GBSpesa, 1, 4, 4, 1);
    g->addWidget(GBClassE118, 1, 5, 4, 1);
    g->addWidget(GBClassS118, 1, 5, 4, 1);
    // Column 3 takes the spare width. It carries the end of the chapter description and of the two
    // combos, which profit from it; the code edits have a maximum width and would not.
    g->setColumnStretch(3, 1);
}

// Builds one of the four chapter sheets and, as a side effect, sets the grid members that belong
// to it. It must have run for all four pairs of flags before setGridColumns uses those pointers.
QWidget* TFormCastelletto::buildChapterSheet(bool revenue, bool competence)
{
    auto* sheet = new QWidget;
    auto* box = new QVBoxLayout(sheet);
    box->setContentsMargins(0, 0, 0, 0);
    // The flags are used as indexes, false being 0 and true 1: names[0][1] is expenditure and
    // competence, "DBGridCapSComp". The assignment further down repeats the same choice, so a
    // change to one must be made in the other.
    const char* names[2][2] = {{"DBGridCapSRes", "DBGridCapSComp"}, {"DBGridCapERes", "DBGridCapEComp"}};
    QStringList totals;
    if (revenue)
        totals = competence ? QStringList {L("STANZIATO"), L("ASSESTATO"), L("ASSESTANNPREC"), L("ASSESTANNPLUR"), L("TOTACC"), L("DISPACC"),
                                           L("TOTFAT"), L("DISPREV"), L("TOTREV"), L("IMPCASSA"), L("ASSESTCASSA")}
                            : QStringList {L("ASSESTANNPLUR"), L("RESACC"), L("DISPREV"), L("TOTREV"), L("IMPCASSA"), L("ASSESTCASSA")};
    else
        totals = competence ? QStringList {L("STANZIATO"), L("ASSESTATO"), L("ASSESTANNPREC"), L("ASSESTANNPLUR"), L("TOTIMP"), L("DISPIMP"),
                                           L("TOTFAT"), L("TOTLIQ"), L("DISPLIQ"), L("TOTMAND"), L("DISPMAND"), L("IMPCASSA"), L("ASSESTCASSA")}
                            : QStringList {L("ASSESTANNPLUR"), L("RESIMP"), L("TOTLIQ"), L("DISPLIQ"), L("TOTMAND"), L("DISPMAND"), L("IMPCASSA"),
                                           L("ASSESTCASSA")};
    // The names in `totals` do double duty: the footer looks for a column of that name in the
    // totals row and for a grid column of that name to stand under. They must match the fields of
    // the query and those in setGridColumns.
    controls::TCVwwDBGrid* g = grid(sheet, names[revenue][competence], totals);
    // The same two flags pick the data source, so name, totals, source and member agree by
    // construction. Example: revenue = true, competence = false gives DBGridCapERes, six totals
    // starting with ASSESTANNPLUR, and ChapterSource(true, false).
    g->SetDataSource(m_data->ChapterSource(revenue, competence));
    AddGrid(box, g, Footer(g));
    (revenue ? (competence ? DBGridCapEComp : DBGridCapERes) : (competence ? DBGridCapSComp : DBGridCapSRes)) = g;
    // The two residual sheets have no cost centre grid, so there is one such grid per side and
    // none to look for in the residual view. It has no totals, hence the null footer; stretch 0
    // and the limit of 150 pixels leave the spare height to the chapters.
    if (competence) {
        // the chapter's share on cost centres
        controls::TCVwwDBGrid* centres = grid(sheet, revenue ? "DBGridCdcEComp" : "DBGridCdcSComp", {});
        centres->SetDataSource(revenue ? m_data->DSCDCCapE : m_data->DSCDCCapS);
        AddGrid(box, centres, nullptr, 0);
        centres->setMaximumHeight(150);
        (revenue ? DBGridCdcEComp : DBGridCdcSComp) = centres;
    }
    // The sheet is returned without a parent. The caller must add it to a stack, which then owns
    // it; until then nothing would free it.
    return sheet;
}

// Creates every control once and leaves the form on its empty page; no query is opened here. The
// order matters in places: buildFilters creates GrpRicerca before it is laid out, grids exist
// before they are coloured again or given columns, and setGridColumns comes last because it uses
// all the grid pointers. m_data must be set, as its sources are bound along the way.
void TFormCastelletto::buildUi()
{
    const TrFunction t = &TFormCastelletto::tr;
    resize(1280, 860);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 0);
    auto* body = new QHBoxLayout;
    outer->addLayout(body, 1);

    // the side bar
    auto* barHost = Named(new QWidget(this), "SideBar");
    barHost->setFixedWidth(210);
    auto* bar = new QVBoxLayout(barHost);
    // The two view buttons can stay pressed, unlike the rest of the bar. Nothing in this layout
    // makes them exclude each other, so the code that loads or clears a view has to set both.
    BtnVisualizzaCompetenza = SideButton(barHost, bar, "BtnVisualizzaCompetenza", QT_TR_NOOP("Visualizza dati competenza"), t, true);
    BtnVisualizzaResiduo = SideButton(barHost, bar, "BtnVisualizzaResiduo", QT_TR_NOOP("Visualizza dati residuo"), t, true);
    BtnNuovaRicerca = SideButton(barHost, bar, "BtnNuovaRicerca", QT_TR_NOOP("Nuova Ricerca"), t);
    bar->addSpacing(16);
    BtnStampa = SideButton(barHost, bar, "BtnStampa", QT_TR_NOOP("Stampa"), t);
    BtnStampa->setEnabled(false);
    BtnRefresh = SideButton(barHost, bar, "BtnRefresh", QT_TR_NOOP("Aggiorna"), t);
    bar->addStretch(1);
    BtnAiuto = SideButton(barHost, bar, "BtnAiuto", QT_TR_NOOP("Aiuto"), t);
    BtnEsci = SideButton(barHost, bar, "BtnEsci", QT_TR_NOOP("Esci"), t);
    body->addWidget(barHost);

    auto* main = new QVBoxLayout;
    body->addLayout(main, 1);
    buildFilters(this);
    main->addWidget(GrpRicerca);
    LblCompRes = Named(new QLabel(this), "LblCompRes");
    // The font is copied from the label and raised by two points, so the heading keeps its
    // proportion to whatever font the application uses.
    QFont bold = LblCompRes->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    LblCompRes->setFont(bold);
    // The label starts hidden because no view is loaded yet. The text here is a starting value: in
    // the residual view it becomes a date, as retranslateUi shows.
    LblCompRes->setText(tr("competenza"));
    LblCompRes->hide();
    main->addWidget(LblCompRes);

    // There are two levels of stack. The outer one switches between the empty panel and the
    // results; WizardPages inside it switches between expenditure and revenue. Showing results
    // therefore takes both choices, the side in the inner stack and WizardPages in the outer.
    auto* pagesHost = new QStackedWidget(this);
    PnlEmpty = Named(new QWidget(pagesHost), "PnlEmpty");
    WizardPages = Named(new QStackedWidget(pagesHost), "WizardPages");
    pagesHost->addWidget(PnlEmpty);
    pagesHost->addWidget(WizardPages);
    main->addWidget(pagesHost, 1);
    connect(WizardPages, &QStackedWidget::currentChanged, pagesHost, [] {});

    // --- expenditure
    TSSpesa = Named(new QWidget(WizardPages), "TSSpesa");
    auto* sBox = new QVBoxLayout(TSSpesa);
    sBox->setContentsMargins(0, 0, 0, 0);
    PCSpesa = Named(new QTabWidget(TSSpesa), "PCSpesa");
    sBox->addWidget(PCSpesa);
    TSCapitoliS = Named(new QWidget(PCSpesa), "TSCapitoliS");
    auto* capS = new QVBoxLayout(TSCapitoliS);
    // Competence is added first and residual second, here and in SheetsE, ImpSheets and AccSheets.
    // Keeping the four stacks in the same order lets one index, 0 or 1, mean the same view in each
    // of them.
    SheetsS = new QStackedWidget(TSCapitoliS);
    TSTotaliSComp = Named(buildChapterSheet(false, true), "TSTotaliSComp");
    TSTotaliSRes = Named(buildChapterSheet(false, false), "TSTotaliSRes");
    SheetsS->addWidget(TSTotaliSComp);
    SheetsS->addWidget(TSTotaliSRes);
    capS->addWidget(SheetsS, 1);
    LblPanelS = Named(new QLabel(TSCapitoliS), "LblPanelS");
    TabClassS = Named(new QTabWidget(TSCapitoliS), "TabClassS");
    // The two labels are made without a parent; addTab hands them to the tab widget, which frees
    // them. Their order counts: retranslateUi renames these tabs by position, 0 for Ueb and 1 for
    // Ueb118.
    LblUebS = Named(new QLabel, "LblUebS");
    LblUeb118S = Named(new QLabel, "LblUeb118S");
    TabClassS->addTab(LblUebS, tr("Ueb"));
    TabClassS->addTab(LblUeb118S, tr("Ueb118"));
    TabClassS->setMaximumHeight(120);
    capS->addWidget(LblPanelS);
    capS->addWidget(TabClassS);
    // Tab titles are set with plain tr and are not registered through TrCaption, so a language
    // change reaches them only through the explicit calls in retranslateUi. A new tab needs a line
    // there too.
    PCSpesa->addTab(TSCapitoliS, tr("Capitoli"));

    TSImpegni = Named(new QWidget(PCSpesa), "TSImpegni");
    auto* imp = new QVBoxLayout(TSImpegni);
    GBRicercaImp = TrCaption(Named(new QGroupBox(TSImpegni), "GBRicercaImp"),
                             QT_TR_NOOP("Ricerca - Inserire il dato da ricercare e premere il tasto \"Applica Ricerca\""), t);
    // The caption and edit pairs fill columns 0 to 5 on two rows. The creditor frame takes columns
    // 6 to 8 of row 0, and the two buttons stand under it in columns 6 and 7 of row 1.
    auto* ri = new QGridLayout(GBRicercaImp);
    EdtEserImpFlt = CodeEdit(GBRicercaImp, "EdtEserImpFlt", 4);
    EdtNumImpFlt = CodeEdit(GBRicercaImp, "EdtNumImpFlt", 9);
    EdtDataImpFlt = DateEdit(GBRicercaImp, "EdtDataImpFlt");
    EdtNumAttoImpFlt = CodeEdit(GBRicercaImp, "EdtNumAttoImpFlt", 9);
    EdtTipoAttoImpFlt = CodeEdit(GBRicercaImp, "EdtTipoAttoImpFlt", 9);
    EdtDataAttoImpFlt = DateEdit(GBRicercaImp, "EdtDataAttoImpFlt");
    FramCredDeb1 = SubjectSearch(GBRicercaImp, "FramCredDeb1");
    EdtCredImpFlt = FramCredDeb1->EdtIdCredDeb;
    Row(ri, 0, 0, TrCaption(new QLabel(GBRicercaImp), QT_TR_NOOP("Esercizio"), t), EdtEserImpFlt);
    Row(ri, 0, 2, TrCaption(new QLabel(GBRicercaImp), QT_TR_NOOP("Numero"), t), EdtNumImpFlt);
    Row(ri, 0, 4, TrCaption(new QLabel(GBRicercaImp), QT_TR_NOOP("Data"), t), EdtDataImpFlt);
    ri->addWidget(FramCredDeb1, 0, 6, 1, 3);
    Row(ri, 1, 0, TrCaption(new QLabel(GBRicercaImp), QT_TR_NOOP("N. Atto"), t), EdtNumAttoImpFlt);
    Row(ri, 1, 2, TrCaption(new QLabel(GBRicercaImp), QT_TR_NOOP("Tipo Atto"), t), EdtTipoAttoImpFlt);
    Row(ri, 1, 4, TrCaption(new QLabel(GBRicercaImp), QT_TR_NOOP("Data Atto"), t), EdtDataAttoImpFlt);
    BtnApplicaRicercaImp = TrCaption(Named(new QPushButton(GBRicercaImp), "BtnApplicaRicercaImp"), QT_TR_NOOP("Applica Ricerca"), t);
    BtnViewAllImp = TrCaption(Named(new QToolButton(GBRicercaImp), "BtnViewAllImp"), QT_TR_NOOP("Visualizza tutti"), t);
    // The button is a toggle: pressed means the whole list, released the rows linked to the
    // current record. The other "Visualizza tutti" buttons are checkable for the same reason.
    BtnViewAllImp->setCheckable(true);
    ri->addWidget(BtnApplicaRicercaImp, 1, 6);
    ri->addWidget(BtnViewAllImp, 1, 7);
    imp->addWidget(GBRicercaImp);
    ImpSheets = new QStackedWidget(TSImpegni);
    // Shared by the four movement grids, those of the revenue side included. The residual grids
    // add RESIDUO, so their footers carry four figures where the competence ones carry three.
    const QStringList movementTotals {L("IMPINI"), L("IMPVAR"), L("IMPRES")};
    // The first pass builds the competence sheet, the second the residual one; this order gives
    // them indexes 0 and 1 in ImpSheets. MovementSource receives false for expenditure, and the
    // revenue loop further down passes true.
    for (bool competence : {true, false}) {
        auto* sheet = new QWidget(ImpSheets);
        auto* b = new QVBoxLayout(sheet);
        b->setContentsMargins(0, 0, 0, 0);
        controls::TCVwwDBGrid* g = grid(sheet, competence ? "DBGridImpComp" : "DBGridImpRes",
                                        competence ? movementTotals : movementTotals + QStringList {L("RESIDUO")});
        g->SetDataSource(m_data->MovementSource(false, competence));
        AddGrid(b, g, Footer(g));
        ImpSheets->addWidget(sheet);
        (competence ? DBGridImpComp : DBGridImpRes) = g;
    }
    // The commitments and their details both have stretch 2 and so share the height equally, while
    // the invoice grid below is held to 110 pixels. The pages for liquidations and payment orders
    // follow the same proportions.
    imp->addWidget(ImpSheets, 2);
    DBGridDettImp = grid(TSImpegni, "DBGridDettImp", {L("IMPEGNATO"), L("DISPLIQ"), L("DISPMAND")});
    DBGridDettImp->SetDataSource(m_data->DSDettImp);
    AddGrid(imp, DBGridDettImp, Footer(DBGridDettImp), 2);
    // No source is set on this grid here: the five invoice grids share one and receive it together
    // at the end of the layout.
    DBGridFatImp = grid(TSImpegni, "DBGridFatImp", {});
    DBGridFatImp->setMaximumHeight(110);
    imp->addWidget(DBGridFatImp);
    PCSpesa->addTab(TSImpegni, tr("Impegni"));

    TSLiquidazioni = Named(new QWidget(PCSpesa), "TSLiquidazioni");
    auto* liq = new QVBoxLayout(TSLiquidazioni);
    // The box repeats the commitment the user came from, since its grid is on another tab. The
    // label alone is kept in a member, because its text changes with the record while the box does
    // not.
    auto* gbImp = TrCaption(Named(new QGroupBox(TSLiquidazioni), "GBDatiImpegno"), QT_TR_NOOP(" Dati della impegno"), t);
    LblDatiImpegno = Named(new QLabel(gbImp), "LblDatiImpegno");
    (new QHBoxLayout(gbImp))->addWidget(LblDatiImpegno);
    liq->addWidget(gbImp);
    BtnViewAllLiq = TrCaption(Named(new QToolButton(TSLiquidazioni), "BtnViewAllLiq"), QT_TR_NOOP("Visualizza tutti"), t);
    BtnViewAllLiq->setCheckable(true);
    // Aligned left, the button keeps its natural size; without the alignment the layout would give
    // it the full width of the page.
    liq->addWidget(BtnViewAllLiq, 0, Qt::AlignLeft);
    // From liquidations on there is one grid for both views, with no competence and residual pair
    // as for commitments. What it lists depends on the record it is linked to, so there is no
    // sheet to switch.
    DBGridLiq = grid(TSLiquidazioni, "DBGridLiq", {L("IMPINI")});
    DBGridLiq->SetDataSource(m_data->DSLiquidazioni);
    AddGrid(liq, DBGridLiq, Footer(DBGridLiq), 2);
    DBGridDettLiq = grid(TSLiquidazioni, "DBGridDettLiq", {L("IMPINI"), L("DISPMAND")});
    DBGridDettLiq->SetDataSource(m_data->DSDettLiq);
    AddGrid(liq, DBGridDettLiq, Footer(DBGridDettLiq), 2);
    DBGridFatLiq = grid(TSLiquidazioni, "DBGridFatLiq", {});
    DBGridFatLiq->setMaximumHeight(110);
    liq->addWidget(DBGridFatLiq);
    PCSpesa->addTab(TSLiquidazioni, tr("Liquidazioni Collegate"));

    TSMandati = Named(new QWidget(PCSpesa), "TSMandati");
    auto* man = new QVBoxLayout(TSMandati);
    auto* gbLiq = TrCaption(Named(new QGroupBox(TSMandati), "GBDatiLiquidazione"), QT_TR_NOOP(" Dati della liquidazione"), t);
    LblDatiLiquidazione = Named(new QLabel(gbLiq), "LblDatiLiquidazione");
    (new QHBoxLayout(gbLiq))->addWidget(LblDatiLiquidazione);
    man->addWidget(gbLiq);
    BtnViewAllMand = TrCaption(Named(new QToolButton(TSMandati), "BtnViewAllMand"), QT_TR_NOOP("Visualizza tutti"), t);
    BtnViewAllMand->setCheckable(true);
    man->addWidget(BtnViewAllMand, 0, Qt::AlignLeft);
    DBGridMand = grid(TSMandati, "DBGridMand", {L("IMPINI")});
    DBGridMand->SetDataSource(m_data->DSMandati);
    // The second call is needed because grid() has already coloured this grid with false; it must
    // come after it to take effect. The collection orders get the same treatment, while
    // liquidations keep the default.
    movements::form::ColourMovementGrid(DBGridMand, true);
    AddGrid(man, DBGridMand, Footer(DBGridMand), 2);
    DBGridDettMand = grid(TSMandati, "DBGridDettMand", {L("IMPDETTMAND"), L("TOTMAND"), L("DISPMAND")});
    DBGridDettMand->SetDataSource(m_data->DSDettMan);
    AddGrid(man, DBGridDettMand, Footer(DBGridDettMand), 2);
    DBGridFatMand = grid(TSMandati, "DBGridFatMand", {});
    DBGridFatMand->setMaximumHeight(110);
    man->addWidget(DBGridFatMand);
    PCSpesa->addTab(TSMandati, tr("Mandati Collegati"));

    // --- revenue
    TSEntrata = Named(new QWidget(WizardPages), "TSEntrata");
    // The revenue side mirrors the expenditure side with one page fewer: assessments lead directly
    // to collection orders, with no liquidation in between. A change to the layout of one side
    // usually has its twin in the other.
    auto* eBox = new QVBoxLayout(TSEntrata);
    eBox->setContentsMargins(0, 0, 0, 0);
    PCEntrata = Named(new QTabWidget(TSEntrata), "PCEntrata");
    eBox->addWidget(PCEntrata);
    TSCapitoliE = Named(new QWidget(PCEntrata), "TSCapitoliE");
    auto* capE = new QVBoxLayout(TSCapitoliE);
    SheetsE = new QStackedWidget(TSCapitoliE);
    // The name TsTotaliERes, like DbGridAccRes below, is written differently from its siblings.
    // The spelling is also the object name, and findChild compares with case, so renaming one
    // means changing its uses as well.
    TSTotaliEComp = Named(buildChapterSheet(true, true), "TSTotaliEComp");
    TsTotaliERes = Named(buildChapterSheet(true, false), "TsTotaliERes");
    SheetsE->addWidget(TSTotaliEComp);
    SheetsE->addWidget(TsTotaliERes);
    capE->addWidget(SheetsE, 1);
    LblPanelE = Named(new QLabel(TSCapitoliE), "LblPanelE");
    TabClassE = Named(new QTabWidget(TSCapitoliE), "TabClassE");
    LblUebE = Named(new QLabel, "LblUebE");
    LblUeb118E = Named(new QLabel, "LblUeb118E");
    TabClassE->addTab(LblUebE, tr("Ueb"));
    TabClassE->addTab(LblUeb118E, tr("Ueb118"));
    TabClassE->setMaximumHeight(120);
    capE->addWidget(LblPanelE);
    capE->addWidget(TabClassE);
    PCEntrata->addTab(TSCapitoliE, tr("Capitoli"));

    TSAccertamenti = Named(new QWidget(PCEntrata), "TSAccertamenti");
    auto* acc = new QVBoxLayout(TSAccertamenti);
    GBRicercaAcc = TrCaption(Named(new QGroupBox(TSAccertamenti), "GBRicercaAcc"),
                             QT_TR_NOOP("Ricerca - Inserire il dato da ricercare e premere il tasto \"Applica Ricerca\""), t);
    // Same placing as the commitments' search, with the debtor frame in the place of the
    // creditor's. Each side has edits of its own, so a search typed for commitments is not carried
    // over to assessments.
    auto* ra = new QGridLayout(GBRicercaAcc);
    EdtEserAccFlt = CodeEdit(GBRicercaAcc, "EdtEserAccFlt", 4);
    EdtNumAccFlt = CodeEdit(GBRicercaAcc, "EdtNumAccFlt", 9);
    EdtDataAccFlt = DateEdit(GBRicercaAcc, "EdtDataAccFlt");
    EdtNumAttoAccFlt = CodeEdit(GBRicercaAcc, "EdtNumAttoAccFlt", 9);
    EdtTipoAttoAccFlt = CodeEdit(GBRicercaAcc, "EdtTipoAttoAccFlt", 9);
    EdtDataAttoAccFlt = DateEdit(GBRicercaAcc, "EdtDataAttoAccFlt");
    FramCredDeb2 = SubjectSearch(GBRicercaAcc, "FramCredDeb2");
    EdtDebAccFlt = FramCredDeb2->EdtIdCredDeb;
    Row(ra, 0, 0, TrCaption(new QLabel(GBRicercaAcc), QT_TR_NOOP("Esercizio"), t), EdtEserAccFlt);
    Row(ra, 0, 2, TrCaption(new QLabel(GBRicercaAcc), QT_TR_NOOP("Numero"), t), EdtNumAccFlt);
    Row(ra, 0, 4, TrCaption(new QLabel(GBRicercaAcc), QT_TR_NOOP("Data"), t), EdtDataAccFlt);
    ra->addWidget(FramCredDeb2, 0, 6, 1, 3);
    Row(ra, 1, 0, TrCaption(new QLabel(GBRicercaAcc), QT_TR_NOOP("N. Atto"), t), EdtNumAttoAccFlt);
    Row(ra, 1, 2, TrCaption(new QLabel(GBRicercaAcc), QT_TR_NOOP("Tipo Atto"), t), EdtTipoAttoAccFlt);
    Row(ra, 1, 4, TrCaption(new QLabel(GBRicercaAcc), QT_TR_NOOP("Data Atto"), t), EdtDataAttoAccFlt);
    BtnApplicaRicercaAcc = TrCaption(Named(new QPushButton(GBRicercaAcc), "BtnApplicaRicercaAcc"), QT_TR_NOOP("Applica Ricerca"), t);
    BtnViewAllAcc = TrCaption(Named(new QToolButton(GBRicercaAcc), "BtnViewAllAcc"), QT_TR_NOOP("Visualizza tutti"), t);
    BtnViewAllAcc->setCheckable(true);
    ra->addWidget(BtnApplicaRicercaAcc, 1, 6);
    ra->addWidget(BtnViewAllAcc, 1, 7);
    acc->addWidget(GBRicercaAcc);
    AccSheets = new QStackedWidget(TSAccertamenti);
    // As for commitments, competence goes in first. The totals are the same because both sides'
    // movement queries use IMPINI, IMPVAR and IMPRES for their amounts; just the number and date
    // fields differ by side.
    for (bool competence : {true, false}) {
        auto* sheet = new QWidget(AccSheets);
        auto* b = new QVBoxLayout(sheet);
        b->setContentsMargins(0, 0, 0, 0);
        controls::TCVwwDBGrid* g = grid(sheet, competence ? "DBGridAccComp" : "DbGridAccRes",
                                        competence ? movementTotals : movementTotals + QStringList {L("RESIDUO")});
        g->SetDataSource(m_data->MovementSource(true, competence));
        AddGrid(b, g, Footer(g));
        AccSheets->addWidget(sheet);
        (competence ? DBGridAccComp : DbGridAccRes) = g;
    }
    acc->addWidget(AccSheets, 2);
    DBGridDettAcc = grid(TSAccertamenti, "DBGridDettAcc", {L("ACCERTATO"), L("DISPREV")});
    DBGridDettAcc->SetDataSource(m_data->DSDettAcc);
    AddGrid(acc, DBGridDettAcc, Footer(DBGridDettAcc), 2);
    DBGridFatAcc = grid(TSAccertamenti, "DBGridFatAcc", {});
    DBGridFatAcc->setMaximumHeight(110);
    acc->addWidget(DBGridFatAcc);
    PCEntrata->addTab(TSAccertamenti, tr("Accertamenti"));

    TSReversali = Named(new QWidget(PCEntrata), "TSReversali");
    auto* rev = new QVBoxLayout(TSReversali);
    auto* gbAcc = TrCaption(Named(new QGroupBox(TSReversali), "GBDatiAccertamento"), QT_TR_NOOP(" Dati dell'accertamento"), t);
    LblDatiAccertamento = Named(new QLabel(gbAcc), "LblDatiAccertamento");
    (new QHBoxLayout(gbAcc))->addWidget(LblDatiAccertamento);
    rev->addWidget(gbAcc);
    BtnViewAllRev = TrCaption(Named(new QToolButton(TSReversali), "BtnViewAllRev"), QT_TR_NOOP("Visualizza tutti"), t);
    BtnViewAllRev->setCheckable(true);
    rev->addWidget(BtnViewAllRev, 0, Qt::AlignLeft);
    DBGridRev = grid(TSReversali, "DBGridRev", {L("IMPINI")});
    DBGridRev->SetDataSource(m_data->DSReversali);
    // Collection orders are coloured like payment orders, again after grid() has applied the
    // default.
    movements::form::ColourMovementGrid(DBGridRev, true);
    AddGrid(rev, DBGridRev, Footer(DBGridRev), 2);
    DBGridDettRev = grid(TSReversali, "DBGridDettRev", {L("IMPDETTREV"), L("DISPREV")});
    DBGridDettRev->SetDataSource(m_data->DSDettRev);
    AddGrid(rev, DBGridDettRev, Footer(DBGridDettRev), 2);
    DBGridFatRev = grid(TSReversali, "DBGridFatRev", {});
    DBGridFatRev->setMaximumHeight(110);
    rev->addWidget(DBGridFatRev);
    PCEntrata->addTab(TSReversali, tr("Reversali Collegate"));

    // The five grids share one source, so they show the same rows at the same moment: whatever
    // detail the source follows applies to each of them, and it must be changed when the user
    // moves to another page. The new delegate takes the place of the one in use since grid(). A
    // view does not own its delegate, which is why the grid is passed as its parent, to free it.
    for (controls::TCVwwDBGrid* g : {DBGridFatImp, DBGridFatLiq, DBGridFatMand, DBGridFatAcc, DBGridFatRev}) {
        g->SetDataSource(m_data->DSFatFin);
        // the invoice grids keep the plain look
        g->setItemDelegate(new QStyledItemDelegate(g));
    }
    // Expenditure comes first, matching the Spesa button that is checked at the start. The outer
    // stack is then put on the empty panel, so neither side is seen until data is loaded.
    WizardPages->addWidget(TSSpesa);
    WizardPages->addWidget(TSEntrata);
    pagesHost->setCurrentWidget(PnlEmpty);

    // The menu is a single one for all grids and does not know which it was opened on; the grid's
    // handler stores that first. The actions are created with empty text and get their captions
    // from TrCaption, as the buttons do.
    PMExport = Named(new QMenu(this), "PMExport");
    ExpHtml = TrCaption(PMExport->addAction(QString()), QT_TR_NOOP("Html"), t);
    ExpExcel = TrCaption(PMExport->addAction(QString()), QT_TR_NOOP("Excel"), t);
    ExpTesto = TrCaption(PMExport->addAction(QString()), QT_TR_NOOP("Testo"), t);

    StatusBar = Named(new controls::TCVStatusBar(this), "StatusBar");
    // The panels are addressed by position in retranslateUi: 0 shows the rights and 1 the user.
    // Adding a panel before them would send those texts to the wrong place.
    StatusBar->AddPanel(QString(), 200);
    StatusBar->AddPanel(QString(), 250);
    StatusBar->AddPanel();
    outer->addWidget(StatusBar);
    setGridColumns();
}

// Gives each grid its headings and then its columns. Headings are filed under the shared context
// corvan::ColumnTitles and not under this form, so the same heading is translated once for the
// grids that use it. The NOOP macro just marks the literal for extraction; what is passed on is
// the Italian text.
void TFormCastelletto::setGridColumns()
{
    using movements::form::SetColumnTitles;
    // The heading table is matched by field name, so its order is free; what is shown, and in
    // which order, is decided by SetColumns below.
    SetColumnTitles(DBGridCapSComp, {{"UEB118", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Ueb118")}, {"UEB", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "UEB")}, {"CODVOCE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Cod.Voce")}, {"CODGEST", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Cod. Gest.")},
                                     {"CAP", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Cap.")}, {"ART", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Art.")}, {"DESANAGRCAP", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Descr.Anagr.Cap.")},
                                     {"ASSESTANNPREC", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Assest. Ann. Prec.")}, {"ASSESTANNPLUR", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Assest. Ann. Plur.")},
                                     {"STANZIATO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Stanziato")}, {"ASSESTATO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Assestato")}, {"TOTIMP", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Tot. Imp.")},
                                     {"DISPIMP", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Disp. Imp.")}, {"TOTFAT", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Tot. Fat.")}, {"TOTLIQ", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Tot. Liq.")}, {"DISPLIQ", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Disp. Liq")},
                                     {"TOTMAND", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Tot. Mand.")}, {"DISPMAND", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Disp. Mand.")}, {"IMPCASSA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Cassa")},
                                     {"ASSESTCASSA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Assest. Cassa")}, {"FLFONDOPLUR", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "FPV")}, {"FLCOPFPLUR", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Cop.FPV")}});
    // This is the display order. The thirteen fields with a total in buildChapterSheet are all
    // among these columns, which is what gives each footer figure a column to stand under; a
    // column removed here should leave the totals list too.
    DBGridCapSComp->SetColumns({L("UEB118"), L("UEB"), L("CODVOCE"), L("CODGEST"), L("CAP"), L("ART"), L("DESANAGRCAP"), L("ASSESTANNPREC"),
                                L("ASSESTANNPLUR"), L("STANZIATO"), L("ASSESTATO"), L("TOTIMP"), L("DISPIMP"), L("TOTFAT"), L("TOTLIQ"),
                                L("DISPLIQ"), L("TOTMAND"), L("DISPMAND"), L("IMPCASSA"), L("ASSESTCASSA"), L("FLFONDOPLUR"), L("FLCOPFPLUR")});
    // The cost centre grids have the same fields on both sides, so one definition serves the two.
    // There is no residual pair to add.
    for (controls::TCVwwDBGrid* g : {DBGridCdcSComp, DBGridCdcEComp}) {
        SetColumnTitles(g, {{"CODCDC", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Codice")}, {"DESCDC", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Descrizione")},
                            {"IMPSTA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Stanziato")}, {"IMPVARAUM", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Var. Aum.")},
                            {"IMPVARDIM", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Var. Dim.")}});
        g->SetColumns({L("CODCDC"), L("DESCDC"), L("IMPSTA"), L("IMPVARAUM"), L("IMPVARDIM")});
    }
    SetColumnTitles(DBGridCapSRes, {{"ESER", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Eser.")}, {"UEB118", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Ueb118")}, {"UEB", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Ueb")}, {"CODVOCE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Voce")},
                                    {"CODGEST", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Cod. Gest.")}, {"CAP", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Cap.")}, {"ART", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Art.")}, {"DESANAGRCAP", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Des. anagr. cap.")},
                                    {"RESIMP", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Residuo")}, {"TOTLIQ", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Tot. Liq.")}, {"DISPLIQ", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Disp. Liq.")}, {"TOTMAND", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Tot. Mand.")},
                                    {"DISPMAND", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Disp. Mand.")}, {"IMPCASSA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Cassa")}, {"ASSESTCASSA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Assest. Cassa")},
                                    {"FLCOPFPLUR", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Cop.FPV")}});
    // The residual list starts with the year, which the competence list omits because there the
    // year is the one in the filter. Stanziato, Assestato and the commitment totals give way to
    // RESIMP, what remains of the commitments.
    DBGridCapSRes->SetColumns({L("ESER"), L("UEB118"), L("UEB"), L("CODVOCE"), L("CODGEST"), L("CAP"), L("ART"), L("DESANAGRCAP"), L("RESIMP"),
                               L("TOTLIQ"), L("DISPLIQ"), L("TOTMAND"), L("DISPMAND"), L("IMPCASSA"), L("ASSESTCASSA"), L("FLCOPFPLUR")});
    SetColumnTitles(DBGridCapEComp, {{"UEB118", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Ueb118")}, {"UEB", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Ueb")}, {"CODVOCE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Voce")}, {"CODGEST", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Cod. Gest")},
                                     {"CAP", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Cap.")}, {"ART", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Art.")}, {"DESANAGRCAP", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Descr.Anagr.Cap.")},
                                     {"ASSESTANNPREC", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Assest. Ann. Prec.")}, {"ASSESTANNPLUR", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Assest. Ann. Plur.")},
                                     {"STANZIATO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Stanziato")}, {"ASSESTATO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Assestato")}, {"TOTACC", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Tot. Acc.")},
                                     {"DISPACC", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Disp. Acc.")}, {"TOTFAT", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Tot. Fat.")}, {"DISPREV", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Disp. Rev.")}, {"TOTREV", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Tot.Rev.")},
                                     {"IMPCASSA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Cassa")}, {"ASSESTCASSA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Assest. Cassa")}});
    // Compared with expenditure, revenue has assessments and collection orders in place of
    // commitments, liquidations and payment orders, and it lacks the two F.P.V. columns at the
    // end.
    DBGridCapEComp->SetColumns({L("UEB118"), L("UEB"), L("CODVOCE"), L("CODGEST"), L("CAP"), L("ART"), L("DESANAGRCAP"), L("ASSESTANNPREC"),
                                L("ASSESTANNPLUR"), L("STANZIATO"), L("ASSESTATO"), L("TOTACC"), L("DISPACC"), L("TOTFAT"), L("DISPREV"),
                                L("TOTREV"), L("IMPCASSA"), L("ASSESTCASSA")});
    SetColumnTitles(DBGridCapERes, {{"ESER", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Eser.")}, {"UEB118", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Ueb118")}, {"UEB", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Ueb")}, {"CODVOCE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Voce")},
                                    {"CODGEST", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Cod. Gest.")}, {"CAP", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Cap.")}, {"ART", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Art.")}, {"DESANAGRCAP", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Des. anagr. cap.")},
                                    {"RESACC", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Residuo")}, {"DISPREV", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Disp. Rev.")}, {"TOTREV", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Tot. Rev")}, {"IMPCASSA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Cassa")},
                                    {"ASSESTCASSA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Assest. Cassa")}});
    // As in the expenditure residuals, the year leads and a residual amount, here RESACC, replaces
    // the budget figures.
    DBGridCapERes->SetColumns({L("ESER"), L("UEB118"), L("UEB"), L("CODVOCE"), L("CODGEST"), L("CAP"), L("ART"), L("DESANAGRCAP"), L("RESACC"),
                               L("DISPREV"), L("TOTREV"), L("IMPCASSA"), L("ASSESTCASSA")});

    // One pass covers the four movement grids; side and view are worked out from the pointer, so
    // the grids must exist by now. Example: DbGridAccRes is both revenue and residual, so it gets
    // ESER, NUMACC, DTAACC, DESESTESA, OGGETTO, IMPINI, IMPVAR, IMPRES and RESIDUO, with IMPRES
    // headed "Rev. da emettere".
    for (controls::TCVwwDBGrid* g : {DBGridImpComp, DBGridImpRes, DBGridAccComp, DbGridAccRes}) {
        const bool revenue = g == DBGridAccComp || g == DbGridAccRes;
        const bool residual = g == DBGridImpRes || g == DbGridAccRes;
        // The table holds the number and date fields of both sides, and those not in the column
        // list are simply not shown. For IMPRES the macro is written in both branches of the
        // choice: the extraction tool reads literals, so it could not pick up a heading from the
        // condition as a whole.
        SetColumnTitles(g, {{"ESER", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Eser.")}, {"NUMIMP", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Num.")}, {"NUMACC", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Numero")}, {"DTAIMP", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data")}, {"DTAACC", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data")},
                            {"DESESTESA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Atto")}, {"OGGETTO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Oggetto")}, {"IMPINI", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Importo")}, {"IMPVAR", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Var.Appli.")},
                            {"IMPRES", revenue ? QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Rev. da emettere") : QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Mand. da emettere")}, {"RESIDUO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Imp. Residuo")}});
        QStringList cols {L("ESER"), revenue ? L("NUMACC") : L("NUMIMP"), revenue ? L("DTAACC") : L("DTAIMP"), L("DESESTESA"), L("OGGETTO"),
                          L("IMPINI"), L("IMPVAR"), L("IMPRES")};
        // RESIDUO goes with the fourth total the residual grids were given in buildUi; the two
        // must be kept together.
        if (residual)
            cols << L("RESIDUO");
        g->SetColumns(cols);
    }
    SetColumnTitles(DBGridLiq, {{"ESER", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Eser.")}, {"NUMLIQ", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Numero")}, {"DTALIQ", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data")}, {"DESESTESA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Atto")},
                                {"OGGETTO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Oggetto")}, {"IMPINI", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Importo")}});
    DBGridLiq->SetColumns({L("ESER"), L("NUMLIQ"), L("DTALIQ"), L("DESESTESA"), L("OGGETTO"), L("IMPINI")});
    SetColumnTitles(DBGridMand, {{"ESER", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Eser.")}, {"NUMMAND", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Numero")}, {"DTAMAND", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data")}, {"NUMDISTINTA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "N° Distinta")},
                                 {"DTADISTINTA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data Distinta")}, {"OGGETTO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Oggetto")}, {"DESESTESA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Atto")}, {"DTAANN", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data Ann.")},
                                 {"IMPINI", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Importo")}});
    // Payment orders add the number and date of the slip and the date of cancellation to what
    // liquidations show. Collection orders have the same columns, with NUMREV and DTAREV in place
    // of NUMMAND and DTAMAND.
    DBGridMand->SetColumns({L("ESER"), L("NUMMAND"), L("DTAMAND"), L("NUMDISTINTA"), L("DTADISTINTA"), L("OGGETTO"), L("DESESTESA"), L("DTAANN"),
                            L("IMPINI")});
    SetColumnTitles(DBGridRev, {{"ESER", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Eser.")}, {"NUMREV", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Numero")}, {"DTAREV", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data")}, {"NUMDISTINTA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "N° Distinta")},
                                {"DTADISTINTA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Dta.Distinta")}, {"OGGETTO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Oggetto")}, {"DESESTESA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Atto")}, {"DTAANN", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data Ann.")},
                                {"IMPINI", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Importo")}});
    DBGridRev->SetColumns({L("ESER"), L("NUMREV"), L("DTAREV"), L("NUMDISTINTA"), L("DTADISTINTA"), L("OGGETTO"), L("DESESTESA"), L("DTAANN"),
                           L("IMPINI")});
    // The heading "Importo" hides a different field in each detail grid: IMPEGNATO here, IMPINI
    // for liquidations, IMPDETTMAND for payment orders, ACCERTATO for assessments and IMPDETTREV
    // for collection orders. Code that reads the amount must use the grid's own field.
    SetColumnTitles(DBGridDettImp, {{"DTAMOV", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data")}, {"IDCREDDEB", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Cod.Cred.")}, {"DENOMINAZ", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Denominazione Creditore")},
                                    {"DESESTESA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Atto")}, {"OGGETTO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Oggetto")}, {"CODCDC", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "C.d.C.")}, {"DISPLIQ", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Da Liquidare")},
                                    {"DISPMAND", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Da Mandare")}, {"IMPEGNATO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Importo")}, {"CODCIG", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "CIG")}, {"CODCUP", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "CUP")}});
    DBGridDettImp->SetColumns({L("DTAMOV"), L("IDCREDDEB"), L("DENOMINAZ"), L("DESESTESA"), L("OGGETTO"), L("CODCDC"), L("DISPLIQ"), L("DISPMAND"),
                               L("IMPEGNATO"), L("CODCIG"), L("CODCUP")});
    SetColumnTitles(DBGridDettLiq, {{"DTAMOV", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data")}, {"IDCREDDEB", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Cod. Cred.")}, {"DENOMINAZ", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Denominazione Creditore")},
                                    {"DESESTESA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Atto")}, {"OGGETTO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Oggetto")}, {"CODCDC", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "C.d.C.")}, {"IMPINI", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Importo")},
                                    {"DISPMAND", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Da Mandare")}});
    // Liquidation details show no CIG or CUP, while the details of commitments and of payment
    // orders do.
    DBGridDettLiq->SetColumns({L("DTAMOV"), L("IDCREDDEB"), L("DENOMINAZ"), L("DESESTESA"), L("OGGETTO"), L("CODCDC"), L("IMPINI"), L("DISPMAND")});
    SetColumnTitles(DBGridDettMand, {{"DTAMOV", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data")}, {"IDCREDDEB", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Cod. Cred.")}, {"DENOMINAZ", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Denominazione Creditore")},
                                     {"DESESTESA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Atto")}, {"OGGETTO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Oggetto")}, {"CODCDC", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "C.d.C.")}, {"IMPDETTMAND", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Importo")},
                                     {"CODCIG", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "CIG")}, {"CODCUP", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "CUP")}});
    DBGridDettMand->SetColumns({L("DTAMOV"), L("IDCREDDEB"), L("DENOMINAZ"), L("DESESTESA"), L("OGGETTO"), L("CODCDC"), L("IMPDETTMAND"), L("CODCIG"),
                                L("CODCUP")});
    SetColumnTitles(DBGridDettAcc, {{"DTAMOV", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data")}, {"IDCREDDEB", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Cod. Cred.")}, {"DENOMINAZ", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Denominazione")}, {"DESESTESA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Atto")},
                                    {"OGGETTO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Oggetto")}, {"CODCDC", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "C.d.C")}, {"DISPREV", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Da Reversare")}, {"ACCERTATO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Importo")}});
    DBGridDettAcc->SetColumns({L("DTAMOV"), L("IDCREDDEB"), L("DENOMINAZ"), L("DESESTESA"), L("OGGETTO"), L("CODCDC"), L("DISPREV"), L("ACCERTATO")});
    SetColumnTitles(DBGridDettRev, {{"DTAMOV", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data")}, {"IDCREDDEB", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Cod.Cred.")}, {"DENOMINAZ", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Denominazione Debitore")},
                                    {"DESESTESA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Atto")}, {"OGGETTO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Oggetto")}, {"CODCDC", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "C.d.C.")}, {"IMPDETTREV", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Importo")}});
    DBGridDettRev->SetColumns({L("DTAMOV"), L("IDCREDDEB"), L("DENOMINAZ"), L("DESESTESA"), L("OGGETTO"), L("CODCDC"), L("IMPDETTREV")});
    // The invoice grids share their source, so they must share their columns as well; defining
    // them in one loop keeps them from drifting apart.
    for (controls::TCVwwDBGrid* g : {DBGridFatImp, DBGridFatLiq, DBGridFatMand, DBGridFatAcc, DBGridFatRev}) {
        SetColumnTitles(g, {{"ESER", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Esercizio")}, {"NUMFAT", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Num.Fat.")}, {"NUMPROT", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Num. Prot.")}, {"DTAREG", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data Reg.")},
                            {"DTAFAT", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data Fat.")}, {"IMPFATT", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Imp.Fat.")}, {"IMPRIT", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Imp.Rit.")}, {"IMPFIN", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Imp.Fin.")}});
        g->SetColumns({L("ESER"), L("NUMFAT"), L("NUMPROT"), L("DTAREG"), L("DTAFAT"), L("IMPFATT"), L("IMPRIT"), L("IMPFIN")});
    }
}

// Puts the form's text in the current language. Captions registered through TrCaption are handled
// by the first two calls; texts set with plain tr, such as the title, the tabs and the view label,
// are not registered and are set again one by one. It needs the controls of buildUi to exist.
void TFormCastelletto::retranslateUi()
{
    RetranslateCaptions(this);
    RetranslateCaptions(PMExport);
    // A caption given by the caller wins and is shown as received; "Castelletto" is the fallback
    // for an empty one.
    setWindowTitle(FormCaption.isEmpty() ? tr("Castelletto") : FormCaption);
    StatusBar->Panel(1)->setText(table::UserPanelText(FormUser, table::UserBlanks::Two));
    // With no rights to show, panel 0 is left as it is. The user panel above is written in either
    // case.
    if (!FormRights.isEmpty())
        table::ShowRightsPanel(StatusBar->Panel(0), FormRights);
    // Pages are found with indexOf and not by number, so inserting or moving a tab doesn't put a
    // title on the wrong page. The two classification tabs below do use fixed positions, 0 and 1.
    PCSpesa->setTabText(PCSpesa->indexOf(TSCapitoliS), tr("Capitoli"));
    PCSpesa->setTabText(PCSpesa->indexOf(TSImpegni), tr("Impegni"));
    PCSpesa->setTabText(PCSpesa->indexOf(TSLiquidazioni), tr("Liquidazioni Collegate"));
    PCSpesa->setTabText(PCSpesa->indexOf(TSMandati), tr("Mandati Collegati"));
    PCEntrata->setTabText(PCEntrata->indexOf(TSCapitoliE), tr("Capitoli"));
    PCEntrata->setTabText(PCEntrata->indexOf(TSAccertamenti), tr("Accertamenti"));
    PCEntrata->setTabText(PCEntrata->indexOf(TSReversali), tr("Reversali Collegate"));
    for (QTabWidget* tabs : {TabClassS, TabClassE}) {
        tabs->setTabText(0, tr("Ueb"));
        tabs->setTabText(1, tr("Ueb118"));
    }
    // The label is rewritten when a view is loaded or the label is on screen; during a search it
    // stays hidden and its text does not matter. Residuals are those at the close of the year
    // before: with 2024 chosen the text is "dati al 31/12/2023". QString::number is used so that
    // the year gets no thousands separator.
    if (!Searching() || LblCompRes->isVisible())
        LblCompRes->setText(m_competence ? tr("competenza") : tr("dati al 31/12/") + QString::number(DBLKEser->LookupValue().toInt() - 1));
    // The panels mix captions with data of the current chapter, so they can't be retranslated as
    // fixed captions and are composed again. Both sides are done, so that the hidden one isn't
    // found in the old language when the user switches to it.
    showChapterPanel(false);
    showChapterPanel(true);
}

} // namespace corvan::expenditure
