#pragma once
// The movement dialogs' small helpers as the inventory's forms and dialogs call them, named once.

#include "movements/DialogHelpers.h"

#include <QString>

namespace corvan::inventory {

using movements::dialogs::AmountOf;
using movements::dialogs::Combo;
using movements::dialogs::Field;
using movements::dialogs::MirrorCodeAndCombo;
using movements::dialogs::Named;
using movements::dialogs::OpenIfClosed;
using movements::dialogs::Shown;

// A literal of the source (UTF-8) as text.
inline QString L(const char* s) { return QString::fromUtf8(s); }

} // namespace corvan::inventory
