/*
 * Binds three ShowForm command names to lambdas that open the matching form with the caption, user
 * and rights carried by the dispatcher's arguments. Two of the lambdas answer an empty QVariant;
 * the customisation form's passes on what its ShowForm returns.
 */
#include "core/admin/AdminForms.h"

#include "core/admin/FrmLOG.h"
#include "core/admin/FrmPersonalizzazioni.h"
#include "core/admin/FrmUtenti.h"
#include "core/menu/CommandDispatcher.h"

namespace corvan {

void RegisterAdminForms()
{
    CommandDispatcher::instance().RegisterShowForm(QStringLiteral("TFormUtenti.ShowForm"), [](const ShowFormArgs& a) {
        TFormUtenti::ShowForm(a.caption, a.user, a.rights);
        return QVariant();
    });
    CommandDispatcher::instance().RegisterShowForm(QStringLiteral("TFormPersonalizzazioni.ShowForm"), [](const ShowFormArgs& a) {
        return QVariant(TFormPersonalizzazioni::ShowForm(a.caption, a.user, a.rights));
    });
    CommandDispatcher::instance().RegisterShowForm(QStringLiteral("TFormLOG.ShowForm"), [](const ShowFormArgs& a) {
        TFormLOG::ShowForm(a.caption, a.user, a.rights);
        return QVariant();
    });
}

} // namespace corvan
