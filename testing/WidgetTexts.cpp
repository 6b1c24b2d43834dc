/*
 * Reads the texts out of a live widget tree so that tests can check what a window shows.
 * VisibleTexts walks the window and its descendants, drops what is hidden and labels each text
 * with a path from pathOf; TextsHolding filters that list. BareColumnTitles goes another way and
 * compares grid headers with the field names their models report. Both take a window as it stands,
 * so OnEveryPage turns its tab pages and calls back on each, which BareColumnTitlesOnEveryPage
 * uses to gather titles across pages.
 */
#include "testing/WidgetTexts.h"

#include "core/data/DataSet.h"
#include "core/data/DataSetModel.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QRegularExpression>
#include <QTableView>
#include <QTreeView>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QWidget>

#include <functional>

namespace corvan::testing {

namespace {

// Climbs from `w` to `root` and prepends, so the window comes first. An unnamed widget gives its
// class name: an unnamed QLabel in `box` in `form` reads form/box/QLabel, and two such labels
// share one path.
QString pathOf(const QWidget* w, const QWidget* root)
{
    QStringList names;
    for (const QWidget* p = w; p; p = p->parentWidget()) {
        names.prepend(p->objectName().isEmpty() ? QString::fromLatin1(p->metaObject()->className()) : p->objectName());
        if (p == root)
            break;
    }
    return names.join(QLatin1Char('/'));
}

// Shown to the user: visible up to the window (a hidden stacked page or tab page is not).
bool shown(const QWidget* w, const QWidget* root)
{
    // isVisibleTo judges as if `root` were on screen, so a window not shown yet can be read;
    // `root` itself would count as hidden then, hence its own case.
    return w == root ? true : w->isVisibleTo(root);
}

void addModel(QList<ShownText>& out, const QString& where, QAbstractItemView* view)
{
    const QAbstractItemModel* m = view->model();
    if (!m)
        return;
    auto header = [&](Qt::Orientation o, int n) {
        for (int i = 0; i < n; ++i)
            out.append({ where + QStringLiteral("#header"), m->headerData(i, o, Qt::DisplayRole).toString() });
    };
    header(Qt::Horizontal, m->columnCount());
    // every row, also the ones a scroll would bring into view; children of tree rows too
    std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
        for (int r = 0; r < m->rowCount(parent); ++r)
            for (int c = 0; c < m->columnCount(parent); ++c) {
                const QModelIndex i = m->index(r, c, parent);
                out.append({ where + QStringLiteral("#%1,%2").arg(r).arg(c), i.data(Qt::DisplayRole).toString() });
                out.append({ where + QStringLiteral("#%1,%2 tip").arg(r).arg(c), i.data(Qt::ToolTipRole).toString() });
                // Rows are numbered within their parent, so a child cell can carry the same #0,0
                // as a top one. Only column 0 is descended, where Qt models hang child rows by
                // convention.
                if (c == 0 && m->hasChildren(i))
                    walk(i);
            }
    };
    walk(QModelIndex());
}

} // namespace

QList<ShownText> VisibleTexts(QWidget* window)
{
    QList<ShownText> out;
    if (!window)
        return out;
    out.append({ pathOf(window, window) + QStringLiteral("#title"), window->windowTitle() });
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    for (QWidget* w : widgets) {
        // findChildren also returns dialogs owned by the window; they are windows of their own and
        // are left out.
        if (!shown(w, window) || (w->isWindow() && w != window))
            continue;
        const QString where = pathOf(w, window);
        if (!w->toolTip().isEmpty())
            out.append({ where + QStringLiteral("#tip"), w->toolTip() });
        // The first matching type wins. QHeaderView is kept out of the item view branch because
        // addModel has already taken the titles from the model.
        if (auto* l = qobject_cast<QLabel*>(w))
            out.append({ where, l->text() });
        else if (auto* e = qobject_cast<QLineEdit*>(w)) {
            // Masked fields, such as passwords, are left out.
            if (e->echoMode() == QLineEdit::Normal)
                out.append({ where, e->text() });
        } else if (auto* p = qobject_cast<QPlainTextEdit*>(w))
            out.append({ where, p->toPlainText() });
        else if (auto* t = qobject_cast<QTextEdit*>(w))
            out.append({ where, t->toPlainText() });
        else if (auto* c = qobject_cast<QComboBox*>(w)) {
            out.append({ where, c->currentText() });
            for (int i = 0; i < c->count(); ++i)
                out.append({ where + QStringLiteral("#item%1").arg(i), c->itemText(i) });
        } else if (auto* b = qobject_cast<QAbstractButton*>(w))
            out.append({ where, b->text() });
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            out.append({ where, g->title() });
        else if (auto* bar = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < bar->count(); ++i)
                if (bar->isTabVisible(i))
                    out.append({ where + QStringLiteral("#tab%1").arg(i), bar->tabText(i) });
        } else if (auto* v = qobject_cast<QAbstractItemView*>(w); v && !qobject_cast<QHeaderView*>(w))
            addModel(out, where, v);
        for (QAction* a : w->actions())
            if (a->isVisible())
                out.append({ where + QStringLiteral("#action"), a->text() });
    }
    return out;
}

QStringList TextsHolding(QWidget* window, QChar c)
{
    QStringList out;
    for (const ShownText& t : VisibleTexts(window))
        if (t.text.contains(c))
            out << t.where + QStringLiteral(": ") + t.text;
    return out;
}

QStringList BareColumnTitles(const QWidget* window)
{
    // Matches IDMAND or DTA_2, but not Data or an empty title.
    static const QRegularExpression columnName(QStringLiteral("^[A-Z][A-Z0-9_]*$"));
    QStringList bare;
    for (const QAbstractItemView* view : window->findChildren<QAbstractItemView*>()) {
        const QHeaderView* header = nullptr;
        if (auto* table = qobject_cast<const QTableView*>(view))
            header = table->horizontalHeader();
        else if (auto* tree = qobject_cast<const QTreeView*>(view))
            header = tree->header();
        // isVisible, unlike the check in VisibleTexts, needs the window really on screen; before
        // it is shown no grid is reported.
        if (!header || !view->model() || !view->isVisible() || header->isHidden())
            continue;
        const QAbstractItemModel* model = view->model();
        for (int c = 0; c < model->columnCount(); ++c) {
            if (header->isSectionHidden(c))
                continue;
            // the grids over data sets know the field of each column and whether it was given a caption
            const QString field = model->headerData(c, Qt::Horizontal, DataSetModel::FieldNameRole).toString();
            const QString title = model->headerData(c, Qt::Horizontal).toString();
            const bool given = model->headerData(c, Qt::Horizontal, DataSetModel::CaptionGivenRole).toBool();
            // A model that does not know the field role answers with an empty name and is passed
            // over. A caption given on purpose is accepted even when it equals the field name.
            if (!field.isEmpty() && !given && columnName.match(title).hasMatch() && title.compare(field, Qt::CaseInsensitive) == 0)
                bare << view->objectName() + QLatin1Char('.') + title;
        }
    }
    bare.removeDuplicates();
    return bare;
}

// The first visit takes the pages as they stand, so the loop skips each current one: a single tab
// widget with three usable pages gives 1 + 2 = 3 visits.
void OnEveryPage(QWidget* window, const std::function<void()>& visit)
{
    visit();
    for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
        if (!tabs->isVisible())
            continue;
        const int current = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            if (i == current || !tabs->isTabVisible(i) || !tabs->isTabEnabled(i))
                continue;
            tabs->setCurrentIndex(i);
            // Lets layout and queued work of the new page run before the visit looks at it.
            QApplication::processEvents();
            visit();
        }
        tabs->setCurrentIndex(current);
    }
}

QStringList BareColumnTitlesOnEveryPage(QWidget* window)
{
    QStringList bare;
    OnEveryPage(window, [&] { bare << BareColumnTitles(window); });
    // A grid outside the tabs is seen again at each visit, so its titles repeat.
    bare.removeDuplicates();
    return bare;
}

} // namespace corvan::testing
