/*
 * Keeps a bar of pages that can be withdrawn and offered again without being rebuilt, and fills
 * their read-only rows. A subclass builds its pages with AddPage, AddLabels and AddFigures and
 * finds the rows again by object name. The m_pages list is the reference for order and offer
 * state, and showOffered brings the tool box into line with it after each change. Amounts come
 * from stored functions called through proc() and reach the figures as wire texts.
 */
#include "movements/BudgetPanel.h"

#include "core/controls/Captions.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVLabel.h"
#include "core/data/StoredCall.h"
#include "movements/BudgetPosition.h"
#include "movements/DMGestGenerale.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QToolBox>
#include <QVBoxLayout>

namespace corvan::movements {

using controls::TCVCurrencyEdit;
using controls::TCVLabel;

namespace {
QString L(const char* s) { return QString::fromUtf8(s); }
} // namespace

TBudgetPanel::TBudgetPanel(const char* context, QWidget* parent) : QWidget(parent), m_context(context)
{
    setObjectName(L("PCastelletto"));
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);
    LblTitle = new QLabel(this);
    LblTitle->setObjectName(L("LblTitle"));
    LblTitle->setAlignment(Qt::AlignCenter);
    LblTitle->setStyleSheet(L("background-color: #000080; color: white; font-weight: bold; padding: 2px;"));
    // The title is translated through this class's own tr, while rows and pages use the context
    // handed to the constructor.
    TrCaption(LblTitle, QT_TR_NOOP("Castelletto"), tr);
    top->addWidget(LblTitle);
    Castelletto = new QToolBox(this);
    Castelletto->setObjectName(L("Castelletto"));
    top->addWidget(Castelletto, 1);
}

// Child widgets are deleted only after this body has run, so the tool box can still be asked which
// pages it holds.
TBudgetPanel::~TBudgetPanel()
{
    // the pages withdrawn from the bar have no parent of their own
    for (const Page& p : m_pages)
        if (Castelletto->indexOf(p.page) < 0)
            delete p.page;
}

TCVStoredProc* TBudgetPanel::proc() const
{
    // An object given by SetProc wins over the data module's; with neither the result is null,
    // which FetchCostCentre checks before calling.
    if (m_proc)
        return m_proc;
    TDMGestGenerale* dm = TDMGestGenerale::instance();
    return dm ? dm->Proc() : nullptr;
}

void TBudgetPanel::retranslateUi()
{
    RetranslateCaptions(this);
    for (const Page& p : m_pages) {
        // Page titles belong to the tool box and are set by index. A withdrawn page has none (-1)
        // and is skipped here; showOffered translates its title when it is inserted again.
        const int at = Castelletto->indexOf(p.page);
        if (at >= 0)
            Castelletto->setItemText(at, QCoreApplication::translate(m_context, p.source));
    }
}

void TBudgetPanel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}

// --- building -------------------------------------------------------------------------------------

QWidget* TBudgetPanel::AddPage(const char* name, const char* caption)
{
    auto* page = new QWidget(this);
    page->setObjectName(L(name));
    // Only the caption's pointer is kept, for later translations, so the text must live as long as
    // the panel, as a string literal does.
    m_pages.append({page, caption, true});
    Castelletto->addItem(page, QCoreApplication::translate(m_context, caption));
    return page;
}

TCVLabel* TBudgetPanel::NewValueLabel(QWidget* parent, const char* name)
{
    auto* l = new TCVLabel(L("--------"), parent);
    l->setObjectName(L(name));
    l->setWordWrap(true);
    return l;
}

void TBudgetPanel::addRows(QWidget* page, QFormLayout* form, const Row* rows, int count, bool figures)
{
    for (int i = 0; i < count; ++i) {
        QWidget* value = nullptr;
        if (figures) {
            auto* e = new TCVCurrencyEdit(page);
            e->setObjectName(L(rows[i].name));
            e->SetShowAsLabel(true);
            e->setReadOnly(true);
            e->setFocusPolicy(Qt::NoFocus);
            e->SetAmount(Amount());
            value = e;
        } else {
            value = NewValueLabel(page, rows[i].name);
        }
        if (!rows[i].caption) {
            // A row without a caption takes the full width of the form.
            form->addRow(value);
            continue;
        }
        auto* l = new QLabel(page);
        l->setObjectName(L(rows[i].name) + L("Cap"));
        TrCaptionIn(l, rows[i].caption, m_context);
        form->addRow(l, value);
    }
}

void TBudgetPanel::AddLabels(QWidget* page, QFormLayout* form, const Row* rows, int count) { addRows(page, form, rows, count, false); }

void TBudgetPanel::AddFigures(QWidget* page, QFormLayout* form, const Row* rows, int count) { addRows(page, form, rows, count, true); }

// The search covers only descendants of the panel. A withdrawn page has no parent, so its rows are
// not found until it is offered again; take the pointers while the page is in the bar.
TCVLabel* TBudgetPanel::LabelOf(const char* name) const { return findChild<TCVLabel*>(L(name)); }

TCVCurrencyEdit* TBudgetPanel::FigureOf(const char* name) const { return findChild<TCVCurrencyEdit*>(L(name)); }

// --- pages ------------------------------------------------------------------------------------------

void TBudgetPanel::showOffered()
{
    QWidget* current = Castelletto->currentWidget();
    // the bar deletes a withdrawn page's frame only later: withdrawn while open, it would stay drawn
    // over the bar until then, so another page is opened first
    for (const Page& p : m_pages)
        if (p.page == current && !p.offered) {
            for (const Page& other : m_pages)
                if (other.offered && Castelletto->indexOf(other.page) >= 0) {
                    Castelletto->setCurrentWidget(other.page);
                    break;
                }
        }
    for (const Page& p : m_pages) {
        const int at = Castelletto->indexOf(p.page);
        if (!p.offered && at >= 0) {
            // removeItem does not delete the page. Once its parent is cleared nothing else owns
            // it, so the destructor must free it if it is never offered again.
            Castelletto->removeItem(at);
            p.page->setParent(nullptr);
        }
    }
    // The index counts offered pages only, which puts a returning page back in its place: with A,
    // B, C and B missing, A is 0, B is inserted at 1 and C becomes 2.
    int index = 0;
    for (const Page& p : m_pages) {
        if (!p.offered)
            continue;
        if (Castelletto->indexOf(p.page) < 0)
            Castelletto->insertItem(index, p.page, QCoreApplication::translate(m_context, p.source));
        ++index;
    }
    // The page open at the start is opened again if it is still in the bar; otherwise the
    // substitute chosen above stays open.
    if (current && Castelletto->indexOf(current) >= 0)
        Castelletto->setCurrentWidget(current);
}

void TBudgetPanel::SetPageVisible(QWidget* page, bool visible)
{
    for (Page& p : m_pages)
        if (p.page == page)
            p.offered = visible;
    showOffered();
}

// Tells whether the page is in the bar, not whether it is the open one or drawn on screen.
bool TBudgetPanel::IsPageVisible(QWidget* page) const { return page && Castelletto->indexOf(page) >= 0; }

void TBudgetPanel::OpenPage(QWidget* page)
{
    if (IsPageVisible(page))
        Castelletto->setCurrentWidget(page);
}

QWidget* TBudgetPanel::OpenedPage() const { return Castelletto->currentWidget(); }

QList<QWidget*> TBudgetPanel::Pages() const
{
    QList<QWidget*> out;
    for (const Page& p : m_pages)
        out << p.page;
    return out;
}

void TChapterPanel::OfferChapterPagesOnly()
{
    // Pages are switched one by one and the bar is rearranged after each. If the open page is
    // withdrawn, the next one opened may itself be withdrawn a step later, until a chapter page
    // remains.
    for (QWidget* page : Pages())
        SetPageVisible(page, page == ClassificationPage() || page == ChapterTotalsPage());
}

// --- figures ----------------------------------------------------------------------------------------

void TBudgetPanel::ShowFigures(const QList<TCVCurrencyEdit*>& figures, const QStringList& wires)
{
    for (int i = 0; i < figures.size(); ++i) {
        figures[i]->SetZeroEmpty(false);
        // value(i) yields an empty text past the end of the list, so a figure without a wire
        // amount shows 0.
        ShowWireAmount(figures[i], wires.value(i));
    }
}

void TBudgetPanel::ZeroFigures(const QList<TCVCurrencyEdit*>& figures, bool empty)
{
    for (TCVCurrencyEdit* e : figures) {
        e->SetZeroEmpty(empty);
        e->SetAmount(Amount());
    }
}

bool TBudgetPanel::FetchCostCentre(const QString& package, const QString& function, const QString& idCapitolo, const QString& codCdc,
                                   const QList<TCVCurrencyEdit*>& figures)
{
    if (idCapitolo.trimmed().isEmpty() || codCdc.trimmed().isEmpty() || !proc())
        return false;
    // The two keys are followed by three "?" places for the outputs. The call writes its results
    // into the same list, so mid(2) below holds just the three amounts.
    QStringList args{idCapitolo.trimmed(), codCdc.trimmed(), L("?"), L("?"), L("?")};
    const bool ok = CallStoredFunction(proc(), package, function, args);
    if (ok)
        ShowFigures(figures, args.mid(2));
    return ok;
}

} // namespace corvan::movements
