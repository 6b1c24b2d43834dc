#pragma once
// TFormDlgDelDettImpPlur: asks the years a deletion of the multi-year plan acts on, a range or every
// year of the plan.

#include "expenditure/PlurDialogs.h"

#include <QString>
#include <functional>

namespace corvan::expenditure {

class TFormDlgDelDettImpPlur : public TPlurDialog {
    Q_OBJECT
public:
    explicit TFormDlgDelDettImpPlur(QWidget* parent = nullptr);
    ~TFormDlgDelDettImpPlur() override;

    // AllYears becomes "N"; on OK (1) "S" with the years as they came when every year is ticked, else
    // the two years typed.
    static int ShowForm(QString& AllYears, QString& FirstYear, QString& LastYear);
    using Driver = std::function<int(TFormDlgDelDettImpPlur&)>;
    static Driver SetDriver(Driver driver);

    // Closes with OK only when both years are given or every year is ticked.
    bool BtnConfermaClick() override;

protected:
    void retranslateUi() override;
};

} // namespace corvan::expenditure
