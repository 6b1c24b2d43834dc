#pragma once
// TFormApprBilancio: records the council's approval of the generated budget. The user types the
// number and date of the deliberation; the server approves the budget of the year after the
// approved one and moves that year on by one, which the state frame shows at once.

#include "budget/structure/YearServiceForm.h"

namespace corvan::controls {
class TCVDBDateTime;
class TCVEdit;
class TCVStatusBar;
} // namespace corvan::controls

namespace corvan::budget {

class TFrQuadroConsuntivo;

class TFormApprBilancio : public TFormYearService {
    Q_OBJECT
public:
    explicit TFormApprBilancio(QWidget* parent = nullptr);
    ~TFormApprBilancio() override;

    static void ShowForm(const QString& caption, const QString& user, const QString& rights);
    // The question, the check of the typed data, the operation check and the approval; true when
    // the budget was approved.
    bool btnEseguiClick();

    controls::TCVEdit* EdtNumDel = nullptr;
    controls::TCVDBDateTime* EdtDataAppBil = nullptr;
    TFrQuadroConsuntivo* FrQuadroConsuntivo = nullptr;
    controls::TCVStatusBar* fcStatusBar = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void retranslateUi() override;
};

} // namespace corvan::budget
