#pragma once
// TFormStampaGiornaleSpese: the journal of the payment orders of a year (GIORNSPESE) on the
// expenditure data module.

#include "movements/FrmStampaGiornale.h"

namespace corvan::expenditure {

class TDMGestSpese;

class TFormStampaGiornaleSpese : public movements::TFormStampaGiornale {
    Q_OBJECT
public:
    explicit TFormStampaGiornaleSpese(TDMGestSpese* data, QWidget* parent = nullptr);
    static void ShowForm(const QString& caption, const QString& user);

    // the names of the journal's controls
    controls::TCVEdit *&CVEMandInizio = CVEOrdInizio, *&CVEMandFine = CVEOrdFine;
};

} // namespace corvan::expenditure
