/*
 * Links command names to the procedures that open the register's forms, all through the one shared
 * dispatcher. RegisterCreditorsForms adds the debtor and territory forms itself, then hands over
 * to the payment forms for theirs.
 */
#include "creditors/CreditorsForms.h"

#include "creditors/CreditorsPaymentForms.h"
#include "creditors/FrmCitta.h"
#include "creditors/FrmDebCred.h"
#include "creditors/FrmNazioni.h"
#include "creditors/FrmProvince.h"
#include "creditors/FrmRegioni.h"
#include "core/menu/CommandDispatcher.h"

namespace corvan {

void RegisterCreditorsForms()
{
    auto& d = CommandDispatcher::instance();
    // The lambda captures nothing: caption, user and rights arrive with the call, so one
    // registration serves any user. ShowForm yields no result to pass on, hence the empty
    // QVariant, here and in the registrations below.
    d.RegisterShowForm(QStringLiteral("TFormDebCred.ShowForm"), [](const ShowFormArgs& a) {
        creditors::TFormDebCred::ShowForm(a.caption, a.user, a.rights);
        return QVariant();
    });
    // NAZIONI, REGIONI, PROVINCIE, COMUNI
    d.RegisterShowForm(QStringLiteral("TFormNazioni.ShowForm"), [](const ShowFormArgs& a) {
        creditors::TFormNazioni::ShowForm(a.caption, a.user, a.rights);
        return QVariant();
    });
    d.RegisterShowForm(QStringLiteral("TFormRegioni.ShowForm"), [](const ShowFormArgs& a) {
        creditors::TFormRegioni::ShowForm(a.caption, a.user, a.rights);
        return QVariant();
    });
    d.RegisterShowForm(QStringLiteral("TFormProvince.ShowForm"), [](const ShowFormArgs& a) {
        creditors::TFormProvince::ShowForm(a.caption, a.user, a.rights);
        return QVariant();
    });
    d.RegisterShowForm(QStringLiteral("TFormCitta.ShowForm"), [](const ShowFormArgs& a) {
        creditors::TFormCitta::ShowForm(a.caption, a.user, a.rights);
        return QVariant();
    });

    // --- payments side (TPPAGAM, BANCHE): registered by the payment forms themselves.
    RegisterCreditorsPaymentForms();
}

} // namespace corvan
