// The layout of the revenue form: the view face with its trees, search group and grids, the movement
// face with the assessment and collection-order pages, the side bar, the tool row, the menu and the
// status bar; and the captions, set again on a language change.

#include "revenue/FrmGestEntr.h"
#include "core/controls/CommandBar.h"

#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVDBTreeView.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraSession.h"
#include "core/table/DialogHelpers.h"
#include "core/table/Permissions.h"
#include "core/table/RightsPanel.h"
#include "creditors/FramCredDeb.h"
#include "movements/PagePairs.h"
#include "revenue/PanelAccertamento.h"
#include "revenue/PanelReversale.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvan::revenue {

namespace {

// Builds the widgets of the revenue form and keeps its captions in the right language. buildUi
// makes the outer frame and calls buildViewFace and buildSideBar, storing the controls in members
// of the form. buildPages needs the tab control that buildUi made and the data modules, and fills
// that control on its first run; buildMenu makes the menu bar on its own. Fixed captions go
// through TrCaption with a translate function, while captions that depend on mode or state, the
// radio items and the tree headers are set by retranslateUi, which uses these controls directly
// and so has to run after buildUi.
QString L(const char* s) { return QString::fromUtf8(s); }

// the layout pieces of the movement pages (Named, Button, Grid, Panel)
using namespace movements::page;

// The picture of a chapter node: a small square of the tree's own.
QIcon ChapterImage()
{
    QPixmap p(12, 12);
    // A new pixmap starts with undefined contents, so it is filled as transparent before painting;
    // otherwise the strip around the square could show stray pixels.
    p.fill(Qt::transparent);
    QPainter painter(&p);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x00, 0x00, 0x80));
    // The 10 by 10 square starts at 1,1 inside the 12 by 12 pixmap, which leaves one clear pixel
    // on each side.
    painter.drawRoundedRect(1, 1, 10, 10, 3, 3);
    return QIcon(p);
}

// A radio group with a caption of its own, its items set by retranslateUi.
controls::TCVRadioGroup* Radio(QWidget* parent, const char* name, int columns)
{
    // The group is returned with columns but no items. retranslateUi holds the item texts, so a
    // new radio group needs an entry in its table as well, or it stays empty.
    auto* r = Named(new controls::TCVRadioGroup(parent), name);
    r->SetColumns(columns);
    return r;
}

} // namespace

void TFormGestEntr::buildUi()
{
    const TrFunction t = &TFormGestEntr::tr;
    QVBoxLayout* root = newFormLayout();

    auto* row = new QHBoxLayout;
    addLeadingTools(row);
    TrCaption(ModificaReport, QT_TR_NOOP("Modifica Report"), t);
    BtnGenRev = ToolRowButton(this, row, "BtnGenRev", QT_TR_NOOP("Genera Reversale"), t);
    addTrailingTools(row);
    root->addLayout(row);

    auto* body = new QHBoxLayout;
    auto* faces = new QVBoxLayout;
    // The view face and the tab control go into the same column with the same stretch of 1, so
    // they share the height equally while both are visible. The side bar stands beside that column
    // without stretch and keeps its own width.
    PView = buildViewFace();
    faces->addWidget(PView, 1);
    // the two pages come with the data modules they show (buildPages)
    PCAccRev = Named(new QTabWidget(this), "PCAccRev");
    faces->addWidget(PCAccRev, 1);
    body->addLayout(faces, 1);
    body->addWidget(buildSideBar());
    root->addLayout(body, 1);

    StatusBar = table::NewRightsStatusBar(this, {.userWidth = 200});
    root->addWidget(StatusBar);
}

void TFormGestEntr::buildPages()
{
    // PanelAcc doubles as the mark that the pages exist: a second call returns here, so the tabs
    // are not added twice. Both panels take the data modules in their constructors, which is why
    // they cannot be made in buildUi before those modules are there.
    if (PanelAcc)
        return;
    PanelAcc = new TPanelAccertamento(m_data, m_views, PCAccRev);
    PanelRev = new TPanelReversale(m_data, m_views, PCAccRev);
    TSAccertamenti = PanelAcc;
    TSReversali = PanelRev;
    // The tabs are added without text because their captions depend on FormMode. retranslateUi
    // finds them by widget through indexOf, so the order of the two addTab calls can change
    // without mixing up the captions.
    PCAccRev->addTab(TSAccertamenti, QString());
    PCAccRev->addTab(TSReversali, QString());
}

void TFormGestEntr::buildMenu()
{
    const TrFunction t = &TFormGestEntr::tr;
    m_menuBar = new QMenuBar(this);
    // Makes one menu entry: an action without text is added, TrCaption gives it its caption, and
    // the object name is set so that the action can be found by name. The caption passed in is the
    // untranslated source text marked by QT_TR_NOOP, not the result of tr.
    const auto item = [&](QMenu* menu, const char* name, const char* caption) {
        QAction* a = TrCaption(menu->addAction(QString()), caption, t);
        a->setObjectName(L(name));
        return a;
    };
    MenuFile = TrCaption(m_menuBar->addMenu(QString()), QT_TR_NOOP("&File"), t);
    MenuNuovo = TrCaption(MenuFile->addMenu(QString()), QT_TR_NOOP("&Nuovo"), t);
    NewAcc = item(MenuNuovo, "NewAcc", QT_TR_NOOP("&Accertamento"));
    NewRev = item(MenuNuovo, "NewRev", QT_TR_NOOP("&Reversale"));
    NewFatt = item(MenuNuovo, "NewFatt", QT_TR_NOOP("Fattura"));
    NewFatt->setEnabled(false);
    Esc1 = item(MenuFile, "Esc1", QT_TR_NOOP("&Esci"));
    MenuGestione = TrCaption(m_menuBar->addMenu(QString()), QT_TR_NOOP("&Gestione"), t);
    Trova1 = item(MenuGestione, "Trova1", QT_TR_NOOP("&Trova"));
    Inserisci1 = item(MenuGestione, "Inserisci1", QT_TR_NOOP("&Inserisci"));
    Modifica1 = item(MenuGestione, "Modifica1", QT_TR_NOOP("&Modifica"));
    Cancella1 = item(MenuGestione, "Cancella1", QT_TR_NOOP("&Cancella"));
    Abbandona1 = item(MenuGestione, "Abbandona1", QT_TR_NOOP("&Abbandona"));
    Conferma1 = item(MenuGestione, "Conferma1", QT_TR_NOOP("C&onferma"));
    Utilita1 = TrCaption(m_menuBar->addMenu(QString()), QT_TR_NOOP("Utilità"), t);
    GeneraNuovaReversale1 = item(Utilita1, "GeneraNuovaReversale1", QT_TR_NOOP("Genera Nuova Reversale"));
    LoopIns = item(Utilita1, "LoopIns", QT_TR_NOOP("Inserimento ciclico"));
    // A checkable entry keeps its state between clicks, so code can ask LoopIns whether it is on
    // instead of reacting to a single click.
    LoopIns->setCheckable(true);
}

QWidget* TFormGestEntr::buildViewFace()
{
    const TrFunction t = &TFormGestEntr::tr;
    // newListFace has to come first: PView is read on the next line and used as the parent of the
    // splitter. buildUi then stores the returned face in PView again, which is the same widget.
    QVBoxLayout* v = newListFace();
    QWidget* face = PView;
    TrCaption(LblEser, QT_TR_NOOP("Gestione Entrate anno :"), t);
    LTitle->setStyleSheet(L("color: #004080"));

    auto* split = new QSplitter(Qt::Horizontal, face);
    PGGestEntr = Named(new QTabWidget(split), "PGGestEntr");
    buildChapterPages(PGGestEntr, "TSCapitolo", QT_TR_NOOP("Capitolo"), t, "TSResponsabili", nullptr, &TSCapitolo, &TSResponsabili,
                      nullptr);

    auto* right = new QWidget(split);
    auto* rv = new QVBoxLayout(right);
    rv->setContentsMargins(0, 0, 0, 0);
    GroupBox4 = Named(new QGroupBox(right), "GroupBox4");
    {
        QGridLayout* g = buildSearchRows(GroupBox4, "EdtNumFlt", &EdtNumFlt, QT_TR_NOOP("Tipo Atto"), t, "FramCredDebGestEntr",
                                         &FramCredDebGestEntr);
        // assessments: "Tutti" / "Prenotati"; collection orders: cancelled, listed and printed
        RGPrenotati = Radio(GroupBox4, "RGPrenotati", 2);
        // RGPrenotati and RGFlt are both put in row 5, columns 0 to 2. They would lie on top of
        // each other if both were visible, so whoever shows one has to hide the other.
        g->addWidget(RGPrenotati, 5, 0, 1, 3);
        RGFlt = Radio(GroupBox4, "RGFlt", 2);
        g->addWidget(RGFlt, 5, 0, 1, 3);
        RGDistFlt = TrCaption(Radio(GroupBox4, "RGDistFlt", 3), QT_TR_NOOP(" Con distinta "), t);
        g->addWidget(RGDistFlt, 6, 0, 1, 3);
        EdtNumDistFlt = Named(new controls::TCVEdit(GroupBox4), "EdtNumDistFlt");
        // The mask has six digit positions, so a list number of up to six digits can be typed.
        EdtNumDistFlt->SetEditMask(L("999999;0;_"));
        g->addWidget(EdtNumDistFlt, 6, 3);
        RGStampaFlt = TrCaption(Radio(GroupBox4, "RGStampaFlt", 3), QT_TR_NOOP(" Stampate "), t);
        g->addWidget(RGStampaFlt, 7, 0, 1, 3);
        EdtDataStampaFlt = Named(new controls::TCVDBDateTime(GroupBox4), "EdtDataStampaFlt");
        g->addWidget(EdtDataStampaFlt, 7, 3);
        BtnRicerca = Button(GroupBox4, nullptr, "BtnRicerca", QT_TR_NOOP("Applica Ricerca"), t);
        g->addWidget(BtnRicerca, 8, 3);
        BtnViewAll = TrCaption(Named(new QToolButton(GroupBox4), "BtnViewAll"), QT_TR_NOOP("Visualizza tutti"), t);
        BtnViewAll->setCheckable(true);
        g->addWidget(BtnViewAll, 8, 4, 1, 2);
    }
    rv->addWidget(GroupBox4);
    DBGridAcc = Grid(right, "DBGridAcc");
    DBGridRev = Grid(right, "DBGridRev");
    addListGrids(rv, {DBGridAcc, DBGridRev});
    split->addWidget(PGGestEntr);
    split->addWidget(right);
    // Index 1 is the right pane, because addWidget puts the tab control first and the search and
    // grid pane second. Only that pane has a stretch factor, so extra width goes to the grids and
    // the trees keep theirs.
    split->setStretchFactor(1, 3);
    v->addWidget(split, 1);
    // chapter nodes (level 0) carry their picture
    DBTreePEG->SetNodeImages({ChapterImage()}, [](const controls::TCVDBTreeView::Node& n) { return n.level == 0 ? 0 : -1; });
    return face;
}

QWidget* TFormGestEntr::buildSideBar()
{
    const TrFunction t = &TFormGestEntr::tr;
    // newSideBar has to run before the groups are made, since the lambda below uses MainBar as the
    // parent of its panels.
    newSideBar();
    struct Entry {
        QPushButton** button;
        const char* name;
        const char* caption;
    };
    // Makes one side bar panel with its buttons. The page comes in by reference and each entry
    // carries the address of a button member, so the loop fills the form's own fields: the entry
    // for BtnModifica writes the new button into BtnModifica. The stretch at the end keeps the
    // buttons together at the top of the panel.
    const auto group = [&](QWidget*& page, const char* name, const char* caption, std::initializer_list<Entry> entries) {
        page = Panel(MainBar, name, caption, t);
        auto* l = new QVBoxLayout(page);
        for (const Entry& e : entries)
            *e.button = Button(page, l, e.name, e.caption, t);
        l->addStretch();
    };
    group(MGestione, "MGestione", QT_TR_NOOP("Menù Gestione"),
          {{&BtnInserimento, "BtnInserimento", QT_TR_NOOP("Inserimento")},
           {&BtnModifica, "BtnModifica", QT_TR_NOOP("Modifica")},
           {&btnRicerche, "btnRicerche", QT_TR_NOOP("Ricerche")},
           {&BtnCancella, "BtnCancella", QT_TR_NOOP("Cancella")},
           {&BtnAnnulla, "BtnAnnulla", QT_TR_NOOP("Abbandona")},
           {&BtnPrimaNota, "BtnPrimaNota", QT_TR_NOOP("Prima Nota")}});
    group(MFuncSpec, "MFuncSpec", QT_TR_NOOP("Funzioni Speciali"),
          {{&BtnAnnRev, "BtnAnnRev", QT_TR_NOOP("Annulla Reversale")},
           {&BtnCancellaComp, "BtnCancellaComp", QT_TR_NOOP("Cancella e compatta")},
           {&BtnAnnStampa, "BtnAnnStampa", QT_TR_NOOP("Annulla Stampa")},
           {&BtnCambioCap, "BtnCambioCap", QT_TR_NOOP(" Cambio Capitolo")},
           {&BtnCambioAccertamento, "BtnCambioAccertamento", QT_TR_NOOP(" Cambio Accertamento")}});
    group(MTabelle, "MTabelle", QT_TR_NOOP("Tabelle Collegate"), {{&BtnAnagrDeb, "BtnAnagrDeb", QT_TR_NOOP("Anagr. Debitori")}});
    return MainBar;
}

void TFormGestEntr::retranslateUi()
{
    // retranslateFrame comes first and the texts that depend on mode or state are set after it, so
    // theirs are the ones that remain.
    retranslateFrame(State);
    // the page captions follow the mode: its own movements, and the ones linked to them
    const bool assessments = FormMode == ModeAssessments;
    // The panels are tested because a language change can come before buildPages has run. In the
    // assessments mode the first tab reads "Accertamenti" and the second "Gestione Reversali
    // Collegate"; in the other mode it is the second that has the short name.
    if (PanelAcc)
        PCAccRev->setTabText(PCAccRev->indexOf(TSAccertamenti), assessments ? tr("Accertamenti") : tr("Gestione Accertamenti Collegati"));
    if (PanelRev)
        PCAccRev->setTabText(PCAccRev->indexOf(TSReversali), assessments ? tr("Gestione Reversali Collegate") : tr("Reversali"));
    const struct {
        controls::TCVRadioGroup* group;
        QStringList items;
    } radios[] = {{RGPrenotati, {tr("Tutti"), tr("Prenotati")}},
                  {RGFlt, {tr("Tutte"), tr("Annullate")}},
                  {RGDistFlt, {tr("Tutti"), tr("Sì  N°"), tr("No")}},
                  {RGStampaFlt, {tr("Tutte"), tr("Sì in data"), tr("No")}}};
    for (const auto& r : radios) {
        // The choice is read before the items are replaced and put back afterwards, so a language
        // change does not lose it. A group without a choice gives an index below 0 and starts on
        // item 0, for example "Tutti" for RGPrenotati.
        const int index = r.group->ItemIndex();
        r.group->SetItems(r.items);
        r.group->SetItemIndex(index < 0 ? 0 : index);
    }
    const bool lists = State == QLatin1String("VISTE");
    // The same button carries two captions: in the state "VISTE" it reads "Visualizza", otherwise
    // "Ricerche". A change of State therefore needs this method to run again, not only a change of
    // language.
    btnRicerche->setText(lists ? tr("Visualizza") : tr("Ricerche"));
    DBTreePEG->setHeaderLabels({tr("Esercizio"), tr("U.E.B."), tr("Capitolo"), tr("Articolo"), tr("Descrizione")});
    DBTreeCDR->setHeaderLabels({tr("Codice"), tr("Responsabile")});
    // The button states are worked out only once the form has been shown; before that, a call to
    // retranslateUi just sets texts.
    if (m_shown)
        SetRevenueButtonStates();
}

} // namespace corvan::revenue
