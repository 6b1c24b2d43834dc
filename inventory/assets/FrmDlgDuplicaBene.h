#pragma once
// TFormDlgDuplicaBene: copies of a movable asset, how many and from which progressive number; the
// server makes them. Only "Conferma" and "Esci" close it.

#include "inventory/assets/DialogParts.h"
#include <QDialog>
#include <functional>
#include "core/controls/ControlsFwd.h"

class QPushButton;

namespace corvan::inventory {

class TFormDlgDuplicaBene : public TInventoryDialog, public Driven<TFormDlgDuplicaBene> {
    Q_OBJECT
public:
    explicit TFormDlgDuplicaBene(const QString& asset, QWidget* parent = nullptr);

    // 1 when the copies were made, else 2.
    static int ShowForm(const QString& asset);

    bool Conferma();

    controls::TCVEdit *EdtOccorrenze = nullptr, *EdtProgInv = nullptr;
    QPushButton *BtnConferma = nullptr, *BtnEsci = nullptr;

protected:
    // Escape does not close it: only its two buttons do
    void reject() override { }

private:
    QString m_asset;
};

} // namespace corvan::inventory
