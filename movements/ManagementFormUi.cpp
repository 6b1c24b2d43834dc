// The layout pieces of the two sides' movement forms: the tool row, the list face's year row, chapter
// pages, search rows and grids.

#include "movements/ManagementForm.h"

#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVDBTreeView.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/controls/Captions.h"
#include "creditors/FramCredDeb.h"
#include "movements/PagePairs.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvan::movements::form {

using table::Named;

// Installs the form's outermost layout. buildMenu runs first because m_menuBar is read straight
// after it; Qt then keeps the bar above everything in the layout, outside its margins. A widget
// takes one layout only, so call this once per form.
QVBoxLayout* TManagementForm::newFormLayout()
{
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(2, 2, 2, 2);
    buildMenu();
    root->setMenuBar(m_menuBar);
    return root;
}

// Appends to the current end of the row, so the place of this call among the other add calls
// decides where the buttons stand.
void TManagementForm::addNavigationTools(QHBoxLayout* row)
{
    // QT_TR_NOOP only marks a text for translation; the lookup goes through the tr passed along.
    // It must be the tr of the class whose method holds the literal, since Qt files the text under
    // that class.
    const TrFunction t = &TManagementForm::tr;
    btnRefresh = ToolRowButton(this, row, "btnRefresh", QT_TR_NOOP("Aggiorna"), t);
    row->addSpacing(12);
    btnFirst = ToolRowButton(this, row, "btnFirst", QT_TR_NOOP("|<"), t, QT_TR_NOOP("Primo"));
    btnPrior = ToolRowButton(this, row, "btnPrior", QT_TR_NOOP("<"), t, QT_TR_NOOP("Precedente"));
    btnNext = ToolRowButton(this, row, "btnNext", QT_TR_NOOP(">"), t, QT_TR_NOOP("Successivo"));
    btnLast = ToolRowButton(this, row, "btnLast", QT_TR_NOOP(">|"), t, QT_TR_NOOP("Ultimo"));
    row->addSpacing(12);
}

// Returns PView's layout with the year row already on top, for the caller to fill below it. PView
// has the form as parent but is put in no layout here, so the caller places it.
QVBoxLayout* TMovementManagementForm::newListFace()
{
    PView = Named(new QWidget(this), "PView");
    auto* v = new QVBoxLayout(PView);
    v->setContentsMargins(0, 0, 0, 0);
    v->addLayout(buildYearRow(PView));
    return v;
}

// Has to run before addTrailingTools on the same row; called afterwards, these buttons would land
// to the right of Esci.
void TMovementManagementForm::addLeadingTools(QHBoxLayout* row)
{
    const TrFunction t = &TMovementManagementForm::tr;
    const auto tool = [&](const char* name, const char* caption, const char* hint = nullptr) {
        return ToolRowButton(this, row, name, caption, t, hint);
    };
    btnStampa = tool("btnStampa", QT_TR_NOOP("Stampa"));
    BtnMovimentoPers = tool("BtnMovimentoPers", QT_TR_NOOP("Movimento"));
    {
        // the layout of the movement print
        auto* m = new QMenu(BtnMovimentoPers);
        StampaStd = TrCaption(m->addAction(QString()), QT_TR_NOOP("Stampa standard"), t);
        StampaPers = TrCaption(m->addAction(QString()), QT_TR_NOOP("Stampa personalizzata"), t);
        ModificaReport = m->addAction(QString());
        StampaStd->setCheckable(true);
        StampaPers->setCheckable(true);
        StampaStd->setChecked(true);
        // QToolButton does not take ownership of the menu; it is freed with the button because the
        // button is its parent.
        BtnMovimentoPers->setMenu(m);
        // InstantPopup opens the menu on the press itself and leaves the button's own action
        // untriggered, so the work has to hang on the menu entries.
        BtnMovimentoPers->setPopupMode(QToolButton::InstantPopup);
    }
    addNavigationTools(row);
}

void TMovementManagementForm::addTrailingTools(QHBoxLayout* row)
{
    const TrFunction t = &TMovementManagementForm::tr;
    BtnEC = ToolRowButton(this, row, "BtnEC", QT_TR_NOOP("Economica"), t);
    BtnFiltraPerDettaglio = ToolRowButton(this, row, "BtnFiltraPerDettaglio", QT_TR_NOOP("Filtra"), t,
                                          QT_TR_NOOP("Filtra movimenti per dettaglio"));
    BtnFiltraPerDettaglio->setCheckable(true);
    // The stretch takes the spare width and pushes Aiuto and Esci to the right edge; a tool added
    // later joins them there.
    row->addStretch();
    BtnHelp = ToolRowButton(this, row, "BtnHelp", QT_TR_NOOP("Aiuto"), t);
    btnExit = ToolRowButton(this, row, "btnExit", QT_TR_NOOP("Esci"), t);
}

// The widgets belong to face, but the layout has no owner until the caller adds it to another one,
// as newListFace does.
QHBoxLayout* TMovementManagementForm::buildYearRow(QWidget* face)
{
    const TrFunction t = &TMovementManagementForm::tr;
    auto* top = new QHBoxLayout;
    LblEser = new QLabel(face);
    top->addWidget(LblEser);
    DBLKEser = Named(new controls::TCVDBLookupCombo(face), "DBLKEser");
    DBLKEser->setMinimumContentsLength(6);
    top->addWidget(DBLKEser);
    LTitle = Named(new QLabel(face), "LTitle");
    QFont bold = LTitle->font();
    bold.setBold(true);
    LTitle->setFont(bold);
    top->addWidget(LTitle);
    BtnResidui = TrCaption(Named(new QToolButton(face), "BtnResidui"), QT_TR_NOOP("Gestione Residui"), t);
    BtnResidui->setCheckable(true);
    top->addWidget(BtnResidui);
    top->addStretch();
    return top;
}

// Adds the chapter page, then the responsibles page, and hands both back through chapterPage and
// responsiblesPage, which must not be null. A null panelName means no separate panel: the edits
// sit straight on the page and *panel is not written, so panel may be null then. sideTr translates
// caption, which comes from the caller.
void TMovementManagementForm::buildChapterPages(QTabWidget* tabs, const char* pageName, const char* caption, TrFunction sideTr,
                                                const char* responsiblesName, const char* panelName, QWidget** chapterPage,
                                                QWidget** responsiblesPage, QWidget** panel)
{
    const TrFunction t = &TMovementManagementForm::tr;
    QWidget* page = *chapterPage = page::Page(tabs, pageName, caption, sideTr);
    auto* l = new QVBoxLayout(page);
    // Parent of the entry controls: the page, or the named panel, which lets the whole block be
    // hidden or disabled in one call.
    QWidget* edits = page;
    QGridLayout* g = nullptr;
    if (panelName) {
        edits = *panel = Named(new QWidget(page), panelName);
        g = new QGridLayout(edits);
    } else {
        // The page already has l as its layout and Qt refuses a second one, so this grid starts
        // without a parent and is nested into l further down.
        g = new QGridLayout;
    }
    LCap = LookUpLink(edits, "LCap", QT_TR_NOOP("Capitolo/Articolo"), t);
    EdtCapitolo = Named(new controls::TCVEdit(edits), "EdtCapitolo");
    EdtCapitolo->SetEditMask(QStringLiteral("99999999;0;_"));
    EdtArticolo = Named(new controls::TCVEdit(edits), "EdtArticolo");
    EdtArticolo->SetEditMask(QStringLiteral("999;0;_"));
    SpeedButton2 = page::Button(edits, nullptr, "SpeedButton2", QT_TR_NOOP("Castelletto"), t);
    EdtRespCap = Named(new controls::TCVEdit(edits), "EdtRespCap");
    CbDesResp = Named(new controls::TCVDBLookupCombo(edits), "CbDesResp");
    ChkFiltroCollegati = TrCaption(Named(new QCheckBox(edits), "ChkFiltroCollegati"), QT_TR_NOOP("Visualizza tutti i capitoli"), t);
    g->addWidget(LCap, 0, 0);
    g->addWidget(EdtCapitolo, 0, 1);
    g->addWidget(EdtArticolo, 0, 2);
    g->addWidget(SpeedButton2, 0, 3);
    g->addWidget(TrCaption(new QLabel(edits), QT_TR_NOOP("Responsabile"), t), 1, 0);
    g->addWidget(EdtRespCap, 1, 1);
    g->addWidget(CbDesResp, 1, 2, 1, 2);
    g->addWidget(ChkFiltroCollegati, 2, 0, 1, 4);
    if (panelName)
        l->addWidget(edits);
    else
        l->addLayout(g);
    DBTreePEG = Named(new controls::TCVDBTreeView(page), "DBTreePEG");
    l->addWidget(DBTreePEG, 1);

    QWidget* responsibles = *responsiblesPage = page::Page(tabs, responsiblesName, QT_TR_NOOP("Responsabili"), t);
    auto* rl = new QVBoxLayout(responsibles);
    DBTreeCDR = Named(new controls::TCVDBTreeView(responsibles), "DBTreeCDR");
    rl->addWidget(DBTreeCDR);
}

// Lays out the group as a grid six columns wide in rows 0 to 4 and returns it; a caller adding
// more starts at row 5. number and party are written unchecked, so both must point to a variable.
QGridLayout* TMovementManagementForm::buildSearchRows(QGroupBox* group, const char* numberName, controls::TCVEdit** number,
                                                       const char* typeCaption, TrFunction sideTr, const char* partyName,
                                                       creditors::TFramCredDeb** party)
{
    const TrFunction t = &TMovementManagementForm::tr;
    TrCaption(group, QT_TR_NOOP("Digitare il valore da ricercare e premere \"Applica Ricerca\""), t);
    auto* g = new QGridLayout(group);
    // The tr is a parameter because typeCaption comes from the caller and needs sideTr, while the
    // other captions are literals of this class.
    const auto caption = [&](const char* c, int r, int col, TrFunction tr) { g->addWidget(TrCaption(new QLabel(group), c, tr), r, col); };
    caption(QT_TR_NOOP("N°"), 0, 0, t);
    *number = Named(new controls::TCVEdit(group), numberName);
    (*number)->SetEditMask(QStringLiteral("999999999;1;_"));
    g->addWidget(*number, 0, 1);
    caption(QT_TR_NOOP("Data"), 0, 2, t);
    EdtDataFlt = Named(new controls::TCVDBDateTime(group), "EdtDataFlt");
    g->addWidget(EdtDataFlt, 0, 3);
    caption(QT_TR_NOOP("Importo"), 0, 4, t);
    EdtImporto = Named(new controls::TCVCurrencyEdit(group), "EdtImporto");
    g->addWidget(EdtImporto, 0, 5);
    caption(QT_TR_NOOP("Oggetto"), 1, 0, t);
    EdtNote = Named(new controls::TCVEdit(group), "EdtNote");
    g->addWidget(EdtNote, 1, 1, 1, 5);
    caption(typeCaption, 2, 0, sideTr);
    EdtTipoAtto = Named(new controls::TCVEdit(group), "EdtTipoAtto");
    EdtTipoAtto->SetEditMask(QStringLiteral("999999999;0;_"));
    g->addWidget(EdtTipoAtto, 2, 1);
    CBTipoAtto = Named(new controls::TCVDBLookupCombo(group), "CBTipoAtto");
    g->addWidget(CBTipoAtto, 2, 2, 1, 2);
    caption(QT_TR_NOOP("Atto N°"), 3, 0, t);
    EdtNumAtto = Named(new controls::TCVEdit(group), "EdtNumAtto");
    EdtNumAtto->SetEditMask(QStringLiteral("999999999;0;_"));
    g->addWidget(EdtNumAtto, 3, 1);
    caption(QT_TR_NOOP("del"), 3, 2, t);
    EdtDataAtto = Named(new controls::TCVDBDateTime(group), "EdtDataAtto");
    g->addWidget(EdtDataAtto, 3, 3);
    *party = Named(new creditors::TFramCredDeb(group), partyName);
    g->addWidget(*party, 4, 0, 1, 6);
    return g;
}

// Stacks the grids with equal stretch, so they share the height, and makes the export menu. Call
// it once per form: a further call would make a second PMExport and overwrite the action pointers.
void TMovementManagementForm::addListGrids(QVBoxLayout* into, std::initializer_list<controls::TCVwwDBGrid*> grids)
{
    const TrFunction t = &TMovementManagementForm::tr;
    PMExport = new QMenu(this);
    ExpHtml = TrCaption(PMExport->addAction(QString()), QT_TR_NOOP("Html"), t);
    ExpExcel = TrCaption(PMExport->addAction(QString()), QT_TR_NOOP("Excel"), t);
    ExpTesto = TrCaption(PMExport->addAction(QString()), QT_TR_NOOP("Testo"), t);
    for (controls::TCVwwDBGrid* g : grids) {
        into->addWidget(g, 1);
        // With this policy Qt opens no menu by itself but emits customContextMenuRequested;
        // PMExport has to be popped up in answer to it.
        g->setContextMenuPolicy(Qt::CustomContextMenu);
    }
}

} // namespace corvan::movements::form
