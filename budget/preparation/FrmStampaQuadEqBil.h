#pragma once
// TFormStampaQuadEqBil: the balance table of the budget, the current part and the investment part of
// the budget year alone ("Competenza") or of it and the two years after ("Pluriennale"), with the
// means that finance their differences. The means are typed on a panel before each print, stored
// per year by the server and read back by the print.

#include "budget/preparation/BudgetPrintForm.h"

#include <QList>

class QCheckBox;
class QGridLayout;
class QLabel;
class QWidget;

namespace corvan {
class TCVOraQuery;
class TDataSource;
}

namespace corvan::controls {
class TCVCurrencyEdit;
class TCVDBLookupCombo;
class TCVRadioGroup;
}

namespace corvan::budget {

class TFrQuadroConsuntivo;

class TFormStampaQuadEqBil : public TBudgetPrintForm {
    Q_OBJECT
public:
    explicit TFormStampaQuadEqBil(QWidget* parent = nullptr);
    ~TFormStampaQuadEqBil() override;

    static void ShowForm(const QString& caption, const QString& user);
    // The budget state, the years, the stored parameters and the default year.
    void Apri();
    bool Pluriennale() const;
    void RGStampaClick();
    // "Anteprima" (false) or "Stampa" (true): the parameter panel; nothing without a year.
    bool ChiediParametri(bool toPrinter);
    // "Conferma": stores the parameters and, when the server took them, prints.
    bool Conferma();
    // "Annulla".
    void Annulla();
    void Abbandona() override;
    void CaricaParametri();
    bool SalvaParametri();
    QString Esercizio() const;

    QString TemplateName() const override;

    controls::TCVDBLookupCombo* DBLKEser = nullptr;
    controls::TCVRadioGroup *RGStanzAss = nullptr, *RGStampa = nullptr;
    QCheckBox* ChkVar = nullptr;
    TFrQuadroConsuntivo* FrQuadroConsuntivo = nullptr;
    QWidget* PnlRisDiff = nullptr;
    QPushButton *BtnOk = nullptr, *BtnCancella = nullptr;
    QLabel *EserComp = nullptr, *EserPlur1 = nullptr, *EserPlur2 = nullptr;
    // In the order of the stored call; those of the following years are the ones ending in 1 and 2.
    QList<controls::TCVCurrencyEdit*> Parametri19;
    controls::TCVCurrencyEdit* EdtPercentuale = nullptr;
    TCVOraQuery *CFAnno = nullptr, *CFEquilBil = nullptr;
    TCVOraQuery *VwPRNEquilBilSub = nullptr, *VwPRNEquilBilST = nullptr, *VwPRNEquilBilDiff = nullptr;

protected:
    bool InviaStampa() override;
    void PreparaTemplate(report::ReportDefinition& report, const PrintData& data) override;
    void retranslateUi() override;

private:
    // The views of the print; false after the server's message (nothing prints then).
    bool PreparaViste(PrintData& data);
    void ChiudiViste();
    void AbilitaScelte(bool on);

    TDataSource* m_dsAnno = nullptr;
    QList<QLabel*> m_labels;
    QList<QWidget*> m_following;
    bool m_toPrinter = false;
    bool m_designer = false;
    // the panel's values are stored only by "Conferma", which loaded them first
    bool m_confirming = false;
};

} // namespace corvan::budget
