#pragma once
// The menu and the tool row that the forms of the yearly budget cycle share: "&File" with "&Esci"
// and "&?" with "&Guida al prodotto" above the form; the tool bar with "Esci" and "Aiuto" and the
// language frame at its right. The help entries stay disabled: no help file comes with the program.

#include <QStringList>

class QDialog;
class QHBoxLayout;

namespace corvan::budget {

// The menu bar, set on the form's layout; "&Esci" rejects the form.
void AddCycleMenu(QDialog* form);
// The tool row, for the caller to add to its layout; "Esci" rejects the form.
QHBoxLayout* NewCycleToolRow(QDialog* form);
// The server's check of a step of the cycle (its nine slots); true when the step may go on. A call
// that fails is shown with the form's caption instead of reaching the form's event handler.
bool CycleStepAllowed(QStringList& check, const QString& caption);

} // namespace corvan::budget
