#pragma once
// TFormStampaCons118: the statements of the harmonised final account of a formed year. Each of the
// 21 statements is one template over one view of the formation, read in its own order, with the
// year's tied fund, surplus, deficit and cash balances beside it where the statement shows them.

#include "budget/preparation/BudgetPrintForm.h"

#include <memory>
#include <vector>

namespace corvan {
class TCVOraQuery;
namespace controls {
class TCVDBLookupCombo;
class TCVRadioGroup;
}
}

namespace corvan::budget {
class TFrQuadroConsuntivo;
}

namespace corvan::report {
class DataPipeline;
}

namespace corvan::final_accounts {

class TDMConsuntivo;

// One statement of the catalogue: its template, view, the order it is read in (the field list as
// the form passes it) and the side data it needs.
struct Statement118 {
    const char* templateFile;
    const char* view;
    const char* order;
    bool fpv, surplus, deficit, cash;
};
constexpr int kStatements118 = 21;
const Statement118& Statement118Of(int number);

class TFormStampaCons118 : public budget::TBudgetPrintForm {
    Q_OBJECT
public:
    explicit TFormStampaCons118(TDMConsuntivo* dm, QWidget* parent = nullptr);
    ~TFormStampaCons118() override;

    static void ShowForm(const QString& caption, const QString& user);

    QString Year() const;
    QString TemplateName() const override;
    // The main data set of a statement (open after it was printed, with its year's condition).
    TCVOraQuery* StatementData(int number) const { return m_statements.at(number); }

    controls::TCVDBLookupCombo* EdtEsercizio = nullptr;
    controls::TCVRadioGroup *RGCons118 = nullptr, *RGCap_Bilancio = nullptr;
    budget::TFrQuadroConsuntivo* FrQuadroConsuntivo = nullptr;

protected:
    bool InviaStampa() override;
    void PreparaTemplate(report::ReportDefinition& report, const PrintData& data) override;
    void retranslateUi() override;
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    TDMConsuntivo* m_dm;
    std::vector<TCVOraQuery*> m_statements;
    TCVOraQuery *m_fpv = nullptr, *m_surplus = nullptr, *m_deficit = nullptr, *m_cash = nullptr;
    std::vector<std::unique_ptr<report::DataPipeline>> m_pipelines;
    bool m_shown = false;
};

} // namespace corvan::final_accounts
