#pragma once
// TFormStampaControlloPEG: the plan chapters of a range of responsibility centres with their initial
// appropriation, revenue and expenditure in two reports one after the other, plus a cover page.

#include "budget/preparation/BudgetPrintForm.h"

class QComboBox;
class QLabel;

namespace corvan::controls {
class TCVEdit;
}

namespace corvan::budget {

class TDMTabBase;

class TFormStampaControlloPEG : public TBudgetPrintForm {
    Q_OBJECT
public:
    explicit TFormStampaControlloPEG(QWidget* parent = nullptr);
    ~TFormStampaControlloPEG() override;

    static void ShowForm(const QString& caption, const QString& user);
    // Opens the centres; false (after "Dati non trovati") when there are none.
    bool Apri();
    void Inizializza();
    void Abbandona() override;
    void CBOrdinamentoChange();
    // Prints where the last print went.
    bool StampaCopertina();

    QString TemplateName() const override;
    QString OrderFields() const { return m_orderFields; }
    QString OrderCaption() const { return m_orderCaption; }
    // "Entrate " or "Spesa " in the print's language, the trailing blank kept.
    QString SideCaption(const QString& side) const;

    controls::TCVEdit *EdtEsercizio = nullptr, *EdtCodCdRInizio = nullptr, *EdtCodCdRFine = nullptr;
    QLabel *LblDesCdRInizio = nullptr, *LblDesCdRFine = nullptr;
    QComboBox* CBOrdinamento = nullptr;
    QPushButton* BtnStampaAnteprima = nullptr;

protected:
    bool InviaStampa() override;
    // One side's report on the prepared data set; false when it printed nothing.
    bool StampaAppartenenza(const QString& side, const PrintData& data);
    void PreparaTemplate(report::ReportDefinition& report, const PrintData& data) override;
    void retranslateUi() override;

private:
    void lookUp(controls::TCVEdit* edit, QLabel* des, QWidget* next);
    TDMTabBase* m_dm = nullptr;
    QString m_orderFields, m_orderCaption, m_sideCaption;
};

} // namespace corvan::budget
