// The rows, tabs and centre split that the movement pages of both sides lay out and show alike.

#include "movements/MovementPanel.h"

#include "core/data/DataSet.h"
#include "core/table/DialogHelpers.h"
#include "movements/DMGestGenerale.h"
#include "values/Formats.h"

#include "core/controls/CVDBTreeView.h"
#include "core/controls/ScrollPage.h"
#include "core/data/CVOraQuery.h"
#include "core/table/DataSetHelpers.h"
#include "movements/BudgetPosition.h"
#include "movements/MovementLabels.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QSplitter>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

namespace corvan::movements::panel {

namespace {

// Has to match the literal in the QT_TRANSLATE_NOOP calls of this file, or the captions stay in
// their source language.
constexpr const char* kContext = "corvan::movements::panel";

QString Tr(const char* source, const char* disambiguation, int n)
{
    return QCoreApplication::translate(kContext, source, disambiguation, n);
}

// A second context lets the same source text, "C.d.R.", carry a different translation on the
// expenditure pages.
constexpr const char* kExpenditureContext = "corvan::movements::panel::expenditure";

QString TrExpenditure(const char* source, const char* disambiguation, int n)
{
    return QCoreApplication::translate(kExpenditureContext, source, disambiguation, n);
}

// The rows of a block are captioned in this file's context; the page's own rows after it keep theirs.
class OwnCaptions {
public:
    // useTr() installs the new translator and hands back the one it replaced, which the destructor
    // reinstates at the end of the scope. Objects may therefore be nested, each restoring what it
    // found. A copy would restore twice, so copying is deleted.
    explicit OwnCaptions(page::Pairs& p, TrFunction tr = &Tr) : m_pairs(p), m_before(p.useTr(tr)) {}
    ~OwnCaptions() { m_pairs.useTr(m_before); }
    OwnCaptions(const OwnCaptions&) = delete;
    OwnCaptions& operator=(const OwnCaptions&) = delete;

private:
    // Held by reference: the Pairs object has to outlive this one, because the destructor still
    // calls it.
    page::Pairs& m_pairs;
    TrFunction m_before;
};

// The centre of responsibility's row: the expenditure pages read it with their own German.
template <class W, class Make>
void CentreRow(page::Pairs& p, Side side, Slot<W> centre, Make make)
{
    const bool expenditure = side == Side::Expenditure;
    OwnCaptions own(p, expenditure ? &TrExpenditure : &Tr);
    // The row's maker is passed as a pointer to member, so the same code builds a combo in
    // CentreRows() and a label in ActCentreManagerRows(). The translator is installed before the
    // row is made.
    centre.widget = (p.*make)(centre.name, expenditure ? QT_TRANSLATE_NOOP("corvan::movements::panel::expenditure", "C.d.R.")
                                                       : QT_TRANSLATE_NOOP("corvan::movements::panel", "C.d.R."));
}

} // namespace

void NumberRows(page::Pairs& p, Slot<controls::TCVEdit> year, Slot<controls::TCVEdit> number, Slot<controls::TCVDBDateTime> date)
{
    OwnCaptions own(p);
    // A slot joins a widget's object name with the caller's pointer for it. Slots are passed by
    // value, yet assigning to widget fills the page's own pointer.
    year.widget = p.edit(year.name, QT_TRANSLATE_NOOP("corvan::movements::panel", "Esercizio"));
    number.widget = p.edit(number.name, QT_TRANSLATE_NOOP("corvan::movements::panel", "Numero"));
    date.widget = p.date(date.name, QT_TRANSLATE_NOOP("corvan::movements::panel", "Data"));
}

void HiddenIds(page::Pairs& p, Slot<controls::TCVEdit> actId, Slot<controls::TCVEdit> chapterId)
{
    for (Slot<controls::TCVEdit> hidden : {actId, chapterId}) {
        // No caption is given, so no translator has to be switched. The edits exist only to carry
        // ids, which ShowHead() writes into the actId and chapterId controls of a page.
        hidden.widget = p.edit(hidden.name, nullptr);
        hidden.widget->hide();
    }
}

void ActRows(page::Pairs& p, Slot<controls::TCVMemo> act, Slot<controls::TCVMemo> subject)
{
    OwnCaptions own(p);
    act.widget = p.memo(act.name, QT_TRANSLATE_NOOP("corvan::movements::panel", "Atto"));
    subject.widget = p.memo(subject.name, QT_TRANSLATE_NOOP("corvan::movements::panel", "Oggetto"));
}

void CentreRows(page::Pairs& p, Side side, Slot<controls::TCVDBLookupCombo> centre, Slot<controls::TCVDBLookupCombo> manager)
{
    CentreRow(p, side, centre, &page::Pairs::combo);
    // CentreRow() has already put the page's translator back on return, so the manager's row needs
    // its own switch.
    OwnCaptions own(p);
    manager.widget = p.combo(manager.name, QT_TRANSLATE_NOOP("corvan::movements::panel", "Responsabile"));
}

void ChapterRows(page::Pairs& p, Slot<controls::TCVEdit> chapter, Slot<controls::TCVEdit> article)
{
    OwnCaptions own(p);
    chapter.widget = p.edit(chapter.name, QT_TRANSLATE_NOOP("corvan::movements::panel", "Capitolo"));
    article.widget = p.edit(article.name, QT_TRANSLATE_NOOP("corvan::movements::panel", "Articolo"));
}

void ChapterRows(page::Pairs& p, Slot<controls::TCVEdit> chapter, Slot<controls::TCVEdit> article, Slot<QLabel> description)
{
    ChapterRows(p, chapter, article);
    // Made after the other overload has restored the page's translator, which does no harm because
    // this label has no caption to translate.
    description.widget = p.label(description.name, nullptr);
}

void AmountRows(page::Pairs& p, Slot<controls::TCVCurrencyEdit> amount)
{
    OwnCaptions own(p);
    amount.widget = p.amount(amount.name, QT_TRANSLATE_NOOP("corvan::movements::panel", "Importo"));
}

void AmountRows(page::Pairs& p, Slot<controls::TCVCurrencyEdit> amount, Slot<controls::TCVCurrencyEdit> change)
{
    AmountRows(p, amount);
    OwnCaptions own(p);
    change.widget = p.amount(change.name, QT_TRANSLATE_NOOP("corvan::movements::panel", "Variazione"));
}

namespace {

// The side's captions of a list of labels, in order; a caption missing leaves the label without one.
void CaptionedLabels(page::Pairs& p, std::initializer_list<Slot<QLabel>> labels, std::initializer_list<const char*> captions)
{
    OwnCaptions own(p);
    // Labels and captions are paired by position alone, so the order of both lists matters.
    // Captions beyond the last label are ignored.
    auto caption = captions.begin();
    for (const Slot<QLabel>& l : labels)
        l.widget = p.label(l.name, caption != captions.end() ? *caption++ : nullptr);
}

} // namespace

void ClassificationRows(page::Pairs& p, Side side, Slot<QLabel> chapter, Slot<QLabel> ueb, Slot<QLabel> title,
                        std::initializer_list<Slot<QLabel>> levels)
{
    // The leading nullptr keeps the chapter label without a caption while the two captions after
    // it stay aligned with ueb and title.
    CaptionedLabels(
        p, {chapter, ueb, title},
        {nullptr, QT_TRANSLATE_NOOP("corvan::movements::panel", "U.E.B."), QT_TRANSLATE_NOOP("corvan::movements::panel", "Titolo")});
    // The levels must arrive in caption order: four for expenditure, from "Funzione" to "Voce
    // Econ.", and three for revenue, from "Categoria" to "Voce Econ.". With four levels on the
    // revenue side, the fourth label would have no caption.
    if (side == Side::Expenditure)
        CaptionedLabels(
            p, levels,
            {QT_TRANSLATE_NOOP("corvan::movements::panel", "Funzione"), QT_TRANSLATE_NOOP("corvan::movements::panel", "Servizio"),
             QT_TRANSLATE_NOOP("corvan::movements::panel", "Intervento"), QT_TRANSLATE_NOOP("corvan::movements::panel", "Voce Econ.")});
    else
        CaptionedLabels(p, levels,
                        {QT_TRANSLATE_NOOP("corvan::movements::panel", "Categoria"),
                         QT_TRANSLATE_NOOP("corvan::movements::panel", "Risorsa"),
                         QT_TRANSLATE_NOOP("corvan::movements::panel", "Voce Econ.")});
}

void HarmonisedRows(page::Pairs& p, Side side, std::initializer_list<Slot<QLabel>> levels)
{
    // Expenditure expects five levels and revenue four. "Titolo" is fourth in the first list and
    // second in the second, so a list built for one side would be mislabelled on the other.
    if (side == Side::Expenditure)
        CaptionedLabels(
            p, levels,
            {QT_TRANSLATE_NOOP("corvan::movements::panel", "U.E.B. 118"), QT_TRANSLATE_NOOP("corvan::movements::panel", "Missione"),
             QT_TRANSLATE_NOOP("corvan::movements::panel", "Programma"), QT_TRANSLATE_NOOP("corvan::movements::panel", "Titolo"),
             QT_TRANSLATE_NOOP("corvan::movements::panel", "Macroaggr")});
    else
        CaptionedLabels(
            p, levels,
            {QT_TRANSLATE_NOOP("corvan::movements::panel", "U.E.B. 118"), QT_TRANSLATE_NOOP("corvan::movements::panel", "Titolo"),
             QT_TRANSLATE_NOOP("corvan::movements::panel", "Tipologia"), QT_TRANSLATE_NOOP("corvan::movements::panel", "Categoria")});
}

void PlanRow(page::Pairs& p, Slot<QLabel> plan)
{
    CaptionedLabels(p, {plan}, {QT_TRANSLATE_NOOP("corvan::movements::panel", "cod. P. Fin.")});
}

void HarmonisedTail(page::Pairs& p, Side side, Slot<QLabel> planDescription, std::initializer_list<Slot<QLabel>> flags,
                    Slot<controls::TCVCurrencyEdit> cash)
{
    // The empty caption list leaves the plan's description without a caption of its own.
    CaptionedLabels(p, {planDescription}, {});
    // Two flags are captioned for expenditure but only one for revenue, so the length of the list
    // depends on the side.
    if (side == Side::Expenditure)
        CaptionedLabels(
            p, flags,
            {QT_TRANSLATE_NOOP("corvan::movements::panel", "Coperto da F.P.V."), QT_TRANSLATE_NOOP("corvan::movements::panel", "F.P.V.")});
    else
        CaptionedLabels(p, flags, {QT_TRANSLATE_NOOP("corvan::movements::panel", "Ricorrenza")});
    OwnCaptions own(p);
    cash.widget = p.amount(cash.name, QT_TRANSLATE_NOOP("corvan::movements::panel", "Assestato di Cassa"));
}

void AllocationRows(page::Pairs& p, Slot<controls::TCVCurrencyEdit> allocated, Slot<controls::TCVCurrencyEdit> increases,
                    Slot<controls::TCVCurrencyEdit> decreases, Slot<controls::TCVCurrencyEdit> current)
{
    OwnCaptions own(p);
    allocated.widget = p.amount(allocated.name, QT_TRANSLATE_NOOP("corvan::movements::panel", "Stanziato"));
    increases.widget = p.amount(increases.name, QT_TRANSLATE_NOOP("corvan::movements::panel", "Var. Aumento"));
    decreases.widget = p.amount(decreases.name, QT_TRANSLATE_NOOP("corvan::movements::panel", "Var. Diminuzione"));
    current.widget = p.amount(current.name, QT_TRANSLATE_NOOP("corvan::movements::panel", "Stanz. Attuale"));
}

void DestinedRows(page::Pairs& p, Slot<QLabel> chapter, Slot<QLabel> assessments, Slot<QLabel> collections, Slot<QLabel> commitments,
                  Slot<QLabel> payments)
{
    OwnCaptions own(p);
    chapter.widget = p.label(chapter.name, QT_TRANSLATE_NOOP("corvan::movements::panel", "Totale destinato su capitolo"));
    assessments.widget = p.label(assessments.name, QT_TRANSLATE_NOOP("corvan::movements::panel", "su accertamenti"));
    collections.widget = p.label(collections.name, QT_TRANSLATE_NOOP("corvan::movements::panel", "su reversali"));
    commitments.widget = p.label(commitments.name, QT_TRANSLATE_NOOP("corvan::movements::panel", "su impegni"));
    payments.widget = p.label(payments.name, QT_TRANSLATE_NOOP("corvan::movements::panel", "su mandati"));
}

void ActCentreManagerRows(page::Pairs& p, Side side, Slot<QLabel> act, Slot<QLabel> centre, Slot<QLabel> manager)
{
    {
        // The inner block ends the switch for the act's row before CentreRow() makes its own, and
        // leaves the name free for the second object below.
        OwnCaptions own(p);
        act.widget = p.label(act.name, QT_TRANSLATE_NOOP("corvan::movements::panel", "Atto"));
    }
    CentreRow(p, side, centre, &page::Pairs::label);
    OwnCaptions own(p);
    manager.widget = p.label(manager.name, QT_TRANSLATE_NOOP("corvan::movements::panel", "Responsabile"));
}

void SubjectRows(page::Pairs& p, Side side, Slot<QLabel> name, Slot<QLabel> code)
{
    OwnCaptions own(p);
    const bool expenditure = side == Side::Expenditure;
    // Only the captions depend on the side; the slots are filled in the same way for a creditor
    // and a debtor.
    name.widget = p.label(name.name, expenditure ? QT_TRANSLATE_NOOP("corvan::movements::panel", "Creditore")
                                                 : QT_TRANSLATE_NOOP("corvan::movements::panel", "Debitore"));
    code.widget = p.label(code.name, expenditure ? QT_TRANSLATE_NOOP("corvan::movements::panel", "Cod. Creditore")
                                                 : QT_TRANSLATE_NOOP("corvan::movements::panel", "Cod. Debitore"));
}

void RowCommands(page::DetailTab& d, Rows rows, Slot<QPushButton> insert, Slot<QPushButton> update, Slot<QPushButton> remove)
{
    static const char* const kCaptions[][3] = {
        {QT_TRANSLATE_NOOP("corvan::movements::panel", "Inserimento"), QT_TRANSLATE_NOOP("corvan::movements::panel", "Modifica"),
         QT_TRANSLATE_NOOP("corvan::movements::panel", "Cancella")},
        {QT_TRANSLATE_NOOP("corvan::movements::panel", "Inserisci Imputazione"),
         QT_TRANSLATE_NOOP("corvan::movements::panel", "Modifica Imputazione"),
         QT_TRANSLATE_NOOP("corvan::movements::panel", "Cancella Imputazione")},
        {QT_TRANSLATE_NOOP("corvan::movements::panel", "Inserisci Variazione"),
         QT_TRANSLATE_NOOP("corvan::movements::panel", "Modifica Variazione"),
         QT_TRANSLATE_NOOP("corvan::movements::panel", "Cancella Variazione")},
        {QT_TRANSLATE_NOOP("corvan::movements::panel", "Inserisci Storno"),
         QT_TRANSLATE_NOOP("corvan::movements::panel", "Modifica Storno"),
         QT_TRANSLATE_NOOP("corvan::movements::panel", "Cancella Storno")},
    };
    // The value of rows is used directly as an index, so the order of this table must follow the
    // order of the Rows enumerators. A new enumerator needs its own line of three captions here,
    // in the order insert, update, remove.
    const auto* captions = kCaptions[static_cast<int>(rows)];
    insert.widget = d.button(insert.name, captions[0], &Tr);
    update.widget = d.button(update.name, captions[1], &Tr);
    remove.widget = d.button(remove.name, captions[2], &Tr);
}

// The frame is built in steps: head() and budgetBar() first, budgetPanel() for each panel of the
// bar, then lower(), and close() at the end. The upper layout has no parent until lower() adds it
// to the page's layout.
PageFrame::PageFrame(QWidget* page) : m_page(page), m_layout(new QVBoxLayout(page)), m_upper(new QHBoxLayout) {}

QGroupBox* PageFrame::head(const char* name)
{
    auto* g = table::Named(new QGroupBox(m_page), name);
    // Stretch 1 gives the head groups the spare width; the budget bar is added later without any
    // stretch.
    m_upper->addWidget(g, 1);
    return g;
}

QToolBox* PageFrame::budgetBar(const char* name)
{
    // The bar is only created here. lower() puts it in the upper row, so it stands after every
    // head group added by then, whatever the order of the calls before it.
    m_bar = table::Named(new QToolBox(m_page), name);
    m_bar->setMinimumWidth(300);
    return m_bar;
}

page::Pairs PageFrame::budgetPanel(const char* name, const char* caption, TrFunction tr, QWidget** panel)
{
    // The panel is made inside m_bar, so budgetBar() must have been called first.
    QWidget* w = page::Panel(m_bar, name, caption, tr);
    // The panel is returned through the pointer only to callers that ask for it, as
    // CostCentrePanel() does.
    if (panel)
        *panel = w;
    return page::Pairs(w, tr, 1);
}

void PageFrame::lower(Slot<controls::TCVDBTreeView> tree, Slot<QTabWidget> tabs)
{
    // A page without a budget bar skips this, and its head groups fill the whole upper row.
    if (m_bar)
        m_upper->addWidget(m_bar);
    m_layout->addLayout(m_upper);
    // The splitter is a child of the page already, but it enters the page's layout only in
    // close(). The tree and tabs are remembered for that step.
    m_lower = new QSplitter(Qt::Horizontal, m_page);
    tree.widget = table::Named(new controls::TCVDBTreeView(m_lower), tree.name);
    tabs.widget = table::Named(new QTabWidget(m_lower), tabs.name);
    m_tree = tree.widget;
    m_tabs = tabs.widget;
}

void PageFrame::close(bool roomForNames)
{
    // Adding the two explicitly, in this order, fixes the tree at index 0 and the tabs at index 1,
    // as the stretch factors below expect. lower() must have run, since it creates all three
    // widgets.
    m_lower->addWidget(m_tree);
    m_lower->addWidget(m_tabs);
    if (roomForNames) {
        // The tabs are favoured over the tree, 3 against 2. Without roomForNames the splitter
        // keeps its default factors.
        m_lower->setStretchFactor(0, 2);
        m_lower->setStretchFactor(1, 3);
    }
    // The splitter takes the spare height, as the upper row was added without stretch.
    m_layout->addWidget(m_lower, 1);
    // a page of many panels scrolls inside a window on a small screen instead of growing it
    controls::ScrollPageContents(m_page);
}

page::Pairs& DetailHead(page::DetailTab& d, QWidget*& tab, Slot<QLabel> empty, const char* emptyCaption, Slot<QGroupBox> group)
{
    tab = d.page();
    // The notice for an empty tab is made before the group. ShowRowGroup() later shows one of the
    // two and hides the other.
    empty.widget = d.empty(empty.name, emptyCaption);
    return DetailHead(d, tab, group);
}

page::Pairs& DetailHead(page::DetailTab& d, QWidget*& tab, Slot<QGroupBox> group)
{
    tab = d.page();
    group.widget = d.group(group.name);
    // The reference belongs to the DetailTab, so use it only while that object exists.
    return d.pairs();
}

page::InvoiceTab InvoiceTab(QTabWidget* tabs, const char* movement, QWidget*& page, QLabel*& title, QLabel*& empty,
                            controls::TCVwwDBGrid*& invoices, controls::TCVwwDBGrid*& notes, QLabel*& total, QPushButton*& insert,
                            QPushButton*& update, QPushButton*& remove)
{
    // The tab is built by the common page code, and its widgets are then copied into the page's
    // own pointers. The whole structure is returned too, for callers that go on building the tab.
    // The types are qualified with page:: because this function has the same name as the
    // structure.
    page::InvoiceTab f = page::MakeInvoiceTab(tabs, movement);
    page = f.page;
    title = f.title;
    empty = f.empty;
    invoices = f.invoices;
    notes = f.notes;
    total = f.total;
    insert = f.insert;
    update = f.update;
    remove = f.remove;
    return f;
}

void BindCentreCombos(controls::TCVDBLookupCombo* centre, controls::TCVDBLookupCombo* manager)
{
    TDMGestGenerale* g = TDMGestGenerale::instance();
    // Without the general module the combos are left unbound.
    if (!g)
        return;
    centre->SetLookupTable(g->DSCentriResp);
    // The lookup fields have to be NUMCDR and CODRESP because ShowHead() selects the combo rows by
    // these same values of the head row.
    centre->SetLookupField(QStringLiteral("NUMCDR"));
    // Each entry joins the displayed field, its width and its title with tabs; a space in place of
    // a tab would break the entry apart wrongly.
    centre->SetSelected({QStringLiteral("DESCDR\t40\tC.d.R.")});
    manager->SetLookupTable(g->DSResponsabili);
    manager->SetLookupField(QStringLiteral("CODRESP"));
    manager->SetSelected({QStringLiteral("DESRESP\t40\tResponsabile")});
}

QWidget* CostCentrePanel(PageFrame& frame, Side side, Slot<QLabel> allocated, Slot<QLabel> taken, Slot<QLabel> available)
{
    QWidget* panel = nullptr;
    // The panel is created with this file's translator from the start, so the rows below need no
    // OwnCaptions.
    page::Pairs p = frame.budgetPanel("CastellettoCdC", QT_TRANSLATE_NOOP("corvan::movements::panel", "Centro di Costo"), &Tr, &panel);
    const bool expenditure = side == Side::Expenditure;
    allocated.widget = p.label(allocated.name, QT_TRANSLATE_NOOP("corvan::movements::panel", "Totale Assestato"));
    taken.widget = p.label(taken.name, expenditure ? QT_TRANSLATE_NOOP("corvan::movements::panel", "Totale Impegnato")
                                                   : QT_TRANSLATE_NOOP("corvan::movements::panel", "Totale Accertato"));
    available.widget = p.label(available.name, expenditure ? QT_TRANSLATE_NOOP("corvan::movements::panel", "Disponibilità ad Impegnare")
                                                           : QT_TRANSLATE_NOOP("corvan::movements::panel", "Disponibilità ad Accertare"));
    return panel;
}

CentreTab MakeCentreTab(QTabWidget* tabs, const char* name, const char* caption, TrFunction tr, const char* split, const char* total,
                        const char* change, const char* grid)
{
    CentreTab c;
    // The tab's caption is translated by the page's own function, while the "Modifica" button
    // below uses this file's.
    c.page = page::Page(tabs, name, caption, tr);
    auto* l = new QVBoxLayout(c.page);
    c.commands = new QHBoxLayout;
    c.split = table::Named(new QLabel(c.page), split);
    c.total = table::Named(new QLabel(c.page), total);
    c.commands->addWidget(c.split);
    c.commands->addWidget(c.total);
    // The stretch keeps the two labels at the left and pushes the button to the right edge. The
    // row is returned in c.commands, so a page can add to it.
    c.commands->addStretch();
    c.change = page::Button(c.page, c.commands, change, QT_TRANSLATE_NOOP("corvan::movements::panel", "Modifica"), &Tr);
    l->addLayout(c.commands);
    c.grid = page::Grid(c.page, grid);
    l->addWidget(c.grid);
    return c;
}

void WideRow(QGridLayout* g, int& row, QWidget* caption, QWidget* field, Qt::Alignment captionAlignment)
{
    g->addWidget(caption, row, 0, captionAlignment);
    // The grid has four columns: the caption takes column 0 and the field columns 1 to 3. The row
    // number goes up only with the last widget, so both share a row: called with 5, it places both
    // on row 5 and leaves 6 for the next call.
    g->addWidget(field, row++, 1, 1, 3);
}

void CodeRow(QGridLayout* g, int& row, QWidget* caption, QWidget* code, QWidget* description)
{
    g->addWidget(caption, row, 0);
    g->addWidget(code, row, 1);
    // Uses the same four columns as WideRow(), with the code in column 1 and the description over
    // columns 2 and 3, so both kinds of row can be mixed in one grid.
    g->addWidget(description, row++, 2, 1, 2);
}

// Fills every head control from the current row and returns the text of TMSLOCK, "" when there is
// no row. The number and date fields are parameters because their names differ between callers;
// the other field names are fixed.
QString ShowHead(TDataSet* head, const char* numberField, const char* dateField, const HeadControls& c)
{
    const bool rows = head && head->active() && !head->isEmpty();
    // The test on rows comes first, so a null, closed or empty head gives "" and the controls lose
    // the values of the movement shown before.
    const auto text = [&](const char* f) { return rows ? table::ShownText(head->findField(QString::fromLatin1(f))).trimmed() : QString(); };
    c.year->SetText(text("ESER"));
    c.number->SetText(text(numberField));
    c.actId->SetText(text("IDATTO"));
    c.chapterId->SetText(text("IDCAPITOLO"));
    TField* date = rows ? head->findField(QString::fromLatin1(dateField)) : nullptr;
    // An invalid QDate stands for no date, both for a missing row and for a NULL field.
    c.date->SetDate(date && !date->isNull() ? date->asDate() : QDate());
    c.act->SetMLText(table::Field(head, "DESESTESA"));
    c.subject->SetMLText(table::Field(head, "OGGETTO"));
    c.centre->SetLookupValue(text("NUMCDR"));
    c.manager->SetLookupValue(text("CODRESP"));
    c.chapter->SetText(text("CAP"));
    c.article->SetText(text("ART"));
    c.amount->SetAmount(table::AmountOf(head, "IMPINI"));
    return text("TMSLOCK");
}

void FollowChapterDestinations(const QString& idCapitolo)
{
    TDMGestGenerale* g = TDMGestGenerale::instance();
    // With an empty chapter id the shared query is left as it is, still on the chapter it had. The
    // parameter is looked for first, since the query's text may lack it.
    if (!g || !g->VwFrmCfDestUso || !g->VwFrmCfDestUso->findParam(QStringLiteral("IDCAPITOLO")) || idCapitolo.isEmpty())
        return;
    try {
        // A parameter takes effect when the query is opened, so it is closed, given the new
        // chapter and opened again. The query is shared, so everything that reads it sees the new
        // chapter.
        g->VwFrmCfDestUso->close();
        g->VwFrmCfDestUso->paramByName(QStringLiteral("IDCAPITOLO")).setValue(idCapitolo.toLongLong());
        g->VwFrmCfDestUso->open();
    } catch (const EDatabaseError&) {
    }
}

void ShowAllocation(const ChapterPosition& p, controls::TCVCurrencyEdit* allocated, controls::TCVCurrencyEdit* increases,
                    controls::TCVCurrencyEdit* decreases, controls::TCVCurrencyEdit* current, controls::TCVCurrencyEdit* taken)
{
    ShowWireAmount(allocated, p.stanziato);
    ShowWireAmount(increases, p.aumenti);
    ShowWireAmount(decreases, p.diminuzioni);
    ShowWireAmount(taken, p.totale);
    // Attuale() may have no value to give; the control is then left alone rather than set to zero.
    if (const auto a = p.Attuale())
        current->SetAmount(*a);
}

void ShowInvoices(const InvoiceView& v, TDataSet* details, TDataSet* invoices)
{
    // The tab depends on the detail rows and not on the invoices: a movement with details but no
    // invoice still shows the tab, with its notice. Hiding a tab this way keeps it in the widget,
    // so indexOf() still finds it next time.
    v.tabs->setTabVisible(v.tabs->indexOf(v.tab), details && details->active() && !details->isEmpty());
    const bool shown = invoices && invoices->active() && !invoices->isEmpty();
    v.grid->setVisible(shown);
    v.title->setVisible(shown);
    v.empty->setVisible(!shown);
    // SumColumn() accepts a null, closed or empty list and gives zero, so no test is needed here.
    v.total->setText(FormatCurrency(SumColumn(invoices, QStringLiteral("IMPFIN"))));
}

bool ShowRowGroup(QGroupBox* group, QLabel* empty, TDataSet* rows)
{
    // The result tells the caller whether there is a row to fill the group from.
    const bool shown = rows && rows->active() && !rows->isEmpty();
    group->setVisible(shown);
    empty->setVisible(!shown);
    return shown;
}

void ShowActCentreManager(TDataSet* row, TCVOraSession* session, QLabel* act, QLabel* centre, QLabel* manager)
{
    // The qualified name is required: an unqualified call would find only the functions of this
    // name in the panel namespace. This overload works out hasRow itself, so the row may be null.
    movements::ShowActCentreManager(row, row && row->active() && !row->isEmpty(), session, act, centre, manager);
}

void ShowSubject(TDataSet* row, TCVOraSession* session, QLabel* name, QLabel* code)
{
    const QString id = table::Field(row, "IDCREDDEB").trimmed();
    code->setText(id);
    // The name is looked up only when there is a row, which spares the query on an empty list.
    name->setText(row && row->active() && !row->isEmpty()
            ? SubjectName(session, table::Field(row, "IDCREDDEB"))
            : QString());
}

int ChosenLevel(controls::TCVDBTreeView* tree)
{
    QTreeWidgetItem* item = tree->currentItem();
    // -1 stands for no current node, so callers can compare the result with a level without
    // testing the tree themselves.
    return item ? tree->NodeOf(item).level : -1;
}

void ShowCentreSplits(QWidget* centres, std::initializer_list<CentreSplit> splits)
{
    bool warning = false;
    for (const CentreSplit& s : splits) {
        // A list that is null or not open is passed over: its labels and tab image stay as they
        // are, and it does not raise the warning.
        if (!s.list || !s.list->active())
            continue;
        const bool rows = !s.list->isEmpty();
        // The total is read from the current row's IMPORTOTOT and not summed over the rows.
        s.total->setText(rows ? FormatCurrency(table::AmountOf(s.list, "IMPORTOTOT")) : QString());
        s.caption->setText(table::Field(s.list, "INDPRC").trimmed() == QLatin1String("S")
                ? QCoreApplication::translate("corvan::movements::panel", "Percentuale")
                : QCoreApplication::translate("corvan::movements::panel", "Importo"));
        const int n = rows ? s.list->recordCount() : 0;
        // A list counts as not split when it is empty or when its single row has cost centre "0".
        // One row with centre "0" gives image 13; one row with another centre, or two rows of any
        // kind, gives the split's own image.
        const bool notSplit
            = n == 0 || (n == 1 && table::Field(s.list, "CODCDC").trimmed() == QLatin1String("0"));
        s.tab->setProperty("image", notSplit ? 13 : s.image);
        warning = warning || notSplit;
    }
    // One list that is not split is enough to mark the outer tab. With none, the property is set
    // to -1, which also removes a mark left by an earlier call.
    centres->setProperty("image", warning ? 0 : -1);
}

} // namespace corvan::movements::panel
