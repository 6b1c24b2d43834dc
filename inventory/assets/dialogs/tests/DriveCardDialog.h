#pragma once
// The tests' hand on the asset card dialogs.

#include "inventory/assets/dialogs/CardDialog.h"

#include <functional>

namespace corvan::inventory::testing {

// Runs a dialog's open procedure with `steps` in place of the user; the modal result.
template <class D>
int drive(const std::function<int()>& open, const std::function<void(D&)>& steps)
{
    dialogs::TCardDialog::SetDriver([&](dialogs::TCardDialog& d) {
        steps(dynamic_cast<D&>(d));
        return d.result();
    });
    return open();
}

} // namespace corvan::inventory::testing
