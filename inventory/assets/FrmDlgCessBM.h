#pragma once
// TFormDlgCessBM: a movable asset that leaves the inventory by a sale invoice. The user picks one of
// the assets in the inventory, gives quantity, date, reason, act and notes; "Conferma" locks the asset,
// adds the disposal (kind F, tied to the invoice) and releases the lock again.

#include "inventory/assets/DialogParts.h"
#include <QDialog>
#include <functional>
#include "core/controls/ControlsFwd.h"
#include "core/data/DataFwd.h"

class QLabel;
class QPushButton;
class QSpinBox;

namespace corvan::inventory {

class TDMPatrimonio;

class TFormDlgCessBM : public TInventoryDialog, public Driven<TFormDlgCessBM> {
    Q_OBJECT
public:
    // `assets` lists the assets that may be disposed of (the invoice form's list, which it keeps
    // open); null: the dialog's own list of the assets in the inventory.
    TFormDlgCessBM(TDMPatrimonio* patrimonio, const QString& idFatt, TDataSource* assets, QWidget* parent = nullptr);
    ~TFormDlgCessBM() override;

    // 1 a disposal recorded, 2 none.
    static int ShowForm(const QString& idFatt, TDataSource* assets = nullptr);

    bool Conferma();
    void Annulla();
    // The asset chosen in the list (empty when the list is empty).
    QString BeneScelto() const;

    controls::TCVwwDBGrid* DBGrid = nullptr;
    QSpinBox* EdtQta = nullptr;
    controls::TCVDBDateTime* EdtData = nullptr;
    controls::TCVEdit *EdtMotivo = nullptr, *EdtIdAtto = nullptr, *EdtDesAtto = nullptr;
    controls::TCVDBLookupCombo* CBMotivo = nullptr;
    controls::TCVMemo* MNote = nullptr;
    QPushButton *LblAtto = nullptr, *BtnCancellaAtto = nullptr, *BtnConferma = nullptr, *BtnAnnulla = nullptr;

protected:
    void reject() override;

private:
    TDataSet* assets() const;
    void showAct();
    void release();

    TDMPatrimonio* m_pat;
    QString m_idFatt;
    TDataSource* m_assets;
    QString m_locked; // the asset this dialog holds locked
    bool m_syncing = false;
};

} // namespace corvan::inventory
