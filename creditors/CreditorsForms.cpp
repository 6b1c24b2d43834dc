#include "creditors/CreditorsForms.h"

#include "creditors/CreditorsPaymentForms.h"
#include "creditors/FrmDebCred.h"
#include "core/menu/CommandDispatcher.h"

namespace corvan {

void RegisterCreditorsForms()
{
    auto& d = CommandDispatcher::instance();
    d.RegisterShowForm(QStringLiteral("TFormDebCred.ShowForm"), [](const ShowFormArgs& a) {
        creditors::TFormDebCred::ShowForm(a.caption, a.user, a.rights);
        return QVariant();
    });
    // NAZIONI, REGIONI, PROVINCIE, COMUNI: the places forms register here.

    // --- payments side (TPPAGAM, BANCHE): registered by the payment forms themselves.
    RegisterCreditorsPaymentForms();
}

} // namespace corvan
