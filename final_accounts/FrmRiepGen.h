#pragma once
// TFormStampaRiepGenSpese: the general summary of the classification of expenditure of a year, one
// title at a time ("RptRiepGenSpese1.rtm" to "RptRiepGenSpese3.rtm"): the server sums, for the session,
// what the chapters committed by function, service and intervention; the form prints the title's
// rows. A computation that fails prints nothing; the session's rows are deleted when the form closes.

#include "print/PrintForm.h"

namespace corvan::economic {
class TDMEconomica;
}

namespace corvan::final_accounts {

class TFormStampaRiepGenSpese : public print::TPrintForm {
    Q_OBJECT
public:
    explicit TFormStampaRiepGenSpese(economic::TDMEconomica* dm, QWidget* parent = nullptr);
    ~TFormStampaRiepGenSpese() override;

    static void ShowForm(const QString& caption, const QString& user);

    // The current year of the options.
    void Abbandona() override;
    QString TemplateName() const override;

    controls::TCVDBLookupCombo* LkpEsercizio = nullptr;
    controls::TCVRadioGroup* RGTitolo = nullptr;
    QLabel* LblSpiegazione = nullptr;

protected:
    void OnShow() override;
    bool Check() override;
    bool PreparaDati() override;
    bool HasData() override;
    std::vector<std::unique_ptr<report::DataPipeline>> Pipelines() override;
    void Adapt(report::ReportDefinition& t) override;
    void CloseData() override;
    void changeEvent(QEvent* event) override;

private:
    void retranslateExplanation();
    economic::TDMEconomica* m_dm;
};

} // namespace corvan::final_accounts
