#pragma once
// Registers the open procedures of the budget cycle's forms with the command dispatcher.

namespace corvan {

void RegisterBudgetPreparationForms();

} // namespace corvan
