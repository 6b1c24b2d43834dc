#include "petty_cash/FrmDlgAccBEc.h"

#include "core/base/MsgDlg.h"
#include "core/menu/CommandDispatcher.h"

namespace corvan::petty_cash {

int TFormDlgAccBEc::ShowForm(QString&, const QString&)
{
    ShowMsgDlg(tr("Elenco Accertamenti"), CommandNotAvailableText(tr("Elenco Accertamenti")), IconInfo, BtnOk);
    return 2;
}

} // namespace corvan::petty_cash
