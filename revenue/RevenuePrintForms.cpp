#include "revenue/RevenuePrintForms.h"

#include "core/menu/CommandDispatcher.h"
#include "revenue/FrmStampaDispAccertamenti.h"
#include "revenue/FrmStampaDistintaRev.h"

namespace corvan::revenue {

void RegisterRevenuePrintForms()
{
    auto& d = CommandDispatcher::instance();
    d.RegisterShowForm(QStringLiteral("TFormStampaDispAccertamenti.ShowForm"), [](const ShowFormArgs& a) {
        TFormStampaDispAccertamenti::ShowForm(a.caption, a.user);
        return QVariant();
    });
    // the menu passes 1: the list holds a revenue data module of its own
    d.RegisterShowForm(QStringLiteral("TFormStampaDistintaRev.ShowForm"), [](const ShowFormArgs& a) {
        TFormStampaDistintaRev::ShowForm(a.caption, a.user, a.constants.isEmpty() || a.constants.first().toInt() == 1);
        return QVariant();
    });
}

} // namespace corvan::revenue
