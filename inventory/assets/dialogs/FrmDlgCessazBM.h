#pragma once
// TFormDlgCessazBM: one disposal of a movable asset: how many units, whether awaiting disposal (A) or
// disposed of (F), the reason, the date, the sale invoice, the act and notes. The state of the asset
// is the server's answer to the row; the date goes back to the register, which closes the periods.

#include "inventory/assets/dialogs/CardDialog.h"

class QSpinBox;

namespace corvan::inventory::dialogs {

class TFormDlgCessazBM : public TCardDialog {
    Q_OBJECT
public:
    TFormDlgCessazBM(const QString& mode, const QString& key, QWidget* parent = nullptr);
    // `value`: the asset's state the last successful write answered (empty when none); `date`: the
    // date typed, whatever the result.
    static int ShowForm(const QString& mode, const QString& key, QString& value, QString& date);

    controls::TCVDBDateTime* EdtDataCess = nullptr;
    QSpinBox* EdtQta = nullptr;
    controls::TCVRadioGroup* RGTipo = nullptr;
    controls::TCVEdit* EdtMotivo = nullptr;
    controls::TCVDBLookupCombo* CBMotivo = nullptr;
    controls::TCVMemo* NoteCess = nullptr;
    Picker Atto {}, Fattura {};

    QString OutValue() const { return m_value; }

protected:
    bool check() override;
    bool save() override;
    void retranslateUi() override;

private:
    QString m_value;
};

} // namespace corvan::inventory::dialogs
