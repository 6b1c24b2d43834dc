#pragma once
// Every text a user can see in a window: captions, titles, edits, combo items, tab and header titles,
// the cells of item views (all rows, not only those scrolled into view) and tool tips, each with the
// path of object names it was found under. Hidden widgets and pages are skipped.

#include <QList>
#include <QString>

#include <functional>

class QWidget;

namespace corvan::testing {

struct ShownText {
    QString where; // object names from the window down, "/" between them
    QString text;
};

QList<ShownText> VisibleTexts(QWidget* window);
// The texts among them that hold the character, as "where: text" lines.
QStringList TextsHolding(QWidget* window, QChar c);

// The column titles of the window's visible grids that were given no caption and show the bare name
// of their column ("IDMAND"), as "grid.COLUMN"; hidden columns are not shown and not counted.
QStringList BareColumnTitles(const QWidget* window);
// Runs `visit` on the window as it shows now and again with each other page of its tab widgets shown in
// turn (the page shown before is put back).
void OnEveryPage(QWidget* window, const std::function<void()>& visit);
// BareColumnTitles over every page of the window.
QStringList BareColumnTitlesOnEveryPage(QWidget* window);

} // namespace corvan::testing
