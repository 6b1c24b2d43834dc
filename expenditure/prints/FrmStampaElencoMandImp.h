#pragma once
// TFormStampaElencoMandImp: the filtered list of a year's commitments (kind "I", ELENCOIMP,
// "RptElencoImpegni.rtm") or payment orders (kind "M", ELMAND, "RptElencoMandati.rtm"). The server
// writes the heads and details of the list for the session and names their views (and, for the
// orders, the totals'); the totals print once, at the end of the list.

#include "core/controls/ControlsFwd.h"
#include "expenditure/prints/EveryManager.h"
#include "movements/SidePrintForm.h"

class QCheckBox;
class QGroupBox;

namespace corvan::budget {
class TDMTabBase;
}

namespace corvan::expenditure {

class TDMGestSpese;

class TFormStampaElencoMandImp : public movements::TSidePrintForm {
    Q_OBJECT
public:
    // `kind`: "I" commitments, "M" payment orders.
    TFormStampaElencoMandImp(TDMGestSpese* data, const QString& kind, QWidget* parent = nullptr);
    // `createData`: the list holds an expenditure data module of its own.
    static void ShowForm(const QString& caption, const QString& user, const QString& kind, bool createData = true);

    bool Orders() const { return m_kind == 6; }
    // The year chosen narrows the chapters and the movements looked up.
    void ImpostaFiltriAnno();

    QGroupBox* GBImp = nullptr;
    controls::TCVDBLookupCombo* LkpEsercizio = nullptr;
    controls::TCVEdit *EdtImpInizio = nullptr, *EdtImpFine = nullptr, *CVECapitolo = nullptr, *CVEArticolo = nullptr, *EdtCodCred = nullptr,
                      *EdtUebInizio = nullptr, *EdtUEBFine = nullptr, *EdtUEB = nullptr, *CVECodCdrInizio = nullptr, *CVECodCdrFine = nullptr,
                      *EdtRespInizio = nullptr, *EdtRespFine = nullptr;
    QLabel *LblDesImpInizio = nullptr, *LblDesImpFine = nullptr, *LblDesCap = nullptr, *LblDesCred = nullptr;
    controls::TCVDBDateTime *EdtDataIni = nullptr, *EdtDataFin = nullptr;
    controls::TCVRadioGroup *CVRGPrenotato = nullptr, *RGAnnullati = nullptr;
    QCheckBox *CBFlAut = nullptr, *CBFlAutSc = nullptr;
    controls::TCVDBLookupCombo* CBUtente = nullptr;

protected:
    CORVAN_PRINT_FORM(TFormStampaElencoMandImp);
    void Adapt(report::ReportDefinition& t) override;
    void AfterPrint() override;
    void CloseData() override;

private:
    int defaultYear() const;
    void PulisciFiltri();
    TDMGestSpese* m_data;
    budget::TDMTabBase* m_tabBase;
    int m_kind;
    TCVOraQuery* m_years = nullptr;
    TEveryManager m_managers;
};

} // namespace corvan::expenditure
