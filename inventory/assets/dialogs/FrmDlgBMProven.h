#pragma once
// TFormDlgBMProven: where a movable asset came from: the supplier, the purchase invoice, the act that
// decided the purchase, and notes. With invoices as linked records the invoice brings its supplier;
// with acts as linked records the act brings its description.

#include "inventory/assets/dialogs/CardDialog.h"

namespace corvan::inventory::dialogs {

class TFormDlgBMProven : public TCardDialog {
    Q_OBJECT
public:
    TFormDlgBMProven(const QString& key, const QString& mode, QWidget* parent = nullptr);
    ~TFormDlgBMProven() override;
    static int ShowForm(const QString& key, const QString& mode);

    // "Fattura" and "Atto": the pickers; true when something was chosen.
    bool ScegliFattura();
    bool ScegliAtto();

    controls::TCVEdit *EdtForn = nullptr, *EdtIdFatt = nullptr, *EdtIdAttoProv = nullptr;
    controls::TCVDBLookupCombo* CBForn = nullptr;
    controls::TCVMemo *EdtDesFat = nullptr, *EdtDesAttoProv = nullptr, *NoteProv = nullptr;
    QPushButton *LbFatt = nullptr, *BtnDelFat = nullptr, *LblAttoProv = nullptr, *BtnDelAtto = nullptr;

protected:
    bool check() override;
    bool save() override;

private:
    void invoiceChanged();
    void actChanged();

    QString m_previousFilter; // the shared parties' condition before the dialog
};

} // namespace corvan::inventory::dialogs
