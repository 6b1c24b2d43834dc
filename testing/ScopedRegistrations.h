#pragma once
// The open procedures registered with the command dispatcher when the guard is made, put back when it
// goes: what a test registers (a subsystem's forms, a stub of its own) is gone for the tests after it
// in the same process. The test main keeps one around every test.

#include "core/menu/CommandDispatcher.h"

namespace corvan::testing {

class ScopedRegistrations {
public:
    ScopedRegistrations() : m_saved(CommandDispatcher::instance().Saved()) {}
    ~ScopedRegistrations() { CommandDispatcher::instance().Restore(std::move(m_saved)); }
    ScopedRegistrations(const ScopedRegistrations&) = delete;
    ScopedRegistrations& operator=(const ScopedRegistrations&) = delete;

private:
    CommandDispatcher::Registrations m_saved;
};

} // namespace corvan::testing
