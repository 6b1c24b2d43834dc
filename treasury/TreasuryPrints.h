#pragma once
// The treasury's print of payment and collection orders and the cancellation of the printed state of
// collection orders. The treasury subsystem is not built yet: both say so and change nothing.

#include <QCoreApplication>
#include <QString>

namespace corvan::treasury {

class TFormStampaRevMand {
    Q_DECLARE_TR_FUNCTIONS(TFormStampaRevMand)
public:
    // kind "M" payment orders, "R" collection orders; `createData` false: the caller's data module.
    static void ShowForm(const QString& caption, const QString& user, const QString& kind, bool createData);
};

class TFormDlgAnnullaStampaReversale {
    Q_DECLARE_TR_FUNCTIONS(TFormDlgAnnullaStampaReversale)
public:
    // 1 when the printed state of the range was cancelled.
    static int ShowForm(const QString& idRev, const QString& year, const QString& printDate);
};

} // namespace corvan::treasury
