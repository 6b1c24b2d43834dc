#pragma once
// TFormDlgVincoli: one constraint on a real-estate asset (a servitude, an encumbrance or a right):
// its type, holder, the acts and dates that began and ended it, and notes.

#include "inventory/assets/dialogs/CardDialog.h"

namespace corvan::inventory::dialogs {

class TFormDlgVincoli : public TCardDialog {
    Q_OBJECT
public:
    TFormDlgVincoli(const QString& mode, const QString& key, int kind, QWidget* parent = nullptr);
    ~TFormDlgVincoli() override;
    static int ShowForm(const QString& mode, const QString& key, int kind);

    controls::TCVRadioGroup* RGFLCat = nullptr;
    controls::TCVEdit *EdtTipoVinc = nullptr, *EdtCredDeb = nullptr;
    controls::TCVDBLookupCombo *CBTipoVinc = nullptr, *CBCredDeb = nullptr;
    controls::TCVDBDateTime *EdtDataI = nullptr, *EdtDataF = nullptr;
    controls::TCVMemo* MNote = nullptr;
    Picker AttoInizio {}, AttoFine {};

protected:
    bool check() override;
    bool save() override;
    void retranslateUi() override;

private:
    // The types of the chosen category only.
    void filterTypes();
};

} // namespace corvan::inventory::dialogs
