#pragma once
// TFormCatasto (CATURB, CATTERR): the records of the urban (kind 1) or the land cadastre (kind 2) on
// the table form: browsed in a grid, found, entered, changed under their lock and deleted through the
// cadastre functions of "PkInventTabBase". A record that an asset's link names is kept.

#include "core/controls/ControlsFwd.h"
#include "core/data/DataFwd.h"
#include "core/table/FormTable.h"

#include <memory>

class QLabel;

namespace corvan::inventory {

class TFormCatasto : public table::TFormTable {
    Q_OBJECT
public:
    TFormCatasto(int kind, QWidget* parent = nullptr);
    ~TFormCatasto() override;
    static void ShowForm(const QString& caption, const QString& user, const QString& rights, int kind);
    using Driver = std::function<int(TFormCatasto&)>;
    static Driver SetDriver(Driver driver);

    int Kind() const { return m_kind; }
    TCVOraQuery* Registro() const { return m_register; }

    controls::TCVDBLookupCombo *CBCitta = nullptr, *CBCatQuartiere = nullptr, *CBZonaCens = nullptr, *CBCategoria = nullptr, *CBQualita = nullptr,
                               *CBColtura = nullptr;
    controls::TCVEdit *EdtPartita = nullptr, *EdtFoglio = nullptr, *EdtParticella = nullptr, *EdtSubParticella = nullptr, *EdtClasse = nullptr,
                      *EdtMisura = nullptr, *EdtPartitaTav = nullptr, *EdtSezioneTav = nullptr, *EdtFoglioTav = nullptr, *EdtParticEdif = nullptr,
                      *EdtParticFond = nullptr, *EdtSubalterno = nullptr, *EdtPorzMater = nullptr;
    controls::TCVCurrencyEdit *EdtRendita = nullptr, *EdtRedditoDom = nullptr;
    controls::TCVRadioGroup* RGUnita = nullptr;
    controls::TCVMemo* MNote = nullptr;
    QLabel *LblCap = nullptr, *LblProv = nullptr;
    // With a land book: the land-book row of the current record, under the register while expanded.
    TCVOraQuery* PICatTavolare = nullptr;
    controls::TCVwwDBGrid* DBGridTavolare = nullptr;
    void EspandiTavolare(bool shown);

protected:
    bool OwnChecks() override;
    void retranslateUi() override;

private:
    int m_kind;
    TCVOraQuery* m_register = nullptr;
    QList<TCVOraQuery*> m_lookUps;
};

void RegisterCadastreForms();

} // namespace corvan::inventory
