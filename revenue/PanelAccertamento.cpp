// The assessment page: its layout, and the display of the current assessment with its detail,
// variation, invoice and centre panels and its budget bar.

#include "revenue/PanelAccertamento.h"

#include "core/controls/CVDBTreeView.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/main/FrmDMMain.h"
#include "core/table/DataSetHelpers.h"
#include "movements/BudgetPosition.h"
#include "movements/DMGestGenerale.h"
#include "movements/MovementLabels.h"
#include "movements/MovementPanel.h"
#include "movements/PagePairs.h"
#include "revenue/data/DMGestEntrata.h"
#include "values/Formats.h"

#include <QEvent>
#include <QGroupBox>
#include <QMouseEvent>
#include <QSplitter>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

namespace corvan::revenue {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

using namespace movements::page;
using movements::panel::Side;
using table::Field;
namespace panel = movements::panel;

// A null, closed or empty dataset counts as having no rows. The tests run in this order so that a
// null pointer is never dereferenced and emptiness is only asked of an open dataset.
bool HasRows(TDataSet* d) { return d && d->active() && !d->isEmpty(); }

// Text that does not parse as an amount becomes a default Amount, so the caller can format the
// result without a check of its own.
Amount WireAmount(const QString& text) { return Amount::parse(text.trimmed()).value_or(Amount()); }

// Without rows the field is not looked up at all and the text is empty, so a label filled through
// this goes blank instead of keeping the previous row's value.
QString Shown(TDataSet* d, const char* field) { return HasRows(d) ? table::ShownText(d->findField(L(field))) : QString(); }

// Enables or disables one page of the tool box. The fallback is opened only when the page being
// taken away is the one the user was on; a page that becomes available is not opened, and any
// other open page stays as it is.
void ShowPage(QToolBox* box, QWidget* page, bool shown, QWidget* fallback)
{
    // Must be read before the page is disabled: QToolBox moves to another enabled item by itself
    // when its current one is disabled, and the test below would then miss the case.
    const bool wasCurrent = box->currentWidget() == page;
    box->setItemEnabled(box->indexOf(page), shown);
    page->setVisible(shown);
    if (wasCurrent && !shown)
        box->setCurrentWidget(fallback);
}

} // namespace

// The order of the calls matters: bind() works on the widgets that build() creates, and
// retranslateUi() shows the current assessment at once if the data already has one. A null data
// pointer is accepted; the page is then laid out but neither bound nor filled.
TPanelAccertamento::TPanelAccertamento(TDMGestEntrata* data, TDMVwGestEntrata* views, QWidget* parent)
    : QWidget(parent), m_data(data), m_views(views)
{
    setObjectName(L("TSAccertamenti"));
    build();
    bind();
    retranslateUi();
}

TPanelAccertamento::~TPanelAccertamento() = default;

// The procedure belongs to the shared general data module and is asked for at each use, not kept.
// The result is null while that module has no instance.
TCVStoredProc* TPanelAccertamento::proc() const
{
    movements::TDMGestGenerale* g = movements::TDMGestGenerale::instance();
    return g ? g->Proc() : nullptr;
}

// Creates the whole page from top to bottom. The helpers receive the widget members together with
// their object names and fill the members in, so a member may be used only after the call that
// names it.
void TPanelAccertamento::build()
{
    const TrFunction t = &TPanelAccertamento::tr;
    panel::PageFrame frame(this);
    GBTestAcc = frame.head("GBTestAcc");
    {
        Pairs p(GBTestAcc, t, 3);
        panel::NumberRows(p, {EdtEserAcc, "EdtEserAcc"}, {EdtNumAcc, "EdtNumAcc"}, {EdtDataAcc, "EdtDataAcc"});
        panel::HiddenIds(p, {EdtIdAttoAcc, "EdtIdAttoAcc"}, {EdtIdCapAcc, "EdtIdCapAcc"});
        LContAcc = p.label("LContAcc", nullptr);
        panel::ActRows(p, {EdtAttoAcc, "EdtAttoAcc"}, {MOggettoAcc, "MOggettoAcc"});
        BtnLkAttoAcc = Button(GBTestAcc, nullptr, "BtnLkAttoAcc", QT_TR_NOOP("Atto"), t);
        p.add(nullptr, BtnLkAttoAcc);
        panel::CentreRows(p, Side::Revenue, {EdtCdrAcc, "EdtCdrAcc"}, {EdtRespAcc, "EdtRespAcc"});
        LResiduo = p.label("LResiduo", nullptr);
        // Stays hidden until showHeader() finds that the chapter belongs to another year than the
        // assessment.
        LResiduo->hide();
        panel::ChapterRows(p, {EdtCapAcc, "EdtCapAcc"}, {EdtArtAcc, "EdtArtAcc"}, {EdtDesArtAcc, "EdtDesArtAcc"});
        panel::AmountRows(p, {EdtImpAcc, "EdtImpAcc"}, {EdtImpIns, "EdtImpIns"});
        LDestSpecAcc = p.label("LDestSpecAcc", nullptr);
        // Shown by showHeader() only for a destined amount above zero.
        LDestSpecAcc->hide();
        LbldestLkpAcc = p.command("LbldestLkpAcc", QT_TR_NOOP("Importo destinato:"), &LImpDest, "LImpDest");
        BtnModificaOggetto = Button(GBTestAcc, nullptr, "BtnModificaOggetto", QT_TR_NOOP("Oggetto/Atto"), t);
        BtnStornaTest = Button(GBTestAcc, nullptr, "BtnStornaTest", QT_TR_NOOP("Storna"), t);
        p.add(nullptr, BtnModificaOggetto);
        p.add(nullptr, BtnStornaTest);
    }

    // The budget pages that follow go into this tool box. showDestinations() and
    // showCostCentreTotals() later switch two of them, CIDestAcc and CastellettoCdC, on and off,
    // with CIBilancioAcc as the page to fall back to.
    Castelletto = frame.budgetBar("Castelletto");
    {
        Pairs p = frame.budgetPanel("CIBilancioAcc", QT_TR_NOOP("Dati di Bilancio"), t, &CIBilancioAcc);
        panel::ClassificationRows(p, Side::Revenue, {LblDesCapAcc, "LblDesCapAcc"}, {LUEB, "LUEB"}, {LTIT, "LTIT"},
                                  {{LCAT, "LCAT"}, {LRIS, "LRIS"}, {LVE, "LVE"}});
        LblCodGestAcc = p.command("LblCodGestAcc", QT_TR_NOOP("Cod. Gest. :"), &LblDesCodGestAcc, "LblDesCodGestAcc");
    }
    {
        Pairs p = frame.budgetPanel("CI118Acc", QT_TR_NOOP("Dati di Bilancio D.lgs 118"), t, &CI118Acc);
        panel::HarmonisedRows(p, Side::Revenue,
                              {{lUEB118A, "lUEB118A"}, {lTit118A, "lTit118A"}, {lTipologA, "lTipologA"}, {lCategA, "lCategA"}});
        panel::PlanRow(p, {lCodPFinA, "lCodPFinA"});
        panel::HarmonisedTail(p, Side::Revenue, {lDesPFinA, "lDesPFinA"}, {{lEntrNoRicorA, "lEntrNoRicorA"}},
                              {EdtAssestCassaA, "EdtAssestCassaA"});
    }
    {
        Pairs p = frame.budgetPanel("CICapAcc", QT_TR_NOOP("Totali sul Capitolo di P.E.G."), t, &CICapAcc);
        panel::AllocationRows(p, {EdtStanziato, "EdtStanziato"}, {EdtVarAum, "EdtVarAum"}, {EdtVarDim, "EdtVarDim"},
                              {EdtStanzAtt, "EdtStanzAtt"});
        EdtTotAcc = p.amount("EdtTotAcc", QT_TR_NOOP("Tot. già accertato"));
        EdtDisAcc = p.amount("EdtDisAcc", QT_TR_NOOP("Disp. ad accertare"));
    }
    {
        Pairs p = frame.budgetPanel("CITotAcc", QT_TR_NOOP("Totali sull' accertamento corrente"), t, &CITotAcc);
        LImpIniAcc = p.label("LImpIniAcc", QT_TR_NOOP("Acc. attuale"));
        LTotAccImp = p.label("LTotAccImp", QT_TR_NOOP("Tot. imputato"));
        LTotAccVarA = p.label("LTotAccVarA", QT_TR_NOOP("Tot. Var. in aumento"));
        LTotAccVarD = p.label("LTotAccVarD", QT_TR_NOOP("Tot. Var. in diminuzione"));
        LTotAccDis = p.label("LTotAccDis", QT_TR_NOOP("Disponibilita' accertamento"));
        LTotAccEm = p.label("LTotAccEm", QT_TR_NOOP("Tot. reversali emesse"));
        LTotAccDaEm = p.label("LTotAccDaEm", QT_TR_NOOP("Tot. rev. da emettere"));
        // Last row here, but second in the list that ShowChapterAndTotals() passes to the totals
        // call: the order on the page and the order of the results are independent.
        LTotBecImp = p.label("LTotBecImp", QT_TR_NOOP("Tot. Buoni Ec. Imputati"));
    }
    {
        Pairs p = frame.budgetPanel("CIDestAcc", QT_TR_NOOP("Totali su destinazioni d'uso"), t, &CIDestAcc);
        panel::DestinedRows(p, {LTotCapVinc, "LTotCapVinc"}, {LTotAccVinc, "LTotAccVinc"}, {LTotRevVinc, "LTotRevVinc"},
                            {LTotImpVinc, "LTotImpVinc"}, {LTotManVinc, "LTotManVinc"});
    }
    CastellettoCdC =
        panel::CostCentrePanel(frame, Side::Revenue, {LblAssCdC, "LblAssCdC"}, {LblImpCdC, "LblImpCdC"}, {LblDispAccCdc, "LblDispAccCdc"});
    // Creates the tree and the tab widget PCDettagliAcc, so it has to come before the detail tabs,
    // which are added to that widget.
    frame.lower({DbTreeDebAcc, "DbTreeDebAcc"}, {PCDettagliAcc, "PCDettagliAcc"});
    {
        movements::page::DetailTab d(PCDettagliAcc, "TSImputazioniAcc", QT_TR_NOOP("Imputazioni"), t);
        Pairs& p = panel::DetailHead(d, TSImputazioniAcc, {LEmptyImpAcc, "LEmptyImpAcc"}, QT_TR_NOOP("Nessuna imputazione presente "),
                                     {GBImpAcc, "GBImpAcc"});
        panel::ActCentreManagerRows(p, Side::Revenue, {LAttoImpAcc, "LAttoImpAcc"}, {LCDRImpAcc, "LCDRImpAcc"},
                                    {LRespImpAcc, "LRespImpAcc"});
        panel::SubjectRows(p, Side::Revenue, {LDebImpAcc, "LDebImpAcc"}, {DBTextDebAcc, "DBTextDebAcc"});
        LCDCImpAcc = p.label("LCDCImpAcc", QT_TR_NOOP("Centro di Costo"));
        // Has no caption of its own: showDetail() chooses between two texts and decides whether it
        // is seen.
        LblFlAut = p.label("LblFlAut", nullptr);
        panel::RowCommands(d, panel::Rows::Details, {btnInsAccImp, "btnInsAccImp"}, {BtnUpdAccImp, "BtnUpdAccImp"},
                           {BtnDelAccImp, "BtnDelAccImp"});
        BtnDettCredAcc = d.button("BtnDettCredAcc", QT_TR_NOOP("Debitore"));
        d.end();
    }
    {
        movements::page::DetailTab d(PCDettagliAcc, "TSVariazioniAcc", QT_TR_NOOP("Variazioni"), t);
        Pairs& p = panel::DetailHead(d, TSVariazioniAcc, {LEmptyVarAcc, "LEmptyVarAcc"}, QT_TR_NOOP("Nessuna variazione presente"),
                                     {GBVarAcc, "GBVarAcc"});
        LVarAcc = p.label("LVarAcc", nullptr);
        panel::ActCentreManagerRows(p, Side::Revenue, {LAttoVarAcc, "LAttoVarAcc"}, {LCDRVarAcc, "LCDRVarAcc"},
                                    {LRespVarAcc, "LRespVarAcc"});
        panel::RowCommands(d, panel::Rows::Variations, {BtnInsAccVar, "BtnInsAccVar"}, {BtnUpdAccVar, "BtnUpdAccVar"},
                           {BtnDelAccVar, "BtnDelAccVar"});
        d.end();
    }
    panel::InvoiceTab(PCDettagliAcc, "Acc", TSFatAcc, LFattAcc, LEmptyFattAcc, DBGridFattAcc, DBGridNoteAcc, LTotFattAcc, BtnInsAccFat,
                      BtnUpdAccFat, BtnDelAccFat);
    TSCentri = Page(PCDettagliAcc, "TSCentri", QT_TR_NOOP("Centri"), t);
    {
        auto* l = new QVBoxLayout(TSCentri);
        PageControl1 = Named(new QTabWidget(TSCentri), "PageControl1");
        // MakeCentreTab returns the widgets of a tab in one structure; this copies them into the
        // page's own members, so that both centre tabs are built by the same code and still
        // reached by name elsewhere.
        const auto centres = [&](const panel::CentreTab& c, QWidget*& tab, QLabel*& split, QLabel*& total, controls::TCVwwDBGrid*& grid,
                                 QPushButton*& change) {
            tab = c.page;
            split = c.split;
            total = c.total;
            grid = c.grid;
            change = c.change;
        };
        centres(panel::MakeCentreTab(PageControl1, "TSCorvan", QT_TR_NOOP("Centri di costo dell'ente"), t, "LbPercCorvan", "EdtImportoCdC",
                                     "BtnUpdCorvan", "DBGridCdCCorvan"),
                TSCorvan, LbPercCorvan, EdtImportoCdC, DBGridCdCCorvan, BtnUpdCorvan);
        centres(panel::MakeCentreTab(PageControl1, "TSZorak", QT_TR_NOOP("Centri di costo Zorak"), t, "LbPercZorak", "EdtImportoCdCZORAK",
                                     "BtnUpdZorak", "DBGridCdCZorak"),
                TSZorak, LbPercZorak, EdtImportoCdCZORAK, DBGridCdCZorak, BtnUpdZorak);
        l->addWidget(PageControl1);
    }
    // the debtors' names have room beside the detail pages
    frame.close(true);

    // Labels have no click signal, so the two that act as links are watched through eventFilter(),
    // which turns a left click into this page's signals. Another clickable label needs adding both
    // here and there.
    for (QLabel* c : {LbldestLkpAcc, LblCodGestAcc})
        c->installEventFilter(this);
}

// Connects the widgets to the datasets. It is called once, from the constructor, after build();
// with no data module it leaves everything unbound, including the tree's selection signal.
void TPanelAccertamento::bind()
{
    if (!m_data)
        return;
    // The three fields match, in order, the headers set in retranslateUi(): code, name and
    // assessed amount. Change the two lists together.
    DbTreeDebAcc->SetDataSource(m_data->DSDettAcc, {L("IDCREDDEB"), L("DENOMINAZIONE"), L("ACCERTATO")});
    // a variation shows its year, type and amount under the detail's columns
    DbTreeDebAcc->AddLevel(m_data->DSVarAcc, {L("IDCREDDEB"), L("DENOMINAZIONE"), L("ACCERTATO")});
    // The signal also fires when the tree is refilled or repositioned by the program, which is why
    // onNodeChosen() tests m_showing before it acts.
    connect(DbTreeDebAcc, &QTreeWidget::currentItemChanged, this, [this] { onNodeChosen(); });
    DBGridFattAcc->SetDataSource(m_data->DSFattAcc);
    DBGridFattAcc->SetColumns({L("ESER"), L("NUMPROT"), L("NUMFAT"), L("DTAFAT"), L("DTASCAD"), L("IMPFATT"), L("IMPFIN"), L("DISPONIB"),
                               L("NotaCredito"), L("NOTE")});
    DBGridNoteAcc->SetDataSource(m_data->DSNoteAcc);
    DBGridNoteAcc->SetColumns({L("ESER"), L("NUMFAT"), L("DTAFAT"), L("NOTE"), L("IMPFATT"), L("IMPFIN")});
    DBGridCdCCorvan->SetDataSource(m_data->DSDettFinPerCdC);
    DBGridCdCCorvan->SetColumns({L("CODCDC"), L("DESCDC"), L("IMPORTO"), L("PRCIMPORTO")});
    DBGridCdCZorak->SetDataSource(m_data->DSDettFinPerCdCZORAK);
    DBGridCdCZorak->SetColumns({L("CODCDCZORAK"), L("DESCDC"), L("IMPORTO"), L("PRCIMPORTO")});
    panel::BindCentreCombos(EdtCdrAcc, EdtRespAcc);
}

// Emits a signal when the left button is released over one of the two link labels. The event is
// not consumed: it goes on to the base class and then to the label as usual.
bool TPanelAccertamento::eventFilter(QObject* watched, QEvent* event)
{
    // The type is tested before the cast, since only for mouse events does the object really be a
    // QMouseEvent.
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == LbldestLkpAcc)
            emit destinedAmountClicked();
        else if (watched == LblCodGestAcc)
            emit managementCodeClicked();
    }
    return QWidget::eventFilter(watched, event);
}

void TPanelAccertamento::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}

// Runs at construction and again at each change of language. Fixed captions are translated in
// place, while the tree headers have to be set again by hand.
void TPanelAccertamento::retranslateUi()
{
    RetranslateCaptions(this);
    DbTreeDebAcc->setHeaderLabels({tr("Codice"), tr("Denominazione"), tr("Accertato")});
    // Texts composed during display, such as "Residuo" or the title of the head box, are not fixed
    // captions, so the current assessment is shown again to rebuild them in the new language. This
    // repeats the database calls of the display too.
    if (m_data && HasRows(m_data->CfAccertamenti))
        ShowCurrent();
}

// --- display ---------------------------------------------------------------------------------------------

bool TPanelAccertamento::ShowCurrent()
{
    if (!m_data)
        return false;
    // While this is set, onNodeChosen() ignores selection changes, so a tree that moves during the
    // display neither refreshes the panels a second time nor emits nodeChosen. Any early return
    // added below must reset it.
    m_showing = true;
    // Has to precede ShowChapterAndTotals(), which builds the chapter's line from the article
    // description that this step puts in EdtDesArtAcc.
    showHeader();
    const bool rows = HasRows(m_data->CfAccertamenti);
    if (rows)
        ShowChapterAndTotals();
    // Runs without an assessment too, so that the detail, variation and invoice panels can show
    // their empty state.
    ShowDetailPanels();
    m_showing = false;
    return rows;
}

void TPanelAccertamento::showHeader()
{
    TCVOraQuery* head = m_data->CfAccertamenti;
    const auto text = [&](const char* f) { return Field(head, f).trimmed(); };
    LockStampAcc = panel::ShowHead(head, "NUMACC", "DTAACC",
                                   {EdtEserAcc, EdtNumAcc, EdtIdAttoAcc, EdtIdCapAcc, EdtDataAcc, EdtAttoAcc, MOggettoAcc, EdtCdrAcc,
                                    EdtRespAcc, EdtCapAcc, EdtArtAcc, EdtImpAcc});
    EdtImpIns->SetAmount(table::AmountOf(head, "IMPSTORNO"));
    LContAcc->setText(text("COUNT"));

    // the chapter: its article's description, and "Residuo" or "Pluriennale" for another year's
    movements::TDMGestGenerale* g = movements::TDMGestGenerale::instance();
    const QString chapter = text("IDCAPITOLO");
    QString chapterYear;
    // Cleared before the search, so a chapter that is not found does not keep the description of
    // the previous assessment.
    EdtDesArtAcc->clear();
    // locate() moves the shared chapter dataset to the row found, and the two reads below depend
    // on that position. If the chapter is missing, chapterYear stays empty and no year label is
    // shown.
    if (g && !chapter.isEmpty() && g->CfCapitoliPeg->active() && g->CfCapitoliPeg->locate(L("IDCAPITOLO"), chapter.toLongLong())) {
        chapterYear = g->CfCapitoliPeg->fieldByName(L("ESER"))->asString().trimmed();
        EdtDesArtAcc->setText(table::ShownText(g->CfCapitoliPeg->fieldByName(L("DESANAGRCAP"))));
    }
    // An unknown chapter year counts as the same year. For an assessment of 2024, a chapter of
    // 2023 gives "Residuo", one of 2025 gives "Pluriennale", and one of 2024 hides the label.
    const bool otherYear = !chapterYear.isEmpty() && chapterYear != text("ESER");
    LResiduo->setVisible(otherYear);
    LResiduo->setText(otherYear && chapterYear.toInt() < text("ESER").toInt() ? tr("Residuo") : tr("Pluriennale"));

    showDestinations();
    const Amount destined = table::AmountOf(head, "IMPDEST");
    // Zero and negative amounts take the other branch, which empties both labels, so nothing is
    // left from the assessment shown before.
    if (destined.cents() > 0) {
        LDestSpecAcc->setText(tr("Destinato per ") + FormatCurrency(destined));
        LDestSpecAcc->show();
        LImpDest->setText(FormatCurrency(destined));
    } else {
        LDestSpecAcc->clear();
        LDestSpecAcc->hide();
        LImpDest->clear();
    }
    LblDesCodGestAcc->setText(Shown(m_data->CFCodGestAcc, "DESGESTACC"));
    // A row here means that the assessment was carried over from an earlier one, whose number and
    // year go into the title, as in "12/2023". Otherwise the plain title must be set again, since
    // the box is reused for each assessment.
    if (HasRows(m_data->CFAccReimp))
        GBTestAcc->setTitle(tr(" Dati dell'accertamento reimputato dal n° ") + Field(m_data->CFAccReimp, "NUMACCOLD") + L("/") +
                            Field(m_data->CFAccReimp, "ESEROLD") + L(" "));
    else
        GBTestAcc->setTitle(tr(" Dati dell'accertamento "));
}

// The page of totals by destination of use is offered only when the assessment's chapter has a
// destination; if it was open and the new chapter has none, the box returns to CIBilancioAcc.
void TPanelAccertamento::showDestinations()
{
    const QString chapter = Field(m_data->CfAccertamenti, "IDCAPITOLO").trimmed();
    panel::FollowChapterDestinations(chapter);
    const bool destinations = !movements::ChapterDestinationOfUse(m_data->CfAccertamenti->session(), chapter).isEmpty();
    ShowPage(Castelletto, CIDestAcc, destinations, CIBilancioAcc);
}

// Fills the budget bar from three separate server calls: the chapter's position, its harmonised
// classification and the totals of the assessment. The first two need a chapter; the last depends
// only on the assessment's id.
void TPanelAccertamento::ShowChapterAndTotals()
{
    if (!m_data)
        return;
    TCVOraQuery* head = m_data->CfAccertamenti;
    const QString chapter = Field(head, "IDCAPITOLO").trimmed();
    if (!chapter.isEmpty()) {
        if (const auto p = movements::CallChapterPosition(proc(), L("pkGestEntrateAcc"), L("fnCFAccertamentiCap"), chapter, true, 5)) {
            // The labels are matched to the values by position, so this order must follow that of
            // the server's classification. A value missing at the end gives an empty label.
            const QList<QLabel*> labels{LUEB, LTIT, LCAT, LRIS, LVE};
            for (int i = 0; i < labels.size(); ++i)
                labels[i]->setText(p->classification.value(i));
            panel::ShowAllocation(*p, EdtStanziato, EdtVarAum, EdtVarDim, EdtStanzAtt, EdtTotAcc);
            // The availability is optional: the field is written only when the position can supply
            // one.
            if (const auto d = p->Disponibile())
                EdtDisAcc->SetAmount(*d);
            // With chapter 1200, article 3 and description "Affitti" the label reads "1200/3 -
            // Affitti". Without a chapter number the whole line is left blank, not just a lone
            // slash and dash.
            const QString cap = Field(head, "CAP").trimmed();
            LblDesCapAcc->setText(cap.isEmpty() ? QString() : cap + L("/") + Field(head, "ART").trimmed() + L(" - ") + EdtDesArtAcc->text());
            // summed over the chapter's destinations of use
            movements::ShowChapterDestinedTotals(proc(), head->session(), chapter, {LTotCapVinc, LTotAccVinc, LTotRevVinc, LTotImpVinc, LTotManVinc});
        }
        // Independent of the call above: either may return nothing without stopping the other.
        if (const auto h = movements::CallHarmonisedPosition(proc(), chapter, true)) {
            const QList<QLabel*> labels{lUEB118A, lTit118A, lTipologA, lCategA, lCodPFinA, lDesPFinA, lEntrNoRicorA};
            for (int i = 0; i < labels.size(); ++i)
                labels[i]->setText(h->labels.value(i));
            movements::ShowWireAmount(EdtAssestCassaA, h->cassa);
        }
    }
    // Results are assigned to the labels by position, so the list must keep the function's order
    // and not that of the rows in CITotAcc.
    movements::ShowMovementTotals(proc(), L("pkGestEntrateAcc"), L("fnCFAccertamentiTot"), Field(head, "IDACC"),
                                  {LTotAccImp, LTotBecImp, LTotAccVarA, LTotAccVarD, LTotAccDis, LTotAccEm, LTotAccDaEm});
    // Without a row the label is blank, which keeps "no assessment" distinct from an amount of
    // zero.
    LImpIniAcc->setText(HasRows(head) ? FormatCurrency(table::AmountOf(head, "IMPINI")) : QString());
}

// Refreshes the lower part only. ShowCurrent() uses it as the last step of a full display, and
// onNodeChosen() uses it alone, because choosing a node leaves the assessment, its head and its
// chapter unchanged.
void TPanelAccertamento::ShowDetailPanels()
{
    if (!m_data)
        return;
    showDetail();
    showVariation();
    showInvoices();
}

void TPanelAccertamento::showDetail()
{
    TDataSet* d = m_data->CFDettAcc;
    const bool rows = panel::ShowRowGroup(GBImpAcc, LEmptyImpAcc, d);
    NumDettAcc = Field(d, "NUMDETTACC").trimmed();
    TCVOraSession* s = m_data->CfAccertamenti->session();
    panel::ShowActCentreManager(d, s, LAttoImpAcc, LCDRImpAcc, LRespImpAcc);
    panel::ShowSubject(d, s, LDebImpAcc, DBTextDebAcc);
    const QString cdc = Field(d, "CODCDC").trimmed();
    LCDCImpAcc->setText(cdc);
    const bool automatic = Field(d, "FLAUT") == QLatin1String("S");
    LblFlAut->setVisible(automatic && PCDettagliAcc->currentWidget() == TSImputazioniAcc);
    // Applies to rows with FLAUT "S": FLAUTSC "S" as well gives "ENTRATA A CALCOLO", any other
    // value "AUTOMATICO".
    LblFlAut->setText(Field(d, "FLAUTSC") == QLatin1String("S") ? tr("ENTRATA A CALCOLO") : tr("AUTOMATICO"));
    showCostCentreTotals();
    // The check for a split among cost centres is made only when there is a detail row to ask
    // about; otherwise the tab is simply hidden.
    const bool split = rows && SpacchettPresente(Field(d, "IDACC"), QString(), L("E"));
    PCDettagliAcc->setTabVisible(PCDettagliAcc->indexOf(TSCentri), split);
    if (split)
        showCostCentreSplit();
}

// The cost centre page needs a chapter, a cost centre on the current detail and a chapter set up
// for cost centres. If one is lacking, the page is disabled and the server is not called.
void TPanelAccertamento::showCostCentreTotals()
{
    const QString chapter = Field(m_data->CfAccertamenti, "IDCAPITOLO").trimmed();
    const QString cdc = Field(m_data->CFDettAcc, "CODCDC").trimmed();
    movements::TDMGestGenerale* g = movements::TDMGestGenerale::instance();
    const bool shown = g && !chapter.isEmpty() && !cdc.isEmpty() && g->ImpostaCentriCostoCapitolo(chapter);
    ShowPage(Castelletto, CastellettoCdC, shown, CIBilancioAcc);
    if (!shown)
        return;
    // Slots 0 and 1 carry the chapter and cost centre in; the three "?" hold places for the
    // results, which are read back from slots 2, 3 and 4. Adding an argument shifts the slot
    // numbers in the table below.
    QStringList a{chapter, cdc, L("?"), L("?"), L("?")};
    if (CallStoredFunction(proc(), L("pkGestEntrateAcc"), L("fnCFAccertamentiTotCdC"), a)) {
        const std::pair<int, QLabel*> out[] = {{2, LblAssCdC}, {3, LblImpCdC}, {4, LblDispAccCdc}};
        for (const auto& [slot, label] : out)
            label->setText(FormatCurrency(WireAmount(a.value(slot))));
    }
}

// Called by showDetail() only once a split is known to exist. The two kinds of centre share the
// TSCentri tab, each with its own dataset, total, percentage label and inner page.
void TPanelAccertamento::showCostCentreSplit()
{
    panel::ShowCentreSplits(TSCentri, {{m_data->CfDettFinPerCdC, EdtImportoCdC, LbPercCorvan, TSCorvan, 11},
                                       {m_data->CfDettFinPerCdCZorak, EdtImportoCdCZORAK, LbPercZorak, TSZorak, 12}});
}

void TPanelAccertamento::showVariation()
{
    TDataSet* v = m_data->CFVarAcc;
    const bool rows = panel::ShowRowGroup(GBVarAcc, LEmptyVarAcc, v);
    NumVarAcc = Field(v, "NUMVARACC").trimmed();
    panel::ShowActCentreManager(v, m_data->CfAccertamenti->session(), LAttoVarAcc, LCDRVarAcc, LRespVarAcc);
    if (rows) {
        // The variation's year is compared with that of the assessment: 2024 on a 2024 assessment
        // reads "Variazione su Competenza", while 2025 on the same one reads "Variazione su
        // Residuo".
        const bool competence = Field(v, "ESER").trimmed() == Field(m_data->CfAccertamenti, "ESER").trimmed();
        // The description is looked up by the type's id first; the text in the variation's own row
        // is used only when that gives nothing.
        QString type = movements::VariationTypeDescription(Field(v, "IDTIPOVAR"));
        if (type.isEmpty())
            type = Shown(v, "DESTIPOVAR");
        LVarAcc->setText((competence ? tr("Variazione su Competenza - ") : tr("Variazione su Residuo - ")) + type);
    } else {
        LVarAcc->clear();
    }
}

// Works from the detail dataset as well as the invoices, so it has to run again whenever the
// current detail changes, as ShowDetailPanels() does.
void TPanelAccertamento::showInvoices()
{
    panel::ShowInvoices({PCDettagliAcc, TSFatAcc, DBGridFattAcc, LFattAcc, LEmptyFattAcc, LTotFattAcc}, m_data->CFDettAcc,
                        m_data->CFFattAcc);
}

void TPanelAccertamento::onNodeChosen()
{
    // Ignores the selection changes caused by ShowCurrent() itself, which refreshes the same
    // panels on its own.
    if (m_showing || !m_data)
        return;
    // A negative level means that no usable node is selected; the panels and the open tab then
    // stay as they are.
    const int level = panel::ChosenLevel(DbTreeDebAcc);
    if (level < 0)
        return;
    // The panels are refreshed and the matching tab opened before the signal goes out, so its
    // receivers find the page already up to date. Level 0 is a detail and opens TSImputazioniAcc;
    // a deeper level is a variation and opens TSVariazioniAcc.
    ShowDetailPanels();
    PCDettagliAcc->setCurrentWidget(level == 0 ? TSImputazioniAcc : TSVariazioniAcc);
    emit nodeChosen(level);
}

} // namespace corvan::revenue
