#pragma once
// TFormStampaDistintaMand: the numbered list of payment orders (DISTMAND), the treasury list wizard on
// the expenditure data module.

#include "movements/FrmStampaDistinta.h"

namespace corvan::expenditure {

class TDMGestSpese;

class TFormStampaDistintaMand : public movements::TFormStampaDistinta {
    Q_OBJECT
public:
    explicit TFormStampaDistintaMand(TDMGestSpese* data, QWidget* parent = nullptr);

    // The open procedure of DISTMAND: with `createData` the form holds an expenditure data module of
    // its own, else it works on the one that exists.
    static void ShowForm(const QString& caption, const QString& user, bool createData);
    static void SetDriver(std::function<int(TFormStampaDistintaMand&)> driver) { SetDriverOf(std::move(driver)); }
};

// Registers the open procedures of the expenditure prints with the command dispatcher.
void RegisterExpenditurePrintForms();

} // namespace corvan::expenditure
