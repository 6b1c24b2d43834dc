#pragma once
// The colours every own control uses, and the one way they are put on a control.

#include <QColor>

class QWidget;

namespace corvan::controls {

// White: a normal or disabled field.
inline const QColor ColorNormal = QColor(0xFF, 0xFF, 0xFF);
// Pale yellow: a mandatory field that is empty.
inline const QColor ColorMandatory = QColor(0xFF, 0xFF, 0xCF);
// Light red: a value its look-up did not find.
inline const QColor ColorNotFound = QColor(0xFF, 0x9B, 0x9B);

// Sets the background of a text control (all colour groups, so a disabled control keeps it).
void SetControlColor(QWidget* control, const QColor& color);
QColor ControlColor(const QWidget* control);
// Text colour of the control in every colour group.
void SetControlTextColor(QWidget* control, const QColor& color);

// Marks a plain line edit or list as mandatory the way the own edits are: pale yellow while it is
// enabled and empty (a list: nothing or its empty first item chosen), white otherwise; it follows
// the control's changes until the mark is taken off.
void SetMandatoryMark(QWidget* control, bool mandatory);
bool HasMandatoryMark(const QWidget* control);

} // namespace corvan::controls
