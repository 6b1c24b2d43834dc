#pragma once
// The open procedures of the withholding commands, registered with the command dispatcher.

namespace corvan::withholding {

void RegisterWithholdingForms();

} // namespace corvan::withholding
