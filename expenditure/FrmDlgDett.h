#pragma once
// TFormDlgDett: one new line of the current purchase order of TDMGestSpese.CMOrdini, written by
// "Conferma" through pkMagazzino; the amount follows the quantity and the unit amount.

#include "core/controls/ControlsFwd.h"
#include "core/forms/AttributeDialog.h"
#include "values/Amount.h"

class QGroupBox;
class QLabel;
class QSpinBox;

namespace corvan::expenditure {

class TFormDlgDett : public forms::TAttributeDialog
{
    Q_OBJECT
public:
    // 1 after the line was written.
    static int ShowForm();

    QGroupBox* GrpDettaglio = nullptr;
    QLabel *LblQta = nullptr, *LblImpUni = nullptr, *LblImporto = nullptr, *LblDesDett = nullptr;
    QSpinBox* EdtQta = nullptr;
    controls::TCVCurrencyEdit *EdtImpUni = nullptr, *EdtImporto = nullptr;
    controls::TCVMemo* EdtDesDett = nullptr;

    // The amount of the line: 0 unless the unit amount is above zero, else quantity times unit
    // amount (0 too when the product does not fit an amount).
    static Amount LineAmount(int quantity, Amount unit);
    void RecomputeAmount();
    void BtnConfermaClick();

protected:
    void retranslateUi() override;

private:
    explicit TFormDlgDett(QWidget* parent = nullptr);
};

} // namespace corvan::expenditure
