// The collection-order page: its layout, and the display of the current order with its note line,
// stamp duty, destination, detail, reduction, invoice and linked-order panels and its budget bar.

#include "revenue/PanelReversale.h"

#include "core/controls/CVDBTreeView.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/table/DataSetHelpers.h"
#include "movements/BudgetPosition.h"
#include "movements/DMGestGenerale.h"
#include "movements/MovementLabels.h"
#include "movements/MovementPanel.h"
#include "movements/PagePairs.h"
#include "movements/StampDuty.h"
#include "revenue/data/DMGestEntrata.h"
#include "values/Formats.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QMouseEvent>
#include <QSplitter>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

namespace corvan::revenue {

namespace {

// Displays one collection order at a time from the lists of the data module and turns clicks on
// its command captions into signals. The constructor builds the widgets, binds tree and grids to
// the data sources and then sets the texts. ShowCurrent drives a full refresh: header,
// destinations, chapter figures and totals, then the detail panels. The header must come before
// the detail panels, because it sets the visibility of the "Storni" tab that showReduction reads.
// Choosing a tree node refreshes just the detail panels, and m_showing keeps tree changes made
// during a full refresh from counting as a choice.
QString L(const char* s) { return QString::fromUtf8(s); }

using namespace movements::page;
using movements::panel::Side;
using table::Field;
namespace panel = movements::panel;

// Null, closed and empty lists all count as "no rows", so callers can pass a list straight from
// the data module without testing it first.
bool HasRows(TDataSet* d) { return d && d->active() && !d->isEmpty(); }

// Returns an empty string for a list without rows, so a label filled from it is cleared and does
// not keep the text of the order shown before.
QString Shown(TDataSet* d, const char* field) { return HasRows(d) ? table::ShownText(d->findField(L(field))) : QString(); }

// The edit is written in every case: a list without rows, an unknown field and a null value all
// give an invalid QDate, which replaces the date of the previous order.
void SetDate(controls::TCVDBDateTime* edit, TDataSet* d, const char* field)
{
    TField* f = HasRows(d) ? d->findField(L(field)) : nullptr;
    edit->SetDate(f && !f->isNull() ? f->asDate() : QDate());
}

// Whether any row of the list carries a value in the field; its current row is kept.
bool AnyRowWith(TDataSet* list, const char* field)
{
    // The field is tested once here, so the loop can use fieldByName on each row; a list that
    // lacks the field answers false.
    if (!HasRows(list) || !list->findField(L(field)))
        return false;
    bool found = false;
    // The scan moves the current row of a list that the tree and the detail panels also read. The
    // position is therefore saved first, and bound controls are switched off so that they do not
    // follow each step.
    const TDataSet::Bookmark at = list->bookmark();
    list->disableControls();
    // Stops at the first value found, by which time the cursor has already moved one row past it;
    // the bookmark puts it back. A field holding just blanks counts as empty.
    for (list->first(); !list->eof() && !found; list->next())
        found = !list->fieldByName(L(field))->asString().trimmed().isEmpty();
    // The row is restored before the controls are enabled again, so bound controls wake up on the
    // row they had before the scan.
    list->gotoBookmark(at);
    list->enableControls();
    return found;
}

} // namespace

TPanelReversale::TPanelReversale(TDMGestEntrata* data, TDMVwGestEntrata* views, QWidget* parent)
    : QWidget(parent), m_data(data), m_views(views)
{
    setObjectName(L("TSReversali"));
    // The order is fixed: bind dereferences the tree and grids that build creates, and
    // retranslateUi needs the finished pages and may already call ShowCurrent when the list of
    // orders has rows.
    build();
    bind();
    retranslateUi();
}

TPanelReversale::~TPanelReversale() = default;

// Fetched anew at each call instead of being stored, so the result follows the current general
// data module; it is null while there is no such module.
TCVStoredProc* TPanelReversale::proc() const
{
    movements::TDMGestGenerale* g = movements::TDMGestGenerale::instance();
    return g ? g->Proc() : nullptr;
}

QString TPanelReversale::StampDutyText(const QString& code) { return movements::PaymentOrderStampCaption(code); }

void TPanelReversale::build()
{
    // QT_TR_NOOP merely marks a literal for the translation files and leaves it unchanged. The
    // helpers get this function along with the literal so that the caption is looked up in this
    // class's translation context.
    const TrFunction t = &TPanelReversale::tr;
    panel::PageFrame frame(this);
    GrpDatiRev = frame.head("GrpDatiRev");
    {
        auto* gl = new QVBoxLayout(GrpDatiRev);
        auto* fields = new QWidget(GrpDatiRev);
        Pairs p(fields, t, 3);
        // Each brace pairs a pointer member with its object name, and the helper creates the
        // widget and fills the member. The later methods use these pointers without null tests, so
        // a pair removed here must also go from them.
        panel::NumberRows(p, {EdtEserRev, "EdtEserRev"}, {EdtNumRev, "EdtNumRev"}, {EdtDataRev, "EdtDataRev"});
        panel::HiddenIds(p, {EdtIdAttoRev, "EdtIdAttoRev"}, {EdtIdCapRev, "EdtIdCapRev"});
        LContRev = p.label("LContRev", nullptr);
        LConTotRev = p.label("LConTotRev", nullptr);
        LConTotRev->hide();
        EdtNumDis = p.edit("EdtNumDis", QT_TR_NOOP("N° Distinta"));
        EdtDataDistinta = p.date("EdtDataDistinta", QT_TR_NOOP("Data Distinta"));
        EdtDataStampa = p.date("EdtDataStampa", QT_TR_NOOP("Data Stampa"));
        EdtDataAnn = p.date("EdtDataAnn", QT_TR_NOOP("Data Ann."));
        MMotivAnn = p.memo("MMotivAnn", QT_TR_NOOP("Motivazione"));
        BtnReversaleSost = Button(fields, nullptr, "BtnReversaleSost", QT_TR_NOOP("Sostitutiva"), t);
        p.add(nullptr, BtnReversaleSost);
        panel::ActRows(p, {EdtAttoRev, "EdtAttoRev"}, {MOggettoRev, "MOggettoRev"});
        BtnLkAttoRev = Button(fields, nullptr, "BtnLkAttoRev", QT_TR_NOOP("Atto"), t);
        p.add(nullptr, BtnLkAttoRev);
        panel::ChapterRows(p, {EdtCapRev, "EdtCapRev"}, {EdtArtRev, "EdtArtRev"});
        LCodGest = p.label("LCodGest", QT_TR_NOOP("Cod. Gest."));
        panel::CentreRows(p, Side::Revenue, {EdtCDRRev, "EdtCDRRev"}, {EdtRespRev, "EdtRespRev"});
        panel::AmountRows(p, {EdtImpRev, "EdtImpRev"});
        LblBollo = p.label("LblBollo", nullptr);
        BtnBollo = Button(fields, nullptr, "BtnBollo", QT_TR_NOOP("Bollo"), t);
        p.add(nullptr, BtnBollo);
        LblCodSpesa = p.label("LblCodSpesa", QT_TR_NOOP("Cod. Spese"));
        LblTipoImputaz = p.label("LblTipoImputaz", QT_TR_NOOP("Tipo Imputazione"));
        BtnModificaOggettoRev = Button(fields, nullptr, "BtnModificaOggettoRev", QT_TR_NOOP("Oggetto/Atto"), t);
        p.add(nullptr, BtnModificaOggettoRev);
        gl->addWidget(fields);
        LblNoteAggRev = Named(new QLabel(GrpDatiRev), "LblNoteAggRev");
        LblNoteAggRev->hide();
        gl->addWidget(LblNoteAggRev);
    }
    // The height for a header without its note line. showHeader sets the same 112 again, or 130
    // when a note is shown, so the two places have to change together.
    movements::page::FitHeight(GrpDatiRev, 112);

    CastellettoRev = frame.budgetBar("CastellettoRev");
    {
        Pairs p = frame.budgetPanel("CIBilancioRev", QT_TR_NOOP("Dati di Bilancio"), t, &CIBilancioRev);
        panel::ClassificationRows(p, Side::Revenue, {LblDesCapRev, "LblDesCapRev"}, {LUEBRev, "LUEBRev"}, {LTITRev, "LTITRev"},
                                  {{LCATRev, "LCATRev"}, {LRISREV, "LRISREV"}, {LVERev, "LVERev"}});
        LblCodGestRev = p.command("LblCodGestRev", QT_TR_NOOP("Cod. Gest. :"), &LblDesCodGestRev, "LblDesCodGestRev");
    }
    {
        Pairs p = frame.budgetPanel("CI118Rev", QT_TR_NOOP("Dati di Bilancio D.lgs 118"), t, &CI118Rev);
        panel::HarmonisedRows(p, Side::Revenue,
                              {{lUEB118R, "lUEB118R"}, {lTit118R, "lTit118R"}, {lTipologR, "lTipologR"}, {lCategR, "lCategR"}});
        LblCodPFinR = p.command("LblCodPFinR", QT_TR_NOOP("cod. P. Fin.:"), &lCodPFinR, "lCodPFinR");
        panel::HarmonisedTail(p, Side::Revenue, {lDesPFinR, "lDesPFinR"}, {{lEntrNoRicorR, "lEntrNoRicorR"}},
                              {EdtAssestCassaR, "EdtAssestCassaR"});
    }
    {
        Pairs p = frame.budgetPanel("CICapRev", QT_TR_NOOP("Totali sul Capitolo di P.E.G."), t, &CICapRev);
        panel::AllocationRows(p, {EdtStanziatoRev, "EdtStanziatoRev"}, {EdtVarAumRev, "EdtVarAumRev"}, {EdtVarDimRev, "EdtVarDimRev"},
                              {EdtStanzAttRev, "EdtStanzAttRev"});
        EdtTotRev = p.amount("EdtTotRev", QT_TR_NOOP("Tot. già reversato"));
    }
    {
        Pairs p = frame.budgetPanel("CITotRev", QT_TR_NOOP("Totali sulla reversale corrente"), t, &CITotRev);
        LImpIniRev = p.label("LImpIniRev", QT_TR_NOOP("Rev. attuale"));
        LTotRevImp = p.label("LTotRevImp", QT_TR_NOOP("Tot. imputato"));
        LTotRevVarD = p.label("LTotRevVarD", QT_TR_NOOP("Tot. stornato"));
        LTotRevDis = p.label("LTotRevDis", QT_TR_NOOP("Disponibilita' reversale"));
        LTotAccEmRev = p.label("LTotAccEmRev", QT_TR_NOOP("Tot. accertato emesso"));
        LTotAccDaEmRev = p.label("LTotAccDaEmRev", QT_TR_NOOP("Tot. acc. da emettere"));
    }
    // its title follows whether the chapter has destinations
    CIDestRev = Named(new QWidget(CastellettoRev), "CIDestRev");
    CastellettoRev->addItem(CIDestRev, QString());
    {
        auto* l = new QVBoxLayout(CIDestRev);
        // The five destination totals sit in a widget of their own so that showDestinations can
        // hide them in one step, while the command caption and the destination text below stay
        // visible.
        m_destTotals = new QWidget(CIDestRev);
        Pairs p(m_destTotals, t, 1);
        panel::DestinedRows(p, {LTotCapVincRev, "LTotCapVincRev"}, {LTotAccVincRev, "LTotAccVincRev"}, {LTotRevVincRev, "LTotRevVincRev"},
                            {LTotImpVincRev, "LTotImpVincRev"}, {LTotManVincRev, "LTotManVincRev"});
        l->addWidget(m_destTotals);
        auto* h = new QHBoxLayout;
        LbldestLkpRev = Named(new QLabel(CIDestRev), "LbldestLkpRev");
        LbldestLkpRev->setCursor(Qt::PointingHandCursor);
        LImpDestRev = Named(new QLabel(CIDestRev), "LImpDestRev");
        h->addWidget(LbldestLkpRev);
        h->addWidget(LImpDestRev);
        h->addStretch();
        l->addLayout(h);
        LblDesDestRev = Named(new QLabel(CIDestRev), "LblDesDestRev");
        l->addWidget(LblDesDestRev);
        l->addStretch();
    }
    {
        Pairs p = frame.budgetPanel("CIAggRev", QT_TR_NOOP("Dati Aggiuntivi"), t, &CIAggRev);
        ChkMandCop = Named(new QCheckBox(CIAggRev), "ChkMandCop");
        // Display only: showHeader ticks the box when FLACOPERTURA is "S", and the user changes
        // the coverage through the LblCopertura command instead.
        ChkMandCop->setEnabled(false);
        QLabel* unused = nullptr;
        // The command row comes with a value label, but this row shows a check box in its place,
        // so that label is taken into a local pointer and hidden below.
        LblCopertura = p.command("LblCopertura", QT_TR_NOOP("Reversale a copertura  :"), &unused, "LblCoperturaVal");
        // Places the check box in column 1 of the last grid row, which is the coverage row just
        // added. Adding another row between the two statements would put the box beside the wrong
        // caption.
        p.grid()->addWidget(ChkMandCop, p.grid()->rowCount() - 1, 1);
        unused->hide();
        LblContoTesor = p.command("LblContoTesor", QT_TR_NOOP("Conto di Tesoreria :"), &LblDesContoTesor, "LblDesContoTesor");
        LblTipiRisc = p.command("LblTipiRisc", QT_TR_NOOP("Tipi di Riscossione:"), &LblDesTipiRisc, "LblDesTipiRisc");
    }
    frame.lower({DBTreeDebRev, "DBTreeDebRev"}, {PCDettagliRev, "PCDettagliRev"});
    {
        movements::page::DetailTab d(PCDettagliRev, "TSImputazioniRev", QT_TR_NOOP("Imputazioni"), t);
        Pairs& p = panel::DetailHead(d, TSImputazioniRev, {LEmptyImpRev, "LEmptyImpRev"}, QT_TR_NOOP("Nessuna imputazione presente "),
                                     {GBImpRev, "GBImpRev"});
        panel::ActCentreManagerRows(p, Side::Revenue, {LAttoImpRev, "LAttoImpRev"}, {LCDRImpRev, "LCDRImpRev"},
                                    {LRespImpRev, "LRespImpRev"});
        panel::SubjectRows(p, Side::Revenue, {LDebImpRev, "LDebImpRev"}, {DBTextDebRev, "DBTextDebRev"});
        panel::RowCommands(d, panel::Rows::Details, {BtnInsRevImp, "BtnInsRevImp"}, {BtnUpdRevImp, "BtnUpdRevImp"},
                           {BtnDelRevImp, "BtnDelRevImp"});
        BtnDettCredRev = d.button("BtnDettCredRev", QT_TR_NOOP("Debitore"));
        BtnNoteManImp = d.button("BtnNoteManImp", QT_TR_NOOP("Note"));
        d.end();
    }
    {
        movements::page::DetailTab d(PCDettagliRev, "TSStorniRev", QT_TR_NOOP("Storni"), t);
        Pairs& p = panel::DetailHead(d, TSStorniRev, {LEmptyVarRev, "LEmptyVarRev"}, QT_TR_NOOP("Nessuno storno presente"),
                                     {GBVarRev, "GBVarRev"});
        LVarRev = p.label("LVarRev", nullptr);
        panel::ActCentreManagerRows(p, Side::Revenue, {LAttoVarRev, "LAttoVarRev"}, {LCDRVarRev, "LCDRVarRev"},
                                    {LRespVarRev, "LRespVarRev"});
        LbNumDistStor = p.label("LbNumDistStor", QT_TR_NOOP("N° Distinta"));
        LbDtaDistStor = p.label("LbDtaDistStor", QT_TR_NOOP("Data Distinta"));
        panel::RowCommands(d, panel::Rows::Reversals, {BtnInsRevVar, "BtnInsRevVar"}, {BtnUpdRevVar, "BtnUpdRevVar"},
                           {BtnDelRevVar, "BtnDelRevVar"});
        d.end();
    }
    panel::InvoiceTab(PCDettagliRev, "Rev", TSFatRev, LFattRev, LEmptyFattRev, DBGridFattRev, DBGridNoteRev, LTotFattRev, BtnInsRevFat,
                      BtnUpdRevFat, BtnDelRevFat);
    TSMandCollegato = Page(PCDettagliRev, "TSMandCollegato", QT_TR_NOOP("Mandato Collegato"), t);
    {
        auto* l = new QVBoxLayout(TSMandCollegato);
        l->addWidget(TrCaption(new QLabel(TSMandCollegato), QT_TR_NOOP("Mandato da Ritenuta"), t));
        DBGridDettRevMand = Grid(TSMandCollegato, "DBGridDettRevMand");
        l->addWidget(DBGridDettRevMand);
        l->addWidget(TrCaption(new QLabel(TSMandCollegato), QT_TR_NOOP("Mandato da Reversale"), t));
        DBGridMandDaRev = Grid(TSMandCollegato, "DBGridMandDaRev");
        l->addWidget(DBGridMandDaRev);
        auto* b = new QHBoxLayout;
        BtnGeneraMand = Button(TSMandCollegato, b, "BtnGeneraMand", QT_TR_NOOP("Genera Mandato"), t);
        b->addStretch();
        l->addLayout(b);
    }
    TSQuietanze = Page(PCDettagliRev, "TSQuietanze", QT_TR_NOOP("Quietanze"), t);
    {
        auto* l = new QVBoxLayout(TSQuietanze);
        DBGridQuietanze = Grid(TSQuietanze, "DBGridQuietanze");
        l->addWidget(DBGridQuietanze);
    }
    // the debtors' names have room beside the detail pages
    frame.close(true);

    // QLabel has no click signal, so these captions report their mouse events to eventFilter. A
    // caption added to this list needs a branch there as well, otherwise clicking it does nothing.
    for (QLabel* c : {LbldestLkpRev, LblCodGestRev, LblCodPFinR, LblCopertura, LblContoTesor, LblTipiRisc})
        c->installEventFilter(this);
}

void TPanelReversale::bind()
{
    if (!m_data)
        return;
    // The order of the levels matters: details are level 0 and reductions, added next, level 1,
    // the numbers onNodeChosen works with. Both levels share three columns, so under the headings
    // "Codice", "Denominazione" and "Importo" a reduction shows its year, its date and its amount.
    DBTreeDebRev->SetDataSource(m_data->DSDettRev, {L("IDCREDDEB"), L("DENOMINAZIONE"), L("IMPINI")});
    DBTreeDebRev->AddLevel(m_data->DSVarRev, {L("ESER"), L("DTAMOV"), L("IMPSTORNO")});
    // This signal also fires when code changes the current item, for instance while the tree is
    // refilled, which is why onNodeChosen tests m_showing.
    connect(DBTreeDebRev, &QTreeWidget::currentItemChanged, this, [this] { onNodeChosen(); });
    DBGridFattRev->SetDataSource(m_data->DSFattRev);
    DBGridFattRev->SetColumns({L("ESER"), L("NUMPROT"), L("NUMFAT"), L("DTAFAT"), L("DTASCAD"), L("IMPFATT"), L("IMPFIN"), L("DISPONIB"),
                               L("NotaCredito"), L("NOTE")});
    DBGridNoteRev->SetDataSource(m_data->DSNoteRev);
    DBGridNoteRev->SetColumns({L("ESER"), L("NUMFAT"), L("DTAFAT"), L("NOTE"), L("IMPFATT"), L("IMPFIN")});
    DBGridDettRevMand->SetDataSource(m_data->DSDettRevMand);
    DBGridDettRevMand->SetColumns({L("NUMMAND"), L("DTAMAND"), L("IMPINI")});
    DBGridMandDaRev->SetDataSource(m_data->DSMandDaRev);
    DBGridMandDaRev->SetColumns({L("NUMMAND"), L("DTAMAND"), L("IMPINI")});
    DBGridQuietanze->SetDataSource(m_data->DSQuietanze);
    DBGridQuietanze->SetColumns({L("ESER"), L("NUMQUIET"), L("DTAPAGINC"), L("DESPAGINC"), L("DENOMINAZIONETES"), L("IMPORTO"), L("IMPCOLL"),
                                 L("AGGANC")});
    panel::BindCentreCombos(EdtCDRRev, EdtRespRev);
}

bool TPanelReversale::eventFilter(QObject* watched, QEvent* event)
{
    // The event type is tested first because the cast to QMouseEvent is valid for mouse events
    // alone. Other buttons are ignored.
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == LbldestLkpRev)
            emit destinationClicked();
        else if (watched == LblCodGestRev)
            emit managementCodeClicked();
        else if (watched == LblCodPFinR)
            emit financialPlanClicked();
        else if (watched == LblCopertura)
            emit coverageClicked();
        else if (watched == LblContoTesor)
            emit treasuryAccountClicked();
        else if (watched == LblTipiRisc)
            emit collectionTypeClicked();
    }
    // The click is not swallowed: after the signal, the event goes on to the base class and from
    // there to the label itself.
    return QWidget::eventFilter(watched, event);
}

void TPanelReversale::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}

void TPanelReversale::retranslateUi()
{
    RetranslateCaptions(this);
    // These three headings match the three fields given to each tree level in bind; a column added
    // there needs a heading here.
    DBTreeDebRev->setHeaderLabels({tr("Codice"), tr("Denominazione"), tr("Importo")});
    showDestinationCaptions();
    // Texts such as the cancellation note, the tooltips and the kind of reduction are put together
    // while an order is displayed, so the new language reaches them only by showing the order
    // again.
    if (m_data && HasRows(m_data->CfReversali))
        ShowCurrent();
}

// --- display ---------------------------------------------------------------------------------------------

bool TPanelReversale::ShowCurrent()
{
    if (!m_data)
        return false;
    // While this is set, onNodeChosen returns at once. Otherwise a change of the tree's current
    // item during the refresh would switch the tab and emit nodeChosen although the user chose
    // nothing.
    m_showing = true;
    showHeader();
    const bool rows = HasRows(m_data->CfReversali);
    showDestinations();
    // The chapter figures and totals need stored function calls with the order's identifiers, so
    // they are requested only when there is an order.
    if (rows)
        ShowChapterAndTotals();
    ShowDetailPanels();
    m_showing = false;
    return rows;
}

void TPanelReversale::showHeader()
{
    TCVOraQuery* head = m_data->CfReversali;
    const bool rows = HasRows(head);
    const auto text = [&](const char* f) { return Field(head, f).trimmed(); };
    LockStampRev = panel::ShowHead(head, "NUMREV", "DTAREV",
                                   {EdtEserRev, EdtNumRev, EdtIdAttoRev, EdtIdCapRev, EdtDataRev, EdtAttoRev, MOggettoRev, EdtCDRRev,
                                    EdtRespRev, EdtCapRev, EdtArtRev, EdtImpRev});
    EdtNumDis->SetText(text("NUMDISTINTA"));
    SetDate(EdtDataDistinta, head, "DTADISTINTA");
    SetDate(EdtDataStampa, head, "DTASTAMPA");
    SetDate(EdtDataAnn, head, "DTAANN");
    MMotivAnn->SetMLText(Field(head, "MOTIVAZANN"));
    LContRev->setText(text("COUNT"));
    LCodGest->setText(rows ? text("CODGESTREV") + L(" - ") + Shown(head, "DESGESTREV") : QString());
    // Unlike LCodGest above, which reads the order's own row, this budget bar text comes from the
    // separate list CfCodGestRev and is blank when that list has no rows.
    LblDesCodGestRev->setText(HasRows(m_data->CfCodGestRev) ? Field(m_data->CfCodGestRev, "CODGESTREV").trimmed() + L(" - ") +
                                                                  Shown(m_data->CfCodGestRev, "DESGESTREV")
                                                            : QString());
    LblCodSpesa->setText(text("CODSPESE"));
    LblTipoImputaz->setText(text("CODTIPOIMP"));
    LblDesContoTesor->setText(Shown(head, "DESCONTOTESOR").trimmed());
    ChkMandCop->setChecked(text("FLACOPERTURA") == QLatin1String("S"));
    // An order counts as cancelled as soon as it has a cancellation date. The flag selects the
    // button's tooltip here and takes precedence over the other notes below.
    const bool cancelled = !text("DTAANN").isEmpty();
    BtnReversaleSost->setToolTip(cancelled ? tr("Elenco Reversali Sostitutive") : tr("Gestione Reversale Sostitutiva"));
    LblBollo->setText(rows ? StampDutyText(text("BOLLO")) : QString());

    // the note line: a cancellation says nothing else
    const QString substitute = text("IDREVSOST").isEmpty() || !HasRows(m_data->CFRevSost)
                                   ? QString()
                                   : tr("sostitutiva della Rev. n° ") + Field(m_data->CFRevSost, "NUMREV").trimmed();
    QString note;
    QColor colour;
    if (rows && cancelled) {
        note = tr("Reversale ANNULLATA");
        colour = Qt::red;
    } else if (rows && AnyRowWith(m_data->CFDettRev, "IDMAND")) {
        // One detail with an IDMAND is enough for this note, whichever detail is current. The
        // substitution text is appended, so an order that also replaces number 12 reads "Reversale
        // da mandato di ritenuta sostitutiva della Rev. n° 12".
        note = tr("Reversale da mandato di ritenuta ") + substitute;
        colour = Qt::blue;
    } else if (rows && !substitute.isEmpty()) {
        note = tr("Reversale ") + substitute;
        colour = QColor(0x00, 0x80, 0x00);
    }
    LblNoteAggRev->setText(note);
    // An empty note also resets the style sheet, so the colour of the previous order's note is not
    // kept.
    LblNoteAggRev->setStyleSheet(note.isEmpty() ? QString() : QStringLiteral("color: %1;").arg(colour.name()));
    LblNoteAggRev->setVisible(!note.isEmpty());
    movements::page::FitHeight(GrpDatiRev, note.isEmpty() ? 112 : 130);

    // a listed order with details shows the page even before its first reduction: its insert button is there
    PCDettagliRev->setTabVisible(PCDettagliRev->indexOf(TSStorniRev), !text("NUMDISTINTA").isEmpty() && HasRows(m_data->CFDettRev));
    // Receipts are shown just for orders that have some; the tab is decided anew for each order.
    PCDettagliRev->setTabVisible(PCDettagliRev->indexOf(TSQuietanze), HasRows(m_data->CTQuietanze));
    GrpDatiRev->setTitle(tr(" Dati della reversale "));
}

void TPanelReversale::showDestinationCaptions()
{
    // Works from the m_hasDestinations value last set by showDestinations, so a language change
    // can rename the page and its command even when no order is shown. The index is looked up
    // because the tool box addresses its titles by position.
    const int index = CastellettoRev->indexOf(CIDestRev);
    CastellettoRev->setItemText(index, m_hasDestinations ? tr("Totali su destinazioni d'uso") : tr("Destinazione"));
    LbldestLkpRev->setText(m_hasDestinations ? tr("Importo destinato:") : tr("Destinazione Vincolata"));
    LbldestLkpRev->setToolTip(m_hasDestinations ? tr("Modifica importo destinato e destinazione sulla reversale")
                                                : tr("Modifica destinazione vincolata sulla reversale"));
}

void TPanelReversale::showDestinations()
{
    const QString chapter = Field(m_data->CfReversali, "IDCAPITOLO").trimmed();
    panel::FollowChapterDestinations(chapter);
    // Set before showDestinationCaptions runs below, since the captions read it. A chapter with a
    // destination of use gets the totals and the destined amount; one without gets the
    // "Destinazione Vincolata" wording.
    m_hasDestinations = !movements::ChapterDestinationOfUse(m_data->CfReversali->session(), chapter).isEmpty();
    m_destTotals->setVisible(m_hasDestinations);
    LImpDestRev->setVisible(m_hasDestinations);
    showDestinationCaptions();
    const bool rows = HasRows(m_data->CfReversali);
    LImpDestRev->setText(
        rows ? FormatCurrency(table::AmountOf(m_data->CfReversali, "IMPDESTREV")) : QString());
    const QString id = Field(m_data->CfReversali, "IDREV").trimmed();
    // Without an order there is no identifier to pass, so the text is cleared and the stored
    // function is not called.
    if (id.isEmpty()) {
        LblDesDestRev->clear();
        return;
    }
    // The order's identifier is entry 0 and "?" holds the place of the result, which is read back
    // from entry 1 after the call.
    QStringList a{id, L("?")};
    if (CallStoredFunction(proc(), L("pkGestEntrateRev"), L("fnCFReversaliDesDest"), a))
        LblDesDestRev->setText(m_data->CfReversali->languageDisplayText(a.value(1)));
}

void TPanelReversale::ShowChapterAndTotals()
{
    if (!m_data)
        return;
    TCVOraQuery* head = m_data->CfReversali;
    const QString chapter = Field(head, "IDCAPITOLO").trimmed();
    if (!chapter.isEmpty()) {
        if (const auto p = movements::CallChapterPosition(proc(), L("pkGestEntrateRev"), L("fnCFReversaliCap"), chapter, false, 5)) {
            // The labels follow the order of the classification entries: LUEBRev takes entry 0 and
            // LVERev entry 4. Reordering this list would show values under the wrong captions.
            const QList<QLabel*> labels{LUEBRev, LTITRev, LCATRev, LRISREV, LVERev};
            for (int i = 0; i < labels.size(); ++i)
                labels[i]->setText(p->classification.value(i));
            panel::ShowAllocation(*p, EdtStanziatoRev, EdtVarAumRev, EdtVarDimRev, EdtStanzAttRev, EdtTotRev);
            QString description;
            // The description is read from the general list of chapters, and locate moves that
            // list's current row to the order's chapter. If the list is closed or lacks the
            // chapter, the description stays empty and the label still shows chapter and article.
            if (movements::TDMGestGenerale* g = movements::TDMGestGenerale::instance();
                g && g->CfCapitoliPeg->active() && g->CfCapitoliPeg->locate(L("IDCAPITOLO"), chapter.toLongLong()))
                description = table::ShownText(g->CfCapitoliPeg->fieldByName(L("DESANAGRCAP")));
            const QString cap = Field(head, "CAP").trimmed();
            // Chapter 1200 with article 3 gives "1200/3 - " followed by the description. Without a
            // chapter number the label is cleared, so no bare separators appear.
            LblDesCapRev->setText(cap.isEmpty() ? QString() : cap + L("/") + Field(head, "ART").trimmed() + L(" - ") + description);
            // summed over the chapter's destinations of use
            movements::ShowChapterDestinedTotals(proc(), head->session(), chapter, {LTotCapVincRev, LTotAccVincRev, LTotRevVincRev, LTotImpVincRev, LTotManVincRev});
        }
    }
    const QString id = Field(head, "IDREV").trimmed();
    // the harmonised classification is the linked assessment's chapter's
    QString assessmentChapter = Field(m_data->CfAccertamenti, "IDCAPITOLO").trimmed();
    // With no linked assessment, or one without a chapter, the order's own chapter is used, so the
    // classification can still be requested.
    if (assessmentChapter.isEmpty())
        assessmentChapter = chapter;
    if (!id.isEmpty() && !assessmentChapter.isEmpty()) {
        // Entries 0 to 3 are the inputs and the loop appends eight result places, 4 to 11. The
        // seven labels read 4 to 10, so lUEB118R gets entry 4 and lEntrNoRicorR entry 10, and the
        // cash amount is entry 11. An input added here would shift all of these positions.
        QStringList a{assessmentChapter, id, Field(m_data->CFDettRev, "NUMDETTREV").trimmed(), GetSessionCode()};
        for (int i = 0; i < 8; ++i)
            a << L("?");
        if (CallStoredFunction(proc(), L("pkGestEntrateRev"), L("fnCFReversaliCap118"), a)) {
            const QList<QLabel*> labels{lUEB118R, lTit118R, lTipologR, lCategR, lCodPFinR, lDesPFinR, lEntrNoRicorR};
            for (int i = 0; i < labels.size(); ++i)
                labels[i]->setText(a.value(4 + i));
            movements::ShowWireAmount(EdtAssestCassaR, a.value(11));
        }
    }
    movements::ShowMovementTotals(proc(), L("pkGestEntrateRev"), L("fnCFReversaliTot"), id,
                                  {LTotRevImp, LTotRevVarD, LTotRevDis, LTotAccEmRev, LTotAccDaEmRev});
    // This amount comes from the order's row itself, while the five labels above are filled
    // through the stored function.
    LImpIniRev->setText(HasRows(head) ? FormatCurrency(table::AmountOf(head, "IMPINI")) : QString());
}

void TPanelReversale::ShowDetailPanels()
{
    if (!m_data)
        return;
    // These three read the current rows of the lists, not the tree item. They leave the visibility
    // of the "Storni" tab alone, as showHeader decides it for the whole order.
    showDetail();
    showReduction();
    showInvoices();
}

void TPanelReversale::showDetail()
{
    TDataSet* d = m_data->CFDettRev;
    const bool rows = panel::ShowRowGroup(GBImpRev, LEmptyImpRev, d);
    NumDettRev = Field(d, "NUMDETTREV").trimmed();
    TCVOraSession* s = m_data->CfReversali->session();
    panel::ShowActCentreManager(d, s, LAttoImpRev, LCDRImpRev, LRespImpRev);
    panel::ShowSubject(d, s, LDebImpRev, DBTextDebRev);
    QString type;
    // Builds code, description and, if present, notes: code 3, "Cassa" and "urgente" give "3 -
    // Cassa - urgente". The label sits in the budget bar but describes the current detail, so it
    // changes with the chosen node and is blank for a detail without a type.
    if (rows && !Field(d, "CODTIPORISC").trimmed().isEmpty()) {
        type = Field(d, "CODTIPORISC").trimmed() + L(" - ") + Shown(d, "DESTIPORISC");
        if (const QString notes = Field(d, "NOTERISC").trimmed(); !notes.isEmpty())
            type += L(" - ") + notes;
    }
    LblDesTipiRisc->setText(type);
    // Depends on the current detail alone, whereas the header's note line searches all details.
    // The tab can therefore come and go while moving through the tree of one order.
    PCDettagliRev->setTabVisible(PCDettagliRev->indexOf(TSMandCollegato), rows && !Field(d, "IDMAND").trimmed().isEmpty());
}

void TPanelReversale::showReduction()
{
    TDataSet* v = m_data->CfVarRev;
    // the reduction commands act on it whether the page shows or not
    NumStornoRev = Field(v, "NUMSTORNOREV").trimmed();
    // A hidden page is not filled. When another order makes the tab visible, showHeader has done
    // so before this method runs, so the labels are filled in the same refresh.
    if (!PCDettagliRev->isTabVisible(PCDettagliRev->indexOf(TSStorniRev)))
        return;
    const bool rows = panel::ShowRowGroup(GBVarRev, LEmptyVarRev, v);
    TCVOraSession* s = m_data->CfReversali->session();
    // This call also receives the manager label, whose text is replaced right below, so it has to
    // stay ahead of that statement.
    panel::ShowActCentreManager(v, s, LAttoVarRev, LCDRVarRev, LRespVarRev);
    // the reduction carries no manager code: the manager of its centre
    LRespVarRev->setText(rows ? movements::ManagerDescription(s, Field(v, "CODCDR")) : QString());
    LbNumDistStor->setText(Field(v, "NUMDISSTOR").trimmed());
    LbDtaDistStor->setText(HasRows(v) ? Shown(v, "DTADISSTOR") : QString());
    // The year of the reduction is compared with the year of the order: for an order of 2023, a
    // reduction of 2023 reads "Storno su Competenza" and one of 2024 "Storno su Residuo".
    const bool competence = Field(v, "ESER").trimmed() == Field(m_data->CfReversali, "ESER").trimmed();
    LVarRev->setText(rows ? (competence ? tr("Storno su Competenza") : tr("Storno su Residuo")) : QString());
}

void TPanelReversale::showInvoices()
{
    panel::ShowInvoices({PCDettagliRev, TSFatRev, DBGridFattRev, LFattRev, LEmptyFattRev, LTotFattRev}, m_data->CFDettRev,
                        m_data->CFFattRev);
}

void TPanelReversale::onNodeChosen()
{
    // Ends here during a full refresh, because ShowCurrent fills the same panels itself.
    if (m_showing || !m_data)
        return;
    // A negative level means that no detail or reduction is chosen, for example in an emptied
    // tree; panels and tab then stay as they are.
    const int level = panel::ChosenLevel(DBTreeDebRev);
    if (level < 0)
        return;
    // The panels are refreshed before the signal, so whoever receives nodeChosen finds NumDettRev
    // and NumStornoRev already set for the current rows.
    ShowDetailPanels();
    PCDettagliRev->setCurrentWidget(level == 0 ? TSImputazioniRev : TSStorniRev);
    emit nodeChosen(level);
}

} // namespace corvan::revenue
