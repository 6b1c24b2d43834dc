#include "treasury/OrderPrintForms.h"

#include "core/menu/CommandDispatcher.h"
#include "treasury/FrmStampaRevMand.h"

namespace corvan::treasury {

void RegisterOrderPrintForms()
{
    // the menu passes the kind and 1: the print holds a data module of its own
    CommandDispatcher::instance().RegisterShowForm(QStringLiteral("TFormStampaRevMand.ShowForm"), [](const ShowFormArgs& a) {
        const QString kind = a.constants.value(0).toString();
        TFormStampaRevMand::ShowForm(a.caption, a.user, kind, a.constants.size() < 2 || a.constants.at(1).toInt() == 1);
        return QVariant();
    });
    // the movement forms print their orders with the kind they show: (caption, user, kind)
    CommandDispatcher::instance().RegisterDialog(
        QStringLiteral("TFormStampaRevMand.ShowForm"), [](QVariantList& io) {
            TFormStampaRevMand::ShowForm(
                io.value(0).toString(), io.value(1).toString(), io.value(2).toString(), false);
            return 1;
        });
}

} // namespace corvan::treasury
