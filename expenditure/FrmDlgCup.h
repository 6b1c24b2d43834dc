#pragma once
// TFormDlgCup: CUP and CIG of a payment-order or commitment detail, in and out; 1 on "Conferma".

#include <QString>

namespace corvan::expenditure {

class TFormDlgCup {
public:
    static int ShowForm(QString& codCup, QString& codCig);
};

} // namespace corvan::expenditure
