#pragma once
// The open procedures of the VAT side forms registered with the command dispatcher: LISTINO (the
// price list), MODPAG (the payment methods), CORRISPVEN (the daily takings), TABINDXML (the index of
// electronic-invoice files) and ELECLIFORN (the customers and suppliers communication); and the one
// seam through which tests run these forms instead of showing them modally.

#include <QDialog>
#include <functional>

namespace corvan::table {
class TFormTable;
}

namespace corvan::controls {
class TCVDBLookupCombo;
class TCVEdit;
class TCVStatusBar;
}

namespace corvan::invoices {

void RegisterVatMiscForms();

// A test's driver runs on the form instead of its modal showing; the form is closed afterwards if the
// driver left it open. Returns the driver replaced.
using VatFormDriver = std::function<void(QDialog&)>;
VatFormDriver SetVatFormDriver(VatFormDriver driver);
// Shows the form modally, or hands it to the test's driver. Returns the form's result.
int RunVatForm(QDialog& form);

// "Trova" of a table form in "RICERCA": the look-up runs with the form's list hidden behind it.
bool FindWithListHidden(table::TFormTable& form);

// A code typed in `edit` chooses the combo's row with that code (trimmed), and a row chosen in the
// combo writes its code into the edit.
void CoupleCodeAndCombo(controls::TCVEdit* edit, controls::TCVDBLookupCombo* combo);

} // namespace corvan::invoices
