// The forecast preparation form: its open procedure and its layout (the year and legislation, the
// services, the amount panels, the eleven pages with their grids and searches, the commands).

#include "budget/preparation/FrmPredBilPrev.h"

#include "budget/structure/DMPEG.h"
#include "budget/structure/DMTabBase.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/DataSetModel.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/table/RightsPanel.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

namespace corvan::budget {

namespace {

// Decodes the literal as UTF-8 whatever the system locale is. It serves the fixed strings of the
// form, such as object names, field names and stored values, which must stay the same in each
// language and so do not go through tr.
QString L(const char* s) { return QString::fromUtf8(s); }

// Returns the pointer it was given, still with its concrete type, so a widget can be created,
// named and stored in its member in one expression without a cast. The pointer is dereferenced
// unchecked and must not be null.
template <class T>
T* Named(T* w, const char* name)
{
    w->setObjectName(L(name));
    return w;
}

// Each entry of `shown` is one string with tabs between its parts: field name, number, title, as
// in "CODSER\t4\tCod.". `key` names the field that identifies the chosen row, which need not be
// the first one listed. A null source is passed on as it is. The minimum width of 220 suits
// descriptions; the year combos lower it to 90 after the call.
controls::TCVDBLookupCombo* Combo(QWidget* parent, const char* name, TDataSource* source, const char* key, const QStringList& shown)
{
    auto* c = Named(new controls::TCVDBLookupCombo(parent), name);
    c->SetLookupTable(source);
    c->SetLookupField(L(key));
    c->SetSelected(shown);
    c->setMinimumWidth(220);
    return c;
}

// The width is an upper limit, not a fixed size: it keeps the short code field from taking the
// room that the layout should leave to the lookup beside it.
controls::TCVEdit* CodeEdit(QWidget* parent, const char* name, int width = 90)
{
    auto* e = Named(new controls::TCVEdit(parent), name);
    e->setMaximumWidth(width);
    return e;
}

// Gives the amounts a common format of two decimals. The percentage edit of the doubtful-debt page
// is made here too and then adjusted, so a change of these defaults reaches that field as well.
controls::TCVCurrencyEdit* AmountEdit(QWidget* parent, const char* name)
{
    auto* e = Named(new controls::TCVCurrencyEdit(parent), name);
    e->SetDecimals(2);
    e->setMinimumWidth(150);
    return e;
}

// The label starts empty and its text is filled in later. Mouse selection is switched on because a
// plain QLabel does not let the user select and copy the code or description it shows.
QLabel* ValueLabel(QWidget* parent, const char* name)
{
    auto* l = Named(new QLabel(parent), name);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

QWidget* Panel(QWidget* parent, const char* name)
{
    return Named(new QWidget(parent), name);
}

} // namespace

// --- open procedure ----------------------------------------------------------------------------------

void TFormPredBilPrev::ShowForm(const QString& caption, const QString& user, const QString& rights)
{
    TDMTabBase* tabBase = TDMTabBase::Acquire();
    // Balances Acquire on each way out of the function. Locals are destroyed in reverse order, so
    // with this guard declared before the two smart pointers, the form goes first, then its
    // module, and the shared tables are released last. Moving the guard below them would release
    // the tables while the form still holds a pointer to them.
    struct Release {
        ~Release() { TDMTabBase::Release(); }
    } release;
    // the form goes before the module it is bound to, also on an exception
    auto peg = std::make_unique<TDMPEG>();
    auto form = std::make_unique<TFormPredBilPrev>(peg.get(), tabBase);
    // Setup comes after the constructor because it passes on the status bar built there, and
    // before exec, which blocks until the dialog is closed. Nothing set after exec would be seen
    // by the user.
    form->Setup(caption, user, rights);
    form->setWindowState(Qt::WindowMaximized);
    form->exec();
}

// The form borrows both modules and does not own them, so the caller must keep them alive longer
// than the form. The pointers are stored before the body runs, which matters because the layout
// code reads the data sources of m_peg while it creates grids and combos.
TFormPredBilPrev::TFormPredBilPrev(TDMPEG* peg, TDMTabBase* tabBase, QWidget* parent)
    : TRowCorrectionForm("FormPredBilPrev", &BudgetProc, QStringLiteral("pkContPeg"), parent), m_peg(peg), m_tabBase(tabBase)
{
    // The order of these calls matters. setGridColumns searches the form for grids that already
    // exist, and retranslateUi writes to the radio groups, the tabs and the status bar, so both
    // need the finished layout. At this point no caption has been handed over yet, so the window
    // starts with its default title.
    buildUi();
    setGridColumns();
    connectCommands();
    connectSearches();
    retranslateUi();
    forms::ApplySessionLanguage(this);
}

// The call sits in the destructor body, so it runs while the members of this class still exist.
// Child widgets left to the QObject destructor would be deleted only after those members are gone.
TFormPredBilPrev::~TFormPredBilPrev() { deleteWidgets(); }

void TFormPredBilPrev::Setup(const QString& caption, const QString& user, const QString& rights)
{
    setupState(tr("Predisposizione Bilancio"), caption, user, rights, StatusBar);
    // The number of forecast years is settled before the pages and the mode are set up, so both
    // calls below find the flag with its final value.
    FiveYears = SpecialStatute();
    ImpostaPagine();
    ImpostaModo(L("RICERCA"));
}

// --- layout ----------------------------------------------------------------------------------------------

void TFormPredBilPrev::buildUi()
{
    auto* root = new QVBoxLayout(this);
    // A QDialog has no menu bar area of its own as a QMainWindow has; the layout takes the menu
    // and keeps it above its other items.
    root->setMenuBar(buildCommandMenu());

    root->addWidget(buildToolRow());
    root->addWidget(buildTop());
    auto* middle = new QHBoxLayout;
    auto* work = new QVBoxLayout;
    work->addWidget(buildAmountPanels());
    // The tab widget must exist before buildPages, which uses it as the parent of the sheets and
    // adds the tabs to it. The stretch of 1 below gives the pages the spare height, while the
    // amount panels above keep the height they need.
    PageControl = Named(new QTabWidget(this), "PageControl");
    buildPages();
    work->addWidget(PageControl, 1);
    middle->addLayout(work, 1);
    // The five action pointers are read at this moment, so they must be set before the side bar is
    // built; a pointer assigned later would not reach the list.
    middle->addWidget(buildSideBar({TrovaAct, InserisciAct, ModificaAct, AbbandonaAct, ConfermaAct}, "BtnEsci"));
    root->addLayout(middle, 1);

    // The panels are addressed by position afterwards: retranslateUi writes the user text into
    // Panel(1), which is "Utente" because "Diritti" was added first as number 0. A new panel
    // inserted ahead of it would shift that text into the wrong place.
    StatusBar = Named(new controls::TCVStatusBar(this), "StatusBar");
    StatusBar->AddPanel(L("Diritti"), 160);
    StatusBar->AddPanel(L("Utente"), 200);
    StatusBar->AddPanel(L("Modo"), 100);
    StatusBar->AddPanel(L("Hint"));
    root->addWidget(StatusBar);
}

QWidget* TFormPredBilPrev::buildTop()
{
    auto* top = Panel(this, "PnlTop");
    auto* row = new QHBoxLayout(top);
    row->setContentsMargins(0, 0, 0, 0);
    PnlAnno = Panel(top, "PnlAnno");
    auto* year = new QHBoxLayout(PnlAnno);
    year->setContentsMargins(0, 0, 0, 0);
    // QT_TR_NOOP leaves the text untranslated and marks it for extraction. The tr function of this
    // class is passed along with it so that the lookup happens in the context under which the text
    // was extracted; retranslateUi goes over the captions again later.
    year->addWidget(TrCaption(new QLabel(PnlAnno), QT_TR_NOOP("Anno"), tr));
    EdtAnno = Combo(PnlAnno, "EdtAnno", m_peg->DSEserPeg, "ESER", {L("ESER\t6\tAnno")});
    EdtAnno->setMinimumWidth(90);
    year->addWidget(EdtAnno);
    RGDL = Named(new controls::TCVRadioGroup(PnlAnno), "RGDL");
    RGDL->SetColumns(2);
    // The values match the captions by position, and the captions come from retranslateUi: item 0,
    // "D.L. 194/1996", stands for "1" and item 1, "D.lgs. 118/2011", for "2". Reordering one list
    // without the other would silently swap the two legislations.
    RGDL->Values = {L("1"), L("2")};
    year->addWidget(RGDL);
    row->addWidget(PnlAnno);
    row->addStretch(1);

    PnlFunzioni = Named(new QGroupBox(top), "PnlFunzioni");
    TrCaption(PnlFunzioni, QT_TR_NOOP("Funzioni Speciali"), tr);
    auto* services = new QHBoxLayout(PnlFunzioni);
    BtnAggionaUEB = Named(TrCaption(new QPushButton(PnlFunzioni), QT_TR_NOOP("Aggiorna UEB"), tr), "BtnAggionaUEB");
    // A second TrCaption on the same button, with the ToolTip role, sets its hint. Text and hint
    // are separate source strings here, even where they differ only in capitals.
    TrCaption(BtnAggionaUEB, QT_TR_NOOP("Aggiorna Ueb"), tr, CaptionRole::ToolTip);
    BtnAggiornaStampa = Named(TrCaption(new QPushButton(PnlFunzioni), QT_TR_NOOP("Aggiorna Stampa"), tr), "BtnAggiornaStampa");
    TrCaption(BtnAggiornaStampa, QT_TR_NOOP("Aggiona dati per la stampa"), tr, CaptionRole::ToolTip);
    BtnAggSpeseServizi = Named(TrCaption(new QPushButton(PnlFunzioni), QT_TR_NOOP("   Aggiorna   Spese per Servizi"), tr), "BtnAggSpeseServizi");
    TrCaption(BtnAggSpeseServizi, QT_TR_NOOP("Aggiona spese per servizi"), tr, CaptionRole::ToolTip);
    BtnCreaEndofunzionali =
        Named(TrCaption(new QPushButton(PnlFunzioni), QT_TR_NOOP("Crea Programmi Endofunzionali"), tr), "BtnCreaEndofunzionali");
    // Push buttons inside a QDialog are auto-default, so Enter pressed in an edit could trigger
    // one of them. Switching this off means that these services start only when the user chooses
    // the button itself.
    for (QPushButton* b : {BtnAggionaUEB, BtnAggiornaStampa, BtnAggSpeseServizi, BtnCreaEndofunzionali}) {
        b->setAutoDefault(false);
        services->addWidget(b);
    }
    row->addWidget(PnlFunzioni);
    return top;
}

// Builds one panel of edits per page and stacks them in a single column, indexed by the same page
// number as the sheets. The first three pages are laid out by hand because their captions have two
// lines and may carry a year; the others go through the `panel` helper.
QWidget* TFormPredBilPrev::buildAmountPanels()
{
    auto* area = Panel(this, "PnlImporti");
    auto* stack = new QVBoxLayout(area);
    stack->setContentsMargins(0, 0, 0, 0);
    // one row of captioned edits per panel; `edits` pairs a caption with its edit
    auto panel = [&](int page, const char* name, std::initializer_list<std::pair<const char*, QWidget*>> edits) {
        // The helper fills a widget that is already in the array and does not create it, so the
        // loop that allocates the panels has to run before the first call.
        QWidget* p = AmountPanels[page];
        p->setObjectName(L(name));
        auto* grid = new QGridLayout(p);
        grid->setContentsMargins(4, 2, 4, 2);
        int column = 0;
        for (const auto& [caption, edit] : edits) {
            // Row 0 holds the captions and row 1 the edits. The column advances only after the
            // edit is placed, so both land in the same column. A null caption leaves the cell
            // above empty, which the mission block of the tied-fund page uses because it has its
            // own captions inside.
            if (caption)
                grid->addWidget(TrCaption(new QLabel(p), caption, tr), 0, column);
            grid->addWidget(edit, 1, column++);
        }
        // After the loop `column` is the number of edits, hence the index of the first unused
        // column. With two edits, in columns 0 and 1, the stretch goes to the empty column 2 and
        // the edits stay packed to the left.
        grid->setColumnStretch(column, 1);
        stack->addWidget(p);
    };
    // The loop variable is a reference to the pointer, so the assignment fills the array itself; a
    // plain copy would leave the entries unset. The parent is the area, which makes the panels its
    // children even before they enter the stack.
    for (QWidget*& p : AmountPanels)
        p = new QWidget(area);

    QWidget* p = AmountPanels[PgBilancio];
    // Builds the two-line caption over the closed-year amount. The second argument is where the
    // new year label is to be stored; with null, only the fixed words are shown. The budget page
    // passes the address of its member, the service and programme pages pass null.
    auto closedYear = [this](QWidget* parent, QLabel** year) {
        auto* box = new QWidget(parent);
        auto* v = new QVBoxLayout(box);
        v->setContentsMargins(0, 0, 0, 0);
        v->addWidget(TrCaption(new QLabel(box), QT_TR_NOOP("Acc.\\Imp."), tr));
        auto* line = new QHBoxLayout;
        line->addWidget(TrCaption(new QLabel(box), QT_TR_NOOP("Esercizio Chiuso"), tr));
        if (year) {
            *year = ValueLabel(box, "LblAnnoChiuso");
            line->addWidget(*year);
        }
        v->addLayout(line);
        return box;
    };
    // The counterpart for the year in progress, with the same rule for the optional year label.
    auto currentYear = [this](QWidget* parent, QLabel** year) {
        auto* box = new QWidget(parent);
        auto* v = new QVBoxLayout(box);
        v->setContentsMargins(0, 0, 0, 0);
        v->addWidget(TrCaption(new QLabel(box), QT_TR_NOOP("Assestato"), tr));
        auto* line = new QHBoxLayout;
        line->addWidget(TrCaption(new QLabel(box), QT_TR_NOOP("Esercizio in Corso"), tr));
        if (year) {
            *year = ValueLabel(box, "LblAnnoCorso");
            line->addWidget(*year);
        }
        v->addLayout(line);
        return box;
    };
    {
        auto* grid = new QGridLayout(p);
        grid->setContentsMargins(4, 2, 4, 2);
        p->setObjectName(L("PnlImportiBilancio"));
        EdtChiuso = AmountEdit(p, "EdtChiuso");
        EdtCorso = AmountEdit(p, "EdtCorso");
        CBIva = Named(TrCaption(new QCheckBox(p), QT_TR_NOOP("Codice di bilancio \nrilevante ai fini Iva"), tr), "CBIva");
        grid->addWidget(closedYear(p, &LblAnnoChiuso), 0, 0);
        grid->addWidget(EdtChiuso, 1, 0);
        grid->addWidget(currentYear(p, &LblAnnoCorso), 0, 1);
        grid->addWidget(EdtCorso, 1, 1);
        grid->addWidget(CBIva, 1, 2);
        // Columns 0 and 1 hold the two amounts and column 2 the VAT check box, so the spare width
        // goes to column 3.
        grid->setColumnStretch(3, 1);
        stack->addWidget(p);
    }
    // The service and programme panels differ only in names and members, so one body serves both.
    // The tuples carry the addresses of the member pointers: the bindings are copies, but writing
    // through them still sets the form's own members. Both tuples must have the same type to share
    // the list.
    for (auto [page, name, chiuso, corso, nameChiuso, nameCorso] :
         {std::tuple{PgServizi, "PnlImportiServizi", &EdtImpChiusoServ, &EdtImpCorsoServ, "EdtImpChiusoServ", "EdtImpCorsoServ"},
          std::tuple{PgProgrammi, "PnlImportiSpese", &EdtImpChiuso, &EdtImpCorso, "EdtImpChiuso", "EdtImpCorso"}}) {
        p = AmountPanels[page];
        p->setObjectName(L(name));
        auto* grid = new QGridLayout(p);
        grid->setContentsMargins(4, 2, 4, 2);
        *chiuso = AmountEdit(p, nameChiuso);
        *corso = AmountEdit(p, nameCorso);
        grid->addWidget(closedYear(p, nullptr), 0, 0);
        grid->addWidget(*chiuso, 1, 0);
        grid->addWidget(currentYear(p, nullptr), 0, 1);
        grid->addWidget(*corso, 1, 1);
        grid->setColumnStretch(2, 1);
        stack->addWidget(p);
    }
    // `p` is pointed at the next panel before its edits are created, because they take it as their
    // parent. The same two steps repeat for the panels below, so a new panel must set `p` first or
    // its edits would be born in the previous one.
    p = AmountPanels[PgBil118];
    EdtRes = AmountEdit(p, "EdtRes");
    EdtAssest = AmountEdit(p, "EdtAssest");
    panel(PgBil118, "PnlBil118", {{QT_TR_NOOP("Residui Presunti"), EdtRes}, {QT_TR_NOOP("Previsione Definitiva"), EdtAssest}});

    p = AmountPanels[PgFPV];
    LblCodMisFPV = ValueLabel(p, "LblCodMisFPV");
    LblDesMisFPV = ValueLabel(p, "LblDesMisFPV");
    LblCodProgrFPV = ValueLabel(p, "LblCodProgrFPV");
    LblDesProgrFPV = ValueLabel(p, "LblDesProgrFPV");
    // Puts mission and programme, one under the other, into a single widget that the helper can
    // treat as one more edit. These are labels, so the user sees which row the amounts belong to
    // but does not change it here.
    auto* mission = new QWidget(p);
    {
        auto* g = new QGridLayout(mission);
        g->setContentsMargins(0, 0, 0, 0);
        g->addWidget(TrCaption(new QLabel(mission), QT_TR_NOOP("Missione"), tr), 0, 0);
        g->addWidget(LblCodMisFPV, 0, 1);
        g->addWidget(LblDesMisFPV, 0, 2);
        g->addWidget(TrCaption(new QLabel(mission), QT_TR_NOOP("Programma"), tr), 1, 0);
        g->addWidget(LblCodProgrFPV, 1, 1);
        g->addWidget(LblDesProgrFPV, 1, 2);
    }
    // The grid of this page shows eight amounts, A to H; only D, E and F have an edit. The
    // captions (d), (e) and (f) repeat the letters of the column titles, so the two should be
    // changed together.
    EdtFPVColD = AmountEdit(p, "EdtFPVColD");
    EdtFPVColE = AmountEdit(p, "EdtFPVColE");
    EdtFPVColF = AmountEdit(p, "EdtFPVColF");
    panel(PgFPV, "PnlImportiFPV",
          {{nullptr, mission}, {QT_TR_NOOP("Importo (d)"), EdtFPVColD}, {QT_TR_NOOP("Importo (e)"), EdtFPVColE}, {QT_TR_NOOP("Importo (f)"), EdtFPVColF}});

    p = AmountPanels[PgFunDel];
    EdtResFDel = AmountEdit(p, "EdtResFDel");
    EdtAssestFDel = AmountEdit(p, "EdtAssestFDel");
    panel(PgFunDel, "PnlBil118FDel", {{QT_TR_NOOP("Residui Presunti"), EdtResFDel}, {QT_TR_NOOP("Previsione Definitiva"), EdtAssestFDel}});
    p = AmountPanels[PgFondi];
    EdtResFondi = AmountEdit(p, "EdtResFondi");
    EdtAssestFondi = AmountEdit(p, "EdtAssestFondi");
    panel(PgFondi, "PnlBil118Fondi", {{QT_TR_NOOP("Residui Presunti"), EdtResFondi}, {QT_TR_NOOP("Previsione Definitiva"), EdtAssestFondi}});

    p = AmountPanels[PgFSC];
    EdtStanziniFSC = AmountEdit(p, "EdtStanziniFSC");
    EdtFondoObb = AmountEdit(p, "EdtFondoObb");
    EdtFondoEff = AmountEdit(p, "EdtFondoEff");
    EdtPercAcc = AmountEdit(p, "EdtPercAcc");
    // This value is a percentage held in an amount edit: the currency symbol is hidden and the
    // maximum set to 100. No minimum is set here.
    EdtPercAcc->SetShowSymbol(false);
    EdtPercAcc->SetMaxValue(100);
    panel(PgFSC, "PnlFSC",
          {{QT_TR_NOOP("Stanziamenti"), EdtStanziniFSC},
           {QT_TR_NOOP("Accantonamento Obbl. al Fondo"), EdtFondoObb},
           {QT_TR_NOOP("Accantonamento Effet. al Fondo"), EdtFondoEff},
           {QT_TR_NOOP("% di stanziamento accantonato al fondo"), EdtPercAcc}});

    p = AmountPanels[PgEqBil];
    EdtPrev1 = AmountEdit(p, "EdtPrev1");
    EdtPrev2 = AmountEdit(p, "EdtPrev2");
    EdtPrev3 = AmountEdit(p, "EdtPrev3");
    // These captions are the same as the titles that setGridColumns gives to PREV1, PREV2 and
    // PREV3 for this page's grid, so an edit can be matched to its column by its wording.
    panel(PgEqBil, "PnlImportiEqBil",
          {{QT_TR_NOOP("Competenza Bil. 1° Anno"), EdtPrev1}, {QT_TR_NOOP("Competenza Bil. 2° Anno"), EdtPrev2},
           {QT_TR_NOOP("Competenza Bil. 3° Anno"), EdtPrev3}});
    p = AmountPanels[PgLimDeb];
    EdtImportoDebLim = AmountEdit(p, "EdtImportoDebLim");
    panel(PgLimDeb, "PnlImportiLimDeb", {{QT_TR_NOOP("Importo di indebitamento"), EdtImportoDebLim}});
    p = AmountPanels[PgRisAmmPres];
    EdtImportoRisAmmPres = AmountEdit(p, "EdtImportoRisAmmPres");
    panel(PgRisAmmPres, "PImportiRisAmmPres", {{QT_TR_NOOP("Importo"), EdtImportoRisAmmPres}});
    return area;
}

// The parent must lie inside the form, because setGridColumns finds the grids by searching the
// form's descendants. A click selects one whole record, not a cell. With the custom policy a right
// click shows no menu by itself: the grid emits a signal, and a handler has to open the menu.
controls::TCVwwDBGrid* TFormPredBilPrev::newGrid(QWidget* parent, const char* name, TDataSource* source, const QStringList& columns)
{
    auto* g = Named(new controls::TCVwwDBGrid(parent), name);
    g->SetDataSource(source);
    g->SetColumns(columns);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setContextMenuPolicy(Qt::CustomContextMenu);
    return g;
}

// Creates the eleven sheets in page order, each with its search row if it has one, its grid or
// grids and the labels below. The small helpers defined first keep the pages alike; they hand
// widgets back through the addresses of the form's members.
void TFormPredBilPrev::buildPages()
{
    auto sheet = [this](int page, const char* name) {
        Sheets[page] = Named(new QWidget(PageControl), name);
        // addTab appends, so the tab index is simply the order of these calls. It has to equal the
        // page number, because retranslateUi sets the tab titles by that number; building two
        // pages in swapped order would give each the other's title. The title is left empty here
        // for that reason.
        PageControl->addTab(Sheets[page], QString());
        auto* v = new QVBoxLayout(Sheets[page]);
        v->setContentsMargins(2, 2, 2, 2);
        return v;
    };
    // Returns the row together with its layout, so the caller can unpack both and add its fields.
    // The row is not yet part of the page: each caller adds it to the sheet's layout itself once
    // it is filled.
    auto searchRow = [](QWidget* parent, const char* name) {
        QWidget* p = Panel(parent, name);
        auto* h = new QHBoxLayout(p);
        h->setContentsMargins(0, 0, 0, 0);
        return std::pair{p, h};
    };
    auto caption = [this](QWidget* parent, const char* text, const char* name = nullptr) {
        auto* l = TrCaption(new QLabel(parent), text, tr);
        // Most captions need no object name. One is set for the labels that the form also keeps in
        // a member, and for the two explanatory texts of the doubtful-debt page.
        if (name)
            l->setObjectName(L(name));
        return l;
    };
    // code and description labels under a grid, in rows
    auto describe = [&](QWidget* parent, QVBoxLayout* v, std::initializer_list<std::tuple<const char*, QLabel**, const char*, QLabel**, const char*>> rows) {
        auto* g = new QGridLayout;
        int r = 0;
        for (const auto& [text, code, codeName, des, desName] : rows) {
            g->addWidget(caption(parent, text), r, 0);
            // A row without a code leaves column 1 empty, so the description still goes to column
            // 2 and stays aligned. In that case the code name is null too and must not be used.
            // The row number advances with the description, the last widget of the row.
            if (code) {
                *code = ValueLabel(parent, codeName);
                g->addWidget(*code, r, 1);
            }
            *des = ValueLabel(parent, desName);
            g->addWidget(*des, r++, 2);
        }
        g->setColumnStretch(2, 1);
        v->addLayout(g);
    };
    auto levels = [&](QWidget* parent, QVBoxLayout* v, Levels& l, const char* prefix) {
        auto* g = new QGridLayout;
        // There are four levels, and their names are counted from 1: with the prefix "Lbl118" and
        // n = 0 they are Lbl118Livello1, Lbl118Codice1 and Lbl118Des1. The temporary byte array
        // behind the name lives until the end of the statement, long enough because the label
        // stores its own copy.
        for (int n = 0; n < 4; ++n) {
            l.caption[n] = ValueLabel(parent, QStringLiteral("%1Livello%2").arg(L(prefix)).arg(n + 1).toLatin1().constData());
            l.code[n] = ValueLabel(parent, QStringLiteral("%1Codice%2").arg(L(prefix)).arg(n + 1).toLatin1().constData());
            l.description[n] = ValueLabel(parent, QStringLiteral("%1Des%2").arg(L(prefix)).arg(n + 1).toLatin1().constData());
            g->addWidget(l.caption[n], n, 0);
            g->addWidget(l.code[n], n, 1);
            g->addWidget(l.description[n], n, 2);
        }
        g->setColumnStretch(2, 1);
        v->addLayout(g);
    };
    // These lists are the only difference between the two grids of a page that can show three or
    // five years. They are field names of the data sets, not captions; the titles are assigned in
    // setGridColumns.
    const QStringList years3{L("PREV1"), L("PREV2"), L("PREV3")}, years5{L("PREV1"), L("PREV2"), L("PREV3"), L("PREV4"), L("PREV5")};
    const QStringList imp3{L("IMP1"), L("IMP2"), L("IMP3")}, imp5{L("IMP1"), L("IMP2"), L("IMP3"), L("IMP4"), L("IMP5")};

    // 0: the budget by unit
    QVBoxLayout* v = sheet(PgBilancio, "TSBilancio");
    QWidget* s = Sheets[PgBilancio];
    {
        auto [p, h] = searchRow(s, "PnlRicerca");
        PnlRicerca = p;
        RGAppBil = Named(new controls::TCVRadioGroup(p), "RGAppBil");
        RGAppBil->SetColumns(2);
        // E and S belong, by position, to the captions "Entrate" and "Spese" that retranslateUi
        // supplies. The group on the harmonised page uses the same pair.
        RGAppBil->Values = {L("E"), L("S")};
        h->addWidget(RGAppBil);
        h->addWidget(caption(p, QT_TR_NOOP("U.E.B.")));
        EdtUEB = CodeEdit(p, "EdtUEB", 110);
        h->addWidget(EdtUEB);
        // The description is listed before the code, but the key is still UEB, so what the choice
        // identifies is the code, the same thing the edit beside it holds.
        LkpUeb = Combo(p, "LkpUeb", m_peg->DSUeb, "UEB", {L("DESUEB\t60\tDescrizione"), L("UEB\t10\tU.E.B.")});
        h->addWidget(LkpUeb, 1);
        v->addWidget(p);
    }
    const QStringList bil{L("UEB"), L("ESERCHIUSO"), L("ESERCORSO")};
    // Both grids are bound to the same data source and differ only in their year columns: three
    // fixed fields plus PREV1 to PREV3 in the first, plus PREV1 to PREV5 in the second. Both are
    // created for either kind of user, since the number of years is not known until Setup.
    DBGrid = newGrid(s, "DBGrid", m_peg->DsBilPrev, bil + years3);
    DBGridQ = newGrid(s, "DBGridQ", m_peg->DsBilPrev, bil + years5);
    v->addWidget(DBGrid, 1);
    v->addWidget(DBGridQ, 1);
    describe(s, v,
             {{QT_TR_NOOP("Titolo"), &LblCodTit, "LblCodTit", &LblTit, "LblTit"},
              {QT_TR_NOOP("Categoria/Funzione"), &LblCodCatFun, "LblCodCatFun", &LblCatFun, "LblCatFun"},
              {QT_TR_NOOP("Risorsa"), &LblCodRis, "LblCodRis", &LblRis, "LblRis"},
              {QT_TR_NOOP("Servizio"), &LblCodSer, "LblCodSer", &LblSer, "LblSer"},
              {QT_TR_NOOP("Intervento"), &LblCodInt, "LblCodInt", &LblInt, "LblInt"}});
    LblRilIva = Named(TrCaption(new QLabel(s), QT_TR_NOOP("RILEVANTE IVA"), tr), "LblRilIva");
    LblRilIva->setStyleSheet(L("color: red; font-weight: bold;"));
    v->addWidget(LblRilIva);

    // 1: expenditure by service
    v = sheet(PgServizi, "TSServizi");
    s = Sheets[PgServizi];
    {
        auto [p, h] = searchRow(s, "PnlRicercaServ");
        PnlRicercaServ = p;
        h->addWidget(caption(p, QT_TR_NOOP("Servizio")));
        EdtCodSer = CodeEdit(p, "EdtCodSer", 60);
        h->addWidget(EdtCodSer);
        LkpServizio = Combo(p, "LkpServizio", m_peg->DSServizi, "CODSER", {L("DESSER\t40\tServizio"), L("CODSER\t4\tCod.")});
        h->addWidget(LkpServizio);
        h->addWidget(caption(p, QT_TR_NOOP("Titolo")));
        EdtTitoloServ = CodeEdit(p, "EdtTitoloServ", 40);
        h->addWidget(EdtTitoloServ);
        LkpTitoloServ = Combo(p, "LkpTitoloServ", m_peg->DSTitoli, "CODTIT", {L("DESTIT\t40\tTitolo"), L("CODTIT\t4\tCod.")});
        h->addWidget(LkpTitoloServ);
        // This caption is stored in a member, unlike those of service and title beside it, so that
        // it can be reached after the page is built together with its edit and its lookup.
        LblInterventoServ = caption(p, QT_TR_NOOP("Intervento"), "LblInterventoServ");
        h->addWidget(LblInterventoServ);
        EdtInterventoServ = CodeEdit(p, "EdtInterventoServ", 50);
        h->addWidget(EdtInterventoServ);
        LkpInterventoServ =
            Combo(p, "LkpInterventoServ", m_peg->DSInterventi, "CODINT", {L("DESINT\t40\tIntervento"), L("CODINT\t4\tCod.")});
        h->addWidget(LkpInterventoServ);
        BtnRicercaBil = Named(TrCaption(new QPushButton(p), QT_TR_NOOP("Applica Ricerca"), tr), "BtnRicercaBil");
        BtnRicercaBil->setAutoDefault(false);
        h->addWidget(BtnRicercaBil);
        h->addStretch(1);
        v->addWidget(p);
    }
    // Seven columns shared by both service grids. With the amounts appended, the first has ten
    // columns and the multi-year one twelve, so a field added here appears in both.
    const QStringList serv{L("CODSER"), L("DESSER"), L("CODTIT"), L("CODINT"), L("DESTIPO"), L("IMPCHIUSO"), L("IMPCORSO")};
    DBGridServizi = newGrid(s, "DBGridServizi", m_peg->DSPrnSpeseServRiep, serv + imp3);
    DBGridServiziPlur = newGrid(s, "DBGridServiziPlur", m_peg->DSPrnSpeseServRiep, serv + imp5);
    v->addWidget(DBGridServizi, 1);
    v->addWidget(DBGridServiziPlur, 1);
    // On this page the codes are already grid columns, so the rows pass null for the code label
    // and show descriptions alone.
    describe(s, v,
             {{QT_TR_NOOP("Tipo"), nullptr, nullptr, &LblTipoServ, "LblTipoServ"},
              {QT_TR_NOOP("Servizio"), nullptr, nullptr, &LblServizio, "LblServizio"},
              {QT_TR_NOOP("Intervento"), nullptr, nullptr, &LblIntServ, "LblIntServ"},
              {QT_TR_NOOP("Titolo"), nullptr, nullptr, &LblTitServ, "LblTitServ"}});

    // 2: expenditure by programme
    v = sheet(PgProgrammi, "TSStampa");
    s = Sheets[PgProgrammi];
    {
        auto [p, h] = searchRow(s, "PnlRicercaPrn");
        PnlRicercaPrn = p;
        h->addWidget(caption(p, QT_TR_NOOP("Programma")));
        // Here the key is the programme's name itself, not its number, and it is also the single
        // column of the list. That is why no code edit stands beside this lookup.
        LkpProgramma = Combo(p, "LkpProgramma", m_peg->DSProgrammiIta, "NOMPGMITA", {L("NOMPGMITA\t50\tProgramma")});
        h->addWidget(LkpProgramma);
        h->addWidget(caption(p, QT_TR_NOOP("Titolo")));
        EdtTitolo = CodeEdit(p, "EdtTitolo", 40);
        h->addWidget(EdtTitolo);
        LkpTitolo = Combo(p, "LkpTitolo", m_peg->DSTitoli, "CODTIT", {L("DESTIT\t40\tTitolo"), L("CODTIT\t4\tCod.")});
        h->addWidget(LkpTitolo);
        LblIntervento = caption(p, QT_TR_NOOP("Intervento"), "LblIntervento");
        h->addWidget(LblIntervento);
        EdtIntervento = CodeEdit(p, "EdtIntervento", 50);
        h->addWidget(EdtIntervento);
        LkpIntervento = Combo(p, "LkpIntervento", m_peg->DSInterventi, "CODINT", {L("DESINT\t40\tIntervento"), L("CODINT\t4\tCod.")});
        h->addWidget(LkpIntervento);
        BtnRicercaPrn = Named(TrCaption(new QPushButton(p), QT_TR_NOOP("Applica Ricerca"), tr), "BtnRicercaPrn");
        BtnRicercaPrn->setAutoDefault(false);
        h->addWidget(BtnRicercaPrn);
        h->addStretch(1);
        v->addWidget(p);
    }
    const QStringList prg{L("NUMPGM"), L("NOMPGMITA"), L("CODTIT"), L("CODINT"), L("DESTIPO"), L("IMPCHIUSO"), L("IMPCORSO")};
    DBGridPrn = newGrid(s, "DBGridPrn", m_peg->DSPrnSpeseProgRiep, prg + imp3);
    DBGridPrnPlur = newGrid(s, "DBGridPrnPlur", m_peg->DSPrnSpeseProgRiep, prg + imp5);
    v->addWidget(DBGridPrn, 1);
    v->addWidget(DBGridPrnPlur, 1);
    describe(s, v,
             {{QT_TR_NOOP("Tipo"), nullptr, nullptr, &LblTipo, "LblTipo"},
              {QT_TR_NOOP("Programma"), nullptr, nullptr, &LblProg, "LblProg"},
              {QT_TR_NOOP("Intervento"), nullptr, nullptr, &LblIntPrn, "LblIntPrn"},
              {QT_TR_NOOP("Titolo"), nullptr, nullptr, &LblTitPrn, "LblTitPrn"}});

    // 3: the harmonised budget
    v = sheet(PgBil118, "TSBil118");
    s = Sheets[PgBil118];
    {
        auto [p, h] = searchRow(s, "PnlRicerca118");
        RGAppBil118 = Named(new controls::TCVRadioGroup(p), "RGAppBil118");
        RGAppBil118->SetColumns(2);
        RGAppBil118->Values = {L("E"), L("S")};
        h->addWidget(RGAppBil118);
        h->addWidget(caption(p, QT_TR_NOOP("UEB118")));
        EdtUEB118 = CodeEdit(p, "EdtUEB118", 140);
        h->addWidget(EdtUEB118);
        h->addStretch(1);
        v->addWidget(p);
    }
    const QStringList row118{L("UEB118"), L("DESNUMRIGA"), L("RESPRESUNTI"), L("ASSESTATO")};
    // The revenue grid puts the non-recurring part right after each year, PREV1, NONRIC1, PREV2
    // and so on, while the expenditure grid has the years alone. The two therefore need separate
    // column lists, although they read the same source.
    DBGrid118E = newGrid(s, "DBGrid118E", m_peg->DSBilPrev118,
                         row118 + QStringList{L("PREV1"), L("NONRIC1"), L("PREV2"), L("NONRIC2"), L("PREV3"), L("NONRIC3")});
    DBGrid118S = newGrid(s, "DBGrid118S", m_peg->DSBilPrev118, row118 + years3);
    v->addWidget(DBGrid118E, 1);
    v->addWidget(DBGrid118S, 1);
    levels(s, v, Levels118, "Lbl118");

    // 4: the multi-year tied fund
    v = sheet(PgFPV, "TSFPV");
    s = Sheets[PgFPV];
    {
        auto [p, h] = searchRow(s, "PnlRicercaFPV");
        h->addWidget(caption(p, QT_TR_NOOP("Anno")));
        EserPlurFPV = Combo(p, "EserPlurFPV", m_peg->DSEserFPV, "ESERPLUR", {L("ESERPLUR\t6\tAnno")});
        EserPlurFPV->setMinimumWidth(90);
        h->addWidget(EserPlurFPV);
        h->addWidget(caption(p, QT_TR_NOOP("Missione")));
        EdtCodMis = CodeEdit(p, "EdtCodMis", 50);
        h->addWidget(EdtCodMis);
        // This combo and the programme one below are created without a lookup source. One has to
        // be assigned before they can list anything, and it must supply the fields CODICE and DES
        // named here.
        EdtDesMis = Combo(p, "EdtDesMis", nullptr, "CODICE", {L("DES\t40\tMissione"), L("CODICE\t4\tCod.")});
        h->addWidget(EdtDesMis);
        h->addWidget(caption(p, QT_TR_NOOP("Programma")));
        EdtCodProgr = CodeEdit(p, "EdtCodProgr", 50);
        h->addWidget(EdtCodProgr);
        EdtDesProgr = Combo(p, "EdtDesProgr", nullptr, "CODICE", {L("DES\t40\tProgramma"), L("CODICE\t4\tCod.")});
        h->addWidget(EdtDesProgr);
        SBRicercaFPV = Named(TrCaption(new QPushButton(p), QT_TR_NOOP("Applica Ricerca"), tr), "SBRicercaFPV");
        SBRicercaFPV->setAutoDefault(false);
        h->addWidget(SBRicercaFPV);
        h->addStretch(1);
        v->addWidget(p);
    }
    DBGrid118FPV = newGrid(s, "DBGrid118FPV", m_peg->DSBilPrev118FPV,
                           {L("CODMIS"), L("DESMIS"), L("CODPROGR"), L("DESPROGR"), L("A"), L("B"), L("C"), L("D"), L("E"), L("F"), L("G"), L("H")});
    v->addWidget(DBGrid118FPV, 1);

    // 5 and 6: delegated functions, community and internal funds
    const QStringList rowsFunds = row118 + years3;
    // The two pages have the same structure, so one body builds both, writing through the member
    // addresses in the tuples. The delegated functions must stay first in the list: the sheets are
    // appended in this order and the tab numbers depend on it.
    for (auto [page, name, search, edit, grid, gridName, source, lv, prefix] :
         {std::tuple{PgFunDel, "TSFunDel", "PnlRicercaFDel", &EdtUEB118FDel, &DBGrid118FDel, "DBGrid118FDel", m_peg->DSBilPrev118FDel, &LevelsFDel,
                     "LblFDel"},
          std::tuple{PgFondi, "TSFondi", "PnlRicercaFondi", &EdtUEB118Fondi, &DBGrid118SFondi, "DBGrid118SFondi", m_peg->DSBilPrev118FondiUE,
                     &LevelsFondi, "LblFondi"}}) {
        v = sheet(page, name);
        s = Sheets[page];
        auto [p, h] = searchRow(s, search);
        h->addWidget(caption(p, QT_TR_NOOP("UEB118")));
        *edit = CodeEdit(p, page == PgFunDel ? "EdtUEB118FDel" : "EdtUEB118Fondi", 140);
        h->addWidget(*edit);
        h->addStretch(1);
        v->addWidget(p);
        *grid = newGrid(s, gridName, source, rowsFunds);
        v->addWidget(*grid, 1);
        levels(s, v, *lv, prefix);
    }

    // 7: the doubtful-debt fund
    v = sheet(PgFSC, "TSFSC");
    s = Sheets[PgFSC];
    {
        auto [p, h] = searchRow(s, "PnlRicercaFSC");
        h->addWidget(caption(p, QT_TR_NOOP("Anno")));
        EserPlur = Combo(p, "EserPlur", m_peg->DSEserFSC, "ESERPLUR", {L("ESERPLUR\t6\tAnno")});
        EserPlur->setMinimumWidth(90);
        h->addWidget(EserPlur);
        h->addWidget(caption(p, QT_TR_NOOP("Tipologia")));
        EdtUEB118FSC = CodeEdit(p, "EdtUEB118FSC", 140);
        h->addWidget(EdtUEB118FSC);
        BtRicalcolaFSC = Named(TrCaption(new QPushButton(p), QT_TR_NOOP("Ricalcola Stampa"), tr), "BtRicalcolaFSC");
        // The button's hint says that the recalculation covers all the years, so it is not limited
        // to the year chosen in the combo on the same row.
        TrCaption(BtRicalcolaFSC, QT_TR_NOOP("Ricalcola per tutti gli anni gli importi e le percentuali"), tr, CaptionRole::ToolTip);
        BtRicalcolaFSC->setAutoDefault(false);
        h->addWidget(BtRicalcolaFSC);
        h->addStretch(1);
        v->addWidget(p);
    }
    auto* fscRow = new QHBoxLayout;
    DBGrid118FSC = newGrid(s, "DBGrid118FSC", m_peg->DSBilPrev118FSC,
                           {L("UEB118"), L("DENOMINAZIONE"), L("STANZINI"), L("FONDOOBB"), L("FONDOEFFET"), L("PERCACCANT")});
    fscRow->addWidget(DBGrid118FSC, 1);
    auto* explanation = new QVBoxLayout;
    QLabel* average = caption(s, QT_TR_NOOP("Calcolo effettuato con la media semplice tra"), "LblCalcoloFSC");
    // Without wrapping, a label asks for the width of its whole text on one line. Wrapping with a
    // limit of 260 keeps this long explanation in a narrow column and leaves the width to the
    // grid, which alone has a stretch in the row.
    average->setWordWrap(true);
    average->setMaximumWidth(260);
    explanation->addWidget(average);
    QLabel* ratio = caption(s, QT_TR_NOOP("Reversato (Competenza + Residuo) / Accertato dell'ultimo quinquennio precedente all'anno del Bilancio"),
                            "LblMediaFSC");
    ratio->setWordWrap(true);
    ratio->setMaximumWidth(260);
    explanation->addWidget(ratio);
    explanation->addStretch(1);
    fscRow->addLayout(explanation);
    v->addLayout(fscRow, 1);

    // 8 to 10: balances, debt limits, presumed result
    const struct {
        Page page;
        const char* name;
        controls::TCVwwDBGrid** grid;
        const char* gridName;
        TDataSource* source;
        QStringList columns;
    } lines[] = {
        {PgEqBil, "TSEqBil", &DBGrid118EqBil, "DBGrid118EqBil", m_peg->DSBilPrev118EqBil, {L("DESCRIZIONE"), L("PREV1"), L("PREV2"), L("PREV3")}},
        {PgLimDeb, "TSLimDeb", &DBGrid118LimDeb, "DBGrid118LimDeb", m_peg->DSBilPrev118LimDeb, {L("DESCRIZIONE"), L("PREV")}},
        {PgRisAmmPres, "TSRisAmmPres", &DBGrid118RisAmmPres, "DBGrid118RisAmmPres", m_peg->DSBilPrev118RisAmmPres, {L("DESCRIZIONE"), L("PREV")}},
    };
    // The last three pages have neither a search row nor description labels, so a table of names,
    // source and columns is enough. The rows must keep the page order, as the tabs are appended
    // while looping. The `grid` field is the address of a member, which receives the new grid.
    for (const auto& l : lines) {
        v = sheet(l.page, l.name);
        *l.grid = newGrid(Sheets[l.page], l.gridName, l.source, l.columns);
        v->addWidget(*l.grid, 1);
    }
}

QWidget* TFormPredBilPrev::buildToolRow()
{
    auto* row = Panel(this, "PnlStrumenti");
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    // Makes a button that shows its text, in contrast to `step` below, whose buttons show an icon
    // and carry the text as a hint.
    auto tool = [this](QToolBar* bar, const char* name, const char* text) {
        auto* b = Named(TrCaption(new QToolButton(bar), text, tr), name);
        bar->addWidget(b);
        return b;
    };
    TBNavigazione = Named(new QToolBar(row), "TBNavigazione");
    // The lambda reads TBNavigazione from the form when it is called, so the bar has to be created
    // before the first step. The pictures come from the current style and need no image resources.
    auto step = [this](const char* name, QStyle::StandardPixmap picture, const char* hint) {
        auto* b = Named(TrCaption(new QToolButton(TBNavigazione), hint, tr, CaptionRole::ToolTip), name);
        b->setIcon(style()->standardIcon(picture));
        TBNavigazione->addWidget(b);
        return b;
    };
    BtnFirst = step("BtnFirst", QStyle::SP_MediaSkipBackward, QT_TR_NOOP("Primo"));
    BtnPrior = step("BtnPrior", QStyle::SP_MediaSeekBackward, QT_TR_NOOP("Precedente"));
    BtnNext = step("BtnNext", QStyle::SP_MediaSeekForward, QT_TR_NOOP("Successivo"));
    BtnLast = step("BtnLast", QStyle::SP_MediaSkipForward, QT_TR_NOOP("Ultimo"));
    line->addWidget(TBNavigazione);
    TBStampa = Named(new QToolBar(row), "TBStampa");
    BtnStampa = tool(TBStampa, "BtnStampa", QT_TR_NOOP("Stampa"));
    btnRefresh = tool(TBStampa, "btnRefresh", QT_TR_NOOP("Aggiorna"));
    BtnHelp = tool(TBStampa, "BtnHelp", QT_TR_NOOP("Aiuto"));
    BtnHelp->setEnabled(false); // no help file comes with the program
    line->addWidget(TBStampa);
    TBLingua = Named(new QToolBar(row), "TBLingua");
    TBLingua->addWidget(Named(new forms::TFrmFramLang(TBLingua), "FrmFramLang1"));
    line->addWidget(TBLingua);
    line->addStretch(1);
    return row;
}

// Gives the grids their column titles, first a common set and then, for four grids, a set of their
// own. It works on grids that already exist, so one created later would have to receive its titles
// separately.
void TFormPredBilPrev::setGridColumns()
{
    auto t = [](const char* s) { return QByteArray(s); };
    // Maps a field name to the source text of its title. QT_TRANSLATE_NOOP yields the plain text
    // and records it under the context corvan::ColumnTitles, so what is stored is not yet
    // translated and can serve for each language. The keys must be spelled exactly like the field
    // names in the column lists.
    const QHash<QString, QByteArray> common{
        {L("UEB"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "UEB"))},
        {L("ESERCHIUSO"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Eser. Chiuso"))},
        {L("ESERCORSO"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Eser. Corso"))},
        {L("IMPCHIUSO"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Eser. Chiuso"))},
        {L("IMPCORSO"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Eser. Corso"))},
        {L("PREV1"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Prev. 1° Anno"))},
        {L("PREV2"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Prev. 2° Anno"))},
        {L("PREV3"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Prev. 3° Anno"))},
        {L("PREV4"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Prev. 4° Anno"))},
        {L("PREV5"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Prev. 5° Anno"))},
        {L("IMP1"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Imp. 1° Anno"))},
        {L("IMP2"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Imp. 2° Anno"))},
        {L("IMP3"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Imp. 3° Anno"))},
        {L("IMP4"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Imp. 4° Anno"))},
        {L("IMP5"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Imp. 5° Anno"))},
        {L("CODSER"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Cod.Servizio"))},
        {L("DESSER"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Servizio"))},
        {L("CODTIT"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Titolo"))},
        {L("CODINT"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Intervento"))},
        {L("DESTIPO"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Tipo"))},
        {L("NUMPGM"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Nr.Prog."))},
        {L("NOMPGMITA"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Programma"))},
        {L("UEB118"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "UEB118"))},
        {L("DESNUMRIGA"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Riga"))},
        {L("RESPRESUNTI"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Res. Presunti"))},
        {L("ASSESTATO"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Prev. Definitive"))},
        {L("NONRIC1"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Entr. non ricorr. 1"))},
        {L("NONRIC2"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Entr. non ricorr. 2"))},
        {L("NONRIC3"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Entr. non ricorr. 3"))},
        {L("CODMIS"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Missione"))},
        {L("DESMIS"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Descrizione Missione"))},
        {L("CODPROGR"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Programma"))},
        {L("DESPROGR"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Descrizione Programma"))},
        {L("A"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Importo (a)"))},
        {L("B"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Importo (b)"))},
        {L("C"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Importo (c)"))},
        {L("D"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Importo (d)"))},
        {L("E"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Importo (e)"))},
        {L("F"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Importo (f)"))},
        {L("G"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Importo (g)"))},
        {L("H"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Importo (h)"))},
        {L("STANZINI"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Stanziamenti"))},
        {L("FONDOOBB"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Accantonamento Obbl. al Fondo"))},
        {L("FONDOEFFET"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Accantonamento Effet. al Fondo"))},
        {L("PERCACCANT"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "% di stanziamento accantonato al fondo"))},
    };
    // The search goes through all levels of children, which is how it reaches the grids inside the
    // sheets. The four special grids receive the common titles too, so their own sets must be
    // applied after this loop.
    for (controls::TCVwwDBGrid* g : findChildren<controls::TCVwwDBGrid*>())
        g->Model()->setColumnTitles(common);
    // the columns whose title depends on the page
    QHash<QString, QByteArray> fsc = common;
    // Inserting an existing key replaces its value: in this copy UEB118 becomes "Tipologia", while
    // `common` and the other grids keep "UEB118". Each special set starts from a copy for this
    // reason, so that one page's wording does not leak into the next.
    fsc.insert(L("UEB118"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Tipologia")));
    fsc.insert(L("DENOMINAZIONE"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Denominazione")));
    DBGrid118FSC->Model()->setColumnTitles(fsc);
    QHash<QString, QByteArray> eqBil = common;
    eqBil.insert(L("DESCRIZIONE"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Equilibrio Economico-Finanziazrio")));
    eqBil.insert(L("PREV1"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Competenza Bil. 1° Anno")));
    eqBil.insert(L("PREV2"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Competenza Bil. 2° Anno")));
    eqBil.insert(L("PREV3"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Competenza Bil. 3° Anno")));
    DBGrid118EqBil->Model()->setColumnTitles(eqBil);
    QHash<QString, QByteArray> limDeb = common;
    // DESCRIZIONE and PREV are absent from the common set because their meaning depends on the
    // page. PREV, for example, is titled "Importo di indebitamento" here and "Importo" for the
    // presumed result. Another grid using these fields needs its own entries.
    limDeb.insert(L("DESCRIZIONE"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Vincoli di indebitamento")));
    limDeb.insert(L("PREV"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Importo di indebitamento")));
    DBGrid118LimDeb->Model()->setColumnTitles(limDeb);
    QHash<QString, QByteArray> result = common;
    result.insert(L("DESCRIZIONE"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Descrizione")));
    result.insert(L("PREV"), t(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Importo")));
    DBGrid118RisAmmPres->Model()->setColumnTitles(result);
}

// Can run again at a change of language: it replaces texts and leaves widgets and selections
// alone. It relies on the complete layout, because it reaches the groups, the tabs and the status
// bar without checking them for null.
void TFormPredBilPrev::retranslateUi()
{
    RetranslateCaptions(this);
    // The default title is used only as long as no caption was supplied. Once the form has one, it
    // is kept through later language changes instead of being overwritten.
    if (FormCaption.isEmpty())
        setWindowTitle(tr("Predisposizione Bilancio"));
    // the items stay (with their selection): only their captions change
    const QStringList legislations{tr("D.L. 194/1996"), tr("D.lgs. 118/2011")}, sides{tr("Entrate"), tr("Spese")};
    // Pairs each radio group with its captions in the order of its Values: "Entrate" is item 0,
    // value E, and "Spese" item 1, value S. Changing the order here would change what a choice
    // means without any error.
    for (auto [group, captions] : {std::pair{RGDL, legislations}, std::pair{RGAppBil, sides}, std::pair{RGAppBil118, sides}}) {
        // The items are created on the first run only; later runs find them and go straight to the
        // loop, which renames the existing buttons. The loop counts the captions, so a group must
        // have at least as many items as there are captions.
        if (group->Items().isEmpty())
            group->SetItems(captions);
        for (int i = 0; i < captions.size(); ++i)
            group->ItemButton(i)->setText(captions[i]);
    }
    // The titles are in page-number order and need one entry per page. An extra entry does not
    // compile, but one too few does: the last pointer would be null and its tab would have no
    // title. QT_TR_NOOP marks the texts for extraction, which tr on a variable cannot do.
    const char* const titles[PageCount] = {QT_TR_NOOP("Bilancio di Previsione/Pluriennale"),
                                           QT_TR_NOOP("Spese per Servizi"),
                                           QT_TR_NOOP("Spese per Programmi/Riepilogo"),
                                           QT_TR_NOOP("Bilancio Dlgs 118/2011"),
                                           QT_TR_NOOP("Fondo Pluriennale vincolato"),
                                           QT_TR_NOOP("Funzioni Delegate"),
                                           QT_TR_NOOP("Utilizzo fondi Com./Intern."),
                                           QT_TR_NOOP("Fondo di dubbia esigibilità"),
                                           QT_TR_NOOP("Equilibri di Bilancio"),
                                           QT_TR_NOOP("Limiti di indebitamento"),
                                           QT_TR_NOOP("Risultato presunto di amministrazione")};
    for (int page = 0; page < PageCount; ++page)
        PageControl->setTabText(page, tr(titles[page]));
    // The user panel mixes fixed words with the user's name, so it is composed anew here and not
    // handled by the general caption pass at the top.
    StatusBar->Panel(1)->setText(table::UserPanelText(FormUser, table::UserBlanks::Two));
    // The level captions are set separately because the labels were created with no source text
    // for RetranslateCaptions to work from.
    setLevelCaptions();
}

} // namespace corvan::budget
