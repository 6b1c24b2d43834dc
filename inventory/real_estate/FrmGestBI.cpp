#include "inventory/real_estate/FrmGestBI.h"

#include "core/base/MsgDlg.h"
#include "core/menu/CommandDispatcher.h"

namespace corvan::inventory {

int TFormGestBI::ShowFormFattura(const QString& caption, const QString&, const QString&, const QString&, const QString&, const QString&, bool)
{
    ShowMsgDlg(caption, CommandNotAvailableText(tr("Gestione Beni Immobili")), IconInfo, BtnOk);
    return 2;
}

} // namespace corvan::inventory
