#pragma once
// The open procedures of the register's commands, registered with the command dispatcher.

namespace corvan {
void RegisterCreditorsForms();
}
