#pragma once
// TFormDlgAnnullaStampaMandato: removes the print date of one payment order, or of a numbered range
// of the year's orders, through pkGestSpeseMand.

#include "movements/OrderPrintCancelDialog.h"

namespace corvan::expenditure {

class TFormDlgAnnullaStampaMandato : public movements::TOrderPrintCancelDialog
{
    Q_OBJECT
public:
    // 1 after a successful cancellation; `printDate` the order's print date as text.
    static int ShowForm(const QString& idMand, const QString& eser, const QString& printDate);

    QGroupBox*& GrpMandati = GrpOrdini;
    TCVOraQuery*& CFElencoMandati = CFElenco;

private:
    explicit TFormDlgAnnullaStampaMandato(QWidget* parent = nullptr);
};

} // namespace corvan::expenditure
