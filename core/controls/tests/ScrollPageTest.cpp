// A page that scrolls in its window: whole where the screen has room for it, and giving up only what
// the screen lacks, also when it is a page of a tab widget not shown.
#include "core/controls/ScrollPage.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <memory>

using namespace corvan::controls;

namespace {

// A page of `lines` labels one under the other.
QWidget* Page(QWidget* parent, int lines)
{
    // The page is handed over with its layout already filled, so its minimum height grows with
    // `lines` before anything is shown.
    auto* page = new QWidget(parent);
    auto* l = new QVBoxLayout(page);
    for (int i = 0; i < lines; ++i)
        l->addWidget(new QLabel(QStringLiteral("Riga %1").arg(i), page));
    return page;
}

// Asks the layout what its contents need, not the widget for its present size. The widget must
// already have a layout, since the pointer is used unchecked.
int LeastHeight(QWidget* w) { return w->layout()->totalMinimumSize().height(); }

// The available size leaves out what the desktop reserves, such as a taskbar, so it can be less
// than the full screen height.
int Room() { return QGuiApplication::primaryScreen()->availableSize().height(); }

// Both pages sit behind another tab, so the limit has to hold for a page that has never been
// visible, not just for the current one.
TEST(ScrollPage, AShortPageShowsWholeATallOneFitsTheScreenAndScrolls)
{
    struct Case {
        int lines;
        bool fits;
    };
    // Three labels fit any usual screen. Two hundred are meant to need more than its height, and
    // the second case rests on that.
    for (const Case c : {Case{3, true}, Case{200, false}}) {
        QDialog window;
        auto* tabs = new QTabWidget(&window);
        (new QVBoxLayout(&window))->addWidget(tabs);
        // The tab added first becomes the current one, which keeps the page under test hidden
        // while the window is sized.
        tabs->addTab(Page(tabs, 2), QStringLiteral("Prima"));
        QWidget* page = Page(tabs, c.lines);
        // Taken before the contents go into the scroll area: afterwards the page's layout would no
        // longer tell the height the labels need by themselves.
        const int whole = page->layout()->totalMinimumSize().height();
        QScrollArea* area = ScrollPageContents(page);
        tabs->addTab(page, QStringLiteral("Seconda"));
        window.show();
        // Handling the first round can post further layout events, so a second round lets the
        // sizes settle before they are read.
        QApplication::processEvents();
        QApplication::processEvents();
        EXPECT_LE(LeastHeight(&window), Room()) << c.lines;
        EXPECT_LE(window.height(), Room()) << c.lines;
        if (c.fits)
            EXPECT_GE(area->minimumSizeHint().height(), whole) << "nothing of a page that fits is given up";
        else
            EXPECT_LT(area->minimumSizeHint().height(), whole);
        // The search goes through all descendants, so labels that now lie deeper, inside the
        // scroll area, still count.
        EXPECT_EQ(page->findChildren<QLabel*>().size(), c.lines) << "the page keeps its widgets";
    }
}

TEST(ScrollPage, AWindowThatOpensLargerThanTheScreenIsBroughtWithinIt)
{
    // Held by the test, so the keeper is destroyed with it and does not stay on for the tests that
    // follow.
    const std::unique_ptr<QObject> keeper(KeepWindowsWithinScreen(qApp));
    // Position as well as size is needed here, because a window small enough can still lie outside
    // the screen.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        const char* name;
        QSize size;
        QPoint at;
        bool shrinks;
    };
    // With an available area of 1000x800 the first window asks for 1400x1100 and must shrink. The
    // second, 200x150 and 50 pixels past the far corner, must move and keep its size.
    for (const Case& c : {Case{"too wide and tall", area.size() + QSize(400, 300), area.topLeft(), true},
                          Case{"fits but off the screen", QSize(200, 150), area.bottomRight() + QPoint(50, 50), false}}) {
        SCOPED_TRACE(c.name);
        QWidget window;
        window.resize(c.size);
        window.move(c.at);
        window.show();
        QApplication::processEvents();
        EXPECT_LE(window.width(), area.width());
        EXPECT_LE(window.height(), area.height());
        // The frame counts too: contents that fit are not enough if the title bar or a border
        // sticks out.
        EXPECT_TRUE(area.contains(window.frameGeometry())) << window.frameGeometry().x() << "," << window.frameGeometry().y() << " "
                                                           << window.frameGeometry().width() << "x" << window.frameGeometry().height() << " in "
                                                           << area.width() << "x" << area.height();
        EXPECT_EQ(window.size() != c.size, c.shrinks);
        // later the user's size holds
        window.hide();
        // The same window is shown a second time at the size refused before, and now keeps it: the
        // limit applies to its first showing.
        window.resize(c.size);
        window.show();
        QApplication::processEvents();
        EXPECT_EQ(window.size(), c.size);
    }
}

TEST(ScrollPage, AWindowNarrowerThanItsTitleIsWidenedForItWithinTheScreen)
{
    const std::unique_ptr<QObject> keeper(KeepWindowsWithinScreen(qApp));
    const int screen = QGuiApplication::primaryScreen()->availableGeometry().width();
    const QString title = QStringLiteral("COMUNE DI ESEMPIO - Formazione del prospetto di conciliazione");
    struct Case {
        const char* name;
        int width;
        bool fixed;
        int repeat; // the title so many times over
        bool widened;
    };
    // The 700 pixel case expects the title to fit as it stands. Thirty copies make a title no
    // screen is expected to hold, so there widening must stop at the screen.
    for (const Case& c : { Case { "narrow", 300, false, 1, true },
             Case { "wide enough", 700, false, 1, false }, Case { "fixed width", 300, true, 1, false },
             Case { "title longer than the screen", 300, false, 30, true } }) {
        SCOPED_TRACE(c.name);
        QWidget window;
        window.setWindowTitle(QStringList(c.repeat, title).join(QLatin1Char(' ')));
        // A fixed width sets minimum and maximum alike, and the title must not override it.
        if (c.fixed)
            window.setFixedWidth(c.width);
        window.resize(c.width, 200);
        window.show();
        QApplication::processEvents();
        // The expected width is that of the title in the window's own font made bold, usually
        // wider than the regular face.
        QFont bold = window.font();
        bold.setBold(true);
        const int needed = QFontMetrics(bold).horizontalAdvance(window.windowTitle());
        EXPECT_EQ(window.width() != c.width, c.widened) << window.width();
        EXPECT_EQ(window.height(), 200);
        EXPECT_LE(window.width(), screen);
        if (c.widened) {
            // A title that fits must get its full text width. For the long one the bound is the
            // screen less 110: on a 1000 pixel screen the window ends between 890 and 1000 wide.
            EXPECT_GE(window.width(), std::min(needed, screen - 110));
        }
    }
}

} // namespace
