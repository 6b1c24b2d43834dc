#pragma once
// TFormStampaBilaPlur118: the twelve statements of the three-year budget in the harmonised layout.
// Each reads a standing print view restricted to the chosen year on the server; the surplus, deficit,
// multi-year fund and cash balance that the revenue, expenditure, summary and balances statements add
// come from the print data module, restricted to the same year. Totals and captions are worked out by
// the templates while they print.

#include "budget/preparation/BudgetPrintForm.h"

#include <memory>

class QCheckBox;
class QPushButton;

namespace corvan {
class TCVOraDataSet;
class TCVOraQuery;
class TDataSource;
namespace controls {
class TCVDBLookupCombo;
class TCVRadioGroup;
}
}

namespace corvan::report {
class DataSetPipeline;
class MemoryPipeline;
}

namespace corvan::budget {

class TDMStampePEG;

class TFormStampaBilaPlur118 : public TBudgetPrintForm {
    Q_OBJECT
public:
    // The data module is the caller's and must outlive the form.
    explicit TFormStampaBilaPlur118(TDMStampePEG* data, QWidget* parent = nullptr);
    ~TFormStampaBilaPlur118() override;

    static void ShowForm(QWidget* owner, const QString& caption, const QString& user);

    // The years of the plan and the year after the last approved budget into both boxes.
    void FormShow();
    void RGStampaClick();
    void AbilitaAssestato();
    void DBLKEserChange();
    void CBEserPlurChange();
    QString TemplateName() const override;
    // The view the current statement reads, and the data set of the print data module over it.
    QString Vista() const;
    TCVOraDataSet* DataSet() const;
    // The year after the last approved budget, computed on showing.
    int AnnoProposto() const { return m_annoProposto; }

    controls::TCVDBLookupCombo *DBLKEser = nullptr, *CBEserPlur = nullptr;
    controls::TCVRadioGroup* RGStampa = nullptr;
    QCheckBox* CBAssest = nullptr;
    QPushButton* BtnStampaAnteprima = nullptr;
    TCVOraQuery *CFAnno = nullptr, *EserFSC = nullptr;

protected:
    bool InviaStampa() override;
    void PreparaTemplate(report::ReportDefinition& report, const PrintData& data) override;
    void retranslateUi() override;
    // Closing: the year lists and the module's data sets close, the session's views go.
    void done(int result) override;

private:
    // The statement's print data and the auxiliary data sets its template reads, restricted to the year.
    bool PreparaDati(PrintData& data);

    TDMStampePEG* m_dm;
    TDataSource *dsanno = nullptr, *DSEserFSC = nullptr;
    std::vector<std::unique_ptr<report::DataSetPipeline>> m_pipelines;
    std::unique_ptr<report::MemoryPipeline> m_memory;
    int m_annoProposto = 0;
};

} // namespace corvan::budget
