#include "expenditure/FrmDlgCup.h"

namespace corvan::expenditure {

// Not available yet: the caller sees a cancelled dialog.
int TFormDlgCup::ShowForm(QString&, QString&)
{
    return 2;
}

} // namespace corvan::expenditure
