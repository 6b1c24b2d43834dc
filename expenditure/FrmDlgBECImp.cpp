#include "expenditure/FrmDlgBECImp.h"

namespace corvan::expenditure {

// Not available yet: the caller sees a cancelled dialog.
int TFormDlgBECImp::ShowForm()
{
    return 2;
}

} // namespace corvan::expenditure
