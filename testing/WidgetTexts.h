#pragma once
// Every text a user can see in a window: captions, titles, edits, combo items, tab and header titles,
// the cells of item views (all rows, not only those scrolled into view) and tool tips, each with the
// path of object names it was found under. Hidden widgets and pages are skipped.

#include <QList>
#include <QString>

class QWidget;

namespace corvan::testing {

struct ShownText {
    QString where; // object names from the window down, "/" between them
    QString text;
};

QList<ShownText> VisibleTexts(QWidget* window);
// The texts among them that hold the character, as "where: text" lines.
QStringList TextsHolding(QWidget* window, QChar c);

} // namespace corvan::testing
