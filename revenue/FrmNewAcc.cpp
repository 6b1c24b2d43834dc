#include "revenue/FrmNewAcc.h"

#include "core/base/MsgDlg.h"
#include "core/menu/CommandDispatcher.h"

namespace corvan::revenue {

TFormNewAcc::TFormNewAcc(QWidget* parent) : QDialog(parent) {}
TFormNewAcc::~TFormNewAcc() = default;

int TFormNewAcc::ShowForm(QString&, QString&, int, bool)
{
    ShowMsgDlg(tr("Autocomposizione Accertamenti"), CommandNotAvailableText(tr("Autocomposizione Accertamenti")), IconInfo, BtnOk);
    return 2;
}

} // namespace corvan::revenue
