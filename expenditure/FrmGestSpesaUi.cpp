// The layout of the expenditure form: the view face, the three movement pages, the side bar, the
// tool bars, the menu and the status bars; and the captions, set again on a language change.

#include "expenditure/FrmGestSpesa.h"
#include "core/controls/CommandBar.h"

#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVDBTreeView.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/controls/Captions.h"
#include "core/table/Permissions.h"
#include "core/table/RightsPanel.h"
#include "creditors/FramCredDeb.h"
#include "movements/DialogHelpers.h"
#include "movements/PagePairs.h"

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

namespace corvan::expenditure {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

// the layout pieces of the movement pages (Named, Button, Grid, Page, Pairs, Panel)
using namespace movements::page;

// The pictures of the trees and tabs, by index; their drawing is the form's own.
QList<QIcon> TreeImages()
{
    QList<QIcon> icons;
    for (int i = 0; i < 17; ++i) {
        QPixmap p(12, 12);
        p.fill(Qt::transparent);
        QPainter painter(&p);
        const QColor colours[] = {Qt::darkYellow, Qt::darkGray, Qt::gray, Qt::darkBlue, Qt::darkCyan, Qt::darkGreen, Qt::darkMagenta};
        QColor c = colours[i % 7];
        if (i == 13)
            c = Qt::red;
        if (i == 14)
            c = QColor(0xE0, 0x80, 0x00);
        if (i == 15)
            c = QColor(0x80, 0x40, 0xC0);
        if (i == 16)
            c = QColor(0x00, 0xA0, 0x60);
        painter.setBrush(c);
        painter.setPen(Qt::NoPen);
        painter.drawRoundedRect(1, 1, 10, 10, 3, 3);
        icons << QIcon(p);
    }
    return icons;
}

} // namespace

void TFormGestSpesa::buildUi()
{
    const TrFunction t = &TFormGestSpesa::tr;
    QVBoxLayout* root = newFormLayout();

    // tool bars
    auto* tools = new QHBoxLayout;
    auto tool = [&](const char* name, const char* caption, const char* hint = nullptr) {
        return ToolRowButton(this, tools, name, caption, t, hint);
    };
    addLeadingTools(tools);
    TrCaption(ModificaReport, QT_TR_NOOP("Modifica Report"), t);
    {
        // the layout of the purchase-order print: the orders page's own menu
        StampaOrdStd = TrCaption(new QAction(this), QT_TR_NOOP("Stampa standard"), t);
        StampaOrdPers = TrCaption(new QAction(this), QT_TR_NOOP("Stampa personalizzata"), t);
        ModificaReportOrd = TrCaption(new QAction(this), QT_TR_NOOP("Modifica Report"), t);
        for (QAction* a : {StampaOrdPers, StampaOrdStd})
            a->setCheckable(true);
    }
    BtnGenLiq = tool("BtnGenLiq", QT_TR_NOOP("Genera Liquidazione"));
    btnGenMan = tool("btnGenMan", QT_TR_NOOP("Genera Mandato"));
    addTrailingTools(tools);
    root->addLayout(tools);

    auto* body = new QHBoxLayout;
    auto* faces = new QVBoxLayout;
    PView = buildViewFace();
    faces->addWidget(PView, 1);
    PCImpLiqMan = Named(new QTabWidget(this), "PCImpLiqMan");
    TSImpegni = buildCommitmentPage();
    TSLiquidazioni = buildLiquidationPage();
    TSMandati = buildPaymentOrderPage();
    PCImpLiqMan->addTab(TSImpegni, QString());
    PCImpLiqMan->addTab(TSLiquidazioni, QString());
    PCImpLiqMan->addTab(TSMandati, QString());
    faces->addWidget(PCImpLiqMan, 1);
    body->addLayout(faces, 1);
    body->addWidget(buildSideBar());
    root->addLayout(body, 1);

    StatusBar = table::NewRightsStatusBar(this, {.userWidth = 200});
    ImgFlt = Named(new QLabel(this), "ImgFlt");
    ImgFlt->setPixmap(TreeImages().value(13).pixmap(12, 12));
    StatusBar->addPermanentWidget(ImgFlt);
    fcStatusBar = Named(new controls::TCVStatusBar(this), "fcStatusBar");
    fcStatusBar->AddPanel(QString(), 200);
    auto* bars = new QHBoxLayout;
    bars->addWidget(StatusBar, 1);
    bars->addWidget(fcStatusBar);
    root->addLayout(bars);
}

void TFormGestSpesa::buildMenu()
{
    const TrFunction t = &TFormGestSpesa::tr;
    auto* bar = new QMenuBar(this);
    MenuFile = TrCaption(bar->addMenu(QString()), QT_TR_NOOP("&File"), t);
    MenuNuovo = TrCaption(MenuFile->addMenu(QString()), QT_TR_NOOP("&Nuovo"), t);
    NewImp = TrCaption(MenuNuovo->addAction(QString()), QT_TR_NOOP("&Impegno"), t);
    NewLiq = TrCaption(MenuNuovo->addAction(QString()), QT_TR_NOOP("&Liquidazione"), t);
    NewMan = TrCaption(MenuNuovo->addAction(QString()), QT_TR_NOOP("&Mandato"), t);
    NewFatt = TrCaption(MenuNuovo->addAction(QString()), QT_TR_NOOP("Fattura"), t);
    NewFatt->setEnabled(false);
    Esc1 = TrCaption(MenuFile->addAction(QString()), QT_TR_NOOP("&Esci"), t);
    MenuGestione = TrCaption(bar->addMenu(QString()), QT_TR_NOOP("&Gestione"), t);
    Trova1 = TrCaption(MenuGestione->addAction(QString()), QT_TR_NOOP("&Trova"), t);
    Inserisci1 = TrCaption(MenuGestione->addAction(QString()), QT_TR_NOOP("&Inserisci"), t);
    Modifica1 = TrCaption(MenuGestione->addAction(QString()), QT_TR_NOOP("&Modifica"), t);
    Cancella1 = TrCaption(MenuGestione->addAction(QString()), QT_TR_NOOP("&Cancella"), t);
    Abbandona1 = TrCaption(MenuGestione->addAction(QString()), QT_TR_NOOP("&Abbandona"), t);
    Conferma1 = TrCaption(MenuGestione->addAction(QString()), QT_TR_NOOP("C&onferma"), t);
    Visualizzatutti1 = TrCaption(MenuGestione->addAction(QString()), QT_TR_NOOP("&Visualizza tutti"), t);
    Utilita1 = TrCaption(bar->addMenu(QString()), QT_TR_NOOP("Utilita'"), t);
    GeneraLiquidazione1 = TrCaption(Utilita1->addAction(QString()), QT_TR_NOOP("Genera Liquidazione"), t);
    GeneraMandato1 = TrCaption(Utilita1->addAction(QString()), QT_TR_NOOP("Genera Mandato"), t);
    LoopIns = TrCaption(Utilita1->addAction(QString()), QT_TR_NOOP("Inserimento ciclico"), t);
    LoopIns->setCheckable(true);
    for (QAction* a : {NewImp, NewLiq, NewMan, NewFatt, Esc1, Trova1, Inserisci1, Modifica1, Cancella1, Abbandona1, Conferma1,
                       Visualizzatutti1, GeneraLiquidazione1, GeneraMandato1, LoopIns})
        a->setObjectName(a->text().remove(QLatin1Char('&')));
    NewImp->setObjectName(L("NewImp"));
    NewLiq->setObjectName(L("NewLiq"));
    NewMan->setObjectName(L("NewMan"));
    Esc1->setObjectName(L("Esc1"));
    Trova1->setObjectName(L("Trova1"));
    Inserisci1->setObjectName(L("Inserisci1"));
    Modifica1->setObjectName(L("Modifica1"));
    Cancella1->setObjectName(L("Cancella1"));
    Abbandona1->setObjectName(L("Abbandona1"));
    Conferma1->setObjectName(L("Conferma1"));
    Visualizzatutti1->setObjectName(L("Visualizzatutti1"));
    GeneraLiquidazione1->setObjectName(L("GeneraLiquidazione1"));
    GeneraMandato1->setObjectName(L("GeneraMandato1"));
    LoopIns->setObjectName(L("LoopIns"));
    m_menuBar = bar;
}

QWidget* TFormGestSpesa::buildViewFace()
{
    const TrFunction t = &TFormGestSpesa::tr;
    QVBoxLayout* v = newListFace();
    QWidget* face = PView;
    TrCaption(LblEser, QT_TR_NOOP("Gestione Spesa anno :"), t);

    auto* split = new QSplitter(Qt::Horizontal, face);
    PCViste = Named(new QTabWidget(split), "PCViste");
    buildChapterPages(PCViste, "TSCapitoli", QT_TR_NOOP("Capitoli"), t, "TSResp", "Panel21", &TSCapitoli, &TSResp, &Panel21);

    auto* right = new QWidget(split);
    auto* rv = new QVBoxLayout(right);
    rv->setContentsMargins(0, 0, 0, 0);
    GroupBox6 = Named(new QGroupBox(right), "GroupBox6");
    {
        QGridLayout* g =
            buildSearchRows(GroupBox6, "EdtNumImpLiqManFlt", &EdtNumImpLiqManFlt, QT_TR_NOOP("Tipo"), t, "FramCredDeb1", &FramCredDeb1);
        RGFlt = Named(new controls::TCVRadioGroup(GroupBox6), "RGFlt");
        RGFlt->SetColumns(2);
        g->addWidget(RGFlt, 5, 0, 1, 3);
        BtnRicerca = Button(GroupBox6, nullptr, "BtnRicerca", QT_TR_NOOP("Applica Ricerca"), t);
        g->addWidget(BtnRicerca, 5, 3);
        BtnViewAll = Named(new QToolButton(GroupBox6), "BtnViewAll");
        TrCaption(BtnViewAll, QT_TR_NOOP("&Visualizza tutti"), t);
        BtnViewAll->setCheckable(true);
        g->addWidget(BtnViewAll, 5, 4, 1, 2);
    }
    rv->addWidget(GroupBox6);
    DBGridImp = Grid(right, "DBGridImp");
    DBGridLiq = Grid(right, "DBGridLiq");
    DBGridMan = Grid(right, "DBGridMan");
    addListGrids(rv, {DBGridImp, DBGridLiq, DBGridMan});
    split->addWidget(PCViste);
    split->addWidget(right);
    split->setStretchFactor(1, 3);
    v->addWidget(split, 1);

    const QList<QIcon> images = TreeImages();
    DBTreePEG->SetNodeImages(images, [this](const controls::TCVDBTreeView::Node& n) { return ChapterNodeImage(n.level, n.values); });
    return face;
}

QWidget* TFormGestSpesa::buildCommitmentPage()
{
    const TrFunction t = &TFormGestSpesa::tr;
    auto* page = Named(new QWidget(this), "TSImpegni");
    auto* v = new QVBoxLayout(page);
    auto* upper = new QHBoxLayout;
    GBTestImp = Named(new QGroupBox(page), "GBTestImp");
    {
        Pairs p(GBTestImp, t, 3);
        EdtEserImp = p.edit("EdtEserImp", QT_TR_NOOP("Esercizio"));
        EdtNumImp = p.edit("EdtNumImp", QT_TR_NOOP("Numero"));
        EdtDataImp = p.date("EdtDataImp", QT_TR_NOOP("Data"));
        EdtIdAttoImp = p.edit("EdtIdAttoImp", nullptr);
        EdtIdAttoImp->hide();
        EdtIdCapImp = p.edit("EdtIdCapImp", nullptr);
        EdtIdCapImp->hide();
        EdtAttoImp = p.memo("EdtAttoImp", QT_TR_NOOP("Atto"));
        EdtOggettoImp = p.memo("EdtOggettoImp", QT_TR_NOOP("Oggetto"));
        EdtCdrImp = p.combo("EdtCdrImp", QT_TR_NOOP("C.d.R."));
        EdtRespImp = p.combo("EdtRespImp", QT_TR_NOOP("Responsabile"));
        EdtCapImp = p.edit("EdtCapImp", QT_TR_NOOP("Capitolo"));
        EdtArtImp = p.edit("EdtArtImp", QT_TR_NOOP("Articolo"));
        EdtDesArtImp = p.label("EdtDesArtImp", nullptr);
        LResiduo = p.label("LResiduo", nullptr);
        TrCaption(LResiduo, QT_TR_NOOP("Residuo"), t);
        LResiduo->hide();
        EdtImpImp = p.amount("EdtImpImp", QT_TR_NOOP("Importo"));
        EdtImpIns = p.amount("EdtImpIns", QT_TR_NOOP("Variazione"));
        LblCodGestImp = p.label("LblCodGestImp", nullptr);
        TrCaption(LblCodGestImp, QT_TR_NOOP("Cod. Gest. :"), t);
        TrCaption(LblCodGestImp, QT_TR_NOOP("Modifica Codice Gestionale"), t, CaptionRole::ToolTip);
        LblDesCodGestImp = p.label("LblDesCodGestImp", nullptr);
        LContImp = p.label("LContImp", nullptr);
        LblDestLkp = p.label("LblDestLkp", nullptr);
        TrCaption(LblDestLkp, QT_TR_NOOP("Dest.:"), t);
        LDestSpecImp = p.label("LDestSpecImp", nullptr);
        BtnModificaOggettoImp = Button(GBTestImp, nullptr, "BtnModificaOggettoImp", QT_TR_NOOP("..."), t);
        TrCaption(BtnModificaOggettoImp, QT_TR_NOOP("Modifica Oggetto / Atto"), t, CaptionRole::ToolTip);
        BtnStornaTest = Button(GBTestImp, nullptr, "BtnStornaTest", QT_TR_NOOP("Storna"), t);
        TrCaption(BtnStornaTest, QT_TR_NOOP("Variazione Testata dell'Impegno"), t, CaptionRole::ToolTip);
        p.add(nullptr, BtnModificaOggettoImp);
        p.add(nullptr, BtnStornaTest);
    }
    upper->addWidget(GBTestImp, 1);
    CastellettoImp = Named(new QToolBox(page), "CastellettoImp");
    CastellettoImp->setMinimumWidth(300);
    CIBilancioImp = Panel(CastellettoImp, "CIBilancioImp", QT_TR_NOOP("Dati di Bilancio"), t);
    {
        Pairs p(CIBilancioImp, t, 1);
        LblDesCapImp = p.label("LblDesCapImp", nullptr);
        LUEBImp = p.label("LUEBImp", QT_TR_NOOP("U.E.B."));
        LTITImp = p.label("LTITImp", QT_TR_NOOP("Titolo"));
        LFnzImp = p.label("LFnzImp", QT_TR_NOOP("Funzione"));
        LSerImp = p.label("LSerImp", QT_TR_NOOP("Servizio"));
        LIntImp = p.label("LIntImp", QT_TR_NOOP("Intervento"));
        LVEImp = p.label("LVEImp", QT_TR_NOOP("Voce Econ."));
    }
    CI118Imp = Panel(CastellettoImp, "CI118Imp", QT_TR_NOOP("Dati di Bilancio D.lgs 118"), t);
    {
        Pairs p(CI118Imp, t, 1);
        lUEB118 = p.label("lUEB118", QT_TR_NOOP("U.E.B. 118"));
        lMiss = p.label("lMiss", QT_TR_NOOP("Missione"));
        lProgr = p.label("lProgr", QT_TR_NOOP("Programma"));
        lTit118 = p.label("lTit118", QT_TR_NOOP("Titolo"));
        lMacraggr = p.label("lMacraggr", QT_TR_NOOP("Macroaggr"));
        lCodPFin = p.label("lCodPFin", QT_TR_NOOP("cod. P. Fin."));
        lDesPFin = p.label("lDesPFin", nullptr);
        lCopFPV = p.label("lCopFPV", QT_TR_NOOP("Coperto da F.P.V."));
        lFPV = p.label("lFPV", QT_TR_NOOP("F.P.V."));
        EdtAssestCassa = p.amount("EdtAssestCassa", QT_TR_NOOP("Assestato di Cassa"));
    }
    CICapImp = Panel(CastellettoImp, "CICapImp", QT_TR_NOOP("Totali sul Capitolo di P.E.G."), t);
    {
        Pairs p(CICapImp, t, 1);
        EdtStanziatoImp = p.amount("EdtStanziatoImp", QT_TR_NOOP("Stanziato"));
        EdtVarAumImp = p.amount("EdtVarAumImp", QT_TR_NOOP("Var. Aumento"));
        EdtVarDimImp = p.amount("EdtVarDimImp", QT_TR_NOOP("Var. Diminuzione"));
        EdtStanzAtt = p.amount("EdtStanzAtt", QT_TR_NOOP("Stanz. Attuale"));
        EdtTotImp = p.amount("EdtTotImp", QT_TR_NOOP("Tot. già impegnato"));
        EdtDisImp = p.amount("EdtDisImp", QT_TR_NOOP("Disp. ad impegnare"));
    }
    CITotImp = Panel(CastellettoImp, "CITotImp", QT_TR_NOOP("Totali sull' impegno corrente"), t);
    {
        Pairs p(CITotImp, t, 1);
        LImpIniImp = p.label("LImpIniImp", QT_TR_NOOP("Imp. attuale"));
        LTotImpImp = p.label("LTotImpImp", QT_TR_NOOP("Tot. impegni imputati"));
        LblBecImp = Named(new QLabel(CITotImp), "LblBecImp");
        TrCaption(LblBecImp, QT_TR_NOOP("Tot. Buoni Ec. Imputati ------"), t);
        LTotBec = Named(new QLabel(CITotImp), "LTotBec");
        p.add(nullptr, LblBecImp);
        p.add(nullptr, LTotBec);
        LTotImpStorni = p.label("LTotImpStorni", QT_TR_NOOP("Tot. Variazioni"));
        LTotImpDis = p.label("LTotImpDis", QT_TR_NOOP("Disponibilita' impegno"));
        LTotImpEm = p.label("LTotImpEm", QT_TR_NOOP("Tot. mandati emessi"));
        LTotImpDaEm = p.label("LTotImpDaEm", QT_TR_NOOP("Tot. mand. da emettere"));
    }
    CIDest = Panel(CastellettoImp, "CIDest", QT_TR_NOOP("Totali Spese Vincolate"), t);
    {
        Pairs p(CIDest, t, 1);
        LDesDestUso = p.label("LDesDestUso", nullptr);
        LDestUsoCap = p.label("LDestUsoCap", nullptr);
        LTotCapVinc = p.label("LTotCapVinc", QT_TR_NOOP("Totale destinato su capitolo"));
        LTotAccVinc = p.label("LTotAccVinc", QT_TR_NOOP("su accertamenti"));
        LTotRevVinc = p.label("LTotRevVinc", QT_TR_NOOP("su reversali"));
        LTotImpVinc = p.label("LTotImpVinc", QT_TR_NOOP("su impegni"));
        LTotManVinc = p.label("LTotManVinc", QT_TR_NOOP("su mandati"));
    }
    CastellettoCdC = Panel(CastellettoImp, "CastellettoCdC", QT_TR_NOOP("Centro di Costo"), t);
    {
        Pairs p(CastellettoCdC, t, 1);
        LblAssCdc = p.label("LblAssCdc", QT_TR_NOOP("Totale Assestato"));
        LblImpCdC = p.label("LblImpCdC", QT_TR_NOOP("Totale Impegnato"));
        LblDispImpCdc = p.label("LblDispImpCdc", QT_TR_NOOP("Disponibilità ad Impegnare"));
    }
    upper->addWidget(CastellettoImp);
    v->addLayout(upper);

    auto* lower = new QSplitter(Qt::Horizontal, page);
    DbTreeCredImp = Named(new controls::TCVDBTreeView(lower), "DbTreeCredImp");
    PCDettagliImp = Named(new QTabWidget(lower), "PCDettagliImp");
    {
        movements::page::DetailTab d(PCDettagliImp, "TSImputazioniImp", QT_TR_NOOP("Imputazioni"), t);
        TSImputazioniImp = d.page();
        LEmptyImpImp = d.empty("LEmptyImpImp", QT_TR_NOOP("Nessuna imputazione presente"));
        GBImpImp = d.group("GBImpImp");
        Pairs& p = d.pairs();
        LAttoImpImp = p.label("LAttoImpImp", QT_TR_NOOP("Atto"));
        LCDRImpImp = p.label("LCDRImpImp", QT_TR_NOOP("C.d.R."));
        LRespImpImp = p.label("LRespImpImp", QT_TR_NOOP("Responsabile"));
        LCredImpImp = p.label("LCredImpImp", QT_TR_NOOP("Creditore"));
        DBText3 = p.label("DBText3", QT_TR_NOOP("Cod. Creditore"));
        DesCupImp = p.label("DesCupImp", QT_TR_NOOP("CUP"));
        DesCigImp = p.label("DesCigImp", QT_TR_NOOP("CIG"));
        LblFlAut = p.label("LblFlAut", nullptr);
        BtnLkAttoImp = Button(GBImpImp, nullptr, "BtnLkAttoImp", QT_TR_NOOP("Oggetto"), t);
        TrCaption(BtnLkAttoImp, QT_TR_NOOP("Visualizza l'oggetto"), t, CaptionRole::ToolTip);
        p.add(nullptr, BtnLkAttoImp);
        BtnCupCigImp = Button(GBImpImp, nullptr, "BtnCupCigImp", QT_TR_NOOP("Cambia"), t);
        TrCaption(BtnCupCigImp, QT_TR_NOOP("Cambia CIG\\CUP"), t, CaptionRole::ToolTip);
        p.add(nullptr, BtnCupCigImp);
        btnInsImpImp = d.button("btnInsImpImp", QT_TR_NOOP("Inserimento"));
        BtnUpdImpImp = d.button("BtnUpdImpImp", QT_TR_NOOP("Modifica"));
        BtnDelImpImp = d.button("BtnDelImpImp", QT_TR_NOOP("Cancella"));
        BtnDettCredDebImp = d.button("BtnDettCredDebImp", QT_TR_NOOP("Pagamenti"));
        TrCaption(BtnDettCredDebImp, QT_TR_NOOP("Visualizza le modalità di pagamento del creditore"), t, CaptionRole::ToolTip);
        d.end();
    }
    {
        movements::page::DetailTab d(PCDettagliImp, "TSVariazioniImp", QT_TR_NOOP("Variazioni"), t);
        TSVariazioniImp = d.page();
        LEmptyVarImp = d.empty("LEmptyVarImp", QT_TR_NOOP("Nessuna variazione presente"));
        GBVarImp = d.group("GBVarImp");
        Pairs& p = d.pairs();
        LAttoVarImp = p.label("LAttoVarImp", QT_TR_NOOP("Atto"));
        LCDRVarImp = p.label("LCDRVarImp", QT_TR_NOOP("C.d.R."));
        LRespVarImp = p.label("LRespVarImp", QT_TR_NOOP("Responsabile"));
        LVarImp = p.label("LVarImp", QT_TR_NOOP("Tipo"));
        BtnInsImpVar = d.button("BtnInsImpVar", QT_TR_NOOP("Inserimento"));
        BtnUpdImpVar = d.button("BtnUpdImpVar", QT_TR_NOOP("Modifica"));
        BtnDelImpVar = d.button("BtnDelImpVar", QT_TR_NOOP("Cancella"));
        d.end();
    }
    {
        const movements::page::InvoiceTab f = movements::page::MakeInvoiceTab(PCDettagliImp, "Imp");
        TSFatImp = f.page;
        LFattImp = f.title;
        LEmptyFattImp = f.empty;
        DBGridFattImp = f.invoices;
        DBGridNoteImp = f.notes;
        LTotFattImp = f.total;
        BtnInsImpFat = f.insert;
        BtnUpdImpFat = f.update;
        BtnDelImpFat = f.remove;
        BtnViewXMLImp = Button(TSFatImp, f.buttons, "BtnViewXMLImp", QT_TR_NOOP("Visualizza"), t);
        TrCaption(BtnViewXMLImp, QT_TR_NOOP("Visualizza Fattura XML"), t, CaptionRole::ToolTip);
    }
    TSOrdini = Page(PCDettagliImp, "TSOrdini", QT_TR_NOOP("Ordini"), t);
    {
        auto* l = new QVBoxLayout(TSOrdini);
        DBGridOrdini = Grid(TSOrdini, "DBGridOrdini");
        DBGridDettOrd = Grid(TSOrdini, "DBGridDettOrd");
        l->addWidget(DBGridOrdini, 1);
        l->addWidget(DBGridDettOrd, 1);
        auto* tot = new QHBoxLayout;
        LTotOrdini = Named(new QLabel(TSOrdini), "LTotOrdini");
        tot->addWidget(LTotOrdini);
        tot->addWidget(TrCaption(new QLabel(TSOrdini), QT_TR_NOOP("Da ordinare"), t));
        LImportoOrdDaOrd = Named(new QLabel(TSOrdini), "LImportoOrdDaOrd");
        tot->addWidget(LImportoOrdDaOrd);
        tot->addStretch();
        l->addLayout(tot);
        auto* b = new QHBoxLayout;
        BtnInsImpOrd = Button(TSOrdini, b, "BtnInsImpOrd", QT_TR_NOOP("Inserimento"), t);
        BtnUpdImpOrd = Button(TSOrdini, b, "BtnUpdImpOrd", QT_TR_NOOP("Modifica"), t);
        BtnDelImpOrd = Button(TSOrdini, b, "BtnDelImpOrd", QT_TR_NOOP("Cancella"), t);
        // the print of the order chosen, and the choice of its layout beside it
        BtnStampaOrdine = Button(TSOrdini, b, "BtnStampaOrdine", QT_TR_NOOP("Stampa"), t);
        BtnRptOrdinePers = ToolRowButton(TSOrdini, b, "BtnRptOrdinePers", QT_TR_NOOP("Layout"), t, QT_TR_NOOP("Stampa standard o personalizzata dell'ordine"));
        ConnectOrderPrint();
        l->addLayout(b);
    }
    TSCentri = Page(PCDettagliImp, "TSCentri", QT_TR_NOOP("Centri"), t);
    {
        auto* l = new QVBoxLayout(TSCentri);
        PageControl1 = Named(new QTabWidget(TSCentri), "PageControl1");
        TSCorvan = Page(PageControl1, "TSCorvan", QT_TR_NOOP("Corvan"), t);
        {
            auto* cl = new QVBoxLayout(TSCorvan);
            auto* h = new QHBoxLayout;
            LbPercCorvan = Named(new QLabel(TSCorvan), "LbPercCorvan");
            EdtImportoCdC = Named(new QLabel(TSCorvan), "EdtImportoCdC");
            h->addWidget(LbPercCorvan);
            h->addWidget(EdtImportoCdC);
            h->addStretch();
            BtnUpdCorvan = Button(TSCorvan, h, "BtnUpdCorvan", QT_TR_NOOP("Modifica"), t);
            TrCaption(BtnUpdCorvan, QT_TR_NOOP("Modifica spacchettamento per Centri"), t, CaptionRole::ToolTip);
            cl->addLayout(h);
            DBGridCdC = Grid(TSCorvan, "DBGridCdC");
            cl->addWidget(DBGridCdC);
        }
        TSZorak = Page(PageControl1, "TSZorak", QT_TR_NOOP("Zorak"), t);
        {
            auto* cl = new QVBoxLayout(TSZorak);
            auto* h = new QHBoxLayout;
            LbPercZorak = Named(new QLabel(TSZorak), "LbPercZorak");
            EdtImportoCdCZORAK = Named(new QLabel(TSZorak), "EdtImportoCdCZORAK");
            h->addWidget(LbPercZorak);
            h->addWidget(EdtImportoCdCZORAK);
            h->addStretch();
            BtnUpdZorak = Button(TSZorak, h, "BtnUpdZorak", QT_TR_NOOP("Modifica"), t);
            TrCaption(BtnUpdZorak, QT_TR_NOOP("Modifica spacchettamento per Centri"), t, CaptionRole::ToolTip);
            BtnDuplica = Button(TSZorak, h, "BtnDuplica", QT_TR_NOOP("Duplica"), t);
            TrCaption(BtnDuplica, QT_TR_NOOP("Duplica Cdc Zorak sugli altri dettagli con cdc non assegnato"), t, CaptionRole::ToolTip);
            cl->addLayout(h);
            DBGridCdCZorak = Grid(TSZorak, "DBGridCdCZorak");
            cl->addWidget(DBGridCdCZorak);
        }
        l->addWidget(PageControl1);
    }
    lower->addWidget(DbTreeCredImp);
    lower->addWidget(PCDettagliImp);
    v->addWidget(lower, 1);
    return page;
}

QWidget* TFormGestSpesa::buildLiquidationPage()
{
    const TrFunction t = &TFormGestSpesa::tr;
    auto* page = Named(new QWidget(this), "TSLiquidazioni");
    auto* v = new QVBoxLayout(page);
    auto* upper = new QHBoxLayout;
    GroupBox3 = Named(new QGroupBox(page), "GroupBox3");
    TrCaption(GroupBox3, QT_TR_NOOP("Dati della liquidazione"), t);
    {
        Pairs p(GroupBox3, t, 3);
        EdtEserLiq = p.edit("EdtEserLiq", QT_TR_NOOP("Esercizio"));
        EdtNumLiq = p.edit("EdtNumLiq", QT_TR_NOOP("Numero"));
        EdtDataLiq = p.date("EdtDataLiq", QT_TR_NOOP("Data"));
        EdtIdAttoLiq = p.edit("EdtIdAttoLiq", nullptr);
        EdtIdAttoLiq->hide();
        EdtIdCapLiq = p.edit("EdtIdCapLiq", nullptr);
        EdtIdCapLiq->hide();
        EdtAttoLiq = p.memo("EdtAttoLiq", QT_TR_NOOP("Atto"));
        EdtOggettoLiq = p.memo("EdtOggettoLiq", QT_TR_NOOP("Oggetto"));
        EdtCDRLiq = p.combo("EdtCDRLiq", QT_TR_NOOP("C.d.R."));
        EdtRespLiq = p.combo("EdtRespLiq", QT_TR_NOOP("Responsabile"));
        EdtCapLiq = p.edit("EdtCapLiq", QT_TR_NOOP("Capitolo"));
        EdtArtLiq = p.edit("EdtArtLiq", QT_TR_NOOP("Articolo"));
        EdtDesArtLiq = p.label("EdtDesArtLiq", nullptr);
        EdtImpLiq = p.amount("EdtImpLiq", QT_TR_NOOP("Importo"));
        LContLiq = p.label("LContLiq", nullptr);
        LConTotLiq = p.label("LConTotLiq", nullptr);
        BtnModificaOggettoLiq = Button(GroupBox3, nullptr, "BtnModificaOggettoLiq", QT_TR_NOOP("..."), t);
        TrCaption(BtnModificaOggettoLiq, QT_TR_NOOP("Modifica Oggetto / Atto"), t, CaptionRole::ToolTip);
        p.add(nullptr, BtnModificaOggettoLiq);
        BtnLkAttoLiq = Button(GroupBox3, nullptr, "BtnLkAttoLiq", QT_TR_NOOP("Atto"), t);
        TrCaption(BtnLkAttoLiq, QT_TR_NOOP("Visualizza l'oggetto"), t, CaptionRole::ToolTip);
        p.add(nullptr, BtnLkAttoLiq);
    }
    upper->addWidget(GroupBox3, 1);
    CastellettoLiq = Named(new QToolBox(page), "CastellettoLiq");
    CastellettoLiq->setMinimumWidth(300);
    {
        Pairs p(Panel(CastellettoLiq, "CIBilancioLiq", QT_TR_NOOP("Dati di Bilancio"), t), t, 1);
        LblDesCapLiq = p.label("LblDesCapLiq", nullptr);
        LUEBLiq = p.label("LUEBLiq", QT_TR_NOOP("U.E.B."));
        LTITLiq = p.label("LTITLiq", QT_TR_NOOP("Titolo"));
        LCATLiq = p.label("LCATLiq", QT_TR_NOOP("Funzione"));
        LRISLiq = p.label("LRISLiq", QT_TR_NOOP("Servizio"));
        LIntLiq = p.label("LIntLiq", QT_TR_NOOP("Intervento"));
        LVELiq = p.label("LVELiq", QT_TR_NOOP("Voce Econ."));
    }
    {
        Pairs p(Panel(CastellettoLiq, "CI118Liq", QT_TR_NOOP("Dati di Bilancio D.lgs 118"), t), t, 1);
        lUEB118L = p.label("lUEB118L", QT_TR_NOOP("U.E.B. 118"));
        lMissL = p.label("lMissL", QT_TR_NOOP("Missione"));
        lProgrL = p.label("lProgrL", QT_TR_NOOP("Programma"));
        lTit118L = p.label("lTit118L", QT_TR_NOOP("Titolo"));
        lMacraggrL = p.label("lMacraggrL", QT_TR_NOOP("Macroaggr"));
        lCodPFinL = p.label("lCodPFinL", QT_TR_NOOP("cod. P. Fin."));
        lDesPFinL = p.label("lDesPFinL", nullptr);
        lCopFPVL = p.label("lCopFPVL", QT_TR_NOOP("Coperto da F.P.V."));
        lFPVL = p.label("lFPVL", QT_TR_NOOP("F.P.V."));
        EdtAssestCassaL = p.amount("EdtAssestCassaL", QT_TR_NOOP("Assestato di Cassa"));
    }
    {
        Pairs p(Panel(CastellettoLiq, "CICapLiq", QT_TR_NOOP("Totali sul Capitolo di P.E.G."), t), t, 1);
        EdtStanziatoLiq = p.amount("EdtStanziatoLiq", QT_TR_NOOP("Stanziato"));
        EdtVarAumLiq = p.amount("EdtVarAumLiq", QT_TR_NOOP("Var. Aumento"));
        EdtVarDimLiq = p.amount("EdtVarDimLiq", QT_TR_NOOP("Var. Diminuzione"));
        EdtStanzAttLiq = p.amount("EdtStanzAttLiq", QT_TR_NOOP("Stanz. Attuale"));
        EdtTotLiq = p.amount("EdtTotLiq", QT_TR_NOOP("Tot. già liquidato"));
    }
    {
        Pairs p(Panel(CastellettoLiq, "CITotLiq", QT_TR_NOOP("Totali sulla liquidazione corrente"), t), t, 1);
        LImpIniLiq = p.label("LImpIniLiq", QT_TR_NOOP("Liq. attuale"));
        LTotLiqImp = p.label("LTotLiqImp", QT_TR_NOOP("Tot. liquidazioni imputate"));
        LTotLiqDis = p.label("LTotLiqDis", QT_TR_NOOP("Disponibilita' liquidazioni"));
        LTotImpEmLiq = p.label("LTotImpEmLiq", QT_TR_NOOP("Tot. impegni emessi"));
        LTotLiqDaEmLiq = p.label("LTotLiqDaEmLiq", QT_TR_NOOP("Tot. liq. da emettere"));
    }
    upper->addWidget(CastellettoLiq);
    v->addLayout(upper);
    auto* lower = new QSplitter(Qt::Horizontal, page);
    DBTreeCredLiq = Named(new controls::TCVDBTreeView(lower), "DBTreeCredLiq");
    PCDettagliLiq = Named(new QTabWidget(lower), "PCDettagliLiq");
    {
        movements::page::DetailTab d(PCDettagliLiq, "TSImputazioniLiq", QT_TR_NOOP("Imputazioni"), t);
        TSImputazioniLiq = d.page();
        LEmptyImpLiq = d.empty("LEmptyImpLiq", QT_TR_NOOP("Nessuna imputazione presente"));
        GBImpLiq = d.group("GBImpLiq");
        Pairs& p = d.pairs();
        LAttoImpLiq = p.label("LAttoImpLiq", QT_TR_NOOP("Atto"));
        LCDRImpLiq = p.label("LCDRImpLiq", QT_TR_NOOP("C.d.R."));
        LRespImpLiq = p.label("LRespImpLiq", QT_TR_NOOP("Responsabile"));
        LCredImpLiq = p.label("LCredImpLiq", QT_TR_NOOP("Creditore"));
        DBText7 = p.label("DBText7", QT_TR_NOOP("Cod. Creditore"));
        LCCDCImpLiq = p.label("LCCDCImpLiq", QT_TR_NOOP("Centro di Costo"));
        BtnInsLiqImp = d.button("BtnInsLiqImp", QT_TR_NOOP("Inserisci Imputazione"));
        BtnUpdLiqImp = d.button("BtnUpdLiqImp", QT_TR_NOOP("Modifica Imputazione"));
        BtnDelLiqImp = d.button("BtnDelLiqImp", QT_TR_NOOP("Cancella Imputazione"));
        BtnNoteLiq = d.button("BtnNoteLiq", QT_TR_NOOP("Note"));
        BtnDettCredLiq = d.button("BtnDettCredLiq", QT_TR_NOOP("Pagamenti"));
        TrCaption(BtnDettCredLiq, QT_TR_NOOP("Visualizza le modalità di pagamento del creditore"), t, CaptionRole::ToolTip);
        d.end();
    }
    {
        const movements::page::InvoiceTab f = movements::page::MakeInvoiceTab(PCDettagliLiq, "Liq");
        TSFatLiq = f.page;
        LFattLiq = f.title;
        LEmptyFattLiq = f.empty;
        DBGridFattLiq = f.invoices;
        DBGridNoteLiq = f.notes;
        LTotFattLiq = f.total;
        BtnInsLiqFat = f.insert;
        BtnUpdLiqFat = f.update;
        BtnDelLiqFat = f.remove;
    }
    lower->addWidget(DBTreeCredLiq);
    lower->addWidget(PCDettagliLiq);
    v->addWidget(lower, 1);
    return page;
}

QWidget* TFormGestSpesa::buildPaymentOrderPage()
{
    const TrFunction t = &TFormGestSpesa::tr;
    auto* page = Named(new QWidget(this), "TSMandati");
    auto* v = new QVBoxLayout(page);
    auto* upper = new QHBoxLayout;
    auto* header = new QVBoxLayout;
    // the list data and the note line; its height grows by the line when there is one
    GrpDatiMand = Named(new QGroupBox(page), "GrpDatiMand");
    TrCaption(GrpDatiMand, QT_TR_NOOP("Dati del mandato"), t);
    GrpDatiMand->setFixedHeight(112);
    {
        Pairs p(GrpDatiMand, t, 4);
        EdtNumDis = p.edit("EdtNumDis", QT_TR_NOOP("Distinta N°"));
        EdtDataDistinta = p.date("EdtDataDistinta", QT_TR_NOOP("del"));
        EdtDataStampa = p.date("EdtDataStampa", QT_TR_NOOP("Stampato il"));
        EdtDataAnn = p.date("EdtDataAnn", QT_TR_NOOP("Annullato il"));
        MMotivAnn = p.memo("MMotivAnn", QT_TR_NOOP("Motivazione"));
        MMotivAnn->setMaximumHeight(24);
        LblNoteAggMand = Named(new QLabel(GrpDatiMand), "LblNoteAggMand");
        p.grid()->addWidget(LblNoteAggMand, 2, 0, 1, 8);
    }
    auto* data = Named(new QGroupBox(page), "GBTestMan");
    {
        Pairs p(data, t, 4);
        LMan = Named(new QLabel(data), "LMan");
        p.add(nullptr, LMan);
        EdtEserMan = p.edit("EdtEserMan", QT_TR_NOOP("Esercizio"));
        EdtNumMan = p.edit("EdtNumMan", QT_TR_NOOP("Numero"));
        EdtDataMan = p.date("EdtDataMan", QT_TR_NOOP("Data"));
        EdtDtaScad = Named(new controls::TCVDBDateTime(data), "EdtDtaScad");
        EdtDtaScad->setReadOnly(true);
        CVLabel1 = p.command("CVLabel1", QT_TR_NOOP("Scad."), EdtDtaScad);
        TrCaption(CVLabel1, QT_TR_NOOP("Imposta data scandenza"), t, CaptionRole::ToolTip);
        EdtIdAttoMan = p.edit("EdtIdAttoMan", nullptr);
        EdtIdAttoMan->hide();
        EdtIdCapMan = p.edit("EdtIdCapMan", nullptr);
        EdtIdCapMan->hide();
        EdtAttoMan = p.memo("EdtAttoMan", QT_TR_NOOP("Atto"));
        EdtOggettoMan = p.memo("EdtOggettoMan", QT_TR_NOOP("Oggetto"));
        EdtCDRMan = p.combo("EdtCDRMan", QT_TR_NOOP("C.d.R."));
        EdtRespMan = p.combo("EdtRespMan", QT_TR_NOOP("Responsabile"));
        EdtCapMan = p.edit("EdtCapMan", QT_TR_NOOP("Capitolo"));
        EdtArtMan = p.edit("EdtArtMan", QT_TR_NOOP("Articolo"));
        EdtDesArtMan = p.label("EdtDesArtMan", nullptr);
        EdtImpMan = p.amount("EdtImpMan", QT_TR_NOOP("Importo"));
        LContMan = p.label("LContMan", nullptr);
        LConTotMan = p.label("LConTotMan", nullptr);
        LDestSpecMan = p.label("LDestSpecMan", nullptr);
        BtnModificaOggettoMan = Button(data, nullptr, "BtnModificaOggettoMan", QT_TR_NOOP("..."), t);
        TrCaption(BtnModificaOggettoMan, QT_TR_NOOP("Modifica Oggetto / Atto"), t, CaptionRole::ToolTip);
        BtnMandatoSost = Button(data, nullptr, "BtnMandatoSost", QT_TR_NOOP("Sostitutivo"), t);
        BtnBollo = Button(data, nullptr, "BtnBollo", QT_TR_NOOP("Bollo"), t);
        p.add(nullptr, BtnModificaOggettoMan);
        p.add(nullptr, BtnMandatoSost);
        p.add(nullptr, BtnBollo);
        BtnLkAttoMan = Button(data, nullptr, "BtnLkAttoMan", QT_TR_NOOP("Atto"), t);
        TrCaption(BtnLkAttoMan, QT_TR_NOOP("Visualizza l'oggetto"), t, CaptionRole::ToolTip);
        p.add(nullptr, BtnLkAttoMan);
    }
    header->addWidget(data);
    header->addWidget(GrpDatiMand);
    upper->addLayout(header, 1);
    CastellettoMan = Named(new QToolBox(page), "CastellettoMan");
    CastellettoMan->setMinimumWidth(300);
    {
        Pairs p(Panel(CastellettoMan, "CIBilancioMan", QT_TR_NOOP("Dati di Bilancio"), t), t, 1);
        LblDesCapMand = p.label("LblDesCapMand", nullptr);
        LUEBMan = p.label("LUEBMan", QT_TR_NOOP("U.E.B."));
        LTITMan = p.label("LTITMan", QT_TR_NOOP("Titolo"));
        LCATMan = p.label("LCATMan", QT_TR_NOOP("Funzione"));
        LRISMan = p.label("LRISMan", QT_TR_NOOP("Servizio"));
        LIntMan = p.label("LIntMan", QT_TR_NOOP("Intervento"));
        LVEMan = p.label("LVEMan", QT_TR_NOOP("Voce Econ."));
    }
    {
        Pairs p(Panel(CastellettoMan, "CI118Man", QT_TR_NOOP("Dati di Bilancio D.lgs 118"), t), t, 1);
        lUEB118M = p.label("lUEB118M", QT_TR_NOOP("U.E.B. 118"));
        lMissM = p.label("lMissM", QT_TR_NOOP("Missione"));
        lProgrM = p.label("lProgrM", QT_TR_NOOP("Programma"));
        lTit118M = p.label("lTit118M", QT_TR_NOOP("Titolo"));
        lMacraggrM = p.label("lMacraggrM", QT_TR_NOOP("Macroaggr"));
        LBPFinMan = p.command("LBPFinMan", QT_TR_NOOP("cod. P. Fin.:"), &lCodPFinM, "lCodPFinM");
        TrCaption(LBPFinMan, QT_TR_NOOP("Modifica Piano Finanziario del dettaglio"), t, CaptionRole::ToolTip);
        lDesPFinM = p.label("lDesPFinM", nullptr);
        lCopFPVM = p.label("lCopFPVM", QT_TR_NOOP("Coperto da F.P.V."));
        lFPVM = p.label("lFPVM", QT_TR_NOOP("F.P.V."));
        EdtAssestCassaM = p.amount("EdtAssestCassaM", QT_TR_NOOP("Assestato di Cassa"));
        LbCofog = p.command("LbCofog", QT_TR_NOOP("Cofog         :"), &lCofog, "lCofog");
        TrCaption(LbCofog, QT_TR_NOOP("Modifica Cofog del dettaglio"), t, CaptionRole::ToolTip);
    }
    {
        Pairs p(Panel(CastellettoMan, "CICapMan", QT_TR_NOOP("Totali sul Capitolo di P.E.G."), t), t, 1);
        EdtStanziatoMan = p.amount("EdtStanziatoMan", QT_TR_NOOP("Stanziato"));
        EdtVarAumMan = p.amount("EdtVarAumMan", QT_TR_NOOP("Var. Aumento"));
        EdtVarDimMan = p.amount("EdtVarDimMan", QT_TR_NOOP("Var. Diminuzione"));
        EdtStanzAttMand = p.amount("EdtStanzAttMand", QT_TR_NOOP("Stanz. Attuale"));
        EdtTotMan = p.amount("EdtTotMan", QT_TR_NOOP("Tot. già mandato"));
    }
    {
        Pairs p(Panel(CastellettoMan, "CITotMan", QT_TR_NOOP("Totali sul mandato corrente"), t), t, 1);
        LManIniMan = p.label("LManIniMan", QT_TR_NOOP("Mand. attuale"));
        LTotManMan = p.label("LTotManMan", QT_TR_NOOP("Tot. mandati imputati"));
        LTotManVarD = p.label("LTotManVarD", QT_TR_NOOP("Tot. mandati stornati (-)"));
        LTotManDis = p.label("LTotManDis", QT_TR_NOOP("Disponibilita' mandato"));
        LTotLiqEmMan = p.label("LTotLiqEmMan", QT_TR_NOOP("Tot. liquidazioni emesse"));
        LTotManDaEmMan = p.label("LTotManDaEmMan", QT_TR_NOOP("Tot. mand. da emettere"));
    }
    {
        Pairs p(Panel(CastellettoMan, "CIAggMan", QT_TR_NOOP("Dati aggiuntivi"), t), t, 1);
        LblBollo = p.label("LblBollo", QT_TR_NOOP("Bollo"));
        LblCodSpese = p.label("LblCodSpese", QT_TR_NOOP("Cod. Spesa"));
        LblTipoImputaz = p.label("LblTipoImputaz", QT_TR_NOOP("Imputazione"));
        LblCodGest = p.command("LblCodGest", QT_TR_NOOP("Cod. Gest. :"), &LCodGest, "LCodGest");
        TrCaption(LblCodGest, QT_TR_NOOP("Modifica Codice Gestionale"), t, CaptionRole::ToolTip);
        LblContoTesor = p.command("LblContoTesor", QT_TR_NOOP("Conto di Tesoreria      :"), &LblDesContoTesor, "LblDesContoTesor");
        ChkMandCop = Named(new QCheckBox(p.grid()->parentWidget()), "ChkMandCop");
        ChkMandCop->setEnabled(false);
        LblMandCopertura = p.command("LblMandCopertura", QT_TR_NOOP("Mandato a copertura  :"), ChkMandCop);
    }
    upper->addWidget(CastellettoMan);
    v->addLayout(upper);
    auto* lower = new QSplitter(Qt::Horizontal, page);
    DBTreeCredMan = Named(new controls::TCVDBTreeView(lower), "DBTreeCredMan");
    PCDettagliMan = Named(new QTabWidget(lower), "PCDettagliMan");
    {
        movements::page::DetailTab d(PCDettagliMan, "TSImputazioniMan", QT_TR_NOOP("Imputazioni"), t);
        TSImputazioniMan = d.page();
        GBImpMan = d.group("GBImpMan");
        Pairs& p = d.pairs();
        LAttoImpMan = p.label("LAttoImpMan", QT_TR_NOOP("Atto"));
        LCDRImpMan = p.label("LCDRImpMan", QT_TR_NOOP("C.d.R."));
        LRespImpMan = p.label("LRespImpMan", QT_TR_NOOP("Responsabile"));
        LCredImpMan = p.label("LCredImpMan", QT_TR_NOOP("Creditore"));
        DBText10 = p.label("DBText10", QT_TR_NOOP("Cod. Creditore"));
        LCDCImpMan = p.label("LCDCImpMan", QT_TR_NOOP("Centro di Costo"));
        LTipoPagMan = p.label("LTipoPagMan", QT_TR_NOOP("Pagamento"));
        LImportoImpRit = p.label("LImportoImpRit", QT_TR_NOOP("Ritenute"));
        LImportoImpNetto = p.label("LImportoImpNetto", QT_TR_NOOP("Netto"));
        LblAllegatiPag = p.command("LblAllegatiPag", QT_TR_NOOP("Allegati ai pagamenti:"), &DesAllegPag, "DesAllegPag");
        LblCodVersamento = p.command("LblCodVersamento", QT_TR_NOOP("Codice Versamento:"), &CodVersamento, "CodVersamento");
        DesCup = p.label("DesCup", QT_TR_NOOP("CUP"));
        DesCig = p.label("DesCig", QT_TR_NOOP("CIG"));
        BtnCambiaCupCig = Button(GBImpMan, nullptr, "BtnCambiaCupCig", QT_TR_NOOP("Cambia"), t);
        TrCaption(BtnCambiaCupCig, QT_TR_NOOP("Cambia CIG\\CUP"), t, CaptionRole::ToolTip);
        p.add(nullptr, BtnCambiaCupCig);
        ChkFlSommelex = Named(new QCheckBox(GBImpMan), "ChkFlSommelex");
        ChkFlSommelex->setEnabled(false);
        CVLabel27 = p.command("CVLabel27", QT_TR_NOOP("Utilizzo somme impignorabili:"), ChkFlSommelex);
        BtnInsManImp = d.button("BtnInsManImp", QT_TR_NOOP("Inserisci Imputazione"));
        BtnUpdManImp = d.button("BtnUpdManImp", QT_TR_NOOP("Modifica Imputazione"));
        BtnDelManImp = d.button("BtnDelManImp", QT_TR_NOOP("Cancella Imputazione"));
        BtnCambiaPag = d.button("BtnCambiaPag", QT_TR_NOOP("Modalità di pagamento"));
        BtnNoteManImp = d.button("BtnNoteManImp", QT_TR_NOOP("Note"));
        BtnImpRit = d.button("BtnImpRit", QT_TR_NOOP("Ritenute"));
        BtnDettCredMand = d.button("BtnDettCredMand", QT_TR_NOOP("Pagamenti"));
        TrCaption(BtnDettCredMand, QT_TR_NOOP("Visualizza le modalità di pagamento del creditore"), t, CaptionRole::ToolTip);
        d.end();
    }
    {
        movements::page::DetailTab d(PCDettagliMan, "TSVariazioniMan", QT_TR_NOOP("Storni"), t);
        TSVariazioniMan = d.page();
        LEmptyVarMan = d.empty("LEmptyVarMan", QT_TR_NOOP("Nessuno storno presente"));
        GBVarMan = d.group("GBVarMan");
        Pairs& p = d.pairs();
        LAttoVarMan = p.label("LAttoVarMan", QT_TR_NOOP("Atto"));
        LCDRVarMan = p.label("LCDRVarMan", QT_TR_NOOP("C.d.R."));
        LRespVarMan = p.label("LRespVarMan", QT_TR_NOOP("Responsabile"));
        LVarMan = p.label("LVarMan", QT_TR_NOOP("Tipo"));
        LbNumDistStor = p.label("LbNumDistStor", QT_TR_NOOP("Distinta N°"));
        LbDtaDistStor = p.label("LbDtaDistStor", QT_TR_NOOP("del"));
        BtnInsManVar = d.button("BtnInsManVar", QT_TR_NOOP("Inserisci Storno"));
        BtnUpdManVar = d.button("BtnUpdManVar", QT_TR_NOOP("Modifica Storno"));
        BtnDelManVar = d.button("BtnDelManVar", QT_TR_NOOP("Cancella Storno"));
        d.end();
    }
    {
        const movements::page::InvoiceTab f = movements::page::MakeInvoiceTab(PCDettagliMan, "Man");
        TSFatMan = f.page;
        LFattMan = f.title;
        LEmptyFattMan = f.empty;
        DBGridFattMan = f.invoices;
        DBGridNoteMan = f.notes;
        LTotFattMan = f.total;
        BtnInsManFat = f.insert;
        BtnUpdManFat = f.update;
        BtnDelManFat = f.remove;
        BtnViewXMLMan = Button(TSFatMan, f.buttons, "BtnViewXMLMan", QT_TR_NOOP("Visualizza"), t);
        TrCaption(BtnViewXMLMan, QT_TR_NOOP("Visualizza Fattura XML"), t, CaptionRole::ToolTip);
    }
    TSRitMan = Page(PCDettagliMan, "TSRitMan", QT_TR_NOOP("Ritenute e Reversali collegate"), t);
    {
        auto* l = new QVBoxLayout(TSRitMan);
        LDesRit = Named(new QLabel(TSRitMan), "LDesRit");
        l->addWidget(LDesRit);
        fcDBTreeView1 = Named(new controls::TCVDBTreeView(TSRitMan), "fcDBTreeView1");
        l->addWidget(fcDBTreeView1, 1);
        DBGridDettRitRev = Grid(TSRitMan, "DBGridDettRitRev");
        l->addWidget(DBGridDettRitRev, 1);
        // the collection order and its detail that the look-up of "Collega Reversale" chooses
        auto* b = new QHBoxLayout;
        EdtIdRev = Named(new controls::TCVEdit(TSRitMan), "EdtIdRev");
        EdtNumDettRev = Named(new controls::TCVEdit(TSRitMan), "EdtNumDettRev");
        for (controls::TCVEdit* e : {EdtIdRev, EdtNumDettRev}) {
            e->setReadOnly(true);
            e->setMaximumWidth(90);
            b->addWidget(e);
        }
        BtnGenRev = Button(TSRitMan, b, "BtnGenRev", QT_TR_NOOP("Genera Reversali"), t);
        BtnCollegaRev = Button(TSRitMan, b, "BtnCollegaRev", QT_TR_NOOP("Collega Reversale"), t);
        TrCaption(BtnCollegaRev, QT_TR_NOOP("Collega reversale"), t, CaptionRole::ToolTip);
        BtnScolllegaRev = Button(TSRitMan, b, "BtnScolllegaRev", QT_TR_NOOP("Scollega Reversale"), t);
        TrCaption(BtnScolllegaRev, QT_TR_NOOP("Scollega reversale"), t, CaptionRole::ToolTip);
        b->addStretch();
        l->addLayout(b);
    }
    lower->addWidget(DBTreeCredMan);
    lower->addWidget(PCDettagliMan);
    v->addWidget(lower, 1);
    return page;
}

QWidget* TFormGestSpesa::buildSideBar()
{
    const TrFunction t = &TFormGestSpesa::tr;
    newSideBar();
    auto group = [&](const char* name, const char* caption) {
        QWidget* p = Panel(MainBar, name, caption, t);
        new QVBoxLayout(p);
        return p;
    };
    MGestione = group("MGestione", QT_TR_NOOP("Menù Gestione"));
    auto* g = static_cast<QVBoxLayout*>(MGestione->layout());
    BtnInserimento = Button(MGestione, g, "BtnInserimento", QT_TR_NOOP("Inserimento"), t);
    BtnModifica = Button(MGestione, g, "BtnModifica", QT_TR_NOOP("Modifica"), t);
    btnRicerche = Button(MGestione, g, "btnRicerche", QT_TR_NOOP("Ricerche"), t);
    BtnCancella = Button(MGestione, g, "BtnCancella", QT_TR_NOOP("Cancella"), t);
    BtnAnnulla = Button(MGestione, g, "BtnAnnulla", QT_TR_NOOP("Abbandona"), t);
    BtnPrimaNota = Button(MGestione, g, "BtnPrimaNota", QT_TR_NOOP("Prima Nota"), t);
    g->addStretch();
    MFuncSpec = group("MFuncSpec", QT_TR_NOOP("Funzioni Speciali"));
    g = static_cast<QVBoxLayout*>(MFuncSpec->layout());
    BtnAnnMan = Button(MFuncSpec, g, "BtnAnnMan", QT_TR_NOOP("Annulla Mandato"), t);
    BtnCancellaComp = Button(MFuncSpec, g, "BtnCancellaComp", QT_TR_NOOP("Cancella e compatta"), t);
    BtnAnnStampa = Button(MFuncSpec, g, "BtnAnnStampa", QT_TR_NOOP("Annulla Stampa"), t);
    BtnClassificazioni = Button(MFuncSpec, g, "BtnClassificazioni", QT_TR_NOOP("Classificazioni"), t);
    BtnCambioCap = Button(MFuncSpec, g, "BtnCambioCap", QT_TR_NOOP(" Cambio Capitolo"), t);
    BtnCambioImpegno = Button(MFuncSpec, g, "BtnCambioImpegno", QT_TR_NOOP("Cambio Impegno"), t);
    g->addStretch();
    MTabelle = group("MTabelle", QT_TR_NOOP("Tabelle Collegate"));
    g = static_cast<QVBoxLayout*>(MTabelle->layout());
    BtnAnagrCred = Button(MTabelle, g, "BtnAnagrCred", QT_TR_NOOP("Anagr. Creditori"), t);
    g->addStretch();
    return MainBar;
}

void TFormGestSpesa::retranslateUi()
{
    retranslateFrame(FormMode);
    if (!FormRights.isEmpty())
        table::ShowRightsPanel(StatusBar->Panel(0), FormRights);
    // captions that follow the function and the state
    const struct {
        QWidget* page;
        int kind;
        const char* own;
        const char* linked;
    } pages[] = {{TSImpegni, FunctionCommitments, QT_TR_NOOP("Impegni"), QT_TR_NOOP("Gestione Impegni Collegati")},
                 {TSLiquidazioni, FunctionLiquidations, QT_TR_NOOP("Liquidazioni"), QT_TR_NOOP("Gestione Liquidazioni Collegate")},
                 {TSMandati, FunctionPaymentOrders, QT_TR_NOOP("Mandati"), QT_TR_NOOP("Gestione Mandati Collegati")}};
    for (const auto& p : pages)
        PCImpLiqMan->setTabText(PCImpLiqMan->indexOf(p.page), tr(FormFunction == p.kind ? p.own : p.linked));
    QStringList items{tr("Tutti")};
    if (FormFunction == FunctionCommitments)
        items << tr("Prenotati");
    else if (FormFunction == FunctionPaymentOrders)
        items << tr("Annullati");
    const int index = RGFlt->ItemIndex();
    RGFlt->SetItems(items);
    RGFlt->SetItemIndex(index < 0 ? 0 : index);
    const bool lists = FormMode == QLatin1String("VISTE");
    btnRicerche->setText(lists ? tr("Visualizza") : tr("Ricerche"));
    DBTreePEG->setHeaderLabels({tr("Esercizio"), tr("U.E.B."), tr("U.E.B. 118"), tr("Capitolo"), tr("Articolo"), tr("Descrizione")});
    DBTreeCDR->setHeaderLabels({tr("Codice"), tr("Responsabile")});
    DbTreeCredImp->setHeaderLabels(
        {tr("Codice"), tr("Denominazione"), tr("Data"), tr("Impegnato"), tr("Liq. da emettere"), tr("Mand. da emettere")});
    DBTreeCredLiq->setHeaderLabels({tr("Codice"), tr("Denominazione"), tr("Data"), tr("Liquidato"), tr("Mand. da emettere")});
    DBTreeCredMan->setHeaderLabels({tr("Codice"), tr("Denominazione"), tr("Data"), tr("Mandato"), tr("Mand. da emettere")});
    LMan->setText(tr("Mandato"));
    if (m_shown && FormMode != QLatin1String("VISTE"))
        ShowCurrentMovement();
}

} // namespace corvan::expenditure
