#include "expenditure/FrmDlgAllegPag.h"

namespace corvan::expenditure {

// Not available yet: the caller sees a cancelled dialog.
int TFormDlgAllegPag::ShowForm(QString&, QString&)
{
    return 2;
}

} // namespace corvan::expenditure
