#pragma once
// TFormApprBilancio: records the council's approval of the generated budget. The user types the
// number and date of the deliberation; the server approves the budget of the year after the
// approved one and moves that year on by one, which the state frame shows at once.

#include "budget/structure/YearServiceForm.h"

class QGridLayout;

namespace corvan::controls {
class TCVDBDateTime;
class TCVEdit;
class TCVStatusBar;
} // namespace corvan::controls

namespace corvan::budget {

class TFrQuadroConsuntivo;

// The frame of a council's approval: the deliberation's number and date in a group of its own
// caption, the state frame beside it, and the wait frame's own bar; "Esegui" calls btnEseguiClick.
class TFormCouncilApproval : public TFormYearService {
    Q_OBJECT
public:
    TFormCouncilApproval(const char* groupCaption, QWidget* parent = nullptr);
    ~TFormCouncilApproval() override;

    virtual bool btnEseguiClick() = 0;

    controls::TCVEdit* EdtNumDel = nullptr;
    controls::TCVDBDateTime* EdtDataAppBil = nullptr;
    TFrQuadroConsuntivo* FrQuadroConsuntivo = nullptr;
    controls::TCVStatusBar* fcStatusBar = nullptr;

protected:
    // The group's grid: the number on row 0, the date on row 1, a form's own lines after them.
    QGridLayout* ApprovalGrid() const { return m_grid; }

private:
    QGridLayout* m_grid = nullptr;
};

class TFormApprBilancio : public TFormCouncilApproval {
    Q_OBJECT
public:
    explicit TFormApprBilancio(QWidget* parent = nullptr);
    ~TFormApprBilancio() override;

    static void ShowForm(const QString& caption, const QString& user, const QString& rights);
    // The question, the check of the typed data, the operation check and the approval; true when
    // the budget was approved.
    bool btnEseguiClick() override;

protected:
    void showEvent(QShowEvent* event) override;
    void retranslateUi() override;
};

} // namespace corvan::budget
