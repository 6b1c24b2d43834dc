#pragma once
// TFormDlgAssic: one insurance policy of a movable asset, a building or a public work: insurer, holder,
// policy number, insured value, period and notes.

#include "inventory/assets/dialogs/CardDialog.h"

namespace corvan::inventory::dialogs {

class TFormDlgAssic : public TCardDialog {
    Q_OBJECT
public:
    TFormDlgAssic(const QString& mode, const QString& key, int kind, QWidget* parent = nullptr);
    static int ShowForm(const QString& mode, const QString& key, int kind);

    controls::TCVEdit *EdtEnte = nullptr, *EdtPolizza = nullptr;
    controls::TCVDBLookupCombo* CBEnte = nullptr;
    controls::TCVMemo *MAssic = nullptr, *MNote = nullptr;
    controls::TCVCurrencyEdit* EdtValAss = nullptr;
    controls::TCVDBDateTime *EdtDataI = nullptr, *EdtDataF = nullptr;

protected:
    bool check() override;
    bool save() override;
};

} // namespace corvan::inventory::dialogs
