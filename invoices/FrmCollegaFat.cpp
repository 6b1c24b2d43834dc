#include "invoices/FrmCollegaFat.h"

#include "core/base/MsgDlg.h"
#include "core/menu/CommandDispatcher.h"

namespace corvan::invoices {

int TFormCollegaFat::ShowForm(const QString&, const QString&, const QString&, const QString&, const QString&, const QString&,
                              const QString&, const QString&, const QString&, const QString&, const QString&, const QString&, int,
                              const QString&)
{
    ShowMsgDlg(tr("Collegamento Fatture"), CommandNotAvailableText(tr("Collegamento Fatture")), IconInfo, BtnOk);
    return 2;
}

} // namespace corvan::invoices
