#pragma once
// TFormSostImpPrev: the withholding agent's register ("Situazione Sostituto d'Imposta e Previdenza"):
// for each withholding type, the payment orders to creditors that carried a withholding within the
// year, the dates and the creditors chosen, each with the collection order that booked it and the
// order that paid it over, in the order of creditor, date or withholding within each type.

#include "withholding/WithholdingPrintForm.h"

namespace corvan::withholding {

class TFormSostImpPrev : public TWithholdingPrintForm {
    Q_OBJECT
public:
    explicit TFormSostImpPrev(TDMSostImposta* dm, QWidget* parent = nullptr);
    ~TFormSostImpPrev() override;

    static void ShowForm(const QString& caption, const QString& user);

    void Abbandona() override;
    QString TemplateName() const override;

    TCVOraTable* CFTestata = nullptr;

protected:
    void OnShow() override;
    bool Check() override;
    bool PreparaDati() override;
    bool HasData() override;
    std::vector<std::unique_ptr<report::DataPipeline>> Pipelines() override;
    void CloseData() override;
    void Adapt(report::ReportDefinition& t) override;
};

} // namespace corvan::withholding
