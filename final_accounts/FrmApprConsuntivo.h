#pragma once
// TFormApprConsuntivo: records the council's approval of the formed account of a year, with the
// number and date of its deliberation; the server closes the year, which the state frame shows.

#include "budget/structure/YearServiceForm.h"

namespace corvan::controls {
class TCVDBDateTime;
class TCVEdit;
class TCVStatusBar;
} // namespace corvan::controls

namespace corvan::budget {
class TFrQuadroConsuntivo;
}

namespace corvan::final_accounts {

class TFormApprConsuntivo : public budget::TFormYearService {
    Q_OBJECT
public:
    explicit TFormApprConsuntivo(QWidget* parent = nullptr);
    ~TFormApprConsuntivo() override;

    static void ShowForm(const QString& caption, const QString& user, const QString& rights);
    // The question, the check of the typed data and the approval; true when the year was closed.
    bool btnEseguiClick();

    controls::TCVEdit* EdtNumDel = nullptr;
    controls::TCVDBDateTime* EdtDataAppBil = nullptr;
    controls::TCVEdit* EdtEser = nullptr;
    budget::TFrQuadroConsuntivo* FrQuadroConsuntivo = nullptr;
    controls::TCVStatusBar* fcStatusBar = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void retranslateUi() override;
};

// FORMCONS and STPAPPRBIL.
void RegisterFinalAccountForms();

} // namespace corvan::final_accounts
