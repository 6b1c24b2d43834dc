#pragma once
// TFormDlgStatiLav: one work-progress state of an asset being built (a building, a road or a public
// work): its date, amount, the invoice that bills it and notes.

#include "inventory/assets/dialogs/CardDialog.h"

namespace corvan::inventory::dialogs {

class TFormDlgStatiLav : public TCardDialog {
    Q_OBJECT
public:
    TFormDlgStatiLav(const QString& mode, const QString& key, int kind, QWidget* parent = nullptr);
    static int ShowForm(const QString& mode, const QString& key, int kind);

    controls::TCVDBDateTime* EdtDataAvLav = nullptr;
    controls::TCVCurrencyEdit* EdtImporto = nullptr;
    controls::TCVMemo* MNote = nullptr;
    Picker Fattura {};

protected:
    bool check() override;
    bool save() override;
};

} // namespace corvan::inventory::dialogs
