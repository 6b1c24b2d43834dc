#include "expenditure/prints/FrmStampaGiornaleSpese.h"

#include "expenditure/data/DMGestSpese.h"
#include "movements/DMGestGenerale.h"

namespace corvan::expenditure {

TFormStampaGiornaleSpese::TFormStampaGiornaleSpese(TDMGestSpese* data, QWidget* parent)
    : movements::TFormStampaGiornale(movements::PaymentJournalSide(), data->CfMandati, data->DSMandati, parent)
{
}

void TFormStampaGiornaleSpese::ShowForm(const QString& caption, const QString& user)
{
    movements::TDMGestGenerale* g = movements::TDMGestGenerale::instance();
    if (g)
        g->RipristinaQuery();
    TDMGestSpese data(g ? g->Session() : nullptr);
    TFormStampaGiornaleSpese form(&data);
    Run(form, caption, user);
}

} // namespace corvan::expenditure
