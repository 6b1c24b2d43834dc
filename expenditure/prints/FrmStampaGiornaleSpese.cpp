/*
 * Binds the common journal form to payment orders, through the side and the CfMandati set handed
 * to the base.
 */
#include "expenditure/prints/FrmStampaGiornaleSpese.h"

#include "expenditure/data/DMGestSpese.h"

namespace corvan::expenditure {

// data is dereferenced for the base, so it cannot be null.
TFormStampaGiornaleSpese::TFormStampaGiornaleSpese(TDMGestSpese* data, QWidget* parent)
    : movements::TFormStampaGiornale(movements::PaymentJournalSide(), data->CfMandati, data->DSMandati, parent)
{
}

void TFormStampaGiornaleSpese::ShowForm(const QString& caption, const QString& user)
{
    RestoreLookUps();
    RunOn<TFormStampaGiornaleSpese, TDMGestSpese>(caption, user);
}

} // namespace corvan::expenditure
