#include "budget_variations/BudgetVariationsForms.h"

#include "budget_variations/FrmStampaVariazioni.h"
#include "budget_variations/FrmVariazioni.h"
#include "core/menu/CommandDispatcher.h"

namespace corvan {

void RegisterBudgetVariationsForms()
{
    // the kind (11 plan, 12 budget) is the command's constant
    for (const char* code : {"VARPEG", "VARBIL"})
        CommandDispatcher::instance().RegisterCommand(QString::fromLatin1(code), [](const ShowFormArgs& a) {
            return QVariant(budget::TFormVariazioni::ShowForm(a.caption, a.user, a.constants.value(0).toInt(), a.rights));
        });
    // the menu's prints (STAMPAVARPEG, STAMPAVARBIL) and the variations form's print button: the
    // kind, and whether the print makes its own data module
    CommandDispatcher::instance().RegisterShowForm(QStringLiteral("TFormStampaVariazioni.ShowForm"), [](const ShowFormArgs& a) {
        budget::TFormStampaVariazioni::ShowForm(a.caption, a.user, a.constants.value(1).toInt() != 0, a.constants.value(0).toInt());
        return QVariant();
    });
}

} // namespace corvan
