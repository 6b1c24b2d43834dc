#include "revenue/RevenuePrintForms.h"

#include "core/menu/CommandDispatcher.h"
#include "revenue/FrmStampaDispAccertamenti.h"
#include "revenue/FrmStampaDestUso.h"
#include "revenue/FrmStampaDistintaRev.h"
#include "revenue/FrmStampaElMandRevCop.h"
#include "revenue/FrmStampeAccertamenti.h"
#include "revenue/FrmStampeReversali.h"

namespace corvan::revenue {

void RegisterRevenuePrintForms()
{
    auto& d = CommandDispatcher::instance();
    // the menu passes 1: the list holds a revenue data module of its own
    d.RegisterShowForm(QStringLiteral("TFormStampaDistintaRev.ShowForm"), [](const ShowFormArgs& a) {
        TFormStampaDistintaRev::ShowForm(a.caption, a.user, a.constants.isEmpty() || a.constants.first().toInt() == 1);
        return QVariant();
    });
    // the lists of orders and assessments, the destinations of use and the covering orders
    print::RegisterPrintForms({{"TFormStampaDispAccertamenti.ShowForm", &TFormStampaDispAccertamenti::ShowForm},
                               {"TFormStampaElencoRev.ShowForm", &TFormStampaElencoRev::ShowForm},
                               {"TFormStampaRiscCodMec.ShowForm", &TFormStampaRiscCodMec::ShowForm},
                               {"TFormStampaGiornaleEntrate.ShowForm", &TFormStampaGiornaleEntrate::ShowForm},
                               {"TFormStampaElencoAcc.ShowForm", &TFormStampaElencoAcc::ShowForm},
                               {"TFormStampaMastroAcc.ShowForm", &TFormStampaMastroAcc::ShowForm},
                               {"TFormStampaDestUso.ShowForm", &TFormStampaDestUso::ShowForm}});
    // the menu passes the kind: "R" collection orders, "M" payment orders
    d.RegisterShowForm(QStringLiteral("TFormStampaElMandRevCop.ShowForm"), [](const ShowFormArgs& a) {
        TFormStampaElMandRevCop::ShowForm(a.caption, a.user, a.constants.value(0).toString().trimmed().toUpper());
        return QVariant();
    });
}

} // namespace corvan::revenue
