#pragma once
// TFormDlgVerb: the delivery reports of a run of loads and unloads: the load report (mode 0), the
// unload report (mode 1) or both (mode 2, written together so that a transfer never keeps only one).

#include "inventory/assets/DialogParts.h"
#include <QDialog>
#include <functional>
#include "core/controls/ControlsFwd.h"

class QGroupBox;
class QPushButton;

namespace corvan::inventory {

class TDMInventario;

class TFormDlgVerb : public TInventoryDialog, public Driven<TFormDlgVerb> {
    Q_OBJECT
public:
    TFormDlgVerb(TDMInventario* inventario, int mode, QWidget* parent = nullptr);
    ~TFormDlgVerb() override;

    // The dialog over the caller's module; the keys of the reports it wrote, empty when none.
    static int ShowForm(TDMInventario* inventario, int mode, QString& loadKey, QString& unloadKey);

    int Mode() const { return m_mode; }
    // "Calcola primo progressivo disponibile" of the load group (true) or the unload group.
    void ProponiNumero(bool load);
    // "Conferma": true when the reports were written and the dialog closed.
    bool Conferma();
    QString LoadKey() const { return m_loadKey; }
    QString UnloadKey() const { return m_unloadKey; }

    // One group of the dialog: the load's (…C) or the unload's (…S).
    struct Group {
        QGroupBox* box = nullptr;
        controls::TCVEdit *EdtVerb = nullptr, *EdtNum = nullptr, *EdtFunz = nullptr;
        controls::TCVDBLookupCombo *CBVerb = nullptr, *CBFunz = nullptr;
        controls::TCVDBDateTime* EdtData = nullptr;
        controls::TCVMemo* MNote = nullptr;
        QPushButton* BtnProg = nullptr;
    };
    Group Carico, Scarico;
    QPushButton *BtnAnnulla = nullptr, *BtnConferma = nullptr;

private:
    void buildGroup(Group& g, const char* side);
    // type, number, date, official, notes of a group, as the calls take them
    QStringList values(const Group& g) const;

    TDMInventario* m_inv;
    int m_mode;
    QString m_loadKey, m_unloadKey;
    bool m_syncing = false;
};

} // namespace corvan::inventory
