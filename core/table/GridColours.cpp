/*
 * Colours grid rows through a delegate that adjusts each cell's style option just before drawing,
 * with the form's own rule applied last.
 */
#include "core/table/GridColours.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStyledItemDelegate>

namespace corvan::table {

namespace {

class GridColourDelegate : public QStyledItemDelegate {
public:
    GridColourDelegate(GridRowRule rule, QObject* parent) : QStyledItemDelegate(parent), m_rule(std::move(rule)) { }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        // The base call fills the option from the model, so it must precede the colours that
        // override it.
        QStyledItemDelegate::initStyleOption(option, index);
        // record number = row + 1
        option->backgroundBrush = (index.row() % 2 == 1) ? GridRowEven : GridRowOdd;
        option->palette.setColor(QPalette::Text, Qt::black);
        if (option->state & QStyle::State_Selected) {
            // Clearing the flag keeps the style's own highlight off the yellow.
            option->state &= ~QStyle::State_Selected;
            option->backgroundBrush = GridSelectedBack;
            option->palette.setColor(QPalette::Text, GridSelectedText);
        }
        if (m_rule)
            m_rule(index.row(), *option);
    }

private:
    GridRowRule m_rule;
};

} // namespace

void ApplyGridColours(QAbstractItemView* grid, GridRowRule rule)
{
    // A view does not own its delegate, so the grid as parent deletes it.
    if (grid)
        grid->setItemDelegate(new GridColourDelegate(std::move(rule), grid));
}

} // namespace corvan::table
