#pragma once
// TFormDlgUtenze: one utility contract of a real-estate asset: the supplier, the holder, the contract,
// customer and meter codes, the period and notes.

#include "inventory/assets/dialogs/CardDialog.h"

namespace corvan::inventory::dialogs {

class TFormDlgUtenze : public TCardDialog {
    Q_OBJECT
public:
    TFormDlgUtenze(const QString& mode, const QString& key, int kind, QWidget* parent = nullptr);
    static int ShowForm(const QString& mode, const QString& key, int kind);

    controls::TCVEdit *EdtEnte = nullptr, *EdtCodContr = nullptr, *EdtCodCliente = nullptr, *EdtMatrCont = nullptr;
    controls::TCVDBLookupCombo* CBEnte = nullptr;
    controls::TCVMemo *MIntest = nullptr, *MNote = nullptr;
    controls::TCVDBDateTime *EdtDataI = nullptr, *EdtDataF = nullptr;

protected:
    bool check() override;
    bool save() override;
};

} // namespace corvan::inventory::dialogs
