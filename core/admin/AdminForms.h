#pragma once

namespace corvan {

// Registers the open procedures of the administration commands with the command dispatcher.
void RegisterAdminForms();

} // namespace corvan
