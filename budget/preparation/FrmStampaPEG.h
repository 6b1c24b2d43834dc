#pragma once
// TFormStampaPEG: the management plan of a year printed by side, revenue or expenditure, grouped by
// the levels of its classification, with the initial, current and still available appropriation of
// each chapter; only one-off chapters or only chapters with amounts when asked.

#include "budget/preparation/BudgetPrintForm.h"

class QCheckBox;

namespace corvan::controls {
class TCVEdit;
class TCVRadioGroup;
}

namespace corvan::budget {

class TFormStampaPEG : public TBudgetPrintForm {
    Q_OBJECT
public:
    explicit TFormStampaPEG(QWidget* parent = nullptr);

    static void ShowForm(const QString& caption, const QString& user);

    QString TemplateName() const override;
    // The server-side filter of the two boxes for a side ("E" or "S"); empty for none.
    QString Filtro(const QString& side) const;
    void RGAppClick();
    void Abbandona() override;

    controls::TCVEdit* EdtEsercizio = nullptr;
    controls::TCVRadioGroup* RGApp = nullptr;
    QCheckBox *CBUnaTantum = nullptr, *ChBMovimentati = nullptr;

protected:
    bool InviaStampa() override;
    void retranslateUi() override;
};

} // namespace corvan::budget
