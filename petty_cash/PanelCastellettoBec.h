#pragma once
// TPanelCastellettoBec: beside a voucher line, the harmonised classification of the line's chapter
// and the totals of its commitment (revenue: assessment) as the server counts them, vouchers
// included. One panel for both sides; every figure comes from a stored function.

#include "movements/BudgetPanel.h"

namespace corvan::petty_cash {

class TPanelCastellettoBec : public movements::TBudgetPanel {
    Q_OBJECT
public:
    explicit TPanelCastellettoBec(bool expense, QWidget* parent = nullptr);
    ~TPanelCastellettoBec() override;

    // fnCFImpegniCap118 (fnCFAccertamentiCap118) of the chapter; emptied without one.
    bool RefreshHarmonised(const QString& idCapitolo);
    // fnCfImpegniTot (fnCFAccertamentiTot) of the movement, its amount shown first; emptied without one.
    bool RefreshMovement(const QString& id, Amount amount);
    void Clear();

    Amount MovementAvailable() const override;
    bool RefreshTotals(const QString& id) override { return RefreshMovement(id, m_amount); }
    bool RefreshCostCentre(const QString&, const QString&) override { return false; }
    void ClearCostCentre() override {}
    QWidget* CostCentrePage() const override { return nullptr; }

    QWidget *Castelletto118 = nullptr, *CastellettoMov = nullptr;
    // The harmonised labels in the call's order, then "Assestato di Cassa".
    QList<controls::TCVLabel*> Harmonised;
    controls::TCVCurrencyEdit* EdtAssestCassa = nullptr;
    // The movement's amount, then the call's outputs in their order.
    QList<controls::TCVCurrencyEdit*> Totals;

private:
    bool m_expense;
    Amount m_amount;
};

} // namespace corvan::petty_cash
