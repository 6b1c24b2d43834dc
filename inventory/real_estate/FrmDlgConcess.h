#pragma once
// TFormDlgConcess: one concession of a real-estate asset: active or passive, free or for a fee,
// permanent or for a period, the concessionaire, the contract, the act, the official, the income.

#include "inventory/assets/dialogs/CardDialog.h"

namespace corvan::inventory::dialogs {

class TFormDlgConcess : public TCardDialog {
    Q_OBJECT
public:
    TFormDlgConcess(const QString& mode, const QString& key, int kind, QWidget* parent = nullptr);
    static int ShowForm(const QString& mode, const QString& key, int kind);

    controls::TCVRadioGroup *RGFlag = nullptr, *RGScopo = nullptr, *RGTipo = nullptr;
    controls::TCVEdit *EdtNumContr = nullptr, *EdtConc = nullptr, *EdtFunz = nullptr;
    controls::TCVDBLookupCombo *CBConc = nullptr, *CBFunz = nullptr;
    controls::TCVDBDateTime *EdtDataContr = nullptr, *EdtDataDec = nullptr, *EdtDataScad = nullptr;
    controls::TCVCurrencyEdit* EdtReddito = nullptr;
    controls::TCVMemo* MNote = nullptr;
    Picker Atto {};

protected:
    bool check() override;
    bool save() override;
    void retranslateUi() override;

private:
    void followType();
};

} // namespace corvan::inventory::dialogs
