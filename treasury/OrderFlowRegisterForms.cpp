#include "treasury/OrderFlowRegisterForms.h"

#include "core/menu/CommandDispatcher.h"
#include "treasury/FrmTracciatiOrdinativoInf.h"

namespace corvan::treasury {

void RegisterOrderFlowRegisterForms()
{
    // the menu passes the kind: "M" (ORDMAND) or "R" (ORDREV)
    CommandDispatcher::instance().RegisterShowForm(QStringLiteral("TFormTracciatiOrdinativoInf.ShowForm"), [](const ShowFormArgs& a) {
        TFormTracciatiOrdinativoInf::ShowForm(a.caption, a.user, a.constants.value(0).toString(), a.rights);
        return QVariant();
    });
}

} // namespace corvan::treasury
