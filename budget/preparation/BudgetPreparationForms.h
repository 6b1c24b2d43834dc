#pragma once
// The open procedures of the budget preparation forms, registered with the command dispatcher.

namespace corvan {

void RegisterBudgetPreparationForms();

} // namespace corvan
