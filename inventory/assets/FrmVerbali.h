#pragma once
// TFormVerbali: the register of delivery reports (kind, number, date, officer, notes). Which assets a
// report hands to which custodian is kept on the asset side; this form keeps the heads and proposes
// the first free number of a kind in the year.

#include "core/controls/ControlsFwd.h"
#include "core/table/FormTable.h"

#include <functional>
#include <memory>

class QPushButton;

namespace corvan::inventory {

class TDMInventario;

class TFormVerbali : public table::TFormTable {
    Q_OBJECT
public:
    // Over the module given, or one of its own when none is.
    explicit TFormVerbali(TDMInventario* inventario = nullptr, QWidget* parent = nullptr);
    ~TFormVerbali() override;

    // The menu passes the create flag set; the assets register its own module with the flag clear.
    static void ShowForm(const QString& caption, const QString& user, const QString& rights, bool create = true);
    using Driver = std::function<int(TFormVerbali&)>;
    static Driver SetDriver(Driver driver);

    // "Calcola primo progressivo disponibile".
    void ProponiNumero();
    void Inserimento() override;

    controls::TCVEdit *EdtNum = nullptr, *EdtVerb = nullptr, *EdtFunz = nullptr;
    controls::TCVDBDateTime* EdtData = nullptr;
    controls::TCVDBLookupCombo* CBVerb = nullptr;
    controls::TCVMemo* MNote = nullptr;
    QPushButton* BtnProg = nullptr;

protected:
    bool OwnChecks() override;
    void retranslateUi() override;

private:
    std::unique_ptr<TDMInventario> m_own;
    TDMInventario* m_inv = nullptr;
    bool m_syncing = false;
};

} // namespace corvan::inventory
