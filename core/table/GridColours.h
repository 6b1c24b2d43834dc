#pragma once
// The colours of the maintenance forms' grids: rows with an even record number white, odd ones a
// light grey-blue, the selected row in a blue font on light yellow. A form may add its own rule for a
// row (a struck-out grey for items no longer in use, say).

#include <QStyleOptionViewItem>
#include <functional>

class QAbstractItemView;

namespace corvan::table {

inline const QColor GridRowEven = QColor(0xFF, 0xFF, 0xFF);
inline const QColor GridRowOdd = QColor(0xC6, 0xDB, 0xE7);
inline const QColor GridSelectedBack = QColor(0xFF, 0xFF, 0xCE);
inline const QColor GridSelectedText = QColor(0x00, 0x00, 0xFF);

// Row (0-based) and the option about to be drawn; the rule may change font and colours.
using GridRowRule = std::function<void(int row, QStyleOptionViewItem& option)>;

// Installs the colours (and the rule) as the grid's item delegate.
void ApplyGridColours(QAbstractItemView* grid, GridRowRule rule = {});

} // namespace corvan::table
