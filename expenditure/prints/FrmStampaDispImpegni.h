#pragma once
// TFormStampaDispImpegni: the availability of commitments at a reference date (DISPIMP). For a year
// and ranges of centres, managers, chapters with articles, U.E.B. and (optionally) cost centres, the
// server writes for the session every detail of the year's commitments with what it commits, what the
// orders took of it and what is still to order, and the figures of their chapters with the totals by
// U.E.B. and centre; the form prints them through "RptDispImpegni.rtm" and a cover through
// "CopStampaDispImp.rtm".

#include "print/PrintForm.h"

namespace corvan::controls {
class TCVDBDateTime;
}
namespace corvan::budget {
class TDMTabBase;
}

namespace corvan::expenditure {

class TDMGestSpese;

class TFormStampaDispImpegni : public print::TPrintForm {
    Q_OBJECT
public:
    explicit TFormStampaDispImpegni(TDMGestSpese* data, QWidget* parent = nullptr);
    ~TFormStampaDispImpegni() override;
    static void ShowForm(const QString& caption, const QString& user);

    void Abbandona() override;
    QString TemplateName() const override;
    // The year typed: its expenditure chapters and the ten ranges (first and last value, or "0"
    // without chapters or centres).
    void YearChanged();
    // The cover of the print; null after a template's message.
    std::shared_ptr<report::Document> Cover();
    bool StampaCopertina();

    controls::TCVEdit *CVEEsercizio = nullptr, *CVEUEBInizio = nullptr, *CVEUEBFine = nullptr, *CVECapitoloInizio = nullptr,
                      *CVEArticoloInizio = nullptr, *CVECapitoloFine = nullptr, *CVEArticoloFine = nullptr, *CVECodCdrInizio = nullptr,
                      *CVECodCdrFine = nullptr, *EdtRespInizio = nullptr, *EdtRespFine = nullptr, *CVECodCdcInizio = nullptr,
                      *CVECodCdcFine = nullptr;
    QLabel *LblDesCapInizio = nullptr, *LblDesCapFine = nullptr, *LblDesCdrInizio = nullptr, *LblDesCdrFine = nullptr,
           *LblDesRespInizio = nullptr, *LblDesRespFine = nullptr, *lblDesCDCInizio = nullptr, *lblDesCDCFine = nullptr;
    controls::TCVDBDateTime* EdtDataRif = nullptr;
    QAction* BtnStampaAnteprima = nullptr;

protected:
    void OnShow() override;
    bool Check() override;
    bool PreparaDati() override;
    bool HasData() override;
    std::vector<std::unique_ptr<report::DataPipeline>> Pipelines() override;
    void CloseData() override;

private:
    TDMGestSpese* m_data;
    budget::TDMTabBase* m_tabBase;
    QString m_savedRespSql;
    TDataSource* m_savedRespMaster = nullptr;
};

} // namespace corvan::expenditure
