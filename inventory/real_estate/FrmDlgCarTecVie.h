#pragma once
// TFormDlgCarTecVie: one measured technical characteristic of a road. The value is typed in the
// editor its measure type asks for: a whole number, a number with two decimals, yes or no, a text.

#include "inventory/assets/dialogs/CardDialog.h"

class QLabel;

namespace corvan::inventory::dialogs {

class TFormDlgCarTecVie : public TCardDialog {
    Q_OBJECT
public:
    TFormDlgCarTecVie(const QString& mode, const QString& road, QWidget* parent = nullptr);
    ~TFormDlgCarTecVie() override;
    static int ShowForm(const QString& mode, const QString& road);

    // The value as stored: "S"/"N" for yes or no, empty when neither or no type.
    QString Valore() const;
    QString TipoMisura() const { return m_type; }

    controls::TCVEdit* EdtCarattTecn = nullptr;
    controls::TCVDBLookupCombo* CBCarattTecn = nullptr;
    QLabel *LbUnita = nullptr, *LbValore = nullptr;
    controls::TCVCurrencyEdit *EdtIntero = nullptr, *EdtDecimale = nullptr;
    controls::TCVRadioGroup* RGSiNo = nullptr;
    controls::TCVMemo* MTesto = nullptr;

protected:
    bool check() override;
    bool save() override;
    bool release() override;
    void retranslateUi() override;

private:
    // The editor of the chosen characteristic's type, its unit beside.
    void followType();
    QString m_type;
};

} // namespace corvan::inventory::dialogs
