/*
 * Runs the treasury list wizard on collection orders by lending it the list, header and detail
 * data sets of a revenue data module.
 */
#include "revenue/FrmStampaDistintaRev.h"

#include "revenue/RevenuePrintSupport.h"
#include "revenue/data/DMGestEntrata.h"

namespace corvan::revenue {

TFormStampaDistintaRev::TFormStampaDistintaRev(TDMGestEntrata* data, QWidget* parent)
    : movements::TFormStampaDistinta(movements::CollectionListSide(), {data->CFRevDist, data->DSRevDist, data->CFTestata, data->CFDettaglio, data->DSTestata},
                                     parent)
{
}

void TFormStampaDistintaRev::ShowForm(const QString& caption, const QString& user, bool createData)
{
    // Declared before the form so that a module created here outlives it; it stays empty when the
    // existing module is used.
    std::unique_ptr<TDMGestEntrata> own;
    TDMGestEntrata* data = TDMGestEntrata::instance();
    if (createData || !data) {
        own = std::make_unique<TDMGestEntrata>(RevenueSession());
        data = own.get();
    }
    TFormStampaDistintaRev form(data);
    Run(form, caption, user);
}

} // namespace corvan::revenue
