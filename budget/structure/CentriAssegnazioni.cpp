/*
 * Runs the stored calls that add, mark and delete the assignments of managers to centres, and
 * supplies the coloured tree panel around them. The functions on a current row read its code and
 * pass it to the plain functions, which all end in Call; only after a successful call are the
 * caller's data sets refreshed, in the order given.
 */
#include "budget/structure/CentriAssegnazioni.h"

#include "budget/structure/DMTabBase.h"
#include "core/controls/Captions.h"
#include "core/controls/CVDBTreeView.h"
#include "core/data/DataSet.h"
#include "core/data/StoredCall.h"
#include "core/table/DataSetHelpers.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvan::budget {

namespace {

const QString kPkContCDR = QStringLiteral("PkContCDR");

// On failure it returns before the loop, so the data sets keep their rows and position. The list
// may be empty, but a pointer in it goes to the refresh unchecked.
bool Call(const char* function, QStringList args, const QList<TDataSet*>& refresh)
{
    if (!CallStoredFunction(BudgetProc(), kPkContCDR, QString::fromLatin1(function), args))
        return false;
    for (TDataSet* d : refresh)
        table::RefreshKeepingPosition(d);
    return true;
}

} // namespace

void DrawAssignee(controls::TCVDBTreeView* tree, const QColor& other, bool selectedWhite)
{
    // The colour and the flag are captured by value because the tree calls this long after
    // DrawAssignee has returned. A node without FLDIRIGENTE yields an empty string and is drawn as
    // a plain row.
    tree->SetOnDrawNode([other, selectedWhite](const controls::TCVDBTreeView::Node& node, bool selected, QFont& font, QColor& color) {
        const bool assignee = node.values.value(QStringLiteral("FLDIRIGENTE")).toString() == QLatin1String("S");
        font.setBold(assignee);
        if (assignee)
            color = QColor(0xFF, 0x00, 0x00);
        else if (selected && selectedWhite)
            color = Qt::white;
        else
            color = other;
    });
}

bool AddAssignment(const QString& manager, const QString& centre, const QList<TDataSet*>& refresh)
{
    return Call("fnCFCentriRespIns", {manager, centre, GetSessionCode(), QStringLiteral("?")}, refresh);
}

bool MarkAssignee(const QString& assignment, const QString& centre, const QList<TDataSet*>& refresh)
{
    return Call("fnCFCentriRespUpd", {assignment, centre, GetSessionCode()}, refresh);
}

bool DeleteAssignment(const QString& assignment, const QList<TDataSet*>& refresh)
{
    return Call("fnCFCentriRespDel", {assignment, GetSessionCode()}, refresh);
}

namespace {
QString CurrentValue(TDataSet* rows, const char* column)
{
    // A missing, closed or empty data set gives an empty string, which the callers read as "no
    // current row".
    if (!rows || !rows->active() || rows->isEmpty())
        return {};
    return rows->fieldByName(QString::fromLatin1(column))->asString();
}
} // namespace

bool DeleteCurrentAssignment(TDataSet* assignments, const QList<TDataSet*>& refresh)
{
    const QString code = CurrentValue(assignments, "CODCDR");
    return !code.isEmpty() && DeleteAssignment(code, refresh);
}

bool MarkCurrentAssignee(TDataSet* assignments, const QString& centre, const QList<TDataSet*>& refresh)
{
    const QString code = CurrentValue(assignments, "CODCDR");
    // The row's code is tested first, so without a row no call is made. An empty centre is
    // replaced by the row's NUMCDR.
    return !code.isEmpty() && MarkAssignee(code, centre.isEmpty() ? CurrentValue(assignments, "NUMCDR") : centre, refresh);
}

TreePanel AddTreePanel(QWidget* form, QBoxLayout* layout, const char* treeName, const char* caption,
                       const QList<QPair<const char*, const char*>>& buttons, TrFunction tr)
{
    TreePanel p;
    auto* box = TrCaption(new QGroupBox(form), caption, tr);
    auto* v = new QVBoxLayout(box);
    p.tree = new controls::TCVDBTreeView(box);
    p.tree->setObjectName(QString::fromLatin1(treeName));
    v->addWidget(p.tree, 1);
    auto* row = new QHBoxLayout;
    for (const auto& [name, text] : buttons) {
        auto* b = TrCaption(new QPushButton(box), text, tr);
        b->setObjectName(QString::fromLatin1(name));
        row->addWidget(b);
        // Kept in the order of the argument, so a form can reach its buttons by position as well
        // as by name.
        p.buttons << b;
    }
    v->addLayout(row);
    layout->addWidget(box, 1);
    return p;
}

} // namespace corvan::budget
