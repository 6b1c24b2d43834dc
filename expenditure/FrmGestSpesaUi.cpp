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
#include "core/table/DialogHelpers.h"
#include "core/table/Permissions.h"
#include "core/table/RightsPanel.h"
#include "creditors/FramCredDeb.h"
#include "movements/MovementPanel.h"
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

// Reads UTF-8, unlike the helper of the same name in the search code; each lives in its own
// unnamed namespace, so the two do not clash.
QString L(const char* s) { return QString::fromUtf8(s); }

// the layout pieces of the movement pages (Named, Button, Grid, Page, Pairs, Panel)
using namespace movements::page;
using movements::panel::Side;
namespace panel = movements::panel;

// The pictures of the trees and tabs, by index; their drawing is the form's own.
QList<QIcon> TreeImages()
{
    QList<QIcon> icons;
    // Indexes 0 to 12 run through the seven colours again and again, while 13 to 16 get colours of
    // their own. ChapterNodeImage picks from this list by index and buildUi takes number 13, so
    // the order must stay.
    for (int i = 0; i < 17; ++i) {
        QPixmap p(12, 12);
        // A new pixmap has undefined content; without the fill the corners around the rounded
        // square would show it.
        p.fill(Qt::transparent);
        QPainter painter(&p);
        const QColor colours[] = {Qt::darkYellow, Qt::darkGray, Qt::gray, Qt::darkBlue, Qt::darkCyan, Qt::darkGreen, Qt::darkMagenta};
        // Index 9, for instance, gives 9 % 7 = 2, which is gray.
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
    // QT_TR_NOOP just marks a text for the translators. The translating function travels with it
    // to the helpers, so that a caption can be looked up again in another language.
    const TrFunction t = &TFormGestSpesa::tr;
    QVBoxLayout* root = newFormLayout();

    // tool bars
    auto* tools = new QHBoxLayout;
    // The buttons go into the row in the order of the calls, so these land between the leading and
    // the trailing tools.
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
        // Both can be checked, but no action group ties them together here: checking one does not
        // uncheck the other by itself.
        for (QAction* a : {StampaOrdPers, StampaOrdStd})
            a->setCheckable(true);
    }
    BtnGenLiq = tool("BtnGenLiq", QT_TR_NOOP("Genera Liquidazione"));
    btnGenMan = tool("btnGenMan", QT_TR_NOOP("Genera Mandato"));
    addTrailingTools(tools);
    root->addLayout(tools);

    auto* body = new QHBoxLayout;
    auto* faces = new QVBoxLayout;
    // The view face and the movement pages share one column with equal stretch, so when both are
    // visible they divide the height.
    PView = buildViewFace();
    faces->addWidget(PView, 1);
    PCImpLiqMan = Named(new QTabWidget(this), "PCImpLiqMan");
    TSImpegni = buildCommitmentPage();
    TSLiquidazioni = buildLiquidationPage();
    TSMandati = buildPaymentOrderPage();
    // The tabs get no text yet, because it depends on the form's function; retranslateUi writes
    // it, finding each tab by its page.
    PCImpLiqMan->addTab(TSImpegni, QString());
    PCImpLiqMan->addTab(TSLiquidazioni, QString());
    PCImpLiqMan->addTab(TSMandati, QString());
    faces->addWidget(PCImpLiqMan, 1);
    body->addLayout(faces, 1);
    // Without a stretch the side bar keeps its own width and the faces take the rest.
    body->addWidget(buildSideBar());
    root->addLayout(body, 1);

    // Panel 0 of this bar is where retranslateUi writes the rights of the form.
    StatusBar = table::NewRightsStatusBar(this, {.userWidth = 200});
    ImgFlt = Named(new QLabel(this), "ImgFlt");
    // Picture 13 is the red one. ShowVisibilityMark shows or hides this label according to the
    // user's visibility rows.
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
    // The bar is not put in a layout here; it is kept in m_menuBar at the end for the code that
    // places it.
    auto* bar = new QMenuBar(this);
    MenuFile = TrCaption(bar->addMenu(QString()), QT_TR_NOOP("&File"), t);
    MenuNuovo = TrCaption(MenuFile->addMenu(QString()), QT_TR_NOOP("&Nuovo"), t);
    NewImp = TrCaption(MenuNuovo->addAction(QString()), QT_TR_NOOP("&Impegno"), t);
    NewLiq = TrCaption(MenuNuovo->addAction(QString()), QT_TR_NOOP("&Liquidazione"), t);
    NewMan = TrCaption(MenuNuovo->addAction(QString()), QT_TR_NOOP("&Mandato"), t);
    NewFatt = TrCaption(MenuNuovo->addAction(QString()), QT_TR_NOOP("Fattura"), t);
    // The entry for a new invoice is there but starts disabled.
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
    Utilita1 = TrCaption(bar->addMenu(QString()), QT_TR_NOOP("Utilità"), t);
    GeneraLiquidazione1 = TrCaption(Utilita1->addAction(QString()), QT_TR_NOOP("Genera Liquidazione"), t);
    GeneraMandato1 = TrCaption(Utilita1->addAction(QString()), QT_TR_NOOP("Genera Mandato"), t);
    LoopIns = TrCaption(Utilita1->addAction(QString()), QT_TR_NOOP("Inserimento ciclico"), t);
    // Checkable, so that the action itself holds whether cyclic insertion is on.
    LoopIns->setCheckable(true);
    // Gives every action a first name from its caption without the accelerator mark: "C&onferma"
    // becomes "Conferma". text() returns a copy, so the caption keeps its "&".
    for (QAction* a : {NewImp, NewLiq, NewMan, NewFatt, Esc1, Trova1, Inserisci1, Modifica1, Cancella1, Abbandona1, Conferma1,
                       Visualizzatutti1, GeneraLiquidazione1, GeneraMandato1, LoopIns})
        a->setObjectName(a->text().remove(QLatin1Char('&')));
    // From here the names are fixed ones that do not change with the language. NewFatt is not
    // among them and keeps the name taken from its caption.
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
    // PView is read after newListFace and becomes the parent of the splitter; buildUi then assigns
    // the returned face to the same member.
    QWidget* face = PView;
    TrCaption(LblEser, QT_TR_NOOP("Gestione Spesa anno :"), t);

    auto* split = new QSplitter(Qt::Horizontal, face);
    PCViste = Named(new QTabWidget(split), "PCViste");
    // The helper gets the addresses of the members and fills them. TSResp has to be set, because
    // DBLKEserChange compares the current page of PCViste with it.
    buildChapterPages(PCViste, "TSCapitoli", QT_TR_NOOP("Capitoli"), t, "TSResp", "Panel21", &TSCapitoli, &TSResp, &Panel21);

    auto* right = new QWidget(split);
    auto* rv = new QVBoxLayout(right);
    rv->setContentsMargins(0, 0, 0, 0);
    GroupBox6 = Named(new QGroupBox(right), "GroupBox6");
    {
        // The helper fills the upper rows and hands back its grid. Row 5 is shared out here: the
        // radio group takes columns 0 to 2, the search button 3, and "Visualizza tutti" 4 and 5.
        QGridLayout* g =
            buildSearchRows(GroupBox6, "EdtNumImpLiqManFlt", &EdtNumImpLiqManFlt, QT_TR_NOOP("Tipo"), t, "FramCredDeb1", &FramCredDeb1);
        RGFlt = Named(new controls::TCVRadioGroup(GroupBox6), "RGFlt");
        // Two columns suffice, as retranslateUi gives the group at most two items.
        RGFlt->SetColumns(2);
        g->addWidget(RGFlt, 5, 0, 1, 3);
        BtnRicerca = Button(GroupBox6, nullptr, "BtnRicerca", QT_TR_NOOP("Applica Ricerca"), t);
        g->addWidget(BtnRicerca, 5, 3);
        BtnViewAll = Named(new QToolButton(GroupBox6), "BtnViewAll");
        TrCaption(BtnViewAll, QT_TR_NOOP("&Visualizza tutti"), t);
        // The pressed state is the mode itself: the search code reads it to choose between the
        // views and the full tables.
        BtnViewAll->setCheckable(true);
        g->addWidget(BtnViewAll, 5, 4, 1, 2);
    }
    rv->addWidget(GroupBox6);
    // All three grids exist whatever the function is, and the search works on the one that matches
    // FormFunction.
    DBGridImp = Grid(right, "DBGridImp");
    DBGridLiq = Grid(right, "DBGridLiq");
    DBGridMan = Grid(right, "DBGridMan");
    addListGrids(rv, {DBGridImp, DBGridLiq, DBGridMan});
    // Both widgets were created as children of the splitter. Adding them again fixes their order,
    // tabs first and lists second.
    split->addWidget(PCViste);
    split->addWidget(right);
    // Index 1 is the right side, so the lists gain the width when the form is enlarged. The number
    // depends on the order of the two addWidget calls.
    split->setStretchFactor(1, 3);
    v->addWidget(split, 1);

    const QList<QIcon> images = TreeImages();
    // The tree must exist by now. The function given runs later, for the nodes, and calls back
    // into the form, so the form must outlive its use by the tree.
    DBTreePEG->SetNodeImages(images, [this](const controls::TCVDBTreeView::Node& n) { return ChapterNodeImage(n.level, n.values); });
    return face;
}

// Works from top to bottom: head, budget bar with its panels, then the lower part with the detail
// tabs. The pairs of member and name let the shared helpers fill the member and set the object
// name, so the three pages differ mainly in the widgets they pass.
QWidget* TFormGestSpesa::buildCommitmentPage()
{
    const TrFunction t = &TFormGestSpesa::tr;
    // TSImpegni itself is still unset while this runs; buildUi assigns it from the returned page,
    // so the code here has to use the local pointer.
    auto* page = Named(new QWidget(this), "TSImpegni");
    panel::PageFrame frame(page);
    GBTestImp = frame.head("GBTestImp");
    {
        // The rows appear in the order in which they are added to the pairs, whether by a shared
        // helper or one by one.
        Pairs p(GBTestImp, t, 3);
        panel::NumberRows(p, {EdtEserImp, "EdtEserImp"}, {EdtNumImp, "EdtNumImp"}, {EdtDataImp, "EdtDataImp"});
        panel::HiddenIds(p, {EdtIdAttoImp, "EdtIdAttoImp"}, {EdtIdCapImp, "EdtIdCapImp"});
        panel::ActRows(p, {EdtAttoImp, "EdtAttoImp"}, {EdtOggettoImp, "EdtOggettoImp"});
        panel::CentreRows(p, Side::Expenditure, {EdtCdrImp, "EdtCdrImp"}, {EdtRespImp, "EdtRespImp"});
        panel::ChapterRows(p, {EdtCapImp, "EdtCapImp"}, {EdtArtImp, "EdtArtImp"}, {EdtDesArtImp, "EdtDesArtImp"});
        LResiduo = p.label("LResiduo", nullptr);
        TrCaption(LResiduo, QT_TR_NOOP("Residuo"), t);
        // Starts hidden; code that has a residual commitment to show must make it visible.
        LResiduo->hide();
        panel::AmountRows(p, {EdtImpImp, "EdtImpImp"}, {EdtImpIns, "EdtImpIns"});
        LblCodGestImp = p.label("LblCodGestImp", nullptr);
        TrCaption(LblCodGestImp, QT_TR_NOOP("Cod. Gest. :"), t);
        // The same label gets two texts, one as its caption and one as its tooltip. The role keeps
        // them apart, so setting the second does not replace the first.
        TrCaption(LblCodGestImp, QT_TR_NOOP("Modifica Codice Gestionale"), t, CaptionRole::ToolTip);
        LblDesCodGestImp = p.label("LblDesCodGestImp", nullptr);
        // No caption is given, as the text of this label comes from the movement shown.
        LContImp = p.label("LContImp", nullptr);
        LblDestLkp = p.label("LblDestLkp", nullptr);
        TrCaption(LblDestLkp, QT_TR_NOOP("Dest.:"), t);
        LDestSpecImp = p.label("LDestSpecImp", nullptr);
        BtnModificaOggettoImp = Button(GBTestImp, nullptr, "BtnModificaOggettoImp", QT_TR_NOOP("..."), t);
        TrCaption(BtnModificaOggettoImp, QT_TR_NOOP("Modifica Oggetto / Atto"), t, CaptionRole::ToolTip);
        BtnStornaTest = Button(GBTestImp, nullptr, "BtnStornaTest", QT_TR_NOOP("Storna"), t);
        TrCaption(BtnStornaTest, QT_TR_NOOP("Variazione Testata dell'Impegno"), t, CaptionRole::ToolTip);
        // The two buttons were made with a null layout, so nothing has placed them yet. Without
        // these calls they would sit unplaced in the corner of the group box.
        p.add(nullptr, BtnModificaOggettoImp);
        p.add(nullptr, BtnStornaTest);
    }
    CastellettoImp = frame.budgetBar("CastellettoImp");
    {
        // The last argument stores the panel in a member. The other two pages leave it out, so
        // there the panels can be reached just by their object names.
        Pairs p = frame.budgetPanel("CIBilancioImp", QT_TR_NOOP("Dati di Bilancio"), t, &CIBilancioImp);
        // The inner list is read by position. The other pages pass LCAT and LRIS labels where this
        // one has LFnzImp and LSerImp, so the order must not change.
        panel::ClassificationRows(p, Side::Expenditure, {LblDesCapImp, "LblDesCapImp"}, {LUEBImp, "LUEBImp"}, {LTITImp, "LTITImp"},
                                  {{LFnzImp, "LFnzImp"}, {LSerImp, "LSerImp"}, {LIntImp, "LIntImp"}, {LVEImp, "LVEImp"}});
    }
    {
        Pairs p = frame.budgetPanel("CI118Imp", QT_TR_NOOP("Dati di Bilancio D.lgs 118"), t, &CI118Imp);
        panel::HarmonisedRows(p, Side::Expenditure,
                              {{lUEB118, "lUEB118"}, {lMiss, "lMiss"}, {lProgr, "lProgr"}, {lTit118, "lTit118"}, {lMacraggr, "lMacraggr"}});
        // On this page the plan code is a plain row; the payment order page makes the same row a
        // command.
        panel::PlanRow(p, {lCodPFin, "lCodPFin"});
        panel::HarmonisedTail(p, Side::Expenditure, {lDesPFin, "lDesPFin"}, {{lCopFPV, "lCopFPV"}, {lFPV, "lFPV"}},
                              {EdtAssestCassa, "EdtAssestCassa"});
    }
    {
        Pairs p = frame.budgetPanel("CICapImp", QT_TR_NOOP("Totali sul Capitolo di P.E.G."), t, &CICapImp);
        panel::AllocationRows(p, {EdtStanziatoImp, "EdtStanziatoImp"}, {EdtVarAumImp, "EdtVarAumImp"}, {EdtVarDimImp, "EdtVarDimImp"},
                              {EdtStanzAtt, "EdtStanzAtt"});
        // Two totals follow the allocation here, the amount committed and the amount still
        // available, where the other two pages have one.
        EdtTotImp = p.amount("EdtTotImp", QT_TR_NOOP("Tot. già impegnato"));
        EdtDisImp = p.amount("EdtDisImp", QT_TR_NOOP("Disp. ad impegnare"));
    }
    {
        Pairs p = frame.budgetPanel("CITotImp", QT_TR_NOOP("Totali sull' impegno corrente"), t, &CITotImp);
        LImpIniImp = p.label("LImpIniImp", QT_TR_NOOP("Imp. attuale"));
        LTotImpImp = p.label("LTotImpImp", QT_TR_NOOP("Tot. impegni imputati"));
        // Made by hand as a child of CITotImp, which budgetPanel has just filled. Its text is the
        // caption itself, so both labels are added without a separate one.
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
    {
        Pairs p = frame.budgetPanel("CIDest", QT_TR_NOOP("Totali Spese Vincolate"), t, &CIDest);
        // The description has no caption of its own, since the text that names the use is the
        // content.
        LDesDestUso = p.label("LDesDestUso", nullptr);
        LDestUsoCap = p.label("LDestUsoCap", nullptr);
        panel::DestinedRows(p, {LTotCapVinc, "LTotCapVinc"}, {LTotAccVinc, "LTotAccVinc"}, {LTotRevVinc, "LTotRevVinc"},
                            {LTotImpVinc, "LTotImpVinc"}, {LTotManVinc, "LTotManVinc"});
    }
    // The cost centre panel belongs to commitments; the liquidation and payment order pages do not
    // build one.
    CastellettoCdC = panel::CostCentrePanel(frame, Side::Expenditure, {LblAssCdc, "LblAssCdc"}, {LblImpCdC, "LblImpCdC"},
                                            {LblDispImpCdc, "LblDispImpCdc"});
    // Fills PCDettagliImp, the parent of every tab below, so it must run before the first of them.
    frame.lower({DbTreeCredImp, "DbTreeCredImp"}, {PCDettagliImp, "PCDettagliImp"});
    {
        movements::page::DetailTab d(PCDettagliImp, "TSImputazioniImp", QT_TR_NOOP("Imputazioni"), t);
        // DetailHead returns a reference and not a copy, so p is used within the block in which d
        // lives.
        Pairs& p = panel::DetailHead(d, TSImputazioniImp, {LEmptyImpImp, "LEmptyImpImp"}, QT_TR_NOOP("Nessuna imputazione presente"),
                                     {GBImpImp, "GBImpImp"});
        panel::ActCentreManagerRows(p, Side::Expenditure, {LAttoImpImp, "LAttoImpImp"}, {LCDRImpImp, "LCDRImpImp"},
                                    {LRespImpImp, "LRespImpImp"});
        panel::SubjectRows(p, Side::Expenditure, {LCredImpImp, "LCredImpImp"}, {DBText3, "DBText3"});
        DesCupImp = p.label("DesCupImp", QT_TR_NOOP("CUP"));
        DesCigImp = p.label("DesCigImp", QT_TR_NOOP("CIG"));
        // Has no caption, as the label itself carries the whole text.
        LblFlAut = p.label("LblFlAut", nullptr);
        BtnLkAttoImp = Button(GBImpImp, nullptr, "BtnLkAttoImp", QT_TR_NOOP("Oggetto"), t);
        TrCaption(BtnLkAttoImp, QT_TR_NOOP("Visualizza l'oggetto"), t, CaptionRole::ToolTip);
        // Placed through the pairs, so the button stands among the fields it refers to and not in
        // the row of commands.
        p.add(nullptr, BtnLkAttoImp);
        BtnCupCigImp = Button(GBImpImp, nullptr, "BtnCupCigImp", QT_TR_NOOP("Cambia"), t);
        TrCaption(BtnCupCigImp, QT_TR_NOOP("Cambia CIG\\CUP"), t, CaptionRole::ToolTip);
        p.add(nullptr, BtnCupCigImp);
        // The kind of rows is Plain for both detail tabs here; liquidations and payment orders
        // pass Details, and the reversals of a payment order pass Reversals.
        panel::RowCommands(d, panel::Rows::Plain, {btnInsImpImp, "btnInsImpImp"}, {BtnUpdImpImp, "BtnUpdImpImp"},
                           {BtnDelImpImp, "BtnDelImpImp"});
        // Added after the insert, change and delete commands, so it stands to their right, and
        // before end(), which finishes the tab.
        BtnDettCredDebImp = d.button("BtnDettCredDebImp", QT_TR_NOOP("Pagamenti"));
        TrCaption(BtnDettCredDebImp, QT_TR_NOOP("Visualizza le modalità di pagamento del creditore"), t, CaptionRole::ToolTip);
        d.end();
    }
    {
        movements::page::DetailTab d(PCDettagliImp, "TSVariazioniImp", QT_TR_NOOP("Variazioni"), t);
        // The notice is the text for a movement without variations, kept in its own label next to
        // the group of fields.
        Pairs& p = panel::DetailHead(d, TSVariazioniImp, {LEmptyVarImp, "LEmptyVarImp"}, QT_TR_NOOP("Nessuna variazione presente"),
                                     {GBVarImp, "GBVarImp"});
        panel::ActCentreManagerRows(p, Side::Expenditure, {LAttoVarImp, "LAttoVarImp"}, {LCDRVarImp, "LCDRVarImp"},
                                    {LRespVarImp, "LRespVarImp"});
        LVarImp = p.label("LVarImp", QT_TR_NOOP("Tipo"));
        panel::RowCommands(d, panel::Rows::Plain, {BtnInsImpVar, "BtnInsImpVar"}, {BtnUpdImpVar, "BtnUpdImpVar"},
                           {BtnDelImpVar, "BtnDelImpVar"});
        d.end();
    }
    {
        // The members are passed by reference and filled inside; "Imp" marks the names of this
        // page's widgets. The result also gives the button row, needed for the extra button below.
        const movements::page::InvoiceTab f = panel::InvoiceTab(PCDettagliImp, "Imp", TSFatImp, LFattImp, LEmptyFattImp, DBGridFattImp,
                                                                DBGridNoteImp, LTotFattImp, BtnInsImpFat, BtnUpdImpFat, BtnDelImpFat);
        // TSFatImp is the parent here, so this has to follow InvoiceTab, which sets it.
        BtnViewXMLImp = Button(TSFatImp, f.buttons, "BtnViewXMLImp", QT_TR_NOOP("Visualizza"), t);
        TrCaption(BtnViewXMLImp, QT_TR_NOOP("Visualizza Fattura XML"), t, CaptionRole::ToolTip);
    }
    TSOrdini = Page(PCDettagliImp, "TSOrdini", QT_TR_NOOP("Ordini"), t);
    {
        auto* l = new QVBoxLayout(TSOrdini);
        // The orders stand above and their details below, with equal stretch, so both grids grow
        // alike.
        DBGridOrdini = Grid(TSOrdini, "DBGridOrdini");
        DBGridDettOrd = Grid(TSOrdini, "DBGridDettOrd");
        l->addWidget(DBGridOrdini, 1);
        l->addWidget(DBGridDettOrd, 1);
        auto* tot = new QHBoxLayout;
        LTotOrdini = Named(new QLabel(TSOrdini), "LTotOrdini");
        tot->addWidget(LTotOrdini);
        // This caption has no member, as nothing else refers to it; the translating function is
        // enough to set it again.
        tot->addWidget(TrCaption(new QLabel(TSOrdini), QT_TR_NOOP("Da ordinare"), t));
        LImportoOrdDaOrd = Named(new QLabel(TSOrdini), "LImportoOrdDaOrd");
        tot->addWidget(LImportoOrdDaOrd);
        // Keeps the totals together at the left instead of spreading them over the width.
        tot->addStretch();
        l->addLayout(tot);
        auto* b = new QHBoxLayout;
        BtnInsImpOrd = Button(TSOrdini, b, "BtnInsImpOrd", QT_TR_NOOP("Inserimento"), t);
        BtnUpdImpOrd = Button(TSOrdini, b, "BtnUpdImpOrd", QT_TR_NOOP("Modifica"), t);
        BtnDelImpOrd = Button(TSOrdini, b, "BtnDelImpOrd", QT_TR_NOOP("Cancella"), t);
        // the print of the order chosen, and the choice of its layout beside it
        BtnStampaOrdine = Button(TSOrdini, b, "BtnStampaOrdine", QT_TR_NOOP("Stampa"), t);
        // Uses the helper of the tool rows because it takes a hint along with the caption.
        BtnRptOrdinePers = ToolRowButton(TSOrdini, b, "BtnRptOrdinePers", QT_TR_NOOP("Layout"), t, QT_TR_NOOP("Stampa standard o personalizzata dell'ordine"));
        // Runs when both print buttons exist. The actions for the two layouts were made by buildUi
        // before it built this page, so they are there as well.
        ConnectOrderPrint();
        l->addLayout(b);
    }
    TSCentri = Page(PCDettagliImp, "TSCentri", QT_TR_NOOP("Centri"), t);
    {
        auto* l = new QVBoxLayout(TSCentri);
        PageControl1 = Named(new QTabWidget(TSCentri), "PageControl1");
        // Both centre tabs come from the same helper, which returns their widgets in one
        // structure; they are then copied to the members that the rest of the form uses.
        const panel::CentreTab own = panel::MakeCentreTab(PageControl1, "TSCorvan", QT_TR_NOOP("Corvan"), t, "LbPercCorvan",
                                                          "EdtImportoCdC", "BtnUpdCorvan", "DBGridCdC");
        TSCorvan = own.page;
        LbPercCorvan = own.split;
        EdtImportoCdC = own.total;
        BtnUpdCorvan = own.change;
        DBGridCdC = own.grid;
        const panel::CentreTab sibling = panel::MakeCentreTab(PageControl1, "TSZorak", QT_TR_NOOP("Zorak"), t, "LbPercZorak",
                                                              "EdtImportoCdCZORAK", "BtnUpdZorak", "DBGridCdCZorak");
        // The second set must go to the Zorak members. The fields have the same types in both
        // structures, so a mix-up would compile.
        TSZorak = sibling.page;
        LbPercZorak = sibling.split;
        EdtImportoCdCZORAK = sibling.total;
        BtnUpdZorak = sibling.change;
        DBGridCdCZorak = sibling.grid;
        for (QPushButton* b : {BtnUpdCorvan, BtnUpdZorak})
            TrCaption(b, QT_TR_NOOP("Modifica spacchettamento per Centri"), t, CaptionRole::ToolTip);
        // Uses the command row returned for this tab, so the copy button stands beside the change
        // button; the Corvan tab has no such button.
        BtnDuplica = Button(TSZorak, sibling.commands, "BtnDuplica", QT_TR_NOOP("Duplica"), t);
        TrCaption(BtnDuplica, QT_TR_NOOP("Duplica Cdc Zorak sugli altri dettagli con cdc non assegnato"), t, CaptionRole::ToolTip);
        l->addWidget(PageControl1);
    }
    // Comes last, when head, budget panels and tabs have all been added to the frame.
    frame.close(false);
    return page;
}

// Follows the same order as the commitment page but is smaller: no cost centres, no variations and
// no orders, so PCDettagliLiq has two tabs.
QWidget* TFormGestSpesa::buildLiquidationPage()
{
    const TrFunction t = &TFormGestSpesa::tr;
    auto* page = Named(new QWidget(this), "TSLiquidazioni");
    panel::PageFrame frame(page);
    GroupBox3 = frame.head("GroupBox3");
    // The title is set here because the head was created with a name alone.
    TrCaption(GroupBox3, QT_TR_NOOP("Dati della liquidazione"), t);
    {
        Pairs p(GroupBox3, t, 3);
        panel::NumberRows(p, {EdtEserLiq, "EdtEserLiq"}, {EdtNumLiq, "EdtNumLiq"}, {EdtDataLiq, "EdtDataLiq"});
        panel::HiddenIds(p, {EdtIdAttoLiq, "EdtIdAttoLiq"}, {EdtIdCapLiq, "EdtIdCapLiq"});
        panel::ActRows(p, {EdtAttoLiq, "EdtAttoLiq"}, {EdtOggettoLiq, "EdtOggettoLiq"});
        panel::CentreRows(p, Side::Expenditure, {EdtCDRLiq, "EdtCDRLiq"}, {EdtRespLiq, "EdtRespLiq"});
        panel::ChapterRows(p, {EdtCapLiq, "EdtCapLiq"}, {EdtArtLiq, "EdtArtLiq"}, {EdtDesArtLiq, "EdtDesArtLiq"});
        // One amount is enough here; the commitment page passes a second field, EdtImpIns, to the
        // same helper.
        panel::AmountRows(p, {EdtImpLiq, "EdtImpLiq"});
        LContLiq = p.label("LContLiq", nullptr);
        LConTotLiq = p.label("LConTotLiq", nullptr);
        BtnModificaOggettoLiq = Button(GroupBox3, nullptr, "BtnModificaOggettoLiq", QT_TR_NOOP("..."), t);
        TrCaption(BtnModificaOggettoLiq, QT_TR_NOOP("Modifica Oggetto / Atto"), t, CaptionRole::ToolTip);
        // As on the commitment page, a button built without a layout gets its place through the
        // pairs.
        p.add(nullptr, BtnModificaOggettoLiq);
        BtnLkAttoLiq = Button(GroupBox3, nullptr, "BtnLkAttoLiq", QT_TR_NOOP("Atto"), t);
        TrCaption(BtnLkAttoLiq, QT_TR_NOOP("Visualizza l'oggetto"), t, CaptionRole::ToolTip);
        p.add(nullptr, BtnLkAttoLiq);
    }
    CastellettoLiq = frame.budgetBar("CastellettoLiq");
    {
        // No member receives this panel, so code that needs it has to find it by the name
        // "CIBilancioLiq".
        Pairs p = frame.budgetPanel("CIBilancioLiq", QT_TR_NOOP("Dati di Bilancio"), t);
        panel::ClassificationRows(p, Side::Expenditure, {LblDesCapLiq, "LblDesCapLiq"}, {LUEBLiq, "LUEBLiq"}, {LTITLiq, "LTITLiq"},
                                  {{LCATLiq, "LCATLiq"}, {LRISLiq, "LRISLiq"}, {LIntLiq, "LIntLiq"}, {LVELiq, "LVELiq"}});
    }
    {
        Pairs p = frame.budgetPanel("CI118Liq", QT_TR_NOOP("Dati di Bilancio D.lgs 118"), t);
        // The labels end in L to keep them apart from those of the other pages; their order
        // follows the commitment page, as the helper reads them by position.
        panel::HarmonisedRows(
            p, Side::Expenditure,
            {{lUEB118L, "lUEB118L"}, {lMissL, "lMissL"}, {lProgrL, "lProgrL"}, {lTit118L, "lTit118L"}, {lMacraggrL, "lMacraggrL"}});
        panel::PlanRow(p, {lCodPFinL, "lCodPFinL"});
        panel::HarmonisedTail(p, Side::Expenditure, {lDesPFinL, "lDesPFinL"}, {{lCopFPVL, "lCopFPVL"}, {lFPVL, "lFPVL"}},
                              {EdtAssestCassaL, "EdtAssestCassaL"});
    }
    {
        Pairs p = frame.budgetPanel("CICapLiq", QT_TR_NOOP("Totali sul Capitolo di P.E.G."), t);
        panel::AllocationRows(p, {EdtStanziatoLiq, "EdtStanziatoLiq"}, {EdtVarAumLiq, "EdtVarAumLiq"}, {EdtVarDimLiq, "EdtVarDimLiq"},
                              {EdtStanzAttLiq, "EdtStanzAttLiq"});
        // The single total of this page: what has already been liquidated on the chapter.
        EdtTotLiq = p.amount("EdtTotLiq", QT_TR_NOOP("Tot. già liquidato"));
    }
    {
        Pairs p = frame.budgetPanel("CITotLiq", QT_TR_NOOP("Totali sulla liquidazione corrente"), t);
        // These labels get captions here and values later, from the movement shown.
        LImpIniLiq = p.label("LImpIniLiq", QT_TR_NOOP("Liq. attuale"));
        LTotLiqImp = p.label("LTotLiqImp", QT_TR_NOOP("Tot. liquidazioni imputate"));
        LTotLiqDis = p.label("LTotLiqDis", QT_TR_NOOP("Disponibilita' liquidazioni"));
        LTotImpEmLiq = p.label("LTotImpEmLiq", QT_TR_NOOP("Tot. impegni emessi"));
        LTotLiqDaEmLiq = p.label("LTotLiqDaEmLiq", QT_TR_NOOP("Tot. liq. da emettere"));
    }
    // Must precede the two tabs, which take PCDettagliLiq as their parent.
    frame.lower({DBTreeCredLiq, "DBTreeCredLiq"}, {PCDettagliLiq, "PCDettagliLiq"});
    {
        movements::page::DetailTab d(PCDettagliLiq, "TSImputazioniLiq", QT_TR_NOOP("Imputazioni"), t);
        Pairs& p = panel::DetailHead(d, TSImputazioniLiq, {LEmptyImpLiq, "LEmptyImpLiq"}, QT_TR_NOOP("Nessuna imputazione presente"),
                                     {GBImpLiq, "GBImpLiq"});
        panel::ActCentreManagerRows(p, Side::Expenditure, {LAttoImpLiq, "LAttoImpLiq"}, {LCDRImpLiq, "LCDRImpLiq"},
                                    {LRespImpLiq, "LRespImpLiq"});
        panel::SubjectRows(p, Side::Expenditure, {LCredImpLiq, "LCredImpLiq"}, {DBText7, "DBText7"});
        // The cost centre is a plain field of the detail, as this page has no tab of centres.
        LCCDCImpLiq = p.label("LCCDCImpLiq", QT_TR_NOOP("Centro di Costo"));
        panel::RowCommands(d, panel::Rows::Details, {BtnInsLiqImp, "BtnInsLiqImp"}, {BtnUpdLiqImp, "BtnUpdLiqImp"},
                           {BtnDelLiqImp, "BtnDelLiqImp"});
        BtnNoteLiq = d.button("BtnNoteLiq", QT_TR_NOOP("Note"));
        BtnDettCredLiq = d.button("BtnDettCredLiq", QT_TR_NOOP("Pagamenti"));
        TrCaption(BtnDettCredLiq, QT_TR_NOOP("Visualizza le modalità di pagamento del creditore"), t, CaptionRole::ToolTip);
        d.end();
    }
    // The returned structure is not used, because this page adds no button of its own to the
    // invoice row.
    panel::InvoiceTab(PCDettagliLiq, "Liq", TSFatLiq, LFattLiq, LEmptyFattLiq, DBGridFattLiq, DBGridNoteLiq, LTotFattLiq, BtnInsLiqFat,
                      BtnUpdLiqFat, BtnDelLiqFat);
    frame.close(false);
    return page;
}

// The upper part is laid out by hand, since it holds two boxes, one above the other, where the
// other pages have a single head. Budget bar, panels and tabs then follow the common order.
QWidget* TFormGestSpesa::buildPaymentOrderPage()
{
    const TrFunction t = &TFormGestSpesa::tr;
    auto* page = Named(new QWidget(this), "TSMandati");
    panel::PageFrame frame(page);
    auto* header = new QVBoxLayout;
    // the list data and the note line; its height grows by the line when there is one
    GrpDatiMand = Named(new QGroupBox(page), "GrpDatiMand");
    TrCaption(GrpDatiMand, QT_TR_NOOP("Dati del mandato"), t);
    // A fixed height ignores the content, so a note line that appears later needs this value
    // raised to be seen whole.
    GrpDatiMand->setFixedHeight(112);
    {
        Pairs p(GrpDatiMand, t, 4);
        EdtNumDis = p.edit("EdtNumDis", QT_TR_NOOP("Distinta N°"));
        EdtDataDistinta = p.date("EdtDataDistinta", QT_TR_NOOP("del"));
        EdtDataStampa = p.date("EdtDataStampa", QT_TR_NOOP("Stampato il"));
        EdtDataAnn = p.date("EdtDataAnn", QT_TR_NOOP("Annullato il"));
        MMotivAnn = p.memo("MMotivAnn", QT_TR_NOOP("Motivazione"));
        // Keeps the reason for the cancellation as low as a one-line field, so the row does not
        // grow with the memo.
        MMotivAnn->setMaximumHeight(24);
        LblNoteAggMand = Named(new QLabel(GrpDatiMand), "LblNoteAggMand");
        // Four pairs of caption and field make eight columns. The five fields above end in row 1,
        // so the note takes row 2 across the whole width.
        p.grid()->addWidget(LblNoteAggMand, 2, 0, 1, 8);
    }
    // Kept in a local variable; outside this method the box can be found by its name.
    auto* data = Named(new QGroupBox(page), "GBTestMan");
    {
        Pairs p(data, t, 4);
        // Gets its text from retranslateUi, not from a registered caption.
        LMan = Named(new QLabel(data), "LMan");
        p.add(nullptr, LMan);
        panel::NumberRows(p, {EdtEserMan, "EdtEserMan"}, {EdtNumMan, "EdtNumMan"}, {EdtDataMan, "EdtDataMan"});
        // Created before the command, which takes it as the field to stand beside. It is read-only
        // because the date is set through CVLabel1 and not typed.
        EdtDtaScad = Named(new controls::TCVDBDateTime(data), "EdtDtaScad");
        EdtDtaScad->setReadOnly(true);
        CVLabel1 = p.command("CVLabel1", QT_TR_NOOP("Scad."), EdtDtaScad);
        TrCaption(CVLabel1, QT_TR_NOOP("Imposta data scandenza"), t, CaptionRole::ToolTip);
        panel::HiddenIds(p, {EdtIdAttoMan, "EdtIdAttoMan"}, {EdtIdCapMan, "EdtIdCapMan"});
        panel::ActRows(p, {EdtAttoMan, "EdtAttoMan"}, {EdtOggettoMan, "EdtOggettoMan"});
        panel::CentreRows(p, Side::Expenditure, {EdtCDRMan, "EdtCDRMan"}, {EdtRespMan, "EdtRespMan"});
        panel::ChapterRows(p, {EdtCapMan, "EdtCapMan"}, {EdtArtMan, "EdtArtMan"}, {EdtDesArtMan, "EdtDesArtMan"});
        panel::AmountRows(p, {EdtImpMan, "EdtImpMan"});
        LContMan = p.label("LContMan", nullptr);
        LConTotMan = p.label("LConTotMan", nullptr);
        LDestSpecMan = p.label("LDestSpecMan", nullptr);
        // The buttons are created first and placed below; their order on screen is that of the add
        // calls.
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
    // The main data go on top although their box was built second, since the order of these calls
    // decides.
    header->addWidget(data);
    header->addWidget(GrpDatiMand);
    // Goes into the upper part of the frame directly, as head() is not used on this page.
    frame.upper()->addLayout(header, 1);
    CastellettoMan = frame.budgetBar("CastellettoMan");
    {
        Pairs p = frame.budgetPanel("CIBilancioMan", QT_TR_NOOP("Dati di Bilancio"), t);
        // The third list with the same positions as on the liquidation page, here for payment
        // orders.
        panel::ClassificationRows(p, Side::Expenditure, {LblDesCapMand, "LblDesCapMand"}, {LUEBMan, "LUEBMan"}, {LTITMan, "LTITMan"},
                                  {{LCATMan, "LCATMan"}, {LRISMan, "LRISMan"}, {LIntMan, "LIntMan"}, {LVEMan, "LVEMan"}});
    }
    {
        Pairs p = frame.budgetPanel("CI118Man", QT_TR_NOOP("Dati di Bilancio D.lgs 118"), t);
        panel::HarmonisedRows(
            p, Side::Expenditure,
            {{lUEB118M, "lUEB118M"}, {lMissM, "lMissM"}, {lProgrM, "lProgrM"}, {lTit118M, "lTit118M"}, {lMacraggrM, "lMacraggrM"}});
        // The caption is a command that opens the change of the plan code. Given the address of a
        // member and a name, command() fills that member with the value label.
        LBPFinMan = p.command("LBPFinMan", QT_TR_NOOP("cod. P. Fin.:"), &lCodPFinM, "lCodPFinM");
        TrCaption(LBPFinMan, QT_TR_NOOP("Modifica Piano Finanziario del dettaglio"), t, CaptionRole::ToolTip);
        panel::HarmonisedTail(p, Side::Expenditure, {lDesPFinM, "lDesPFinM"}, {{lCopFPVM, "lCopFPVM"}, {lFPVM, "lFPVM"}},
                              {EdtAssestCassaM, "EdtAssestCassaM"});
        // The blanks in the caption are part of the source text by which a translation is found,
        // so they must match in the translation files.
        LbCofog = p.command("LbCofog", QT_TR_NOOP("Cofog         :"), &lCofog, "lCofog");
        TrCaption(LbCofog, QT_TR_NOOP("Modifica Cofog del dettaglio"), t, CaptionRole::ToolTip);
    }
    {
        Pairs p = frame.budgetPanel("CICapMan", QT_TR_NOOP("Totali sul Capitolo di P.E.G."), t);
        panel::AllocationRows(p, {EdtStanziatoMan, "EdtStanziatoMan"}, {EdtVarAumMan, "EdtVarAumMan"}, {EdtVarDimMan, "EdtVarDimMan"},
                              {EdtStanzAttMand, "EdtStanzAttMand"});
        // As for liquidations, one total follows the allocation.
        EdtTotMan = p.amount("EdtTotMan", QT_TR_NOOP("Tot. già mandato"));
    }
    {
        Pairs p = frame.budgetPanel("CITotMan", QT_TR_NOOP("Totali sul mandato corrente"), t);
        LManIniMan = p.label("LManIniMan", QT_TR_NOOP("Mand. attuale"));
        LTotManMan = p.label("LTotManMan", QT_TR_NOOP("Tot. mandati imputati"));
        // Reversals are shown as a deduction, hence the minus sign in the caption.
        LTotManVarD = p.label("LTotManVarD", QT_TR_NOOP("Tot. mandati stornati (-)"));
        LTotManDis = p.label("LTotManDis", QT_TR_NOOP("Disponibilita' mandato"));
        LTotLiqEmMan = p.label("LTotLiqEmMan", QT_TR_NOOP("Tot. liquidazioni emesse"));
        LTotManDaEmMan = p.label("LTotManDaEmMan", QT_TR_NOOP("Tot. mand. da emettere"));
    }
    {
        Pairs p = frame.budgetPanel("CIAggMan", QT_TR_NOOP("Dati aggiuntivi"), t);
        LblBollo = p.label("LblBollo", QT_TR_NOOP("Bollo"));
        LblCodSpese = p.label("LblCodSpese", QT_TR_NOOP("Cod. Spesa"));
        LblTipoImputaz = p.label("LblTipoImputaz", QT_TR_NOOP("Imputazione"));
        LblCodGest = p.command("LblCodGest", QT_TR_NOOP("Cod. Gest. :"), &LCodGest, "LCodGest");
        TrCaption(LblCodGest, QT_TR_NOOP("Modifica Codice Gestionale"), t, CaptionRole::ToolTip);
        LblContoTesor = p.command("LblContoTesor", QT_TR_NOOP("Conto di Tesoreria      :"), &LblDesContoTesor, "LblDesContoTesor");
        // The panel has no member, so its widget is taken from the grid of the pairs. The box is
        // disabled: it shows the state and is changed through the command beside it.
        ChkMandCop = Named(new QCheckBox(p.grid()->parentWidget()), "ChkMandCop");
        ChkMandCop->setEnabled(false);
        LblMandCopertura = p.command("LblMandCopertura", QT_TR_NOOP("Mandato a copertura  :"), ChkMandCop);
    }
    frame.lower({DBTreeCredMan, "DBTreeCredMan"}, {PCDettagliMan, "PCDettagliMan"});
    {
        movements::page::DetailTab d(PCDettagliMan, "TSImputazioniMan", QT_TR_NOOP("Imputazioni"), t);
        // This form of the call has no label for an empty list, unlike the imputation tabs of the
        // other two pages.
        Pairs& p = panel::DetailHead(d, TSImputazioniMan, {GBImpMan, "GBImpMan"});
        panel::ActCentreManagerRows(p, Side::Expenditure, {LAttoImpMan, "LAttoImpMan"}, {LCDRImpMan, "LCDRImpMan"},
                                    {LRespImpMan, "LRespImpMan"});
        panel::SubjectRows(p, Side::Expenditure, {LCredImpMan, "LCredImpMan"}, {DBText10, "DBText10"});
        LCDCImpMan = p.label("LCDCImpMan", QT_TR_NOOP("Centro di Costo"));
        LTipoPagMan = p.label("LTipoPagMan", QT_TR_NOOP("Pagamento"));
        LImportoImpRit = p.label("LImportoImpRit", QT_TR_NOOP("Ritenute"));
        LImportoImpNetto = p.label("LImportoImpNetto", QT_TR_NOOP("Netto"));
        // Caption and value are made together, the value label going into DesAllegPag.
        LblAllegatiPag = p.command("LblAllegatiPag", QT_TR_NOOP("Allegati ai pagamenti:"), &DesAllegPag, "DesAllegPag");
        LblCodVersamento = p.command("LblCodVersamento", QT_TR_NOOP("Codice Versamento:"), &CodVersamento, "CodVersamento");
        DesCup = p.label("DesCup", QT_TR_NOOP("CUP"));
        DesCig = p.label("DesCig", QT_TR_NOOP("CIG"));
        BtnCambiaCupCig = Button(GBImpMan, nullptr, "BtnCambiaCupCig", QT_TR_NOOP("Cambia"), t);
        TrCaption(BtnCambiaCupCig, QT_TR_NOOP("Cambia CIG\\CUP"), t, CaptionRole::ToolTip);
        p.add(nullptr, BtnCambiaCupCig);
        // Shows a flag of the detail and takes no clicks; CVLabel27 beside it is the command, so
        // the box must exist first.
        ChkFlSommelex = Named(new QCheckBox(GBImpMan), "ChkFlSommelex");
        ChkFlSommelex->setEnabled(false);
        CVLabel27 = p.command("CVLabel27", QT_TR_NOOP("Utilizzo somme impignorabili:"), ChkFlSommelex);
        panel::RowCommands(d, panel::Rows::Details, {BtnInsManImp, "BtnInsManImp"}, {BtnUpdManImp, "BtnUpdManImp"},
                           {BtnDelManImp, "BtnDelManImp"});
        // Four more commands follow the common three, in this order from left to right.
        BtnCambiaPag = d.button("BtnCambiaPag", QT_TR_NOOP("Modalità di pagamento"));
        BtnNoteManImp = d.button("BtnNoteManImp", QT_TR_NOOP("Note"));
        BtnImpRit = d.button("BtnImpRit", QT_TR_NOOP("Ritenute"));
        BtnDettCredMand = d.button("BtnDettCredMand", QT_TR_NOOP("Pagamenti"));
        TrCaption(BtnDettCredMand, QT_TR_NOOP("Visualizza le modalità di pagamento del creditore"), t, CaptionRole::ToolTip);
        d.end();
    }
    {
        movements::page::DetailTab d(PCDettagliMan, "TSVariazioniMan", QT_TR_NOOP("Storni"), t);
        Pairs& p = panel::DetailHead(d, TSVariazioniMan, {LEmptyVarMan, "LEmptyVarMan"}, QT_TR_NOOP("Nessuno storno presente"),
                                     {GBVarMan, "GBVarMan"});
        panel::ActCentreManagerRows(p, Side::Expenditure, {LAttoVarMan, "LAttoVarMan"}, {LCDRVarMan, "LCDRVarMan"},
                                    {LRespVarMan, "LRespVarMan"});
        LVarMan = p.label("LVarMan", QT_TR_NOOP("Tipo"));
        // The reversal has a list number and date of its own, apart from those of the payment
        // order in the upper box.
        LbNumDistStor = p.label("LbNumDistStor", QT_TR_NOOP("Distinta N°"));
        LbDtaDistStor = p.label("LbDtaDistStor", QT_TR_NOOP("del"));
        // Reversals takes the place of Details here, though the members are passed in the same
        // order: insert, change, delete.
        panel::RowCommands(d, panel::Rows::Reversals, {BtnInsManVar, "BtnInsManVar"}, {BtnUpdManVar, "BtnUpdManVar"},
                           {BtnDelManVar, "BtnDelManVar"});
        d.end();
    }
    {
        // The same builder as on the other pages, with "Man" in the names; the returned row again
        // takes the button for the XML invoice.
        const movements::page::InvoiceTab f = panel::InvoiceTab(PCDettagliMan, "Man", TSFatMan, LFattMan, LEmptyFattMan, DBGridFattMan,
                                                                DBGridNoteMan, LTotFattMan, BtnInsManFat, BtnUpdManFat, BtnDelManFat);
        BtnViewXMLMan = Button(TSFatMan, f.buttons, "BtnViewXMLMan", QT_TR_NOOP("Visualizza"), t);
        TrCaption(BtnViewXMLMan, QT_TR_NOOP("Visualizza Fattura XML"), t, CaptionRole::ToolTip);
    }
    TSRitMan = Page(PCDettagliMan, "TSRitMan", QT_TR_NOOP("Ritenute e Reversali collegate"), t);
    {
        auto* l = new QVBoxLayout(TSRitMan);
        LDesRit = Named(new QLabel(TSRitMan), "LDesRit");
        l->addWidget(LDesRit);
        // The tree stands above and the grid of its details below, with equal stretch.
        fcDBTreeView1 = Named(new controls::TCVDBTreeView(TSRitMan), "fcDBTreeView1");
        l->addWidget(fcDBTreeView1, 1);
        DBGridDettRitRev = Grid(TSRitMan, "DBGridDettRitRev");
        l->addWidget(DBGridDettRitRev, 1);
        // the collection order and its detail that the look-up of "Collega Reversale" chooses
        auto* b = new QHBoxLayout;
        EdtIdRev = Named(new controls::TCVEdit(TSRitMan), "EdtIdRev");
        EdtNumDettRev = Named(new controls::TCVEdit(TSRitMan), "EdtNumDettRev");
        for (controls::TCVEdit* e : {EdtIdRev, EdtNumDettRev}) {
            // Filled by the look-up and not by the keyboard; the small width leaves the row to the
            // buttons.
            e->setReadOnly(true);
            e->setMaximumWidth(90);
            b->addWidget(e);
        }
        BtnGenRev = Button(TSRitMan, b, "BtnGenRev", QT_TR_NOOP("Genera Reversali"), t);
        BtnCollegaRev = Button(TSRitMan, b, "BtnCollegaRev", QT_TR_NOOP("Collega Reversale"), t);
        TrCaption(BtnCollegaRev, QT_TR_NOOP("Collega reversale"), t, CaptionRole::ToolTip);
        // Member and object name share the spelling with three "l", so a search by name has to use
        // the same one.
        BtnScolllegaRev = Button(TSRitMan, b, "BtnScolllegaRev", QT_TR_NOOP("Scollega Reversale"), t);
        TrCaption(BtnScolllegaRev, QT_TR_NOOP("Scollega reversale"), t, CaptionRole::ToolTip);
        b->addStretch();
        l->addLayout(b);
    }
    frame.close(false);
    return page;
}

// Must run before retranslateUi, which writes to btnRicerche.
QWidget* TFormGestSpesa::buildSideBar()
{
    const TrFunction t = &TFormGestSpesa::tr;
    // Has to come first, as MainBar is the parent of every group below and the value returned.
    newSideBar();
    auto group = [&](const char* name, const char* caption) {
        QWidget* p = Panel(MainBar, name, caption, t);
        // A layout created with a widget as its parent installs itself there, so the pointer need
        // not be kept.
        new QVBoxLayout(p);
        return p;
    };
    MGestione = group("MGestione", QT_TR_NOOP("Menù Gestione"));
    // The cast is valid because group() gives each panel a QVBoxLayout; another kind of layout
    // there would break it.
    auto* g = static_cast<QVBoxLayout*>(MGestione->layout());
    BtnInserimento = Button(MGestione, g, "BtnInserimento", QT_TR_NOOP("Inserimento"), t);
    BtnModifica = Button(MGestione, g, "BtnModifica", QT_TR_NOOP("Modifica"), t);
    btnRicerche = Button(MGestione, g, "btnRicerche", QT_TR_NOOP("Ricerche"), t);
    BtnCancella = Button(MGestione, g, "BtnCancella", QT_TR_NOOP("Cancella"), t);
    BtnAnnulla = Button(MGestione, g, "BtnAnnulla", QT_TR_NOOP("Abbandona"), t);
    BtnPrimaNota = Button(MGestione, g, "BtnPrimaNota", QT_TR_NOOP("Prima Nota"), t);
    // The stretch at the end of each group pushes its buttons to the top.
    g->addStretch();
    MFuncSpec = group("MFuncSpec", QT_TR_NOOP("Funzioni Speciali"));
    // The same variable now points to the layout of the next group, so this line must come before
    // its first button.
    g = static_cast<QVBoxLayout*>(MFuncSpec->layout());
    BtnAnnMan = Button(MFuncSpec, g, "BtnAnnMan", QT_TR_NOOP("Annulla Mandato"), t);
    BtnCancellaComp = Button(MFuncSpec, g, "BtnCancellaComp", QT_TR_NOOP("Cancella e compatta"), t);
    BtnAnnStampa = Button(MFuncSpec, g, "BtnAnnStampa", QT_TR_NOOP("Annulla Stampa"), t);
    BtnClassificazioni = Button(MFuncSpec, g, "BtnClassificazioni", QT_TR_NOOP("Classificazioni"), t);
    // The leading blank belongs to the source text; removing it would lose the translation stored
    // for it.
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
    // Runs first, so that the texts below, which depend on function and mode, are written last and
    // stay.
    retranslateFrame(FormMode);
    // Empty rights mean there is nothing to show yet, so the panel is left alone.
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
    // The page of the form's own function gets the short title and the others the "Collegati" one.
    // For liquidations the tabs read "Gestione Impegni Collegati", "Liquidazioni", "Gestione
    // Mandati Collegati".
    for (const auto& p : pages)
        PCImpLiqMan->setTabText(PCImpLiqMan->indexOf(p.page), tr(FormFunction == p.kind ? p.own : p.linked));
    // The search code tests for index 1, so "Tutti" must stay first and the special choice second.
    // Liquidations have "Tutti" alone.
    QStringList items{tr("Tutti")};
    if (FormFunction == FunctionCommitments)
        items << tr("Prenotati");
    else if (FormFunction == FunctionPaymentOrders)
        items << tr("Annullati");
    // The choice is read before the items are replaced and set again after; with nothing chosen,
    // -1 becomes 0, which is "Tutti".
    const int index = RGFlt->ItemIndex();
    RGFlt->SetItems(items);
    RGFlt->SetItemIndex(index < 0 ? 0 : index);
    const bool lists = FormMode == QLatin1String("VISTE");
    // Replaces the caption given when the button was built: among the lists it shows a movement,
    // elsewhere it leads back to the searches.
    btnRicerche->setText(lists ? tr("Visualizza") : tr("Ricerche"));
    // Labels go to the columns by position, so they must follow the order of the columns the tree
    // shows.
    DBTreePEG->setHeaderLabels({tr("Esercizio"), tr("U.E.B."), tr("U.E.B. 118"), tr("Capitolo"), tr("Articolo"), tr("Descrizione")});
    DBTreeCDR->setHeaderLabels({tr("Codice"), tr("Responsabile")});
    // Commitments have six columns, one more than the other two trees, as amounts still to be
    // liquidated and still to be paid are shown apart.
    DbTreeCredImp->setHeaderLabels(
        {tr("Codice"), tr("Denominazione"), tr("Data"), tr("Impegnato"), tr("Liq. da emettere"), tr("Mand. da emettere")});
    DBTreeCredLiq->setHeaderLabels({tr("Codice"), tr("Denominazione"), tr("Data"), tr("Liquidato"), tr("Mand. da emettere")});
    DBTreeCredMan->setHeaderLabels({tr("Codice"), tr("Denominazione"), tr("Data"), tr("Mandato"), tr("Mand. da emettere")});
    LMan->setText(tr("Mandato"));
    // Texts composed from the data of a movement are not registered captions, so the movement is
    // shown again in the new language. Before the form has been shown, or among the lists, this is
    // skipped.
    if (m_shown && FormMode != QLatin1String("VISTE"))
        ShowCurrentMovement();
}

} // namespace corvan::expenditure
