#pragma once
// The open procedures of the budget structure forms, registered with the command dispatcher.

namespace corvan {

void RegisterBudgetStructureForms();

} // namespace corvan
