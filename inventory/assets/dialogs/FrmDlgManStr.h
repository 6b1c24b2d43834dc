#pragma once
// TFormDlgManStr: one extraordinary maintenance of an asset of any kind: the work, its executor and
// official, the dates, the cost, the act, the invoice and the share of the cost that revalues the asset.

#include "inventory/assets/dialogs/CardDialog.h"

namespace corvan::inventory::dialogs {

class TFormDlgManStr : public TCardDialog {
    Q_OBJECT
public:
    TFormDlgManStr(const QString& mode, const QString& key, const QString& invoice, int kind, QWidget* parent = nullptr);
    ~TFormDlgManStr() override;
    static int ShowForm(const QString& mode, const QString& key, const QString& invoice, int kind);

    controls::TCVEdit *EdtTipoManut = nullptr, *EdtEsec = nullptr, *EdtFunz = nullptr;
    controls::TCVDBLookupCombo *CBTipoManut = nullptr, *CBEsec = nullptr, *CBFunz = nullptr;
    controls::TCVDBDateTime *EdtDataInizioL = nullptr, *EdtDataFineL = nullptr;
    controls::TCVCurrencyEdit *EdtImpCosto = nullptr, *EdtPercRiv = nullptr;
    controls::TCVMemo* MNote = nullptr;
    Picker Atto {};
    InvoiceRow Fattura {};

protected:
    bool check() override;
    bool save() override;
};

} // namespace corvan::inventory::dialogs
