#pragma once
// The two lists of assessments (ELACC; PRNMASACC and MASTROACC): the server writes their rows for the
// session (pkGestStampeEntrate) and names the views the form prints.
// - TFormStampaElencoAcc: the assessments of a range of years with their debtors, searched by one of
//   five keys, open, closed or all ("RptElencoAccertamenti.rtm", personal layouts allowed);
// - TFormStampaMastroAcc: the ledger of the year's assessment details with what was assessed,
//   collected and is left, within ranges of numbers, dates, chapters, U.E.B., cost centres and one
//   debtor, in a chosen order ("RptMastroAccertamenti.rtm").

#include "core/controls/ControlsFwd.h"
#include "revenue/RevenueListPrintForm.h"

class QComboBox;

namespace corvan {
namespace budget {
class TDMTabBase;
}
}

namespace corvan::revenue {

class TDMGestEntrata;

class TFormStampaElencoAcc : public TRevenueListPrintForm {
    Q_OBJECT
public:
    explicit TFormStampaElencoAcc(TDMGestEntrata* data, QWidget* parent = nullptr);
    static void ShowForm(const QString& caption, const QString& user);

    // The criteria of the search key chosen enabled, all cleared, and the key's defaults.
    void KeyChanged();

    controls::TCVRadioGroup *CVRGRicerca = nullptr, *CVRGPrenotato = nullptr, *RgApp = nullptr;
    controls::TCVEdit *CVEEsercizioInizio = nullptr, *CVEEsercizioFine = nullptr, *CVEDaAcc = nullptr, *CVEAAcc = nullptr, *CVECapitolo = nullptr,
                      *CVEArticolo = nullptr, *CVEDebitore = nullptr, *CVEUEB = nullptr;
    QLabel *LblDesDaAcc = nullptr, *LblDesAAcc = nullptr, *LblDesDebitore = nullptr;
    controls::TCVDBDateTime* DEData = nullptr;
    QGroupBox *GBEsercizio = nullptr, *GBAccertamenti = nullptr, *GBCapitolo = nullptr, *GBDebitore = nullptr, *GBUEB = nullptr, *GBData = nullptr;

protected:
    CORVAN_PRINT_FORM(TFormStampaElencoAcc);
    void CloseData() override;

private:
    void restrictYears();
    void defaults();
    TDMGestEntrata* m_data;
};

class TFormStampaMastroAcc : public TRevenueListPrintForm {
    Q_OBJECT
public:
    explicit TFormStampaMastroAcc(TDMGestEntrata* data, QWidget* parent = nullptr);
    static void ShowForm(const QString& caption, const QString& user);

    // The year typed: its assessments and chapters, every criterion cleared, the year's numbers.
    void YearChanged();
    // The order of the ledger for the item of "Ordinamento" ("" for none).
    QString LedgerOrder() const;

    controls::TCVEdit *CVEEsercizio = nullptr, *CVEDaAcc = nullptr, *CVEAAcc = nullptr, *CVECapitolo = nullptr, *CVEArticolo = nullptr,
                      *CVECapFin = nullptr, *CVEArtFin = nullptr, *CVEUEB = nullptr, *CVEUebFin = nullptr, *CVEDebitore = nullptr,
                      *CVECodCdcInizio = nullptr, *CVECodCdcFine = nullptr;
    QLabel *LblDesDaAcc = nullptr, *LblDesAAcc = nullptr, *lblDesCDCInizio = nullptr, *lblDesCDCFine = nullptr, *LblDesDebitore = nullptr;
    controls::TCVDBDateTime *DEData = nullptr, *DEDataFin = nullptr;
    QComboBox* CBOrdinamento = nullptr;

protected:
    CORVAN_PRINT_FORM(TFormStampaMastroAcc);
    void CloseData() override;

private:
    void colourEndDate();
    TDMGestEntrata* m_data;
    budget::TDMTabBase* m_tabBase;
};

} // namespace corvan::revenue
