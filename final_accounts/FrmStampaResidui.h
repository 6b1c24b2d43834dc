#pragma once
// TFormStampaResidui: the lists of residual items of revenue or expenditure at a reference date, in
// three depths (a summary by budget code or chapter, a summary with the movements, a detailed list
// with creditors or debtors). The server builds the session's views of the residues for the
// criteria; the form points its header and detail tables at them and prints the template of the
// type and grouping chosen, with its cover.

#include "print/PrintForm.h"

class QCheckBox;

namespace corvan {
class TCVOraQuery;
class TCVOraTable;
class TDataSource;
}
namespace corvan::controls {
class TCVDBDateTime;
class TCVDBLookupCombo;
}
namespace corvan::budget {
class TDMTabBase;
}

namespace corvan::final_accounts {

class TFormStampaResidui : public print::TPrintForm {
    Q_OBJECT
public:
    explicit TFormStampaResidui(QWidget* parent = nullptr);
    ~TFormStampaResidui() override;

    static void ShowForm(const QString& caption, const QString& user);

    // "Abbandona": every criterion as the form proposes it.
    void Abbandona() override { InizializzaParametri(); }
    QString TemplateName() const override;

    void InizializzaParametri();
    void ImpostaIntervalli();
    // Whether the criteria may be printed; the message otherwise.
    bool ControllaParametri() { return Check(); }
    // The 30 arguments of the extraction, as the server receives them.
    QStringList Argomenti() const;
    // The ordering of the header table for the type and grouping chosen.
    QString Ordinamento() const;
    bool EstraiResidui() { return PreparaDati(); }
    // The cover page, to the device of the last request (the screen before any).
    std::shared_ptr<report::Document> Copertina();
    bool StampaCopertina();

    bool Harmonised() const { return m_harmonised; }
    bool Revenue() const;
    // 0 "Sintetica", 1 "Sintetica con movimenti", 2 "Dettagliata con Cred/Deb".
    int PrintType() const;

    controls::TCVRadioGroup *RGApp = nullptr, *RGTipo = nullptr, *RGGruppiS = nullptr, *RGGruppiD = nullptr, *RGParam = nullptr;
    controls::TCVDBLookupCombo *EdtEsercizioIn = nullptr, *EdtEsercizioFin = nullptr;
    controls::TCVDBDateTime* EdtDataInizio = nullptr;
    QCheckBox *CBRevMand = nullptr, *CBRiscPag = nullptr, *CBEleTes = nullptr, *CBFormato = nullptr, *CkLiq = nullptr;
    controls::TCVEdit *CVECapitoloInizio = nullptr, *CVEArticoloInizio = nullptr, *CVECapitoloFine = nullptr, *CVEArticoloFine = nullptr,
                      *CVEUEBInizio = nullptr, *CVEUEBFine = nullptr, *CVENumCdRIn = nullptr, *CVENumCdRFin = nullptr, *EdtRespInizio = nullptr,
                      *EdtRespFine = nullptr, *CVECodVoceInizio = nullptr, *CVECodVoceFine = nullptr;
    // the levels: expenditure four, revenue three, each a start and an end
    controls::TCVEdit* LivelliS[8] = {};
    controls::TCVEdit* LivelliE[6] = {};
    QGroupBox *GBVoce = nullptr, *GBLivelliS = nullptr, *GBLivelliE = nullptr, *GBUeb = nullptr;
    QLabel *LblDesCapInizio = nullptr, *LblDesCapFine = nullptr, *LblDesCdrInizio = nullptr, *LblDesCdrFine = nullptr;
    QAction* BtnStampaAnteprima = nullptr;
    TCVOraTable *CFTestata = nullptr, *CFDettaglio = nullptr;
    TDataSource *DSTestata = nullptr, *DSDettaglio = nullptr;

protected:
    void OnShow() override;
    bool Check() override;
    bool PreparaDati() override;
    bool HasData() override;
    std::vector<std::unique_ptr<report::DataPipeline>> Pipelines() override;
    void Adapt(report::ReportDefinition& t) override;
    void CloseData() override;

private:
    void sideChanged();
    void criterionChanged();
    void typeChanged();
    void resetRange(controls::TCVEdit* from, controls::TCVEdit* to);
    QString endYear() const;

    budget::TDMTabBase* m_tabBase;
    TCVOraQuery *m_years, *m_chapters, *m_pegRevenue, *m_pegExpenditure;
    TDataSource *m_yearsSource, *m_chaptersSource, *m_pegRevenueSource, *m_pegExpenditureSource;
    QLabel* m_levelLabelsS[4] = {};
    QLabel* m_levelLabelsE[3] = {};
    bool m_harmonised = false;
};

} // namespace corvan::final_accounts
