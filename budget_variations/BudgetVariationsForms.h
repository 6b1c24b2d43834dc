#pragma once
// The open procedure of the variations form, registered with the command dispatcher for the plan's
// (VARPEG) and the budget's (VARBIL) variations.

namespace corvan {

void RegisterBudgetVariationsForms();

} // namespace corvan
