#pragma once
// TFormAperturaEser: the opening of a year on the server: its preparation ("A"), the change of the
// current year ("C"), the recalculation of the previous year's adjusted appropriation ("R"), or the
// appropriations set from it ("S").

#include "budget/structure/YearServiceForm.h"

namespace corvan::budget {

class TFormAperturaEser : public TFormYearChoice {
    Q_OBJECT
public:
    explicit TFormAperturaEser(QWidget* parent = nullptr);
    static void ShowForm(const QString& caption, const QString& user, const QString& rights);
    // The year the form starts from: the current year plus one.
    void Prepare();

protected:
    bool Run(const QString& year, const QString& code) override;
    void ChoiceChanged() override;
};

} // namespace corvan::budget
