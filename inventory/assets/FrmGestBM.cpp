#include "inventory/assets/FrmGestBM.h"

#include "core/base/MsgDlg.h"
#include "core/menu/CommandDispatcher.h"

namespace corvan::inventory {

int TFormGestBM::ShowFormFattura(const QString& caption, const QString&, const QString&, const QString&, const QString&, const QString&, bool)
{
    ShowMsgDlg(caption, CommandNotAvailableText(tr("Gestione Beni Mobili")), IconInfo, BtnOk);
    return 2;
}

} // namespace corvan::inventory
