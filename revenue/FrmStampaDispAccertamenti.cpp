/*
 * Feeds the shared availability print with the revenue side: the header, detail and two totals
 * data sets of a revenue data module, with the revenue session, procedure and package.
 */
#include "revenue/FrmStampaDispAccertamenti.h"

#include "movements/DMGestGenerale.h"
#include "revenue/RevenuePrintSupport.h"
#include "revenue/data/DMGestEntrata.h"

namespace corvan::revenue {

TFormStampaDispAccertamenti::TFormStampaDispAccertamenti(TDMGestEntrata* data, QWidget* parent)
    : TAvailabilityPrintForm(true, "FormStampaDispAccertamenti",
                             {data->CFTestata, data->CFDettaglio, data->CFTotali, data->CFTotali2}, RevenueSession(),
                             RevenueProc(), QStringLiteral("pkGestStampeEntrate"), parent)
{
}

void TFormStampaDispAccertamenti::ShowForm(const QString& caption, const QString& user)
{
    if (movements::TDMGestGenerale* general = movements::TDMGestGenerale::instance())
        general->RipristinaQuery();
    // Declared before the form and so destroyed after it, because the form holds pointers to this
    // module's data sets.
    TDMGestEntrata data(RevenueSession());
    TFormStampaDispAccertamenti form(&data);
    Run(form, caption, user);
}

} // namespace corvan::revenue
