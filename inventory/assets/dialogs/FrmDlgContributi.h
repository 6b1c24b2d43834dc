#pragma once
// TFormDlgContributi: one contribution that financed an asset of any kind: date, amount, first year of
// its depreciation and description.

#include "inventory/assets/dialogs/CardDialog.h"

namespace corvan::inventory::dialogs {

class TFormDlgContributi : public TCardDialog {
    Q_OBJECT
public:
    TFormDlgContributi(const QString& mode, const QString& key, int kind, QWidget* parent = nullptr);
    static int ShowForm(const QString& mode, const QString& key, int kind);

    controls::TCVDBDateTime* EdtData = nullptr;
    controls::TCVCurrencyEdit* EdtImporto = nullptr;
    controls::TCVEdit* EdtAnno = nullptr;
    controls::TCVMemo* MNoteVarBen = nullptr;

protected:
    bool check() override;
    bool save() override;
};

} // namespace corvan::inventory::dialogs
