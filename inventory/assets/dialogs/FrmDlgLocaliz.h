#pragma once
// TFormDlgLocaliz: one row of the base table of locations: a street with its civic number, letter,
// staircase, floor and interior, and/or a building with one of its rooms. It locks the location itself
// in "MODIFICA", releases what it holds on every close (and stays open when that fails) and hands back
// the location's key: the new one after an insert, the one the server answers after an update.

#include "inventory/assets/dialogs/CardDialog.h"

class QLabel;

namespace corvan::inventory::dialogs {

class TFormDlgLocaliz : public TCardDialog {
    Q_OBJECT
public:
    TFormDlgLocaliz(const QString& mode, const QString& location, QWidget* parent = nullptr);
    // The context text is kept for the callers and not used; `location` is written back whatever
    // the result.
    static int ShowForm(const QString& context, const QString& mode, QString& location);

    QString LocationKey() const { return m_location; }
    // Whether the location is held for the change ("MODIFICA" only).
    bool Locked() const { return m_locked; }
    // "Strada": the look-up on the streets.
    bool ScegliStrada();

    controls::TCVEdit *EdtIdStrada = nullptr, *EdtNCivico = nullptr, *EdtLettera = nullptr, *EdtScala = nullptr, *EdtPiano = nullptr,
                      *EdtInterno = nullptr;
    QLabel *LblToponimo = nullptr, *LblStrada = nullptr, *LblFrazione = nullptr, *LblCitta = nullptr;
    QPushButton *LkStrada = nullptr, *BtnDelStrada = nullptr;
    controls::TCVDBLookupCombo *CmBEdificio = nullptr, *CmBLocale = nullptr;

protected:
    bool check() override;
    bool save() override;
    bool release() override;

private:
    void streetChanged();
    void buildingChanged();
    void openRooms(const QString& building);

    QString m_location;
    bool m_locked = false;
};

} // namespace corvan::inventory::dialogs
