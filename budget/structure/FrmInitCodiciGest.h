#pragma once
// TFormInitCodiciGest: the management codes of the plan's chapters set by the server, for the
// reference year ("E") or for every year ("T").

#include "budget/structure/YearServiceForm.h"

namespace corvan::budget {

class TFormInitCodiciGest : public TFormYearChoice {
    Q_OBJECT
public:
    explicit TFormInitCodiciGest(QWidget* parent = nullptr);
    static void ShowForm(const QString& caption, const QString& user, const QString& rights);
    // The year the form starts from: the approved budget's plus one.
    void Prepare();

protected:
    bool Run(const QString& year, const QString& code) override;
};

} // namespace corvan::budget
