#pragma once
// TFormDlgAccBEc: the picker of the assessments available to a collection order ("R") or a
// petty-cash voucher. The petty-cash subsystem is not built yet: the picker says so and chooses none.

#include <QCoreApplication>
#include <QString>

namespace corvan::petty_cash {

class TFormDlgAccBEc {
    Q_DECLARE_TR_FUNCTIONS(TFormDlgAccBEc)
public:
    // With 1: the chosen assessment's id in `idAcc`.
    static int ShowForm(QString& idAcc, const QString& kind);
};

} // namespace corvan::petty_cash
