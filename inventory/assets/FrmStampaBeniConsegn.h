#pragma once
// TFormStampaBeniConsegn: the assets one custodian holds, by kind, each with its category, cost
// centre, official, sub-custodians and locations ("RptBeniConsegn.rtm").

#include "core/controls/ControlsFwd.h"
#include "core/data/DataFwd.h"
#include "platform/report/Value.h"
#include "print/PrintForm.h"

class QCheckBox;

namespace corvan::inventory {

class TDMInventario;
class TDMVwInventario;

class TFormStampaBeniConsegn : public print::TPrintForm {
    Q_OBJECT
public:
    TFormStampaBeniConsegn(TCVOraSession* session, TCVStoredProc* proc, QWidget* parent = nullptr);

    static void ShowForm(const QString& caption, const QString& user);

    controls::TCVEdit *EdtProgI = nullptr, *EdtProgF = nullptr, *EdtCodCons = nullptr, *EdtCodCdC = nullptr, *EdtCodFunz = nullptr;
    controls::TCVDBLookupCombo *EdtLkpCons = nullptr, *EdtLkpCdC = nullptr, *EdtLkpFunz = nullptr;
    QCheckBox *CBFabb = nullptr, *CBTerr = nullptr, *CBOpere = nullptr, *CBRete = nullptr, *CBBM = nullptr;
    TCVOraQuery* QProgressivi = nullptr;
    TCVOraTable *PIBeni = nullptr, *Query1 = nullptr, *Query2 = nullptr;

protected:
    CORVAN_PRINT_FORM(TFormStampaBeniConsegn);
    void CloseData() override;

private:
    std::unique_ptr<TDMInventario> m_inv;
    std::unique_ptr<TDMVwInventario> m_vw;
    TDataSource* m_assets = nullptr;
    bool m_syncing = false;
    report::BlankCurrencySymbol m_noCurrencySign;
};

// The custodians' prints: the yearly account of their management and the assets each holds.
void RegisterCustodianPrintForms();

} // namespace corvan::inventory
