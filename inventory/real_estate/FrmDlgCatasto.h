#pragma once
// TFormDlgCatasto: one link of a real-estate asset to a record of the urban or the land cadastre: the
// record (chosen in the register's grid when the link is new), the start and end of the link and the
// share of the record that belongs to the asset. A link being changed runs under the lock its caller
// took, which "Annulla" releases and the save ends.

#include "core/controls/ControlsFwd.h"
#include "core/data/DataFwd.h"
#include "inventory/assets/dialogs/CardDialog.h"

class QLabel;

namespace corvan::inventory {

class TFormDlgCatasto : public dialogs::TCardDialog {
    Q_OBJECT
public:
    // kind: the card kind (1 building, 2 land, 4 road network, 5 public work); links: the register's
    // query of the asset's links to that cadastre, on the link to change in "MODIFICA".
    TFormDlgCatasto(int kind, bool urban, const QString& mode, const QString& assetKey, TDataSet* links, QWidget* parent = nullptr);
    ~TFormDlgCatasto() override;
    // 1 after a save, 2 otherwise; a kind outside the four calls nothing and gives 2.
    static int ShowForm(int kind, bool urban, const QString& mode, const QString& assetKey, TDataSet* links);
    // The package and the stem of the link's functions ("PkInventarioBis", "PIReteViarCatTerr").
    static std::pair<QString, QString> Functions(int kind, bool urban);

    controls::TCVDBDateTime *EdtDataI = nullptr, *EdtDataF = nullptr;
    controls::TCVCurrencyEdit* EdtPerc = nullptr;
    controls::TCVwwDBGrid* DBGridCatasto = nullptr;
    QLabel* LbRecord = nullptr;
    TCVOraQuery* Registro() const { return m_register; }

protected:
    bool check() override;
    bool save() override;
    bool release() override;

private:
    QString recordKey() const;
    void showRecord(TDataSet* from);

    bool m_urban;
    TDataSet* m_links;
    TCVOraQuery* m_register = nullptr;
};

} // namespace corvan::inventory
