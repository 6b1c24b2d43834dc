/*
 * Puts two forms within reach of the command dispatcher under their ShowForm names; each handler
 * passes on the caption and the user and gives back an empty QVariant.
 */
#include "treasury/FrmExpDistForms.h"

#include "core/menu/CommandDispatcher.h"
#include "treasury/FrmExpDist.h"

namespace corvan::treasury {

void RegisterExpDistForms()
{
    auto& d = CommandDispatcher::instance();
    d.RegisterShowForm(QStringLiteral("TFormExpDistMand.ShowForm"), [](const ShowFormArgs& a) {
        TFormExpDistMand::ShowForm(a.caption, a.user);
        return QVariant();
    });
    d.RegisterShowForm(QStringLiteral("TFormExpDistRev.ShowForm"), [](const ShowFormArgs& a) {
        TFormExpDistRev::ShowForm(a.caption, a.user);
        return QVariant();
    });
}

} // namespace corvan::treasury
