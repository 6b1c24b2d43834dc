// The receipts form's widgets: the receipt list with its search, the pages of the receipt and of its
// link lines, the commands and the status bar.

#include "revenue/FrmGestQuietanze.h"
#include "core/controls/ScrollPage.h"

#include "budget/structure/FramCapArt.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVDBTreeView.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/controls/Captions.h"
#include "core/table/DialogHelpers.h"
#include "creditors/FramCredDeb.h"
#include "movements/DMGestGenerale.h"
#include "movements/FrmLeggenda.h"
#include "revenue/data/DMQuietanze.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace corvan::revenue {

namespace {

// Builds the form's widgets, stores them in its public members and arranges them in a splitter of
// three panes: command buttons, receipt list with its search, and tabbed pages. buildUi makes the
// outer frame and the tab widget, then calls buildPages, which fills the tabs and calls linkBlock
// for the edits that the chapter, assessment and invoice pages have in common. The edits of the
// link pages are collected in the shared array Edits, indexed by page number. The grids take their
// data sources from m_data, so it has to be set before buildUi runs. No signal is connected here.
QString L(const char* s) { return QString::fromUtf8(s); }

using table::Named;

} // namespace

// Meant to run once per form: it installs a layout on the dialog and creates a new widget for
// every member, so a second run would leave duplicates behind. m_data is dereferenced further
// down, in buildPages, without a null check.
void TFormGestQuietanze::buildUi()
{
    // The captions are passed as source strings marked with QT_TR_NOOP, together with this class's
    // tr, so they are looked up in the form's own translation context. A plain string without the
    // mark would not be picked up for translation.
    const TrFunction tr = &TFormGestQuietanze::tr;
    auto* root = new QVBoxLayout(this);
    auto* split = new QSplitter(this);
    root->addWidget(split, 1);

    // the commands on the left
    auto* bar = new QWidget(split);
    auto* barLayout = new QVBoxLayout(bar);
    // Returns the layout of the new box rather than the box itself. The button lambda below gets
    // back to the box through into->parentWidget(), so the layout must be one installed on a
    // widget.
    const auto group = [&](const char* name, const char* caption) {
        auto* g = Named(TrCaption(new QGroupBox(bar), caption, tr), name);
        barLayout->addWidget(g);
        return new QVBoxLayout(g);
    };
    // b is a reference to the form's member pointer: the call both creates the button and stores
    // it, so the same member must not be passed twice.
    const auto button = [&](QVBoxLayout* into, QPushButton*& b, const char* name, const char* caption) {
        b = Named(TrCaption(new QPushButton(into->parentWidget()), caption, tr), name);
        // In a QDialog push buttons are auto-default unless told otherwise, and Enter in an edit
        // field would then click one of them. The other plain push buttons made in these functions
        // are switched off for the same reason.
        b->setAutoDefault(false);
        into->addWidget(b);
    };
    QVBoxLayout* tools = group("GbStrumenti", QT_TR_NOOP("Strumenti"));
    button(tools, BtnGeneraRev, "BtnGeneraRev", QT_TR_NOOP("Genera Reversali"));
    button(tools, BtnLeggenda, "BtnLeggenda", QT_TR_NOOP("&Leggenda"));
    button(tools, BtnStampa, "BtnStampa", QT_TR_NOOP("Stampa"));
    button(tools, BtnAggiorna, "BtnAggiorna", QT_TR_NOOP("Aggiorna"));
    button(tools, BtnEsci, "BtnEsci", QT_TR_NOOP("&Esci"));
    QVBoxLayout* manage = group("GbGestione", QT_TR_NOOP("Menù Gestione"));
    button(manage, BtnInserimento, "BtnInserimento", QT_TR_NOOP("Inserimento"));
    button(manage, BtnModifica, "BtnModifica", QT_TR_NOOP("Modifica"));
    button(manage, BtnCancella, "BtnCancella", QT_TR_NOOP("Cancella"));
    button(manage, BtnAbbandona, "BtnAbbandona", QT_TR_NOOP("Abbandona"));
    button(manage, BtnConferma, "BtnConferma", QT_TR_NOOP("Conferma"));
    QVBoxLayout* special = group("GbSpeciali", QT_TR_NOOP("Funzioni Speciali"));
    button(special, BtnModMultDeb, "BtnModMultDeb", QT_TR_NOOP("Modifica Multipla Debitore"));
    button(special, BtnContabManuale, "BtnContabManuale", QT_TR_NOOP("Contabilizzazione Manuale"));
    button(special, BtnCollegaCap, "BtnCollegaCap", QT_TR_NOOP("Collegamento Capitolo"));
    button(special, BtnCancQuiet, "BtnCancQuiet", QT_TR_NOOP("Cancellazione delle Quietanze"));
    QVBoxLayout* tables = group("GbTabelle", QT_TR_NOOP("Tabelle Collegate"));
    button(tables, BtnAnagrDeb, "BtnAnagrDeb", QT_TR_NOOP("Anagr. Debitori"));
    barLayout->addStretch(1);

    // the receipt list
    auto* list = new QWidget(split);
    auto* listLayout = new QVBoxLayout(list);
    auto* top = new QGridLayout;
    top->addWidget(TrCaption(new QLabel(list), QT_TR_NOOP("Esercizio"), tr), 0, 0);
    DBLKEser = Named(new controls::TCVDBLookupCombo(list), "DBLKEser");
    top->addWidget(DBLKEser, 0, 1);
    top->addWidget(TrCaption(new QLabel(list), QT_TR_NOOP("Ordina per"), tr), 1, 0);
    CBOrdineE = Named(new QComboBox(list), "CBOrdineE");
    top->addWidget(CBOrdineE, 1, 1);
    BtnSelTutti = Named(TrCaption(new QPushButton(list), QT_TR_NOOP("SELEZIONA TUTTI"), tr), "BtnSelTutti");
    BtnEsclContab = Named(TrCaption(new QPushButton(list), QT_TR_NOOP("ESCLUDI I CONTABILIZZATI"), tr), "BtnEsclContab");
    for (QPushButton* b : {BtnSelTutti, BtnEsclContab}) {
        // Checkable makes these two toggles: each stays down until clicked again, so its checked
        // state shows whether the choice is in force.
        b->setCheckable(true);
        b->setAutoDefault(false);
    }
    top->addWidget(BtnSelTutti, 2, 0);
    top->addWidget(BtnEsclContab, 2, 1);
    listLayout->addLayout(top);
    GbRicerca = Named(TrCaption(new QGroupBox(list), QT_TR_NOOP("Ricerca"), tr), "GbRicerca");
    auto* search = new QGridLayout(GbRicerca);
    search->addWidget(TrCaption(new QLabel(GbRicerca), QT_TR_NOOP("N. Quietanza"), tr), 0, 0);
    EdtNumQuiet = Named(new controls::TCVEdit(GbRicerca), "EdtNumQuiet");
    EdtNumQuiet->SetEditMask(L("999999999"));
    search->addWidget(EdtNumQuiet, 0, 1);
    FramCredDebRic = Named(new creditors::TFramCredDeb(GbRicerca), "FramCredDebRic");
    search->addWidget(FramCredDebRic, 1, 0, 1, 2);
    search->addWidget(TrCaption(new QLabel(GbRicerca), QT_TR_NOOP("Importo"), tr), 2, 0);
    EdtImporto = Named(new controls::TCVCurrencyEdit(GbRicerca), "EdtImporto");
    search->addWidget(EdtImporto, 2, 1);
    search->addWidget(TrCaption(new QLabel(GbRicerca), QT_TR_NOOP("Oggetto"), tr), 3, 0);
    EdtOggetto = Named(new controls::TCVEdit(GbRicerca), "EdtOggetto");
    search->addWidget(EdtOggetto, 3, 1);
    search->addWidget(TrCaption(new QLabel(GbRicerca), QT_TR_NOOP("Denominazione"), tr), 4, 0);
    EdtDenominazione = Named(new controls::TCVEdit(GbRicerca), "EdtDenominazione");
    search->addWidget(EdtDenominazione, 4, 1);
    BtnApplicaRicerca = Named(TrCaption(new QPushButton(GbRicerca), QT_TR_NOOP("Applica Ricerca"), tr), "BtnApplicaRicerca");
    BtnApplicaRicerca->setAutoDefault(false);
    search->addWidget(BtnApplicaRicerca, 5, 1);
    listLayout->addWidget(GbRicerca);
    DBTreeRevCont = Named(new controls::TCVDBTreeView(list), "DBTreeRevCont");
    // Extended selection allows several rows to be picked with Ctrl and Shift, which the bulk
    // commands and Selezionate() depend on.
    DBTreeRevCont->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DBTreeRevCont->setMinimumWidth(360);
    listLayout->addWidget(DBTreeRevCont, 1);

    // the pages
    auto* right = new QWidget(split);
    auto* rightLayout = new QVBoxLayout(right);
    // Has to exist before buildPages, which uses it as the parent of each page and adds the tabs
    // to it.
    PageControl = Named(new QTabWidget(right), "PageControl");
    rightLayout->addWidget(PageControl, 1);
    LblQuietanza = Named(new QLabel(right), "LblQuietanza");
    rightLayout->addWidget(LblQuietanza);
    // Widgets created with the splitter as parent become its panes in order of creation: 0 the
    // commands, 1 the list, 2 the pages. Index 2 therefore gives the extra width to the pages; a
    // new pane created before them would shift the number.
    split->setStretchFactor(2, 1);
    // Must come before ScrollPageContents below, so that the pages are already there and filled
    // when it is handed their container.
    buildPages();
    // the pages scroll where the screen is short of their captions
    controls::ScrollPageContents(right);

    StatusBar = Named(new controls::TCVStatusBar(this), "StatusBar");
    // The panels are told apart by the order in which they are added: 0 the state, 1 the
    // authorisation, 2 the user. Code that writes to a panel by position relies on this order.
    StatusBar->AddPanel(L("Stato"), 110);
    StatusBar->AddPanel(L("Autorizzazione"), 200);
    StatusBar->AddPanel(L("Utente"));
    root->addWidget(StatusBar);
}

// Fills Edits[page] with the edits of one link line and lays them out in five grid rows from the
// given row, over columns 0 to 3. Started at row 0 it takes rows 0 to 4, started at row 2 it takes
// rows 2 to 6. The page number is not checked and must lie within the array. The Grid member of
// the same entry is not touched: the grid lambda of buildPages sets it.
TFormGestQuietanze::LinkEdits& TFormGestQuietanze::linkBlock(int page, QWidget* parent, QGridLayout* grid, int row)
{
    const TrFunction tr = &TFormGestQuietanze::tr;
    LinkEdits& e = Edits[page];
    // The page number is appended to the object names, because several pages hold the same kinds
    // of edits: MemOggetto becomes MemOggetto1 on the chapter page and MemOggetto5 on the invoice
    // page. Code that finds widgets by name needs these to stay distinct.
    const QString suffix = QString::number(page);
    const auto name = [&](QWidget* w, const char* base) { w->setObjectName(L(base) + suffix); };
    grid->addWidget(TrCaption(new QLabel(parent), QT_TR_NOOP("Oggetto"), tr), row, 0);
    e.Oggetto = new controls::TCVMemo(parent);
    name(e.Oggetto, "MemOggetto");
    e.Oggetto->SetMultiLanguage(true);
    e.Oggetto->setMaximumHeight(60);
    // row is advanced only with the last widget of each line. A widget added after the increment
    // would land one line lower.
    grid->addWidget(e.Oggetto, row++, 1, 1, 3);
    grid->addWidget(TrCaption(new QLabel(parent), QT_TR_NOOP("Centro di Costo"), tr), row, 0);
    e.Cdc = new controls::TCVEdit(parent);
    name(e.Cdc, "EdtCdc");
    e.Cdc->SetEditMask(L("999999999"));
    // No increment here: the code edit and the combo beside it share the line, so the combo's call
    // advances the row.
    grid->addWidget(e.Cdc, row, 1);
    e.CdcCombo = new controls::TCVDBLookupCombo(parent);
    name(e.CdcCombo, "CmbCdc");
    // Without the general data module the combo is left with no lookup table, but the block is
    // still built, so the members of Edits are never half filled.
    if (movements::TDMGestGenerale* g = movements::TDMGestGenerale::instance()) {
        // The combos of the three pages built here share this one data source. The key is the code
        // in CODCDC, while the list shows the description in DESCDC.
        e.CdcCombo->SetLookupTable(g->DSCentroCostoRicavo);
        e.CdcCombo->SetLookupField(L("CODCDC"));
        e.CdcCombo->SetSelected({L("DESCDC\t40\tCentro di costo")});
    }
    grid->addWidget(e.CdcCombo, row++, 2, 1, 2);
    grid->addWidget(TrCaption(new QLabel(parent), QT_TR_NOOP("Importo"), tr), row, 0);
    e.Importo = new controls::TCVCurrencyEdit(parent);
    name(e.Importo, "EdtImporto");
    grid->addWidget(e.Importo, row++, 1);
    e.LblCodGest = LookUpLink(parent, "LblCodGest", QT_TR_NOOP("Cod. Gest."), tr);
    // Replaces the bare name given to LookUpLink just above with the numbered one; the same is
    // done for LblDest. The detail page, built by hand, passes the numbered name directly.
    name(e.LblCodGest, "LblCodGest");
    // A label, not an edit: the code is chosen through the link button beside it. The value itself
    // has its own string in the struct, CodGestValue, so the label's text need not be parsed back.
    e.CodGest = new QLabel(parent);
    name(e.CodGest, "EdtCodGest");
    grid->addWidget(e.LblCodGest, row, 0);
    grid->addWidget(e.CodGest, row++, 1, 1, 3);
    e.LblDest = LookUpLink(parent, "LblDest", QT_TR_NOOP("Dest./Imp.Dest."), tr);
    name(e.LblDest, "LblDest");
    e.Dest = new QLabel(parent);
    name(e.Dest, "EdtDest");
    grid->addWidget(e.LblDest, row, 0);
    grid->addWidget(e.Dest, row++, 1, 1, 3);
    return e;
}

// Adds the tabs in the order of the Page enum, so that a tab's index equals its enum value, for
// example PageFatture = 5 for the sixth tab. Inserting or moving a page means changing the enum
// and this order together, since the index also selects the entry in Edits.
void TFormGestQuietanze::buildPages()
{
    const TrFunction tr = &TFormGestQuietanze::tr;
    movements::TDMGestGenerale* g = movements::TDMGestGenerale::instance();
    const auto page = [&](const char* name, const char* caption) {
        auto* w = Named(new QWidget(PageControl), name);
        // The tab is added with an empty title and captioned on the next line, because the
        // TabTitle role concerns the tab, which exists only once the page has been added.
        PageControl->addTab(w, QString());
        SetTrCaption(w, caption, tr, CaptionRole::TabTitle);
        return w;
    };
    // Creates the grid of one page, binds it to its source, adds it to the given layout and
    // records it in Edits[index].Grid. The manual line and the receipt page have no grid, so their
    // Grid stays null. Each grid gets the whole table of titles and shows just the columns listed
    // by the caller; a column new to a page should have its title in that table too.
    const auto grid = [&](int index, QWidget* parent, QLayout* into, TDataSource* source, const QStringList& columns) {
        auto* gr = new controls::TCVwwDBGrid(parent);
        gr->setObjectName(L("Grid") + QString::number(index));
        gr->SetDataSource(source);
        gr->SetColumns(columns);
        // the pages share their columns' names, and so their captions
        gr->SetColumnTitles({{"CAP", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Cap.")},
                             {"ART", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Art.")},
                             {"UEB", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "UEB")},
                             {"IMPORTO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Importo")},
                             {"OGGETTO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Oggetto")},
                             {"ESER", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Eser.")},
                             {"NUMACC", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "N° Acc.")},
                             {"DTAACC", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data Acc.")},
                             {"NUMDETTACC", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "N° Dett.")},
                             {"DENOMINAZIONE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Debitore")},
                             {"DISPREVFIN", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Disponibile")},
                             {"NUMFAT", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "N° Fattura")},
                             {"DTAFAT", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data Fattura")},
                             {"DESSEZ", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Sezionale")},
                             {"IMPFATT", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Importo Fattura")},
                             {"NUMREV", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "N° Rev.")},
                             {"DTAREV", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data Rev.")},
                             {"DESCDR", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Centro di Resp.")},
                             {"DESRESP", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Responsabile")}});
        // The limit leaves room for the edits under the grid on the link pages; the last page,
        // which has none, lifts it again.
        gr->setMaximumHeight(150);
        into->addWidget(gr);
        Edits[index].Grid = gr;
        return gr;
    };

    // 0: the receipt
    QWidget* p0 = page("TSMovimento", QT_TR_NOOP("Movimento"));
    auto* g0 = new QGridLayout(p0);
    // The order of this table is the order on screen, filled left to right in two pairs of caption
    // and value. The first string is the column name and also the key in Campi, so it must match
    // the receipt's column and occur once: a repeated key would replace the earlier label in the
    // hash and leave it on the page unreachable.
    const std::vector<std::pair<const char*, const char*>> fields{
        {"ESER", QT_TR_NOOP("Esercizio")},           {"NUMQUIET", QT_TR_NOOP("N. Quietanza")},
        {"SUBNUM", QT_TR_NOOP("Sub Numero")},        {"CODISTITUTO", QT_TR_NOOP("Cod. Istituto")},
        {"NUMDOC", QT_TR_NOOP("N. Documento")},      {"CODCAUSALE", QT_TR_NOOP("Cod. Causale")},
        {"DTAVALUTA", QT_TR_NOOP("Data Valuta")},    {"DTAIMPORT", QT_TR_NOOP("Data Importazione")},
        {"DTAPAGINC", QT_TR_NOOP("Data Pag./Inc.")}, {"IMPORTO", QT_TR_NOOP("Importo")},
        {"DESPAGINC", QT_TR_NOOP("Tipo Incasso")},   {"CODSOGG", QT_TR_NOOP("Cod. Soggetto")},
        {"DENOMINAZIONETES", QT_TR_NOOP("Denominazione Tesoriere")}, {"IDCREDDEB", QT_TR_NOOP("Cod. Debitore")},
        {"DENOMINAZIONE", QT_TR_NOOP("Debitore")},   {"AGGANC", QT_TR_NOOP("Importo Agganciato")},
        {"NOTE", QT_TR_NOOP("Note")},                {"NUMTRAC", QT_TR_NOOP("N. Tracciato")},
        {"NOMESUP", QT_TR_NOOP("Nome File")},        {"DTACREAZTRAC", QT_TR_NOOP("Data Tracciato")}};
    int r = 0;
    for (const auto& [field, caption] : fields) {
        g0->addWidget(TrCaption(new QLabel(p0), caption, tr), r / 2, (r % 2) * 2);
        auto* v = new QLabel(p0);
        v->setObjectName(L("Lbl") + L(field));
        // Lets the user select and copy a value although it is shown in a label.
        v->setTextInteractionFlags(Qt::TextSelectableByMouse);
        g0->addWidget(v, r / 2, (r % 2) * 2 + 1);
        Campi.insert(L(field), v);
        ++r;
    }
    LblContabilizzato = Named(TrCaption(new QLabel(p0), QT_TR_NOOP("CONTABILIZZATO"), tr), "LblContabilizzato");
    LblContabilizzato->setStyleSheet(L("color: #a00000; font-weight: bold;"));
    g0->addWidget(LblContabilizzato, r / 2 + 1, 0, 1, 4);
    g0->setRowStretch(r / 2 + 2, 1);

    // 1: chapters
    QWidget* p1 = page("TSCapitoli", QT_TR_NOOP("Capitoli"));
    auto* l1 = new QVBoxLayout(p1);
    grid(PageCapitoli, p1, l1, m_data->DSPEGRilevRegol, {L("CAP"), L("ART"), L("UEB"), L("IMPORTO"), L("OGGETTO")});
    // When the general data module is absent the frame is still created, with a null session and
    // procedure object.
    FramCapArt1 = Named(new budget::TFramCapArt(g ? g->Session() : nullptr, g ? g->Proc() : nullptr, p1), "FramCapArt1");
    l1->addWidget(FramCapArt1);
    // This layout has no parent until addLayout below. The widgets put in it are created with p1
    // as their parent, so the page owns them from the start.
    auto* g1 = new QGridLayout;
    linkBlock(PageCapitoli, p1, g1, 0);
    l1->addLayout(g1);
    l1->addStretch(1);

    // 2: assessments
    QWidget* p2 = page("TSAccertamenti", QT_TR_NOOP("Accertamenti"));
    auto* l2 = new QVBoxLayout(p2);
    grid(PageAccertamenti, p2, l2, m_data->DSAccRilevRegol, {L("ESER"), L("NUMACC"), L("DTAACC"), L("IMPORTO"), L("OGGETTO")});
    auto* g2 = new QGridLayout;
    LblNumAcc = LookUpLink(p2, "LblNumAcc", QT_TR_NOOP("Num. Acc."), tr);
    g2->addWidget(LblNumAcc, 0, 0);
    LblAccNum = Named(new QLabel(p2), "LblAccNum");
    g2->addWidget(LblAccNum, 0, 1);
    LblAccEser = Named(new QLabel(p2), "LblAccEser");
    g2->addWidget(LblAccEser, 0, 2);
    LblAccData = Named(new QLabel(p2), "LblAccData");
    g2->addWidget(LblAccData, 0, 3);
    BtnEliminaSel = Named(TrCaption(new QPushButton(p2), QT_TR_NOOP("Elimina selezione"), tr), "BtnEliminaSel");
    BtnEliminaSel->setAutoDefault(false);
    // Column 4 lies outside the four columns that linkBlock fills below, so the button does not
    // squeeze the edits.
    g2->addWidget(BtnEliminaSel, 0, 4);
    LblAccImpIni = Named(new QLabel(p2), "LblAccImpIni");
    g2->addWidget(LblAccImpIni, 1, 1);
    LblAccDes = Named(new QLabel(p2), "LblAccDes");
    g2->addWidget(LblAccDes, 1, 2, 1, 3);
    EdtIdAcc = Named(new controls::TCVEdit(p2), "EdtIdAcc");
    // Carries the id of the assessment and is not meant to be seen. It is in no layout, so if made
    // visible it would appear at the page's top left corner, over the other widgets.
    EdtIdAcc->setVisible(false);
    // Starts at row 2 because rows 0 and 1 of the same grid already show the chosen assessment.
    linkBlock(PageAccertamenti, p2, g2, 2);
    l2->addLayout(g2);
    l2->addStretch(1);

    // 3: assessment details
    QWidget* p3 = page("TSDettAcc", QT_TR_NOOP("Dettaglio Accertamento"));
    auto* l3 = new QVBoxLayout(p3);
    auto* row3 = new QHBoxLayout;
    RGTipo = Named(new controls::TCVRadioGroup(p3), "RGTipo");
    RGTipo->SetColumns(3);
    row3->addWidget(RGTipo, 1);
    row3->addWidget(TrCaption(new QLabel(p3), QT_TR_NOOP("Esercizio"), tr));
    EdtEserDett = Named(new controls::TCVEdit(p3), "EdtEserDett");
    EdtEserDett->SetEditMask(L("9999"));
    row3->addWidget(EdtEserDett);
    row3->addWidget(TrCaption(new QLabel(p3), QT_TR_NOOP("N. Acc."), tr));
    EdtNumAccDett = Named(new controls::TCVEdit(p3), "EdtNumAccDett");
    EdtNumAccDett->SetEditMask(L("999999999"));
    row3->addWidget(EdtNumAccDett);
    BtnApplicaRicercaDett = Named(TrCaption(new QPushButton(p3), QT_TR_NOOP("Applica Ricerca"), tr), "BtnApplicaRicercaDett");
    BtnApplicaRicercaDett->setAutoDefault(false);
    row3->addWidget(BtnApplicaRicercaDett);
    l3->addLayout(row3);
    grid(PageDettAcc, p3, l3, m_data->DSDettAccRilevRegol,
         {L("ESER"), L("NUMACC"), L("NUMDETTACC"), L("DENOMINAZIONE"), L("OGGETTO"), L("DISPREVFIN"), L("IMPORTO")});
    auto* g3 = new QGridLayout;
    g3->addWidget(TrCaption(new QLabel(p3), QT_TR_NOOP("Importo collegato"), tr), 0, 0);
    // This page is built by hand, since it has no subject or cost centre. Oggetto, Cdc and
    // CdcCombo of its entry stay null, so code that goes through Edits by page has to test them
    // before use.
    Edits[PageDettAcc].Importo = Named(new controls::TCVCurrencyEdit(p3), "EdtImporto3");
    g3->addWidget(Edits[PageDettAcc].Importo, 0, 1);
    Edits[PageDettAcc].LblCodGest = LookUpLink(p3, "LblCodGest3", QT_TR_NOOP("Cod. Gest."), tr);
    Edits[PageDettAcc].CodGest = Named(new QLabel(p3), "EdtCodGest3");
    g3->addWidget(Edits[PageDettAcc].LblCodGest, 1, 0);
    g3->addWidget(Edits[PageDettAcc].CodGest, 1, 1, 1, 3);
    Edits[PageDettAcc].LblDest = LookUpLink(p3, "LblDest3", QT_TR_NOOP("Dest./Imp.Dest."), tr);
    Edits[PageDettAcc].Dest = Named(new QLabel(p3), "EdtDest3");
    g3->addWidget(Edits[PageDettAcc].LblDest, 2, 0);
    g3->addWidget(Edits[PageDettAcc].Dest, 2, 1, 1, 3);
    // Linking and unlinking a detail have their own buttons on this page, beside the general
    // Conferma and Cancella of the command pane.
    BtnCollega = Named(TrCaption(new QPushButton(p3), QT_TR_NOOP("COLLEGA"), tr), "BtnCollega");
    BtnScollega = Named(TrCaption(new QPushButton(p3), QT_TR_NOOP("SCOLLEGA"), tr), "BtnScollega");
    for (QPushButton* b : {BtnCollega, BtnScollega})
        b->setAutoDefault(false);
    g3->addWidget(BtnCollega, 3, 1);
    g3->addWidget(BtnScollega, 3, 2);
    l3->addLayout(g3);
    l3->addStretch(1);

    // 4: the manual line
    QWidget* p4 = page("TSIncassoMan", QT_TR_NOOP("Incasso Manuale"));
    auto* g4 = new QGridLayout(p4);
    g4->addWidget(TrCaption(new QLabel(p4), QT_TR_NOOP("Oggetto"), tr), 0, 0);
    // Only the subject and the amount exist for the manual line; the other widgets of this entry,
    // the code and destination buttons included, stay null.
    Edits[PageIncassoMan].Oggetto = Named(new controls::TCVMemo(p4), "MemOggetto4");
    Edits[PageIncassoMan].Oggetto->SetMultiLanguage(true);
    g4->addWidget(Edits[PageIncassoMan].Oggetto, 0, 1);
    g4->addWidget(TrCaption(new QLabel(p4), QT_TR_NOOP("Importo"), tr), 1, 0);
    Edits[PageIncassoMan].Importo = Named(new controls::TCVCurrencyEdit(p4), "EdtImporto4");
    g4->addWidget(Edits[PageIncassoMan].Importo, 1, 1);
    g4->setRowStretch(2, 1);

    // 5: invoices
    QWidget* p5 = page("TSFatture", QT_TR_NOOP("Fatture"));
    auto* l5 = new QVBoxLayout(p5);
    grid(PageFatture, p5, l5, m_data->DSFattRilevRegol, {L("NUMFAT"), L("DTAFAT"), L("DESSEZ"), L("IMPFATT"), L("IMPORTO")});
    auto* g5 = new QGridLayout;
    LblFattura = LookUpLink(p5, "LblFattura", QT_TR_NOOP("Fattura n°"), tr);
    g5->addWidget(LblFattura, 0, 0);
    EdtNumFat = Named(new controls::TCVEdit(p5), "EdtNumFat");
    g5->addWidget(EdtNumFat, 0, 1);
    LblDtaFat = Named(new QLabel(p5), "LblDtaFat");
    g5->addWidget(LblDtaFat, 0, 2);
    LblDesSez = Named(new QLabel(p5), "LblDesSez");
    g5->addWidget(LblDesSez, 0, 3);
    EdtIdFatt = Named(new controls::TCVEdit(p5), "EdtIdFatt");
    // Hidden and outside the layouts, like EdtIdAcc on the assessment page: it holds the id of the
    // invoice, while EdtNumFat shows the number.
    EdtIdFatt->setVisible(false);
    g5->addWidget(TrCaption(new QLabel(p5), QT_TR_NOOP("Importo Fattura"), tr), 1, 0);
    EdtImpFatt = Named(new controls::TCVCurrencyEdit(p5), "EdtImpFatt");
    // The invoice's total and the amount still to be paid are for information. The amount to tie
    // to the receipt is typed in the Importo edit that linkBlock creates lower down.
    EdtImpFatt->setReadOnly(true);
    g5->addWidget(EdtImpFatt, 1, 1);
    g5->addWidget(TrCaption(new QLabel(p5), QT_TR_NOOP("Da Pagare"), tr), 1, 2);
    EdtDaPagare = Named(new controls::TCVCurrencyEdit(p5), "EdtDaPagare");
    EdtDaPagare->setReadOnly(true);
    g5->addWidget(EdtDaPagare, 1, 3);
    l5->addLayout(g5);
    // A frame separate from FramCapArt1, so that the chapter chosen for an invoice does not
    // disturb the one on the chapter page.
    FramCapArt5 = Named(new budget::TFramCapArt(g ? g->Session() : nullptr, g ? g->Proc() : nullptr, p5), "FramCapArt5");
    l5->addWidget(FramCapArt5);
    // A second grid layout is needed because the chapter frame stands between the invoice's fields
    // and the link edits; its rows therefore start again from 0.
    auto* g5b = new QGridLayout;
    linkBlock(PageFatture, p5, g5b, 0);
    l5->addLayout(g5b);
    l5->addStretch(1);

    // 6: the orders generated from the receipt
    QWidget* p6 = page("TSRevCollegate", QT_TR_NOOP("Reversali Collegate"));
    auto* l6 = new QVBoxLayout(p6);
    // The same pointer is also in Edits[PageRevCollegate].Grid, the only member of that entry that
    // is set. There are no edits here and no stretch, so the grid can fill the page.
    GridRevCollegate = grid(PageRevCollegate, p6, l6, m_data->DSGenRev,
                            {L("ESER"), L("NUMREV"), L("DTAREV"), L("OGGETTO"), L("IMPORTO"), L("DESCDR"), L("DESRESP"), L("DENOMINAZIONE")});
    // Removes the limit of 150 set inside the grid lambda, so it has to follow that call.
    GridRevCollegate->setMaximumHeight(QWIDGETSIZE_MAX);
}

} // namespace corvan::revenue
