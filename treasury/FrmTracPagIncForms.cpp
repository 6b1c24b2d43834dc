/*
 * Binds the menu command of the treasurer's return files to the form's open procedure; the menu's
 * arguments go unused and the handler returns an empty value.
 */
#include "treasury/FrmTracPagIncForms.h"

#include "core/menu/CommandDispatcher.h"
#include "treasury/FrmTracPagInc.h"

namespace corvan::treasury {

void RegisterReturnFileForms()
{
    CommandDispatcher::instance().RegisterShowForm(QStringLiteral("TFormTracPagInc.ShowForm"), [](const ShowFormArgs&) {
        TFormTracPagInc::ShowForm();
        return QVariant();
    });
}

} // namespace corvan::treasury
