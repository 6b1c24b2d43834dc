/*
 * Fills the secondary pages of the invoice form (financial links, orders, calculated expenses,
 * cost centres, assets, self-invoice) and runs their commands against the queries of TDMIva. Build
 * creates the widgets and must come first; Prepara then adapts queries, tabs and captions to
 * purchases or sales. After that Mostra reloads the shown invoice, TabChanged opens the datasets
 * the current page needs and closes others, and Abilita derives the button states from what is
 * open. Commands that change the invoice go through enterModifica and backToRicerca, call a stored
 * function or OpenDialog, then refresh the datasets involved. State is shared through the form's
 * Mode, tab visibility and the open datasets.
 */
#include "invoices/FrmFattureLinks.h"

#include "base/MsgDlg.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraQuery.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/menu/CommandDispatcher.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/DialogHelpers.h"
#include "economic/EconomicDialogs.h"
#include "invoices/DMIva.h"
#include "invoices/FrmCollegaFin.h"
#include "invoices/FrmDlgDettSpeseCalc.h"
#include "invoices/FrmFatture.h"
#include "invoices/FrmStampaFatture.h"
#include "movements/DMGestGenerale.h"
#include "movements/MovementFormTools.h"
#include "movements/MovementLabels.h"
#include "platform/report/ReportPreview.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"
#include "values/Formats.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

#include <array>

namespace corvan::invoices {

namespace {

using table::AmountOf;
using table::Field;
namespace form = movements::form;
// Literals are read as UTF-8, which matters for captions and names holding characters such as "°"
// or "à".
QString L(const char* s) { return QString::fromUtf8(s); }

// Holds the one hook shared by every TFattureLinks. As a local static it is constructed at the
// first call, so SetDialogHook may run before any form exists; until then it is empty and
// OpenDialog opens the real dialogs.
TFattureLinks::DialogHook& HookSlot()
{
    static TFattureLinks::DialogHook hook;
    return hook;
}

// Hands the widget back with its own type, so creation, naming and assignment to a typed field fit
// in one expression.
template <class W>
W* Named(W* w, const char* name)
{
    w->setObjectName(L(name));
    return w;
}

QPushButton* Button(QWidget* parent, const char* name)
{
    auto* b = Named(new QPushButton(parent), name);
    // Inside a dialog Qt lets an auto-default button answer the Enter key; switching this off
    // keeps Enter in an edit field from starting a command.
    b->setAutoDefault(false);
    return b;
}

// Binds the grid to its data source before colouring it. The columns are left to the caller: some
// grids get them in Build, others in TabChanged once their query is open.
controls::TCVwwDBGrid* Grid(QWidget* parent, const char* name, TDataSource* source)
{
    auto* g = Named(new controls::TCVwwDBGrid(parent), name);
    g->SetDataSource(source);
    form::ColourMovementGrid(g, false);
    return g;
}

// Borrows the stored procedure object of the movements module. The result is null while that
// module has no instance, so it must be asked for at each call and not kept.
TCVStoredProc* Proc()
{
    movements::TDMGestGenerale* g = movements::TDMGestGenerale::instance();
    return g ? g->Proc() : nullptr;
}

// Reuses the vertical layout a page already has, because a Qt widget holds a single layout; a page
// without one gets a new layout owned by the page.
QVBoxLayout* PageLayout(QWidget* page)
{
    if (auto* v = qobject_cast<QVBoxLayout*>(page->layout()))
        return v;
    return new QVBoxLayout(page);
}

// The variations and the two maintenances an invoice paid, of each asset kind in the order of the
// tabs: movable assets, buildings, land, road network, public works.
struct WorksData {
    // The pointers are borrowed from TDMIva, which keeps the queries and their sources; this
    // struct is just a table built afresh by each WorksOf call.
    TCVOraQuery *variations, *ordinary, *extraordinary;
    TDataSource *variationSource, *ordinarySource, *extraordinarySource;
    // Completes the object names composed in Build: "DBGridVar" with "BM" gives "DBGridVarBM".
    const char* suffix;
};

// The order is a contract. Index 0 is the movable assets and 1 to 4 the four kinds of real estate;
// Build pairs the entries with Works by index, CollegaVarManClick picks its range by index, and
// retranslate names the real estate tabs in the same sequence.
std::array<WorksData, 5> WorksOf(TDMIva* iva)
{
    return {{{iva->PiVarBM, iva->PIManOrdBM, iva->PIManStraBM, iva->DsVarBM, iva->DsManOrdBM, iva->DsManStraBM, "BM"},
             {iva->PiVarFab, iva->PIManOrdFab, iva->PIManStraFab, iva->DsVarFab, iva->DsManOrdFab, iva->DsManStraFab, "Fab"},
             {iva->PiVarTer, iva->PIManOrdTer, iva->PIManStraTer, iva->DsVarTer, iva->DsManOrdTer, iva->DsManStraTer, "Ter"},
             {iva->PiVarRV, iva->PIManOrdRv, iva->PIManStraRv, iva->DsVarRV, iva->DsManOrdRv, iva->DsManStraRv, "RV"},
             {iva->PiVarOp, iva->PIManOrdOp, iva->PIManStraOp, iva->DsVarOp, iva->DsManOrdOp, iva->DsManStraOp, "Op"}}};
}

} // namespace

// With a hook set, OpenDialog passes the request to it and opens no dialog itself. Passing an
// empty hook brings the real dialogs back. The setting holds for all instances.
void TFattureLinks::SetDialogHook(DialogHook hook) { HookSlot() = std::move(hook); }

// The form is the QObject parent, so this object is destroyed along with it and m_form needs no
// release here. No widget exists until Build is called.
TFattureLinks::TFattureLinks(TFormFatture* form) : QObject(form), m_form(form) { setObjectName(L("FattureLinks")); }

bool TFattureLinks::purchases() const { return m_form->Purchases(); }

QString TFattureLinks::id() const { return m_form->GetIdFattura(); }

// Creates the pages block by block and connects their signals. The widgets are children of the
// form's pages, so Qt frees them with the form. It has to run once, before Prepara and Mostra,
// which use the widgets without checking them.
void TFattureLinks::Build()
{
    TFormFatture* f = m_form;
    TDMIva* iva = f->Iva();

    // --- financial links
    {
        QVBoxLayout* v = PageLayout(f->TSFinanziaria);
        auto* bar = new QHBoxLayout;
        BtnCollegamentoFin = Button(f->TSFinanziaria, "BtnCollegamentoFin");
        BtnGestColl = Button(f->TSFinanziaria, "BtnGestColl");
        LEserFin = new QLabel(f->TSFinanziaria);
        EdtEserFin = Named(new controls::TCVEdit(f->TSFinanziaria), "EdtEserFin");
        m_lblNumFin = new QLabel(f->TSFinanziaria);
        EdtNumFin = Named(new controls::TCVEdit(f->TSFinanziaria), "EdtNumFin");
        BtnVisualizzaFin = Button(f->TSFinanziaria, "BtnVisualizzaFin");
        // The element type is spelled out because the list mixes buttons, labels and edits, from
        // which the compiler could not deduce one common type.
        for (QWidget* w : std::initializer_list<QWidget*>{BtnCollegamentoFin, BtnGestColl, LEserFin, EdtEserFin, m_lblNumFin, EdtNumFin, BtnVisualizzaFin})
            bar->addWidget(w);
        bar->addStretch(1);
        v->addLayout(bar);
        DBGridFatFin = Grid(f->TSFinanziaria, "DBGridFatFin", iva->DSFatFin);
        // The links take two parts of the spare height and the payment grid below takes one.
        v->addWidget(DBGridFatFin, 2);
        LManRev = Named(new QLabel(f->TSFinanziaria), "LManRev");
        v->addWidget(LManRev);
        DBGridFatFinManRev = Grid(f->TSFinanziaria, "DBGridFatFinManRev", iva->DSFatFinManRev);
        v->addWidget(DBGridFatFinManRev, 1);
        connect(BtnCollegamentoFin, &QPushButton::clicked, this, [this] { CollegamentoFinClick(); });
        // Both buttons run the same command; the link dialog covers making a new link as well as
        // managing those present.
        connect(BtnGestColl, &QPushButton::clicked, this, [this] { CollegamentoFinClick(); });
        connect(BtnVisualizzaFin, &QPushButton::clicked, this, [this] { VisualizzaClick(false); });
    }
    // --- orders
    {
        QVBoxLayout* v = PageLayout(f->TSOrdini);
        DBGridOrdini = Grid(f->TSOrdini, "DBGridOrdini", iva->DSOrdini);
        DBGridOrdini->SetColumns({L("ESER"), L("NUMORDINE"), L("DTAORDINE"), L("DESORDINE"), L("IMPTOTORD"), L("FLEVASO")});
        v->addWidget(DBGridOrdini, 1);
        auto* bar = new QHBoxLayout;
        BtnEvasione = Button(f->TSOrdini, "BtnEvasione");
        BtnAnnEvasione = Button(f->TSOrdini, "BtnAnnEvasione");
        bar->addWidget(BtnEvasione);
        bar->addWidget(BtnAnnEvasione);
        bar->addStretch(1);
        v->addLayout(bar);
        connect(BtnEvasione, &QPushButton::clicked, this, [this] { EvasioneClick(true); });
        connect(BtnAnnEvasione, &QPushButton::clicked, this, [this] { EvasioneClick(false); });
    }
    // --- calculated expenses or revenues
    {
        QVBoxLayout* v = PageLayout(f->TSSpeseCalc);
        auto* bar = new QHBoxLayout;
        BtnInsSpeseCalc = Button(f->TSSpeseCalc, "BtnInsSpeseCalc");
        BtnModSpeseCalc = Button(f->TSSpeseCalc, "BtnModSpeseCalc");
        BtnDelSpeseCalc = Button(f->TSSpeseCalc, "BtnDelSpeseCalc");
        LEserCalc = new QLabel(f->TSSpeseCalc);
        EdtEserCalc = Named(new controls::TCVEdit(f->TSSpeseCalc), "EdtEserCalc");
        m_lblNumCalc = new QLabel(f->TSSpeseCalc);
        EdtNumCalc = Named(new controls::TCVEdit(f->TSSpeseCalc), "EdtNumCalc");
        BtnVisualizzaCalc = Button(f->TSSpeseCalc, "BtnVisualizzaCalc");
        for (QWidget* w : std::initializer_list<QWidget*>{BtnInsSpeseCalc, BtnModSpeseCalc, BtnDelSpeseCalc, LEserCalc, EdtEserCalc, m_lblNumCalc, EdtNumCalc,
                                                          BtnVisualizzaCalc})
            bar->addWidget(w);
        bar->addStretch(1);
        v->addLayout(bar);
        // the calculated rows still to become movements above, the movements made of them below
        LImpGen = Named(new QLabel(f->TSSpeseCalc), "LImpGen");
        v->addWidget(LImpGen);
        DBGridSpeseCalc = Grid(f->TSSpeseCalc, "DBGridSpeseCalc", iva->DSSpeseCalc);
        v->addWidget(DBGridSpeseCalc, 2);
        LTotSpeseCalc = Named(new QLabel(f->TSSpeseCalc), "LTotSpeseCalc");
        LTotSpeseCalc->setAlignment(Qt::AlignRight);
        v->addWidget(LTotSpeseCalc);
        LImpGenerati = Named(new QLabel(f->TSSpeseCalc), "LImpGenerati");
        v->addWidget(LImpGenerati);
        // Shows the same data source as DBGridFatFin on the financial page, so both grids share
        // one cursor and one open or closed state. That is why TabChanged opens the links for this
        // page too.
        DBGridFatFinCalc = Grid(f->TSSpeseCalc, "DBGridFatFinCalc", iva->DSFatFin);
        v->addWidget(DBGridFatFinCalc, 1);
        connect(BtnInsSpeseCalc, &QPushButton::clicked, this, [this] { InsSpeseCalcClick(); });
        connect(BtnModSpeseCalc, &QPushButton::clicked, this, [this] { ModSpeseCalcClick(); });
        connect(BtnDelSpeseCalc, &QPushButton::clicked, this, [this] { DelSpeseCalcClick(); });
        connect(BtnVisualizzaCalc, &QPushButton::clicked, this, [this] { VisualizzaClick(true); });
    }
    // --- the cost centres of the sibling product
    {
        QVBoxLayout* v = PageLayout(f->TSCentriCosto);
        PCCentriCosto = Named(new QTabWidget(f->TSCentriCosto), "PCCentriCosto");
        TSZorak = Named(new QWidget(PCCentriCosto), "TSZorak");
        PCCentriCosto->addTab(TSZorak, L("Zorak"));
        auto* z = new QVBoxLayout(TSZorak);
        DBGridZorak = Grid(TSZorak, "DBGridZorak", iva->DSDettFinPerCdCZorak);
        DBGridZorak->SetColumns({L("CODCDCZORAK"), L("DESCDC"), L("IMPORTO"), L("PRCIMPORTO")});
        // The filter goes on the grid and on its viewport, since Qt delivers the mouse events of a
        // scroll area to the viewport and a filter on the grid alone would miss double clicks on
        // the rows.
        DBGridZorak->installEventFilter(this);
        DBGridZorak->viewport()->installEventFilter(this);
        z->addWidget(DBGridZorak, 1);
        auto* foot = new QHBoxLayout;
        m_lblImpTot = new QLabel(TSZorak);
        LImportoTot = Named(new QLabel(TSZorak), "LImportoTot");
        LIndPrc = Named(new QLabel(TSZorak), "LIndPrc");
        BtnModCdC = Button(TSZorak, "BtnModCdC");
        foot->addWidget(BtnModCdC);
        foot->addStretch(1);
        foot->addWidget(m_lblImpTot);
        foot->addWidget(LImportoTot);
        foot->addWidget(LIndPrc);
        z->addLayout(foot);
        v->addWidget(PCCentriCosto);
        connect(BtnModCdC, &QPushButton::clicked, this, [this] { ModCdCClick(); });
    }
    // --- assets
    {
        QVBoxLayout* v = PageLayout(f->TSInventario);
        auto* bar = new QHBoxLayout;
        BtnInsBene = Button(f->TSInventario, "BtnInsBene");
        BtnModBene = Button(f->TSInventario, "BtnModBene");
        BtnPredisponi = Button(f->TSInventario, "BtnPredisponi");
        BtnAggiungiBene = Button(f->TSInventario, "BtnAggiungiBene");
        BtnCollegaVarManBM = Button(f->TSInventario, "BtnCollegaVarManBM");
        BtnCollegaVarManBI = Button(f->TSInventario, "BtnCollegaVarManBI");
        RBTutti = Named(new QRadioButton(f->TSInventario), "RBTutti");
        RBPredisposti = Named(new QRadioButton(f->TSInventario), "RBPredisposti");
        RBInventario = Named(new QRadioButton(f->TSInventario), "RBInventario");
        // Checked before the toggled connections are made further down, so the initial choice does
        // not run FiltraBeni while the page is still being built.
        RBTutti->setChecked(true);
        for (QWidget* w : std::initializer_list<QWidget*>{BtnInsBene, BtnModBene, BtnPredisponi, BtnAggiungiBene, BtnCollegaVarManBM, BtnCollegaVarManBI,
                                                          RBTutti, RBPredisposti, RBInventario})
            bar->addWidget(w);
        bar->addStretch(1);
        // Inserted at position 0 because the page may already have contents, such as the form's
        // own grid, and the commands belong above them.
        v->insertLayout(0, bar);
        // This grid belongs to the form; here it receives only its source and columns.
        f->DBGridBeni->SetDataSource(iva->DSBeniFat);
        f->DBGridBeni->SetColumns({L("PROGRINVENT"), L("MATRICOLA"), L("DESBENEMOBILE"), L("QUANTITA"), L("IMPUNITA"), L("IMPTOTALE"), L("NOTE")});
        auto* foot = new QHBoxLayout;
        m_lblSumUnita = new QLabel(f->TSInventario);
        LSumImpUnita = Named(new QLabel(f->TSInventario), "LSumImpUnita");
        m_lblSumTot = new QLabel(f->TSInventario);
        LSumImpTot = Named(new QLabel(f->TSInventario), "LSumImpTot");
        foot->addStretch(1);
        for (QWidget* w : std::initializer_list<QWidget*>{m_lblSumUnita, LSumImpUnita, m_lblSumTot, LSumImpTot})
            foot->addWidget(w);
        v->addLayout(foot);
        // purchases: what the invoice paid on assets, by kind; the link button opens the register of its page
        PCInventario = Named(new QTabWidget(f->TSInventario), "PCInventario");
        TSBeniMobili = Named(new QWidget(PCInventario), "TSBeniMobili");
        TSBeniImmobili = Named(new QWidget(PCInventario), "TSBeniImmobili");
        PCInventario->addTab(TSBeniMobili, QString());
        PCInventario->addTab(TSBeniImmobili, QString());
        PCBeniImmobili = Named(new QTabWidget(TSBeniImmobili), "PCBeniImmobili");
        const std::array<WorksData, 5> data = WorksOf(iva);
        for (int k = 0; k < 5; ++k) {
            AssetWorks& w = Works[k];
            // The movable assets have a tab of their own, so their pages are children of
            // TSBeniMobili. The other four sets sit one level deeper, inside PCBeniImmobili.
            QWidget* holder = k == 0 ? TSBeniMobili : static_cast<QWidget*>(PCBeniImmobili);
            w.pages = new QTabWidget(holder);
            w.pages->setObjectName(L("PCLavori") + L(data[k].suffix));
            // Adds one grid as a tab of the current asset kind. The tab text stays empty here and
            // is given by position in retranslate, so the order of the three calls below fixes
            // which caption each grid gets.
            const auto page = [&](const char* grid, TDataSource* source) {
                auto* g = Grid(w.pages, "", source);
                // The name is set here and not through Grid because it is composed at run time,
                // for example "DBGridManOrd" and "Fab".
                g->setObjectName(L(grid) + L(data[k].suffix));
                w.pages->addTab(g, QString());
                return g;
            };
            w.variations = page("DBGridVar", data[k].variationSource);
            w.ordinary = page("DBGridManOrd", data[k].ordinarySource);
            w.extraordinary = page("DBGridManStra", data[k].extraordinarySource);
            w.variations->SetColumns({L("PROGRINVENT"), L("CODINTER"), L("DENOMINAZBENE"), L("DESTIPOVARIAZ"), L("DTAVARIAZ"), L("ANNOINIAMMORT"),
                                      L("IMPVARVALORE"), L("IMPVARAMMORT")});
            w.ordinary->SetColumns({L("PROGRINVENT"), L("CODINTER"), L("DENOMINAZBENE"), L("DESTIPOMANUT"), L("UNITAPERIOD"), L("MISURAPERIOD"),
                                    L("IMPCOSTO")});
            w.extraordinary->SetColumns({L("PROGRINVENT"), L("CODINTER"), L("DENOMINAZBENE"), L("DESTIPOMANUT"), L("FAT"), L("DTAINIZIOLAV"),
                                         L("DTAFINELAV"), L("IMPCOSTO"), L("DESATTO"), L("NOTE")});
            // Set 0 is placed by pageLayout further down. Sets 1 to 4 become tabs 0 to 3, so
            // Works[k] sits on real estate tab k - 1.
            if (k > 0)
                PCBeniImmobili->addTab(w.pages, QString());
        }
        // Puts the link button in a row above the tabs and gives the tabs all the remaining
        // height.
        const auto pageLayout = [](QWidget* page, QWidget* tabs, QPushButton* button) {
            auto* l = new QVBoxLayout(page);
            auto* top = new QHBoxLayout;
            top->addWidget(button);
            top->addStretch(1);
            l->addLayout(top);
            l->addWidget(tabs, 1);
        };
        // The two link buttons were first added to the common bar. They are taken out of it before
        // they change parent, so that the bar keeps no layout item for a widget that lives on
        // another page.
        bar->removeWidget(BtnCollegaVarManBM);
        bar->removeWidget(BtnCollegaVarManBI);
        BtnCollegaVarManBM->setParent(TSBeniMobili);
        BtnCollegaVarManBI->setParent(TSBeniImmobili);
        pageLayout(TSBeniMobili, Works[0].pages, BtnCollegaVarManBM);
        pageLayout(TSBeniImmobili, PCBeniImmobili, BtnCollegaVarManBI);
        v->addWidget(PCInventario, 1);
        connect(BtnInsBene, &QPushButton::clicked, this, [this] { AssetClick(TFormFatture::ModeInserimento); });
        connect(BtnModBene, &QPushButton::clicked, this, [this] { AssetClick(TFormFatture::ModeModifica); });
        connect(BtnPredisponi, &QPushButton::clicked, this, [this] { AssetPredisponiClick(); });
        connect(BtnAggiungiBene, &QPushButton::clicked, this, [this] { AssetAggiungiClick(); });
        connect(BtnCollegaVarManBM, &QPushButton::clicked, this, [this] { CollegaVarManClick(false); });
        connect(BtnCollegaVarManBI, &QPushButton::clicked, this, [this] { CollegaVarManClick(true); });
        // A change of choice toggles two buttons, one off and one on. Reacting only to the one
        // switched on runs the filter once per change.
        for (QRadioButton* r : {RBTutti, RBPredisposti, RBInventario})
            connect(r, &QRadioButton::toggled, this, [this](bool on) {
                if (on)
                    FiltraBeni();
            });
    }
    // --- self-invoice (purchases) as a detail tab, economic dates on the side bar
    {
        TSAutofattura = Named(new QWidget(f->PCFattDett), "TSAutofattura");
        f->PCFattDett->addTab(TSAutofattura, QString());
        auto* v = new QVBoxLayout(TSAutofattura);
        GBAutofattura = Named(new QGroupBox(TSAutofattura), "GBAutofattura");
        auto* g = new QGridLayout(GBAutofattura);
        // Makes a caption and a framed value side by side in one grid row. It takes the addresses
        // of the fields because it creates the labels and stores them there.
        const auto pair = [&](QLabel** caption, QLabel** value, const char* name, int row) {
            *caption = new QLabel(GBAutofattura);
            *value = Named(new QLabel(GBAutofattura), name);
            (*value)->setFrameShape(QFrame::StyledPanel);
            (*value)->setMinimumWidth(110);
            g->addWidget(*caption, row, 0);
            g->addWidget(*value, row, 1);
        };
        pair(&m_lblAutNum, &LNumAutofat, "LNumAutofat", 0);
        pair(&m_lblAutProt, &LProtAutofat, "LProtAutofat", 1);
        pair(&m_lblAutDta, &LDtaAutofat, "LDtaAutofat", 2);
        pair(&m_lblAutImp, &LImpAutofat, "LImpAutofat", 3);
        BtnGeneraAutofat = Button(GBAutofattura, "BtnGeneraAutofat");
        // Sits in row 4, under the four value rows 0 to 3, and spans both columns.
        g->addWidget(BtnGeneraAutofat, 4, 0, 1, 2);
        // The empty third column takes the spare width, which keeps captions and values together
        // at the left.
        g->setColumnStretch(2, 1);
        v->addWidget(GBAutofattura);
        v->addStretch(1);
        BtnEconomica = Button(f->MTabelle, "BtnEconomica");
        // The button goes just before the last item of the side bar: with five items it is
        // inserted at index 4. On an empty bar count() - 1 would be -1, so qMax brings it to 0.
        if (auto* bar = qobject_cast<QBoxLayout*>(f->MTabelle->layout()))
            bar->insertWidget(qMax(0, bar->count() - 1), BtnEconomica);
        connect(BtnGeneraAutofat, &QPushButton::clicked, this, [this] { GeneraAutofatturaClick(); });
        connect(BtnEconomica, &QPushButton::clicked, this, [this] { EconomicaClick(); });
    }
    // Whether the cost centre icons look at the data depends on which detail tab is current, so
    // they are worked out again at each change of tab.
    connect(f->PCFattDett, &QTabWidget::currentChanged, this, [this] { MostraCentriCosto(); });
    // Comes last because it writes to widgets from every block above.
    retranslate();
}

// Sets every caption again from the current language and the kind of invoice. Build calls it for
// the first texts and Prepara calls it once the kind is settled; it needs all widgets to exist.
void TFattureLinks::retranslate()
{
    const bool p = purchases();
    BtnCollegamentoFin->setText(tr("Collegamento a Finanziaria"));
    BtnGestColl->setText(tr("Gestioni Collegamenti"));
    LEserFin->setText(p ? tr("Impegno Eser :") : tr("Accert. Eser :"));
    LEserCalc->setText(p ? tr("Impegno Eser :") : tr("Accert. Eser :"));
    m_lblNumFin->setText(tr("N°"));
    m_lblNumCalc->setText(tr("N°"));
    BtnVisualizzaFin->setText(tr("Visualizza"));
    BtnVisualizzaCalc->setText(tr("Visualizza"));
    LManRev->setText(tr("Mandati\\Reversali"));
    BtnEvasione->setText(tr("Evasione Ordine"));
    BtnAnnEvasione->setText(tr("Annulla Evasione"));
    BtnInsSpeseCalc->setText(tr("Inserimento"));
    BtnModSpeseCalc->setText(tr("Modifica"));
    BtnDelSpeseCalc->setText(tr("Cancella"));
    LImpGen->setText(p ? tr("Impegni da generare") : tr("Accertamenti da generare"));
    LImpGenerati->setText(p ? tr("Dati degli impegni generati") : tr("Dati degli accertamenti generati"));
    m_lblImpTot->setText(tr("Importo Totale"));
    BtnModCdC->setText(tr("Modifica"));
    BtnInsBene->setText(tr("Inserisci"));
    BtnModBene->setText(tr("Modifica"));
    BtnPredisponi->setText(tr("Predisponi"));
    BtnAggiungiBene->setText(tr("Aggiungi"));
    BtnCollegaVarManBM->setText(tr("Collega Variazione/Manutenzione"));
    BtnCollegaVarManBI->setText(tr("Collega Variazione/Manutenzione"));
    PCInventario->setTabText(0, tr("Beni Mobili"));
    PCInventario->setTabText(1, tr("Beni Immobili"));
    // QT_TR_NOOP marks the texts for the translation files without translating them; tr() does
    // that at each pass of the loop. Their order must stay that of the tabs in PCBeniImmobili.
    const char* const realEstate[] = {QT_TR_NOOP("Fabricati"), QT_TR_NOOP("Terreni"), QT_TR_NOOP("Rete Viaria"), QT_TR_NOOP("Opere pubbliche")};
    for (int k = 0; k < 4; ++k)
        PCBeniImmobili->setTabText(k, tr(realEstate[k]));
    for (AssetWorks& w : Works) {
        // Positions 0, 1 and 2 are the order in which Build added the grids: variations, ordinary,
        // extraordinary.
        w.pages->setTabText(0, tr("Variazioni"));
        w.pages->setTabText(1, tr("Manutenzioni ordinarie"));
        w.pages->setTabText(2, tr("Manutenzioni straordinarie"));
        // Titles are tied to field names, not to positions, so the columns can be rearranged
        // without touching this list. The macro here only marks a title under the
        // "corvan::ColumnTitles" context.
        form::SetColumnTitles(w.variations, {{"PROGRINVENT", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Num.")},
                                             {"CODINTER", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Matr.")},
                                             {"DENOMINAZBENE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Denominazione")},
                                             {"DESTIPOVARIAZ", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Tipo Variazione")},
                                             {"DTAVARIAZ", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data")},
                                             {"ANNOINIAMMORT", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Anno Inizio Amm.")},
                                             {"IMPVARVALORE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Var. Valore")},
                                             {"IMPVARAMMORT", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Var. Ammortizzabile")}});
        form::SetColumnTitles(w.ordinary, {{"PROGRINVENT", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Num.")},
                                           {"CODINTER", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Matr.")},
                                           {"DENOMINAZBENE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Denominazione")},
                                           {"DESTIPOMANUT", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Tipo Manutenzione")},
                                           {"UNITAPERIOD", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Unità Periodo")},
                                           {"MISURAPERIOD", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Periodo")},
                                           {"IMPCOSTO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Costo")}});
        form::SetColumnTitles(w.extraordinary, {{"PROGRINVENT", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Num.")},
                                                {"CODINTER", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Matr.")},
                                                {"DENOMINAZBENE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Denominazione")},
                                                {"DESTIPOMANUT", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Tipo Manutenzione")},
                                                {"FAT", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Fattura")},
                                                {"DTAINIZIOLAV", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Inizio Lavori")},
                                                {"DTAFINELAV", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Fine Lavori")},
                                                {"IMPCOSTO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Costo")},
                                                {"DESATTO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Atto")},
                                                {"NOTE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Note")}});
    }
    RBTutti->setText(tr("Tutti"));
    RBPredisposti->setText(tr("Predisposti"));
    RBInventario->setText(tr("In Inventario"));
    m_lblSumUnita->setText(tr("Imp.Unità"));
    m_lblSumTot->setText(tr("Imp.Tot."));
    GBAutofattura->setTitle(tr("Autofattura"));
    m_lblAutNum->setText(tr("N° Fattura"));
    m_lblAutProt->setText(tr("N° Prot."));
    m_lblAutDta->setText(tr("Data"));
    m_lblAutImp->setText(tr("Totale"));
    BtnGeneraAutofat->setText(tr("Genera"));
    BtnEconomica->setText(tr("Economica"));
    // The tab is looked up by its page, as the form owns this tab control and its index depends on
    // the tabs added before it.
    m_form->PCFattDett->setTabText(m_form->PCFattDett->indexOf(TSAutofattura), tr("Autofattura"));
    form::SetColumnTitles(DBGridFatFin, {{"ESER", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Eser.")},
                                         {"NUM", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "N°")},
                                         {"DTA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data")},
                                         {"OGGETTO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Oggetto")},
                                         {"IMPFIN", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Collegato")}});
    form::SetColumnTitles(DBGridFatFinManRev, {{"ESER", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Eser.")},
                                               {"NUM", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "N°")},
                                               {"DTA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data")},
                                               {"OGGETTO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Oggetto")},
                                               {"IMPFIN", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Importo Coll.")}});
    form::SetColumnTitles(DBGridOrdini, {{"ESER", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Eser.")},
                                         {"NUMORDINE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "N°")},
                                         {"DTAORDINE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data Ordini")},
                                         {"DESORDINE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Descr. Ordini")},
                                         {"IMPTOTORD", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Importo")},
                                         {"FLEVASO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Evaso")}});
    form::SetColumnTitles(DBGridSpeseCalc, {{"UEB", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "U.E.B")},
                                            {"CAPITOLO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Capitolo")},
                                            {"DESESTESA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Atto")},
                                            {"CODCDR", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Cod. CDR")},
                                            {"DESCDR", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Descr. CDR")},
                                            {"DESRESP", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Descr. Resp.")},
                                            {"DESCDC", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Descr. CDC")},
                                            {"IMPORTO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Importo")},
                                            {"CODGEST", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Cod. Gest.")}});
    form::SetColumnTitles(DBGridFatFinCalc, {{"ESER", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Eser.")},
                                             {"NUM", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "N°")},
                                             {"OGGETTO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Oggetto")},
                                             {"IMPFIN", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Importo collegato")}});
    form::SetColumnTitles(m_form->DBGridBeni, {{"PROGRINVENT", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Num.")},
                                               {"MATRICOLA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Matr.")},
                                               {"DESBENEMOBILE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Descr.")},
                                               {"QUANTITA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Q.tà Orig.")},
                                               {"IMPUNITA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Imp.Unità")},
                                               {"IMPTOTALE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Imp.Tot.")},
                                               {"NOTE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Note")}});
    form::SetColumnTitles(DBGridZorak, {{"CODCDCZORAK", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Cod. Centro")},
                                        {"DESCDC", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Descr. Centro")},
                                        {"IMPORTO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Importo")},
                                        {"PRCIMPORTO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "%")}});
}

// Makes a double click on the cost centre grid equal to pressing BtnModCdC. When that button is
// disabled the condition fails and the event takes its normal path, so the shortcut cannot get
// round the rules set in Abilita.
bool TFattureLinks::eventFilter(QObject* watched, QEvent* event)
{
    // the event's type first: the grid's viewport is asked for only while the grid is whole, not when
    // its children are destroyed and tell this filter so
    if (event->type() == QEvent::MouseButtonDblClick
        && (watched == DBGridZorak || watched == DBGridZorak->viewport()) && BtnModCdC->isEnabled()) {
        ModCdCClick();
        // Returning true ends the event here, so the grid does not handle the double click as
        // well.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

// Adapts the built widgets and the queries to purchases or sales. It must follow Build and come
// before an invoice is shown, because the SQL and the m_zorak flag set here are used by Mostra and
// TabChanged.
void TFattureLinks::Prepara()
{
    TDMIva* iva = m_form->Iva();
    const bool p = purchases();
    // Both queries are closed before their text is replaced, so no rows of the other kind of
    // invoice stay on show; openLinks opens them again when a page needs them.
    iva->CFFatFin->close();
    iva->CFFatFinManRev->close();
    iva->CFFatFin->setSql(TDMIva::FatFinSql(p));
    iva->CFFatFinManRev->setSql(TDMIva::FatFinManRevSql(p));
    // the assets of the invoice: those it brought in (purchases) or disposed of (sales)
    const QString tie = p ? L("( :IDFATT IN ( SELECT IDFATT FROM PIBENIMOBPROVEN WHERE IDBENEMOBILE = PIBENIMOBILI.IDBENEMOBILE ) )")
                          : L("( :IDFATT IN ( SELECT IDFATT FROM PIBENIMOBCESSAZ WHERE IDBENEMOBILE = PIBENIMOBILI.IDBENEMOBILE ) )");
    // The list and the sum query get the same condition, so the totals in the footer are taken
    // over the invoice's own assets.
    iva->PIBeniFat->setFilterSql(tie);
    iva->QSumBeniFat->setFilterSql(tie);
    // the sibling product's schema is an identifier of the options, checked before it reaches SQL
    m_zorak = iva->SetSchemaZorak(m_form->Option(L("SCHEMAZORAK")));
    m_form->PCFattDett->setTabVisible(m_form->PCFattDett->indexOf(m_form->TSCentriCosto), m_zorak);
    m_form->PCFattDett->setTabVisible(m_form->PCFattDett->indexOf(TSAutofattura), p);
    // The orders page starts hidden; AbilitaFinanziaria shows it when the invoice at hand is a
    // purchase that may have links.
    m_form->PCFatture->setTabVisible(m_form->PCFatture->indexOf(m_form->TSOrdini), false);
    for (QWidget* w : std::initializer_list<QWidget*>{BtnInsBene, BtnModBene, BtnPredisponi, PCInventario})
        w->setVisible(p);
    // Disposing of existing assets belongs to sales, while inserting, preparing and linking works
    // belong to purchases, so this button is visible exactly when those are not.
    BtnAggiungiBene->setVisible(!p);
    // Several captions change with the kind of invoice, for example "Impegno Eser :" for purchases
    // and "Accert. Eser :" for sales.
    retranslate();
}

// Decides which link pages the invoice may show and answers whether the financial one is among
// them. Abilita later reads the tab visibility set here, so this has to run before it.
bool TFattureLinks::AbilitaFinanziaria()
{
    // An empty or non-numeric document type converts to 0, which lies outside the range tested
    // below and so does not hide the pages.
    const int type = m_form->DBLkTipDoc->LookupValue().trimmed().toInt();
    // Three conditions must hold together: the invoice is not being inserted, its type is not 4 to
    // 7, and its expenses are not calculated. Type "5" hides the page, type "3" with the box
    // unchecked shows it outside insertion.
    const bool shown = m_form->Mode != TFormFatture::ModeInserimento && !(type >= 4 && type <= 7) && !m_form->ChkSpeseCalc->isChecked();
    m_form->PCFatture->setTabVisible(m_form->PCFatture->indexOf(m_form->TSFinanziaria), shown);
    m_form->PCFatture->setTabVisible(m_form->PCFatture->indexOf(m_form->TSOrdini), shown && purchases());
    // a sale invoice shows how it prints, in a single-language installation
    const bool image = !purchases() && m_form->Mode != TFormFatture::ModeInserimento && !print::IsInstallazioneBilingue(print::PrintOptions());
    m_form->PCFatture->setTabVisible(m_form->PCFatture->indexOf(m_form->TSImage), image);
    return shown;
}

// Brings the calculated expenses page in line with the check box and the mode. Besides the tab it
// also opens or closes the query, because Abilita subtracts its rows from the amount still to
// link.
void TFattureLinks::SpeseCalcClick()
{
    TDMIva* iva = m_form->Iva();
    const bool calculated = m_form->ChkSpeseCalc->isChecked() && m_form->Mode != TFormFatture::ModeInserimento && m_form->Mode != TFormFatture::ModeViste;
    m_form->PCFatture->setTabVisible(m_form->PCFatture->indexOf(m_form->TSSpeseCalc), calculated);
    if (calculated) {
        // An open query is left alone, so calling this again does not read the rows a second time.
        if (!iva->CISpeseCalc->active())
            form::OpenSafe(iva->CISpeseCalc, m_form->FormCaption);
    } else {
        iva->CISpeseCalc->close();
    }
    // The check box also rules the financial and order pages, which are hidden while the expenses
    // are calculated, so their visibility is worked out again here.
    AbilitaFinanziaria();
}

// Opens or closes the two link queries together. Opening skips a query that is already active; to
// get fresh rows the caller uses refresh.
void TFattureLinks::openLinks(bool open)
{
    TDMIva* iva = m_form->Iva();
    for (TCVOraQuery* q : {iva->CFFatFin, iva->CFFatFinManRev}) {
        if (open && !q->active())
            form::OpenSafe(q, m_form->FormCaption);
        else if (!open)
            q->close();
    }
}

// Gives the current page its data and closes what other pages had opened. The order counts: the
// queries are opened first, then columns and totals are set, and Abilita comes last because it
// reads the rows just loaded.
void TFattureLinks::TabChanged()
{
    // In this mode nothing is opened or closed, and the button states stay as they were.
    if (m_form->Mode == TFormFatture::ModeViste)
        return;
    TDMIva* iva = m_form->Iva();
    QWidget* page = m_form->PCFatture->currentWidget();
    const bool fin = page == m_form->TSFinanziaria, calc = page == m_form->TSSpeseCalc, orders = page == m_form->TSOrdini;
    // The calculated page needs the links as well: its lower grid shows them, and Abilita deducts
    // them from the amount still to define.
    openLinks(fin || calc || orders);
    if (orders) {
        if (!iva->CMOrdini->active())
            form::OpenSafe(iva->CMOrdini, m_form->FormCaption);
    } else {
        iva->CMOrdini->close();
    }
    if (calc) {
        if (!iva->CISpeseCalc->active())
            form::OpenSafe(iva->CISpeseCalc, m_form->FormCaption);
    } else if (!m_form->ChkSpeseCalc->isChecked()) {
        // While the box is checked the query stays open on other pages too, so Abilita keeps
        // counting its rows.
        iva->CISpeseCalc->close();
    }
    // the asset registers are read only where their tables are
    const bool assets = page == m_form->TSInventario;
    if (assets) {
        // Must be open before assetFooter runs, which looks at its rows to choose between zeros
        // and the sum query.
        form::OpenSafe(iva->PIBeniFat, m_form->FormCaption);
        assetFooter();
    } else {
        iva->PIBeniFat->close();
    }
    // For a purchase on the asset page all fifteen works queries, three for each of five kinds,
    // are opened. On another page, or for a sale, they are closed.
    for (const WorksData& w : WorksOf(iva))
        for (TCVOraQuery* q : {w.variations, w.ordinary, w.extraordinary}) {
            if (assets && purchases())
                form::OpenSafe(q, m_form->FormCaption);
            else
                q->close();
        }
    if (page == m_form->TSImage)
        MostraAnteprima();
    if (fin || calc) {
        DBGridFatFin->SetColumns({L("ESER"), L("NUM"), L("DTA"), L("OGGETTO"), L("IMPFIN")}, {5, 6, 10, 40, 14});
        DBGridFatFinManRev->SetColumns({L("ESER"), L("NUM"), L("DTA"), L("OGGETTO"), L("IMPFIN")}, {5, 6, 10, 40, 14});
    }
    if (calc) {
        DBGridSpeseCalc->SetColumns({L("UEB"), L("CAPITOLO"), L("DESESTESA"), L("CODCDR"), L("DESCDR"), L("DESRESP"), L("DESCDC"), L("IMPORTO"), L("CODGEST")});
        DBGridFatFinCalc->SetColumns({L("ESER"), L("NUM"), L("OGGETTO"), L("IMPFIN")}, {5, 6, 40, 14});
        // Works on the rows of CISpeseCalc, so it follows the opening above.
        sumSpeseCalc();
    }
    Abilita();
}

// Builds the printed image of the current sales invoice and embeds it in the image page. The
// document is made anew each time the page is shown, so it reflects the invoice as it stands.
void TFattureLinks::MostraAnteprima()
{
    // The earlier preview goes first, which also takes it out of the tab's layout; otherwise each
    // visit would add one more preview below the last. Deleting a null pointer does nothing.
    delete m_image;
    forms::ShowWaitFrame(m_form->StatusBar, forms::WaitPrinting);
    const std::shared_ptr<report::Document> doc =
        TFormStampaFatture::ImmagineFattura(m_form->Iva(), Field(m_form->Iva()->CIFatture, "IDFATT").toLongLong(), m_form->FormCaption);
    // Hidden before the result is tested, so the wait frame also goes away when no document was
    // made.
    forms::HideWaitFrame();
    if (!doc)
        return;
    QWidget* tab = m_form->TSImage;
    auto* layout = qobject_cast<QVBoxLayout*>(tab->layout());
    if (!layout)
        layout = new QVBoxLayout(tab);
    // the preview window, held inside the tab with its page buttons, zoom and print
    auto* preview = new report::ReportPreview(doc, tab);
    preview->setObjectName(L("PreviewImmagine"));
    // The plain widget flag makes the preview part of the tab instead of a window of its own.
    preview->setWindowFlags(Qt::Widget);
    layout->addWidget(preview);
    // Changing the window flags hides a Qt widget, so it has to be shown explicitly afterwards.
    preview->show();
    m_image = preview;
}

// Brings the pages up to date after the form has moved to an invoice. Visibility is settled first,
// then self-invoice and cost centres are loaded, and finally the current page goes through
// TabChanged.
void TFattureLinks::Mostra()
{
    TDMIva* iva = m_form->Iva();
    // an invoice shown again shows its lists as they are now
    for (TDataSet* d : std::initializer_list<TDataSet*>{iva->CISpeseCalc, iva->CFFatFin, iva->CMOrdini})
        refresh(d);
    AbilitaFinanziaria();
    SpeseCalcClick();
    // the self-invoice of a purchase invoice
    if (purchases()) {
        refresh(iva->CIFatAutofat);
        // Together with the refresh before it this covers both cases: an open query is read again,
        // a closed one is opened.
        if (!iva->CIFatAutofat->active())
            form::OpenSafe(iva->CIFatAutofat, m_form->FormCaption);
        const bool has = form::HasRows(iva->CIFatAutofat);
        // Without a self-invoice the four values are cleared, so those of the invoice shown before
        // do not remain.
        LNumAutofat->setText(has ? Field(iva->CIFatAutofat, "NUMFAT") : QString());
        LProtAutofat->setText(has ? Field(iva->CIFatAutofat, "NUMPROT") : QString());
        LDtaAutofat->setText(has ? iva->CIFatAutofat->fieldByName(L("DTAFAT"))->displayText() : QString());
        LImpAutofat->setText(has ? FormatCurrency(AmountOf(iva->CIFatAutofat, "IMPFATT")) : QString());
    }
    // During insertion the split is not loaded, matching MostraCentriCosto, which hides its grid
    // in that mode.
    if (m_zorak && m_form->Mode != TFormFatture::ModeInserimento) {
        refresh(iva->CfDettFinPerCdCZorak);
        if (!iva->CfDettFinPerCdCZorak->active())
            form::OpenSafe(iva->CfDettFinPerCdCZorak, m_form->FormCaption);
    }
    // Called after the split is loaded, because totals and icons are taken from its rows.
    MostraCentriCosto();
    // The main page needs none of the link datasets, so the loading work is left out while it is
    // the current one.
    if (m_form->PCFatture->currentWidget() != m_form->TSFatture)
        TabChanged();
}

// Reads an open dataset again and ignores a null or closed one. It never opens anything, so
// callers may use it freely on data whose page was not visited.
void TFattureLinks::refresh(TDataSet* dataSet)
{
    if (dataSet && dataSet->active())
        form::RefreshKeep(dataSet, m_form->FormCaption);
}

// Updates the totals and the two tab icons of the cost centre page. The inner icon tells whether
// the invoice has a real split, and the outer tab repeats a warning so that it shows from the
// other detail tabs.
void TFattureLinks::MostraCentriCosto()
{
    if (!m_zorak)
        return;
    TDMIva* iva = m_form->Iva();
    TDataSet* split = iva->CfDettFinPerCdCZorak;
    const bool inserting = m_form->Mode == TFormFatture::ModeInserimento;
    DBGridZorak->setVisible(!inserting);
    const bool rows = form::HasRows(split);
    // The total is a column repeated on the split's rows, so the current row is enough and nothing
    // is summed here.
    LImportoTot->setText(rows ? FormatCurrency(AmountOf(split, "IMPORTOTOT")) : QString());
    LIndPrc->setText(Field(split, "INDPRC") == QLatin1String("S") ? tr("Percentuale") : tr("Importo"));
    if (!TSZorak->isVisible() && m_form->PCFattDett->currentWidget() != m_form->TSCentriCosto) {
        // With the page neither visible nor selected the plain icon is set and the rows are not
        // judged; a warning can appear once the page is opened.
        m_zorakIcon = 13;
    } else {
        bool real = rows;
        // A lone row with code "0" counts as no split. So no rows, or just that row, gives 14, the
        // warning; a single row with another code, or two rows, gives 13.
        if (rows && split->recordCount() == 1 && Field(split, "CODCDCZORAK").trimmed() == QLatin1String("0"))
            real = false;
        m_zorakIcon = real ? 13 : 14;
    }
    // Only the warning passes to the outer tab. An inner 13 becomes 11 there, which the mapping
    // below draws as the apply icon.
    m_centreIcon = m_zorakIcon == 14 ? 14 : 11;
    QStyle* s = m_form->style();
    // 14 draws the warning and 13 the detailed view; any other number, here 11, falls through to
    // the apply icon.
    const auto icon = [s](int n) {
        return s->standardIcon(n == 14 ? QStyle::SP_MessageBoxWarning : n == 13 ? QStyle::SP_FileDialogDetailedView : QStyle::SP_DialogApplyButton);
    };
    PCCentriCosto->setTabIcon(PCCentriCosto->indexOf(TSZorak), icon(m_zorakIcon));
    m_form->PCFattDett->setTabIcon(m_form->PCFattDett->indexOf(m_form->TSCentriCosto), icon(m_centreIcon));
}

// Adds up the IMPORTO column of the rows held by the query, so it is called after each refresh of
// CISpeseCalc.
void TFattureLinks::sumSpeseCalc()
{
    TDMIva* iva = m_form->Iva();
    LTotSpeseCalc->setText(FormatCurrency(movements::SumColumn(iva->CISpeseCalc, L("IMPORTO"))));
}

// Derives each button's state from the mode, the rights, the visible tabs and the rows loaded. It
// changes no data, so it can be called after any command; what it answers is only as current as
// the datasets at that moment.
void TFattureLinks::Abilita()
{
    // Build creates this button first, so a null pointer means the widgets are not there yet and a
    // call made that early must do nothing.
    if (!BtnCollegamentoFin)
        return;
    TFormFatture* f = m_form;
    TDMIva* iva = f->Iva();
    const QString& m = f->Mode;
    // The two modes in which no edit is in progress. Generating a self-invoice and setting
    // economic dates start from these.
    const bool browse = m == TFormFatture::ModeRicerca || m == TFormFatture::ModeViste;
    const bool cancelled = !Field(iva->CIFatture, "DTAANN").isEmpty() && m != TFormFatture::ModeInserimento;
    // The tab visibility stands for the rules of AbilitaFinanziaria and SpeseCalcClick, which
    // saves repeating them here but requires those methods to have run for the present mode.
    const bool finShown = f->PCFatture->isTabVisible(f->PCFatture->indexOf(f->TSFinanziaria));
    const bool calcShown = f->PCFatture->isTabVisible(f->PCFatture->indexOf(f->TSSpeseCalc));
    // a cancelled invoice keeps its links shown, not changeable
    BtnCollegamentoFin->setEnabled(finShown && !cancelled);
    BtnGestColl->setEnabled(finShown && !cancelled);
    const bool orders = form::HasRows(iva->CMOrdini);
    BtnEvasione->setEnabled(orders);
    BtnAnnEvasione->setEnabled(orders);
    // what the invoice still has to pay less its definitions and its links
    const qint64 left = AmountOf(iva->CIFatture, "DAPAGARE").cents() - form::SumAmount(iva->CISpeseCalc, "IMPORTO") - form::SumAmount(iva->CFFatFin, "IMPFIN");
    const bool definitions = form::HasRows(iva->CISpeseCalc);
    // Inserting needs an amount still to cover, whereas changing and deleting need an existing
    // row, whatever the amount left.
    BtnInsSpeseCalc->setEnabled(calcShown && !cancelled && left > 0);
    BtnModSpeseCalc->setEnabled(calcShown && !cancelled && definitions);
    BtnDelSpeseCalc->setEnabled(calcShown && !cancelled && definitions);
    BtnModCdC->setEnabled(m_zorak && m != TFormFatture::ModeInserimento);
    // A self-invoice is recognised by the id stored on the invoice or by a loaded row, so either
    // one is enough to keep a second from being generated.
    const bool hasSelf = !Field(iva->CIFatture, "IDFATAUTOFAT").isEmpty() || form::HasRows(iva->CIFatAutofat);
    // Needs a purchase that is relevant for VAT by its check box, not cancelled, without a
    // self-invoice and not being edited.
    BtnGeneraAutofat->setEnabled(purchases() && browse && !hasSelf && f->ChkRilIva->isChecked() && !cancelled);
    BtnEconomica->setEnabled(browse && !id().isEmpty() && f->Right(3));
    BtnModBene->setEnabled(f->Right(3));
}

// --- modes of a command -------------------------------------------------------------------------------

bool TFattureLinks::enterModifica(bool& entered)
{
    // Puts the form in modification mode for a command. It answers true at once if the form is
    // already there; from search mode it depends on ImpostaModo, and from other modes it is
    // refused. The flag reports whether this call made the change, and starts false so that a
    // refusal leaves it so.
    entered = false;
    if (m_form->Mode == TFormFatture::ModeModifica)
        return true;
    if (m_form->Mode != TFormFatture::ModeRicerca || !m_form->ImpostaModo(TFormFatture::ModeModifica))
        return false;
    entered = true;
    return true;
}

// Closes what enterModifica began. It acts when the command changed the mode or the form is still
// in modification mode; after a refusal in another mode it leaves the form alone.
void TFattureLinks::backToRicerca(bool entered)
{
    if (entered || m_form->Mode == TFormFatture::ModeModifica)
        m_form->ImpostaModo(TFormFatture::ModeRicerca);
}

// --- commands -------------------------------------------------------------------------------------------

void TFattureLinks::CollegamentoFinClick()
{
    TDMIva* iva = m_form->Iva();
    bool entered = false;
    if (enterModifica(entered)) {
        // The second string is turned into a number by OpenDialog and passed to the link dialog,
        // which thereby learns purchases from sales.
        QStringList io{Field(iva->CIFatture, "IDFATT"), purchases() ? L("2") : L("0")};
        if (OpenDialog(Dialog::CollegaFin, io) == 1) {
            // The links may still be closed if their page was never shown, so they are opened in
            // that case instead of refreshed.
            if (iva->CFFatFin->active())
                form::RefreshKeep(iva->CFFatFin, m_form->FormCaption);
            else
                form::OpenSafe(iva->CFFatFin, m_form->FormCaption);
        }
    }
    backToRicerca(true);
}

// Opens the commitment or assessment whose year and number were typed, from the fields of either
// page. It checks that the movement exists before opening its form, so a mistyped number ends in a
// message and not in an empty form.
void TFattureLinks::VisualizzaClick(bool calculated)
{
    const QString caption = m_form->FormCaption;
    const QString year = (calculated ? EdtEserCalc : EdtEserFin)->GetText().trimmed();
    const QString number = (calculated ? EdtNumCalc : EdtNumFin)->GetText().trimmed();
    if (year.isEmpty() || number.isEmpty()) {
        ShowMsgDlg(caption, tr("Attenzione.Bisogna specificare esercizio e numero."), IconWarning, BtnOk);
        return;
    }
    const bool p = purchases();
    // Local query on the invoices' own session; it ends with this method. The typed values travel
    // as parameters, not as part of the SQL text.
    TCVOraQuery q(m_form->Iva()->CIFatture->session(),
                  p ? L("SELECT IDIMP FROM CFIMPEGNI WHERE ESER = :ESER AND NUMIMP = :NUM") : L("SELECT IDACC FROM CFACCERTAMENTI WHERE ESER = :ESER AND NUMACC = :NUM"));
    // Text that is not a number converts to 0, and the search then runs with 0.
    q.paramByName(L("ESER")).setValue(year.toLongLong());
    q.paramByName(L("NUM")).setValue(number.toLongLong());
    if (!form::OpenSafe(&q, caption))
        return;
    if (q.isEmpty()) {
        ShowMsgDlg(p ? tr("Gestione Impegni") : tr("Gestione Accertamenti"),
                   p ? tr("Impegno selezionato inesistente") : tr("Accertamento selezionato inesistente"), IconWarning, BtnOk);
        return;
    }
    // The order is the one the Movimento case of OpenDialog reads: caption, kind, number, year.
    // "4" selects the expenditure form and "2" the revenue form.
    QStringList io{p ? tr("Gestione Impegni da Fatture") : tr("Gestione Accertamenti da Fatture"), p ? L("4") : L("2"), number, year};
    OpenDialog(Dialog::Movimento, io);
}

// Marks the current order as fulfilled by this invoice or takes the mark away. The order is locked
// first, then updated, and the list is read again whatever the outcome.
void TFattureLinks::EvasioneClick(bool fulfil)
{
    TDMIva* iva = m_form->Iva();
    TDataSet* orders = iva->CMOrdini;
    if (!form::HasRows(orders))
        return;
    const QString order = Field(orders, "IDORDINE");
    // The TMSLOCK value read with the row is sent along with the lock request, so the list should
    // be refreshed after each attempt; the refresh at the end does that.
    QStringList lock{order, GetSessionCode(), Field(orders, "TMSLOCK"), L("?")};
    if (CallStoredFunction(Proc(), L("pkMagazzino"), L("fnCMOrdiniRlkDph"), lock)) {
        // the update releases the order's lock, whatever it answers
        QStringList upd{order, orders->fieldByName(L("DTAORDINE"))->displayText(), Field(orders, "DESORDINE"),
                        AmountOf(orders, "IMPTOTORD").toWireText(), fulfil ? L("S") : L("N"), id(), GetSessionCode()};
        if (!CallStoredFunction(Proc(), L("pkMagazzino"), L("fnCMOrdiniUpd"), upd)) {
            // When the update fails, the order is released with the same id and session that
            // locked it, so it does not stay locked behind this command.
            QStringList release{order, GetSessionCode()};
            CallStoredFunction(Proc(), L("pkMagazzino"), L("fnCMOrdiniRls"), release);
        }
    }
    form::RefreshKeep(orders, m_form->FormCaption);
    // Follows the refresh because the two order buttons depend on whether the list still has rows.
    Abilita();
}

// Works without changing the form's mode, unlike the two commands after it. The first value is the
// invoice's id here, since there is no row yet; when modifying it is the id of the row.
void TFattureLinks::InsSpeseCalcClick()
{
    QStringList io{id(), TFormFatture::ModeInserimento, purchases() ? L("1") : L("0")};
    if (OpenDialog(Dialog::DettSpeseCalc, io) == 1)
        refresh(m_form->Iva()->CISpeseCalc);
    // Run even when the dialog was cancelled, which costs little and keeps total and buttons in
    // step with the rows.
    sumSpeseCalc();
    Abilita();
}

void TFattureLinks::ModSpeseCalcClick()
{
    TDMIva* iva = m_form->Iva();
    bool entered = false;
    // The rows are tested first: with an empty list the form never enters modification mode.
    if (form::HasRows(iva->CISpeseCalc) && enterModifica(entered)) {
        QStringList io{Field(iva->CISpeseCalc, "IDFATTSC"), TFormFatture::ModeModifica, purchases() ? L("1") : L("0")};
        OpenDialog(Dialog::DettSpeseCalc, io);
    }
    // The dialog's answer is not looked at; the rows are read again in either case, before the
    // total and the buttons that depend on them.
    refresh(iva->CISpeseCalc);
    backToRicerca(entered);
    sumSpeseCalc();
    Abilita();
}

// Follows the steps of ModSpeseCalcClick, with a question and a stored function in place of the
// dialog. The question comes after the mode change, so answering no still passes through the
// return to search mode below.
void TFattureLinks::DelSpeseCalcClick()
{
    TDMIva* iva = m_form->Iva();
    bool entered = false;
    if (form::HasRows(iva->CISpeseCalc) && enterModifica(entered)) {
        if (ShowMsgDlg(tr("Fatture"), tr("Confermi la cancellazione ?"), IconDel, BtnSi | BtnNo) == ResultYes) {
            QStringList args{Field(iva->CISpeseCalc, "IDFATTSC"), GetSessionCode()};
            CallStoredFunction(Proc(), L("pkGestSpeseCalcolo"), L("fnCIFattSpeseCalcDel"), args);
        }
    }
    refresh(iva->CISpeseCalc);
    backToRicerca(entered);
    sumSpeseCalc();
    Abilita();
}

// Reached from the button and from a double click on the grid. If the mode is refused nothing is
// opened; otherwise the split is read again before the icons are worked out, since these judge its
// rows.
void TFattureLinks::ModCdCClick()
{
    bool entered = false;
    if (!enterModifica(entered))
        return;
    QStringList io{Field(m_form->Iva()->CIFatture, "IDFATT")};
    OpenDialog(Dialog::DettCdC, io);
    refresh(m_form->Iva()->CfDettFinPerCdCZorak);
    MostraCentriCosto();
    backToRicerca(entered);
}

void TFattureLinks::EconomicaClick()
{
    TDMIva* iva = m_form->Iva();
    bool entered = false;
    if (enterModifica(entered)) {
        // The present start and end dates are handed over as displayed text, in the order the
        // dialog expects.
        QStringList io{id(), iva->CIFatture->fieldByName(L("DTAINIZIO"))->displayText(), iva->CIFatture->fieldByName(L("DTAFINE"))->displayText()};
        // the dialog writes the dates itself, under the lock the form holds
        if (OpenDialog(Dialog::DateEC, io) == 1) {
            // The mode is closed before the invoice is reloaded, so the data shown again belongs
            // to search mode. The early return keeps backToRicerca from running twice.
            backToRicerca(entered);
            m_form->AggiornaDati();
            m_form->MostraFattura();
            return;
        }
    }
    backToRicerca(entered);
}

// Asks for confirmation before touching the mode, so a refusal leaves the form as it was. On
// success the invoice is reloaded, which brings in the new self-invoice and lets Abilita disable
// the button.
void TFattureLinks::GeneraAutofatturaClick()
{
    if (ShowMsgDlg(tr("Autofatture"), tr("Confermi la generazione dell'Autofattura?"), IconInfo, BtnSi | BtnNo) != ResultYes)
        return;
    bool entered = false;
    if (enterModifica(entered) && m_form->Mode == TFormFatture::ModeModifica) {
        QStringList args{id(), GetSessionCode(), L("?")};
        if (CallStoredFunction(Proc(), L("pkIvaFatt"), L("fnGeneraAutofattura"), args)) {
            backToRicerca(entered);
            m_form->AggiornaDati();
            m_form->MostraFattura();
            return;
        }
    }
    backToRicerca(entered);
}

// Opens the asset register to insert or modify an asset of this invoice. Modifying needs a current
// row; inserting passes an empty asset id. The list and its footer are read again however the
// dialog ends.
void TFattureLinks::AssetClick(const QString& mode)
{
    TDMIva* iva = m_form->Iva();
    if (mode == TFormFatture::ModeModifica && !form::HasRows(iva->PIBeniFat)) {
        ShowMsgDlg(m_form->FormCaption, tr("Nessun dato selezionato"), IconInfo, BtnOk);
        return;
    }
    QStringList io{m_form->FormCaption, mode, id(), mode == TFormFatture::ModeModifica ? Field(iva->PIBeniFat, "IDBENEMOBILE") : QString()};
    OpenDialog(Dialog::GestBM, io);
    refresh(iva->PIBeniFat);
    assetFooter();
}

// The mode last used in the dialog is kept in m_lastBMMode and offered again next time; it is
// local to this object and lost with the form.
void TFattureLinks::AssetPredisponiClick()
{
    QStringList io{id(), m_lastBMMode, Field(m_form->Iva()->CIFatture, "IDCREDDEB")};
    const int result = OpenDialog(Dialog::DlgBM, io);
    // OpenDialog writes the dialog's mode back into io, and it is stored even when the dialog was
    // not accepted.
    m_lastBMMode = io.value(1);
    if (result == 1)
        refresh(m_form->Iva()->PIBeniFat);
    assetFooter();
}

void TFattureLinks::AssetAggiungiClick()
{
    QStringList io{id()};
    if (OpenDialog(Dialog::DlgCessBM, io) == 1) {
        // A disposal affects two lists: the assets tied to this invoice and those still available
        // to dispose of, so both are refreshed.
        refresh(m_form->Iva()->PIBeniFat);
        refresh(m_form->Iva()->PIBeniDaCess);
    }
    assetFooter();
}

void TFattureLinks::CollegaVarManClick(bool realEstate)
{
    QStringList io{m_form->FormCaption, TFormFatture::ModeViste, id(), QString()};
    OpenDialog(realEstate ? Dialog::GestBI : Dialog::GestBM, io);
    const std::array<WorksData, 5> works = WorksOf(m_form->Iva());
    // For movable assets the loop visits index 0 only; for real estate it visits 1 to 4. Only the
    // registers that the dialog could have changed are read again, and refresh skips those not
    // open.
    for (int k = realEstate ? 1 : 0; k < (realEstate ? 5 : 1); ++k)
        for (TDataSet* d : std::initializer_list<TDataSet*>{works[k].variations, works[k].ordinary, works[k].extraordinary})
            refresh(d);
}

// Narrows the rows already loaded by their CODSTATO and sends no new query. "P" stands behind
// RBPredisposti and "I" behind RBInventario; with neither checked the filter is switched off.
void TFattureLinks::FiltraBeni()
{
    TDataSet* assets = m_form->Iva()->PIBeniFat;
    const QString state = RBPredisposti->isChecked() ? L("P") : RBInventario->isChecked() ? L("I") : QString();
    if (state.isEmpty()) {
        assets->setFiltered(false);
        return;
    }
    // The state is captured by value because the dataset goes on calling the predicate after this
    // method has returned.
    assets->setFilterPredicate([state](const TDataSet& d) { return d.fieldByName(L("CODSTATO"))->asString() == state; });
    assets->setFiltered(true);
}

// Shows the totals of the invoice's assets. They come from a query of their own, not from adding
// up the grid, so the narrowing done by FiltraBeni does not enter into them.
void TFattureLinks::assetFooter()
{
    TDMIva* iva = m_form->Iva();
    if (!form::HasRows(iva->PIBeniFat)) {
        // With no assets the query is skipped and both totals read zero instead of keeping the
        // previous invoice's figures.
        LSumImpUnita->setText(FormatCurrency(Amount()));
        LSumImpTot->setText(FormatCurrency(Amount()));
        return;
    }
    // Closed and opened again each time, since an open query would keep the sums from before the
    // last change.
    iva->QSumBeniFat->close();
    form::OpenSafe(iva->QSumBeniFat, m_form->FormCaption);
    LSumImpUnita->setText(FormatCurrency(AmountOf(iva->QSumBeniFat, "SUMIMPUNITA")));
    LSumImpTot->setText(FormatCurrency(AmountOf(iva->QSumBeniFat, "SUMIMPTOTALE")));
}

// --- the forms of other Parts -------------------------------------------------------------------------------

int TFattureLinks::OpenDialog(Dialog which, QStringList& io)
{
    // Fills the list up to four values, so the cases below can index io[0] to io[3] whatever the
    // caller gave: a list holding only the invoice id gets three empty strings.
    while (io.size() < 4)
        io << QString();
    // Asked after the padding, so a hook sees the same four values as the real dialogs. Its answer
    // is returned as it is, and what it writes into io reaches the caller.
    if (const DialogHook& hook = HookSlot())
        return hook(which, io);
    switch (which) {
    case Dialog::CollegaFin: return TFormCollegaFin::ShowForm(io[0], io[1].toInt());
    case Dialog::DettSpeseCalc: return TFormDlgDettSpeseCalc::ShowForm(io[0], io[1], io[2].toInt());
    case Dialog::DateEC: return economic::TFormDlgDateEC::ShowForm(io[0], io[1], io[2], 8);
    // The outcome of this dialog is not reported, so 1 is returned in every case; ModCdCClick
    // refreshes without looking at it.
    case Dialog::DettCdC: economic::TFormDlgDettCdC::ShowForm(false, io[0], QString(), 1); return 1;
    case Dialog::Movimento: {
        // The kind set by VisualizzaClick chooses the form: "4" the expenditure one, any other
        // value the revenue one.
        const QString procedure = io[1] == QLatin1String("4") ? L("TFormGestSpesa.ShowForm") : L("TFormGestEntr.ShowForm");
        CommandDispatcher& d = CommandDispatcher::instance();
        // The movement forms are reached by registered name. If the name is not registered the
        // user is told so, and 2 is returned, which differs from the 1 of an opened form.
        if (!d.IsProcedureRegistered(procedure)) {
            ShowMsgDlg(io[0], CommandNotAvailableText(io[0]), IconInfo, BtnOk);
            return 2;
        }
        forms::ShowWaitFrame(m_form->StatusBar, forms::WaitWorking);
        ShowFormArgs a;
        a.procedure = procedure;
        a.shape = CommandArgs::Rights;
        a.caption = io[0];
        a.user = m_form->FormUser;
        a.rights = m_form->FormRights;
        // The sequence is fixed by what the called form receives: kind, number, year and a final
        // 1.
        a.constants = {io[1].toInt(), io[2].toInt(), io[3].toInt(), 1};
        // Taken away before the call, so the wait frame does not stay up while the opened form is
        // in use.
        forms::HideWaitFrame();
        d.CallProcedure(procedure, a);
        return 1;
    }
    // the inventory's registers stand above the invoices: they are opened by name
    case Dialog::GestBM: {
        // The values are matched by position: caption, user, mode, invoice id, asset id, rights,
        // and whether it is a purchase.
        QVariantList v { io[0], m_form->FormUser, io[1], io[2], io[3], m_form->FormRights, purchases() };
        return CommandDispatcher::instance().CallDialog(L("TFormGestBM.ShowFormFattura"), v);
    }
    case Dialog::DlgBM: {
        QVariantList v { io[0], io[1], io[2] };
        const int result = CommandDispatcher::instance().CallDialog(L("TFormDlgBM.ShowForm"), v);
        // The dialog returns its mode through the second list element; value(1) yields an invalid
        // variant, hence an empty string, if the list came back shorter.
        io[1] = v.value(1).toString();
        return result;
    }
    case Dialog::DlgCessBM: {
        // The data source is wrapped as a QObject pointer so that it fits in a QVariant; ownership
        // stays with TDMIva.
        QVariantList v { io[0], QVariant::fromValue<QObject*>(m_form->Iva()->DSBeniDaCess) };
        return CommandDispatcher::instance().CallDialog(L("TFormDlgCessBM.ShowForm"), v);
    }
    case Dialog::GestBI: {
        // Same positions as for GestBM, but the asset id is left empty, because no caller chooses
        // a single building or plot here.
        QVariantList v { io[0], m_form->FormUser, io[1], io[2], QString(), m_form->FormRights, purchases() };
        return CommandDispatcher::instance().CallDialog(L("TFormGestBI.ShowFormFattura"), v);
    }
    }
    // Each case above returns by itself, so this serves only a value without a case and counts as
    // not accepted.
    return 0;
}

} // namespace corvan::invoices
