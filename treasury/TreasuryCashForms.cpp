#include "treasury/TreasuryCashForms.h"

#include "core/menu/CommandDispatcher.h"
#include "treasury/FrmGestIncE.h"
#include "treasury/FrmGestPagS.h"

namespace corvan::treasury {

void RegisterTreasuryCashForms()
{
    auto& d = CommandDispatcher::instance();
    const auto withRights = [&d](const char* name, void (*show)(const QString&, const QString&, const QString&)) {
        d.RegisterShowForm(QString::fromLatin1(name), [show](const ShowFormArgs& a) {
            show(a.caption, a.user, a.rights);
            return QVariant();
        });
    };
    withRights("TFormGestPagS.ShowForm", &TFormGestPagS::ShowForm);
    withRights("TFormGestIncE.ShowForm", &TFormGestIncE::ShowForm);
}

} // namespace corvan::treasury
