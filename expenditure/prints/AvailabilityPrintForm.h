#pragma once
// TAvailabilityPrintForm: the print of the availability of a year's movements at a reference date,
// one form for both sides: commitments (with their articles, "RptDispImpegni.rtm") and assessments
// ("RptDispAccertamenti.rtm"). For a year and ranges of centres, managers, chapters, U.E.B. and
// (optionally) cost centres the server writes for the session every detail of the year's movements
// with what it commits (assesses), what the orders took of it and what is left, and the figures of
// their chapters with the totals by U.E.B. and centre; the form prints them and a cover.

#include "core/controls/ControlsFwd.h"
#include "core/data/DataFwd.h"
#include "expenditure/prints/EveryManager.h"
#include "print/PrintForm.h"

namespace corvan::budget {
class TDMTabBase;
}

namespace corvan::expenditure {

class TAvailabilityPrintForm : public print::TPrintForm {
    Q_OBJECT
public:
    ~TAvailabilityPrintForm() override;

    void Abbandona() override;
    QString TemplateName() const override;
    // The year typed: its chapters of the side and the ranges (first and last value, or "0" without
    // chapters or centres).
    void YearChanged();
    // The reference date and the mandatory ranges.
    bool Check() override;
    // The session's rows for the criteria in the four tables; false after the server's message.
    bool Prepare() { return PreparaDati(); }
    // The cover of the print; null after a template's message.
    std::shared_ptr<report::Document> Cover();
    // The cover goes where the last print went, to the screen before any.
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
    // The side's heading and total tables (CFTestata, CFDettaglio, CFTotali, CFTotali2 of its data
    // module).
    struct Tables {
        TCVOraTable *heads, *chapters, *units, *centres;
    };
    TAvailabilityPrintForm(bool revenue, const char* objectName, const Tables& tables, TCVOraSession* session, TCVStoredProc* proc,
                           const QString& package, QWidget* parent);

    void OnShow() override;
    bool PreparaDati() override;
    bool HasData() override;
    std::vector<std::unique_ptr<report::DataPipeline>> Pipelines() override;
    void CloseData() override;

private:
    bool m_revenue;
    Tables m_tables;
    budget::TDMTabBase* m_tabBase;
    TEveryManager m_managers;
};

} // namespace corvan::expenditure
