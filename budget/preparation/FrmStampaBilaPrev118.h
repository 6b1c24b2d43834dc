#pragma once
// TFormStampaBilaPrev118: the eight statements of the harmonised annual budget (annex 7 by missions,
// programmes and macro-aggregates for titles 1, 2-3, 4 and 7; the forecasts by the chart of accounts;
// the presumed administration result; the fund for doubtful receivables; the debt limits). Each reads
// a standing view of the body through the print data module, restricted to the chosen year (and, for
// annex 7 and the fund, to the year of the three-year budget).

#include "budget/preparation/BudgetPrintForm.h"

class QGroupBox;
class QLabel;

namespace corvan {
class TCVOraQuery;
class TDataSource;
}

namespace corvan::controls {
class TCVDBLookupCombo;
class TCVRadioGroup;
}

namespace corvan::budget {

class TDMStampePEG;
class TFrQuadroConsuntivo;

class TFormStampaBilaPrev118 : public TBudgetPrintForm {
    Q_OBJECT
public:
    // Items of RGStampa.
    enum Prospetto { Macr1, Macr2, Macr4, Macr7, PFin, RisAmmPres, FSC, LimDeb, NumProspetti };

    TFormStampaBilaPrev118(TDMStampePEG* dm, QWidget* parent = nullptr);
    ~TFormStampaBilaPrev118() override;

    static void ShowForm(QWidget* owner, const QString& caption, const QString& user);
    // Opens the years and puts the year after the last approved budget into both boxes.
    void FormShow();
    void RGStampaClick();
    void DBLKEserChange();
    void CBEserFSCChange();
    QString Esercizio() const;
    QString EsercizioPluriennale() const;

    QString TemplateName() const override;
    // The data set the statement reads, positioned for the years of the boxes; null (after
    // "Dati non trovati") when a year is not a year.
    TCVOraDataSet* PreparaDati();

    QGroupBox* GBEsercizio = nullptr;
    controls::TCVDBLookupCombo *DBLKEser = nullptr, *CBEserFSC = nullptr;
    QLabel* Label1 = nullptr;
    controls::TCVRadioGroup* RGStampa = nullptr;
    TFrQuadroConsuntivo* FrQuadroConsuntivo = nullptr;
    QPushButton* BtnStampaAnteprima = nullptr;
    TCVOraQuery *CFAnno = nullptr, *EserFSC = nullptr;
    TDataSource *dsanno = nullptr, *DSEserFSC = nullptr;

protected:
    bool InviaStampa() override;
    void PreparaTemplate(report::ReportDefinition& report, const PrintData& data) override;
    void retranslateUi() override;
    void done(int result) override;

private:
    void ApriEserFSC();

    TDMStampePEG* m_dm;
};

} // namespace corvan::budget
