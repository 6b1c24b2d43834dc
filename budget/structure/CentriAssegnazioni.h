#pragma once
// What the centres, managers and cost-centres forms share: the tree of a centre's or manager's rows
// with its three buttons, the immediate stored calls on the assignments of managers to centres, and
// the drawing of the centre's assignee.

#include "core/controls/Captions.h"

#include <QColor>
#include <QString>
#include <QStringList>

class QBoxLayout;
class QPushButton;
class QWidget;

namespace corvan {
class TDataSet;
namespace controls {
class TCVDBTreeView;
}
}

namespace corvan::budget {

// The assignee (FLDIRIGENTE "S") bold in red, selected or not; the others plain in `other`, and in
// white when selected where `selectedWhite` (the centres form) — else in `other` too.
void DrawAssignee(controls::TCVDBTreeView* tree, const QColor& other, bool selectedWhite);

// fnCFCentriRespIns, fnCFCentriRespUpd, fnCFCentriRespDel; true on success (after the refresh of the
// data sets given), false after the stored function's message.
bool AddAssignment(const QString& manager, const QString& centre, const QList<TDataSet*>& refresh);
bool MarkAssignee(const QString& assignment, const QString& centre, const QList<TDataSet*>& refresh);
bool DeleteAssignment(const QString& assignment, const QList<TDataSet*>& refresh);
// The same on the current row of a tree's assignments: nothing (false) when it has none; the centre
// is the row's own unless given.
bool DeleteCurrentAssignment(TDataSet* assignments, const QList<TDataSet*>& refresh);
bool MarkCurrentAssignee(TDataSet* assignments, const QString& centre, const QList<TDataSet*>& refresh);

// The box "caption" with the tree above its buttons, added to `layout`; the buttons get the names and
// captions given (QT_TR_NOOP texts of the form's own tr).
struct TreePanel {
    controls::TCVDBTreeView* tree = nullptr;
    QList<QPushButton*> buttons;
};
TreePanel AddTreePanel(QWidget* form, QBoxLayout* layout, const char* treeName, const char* caption,
                       const QList<QPair<const char*, const char*>>& buttons, TrFunction tr);

} // namespace corvan::budget
