#include "withholding/WithholdingForms.h"

#include "core/menu/CommandDispatcher.h"
#include "withholding/FrmCodTributo.h"

namespace corvan::withholding {

void RegisterWithholdingForms()
{
    CommandDispatcher& d = CommandDispatcher::instance();
    d.RegisterShowForm(QStringLiteral("TFormCodTributo.ShowForm"), [](const ShowFormArgs& a) {
        TFormCodTributo::ShowForm(a.caption, a.user, a.rights);
        return QVariant();
    });
}

} // namespace corvan::withholding
