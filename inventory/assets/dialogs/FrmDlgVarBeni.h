#pragma once
// TFormDlgVarBeni: one variation of the value of an asset of any kind: type, date, the change of the
// value and of the amount to depreciate, the year its depreciation starts, the cause, and the invoice
// or extraordinary maintenance behind it.

#include "inventory/assets/dialogs/CardDialog.h"

class QGroupBox;

namespace corvan::inventory::dialogs {

class TFormDlgVarBeni : public TCardDialog {
    Q_OBJECT
public:
    TFormDlgVarBeni(const QString& mode, const QString& key, const QString& amount, const QString& date, const QString& maintenance,
                    const QString& invoice, int kind, QWidget* parent = nullptr);
    ~TFormDlgVarBeni() override;
    static int ShowForm(const QString& mode, const QString& key, const QString& amount, const QString& date, const QString& maintenance,
                        const QString& invoice, int kind);

    // "Fattura n°": after the look-up a chosen invoice's amount becomes both amounts.
    bool ScegliFattura();
    // "Manut.": the asset's extraordinary maintenances.
    bool ScegliManutenzione();

    controls::TCVEdit *EdtTipoVar = nullptr, *EdtAnno = nullptr, *EdtIdManStr = nullptr;
    controls::TCVDBLookupCombo* CBTipoVar = nullptr;
    controls::TCVDBDateTime* EdtData = nullptr;
    controls::TCVCurrencyEdit *EdtImporto = nullptr, *EdtImpAmm = nullptr;
    controls::TCVRadioGroup* RGFLTipoVar = nullptr;
    controls::TCVMemo* MNoteVarBen = nullptr;
    InvoiceRow Fattura {};
    QGroupBox* GBManStr = nullptr;
    QPushButton *LblManStr = nullptr, *BtnDelManStr = nullptr;
    QLabel *DBDesMS = nullptr, *DBDtaMS = nullptr, *DBImpMS = nullptr;

protected:
    bool check() override;
    bool save() override;
    void retranslateUi() override;

private:
    void maintenanceChanged();
};

} // namespace corvan::inventory::dialogs
