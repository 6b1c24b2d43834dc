/*
 * Binds procedure names to the static ShowForm functions of the base data form and the five
 * indicator wizards, so that the dispatcher can open each by name.
 */
#include "core/menu/CommandDispatcher.h"
#include "final_accounts/indicators/FrmInfoBase.h"
#include "final_accounts/indicators/IndicatorWizards.h"

namespace corvan::final_accounts {

void RegisterIndicatorForms()
{
    CommandDispatcher& d = CommandDispatcher::instance();
    d.RegisterShowForm(QStringLiteral("TFormInfoBase.ShowForm"), [](const ShowFormArgs& a) {
        TFormInfoBase::ShowForm(a.caption, a.user, a.rights);
        return QVariant();
    });
    // The wizards take no rights, unlike the base data form. The inner lambda copies the function
    // pointer because the handler runs after this function has returned; only the outer one holds
    // d by reference.
    const auto wizard = [&d](const char* procedure, void (*show)(const QString&, const QString&)) {
        d.RegisterShowForm(QString::fromUtf8(procedure), [show](const ShowFormArgs& a) {
            show(a.caption, a.user);
            return QVariant();
        });
    };
    wizard("TFormStampaServInd.ShowForm", &TFormStampaServInd::ShowForm);
    wizard("TFormStampaServDiv.ShowForm", &TFormStampaServDiv::ShowForm);
    wizard("TFormStampaServDomInd.ShowForm", &TFormStampaServDomInd::ShowForm);
    wizard("TFormStampaIndFinEco.ShowForm", &TFormStampaIndFinEco::ShowForm);
    wizard("TFormStampaIndEntrata.ShowForm", &TFormStampaIndEntrata::ShowForm);
}

} // namespace corvan::final_accounts
