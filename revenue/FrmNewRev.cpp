#include "revenue/FrmNewRev.h"

#include "core/base/MsgDlg.h"
#include "core/menu/CommandDispatcher.h"

namespace corvan::revenue {

TFormNewRev::TFormNewRev(QWidget* parent) : QDialog(parent) {}
TFormNewRev::~TFormNewRev() = default;

int TFormNewRev::ShowForm(QString&, bool)
{
    ShowMsgDlg(tr("Autocomposizione Reversali"), CommandNotAvailableText(tr("Autocomposizione Reversali")), IconInfo, BtnOk);
    return 2;
}

} // namespace corvan::revenue
