#pragma once
// The treasury's table forms: the payment types of the electronic order flow (PAGINF), the treasury
// payment types (TPPAGTES), the treasury accounts (CONTITESOR), the collection types (TPRISC) and the
// transcoding of codes (DECCOD); their open procedures and what they share.

#include <QString>
#include <functional>

class QGridLayout;
class QWidget;

namespace corvan {
class TCVOraSession;
namespace controls {
class TCVEdit;
}
namespace table {
class TFormTable;
}
}

namespace corvan::treasury {

void RegisterTreasuryTableForms();

// Tests act on a form in place of the user: the driver gets the form, shown, instead of its modal
// loop. Returns the previous driver.
using TableFormDriver = std::function<void(table::TFormTable& form)>;
TableFormDriver SetTableFormDriver(TableFormDriver driver);
// Shows the form modally, or hands it to the driver and closes it after.
void RunTableForm(table::TFormTable& form);

// The commands of the menu "Gestione" (Trova ... Conferma) enabled as their buttons are.
void SyncGestioneMenu(table::TFormTable& form);
// A double click on the grid does what "Modifica" does, only when "Modifica" may be pressed.
void DoubleClickAsModifica(table::TFormTable& form);

// An edit named `name` on row `row` of the box's grid, after its caption (translated in `context`).
controls::TCVEdit* AddCaptionedEdit(QGridLayout* grid, int row, const char* caption, const char* context, const char* name);

// TIPUTENTE of the user of this log-in ("M" for the users who may change what the program's
// supplier set); empty when unknown.
QString CurrentUserType(TCVOraSession* session);

} // namespace corvan::treasury
