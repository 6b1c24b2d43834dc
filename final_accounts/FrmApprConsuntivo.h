#pragma once
// TFormApprConsuntivo: records the council's approval of the formed account of a year, with the
// number and date of its deliberation; the server closes the year, which the state frame shows.

#include "budget/preparation/FrmApprBilancio.h"

namespace corvan::final_accounts {

class TFormApprConsuntivo : public budget::TFormCouncilApproval {
    Q_OBJECT
public:
    explicit TFormApprConsuntivo(QWidget* parent = nullptr);
    ~TFormApprConsuntivo() override;

    static void ShowForm(const QString& caption, const QString& user, const QString& rights);
    // The question, the check of the typed data and the approval; true when the year was closed.
    bool btnEseguiClick() override;

    controls::TCVEdit* EdtEser = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void retranslateUi() override;
};

// FORMCONS and STPAPPRBIL.
void RegisterFinalAccountForms();

} // namespace corvan::final_accounts
