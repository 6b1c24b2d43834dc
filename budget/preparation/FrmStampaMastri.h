#pragma once
// TFormStampaMastri: the ledger of a year's chapters, revenue or expenditure, by a range of chapter
// and article or of budget code, at a reference date: each chapter with its appropriations and
// totals, then its movements down to the last level (a master and detail report), plus a cover.

#include "budget/preparation/BudgetPrintForm.h"

class QGroupBox;
class QLabel;

namespace corvan {
class TCVOraQuery;
class TDataSource;
namespace controls {
class TCVDBDateTime;
class TCVDBLookupCombo;
class TCVEdit;
class TCVRadioGroup;
}
namespace report {
struct ReportDefinition;
}
}

namespace corvan::budget {

class TFormStampaMastri : public TBudgetPrintForm {
    Q_OBJECT
public:
    explicit TFormStampaMastri(QWidget* parent = nullptr);
    ~TFormStampaMastri() override;

    static void ShowForm(const QString& caption, const QString& user);
    // The year of the current financial year, the registers of the side and the widest ranges.
    void Inizializza();
    void ImpostaIntervalli();
    void Abbandona() override;
    void RGAppChange();
    void RGParamChange();
    void EdtEserciziExit();
    // A year and a reference date chosen, and the enabled range filled with values that exist.
    bool ControllaParametri();
    // Asks the server for the chapters and movements views and opens CFTestata1 and CfDettaglio1.
    bool PreparaViste();
    // The cover, to the device of the last print (the preview before any).
    bool StampaCopertina();
    // "Modifica Report": the same preparation, ending in the designer.
    void ModificaReportMastro();

    QString TemplateName() const override;
    bool PerUeb() const;
    QString Appartenenza() const;
    // "MASTRO SPESA 2031" in the print's language.
    QString Titolo() const;

    controls::TCVDBLookupCombo* EdtEsercizi = nullptr;
    controls::TCVDBDateTime* EdtData = nullptr;
    controls::TCVRadioGroup *RGApp = nullptr, *RGParam = nullptr, *RGTipo = nullptr;
    QGroupBox *GBCapitolo = nullptr, *GBUeb = nullptr;
    controls::TCVEdit *CVECapitoloInizio = nullptr, *CVEArticoloInizio = nullptr, *CVECapitoloFine = nullptr, *CVEArticoloFine = nullptr;
    controls::TCVEdit *CVEUEBInizio = nullptr, *CVEUEBFine = nullptr;
    QLabel *LblDesCapInizio = nullptr, *LblDesCapFine = nullptr;
    QPushButton *LblCapInizio = nullptr, *LblCapFine = nullptr, *LblUebInizio = nullptr, *LblUebFine = nullptr;
    QPushButton* BtnStampaAnteprima = nullptr;
    TCVOraQuery *QEsercizi = nullptr, *QCapitoliPeg = nullptr, *CfAnagraficaUeb = nullptr, *CFTestata1 = nullptr, *CfDettaglio1 = nullptr;
    TDataSource *DSEsercizi = nullptr, *DSCapitoliPeg = nullptr, *DsAnagraficaUeb = nullptr, *DSTestata = nullptr, *DSDettaglio = nullptr;

protected:
    bool InviaStampa() override;
    void retranslateUi() override;
    void done(int result) override;

private:
    // The bands the choice of RGTipo turns on or off, and the chapter's page break.
    void ImpostaBande(report::ReportDefinition& report) const;
    // Heading, coat of arms, title, bands and currency format of a loaded template.
    void Veste(report::ReportDefinition& report) const;
    void lookUp(bool ueb, bool end);
    bool m_designer = false;
};

} // namespace corvan::budget
