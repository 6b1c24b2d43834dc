/*
 * Registers, under their command names, the handlers that open the chart of accounts and the
 * journal prints, so the dispatcher can show a form by name.
 */
#include "economic/ChartOfAccountsForms.h"

#include "core/menu/CommandDispatcher.h"
#include "economic/FrmMastriConti.h"
#include "economic/FrmStampaBrogliaccio.h"
#include "economic/FrmStampaGiornPrimaNota.h"
#include "economic/FrmStampaRateiRisconti.h"

namespace corvan::economic {

void RegisterChartOfAccountsForms()
{
    auto& d = CommandDispatcher::instance();
    // Registered on its own because this form also takes the user's rights, which the shared
    // helper does not pass.
    d.RegisterShowForm(QStringLiteral("TFormMastriConti.ShowForm"), [](const ShowFormArgs& a) {
        TFormMastriConti::ShowForm(a.caption, a.user, a.rights);
        return QVariant();
    });
    // GIORNPRINOT, BRPARAM, MOVMAN and MOVRATRISC
    const auto plain = [&d](const char* name, void (*show)(const QString&, const QString&)) {
        d.RegisterShowForm(QString::fromLatin1(name), [show](const ShowFormArgs& a) {
            show(a.caption, a.user);
            return QVariant();
        });
    };
    plain("TFormStampaGiornPrimaNota.ShowForm", &TFormStampaGiornPrimaNota::ShowForm);
    plain("TFormStampaBrogliaccio.ShowForm", &TFormStampaBrogliaccio::ShowForm);
    plain("TFormStampaPriNotUtente.ShowForm", &TFormStampaPriNotUtente::ShowForm);
    plain("TFormStampaRateiRisconti.ShowForm", &TFormStampaRateiRisconti::ShowForm);
}

} // namespace corvan::economic
