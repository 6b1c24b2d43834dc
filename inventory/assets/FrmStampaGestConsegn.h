#pragma once
// TFormStampaGestConsegn: the yearly account of the custodians' management: per custodian (or
// sub-custodian) and asset its holding on 1 January, its loads and unloads in the year and its holding
// on 31 December, with totals and signatures. "Entrambi" prints the custodians' account, then the
// sub-custodians'; each says "Dati non trovati" for itself.

#include "core/controls/ControlsFwd.h"
#include "core/data/DataFwd.h"
#include "platform/report/Value.h"
#include "print/PrintForm.h"

class QCheckBox;

namespace corvan::inventory {

class TDMVwInventario;

class TFormStampaGestConsegn : public print::TPrintForm {
    Q_OBJECT
public:
    TFormStampaGestConsegn(TCVOraSession* session, TCVStoredProc* proc, QWidget* parent = nullptr);

    static void ShowForm(const QString& caption, const QString& user);

    // The documents of the module chosen, custodians' first; one may be missing ("Dati non trovati").
    std::vector<std::shared_ptr<report::Document>> Stampe();

    controls::TCVEdit *EdtEser = nullptr, *EdtConsI = nullptr, *EdtConsF = nullptr, *EdtProgIni = nullptr, *EdtProgFin = nullptr;
    controls::TCVRadioGroup* RGFlSubCons = nullptr;
    // buildings, land, public works, road network, movable assets
    QCheckBox *CBFabb = nullptr, *CBTerr = nullptr, *CBOpere = nullptr, *CBRete = nullptr, *CBBM = nullptr;
    TCVOraTable* Query = nullptr;

protected:
    CORVAN_PRINT_FORM(TFormStampaGestConsegn);
    void Adapt(report::ReportDefinition& t) override;
    void CloseData() override;

private:
    // the sub-custodians' pass of the module, or the custodians'
    bool m_subPass = false;
    std::unique_ptr<TDMVwInventario> m_vw;
    report::BlankCurrencySymbol m_noCurrencySign;
};

// The kind boxes of the custodians' prints, in the order the print functions take them.
QList<QCheckBox*> CustodianKindBoxes(QGridLayout* grid);

} // namespace corvan::inventory
