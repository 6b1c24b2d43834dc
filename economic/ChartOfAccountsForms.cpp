#include "economic/ChartOfAccountsForms.h"

#include "core/menu/CommandDispatcher.h"
#include "economic/FrmMastriConti.h"

namespace corvan::economic {

void RegisterChartOfAccountsForms()
{
    CommandDispatcher::instance().RegisterShowForm(QStringLiteral("TFormMastriConti.ShowForm"), [](const ShowFormArgs& a) {
        TFormMastriConti::ShowForm(a.caption, a.user, a.rights);
        return QVariant();
    });
}

} // namespace corvan::economic
