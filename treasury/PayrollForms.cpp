/*
 * Connects two menu procedures to their forms, passing on the caption, the user and the rights;
 * the returned QVariant is empty because neither form gives a result.
 */
#include "treasury/PayrollForms.h"

#include "core/menu/CommandDispatcher.h"
#include "treasury/FrmLinkDromal.h"

namespace corvan::treasury {

void RegisterPayrollForms(TFormContStip::Confirmation confirm)
{
    // Set before the procedure is registered, so the form cannot be opened from the menu without
    // its confirmation.
    TFormContStip::SetConfirmation(std::move(confirm));
    auto& d = CommandDispatcher::instance();
    d.RegisterShowForm(QStringLiteral("TFormContStip.ShowForm"), [](const ShowFormArgs& a) {
        TFormContStip::ShowForm(a.caption, a.user, a.rights);
        return QVariant();
    });
    d.RegisterShowForm(QStringLiteral("TFormLinkDromal.ShowForm"), [](const ShowFormArgs& a) {
        TFormLinkDromal::ShowForm(a.caption, a.user, a.rights);
        return QVariant();
    });
}

} // namespace corvan::treasury
