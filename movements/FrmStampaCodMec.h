#pragma once
// TFormStampaCodMec: the orders of a range of years by mechanographic code for either side, grouped
// by year and by budget code and economic item in the nesting chosen, with the total of the amounts:
// the payment orders' "RptMandCodMecc.rtm", the collection orders' "RptRiscCodMecc.rtm". The budget
// code typed is described by its length (title, category or function, service, the whole code).

#include "movements/SidePrintForm.h"

namespace corvan::budget {
class TDMPEG;
}

namespace corvan::movements {

struct TCodMecSide;
const TCodMecSide& PaymentCodMecSide();
const TCodMecSide& CollectionCodMecSide();

// The data module's tables the print works on: the year's orders for the look-ups (with their
// source), the rows and the total.
struct TCodMecData {
    TCVOraTable* orders;
    TDataSource* ordersSource;
    TCVOraTable *rows, *total;
};

class TFormStampaCodMec : public TSidePrintForm {
    Q_OBJECT
public:
    TFormStampaCodMec(const TCodMecSide& side, const TCodMecData& data, budget::TDMPEG* peg, QWidget* parent = nullptr);

    // The ranges of the orders of the years, their U.E.B. and economic items; "0" without orders.
    void Defaults();
    // The description of the U.E.B. code typed in `edit` (title, category or unit by its length).
    void DescribeUeb(controls::TCVEdit* edit);
    // The order of the rows for the grouping chosen.
    QString DetailOrder() const;

    controls::TCVEdit *EdtEserInizio = nullptr, *EdtEserFine = nullptr, *EdtOrdInizio = nullptr, *EdtOrdFine = nullptr, *EdtUEBInizio = nullptr,
                      *EdtUEBFine = nullptr, *EdtVoceEInizio = nullptr, *EdtVoceEFine = nullptr;
    QLabel *LblDesOrdInizio = nullptr, *LblDesOrdFine = nullptr, *LblDesUEBInizio = nullptr, *LblDesUEBFine = nullptr, *LblDesVoceInizio = nullptr,
           *LblDesVoceFine = nullptr;
    controls::TCVRadioGroup* RGGruppo = nullptr;
    TCVOraQuery* CFAnno = nullptr;

protected:
    CORVAN_PRINT_FORM(TFormStampaCodMec);
    void Adapt(report::ReportDefinition& t) override;
    void CloseData() override;

private:
    void restrictOrders();
    void lookUp(controls::TCVEdit* edit, QLabel* label, TDataSource* source, const char* field, const char* shown, QWidget* next);
    TCVOraTable* itemTable() const;
    TDataSource* items() const;
    const TCodMecSide& m_side;
    TCodMecData m_data;
    budget::TDMPEG* m_peg;
    TDataSource* m_years = nullptr;
};

} // namespace corvan::movements
