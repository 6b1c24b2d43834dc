#pragma once
// TFormStampaElencoLiq: the list of liquidations (ELLIQUID). The liquidations of a range of years,
// searched by one of five keys (numbers, chapters, creditors, U.E.B., dates), each with what its
// commitment committed and what it liquidated on the year's budget and on residues, its details
// beneath it and the totals at the end ("RptElencoLiq.rtm", personal layouts allowed).

#include "core/controls/ControlsFwd.h"
#include "expenditure/prints/RegisterPrintForm.h"

class QGroupBox;

namespace corvan::expenditure {

class TDMGestSpese;

class TFormStampaElencoLiq : public TRegisterPrintForm {
    Q_OBJECT
public:
    explicit TFormStampaElencoLiq(TDMGestSpese* data, QWidget* parent = nullptr);
    static void ShowForm(const QString& caption, const QString& user);

    // The criteria of the search key chosen enabled, the others cleared (the years kept), and the
    // key's defaults.
    void KeyChanged();
    // The years typed: the year-bound look-ups narrowed, the criteria cleared, the key's defaults.
    void YearsChanged();

    controls::TCVRadioGroup* CVRGRicerca = nullptr;
    controls::TCVEdit *CVEEsercizioInizio = nullptr, *CVEEsercizioFine = nullptr, *EdtLiqInizio = nullptr, *EdtLiqFine = nullptr,
                      *CVECapitoloInizio = nullptr, *CVEArticoloInizio = nullptr, *CVECapitoloFine = nullptr, *CVEArticoloFine = nullptr,
                      *CVEDebitoreInizio = nullptr, *CVEDebitoreFine = nullptr, *CVEUEBInizio = nullptr, *CVEUEBFine = nullptr;
    QLabel *LblDesLiqInizio = nullptr, *LblDesLiqFine = nullptr, *LblDesCapitoloInizio = nullptr, *LblDesCapitoloFine = nullptr,
           *LblDesDebitoreInizio = nullptr, *LblDesDebitoreFine = nullptr;
    controls::TCVDBDateTime *DEDataInizio = nullptr, *DEDataFine = nullptr;
    QGroupBox *GBLiquidazioni = nullptr, *GBCapitolo = nullptr, *GBDebitore = nullptr, *GBUEB = nullptr, *GBData = nullptr;

protected:
    CORVAN_PRINT_FORM(TFormStampaElencoLiq);
    void CloseData() override;

private:
    void restrictYears();
    void clear();
    void defaults();
    TDMGestSpese* m_data;
    TCVOraQuery* m_years = nullptr;
};

} // namespace corvan::expenditure
