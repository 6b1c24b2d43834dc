#pragma once
// TFormStampaElContrRit: the control list of the withholdings ("Elenco Controllo Ritenute"): each
// withholding applied on the year's payment orders of the dates, the order numbers and the types
// chosen, with the invoice that carried it, by year and type with their totals; personal layouts.

#include "withholding/WithholdingPrintForm.h"

namespace corvan::withholding {

// The condition of an order-number range on NUMMAND: none without numbers, from the first on, up to
// the second, or between the two.
QString OrderRangeCondition(const QString& from, const QString& to, QVariantHash& values);

class TFormStampaElContrRit : public TWithholdingPrintForm {
    Q_OBJECT
public:
    explicit TFormStampaElContrRit(TDMSostImposta* dm, QWidget* parent = nullptr);
    ~TFormStampaElContrRit() override;

    static void ShowForm(const QString& caption, const QString& user);

    void Abbandona() override;
    QString TemplateName() const override;

    controls::TCVEdit *EdtMandI = nullptr, *EdtMandF = nullptr;
    QLabel *LblDesMandI = nullptr, *LblDesMandF = nullptr;
    // The year's payment orders, for the look-up of the range.
    TCVOraQuery* CFMandati = nullptr;
    TDataSource* DSMandati = nullptr;

protected:
    void OnShow() override;
    bool Check() override;
    bool PreparaDati() override;
    bool HasData() override;
    std::vector<std::unique_ptr<report::DataPipeline>> Pipelines() override;
    void Adapt(report::ReportDefinition& t) override;
    void CloseData() override;
    void YearChanged() override;
};

} // namespace corvan::withholding
