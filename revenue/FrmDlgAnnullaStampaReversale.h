#pragma once
// TFormDlgAnnullaStampaReversale: gives one collection order, or a numbered range of the year's
// collection orders, back its unprinted state through pkGestEntrateRev, so that a first print offers
// it again.

#include "movements/OrderPrintCancelDialog.h"

namespace corvan::revenue {

class TFormDlgAnnullaStampaReversale : public movements::TOrderPrintCancelDialog {
    Q_OBJECT
public:
    // 1 after a cancellation, 2 otherwise; `printDate` the current order's print date as text ("" when
    // it was never printed).
    static int ShowForm(const QString& idRev, const QString& year, const QString& printDate);

    QGroupBox*& GrpReversali = GrpOrdini;
    TCVOraQuery*& CFElencoRev = CFElenco;

private:
    explicit TFormDlgAnnullaStampaReversale(QWidget* parent = nullptr);
};

} // namespace corvan::revenue
