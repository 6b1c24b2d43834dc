#pragma once
// The status panel "Autorizzazione" of a form: the text of its rights on the background of their
// colour (PermissionsToText).

#include <QString>

class QLabel;

namespace corvan::table {

void ShowRightsPanel(QLabel* panel, const QString& rights);

} // namespace corvan::table
