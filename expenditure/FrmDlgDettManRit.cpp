#include "expenditure/FrmDlgDettManRit.h"

namespace corvan::expenditure {

// Not available yet: the caller sees a cancelled dialog.
int TFormDlgDettManRit::ShowForm(const QString&, const QString&)
{
    return 2;
}

} // namespace corvan::expenditure
