#pragma once
// TFormStampaRitPerCred: the withholdings by creditor ("Situazione Ritenute Per Creditore"): for the
// year, the dates, the creditors and the types chosen, the gross, not subject, taxable and withheld
// amounts of each creditor and type with the creditor's and the year's totals, sorted by name or
// code; or the same by cost centre ("Stampa centri di costo").

#include "withholding/WithholdingPrintForm.h"

namespace corvan::withholding {

class TFormStampaRitPerCred : public TWithholdingPrintForm {
    Q_OBJECT
public:
    explicit TFormStampaRitPerCred(TDMSostImposta* dm, QWidget* parent = nullptr);
    ~TFormStampaRitPerCred() override;

    static void ShowForm(const QString& caption, const QString& user);

    void Abbandona() override;
    QString TemplateName() const override;

    QCheckBox* CBCdC = nullptr;
    TCVOraTable* CFTestata = nullptr;
    TCVOraTable* CFRitenuteCdC = nullptr;

protected:
    void OnShow() override;
    bool Check() override;
    bool PreparaDati() override;
    bool HasData() override;
    std::vector<std::unique_ptr<report::DataPipeline>> Pipelines() override;
    void Adapt(report::ReportDefinition& t) override;
    void CloseData() override;

private:
    // The data set the print reads: by cost centre or plain.
    TCVOraTable* printed() const;
};

} // namespace corvan::withholding
