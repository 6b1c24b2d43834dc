#pragma once

#include <QString>

class QWidget;

namespace corvan::controls {

// Text value of a data control as the forms exchange it: check boxes travel as "S"/"N",
// look-up combos as their key. Unknown widgets read as empty.
QString ControlValue(QWidget* control);

// Writes the value back; false when the widget is not a data control.
bool SetControlValue(QWidget* control, const QString& value);

} // namespace corvan::controls
