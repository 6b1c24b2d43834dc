#pragma once
// TFormStampaElencoOrdini: the list of purchase orders (ELORD). The orders of a year within ranges
// of numbers, dates and either responsibility centres or managers, all of them or by fulfilment, each
// with its commitment, creditor, chapter and invoice and its lines beneath it ("RptElencoOrdini.rtm",
// from the report folder, without personal layouts).

#include "expenditure/prints/RegisterPrintForm.h"

namespace corvan::expenditure {

class TFormStampaElencoOrdini : public TRegisterPrintForm {
    Q_OBJECT
public:
    explicit TFormStampaElencoOrdini(QWidget* parent = nullptr);
    static void ShowForm(const QString& caption, const QString& user);

    // The year left: the orders' range is the year's first and last order.
    void YearChanged();
    // "Ricerca per": the centres' or the managers' range enabled, both cleared.
    void SearchChanged();

    controls::TCVEdit *EdtEser = nullptr, *EdtOrdineIn = nullptr, *EdtOrdineFine = nullptr, *EdtCdRIn = nullptr, *EdtCdRFine = nullptr,
                      *EdtRespIn = nullptr, *EdtRespFine = nullptr;
    QLabel *LblOrdInizio = nullptr, *LblOrdFine = nullptr, *Label9 = nullptr, *Label10 = nullptr, *Label5 = nullptr, *Label6 = nullptr;
    controls::TCVDBDateTime *EdtDataIn = nullptr, *EdtDataFine = nullptr;
    controls::TCVRadioGroup *RGRicerca = nullptr, *RGEvasione = nullptr;
    TCVOraQuery* CMOrdini = nullptr;
    TCVOraTable *CMTestata = nullptr, *CMDettaglio = nullptr;

protected:
    CORVAN_PRINT_FORM(TFormStampaElencoOrdini);
    void Adapt(report::ReportDefinition& t) override;
    void CloseData() override;

private:
    TDataSource *m_orders = nullptr, *m_testata = nullptr;
    QString m_centresSql, m_managersSql;
    TDataSource* m_managersMaster = nullptr;
};

} // namespace corvan::expenditure
