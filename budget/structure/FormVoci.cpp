/*
 * Provides the common frame of forms that show several linked tables as tabs, each with a grid and
 * a set of edits, over the shared queries of TDMTabBase. A form built on it declares its pages
 * first, then their edits and search fields by page index, and then calls OpenPages. From there a
 * tab change swaps the main data set, and a row change reloads the edits. Because the queries are
 * shared, conditions and masters are put on them at opening and taken off again at closing.
 */
#include "budget/structure/FormVoci.h"

#include "budget/structure/ColumnTitles.h"
#include "budget/structure/DMTabBase.h"
#include "base/MsgDlg.h"
#include "core/controls/Captions.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/controls/ControlValue.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/GridColours.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace corvan::budget {

using controls::TCVEdit;

TFormVoci::TFormVoci(QWidget* parent) : table::TFormTable(parent)
{
    // Holds the module from here until the Release in the destructor; the pages keep bare pointers
    // into it for that whole time.
    m_dm = TDMTabBase::Acquire();
    SetWithoutLock(true);
    SetHasRefresh(true);
    PTab = new QTabWidget(this);
    // Looks for the layout that contains the inherited grid and puts the tabs in its place.
    // indexOf gives -1 for a layout that does not hold it directly, so the search goes on through
    // the nested ones.
    for (QBoxLayout* l : findChildren<QBoxLayout*>()) {
        const int at = l->indexOf(DBGrid);
        if (at >= 0) {
            l->insertWidget(at, PTab, 1);
            break;
        }
    }
    DBGrid->hide();
    fcStatusBar = new controls::TCVStatusBar(this);
    fcStatusBar->setObjectName(QStringLiteral("fcStatusBar"));
    fcStatusBar->AddPanel(QStringLiteral("Hint"));
    layout()->addWidget(fcStatusBar);
    m_editGrid = new QGridLayout(EditPanel);
    // the descriptions beside the codes: never squeezed below a readable width by what follows them
    m_editGrid->setColumnMinimumWidth(3, fontMetrics().averageCharWidth() * 40);
    connect(PTab, &QTabWidget::currentChanged, this, [this] {
        // QTabWidget reports -1 when no tab is left, and a tab without an entry in m_pages has no
        // data set to switch to.
        if (ActivePage() < 0 || ActivePage() >= m_pages.size())
            return;
        SetMainDataSet(Active().data);
        LoadRecord();
        UpdateControls();
        PageChanged();
        Active().grid->setFocus();
    });
}

TFormVoci::~TFormVoci()
{
    ClosePages();
    // the grids let go of the module's data sets before they may go
    for (const Page& p : m_pages)
        p.grid->SetDataSource(nullptr);
    SetMainDataSet(nullptr);
    // Comes last because it may delete the data sets. The grids are child widgets and are
    // destroyed only after this body has ended, so without the detaching above they would still
    // point at freed sources.
    TDMTabBase::Release();
}

int TFormVoci::AddPage(const char* name, const char* caption, const QString& level, TCVOraQuery* data, TDataSource* source,
                       const char* gridName, const QStringList& columns, const QString& condition, TDataSource* master)
{
    Page p;
    p.tab = new QWidget(PTab);
    p.tab->setObjectName(QString::fromLatin1(name));
    auto* lay = new QVBoxLayout(p.tab);
    p.grid = new controls::TCVwwDBGrid(p.tab);
    p.grid->setObjectName(QString::fromLatin1(gridName));
    p.grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    p.grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table::ApplyGridColours(p.grid);
    lay->addWidget(p.grid);
    p.data = data;
    p.source = source;
    p.level = level;
    p.condition = condition;
    p.master = master;
    p.columns = columns;
    // Must stand before addTab: the first tab added makes QTabWidget emit currentChanged at once,
    // and the handler looks the page up in m_pages.
    m_pages.append(p);
    m_captions.append(caption);
    // the captions are the texts of the form of the kind, which names them
    PTab->addTab(p.tab, QCoreApplication::translate(metaObject()->className(), caption));
    const int index = int(m_pages.size()) - 1;
    // a row change of the page's data set reloads the edits (parents move their children)
    connect(source, &TDataSource::scrolled, this, [this] {
        // During an insertion the edits hold typed values that are not yet a row of the data set,
        // and a reload would overwrite them.
        if (Mode() != table::ModeInserimento)
            LoadRecord();
    });
    if (index == 0)
        SetMainDataSet(data);
    return index;
}

// The label goes to column col and the edit to col + 1, so col 2 puts the edit in column 3, the
// one given a minimum width. A null caption leaves the label out, and a maxLength of 0 sets no
// limit. The page must be an index returned by AddPage.
TCVEdit* TFormVoci::AddEdit(int page, const char* name, const char* caption, const QString& column, int row, int col, int maxLength)
{
    auto* e = new TCVEdit(EditPanel);
    e->setObjectName(QString::fromLatin1(name));
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    if (caption) {
        auto* l = TrCaptionIn(new QLabel(EditPanel), caption, metaObject()->className());
        l->setBuddy(e);
        m_editGrid->addWidget(l, row, col);
    }
    m_editGrid->addWidget(e, row, col + 1);
    m_pages[page].edits.append({e, column});
    return e;
}

int TFormVoci::ActivePage() const { return PTab->currentIndex(); }
void TFormVoci::SetActivePage(int index) { PTab->setCurrentIndex(index); }

// Works in two passes: first each set is closed and given its condition and master, then the sets
// are opened. One page's set can be the master of another, so none is opened while a later one
// still carries the settings of an earlier use.
void TFormVoci::OpenPages()
{
    for (const Page& p : m_pages) {
        p.data->close();
        p.data->setFilterSql(p.condition);
        p.data->setMasterSource(p.master);
    }
    for (const Page& p : m_pages) {
        p.data->open();
        SetColumnTitles(p.data);
        p.grid->SetDataSource(p.source);
        if (!p.columns.isEmpty())
            p.grid->SetColumns(p.columns);
    }
    m_open = true;
    LoadRecord();
    UpdateControls();
}

// Runs from done() and again from the destructor; m_open makes the second call do nothing, so it
// cannot close sets that another form has opened in the meantime.
void TFormVoci::ClosePages()
{
    if (!m_open)
        return;
    m_open = false;
    for (const Page& p : m_pages) {
        p.data->close();
        p.data->setFilterSql(QString());
        p.data->setMasterSource(nullptr);
        p.data->setFilter(QString());
        p.data->setFiltered(false);
    }
}

// Fills the edits of all pages, not just the visible one, because a move in a master also changes
// the current row of its details. A closed or empty set, or a column that is not found, gives a
// blank edit.
void TFormVoci::LoadRecord()
{
    for (const Page& p : m_pages) {
        const bool has = p.data->active() && !p.data->isEmpty();
        for (const auto& [control, column] : p.edits) {
            TField* f = has ? p.data->findField(column) : nullptr;
            controls::SetControlValue(control, f ? f->asString() : QString());
        }
    }
}

void TFormVoci::ClearEdits()
{
    if (ActivePage() < 0)
        return;
    for (const auto& e : m_pages.at(ActivePage()).edits)
        controls::SetControlValue(e.first, QString());
}

// Links the edits as code, parent, title, each with the next as its master, and lets them look up
// in the same list. With column CODRIS, code searches CODRIS, parent CODCAT and title CODTIT. None
// of the edits may be null.
void TFormVoci::CheckAmongListed(TCVEdit* code, TCVEdit* title, TCVEdit* parent, TDataSource* listed, const QString& column)
{
    code->SetLookupSource(listed);
    code->SetLookupField(column);
    code->EnabledValidation = true;
    code->SetMasterEdit(parent);
    parent->SetMasterEdit(title);
    parent->SetLookupSource(listed);
    parent->SetLookupField(QStringLiteral("CODCAT"));
    title->SetLookupSource(listed);
    title->SetLookupField(QStringLiteral("CODTIT"));
}

// A negative page makes the entry count on whichever page is active.
void TFormVoci::AddSearch(int page, TCVEdit* edit, const char* column, const char* direction)
{
    m_search.append({page, edit, QString::fromLatin1(column), QString::fromLatin1(direction)});
}

table::TPar TFormVoci::SearchParams() const
{
    table::TPar par;
    if (!m_searchSide.isEmpty())
        par.AddParam(QString(), QStringLiteral("APP"), m_searchSide, QStringLiteral("IN"), true);
    for (const SearchEntry& e : m_search)
        if (e.page < 0 || e.page == ActivePage())
            par.AddParam(e.edit->objectName(), e.column, e.edit->GetText().trimmed(), e.direction);
    // Tests the registered entries, not those that matched the page. With entries for page 1 alone
    // and page 0 active, the result holds at most the APP condition, and the general field list
    // below is not consulted.
    if (!m_search.isEmpty())
        return par;
    for (const table::TTableField& f : Fields())
        if ((f.flags & table::FieldSearch) && f.control)
            par.AddParam(f.control->objectName(), f.column, controls::ControlValue(f.control).trimmed(), f.direction);
    return par;
}

bool TFormVoci::Trova()
{
    if (Mode() != table::ModeRicerca || !BtnLookUp->isEnabled() || ActivePage() < 0)
        return false;
    const Page& p = Active();
    p.grid->hide();
    const bool chosen = table::ShowLookUp(this, SearchParams(), p.source, Caption(), UserName());
    p.grid->show();
    if (chosen) {
        p.grid->setFocus();
        LoadRecord();
    }
    return chosen;
}

void TFormVoci::Inserimento()
{
    // The button's state carries the rights and limits worked out in ApplyItemControls, so testing
    // it applies them to calls that do not come from a click.
    if (Mode() != table::ModeRicerca || !BtnInserimento->isEnabled())
        return;
    ClearEdits();
    if (SetMode(table::ModeInserimento))
        if (QWidget* w = InsertFocus())
            w->setFocus();
}

void TFormVoci::done(int result)
{
    // closing while inserting or modifying asks first; "Ok" closes without saving
    if (Mode() != table::ModeRicerca
        && ShowMsgDlg(Caption(), tr("Annullare l` operazione in corso ?"), IconWarning, corvan::BtnOk | corvan::BtnAnnulla) != ResultOk)
        return;
    SetMode(table::ModeRicerca);
    ClosePages();
    table::TFormTable::done(result);
}

// Lifts or restores the condition and master the page was declared with. The set is closed first
// and opened again, so that it is read afresh under the new settings.
void TFormVoci::SetPageRestricted(int page, bool restricted)
{
    const Page& p = m_pages.at(page);
    p.data->close();
    p.data->setFilterSql(restricted ? p.condition : QString());
    p.data->setMasterSource(restricted ? p.master : nullptr);
    p.data->open();
    SetColumnTitles(p.data);
    LoadRecord();
}

void TFormVoci::ApplyItemControls(const QList<TCVEdit*>& keys, const QList<QWidget*>& data, const ItemButtons& allows)
{
    const table::TRights& r = Rights();
    const bool search = Mode() == table::ModeRicerca, modify = Mode() == table::ModeModifica;
    for (TCVEdit* e : keys) {
        // Keys can be typed for searching and inserting but are locked while modifying, since they
        // identify the record being changed. They need the read right itself; the special right
        // does not replace it here.
        e->setEnabled(r.read && !modify);
        e->IsInsert = Mode() == table::ModeInserimento;
    }
    for (QWidget* w : data)
        w->setEnabled(!search);
    BtnLookUp->setEnabled((r.read || r.special) && search);
    BtnInserimento->setEnabled((r.insert || r.special) && search && allows.insert);
    BtnModifica->setEnabled((r.modify || r.special) && search && allows.modify);
    // Deleting is offered only from modify mode. With the delete right in search mode the button
    // stays off until the record has been taken into modification.
    BtnCancella->setEnabled((r.del || r.special) && modify && allows.del);
    BtnAnnulla->setEnabled(!search);
    BtnConferma->setEnabled(!search);
    if (auto* exit = findChild<QToolButton*>(QStringLiteral("btnExit")))
        exit->setEnabled(search);
    btnStampa->setEnabled(allows.print);
    // While a record is being inserted or modified the other tabs disappear, so the active page
    // cannot change under the edits.
    for (int i = 0; i < PTab->count(); ++i)
        PTab->setTabVisible(i, search || i == ActivePage());
    // Locked while modifying because a row change would reload the edits and lose what was typed;
    // while inserting, the scroll handler already skips that reload.
    if (ActivePage() >= 0 && ActivePage() < m_pages.size())
        m_pages.at(ActivePage()).grid->setEnabled(!modify);
}

// Read from the condition now on the data set, so it is false after ClosePages and for a page
// declared without a condition, even if that page has a master.
bool TFormVoci::PageRestricted(int page) const { return !m_pages.at(page).data->filterSql().isEmpty(); }

void TFormVoci::retranslateUi()
{
    table::TFormTable::retranslateUi();
    for (int i = 0; i < m_captions.size(); ++i)
        PTab->setTabText(i, QCoreApplication::translate(metaObject()->className(), m_captions.at(i)));
}

} // namespace corvan::budget
