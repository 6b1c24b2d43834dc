#include "core/controls/ScrollPage.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLayout>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QVariant>

#include <algorithm>
#include <climits>
#include <utility>

namespace corvan::controls {

namespace {

const char* const FitsScreenProperty = "_corvan_fits_screen";

// The room a window has on its screen: the available area less its title bar, and less a desktop
// panel where the screen reports none.
QSize RoomOf(const QWidget* window)
{
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return QSize(INT_MAX, INT_MAX);
    QSize room = screen->availableSize() - QSize(0, 32);
    if (screen->availableGeometry() == screen->geometry())
        room -= QSize(0, 40);
    return room;
}

// What a window's title bar needs: its title in the bold face of title bars, with the icon and the
// buttons beside it.
int TitleWidth(const QWidget* window)
{
    QFont bold = window->font();
    bold.setBold(true);
    return QFontMetrics(bold).horizontalAdvance(window->windowTitle()) + 110;
}

class FitToScreen;

// Brings a window that opens over its room within it, and onto the screen's area.
class WindowsWithinScreen : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(watched);
        const Qt::WindowType type = w->windowType();
        if (!w->isWindow() || (type != Qt::Window && type != Qt::Dialog) || w->property(Seen).toBool())
            return false;
        w->setProperty(Seen, true);
        const QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
        if (!screen || w->isMaximized() || w->isFullScreen())
            return false;
        // what the frame adds, where the window system has told it
        const QSize frame = w->frameGeometry().size() - w->size();
        const QSize room = RoomOf(w) - frame;
        if (w->width() > room.width() || w->height() > room.height())
            w->resize(w->size().boundedTo(room).expandedTo(w->minimumSize()));
        // a title the title bar would cut: the window as wide as the title needs, where it may be
        if (const int titled = std::min(TitleWidth(w), room.width());
            w->width() < titled && w->maximumWidth() >= titled)
            w->resize(titled, w->height());
        // the title bar and the whole window on the screen
        const QRect area = screen->availableGeometry();
        const QSize whole = w->size() + frame;
        QPoint at = w->pos();
        at.setX(qBound(area.left(), at.x(), qMax(area.left(), area.right() + 1 - whole.width())));
        at.setY(qBound(area.top(), at.y(), qMax(area.top(), area.bottom() + 1 - whole.height())));
        if (at != w->pos())
            w->move(at);
        return false;
    }

private:
    static constexpr const char* Seen = "_corvan_within_screen";
};

// Its least size is its page's whole, unless the window caps it to fit the screen; then it scrolls.
class PageScrollArea : public QScrollArea {
public:
    using QScrollArea::QScrollArea;

    FitToScreen* fitter = nullptr;

    // What the page needs to show whole.
    QSize wholeSize() const
    {
        const QSize least = widget() ? widget()->minimumSizeHint().expandedTo(widget()->minimumSize()) : QSize();
        return least + QSize(2 * frameWidth(), 2 * frameWidth());
    }
    QSize floorSize() const { return QScrollArea::minimumSizeHint(); }
    QSize cap() const { return m_cap; }
    void setCap(const QSize& cap)
    {
        if (cap == m_cap)
            return;
        m_cap = cap;
        invalidateUp();
    }

    QSize minimumSizeHint() const override
    {
        QSize least = wholeSize();
        const QSize floor = floorSize();
        const int bar = verticalScrollBar()->sizeHint().width();
        // a capped side scrolls (never below the room of its scroll bar), and its scroll bar takes
        // room of the other side
        if (least.height() > m_cap.height())
            least = QSize(least.width() + bar, qMax(m_cap.height(), floor.height()));
        if (least.width() > m_cap.width())
            least = QSize(qMax(m_cap.width(), floor.width()), least.height() + bar);
        return least;
    }
    QSize sizeHint() const override
    {
        const QSize whole = widget() ? widget()->sizeHint().expandedTo(wholeSize()) : QScrollArea::sizeHint();
        return whole.expandedTo(minimumSizeHint());
    }
    // the page's contents change as the form fills them: the window lays the area out again
    bool eventFilter(QObject* watched, QEvent* event) override;
    // polished with its window, which is then the window it stays in
    bool event(QEvent* event) override;

    // The sizes kept up to the window are stale, also through hidden pages (which pass nothing up).
    void invalidateUp()
    {
        for (QWidget* w = this; w && !w->isWindow(); w = w->parentWidget()) {
            w->updateGeometry();
            if (QWidget* up = w->parentWidget(); up && up->layout())
                up->layout()->invalidate();
        }
    }

private:
    QSize m_cap{INT_MAX, INT_MAX};
};

// Keeps a window that holds scrolling pages within its screen: when its least size is more than the
// screen's room, its pages give up what is missing, and a window that opens larger than the room is
// brought within it.
class FitToScreen : public QObject {
public:
    explicit FitToScreen(QWidget* window)
        : QObject(window)
        , m_window(window)
    {
    }
    void add(PageScrollArea* area)
    {
        m_areas.append(area);
        area->fitter = this;
        // a page polished after its window showed (a page of a tab widget not shown)
        if (m_window->isVisible() && !m_visible)
            shown();
    }
    // A page changed its size: the window is fitted again once the events of the moment are done.
    void schedule()
    {
        if (m_scheduled || !m_visible)
            return;
        m_scheduled = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_scheduled = false;
                if (!m_visible || !m_window->layout())
                    return;
                // pages that are not shown pass their changes up to nobody: the sizes are taken afresh
                for (const QPointer<PageScrollArea>& area : m_areas)
                    if (area)
                        area->invalidateUp();
                m_window->layout()->invalidate();
                m_window->layout()->activate();
                fit();
                if (std::exchange(m_opening, false))
                    bringWithinRoom();
            },
            Qt::QueuedConnection);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window && m_window->isWindow()) {
            if (event->type() == QEvent::Show) {
                shown();
            } else if (event->type() == QEvent::LayoutRequest && m_window->isVisible()) {
                fit();
            } else if (event->type() == QEvent::Hide) {
                m_visible = false;
            }
        }
        return false;
    }

private:
    void shown()
    {
        fit();
        bringWithinRoom();
        // and again once the form has filled what it shows
        m_visible = true;
        m_opening = true;
        schedule();
    }
    // Every page gives up what the window is over the room (pages side by side, or one over the other,
    // may give up more than needed: the window is then only allowed smaller); a page never takes back.
    void fit()
    {
        if (!m_window->layout())
            return;
        const QSize room = RoomOf(m_window);
        const QSize over = m_window->layout()->totalMinimumSize() - room;
        if (over.width() > 0 || over.height() > 0) {
            for (const QPointer<PageScrollArea>& area : m_areas) {
                if (!area)
                    continue;
                // what the page keeps of its whole on each side, less what the window is over
                const QSize kept = area->cap().boundedTo(area->wholeSize()), floor = area->floorSize();
                QSize cap = area->cap();
                if (over.height() > 0)
                    cap.setHeight(qMax(floor.height(), kept.height() - over.height()));
                if (over.width() > 0)
                    cap.setWidth(qMax(floor.width(), kept.width() - over.width()));
                area->setCap(cap);
            }
            // the pages grew while the window showed (a form filled): the window taken back within the room
            if (m_visible && !m_opening)
                bringWithinRoom();
        }
    }
    // A window that opens larger than the room (its own size, or the least size of its pages before
    // they gave up theirs) is brought within it; later the user's size holds.
    void bringWithinRoom()
    {
        const QSize room = RoomOf(m_window);
        if (m_window->width() > room.width() || m_window->height() > room.height())
            m_window->resize(m_window->size().boundedTo(room));
    }

    QWidget* m_window;
    QList<QPointer<PageScrollArea>> m_areas;
    bool m_scheduled = false;
    bool m_visible = false;
    bool m_opening = false;
};

bool PageScrollArea::event(QEvent* event)
{
    if (event->type() == QEvent::Polish && !fitter) {
        QWidget* w = window();
        auto* fit = dynamic_cast<FitToScreen*>(w->property(FitsScreenProperty).value<QObject*>());
        if (!fit) {
            fit = new FitToScreen(w);
            w->installEventFilter(fit);
            w->setProperty(FitsScreenProperty, QVariant::fromValue<QObject*>(fit));
        }
        fit->add(this);
    }
    return QScrollArea::event(event);
}

bool PageScrollArea::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == widget() && event->type() == QEvent::LayoutRequest) {
        invalidateUp();
        if (fitter)
            fitter->schedule();
    }
    return QScrollArea::eventFilter(watched, event);
}

} // namespace

QScrollArea* ScrollPageContents(QWidget* page, QWidget* below)
{
    QLayout* layout = page->layout();
    if (!layout)
        return nullptr;
    if (below)
        layout->removeWidget(below);
    auto* area = new PageScrollArea(page);
    area->setObjectName(page->objectName() + QStringLiteral("Scroll"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    auto* contents = new QWidget(area);
    contents->setObjectName(page->objectName() + QStringLiteral("Contents"));
    // a widget takes the layout off its former widget, and the widgets laid out in it with it
    contents->setLayout(layout);
    area->setWidget(contents);
    // the page shows through, as it did before it scrolled
    area->viewport()->setAutoFillBackground(false);
    contents->setAutoFillBackground(false);
    auto* fill = new QVBoxLayout(page);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(area);
    if (below)
        fill->addWidget(below);
    return area;
}

QObject* KeepWindowsWithinScreen(QObject* application)
{
    auto* filter = new WindowsWithinScreen(application);
    application->installEventFilter(filter);
    return filter;
}

} // namespace corvan::controls
