/*
 * Sets up the common list by mechanographic code for payment orders, lending it the totals and
 * detail sets of the expenditure module.
 */
#include "expenditure/prints/FrmStampaMandCodMec.h"

#include "budget/structure/DMPEG.h"
#include "expenditure/data/DMGestSpese.h"
#include "movements/DMGestGenerale.h"

namespace corvan::expenditure {

TFormStampaMandCodMec::TFormStampaMandCodMec(TDMGestSpese* data, budget::TDMPEG* peg, QWidget* parent)
    : movements::TFormStampaCodMec(movements::PaymentCodMecSide(), {data->CFTotali2, data->DSTotali2, data->CFDettaglio, data->CFTotali}, peg, parent)
{
}

void TFormStampaMandCodMec::ShowForm(const QString& caption, const QString& user)
{
    movements::TDMGestGenerale* g = movements::TDMGestGenerale::instance();
    // Both modules are declared before the form, which receives their pointers, so they outlive
    // it.
    budget::TDMPEG peg;
    TDMGestSpese data(g ? g->Session() : nullptr);
    TFormStampaMandCodMec form(&data, &peg);
    Run(form, caption, user);
}

} // namespace corvan::expenditure
