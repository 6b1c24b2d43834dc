#pragma once
// TFormStampaDispAccertamenti: the print of the availability of assessments (PRNDISPACC). For a year,
// a reference date and ranges of centres, managers, chapters, U.E.B. and (optionally) cost centres,
// the server writes for the session every debtor's line of the year's assessments with what was
// assessed, collected and is still available, and its totals by chapter, U.E.B. and centre; the form
// prints them through "RptDispAccertamenti.rtm" (a new page for each centre) and a cover through
// "CopStampaDispAcc.rtm". It is the availability print of the expenditure side on the revenue side.

#include "expenditure/prints/AvailabilityPrintForm.h"

namespace corvan::revenue {

class TDMGestEntrata;

class TFormStampaDispAccertamenti : public expenditure::TAvailabilityPrintForm {
    Q_OBJECT
public:
    // The form works on `data` (created by its open procedure).
    explicit TFormStampaDispAccertamenti(TDMGestEntrata* data, QWidget* parent = nullptr);
    static void ShowForm(const QString& caption, const QString& user);
};

} // namespace corvan::revenue
