#pragma once
// TFormStampaMonitoraggio: the account of the budget of a year as it stood at a day of that year. The
// server works the statements out for the session (revenue, expenditure or both); the form prints
// them with the account of the budget's templates, revenue and expenditure by chapter and their
// summaries by title, in the order of the choices, with the day of the computation in the date
// label. A computation that fails prints nothing; an empty statement says "Dati non trovati" and the
// next ones still print.

#include "platform/report/Value.h"
#include "print/PrintForm.h"

namespace corvan::controls {
class TCVDBDateTime;
}

namespace corvan::final_accounts {

class TDMConsuntivo;

// The statements of the account of the budget: the chapters' statements and their summaries.
enum class Statement { Revenue, Expenditure, RevenueSummary, ExpenditureSummary };

// The statements that "Entrate"/"Spese"/"Entrambe" (0, 1, 2) and "Senza Riepilogo"/"Solo
// Riepilogo"/"Tutto" (0, 1, 2) print, in their order.
std::vector<Statement> StatementSequence(int sides, int summary);

class TFormStampaMonitoraggio : public print::TPrintForm {
    Q_OBJECT
public:
    explicit TFormStampaMonitoraggio(TDMConsuntivo* dm, QWidget* parent = nullptr);
    ~TFormStampaMonitoraggio() override;

    static void ShowForm(const QString& caption, const QString& user);

    // "Abbandona" does nothing here.
    void Abbandona() override {}
    QString TemplateName() const override;

    // The criteria checked, the figures computed (expenditure before revenue) and each statement's
    // report in print order, null for an empty one; nothing after a message.
    std::vector<std::shared_ptr<report::Document>> Reports();
    // "Anteprima" and "Stampa" over the sequence.
    bool AnteprimaSequenza();
    bool StampaSequenza();

    controls::TCVDBLookupCombo* EdtEsercizio = nullptr;
    controls::TCVDBDateTime* EdtDataCalc = nullptr;
    controls::TCVRadioGroup *RGEntr_Spese = nullptr, *RGRiepilogo = nullptr, *RGCap_Bilancio = nullptr, *RGMov_Tutti = nullptr;

protected:
    void OnShow() override;
    bool Check() override;
    bool PreparaDati() override;
    bool HasData() override;
    std::vector<std::unique_ptr<report::DataPipeline>> Pipelines() override;
    bool BilingualTemplate() const override;
    void Adapt(report::ReportDefinition& t) override;
    void AfterPrint() override;
    void CloseData() override;

private:
    bool compute();
    TCVOraQuery* current() const;
    TDMConsuntivo* m_dm;
    Statement m_statement = Statement::Revenue;
    // the statements print their amounts without the currency sign while the form is open
    report::BlankCurrencySymbol m_noCurrencySign;
};

} // namespace corvan::final_accounts
