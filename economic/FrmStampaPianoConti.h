#pragma once
// TFormStampaPianoConti: the print of the chart of the economic accounts ("RptPianoConti.rtm") between
// ranges of type, ledger, account and, when given, sub-account. Its rows are the chart's own print
// view read through a print table the caller hands in, restricted to the ranges for one print.

#include "print/PrintForm.h"

namespace corvan::economic {

class TFormStampaPianoConti : public print::TPrintForm {
    Q_OBJECT
public:
    explicit TFormStampaPianoConti(TCVOraTable* testata, QWidget* parent = nullptr);
    ~TFormStampaPianoConti() override;

    static void ShowForm(const QString& caption, const QString& user);

    void Abbandona() override;
    QString TemplateName() const override;
    // Leaving an edit of the types' or the ledgers' range: a start beyond the end is refused.
    void CheckOrder(controls::TCVEdit* left);

    controls::TCVEdit *EdCodTipoInizio = nullptr, *EdCodTipoFine = nullptr, *EdCodMastriInizio = nullptr, *EdCodMastriFine = nullptr,
                      *EdCodContiInizio = nullptr, *EdCodContiFine = nullptr, *EdCodSottoContiInizio = nullptr,
                      *EdCodSottoContiFine = nullptr;
    QLabel *LblDesContoInizio = nullptr, *LblDesContoFine = nullptr;
    TCVOraTable *CFMastri = nullptr, *CFSottoConti = nullptr;
    TDataSource *DSMastri = nullptr, *DSSottoConti = nullptr;
    TCVOraTable* Testata() const;

protected:
    void OnShow() override;
    bool Check() override;
    bool PreparaDati() override;
    bool HasData() override;
    std::vector<std::unique_ptr<report::DataPipeline>> Pipelines() override;
    void AfterPrint() override;
    void CloseData() override;

private:
    void lookUp(controls::TCVEdit* edit, const char* field, TCVOraTable* table, TDataSource* source, const QString& condition,
                const QVariantHash& values, const char* order, QWidget* next);
    TCVOraTable* m_testata;
};

} // namespace corvan::economic
