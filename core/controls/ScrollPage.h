#pragma once
// A page taller or wider than the screen leaves room for (a small office screen is 1366x768) scrolls
// inside its window instead of making the window larger than the screen. Where the screen has room,
// the page shows whole, as if it did not scroll.

class QObject;
class QScrollArea;
class QWidget;

namespace corvan::controls {

// Moves the page's layout, with the widgets it holds, into a scroll area that fills the page; the
// page keeps its place (in its tab widget, stack or layout) and its children stay under it. `below`
// (a status bar of the layout) stays under the scroll area, always in sight. The page must have a
// layout. Returns the scroll area.
QScrollArea* ScrollPageContents(QWidget* page, QWidget* below = nullptr);

// Every window of the application that opens larger than its screen's room (a form laid out for a
// larger screen, or no window manager to bound it) is brought within the room and onto the screen
// the first time it shows; later the user's size holds. Installed once on the application; the
// filter returned is owned by it.
QObject* KeepWindowsWithinScreen(QObject* application);

} // namespace corvan::controls
