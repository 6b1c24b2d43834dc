#pragma once
// TFormStampaDispImpegni: the availability of commitments at a reference date (DISPIMP). For a year
// and ranges of centres, managers, chapters with articles, U.E.B. and (optionally) cost centres, the
// server writes for the session every detail of the year's commitments with what it commits, what the
// orders took of it and what is still to order, and the figures of their chapters with the totals by
// U.E.B. and centre; the form prints them through "RptDispImpegni.rtm" and a cover through
// "CopStampaDispImp.rtm".

#include "expenditure/prints/AvailabilityPrintForm.h"

namespace corvan::expenditure {

class TDMGestSpese;

class TFormStampaDispImpegni : public TAvailabilityPrintForm {
    Q_OBJECT
public:
    explicit TFormStampaDispImpegni(TDMGestSpese* data, QWidget* parent = nullptr);
    static void ShowForm(const QString& caption, const QString& user);
};

} // namespace corvan::expenditure
