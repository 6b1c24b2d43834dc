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
#include "core/table/Permissions.h"
#include "core/table/RightsPanel.h"
#include "creditors/FramCredDeb.h"
#include "movements/DialogHelpers.h"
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

QString L(const char* s) { return QString::fromUtf8(s); }

using movements::dialogs::Named;
using movements::page::Button;
using movements::page::Grid;
using movements::page::Page;
using movements::page::Panel;

// The picture of a chapter node: a small square of the tree's own.
QIcon ChapterImage()
{
    QPixmap p(12, 12);
    p.fill(Qt::transparent);
    QPainter painter(&p);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x00, 0x00, 0x80));
    painter.drawRoundedRect(1, 1, 10, 10, 3, 3);
    return QIcon(p);
}

// A radio group with a caption of its own, its items set by retranslateUi.
controls::TCVRadioGroup* Radio(QWidget* parent, const char* name, int columns)
{
    auto* r = Named(new controls::TCVRadioGroup(parent), name);
    r->SetColumns(columns);
    return r;
}

} // namespace

void TFormGestEntr::buildUi()
{
    const TrFunction t = &TFormGestEntr::tr;
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(2, 2, 2, 2);
    buildMenu();
    root->setMenuBar(m_menuBar);

    auto* row = new QHBoxLayout;
    const struct {
        QToolButton** button;
        const char* name;
        const char* caption;
        const char* hint;
        bool spaceAfter;
    } tools[] = {
        {&btnStampa, "btnStampa", QT_TR_NOOP("Stampa"), nullptr, false},
        {&BtnMovimentoPers, "BtnMovimentoPers", QT_TR_NOOP("Movimento"), nullptr, false},
        {&btnRefresh, "btnRefresh", QT_TR_NOOP("Aggiorna"), nullptr, true},
        {&btnFirst, "btnFirst", QT_TR_NOOP("|<"), QT_TR_NOOP("Primo"), false},
        {&btnPrior, "btnPrior", QT_TR_NOOP("<"), QT_TR_NOOP("Precedente"), false},
        {&btnNext, "btnNext", QT_TR_NOOP(">"), QT_TR_NOOP("Successivo"), false},
        {&btnLast, "btnLast", QT_TR_NOOP(">|"), QT_TR_NOOP("Ultimo"), true},
        {&BtnGenRev, "BtnGenRev", QT_TR_NOOP("Genera Reversale"), nullptr, false},
        {&BtnEC, "BtnEC", QT_TR_NOOP("Economica"), nullptr, false},
        {&BtnFiltraPerDettaglio, "BtnFiltraPerDettaglio", QT_TR_NOOP("Filtra"), QT_TR_NOOP("Filtra movimenti per dettaglio"), false},
    };
    for (const auto& tool : tools) {
        *tool.button = ToolRowButton(this, row, tool.name, tool.caption, t, tool.hint);
        if (tool.spaceAfter)
            row->addSpacing(12);
    }
    BtnFiltraPerDettaglio->setCheckable(true);
    {
        auto* m = new QMenu(BtnMovimentoPers);
        StampaStd = TrCaption(m->addAction(QString()), QT_TR_NOOP("Stampa standard"), t);
        StampaPers = TrCaption(m->addAction(QString()), QT_TR_NOOP("Stampa personalizzata"), t);
        ModificaReport = TrCaption(m->addAction(QString()), QT_TR_NOOP("Modifica Report"), t);
        StampaStd->setCheckable(true);
        StampaPers->setCheckable(true);
        StampaStd->setChecked(true);
        BtnMovimentoPers->setMenu(m);
        BtnMovimentoPers->setPopupMode(QToolButton::InstantPopup);
    }
    row->addStretch();
    BtnHelp = ToolRowButton(this, row, "BtnHelp", QT_TR_NOOP("Aiuto"), t);
    btnExit = ToolRowButton(this, row, "btnExit", QT_TR_NOOP("Esci"), t);
    root->addLayout(row);

    auto* body = new QHBoxLayout;
    auto* faces = new QVBoxLayout;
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
    if (PanelAcc)
        return;
    PanelAcc = new TPanelAccertamento(m_data, m_views, PCAccRev);
    PanelRev = new TPanelReversale(m_data, m_views, PCAccRev);
    TSAccertamenti = PanelAcc;
    TSReversali = PanelRev;
    PCAccRev->addTab(TSAccertamenti, QString());
    PCAccRev->addTab(TSReversali, QString());
}

void TFormGestEntr::buildMenu()
{
    const TrFunction t = &TFormGestEntr::tr;
    m_menuBar = new QMenuBar(this);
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
    Utilita1 = TrCaption(m_menuBar->addMenu(QString()), QT_TR_NOOP("Utilita'"), t);
    GeneraNuovaReversale1 = item(Utilita1, "GeneraNuovaReversale1", QT_TR_NOOP("Genera Nuova Reversale"));
    LoopIns = item(Utilita1, "LoopIns", QT_TR_NOOP("Inserimento ciclico"));
    LoopIns->setCheckable(true);
}

QWidget* TFormGestEntr::buildViewFace()
{
    const TrFunction t = &TFormGestEntr::tr;
    auto* face = Named(new QWidget(this), "PView");
    auto* v = new QVBoxLayout(face);
    v->setContentsMargins(0, 0, 0, 0);
    auto* top = new QHBoxLayout;
    LblEser = TrCaption(new QLabel(face), QT_TR_NOOP("Gestione Entrate anno :"), t);
    top->addWidget(LblEser);
    DBLKEser = Named(new controls::TCVDBLookupCombo(face), "DBLKEser");
    DBLKEser->setMinimumContentsLength(6);
    top->addWidget(DBLKEser);
    LTitle = Named(new QLabel(face), "LTitle");
    QFont bold = LTitle->font();
    bold.setBold(true);
    LTitle->setFont(bold);
    LTitle->setStyleSheet(L("color: #004080"));
    top->addWidget(LTitle);
    BtnResidui = TrCaption(Named(new QToolButton(face), "BtnResidui"), QT_TR_NOOP("Gestione Residui"), t);
    BtnResidui->setCheckable(true);
    top->addWidget(BtnResidui);
    top->addStretch();
    v->addLayout(top);

    auto* split = new QSplitter(Qt::Horizontal, face);
    PGGestEntr = Named(new QTabWidget(split), "PGGestEntr");
    TSCapitolo = Page(PGGestEntr, "TSCapitolo", QT_TR_NOOP("Capitolo"), t);
    {
        auto* l = new QVBoxLayout(TSCapitolo);
        auto* g = new QGridLayout;
        LCap = LookUpLink(TSCapitolo, "LCap", QT_TR_NOOP("Capitolo/Articolo"), t);
        EdtCapitolo = Named(new controls::TCVEdit(TSCapitolo), "EdtCapitolo");
        EdtCapitolo->SetEditMask(L("99999999;0;_"));
        EdtArticolo = Named(new controls::TCVEdit(TSCapitolo), "EdtArticolo");
        EdtArticolo->SetEditMask(L("999;0;_"));
        SpeedButton2 = Button(TSCapitolo, nullptr, "SpeedButton2", QT_TR_NOOP("Castelletto"), t);
        EdtRespCap = Named(new controls::TCVEdit(TSCapitolo), "EdtRespCap");
        CbDesResp = Named(new controls::TCVDBLookupCombo(TSCapitolo), "CbDesResp");
        ChkFiltroCollegati = TrCaption(Named(new QCheckBox(TSCapitolo), "ChkFiltroCollegati"), QT_TR_NOOP("Visualizza tutti i capitoli"), t);
        g->addWidget(LCap, 0, 0);
        g->addWidget(EdtCapitolo, 0, 1);
        g->addWidget(EdtArticolo, 0, 2);
        g->addWidget(SpeedButton2, 0, 3);
        g->addWidget(TrCaption(new QLabel(TSCapitolo), QT_TR_NOOP("Responsabile"), t), 1, 0);
        g->addWidget(EdtRespCap, 1, 1);
        g->addWidget(CbDesResp, 1, 2, 1, 2);
        g->addWidget(ChkFiltroCollegati, 2, 0, 1, 4);
        l->addLayout(g);
        DBTreePEG = Named(new controls::TCVDBTreeView(TSCapitolo), "DBTreePEG");
        l->addWidget(DBTreePEG, 1);
    }
    TSResponsabili = Page(PGGestEntr, "TSResponsabili", QT_TR_NOOP("Responsabili"), t);
    {
        auto* l = new QVBoxLayout(TSResponsabili);
        DBTreeCDR = Named(new controls::TCVDBTreeView(TSResponsabili), "DBTreeCDR");
        l->addWidget(DBTreeCDR);
    }

    auto* right = new QWidget(split);
    auto* rv = new QVBoxLayout(right);
    rv->setContentsMargins(0, 0, 0, 0);
    GroupBox4 = TrCaption(Named(new QGroupBox(right), "GroupBox4"),
                          QT_TR_NOOP("Digitare il valore da ricercare e premere \"Applica Ricerca\""), t);
    {
        auto* g = new QGridLayout(GroupBox4);
        const auto caption = [&](const char* c, int r, int col) { g->addWidget(TrCaption(new QLabel(GroupBox4), c, t), r, col); };
        caption(QT_TR_NOOP("N°"), 0, 0);
        EdtNumFlt = Named(new controls::TCVEdit(GroupBox4), "EdtNumFlt");
        EdtNumFlt->SetEditMask(L("999999999;1;_"));
        g->addWidget(EdtNumFlt, 0, 1);
        caption(QT_TR_NOOP("Data"), 0, 2);
        EdtDataFlt = Named(new controls::TCVDBDateTime(GroupBox4), "EdtDataFlt");
        g->addWidget(EdtDataFlt, 0, 3);
        caption(QT_TR_NOOP("Importo"), 0, 4);
        EdtImporto = Named(new controls::TCVCurrencyEdit(GroupBox4), "EdtImporto");
        g->addWidget(EdtImporto, 0, 5);
        caption(QT_TR_NOOP("Oggetto"), 1, 0);
        EdtNote = Named(new controls::TCVEdit(GroupBox4), "EdtNote");
        g->addWidget(EdtNote, 1, 1, 1, 5);
        caption(QT_TR_NOOP("Tipo Atto"), 2, 0);
        EdtTipoAtto = Named(new controls::TCVEdit(GroupBox4), "EdtTipoAtto");
        EdtTipoAtto->SetEditMask(L("999999999;0;_"));
        g->addWidget(EdtTipoAtto, 2, 1);
        CBTipoAtto = Named(new controls::TCVDBLookupCombo(GroupBox4), "CBTipoAtto");
        g->addWidget(CBTipoAtto, 2, 2, 1, 2);
        caption(QT_TR_NOOP("Atto N°"), 3, 0);
        EdtNumAtto = Named(new controls::TCVEdit(GroupBox4), "EdtNumAtto");
        EdtNumAtto->SetEditMask(L("999999999;0;_"));
        g->addWidget(EdtNumAtto, 3, 1);
        caption(QT_TR_NOOP("del"), 3, 2);
        EdtDataAtto = Named(new controls::TCVDBDateTime(GroupBox4), "EdtDataAtto");
        g->addWidget(EdtDataAtto, 3, 3);
        FramCredDebGestEntr = Named(new creditors::TFramCredDeb(GroupBox4), "FramCredDebGestEntr");
        g->addWidget(FramCredDebGestEntr, 4, 0, 1, 6);
        // assessments: "Tutti" / "Prenotati"; collection orders: cancelled, listed and printed
        RGPrenotati = Radio(GroupBox4, "RGPrenotati", 2);
        g->addWidget(RGPrenotati, 5, 0, 1, 3);
        RGFlt = Radio(GroupBox4, "RGFlt", 2);
        g->addWidget(RGFlt, 5, 0, 1, 3);
        RGDistFlt = TrCaption(Radio(GroupBox4, "RGDistFlt", 3), QT_TR_NOOP(" Con distinta "), t);
        g->addWidget(RGDistFlt, 6, 0, 1, 3);
        EdtNumDistFlt = Named(new controls::TCVEdit(GroupBox4), "EdtNumDistFlt");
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
    PMExport = new QMenu(this);
    ExpHtml = TrCaption(PMExport->addAction(QString()), QT_TR_NOOP("Html"), t);
    ExpExcel = TrCaption(PMExport->addAction(QString()), QT_TR_NOOP("Excel"), t);
    ExpTesto = TrCaption(PMExport->addAction(QString()), QT_TR_NOOP("Testo"), t);
    for (controls::TCVwwDBGrid* g : {DBGridAcc, DBGridRev}) {
        rv->addWidget(g, 1);
        g->setContextMenuPolicy(Qt::CustomContextMenu);
    }
    split->addWidget(PGGestEntr);
    split->addWidget(right);
    split->setStretchFactor(1, 3);
    v->addWidget(split, 1);
    // chapter nodes (level 0) carry their picture
    DBTreePEG->SetNodeImages({ChapterImage()}, [](const controls::TCVDBTreeView::Node& n) { return n.level == 0 ? 0 : -1; });
    return face;
}

QWidget* TFormGestEntr::buildSideBar()
{
    const TrFunction t = &TFormGestEntr::tr;
    newSideBar();
    struct Entry {
        QPushButton** button;
        const char* name;
        const char* caption;
    };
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
    retranslateFrame(State);
    // the page captions follow the mode: its own movements, and the ones linked to them
    const bool assessments = FormMode == ModeAssessments;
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
        const int index = r.group->ItemIndex();
        r.group->SetItems(r.items);
        r.group->SetItemIndex(index < 0 ? 0 : index);
    }
    const bool lists = State == QLatin1String("VISTE");
    btnRicerche->setText(lists ? tr("Visualizza") : tr("Ricerche"));
    DBTreePEG->setHeaderLabels({tr("Esercizio"), tr("U.E.B."), tr("Capitolo"), tr("Articolo"), tr("Descrizione")});
    DBTreeCDR->setHeaderLabels({tr("Codice"), tr("Responsabile")});
    if (m_shown)
        SetRevenueButtonStates();
}

} // namespace corvan::revenue
