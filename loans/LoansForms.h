#pragma once
// The open procedures of the loan commands, registered with the command dispatcher.

namespace corvan::loans {

void RegisterLoansForms();

} // namespace corvan::loans
