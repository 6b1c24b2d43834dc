/*
 * Answers both requests with an information box naming the command, and touches no data.
 */
#include "treasury/TreasuryPrints.h"

#include "core/base/MsgDlg.h"
#include "core/menu/CommandDispatcher.h"

namespace corvan::treasury {

void TFormStampaRevMand::ShowForm(const QString& caption, const QString&, const QString& kind, bool)
{
    // Any kind other than "M" gets the collection orders' text.
    const QString what = kind == QLatin1String("M") ? tr("Stampa Mandati") : tr("Stampa Reversali");
    ShowMsgDlg(caption, CommandNotAvailableText(what), IconInfo, BtnOk);
}

int TFormDlgAnnullaStampaReversale::ShowForm(const QString&, const QString&, const QString&)
{
    ShowMsgDlg(tr("Annulla Stampa"), CommandNotAvailableText(tr("Annulla Stampa")), IconInfo, BtnOk);
    // Differs from 1, the value that tells the caller the printed state was cancelled.
    return 2;
}

} // namespace corvan::treasury
