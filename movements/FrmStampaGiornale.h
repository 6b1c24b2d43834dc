#pragma once
// TFormStampaGiornale: the journal of a year's orders for either side, in number order with
// residues, competence, what was paid (collected) and what is left: the payment orders'
// "RptGiornaleSpese.rtm", the collection orders' "RptGiornaleIncassi.rtm".

#include "core/controls/ControlsFwd.h"
#include "movements/SidePrintForm.h"

namespace corvan::movements {

struct TGiornaleSide;
const TGiornaleSide& PaymentJournalSide();
const TGiornaleSide& CollectionJournalSide();

class TFormStampaGiornale : public TSidePrintForm {
    Q_OBJECT
public:
    // `orders`: the side's orders of the data module (their look-up and their source).
    TFormStampaGiornale(const TGiornaleSide& side, TCVOraQuery* orders, TDataSource* ordersSource, QWidget* parent = nullptr);

    // The year typed: its orders, the ranges of the chapters and the whole year as dates.
    void YearChanged();
    // The table the journal is read through (the main module's, else the form's own).
    TCVOraTable* Journal() const { return m_journal; }

    controls::TCVEdit *CVEEsercizio = nullptr, *CVEOrdInizio = nullptr, *CVEOrdFine = nullptr, *CVECapitoloInizio = nullptr,
                      *CVEArticoloInizio = nullptr, *CVECapitoloFine = nullptr, *CVEArticoloFine = nullptr, *CVEUebInizio = nullptr,
                      *CVEUebFine = nullptr;
    QLabel *LblDesRevInizio = nullptr, *LblDesRevFine = nullptr;
    controls::TCVDBDateTime *CVEDataInizio = nullptr, *CVEDataFine = nullptr;
    controls::TCVRadioGroup* CVRGPagati = nullptr;
    controls::TCVDBLookupCombo* CBUtente = nullptr;

protected:
    CORVAN_PRINT_FORM(TFormStampaGiornale);
    void Adapt(report::ReportDefinition& t) override;
    void CloseData() override;

private:
    const TGiornaleSide& m_side;
    TCVOraQuery* m_orders;
    TDataSource* m_ordersSource;
    TCVOraTable* m_journal = nullptr;
};

} // namespace corvan::movements
