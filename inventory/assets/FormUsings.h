#pragma once
// The movement dialogs' small helpers as the inventory's forms and dialogs call them, named once.

#include "core/table/DialogHelpers.h"

#include <QString>

namespace corvan::inventory {

using table::AmountOf;
using table::Combo;
using table::Field;
using table::MirrorCodeAndCombo;
using table::Named;
using table::OpenIfClosed;
using table::Shown;

// A literal of the source (UTF-8) as text.
inline QString L(const char* s) { return QString::fromUtf8(s); }

} // namespace corvan::inventory
