/*
 * Binds the shared availability form to the commitment tables and their print package, and opens
 * it on an expenditure data module that lives only as long as the call.
 */
#include "expenditure/prints/FrmStampaDispImpegni.h"

#include "expenditure/data/DMGestSpese.h"
#include "movements/DMGestGenerale.h"

namespace corvan::expenditure {

namespace {

movements::TDMGestGenerale* General() { return movements::TDMGestGenerale::instance(); }

} // namespace

TFormStampaDispImpegni::TFormStampaDispImpegni(TDMGestSpese* data, QWidget* parent)
    : TAvailabilityPrintForm(false, "FormStampaDispImpegni", {data->CFTestata, data->CFDettaglio, data->CFTotali, data->CFTotali2},
                             General() ? General()->Session() : nullptr, General() ? General()->Proc() : nullptr,
                             QStringLiteral("pkGestStampeSpese"), parent)
{
}

void TFormStampaDispImpegni::ShowForm(const QString& caption, const QString& user)
{
    movements::TDMGestGenerale* g = General();
    if (g)
        g->RipristinaQuery();
    // Declared before the form so that it is destroyed after it: the form is built on this
    // module's tables.
    TDMGestSpese data(g ? g->Session() : nullptr);
    TFormStampaDispImpegni form(&data);
    Run(form, caption, user);
}

} // namespace corvan::expenditure
