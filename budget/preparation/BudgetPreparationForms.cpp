#include "budget/preparation/BudgetPreparationForms.h"

#include "budget/preparation/FrmConfPeg.h"
#include "core/menu/CommandDispatcher.h"

namespace corvan {

void RegisterBudgetPreparationForms()
{
    CommandDispatcher::instance().RegisterCommand(QStringLiteral("CONFPEG"), [](const ShowFormArgs& a) {
        budget::TFrmConfPeg::ShowForm(a.caption, a.user, a.rights);
        return QVariant();
    });
}

} // namespace corvan
