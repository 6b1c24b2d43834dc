#pragma once
// TFormDlgCodVers: The payment code of a payment-order detail, in and out; 1 on "Conferma".

#include <QString>

namespace corvan::expenditure {

class TFormDlgCodVers {
public:
    static int ShowForm(QString& codVers);
};

} // namespace corvan::expenditure
