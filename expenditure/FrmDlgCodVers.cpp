#include "expenditure/FrmDlgCodVers.h"

namespace corvan::expenditure {

// Not available yet: the caller sees a cancelled dialog.
int TFormDlgCodVers::ShowForm(QString&)
{
    return 2;
}

} // namespace corvan::expenditure
