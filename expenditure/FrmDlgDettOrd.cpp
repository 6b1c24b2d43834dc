#include "expenditure/FrmDlgDettOrd.h"

namespace corvan::expenditure {

// Not available yet: the caller sees a cancelled dialog.
int TFormDlgDettOrd::ShowForm(const QString&, const QString&, const QString&)
{
    return 2;
}

} // namespace corvan::expenditure
