#include "expenditure/FrmDlgImpBEc.h"

namespace corvan::expenditure {

// Not available yet: the caller sees a cancelled dialog.
int TFormDlgImpBEc::ShowForm(const QString&, const QString&, QString&)
{
    return 2;
}

} // namespace corvan::expenditure
