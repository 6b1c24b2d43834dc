/*
 * Ties three procedure names, as the command dispatcher receives them, to the budget data file
 * forms they open.
 */
#include "treasury/DataFileForms.h"

#include "core/menu/CommandDispatcher.h"
#include "treasury/FrmTracciatiBil.h"
#include "treasury/FrmTracciatiFinPub.h"
#include "treasury/FrmTracciatiVar.h"

namespace corvan::treasury {

void RegisterDataFileForms()
{
    auto& d = CommandDispatcher::instance();
    // This form takes the caption and the user but no rights, unlike the two below. The empty
    // QVariant means there is no result to hand back.
    d.RegisterShowForm(QStringLiteral("TFormTracciatiVar.ShowForm"), [](const ShowFormArgs& a) {
        TFormTracciatiVar::ShowForm(a.caption, a.user);
        return QVariant();
    });
    d.RegisterShowForm(QStringLiteral("TFormTracciatiBil.ShowForm"), [](const ShowFormArgs& a) {
        TFormTracciatiBil::ShowForm(a.caption, a.user, a.rights);
        return QVariant();
    });
    d.RegisterShowForm(QStringLiteral("TFormTracciatiFinPub.ShowForm"), [](const ShowFormArgs& a) {
        TFormTracciatiFinPub::ShowForm(a.caption, a.user, a.rights);
        return QVariant();
    });
}

} // namespace corvan::treasury
